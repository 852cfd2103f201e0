// Gravity, ground contact, pushes and wall slides of a character in a real
// Bullet world: static boxes for the floor (ordinary or slippery) and a
// wall, the character's rays, contact tests and sweeps run against them.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "framework/app/game_services.h"
#include "game/field/char_physics.h"
#include "game/objects/collision_owner.h"
#include "game/script/chara_operations.h"
#include "tests/game/field/char_test_support.h"

namespace {

using Zizuz::Math::Vector3;

// The group decides which queries see a box. Floors must lie within CharWorld::kGroundMask and
// walls within kWallMask, or the rays, sweeps and contact tests below would pass through them.
constexpr int kGroundGroup = 1 << 11;
constexpr int kWallGroup = 1 << 9;

// Gives each test its own Bullet world on top of the shared fixture. A test adds its boxes, makes
// characters and calls one movement step at a time with a fixed time, so no simulation step of the
// whole world is run and the results can be worked out by hand.
class CharGroundTest : public CharTest::CharWorkTest {
protected:
    // The base goes first because it provides m_world and m_charWorld, which are used below.
    void SetUp() override {
        CharWorkTest::SetUp();
        Zizuz::PPhysics::PPhysicsInterface& physics = Zizuz::PPhysics::getPhysicsInterface();
        // The physics interface outlives a single test, so it is initialized once. After a failure
        // the flag stays 0 and the next test tries again.
        if (physics.m_initialized == 0) {
            const Zizuz::PResult result = Zizuz::PPhysics::PPhysicsInterfaceBullet::initialize(
                &physics, Zizuz::PPhysics::PPhysicsInterfaceSettings{});
            physics.m_initialized = result == Zizuz::ZE_RESULT_NO_ERROR ? 1 : 0;
        }
        m_world.m_physicsWorld = makeFrameworkPhysicsWorld();
        ASSERT_NE(m_world.m_physicsWorld, nullptr);
        m_charWorld->m_real = true;
    }
    // The order matters. Characters go while the world they use still exists. The boxes leave the
    // Bullet world before they are destroyed, since it keeps raw pointers to them, and they go
    // before the shapes they point to. The world is deleted last and its pointer cleared before
    // the base teardown runs.
    void TearDown() override {
        m_characters.clear();
        btDiscreteDynamicsWorld* bullet = m_world.m_physicsWorld->m_bulletWorld;
        for (auto& object : m_bodies) {
            bullet->removeCollisionObject(object.get());
        }
        m_bodies.clear();
        m_shapes.clear();
        deleteFrameworkPhysicsWorld(m_world.m_physicsWorld);
        m_world.m_physicsWorld = nullptr;
        CharWorkTest::TearDown();
    }
    // A static box of the half extents centred at the point.
    btCollisionObject* addBox(const Vector3& centre, const Vector3& half, int group, CollisionOwner* record = nullptr) {
        m_shapes.push_back(std::make_unique<btBoxShape>(btVector3(half.getX(), half.getY(), half.getZ())));
        m_bodies.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* object = m_bodies.back().get();
        object->setCollisionShape(m_shapes.back().get());
        object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(centre.getX(), centre.getY(), centre.getZ())));
        if (record != nullptr) {
            attachCollisionOwner(*object, record);
        }
        // Shape and transform must be set by now, because Bullet works out the bounds of the
        // object when it is added. A new btCollisionObject is static by default, so no flag is
        // needed. The mask 0xFFFF lets queries of any of the low 16 groups meet it.
        m_world.m_physicsWorld->m_bulletWorld->addCollisionObject(object, group, 0xFFFF);
        return object;
    }
    // A floor whose top is at height 0.
    void addFloor(CollisionOwner* record = nullptr) {
        // Centre -0.5 plus half height 0.5 puts the top at 0. The floor reaches 50 from the origin
        // along X and Z.
        addBox(Vector3(0, -0.5f, 0), Vector3(50, 0.5f, 50), kGroundGroup, record);
    }

    // These lists own what Bullet holds by raw pointer. Storing unique_ptr keeps the addresses
    // fixed while the lists grow.
    std::vector<std::unique_ptr<btCollisionShape>> m_shapes;
    std::vector<std::unique_ptr<btCollisionObject>> m_bodies;
};

