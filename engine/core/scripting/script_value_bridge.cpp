// The reflection's script conversions: scalars, object accessors, strings,
// typed objects, array members, values of classes created at load and the
// Vector and Matrix data. No object with a destructor lives here: the
// accessors' errors unwind by long jump.
#include "engine/core/scripting/script_value_bridge.h"

#include <climits>
#include <cstring>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/script_hooks.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_numbers.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Moves values between the Lua stack and native memory and publishes these conversions as one
// table of function pointers, kHooks, which installScriptBridge registers. The put functions push
// one value; the scalar and object getters and getDynamicValue take theirs off the top, while
// getArray leaves its table in place. Numbers pass through float in both directions, so integers
// beyond 2^24 may lose their low digits. Object getters check the class before they give out an
// address, and a mismatch ends in a script error that does not return to the caller.
template <class T>
void storeInteger(void* destination, std::int64_t value) {
    // The low bits of the value, as a narrowing store keeps them.
    T narrowed = static_cast<T>(value);
    std::memcpy(destination, &narrowed, sizeof(narrowed));
}

template <class T>
T loadScalar(const void* source) {
    T value;
    // Copying the bytes puts no alignment demand on the source and reads it without a typed
    // pointer access.
    std::memcpy(&value, source, sizeof(value));
    return value;
}

// The value at index, or zero of the kind when present is false.
void readScalar(lua_State* context, int index, bool present, PScriptScalarKind kind, void* destination) {
    // Each case writes exactly the size of its kind, and the stack is left unchanged; popping is
    // up to the caller.
    switch (kind) {
    // Lua truth applies: only nil and false give 0, so the number 0 and the empty string store 1.
    case PScriptScalarKind::Bool: {
        unsigned char value = present && lua_toboolean(context, index) != 0 ? 1 : 0;
        std::memcpy(destination, &value, 1);
        break;
    }
    case PScriptScalarKind::Char:
        storeInteger<signed char>(destination, present ? toScriptInteger(context, index) : 0);
        break;
    // Values out of range wrap instead of clamping: 300 stores 44 here, and 200 stores -56 in the
    // signed case above.
    case PScriptScalarKind::UnsignedChar:
        storeInteger<unsigned char>(destination, present ? toScriptInteger(context, index) : 0);
        break;
    case PScriptScalarKind::Short:
        storeInteger<std::int16_t>(destination, present ? toScriptInteger(context, index) : 0);
        break;
    case PScriptScalarKind::UnsignedShort:
        storeInteger<std::uint16_t>(destination, present ? toScriptInteger(context, index) : 0);
        break;
    case PScriptScalarKind::Int:
        storeInteger<std::int32_t>(destination, present ? toScriptInteger(context, index) : 0);
        break;
    case PScriptScalarKind::UnsignedInt:
        storeInteger<std::uint32_t>(destination, present ? toScriptInteger(context, index) : 0);
        break;
    case PScriptScalarKind::LongLong:
    // Both signs share one store, since the 64 bits are the same either way.
    case PScriptScalarKind::UnsignedLongLong:
        storeInteger<std::int64_t>(destination, present ? toScriptInteger(context, index) : 0);
        break;
    case PScriptScalarKind::Float: {
        float value = present ? toScriptNumber(context, index) : 0.0f;
        std::memcpy(destination, &value, sizeof(value));
        break;
    }
    case PScriptScalarKind::Double: {
        double value = present ? toScriptNumber(context, index) : 0.0;
        std::memcpy(destination, &value, sizeof(value));
        break;
    }
    case PScriptScalarKind::QWord: {
        // A QWord takes 16 bytes: the script's integer fills the first eight and the other eight
        // are cleared.
        std::int64_t words[2] = {present ? toScriptInteger(context, index) : 0, 0};
        std::memcpy(destination, words, sizeof(words));
        break;
    }
    }
}

void getScalar(lua_State* context, PScriptScalarKind kind, void* destination) {
    // An empty stack reads as nil and pops nothing.
    const bool present = lua_gettop(context) > 0;
    // Read before the pop, while index -1 still names the value.
    readScalar(context, -1, present, kind, destination);
    if (present) {
        lua_pop(context, 1);
    }
}

