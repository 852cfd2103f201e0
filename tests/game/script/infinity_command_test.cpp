// Command 176 (infinity) from assembled scripts: every sub-command reads its
// operands and lands on the next command, the run's start and completion,
// the mode's map queries, the floor's visit and reward marks, the reward
// item, the stream resets and the one walking character.
#include <memory>
#include <string>
#include <vector>

#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "tests/game/modes/infinity/infinity_table_source.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class InfinityCommandTest : public ScriptFixture {
protected:
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script inf\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    void TearDown() override {
        m_app.getTables().item = nullptr;
        ScriptFixture::TearDown();
    }
    // The command's integer result.
    std::int32_t result(const std::string& command) {
        m_script.m_intResult = -7;
        run("  " + command);
        return m_script.m_intResult;
    }
    // Plain items of the ids as the application's item table.
    void useItemRows(std::initializer_list<std::int64_t> ids) {
        TblTool::Table table;
        for (const std::int64_t id : ids) {
            table.rows.push_back(TblTool::schemaRow(
                "item", {{"id", id}, {"ownerId", std::int64_t{0xFFFF}}, {"stackMax", std::int64_t{99}}}));
        }
        writeFile("data/text/dat/t_item.tbl", TblTool::writeTable(table));
        m_items = std::make_unique<ItemTable>();
        m_app.getTables().item = m_items.get();
    }
    Infinity& mode() { return *m_app.getInfinity(); }
    InfinityRun& state() { return *mode().getRun(); }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    std::unique_ptr<ItemTable> m_items;
};

TEST_F(InfinityCommandTest, EverySubCommandReadsItsOperandsAndLandsOnTheNextCommand) {
    std::vector<std::string> commands;
    for (int op = 0; op <= 70; ++op) {
        std::string operands;
        switch (op) {
            case 4: case 10: case 12: case 18: case 25: case 29: case 30: case 33: case 37: case 40: case 46: case 47:
                operands = " 1";
                break;
            case 11: operands = " 2 1"; break;
            case 16: operands = " var:3"; break;
            case 49: case 61: case 62: operands = " 70000"; break;
            case 54: operands = " 0x30 0"; break;
            case 60: operands = " 1 5 2"; break;
            default: break;
        }
        // 1 starts a run; 61 resets only in the home map, with a field.
        if (op != 1 && op != 2) {
            commands.push_back("infinity " + std::to_string(op) + operands);
        }
    }
    for (const std::string& command : commands) {
        m_script.setVar(63, 0);
        run("  " + command + "\n  set_int_var 63 [ 1 ]");
        expectSentinelRan(m_script, m_thread, command);
    }
    for (const char* command : {"infinity 60 1 5 2", "infinity 54 0x30 0", "infinity 11 2 1", "infinity 49 7"}) {
        expectCutCommandEnds(m_script, m_thread, command);
    }
}

TEST_F(InfinityCommandTest, TheRunStartsAndEndsFromTheScript) {
    m_app.setCurrentMapName("d8000");
    run("  infinity 1");
    EXPECT_TRUE(m_app.checkFlag(Infinity::kModeFlag));
    EXPECT_EQ(state().layer, -1);
    run("  infinity 2");
    EXPECT_FALSE(m_app.checkFlag(Infinity::kModeFlag));
    m_log.clear();
    run("  infinity 2");
    EXPECT_TRUE(logged(6, "it has been completed dungeon\n"));
}

TEST_F(InfinityCommandTest, TheMapQueriesAnswerByTheCurrentMap) {
    m_app.setFlag(Infinity::kModeFlag);
    const struct {
        const char* map;
        std::int32_t floor;     // 3
        std::int32_t dungeon;   // 9
        std::int32_t hills;     // 43
    } cases[] = {
        {"i1003", 1, 1, 0}, {"d8104", 0, 1, 1}, {"d8000", 0, 1, 0}, {"be0000", 0, 1, 0}, {"m0100", 0, 0, 0},
    };
    for (const auto& c : cases) {
        m_app.setCurrentMapName(c.map);
        EXPECT_EQ(result("infinity 3"), c.floor) << c.map;
        EXPECT_EQ(result("infinity 9"), c.dungeon) << c.map;
        EXPECT_EQ(result("infinity 43"), c.hills) << c.map;
    }
}

