/*
 * Tests the Vector type as scripts see it: construction, component access, methods, arithmetic and
 * equality. Most checks evaluate a Lua expression through the fixture and compare a number, a type
 * name or the formatted components. Errors are checked by searching the text that run gives back,
 * which is empty when the script succeeds. Globals set by one run stay available to the later
 * expressions of the same test.
 */
#include "engine/core/scripting/vector_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using ZizuzTest::ScriptTest;

class VectorValues : public ScriptTest {
protected:
    // The four components of a Vector expression, as "x y z w" (a negative
    // zero shows as 0).
    std::string components(const std::string& expression) {
        // Adding 0 is what hides the sign, since -0 + 0 is +0 in IEEE arithmetic, while %g alone
        // would print "-0".
        return text("(function(v) return string.format('%g %g %g %g', v.x + 0, v.y + 0, v.z + 0, v.w + 0) end)(" + expression + ")");
    }
};

TEST_F(VectorValues, MissingComponentsRepeatTheLastOneGiven) {
    struct PCase {
        const char* m_expression;
        const char* m_components;
    };
    // Vector(1, 2) fills z and w with its last argument, 2. A fifth argument is ignored, and a
    // string that holds a number is converted.
    const PCase cases[] = {
        {"Vector()", "0 0 0 0"},
        {"Vector(5)", "5 5 5 5"},
        {"Vector(1, 2)", "1 2 2 2"},
        {"Vector(1, 2, 3)", "1 2 3 3"},
        {"Vector(1, 2, 3, 4, 5)", "1 2 3 4"},
        {"Vector('7', 0.1)", "7 0.1 0.1 0.1"},
    };
    for (const PCase& value : cases) {
        EXPECT_EQ(components(value.m_expression), value.m_components) << value.m_expression;
    }
    // 0.1 has no exact binary form, so its float and double values differ and an exact comparison
    // can tell which width was stored.
    EXPECT_EQ(number("Vector(0.1).x"), static_cast<double>(0.1f)) << "components are floats";
    // Only absent arguments are filled in; one that is present but not a number raises an error.
    EXPECT_NE(run("return Vector(1, {})").find("number expected"), std::string::npos);
}

TEST_F(VectorValues, ComponentsByNameOrIndex) {
    ASSERT_EQ(run("v = Vector(1, 2, 3, 4)"), "");
    EXPECT_EQ(number("v[0]"), 1.0);
    EXPECT_EQ(number("v.x"), 1.0);
    // Indices start at 0, unlike those of Lua tables, so index 3 and w are the same component: 4 +
    // 4 = 8.
    EXPECT_EQ(number("v[3] + v.w"), 8.0);
    EXPECT_EQ(number("v['2']"), 3.0);
    // Longer names, unknown letters, an index past 3, a fraction and a boolean all read as nil
    // without an error.
    for (const char* missing : {"v.xy", "v.q", "v[4]", "v[0.5]", "v[true]", "v.dot5"}) {
        EXPECT_EQ(typeOf(missing), "nil") << missing;
    }
    // Writes to an unknown name or with a table as the key are dropped silently: the run succeeds
    // and only y and z change.
    ASSERT_EQ(run("v.y = 20 v[2] = 30 v.q = 1 v[{}] = 2"), "");
    EXPECT_EQ(components("v"), "1 20 30 4");
    EXPECT_NE(run("v.w = 'x'").find("number expected"), std::string::npos);
    // The metamethods are fetched and called directly, because normal indexing of a table or
    // number would not reach them.
    EXPECT_NE(run("getmetatable(v).__index({}, 'x')").find("Trying to get member 'x' on non Vector user data object"),
              std::string::npos);
    EXPECT_NE(run("getmetatable(v).__newindex(5, 'y', 1)")
                  .find("Trying to set member 'y' on non Vector user data object"),
              std::string::npos);
}

