// The player's command phase driven by scripted pad frames on the AT bar's
// controller: the top menu's button order, the S-break request and its
// failures, the lost turn, the style change's wait, the command lists with
// their greyed entries and the AT preview, the automatic mode, the S-break
// and link inputs, the target cursor, the confirm and cancel rules, the
// escape and the member change.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_menu.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/app/frame_state_record.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/draw/windows/list_menu.h"
#include "game/draw/windows/window.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/tables/text_tables.h"
#include "tests/game/battle/battle_rules_fixture.h"
#include "tests/game/battle/link_fixture.h"
#include "tools/script/script_assembler.h"

namespace {

using BattleTest::BattleRulesFixture;

// Pad buttons of the input layer.
// The command list's entry states, as flags.
constexpr std::uint32_t kEntryUsable = 0;
// The tests compare these with state(), which masks out bit 0x4 first. The flagged state below
// holds the greyed bits and 0x10 as well.
constexpr std::uint32_t kEntryGreyed = 0x3;
constexpr std::uint32_t kEntryFlagged = 0x13;
constexpr int kSquare = 0;
constexpr int kCross = 1;
constexpr int kCircle = 2;
constexpr int kTriangle = 3;
constexpr int kL1 = 4;
constexpr int kR1 = 5;
constexpr int kSelect = 8;
constexpr int kUp = 12;
constexpr int kRight = 13;
constexpr int kDown = 14;
constexpr int kLeft = 15;

// The S-craft's action id. Action 4 below carries the delay that a lost turn costs.
constexpr std::uint16_t kSCraft = 400;
constexpr std::uint16_t kLostTurn = 4;

// Joins a battle to its own menus, popups, status windows and links without playing a battle's
// opening, and leaves it in phase 3 at step 2, where the top menu waits. Tests then feed it one
// pad frame at a time, or set a step by hand to begin in the middle of a command.
class CommandPhase : public BattleRulesFixture {
protected:
    void moreItems(std::vector<TblTool::Row>& items) override {
        // The flags decide where an item is listed: "B" in battles, "BW" in giant-robot battles,
        // and none in neither. One item of the last kind is included to show that it is left out.
        auto item = [](N id, const char* flags, const char* name, N category = 0) {
            return TblTool::schemaRow("item", {{"id", id}, {"ownerId", N{0xFFFF}}, {"flags", S(flags)},
                                               {"category", category}, {"stackMax", N{99}}, {"name", S(name)}});
        };
        items.push_back(item(38, "B", "Smoke"));
        items.push_back(item(40, "B", "Charm"));
        items.push_back(item(50, "B", "Tonic"));
        items.push_back(item(60, "BW", "Gear Oil"));
        items.push_back(item(70, "", "Pebble"));
    }
    void SetUp() override {
        BattleRulesFixture::SetUp();
        std::vector<TblTool::Row> texts;
        auto text = [&](N id, const char* value) {
            texts.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", S(value)}}));
        };
        // The templates carry their conversions as the game's texts do, so the tests also cover
        // how numbers and names are filled in.
        text(987, "Run? %d%%");
        text(988, "Back");
        text(989, "Could not get away!");
        text(990, "Run (%d%%)");
        text(991, "Smoke x%d");
        text(992, "Back");
        text(1002, "Arts");
        text(1003, "Items");
        text(1005, "Orders");
        text(1075, "%s is sealed");
        text(1076, "%s is not ready");
        text(1077, "%s is held back");
        // The blocked line of an art is found at 938 plus its action id, so art 422 reads text
        // 1360. The other reasons share one text and take the name through %s.
        text(938 + 422, "Frost is blocked");
        text(1078, "%s cannot come now");
        text(1576, "%s cannot be used now");
        writeRows("t_text", texts);
        // Made after the rows are written, since it reads them. The fixture owns the table and the
        // app just holds a pointer, which TearDown takes back.
        m_texts = std::make_unique<TextTable>();
        m_app.getTables().text = m_texts.get();
        m_press.buildButtons();
        // The menu accepts a button only in a ready mode, so without this the presses in the tests
        // would be ignored.
        m_press.mode = UIItem_BtlPressCmd::kReadyNormal;
        m_battle.pressCmd = &m_press;
        m_battle.battleMenu = &m_menu;
        m_battle.popup = &m_popup;
        m_battle.statusManager = &m_status;
        m_battle.linkMgr = &m_links;
        m_actor = fighter(1, 20);
        // A party member the player commands, as the battle's set-up marks it.
        m_actor->stateFlags |= BattleCharWork::kPartyMark;
        // CP 200 covers the S-craft's 100, and EP 50 of 100 leaves room to test arts that cost too
        // much.
        m_actor->status.cp = 200;
        m_actor->status.maxCp = 200;
        m_actor->status.ep = 50;
        m_actor->status.maxEp = 100;
        // Record 0 is the attack, 1 the move and 3 the use of an item.
        for (const std::uint16_t id : {0, 1, 3, 6}) {
            row(m_actor, id, id == 0 ? 1 : 33, 0, 20);
        }
        // The delay class 40 differs from the 20 of the ordinary actions, so a test can tell that
        // the lost turn's delay was the one charged.
        row(m_actor, kLostTurn, 33, 0, 40);
        row(m_actor, kSCraft, 31, 100, 30);
        m_actor->sBreakCraftId = kSCraft;
        m_enemy = fighter(20, 10, true);
        // From the origin this is 5 units away, by the 3-4-5 triangle. Tests that need the foe in
        // range give their action a reach of 20.
        m_enemy->chara->setPosition(Zizuz::Math::Vector3(3.0f, 0.0f, 4.0f));
        (void)m_battle.activeParty.append(m_actor);
        (void)m_battle.partyChars.append(m_actor);
        (void)m_status.addWindow(m_actor);
        // The phase acts for the bar's current actor, so this has to be set before the first
        // frame.
        m_bar->currentActor = m_actor;
        m_battle.phase = 3;
        m_battle.commandStep = 2;
    }
    void TearDown() override {
        // The menus and windows are members of this class and are destroyed before the base's
        // battle. The battle's pointers to them are cleared first, so that nothing in its own
        // clean-up can follow one that dangles.
        m_battle.pressCmd = nullptr;
        m_battle.battleMenu = nullptr;
        m_battle.popup = nullptr;
        m_battle.statusManager = nullptr;
        m_battle.linkMgr = nullptr;
        m_app.getTables().text = nullptr;
        BattleRulesFixture::TearDown();
    }
    BattleActionRow* row(BattleCharWork* c, std::uint16_t id, std::uint8_t category, std::uint16_t cost,
                         std::uint8_t waitClass = 20, std::uint8_t targetKind = 10, const char* name = "act") {
        // The new record goes to the actor's list and is also returned, so that a test can change
        // its reach, element, effects or cost afterwards. waitClass() and targetKind() return
        // references and are written like fields.
        auto* made = new BattleActionRow;
        made->data.id = id;
        made->data.category = category;
        made->data.waitClass() = waitClass;
        made->data.targetKind() = targetKind;
        made->data.flags = 0x2;  // aimed at the enemies
        made->data.name.assign(name);
        made->cost = cost;
        made->damageClass = 1;
        EXPECT_EQ(c->aiWork->actionRows.pushBack(made), Zizuz::ZE_RESULT_NO_ERROR);
        return made;
    }
    // A party member standing beside the actor.
    BattleCharWork* member(std::uint16_t id, bool reserve) {
        BattleCharWork* c = fighter(id, 15);
        (void)(reserve ? m_battle.reserveParty : m_battle.activeParty).append(c);
        (void)m_battle.partyChars.append(c);
        (void)m_status.addWindow(c);
        return c;
    }
    // One frame: the buttons pressed anew and those held, the window flags
    // of the last frame cleared, the command menu's update and the phase.
    void frame(std::initializer_list<int> pressed = {}, std::initializer_list<int> held = {}) {
        // Buttons keep their hold count until it is set again, so all 26 are put to 0 first. Then
        // come the held ones with 5 and the pressed ones with 1, which wins when a button is in
        // both lists.
        for (std::uint32_t b = 0; b < 26; ++b) {
            m_app.setActionHoldFrames(b, 0);
        }
        for (const int b : held) {
            m_app.setActionHoldFrames(static_cast<std::uint32_t>(b), 5);
        }
        for (const int b : pressed) {
            m_app.setActionHoldFrames(static_cast<std::uint32_t>(b), 1);
        }
        m_battle.sBreakWindowOpen = m_battle.linkWindowOpen = 0;
        // The order matters. This update moves a prepared action from step 22 to 23, and the list
        // menu takes its input before the phase runs, so the phase reads the answer in the same
        // frame.
        m_battle.updateCommandMenu();
        m_menu.update(1.0f / 60.0f);
        m_battle.runCommandPhase(1.0f / 60.0f);
    }
    // Frames without input until the list menu's opening fade is over.
    void settleMenu() {
        // The limit of 30 frames keeps a fade that does not end from hanging the test.
        for (int n = 0; n < 30 && (m_menu.m_flags & Window::kOpening) != 0; ++n) {
            frame();
        }
    }
    // The entry's state as the list gives it: its flags less the mark.
    std::uint32_t state(std::uint32_t n) const { return m_menu.getEntry(static_cast<std::int32_t>(n))->flags & ~0x4u; }
    const BattleMenuEntry& menuEntry(std::uint32_t n) const { return *m_menu.getEntry(static_cast<std::int32_t>(n)); }
    std::uint32_t entryCount() const { return static_cast<std::uint32_t>(m_menu.getCount()); }
    // The actor's animation script holding the functions its actions play
    // (each returns at once), as its character's script does in battle.
    void animate(const std::string& name, std::initializer_list<const char*> functions) {
        // All the named functions share the label "a", a single return, so one small script can
        // stand for any set of animations. The character gets it loaded at the end, because some
        // commands look for their function there.
        std::string source = ".script " + name + "\n";
        for (const char* f : functions) {
            source += std::string(".function \"") + f + "\" @a\n";
        }
        source += "a:\n  return\n";
        ScriptTool::Bytes image;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(source, image, &error)) << error;
        const std::filesystem::path script = m_root / ("data/scripts/ani/dat/" + name + ".dat");
        std::filesystem::create_directories(script.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(script.string(), image));
        ASSERT_TRUE(m_actor->chara->loadAniScript(name.c_str(), false, false));
    }
    void setCondition(BattleCharWork* c, std::uint32_t bit, bool second = false) {
        // Only the first slot of a list is filled, with 3 turns, so a test can see a count go down
        // by one. The last argument picks the second condition list.
        ConditionSlot& slot = (second ? c->magicWork->cond2 : c->magicWork->conditions)[0];
        slot.kind = bit;
        slot.active = 1;
        slot.turns = 3;
    }
    // The id 0xFFFF means that no action is prepared.
    std::uint16_t prepared(const BattleCharWork* c) const { return c->magicWork->action.id; }
    // The open choice window answered with the entry at the place, as the
    // player's confirm leaves it.
    void answerChoice(std::int16_t place) {
        // Setting the result and taking away the open flag is what step 12 of the escape looks at
        // in the next frame. The window's own input is bypassed.
        ASSERT_TRUE(m_app.isChoiceOpen());
        m_app.choiceMenu.result = place;
        m_app.choiceMenu.m_flags &= ~Window::kOpen;
    }
    std::vector<std::string> entryCosts() const {
        std::vector<std::string> out;
        for (std::uint32_t n = 0; n < entryCount(); ++n) {
            out.push_back(menuEntry(n).costText);
        }
        return out;
    }

