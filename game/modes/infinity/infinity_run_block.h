// Where each field of the run lies in the run block of the save image:
// little-endian, field by field from the start of the section.
#pragma once

#include <cstdint>

namespace InfinityRunBlock {

inline constexpr std::uint32_t kLayerSeed = 0;
inline constexpr std::uint32_t kFloorSeed = 32;
inline constexpr std::uint32_t kFloorRetries = 352;
inline constexpr std::uint32_t kFloorParams = 5472;
inline constexpr std::uint32_t kFloorFactor = 8032;
// The seeds of streams 21, 22, 0-14, 16, 15, 17-20, in this order.
inline constexpr std::uint32_t kLotterySeeds = 8352;
inline constexpr std::uint32_t kLotterySeedStreams[] = {21, 22, 0,  1,  2,  3,  4,  5,  6,  7,  8, 9,
                                                        10, 11, 12, 13, 14, 16, 15, 17, 18, 19, 20};
inline constexpr std::uint32_t kLayerDrawOffsets = 8444;
inline constexpr std::uint32_t kHillSeeds = 8476;
// prevLayer, prevHalf, prevFloor, layer, half, floor.
inline constexpr std::uint32_t kPosition = 8508;
inline constexpr std::uint32_t kAtLanding = 8514;
inline constexpr std::uint32_t kArrivedByLift = 8515;
inline constexpr std::uint32_t kTrapWallValue = 8516;
// 8520-8775 are not the run's: they keep what the image held.
inline constexpr std::uint32_t kVisitedCells = 8776;
inline constexpr std::uint32_t kBoxItems = 11336;
inline constexpr std::uint32_t kBoxStates = 13896;
inline constexpr std::uint32_t kHouseKinds = 15176;
// Streams 32 + 2 x layer + half.
inline constexpr std::uint32_t kRaidGroupSeeds = 15256;
inline constexpr std::uint32_t kRaidPartySeed = 15320;
inline constexpr std::uint32_t kRaidPartyA = 15324;
inline constexpr std::uint32_t kRaidPartyB = 15340;
inline constexpr std::uint32_t kRunOptions = 15356;
inline constexpr std::uint32_t kTrapChannelSwitches = 15360;
inline constexpr std::uint32_t kStartFlagSnapshot = 15366;
inline constexpr std::uint32_t kRunFlagBits = 15374;
inline constexpr std::uint32_t kRunValue = 15378;
inline constexpr std::uint32_t kHillBonusA = 15382;
inline constexpr std::uint32_t kHillBonusB = 15390;
inline constexpr std::uint32_t kLayerHalfBytes = 15398;
inline constexpr std::uint32_t kFloorMarks = 15462;
inline constexpr std::uint32_t kSize = 15542;

}  // namespace InfinityRunBlock
