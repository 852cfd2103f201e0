// The fixed shapes of the 163 chip kinds: the one-cell and two-cell pieces
// by group, then the four-cell blocks, each rotation four kinds placed on a
// 2 x 2 square (anchor first).
#include "game/modes/infinity/maze_chip.h"

namespace {

using namespace MazeChipFlag;

// A run of up to four consecutive kinds that are turns of one piece. The kind's distance from
// first indexes the arrays and is also the rotation.
struct PieceRow {
    std::int32_t first;
    std::int32_t last;
    std::int32_t group;
    // The flags of the first two kinds and of the others.
    std::uint32_t flags;
    // Differs from flags only on the two straight ramp rows: kinds 16 and 17 rise, 18 and 19 fall.
    std::uint32_t laterFlags;
    std::int32_t open[4];
    std::int32_t sidesA[4];
    // Where the level sides are filled, sidesA and sidesB share no bit and together make up the
    // open mask, as 1 and 10 do for open 11 on kind 32.
    std::int32_t sidesB[4];
};

// The rows cover kinds 0-82 without a gap. Along a row each mask is the previous one moved on by
// one side, with 8 wrapping to 1: 9 (8 and 1) becomes 3 (1 and 2), then 6, then 12. An edited mask
// has to keep this, or the shape no longer matches its rotation.
constexpr PieceRow kPieces[] = {
    {0, 0, 0, 0, 0, {0}, {}, {}},
    {1, 4, 0, Corridor, Corridor, {1, 2, 4, 8}, {}, {}},
    {5, 6, 1, Corridor, Corridor, {5, 10}, {}, {}},
    {7, 10, 2, Corridor, Corridor, {9, 3, 6, 12}, {}, {}},
    {11, 14, 3, Corridor, Corridor, {11, 7, 14, 13}, {}, {}},
    {15, 15, 4, Corridor, Corridor, {15}, {}, {}},
    {16, 19, 5, RampRise1, RampFall1, {5, 10, 5, 10}, {1, 2, 4, 8}, {4, 8, 1, 2}},
    {20, 23, 6, RampRise2, RampFall2, {5, 10, 5, 10}, {1, 2, 4, 8}, {4, 8, 1, 2}},
    {24, 27, 7, RampRise1, RampRise1, {9, 3, 6, 12}, {1, 2, 4, 8}, {8, 1, 2, 4}},
    {28, 31, 9, RampFall1, RampFall1, {9, 3, 6, 12}, {8, 1, 2, 4}, {1, 2, 4, 8}},
    {32, 35, 22, LevelJunction | Corridor, LevelJunction | Corridor, {11, 7, 14, 13}, {1, 2, 4, 8}, {10, 5, 10, 5}},
    {36, 39, 23, LevelJunction | Corridor, LevelJunction | Corridor, {11, 7, 14, 13}, {3, 6, 12, 9}, {8, 1, 2, 4}},
    {40, 43, 24, LevelJunction | Corridor, LevelJunction | Corridor, {11, 7, 14, 13}, {9, 3, 6, 12}, {2, 4, 8, 1}},
    {44, 47, 25, LevelJunction | Corridor, LevelJunction | Corridor, {11, 7, 14, 13}, {2, 4, 8, 1}, {9, 3, 6, 12}},
    {48, 51, 26, LevelJunction | Corridor, LevelJunction | Corridor, {11, 7, 14, 13}, {8, 1, 2, 4}, {3, 6, 12, 9}},
    {52, 55, 11, Room, Room, {1, 2, 4, 8}, {}, {}},
    {56, 59, 27, Room, Room, {1, 2, 4, 8}, {}, {}},
    {60, 61, 12, Room, Room, {5, 10}, {}, {}},
    {62, 65, 13, Room, Room, {9, 3, 6, 12}, {}, {}},
    {66, 69, 14, Room, Room, {11, 7, 14, 13}, {}, {}},
    {70, 73, 16, Exit, Exit, {1, 2, 4, 8}, {}, {}},
    {74, 77, 17, Entrance, Entrance, {1, 2, 4, 8}, {}, {}},
    {78, 78, 21, Bridge, Bridge, {15}, {}, {}},
    {79, 82, 18, LongPiece, LongPiece, {5, 10, 5, 10}, {}, {}},
};

// The two halves of a bridge cover both of their cells.
constexpr MazeFootprint kLongFootprints[] = {
    {-12.0f, -12.0f, 24.0f, 48.0f}, {-36.0f, -12.0f, 48.0f, 24.0f}, {-12.0f, -36.0f, 24.0f, 48.0f},
    {-12.0f, -12.0f, 48.0f, 24.0f}};

// Four consecutive kinds that form one block at one rotation. Here the distance from first picks
// the cell within the block, not the turn as in PieceRow.
struct BlockRow {
    std::int32_t first;
    std::uint32_t flags;
    std::int32_t group;
    std::int32_t rotation;
    // Anchor, second, third, fourth: open and ground masks.
    std::int32_t open[4];
    // Each ground mask is a subset of the open mask in the same place; 0 means that the cell has
    // no side open at ground level.
    std::int32_t ground[4];
    // The corner of the block's square relative to the anchor's centre. It follows the anchor's
    // place in kBlockCellOffsets: at rotation 1 the anchor stands on the second row and first
    // column, so x0 is one 24-unit cell further back, at -36, and z0 stays at -12.
    float x0;
    float z0;
};

// The rows cover kinds 83-162 in steps of four. Groups 8, 10 and 20 share the flag Block131, so
// the flag alone does not tell the group, and groups 8 and 10 have rotations 0 and 1 only.
constexpr BlockRow kBlocks[] = {
    {83, Block83, 19, 0, {7, 12, 7, 9}, {5, 0, 5, 0}, -12.0f, -12.0f},
    {87, Block83, 19, 1, {14, 9, 14, 3}, {10, 0, 10, 0}, -36.0f, -12.0f},
    {91, Block83, 19, 2, {13, 3, 13, 6}, {5, 0, 5, 0}, -36.0f, -36.0f},
    {95, Block83, 19, 3, {11, 6, 11, 12}, {10, 0, 10, 0}, -12.0f, -36.0f},
    {99, Block99, 28, 0, {7, 14, 7, 9}, {7, 10, 5, 0}, -12.0f, -12.0f},
    {103, Block99, 28, 1, {14, 13, 14, 3}, {14, 5, 10, 0}, -36.0f, -12.0f},
    {107, Block99, 28, 2, {13, 11, 13, 6}, {13, 10, 5, 0}, -36.0f, -36.0f},
    {111, Block99, 28, 3, {11, 7, 11, 12}, {11, 5, 10, 0}, -12.0f, -36.0f},
    {115, Block115, 15, 0, {7, 12, 3, 11}, {5, 0, 3, 10}, -12.0f, -12.0f},
    {119, Block115, 15, 1, {14, 9, 6, 7}, {10, 0, 6, 5}, -36.0f, -12.0f},
    {123, Block115, 15, 2, {13, 3, 12, 14}, {5, 0, 12, 10}, -36.0f, -36.0f},
    {127, Block115, 15, 3, {11, 6, 9, 13}, {10, 0, 9, 5}, -12.0f, -36.0f},
    {131, Block131, 8, 0, {7, 12, 3, 13}, {5, 0, 3, 12}, -12.0f, -12.0f},
    {135, Block131, 8, 1, {14, 9, 6, 11}, {10, 0, 6, 9}, -36.0f, -12.0f},
    {139, Block131, 10, 0, {6, 13, 7, 9}, {0, 5, 6, 9}, -12.0f, -12.0f},
    {143, Block131, 10, 1, {12, 11, 14, 3}, {0, 10, 12, 3}, -36.0f, -12.0f},
    {147, Block131, 20, 0, {7, 12, 3, 11}, {5, 0, 3, 10}, -12.0f, -12.0f},
    {151, Block131, 20, 1, {14, 9, 6, 7}, {10, 0, 6, 5}, -36.0f, -12.0f},
    {155, Block131, 20, 2, {13, 3, 12, 14}, {5, 0, 12, 10}, -36.0f, -36.0f},
    {159, Block131, 20, 3, {11, 6, 9, 13}, {10, 0, 9, 5}, -12.0f, -36.0f},
};

}  // namespace

