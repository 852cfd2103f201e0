// One cell of a generated floor: its chip, its carved and closed sides, the
// attribute bits the passes set and the work values of the generation steps.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/modes/infinity/maze_side.h"
#include "game/tables/table_string.h"

struct MazeChip;
struct MazeCell;

// One side's record of a cell (index = side index).
struct MazeSideRecord {
    // Flag bits: on all four sides of a switch crossing; a trap border.
    static constexpr std::uint32_t kSwitchMark = 1;
    static constexpr std::uint32_t kTrapBorder = 0x100;
    // Bit 0 on all four sides of a bridge cell.
    std::uint32_t flags = 0;
    Zizuz::PArray<MazeCell*> cells;
    // The cell at the end of the corridor leaving through this side.
    MazeCell* linked = nullptr;
    MazeCell* second = nullptr;
    std::uint8_t used = 0;
    // The bridge floor's object name, given when the floor is written.
    TableString name;
};

// Cell attribute bits besides the chips' family flags.
namespace MazeCellFlag {
inline constexpr std::uint32_t TboxKind0 = 0x10;
inline constexpr std::uint32_t TboxKind1 = 0x20;
inline constexpr std::uint32_t TboxKind3 = 0x40;
inline constexpr std::uint32_t TboxKind2 = 0x80;
inline constexpr std::uint32_t CraftTrap = 0x4000;
inline constexpr std::uint32_t MagicTrap = 0x8000;
inline constexpr std::uint32_t BlindTrap = 0x10000;
inline constexpr std::uint32_t FireTrap = 0x20000;
inline constexpr std::uint32_t Traps = 0x3C000;
inline constexpr std::uint32_t HillsRoom = 0x40000;
inline constexpr std::uint32_t WedgeRoom = 0x80000;
inline constexpr std::uint32_t SwitchCell = 0x400000;
inline constexpr std::uint32_t Used = 0x800000;
// Bits of extraFlags: the stopper dead end.
inline constexpr std::uint32_t Stopper = 0x80000;
// A neighbour's opening faces the cell.
inline constexpr std::uint32_t Reserved = 0x80000000;
}  // namespace MazeCellFlag

struct MazeCell {
    static constexpr std::uint32_t kWeightCount = 13;
    // Bits 0-3 of sideState: sides not yet carved; bits 4-7: closed sides.
    static constexpr std::uint32_t kUncarvedMask = 0xF;
    static constexpr std::uint32_t kClosedShift = 4;

    // ---- Chip and sides ----
    // With resetWalls the closed sides become those the chip does not open.
    void setChip(const MazeChip* newChip, bool resetWalls);
    std::uint32_t chipFlagsOf() const;
    std::uint32_t openCount() const;
    // The chip's ground mask, or its open mask where it has none.
    std::uint32_t groundMask() const;
    std::uint32_t groundCount() const;
    bool isEmpty() const;
    void addWall(std::uint32_t sides) { sideState |= (sides & MazeSide::All) << kClosedShift; }
    bool isClosed(std::uint32_t sides) const { return ((sideState >> kClosedShift) & sides & MazeSide::All) != 0; }
    // Carves the sides; without force nothing happens when one is closed.
    void openSide(std::uint32_t sides, bool force);
    bool isUncarved(std::uint32_t side) const { return (sideState & side & kUncarvedMask) != 0; }

    // ---- Loops ----
    // With only: the cell lies on loop set n and on no other.
    bool inLoop(std::uint32_t n, bool only) const;
    std::uint32_t loopCount() const;
    void clearLoops() { loopBits = 0; }
    void addLoop(std::uint32_t n) { loopBits |= n < 32 ? 1u << n : 0u; }

    // The level relation towards an adjacent cell: -2 to +2.
    std::int32_t levelStep(const MazeCell& other) const;

    // Every field of the other cell, its lists and name copied; the cells
    // they name are handed through `map` (the same position on this
    // cell's floor).
    template <class Map>
    void copyFrom(const MazeCell& other, Map map);

