// The animator: an asset naming an animation set, animation state machines
// and variables, and the entity component that steps those machines once a
// frame, evaluates its network and raises "StateEntered" and "StateExited"
// on its entity when a machine's current state changes.
#pragma once

#include "engine/animation/blender_controllers.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/time_controller.h"
#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/typed_object.h"
#include "engine/scene/component.h"
#include "engine/scene/event_data.h"
#include "engine/statemachine/animation_state_machine.h"
#include "engine/statemachine/binders/bindable_variable.h"

namespace Zizuz {

class PCluster;
class PEntity;

namespace PAnimation {
class PAnimationSet;
}
namespace PEvent {
class PEventHandlerList;
}

namespace PGameplay {

class PAnimator : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimator() = default;
    PAnimator(const PAnimator&) = delete;
    PAnimator& operator=(const PAnimator&) = delete;
    virtual ~PAnimator() = default;

    PAnimation::PAnimationSet* m_animationSet = nullptr;
    PArray<PAnimationStateMachine::PAnimStateMachine*> m_stateMachines;
    PArray<PBindableVariable> m_variables;
};

// Raises the machines' state changes as events on the target entity.
class PAnimatorComponentEventHandler : public PAnimationStateMachine::PAnimationStateMachineStateEventHandler {
public:
    void stateEntered(PStateMachine::PStateMachineStateBase* state) override;
    void stateExited(PStateMachine::PStateMachineStateBase* state) override;

    PEntity* m_targetEntity = nullptr;
};

class PAnimatorComponent : public PComponent {
    ZIZUZ_REFLECTED_CLASS();

    PAnimatorComponent() : PComponent(getStaticClassDescriptor()) {}
    PAnimatorComponent(const PAnimatorComponent&) = delete;
    PAnimatorComponent& operator=(const PAnimatorComponent&) = delete;
    ~PAnimatorComponent();

    // Steps the running machines in order, then evaluates the network: 21
    // without an animator or animation set, else the submission's result.
    PResult update(float deltaTime);
    // The two halves of update, for a caller that evaluates many components'
    // networks in one batch: every machine steps before any network job
    // starts, since animators may share their machines.
    // In the header: the world update steps every component each frame.
    PResult stepMachines(float deltaTime) {
        if (m_animator == nullptr || m_animator->m_animationSet == nullptr) {
            return ZE_RESULT_NOT_INITIALIZED;
        }
        // The count is read again after each machine: a handler may change it.
        for (std::uint32_t i = 0; i < m_runningMachines.count(); ++i) {
            if (PStateMachine::PStateMachineBase* machine = m_runningMachines[i]; machine != nullptr) {
                (void)machine->update(&m_variables, deltaTime);
            }
        }
        return ZE_RESULT_NO_ERROR;
    }
    // The network's own set says it was bound (to the animator's set), and
    // the job reads the same lines: no walk back to the animator per frame.
    PResult submitNetwork(PAnimation::PAnimationNetworkBatch& batch) {
        if (m_networkInstance.getBoundSet() == nullptr) {
            return ZE_RESULT_NOT_INITIALIZED;
        }
        return batch.add(&m_networkInstance);
    }
    // "StateEntered" and "StateExited" into the list; nothing for a null argument.
    void addEventTypes(PEvent::PEventHandlerList* list, PCluster* cluster);
    // Binds the animator's machines: they become the running list in their
    // order, each gets its instance data under the component's clock and the
    // component's handler, their blenders become the sources of the
    // component's weighted blender under its target blender, the network is
    // built, and the events go to the entity. 21 without an animator or
    // animation set, 13 when a list cannot be made, else the build's result.
    PResult bind(PEntity* targetEntity);

    PAnimatorComponentEventHandler m_eventHandler;
    PAnimator* m_animator = nullptr;
    PArray<PStateMachine::PStateMachineBase*> m_runningMachines;
    PArray<PBindableVariable*> m_variables;
    PAnimation::PAnimationNetworkInstance m_networkInstance;
    PAnimation::PTimeController m_timeController;
    PAnimation::PAnimationTargetBlenderController m_targetBlender;
    PAnimation::PAnimationWeightedBlenderController m_weightedBlender;
};

// Sent when a machine's state changes; it carries the state.
class PAnimatorEventData : public PEvent::PEventData {
    ZIZUZ_REFLECTED_CLASS();

    PAnimatorEventData() : PEventData(getStaticClassDescriptor()) {}
    PEventData* constructInPlace(void* memory) const override { return constructDefault<PAnimatorEventData>(memory); }
    // The event part, then the state.
    PResult copyTo(PEventData& target) const override;

    // The state with its own class; a null object typed PBase without one.
    PTypedObject getState() const;

    PStateMachine::PStateMachineStateBase* m_state = nullptr;
};

}  // namespace PGameplay
}  // namespace Zizuz