    std::unique_ptr<TextTable> m_texts;
    UIItem_BtlPressCmd m_press;
    // Declared here so that the menu lives as long as the test; the battle is just given its
    // address.
    BattleMenu m_menu{0, nullptr, nullptr, nullptr};
    BattlePopup m_popup{nullptr, nullptr};
    BattleStatusManager m_status;
    BattleLinkMgr m_links;
    BattleCharWork* m_actor = nullptr;
    BattleCharWork* m_enemy = nullptr;
};

// ---- The top menu ----

TEST_F(CommandPhase, TheTopMenuTakesTheFirstPressedButtonOfItsOrder) {
    // Action 600 is the record behind the rage shortcut on Circle, used by the last case.
    row(m_actor, 600, 33, 0);
    // The item command needs the actor's "AniBtlItem" and the brave orders a
    // second member able to take part.
    ScriptTool::Bytes image;
    std::string error;
    ASSERT_TRUE(ScriptTool::assemble(".script chr_item\n.function \"AniBtlItem\" @a\na:\n  return\n", image, &error))
        << error;
    const std::filesystem::path script = m_root / "data/scripts/ani/dat/chr_item.dat";
    std::filesystem::create_directories(script.parent_path());
    ASSERT_TRUE(TblTool::writeFileBytes(script.string(), image));
    ASSERT_TRUE(m_actor->chara->loadAniScript("chr_item", false, false));
    (void)m_battle.activeParty.append(fighter(2, 20));
    struct Case {
        const char* what;
        std::vector<int> pads;
        bool shortcuts;
        std::int32_t step;
        std::int32_t lastCommand;
        std::uint16_t action;
    };
    // The two-button cases press neighbours in the order attack, move, crafts, arts, items,
    // escape, and expect the earlier one. An action of 0xFFFF means the command opens a list or a
    // later step and prepares nothing yet.
    const Case cases[] = {
        {"attack before move", {kCross, kCircle}, false, 22, 0, 0},
        {"move before crafts", {kTriangle, kCross}, false, 20, 4, 0xFFFF},
        {"crafts before arts", {kSquare, kTriangle}, false, 7, 1, 0xFFFF},
        {"arts before items", {kLeft, kSquare}, false, 5, 5, 0xFFFF},
        {"items before escape", {kDown, kLeft}, false, 9, 2, 0xFFFF},
        {"escape alone", {kDown}, false, 11, 3, 0xFFFF},
        {"brave orders", {kUp}, false, 3, 7, 0xFFFF},
        {"a rage shortcut before attack, its index not kept", {kCircle}, true, 22, 7, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_battle.commandStep = 2;
        // The 7 put here must still be there after the shortcut case, which is how the test sees
        // that a shortcut does not become the remembered command.
        m_battle.lastCommand = 7;
        m_actor->magicWork->resetPrepared();
        m_press.mode = c.shortcuts ? UIItem_BtlPressCmd::kReadyShortcuts : UIItem_BtlPressCmd::kReadyNormal;
        // The pad is set by hand instead of through frame(), which leaves the list menu's own
        // update out of this test.
        for (std::uint32_t b = 0; b < 26; ++b) {
            m_app.setActionHoldFrames(b, 0);
        }
        for (const int b : c.pads) {
            m_app.setActionHoldFrames(static_cast<std::uint32_t>(b), 1);
        }
        m_battle.updateCommandMenu();
        m_battle.runCommandPhase(1.0f / 60.0f);
        EXPECT_EQ(m_battle.commandStep, c.step);
        EXPECT_EQ(m_battle.lastCommand, c.lastCommand);
        if (c.action != 0xFFFF) {
            EXPECT_EQ(prepared(m_actor), c.action);
            // Step 1 is where a cancelled target choice would go back to.
            EXPECT_EQ(m_battle.commandReturnStep, 1);
        }
    }
}

TEST_F(CommandPhase, ADisabledButtonRefusesAndTheLaterPressedOneIsNotTaken) {
    // No reserve member: the member change (Right) is disabled; brave
    // orders (Up) come later in the order.
    frame({kRight, kUp});
    // Right comes before Up in the order, so it uses up the frame even though it is refused, and
    // Up is not looked at.
    EXPECT_EQ(m_battle.commandStep, 2);
    EXPECT_EQ(m_press.pressedCount, 0);
    // With a reserve member it is taken.
    member(2, true);
    frame({kRight, kUp});
    // A member in reserve enables the button, and the same two presses now start the member
    // change.
    EXPECT_EQ(m_battle.commandStep, 24);
    EXPECT_EQ(m_battle.lastCommand, 6);
}

TEST_F(CommandPhase, AnAttackWithoutItsActionRecordIsRefused) {
    // This empties the actor's action records, so the attack's record 0 cannot be found.
    m_actor->aiWork->release();
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 2) << "nothing to prepare: the menu stays";
    EXPECT_TRUE(logged(1, "has no action 0"));
}

TEST_F(CommandPhase, InputIsIgnoredWithFlag0x80AndNothingRunsInAnAutomaticBattle) {
    // Flag 0x80 locks the input while the menu stays where it is. In the automatic battle below
    // the phase does not even leave step -1.
    m_battle.battleFlags = 0x80;
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 2);
    m_battle.battleFlags = BattleProc::kAutoBattle;
    m_battle.commandStep = -1;
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, -1) << "an automatic battle's phase does nothing";
}

TEST_F(CommandPhase, TheTurnStartsAtTheReadyStepAndTheMenuWaitsUntilItIsReady) {
    // A step of -1 is the start of a turn; the frames then go through 0 and 1 to the menu at 2,
    // one step a frame.
    m_battle.commandStep = -1;
    frame();
    EXPECT_EQ(m_battle.commandStep, 0);
    frame();
    EXPECT_EQ(m_battle.commandStep, 1);
    EXPECT_EQ(m_battle.readyPoseCharId, m_actor->getCharId());
    // A leftover value from an earlier member change, which the step into the menu has to put back
    // to -1.
    m_battle.swapCursor = 3;
    frame();
    EXPECT_EQ(m_battle.commandStep, 2);
    EXPECT_EQ(m_battle.swapCursor, -1);
    // A press is lost while the menu opens, and also, in the second try, while its base still
    // moves although the mode is ready. Both have to be settled.
    m_press.mode = 1;  // still opening
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 2);
    m_press.mode = UIItem_BtlPressCmd::kReadyNormal;
    m_press.menuBaseMoving = 1;
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 2);
}

// ---- Moving and the style change ----

TEST_F(CommandPhase, AMoveNeedsASelectedTargetAndItsCancelGoesBackToTheMenu) {
    frame({kCross});
    ASSERT_EQ(m_battle.commandStep, 20);
    frame();
    EXPECT_EQ(m_battle.commandStep, 21);
    EXPECT_EQ(prepared(m_actor), 1);
    // Without a target the confirm has nothing to move to and must leave the step at 21.
    m_actor->magicWork->targets.clear();
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 21) << "no selected target: refused";
    // Cross starts the move in the top menu but cancels here. The cancel leaves the cursor on
    // command 4, so the menu opens on the move again.
    frame({kCross});
    EXPECT_EQ(m_battle.commandStep, 1);
    EXPECT_EQ(m_battle.lastCommand, 4);
    EXPECT_EQ(m_battle.commandCursor, 4);
    EXPECT_EQ(prepared(m_actor), 0xFFFF) << "the move is dropped";
    // The second round keeps the targets that step 20 found, so the same Circle is now accepted
    // and the phase passes to 4.
    m_battle.commandStep = 2;
    frame({kCross});
    frame();
    frame({kCircle});
    EXPECT_EQ(m_battle.phase, 4);
    EXPECT_EQ(m_battle.commandStep, -1);
    EXPECT_EQ(m_actor->aiWork->decided, 1);
}

