// The script conversions of the vector-math classes.
#include "engine/core/vector_math_reflection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/method_call.h"
#include "tests/engine/core/caller_test_classes.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PClassDescriptor;
using Zizuz::PScripting::toMatrix;
using Zizuz::PScripting::toVector;

// Adds helpers that bind a reflected method to a script global and that show a script vector as
// one line of text.
class VectorMathValues : public ScriptTest {
protected:
    // Sets a global to the closure of a setter of a value class.
    void setSetter(const char* global, PClassDescriptor* descriptor, const char* name) {
        // Searches the method list of this descriptor and takes the first entry with the name. A
        // name that is not found fails the test and leaves the global unset.
        for (Zizuz::PClassMember* entry = descriptor->m_methods.first(); entry != nullptr;
             entry = descriptor->m_methods.next(entry)) {
            if (std::strcmp(entry->m_name, name) == 0) {
                Zizuz::PScripting::pushMethodClosure(m_context, static_cast<Zizuz::PClassMethod*>(entry));
                lua_setglobal(m_context, global);
                return;
            }
        }
        ADD_FAILURE() << name;
    }
    // The expression is passed as an argument to an inline function, so it is evaluated once even
    // though four components are read. That matters for expressions that call a setter.
    std::string components(const std::string& expression) {
        return text("(function(v) return string.format('%g %g %g %g', v.x, v.y, v.z, v.w) end)(" + expression + ")");
    }
};

TEST_F(VectorMathValues, AVectorMemberReadsOnlyItsOwnComponents) {
    PCallerTestCounter counter;
    // Marks the fourth word, which is not a component of a Vector3, so that a read or write of all
    // four words would be noticed.
    counter.m_offset.m_elements[3] = 42.0f;
    setObject("counter", &counter);
    EXPECT_EQ(components("counter.m_offset"), "1 2 3 0") << "a Vector3 reaches the script with w 0";
    ASSERT_EQ(run("counter.m_offset = Vector(7, 8, 9, 10)"), "");
    EXPECT_EQ(counter.m_offset.getX(), 7.0f);
    EXPECT_EQ(counter.m_offset.getZ(), 9.0f);
    EXPECT_EQ(counter.m_offset.m_elements[3], 42.0f) << "the unused word keeps its value";
    ASSERT_EQ(run("counter.m_offset = 5"), "");
    EXPECT_EQ(counter.m_offset.getX(), 0.0f) << "anything but a Vector reads as zero";
    EXPECT_EQ(counter.m_offset.getY(), 0.0f);
    EXPECT_EQ(counter.m_offset.getZ(), 0.0f);
    EXPECT_EQ(counter.m_offset.m_elements[3], 42.0f);
}

TEST_F(VectorMathValues, ValuesReachScriptsAsVectorsAndMatrices) {
    Zizuz::Math::Vector2 flat(1.0f, 2.0f);
    // The three values are pushed without popping, so the checks below find them at stack
    // positions 1, 2 and 3.
    Zizuz::getVector2ClassDescriptor()->putValueToScriptContext(m_context, &flat);
    Zizuz::Math::Point3 point(1.0f, 2.0f, 3.0f);
    Zizuz::getPoint3ClassDescriptor()->putValueToScriptContext(m_context, &point);
    Zizuz::PMatrix4 engine = Zizuz::PMatrix4::identity();
    // One element off the diagonal shows that the element order is kept: transposing the matrix
    // would move index 13 (3 * 4 + 1) to index 7 (1 * 4 + 3).
    engine.m_elements[13] = 6.0f;
    Zizuz::getPMatrix4ClassDescriptor()->putValueToScriptContext(m_context, &engine);
    ASSERT_NE(toVector(m_context, 1), nullptr);
    EXPECT_EQ(toVector(m_context, 1)[2], 0.0f);
    EXPECT_EQ(toVector(m_context, 1)[1], 2.0f);
    EXPECT_EQ(toVector(m_context, 2)[3], 1.0f) << "a point carries w 1";
    ASSERT_NE(toMatrix(m_context, 3), nullptr);
    EXPECT_EQ(toMatrix(m_context, 3)[13], 6.0f);
    lua_settop(m_context, 0);

    Zizuz::Math::Point3* none = nullptr;
    // The pointer form takes the address of the pointer variable, not the pointer itself, hence
    // the cast to void**.
    Zizuz::getPoint3ClassDescriptor()->putPointerToScriptContext(m_context, reinterpret_cast<void**>(&none));
    EXPECT_TRUE(lua_isnil(m_context, -1)) << "a null pointer is nil";
    lua_settop(m_context, 0);
}

