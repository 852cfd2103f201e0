/*
 * Runs small Lua snippets that build, index, multiply and invert matrices, and compares the
 * results with columns worked out by hand. Results come back on two routes: elements formats a
 * matrix in Lua as text for exact comparison, while element reads the floats in C++ where a
 * tolerance is needed. Globals that a snippet sets stay in the context, so later checks of the
 * same test build on them and depend on the order of the lines.
 */
#include "engine/core/scripting/matrix_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using ZizuzTest::ScriptTest;

class MatrixValues : public ScriptTest {
protected:
    // The sixteen elements of a Matrix expression, column by column.
    std::string elements(const std::string& expression) {
        // Adding 0 turns a negative zero into a positive one, so that %g prints 0 and not -0.
        // Columns are indexed from 0 here, unlike ordinary Lua tables.
        return text("(function(m) local t = {} for c = 0, 3 do local v = m[c] "
                    "t[#t + 1] = string.format('%g %g %g %g', v.x + 0, v.y + 0, v.z + 0, v.w + 0) end "
                    "return table.concat(t, ' | ') end)(" +
                    expression + ")");
    }
    float element(const std::string& expression, int column, int row) {
        // The snippet leaves its result on the stack. The float is copied out before lua_settop
        // drops the matrix, because a popped value may be collected and the pointer would go with
        // it.
        int top = lua_gettop(m_context);
        EXPECT_EQ(run("return " + expression), "");
        const float* matrix = Zizuz::PScripting::toMatrix(m_context, -1);
        // Storage is column by column: column 3, row 1 is element 13. NAN is near no number, so a
        // result that is not a matrix fails the caller's EXPECT_NEAR.
        float value = matrix != nullptr ? matrix[4 * column + row] : NAN;
        lua_settop(m_context, top);
        return value;
    }
};

constexpr const char* kIdentity = "1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1";

TEST_F(MatrixValues, ConstructorsFillColumnsInOrder) {
    EXPECT_EQ(elements("Matrix()"), kIdentity);
    // Two numbers are neither a fill value nor sixteen elements, and the result is the identity
    // without an error. Matrix.Rotation below does raise an error when its third number is
    // missing.
    EXPECT_EQ(elements("Matrix(1, 2)"), kIdentity);
    EXPECT_EQ(elements("Matrix(2)"), "2 2 2 2 | 2 2 2 2 | 2 2 2 2 | 2 2 2 2") << "not a diagonal";
    EXPECT_EQ(elements("Matrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)"),
              "1 2 3 4 | 5 6 7 8 | 9 10 11 12 | 13 14 15 16");
    EXPECT_EQ(elements("Matrix.Scale(2)"), "2 0 0 0 | 0 2 0 0 | 0 0 2 0 | 0 0 0 1");
    EXPECT_EQ(elements("Matrix.Scale(2, 3, 4)"), "2 0 0 0 | 0 3 0 0 | 0 0 4 0 | 0 0 0 1");
    // A single number is used for x, y and z alike, and the offset lands in the fourth column.
    EXPECT_EQ(elements("Matrix.Translation(5)"), "1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 5 5 5 1");
    EXPECT_EQ(elements("Matrix.Translation(1, 2, 3)"), "1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 1 2 3 1");
    EXPECT_NE(run("return Matrix.Rotation(1, 2)").find("number expected"), std::string::npos);
}

TEST_F(MatrixValues, RotationTurnsAboutXThenYThenZInDegrees) {
    // The factor is pi / 180, so 30 degrees become about 0.5236 radians.
    const float x = 30.0f * 0.017453292f;
    const float y = 50.0f * 0.017453292f;
    const float z = 70.0f * 0.017453292f;
    const float sx = std::sin(x), cx = std::cos(x), sy = std::sin(y), cy = std::cos(y), sz = std::sin(z),
                cz = std::cos(z);
    // Each inner row is one column of the matrix. The formulas are the product Rz * Ry * Rx, which
    // turns a column vector about x first and about z last.
    const float expected[4][4] = {
        {cz * cy, sz * cy, -sy, 0},
        {cz * sy * sx - sz * cx, sz * sy * sx + cz * cx, cy * sx, 0},
        {cz * sy * cx + sz * sx, sz * sy * cx - cz * sx, cy * cx, 0},
        {0, 0, 0, 1},
    };
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Sine and cosine products carry rounding errors, so the floats are compared directly
            // with a tolerance instead of through the text of elements.
            EXPECT_NEAR(element("Matrix.Rotation(30, 50, 70)", column, row), expected[column][row], 1e-6f)
                << column << " " << row;
        }
    }
}

TEST_F(MatrixValues, LookatBuildsTheFrameAtTheEye) {
    // The target lies straight down negative z, and the third column points away from it: (0, 0,
    // 1). The up vector's length of 5 leaves no trace in the second column, and the eye becomes
    // the fourth.
    EXPECT_EQ(elements("Matrix.Lookat(Vector(1, 2, 3, 1), Vector(1, 2, -7, 1), Vector(0, 5, 0, 0))"),
              "1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 1 2 3 1");
    // Looking along positive x gives the third column (-1, 0, 0). The first is up cross third, (0,
    // 0, 1) x (-1, 0, 0) = (0, -1, 0).
    EXPECT_EQ(elements("Matrix.Lookat(Vector(0), Vector(10, 0, 0), Vector(0, 0, 1))"),
              "0 -1 0 0 | 0 0 1 0 | -1 0 0 0 | 0 0 0 1");
    EXPECT_EQ(elements("Matrix.Lookat(Vector(0), 5, Vector(1))"), kIdentity);
}

