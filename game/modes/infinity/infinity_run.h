// The endless dungeon's run state: the party's position in the dungeon, the
// record every floor of the run is generated again from, the generator, the
// mode's 48 random streams, the lottery results in waiting, the visited
// cells and the small run values of the mode's other parts.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/memory_base.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/lottery_result_sink.h"
#include "game/modes/infinity/maze_maker.h"
#include "game/modes/infinity/rand_mgr.h"

// What regenerates the run (the seeds and results of every floor, saved)
// and the transient flags of the run's start; cleared as a whole.
struct InfinityRunRecord {
    static constexpr std::uint32_t kFloorRetries = 16;
    static constexpr std::uint32_t kFloorParams = 32;

    void clear() { *this = InfinityRunRecord(); }

    std::uint32_t layerSeed[Infinity::kLayerCount] = {};
    // Index layer x 10 + floor; 0 = not generated.
    std::uint32_t floorSeed[Infinity::kFloorCount] = {};
    float floorFactor[Infinity::kFloorCount] = {};
    std::int32_t floorRetries[Infinity::kFloorCount][kFloorRetries] = {};
    std::uint8_t floorParams[Infinity::kFloorCount][kFloorParams] = {};
    // The dungeon start runs at the next pre-init hook.
    std::uint8_t startPending = 0;
    // Set by the maze reset to its argument + 1; a fresh run follows.
    std::int32_t resetCount = 0;
    float savedPlayerPos[4] = {};
    float savedPlayerDir[4] = {};
    std::uint8_t restorePlayerPending = 0;
};

struct InfinityRun : public Zizuz::PMemoryBase {
    static constexpr std::uint32_t kNameLength = 8;
    static constexpr std::uint32_t kFloorNameSize = 64;
    static constexpr std::uint32_t kVisitedBytes = 32;
    static constexpr std::uint32_t kRaidOverrides = 4;
    // The landing maps by layer x 2 + half.
    static constexpr std::uint32_t kLandingCount = 17;
    static const char* const kLandingMaps[kLandingCount];

    InfinityRun() = default;
    InfinityRun(const InfinityRun&) = delete;
    InfinityRun& operator=(const InfinityRun&) = delete;
    ~InfinityRun();

    Infinity* owner = nullptr;
    KX3App* app = nullptr;
    FieldScene* fieldMap = nullptr;
    Infinity::MazeMakeDataTable* table = nullptr;
    MazeMaker maker;
    InfinityRunRecord runRecord;
    // The last floor warp was a lift ride.
    std::uint8_t arrivedByLift = 0;
    std::uint8_t voicePending = 0;
    // -1: no layer (outside, before the first floor).
    std::int8_t layer = -1;
    std::int8_t prevLayer = -1;
    // 0: floors 0-4; 1: floors 5-9.
    std::uint8_t half = 0;
    std::uint8_t prevHalf = 0;
    std::int8_t floor = 0;
    std::uint8_t prevFloor = 0;
    // At a fixed landing map between halves or layers.
    std::uint8_t atLanding = 1;
    char curMapName[kNameLength] = {};
    // Below, current, above.
    char floorNames[3][kFloorNameSize] = {};
    Zizuz::PArray<InfinityDrawEntry> drawList;
    std::uint32_t drawIndex = 0;
    std::uint8_t drawKind = 0;
    // The lottery screen's result display while it shows the draw.
    LotteryResultSink* resultSink = nullptr;
    RandMgr streams[Infinity::kStreamCount];
    std::uint32_t layerDrawOffsets[Infinity::kLayerCount] = {};
    float trapWallValue = 0.0f;
    float trapWallSaved = 0.0f;
    // One bit per cell of every floor: bit row + column x stored rows.
    std::uint8_t visitedCells[Infinity::kFloorCount][kVisitedBytes] = {};
    std::int32_t stopperIds[5] = {};
    std::uint8_t startFlagSnapshot[8] = {};
    std::uint32_t runFlagBits = 0;
    std::uint32_t runValue = 0;
    std::uint8_t hillBonusA[Infinity::kLayerCount] = {};
    std::uint8_t hillBonusB[Infinity::kLayerCount] = {};
    // The recent raid enemy groups of each layer half, newest first.
    std::uint8_t layerHalfBytes[Infinity::kLayerCount][2][4] = {};
    std::uint8_t partyMark = 0;
    char raidOverrideNames[kRaidOverrides][16] = {};
    std::uint16_t raidOverrideLevels[kRaidOverrides] = {};
    std::uint8_t floorMarks[Infinity::kFloorCount] = {};
    float trapColourValues[25] = {};
    std::uint16_t trapSoundId = 0xFFFF;
    std::uint8_t trapChannelSwitches[6] = {};
};