// The drop of a frame uses the whole time fallen so far, not the distance gained since the last
// frame. With 0.1 s frames the drops are 0.049, 0.196, 0.441 and so on. Seven frames add up to
// 6.86, which leaves the character at 3.14.
TEST_F(CharGroundTest, AFallDropsHalfGTSquaredAFrameAndLandsWithinReach) {
    addFloor();
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(0, 10, 0));
    const float dt = 0.1f;
    float t = 0.0f;
    int frames = 0;
    // The limit of 100 frames ends the test if the character never lands.
    while (character->getPosition().getY() > 0.0f && frames < 100) {
        const float before = character->getPosition().getY();
        character->updateGravity(dt, false);
        t += dt;
        const float after = character->getPosition().getY();
        if (after > 0.0f) {
            EXPECT_NEAR(before - after, 0.5f * 9.8f * t * t, 1e-3f) << "frame " << frames;
            EXPECT_TRUE(character->isFalling());
        } else {
            // In the eighth frame the drop is 3.136, which would leave 3.14 - 3.136 = 0.004. That
            // is above the floor but within 0.4 of it, so the character is put at exactly 0.
            EXPECT_LT(before - 0.5f * 9.8f * t * t, 0.4f) << "lands once the lowered point is within 0.4";
        }
        ++frames;
    }
    EXPECT_EQ(character->getPosition().getY(), 0.0f);
    EXPECT_FALSE(character->isFalling());
    EXPECT_EQ(character->m_grounded, 1);
    EXPECT_NEAR(character->m_groundNormal.getY(), 1.0f, 1e-5f);
}

TEST_F(CharGroundTest, NoGroundHangsAndAScriptedMoveStaysOnTheGround) {
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(0, 3, 0));
    // The floor is added later on purpose: with no ground found below, gravity must not start a
    // fall.
    character->updateGravity(0.1f, false);
    EXPECT_EQ(character->getPosition().getY(), 3.0f) << "nothing below: no fall";
    EXPECT_FALSE(character->isFalling());

    addFloor();
    character->setPosition(Vector3(0, 0.9f, 0));
    character->moveTo(Vector3(0, 0.9f, 5), 2.0f, 0, 0, 0, -1, 0, 0);
    character->updateMove(0.1f);
    // A fall would lower it by just 0.049 in its first 0.1 s, so a height of 0 comes from the move
    // itself. The goal's own height of 0.9 is overruled by the ground.
    EXPECT_NEAR(character->getPosition().getY(), 0.0f, 1e-4f) << "put onto the ground every step";
    EXPECT_GT(character->getPosition().getZ(), 0.0f);
}

