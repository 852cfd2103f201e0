/*
 * Calls Lua functions as methods of an engine class, both from scripts and from native code. The
 * first fixture builds method entries in a cluster and lets the class pass publish them on
 * PTestBox; a call then goes through the entry's m_callerScript to the function in the script. The
 * second fixture does the same inside a scheduler update, where a pooled context can be borrowed.
 * PTestBox's method list is shared by the whole process, so the entries have to leave it when
 * their cluster lets go of them.
 */
#include "engine/core/scripting/script_method.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/scheduler.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PScripting::PClassCallableMethodScript;
using Zizuz::PScripting::PScheduler;
using Zizuz::PScripting::PScript;

// Each function makes its call visible: count tells how many arguments arrived, ranHere marks the
// context that ran the function, and combine gives each argument its own share of the sum, so a
// missing one shows in the result.
constexpr const char* kMethods =
    "function count(...) return select('#', ...) end\n"
    "function whereAmI() ranHere = true return 'ran' end\n"
    "function combine(object, i, f, other) return i * 2 + f + (other and 100 or 0) + (object and 1000 or 0) end\n"
    "function asFlag() return 0 end\n"
    "function broken() error('method failed') end\n";

// Script methods as a cluster holds them after a load, bound by the class pass.
class ScriptMethod : public ScriptTest {
public:
    void SetUp() override {
        ScriptTest::SetUp();
        m_script = makeScript(kMethods, "methods.lua");
        collectFunctionNames(*m_script);
    }

