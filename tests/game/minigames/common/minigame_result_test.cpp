// The result screen as the games drive it, with its table "t_mg_result"
// from tools/tbl and a hand-written file: the lines kept as data, the
// states from open to 11 and from close to 0, the rank of the total by the
// first threshold it reaches, and the table's lookups and damaged rows.
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/common/mg_result_reward_data_table.h"
#include "game/minigames/common/minigame_result.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

TblTool::Row rank(N game, N stage, N value, N minScore, N itemSet = 10000) {
    return row("MGRank", {{"gameId", game}, {"stage", stage}, {"rank", value}, {"minScore", minScore},
                          {"itemSetId", itemSet}});
}

TEST_F(TableFixture, ResultTableLooksUpRanksStagesAndTexts) {
    writeRows("t_mg_result", {rank(113, 0, 10, 5000, 10001), rank(113, 0, 8, 3000), rank(113, 1, 6, 0),
                              rank(113, 0, 8, 9000, 10009), row("MGStage", {{"gameId", N{113}}, {"stage", N{0}}, {"title", S{"Dial"}}}),
                              row("MGText", {{"id", N{16}}, {"text", S{"first"}}}),
                              row("MGText", {{"id", N{16}}, {"text", S{"second"}}}),
                              {"MGTextX", TblTool::RowBuilder().i16(17).str("x").bytes(), -1},
                              row("MGText", {{"id", N{-2}}, {"text", S{"minus"}}})});
    MGResultRewardDataTable table;
    ASSERT_TRUE(table.load());
    struct Case {
        std::int32_t score;
        std::int32_t rank;
    } cases[] = {{4999, 8}, {5000, 10}, {2999, 0}, {99999, 10}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.rankForScore(113, 0, c.score), c.rank) << c.score;
    }
    EXPECT_EQ(table.rankForScore(113, 1, 0), 6);
    EXPECT_EQ(table.rankForScore(112, 0, 9000), 0);
    ASSERT_NE(table.findRank(113, 0, 8), nullptr);
    EXPECT_EQ(table.findRank(113, 0, 8)->itemSetId, 10000) << "the first of two rows";
    EXPECT_EQ(table.findRank(113, 0, 9), nullptr);
    ASSERT_NE(table.findStage(113, 0), nullptr);
    EXPECT_STREQ(table.findStage(113, 0)->title.text(), "Dial");
    EXPECT_STREQ(table.getTextData(16), "first");
    EXPECT_STREQ(table.getTextData(65536 + 16), "first") << "ids compare as 16 bits";
    EXPECT_STREQ(table.getTextData(0xFFFE), "minus");
    m_log.clear();
    EXPECT_EQ(table.getTextData(17), nullptr) << "a kind name matches whole";
    EXPECT_TRUE(logged(1, "MGResultRewardDataTable::getTextData() id:17 is not found.\n"));
}

TEST_F(TableFixture, ResultTableDropsRowsBeyondTheCountAndReadsAHandWrittenFile) {
    TblTool::Table file;
    file.rows = {rank(107, 0, 10, 1), rank(107, 0, 9, 0)};
    file.computedKinds = false;
    file.kinds = {{"MGRank", 1}};
    writeTable("t_mg_result", file);
    m_log.clear();
    MGResultRewardDataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_TRUE(logged(6, "t_mg_result:構造体件数をオーバーした。"));
    EXPECT_EQ(table.findRank(107, 0, 9), nullptr);
    EXPECT_NE(table.findRank(107, 0, 10), nullptr);

    TblTool::Bytes bytes;
    ASSERT_TRUE(TblTool::readFileBytes(TableTest::dataPath("mg_result_rows.tbl"), bytes));
    writeFile("t_mg_result", bytes);
    MGResultRewardDataTable hand;
    ASSERT_TRUE(hand.load());
    ASSERT_NE(hand.findRank(113, 0, 10), nullptr);
    EXPECT_EQ(hand.findRank(113, 0, 10)->minScore, 5000);
    EXPECT_EQ(hand.findRank(113, 0, 10)->itemSetId, 10001);
    EXPECT_STREQ(hand.findStage(113, 0)->title.text(), "Dial");
    EXPECT_STREQ(hand.getTextData(16), "Got %s");

    std::filesystem::remove(m_root / "data/text/dat/t_mg_result.tbl");
    MGResultRewardDataTable missing;
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(missing.rankForScore(113, 0, 9000), 0);
}

TEST_F(TableFixture, ResultScreenStatesFollowTheGames) {
    writeRows("t_mg_result", {rank(112, 2, 10, 5000), rank(112, 2, 8, 3000), row("MGText", {{"id", N{10}}, {"text", S{"Total"}}})});
    MinigameResult screen;
    screen.build(112);
    EXPECT_EQ(screen.gameId, 112);
    EXPECT_STREQ(screen.getName(), "MinigameResult");
    EXPECT_FALSE(screen.update(0.1f)) << "hidden until opened";
    EXPECT_TRUE(screen.addLabelTextLine(1, "Time", "1:02"));
    EXPECT_TRUE(screen.addScoreLine(MinigameResult::kTotalLine, 10, 4999));
    EXPECT_FALSE(screen.addSeparator(99)) << "no separator without the screen's image";
    ASSERT_EQ(screen.getLineCount(), 2u);
    const MinigameResult::Line* total = screen.findLine(MinigameResult::kTotalLine);
    ASSERT_NE(total, nullptr);
    EXPECT_STREQ(total->label, "Total");
    EXPECT_STREQ(total->value, "0") << "the count starts at 0";
    EXPECT_FLOAT_EQ(total->valueX, 390.0f);
    screen.stage = 2;
    screen.open();
    EXPECT_EQ(screen.state, MinigameResult::kOpened);
    EXPECT_TRUE(screen.update(0.1f));
    EXPECT_EQ(screen.state, MinigameResult::kFinished);
    EXPECT_EQ(screen.rank, 8);
    EXPECT_STREQ(total->value, "4999");
    // Closing: 8, then back at 0, hidden.
    screen.close();
    EXPECT_EQ(screen.state, MinigameResult::kClosing);
    EXPECT_TRUE(screen.update(0.1f));
    EXPECT_EQ(screen.state, MinigameResult::kIdle);
    EXPECT_FALSE(screen.update(0.1f));
    // A close while hidden stays at 8 until the next open.
    screen.close();
    EXPECT_FALSE(screen.update(0.1f));
    EXPECT_EQ(screen.state, MinigameResult::kClosing);
    screen.clearLines();
    EXPECT_EQ(screen.getLineCount(), 0u);
    screen.open();
    EXPECT_EQ(screen.state, MinigameResult::kOpened);
    screen.update(0.1f);
    EXPECT_EQ(screen.rank, 0) << "no total line: no rank";
}

TEST_F(TableFixture, ResultScreenRefusesLinesBeyondItsCapacity) {
    MinigameResult screen;
    screen.build(107);
    for (std::uint32_t n = 0; n < MinigameResult::kLineCapacity; ++n) {
        ASSERT_TRUE(screen.addLabelScoreLine(static_cast<std::int32_t>(n), "x", 1));
    }
    m_log.clear();
    EXPECT_FALSE(screen.addLabelTextLine(200, "y", "z"));
    EXPECT_TRUE(logged(1, "MinigameResult: line 200 left out"));
    EXPECT_EQ(screen.getLineCount(), MinigameResult::kLineCapacity);
}

}  // namespace
