// The animation state machine: start state and weights, a cross-fade
// between clip states with its notifications, forced switches, blend-tree
// weights over a variable, nested machines and a blend tree that contains
// itself.
#include "engine/statemachine/animation_state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_set.h"
#include "tests/engine/statemachine/bound_variables.h"

namespace {

using namespace Zizuz::PAnimationStateMachine;
using Zizuz::PStateMachine::PStateMachineCondition;
using Zizuz::PStateMachine::PStateMachineStateBase;
using Zizuz::PStateMachine::PStateMachineTransition;
using Zizuz::PStateMachine::PTransitionCondition;

// Logs each notification as text in arrival order, so a test can compare the whole sequence,
// including exit before entry, with a single vector.
class RecordingHandler : public PAnimationStateMachineStateEventHandler {
public:
    void stateEntered(PStateMachineStateBase* state) override { m_calls.push_back("entered " + nameOf(state)); }
    void stateExited(PStateMachineStateBase* state) override { m_calls.push_back("exited " + nameOf(state)); }
    // The cast holds because the handler is attached only to animation machines, whose states
    // derive from the animation state base. A null state and a state without a name both read
    // "none", which keeps a null pointer out of the string.
    static std::string nameOf(PStateMachineStateBase* state) {
        const char* name = state != nullptr ? static_cast<PAnimationStateMachineStateBase*>(state)->m_name.c_str() : nullptr;
        return name != nullptr ? name : "none";
    }
    std::vector<std::string> m_calls;
};

class AnimationStateMachine : public ::testing::Test {
protected:
    // The fixture owns the state and the machine is given its raw address. Holding it by
    // unique_ptr keeps that address valid when m_clips grows. An index into m_clips matches the
    // machine's state index only if a test uses one machine and adds nothing but clip states.
    PAnimationStateMachineStateClip& addClipState(PAnimStateMachine& machine, const char* name) {
        m_clips.push_back(std::make_unique<PAnimationStateMachineStateClip>());
        PAnimationStateMachineStateClip& state = *m_clips.back();
        Zizuz::PString::assign(state.m_name.m_buffer, name);
        EXPECT_EQ(machine.m_states.pushBack(&state), Zizuz::ZE_RESULT_NO_ERROR);
        return state;
    }
    // Builds a transition that fires once variable 0 exceeds the given threshold, and hangs it on
    // the start state, which is where the machine finds it. The duration is the length of the
    // cross-fade in seconds; 0 completes the switch within the update that starts it.
    PStateMachineTransition& link(PStateMachineStateBase& from, PStateMachineStateBase& to, float duration,
                                  float above) {
        m_transitions.push_back(std::make_unique<PStateMachineTransition>());
        PStateMachineTransition& t = *m_transitions.back();
        t.m_startState = &from;
        t.m_endState = &to;
        t.m_duration = duration;
        PTransitionCondition condition;
        condition.m_valueIndex = 0;
        condition.m_type = PStateMachineCondition::GreaterThan;
        condition.m_compareValue = above;
        EXPECT_EQ(t.m_conditions.pushBack(condition), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(from.m_transitions.pushBack(&t), Zizuz::ZE_RESULT_NO_ERROR);
        return t;
    }
    // Weights follow the order of m_states. The blender is dereferenced unchecked, so call this
    // only after createController has succeeded.
    static float weight(const PAnimStateMachine& machine, std::uint32_t n) {
        return machine.getBlender()->m_sourceWeights[n];
    }

    Zizuz::PAnimation::PAnimationSet m_set;
    Zizuz::PAnimation::PTimeController m_clock;
    // setFloat changes the value that the conditions built by link compare, which is how the tests
    // steer the machines.
    StateMachineTest::BoundVariables m_variables;
    RecordingHandler m_handler;
    std::vector<std::unique_ptr<PAnimationStateMachineStateClip>> m_clips;
    std::vector<std::unique_ptr<PStateMachineTransition>> m_transitions;
};

TEST_F(AnimationStateMachine, WithoutADefaultTheFirstStateStartsAndGetsItsWeightOnTheFirstUpdate) {
    PAnimStateMachine machine;
    machine.setStateEventHandler(&m_handler);
    // Without a controller the update is refused and has no effect on the state time checked at
    // the end.
    EXPECT_EQ(machine.update(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    for (const char* name : {"a", "b", "c"}) {
        addClipState(machine, name);
    }
    auto* blender = machine.createController(&m_set, &m_clock);
    ASSERT_NE(blender, nullptr);
    ASSERT_EQ(blender->getChildCount(), 3u);
    EXPECT_EQ(machine.getCurrentState(), machine.m_states[0]);
    // Building picks the current state but leaves each weight at 0; only the first update raises
    // the start state to 1. Each state remembers the index of its blend source, and that source is
    // the animation inside the state's own timing chain, not a copy.
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(weight(machine, n), 0.0f) << n;
        EXPECT_EQ(m_clips[n]->m_blendSourceIndex, static_cast<std::int32_t>(n));
        EXPECT_EQ(blender->getChild(n), &m_clips[n]->getTimingChain()->m_animation);
    }
    EXPECT_EQ(machine.update(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(weight(machine, 0), 1.0f);
    // Starting is not a change of state, so the start state raises no entered event.
    EXPECT_TRUE(m_handler.m_calls.empty());
    EXPECT_FLOAT_EQ(m_clips[0]->getStateTime(), 0.1f) << "play time counts while current";
}

TEST_F(AnimationStateMachine, ACrossFadeBetweenClipStatesSetsWeightsAndNotifiesAtItsEnd) {
    PAnimStateMachine machine;
    machine.setStateEventHandler(&m_handler);
    PAnimationStateMachineStateClip& a = addClipState(machine, "a");
    PAnimationStateMachineStateClip& b = addClipState(machine, "b");
    // With a fade of 0.5 and steps of 0.25, the first update only starts the fade and the weights
    // stay 1 and 0. The second brings it to 0.25 / 0.5, so both are 0.5. The third reaches 0.5 and
    // finishes with 0 and 1.
    link(a, b, 0.5f, 0.5f);
    machine.m_defaultState = &a;
    ASSERT_NE(machine.createController(&m_set, &m_clock), nullptr);
    m_variables.setFloat(1.0f);
    machine.update(m_variables.list(), 0.25f);
    EXPECT_EQ(weight(machine, 0), 1.0f);
    EXPECT_EQ(weight(machine, 1), 0.0f);
    // The old state stays current throughout the fade; the current state changes, and the handler
    // hears of it, only in the update that completes it.
    EXPECT_EQ(machine.getCurrentState(), &a);
    machine.update(m_variables.list(), 0.25f);
    EXPECT_FLOAT_EQ(weight(machine, 0), 0.5f);
    EXPECT_FLOAT_EQ(weight(machine, 1), 0.5f);
    EXPECT_TRUE(m_handler.m_calls.empty());
    EXPECT_FLOAT_EQ(b.getStateTime(), 0.0f) << "fading in does not count as playing";
    machine.update(m_variables.list(), 0.25f);
    EXPECT_EQ(weight(machine, 0), 0.0f);
    EXPECT_EQ(weight(machine, 1), 1.0f);
    EXPECT_EQ(machine.getCurrentState(), &b);
    EXPECT_EQ(m_handler.m_calls, std::vector<std::string>({"exited a", "entered b"}));
}

TEST_F(AnimationStateMachine, ForcedSwitchesWriteTwoWeightsAndNotifyOnce) {
    PAnimStateMachine machine;
    PAnimationStateMachineStateClip& a = addClipState(machine, "a");
    PAnimationStateMachineStateClip& b = addClipState(machine, "b");
    machine.setStateEventHandler(&m_handler);
    // This early request leaves no trace. After createController the first state is current, as
    // shown by the silent switch to a and by "exited a" in the log of the switch that follows.
    machine.setCurrentState(&b);
    EXPECT_TRUE(m_handler.m_calls.empty()) << "before createController";
    ASSERT_NE(machine.createController(&m_set, &m_clock), nullptr);
    machine.setCurrentState(&a);
    EXPECT_TRUE(m_handler.m_calls.empty()) << "already current";
    // No update runs after this call, so the forced switch must write both weights and raise both
    // events itself, without a fade.
    machine.setCurrentState(&b);
    EXPECT_EQ(weight(machine, 0), 0.0f);
    EXPECT_EQ(weight(machine, 1), 1.0f);
    EXPECT_EQ(m_handler.m_calls, std::vector<std::string>({"exited a", "entered b"}));
}

TEST_F(AnimationStateMachine, BlendTreeWeightsFollowTheTrapezoidOfTheVariable) {
    struct Case {
        float params[4];
        float value;
        float weight;
    };
    // The four parameters are the corners of the trapezoid. For 0, 1, 2, 3 a value of 0.5 lies on
    // the rising side, (0.5 - 0) / (1 - 0) = 0.5; 1.5 lies on the plateau; 2.5 lies on the falling
    // side, (3 - 2.5) / (3 - 2) = 0.5; 3.5 and -0.5 are outside and give 0. With 1, 1, 2, 2 both
    // sides have no width, and the values on the edges still count as plateau, so no division by a
    // zero width takes place.
    const Case cases[] = {
        {{0, 1, 2, 3}, 0.5f, 0.5f},  {{0, 1, 2, 3}, 1.5f, 1.0f},   {{0, 1, 2, 3}, 2.5f, 0.5f},
        {{0, 1, 2, 3}, 3.5f, 0.0f},  {{0, 1, 2, 3}, -0.5f, 0.0f},  {{-2, -1, 1, 2}, -1.5f, 3.5f},
        {{1, 1, 2, 2}, 1.0f, 1.0f},  {{1, 1, 2, 2}, 2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // Each case needs a new tree: the checks look at the weights straight after the build, and
        // the end of the loop body leaves m_valueIndex out of range.
        PAnimationStateMachineBlendTree tree;
        PAnimationStateMachineBlendableClip first;
        PAnimationStateMachineBlendableClip child;
        std::copy(c.params, c.params + 4, child.m_blendParams);
        first.m_blendParams[3] = -1.0f;  // never weighted
        ASSERT_EQ(tree.m_blendables.pushBack(&first), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(tree.m_blendables.pushBack(&child), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(tree.updateWeights(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
        ASSERT_NE(tree.createController(&m_set, &m_clock), nullptr);
        EXPECT_EQ(tree.m_blender->m_sourceWeights[0], 1.0f) << "the first child starts weighted";
        m_variables.setFloat(c.value);
        EXPECT_EQ(tree.updateWeights(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FLOAT_EQ(tree.m_blender->m_sourceWeights[1], c.weight) << c.value;
        // The weight of 1 that the build gave the first child is replaced by its own result, 0.
        // Weights are not normalised, so for 3.5 and -0.5 both children end at 0.
        EXPECT_EQ(tree.m_blender->m_sourceWeights[0], 0.0f);

        // Valid indices are 0 and 1, so 2 is the first one past the end. The value 100 lies
        // outside each trapezoid above and would give 0, so in the cases with a nonzero weight a
        // write made before the index check would show.
        tree.m_valueIndex = 2;  // the number of variables
        m_variables.setFloat(100.0f);
        EXPECT_EQ(tree.updateWeights(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
        EXPECT_FLOAT_EQ(tree.m_blender->m_sourceWeights[1], c.weight) << "left as it was";
    }
}

TEST_F(AnimationStateMachine, ABlendTreeThatContainsItselfIsRefused) {
    PAnimationStateMachineBlendTree tree;
    // The shape is tree -> inner -> leaf and inner again. The leaf comes before the repeated
    // entry, so the test also shows that an ordinary sibling is still built next to the refused
    // one.
    PAnimationStateMachineBlendableBlendTree inner;
    PAnimationStateMachineBlendableBlendTree leaf;
    ASSERT_EQ(tree.m_blendables.pushBack(&inner), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(inner.m_blendables.pushBack(&leaf), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(inner.m_blendables.pushBack(&inner), Zizuz::ZE_RESULT_NO_ERROR);
    auto* blender = tree.createController(&m_set, &m_clock);
    ASSERT_NE(blender, nullptr);
    EXPECT_EQ(blender->getChild(0), inner.m_blender);
    ASSERT_NE(inner.m_blender, nullptr);
    EXPECT_EQ(inner.m_blender->getChild(0), leaf.m_blender);
    EXPECT_NE(leaf.m_blender, nullptr);
    // The refused child keeps its slot with a null source, so blender indices still match the
    // positions in m_blendables.
    EXPECT_EQ(inner.m_blender->getChild(1), nullptr) << "the cycle gets no source";
    // A second build hands back the same blender, so pointers taken from the first one stay good.
    // It also shows that the mark which stops the recursion is cleared once a build ends.
    EXPECT_EQ(tree.createController(&m_set, &m_clock), blender) << "and can be built again";
    m_variables.setFloat(0.5f);
    EXPECT_EQ(tree.updateWeights(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_NO_ERROR) << "weighted once, no recursion";
}

// Data whose nested machine lists its own state would recurse for ever in
// the build, the update and the entry.
TEST_F(AnimationStateMachine, AMachineNestedInItsOwnStateIsRefused) {
    PAnimStateMachine outer;
    PAnimationStateMachineStateEmpty loop;
    // "other" is added before the loop state, so it would be the start state if m_defaultState
    // were left unset.
    PAnimationStateMachineStateClip& other = addClipState(outer, "other");
    ASSERT_EQ(outer.m_states.pushBack(&loop), Zizuz::ZE_RESULT_NO_ERROR);
    // The nested machine belongs to loop and lists loop as its only state, so each descent into
    // the nested machine leads back to the same state.
    ASSERT_EQ(loop.m_stateMachine.m_states.pushBack(&loop), Zizuz::ZE_RESULT_NO_ERROR);
    outer.m_defaultState = &loop;
    link(loop, other, 0.0f, 5.0f);
    ASSERT_NE(outer.createController(&m_set, &m_clock), nullptr);
    // As with blend trees, the slot stays and only its source is null.
    EXPECT_EQ(loop.m_stateMachine.getBlender()->getChild(0), nullptr) << "the inner build of itself is left out";
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(outer.update(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Entry is called directly because it reaches the nested machine by a path of its own, apart
    // from build and update.
    loop.enter(0.1f);
    // 6 exceeds the threshold of 5 and the fade has no length, so one update leaves the loop state
    // for good: a refused nesting does not block the outer machine's transitions.
    m_variables.setFloat(6.0f);
    EXPECT_EQ(outer.update(m_variables.list(), 0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(outer.getCurrentState(), &other);
}

TEST_F(AnimationStateMachine, LeavingANestedMachineStateResetsTheNestedMachine) {
    PAnimStateMachine outer;
    PAnimationStateMachineStateEmpty nestedState;
    Zizuz::PString::assign(nestedState.m_name.m_buffer, "nested");
    // "after" takes index 0 and the nested state index 1. That is why the default has to be set by
    // hand and why the nested blender is looked for at child 1.
    PAnimationStateMachineStateClip& after = addClipState(outer, "after");
    ASSERT_EQ(outer.m_states.pushBack(&nestedState), Zizuz::ZE_RESULT_NO_ERROR);
    outer.m_defaultState = &nestedState;
    PAnimStateMachine& inner = nestedState.m_stateMachine;
    PAnimationStateMachineStateClip& idle = addClipState(inner, "idle");
    PAnimationStateMachineStateClip& walk = addClipState(inner, "walk");
    inner.m_defaultState = &idle;
    // Both machines read variable 0 with different thresholds, 0.5 here and 5 for the outer link.
    // A value of 1 therefore moves only the inner machine, and 6 then moves the outer one.
    link(idle, walk, 0.0f, 0.5f);
    link(nestedState, after, 0.0f, 5.0f);
    // Only the inner machine gets a handler, so the log holds nothing from the outer switch.
    RecordingHandler innerHandler;
    inner.setStateEventHandler(&innerHandler);
    ASSERT_NE(outer.createController(&m_set, &m_clock), nullptr);
    EXPECT_EQ(outer.getBlender()->getChild(1), inner.getBlender()) << "the nested blender is the state's source";

    m_variables.setFloat(1.0f);
    outer.update(m_variables.list(), 0.1f);
    EXPECT_EQ(inner.getCurrentState(), &walk);
    m_variables.setFloat(6.0f);
    outer.update(m_variables.list(), 0.1f);
    EXPECT_EQ(outer.getCurrentState(), &after);
    EXPECT_EQ(inner.getCurrentState(), &idle) << "back to its default";
    // The reset writes the weights at once, although the inner machine is no longer being updated
    // as part of the current state; a later entry starts from idle at full weight.
    EXPECT_EQ(inner.getBlender()->m_sourceWeights[0], 1.0f);
    EXPECT_EQ(inner.getBlender()->m_sourceWeights[1], 0.0f);
    // The reset is reported like any other switch: the last two entries come from the outer
    // machine leaving the nested state, not from a transition of the inner one.
    EXPECT_EQ(innerHandler.m_calls,
              std::vector<std::string>({"exited idle", "entered walk", "exited walk", "entered idle"}));
}

TEST_F(AnimationStateMachine, ANewSpeedKeepsTheClipTimeContinuous) {
    PAnimStateMachine machine;
    PAnimationStateMachineStateClip& a = addClipState(machine, "a");
    ASSERT_NE(machine.createController(&m_set, &m_clock), nullptr);
    // Global time is shared by the whole process, so it is saved here and put back at the end to
    // keep the other tests independent of this one.
    const double saved = Zizuz::PAnimation::PTimeController::saveGlobalTime();
    ASSERT_EQ(Zizuz::PAnimation::PTimeController::advanceGlobalTime(2.0f), Zizuz::ZE_RESULT_NO_ERROR);
    const float before = a.getTimingChain()->m_scaleOffset.getTime();
    // A new scale alone would also stretch the time already played and make the clip jump. The
    // offset has to change with it, so that the factor of 2 applies only from now on: one more
    // second of global time adds 2 to the chain's time.
    a.setSpeed(2.0f);
    EXPECT_EQ(a.getSpeed(), 2.0f);
    EXPECT_NEAR(a.getTimingChain()->m_scaleOffset.getTime(), before, 1e-4f) << "no jump";
    ASSERT_EQ(Zizuz::PAnimation::PTimeController::advanceGlobalTime(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NEAR(a.getTimingChain()->m_scaleOffset.getTime(), before + 2.0f, 1e-4f) << "twice as fast";
    Zizuz::PAnimation::PTimeController::restoreGlobalTime(saved);
}

}  // namespace

namespace {

// A clip whose time range is its constant range, 1 to 3.
struct RangeClip {
    RangeClip() {
        // A start other than 0 tells "restarted at the first key" apart from "time set to zero".
        m_clip.m_constantChannelStartTime = 1.0f;
        m_clip.m_constantChannelEndTime = 3.0f;
    }
    Zizuz::PAnimation::PAnimationClip m_clip;
};

TEST_F(AnimationStateMachine, APlayOnceClipRestartsOnEveryEntryAndALoopKeepsItsPhase) {
    RangeClip range;
    float start = 0.0f;
    float end = 0.0f;
    ASSERT_EQ(range.m_clip.getTimeRange(start, end), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(start, 1.0f);
    const double saved = Zizuz::PAnimation::PTimeController::saveGlobalTime();
    // Each pass builds a new machine and state while global time runs on, so the second pass does
    // not begin at the time of the first.
    for (bool once : {true, false}) {
        PAnimStateMachine machine;
        PAnimationStateMachineStateClip& state = addClipState(machine, "clip");
        // Clip and play mode are set before createController, so the timing chain is built with
        // them in place.
        state.m_clip = &range.m_clip;
        state.m_playOnce = once;
        ASSERT_NE(machine.createController(&m_set, &m_clock), nullptr);
        const Zizuz::PAnimation::PTimeIntervalController& interval = state.getTimingChain()->m_interval;
        // 5.25 seconds is longer than the clip's range of 2, so a play-once clip that still reads
        // 1 after this must have been restarted by the entry.
        ASSERT_EQ(Zizuz::PAnimation::PTimeController::advanceGlobalTime(5.25f), Zizuz::ZE_RESULT_NO_ERROR);
        state.enter(0.0f);
        const float first = interval.getTime();
        ASSERT_EQ(Zizuz::PAnimation::PTimeController::advanceGlobalTime(0.5f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_NEAR(interval.getTime(), first + 0.5f, 1e-4f) << once;
        state.enter(0.0f);
        // Play once: 1 after the first entry, 1.5 half a second later, and 1 again after the
        // second entry. Loop: the second entry changes nothing, so the time stays at first + 0.5.
        if (once) {
            EXPECT_NEAR(first, 1.0f, 1e-4f) << "from the first key";
            EXPECT_NEAR(interval.getTime(), 1.0f, 1e-4f) << "and again";
        } else {
            EXPECT_NEAR(interval.getTime(), first + 0.5f, 1e-4f) << "the loop goes on";
            // The looped time lies in a half-open range: 1 can occur, while 3 wraps back to 1.
            EXPECT_GE(interval.getTime(), 1.0f);
            EXPECT_LT(interval.getTime(), 3.0f);
        }
    }
    Zizuz::PAnimation::PTimeController::restoreGlobalTime(saved);
}

}  // namespace
