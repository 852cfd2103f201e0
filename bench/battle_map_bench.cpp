// The battle grid in one run, each against its plain counterpart:
// - BattleMap::buildHeights on the walkable map's ground and walls (boxes
//   where the demo's map has them, the battle centred on its encounter)
//   against the same probes as bare Bullet calls: the 3,282 rays (the
//   centre, 41 x 41 corners, 40 x 40 cells) and a cylinder contact for every
//   cell the real pass tested;
// - buildCells, floodFrom and makeRoute of a fighter among 8 others on an
//   open grid against a plain breadth-first search and walk back over the
//   same cell states.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/battle_walled_map.h"
#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/app/game_services.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "tests/support/log_sinks.h"

namespace {

using Zizuz::Math::Vector3;

using ZizuzTest::QuietSink;

using ZizuzBench::bitsOf;
// A reference, not a copy: the plain probes read the same three floats the base class uses to
// place the battle, so both sides stay centred on one point.
constexpr const float (&kCentre)[3] = ZizuzBench::kBattleCentre;

// The base class builds the physics world and its boxes before these members exist, and takes them
// down after they are gone. The probe is never added to the world; it is only handed to
// contactTest, so the rays cannot hit it.
struct World : ZizuzBench::WalledBattleMap {
    // Half extents, so the cylinder is 1 wide and 1 high about its upright axis.
    btCylinderShape cylinder{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject probe;
    // How many contact tests bareHeights makes. BM_BuildHeights sets it from the real pass; while
    // it is 0 the bare side casts rays only.
    std::uint32_t contacts = 0;

    World() { probe.setCollisionShape(&cylinder); }

    // One probe as bare calls: the ray down; true on a hit.
    bool ray(float x, float y, float z) {
        // Starts a little above the point and runs far below it. At height 0 the ray goes from 1.5
        // down to -1000, so a place beyond the ground and walls is a miss.
        const btVector3 from(x, y + 1.5f, z);
        const btVector3 to(x, y - 1000.0f, z);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        app.m_gamePhysicsWorld->m_bulletWorld->rayTest(from, to, callback);
        return callback.hasHit();
    }
    // Bullet calls addSingleResult for the contacts it finds and not at all when there are none,
    // so hit keeps its false unless something touches.
    struct AnyContact : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            hit = true;
            return 0;
        }
    };
    // The same probes as buildHeights, as bare Bullet calls.
    std::uint32_t bareHeights() {
        // Ray hits and contact hits go into one sum. It is no result of its own; returning it
        // gives the benchmark a value that depends on every probe.
        std::uint32_t grounded = 0;
        grounded += ray(kCentre[0], kCentre[1], kCentre[2]) ? 1 : 0;
        for (int j = 0; j < 41; ++j) {
            for (int i = 0; i < 41; ++i) {
                // Corners lie half a unit apart, from -10 to +10 about the centre. With the
                // centre's x at 3.8, i = 0 gives -6.2 and i = 40 gives 13.8, which is past the
                // wall ending at 8.5, so that ray finds nothing.
                grounded += ray(kCentre[0] + i * 0.5f - 10.0f, kCentre[1], kCentre[2] + j * 0.5f - 10.0f) ? 1 : 0;
            }
        }
        std::uint32_t tested = 0;
        for (int j = 0; j < 40; ++j) {
            for (int i = 0; i < 40; ++i) {
                // The extra 0.25 moves from a cell's corner to its middle: i = 0 gives 3.8 + 0.25
                // - 10 = -5.95.
                const float x = kCentre[0] + i * 0.5f + 0.25f - 10.0f;
                const float z = kCentre[2] + j * 0.5f + 0.25f - 10.0f;
                grounded += ray(x, kCentre[1], z) ? 1 : 0;
                // Matches the number of contact tests, not which cells get them: the first cells
                // in row order are used. With contacts at 900, rows 0 to 21 and half of row 22 are
                // tested.
                if (tested < contacts) {
                    ++tested;
                    // The height is fixed at 1, so the cylinder spans 0.5 to 1.5. That clears the
                    // ground, whose top is at 0, and meets the walls, which reach from 0 to 3.
                    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(x, 1.0f, z)));
                    // Made anew for each cell, because nothing sets hit back to false.
                    AnyContact callback;
                    app.m_gamePhysicsWorld->m_bulletWorld->contactTest(&probe, callback);
                    grounded += callback.hit ? 1 : 0;
                }
            }
        }
        return grounded;
    }
};

