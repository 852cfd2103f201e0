// The script Vector: four floats with components by name or index, vector
// methods and component-wise arithmetic.
#include "engine/core/scripting/vector_values.h"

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

// '0' to '3' and 'x', 'y', 'z', 'w' name components 0 to 3; -1 for anything else.
int componentOf(const char* key, std::size_t length) {
    // Every component name is one character, so longer keys are turned away before key[0] is
    // looked at.
    if (length != 1) {
        return -1;
    }
    switch (key[0]) {
    case '0':
    case 'x':
        return 0;
    case '1':
    case 'y':
        return 1;
    case '2':
    case 'z':
        return 2;
    case '3':
    case 'w':
        return 3;
    default:
        return -1;
    }
}

// Reads four floats, so data must point at a full Vector.
Math::Vector4 vectorAt(const float* data) {
    return {data[0], data[1], data[2], data[3]};
}

void pushFloats(lua_State* context, float x, float y, float z, float w) {
    float* out = newVector(context);
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

void pushVector4(lua_State* context, const Math::Vector4& value) {
    pushVector(context, value);
}

// Sums only the first components entries; passing the same array twice gives the squared length.
float dotOf(const float* a, const float* b, int components) {
    float sum = 0.0f;
    for (int index = 0; index < components; ++index) {
        sum += a[index] * b[index];
    }
    return sum;
}

// Serves dot2, dot3 and dot4, with the later components ignored: dot2 of (1, 2, 9, 9) and (3, 4,
// 9, 9) is 3 + 8 = 11. If either argument is not a Vector, the call returns no value instead of
// raising an error.
template <int Components>
int dot(lua_State* context) {
    const float* a = toVector(context, 1);
    const float* b = toVector(context, 2);
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    pushScriptNumber(context, dotOf(a, b, Components));
    return 1;
}

// The squared length without the root: lengthSqr2 of (3, 4, 0, 9) is 25.
template <int Components>
int lengthSqr(lua_State* context) {
    const float* a = toVector(context, 1);
    if (a == nullptr) {
        return 0;
    }
    pushScriptNumber(context, dotOf(a, a, Components));
    return 1;
}

// The root of the same sum that lengthSqr gives: length2 of (3, 4, 0, 9) is 5, while length4 also
// counts the 9.
template <int Components>
int length(lua_State* context) {
    const float* a = toVector(context, 1);
    if (a == nullptr) {
        return 0;
    }
    pushScriptNumber(context, std::sqrt(dotOf(a, a, Components)));
    return 1;
}

// Uses x, y and z of both operands and ignores w. Operand order matters: (1, 0, 0) with (0, 1, 0)
// gives (0, 0, 1), and swapping them flips the sign.
int cross(lua_State* context) {
    const float* a = toVector(context, 1);
    const float* b = toVector(context, 2);
    if (a == nullptr || b == nullptr) {
        return 0;
    }
    Math::Vector3 product = Math::cross(Math::Vector3(a[0], a[1], a[2]), Math::Vector3(b[0], b[1], b[2]));
    pushVector(context, product);
    return 1;
}

// Only x and y enter the length and the result. The unit vector is a new value and the argument
// keeps its components; a zero length gives NaN.
int normalized2(lua_State* context) {
    const float* a = toVector(context, 1);
    if (a == nullptr) {
        return 0;
    }
    pushVector(context, scriptNormalized(Math::Vector2(a[0], a[1])));
    return 1;
}

// Divides by the length of x, y and z alone, so w has no influence on the result.
int normalized3(lua_State* context) {
    const float* a = toVector(context, 1);
    if (a == nullptr) {
        return 0;
    }
    pushVector(context, scriptNormalized(Math::Vector3(a[0], a[1], a[2])));
    return 1;
}

// Here w counts towards the length, so a vector with a nonzero w gets other x, y and z than from
// normalized3.
int normalized4(lua_State* context) {
    const float* a = toVector(context, 1);
    if (a == nullptr) {
        return 0;
    }
    pushVector4(context, scriptNormalized(vectorAt(a)));
    return 1;
}

struct PVectorMethod {
    const char* m_name;
    lua_CFunction m_function;
};

// VectorIndexHandler searches this table only for keys that are not one character long, so a
// method with a one-letter name would never be found.
constexpr PVectorMethod kMethods[] = {
    {"dot2", &dot<2>},
    {"dot3", &dot<3>},
    {"dot4", &dot<4>},
    {"cross", &cross},
    {"length2", &length<2>},
    {"length3", &length<3>},
    {"length4", &length<4>},
    {"lengthSqr2", &lengthSqr<2>},
    {"lengthSqr3", &lengthSqr<3>},
    {"lengthSqr4", &lengthSqr<4>},
    {"normalized2", &normalized2},
    {"normalized3", &normalized3},
    {"normalized4", &normalized4},
};

// Passed to arithmetic as a template argument, which gives each operator a plain lua_CFunction of
// its own.
enum class POperation { Add, Subtract, Multiply, Divide };

float apply(POperation operation, float a, float b) {
    switch (operation) {
    case POperation::Add:
        return a + b;
    case POperation::Subtract:
        return a - b;
    case POperation::Multiply:
        return a * b;
    case POperation::Divide:
        return a / b;
    }
    // No enumerator reaches this; it gives the function a value on every path.
    return 0.0f;
}

// Two Vectors component by component; a Vector and a number in operand order.
template <POperation Operation>
int arithmetic(lua_State* context) {
    // Lua calls an arithmetic metamethod when either operand has one, so the Vector may be at
    // index 1, at index 2 or at both. toVector answering null tells the cases apart.
    const float* a = toVector(context, 1);
    const float* b = toVector(context, 2);
    float result[kVectorFloats];
    if (a != nullptr && b != nullptr) {
        for (std::uint32_t index = 0; index < kVectorFloats; ++index) {
            result[index] = apply(Operation, a[index], b[index]);
        }
    } else if (a != nullptr) {
        float number = checkScriptNumber(context, 2);
        for (std::uint32_t index = 0; index < kVectorFloats; ++index) {
            result[index] = apply(Operation, a[index], number);
        }
    } else if (b != nullptr) {
        // The number stays on the left, which matters for subtraction and division: 2 - Vector(1,
        // 2, 3, 4) gives (1, 0, -1, -2).
        float number = checkScriptNumber(context, 1);
        for (std::uint32_t index = 0; index < kVectorFloats; ++index) {
            result[index] = apply(Operation, number, b[index]);
        }
    } else {
        return 0;
    }
    // Results are gathered in a local array and copied to a new Vector, so neither operand
    // changes.
    std::memcpy(newVector(context), result, sizeof(result));
    return 1;
}

int negate(lua_State* context) {
    const float* a = toVector(context, 1);
    if (a == nullptr) {
        return 0;
    }
    pushFloats(context, -a[0], -a[1], -a[2], -a[3]);
    return 1;
}

// Lua calls __eq only for two userdata that are not the same object, so comparing a Vector with
// itself is true without coming here, even when it holds NaN.
int equal(lua_State* context) {
    return pushElementsEqual(context, toVector(context, 1), toVector(context, 2), kVectorFloats);
}

}  // namespace