TEST_F(CommandPhase, TheStyleChangeHandsTheTurnBackOnlyAfterItsTask) {
    // Enters at the step where the style change begins, without going through the menu.
    m_battle.commandStep = 29;
    frame();
    EXPECT_EQ(m_battle.commandStep, 30);
    EXPECT_EQ(m_actor->taskId, 17);
    for (int n = 0; n < 3; ++n) {
        frame();
        EXPECT_EQ(m_battle.commandStep, 30) << "task 17 still runs";
    }
    // No character update runs in this test, so the end of task 17 is set by hand.
    m_actor->taskId = BattleCharWork::kNoTask;
    frame();
    EXPECT_EQ(m_battle.commandStep, 1);
    EXPECT_EQ(m_battle.commandReturnStep, -1);
}

// ---- The S-break request ----

TEST_F(CommandPhase, AnSBreakRequestPreparesTheSCraftOrCostsTheTurn) {
    struct Case {
        const char* what;
        std::uint32_t condition;
        bool second;
        std::uint16_t cp;
        bool enemySide;
        bool withTarget;
        const char* message;
    };
    // The S-craft costs 100 CP, so 50 is too little and 200 is enough. The enemy with 50 CP shows
    // that the CP check is left out for that side. A null message stands for success.
    const Case cases[] = {
        {"a bad condition fails even with the CP", 0x10, false, 200, false, true, "Ｓブレイク：状態異常で失敗！"},
        {"a second-list condition", 0x10, true, 200, false, true, "Ｓブレイク：状態異常で失敗！"},
        {"too little CP", 0, false, 50, false, true, "Ｓブレイク：ＣＰが足りないので失敗！"},
        {"no target", 0, false, 200, false, false, "Ｓブレイク：ターゲットがいないので失敗！"},
        {"an enemy never fails for its CP", 0, false, 50, true, true, nullptr},
        {"enough CP and a target", 0, false, 200, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        m_battle.phase = 3;
        m_battle.commandStep = 2;
        // Conditions left by the case before would make this one fail too, so both first slots are
        // emptied.
        m_actor->magicWork->conditions[0] = ConditionSlot();
        m_actor->magicWork->cond2[0] = ConditionSlot();
        if (c.condition != 0) {
            setCondition(m_actor, c.condition, c.second);
        }
        m_actor->status.cp = c.cp;
        // The sides are turned round for the enemy case: the actor becomes an enemy and the other
        // fighter, put on side 0 below, becomes its target.
        m_actor->stateFlags = c.enemySide ? BattleCharWork::kEnemySide : 0;
        m_enemy->stateFlags = c.withTarget ? BattleCharWork::kEnemySide : 0;
        // Without a target the other side is empty (the enemy counts for the enemy actor).
        if (c.enemySide) {
            m_enemy->stateFlags = 0;
        }
        m_actor->workFlags |= BattleCharWork::kSBreakRequested;
        // The icon starts at 5, so that the delay of action 4 found after a failure must have been
        // set by it.
        m_bar->moveIcon(m_actor, 5, false, true);
        frame();
        if (c.message == nullptr) {
            // A successful request skips the menu: the first frame prepares the craft, the second
            // opens the target choice.
            EXPECT_EQ(m_battle.commandStep, 22) << "the S-craft is prepared";
            EXPECT_EQ(prepared(m_actor), kSCraft);
            EXPECT_EQ(m_battle.phase, 3);
            frame();
            EXPECT_EQ(m_battle.commandStep, 23) << "and waits for its target";
        } else {
            EXPECT_TRUE(logged(2, c.message));
            EXPECT_EQ(m_battle.phase, 2);
            EXPECT_EQ(m_battle.commandStep, -1);
            // The request has to be cleared on failure, or the next turn would try the S-break
            // again.
            EXPECT_EQ(m_actor->workFlags & BattleCharWork::kSBreakRequested, 0u);
            EXPECT_EQ(m_bar->getDelay(m_actor, false), m_bar->delayFor(m_actor, 40)) << "the delay of action 4";
            // The popup groups are reused slots, so one counts only if it is not free and has the
            // failed S-craft's kind 15.
            EXPECT_TRUE(std::any_of(std::begin(m_popup.slots), std::end(m_popup.slots), [](const BattlePopupGroup* g) {
                return g->state != BattlePopupGroup::kFree && g->kind == 15;
            })) << "the failed S-craft's word";
            if (c.condition != 0) {
                const ConditionSlot& slot = (c.second ? m_actor->magicWork->cond2 : m_actor->magicWork->conditions)[0];
                // The condition was set with 3 turns, so one lost turn leaves 2.
                EXPECT_EQ(slot.turns, 2) << "the lost turn counts its conditions down";
            }
        }
        m_actor->workFlags &= ~BattleCharWork::kSBreakRequested;
        m_actor->stateFlags = 0;
        m_enemy->stateFlags = BattleCharWork::kEnemySide;
        // A successful case leaves its candidates in the list, and the next one must start without
        // them.
        m_battle.targetCandidates.clear();
    }
}

TEST_F(CommandPhase, AnActorWithoutAction4LosesItsTurnWithItsDelayKept) {
    // All records are removed and only the S-craft's is put back, so the request can be judged but
    // action 4 is missing.
    m_actor->aiWork->release();
    row(m_actor, kSCraft, 31, 100, 30);
    setCondition(m_actor, 0x10);
    m_actor->workFlags |= BattleCharWork::kSBreakRequested;
    // With the icon at 7 and no record to take a delay from, the turn still ends and the icon
    // stays where it was.
    m_bar->moveIcon(m_actor, 7, false, true);
    const std::int32_t before = m_bar->getDelay(m_actor, false);
    frame();
    EXPECT_EQ(m_battle.phase, 2);
    EXPECT_EQ(m_bar->getDelay(m_actor, false), before);
    EXPECT_TRUE(logged(1, "no action 4"));
}

TEST_F(CommandPhase, AnSCraftsTargetChoiceCannotBeCancelled) {
    m_actor->workFlags |= BattleCharWork::kSBreakRequested;
    // One frame prepares the S-craft, the next reaches the target choice.
    frame();
    frame();
    ASSERT_EQ(m_battle.commandStep, 23);
    // For an ordinary action this press would go back to the menu. A requested S-break has to be
    // carried through, so both the step and the prepared craft remain.
    frame({kCross});
    EXPECT_EQ(m_battle.commandStep, 23) << "refused";
    EXPECT_EQ(prepared(m_actor), kSCraft);
}

// ---- Command lists ----

TEST_F(CommandPhase, ArtsShowTheirEpCostAndAreGreyedWhenTooDear) {
    // With 10 EP the first art at 30 is too dear and the second at 5 can be paid. Their ids are
    // read from sCraftIds, which holds arts here, and an id without a record leaves no gap in the
    // list.
    row(m_actor, 420, 20, 30, 20, 10, "Frost");
    row(m_actor, 421, 20, 5, 10, 10, "Spark");
    (void)m_actor->sCraftIds.pushBack(420);
    (void)m_actor->sCraftIds.pushBack(999);  // no record: left out
    (void)m_actor->sCraftIds.pushBack(421);
    m_actor->status.ep = 10;
    frame({kSquare});
    ASSERT_EQ(m_battle.commandStep, 5);
    frame();
    ASSERT_EQ(m_battle.commandStep, 6);
    // The list takes no input during its opening fade, so the presses below wait for its end.
    settleMenu();
    ASSERT_EQ(entryCount(), 2u);
    EXPECT_STREQ(m_menu.title, "Arts");
    // The cost is padded to three places, which gives two spaces before 30 and three before 5.
    EXPECT_EQ(entryCosts(), (std::vector<std::string>{"EP  30", "EP   5"}));
    EXPECT_EQ(state(0), kEntryGreyed) << "30 EP with 10";
    EXPECT_EQ(state(1), kEntryUsable);
    EXPECT_EQ(prepared(m_actor), 420) << "the first entry's help and action";
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 6) << "the greyed art is refused by the menu";
    frame({kDown});
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 22);
    // Cancelling the target choice from here would reopen the arts list at step 5 instead of the
    // top menu.
    EXPECT_EQ(m_battle.commandReturnStep, 5);
    EXPECT_EQ(m_battle.lastCommand, 5);
    EXPECT_EQ(m_actor->aiWork->current->data.id, 421);
    EXPECT_FALSE(m_menu.isShown());
}

// An art's entry takes the rank of its element against the best living
// enemy; a downed enemy counts not, a weakened one adds 50 (at most 200).
TEST_F(CommandPhase, ArtsRankByTheHighestEfficacyOfTheirElementAmongLivingEnemies) {
    // The downed enemy gets the efficacy 255 for each element, which would lift every rank to 3 if
    // it were counted.
    BattleCharWork* weak = fighter(21, 10, true);
    BattleCharWork* down = fighter(22, 10, true);
    down->status.hp = 0;
    setCondition(weak, 0x4000, true);
    // Element 1 compares 99 with 0 + 50 and gives rank 0, as 99 is below 100. Elements 2 to 5 show
    // the edges: 100 is rank 1, 101 and 150 are rank 2, 151 is rank 3. Element 6 compares 100 with
    // 100 + 50 and gives 2, and element 7 takes 180 + 50, held at 200, which gives 3.
    const std::uint8_t mine[7] = {99, 100, 101, 150, 151, 100, 0};
    const std::uint8_t weakened[7] = {0, 0, 0, 0, 0, 100, 180};
    for (std::uint32_t e = 0; e < 7; ++e) {
        m_enemy->statusRow.bytesB[e] = mine[e];
        weak->statusRow.bytesB[e] = weakened[e];
        down->statusRow.bytesB[e] = 255;
    }
    const std::int32_t expected[] = {0, 1, 2, 2, 3, 2, 3, 1};  // elements 1-7, then 9
    for (std::uint16_t n = 0; n < 8; ++n) {
        BattleActionRow* art = row(m_actor, static_cast<std::uint16_t>(440 + n), 20, 0, 20, 10, "Art");
        // The eighth art has element 9, outside the seven in the tables, and ranks as a plain 100
        // would.
        art->data.element = static_cast<std::uint8_t>(n < 7 ? n + 1 : 9);
        (void)m_actor->sCraftIds.pushBack(static_cast<std::uint16_t>(440 + n));
    }
    BattleProc::CommandList arts;
    m_battle.buildCommandList(5, arts);
    m_battle.openCommandList(5, arts);
    ASSERT_EQ(entryCount(), 8u);
    for (std::uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(menuEntry(n).rank, expected[n]) << "entry " << n;
    }
}