TEST_F(VectorMathValues, AMatrix3TakesTheUpperPartOfAScriptMatrix) {
    Zizuz::Math::Matrix3 upper;
    // Marks the padding word of the middle column, which the conversion must leave alone.
    upper.getCol(1).m_elements[3] = 42.0f;
    ASSERT_EQ(run("return Matrix.Translation(1, 2, 3) * Matrix.Scale(2)"), "");
    Zizuz::getMatrix3ClassDescriptor()->getValueFromScriptContext(m_context, &upper);
    // Reading a value also removes it from the stack, which is why the script results below need
    // no cleanup.
    EXPECT_EQ(lua_gettop(m_context), 0);
    EXPECT_EQ(upper.getCol(0).getX(), 2.0f);
    EXPECT_EQ(upper.getCol(1).getY(), 2.0f);
    EXPECT_EQ(upper.getCol(2).getZ(), 2.0f);
    EXPECT_EQ(upper.getCol(2).getX(), 0.0f) << "the translation column is ignored";
    EXPECT_EQ(upper.getCol(1).m_elements[3], 42.0f);
    Zizuz::Math::Matrix4 whole;
    ASSERT_EQ(run("return Matrix(3)"), "");
    Zizuz::getMatrix4ClassDescriptor()->getValueFromScriptContext(m_context, &whole);
    EXPECT_EQ(whole.getCol(3).getW(), 3.0f);
    ASSERT_EQ(run("return Vector(1)"), "");
    // The matrix still holds the values of Matrix(3), so the zero checked next has to be written
    // by the conversion.
    Zizuz::getMatrix4ClassDescriptor()->getValueFromScriptContext(m_context, &whole);
    EXPECT_EQ(whole.getCol(0).getX(), 0.0f) << "anything but a Matrix reads as the zero matrix";
}

TEST_F(VectorMathValues, SettersChangeTheScriptVectorAndAnswerItAsTheirClass) {
    setSetter("setW", Zizuz::getVector4ClassDescriptor(), "setW");
    setSetter("pointX", Zizuz::getPoint3ClassDescriptor(), "setX");
    setSetter("directionX", Zizuz::getVector3ClassDescriptor(), "setX");
    ASSERT_EQ(run("v = Vector(1, 2, 3, 4) r = setW(v, 9)"), "");
    EXPECT_EQ(components("r"), "1 2 3 9");
    EXPECT_EQ(components("v"), "1 2 3 9") << "changed in place";
    // rawequal compares identity and bypasses __eq, under which two vectors with the same
    // components would count as equal.
    EXPECT_FALSE(boolean("rawequal(v, r)")) << "the result is a new Vector";
    // The w of 7 does not survive, because the answer is converted from the class of the setter: a
    // Point3 comes back with w 1 and, on the next line, a Vector3 with w 0.
    EXPECT_EQ(components("pointX(Vector(0, 2, 3, 7), 5)"), "5 2 3 1");
    EXPECT_EQ(components("directionX(Vector(0, 2, 3, 7), 5)"), "5 2 3 0");
    // The closure returns no results at all here, which is distinct from returning nil.
    EXPECT_EQ(typeOf("setW({}, 1)"), "no value") << "no Vector, no call";
}

}  // namespace
