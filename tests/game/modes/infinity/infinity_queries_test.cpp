// The mode and map-name queries of the run state, the floor step across
// halves and layers, and the run's small queries: start and run flags,
// floor four, visited cells, the layer-half bit, the progress and item
// rank, the raid level and the dungeon script.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/field/field_map.h"
#include "game/tables/maze_make_data_table.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

// Adds no set-up of its own and loads no table. Tests that need one call loadTable themselves, and
// the test of the missing table depends on this.
class InfinityQueries : public InfinityFixture {};

// One bit for each query, in the same order as the array in answers(). A query added or moved in
// one place has to be added or moved in the other.
enum : std::uint32_t {
    kActive = 1 << 0,
    kInfinityMap = 1 << 1,
    kRunMap = 1 << 2,
    kFloorName = 1 << 3,
    kOnFloor = 1 << 4,
    kFixedFloor = 1 << 5,
    kEntranceName = 1 << 6,
    kInEntrance = 1 << 7,
    kArea = 1 << 8,
    kAreaOutsideEntrance = 1 << 9,
    kHub = 1 << 10,
    kOuter = 1 << 11,
};

// Packs the twelve answers into one number, so that a whole row of expectations is a single
// comparison. The two name queries get a null name here, which makes them look at the current
// map's name.
std::uint32_t answers(const Infinity& i) {
    const bool each[] = {i.isActive(),        i.isInInfinityMap(),   i.isInRunMap(),       i.isFloorMapName(nullptr),
                         i.isOnFloorMap(),    i.isInFixedFloorMap(), i.isEntranceMapName(nullptr),
                         i.isInEntranceMap(), i.isInDungeonArea(),   i.isInDungeonAreaOutsideEntrance(),
                         i.isInHubMap(),      i.isInOuterMap()};
    std::uint32_t bits = 0;
    for (std::uint32_t n = 0; n < std::size(each); ++n) {
        bits |= each[n] ? 1u << n : 0u;
    }
    return bits;
}

TEST_F(InfinityQueries, TheMapNameQueriesWithTheModeOnAndOff) {
    struct Case {
        const char* map;
        std::uint32_t on;
    } cases[] = {
        {"i1003", kActive | kInfinityMap | kRunMap | kFloorName | kOnFloor | kArea | kAreaOutsideEntrance},
        {"d8100", kActive | kRunMap | kFixedFloor | kArea | kAreaOutsideEntrance},
        {"d8001", kActive | kEntranceName | kInEntrance | kArea | kHub},
        {"d8000", kActive | kEntranceName | kInEntrance | kArea},
        {"be0000", kActive | kArea | kAreaOutsideEntrance | kOuter},
        {"", kActive},
    };
    for (const Case& c : cases) {
        enter(c.map, true);
        EXPECT_EQ(answers(infinity()), c.on) << c.map << " with the mode on";
        enter(c.map, false);
        // With the mode off three answers turn false: active, infinity map and run map. The others
        // depend on the map name alone, so "i1003" still counts as a floor map.
        EXPECT_EQ(answers(infinity()), c.on & ~(kActive | kInfinityMap | kRunMap)) << c.map << " with it off";
    }
    // The name tests that take a name look at it instead of the map's.
    EXPECT_TRUE(infinity().isFloorMapName("i2000"));
    // The loop ended on an empty map name, for which both name queries answer no, so a yes here
    // can only come from the argument.
    EXPECT_FALSE(infinity().isEntranceMapName("d8100"));
    EXPECT_TRUE(infinity().isEntranceMapName("d8001"));
}

