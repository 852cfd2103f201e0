// The HUD pass on the controller's recorded widgets: the press-command
// menu's buttons for the actor (usable, greyed, blocked, hidden) in normal,
// giant-robot and tutorial battles, its closing, the previews of the aim,
// the automatic battle's blinking indicator and the help guide's items.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/ui/ui_text.h"
#include "game/field/char_work.h"
#include "game/script/kx3_script.h"
#include "game/tables/text_tables.h"
#include "tests/game/battle/at_bar_fixture.h"
#include "tests/game/battle/link_fixture.h"
#include "tools/script/script_assembler.h"

namespace {

using N = std::int64_t;
using S = std::string;

// The order matters: looks() uses these values as an index into the string "-ugb", so kHidden
// gives '-', kUsable 'u', kGreyed 'g' and kBlocked 'b'. A new look needs its letter at the same
// position there.
enum Look { kHidden, kUsable, kGreyed, kBlocked };

// Fixture that hangs real widgets on the battle, so a test drives one pass and then reads what the
// widgets recorded. The battle comes from the base class and outlives the widgets declared here,
// which is why TearDown has to detach them again.
class BattleHudPass : public BattleTest::AtBarFixture {
protected:
    // Puts on disk and in the tables what the passes read: the guide's texts and an animation
    // script for the actor. SetUp loads "chr_item" by name, so the script file has to exist by
    // then.
    void writeTables() override {
        std::vector<TblTool::Row> texts;
        // Each row's text carries its own id, 1089 becoming "help 1089", so an expected string
        // also proves which row an entry took.
        for (N id = 1082; id <= 1095; ++id) {
            texts.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", "help " + std::to_string(id)}}));
        }
        writeRows("t_text", texts);
        m_texts = std::make_unique<TextTable>();
        m_app.getTables().text = m_texts.get();
        ScriptTool::Bytes image;
        std::string error;
        // The function body returns at once; the item button asks just whether a function of this
        // name exists, so nothing more is needed.
        ASSERT_TRUE(ScriptTool::assemble(".script chr_item\n.function \"AniBtlItem\" @a\na:\n  return\n", image, &error))
            << error;
        const std::filesystem::path path = m_root / "data/scripts/ani/dat/chr_item.dat";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), image));
    }
    // Builds the common starting point: one party member with an item animation, alone on the
    // field, whose turn it is and who is at the command input.
    void SetUp() override {
        AtBarFixture::SetUp();
        m_battle.pressCmd = &m_press;
        m_battle.help = &m_help;
        m_battle.miniMeters = &m_meters;
        m_battle.marker = &m_marker;
        m_battle.targetInfo = &m_info;
        m_battle.autoModeSprite = &m_indicator;
        m_actor = fighter(1);
        // Reaches the actor's model as the last one made, so this has to come before another
        // fighter is created. The next assertion checks that the script really landed on the
        // actor's model.
        ASSERT_TRUE(m_models.back()->loadAniScript("chr_item", false, false));
        ASSERT_TRUE(m_actor->chara->hasAniFunction("AniBtlItem"));
        m_bar->currentActor = m_actor;
        ASSERT_TRUE(m_battle.activeParty.append(m_actor));
        // Phase 3 with step 2 is the state in which a pass opens the menu. Tests that move either
        // value put it back themselves when they need the menu again.
        m_battle.phase = 3;
        m_battle.commandStep = 2;
    }
    // Clears the raw pointers and party lists while the objects behind them still exist, and lets
    // the base class tear down last.
    void TearDown() override {
        m_battle.pressCmd = nullptr;
        m_battle.help = nullptr;
        m_battle.miniMeters = nullptr;
        m_battle.marker = nullptr;
        m_battle.targetInfo = nullptr;
        m_battle.autoModeSprite = nullptr;
        m_battle.activeParty.clear();
        m_battle.reserveParty.clear();
        m_app.getTables().text = nullptr;
        AtBarFixture::TearDown();
    }
    // Reduces a button to one look. Visibility is tested first, so a hidden button counts as
    // hidden whatever its colour or enabled state.
    Look look(std::int32_t key) {
        const UIItem_BtlPressCmd::Button* b = m_press.findButton(key);
        if (b == nullptr || b->visible == 0) {
            return kHidden;
        }
        if (b->enabled != 0) {
            return kUsable;
        }
        // Both remaining looks are disabled and differ in colour alone: greyed has its red
        // component at exactly 0.5, and a disabled button with another red value counts as
        // blocked. 0.5 is exact in binary, so the equality holds.
        return b->colour[0] == 0.5f ? kGreyed : kBlocked;
    }
    // The looks of buttons 0 to 27 after one pass.
    std::string looks() {
        // Calling looks() is a step as well as a question: it runs a pass of one thirtieth of a
        // second and may open or close the menu. Tests that need just the pass discard the string.
        m_battle.updateCommandButtons(1.0f / 30.0f);
        std::string out;
        // The position in the string is the button's key, so substr(9, 8) covers keys 9 to 16.
        for (std::int32_t key = 0; key < UIItem_BtlPressCmd::kButtons; ++key) {
            out += "-ugb"[look(key)];
        }
        return out;
    }

    // Owns the table whose raw pointer the application's tables hold until TearDown clears it.
    std::unique_ptr<TextTable> m_texts;
    UIItem_BtlPressCmd m_press;
    BattleHelp m_help;
    BattleMiniStatusMeter m_meters;
    UIBtlMarker m_marker;
    BattleTargetInfo m_info;
    UIItem m_indicator;
    // Not owned here; it points at the fighter that SetUp makes.
    BattleCharWork* m_actor = nullptr;
};

