// The devices of a dungeon floor on a real field: the lifts', heal object's
// and wedges' look points, the breakable objects' flags, the hills map's
// drawn breakables, the bridges the switches raise, the trap colour's fade
// and the trap walls, and the monster house's hidden monsters.
#include <bit>
#include <cstring>
#include <string>

#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_dungeon_fixture.h"

namespace {

// Layer rows (colour number, halves of 5 and 5 floors), one trap row of
// flag 31500 whose screen channel is unused, and the hills map "d8104"
// with two breakables of its row (and "d8204" without a row).
const std::string kDeviceTable =
    "InfinityLayer s \"L0\" u8 1 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 "
    "u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9\n"
    "InfinityLayer s \"L1\" u8 2 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 "
    "u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9\n"
    "InfinityLayer s \"L2\" u8 3 u8 0 u8 0 u8 0 u8 0 u8 5 u8 7 u8 6 u8 7 u8 7 u8 7 u8 8 u8 7 u8 9 u8 7 u8 5 u8 9 "
    "u8 6 u8 9 u8 7 u8 9 u8 8 u8 9 u8 9 u8 9\n"
    "InfinityTrapColor u16 31500 u16 6093 f32 0.5 f32 0.25 f32 1000000 f32 0 f32 0 f32 0 f32 0.2 f32 0.2 f32 0.2 "
    "f32 0.3 f32 0.3 f32 0.3 f32 0.4 f32 0.4 f32 0.4 f32 10 f32 50 f32 0.5 f32 0 f32 0 f32 0.25 f32 0.5 f32 0.75\n"
    "InfinityHills s \"d8104\" i32 0x10000 i32 0 i32 -1 i32 -1 i32 2 f32 1 f32 2 f32 3 f32 0\n";

// Tests put the run on a floor with at(), add the map objects that floor should find, and then
// call the maze maker or the mode directly. No dungeon map is loaded: the devices are found by
// name among the objects added by hand, and the results are read from look points, object flags
// and the run.
class DungeonDevices : public FieldTest::DungeonField {
protected:
    std::string dungeonTable() const override { return kDeviceTable; }
    Infinity& mode() { return infinity(); }
    // Sets the map name and the run's position together, since the code under test reads both. The
    // half follows from the floor: 4 gives half 0 and 5 gives half 1. Nothing checks that the name
    // fits the numbers, so callers must keep them in step.
    void at(const char* map, std::int32_t layer, std::int32_t floor) {
        m_app.setCurrentMapName(map);
        run().layer = static_cast<std::int8_t>(layer);
        run().half = floor >= 5 ? 1 : 0;
        run().floor = static_cast<std::int8_t>(floor);
        run().atLanding = 0;
    }
    // Null means that no look point of that name is registered, which several tests expect.
    const LookPoint* look(const char* name) { return m_field->findLookPoint(name); }
    ObjectWork* object(const char* name) { return m_field->findMapObject(name); }
};

TEST_F(DungeonDevices, AGeneratedFloorGetsItsLookPointsAndBreakables) {
    at("i3006", 2, 6);
    // The grid must be the one at the layer and floor passed to placeFloorDevices below.
    MazeFloor& grid = maker().layers[2].floors[6];
    grid.initGrid(&maker(), 2, 6, 3, 3, true);
    // The exit cell gets a position away from the origin, so that the lift's 48 can be traced back
    // to it.
    grid.exitCell = grid.cellAt(2, 2);
    grid.exitCell->x = 48.0f;
    grid.exitCell->z = 48.0f;
    grid.entranceCell = grid.cellAt(0, 0);
    // The objects must exist before the devices are placed, because placing looks them up.
    // HealObj00 is among them to show that the object alone does not bring a heal look point.
    for (const char* name : {"BreakObj00", "BreakObj01", "BreakObj02", "switch_000", "bridge_000", "HealObj00"}) {
        ASSERT_NE(addMapObject(name), nullptr) << name;
    }
    maker().placeFloorDevices(2, 6);
    // 29856 + 320 x layer 2 + 32 x floor 6 + k.
    for (std::uint16_t k = 0; k < 3; ++k) {
        const std::string name = "BreakObj0" + std::to_string(k);
        // The first flag is 30688, and the three objects take 30688 to 30690 by the number in
        // their names.
        EXPECT_EQ(object(name.c_str())->m_fieldBreak.brokenFlag, 29856 + 640 + 192 + k) << name;
    }
    EXPECT_EQ(object("switch_000")->m_fieldBreak.hits, 1000);
    EXPECT_EQ(object("bridge_000")->m_fieldBreak.hits, 1000);
    const LookPoint* up = look("LP_elvUp");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->type, 14);
    EXPECT_FLOAT_EQ(up->position[0], 48.0f);
    ASSERT_NE(look("LP_elvDown"), nullptr);
    EXPECT_EQ(look("LP_healobject_inf"), nullptr) << "floor 6 has no heal object";
}

TEST_F(DungeonDevices, TheFirstFloorOfAHalfRegistersItsHealObject) {
    ASSERT_NE(addMapObject("HealObj00"), nullptr);
    at("i1003", 0, 3);
    maker().placeFloorDevices(0, 3);
    // The floor without a heal object is tried first, because a look point registered for floor 5
    // could still be found afterwards.
    EXPECT_EQ(look("LP_healobject_inf"), nullptr) << "floor 3 has none";
    at("i1105", 0, 5);
    maker().placeFloorDevices(0, 5);
    EXPECT_NE(look("LP_healobject_inf"), nullptr);
}