TEST_F(InfinityQueries, AFloorStepCrossesHalvesAndLayers) {
    loadTable();
    // The floor number runs on through a layer: the first half has 0 to 4 and the second starts at
    // 5, even when the first half is shorter. Going up from 2/0/4 therefore gives 2/1/5. Going
    // down from 2/1/5 gives 2/0/4 only at a landing; otherwise the position stays and the step
    // still reports a crossing.
    struct Case {
        bool up;
        bool atLanding;
        std::int32_t layer, half, floor;
        std::int32_t toLayer, toHalf, toFloor;
        bool crossed;
    } cases[] = {
        // Layer 0 has three floors and no second half.
        {true, false, 0, 0, 1, 0, 0, 2, false},
        {true, false, 0, 0, 2, 1, 0, 0, true},
        // Layer 2 has five and five.
        {true, false, 2, 0, 4, 2, 1, 5, true},
        {true, false, 2, 1, 9, 3, 0, 0, true},
        {false, true, 2, 1, 5, 2, 0, 4, true},
        {false, false, 2, 1, 5, 2, 1, 5, true},
        {false, false, 2, 0, 3, 2, 0, 2, false},
        // Below the first floor of a layer: the layer under it, its second
        // half when it has one; at a landing its top floor.
        {false, true, 2, 0, 0, 1, 1, 9, true},
        {false, true, 1, 0, 0, 0, 0, 2, true},
        {false, false, 1, 0, 0, 0, 0, -1, true},
        {false, true, 0, 0, 0, -1, 0, -1, true},
        // Layer 3 has four and two.
        {true, false, 3, 1, 6, 4, 0, 0, true},
    };
    for (const Case& c : cases) {
        // stepFloor reads the landing state from the run and not from its arguments, so it must be
        // set before the call.
        run().atLanding = c.atLanding ? 1 : 0;
        // Copies, because stepFloor writes the new position back through its arguments.
        std::int32_t layer = c.layer, half = c.half, floor = c.floor;
        SCOPED_TRACE(testing::Message() << (c.up ? "up from " : "down from ") << c.layer << "/" << c.half << "/"
                                        << c.floor << (c.atLanding ? " at a landing" : ""));
        // The half is passed before the layer, unlike the order of the case's fields and of the
        // comparison below. All three have the same type, so the compiler would not catch a swap.
        EXPECT_EQ(infinity().stepFloor(c.up, half, layer, floor), c.crossed);
        EXPECT_EQ(std::vector<std::int32_t>({layer, half, floor}),
                  std::vector<std::int32_t>({c.toLayer, c.toHalf, c.toFloor}));
    }
}

TEST_F(InfinityQueries, RunFlagsAndTheLayerHalfBit) {
    // All 32 bits are set, so the two false answers show the ends of the range: flag 29296 is bit
    // 0, 29327 is bit 31, and the flags on either side are outside.
    run().runFlagBits = 0xFFFFFFFFu;
    EXPECT_FALSE(infinity().runFlag(29295));
    EXPECT_FALSE(infinity().runFlag(29328));
    EXPECT_TRUE(infinity().runFlag(29296));
    EXPECT_TRUE(infinity().runFlag(29327));
    // 29298 - 29296 = 2, so this one bit answers for 29298 and not for its neighbour.
    run().runFlagBits = 1u << 2;
    EXPECT_TRUE(infinity().runFlag(29298));
    EXPECT_FALSE(infinity().runFlag(29297));
    run().startFlagSnapshot[7] = 1;
    EXPECT_TRUE(infinity().startFlag(7));
    EXPECT_FALSE(infinity().startFlag(6));
    EXPECT_FALSE(infinity().startFlag(8));

    // The bit is 0x10 shifted left by twice the layer plus the half: layer 1, half 0 gives 0x10 <<
    // 2 = 0x40, and layer 7, half 1 gives 0x10 << 15 = 0x80000. A layer outside 0 to 7 counts as
    // layer 0 but keeps its half, so -1 with half 1 gives 0x20.
    struct Case {
        std::int8_t layer;
        std::uint8_t half;
        std::uint32_t bit;
    } cases[] = {{0, 0, 0x10}, {0, 1, 0x20}, {1, 0, 0x40}, {7, 1, 0x80000}, {-1, 1, 0x20}, {8, 0, 0x10}};
    for (const Case& c : cases) {
        run().layer = c.layer;
        run().half = c.half;
        EXPECT_EQ(infinity().getLayerHalfBit(), c.bit) << int{c.layer} << "/" << int{c.half};
    }
    // The display layer of a first-half landing is the layer below it.
    run().layer = 3;
    run().half = 0;
    run().atLanding = 1;
    EXPECT_EQ(infinity().getDisplayLayer(), 2);
    run().half = 1;
    EXPECT_EQ(infinity().getDisplayLayer(), 3);
    run().atLanding = 0;
    run().half = 0;
    EXPECT_EQ(infinity().getDisplayLayer(), 3);
}

