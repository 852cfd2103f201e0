// The experience panels: the count-up of characters and master quartz with
// its thresholds and pops, the quartz list's single chime, merged panels,
// the special-enemy bonus and the list's counting sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_level_up.h"
#include "game/battle/result/battle_result_level_up_element.h"
#include "game/battle/result/battle_result_master_quartz_exp_list.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_master_quartz_exp.h"
#include "game/battle/result/ui_item_exp_circle_guage.h"
#include "game/tables/master_quartz_table.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using N = std::int64_t;

// Character thresholds (growth 1): L (L + 3) x 100, so 400, 1000, 1800,
// 2800, 4000 ...; quartz level L lists character level 10 L, so the quartz
// thresholds are (e(10 L) - e(10)) / 10: 3300, 8600, 15900 ...
using ResultTest::characterExp;
using ResultTest::quartzExp;

// Fixture for the tests below, which write panel fields and list states directly instead of
// playing a battle, then step or count and read the results back. Each test thus starts from exact
// experience values, and every expected level follows from the two threshold formulas above.
class ExpPanels : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the code below would go on with an application or tables that may not be there.
        ASSERT_FALSE(HasFatalFailure());
        std::vector<TblTool::Row> rows;
        // One row for each quartz level from 1 to 15, the level at which a quartz stops counting.
        // Key 2 holds 20 and key 15 holds 150, the character level whose experience the threshold
        // is computed from.
        for (N level = 1; level <= 15; ++level) {
            rows.push_back(TblTool::schemaRow("MasterQuartzChrLv", {{"key", level}, {"value", 10 * level}}));
        }
        writeTable("t_mstqrt", rows);
        m_app->getTables().masterQuartz = new MasterQuartzTable();
        // High enough that no character row here meets the cap by accident; the test of the full
        // ring lowers it to 3 itself.
        m_app->setMaxLevel(50);
    }
    // A quartz panel worn by character 3 at the level.
    void wear(UIBtlResult_MasterQuartzExp& panel, std::uint16_t level, std::uint32_t base, std::uint32_t gained) {
        // The counter is placed at the base with no duration, so the first count starts from
        // there. The bonus, the level-up flag, the slot kind and the merged mark are not touched,
        // so call this on a fresh panel, or reset those fields yourself.
        panel.ownerCharId = 3;
        panel.itemId = 3570;
        panel.iconId = 40;
        panel.level = level;
        panel.baseExp = base;
        panel.gainedExp = gained;
        panel.expCount.set(base, 0.0f, 0);
        panel.countDone = 0;
    }
    void member(UIBtlResult_Exp& row, BattleCharWork* character, std::uint16_t level, std::uint32_t base,
                std::int32_t gained) {
        // Clears the finished mark as well, which lets one row be filled and counted several times
        // in a test. The character id is 3 whichever character is passed, so rows filled here
        // differ by their pointer and not by their id.
        row.character = character;
        row.characterId = 3;
        row.level = level;
        row.base = base;
        row.gained = gained;
        row.shownExp.set(base, 0.0f, 0);
        row.finished = 0;
        row.rowHidden = 0;
    }
    // Counts matching lines, not matches: a line holding the text twice adds one. The sink has to
    // exist before the calls whose pops are to be counted.
    static int countLines(ZizuzTest::RecordingSink& log, const char* text) {
        int n = 0;
        for (const std::string& line : log.lines()) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }
};

TEST_F(ExpPanels, QuartzCountsSegmentBySegmentAndLevelsOnTheThreshold) {
    // Every case below takes its numbers from the fixture's formula, so the panel's own table
    // lookup must agree with it first: (46000 - 13000) / 10 = 3300 for level 2.
    ASSERT_EQ(UIBtlResult_MasterQuartzExp::threshold(2), quartzExp(2));
    const struct {
        std::uint16_t level;
        std::uint32_t base, gained;
        std::uint16_t reached;
        int pops;
    } cases[] = {
        {1, 0, 3300, 2, 1},        // a gain ending on the threshold levels
        {1, 0, 3299, 1, 0},        // one short does not
        {1, 0, 15900, 4, 3},       // 1 -> 4: a pop for every level
        {14, 0, 900000, 15, 1},    // never past 15
    };
    for (const auto& c : cases) {
        UIBtlResult_MasterQuartzExp panel(m_table.get(), nullptr, nullptr);
        wear(panel, c.level, c.base, c.gained);
        // A new sink for each case, so the pops of one case do not add to the next.
        ZizuzTest::RecordingSink log;
        // Stepping at a frame rate finishes every segment.
        for (int frame = 0; frame < 60 * 1000 && panel.countDone == 0; ++frame) {
            (void)panel.countUp(1.0f / 60.0f, false);
        }
        // The loop also ends when its 60000 frames (1000 s) run out, so the end of the count is
        // checked by itself. The longest case runs from 0 to level 15's threshold of 228200, about
        // 228 s at a thousand points a second.
        EXPECT_EQ(panel.countDone, 1);
        EXPECT_EQ(panel.level, c.reached) << c.gained;
        EXPECT_EQ(countLines(log, "!!! MasterQuartz LevelUp !!!"), c.pops) << c.gained;
        // A flag and not a counter: it is 1 after three pops just as after one.
        EXPECT_EQ(panel.levelledUp, c.pops > 0 ? 1 : 0);
    }
}