// Runs the normal battle's table against conditions, battle flags, the actor's animation script
// and the reserve, one change at a time.
TEST_F(BattleHudPass, ButtonTablesOfTheActor) {
    // Two members on the field: the member change needs one more to take
    // part. Keys 0-8 usable (6 greyed without a reserve), 9-24 hidden, 25-27
    // hidden outside the valiant pages.
    ASSERT_TRUE(m_battle.activeParty.append(fighter(3, 10, false, false)));
    EXPECT_EQ(looks(), "uuuuuuguu-------------------");
    // The string shows these three as '-', because a hidden button is not looked at further. Their
    // colour is therefore read directly: the pass greys them even while they are hidden.
    for (const std::int32_t key : {25, 26, 27}) {
        EXPECT_FLOAT_EQ(m_press.findButton(key)->colour[0], 0.5f) << key << " greyed";
    }
    // The first condition word and the second are separate columns because addCondition takes a
    // flag that chooses the word. The expected string covers keys 0 to 8; key 6 is 'g' in each row
    // because no reserve member has been added yet.
    const struct {
        const char* name;
        std::uint32_t conditions;
        std::uint32_t conditions2;
        std::uint32_t battleFlags;
        const char* expected;
    } cases[] = {
        {"plain", 0, 0, 0, "uuuuuuguu"},          {"incapable", 0, 0x1000, 0, "gggguggug"},
        {"sealed", 0x2, 0, 0, "gguuuuguu"},       {"muted", 0x4, 0, 0, "uuuuugguu"},
        {"no crafts", 0, 0, 0x1, "uuuguuguu"},    {"items though scripted", 0, 0, 0x4, "uuguuuguu"},
        {"no arts", 0, 0, 0x8, "uuuuugguu"},      {"no change", 0, 0, 0x20, "uuuuuuggu"},
    };
    for (const auto& c : cases) {
        // The same actor serves all rows, so both condition words are emptied first. Otherwise the
        // seal of one row would still grey keys 0 and 1 in the next.
        m_actor->magicWork->cureCondition(0xFFFFFFFFu, false);
        m_actor->magicWork->cureCondition(0xFFFFFFFFu, true);
        if (c.conditions != 0) {
            (void)m_actor->magicWork->addCondition(c.conditions, false, 3, 0, 100);
        }
        if (c.conditions2 != 0) {
            (void)m_actor->magicWork->addCondition(c.conditions2, true, 3, 0, 100);
        }
        // Assigned rather than combined, so a row without flags also clears those of the row
        // before.
        m_battle.battleFlags = c.battleFlags;
        const std::string got = looks();
        // For the sealed row the pass gives "gguuuuguu": the condition greys keys 0 and 1, and key
        // 6 was grey already.
        EXPECT_EQ(got.substr(0, 9), c.expected) << c.name;
        EXPECT_EQ(got.substr(9, 16), std::string(16, '-')) << c.name << ": the robot pages are hidden";
    }
    m_battle.battleFlags = 0;
    m_actor->magicWork->cureCondition(0xFFFFFFFFu, false);
    m_actor->magicWork->cureCondition(0xFFFFFFFFu, true);
    // The item button needs "AniBtlItem" in the actor's animation script.
    CharWork bare(5);
    // Keeps the real model so that it can be put back: the replacement is a local without an
    // animation script, and the actor must not point at it once the test ends.
    CharWork* own = m_actor->chara;
    m_actor->chara = &bare;
    EXPECT_EQ(looks().substr(2, 1), "g");
    m_actor->chara = own;
    // A reserve member lets the member change open the menu at once.
    BattleCharWork* reserve = fighter(2, 10, false, false);
    ASSERT_TRUE(m_battle.reserveParty.append(reserve));
    // With a reserve member key 6 turns usable, which completes the row of nine.
    EXPECT_EQ(looks().substr(0, 9), "uuuuuuuuu");
    EXPECT_TRUE(m_press.isReady()) << "the menu is open";
    m_battle.actionThisTurn = 1;
    EXPECT_EQ(looks().substr(6, 1), "g") << "not after a command this turn";
    // Undone before the next check, so that the blocked input is the sole reason for the grey that
    // follows.
    m_battle.actionThisTurn = 0;
    m_battle.inputBlocks[2] = 1;
    EXPECT_EQ(looks().substr(6, 1), "g") << "not while a window has the input";
    m_battle.inputBlocks[2] = 0;
}

