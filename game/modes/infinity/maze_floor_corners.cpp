// Four-cell blocks with an upper passage laid over corridor corners that
// fit them: at most two a call, the first of them of the upper family on a
// floor whose style asks for it.
#include "game/modes/infinity/maze_floor.h"

#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

namespace {

constexpr std::uint32_t kMostCorners = 2;
constexpr std::int32_t kPlainBlock = 115;
constexpr std::int32_t kUpperBlock = 147;

// The kinds of a window's top-left, top-right, bottom-left and bottom-right
// cells (rows across, columns down) that a block of the rotation replaces.
struct CornerPattern {
    std::int32_t kinds[2][4];
    std::int32_t rotation;
};

constexpr CornerPattern kCornerPatterns[] = {
    {{{5, 0, 8, 6}, {8, 10, 0, 8}}, 0},
    {{{9, 6, 5, 0}, {0, 9, 9, 7}}, 1},
    {{{6, 10, 0, 5}, {10, 0, 8, 10}}, 2},
    {{{9, 7, 7, 0}, {0, 5, 6, 7}}, 3},
};

std::int32_t kindAt(const MazeFloor& floor, std::int32_t row, std::int32_t column) {
    const MazeCell* cell = floor.cellAt(row, column);
    return cell != nullptr && cell->chip != nullptr ? cell->chip->kind : 0;
}

}  // namespace

void MazeFloor::replaceCorners(RandMgr* stream) {
    if (owner == nullptr || columns < 2) {
        return;
    }
    const bool upperStyle = owner->hasStyleBit4(layerKey, floorIndex);
    bool upperPlaced = false;
    std::uint32_t replaced = 0;
    for (std::int32_t column = 0; column + 1 < columns; ++column) {
        for (std::int32_t row = 0; row + 1 < rows; ++row) {
            // Top-left, top-right, bottom-left, bottom-right.
            const std::int32_t window[4] = {kindAt(*this, row, column), kindAt(*this, row + 1, column),
                                            kindAt(*this, row, column + 1), kindAt(*this, row + 1, column + 1)};
            for (const CornerPattern& pattern : kCornerPatterns) {
                if (replaced >= kMostCorners) {
                    return;
                }
                bool matches = false;
                for (const auto& kinds : pattern.kinds) {
                    matches = matches || (window[0] == kinds[0] && window[1] == kinds[1] && window[2] == kinds[2] &&
                                          window[3] == kinds[3]);
                }
                if (!matches) {
                    continue;
                }
                std::int32_t first = kPlainBlock;
                if (upperStyle && !upperPlaced) {
                    // A chance of 100 percent: the draw is made all the same.
                    if (stream != nullptr && stream->next() % 100 < 100) {
                        first = kUpperBlock;
                        upperPlaced = true;
                    }
                }
                placeBlock(row, column, first + 4 * pattern.rotation);
                ++replaced;
                break;
            }
        }
    }
}
