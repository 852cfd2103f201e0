// The result screen as the games drive it, with its table "t_mg_result"
// from tools/tbl and a hand-written file: the lines kept as data, the
// states from open to 11 and from close to 0, the rank of the total by the
// first threshold it reaches, and the table's lookups and damaged rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/minigames/common/mg_result_reward_data_table.h"
#include "framework/sound/sound.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/font_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_result_lines.h"
#include "game/minigames/common/minigame_result_windows.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/sound_tables.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_text.h"
#include "tests/game/tables/table_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/eff/eff_writer.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// Rows keep the order in which a test lists them, and that order decides which threshold a score
// reaches first. Item set 10000 stands in wherever a test does not look at the reward.
TblTool::Row rank(N game, N stage, N value, N minScore, N itemSet = 10000) {
    return row("MGRank", {{"gameId", game}, {"stage", stage}, {"rank", value}, {"minScore", minScore},
                          {"itemSetId", itemSet}});
}

// The rows mix two stages of game 113, a second row for rank 8, a doubled text id and a negative
// one, so each lookup has a wrong candidate it must pass over.
TEST_F(TableFixture, ResultTableLooksUpRanksStagesAndTexts) {
    writeRows("t_mg_result", {rank(113, 0, 10, 5000, 10001), rank(113, 0, 8, 3000), rank(113, 1, 6, 0),
                              rank(113, 0, 8, 9000, 10009), row("MGStage", {{"gameId", N{113}}, {"stage", N{0}}, {"title", S{"Dial"}}}),
                              row("MGText", {{"id", N{16}}, {"text", S{"first"}}}),
                              row("MGText", {{"id", N{16}}, {"text", S{"second"}}}),
                              {"MGTextX", TblTool::RowBuilder().i16(17).str("x").bytes(), -1},
                              row("MGText", {{"id", N{-2}}, {"text", S{"minus"}}})});
    MGResultRewardDataTable table;
    ASSERT_TRUE(table.load());
    // Stage 0 is scanned in row order: 5000, 3000, 9000. 4999 misses the first and takes 3000,
    // rank 8; 99999 stops at 5000, rank 10, and never gets to the 9000 row; 2999 and -1 reach none
    // and give 0.
    struct Case {
        std::int32_t score;
        std::int32_t rank;
    } cases[] = {{4999, 8}, {5000, 10}, {2999, 0}, {99999, 10}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(table.rankForScore(113, 0, c.score), c.rank) << c.score;
    }
    // A score equal to the minimum counts as reaching it, so 0 is enough for a row that asks 0.
    EXPECT_EQ(table.rankForScore(113, 1, 0), 6);
    // A game without rows gives the same 0 as a score below every threshold, so callers cannot
    // tell the two apart by the result.
    EXPECT_EQ(table.rankForScore(112, 0, 9000), 0);
    ASSERT_NE(table.findRank(113, 0, 8), nullptr);
    EXPECT_EQ(table.findRank(113, 0, 8)->itemSetId, 10000) << "the first of two rows";
    EXPECT_EQ(table.findRank(113, 0, 9), nullptr);
    ASSERT_NE(table.findStage(113, 0), nullptr);
    EXPECT_STREQ(table.findStage(113, 0)->title.text(), "Dial");
    EXPECT_STREQ(table.getTextData(16), "first");
    // 65536 + 16 is 0x10010, whose low 16 bits are 16 again.
    EXPECT_STREQ(table.getTextData(65536 + 16), "first") << "ids compare as 16 bits";
    // The row was written with id -2, which is 0xFFFE in 16 bits; the lookup finds it by the
    // unsigned spelling too.
    EXPECT_STREQ(table.getTextData(0xFFFE), "minus");
    m_log.clear();
    // Id 17 exists only in the row of kind "MGTextX". A comparison by the prefix "MGText" would
    // find it here; instead the lookup gives null and logs the id.
    EXPECT_EQ(table.getTextData(17), nullptr) << "a kind name matches whole";
    EXPECT_TRUE(logged(1, "MGResultRewardDataTable::getTextData() id:17 is not found.\n"));
}

