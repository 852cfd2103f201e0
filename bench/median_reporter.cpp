// The median reporter and the main around it.
#include "bench/median_reporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/memory_base.h"

namespace ZizuzBench {

// Catches the median of each benchmark as Google Benchmark reports it, stores it in nanoseconds
// under function, arguments and thread count, and still prints the usual table. The shared main
// runs the benchmarks with this reporter and then hands it to a summary callback, which looks the
// medians up by name. The rest of the code times two callables directly, without the library: one
// routine keeps the quickest frame of each side, the other compares them in rounds of alternating
// order.
void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            // The function name is stored apart from suffixes such as the repetition count, so
            // callers look up the bare name. A median of 2.5 ms is stored as 2.5 * 1e9 / 1e3 =
            // 2500000 ns.
            const MedianKey key{run.run_name.function_name, run.run_name.args, static_cast<int>(run.threads)};
            // Seconds per iteration times the unit's multiplier is the reported value.
            m_medians[key] = run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

// Returns 0 for a benchmark with no stored median, so callers test for a value above 0 before
// dividing.
double MedianReporter::nanoseconds(const std::string& function, const std::string& args, int threads) const {
    auto found = m_medians.find(MedianKey{function, args, threads});
    return found != m_medians.end() ? found->second : 0.0;
}

int runWithMedians(int argc, char** argv, const std::function<void(const MedianReporter&)>& summarize,
                   const std::string& introduction) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from the arguments; anything left over ends the
    // program with 1 before a benchmark runs.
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

// Runs both sides once per frame, one right after the other, and keeps the shortest time of each.
// If either callable returns false, the times gathered so far are dropped and a default pair is
// returned, as it is for zero frames.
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
            // The first frame is taken unconditionally, so the initial value never competes. Times
            // of 120, 95 and 110 leave 95.
            kept = frame == 0 || ns < kept ? ns : kept;
        }
    }
    return best;
}

namespace {

// Takes a copy because nth_element reorders its input. For an even count it returns the upper
// middle value: {1, 2, 3, 4} gives 3. An empty list gives 0.
double medianOf(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle), values.end());
    return values[middle];
}

// Nanoseconds a frame of frames runs of one side.
double timeFrames(std::uint32_t frames, const std::function<void()>& side) {
    const auto start = std::chrono::steady_clock::now();
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        side();
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / frames;
}

}  // namespace

PairedRounds pairedRounds(std::uint32_t rounds, std::uint32_t framesPerRound, const std::function<void()>& measured,
                          const std::function<void()>& baseline) {
    PairedRounds result;
    // Without rounds there would be no minimum to read, and without frames timeFrames would divide
    // by zero.
    if (rounds == 0 || framesPerRound == 0) {
        return result;
    }
    std::vector<double> measuredNs(rounds);
    std::vector<double> baselineNs(rounds);
    for (std::uint32_t round = 0; round < rounds; ++round) {
        // Even rounds time the measured side first and odd rounds the baseline, so a steady drift
        // in machine speed does not always favour the same side.
        if (round % 2 == 0) {
            measuredNs[round] = timeFrames(framesPerRound, measured);
            baselineNs[round] = timeFrames(framesPerRound, baseline);
        } else {
            baselineNs[round] = timeFrames(framesPerRound, baseline);
            measuredNs[round] = timeFrames(framesPerRound, measured);
        }
    }
    // Rounds whose baseline is within 15 percent of the quickest count as fast. With a quickest of
    // 100 ns, a round at 114 is fast and one at 130 is slow.
    const double fastBound = *std::min_element(baselineNs.begin(), baselineNs.end()) * 1.15;
    std::vector<double> ratios;
    std::vector<double> groupBaselines[2];
    std::vector<double> groupRatios[2];
    for (std::uint32_t round = 0; round < rounds; ++round) {
        const double ratio = measuredNs[round] / baselineNs[round];
        ratios.push_back(ratio);
        const int group = baselineNs[round] <= fastBound ? 0 : 1;
        groupBaselines[group].push_back(baselineNs[round]);
        groupRatios[group].push_back(ratio);
    }
    result.measured = {medianOf(measuredNs), *std::min_element(measuredNs.begin(), measuredNs.end())};
    result.baseline = {medianOf(baselineNs), *std::min_element(baselineNs.begin(), baselineNs.end())};
    // The median of the per-round ratios, not the ratio of the medians. Measured {10, 30, 20}
    // against baseline {10, 15, 20} gives ratios {1, 2, 1} and so 1, where the medians would give
    // 20 / 15.
    result.ratio = medianOf(ratios);
    PairedRounds::Group* groups[2] = {&result.fast, &result.slow};
    // The fast group holds at least the round with the quickest baseline. The slow group can be
    // empty and then reports a count and medians of 0.
    for (int group = 0; group < 2; ++group) {
        *groups[group] = {static_cast<std::uint32_t>(groupRatios[group].size()), medianOf(groupBaselines[group]),
                          medianOf(groupRatios[group])};
    }
    return result;
}

// An unset variable or text that does not start with a number gives 0, while "300" gives 300.
std::uint32_t quickestFramesAsked() {
    const char* frames = std::getenv("ZIZUZ_BENCH_QUICKEST");
    return frames != nullptr ? static_cast<std::uint32_t>(std::strtoul(frames, nullptr, 10)) : 0;
}

}  // namespace ZizuzBench