TEST_F(InfinityQueries, FloorFourAndVisitedCellsStayInsideTheRun) {
    // Floor seeds are stored ten to a layer, so layer 1's floor 4 is entry 14. Any seed other than
    // zero marks the floor as generated.
    run().runRecord.floorSeed[1 * 10 + 4] = 77;
    EXPECT_TRUE(infinity().isFloorFourGenerated(1));
    EXPECT_FALSE(infinity().isFloorFourGenerated(0));
    EXPECT_FALSE(infinity().isFloorFourGenerated(8)) << "past the last layer";
    // A negative layer asks the current layer's record.
    run().layer = 1;
    // With a negative argument the layer goes through two steps: run().layer picks the maze layer,
    // and that layer's layerIndex picks the record. The two are changed separately below to test
    // each step.
    maker().layers[1].layerIndex = 1;
    EXPECT_TRUE(infinity().isFloorFourGenerated(-1));
    maker().layers[1].layerIndex = 9;
    EXPECT_FALSE(infinity().isFloorFourGenerated(-1)) << "a record naming no layer";
    run().layer = -1;
    EXPECT_FALSE(infinity().isFloorFourGenerated(-1)) << "outside the dungeon";
    run().layer = 8;
    EXPECT_FALSE(infinity().isFloorFourGenerated(-1));

    // Cell (row 2, column 1) of a floor of five stored rows is bit 7.
    MazeFloor& floor = maker().layers[1].floors[2];
    floor.initGrid(&maker(), 1, 2, 4, 4, false);
    // The first index is layer times ten plus floor, 1 * 10 + 2. The bit is column times stored
    // rows plus row, 1 * 5 + 2 = 7; a grid of four rows is stored with five, which is why the
    // factor is not 4.
    run().visitedCells[12][0] = 1u << 7;
    run().layer = 1;
    run().floor = 2;
    enter("i1002", true);
    EXPECT_TRUE(infinity().isCellVisited(2, 1));
    // Row and column exchanged would be bit 2 * 5 + 1 = 11, which is not set, so this catches a
    // mix-up of the two.
    EXPECT_FALSE(infinity().isCellVisited(1, 2));
    // 51 * 5 + 1 = 256, the first bit beyond the 256 kept for a floor.
    EXPECT_FALSE(infinity().isCellVisited(1, 51)) << "bit 256 lies past the floor's bits";
    run().layer = 9;
    EXPECT_FALSE(infinity().isCellVisited(2, 1)) << "no such layer";
    run().layer = 1;
    run().floor = 10;
    EXPECT_FALSE(infinity().isCellVisited(2, 1));
    run().floor = 2;
    enter("d8100", true);
    EXPECT_FALSE(infinity().isCellVisited(2, 1)) << "not a generated floor";
    enter("i1002", false);
    EXPECT_FALSE(infinity().isCellVisited(2, 1)) << "the mode is off";
}

