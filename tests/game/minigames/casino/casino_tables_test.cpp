// The casino tables over one "t_mgcasino" from tools/tbl and a hand-written
// file: each keeps the kinds of its own prefix, surplus lines are dropped
// with the card game's line, the last ladder row is in force, the weight
// rows serve the win levels in file order, and a row cut short ends the walk.
#include <gtest/gtest.h>

#include "game/minigames/casino/casino_data_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;
using TableTest::TableFixture;

// Compared with whole log entries, so the newline at its end is part of the match.
constexpr const char* kOverCount = "MiniGame08::構造体件数をオーバーした。\n";

// The game prefix and "CharMsg" make the row's kind. Only voice1 is given, and always as 77, so a
// test can tell that it lands in voices[1] and not in a neighbouring slot.
TblTool::Row casinoLine(const S& game, N chrId, N situation, const S& text) {
    return row(game + "CharMsg", {{"chrId", chrId}, {"situation", situation}, {"text", text}, {"voice1", N{77}}});
}

// Each value is named by its position, weight0 upwards, so the order of the list is the order of
// the weights read back: the 5 in {0, 0, 0, 5, 0, 0, 0} becomes weight3.
TblTool::Row weights(std::initializer_list<N> values) {
    TblTool::NamedValues named;
    N i = 0;
    for (N value : values) {
        named.push_back({"weight" + std::to_string(i++), value});
    }
    return row("MG09Prob", named);
}

// Counts by equality, not by substring: an entry with anything before or after the text is not
// counted.
std::int32_t countLines(ZizuzTest::RecordingSink& log, const std::string& text) {
    std::int32_t n = 0;
    for (const std::string& entry : log.lines()) {
        n += entry == text ? 1 : 0;
    }
    return n;
}

TEST_F(TableFixture, CasinoTablesEachKeepTheirOwnPrefixOfOneFile) {
    TblTool::Table file;
    file.rows = {
        casinoLine("MG09", 7, 1, "first"),
        casinoLine("MG10", 7, 1, "poker line"),
        row("MG09Medal", {{"medal0", N{-10}}, {"medal5", N{500}}}),
        weights({1, 0, 0, 0, 0, 0, 0}),
        casinoLine("MG09", 7, 1, "second of the same situation"),
        row("MG09Text", {{"id", N{2}}, {"text", S{"Hit or stand"}}}),
        weights({0, 0, 0, 5, 0, 0, 0}),
        row("MG10Medal", {{"medal0", N{-20}}, {"medal8", N{-5}}, {"medal9", N{-3}}}),
        row("MG10TrickLv", {{"trickLevel", N{4}}}),
        casinoLine("MG09", 8, 3, "third line, one more than announced"),
        row("MG09Medal", {{"medal0", N{-30}}, {"medal1", N{40}}}),
        weights({2, 2, 2, 2, 2, 2, 2}),
        weights({-1, 0, 0, 0, 0, 0, 0}),
        weights({0, 0, 0, 0, 0, 0, 9}),
        row("MG10TrickLv", {{"trickLevel", N{-3}}}),
        row("MG10Text", {{"id", N{2}}, {"text", S{"Choose five"}}}),
    };
    // The counts below are written as given instead of being taken from the rows. MG09CharMsg can
    // so announce 2 while three such rows follow, which is what brings on the warning.
    file.computedKinds = false;
    file.kinds = {{"MG09CharMsg", 2}, {"MG10CharMsg", 1}, {"MG09Medal", 2}, {"MG09Prob", 5}, {"MG09Text", 1},
                  {"MG10Medal", 1},   {"MG10TrickLv", 2}, {"MG10Text", 1}};
    writeTable("t_mgcasino", file);

    // The tables read the file as they are constructed, so the log is emptied just before, and the
    // count covers this one construction.
    m_log.clear();
    const Mg09DataTable blackjack;
    EXPECT_EQ(countLines(m_log, kOverCount), 1) << "the third line is dropped with one warning";
    // Stops the test here if the count is off, since charMsgs[0] is indexed below. Both lines of
    // situation 1 are kept; the duplicate is not what gets dropped.
    ASSERT_EQ(blackjack.charMsgs.count(), 2u);
    EXPECT_STREQ(blackjack.findLine(7, 1), "first") << "the first of two lines of one situation answers";
    EXPECT_EQ(blackjack.findLine(8, 3), nullptr);
    EXPECT_EQ(blackjack.charMsgs[0].voices[1], 77);
    EXPECT_STREQ(blackjack.findHint(2), "Hit or stand");
    EXPECT_EQ(blackjack.findHint(3), nullptr);
    EXPECT_EQ(blackjack.medals[0], -30) << "the last ladder row is in force";
    EXPECT_EQ(blackjack.medals[1], 40);
    // The first ladder row had 500 here and the second leaves medal5 out: the later row replaces
    // the whole ladder and is not merged into the earlier one.
    EXPECT_EQ(blackjack.medals[5], 0);
    EXPECT_EQ(blackjack.startBias, 0);
    ASSERT_EQ(blackjack.probs.count(), 5u);
    // weight0 of the five rows in file order. The -1 comes through unchanged, and levels 1 and 4
    // both start with 0, so level 1 is also told by its weight3 of 5 below.
    const std::int32_t firstWeights[5] = {1, 0, 2, -1, 0};
    for (std::uint32_t level = 0; level < 5; ++level) {
        ASSERT_NE(blackjack.probsFor(level), nullptr) << level;
        EXPECT_EQ(blackjack.probsFor(level)->weights[0], firstWeights[level]) << level;
    }
    EXPECT_EQ(blackjack.probsFor(1)->weights[3], 5);
    // Levels run from 0 to count - 1, so 5 is the first one past the end.
    EXPECT_EQ(blackjack.probsFor(5), nullptr);

    // Without this the blackjack table's warning would be counted again. The poker table expects
    // none: the surplus MG09 line doesn't count against the one MG10 line announced.
    m_log.clear();
    const Mg10DataTable poker;
    EXPECT_EQ(countLines(m_log, kOverCount), 0);
    ASSERT_EQ(poker.charMsgs.count(), 1u);
    EXPECT_STREQ(poker.findLine(7, 1), "poker line");
    EXPECT_STREQ(poker.findHint(2), "Choose five");
    EXPECT_EQ(poker.medals[0], -20);
    EXPECT_EQ(poker.medals[8], -5);
    EXPECT_EQ(poker.medals[9], -3);
    EXPECT_EQ(poker.trickLevel, -3) << "the last trick level row is in force";
}

