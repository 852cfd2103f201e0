// The run state into the run block of the save image and back. The block
// comes from a file the player can edit, so the restore keeps only values
// the mode's readers can use: a position inside the dungeon, a fade factor
// in [0, 1], box and house kinds the mode knows and character ids below 64.
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image_bytes.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/modes/infinity/infinity_run_block.h"

namespace {

using namespace InfinityRunBlock;
using namespace SaveBytes;

// restoreRun walks the floors layer by layer, so kLayerCount times this must equal kFloorCount.
// The offsets give 8 layers and 80 floors; with a smaller number here the last floors would not be
// read back.
constexpr std::uint32_t kFloorsPerLayer = 10;
// One limit for two lists, the box states and the house kinds: bytes 0 to 3 are kept on restore.
constexpr std::uint8_t kHighestKind = 3;
// Ids 0 to 63 pass the restore; 64 and above become MazeMaker::kNoChara.
constexpr std::uint16_t kCharacterLimit = 64;

// Any nonzero byte counts as set, so a flag byte of 7 in the file comes back as 1.
std::uint8_t asBool(std::uint8_t byte) { return byte != 0 ? 1 : 0; }

// Layer -1 to 7, half 0 or 1 and a floor of that half.
bool isPosition(std::int32_t layer, std::int32_t half, std::int32_t floor) {
    // Floors count on through both halves: half 0 has 0 to 4 and half 1 has 5 to 9, so half 1 with
    // floor 3 is refused. Layer -1 gets the same check of half and floor.
    return layer >= -1 && layer <= 7 && (half == 0 || half == 1) && floor >= 5 * half && floor <= 5 * half + 4;
}

}  // namespace

// Each value put here is read by restoreRun at the same offset, so a field that is added, moved or
// resized has to change in both. Without a run the block stays exactly as the caller passed it.
void Infinity::writeRunBlock(std::uint8_t* block) const {
    if (m_run == nullptr) {
        return;
    }
    const InfinityRun& run = *m_run;
    const InfinityRunRecord& record = run.runRecord;
    for (std::uint32_t l = 0; l < kLayerCount; ++l) {
        putU32(block + kLayerSeed + 4 * l, record.layerSeed[l]);
        putU32(block + kLayerDrawOffsets + 4 * l, run.layerDrawOffsets[l]);
        // Streams 23 to 30, one for each layer. All that is kept of a stream is what getSeed
        // gives; restoreRun hands that number to seed().
        putU32(block + kHillSeeds + 4 * l, run.streams[23 + l].getSeed());
    }
    for (std::uint32_t k = 0; k < kFloorCount; ++k) {
        putU32(block + kFloorSeed + 4 * k, record.floorSeed[k]);
        for (std::uint32_t n = 0; n < InfinityRunRecord::kFloorRetries; ++n) {
            // A floor has 64 bytes here, room for 16 entries of four bytes. A larger retry count
            // would run into the next floor's entries.
            putI32(block + kFloorRetries + 64 * k + 4 * n, record.floorRetries[k][n]);
        }
        std::memcpy(block + kFloorParams + InfinityRunRecord::kFloorParams * k, record.floorParams[k],
                    InfinityRunRecord::kFloorParams);
        putF32(block + kFloorFactor + 4 * k, record.floorFactor[k]);
    }
    for (std::uint32_t slot = 0; slot < std::size(kLotterySeedStreams); ++slot) {
        // The slot is the place in the block and the table names the stream: slot 0 holds stream
        // 21 at 8352, slot 17 holds stream 16 at 8420.
        putU32(block + kLotterySeeds + 4 * slot, run.streams[kLotterySeedStreams[slot]].getSeed());
    }
    // One byte for each value, in the order restoreRun reads them. Layer -1 is stored as 255.
    const std::uint8_t position[6] = {static_cast<std::uint8_t>(run.prevLayer), run.prevHalf, run.prevFloor,
                                      static_cast<std::uint8_t>(run.layer), run.half,
                                      static_cast<std::uint8_t>(run.floor)};
    std::memcpy(block + kPosition, position, sizeof position);
    putU8(block + kAtLanding, asBool(run.atLanding));
    putU8(block + kArrivedByLift, asBool(run.arrivedByLift));
    putF32(block + kTrapWallValue, run.trapWallValue);
    // The length comes from the array but the room comes from the offsets, 2,560 bytes up to
    // kBoxItems. A larger array would spill into the box items unless the later offsets move too.
    std::memcpy(block + kVisitedCells, run.visitedCells, sizeof run.visitedCells);
    const MazeMaker& maker = run.maker;
    for (std::uint32_t n = 0; n < MazeMaker::kBoxCapacity; ++n) {
        putU16(block + kBoxItems + 2 * n, maker.boxItems[n]);
    }
    std::memcpy(block + kBoxStates, maker.boxStates, sizeof maker.boxStates);
    std::memcpy(block + kHouseKinds, maker.houseKinds, sizeof maker.houseKinds);
    for (std::uint32_t n = 0; n < 16; ++n) {
        // Two seeds for each layer: stream 39, for layer 3 and half 1, lands 28 bytes into the
        // group.
        putU32(block + kRaidGroupSeeds + 4 * n, run.streams[32 + n].getSeed());
    }
    putU32(block + kRaidPartySeed, run.streams[31].getSeed());
    for (std::uint32_t n = 0; n < MazeMaker::kRaidListLength; ++n) {
        putU16(block + kRaidPartyA + 2 * n, maker.raidParties[0][n]);
        putU16(block + kRaidPartyB + 2 * n, maker.raidParties[1][n]);
    }
    putU32(block + kRunOptions, maker.runOptions);
    for (std::uint32_t n = 0; n < 6; ++n) {
        putU8(block + kTrapChannelSwitches + n, asBool(run.trapChannelSwitches[n]));
    }
    std::memcpy(block + kStartFlagSnapshot, run.startFlagSnapshot, sizeof run.startFlagSnapshot);
    // The six switches and eight snapshot bytes before it put this word at 15374, which is no
    // multiple of four, so it goes through putU32 and not through a cast pointer.
    putU32(block + kRunFlagBits, run.runFlagBits);
    putU32(block + kRunValue, run.runValue);
    std::memcpy(block + kHillBonusA, run.hillBonusA, sizeof run.hillBonusA);
    std::memcpy(block + kHillBonusB, run.hillBonusB, sizeof run.hillBonusB);
    std::memcpy(block + kLayerHalfBytes, run.layerHalfBytes, sizeof run.layerHalfBytes);
    std::memcpy(block + kFloorMarks, run.floorMarks, sizeof run.floorMarks);
}

