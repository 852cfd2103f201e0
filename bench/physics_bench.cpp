// 10,000 closest-hit rays through a world of 1,000 static boxes: the physics
// world's castRay against Bullet's own ray test with its closest-hit
// callback on the same Bullet world. Prints the medians and their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "bench/median_reporter.h"
#include "engine/core/object_model.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/utility_physics.h"

namespace {

using Zizuz::Math::Vector3;
using namespace Zizuz::PPhysics;

constexpr int kBoxes = 1000;
constexpr int kRays = 10000;

// The body keeps a pointer to the shape beside it, so a Box must not move. That is why the world
// holds boxes through unique_ptr: growing the vector moves the pointers, not the boxes.
struct Box {
    PPhysicsBox m_shape;
    PPhysicsRigidBody m_body;
};

// Boxes on a 10 x 10 x 10 grid 4 apart; rays from below the grid to above it,
// spread over the grid so that most of them hit.
struct BoxWorld {
    BoxWorld() {
        // The engine set-up runs once per process. Its result feeds m_ok, so a failure shows up as
        // a skipped benchmark instead of a measurement.
        static const bool started = [] {
            getUtilityPhysics().initialize();
            Zizuz::finishTypeSystem();
            return PPhysicsInterfaceBullet::initialize(&getPhysicsInterface(), PPhysicsInterfaceSettings{}) ==
                   Zizuz::ZE_RESULT_NO_ERROR;
        }();
        // The model is attached to the world before any body is added to it. The && skips the call
        // if the engine didn't start.
        m_ok = started && m_world.prepareAddModel(m_model) == Zizuz::ZE_RESULT_NO_ERROR;
        for (int i = 0; m_ok && i < kBoxes; ++i) {
            m_boxes.push_back(std::make_unique<Box>());
            Box& box = *m_boxes.back();
            box.m_shape.m_halfExtents = Vector3(1, 1, 1);
            // A count of one goes with the union's m_single member, which points straight at the
            // shape.
            box.m_body.m_shapes.m_count = 1;
            box.m_body.m_shapes.m_u.m_single = &box.m_shape;
            box.m_body.m_material = &m_material;
            // The digits of i are the grid coordinates: i = 234 gives (16, 12, 8). With half
            // extents of 1 the boxes are 2 wide, which leaves gaps of 2 between neighbours.
            box.m_body.m_initialPosition = Vector3(4.0f * (i % 10), 4.0f * (i / 10 % 10), 4.0f * (i / 100));
            m_ok = m_model.addRigidBody(box.m_body) == Zizuz::ZE_RESULT_NO_ERROR;
        }
        for (int i = 0; i < kRays; ++i) {
            // x takes 97 steps up to 35.52, then z advances by 0.41, which covers the grid's 0 to
            // 36. From ray 9,409 on, the pattern starts again from the first ray. The slight
            // slant, 1 in x and -1 in z over a rise of 60, keeps the rays off the vertical axis.
            const float x = 0.37f * (i % 97);
            const float z = 0.41f * (i / 97 % 97);
            m_rays.push_back({Vector3(x, -10, z), Vector3(x + 1.0f, 50, z - 1.0f)});
        }
        // The broadphase sees every box before the first ray.
        m_world.m_bulletWorld->updateAabbs();
    }
    struct Ray {
        Vector3 m_from;
        Vector3 m_to;
    };

    bool m_ok = false;
    PPhysicsWorld m_world;
    PPhysicsModel m_model;
    PPhysicsMaterial m_material;
    std::vector<std::unique_ptr<Box>> m_boxes;
    std::vector<Ray> m_rays;
};

// Built on first use and shared, so both benchmarks query the same bodies and the set-up isn't
// timed.
BoxWorld& boxWorld() {
    static BoxWorld world;
    return world;
}

void BM_PhysicsWorldCastRay(benchmark::State& state) {
    BoxWorld& scene = boxWorld();
    if (!scene.m_ok) {
        state.SkipWithError("the world could not be built");
        return;
    }
    int hits = 0;
    for (auto _ : state) {
        for (const BoxWorld::Ray& ray : scene.m_rays) {
            // A new result for each ray, so nothing carries over from the previous one; the Bullet
            // side likewise builds its callback anew.
            PRaycastResult result;
            hits += scene.m_world.castRay(ray.m_from, ray.m_to, result, 15) ? 1 : 0;
        }
    }
    // Using the hit count keeps the compiler from discarding the casts.
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_PhysicsWorldCastRay)->Repetitions(9)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BulletClosestRayTest(benchmark::State& state) {
    BoxWorld& scene = boxWorld();
    if (!scene.m_ok) {
        state.SkipWithError("the world could not be built");
        return;
    }
    int hits = 0;
    for (auto _ : state) {
        for (const BoxWorld::Ray& ray : scene.m_rays) {
            const btVector3 from(ray.m_from.getX(), ray.m_from.getY(), ray.m_from.getZ());
            const btVector3 to(ray.m_to.getX(), ray.m_to.getY(), ray.m_to.getZ());
            // The callback remembers the closest hit fraction found so far and Bullet ignores
            // anything farther, so one reused across rays would lose hits. Building it and
            // converting the vectors are part of the measured time.
            btCollisionWorld::ClosestRayResultCallback callback(from, to);
            scene.m_world.m_bulletWorld->rayTest(from, to, callback);
            hits += callback.hasHit() ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_BulletClosestRayTest)->Repetitions(9)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double ours = reporter.nanoseconds("BM_PhysicsWorldCastRay", "");
    const double bullet = reporter.nanoseconds("BM_BulletClosestRayTest", "");
    // A ratio needs both medians, so nothing is printed if either isn't positive.
    if (ours <= 0.0 || bullet <= 0.0) {
        return;
    }
    std::printf("\nMedian times for %d rays through %d static boxes:\n", kRays, kBoxes);
    std::printf("  PPhysicsWorld::castRay          %8.3f ms\n", ours / 1e6);
    std::printf("  btCollisionWorld::rayTest       %8.3f ms\n", bullet / 1e6);
    // Above 1 means castRay takes longer: 6 ms against 5 ms prints 1.200.
    std::printf("  ratio (castRay / rayTest)       %8.3f\n", ours / bullet);
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printRatio);
}
