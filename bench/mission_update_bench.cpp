// The full mission evaluation over 400 master missions chained by code 256
// (each clears once the one before it has, listed last first, so each pass
// clears one more), against a plain loop over the same rows that evaluates
// the same conditions once per pass. Both report their time per pass; the ratio per pass has a
// goal of at most 2.
#include <cstdio>
#include <set>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/missions/mission_mgr.h"
#include "tests/support/log_sinks.h"

namespace {

constexpr std::int16_t kMissions = 400;
constexpr std::uint16_t kStartFlag = 9;

using ZizuzTest::QuietSink;

struct Chain {
    Chain() {
        Zizuz::setTTYCallback(&sink);
        MissionMgr::WorkAccess access;
        access.owner = this;
        access.flag = [](void* chain, std::uint32_t flag) { return static_cast<Chain*>(chain)->flags.count(flag) != 0; };
        mgr.attachWorks(access);
        for (std::int16_t id = kMissions - 1; id >= 0; --id) {
            MissionMgr::MasterMission m;
            m.id = id;
            m.clear.code = id == 0 ? 16 : 256;
            m.clear.a = id == 0 ? kStartFlag : static_cast<std::uint16_t>(id - 1);
            m.clear.b = id == 0 ? 0 : 1;
            mgr.tables().addMasterMission(m);
        }
    }
    // Every mission open, none cleared, the start flag set and not yet
// evaluated (two passes of the opening, timed with the run).
    void open() {
        flags.clear();
        mgr.reset();
        mgr.notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
        mgr.update(true);
        flags.insert(kStartFlag);
        mgr.notifyChange(MissionMgr::kFlagChange, kStartFlag, 0, 1);
    }
    QuietSink sink;
    MissionMgr mgr;
    std::set<std::uint32_t> flags;
    std::uint8_t states[kMissions] = {};
    MissionMgr::Progress progress[kMissions] = {};
};

Chain& chain() {
    static Chain c;
    return c;
}

// The passes the full evaluation needs for the chain: one per mission to
// clear, and one that finds nothing left.
constexpr double kPasses = kMissions + 1;

void fullRun(Chain& c) {
    c.open();
    c.mgr.update(true);
    benchmark::DoNotOptimize(c.mgr.getMasterState(kMissions - 1));
}

void BM_FullUpdate(benchmark::State& state) {
    Chain& c = chain();
    for (auto _ : state) {
        fullRun(c);
    }
    if (c.mgr.getMasterState(kMissions - 1) != MissionMgr::kCleared) {
        state.SkipWithError("the chain did not settle");
    }
    state.counters["passes"] = kPasses;
}

// The same conditions of the same rows, once per pass, written straight:
// states and progress in plain arrays, the two codes the chain uses. The
// passes it took.
std::uint32_t plainRun(Chain& c) {
    const Zizuz::PArray<MissionMgr::MasterMission>& rows = c.mgr.tables().getMasterMissions();
    for (std::uint8_t& s : c.states) {
        s = 1;
    }
    for (MissionMgr::Progress& p : c.progress) {
        p = {};
    }
    c.flags = {kStartFlag};
    bool changed = true;
    std::uint32_t passes = 0;
    while (changed) {
        ++passes;
        changed = false;
        for (const MissionMgr::MasterMission& m : rows) {
            const auto id = static_cast<std::uint16_t>(m.id);
            if (c.states[id] != 1) {
                continue;
            }
            bool clear = false;
            MissionMgr::Progress p;
            if (m.clear.code == 16) {
                clear = c.flags.count(m.clear.a) != 0;
                p = {static_cast<std::uint16_t>(clear ? 1 : 0), 1};
            } else {
                const std::uint8_t before = c.states[m.clear.a];
                const std::uint16_t value = before >= 2 ? m.clear.b : before == 1 ? c.progress[m.clear.a].current : 0;
                clear = value >= m.clear.b;
                p = {value < m.clear.b ? value : m.clear.b, m.clear.b != 0 ? m.clear.b : std::uint16_t{1}};
            }
            if (clear) {
                c.states[id] = 2;
                changed = true;
            } else if (!(p == c.progress[id])) {
                changed = true;
            }
            c.progress[id] = p;
        }
    }
    benchmark::DoNotOptimize(c.states[kMissions - 1]);
    return passes;
}

void BM_PlainLoop(benchmark::State& state) {
    Chain& c = chain();
    std::uint32_t passes = 0;
    for (auto _ : state) {
        passes = plainRun(c);
    }
    if (passes != kPasses) {
        state.SkipWithError("the plain loop took another number of passes");
    }
    state.counters["passes"] = kPasses;
}

BENCHMARK(BM_FullUpdate)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainLoop)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    Chain& c = chain();
    const ZizuzBench::PairedRounds paired =
        ZizuzBench::pairedRounds(15, 5, [&] { fullRun(c); }, [&] { (void)plainRun(c); });
    std::printf("\nBack to back, %.0f passes: update(true) %.0f ns a pass, plain loop %.0f ns a pass: ratio %.2f "
                "(goal at most 2)\n",
                kPasses, paired.measured.median / kPasses, paired.baseline.median / kPasses, paired.ratio);
    const double update = reporter.nanoseconds("BM_FullUpdate", "");
    const double loop = reporter.nanoseconds("BM_PlainLoop", "");
    if (update > 0 && loop > 0) {
        std::printf("Separate benchmarks' medians: %.0f and %.0f ns a pass, ratio %.2f\n", update / kPasses,
                    loop / kPasses, update / loop);
    }
}

}  // namespace

int main(int argc, char** argv) {
    (void)chain();
    return ZizuzBench::runWithMedians(argc, argv, &printRatios,
                                      "Measured: the full mission evaluation of 400 master missions chained by "
                                      "code 256 against a plain loop over the same conditions, per pass.\n\n");
}
