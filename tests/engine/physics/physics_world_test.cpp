/*
 * Runs boxes through real Bullet steps and checks when a body's pose reaches its target matrix,
 * how overlapped steps are requested and waited for, and when building a world is refused. Tests
 * with bodies add boxes to a TestWorld and advance it by step, or by endOverlappedPhysicsFrame,
 * which requests a step, and beginOverlappedPhysicsFrame, which waits for it. Between those two
 * calls m_simulationPending is 1. The worlds share one physics interface that records the world
 * and time step in flight, so a request for one world can complete another's. The test that
 * terminates this interface must initialise it again before it ends.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <utility>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/physics_interface.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PCollisionGroup;
using Zizuz::PPhysics::PPhysicsInterfaceBullet;
using Zizuz::PPhysics::PPhysicsWorld;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC;

// Reads the matrix that the world writes to, not Bullet's own transform, so a check through it
// covers the write-back as well as the motion.
Vector3 targetPosition(const TestBox& box) {
    return box.m_target.getMatrix().getTranslation();
}

TEST(PhysicsWorld, ADroppedBoxComesToRestOnTheGroundAndIsNoLongerWrittenBackAsleep) {
    TestWorld scene;
    // Boxes are given by half extents: the ground's top face lies at -0.5 + 0.5 = 0, so a crate of
    // half height 0.5 rests with its centre at y 0.5.
    scene.addBox(Vector3(5, 0.5f, 5), Vector3(0, -0.5f, 0), ZE_RIGIDBODYTYPE_STATIC);
    TestBox& crate = scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    scene.step(180);
    EXPECT_NEAR(targetPosition(crate).getY(), 0.5f, 0.02f);
    EXPECT_NEAR(targetPosition(crate).getX(), 0.0f, 0.02f);
    // Let it fall asleep, then move its target: a sleeping body is not written back.
    scene.step(240);
    // Sleep is asserted first, because a crate still awake would be written back and the last
    // check would fail for a different reason.
    ASSERT_EQ(crate.m_body.m_bulletBody->getActivationState(), ISLAND_SLEEPING);
    crate.m_target.setMatrix(Zizuz::Math::Matrix4::translation(Vector3(7, 7, 7)));
    scene.step(1);
    expectNear(targetPosition(crate), Vector3(7, 7, 7));
}

TEST(PhysicsWorld, TheStaticAndCharacterMasksAndEnablingCollisionBetweenGroups) {
    ensurePhysicsTestsStarted();
    PPhysicsWorld world;
    // Bit n of a group's mask allows contact with group n. 0xFFFD has bit 1 cleared, so static
    // bodies skip their own group, and 0x0003 leaves characters bits 0 and 1. These values exist
    // before any Bullet world is built.
    EXPECT_EQ(world.m_collisionMasks[0], 0xFFFF);
    EXPECT_EQ(world.m_collisionMasks[PCollisionGroup::ZE_COLLISIONGROUP_STATIC], 0xFFFD);
    EXPECT_EQ(world.m_collisionMasks[PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER], 0x0003);
    // Enabling works on both masks: group 2 gains bit 3, 0x0003 | 0x0008 = 0x000B, while group 3
    // already has bit 2 and stays at 0xFFFF.
    world.enableCollisionBetweenGroups(2, 3);
    EXPECT_EQ(world.m_collisionMasks[2], 0x000B);
    EXPECT_EQ(world.m_collisionMasks[3], 0xFFFF);
    // A group can be paired with itself: bit 1 returns to mask 1, 0xFFFD | 0x0002 = 0xFFFF.
    world.enableCollisionBetweenGroups(1, 1);
    EXPECT_EQ(world.m_collisionMasks[1], 0xFFFF);
}

TEST(PhysicsWorld, AZeroTimeStepRequestsNoStepButStillWritesBack) {
    TestWorld scene;
    TestBox& crate = scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    scene.step(10);
    const Vector3 before = targetPosition(crate);
    // Overwriting the target makes the write-back visible: the old position can be there after the
    // zero-length step only if it was written again.
    crate.m_target.setMatrix(Zizuz::Math::Matrix4::identity());
    scene.step(1, 0.0f);
    expectNear(targetPosition(crate), before);
    EXPECT_EQ(scene.m_world.m_simulationPending, 0);
}

TEST(PhysicsWorld, StaticKinematicAndTargetlessBodiesAreNotWrittenBack) {
    TestWorld scene;
    TestBox& ground = scene.addBox(Vector3(1, 1, 1), Vector3(0, -5, 0), ZE_RIGIDBODYTYPE_STATIC);
    TestBox& lift = scene.addBox(Vector3(1, 1, 1), Vector3(4, 0, 0), ZE_RIGIDBODYTYPE_KINEMATIC);
    TestBox& loose = scene.addBox(Vector3(1, 1, 1), Vector3(8, 0, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    // A null target takes this body out of the write-back but not out of the simulation.
    loose.m_body.m_targetWorldMatrix = nullptr;
    // The body itself stays at (0, -5, 0), so a write-back would replace the (1, 2, 3) set here.
    ground.m_target.setMatrix(Zizuz::Math::Matrix4::translation(Vector3(1, 2, 3)));
    lift.m_target.setMatrix(Zizuz::Math::Matrix4::translation(Vector3(4, 5, 6)));
    scene.step(5);
    expectNear(targetPosition(ground), Vector3(1, 2, 3));
    expectNear(targetPosition(lift), Vector3(4, 5, 6));
    EXPECT_LT(loose.m_body.m_bulletBody->getWorldTransform().getOrigin().getY(), 0.0f) << "it falls all the same";
}

TEST(PhysicsWorld, KinematicBodiesFollowTheirTargetsWhenListed) {
    TestWorld scene;
    // The box starts as static so that the type change itself has to put the body on the world's
    // kinematic list. As the one body there, it is also the list's head.
    TestBox& lift = scene.addBox(Vector3(1, 1, 1), Vector3(0, 0, 0), ZE_RIGIDBODYTYPE_STATIC);
    ASSERT_EQ(lift.m_body.changeRigidBodyTypeToKinematic(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(scene.m_world.m_kinematicRigidBodies, &lift.m_body);
    // For a kinematic body the data runs the other way, from the target to Bullet.
    lift.m_target.setMatrix(Zizuz::Math::Matrix4::translation(Vector3(2, 3, 4)));
    scene.step(1);
    const btVector3 origin = lift.m_body.m_bulletBody->getWorldTransform().getOrigin();
    EXPECT_FLOAT_EQ(origin.getX(), 2.0f);
    EXPECT_FLOAT_EQ(origin.getZ(), 4.0f);
}

TEST(PhysicsWorld, AnOffsetMassFrameIsTakenBackOutOfTheWrittenPosition) {
    TestWorld scene;
    TestBox& crate = scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 10, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    // The mass frame is set before the reset, which places the body again from m_initialPosition.
    // Bullet's origin then lies at x 0 + 0.25.
    crate.m_body.setMassFrameTransform(Zizuz::Math::Matrix4::translation(Vector3(0.25f, 0, 0)));
    crate.m_body.m_initialPosition = Vector3(0, 10, 0);
    crate.m_body.resetToInitialState(false);
    scene.step(1);
    const btTransform& transform = crate.m_body.m_bulletBody->getWorldTransform();
    // The offset belongs to the body's own frame, so it is turned by the body's rotation before it
    // is subtracted. Without rotation, x is 0.25 - 0.25 = 0.
    const btVector3 expected = transform.getOrigin() - transform.getBasis() * btVector3(0.25f, 0, 0);
    EXPECT_NEAR(targetPosition(crate).getX(), expected.getX(), 1e-5f);
    EXPECT_NEAR(targetPosition(crate).getY(), expected.getY(), 1e-5f);
    EXPECT_NEAR(transform.getOrigin().getX(), 0.25f, 1e-4f) << "the Bullet body sits at the centre of mass";
}

TEST(PhysicsWorld, RequestingAStepWhileOneIsPendingWaitsForItFirst) {
    TestWorld scene;
    TestBox& crate = scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(scene.m_world, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(scene.m_world.m_simulationPending, 1);
    // The second request finds a step pending and has to finish it before starting another, so the
    // single wait that follows is enough to clear the flag.
    ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(scene.m_world, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PPhysics::beginOverlappedPhysicsFrame(scene.m_world), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(scene.m_world.m_simulationPending, 0);
    EXPECT_LT(targetPosition(crate).getY(), 3.0f);
}

// The overlapped step's fixed sub-step: a quarter of steps longer than a
// thirtieth of a second, else half; a step too small to halve stays whole.
TEST(PhysicsWorld, OverlappedStepsTakeTheirFixedSubStepFromTheirLength) {
    TestWorld scene;
    scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    const Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    // 0.05 is above a thirtieth, giving 0.05 / 4 = 0.0125, and 0.02 gives 0.02 / 2 = 0.01. The
    // third row is the float nearest to a thirtieth and still takes the half, so the bound is
    // strict. The last row is the smallest positive float, whose half rounds to zero.
    const struct {
        float timeStep;
        float fixedTimeStep;
    } cases[] = {
        {0.05f, 0.0125f},
        {0.02f, 0.01f},
        {0.033333335f, 0.033333335f * 0.5f},
        {1e-45f, 1e-45f},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(scene.m_world, c.timeStep), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(scene.m_world.m_simulationPending, 1);
        // physics refers to the shared interface, so these reads see the values of the request
        // just made.
        EXPECT_EQ(physics.m_timeStep, c.timeStep);
        EXPECT_FLOAT_EQ(physics.m_fixedTimeStep, c.fixedTimeStep) << c.timeStep;
        EXPECT_FLOAT_EQ(Zizuz::PPhysics::overlappedFixedTimeStep(c.timeStep), c.fixedTimeStep);
        ASSERT_EQ(Zizuz::PPhysics::beginOverlappedPhysicsFrame(scene.m_world), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(scene.m_world.m_simulationPending, 0);
    }
}

// One step is in flight at a time: a second world's request waits for the
// first world's step, so each world is stepped with its own time step, and
// the first world's later wait does not block.
TEST(PhysicsWorld, ASecondWorldsRequestWaitsForTheStepInFlight) {
    TestWorld first;
    TestWorld second;
    TestBox& firstCrate = first.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    TestBox& secondCrate = second.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    const Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    for (int frame = 0; frame < 20; ++frame) {
        // The two worlds use different lengths so that a step run with the wrong world's time
        // would show in the final heights.
        ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(first.m_world, 0.05f), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(second.m_world, 0.02f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(first.m_world.m_simulationPending, 0) << "waited for on its behalf";
        EXPECT_EQ(physics.m_worldToSimulate, &second.m_world);
        EXPECT_EQ(physics.m_timeStep, 0.02f);
        ASSERT_EQ(Zizuz::PPhysics::beginOverlappedPhysicsFrame(first.m_world), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PPhysics::beginOverlappedPhysicsFrame(second.m_world), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Each fell as far as a world stepped alone with its time step.
    for (const auto& [crate, dt] : {std::pair{&firstCrate, 0.05f}, std::pair{&secondCrate, 0.02f}}) {
        // A fresh world for each pair repeats the same 20 frames with no second world to
        // interfere.
        TestWorld alone;
        TestBox& reference = alone.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
        for (int frame = 0; frame < 20; ++frame) {
            ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(alone.m_world, dt), Zizuz::ZE_RESULT_NO_ERROR);
            ASSERT_EQ(Zizuz::PPhysics::beginOverlappedPhysicsFrame(alone.m_world), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // Guards the next check, since two boxes that never moved would also be equal.
        EXPECT_LT(targetPosition(reference).getY(), 2.5f);
        // Heights are compared exactly, without a tolerance, because both boxes start alike and
        // take the same sub-steps.
        EXPECT_EQ(targetPosition(*crate).getY(), targetPosition(reference).getY()) << dt;
    }
    // Waiting with nothing in flight returns at once.
    EXPECT_EQ(PPhysicsInterfaceBullet::waitForSimulation(&first.m_world), Zizuz::ZE_RESULT_NO_ERROR);
}

// Whatever touches the Bullet world while a step may be running waits for it first.
TEST(PhysicsWorld, QueuedCastsKinematicPushesAndReleaseWaitForAPendingStep) {
    // Held by pointer so that the world can be destroyed in the middle of the test.
    auto scene = std::make_unique<TestWorld>();
    scene->addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 3, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(scene->m_world, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(scene->m_world.addAsyncRaycastFromScriptWithCollisionGroup(Vector3(0, 9, 0), Vector3(0, -9, 0),
                                                                        PCollisionGroup::ZE_COLLISIONGROUP_ALL),
              0);
    // Nothing but the cast came between the request and this check, so queueing the cast did the
    // waiting.
    EXPECT_EQ(scene->m_world.m_simulationPending, 0);
    // The cast used up the pending step, so each further operation needs a new request before it.
    ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(scene->m_world, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(scene->m_world.updateKinematicRigidBodies(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(scene->m_world.m_simulationPending, 0);
    ASSERT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(scene->m_world, 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    // Released with a step in flight: the release waits, the thread never sees a freed world.
    scene.reset();
    // Stepping another world shows that the shared interface still works after the release.
    TestWorld next;
    next.step(1);
}

TEST(PhysicsWorld, BoundsThatAreNotFiniteOrInvertedAreRefusedBeforeBullet) {
    ensurePhysicsTestsStarted();
    struct Case {
        Vector3 minimum;
        Vector3 maximum;
    };
    // The rows are an inverted x range (1 to 0), an empty one (0 to 0), a minimum that is not a
    // number and an infinite maximum. The second row means that each minimum must lie strictly
    // below its maximum.
    const Case cases[] = {
        {Vector3(1, 0, 0), Vector3(0, 1, 1)},
        {Vector3(0, 0, 0), Vector3(0, 1, 1)},
        {Vector3(0, NAN, 0), Vector3(1, 1, 1)},
        {Vector3(0, 0, 0), Vector3(1, INFINITY, 1)},
    };
    for (const Case& c : cases) {
        // A new world for each row keeps one refusal from affecting the next.
        PPhysicsWorld world;
        world.m_worldMin = c.minimum;
        world.m_worldMax = c.maximum;
        EXPECT_EQ(world.createBulletWorld(), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
        EXPECT_EQ(world.m_bulletWorld, nullptr);
        EXPECT_EQ(world.m_broadphase, nullptr) << "nothing half-made is kept";
    }
}

// The raycast queue's capacity is what its arrays hold.
TEST(PhysicsWorld, ACompleteWorldHasItsRaycastQueueSized) {
    ensurePhysicsTestsStarted();
    PPhysicsWorld world;
    // The bounds are left as constructed, so the defaults have to pass the bounds check.
    ASSERT_EQ(world.createBulletWorld(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NE(world.m_broadphase, nullptr);
    EXPECT_EQ(world.m_raycastCapacity, 16u);
    EXPECT_EQ(world.m_raycastRequests.count(), 16u);
    EXPECT_EQ(world.m_raycastResults.count(), 16u);
    // Building a world that is already complete is not an error.
    EXPECT_EQ(world.createBulletWorld(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST(PhysicsInterface, WithoutTheInterfaceWaitsAndStepsAnswer21AtOnce) {
    // Lives to the end of the test, so its release runs after the interface has been initialised
    // again.
    TestWorld scene;
    scene.addBox(Vector3(1, 1, 1), Vector3(0, 0, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
    ASSERT_EQ(PPhysicsInterfaceBullet::terminate(&physics), Zizuz::ZE_RESULT_NO_ERROR);
    // The clock bounds the calls below to one second together, which catches a call that sits
    // waiting for a step nobody will run.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PPhysicsInterfaceBullet::waitForSimulation(&scene.m_world), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(scene.m_world.startSimulation(0.1f, 0.0f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(Zizuz::PPhysics::endOverlappedPhysicsFrame(scene.m_world, 0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(scene.m_world.m_simulationPending, 0) << "a failed request owes no wait";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    PPhysicsWorld fresh;
    EXPECT_EQ(fresh.createBulletWorld(), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    // Back up for the other tests: the world above keeps its Bullet objects,
    // whose memory came through the same hooks.
    ASSERT_EQ(PPhysicsInterfaceBullet::initialize(&physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{}),
              Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