TEST_F(InfinityQueries, ProgressRankConstantsAndItems) {
    loadTable();
    EXPECT_EQ(infinity().getProgressLevel(), 0);
    EXPECT_EQ(infinity().getItemRank(), 3) << "the first rank row with bit 0";
    m_app.setFlag(29432);
    EXPECT_EQ(infinity().getProgressLevel(), 1);
    // The rank is that of the first row whose mask has bit twice the progress level: level 0 asks
    // for bit 0, level 1 for bit 2 and level 7 for bit 14.
    EXPECT_EQ(infinity().getItemRank(), 4) << "bit 2";
    EXPECT_EQ(m_app.getItemRank(), 4) << "the application asks the mode";
    // 29432 is still set and the flags between are not, so the level follows the highest flag set
    // and not the number of flags.
    m_app.setFlag(29438);
    EXPECT_EQ(infinity().getProgressLevel(), 7);
    EXPECT_EQ(infinity().getItemRank(), 0) << "no row has bit 14";

    EXPECT_FLOAT_EQ(infinity().getDefine(196), 4.5f);
    // Clears earlier messages, so that the one checked next must come from this lookup.
    m_log.clear();
    EXPECT_EQ(infinity().getDefine(12345), 0.0f);
    EXPECT_TRUE(logged(1, "notfound MazeDefine: 12345\n"));

    std::uint32_t count = 0;
    const InfinityItemData* rows = infinity().getItemRows(&count);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(rows[1].itemId, 501);
    const InfinityItemData* fromApp = m_app.getItemRecords(&count);
    // The same pointer, not merely equal rows: the application hands on the mode's own array.
    EXPECT_EQ(fromApp, rows);

    // Starting from 1 makes both outcomes visible: a hit must overwrite all three, and a miss must
    // leave the value as it was.
    std::uint16_t material = 1, second = 1, third = 1;
    ASSERT_TRUE(infinity().getCharaItems(0, material, second, third));
    EXPECT_EQ(std::vector<std::uint16_t>({material, second, third}), (std::vector<std::uint16_t>{700, 701, 702}));
    material = 1;
    EXPECT_FALSE(infinity().getCharaItems(5, material, second, third));
    EXPECT_EQ(material, 1) << "untouched";

    Zizuz::PArray<std::uint16_t> charas;
    infinity().buildGachaCharaList(charas);
    EXPECT_EQ(std::vector<std::uint16_t>(charas.begin(), charas.end()), (std::vector<std::uint16_t>{40, 41}));

    m_app.setWork(122, 30);
    EXPECT_EQ(infinity().getRaidLevelWork(), 30);
    // With this option bit set the level reads as 0, although work value 122 still holds 30.
    maker().runOptions |= 4;
    EXPECT_EQ(infinity().getRaidLevelWork(), 0);
}

TEST_F(InfinityQueries, WithoutTheTableConstantsAreZeroAndListsEmpty) {
    // The data set-up has not run: no table.
    EXPECT_EQ(infinity().getDefine(196), 0.0f);
    EXPECT_TRUE(logged(1, "notfound MazeDefine: 196\n"));
    EXPECT_EQ(infinity().getItemRank(), 0);
    // A starting value of 7 shows that the count is really written as zero when there are no rows.
    std::uint32_t count = 7;
    EXPECT_EQ(infinity().getItemRows(&count), nullptr);
    EXPECT_EQ(count, 0u);
    Zizuz::PArray<InfinityDrawEntry> candidates;
    infinity().buildGachaCandidates(0x10, 0, candidates, false);
    EXPECT_EQ(candidates.count(), 0u);
    // A failed table read leaves an empty table and empty chips behind.
    infinity().init(&m_app, nullptr);
    EXPECT_EQ(maker().chips[5].breakSets.count(), 0u);
    EXPECT_EQ(maker().chips[5].open, 5);
}

TEST_F(InfinityQueries, TheDungeonScriptIsTheFieldsOnTheRunsMaps) {
    FieldMap field(0, &m_app);
    // The scene is a local of this test, so the pointer is cleared on the last line, before the
    // field goes out of scope.
    m_app.m_currentScene = &field;
    KX3Script* script = nullptr;
    enter("d8000", true);
    infinity().getDungeonScript(&script);
    EXPECT_EQ(script, nullptr) << "not a map of the run";
    // A fixed floor map counts as a map of the run, while the entrance map d8000 above does not.
    enter("d8104", true);
    infinity().getDungeonScript(&script);
    EXPECT_EQ(script, &field.getScript(FieldMap::kInfinityScript));
    // Reset because the call leaves the pointer alone when it has no script to give; the address
    // from before would otherwise fail the next check.
    script = nullptr;
    enter("i1000", false);
    infinity().getDungeonScript(&script);
    EXPECT_EQ(script, nullptr);
    // A null destination is accepted. There is nothing to compare, so the check is only that the
    // call returns.
    infinity().getDungeonScript(nullptr);
    m_app.m_currentScene = nullptr;
}

}  // namespace
