// The stand-place search on a crowded battle: BattleProc::findStandPlace of a
// fighter at the centre of 40 others standing close round it, on the walkable
// map's ground and walls with pillars among them (most candidates refused: an
// occupied cell, a cell the centre's field does not reach, or a body in the
// way), against the same search written with bare calls: the candidates'
// cells looked up, a plain walk down the centre's field for each reachable
// one and a bare Bullet sphere contact where the real pass makes one.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/battle_walled_map.h"
#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/app/game_services.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/field/char_work.h"
#include "tests/support/log_sinks.h"

namespace {

using Zizuz::Math::Vector3;
using ZizuzTest::QuietSink;

using ZizuzBench::bitsOf;
constexpr const float (&kCentre)[3] = ZizuzBench::kBattleCentre;
// Where the fighter stands when its search starts: inside the crowd, off
// the centre (whose cell the centre's field keeps free); from the second
// no free cell is reachable and the search runs to the grid's edge.
constexpr float kOrigins[2][3] = {{5.9f, 0.0f, 2.7f}, {5.6f, 0.0f, 3.4f}};
constexpr std::uint32_t kCrowd = 40;
constexpr float kMargin = 0.1f;
constexpr std::int32_t kRings = 1000;
constexpr std::int32_t kDirections = 16;
constexpr float kCell = 0.5f;
constexpr std::int32_t kCells = 40;

struct Crowd : ZizuzBench::WalledBattleMap {
    std::vector<std::unique_ptr<CharWork>> models;
    BattleCharWork* placed = nullptr;
    std::int16_t states[BattleMap::kCellCount] = {};
    // The search's own numbers for each origin (the counting runs have
    // slots 0 and 1, the measured ones slot 2): candidates tried, route
    // walks and contacts.
    std::uint32_t candidates[3] = {};
    std::uint32_t routes[3] = {};
    std::uint32_t contacts[3] = {};

    Crowd() {
        // Four pillars in the crowd.
        for (const float dx : {-2.6f, 2.6f}) {
            for (const float dz : {-2.6f, 2.6f}) {
                box(btVector3(kCentre[0] + dx, 1.0f, kCentre[2] + dz), btVector3(0.4f, 1.0f, 0.4f), 512);
            }
        }
        app.m_gamePhysicsWorld->m_bulletWorld->updateAabbs();
        // The crowd: rings of 8, 14 and 18 round the centre.
        std::uint32_t made = 0;
        for (const auto& [count, reach] : {std::pair<std::uint32_t, float>{8, 0.8f}, {14, 1.5f}, {18, 2.2f}}) {
            for (std::uint32_t n = 0; n < count && made < kCrowd; ++n, ++made) {
                const float a = static_cast<float>(n) * 6.2831853f / static_cast<float>(count);
                (void)add(static_cast<std::uint16_t>(10 + made), kCentre[0] + reach * std::sin(a),
                          kCentre[2] + reach * std::cos(a));
            }
        }
        placed = add(1, kOrigins[0][0], kOrigins[0][2]);
        for (std::uint32_t n = 0; n < 2; ++n) {
            useOrigin(n);
            countSearch(n);
        }
    }
    ~Crowd() { battle.releaseChars(); }
    BattleCharWork* add(std::uint16_t id, float x, float z) {
        models.push_back(std::make_unique<CharWork>(id));
        auto* work = new BattleCharWork(&battle);
        work->chara = models.back().get();
        models.back()->m_battleWork = work;
        (void)battle.chars.append(work);
        work->statusRow.params[0] = bitsOf(1.0f);
        work->statusRow.params[2] = bitsOf(0.35f);
        models.back()->setPosition(Vector3(x, 0.0f, z));
        return work;
    }

    // The fighter at the origin and the grid built round everybody.
    void useOrigin(std::uint32_t n) {
        origin = Vector3(kOrigins[n][0], kOrigins[n][1], kOrigins[n][2]);
        placed->chara->setPosition(origin);
        battle.battleMap.prepare();
        std::memcpy(states, battle.battleMap.cellState, sizeof states);
        const float ox = origin.getX() - kCentre[0];
        const float oz = origin.getZ() - kCentre[2];
        const float farX = std::max(std::fabs(ox + 10.5f), std::fabs(ox - 10.0f));
        const float farZ = std::max(std::fabs(oz + 10.5f), std::fabs(oz - 10.0f));
        farthest = std::sqrt(farX * farX + farZ * farZ) + kCell;
    }
    // The real search, started again from the same grid and place.
    bool real() {
        std::memcpy(battle.battleMap.cellState, states, sizeof states);
        placed->chara->setPosition(origin);
        return battle.findStandPlace(placed);
    }