// Searches the pieces, then the blocks, and stops at the first row that holds the kind. Fields a
// row has no value for are left alone, so the caller must have reset them; a kind in neither table
// changes nothing.
void MazeChip::setShape(std::int32_t chipKind) {
    for (const PieceRow& row : kPieces) {
        if (chipKind < row.first || chipKind > row.last) {
            continue;
        }
        // Kind 25 lies in the row starting at 24, so turn is 1: rotation 1, open 3, sidesA 2 and
        // sidesB 1.
        const std::int32_t turn = chipKind - row.first;
        group = row.group;
        rotation = turn;
        open = row.open[turn];
        sidesA = row.sidesA[turn];
        sidesB = row.sidesB[turn];
        flags = turn < 2 ? row.flags : row.laterFlags;
        // Only kinds 79-82 carry this flag; kind 80, at turn 1, gets a 48 by 24 footprint that
        // starts at x -36 and so reaches back over the other cell.
        if (row.flags == LongPiece) {
            footprint = kLongFootprints[turn];
        }
        return;
    }
    for (const BlockRow& row : kBlocks) {
        if (chipKind < row.first || chipKind > row.first + 3) {
            continue;
        }
        // Kind 121 lies in the row starting at 119, so cell is 2: group 0, rotation 1, open 6 and
        // ground 6.
        const std::int32_t cell = chipKind - row.first;
        group = cell == 0 ? row.group : 0;
        rotation = row.rotation;
        open = row.open[cell];
        ground = row.ground[cell];
        flags = row.flags;
        // The anchor's footprint spans all four cells; the other three keep the default of a
        // single cell.
        if (cell == 0) {
            footprint = {row.x0, row.z0, 48.0f, 48.0f};
        }
        return;
    }
}
