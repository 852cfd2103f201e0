// The chips of the generated floors: 163 kinds of map piece with their open
// sides, rotation and family, and the object positions of each kind that
// the table "t_infinity" gives (breakable objects, crystals, treasure boxes,
// monsters and the anchor of the piece's model).
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/modes/infinity/infinity.h"

// A point of a position set: x, y, z and an angle in radians (monster
// points hold a class value instead).
struct MazePoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;
};

// One position set: the kept slots of one table row, at most nine.
struct MazePointSet {
    static constexpr std::uint32_t kCapacity = 9;
    MazePoint points[kCapacity];
    std::uint32_t count = 0;
};

// x0, z0, width, depth relative to the cell centre.
struct MazeFootprint {
    float x0 = -12.0f;
    float z0 = -12.0f;
    float width = 24.0f;
    float depth = 24.0f;
};

// Family flags of the chips.
namespace MazeChipFlag {
inline constexpr std::uint32_t Corridor = 0x1;
inline constexpr std::uint32_t Room = 0x2;
inline constexpr std::uint32_t LongPiece = 0x4;
inline constexpr std::uint32_t Block115 = 0x8;
inline constexpr std::uint32_t LevelJunction = 0x400;
inline constexpr std::uint32_t Bridge = 0x800;
inline constexpr std::uint32_t Block83 = 0x1000;
inline constexpr std::uint32_t Block131 = 0x2000;
inline constexpr std::uint32_t Exit = 0x100000;
inline constexpr std::uint32_t Entrance = 0x200000;
inline constexpr std::uint32_t RampRise1 = 0x1000000;
inline constexpr std::uint32_t RampFall1 = 0x2000000;
inline constexpr std::uint32_t RampRise2 = 0x4000000;
inline constexpr std::uint32_t RampFall2 = 0x8000000;
inline constexpr std::uint32_t Block99 = 0x10000000;
// Entrance or exit; ramps and level junctions; those and corridors; the
// special families (room, bridge half and the four block families).
inline constexpr std::uint32_t EntranceOrExit = 0x300000;
inline constexpr std::uint32_t Ramps = 0xF000600;
inline constexpr std::uint32_t RampsAndCorridors = 0xF000601;
inline constexpr std::uint32_t Special = 0x1000300E;
}  // namespace MazeChipFlag

// Chip kinds the passes name.
namespace MazeChipKind {
// Straight corridors: open Up and Down (joined across rows), and Left and
// Right (joined along columns).
inline constexpr std::int32_t AcrossRows = 6;
inline constexpr std::int32_t AlongColumns = 5;
inline constexpr std::int32_t Crossing = 15;
// The switch crossing (a bridge of two levels).
inline constexpr std::int32_t Switch = 78;
// The two cells of a long piece across rows (first row, next row) and
// along columns (first column, next column).
inline constexpr std::int32_t LongAcrossFirst = 82;
inline constexpr std::int32_t LongAcrossSecond = 80;
inline constexpr std::int32_t LongAlongFirst = 79;
inline constexpr std::int32_t LongAlongSecond = 81;
}  // namespace MazeChipKind

// Where the four kinds of a four-cell block stand on its 2 x 2 square, by
// the block's rotation: (row, column) offsets of the anchor, the second,
// the third and the fourth kind from the square's top-left cell.
inline constexpr std::int32_t kBlockCellOffsets[4][4][2] = {
    {{0, 0}, {1, 0}, {0, 1}, {1, 1}},
    {{1, 0}, {1, 1}, {0, 0}, {0, 1}},
    {{1, 1}, {0, 1}, {1, 0}, {0, 0}},
    {{0, 1}, {0, 0}, {1, 1}, {1, 0}},
};

struct MazeChip {
    static constexpr std::int32_t kKindCount = 163;
    // The four-cell blocks: kinds 83-162, four to a rotation.
    static constexpr std::int32_t kFirstBlockKind = 83;
    // A ground mask of this value means the open mask.
    static constexpr std::int32_t kGroundAsOpen = 240;
    // A chip takes at most this many rows of one position kind.
    static constexpr std::uint32_t kPositionRowLimit = 128;

    // Fills the chip of the kind: its shape, then its positions from the
    // table (none without one). A kind above 162 keeps the reset values.
    void build(std::int32_t chipKind, const Infinity::MazeMakeDataTable* table);
    // The fixed shape of a kind 0-162: group, rotation, masks, flags and
    // footprint.
    void setShape(std::int32_t chipKind);

    std::int32_t kind = 0;
    // The key of the piece's rows in the table; 0 on a block's other cells.
    std::int32_t group = 0;
    std::int32_t rotation = 0;
    std::int32_t open = 0;
    // The sides open at ground level (differs from open on the blocks).
    std::int32_t ground = kGroundAsOpen;
    // Ramps and level junctions: the sides on one level and on the other.
    std::int32_t sidesA = 0;
    std::int32_t sidesB = 0;
    std::uint32_t flags = 0;
    MazePoint anchor;
    Zizuz::PArray<MazePointSet> crystalSets;
    std::int32_t crystalEmpty = 0;
    Zizuz::PArray<MazePointSet> breakSets;
    std::int32_t breakEmpty = 0;
    Zizuz::PArray<MazePointSet> monsterSets;
    std::int32_t monsterEmpty = 0;
    Zizuz::PArray<MazePointSet> tboxSets;
    std::int32_t tboxEmpty = 0;
    MazeFootprint footprint;
};