void putScalar(lua_State* context, PScriptScalarKind kind, const void* source) {
    luaL_checkstack(context, 1, "pushing a value");
    switch (kind) {
    case PScriptScalarKind::Bool:
        lua_pushboolean(context, loadScalar<unsigned char>(source) != 0);
        return;
    case PScriptScalarKind::Char:
        pushScriptInteger(context, loadScalar<signed char>(source));
        return;
    case PScriptScalarKind::UnsignedChar:
        pushScriptInteger(context, loadScalar<unsigned char>(source));
        return;
    case PScriptScalarKind::Short:
        pushScriptInteger(context, loadScalar<std::int16_t>(source));
        return;
    case PScriptScalarKind::UnsignedShort:
        pushScriptInteger(context, loadScalar<std::uint16_t>(source));
        return;
    case PScriptScalarKind::Int:
        pushScriptInteger(context, loadScalar<std::int32_t>(source));
        return;
    case PScriptScalarKind::UnsignedInt:
        pushScriptInteger(context, loadScalar<std::uint32_t>(source));
        return;
    case PScriptScalarKind::LongLong:
    // Only the first eight bytes of a QWord reach the script, which mirrors the read that clears
    // the upper eight.
    case PScriptScalarKind::QWord:
        pushScriptInteger(context, loadScalar<std::int64_t>(source));
        return;
    case PScriptScalarKind::UnsignedLongLong:
        // Goes through double because a cast to the signed type would make values from 2^63 up
        // negative.
        pushScriptNumber(context, static_cast<double>(loadScalar<std::uint64_t>(source)));
        return;
    case PScriptScalarKind::Float:
        pushScriptNumber(context, loadScalar<float>(source));
        return;
    case PScriptScalarKind::Double:
        pushScriptNumber(context, loadScalar<double>(source));
        return;
    }
}

// Takes the object on top for the required class: its base pointer, or null
// for nil (a pointer only). Other values raise the accessors' errors.
void* takeObject(lua_State* context, PClassDescriptor* required, bool reference) {
    PZizuzObject* object = lua_gettop(context) > 0 ? toZizuzObject(context, -1) : nullptr;
    const char* requiredName = required != nullptr ? required->displayName() : "Unnamed";
    if (object == nullptr) {
        // A reference has no null form, so nil is refused here just like a number or a table.
        if (reference) {
            if (lua_gettop(context) > 0) {
                lua_pop(context, 1);
            }
            luaL_error(context,
                       "Object obtained from script was not a Zizuz Object when an object of type \"%s\" was "
                       "required.\n",
                       requiredName);
            // Not reached at run time, as luaL_error jumps away; it closes the path for the
            // compiler.
            return nullptr;
        }
        if (lua_gettop(context) > 0 && lua_isnil(context, -1)) {
            lua_pop(context, 1);
            return nullptr;
        }
        luaL_error(context,
                   "Unable to obtain object pointer from script - found another type of data instead (Lua type %d)\n",
                   lua_type(context, -1));
        return nullptr;
    }
    // Class and address are read before the pop, because afterwards the stack no longer keeps the
    // value alive.
    PClassDescriptor* descriptor = object->m_classDescriptor;
    void* basePointer = object->m_object;
    lua_pop(context, 1);
    // An object without a class cannot be checked: a reference is refused, while a pointer is
    // passed on as it stands.
    if (descriptor == nullptr) {
        if (reference) {
            luaL_error(context,
                       "Object obtained from script was not a Zizuz Object when an object of type \"%s\" was "
                       "required.\n",
                       requiredName);
        }
        return basePointer;
    }
    // An object of a derived class is accepted where its base class is required.
    if (!PClassDescriptor::derivesFrom(descriptor, required)) {
        luaL_error(context,
                   reference ? "Object obtained from script was of type \"%s\" when an object of type \"%s\" was "
                               "required.\n"
                             : "Object pointer obtained from script was of type \"%s\" when an object of type \"%s\" "
                               "was required.\n",
                   descriptor->displayName(), requiredName);
    }
    return basePointer;
}

// Steps from the base pointer an object block holds back to the start of the native object: base
// 0x1010 with an offset of 0x10 gives 0x1000. Null has to stay null, or nil from a script would
// become a small negative offset that looks like an address.
void* nativeAddress(PClassDescriptor* descriptor, void* basePointer) {
    if (basePointer == nullptr) {
        return nullptr;
    }
    return static_cast<unsigned char*>(basePointer) - descriptor->m_offsetToBase;
}

void* getObjectPointer(lua_State* context, PClassDescriptor* required) {
    return nativeAddress(required, takeObject(context, required, false));
}

