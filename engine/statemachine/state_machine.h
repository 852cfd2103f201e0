// The data-driven state machine: states holding the transitions that leave
// them, transitions holding comparison conditions on bindable variables, a
// cross-fade duration and a minimum exit time. The current state lives in the
// instance data; the progress of states and transitions lives in them, so a
// definition drives one running instance at a time.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {

class PBindableVariable;
class PClassDescriptor;

namespace PStateMachine {

class PStateMachineStateBase;
class PStateMachineTransition;

// The variables a machine's update tests its conditions against.
using PVariableList = PArray<PBindableVariable*>;

// What one transition step leaves: the current state and the one being
// cross-faded in, with their weights. Callers start from (null, null, 1, 0).
struct PStateMachineBlendResult {
    PStateMachineStateBase* m_currentState = nullptr;
    PStateMachineStateBase* m_nextState = nullptr;
    float m_currentWeight = 1.0f;
    float m_nextWeight = 0.0f;
};

class PStateMachineCondition : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    enum PConditionType : std::int32_t { LessThan = 0, Equal = 1, GreaterThan = 2 };

    // Any other code, and a NaN on either side, never holds.
    bool test(float value) const;

    PConditionType m_type = LessThan;
    float m_compareValue = 0.0f;
};

class PTransitionCondition : public PStateMachineCondition {
    ZIZUZ_REFLECTED_CLASS();

    // -1: no variable, which makes the whole evaluation answer false.
    std::int32_t m_valueIndex = -1;
};

class PStateMachineTransition : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PStateMachineTransition() = default;
    PStateMachineTransition(const PStateMachineTransition&) = delete;
    PStateMachineTransition& operator=(const PStateMachineTransition&) = delete;

    void update(const PVariableList* variables, PStateMachineBlendResult& result, float deltaTime);
    // True when a condition held (the transition then began) or there are none.
    bool evaluateConditions(const PVariableList* variables, PStateMachineBlendResult& result);
    // True when a cross-fade runs; a duration of exactly 0 switches at once.
    bool begin(PStateMachineBlendResult& result);
    bool isActive() const { return m_active; }
    float getElapsed() const { return m_elapsed; }

    PStateMachineStateBase* m_startState = nullptr;
    PStateMachineStateBase* m_endState = nullptr;
    bool m_active = false;
    PArray<PTransitionCondition> m_conditions;
    float m_duration = 1.0f;
    float m_elapsed = 0.0f;
    float m_minExitTime = 0.0f;
};

class PStateMachineStateBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    explicit PStateMachineStateBase(const PClassDescriptor* stateClass) : m_stateClassDescriptor(stateClass) {}
    PStateMachineStateBase(const PStateMachineStateBase&) = delete;
    PStateMachineStateBase& operator=(const PStateMachineStateBase&) = delete;
    virtual ~PStateMachineStateBase();

    virtual PResult advance(const PVariableList* variables, float deltaTime) = 0;
    // The target of a transition: time in state 0.
    virtual void enter(float deltaTime);
    virtual void exit() {}
    virtual float getStateTime() const { return m_timeInState; }

    // The transition step of the current state. A state that has no
    // transitions, the common case, is handled here in place: machines step
    // every frame for every animated entity.
    void updateTransitions(const PVariableList* variables, PStateMachineBlendResult& result, float deltaTime) {
        if (m_activeTransition == nullptr && m_transitions.count() == 0) {
            stayInState(result, deltaTime);
            return;
        }
        stepTransitions(variables, result, deltaTime);
    }
    const PClassDescriptor* getStateClassDescriptor() const { return m_stateClassDescriptor; }
    float getTimeInState() const { return m_timeInState; }

    PStateMachineTransition* m_activeTransition = nullptr;
    PArray<PStateMachineTransition*> m_transitions;
    const PClassDescriptor* m_stateClassDescriptor = nullptr;
    float m_timeInState = 0.0f;

private:
    // No transition fired: this state stays alone at full weight.
    void stayInState(PStateMachineBlendResult& result, float deltaTime) {
        result.m_currentState = this;
        result.m_nextState = nullptr;
        result.m_currentWeight = 1.0f;
        m_timeInState += deltaTime;
    }
    void stepTransitions(const PVariableList* variables, PStateMachineBlendResult& result, float deltaTime);
};

class PStateMachineInstanceData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PStateMachineInstanceData() = default;
    virtual ~PStateMachineInstanceData() = default;

    PStateMachineStateBase* m_currentState = nullptr;
};

class PStateMachineBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PStateMachineBase() = default;
    PStateMachineBase(const PStateMachineBase&) = delete;
    PStateMachineBase& operator=(const PStateMachineBase&) = delete;
    virtual ~PStateMachineBase();

    virtual PResult update(const PVariableList* variables, float deltaTime) = 0;
    virtual PStateMachineStateBase* getCurrentState() = 0;
    // A forced switch without cross-fade.
    virtual void setCurrentState(PStateMachineStateBase* state) = 0;

    // Script methods: null past the list or for an empty slot.
    PBase* getState(std::uint32_t index) const;
    const PClassDescriptor* getStateClassDescriptor(std::uint32_t index) const;
    // Drops, with a level-1 line each, the transitions of every state that
    // lack a start or an end state; the number dropped.
    std::uint32_t dropOpenTransitions();

    PStateMachineStateBase* m_defaultState = nullptr;
    PArray<PStateMachineStateBase*> m_states;
};

}  // namespace PStateMachine
}  // namespace Zizuz