TEST_F(MatrixValues, ColumnsInverseAndTranspose) {
    ASSERT_EQ(run("m = Matrix(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)"), "");
    // Column numbers start at 0, so m[1].x is the fifth element. A string that reads as a number
    // works as an index too.
    EXPECT_EQ(text("string.format('%g %g %g %g', m[1].x, m['1'].y, m[3].z, m[3].w)"), "5 6 15 16");
    EXPECT_EQ(typeOf("m[4]"), "nil");
    EXPECT_EQ(typeOf("m.x"), "nil");
    EXPECT_EQ(typeOf("m.Rotation"), "nil") << "constructors belong to the global table";
    EXPECT_EQ(elements("m:transposed()"), "1 5 9 13 | 2 6 10 14 | 3 7 11 15 | 4 8 12 16");
    ASSERT_EQ(run("t = Matrix.Translation(1, 2, 3) * Matrix.Scale(2)"), "");
    // The inverse halves the scale and also the negated offset: -1 * 0.5 = -0.5, -2 * 0.5 = -1, -3
    // * 0.5 = -1.5.
    EXPECT_EQ(elements("t:inverted()"), "0.5 0 0 0 | 0 0.5 0 0 | 0 0 0.5 0 | -0.5 -1 -1.5 1");
    EXPECT_EQ(elements("t * t:inverted()"), kIdentity);
    // Of these three assignments the first alone changes the matrix. A number for a column and an
    // unknown name are dropped without an error, whereas the global Matrix raises one.
    ASSERT_EQ(run("m[2] = Vector(0, 0, 9, 0) m[1] = 5 m.q = Vector(1)"), "");
    EXPECT_EQ(elements("m"), "1 2 3 4 | 5 6 7 8 | 0 0 9 0 | 13 14 15 16");
    EXPECT_NE(run("Matrix.q = 1").find("Trying to set member 'q' on non Matrix user data object"), std::string::npos);
}

// Neither the inverse nor the look-at frame checks its input: a singular
// matrix and an eye at the target give what the formulas give.
TEST_F(MatrixValues, SingularInversesAndDegenerateFramesAreNotGuarded) {
    // NaN is the one value that differs from itself, which e ~= e detects. It is spelled out by
    // hand because the text that %g gives for it depends on the platform.
    auto shown = [this](const std::string& expression) {
        return text("(function(m) local t = {} for c = 0, 3 do local v = m[c] "
                    "for _, e in ipairs({v.x, v.y, v.z, v.w}) do "
                    "t[#t + 1] = e ~= e and 'nan' or string.format('%g', e + 0) end end "
                    "return table.concat(t, ' ') end)(" + expression + ")");
    };
    // Every 3x3 minor of this matrix is 0 and so is its determinant, which leaves nothing but 0 /
    // 0.
    EXPECT_EQ(shown("Matrix.Scale(0):inverted()"), "nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan nan");
    // The direction from eye to target has length 0, and normalizing it gives NaN that spreads
    // into the three axes. The fourth column is the eye itself and stays intact.
    EXPECT_EQ(shown("Matrix.Lookat(Vector(1, 2, 3, 1), Vector(1, 2, 3, 1), Vector(0, 1, 0, 0))"),
              "nan nan nan 0 nan nan nan 0 nan nan nan 0 1 2 3 1");
}

TEST_F(MatrixValues, ProductsWithMatricesVectorsAndNumbers) {
    ASSERT_EQ(run("s = Matrix.Scale(2) t = Matrix.Translation(1, 2, 3)"), "");
    // The right factor applies first: t * s scales and then moves by 1 2 3, while s * t moves
    // first and so doubles the offset to 2 4 6.
    EXPECT_EQ(elements("t * s"), "2 0 0 0 | 0 2 0 0 | 0 0 2 0 | 1 2 3 1");
    EXPECT_EQ(elements("s * t"), "2 0 0 0 | 0 2 0 0 | 0 0 2 0 | 2 4 6 1");
    EXPECT_EQ(text("(function(v) return string.format('%g %g %g %g', v.x, v.y, v.z, v.w) end)"
                   "(t * Vector(1, 1, 1, 1))"),
              "2 3 4 1");
    // The number multiplies all sixteen elements, so the last one becomes 3 and the result is no
    // longer a plain scale matrix.
    EXPECT_EQ(elements("s * 3"), "6 0 0 0 | 0 6 0 0 | 0 0 6 0 | 0 0 0 3");
    EXPECT_EQ(elements("3 * s"), "6 0 0 0 | 0 6 0 0 | 0 0 6 0 | 0 0 0 3");
    EXPECT_NE(run("return s * {}").find("number expected"), std::string::npos);
    // Called directly with no matrix on either side, the handler returns nothing instead of
    // raising an error.
    EXPECT_EQ(typeOf("getmetatable(s).__mul(1, 2)"), "no value");
    EXPECT_TRUE(boolean("Matrix(3) == Matrix(3)"));
    EXPECT_FALSE(boolean("Matrix() == Matrix(1)"));
}

}  // namespace
