// The generic state machine's transition step: cross-fades and switches,
// exit times, condition alternatives over bound variables, priorities and
// the data that lacks a start or end state.
#include "engine/statemachine/state_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/statemachine/bound_variables.h"

namespace {

using namespace Zizuz::PStateMachine;

// One list shared by all test states, so the order of calls across different states can be
// checked. SetUp clears it for each test.
std::vector<std::string> g_calls;

// A state that plays nothing and only records when it is entered and left, so the transition logic
// of the base class can be watched alone.
class TestState : public PStateMachineStateBase {
public:
    explicit TestState(const char* name) : PStateMachineStateBase(nullptr), m_name(name) {}
    Zizuz::PResult advance(const PVariableList*, float) override { return Zizuz::ZE_RESULT_NO_ERROR; }
    // The base class's enter() has to run as well, since the tests rely on the base's own handling
    // of time and transitions.
    void enter(float dt) override {
        PStateMachineStateBase::enter(dt);
        g_calls.push_back("enter " + m_name);
    }
    void exit() override { g_calls.push_back("exit " + m_name); }
    std::string m_name;
};

// Stubs for the functions a machine must override, giving an object whose inherited state list can
// be tested. The other tests drive states directly and need no machine.
class TestMachine : public PStateMachineBase {
public:
    Zizuz::PResult update(const PVariableList*, float) override { return Zizuz::ZE_RESULT_NO_ERROR; }
    PStateMachineStateBase* getCurrentState() override { return nullptr; }
    void setCurrentState(PStateMachineStateBase*) override {}
};

// The fixture owns the transitions, while states hold plain pointers to them. The vector stores
// unique_ptr, so its growth moves the pointers and not the transitions, and references returned by
// link() stay valid.
class StateMachine : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    // Appends to the end of the start state's list, so the order of link() calls is the order in
    // which transitions are tried. The result has neither a condition nor an exit time set here.
    PStateMachineTransition& link(TestState& from, TestState& to, float duration) {
        m_transitions.push_back(std::make_unique<PStateMachineTransition>());
        PStateMachineTransition& t = *m_transitions.back();
        t.m_startState = &from;
        t.m_endState = &to;
        t.m_duration = duration;
        EXPECT_EQ(from.m_transitions.pushBack(&t), Zizuz::ZE_RESULT_NO_ERROR);
        return t;
    }
    // The type is a plain integer so that a test can also pass a code outside the named
    // conditions.
    static void addCondition(PStateMachineTransition& t, std::int32_t index, std::int32_t type, float value) {
        PTransitionCondition condition;
        condition.m_valueIndex = index;
        condition.m_type = static_cast<PStateMachineCondition::PConditionType>(type);
        condition.m_compareValue = value;
        ASSERT_EQ(t.m_conditions.pushBack(condition), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Updates the given state only and does not follow a switch. After a transition from a to b,
    // calling this with a again still works on a.
    PStateMachineBlendResult step(PStateMachineStateBase& state, float dt) {
        PStateMachineBlendResult result;
        state.updateTransitions(m_variables.list(), result, dt);
        return result;
    }

    StateMachineTest::BoundVariables m_variables;
    std::vector<std::unique_ptr<PStateMachineTransition>> m_transitions;
};

// The fade lasts 1.0 and each step is 0.25. The first step only starts it, at weights 1 and 0;
// steps two to four bring it to 0.25, 0.5 and 0.75; the fifth reaches 1.0 and ends it.
TEST_F(StateMachine, ACrossFadeRunsInQuarterStepsAndExitsTheSourceAtTheEnd) {
    TestState a("a");
    TestState b("b");
    addCondition(link(a, b, 1.0f), 0, PStateMachineCondition::GreaterThan, 0.5f);
    m_variables.setFloat(1.0f);
    PStateMachineBlendResult r = step(a, 0.25f);
    EXPECT_EQ(r.m_currentState, &a);
    EXPECT_EQ(r.m_nextState, &b);
    EXPECT_FLOAT_EQ(r.m_currentWeight, 1.0f);
    EXPECT_FLOAT_EQ(r.m_nextWeight, 0.0f);
    EXPECT_EQ(g_calls, std::vector<std::string>({"enter b"})) << "the target enters when the fade starts";
    EXPECT_EQ(a.m_activeTransition, a.m_transitions[0]);

    m_variables.setFloat(0.0f);  // a running fade is never interrupted
    const float weights[3][2] = {{0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}};
    for (const auto& w : weights) {
        r = step(a, 0.25f);
        EXPECT_EQ(r.m_currentState, &a);
        EXPECT_EQ(r.m_nextState, &b);
        EXPECT_FLOAT_EQ(r.m_currentWeight, w[0]);
        EXPECT_FLOAT_EQ(r.m_nextWeight, w[1]);
    }
    EXPECT_FLOAT_EQ(a.getTimeInState(), 0.0f) << "no time in state while fading";
    // At the end the roles are swapped: the target is reported as the current state at full weight
    // and the source as the next one at weight 0. Only now is the source exited.
    r = step(a, 0.25f);
    EXPECT_EQ(r.m_currentState, &b);
    EXPECT_EQ(r.m_nextState, &a);
    EXPECT_FLOAT_EQ(r.m_currentWeight, 1.0f);
    EXPECT_FLOAT_EQ(r.m_nextWeight, 0.0f);
    EXPECT_EQ(a.m_activeTransition, nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>({"enter b", "exit a"}));
}

// The bool variable compares as 1.0 when true. Source and target change places in the result just
// as at the end of a fade, but the source exits before the target enters, the reverse of a fade's
// order.
TEST_F(StateMachine, ADurationOfZeroSwitchesAtOnceExitBeforeEnter) {
    TestState a("a");
    TestState b("b");
    addCondition(link(a, b, 0.0f), 1, PStateMachineCondition::Equal, 1.0f);
    m_variables.setBool(true);
    const PStateMachineBlendResult r = step(a, 0.1f);
    EXPECT_EQ(r.m_currentState, &b);
    EXPECT_EQ(r.m_nextState, &a);
    EXPECT_FLOAT_EQ(r.m_currentWeight, 1.0f);
    EXPECT_EQ(g_calls, std::vector<std::string>({"exit a", "enter b"}));
    EXPECT_EQ(a.m_activeTransition, nullptr);
}

// A negative duration does not take the immediate path of a zero one. The first step starts a fade
// and reports b as the next state; the second ends it and reports b as the current one.
TEST_F(StateMachine, ANegativeDurationEndsItsFadeAtTheNextUpdate) {
    TestState a("a");
    TestState b("b");
    addCondition(link(a, b, -1.0f), 0, PStateMachineCondition::LessThan, 5.0f);
    EXPECT_EQ(step(a, 0.1f).m_nextState, &b);
    EXPECT_EQ(step(a, 0.1f).m_currentState, &b);
}

TEST_F(StateMachine, ExitTimesGateTransitionsWithoutConditions) {
    struct Case {
        float minExitTime;
        int firesAtStep;  // -1: never
    };
    // With steps of 0.5, step n sees n * 0.5 of time in the state, because the time is added after
    // the test. So 2.0 is reached at step 4. Zero, negative and NaN exit times do not make a
    // transition without conditions fire.
    const Case cases[] = {{2.0f, 4}, {0.0f, -1}, {-1.0f, -1}, {std::numeric_limits<float>::quiet_NaN(), -1}};
    for (const Case& c : cases) {
        // New states in every case start their time in state from zero.
        TestState a("a");
        TestState b("b");
        link(a, b, 0.0f).m_minExitTime = c.minExitTime;
        int fired = -1;
        for (int n = 0; n < 8 && fired < 0; ++n) {
            if (step(a, 0.5f).m_currentState == &b) {
                fired = n;
            }
        }
        EXPECT_EQ(fired, c.firesAtStep) << c.minExitTime;
    }
}

// One condition that holds is enough, but the list is read in order. With {0, -1} the first one
// holds before the stop is reached; with {-1, 0} the stop comes first and the true condition is
// not looked at.
TEST_F(StateMachine, ConditionsAreAlternativesAndANoVariableIndexStopsTheEvaluation) {
    struct Case {
        std::int32_t first;
        std::int32_t second;
        bool fires;
    };
    // Index 0 holds (1.0 > 0.5); 7 cannot be read and is skipped; -1 stops.
    const Case cases[] = {{-1, 0, false}, {0, -1, true}, {7, 0, true}, {7, 7, false}};
    m_variables.setFloat(1.0f);
    for (const Case& c : cases) {
        TestState a("a");
        TestState b("b");
        PStateMachineTransition& t = link(a, b, 0.0f);
        addCondition(t, c.first, PStateMachineCondition::GreaterThan, 0.5f);
        addCondition(t, c.second, PStateMachineCondition::GreaterThan, 0.5f);
        EXPECT_EQ(step(a, 0.1f).m_currentState == &b, c.fires) << c.first << " " << c.second;
    }
}

// Bools are compared as 0 or 1, so true is greater than 0.5. NaN fails every comparison, equality
// with itself included. The last row uses code 3, which is none of the named conditions, and does
// not hold.
TEST_F(StateMachine, ConditionCodesOverBoolsFloatsAndNaN) {
    struct Case {
        std::int32_t index;
        float value;  // the float, or the bool as 0/1
        std::int32_t type;
        float compare;
        bool holds;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {1, 1.0f, PStateMachineCondition::Equal, 1.0f, true},
        {1, 1.0f, PStateMachineCondition::GreaterThan, 0.5f, true},
        {1, 0.0f, PStateMachineCondition::LessThan, 0.5f, true},
        {0, 2.0f, PStateMachineCondition::Equal, 2.0f, true},
        {0, 2.0f, PStateMachineCondition::LessThan, 2.0f, false},
        {0, nan, PStateMachineCondition::LessThan, 1.0f, false},
        {0, nan, PStateMachineCondition::Equal, nan, false},
        {0, nan, PStateMachineCondition::GreaterThan, -1.0f, false},
        {0, 2.0f, 3, 0.0f, false},
    };
    for (const Case& c : cases) {
        // Both variables are set in every case, the unused one to 0 or false, so that nothing
        // carries over from the row before.
        m_variables.setFloat(c.index == 0 ? c.value : 0.0f);
        m_variables.setBool(c.index == 1 && c.value != 0.0f);
        TestState a("a");
        TestState b("b");
        addCondition(link(a, b, 0.0f), c.index, c.type, c.compare);
        EXPECT_EQ(step(a, 0.1f).m_currentState == &b, c.holds) << c.index << " " << c.value << " " << c.type;
    }
}

// Both conditions hold in the same step, so only the order of the two link() calls decides for b.
TEST_F(StateMachine, TheFirstTransitionThatFiresWins) {
    TestState a("a");
    TestState b("b");
    TestState c("c");
    addCondition(link(a, b, 0.0f), 0, PStateMachineCondition::GreaterThan, 0.0f);
    addCondition(link(a, c, 0.0f), 0, PStateMachineCondition::GreaterThan, 0.0f);
    m_variables.setFloat(1.0f);
    EXPECT_EQ(step(a, 0.1f).m_currentState, &b);
}

// The threshold of 10 is not reached, so both steps add their time: 0.25 + 0.25 = 0.5.
TEST_F(StateMachine, TimeInStateGrowsOnlyWhileNothingFires) {
    TestState a("a");
    TestState b("b");
    addCondition(link(a, b, 0.0f), 0, PStateMachineCondition::GreaterThan, 10.0f);
    const PStateMachineBlendResult r = step(a, 0.25f);
    EXPECT_EQ(r.m_currentState, &a);
    EXPECT_EQ(r.m_nextState, nullptr);
    step(a, 0.25f);
    EXPECT_FLOAT_EQ(a.getTimeInState(), 0.5f);
}

// A state with no transitions at all: every field of the result is written,
// whatever the caller's result held, and the time keeps adding up.
TEST_F(StateMachine, AStateWithoutTransitionsStaysAloneAtFullWeight) {
    TestState a("a");
    TestState b("b");
    for (int frame = 0; frame < 3; ++frame) {
        // The result starts with wrong states and weights, so a field left untouched would show up
        // below.
        PStateMachineBlendResult result{&b, &b, 0.25f, 0.75f};
        a.updateTransitions(m_variables.list(), result, 0.125f);
        EXPECT_EQ(result.m_currentState, &a);
        EXPECT_EQ(result.m_nextState, nullptr);
        EXPECT_EQ(result.m_currentWeight, 1.0f);
    }
    // Three steps of 0.125 make 0.375, which a float holds exactly.
    EXPECT_FLOAT_EQ(a.getTimeInState(), 0.375f);
    EXPECT_TRUE(g_calls.empty()) << "nothing entered or exited";
}

TEST_F(StateMachine, OpenTransitionsAreDroppedAndTheStateListAnswersScripts) {
    TestMachine machine;
    TestState a("a");
    TestState b("b");
    ASSERT_EQ(machine.m_states.pushBack(&a), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(machine.m_states.pushBack(&b), Zizuz::ZE_RESULT_NO_ERROR);
    // The transition without an end state comes first in the list, so reaching b shows that it was
    // skipped and did not block the one after it.
    link(a, b, 0.0f).m_endState = nullptr;
    addCondition(link(a, b, 0.0f), 0, PStateMachineCondition::LessThan, 1.0f);
    EXPECT_EQ(step(a, 0.1f).m_currentState, &b) << "the open one is passed over, never followed";
    // The machine finds the transitions through its state list, so both states had to be added to
    // it beforehand. The return value is the number removed, and the complete transition stays.
    EXPECT_EQ(machine.dropOpenTransitions(), 1u);
    ASSERT_EQ(a.m_transitions.count(), 1u);
    EXPECT_NE(a.m_transitions[0]->m_endState, nullptr);

    EXPECT_EQ(machine.getState(0), static_cast<Zizuz::PBase*>(&a));
    // With two states the valid indexes are 0 and 1, so 2 is the first one outside.
    EXPECT_EQ(machine.getState(2), nullptr) << "at the state count";
    EXPECT_EQ(machine.getStateClassDescriptor(5), nullptr);
}

}  // namespace
