// Copies of script values from one context onto another.
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Copies one value; false when it was left out.
bool copyValue(lua_State* source, lua_State* destination, int index) {
    // Lua accepts only indexes within the allocated stack, so a position past the top is turned
    // into "no value" here. With 3 values, first index 2 and count 4, positions 4 and 5 are logged
    // and left out.
    int type = index <= lua_gettop(source) ? lua_type(source, index) : LUA_TNONE;
    switch (type) {
    case LUA_TNIL:
        lua_pushnil(destination);
        return true;
    case LUA_TBOOLEAN:
        lua_pushboolean(destination, lua_toboolean(source, index));
        return true;
    case LUA_TLIGHTUSERDATA:
        lua_pushlightuserdata(destination, lua_touserdata(source, index));
        return true;
    case LUA_TNUMBER:
        lua_pushnumber(destination, lua_tonumber(source, index));
        return true;
    case LUA_TSTRING: {
        std::size_t length = 0;
        // Passing the length keeps strings with embedded zeros whole.
        const char* text = lua_tolstring(source, index, &length);
        lua_pushlstring(destination, text, length);
        return true;
    }
    case LUA_TUSERDATA:
        // The kinds are told apart by metatable. Vectors and Matrices become independent copies
        // carrying the destination's own metatable, so that context must have registered its types
        // first.
        if (const float* vector = toVector(source, index)) {
            std::memcpy(newVector(destination), vector, kVectorFloats * sizeof(float));
            return true;
        }
        if (const float* matrix = toMatrix(source, index)) {
            std::memcpy(newMatrix(destination), matrix, kMatrixFloats * sizeof(float));
            return true;
        }
        if (const PZizuzObject* object = toZizuzObject(source, index)) {
            // Only the reference is copied: afterwards both contexts name the same engine object.
            pushZizuzObject(destination, object->m_object, object->m_classDescriptor);
            return true;
        }
        logPrintf(1, "Unsupported user data being copied between script contexts\n");
        return false;
    default:
        logPrintf(1, "Unsupported type being copied between script contexts: '%s'\n",
                  type == LUA_TNONE ? "no value" : lua_typename(source, type));
        return false;
    }
}

}  // namespace

PResult copyBetweenContexts(lua_State* source, lua_State* destination, int firstIndex, int count, int* pushed) {
    if (pushed != nullptr) {
        *pushed = 0;
    }
    if (source == nullptr || destination == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (source == destination || firstIndex == 0 || count < 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // The index is made absolute because adding offsets to a relative one would run into 0. With 5
    // values, -2 becomes 4 and the next value is 5.
    if (firstIndex < 0) {
        if (-firstIndex > lua_gettop(source)) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        firstIndex = lua_absindex(source, firstIndex);
    }
    // Room for the values and for the metatable checks of the source.
    if (lua_checkstack(destination, count + 2) == 0 || lua_checkstack(source, 2) == 0) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    int copied = 0;
    for (int offset = 0; offset < count; ++offset) {
        // A value left out leaves no gap, and the call still succeeds. Copying a number, a table
        // and a string pushes two values, so a caller that relies on positions must compare pushed
        // with count.
        if (copyValue(source, destination, firstIndex + offset)) {
            ++copied;
        }
    }
    if (pushed != nullptr) {
        *pushed = copied;
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PScripting
}  // namespace Zizuz
