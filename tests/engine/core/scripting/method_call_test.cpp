/*
 * Calls reflected C++ methods and static functions from Lua and checks how arguments are
 * converted, filled in, dropped or refused, and how results come back. The fixture publishes its
 * own objects as script globals, so a test can run a snippet and then look at the C++ fields it
 * changed. The counter keeps its total from one call to the next within a test, which makes the
 * order of the expectations part of their meaning. Some tests take an entry straight from a class
 * descriptor to change its flags or to bind it by hand.
 */
#include "engine/core/scripting/method_call.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/namespace.h"
#include "engine/core/vector_math_reflection.h"
#include "tests/engine/core/caller_test_classes.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;

class MethodCalls : public ScriptTest {
protected:
    // An override replaces the base SetUp, so it has to call it itself, and before the globals are
    // set. The radius 2 and the id 31 are what measure and boxId are expected to work with later.
    void SetUp() override {
        ScriptTest::SetUp();
        m_circle.m_radius = 2.0f;
        m_box.m_id = 31;
        setObject("counter", &m_counter);
        setObject("scalars", &m_scalars);
        setObject("circle", &m_circle);
        setObject("box", &m_box);
    }

    // Searches the methods and then the static functions of this one descriptor, not those of its
    // parents, and gives null when no name matches. The entry is the descriptor's own, so a change
    // to it lasts beyond the test unless it is undone.
    PClassMember* entryNamed(PClassDescriptor* descriptor, const char* name) {
        for (auto* list : {&descriptor->m_methods, &descriptor->m_functions}) {
            for (PClassMember* entry = list->first(); entry != nullptr; entry = list->next(entry)) {
                if (std::strcmp(entry->m_name, name) == 0) {
                    return entry;
                }
            }
        }
        return nullptr;
    }

    // Scripts work on these very objects and not on copies, which is why a test can check
    // m_counter after a snippet has run.
    PCallerTestCounter m_counter;
    PTestScalars m_scalars;
    PTestCircle m_circle;
    PTestBox m_box;
};

TEST_F(MethodCalls, ArgumentsAndResultsAreConverted) {
    // The total runs on: 0 + 5 = 5, then 2.9 is cut to 2 and gives 7. The isAbove checks below
    // need that 7, and they show that the comparison is strict.
    EXPECT_EQ(number("counter:add(5)"), 5.0);
    EXPECT_EQ(number("counter:add(2.9)"), 7.0) << "an int parameter truncates";
    // The product is formed in float and then widened, because 3 * 0.1 in double would be a
    // slightly different number.
    EXPECT_EQ(number("counter:scaled(3, 0.1)"), static_cast<double>(3.0f * 0.1f)) << "float arithmetic";
    EXPECT_TRUE(boolean("counter:isAbove(6)"));
    EXPECT_FALSE(boolean("counter:isAbove(7)"));
    EXPECT_EQ(number("counter:check(true)"), 0.0);
    EXPECT_EQ(number("counter:check(false)"), 5.0);
    EXPECT_EQ(text("counter:label()"), "");
    ASSERT_EQ(run("counter:setLabel('named' .. 42)"), "");
    EXPECT_STREQ(m_counter.m_label, "named42");
    EXPECT_EQ(text("counter:label()"), "named42");
    EXPECT_EQ(number("Zizuz.PCallerTestCounter.twice(-4)"), -8.0);
    EXPECT_EQ(number("Zizuz.PCallerTestCounter.sumOfSix(1, 2, 3, 4, 5, 6)"), 21.0);
    // 300 keeps its low 8 bits, 300 - 256 = 44, and 2.9 becomes 2. The sum 16777262 lies above
    // 2^24, where a float holds just the even integers, so it still comes back exactly.
    EXPECT_EQ(number("counter:wide(16777216, 300, 2.9)"), 16777216.0 + 44.0 + 2.0) << "a byte keeps 8 bits";
    // rawequal bypasses any __eq handler, so both lookups must have given the very same closure.
    EXPECT_TRUE(boolean("rawequal(counter.add, counter.add)")) << "one closure per entry";
}

TEST_F(MethodCalls, ObjectsPassAsPointersReferencesAndTypedObjects) {
    EXPECT_EQ(typeOf("counter:target()"), "nil") << "a null pointer";
    ASSERT_EQ(run("counter:setTarget(scalars)"), "");
    EXPECT_EQ(m_counter.m_target, &m_scalars);
    EXPECT_TRUE(boolean("counter:target() == scalars"));
    EXPECT_TRUE(boolean("counter:self() == counter"));
    // The circle is accepted where a PTestShape pointer is required, and the area is pi * 2 * 2.
    // Such a pointer parameter may also be nil, as the next line shows, whereas boxId refuses nil.
    EXPECT_NEAR(number("counter:measure(circle)"), 3.14159265 * 4.0, 1e-5);
    EXPECT_EQ(number("counter:measure(nil)"), -1.0);
    EXPECT_EQ(number("counter:boxId(box)"), 31.0);
    // A typed object carries its class along, so the circle comes back as a PTestCircle.
    EXPECT_TRUE(boolean("counter:passThrough(circle) == circle"));
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(counter:passThrough(circle)) == Zizuz.PTestCircle"));
    EXPECT_EQ(typeOf("counter:passThrough(5)"), "nil") << "anything but an object gives a null typed object";
    // The offset adds 1, 2 and 3 to x, y and z. The w of 7 does not survive the call and reads as
    // 0 in the result.
    EXPECT_EQ(text("(function(v) return string.format('%g %g %g %g', v.x, v.y, v.z, v.w) end)"
                   "(counter:offset(Vector(1, 1, 1, 7)))"),
              "2 3 4 0");
}