TEST_F(TableFixture, CasinoTablesTakeALongerKindNameAsTheirKind) {
    TblTool::Table file;
    TblTool::Row longer = row("MG09Medal", {{"medal0", N{-7}}});
    // Renamed after the row is built, so the fields keep the MG09Medal layout and only the kind's
    // name grows. The -7 arriving shows that the name is matched by its beginning.
    longer.kind = "MG09MedalEx";
    file.rows = {longer};
    writeTable("t_mgcasino", file);
    const Mg09DataTable blackjack;
    EXPECT_EQ(blackjack.medals[0], -7);
}

TEST_F(TableFixture, CasinoTablesReadAHandWrittenFile) {
    TblTool::Bytes bytes;
    ASSERT_TRUE(TblTool::readFileBytes(TableTest::dataPath("casino_rows.tbl"), bytes));
    writeFile("t_mgcasino", bytes);
    // Emptied after the file is in place, so that the message about the cut row comes from the
    // construction below.
    m_log.clear();
    const Mg09DataTable blackjack;
    EXPECT_STREQ(blackjack.findLine(7, 2), "Hit?");
    ASSERT_EQ(blackjack.charMsgs.count(), 1u);
    EXPECT_EQ(blackjack.charMsgs[0].voices[0], 101);
    EXPECT_EQ(blackjack.charMsgs[0].voices[2], 103);
    EXPECT_STREQ(blackjack.findHint(3), "Stand on 17");
    EXPECT_EQ(blackjack.findHint(4), nullptr) << "the row after the cut one is never read";
    EXPECT_EQ(blackjack.medals[0], -10);
    EXPECT_EQ(blackjack.medals[5], 240);
    // The complete weight row ahead of the cut one stays in force as level 0; the cut row adds no
    // partly filled level.
    ASSERT_EQ(blackjack.probs.count(), 1u) << "the weight row cut short is not taken";
    EXPECT_EQ(blackjack.probsFor(0)->weights[6], 7);
    EXPECT_TRUE(logged(1, "MiniGame08: row 7 (\"MG09Prob\") ends inside its fields; the rows after it are left out.\n"));

    const Mg10DataTable poker;
    EXPECT_EQ(poker.medals[0], -10);
    EXPECT_EQ(poker.medals[7], 1280);
    EXPECT_EQ(poker.medals[9], -3);
    EXPECT_EQ(poker.trickLevel, -2);
    // The same key finds "Hit?" in the blackjack table above, so the line is in the file and is
    // passed over for its prefix.
    EXPECT_EQ(poker.findLine(7, 2), nullptr) << "the poker table reads no blackjack line";
}

TEST_F(TableFixture, CasinoTablesWithoutTheirFileAreEmpty) {
    const Mg09DataTable blackjack;
    const Mg10DataTable poker;
    EXPECT_EQ(blackjack.charMsgs.count(), 0u);
    EXPECT_EQ(blackjack.probs.count(), 0u);
    // With no lines loaded even the key 0, 0 finds nothing, rather than a zero-filled entry.
    EXPECT_EQ(blackjack.findLine(0, 0), nullptr);
    EXPECT_EQ(blackjack.medals[0], 0);
    EXPECT_EQ(poker.trickLevel, 0);
    EXPECT_EQ(poker.findHint(1), nullptr);
}

}  // namespace