TEST_F(CharGroundTest, PushesStopByFrictionSoonerOnOrdinaryGround) {
    CollisionOwner slippery;
    slippery.m_flags = CollisionOwner::kFlagSlip;
    struct Case {
        CollisionOwner* record;
        int frames;
    };
    const Case cases[] = {{nullptr, 8}, {&slippery, 16}};  // 0.4 s and 0.8 s at 0.05 s a frame
    std::uint16_t id = 1;
    // The first case runs at x = -20 and the second at 0, far enough apart that the slippery
    // patch, from -4 to 4, does not reach the first.
    float x = -20.0f;
    addFloor();
    for (const Case& c : cases) {
        if (c.record != nullptr) {
            // A slippery patch over the floor.
            addBox(Vector3(x, 0.0f, 0), Vector3(4, 0.5f, 4), kGroundGroup, c.record);
        }
        CharWork* character = makeCharacter(id++);
        ASSERT_NE(character, nullptr);
        character->setPosition(Vector3(x, c.record != nullptr ? 0.5f : 0.0f, 0));
        // A call with no time and true settles the character on what is below it, so the ground's
        // record is known before the push starts.
        character->updateGravity(0.0f, true);
        // The plain floor has no record, so the expected ground object is null in the first case.
        EXPECT_EQ(character->m_groundObject, c.record);
        character->setVectorA(Vector3(8, 0, 0), 1.0f);
        int frames = 0;
        // The loop waits for a speed of exactly 0, so the friction has to end the push and not
        // just shrink it. The limit of 100 catches a push that never ends.
        while (Zizuz::Math::length(character->m_pushVelocity) > 0.0f && frames < 100) {
            character->pushStep(0.05f);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_GT(character->getPosition().getX(), x + 1.0f) << "the push moved it";
        x += 20.0f;
    }
}

TEST_F(CharGroundTest, AMoveIntoAWallSlidesAlongIt) {
    addFloor();
    // Centre 2.5 less half width 0.5 puts the face of the wall at x = 2. It is 2 high and runs
    // from z = -20 to 20, so no path here goes around it.
    addBox(Vector3(2.5f, 1.0f, 0), Vector3(0.5f, 1.0f, 20), kWallGroup);
    CharWork* character = makeCharacter(1, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(0, 0, 0));
    // probeMove returns true when the way is free. The hit may be null when it is not wanted.
    EXPECT_FALSE(character->probeMove(Vector3(0, 0, 0), Vector3(3, 0, 0), nullptr));
    EXPECT_TRUE(character->probeMove(Vector3(0, 0, 0), Vector3(0, 0, 3), nullptr));
    character->slideMove(Vector3(0, 0, 0), Vector3(3, 0, 3));
    const Vector3& p = character->getPosition();
    // The centre has to stay one radius, 0.4, from the face at 2, so about 1.6, with 0.06 of
    // slack. The lower bounds below rule out a character that simply stopped where it started.
    EXPECT_LT(p.getX(), 2.0f - 0.4f + 0.06f) << "not into the wall";
    EXPECT_GT(p.getX(), 1.0f);
    EXPECT_GT(p.getZ(), 0.5f) << "along it";
    EXPECT_EQ(p.getY(), 0.0f);

    // The contact test of the body blocks a step into the wall, not one along the floor.
    CharWork* other = nullptr;
    character->setPosition(Vector3(1.5f, 0, 0));
    // The result is true when something blocks the place, the reverse of probeMove. At 1.8 the
    // body reaches 1.8 + 0.4 = 2.2, into the wall; at 1.5 it reaches 1.9 and stays clear.
    EXPECT_TRUE(character->canStandAt(Vector3(1.8f, 0, 0), CharWorld::kContactMask, &other)) << "the wall blocks";
    EXPECT_FALSE(character->canStandAt(Vector3(1.5f, 0, 1), CharWorld::kContactMask, &other));
    // The false does not switch the flag off: the flag is set by this call, and the probe that
    // failed above now passes.
    character->setFlags(CharWork::kFlagIntangible, false);
    EXPECT_TRUE(character->probeMove(Vector3(0, 0, 0), Vector3(3, 0, 0), nullptr)) << "intangible passes";
}

TEST_F(CharGroundTest, AStepUpIsHiddenByADecayingOffset) {
    addFloor();
    // The step spans x from 3 to 7 with its top at 0.3. The character goes from 2.5, on the floor,
    // to 3.1, just onto the step.
    addBox(Vector3(5, 0.15f, 0), Vector3(2, 0.15f, 2), kGroundGroup);  // a 0.3 step
    CharWork* character = makeCharacter(1);
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(2.5f, 0, 0));
    // Settles the character on the floor first, so the next height is seen as a step up from 0 and
    // not as a first placement.
    character->updateGravity(0.0f, true);
    character->updateGravity(1.0f / 60.0f, false);
    character->setPosition(Vector3(3.1f, 0, 0));
    character->updateGravity(1.0f / 60.0f, false);
    // The position takes the new height at once. Just the offset changes gradually, so code that
    // reads the position sees the true height.
    EXPECT_NEAR(character->getPosition().getY(), 0.3f, 1e-4f);
    const float first = character->m_stepOffset.getY();
    EXPECT_GT(first, 0.0f);
    // The offset can be at most the height of the step. It may already be smaller, since the same
    // call can take part of it away.
    EXPECT_LT(first, 0.3f + 1e-4f);
    for (int n = 0; n < 120; ++n) {
        character->updateGravity(1.0f / 60.0f, false);
    }
    // 120 frames are 2 s. The check is for exactly 0, so the decay must finish and not merely come
    // close. The world matrix then agrees with the position.
    EXPECT_EQ(character->m_stepOffset.getY(), 0.0f) << "decayed away";
    Zizuz::Math::Matrix4 m;
    character->getWorldMatrix(m);
    EXPECT_NEAR(m.getTranslation().getY(), 0.3f, 1e-4f);
}

