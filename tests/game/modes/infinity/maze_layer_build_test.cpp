// Whole layers through every pass: the same seed gives the same floors,
// and every floor passes the floor checks and the checks of the passes.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace {

// Layer rows of five and five floors: sizes from 5 x 7 up to 9 x 9.
void setLayerRows(MazeTest::MazeRig& rig) {
    for (std::uint32_t layer = 0; layer < rig.table.layers.count(); ++layer) {
        InfinityLayerData& row = rig.table.layers[layer];
        for (std::uint32_t n = 0; n < 10; ++n) {
            row.pairA[n] = static_cast<std::uint8_t>(5 + (n + layer) % 5);
            row.pairB[n] = static_cast<std::uint8_t>(7 + (n + layer) % 3);
        }
        row.countA = 5;
        row.countB = 5;
    }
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

}  // namespace
