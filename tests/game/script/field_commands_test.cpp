// The field commands on flags, work values, end hooks and quests, run from
// assembled scripts against the application and its quest manager.
#include "game/tables/quest_tables.h"
#include "game/title/quest_mgr.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/title/quest_table_rows.h"

namespace {

using QuestTest::QuestRow;
using ScriptTest::ScriptFixture;

// Holds one script, one thread and an optional quest table for the tests below. Most tests pass
// script lines to run and then look at the application, the quest manager or the script variables;
// those that must act between loading, starting and resuming do these steps themselves.
class FieldCommandsTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        m_thread.init();
    }
    void TearDown() override {
        // loadQuests gave the manager a raw pointer to the table, so the manager lets go of it
        // before the table is freed, and both happen before the base fixture is torn down.
        m_app.getQuestManager().reset(nullptr);
        m_table.reset();
        ScriptFixture::TearDown();
    }
    // Runs the lines as function Main, resumed until it ends (at most 5 times).
    void run(const std::string& lines, const std::string& extra = "") {
        // An earlier run may have left the thread waiting, so it starts over here. The ASSERT
        // macros leave only this helper when they fail, not the calling test.
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\n" + extra + "Main:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
        // start already executes up to the first wait. Five further frames of 1/60 second make
        // about 0.083 seconds, so a script that waits longer, or waits on an open screen, is still
        // running when run returns.
        for (int resume = 0; resume < 5 && m_thread.isRunning(); ++resume) {
            m_thread.update(1.0f / 60.0f);
        }
    }
    // The rows are written out before the table object is made. The manager only borrows the
    // table, which m_table keeps alive until TearDown.
    void loadQuests(const std::vector<TblTool::Row>& rows) {
        ASSERT_TRUE(QuestTest::writeQuestTable(rows));
        m_table = std::make_unique<QuestTable>();
        m_app.getQuestManager().reset(m_table.get());
    }
    QuestMgr& quests() { return m_app.getQuestManager(); }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    std::unique_ptr<QuestTable> m_table;
};

// Every command and sub-operation, followed by a sentinel that proves its
// operands were read exactly, with and without a character of the field.
TEST_F(FieldCommandsTest, EveryCommandConsumesItsOperands) {
    // The number of operands depends on the sub-operation: set_quest takes none after 0, one after
    // 6 and three after 11. Unknown sub-operations are listed as well, because they too must skip
    // their operands for the next command to decode properly.
    const std::vector<std::string> commands = {
        "flag_range 0 10 12", "flag_range 1 10 12", "flag_range 2 12 10", "flag_range 9 1 2",
        "set_work_10_11 -1", "help_flag 0 3", "help_flag 1 3", "help_flag 7 3",
        "set_endhook_function \"Hook\" 11", "set_endhook_function \"\" 3", "set_default_blend_time 0.5",
        "save_battle_bp 0", "save_battle_bp 1", "restore_battle_bp 0", "restore_battle_bp 2",
        "set_quest 5 0", "set_quest 5 1 3 0", "set_quest 5 2 3 0", "set_quest 5 3 1 0", "set_quest 5 4 1 0",
        "set_quest 5 5", "set_quest 5 6 10", "set_quest 5 7", "set_quest 0 8 5", "set_quest 5 9",
        "set_quest 0 10 var:1", "set_quest 0 11 5 2 0", "set_quest 5 12", "set_quest 9998 4 4 0",
        "set_quest 9997 1 3 0", "set_quest 4000 3 1 0",
        "quest_manager_screen 0 1 1 2 3 9999 9999 9999 9999", "quest_manager_screen 1",
        "quest_manager_screen 2", "quest_manager_screen 3",
        "quest_report_screen 0 1 2 3 -4", "quest_report_screen 1", "quest_report_screen 2 0xFFFF",
        "quest_report_screen 3", "quest_report_screen 4", "quest_report_screen 5",
    };
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_field.addCharacter(5);
            m_thread.m_chrId = 5;
        }
        for (const std::string& command : commands) {
            // Without this reset the 1 left by the previous command would pass for a sentinel that
            // ran.
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
            // The screens opened by the table close before the next command.
            quests().getBoard().close();
            quests().getReport().close();
        }
    }
}