void* getObjectReference(lua_State* context, PClassDescriptor* required) {
    return nativeAddress(required, takeObject(context, required, true));
}

void pushString(lua_State* context, const char* text) {
    luaL_checkstack(context, 1, "pushing a text");
    // A null text becomes nil, so a script can tell it from an empty string.
    if (text == nullptr) {
        lua_pushnil(context);
    } else {
        lua_pushstring(context, text);
    }
}

// Any other value is consumed as well, so that the parameters below it and
// the object of a method are read from their own places.
void getTypedObject(lua_State* context, PBase** object, PClassDescriptor** descriptor) {
    *object = nullptr;
    *descriptor = getPBaseClassDescriptor();
    if (lua_gettop(context) == 0) {
        return;
    }
    if (PZizuzObject* block = toZizuzObject(context, -1)) {
        *object = static_cast<PBase*>(block->m_object);
        // Without a class of its own the object keeps the PBase descriptor set above, so the
        // descriptor written is never replaced by null.
        if (block->m_classDescriptor != nullptr) {
            *descriptor = block->m_classDescriptor;
        }
    }
    lua_pop(context, 1);
}

// Must match how the array stores its elements: a pointer array steps by the pointer size whatever
// its element type measures.
std::uint32_t elementStride(PClassDataMemberArray* member, PType* elementType) {
    return member->isPointerArray() ? sizeof(void*) : elementType->m_size;
}

void putArray(lua_State* context, PClassDataMemberArray* member, void* basePointer) {
    std::uint32_t count = member->getElementCount(basePointer);
    PType* elementType = member->getElementType();
    auto* elements = static_cast<unsigned char*>(member->getElementsForRead(basePointer));
    luaL_checkstack(context, 3, "pushing an array");
    // The count only presizes the table, and the cap keeps the conversion to int from overflowing.
    lua_createtable(context, count < INT_MAX ? static_cast<int>(count) : INT_MAX, 0);
    // The table is already pushed, so an array without elements or element type arrives in the
    // script as an empty table, not as nil.
    if (elementType == nullptr || elements == nullptr) {
        return;
    }
    int table = lua_gettop(context);
    bool pointers = member->isPointerArray();
    std::uint32_t stride = elementStride(member, elementType);
    for (std::uint32_t index = 0; index < count; ++index) {
        // The product is formed in 64 bits, so large arrays do not wrap: index 3 with a stride of
        // 12 lies 36 bytes in.
        unsigned char* element = elements + std::uint64_t{index} * stride;
        if (pointers) {
            elementType->putPointerToScriptContext(context, reinterpret_cast<void* const*>(element));
        } else {
            elementType->putValueToScriptContext(context, element);
        }
        // A conversion may push nothing; storing then would take the table itself off the stack.
        // The entry stays nil instead, and later elements keep their index.
        if (lua_gettop(context) > table) {
            // Lua arrays start at 1, so native element 0 becomes entry 1.
            lua_rawseti(context, table, static_cast<int>(index + 1));
        }
        // Drops whatever else the conversion left, so each round starts with the table on top.
        lua_settop(context, table);
    }
}

// Fills the elements the native array already has; the table's length is not consulted. With 4
// native elements, a table of 6 has its last two entries ignored, and a table of 2 hands nil to
// the element type for the remaining two. A value that is no table changes nothing.
void getArray(lua_State* context, PClassDataMemberArray* member, void* basePointer) {
    if (lua_gettop(context) == 0 || !lua_istable(context, -1)) {
        return;
    }
    // An absolute index, since -1 would name the pushed entry once the loop runs.
    int table = lua_gettop(context);
    std::uint32_t count = member->getElementCount(basePointer);
    PType* elementType = member->getElementType();
    auto* elements = static_cast<unsigned char*>(member->getElementsForWrite(basePointer));
    if (elementType == nullptr || elements == nullptr) {
        return;
    }
    // Pointer arrays hold 8-byte pointers and take objects by their pointer
    // form; value arrays step by the element size.
    bool pointers = member->isPointerArray();
    std::uint32_t stride = elementStride(member, elementType);
    luaL_checkstack(context, 3, "reading an array");
    for (std::uint32_t index = 0; index < count; ++index) {
        unsigned char* element = elements + std::uint64_t{index} * stride;
        lua_pushinteger(context, static_cast<lua_Integer>(index) + 1);
        lua_gettable(context, table);
        if (pointers) {
            elementType->getPointerFromScriptContext(context, reinterpret_cast<void**>(element));
        } else {
            elementType->getValueFromScriptContext(context, element);
        }
        // Makes the loop independent of whether the element conversion consumed its value.
        lua_settop(context, table);
    }
}

