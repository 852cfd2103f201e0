/*
 * Tests how engine objects, vectors, matrices and strings travel to and from the Lua stack. The
 * push functions add one value, the to functions look at a slot without changing the stack, and
 * the pop functions remove the top value even when it has the wrong type. Most checks therefore
 * depend on the order of the pushes and on lua_gettop. The ContextCopy tests add a second Lua
 * state and copy a range of slots into it.
 */
#include "engine/core/scripting/engine_values.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/class_descriptor.h"
#include "engine/core/string_reflection.h"
#include "engine/core/typed_object.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PScripting;
using Zizuz::PClassDescriptor;

using EngineValues = ScriptTest;

TEST_F(EngineValues, OnlyFullUserdataWithTheRegistryMetatableIsAnEngineValue) {
    PTestScalars scalars;
    pushZizuzObject(m_context, &scalars, PTestScalars::getStaticClassDescriptor());
    PZizuzObject* object = toZizuzObject(m_context, -1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_object, &scalars);
    EXPECT_EQ(object->m_classDescriptor, PTestScalars::getStaticClassDescriptor());
    // The types exclude each other: an engine object is userdata too, but must not pass for a
    // Vector.
    EXPECT_EQ(toVector(m_context, -1), nullptr);
    lua_pop(m_context, 1);

    struct PCase {
        const char* m_source;
        const char* m_what;
    };
    // The last case has a metatable with the same contents, so only the identity of the table
    // tells it apart. Accepting it would read a file handle's memory as a PZizuzObject.
    const PCase notObjects[] = {
        {"return {}", "a table"},
        {"return Vector(1)", "a Vector"},
        {"return 5", "a number"},
        // A table shaped like the metatable is still another table.
        {"local copy = {} for k, v in pairs(debug.getregistry().ZizuzObject) do copy[k] = v end "
         "local file = io.tmpfile() debug.setmetatable(file, copy) return file",
         "a userdata with a copy of the metatable"},
    };
    for (const PCase& value : notObjects) {
        // run gives back the error text, so an empty string means success; the returned value is
        // then on top of the stack.
        ASSERT_EQ(run(value.m_source), "") << value.m_what;
        EXPECT_EQ(toZizuzObject(m_context, -1), nullptr) << value.m_what;
        lua_pop(m_context, 1);
    }
    // A light userdata is just the address, with no PZizuzObject block behind it, even though it
    // points at a real engine object here.
    lua_pushlightuserdata(m_context, &scalars);
    EXPECT_EQ(toZizuzObject(m_context, -1), nullptr) << "a light userdata";
    EXPECT_EQ(lua_gettop(m_context), 1) << "checks leave the stack unchanged";
    lua_pop(m_context, 1);
}

TEST_F(EngineValues, ANullObjectIsPushedAsNil) {
    pushZizuzObject(m_context, nullptr, PTestScalars::getStaticClassDescriptor());
    EXPECT_TRUE(lua_isnil(m_context, -1));
    pushClassDescriptorObject(m_context, nullptr);
    EXPECT_TRUE(lua_isnil(m_context, -1));
    pushComponentObject(m_context, nullptr);
    EXPECT_TRUE(lua_isnil(m_context, -1));
    // Each of the three pushes left its own nil; a null object still takes up a slot.
    lua_pop(m_context, 3);
}

TEST_F(EngineValues, ClassDescriptorsAndTypedObjectsArePushedWithTheirOwnClass) {
    PClassDescriptor* descriptorClass = PClassDescriptor::getStaticClassDescriptor();
    PClassDescriptor* described = PTestBox::getStaticClassDescriptor();
    pushClassDescriptorObject(m_context, described);
    PZizuzObject* object = toZizuzObject(m_context, -1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_classDescriptor, descriptorClass);
    // m_object holds the address of the PBase part, so the offset to the base is added to the
    // start of the descriptor.
    EXPECT_EQ(object->m_object, reinterpret_cast<unsigned char*>(described) + descriptorClass->m_offsetToBase);
    lua_pop(m_context, 1);

    struct PKnowsItsClass : Zizuz::PTypedBase {
        std::uint32_t m_payload = 0;
    } component;
    // The object is no PTestCircle. Naming that class shows that the pushed class is read from
    // this field and not taken from the C++ type.
    component.m_classDescriptor = PTestCircle::getStaticClassDescriptor();
    pushComponentObject(m_context, &component);
    object = toZizuzObject(m_context, -1);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->m_classDescriptor, PTestCircle::getStaticClassDescriptor());
    EXPECT_EQ(object->m_object, static_cast<Zizuz::PBase*>(&component));
    lua_pop(m_context, 1);
}