// Runs for each read of a field or method on a Vector. Returning no value makes the script see
// nil, which is how unknown names end.
int VectorIndexHandler(lua_State* context) {
    std::size_t length = 0;
    const char* key = stringOrNumberKey(context, &length);
    if (key == nullptr) {
        return 0;
    }
    const float* vector = toVector(context, 1);
    if (vector == nullptr) {
        return luaL_error(context, "Trying to get member '%s' on non Vector user data object", key);
    }
    // One-character keys are settled here and never reach the method table. Numbering starts at
    // zero, so key '1' is y.
    if (length == 1) {
        int component = componentOf(key, length);
        if (component < 0) {
            return 0;
        }
        pushScriptNumber(context, vector[component]);
        return 1;
    }
    for (const PVectorMethod& method : kMethods) {
        if (std::strcmp(method.m_name, key) == 0) {
            // The function is pushed unbound; a call such as v:dot3(u) supplies v at index 1 and u
            // at index 2.
            lua_pushcfunction(context, method.m_function);
            return 1;
        }
    }
    return 0;
}

// Writes into the Vector's own memory, so every script variable that refers to this Vector sees
// the change.
int VectorNewIndexHandler(lua_State* context) {
    std::size_t length = 0;
    const char* key = stringOrNumberKey(context, &length);
    if (key == nullptr) {
        return 0;
    }
    float* vector = toVector(context, 1);
    if (vector == nullptr) {
        return luaL_error(context, "Trying to set member '%s' on non Vector user data object", key);
    }
    int component = componentOf(key, length);
    if (component >= 0) {
        // The value, at index 3, is read only once the key has named a component; with an unknown
        // key it is not looked at.
        vector[component] = checkScriptNumber(context, 3);
    }
    return 0;
}

int VectorConstructor(lua_State* context) {
    int given = lua_gettop(context);
    // Arguments past the fourth are dropped, which also keeps the loop inside the array.
    if (given > 4) {
        given = 4;
    }
    float components[kVectorFloats] = {};
    for (int index = 0; index < given; ++index) {
        components[index] = checkScriptNumber(context, index + 1);
    }
    // Missing components repeat the last one given.
    for (int index = given; index > 0 && index < 4; ++index) {
        // Vector(1, 2) has given = 2, so entries 2 and 3 take components[1] and the result is (1,
        // 2, 2, 2). The index > 0 test keeps a call without arguments from reading components[-1].
        components[index] = components[given - 1];
    }
    std::memcpy(newVector(context), components, sizeof(components));
    return 1;
}

void registerVectorType(lua_State* context) {
    newEngineMetatable(context, kVectorMetatable);
    // The pair of nulls ends the list for luaL_setfuncs, which stores the handlers in the
    // metatable on top of the stack.
    const luaL_Reg handlers[] = {
        {"__index", &VectorIndexHandler},
        {"__newindex", &VectorNewIndexHandler},
        {"__add", &arithmetic<POperation::Add>},
        {"__sub", &arithmetic<POperation::Subtract>},
        {"__mul", &arithmetic<POperation::Multiply>},
        {"__div", &arithmetic<POperation::Divide>},
        {"__unm", &negate},
        {"__eq", &equal},
        {nullptr, nullptr},
    };
    luaL_setfuncs(context, handlers, 0);
    // Takes the metatable off again, so registration leaves the stack as it found it.
    lua_pop(context, 1);
    lua_pushcfunction(context, &VectorConstructor);
    lua_setglobal(context, "Vector");
}

}  // namespace PScripting
}  // namespace Zizuz