// A value of a class created at load, from one object: the parent reads its
// part, the class's own members are copied member by member (class-typed
// members through their own value conversion, so texts are not shared).
void getDynamicValue(lua_State* context, PClassDescriptorDynamic* descriptor, void* destination) {
    int top = lua_gettop(context);
    luaL_checkstack(context, 3, "reading a value");
    // takeObject pops what it reads, so it gets a copy; the original stays at top for the parent's
    // read below.
    lua_pushvalue(context, -1);
    // Taken as a reference, so nil or an object of an unrelated class raises its error before
    // anything is written to the destination.
    void* sourceBase = takeObject(context, descriptor, true);
    void* destinationBase = descriptor->basePointerOf(destination);
    // Assigning an object to itself only has to consume the value.
    if (sourceBase == destinationBase) {
        lua_settop(context, top - 1);
        return;
    }
    if (descriptor->m_parent != nullptr) {
        lua_pushvalue(context, -1);
        // The parent reads the same script object into the same destination address, and a parent
        // that was also created at load repeats this for its own parent.
        descriptor->m_parent->getValueFromScriptContext(context, destination);
        lua_settop(context, top);
    }
    for (PClassMember* entry = descriptor->m_dataMembers.first(); entry != nullptr;
         entry = descriptor->m_dataMembers.next(entry)) {
        auto* member = static_cast<PClassDataMember*>(entry);
        PType* type = member->getType(sourceBase);
        if (type == nullptr) {
            continue;
        }
        void* from = member->addressIn(sourceBase);
        void* to = member->addressIn(destinationBase);
        // Pointers and types without a class are copied byte for byte. They skip the trip through
        // script numbers, so a 64-bit integer keeps all its digits. A copied pointer refers to the
        // same target as the source's.
        if (member->isPointer() || type->asClassDescriptor() == nullptr) {
            std::memcpy(to, from, member->isPointer() ? sizeof(void*) : type->m_size);
            continue;
        }
        type->putValueToScriptContext(context, from);
        // When the member pushed nothing, the destination member is left alone; reading here would
        // take the original object for the member's value.
        if (lua_gettop(context) > top) {
            type->getValueFromScriptContext(context, to);
        }
        lua_settop(context, top);
    }
    // Removes the original object as well: a stack of 3 on entry ends at 2.
    lua_settop(context, top - 1);
}

// Pads with nil on top, so a call with 1 value and a count of 3 gains two nils. Surplus arguments
// stay where they are.
void ensureArguments(lua_State* context, std::int32_t count) {
    if (lua_gettop(context) < count) {
        luaL_checkstack(context, count - lua_gettop(context), "padding arguments");
        lua_settop(context, count);
    }
}

bool reserveStack(lua_State* context, std::int32_t count) {
    // Reports a full stack as false, where luaL_checkstack would raise a script error.
    return lua_checkstack(context, count) != 0;
}

// The entries are positional and must follow the field order of PScriptHooks. getObjectPointer and
// getObjectReference have the same signature, so swapping them would still compile but change how
// nil is treated.
constexpr PScriptHooks kHooks = {
    &getScalar,          &putScalar,    &getObjectPointer, &getObjectReference, &pushZizuzObject,
    &popString,          &pushString,   &getTypedObject,   &getArray,           &putArray,
    &getDynamicValue,    &popVector,    &popMatrix,        &newVector,          &newMatrix,
    &ensureArguments,    &reserveStack,
};

}  // namespace

void installScriptBridge() {
    installScriptHooks(&kHooks);
}

bool isScriptBridgeInstalled() {
    // Compares addresses, so a table with equal entries at another place does not count as this
    // bridge.
    return getScriptHooks() == &kHooks;
}

// Unlike the getScalar hook, this reads at a given index and leaves the value on the stack. The
// index must name a real slot, as the check for an empty stack is not made here.
void readScriptScalar(lua_State* context, int index, PScriptScalarKind kind, void* destination) {
    readScalar(context, index, true, kind, destination);
}

void pushScriptScalar(lua_State* context, PScriptScalarKind kind, const void* source) {
    putScalar(context, kind, source);
}

}  // namespace PScripting
}  // namespace Zizuz