TEST_F(EngineValues, PopsTakeTheTopValueWhateverItIs) {
    // The last value returned is on top, so the pops below meet the Matrix, the table, the Vector
    // and the number 1, in that order.
    ASSERT_EQ(run("return 1, Vector(1, 2, 3, 4), {}, Matrix(3)"), "");
    const float* matrix = popMatrix(m_context);
    ASSERT_NE(matrix, nullptr);
    // One argument fills all 16 elements, so the last one is 3 as well.
    EXPECT_EQ(matrix[15], 3.0f);
    EXPECT_EQ(popVector(m_context), nullptr) << "a table is no Vector";
    EXPECT_EQ(lua_gettop(m_context), 2) << "popped anyway";
    const float* vector = popVectorOrDefault(m_context);
    EXPECT_EQ(vector[3], 4.0f);
    // The number 1 is on top now. It is no Matrix, so the default is returned and the number is
    // removed all the same.
    const float* zero = popMatrixOrDefault(m_context);
    for (int index = 0; index < 16; ++index) {
        EXPECT_EQ(zero[index], 0.0f) << "the default is the zero matrix, not the identity";
    }
    EXPECT_EQ(lua_gettop(m_context), 0);
    // With nothing to remove, a pop must not lower the top below 0.
    EXPECT_EQ(popVector(m_context), nullptr) << "an empty stack stays empty";
    EXPECT_EQ(popString(m_context), nullptr);
    EXPECT_EQ(lua_gettop(m_context), 0);
}

TEST_F(EngineValues, PopStringTakesTextsNumbersAndEngineStrings) {
    Zizuz::PString label;
    ASSERT_EQ(Zizuz::PString::assign(label.m_buffer, "from the engine"), Zizuz::ZE_RESULT_NO_ERROR);
    PTestScalars scalars;
    // Pushed in the reverse of the order in which the pops below read them; the last one pushed is
    // popped first.
    pushZizuzObject(m_context, &scalars, PTestScalars::getStaticClassDescriptor());
    pushZizuzObject(m_context, &label, Zizuz::PClassOf<Zizuz::PString>::get());
    lua_newtable(m_context);
    lua_pushnumber(m_context, 12);
    lua_pushstring(m_context, "plain");
    EXPECT_STREQ(popString(m_context), "plain");
    // Lua converts a number to text on request, so 12 counts as a string here.
    EXPECT_STREQ(popString(m_context), "12");
    EXPECT_EQ(popString(m_context), nullptr) << "a table";
    EXPECT_STREQ(popString(m_context), "from the engine");
    EXPECT_EQ(popString(m_context), nullptr) << "an object of another class";
    EXPECT_EQ(lua_gettop(m_context), 0);
    // Comes after the last pop, since the pushed object refers to this label.
    Zizuz::PString::release(label.m_buffer);
}

// A script vector has four floats. Components the source type lacks become 0, except that a Point3
// gets 1 as its fourth.
TEST_F(EngineValues, VectorMathValuesArePushedInTheScriptLayout) {
    using namespace Zizuz::Math;
    struct PCase {
        const char* m_what;
        float m_expected[4];
    };
    pushVector(m_context, Vector2(1, 2));
    pushVector(m_context, Vector3(1, 2, 3));
    pushVector(m_context, Point3(1, 2, 3));
    pushVector(m_context, Vector4(1, 2, 3, 4));
    pushVector(m_context, Quat(1, 2, 3, 4));
    const PCase cases[] = {
        {"Vector2", {1, 2, 0, 0}}, {"Vector3", {1, 2, 3, 0}}, {"Point3", {1, 2, 3, 1}},
        {"Vector4", {1, 2, 3, 4}}, {"Quat", {1, 2, 3, 4}},
    };
    for (int index = 0; index < 5; ++index) {
        // The values were pushed in the order of the table and the stack counts from 1, so
        // cases[0] is in slot 1.
        const float* data = toVector(m_context, index + 1);
        ASSERT_NE(data, nullptr) << cases[index].m_what;
        for (int component = 0; component < 4; ++component) {
            EXPECT_EQ(data[component], cases[index].m_expected[component]) << cases[index].m_what << component;
        }
    }
    lua_settop(m_context, 0);

    Matrix3 upper(Vector3(1, 2, 3), Vector3(4, 5, 6), Vector3(7, 8, 9));
    // Puts a stray value into the unused fourth word of the first column. If the push copied the
    // columns whole, element 3 would be 42 and not 0.
    upper.getCol(0).m_elements[3] = 42.0f;
    pushMatrix(m_context, upper);
    const float expected[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1};
    const float* data = toMatrix(m_context, -1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::memcmp(data, expected, sizeof(expected)), 0) << "unused words become 0, column 3 the identity's";
    Zizuz::PMatrix4 engine = Zizuz::PMatrix4::identity();
    // Columns lie one after another, four floats each, so index 12 is the first element of column
    // 3. The change tells the matrix apart from a plain identity.
    engine.m_elements[12] = 5.0f;
    pushMatrix(m_context, engine);
    EXPECT_EQ(std::memcmp(toMatrix(m_context, -1), engine.m_elements, sizeof(engine.m_elements)), 0);
    lua_settop(m_context, 0);
}

