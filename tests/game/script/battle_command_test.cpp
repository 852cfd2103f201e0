// The battle command (51), the like levels (198) and the battle-record
// counters (215) outside a battle: every sub-command and mode of the
// assembler's schema reads exactly its operands and goes on to the next
// command, queries leave their defaults, a cut operand ends the thread, the
// counters keep within 0 to 999999, and the like levels work on a table of
// the writer's.
#include <string>
#include <vector>

#include "game/battle/link/like_lv_mgr.h"
#include "game/script/battle_sub_commands.h"
#include "game/tables/character_tables.h"
#include "tests/game/script/script_fixture.h"
#include "tools/script/script_schema.h"

namespace {

using N = std::int64_t;
using ScriptTest::ScriptCommandFixture;

// A value the assembler takes for each operand kind.
std::string operandText(const std::string& kind) {
    // The signed kinds and the float get values of their own, so the sign and the fraction pass
    // through the assembler as well.
    if (kind == "str") {
        return "\"chr001\"";
    }
    if (kind == "f32") {
        return "1.5";
    }
    if (kind == "i8" || kind == "i16" || kind == "i32") {
        return "-2";
    }
    // Each kind not named above ends up here, so a new kind that cannot take a plain 3 needs its
    // own branch before this line.
    return "3";
}

// One line per mode of the command's schema, a mode with modes of its own
// once per sub-mode.
std::vector<std::string> everyModeLine(const char* name) {
    const ScriptTool::CommandSchema* schema = ScriptTool::findSchemaByName(name);
    std::vector<std::string> lines;
    // ADD_FAILURE marks the test as failed without leaving it. The ASSERT macros cannot be used
    // here, since they need a function that returns void. The caller then gets an empty list.
    if (schema == nullptr) {
        ADD_FAILURE() << name;
        return lines;
    }
    // Each operand brings its own leading space, so the text can be put straight behind the mode
    // number, and a mode without operands adds nothing.
    auto operands = [](const std::string& text) {
        std::string out;
        for (const std::string& kind : ScriptTool::operandKinds(text)) {
            out += " " + operandText(kind);
        }
        return out;
    };
    for (const auto& [mode, text] : schema->modes) {
        // A key of 1000 or more packs a mode and its sub-mode as mode * 1000 + sub-mode: 212005
        // gives "212 5", then the operands. This holds only while sub-modes stay below 1000.
        if (mode >= 1000) {
            const int parent = mode / 1000;
            lines.push_back(std::string(name) + " " + std::to_string(parent) + " " + std::to_string(mode % 1000) +
                            operands(text));
        } else if (text != "submode") {
            lines.push_back(std::string(name) + " " + std::to_string(mode) + operands(text));
        }
    }
    return lines;
}

class BattleCommandOutside : public ScriptCommandFixture {
protected:
    BattleCommandOutside() : ScriptCommandFixture("btl") {}
};

TEST_F(BattleCommandOutside, EverySubCommandAndModeReadsItsOperandsAndGoesOn) {
    std::vector<std::string> lines = everyModeLine("bt_command");
    // 176 is the 178 rows counted in the next test less the two that have modes of their own. The
    // count shows a schema entry gained or lost, which the loop below would run or leave out
    // without notice.
    EXPECT_EQ(lines.size(), 176u + 3u + 7u) << "the rows but 18 and 212, then those once per mode";
    // The reserved numbers and those past the last read only their byte.
    for (int sub : {28, 41, 43, 44, 45, 54, 174, 193, 214, 255}) {
        lines.push_back("bt_command " + std::to_string(sub));
    }
    // Only bt_command's lines are counted above, so the other commands must join the list after
    // that check.
    for (const std::string& line : everyModeLine("like_level")) {
        lines.push_back(line);
    }
    lines.push_back("like_level 77");
    lines.push_back("add_battle_count 2 1");
    std::string all;
    for (const std::string& line : lines) {
        (void)run("  " + line);
        // The lines also go into one listing, so the round trip covers them as neighbours in a
        // single script and not just one at a time.
        all += "  " + line + "\n";
    }
    expectRoundTrip(all);
}

TEST_F(BattleCommandOutside, EveryRowOfTheGameIsInTheAssemblersSchema) {
    const ScriptTool::CommandSchema* schema = ScriptTool::findSchemaByName("bt_command");
    ASSERT_NE(schema, nullptr);
    std::uint32_t rows = 0;
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would
    // never end. The cast below is lossless for 0 to 255.
    for (int sub = 0; sub < 256; ++sub) {
        if (const ScriptCommands::BattleSubRow* row = ScriptCommands::findBattleSubRow(static_cast<std::uint8_t>(sub))) {
            ++rows;
            EXPECT_EQ(row->sub, sub);
            bool found = false;
            // Sub-mode keys start at 1000 and cannot equal a number up to 255, so a command with
            // sub-modes is found through its plain "submode" entry.
            for (const auto& entry : schema->modes) {
                found = found || entry.first == sub;
            }
            EXPECT_TRUE(found) << row->name;
        }
    }
    EXPECT_EQ(rows, 178u) << "all but the reserved 41, 43, 44 and 45";
}

TEST_F(BattleCommandOutside, QueriesLeaveTheirDefaults) {
    // Query 5 without a battle controller names the field's leader: the
    // result each line then leaves.
    struct Case {
        const char* line;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"bt_command 10 0xFFFE 5", 0},         // check hit: 0 before any test
        {"bt_command 98 5 0", 0},              // get status
        {"bt_command 183 4 5 0 0 0 0", 0},     // the condition bits
        {"bt_command 135", 0},                 // giant-robot battle
        {"bt_command 169 0 0", 0},             // brave order
        {"bt_command 27", 7},                  // the battle's flags: no battle, no answer
        {"bt_command 92 19", 7},               // queries answer only in a battle
        {"bt_command 154", 7},
        {"bt_command 92 4", 7},
    };
    // The leader must not be 0: a result of 7 then means that the second command left the earlier
    // answer alone, and 0 that it wrote its own.
    m_field.m_leader = 7;
    for (const Case& c : cases) {
        // Both commands run in one script, because the second is judged by what it does to the
        // result the first has just left.
        EXPECT_EQ(run(std::string("  bt_command 92 5\n  ") + c.line), c.expected) << c.line;
    }
}