TEST_F(CommandPhase, ThePreviewFollowsTheCursorAndACancelRestoresTheIdleDelay) {
    row(m_actor, 420, 20, 0, 60, 10, "Slow");
    row(m_actor, 421, 20, 0, 10, 10, "Quick");
    (void)m_actor->sCraftIds.pushBack(420);
    (void)m_actor->sCraftIds.pushBack(421);
    // Starts the icon at 3, so that the values seen below come from the preview.
    m_bar->moveIcon(m_actor, 3, false, true);
    frame({kSquare});
    frame();
    ASSERT_EQ(m_battle.commandStep, 6);
    settleMenu();
    // The expected delay is computed with the same function the game uses, so the test holds
    // whatever the speed formula gives. The check is that the icon moves, not what the formula is.
    std::int32_t slow = 0;
    computeActionAt(m_actor, m_actor->aiWork->findAction(420), nullptr, &slow);
    EXPECT_EQ(m_bar->getDelay(m_actor, false), slow);
    frame({kDown});
    EXPECT_EQ(prepared(m_actor), 421);
    std::int32_t quick = 0;
    computeActionAt(m_actor, m_actor->aiWork->findAction(421), nullptr, &quick);
    // Moving the cursor prepares the entry under it, and that is what moves the icon; no confirm
    // is needed.
    EXPECT_EQ(m_bar->getDelay(m_actor, false), quick) << "before any choice";
    frame({kCross});
    EXPECT_EQ(m_battle.commandStep, 1);
    EXPECT_EQ(m_battle.lastCommand, 5);
    EXPECT_EQ(prepared(m_actor), 0xFFFF);
    EXPECT_EQ(m_actor->aiWork->current, nullptr);
    EXPECT_EQ(m_bar->getDelay(m_actor, false), -1) << "a blank action takes the icon off the preview";
}

TEST_F(CommandPhase, AnActionOnTheTurnOrderPlacesThePendingIconAndABlankActionClearsIt) {
    BattleActionRow* again = row(m_actor, 430, 20, 0, 20, 10, "Haste");
    // The effect sits in the second slot, to show that the search does not stop at the first.
    again->data.effects[1].type = 223;
    ASSERT_NE(m_bar->pendingIcon, nullptr);
    ASSERT_TRUE(m_battle.takeAction(m_actor, 430));
    // Taking the action gives the pending icon its actor and the delay 0. Dropping it must undo
    // both, or the bar would go on showing a turn that nobody has chosen.
    EXPECT_EQ(m_bar->pendingIcon->actor, m_actor) << "the second slot's kind 223 decides";
    EXPECT_EQ(m_bar->pendingIcon->delay, 0);
    m_battle.dropAction(m_actor);
    EXPECT_EQ(m_bar->pendingIcon->actor, nullptr);
    EXPECT_EQ(m_bar->pendingIcon->delay, -1);
    EXPECT_EQ(m_bar->getDelay(m_actor, false), -1) << "and the actor's icon leaves the preview";
}

TEST_F(CommandPhase, ItemListsHoldBattleItemsAndGreyItem40UnderFlag1) {
    ItemManager* items = m_app.getItemManager();
    // Two of each: three items for normal battles, one for giant-robot battles and one that
    // belongs in neither list.
    for (const std::uint16_t id : {38, 40, 50, 60, 70}) {
        items->addPartyItem(id, 2, true, true, nullptr);
    }
    // The list reads the battle's own copy of the inventory, so the items have to be added before
    // it is taken.
    m_battle.takeInventoryCopy();
    m_battle.battleFlags = 0x1;
    BattleProc::CommandList list;
    m_battle.buildCommandList(2, list);
    m_battle.openCommandList(2, list);
    std::vector<std::string> names;
    for (std::uint32_t n = 0; n < entryCount(); ++n) {
        names.push_back(menuEntry(n).text);
        if (names.back() == "Charm") {
            EXPECT_EQ(state(n), kEntryGreyed);
        } else {
            EXPECT_EQ(state(n), kEntryUsable);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Smoke", "Charm", "Tonic"})) << "no robot item, no field item";
    EXPECT_EQ(std::string(menuEntry(0).costText), " 2");
    // The same stock is listed again with the other kind of battle, and the choice of items turns
    // round completely.
    m_battle.isVardan = 1;
    m_battle.buildCommandList(2, list);
    m_battle.openCommandList(2, list);
    ASSERT_EQ(entryCount(), 1u);
    EXPECT_STREQ(menuEntry(0).text, "Gear Oil") << "a giant-robot battle lists only robot items";
    m_battle.isVardan = 0;
}

TEST_F(CommandPhase, Order580ShowsNoCostAndIsUsableOnlyWhileTheBraveOrdersAllowIt) {
    row(m_actor, 580, 32, 0, 20, 10, "Rally");
    row(m_actor, 601, 32, 2, 20, 10, "Onslaught");
    BattleBraveOrder orders(&m_battle);
    // The value -1 stands for no order started, so the lock is the one thing that changes between
    // the two rounds.
    orders.startTurn = -1;  // no order started this turn
    m_battle.braveOrder = &orders;
    m_battle.grantOrder(1, 580, 0);
    BattleProc::CommandList list;
    for (const std::uint16_t id : {580, 601}) {
        BattleProc::CommandEntry entry;
        // The owner is a character id, here the actor's.
        entry.owner = 1;
        entry.id = id;
        (void)list.pushBack(entry);
    }
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "orders locked" : "orders free");
        orders.lockCount = locked ? 1 : 0;
        m_battle.openCommandList(7, list);
        ASSERT_EQ(entryCount(), 2u);
        EXPECT_STREQ(menuEntry(0).costText, "") << "order 580 has no BP cost";
        // rfind with position 0 tests whether the text starts with "BP", so the number behind it
        // does not matter.
        EXPECT_EQ(std::string(menuEntry(1).costText).rfind("BP", 0), 0u) << "any other order shows its BP";
        EXPECT_EQ(state(0), locked ? kEntryGreyed : kEntryUsable);
    }
    // The orders object is local to this test, so the battle must not keep its address.
    m_battle.braveOrder = nullptr;
}