TEST_F(TableFixture, ResultTableDropsRowsBeyondTheCountAndReadsAHandWrittenFile) {
    TblTool::Table file;
    file.rows = {rank(107, 0, 10, 1), rank(107, 0, 9, 0)};
    // The kinds are given by hand instead of being counted from the rows, so the file can state
    // one MGRank row while it carries two.
    file.computedKinds = false;
    file.kinds = {{"MGRank", 1}};
    writeTable("t_mg_result", file);
    m_log.clear();
    MGResultRewardDataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_TRUE(logged(6, "t_mg_result:構造体件数をオーバーした。"));
    // The row past the stated count is gone, while the one inside it stays usable and the load as
    // a whole still succeeds.
    EXPECT_EQ(table.findRank(107, 0, 9), nullptr);
    EXPECT_NE(table.findRank(107, 0, 10), nullptr);

    // The hand-written bytes replace the generated file under the same name, so the reader is also
    // checked against data that the table writer did not produce.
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

    // With the file gone the load reports false, yet the table can still be asked and answers with
    // rank 0.
    std::filesystem::remove(m_root / "data/text/dat/t_mg_result.tbl");
    MGResultRewardDataTable missing;
    EXPECT_FALSE(missing.load());
    EXPECT_EQ(missing.rankForScore(113, 0, 9000), 0);
}

constexpr float kFrame = 1.0f / 30.0f;
constexpr std::uint32_t kConfirmAction = 2;

TblTool::Row text(N id, const S& value) { return row("MGText", {{"id", id}, {"text", value}}); }

TblTool::Row item(N id, const S& name) {
    return TblTool::schemaRow("item", {{"id", id}, {"ownerId", N{0xFFFF}}, {"stackMax", N{99}}, {"name", name}});
}

// The fourth argument goes to the column "third": 0 leaves a plain count, while a value such as 4
// beside a count of 1 makes the set a range of counts.
TblTool::Row itemSet(N id, N item, N count, N most, const S& name) {
    return row("item_set", {{"setId", id}, {"itemId", item}, {"count", count}, {"third", most}, {"name", name}});
}

