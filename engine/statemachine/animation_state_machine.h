// The animation state machine: each state gives one controller of the
// animation network (a clip, a blend tree weighted by a variable, or a nested
// machine); the machine's weighted blender holds one source per state, and
// the transition step's result becomes the blender's weights and the
// state-entered and state-exited notifications.
#pragma once

#include <cstdint>

#include "engine/animation/animation_controller.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/time_controller.h"
#include "engine/core/engine_string.h"
#include "engine/statemachine/state_machine.h"

namespace Zizuz {

namespace PAnimation {
class PAnimationClip;
class PAnimationSet;
}  // namespace PAnimation

namespace PAnimationStateMachine {

using PStateMachine::PVariableList;

// Told about each change of a machine's current state: exited, then entered.
class PAnimationStateMachineStateEventHandler {
public:
    virtual ~PAnimationStateMachineStateEventHandler() = default;
    virtual void stateEntered(PStateMachine::PStateMachineStateBase* state) = 0;
    virtual void stateExited(PStateMachine::PStateMachineStateBase* state) = 0;
};

class PAnimationStateMachineInstanceData : public PStateMachine::PStateMachineInstanceData {
public:
    PAnimation::PAnimationWeightedBlenderController m_blender;
};

class PAnimStateMachine : public PStateMachine::PStateMachineBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimStateMachine() = default;
    ~PAnimStateMachine() override;

    // Builds (or rebuilds) the blender with every state's controller and
    // starts in the default state (or the first); the blender, or null when
    // the instance data cannot be made.
    PAnimation::PAnimationWeightedBlenderController* createController(PAnimation::PAnimationSet* animationSet,
                                                                      PAnimation::PTimeController* timeController);
    // 21 before createController.
    PResult update(const PVariableList* variables, float deltaTime) override;
    PStateMachine::PStateMachineStateBase* getCurrentState() override;
    void setCurrentState(PStateMachine::PStateMachineStateBase* state) override;
    void setStateEventHandler(PAnimationStateMachineStateEventHandler* handler) { m_stateEventHandler = handler; }
    PAnimation::PAnimationWeightedBlenderController* getBlender() const {
        return m_instanceData != nullptr ? &m_instanceData->m_blender : nullptr;
    }

    float m_blendWeight = 1.0f;
    PAnimationStateMachineInstanceData* m_instanceData = nullptr;
    PAnimationStateMachineStateEventHandler* m_stateEventHandler = nullptr;
    // Set while the machine builds or updates: a machine nested in one of its
    // own states is refused instead of recursing for ever.
    bool m_busy = false;
};

class PAnimationStateMachineStateBase : public PStateMachine::PStateMachineStateBase {
    ZIZUZ_REFLECTED_CLASS();

    explicit PAnimationStateMachineStateBase(const PClassDescriptor* stateClass) : PStateMachineStateBase(stateClass) {}
    ~PAnimationStateMachineStateBase() override { PString::release(m_name.m_buffer); }

    virtual PAnimation::PAnimationDataSource* createController(PAnimation::PAnimationSet* animationSet,
                                                              PAnimation::PTimeController* timeController) = 0;

    PString m_name;
    std::int32_t m_blendSourceIndex = -1;
};

// A clip's timing: interval over its key range, rate and offset, sampler.
struct PClipTimingChain {
    PAnimation::PTimeIntervalController m_interval;
    PAnimation::PTimeScaleOffsetController m_scaleOffset;
    PAnimation::PAnimationController m_animation;
};

class PAnimationStateMachineStateClip : public PAnimationStateMachineStateBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationStateMachineStateClip() : PAnimationStateMachineStateBase(getStaticClassDescriptor()) {}
    ~PAnimationStateMachineStateClip() override;

    PResult advance(const PVariableList* variables, float deltaTime) override;
    void enter(float deltaTime) override;
    float getStateTime() const override { return m_playTime; }
    PAnimation::PAnimationDataSource* createController(PAnimation::PAnimationSet* animationSet,
                                                      PAnimation::PTimeController* timeController) override;
    // Play-once clips restart from their first key, looping ones keep their phase.
    void applyClipTiming();
    void setSpeed(float speed);
    float getSpeed() const { return m_speed; }
    const PClipTimingChain* getTimingChain() const { return m_chain; }

    float m_clipTime = 0.0f;
    float m_playTime = 0.0f;
    bool m_playOnce = false;
    float m_speed = 1.0f;
    PAnimation::PAnimationClip* m_clip = nullptr;
    PClipTimingChain* m_chain = nullptr;
};

class PAnimationStateMachineBlendableBase;