TEST_F(InfinityCommandTest, TheFloorsVisitAndRewardMarksAndTheRewardItem) {
    state().layer = 2;
    state().half = 1;
    state().floor = 6;
    // The visit mark: 37536 + 10 x layer + floor; the reward mark of the
    // half: 37616 + 2 x layer + half.
    EXPECT_EQ(result("infinity 50"), 0);
    m_app.setFlag(37536 + 26);
    EXPECT_EQ(result("infinity 50"), 1);
    EXPECT_EQ(result("infinity 58"), 0);

    // No reward item (9999): nothing added, the mark still set.
    m_app.setWork(68, 9999);
    run("  infinity 57");
    EXPECT_TRUE(m_app.checkFlag(37616 + 5));
    EXPECT_EQ(result("infinity 58"), 1);
    m_app.resetFlag(37616 + 5);

    // A reward item: one of it into the inventory, the work emptied.
    useItemRows({335});
    m_app.setWork(68, 335);
    run("  infinity 57");
    EXPECT_EQ(m_app.getItemManager()->getPartyItemCount(335), 1u);
    EXPECT_EQ(m_app.getWork(68), 9999);
    EXPECT_TRUE(m_app.checkFlag(37616 + 5));
}

TEST_F(InfinityCommandTest, TheLotteryResultsAndTheScriptsPrizeDraw) {
    // 14 answers the kind of the last draw; 15 hands its entries out one by
    // one (items into the inventory, work 88 the id), nothing past the end.
    useItemRows({335, 336});
    state().drawKind = 4;
    (void)state().drawList.pushBack(InfinityDrawEntry{335, 0});
    (void)state().drawList.pushBack(InfinityDrawEntry{336, 1});
    EXPECT_EQ(result("infinity 14"), 4);
    run("  infinity 15");
    EXPECT_EQ(m_app.getWork(88), 335);
    run("  infinity 15\n  infinity 15\n  infinity 15");
    EXPECT_EQ(m_app.getWork(88), 336);
    EXPECT_EQ(m_app.getItemManager()->getPartyItemCount(335), 1u);
    EXPECT_EQ(m_app.getItemManager()->getPartyItemCount(336), 1u);
    EXPECT_EQ(state().drawIndex, 2u);

    // 25: with flag 29351 only the episodes' kind could be drawn.
    const struct {
        bool episodesOnly;
        int kind;
        std::int32_t available;
    } cases[] = {{false, 3, 1}, {false, 16, 1}, {false, 12, 0}, {true, 3, 0}, {true, 16, 0}};
    for (const auto& c : cases) {
        c.episodesOnly ? m_app.setFlag(29351) : m_app.resetFlag(29351);
        EXPECT_EQ(result("infinity 25 " + std::to_string(c.kind)), c.available) << c.kind << " " << c.episodesOnly;
    }

    // 59 draws with the prize flag raised for the draw only; with nothing
    // drawn work 68 stays empty.
    m_app.setFlag(29276);
    m_app.setWork(68, 335);
    run("  infinity 59");
    EXPECT_EQ(m_app.getWork(68), 9999);
    EXPECT_FALSE(m_app.checkFlag(29267));
    EXPECT_FALSE(m_app.checkFlag(29276));
}