// Walks one battle through the tutorial table, the normal one and the two robot pages, changing
// flags between passes.
TEST_F(BattleHudPass, TutorialAndGiantRobotTables) {
    // This battle uses the tutorial's table as long as flag 972 is clear; setting the flag below
    // is enough to lift it.
    m_battle.battleId = 227;
    EXPECT_EQ(looks().substr(0, 9), "bbgggbggu") << "0, 1, 5 blocked; 2, 3, 4, 6, 7 greyed";
    m_app.setFlag(972);
    // Keys 6 and 7 stay grey for the normal reasons: there is no reserve, and the actor stands
    // alone in the active party.
    EXPECT_EQ(looks().substr(0, 9), "uuuuuuggu") << "the tutorial is over";
    m_battle.battleId = 1000;
    m_battle.setVardanBattle(true);
    // Mode 1: keys 9-16; 12 and 16 greyed without flag 1080, 14 always, 15
    // without a reserve able to act.
    const std::string robot = looks();
    EXPECT_EQ(robot.substr(0, 9), std::string(9, '-'));
    // Read from key 9: 9, 10, 11 and 13 are usable, while 12, 14, 15 and 16 are grey.
    EXPECT_EQ(robot.substr(9, 8), "uuuguggg");
    EXPECT_EQ(robot.substr(17, 8), std::string(8, '-'));
    EXPECT_EQ(m_press.page, 1);
    (void)m_actor->magicWork->addCondition(0x2, false, 3, 0, 100);
    EXPECT_EQ(looks().substr(9, 2), "gg") << "a sealed unit's attacks";
    // The seal has to go before the flags are tried, or keys 9 and 10 would stay grey in the next
    // string.
    m_actor->magicWork->cureCondition(0x2, false);
    m_app.setFlag(1080);
    m_app.setFlag(1084);
    // Flag 1080 frees keys 12 and 16, and flag 1084 greys key 11. Keys 14 and 15 do not depend on
    // either and stay grey.
    EXPECT_EQ(looks().substr(9, 8), "uuguuggu");
    // A support fighter's page (mode 2): 17-24, with 17, 18, 21 and 23 greyed.
    m_actor->workFlags |= 0x4000000;
    const std::string support = looks();
    EXPECT_EQ(m_press.page, 2);
    EXPECT_EQ(support.substr(9, 8), std::string(8, '-'));
    EXPECT_EQ(support.substr(17, 8), "gggugugu") << "19 greyed while flag 1084 is set";
    m_battle.setVardanBattle(false);
}