TEST_F(CharGroundTest, AChaseBlockedFiveTimesTakesADetour) {
    addFloor();
    // The wall spans x from -3 to 3, with its near face at z = 2 - 0.25 = 1.75. The goal at z = 6
    // lies straight behind it, so walking directly at the goal keeps being blocked.
    addBox(Vector3(0, 1.0f, 2.0f), Vector3(3.0f, 1.0f, 0.25f), kWallGroup);
    CharWork* monster = makeCharacter(300, 1.8f, 0.4f);
    ASSERT_NE(monster, nullptr);
    monster->m_moveSpeed = 3.0f;
    const Vector3 goal(0, 0, 6);
    int blocked = 0;
    for (int n = 0; n < 40 && blocked < 5; ++n) {
        const std::uint16_t before = monster->m_blockCount;
        (void)monster->chaseStep(goal, 8.0f, 0.5f, 0.1f, false, false);
        // The first four blocks change the count and leave no goal. On the fifth the count is back
        // at 0 and a detour point is set. An X of -99999 in m_moveGoal means that there is no such
        // point.
        if (monster->m_blockCount != before || monster->m_moveGoal.getX() != -99999.0f) {
            ++blocked;
            if (blocked < 5) {
                EXPECT_EQ(monster->m_moveGoal.getX(), -99999.0f) << "no detour after " << blocked << " blocks";
            }
        }
    }
    // Also fails if the 40 calls ran out before the fifth block.
    ASSERT_EQ(blocked, 5);
    EXPECT_NE(monster->m_moveGoal.getX(), -99999.0f) << "the fifth block sets a detour point";
    EXPECT_EQ(monster->m_blockCount, 0);
    EXPECT_LT(monster->getPosition().getZ(), 2.0f - 0.25f) << "never through the wall";
}

