// Member, method and static lookups on engine objects, member assignment,
// identity and raw pointers. No object with a destructor lives in these
// handlers: script errors unwind through them by long jump.
#include "engine/core/scripting/object_handlers.h"

#include <cstring>

#include "engine/core/class_data_member.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/method_call.h"
#include "engine/core/scripting/script_numbers.h"

namespace Zizuz {
namespace PScripting {
namespace {

using PMemberList = PSimpleDoubleList<PClassMember> PClassDescriptor::*;

// The member of that exact name in one of the class's lists, walking the parents.
PClassMember* findMember(PClassDescriptor* descriptor, PMemberList list, const char* name) {
    // The nearest class is searched first, so an entry of a derived class shadows one of the same
    // name in a parent.
    for (PClassDescriptor* walk = descriptor; walk != nullptr; walk = walk->m_parent) {
        // The member pointer selects the list, so one walk serves methods, functions and static
        // data alike. Callers cast the result to the entry type of the list they named.
        PSimpleDoubleList<PClassMember>& members = walk->*list;
        for (PClassMember* member = members.first(); member != nullptr; member = members.next(member)) {
            if (member->m_name != nullptr && std::strcmp(member->m_name, name) == 0) {
                return member;
            }
        }
    }
    return nullptr;
}

// The class a class descriptor object describes, or null for other objects.
PClassDescriptor* describedClass(const PZizuzObject* object) {
    PClassDescriptor* descriptorClass = PClassDescriptor::getStaticClassDescriptor();
    if (!PClassDescriptor::derivesFrom(object->m_classDescriptor, descriptorClass)) {
        return nullptr;
    }
    // The object pointer addresses the base part, which lies m_offsetToBase bytes into the
    // descriptor. With an offset of 8, a pointer of 0x1008 gives a descriptor at 0x1000. The
    // subtraction must be done on bytes, hence the casts.
    return static_cast<PClassDescriptor*>(
        static_cast<void*>(static_cast<unsigned char*>(object->m_object) - descriptorClass->m_offsetToBase));
}

// Returns the one value a push left on top, or nothing when the push
// deviated (a type that cannot convert pushes nothing).
int pushedValues(lua_State* context, int topBefore) {
    // With a top of 2 before the push, a top of 3 means that one value is ready to return.
    // Otherwise the old top is put back and the script sees nil.
    if (lua_gettop(context) > topBefore) {
        return 1;
    }
    lua_settop(context, topBefore);
    return 0;
}

// The n values a class pushed for a field: none, the value, or a table of them.
int returnObjectsOfClass(lua_State* context, int count) {
    if (count <= 1) {
        return count;
    }
    luaL_checkstack(context, 2, "collecting objects");
    lua_createtable(context, count, 0);
    // Moves the table below the values. With object and key at 1 and 2 and three values at 3 to 5,
    // the table lands at 3 and the values at 4 to 6.
    lua_insert(context, -(count + 1));
    int table = lua_gettop(context) - count;
    // lua_rawseti pops the top value, so the keys run downwards: the last value gets key 3 and the
    // first gets key 1. The table is then on top as the single result.
    for (int key = count; key >= 1; --key) {
        lua_rawseti(context, table, key);
    }
    return 1;
}

int pushStaticData(lua_State* context, PClassStaticData* item) {
    int top = lua_gettop(context);
    if (item->m_type != nullptr) {
        // For a pointer item, the address is that of a slot holding the pointer, so the type is
        // given the slot and not the object.
        if ((item->m_flags & PClassMember::kFlagPointer) != 0) {
            item->m_type->putPointerToScriptContext(context, static_cast<void* const*>(item->m_address));
        } else {
            item->m_type->putValueToScriptContext(context, item->m_address);
        }
    }
    return pushedValues(context, top);
}

// Takes the value from the top of the stack, where the caller must have put it. An item without a
// type ignores the assignment silently.
void readStaticData(lua_State* context, PClassStaticData* item) {
    if (item->m_type == nullptr) {
        return;
    }
    if ((item->m_flags & PClassMember::kFlagPointer) != 0) {
        item->m_type->getPointerFromScriptContext(context, static_cast<void**>(item->m_address));
    } else {
        item->m_type->getValueFromScriptContext(context, item->m_address);
    }
}

}  // namespace

int IndexHandler(lua_State* context) {
    if (lua_type(context, 2) != LUA_TSTRING) {
        return 0;
    }
    // The text belongs to the string at index 2, which stays on the stack through all the lookups
    // below.
    const char* key = lua_tostring(context, 2);
    PZizuzObject* object = toZizuzObject(context, 1);
    if (object == nullptr) {
        return luaL_error(context, "Trying to get member '%s' on non user data object", key);
    }
    PClassDescriptor* descriptor = object->m_classDescriptor;
    if (descriptor == nullptr) {
        return 0;
    }
    // The first match wins: methods, data members, functions, then objects the class itself
    // supplies for the key. Statics of a described class come last, so a descriptor object's own
    // members hide statics of the same name.
    if (PClassMember* method = findMember(descriptor, &PClassDescriptor::m_methods, key)) {
        pushMethodClosure(context, static_cast<PClassMethod*>(method));
        return 1;
    }
    if (PClassDataMember* member = PClassDescriptor::findDataMember(descriptor, key)) {
        // A hidden member raises an error instead of letting the search go on, so a function of
        // the same name further down is not reached.
        if ((member->m_flags & PClassMember::kFlagHidden) != 0) {
            return luaL_error(context, "Member '%s' from '%s' is hidden", key, descriptor->displayName());
        }
        int top = lua_gettop(context);
        member->putToScriptContext(context, object->m_object);
        return pushedValues(context, top);
    }
    if (PClassMember* function = findMember(descriptor, &PClassDescriptor::m_functions, key)) {
        pushMethodClosure(context, static_cast<PClassMethod*>(function));
        return 1;
    }
    int top = lua_gettop(context);
    std::int32_t count = descriptor->getObjectsOfClass(object->m_object, context, key);
    // Zero is an answer too: it ends the search and the script reads nil. Only a negative count
    // passes the key on to the statics.
    if (count >= 0) {
        return returnObjectsOfClass(context, count);
    }
    // Drops anything the declined lookup may have left on the stack.
    lua_settop(context, top);
    if (PClassDescriptor* described = describedClass(object)) {
        if (PClassMember* item = findMember(described, &PClassDescriptor::m_staticData, key)) {
            return pushStaticData(context, static_cast<PClassStaticData*>(item));
        }
        if (PClassMember* function = findMember(described, &PClassDescriptor::m_functions, key)) {
            pushMethodClosure(context, static_cast<PClassMethod*>(function));
            return 1;
        }
    }
    // An unknown name reads as nil without an error, whereas assigning to one raises an error in
    // NewIndexHandler.
    return 0;
}

int NewIndexHandler(lua_State* context) {
    // The key stays at index 2, so its text outlives the value's conversion.
    const char* key = luaL_checkstring(context, 2);
    PZizuzObject* object = toZizuzObject(context, 1);
    if (object == nullptr) {
        return luaL_error(context, "Trying to set member '%s' on non user data object", key);
    }
    PClassDescriptor* descriptor = object->m_classDescriptor;
    const char* className = descriptor != nullptr ? descriptor->displayName() : "Unnamed";
    // Exactly three arguments remain, a missing value becoming nil. The conversion works on a copy
    // at index 4, so the original at index 3 keeps a string or userdata alive even if the copy is
    // popped.
    lua_settop(context, 3);
    lua_pushvalue(context, 3);
    if (PClassDataMember* member = descriptor != nullptr ? PClassDescriptor::findDataMember(descriptor, key) : nullptr) {
        // Hidden is tested before read only, so a member with both flags is reported as hidden.
        if ((member->m_flags & PClassMember::kFlagHidden) != 0) {
            return luaL_error(context, "Member '%s' from '%s' is hidden", key, className);
        }
        if ((member->m_flags & PClassMember::kFlagReadOnly) != 0) {
            return luaL_error(context, "Class member '%s' from '%s' is read only", key, className);
        }
        member->getFromScriptContext(context, object->m_object);
        return 0;
    }
    // Methods and functions are not searched here, so assigning to the name of one ends in an
    // error unless a data member or static item shares that name.
    if (PClassDescriptor* described = descriptor != nullptr ? describedClass(object) : nullptr) {
        if (PClassMember* item = findMember(described, &PClassDescriptor::m_staticData, key)) {
            readStaticData(context, static_cast<PClassStaticData*>(item));
            return 0;
        }
        return luaL_error(context, "Cannot access member '%s' from '%s' or static data from '%s'", key, className,
                          described->displayName());
    }
    return luaL_error(context, "Cannot access member '%s' from '%s'", key, className);
}

int ObjectEqualHandler(lua_State* context) {
    const PZizuzObject* first = toZizuzObject(context, 1);
    const PZizuzObject* second = toZizuzObject(context, 2);
    // Two separate userdata that wrap the same address compare equal. If either operand is not an
    // engine object, the result is false.
    lua_pushboolean(context, first != nullptr && second != nullptr && first->m_object == second->m_object);
    return 1;
}

int RawPointerFunction(lua_State* context) {
    const PZizuzObject* object = toZizuzObject(context, 1);
    if (object == nullptr) {
        // Pushing nil still returns one value. With no result at all, a call such as
        // tostring(rawptr(x)) would fail for lack of an argument.
        lua_pushnil(context);
        return 1;
    }
    pushScriptInteger(context, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(object->m_object)));
    return 1;
}

// Has to run before the first method closure is built. pushNewClosure records the address of this
// metatable once, and a closure made without it takes the general call path for as long as it
// lives.
void registerObjectMetatable(lua_State* context) {
    newEngineMetatable(context, kObjectMetatable);
    lua_pushcfunction(context, &IndexHandler);
    lua_setfield(context, -2, "__index");
    lua_pushcfunction(context, &NewIndexHandler);
    lua_setfield(context, -2, "__newindex");
    lua_pushcfunction(context, &ObjectEqualHandler);
    lua_setfield(context, -2, "__eq");
    lua_pop(context, 1);
}

}  // namespace PScripting
}  // namespace Zizuz
