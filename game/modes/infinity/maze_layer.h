// One layer of a run: its ten floors (0-4 the first half, 5-9 the second),
// the pillar lists of its halves and its rows of the table.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/maze_floor.h"

class MazeMaker;
class RandMgr;
struct InfinityCrystalData;
struct InfinityLayerData;
struct TboxRecord;

// A decoration pillar of a half.
struct MazePillar {
    float x = 0.0f;
    float z = 0.0f;
    float yaw = 0.0f;
    float level = 0.0f;
};

class MazeLayer {
public:
    static constexpr std::uint32_t kFloorCount = 10;
    // The floor the hills map stands for in every layer.
    static constexpr std::uint32_t kHillsFloor = 4;

    // Generates the layer of the table's row: sizes, entrances and lifts,
    // roles, every floor of each half and its passes, the pillars. A new
    // run records the stream's state as the layer's seed; a replay starts
    // from it.
    void build(MazeMaker* owner, std::int32_t layer, RandMgr* mazeStream, const Infinity::MazeMakeDataTable* table);
    // Two draws a floor: a floor one cell short of a square made square
    // (by define 143's chance), the two sizes swapped; 4-15 each.
    void sizeFloors();
    // The exit of each half's last floor, the entrance and lifts of its
    // first, and every floor's entrance and exit cells.
    void placeEntrances();
    // The passes that finish the generated floors of a half, in order.
    void generateHalf(std::int32_t half, Zizuz::PArray<MazeJunctionPoint>* pointLists);
    // A slot the run does not use: no rows, floors of size 0.
    void clear(MazeMaker* owner);
    // Boxes holding something in a dead-end room moved into its alcove
    // piece, unless a slope leads up to the room.
    void fitBoxChips();
    // The half's floors by the layer row, at most five.
    std::uint32_t floorCount(std::int32_t half) const;
    // The 17 plan bytes of every floor of the layer, copied to the counters.
    void assignFloorRoles(const Infinity::MazeMakeDataTable* table);
    // The cells of the point lists marked (0x20 small loops, 0x10 big).
    void markJunctionPoints(Zizuz::PArray<MazeJunctionPoint>* pointLists);
    void placeSwitches(std::int32_t half, Zizuz::PArray<MazeJunctionPoint>* pointLists);
    void placeDecoPillars();
    // The items of the layer's boxes (their slots set): pass 0 the
    // featured items and every floor but 4, pass 1 floor 4 only. The
    // featured list is shared by the layers of a pass.
    void drawBoxContents(RandMgr* stream, const Zizuz::PArray<TboxRecord*>& layerBoxes,
                         Zizuz::PArray<std::uint16_t>& featured, std::uint32_t pass);

    MazeFloor floors[kFloorCount];
    Zizuz::PArray<MazePillar> pillars[2];
    std::int32_t layerIndex = 0;
    RandMgr* stream = nullptr;
    const InfinityLayerData* layerRow = nullptr;
    const InfinityCrystalData* crystalRow0 = nullptr;
    const InfinityCrystalData* crystalRow1 = nullptr;
    MazeMaker* maker = nullptr;

private:
    MazeCell* markedCell(const MazeJunctionPoint& point, MazeFloor** floor);
    // Kind 1 the first kind of switch, 0 the second.
    void setSwitch(MazeFloor& floor, MazeCell& cell, std::uint8_t kind);
};
