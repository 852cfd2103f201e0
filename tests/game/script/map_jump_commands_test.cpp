// The fast-travel, marker and animated-scene commands on the field's
// fast-travel object and scenes: destinations unlocked, offered and barred
// by group and region, the screen's open and wait, the jump itself and its
// arrival, the here-marker and region markers, and the scenes' loads,
// clips, waits and attachments.
#include "game/missions/map_jump.h"
#include "game/missions/maya_scene.h"
#include "tests/game/script/script_fixture.h"
#include "tools/tbl/tbl_writer.h"

#include <cstring>

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::ScriptCommandFixture;
using N = std::int64_t;
using S = std::string;

// Row whose x is 99999, the value that makes a jump arrive at the map's entry point and not at a
// given position. Episode 0 leaves the row out of the episode unlock tried here, and noAutoUnlock
// 1 keeps it back when its map is unlocked as a whole.
TblTool::Row destination(N id, N region, N group, const S& map, N episode = 0, N noAutoUnlock = 0) {
    return TblTool::schemaRow("MapJumpData", {{"id", id},
                                              {"region", region},
                                              {"group", group},
                                              {"map", map},
                                              {"entry", S("JumpEntry")},
                                              {"episode", episode},
                                              {"noAutoUnlock", noAutoUnlock},
                                              {"x", 99999.0}});
}

// The screen as a script sees it: open until closed, with its display mode.
class ScriptedScreen : public MapJump {
public:
    using MapJump::MapJump;
    // Stands in for the real opening. With flag 10491 set it returns without touching state or
    // displayMode, so a refused open leaves both as the last screen left them; the two bools are
    // ignored.
    void open(bool, bool, std::uint8_t mode) override {
        if (!flag(10491)) {
            state = 3;
            displayMode = mode;
        }
    }
};

// Puts a four-row destination table behind the field's fast-travel pointer. The tests drive it
// with script commands and then read the jump object, the app's flags and the field directly.
class MapJumpCommandsTest : public ScriptCommandFixture {
protected:
    MapJumpCommandsTest() : ScriptCommandFixture("jump") {}
    void SetUp() override {
        ScriptFixture::SetUp();
        // Region 1: groups 10 (ids 1, 2) and 11 (id 4); region 2: group 20 (id 5).
        TblTool::Row start = TblTool::schemaRow(
            "MapJumpData", {{"id", N{1}}, {"region", N{1}}, {"group", N{10}}, {"map", S("m0100")},
                            {"entry", S("JumpEntry")}, {"x", 1.0}, {"y", 2.0}, {"z", 3.0}, {"angle", 90.0}});
        // Row order matters: ids 1 and 4 share map m0100, and `map_jump 11` takes the first of
        // them, which gives region 1, group 10 and image 1.
        TblTool::Table table;
        table.rows = {start, destination(2, 1, 10, "m0101", 5), destination(4, 1, 11, "m0100", 0, 1),
                      destination(5, 2, 20, "m0200", 5)};
        // The file is written before the jump object is built and initialised, so that the rows
        // are there to be read.
        writeFile("data/text/dat/t_jump.tbl", TblTool::writeTable(table));
        m_jump = std::make_unique<ScriptedScreen>(&m_app);
        m_jump->init();
        m_field.m_mapJump = m_jump.get();
        m_app.setCurrentMapName("m0100");
    }
    void TearDown() override {
        // The field holds a plain pointer to an object that m_jump owns, so it is cleared before
        // the base teardown runs and before m_jump is destroyed with the fixture.
        m_field.m_mapJump = nullptr;
        ScriptFixture::TearDown();
    }
    // An unlocked destination is no more than an app flag, numbered kUnlockFlagFirst plus the row
    // id. The sum is an int, hence the cast back.
    bool unlocked(std::uint16_t id) { return m_app.checkFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id)); }

    std::unique_ptr<MapJump> m_jump;
};

