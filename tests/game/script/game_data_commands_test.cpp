/*
 * Runs short assembled scripts of the party, event, character and save-data commands and checks
 * what they change. A test prepares the application, the field and the event control, and run()
 * wraps its lines in a function Main, loads them into the script and resumes the thread a few
 * times. Results come back through script variables, which the scripts fill from a command's value
 * with cmd{ }, and through the calls and log lines that the fixture records. The thread is
 * initialised once in SetUp, so a test has to initialise it again before each further run.
 */
#include "game/tables/text_tables.h"
#include "tests/game/script/script_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::ScriptFixture;

class GameDataCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        m_thread.init();
    }
    // Runs the lines as function Main (resumed until it ends, at most 5 times).
    void run(const std::string& lines, const std::string& name = "data") {
        // A failed ASSERT returns from this helper only, so the test's own checks still run after
        // it.
        ASSERT_TRUE(loadSource(m_script, ".script " + name + "\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        // Five resumes are enough for commands that merely yield. A command that waits for the
        // field is still running afterwards, and the tests of waits rely on that.
        for (int resume = 0; resume < 5 && m_thread.isRunning(); ++resume) {
            m_thread.update(1.0f / 60.0f);
        }
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// A sentinel after each mode proves that the mode's operands were consumed exactly.
TEST_F(GameDataCommandsTest, EveryModeConsumesItsOperands) {
    // Mode 13 of party_cmd reads a fixed 24 ids and mode 20 a fixed 30, whatever number of them is
    // of use.
    const std::string ids24 = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24";
    const std::string ids30 = ids24 + " 25 26 27 28 29 30";
    const std::vector<std::string> commands = {
        "party_cmd 0 5", "party_cmd 1 5", "party_cmd 2 1", "party_cmd 3", "party_cmd 4 5", "party_cmd 5 5",
        "party_cmd 6 0xFFFE", "party_cmd 7", "party_cmd 8 3 1.0 2.0 0", "party_cmd 9 5", "party_cmd 10 5",
        "party_cmd 11 5", "party_cmd 12 5 6", "party_cmd 13" + ids24, "party_cmd 14 1", "party_cmd 15 1",
        "party_cmd 16", "party_cmd 17 5", "party_cmd 18 0", "party_cmd 19", "party_cmd 20" + ids30,
        "party_cmd 21 5", "party_cmd 22 5 6", "party_cmd 23 5", "party_cmd 24", "party_cmd 25", "party_cmd 26",
        "party_cmd 27 1", "party_cmd 28 0", "party_cmd 29 2", "party_cmd 30 5", "party_cmd 31 0", "party_cmd 32",
        "retired_cmd 0 7", "retired_cmd 1", "retired_cmd 3 1", "retired_cmd 20 1", "retired_cmd 4 0x10",
        "retired_cmd 8 0x10", "retired_cmd 10 \"a\" \"bc\"", "retired_cmd 12 \"abc\" 4", "retired_cmd 13 1 2",
        "retired_cmd 15 9", "retired_cmd 16 9 1", "retired_cmd 17 \"x\"", "retired_cmd 30",
        "event_cmd 0 2", "event_cmd 1 5", "event_cmd 2 0", "event_cmd 3 var:1", "event_cmd 4 0", "event_cmd 5 7",
        "event_cmd 6", "event_cmd 7 0", "event_cmd 8", "event_cmd 9 1", "event_cmd 10", "event_cmd 11 1",
        "event_cmd 12", "event_cmd 13 4", "event_cmd 14", "event_cmd 15 5", "event_cmd 16", "event_cmd 17",
        "event_cmd 18 0", "event_cmd 19 1", "event_cmd 20 3", "event_cmd 21 2", "event_cmd 22 10326",
        "event_cmd 23 0xFFF8", "event_cmd 24",
        "head_look_cmd 0 1.0", "head_look_cmd 1 1.0", "head_look_cmd 2", "head_look_cmd 3", "head_look_cmd 4",
        "chr_in_range 0 5 6 2.0 1", "chr_in_range 1 5", "chr_pair_list 3 -1", "chr_pair_list 4 5",
        "chr_pair_list 5 5 1 2", "chr_pair_list 6", "set_app_mode 0 3", "set_app_mode 1", "random_chr_pick 0",
        "random_chr_pick 1 5", "random_chr_pick 2", "random_chr_pick 3", "scp_menu_chr_flag_cmd 3 5 0x10",
        "set_chr_name \"Name\" 5", "skip_byte 9", "add_work_pair 2", "set_work_random_party 30 3",
        "game_data_cmd 2 0", "clear_work_pair", "get_saved_counter 3", "test_status 0x10", "get_thread_value",
        "get_chr_name_value 5 0", "apply_patch 2",
    };
    // Most commands in the list that name a character use 5 or 6, so with these two present they
    // get past the lookup.
    m_field.addCharacter(5);
    m_field.addCharacter(6);
    for (const std::string& command : commands) {
        // Each command starts on a fresh thread, so a wait left by one cannot reach the next.
        m_thread.init();
        run("  " + command + "\n  set_int_var 63 [ 1 ]");
        EXPECT_EQ(m_script.getVar(63), 1) << command;
        EXPECT_FALSE(m_thread.isRunning()) << command;
        EXPECT_FALSE(logged(1, "reads past the end")) << command;
    }
}

TEST_F(GameDataCommandsTest, WorkPairsCountersAndStatus) {
    m_app.setWork(10, 10);
    m_app.setWork(11, 20);
    m_app.setSavedCounter(23, 230);
    m_app.setStateFlags(0x20);
    // Without the application's field map nothing is built, so the list is
    // not read back from a stale image.
    ItemList& items = m_app.getSaveAreas()->itemArea.partyItems;
    items.reset();
    ASSERT_EQ(items.pushBack({300, 2, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(items.pushBack({301, 0, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(items.pushBack({302, 5, 0, 0}), Zizuz::ZE_RESULT_NO_ERROR);
    run(R"(
  add_work_pair -3
  set_int_var 0 [ work:10 ]
  set_int_var 1 [ work:11 ]
  add_work_pair 5
  set_int_var 2 [ work:10 ]
  set_int_var 3 [ work:11 ]
  set_int_var 4 [ cmd{ test_status 0x30 } ]
  set_int_var 5 [ cmd{ get_saved_counter 23 } ]
  set_int_var 6 [ cmd{ get_saved_counter 24 } ]
  clear_work_pair
  set_int_var 7 [ work:10 work:11 + ]
  apply_patch 4
  apply_patch 2
  game_data_cmd 0 0
  set_app_mode 0 9
)");
    // Adding -3 lowers only the first work: 10 becomes 7 and 20 stays. Adding 5 raises both, to 12
    // and 25. The status test masks 0x20 with 0x30 and gives the bits themselves, 0x20, not 1.
    // Counter 24 was not set and reads 0, and the cleared pair sums to 0.
    const std::int32_t expected[] = {7, 20, 12, 25, 0x20, 230, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m_script.getVar(i), expected[i]) << i;
    }
    EXPECT_TRUE(logged(1, "applyPatch: unknown version [4]\n"));
    EXPECT_EQ(m_app.getSaveImageBuilds(), 1u);
    EXPECT_EQ(items.count(), 3u) << "no image built, none read back";
    EXPECT_EQ(m_app.m_scriptModeWord, 9);
    // Set only now, so that the second script alone can be what clears it.
    m_app.setFlag(3);
    m_thread.init();
    run("  game_data_cmd 1 0");
    EXPECT_FALSE(m_app.checkFlag(3));
}

TEST_F(GameDataCommandsTest, PartyOperations) {
    m_field.addCharacter(1);
    m_field.addCharacter(2);
    // Character 2 is both on the field and the leader, while 3 is neither; the two mode 10 queries
    // below tell them apart.
    m_field.m_leader = 2;
    run(R"(
  party_cmd 0 1
  party_cmd 0 2
  party_cmd 0 3
  set_int_var 0 [ cmd{ party_cmd 16 } ]
  set_int_var 1 [ cmd{ party_cmd 5 3 } ]
  set_int_var 2 [ cmd{ party_cmd 18 1 } ]
  set_int_var 3 [ cmd{ party_cmd 18 9 } ]
  set_int_var 4 [ cmd{ party_cmd 10 2 } ]
  set_int_var 5 [ cmd{ party_cmd 10 3 } ]
  set_int_var 6 [ cmd{ party_cmd 12 1 1 } ]
  set_int_var 7 [ cmd{ party_cmd 12 1 2 } ]
  set_int_var 8 [ cmd{ party_cmd 6 2 } ]
  party_cmd 17 3
  set_int_var 9 [ cmd{ party_cmd 18 0 } ]
  party_cmd 1 1
  set_int_var 10 [ cmd{ party_cmd 16 } ]
  party_cmd 8 3 3.0 1.0 0
  party_cmd 8 70 0.5 0.5 0
  party_cmd 4 1
)");
    // With the members 1, 2, 3, mode 18 counts from 0: index 1 gives 2, and index 9, past the end,
    // gives 0xFFFF. After party_cmd 17 3 index 0 gives 3, so that member has moved to the front.
    // Removing 1 then leaves a count of 2, which shows that the move added no second entry.
    const std::int32_t expected[] = {3, 1, 2, 0xFFFF, 1, 0, 1, 0, 1, 3, 2};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(m_script.getVar(i), expected[i]) << i;
    }
    float x = 0.0f;
    float y = 0.0f;
    // The x of 3.0 was cut to the upper limit 2, while the y of 1.0 lies within 0 to 3 and is
    // kept. The log line shows the values after the cut.
    ASSERT_TRUE(m_app.getFormation(3, &x, &y));
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_TRUE(logged(6, "set_formation(2.00, 1.00) 範囲外を指定しています x(-2 ～ 2) y(0～3)\n"));
    EXPECT_FALSE(m_app.getFormation(70, &x, &y));
    // The whole list is compared, so it also shows that the refused id 70 placed nothing.
    // Character 1 still becomes the player although it has left the party.
    EXPECT_EQ(m_field.m_calls, (std::vector<std::string>{"placeFormation 3", "setPlayerChr 1"}));
}

TEST_F(GameDataCommandsTest, RandomJoinAndRandomPartyWork) {
    for (std::uint16_t id : {0, 4, 6}) {
        m_app.addPartyMember(id);
    }
    // Only 9 is not a member yet.
    run("  party_cmd 13 4 0xFFFF 6 9 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF "
        "0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF\n"
        "  set_work_random_party 50 1");
    // The draw is random, but 4 and 6 are members already and 0xFFFF marks an unused slot, which
    // leaves 9 as the only possible outcome.
    EXPECT_TRUE(m_app.isPartyMember(9));
    EXPECT_TRUE(m_app.getJoinRecord().contains(9));
    EXPECT_EQ(m_field.m_calls, (std::vector<std::string>{"refreshFollowers"}));
    const std::int32_t picked = m_app.getWork(50);
    // The pick varies from run to run, so the set is checked. Member 0 is not among the accepted
    // picks.
    EXPECT_TRUE(picked == 4 || picked == 6 || picked == 9) << picked;
    // Everyone is a member: after 1000 draws the first candidate joins again.
    m_thread.init();
    run("  party_cmd 13 4 6 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF "
        "0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF 0xFFFF");
    EXPECT_TRUE(logged(1, "無限ループ"));
    // Still 0, 4, 6 and 9: joining a member again adds no second entry.
    EXPECT_EQ(m_app.getPartyList().m_count, 4u);
}

TEST_F(GameDataCommandsTest, MenuCharacterFlags) {
    m_field.addCharacter(5);
    run(R"(
  scp_menu_chr_flag_cmd 0 5 0x11
  scp_menu_chr_flag_cmd 2 5 0x1
  set_int_var 0 [ cmd{ scp_menu_chr_flag_cmd 3 5 0x10 } ]
  set_int_var 1 [ cmd{ scp_menu_chr_flag_cmd 3 5 0x1 } ]
  scp_menu_chr_flag_cmd 4 0 0
  scp_menu_chr_flag_cmd 1 5 0x10
  scp_menu_chr_flag_cmd 5 0 0
  scp_menu_chr_flag_cmd 5 0 0
  scp_menu_chr_flag_cmd 1 70 0x1
  scp_menu_chr_flag_cmd 0 70 0x1
)");
    // Mode 0 sets 0x11 and mode 2 takes 0x1 away, so 0x10 tests as 1 and 0x1 as 0.
    EXPECT_EQ(m_script.getVar(0), 1);
    EXPECT_EQ(m_script.getVar(1), 0);
    // The value saved by mode 4 was 0x10, and the first mode 5 brings it back after the change in
    // between.
    EXPECT_EQ(m_app.getMenuChrFlags(5), 0x10u);
    // Two loads but one message: the first uses up the saved copy and the second finds none.
    EXPECT_EQ(countLogged("loadTempMenuChrFlag::未保存のデータを読み込もうとしました。\n"), 1u);
    // Id 70 is out of range for both modes, but mode 1 passes over it in silence and only mode 0
    // logs it.
    EXPECT_FALSE(logged(1, "scp_menu_chr_flag_cmd(1)"));
    EXPECT_TRUE(logged(1, "ScriptScn::scp_menu_chr_flag_cmd(0): chrid(70) is invlaid\n"));
}

TEST_F(GameDataCommandsTest, CharacterQueriesNamesAndPairs) {
    FakeCharacter& a = m_field.addCharacter(5);
    FakeCharacter& b = m_field.addCharacter(6);
    // The two are 1 apart on the first axis and 5 apart on the second, so a range of 1.5 separates
    // a flat distance from a full one.
    a.m_position[0] = 1.0f;
    b.m_position[0] = 2.0f;
    b.m_position[1] = 5.0f;
    run(R"(
  set_int_var 0 [ cmd{ chr_in_range 0 5 6 1.5 0 } ]
  set_int_var 1 [ cmd{ chr_in_range 0 5 6 1.5 1 } ]
  set_int_var 2 [ cmd{ chr_in_range 0 5 7 100.0 0 } ]
  set_chr_name "Hero" 5
  set_chr_name "Town" 0xFFFF
  set_chr_name "Nobody" 9
  chr_pair_list 5 5 3 2
  chr_pair_list 5 5 1 0
  chr_pair_list 3 -4
  chr_pair_list 4 6
)");
    // With the last operand 0 the second axis is left out and the distance is 1, within 1.5. With
    // 1 it counts, and the root of 1 + 25 is about 5.1, out of range. Character 7 does not exist,
    // so even a range of 100 gives 0.
    EXPECT_EQ(m_script.getVar(0), 1);
    EXPECT_EQ(m_script.getVar(1), 0);
    EXPECT_EQ(m_script.getVar(2), 0);
    EXPECT_EQ(a.m_displayName, "Hero");
    // Id 0xFFFF names no character; its text goes to the field itself.
    EXPECT_EQ(m_field.m_nameText, "Town");
    // A pair is packed into one number with the second value in the upper 16 bits: 3 and 2 give 3
    // + 131072 = 131075.
    EXPECT_EQ(a.m_pairs, (std::vector<std::uint32_t>{3 + 2 * 65536, 1}));
    EXPECT_EQ(m_field.m_pairSetting, -4);
}

// The name-table record by the character's id, else by its model name.
TEST_F(GameDataCommandsTest, NameTableValuesOfACharacter) {
    TblTool::Table names;
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", std::int64_t{5}}, {"name", std::string("Five")},
                                                              {"model", std::string("ch005")}, {"valueA", std::int64_t{51}},
                                                              {"valueB", std::int64_t{52}}}));
    names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", std::int64_t{40}}, {"name", std::string("Guard")},
                                                              {"model", std::string("npc_guard")}, {"valueA", std::int64_t{41}},
                                                              {"valueB", std::int64_t{42}}}));
    // The table object below is given no path, so the file has to be in place before it is made.
    writeFile("data/text/dat/t_name.tbl", TblTool::writeTable(names));
    NameTable table;
    m_app.setNameTable(&table);
    m_field.addCharacter(5);
    // No row has the id 9, so only the model name can lead to the Guard row.
    m_field.addCharacter(9).m_model = "npc_guard";
    m_field.addCharacter(10).m_model = "nobody";
    run(R"(
  set_int_var 0 [ cmd{ get_chr_name_value 5 0 } ]
  set_int_var 1 [ cmd{ get_chr_name_value 5 1 } ]
  set_int_var 2 [ cmd{ get_chr_name_value 9 1 } ]
  set_int_var 3 [ cmd{ get_chr_name_value 5 2 } ]
  set_int_var 4 [ cmd{ get_chr_name_value 10 0 } ]
  set_int_var 5 [ cmd{ get_chr_name_value 11 0 } ]
)");
    // Character 5 gives 51 and 52 by its id, and 9 gives 42 through its model. A value index of 2,
    // a character that matches no row and an id that is not on the field all give 0.
    const std::int32_t expected[] = {51, 52, 42, 0, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_script.getVar(i), expected[i]) << i;
    }
    // The table is local to this test, so the application must drop its pointer before the table
    // goes.
    m_app.setNameTable(nullptr);
}