TEST_F(ExpPanels, ASegmentLastsASecondPerThousandPoints) {
    UIBtlResult_MasterQuartzExp panel(m_table.get(), nullptr, nullptr);
    wear(panel, 1, 0, 3000);
    (void)panel.countUp(0.0f, false);
    // The call with no time passed sets the segment up without moving it: from 0 to 3000, as level
    // 2 needs 3300, so 3000 / 1000 = 3 s. Half of that time must then show about 1500.
    EXPECT_NEAR(panel.expCount.duration, 3.0f, 1e-4f);
    EXPECT_EQ(panel.expCount.target, 3000u) << "the gain ends before the next threshold";
    (void)panel.countUp(1.5f, false);
    EXPECT_NEAR(static_cast<float>(panel.expCount.current), 1500.0f, 2.0f) << "linear";
}

TEST_F(ExpPanels, TheListAppliesEveryQuartzAtOnceWithOneChime) {
    BattleResultMasterQuartzExpList list(m_table.get(), nullptr);
    UIBtlResult_MasterQuartzExp jumper(m_table.get(), nullptr, nullptr);
    UIBtlResult_MasterQuartzExp second(m_table.get(), nullptr, nullptr);
    UIBtlResult_MasterQuartzExp topped(m_table.get(), nullptr, nullptr);
    // Gains 15900, exactly level 4's threshold, and so passes three levels.
    wear(jumper, 1, 0, static_cast<std::uint32_t>(quartzExp(4)));
    // 3300 + 6000 = 9300 lies past level 3's 8600 but short of level 4's 15900: one level. With
    // the three of the first panel that makes the four pops expected below.
    wear(second, 2, static_cast<std::uint32_t>(quartzExp(2)), 6000);
    wear(topped, 15, static_cast<std::uint32_t>(quartzExp(15)), 500);
    for (UIBtlResult_MasterQuartzExp* panel : {&jumper, &second, &topped}) {
        ASSERT_EQ(list.panels.pushBack(panel), Zizuz::ZE_RESULT_NO_ERROR);
    }
    list.state = BattleResultMasterQuartzExpList::kOpen;
    step(list, 3);
    EXPECT_EQ(list.state, BattleResultMasterQuartzExpList::kWaiting);
    EXPECT_EQ(jumper.level, 1) << "the gauges and levels wait for state 4";
    EXPECT_EQ(jumper.levelNumber->value, 1);
    (void)takeSounds();
    // The sounds of the opening were taken just before, so the exact comparison further down sees
    // only what the applying frame plays.
    ZizuzTest::RecordingSink log;
    list.state = BattleResultMasterQuartzExpList::kApply;
    step(list, 1);
    EXPECT_EQ(list.state, BattleResultMasterQuartzExpList::kShowing2);
    EXPECT_EQ(jumper.level, 4) << "straight to the last level";
    EXPECT_EQ(second.level, 3);
    EXPECT_EQ(countLines(log, "!!! MasterQuartz LevelUp !!!"), 4) << "one pop per level in the one frame";
    EXPECT_EQ(takeSounds(), (std::vector<int>{35753})) << "one chime";
    EXPECT_EQ(topped.level, 15);
    EXPECT_EQ(topped.expCount.current, quartzExp(15)) << "a quartz at 15 does not count";
    // At level 15 there is no next threshold to measure against, so the gauge is given 1 of 1
    // instead of a share of a segment.
    EXPECT_EQ(topped.gauge->currentValue, 1);
    EXPECT_EQ(topped.gauge->maxValue, 1) << "its gauge full";
    EXPECT_EQ(jumper.levelNumber->value, 4);
    list.state = BattleResultMasterQuartzExpList::kClose;
    step(list, 12);
    EXPECT_EQ(list.state, BattleResultMasterQuartzExpList::kIdle);
}