TEST_F(BattleCommandOutside, ACutOperandEndsTheThread) {
    for (const char* line : {"bt_command 55 3 4 1.0 2.0 3.0 4.0 0 1", "bt_command 212 5 3 1", "like_level 8 3 1 2 3",
                             "add_battle_count 2 1", "bt_command 18 0 \"E\" 0 -1.0 -1.0"}) {
        // Without this, the message logged for an earlier line would satisfy the check at the end
        // of the loop.
        m_log.clear();
        // No end command follows the line, so its operands are the last thing in the source and
        // the two bytes dropped below are taken from them.
        const ScriptTool::Bytes whole = assembled(std::string(".script cut\n.function Main\nMain:\n  ") + line + "\n");
        writeFile("data/scripts/scena/dat/cut.dat", ScriptTool::Bytes(whole.begin(), whole.end() - 2));
        ScriptScn script;
        // The shortened image still loads. The cut shows only once the command reads its operands.
        ASSERT_NE(Script::Load(&script, "data/scripts/scena/dat/cut.dat", 2, true), nullptr) << line;
        ScriptScnThread thread;
        thread.init();
        // start() succeeds even though the thread is over by the time it returns, so the end has
        // to be read from isRunning().
        ASSERT_TRUE(start(script, thread, "Main")) << line;
        EXPECT_FALSE(thread.isRunning()) << line;
        EXPECT_TRUE(logged(1, "reads past the end of the script")) << line;
    }
}

TEST_F(BattleCommandOutside, BattleCountsKeepWithinTheirRange) {
    struct Case {
        std::uint32_t before;
        const char* line;
        std::uint32_t after;
    };
    const Case cases[] = {
        {999998, "add_battle_count 4 5", 999999},
        {999999, "add_battle_count 4 5", 999999},
        {999999, "add_battle_count 4 -5", 999999},  // a full counter stays full
        {3, "add_battle_count 4 -5", 0},            // not wrapped to the top
        {3, "add_battle_count 4 -1", 2},
        {10, "add_battle_count 4 0", 10},
        {10, "add_battle_count 4 2147483647", 999999},
    };
    // The sums are chosen to leave the range of their types: 3 - 5 as unsigned 32-bit is
    // 4294967294, which a plain upper limit would turn into 999999, and 10 + 2147483647 no longer
    // fits a signed 32-bit value.
    for (const Case& c : cases) {
        m_app.m_battleRecords[4] = c.before;
        (void)run(std::string("  ") + c.line);
        EXPECT_EQ(m_app.m_battleRecords[4], c.after) << c.before << ": " << c.line;
    }
    // Counter 24 is tried first in the same script. Ending at 5 + 1 = 6 shows that it neither
    // touched counter 23 nor kept the next command from running.
    m_app.m_battleRecords[23] = 5;
    (void)run("  add_battle_count 24 1\n  add_battle_count 23 1");
    EXPECT_EQ(m_app.m_battleRecords[23], 6u) << "counter 23 is the last";
}