TEST_F(FieldCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    const std::string source = R"(.script field
.function Main
Main:
  flag_range 2 10 12
  set_work_10_11 -7
  help_flag 1 300
  set_endhook_function "Hook" 16
  set_default_blend_time 0.25
  save_battle_bp 0
  restore_battle_bp 0
  set_quest 5 1 3 0
  set_quest 7 11 var:2 2 0
  set_quest 7 8 9
  quest_manager_screen 0 1 1 2 3 4 5 6 7
  quest_report_screen 0 1 2 3 -4
  quest_report_screen 2 9
  end
)";
    // Comparing the bytes after a second assembly proves that no operand is lost in the text,
    // without tying the test to its spacing.
    ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    // Sub-operation 11 takes its quest from an operand that may be a variable, so the text has to
    // keep var:2 rather than a plain number.
    EXPECT_NE(text.find(" 7 11 var:2 2 0\n"), std::string::npos) << text;
    EXPECT_EQ(assembled(text), first) << text;
}

TEST_F(FieldCommandsTest, CutCommandsEndTheThread) {
    // The samples cover plain numbers, operands that depend on the sub-operation, a negative value
    // and a string.
    for (const char* cut : {"flag_range 0 10 12", "set_quest 5 1 3 0", "quest_report_screen 0 1 2 3 -4",
                                   "set_endhook_function \"Hook\" 11"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
    }
}

TEST_F(FieldCommandsTest, FlagRanges) {
    // Flag 12 is on beforehand, so its staying on shows that operation 0 sets flags rather than
    // flipping them.
    m_app.setFlag(12);
    // The range 12 to 10 is empty, so operation 1 clears nothing and 10 to 12 stay on. Operation 2
    // flips, which turns 13 and 14 on from off.
    run("  flag_range 0 10 12\n  flag_range 1 12 10\n  flag_range 2 13 14");
    for (std::uint16_t flag : {10, 11, 12, 13, 14}) {
        EXPECT_TRUE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_FALSE(m_app.checkFlag(9));
    EXPECT_FALSE(m_app.checkFlag(15));
    // Now 11 to 13 are flipped from on to off, and operation 1 clears the single flag 14, since
    // both ends belong to the range. Operation 3 is unknown and leaves 20 and 21 off.
    run("  flag_range 2 11 13\n  flag_range 1 14 14\n  flag_range 3 20 21");
    for (std::uint16_t flag : {11, 12, 13, 14, 20, 21}) {
        EXPECT_FALSE(m_app.checkFlag(flag)) << flag;
    }
    EXPECT_TRUE(m_app.checkFlag(10));
}

// A range to 65535 with a 16-bit counter would never end; a range past the
// last scenario flag changes nothing at all and says so once.
TEST_F(FieldCommandsTest, FlagRangePastTheLastFlagChangesNothing) {
    m_log.clear();
    // The range begins at a valid flag on purpose: had it been cut at the last flag instead of
    // refused, 37880 to 37887 would now be on. The sentinel shows that the script carries on
    // afterwards.
    run("  flag_range 0 37880 65535\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(countLogged("past the last scenario flag 37887"), 1u);
    EXPECT_FALSE(m_app.checkFlag(37880));
    EXPECT_FALSE(m_app.checkFlag(37887));
    // The last flag itself is still within range, so the refusal must begin only at 37888.
    run("  flag_range 0 37886 37887");
    EXPECT_TRUE(m_app.checkFlag(37886));
    EXPECT_TRUE(m_app.checkFlag(37887));
}

TEST_F(FieldCommandsTest, WorkValuesHelpFlagsAndBravePoints) {
    // The single operand goes to both work values and keeps its sign. Help flag 6 is set and then
    // cleared, while 5 is only set, so each operation shows by its own effect.
    run(R"(
  set_work_10_11 -1
  help_flag 0 5
  help_flag 0 6
  help_flag 1 6
  help_flag 2 7
  save_battle_bp 1
  restore_battle_bp 0
)");
    EXPECT_EQ(m_app.getWork(10), -1);
    EXPECT_EQ(m_app.getWork(11), -1);
    EXPECT_NE(m_app.getHelpFlag(5), 0u);
    EXPECT_EQ(m_app.getHelpFlag(6), 0u);
    EXPECT_EQ(m_app.getHelpFlag(7), 0u) << "op 2 does nothing";
    EXPECT_EQ(m_app.m_keepBravePointsRequest, 0) << "only a 0 byte asks";
    EXPECT_EQ(m_app.m_restoreBravePointsRequest, 1);
    run("  save_battle_bp 0");
    EXPECT_EQ(m_app.m_keepBravePointsRequest, 1);
    // The blend time holds while the thread runs.
    run("  set_default_blend_time 0.75\n  wait 60000");
    ASSERT_TRUE(m_thread.isRunning());
    EXPECT_FLOAT_EQ(m_thread.m_defaultBlendTime, 0.75f);
}

// The hook runs when the thread ends; a name of three characters or less,
// or an unknown selector, leaves the hook cleared.
TEST_F(FieldCommandsTest, EndHooks) {
    // Other stands between Main and Hook and leaves variable 9 alone, so a 42 there proves that
    // the hook was found by its name and not by its position.
    const std::string hook = ".function Other\n.function Hook\n";
    const std::string hookCode = "Other:\n  end\nHook:\n  set_int_var 9 [ 42 ]\n  end\n";
    m_thread.init();
    ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\n" + hook + "Main:\n  set_endhook_function \"Hook\" 11\n"
                                         "  end\n" + hookCode, "field", 1));
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_FALSE(m_thread.isRunning());
    EXPECT_EQ(m_script.getVar(9), 42) << "the hook ran at the thread's end";
    // The index is back at 0 once the hook has run, so a finished thread holds no hook.
    EXPECT_EQ(m_thread.m_endHookIndex, 0);

    // Clearing: an existing hook goes with an empty name.
    ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\n" + hook + "Main:\n  set_endhook_function \"Hook\" 11\n"
                                         "  set_endhook_function \"\" 11\n  end\n" + hookCode, "field", 1));
    // The first part left 42 here; only from 0 can the test see that the cleared hook did not run.
    m_script.setVar(9, 0);
    m_thread.init();
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_EQ(m_script.getVar(9), 0);

    m_log.clear();
    ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\n" + hook + "Main:\n  set_endhook_function \"Hook\" 12\n"
                                         "  end\n" + hookCode, "field", 1));
    m_thread.init();
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_TRUE(logged(1, "set_endhook_function(12, Hook) で呼べるのは ScpThis[11], ScpAniChr[16], ScpAniCom[15]  \n"));
    EXPECT_EQ(m_script.getVar(9), 0);

    // Only animation scripts (1) and the common one (7) take a hook.
    ASSERT_TRUE(loadSource(m_script, ".script field\n.function Main\n" + hook + "Main:\n  set_endhook_function \"Hook\" 11\n"
                                         "  end\n" + hookCode, "field", 2));
    m_thread.init();
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    // The selector 11 is valid here, so the refusal comes from the script kind 2 alone.
    EXPECT_TRUE(logged(1, "set_endhook_function(): aniかcommonしか対応していません。: field\n"));
    EXPECT_EQ(m_script.getVar(9), 0);
}

