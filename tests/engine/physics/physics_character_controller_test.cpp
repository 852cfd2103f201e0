/*
 * Runs a capsule character through a small physics world and checks where it ends up, which
 * contacts it reports and how bad input is refused. The fixture holds the world, the matrix the
 * character follows and writes back to, and the character itself. A typical test places bodies,
 * calls enter() to add the character and warp it to its target, then calls walk(), which pairs
 * each move of the character with one step of the world. The adding has to come first, since a
 * character outside a world has no Bullet objects and its move() returns an error.
 */
#include "engine/physics/physics_character_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/physics/bullet_character_controller.h"
#include "engine/scene/node.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsCallbackData;
using Zizuz::PPhysics::PPhysicsCharacterController;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC;

// Given both to move() and to the world step, so the character and the bodies advance by the same
// time. At the fixture's speed of 2 per second, 60 frames cover 2 units when nothing is in the
// way.
constexpr float kStep = 1.0f / 60.0f;

// A character on a large ground whose top is at y = 0, walking along +z
// (its forward axis is -z of its frame) at 2 per second.
class CharacterController : public ::testing::Test {
protected:
    void SetUp() override {
        m_scene.addBox(Vector3(20, 0.5f, 20), Vector3(0, -0.5f, 0), ZE_RIGIDBODYTYPE_STATIC);
        m_target.setMatrix(Matrix4::identity());
        m_character.m_targetWorldMatrix = &m_target;
        m_character.m_velocity = 2.0f;
    }
    // One test points the shared physics interface at a scheduler on its own stack. Clearing the
    // pointer here, which GoogleTest does even after a failed ASSERT, keeps it from reaching the
    // next test.
    void TearDown() override { Zizuz::PPhysics::getPhysicsInterface().m_scriptScheduler = nullptr; }
    // Must come before the first walk(). A failed ASSERT leaves only this helper, so the warp is
    // skipped but the calling test still goes on.
    void enter() {
        ASSERT_EQ(m_scene.m_world.addCharacterController(m_character), Zizuz::ZE_RESULT_NO_ERROR);
        m_character.warpToTarget();
    }
    // A forward of 0 still moves the character every frame, which lets it settle on the ground
    // without walking. The value stays in m_forward after the call returns.
    void walk(int frames, float forward = 1.0f) {
        m_character.m_forward = forward;
        for (int i = 0; i < frames; ++i) {
            ASSERT_EQ(m_character.move(kStep, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
            m_scene.step(1, kStep);
        }
    }
    // The capsule's centre lies 1.0 above its lowest point: the default radius of 0.6 plus half of
    // the 0.8 cylinder height. A scaled character would need another offset.
    Vector3 feet() const { return m_character.getPosition() - Vector3(0, 1.0f, 0); }

    TestWorld m_scene;
    Zizuz::PWorldMatrix m_target;
    PPhysicsCharacterController m_character;
};

TEST_F(CharacterController, JumpAndFallSpeedsAndTheSlopeComeFromTheDefaults) {
    enter();
    Zizuz::PPhysics::PInternal::PModifiedBulletKinematicCharacterController& bullet = *m_character.m_controller;
    EXPECT_NEAR(bullet.getJumpSpeed(), 7.668f, 1e-3f);
    EXPECT_NEAR(bullet.getFallSpeed(), 42.17f, 1e-2f);
    // The limit is in radians; 1.0472 is 60 degrees.
    EXPECT_NEAR(bullet.getMaxSlope(), 1.0472f, 1e-4f);
    // Compared as a whole rather than by one bit, so an additional flag, such as one that turns
    // off contact response, would fail here too.
    EXPECT_EQ(m_character.m_ghostObject->getCollisionFlags(), btCollisionObject::CF_CHARACTER_OBJECT);
    auto* capsule = static_cast<btCapsuleShape*>(m_character.m_ghostObject->getCollisionShape());
    EXPECT_FLOAT_EQ(capsule->getRadius(), 0.6f);
    EXPECT_FLOAT_EQ(capsule->getHalfHeight() * 2.0f, 0.8f);
    // Only the x scale differs from 1: the radius doubles from 0.6 to 1.2 while the cylinder
    // height stays at 0.8. The shape is fetched again so that the check reads whatever shape the
    // ghost object holds after scaling.
    m_character.setScale(Vector3(2, 1, 1));
    capsule = static_cast<btCapsuleShape*>(m_character.m_ghostObject->getCollisionShape());
    EXPECT_FLOAT_EQ(capsule->getRadius(), 1.2f);
    EXPECT_FLOAT_EQ(capsule->getHalfHeight() * 2.0f, 0.8f);
}

TEST_F(CharacterController, ItStandsOnTheGroundAndIsWrittenBackToItsTarget) {
    enter();
    walk(30, 0.0f);
    EXPECT_TRUE(m_character.m_isOnGround);
    EXPECT_NEAR(feet().getY(), 0.0f, 0.05f);
    // The render matrix reaches the target: the capsule's centre, its -Z along the facing.
    const Matrix4 written = m_target.getMatrix().toMatrix4();
    EXPECT_NEAR(written.getTranslation().getY(), m_character.getPosition().getY(), 1e-4f);
    EXPECT_NEAR(written.getCol(2).getZ(), 1.0f, 1e-4f);
}

TEST_F(CharacterController, ItClimbsAStepBelowItsStepHeight) {
    // Thick enough for Bullet's box margin; its top 0.03 above the ground.
    m_scene.addBox(Vector3(2, 0.5f, 2), Vector3(0, 0.03f - 0.5f, 4), ZE_RIGIDBODYTYPE_STATIC);
    enter();
    // Half a second brings it to about z = 1, still short of the slab, which spans z = 2 to 6. The
    // height taken here is therefore that of the bare ground, and comparing against it cancels any
    // small resting gap. The next 120 frames add 4 units and end on the slab.
    walk(30);
    const float ground = feet().getY();
    walk(120);
    EXPECT_GT(feet().getZ(), 3.0f);
    EXPECT_NEAR(feet().getY() - ground, 0.03f, 0.002f);
}

// Blocks and walls stop it at their near side; the script handler hears each
// hit with the walk speed as its amount.
TEST_F(CharacterController, BlocksAndWallsStopItAtTheirNearSideAndReportTheWalkSpeed) {
    struct Case {
        Vector3 halfExtents;
        Vector3 position;
    };
    // The first block is 0.5 high, far above the 0.03 step climbed in the test before; the second
    // is a wall up to y = 6. Both have their near face at z = 2.75.
    const Case cases[] = {
        {Vector3(1, 0.25f, 0.25f), Vector3(0, 0.25f, 3)},
        {Vector3(5, 3, 0.25f), Vector3(0, 3, 3)},
    };
    std::unique_ptr<Zizuz::PScripting::PScript> script = makeScript("function onHit(data) end", "hits.lua");
    collectFunctionNames(*script);
    Zizuz::PScripting::PScheduler scheduler;
    ASSERT_EQ(scheduler.createAsyncStorage(1 << 16), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PPhysics::getPhysicsInterface().m_scriptScheduler = &scheduler;
    Zizuz::PString::assign(m_character.m_scriptHandler.m_entryPoint.m_buffer, "onHit");
    m_character.m_scriptHandler.m_handler =
        Zizuz::PTypedObject(script.get(), Zizuz::PScripting::PScript::getStaticClassDescriptor());
    bool entered = false;
    for (const Case& c : cases) {
        TestBox& block = m_scene.addBox(c.halfExtents, c.position, ZE_RIGIDBODYTYPE_STATIC);
        // The character joins the world once and is reused for the second case, so only the first
        // pass calls enter().
        if (!entered) {
            enter();
            entered = true;
        }
        // Both cases start from the origin. Unhindered, 120 frames would carry it to about z = 4,
        // so ending near 2.15 (3 - 0.25 - 0.6) shows that the block held it.
        m_target.setMatrix(Matrix4::identity());
        m_character.setPosition(Vector3(0, 0, 0));
        walk(120);
        // Short of the near face by the capsule's radius, give or take Bullet's margins.
        EXPECT_GT(m_character.getPosition().getZ(), 3.0f - 0.25f - 0.6f - 0.05f);
        EXPECT_LT(m_character.getPosition().getZ(), 3.0f - 0.25f - 0.6f + 0.15f);
        EXPECT_LT(feet().getY(), 0.1f) << "it did not climb the block";
        std::vector<float> amounts;
        // Reads the calls while they are still pending, which is why the queue is run only after
        // this loop. Each call's owner is the callback data of one hit. Object A has to be the
        // character in all of them, while amounts are collected only for the block under test,
        // leaving out hits on other bodies.
        for (Zizuz::PScripting::PScheduledScript* call = scheduler.m_callQueue; call != nullptr; call = call->m_next) {
            auto* data = static_cast<PPhysicsCallbackData*>(static_cast<Zizuz::PBase*>(call->m_owner));
            if (data->m_collisionObjectB.m_object == &block.m_body) {
                amounts.push_back(data->m_amount);
            }
            EXPECT_EQ(data->m_collisionObjectA.m_object, &m_character);
        }
        ASSERT_FALSE(amounts.empty());
        for (float amount : amounts) {
            EXPECT_NEAR(amount, 2.0f, 1e-4f);
        }
        scheduler.runQueue(scheduler.m_callQueue);
        // The next obstacle stands at the same z, so this one has to be out of the way first.
        block.m_body.disable();
    }
}

TEST_F(CharacterController, ItPushesARestingDynamicBoxAlongTheNormal) {
    TestBox& crate = m_scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0.5f, 3), ZE_RIGIDBODYTYPE_DYNAMIC, 1.0f);
    // Lets the crate come to rest before the character enters, so that its later movement comes
    // from the push and not from settling.
    m_scene.step(60);
    struct Pushes {
        // Static, so it can be stored as a plain function pointer; the list it fills arrives
        // through the user pointer set as m_contactCallbackData.
        static void record(PPhysicsCallbackData& data, void* user) {
            static_cast<Pushes*>(user)->m_amounts.push_back(data.m_amount);
        }
        std::vector<float> m_amounts;
    } pushes;
    m_character.m_contactCallback = &Pushes::record;
    m_character.m_contactCallbackData = &pushes;
    enter();
    // The crate's near face is at z = 2.5, so the capsule touches it at about z = 1.9, after some
    // 57 frames. The remaining frames do the pushing.
    walk(90);
    ASSERT_FALSE(pushes.m_amounts.empty());
    for (float amount : pushes.m_amounts) {
        EXPECT_GT(amount, 0.0f);
    }
    EXPECT_GT(crate.m_target.getMatrix().getTranslation().getZ(), 3.05f) << "pushed away along +z";
}

// A dynamic body without inverse mass or inertia takes no impulse and the
// push is reported with a zero amount, never a division by zero.
TEST_F(CharacterController, ABodyWithoutInverseMassIsReportedWithAZeroAmount) {
    TestBox& anchored = m_scene.addBox(Vector3(0.5f, 0.5f, 0.5f), Vector3(0, 0.5f, 3), ZE_RIGIDBODYTYPE_DYNAMIC, 0.0f);
    // These two checks pin down the precondition: no inverse mass, yet not flagged static or
    // kinematic. Otherwise the body could be handled as a plain obstacle and the test would prove
    // nothing about the push.
    ASSERT_EQ(anchored.m_body.m_bulletBody->getInvMass(), 0.0f);
    ASSERT_FALSE(anchored.m_body.m_bulletBody->isStaticOrKinematicObject());
    struct Pushes {
        static void record(PPhysicsCallbackData& data, void* user) {
            static_cast<Pushes*>(user)->m_amounts.push_back(data.m_amount);
        }
        std::vector<float> m_amounts;
    } pushes;
    m_character.m_contactCallback = &Pushes::record;
    m_character.m_contactCallbackData = &pushes;
    enter();
    walk(90);
    ASSERT_FALSE(pushes.m_amounts.empty());
    for (float amount : pushes.m_amounts) {
        // An exact comparison also catches a NaN, which equals nothing, not even itself.
        EXPECT_EQ(amount, 0.0f);
    }
    expectNear(anchored.m_body.getLinearVelocity(), Vector3(0, 0, 0));
}

// A body of the character's own model moves with it: listed as ignored, one
// it stands in neither pushes it out nor stops it, and the bodies it does not
// list still do both.
TEST_F(CharacterController, ItPassesThroughTheBodiesItIgnoresAndStillHitsTheOthers) {
    // A kinematic pillar of group 0 round the capsule, as a field character's cylinder.
    TestBox& own = m_scene.addBox(Vector3(0.7f, 1.0f, 0.7f), Vector3(0.2f, 1.0f, 0), Zizuz::PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC,
                                  1.0f, 0);
    m_scene.addBox(Vector3(5, 3, 0.25f), Vector3(0, 3, 3), ZE_RIGIDBODYTYPE_STATIC);
    // The character keeps a pointer to this array, so the array has to outlive every move made
    // while it is set.
    Zizuz::PArray<Zizuz::PPhysics::PPhysicsRigidBody*> ignored;
    ASSERT_EQ(ignored.pushBack(&own.m_body), Zizuz::ZE_RESULT_NO_ERROR);
    m_character.m_ignoredBodies = &ignored;
    enter();
    walk(60, 0.0f);
    EXPECT_TRUE(m_character.m_isOnGround);
    // The pillar spans x = -0.5 to 0.9 and so surrounds the capsule's axis off centre. A push out
    // of it would show up as a sideways shift here.
    EXPECT_NEAR(feet().getX(), 0.0f, 1e-3f);
    EXPECT_NEAR(feet().getZ(), 0.0f, 1e-3f);
    EXPECT_NEAR(feet().getY(), 0.0f, 0.05f);
    // Out of the pillar and up to the wall, short of it by the capsule's radius.
    walk(120);
    EXPECT_NEAR(feet().getX(), 0.0f, 1e-3f);
    EXPECT_GT(m_character.getPosition().getZ(), 3.0f - 0.25f - 0.6f - 0.05f);
    EXPECT_LT(m_character.getPosition().getZ(), 3.0f - 0.25f - 0.6f + 0.15f);

    // Not listed, the same pillar pushes it out.
    m_character.m_ignoredBodies = nullptr;
    // The walk ended at the wall, so the character is put back inside the pillar before the list's
    // absence is tested.
    m_target.setMatrix(Matrix4::identity());
    m_character.setPosition(Vector3(0, 0, 0));
    walk(30, 0.0f);
    // The distance is taken in the ground plane because the direction of the push does not matter.
    EXPECT_GT(std::hypot(feet().getX(), feet().getZ()), 0.3f);
}

TEST_F(CharacterController, StandingStillItDoesNotKeepSliding) {
    enter();
    walk(30);
    const Vector3 stopped = m_character.getPosition();
    // Steps the world without calling move(), while m_forward is still 1. The last walk input must
    // not carry the character on by itself.
    m_scene.step(30);
    EXPECT_NEAR(m_character.getPosition().getZ(), stopped.getZ(), 1e-4f);
}

TEST_F(CharacterController, OutsideTheWorldBoundsOnlyItsRenderMatrixIsClamped) {
    // The target starts at x = 3, beyond the new limit of 1. The simulated position has to stay at
    // 3 while the matrix written to the target stops at 1.
    m_scene.m_world.m_worldMax = Vector3(1, 50, 50);
    m_target.setMatrix(Matrix4::translation(Vector3(3, 0, 0)));
    enter();
    walk(1, 0.0f);
    EXPECT_NEAR(m_character.getPosition().getX(), 3.0f, 1e-4f);
    EXPECT_NEAR(m_target.getMatrix().getTranslation().getX(), 1.0f, 1e-4f);
}

TEST_F(CharacterController, InSteeringModeItTurnsAtTheTurnRateAndWalksSlowlyWhileTurningAround) {
    enter();
    Zizuz::PPhysics::PInternal::PModifiedBulletKinematicCharacterController& bullet = *m_character.m_controller;
    m_character.m_steeringMode = 1;
    // Along the forward vector means d = -forward: the largest turn.
    m_character.m_steeringDirection = Vector3(0, 0, -1);
    ASSERT_EQ(m_character.move(0.1f, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(Zizuz::Math::length(bullet.m_walkVelocity), 0.2f * 1.0f * 2.0f, 1e-4f);
    // The facing began at (0, 0, -1) and may turn only 0.5 radians in this 0.1 second move, a rate
    // of 5 radians per second, although the requested turn is a half circle.
    EXPECT_NEAR(std::acos(Zizuz::Math::dot(bullet.m_facing, Vector3(0, 0, -1))), 0.5f, 1e-3f);
    // Along -forward no turn is needed: full speed.
    m_character.m_steeringDirection = Vector3(0, 0, 1);
    // One move with steering off comes in between, so that the second half does not start from the
    // facing already turned by 0.5.
    m_character.m_steeringMode = 0;
    m_character.move(kStep, nullptr);
    m_character.m_steeringMode = 1;
    ASSERT_EQ(m_character.move(0.1f, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(Zizuz::Math::length(bullet.m_walkVelocity), 2.0f, 1e-4f);
}

TEST_F(CharacterController, AReferenceStraightAboveFallsBackToTheFramesBackwardAxis) {
    Zizuz::PScene::PNode above;
    // The line to the reference is (0, 5, 0), parallel to up, so no part of it is left in the
    // ground plane to give a forward vector. The character has not been added to a world, so this
    // also works without its Bullet objects.
    above.setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(Vector3(0, 5, 0))));
    Vector3 up;
    Vector3 forward;
    m_character.computeOrientation(&above, up, forward);
    expectNear(up, Vector3(0, 1, 0));
    expectNear(forward, Vector3(0, 0, -1));
}

TEST_F(CharacterController, UnusableSizesAreRefusedAndMoveNeedsTheBulletObjects) {
    EXPECT_EQ(m_character.move(kStep, nullptr), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    struct Case {
        float radius;
        float height;
        Vector3 gravity;
    };
    // Each case spoils one value of an otherwise usable set. NaN has its own row because it fails
    // every ordered comparison, so a check such as radius <= 0 would let it through.
    const Case cases[] = {
        {0.0f, 0.8f, Vector3(0, -19.6f, 0)},
        {0.6f, -1.0f, Vector3(0, -19.6f, 0)},
        {NAN, 0.8f, Vector3(0, -19.6f, 0)},
        {0.6f, 0.8f, Vector3(0, INFINITY, 0)},
    };
    for (const Case& c : cases) {
        PPhysicsCharacterController character;
        character.m_radius = c.radius;
        character.m_height = c.height;
        character.m_gravity = c.gravity;
        EXPECT_EQ(m_scene.m_world.addCharacterController(character), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
        // A refusal must leave nothing half built: no ghost object, no controller and no entry in
        // the world's list.
        EXPECT_EQ(character.m_ghostObject, nullptr);
        EXPECT_EQ(character.m_controller, nullptr);
        EXPECT_EQ(m_scene.m_world.m_characterControllers, nullptr);
    }
}

TEST_F(CharacterController, DestroyedItLeavesItsWorldsList) {
    {
        PPhysicsCharacterController passing;
        ASSERT_EQ(m_scene.m_world.addCharacterController(passing), Zizuz::ZE_RESULT_NO_ERROR);
        enter();
        // The list puts the newest character first, so the one about to be destroyed is behind the
        // head. Its destructor has to unlink it from there and leave m_character with no
        // successor; the walk afterwards steps the world with the shortened list.
        EXPECT_EQ(m_scene.m_world.m_characterControllers, &m_character);
    }
    EXPECT_EQ(m_scene.m_world.m_characterControllers, &m_character);
    EXPECT_EQ(m_character.m_next, nullptr);
    walk(2);
}

}  // namespace
