// The result manager: the panels it builds and places, what its reset
// clears, what it updates and draws while the result screen is live, hidden
// by the skip or idle, the letterbox, the prompt bar and the states a skip
// may cut into.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/result/battle_result_exp.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_level_up.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_master_quartz.h"
#include "game/battle/result/battle_result_master_quartz_exp_list.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/battle/result/battle_time.h"
#include "game/battle/result/ui_btl_result_exp.h"
#include "game/battle/result/ui_btl_result_total_exp.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"
#include "game/missions/mission_mgr.h"
#include "game/ui/ui_text.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

// Checks the manager from outside, by writing its public fields and those of its panels and then
// calling update, render or reset. Most cases build a fresh manager on the fixture's battle table,
// and drawing is judged by the calls recorded during one render. The active flag decides whether
// update and render reach the panels, and skipping then takes the panels out of the drawing only.
// Fades given a duration of zero apply at once, which lets a case set an opacity and render
// without an update in between.
class ResultManager : public ResultTest::ResultPanelTest {
protected:
    // Keeps the base texts and appends the prompt's two hints. They need real words because the
    // prompt's layout is checked against their measured widths.
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> all = ResultPanelTest::texts();
        all.emplace_back(984, "Next");
        all.emplace_back(1090, "Skip");
        return all;
    }
    // The recorded draws of one render.
    std::vector<UIDraw::Call> drawn(BattleResultManager& manager) {
        // Emptying the recorder first makes the result hold this render's calls and nothing from
        // earlier ones.
        m_recorder.calls.clear();
        manager.render();
        return m_recorder.calls;
    }
    // Compares the sprite carried by each call with the item's own. It tells that the item was
    // drawn, not where or how opaque.
    static bool drewSprite(const std::vector<UIDraw::Call>& calls, UIItem* item) {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const UIDraw::Call& call) { return call.sprite == item->getSprite(); });
    }
};

TEST_F(ResultManager, BuildsEveryPanelInItsPlace) {
    BattleResultManager manager(m_table.get(), nullptr);
    ASSERT_TRUE(manager.isBuilt());
    // The total EXP panel is placed from the right edge by its scaled width: 1920 - 0.9 * 860 =
    // 1146. The other positions are plain numbers.
    const struct {
        const UIItem* item;
        float x, y;
    } places[] = {{manager.expPanel, 1056, 108},
                  {manager.shardelPanel, 1056, 108},
                  {manager.tacticalBonusPanel, 1056, 108},
                  {manager.itemPanel, 0, 108},
                  {manager.masterQuartzExpList, 0, 108},
                  {manager.battleTime, 1056, 896.4f},
                  {manager.totalExpPanel, 1920.0f - 0.9f * 860.0f, 102.6f},
                  {manager.promptBar, 660, 980}};
    for (const auto& place : places) {
        EXPECT_FLOAT_EQ(place.item->getPosition().getX(), place.x) << place.item->getName();
        EXPECT_FLOAT_EQ(place.item->getPosition().getY(), place.y) << place.item->getName();
    }
    EXPECT_EQ(manager.confirmHintText->getParent(), manager.promptBar);
    EXPECT_STREQ(manager.skipHintText->getText(), "Skip");
    EXPECT_EQ(manager.frameStrip->segmentCount, 6);
    EXPECT_FLOAT_EQ(manager.frameStrip->segmentWidth[3], 452.0f);
    EXPECT_EQ(manager.confirmEnabled, 1);
    EXPECT_EQ(manager.presetWinnerId, -1);
}

TEST_F(ResultManager, WithoutTheBarsRowThePromptStaysEmpty) {
    writeTable("t_btlsys", ResultTest::resultLayoutRows({10502, 10503}));
    BattleTable table;
    BattleResultManager manager(&table, nullptr);
    ASSERT_TRUE(manager.isBuilt()) << "built without the rows' sprites";
    // Without its sprite the bar has no width. The total EXP panel likewise has none to subtract,
    // so it stands at 1920, just past the right edge.
    EXPECT_FLOAT_EQ(manager.promptBar->getSize().getX(), 0.0f);
    EXPECT_FLOAT_EQ(manager.totalExpPanel->getPosition().getX(), 1920.0f);
    // Nothing is asserted from here on: the case holds when showing, updating and drawing all get
    // by without the sprites.
    manager.showPrompt(true, true, 0.0f);
    manager.active = 1;
    (void)manager.update(0.0f);
    manager.render();
}