TEST_F(CommandPhase, ChargedCraftsAndBlockedArtsAreGreyedWithTheirReason) {
    // Craft 430 charges (category 23); art 422 (category 21) may be blocked.
    row(m_actor, 430, 23, 0, 20, 10, "Gale");
    // The art's id goes into the actor's list below, while the craft is put into its list by hand
    // for each case.
    row(m_actor, 422, 21, 0, 20, 10, "Frost");
    (void)m_actor->sCraftIds.pushBack(422);
    BattleCharWork* autoEnemy = fighter(23, 10, true);
    struct Case {
        const char* what;
        bool blocked;
        std::uint32_t battleFlags;
        bool autoEnemyOnField;
        std::uint32_t state;
        std::int32_t icon;
        const char* help;
    };
    // Battle flag 0x8000000 holds back charged crafts. The help line then depends on whether an
    // enemy with state flag 0x200 stands on the field: held back with one, not ready without. An
    // icon of -2 means that the case does not check it.
    const Case cases[] = {
        {"free", false, 0, false, kEntryUsable, -2, nullptr},
        {"held back while an automatic enemy stands", false, 0x8000000, true, kEntryGreyed, 25,
         "Gale is held back"},
        {"not ready without one", false, 0x8000000, false, kEntryGreyed, 25, "Gale is not ready"},
        {"in the blocked list", true, 0, false, kEntryGreyed, 25, "Gale is sealed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_actor->craftBlockedIds.reset();
        if (c.blocked) {
            (void)m_actor->craftBlockedIds.pushBack(430);
        }
        m_battle.battleFlags = c.battleFlags;
        // The extra enemy stays on the field in each case; bit 0x200 alone makes it count as
        // automatic.
        autoEnemy->stateFlags = BattleCharWork::kEnemySide | (c.autoEnemyOnField ? 0x200u : 0u);
        BattleProc::CommandList list;
        BattleProc::CommandEntry entry;
        entry.owner = 1;
        entry.id = 430;
        (void)list.pushBack(entry);
        m_battle.openCommandList(1, list);
        ASSERT_EQ(entryCount(), 1u);
        EXPECT_EQ(state(0), c.state);
        if (c.icon != -2) {
            EXPECT_EQ(menuEntry(0).iconId, c.icon);
        }
        if (c.help != nullptr) {
            EXPECT_STREQ(m_menu.helpText, c.help);
        }
    }
    // A blocked art: greyed, and its help line is its own blocked text.
    m_battle.battleFlags = 0;
    // The block list is emptied of craft 430 first, so the greyed entry below can come from art
    // 422 alone.
    m_actor->craftBlockedIds.reset();
    (void)m_actor->craftBlockedIds.pushBack(422);
    BattleProc::CommandList arts;
    m_battle.buildCommandList(5, arts);
    m_battle.openCommandList(5, arts);
    ASSERT_EQ(entryCount(), 1u);
    EXPECT_EQ(state(0), kEntryGreyed);
    EXPECT_STREQ(m_menu.helpText, "Frost is blocked");
}

TEST_F(CommandPhase, AnItemFlaggedInTheItemFlagsIsListedFlaggedInNormalBattlesOnly) {
    ItemManager* items = m_app.getItemManager();
    items->addPartyItem(50, 2, true, true, nullptr);
    items->addPartyItem(60, 2, true, true, nullptr);
    // Both items get the same flag, so the difference between the two lists comes from the kind of
    // battle.
    items->setItemInfoFlags(50, 0x1);
    items->setItemInfoFlags(60, 0x1);
    m_battle.takeInventoryCopy();
    BattleProc::CommandList list;
    m_battle.buildCommandList(2, list);
    m_battle.openCommandList(2, list);
    ASSERT_EQ(entryCount(), 1u);
    // The flagged state includes the greyed bits, so it is compared as a whole value rather than
    // by bit 0x10.
    EXPECT_EQ(state(0), kEntryFlagged);
    m_battle.isVardan = 1;
    m_battle.buildCommandList(2, list);
    m_battle.openCommandList(2, list);
    ASSERT_EQ(entryCount(), 1u);
    EXPECT_EQ(state(0), kEntryUsable) << "the robot item keeps its plain state";
    m_battle.isVardan = 0;
}

// ---- Target selection ----

TEST_F(CommandPhase, TheTargetCursorFollowsTheScreenAndWraps) {
    BattleCharWork* left = fighter(21, 10, true);
    BattleCharWork* right = fighter(22, 10, true);
    left->chara->setPosition(Zizuz::Math::Vector3(1.0f, 0.0f, 4.0f));
    right->chara->setPosition(Zizuz::Math::Vector3(3.0f, 0.0f, 4.0f));
    // The prepared action aims at single candidates, so directions step through the list instead
    // of moving a point.
    m_actor->magicWork->action.targetKind() = 10;
    (void)m_battle.targetCandidates.append(right);
    (void)m_battle.targetCandidates.append(left);
    m_battle.commandCursor = 1;  // the left one
    for (std::uint32_t b = 0; b < 26; ++b) {
        m_app.setActionHoldFrames(b, 0);
    }
    m_app.setActionHoldFrames(kRight, 1);
    EXPECT_TRUE(m_battle.moveTargetCursor(1.0f / 60.0f));
    // The list may be put in screen order during the move, so the candidate is read through the
    // cursor and not by a fixed place.
    EXPECT_EQ(m_battle.targetCandidates[static_cast<std::uint32_t>(m_battle.commandCursor)], right)
        << "Right from the left one";
    m_app.setActionHoldFrames(kRight, 1);
    EXPECT_TRUE(m_battle.moveTargetCursor(1.0f / 60.0f));
    EXPECT_EQ(m_battle.targetCandidates[static_cast<std::uint32_t>(m_battle.commandCursor)], left) << "and wraps";
    // Equal heights keep their order for Up and Down.
    const std::vector<BattleCharWork*> before = {m_battle.targetCandidates[0], m_battle.targetCandidates[1]};
    // The two fighters differ in x alone. Sorting them by height must not swap them, or Down would
    // land on the fighter it started from.
    m_battle.commandCursor = 0;
    m_app.setActionHoldFrames(kDown, 1);
    EXPECT_TRUE(m_battle.moveTargetCursor(1.0f / 60.0f));
    EXPECT_EQ(m_battle.targetCandidates[0], before[0]);
    EXPECT_EQ(m_battle.targetCandidates[1], before[1]);
    EXPECT_EQ(m_battle.commandCursor, 1);
    // A cursor past the list stays on its last candidate.
    m_battle.commandCursor = 5;
    // The cursor 5 is first brought back to the last candidate, 1, and Left then takes it to 0.
    m_app.setActionHoldFrames(kLeft, 1);
    EXPECT_TRUE(m_battle.moveTargetCursor(1.0f / 60.0f));
    EXPECT_EQ(m_battle.commandCursor, 0);
    // One candidate, no direction or flag 0x80: nothing moves.
    m_app.setActionHoldFrames(kLeft, 0);
    // With no direction held there is nothing to do. Flag 0x80 then stops a real press in the same
    // way.
    EXPECT_FALSE(m_battle.moveTargetCursor(1.0f / 60.0f));
    m_battle.battleFlags = 0x80;
    m_app.setActionHoldFrames(kLeft, 1);
    EXPECT_FALSE(m_battle.moveTargetCursor(1.0f / 60.0f));
}

TEST_F(CommandPhase, AConfirmNeedsAnAffectedTargetExceptForThreeTargetTypes) {
    struct Case {
        std::uint8_t type;
        bool counted;
        bool taken;
    };
    // Types 15, 17 and 20 may be confirmed with nobody hit, but type 15 is still refused when
    // prepareFlag is 0. Types 10 and 16 need a target even with the flag set.
    const Case cases[] = {{10, true, false}, {15, true, true}, {17, true, true}, {20, true, true},
                          {15, false, false}, {16, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        m_battle.phase = 3;
        m_battle.commandStep = 23;
        m_battle.commandReturnStep = 1;
        ASSERT_TRUE(m_battle.takeAction(m_actor, 0));
        // The change is made in the prepared copy after the action is taken, so one record serves
        // for all the types.
        m_actor->magicWork->action.targetKind() = c.type;
        m_actor->magicWork->targets.clear();
        m_actor->magicWork->setTargetPoint(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
        m_actor->aiWork->prepareFlag = c.counted ? 1 : 0;
        m_battle.targetCandidates.clear();
        // Nothing in reach: the action's targets stay empty.
        m_enemy->stateFlags = 0;
        for (std::uint32_t b = 0; b < 26; ++b) {
            m_app.setActionHoldFrames(b, 0);
        }
        m_app.setActionHoldFrames(kCircle, 1);
        // The phase is run alone here, without the command menu's update, so that nothing but the
        // confirm acts on the step.
        m_battle.runCommandPhase(1.0f / 60.0f);
        // Emptied again after the confirm, so that no target carries over to the next case.
        m_actor->magicWork->targets.clear();
        EXPECT_EQ(m_battle.phase == 4, c.taken);
        if (c.taken) {
            EXPECT_EQ(m_actor->aiWork->decided, 1);
            EXPECT_EQ(m_battle.commandStep, -1);
        } else {
            EXPECT_EQ(m_battle.commandStep, 23);
        }
        m_enemy->stateFlags = BattleCharWork::kEnemySide;
    }
}

TEST_F(CommandPhase, AnAttackAimsAtTheCandidateUnderTheCursorAndItsConfirmEndsTheInput) {
    // The attack's record gets a reach of 20, so that both enemies are in range from the origin.
    m_actor->aiWork->actionRows[0]->data.setReach(20);
    m_actor->chara->setPosition(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f));
    BattleCharWork* second = fighter(21, 10, true);
    second->chara->setPosition(Zizuz::Math::Vector3(-3.0f, 0.0f, 4.0f));
    frame({kCircle});
    frame();
    ASSERT_EQ(m_battle.commandStep, 23);
    frame();
    ASSERT_EQ(m_battle.targetCandidates.count(), 2u) << "both enemies";
    BattleCharWork* first = m_actor->magicWork->currentTarget;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, m_battle.targetCandidates[0]);
    // The enemies stand at x = 3 and x = -3. The press goes from whichever is selected toward the
    // other, since the order of the candidates is not assumed.
    frame({m_battle.targetCandidates[0] == m_enemy ? kLeft : kRight});
    EXPECT_NE(m_actor->magicWork->currentTarget, first) << "the cursor's candidate becomes the main target";
    EXPECT_EQ(prepared(m_actor), 0) << "the attack taken again for its delay";
    frame({kCircle});
    EXPECT_EQ(m_battle.phase, 4);
    EXPECT_EQ(m_battle.commandStep, -1);
    // After a confirm there is nothing left to go back to, so both the return step and the
    // candidates are cleared.
    EXPECT_EQ(m_battle.commandReturnStep, -1);
    EXPECT_TRUE(m_battle.targetCandidates.empty());
    EXPECT_EQ(m_actor->aiWork->decided, 1);
}

// ---- The decided action carried out ----

TEST_F(CommandPhase, ADecidedAttackIsCarriedOutAndTheFoeItFelledIsKnockedOut) {
    m_actor->aiWork->actionRows[0]->data.setReach(20);
    (void)m_actor->aiWork->actionRows[0]->aniName.assign("AniBtlAttack");
    // The function's name must match the record's aniName, or the decided attack would have no
    // animation to play.
    animate("chr_attack", {"AniBtlAttack"});
    // Marks the turn as the actor's; the character update carries out a decided action for such a
    // fighter and clears the mark when the turn is over.
    m_actor->aiWork->setActFlag();
    // One frame takes the attack, the second opens the target choice and the third finds the
    // candidates.
    frame({kCircle});
    frame();
    frame();
    ASSERT_EQ(m_battle.commandStep, 23);
    frame({kCircle});
    ASSERT_EQ(m_battle.phase, 4);
    ASSERT_FALSE(m_actor->magicWork->targets.empty());
    // From here on the fighters' update does the work in place of the command phase.
    m_battle.updateChars(1.0f / 60.0f);
    EXPECT_EQ(m_actor->taskId, 70) << "the attack's task";
    EXPECT_EQ(m_actor->aiWork->state, 12u);
    EXPECT_EQ(m_bar->getDelay(m_actor, false), m_actor->aiWork->waitAt) << "the icon at the attack's wait";
    EXPECT_GT(m_actor->aiWork->waitAt, 0);
    // The blow took the foe to 0 HP; the task is over.
    m_enemy->status.hp = 0;
    // The script returns at once and deals no damage, so the foe's HP and the end of the attack's
    // task are set by hand. The next update then finds the fallen foe.
    m_actor->setTask(BattleCharWork::kNoTask);
    m_battle.updateChars(1.0f / 60.0f);
    EXPECT_NE(m_enemy->magicWork->getConditionFlags(false) & COND_DEATH, 0u) << "knocked out";
    EXPECT_EQ(m_enemy->taskId, BattleCharWork::kTaskDead);
    // The turn ends once the foe's fall is over.
    for (int n = 0; n < 600 && m_actor->aiWork->actFlag != 0; ++n) {
        m_battle.updateChars(1.0f / 60.0f);
    }
    EXPECT_EQ(m_actor->aiWork->actFlag, 0) << "the turn is over";
    EXPECT_EQ(m_actor->aiWork->current, nullptr);
    // The one enemy is down, which the battle's judgement reports as 2.
    EXPECT_EQ(m_battle.judgeBattle(), 2) << "won";
}

TEST_F(CommandPhase, AnItemChosenFromTheListIsTakenFromTheBattlesStockWhenUsed) {
    m_app.getItemManager()->addPartyItem(50, 2, true, true, nullptr);
    m_battle.takeInventoryCopy();
    // Looks up the stack of item 50 in the battle's own copy and gives 0 if there is none.
    auto held = [&]() {
        for (const ItemStack& stack : m_battle.resultItems) {
            if (stack.itemId == 50) {
                return stack.count;
            }
        }
        return 0u;
    };
    ASSERT_EQ(held(), 2u);
    // The use-item action with the item's own record prepared, aimed at
    // the actor, as the item list and the target choice leave it.
    for (BattleActionRow* r : m_actor->aiWork->actionRows) {
        if (r->data.id == 3) {
            (void)r->aniName.assign("AniBtlItem");
        }
    }
    animate("chr_item", {"AniBtlItem"});
    ASSERT_TRUE(m_battle.takeAction(m_actor, 3));
    // A copy of the prepared use-item action is given the item's id and put back, so the prepared
    // id is 50 while the action being carried out is still record 3.
    MagicData item = m_actor->magicWork->action;
    item.id = 50;
    item.flags = 0x1 | 0x4;  // the own side, the user too
    m_actor->magicWork->setTableData(item, true);
    m_actor->magicWork->currentTarget = m_actor;
    (void)m_actor->magicWork->targets.append(m_actor);
    m_actor->aiWork->decided = 1;
    m_actor->aiWork->setActFlag();
    m_battle.phase = 4;
    m_battle.updateChars(1.0f / 60.0f);
    EXPECT_EQ(m_actor->taskId, 70);
    // The item is paid when its task starts. The second update, at the task's end, must not take
    // another.
    EXPECT_EQ(held(), 1u) << "one taken as it is used";
    m_actor->setTask(BattleCharWork::kNoTask);
    m_battle.updateChars(1.0f / 60.0f);
    EXPECT_EQ(held(), 1u) << "and only one";
    EXPECT_EQ(m_actor->aiWork->actFlag, 0);
}

TEST_F(CommandPhase, ADecidedActionThatCannotBeCarriedOutHandsTheChoiceBack) {
    struct Case {
        const char* what;
        std::uint16_t cost;
        bool targets;
        const char* line;
    };
    // A cost of 500 is far above the actor's 50 EP. In the first case the cost is 0, so the
    // missing target alone can make it fail.
    const Case cases[] = {
        {"nothing in reach", 0, false, "ターゲットが選択できず失敗。"},
        {"EP short", 500, true, "EPかCPが足りず失敗。"},
    };
    BattleActionRow* art = row(m_actor, 421, 20, 0, 20, 10, "Spark");
    art->data.setReach(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_log.clear();
        art->cost = c.cost;
        m_battle.phase = 4;
        m_battle.commandStep = -1;
        ASSERT_TRUE(m_battle.takeAction(m_actor, 421));
        m_actor->magicWork->targets.clear();
        // The targets are set by hand after the action is taken, so that each case decides exactly
        // what the action finds.
        m_actor->magicWork->currentTarget = nullptr;
        if (c.targets) {
            m_actor->magicWork->currentTarget = m_enemy;
            (void)m_actor->magicWork->targets.append(m_enemy);
        }
        m_actor->aiWork->decided = 1;
        m_actor->aiWork->setActFlag();
        const std::int32_t ep = m_actor->status.ep;
        m_battle.updateChars(1.0f / 60.0f);
        EXPECT_TRUE(logged(2, c.line));
        EXPECT_EQ(m_battle.phase, 3) << "the player chooses again";
        // A step of -1 begins the command phase from its start, so the player gets the full menu
        // again.
        EXPECT_EQ(m_battle.commandStep, -1);
        EXPECT_EQ(m_actor->taskId, BattleCharWork::kNoTask);
        EXPECT_EQ(m_actor->aiWork->current, nullptr);
        // The mark must stay, or the turn would pass on although nothing was done.
        EXPECT_EQ(m_actor->aiWork->actFlag, 1) << "the turn stays the actor's";
        EXPECT_EQ(m_actor->status.ep, ep) << "nothing paid";
    }
}

TEST_F(CommandPhase, ACancelledTargetChoiceGoesBackAndDropsTheAction) {
    frame({kCircle});
    ASSERT_EQ(m_battle.commandStep, 22);
    // No button is needed for this step; the attack's target choice opens by itself.
    frame();
    ASSERT_EQ(m_battle.commandStep, 23) << "the command menu's update moves 22 on";
    EXPECT_EQ(m_actor->aiWork->state, BattleAiWork::kStateWaitingForTarget);
    frame({kCross});
    EXPECT_EQ(m_battle.commandStep, 1);
    // The cancel drops the prepared action as well as the candidates, so the next command starts
    // from a blank one.
    EXPECT_EQ(prepared(m_actor), 0xFFFF);
    EXPECT_TRUE(m_battle.targetCandidates.empty());
}

TEST_F(CommandPhase, ARageShortcutIsPreviewedUntilItsTargetChoiceEnds) {
    ValiantRageMgr rage(&m_battle);
    m_battle.valiantRage = &rage;
    // Action 605 belongs to the shortcut on Triangle, in slot 1.
    row(m_actor, 605, 33, 0)->data.setReach(20);
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        m_battle.phase = 3;
        m_battle.commandStep = 2;
        // In this mode the face buttons stand for the shortcuts, so Triangle does not open the
        // crafts list.
        m_press.mode = UIItem_BtlPressCmd::kReadyShortcuts;
        frame({kTriangle});
        ASSERT_EQ(m_battle.commandStep, 22);
        EXPECT_EQ(prepared(m_actor), 605);
        EXPECT_EQ(rage.previewAction, 605);
        EXPECT_EQ(rage.previewSlot, 1);
        frame();
        ASSERT_EQ(m_battle.commandStep, 23);
        (void)m_menu.open(0.0f);
        // The menu was opened by hand just before, so that its closing can be seen. A cancel must
        // end the preview just as a confirm does.
        frame({confirm ? kCircle : kCross});
        EXPECT_EQ(m_battle.phase, confirm ? 4 : 3);
        EXPECT_FALSE(rage.isPreviewing());
        EXPECT_FALSE(m_menu.isShown()) << "the preview's end closes the battle menu";
    }
    // The manager is local, so the battle's pointer to it is cleared before it goes out of scope.
    m_battle.valiantRage = nullptr;
}