// Fills the existing run in place. It reads at fixed offsets and is given no length, so the caller
// must pass at least kSize bytes.
void Infinity::restoreRun(const std::uint8_t* block) {
    if (m_run == nullptr) {
        return;
    }
    InfinityRun& run = *m_run;
    InfinityRunRecord& record = run.runRecord;
    // Cleared before anything is filled in; a later clear could wipe startPending and the values
    // read below.
    record.clear();
    // The next pre-init hook regenerates the maze from the record.
    record.startPending = isActive() ? 1 : 0;
    for (std::uint32_t l = 0; l < kLayerCount; ++l) {
        record.layerSeed[l] = getU32(block + kLayerSeed + 4 * l);
        // The record's floors are numbered through all layers: layer 2 covers 20 to 29.
        for (std::uint32_t k = l * kFloorsPerLayer; k < (l + 1) * kFloorsPerLayer; ++k) {
            record.floorSeed[k] = getU32(block + kFloorSeed + 4 * k);
            record.floorFactor[k] = getF32(block + kFloorFactor + 4 * k);
            for (std::uint32_t n = 0; n < InfinityRunRecord::kFloorRetries; ++n) {
                record.floorRetries[k][n] = getI32(block + kFloorRetries + 64 * k + 4 * n);
            }
            std::memcpy(record.floorParams[k], block + kFloorParams + InfinityRunRecord::kFloorParams * k,
                        InfinityRunRecord::kFloorParams);
            run.floorMarks[k] = getU8(block + kFloorMarks + k);
        }
        run.layerDrawOffsets[l] = getU32(block + kLayerDrawOffsets + 4 * l);
        run.startFlagSnapshot[l] = getU8(block + kStartFlagSnapshot + l);
        run.hillBonusA[l] = getU8(block + kHillBonusA + l);
        run.hillBonusB[l] = getU8(block + kHillBonusB + l);
        std::memcpy(run.layerHalfBytes[l], block + kLayerHalfBytes + 8 * l, 8);
        run.streams[23 + l].seed(getU32(block + kHillSeeds + 4 * l));
        // Both halves of a layer in one pass, eight bytes a layer: layer 3 seeds streams 38 and 39
        // from 24 and 28 bytes in, where writeRunBlock put them.
        run.streams[32 + 2 * l].seed(getU32(block + kRaidGroupSeeds + 8 * l));
        run.streams[33 + 2 * l].seed(getU32(block + kRaidGroupSeeds + 8 * l + 4));
    }
    // Each slot back into its own stream, 15 and 16 included.
    for (std::uint32_t slot = 0; slot < std::size(kLotterySeedStreams); ++slot) {
        run.streams[kLotterySeedStreams[slot]].seed(getU32(block + kLotterySeeds + 4 * slot));
    }
    run.streams[31].seed(getU32(block + kRaidPartySeed));

    run.runValue = getU32(block + kRunValue);
    run.runFlagBits = getU32(block + kRunFlagBits);
    // The signed cast turns 255 back into layer -1. Read as unsigned it would fail isPosition.
    const std::int8_t layer = static_cast<std::int8_t>(getU8(block + kPosition + 3));
    const std::uint8_t half = getU8(block + kPosition + 4);
    const std::int8_t floor = static_cast<std::int8_t>(getU8(block + kPosition + 5));
    const std::uint8_t atLanding = asBool(getU8(block + kAtLanding));
    // Layer, half, floor and landing flag are taken together or not at all, so a bad floor is
    // never paired with a good layer.
    if (isPosition(layer, half, floor)) {
        run.layer = layer;
        run.half = half;
        run.floor = floor;
        run.atLanding = atLanding;
    } else {
        frameworkLog(1, "Infinity::restoreRun: no such position (layer %d, half %d, floor %d)\n", layer, half,
                     floor);
        // This fallback passes isPosition itself, so the previous position can in turn fall back
        // on it.
        run.layer = -1;
        run.half = 0;
        run.floor = 0;
        run.atLanding = 1;
    }
    const std::int8_t prevLayer = static_cast<std::int8_t>(getU8(block + kPosition));
    const std::uint8_t prevHalf = getU8(block + kPosition + 1);
    const std::uint8_t prevFloor = getU8(block + kPosition + 2);
    // The position before the last move is only ever a position too.
    const bool prevValid = isPosition(prevLayer, prevHalf, prevFloor);
    // Falls back on the current position, which must therefore be settled first.
    run.prevLayer = prevValid ? prevLayer : run.layer;
    run.prevHalf = prevValid ? prevHalf : run.half;
    run.prevFloor = prevValid ? prevFloor : static_cast<std::uint8_t>(run.floor);
    const float fade = getF32(block + kTrapWallValue);
    // NaN is tested first because it fails both comparisons and would come through the clamp
    // unchanged. Otherwise -0.5 gives 0 and 1.5 gives 1.
    run.trapWallValue = std::isnan(fade) ? 0.0f : fade < 0.0f ? 0.0f : fade > 1.0f ? 1.0f : fade;
    for (std::uint32_t n = 0; n < 6; ++n) {
        run.trapChannelSwitches[n] = asBool(getU8(block + kTrapChannelSwitches + n));
    }
    run.arrivedByLift = asBool(getU8(block + kArrivedByLift));

    std::memcpy(run.visitedCells, block + kVisitedCells, sizeof run.visitedCells);
    MazeMaker& maker = run.maker;
    for (std::uint32_t n = 0; n < MazeMaker::kBoxCapacity; ++n) {
        maker.boxItems[n] = getU16(block + kBoxItems + 2 * n);
        const std::uint8_t state = getU8(block + kBoxStates + n);
        // Only the state is checked; a box whose state is reset to 0 keeps the item read for it.
        maker.boxStates[n] = state <= kHighestKind ? state : 0;
    }
    for (std::uint32_t k = 0; k < kFloorCount; ++k) {
        const std::uint8_t kind = getU8(block + kHouseKinds + k);
        maker.houseKinds[k] = kind <= kHighestKind ? kind : 0;
    }
    for (std::uint32_t n = 0; n < MazeMaker::kRaidListLength; ++n) {
        const std::uint16_t a = getU16(block + kRaidPartyA + 2 * n);
        const std::uint16_t b = getU16(block + kRaidPartyB + 2 * n);
        // A refused id is replaced in its own slot, so the others keep their places. fillPartyList
        // skips these slots in the first party.
        maker.raidParties[0][n] = a < kCharacterLimit ? a : MazeMaker::kNoChara;
        maker.raidParties[1][n] = b < kCharacterLimit ? b : MazeMaker::kNoChara;
    }
    maker.runOptions = getU32(block + kRunOptions);
}
