/*
 * Checks what scripts reach through the global Zizuz: class descriptors by name, GetTypeOf,
 * enumerations and static functions, among them the clock and the random generator. Where a
 * snippet returns a descriptor, it stays on the Lua stack and describedOnTop turns it back into a
 * C++ pointer for comparison. Plain values come back through the fixture's helpers. The random
 * numbers are drawn in a process of their own, since their values depend on how many were drawn
 * before.
 */
#include "engine/core/scripting/namespace_object.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/class_descriptor.h"
#include "engine/core/random.h"
#include "engine/core/timer.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/core/scripting/script_enumeration.h"
#include "tests/engine/core/caller_test_classes.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PClassDescriptor;
using Zizuz::PScripting::PZizuzObject;

class NamespaceObject : public ScriptTest {
protected:
    // The class a class descriptor object on top describes, popped.
    PClassDescriptor* describedOnTop() {
        const PZizuzObject* object = Zizuz::PScripting::toZizuzObject(m_context, -1);
        PClassDescriptor* described = nullptr;
        if (object != nullptr && object->m_classDescriptor == PClassDescriptor::getStaticClassDescriptor()) {
            // The stored address is shifted by the class's base offset, counted in bytes. The cast
            // to unsigned char makes the subtraction work in bytes too, and the result is the
            // start of the descriptor.
            described = reinterpret_cast<PClassDescriptor*>(static_cast<unsigned char*>(object->m_object) -
                                                            object->m_classDescriptor->m_offsetToBase);
        }
        lua_pop(m_context, 1);
        return described;
    }
};

TEST_F(NamespaceObject, AClassNameGivesTheClassDescriptor) {
    ASSERT_EQ(run("return Zizuz.PTestBox"), "");
    EXPECT_EQ(describedOnTop(), PTestBox::getStaticClassDescriptor());
    ASSERT_EQ(run("return Zizuz.Vector3"), "");
    EXPECT_EQ(describedOnTop(), Zizuz::getVector3ClassDescriptor());
    EXPECT_TRUE(boolean("Zizuz.PTestBox == Zizuz.PTestBox")) << "two objects for one descriptor";
    // None of these raises an error: a basic type, an unknown class, a number as key, and a name
    // that differs from GetTypeOf in the case of one letter.
    for (const char* missing : {"Zizuz.PInt32", "Zizuz.PTestNoSuchClass", "Zizuz[1]", "Zizuz.getTypeOf"}) {
        EXPECT_EQ(typeOf(missing), "nil") << missing;
    }
}

TEST_F(NamespaceObject, AssignmentsToTheNamespaceAreIgnored) {
    // The assignments raise no error, and the lookups below show that they had no effect either.
    EXPECT_EQ(run("Zizuz.PTestBox = 5 Zizuz.anything = 1"), "");
    EXPECT_EQ(typeOf("Zizuz.anything"), "nil");
    EXPECT_EQ(typeOf("Zizuz.PTestBox"), "userdata");
}

TEST_F(NamespaceObject, GetTypeOfAnswersTheObjectsClass) {
    PTestRoundedBox box;
    setObject("box", &box);
    ASSERT_EQ(run("return Zizuz.GetTypeOf(box)"), "");
    EXPECT_EQ(describedOnTop(), PTestRoundedBox::getStaticClassDescriptor());
    EXPECT_TRUE(boolean("Zizuz.GetTypeOf(box):isTypeOf(Zizuz.PTestShape)"));
    EXPECT_FALSE(boolean("Zizuz.GetTypeOf(box):isTypeOf(Zizuz.PTestCircle)"));
    // A descriptor is an engine object itself, so asking for its type gives the class of
    // descriptors and not PTestBox.
    ASSERT_EQ(run("return Zizuz.GetTypeOf(Zizuz.PTestBox)"), "");
    EXPECT_EQ(describedOnTop(), PClassDescriptor::getStaticClassDescriptor());
    // Being userdata is not enough: a Vector is refused with the same message as a number or nil.
    for (const char* value : {"5", "Vector(1)", "nil", "Zizuz"}) {
        EXPECT_NE(run(std::string("return Zizuz.GetTypeOf(") + value + ")")
                      .find("Trying to get type of non user data object"),
                  std::string::npos)
            << value;
    }
}