TEST_F(CommandPhase, AConfirmedSCraftKeepsTheEpItsCostAsked) {
    BattleActionRow* craft = row(m_actor, 405, 21, 0);
    craft->cost = 30;
    craft->data.setReach(20);
    // The expected EP is asked of the same cost function and must be above 0, or the comparison at
    // the end would say little.
    ActionCosts costs;
    (void)m_actor->aiWork->canPayCost(craft, &costs, 0);
    ASSERT_GT(costs.ep, 0);
    ASSERT_TRUE(m_battle.takeAction(m_actor, 405));
    // The value -1 means that no cost has been fixed yet; it is the confirm that fixes it.
    ASSERT_EQ(m_actor->magicWork->epCostOverride, -1);
    m_actor->magicWork->currentTarget = m_enemy;
    m_actor->magicWork->collectTargets(false);
    // Starts at the target choice with the target already found, so that a single press is the
    // confirm.
    m_battle.commandStep = 23;
    m_battle.targetCandidates.clear();
    (void)m_battle.targetCandidates.append(m_enemy);
    frame({kCircle});
    ASSERT_EQ(m_battle.phase, 4);
    EXPECT_EQ(m_actor->magicWork->epCostOverride, costs.ep);
}

TEST_F(CommandPhase, HoldingTheTargetLineButtonHoldsTheMetersOfTheFightersOnTheField) {
    BattleMiniStatusMeter meters;
    m_battle.miniMeters = &meters;
    BattleCharWork* reserve = member(2, true);
    BattleCharWork* parked = member(3, false);
    // At x = 10000 a fighter counts as parked off the field, though it is still in the active
    // party.
    parked->chara->setPosition(Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f));
    for (BattleCharWork* c : {m_actor, m_enemy, reserve, parked}) {
        ASSERT_TRUE(meters.add(c));
    }
    frame({}, {6});
    for (BattleCharWork* c : {m_actor, m_enemy}) {
        EXPECT_EQ(meters.findMeter(c)->held, 1);
        // The value 0x9 is 1 + 8, the bits of kinds 0 and 3.
        EXPECT_EQ(meters.findMeter(c)->shownKinds, 0x9) << "kinds 0 and 3";
    }
    EXPECT_EQ(meters.findMeter(reserve)->held, 0) << "the reserve takes no part";
    EXPECT_EQ(meters.findMeter(parked)->held, 0) << "off the field";
    // Letting go has to release the meters again in the very next frame.
    frame();
    EXPECT_EQ(meters.findMeter(m_actor)->held, 0);
    EXPECT_EQ(meters.findMeter(m_actor)->shownKinds, 0);
    m_battle.phase = 2;
    // The button is held once more, but phase 2 is not the player's choice, so the meters stay as
    // they are.
    frame({}, {6});
    EXPECT_EQ(meters.findMeter(m_actor)->held, 0) << "only while a command is chosen";
    m_battle.miniMeters = nullptr;
}