TEST_F(ResultManager, ResetClearsTheSequenceAndEveryPanel) {
    BattleResultManager manager(m_table.get(), nullptr);
    BattleCharWork member(nullptr);
    // The fields set here get values that differ from their reset values, so a reset that forgot
    // one of them would fail its check below. A field added to reset needs the same treatment.
    manager.state = 29;
    manager.stepDone = 1;
    manager.timer = 3.0f;
    manager.active = manager.skipping = manager.statusChanged = manager.winScriptRunning = 1;
    manager.confirmEnabled = 0;
    manager.presetWinnerId = 4;
    manager.setWinner(&member);
    manager.levelUpChar = &member;
    manager.resultCode = 2;
    manager.expPanel->state = BattleResultExp::kCounting;
    manager.expPanel->rows[0]->character = &member;
    manager.expPanel->rows[0]->characterId = 3;
    manager.expPanel->rows[0]->rowHidden = 0;
    manager.tacticalBonusPanel->state = BattleResultTacticalBonus::kShown;
    manager.tacticalBonusPanel->bonusTotal = 2.5f;
    ASSERT_TRUE(manager.masterQuartzPanel->addEntry(3575, 4, 100));
    manager.masterQuartzPanel->state = BattleResultMasterQuartz::kPanelWait;
    manager.masterQuartzExpList->state = BattleResultMasterQuartzExpList::kShowing;
    manager.backdrop->fadeTo(1.0f, 0.0f, 0);
    manager.reset();
    EXPECT_EQ(manager.state, 0u);
    EXPECT_EQ(manager.stepDone, 0u);
    EXPECT_FLOAT_EQ(manager.timer, 0.0f);
    EXPECT_EQ(manager.active, 0);
    EXPECT_EQ(manager.skipping, 0);
    EXPECT_EQ(manager.statusChanged, 0);
    EXPECT_EQ(manager.winScriptRunning, 0);
    EXPECT_EQ(manager.confirmEnabled, 1);
    EXPECT_EQ(manager.presetWinnerId, -1);
    EXPECT_EQ(manager.getWinner(), nullptr);
    EXPECT_EQ(manager.levelUpChar, nullptr);
    // Not every reset value is zero: the result code returns to 1, the tactical bonus total to
    // 1.0, and the master-quartz panel's lock timer to -1.0.
    EXPECT_EQ(manager.resultCode, 1);
    EXPECT_EQ(manager.expPanel->state, BattleResultExp::kIdle);
    EXPECT_EQ(manager.expPanel->rows[0]->character, nullptr);
    EXPECT_EQ(manager.expPanel->rows[0]->characterId, UIBtlResult_Exp::kNoCharacter);
    EXPECT_EQ(manager.expPanel->rows[0]->rowHidden, 1);
    EXPECT_EQ(manager.tacticalBonusPanel->state, BattleResultTacticalBonus::kHiddenState);
    EXPECT_FLOAT_EQ(manager.tacticalBonusPanel->bonusTotal, 1.0f);
    EXPECT_EQ(manager.masterQuartzPanel->entries.count(), 0u);
    EXPECT_EQ(manager.masterQuartzPanel->state, BattleResultMasterQuartz::kIdle);
    EXPECT_FLOAT_EQ(manager.masterQuartzPanel->inputLockTimer, -1.0f);
    EXPECT_EQ(manager.masterQuartzExpList->state, BattleResultMasterQuartzExpList::kIdle);
    EXPECT_FLOAT_EQ(manager.backdrop->getWorldAlpha(true), 0.0f);
}

TEST_F(ResultManager, IdleOnlyTheTacticalBonusRunsAndTheSkipHidesThePanels) {
    BattleResultManager manager(m_table.get(), nullptr);
    manager.fadeTo(1.0f, 0.0f, 0);
    manager.backdrop->colorTo(0.0f, 0.0f, 0.0f, 0.5f, 0.0f, 0);
    // Both panels get the same one-second fade, so their opacity tells which of them was updated.
    // After the idle half second the tactical bonus is at 0.5 and the EXP panel still at 0.
    manager.tacticalBonusPanel->fadeTo(1.0f, 1.0f, 0);
    manager.expPanel->fadeTo(1.0f, 1.0f, 0);
    // The return value follows the active flag: false while idle, true once the screen is live.
    EXPECT_FALSE(manager.update(0.5f)) << "idle";
    EXPECT_NEAR(manager.tacticalBonusPanel->getWorldAlpha(false), 0.5f, 1e-4f) << "its banners run in the battle";
    EXPECT_FLOAT_EQ(manager.expPanel->getWorldAlpha(false), 0.0f) << "not updated";
    EXPECT_FALSE(drewSprite(drawn(manager), manager.backdrop));

    manager.active = 1;
    EXPECT_TRUE(manager.update(0.5f));
    // The EXP panel's fade begins only now, so this second half second brings it to 0.5 and not to
    // 1.
    EXPECT_NEAR(manager.expPanel->getWorldAlpha(false), 0.5f, 1e-4f);
    EXPECT_TRUE(drewSprite(drawn(manager), manager.backdrop));

    // Skipping: the panels stay undrawn, the backdrop and the level-up
    // screen do not.
    manager.expPanel->state = BattleResultExp::kCounting;
    // The count is taken with the EXP panel in its counting state, so that there is panel drawing
    // for the skip to remove. Only the skipping flag changes between the two renders.
    const std::size_t shown = drawn(manager).size();
    manager.skipping = 1;
    const std::vector<UIDraw::Call> skipped = drawn(manager);
    EXPECT_LT(skipped.size(), shown);
    EXPECT_TRUE(drewSprite(skipped, manager.backdrop));
}

