// One layer of a run: its ten floors (0-4 the first half, 5-9 the second),
// the pillar lists of its halves and its rows of the table.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "game/modes/infinity/maze_floor.h"

class MazeMaker;
class RandMgr;
struct InfinityCrystalData;
struct InfinityLayerData;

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

    MazeFloor floors[kFloorCount];
    Zizuz::PArray<MazePillar> pillars[2];
    std::int32_t layerIndex = 0;
    RandMgr* stream = nullptr;
    const InfinityLayerData* layerRow = nullptr;
    const InfinityCrystalData* crystalRow0 = nullptr;
    const InfinityCrystalData* crystalRow1 = nullptr;
    MazeMaker* maker = nullptr;
};
