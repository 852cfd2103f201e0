// The hill bonus decks of a layer and the replacement item picks.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/tables/infinity_item_data.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

class InfinityHillBonus : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable();
        for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
            run().streams[n].seed(1000 + n);
        }
        run().layer = 2;
    }
    std::int32_t work(std::uint32_t n) { return m_app.getWork(n); }
};

TEST_F(InfinityHillBonus, TheFirstTwoDrawsAreFixedAndARepeatIsAnnounced) {
    infinity().drawHillBonus();
    EXPECT_EQ(work(88), 29328);
    EXPECT_EQ(work(89), 29341);
    EXPECT_TRUE(m_app.checkFlag(29328));
    EXPECT_TRUE(m_app.checkFlag(29341));
    EXPECT_FALSE(m_app.checkFlag(29344));
    EXPECT_NE(run().runRecord.floorSeed[24], 0u);
    EXPECT_EQ(run().runRecord.startPending, 1);
    EXPECT_EQ(run().runRecord.restorePlayerPending, 1);

    // The same layer again: the same flags, announced as a repeat.
    m_app.setWork(88, 0);
    infinity().drawHillBonus();
    EXPECT_EQ(work(88), 29328);
    EXPECT_EQ(work(89), 29341);
    EXPECT_TRUE(m_app.checkFlag(29344));

    // The second draw of the game: A is the last outcome and B is none
    // (work 89 still names the first B flag, which is not set by it).
    run().layer = 3;
    m_app.resetFlag(29341);
    infinity().drawHillBonus();
    EXPECT_FALSE(m_app.checkFlag(29344));
    EXPECT_EQ(work(88), 29332);
    EXPECT_EQ(work(89), 29341);
    EXPECT_FALSE(m_app.checkFlag(29341));
    EXPECT_EQ(run().hillBonusA[3], 4);
    EXPECT_EQ(run().hillBonusB[3], 0);
}

TEST_F(InfinityHillBonus, LaterDrawsTakeTheDeckAndRefillIt) {
    m_app.setFlag(29288);
    m_app.setFlag(29289);
    // A deck of A with all five drawn is refilled and drawn from again.
    for (std::uint16_t f = 29328; f <= 29332; ++f) {
        m_app.setFlag(f);
    }
    infinity().drawHillBonus();
    const std::int32_t a = work(88);
    ASSERT_GE(a, 29328);
    ASSERT_LE(a, 29332);
    std::uint32_t set = 0;
    for (std::uint16_t f = 29328; f <= 29332; ++f) {
        set += m_app.checkFlag(f) ? 1u : 0u;
    }
    EXPECT_EQ(set, 1u);
    EXPECT_EQ(run().hillBonusA[2], a - 29328);
    if (a != 29332) {
        EXPECT_TRUE(m_app.checkFlag(static_cast<std::uint16_t>(work(89))));
    }
    // The stream starts again from the recorded seed.
    EXPECT_EQ(run().streams[25].getSeed(), run().runRecord.floorSeed[24]);
    EXPECT_EQ(run().streams[25].getState(), run().streams[25].getSeed());

    // Drawn outcomes are not drawn again until the deck is empty.
    for (std::int8_t layer = 3; layer < 7; ++layer) {
        run().layer = layer;
        infinity().drawHillBonus();
    }
    for (std::uint16_t f = 29328; f <= 29332; ++f) {
        EXPECT_TRUE(m_app.checkFlag(f)) << f;
    }
}

TEST_F(InfinityHillBonus, ReplacementItemsByKey) {
    auto& rows = run().table->replacements;
    rows.reset();
    const InfinityReplacementData made[] = {{15, 100, true}, {15, 101, true}, {8192, 200, true}, {1, 300, true}};
    for (const auto& row : made) {
        (void)rows.pushBack(row);
    }
    RandMgr stream;
    stream.seed(42);
    run().layer = 1;
    const std::uint16_t shallow = infinity().pickReplacementItem(15, &stream);
    EXPECT_TRUE(shallow == 100 || shallow == 101) << shallow;
    EXPECT_EQ(infinity().pickReplacementItem(1, &stream), 300);
    // An unknown key falls back to the default key.
    const std::uint16_t fallback = infinity().pickReplacementItem(4, &stream);
    EXPECT_TRUE(fallback == 100 || fallback == 101) << fallback;
    run().layer = 5;
    EXPECT_EQ(infinity().pickReplacementItem(15, &stream), 200);
    // No row of either key: 9999 without a draw.
    rows.reset();
    const std::uint32_t before = stream.getState();
    EXPECT_EQ(infinity().pickReplacementItem(15, &stream), 9999);
    EXPECT_EQ(stream.getState(), before);
}

TEST_F(InfinityHillBonus, OpenedBoxesGiveWhatThePartyCanTake) {
    // Items 500 and 501 have item rows; 777 has none, so the party cannot
    // hold it. Box key 600 has a row for a character not on the field.
    useItemRows({500, 501, 100, 101, 300});
    auto& rows = run().table->replacements;
    rows.reset();
    const InfinityReplacementData made[] = {{15, 100, true}, {1, 300, true}};
    for (const auto& row : made) {
        (void)rows.pushBack(row);
    }
    run().layer = 1;
    const struct {
        const char* map;
        bool modeOn;
        std::uint16_t item;
        std::uint16_t expected;
    } cases[] = {
        {"i0101", true, 500, 500},   // nothing to change
        {"i0101", true, 777, 100},   // no row of the item: the default key
        {"d8104", true, 777, 100},   // the hills map as well
        {"i0101", true, 601, 100},   // a row's box key, no such member: a replacement
        {"i0101", false, 777, 777},  // the mode off
        {"t0100", true, 777, 777},   // not a dungeon map
    };
    for (const auto& c : cases) {
        enter(c.map, c.modeOn);
        std::uint16_t item = c.item;
        infinity().resolveBoxItem(item);
        EXPECT_EQ(item, c.expected) << c.map << " " << c.item;
    }
    // An item row whose filter has a bit of 0x31 takes key 1.
    InfinityItemData row;
    row.itemId = 778;
    row.flags = 0x10;
    row.used = true;
    (void)run().table->items.pushBack(row);
    enter("i0101", true);
    std::uint16_t item = 778;
    infinity().resolveBoxItem(item);
    EXPECT_EQ(item, 300);
}

}  // namespace
