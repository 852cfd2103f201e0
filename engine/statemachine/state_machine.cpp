// The generic state machine: conditions, transitions with their cross-fade
// and the transition step of the current state.
#include "engine/statemachine/state_machine.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "engine/statemachine/binders/bindable_variable.h"
#include "engine/statemachine/binders/value_getter.h"

namespace Zizuz {
namespace PStateMachine {

namespace {

enum class PRead { Value, Skip, NoVariable };

// The condition's variable as a float: a bool reads as 0 or 1, anything else
// as the 32 bits at its value address.
PRead readVariable(const PVariableList* variables, std::int32_t index, float& value) {
    if (index == -1) {
        return PRead::NoVariable;
    }
    if (variables == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= variables->count()) {
        return PRead::Skip;
    }
    PBindableVariable* variable = (*variables)[static_cast<std::uint32_t>(index)];
    if (variable == nullptr || variable->m_binder == nullptr) {
        return PRead::Skip;
    }
    PBinderValueWrapper* wrapper = variable->m_binder->getValue();
    if (wrapper == nullptr) {
        return PRead::Skip;
    }
    const void* address = wrapper->getArgumentPointer();
    if (address == nullptr) {
        return PRead::Skip;
    }
    if (wrapper->getWrappedType() == PTypeOf<bool>::get()) {
        value = *static_cast<const bool*>(address) ? 1.0f : 0.0f;
    } else {
        value = *static_cast<const float*>(address);
    }
    return PRead::Value;
}

}  // namespace

bool PStateMachineCondition::test(float value) const {
    switch (m_type) {
        case LessThan:
            return value < m_compareValue;
        case Equal:
            return value == m_compareValue;
        case GreaterThan:
            return value > m_compareValue;
        default:
            return false;
    }
}

bool PStateMachineTransition::begin(PStateMachineBlendResult& result) {
    if (m_duration == 0.0f) {
        result = {m_endState, m_startState, 1.0f, 0.0f};
        return false;
    }
    m_elapsed = 0.0f;
    result = {m_startState, m_endState, 1.0f, 0.0f};
    return true;
}

bool PStateMachineTransition::evaluateConditions(const PVariableList* variables, PStateMachineBlendResult& result) {
    if (m_conditions.count() == 0) {
        return true;
    }
    for (const PTransitionCondition& condition : m_conditions) {
        float value = 0.0f;
        const PRead read = readVariable(variables, condition.m_valueIndex, value);
        if (read == PRead::NoVariable) {
            return false;
        }
        if (read == PRead::Value && condition.test(value)) {
            m_active = begin(result);
            return true;
        }
    }
    return false;
}

void PStateMachineTransition::update(const PVariableList* variables, PStateMachineBlendResult& result,
                                     float deltaTime) {
    if (m_active) {
        m_elapsed += deltaTime;
        if (m_elapsed >= m_duration) {
            result = {m_endState, m_startState, 1.0f, 0.0f};
            m_active = false;
        } else {
            const float w = m_elapsed / m_duration < 1.0f ? m_elapsed / m_duration : 1.0f;
            result = {m_startState, m_endState, 1.0f - w, w};
        }
        return;
    }
    result.m_currentState = m_startState;
    result.m_currentWeight = 1.0f;
    result.m_nextState = nullptr;
    if (m_minExitTime > 0.0f) {
        if (m_startState == nullptr || m_minExitTime > m_startState->getStateTime()) {
            return;
        }
        if (evaluateConditions(variables, result)) {
            m_active = begin(result);
        }
        return;
    }
    // Without a positive exit time a transition with no conditions never fires.
    (void)evaluateConditions(variables, result);
}

PStateMachineStateBase::~PStateMachineStateBase() { m_activeTransition = nullptr; }

void PStateMachineStateBase::enter(float) { m_timeInState = 0.0f; }

void PStateMachineStateBase::stepTransitions(const PVariableList* variables, PStateMachineBlendResult& result,
                                             float deltaTime) {
    if (PStateMachineTransition* transition = m_activeTransition; transition != nullptr) {
        transition->update(variables, result, deltaTime);
        if (result.m_currentState == this) {
            return;
        }
        m_activeTransition = nullptr;
        exit();
        return;
    }
    for (PStateMachineTransition* transition : m_transitions) {
        // Data without both ends cannot switch anywhere.
        if (transition == nullptr || transition->m_startState == nullptr || transition->m_endState == nullptr) {
            continue;
        }
        transition->update(variables, result, deltaTime);
        if (result.m_currentState != this) {
            exit();
            result.m_currentState->enter(deltaTime);
            return;
        }
        if (transition->m_active) {
            if (result.m_nextState != nullptr) {
                result.m_nextState->enter(deltaTime);
            }
            m_activeTransition = transition;
            return;
        }
    }
    stayInState(result, deltaTime);
}

PStateMachineBase::~PStateMachineBase() { m_defaultState = nullptr; }

PBase* PStateMachineBase::getState(std::uint32_t index) const {
    return index < m_states.count() ? m_states[index] : nullptr;
}

const PClassDescriptor* PStateMachineBase::getStateClassDescriptor(std::uint32_t index) const {
    const PStateMachineStateBase* state = index < m_states.count() ? m_states[index] : nullptr;
    return state != nullptr ? state->getStateClassDescriptor() : nullptr;
}

std::uint32_t PStateMachineBase::dropOpenTransitions() {
    std::uint32_t dropped = 0;
    for (PStateMachineStateBase* state : m_states) {
        if (state == nullptr) {
            continue;
        }
        PArray<PStateMachineTransition*> kept;
        bool complete = true;
        const std::uint32_t count = state->m_transitions.count();
        for (std::uint32_t n = 0; n < count; ++n) {
            PStateMachineTransition* transition = state->m_transitions[n];
            if (transition == nullptr || transition->m_startState == nullptr || transition->m_endState == nullptr) {
                logPrintf(1, "PStateMachine: transition %u of a state has no %s state and is skipped\n", n,
                          transition == nullptr || transition->m_startState == nullptr ? "start" : "end");
                ++dropped;
                continue;
            }
            complete = complete && kept.pushBack(transition) == ZE_RESULT_NO_ERROR;
        }
        // Without room for the shorter list the update passes the open ones over.
        if (kept.count() != count && complete && state->m_transitions.assign(kept) == ZE_RESULT_NO_ERROR &&
            state->m_activeTransition != nullptr && !state->m_transitions.contains(state->m_activeTransition)) {
            state->m_activeTransition = nullptr;
        }
    }
    return dropped;
}

ZIZUZ_DEFINE_CLASS(PStateMachineCondition, PClassDescriptorConcrete, PBase, "PStateMachineCondition")
void PStateMachineCondition::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_ENUM_MEMBER(PStateMachineCondition, m_type, 0, 3);
    ZIZUZ_DATA_MEMBER(PStateMachineCondition, m_compareValue, 0);
}

ZIZUZ_DEFINE_CLASS(PTransitionCondition, PClassDescriptorConcrete, PStateMachineCondition, "PTransitionCondition")
void PTransitionCondition::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTransitionCondition, m_valueIndex, 0);
}