TEST_F(MethodCalls, WrongArgumentsAreRefusedBeforeTheCall) {
    struct PCase {
        const char* m_call;
        const char* m_message;
    };
    // The wording differs by parameter: measure and the object before the dot take an object
    // pointer, boxId takes the object itself. Each message is matched as a part of the whole
    // error.
    const PCase cases[] = {
        {"counter:measure(scalars)",
         "Object pointer obtained from script was of type \"PTestScalars\" when an object of type \"PTestShape\" was "
         "required."},
        {"counter:measure(7)", "found another type of data instead (Lua type 3)"},
        {"counter:boxId(nil)", "Object obtained from script was not a Zizuz Object when an object of type \"PTestBox\""},
        {"counter:boxId(circle)",
         "Object obtained from script was of type \"PTestCircle\" when an object of type \"PTestBox\" was required."},
        {"counter.add(scalars, 1)",
         "Object pointer obtained from script was of type \"PTestScalars\" when an object of type "
         "\"PCallerTestCounter\" was required."},
    };
    for (const PCase& value : cases) {
        std::string error = run(std::string("return ") + value.m_call);
        EXPECT_NE(error.find(value.m_message), std::string::npos) << value.m_call << ": " << error;
        // With a start position of 0, rfind can match at the very beginning alone, so this tests
        // for a prefix.
        EXPECT_EQ(error.rfind("test:1:", 0), 0u) << "errors name the script's line: " << error;
    }
    // The counter has seen no call, so the arguments were checked before the method was entered.
    // The empty stack shows that the refusals left nothing behind.
    EXPECT_EQ(m_counter.m_calls, 0);
    EXPECT_EQ(lua_gettop(m_context), 0);
}

TEST_F(MethodCalls, AKeptClosureCallsEachObjectItIsGivenAndRefusesWhatIsNone) {
    PCallerTestCounter other;
    setObject("other", &other);
    // One closure serves two objects in turn, so it must not hold on to the first one it saw. The
    // totals are 1 + 2 + ... + 10 = 55 and twice that, 110.
    ASSERT_EQ(run("add = counter.add isAbove = counter.isAbove "
                  "for i = 1, 10 do add(counter, i) add(other, 2 * i) end"),
              "");
    EXPECT_EQ(m_counter.m_total, 55);
    EXPECT_EQ(other.m_total, 110);
    EXPECT_TRUE(boolean("isAbove(other, 109)"));
    // If the closure still used the object of the previous call, 110 > 55 would make this true.
    EXPECT_FALSE(boolean("isAbove(counter, 55)"));
    struct PCase {
        const char* m_call;
        const char* m_message;
    };
    // Values that look like an engine object to a quick glance: a Vector is
    // userdata of the same size, a table may carry the fields.
    const PCase cases[] = {
        {"add(Vector(1, 2, 3, 4), 1)", "found another type of data instead (Lua type 7)"},
        {"add({m_classDescriptor = 1, m_object = 2}, 1)", "found another type of data instead (Lua type 5)"},
        {"add(scalars, 1)",
         "Object pointer obtained from script was of type \"PTestScalars\" when an object of type "
         "\"PCallerTestCounter\" was required."},
        {"add(7, 1)", "found another type of data instead (Lua type 3)"},
    };
    for (const PCase& value : cases) {
        std::string error = run(std::string("return ") + value.m_call);
        EXPECT_NE(error.find(value.m_message), std::string::npos) << value.m_call << ": " << error;
    }
    // Unlike the wrong values above, nil in place of the object raises no error: the call is
    // skipped and gives no value.
    EXPECT_EQ(typeOf("add(nil, 1)"), "no value");
    EXPECT_EQ(number("add(counter)"), 55.0) << "a missing argument reads as 0";
    EXPECT_EQ(m_counter.m_total, 55);
    EXPECT_EQ(other.m_total, 110);
}

TEST_F(MethodCalls, SurplusArgumentsAreDroppedAndMissingOnesReadAsNil) {
    EXPECT_EQ(number("counter:add(1, 2, 3)"), 1.0);
    EXPECT_EQ(number("counter:scaled(3)"), 0.0) << "the missing factor reads as 0";
    // The three missing parameters count as 0, so the sum is 1 + 2 + 3.
    EXPECT_EQ(number("Zizuz.PCallerTestCounter.sumOfSix(1, 2, 3)"), 6.0);
    EXPECT_EQ(number("Zizuz.PCallerTestCounter.twice()"), 0.0);
    EXPECT_EQ(typeOf("counter.measure()"), "no value") << "no object, no call";
}