// Gives each test a built screen for game 113 with real result, item and item set rows behind it.
// SetUp writes the files before it makes the item table and builds the screen; tests then add
// lines, set the best score and stage, open the screen and step it with frame or runToConfirm.
class ResultScreenTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // Stage 0 has rank 8 twice, at 3000 and at 1000, and a rank 0 row that any total from 0 up
        // reaches. Stage 1 names set 10004, which t_itemset below leaves out on purpose.
        writeRows("t_mg_result", {rank(113, 0, 10, 5000, 10001), rank(113, 0, 8, 3000, 10002),
                                  rank(113, 0, 8, 1000, 10009), rank(113, 0, 0, 0, 10003), rank(113, 1, 6, 0, 10004), rank(113, 2, 6, 0, 10005),
                                  row("MGStage", {{"gameId", N{113}}, {"stage", N{0}}, {"title", S{"Dial"}}}),
                                  text(10, "Total"), text(11, "Best"), text(16, "Got %s and 100%% %d")});
        writeRows("t_item", {item(700, "Melon"), item(701, "Plum")});
        // The names differ in length for a reason: "abc" and "ab" are too short to be shown and
        // fall back on the first member's name, while "Fruit basket" and "Ranged set" are shown
        // themselves.
        writeRows("t_itemset", {itemSet(10001, 700, 5, 0, "Fruit basket"), itemSet(10002, 701, 3, 0, "abc"),
                                itemSet(10003, 700, 1, 4, "Ranged set"), itemSet(10005, 701, 2, 0, "ab")});
        m_itemRows = std::make_unique<ItemTable>();
        // The app gets a plain pointer; the fixture keeps the ownership, so the item table has to
        // outlive the screen's use of it.
        m_app.getTables().item = m_itemRows.get();
        m_screen.build(113);
    }
    void TearDown() override {
        // Released ahead of the base fixture's teardown, while the app that the screen registered
        // its text image with is still set up.
        m_screen.releaseItems();
        TableFixture::TearDown();
    }
    // One frame, the confirm action held for it when asked.
    void frame(bool confirm = false) {
        // The hold count is set to 1 for the update and back to 0 after it, so every confirmed
        // frame looks like a new press and not like a button held longer and longer.
        m_app.setActionHoldFrames(kConfirmAction, confirm ? 1 : 0);
        (void)m_screen.update(kFrame);
        m_app.setActionHoldFrames(kConfirmAction, 0);
    }
    // The lines of a play: one scored line and the total.
    void addLines(std::int32_t total) {
        // The columns are reset before lines are added because a line keeps the value column it
        // was created with; a later reset does not move it.
        m_screen.resetValueColumns();
        m_screen.clearLines();
        ASSERT_TRUE(m_screen.addLabelScoreLine(2, "Centre", 7));
        ASSERT_TRUE(m_screen.addScoreLine(MinigameResult::kTotalLine, 10, total));
    }
    // The id must belong to a score line already added: the result is dereferenced and cast
    // without a check, so a missing id or a separator's would not do.
    UIItem_MgResultScoreElement& line(std::int32_t id) {
        return *static_cast<UIItem_MgResultScoreElement*>(m_screen.findLine(id));
    }
    // Frames until the screen waits for confirm (state 7, sub-step 5),
    // every state met on the way noted once; false after 600 frames.
    bool runToConfirm(std::vector<std::int32_t>* states = nullptr, bool pressing = false) {
        // The wait is tested before stepping, so a screen already there is not advanced. 600
        // frames are 20 seconds of screen time, a bound that turns a stuck sequence into a failed
        // assertion.
        for (int n = 0; n < 600; ++n) {
            if (m_screen.state == MinigameResult::kLines && m_screen.subState == 5) {
                return true;
            }
            frame(pressing);
            // Only a change from the last noted state is added, so a state lasting many frames
            // gives one entry, and coming back to an earlier one would show as a second.
            if (states != nullptr && (states->empty() || states->back() != m_screen.state)) {
                states->push_back(m_screen.state);
            }
        }
        return false;
    }

    MinigameResult m_screen;
};

