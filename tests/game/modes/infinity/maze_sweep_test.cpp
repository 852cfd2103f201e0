// A thousand floors over every size from 4 to 15 with the plans the floor
// roles hand out: every one passes the floor checks, none reaches the
// attempt cap, and the spread of their attempts is logged.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace {

// Both seeds are fixed, so a failing floor number comes back on the next run. The checks on each
// floor are EXPECTs, so one bad floor does not end the sweep.
TEST(MazeSweep, AThousandFloorsPassTheirChecksWithinTheCap) {
    MazeTest::MazeRig rig;
    ASSERT_NE(rig.maker, nullptr);
    RandMgr stream;
    stream.seed(0x5eed1234u);
    // Plans draw from their own stream, so the number of draws generation takes cannot shift the
    // later plans.
    RandMgr draws;
    draws.seed(0xd1a2b3c4u);
    std::map<std::int32_t, std::uint32_t> attempts;
    std::uint32_t floors = 0;
    std::uint32_t size = 0;
    // Each round adds five floors, so 200 rounds make exactly 1000. The half alternates and the
    // layer moves on every second round, so after 16 rounds the same slots are filled again.
    for (std::uint32_t round = 0; floors < 1000; ++round) {
        const std::int32_t half = static_cast<std::int32_t>(round % 2);
        const std::int32_t layer = static_cast<std::int32_t>((round / 2) % 8);
        MazeTest::FloorPlan plans[5];
        for (MazeTest::FloorPlan& plan : plans) {
            // Rows change fastest: size 0 is 4 x 4, 13 is 5 x 5 and 143 is 15 x 15, then the 144
            // pairs start over.
            plan.rows = 4 + size % 12;
            plan.columns = 4 + (size / 12) % 12;
            ++size;
            MazeTest::drawPlan(plan, half == 1, 2.0f, draws);
        }
        MazeTest::prepareHalf(*rig.maker, layer, half, plans, 5, stream);
        std::vector<std::unique_ptr<MazeFloor>> before;
        for (std::uint32_t n = 0; n < 5; ++n) {
            // Copied between preparing and generating, since checkFloor compares the finished
            // floor with its prepared state.
            before.push_back(std::make_unique<MazeFloor>());
            before.back()->copyFrom(MazeTest::halfFloor(*rig.maker, layer, half, n));
        }
        Zizuz::PArray<MazeJunctionPoint> points[2];
        MazeTest::generateHalf(*rig.maker, layer, half, 5, stream, points);
        for (std::uint32_t n = 0; n < 5; ++n) {
            const MazeFloor& floor = MazeTest::halfFloor(*rig.maker, layer, half, n);
            const std::string found = MazeChecks::checkFloor(floor, before[n].get());
            EXPECT_EQ(found, "") << "floor " << floors << " (" << plans[n].rows << " x " << plans[n].columns << ")\n"
                                 << MazeChecks::picture(floor);
            EXPECT_EQ(floor.built, 1) << floors;
            EXPECT_LT(floor.attemptCount, MazeFloor::kAttemptCap) << floors;
            // attemptCount 0 is logged as one attempt; the map keeps the spread in ascending
            // order.
            ++attempts[floor.attemptCount + 1];
            ++floors;
        }
    }
    std::string spread;
    for (const auto& [count, number] : attempts) {
        spread += " " + std::to_string(count) + ":" + std::to_string(number);
    }
    std::printf("attempts per floor (attempts:floors):%s\n", spread.c_str());
}

}  // namespace