// Gives each test a second, independent Lua state. It is closed before the base class tears down
// the first one.
class ContextCopy : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        m_other = createScriptContext();
        ASSERT_NE(m_other, nullptr);
    }
    void TearDown() override {
        destroyScriptContext(m_other);
        ScriptTest::TearDown();
    }

    lua_State* m_other = nullptr;
};

TEST_F(ContextCopy, CopiesPlainAndEngineValuesAndLeavesOutTheRest) {
    PTestScalars scalars;
    pushZizuzObject(m_context, &scalars, PTestScalars::getStaticClassDescriptor());
    // The script can return the object only under a name, so it is stored as a global first.
    lua_setglobal(m_context, "scalars");
    // Fills slots 1 to 10; the light userdata pushed next takes slot 11.
    ASSERT_EQ(run("return nil, true, 2.5, 'text', {}, Vector(1, 2, 3, 4), Matrix(7), scalars, print, io.stdout"), "");
    lua_pushlightuserdata(m_context, &scalars);
    RecordingSink sink;
    // Starts at a value that no copy can report, so a count that was never written shows up.
    int pushed = -1;
    EXPECT_EQ(copyBetweenContexts(m_context, m_other, 1, 11, &pushed), Zizuz::ZE_RESULT_NO_ERROR);
    // Of the 11 values the table, the function and the file are left out.
    EXPECT_EQ(pushed, 8);
    EXPECT_EQ(lua_gettop(m_context), 11) << "the source stays as it was";
    ASSERT_EQ(lua_gettop(m_other), 8);
    EXPECT_TRUE(lua_isnil(m_other, 1));
    EXPECT_TRUE(lua_toboolean(m_other, 2));
    EXPECT_EQ(lua_tonumber(m_other, 3), 2.5);
    EXPECT_STREQ(lua_tostring(m_other, 4), "text");
    ASSERT_NE(toVector(m_other, 5), nullptr);
    // Values left out leave no gap: the table in slot 5 is skipped, so the Vector from slot 6
    // arrives in slot 5.
    EXPECT_NE(toVector(m_other, 5), toVector(m_context, 6)) << "a Vector is copied, not shared";
    EXPECT_EQ(toVector(m_other, 5)[3], 4.0f);
    ASSERT_NE(toMatrix(m_other, 6), nullptr);
    EXPECT_EQ(toMatrix(m_other, 6)[9], 7.0f);
    ASSERT_NE(toZizuzObject(m_other, 7), nullptr);
    // The wrapper is made anew in the other state, but both refer to the same C++ object, which
    // has to outlive them.
    EXPECT_EQ(toZizuzObject(m_other, 7)->m_object, &scalars);
    EXPECT_EQ(lua_touserdata(m_other, 8), &scalars);
    std::vector<std::string> lines = sink.lines();
    // One message for each value left out, in the order of the source slots.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Unsupported type being copied between script contexts: 'table'\n");
    EXPECT_EQ(lines[1], "Unsupported type being copied between script contexts: 'function'\n");
    EXPECT_EQ(lines[2], "Unsupported user data being copied between script contexts\n");
    EXPECT_EQ(sink.levels()[0], 1u);
}

TEST_F(ContextCopy, RefusesBadRequests) {
    lua_pushnumber(m_context, 1);
    EXPECT_EQ(copyBetweenContexts(nullptr, m_other, 1, 1), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(copyBetweenContexts(m_context, nullptr, 1, 1), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(copyBetweenContexts(m_context, m_context, 1, 1), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    // Slot numbers start at 1 and only one value is on the stack, so 0 names no slot and -5
    // reaches below the bottom.
    EXPECT_EQ(copyBetweenContexts(m_context, m_other, 0, 1), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(copyBetweenContexts(m_context, m_other, -5, 1), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    // Two million values are more than a Lua stack holds by default.
    EXPECT_EQ(copyBetweenContexts(m_context, m_other, 1, 2000000), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    // None of the refused calls may leave anything behind in the target.
    EXPECT_EQ(lua_gettop(m_other), 0);
    EXPECT_EQ(copyBetweenContexts(m_context, m_other, -1, 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(lua_tonumber(m_other, 1), 1.0) << "a relative index counts from the top";
}

}  // namespace