    // Entries named after the given method names, bound to PTestBox.
    PClassCallableMethodScript* load(std::initializer_list<std::pair<const char*, const char*>> methods,
                                     std::uint32_t flags = 0) {
        auto* descriptor = PClassCallableMethodScript::getStaticClassDescriptor();
        // As the cluster reader builds them: from the class default, without a constructor.
        auto count = static_cast<std::uint32_t>(methods.size());
        Zizuz::PInstanceList* list = m_cluster.allocateInstances(count, descriptor, 0);
        EXPECT_NE(list, nullptr);
        auto* entries = reinterpret_cast<PClassCallableMethodScript*>(list->m_data);
        for (std::uint32_t built = 0; built < count; ++built) {
            Zizuz::PClassDescriptor::constructInstanceFromDefault(descriptor, descriptor->basePointerOf(&entries[built]));
            // A copy of the default must not count as linked, since linking is the work of the
            // class pass below.
            EXPECT_FALSE(entries[built].isLinked());
        }
        std::uint32_t index = 0;
        for (const auto& [name, entryPoint] : methods) {
            PClassCallableMethodScript& entry = entries[index++];
            entry.m_classDescriptor = PTestBox::getStaticClassDescriptor();
            entry.m_flags = flags;
            entry.m_script = m_script.get();
            setText(entry.m_nameAsString, name);
            setText(entry.m_entryPoint, entryPoint);
        }
        // Has to come last: the pass publishes each entry on the class and under the name that
        // were set above.
        EXPECT_EQ(descriptor->fixupInstances(list, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        return entries;
    }

    Zizuz::PCluster m_cluster;
    std::unique_ptr<PScript> m_script;
    PTestBox m_box;
};

TEST_F(ScriptMethod, TheClassPassPublishesLoadedEntriesUnderTheirNames) {
    PClassCallableMethodScript* entries = load({{"countArgs", "count"}, {"countArgs", "whereAmI"}});
    EXPECT_STREQ(entries[0].m_name, "countArgs");
    // The pointer must lead into the same entry and the caller must point back to it. Both
    // addresses exist only after the entry was built in the cluster's memory.
    EXPECT_EQ(entries[0].m_caller, &entries[0].m_callerScript);
    EXPECT_EQ(entries[0].m_callerScript.m_method, &entries[0]);
    EXPECT_TRUE(entries[0].isLinked());
    EXPECT_FALSE(entries[1].isLinked()) << "the class has a method of that name already";
    // A script caller has no parameter or return types to report and refuses callWithArguments.
    // Native code goes through callWithVarargs instead, as the tests further down do.
    EXPECT_EQ(entries[0].m_callerScript.getArgumentTypes(), nullptr);
    EXPECT_EQ(entries[0].m_callerScript.getReturnType(), nullptr);
    EXPECT_FALSE(entries[0].m_callerScript.callWithArguments(nullptr, nullptr, nullptr));
    // Only the contents are released; the cluster object stays and can be loaded again, as the
    // next test does.
    m_cluster.releaseContents();
    EXPECT_EQ(PTestBox::getStaticClassDescriptor()->m_methods.first(), nullptr)
        << "a destroyed entry leaves its class";
}

TEST_F(ScriptMethod, ScriptsCallTheFunctionWithTheirArgumentsOnlyWhenTheEntryKeepsThem) {
    load({{"dropping", "count"}});
    setObject("box", &m_box);
    // Without the flag not even the object is passed on, so count sees 0 arguments. With it, the
    // object and 1, 2, 3 make 4.
    EXPECT_EQ(number("box:dropping(1, 2, 3)"), 0.0) << "the caller lists no parameters";
    m_cluster.releaseContents();
    load({{"keeping", "count"}}, Zizuz::PClassMember::kFlagAnyArgumentCount);
    EXPECT_EQ(number("box:keeping(1, 2, 3)"), 4.0) << "the object and the three arguments";
}

TEST_F(ScriptMethod, FailuresAreLoggedAndGiveNoResult) {
    load({{"broken", "broken"}, {"missing", "noSuchFunction"}, {"unnamed", ""}});
    setObject("box", &m_box);
    RecordingSink sink;
    EXPECT_EQ(typeOf("box:broken()"), "no value");
    ASSERT_EQ(sink.lines().size(), 1u);
    // Code 2 is LUA_ERRRUN, the error raised by broken(). Only the start is compared, because the
    // message itself follows on the next line of the same record.
    EXPECT_EQ(sink.lines()[0].rfind("execute: lua_pcall failed - error code: 2\n", 0), 0u);
    EXPECT_NE(sink.lines()[0].find("method failed"), std::string::npos);
    EXPECT_EQ(typeOf("box:missing()"), "no value");
    EXPECT_EQ(typeOf("box:unnamed()"), "no value");
    // Still the one line from broken(): a function that does not exist and an empty entry point
    // give no result and no log line.
    EXPECT_EQ(sink.lines().size(), 1u);
}

// Runs the check inside a scheduler run, where pooled contexts can be taken.
class ScriptMethodInARun : public ScriptMethod {
public:
    using Check = void (*)(ScriptMethodInARun* test);

    // Makes a script whose function run calls the global "native", queues that function as an
    // event and updates the scheduler, so the check executes while the scheduler is running. An
    // ASSERT in the check leaves only the check itself, which is why the tests look at m_ran or
    // m_stored afterwards.
    void runInside(Check check) {
        m_check = check;
        m_runner = makeScript("function run(owner) native() end", "runner.lua");
        collectFunctionNames(*m_runner);
        lua_State* context = Zizuz::PScripting::createScriptContext(m_runner.get());
        ASSERT_NE(context, nullptr);
        // The fixture travels as an upvalue of the closure, since a C function called from Lua has
        // no other link to the test.
        lua_pushlightuserdata(context, this);
        lua_pushcclosure(
            context,
            [](lua_State* state) {
                auto* self = static_cast<ScriptMethodInARun*>(lua_touserdata(state, lua_upvalueindex(1)));
                self->m_check(self);
                return 0;
            },
            1);
        lua_setglobal(context, "native");
        m_runnerContext = context;
        ASSERT_EQ(m_scheduler.queueEventCall(m_runner.get(), &m_box, PTestBox::getStaticClassDescriptor(), "run",
                                             context),
                  Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
        // The queued call runs in this context, so it can be closed only after the update.
        Zizuz::PScripting::destroyScriptContext(context);
    }

    PScheduler m_scheduler;
    std::unique_ptr<PScript> m_runner;
    lua_State* m_runnerContext = nullptr;
    Check m_check = nullptr;
    bool m_ran = false;
    // Memory shared with callWithVarargs. Going in, the first slot holds the address of the
    // null-ended type list; after a stored result that slot is 0 and the value starts at byte 8,
    // in the second slot.
    std::uint64_t m_slot[3] = {};
    bool m_stored = false;
};

TEST_F(ScriptMethodInARun, ARunningSchedulerLendsAPooledContext) {
    ASSERT_EQ(m_scheduler.addPooledContexts(1, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    load({{"whereAmI", "whereAmI"}});
    runInside([](ScriptMethodInARun* self) {
        lua_State* context = self->m_runnerContext;
        Zizuz::PScripting::pushZizuzObject(context, &self->m_box, PTestBox::getStaticClassDescriptor());
        lua_setglobal(context, "box");
        // The second result reads ranHere from the calling context's globals after the method has
        // set it in its own, so the two contexts can be told apart.
        ASSERT_EQ(luaL_loadstring(context, "return box:whereAmI(), ranHere"), LUA_OK);
        ASSERT_EQ(lua_pcall(context, 0, 2, 0), LUA_OK) << lua_tostring(context, -1);
        EXPECT_STREQ(lua_tostring(context, -2), "ran") << "the result comes back";
        EXPECT_TRUE(lua_isnil(context, -1)) << "the function ran in the pooled context";
        self->m_ran = true;
    });
    EXPECT_TRUE(m_ran);
    // The pool has a single context, and a count of 0 shows that it was given back after the call.
    EXPECT_EQ(m_scheduler.getPooledContextsInUse(), 0u);
}

TEST_F(ScriptMethodInARun, NativeCallersPassSlotsAndReceiveTheConvertedResult) {
    EXPECT_FALSE(load({{"combine", "combine"}})[0].m_callerScript.callWithVarargs(&m_box, nullptr, m_slot, nullptr))
        << "no scheduler runs";
    ASSERT_EQ(m_scheduler.addPooledContexts(1, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    runInside([](ScriptMethodInARun* self) {
        // Types in argument order, ended by null. The marked PBase descriptor says that its slot
        // holds a pointer to an object.
        static Zizuz::PType* const types[] = {Zizuz::PTypeOf<int>::get(), Zizuz::PTypeOf<double>::get(),
                                              Zizuz::PCaller::markReference(Zizuz::getPBaseClassDescriptor()),
                                              nullptr};
        std::uint64_t arguments[3];
        std::int32_t i = 20;
        double f = 0.5;
        void* other = &self->m_box;
        // Each argument has a 64-bit slot of its own and fills it from the first byte, whatever
        // its size; memcpy puts the bytes there without a cast between pointer types.
        std::memcpy(&arguments[0], &i, sizeof(i));
        std::memcpy(&arguments[1], &f, sizeof(f));
        std::memcpy(&arguments[2], &other, sizeof(other));
        auto& caller = reinterpret_cast<PClassCallableMethodScript*>(
                           static_cast<Zizuz::PClassMember*>(PTestBox::getStaticClassDescriptor()->m_methods.first()))
                           ->m_callerScript;
        const void* list = types;
        // The type list is handed over through the slot that later receives the result, so it has
        // to be stored before the call.
        std::memcpy(&self->m_slot[0], &list, sizeof(list));
        self->m_stored = caller.callWithVarargs(&self->m_box, Zizuz::PTypeOf<float>::get(), self->m_slot, arguments);
    });
    EXPECT_TRUE(m_stored);
    EXPECT_EQ(m_slot[0], 0u);
    float result = 0;
    std::memcpy(&result, &m_slot[1], sizeof(result));
    // 20 * 2 = 40, plus 0.5, plus 100 because other arrived, plus 1000 because the object did:
    // 1140.5, converted from Lua's number to the float that was asked for.
    EXPECT_EQ(result, 1140.5f);
}

TEST_F(ScriptMethodInARun, ArgumentsThatCannotCrossArePassedAsNil) {
    ASSERT_EQ(m_scheduler.addPooledContexts(1, 0x40000), Zizuz::ZE_RESULT_NO_ERROR);
    load({{"combine", "combine"}, {"asFlag", "asFlag"}});
    RecordingSink sink;
    runInside([](ScriptMethodInARun* self) {
        // The second type has no script form: nil takes its place and the third keeps its position.
        static Zizuz::PType* const types[] = {Zizuz::PTypeOf<int>::get(), PTestVector::getStaticClassDescriptor(),
                                              Zizuz::PTypeOf<int>::get(), nullptr};
        std::uint64_t arguments[3] = {3, 0, 1};
        auto* combine = static_cast<PClassCallableMethodScript*>(
            static_cast<Zizuz::PClassMember*>(PTestBox::getStaticClassDescriptor()->m_methods.first()));
        const void* list = types;
        std::memcpy(&self->m_slot[0], &list, sizeof(list));
        // nil + number raises in the script: logged, nothing stored.
        self->m_stored = combine->m_callerScript.callWithVarargs(nullptr, Zizuz::PTypeOf<int>::get(), self->m_slot,
                                                                 arguments);
        EXPECT_FALSE(self->m_stored);
        auto* asFlag = static_cast<PClassCallableMethodScript*>(
            static_cast<Zizuz::PClassMember*>(PTestBox::getStaticClassDescriptor()->m_methods.next(combine)));
        // The list address is written again before each call, because a call may overwrite this
        // slot: the test above finds it 0 afterwards.
        std::memcpy(&self->m_slot[0], &list, sizeof(list));
        // asFlag returns the number 0, from which no PTestVector can be made. The function itself
        // runs, yet the call reports failure.
        EXPECT_FALSE(asFlag->m_callerScript.callWithVarargs(nullptr, PTestVector::getStaticClassDescriptor(),
                                                            self->m_slot, arguments));
        std::memcpy(&self->m_slot[0], &list, sizeof(list));
        // In Lua only nil and false count as false, so the 0 is converted to true, unlike in C++.
        EXPECT_TRUE(asFlag->m_callerScript.callWithVarargs(nullptr, Zizuz::PTypeOf<bool>::get(), self->m_slot,
                                                           arguments))
            << "the number 0 is true";
        // A bool fills only the first byte of the result, so byte 8 is checked and not the whole
        // second slot.
        EXPECT_EQ(reinterpret_cast<unsigned char*>(self->m_slot)[8], 1);
    });
    std::vector<std::string> lines = sink.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Unable to copy argument 2 from varargs list to context\n");
    EXPECT_NE(lines[1].find("attempt to perform arithmetic"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[3], "Unable to get return value context\n");
}

}  // namespace