// ---- Automatic mode, S-break and link inputs ----

TEST_F(CommandPhase, TheAutomaticModeHandsTheTurnToTheAiAndAnyFaceButtonEndsIt) {
    frame({kSelect});
    EXPECT_EQ(m_battle.autoMode, 1);
    EXPECT_EQ(m_battle.commandStep, 2) << "the switch used the frame";
    // A frame without input is enough: with the mode on, the actor's choice is made for it and the
    // phase goes on to 4.
    frame();
    EXPECT_EQ(m_battle.phase, 4) << "the AI chooses";
    EXPECT_EQ(m_actor->aiWork->decided, 1);
    // The phase is put back to the menu by hand, with the automatic mode still on.
    m_battle.phase = 3;
    m_battle.commandStep = 2;
    frame({kTriangle});
    EXPECT_EQ(m_battle.autoMode, 0);
    EXPECT_EQ(m_battle.commandStep, 2) << "the press only switched it off";
    m_battle.isVardan = 1;
    frame({kSelect});
    EXPECT_EQ(m_battle.autoMode, 0) << "never in giant-robot battles";
    m_battle.isVardan = 0;
}

TEST_F(CommandPhase, TheSBreakInputArmsFirstPicksByDirectionAndEndsTheAutomaticMode) {
    BattleCharWork* second = member(2, false);
    BattleCharWork* third = member(3, false);
    // The second and third members need a craft, its record and enough CP before they can be asked
    // for an S-break. The actor has these from the set-up.
    for (BattleCharWork* c : {second, third}) {
        c->status.cp = c->status.maxCp = 200;
        row(c, kSCraft, 31, 100, 30);
        c->sBreakCraftId = kSCraft;
    }
    m_battle.turnHookEnabled = 1;
    m_battle.autoMode = 1;
    // R1 and Left come in the same frame, and that frame only arms the input. A direction counts
    // from the next one, while R1 is still held.
    frame({kLeft}, {kR1});
    EXPECT_EQ(m_battle.sBreakArmed, 1) << "armed only now";
    EXPECT_EQ(third->workFlags & BattleCharWork::kSBreakRequested, 0u);
    frame({kDown}, {kR1});
    EXPECT_EQ(m_battle.sBreakWindowOpen, 1);
    // Down belongs to the fourth member, and with three in the party it must not fall to anyone
    // else.
    for (BattleCharWork* c : {m_actor, second, third}) {
        EXPECT_EQ(c->workFlags & BattleCharWork::kSBreakRequested, 0u) << "Down with three members does nothing";
    }
    frame({kRight}, {kR1});
    EXPECT_NE(third->workFlags & BattleCharWork::kSBreakRequested, 0u) << "Right picks the third";
    EXPECT_EQ(m_battle.autoMode, 0) << "an S-break switches the automatic mode off";
    BattleCharWork* fourth = member(4, false);
    fourth->status.cp = fourth->status.maxCp = 200;
    row(fourth, kSCraft, 31, 100, 30);
    fourth->sBreakCraftId = kSCraft;
    frame({kDown}, {kR1});
    EXPECT_NE(fourth->workFlags & BattleCharWork::kSBreakRequested, 0u) << "Down picks the fourth";
    frame({kLeft}, {kR1});
    EXPECT_NE(m_actor->workFlags & BattleCharWork::kSBreakRequested, 0u) << "Left picks the first";
    m_battle.isVardan = 1;
    // Up would pick the second member, who has made no request yet, so its flag still being clear
    // shows that the input is off.
    frame({kUp}, {kR1});
    EXPECT_EQ(second->workFlags & BattleCharWork::kSBreakRequested, 0u) << "nothing in giant-robot battles";
    m_battle.isVardan = 0;
}

TEST_F(CommandPhase, TheLinkCursorSkipsTheActor) {
    BattleCharWork* other = member(2, false);
    // Link input is switched on by flag 1024.
    m_app.setFlag(1024);
    frame({}, {kL1});
    ASSERT_EQ(m_battle.linkArmed, 1);
    // With two members active, a step in either direction first reaches the actor and has to go on
    // to the other one. The cursor therefore comes back to the same fighter each time.
    m_battle.linkHintIndex = 1;
    for (const int direction : {kDown, kUp, kDown}) {
        frame({direction}, {kL1});
        EXPECT_EQ(m_battle.linkWindowOpen, 1);
        EXPECT_EQ(m_battle.activeParty[static_cast<std::uint32_t>(m_battle.linkHintIndex)], other);
    }
    (void)other;
}

// ---- Escape ----

// The question opens at step 11; the test answers it with the choice at its
// place (0 run, 1 the item, 2 back), which step 12 reads.
TEST_F(CommandPhase, FailedEscapesRaiseTheChanceBy10UpTo100) {
    // The four rounds raise the rate from 60 by 10 each. The chance itself is asked of the battle,
    // since it need not equal the rate.
    m_battle.escapeRate = 60;
    for (const std::int32_t expected : {70, 80, 90, 100}) {
        SCOPED_TRACE(expected);
        const std::int32_t chance = m_battle.getEscapeChance();
        // A seed whose roll fails at this chance.
        std::uint32_t seed = 1;
        // Finds a seed whose first number fails, which exists as long as the chance is below 100;
        // the fourth round starts at rate 90.
        for (;; ++seed) {
            setRandomCounter(seed);
            if (static_cast<std::int32_t>(randomUint() % 100) >= chance) {
                break;
            }
        }
        // Drawing a number moves the counter, so it is set back before the roll is worked out and
        // once more after it. The escape then draws that same number, and the log line can be
        // checked to the digit.
        setRandomCounter(seed);
        const std::uint32_t roll = randomUint() % 100;
        setRandomCounter(seed);
        m_log.clear();
        m_battle.phase = 3;
        m_battle.commandStep = 11;
        frame();
        ASSERT_EQ(m_battle.commandStep, 12);
        answerChoice(0);
        frame();
        EXPECT_TRUE(logged(2, "退却確率計算：" + std::to_string(roll) + " < " + std::to_string(chance)));
        EXPECT_EQ(m_battle.commandStep, 13);
        // The first failure takes the rate from 60 to 70, the fourth from 90 to 100.
        EXPECT_EQ(m_battle.escapeRate, expected);
    }
    // The wait, the message and the lost turn.
    m_battle.phaseTime = 0.0f;
    // With phaseTime at 0 one frame is enough to leave step 13. Step 14 then opens the message and
    // 15 holds it until a button is pressed.
    frame();
    EXPECT_EQ(m_battle.commandStep, 14);
    frame();
    EXPECT_EQ(m_battle.commandStep, 15);
    frame();
    EXPECT_EQ(m_battle.commandStep, 15) << "the message waits for the player";
    EXPECT_EQ(m_bar->getDelay(m_actor, false), -1) << "the question's preview took the icon off the bar";
    frame({kCircle});
    EXPECT_EQ(m_battle.phase, 2);
    EXPECT_EQ(m_battle.commandStep, -1);
    EXPECT_EQ(m_actor->aiWork->decided, 1);
    EXPECT_EQ(m_bar->getDelay(m_actor, false), m_bar->delayFor(m_actor, 40))
        << "the lost turn waits its action 4's delay, so the actor acts again";
    // At 100 the roll always escapes, and the rate goes no higher.
    m_battle.phase = 3;
    // The rate stands at 100 now. A roll is a remainder of 100 and so at most 99, which is below
    // the chance.
    m_battle.commandStep = 11;
    frame();
    answerChoice(0);
    frame();
    EXPECT_EQ(m_battle.phase, 7);
    EXPECT_EQ(m_battle.escapeRate, 100);
}

TEST_F(CommandPhase, TheEscapeItemAlwaysEscapesAndCostsOne) {
    ItemManager* items = m_app.getItemManager();
    m_battle.commandStep = 11;
    frame();
    // Choosing the item with none in stock costs nothing and leads back to the menu.
    answerChoice(1);
    frame();
    EXPECT_EQ(m_battle.commandStep, 1) << "no item held: back to the menu";
    items->addPartyItem(38, 2, true, true, nullptr);
    m_battle.takeInventoryCopy();
    // A rate of 0 leaves the escape to the item and not to a lucky roll. Using it sets the rate to
    // 100.
    m_battle.escapeRate = 0;
    m_battle.commandStep = 11;
    frame();
    answerChoice(1);
    frame();
    EXPECT_EQ(m_battle.phase, 7);
    EXPECT_EQ(m_battle.escapeRate, 100);
    // The player's real inventory is checked here, not the battle's copy: one of the two is gone.
    EXPECT_EQ(items->getPartyItemCount(38), 1u);
}