// Follows the menu out of the command input and then into the aim, where one pass both advances
// the step and fills the previews.
TEST_F(BattleHudPass, ClosingResetAndAim) {
    (void)looks();
    // Shows that the first pass really opened the menu, so the closings below have something to
    // close.
    ASSERT_TRUE(m_press.isOpen());
    // State 4 closes the menu whatever the stage holds.
    for (const std::int32_t stage : {2, 23, 5}) {
        // Reopened in each round, because the pass before has closed it and the check would
        // otherwise hold without any work done.
        m_press.open();
        m_battle.phase = 4;
        m_battle.commandStep = stage;
        (void)looks();
        EXPECT_FALSE(m_press.isOpen()) << stage;
    }
    m_battle.phase = 3;
    m_battle.commandStep = -1;
    m_press.open();
    (void)looks();
    EXPECT_FALSE(m_press.isOpen()) << "no command input";
    // Stage 0 resets the colours.
    m_battle.commandStep = 2;
    // Greys the item button, so that the reset has a changed colour to undo.
    m_battle.battleFlags = 0x4;
    (void)looks();
    m_battle.commandStep = 0;
    (void)looks();
    // The flag is still set at this point, so the full colour comes from stage 0 and not from the
    // button having become usable again.
    EXPECT_FLOAT_EQ(m_press.findButton(2)->colour[0], 1.0f);
    m_battle.battleFlags = 0;

    // Stage 22 with the AI waiting for its target turns to 23 at once and
    // aims: an action of no stat effect previews gauges 0 and 3 of an enemy.
    BattleCharWork* foe = fighter(2600, 10, true);
    // The preview is written to the target's meter, so the enemy needs one before the pass.
    ASSERT_TRUE(m_meters.add(foe));
    m_actor->magicWork->action.area = 10;
    (void)m_actor->magicWork->targets.append(foe);
    m_actor->magicWork->currentTarget = foe;
    m_actor->magicWork->setTargetPoint(Zizuz::Math::Vector3(1.0f, 0.0f, 2.0f));
    // This state is what lets stage 22 move on; the last part of the test takes it away and the
    // step stays.
    m_actor->aiWork->state = BattleAiWork::kStateWaitingForTarget;
    m_battle.commandStep = 22;
    (void)looks();
    EXPECT_EQ(m_battle.commandStep, 23);
    // previewKind holds a single value, so previewing gauge 0 and then gauge 3 leaves 3.
    EXPECT_EQ(m_meters.findMeter(foe)->previewKind, 3) << "gauges 0 then 3: the last one stays";
    EXPECT_FLOAT_EQ(m_battle.savedAimPoint.getX(), 1.0f);
    EXPECT_FLOAT_EQ(m_marker.targetPoint.getX(), 1.0f) << "the target's mark over the aim";
    EXPECT_FLOAT_EQ(m_marker.targetPoint.getZ(), 2.0f);
    EXPECT_EQ(m_info.panelChar, foe) << "the main target's panel";
    EXPECT_EQ(m_info.panelOpen, 1);
    // An HP effect previews gauge 0 only.
    m_actor->magicWork->action.effects[0].type = 100;
    (void)looks();
    EXPECT_EQ(m_meters.findMeter(foe)->previewKind, 0);
    // While the AI does not wait for its target, stage 22 stays.
    m_actor->aiWork->state = 0;
    // Set back by hand, since the earlier pass had moved the step to 23.
    m_battle.commandStep = 22;
    (void)looks();
    EXPECT_EQ(m_battle.commandStep, 22);
}

// Checks the fade's target to see which way the indicator is heading, and its current value where
// the change has to be immediate.
TEST_F(BattleHudPass, TheAutomaticIndicatorBlinksWhileNoScriptRuns) {
    m_battle.autoMode = 1;
    // Starts at full opacity without a fade, and the update of zero seconds applies it. From there
    // the first blink has to go down.
    m_indicator.fadeTo(1.0f, 0.0f, 0);
    (void)m_indicator.update(0.0f);
    m_battle.updateHud(1.0f / 30.0f);
    EXPECT_FLOAT_EQ(m_indicator.getColorValue().target.getW(), 0.25f) << "from 1.0 towards 0.25";
    // Forty frames are about 1.33 seconds: long enough to reach 0.25 and turn, but not to get back
    // to 1.0 and turn again.
    for (int frame = 0; frame < 40; ++frame) {
        m_battle.updateHud(1.0f / 30.0f);
    }
    EXPECT_FLOAT_EQ(m_indicator.getColorValue().target.getW(), 1.0f) << "back up once it got there";
    // A script starts: down to 0 in the same frame.
    ScriptTool::Bytes image;
    std::string error;
    // The wait keeps "Run" going, so that the next HUD pass still finds a script at work.
    ASSERT_TRUE(ScriptTool::assemble(".script btl_hud\n.function \"Run\" @r\nr:\n  wait 10\n  return\n", image, &error))
        << error;
    const std::filesystem::path path = m_root / "data/scripts/battle/dat/btl_hud.dat";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(TblTool::writeFileBytes(path.string(), image));
    ASSERT_NE(Script::Load(&m_battle.script, "data/scripts/battle/dat/btl_hud.dat", 1, true), nullptr);
    ASSERT_TRUE(m_battle.runBattleScript("Run"));
    m_battle.updateHud(1.0f / 30.0f);
    // Reads the current value, not the target, because a fade that had merely started would not be
    // enough.
    EXPECT_FLOAT_EQ(m_indicator.getColorValue().current.getW(), 0.0f);
    m_battle.autoMode = 0;
}

