// The message-wait, menu, shop and S-craft commands run from assembled
// scripts: operand reading, the shop's yield, the menus' waits and marks,
// and the S-craft row ops on a table written by tools/tbl.
#include <memory>
#include <utility>

#include "game/camp/field_menus.h"
#include "game/menu/extra/trial_info_menu.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;
using N = std::int64_t;
using S = std::string;

// Loads short scripts and steps them by hand, so a test can look at the menus between two resumes.
// It also builds the S-craft level table for the tests that need one.
class MessageMenuCommandsTest : public ScriptFixture {
protected:
    void TearDown() override {
        // writeBoxes() creates this table with new and leaves it in the app's tables. It is
        // deleted and cleared here so that the base teardown does not meet a freed table; without
        // a table the delete does nothing.
        delete m_app.getTables().sCraftLv;
        m_app.getTables().sCraftLv = nullptr;
        ScriptFixture::TearDown();
    }
    // Starting the thread already runs it up to the first wait, yield or end. Commands that do not
    // wait have therefore acted when this returns, with no resume needed.
    void load(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script menus\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // Resumes the thread up to n more times while it runs; the resumes taken.
    int resume(int n) {
        // A result equal to n means that each resume was used, a smaller one that the thread ended
        // early; 0 means it was not running at all.
        int taken = 0;
        for (; taken < n && m_thread.isRunning(); ++taken) {
            m_thread.update(1.0f / 60.0f);
        }
        return taken;
    }
    void writeBoxes(const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        // The file comes first: the table object made after it is given no path or rows and has to
        // find them on disk.
        writeFile("data/text/dat/t_scraftlevel.tbl", TblTool::writeTable(table));
        m_app.getTables().sCraftLv = new SCraftLvTable();
    }
    // One row with up to four slots, each a character, the craft it must know and the craft it
    // gets. The value passed as `order` doubles as the number of the app flag that marks the row
    // as done.
    static TblTool::Row box(N item, N flag, N order, std::vector<std::array<N, 3>> slots) {
        TblTool::NamedValues values = {
            {"name", S("box")}, {"itemId", item}, {"flag", flag}, {"order", order}};
        for (std::size_t n = 0; n < 4; ++n) {
            // Unused slots are filled with 0xFFFF, so a box given one slot gets 0xFFFF for chr1 to
            // chr3. Zeros would not end the list of characters.
            const std::array<N, 3> slot = n < slots.size() ? slots[n] : std::array<N, 3>{0xFFFF, 0xFFFF, 0xFFFF};
            values.push_back({"chr" + std::to_string(n), slot[0]});
            values.push_back({"from" + std::to_string(n), slot[1]});
            values.push_back({"to" + std::to_string(n), slot[2]});
        }
        return TblTool::schemaRow("SCraftLvBox", values);
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// Runs each command before a sentinel, first with no menus and no player, then with both. Operands
// must be read in full even when the command has nothing to act on.
TEST_F(MessageMenuCommandsTest, EveryCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "popup 5 0 \"Hi\"", "popup 5 3 \"#1U#2F#kLong line\"", "popup 0xFFFE 1 \"Self\"",
        "popup_close 5 0", "popup_close 0xFFFF 0", "popup_close 0xFFFF 1", "popup_close 5 1", "popup_close 5 7",
        "message_wait", "wait_confirm 100 200", "shop 3 2 1.5",
        "extra_menu 10", "extra_menu 11", "extra_menu 20 1 2", "extra_menu 21", "extra_menu 99",
        "infinity 46 1", "infinity 47 0", "infinity 47 1", "infinity 3",
        "party_select_menu 0 1 2", "party_select_menu 1", "party_select_menu 2", "party_select_menu 3",
        "party_select_menu 4 3", "party_select_menu 5", "party_select_menu 6 2", "party_select_menu 7 33",
        "party_select_menu 8", "party_select_menu 9 1 2 3 4 5 6 7 8", "party_select_menu 10 8 7 6 5 4 3 2 1",
        "party_select_menu 11", "party_select_menu 12 0 1 2 3 4", "party_select_menu 13",
        "scraft_level 0", "scraft_level 3", "scraft_level 4", "scraft_level 5", "scraft_level 6",
        "scraft_level 7", "scraft_level 9",
    };
    m_app.setFlag(915);
    // An event skip: the message waits need no input.
    m_events.m_busy = true;
    for (bool withMenus : {false, true}) {
        m_field.m_withMenus = withMenus;
        m_field.m_player = withMenus ? &m_field.addCharacter(1) : nullptr;
        if (withMenus) {
            // Gives the popup commands that name character 5 a target in the second pass.
            m_field.addCharacter(5);
        }
        for (const std::string& command : commands) {
            m_script.setVar(63, 0);
            // Menus opened by the previous command are closed here. Otherwise a wait such as
            // `extra_menu 11` or `party_select_menu 1` would find one open and hold past the three
            // resumes.
            m_field.m_extra.close();
            m_field.m_vardan.close();
            m_field.m_partySelect.close();
            load("  " + command + "\n  set_int_var 63 [ 1 ]");
            // Waits and the shop's yield end within a few resumes here.
            (void)resume(3);
            expectSentinelRan(m_script, m_thread, command);
        }
    }
    for (const char* command :
         {"shop 3 2 1.5", "party_select_menu 9 1 2 3 4 5 6 7 8", "wait_confirm 1 2", "popup 5 0 \"Hi\"", "popup_close 5 1"}) {
        expectCutCommandEnds(m_script, m_thread, command);
    }
}

TEST_F(MessageMenuCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    // The text holds colour codes and an escaped control character, and shop has a negative
    // operand: these must survive disassembly for the second assembly to give the same bytes.
    const std::string source = R"(.script menus
.function Main
Main:
  popup 5 3 "#1Ucut\x02page"
  popup_close 0xFFFF 1
  message_wait
  wait_confirm 100 200
  shop 3 -2 1.5
  extra_menu 20 1 2
  extra_menu 11
  party_select_menu 12 0 1 2 3 4
  party_select_menu 9 1 2 3 4 5 6 7 8
  party_select_menu 7 33
  party_select_menu 5
  scraft_level 6
  end
)";
    const ScriptTool::Bytes first = assembled(source);
    const ScriptTool::Bytes second = assembled(ScriptTool::disassemble(first));
    EXPECT_EQ(first, second);
}

// The shop opens and moves on, yet the thread waits for the next frame.
TEST_F(MessageMenuCommandsTest, ShopOpensAndYieldsOnce) {
    load("  shop 12 -3 2.5\n  set_int_var 63 [ 1 ]");
    EXPECT_TRUE(m_field.m_shop.isOpen());
    EXPECT_EQ(m_field.m_shop.m_shopId, 12);
    // The kind is read as signed: -3 arrives as -3 and not as a large positive number.
    EXPECT_EQ(m_field.m_shop.m_kind, -3);
    EXPECT_FLOAT_EQ(m_field.m_shop.m_value, 2.5f);
    EXPECT_EQ(m_script.getVar(63), 0) << "the shop ends the frame";
    EXPECT_TRUE(m_thread.isRunning());
    // Exactly one resume is taken: the thread goes on after the shop, sets the variable and ends
    // within it, although the shop is still open.
    EXPECT_EQ(resume(1), 1);
    EXPECT_EQ(m_script.getVar(63), 1) << "the next frame goes on past the shop";
    EXPECT_FALSE(m_thread.isRunning());
}

// A mission screen that stays open until told, closing over one update.
class ScriptedMissionScreen : public MissionScreenBase {
public:
    // Keeps the two flags for the test and goes to state 2, open. The other states are 1 for
    // closing and 0 for closed.
    bool openScreen(bool withWipe, bool fromMenu) override {
        s_opened = {withWipe, fromMenu};
        m_state = 2;
        return true;
    }
    // Closing counts as open, which is what keeps the script waiting for one more update after
    // leave().
    bool isScreenOpen() const override { return m_state != 0; }
    void drawScreen() override {}
    std::int32_t getScreenState() const override { return m_state; }
    std::int32_t getCurrentList() const override { return 1; }
    // Moves closing on to closed and leaves the other states alone, so the screen cannot end
    // unless leave() was called first.
    void update(float) override { m_state = m_state == 1 ? 0 : m_state; }
    void leave() { m_state = 1; }
    // Static because the screen is created inside the maker, where the test has no hand on the
    // object.
    static inline std::pair<bool, bool> s_opened;
    std::int32_t m_state = 0;
};

TEST_F(MessageMenuCommandsTest, TheMissionScreenOpensFromTheScriptAndIsWaitedFor) {
    m_field.m_withMenus = true;
    // Has to be installed before the script runs, since the open command asks the maker for its
    // screen. It is taken out again at the end so that later tests do not get this one.
    setMissionScreenMaker([]() -> MissionScreenBase* { return new ScriptedMissionScreen(); });
    load("  infinity 46 1\n  infinity 47 1\n  set_int_var 63 [ 1 ]");
    auto* screen = static_cast<ScriptedMissionScreen*>(m_field.m_extra.getMissionScreen());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ScriptedMissionScreen::s_opened, (std::pair<bool, bool>{false, true})) << "no wipe, the byte passed on";
    EXPECT_EQ(resume(3), 3);
    EXPECT_EQ(m_script.getVar(63), 0) << "waits while the screen is open";
    screen->leave();
    // leave() only puts the screen in state 1, which isScreenOpen() still reports as open, so this
    // resume is spent waiting.
    EXPECT_EQ(resume(1), 1);
    EXPECT_EQ(m_script.getVar(63), 0) << "closing still counts";
    // This update takes the screen from closing to closed, but the object stays: the script has
    // yet to see the closed state.
    m_field.m_extra.update(0.0f);
    EXPECT_NE(m_field.m_extra.getMissionScreen(), nullptr) << "opened by a script: kept until it is closed";
    EXPECT_EQ(resume(1), 1);
    EXPECT_EQ(m_script.getVar(63), 1);
    // The last resume both frees the screen and goes on to the sentinel, so no extra frame passes
    // between them.
    EXPECT_EQ(m_field.m_extra.getMissionScreen(), nullptr) << "closed by the command";
    setMissionScreenMaker(nullptr);
}

