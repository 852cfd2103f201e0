/*
 * Runs scripted components against a real scheduler and real Lua contexts, from binding through
 * load, tick, suspension and unload to destruction. Binding queues a call to the load entry point
 * and schedules the main one; nothing executes until the scheduler updates, so tests step frames
 * and then read counters the script keeps as Lua globals. Much of the checking concerns who owns
 * the context: one the component made must be closed by it, along with calls still waiting there,
 * whereas one handed in stays with the caller. Several tests look straight into the scheduler's
 * queue and scheduled list to prove that no call outlives its component.
 */
#include "engine/scene/scripted_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PGameplay::PScriptedComponent;
using Zizuz::PScripting::PScheduler;
using Zizuz::PScripting::PScript;

// Counts loads and ticks in its context; unloading marks the component.
constexpr const char* kBehaviour =
    "loads, ticks = 0, 0\n"
    "function load(self) loads = loads + 1 end\n"
    "function tick(self) ticks = ticks + 1 end\n"
    "function unload(self) self.m_suspendOnInitialization = true end\n"
    "function halt(self) stopComponent() end\n";

class ScriptedComponent : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        // The frame counter is static and so shared by every scheduler in the process; starting
        // from 0 makes the frames a test steps through the same in any order of tests.
        PScheduler::setFrameCounter(0);
        m_script = makeScript(kBehaviour, "behaviour.lua");
        collectFunctionNames(*m_script);
        // Persistent is the starting point here, so binding without a context makes the component
        // create its own. Tests of pooled or outside contexts switch this off first.
        m_script->m_isPersistent = true;
        m_component = std::make_unique<PScriptedComponent>();
        // These write the fields directly and so skip the check against the script that
        // setEntryPoint makes; one test relies on that to plant a name the script lacks.
        setText(m_component->m_entryPoint, "tick");
        setText(m_component->m_onLoadEntryPoint, "load");
        setText(m_component->m_onUnloadEntryPoint, "unload");
    }

    double global(const char* name) { return global(*m_component, name); }
    // Reads a counter from the component's current context, which must still be open. A missing
    // context fails the test and yields -1, a value no counter can have. An undefined global reads
    // as 0, because lua_tonumber turns nil into 0.
    double global(const PScriptedComponent& component, const char* name) {
        lua_State* context = component.getScriptContext();
        EXPECT_NE(context, nullptr);
        if (context == nullptr) {
            return -1;
        }
        lua_getglobal(context, name);
        double value = lua_tonumber(context, -1);
        // Leaves the stack as it was found, so repeated reads do not pile up values in a context
        // the scheduler also uses.
        lua_pop(context, 1);
        return value;
    }
    // A failed assertion leaves only this helper: the test is marked as failed but carries on
    // after the call.
    void updates(int count) {
        for (int index = 0; index < count; ++index) {
            ASSERT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    // "stopComponent" in the context stops the target, as a script method would.
    static void giveStopComponent(lua_State* context, PScriptedComponent* target) {
        // The target travels as a bare pointer in the closure, because a Lua C function cannot
        // capture anything. The component must therefore outlive any call to "stopComponent" in
        // this context.
        lua_pushlightuserdata(context, target);
        lua_pushcclosure(
            context,
            [](lua_State* state) {
                static_cast<PScriptedComponent*>(lua_touserdata(state, lua_upvalueindex(1)))->stopScript();
                return 0;
            },
            1);
        lua_setglobal(context, "stopComponent");
    }
    // Looks for the name "tick" alone; an entry filed under another entry point does not count.
    bool scheduled() { return m_scheduler.isScriptScheduled(m_script.get(), base(), "tick"); }
    // Owners are recorded and compared as base pointers, hence the cast before a pointer is handed
    // over or checked. After the component has been reset this gives null.
    Zizuz::PBase* base() { return static_cast<Zizuz::PBase*>(m_component.get()); }
    // Runs a line with the component as "c" in its context; the first result as a number.
    double call(const char* source) {
        // Needs a component with an open context, so it suits persistent scripts and contexts from
        // outside, not pooled ones.
        lua_State* context = m_component->getScriptContext();
        Zizuz::PScripting::pushZizuzObject(context, base(), PScriptedComponent::getStaticClassDescriptor());
        lua_setglobal(context, "c");
        EXPECT_EQ(luaL_loadstring(context, source), LUA_OK);
        EXPECT_EQ(lua_pcall(context, 0, 1, 0), LUA_OK) << lua_tostring(context, -1);
        // lua_tonumber gives 0 for either boolean, so booleans are read separately and come back
        // as 1 or 0.
        double value = lua_isboolean(context, -1) ? lua_toboolean(context, -1) : lua_tonumber(context, -1);
        lua_pop(context, 1);
        return value;
    }

    // Members are destroyed in reverse order: the component first, then its script, then the
    // scheduler. The component takes its calls out of the scheduler when it dies, so the scheduler
    // has to be there still.
    PScheduler m_scheduler;
    std::unique_ptr<PScript> m_script;
    std::unique_ptr<PScriptedComponent> m_component;
};

TEST_F(ScriptedComponent, StartsOnlyWithASchedulerAndAScript) {
    EXPECT_EQ(m_component->bindScript(nullptr, m_script.get(), nullptr), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    // Drops what the first attempt stored. A null argument keeps an earlier value, so the second
    // bind could otherwise find both a scheduler and a script.
    m_component->unbindScript();
    EXPECT_EQ(m_component->bindScript(&m_scheduler, nullptr, nullptr), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_FALSE(m_component->isRunning());
    EXPECT_EQ(m_scheduler.m_scheduled, nullptr);
}

TEST_F(ScriptedComponent, APersistentScriptRunsInItsOwnContextEveryFrame) {
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_component->isRunning());
    EXPECT_TRUE(m_component->m_ownsContext);
    EXPECT_TRUE(scheduled());
    EXPECT_EQ(m_scheduler.m_scheduled->m_ownerClass, PScriptedComponent::getStaticClassDescriptor());
    // The load call, queued by the binding, runs in the first of these updates and is then gone
    // from the queue, while the scheduled entry stays and runs in each of the three.
    updates(3);
    EXPECT_EQ(global("loads"), 1.0) << "the load entry point runs once";
    EXPECT_EQ(global("ticks"), 3.0);
    // Started already: nothing is scheduled a second time.
    EXPECT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_scheduler.m_scheduled->m_next, nullptr);
    // The repeated binding queues no second load call either, so the script's counters are not
    // touched by it.
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

TEST_F(ScriptedComponent, ScriptsSuspendAndResumeIt) {
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    updates(1);
    // Goes through Lua to cover the methods as scripts see them. 0 is success; asking for the
    // state it is already in gives 7, in both directions.
    EXPECT_EQ(call("return c:suspendScript()"), 0.0);
    EXPECT_EQ(call("return c:getIsRunning()"), 0.0);
    EXPECT_EQ(call("return c:suspendScript()"), 7.0) << "suspended already";
    // Suspension leaves the entry in the scheduler and just skips it, so resuming needs no new
    // binding. The count goes 1, stays 1 over two frames, then reaches 3 after two more.
    updates(2);
    EXPECT_EQ(global("ticks"), 1.0);
    EXPECT_TRUE(scheduled());
    EXPECT_EQ(call("return c:resumeScript()"), 0.0);
    EXPECT_EQ(call("return c:resumeScript()"), 7.0) << "running already";
    updates(2);
    EXPECT_EQ(global("ticks"), 3.0);
    EXPECT_EQ(call("return c:getIsPersistent()"), 1.0);
}

TEST_F(ScriptedComponent, StartsSuspendedWhenAskedAndStillLoads) {
    // Holds back the main entry point only. The load call is queued all the same, so the script
    // can set itself up before it is resumed.
    m_component->m_suspendOnInitialization = true;
    m_component->m_executionInterval = 0;
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(m_component->getIsRunning());
    updates(2);
    EXPECT_EQ(global("loads"), 1.0);
    EXPECT_EQ(global("ticks"), 0.0);
    ASSERT_EQ(m_component->resumeScript(), Zizuz::ZE_RESULT_NO_ERROR);
    updates(2);
    EXPECT_EQ(global("ticks"), 2.0) << "interval 0 runs every frame, as 1 does";
}

TEST_F(ScriptedComponent, AMissingEntryPointIsReportedWhileTheLoadEntryPointStillRuns) {
    setText(m_component->m_entryPoint, "absent");
    // The error concerns the main entry point. By then the context exists and the load call is
    // queued, which is why the next update still counts one load.
    EXPECT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_FALSE(m_component->isRunning());
    updates(1);
    EXPECT_EQ(global("loads"), 1.0);
}

TEST_F(ScriptedComponent, ReleaseUnloadsUnschedulesAndClosesItsOwnContext) {
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // The unload entry point needs the script, the context and the component, so it has to run
    // before any of them is let go. It leaves its mark on the component because a Lua global would
    // vanish with the context.
    m_component->unbindScript();
    EXPECT_TRUE(m_component->m_suspendOnInitialization) << "the unload entry point ran";
    EXPECT_FALSE(scheduled());
    EXPECT_FALSE(m_component->m_ownsContext);
    EXPECT_EQ(m_component->getScriptContext(), nullptr);
    EXPECT_EQ(m_component->getScript(), nullptr);
    EXPECT_FALSE(m_component->isRunning());
}

// Stopped before the scheduler ran, with its entry point renamed while it
// was scheduled, the component leaves a queued load call and a scheduled
// entry in its own context; both must go with the context.
TEST_F(ScriptedComponent, StoppingForgetsTheCallsLeftInItsOwnContext) {
    // A second component over the same script and scheduler but with its own context. It shows
    // that the cleanup goes by context and does not sweep away everything the script has waiting.
    PScriptedComponent other;
    setText(other.m_entryPoint, "tick");
    setText(other.m_entryPoint, "tick");
    setText(other.m_onLoadEntryPoint, "load");
    ASSERT_EQ(other.bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // The new name is accepted since the script defines it, but the scheduled entry still says
    // "tick". A stop that searched by the current name alone would miss it.
    ASSERT_EQ(m_component->setEntryPoint("load"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->stopScript(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(m_component->m_ownsContext);
    // Had either call stayed behind, it would run here in a closed context.
    updates(2);
    EXPECT_EQ(global(other, "loads"), 1.0);
    EXPECT_EQ(global(other, "ticks"), 2.0) << "calls in other contexts still run";
    ASSERT_NE(m_scheduler.m_scheduled, nullptr);
    // One entry is left, and it belongs to the other component.
    EXPECT_EQ(m_scheduler.m_scheduled->m_owner, static_cast<Zizuz::PBase*>(&other));
    EXPECT_EQ(m_scheduler.m_scheduled->m_next, nullptr);
    other.unbindScript();
}

// Another component's load call, run first from the queue, stops this one
// while this one's own load call still waits behind it.
TEST_F(ScriptedComponent, StoppedFromAScriptDuringARunItsCallsDoNotRun) {
    // Bound before the stopper, whose load call then comes ahead of this component's in the queue,
    // as the test needs.
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    PScriptedComponent stopper;
    setText(stopper.m_entryPoint, "tick");
    setText(stopper.m_onLoadEntryPoint, "halt");
    ASSERT_EQ(stopper.bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    lua_State* context = stopper.getScriptContext();
    // Must be in place before the first update, since "halt" calls it from there.
    giveStopComponent(context, m_component.get());

    updates(2);
    EXPECT_FALSE(m_component->getIsRunning());
    EXPECT_EQ(m_component->getScriptContext(), nullptr);
    EXPECT_FALSE(scheduled());
    // The stopper itself is not disturbed by the stop it caused in the middle of the run: it ticks
    // in both frames.
    EXPECT_EQ(global(stopper, "ticks"), 2.0);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    ASSERT_NE(m_scheduler.m_scheduled, nullptr);
    EXPECT_EQ(m_scheduler.m_scheduled->m_next, nullptr) << "the stopped component's entry went at the end of the run";
    stopper.unbindScript();
}

// The component's own entry point stops it and goes on running in the
// context the stop closes: the context closes once the run has ended.
TEST_F(ScriptedComponent, ItsOwnScriptMayStopIt) {
    setText(m_component->m_entryPoint, "halt");
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // Fetched while the component still has it; after the stop the getter returns null.
    lua_State* context = m_component->getScriptContext();
    giveStopComponent(context, m_component.get());

    // The first update lets the script stop its own component, and the second shows that nothing
    // is left to run in the closed context.
    updates(2);
    EXPECT_TRUE(m_component->m_suspendOnInitialization) << "the unload entry point ran";
    EXPECT_FALSE(m_component->getIsRunning());
    EXPECT_EQ(m_component->getScriptContext(), nullptr);
    EXPECT_EQ(m_scheduler.m_scheduled, nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

TEST_F(ScriptedComponent, AContextFromOutsideMakesItPersistent) {
    m_script->m_isPersistent = false;
    // Without a script or a context there is nothing to make it persistent, and a script that is
    // not persistent does not change that.
    EXPECT_FALSE(m_component->getIsPersistent());
    m_component->setScript(m_script.get());
    EXPECT_FALSE(m_component->getIsPersistent());
    lua_State* context = Zizuz::PScripting::createScriptContext(m_script.get());
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), context), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_component->getIsPersistent());
    EXPECT_FALSE(m_component->m_ownsContext);
    m_component->unbindScript();
    // Comes after the unbinding, so the component no longer points at the context when it closes.
    // The component did not do it itself, having never owned it.
    Zizuz::PScripting::destroyScriptContext(context);
}

TEST_F(ScriptedComponent, ANonPersistentScriptRunsInPooledContexts) {
    m_script->m_isPersistent = false;
    // A script that is not persistent borrows a context per call, so the scheduler needs at least
    // one in its pool before it can run it.
    ASSERT_EQ(m_scheduler.addPooledContexts(1, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->getScriptContext(), nullptr);
    // The null context in the entry goes with the component having none: there is no fixed context
    // to hold on to between frames.
    EXPECT_EQ(m_scheduler.m_scheduled->m_context, nullptr);
    updates(1);
    // Destroyed without being unbound first. The entry may be gone at once or merely be marked for
    // removal, and the check accepts both; the update after it shows that a marked entry is not
    // run for the dead owner.
    m_component.reset();
    EXPECT_TRUE(m_scheduler.m_scheduled == nullptr || m_scheduler.m_scheduled->m_removalPending != 0)
        << "a destroyed component leaves no call behind";
    updates(1);
}

TEST_F(ScriptedComponent, DestroyedBeforeItsLoadCallRanItLeavesNoCallBehind) {
    // This load function reads a field of the component, so a call left over after the destruction
    // would reach into freed memory.
    m_script = makeScript("function load(self) touched = self.m_suspendOnInitialization end\n"
                          "function tick(self) end\n",
                          "reader.lua");
    collectFunctionNames(*m_script);
    ASSERT_EQ(m_scheduler.addPooledContexts(1, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_scheduler.m_callQueue, nullptr) << "the load call waits for the next update";
    // Gives the queue a call that must survive, so that emptying the whole queue would not pass.
    PScriptedComponent other;
    setText(other.m_entryPoint, "tick");
    setText(other.m_onLoadEntryPoint, "load");
    ASSERT_EQ(other.bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    m_component.reset();
    ASSERT_NE(m_scheduler.m_callQueue, nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue->m_owner, static_cast<Zizuz::PBase*>(&other));
    EXPECT_EQ(m_scheduler.m_callQueue->m_next, nullptr) << "only the other component's call is left";
    updates(1);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    other.unbindScript();
}

TEST_F(ScriptedComponent, StoppedAfterItsScriptWasTakenAwayItStillClosesItsOwnContext) {
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(m_component->m_ownsContext);
    // Takes the script away without stopping the component. The stop can then no longer rely on
    // the script and has to go by the context it owns.
    ASSERT_EQ(m_component->setScript(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->stopScript(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(m_component->m_ownsContext);
    EXPECT_EQ(m_component->getScriptContext(), nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr) << "the load call waiting in it is gone too";
    updates(1);
}

// Replacing the script drops only the names that were the old script's
// defaults; a name set differently, or the same script again, keeps them.
TEST_F(ScriptedComponent, ReplacingTheScriptDropsTheOldScriptsDefaultNames) {
    // Two of the three defaults equal the component's names below. The load name differs, "start"
    // here against "load" there, so it counts as chosen for this component and is kept.
    setText(m_script->m_defaultEntryPoint, "tick");
    setText(m_script->m_onLoadEntryPoint, "start");
    setText(m_script->m_onUnloadEntryPoint, "unload");
    std::unique_ptr<PScript> other = makeScript(kBehaviour, "other.lua");
    struct Case {
        PScript* m_old;
        PScript* m_new;
        bool m_entryKept;
        bool m_loadKept;
        bool m_unloadKept;
    };
    // Taking the script away, in the second row, drops the names just as replacing it does. With
    // no old script, in the last row, there are no defaults to compare with and all names stay.
    const Case cases[] = {
        {m_script.get(), other.get(), false, true, false},
        {m_script.get(), nullptr, false, true, false},
        {m_script.get(), m_script.get(), true, true, true},
        {nullptr, other.get(), true, true, true},
    };
    for (const Case& c : cases) {
        setText(m_component->m_entryPoint, "tick");
        setText(m_component->m_onLoadEntryPoint, "load");
        setText(m_component->m_onUnloadEntryPoint, "unload");
        // Written directly, because setScript is what the case tests and would already drop names
        // while the case is being prepared.
        m_component->m_script = c.m_old;
        EXPECT_EQ(m_component->setScript(c.m_new), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_component->getScript(), c.m_new);
        // A dropped name reads as a null pointer, from which no std::string may be built, so it is
        // turned into an empty one first.
        EXPECT_EQ(std::string(m_component->m_entryPoint.c_str() ? m_component->m_entryPoint.c_str() : ""),
                  c.m_entryKept ? "tick" : "");
        EXPECT_EQ(std::string(m_component->m_onLoadEntryPoint.c_str() ? m_component->m_onLoadEntryPoint.c_str() : ""),
                  c.m_loadKept ? "load" : "");
        EXPECT_EQ(std::string(m_component->m_onUnloadEntryPoint.c_str() ? m_component->m_onUnloadEntryPoint.c_str()
                                                                        : ""),
                  c.m_unloadKept ? "unload" : "");
    }
    m_component->m_script = nullptr;
    // Two empty names are equal: an empty name stays empty.
    Zizuz::PString::release(m_component->m_onLoadEntryPoint.m_buffer);
    // With both load names released, the comparison is between two null strings.
    m_component->m_script = m_script.get();
    Zizuz::PString::release(m_script->m_onLoadEntryPoint.m_buffer);
    EXPECT_EQ(m_component->setScript(other.get()), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->m_onLoadEntryPoint.c_str(), nullptr);
    // The other script is local and dies at the end of this test, before the fixture destroys the
    // component, which must not still point at it.
    m_component->m_script = nullptr;
}

TEST_F(ScriptedComponent, StoppingAnUnwiredComponentDoesNothing) {
    // Stopping with nothing bound counts as success, so callers need not check first; starting in
    // the same state is an error.
    EXPECT_EQ(m_component->stopScript(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->startScript(nullptr), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_FALSE(m_component->getIsRunning());
}


// A context handed over while it runs in its own: its own is closed and the
// caller's is used, and never closed by the component.
TEST_F(ScriptedComponent, AGivenContextReplacesItsOwnAndStaysTheCallers) {
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_TRUE(m_component->m_ownsContext);
    lua_State* given = Zizuz::PScripting::createScriptContext(m_script.get());
    ASSERT_NE(given, nullptr);
    // The script and scheduler are unchanged here, yet the binding is not a repeat: the new
    // context alone makes the component close its own and move over.
    EXPECT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), given), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->getScriptContext(), given);
    EXPECT_FALSE(m_component->m_ownsContext);
    updates(2);
    EXPECT_EQ(global("ticks"), 2.0) << "the entry point runs in the given context";
    m_component->unbindScript();
    // Still open: the component did not make it.
    lua_getglobal(given, "ticks");
    EXPECT_EQ(lua_tonumber(given, -1), 2.0);
    lua_pop(given, 1);
    Zizuz::PScripting::destroyScriptContext(given);
}

TEST_F(ScriptedComponent, AContextSetWhileItRunsInItsOwnTakesOverTheEntryPoint) {
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // One tick goes to the component's own context first. The given one starts from its own zero,
    // so two more updates must read 2 there and not 3.
    updates(1);
    ASSERT_TRUE(m_component->m_ownsContext);
    lua_State* given = Zizuz::PScripting::createScriptContext(m_script.get());
    ASSERT_NE(given, nullptr);
    // Moves the running component over without a new start, which is why the load entry point is
    // not queued again.
    EXPECT_EQ(m_component->setScriptContext(given), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(m_component->m_ownsContext);
    EXPECT_TRUE(scheduled()) << "the entry point goes on";
    updates(2);
    EXPECT_EQ(global("ticks"), 2.0) << "in the given context, once a frame";
    EXPECT_EQ(global("loads"), 0.0) << "and the load entry point does not run again";
    m_component->unbindScript();
    lua_getglobal(given, "ticks");
    EXPECT_EQ(lua_tonumber(given, -1), 2.0) << "the given context stays open";
    lua_pop(given, 1);
    Zizuz::PScripting::destroyScriptContext(given);
}

// Binding without a context keeps one set before, even for a script that is not persistent.
TEST_F(ScriptedComponent, AContextSetBeforeBindingIsKept) {
    m_script->m_isPersistent = false;
    lua_State* context = Zizuz::PScripting::createScriptContext(m_script.get());
    // Works on a component without a scheduler or a script: the pointer is merely kept for the
    // binding that follows.
    ASSERT_EQ(m_component->setScriptContext(context), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_component->bindScript(&m_scheduler, m_script.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component->getScriptContext(), context);
    EXPECT_TRUE(m_component->getIsPersistent());
    EXPECT_FALSE(m_component->m_ownsContext);
    // Both entry points run in the kept context, so its counters show a complete start and not
    // just a stored pointer.
    updates(2);
    EXPECT_EQ(global("loads"), 1.0);
    EXPECT_EQ(global("ticks"), 2.0);
    m_component->unbindScript();
    Zizuz::PScripting::destroyScriptContext(context);
}

}  // namespace