TEST_F(FieldCommandsTest, QuestStepsStatesAndNumbers) {
    loadQuests({QuestTest::questRow({3}), QuestTest::questRow({5}), QuestTest::questRow({200}),
                QuestTest::trophyRow(99)});
    // Quest 5 gets step 3 once although it is added twice, then 5 and 7, and losing 5 leaves {3,
    // 7}. Quests 256, 9997 and 4000 are not in the table, but only 4000 is expected to log an
    // error.
    run(R"(
  set_quest 5 1 3 0
  set_quest 5 1 3 0
  set_quest 5 1 5 0
  set_quest 5 1 7 0
  set_quest 5 2 5 0
  set_quest 3 3 2 0
  set_quest 3 3 2 0
  set_quest 256 3 1 0
  set_quest 9997 3 1 0
  set_quest 4000 3 1 0
  set_quest 0 11 200 1 0
  set_quest 5 6 65535
  set_quest 5 6 2
)");
    EXPECT_EQ(quests().getStepCount(5), 2u);
    EXPECT_EQ(quests().getStepAt(5, 0), 3);
    EXPECT_EQ(quests().getStepAt(5, 1), 7);
    EXPECT_EQ(quests().getState(3), QuestMgr::kAccepted);
    EXPECT_EQ(m_app.getWork(20), 1) << "accepting an accepted quest counts once";
    EXPECT_EQ(quests().getState(256), 0);
    EXPECT_TRUE(logged(1, "Error::set_quest() :QuestNo(4000) is invalid! \n"));
    EXPECT_EQ(countLogged("is invalid"), 1u) << "256 and 9997 select nothing quietly";
    EXPECT_EQ(quests().getState(200), QuestMgr::kKnown) << "op 11 takes the quest from its operand";
    // In 16 bits 65535 acts as -1: 65535 + 2 = 65537, which wraps to 1.
    EXPECT_EQ(quests().getBonusPoints(5), 1);

    // 9998: every quest of the table.
    for (std::uint32_t quest : {3u, 5u, 200u, 6u}) {
        // Quest 6 gets the state too, so that "every quest" can be told from "every quest with a
        // row".
        quests().setState(quest, QuestMgr::kReported);
    }
    run("  set_quest 9998 4 4 0");
    // Taking the reported state back uncovers what each quest had before: 3 was accepted, 5 had
    // steps but no state, and 200 was known.
    EXPECT_EQ(quests().getState(3), QuestMgr::kAccepted);
    EXPECT_EQ(quests().getState(5), 0);
    EXPECT_EQ(quests().getState(200), QuestMgr::kKnown);
    EXPECT_EQ(quests().getState(6), QuestMgr::kReported) << "quest 6 has no row";
    // Missed: only a quest that is only known.
    run("  set_quest 200 5\n  set_quest 3 5");
    EXPECT_EQ(quests().getState(200), QuestMgr::kMissed);
    EXPECT_EQ(quests().getState(3), QuestMgr::kAccepted);
}

