/*
 * Covers how a handler runs its actions, what scripts can read from it, how handler names are
 * compared and how a list hands out handlers by name. The fixture's three actions write to one
 * shared log, so the order of its entries is the order in which they ran. An entry reads label,
 * event name and payload, with -1 for a plain PEventData.
 */
#include "engine/scene/event_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/scene/event_data.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PEvent::PEventData;
using Zizuz::PEvent::PEventHandler;
using Zizuz::PEvent::PEventHandlerList;

class EventHandler : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
        static const char* const labels[] = {"a", "b", "c"};
        for (int index = 0; index < 3; ++index) {
            m_actions[index].m_label = labels[index];
            m_actions[index].m_log = &m_log;
        }
    }

    PTestEventAction m_actions[3];
    std::vector<std::string> m_log;
};

TEST_F(EventHandler, RunsItsActionsInOrderIncludingOnesAddedMeanwhile) {
    PEventHandler handler;
    handler.m_actions.pushBack(&m_actions[0]);
    handler.m_actions.pushBack(nullptr);
    handler.m_actions.pushBack(&m_actions[1]);
    struct Growing {
        PEventHandler* m_handler;
        PTestEventAction* m_extra;
    } growing{&handler, &m_actions[2]};
    // The reaction captures nothing, so the handler and the extra action reach it through this
    // user pointer; growing must outlive the call to handleEvent.
    m_actions[1].m_user = &growing;
    m_actions[1].m_reaction = [](void* user, const PEventData&) {
        auto* state = static_cast<Growing*>(user);
        // The null slot counts, so the array holds three entries when b runs; the push makes it
        // four, and the guard would stop a second push.
        if (state->m_handler->m_actions.count() == 3) {
            state->m_handler->m_actions.pushBack(state->m_extra);
        }
    };
    PEventData event;
    event.setEventName("go");
    handler.handleEvent(event);
    // The null slot is passed over without an entry, and c runs in the same call although it was
    // appended after the run had begun.
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:go:-1", "b:go:-1", "c:go:-1"}));
    // The slots point at members of the fixture, so the list is emptied before the handler goes
    // out of scope.
    handler.m_actions.reset();
}

TEST_F(EventHandler, ScriptsReadActionsWithinTheArrayOnly) {
    PEventHandler handler;
    handler.m_actions.pushBack(&m_actions[0]);
    handler.m_actions.pushBack(nullptr);
    setObject("handler", &handler);
    EXPECT_TRUE(boolean("handler:getAction(0) ~= nil"));
    EXPECT_EQ(typeOf("handler:getAction(1)"), "nil") << "an empty slot";
    EXPECT_EQ(typeOf("handler:getAction(2)"), "nil") << "past the end";
    // As a signed 32-bit number this index would be -294967296, so a signed check against the
    // upper bound would let it through.
    EXPECT_EQ(typeOf("handler:getAction(4000000000)"), "nil");
    EXPECT_TRUE(boolean("handler:getActionClassDescriptor(0) == Zizuz.PTestEventAction"));
    EXPECT_EQ(typeOf("handler:getActionClassDescriptor(1)"), "nil") << "an empty slot";
    EXPECT_EQ(typeOf("handler:getActionClassDescriptor(2)"), "nil");
    EXPECT_EQ(handler.getAction(0), static_cast<Zizuz::PBase*>(&m_actions[0]));
    PEventData event;
    event.setEventName("scripted");
    setObject("event", &event);
    ASSERT_EQ(run("handler:getAction(0)"), "");
    setObject("action", &m_actions[0]);
    ASSERT_EQ(run("action:triggerEvent(event)"), "");
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:scripted:-1"}));
    handler.m_actions.reset();
}

TEST_F(EventHandler, NamesMatchExactlyAndAnUnnamedHandlerMatchesNothing) {
    Zizuz::PString name;
    // A PString that nothing was assigned to matches no name; a comparison can succeed after an
    // assign, and then letter case counts.
    EXPECT_FALSE(Zizuz::PEvent::handlerNameMatches(name, ""));
    ASSERT_EQ(Zizuz::PString::assign(name.m_buffer, ""), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(Zizuz::PEvent::handlerNameMatches(name, ""));
    ASSERT_EQ(Zizuz::PString::assign(name.m_buffer, "timerelapsed"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(Zizuz::PEvent::handlerNameMatches(name, "TimerElapsed"));
    EXPECT_TRUE(Zizuz::PEvent::handlerNameMatches(name, "timerelapsed"));
    Zizuz::PString::release(name.m_buffer);
}

TEST_F(EventHandler, AListCountsItsRequests) {
    Zizuz::PCluster cluster;
    PEventHandlerList list;
    PEventHandler* first = list.getOrCreateHandler("TriggerEntered", &cluster);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->m_eventName.c_str(), "TriggerEntered");
    EXPECT_EQ(list.getOrCreateHandler("TriggerEntered", &cluster), first);
    EXPECT_EQ(list.getOrCreateHandler("TriggerEntered", &cluster), first);
    // The call that created the handler counts as well: one creation and two lookups make 3.
    EXPECT_EQ(first->m_requestCount, 3);
    EXPECT_EQ(list.m_handlers.count(), 1u);
    PEventHandler* second = list.getOrCreateHandler("TriggerExited", &cluster);
    EXPECT_NE(second, first);
    EXPECT_EQ(list.m_handlers.count(), 2u);
    EXPECT_EQ(list.getOrCreateHandler("Other", nullptr), nullptr) << "no cluster to create one in";
}

}  // namespace