TEST_F(MessageMenuCommandsTest, GiantRobotScreensOpenOnlyWithAMainCrewAndAreWaitedFor) {
    // The excluded characters are not the crew: neither screen opens.
    CharacterList ids;
    ids.m_ids[0] = 7;
    ids.m_count = 1;
    m_app.setExclusionList(ids);
    // A crew in the extra list alone is not enough. With the main list empty, both open commands
    // are read and do nothing.
    m_app.editVardanPartyExtra().records[0] = {10, 810, 0xFFFF};
    m_app.editVardanPartyExtra().count = 1;
    load("  extra_menu 10\n  extra_menu 20 4 5");
    EXPECT_FALSE(m_field.m_extra.isOpen(0, true)) << "no pilot in the main list";
    EXPECT_FALSE(m_field.m_vardan.isOpen());

    m_app.editVardanParty().records[0] = {11, 811, 0xFFFF};
    m_app.editVardanParty().count = 1;
    load("  extra_menu 11\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1) << "no extra screen open: the wait goes on at once";

    m_script.setVar(63, 0);
    load("  extra_menu 10\n  extra_menu 11\n  set_int_var 63 [ 1 ]");
    EXPECT_TRUE(m_field.m_extra.isOpen(0, false));
    EXPECT_EQ(resume(3), 3);
    EXPECT_EQ(m_script.getVar(63), 0) << "waits while the screen is open";
    // Closing takes two steps: closeScreen() starts it and the update below completes it. The
    // resume between them shows that the wait covers both.
    m_field.m_extra.closeScreen(0);
    EXPECT_EQ(resume(1), 1);
    EXPECT_EQ(m_script.getVar(63), 0) << "a closing screen still counts";
    m_field.m_extra.update(0.0f);
    EXPECT_EQ(resume(1), 1);
    EXPECT_EQ(m_script.getVar(63), 1);

    // The party menu marks the state word while it is open; the wait clears
    // it only with the cinematic bars on.
    m_app.setStateFlags(0);
    load("  extra_menu 20 4 5\n  extra_menu 21");
    EXPECT_TRUE(m_field.m_vardan.isOpen());
    EXPECT_EQ(m_field.m_vardan.m_openA, 4);
    EXPECT_EQ(m_field.m_vardan.m_openB, 5);
    EXPECT_EQ(m_app.getStateFlags(), 0x20000u);
    m_field.m_vardan.close();
    (void)resume(1);
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_EQ(m_app.getStateFlags(), 0x20000u) << "bars off: the bit stays";
    // Opened directly and not by a script, so the bit in the state word is the one left over from
    // the case before.
    m_field.m_vardan.open(1, 1);
    load("  extra_menu 21");
    // Switched on after the script is loaded and before the resume that ends the wait, since it is
    // the end of the wait that decides whether the bit is cleared.
    m_script.m_eventMode = 1;
    m_field.m_vardan.close();
    (void)resume(1);
    EXPECT_EQ(m_app.getStateFlags(), 0u);
}

TEST_F(MessageMenuCommandsTest, PartySelectMenuOps) {
    load("  party_select_menu 0 3 4\n  party_select_menu 4 2\n  party_select_menu 6 5\n"
         "  party_select_menu 7 33\n  party_select_menu 7 4\n  party_select_menu 9 1 2 3 4 5 6 7 8\n"
         "  party_select_menu 10 8 7 6 5 4 3 2 1\n  party_select_menu 12 1 9 9 9 9\n"
         "  party_select_menu 12 0 1 2 3 4");
    const ScriptTest::FakePartySelectMenu& menu = m_field.m_partySelect;
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(menu.m_captureBackground, 3);
    EXPECT_EQ(menu.m_openOptions, 4);
    EXPECT_EQ(m_app.getStateFlags() & 0x20000u, 0x20000u);
    // Row numbers wrap at 32: 33 gives bit 1, or 0x02, and 4 gives bit 4, or 0x10, which together
    // make 0x12.
    EXPECT_EQ(menu.m_scriptRowMask, 0x12u) << "bit 33 is bit 1 of the mask";
    EXPECT_EQ(menu.m_rowTargetCount, 8);
    EXPECT_EQ(menu.m_rowTargetTeam[0], 1);
    EXPECT_EQ(menu.m_rowTargetTeam[7], 8);
    // The first team of `party_select_menu 10` is the target and the seven after it are the
    // sources: 8 takes in 7, 6, 5, 4, 3, 2 and 1.
    EXPECT_EQ(menu.m_mergeTargetTeam, 8);
    EXPECT_EQ(menu.m_mergeSourceCount, 7);
    EXPECT_EQ(menu.m_mergeSourceTeams[0], 7);
    EXPECT_EQ(menu.m_mergeSourceTeams[7], -1) << "an eighth source never stands";
    // The log keeps the order of the script. The row mask and the team lists are not in it, since
    // the commands write those straight into the menu's fields.
    EXPECT_EQ(menu.m_calls, (std::vector<std::string>{"spares 2", "split 5", "three 1 9 9 9 9", "three 0 1 2 3 4"}));

    // The lists stop at the first team above 14.
    load("  party_select_menu 9 2 3 20 1 1 1 1 1\n  party_select_menu 10 9 3 4 15 1 1 1 1");
    // Teams 2 and 3 are taken and 20 ends the list, so the 1s behind it do not count although they
    // are valid teams and their operands are still read.
    EXPECT_EQ(menu.m_rowTargetCount, 2);
    EXPECT_EQ(menu.m_rowTargetTeam[1], 3);
    EXPECT_EQ(menu.m_mergeTargetTeam, 9);
    // Target 9 is not part of the count: sources 3 and 4 are taken, then 15 ends the list.
    EXPECT_EQ(menu.m_mergeSourceCount, 2);
    EXPECT_EQ(menu.m_mergeSourceTeams[1], 4);

    load("  party_select_menu 5\n  party_select_menu 8\n  party_select_menu 11");
    EXPECT_EQ(menu.m_calls.back(), "restore");
    EXPECT_EQ(menu.m_scriptRowMask, 0u);
    EXPECT_EQ(menu.m_rowTargetCount, 0);
    EXPECT_EQ(menu.m_mergeSourceCount, 0);
    // With no merge set up the target is -1, not 0.
    EXPECT_EQ(menu.m_mergeTargetTeam, -1);

    // The wait holds while the menu is open.
    load("  party_select_menu 1\n  set_int_var 63 [ 1 ]");
    // The menu has been open since the first script of this test, so the wait holds without
    // anything being opened here.
    EXPECT_EQ(resume(2), 2);
    EXPECT_EQ(m_script.getVar(63), 0);
    m_field.m_partySelect.close();
    (void)resume(1);
    EXPECT_EQ(m_script.getVar(63), 1);

    // The player setting: stored from the player, applied back.
    ScriptTest::FakeCharacter& player = m_field.addCharacter(4);
    player.m_position[0] = 3.0f;
    m_field.m_player = &player;
    // Both run in one script: the first stores the player's id and position, the second applies
    // what was just stored, so their order matters.
    load("  party_select_menu 2\n  party_select_menu 3");
    EXPECT_TRUE(m_field.m_partySwitch.m_stored);
    EXPECT_EQ(m_field.m_partySwitch.m_playerId, 4);
    EXPECT_FLOAT_EQ(m_field.m_partySwitch.m_position[0], 3.0f);
    EXPECT_EQ(m_field.m_appliedPlayer, 4);
}

TEST_F(MessageMenuCommandsTest, SCraftLevelOpsOnTheRowOfWork23) {
    GameAppTest::StoreFixture store;
    ItemManager& items = *m_app.getItemManager();
    // Character 1 knows craft 100 (its S-craft) and will learn 101; 2 already
    // knows both of its crafts; 3 knows neither.
    m_app.learnCraft(1, 100);
    // Besides knowing the craft, character 1 has it set as the current S-craft, so the upgrade has
    // to change both places.
    items.area().sCraft[1] = 100;
    // Condition 33 counts in work 400.
    m_app.getMissionTracker().tables().setConditionWork(MissionMgr::counterCode(33), 400);
    m_app.learnCraft(2, 200);
    m_app.learnCraft(2, 201);
    // Item 800 has the option byte set and done-flag 900, with characters 1 to 3 in slots 0 to 2.
    // Item 801 has the option byte clear.
    std::vector<TblTool::Row> rows = {box(800, 1, 900, {{1, 100, 101}, {2, 200, 201}, {3, 300, 301}}),
                                      box(801, 0, 0, {{1, 100, 101}})};
    // Eight more rows with done-flags 910 to 917. Together with flag 900 they allow a count of 9,
    // one more than the trophy limit.
    for (N n = 0; n < 8; ++n) {
        rows.push_back(box(810 + n, 1, 910 + n, {}));
    }
    writeBoxes(rows);
    // Work 23 holds the item id that selects the row for the scraft_level commands that follow.
    m_app.setWork(23, 800);

    load("  scraft_level 5");
    EXPECT_EQ(m_script.m_intResult, 1) << "the row's option byte is set";
    load("  scraft_level 6");
    // Character 1 knows 100 but not 101 and counts. Character 2 already has 201, and character 3
    // lacks 300, so neither of them does.
    EXPECT_EQ(m_script.m_intResult, 1) << "only character 1 can upgrade";

    // Work 99 picks the slot of the row. With 99 there is no such slot, and the command must leave
    // the crafts alone.
    m_app.setWork(99, 99);
    load("  scraft_level 3");
    EXPECT_FALSE(m_app.hasLearnedCraft(1, 101)) << "a slot outside 0-3 reads nothing";
    // Slot 0 is character 1, going from craft 100 to 101.
    m_app.setWork(99, 0);
    load("  scraft_level 3");
    EXPECT_TRUE(m_app.hasLearnedCraft(1, 101));
    EXPECT_FALSE(m_app.hasLearnedCraft(1, 100)) << "the old craft goes";
    EXPECT_EQ(items.getSCraft(1), 101) << "the set craft follows";
    m_app.setWork(99, 2);
    load("  scraft_level 3");
    EXPECT_FALSE(m_app.hasLearnedCraft(3, 301)) << "a character without the old craft learns nothing";

    load("  scraft_level 7\n  scraft_level 4");
    // Command 7 sets the row's done-flag and command 4 then counts the rows with theirs set, so in
    // this order the count is already 1.
    EXPECT_TRUE(m_app.checkFlag(900));
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(33), 1);
    EXPECT_FALSE(m_app.isTrophyReported(35));
    for (N n = 0; n < 8; ++n) {
        m_app.setFlag(static_cast<std::uint16_t>(910 + n));
    }
    load("  scraft_level 4");
    // Flag 900 and the flags 910 to 917 make 1 + 8 = 9, and 9 is more than 8, so the trophy is
    // reported as well.
    EXPECT_EQ(m_app.getMissionTracker().getCondValue(33), 9);
    EXPECT_TRUE(m_app.isTrophyReported(35)) << "more than 8 rows with their flag set";
    EXPECT_TRUE(store.storedAsAchieved(35));

    m_app.setWork(23, 801);
    load("  scraft_level 5");
    EXPECT_EQ(m_script.m_intResult, 0);
    load("  scraft_level 6");
    EXPECT_EQ(m_script.m_intResult, 0) << "without the option no character counts";

    m_app.setWork(23, 5);
    // Reset first: the flag is still set from command 7 above and would hide whether the command
    // had set it again.
    m_app.resetFlag(900);
    load("  scraft_level 7");
    EXPECT_FALSE(m_app.checkFlag(900)) << "no row: nothing happens";
}