TEST_F(MethodCalls, AnEntryThatAcceptsAnyArgumentCountKeepsTheSurplus) {
    PClassMember* entry = entryNamed(PCallerTestCounter::getStaticClassDescriptor(), "sumOfSix");
    ASSERT_NE(entry, nullptr);
    // The flag sits on the entry that other tests use as well, so it is cleared again before the
    // result is checked. Without it the first six values would count, 100 + 200 + 1 + 2 + 3 + 4 =
    // 310.
    entry->m_flags |= PClassMember::kFlagAnyArgumentCount;
    double sum = number("Zizuz.PCallerTestCounter.sumOfSix(100, 200, 1, 2, 3, 4, 5, 6)");
    entry->m_flags &= ~PClassMember::kFlagAnyArgumentCount;
    EXPECT_EQ(sum, 21.0) << "the parameters are the last six values";
}

TEST_F(MethodCalls, AMethodCalledOnNilDoesNotRun) {
    EXPECT_EQ(typeOf("counter.add(nil, 5)"), "no value");
    EXPECT_EQ(typeOf("counter.reset(nil)"), "no value");
    EXPECT_EQ(typeOf("counter:reset()"), "no value") << "a method without result";
    // Of the three attempts the last one alone had an object, and it is the one call counted.
    EXPECT_EQ(m_counter.m_calls, 1);
    EXPECT_EQ(m_counter.m_total, 0);
}

TEST_F(MethodCalls, ARepeatedArgumentErrorLeavesTheContextUsable) {
    // Each refused call raises an error that pcall catches. Anything it left behind would pile up
    // over 500 rounds, and the plain call afterwards would suffer from it.
    ASSERT_EQ(run("failures = 0 for i = 1, 500 do "
                  "if not pcall(counter.measure, counter, scalars) then failures = failures + 1 end end"),
              "");
    EXPECT_EQ(number("failures"), 500.0);
    EXPECT_EQ(number("counter:add(3)"), 3.0);
}

TEST_F(MethodCalls, ValuesPoppedForACallOutliveTheCall) {
    // A collection at every allocation: a Vector that the call popped must
    // not be collected while its data is still read.
    PClassMember* setW = entryNamed(Zizuz::getVector4ClassDescriptor(), "setW");
    ASSERT_NE(setW, nullptr);
    Zizuz::PScripting::pushMethodClosure(m_context, static_cast<Zizuz::PClassMethod*>(setW));
    lua_setglobal(m_context, "setW");
    ASSERT_EQ(run("collectgarbage('setpause', 0) collectgarbage('setstepmul', 1000000)"), "");
    ASSERT_EQ(run("total = 0 for i = 1, 300 do "
                  "total = total + setW(Vector(i, 0, 0, 0), i).w + counter:offset(Vector(i)).x "
                  "counter:setLabel('label ' .. i) end"),
              "");
    // setW gives back i as w and offset gives i + 1 as x. The sum of 1 to 300 is 45150, so the
    // total is 2 * 45150 + 300 = 90600.
    EXPECT_EQ(number("total"), 2.0 * (300.0 * 301.0 / 2.0) + 300.0);
    EXPECT_STREQ(m_counter.m_label, "label 300");
}

TEST_F(MethodCalls, TheObjectModelsOwnMethodsAreBound) {
    Zizuz::PCluster cluster;
    setObject("cluster", static_cast<Zizuz::PCluster*>(&cluster));
    ASSERT_EQ(run("circle2 = cluster:create(Zizuz.PTestCircle)"), "");
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(circle2) == Zizuz.PTestCircle"));
    EXPECT_EQ(number("circle2.m_radius"), 1.0) << "constructed from the class default";
    EXPECT_EQ(typeOf("cluster:create(Zizuz.PTestShape)"), "nil") << "an abstract class";
    EXPECT_EQ(number("cluster:deleteObject(circle2)"), 0.0);
    // The script's circle2 still refers to the deleted object. The cluster answers with a result
    // code, and no script error is raised.
    EXPECT_EQ(number("cluster:deleteObject(circle2)"), 19.0) << "its list went with its last object";
    EXPECT_EQ(number("cluster:deleteObject(nil)"), 1.0);
    EXPECT_TRUE(boolean("Zizuz.PNamespace.GetGlobalNamespace():getClassDescriptor('PTestBox') == Zizuz.PTestBox"));
    EXPECT_EQ(typeOf("Zizuz.PNamespace.GetGlobalNamespace():getClassDescriptor('PTestNothing')"), "nil");
    // The test reaches past the direct parent: a rounded box is a PTestBox, which in turn is a
    // PTestShape.
    EXPECT_TRUE(boolean("Zizuz.PTestRoundedBox:isTypeOf(Zizuz.PTestShape)"));
}

}  // namespace
