// The gameplay module.
#include "engine/statemachine/utility_gameplay.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/scene/attachable_component.h"
#include "engine/scene/camera_controller_component.h"
#include "engine/scene/locator.h"
#include "engine/scene/quarry_component.h"
#include "engine/scene/scriptable_component.h"
#include "engine/scene/scripted_component.h"
#include "engine/scene/spawner.h"
#include "engine/scene/spline.h"
#include "engine/scene/spline_follower_component.h"
#include "engine/scene/timer_component.h"
#include "engine/scene/trigger.h"
#include "engine/scene/trigger_event_data.h"
#include "engine/scene/trigger_receiver_component.h"
#include "engine/scene/trigger_type.h"
#include "engine/statemachine/animation_state_machine.h"
#include "engine/statemachine/animator.h"
#include "engine/statemachine/state_machine.h"

namespace Zizuz {
namespace PGameplay {

// Completes the gameplay classes in three batches at start-up and releases the run-time trigger
// types at shutdown. Locators come first with their shape types, then spawners, splines and
// triggers, then the trigger type descriptor enters the type tree, and last come the components,
// state machines and animators. Each batch is a local array handed to initializeClasses, so the
// order of the array entries and of the calls is the order of registration. A new class therefore
// has to be placed in the batch, and at the position, where it should be completed.
PResult PUtilityGameplay::initialize() {
    PClassDescriptor* locators[] = {PLocator::getStaticClassDescriptor()};
    initializeClasses(locators);
    // Runs between the first two batches, once the locator class itself has been handed to
    // initializeClasses.
    initializeLocatorShapeTypes();
    PClassDescriptor* triggers[] = {
        PSpawner::getStaticClassDescriptor(),
        PSpline::getStaticClassDescriptor(),
        PSplineFollowerComponent::getStaticClassDescriptor(),
        PTrigger::getStaticClassDescriptor(),
        PTriggerEventData::getStaticClassDescriptor(),
    };
    initializeClasses(triggers);
    PNamedSemanticDescriptor* triggerTypes = getTriggerTypeDescriptor();
    // The check makes the insertion happen once: a descriptor that is already in the type tree,
    // for instance after an earlier call of initialize, is left where it is.
    if (!triggerTypes->isInTypeTree()) {
        PType::insertIntoTypeTree(triggerTypes);
    }
    // The state machine bases stand before the animation state machine classes, and those before
    // the animator classes; keep that sequence when adding an entry.
    PClassDescriptor* components[] = {
        PTriggerReceiverComponent::getStaticClassDescriptor(),
        PQuarryComponent::getStaticClassDescriptor(),
        PTriggerReceiverTypeCallbackData::getStaticClassDescriptor(),
        PTimerComponent::getStaticClassDescriptor(),
        PScriptableComponent::getStaticClassDescriptor(),
        PScriptedComponent::getStaticClassDescriptor(),
        PCameraControllerComponent::getStaticClassDescriptor(),
        PAttachableComponent::getStaticClassDescriptor(),
        PStateMachine::PStateMachineBase::getStaticClassDescriptor(),
        PStateMachine::PStateMachineStateBase::getStaticClassDescriptor(),
        PStateMachine::PStateMachineTransition::getStaticClassDescriptor(),
        PStateMachine::PStateMachineCondition::getStaticClassDescriptor(),
        PStateMachine::PTransitionCondition::getStaticClassDescriptor(),
        PStateMachine::PStateMachineInstanceData::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimStateMachine::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineStateBase::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineStateClip::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineStateBlend::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineStateEmpty::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineBlendTree::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineBlendableBase::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineBlendableClip::getStaticClassDescriptor(),
        PAnimationStateMachine::PAnimationStateMachineBlendableBlendTree::getStaticClassDescriptor(),
        PAnimator::getStaticClassDescriptor(),
        PAnimatorComponent::getStaticClassDescriptor(),
        PAnimatorEventData::getStaticClassDescriptor(),
    };
    initializeClasses(components);
    return ZE_RESULT_NO_ERROR;
}

// Undoes only the part that grows while the engine runs. The class descriptors and the trigger
// type descriptor that initialize set up are not touched here.
PResult PUtilityGameplay::terminate() {
    releaseDynamicTriggerTypes();
    return ZE_RESULT_NO_ERROR;
}

PUtilityGameplay& getUtilityGameplay() {
    // Built on the first call and kept until the program ends, so each caller gets the same module
    // object.
    static PUtilityGameplay module;
    return module;
}

}  // namespace PGameplay
}  // namespace Zizuz