// One long sequence: flags, offers and bans carry over from step to step, so moving a block
// changes what the later ones start from.
TEST_F(MapJumpCommandsTest, DestinationsAreUnlockedOfferedAndBarred) {
    // The map's unlock takes the current map's rows but the one kept back.
    (void)run("  map_jump 21 0");
    EXPECT_TRUE(unlocked(1));
    EXPECT_FALSE(unlocked(4));
    EXPECT_EQ(run("  map_jump 35 1"), 1);
    // Only unlocked destinations are offered.
    (void)run("  map_jump 12 10\n  map_jump 1 5");
    // Group 10 holds ids 1 and 2, but 2 is still locked, and so is 5, which is offered by its own
    // id. That leaves 1 alone on offer.
    EXPECT_TRUE(m_jump->isOffered(1));
    EXPECT_FALSE(m_jump->isOffered(2));
    EXPECT_FALSE(m_jump->isOffered(5));
    (void)run("  map_jump 32 5");
    // Episode 5 is on rows 2 and 5, which lie in different regions and on different maps, so this
    // unlock goes by episode alone.
    EXPECT_TRUE(unlocked(2));
    EXPECT_TRUE(unlocked(5));
    EXPECT_TRUE(m_app.getQuestManager().isStarted(5)) << "an episode below 32 is a quest too";
    EXPECT_EQ(run("  map_jump 35 2"), 1);
    (void)run("  map_jump 13 1\n  map_jump 1 5");
    // Command 13 offers by region: region 1 brings in id 2, now unlocked. Id 5 is in region 2 and
    // comes from the single offer after it.
    EXPECT_TRUE(m_jump->isOffered(2));
    EXPECT_TRUE(m_jump->isOffered(5));
    (void)run("  map_jump 14 10");
    EXPECT_FALSE(m_jump->isOffered(1));
    // Set by hand, because row 4 has noAutoUnlock 1 and episode 0, so neither unlock command above
    // reached it.
    m_app.setFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + 4));
    (void)run("  map_jump 1 4\n  map_jump 15 1");
    EXPECT_FALSE(m_jump->isOffered(4)) << "any row that exists is withdrawn";
    EXPECT_TRUE(m_jump->isOffered(5));

    (void)run("  map_jump 17 1\n  map_jump 6 5");
    // Command 17 bars a whole region, here ids 1, 2 and 4, while command 6 bars one id. Bans are
    // kept apart from offers, so id 1 can be barred though it was withdrawn earlier.
    EXPECT_TRUE(m_jump->isBan(1));
    EXPECT_TRUE(m_jump->isBan(4));
    EXPECT_TRUE(m_jump->isBan(5));
    (void)run("  map_jump 18 10\n  map_jump 20 5");
    EXPECT_FALSE(m_jump->isBan(1));
    EXPECT_FALSE(m_jump->isBan(5));
    // Lifting group 10 frees ids 1 and 2, and command 20 frees id 5. Id 4 is in group 11 and keeps
    // the ban it got through its region.
    EXPECT_TRUE(m_jump->isBan(4));
    (void)run("  map_jump 5 0\n  map_jump 16 11");
    EXPECT_TRUE(m_jump->isBan(4));
    EXPECT_FALSE(m_jump->isBan(2));
    (void)run("  map_jump 19 1");
    EXPECT_FALSE(m_jump->isBan(4));

    (void)run("  map_jump 1 750\n  map_jump 2 750\n  map_jump 6 999\n  map_jump 20 750");
    // The messages follow the order of the commands above: offer, withdraw, bar and lift each
    // refuse an id that is out of range and log it at level 6.
    for (const char* line : {"MapJump::addId invalid id\n", "MapJump::subId invalid id\n",
                             "MapJump::setBan invalid id\n", "MapJump::resetBan invalid id\n"}) {
        EXPECT_TRUE(logged(6, line)) << line;
    }
    (void)run("  map_jump 33 5");
    // Command 33 takes an episode's unlock back, the reverse of command 32, and still logs its
    // notice.
    EXPECT_FALSE(unlocked(5));
    EXPECT_TRUE(logged(3, "unused! mapjump_reset_regist_episode\n"));

    (void)run("  map_jump 3 2\n  map_jump 0 20");
    EXPECT_EQ(m_jump->region, 2);
    EXPECT_EQ(m_jump->group, 20);
    (void)run("  map_jump 11 0");
    EXPECT_EQ(m_jump->region, 1) << "the first row of the current map";
    EXPECT_EQ(m_jump->group, 10);
    EXPECT_EQ(m_jump->shownImage, 1);
    (void)run("  map_jump 4 0");
    EXPECT_EQ(m_jump->region, 0);
    EXPECT_EQ(m_jump->group, 0);
    EXPECT_FALSE(m_jump->isOffered(2));
}