TEST_F(GameDataCommandsTest, EventsAndTheEventControl) {
    // The flags of the two characters differ only in bit 0x1, which the check of the head look
    // calls below depends on.
    m_field.addCharacter(5).m_flags = 0x20000;
    m_field.addCharacter(6).m_flags = 0x20001;
    m_field.m_currentEvent = 77;
    m_field.m_rows[77] = {11, 12, 0x1FFFF};
    run(R"(
  set_int_var 0 [ cmd{ event_cmd 2 0 } ]
  set_int_var 1 [ cmd{ event_cmd 2 77 } ]
  set_int_var 2 [ cmd{ event_cmd 3 77 } ]
  set_int_var 3 [ cmd{ event_cmd 4 77 } ]
  set_int_var 4 [ cmd{ event_cmd 20 77 } ]
  set_int_var 5 [ cmd{ event_cmd 22 10327 } ]
  set_int_var 6 [ cmd{ event_cmd 12 } ]
  event_cmd 3 0
  event_cmd 15 5
  event_cmd 23 0xFFF8
  event_cmd 16
  event_cmd 18 80
  event_cmd 21 4
  event_cmd 0 3
  head_look_cmd 0 0.5
  head_look_cmd 2
  random_chr_pick 1 5
  random_chr_pick 1 70
  set_int_var 7 [ cmd{ random_chr_pick 2 } chr:0xF0A8:8 + ]
)");
    // Event 0 in mode 2 asks for the current event, 77, while a number asks whether it is the
    // current one. Modes 3 and 4 read the row's first two fields, and mode 20 gives the low 16
    // bits of the third: 0x1FFFF becomes 0xFFFF. Candidate 70 is not on the field, so the random
    // pick has one outcome and the sum is fixed.
    const std::int32_t expected[] = {77, 1, 11, 12, 0xFFFF, 1, 0, 6};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m_script.getVar(i), expected[i]) << i;
    }
    // The order counts, and character 5 is restored twice.
    EXPECT_EQ(m_events.m_restored, (std::vector<std::uint16_t>{5, 5, 6}));
    EXPECT_TRUE(m_events.m_saved.empty());
    // Changed by event_cmd 18 80 after the queries above had read 77.
    EXPECT_EQ(m_field.m_currentEvent, 80);
    EXPECT_EQ(m_field.m_eventSubState, 4);
    EXPECT_TRUE(m_events.m_lookFlags);
    // Only the character without bit 0x1 has its head look freed; the other gets no call.
    EXPECT_EQ(static_cast<FakeCharacter&>(*m_field.getCharacter(0)).m_calls, (std::vector<std::string>{"freeHeadLook"}));
    EXPECT_TRUE(static_cast<FakeCharacter&>(*m_field.getCharacter(1)).m_calls.empty());
    // For event 0 the row is looked up by the name of the running function, Main.
    EXPECT_EQ(m_field.m_calls, (std::vector<std::string>{"row by name Main", "eventOperation 3"}));
}

