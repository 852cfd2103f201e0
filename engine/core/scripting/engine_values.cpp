// Engine objects, Vectors and Matrices on the script stack.
#include "engine/core/scripting/engine_values.h"

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/string_reflection.h"
#include "engine/core/typed_object.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Static storage lets the OrDefault functions return a pointer that outlives the pop. Every caller
// shares these zeros, hence the const results.
constexpr float kZeroVector[kVectorFloats] = {};
constexpr float kZeroMatrix[kMatrixFloats] = {};

// The metatable argument is used as an address, not as text: it must be one of the name constants
// from the header, since an equal string stored elsewhere finds nothing.
void* toUserdataOfKind(lua_State* context, int index, const char* metatable) {
    // Light userdata has a different type and stops here, so a bare pointer is never taken for an
    // engine value.
    if (lua_type(context, index) != LUA_TUSERDATA) {
        return nullptr;
    }
    void* data = lua_touserdata(context, index);
    luaL_checkstack(context, 2, "checking an engine value");
    // Nothing is pushed when the value has no metatable, so this return has nothing to pop.
    if (lua_getmetatable(context, index) == 0) {
        return nullptr;
    }
    lua_rawgetp(context, LUA_REGISTRYINDEX, metatable);
    // The raw comparison tests table identity and runs no script metamethod. A name that was never
    // registered yields nil, which equals no table.
    bool same = lua_rawequal(context, -1, -2) != 0;
    lua_pop(context, 2);
    return same ? data : nullptr;
}

float* newFloats(lua_State* context, std::uint32_t count, const char* metatable) {
    luaL_checkstack(context, 2, "pushing an engine value");
    auto* data = static_cast<float*>(lua_newuserdata(context, count * sizeof(float)));
    lua_rawgetp(context, LUA_REGISTRYINDEX, metatable);
    lua_setmetatable(context, -2);
    return data;
}

// The value is popped whatever its kind. The returned floats still belong to Lua, so read them
// before the context can collect garbage unless something else refers to the value.
float* popFloats(lua_State* context, const char* metatable) {
    if (lua_gettop(context) == 0) {
        return nullptr;
    }
    auto* data = static_cast<float*>(toUserdataOfKind(context, -1, metatable));
    lua_pop(context, 1);
    return data;
}

}  // namespace

void newEngineMetatable(lua_State* context, const char* name) {
    // For a name already registered this pushes the existing table, so a second call stores the
    // same table again. The duplicate pushed next is consumed by the store, which leaves one table
    // for the caller to fill.
    luaL_newmetatable(context, name);
    lua_pushvalue(context, -1);
    lua_rawsetp(context, LUA_REGISTRYINDEX, name);
}

void pushZizuzObject(lua_State* context, void* object, PClassDescriptor* descriptor) {
    luaL_checkstack(context, 2, "pushing an engine object");
    // Turning null into nil here is what keeps m_object non-null in every block.
    if (object == nullptr) {
        lua_pushnil(context);
        return;
    }
    auto* block = static_cast<PZizuzObject*>(lua_newuserdata(context, sizeof(PZizuzObject)));
    block->m_classDescriptor = descriptor;
    block->m_object = object;
    lua_rawgetp(context, LUA_REGISTRYINDEX, kObjectMetatable);
    lua_setmetatable(context, -2);
}

void pushComponentObject(lua_State* context, PTypedBase* component) {
    if (component == nullptr) {
        pushZizuzObject(context, nullptr, nullptr);
        return;
    }
    // The cast to PBase must come before the conversion to void*, which would otherwise keep the
    // address of the PTypedBase part even where the two differ.
    pushZizuzObject(context, static_cast<PBase*>(component), component->m_classDescriptor);
}

void pushClassDescriptorObject(lua_State* context, PClassDescriptor* descriptor) {
    // A descriptor is itself an object of a reflected class, so its base pointer is its address
    // plus that class's offset. A null descriptor skips the addition and ends up as nil.
    PClassDescriptor* descriptorClass = PClassDescriptor::getStaticClassDescriptor();
    void* basePointer =
        descriptor != nullptr ? reinterpret_cast<unsigned char*>(descriptor) + descriptorClass->m_offsetToBase : nullptr;
    pushZizuzObject(context, basePointer, descriptorClass);
}

