// The model controller tests' start-up.
#include "tests/framework/animation/dae_test_support.h"

#include <gtest/gtest.h>

#include "engine/serialization/utility_serialization.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_globals.h"
#include "framework/animation/model_nodes.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/framework/animation/dae_modules.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

void ensureDaeTestsStarted() {
    ensureWorkerPoolStarted();
    // The static's initializer runs once per process, whichever test comes first. Later calls only
    // check the stored result, so one failed start makes each later call fail too, without a
    // second attempt.
    static const bool started = [] {
        registerModelControllerModules();
        ensureReflectionStarted();
        ensureSceneTestsStarted();
        Zizuz::PSerialization::PUtilitySerialization::getInstance().initialize();
        return startModelControllerModules();
    }();
    ASSERT_TRUE(started);
}

void DaeModelTest::SetUp() {
    ensureDaeTestsStarted();
    resetJointGlobals();
}

// The model goes first, because it was created over both clusters and `releaseModel` still counts
// the objects in `m_cluster`. The joint inputs are reset last, so the next test does not inherit
// what this one set.
void DaeModelTest::TearDown() {
    releaseModel();
    m_cluster.releaseContents();
    m_source.releaseContents();
    resetJointGlobals();
}

FDaeController* DaeModelTest::build(std::uint32_t flags, const ZizuzTools::ModelKitOptions& options,
                                    Zizuz::PPhysics::PPhysicsWorld* world) {
    EXPECT_TRUE(ZizuzTools::buildModelKit(m_source, m_kit, options));
    m_model = FDaeController::create(&m_source, &m_cluster, world, flags, 2, 1, "kit");
    return m_model;
}

FDaeController* DaeModelTest::buildWithLeg() {
    ZizuzTools::ModelKitOptions options;
    options.m_leg = true;
    return build(0, options);
}

FDaeController* DaeModelTest::buildWalkingRig() {
    ZizuzTools::ModelKitOptions options;
    options.m_rig = true;
    // Flags are 0 and no physics world is given, so the default null world reaches `create`.
    if (build(0, options) == nullptr) {
        return nullptr;
    }
    m_model->m_ikEnabled = true;
    FAnimationController* slots = m_model->getAnimationController();
    if (slots == nullptr) {
        return nullptr;
    }
    // The clip is looked up by name, so the rig does not depend on the order in which the kit
    // stores its clips.
    slots->play(slots->findClipIndex("walk"), 0.0f, 0, -1.0f, -1.0f, 0.25f, false, false, false, false, 0);
    return m_model;
}

// Clearing the pointer makes a second call do nothing, so a test may release the model early and
// `TearDown` can still call this.
void DaeModelTest::releaseModel() {
    if (m_model != nullptr) {
        EXPECT_EQ(m_model->release(), 0);
        delete m_model;
        m_model = nullptr;
        // Nothing the controller made stays behind.
        EXPECT_EQ(countClusterObjects(&m_cluster), 0u);
    }
}

}  // namespace ZizuzTest