TEST_F(GameDataCommandsTest, EventModesThatYieldAndWait) {
    // Starts at 3 so that the -1 written when skipping is switched on can be told from an
    // untouched work.
    m_app.setWork(250, 3);
    run("  event_cmd 7 1\n  set_int_var 0 [ 1 ]");
    EXPECT_TRUE(m_app.isSkippableEvent());
    EXPECT_EQ(m_app.getWork(250), -1);
    EXPECT_EQ(m_script.getVar(0), 1);
    // Switching it off leaves the works alone.
    m_app.setWork(250, 3);
    m_thread.init();
    run("  event_cmd 7 0\n  set_int_var 0 [ 2 ]");
    EXPECT_FALSE(m_app.isSkippableEvent());
    EXPECT_EQ(m_app.getWork(250), 3);
    EXPECT_EQ(m_script.getVar(0), 2);

    // Mode 1 waits while the message window is open, then starts the event.
    m_field.m_messageOpen = true;
    // The flag and the state bits are there to be cleared when the event starts, so they show
    // whether the command is still waiting.
    m_app.setFlag(777);
    m_app.setStateFlags(0x2000001);
    m_thread.init();
    run("  event_cmd 1 0\n  set_int_var 1 [ 1 ]");
    EXPECT_TRUE(m_thread.isRunning());
    EXPECT_TRUE(m_app.checkFlag(777));
    m_field.m_messageOpen = false;
    m_field.m_eventOnOtherMap = true;
    // No time passes in this step: the wait ends on the closed window, not on a timer.
    m_thread.update(0.0f);
    EXPECT_FALSE(m_app.checkFlag(777));
    // Only 0x2000000 is taken away; the other bit stays.
    EXPECT_EQ(m_app.getStateFlags(), 0x1u);
    EXPECT_FALSE(m_thread.isRunning());  // the event is on another map: the field jumps there
    // The sentinel after the command is not reached, because the thread ends with the jump.
    EXPECT_EQ(m_script.getVar(1), 0);

    // Mode 13 waits in the same way, but on a busy event, and the script goes on once that has
    // ended.
    m_field.m_eventBusy = true;
    m_thread.init();
    run("  event_cmd 13 4\n  set_int_var 2 [ 1 ]");
    EXPECT_TRUE(m_thread.isRunning());
    m_field.m_eventBusy = false;
    m_thread.update(0.0f);
    EXPECT_EQ(m_script.getVar(2), 1);

    // Starts at 1, so that the 0 expected below proves the script withdrew the request.
    m_app.m_eventSkipRequest = 1;
    m_thread.init();
    run("  event_cmd 19 0\n  event_cmd 17\n  event_cmd 9 1\n  event_cmd 11 1");
    EXPECT_EQ(m_app.m_noSkip, 1);
    EXPECT_EQ(m_app.m_eventSkipRequest, 0);
    EXPECT_TRUE(m_app.m_eventByte);
    EXPECT_TRUE(m_app.m_eventMode);
}

TEST_F(GameDataCommandsTest, WithoutAFieldMapOperandsStillPass) {
    // With both gone, commands that would act on the field or wait for it must still read their
    // operands and go on; otherwise the last line is not reached and variable 0 does not become 1.
    setFieldMap(nullptr);
    setEventControl(nullptr);
    run(R"(
  party_cmd 3
  party_cmd 4 5
  event_cmd 1 0
  event_cmd 13 2
  event_cmd 15 5
  head_look_cmd 0 1.0
  chr_in_range 0 1 2 3.0 0
  set_chr_name "x" 0xFFFF
  set_int_var 0 [ 1 ]
)");
    EXPECT_EQ(m_script.getVar(0), 1);
}

}  // namespace
