/*
 * Checks an event action that answers an event by queueing a script function. The action takes its
 * script and context from a scripted component and its function name from the entry point, copies
 * the event into the scheduler's async storage and leaves the call in the scheduler's queue, where
 * it waits for update(). The scheduler is shared through a static setting of the connector class,
 * so it must be set before an event is triggered and cleared before the scheduler ends. Further
 * tests cover the messages of the failure paths, cloning, and copying an action that comes from a
 * script value.
 */
#include "engine/scene/script_call_event_action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/cluster.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/scripted_component.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PEvent::PEventConnectorComponent;
using Zizuz::PEvent::PScriptCallEventAction;
using Zizuz::PScripting::PScheduler;
using Zizuz::PScripting::PScript;

// Sets up a complete action and leaves out two things: the connector's scheduler and the
// scheduler's async storage. A test adds what it needs, so their absence can be tested as well.
class ScriptCallEventAction : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        // The frame counter is static and would otherwise carry over from an earlier test.
        PScheduler::setFrameCounter(0);
        m_event.setEventName("Hit");
        // The function appends the event's name and a semicolon to a global, so the text shows how
        // often it ran and in which order: one run for "Hit" leaves "Hit;".
        m_script = makeScript("function onHit(event) seen = (seen or '') .. event:getEventName() .. ';' end",
                              "hits.lua");
        collectFunctionNames(*m_script);
        m_context = Zizuz::PScripting::createScriptContext(m_script.get());
        // The handler names a component that supplies the script and its context.
        m_component.bindScript(nullptr, m_script.get(), m_context);
        m_action = createObjects<PScriptCallEventAction>(m_cluster);
        setText(m_action->m_handler.m_entryPoint, "onHit");
        m_action->m_handler.m_handler = Zizuz::PTypedObject(static_cast<Zizuz::PBase*>(&m_component),
                                                            Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());
    }
    void TearDown() override {
        // The connector class keeps this pointer beyond the test, and it leads to the fixture's
        // own scheduler, so it is cleared before that member is destroyed.
        PEventConnectorComponent::SetScheduler(nullptr);
        // The component still refers to the context, so it lets go before the context is
        // destroyed.
        m_component.unbindScript();
        Zizuz::PScripting::destroyScriptContext(m_context);
    }
    std::string seen() {
        lua_getglobal(m_context, "seen");
        // An unset global is nil, which is not a string, so a script that never ran reads as
        // "(nothing)". The value is copied out before the pop, since Lua may free the string once
        // it has left the stack.
        std::string text = lua_isstring(m_context, -1) ? lua_tostring(m_context, -1) : "(nothing)";
        lua_pop(m_context, 1);
        return text;
    }

    // Members are destroyed in reverse order, so the cluster, which holds the action, outlives the
    // component and the script that the action refers to.
    Zizuz::PCluster m_cluster;
    PScheduler m_scheduler;
    PTestEvent m_event;
    std::unique_ptr<PScript> m_script;
    lua_State* m_context = nullptr;
    Zizuz::PGameplay::PScriptedComponent m_component;
    PScriptCallEventAction* m_action = nullptr;
};

TEST_F(ScriptCallEventAction, NeedsTheConnectorsScheduler) {
    RecordingSink sink;
    m_action->triggerEvent(m_event);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0],
              "No scheduler is set; cannot handle event Hit.\nPlease ensure that "
              "PEventConnectorComponent::SetScheduler() is called at before events are triggered.\n");
    EXPECT_EQ(sink.levels()[0], 3u);
}

// The three calls take away one more condition at a time, and the messages show the order of the
// checks. The storage is missing throughout, yet the second call reports the entry point and the
// third, with the entry point still empty, reports the script. So the script is checked first,
// then the entry point, then the room for the copy.
TEST_F(ScriptCallEventAction, NeedsAScriptAnEntryPointAndRoomInTheRing) {
    PEventConnectorComponent::SetScheduler(&m_scheduler);
    RecordingSink sink;
    m_action->triggerEvent(m_event);
    setText(m_action->m_handler.m_entryPoint, "");
    m_action->triggerEvent(m_event);
    m_action->m_handler.m_handler = Zizuz::PTypedObject(nullptr, Zizuz::getPBaseClassDescriptor());
    m_action->triggerEvent(m_event);
    std::vector<std::string> lines = sink.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "Cannot allocate memory for event data in scheduler's async ring buffer; script will not run.\n");
    EXPECT_EQ(lines[1], "No entry point for script hits.lua to handle event Hit\n");
    EXPECT_EQ(lines[2], "No script set to handle event Hit\n");
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

