// Fuzz target of the floor generation and the layer passes: the input gives
// a half of one or two floors (their sizes, as the creation clamps them, and
// squared by the chance of define 143), their 17 parameters (the roles the
// passes read), the seed, define 152, for a replay the saved factor, retry
// counters and judging of the run record, and the defines of the passes.
// After generation the half goes through every layer pass; every floor the
// loop took passes the checks of the passes too.
// The half is generated twice from the same state and must come out the
// same; every floor the loop took passes the floor checks, no floor goes
// past the attempt caps, and a new half replays from the record it wrote at
// the first attempt of every floor with the same floors.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "fuzz/fuzz_support.h"
#include "game/modes/infinity/infinity_run.h"
#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace {

// The input, in this order; missing bytes read as 0.
struct Input {
    std::uint8_t flags = 0;  // bit 0 replay, bit 1 second half, bit 2 two floors
    std::uint8_t sizes[4] = {};
    std::uint8_t params[MazeFloor::kCounterCount] = {};
    std::uint32_t seed = 0;
    float squareChance = 0.0f;
    float deadEndDefine = 0.0f;
    float factor = 0.0f;
    std::int32_t retries[MazeFloor::kRetryCount + 1] = {};
    // Defines 141, 142, 147, 148, 155, 156, 157, 158 and 162.
    float passDefines[9] = {};

    Input(const std::uint8_t* data, std::size_t size) {
        FuzzSupport::FieldReader reader(data, size);
        reader.take(&flags, 1);
        reader.take(sizes, sizeof sizes);
        reader.take(params, sizeof params);
        reader.take(&seed, 4);
        reader.take(&squareChance, 4);
        reader.take(&deadEndDefine, 4);
        reader.take(&factor, 4);
        reader.take(retries, sizeof retries);
        reader.take(passDefines, sizeof passDefines);
    }
    bool replay() const { return (flags & 1) != 0; }
    std::int32_t half() const { return (flags >> 1) & 1; }
    std::uint32_t floors() const { return (flags & 4) != 0 ? 2 : 1; }
};

using FuzzSupport::fail;

// The rig's table with the input's defines.
void setDefines(MazeTest::MazeRig& rig, const Input& input) {
    rig.table.defines.reset();
    const std::int32_t passKeys[9] = {141, 142, 147, 148, 155, 156, 157, 158, 162};
    for (std::uint32_t n = 0; n < 11; ++n) {
        InfinityDefineData define;
        define.key = n == 0 ? 143 : n == 1 ? 152 : passKeys[n - 2];
        define.value = n == 0 ? input.squareChance : n == 1 ? input.deadEndDefine : input.passDefines[n - 2];
        define.used = true;
        (void)rig.table.defines.pushBack(define);
    }
}

// The floors' sizes as the layer build makes them: squared by the chance,
// swapped by a draw, clamped to 4-15.
void sizeFloors(const Input& input, RandMgr& stream, MazeTest::FloorPlan* plans) {
    const float chance = input.squareChance;
    for (std::uint32_t n = 0; n < input.floors(); ++n) {
        std::uint32_t a = input.sizes[2 * n];
        std::uint32_t b = input.sizes[2 * n + 1];
        if (static_cast<float>(stream.next() % 100) < chance) {
            for (std::uint32_t f = 3; f <= 9; ++f) {
                if (f * f == a * b + 1) {
                    a = b = f;
                }
            }
        }
        if ((stream.next() & 1u) == 0) {
            std::swap(a, b);
        }
        plans[n].rows = std::clamp(a, 4u, 15u);
        plans[n].columns = std::clamp(b, 4u, 15u);
        for (std::uint32_t k = 0; k < MazeFloor::kCounterCount; ++k) {
            plans[n].params[k] = input.params[k];
        }
    }
}

// The half prepared, generated from the input's seed and finished by the
// layer passes; the floors' fingerprints.
void runHalf(MazeTest::MazeRig& rig, const Input& input, bool replay, std::uint64_t* fingerprints) {
    MazeMaker& maker = *rig.maker;
    maker.replay = replay ? 1 : 0;
    maker.boxes.reset();
    RandMgr stream;
    stream.seed(input.seed);
    InfinityLayerData& row = rig.table.layers[0];
    row.countA = row.countB = static_cast<std::uint8_t>(input.floors());
    MazeLayer& header = maker.layers[0];
    header.maker = &maker;
    header.layerIndex = 0;
    header.stream = &stream;
    header.layerRow = &row;
    MazeTest::FloorPlan plans[2];
    sizeFloors(input, stream, plans);
    MazeTest::prepareHalf(maker, 0, input.half(), plans, input.floors(), stream);
    Zizuz::PArray<MazeJunctionPoint> points[2];
    MazeTest::generateHalf(maker, 0, input.half(), input.floors(), stream, points);
    MazeTest::finishHalf(maker, 0, input.half(), stream, points);
    for (std::uint32_t n = 0; n < input.floors(); ++n) {
        const MazeFloor& floor = MazeTest::halfFloor(maker, 0, input.half(), n);
        if (floor.attemptCount > 2 * MazeFloor::kAttemptCap) {
            fail("a floor went past the attempt caps");
        }
        if (floor.built != 0) {
            const std::string found = MazeChecks::checkFloor(floor) + MazeChecks::checkPasses(floor);
            if (!found.empty()) {
                fail(found + MazeChecks::picture(floor));
            }
        }
        fingerprints[n] = MazeChecks::fingerprintPasses(floor);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzSupport::DiscardingSink sink;
    static const bool started = (Zizuz::setTTYCallback(&sink), true);
    static MazeTest::MazeRig rig;
    static InfinityRunRecord record;
    (void)started;
    if (rig.maker == nullptr) {
        return 0;
    }
    const Input input(data, size);
    setDefines(rig, input);
    rig.maker->runRecord = &record;
    record.clear();
    if (input.replay()) {
        // A record as a save may hold it: any seed, factor and counters.
        for (std::uint32_t n = 0; n < 2; ++n) {
            const std::uint32_t slot = static_cast<std::uint32_t>(input.half()) * 5 + n;
            record.floorSeed[slot] = input.seed ^ (n * 0x9e3779b9u);
            record.floorFactor[slot] = input.factor;
            for (std::uint32_t k = 0; k <= MazeFloor::kRetryCount; ++k) {
                record.floorRetries[slot][k] = input.retries[k];
            }
            std::memcpy(record.floorParams[slot], input.params, sizeof input.params);
        }
    }
    std::uint64_t first[2] = {};
    std::uint64_t second[2] = {};
    runHalf(rig, input, input.replay(), first);
    const InfinityRunRecord written = record;
    runHalf(rig, input, input.replay(), second);
    for (std::uint32_t n = 0; n < input.floors(); ++n) {
        if (first[n] != second[n]) {
            fail("the same state gave another floor " + std::to_string(n));
        }
    }
    if (!input.replay()) {
        // The record the half wrote rebuilds it at the first attempt.
        record = written;
        std::uint64_t replayed[2] = {};
        runHalf(rig, input, true, replayed);
        for (std::uint32_t n = 0; n < input.floors(); ++n) {
            const MazeFloor& floor = MazeTest::halfFloor(*rig.maker, 0, input.half(), n);
            if (replayed[n] != first[n] || floor.attemptCount != 0) {
                fail("the replay of floor " + std::to_string(n) + " differs");
            }
        }
    }
    return 0;
}