    // ---- The same search with bare calls ----
    struct AnyContact : btCollisionWorld::ContactResultCallback {
        bool hit = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return (proxy->m_collisionFilterGroup & BattleMap::kBlockingMask) != 0;
        }
        btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            hit = true;
            return 0;
        }
    };
    Vector3 candidateAt(std::int32_t j, std::int32_t u) const {
        const float turn = static_cast<float>(u) * 22.5f * 0.017453292f;
        const float back = -0.5f * static_cast<float>(j);
        return Vector3(origin.getX() + std::sin(turn) * back, origin.getY(), origin.getZ() + std::cos(turn) * back);
    }
    static std::int32_t cellIndex(const Vector3& at) {
        const auto i = static_cast<std::int32_t>(std::floor((at.getX() - kCentre[0] + 10.0f) / kCell));
        const auto j = static_cast<std::int32_t>(std::floor((at.getZ() - kCentre[2] + 10.0f) / kCell));
        return i < 0 || j < 0 || i >= kCells || j >= kCells ? -1 : j * kCells + i;
    }
    // Down the centre's field from the cell to its 0, the lowest neighbour each step.
    bool walk(std::int32_t cell) const {
        const std::int16_t* field = battle.battleMap.centreField;
        std::int32_t value = field[cell] < 0 ? 0x7FFF : field[cell];
        while (value != 0) {
            const std::int32_t i = cell % kCells;
            const std::int32_t j = cell / kCells;
            std::int32_t best = -1;
            std::int32_t bestValue = value;
            for (std::int32_t dj = -1; dj <= 1; ++dj) {
                for (std::int32_t di = -1; di <= 1; ++di) {
                    const std::int32_t ni = i + di;
                    const std::int32_t nj = j + dj;
                    if (ni < 0 || nj < 0 || ni >= kCells || nj >= kCells) {
                        continue;
                    }
                    const std::int32_t v = field[nj * kCells + ni];
                    if (v >= 0 && v < bestValue) {
                        best = nj * kCells + ni;
                        bestValue = v;
                    }
                }
            }
            if (best < 0) {
                return false;
            }
            cell = best;
            value = bestValue;
        }
        return true;
    }
    bool bare(std::int32_t count) {
        std::memcpy(battle.battleMap.cellState, states, sizeof states);
        btSphereShape sphere(placed->getRadius() + kMargin);
        sphere.setMargin(placed->getRadius() + kMargin);
        btCollisionObject query;
        query.setCollisionShape(&sphere);
        btCollisionWorld* world = app.m_gamePhysicsWorld->m_bulletWorld;
        for (std::int32_t j = 0; j < kRings && 0.5f * static_cast<float>(j) <= farthest; ++j) {
            for (std::int32_t u = 0; u < (j == 0 ? 1 : kDirections); ++u) {
                const Vector3 at = candidateAt(j, u);
                candidates[count] += 1;
                const std::int32_t cell = cellIndex(at);
                if (cell < 0 || states[cell] < 0) {
                    continue;
                }
                routes[count] += 1;
                if (!walk(cell)) {
                    continue;
                }
                contacts[count] += 1;
                query.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.getX(), at.getY(), at.getZ())));
                AnyContact callback;
                world->contactTest(&query, callback);
                if (!callback.hit) {
                    battle.battleMap.cellState[cell] = BattleMap::kOccupied;
                    return true;
                }
            }
        }
        return false;
    }
    // The counts of one bare search, and whether both searches end on the
    // same cell.
    void countSearch(std::uint32_t n) {
        (void)bare(static_cast<std::int32_t>(n));
        std::int16_t bareStates[BattleMap::kCellCount];
        std::memcpy(bareStates, battle.battleMap.cellState, sizeof bareStates);
        found[n] = real();
        samePlace[n] = std::memcmp(bareStates, battle.battleMap.cellState, sizeof bareStates) == 0;
    }
    bool samePlace[2] = {};
    bool found[2] = {};
    Vector3 origin = Vector3(0.0f, 0.0f, 0.0f);
    float farthest = 0.0f;
};

Crowd& crowd() {
    static Crowd s_crowd;
    return s_crowd;
}

void BM_FindStandPlace(benchmark::State& state) {
    Crowd& c = crowd();
    c.useOrigin(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.real());
    }
}

void BM_BareSearch(benchmark::State& state) {
    Crowd& c = crowd();
    c.useOrigin(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.bare(2));
    }
}

BENCHMARK(BM_FindStandPlace)->Arg(0)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BareSearch)->Arg(0)->Arg(1)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const Crowd& c = crowd();
    for (std::uint32_t n = 0; n < 2; ++n) {
        const std::string arg = std::to_string(n);
        const double real = reporter.nanoseconds("BM_FindStandPlace", arg);
        const double bare = reporter.nanoseconds("BM_BareSearch", arg);
        if (real > 0.0 && bare > 0.0) {
            std::printf("Separate benchmarks' medians, %s: findStandPlace %.2f us, bare search %.2f us (%u candidates, "
                        "%u route walks, %u sphere contacts; %s), ratio %.2f\n",
                        n == 0 ? "a place found" : "no place", real / 1000.0, bare / 1000.0,
                        static_cast<unsigned>(c.candidates[n]), static_cast<unsigned>(c.routes[n]),
                        static_cast<unsigned>(c.contacts[n]),
                        c.found[n] ? (c.samePlace[n] ? "the same cell" : "another cell") : "neither finds one",
                        real / bare);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary,
                                      "Measured: the stand-place search of a fighter in a crowd of 40 on the walkable "
                                      "map against the same candidates' bare cell lookups, field walks and Bullet "
                                      "sphere contacts.\n\n");
}
