// Recording cost of render commands: a mix of state commands recorded by the
// application renderer and kicked to the render thread, which executes them
// on the null device, against a memcpy of the same 128-byte records in the
// same run; the same recorded alone and executed alone; and the round trip
// of one small list (kick, then sync).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/null_render_start.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Commands per kicked list; 8 commands per round of the mix.
constexpr std::uint32_t kCommandsPerList = 1024;
constexpr std::uint32_t kDataBytes = 8u << 20;
constexpr std::uint32_t kCommandBytes = 2u << 20;

// False, with the run marked skipped, when the render thread and its
// renderer did not start.
bool readyFor(ZizuzBench::NullRendering& setup, benchmark::State& state) {
    if (!setup.start()) {
        state.SkipWithError("the render thread did not start");
        return false;
    }
    return true;
}

void recordMix(PRenderer& renderer, std::uint32_t round) {
    const std::int32_t size = 32 + static_cast<std::int32_t>(round % 32);
    (void)renderer.setViewport(0, 0, size, size);
    (void)renderer.setScissor(0, 0, size, size);
    (void)renderer.setDepthTest(true, round % 8);
    (void)renderer.setDepthWrite((round & 1) != 0);
    (void)renderer.setBlendMode(true, 1, 6);
    (void)renderer.setCullMode(round % 3);
    (void)renderer.setColourWriteMask(true, true, true, false);
    (void)renderer.setClearColour(0.0f, 0.0f, 0.0f, 1.0f);
}

void BM_RecordAndExecuteStateCommands(benchmark::State& state) {
    ZizuzBench::NullRendering setup;
    if (!readyFor(setup, state)) {
        return;
    }
    PRenderer& renderer = setup.renderer();
    std::uint32_t round = 0;
    for (auto _ : state) {
        for (std::uint32_t command = 0; command < kCommandsPerList; command += 8) {
            recordMix(renderer, round++);
        }
        (void)renderer.kick();
    }
    (void)getRenderThread().sync();
    state.SetItemsProcessed(state.iterations() * kCommandsPerList);
}

// The same lists recorded into a renderer's own areas with no render thread
// reading them: each list's windows are opened again instead of kicked.
void BM_RecordStateCommandsOnly(benchmark::State& state) {
    std::uint8_t* memory = static_cast<std::uint8_t*>(std::aligned_alloc(16, kDataBytes + kCommandBytes));
    PRenderer renderer;
    (void)renderer.setBuffers(memory, memory + kDataBytes, kDataBytes, kCommandBytes, 16);
    std::uint32_t round = 0;
    for (auto _ : state) {
        for (std::uint32_t command = 0; command < kCommandsPerList; command += 8) {
            recordMix(renderer, round++);
        }
        renderer.advanceWindows();
    }
    std::free(memory);
    state.SetItemsProcessed(state.iterations() * kCommandsPerList);
}

// One such list executed again and again by the bench's own thread, as the
// render thread executes it (the render thread itself stays idle).
void BM_ExecuteStateCommandsOnly(benchmark::State& state) {
    ZizuzBench::NullRendering setup;
    if (!readyFor(setup, state)) {
        return;
    }
    PRenderer& renderer = setup.renderer();
    for (std::uint32_t command = 0; command < kCommandsPerList; command += 8) {
        recordMix(renderer, command / 8);
    }
    PRenderCommand* first = renderer.m_listFirst;
    PRenderCommand* end = renderer.m_listEnd;
    for (auto _ : state) {
        getRenderThread().executeCommandList(first, end, false);
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerList);
}

void BM_MemcpyCommandRecords(benchmark::State& state) {
    std::vector<PRenderCommand> source(kCommandsPerList);
    std::vector<PRenderCommand> destination(kCommandsPerList);
    for (std::uint32_t index = 0; index < kCommandsPerList; ++index) {
        source[index] = PRenderCommand{};
        source[index].m_opcode = kOpcodeSetViewport + index % 8;
    }
    for (auto _ : state) {
        for (std::uint32_t index = 0; index < kCommandsPerList; ++index) {
            std::memcpy(&destination[index], &source[index], sizeof(PRenderCommand));
        }
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCommandsPerList);
}

void BM_SmallListRoundTrip(benchmark::State& state) {
    ZizuzBench::NullRendering setup;
    if (!readyFor(setup, state)) {
        return;
    }
    PRenderer& renderer = setup.renderer();
    std::uint32_t round = 0;
    for (auto _ : state) {
        recordMix(renderer, round++);
        (void)renderer.kick();
        (void)getRenderThread().sync();
    }
}

BENCHMARK(BM_RecordAndExecuteStateCommands)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_RecordStateCommandsOnly)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_ExecuteStateCommandsOnly)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_MemcpyCommandRecords)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_SmallListRoundTrip)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double recorded = reporter.nanoseconds("BM_RecordAndExecuteStateCommands", "") / kCommandsPerList;
    const double recordedOnly = reporter.nanoseconds("BM_RecordStateCommandsOnly", "") / kCommandsPerList;
    const double executedOnly = reporter.nanoseconds("BM_ExecuteStateCommandsOnly", "") / kCommandsPerList;
    const double copied = reporter.nanoseconds("BM_MemcpyCommandRecords", "") / kCommandsPerList;
    const double roundTrip = reporter.nanoseconds("BM_SmallListRoundTrip", "");
    std::printf("\nMedians per command (lists of %u):\n", kCommandsPerList);
    std::printf("  recorded and executed: %8.1f ns (%.1f million commands per second)\n", recorded, recorded > 0 ? 1000.0 / recorded : 0.0);
    std::printf("  memcpy of the records: %8.1f ns\n", copied);
    std::printf("  ratio recorded / memcpy: %.1f\n", copied > 0 ? recorded / copied : 0.0);
    std::printf("  of which recording alone: %8.1f ns (x%.1f), execution alone: %8.1f ns (x%.1f)\n", recordedOnly,
                copied > 0 ? recordedOnly / copied : 0.0, executedOnly, copied > 0 ? executedOnly / copied : 0.0);
    std::printf("  round trip of one 8-command list (kick, sync): %.1f us\n", roundTrip / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
