/*
 * Checks what a new script context offers and how it behaves: its libraries and engine globals,
 * its allocator, creation under memory shortage, and the functions print, profile and rawptr. Most
 * tests run Lua source in the fixture's context and read the value or its type back, while the
 * print tests catch the log in a RecordingSink. The creation test makes contexts of its own, with
 * an allocator that runs dry after a set number of requests.
 */
#include "engine/core/scripting/script_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/string_reflection.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_print.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PScripting::createScriptContext;
using Zizuz::PScripting::destroyScriptContext;
using Zizuz::PScripting::scriptAllocator;

using ScriptContext = ScriptTest;

TEST_F(ScriptContext, OpensExactlyTheListedLibrariesAndPreloadsTheOthers) {
    for (const char* library : {"table", "package", "coroutine", "io", "os", "string", "debug"}) {
        EXPECT_EQ(typeOf(library), "table") << library;
    }
    EXPECT_EQ(typeOf("_G"), "table");
    EXPECT_EQ(typeOf("math"), "nil") << "math is reached through require";
    EXPECT_EQ(typeOf("bit32"), "nil");
    // Preload entries are loader functions that require calls on first use, which is how math can
    // be required while no global of that name exists. string is both opened and preloaded.
    for (const char* library : {"math", "bit32", "string"}) {
        EXPECT_EQ(typeOf(std::string("package.preload.") + library), "function") << library;
    }
    EXPECT_EQ(number("require('math').sqrt(16)"), 4.0);
    EXPECT_EQ(number("require('bit32').band(6, 3)"), 2.0);
}

TEST_F(ScriptContext, CarriesTheEngineGlobalsAndTypes) {
    EXPECT_EQ(typeOf("Zizuz"), "userdata");
    EXPECT_EQ(typeOf("Vector"), "function");
    EXPECT_EQ(typeOf("Matrix"), "table");
    // Tables compare by identity in Lua, so this proves that the global uses the very metatable
    // kept in the registry and not an equal copy.
    EXPECT_TRUE(boolean("getmetatable(Matrix) == debug.getregistry().Matrix"));
    EXPECT_TRUE(boolean("getmetatable(Zizuz) == debug.getregistry().Zizuz"));
    for (const char* function : {"require", "unrequire", "rawptr", "profile", "print"}) {
        EXPECT_EQ(typeOf(function), "function") << function;
    }
    for (const char* metatable : {"Zizuz", "ZizuzObject", "Vector", "Matrix"}) {
        std::string table = std::string("debug.getregistry().") + metatable;
        EXPECT_EQ(typeOf(table), "table") << metatable;
        // Without __gc, collecting such a value calls no engine code; without __tostring, the text
        // that print shows for it has to come from print itself.
        for (const char* field : {"__gc", "__tostring", "__len"}) {
            EXPECT_EQ(typeOf(table + "." + field), "nil") << metatable << field;
        }
    }
}

TEST(ScriptAllocator, MovesFreesAndKeepsShrinkingBlocks) {
    // For a new block Lua passes the kind of object in place of the old size, so LUA_TTABLE is a
    // tag here. An allocator that took it for a byte count would copy from a null block.
    auto* block = static_cast<unsigned char*>(scriptAllocator(nullptr, nullptr, LUA_TTABLE, 24));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    // A different value in each byte shows any loss or shift after the block has moved.
    for (int index = 0; index < 24; ++index) {
        block[index] = static_cast<unsigned char>(index);
    }
    auto* grown = static_cast<unsigned char*>(scriptAllocator(nullptr, block, 24, 100));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(grown) % 16, 0u);
    for (int index = 0; index < 24; ++index) {
        EXPECT_EQ(grown[index], index);
    }
    // Lua relies on shrinking to succeed, so a null result here would break it even with the old
    // block intact.
    auto* shrunk = static_cast<unsigned char*>(scriptAllocator(nullptr, grown, 100, 8));
    ASSERT_NE(shrunk, nullptr);
    for (int index = 0; index < 8; ++index) {
        EXPECT_EQ(shrunk[index], index);
    }
    // A new size of 0 is Lua's request to free the block, and null is the answer it expects.
    EXPECT_EQ(scriptAllocator(nullptr, shrunk, 8, 0), nullptr);
    EXPECT_EQ(scriptAllocator(nullptr, nullptr, 0, 0), nullptr) << "freeing nothing";
}

