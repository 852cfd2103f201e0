// A console reporter that also keeps each benchmark's median real time, and
// the main of a benchmark program that sums those medians up at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace ZizuzBench {

// One benchmark of a run: its function, its arguments as its name shows them
// ("10000/1", empty without any) and its thread count.
struct MedianKey {
    std::string function;
    std::string args;
    int threads = 1;

    bool operator<(const MedianKey& other) const {
        return std::tie(function, args, threads) < std::tie(other.function, other.args, other.threads);
    }
};

// Shows every run on the console as usual and keeps the median aggregates.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // Median real time per iteration in nanoseconds, whatever unit the
    // benchmark reports in.
    const std::map<MedianKey, double>& medians() const { return m_medians; }
    // 0 for a benchmark that did not run.
    double nanoseconds(const std::string& function, const std::string& args, int threads = 1) const;

private:
    std::map<MedianKey, double> m_medians;
};

// Prints the introduction, runs the benchmarks the command line selects
// through a median reporter, then hands it to summarize; 1 for arguments the
// library does not know.
int runWithMedians(int argc, char** argv, const std::function<void(const MedianReporter&)>& summarize,
                   const std::string& introduction = {});

// The quickest of frames runs of each side, alternating, in real
// nanoseconds: on a loaded machine the quickest run is the one least
// disturbed. A side that answers false ends the timing (both 0).
struct QuickestPair {
    double measured = 0.0;
    double baseline = 0.0;
};
QuickestPair quickestFrames(std::uint32_t frames, const std::function<bool()>& measured,
                            const std::function<bool()>& baseline);
// Both sides timed in the same rounds, back to back (which goes first
// alternates), in real nanoseconds a frame. This machine runs in speed
// modes that change while a program runs (a mode lasts from milliseconds to
// minutes; the slow one takes about 1.5 times as long for the same work), so
// sides timed seconds apart, as separate benchmarks are, can see different
// modes; a round's ratio compares the two in one mode.
struct PairedRounds {
    struct Side {
        double median = 0.0;    // of the rounds
        double quickest = 0.0;  // round
    };
    Side measured;
    Side baseline;
    // The median of the rounds' own ratios.
    double ratio = 0.0;
    // The rounds whose baseline ran within 15 % of its quickest round and
    // the slower rest, each with the medians of its baseline and its ratios:
    // the two modes when a run saw both.
    struct Group {
        std::uint32_t rounds = 0;
        double baseline = 0.0;
        double ratio = 0.0;
    };
    Group fast;
    Group slow;
};
PairedRounds pairedRounds(std::uint32_t rounds, std::uint32_t framesPerRound, const std::function<void()>& measured,
                          const std::function<void()>& baseline);

// The frame count ZIZUZ_BENCH_QUICKEST asks for, or 0 when it is not set.
std::uint32_t quickestFramesAsked();

}  // namespace ZizuzBench
