// A model whose cluster brings a physics character: built into a real Bullet
// world it walks its root over a static floor, and its release leaves no
// character behind in the world.
#include <gtest/gtest.h>

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include "engine/core/cluster.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/model_nodes.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tools/cluster/fixture_objects.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsCharacterController;
using Zizuz::PPhysics::PPhysicsWorld;

constexpr float kStep = 1.0f / 60.0f;

class ModelCharacter : public ZizuzTest::DaeModelTest {
protected:
    void SetUp() override {
        DaeModelTest::SetUp();
        m_world = ZizuzTools::make<PPhysicsWorld>(m_source);
        ASSERT_NE(m_world, nullptr);
        // A static floor whose top is at y = 0, of a model of its own.
        m_floor = FDaeController::createEmpty(&m_floorCluster, m_world);
        ASSERT_NE(m_floor, nullptr);
        const Matrix4 below = Matrix4::translation(Vector3(0.0f, -0.5f, 0.0f));
        Zizuz::PScene::PNode* root = m_floor->ensureRootNode(&below);
        const float half[3] = {20.0f, 0.5f, 20.0f};
        Zizuz::PPhysics::PPhysicsShape* box =
            createPhysicsShape(&m_floorCluster, Zizuz::PPhysics::ZE_PHYSICSSHAPE_BOX, half, nullptr, 0.0f);
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(m_floor->addCollisionBody(root, box, Zizuz::PPhysics::ZE_RIGIDBODYTYPE_STATIC, nullptr, 0.0f), 0);
    }
    void TearDown() override {
        releaseModel();
        if (m_floor != nullptr) {
            EXPECT_EQ(m_floor->release(), 0);
            delete m_floor;
        }
        m_floorCluster.releaseContents();
        DaeModelTest::TearDown();
    }
    // The character the model's data carries, walking at 2 per second.
    PPhysicsCharacterController* addSourceCharacter() {
        auto* character = ZizuzTools::make<PPhysicsCharacterController>(m_source);
        if (character != nullptr) {
            character->m_velocity = 2.0f;
            character->m_radius = 0.3f;
        }
        return character;
    }
    void walk(int frames) {
        for (int i = 0; i < frames; ++i) {
            m_model->update(kStep);
            ASSERT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(*m_world, kStep, false), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    Vector3 rootPlace() const { return m_model->getRootNode()->m_localMatrix.toMatrix4().getTranslation(); }

    PPhysicsWorld* m_world = nullptr;
    Zizuz::PCluster m_floorCluster;
    FDaeController* m_floor = nullptr;
};

TEST_F(ModelCharacter, TheCharacterOfTheModelsDataWalksItsRootThroughTheWorldAndLeavesWithIt) {
    PPhysicsCharacterController* source = addSourceCharacter();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(build(0, {}, m_world), nullptr);
    PPhysicsCharacterController* character = m_model->getCharacterController();
    ASSERT_NE(character, nullptr);
    EXPECT_NE(character, source);
    EXPECT_EQ(character->m_targetNode, m_model->getRootNode());
    EXPECT_EQ(character->m_world, m_world);
    EXPECT_EQ(m_world->m_characterControllers, character);
    EXPECT_FLOAT_EQ(character->m_velocity, 2.0f);
    EXPECT_FLOAT_EQ(character->m_radius, 0.3f);
    // The source stays out of the world: only the copy is listed.
    EXPECT_EQ(character->m_next, nullptr);
    EXPECT_EQ(source->m_world, nullptr);
    EXPECT_EQ(source->m_ghostObject, nullptr);
    ASSERT_NE(character->m_ghostObject, nullptr);
    const int objects = m_world->m_bulletWorld->getNumCollisionObjects();

    // Put where its owner stands, it waits there on the floor.
    const Matrix4 placed = Matrix4::translation(Vector3(1.0f, 0.0f, 2.0f));
    m_model->setRootMatrix(&placed);
    character->warpToTarget();
    character->m_velocity = 0.0f;
    walk(30);
    EXPECT_TRUE(character->m_isOnGround);
    EXPECT_NEAR(rootPlace().getX(), 1.0f, 1e-3f);
    EXPECT_NEAR(rootPlace().getZ(), 2.0f, 1e-3f);

    // Forward moves it along its root's +z at its speed.
    character->m_velocity = 2.0f;
    character->m_forward = 1.0f;
    walk(30);
    EXPECT_NEAR(rootPlace().getX(), 1.0f, 0.05f);
    EXPECT_NEAR(rootPlace().getZ(), 3.0f, 0.1f);
    EXPECT_NEAR(character->getPosition().getZ(), rootPlace().getZ(), 0.05f);

    releaseModel();
    EXPECT_EQ(m_world->m_characterControllers, nullptr);
    EXPECT_EQ(m_world->m_bulletWorld->getNumCollisionObjects(), objects - 1);
    // A step after the release must not reach the deleted character's action.
    EXPECT_EQ(Zizuz::PPhysics::stepPhysicsSynchronously(*m_world, kStep, false), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(ModelCharacter, NoCharacterWhenTheDataBringsNone) {
    ASSERT_NE(build(0, {}, m_world), nullptr);
    EXPECT_EQ(m_model->getCharacterController(), nullptr);
    EXPECT_EQ(m_world->m_characterControllers, nullptr);
}

TEST_F(ModelCharacter, NoCharacterWithoutAWorld) {
    // Nothing would ever move it, and its owner would stand still.
    ASSERT_NE(addSourceCharacter(), nullptr);
    ASSERT_NE(build(0, {}, nullptr), nullptr);
    EXPECT_EQ(m_model->getCharacterController(), nullptr);
}

TEST_F(ModelCharacter, ACharacterThatCannotBeBuiltIsLoggedAndLeftOut) {
    PPhysicsCharacterController* source = addSourceCharacter();
    ASSERT_NE(source, nullptr);
    source->m_height = 0.0f;
    ZizuzTest::RecordingSink sink;
    ASSERT_NE(build(0, {}, m_world), nullptr);
    EXPECT_TRUE(sink.contains(1, "character controller could not join the physics world"));
    EXPECT_EQ(m_model->getCharacterController(), nullptr);
    EXPECT_EQ(m_world->m_characterControllers, nullptr);
}

}  // namespace