TEST_F(ResultScreenTest, ASequenceRunsFrameByFrameToTheRewardAndBack) {
    addLines(4999);
    EXPECT_FLOAT_EQ(m_screen.bestScoreWindow->scoreLine->valueX, -1.0f) << "the best line starts at 280 too";
    EXPECT_STREQ(line(2).valueText->getText(), "0");
    // 4999 beats this best by 999, which is what later makes the best line count up and the record
    // banner appear.
    m_screen.bestScore = 4000;
    m_screen.stage = 0;
    m_screen.open();
    EXPECT_EQ(m_screen.state, MinigameResult::kOpened);
    EXPECT_STREQ(m_screen.stageTitle->getText(), "Dial");
    // Stage 0 has four rank rows, but the second one for rank 8 adds no reward of its own.
    ASSERT_EQ(m_screen.rewardWindow->getRewardCount(), 3u) << "ranks 10, 8 and 0, each once";
    EXPECT_EQ(m_screen.rewardWindow->getReward(1).row->itemSetId, 10002) << "the first row of rank 8";

    // Confirm held all along is ignored while the lines and the total run.
    std::vector<std::int32_t> states;
    ASSERT_TRUE(runToConfirm(&states, true));
    // Noting starts after the first update, and the list ends with 7, the state in which the
    // screen waits for confirm. A press that skipped ahead would change this sequence.
    EXPECT_EQ(states, (std::vector<std::int32_t>{2, 4, 5, 6, 7}));
    EXPECT_EQ(m_screen.rank, 8) << "4999 reaches the 3000 row first";
    EXPECT_EQ(m_screen.rewardWindow->highlightRank, 8);
    EXPECT_STREQ(line(2).valueText->getText(), "7");
    EXPECT_STREQ(line(MinigameResult::kTotalLine).valueText->getText(), "4999");
    EXPECT_EQ(m_screen.bestScoreWindow->scoreLine->getTarget(), 4999) << "a new record counts the best up";
    EXPECT_FALSE(isUIItemHidden(m_screen.newRecordSprite));

    // The first confirm only leaves the lines; the following update, without a press, opens the
    // message and hands out the set: three of item 701 from set 10002.
    frame(true);
    EXPECT_EQ(m_screen.state, MinigameResult::kReward);
    frame();
    EXPECT_EQ(m_screen.state, MinigameResult::kReward) << "the message is showing";
    EXPECT_TRUE(m_app.isSystemMessageOpen(false));
    EXPECT_EQ(m_app.getItemManager()->getPartyItemCount(701), 3u) << "the set of rank 8, once";
    // This press answers the message, and one more update brings the screen to its finished state.
    frame(true);
    frame();
    EXPECT_EQ(m_screen.state, MinigameResult::kFinished);
    // Thirty further presses must neither leave the state nor grant again, hence the checks of
    // both the grant counter and the item count below.
    for (int n = 0; n < 30; ++n) {
        frame(true);
    }
    EXPECT_EQ(m_screen.state, MinigameResult::kFinished) << "the screen waits for the game";
    EXPECT_EQ(m_screen.rewardsGranted, 1u);
    EXPECT_EQ(m_app.getItemManager()->getPartyItemCount(701), 3u);

    m_screen.close();
    for (int n = 0; n < 40 && m_screen.state != MinigameResult::kIdle; ++n) {
        frame();
    }
    EXPECT_EQ(m_screen.state, MinigameResult::kIdle);
    EXPECT_TRUE(isUIItemHidden(&m_screen));
    // A close while hidden stays at 8: a hidden screen does not step.
    m_screen.close();
    frame();
    EXPECT_EQ(m_screen.state, MinigameResult::kClosing);
    // Opening works straight from the closing state, so a game may show the screen again without
    // waiting for it to go idle.
    m_screen.open();
    EXPECT_EQ(m_screen.state, MinigameResult::kOpened);
}

TEST_F(ResultScreenTest, RanksComeFromTheFirstThresholdReached) {
    // 5000 is reached exactly and gives rank 10. 2999 misses 5000 and 3000 but meets the second
    // rank 8 row at 1000; 999 meets only the row at 0, whose rank 0 has no effect node.
    const struct {
        std::int32_t total;
        std::int32_t rank;
        std::int32_t effect;
    } kCases[] = {{4999, 8, 30}, {5000, 10, 10}, {2999, 8, 30}, {999, 0, 0}};
    for (const auto& c : kCases) {
        addLines(c.total);
        // Set anew on each turn, so no case depends on the best of the one before. The same screen
        // is reopened from its waiting state without a close.
        m_screen.bestScore = -1;
        m_screen.open();
        ASSERT_TRUE(runToConfirm()) << c.total;
        EXPECT_EQ(m_screen.rank, c.rank) << c.total;
        EXPECT_EQ(MinigameResult::rankEffectNode(m_screen.rank), c.effect) << c.total;
        EXPECT_EQ(m_screen.rewardWindow->highlightRank, c.rank);
    }
    // The remaining ranks are asked directly, as no row of this table gives them: ranks 10 down to
    // 6 map to nodes 10 to 50 in tens, and a rank outside them maps to 0.
    EXPECT_EQ(MinigameResult::rankEffectNode(6), 50);
    EXPECT_EQ(MinigameResult::rankEffectNode(9), 20);
    EXPECT_EQ(MinigameResult::rankEffectNode(7), 40);
    EXPECT_EQ(MinigameResult::rankEffectNode(1), 0);
}

