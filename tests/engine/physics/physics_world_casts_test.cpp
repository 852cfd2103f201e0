/*
 * Casts rays and spheres through a small row of boxes and counts contact reports between a crate
 * and the ground. The casts run in three forms: immediate ones with a result structure, script
 * ones with out pointers, and queued ones that are served by the next step and read back by index.
 * The contact tests attach a native callback to the crate and compare the number of reports before
 * and after resting, lifting and waking. All steps are synchronous, so results and logs can be
 * read as soon as step returns.
 */
#include "engine/physics/physics_world.h"

#include <gtest/gtest.h>

#include <vector>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/physics_mesh.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PPhysics::PCollisionGroup;
using Zizuz::PPhysics::PPhysicsRigidBody;
using Zizuz::PPhysics::PRaycastResult;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC;

// Three boxes along +x: a static one nearest, then a dynamic and a kinematic one.
class PhysicsCasts : public ::testing::Test {
protected:
    // The boxes are 3 units apart and 1 wide, so a ray along +x meets the static one first, at x =
    // 3 - 0.5 = 2.5, and a ray straight down meets one box at most.
    void SetUp() override {
        m_static = &m_scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(3, 0, 0), ZE_RIGIDBODYTYPE_STATIC);
        m_dynamic = &m_scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(6, 0, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
        m_kinematic = &m_scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(9, 0, 0), ZE_RIGIDBODYTYPE_KINEMATIC);
        // Nothing falls: the casts see the boxes where they were put.
        m_scene.m_world.m_bulletWorld->setGravity(btVector3(0, 0, 0));
    }
    TestWorld m_scene;
    TestBox* m_static = nullptr;
    TestBox* m_dynamic = nullptr;
    TestBox* m_kinematic = nullptr;
};

TEST_F(PhysicsCasts, ARayReportsTheNearestBoxWithItsPointAndUnitNormal) {
    PRaycastResult result;
    ASSERT_TRUE(m_scene.m_world.castRay(Vector3(0, 0, 0), Vector3(20, 0, 0), result, 15));
    EXPECT_EQ(result.m_collisionObject, &m_static->m_body);
    EXPECT_EQ(result.m_collisionObjectClassDescriptor, PPhysicsRigidBody::getStaticClassDescriptor());
    EXPECT_NEAR(result.m_contactPoint.getX(), 2.5f, 1e-3f);
    // The w tells a point from a direction: 1 for the contact point, 0 for the normal. After a
    // miss the point's w is 0, so a result that is used again does not look like a hit.
    EXPECT_EQ(result.m_contactPoint.getW(), 1.0f);
    EXPECT_NEAR(result.m_contactNormal.getX(), -1.0f, 1e-5f);
    EXPECT_NEAR(Zizuz::Math::length(result.m_contactNormal.getXYZ()), 1.0f, 1e-5f);
    EXPECT_EQ(result.m_contactNormal.getW(), 0.0f);
    // A ray that meets nothing clears the w.
    EXPECT_FALSE(m_scene.m_world.castRay(Vector3(0, 5, 0), Vector3(20, 5, 0), result, 15));
    EXPECT_EQ(result.m_contactPoint.getW(), 0.0f);
}

// A cast's group bit must be in the body's mask and the body's in the cast's.
TEST_F(PhysicsCasts, CharacterGroupRaysHitDynamicAndStaticBodiesOnlyAndGroup15HitsEverything) {
    // Casts from y = 2 down to y = -2, straight through a box centred at y = 0, and returns the
    // object hit or null. A null therefore comes from the group filter and not from the geometry.
    const auto firstHit = [this](const Vector3& from, std::uint32_t group) -> const Zizuz::PBase* {
        PRaycastResult result;
        return m_scene.m_world.castRay(from, from + Vector3(0, -4, 0), result, group) ? result.m_collisionObject
                                                                                        : nullptr;
    };
    const Vector3 above[] = {Vector3(3, 2, 0), Vector3(6, 2, 0), Vector3(9, 2, 0)};
    // Group 2: static and dynamic, not the kinematic box (group 1 by type, but in the static group: hit).
    EXPECT_EQ(firstHit(above[0], PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER), &m_static->m_body);
    EXPECT_EQ(firstHit(above[1], PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER), &m_dynamic->m_body);
    // A layer the static mask keeps out: group 1 rays miss static bodies.
    EXPECT_EQ(firstHit(above[0], PCollisionGroup::ZE_COLLISIONGROUP_STATIC), nullptr);
    EXPECT_EQ(firstHit(above[1], PCollisionGroup::ZE_COLLISIONGROUP_STATIC), &m_dynamic->m_body);
    // Group 3 is outside the character mask: a body in group 3 is missed by group 2 rays.
    TestBox& layered = m_scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(12, 0, 0), ZE_RIGIDBODYTYPE_STATIC, 1.0f,
                                      PCollisionGroup::ZE_COLLISIONGROUP_LAYER0);
    EXPECT_EQ(firstHit(Vector3(12, 2, 0), PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER), nullptr);
    for (const Vector3& from : above) {
        EXPECT_NE(firstHit(from, 15), nullptr);
    }
    // The same ray that missed with the character group now finds the box, which shows that the
    // box was in place and only filtered out.
    EXPECT_EQ(firstHit(Vector3(12, 2, 0), 15), &layered.m_body);
}

