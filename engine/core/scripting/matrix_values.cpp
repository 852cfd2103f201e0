// The script Matrix: sixteen floats in four columns (column 3 the
// translation), its products, inverse and transpose, and the constructors
// of the global Matrix table.
#include "engine/core/scripting/matrix_values.h"

#include <cmath>
#include <cstring>

#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_numbers.h"
#include "engine/core/scripting/script_vector_math.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PScripting {
namespace {

// An angle of 90 degrees becomes about 1.5708 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

// The byte copy relies on Math::Matrix4 storing its floats in the script's column order.
Math::Matrix4 matrixAt(const float* data) {
    Math::Matrix4 matrix;
    std::memcpy(static_cast<void*>(&matrix), data, sizeof(matrix));
    return matrix;
}

Math::Vector4 vector4At(const float* data) {
    return {data[0], data[1], data[2], data[3]};
}

// The fourth float is dropped, so w has no influence on Lookat.
Math::Vector3 directionAt(const float* data) {
    return {data[0], data[1], data[2]};
}

// '0' to '3' name the columns; -1 for anything else.
int columnOf(const char* key, std::size_t length) {
    // The length test rejects longer keys such as "10"; "2" gives 2 and "7" gives -1.
    return length == 1 && key[0] >= '0' && key[0] <= '3' ? key[0] - '0' : -1;
}

// The general inverse by its formula, the cofactors divided by the
// determinant, with no singularity check: a singular matrix gives infinite and
// NaN elements, as the formula does. m is column-major (row r of column c at
// 4c + r).
Math::Matrix4 formulaInverse(const float* m) {
    float cofactors[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float minor[9];
            int next = 0;
            for (int c = 0; c < 4; ++c) {
                // The condition on c skips the whole column, and the test below skips the row. The
                // nine elements left stay in column order, so minor[0], minor[3] and minor[6] form
                // the first row, along which the determinant is expanded.
                for (int r = 0; r < 4 && c != column; ++r) {
                    if (r != row) {
                        minor[next++] = m[4 * c + r];
                    }
                }
            }
            const float determinant = minor[0] * (minor[4] * minor[8] - minor[7] * minor[5]) -
                                      minor[3] * (minor[1] * minor[8] - minor[7] * minor[2]) +
                                      minor[6] * (minor[1] * minor[5] - minor[4] * minor[2]);
            // Signs alternate like a chessboard: row 1 of column 0 is negated, row 1 of column 1
            // is not. Cofactors are stored in the same layout as m.
            cofactors[4 * column + row] = (row + column) % 2 == 0 ? determinant : -determinant;
        }
    }
    // Expansion along column 0, reusing the cofactors already computed.
    const float determinant = m[0] * cofactors[0] + m[1] * cofactors[1] + m[2] * cofactors[2] + m[3] * cofactors[3];
    float inverse[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // The swapped indexes transpose the cofactors, as the inverse requires: inverse[1]
            // comes from cofactors[4]. For a diagonal of four 2s each diagonal cofactor is 8 and
            // the determinant 16, which gives 0.5.
            inverse[4 * column + row] = cofactors[4 * row + column] / determinant;
        }
    }
    return matrixAt(inverse);
}

// Called as m:inverted(), with the matrix as argument 1. It pushes a new Matrix and leaves m
// unchanged; for anything but a Matrix it returns no result instead of raising an error.
int inverted(lua_State* context) {
    const float* matrix = toMatrix(context, 1);
    if (matrix == nullptr) {
        return 0;
    }
    pushMatrix(context, formulaInverse(matrix));
    return 1;
}

int transposed(lua_State* context) {
    const float* matrix = toMatrix(context, 1);
    if (matrix == nullptr) {
        return 0;
    }
    pushMatrix(context, Math::transpose(matrixAt(matrix)));
    return 1;
}