TEST_F(ResultScreenTest, OnlyATotalAboveTheBestIsARecordAndNoBestStacksTheRewardsUnderTheScores) {
    addLines(4999);
    m_screen.bestScore = 4999;
    m_screen.open();
    ASSERT_TRUE(runToConfirm());
    EXPECT_TRUE(isUIItemHidden(m_screen.newRecordSprite)) << "equal is no record";
    EXPECT_STREQ(m_screen.bestScoreWindow->scoreLine->valueText->getText(), "4999") << "the old best, not counted";
    EXPECT_FALSE(isUIItemHidden(m_screen.bestScoreWindow));
    // The reward window hangs from the window above it with an overlap of 8: its top is that
    // window's top plus height, less 8.
    const float under = m_screen.bestScoreWindow->getPosition().getY() + m_screen.bestScoreWindow->getSize().getY() - 8;
    EXPECT_FLOAT_EQ(m_screen.rewardWindow->getPosition().getY(), under);

    // A screen that never had a best keeps the window hidden.
    MinigameResult fresh;
    fresh.build(113);
    fresh.resetValueColumns();
    ASSERT_TRUE(fresh.addScoreLine(MinigameResult::kTotalLine, 10, 9000));
    fresh.open();
    for (int n = 0; n < 300 && fresh.subState != 5; ++n) {
        (void)fresh.update(kFrame);
    }
    ASSERT_EQ(fresh.subState, 5);
    EXPECT_TRUE(isUIItemHidden(fresh.bestScoreWindow));
    EXPECT_TRUE(isUIItemHidden(fresh.newRecordSprite)) << "no record without a best";
    const float y = fresh.scoreFrame->getPosition().getY() + fresh.scoreFrame->getSize().getY() - 8;
    EXPECT_FLOAT_EQ(fresh.rewardWindow->getPosition().getY(), y);
    // TearDown releases only the fixture's own screen, so this local one is released by hand.
    fresh.releaseItems();
}

TEST_F(ResultScreenTest, ScoreLinesCountUpStackAndStartTheirValuesAtTheColumn) {
    // The value column at build time stays until the game moves it.
    EXPECT_FLOAT_EQ(m_screen.bestScoreWindow->scoreLine->valueX, 390.0f);
    // Added before the columns are reset, this line keeps its value at 390 to the end of the test,
    // while the later lines use 280.
    ASSERT_TRUE(m_screen.addLabelScoreLine(1, "A", 0));
    EXPECT_FLOAT_EQ(line(1).valueX, 390.0f);
    m_screen.resetValueColumns();
    ASSERT_TRUE(m_screen.addLabelTextLine(3, "Time", "1:02"));
    // The four numbers work as left, top, right and bottom: 50 - 10 gives a width of 40, so the
    // icon starts at 210 to end at 250, and 40 - 20 gives a height of 20, so it sits (28 - 20) / 2
    // = 4 down.
    MinigameResultIcon icon{nullptr, 10.0f, 20.0f, 50.0f, 40.0f};
    ASSERT_TRUE(m_screen.addIconLine(4, icon, "x3"));
    EXPECT_FALSE(m_screen.addSeparator(99)) << "no separator without the screen's image";
    ASSERT_TRUE(m_screen.addScoreLine(MinigameResult::kTotalLine, 10, 7));
    EXPECT_EQ(m_screen.getLineCount(), 4u);
    EXPECT_EQ(line(3).getTarget(), -1) << "text lines never count";
    // A start on a text line is ignored, leaving its target at -1 and the line not counting.
    line(3).startCount(1.0f);
    EXPECT_FALSE(line(3).isCounting());

    // 0 to 7 over one second at 30 frames: the shown value only rises,
    // stepping by whole numbers of the linear count.
    UIItem_MgResultScoreElement& total = line(MinigameResult::kTotalLine);
    total.startCount(1.0f);
    std::int32_t changes = 0;
    std::int32_t last = 0;
    for (int n = 0; n < 30; ++n) {
        (void)total.update(kFrame);
        ASSERT_GE(total.counter.current, last);
        // With 7 units spread over 30 updates no update passes more than one unit, so seven
        // changes mean that no number was skipped.
        changes += total.counter.current != last ? 1 : 0;
        last = total.counter.current;
        EXPECT_EQ(std::to_string(last), total.valueText->getText());
    }
    EXPECT_EQ(last, 7);
    EXPECT_EQ(changes, 7) << "each unit shows once";
    EXPECT_FALSE(total.isCounting());
    // A duration of 0 shows the target within the call itself, with no update needed.
    total.startCount(0.0f);
    EXPECT_STREQ(total.valueText->getText(), "7");

    (void)m_screen.update(kFrame);  // hidden: nothing moves
    m_screen.open();
    // A new line is sized by its first update, so the stack settles on the
    // second frame.
    (void)m_screen.update(kFrame);
    (void)m_screen.update(kFrame);
    // Lines stack down the score frame, 16 apart; an icon ends at x 250,
    // centred in its 28 pixels; values start at 280 once the column is -1.
    EXPECT_FLOAT_EQ(line(1).getPosition().getY(), 32.0f);
    // Each line takes 28 plus a gap of 16, so the second starts at 32 + 44 = 76. The frame below
    // is 32 + 4 * 44 + 16 = 224 high for the four lines; the refused separator takes no room.
    EXPECT_FLOAT_EQ(line(3).getPosition().getY(), 32.0f + 28.0f + 16.0f);
    EXPECT_FLOAT_EQ(line(4).icon->getPosition().getX() + 40.0f, 250.0f);
    EXPECT_FLOAT_EQ(line(4).icon->getPosition().getY(), 4.0f);
    EXPECT_FLOAT_EQ(line(4).valueText->getPosition().getX(), 280.0f);
    EXPECT_FLOAT_EQ(line(1).valueText->getPosition().getX(), 390.0f);
    EXPECT_FLOAT_EQ(m_screen.scoreFrame->getSize().getY(), 32.0f + 4 * 44.0f + 16.0f);
    // The label is wrapped in font codes: 1000 is the key of the text image the screen registers,
    // and 0 ends that fill, so the value beside it stays plain.
    EXPECT_STREQ(line(1).label->getText(), "#1000g" "A" "#0g");
}