// Puts a small like-level table with round numbers in place of the application's, so that the
// expected points can be added up by hand.
class LikeLevelCommand : public BattleCommandOutside {
protected:
    void SetUp() override {
        BattleCommandOutside::SetUp();
        TblTool::Table table;
        // Both characters share the flags 900 and 901, so setting one moves the stage of both.
        // Only the slot, the id and the top level differ.
        auto chara = [](N slot, N id, N maxLevel) {
            return TblTool::schemaRow("LikeChara", {{"slot", slot}, {"chrId", id}, {"unlockFlag", N{900}},
                                                    {"secondStageFlag", N{901}}, {"eventFlag", N{0}},
                                                    {"partnerFlag", N{0}}, {"maxLevel", maxLevel}});
        };
        // Character 3 can reach level 5, character 4 only level 2, which is what the test of the
        // cut needs.
        table.rows = {chara(0, 3, 5), chara(1, 4, 2)};
        // Each level costs its number times 100, so the totals are 100, 300, 600, 1000 and 1500
        // points for levels 1 to 5.
        for (N level = 1; level <= 5; ++level) {
            table.rows.push_back(TblTool::schemaRow("LikeLevelExp", {{"level", level}, {"points", level * 100}}));
        }
        writeFile("data/text/dat/t_likelv.tbl", TblTool::writeTable(table));
        // The file has to be written before the new table is made from it. The tables hold a plain
        // pointer, so the old object is deleted here before it is replaced.
        delete m_app.getTables().likeLv;
        m_app.getTables().likeLv = new LikeLvTable();
    }
    LikeLvMgr& likes() { return *m_app.getLikeLvMgr(); }
};

// Mode 2 sets the points by level, mode 4 sets them directly, and modes 6 and 7 read back level
// and points. Modes 3 and 5 only add to the pending points, by level and by amount. The steps
// build on each other, so their order matters.
TEST_F(LikeLevelCommand, PointsLevelsAndStagesOfTheTable) {
    (void)run("  like_level 2 3 2");
    EXPECT_EQ(likes().getLikePoints(3), 300u) << "levels 1 and 2: 100 + 200";
    (void)run("  like_level 2 4 9");
    EXPECT_EQ(likes().getLikePoints(4), 300u) << "cut to the character's top level 2";
    EXPECT_EQ(run("  like_level 6 3"), 2);
    (void)run("  like_level 4 3 650");
    EXPECT_EQ(run("  like_level 7 3"), 650);
    // The 50 points beyond 600 do not count towards the level, as level 4 starts at 1000.
    EXPECT_EQ(run("  like_level 6 3"), 3) << "650 covers 100 + 200 + 300";
    (void)run("  like_level 3 3 1");
    EXPECT_GT(likes().getPendingLikePoints(3), 0u) << "a level's points wait to be counted";
    (void)run("  like_level 5 4 40");
    // Character 4 already has the 300 points of its top level, yet the 40 are still held as
    // pending.
    EXPECT_EQ(likes().getPendingLikePoints(4), 40u);
    EXPECT_EQ(run("  like_level 9 3"), 0) << "not unlocked";
    // Flag 900 opens stage 1 and flag 901, set on top of it, stage 2. The answer follows the flags
    // at once, with no change to the points.
    m_app.setFlag(900);
    EXPECT_EQ(run("  like_level 9 3"), 1);
    m_app.setFlag(901);
    EXPECT_EQ(run("  like_level 9 3"), 2);
    EXPECT_EQ(run("  like_level 6 99"), 0) << "a character without a row";
}

TEST_F(LikeLevelCommand, TheCountingPanelIsWaitedFor) {
    // Gives the panel something to count before the script opens it.
    likes().setPendingLikePoints(3, 100);
    m_thread.init();
    m_script.setVar(63, 0);
    // Variable 63 is set only after the wait, so it stays 0 for as long as the thread is held at
    // like_level 1.
    ASSERT_TRUE(loadSource(m_script, ".script btl\n.function Main\nMain:\n  like_level 0 1\n  like_level 1\n"
                                     "  set_int_var 63 [ 1 ]\n  end\n"));
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_TRUE(likes().isWindowActive());
    EXPECT_EQ(m_script.getVar(63), 0) << "waits while the panel counts";
    m_thread.update(1.0f / 30.0f);
    EXPECT_EQ(m_script.getVar(63), 0);
    // The panel is closed by hand, as this test runs only the thread. The wait looks at the panel
    // again on the next update, so the variable changes there and not here.
    likes().window->state = 0;
    m_thread.update(1.0f / 30.0f);
    EXPECT_EQ(m_script.getVar(63), 1) << "the panel closed";
}

}  // namespace
