/*
 * Feeds a countdown component hand-picked time steps and checks what happens at expiry: an event
 * reaches the entity's connector at once, while a script call waits in a scheduler queue until the
 * scheduler updates. The fixture shares one scheduler, one persistent script and one string log,
 * so the log proves the event and the Lua global fired proves the call. The usual order is bind,
 * update past zero, read the log, tick, then read the global. The later tests follow the ownership
 * of Lua contexts: one the timer made is closed by the timer, one it was handed stays with the
 * caller.
 */
#include "engine/scene/timer_component.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/scripted_component.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PEvent::PEventConnectorComponent;
using Zizuz::PEvent::PEventHandler;
using Zizuz::PGameplay::PTimerComponent;
using Zizuz::PScripting::PScheduler;
using Zizuz::PScripting::PScript;

// The count is a Lua global, so each context made from this script keeps its own, starting at 0.
// That is how the tests tell which context a call ran in.
constexpr const char* kAlarm = "fired = 0\nfunction ring(self) fired = fired + 1 end\n";

// A timer on an entity whose connector logs "TimerElapsed".
class TimerComponent : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        PScheduler::setFrameCounter(0);
        m_script = makeScript(kAlarm, "alarm.lua");
        collectFunctionNames(*m_script);
        // Persistence decides where the expiry call goes: for this script the timer makes a
        // context of its own, which m_ownsContext reports. The reader script further down lacks
        // the flag and its call waits in a pooled context instead.
        m_script->m_isPersistent = true;
        setText(m_timer.m_entryPoint, "ring");
        // Set before bindScript, which starts the countdown from this value: 1.0 less a step of
        // 0.25 leaves 0.75.
        m_timer.m_timeOut = 1.0f;
        auto* handler = createObjects<PEventHandler>(m_cluster);
        Zizuz::PString::assign(handler->m_eventName.m_buffer, "TimerElapsed");
        auto* action = createObjects<PTestEventAction>(m_cluster);
        action->m_label = "connector";
        action->m_log = &m_log;
        // The connector passes the event to this handler by its name, and the action writes one
        // line to m_log for each event, so the size of the log is the number of expiries.
        handler->m_actions.pushBack(action);
        m_connector.m_handlers.pushBack(handler);
        ASSERT_EQ(m_entity.addComponent(m_connector), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_entity.addComponent(m_timer), Zizuz::ZE_RESULT_NO_ERROR);
    }

    // Reads the counter from whichever context the timer holds at the moment. The result -1 means
    // no context at all, which keeps it apart from 0, a context in which no call has run yet. The
    // pop leaves the Lua stack as it was found.
    double fired() {
        lua_State* context = m_timer.getScriptContext();
        if (context == nullptr) {
            return -1;
        }
        lua_getglobal(context, "fired");
        double value = lua_tonumber(context, -1);
        lua_pop(context, 1);
        return value;
    }
    void tick() { ASSERT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR); }
    // A persistent script of the source.
    static std::unique_ptr<PScript> persistentScript(const char* source, const char* name) {
        std::unique_ptr<PScript> script = makeScript(source, name);
        collectFunctionNames(*script);
        script->m_isPersistent = true;
        return script;
    }
    // Bound to the scheduler and the script, the timer expires and queues its call.
    void expire(PTimerComponent& timer, PScript* script) {
        // Entry point and time-out go in before the bind, because binding starts the countdown.
        // The step of 1.0 then uses up the whole time-out of 1.0, so the timer expires in this one
        // update.
        setText(timer.m_entryPoint, "ring");
        timer.m_timeOut = 1.0f;
        // No context is handed over, so at expiry the timer has to make its own. The tests that
        // call this helper depend on that context and on the call left waiting in it.
        timer.bindScript(&m_scheduler, script, nullptr);
        ASSERT_EQ(timer.update(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_TRUE(timer.m_ownsContext);
    }
    static void setGlobal(lua_State* context, const char* name, Zizuz::PBase* object,
                          Zizuz::PClassDescriptor* type) {
        // The push leaves the object on top of the Lua stack and lua_setglobal takes it off again,
        // so the stack is balanced afterwards.
        Zizuz::PScripting::pushZizuzObject(context, object, type);
        lua_setglobal(context, name);
    }

    // Members are destroyed from the last to the first: the entity and the timer go before the
    // script and the scheduler that the timer points to. Keep the timer declared after those two.
    Zizuz::PCluster m_cluster;
    PScheduler m_scheduler;
    std::unique_ptr<PScript> m_script;
    std::vector<std::string> m_log;
    PEventConnectorComponent m_connector;
    PTimerComponent m_timer;
    Zizuz::PEntity m_entity;
};

TEST_F(TimerComponent, FiresOnceWhenItsTimeRunsOutThenWaitsForAReset) {
    ASSERT_EQ(m_timer.bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // Binding has begun the countdown, yet isRunning is false. Whether time is being counted is
    // answered by isCounting, not by this method.
    EXPECT_FALSE(m_timer.isRunning());
    // 0.25 and 0.75 are exact as binary floats, so the two steps bring 1.0 to exactly 0 without a
    // rounding remainder.
    EXPECT_EQ(m_timer.update(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(m_timer.getRemaining(), 0.75f);
    EXPECT_TRUE(m_log.empty());
    // A step exactly as long as the time left fires in that frame.
    EXPECT_EQ(m_timer.update(0.75f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(m_timer.isCounting());
    EXPECT_EQ(m_log, std::vector<std::string>{"connector:TimerElapsed:-1"});
    ASSERT_TRUE(m_timer.m_ownsContext) << "a persistent script gets a context of the timer's own";
    EXPECT_EQ(fired(), 0.0) << "the call waits for the scheduler";
    tick();
    EXPECT_EQ(fired(), 1.0);
    // The countdown has stopped, so even a step of five time-outs adds neither an event nor a
    // call.
    m_timer.update(5.0f);
    tick();
    EXPECT_EQ(fired(), 1.0);
    EXPECT_EQ(m_log.size(), 1u);

    // reset starts again from m_timeOut. The step of 2.0 overshoots the 1.0 by a whole time-out
    // and still fires once, not twice, so the log grows from 1 to 2.
    m_timer.reset();
    m_timer.update(2.0f);
    tick();
    EXPECT_EQ(fired(), 2.0) << "the same context serves the next countdown";
    EXPECT_EQ(m_log.size(), 2u);
    m_timer.reset();
    // Cancelling stops the countdown that reset has just begun, so the next step passes without an
    // event.
    m_timer.cancel();
    m_timer.update(2.0f);
    EXPECT_EQ(m_log.size(), 2u);
    m_timer.unbindScript();
    EXPECT_EQ(m_timer.getScriptContext(), nullptr);
    EXPECT_FALSE(m_timer.m_ownsContext);
    EXPECT_EQ(m_timer.getScript(), m_script.get()) << "unbinding keeps scheduler and script";
    EXPECT_EQ(m_timer.getScheduler(), &m_scheduler);
}

// Without a scheduler or a script the event still goes out, and the timer
// stops rather than firing again every frame.
TEST_F(TimerComponent, StopsOnExpiryWithoutASchedulerOrAScript) {
    struct Case {
        PScheduler* m_scheduler;
        bool m_withScript;
    };
    // The three ways to lack a partner: a script without a scheduler, a scheduler without a
    // script, and neither.
    const Case cases[] = {{nullptr, true}, {&m_scheduler, false}, {nullptr, false}};
    for (const Case& c : cases) {
        PTimerComponent timer;
        timer.m_timeOut = 0.5f;
        timer.bindScript(c.m_scheduler, c.m_withScript ? m_script.get() : nullptr, nullptr);
        ASSERT_TRUE(timer.isCounting());
        // The event travels through the entity to its connector, so the local timer takes the
        // fixture timer's place there. The removal needs the fixture timer to be attached, which
        // is why each round puts it back.
        ASSERT_EQ(m_entity.removeComponent(m_timer), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_entity.addComponent(timer), Zizuz::ZE_RESULT_NO_ERROR);
        // Cleared in each round so that the size checked below counts the events of this case
        // alone.
        m_log.clear();
        EXPECT_EQ(timer.update(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(timer.isCounting());
        timer.update(1.0f);
        EXPECT_EQ(m_log.size(), 1u) << "fired once";
        // The local timer dies at the end of the round, so it leaves the entity first.
        ASSERT_EQ(m_entity.removeComponent(timer), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_entity.addComponent(m_timer), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

TEST_F(TimerComponent, DestroyedWhileItsCallWaitsItLeavesNoCallBehind) {
    // The script is not marked persistent, so its call goes to a pooled context. It reads a member
    // of self, so a call that outlived its timer would reach into a destroyed object.
    m_script = makeScript("function ring(self) touched = self.m_timeOut end\n", "reader.lua");
    collectFunctionNames(*m_script);
    // Without a context in the pool the expiry would have no place to put its waiting call.
    ASSERT_EQ(m_scheduler.addPooledContexts(1, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_entity.removeComponent(m_timer), Zizuz::ZE_RESULT_NO_ERROR);
    auto timer = std::make_unique<PTimerComponent>();
    setText(timer->m_entryPoint, "ring");
    timer->m_timeOut = 0.5f;
    ASSERT_EQ(timer->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_entity.addComponent(*timer), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(timer->update(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_scheduler.m_callQueue, nullptr) << "the expiry call waits in a pooled context";
    ASSERT_EQ(m_entity.removeComponent(*timer), Zizuz::ZE_RESULT_NO_ERROR);
    // This is the reset of the unique_ptr: it destroys the timer. Elsewhere in these tests reset
    // restarts a countdown. The destruction itself has to take the waiting call out of the queue.
    timer.reset();
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    tick();
    ASSERT_EQ(m_entity.addComponent(m_timer), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(TimerComponent, IdleTimersAndOddStepsDoNotFire) {
    // A time-out of 0 means idle: neither bindScript nor reset starts a countdown from it, so the
    // step of 1.0 finds nothing to count.
    m_timer.m_timeOut = 0.0f;
    m_timer.bindScript(&m_scheduler, m_script.get(), nullptr);
    EXPECT_FALSE(m_timer.isCounting());
    m_timer.reset();
    m_timer.update(1.0f);
    // NaN is neither above, below nor equal to zero, so no ordered comparison with it holds. The
    // empty log shows that such a remainder does not count as an expiry.
    m_timer.m_remaining = std::numeric_limits<float>::quiet_NaN();
    m_timer.update(1.0f);
    EXPECT_TRUE(m_log.empty());
    // A context of the timer's own is made at expiry, and nothing has expired yet.
    EXPECT_EQ(m_timer.getScriptContext(), nullptr);
    // A negative step while counting adds time.
    m_timer.m_timeOut = 1.0f;
    m_timer.reset();
    // The step is subtracted: 1.0 - (-0.5) = 1.5.
    m_timer.update(-0.5f);
    EXPECT_FLOAT_EQ(m_timer.getRemaining(), 1.5f);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(TimerComponent, ReportsAMissingEntryPointAndStillStops) {
    m_timer.bindScript(&m_scheduler, m_script.get(), nullptr);
    // The name changes after binding and the new one is the one missed, so the entry point is
    // looked up at expiry and not when the script is bound.
    setText(m_timer.m_entryPoint, "snooze");
    EXPECT_EQ(m_timer.update(1.0f), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_FALSE(m_timer.isCounting());
    // The error concerns the script call alone: the event still went out once, and nothing was
    // queued.
    EXPECT_EQ(m_log.size(), 1u);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

TEST_F(TimerComponent, BorrowsAnotherComponentsContextFromAScript) {
    // This context belongs to the test, which has to destroy it at the end. Being made from the
    // alarm script, it has its own ring and its own fired.
    lua_State* shared = Zizuz::PScripting::createScriptContext(m_script.get());
    ASSERT_NE(shared, nullptr);
    Zizuz::PGameplay::PScriptedComponent owner;
    // The owner has neither scheduler nor script, just the context, which is all that borrowing
    // from it needs.
    owner.bindScript(nullptr, nullptr, shared);
    Zizuz::PGameplay::PScriptedComponent empty;
    m_timer.bindScript(&m_scheduler, m_script.get(), nullptr);
    // A first expiry gives the timer a context of its own, so that the borrowing below has
    // something to replace.
    m_timer.update(2.0f);
    ASSERT_TRUE(m_timer.m_ownsContext);
    tick();

    Zizuz::PScripting::pushZizuzObject(shared, static_cast<Zizuz::PBase*>(&m_timer),
                                       PTimerComponent::getStaticClassDescriptor());
    lua_setglobal(shared, "timer");
    Zizuz::PScripting::pushZizuzObject(shared, static_cast<Zizuz::PBase*>(&owner),
                                       Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());
    lua_setglobal(shared, "owner");
    Zizuz::PScripting::pushZizuzObject(shared, static_cast<Zizuz::PBase*>(&empty),
                                       Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());
    lua_setglobal(shared, "empty");
    // Borrowing from a component without a context takes the timer's own away, and the second
    // borrow sets the shared one. The reset comes after the new m_timeOut, so the countdown starts
    // from 3.
    const char* chunk =
        "local first = timer:setContextFromScriptableComponent(empty)\n"
        "local second = timer:setContextFromScriptableComponent(owner)\n"
        "timer.m_timeOut = 3\n"
        "timer:reset()\n"
        "return first, second, timer.m_timeOut\n";
    ASSERT_EQ(luaL_loadstring(shared, chunk), LUA_OK);
    // Three results are asked for, so they lie at -3, -2 and -1 in the order of the return
    // statement: the two result codes, then the time-out.
    ASSERT_EQ(lua_pcall(shared, 0, 3, 0), LUA_OK) << lua_tostring(shared, -1);
    EXPECT_EQ(lua_tonumber(shared, -3), 0.0);
    EXPECT_EQ(lua_tonumber(shared, -2), 0.0);
    EXPECT_EQ(lua_tonumber(shared, -1), 3.0);
    lua_settop(shared, 0);
    EXPECT_EQ(m_timer.getScriptContext(), shared);
    EXPECT_FALSE(m_timer.m_ownsContext) << "the own context was closed when replaced";
    EXPECT_FLOAT_EQ(m_timer.getRemaining(), 3.0f);
    // A null component is refused and the shared context stays in place, as the call that runs in
    // it below shows.
    EXPECT_EQ(m_timer.setContextFromScriptableComponent(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);

    // The call runs in the borrowed context.
    m_timer.update(3.0f);
    tick();
    // The count is 1 although the timer has fired twice: the first call counted in the own context
    // that has since been closed.
    lua_getglobal(shared, "fired");
    EXPECT_EQ(lua_tonumber(shared, -1), 1.0);
    lua_pop(shared, 1);
    m_timer.cancel();
    ASSERT_EQ(luaL_dostring(shared, "timer:reset() timer:cancel() return 0"), LUA_OK);
    EXPECT_FALSE(m_timer.isCounting());
    // Clears the value the chunk returned.
    lua_settop(shared, 0);
    // Both components let go of the shared context before the test destroys it, so neither is left
    // pointing at a closed one.
    m_timer.unbindScript();
    owner.unbindScript();
    Zizuz::PScripting::destroyScriptContext(shared);
}

// A call queued in the timer's own context waits for the scheduler; the two
// ways that close the context before it runs must drop it.
TEST_F(TimerComponent, ClosingItsOwnContextDropsTheCallWaitingInIt) {
    Zizuz::PGameplay::PScriptedComponent empty;
    for (bool byUnbinding : {true, false}) {
        SCOPED_TRACE(byUnbinding ? "unbound" : "given another context");
        PTimerComponent other;
        // Both timers have a call waiting in the same queue. Closing one context has to take out
        // that one's call and leave the other linked in.
        expire(other, m_script.get());
        expire(m_timer, m_script.get());
        if (byUnbinding) {
            m_timer.unbindScript();
        } else {
            // A source without a context is enough: the timer ends up with none, and its own is
            // closed as it would be by unbinding.
            ASSERT_EQ(m_timer.setContextFromScriptableComponent(&empty), Zizuz::ZE_RESULT_NO_ERROR);
        }
        tick();
        lua_getglobal(other.getScriptContext(), "fired");
        EXPECT_EQ(lua_tonumber(other.getScriptContext(), -1), 1.0) << "the other timer's call still runs";
        lua_pop(other.getScriptContext(), 1);
        EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    }
}

// One timer's script takes another timer's own context away while that
// timer's call still waits in the queue.
TEST_F(TimerComponent, AContextClosedByAScriptDuringARunIsNotEntered) {
    std::unique_ptr<PScript> closer =
        persistentScript("function ring(self) victim:setContextFromScriptableComponent(empty) end\n", "closer.lua");
    Zizuz::PGameplay::PScriptedComponent empty;
    expire(m_timer, m_script.get());
    PTimerComponent closing;
    expire(closing, closer.get());
    // The context exists from the expiry on, and ring looks its globals up when it runs. So victim
    // and empty are set here, after expire and before tick.
    lua_State* context = closing.getScriptContext();
    setGlobal(context, "victim", &m_timer, PTimerComponent::getStaticClassDescriptor());
    setGlobal(context, "empty", &empty, Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());

    tick();
    EXPECT_FALSE(m_timer.m_ownsContext) << "the closing script ran";
    EXPECT_EQ(m_timer.getScriptContext(), nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

// The timer's own call gives its own context away and goes on running in
// it: the context closes once the call has returned.
TEST_F(TimerComponent, ItsOwnCallMayGiveItsOwnContextAway) {
    // The assignment to rang comes after the context was given away, so the Lua state has to stay
    // open until the function returns.
    std::unique_ptr<PScript> leaving = persistentScript(
        "function ring(self) self:setContextFromScriptableComponent(empty) rang = true end\n", "leaving.lua");
    Zizuz::PGameplay::PScriptedComponent empty;
    expire(m_timer, leaving.get());
    setGlobal(m_timer.getScriptContext(), "empty", &empty,
              Zizuz::PGameplay::PScriptedComponent::getStaticClassDescriptor());

    tick();
    EXPECT_FALSE(m_timer.m_ownsContext);
    EXPECT_EQ(m_timer.getScriptContext(), nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    // Scheduler and script are still bound, so a reset and a full step are enough to expire again,
    // this time without any context to reuse.
    m_timer.reset();
    EXPECT_EQ(m_timer.update(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(m_timer.m_ownsContext) << "the next expiry makes a new own context";
    // The new context never received the global empty that ring uses. Unbinding drops the queued
    // call before a tick could run it.
    m_timer.unbindScript();
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

TEST_F(TimerComponent, AddsItsEventTypeToAHandlerList) {
    Zizuz::PEvent::PEventHandlerList list;
    m_timer.addEventTypes(&list, &m_cluster);
    ASSERT_EQ(list.m_handlers.count(), 1u);
    EXPECT_STREQ(list.m_handlers[0]->m_eventName.c_str(), "TimerElapsed");
    // The second call finds the handler by its event name and adds nothing, so the count stays at
    // 1.
    m_timer.addEventTypes(&list, &m_cluster);
    EXPECT_EQ(list.m_handlers.count(), 1u) << "a handler of that name is reused";
    // A null list has to be tolerated; the test asks no more than that the call returns.
    m_timer.addEventTypes(nullptr, &m_cluster);
}

// A context bound in place of its own: its own is closed, the caller's is never closed by the timer.
TEST_F(TimerComponent, ASetContextReplacesItsOwnAndStaysTheCallers) {
    expire(m_timer, m_script.get());
    // Made from the same script but separate from the timer's own context, so its fired starts at
    // 0 and would become 1 if the waiting call ran here.
    lua_State* given = Zizuz::PScripting::createScriptContext(m_script.get());
    ASSERT_NE(given, nullptr);
    ASSERT_EQ(m_timer.setScriptContext(given), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_timer.getScriptContext(), given);
    EXPECT_FALSE(m_timer.m_ownsContext);
    tick();
    m_timer.unbindScript();
    // Reading from the context after the timer has unbound works because the timer left it open.
    // The test closes it below.
    lua_getglobal(given, "fired");
    EXPECT_EQ(lua_tonumber(given, -1), 0.0)
        << "the given context is still open; the call queued in the closed one did not run";
    lua_pop(given, 1);
    Zizuz::PScripting::destroyScriptContext(given);
}

TEST_F(TimerComponent, ABoundContextReplacesItsOwnAndStaysTheCallers) {
    expire(m_timer, m_script.get());
    lua_State* given = Zizuz::PScripting::createScriptContext(m_script.get());
    ASSERT_NE(given, nullptr);
    ASSERT_EQ(m_timer.bindScript(&m_scheduler, m_script.get(), given), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_timer.getScriptContext(), given);
    EXPECT_FALSE(m_timer.m_ownsContext);
    // Binding again restarted the countdown, so a step of 1.0 expires a second time. This expiry
    // queues its call in the given context.
    ASSERT_EQ(m_timer.update(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
    tick();
    EXPECT_EQ(fired(), 1.0) << "only the call queued in the given context runs";
    m_timer.unbindScript();
    lua_getglobal(given, "fired");
    EXPECT_EQ(lua_tonumber(given, -1), 1.0) << "the given context is still open";
    lua_pop(given, 1);
    Zizuz::PScripting::destroyScriptContext(given);
}

}  // namespace
