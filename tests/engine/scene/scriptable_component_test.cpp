/*
 * Checks what a scriptable component stores, how it vets entry point names and what a script
 * reload does to it, using a minimal concrete subclass. The fixture owns the scheduler, both
 * scripts and the Lua context, while the component merely points at them, so the tests compare
 * pointers to see what is still bound. Tests that need live Lua state call wire first, then act on
 * the component and read back its getters, Lua globals or the lines caught by a recording sink.
 */
#include "engine/scene/scriptable_component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_callback_handler.h"
#include "engine/core/scripting/script_context.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/scene/scene_test_support.h"

namespace ZizuzTest {

// The base's own operations, with nothing of a derived class in the way.
class PTestScriptable : public Zizuz::PGameplay::PScriptableComponent {
    ZIZUZ_REFLECTED_CLASS();

    PTestScriptable() : PScriptableComponent(getStaticClassDescriptor()) {}
    // Constant, since this class starts nothing itself: the tests look at what is bound, not at
    // execution.
    bool isRunning() const override { return false; }
};

ZIZUZ_DEFINE_CLASS(PTestScriptable, PClassDescriptorConcrete, Zizuz::PGameplay::PScriptableComponent,
                   "PTestScriptable")
void PTestScriptable::describeClass(Zizuz::PClassDescriptor*) {}

}  // namespace ZizuzTest