World& world() {
    // Built on first use, which comes after main has set the log sink. Both height benchmarks must
    // share this one object, since contacts passes from the first to the second.
    static World s_world;
    return s_world;
}

void BM_BuildHeights(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        w.battle.battleMap.buildHeights();
        benchmark::DoNotOptimize(w.battle.battleMap.heights[820]);
    }
    // The cells whose corners all had ground were the ones the contact tested.
    std::uint32_t cells = 0;
    // Counted after the timed loop, so it adds nothing to the measured time.
    for (std::int32_t j = 0; j < 40; ++j) {
        for (std::int32_t i = 0; i < 40; ++i) {
            cells += w.battle.battleMap.heightAt(i, j) != BattleMap::kNoGround ? 1 : 0;
        }
    }
    // The function runs several times, for calibration and for each repetition; the maximum keeps
    // an earlier count from shrinking.
    w.contacts = std::max(w.contacts, cells);
}

void BM_BareProbes(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) {
        benchmark::DoNotOptimize(w.bareHeights());
    }
}

// ---- Routes on an open grid ----

constexpr std::uint32_t kOthers = 8;

// The fighters and the cell states both searches work on. The two sides see the same obstacles
// because states is copied from the map once everyone stands in place.
struct Grid {
    BattleProc battle{nullptr};
    // Held by pointer so that a CharWork keeps its address when the vector grows; the fighters'
    // chara pointers rely on that.
    std::vector<std::unique_ptr<CharWork>> models;
    BattleCharWork* mover = nullptr;
    std::int16_t states[BattleMap::kCellCount] = {};
    // A cell gets its distance before it is queued and is then never queued again, so one slot per
    // cell is enough.
    std::uint16_t queue[BattleMap::kCellCount] = {};
    std::int16_t distance[BattleMap::kCellCount] = {};