// The script placement drops a rider onto the floor and takes its kind-1
// mount along unsnapped; a rider without a mount is reported once.
TEST_F(CharGroundTest, ScriptPlacementSnapsTheRiderAndNotItsMount) {
    // Counts the log lines about the riding flag, so a test can tell one report from none or
    // several. The log is cleared before each placement that is counted.
    auto ridingLines = [&] {
        std::size_t n = 0;
        for (const std::string& line : m_log.lines()) {
            n += line.find("CHR_FLAG_RIDEHORSE") != std::string::npos ? 1 : 0;
        }
        return n;
    };
    addFloor();
    CharWork* rider = makeCharacter(5);
    CharWork* horse = makeCharacter(6);
    ASSERT_NE(rider, nullptr);
    ASSERT_NE(horse, nullptr);
    const float at[3] = {2.0f, 3.0f, 1.0f};
    // The script gives the angle in degrees and the character keeps radians: 90 becomes 1.5707963.
    // The height of 3 is dropped to the floor at 0.
    setChrPos(rider, at, 90.0f);
    EXPECT_NEAR(rider->getPosition().getY(), 0.0f, 1e-3f);
    EXPECT_NEAR(rider->getRotation().getY(), 1.5707963f, 1e-5f);

    // Riding is now set while nothing is attached. The placement reports this once but is still
    // carried out.
    rider->setFlags(kChrFlagRiding, false);
    m_log.clear();
    setChrPos(rider, at, 0.0f);
    EXPECT_EQ(ridingLines(), 1u);
    EXPECT_NEAR(rider->getPosition().getX(), 2.0f, 1e-5f);

    // The last argument is the kind of attachment, and 1 makes the horse the rider's mount. The
    // riding flag is still set, so the next placement finds what it missed before and reports
    // nothing.
    horse->attachToParent(rider, "", "", 1);
    ASSERT_EQ(rider->getAttachmentCount(), 1u);
    m_log.clear();
    const float next[3] = {4.0f, 3.0f, -1.0f};
    setChrPos(rider, next, 180.0f);
    EXPECT_EQ(ridingLines(), 0u);
    EXPECT_NEAR(rider->getPosition().getY(), 0.0f, 1e-3f);
    // The mount gets the script's height of 3 as it is, while its X and its turn follow the
    // rider's: 180 degrees, or 3.1415927.
    EXPECT_FLOAT_EQ(horse->getPosition().getY(), 3.0f) << "the mount is not snapped";
    EXPECT_FLOAT_EQ(horse->getPosition().getX(), 4.0f);
    EXPECT_NEAR(horse->getRotation().getY(), 3.1415927f, 1e-5f);
    EXPECT_FALSE(rider->startNodeTransform("NoSuchNode", next, next, next, 0.5f, 0));
}

}  // namespace