// Steps through phase, automatic mode, quick delay and sealed crafts, running the guide's update
// after each change.
TEST_F(BattleHudPass, HelpGuideItems) {
    m_battle.updateHelpGuide();
    EXPECT_TRUE(m_help.isEntryShown(5)) << "the command hint in state 3";
    EXPECT_STREQ(m_help.entryText(5), "help 1089");
    EXPECT_TRUE(m_help.isEntryShown(1));
    // Entries 1 and 2 stand for the two states of the automatic battle: one of them shows while it
    // is off and the other while it is on.
    EXPECT_FALSE(m_help.isEntryShown(2)) << "automatic battle off";
    EXPECT_STREQ(m_help.entryText(1), "help 1083");
    EXPECT_FALSE(m_help.isEntryShown(7)) << "the skip hint in states 2 and 4 only";
    EXPECT_FLOAT_EQ(m_help.entryBrightness(5), 1.0f);
    m_battle.autoMode = 1;
    m_battle.phase = 4;
    m_battle.updateHelpGuide();
    EXPECT_FALSE(m_help.isEntryShown(5));
    EXPECT_TRUE(m_help.isEntryShown(2));
    EXPECT_FALSE(m_help.isEntryShown(1));
    EXPECT_FALSE(m_help.isEntryShown(7)) << "the automatic battle hides the skip hint";
    // Entry 5 is hidden here, yet its brightness is still updated.
    EXPECT_FLOAT_EQ(m_help.entryBrightness(5), 0.5f) << "dimmed outside state 3";
    m_battle.autoMode = 0;
    // Zero counts as ready and lights the hint; the negative value below dims it to half.
    m_battle.quickDelay = 0.0f;
    m_battle.updateHelpGuide();
    EXPECT_TRUE(m_help.isEntryShown(7));
    EXPECT_STREQ(m_help.entryText(7), "help 1090");
    EXPECT_FLOAT_EQ(m_help.entryBrightness(7), 1.0f) << "lit while the quick display may start";
    m_battle.quickDelay = -1.0f;
    m_battle.updateHelpGuide();
    EXPECT_FLOAT_EQ(m_help.entryBrightness(7), 0.5f);
    // The S-craft hint shows while a member's S-break craft is not sealed.
    m_actor->sBreakCraftId = 300;
    m_battle.updateHelpGuide();
    EXPECT_TRUE(m_help.isEntryShown(4));
    // Sealing means listing the craft's id: once 300 is among the sealed ids, the member's S-break
    // craft no longer counts and the hint goes.
    ASSERT_EQ(m_actor->sealedCraftIds.pushBack(300), Zizuz::ZE_RESULT_NO_ERROR);
    m_battle.updateHelpGuide();
    EXPECT_FALSE(m_help.isEntryShown(4));
    // The guide's own busy flag leaves it alone.
    m_help.busy = 1;
    m_battle.phase = 3;
    m_battle.updateHelpGuide();
    EXPECT_FALSE(m_help.isEntryShown(5));
}

