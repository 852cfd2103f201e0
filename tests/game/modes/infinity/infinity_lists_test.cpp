// The lottery candidates of a kind: rows of the kind in order, numbered
// without the rows of other kinds, disabled rates and items the party
// cannot take left out, obtained entries left out on request, and the
// list's limit.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;
using N = std::int64_t;
using TableTest::row;

TblTool::Row item(int flags, int id, int rate0, int rate1 = 0) {
    return row("InfinityItem", {{"flags", N{flags}}, {"itemId", N{id}}, {"rankValue0", N{rate0}}, {"rankValue1", N{rate1}}});
}

std::vector<std::pair<std::uint16_t, std::uint32_t>> entries(const Zizuz::PArray<InfinityDrawEntry>& list) {
    std::vector<std::pair<std::uint16_t, std::uint32_t>> out;
    for (const InfinityDrawEntry& e : list) {
        out.emplace_back(e.id, e.row);
    }
    return out;
}

class GachaCandidates : public InfinityFixture {};

TEST_F(GachaCandidates, RowsOfTheKindNumberedInOrder) {
    useItemRows({500, 501, 502, 503});
    writeRows("t_infinity", {row("InfinityItemRate", {{"key", N{1}}, {"rate", N{40}}}),
                             row("InfinityItemRate", {{"key", N{1}}, {"rate", N{0}}}),
                             item(0x10, 500, 0),
                             item(0x20, 503, 0),        // another kind: not numbered
                             item(0x10, 501, 1),        // a disabled rate: numbered, not taken
                             item(0x10, 9999, 0),       // nothing the party can take
                             item(0x10, 502, 0, 1),
                             item(0x10, 503, 5)});      // a rate row the table lacks
    infinity().init(&m_app, nullptr);
    Zizuz::PArray<InfinityDrawEntry> list;
    (void)list.pushBack({1, 1});
    infinity().buildGachaCandidates(0x10, 0, list, false);
    using E = std::vector<std::pair<std::uint16_t, std::uint32_t>>;
    EXPECT_EQ(entries(list), (E{{500, 0}, {502, 3}}));
    // Column 1 picks the other rate rows.
    infinity().buildGachaCandidates(0x10, 1, list, false);
    EXPECT_EQ(entries(list), (E{{500, 0}, {501, 1}, {503, 4}}));
    // An obtained entry of the kind's list is left out on request.
    m_app.setLotteryEntryObtained(0, 3);
    infinity().buildGachaCandidates(0x10, 0, list, true);
    EXPECT_EQ(entries(list), (E{{500, 0}}));
    infinity().buildGachaCandidates(0x10, 0, list, false);
    EXPECT_EQ(entries(list), (E{{500, 0}, {502, 3}}));
    // 0x20 reads the second list; a kind without a list gives nothing.
    infinity().buildGachaCandidates(0x30, 0, list, true);
    EXPECT_EQ(list.count(), 3u) << "0x30 is a 0x10 kind";
    m_app.setLotteryEntryObtained(1, 0);
    infinity().buildGachaCandidates(0x20, 0, list, true);
    EXPECT_EQ(entries(list), E{}) << "entry 0 of the second list is obtained";
    infinity().buildGachaCandidates(0x0F, 0, list, false);
    EXPECT_EQ(list.count(), 0u);
}

TEST_F(GachaCandidates, TheListStopsAtItsLimit) {
    useItemRows({600});
    std::vector<TblTool::Row> rows = {row("InfinityItemRate", {{"key", N{1}}, {"rate", N{40}}})};
    for (int n = 0; n < 514; ++n) {
        rows.push_back(item(0x40, 600, 0));
    }
    writeRows("t_infinity", rows);
    infinity().init(&m_app, nullptr);
    Zizuz::PArray<InfinityDrawEntry> list;
    infinity().buildGachaCandidates(0x40, 0, list, false);
    EXPECT_EQ(list.count(), 512u);
    EXPECT_EQ(list[511].row, 511u);
    EXPECT_TRUE(logged(1, "fix gacha list ippai!"));
}

}  // namespace