    std::uint8_t row = 0;
    std::uint8_t column = 0;
    // The region id; the creation number at set-up.
    std::int32_t id = 0;
    // The summed distances to the occupied cells.
    std::uint64_t spreadSum = 0;
    std::uint32_t sideState = kUncarvedMask;
    // The OR of the chips' flags and the passes' cell bits.
    std::uint32_t attributes = 0;
    // Chain ends, room kinds, loop rooms, chords and the slope marks.
    std::uint32_t extraFlags = 0;
    std::uint32_t slopeGroup = 0;
    // The detour found behind a wall of the probed cell.
    std::uint32_t detour = 0;
    float weights[kWeightCount] = {};
    std::int32_t percent[3] = {};
    const MazeChip* chip = nullptr;
    MazeSideRecord sideRecords[4];
    TableString name;
    // World position of the cell centre (y the height level) and yaw.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    // The anchor of the multi-cell piece (itself for an anchor), and on
    // the anchor the piece's other cells.
    MazeCell* groupOwner = nullptr;
    Zizuz::PArray<MazeCell*> groupMembers;
    // The dead end's corridor to its junction and the chain work lists.
    Zizuz::PArray<MazeCell*> path;
    Zizuz::PArray<MazeCell*> branch;
    Zizuz::PArray<MazeCell*> chain;
    Zizuz::PArray<MazeCell*> extension;
    std::uint32_t pathFlags = 0;
    MazeCell* junction = nullptr;
    MazeCell* chainEnd = nullptr;
    // Path lengths from the entrance and to the exit, 0 when not reached.
    std::uint32_t distanceA = 0;
    std::uint32_t distanceB = 0;
    std::uint32_t loopBits = 0;
    std::uint8_t sharedChain = 0;
    // A cell of the added row or column, never used.
    std::uint8_t isFiller = 0;
    std::uint8_t slopeEligible = 0;
    std::uint8_t reached = 0;
    // 1-based chosen light and breakable-object sets, 0 none.
    std::uint32_t lightSet = 0;
    std::uint32_t breakableSet = 0;
    // A bridge cell: 1 for the first kind placed, 0 for the second.
    std::uint8_t bridgeLevel = 0;
};

template <class Map>
void MazeCell::copyFrom(const MazeCell& other, Map map) {
    const auto copyList = [&map](Zizuz::PArray<MazeCell*>& to, const Zizuz::PArray<MazeCell*>& from) {
        (void)to.resize(from.count());
        for (std::uint32_t n = 0; n < from.count() && n < to.count(); ++n) {
            to[n] = map(from[n]);
        }
    };
    row = other.row;
    column = other.column;
    id = other.id;
    spreadSum = other.spreadSum;
    sideState = other.sideState;
    attributes = other.attributes;
    extraFlags = other.extraFlags;
    slopeGroup = other.slopeGroup;
    detour = other.detour;
    for (std::uint32_t n = 0; n < kWeightCount; ++n) {
        weights[n] = other.weights[n];
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        percent[n] = other.percent[n];
    }
    chip = other.chip;
    for (std::uint32_t n = 0; n < 4; ++n) {
        sideRecords[n].flags = other.sideRecords[n].flags;
        copyList(sideRecords[n].cells, other.sideRecords[n].cells);
        sideRecords[n].linked = map(other.sideRecords[n].linked);
        sideRecords[n].second = map(other.sideRecords[n].second);
        sideRecords[n].used = other.sideRecords[n].used;
        sideRecords[n].name = other.sideRecords[n].name;
    }
    name = other.name;
    x = other.x;
    y = other.y;
    z = other.z;
    yaw = other.yaw;
    groupOwner = map(other.groupOwner);
    copyList(groupMembers, other.groupMembers);
    copyList(path, other.path);
    copyList(branch, other.branch);
    copyList(chain, other.chain);
    copyList(extension, other.extension);
    pathFlags = other.pathFlags;
    junction = map(other.junction);
    chainEnd = map(other.chainEnd);
    distanceA = other.distanceA;
    distanceB = other.distanceB;
    loopBits = other.loopBits;
    sharedChain = other.sharedChain;
    isFiller = other.isFiller;
    slopeEligible = other.slopeEligible;
    reached = other.reached;
    lightSet = other.lightSet;
    breakableSet = other.breakableSet;
    bridgeLevel = other.bridgeLevel;
}

// A field added to the cell needs its line in copyFrom.
static_assert(sizeof(MazeCell) == 504, "MazeCell::copyFrom copies every field");