TEST_F(InfinityCommandTest, StreamResetsAndTheWalkingCharacter) {
    const struct {
        std::uint32_t stream;
        const char* line;
    } cases[] = {{0, "reset rand: ALL\n"}, {1, "reset rand: GACHA\n"}, {2, "reset rand: HILLS\n"},
                 {3, "reset rand: SRAID\n"}, {9, "reset rand: MONSHOUSE\n"}};
    for (const auto& c : cases) {
        m_log.clear();
        run("  infinity 62 " + std::to_string(c.stream));
        EXPECT_TRUE(logged(0, c.line)) << c.stream;
    }
    state().streams[22].seed(5);
    run("  infinity 62 4");
    EXPECT_NE(state().streams[22].getSeed(), 5u) << "the monster-house stream";

    // 33 1 saves the party aside and lets work 91 choose; 63 chooses again;
    // 33 0 gives the party back.
    for (const std::uint16_t id : {3, 4}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    m_app.setWork(91, 4);
    run("  infinity 33 1");
    EXPECT_TRUE(m_app.hasAltPartyList());
    ASSERT_EQ(m_app.getPartyList().m_count, 1u);
    EXPECT_EQ(m_app.getPartyList().at(0), 4);
    m_app.setWork(91, 3);
    run("  infinity 63");
    EXPECT_EQ(m_app.getPartyList().at(0), 3);
    run("  infinity 33 0");
    EXPECT_FALSE(m_app.hasAltPartyList());
    EXPECT_EQ(m_app.getPartyList().m_count, 2u);
}

TEST_F(InfinityCommandTest, TheFloorsGoalHouseAndSwitchFromTheScript) {
    m_app.setFlag(Infinity::kModeFlag);
    m_app.setCurrentMapName("i2003");
    state().layer = 1;
    state().half = 0;
    state().floor = 3;
    state().atLanding = 0;
    MazeFloor& grid = state().maker.layers[1].floors[3];
    grid.initGrid(&state().maker, 1, 3, 5, 5, false);
    EXPECT_EQ(result("infinity 7"), -1) << "a floor without a goal";
    grid.switchState = 1;
    EXPECT_EQ(result("infinity 7"), 0);
    run("  infinity 13");
    EXPECT_EQ(result("infinity 7"), 1);
    EXPECT_TRUE(m_app.checkFlag(29456 + 13));
    EXPECT_EQ(result("infinity 8"), 0) << "no switch crossing";

    // The house: kind 1 opens on trigger 0 or 1 once.
    run("  infinity 49 2");
    EXPECT_EQ(m_app.getWork(88), 0);
    run("  infinity 49 1");
    EXPECT_EQ(m_app.getWork(88), 1);
    EXPECT_EQ(result("infinity 50"), 1) << "the floor's event is over";

    // 64: the raid's block reset, its options kept.
    state().maker.houseKinds[13] = 3;
    state().maker.runOptions = 0x10001;
    run("  infinity 64");
    EXPECT_EQ(state().maker.houseKinds[13], 0);
    EXPECT_EQ(state().maker.runOptions, 0x10000u);

    // The raid's options and history: 54 sets and clears, 56 asks the
    // current half's bit (layer 1, half 0: 1 << 6).
    run("  infinity 54 0x40 1");
    EXPECT_EQ(result("infinity 53"), 0x10040);
    EXPECT_EQ(result("infinity 56"), 1);
    run("  infinity 54 0x40 0");
    EXPECT_EQ(result("infinity 56"), 0);
    run("  infinity 55");
    EXPECT_EQ(result("infinity 56"), 1);

    // Out-of-range bridges: no object answers -1 and nothing is set.
    EXPECT_EQ(result("infinity 10 200"), -1);
    run("  infinity 11 200 1");
    for (std::uint16_t flag = 29536; flag < 29536 + 320; ++flag) {
        EXPECT_FALSE(m_app.checkFlag(flag)) << flag;
    }
    run("  infinity 11 2 1");
    EXPECT_TRUE(m_app.checkFlag(29536 + 40 + 12 + 2));
}

TEST_F(InfinityCommandTest, TheWarpLoadsTheMapOfTheNewPosition) {
    TblTool::Table table;
    std::string error;
    ASSERT_TRUE(TblTool::parseSource(InfinityTest::kInfinityTableSource, table, &error)) << error;
    writeFile("data/text/dat/t_infinity.tbl", TblTool::writeTable(table));
    mode().init(&m_app, nullptr);
    m_app.setFlag(Infinity::kModeFlag);
    m_app.setCurrentMapName("i2003");
    state().layer = 1;
    state().half = 0;
    state().floor = 3;
    state().atLanding = 0;
    m_app.clearMapChangePending();
    // Relative: the same floor again with the player put back.
    run("  infinity 4 100");
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "i2003");
    EXPECT_EQ(state().runRecord.restorePlayerPending, 1);
    EXPECT_FALSE(m_app.checkFlag(29258));
    m_app.clearMapChangePending();
    run("  infinity 4 0");
    EXPECT_STREQ(m_app.getNextMapName(), "i2002") << "the entrance lift goes one floor down";
    EXPECT_TRUE(m_app.checkFlag(29258)) << "an explicit warp is a lift ride";
    EXPECT_EQ(m_app.getWork(86), 1);
}

}  // namespace
