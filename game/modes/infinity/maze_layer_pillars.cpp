// The decoration pillars around the floors of each half: grid points of
// the half's widest and deepest floor drawn one after another, each draw
// favouring the points farthest from the pillars already standing.
#include <algorithm>
#include <cstdlib>

#include "game/modes/infinity/maze_layer.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

// Stored grids are at most 15 cells a side: 16 corner points.
constexpr std::uint32_t kMostPoints = 16;
// A quarter turn in radians.
constexpr float kPillarTurn = 1.5707964f;

struct PillarPoint {
    std::uint8_t i;
    std::uint8_t j;
};

}  // namespace

// Reads the cell positions and stored sizes of the finished floors, so it runs last in the build.
// A half without a stream, floors or cells ends with an empty list, as the reset comes before the
// checks.
void MazeLayer::placeDecoPillars() {
    for (std::int32_t half = 0; half < 2; ++half) {
        pillars[half].reset();
        if (stream == nullptr || floorCount(half) == 0) {
            continue;
        }
        const MazeFloor* widest = nullptr;
        const MazeFloor* deepest = nullptr;
        for (std::uint32_t n = 0; n < floorCount(half); ++n) {
            const MazeFloor& floor = floors[half * 5 + static_cast<std::int32_t>(n)];
            if (floor.cells.count() == 0) {
                continue;
            }
            // The two may be different floors, so the grid can cover more than any single floor
            // does. On a tie the earlier floor stays.
            widest = widest == nullptr || floor.storedRows > widest->storedRows ? &floor : widest;
            deepest = deepest == nullptr || floor.storedColumns > deepest->storedColumns ? &floor : deepest;
        }
        if (widest == nullptr) {
            continue;
        }
        // The cap keeps the inclusive loops below at index 15 or less, within the 16 by 16
        // distance table.
        const std::uint32_t width = std::min<std::uint32_t>(widest->storedRows, kMostPoints - 1);
        const std::uint32_t depth = std::min<std::uint32_t>(deepest->storedColumns, kMostPoints - 1);
        const float x0 = widest->cellAt(0, 0)->x - 12.0f;
        const float z0 = deepest->cellAt(0, 0)->z - 12.0f;
        LotteryList<PillarPoint> points;
        std::uint32_t distance[kMostPoints][kMostPoints] = {};
        // Inclusive bounds, as a row of n cells has n + 1 corners. All corners weigh the same for
        // the first draw.
        for (std::uint32_t i = 0; i <= width; ++i) {
            for (std::uint32_t j = 0; j <= depth; ++j) {
                (void)points.add({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(j)}, 1.0f);
            }
        }
        // Both counts are truncated. A floor area of 7 by 7 cells has 64 points, giving 41
        // pillars, of which the first 16 take level 2.
        const auto total = static_cast<std::uint32_t>(0.65f * static_cast<float>(points.count()));
        const auto variants = static_cast<std::uint32_t>(0.4f * static_cast<float>(total));
        Zizuz::PArray<PillarPoint> rest;
        for (std::uint32_t k = 0; k < total && points.count() != 0; ++k) {
            points.draw(1, stream, nullptr, &rest);
            const PillarPoint at = points.items[0];
            // Adds the grid distance to the new pillar onto each point's running sum. With pillars
            // at (0,0) and (3,1), the point (5,2) has 7 + 3 = 10.
            for (std::uint32_t i = 0; i <= width; ++i) {
                for (std::uint32_t j = 0; j <= depth; ++j) {
                    distance[i][j] += static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(at.i) -
                                                                          static_cast<std::int32_t>(i)) +
                                                                 std::abs(static_cast<std::int32_t>(at.j) -
                                                                          static_cast<std::int32_t>(j)));
                }
            }
            MazePillar pillar;
            pillar.x = x0 + MazeFloor::kCellSize * static_cast<float>(at.i);
            pillar.z = z0 + MazeFloor::kCellSize * static_cast<float>(at.j);
            pillar.yaw = static_cast<float>(stream->next() & 3u) * kPillarTurn;
            pillar.level = k < variants ? 2.0f : 0.0f;
            (void)pillars[half].pushBack(pillar);
            // The list is rebuilt from the points not drawn, weighted by their sums. The drawn
            // point is left out, so no point gets two pillars.
            points.clear();
            for (const PillarPoint& point : rest) {
                if (distance[point.i][point.j] != 0) {
                    (void)points.add(point, static_cast<float>(distance[point.i][point.j]));
                }
            }
        }
    }
}
