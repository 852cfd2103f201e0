/*
 * Checks a script asset by itself: its members stay hidden from Lua, its function names are
 * collected when a context is created for it, its chunk is loaded, and names are searched in an
 * array. Several tests pass a script to createScriptContext, which runs the chunk in a new context
 * separate from the fixture's m_context. The test then reads the results from the script or that
 * context, and has to destroy the context itself.
 */
#include "engine/core/scripting/script.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_context.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PScripting::createScriptContext;
using Zizuz::PScripting::destroyScriptContext;
using Zizuz::PScripting::PScript;

// Each name must have a text, since a std::string cannot be made from a null pointer.
std::vector<std::string> namesOf(const PScript& script) {
    std::vector<std::string> names;
    for (const Zizuz::PString& name : script.m_functionNames) {
        names.push_back(name.c_str());
    }
    return names;
}

using ScriptAsset = ScriptTest;

TEST_F(ScriptAsset, HidesEveryMemberFromScripts) {
    auto script = makeScript("x = 1", "hidden.lua");
    setObject("script", script.get());
    // One chunk per member, because the first error ends a chunk and would hide the others.
    for (const char* member : {"m_scriptChunk64", "m_functionNames", "m_sourceName", "m_isPersistent",
                               "m_executionInterval"}) {
        std::string error = run(std::string("return script.") + member);
        EXPECT_NE(error.find("is hidden"), std::string::npos) << member << ": " << error;
    }
    EXPECT_NE(run("script.m_isPersistent = true").find("is hidden"), std::string::npos);
    EXPECT_EQ(PScript().m_executionInterval, 1u);
}

TEST_F(ScriptAsset, CollectsTheGlobalScriptFunctionsInByteOrder) {
    // Besides the three global functions there is a local one, a plain value and a library
    // function under a global name, none of which may be collected.
    auto script = makeScript(
        "function c() end\n"
        "function a() end\n"
        "function B() end\n"
        "local function hidden() end\n"
        "value = 3\n"
        "sqrt = require('math').sqrt\n",
        "order.lua");
    lua_State* context = createScriptContext(script.get());
    ASSERT_NE(context, nullptr);
    // Capitals sort first; library functions and locals are not collected.
    EXPECT_EQ(namesOf(*script), (std::vector<std::string>{"B", "a", "c"}));
    // The new context keeps the address of its script in this global.
    lua_getglobal(context, "zizuz_pscript");
    EXPECT_EQ(lua_touserdata(context, -1), script.get());
    destroyScriptContext(context);
}

TEST_F(ScriptAsset, KeepsNamesThatAreAlreadyThereAndRunsTheChunkAgain) {
    auto script = makeScript("function first() end\nran = (ran or 0) + 1", "again.lua");
    collectFunctionNames(*script);
    ASSERT_EQ(namesOf(*script), (std::vector<std::string>{"first"}));
    // The changed name is a marker: had the context collected the names again, it would read
    // "first".
    setText(script->m_functionNames[0], "renamed");
    lua_State* context = createScriptContext(script.get());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(namesOf(*script), (std::vector<std::string>{"renamed"}));
    lua_getglobal(context, "ran");
    // The names were there already, yet the chunk ran once in this context, where ran started as
    // nil.
    EXPECT_EQ(lua_tonumber(context, -1), 1.0);
    destroyScriptContext(context);
}

TEST_F(ScriptAsset, AScriptThatCannotLoadOrRunGivesNoContext) {
    RecordingSink sink;
    // No chunk bytes at all.
    PScript empty;
    EXPECT_EQ(createScriptContext(&empty), nullptr);
    PScript garbage;
    ASSERT_EQ(garbage.m_scriptChunk64.resize(4), Zizuz::ZE_RESULT_NO_ERROR);
    // Begins like a binary Lua chunk but differs in the fourth byte, so it does not load.
    std::memcpy(garbage.m_scriptChunk64.begin(), "\x1bLu?", 4);
    EXPECT_EQ(createScriptContext(&garbage), nullptr);
    EXPECT_TRUE(sink.lines().empty()) << "a chunk that fails to load is reported by its caller";

    auto failing = makeScript("error('broken at start')", "failing.lua");
    EXPECT_EQ(createScriptContext(failing.get()), nullptr);
    ASSERT_FALSE(sink.lines().empty());
    // A position of 0 from rfind means that the line starts with this text; the Lua message
    // follows it.
    EXPECT_EQ(sink.lines().back().rfind("GetScriptFunctionNames: lua_pcall failed - error code: 2\n", 0), 0u);
    EXPECT_NE(sink.lines().back().find("broken at start"), std::string::npos);
    EXPECT_EQ(sink.levels().back(), 3u);
}

TEST_F(ScriptAsset, LoadsAChunkOfAnyModeUnderItsSourceName) {
    // A source text loads too, and its messages carry the source name.
    auto script = makeScript("", "scripts/ai/walker.lua");
    const char source[] = "error('where')";
    // The size leaves out the terminating zero, which is not part of the source.
    ASSERT_EQ(script->m_scriptChunk64.resize(sizeof(source) - 1), Zizuz::ZE_RESULT_NO_ERROR);
    std::memcpy(script->m_scriptChunk64.begin(), source, sizeof(source) - 1);
    // On success the loaded function is left on the stack for lua_pcall.
    ASSERT_TRUE(Zizuz::PScripting::loadScriptChunk(m_context, script.get()));
    ASSERT_EQ(lua_pcall(m_context, 0, 0, 0), LUA_ERRRUN);
    EXPECT_NE(std::string(lua_tostring(m_context, -1)).find("scripts/ai/walker.lua"), std::string::npos)
        << lua_tostring(m_context, -1);
    lua_pop(m_context, 1);
    // The null script must give false without pushing anything.
    int top = lua_gettop(m_context);
    EXPECT_FALSE(Zizuz::PScripting::loadScriptChunk(m_context, nullptr));
    EXPECT_EQ(lua_gettop(m_context), top);
}

// The start index is included in the search: from 1 the match at 0 is passed over and 3 is found,
// while 4 lies past the end and gives -1. An entry without text does not match a null name.
TEST(ScriptNames, FindsEqualTextsFromAStartIndex) {
    Zizuz::PArray<Zizuz::PString> names;
    ASSERT_EQ(names.resize(4), Zizuz::ZE_RESULT_NO_ERROR);
    setText(names[0], "update");
    // names[1] has no text.
    setText(names[2], "init");
    setText(names[3], "update");
    EXPECT_EQ(Zizuz::PScripting::findName(names, "update"), 0);
    EXPECT_EQ(Zizuz::PScripting::findName(names, "update", 1), 3);
    EXPECT_EQ(Zizuz::PScripting::findName(names, "init"), 2);
    EXPECT_EQ(Zizuz::PScripting::findName(names, "Init"), -1);
    EXPECT_EQ(Zizuz::PScripting::findName(names, nullptr), -1);
    EXPECT_EQ(Zizuz::PScripting::findName(names, "update", 4), -1);
    EXPECT_EQ(Zizuz::PScripting::findName(names, names[2].c_str()), 2);
}

}  // namespace