TEST_F(MapJumpCommandsTest, TheScreenOpensAndTheScriptWaitsForIt) {
    EXPECT_EQ(run("  map_jump 7 0 1 3\n  map_jump 34 0"), 1) << "a caption display mode";
    // The wait holds the thread on its command while the screen runs.
    m_thread.init();
    // The command after the wait sets variable 63, so that variable tells whether the thread got
    // past `map_jump 10`.
    ASSERT_TRUE(loadSource(m_script, ".script jump\n.function Main\nMain:\n  map_jump 10 0\n  set_int_var 63 [ 1 ]\n  end\n"));
    ASSERT_TRUE(start(m_script, m_thread, "Main"));
    EXPECT_EQ(m_script.getVar(63), 0);
    EXPECT_TRUE(m_thread.isRunning());
    // The scripted screen never closes by itself. Once it is closed, a single update has to carry
    // the thread through the wait and on to the end.
    m_jump->close();
    m_thread.update(1.0f / 30.0f);
    EXPECT_EQ(m_script.getVar(63), 1);
    m_script.setVar(63, 0);
    EXPECT_EQ(run("  map_jump 7 0 0 0\n  map_jump 34 0"), 0);
    // Closed before the refused open: were state still 3, that open would leave it so and the wait
    // below would hold on the old screen.
    m_jump->close();
    // A refused open leaves the screen closed: the wait goes on at once.
    m_app.setFlag(10491);
    EXPECT_EQ(run("  map_jump 7 0 0 2\n  map_jump 10 0\n  map_jump 34 0"), 0);
}

TEST_F(MapJumpCommandsTest, TheJumpChangesTheMapAndGivesTheArrivalWhenTheRowHasOne) {
    (void)run("  map_jump 23 1");
    EXPECT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "m0100");
    ASSERT_TRUE(m_field.m_nextStartSet);
    EXPECT_FLOAT_EQ(m_field.m_nextStart[0], 1.0f);
    EXPECT_FLOAT_EQ(m_field.m_nextStart[2], 3.0f);
    // The row's angle of 90 degrees becomes pi/2, or 1.5707963, in element 4; elements 0 to 2 hold
    // the position 1, 2, 3.
    EXPECT_NEAR(m_field.m_nextStart[4], 1.5707963f, 1e-5f) << "the heading in radians";
    EXPECT_FLOAT_EQ(m_app.getFadeLevel(0, 1), 1.0f) << "dark at once";
}

TEST_F(MapJumpCommandsTest, AJumpToTheEntryPointOrWithoutRowGivesNoArrival) {
    (void)run("  map_jump 23 999");
    // Checked before the next jump, since id 5 does have a row and requests a change to m0200.
    EXPECT_FALSE(m_app.isMapChangeRequested()) << "no row, no jump";
    (void)run("  map_jump 23 5");
    EXPECT_STREQ(m_app.getNextMapName(), "m0200");
    EXPECT_FALSE(m_field.m_nextStartSet) << "x 99999 arrives at the entry point";
}

TEST_F(MapJumpCommandsTest, HereMarkerAndRegionMarkers) {
    m_app.setWork(63, 3);
    (void)run("  map_jump_mark 2 4 9999");
    EXPECT_EQ(m_jump->hereMarker.kind, 4);
    EXPECT_EQ(m_jump->hereMarker.group, 3) << "9999: the group of work 63 at the call";
    m_app.setWork(63, 1);
    // The work changed from 3 to 1 after the command, yet the marker still says 3: the group was
    // copied at the call and is not looked up again.
    EXPECT_EQ(m_jump->hereMarker.group, 3);
    (void)run("  map_jump_mark 1 2 7 100 200");
    EXPECT_EQ(m_jump->hereMarker.region, 7);
    // Placing the marker by region drops the group 3 left by the previous call, so the two ways of
    // placing it do not mix.
    EXPECT_EQ(m_jump->hereMarker.group, 0);
    EXPECT_EQ(m_jump->hereMarker.y, 200);
    (void)run("  map_jump_mark 0");
    EXPECT_EQ(m_jump->hereMarker.kind, 0);

    (void)run("  map_jump_mark 6 3 1 50 60\n  map_jump_mark 6 0 1 50 60\n  map_jump_mark 6 5 2 0 0");
    // Of the three adds, the one with id 0 is skipped, so id 5 lands at index 1 directly after id
    // 3.
    ASSERT_EQ(m_jump->regionMarkers.count(), 2u) << "id 0 adds nothing";
    EXPECT_EQ(m_jump->regionMarkers[1].id, 5);
    (void)run("  map_jump_mark 5");
    EXPECT_EQ(m_jump->regionMarkers.count(), 0u);
}