TEST_F(FieldCommandsTest, QuestRewards) {
    loadQuests({QuestTest::questRow({4, 0, 0, 0, 250, 100, 101, 900})});
    // cmd{ } yields the result of the command inside it, so each variable holds what that one call
    // paid out. Sub-operation 7 takes the quest from the first operand, 8 from the one after it.
    run(R"(
  set_int_var 0 [ cmd{ set_quest 4 7 } ]
  set_int_var 1 [ cmd{ set_quest 0 8 4 } ]
  set_int_var 2 [ cmd{ set_quest 4 9 } ]
  set_int_var 3 [ cmd{ set_quest 9 7 } ]
  set_int_var 4 [ cmd{ set_quest 9 9 } ]
)");
    EXPECT_EQ(m_script.getVar(0), 250);
    EXPECT_EQ(m_script.getVar(1), 250);
    EXPECT_EQ(m_script.getVar(2), 100);
    EXPECT_EQ(m_script.getVar(3), 0) << "no row, no money";
    EXPECT_EQ(m_script.getVar(4), 9999) << "no row, no item";
    // The last call asked for quest 9, which has no row, so its 9999 has replaced the 100 from
    // quest 4.
    EXPECT_EQ(m_field.m_lastQuestRewardItem, 9999);
    // Quest 4 paid twice, 250 + 250, and the quest without a row added nothing.
    EXPECT_EQ(m_app.getItemManager()->getVuve(), 500u);
    // With flag 900 from the row set, the reward is item 101 instead of 100.
    m_app.setFlag(900);
    run("  set_quest 0 10 4");
    EXPECT_EQ(m_script.m_intResult, 101);
    EXPECT_EQ(m_field.m_lastQuestRewardItem, 101);
}