TEST_F(NamespaceObject, ScriptEnumerationsAnswerTheirValues) {
    static const Zizuz::PScripting::PScriptEnumerationValue values[] = {
        {"First", 1}, {"Second", 2}, {"Large", 16777217}};
    static Zizuz::PScripting::PScriptEnumeration enumeration("PTestScriptEnumeration");
    Zizuz::PScripting::registerScriptEnumeration(enumeration, values, 3);
    EXPECT_EQ(number("Zizuz.PTestScriptEnumeration.Second"), 2.0);
    // 16777217 is 2^24 + 1 and lies halfway between two floats. Rounding to even gives 16777216.
    EXPECT_EQ(number("Zizuz.PTestScriptEnumeration.Large"), 16777216.0) << "a script number is a float";
    EXPECT_EQ(typeOf("Zizuz.PTestScriptEnumeration.second"), "nil");
    EXPECT_EQ(typeOf("Zizuz.PTestScriptEnumeration[1]"), "nil");
    EXPECT_TRUE(boolean("(function(e) return getmetatable(e) == e end)(Zizuz.PTestScriptEnumeration)"));
}

TEST_F(NamespaceObject, StaticFunctionsAreFoundOnTheDescriptorObject) {
    EXPECT_EQ(number("Zizuz.PCallerTestCounter.twice(21)"), 42.0);
    // The colon passes the descriptor object as the parameter, where it reads as 0, and twice 0 is
    // 0.
    EXPECT_EQ(number("Zizuz.PCallerTestCounter:twice(21)"), 0.0)
        << "the descriptor object is the first value and 21 is dropped";
    EXPECT_EQ(text("Zizuz.PCallerTestCounter.greeting()"), "hello");
    EXPECT_EQ(typeOf("Zizuz.PCallerTestCounter.add"), "nil") << "methods need an object";
    EXPECT_EQ(typeOf("Zizuz.PCallerTestCounter.noSuchFunction"), "nil");
}

TEST_F(NamespaceObject, TheClockAndTheRandomGeneratorAreScriptFunctions) {
    // Moving the start 100 seconds into the past makes GetTime answer about 100. The wide bounds
    // leave room for a slow run, and the start is set to 0 afterwards so that the shift does not
    // stay.
    Zizuz::PTimer::setStartTime(Zizuz::PTimer::getAbsoluteTime() - 100.0);
    double time = number("Zizuz.PTimer.GetTime()");
    EXPECT_GE(time, 99.0);
    EXPECT_LT(time, 1000.0);
    EXPECT_LE(time, number("Zizuz.PTimer.GetTime()")) << "time does not run back";
    Zizuz::PTimer::setStartTime(0.0);
    expectInFreshProcess([](FreshProcessChecks& checks) {
        // The check does not use the fixture's context: it starts the script side in its own
        // process and creates and destroys a context there.
        ensureScriptTestsStarted();
        lua_State* context = Zizuz::PScripting::createScriptContext();
        const char* source =
            "return Zizuz.PRandomGenerator.GenerateRandomFloat01(), Zizuz.PRandomGenerator.GenerateRandomFloat01()";
        checks.expect(luaL_dostring(context, source) == LUA_OK, "the calls run");
        // The fresh context has an empty stack, so the two results sit at 1 and 2. The divisor is
        // 2^32, which maps a 32-bit number to the range from 0 to 1. The numerator is rounded to
        // float first, 548517411 to 548517440, and the result is about 0.1277.
        checks.expect(lua_tonumber(context, 1) == static_cast<double>(548517411.0f / 4294967296.0f),
                      "the process's first number");
        checks.expect(lua_tonumber(context, 2) == static_cast<double>(1909112175.0f / 4294967296.0f),
                      "the process's second number");
        Zizuz::PScripting::destroyScriptContext(context);
    });
}

}  // namespace
