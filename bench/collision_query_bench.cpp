// The application's filtered ray query against Bullet's own ray test with a
// plain closest-hit callback, on one world of 10,000 static boxes and the
// same rays. Half the boxes carry a field owner, so the filter has work.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/app/game_services.h"
#include "game/app/kx3_app.h"
#include "game/objects/collision_owner.h"
#include "tests/support/log_sinks.h"

namespace {

constexpr int kBoxCount = 10000;
constexpr int kRayCount = 1024;

using QuietSink = ZizuzTest::DiscardingSink;

// Members are destroyed only after the destructor body has run. The owner records point into
// characters, and the objects point to the shape and the records, so neither array may be resized
// or moved once the world is filled.
struct Scene {
    KX3App app;
    btBoxShape shape{btVector3(0.4f, 0.4f, 0.4f)};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Records are not copyable (they own their texts), so they live in one array.
    std::unique_ptr<CollisionOwner[]> owners = std::make_unique<CollisionOwner[]>(kBoxCount);
    std::vector<CollisionCharacter> characters;
    std::vector<std::pair<btVector3, btVector3>> rays;

    Scene() {
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        physics.m_initialized =
            Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(&physics, {}) == Zizuz::ZE_RESULT_NO_ERROR ? 1 : 0;
        app.m_gamePhysicsWorld = makeFrameworkPhysicsWorld();
        btDiscreteDynamicsWorld* world = app.m_gamePhysicsWorld->m_bulletWorld;
        // A fixed seed repeats the same boxes and rays on every run of one build.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> place(-200.0f, 200.0f);
        // Sized once up front: the loop stores &characters[n], and growing the vector later would
        // leave those pointers dangling.
        characters.resize(kBoxCount);
        for (int n = 0; n < kBoxCount; ++n) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(&shape);
            // Heights shrink to -20..20, so rays running from y = 30 down to y = -30 cross the
            // whole layer of boxes.
            object->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(place(random), place(random) * 0.1f, place(random))));
            // Even boxes get an owner, and every fourth box one that blocks rays: 5,000 owners,
            // 2,500 with the flag. For n = 34 the character gets 1 + 34 % 3 = 2 and 34 & 0x22 =
            // 0x22, while the flags stay 0 because 34 % 4 is 2.
            if (n % 2 == 0) {
                characters[n] = {0, 1 + n % 3, static_cast<std::uint32_t>(n & 0x22)};
                owners[n].m_flags = n % 4 == 0 ? CollisionOwner::kFlagBlocksRays : 0;
                owners[n].m_character = &characters[n];
                attachCollisionOwner(*object, &owners[n]);
            }
            // Group 1 with mask -1 passes the default filter of Bullet's ray callback, so the
            // plain test considers every box.
            world->addCollisionObject(object.get(), 1, -1);
            objects.push_back(std::move(object));
        }
        world->updateAabbs();
        for (int n = 0; n < kRayCount; ++n) {
            rays.emplace_back(btVector3(place(random), 30.0f, place(random)),
                              btVector3(place(random), -30.0f, place(random)));
        }
    }
    // The world holds raw pointers to the objects, so they are taken out first, then the world
    // goes, and the members free the objects last.
    ~Scene() {
        for (auto& object : objects) {
            app.m_gamePhysicsWorld->m_bulletWorld->removeCollisionObject(object.get());
        }
        deleteFrameworkPhysicsWorld(app.m_gamePhysicsWorld);
        app.m_gamePhysicsWorld = nullptr;
    }
};

// Built on the first call and shared by both benchmarks and their repetitions. They call it before
// the timed loop, which keeps the setup out of the figures.
Scene& scene() {
    static Scene s_scene;
    return s_scene;
}

Zizuz::Math::Vector3 toVector(const btVector3& v) { return Zizuz::Math::Vector3(v.getX(), v.getY(), v.getZ()); }

void BM_KX3AppRayTest(benchmark::State& state) {
    Scene& s = scene();
    std::size_t n = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const auto& ray = s.rays[n++ % s.rays.size()];
        KX3App::RayHitResult hit;
        hits += s.app.rayTest(&hit, nullptr, toVector(ray.first), toVector(ray.second), 0xFFFF, 0) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

void BM_BulletClosestRayTest(benchmark::State& state) {
    Scene& s = scene();
    btDiscreteDynamicsWorld* world = s.app.m_gamePhysicsWorld->m_bulletWorld;
    std::size_t n = 0;
    std::int64_t hits = 0;
    for (auto _ : state) {
        const auto& ray = s.rays[n++ % s.rays.size()];
        // The callback remembers its closest hit fraction, so each ray needs a new one; a reused
        // one would cut the next ray short.
        btCollisionWorld::ClosestRayResultCallback callback(ray.first, ray.second);
        world->rayTest(ray.first, ray.second, callback);
        hits += callback.hasHit() ? 1 : 0;
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_KX3AppRayTest)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BulletClosestRayTest)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double filtered = reporter.nanoseconds("BM_KX3AppRayTest", "");
    const double plain = reporter.nanoseconds("BM_BulletClosestRayTest", "");
    // Both medians are divisors below, so nothing is printed unless both are positive. The names
    // must match the benchmark functions.
    if (filtered <= 0.0 || plain <= 0.0) {
        return;
    }
    std::printf("\nmedians: KX3App::rayTest %.0f rays/s, Bullet rayTest %.0f rays/s; the filtered query takes %.2fx "
                "the plain one\n",
                1e9 / filtered, 1e9 / plain, filtered / plain);
}

}  // namespace

int main(int argc, char** argv) {
    // Static and constructed before the scene, so it is destroyed after it and is still there
    // while the scene is torn down at exit.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: KX3App::rayTest with its owner filter against Bullet's rayTest with "
                                      "a plain closest-hit callback, 10,000 static boxes, the same 1,024 rays.\n\n");
}
