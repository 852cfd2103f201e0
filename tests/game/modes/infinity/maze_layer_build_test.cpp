// Whole layers through every pass: the same seed gives the same floors,
// and every floor passes the floor checks and the checks of the passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace {

// Layer rows of five and five floors: sizes from 5 x 7 up to 9 x 9.
void setLayerRows(MazeTest::MazeRig& rig) {
    // Layer 0 runs 5 x 7, 6 x 8, 7 x 9, 8 x 7, 9 x 8 and then 5 x 9 at n = 5. Adding the layer
    // number shifts the pattern, so neighbouring layers start at different sizes.
    for (std::uint32_t layer = 0; layer < rig.table.layers.count(); ++layer) {
        InfinityLayerData& row = rig.table.layers[layer];
        for (std::uint32_t n = 0; n < 10; ++n) {
            row.pairA[n] = static_cast<std::uint8_t>(5 + (n + layer) % 5);
            row.pairB[n] = static_cast<std::uint8_t>(7 + (n + layer) % 3);
        }
        row.countA = 5;
        row.countB = 5;
    }
    // The two rows are the ends of one quota range and need the same key. With 1 and 2 in all
    // sixteen slots, the quota asks for one or two floors in whichever half reads it.
    InfinityMakeData least;
    InfinityMakeData most;
    least.key = most.key = 0x10000;
    for (std::uint32_t n = 0; n < 16; ++n) {
        least.counts[n] = 1;
        most.counts[n] = 2;
    }
    least.used = most.used = true;
    (void)rig.table.makeLeast.pushBack(least);
    (void)rig.table.makeMost.pushBack(most);
}

// Both rounds build into the same maker, each from a freshly seeded stream. Equal fingerprints
// therefore also show that nothing left over from the first build changes the second.
TEST(MazeLayerBuild, LayersBuiltTwiceFromOneSeedAreTheSameAndPassTheirChecks) {
    MazeTest::MazeRig rig;
    setLayerRows(rig);
    MazeMaker& maker = *rig.maker;
    for (std::int32_t layer = 0; layer < 4; ++layer) {
        std::uint64_t first[10] = {};
        for (std::uint32_t round = 0; round < 2; ++round) {
            RandMgr stream;
            stream.seed(0x5EED0000u + static_cast<std::uint32_t>(layer));
            MazeTest::buildLayer(maker, layer, stream);
            for (std::uint32_t n = 0; n < 10; ++n) {
                const MazeFloor& floor = maker.layers[layer].floors[n];
                const std::uint64_t print = MazeChecks::fingerprintPasses(floor);
                // The first round runs the checks and stores its fingerprints; the second is only
                // compared with them.
                if (round == 0) {
                    first[n] = print;
                    EXPECT_EQ(MazeChecks::checkFloor(floor) + MazeChecks::checkPasses(floor), "")
                        << "layer " << layer << " floor " << n << "\n"
                        << MazeChecks::picture(floor);
                } else {
                    EXPECT_EQ(print, first[n]) << "layer " << layer << " floor " << n;
                }
            }
        }
    }
}

// Calls the layer's build directly, not through the buildLayer helper, and holds its result to the
// same checks.
TEST(MazeLayerBuild, TheLayersOwnBuildPassesEveryCheck) {
    MazeTest::MazeRig rig;
    setLayerRows(rig);
    MazeMaker& maker = *rig.maker;
    for (std::int32_t layer = 0; layer < 3; ++layer) {
        RandMgr stream;
        stream.seed(0xB111D000u + static_cast<std::uint32_t>(layer));
        maker.layers[layer].build(&maker, layer, &stream, &rig.table);
        for (std::uint32_t n = 0; n < 10; ++n) {
            const MazeFloor& floor = maker.layers[layer].floors[n];
            EXPECT_EQ(MazeChecks::checkFloor(floor) + MazeChecks::checkPasses(floor), "")
                << "layer " << layer << " floor " << n << "\n"
                << MazeChecks::picture(floor);
            // These two limits must hold at every size setLayerRows hands out, up to 9 x 9.
            EXPECT_LE(floor.treasures.count(), 16u);
            EXPECT_LE(floor.monsters.count(), 32u);
        }
    }
}

TEST(MazeLayerBuild, FloorSizesTakeTwoDrawsSquaresAndClamps) {
    // Define 143 (the square chance) at 100: 3 x 5 (15 = 16 - 1) becomes
    // 4 x 4; 2 x 3 is clamped to 4 x 4; 16 x 9 to 15 x 9 either way round;
    // 0 x 7 stays a floor without grid.
    MazeTest::MazeRig rig;
    InfinityDefineData square;
    square.key = 143;
    square.value = 100.0f;
    square.used = true;
    (void)rig.table.defines.pushBack(square);
    InfinityLayerData& row = rig.table.layers[0];
    const std::uint8_t a[10] = {3, 2, 16, 0, 4, 5, 5, 5, 5, 5};
    const std::uint8_t b[10] = {5, 3, 9, 7, 4, 5, 5, 5, 5, 5};
    for (std::uint32_t n = 0; n < 10; ++n) {
        row.pairA[n] = a[n];
        row.pairB[n] = b[n];
    }
    // sizeFloors runs here without build, so the maker, the row and the stream have to be set by
    // hand first.
    MazeLayer& layer = rig.maker->layers[0];
    layer.maker = rig.maker;
    layer.layerRow = &row;
    RandMgr stream;
    stream.seed(77);
    layer.stream = &stream;
    // The copy keeps the state from before the call. Ten floors at two draws each make the 20
    // steps below, so floor 3 takes its draws too although it gets no grid. One draw more or less
    // would shift everything drawn afterwards.
    RandMgr before = stream;
    layer.sizeFloors();
    for (int n = 0; n < 20; ++n) {
        (void)before.next();
    }
    EXPECT_EQ(before.getState(), stream.getState());
    // Smaller and larger side are compared, so 15 x 9 and 9 x 15 both match {9, 15}.
    const struct {
        std::uint32_t small;
        std::uint32_t large;
    } expected[] = {{4, 4}, {4, 4}, {9, 15}, {0, 0}, {4, 4}};
    for (std::uint32_t n = 0; n < 5; ++n) {
        const MazeFloor& f = layer.floors[n];
        EXPECT_EQ(std::min(f.rows, f.columns), expected[n].small) << n;
        EXPECT_EQ(std::max(f.rows, f.columns), expected[n].large) << n;
    }
    // Linked inside a half only, over the floors that have a grid.
    EXPECT_EQ(layer.floors[1].previousFloor, &layer.floors[0]);
    // Floor 3 has no grid: the link from floor 2 stops there and does not jump on to floor 4.
    EXPECT_EQ(layer.floors[2].nextFloor, nullptr);
    // Floor 4 has a grid, but it belongs to the other half.
    EXPECT_EQ(layer.floors[5].previousFloor, nullptr);
    EXPECT_EQ(layer.floors[6].previousFloor, &layer.floors[5]);
}

}  // namespace