TEST_F(ResultManager, TheLetterboxGrowsWithItsNode) {
    BattleResultManager manager(m_table.get(), nullptr);
    manager.fadeTo(1.0f, 0.0f, 0);
    manager.active = 1;
    // Renders anew on each call, so it sees the node's current opacity. The bars are recognised as
    // textured rectangles exactly 1920 wide, the full width of the screen.
    const auto bars = [&] {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : drawn(manager)) {
            if (call.kind == UIDraw::Call::kTextureRect && call.right - call.left == 1920.0f) {
                out.push_back(call);
            }
        }
        return out;
    };
    EXPECT_TRUE(bars().empty()) << "transparent: no bars";
    manager.letterboxNode->fadeTo(1.0f, 0.0f, 0);
    const std::vector<UIDraw::Call> full = bars();
    // This has to be an assertion that ends the test, because the lines after it index both bars.
    ASSERT_EQ(full.size(), 2u);
    EXPECT_FLOAT_EQ(full[0].top, 0.0f);
    EXPECT_FLOAT_EQ(full[0].bottom, 32.0f);
    EXPECT_FLOAT_EQ(full[1].top, 1048.0f);
    EXPECT_FLOAT_EQ(full[1].bottom, 1080.0f);
    EXPECT_FLOAT_EQ(full[0].colour[0], 0.0f) << "black";
    manager.letterboxNode->fadeTo(0.5f, 0.0f, 0);
    // The node's opacity sets the height of the bars: 32 * 0.5 = 16. At 1 they cover 0 to 32 and
    // 1080 - 32 = 1048 to 1080, and at 0 none are drawn.
    EXPECT_FLOAT_EQ(bars()[0].bottom, 16.0f);
}

TEST_F(ResultManager, ThePromptLaysOutItsHintsAndFadesOutEmpty) {
    BattleResultManager manager(m_table.get(), nullptr);
    manager.showPrompt(true, true, 0.25f);
    // The widths are read from the texts themselves, so the expected positions hold for whatever
    // font and wording the fixture supplies.
    const float confirmWidth = manager.confirmHintText->getTextSize().getX();
    const float skipWidth = manager.skipHintText->getTextSize().getX();
    EXPECT_FLOAT_EQ(manager.confirmHintText->getPosition().getX(), 8.0f) << "half the left cap";
    EXPECT_FLOAT_EQ(manager.skipHintText->getPosition().getX(), 8.0f + confirmWidth + 16.0f);
    EXPECT_FLOAT_EQ(manager.promptBar->getTargetWidth(), confirmWidth + skipWidth + 32.0f);
    // No update runs in this case, so the fade of 0.25 s has not moved yet. The checks read the
    // value it is heading for, with the opacity in the colour's fourth component.
    EXPECT_FLOAT_EQ(manager.promptBar->getColorValue().target.getW(), 1.0f);
    EXPECT_FLOAT_EQ(manager.skipHintText->getColorValue().target.getW(), 1.0f);

    manager.showPrompt(false, true, 0.0f);
    EXPECT_FLOAT_EQ(manager.confirmHintText->getColorValue().target.getW(), 0.0f);
    EXPECT_FLOAT_EQ(manager.skipHintText->getPosition().getX(), 8.0f) << "the skip hint first";
    // The bar adds the same 32 to the text widths with one hint as with two, although the gap of
    // 16 between hints is not needed here.
    EXPECT_FLOAT_EQ(manager.promptBar->getTargetWidth(), skipWidth + 32.0f);

    // With neither hint asked for, only the bar's opacity changes. The texts keep their places, so
    // nothing jumps while the bar is still fading.
    const float kept = manager.skipHintText->getPosition().getX();
    manager.showPrompt(false, false, 0.25f);
    EXPECT_FLOAT_EQ(manager.promptBar->getColorValue().target.getW(), 0.0f);
    EXPECT_FLOAT_EQ(manager.skipHintText->getPosition().getX(), kept) << "the texts stay";
}