TEST_F(PhysicsCasts, ScriptCastsCopyOutThePointAndNormalOnlyOnAHit) {
    // The nines are markers that no cast here would produce, so an untouched output can be told
    // from a written one.
    Vector4 point(9, 9, 9, 9);
    Vector4 normal(9, 9, 9, 9);
    Zizuz::PTypedObject hit = m_scene.m_world.castRayFromScript(Vector3(0, 0, 0), Vector3(20, 0, 0), &point, &normal);
    EXPECT_EQ(hit.m_object, &m_static->m_body);
    EXPECT_EQ(point.getW(), 1.0f);
    EXPECT_NEAR(normal.getX(), -1.0f, 1e-5f);
    point = Vector4(9, 9, 9, 9);
    hit = m_scene.m_world.castRayFromScript(Vector3(0, 5, 0), Vector3(20, 5, 0), &point, nullptr);
    EXPECT_EQ(hit.m_object, nullptr);
    // A miss still carries a class descriptor, the base one; callers have to test the object
    // pointer.
    EXPECT_EQ(hit.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
    EXPECT_EQ(point.getX(), 9.0f) << "a miss leaves the out values";
    hit = m_scene.m_world.castSphereFromScript(1.0f, Vector3(0, 0, 0), Vector3(20, 0, 0), &point, &normal);
    EXPECT_EQ(hit.m_object, &m_static->m_body);
    // The point is where the sphere touches the box, x = 2.5. The sphere's own centre stops a
    // radius earlier, at about 1.5.
    EXPECT_NEAR(point.getX(), 2.5f, 1e-2f);
}

TEST_F(PhysicsCasts, SeventeenQueuedRaysGrowTheQueueAndResultsLastOneStep) {
    std::vector<std::int32_t> indices;
    for (int i = 0; i < 17; ++i) {
        indices.push_back(m_scene.m_world.addAsyncRaycastFromScriptWithCollisionGroup(
            Vector3(0, 0, 0), Vector3(20, 0, 0), PCollisionGroup::ZE_COLLISIONGROUP_ALL));
    }
    // Indices count up from 0, so the seventeenth ray gets 16. The queue then has 2 * 16 + 1 = 33
    // slots, and the results array is grown to the same size.
    EXPECT_EQ(indices.back(), 16);
    EXPECT_EQ(m_scene.m_world.m_raycastCapacity, 33u);
    EXPECT_EQ(m_scene.m_world.m_raycastResults.count(), 33u);
    Vector4 point;
    Vector4 normal;
    EXPECT_EQ(m_scene.m_world.getAsyncRaycastResultFromScript(0, point, normal).m_object, nullptr)
        << "not served before the step";
    m_scene.step(1);
    EXPECT_EQ(m_scene.m_world.getAsyncRaycastResultFromScript(16, point, normal).m_object, &m_static->m_body);
    EXPECT_NEAR(point.getX(), 2.5f, 1e-3f);
    // Index 17 lies within the 33 slots but no ray was queued there, so it reads as no hit and not
    // as leftover data.
    EXPECT_EQ(m_scene.m_world.getAsyncRaycastResultFromScript(17, point, normal).m_object, nullptr);
    m_scene.step(1);
    // The second step had no requests and dropped the earlier results, so a script has to read
    // them before the next step.
    EXPECT_EQ(m_scene.m_world.getAsyncRaycastResultFromScript(0, point, normal).m_object, nullptr);
}

TEST_F(PhysicsCasts, AQueuedSphereIsServedByTheNextStepAndUncopyableShapesAreRefused) {
    const std::int32_t index = m_scene.m_world.addSphereShapecastFromScriptWithCollisionGroup(
        0.5f, Vector3(0, 0, 0), Vector3(20, 0, 0), PCollisionGroup::ZE_COLLISIONGROUP_ALL);
    ASSERT_EQ(index, 0);
    // The request holds a shape of its own until the step has served it.
    ASSERT_NE(m_scene.m_world.m_shapecastRequests[0].m_shape, nullptr);
    m_scene.step(1);
    EXPECT_EQ(m_scene.m_world.m_shapecastRequests[0].m_shape, nullptr) << "the step deleted its copy";
    Vector4 point;
    Vector4 normal;
    EXPECT_EQ(m_scene.m_world.getAsyncSphereShapecastResultFromScript(0, point, normal).m_object, &m_static->m_body);
    m_scene.step(1);
    EXPECT_EQ(m_scene.m_world.getAsyncSphereShapecastResultFromScript(0, point, normal).m_object, nullptr);

    Zizuz::PPhysics::PPhysicsPlane plane;
    Zizuz::PPhysics::PPhysicsTaperedCapsule tapered;
    Zizuz::PPhysics::PPhysicsShape plain;
    // A braced list in a range-for needs a single element type, hence the casts to the base
    // pointer.
    for (Zizuz::PPhysics::PPhysicsShape* shape : {static_cast<Zizuz::PPhysics::PPhysicsShape*>(&plane),
                                                  static_cast<Zizuz::PPhysics::PPhysicsShape*>(&tapered), &plain}) {
        // Refusal is -1, since 0 is a valid index, and it leaves the pending count at 0.
        EXPECT_EQ(m_scene.m_world.addShapecast(*shape, Vector3(0, 0, 0), Vector3(1, 0, 0), 15), -1);
    }
    EXPECT_EQ(m_scene.m_world.m_shapecastsPending, 0u);
}

// Contacts: the native callbacks of the bodies record what they see.
struct ContactLog {
    // Static, so that it fits a plain function pointer; the log arrives through the user pointer
    // and must live until the last step. The count adds up, while the amount and the pair keep the
    // latest report only.
    static void record(Zizuz::PPhysics::PPhysicsCallbackData& data, void* user) {
        auto& log = *static_cast<ContactLog*>(user);
        log.m_events += 1;
        log.m_lastAmount = data.m_amount;
        log.m_pair[0] = data.m_collisionObjectA.m_object;
        log.m_pair[1] = data.m_collisionObjectB.m_object;
    }
    int m_events = 0;
    float m_lastAmount = 0.0f;
    Zizuz::PBase* m_pair[2] = {};
};

TEST(PhysicsContacts, FireOncePerPointAtFirstTouchNotWhileRestingAndAgainAfterSeparation) {
    TestWorld scene;
    TestBox& ground = scene.addBox(Vector3(5, 0.5f, 5), Vector3(0, -0.5f, 0), ZE_RIGIDBODYTYPE_STATIC);
    TestBox& crate = scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 1.0f, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    ContactLog log;
    // Only the crate has a callback, so a contact point is counted once and not once for each
    // body.
    crate.m_body.m_contactCallback = &ContactLog::record;
    crate.m_body.m_contactCallbackData = &log;
    int firstTouch = -1;
    // Steps one frame at a time and stops at the first report, so the count taken afterwards
    // belongs to the first touch alone. The crate's bottom starts 0.5 above the ground.
    for (int frame = 0; frame < 60 && firstTouch < 0; ++frame) {
        scene.step(1);
        if (log.m_events > 0) {
            firstTouch = frame;
        }
    }
    ASSERT_GE(firstTouch, 0);
    const int atFirstTouch = log.m_events;
    EXPECT_GE(atFirstTouch, 1);
    EXPECT_LE(atFirstTouch, 4) << "one report per contact point of the new manifold";
    // Which body comes first in the record is not fixed, so both orders are accepted.
    const bool groundThenCrate = log.m_pair[0] == &ground.m_body && log.m_pair[1] == &crate.m_body;
    const bool crateThenGround = log.m_pair[0] == &crate.m_body && log.m_pair[1] == &ground.m_body;
    EXPECT_TRUE(groundThenCrate || crateThenGround) << "the record names both bodies";
    scene.step(120);
    EXPECT_EQ(log.m_events, atFirstTouch) << "resting contact reports nothing more";
    // Up and away, then down again: a new touch.
    crate.m_body.applyLinearImpulse(Vector3(0, 6, 0));
    bool separated = false;
    for (int frame = 0; frame < 240 && log.m_events == atFirstTouch; ++frame) {
        scene.step(1);
        // The crate's height is read from its target matrix, which follows the simulated body. At
        // rest its centre is near 0.5, so passing 0.8 means it has clearly left the ground.
        // Without this check, a repeated report from a resting crate would pass for a new touch.
        separated = separated || crate.m_target.getMatrix().getTranslation().getY() > 0.8f;
    }
    EXPECT_TRUE(separated);
    EXPECT_GT(log.m_events, atFirstTouch);
}

TEST(PhysicsContacts, ASleepingPairThatWakesWhileTouchingReportsNothingNew) {
    TestWorld scene;
    scene.addBox(Vector3(5, 0.5f, 5), Vector3(0, -0.5f, 0), ZE_RIGIDBODYTYPE_STATIC);
    // The crate starts only 0.05 above its resting height, so it settles quickly and has most of
    // the 300 steps, five seconds in all, to fall asleep.
    TestBox& crate = scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0.55f, 0), ZE_RIGIDBODYTYPE_DYNAMIC);
    ContactLog log;
    crate.m_body.m_contactCallback = &ContactLog::record;
    crate.m_body.m_contactCallbackData = &log;
    scene.step(300);
    // Fatal on failure, because a crate that is still awake would not test the waking at all.
    ASSERT_EQ(crate.m_body.m_bulletBody->getActivationState(), ISLAND_SLEEPING);
    const int before = log.m_events;
    // Shows that the first touch was reported, so the equal count at the end is not just zero
    // against zero.
    EXPECT_GT(before, 0);
    // A nudge along the ground wakes it without lifting it off.
    crate.m_body.applyLinearImpulse(Vector3(0.2f, 0, 0));
    // An impulse of 0.2 on a mass of 1 gives 0.2 units per second, so in half a second the crate
    // slides 0.1 at most and stays on the ground.
    scene.step(30);
    EXPECT_EQ(log.m_events, before);
}

}  // namespace
