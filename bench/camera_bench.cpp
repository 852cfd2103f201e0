// One follow frame of the camera manager (its ground rays and sphere sweeps
// through the Bullet world, the smoothing, blend and view build) against the
// same rays and sweeps made as bare Bullet calls with plain callbacks, on a
// floor with a wall behind the player.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "bench/median_reporter.h"
#include "engine/core/log.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "framework/app/game_services.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/support/log_sinks.h"

namespace {

using Zizuz::Math::Vector3;

using QuietSink = ZizuzTest::DiscardingSink;

// The player standing on the floor with the side-offset mode on, so that a
// frame makes three ground rays and three sweeps (side offset, wall, lift).
class BenchWorld : public CameraWorld {
public:
    // Null while BM_CameraFrameWithoutQueries runs, which is how the queries are switched off.
    Zizuz::PPhysics::PPhysicsWorld* getPhysicsWorld() const override { return m_physics; }
    bool getPlayer(CameraPlayer& out) const override {
        // Starts from a default player, so fields not set here do not carry over from the caller.
        // Equal positions now and before mean the player is standing still.
        out = CameraPlayer();
        out.position = Vector3(0, 0, 0);
        out.previousPosition = Vector3(0, 0, 0);
        return true;
    }
    std::uint32_t getFieldStateFlags() const override { return CameraWorld::kStateSideOffset; }
    // Not owned here: Scene makes the physics world and deletes it.
    Zizuz::PPhysics::PPhysicsWorld* m_physics = nullptr;
};

// The numbers in this scene also fix the endpoints listed in BM_BareBulletQueries. A change to the
// distance, angle, shift or wall means new endpoints there. The shapes are declared before the
// bodies that point to them and so outlive them.
struct Scene {
    BenchWorld world;
    KX3CameraMngr camera;
    btBoxShape floorShape{btVector3(50.0f, 0.5f, 50.0f)};
    btBoxShape wallShape{btVector3(10.0f, 5.0f, 0.2f)};
    btCollisionObject floor;
    btCollisionObject wall;

    Scene() {
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        // The physics interface is brought up before the world is made, and its flag records
        // whether that worked.
        physics.m_initialized =
            Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(&physics, {}) == Zizuz::ZE_RESULT_NO_ERROR ? 1 : 0;
        world.m_physics = makeFrameworkPhysicsWorld();
        btDiscreteDynamicsWorld* bullet = world.m_physics->m_bulletWorld;
        floor.setCollisionShape(&floorShape);
        // Centre at -0.5 with a half height of 0.5 puts the top of the floor at 0, where the
        // player stands.
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        wall.setCollisionShape(&wallShape);
        // Half a thickness of 0.2 about z = 2.2 puts the near face at z = 2.0, between the player
        // and a camera 5 units back.
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 2, 2.2f)));
        // Group 2 is what a query's mask has to include to find the body; the mask of -1 accepts
        // queries of every group.
        bullet->addCollisionObject(&floor, 0x2, -1);
        bullet->addCollisionObject(&wall, 0x2, -1);
        // Nothing steps this world and the bodies never move, so bringing their bounds up to date
        // once is enough.
        bullet->updateAabbs();
        camera.setWorld(&world);
        camera.initialize();
        // The follow settings are filled in before loadPreset is called for the follow slot.
        camera.getFollowParam().distance = 5.0f;
        camera.getFollowParam().angle[0] = 0.3f;
        camera.loadPreset(KX3CameraMngr::kFollowSlot);
        // Set after the preset has been loaded, so that loading cannot replace it. It is the 0.4
        // sideways move of the first sweep below.
        camera.getParam().lookAtShift = 0.4f;
        camera.setAngles(Vector3(0.3f, 0.0f, 0.0f), 0.0f, 0, 0);
        camera.m_aspect = 16.0f / 9.0f;
    }
    ~Scene() {
        // The bodies are members and are destroyed after this body ends, so they leave the Bullet
        // world first, and only then is that world deleted.
        world.m_physics->m_bulletWorld->removeCollisionObject(&floor);
        world.m_physics->m_bulletWorld->removeCollisionObject(&wall);
        deleteFrameworkPhysicsWorld(world.m_physics);
    }
};

Scene& scene() {
    // One scene for all three benchmarks, so the camera's state carries on from one to the next.
    static Scene s_scene;
    return s_scene;
}

void BM_CameraFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // Both calls make up a frame, in this order; the step gets a fixed 1/60 s so that the
        // timing does not depend on real frame lengths.
        s.camera.beginFrame();
        s.camera.stepFrame(1.0f / 60.0f, 16.0f / 9.0f);
        benchmark::DoNotOptimize(s.camera.getEye());
    }
}