TEST_F(ExpPanels, AMergedPanelShowsItsTextInsteadOfGaugeNumberAndPop) {
    UIBtlResult_MasterQuartzExp merged(m_table.get(), nullptr, nullptr);
    wear(merged, 1, 0, 3300);
    merged.otherGroup = 1;
    merged.moveTo(100.0f, 100.0f, 0.0f, 0);
    ZizuzTest::RecordingSink log;
    (void)merged.countUp(0.0f, true);
    // With the second argument true a single call finishes the whole count even though no time
    // passes; the gain of 3300 lands exactly on level 2.
    EXPECT_EQ(merged.level, 2) << "it still counts";
    EXPECT_FALSE(merged.levelUpSprite->getColorValue().isRunning()) << "but never pops";
    // The texts are read only after a frame has been stepped, as the count alone is not what this
    // test relies on to fill them.
    step(merged, 1);
    EXPECT_STREQ(merged.mergedText->getText(), "(shared)");
    EXPECT_STREQ(merged.gainText->getText(), "+3300 EXP");
    m_recorder.calls.clear();
    merged.render();
    for (const auto& call : m_recorder.calls) {
        EXPECT_NE(call.sprite, merged.levelNumber->getSprite()) << "no level number";
        EXPECT_NE(call.sprite, merged.backPlate->getSprite()) << "no plate";
    }
    // The missing item outranks the merged mark, which is still set here: not even the two texts
    // are drawn.
    merged.itemId = UIBtlResult_MasterQuartzExp::kNoItem;
    m_recorder.calls.clear();
    merged.render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "no quartz, nothing drawn";
}

TEST_F(ExpPanels, CharacterRowsCountToTheirLevelAndTheCapShowsAFullRing) {
    BattleCharWork member3(nullptr);
    UIBtlResult_Exp row(m_table.get(), nullptr, nullptr);
    member(row, &member3, 1, 400, 0);
    (void)row.countUp(1.0f / 60.0f, false);
    EXPECT_EQ(row.finished, 1) << "a gain of 0 is done at once";
    // Filling the row again clears the finished mark left by the gain of 0. Now 400 + 1400 = 1800,
    // which passes level 2 at 1000 and ends exactly on level 3, hence two log lines from one call.
    member(row, &member3, 1, 400, 1400);
    ZizuzTest::RecordingSink log;
    EXPECT_TRUE(row.countUp(0.0f, true));
    EXPECT_EQ(row.level, 3) << "1800 is level 3's threshold";
    EXPECT_EQ(countLines(log, "!!! LevelUp !!! name:"), 2);
    EXPECT_EQ(row.nextThreshold, characterExp(4));
    step(row, 1);
    EXPECT_EQ(row.ring->level, 3);
    // The ring measures from the current level's threshold, not from zero: 1800 - 1800 = 0 out of
    // 2800 - 1800 = 1000.
    EXPECT_FLOAT_EQ(row.ring->gauge->value.current, 0.0f);
    EXPECT_FLOAT_EQ(row.ring->gauge->maxValue, static_cast<float>(characterExp(4) - characterExp(3)));
    m_app->setMaxLevel(3);
    member(row, &member3, 3, 1800, 50000);
    // The return value tells whether a level was gained, so it is false here although the row is
    // finished by the same call.
    EXPECT_FALSE(row.countUp(1.0f, false));
    EXPECT_EQ(row.finished, 1) << "at the cap nothing counts";
    step(row, 1);
    EXPECT_FLOAT_EQ(row.ring->gauge->value.current, 1.0f) << "full";
    EXPECT_FLOAT_EQ(row.ring->gauge->maxValue, 1.0f);
}

TEST_F(ExpPanels, TheSpecialBonusIsGrantedOncePerRowQuartzIncluded) {
    BattleCharWork member3(nullptr);
    UIBtlResult_Exp row(m_table.get(), nullptr, nullptr);
    member(row, &member3, 2, 1000, 100);
    wear(*row.quartz[0], 5, static_cast<std::uint32_t>(quartzExp(5)), 0);
    wear(*row.quartz[1], 15, static_cast<std::uint32_t>(quartzExp(15)), 0);
    row.quartz[1]->slotKind = 1;
    row.grantSpecialBonus();
    // The row's bonus is the whole gap between the character's level and the next, 1800 - 1000 =
    // 800, whatever experience the row already has. The quartz share is taken from this gap too
    // and not from the quartz's own level 5; its 80.5 is cut to 80.
    EXPECT_EQ(row.bonus, static_cast<std::uint32_t>(characterExp(3) - characterExp(2)));
    // A level's worth for the character at level 2, corrected neutrally and
    // taken a tenth of: (1800 - 1000) x 0.1 + 0.5.
    EXPECT_EQ(row.quartz[0]->bonusExp, 80u);
    EXPECT_EQ(row.quartz[1]->bonusExp, 0u) << "a quartz at 15 gets nothing";
    EXPECT_FLOAT_EQ(row.gainedText->getColorValue().current.getX(), 0.502f) << "coloured green";
    // A value the grant would not produce: a second grant that set or added the 80 would change
    // the 7.
    row.quartz[0]->bonusExp = 7;
    row.grantSpecialBonus();
    EXPECT_EQ(row.quartz[0]->bonusExp, 7u) << "once per row: the quartz neither";
    // This row was never filled and so has no character; the grant must leave it alone.
    UIBtlResult_Exp empty(m_table.get(), nullptr, nullptr);
    empty.grantSpecialBonus();
    EXPECT_EQ(empty.bonus, 0u);
}