// Follows the whole way of an event: dispatchToEntity reaches the entity's connector, its handler
// for "Hit" runs the action, and the action queues the call with its own copy of the event.
TEST_F(ScriptCallEventAction, QueuesTheScriptWithACopyOfTheEvent) {
    PEventConnectorComponent::SetScheduler(&m_scheduler);
    ASSERT_EQ(m_scheduler.createAsyncStorage(1024), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PEntity entity;
    PEventConnectorComponent connector;
    ASSERT_EQ(entity.addComponent(connector), Zizuz::ZE_RESULT_NO_ERROR);
    PEventConnectorComponent* found = PEventConnectorComponent::findConnector(&entity);
    ASSERT_EQ(found, &connector);
    Zizuz::PEvent::PEventHandler* handler = connector.getOrCreateHandler("Hit", &m_cluster);
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->m_actions.pushBack(m_action), Zizuz::ZE_RESULT_NO_ERROR);

    EXPECT_EQ(m_event.dispatchToEntity(&entity), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_scheduler.m_callQueue, nullptr);
    // The queue keeps the owner as a base pointer, so the cast goes through PBase before it steps
    // down to the event class.
    auto* copy = static_cast<Zizuz::PEvent::PEventData*>(static_cast<Zizuz::PBase*>(m_scheduler.m_callQueue->m_owner));
    EXPECT_NE(copy, &m_event);
    // PTestEvent asks for 16-byte alignment, so this checks that the place taken in the async
    // storage respects the class and not just a default.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(copy) % alignof(PTestEvent), 0u);
    EXPECT_EQ(m_scheduler.m_callQueue->m_ownerClass, PTestEvent::getStaticClassDescriptor());
    EXPECT_EQ(m_scheduler.m_callQueue->m_context, m_context);
    // The original is renamed while the call is still waiting. If the queue held a reference to
    // it, the script would see "Changed;" and not "Hit;".
    m_event.setEventName("Changed");
    EXPECT_EQ(seen(), "(nothing)") << "the call waits for the scheduler";
    ASSERT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(seen(), "Hit;") << "the copy keeps the name it was sent with";
    // The handler was created in m_cluster and holds the fixture's action, while the connector is
    // a local; its handlers are dropped before it goes out of scope.
    connector.m_handlers.reset();
}

TEST_F(ScriptCallEventAction, AFailedCopyRunsNothing) {
    PEventConnectorComponent::SetScheduler(&m_scheduler);
    // With storage in place the allocation can succeed, so the failure reported below comes from
    // the copy.
    ASSERT_EQ(m_scheduler.createAsyncStorage(1024), Zizuz::ZE_RESULT_NO_ERROR);
    RecordingSink sink;
    PTestEvent::s_copyResult = Zizuz::ZE_RESULT_RESOURCE_UNAVAILABLE;
    m_action->triggerEvent(m_event);
    // Put back before the first assertion, because a failed ASSERT leaves the test at once and
    // later tests would inherit the forced error.
    PTestEvent::s_copyResult = Zizuz::ZE_RESULT_NO_ERROR;
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Error 14 copying object when handling event Hit with script hits.lua; script will not run.\n");
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

// A clone gets its own entry point text but shares the script and context of the original. Without
// a cluster to create it in, the result is null.
TEST_F(ScriptCallEventAction, ClonesItsEntryPointScriptAndContext) {
    Zizuz::PEvent::PEventAction* clone = m_action->clone(&m_cluster);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getActionClassDescriptor(), PScriptCallEventAction::getStaticClassDescriptor());
    auto* copy = static_cast<PScriptCallEventAction*>(clone);
    EXPECT_STREQ(copy->m_handler.m_entryPoint.c_str(), "onHit");
    EXPECT_NE(copy->m_handler.m_entryPoint.c_str(), m_action->m_handler.m_entryPoint.c_str());
    EXPECT_EQ(copy->m_handler.getScript(), m_script.get());
    EXPECT_EQ(copy->m_handler.getScriptContext(), m_context);
    EXPECT_EQ(m_action->clone(nullptr), nullptr);
}

class ScriptCallEventActionScript : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        // The scene classes have to be registered before the base fixture sets up its script
        // context, so the order of these two calls matters.
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
    }
};

TEST_F(ScriptCallEventActionScript, AValueFromTheScriptIsCopiedThroughTheClass) {
    Zizuz::PGameplay::PScriptedComponent component;
    PScriptCallEventAction source;
    setText(source.m_handler.m_entryPoint, "onHit");
    source.m_handler.m_handler = Zizuz::PTypedObject(static_cast<Zizuz::PBase*>(&component),
                                                     Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());
    setObject("action", &source);
    ZizuzTest::RecordingSink sink;
    PScriptCallEventAction copy;
    // A text that differs from the source's proves that the copy replaces an existing value and
    // does not merely fill an empty one.
    setText(copy.m_handler.m_entryPoint, "old");
    ASSERT_EQ(run("return action"), "");
    // The value is taken from the script stack, where the "return action" above left it. The stack
    // is cleared afterwards, so the checks below rest on the copy alone.
    PScriptCallEventAction::getStaticClassDescriptor()->getValueFromScriptContext(m_context, &copy);
    lua_settop(m_context, 0);
    EXPECT_TRUE(sink.lines().empty());
    EXPECT_STREQ(copy.m_handler.m_entryPoint.c_str(), "onHit");
    EXPECT_NE(copy.m_handler.m_entryPoint.c_str(), source.m_handler.m_entryPoint.c_str()) << "an owned copy";
    EXPECT_EQ(copy.m_handler.m_handler.m_object, static_cast<Zizuz::PBase*>(&component)) << "the same target";
    EXPECT_EQ(copy.m_handler.m_handler.m_classDescriptor,
              Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());
}

}  // namespace
