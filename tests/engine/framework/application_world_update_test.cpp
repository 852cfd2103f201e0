#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/framework/application_physics.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/camera_controller_component.h"
#include "engine/scene/node.h"
#include "engine/scene/octree_world.h"
#include "engine/serialization/world_matrix.h"
#include "engine/scene/spline_follower_component.h"
#include "engine/scene/timer_component.h"
#include "engine/terrain/sprite_collection.h"
#include "engine/terrain/terrain_pages.h"
#include "tests/engine/framework/framework_classes.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

// What the world update asked of physics, in order.
struct PhysicsCall {
    const char* what;
    float dt;
    float subStep;
};
std::vector<PhysicsCall> s_calls;

const Zizuz::PFramework::PApplicationPhysicsSteps kRecordingPhysics = {
    [](Zizuz::PPhysics::PPhysicsWorld&) {
        s_calls.push_back({"wait", 0, 0});
        return Zizuz::ZE_RESULT_NO_ERROR;
    },
    [](Zizuz::PPhysics::PPhysicsWorld&) { s_calls.push_back({"update", 0, 0}); },
    [](Zizuz::PPhysics::PPhysicsWorld&, float dt, float subStep) {
        s_calls.push_back({"start", dt, subStep});
        return Zizuz::ZE_RESULT_NO_ERROR;
    },
    [](Zizuz::PScripting::PScheduler&) { s_calls.push_back({"scheduler", 0, 0}); },
};

class WorldApplication : public FrameworkTest::RecordingApplication {
public:
    Zizuz::PHierarchy::POctreeWorld* getOctree() override { return octree; }
    Zizuz::PHierarchy::POctreeWorld* octree = nullptr;
};

class ApplicationWorldUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        FrameworkTest::ensureFrameworkClassesStarted();
        s_calls.clear();
        Zizuz::PFramework::setApplicationPhysicsSteps(&kRecordingPhysics);
        Zizuz::PTerrain::setTerrainSystemInitialized(true);
        ASSERT_EQ(m_app.world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.world.addCluster(&m_cluster);
        m_app.m_physicsWorld = &m_physics;
    }
    void TearDown() override {
        Zizuz::PFramework::setApplicationPhysicsSteps(nullptr);
        Zizuz::PTerrain::setTerrainSystemInitialized(false);
        m_app.world.removeCluster(&m_cluster);
        m_app.world.releaseClassEntries();
    }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const PhysicsCall& call : s_calls) {
            names.push_back(call.what);
        }
        return names;
    }
    Zizuz::PCluster m_cluster;
    Zizuz::PPhysics::PPhysicsWorld m_physics;
    WorldApplication m_app;
};