ZIZUZ_DEFINE_CLASS(PStateMachineTransition, PClassDescriptorConcrete, PBase, "PStateMachineTransition")
void PStateMachineTransition::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PStateMachineTransition, m_duration, 0);
    ZIZUZ_DATA_MEMBER(PStateMachineTransition, m_startState, 0);
    ZIZUZ_DATA_MEMBER(PStateMachineTransition, m_endState, 0);
    ZIZUZ_DATA_MEMBER(PStateMachineTransition, m_minExitTime, 0);
    ZIZUZ_DATA_MEMBER(PStateMachineTransition, m_conditions, 0);
}

ZIZUZ_DEFINE_CLASS(PStateMachineStateBase, PClassDescriptorAbstract, PBase, "PStateMachineStateBase")
void PStateMachineStateBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PStateMachineStateBase, m_activeTransition, 0);
    ZIZUZ_DATA_MEMBER(PStateMachineStateBase, m_transitions, 0);
}

ZIZUZ_DEFINE_CLASS(PStateMachineInstanceData, PClassDescriptorConcrete, PBase, "PStateMachineInstanceData")
void PStateMachineInstanceData::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PStateMachineBase, PClassDescriptorAbstract, PBase, "PStateMachineBase")
void PStateMachineBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PStateMachineBase, m_states, 0);
    ZIZUZ_DATA_MEMBER(PStateMachineBase, m_defaultState, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getState", &PStateMachineBase::getState);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getStateClassDescriptor", &PStateMachineBase::getStateClassDescriptor);
}

}  // namespace PStateMachine
}  // namespace Zizuz