// The same frame with no physics world: the camera's own arithmetic.
void BM_CameraFrameWithoutQueries(benchmark::State& state) {
    Scene& s = scene();
    Zizuz::PPhysics::PPhysicsWorld* physics = s.world.m_physics;
    s.world.m_physics = nullptr;
    for (auto _ : state) {
        s.camera.beginFrame();
        s.camera.stepFrame(1.0f / 60.0f, 16.0f / 9.0f);
        benchmark::DoNotOptimize(s.camera.getEye());
    }
    // Has to be put back: the bare queries, which run next, and the destructor both go through
    // this pointer.
    s.world.m_physics = physics;
}

// The frame's queries alone, as the frame makes them (its endpoints, radii
// and masks, taken from a traced frame of this scene): three closest-hit
// rays down and three sphere sweeps with Bullet's own callbacks.
void BM_BareBulletQueries(benchmark::State& state) {
    Scene& s = scene();
    btDiscreteDynamicsWorld* bullet = s.world.m_physics->m_bulletWorld;
    // Each ray is 11 long. The starts follow from the angle of 0.3: sin is 0.29552 and cos
    // 0.955337, so one unit back gives (1 + 0.29552, 0.955337), and 5 units back gives (1 +
    // 1.4776, 4.77668).
    const btVector3 rays[3][2] = {{btVector3(0, 1, 0), btVector3(0, -10, 0)},
                                  {btVector3(0, 1.29552f, 0.955337f), btVector3(0, -9.70448f, 0.955337f)},
                                  {btVector3(0, 2.4776f, 4.77668f), btVector3(0, -8.5224f, 4.77668f)}};
    struct Sweep {
        float radius;
        btVector3 from, to;
    };
    // The second sweep runs along the camera's line, from 0.1 to 5 units back, with z shifted by
    // -0.1. The third ends at z = 1.7, where a sphere of radius 0.3 just reaches the wall's face
    // at 2.0.
    const Sweep sweeps[3] = {{0.32f, btVector3(0, 0, -0.1f), btVector3(0.4f, 0, -0.1f)},
                             {0.3f, btVector3(0.4f, 0.029552f, -0.00446635f), btVector3(0.4f, 1.4776f, 4.67668f)},
                             {0.3f, btVector3(0.4f, 0, -0.224634f), btVector3(0.4f, 0.556805f, 1.7f)}};
    for (auto _ : state) {
        int hits = 0;
        for (const auto& ray : rays) {
            btCollisionWorld::ClosestRayResultCallback callback(ray[0], ray[1]);
            // Set by hand, since a callback's default mask would accept every body. Bullet tests
            // both ways: the query's mask against the body's group and the body's mask against the
            // query's group.
            callback.m_collisionFilterGroup = 1;
            callback.m_collisionFilterMask = KX3CameraMngr::kGroundRayMask;
            bullet->rayTest(ray[0], ray[1], callback);
            hits += callback.hasHit() ? 1 : 0;
        }
        for (const Sweep& sweep : sweeps) {
            // Made inside the loop, so building the shape counts as part of a query's cost.
            btSphereShape sphere(sweep.radius);
            btCollisionWorld::ClosestConvexResultCallback callback(sweep.from, sweep.to);
            callback.m_collisionFilterGroup = 1;
            callback.m_collisionFilterMask = KX3CameraMngr::kSweepMask;
            bullet->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), sweep.from),
                                    btTransform(btQuaternion::getIdentity(), sweep.to), callback, 0.0f);
            hits += callback.hasHit() ? 1 : 0;
        }
        // The hit count depends on all six queries, so none of them can be dropped by the
        // compiler.
        benchmark::DoNotOptimize(hits);
    }
}

BENCHMARK(BM_CameraFrame)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_CameraFrameWithoutQueries)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BareBulletQueries)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

// Compares only the full frame with the bare queries; the time without queries shows in the
// benchmark's own table. Nothing is printed if either time is absent, which also avoids dividing
// by zero.
void printRatio(const ZizuzBench::MedianReporter& reporter) {
    const double frame = reporter.nanoseconds("BM_CameraFrame", "");
    const double bare = reporter.nanoseconds("BM_BareBulletQueries", "");
    if (frame <= 0.0 || bare <= 0.0) {
        return;
    }
    std::printf("\nmedians: camera frame %.0f ns, its queries as bare Bullet calls %.0f ns; the frame takes %.2fx "
                "the bare calls (goal below 1.3)\n",
                frame, bare, frame / bare);
}

}  // namespace

int main(int argc, char** argv) {
    // The callback keeps a pointer to the sink, so it is static and lasts until after the scene,
    // made later, has been destroyed.
    static QuietSink sink;
    Zizuz::setTTYCallback(&sink);
    return ZizuzBench::runWithMedians(argc, argv, &printRatio,
                                      "Measured: one follow frame of KX3CameraMngr (3 ground rays, 3 sphere sweeps, "
                                      "smoothing, blend, view) against the same queries as bare Bullet calls.\n\n");
}