TEST_F(ResultManager, SkipCutsOnlyIntoItsStates) {
    BattleResultManager manager(m_table.get(), nullptr);
    // The cases stand on both sides of two runs of states, one from 6 to 18 and one from 27 to 29.
    // State 55 also depends on the timer: it may be skipped at -1 but not at 0.5. State 54 with
    // the same -1 shows that the timer alone is not enough.
    const struct {
        std::uint32_t state;
        float timer;
        bool skippable;
    } cases[] = {{5, 0, false},  {6, 0, true},   {18, 0, true},  {19, 0, false}, {20, 0, false}, {26, 0, false},
                 {27, 0, true},  {29, 0, true},  {30, 0, false}, {55, 0.5f, false}, {55, -1, true}, {54, -1, false}};
    for (const auto& c : cases) {
        // State and timer are written directly and no update runs, so one manager can serve all
        // the cases.
        manager.state = c.state;
        manager.timer = c.timer;
        EXPECT_EQ(manager.isSkippableState(), c.skippable) << c.state << " " << c.timer;
    }
}

TEST_F(ResultManager, TheGroupVictoryTakesItsMembersFromTheMissionData) {
    // The groups go into the app's own mission tables, which is where the manager looks them up by
    // id.
    MissionTableSet& tables = m_app->getMissionTracker().tables();
    MissionTableSet::CharGroup trio;
    trio.id = 7;
    trio.members[0] = 2;
    trio.members[1] = 5;
    trio.members[2] = 9;
    trio.memberCount = 3;
    tables.addCharGroup(trio);
    // A record claiming more members than its six slots.
    MissionTableSet::CharGroup crowd;
    crowd.id = 8;
    for (std::int16_t n = 0; n < 6; ++n) {
        crowd.members[n] = static_cast<std::int16_t>(n + 1);
    }
    // Only the count is wrong: the six slots hold 1 to 6, so whatever is read past them would show
    // up as a seventh member.
    crowd.memberCount = 40;
    tables.addCharGroup(crowd);

    BattleResultManager manager(m_table.get(), nullptr);
    // No group 3 was added, so the lookup fails and the manager keeps the -1 it was built with.
    manager.setGroupVictory(3);
    EXPECT_EQ(manager.groupId, -1) << "an unknown group changes nothing";
    manager.setGroupVictory(7);
    EXPECT_EQ(manager.getGroupVictoryId(), 7);
    const struct {
        std::uint32_t ref;
        std::uint16_t id;
    } refs[] = {{0xF0B0, 2}, {0xF0B2, 9}, {0xF0B3, 0xFFFF}, {0xF0AF, 0xFFFF}, {0xF0B8, 0xFFFF}};
    // The reference minus 0xF0B0 is the index of the member. 0xF0B2 gives index 2 and so character
    // 9, while 0xF0B3 gives index 3, past the three members, and answers 0xFFFF. 0xF0AF lies below
    // the first reference and must not wrap to a valid index.
    for (const auto& r : refs) {
        EXPECT_EQ(manager.getGroupVictoryChar(r.ref), r.id) << std::hex << r.ref;
    }
    // Passing -1 means no change, so a group is dropped through clearGroupVictory or reset, never
    // through this call.
    manager.setGroupVictory(-1);
    EXPECT_EQ(manager.groupId, 7) << "-1 keeps the group";

    // The sink has to exist before the oversized group is set, since the message about its 40
    // members is logged during that call.
    ZizuzTest::RecordingSink log;
    manager.setGroupVictory(8);
    EXPECT_EQ(manager.groupMembers.count(), 6u) << "never past the six slots";
    // 0xF0B5 is index 5, the last slot, which holds 6. The next reference is already outside
    // although the record claims 40 members.
    EXPECT_EQ(manager.getGroupVictoryChar(0xF0B5), 6);
    EXPECT_EQ(manager.getGroupVictoryChar(0xF0B6), 0xFFFF);
    const std::vector<std::string> lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("40 members") != std::string::npos; }));

    manager.clearGroupVictory();
    // With no group set the getter answers 0xFFFF, where the field itself is compared with -1
    // elsewhere in this case.
    EXPECT_EQ(manager.getGroupVictoryId(), 0xFFFF);
    EXPECT_EQ(manager.groupMembers.count(), 0u);
    // The group is set again because the clear above has just removed it; otherwise reset would
    // have nothing to clear.
    manager.setGroupVictory(7);
    manager.reset();
    EXPECT_EQ(manager.groupId, -1) << "every battle starts without a group";
}

}  // namespace