// Angles in degrees about x, then y, then z.
int rotation(lua_State* context) {
    float x = checkScriptNumber(context, 1) * kRadiansPerDegree;
    float y = checkScriptNumber(context, 2) * kRadiansPerDegree;
    float z = checkScriptNumber(context, 3) * kRadiansPerDegree;
    // The rightmost factor acts first on a column vector, so changing the order of the product
    // changes the rotation.
    Math::Matrix3 turn = Math::Matrix3::rotationZ(z) * Math::Matrix3::rotationY(y) * Math::Matrix3::rotationX(x);
    pushMatrix(context, turn);
    return 1;
}

// One number for all three axes, else the first three.
Math::Vector3 axesArgument(lua_State* context) {
    // The constructors are called with a dot, so argument 1 is already the first number.
    // Matrix.Scale(2) scales by 2 on every axis, and Matrix.Translation(5) moves by 5 along each.
    if (lua_gettop(context) == 1) {
        float all = checkScriptNumber(context, 1);
        return {all, all, all};
    }
    return {checkScriptNumber(context, 1), checkScriptNumber(context, 2), checkScriptNumber(context, 3)};
}

int scale(lua_State* context) {
    pushMatrix(context, Math::Matrix4::scale(axesArgument(context)));
    return 1;
}

int translation(lua_State* context) {
    pushMatrix(context, Math::Matrix4::translation(axesArgument(context)));
    return 1;
}

// The frame at eye looking at target: side, up, backward and the eye position.
int lookAt(lua_State* context) {
    const float* eye = toVector(context, 1);
    const float* target = toVector(context, 2);
    const float* up = toVector(context, 3);
    // Any argument that is not a Vector gives the identity rather than a script error.
    if (eye == nullptr || target == nullptr || up == nullptr) {
        pushMatrix(context, Math::Matrix4::identity());
        return 1;
    }
    // The up vector must not be parallel to the viewing direction, since their cross product would
    // be zero. With eye (0,0,0), target (0,0,-5) and up (0,1,0), forward is (0,0,-1), side (1,0,0)
    // and true up (0,1,0), so the result is the identity.
    Math::Vector3 forward = scriptNormalized(directionAt(target) - directionAt(eye));
    Math::Vector3 side = scriptNormalized(Math::cross(forward, scriptNormalized(directionAt(up))));
    // Up is derived again from side and forward, so the axes are perpendicular even when the given
    // up leans.
    Math::Vector3 trueUp = scriptNormalized(Math::cross(side, forward));
    pushMatrix(context, Math::Matrix4(Math::Vector4(side, 0.0f), Math::Vector4(trueUp, 0.0f),
                                      Math::Vector4(-forward, 0.0f), Math::Vector4(directionAt(eye), 1.0f)));
    return 1;
}

// Matrix(...): sixteen numbers in column order, one number for every
// element, anything else the identity. Argument 1 is the Matrix table.
int construct(lua_State* context) {
    // Counted before newMatrix pushes its result, which would raise the top by one. Matrix(2)
    // arrives with two values on the stack, so one was given.
    int given = lua_gettop(context) - 1;
    float* out = newMatrix(context);
    if (given == 16) {
        for (int index = 0; index < 16; ++index) {
            // The numbers sit at indexes 2 to 17; the new Matrix lies above them and does not
            // shift them.
            out[index] = checkScriptNumber(context, index + 2);
        }
    } else if (given == 1) {
        // The number fills the whole matrix, not just the diagonal, so Matrix(1) is not the
        // identity.
        float all = checkScriptNumber(context, 2);
        for (int index = 0; index < 16; ++index) {
            out[index] = all;
        }
    } else {
        Math::Matrix4 identity = Math::Matrix4::identity();
        std::memcpy(out, &identity, sizeof(identity));
    }
    return 1;
}