// The count's tick (sound 6010) on the real sound layer in lock step: once
// for each update in which the shown number changes, however many units
// pass in it, and never for a line that stays at 0.
TEST_F(ResultScreenTest, TheCountTicksOncePerUpdateInWhichTheShownValueChanges) {
    writeRows("t_se", {TblTool::schemaRow("se", {{"id", N{6010}},
                                                 {"fileName", S("se6010")},
                                                 {"volumeScale", 1.0},
                                                 {"distance", 15.0}})});
    SeTable effects(0);
    ASSERT_NE(effects.find(6010), nullptr);
    FSound sound;
    sound.setLockStep(true);
    ASSERT_EQ(sound.init(), 0);
    // Given back however the test ends.
    struct Installed {
        KX3App& app;
        FSound& sound;
        FSoundBase* previous;
        // The app loses its pointers before the sound layer is terminated. The guard is declared
        // after the sound and its table, so it is destroyed first and both still exist here.
        ~Installed() {
            app.m_soundManager = previous;
            app.getTables().se = nullptr;
            sound.terminate();
        }
    } installed{m_app, sound, m_app.m_soundManager};
    m_app.getTables().se = &effects;
    m_app.m_soundManager = &sound;

    // 0.1 seconds at 30 frames are three updates of about 2.3 units each, so 7 is reached with
    // three changes and three ticks; the two frames left over must stay silent.
    const struct {
        std::int32_t target;
        float duration;
        int frames;
        int ticks;
    } kCases[] = {
        {7, 1.0f, 30, 7},   // one unit every few frames
        {7, 0.1f, 5, 3},    // several units an update: three updates, three ticks
        {0, 1.0f, 30, 0},   // nothing to count
        {40, 0.0f, 5, 0},   // shown at once
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.target) + " over " + std::to_string(c.duration));
        m_screen.clearLines();
        ASSERT_TRUE(m_screen.addScoreLine(MinigameResult::kTotalLine, 10, c.target));
        UIItem_MgResultScoreElement& total = line(MinigameResult::kTotalLine);
        (void)takePlayedSoundEffects(sound, kFrame);
        // Sounds still waiting from the case before are taken out just ahead of the start, so
        // every tick counted below belongs to this count.
        total.startCount(c.duration);
        int ticks = 0;
        int changed = 0;
        for (int n = 0; n < c.frames; ++n) {
            const std::int32_t before = total.counter.current;
            (void)total.update(kFrame);
            changed += total.counter.current != before ? 1 : 0;
            for (const int id : takePlayedSoundEffects(sound, kFrame)) {
                EXPECT_EQ(id, 6010);
                ++ticks;
            }
        }
        EXPECT_EQ(total.counter.current, c.target);
        EXPECT_EQ(ticks, c.ticks);
        // Compared with the changes seen in the counter itself, not just with the expected number,
        // so a tick in the wrong update count shows up too.
        EXPECT_EQ(ticks, changed);
    }
}