// Samples the hint's text colour frame by frame, then removes the conditions for blinking one at a
// time.
TEST_F(BattleHudPass, TheLinkHintBlinksWhileAnAllyWithoutAPartnerActs) {
    // A guide of its own, built with the battle, because its update asks about the acting fighter
    // and the links; the fixture's guide is built without one.
    BattleHelp help(&m_battle);
    BattleLinkMgr links;
    // The manager is a local, so the battle's pointer to it is cleared before the test returns.
    m_battle.linkMgr = &links;
    help.showEntry(3);
    // Green alone tells how far the colour has gone: 1 is white, 0 is red, and the red component
    // stays at 1 throughout.
    const auto green = [&] { return help.entries[3]->text->getColorValue().current.getY(); };
    // White to red over 0.75 s and back.
    float lowest = 1.0f;
    int reddest = 0;
    // Ninety frames are 1.5 seconds, nominally a whole cycle of two 0.75-second legs. Starting a
    // leg costs a frame, so the way back is not quite finished at the end.
    for (int frame = 1; frame <= 90; ++frame) {
        (void)help.update(1.0f / 60.0f);
        // The strict comparison keeps the first frame at the lowest value. It is expected at frame
        // 45, with three frames allowed either way.
        if (green() < lowest) {
            lowest = green();
            reddest = frame;
        }
    }
    EXPECT_TRUE(help.entries[3]->blinking);
    EXPECT_NEAR(lowest, 0.0f, 0.02f);
    // Each leg starts on a frame of its own.
    EXPECT_NEAR(reddest / 60.0f, 0.75f, 3.0f / 60.0f);
    EXPECT_GT(green(), 0.3f) << "on its way back to white";
    EXPECT_FLOAT_EQ(help.entries[3]->text->getColorValue().current.getX(), 1.0f) << "red stays full";
    // A partner stops it at once, full white.
    BattleCharWork* partner = fighter(2);
    ASSERT_TRUE(m_battle.activeParty.append(partner));
    ASSERT_TRUE(BattleTest::linkPair(links, m_actor, partner));
    (void)help.update(1.0f / 60.0f);
    EXPECT_FALSE(help.entries[3]->blinking);
    EXPECT_FLOAT_EQ(green(), 1.0f);
    // Nor does it blink while an enemy acts, nor without the link manager.
    links.releaseLinks();
    // The links were released first, so the actor would blink again; the enemy's turn is now the
    // sole reason for not blinking.
    BattleCharWork* enemy = fighter(100, 10, true);
    m_bar->currentActor = enemy;
    (void)help.update(1.0f / 60.0f);
    EXPECT_FALSE(help.entries[3]->blinking);
    // With the actor's turn back, the missing manager is what is left to stop the blinking.
    m_bar->currentActor = m_actor;
    m_battle.linkMgr = nullptr;
    (void)help.update(1.0f / 60.0f);
    EXPECT_FALSE(help.entries[3]->blinking);
    // A hint not shown keeps its colour.
    help.hideEntry(3);
    m_battle.linkMgr = &links;
    // A grey that is neither white nor on the way to red, so both a blink and a reset to white
    // would show. The manager is back in place, which leaves the hidden entry as the reason for no
    // change.
    help.entries[3]->text->colorTo(0.25f, 0.25f, 0.25f, 1.0f, 0.0f, 0);
    for (int frame = 0; frame < 10; ++frame) {
        (void)help.update(1.0f / 60.0f);
    }
    EXPECT_FLOAT_EQ(green(), 0.25f);
    m_battle.linkMgr = nullptr;
}

// Stores values in the two marks of one meter and clears them again, including values and indices
// out of range.
TEST_F(BattleHudPass, TheMiniMetersHpMarksAreHeldToAPercentage) {
    ASSERT_TRUE(m_meters.add(m_actor));
    BattleMiniStatusMeter::Meter* meter = m_meters.findMeter(m_actor);
    ASSERT_NE(meter, nullptr);
    // The rows build on one another, and each lists both marks after its step. 150 is held to 100
    // in the first, -5 to 0 in the second, 40 replaces the 100, and index 2 changes nothing. -1
    // stands for an unset mark.
    const struct {
        std::int32_t value;
        std::uint32_t slot;
        std::int32_t stored[2];
    } cases[] = {{150, 0, {100, -1}}, {-5, 1, {100, 0}}, {40, 0, {40, 0}}, {70, 2, {40, 0}}};
    for (const auto& c : cases) {
        BattleMiniStatusMeter::setSlotValue(meter, c.value, c.slot);
        EXPECT_EQ(meter->retreatValues[0], c.stored[0]) << c.value << " into " << c.slot;
        EXPECT_EQ(meter->retreatValues[1], c.stored[1]) << c.value << " into " << c.slot;
    }
    EXPECT_EQ(meter->markShown[0], 1);
    // Clearing restores -1 and hides this mark; the other one keeps showing.
    BattleMiniStatusMeter::clearHpMark(meter, 0);
    EXPECT_EQ(meter->retreatValues[0], -1);
    EXPECT_EQ(meter->markShown[0], 0);
    EXPECT_EQ(meter->markShown[1], 1);
    // Unlike setSlotValue, which ignores index 2, clearing with index 5 acts on the second mark.
    BattleMiniStatusMeter::clearHpMark(meter, 5);
    EXPECT_EQ(meter->retreatValues[1], -1);
    EXPECT_EQ(meter->markShown[1], 0);
    // There is no expectation to read: the check is that the call returns with a null meter.
    BattleMiniStatusMeter::setSlotValue(nullptr, 10, 0);
}

}  // namespace