TEST_F(FieldCommandsTest, QuestAchievementThroughTheStore) {
    GameAppTest::StoreFixture store;
    std::vector<TblTool::Row> rows = {QuestTest::trophyRow(2)};
    for (int id : {10, 30, 31}) {
        rows.push_back(QuestTest::questRow({id}));
    }
    loadQuests(rows);
    // Ties the counter of condition 36 to work value 300, so the count can be read back at the
    // end.
    m_app.getMissionTracker().tables().setConditionWork(MissionMgr::counterCode(36), 300);
    run("  set_quest 10 3 2 0\n  set_quest 30 3 2 0");
    // The trophy count trails the accepted quests by one: 0/2 after the first, 1/2 after the
    // second and 2/2 after the third, while the mission counter reaches 3.
    EXPECT_TRUE(logged(0, "check Quest Trophy 0/2\n"));
    EXPECT_TRUE(logged(0, "check Quest Trophy 1/2\n"));
    EXPECT_FALSE(m_app.isTrophyReported(4));
    run("  set_quest 31 3 2 0");
    EXPECT_TRUE(logged(0, "check Quest Trophy 2/2\n"));
    EXPECT_TRUE(m_app.isTrophyReported(4));
    EXPECT_TRUE(store.storedAsAchieved(4));
    EXPECT_EQ(m_app.getWork(300), 3) << "mission condition 36 counts every accepted quest";
}

TEST_F(FieldCommandsTest, QuestScreensOpenAndWait) {
    loadQuests({QuestTest::questRow({1, 0, 3}), QuestTest::questRow({2, 0, 4}), QuestTest::rankRow(1, 5, "r")});
    m_events.m_busy = true;
    // The slots that are not needed are filled with 9999, which adds no quest to the board.
    run("  quest_manager_screen 0 2 1 2 9999 9999 9999 9999 9999");
    EXPECT_FALSE(quests().getBoard().isActive()) << "a busy event control keeps the board shut";
    EXPECT_NE(m_app.getStateFlags() & 0x20000, 0u);
    m_events.m_busy = false;
    m_thread.init();
    ASSERT_TRUE(loadSource(m_script, R"(.function Main
Main:
  quest_manager_screen 0 2 1 2 7 9999 9999 9999 9999
  quest_manager_screen 1
  set_int_var 0 [ 1 ]
  end
)"));
    // Set between loading and starting, which is why this part does not go through run.
    m_script.m_eventMode = 1;
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_EQ(quests().getBoard().getQuestCount(), 2u) << "quest 7 has no row";
    EXPECT_EQ(quests().getBoard().getVariant(), 2);
    EXPECT_TRUE(m_thread.isRunning()) << "waits while the board is open";
    EXPECT_EQ(m_script.getVar(0), 0);
    // Both the board and the thread advance one frame, to show that time alone does not end the
    // wait.
    quests().getBoard().update(0.016f);
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(0), 0) << "the board stays until the player leaves it";
    quests().getBoard().close();
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(0), 1);
    EXPECT_EQ(m_app.getStateFlags() & 0x20000, 0u) << "cleared under the cinematic bars";

    quests().setState(1, QuestMgr::kAccepted);
    quests().addBonusPoints(1, 5);
    run(R"(
  set_int_var 0 [ cmd{ quest_manager_screen 2 } ]
  set_int_var 1 [ cmd{ quest_report_screen 2 3 } ]
  set_int_var 2 [ cmd{ quest_report_screen 2 4 } ]
  set_int_var 3 [ cmd{ quest_report_screen 2 0xFFFF } ]
  quest_report_screen 0 1 77 3 0
  set_int_var 4 [ cmd{ quest_report_screen 3 } ]
  quest_report_screen 1
  set_int_var 5 [ 1 ]
)");
    // Chapter 3 counts quest 1, chapter 4 counts nothing because quest 2 was not accepted, and
    // 0xFFFF counts over all chapters. The 77 is the operand given when the report was opened, and
    // the last 0 shows that the script stopped at the wait before setting variable 5.
    const std::int32_t expected[] = {1, 1, 0, 1, 77, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_script.getVar(i), expected[i]) << i;
    }
    EXPECT_TRUE(m_thread.isRunning()) << "waits while the report is open";
    EXPECT_EQ(quests().getReport().getChapter(), 3);
}

}  // namespace