namespace {

// The sweeps of every shape kind meet the wall in the character's way and
// pass along it; an unknown kind, a kind-5 sweep on a model without its
// own collision and an intangible character's sweep against walls report
// nothing.
TEST_F(CharGroundTest, SweepsOfEveryShapeKindMeetTheWall) {
    addFloor();
    addBox(Vector3(2.5f, 1.0f, 0), Vector3(0.5f, 1.0f, 20), kWallGroup);
    CharWork* character = makeCharacter(1, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    struct Case {
        std::int32_t kind;
        Vector3 size;
        float reach;  // how far the shape reaches ahead of its centre
    };
    // Which parts of the size count depends on the kind: kind 1 is given just X, kinds 2 to 4 give
    // X and Y, and kind 0 gives three half extents.
    const Case cases[] = {{0, Vector3(0.3f, 0.3f, 0.3f), 0.3f}, {1, Vector3(0.3f, 0, 0), 0.3f},
                          {2, Vector3(0.4f, 0.9f, 0), 0.4f},   {3, Vector3(0.3f, 0.5f, 0), 0.3f},
                          {4, Vector3(0.3f, 0.5f, 0), 0.3f}};
    for (const Case& c : cases) {
        CharSweepHit hit;
        ASSERT_TRUE(character->sweepShape(&hit, c.kind, c.size, Vector3(0, 0, 0), Vector3(4, 0, 0), CharWorld::kWallMask))
            << c.kind;
        // The reported position is the centre of the shape where it stopped, not the point of
        // contact. A reach of 0.3 stops it near 1.7 and a reach of 0.4 near 1.6.
        EXPECT_NEAR(hit.m_position.getX() + c.reach, 2.0f, 0.1f) << c.kind << ": stopped at the wall's face";
        // The normal points from the wall back toward the character.
        EXPECT_NEAR(hit.m_normal.getX(), -1.0f, 1e-3f) << c.kind;
        EXPECT_FALSE(character->sweepShape(nullptr, c.kind, c.size, Vector3(0, 0, 0), Vector3(0, 0, 4),
                                           CharWorld::kWallMask))
            << c.kind << ": along the wall";
    }
    // A box turned by 90 degrees on the way is still a box of its size.
    EXPECT_TRUE(character->sweepShape(nullptr, 0, Vector3(0.2f, 0.2f, 2.2f), Vector3(0, 0, 0), Vector3(0, 0, 4),
                                      Vector3(0, 0, 0), Vector3(0, 1.5707964f, 0), CharWorld::kWallMask))
        << "turned, its long side reaches the wall";
    EXPECT_FALSE(character->sweepShape(nullptr, 6, Vector3(0.3f, 0.3f, 0.3f), Vector3(0, 0, 0), Vector3(4, 0, 0),
                                       CharWorld::kWallMask));
    EXPECT_FALSE(character->sweepShape(nullptr, 5, Vector3(0, 0, 0), Vector3(0, 0, 0), Vector3(4, 0, 0),
                                       CharWorld::kWallMask))
        << "the kit has no collision of its own";
    // Kept for the end because the flag stays set. Kind 1 met the wall with this size and path
    // above, so the miss comes from the flag.
    character->setFlags(CharWork::kFlagIntangible, false);
    EXPECT_FALSE(character->sweepShape(nullptr, 1, Vector3(0.3f, 0, 0), Vector3(0, 0, 0), Vector3(4, 0, 0),
                                       CharWorld::kWallMask));
}

// A box's contact test counts whatever its slope: the floor under it as
// much as the wall beside it.
TEST_F(CharGroundTest, TheBoxContactTestCountsContactsAtAnySlope) {
    addFloor();
    addBox(Vector3(2.5f, 1.0f, 0), Vector3(0.5f, 1.0f, 20), kWallGroup);
    CharWork* character = makeCharacter(1, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    CharContact contact;
    // The box reaches 1.8 + 0.5 = 2.3, past the wall's face at 2.
    EXPECT_TRUE(character->boxContactTest(&contact, 0.5f, 0.5f, Vector3(1.8f, 1.0f, 0), CharWorld::kWallMask));
    EXPECT_NEAR(contact.m_point.getX(), 2.0f, 0.06f) << "on the wall's face";
    // Centred at x = 0 the box ends at 0.5, well short of the wall.
    EXPECT_FALSE(character->boxContactTest(nullptr, 0.5f, 0.5f, Vector3(0, 1.0f, 0), CharWorld::kWallMask));
    // The bottom lies at 0.4 - 0.5 = -0.1, just inside the floor. Its normal points up, unlike
    // that of a wall, and the contact still counts.
    EXPECT_TRUE(character->boxContactTest(nullptr, 0.5f, 0.5f, Vector3(0, 0.4f, 0), CharWorld::kGroundMask))
        << "the floor counts too";
}

// The wall ring: the push-out of the walls the eight rays touch, each wall
// once; a wall the role walks through does not count, and roles outside
// 1-3 probe nothing.
TEST_F(CharGroundTest, TheWallRingPushesOutOfTheWallsOnce) {
    CollisionOwner passable;
    passable.m_flags = CollisionOwner::kFlagPassPlayer;
    addFloor();
    addBox(Vector3(2.5f, 1.0f, 0), Vector3(0.5f, 1.0f, 20), kWallGroup);
    // The mirror image of the other wall, with its face at x = -2. The same distance is tested on
    // both sides, so the record makes the difference.
    addBox(Vector3(-2.5f, 1.0f, 0), Vector3(0.5f, 1.0f, 20), kWallGroup, &passable);
    CharWork* character = makeCharacter(1, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    character->m_characterRole = CharWork::kRolePlayerSide;
    Vector3 out;
    // The point is 0.25 from the face. The straight ray meets the wall, and so do its two
    // neighbours at 45 degrees, which need 0.25 / 0.707 = 0.354, still within the radius of 0.4.
    EXPECT_TRUE(character->probeWallRing(Vector3(1.75f, 0, 0), Vector3(0, 0.5f, 0), &out));
    // The push is 0.16 away from the wall. Adding it once for each ray would give 0.48.
    EXPECT_NEAR(out.getX(), -0.4f * 0.4f, 1e-4f) << "three rays, one wall";
    EXPECT_NEAR(out.getZ(), 0.0f, 1e-4f);
    EXPECT_FALSE(character->probeWallRing(Vector3(-1.75f, 0, 0), Vector3(0, 0.5f, 0), &out))
        << "the player side passes this one";
    // The push-out is written even when the result is false, so the 0.16 from the call before does
    // not linger.
    EXPECT_FLOAT_EQ(Zizuz::Math::length(out), 0.0f);
    character->m_characterRole = CharWork::kRoleOrdinary;
    // The same place that pushed the character out a moment ago; the role alone has changed.
    EXPECT_FALSE(character->probeWallRing(Vector3(1.75f, 0, 0), Vector3(0, 0.5f, 0), &out));
}

// The field's blocking volumes are walls to the move probe: a point inside
// a volume without an owner is refused, back toward the start.
TEST_F(CharGroundTest, BlockingVolumesStopTheMoveProbe) {
    addFloor();
    CharWork* character = makeCharacter(1, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    BlockingVolume cylinder;
    cylinder.kind = BlockingVolume::kCylinder;
    cylinder.base = Vector3(0, -0.5f, 3);
    // The size is the full width, so 2 gives a radius of 1. Around the axis at z = 3 the cylinder
    // covers z from 2 to 4.
    cylinder.size = 2.0f;
    cylinder.height = 3.0f;
    ASSERT_TRUE(m_charWorld->m_volumes.add(cylinder));
    CharSweepHit hit;
    // The end point is 0.5 from the axis, so it lies inside.
    EXPECT_FALSE(character->probeMove(Vector3(0, 0, 0), Vector3(0, 0, 3.5f), &hit));
    // The direction comes from the path, not from the cylinder's surface. The end point lies
    // beyond the axis, so the nearest way out would be toward +Z.
    EXPECT_NEAR(hit.m_normal.getZ(), -1.0f, 1e-5f) << "back toward the start";
    EXPECT_EQ(hit.m_other, nullptr);
    // 1.9 is 1.1 from the axis, just outside the radius of 1.
    EXPECT_TRUE(character->probeMove(Vector3(0, 0, 0), Vector3(0, 0, 1.9f), nullptr)) << "outside its radius";
    m_charWorld->m_volumes.at(0).owner = character;
    EXPECT_TRUE(character->probeMove(Vector3(0, 0, 0), Vector3(0, 0, 3.5f), nullptr)) << "an owned volume";
    // Without an owner the volume blocks again, which the slide below needs.
    m_charWorld->m_volumes.at(0).owner = nullptr;
    character->slideMove(Vector3(0, 0, 0), Vector3(0, 0, 3.5f));
    EXPECT_LT(character->getPosition().getZ(), 2.0f) << "the slide stops short of it";

    struct Case {
        Vector3 point;
        bool inside;
    };
    BlockingVolume box;
    box.kind = BlockingVolume::kBox;
    // The inverse brings a point into a unit box around the origin, where inside means within 0.5
    // on every axis. With a scale of 2 the box covers x from 4 to 6 and y from 0 to 2. x = 5.99
    // becomes 0.495 and is inside; 6.0 becomes 0.5, and the edge itself is outside.
    box.worldToBox = Zizuz::Math::inverse(Zizuz::Math::Matrix4::translation(Vector3(5, 1, 0)) *
                                          Zizuz::Math::Matrix4::scale(Vector3(2, 2, 2)));
    const Case cases[] = {{Vector3(5, 1, 0), true}, {Vector3(5.99f, 1, 0), true}, {Vector3(6.0f, 1, 0), false},
                          {Vector3(5, 2.5f, 0), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(box.contains(c.point), c.inside) << c.point.getX() << "," << c.point.getY();
    }
    // Switched off before it is added. The probe's end point lies inside the box and far from the
    // cylinder, so the path is free just because the box is inactive.
    box.active = 0;
    ASSERT_TRUE(m_charWorld->m_volumes.add(box));
    EXPECT_TRUE(character->probeMove(Vector3(5, 0, -3), Vector3(5, 0.5f, 0), nullptr)) << "an inactive volume";
}

// Running into a pushable character pushes it by 0.4 x the blocked step,
// unless the touch starts an encounter.
TEST_F(CharGroundTest, AnEncounterTouchPushesNobody) {
    addFloor();
    CharWork* player = makeCharacter(1, 1.8f, 0.4f);
    CharWork* other = makeCharacter(2, 1.8f, 0.4f);
    ASSERT_TRUE(player != nullptr && other != nullptr);
    other->m_charFlags2 |= 0x20;
    CollisionOwner body;
    // The record makes the box count as the other character's body, so a hit on the box is a touch
    // of that character.
    body.m_character = other;
    // The near face is at z = 1.5 - 0.4 = 1.1. At the end of the step to z = 1 the player would
    // reach 1.4, so the step is blocked.
    addBox(Vector3(0, 0.9f, 1.5f), Vector3(0.4f, 0.9f, 0.4f), 1, &body);
    for (bool records : {true, false}) {
        m_charWorld->m_touchRecords = records;
        // The push and the player's place are put back for each round, so the second result owes
        // nothing to the first.
        other->m_pushVelocity = Vector3(0, 0, 0);
        player->setPosition(Vector3(0, 0, 0));
        player->slideMove(Vector3(0, 0, 0), Vector3(0, 0, 1.0f));
        EXPECT_GE(m_charWorld->m_touches, 1);
        if (records) {
            EXPECT_FLOAT_EQ(Zizuz::Math::length(other->m_pushVelocity), 0.0f) << "the encounter takes the touch";
        } else {
            EXPECT_GT(other->m_pushVelocity.getZ(), 0.0f) << "pushed away along the touch";
        }
    }
}

// A ConstrainMove binds a node of the model: the character follows the
// node's moves as seen from where it stood at the binding, through the
// push pass's frame displacement; a node it does not have is reported.
TEST_F(CharGroundTest, AConstrainMoveMovesTheCharacterByItsNode) {
    addFloor();
    CharWork* character = makeCharacter(1, 1.8f, 0.4f);
    ASSERT_NE(character, nullptr);
    character->setPosition(Vector3(1, 0, 2));
    // Turned by 90 degrees, the model's +Z points along the world's +X. A displacement that
    // ignored the rotation would show up in Z instead.
    character->setRotation(Vector3(0, 1.5707964f, 0));
    Zizuz::PScene::PNode* node = character->addLocatorNode("Root", "MoveRoot");
    ASSERT_NE(node, nullptr);
    m_log.clear();
    character->setConstrainMove("NoSuchNode", 0, 0);
    // An unknown node is reported in the log and binds nothing.
    EXPECT_FALSE(character->isConstrainMoveBound());
    EXPECT_TRUE(m_log.contains(1, "ConstrainMove::NoSuchNode is not found.\n"));
    // Must come before the node is moved: where the node stands at the binding is what its later
    // moves are measured from.
    character->setConstrainMove("MoveRoot", 0, 0);
    ASSERT_TRUE(character->isConstrainMoveBound());
    // The node walks 1 forward in the model: the character, turned 90
    // degrees, walks 1 along +X.
    node->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Vector3(0, 0, 1))));
    // The update just stores the move in m_frameDisplacement. The character stays at x = 1 until
    // pushStep applies it, which brings it to 1 + 1 = 2.
    EXPECT_TRUE(character->updateConstrainMove());
    EXPECT_NEAR(character->m_frameDisplacement.getX(), 1.0f, 1e-5f);
    EXPECT_NEAR(character->m_frameDisplacement.getZ(), 0.0f, 1e-5f);
    character->pushStep(1.0f / 60.0f);
    EXPECT_NEAR(character->getPosition().getX(), 2.0f, 1e-4f) << "the push pass moves it";
    // The node moved without turning, so the character keeps its own rotation.
    EXPECT_NEAR(character->getRotation().getY(), 1.5707964f, 1e-4f);
    // Released by name.
    character->setConstrainMove("", 0, 0);
    EXPECT_FALSE(character->isConstrainMoveBound());
    EXPECT_FALSE(character->updateConstrainMove());
}

}  // namespace
