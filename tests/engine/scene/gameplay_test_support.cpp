// Start-up and the world cluster of the gameplay tests.
#include "tests/engine/scene/gameplay_test_support.h"

#include <gtest/gtest.h>

#include "engine/animation/animatable_component.h"
#include "engine/core/object_model.h"
#include "engine/particles/emitter_manager.h"
#include "engine/scene/locator.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/scriptable_component.h"
#include "engine/scene/scripted_component.h"
#include "engine/scene/spawner.h"
#include "engine/scene/trigger.h"
#include "engine/scene/trigger_event_data.h"
#include "engine/scene/trigger_receiver_component.h"
#include "engine/scene/trigger_type.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace ZizuzTest {

void ensureGameplayTestsStarted() {
    static const bool started = [] {
        Zizuz::PGameplay::initializeLocatorShapeTypes();
        Zizuz::PType::insertIntoTypeTree(Zizuz::PGameplay::getTriggerTypeDescriptor());
        Zizuz::PClassDescriptor* classes[] = {
            Zizuz::PGameplay::PLocator::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTrigger::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTriggerEventData::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTriggerReceiverComponent::getStaticClassDescriptor(),
            Zizuz::PGameplay::PQuarryComponent::getStaticClassDescriptor(),
            Zizuz::PGameplay::PTriggerReceiverTypeCallbackData::getStaticClassDescriptor(),
            Zizuz::PGameplay::PSpawner::getStaticClassDescriptor(),
            Zizuz::PGameplay::PScriptableComponent::getStaticClassDescriptor(),
            Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationClip::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationSet::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationSlot::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationWeightedBlenderController::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimationNetworkInstance::getStaticClassDescriptor(),
            Zizuz::PAnimation::PAnimatableComponent::getStaticClassDescriptor(),
            Zizuz::PParticle::PEmitterInstance::getStaticClassDescriptor(),
        };
        Zizuz::initializeClasses(classes);
        ensureSceneGeometryTestsStarted();
        // Worlds find objects by the classes' numbering, which now covers these.
        return Zizuz::PClassDescriptor::assignHierarchyIndices() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    ASSERT_TRUE(started);
}

WorldCluster::WorldCluster() {
    ensureGameplayTestsStarted();
    EXPECT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
    m_world.addCluster(&m_cluster);
}

WorldCluster::~WorldCluster() {
    m_cluster.releaseContents();
    m_world.removeCluster(&m_cluster);
}

Zizuz::PWorldMatrix* WorldCluster::worldMatrix(const Zizuz::Math::Matrix4& transform) {
    Zizuz::PWorldMatrix* matrix = create<Zizuz::PWorldMatrix>();
    if (matrix != nullptr) {
        matrix->setMatrix(transform);
    }
    return matrix;
}

}  // namespace ZizuzTest
