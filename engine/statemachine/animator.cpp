// The animator, its component and the state event.
#include "engine/statemachine/animator.h"

#include <cstring>

#include "engine/animation/animation_set.h"
#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"

namespace Zizuz {
namespace PGameplay {

namespace {

// Ties an animator's state machines to one entity. Binding gathers the machines' blenders under
// one network and installs the event handler in each machine; each frame the machines step first,
// and the network is then evaluated from the weights they leave. A state change comes back through
// the handler and goes out as an event that carries the state. The machines come from the animator
// and hold one handler pointer each, so a machine used by several components reports to the one
// bound last.
constexpr const char* kStateEntered = "StateEntered";
constexpr const char* kStateExited = "StateExited";

// The event lives on the stack for one dispatch; without a target entity or
// an event connector on it, it goes nowhere.
void raiseStateEvent(PEntity* entity, const char* name, PStateMachine::PStateMachineStateBase* state) {
    PAnimatorEventData event;
    event.setEventName(name);
    event.m_state = state;
    if (entity != nullptr && PEvent::PEventConnectorComponent::findConnector(entity) != nullptr) {
        (void)event.dispatchToEntity(entity);
    }
}

}  // namespace

void PAnimatorComponentEventHandler::stateEntered(PStateMachine::PStateMachineStateBase* state) {
    raiseStateEvent(m_targetEntity, kStateEntered, state);
}

void PAnimatorComponentEventHandler::stateExited(PStateMachine::PStateMachineStateBase* state) {
    raiseStateEvent(m_targetEntity, kStateExited, state);
}

PAnimatorComponent::~PAnimatorComponent() {
    // Another component may have installed its own handler in a shared machine since, so a machine
    // is detached only if it still points at this component's handler.
    for (std::uint32_t i = 0; i < m_runningMachines.count(); ++i) {
        auto* machine = static_cast<PAnimationStateMachine::PAnimStateMachine*>(m_runningMachines[i]);
        if (machine != nullptr && machine->m_stateEventHandler == &m_eventHandler) {
            machine->setStateEventHandler(nullptr);
        }
    }
    // The blenders and the clock are members and go away after this body, so a network job that
    // may still read them has to end first.
    m_networkInstance.waitForJob();
    m_eventHandler.m_targetEntity = nullptr;
}

PResult PAnimatorComponent::update(float deltaTime) {
    const PResult stepped = stepMachines(deltaTime);
    if (stepped != ZE_RESULT_NO_ERROR) {
        return stepped;
    }
    PAnimation::PAnimationNetworkBatch batch(16);
    // finish runs whether or not add succeeded, and the caller gets add's result.
    const PResult submitted = batch.add(&m_networkInstance);
    batch.finish();
    return submitted;
}

void PAnimatorComponent::addEventTypes(PEvent::PEventHandlerList* list, PCluster* cluster) {
    if (list == nullptr || cluster == nullptr) {
        return;
    }
    (void)list->getOrCreateHandler(kStateEntered, cluster);
    (void)list->getOrCreateHandler(kStateExited, cluster);
}

PResult PAnimatorComponent::bind(PEntity* targetEntity) {
    if (m_animator == nullptr || m_animator->m_animationSet == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PAnimation::PAnimationSet* set = m_animator->m_animationSet;
    // On a second bind a job of the earlier network may still be running; it has to end before the
    // network and its sources are taken apart.
    m_networkInstance.waitForJob();
    (void)m_networkInstance.clear();
    (void)m_runningMachines.reset();
    m_eventHandler.m_targetEntity = targetEntity;
    const std::uint32_t n = m_animator->m_stateMachines.count();
    (void)m_weightedBlender.setChildCount(0);
    m_weightedBlender.m_animationSet = set;
    // Source i belongs to machine i. With the machines A, null, B the count is 3: A feeds source
    // 0, B feeds source 2 and source 1 gets nothing, while the running list holds just A and B.
    if (m_weightedBlender.setChildCount(n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        PAnimationStateMachine::PAnimStateMachine* machine = m_animator->m_stateMachines[i];
        if (machine == nullptr) {
            continue;
        }
        if (m_runningMachines.pushBack(machine) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // The handler and its target entity are in place before createController puts the machine
        // in its starting state, so a notification from that step already reaches the entity. A
        // machine that returns no blender stays in the running list but adds nothing to the blend.
        machine->setStateEventHandler(&m_eventHandler);
        if (PAnimation::PAnimationDataSource* blender = machine->createController(set, &m_timeController);
            blender != nullptr) {
            (void)m_weightedBlender.setSource(i, blender);
            (void)m_weightedBlender.setWeight(i, 1.0f);
        }
    }
    m_targetBlender.m_animationSet = set;
    (void)m_targetBlender.setSource(&m_weightedBlender);
    return m_networkInstance.build(&m_targetBlender, nullptr, 0);
}

PResult PAnimatorEventData::copyTo(PEventData& target) const {
    const PResult result = PEventData::copyTo(target);
    if (result == ZE_RESULT_NO_ERROR) {
        // The cast is unchecked, so the target must be a PAnimatorEventData. Only the pointer is
        // copied: both events then refer to the same state.
        static_cast<PAnimatorEventData&>(target).m_state = m_state;
    }
    return result;
}

PTypedObject PAnimatorEventData::getState() const {
    if (m_state == nullptr) {
        return PTypedObject(nullptr, PClassOf<PBase>::get());
    }
    // The state's own descriptor is used, not that of the base class, so the receiver sees the
    // derived state type.
    return PTypedObject(m_state, const_cast<PClassDescriptor*>(m_state->getStateClassDescriptor()));
}

ZIZUZ_DEFINE_CLASS(PAnimator, PClassDescriptorConcrete, PBase, "PAnimator")
void PAnimator::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimator, m_animationSet, 0);
    ZIZUZ_DATA_MEMBER(PAnimator, m_stateMachines, 0);
    ZIZUZ_DATA_MEMBER(PAnimator, m_variables, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimatorComponent, PClassDescriptorConcrete, PComponent, "PAnimatorComponent")
void PAnimatorComponent::describeClass(PClassDescriptor* descriptor) {
    // Only the animator and the variables are registered; the running list, the blenders and the
    // network are filled by bind.
    ZIZUZ_DATA_MEMBER(PAnimatorComponent, m_animator, 0);
    ZIZUZ_DATA_MEMBER(PAnimatorComponent, m_variables, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addEventTypes", &PAnimatorComponent::addEventTypes);
}

ZIZUZ_DEFINE_CLASS(PAnimatorEventData, PClassDescriptorConcrete, PEvent::PEventData, "PAnimatorEventData")
void PAnimatorEventData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_METHOD(descriptor, "getState", &PAnimatorEventData::getState);
}

}  // namespace PGameplay
}  // namespace Zizuz