TEST_F(CommandPhase, TheEscapeTextsTakeOnlyTheValuesTheirCallersGive) {
    // Table texts are data: conversions beyond what the call supplies, or
    // of another kind, must neither read past the values nor write.
    std::vector<TblTool::Row> texts;
    auto text = [&](N id, const char* value) {
        texts.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", S(value)}}));
    };
    text(987, "%s%s%n of %d%%");
    text(990, "%s%p");
    text(991, "%f x%s%s");
    text(992, "%d%s");
    writeRows("t_text", texts);
    // The assignment destroys the old table, so the app's pointer is renewed at once.
    m_texts = std::make_unique<TextTable>();
    m_app.getTables().text = m_texts.get();
    m_battle.escapeRate = 40;
    const std::string chance = std::to_string(m_battle.getEscapeChance());
    m_battle.commandStep = 11;
    frame();
    ASSERT_EQ(m_battle.commandStep, 12);
    // The first %s takes the chance and the second finds no value left and gives nothing. The %n
    // stays as plain text, the %d is empty too, and %% becomes one percent sign.
    EXPECT_EQ(std::string(m_app.messageWindow.getShownText()), chance + "%n of %");
    ListMenuEntry* choices = m_app.choiceMenu.getEntries();
    ASSERT_NE(choices, nullptr);
    EXPECT_EQ(std::string(choices[0].text), chance + "%p");
    // The count 0 is an integer and the text asks for %f, so the value is converted and shown with
    // six places. The two %s behind it have no values.
    EXPECT_EQ(std::string(choices[1].text), "0.000000 x") << "no Smoke Bomb held";
    EXPECT_EQ(std::string(choices[2].text), "%d%s") << "a text given no values is shown as it stands";
}

// ---- Member change ----

TEST_F(CommandPhase, AMemberChangeSwapsTheTwoAndHandsOverTheAim) {
    BattleCharWork* bench = member(2, true);
    BattleCharWork* sick = member(3, true);
    setCondition(sick, 0x10);
    // The enemy has already chosen the actor and is holding its action, so the swap must give it a
    // new target.
    m_enemy->aiWork->state = BattleAiWork::kStateHeld;
    m_enemy->magicWork->currentTarget = m_actor;
    frame({kRight});
    ASSERT_EQ(m_battle.commandStep, 24);
    frame();
    ASSERT_EQ(m_battle.commandStep, 25);
    EXPECT_EQ(m_battle.swapWindowOpen, 1);
    // The list holds the actor at 0, the healthy member at 1 and the sick one at 2, and the cursor
    // starts on the actor.
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 25) << "the actor itself cannot be chosen";
    frame({kRight});
    EXPECT_EQ(m_battle.swapCursor, 2) << "Right moves toward the list's start and wraps";
    frame({kCircle});
    EXPECT_EQ(m_battle.commandStep, 25) << "a member with a bad condition is refused";
    frame({kLeft});
    EXPECT_EQ(m_battle.swapCursor, 0) << "Left wraps to the start";
    frame({kLeft});
    EXPECT_EQ(m_battle.swapCursor, 1);
    frame({kCircle});
    ASSERT_EQ(m_battle.commandStep, 26);
    frame();
    EXPECT_EQ(m_actor->taskId, 10);
    frame();
    EXPECT_EQ(m_battle.commandStep, 27) << "waits for the actor to leave";
    // The actor's leaving task is ended by hand, as no fighter is updated here. Until then the
    // steps must not go on to the swap.
    m_actor->taskId = BattleCharWork::kNoTask;
    frame();
    EXPECT_EQ(m_battle.commandStep, 28);
    // The two trade places in their lists, so the newcomer has the actor's slot and the order of
    // the party is kept.
    EXPECT_EQ(m_battle.activeParty[0], bench);
    EXPECT_EQ(m_battle.reserveParty[0], m_actor);
    EXPECT_EQ(m_enemy->magicWork->currentTarget, bench) << "the enemy aims at the newcomer";
    // The newcomer becomes the bar's current actor and its entry task is ended by hand, which lets
    // the last step open the menu for it.
    m_bar->currentActor = bench;
    bench->taskId = BattleCharWork::kNoTask;
    frame();
    EXPECT_EQ(m_battle.commandStep, 1);
    EXPECT_EQ(m_battle.swapPending, 0);
}

TEST_F(CommandPhase, TheMemberChangeCursorRepeatsUpToTheEndsAndTheNewcomerTakesOverTheLink) {
    BattleCharWork* bench = member(2, true);
    member(3, true);
    BattleCharWork* partner = member(4, false);
    ASSERT_TRUE(BattleTest::linkPair(m_links, m_actor, partner));
    // The first frame takes the command and the second opens the window with its candidates.
    frame({kRight});
    frame();
    ASSERT_EQ(m_battle.commandStep, 25);
    // A held direction past its repeat delay: one step a repeat, none past an end.
    auto repeat = [&](int button) {
        for (std::uint32_t b = 0; b < 26; ++b) {
            m_app.setActionHoldFrames(b, 0);
        }
        // A count of 30 is neither a new press nor too short to repeat. The phase is run by
        // itself, so a call is one repeat.
        m_app.setActionHoldFrames(static_cast<std::uint32_t>(button), 30);
        m_battle.runCommandPhase(1.0f / 60.0f);
    };
    struct Step {
        bool fresh;
        int button;
        std::int32_t cursor;
    };
    // The cursor starts at 0. A repeat stops at the ends 0 and 2, while a new press wraps from 2
    // to 0 and from 0 to 2. The last repeat leaves it on 1, the member confirmed below.
    const Step steps[] = {
        {false, kRight, 0}, {false, kLeft, 1}, {false, kLeft, 2}, {false, kLeft, 2},
        {true, kLeft, 0},   {true, kRight, 2}, {false, kRight, 1},
    };
    for (const Step& step : steps) {
        if (step.fresh) {
            frame({step.button});
        } else {
            repeat(step.button);
        }
        EXPECT_EQ(m_battle.swapCursor, step.cursor) << (step.fresh ? "pressed " : "repeated ") << step.button;
    }
    ASSERT_EQ(m_battle.swapCandidates[1], bench);
    frame({kCircle});
    ASSERT_EQ(m_battle.commandStep, 26);
    frame();
    // The link is taken off the actor as it leaves and given to the newcomer at the end, so for
    // the steps between the partner is linked to neither.
    EXPECT_EQ(m_links.getLinkPartner(m_actor, true), nullptr) << "the leaving actor's link is broken";
    m_actor->taskId = BattleCharWork::kNoTask;
    frame();
    ASSERT_EQ(m_battle.commandStep, 28);
    m_bar->currentActor = bench;
    bench->taskId = BattleCharWork::kNoTask;
    frame();
    EXPECT_EQ(m_battle.commandStep, 1);
    EXPECT_EQ(m_links.getLinkPartner(bench, true), partner) << "the newcomer takes over the link";
}

// ---- The frame's state record ----

// The names and numbers a state record is given, in order.
class NamedValues : public FrameStateWriter {
public:
    // Only whole numbers are kept, in the order they arrive. The floats, doubles and bytes are
    // dropped, so a count of the values is a count of these calls.
    void addU32(const char* name, std::uint32_t value) override { values.emplace_back(name, value); }
    void addFloat(const char*, float) override {}
    void addDouble(const char*, double) override {}
    void addBytes(const char*, const void*, std::uint32_t) override {}
    // A name can come more than once, as one id is written for each icon on the bar, so all its
    // values are returned in order.
    std::vector<std::uint32_t> of(const std::string& name) const {
        std::vector<std::uint32_t> out;
        for (const auto& [n, v] : values) {
            if (n == name) {
                out.push_back(v);
            }
        }
        return out;
    }
    std::vector<std::pair<std::string, std::uint32_t>> values;
};

TEST_F(CommandPhase, TurnsRecordTheCommandStepTheActorAndTheAtOrder) {
    // Both fighters are placed on the bar, so that the recorded order has entries to find.
    m_bar->moveIcon(m_actor, 0, false, true);
    m_bar->moveIcon(m_enemy, 30, false, true);
    m_battle.commandStep = 5;
    NamedValues turn;
    m_battle.writeFrameState(turn);
    EXPECT_EQ(turn.of("commandStep"), (std::vector<std::uint32_t>{5}));
    EXPECT_EQ(turn.of("currentActor"), (std::vector<std::uint32_t>{m_actor->getCharId()}));
    const std::vector<std::uint32_t> ids = turn.of("atOrderId");
    // Ids and keys come in pairs, one of each for an icon.
    ASSERT_EQ(ids.size(), turn.of("atOrderKey").size());
    EXPECT_NE(std::find(ids.begin(), ids.end(), m_actor->getCharId()), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), m_enemy->getCharId()), ids.end());
    // Outside the turns (the start, a scripted battle) the record keeps its old form.
    m_battle.phase = 1;
    // The same battle is recorded again with nothing but the phase changed.
    NamedValues start;
    m_battle.writeFrameState(start);
    EXPECT_TRUE(start.of("commandStep").empty());
    EXPECT_TRUE(start.of("atOrderId").empty());
    // The turn's record is longer by the step and the actor, which makes 2, and by an id and a key
    // for each icon. With two icons that would be 2 + 2 * 2 = 6 values.
    EXPECT_EQ(start.values.size() + 2 + 2 * ids.size(), turn.values.size());
}

}  // namespace
