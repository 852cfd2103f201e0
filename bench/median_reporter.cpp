// The median reporter and the main around it.
#include "bench/median_reporter.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/memory_base.h"

namespace ZizuzBench {

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            const MedianKey key{run.run_name.function_name, run.run_name.args, static_cast<int>(run.threads)};
            // Seconds per iteration times the unit's multiplier is the reported value.
            m_medians[key] = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

double MedianReporter::nanoseconds(const std::string& function, const std::string& args, int threads) const {
    auto found = m_medians.find(MedianKey{function, args, threads});
    return found != m_medians.end() ? found->second : 0.0;
}

int runWithMedians(int argc, char** argv, const std::function<void(const MedianReporter&)>& summarize,
                   const std::string& introduction) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::fputs(introduction.c_str(), stdout);
    // The engine heap gives its arena back when its last block is freed and
    // takes fresh pages on the next allocation. A running program always
    // holds blocks, so one is held here too: otherwise a measured step that
    // frees all it took would pay for fresh pages every time.
    void* anchor = Zizuz::PMemoryBase::operator new(16);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarize(reporter);
    benchmark::Shutdown();
    Zizuz::PMemoryBase::operator delete(anchor);
    return 0;
}

QuickestPair quickestFrames(std::uint32_t frames, const std::function<bool()>& measured,
                            const std::function<bool()>& baseline) {
    QuickestPair best;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        for (const bool ofMeasured : {true, false}) {
            const auto start = std::chrono::steady_clock::now();
            if (!(ofMeasured ? measured() : baseline())) {
                return QuickestPair{};
            }
            const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
            double& kept = ofMeasured ? best.measured : best.baseline;
            kept = frame == 0 || ns < kept ? ns : kept;
        }
    }
    return best;
}

std::uint32_t quickestFramesAsked() {
    const char* frames = std::getenv("ZIZUZ_BENCH_QUICKEST");
    return frames != nullptr ? static_cast<std::uint32_t>(std::strtoul(frames, nullptr, 10)) : 0;
}

}  // namespace ZizuzBench