// Lua calls this when either operand is a Matrix, so both positions are tested. A Vector is
// accepted only on the right; with the Matrix on the right alone, the left operand is read as a
// number.
int multiply(lua_State* context) {
    const float* a = toMatrix(context, 1);
    const float* b = toMatrix(context, 2);
    if (a != nullptr && b != nullptr) {
        pushMatrix(context, matrixAt(a) * matrixAt(b));
    } else if (a != nullptr) {
        if (const float* vector = toVector(context, 2)) {
            pushVector(context, matrixAt(a) * vector4At(vector));
        } else {
            pushMatrix(context, matrixAt(a) * checkScriptNumber(context, 2));
        }
    } else if (b != nullptr) {
        pushMatrix(context, matrixAt(b) * checkScriptNumber(context, 1));
    } else {
        return 0;
    }
    return 1;
}

int matricesEqual(lua_State* context) {
    return pushElementsEqual(context, toMatrix(context, 1), toMatrix(context, 2), kMatrixFloats);
}

struct PMatrixFunction {
    const char* m_name;
    lua_CFunction m_function;
};

constexpr PMatrixFunction kMatrixMethods[] = {{"inverted", &inverted}, {"transposed", &transposed}};
constexpr PMatrixFunction kConstructors[] = {
    {"Rotation", &rotation}, {"Scale", &scale}, {"Translation", &translation}, {"Lookat", &lookAt}};

// An unknown name returns no results, which a script sees as nil.
template <std::size_t N>
int pushNamed(lua_State* context, const PMatrixFunction (&functions)[N], const char* key) {
    for (const PMatrixFunction& function : functions) {
        if (std::strcmp(function.m_name, key) == 0) {
            lua_pushcfunction(context, function.m_function);
            return 1;
        }
    }
    return 0;
}

}  // namespace

// The same handler serves Matrix values and the global Matrix table. Argument 1 decides: a value
// offers columns and methods, anything else the constructors.
int MatrixIndexHandler(lua_State* context) {
    std::size_t length = 0;
    const char* key = stringOrNumberKey(context, &length);
    if (key == nullptr) {
        return 0;
    }
    const float* matrix = toMatrix(context, 1);
    if (matrix == nullptr) {
        return pushNamed(context, kConstructors, key);
    }
    int column = columnOf(key, length);
    if (column >= 0) {
        // The column is handed out as a copy: m[3] yields floats 12 to 15, and changing that
        // Vector does not alter the matrix until it is assigned back.
        std::memcpy(newVector(context), matrix + 4 * column, kVectorFloats * sizeof(float));
        return 1;
    }
    return pushNamed(context, kMatrixMethods, key);
}

int MatrixNewIndexHandler(lua_State* context) {
    std::size_t length = 0;
    const char* key = stringOrNumberKey(context, &length);
    if (key == nullptr) {
        return 0;
    }
    float* matrix = toMatrix(context, 1);
    if (matrix == nullptr) {
        // The global Matrix table ends up here too, so a script cannot add members to it by plain
        // assignment.
        return luaL_error(context, "Trying to set member '%s' on non Matrix user data object", key);
    }
    int column = columnOf(key, length);
    const float* vector = toVector(context, 3);
    // An unknown key or a value that is not a Vector is ignored without an error.
    if (column >= 0 && vector != nullptr) {
        std::memcpy(matrix + 4 * column, vector, kVectorFloats * sizeof(float));
    }
    return 0;
}

void registerMatrixType(lua_State* context) {
    newEngineMetatable(context, kMatrixMetatable);
    const luaL_Reg handlers[] = {
        {"__index", &MatrixIndexHandler},
        {"__newindex", &MatrixNewIndexHandler},
        {"__call", &construct},
        {"__mul", &multiply},
        {"__eq", &matricesEqual},
        {nullptr, nullptr},
    };
    luaL_setfuncs(context, handlers, 0);
    // The global table stays empty on purpose of the lookup: Lua consults __index and __newindex
    // only for absent keys. The insert puts it beneath the metatable, which is then attached and
    // popped; setting the global pops the table and leaves the stack balanced.
    lua_newtable(context);
    lua_insert(context, -2);
    lua_setmetatable(context, -2);
    lua_setglobal(context, "Matrix");
}

}  // namespace PScripting
}  // namespace Zizuz