TEST_F(ResultScreenTest, RewardRowsNameTheirSets) {
    m_screen.open();
    const MinigameResultRewardWindow& window = *m_screen.rewardWindow;
    ASSERT_EQ(window.getRewardCount(), 3u);
    EXPECT_STREQ(window.getReward(0).name.c_str(), "Fruit basket");
    EXPECT_EQ(window.getReward(0).count, 0) << "a named set shows no count";
    EXPECT_STREQ(window.getReward(1).name.c_str(), "Plum") << "a 3-byte name takes the first member's";
    EXPECT_EQ(window.getReward(1).count, 3);
    EXPECT_TRUE(logged(6, "アイテムセットID:(10003)")) << "a count range is reported";
    EXPECT_STREQ(window.getReward(2).name.c_str(), "Ranged set") << "and still listed";
    // Each row adds 34 to a fixed 106, so three rows make 208.
    EXPECT_FLOAT_EQ(window.getSize().getY(), 34.0f * 3 + 106.0f);
    // Rank 8 is the second row, index 1: 74 + 34 - 11 = 97. A rank that no row has is placed as if
    // at index 3, giving 165.
    EXPECT_FLOAT_EQ(window.highlightY(8), 74.0f + 34.0f - 11.0f);
    EXPECT_FLOAT_EQ(window.highlightY(5), 74.0f + 3 * 34.0f - 11.0f) << "past the rows when none has it";

    // Stage 1's row names a set that does not exist; a memberless set gets
    // an empty name.
    m_screen.stage = 1;
    m_screen.open();
    ASSERT_EQ(window.getRewardCount(), 1u);
    EXPECT_STREQ(window.getReward(0).name.c_str(), "Not ITEMSET(t_itemset)");
    EXPECT_EQ(window.getReward(0).count, 0);
    EXPECT_STREQ(m_screen.stageTitle->getText(), "Dial") << "no stage row keeps the title";

    // A short-named set whose members are gone (the table's rows always
    // give one, so they are taken here): nothing is read past its lists.
    auto* memberless = const_cast<ItemSetData*>(m_itemRows->findItemSet(10005));
    ASSERT_NE(memberless, nullptr);
    memberless->itemIds = TableList<std::uint16_t>();
    memberless->counts = TableList<std::uint16_t>();
    m_screen.stage = 2;
    m_screen.open();
    ASSERT_EQ(window.getRewardCount(), 1u);
    EXPECT_STREQ(window.getReward(0).name.c_str(), "");
    EXPECT_EQ(window.getReward(0).count, 0);
}