    BattleCharWork* add(std::uint16_t id, float x, float z) {
        models.push_back(std::make_unique<CharWork>(id));
        auto* work = new BattleCharWork(&battle);
        work->chara = models.back().get();
        models.back()->m_battleWork = work;
        (void)battle.chars.append(work);
        // The row keeps floats as raw bits: 1.0f goes in as 0x3F800000, not as the integer 1.
        work->statusRow.params[0] = bitsOf(1.0f);
        work->statusRow.params[2] = bitsOf(0.5f);
        models.back()->setPosition(Vector3(x, 0.0f, z));
        return work;
    }
    Grid() {
        mover = add(1, -6.25f, -6.25f);
        mover->status.mov = 20;
        mover->magicWork->action.id = 300;
        mover->magicWork->action.targetKind() = 16;
        mover->magicWork->setTargetPoint(Vector3(6.25f, 0.0f, 6.25f));
        for (std::uint32_t n = 0; n < kOthers; ++n) {
            // Steps of an eighth of a turn on a ring of radius 3. Fighters 1 and 5 land at about
            // (2.12, 2.12) and (-2.12, -2.12), right on the diagonal from the mover to its target,
            // so the straight way is blocked.
            const float a = static_cast<float>(n) * 0.785398f;
            (void)add(static_cast<std::uint16_t>(10 + n), 3.0f * std::sin(a), 3.0f * std::cos(a));
        }
        // The mover and its target are each about 8.84 from the centre, so both lie inside this
        // circle.
        battle.battleMap.setCircle(10.0f);
        // The same states for the plain search.
        battle.battleMap.buildCells(mover, false, true);
        std::memcpy(states, battle.battleMap.cellState, sizeof states);
    }
    // Runs while the models still exist, since members are destroyed only after this body.
    ~Grid() { battle.releaseChars(); }
    bool route() {
        BattleMap& map = battle.battleMap;
        // Forgets whose grid was built last, so that each call pays for the cells and the flood
        // again and not just for the route.
        map.gridOwner = nullptr;
        return map.makeRoute(mover, false, false, nullptr);
    }
    // Breadth-first from the mover's cell over the free cells, then the walk
    // back from the goal down the distances.
    std::uint32_t plain() {
        // These must follow the positions set in the constructor: (-6.25 + 10) / 0.5 = 7.5 gives
        // cell 7 on both axes, and (6.25 + 10) / 0.5 = 32.5 gives cell 32.
        const std::int32_t start = 7 * 40 + 7;
        const std::int32_t goal = 32 * 40 + 32;
        for (std::uint32_t n = 0; n < BattleMap::kCellCount; ++n) {
            // -1 marks a free cell not reached yet and -2 a blocked one; 0 and up is the number of
            // steps from the start.
            distance[n] = states[n] == 0 ? std::int16_t{-1} : std::int16_t{-2};
        }
        std::uint32_t head = 0;
        std::uint32_t tail = 0;
        // Set whatever the start cell's own state is, so the search begins even where the mover's
        // cell counts as blocked.
        distance[start] = 0;
        queue[tail++] = static_cast<std::uint16_t>(start);
        static constexpr int kSteps[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        while (head < tail) {
            const int cell = queue[head++];
            const int i = cell % 40;
            const int j = cell / 40;
            for (const auto& s : kSteps) {
                const int ni = i + s[0];
                const int nj = j + s[1];
                // The bounds come first because a column of 40 would index into the next row.
                // Comparing with -1 turns away blocked cells and those already reached in one
                // test.
                if (ni < 0 || nj < 0 || ni >= 40 || nj >= 40 || distance[nj * 40 + ni] != -1) {
                    continue;
                }
                distance[nj * 40 + ni] = static_cast<std::int16_t>(distance[cell] + 1);
                queue[tail++] = static_cast<std::uint16_t>(nj * 40 + ni);
            }
        }
        std::uint32_t steps = 0;
        int cell = goal;
        // Ends at the start, where the distance is 0. A goal that is blocked or was never reached
        // is negative, so the loop does not run and the result is 0 steps.
        while (distance[cell] > 0) {
            const int i = cell % 40;
            const int j = cell / 40;
            int best = cell;
            // The flood moves in 4 directions but the walk looks at all 8 neighbours, so a
            // diagonal step can lower the distance by 2. With nothing in the way the goal would be
            // 50 steps off and the walk would take 25.
            for (int dj = -1; dj <= 1; ++dj) {
                for (int di = -1; di <= 1; ++di) {
                    const int ni = i + di;
                    const int nj = j + dj;
                    if (ni >= 0 && nj >= 0 && ni < 40 && nj < 40 && distance[nj * 40 + ni] >= 0 &&
                        distance[nj * 40 + ni] < distance[best]) {
                        best = nj * 40 + ni;
                    }
                }
            }
            // Without a lower neighbour the walk would stay on this cell for ever.
            if (best == cell) {
                break;
            }
            cell = best;
            ++steps;
        }
        return steps;
    }
};

Grid& grid() {
    static Grid s_grid;
    return s_grid;
}

void BM_MakeRoute(benchmark::State& state) {
    Grid& g = grid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.route());
    }
}

void BM_PlainSearch(benchmark::State& state) {
    Grid& g = grid();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g.plain());
    }
}

// The order of registration matters: BM_BuildHeights has to run before BM_BareProbes to leave it
// the contact count.
BENCHMARK(BM_BuildHeights)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BareProbes)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_MakeRoute)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_PlainSearch)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double heights = reporter.nanoseconds("BM_BuildHeights", "");
    const double bare = reporter.nanoseconds("BM_BareProbes", "");
    const double route = reporter.nanoseconds("BM_MakeRoute", "");
    const double plain = reporter.nanoseconds("BM_PlainSearch", "");
    // A pair is printed only when both of its benchmarks gave a time, as when a filter leaves one
    // out; this also keeps the division off zero.
    if (heights > 0.0 && bare > 0.0) {
        std::printf("Separate benchmarks' medians: buildHeights %.1f us, bare probes %.1f us (%u contacts), ratio %.2f\n",
                    heights / 1000.0, bare / 1000.0, static_cast<unsigned>(world().contacts), heights / bare);
    }
    if (route > 0.0 && plain > 0.0) {
        std::printf("Separate benchmarks' medians: cells + flood + route %.1f us, plain search %.1f us, ratio %.2f\n",
                    route / 1000.0, plain / 1000.0, route / plain);
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Static and made before the shared world and grid, so it is destroyed after them and can
    // still take what they log while closing down.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary,
                                      "Measured: the battle grid's heights on the walkable map against bare Bullet "
                                      "probes, and a route on an open grid against a plain breadth-first search.\n\n");
}