// A lottery, trial list or reward menu that a test drives: open until told,
// its states, result and presentation waits as set.
class ScriptedExtraScreen : public ExtraScreenBase {
public:
    // Registers itself under its kind, so a test can reach a screen that a command created and see
    // later whether it was freed.
    explicit ScriptedExtraScreen(std::uint32_t kind) : m_kind(kind) { s_last[kind] = this; }
    // Clears the slot of its kind no matter which object is registered there, so a replacement
    // stays visible only if the old screen is destroyed before the new one is made.
    ~ScriptedExtraScreen() override { s_last[m_kind] = nullptr; }
    void openScreen(bool flagA) override {
        m_flagA = flagA;
        m_open = 2;
    }
    void update(float) override { m_open = m_open == 1 ? 0 : m_open; }
    // Open always counts, closing only when the caller asks for it. The two modes of the lottery
    // wait differ in just this argument.
    bool isScreenOpen(bool countClosing) const override { return m_open == 2 || (countClosing && m_open == 1); }
    std::int32_t getGachaState() const override { return m_state; }
    std::int32_t getGachaResult() const override { return m_result; }
    void setGachaValue(std::int32_t key) override { m_key = key; }
    bool isRevealIdle() const override { return m_idle; }
    // True means still busy, so the script keeps waiting; the same holds for waitResultClosed().
    bool waitResultShown() override { return m_busyA; }
    bool waitResultClosed() override { return m_busyB; }
    // Indexed directly by kind, 1 to 3; entry 0 stays unused in these tests.
    static inline ScriptedExtraScreen* s_last[4] = {};
    std::uint32_t m_kind;
    std::uint8_t m_open = 0;
    bool m_flagA = false;
    std::int32_t m_state = 0;
    std::int32_t m_result = 0;
    std::int32_t m_key = -1;
    bool m_idle = true;
    bool m_busyA = false;
    bool m_busyB = false;
};