// Fails every allocation after a budget, as an exhausted heap would.
struct PBudget {
    int m_remaining;
};

// Only new and growing blocks use up the budget. Frees and shrinks pass through even at 0, because
// a context that is given up half-made must still be able to release what it holds.
void* budgetAllocator(void* user, void* block, std::size_t oldSize, std::size_t newSize) {
    auto* budget = static_cast<PBudget*>(user);
    if (newSize != 0 && (block == nullptr || newSize > oldSize)) {
        if (budget->m_remaining <= 0) {
            return nullptr;
        }
        --budget->m_remaining;
    }
    return scriptAllocator(nullptr, block, oldSize, newSize);
}

// createScriptContext takes an allocator but no user pointer for it, so the budget has to be
// reachable as a global.
PBudget g_budget{0};

void* sharedBudgetAllocator(void*, void* block, std::size_t oldSize, std::size_t newSize) {
    return budgetAllocator(&g_budget, block, oldSize, newSize);
}

TEST(ScriptContextCreation, RunningOutOfMemoryAtAnyStepGivesNullAndLeaksNothing) {
    ensureScriptTestsStarted();
    bool created = false;
    int refused = 0;
    // Steps of 7 let the refusal fall on a different allocation each time, until the first budget
    // that suffices. More than 10 refusals means that at least the budgets 0, 7 and so on up to 70
    // were too small.
    for (int budget = 0; budget < 2000 && !created; budget += 7) {
        g_budget.m_remaining = budget;
        lua_State* context = createScriptContext(nullptr, &sharedBudgetAllocator);
        if (context == nullptr) {
            ++refused;
        } else {
            created = true;
            // Refilled before the context is used again: a failed allocation in a call outside
            // lua_pcall would end in Lua's panic handler and abort the test program.
            g_budget.m_remaining = 1 << 20;
            lua_getglobal(context, "Vector");
            EXPECT_TRUE(lua_isfunction(context, -1)) << "a context is complete or not made at all";
            destroyScriptContext(context);
        }
    }
    EXPECT_TRUE(created);
    EXPECT_GT(refused, 10) << "the budgets reach into the set-up of the libraries and types";
}

TEST_F(ScriptContext, PrintWritesOneLineAtLevelFive) {
    RecordingSink sink;
    ASSERT_EQ(run("print(nil, true, 3)"), "");
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "nil\ttrue\t3\n");
    EXPECT_EQ(sink.levels()[0], 5u);
    sink.clear();
    ASSERT_EQ(run("print(false, 'text', 0.1, 1/3)"), "");
    // 1/3 stops after seven digits, whereas 0.1 is printed without trailing digits.
    EXPECT_EQ(sink.lines().at(0), "false\ttext\t0.1\t0.3333333\n") << "numbers as a float build prints them";
    sink.clear();
    ASSERT_EQ(run("print()"), "");
    EXPECT_EQ(sink.lines().at(0), "\n");
}

TEST_F(ScriptContext, PrintShowsEngineValues) {
    RecordingSink sink;
    ASSERT_EQ(run("v = Vector(1, 2, 3, 4) print(v)"), "");
    lua_getglobal(m_context, "v");
    char expected[256];
    // The printed line contains the userdata's address, so the expected text can only be built
    // after the run. Keeping the value in a global gives access to it and stops it from being
    // collected.
    std::snprintf(expected, sizeof(expected), "Vector:%p {1.000000 2.000000 3.000000 4.000000}\n",
                  lua_touserdata(m_context, -1));
    lua_pop(m_context, 1);
    EXPECT_EQ(sink.lines().at(0), expected);
    sink.clear();
    ASSERT_EQ(run("m = Matrix.Translation(5, 6, 7) print(m)"), "");
    lua_getglobal(m_context, "m");
    // The translation 5, 6, 7 is expected in the fourth row.
    std::snprintf(expected, sizeof(expected),
                  "Matrix:%p\n{1.000000 0.000000 0.000000 0.000000}\n{0.000000 1.000000 0.000000 0.000000}\n"
                  "{0.000000 0.000000 1.000000 0.000000}\n{5.000000 6.000000 7.000000 1.000000}\n",
                  lua_touserdata(m_context, -1));
    lua_pop(m_context, 1);
    EXPECT_EQ(sink.lines().at(0), expected);

    Zizuz::PString label;
    ASSERT_EQ(Zizuz::PString::assign(label.m_buffer, "a label"), Zizuz::ZE_RESULT_NO_ERROR);
    PTestScalars scalars;
    setObject("label", &label, Zizuz::PClassOf<Zizuz::PString>::get());
    setObject("scalars", &scalars);
    sink.clear();
    ASSERT_EQ(run("print(label, scalars, {})"), "");
    std::string line = sink.lines().at(0);
    char object[64];
    std::snprintf(object, sizeof(object), "PTestScalars:%p", static_cast<void*>(&scalars));
    // An engine string shows its text, and another object its class name and address. The address
    // of the empty table is not known here, so only its prefix is looked for.
    EXPECT_EQ(line.rfind("a label\t", 0), 0u) << line;
    EXPECT_NE(line.find(object), std::string::npos) << line;
    EXPECT_NE(line.find("\ttable:0x"), std::string::npos) << line;
    Zizuz::PString::release(label.m_buffer);
}