TEST_F(VectorValues, MethodsMeasureAndCombine) {
    ASSERT_EQ(run("a = Vector(1, 2, 3, 4) b = Vector(5, 6, 7, 8)"), "");
    struct PCase {
        const char* m_expression;
        double m_value;
    };
    // The digit tells how many components take part: dot2 is 1*5 + 2*6 = 17, dot3 adds 3*7 for 38
    // and dot4 adds 4*8 for 70.
    const PCase cases[] = {
        {"a:dot2(b)", 17},        {"a:dot3(b)", 38},        {"a:dot4(b)", 70},
        {"a:lengthSqr2()", 5},    {"a:lengthSqr3()", 14},   {"a:lengthSqr4()", 30},
        {"Vector(3, 4, 0, 0):length2()", 5}, {"Vector(2, 3, 6, 0):length3()", 7}, {"Vector(1):length4()", 2},
    };
    for (const PCase& value : cases) {
        EXPECT_DOUBLE_EQ(number(value.m_expression), value.m_value) << value.m_expression;
    }
    // x is 2*7 - 3*6 = -4, y is 3*5 - 1*7 = 8 and z is 1*6 - 2*5 = -4; w is set to 0.
    EXPECT_EQ(components("a:cross(b)"), "-4 8 -4 0");
    // The length comes from x and y alone, which is 5, and the components that take no part become
    // 0 instead of keeping their 9.
    EXPECT_EQ(components("Vector(3, 4, 9, 9):normalized2()"), "0.6 0.8 0 0");
    EXPECT_EQ(components("Vector(0, 3, 4, 9):normalized3()"), "0 0.6 0.8 0");
    EXPECT_EQ(components("Vector(2):normalized4()"), "0.5 0.5 0.5 0.5");
    // Called with a dot and an explicit self, so that a wrong type can be put in either place.
    // Unlike the arithmetic operators, dot3 does not accept a number for a vector.
    EXPECT_EQ(typeOf("a.dot3(a, 5)"), "no value") << "an argument that is no Vector";
    EXPECT_EQ(typeOf("a.length3({})"), "no value");
}

// The unit vectors of scripts have no zero-length check: a zero vector gives
// what the formulas give (a division by a zero length), not zeros.
TEST_F(VectorValues, NormalizingAZeroVectorGivesNaNComponents) {
    // NaN is the one number that is unequal to itself, so c ~= c finds it. It is spelled out by
    // hand because the text that %g gives for NaN depends on the platform.
    const char* show = "(function(v) local t = {} for _, c in ipairs({v.x, v.y, v.z, v.w}) do "
                       "t[#t + 1] = c ~= c and 'nan' or string.format('%g', c + 0) end "
                       "return table.concat(t, ' ') end)";
    EXPECT_EQ(text(std::string(show) + "(Vector(0, 0, 5, 5):normalized2())"), "nan nan 0 0");
    EXPECT_EQ(text(std::string(show) + "(Vector(0, 0, 0, 5):normalized3())"), "nan nan nan 0");
    EXPECT_EQ(text(std::string(show) + "(Vector(0):normalized4())"), "nan nan nan nan");
}

TEST_F(VectorValues, ArithmeticKeepsOperandOrder) {
    ASSERT_EQ(run("a = Vector(1, 2, 4, 8) b = Vector(2)"), "");
    struct PCase {
        const char* m_expression;
        const char* m_components;
    };
    // A plain number acts as a vector with four equal components on either side: 10 - a gives 9 8
    // 6 2, while a - 10 gives the negated values.
    const PCase cases[] = {
        {"a + b", "3 4 6 10"},   {"a - b", "-1 0 2 6"},   {"a * b", "2 4 8 16"},  {"a / b", "0.5 1 2 4"},
        {"a + 1", "2 3 5 9"},    {"10 - a", "9 8 6 2"},   {"a - 10", "-9 -8 -6 -2"}, {"8 / a", "8 4 2 1"},
        {"a * '2'", "2 4 8 16"}, {"-a", "-1 -2 -4 -8"},
    };
    for (const PCase& value : cases) {
        EXPECT_EQ(components(value.m_expression), value.m_components) << value.m_expression;
    }
    EXPECT_NE(run("return a + {}").find("number expected"), std::string::npos);
    EXPECT_NE(run("return {} * a").find("number expected"), std::string::npos);
    // With a Vector on one side, an unusable other operand is an error; with none on either side
    // the metamethod returns nothing. Lua's own + would not call it for two numbers, so it is
    // called directly.
    EXPECT_EQ(typeOf("getmetatable(a).__add(1, 2)"), "no value") << "no Vector operand";
}

TEST_F(VectorValues, EqualityComparesAllFourComponents) {
    EXPECT_TRUE(boolean("Vector(1, 2, 3, 4) == Vector(1, 2, 3, 4)"));
    EXPECT_FALSE(boolean("Vector(1, 2, 3, 4) == Vector(1, 2, 3, 5)"));
    EXPECT_FALSE(boolean("Vector(0/0) == Vector(0/0)")) << "NaN components are unequal";
    EXPECT_FALSE(boolean("Vector(1) == Matrix(1)"));
}

}  // namespace
