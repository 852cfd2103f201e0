// The animation state machine, its clip, blend and nested-machine states,
// and the blend trees that weight their children by a variable.
#include "engine/statemachine/animation_state_machine.h"

#include <new>

#include "engine/animation/animation_clip.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "engine/statemachine/binders/bindable_variable.h"
#include "engine/statemachine/binders/value_getter.h"

namespace Zizuz {
namespace PAnimationStateMachine {

using PAnimation::PAnimationDataSource;
using PAnimation::PAnimationSet;
using PAnimation::PAnimationWeightedBlenderController;
using PAnimation::PTimeController;
using PStateMachine::PStateMachineBlendResult;
using PStateMachine::PStateMachineStateBase;

namespace {

// Turns state machines and blend trees into nested weighted blenders fed by clips, and keeps their
// weights current. createController comes first: each state or blend tree hands back its animation
// source, and the parent puts it in the slot with the child's own index. After that, update
// follows the current state's transitions, advances the resulting state and writes the weights,
// while a blend tree derives its children's weights from one variable. Flags held during these
// walks stop a machine or tree that contains itself from recursing.
PAnimationStateMachineStateBase* asAnimationState(PStateMachineStateBase* state) {
    return static_cast<PAnimationStateMachineStateBase*>(state);
}

// Writes to the blender slot recorded in the state's m_blendSourceIndex. A null state is ignored,
// so update can pass the next state without asking whether a transition is running.
void setStateWeight(PAnimationWeightedBlenderController& blender, PStateMachineStateBase* state, float weight) {
    if (state == nullptr) {
        return;
    }
    // -1 (no source) is refused by the blender as out of range.
    (void)blender.setWeight(static_cast<std::uint32_t>(asAnimationState(state)->m_blendSourceIndex), weight);
}

// Wires a clip's chain under the time controller; the chain is made once.
PClipTimingChain* wireChain(PClipTimingChain*& chain, PAnimationSet* animationSet, PTimeController* timeController,
                            PAnimation::PAnimationClip* clip) {
    if (chain == nullptr) {
        chain = new (std::nothrow) PClipTimingChain();
        if (chain == nullptr) {
            return nullptr;
        }
    }
    // Time runs from the given controller through scale and offset, then through the interval, to
    // the animation. The links are written on each call, so a later call with another controller
    // or animation set reuses the same chain.
    chain->m_scaleOffset.m_parent = timeController;
    chain->m_interval.m_parent = &chain->m_scaleOffset;
    chain->m_animation.m_animationSet = animationSet;
    (void)chain->m_animation.setTimeController(&chain->m_interval);
    // A null clip leaves the animation with whatever clip it already had.
    if (clip != nullptr) {
        (void)chain->m_animation.setAnimationClip(clip);
    }
    return chain;
}

}  // namespace

// ---- The machine ----

PAnimStateMachine::~PAnimStateMachine() { delete m_instanceData; }

// Builds or rebuilds the machine's blender with one slot per entry of m_states. The returned
// blender lies inside m_instanceData, which the machine owns, so callers must not delete it. Null
// means no memory, or a call made while this machine is already being built or updated.
PAnimationWeightedBlenderController* PAnimStateMachine::createController(PAnimationSet* animationSet,
                                                                         PTimeController* timeController) {
    if (m_busy) {
        logPrintf(1, "PAnimationStateMachine: a machine nested in one of its own states is left out\n");
        return nullptr;
    }
    if (m_instanceData == nullptr) {
        m_instanceData = new (std::nothrow) PAnimationStateMachineInstanceData();
        if (m_instanceData == nullptr) {
            return nullptr;
        }
    }
    (void)dropOpenTransitions();
    m_busy = true;
    PAnimationWeightedBlenderController& blender = m_instanceData->m_blender;
    (void)blender.setChildCount(0);
    // The child count has just gone to zero, so a rebuild starts without the slots of the previous
    // one.
    blender.m_animationSet = animationSet;
    const std::uint32_t n = m_states.count();
    (void)blender.setChildCount(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        // The cast is unchecked: each non-null entry of m_states must derive from
        // PAnimationStateMachineStateBase.
        auto* state = asAnimationState(m_states[i]);
        if (state == nullptr) {
            continue;
        }
        PAnimationDataSource* controller = state->createController(animationSet, timeController);
        // Slot i then stays without a source, and the later states still keep a slot number equal
        // to their position in m_states.
        if (controller == nullptr) {
            continue;
        }
        state->m_blendSourceIndex = static_cast<std::int32_t>(i);
        (void)blender.setSource(i, controller);
        (void)blender.setWeight(i, state == m_instanceData->m_currentState ? 1.0f : 0.0f);
    }
    // A rebuild does not resume the state it was in: the default state comes first, then the first
    // entry. With neither, the current state is null and update has nothing to do.
    m_instanceData->m_currentState = m_defaultState != nullptr ? m_defaultState : (n > 0 ? m_states[0] : nullptr);
    m_busy = false;
    return &blender;
}

// One step: transitions first, then the resulting state advances, then the weights are written,
// and the event handler hears of a change last. It fails only while there is no instance data. A
// machine without a current state, or one reached again from inside its own update, reports
// success and changes nothing.
PResult PAnimStateMachine::update(const PVariableList* variables, float deltaTime) {
    if (m_instanceData == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PStateMachineStateBase* old = m_instanceData->m_currentState;
    if (old == nullptr || m_busy) {
        return ZE_RESULT_NO_ERROR;
    }
    m_busy = true;
    PStateMachineBlendResult result;
    old->updateTransitions(variables, result, deltaTime);
    // A result without a current state means the old one stays.
    PStateMachineStateBase* now = result.m_currentState != nullptr ? result.m_currentState : old;
    m_instanceData->m_currentState = now;
    (void)now->advance(variables, deltaTime);
    setStateWeight(m_instanceData->m_blender, now, result.m_currentWeight);
    setStateWeight(m_instanceData->m_blender, result.m_nextState, result.m_nextWeight);
    m_busy = false;
    // m_busy is already cleared here, so a handler may call update or createController on this
    // machine without being turned away. The exit is reported before the entry.
    if (old != now && m_stateEventHandler != nullptr) {
        m_stateEventHandler->stateExited(old);
        m_stateEventHandler->stateEntered(now);
    }
    return ZE_RESULT_NO_ERROR;
}

PStateMachineStateBase* PAnimStateMachine::getCurrentState() {
    return m_instanceData != nullptr ? m_instanceData->m_currentState : nullptr;
}

// Switches at once, without a transition: the old state's weight drops to 0 and the new one's
// becomes 1. The new state's enter is not called here. Calls are ignored before createController
// has made the instance data, for a null state and for the state that is already current.
void PAnimStateMachine::setCurrentState(PStateMachineStateBase* state) {
    if (m_instanceData == nullptr || state == nullptr || state == m_instanceData->m_currentState) {
        return;
    }
    PStateMachineStateBase* old = m_instanceData->m_currentState;
    m_instanceData->m_currentState = state;
    setStateWeight(m_instanceData->m_blender, old, 0.0f);
    setStateWeight(m_instanceData->m_blender, state, 1.0f);
    if (m_stateEventHandler != nullptr) {
        m_stateEventHandler->stateExited(old);
        m_stateEventHandler->stateEntered(state);
    }
}

// ---- Clip state ----

PAnimationStateMachineStateClip::~PAnimationStateMachineStateClip() { delete m_chain; }

PResult PAnimationStateMachineStateClip::advance(const PVariableList*, float deltaTime) {
    m_playTime += deltaTime;
    return ZE_RESULT_NO_ERROR;
}

// Restarts the clip. The timing is set again on each entry because a clip played once ties its
// offset to the time read at that moment.
void PAnimationStateMachineStateClip::enter(float deltaTime) {
    m_playTime = 0.0f;
    applyClipTiming();
    PStateMachineStateBase::enter(deltaTime);
}

PAnimationDataSource* PAnimationStateMachineStateClip::createController(PAnimationSet* animationSet,
                                                                       PTimeController* timeController) {
    if (wireChain(m_chain, animationSet, timeController, m_clip) == nullptr) {
        return nullptr;
    }
    applyClipTiming();
    return &m_chain->m_animation;
}

// Needs both chain and clip, so an entry before createController changes nothing here;
// createController calls this again once the chain exists.
void PAnimationStateMachineStateClip::applyClipTiming() {
    if (m_chain == nullptr || m_clip == nullptr) {
        return;
    }
    float start = 0.0f;
    float end = 0.0f;
    // A clip without a time range keeps the timing it had.
    if (m_clip->getTimeRange(start, end) != ZE_RESULT_NO_ERROR) {
        return;
    }
    if (m_playOnce) {
        m_chain->m_interval.m_localRange = 1000000.0f;
        m_chain->m_interval.m_localBase = 0.0f;
        // The offset is zeroed before the time is read, so that the offset of an earlier entry
        // does not count into x. With start 0.5 and a reading of 12, the new offset is 0.5 - 12 =
        // -11.5.
        m_chain->m_scaleOffset.m_offset = 0.0f;
        const float x = m_chain->m_scaleOffset.getTime();
        m_chain->m_scaleOffset.m_offset = start - x;
    } else {
        // The interval covers exactly the clip: a time range from 0.5 to 2 gives base 0.5 and
        // range 1.5.
        m_chain->m_interval.m_localBase = start;
        m_chain->m_interval.m_localRange = end - start;
    }
    m_chain->m_scaleOffset.setScale(m_speed);
}

// The speed is also kept in m_speed, so a value set before the chain exists is not lost:
// applyClipTiming passes it on later.
void PAnimationStateMachineStateClip::setSpeed(float speed) {
    m_speed = speed;
    if (m_chain != nullptr) {
        m_chain->m_scaleOffset.setScale(speed);
    }
}

// ---- Nested-machine state ----

void PAnimationStateMachineStateEmpty::enter(float deltaTime) {
    // The base enter runs on every call, even a repeated one; m_entering guards only the step into
    // the nested machine, whose current state may lead back here.
    PStateMachineStateBase::enter(deltaTime);
    if (m_entering) {
        return;
    }
    m_entering = true;
    // The nested machine keeps its current state between entries, and that state is entered anew,
    // so a clip state there restarts. Before the nested machine is built there is no current state
    // to enter.
    if (PStateMachineStateBase* nested = m_stateMachine.getCurrentState(); nested != nullptr) {
        nested->enter(deltaTime);
    }
    m_entering = false;
}

// ---- Blend trees ----

PAnimationStateMachineBlenderBase::~PAnimationStateMachineBlenderBase() { delete m_blender; }

// The blender is made once and refilled on later calls, so the pointer stays the same until this
// object is destroyed. m_building is held while the children are created: a tree met again below
// itself returns null, and the loop in createBlender skips that child.
PAnimationWeightedBlenderController* PAnimationStateMachineBlenderBase::createController(
    PAnimationSet* animationSet, PTimeController* timeController) {
    if (m_building) {
        logPrintf(1, "PAnimationStateMachine: a blend tree that contains itself is left out\n");
        return nullptr;
    }
    if (m_blender == nullptr) {
        m_blender = new (std::nothrow) PAnimationWeightedBlenderController();
        if (m_blender == nullptr) {
            return nullptr;
        }
    }
    m_building = true;
    createBlender(*m_blender, animationSet, timeController);
    m_building = false;
    return m_blender;
}

void PAnimationStateMachineBlenderBase::createBlender(PAnimationWeightedBlenderController& blender,
                                                      PAnimationSet* animationSet, PTimeController* timeController) {
    (void)blender.setChildCount(0);
    blender.m_animationSet = animationSet;
    const std::uint32_t n = m_blendables.count();
    (void)blender.setChildCount(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        PAnimationStateMachineBlendableBase* child = m_blendables[i];
        PAnimationDataSource* controller = child != nullptr ? child->createController(animationSet, timeController) : nullptr;
        if (controller == nullptr) {
            continue;
        }
        // updateWeights finds the child's slot through this index. Until it has run with a usable
        // value, child 0, if it has a source, holds weight 1 and the others 0.
        child->m_blendSourceIndex = i;
        (void)blender.setSource(i, controller);
        (void)blender.setWeight(i, i == 0 ? 1.0f : 0.0f);
    }
}

// Weights each child by where the variable at m_valueIndex falls within that child's four bounds.
// The weights are independent of each other and are not normalised here, so they need not add up
// to 1. A list that is null or too short is an error, while a variable without a value is not.
PResult PAnimationStateMachineBlenderBase::updateWeights(const PVariableList* variables, float deltaTime) {
    if (m_blender == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    if (variables == nullptr || m_valueIndex >= variables->count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // A tree among its own children is weighted once per update.
    if (m_updating) {
        return ZE_RESULT_NO_ERROR;
    }
    // A variable without a getter or without a value leaves the weights.
    PBindableVariable* variable = (*variables)[m_valueIndex];
    PBinderValueWrapper* wrapper =
        variable != nullptr && variable->m_binder != nullptr ? variable->m_binder->getValue() : nullptr;
    const void* address = wrapper != nullptr ? wrapper->getArgumentPointer() : nullptr;
    if (address == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // The value is read as a float without a type check, so m_valueIndex must pick a float
    // variable.
    const float v = *static_cast<const float*>(address);
    const float a = v < 0.0f ? -v : v;
    m_updating = true;
    // Children are advanced whatever their weight, even at 0.
    for (PAnimationStateMachineBlendableBase* child : m_blendables) {
        if (child == nullptr) {
            continue;
        }
        const float* p = child->m_blendParams;
        float weight = 1.0f;
        // For values from 0 up, the bounds form a trapezoid: rising from p[0] to p[1], full up to
        // p[2], falling to p[3]. With bounds 0, 1, 2, 4, a value of 0.25 gives 0.25, 1.5 gives 1,
        // 3.5 gives 0.5 / 2 = 0.25 and 5 gives 0. The negated test also sends NaN to 0. Equal
        // neighbouring bounds make a hard edge, since neither division is reached then.
        if (!(v >= p[0] && v <= p[3])) {
            weight = 0.0f;
        } else if (v < p[1]) {
            weight = (a - p[0]) / (p[1] - p[0]);
        } else if (v > p[2]) {
            weight = (p[3] - a) / (p[3] - p[2]);
        }
        const std::uint32_t index = child->m_blendSourceIndex;
        // An index beyond the blender's weights counts as weight 0; otherwise the stored weight is
        // compared so that an unchanged one is not written again.
        const float current = index < m_blender->m_sourceWeights.count() ? m_blender->m_sourceWeights[index] : 0.0f;
        if (weight != current) {
            (void)m_blender->setWeight(index, weight);
        }
        (void)child->advance(variables, deltaTime);
    }
    m_updating = false;
    return ZE_RESULT_NO_ERROR;
}

// The clip is not owned and is merely let go; the chain is this object's own.
PAnimationStateMachineBlendableClip::~PAnimationStateMachineBlendableClip() {
    m_clip = nullptr;
    delete m_chain;
}

PAnimationDataSource* PAnimationStateMachineBlendableClip::createController(PAnimationSet* animationSet,
                                                                           PTimeController* timeController) {
    if (m_clip == nullptr) {
        // Without a clip the child still supplies a source for its slot. This path does not wire
        // the chain to the time controller or the animation set.
        if (m_chain == nullptr) {
            m_chain = new (std::nothrow) PClipTimingChain();
        }
        return m_chain != nullptr ? &m_chain->m_animation : nullptr;
    }
    if (wireChain(m_chain, animationSet, timeController, m_clip) == nullptr) {
        return nullptr;
    }
    float start = 0.0f;
    float end = 0.0f;
    // Only the interval is fitted to the clip; speed and single play belong to the clip state. A
    // clip without a time range leaves the interval as it was.
    if (m_clip->getTimeRange(start, end) == ZE_RESULT_NO_ERROR) {
        m_chain->m_interval.m_localBase = start;
        m_chain->m_interval.m_localRange = end - start;
    }
    return &m_chain->m_animation;
}

// ---- Registration ----

ZIZUZ_DEFINE_CLASS(PAnimStateMachine, PClassDescriptorConcrete, PStateMachine::PStateMachineBase, "PAnimStateMachine")
void PAnimStateMachine::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimStateMachine, m_blendWeight, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationStateMachineStateBase, PClassDescriptorAbstract, PStateMachine::PStateMachineStateBase,
                   "PAnimationStateMachineStateBase")
void PAnimationStateMachineStateBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateBase, m_name, 0);
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateBase, m_blendSourceIndex, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationStateMachineStateClip, PClassDescriptorConcrete, PAnimationStateMachineStateBase,
                   "PAnimationStateMachineStateClip")
void PAnimationStateMachineStateClip::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateClip, m_clipTime, 0);
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateClip, m_playOnce, 0);
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateClip, m_speed, 0);
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateClip, m_clip, 0);
    // Scripts that call setSpeed also reach an existing chain, whereas a plain write to m_speed
    // waits for the next applyClipTiming.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpeed", &PAnimationStateMachineStateClip::setSpeed);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSpeed", &PAnimationStateMachineStateClip::getSpeed);
}

