// The area target point search of an enemy's area arts (target kind 14)
// among 12 selectable party fighters on the walkable map's open grid,
// against the bare sight rays such a search casts: for every cell the run
// tested (its CalcCount, counted in the run) one ray to each fighter, as
// bare calls of the application's ray test with the sight mask.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/battle_walled_map.h"
#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_area_points.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/field/char_work.h"
#include "tests/support/log_sinks.h"

namespace {

using Zizuz::Math::Vector3;
using ZizuzBench::bitsOf;
using ZizuzTest::QuietSink;

// Sets one enemy and twelve party fighters on a walled map, times the point search of the enemy's
// arts, and times plain rays in the same number as the cells it tested times the fighters. The
// search leaves its cell count in the shared Crowd, and the ray loop takes its length from there,
// so a search has to run before the rays mean anything. The summary divides the two medians.
constexpr const float (&kCentre)[3] = ZizuzBench::kBattleCentre;
constexpr std::uint32_t kFighters = 12;
constexpr std::uint16_t kSightMask = 7712;

struct Crowd : ZizuzBench::WalledBattleMap {
    // Owns the models only. The BattleCharWork objects are made with new and handed to
    // battle.chars; the destructor releases them while the models their chara points at still
    // exist.
    std::vector<std::unique_ptr<CharWork>> models;
    BattleCharWork* user = nullptr;
    MagicData arts;
    std::uint32_t tested = 0;

    BattleCharWork* add(std::uint16_t id, float x, float z, bool enemy) {
        models.push_back(std::make_unique<CharWork>(id));
        auto* work = new BattleCharWork(&battle);
        work->chara = models.back().get();
        models.back()->m_battleWork = work;
        (void)battle.chars.append(work);
        work->statusRow.params[0] = bitsOf(1.0f);
        work->statusRow.params[2] = bitsOf(0.4f);
        work->status.hp = work->status.maxHp = 100;
        work->status.mov = 4;
        work->stateFlags = enemy ? BattleCharWork::kEnemySide : 0u;
        models.back()->setPosition(Vector3(x, 0.0f, z));
        return work;
    }
    Crowd() {
        user = add(1, kCentre[0], kCentre[2] + 6.0f, true);
        // Two rows of six, 1.2 apart, across the map below the user.
        for (std::uint32_t n = 0; n < kFighters; ++n) {
            // Columns run from 3.0 left of the centre to 3.0 right of it: n = 5 gives -3.0 + 1.2 *
            // 5 = 3.0. The integer division n / 6 picks the row, so n = 0 to 5 stand at z - 1 and
            // n = 6 to 11 at z + 1, which is 7 and 5 away from the user in z.
            const float x = kCentre[0] - 3.0f + 1.2f * static_cast<float>(n % 6);
            const float z = kCentre[2] - 1.0f + 2.0f * static_cast<float>(n / 6);
            (void)add(static_cast<std::uint16_t>(10 + n), x, z, false);
        }
        battle.battleMap.prepare();
        arts.id = 900;
        arts.category = 20;
        arts.targetKind() = 14;
        arts.setReach(6);
        arts.areaSize() = 3.0f;
        arts.heightReachUp() = 5.0f;
        arts.heightReachDown() = -5.0f;
        arts.flags = 0x2;
    }
    ~Crowd() { battle.releaseChars(); }
    std::uint32_t search() {
        // Fresh lists for each search, so no points pile up over the iterations.
        BattleCharList chars;
        Zizuz::PArray<Vector3> points;
        // Overwritten, not summed: tested holds the cells of the latest search alone, which is
        // what one call of bareRays has to match.
        tested = BattleAreaPoints::getMoreTargetPoint(*user->magicWork, &arts, chars, points, 1, false);
        return points.count();
    }
    // The rays as bare calls: from the cells of the grid in turn to each
    // fighter, both raised to the eyes.
    std::uint32_t bareRays() {
        std::uint32_t blocked = 0;
        for (std::uint32_t n = 0; n < tested; ++n) {
            // Only the number of cells comes from the search, not which ones. n walks a 40 by 40
            // block row by row and starts over after 1,600: n = 85 gives cell (5, 2), n = 1,600
            // gives (0, 0) again.
            const Vector3 cell = battle.battleMap.cellCentre(static_cast<std::int32_t>(n % 40),
                                                            static_cast<std::int32_t>((n / 40) % 40), false);
            const Vector3 from(cell.getX(), cell.getY() + 1.0f, cell.getZ());
            // Starts at 1 because the constructor adds the user first, at index 0; the twelve
            // fighters follow at 1 to 12.
            for (std::uint32_t k = 1; k <= kFighters; ++k) {
                const Vector3 at = battle.chars[k]->getPosition();
                const Vector3 to(at.getX(), at.getY() + 1.0f, at.getZ());
                blocked += app.rayTest(nullptr, nullptr, from, to, kSightMask, 0) ? 1 : 0;
            }
        }
        // Returned so that the benchmark can consume it; otherwise the results of the rays would
        // go unused.
        return blocked;
    }
};

Crowd& crowd() {
    static Crowd s_crowd;
    return s_crowd;
}

void BM_AreaPointSearch(benchmark::State& state) {
    Crowd& c = crowd();
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.search());
    }
}

void BM_BareSightRays(benchmark::State& state) {
    Crowd& c = crowd();
    // When a benchmark filter leaves the search out, tested is still 0 and the ray loop would cast
    // nothing. One untimed search fills it in.
    if (c.tested == 0) {
        (void)c.search();
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.bareRays());
    }
}

BENCHMARK(BM_AreaPointSearch)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BareSightRays)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double search = reporter.nanoseconds("BM_AreaPointSearch", "");
    const double rays = reporter.nanoseconds("BM_BareSightRays", "");
    // A filtered run may lack one of the medians; the ratio is printed only when both are
    // positive. The ray count is cells times fighters, so 500 tested cells would show as 6,000
    // rays.
    if (search > 0.0 && rays > 0.0) {
        std::printf("Separate benchmarks' medians: area point search %.1f us (%u cells tested), bare sight rays %.1f us "
                    "(%u), ratio %.2f\n",
                    search / 1000.0, static_cast<unsigned>(crowd().tested), rays / 1000.0,
                    static_cast<unsigned>(crowd().tested * kFighters), search / rays);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Constructed before crowd() is first called, so as a static it is also destroyed after the
    // crowd and can still take messages from its teardown.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary,
                                      "Measured: the area target point search of a kind-14 arts among 12 fighters "
                                      "against the bare sight rays of the cells it tested.\n\n");
}