class ExtraScreenCommands : public MessageMenuCommandsTest {
protected:
    void SetUp() override {
        MessageMenuCommandsTest::SetUp();
        m_field.m_withMenus = true;
    }
    void TearDown() override {
        // The makers and queries are set through free functions and not on the fixture, so they
        // are removed here to keep them from reaching the next test.
        for (std::uint32_t kind = 1; kind <= 3; ++kind) {
            setExtraScreenMaker(kind, nullptr);
            setExtraScreenContentQuery(kind, nullptr);
        }
        MessageMenuCommandsTest::TearDown();
    }
    // Called by the tests that want screens. Without it the open commands find no maker, which one
    // test relies on.
    static void installMakers() {
        for (std::uint32_t kind = 1; kind <= 3; ++kind) {
            setExtraScreenMaker(kind, [](std::uint32_t k) -> ExtraScreenBase* { return new ScriptedExtraScreen(k); });
        }
    }
    // Runs the lines, then the sentinel; resumes until it ran or n frames
    // passed. The frames it waited.
    int waited(const std::string& lines, int n = 5) {
        m_script.setVar(63, 0);
        load(lines + "\n  set_int_var 63 [ 1 ]");
        int frames = 0;
        // Returns 0 when the sentinel ran during load itself. A result of n may mean that it ran
        // on the last frame or not at all, which is why callers compare with "less than n" to
        // prove that a wait ended.
        while (m_script.getVar(63) == 0 && frames < n) {
            resume(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(ExtraScreenCommands, WithoutTheirScreensTheWaitsEndAtOnce) {
    // No maker: nothing opens, the closing waits go on, the queries answer 0.
    for (const char* lines : {"  infinity 29 1\n  infinity 30 1", "  infinity 27\n  infinity 28",
                              "  infinity 36\n  infinity 37 1\n  infinity 41\n  infinity 45",
                              "  infinity 16 var:3\n  infinity 17\n  infinity 31\n  infinity 35"}) {
        // Zero frames: the wait commands must not cost even a single yield when there is no screen
        // to wait for.
        EXPECT_EQ(waited(lines), 0) << lines;
    }
    EXPECT_FALSE(m_field.m_extra.isOpen(5, true));
    // A value the query would not give, so the 0 below must have been written by the command and
    // is not left from before.
    m_script.m_intResult = -7;
    load("  infinity 32");
    EXPECT_EQ(m_script.m_intResult, 0);
    m_script.m_intResult = -7;
    load("  infinity 26");
    EXPECT_EQ(m_script.m_intResult, 0);
}

TEST_F(ExtraScreenCommands, TheLotteryIsOpenedDrivenAndWaitedFor) {
    installMakers();
    load("  infinity 29 1");
    ScriptedExtraScreen* gacha = ScriptedExtraScreen::s_last[1];
    ASSERT_NE(gacha, nullptr);
    EXPECT_TRUE(gacha->m_flagA) << "the byte is the no-list flag";
    EXPECT_TRUE(m_field.m_extra.isOpen(1, false));
    load("  infinity 16 var:3");
    // The operand is a variable reference, so the screen must receive the variable's value and not
    // its number.
    EXPECT_EQ(gacha->m_key, m_script.getVar(3));
    gacha->m_result = 6;
    m_script.m_intResult = -7;
    load("  infinity 32");
    EXPECT_EQ(m_script.m_intResult, 6);
    // The reveal and the busy states hold the script.
    struct Case {
        const char* command;
        std::int32_t state;
        bool idle;
        bool waits;
    };
    // Command 17 waits for the reveal to be idle whatever the state. Command 31 holds in states 4
    // and 7 and lets go at 8, while command 35 still holds at 8 and lets go at 3.
    const Case cases[] = {{"  infinity 17", 0, false, true}, {"  infinity 17", 4, true, false},
                          {"  infinity 31", 4, true, true},  {"  infinity 31", 7, true, true},
                          {"  infinity 31", 8, true, false}, {"  infinity 35", 8, true, true},
                          {"  infinity 35", 3, true, false}};
    for (const Case& c : cases) {
        gacha->m_state = c.state;
        gacha->m_idle = c.idle;
        // Three frames used out of three is taken as holding; a command that does not hold lets
        // the sentinel run earlier.
        EXPECT_EQ(waited(c.command, 3) == 3, c.waits) << c.command << " in state " << c.state;
    }
    gacha->m_state = 0;
    gacha->m_idle = true;
    // Mode 0 waits only while open; mode 1 also through closing, then frees.
    gacha->m_open = 1;
    EXPECT_EQ(waited("  infinity 30 0"), 0) << "closing is not open";
    EXPECT_NE(ScriptedExtraScreen::s_last[1], nullptr) << "mode 0 keeps the screen";
    EXPECT_EQ(waited("  infinity 30 1", 3), 3) << "closing still counts";
    // Brings the screen from closing to closed. It is still allocated after this, and the next
    // wait in mode 1 is what frees it.
    m_field.m_extra.update(0.0f);
    EXPECT_LT(waited("  infinity 30 1"), 5);
    EXPECT_EQ(ScriptedExtraScreen::s_last[1], nullptr) << "freed by the wait";
}

TEST_F(ExtraScreenCommands, TheTrialListAndTheRewardMenu) {
    installMakers();
    // The two screens sit in separate slots, so opening the reward menu leaves the trial list in
    // place.
    load("  infinity 27\n  infinity 36");
    ScriptedExtraScreen* trials = ScriptedExtraScreen::s_last[2];
    ScriptedExtraScreen* rewards = ScriptedExtraScreen::s_last[3];
    ASSERT_NE(trials, nullptr);
    ASSERT_NE(rewards, nullptr);
    // Whether trials are held is the trial screen's table query, with or
    // without a list.
    setExtraScreenContentQuery(ExtraMenuSet::kTrialScreen, &TrialInfoMenu::hasHeldTrials);
    // One box whose item is 3700. The query then depends on whether the party holds that item,
    // which it does not yet.
    writeBoxes({box(3700, 0, 0, {})});
    m_script.m_intResult = -7;
    load("  infinity 26");
    EXPECT_EQ(m_script.m_intResult, 0) << "its key item is not held";
    TblTool::Table itemRows;
    itemRows.rows = {TblTool::schemaRow("item", {{"id", N{3700}}, {"stackMax", N{99}}, {"name", S("Trial key")}})};
    writeFile("data/text/dat/t_item.tbl", TblTool::writeTable(itemRows));
    const auto itemTable = std::make_unique<ItemTable>();
    // Lent to the app's tables for the item to be added and queried. It is set back to null
    // further down, before the local table is destroyed.
    m_app.getTables().item = itemTable.get();
    ASSERT_EQ(m_app.getItemManager()->addPartyItem(3700, 1), 1u);
    load("  infinity 26");
    m_app.getTables().item = nullptr;
    EXPECT_EQ(m_script.m_intResult, 1);
    rewards->m_busyA = true;
    EXPECT_EQ(waited("  infinity 41", 3), 3);
    rewards->m_busyA = false;
    rewards->m_busyB = true;
    // Command 41 passes now that its busy flag is off, so the three frames are spent in command
    // 45, which looks at the other flag.
    EXPECT_EQ(waited("  infinity 41\n  infinity 45", 3), 3) << "41 done, 45 waits";
    rewards->m_busyB = false;
    EXPECT_LT(waited("  infinity 45"), 5);
    // Sub-command 28 waits through closing and frees the trial list.
    trials->m_open = 1;
    EXPECT_EQ(waited("  infinity 28", 2), 2);
    m_field.m_extra.update(0.0f);
    EXPECT_LT(waited("  infinity 28"), 5);
    EXPECT_EQ(ScriptedExtraScreen::s_last[2], nullptr);
    // The reward menu open again is refused; once the player closed it with
    // no script waiting to free it, opening makes a new one.
    load("  infinity 36");
    // Same object as before: a screen that is still open is kept, not replaced.
    EXPECT_EQ(ScriptedExtraScreen::s_last[3], rewards);
    // Closed, but the object is still there because no script waited for it. The next open must
    // throw it away and build another.
    rewards->m_open = 0;
    load("  infinity 36");
    // Not null also shows the order of the replacement: had the old screen been destroyed after
    // the new one was made, its destructor would have cleared this slot.
    ASSERT_NE(ScriptedExtraScreen::s_last[3], nullptr);
    EXPECT_EQ(ScriptedExtraScreen::s_last[3]->m_open, 2);
    // The field's exit frees what is left.
    (void)m_field.m_extra.close();
    EXPECT_EQ(ScriptedExtraScreen::s_last[3], nullptr);
}

TEST_F(MessageMenuCommandsTest, ThePartyPresetOfTheBoxOfWork23) {
    // Only the characters of the slots matter here, so the crafts are 0. The unused fourth slot
    // holds 0xFFFF, which ends the party list.
    writeBoxes({box(3600, 0, 1, {{4, 0, 0}, {9, 0, 0}, {2, 0, 0}})});
    for (const std::uint16_t id : {1, 5}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    // Character 9 is in the box and 20 is not, and both are down; 4 is in the box with 35 left.
    // The three separate who is revived from who is merely put in the party.
    m_app.getCharacterStatus(9)->hp = 0;
    m_app.getCharacterStatus(20)->hp = 0;
    m_app.getCharacterStatus(4)->hp = 35;
    // No box of that item: the party stays.
    m_app.setWork(23, 3601);
    load("  infinity 23");
    ASSERT_EQ(m_app.getPartyList().m_count, 2u);
    // With no matching box the command stops before the reviving step too, so character 9 stays at
    // 0.
    EXPECT_EQ(m_app.getCharacterStatus(9)->hp, 0);
    m_app.setWork(23, 3600);
    load("  infinity 23");
    const CharacterList& party = m_app.getPartyList();
    ASSERT_EQ(party.m_count, 3u) << "the box's three, ending at the first 0xFFFF";
    // The preset replaces the party of 1 and 5 and does not add to it, keeping the order of the
    // slots: 4, 9, 2.
    EXPECT_EQ(party.at(0), 4);
    EXPECT_EQ(party.at(1), 9);
    EXPECT_EQ(party.at(2), 2);
    EXPECT_EQ(m_app.getCharacterStatus(9)->hp, 1);
    EXPECT_EQ(m_app.getCharacterStatus(20)->hp, 1) << "every character down stands again";
    // Reviving raises 0 to 1 and leaves other values alone; 35 is neither topped up nor lowered.
    EXPECT_EQ(m_app.getCharacterStatus(4)->hp, 35);
}

}  // namespace

namespace {

TEST_F(ExtraScreenCommands, ALotteryDrawingAndARewardPresentationRunAnEvent) {
    installMakers();
    ExtraMenuSet& extras = m_field.m_extra;
    EXPECT_FALSE(extras.isRunningEvent(true)) << "no screen";
    load("  infinity 29 0");
    ScriptedExtraScreen* gacha = ScriptedExtraScreen::s_last[1];
    ASSERT_NE(gacha, nullptr);
    // The pairs sit on both edges of the running range: 3 is outside and 4 inside, 9 is inside and
    // 10 outside.
    for (const auto& [state, running] :
         std::vector<std::pair<std::int32_t, bool>>{{2, false}, {3, false}, {4, true}, {7, true}, {9, true}, {10, false}}) {
        gacha->m_state = state;
        EXPECT_EQ(extras.isRunningEvent(false), running) << "lottery state " << state;
    }
    // Back to a state that does not count as running, so the answers below depend on the reward
    // menu alone.
    gacha->m_state = 2;
    load("  infinity 36");
    ASSERT_NE(ScriptedExtraScreen::s_last[3], nullptr);
    EXPECT_FALSE(extras.isRunningEvent(false)) << "the reward menu alone";
    // The reward menu counts only together with the flag passed in: the same open menu gave false
    // just above.
    EXPECT_TRUE(extras.isRunningEvent(true)) << "with the menu script thread running";
    ScriptedExtraScreen::s_last[3]->m_open = 0;
    EXPECT_FALSE(extras.isRunningEvent(true)) << "a closed reward menu drives nothing";
    extras.closeAll();
    EXPECT_EQ(ScriptedExtraScreen::s_last[1], nullptr);
    EXPECT_EQ(ScriptedExtraScreen::s_last[3], nullptr);
    // Closing again with nothing left must pass without touching the screens freed by the first
    // call.
    extras.closeAll();
}

}  // namespace