PZizuzObject* toZizuzObject(lua_State* context, int index) {
    return static_cast<PZizuzObject*>(toUserdataOfKind(context, index, kObjectMetatable));
}

float* toVector(lua_State* context, int index) {
    return static_cast<float*>(toUserdataOfKind(context, index, kVectorMetatable));
}

float* toMatrix(lua_State* context, int index) {
    return static_cast<float*>(toUserdataOfKind(context, index, kMatrixMetatable));
}

float* popVector(lua_State* context) {
    return popFloats(context, kVectorMetatable);
}

float* popMatrix(lua_State* context) {
    return popFloats(context, kMatrixMetatable);
}

const float* popVectorOrDefault(lua_State* context) {
    const float* data = popVector(context);
    return data != nullptr ? data : kZeroVector;
}

const float* popMatrixOrDefault(lua_State* context) {
    const float* data = popMatrix(context);
    return data != nullptr ? data : kZeroMatrix;
}

// An engine object that is not a string gives null and never falls through to the Lua conversion.
const char* popString(lua_State* context) {
    if (lua_gettop(context) == 0) {
        return nullptr;
    }
    const char* text = nullptr;
    PZizuzObject* object = toZizuzObject(context, -1);
    if (object != nullptr) {
        if (object->m_classDescriptor != nullptr &&
            PClassDescriptor::derivesFrom(object->m_classDescriptor, PClassOf<PString>::get())) {
            // Undoes the base offset: with an offset of 8, a base pointer of 0x1008 leads back to
            // a string at 0x1000. The class check before it is what makes the cast valid.
            auto* string = static_cast<PString*>(static_cast<void*>(static_cast<unsigned char*>(object->m_object) -
                                                                  object->m_classDescriptor->m_offsetToBase));
            // This text belongs to the engine string, so popping the userdata does not affect it.
            text = string->c_str();
        }
    } else {
        // A number is converted in its stack slot. The text belongs to Lua, so copy it before the
        // context allocates again.
        text = lua_tolstring(context, -1, nullptr);
    }
    lua_pop(context, 1);
    return text;
}

float* newVector(lua_State* context) {
    return newFloats(context, kVectorFloats, kVectorMetatable);
}

float* newMatrix(lua_State* context) {
    return newFloats(context, kMatrixFloats, kMatrixMetatable);
}

// Each overload converts straight into the new userdata, whose floats start out uninitialised.
void pushVector(lua_State* context, const Math::Vector2& value) {
    PScriptLayout::toScriptVector(value, newVector(context));
}

void pushVector(lua_State* context, const Math::Vector3& value) {
    PScriptLayout::toScriptVector(value, newVector(context));
}

void pushVector(lua_State* context, const Math::Point3& value) {
    PScriptLayout::toScriptVector(value, newVector(context));
}

void pushVector(lua_State* context, const Math::Vector4& value) {
    PScriptLayout::toScriptVector(value, newVector(context));
}

void pushVector(lua_State* context, const Math::Quat& value) {
    PScriptLayout::toScriptVector(value, newVector(context));
}

void pushMatrix(lua_State* context, const Math::Matrix3& value) {
    PScriptLayout::toScriptMatrix(value, newMatrix(context));
}

void pushMatrix(lua_State* context, const Math::Matrix4& value) {
    PScriptLayout::toScriptMatrix(value, newMatrix(context));
}

void pushMatrix(lua_State* context, const PMatrix4& value) {
    PScriptLayout::toScriptMatrix(value, newMatrix(context));
}

// A number in slot 2 is replaced by its string there, so m[0] and m["0"] reach the handlers as the
// same key. The text stays valid while the slot holds it.
const char* stringOrNumberKey(lua_State* context, std::size_t* length) {
    if (!lua_isstring(context, 2)) {
        return nullptr;
    }
    return lua_tolstring(context, 2, length);
}

int pushElementsEqual(lua_State* context, const float* a, const float* b, std::uint32_t count) {
    bool same = a != nullptr && b != nullptr;
    // The loop ends at the first difference, and a null operand keeps it from starting.
    for (std::uint32_t index = 0; same && index < count; ++index) {
        same = a[index] == b[index];
    }
    lua_pushboolean(context, same);
    return 1;
}

}  // namespace PScripting
}  // namespace Zizuz