TEST_F(ApplicationWorldUpdate, PhysicsSubStepsFollowTheElapsedTime) {
    ASSERT_EQ(m_app.updateWorld(0.05f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(callNames(), (std::vector<std::string>{"update", "start"}));
    EXPECT_FLOAT_EQ(s_calls[1].dt, 0.05f);
    EXPECT_FLOAT_EQ(s_calls[1].subStep, 0.0125f);
    EXPECT_EQ(m_physics.m_simulationPending, 1);
    s_calls.clear();
    // The second call waits for the step the first started before writing back.
    ASSERT_EQ(m_app.updateWorld(0.02f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(callNames(), (std::vector<std::string>{"wait", "update", "start"}));
    EXPECT_FLOAT_EQ(s_calls[2].subStep, 0.01f);
    EXPECT_EQ(m_physics.m_simulationPending, 1);
}

TEST_F(ApplicationWorldUpdate, ZeroTimeSkipsTheTimedStepsButNaNDoesNot) {
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(s_calls.empty());
    ASSERT_EQ(m_app.updateWorld(std::numeric_limits<float>::quiet_NaN()), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"update", "start"}));
}

TEST_F(ApplicationWorldUpdate, TimersCountDownAndSplineFollowersMoveOnlyWhenTimePasses) {
    auto* timer = ZizuzTest::createObjects<Zizuz::PGameplay::PTimerComponent>(m_cluster);
    auto* follower = ZizuzTest::createObjects<Zizuz::PGameplay::PSplineFollowerComponent>(m_cluster);
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(follower, nullptr);
    timer->m_timeOut = 1.0f;
    timer->reset();
    follower->m_speed = 2.0f;
    ASSERT_EQ(m_app.updateWorld(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(timer->getRemaining(), 0.75f);
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(timer->getRemaining(), 0.75f);
    ASSERT_EQ(m_app.updateWorld(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(timer->isCounting());
}

TEST_F(ApplicationWorldUpdate, TerrainThatIsNotInitialisedAnswers21) {
    Zizuz::PTerrain::setTerrainSystemInitialized(false);
    EXPECT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
}

TEST_F(ApplicationWorldUpdate, WithoutAPhysicsWorldNothingIsStepped) {
    m_app.m_physicsWorld = nullptr;
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(s_calls.empty());
}

TEST_F(ApplicationWorldUpdate, AFailedStartKeepsTheRunningMark) {
    static const Zizuz::PFramework::PApplicationPhysicsSteps kRefusing = {
        kRecordingPhysics.waitForSimulation, kRecordingPhysics.update,
        [](Zizuz::PPhysics::PPhysicsWorld&, float, float) { return Zizuz::ZE_RESULT_NOT_INITIALIZED; },
        kRecordingPhysics.runScheduler};
    Zizuz::PFramework::setApplicationPhysicsSteps(&kRefusing);
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_physics.m_simulationPending, 0);
}

}  // namespace

namespace {

TEST(SpriteCollections, AddedInTheClusterAndEmptiedWhenRemoved) {
    FrameworkTest::ensureFrameworkClassesStarted();
    FrameworkTest::RecordingApplication app;
    Zizuz::PSprite::PSpriteCollection* first = app.addSpriteCollection(nullptr, nullptr, 3, true);
    Zizuz::PSprite::PSpriteCollection* second = app.addSpriteCollection(nullptr, nullptr, 2, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app.spriteCollections.count(), 2u);
    EXPECT_EQ(first->m_slots.count(), 3u);
    first->m_spriteCount = 2;
    first->m_usedCount = 2;
    first->m_slots[0].m_spriteIndex = 7;
    first->m_slots[0].m_nextFree = -1;
    // A collection that is not in the list changes nothing.
    Zizuz::PSprite::PSpriteCollection stranger;
    stranger.m_usedCount = 4;
    app.removeSpriteCollection(&stranger);
    EXPECT_EQ(app.spriteCollections.count(), 2u);
    EXPECT_EQ(stranger.m_usedCount, 4u);
    app.removeSpriteCollection(first);
    ASSERT_EQ(app.spriteCollections.count(), 1u);
    EXPECT_EQ(app.spriteCollections[0], second);
    EXPECT_EQ(first->m_spriteCount, 0u);
    EXPECT_EQ(first->m_usedCount, 0u);
    EXPECT_EQ(first->m_slots[0].m_nextFree, 1);
    EXPECT_EQ(first->m_slots[1].m_nextFree, 2);
    EXPECT_EQ(first->m_slots[0].m_spriteIndex, -1);
}

}  // namespace

namespace {

TEST_F(ApplicationWorldUpdate, CameraControllersWithoutScriptOrTargetTakeTheCameraInput) {
    auto* camera = ZizuzTest::createObjects<Zizuz::PGameplay::PCameraControllerComponent>(m_cluster);
    ASSERT_NE(camera, nullptr);
    const Zizuz::Math::Vector3 before = camera->m_controller.getDirection();
    Zizuz::PFramework::PInputMapper& mapper = m_app.getInputMapper();
    mapper.m_deltaX = 200;
    mapper.m_left = 1;
    // Cameras update whether or not time passed.
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    const Zizuz::Math::Vector3 after = camera->m_controller.getDirection();
    EXPECT_GT(Zizuz::Math::length(after - before), 0.01f);
}

}  // namespace

namespace {

TEST_F(ApplicationWorldUpdate, WorldMatricesFollowTheirNodesWithOrWithoutTime) {
    ZizuzTest::ensureWorkerPoolStarted();
    auto* node = static_cast<Zizuz::PScene::PNode*>(m_cluster.create(1, Zizuz::PScene::PNode::getStaticClassDescriptor(), 0));
    auto* world = static_cast<Zizuz::PWorldMatrix*>(m_cluster.create(1, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0));
    ASSERT_NE(node, nullptr);
    ASSERT_NE(world, nullptr);
    node->setLocalToWorldMatrix(world);
    node->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(3, 0, 0))));
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(world->m_matrix.getTranslation().getX(), 3.0f);
    node->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(5, 0, 0))));
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(world->m_matrix.getTranslation().getX(), 5.0f);
}

}  // namespace
