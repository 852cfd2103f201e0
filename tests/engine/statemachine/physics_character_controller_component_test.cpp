// The physics character component in a real Bullet world: bound to its
// entity's world matrix it walks on a floor, jumps and lands; a step of 0
// keeps a jump request; without a target it stays out of the world; a node
// scaled by 2 doubles the capsule; a disabled component never enters.
#include "engine/statemachine/physics_character_controller_component.h"

#include <gtest/gtest.h>

#include <string>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "engine/core/log.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "tests/engine/physics/physics_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Point3;
using Zizuz::Math::Vector3;
using Zizuz::PCharacter::PPhysicsCharacterControllerComponent;
using Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC;

// Sixty of these steps make one second, so frames(60) at a velocity of 2 should cover about 2
// units.
constexpr float kStep = 1.0f / 60.0f;

// The component is declared last and so destroyed first, while the physics world, the matrix and
// the entity it may still point at exist. Keep that order when adding members.
class PhysicsCharacterComponent : public ::testing::Test {
protected:
    // The floor is centred at y = -0.5 with 0.5 as its half height, so its top lies at -0.5 + 0.5
    // = 0. That is the height feet() is compared with. The world matrix is filled here but not
    // handed to the entity, so each test decides whether the component gets a target.
    void SetUp() override {
        ensurePhysicsTestsStarted();
        m_scene.addBox(Vector3(20, 0.5f, 20), Vector3(0, -0.5f, 0), ZE_RIGIDBODYTYPE_STATIC);
        m_world.setMatrix(Matrix4::identity());
        m_component.m_physicsWorld = &m_scene.m_world;
        m_component.m_controller.m_velocity = 2.0f;
    }
    // The matrix is given to the entity before bindScript runs, because binding is when the
    // component looks for something to drive and enters the world. A failed ASSERT in here leaves
    // only this helper; the calling test goes on.
    void bindToEntity() {
        m_entity.m_worldMatrix = &m_world;
        ASSERT_EQ(m_entity.addComponent(m_component), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_component.bindScript(nullptr, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The component moves first and the world is stepped after it by the same time, once per
    // frame, so character and simulation stay in step. A failed update ends this loop but not the
    // calling test.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(m_component.update(kStep), Zizuz::ZE_RESULT_NO_ERROR);
            m_scene.step(1, kStep);
        }
    }
    // The capsule's centre stands 1.0 above its lowest point: radius 0.6 plus half of the 0.8
    // height, 0.6 + 0.4 = 1.0. This holds only for the default, unscaled capsule.
    float feet() const { return m_component.getCurrentPosition().getY() - 1.0f; }

    TestWorld m_scene;
    Zizuz::PWorldMatrix m_world;
    Zizuz::PEntity m_entity;
    PPhysicsCharacterControllerComponent m_component;
};

TEST_F(PhysicsCharacterComponent, ItWalksOnTheFloorJumpsAndLands) {
    EXPECT_EQ(m_component.getCurrentPosition().getY(), 0.0f) << "no body yet";
    bindToEntity();
    ASSERT_EQ(m_component.m_controller.m_world, &m_scene.m_world);
    EXPECT_TRUE(m_component.m_enabled);
    m_component.setStartPosition(Point3(0, 0.05f, 0));
    ASSERT_EQ(m_component.m_controller.m_world, &m_scene.m_world) << "rebuilt at the new start";
    EXPECT_NEAR(m_component.getStartPosition().getY(), 0.05f, 1e-6f);
    // Half a second is given to settle on the floor before anything is measured.
    frames(30);
    EXPECT_TRUE(m_component.getIsOnGround());
    EXPECT_NEAR(feet(), 0.0f, 0.05f);

    m_component.setForward(1.0f);
    frames(60);
    // The absolute value leaves the walking direction along z open, and the bound of 1.5 leaves
    // room below the ideal 2 units.
    EXPECT_GT(std::fabs(m_component.getCurrentPosition().getZ()), 1.5f) << "about 2 in a second";
    EXPECT_NEAR(m_world.getMatrix().getTranslation().getY(), m_component.getCurrentPosition().getY(), 1e-3f)
        << "written back to the entity's world matrix";

    m_component.setForward(0.0f);
    m_component.jump();
    // No frame may run between jump() and this check, since the first step with real time is what
    // carries the request out. The loop below depends on the request surviving.
    EXPECT_EQ(m_component.update(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_component.m_controller.m_jump) << "a step of 0 keeps the request";
    float highest = feet();
    // The height is sampled after every frame for a third of a second and the maximum kept, so the
    // check holds even if the capsule is already falling again when the loop ends.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        highest = std::fmax(highest, feet());
    }
    EXPECT_GT(highest, 0.5f) << "it left the ground";
    frames(120);
    EXPECT_TRUE(m_component.getIsOnGround()) << "and landed";
    EXPECT_NEAR(feet(), 0.0f, 0.05f);
}

// The entity is added without a world matrix and no node is set. Binding still reports success;
// the missing target shows only in the null world pointer, in update() answering NOT_INITIALIZED
// and in a position of zero.
TEST_F(PhysicsCharacterComponent, WithoutAWorldMatrixOrNodeItStaysOutOfTheWorld) {
    ASSERT_EQ(m_entity.addComponent(m_component), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.bindScript(nullptr, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.m_controller.m_world, nullptr);
    EXPECT_EQ(m_component.update(kStep), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(m_component.getCurrentPosition().getX(), 0.0f);
}

TEST_F(PhysicsCharacterComponent, ANodeScaledByTwoDoublesTheCapsule) {
    Zizuz::PScene::PNode node;
    node.setLocalMatrix(Zizuz::PMatrix4(Matrix4::scale(Vector3(2, 2, 2))));
    // The node is the target here in place of an entity, so bindToEntity() is not used and the
    // scale must be set before binding builds the capsule.
    m_component.m_targetNode = &node;
    ASSERT_EQ(m_component.bindScript(nullptr, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_component.m_controller.m_ghostObject, nullptr);
    // Bullet hands the shape back as its base class, so the cast relies on the controller having
    // built a capsule. Bullet's half height covers the cylinder part without the caps, hence 2 *
    // 0.8 = 1.6 for the doubled value.
    auto* capsule = static_cast<btCapsuleShape*>(m_component.m_controller.m_ghostObject->getCollisionShape());
    EXPECT_FLOAT_EQ(capsule->getRadius(), 2.0f * 0.6f);
    EXPECT_FLOAT_EQ(capsule->getHalfHeight() * 2.0f, 2.0f * 0.8f);
    EXPECT_FLOAT_EQ(m_component.getCapsuleRadius(), 0.6f) << "the stored size stays unscaled";
    EXPECT_FLOAT_EQ(m_component.getCapsuleHeight(), 0.8f);
    EXPECT_EQ(m_component.m_controller.m_targetNode, &node);
}

TEST_F(PhysicsCharacterComponent, ADisabledComponentNeverEntersTheWorld) {
    // A rebuild while there is nothing to drive leaves the component disabled.
    m_component.setStartPosition(Point3(0, 1, 0));
    EXPECT_FALSE(m_component.m_enabled);
    // Binding now has a valid target and still returns no error, so the null world pointer below
    // comes from the cleared enabled flag alone.
    bindToEntity();
    EXPECT_EQ(m_component.m_controller.m_world, nullptr);
    m_component.setStartPosition(Point3(1, 2, 3));
    EXPECT_EQ(m_component.m_controller.m_world, nullptr) << "it only stores the position";
    EXPECT_EQ(m_component.getStartPosition().getZ(), 3.0f);
}

// Counts only level 2 lines containing "could not join", so other output during binding does not
// disturb the expected count of one. Every level is reported as enabled so that no line is held
// back.
class LineCatcher : public Zizuz::PTTYCallback {
public:
    void output(std::uint32_t level, const char* text) override {
        if (level == 2 && std::string(text).find("could not join") != std::string::npos) {
            ++m_lines;
        }
    }
    bool isLevelEnabled(std::uint32_t) override { return true; }
    int m_lines = 0;
};

TEST_F(PhysicsCharacterComponent, AFailedEntryIsReportedAndTheComponentStaysEnabled) {
    m_component.m_controller.m_radius = 0.0f;  // no capsule can be made of it
    LineCatcher catcher;
    // The catcher is a local object, so the earlier callback has to be put back before the test
    // ends. A failed ASSERT inside bindToEntity() returns only from that helper, so the restoring
    // call below still runs.
    Zizuz::PTTYCallback* previous = Zizuz::setTTYCallback(&catcher);
    bindToEntity();
    Zizuz::setTTYCallback(previous);
    EXPECT_EQ(catcher.m_lines, 1);
    EXPECT_EQ(m_component.m_controller.m_world, nullptr);
    EXPECT_TRUE(m_component.m_enabled) << "as the rebuild leaves it whatever the addition returned";
    // An enabled component that failed to enter the world answers update() just as one without a
    // target does.
    EXPECT_EQ(m_component.update(kStep), Zizuz::ZE_RESULT_NOT_INITIALIZED);
}

}  // namespace