ZIZUZ_DEFINE_CLASS(PAnimationStateMachineStateBlend, PClassDescriptorConcrete, PAnimationStateMachineStateBase,
                   "PAnimationStateMachineStateBlend")
void PAnimationStateMachineStateBlend::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateBlend, m_blendTree, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationStateMachineStateEmpty, PClassDescriptorConcrete, PAnimationStateMachineStateBase,
                   "PAnimationStateMachineStateEmpty")
void PAnimationStateMachineStateEmpty::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineStateEmpty, m_stateMachine, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationStateMachineBlendTree, PClassDescriptorConcrete, PBase, "PAnimationStateMachineBlendTree")
void PAnimationStateMachineBlendTree::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineBlendTree, m_valueIndex, 0);
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineBlendTree, m_blendables, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationStateMachineBlendableBase, PClassDescriptorAbstract, PBase,
                   "PAnimationStateMachineBlendableBase")
void PAnimationStateMachineBlendableBase::describeClass(PClassDescriptor* descriptor) {
    // The four bounds that updateWeights reads, in ascending order: start of the rise, start and
    // end of full weight, end of the fall.
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineBlendableBase, m_blendParams, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationStateMachineBlendableClip, PClassDescriptorConcrete, PAnimationStateMachineBlendableBase,
                   "PAnimationStateMachineBlendableClip")
void PAnimationStateMachineBlendableClip::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineBlendableClip, m_clip, 0);
}

// Registered under the blendable base, so a whole tree can be a child of another tree and carries
// its own m_blendParams there.
ZIZUZ_DEFINE_CLASS(PAnimationStateMachineBlendableBlendTree, PClassDescriptorConcrete,
                   PAnimationStateMachineBlendableBase, "PAnimationStateMachineBlendableBlendTree")
void PAnimationStateMachineBlendableBlendTree::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineBlendableBlendTree, m_valueIndex, 0);
    ZIZUZ_DATA_MEMBER(PAnimationStateMachineBlendableBlendTree, m_blendables, 0);
}

}  // namespace PAnimationStateMachine
}  // namespace Zizuz
