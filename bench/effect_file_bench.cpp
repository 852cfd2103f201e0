// Reading a 1.9 MiB effect file of long key arrays (written by tools/eff)
// from memory into an effect, against copying its bytes, in one run; the
// same at half the keys shows whether the time is linear in the keys.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"
#include "tests/support/log_sinks.h"
#include "tools/eff/eff_writer.h"

namespace {

// With six arrays per node and 345 keys per array the whole file holds 20 x 6 x 345 = 41,400 keys;
// the halved one, at 172 per array, holds 20,640.
constexpr std::uint32_t kNodes = 20;
constexpr std::uint32_t kArrays = 6;

using ZizuzTest::QuietSink;

std::vector<std::uint8_t> longKeys(std::uint32_t keysPerArray) {
    EffTool::EffectModel effect;
    for (std::uint32_t n = 0; n < kNodes; ++n) {
        EffTool::NodeModel node;
        node.name = "keys" + std::to_string(n);
        for (std::uint32_t a = 0; a < kArrays; ++a) {
            for (std::uint32_t k = 0; k < keysPerArray; ++k) {
                // The cast wraps the key number at 256, so key 300 gets the same pattern as key
                // 44. The content repeats, but the number of keys does not shrink.
                node.keys[a].push_back(EffTool::patternKey(static_cast<std::uint8_t>(k)));
            }
        }
        effect.nodes.push_back(node);
    }
    return EffTool::writeEffect(effect, {});
}

// Both files are built on the first call, whichever is asked for. The benchmarks call this before
// their timed loop, so the writing is not measured, and the references stay valid because the
// vectors are static.
const std::vector<std::uint8_t>& file(std::int64_t half) {
    static const std::vector<std::uint8_t> whole = longKeys(345);
    static const std::vector<std::uint8_t> halved = longKeys(172);
    return half != 0 ? halved : whole;
}

void BM_ReadEffect(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = file(state.range(0));
    for (auto _ : state) {
        // A new effect per iteration keeps one reading from reusing the arrays of the last.
        // Creating it and destroying it below are both part of the measured time.
        auto data = std::make_unique<KX3EffectData>();
        const bool read = EffectFile::readEffectImage(*data, bytes.data(), static_cast<std::uint32_t>(bytes.size()), "b.eff");
        benchmark::DoNotOptimize(read);
        // The node count is checked as well as the result, so a reading that stopped early is not
        // reported as a fast one.
        if (!read || data->nodes.count() != kNodes) {
            state.SkipWithError("the file did not read whole");
        }
        data.reset();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_CopyBytes(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = file(state.range(0));
    // The vector's constructor zeroes the destination before timing, so its pages have been
    // touched and the loop measures the bare copy.
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// The same copy into a fresh block of the engine heap each time: the pages
// the reader's arrays touch first are in this one too.
void BM_CopyToFreshBlock(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = file(state.range(0));
    for (auto _ : state) {
        // Calls the allocation function directly, which yields raw memory without constructing an
        // object. The block must go back through the matching operator delete below.
        void* block = Zizuz::PMemoryBase::operator new(bytes.size());
        std::memcpy(block, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        Zizuz::PMemoryBase::operator delete(block);
    }
}

// Argument 0 selects the whole file and 1 the halved one, as file() reads them; printRatio looks
// the medians up by the same numbers.
BENCHMARK(BM_ReadEffect)->Arg(0)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyBytes)->Arg(0)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyToFreshBlock)->Arg(0)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double read = reporter.nanoseconds("BM_ReadEffect", "0");
    const double copy = reporter.nanoseconds("BM_CopyBytes", "0");
    const double readHalf = reporter.nanoseconds("BM_ReadEffect", "1");
    const double fresh = reporter.nanoseconds("BM_CopyToFreshBlock", "0");
    // Each of these medians goes into the report and three are divisors, so nothing is printed
    // unless all four are positive.
    if (read <= 0 || copy <= 0 || readHalf <= 0 || fresh <= 0) {
        return;
    }
    std::printf("\nMedians on %zu bytes: read %.3f ms, memcpy %.3f ms, ratio %.2f (goal below 10); "
                "memcpy into a fresh heap block %.3f ms, ratio %.2f; half the keys %.3f ms (whole over half %.2f, "
                "linear is about 2)\n",
                file(0).size(), read / 1e6, copy / 1e6, read / copy, fresh / 1e6, read / fresh, readHalf / 1e6,
                read / readHalf);
}

}  // namespace

int main(int argc, char** argv) {
    // Static, because the log keeps being directed to this object by address while the benchmarks
    // run.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: one effect file of 20 nodes with six arrays of 345 keys each read "
                                      "into an effect from memory, against memcpy of its bytes.\n\n");
}