TEST_F(DungeonDevices, AHillsMapDrawsItsBreakablesAndWithoutARowDoesNothing) {
    for (const char* name : {"HealObj01", "break_a", "break_b", "break_c", "goal_000"}) {
        ASSERT_NE(addMapObject(name), nullptr) << name;
    }
    // Layer, floor and objects are the same as in the second half of the test, so the map's row
    // alone makes the difference.
    at("d8204", 1, 4);
    maker().placeFloorDevices(1, 4);
    EXPECT_EQ(look("LP_healobject_inf"), nullptr) << "no hills row: nothing";
    EXPECT_EQ(look("LP_hills"), nullptr);

    at("d8104", 1, 4);
    // Layer 1 draws from stream 23 + 1. The seed makes the draw repeatable, but the checks rely on
    // the number drawn and not on which objects they are.
    run().streams[24].seed(5);
    maker().placeFloorDevices(1, 4);
    EXPECT_NE(look("LP_healobject_inf"), nullptr);
    EXPECT_NE(look("LP_hills"), nullptr);
    std::uint32_t drawn = 0;
    for (const char* name : {"break_a", "break_b", "break_c"}) {
        const ObjectWork* o = object(name);
        const bool shown = (o->getFlags() & ObjectWork::kFlagHidden) == 0;
        drawn += shown ? 1 : 0;
        // A drawn object is visible and has a broken flag; one left out is hidden and has 0.
        EXPECT_EQ(o->m_fieldBreak.brokenFlag != 0, shown) << name;
    }
    EXPECT_EQ(drawn, 2u) << "the row's break count";
}

TEST_F(DungeonDevices, BridgesAnswerByTheMapsBridgeObjects) {
    at("i1002", 0, 2);
    ASSERT_NE(addMapObject("bridge_000"), nullptr);
    ASSERT_NE(addMapObject("bridge_fl_001"), nullptr);
    // Two objects give the indexes 0 and 1, so 2 is out of range. The bridge_fl_ name counts as a
    // bridge too.
    EXPECT_EQ(mode().getBridgeState(2), -1) << "two bridge objects";
    EXPECT_EQ(mode().getBridgeState(1), 0);
    mode().setBridge(1, true);
    EXPECT_EQ(mode().getBridgeState(1), 1);
    // Bridge 1 on this floor is flag 29545, so its state is kept in the app's flags.
    EXPECT_TRUE(m_app.checkFlag(29536 + 8 + 1));
    mode().setBridge(1, false);
    EXPECT_EQ(mode().getBridgeState(1), 0);
}

TEST_F(DungeonDevices, TheTrapColourFadesInAndParksWithTheWalls) {
    at("i1002", 0, 2);
    m_app.setFlag(31500);
    // A step of 0.1 adds 0.3. The fourth step would reach 1.2 and is cut to 1.0, where the fade
    // then stays.
    const float expected[] = {0.3f, 0.6f, 0.9f, 1.0f, 1.0f};
    for (const float v : expected) {
        mode().updateTrapColour(0.1f);
        EXPECT_NEAR(run().trapWallValue, v, 1e-5f);
    }
    EXPECT_EQ(run().trapSoundId, 6093);
    EXPECT_EQ(run().trapChannelSwitches[0], 0) << "the screen channel is unused";
    EXPECT_EQ(run().trapChannelSwitches[5], 1);
    EXPECT_FLOAT_EQ(run().trapColourValues[24], 1.0f) << "a tint's fourth value";

    // In battle the fade is held at 0.85 and the sound stops.
    m_field->setBattleRunning(true);
    mode().updateTrapColour(0.1f);
    // The value goes straight to 0.85; an ordinary step back from 1.0 would have given 0.7.
    EXPECT_NEAR(run().trapWallValue, 0.85f, 1e-5f);
    EXPECT_EQ(run().trapSoundId, 0xFFFF);
    m_field->setBattleRunning(false);

    // Hidden walls park the fade; shown again, it goes on from there.
    run().trapWallValue = 0.6f;
    mode().setTrapWallsHidden(true);
    m_app.resetFlag(31500);
    mode().updateTrapColour(0.1f);
    // The update made while the walls are hidden must not touch the parked 0.6, or the value would
    // come back lower when they are shown.
    EXPECT_EQ(run().trapWallValue, 0.0f);
    mode().setTrapWallsHidden(false);
    EXPECT_NEAR(run().trapWallValue, 0.6f, 1e-6f);
    // With flag 31500 reset, the same step now takes 0.3 away.
    mode().updateTrapColour(0.1f);
    EXPECT_NEAR(run().trapWallValue, 0.3f, 1e-5f) << "the trap is over: back towards the map";
}

TEST_F(DungeonDevices, ApplyingTheTrapColourCompletesTheFade) {
    at("i1002", 0, 2);
    m_app.setFlag(31500);
    // A single call goes all the way to 1.0, with no steps in between.
    mode().applyTrapColour();
    EXPECT_EQ(run().trapWallValue, 1.0f);
    // Off a floor map nothing moves.
    m_app.setCurrentMapName("d8010");
    // Flag 31500 is still set, so the map name alone keeps the value at 0.5.
    run().trapWallValue = 0.5f;
    mode().applyTrapColour();
    EXPECT_EQ(run().trapWallValue, 0.5f);
}

}  // namespace