TEST_F(ExpPanels, CountingTicksEveryFrameAndChimesOnLevelUps) {
    BattleResultExp list(m_table.get(), nullptr);
    BattleCharWork a(nullptr);
    BattleCharWork b(nullptr);
    member(*list.rows[0], &a, 1, 400, 700);   // reaches level 2 at 1000
    // Starts on its threshold of 4000 and ends at 4100, far below level 6's 5400, so the only
    // level-up comes from the first row.
    member(*list.rows[1], &b, 5, characterExp(5), 100);
    list.state = BattleResultExp::kLayOut;
    step(list, 1);
    EXPECT_EQ(list.state, BattleResultExp::kFadingIn);
    step(list, 12);
    EXPECT_EQ(list.state, BattleResultExp::kWaiting);
    (void)takeSounds();
    list.state = BattleResultExp::kCounting;
    std::vector<int> sounds;
    std::vector<int> states;
    // State and sounds are recorded after each step, so a frame is listed under the state it ended
    // in. The counts below depend on that.
    for (int frame = 0; frame < 120 && list.state != BattleResultExp::kCounted; ++frame) {
        step(list, 1);
        states.push_back(list.state);
        const std::vector<int> now = takeSounds();
        sounds.insert(sounds.end(), now.begin(), now.end());
    }
    EXPECT_EQ(list.state, BattleResultExp::kCounted);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35753), 1) << "one level-up frame";
    EXPECT_EQ(std::count(states.begin(), states.end(), BattleResultExp::kLevelUpPause), 1);
    const auto ticks = std::count(sounds.begin(), sounds.end(), 35754);
    // A tick in every counting frame that did not level (the pause's frame
    // back to counting plays nothing) and in the one that ends the count.
    const auto counting = std::count(states.begin(), states.end(), BattleResultExp::kCounting) - 1 + 1;
    // For frames ending in counting, pause, counting, counting, counted, the ticks fall in the
    // first, fourth and fifth: three. Three frames end in counting; one is taken off for the
    // silent return from the pause and one added for the frame that ends as counted.
    EXPECT_EQ(ticks, counting);
    EXPECT_EQ(sounds.back(), 35754) << "the last counting frame ticks too";
    EXPECT_EQ(list.rows[0]->level, 2);
    list.state = BattleResultExp::kStartFadeOut;
    step(list, 12);
    EXPECT_EQ(list.state, BattleResultExp::kIdle);
}

TEST_F(ExpPanels, TheLevelUpPanelShowsOldValuesAndArrowsOnlyForNewOnes) {
    BattleResultLevelUp panel(m_table.get(), nullptr);
    // The third line has index 2, so it sits 2 x 44 = 88 below the first one's 72.
    EXPECT_FLOAT_EQ(panel.lines[2]->getPosition().getY(), 72.0f + 88.0f) << "44 apart under the frame";
    panel.lines[0]->setValues(120, 135);
    // A second value of 0 means that there is no new value, so 0 cannot be shown as one.
    panel.lines[1]->setValues(48, 0);
    EXPECT_FALSE(isUIItemHidden(panel.lines[0]->arrow));
    EXPECT_TRUE(isUIItemHidden(panel.lines[1]->arrow)) << "no new value, no arrow";
    m_recorder.calls.clear();
    panel.render();
    EXPECT_TRUE(m_recorder.calls.empty()) << "nothing while transparent";
    panel.state = BattleResultLevelUp::kShow;
    step(panel, 10);
    EXPECT_EQ(panel.state, BattleResultLevelUp::kShown);
    EXPECT_FLOAT_EQ(panel.getWorldAlpha(true), 1.0f);
    m_recorder.calls.clear();
    // The lines are rendered one at a time, and only after the panel is opaque, as a transparent
    // panel draws nothing and both counts would be 0. The line without an arrow gives the number
    // to beat.
    panel.lines[1]->render();
    const auto withoutArrow = m_recorder.calls.size();
    m_recorder.calls.clear();
    panel.lines[0]->render();
    EXPECT_GT(m_recorder.calls.size(), withoutArrow) << "the arrow and the new value";
    panel.state = BattleResultLevelUp::kHide;
    step(panel, 1);
    EXPECT_FLOAT_EQ(panel.getWorldAlpha(true), 0.0f) << "hidden at once";
    // Unlike the two lists, which go back to idle once they have faded out, this panel rests in
    // its hide state until another one is set.
    EXPECT_EQ(panel.state, BattleResultLevelUp::kHide) << "the state stays";
}

}  // namespace