// The children of a blend tree and the blender that weights them by a variable.
class PAnimationStateMachineBlenderBase {
public:
    PAnimationStateMachineBlenderBase() = default;
    PAnimationStateMachineBlenderBase(const PAnimationStateMachineBlenderBase&) = delete;
    PAnimationStateMachineBlenderBase& operator=(const PAnimationStateMachineBlenderBase&) = delete;
    ~PAnimationStateMachineBlenderBase();

    // Null while the tree is already being built further up: a tree that
    // contains itself is refused instead of recursing for ever.
    PAnimation::PAnimationWeightedBlenderController* createController(PAnimation::PAnimationSet* animationSet,
                                                                      PAnimation::PTimeController* timeController);
    void createBlender(PAnimation::PAnimationWeightedBlenderController& blender, PAnimation::PAnimationSet* animationSet,
                       PAnimation::PTimeController* timeController);
    // 21 without a blender, 3 for a variable index past the list.
    PResult updateWeights(const PVariableList* variables, float deltaTime);

    PArray<PAnimationStateMachineBlendableBase*> m_blendables;
    std::uint32_t m_valueIndex = 0;
    PAnimation::PAnimationWeightedBlenderController* m_blender = nullptr;
    bool m_building = false;
    bool m_updating = false;
};

class PAnimationStateMachineBlendTree : public PBase, public PAnimationStateMachineBlenderBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PAnimationStateMachineBlendableBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationStateMachineBlendableBase() = default;
    PAnimationStateMachineBlendableBase(const PAnimationStateMachineBlendableBase&) = delete;
    PAnimationStateMachineBlendableBase& operator=(const PAnimationStateMachineBlendableBase&) = delete;
    virtual ~PAnimationStateMachineBlendableBase() = default;
    virtual PResult advance(const PVariableList* variables, float deltaTime) = 0;
    virtual PAnimation::PAnimationDataSource* createController(PAnimation::PAnimationSet* animationSet,
                                                              PAnimation::PTimeController* timeController) = 0;

    std::uint32_t m_blendSourceIndex = 0;
    float m_blendParams[4] = {};
};

class PAnimationStateMachineBlendableClip : public PAnimationStateMachineBlendableBase {
    ZIZUZ_REFLECTED_CLASS();

    ~PAnimationStateMachineBlendableClip() override;
    PResult advance(const PVariableList*, float) override { return ZE_RESULT_NO_ERROR; }
    PAnimation::PAnimationDataSource* createController(PAnimation::PAnimationSet* animationSet,
                                                      PAnimation::PTimeController* timeController) override;

    PAnimation::PAnimationClip* m_clip = nullptr;
    PClipTimingChain* m_chain = nullptr;
};

class PAnimationStateMachineBlendableBlendTree : public PAnimationStateMachineBlendableBase,
                                                 public PAnimationStateMachineBlenderBase {
    ZIZUZ_REFLECTED_CLASS();

    PResult advance(const PVariableList* variables, float deltaTime) override {
        return updateWeights(variables, deltaTime);
    }
    PAnimation::PAnimationDataSource* createController(PAnimation::PAnimationSet* animationSet,
                                                      PAnimation::PTimeController* timeController) override {
        return PAnimationStateMachineBlenderBase::createController(animationSet, timeController);
    }
};

class PAnimationStateMachineStateBlend : public PAnimationStateMachineStateBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationStateMachineStateBlend() : PAnimationStateMachineStateBase(getStaticClassDescriptor()) {}
    PResult advance(const PVariableList* variables, float deltaTime) override {
        return m_blendTree.updateWeights(variables, deltaTime);
    }
    PAnimation::PAnimationDataSource* createController(PAnimation::PAnimationSet* animationSet,
                                                      PAnimation::PTimeController* timeController) override {
        return m_blendTree.createController(animationSet, timeController);
    }

    PAnimationStateMachineBlendTree m_blendTree;
};

// A state that runs a nested machine while it is current.
class PAnimationStateMachineStateEmpty : public PAnimationStateMachineStateBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationStateMachineStateEmpty() : PAnimationStateMachineStateBase(getStaticClassDescriptor()) {}
    PResult advance(const PVariableList* variables, float deltaTime) override {
        return m_stateMachine.update(variables, deltaTime);
    }
    void enter(float deltaTime) override;
    void exit() override { m_stateMachine.setCurrentState(m_stateMachine.m_defaultState); }
    PAnimation::PAnimationDataSource* createController(PAnimation::PAnimationSet* animationSet,
                                                      PAnimation::PTimeController* timeController) override {
        return m_stateMachine.createController(animationSet, timeController);
    }

    PAnimStateMachine m_stateMachine;
    bool m_entering = false;
};

}  // namespace PAnimationStateMachine
}  // namespace Zizuz