TEST_F(MapJumpCommandsTest, AnimatedScenesReachTheNumberedPlayer) {
    // Character 7 exists so that the clip load further down finds a target; character 99 is
    // deliberately absent.
    FakeCharacter& hero = m_field.addCharacter(7);
    (void)hero;
    // No scene asset exists here: each operation reaches the player and is
    // refused as an empty player refuses it.
    (void)run("  maya_scene 0 \"ev_scene\" \"root\" 2");
    EXPECT_TRUE(logged(1, "MayaScene::load(ev_scene, root): asset or symbol is not found.\n"));
    EXPECT_FALSE(m_field.m_scenes[2].isLoaded());
    (void)run("  maya_scene 2 \"clip\" 0.5 -1 -3 1 2");
    EXPECT_TRUE(logged(1, "MayaScene::play(clip): 'FDaeController' does not exist.\n"));
    // The wait on an empty player goes on at once: the sentinel runs.
    (void)run("  maya_scene 3 2");
    (void)run("  maya_scene 5 7 \"RUN\" 4\n  maya_scene 5 99 \"JUMP\" 4");
    ASSERT_EQ(m_field.m_sceneClipLoads.size(), 1u) << "a missing character loads nothing";
    EXPECT_EQ(m_field.m_sceneClipLoads[0], "RUN");
    // The last operand picks the player: scene 4 gets the clip, not the scene 2 used above.
    EXPECT_EQ(m_field.m_sceneClipPlayer, &m_field.m_scenes[4]);
    (void)run("  maya_scene 10 \"cam\" 2\n  maya_scene 20 7 \"n_hero\" 2\n  maya_scene 40 \"n_free\" 2\n"
              "  maya_scene 50 \"n_free\" 6 2\n  maya_scene 1 2 2");
    EXPECT_FALSE(m_field.m_scenes[2].isCameraAttached()) << "nothing to bind on an empty player";
    EXPECT_EQ(m_field.m_scenes[2].getAttachments(), nullptr);
    (void)run("  maya_scene 0 \"far\" \"root\" 8");
    // The missing log line is the evidence here. A load that reached a player would have failed
    // with this message, as "ev_scene" did, so number 8 is turned away earlier.
    EXPECT_FALSE(logged(1, "MayaScene::load(far, root): asset or symbol is not found.\n"))
        << "a scene number of 8 names none";
}

TEST_F(MapJumpCommandsTest, EverySubCommandReadsItsOperands) {
    std::string lines;
    // Sub-command 7 takes three operands and the others get one. A wrong operand count would shift
    // the reading of the commands after it in the same script.
    for (int sub = 0; sub <= 36; ++sub) {
        lines += "  map_jump " + std::to_string(sub) + (sub == 7 ? " 0 1 0" : " 0") + "\n";
    }
    lines += "  map_jump_mark 0\n  map_jump_mark 1 1 2 3 4\n  map_jump_mark 2 1 2\n  map_jump_mark 3\n"
             "  map_jump_mark 5\n  map_jump_mark 6 0 1 2 3\n";
    const char* scenes[] = {"0 \"a\" \"b\" 1", "1 0 1", "2 \"c\" 0 1 2 0 1", "3 1", "4 7 1 2 3 4 1", "5 7 \"c\" 1",
                            "6 1", "7 1", "8 1", "9 1 0 0 1", "10 \"n\" 1", "11 0 1", "20 7 \"n\" 1", "21 7 0 1",
                            "30 \"o\" \"n\" 1", "31 \"o\" 0 1", "40 \"n\" 1", "50 \"n\" 1 1", "51 \"n\" 1 1", "12",
                            "999"};
    for (const char* scene : scenes) {
        lines += std::string("  maya_scene ") + scene + "\n";
    }
    // Must come before the run: operands have to be consumed even when there is no object to act
    // on, or the thread would go on from the middle of a command.
    m_field.m_mapJump = nullptr;  // no fast-travel object: operands still read
    (void)run(lines);
    expectRoundTrip(lines);
    expectCutCommandEnds(m_script, m_thread, "map_jump 7 0 1 0");
    expectCutCommandEnds(m_script, m_thread, "map_jump_mark 1 1 2 3 4");
    expectCutCommandEnds(m_script, m_thread, "maya_scene 4 7 1 2 3 4 1");
}

}  // namespace