TEST_F(ScriptContext, PrintCutsALongLineAndKeepsItsLineFeed) {
    RecordingSink sink;
    ASSERT_EQ(run("print(string.rep('x', 600), 'tail')"), "");
    std::string line = sink.lines().at(0);
    // The 600 characters alone overfill the line, so the second argument drops out. The size
    // counts the line feed, which replaces text instead of being cut off.
    EXPECT_EQ(line.size(), static_cast<std::size_t>(Zizuz::PScripting::kPrintLineSize - 1));
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find("tail"), std::string::npos);
}

std::vector<double> g_profiled;

// Receives the state with the arguments of profile() at 1 up to the top, and gives nothing back.
void recordProfileArguments(lua_State* context) {
    for (int index = 1; index <= lua_gettop(context); ++index) {
        g_profiled.push_back(lua_tonumber(context, index));
    }
}

TEST_F(ScriptContext, ProfileHandsItsArgumentsToTheInstalledCallback) {
    EXPECT_EQ(typeOf("profile(1, 2)"), "no value") << "without a callback nothing happens";
    g_profiled.clear();
    Zizuz::PScripting::setScriptProfileCallback(&recordProfileArguments);
    EXPECT_EQ(typeOf("profile(1, 2)"), "no value");
    // Taken out before the check, as the callback is not tied to this context and would stay for
    // later tests.
    Zizuz::PScripting::setScriptProfileCallback(nullptr);
    EXPECT_EQ(g_profiled, (std::vector<double>{1.0, 2.0}));
}

TEST_F(ScriptContext, RawptrGivesTheObjectAddressAtFloatPrecision) {
    PTestScalars scalars;
    setObject("scalars", &scalars);
    auto address = static_cast<double>(reinterpret_cast<std::uintptr_t>(&scalars));
    // From 2^24 on, a float cannot hold every integer: 16777217 becomes 16777216. The assertion
    // makes sure that the address lies in the range where rounding matters.
    ASSERT_GT(address, 16777216.0);
    EXPECT_EQ(number("rawptr(scalars)"), static_cast<double>(static_cast<float>(address)));
    EXPECT_EQ(typeOf("rawptr({})"), "nil");
    EXPECT_EQ(typeOf("rawptr(Vector())"), "nil");
    EXPECT_EQ(typeOf("rawptr()"), "nil");
}

TEST_F(ScriptContext, RunsAChunkCompiledAtBuildTime) {
    const char* directory = std::getenv("KORVANE_TEST_BINARY_DIR");
    ASSERT_NE(directory, nullptr);
    std::string path = std::string(directory) + "/chunks/engine_values.luac";
    // Mode "b" accepts precompiled chunks only, so source text under this name would fail to load.
    ASSERT_EQ(luaL_loadfilex(m_context, path.c_str(), "b"), LUA_OK) << lua_tostring(m_context, -1);
    ASSERT_EQ(lua_pcall(m_context, 0, 1, 0), LUA_OK) << lua_tostring(m_context, -1);
    EXPECT_EQ(lua_tonumber(m_context, -1), 32.0);
    lua_pop(m_context, 1);
}

}  // namespace