namespace {

using namespace ZizuzTest;
using Zizuz::PScripting::PScheduler;
using Zizuz::PScripting::PScript;

class ScriptableComponent : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        // Must come before a test pushes the component into Lua or names it through its
        // descriptor.
        PTestScriptable::getStaticClassDescriptor()->initializeClass();
    }
    // The component does not own the context given to bindScript, so the fixture closes it. In a
    // test that never called wire the pointer is still null here.
    void TearDown() override { Zizuz::PScripting::destroyScriptContext(m_context); }

    // The component wired to a script with its own context.
    void wire(const std::string& source) {
        // The script has to exist before its context, which is created from it, and has to stay
        // alive as long as the component points at it; hence the member.
        m_old = makeScript(source, "old.lua");
        m_context = Zizuz::PScripting::createScriptContext(m_old.get());
        ASSERT_NE(m_context, nullptr);
        ASSERT_EQ(m_component.bindScript(&m_scheduler, m_old.get(), m_context), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // True only while all three pointers are still those wire handed over; losing a single one
    // counts as released.
    bool wired() {
        return m_component.getScheduler() == &m_scheduler && m_component.getScript() == m_old.get() &&
               m_component.getScriptContext() == m_context;
    }

    PScheduler m_scheduler;
    PTestScriptable m_component;
    std::unique_ptr<PScript> m_old;
    std::unique_ptr<PScript> m_new = makeScript("", "new.lua");
    lua_State* m_context = nullptr;
};

TEST_F(ScriptableComponent, StoresWhatItIsGivenAndRefusesNullForTheSchedulerAndContext) {
    // A stand-alone address in the guise of a context. It is only stored and compared, so it must
    // never reach a Lua call.
    auto* context = reinterpret_cast<lua_State*>(&m_scheduler);
    EXPECT_EQ(m_component.setScheduler(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(m_component.setScriptContext(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(m_component.bindScript(&m_scheduler, nullptr, context), Zizuz::ZE_RESULT_NO_ERROR);
    // Null arguments leave the stored value alone: after both calls the scheduler and the context
    // come from the first and the script from the second.
    EXPECT_EQ(m_component.bindScript(nullptr, m_new.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.getScheduler(), &m_scheduler);
    EXPECT_EQ(m_component.getScript(), m_new.get());
    EXPECT_EQ(m_component.getScriptContext(), context);
    // Unlike the other two setters, this one takes null and clears the script.
    EXPECT_EQ(m_component.setScript(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.getScript(), nullptr);
    m_component.unbindScript();
    EXPECT_EQ(m_component.getScheduler(), nullptr);
    EXPECT_EQ(m_component.getScriptContext(), nullptr);
}

TEST_F(ScriptableComponent, AnEntryPointMustBeAFunctionOfTheScript) {
    EXPECT_EQ(m_component.setEntryPoint("anything"), Zizuz::ZE_RESULT_NO_ERROR) << "unchecked without a script";
    EXPECT_STREQ(m_component.getEntryPoint().c_str(), "anything");
    wire("function update() end");
    // Names are matched by case, so "Update" does not find "update", and the refused call leaves
    // the former name in place.
    EXPECT_EQ(m_component.setEntryPoint("Update"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_STREQ(m_component.getEntryPoint().c_str(), "anything");
    EXPECT_EQ(m_component.setEntryPoint("update"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(m_component.getEntryPoint().c_str(), "update");
    // An empty name and a null one both pass without a lookup, yet stay distinguishable: the first
    // reads back as "", the second as a null pointer.
    EXPECT_EQ(m_component.setEntryPoint(""), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(m_component.getEntryPoint().c_str(), "");
    EXPECT_EQ(m_component.setEntryPoint(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_component.getEntryPoint().c_str(), nullptr);
}

TEST_F(ScriptableComponent, ReloadingWithoutAContextOnlySaysSo) {
    m_old = makeScript("", "old.lua");
    ASSERT_EQ(m_component.bindScript(&m_scheduler, m_old.get(), nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // Created after the binding, so that it holds just what the reloads log. The null reload adds
    // nothing, which leaves one line for the two calls.
    RecordingSink sink;
    m_component.reloadScript(nullptr);
    m_component.reloadScript(m_new.get());
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "PScriptableComponent::reloadScript new.lua (for old.lua)\n");
    EXPECT_EQ(sink.levels()[0], 0u);
    EXPECT_EQ(m_component.getScript(), m_old.get());
    EXPECT_EQ(m_component.getScheduler(), &m_scheduler);
}

TEST_F(ScriptableComponent, AScriptThatTakesTheNewCodeOverKeepsTheComponentWired) {
    // The handler stores its arguments in a global because they are gone once the call returns;
    // the test reads them back from there. The comparison with "me" is made inside Lua, between
    // two references to the component.
    wire("function onReload(component, name, copy)\n"
         "  seen = { component == me, name:c_str(), copy:c_str() }\n"
         "  return true\n"
         "end");
    // Set before the reload, since onReload compares against this global while it runs.
    Zizuz::PScripting::pushZizuzObject(m_context, static_cast<Zizuz::PBase*>(&m_component),
                                       PTestScriptable::getStaticClassDescriptor());
    lua_setglobal(m_context, "me");
    m_component.reloadScript(m_new.get());
    EXPECT_TRUE(wired());
    ASSERT_EQ(luaL_loadstring(m_context, "return seen[1], seen[2], seen[3]"), LUA_OK);
    ASSERT_EQ(lua_pcall(m_context, 0, 3, 0), LUA_OK);
    // The three results lie on the stack in order, so the first is at -3 and the last at -1.
    EXPECT_TRUE(lua_toboolean(m_context, -3));
    EXPECT_STREQ(lua_tostring(m_context, -2), "new.lua");
    EXPECT_STREQ(lua_tostring(m_context, -1), "new.lua");
    lua_settop(m_context, 0);
}

TEST_F(ScriptableComponent, AnythingButTrueFromOnReloadReleasesTheComponent) {
    struct Case {
        const char* source;
        bool logsFailure;
    };
    // The number 1 counts as true in a Lua condition, but only the boolean keeps the component
    // wired. A missing handler releases it as quietly as one that returns nothing; just the raised
    // error adds a log line.
    const Case cases[] = {
        {"function onReload() return 1 end", false},
        {"function onReload() end", false},
        {"function other() end", false},
        {"function onReload() error('cannot reload') end", true},
    };
    for (const Case& c : cases) {
        // Closes the context of the previous round before wire overwrites the pointer; in the
        // first round it is null.
        Zizuz::PScripting::destroyScriptContext(m_context);
        wire(c.source);
        RecordingSink sink;
        m_component.reloadScript(m_new.get());
        EXPECT_EQ(m_component.getScript(), nullptr) << c.source;
        EXPECT_EQ(m_component.getScheduler(), nullptr) << c.source;
        EXPECT_EQ(m_component.getScriptContext(), nullptr) << c.source;
        // The release dropped the component's pointer without closing the context, so it can still
        // be asked for its stack, which the reload must leave empty.
        EXPECT_EQ(lua_gettop(m_context), 0) << c.source;
        std::vector<std::string> lines = sink.lines();
        // The first line is the reload message, and a failing handler adds a second one.
        ASSERT_EQ(lines.size(), c.logsFailure ? 2u : 1u) << c.source;
        if (c.logsFailure) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Code 2 is Lua's runtime error, LUA_ERRRUN.
            EXPECT_EQ(lines[1].rfind("execute: lua_pcall failed - error code: 2\n", 0), 0u) << lines[1];
            EXPECT_NE(lines[1].find("cannot reload"), std::string::npos);
            EXPECT_EQ(sink.levels()[1], 3u);
        }
    }
}

TEST_F(ScriptableComponent, CallbackHandlersNamingTheComponentUseItsScriptAndContext) {
    wire("function hit() end");
    Zizuz::PScripting::PScriptCallbackHandler handler;
    // The handler holds no script of its own here; both getters have to go through the component
    // it names.
    handler.m_handler = Zizuz::PTypedObject(static_cast<Zizuz::PBase*>(&m_component),
                                            PTestScriptable::getStaticClassDescriptor());
    EXPECT_EQ(handler.getScript(), m_old.get());
    EXPECT_EQ(handler.getScriptContext(), m_context);
}

}  // namespace
