/*
 * Drives an application's updateWorld with chosen time steps and checks which parts of the world
 * move, in what order, and with which result. Most tests share a fixture that swaps the physics
 * steps for recorders writing to one file-level log, and puts its cluster into the application's
 * world, so objects created in that cluster are reached by the update. A test typically builds
 * objects, runs a step of zero and a step with time, and compares the state after each. Steps of
 * zero separate the work that needs time from the work done on paused frames, while NaN, infinite
 * and negative steps probe the edges. Objects on a test's stack must be unhooked from the
 * longer-lived application or cluster before the test returns. The sprite collection test stands
 * apart, with an application of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/animation/time_controller.h"
#include "engine/core/timer.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/attachable_component.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/event_queue.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/spawner.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"
#include "engine/scene/trigger_receiver_component.h"
#include "engine/scene/utility_hierarchy.h"
#include "engine/framework/application_physics.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/camera_controller_component.h"
#include "engine/scene/node.h"
#include "engine/scene/octree_world.h"
#include "engine/serialization/world_matrix.h"
#include "engine/scene/spline_follower_component.h"
#include "engine/scene/timer_component.h"
#include "engine/scene/utility_sprite.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/sprite/texture_atlas.h"
#include "tests/engine/sprite/sprite_test_support.h"
#include "tools/cluster/sprite_fixture.h"
#include "engine/terrain/terrain_pages.h"
#include "engine/terrain/utility_terrain.h"
#include "tests/engine/framework/framework_classes.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

// What the world update asked of physics, in order.
struct PhysicsCall {
    const char* what;
    // Holds the step's time for "end" entries; the other entries have no time to record and store
    // 0.
    float dt;
};
// Shared by the recorders and the tests. SetUp empties it, and a test that checks several updates
// clears it between them, since entries otherwise pile up.
std::vector<PhysicsCall> s_calls;
// What the recorded "begin" step answers. A test sets it to make the collection of physics results
// fail, and TearDown puts it back so that the failure does not leak into the next test.
Zizuz::PResult s_beginResult = Zizuz::ZE_RESULT_NO_ERROR;

const Zizuz::PFramework::PApplicationPhysicsSteps kRecordingPhysics = {
    [](Zizuz::PPhysics::PPhysicsWorld&) {
        s_calls.push_back({"begin", 0});
        return s_beginResult;
    },
    [](Zizuz::PPhysics::PPhysicsWorld&, float dt) {
        s_calls.push_back({"end", dt});
        return Zizuz::ZE_RESULT_NO_ERROR;
    },
    [](Zizuz::PScripting::PScheduler&) { s_calls.push_back({"scheduler", 0}); },
};

// Lets a test hand the update an octree world of its own. The pointer is not owned: it stays null
// unless a test sets it, and that test must clear it before its octree goes away.
class WorldApplication : public FrameworkTest::RecordingApplication {
public:
    Zizuz::PHierarchy::POctreeWorld* getOctree() override { return octree; }
    Zizuz::PHierarchy::POctreeWorld* octree = nullptr;
};

// Gives each test a fresh application whose world contains m_cluster and whose physics steps are
// recorded. A test creates its objects in m_cluster for the update to find them.
class ApplicationWorldUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        FrameworkTest::ensureFrameworkClassesStarted();
        s_calls.clear();
        // Installed process-wide rather than per application, which is why TearDown has to take it
        // out again.
        Zizuz::PFramework::setApplicationPhysicsSteps(&kRecordingPhysics);
        // The update refuses to run while the terrain system is not initialized, even in tests
        // that have no terrain, so it is started here for all of them.
        ASSERT_EQ(Zizuz::PTerrain::getUtilityTerrain().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_app.world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
        m_app.world.addCluster(&m_cluster);
        m_app.m_physicsWorld = &m_physics;
    }
    // Undoes SetUp's process-wide changes and takes the cluster out of the world while both still
    // exist. The result of terminate is not checked, because one test has already terminated the
    // terrain by the time this runs.
    void TearDown() override {
        Zizuz::PFramework::setApplicationPhysicsSteps(nullptr);
        s_beginResult = Zizuz::ZE_RESULT_NO_ERROR;
        Zizuz::PTerrain::getUtilityTerrain().terminate();
        m_app.world.removeCluster(&m_cluster);
        m_app.world.releaseClassEntries();
    }
    // Copies the names into strings so that a comparison with an expected list goes by their text
    // and not by the addresses of the literals.
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const PhysicsCall& call : s_calls) {
            names.push_back(call.what);
        }
        return names;
    }
    // Updates advance the process-wide animation clock: it goes back as it was.
    struct ClockScope {
        // Read when the fixture is constructed, before SetUp, and written back when it is
        // destroyed, after TearDown. No update made by a test falls outside that span.
        double saved = Zizuz::PAnimation::PTimeController::saveGlobalTime();
        ~ClockScope() { Zizuz::PAnimation::PTimeController::restoreGlobalTime(saved); }
    } m_clock;
    // Declared before m_app and so destroyed after it: the application never outlives the cluster
    // and physics world it was given pointers to.
    Zizuz::PCluster m_cluster;
    Zizuz::PPhysics::PPhysicsWorld m_physics;
    WorldApplication m_app;
};

// The last step is collected early and the next one started late, with the
// update's time; a failed collection ends the update.
TEST_F(ApplicationWorldUpdate, PhysicsIsCollectedEarlyAndStartedLate) {
    ASSERT_EQ(m_app.updateWorld(0.05f), Zizuz::ZE_RESULT_NO_ERROR);
    // The whole list is compared, so an extra, missing or swapped call fails. No "scheduler" entry
    // is expected, as this test gives the application no script scheduler.
    ASSERT_EQ(callNames(), (std::vector<std::string>{"begin", "end"}));
    EXPECT_FLOAT_EQ(s_calls[1].dt, 0.05f);
    s_calls.clear();
    // With "begin" failing, the update must hand back that same result and must not reach "end",
    // so the second log has a single entry.
    s_beginResult = Zizuz::ZE_RESULT_NOT_INITIALIZED;
    EXPECT_EQ(m_app.updateWorld(0.02f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"begin"}));
}

// The particles of the application's budget blocks move on when time passes;
// spawned emitter instances go to the first block.
TEST_F(ApplicationWorldUpdate, ParticlesOfTheApplicationsBlocksAreSimulatedWhenTimePasses) {
    ZizuzTest::ensureWorkerPoolStarted();
    EXPECT_EQ(Zizuz::PGameplay::PSpawner::s_emitterBudgetBlock, &m_app.m_particleBudgetBlocks[0]);
    auto* emitter = static_cast<Zizuz::PParticle::PEmitter*>(static_cast<Zizuz::PBase*>(
        m_cluster.create(1, Zizuz::PParticle::PEmitter::getStaticClassDescriptor(), 0)));
    ASSERT_NE(emitter, nullptr);
    ASSERT_EQ(emitter->m_elements.pushBack(Zizuz::PParticle::getPositionVelocityLifetimeElement()),
              Zizuz::ZE_RESULT_NO_ERROR);
    // Room for 16 particles leaves the 5 emitted below well under the limit, so the count depends
    // on the rate and the time alone.
    emitter->m_particleSystemSize = 16;
    // At 100 particles a second, the step of 0.05 s below emits 100 * 0.05 = 5 particles.
    emitter->m_emissionRate = 100;
    auto* instance = static_cast<Zizuz::PParticle::PEmitterInstance*>(emitter->createInstance(&m_cluster, nullptr));
    const float origin[3] = {0, 0, 0};
    ASSERT_EQ(instance->attachWithMaterialAt(&m_cluster, nullptr, origin, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // Uses a block other than the first, which shows that the update does not stop at the block
    // spawners use.
    Zizuz::PParticle::PParticleBudgetBlock& block = m_app.m_particleBudgetBlocks[2];
    ASSERT_EQ(block.addEmitterInstance(instance), Zizuz::ZE_RESULT_NO_ERROR);
    // Laid out after the instance was added, so that the layout takes it into account.
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.updateWorld(0.05f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(instance->m_published.m_population, 5u);
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    // The index switches when the block is processed: 1 after the first update, still 1 after the
    // step of zero, and back to 0 after the NaN step. It tells a skipped step from one that ran
    // and emitted nothing, which the population of 5 alone cannot.
    EXPECT_EQ(block.m_currentBufferIndex, 1u) << "no time, no processing";
    EXPECT_EQ(instance->m_published.m_population, 5u) << "the last particles are shown again";
    ASSERT_EQ(m_app.updateWorld(std::numeric_limits<float>::quiet_NaN()), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_currentBufferIndex, 0u) << "a step that is not a number is processed";
    EXPECT_EQ(instance->m_published.m_population, 5u) << "and emits nothing";
    // The instance lives in the cluster and the block in the application, so the link between them
    // is cut here, before either is torn down.
    block.removeEmitterInstance(instance);
}

// NaN is unequal to zero but also not greater than zero. The expected calls therefore pin the
// condition down: a check for a step above zero would skip physics here, while a check for a step
// other than zero runs it.
TEST_F(ApplicationWorldUpdate, ZeroTimeSkipsTheTimedStepsButNaNDoesNot) {
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(s_calls.empty());
    ASSERT_EQ(m_app.updateWorld(std::numeric_limits<float>::quiet_NaN()), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"begin", "end"}));
}

// A timer on an entity whose connector logs the events it hears.
TEST_F(ApplicationWorldUpdate, TimersCountDownOnlyWhenTimePassesAndTellTheirEntity) {
    auto* timer = ZizuzTest::createObjects<Zizuz::PGameplay::PTimerComponent>(m_cluster);
    auto* entity = ZizuzTest::createObjects<Zizuz::PEntity>(m_cluster);
    auto* connector = ZizuzTest::createObjects<Zizuz::PEvent::PEventConnectorComponent>(m_cluster);
    auto* handler = ZizuzTest::createObjects<Zizuz::PEvent::PEventHandler>(m_cluster);
    auto* action = ZizuzTest::createObjects<ZizuzTest::PTestEventAction>(m_cluster);
    ASSERT_TRUE(timer && entity && connector && handler && action);
    std::vector<std::string> heard;
    // The handler must carry the name of the event the timer sends; the log entry checked at the
    // end contains the same name.
    Zizuz::PString::assign(handler->m_eventName.m_buffer, "TimerElapsed");
    action->m_label = "connector";
    action->m_log = &heard;
    // Builds the chain the event travels: the timer tells its entity, the entity's connector holds
    // the handler, and the handler runs the action that writes to the log.
    ASSERT_EQ(handler->m_actions.pushBack(action), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(connector->m_handlers.pushBack(handler), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(entity->addComponent(*connector), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(entity->addComponent(*timer), Zizuz::ZE_RESULT_NO_ERROR);
    timer->m_timeOut = 1.0f;
    // Called after the time-out is set, so that the countdown starts from 1.0. The step of 0.25
    // then leaves 0.75, and the step of zero must not change that.
    timer->reset();
    ASSERT_EQ(m_app.updateWorld(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(timer->getRemaining(), 0.75f);
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(timer->getRemaining(), 0.75f);
    EXPECT_TRUE(heard.empty());
    // A step of 1.0 is more than the 0.75 left, so the timer runs out within this update, stops
    // counting and sends its event once.
    ASSERT_EQ(m_app.updateWorld(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(timer->isCounting());
    EXPECT_EQ(heard, std::vector<std::string>{"connector:TimerElapsed:-1"});
    // The log the action writes to is a local of this test, while the handler and connector live
    // on in the cluster. Emptying the arrays breaks the chain to it.
    handler->m_actions.reset();
    connector->m_handlers.reset();
}

// Queued events reach their handler after the physics write-back and before
// the scripts on frames with time, and at the end of every update; one event
// queued each frame for longer than the queue holds never fills it.
TEST_F(ApplicationWorldUpdate, QueuedEventsAreDeliveredEveryUpdate) {
    Zizuz::PScripting::PScheduler scheduler;
    // A pointer to a local: it is set back to null at the end of the test because m_app outlives
    // this scheduler.
    m_app.scriptScheduler = &scheduler;
    Zizuz::PEvent::PEventHandler handler;
    ZizuzTest::PTestEventAction action;
    std::vector<std::string> heard;
    action.m_label = "queued";
    action.m_log = &heard;
    // Writes into the physics log, so that the delivery of the event can be ordered against the
    // physics and scheduler steps. The separate heard list holds what was delivered.
    action.m_reaction = [](void*, const Zizuz::PEvent::PEventData&) { s_calls.push_back({"event", 0}); };
    ASSERT_EQ(handler.m_actions.pushBack(&action), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PEvent::PEventData event;
    event.setEventName("Footstep");

    ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&handler, event), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    // The event sits between "begin" and "scheduler": scripts run after the handlers have reacted,
    // and the next physics step starts after both.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"begin", "event", "scheduler", "end"}));
    EXPECT_EQ(heard, std::vector<std::string>{"queued:Footstep:-1"});
    // An empty queue together with a single entry in heard shows that the delivery at the end of
    // the update does not repeat the one made earlier.
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 0u);

    // A paused world still delivers, at the end of the update.
    heard.clear();
    ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&handler, event), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(heard, std::vector<std::string>{"queued:Footstep:-1"});

    heard.clear();
    // Taking the count from the queue's capacity keeps the loop longer than the queue even if that
    // capacity changes.
    const std::uint32_t frames = Zizuz::PEvent::kEventQueueEntries + 44;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&handler, event), Zizuz::ZE_RESULT_NO_ERROR) << frame;
        // Even frames are paused and odd ones last 1/60 s, so both kinds of update have to empty
        // the queue in turn.
        ASSERT_EQ(m_app.updateWorld(frame % 2 == 0 ? 0.0f : 1.0f / 60.0f), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // One delivery for each queued event: a lost one makes the count too low and a repeated one
    // too high.
    EXPECT_EQ(heard.size(), frames);
    m_app.scriptScheduler = nullptr;
    // The action is on the stack and not owned by the array, so the pointer is dropped before the
    // handler is destroyed.
    handler.m_actions.reset();
}

TEST_F(ApplicationWorldUpdate, TerrainThatIsNotInitialisedAnswers21) {
    // Undoes what SetUp started. The update is then tried with and without time, because the
    // refusal must not depend on the step.
    ASSERT_EQ(Zizuz::PTerrain::getUtilityTerrain().terminate(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(Zizuz::PTerrain::isTerrainSystemInitialized());
    EXPECT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
}

TEST_F(ApplicationWorldUpdate, WithoutAPhysicsWorldNothingIsStepped) {
    // A missing physics world is a valid state: the update succeeds and leaves out both "begin"
    // and "end", even though time passes.
    m_app.m_physicsWorld = nullptr;
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(s_calls.empty());
}

}  // namespace

namespace {

TEST(SpriteCollections, AddedInTheClusterAndEmptiedWhenRemoved) {
    FrameworkTest::ensureFrameworkClassesStarted();
    SpriteTest::ensureSpritesStarted();
    // Declared before the application, so the effect and material built into it outlive the
    // collections that use them.
    Zizuz::PCluster materials;
    ZizuzTools::SpriteFixture fixture;
    ASSERT_TRUE(ZizuzTools::buildSpriteEffect(materials, fixture));
    FrameworkTest::RecordingApplication app;
    // A collection that cannot be set up is deleted again: nothing is added.
    EXPECT_EQ(app.addSpriteCollection(nullptr, fixture.m_material, 3, true), nullptr);
    // Each of the two failing calls leaves out one required argument, and the count of 0
    // afterwards covers both.
    EXPECT_EQ(app.addSpriteCollection(fixture.m_texture, nullptr, 3, true), nullptr);
    EXPECT_EQ(app.spriteCollections.count(), 0u);
    Zizuz::PSprite::PSpriteCollection* first = app.addSpriteCollection(fixture.m_texture, fixture.m_material, 3, true);
    // Differs from the first in size and sorting, and stays behind later to show that a removal
    // takes out the collection asked for and not its neighbour.
    Zizuz::PSprite::PSpriteCollection* second = app.addSpriteCollection(fixture.m_texture, fixture.m_material, 2, false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(app.spriteCollections.count(), 2u);
    EXPECT_EQ(first->getMaxSpriteCount(), 3u);
    EXPECT_TRUE(first->m_sort);
    // Every collection draws the sprite module's quad.
    EXPECT_EQ(first->m_mesh, Zizuz::PSprite::getSpriteQuadMesh());
    // Sprites are added between map and unmap. The IDs come out in order from 0, which fills two
    // of the three places before the removal below.
    ASSERT_EQ(first->map(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(first->addSprite(), 0);
    EXPECT_EQ(first->addSprite(), 1);
    ASSERT_EQ(first->unmap(), Zizuz::ZE_RESULT_NO_ERROR);
    // A collection that is not in the list changes nothing.
    Zizuz::PSprite::PSpriteCollection stranger;
    // Set by hand as a marker: had the removal emptied a collection it does not know, this 4 would
    // have become 0.
    stranger.m_currentSpriteCount = 4;
    app.removeSpriteCollection(&stranger);
    EXPECT_EQ(app.spriteCollections.count(), 2u);
    EXPECT_EQ(stranger.m_currentSpriteCount, 4u);
    app.removeSpriteCollection(first);
    ASSERT_EQ(app.spriteCollections.count(), 1u);
    EXPECT_EQ(app.spriteCollections[0], second);
    // Still readable after the removal: the collection leaves the list and is emptied, but the
    // object itself stays in place.
    EXPECT_EQ(first->getCurrentSpriteCount(), 0u);
    EXPECT_EQ(first->m_nextAvailableSpriteID, 0u);
    // With the next free ID at 0, the map links the free records in a chain, 0 to 1 and 1 to 2.
    // That is the order in which a newly set up collection hands out its IDs, so the two used
    // places are free again.
    EXPECT_EQ(first->m_indexMap[0], 1u);
    EXPECT_EQ(first->m_indexMap[1], 2u);
    EXPECT_EQ(first->m_reverseIndexMap[0], Zizuz::PSprite::PSpriteCollection::kFreeRecord);
}

}  // namespace

namespace {

TEST_F(ApplicationWorldUpdate, CameraControllersWithoutScriptOrTargetTakeTheCameraInput) {
    auto* camera = ZizuzTest::createObjects<Zizuz::PGameplay::PCameraControllerComponent>(m_cluster);
    ASSERT_NE(camera, nullptr);
    // Kept as a copy, so that the direction after the update is compared with the real starting
    // direction and not with a fixed value.
    const Zizuz::Math::Vector3 before = camera->m_controller.getDirection();
    Zizuz::PFramework::PInputMapper& mapper = m_app.getInputMapper();
    // The input is written straight into the mapper, in place of real device events; the update
    // then passes it on to the camera.
    mapper.m_deltaX = 200;
    mapper.m_left = 1;
    // Cameras update whether or not time passed.
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    const Zizuz::Math::Vector3 after = camera->m_controller.getDirection();
    // Measures how far the direction moved and not which way, so the test does not depend on the
    // sign of the turn.
    EXPECT_GT(Zizuz::Math::length(after - before), 0.01f);
}

}  // namespace

namespace {

TEST_F(ApplicationWorldUpdate, AttachPointsFollowTheirPoseMatrixWithOrWithoutTime) {
    using Zizuz::Math::Matrix4;
    using Zizuz::Math::Vector3;
    Zizuz::PGeometry::PMesh mesh;
    ASSERT_EQ(mesh.m_defaultPose.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(mesh.m_matrixParents.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    mesh.m_defaultPose[0] = Zizuz::PMatrix4(Matrix4::translation(Vector3(1, 0, 0)));
    mesh.m_defaultPose[1] = Zizuz::PMatrix4(Matrix4::translation(Vector3(0, 2, 0)));
    // A parent of -1 marks the root. Matrix 1 hangs below matrix 0, so its place is the sum of
    // both translations and the placement: (1, 0, 0) + (0, 2, 0) + (0, 0, 10) = (1, 2, 10).
    mesh.m_matrixParents[0] = -1;
    mesh.m_matrixParents[1] = 0;
    Zizuz::PRendering::PMeshInstance instance(&mesh);
    Zizuz::PWorldMatrix placement;
    placement.setMatrix(Matrix4::translation(Vector3(0, 0, 10)));
    instance.m_localToWorldMatrix = &placement;
    Zizuz::PWorldMatrix follower;
    auto* point = ZizuzTest::createObjects<Zizuz::PRendering::PMeshInstanceAttachPoint>(m_cluster);
    ASSERT_NE(point, nullptr);
    point->m_destination = &follower;
    point->m_source = &instance;
    // Follows the child matrix, so that the result depends on the parent's pose and the instance's
    // placement as well as on its own.
    point->m_sourceMatrixIndex = 1;

    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    const Vector3 paused = follower.m_matrix.getTranslation();
    EXPECT_FLOAT_EQ(paused.getX(), 1.0f);
    EXPECT_FLOAT_EQ(paused.getY(), 2.0f);
    EXPECT_FLOAT_EQ(paused.getZ(), 10.0f);
    // Moves the parent and not the followed matrix. The expected x of 4 can only arrive through
    // the parent chain, which shows that poses are combined anew.
    instance.setPoseTransform(0, Zizuz::PMatrix4(Matrix4::translation(Vector3(4, 0, 0))));
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(follower.m_matrix.getTranslation().getX(), 4.0f);
}

TEST_F(ApplicationWorldUpdate, WorldMatricesFollowTheirNodesWithOrWithoutTime) {
    ZizuzTest::ensureWorkerPoolStarted();
    auto* node = static_cast<Zizuz::PScene::PNode*>(m_cluster.create(1, Zizuz::PScene::PNode::getStaticClassDescriptor(), 0));
    auto* world = static_cast<Zizuz::PWorldMatrix*>(m_cluster.create(1, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0));
    ASSERT_NE(node, nullptr);
    ASSERT_NE(world, nullptr);
    node->setLocalToWorldMatrix(world);
    // Only the node's local matrix is set. The linked world matrix has to receive the value from
    // the update, once on a paused frame and once, with a new value, on a frame with time.
    node->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(3, 0, 0))));
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    // Exact comparison is fine here: 3 and 5 have exact float values and the node has no parent
    // that could add rounding.
    EXPECT_EQ(world->m_matrix.getTranslation().getX(), 3.0f);
    node->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(5, 0, 0))));
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(world->m_matrix.getTranslation().getX(), 5.0f);
}

}  // namespace

namespace {

TEST_F(ApplicationWorldUpdate, TheAnimationClockAdvancesByFiniteStepsAndNotBackwards) {
    using Zizuz::PAnimation::PTimeController;
    // A step that is not a number passes time for the rest of the update
    // but would leave the clock without a value for the rest of the run.
    ASSERT_EQ(m_app.updateWorld(std::numeric_limits<float>::quiet_NaN()), Zizuz::ZE_RESULT_NO_ERROR);
    // An infinite step would make the clock infinite for good, just as NaN would spoil it, so it
    // must be ignored by the clock too.
    ASSERT_EQ(m_app.updateWorld(std::numeric_limits<float>::infinity()), Zizuz::ZE_RESULT_NO_ERROR);
    const float start = PTimeController::getGlobalTime();
    // Checked first, because the sums below mean nothing if the clock has already lost its value.
    ASSERT_TRUE(std::isfinite(start));
    ASSERT_EQ(m_app.updateWorld(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(PTimeController::getGlobalTime(), start + 0.25f);
    // A negative step leaves the clock and still runs the rest of the update.
    s_calls.clear();
    // Physics still runs for a negative step, so "time passes" means a step other than zero, while
    // the clock alone also asks that it be finite and not negative.
    ASSERT_EQ(m_app.updateWorld(-0.5f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(PTimeController::getGlobalTime(), start + 0.25f);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"begin", "end"}));
}

TEST_F(ApplicationWorldUpdate, SplineFollowersTravelOnlyWhenTimePasses) {
    Zizuz::PGameplay::PSpline spline;
    ASSERT_EQ(spline.m_controlPoints.resize(2), Zizuz::ZE_RESULT_NO_ERROR);
    spline.m_controlPoints[0] = Zizuz::Math::Vector3(0, 0, 0);
    spline.m_controlPoints[1] = Zizuz::Math::Vector3(0, 0, 10);
    // Has to follow the setting of the control points, since the table is built from them. The
    // line is 10 units long, far more than the 1.5 travelled here.
    ASSERT_EQ(spline.buildSampleTable(), Zizuz::ZE_RESULT_NO_ERROR);
    auto* follower = ZizuzTest::createObjects<Zizuz::PGameplay::PSplineFollowerComponent>(m_cluster);
    ASSERT_NE(follower, nullptr);
    follower->m_spline = &spline;
    follower->m_speed = 2.0f;
    ASSERT_EQ(m_app.updateWorld(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    // Distance is speed times time: 2.0 * 0.25 = 0.5. The step of zero adds nothing, and the step
    // of 0.5 adds 1.0, which makes 1.5.
    EXPECT_FLOAT_EQ(follower->m_distanceTravelled, 0.5f);
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(follower->m_distanceTravelled, 0.5f);
    ASSERT_EQ(m_app.updateWorld(0.5f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(follower->m_distanceTravelled, 1.5f);
    // The spline is a local of this test and the follower lives on in the cluster, so the pointer
    // must not be left behind.
    follower->m_spline = nullptr;
}

// A unit trigger at x = 10 and a quarry whose small box sits 5 above its
// entity, so that at the identity (its first previous place) it is outside.
TEST_F(ApplicationWorldUpdate, TriggersTestTheirQuarriesOnlyWhenTimePasses) {
    using Zizuz::Math::Matrix4;
    using Zizuz::Math::Vector3;
    auto* trigger = ZizuzTest::createObjects<Zizuz::PGameplay::PTrigger>(m_cluster);
    auto* triggerMatrix = ZizuzTest::createObjects<Zizuz::PWorldMatrix>(m_cluster);
    auto* entity = ZizuzTest::createObjects<Zizuz::PEntity>(m_cluster);
    auto* entityMatrix = ZizuzTest::createObjects<Zizuz::PWorldMatrix>(m_cluster);
    auto* quarry = ZizuzTest::createObjects<Zizuz::PGameplay::PQuarryComponent>(m_cluster);
    auto* receiver = ZizuzTest::createObjects<Zizuz::PGameplay::PTriggerReceiverComponent>(m_cluster);
    ASSERT_TRUE(trigger && triggerMatrix && entity && entityMatrix && quarry && receiver);
    triggerMatrix->setMatrix(Matrix4::translation(Vector3(10, 0, 0)));
    trigger->m_localToWorldMatrix = triggerMatrix;
    Zizuz::PGameplay::PTriggerReceiverComponent* receivers[] = {receiver};
    // Hands the trigger a list of one receiver. It is released with the same function family at
    // the end of the test.
    ASSERT_EQ(Zizuz::PEngineArrayStorage::adoptSharray(&trigger->m_triggerReceivers, receivers, 1, false),
              Zizuz::ZE_RESULT_NO_ERROR);
    entityMatrix->setMatrix(Matrix4::translation(Vector3(10, -5, 0)));
    entity->setWorldMatrix(entityMatrix);
    // The box reaches from 4.9 to 5.1 in y, relative to the entity. With the entity at (10, -5,
    // 0), it is centred on (10, 0, 0), where the trigger is; at the identity it would be centred
    // on (0, 5, 0), outside.
    quarry->m_min = Vector3(-0.1f, 4.9f, -0.1f);
    quarry->m_size = Vector3(0.2f, 0.2f, 0.2f);
    ASSERT_EQ(entity->addComponent(*quarry), Zizuz::ZE_RESULT_NO_ERROR);

    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    // The quarry is already inside, but without time it is not tested, so the entry shows up in
    // the next update.
    EXPECT_EQ(receiver->m_entryCount, 0u);
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(receiver->m_entryCount, 1u);
    // Takes the box to x = 20, clear of the trigger. The paused update must keep the old count,
    // and the one with time notices the exit.
    entityMatrix->setMatrix(Matrix4::translation(Vector3(20, -5, 0)));
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(receiver->m_entryCount, 1u);
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    // The count goes back to 0, so it stands for the quarries inside at the moment and not for the
    // entries made so far.
    EXPECT_EQ(receiver->m_entryCount, 0u);
    Zizuz::PEngineArrayStorage::releaseSharray(&trigger->m_triggerReceivers, false);
}

// Two records in each tree of a world over the unit box, one of each moved
// to another octant: frames with time re-sort the dynamic tree only.
TEST_F(ApplicationWorldUpdate, FramesWithTimeResortTheDynamicTreeAndFramesWithoutBoth) {
    using Zizuz::PHierarchy::POctree;
    using Zizuz::PHierarchy::POctreeData;
    // Started by the test itself, as the fixture does not do it. The inner block ends before
    // terminate, so the octree world is gone by then.
    ASSERT_EQ(Zizuz::PHierarchy::getUtilityHierarchy().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    {
        Zizuz::PHierarchy::POctreeWorld octree;
        // Both roots cover -1 to 1 on each axis, so a point at -0.5 or 0.5 lies in the middle of
        // an octant, away from the dividing planes.
        for (POctree* root : {&octree.m_octree, &octree.m_dynamicOctree}) {
            root->m_center = Zizuz::Math::Vector3(0, 0, 0);
            root->m_halfSize = Zizuz::Math::Vector3(1, 1, 1);
        }
        // Records of one world matrix share their leaf: each has its own.
        Zizuz::PWorldMatrix matrices[4];
        Zizuz::PRendering::PMeshInstanceBounds bounds[4];
        for (int index = 0; index < 4; ++index) {
            matrices[index].setMatrix(Zizuz::Math::Matrix4::identity());
            bounds[index].m_worldMatrix = &matrices[index];
        }
        // Gives a record a box of no size at the centre. With an identity world matrix the point
        // is also its world position, so exactly one octant can hold it.
        auto place = [&](int index, const Zizuz::Math::Vector3& centre) {
            for (int axis = 0; axis < 3; ++axis) {
                bounds[index].m_size[axis] = 0.0f;
                bounds[index].m_min[axis] = centre[axis];
            }
        };
        place(0, {-0.5f, -0.5f, -0.5f});
        place(1, {0.5f, 0.5f, 0.5f});
        place(2, {-0.5f, -0.5f, -0.5f});
        place(3, {0.5f, 0.5f, 0.5f});
        POctreeData still(&bounds[0]);
        POctreeData stillOther(&bounds[1]);
        POctreeData moving(&bounds[2]);
        POctreeData movingOther(&bounds[3]);
        // Two records in opposite corners make each tree split, which gives the records different
        // leaves to move between and leaves something to merge later.
        ASSERT_EQ(octree.m_octree.insertObject(&still), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(octree.m_octree.insertObject(&stillOther), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(octree.m_dynamicOctree.insertObject(&moving), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(octree.m_dynamicOctree.insertObject(&movingOther), Zizuz::ZE_RESULT_NO_ERROR);
        // Remembered before the move, to tell a record that was sorted again from one that stayed
        // where it was.
        const POctree* stillWasIn = still.m_octree;
        const POctree* movingWasIn = moving.m_octree;
        place(0, {-0.5f, 0.5f, -0.5f});
        place(2, {-0.5f, 0.5f, -0.5f});
        // Refreshes the position the record keeps after its bounds changed. This alone does not
        // move it to another leaf; that is left to the update.
        still.updateCachedPosition();
        moving.updateCachedPosition();
        m_app.octree = &octree;

        ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_NE(moving.m_octree, movingWasIn);
        // At (-0.5, 0.5, -0.5) y is the one positive axis, and the octant for that is child 2. The
        // static record moves to the child of the same number on the paused frame.
        EXPECT_EQ(moving.m_octree, &octree.m_dynamicOctree.child(2));
        EXPECT_EQ(still.m_octree, stillWasIn) << "the static tree waits for a frame without time";
        ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(still.m_octree, &octree.m_octree.child(2));

        // Emptied trees are merged: the dynamic one on a frame with time.
        ASSERT_EQ(POctree::removeObject(&movingOther), Zizuz::ZE_RESULT_NO_ERROR);
        // Each tree now has one record left, which needs no children. The removal does not merge
        // them by itself: the static tree keeps its children through the frame with time.
        ASSERT_EQ(POctree::removeObject(&stillOther), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(octree.m_dynamicOctree.hasChildren());
        EXPECT_TRUE(octree.m_octree.hasChildren());
        ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(octree.m_octree.hasChildren());
        m_app.octree = nullptr;
        // The records are declared after the octree and so destroyed before it. Taking them out by
        // hand keeps the trees from holding pointers to destroyed records.
        ASSERT_EQ(POctree::removeObject(&still), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(POctree::removeObject(&moving), Zizuz::ZE_RESULT_NO_ERROR);
    }
    Zizuz::PHierarchy::getUtilityHierarchy().terminate();
}

}  // namespace

namespace {

// An entity attached to a world matrix, one above it, and a sprite placed by
// the entity's world matrix.
class AttachedSprite : public ApplicationWorldUpdate {
protected:
    void SetUp() override {
        // Runs first, because the objects below are created in the cluster that it adds to the
        // world.
        ApplicationWorldUpdate::SetUp();
        m_entity = ZizuzTest::createObjects<Zizuz::PEntity>(m_cluster);
        m_entityMatrix = ZizuzTest::createObjects<Zizuz::PWorldMatrix>(m_cluster);
        m_target = ZizuzTest::createObjects<Zizuz::PWorldMatrix>(m_cluster);
        m_attachable = ZizuzTest::createObjects<Zizuz::PGameplay::PAttachableComponent>(m_cluster);
        ASSERT_TRUE(m_entity && m_entityMatrix && m_target && m_attachable);
        m_entity->setWorldMatrix(m_entityMatrix);
        ASSERT_EQ(m_entity->addComponent(*m_attachable), Zizuz::ZE_RESULT_NO_ERROR);
        // The offset of 1 in y is added to the target's place, so the target at (2, 0, 0) puts the
        // entity at (2, 1, 0). With x from the target and y from the offset, the checks can tell
        // the two apart.
        m_attachable->setOffsetMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation({0, 1, 0})));
        m_attachable->m_attachedObject =
            Zizuz::PTypedObject(m_target, Zizuz::PWorldMatrix::getStaticClassDescriptor());
        m_target->setMatrix(Zizuz::Math::Matrix4::translation({2, 0, 0}));
    }
    // Reads the entity's own world matrix, which no test writes to, so the value shows what the
    // attachment did.
    float entityX() const { return m_entityMatrix->m_matrix.getTranslation().getX(); }
    float entityY() const { return m_entityMatrix->m_matrix.getTranslation().getY(); }

    Zizuz::PEntity* m_entity = nullptr;
    Zizuz::PWorldMatrix* m_entityMatrix = nullptr;
    Zizuz::PWorldMatrix* m_target = nullptr;
    Zizuz::PGameplay::PAttachableComponent* m_attachable = nullptr;
};

TEST_F(AttachedSprite, AttachmentsFollowTheirTargetWithOrWithoutTime) {
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(entityX(), 2.0f);
    EXPECT_FLOAT_EQ(entityY(), 1.0f);
    m_target->setMatrix(Zizuz::Math::Matrix4::translation({5, 0, 0}));
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(entityX(), 5.0f);
    m_attachable->detach();
    // Moved after detaching: if the link still held, the next update would take the entity to x =
    // 9 instead of leaving it at 5.
    m_target->setMatrix(Zizuz::Math::Matrix4::translation({9, 0, 0}));
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(entityX(), 5.0f) << "a detached component moves nothing";
}

TEST_F(AttachedSprite, SpritesStepOnTheEngineClockOnlyWhenTimePassesAndAfterTheAttachments) {
    using Zizuz::PSprite::PSpriteAttributes;
    SpriteTest::ensureSpritesStarted();
    ZizuzTools::SpriteFixture fixture;
    ASSERT_TRUE(ZizuzTools::buildSpriteEffect(m_cluster, fixture));
    Zizuz::PSprite::PSpriteCollection* collection = m_app.addSpriteCollection(fixture.m_texture, fixture.m_material, 2, false);
    ASSERT_NE(collection, nullptr);
    Zizuz::PRendering::PTexture2D texture;
    texture.m_width = 64;
    texture.m_height = 64;
    Zizuz::PSprite::PTextureAtlasInfo atlas;
    atlas.m_texture = &texture;
    ASSERT_EQ(atlas.m_subTextures.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PSprite::PSpriteAnimationInfo animation;
    animation.m_textureAtlasInfo = &atlas;
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        // Gives the three frames the origins 0, 0.25 and 0.5, so the origin found in the
        // collection tells which frame was written there.
        atlas.m_subTextures[frame].m_uOrigin = 0.25f * static_cast<float>(frame);
        ASSERT_EQ(animation.addSubTextureID(frame), Zizuz::ZE_RESULT_NO_ERROR);
    }
    auto* sprite = ZizuzTest::createObjects<Zizuz::PSprite::PSpriteAnimationInfoInstance>(m_cluster);
    ASSERT_NE(sprite, nullptr);
    sprite->m_localToWorldMatrix = m_entityMatrix;
    sprite->m_spriteCollection = collection;
    sprite->m_spriteAnimInfo = &animation;
    sprite->m_interval = 0.25f;
    // Reads the sprite's attributes back from the collection. They are copied because the pointer
    // is used only between map and unmap, and a sprite that is not there gives default attributes.
    // The checks inside are EXPECT and not ASSERT, because ASSERT returns without a value and
    // cannot be used in a lambda that returns one.
    auto placed = [&] {
        EXPECT_EQ(collection->map(), Zizuz::ZE_RESULT_NO_ERROR);
        const PSpriteAttributes* attributes = collection->getSprite(sprite->m_spriteID);
        const PSpriteAttributes copy = attributes != nullptr ? *attributes : PSpriteAttributes();
        EXPECT_EQ(collection->unmap(), Zizuz::ZE_RESULT_NO_ERROR);
        return copy;
    };

    // A paused world does not animate.
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    // An ID of -1 means that the sprite has no place in the collection yet; the first update with
    // time gives it one.
    EXPECT_EQ(sprite->m_spriteID, -1);
    EXPECT_EQ(sprite->m_lastFrameTime, 0.0);

    // The first step starts the clock and places the sprite where this very
    // update attached the entity.
    m_target->setMatrix(Zizuz::Math::Matrix4::translation({5, 0, 0}));
    // Had the sprite been stepped before the attachments, it would be placed at x = 2, where the
    // paused update left the entity. Finding it at 5 proves the order.
    ASSERT_EQ(m_app.updateWorld(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(sprite->m_spriteID, 0);
    EXPECT_NE(sprite->m_lastFrameTime, 0.0);
    EXPECT_EQ(sprite->m_currentFrame, 0u);
    EXPECT_FLOAT_EQ(placed().m_posX, 5.0f);
    EXPECT_FLOAT_EQ(placed().m_posY, 1.0f);

    // 1.1 s on the engine clock is four whole intervals: 4 mod 3 frames on.
    sprite->m_lastFrameTime = Zizuz::PTimer::GetTime() - 1.1;
    ASSERT_EQ(m_app.updateWorld(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(sprite->m_currentFrame, 0u) << "a paused world holds the frame";
    // The step is far shorter than the interval of 0.25, so the move to frame 1 comes from the
    // engine clock and not from adding up update steps.
    ASSERT_EQ(m_app.updateWorld(0.01f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(sprite->m_currentFrame, 1u);
    EXPECT_FLOAT_EQ(placed().m_uOrigin, 0.25f);

    // The animation, its atlas and the texture are locals of this test, while the sprite stays in
    // the cluster, so it must let go of them.
    sprite->m_spriteAnimInfo = nullptr;
    m_app.removeSpriteCollection(collection);
}

}  // namespace