TEST_F(ResultScreenTest, TheRewardMessageIsFormattedBoundedAndTheTextImageRegisteredOnce) {
    FontMgr& fonts = m_app.getFontMgr();
    ASSERT_NE(fonts.findFillPattern(MinigameResult::kTextImage), nullptr);
    // Taken after the fixture's screen has registered its image, so a second screen that
    // registered it again would raise the number.
    const std::uint32_t patterns = fonts.getFillPatternCount();
    MinigameResult second;
    second.build(115);
    EXPECT_EQ(fonts.getFillPatternCount(), patterns) << "key 1000 once while a screen holds it";

    // 5000 gives rank 10 and with it set 10001, five of item 700, as the item count below
    // confirms.
    addLines(5000);
    m_screen.open();
    ASSERT_TRUE(runToConfirm());
    frame(true);
    frame();
    ASSERT_TRUE(m_app.isSystemMessageOpen(false));
    EXPECT_EQ(m_app.getItemManager()->getPartyItemCount(700), 5u);
    EXPECT_FALSE(m_app.checkFlag(815)) << "held only while the message opens";
    // One release removes the shared image even though the fixture's screen was built with it too;
    // TearDown's release then comes on an empty list.
    second.releaseItems();
    EXPECT_EQ(fonts.getFillPatternCount(), 0u) << "a release empties the list";
}

// The screen loads the rank effect file once, at the first rank, lends it
// to its effect widget and gives it back at its release.
TEST_F(ResultScreenTest, TheRankEffectFileIsTheScreensLentToItsWidgetAndReleasedWithIt) {
    KX3EffectMgr& effects = m_app.getEffectMgr();
    // The sprite buffers are set up before the effect manager is created, and the end of the test
    // undoes the two in the reverse order.
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    std::filesystem::create_directories("data/effects/minigame");
    ASSERT_TRUE(EffTool::saveFile("data/effects/minigame/minirt_rank.eff",
                                  EffTool::writeEffect(EffTool::sampleEffect(), {})));
    // 999 reaches only the rank 0 row. Its effect node is 0, so the screen must come to its wait
    // without touching the file that is now there.
    addLines(999);
    m_screen.open();
    ASSERT_TRUE(runToConfirm());
    EXPECT_EQ(m_screen.rankEffectFile, nullptr) << "rank 0 loads nothing";

    addLines(4999);
    m_screen.open();
    ASSERT_TRUE(runToConfirm());
    KX3EffectData* file = m_screen.rankEffectFile;
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(m_screen.rankEffect->getAltFile(), file);
    EXPECT_EQ(m_screen.rankEffect->getEffectFile(), nullptr) << "the widget holds no file of its own";
    // The second play ends at rank 10 instead of 8, another node of the same file; the pointer
    // must stay the same and the reference count at 1.
    addLines(5000);
    m_screen.open();
    ASSERT_TRUE(runToConfirm());
    EXPECT_EQ(m_screen.rankEffectFile, file);
    EXPECT_EQ(file->refCount, 1u) << "loaded once for every rank shown";

    m_screen.releaseItems();
    EXPECT_EQ(m_screen.rankEffectFile, nullptr);
    // After the release the old pointer serves only as an address to compare with: no slot of the
    // manager may still hold it, and it is not dereferenced.
    for (std::uint32_t n = 0; n < KX3EffectMgr::kLoadedFileCount; ++n) {
        EXPECT_NE(effects.getLoadedEffect(n), file) << "given back to the manager";
    }
    effects.destroy();
    terminateSpriteRenderer();
}

TEST_F(TableFixture, ResultScreenRefusesLinesBeyondItsCapacity) {
    MinigameResult screen;
    screen.build(107);
    // The ids run from 0 up to one below the capacity, and each line must be accepted; only the
    // next one is refused, logged with its id, and leaves the count as it was.
    for (std::uint32_t n = 0; n < MinigameResult::kLineCapacity; ++n) {
        ASSERT_TRUE(screen.addLabelScoreLine(static_cast<std::int32_t>(n), "x", 1));
    }
    m_log.clear();
    EXPECT_FALSE(screen.addLabelTextLine(200, "y", "z"));
    EXPECT_TRUE(logged(1, "MinigameResult: line 200 left out"));
    EXPECT_EQ(screen.getLineCount(), MinigameResult::kLineCapacity);
}

}  // namespace
