// The animator component: its guards, its binding to the animator's
// machines, the state events in the order of its machines, the event types
// it announces and the event that carries a state.
#include "engine/statemachine/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_set.h"
#include "engine/core/cluster.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"
#include "tests/engine/statemachine/bound_variables.h"

namespace {

using namespace Zizuz::PAnimationStateMachine;
using Zizuz::PGameplay::PAnimator;
using Zizuz::PGameplay::PAnimatorComponent;
using Zizuz::PGameplay::PAnimatorEventData;
using Zizuz::PStateMachine::PStateMachineCondition;
using Zizuz::PStateMachine::PStateMachineTransition;
using Zizuz::PStateMachine::PTransitionCondition;

// Records "name:state" for each event it is handed.
class RecordingEventHandler : public Zizuz::PEvent::PEventHandler {
public:
    // The name decides which events reach this handler. With two handlers on one connector the
    // tests see each event logged once, by the handler whose name matches it.
    RecordingEventHandler(const char* name, std::vector<std::string>& log) : m_log(log) {
        Zizuz::PString::assign(m_eventName.m_buffer, name);
    }
    void handleEvent(const Zizuz::PEvent::PEventData& event) override {
        // Both casts rely on the handler being registered only under the two animator event names,
        // whose data is PAnimatorEventData carrying an animation state.
        const auto& data = static_cast<const PAnimatorEventData&>(event);
        const auto* state = static_cast<PAnimationStateMachineStateBase*>(data.m_state);
        m_log.push_back(std::string(event.getEventName()) + ":" + (state != nullptr ? state->m_name.c_str() : "none"));
    }
    // A reference, so that several handlers write to one log and the order between entered and
    // exited events is kept. The vector must outlive the handlers.
    std::vector<std::string>& m_log;
};

// A machine of two clip states that switches from the first to the second
// once variable 0 exceeds its threshold.
struct TwoStateMachine {
    // The machine and the transition hold the addresses of members of this same object, so it must
    // not be copied or moved once constructed. With a duration of 0 the switch completes, and
    // raises its events, in the update that finds the condition true.
    TwoStateMachine(const char* from, const char* to, float threshold) {
        Zizuz::PString::assign(m_from.m_name.m_buffer, from);
        Zizuz::PString::assign(m_to.m_name.m_buffer, to);
        EXPECT_EQ(m_machine.m_states.pushBack(&m_from), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_machine.m_states.pushBack(&m_to), Zizuz::ZE_RESULT_NO_ERROR);
        m_machine.m_defaultState = &m_from;
        m_transition.m_startState = &m_from;
        m_transition.m_endState = &m_to;
        m_transition.m_duration = 0.0f;
        PTransitionCondition condition;
        condition.m_valueIndex = 0;
        condition.m_type = PStateMachineCondition::GreaterThan;
        condition.m_compareValue = threshold;
        EXPECT_EQ(m_transition.m_conditions.pushBack(condition), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_from.m_transitions.pushBack(&m_transition), Zizuz::ZE_RESULT_NO_ERROR);
    }
    PAnimStateMachine m_machine;
    PAnimationStateMachineStateClip m_from;
    PAnimationStateMachineStateClip m_to;
    PStateMachineTransition m_transition;
};

class Animator : public ::testing::Test {
protected:
    // Prepares everything except the link from component to animator and the event connector.
    // Tests add those themselves, which lets them check what happens without them.
    void SetUp() override {
        for (auto* variable : *m_variables.list()) {
            ASSERT_EQ(m_component.m_variables.pushBack(variable), Zizuz::ZE_RESULT_NO_ERROR);
        }
        m_animator.m_animationSet = &m_set;
        ASSERT_EQ(m_animator.m_stateMachines.pushBack(&m_first.m_machine), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_animator.m_stateMachines.pushBack(&m_second.m_machine), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Kept apart from SetUp so that a test can run with an entity that has no connector. Call it
    // before the first state change whose events are wanted.
    void connect() {
        ASSERT_EQ(m_entity.addComponent(m_connector), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_connector.m_handlers.pushBack(&m_entered), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_connector.m_handlers.pushBack(&m_exited), Zizuz::ZE_RESULT_NO_ERROR);
    }

    StateMachineTest::BoundVariables m_variables;
    Zizuz::PAnimation::PAnimationSet m_set;
    // Both thresholds lie below the 1.0 the tests set, so the two machines switch within one
    // update and the order of the log comes from the machine list alone.
    TwoStateMachine m_first{"idle", "walk", 0.5f};
    TwoStateMachine m_second{"calm", "alert", 0.7f};
    PAnimator m_animator;
    PAnimatorComponent m_component;
    Zizuz::PEntity m_entity;
    Zizuz::PEvent::PEventConnectorComponent m_connector;
    std::vector<std::string> m_log;
    // Both recorders share m_log, which is declared before them and therefore destroyed after
    // them.
    RecordingEventHandler m_entered{"StateEntered", m_log};
    RecordingEventHandler m_exited{"StateExited", m_log};
};

TEST_F(Animator, WithoutAnAnimatorOrItsSetNothingRuns) {
    // The guards are taken one at a time: first no animator at all, then an animator without a
    // set, then both present but nothing bound. Only the last is accepted, with no machine to
    // step.
    EXPECT_EQ(m_component.update(0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(m_component.bind(&m_entity), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    m_component.m_animator = &m_animator;
    m_animator.m_animationSet = nullptr;
    EXPECT_EQ(m_component.bind(&m_entity), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(m_component.update(0.1f), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(m_first.m_machine.getCurrentState(), nullptr) << "no machine was bound or stepped";

    m_animator.m_animationSet = &m_set;
    EXPECT_EQ(m_component.update(0.1f), Zizuz::ZE_RESULT_NO_ERROR) << "an empty running list only evaluates";
}

TEST_F(Animator, TwoMachinesRaiseTheirEventsInListOrder) {
    connect();
    m_component.m_animator = &m_animator;
    EXPECT_EQ(m_component.bind(&m_entity), Zizuz::ZE_RESULT_NO_ERROR) << "the network builds";
    ASSERT_EQ(m_component.m_runningMachines.count(), 2u);
    EXPECT_EQ(m_first.m_machine.getCurrentState(), &m_first.m_from);
    // The component's blender takes one source per running machine, in the same order as the
    // animator's list.
    EXPECT_EQ(m_component.m_weightedBlender.getChild(0), m_first.m_machine.getBlender());
    EXPECT_EQ(m_component.m_weightedBlender.getChild(1), m_second.m_machine.getBlender());

    m_variables.setFloat(1.0f);
    EXPECT_EQ(m_component.update(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    // The first machine finishes its exit and entry before the second begins; events are not
    // grouped by kind.
    EXPECT_EQ(m_log, std::vector<std::string>({"StateExited:idle", "StateEntered:walk", "StateExited:calm",
                                               "StateEntered:alert"}));
    // The variable still exceeds both thresholds, but the second states have no transitions of
    // their own, so nothing fires again.
    m_log.clear();
    EXPECT_EQ(m_component.update(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_log.empty()) << "no change, no event";

    // No update follows: binding has attached the component's handler to the machine itself, so a
    // switch made outside the component is reported immediately.
    m_first.m_machine.setCurrentState(&m_first.m_from);
    EXPECT_EQ(m_log, std::vector<std::string>({"StateExited:walk", "StateEntered:idle"})) << "a forced switch too";
}

TEST_F(Animator, StateChangesWithoutAConnectorGoNowhere) {
    m_component.m_animator = &m_animator;
    (void)m_component.bind(&m_entity);
    // Finding no connector on the entity is no error; the machines still change state and only the
    // events are dropped.
    m_variables.setFloat(1.0f);
    EXPECT_EQ(m_component.update(0.1f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_first.m_machine.getCurrentState(), &m_first.m_to);
    EXPECT_TRUE(m_log.empty());
    // After binding, the handler stays attached to the machines, so it has to cope with its target
    // entity being gone when a notification arrives.
    m_component.m_eventHandler.m_targetEntity = nullptr;
    m_first.m_machine.setCurrentState(&m_first.m_from);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(Animator, EventTypesAreAnnouncedAndCountedEachTime) {
    // Declared before the list and so destroyed after it.
    Zizuz::PCluster cluster;
    Zizuz::PEvent::PEventHandlerList list;
    // Either argument being null makes the call do nothing, which is checked before the real calls
    // so that the list is still empty.
    m_component.addEventTypes(nullptr, &cluster);
    m_component.addEventTypes(&list, nullptr);
    EXPECT_EQ(list.m_handlers.count(), 0u);
    // The second call finds the two entries by name and raises their counts instead of adding
    // more: two handlers with a count of 2 each, not four with 1.
    m_component.addEventTypes(&list, &cluster);
    m_component.addEventTypes(&list, &cluster);
    ASSERT_EQ(list.m_handlers.count(), 2u);
    EXPECT_STREQ(list.m_handlers[0]->m_eventName.c_str(), "StateEntered");
    EXPECT_STREQ(list.m_handlers[1]->m_eventName.c_str(), "StateExited");
    EXPECT_EQ(list.m_handlers[0]->m_requestCount, 2);
    EXPECT_EQ(list.m_handlers[1]->m_requestCount, 2);
}

TEST(AnimatorEvent, CarriesItsStateIntoCopies) {
    PAnimatorEventData event;
    Zizuz::PTypedObject none = event.getState();
    EXPECT_EQ(none.m_object, nullptr);
    EXPECT_EQ(none.m_classDescriptor, Zizuz::PClassOf<Zizuz::PBase>::get()) << "a null object typed PBase";

    PAnimationStateMachineStateClip state;
    event.setEventName("StateEntered");
    event.m_state = &state;
    // Raw storage with the size and alignment of the derived event, as needed for building an
    // object in place.
    alignas(PAnimatorEventData) unsigned char room[sizeof(PAnimatorEventData)];
    Zizuz::PEvent::PEventData* copy = event.constructInPlace(room);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<PAnimatorEventData*>(copy)->m_state, nullptr) << "constructed empty";
    // constructInPlace gives a new, empty event of the same type, and copyTo then fills it. The
    // state is shared by pointer, not duplicated, so it must outlive both events; the name is
    // carried over too.
    ASSERT_EQ(event.copyTo(*copy), Zizuz::ZE_RESULT_NO_ERROR);
    auto* copied = static_cast<PAnimatorEventData*>(copy);
    EXPECT_EQ(copied->m_state, &state);
    EXPECT_STREQ(copied->getEventName(), "StateEntered");
    // The descriptor is that of the object's actual class, the clip state, although the pointer
    // was passed around as a base type.
    const Zizuz::PTypedObject typed = copied->getState();
    EXPECT_EQ(typed.m_classDescriptor, PAnimationStateMachineStateClip::getStaticClassDescriptor());
    // The object lives in a byte array, so its destructor does not run by itself and has to be
    // called by hand. Neither copy nor copied may be used after this.
    copy->~PEventData();
    EXPECT_EQ(event.constructInPlace(nullptr), nullptr);
}

}  // namespace
