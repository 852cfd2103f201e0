// The namespace object: classes, script enumerations and "GetTypeOf".
#include "engine/core/scripting/namespace_object.h"

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script_numbers.h"
#include "engine/core/type.h"
#include "engine/core/scripting/script_enumeration.h"

namespace Zizuz {
namespace PScripting {
namespace {

// __index of an enumeration table: a value name gives its integer value.
int enumerationIndex(lua_State* context) {
    // The closure's light userdata upvalue is the enumeration itself, so the table holds no values
    // of its own and each name read goes through lookupValue.
    const auto* enumeration = static_cast<const PScriptEnumeration*>(lua_touserdata(context, lua_upvalueindex(1)));
    // The type is compared exactly, because lua_tostring would accept a number and turn it into a
    // string in place.
    if (enumeration == nullptr || lua_type(context, 2) != LUA_TSTRING) {
        return 0;
    }
    std::uint32_t value = 0;
    if (!enumeration->lookupValue(lua_tostring(context, 2), value)) {
        return 0;
    }
    pushScriptInteger(context, value);
    return 1;
}

// A table that is its own metatable and answers value names through __index.
void pushEnumerationTable(lua_State* context, const PScriptEnumeration* enumeration) {
    luaL_checkstack(context, 3, "pushing an enumeration");
    lua_newtable(context);
    // lua_setmetatable pops this copy, which leaves the table on top for the closure and for the
    // caller.
    lua_pushvalue(context, -1);
    lua_setmetatable(context, -2);
    lua_pushlightuserdata(context, const_cast<PScriptEnumeration*>(enumeration));
    lua_pushcclosure(context, &enumerationIndex, 1);
    lua_setfield(context, -2, "__index");
}

// Assigning to a field of the namespace object has no effect and raises no error.
int ignoreAssignment(lua_State*) {
    return 0;
}

}  // namespace

int ZizuzIndexHandler(lua_State* context) {
    if (lua_type(context, 2) != LUA_TSTRING) {
        return 0;
    }
    const char* key = lua_tostring(context, 2);
    // The order decides when names coincide: a class comes before an enumeration, and both before
    // "GetTypeOf". A type that is not a class does not end the search.
    if (PType* type = PType::findType(key)) {
        if (PClassDescriptor* descriptor = type->asClassDescriptor()) {
            pushClassDescriptorObject(context, descriptor);
            return 1;
        }
    }
    if (const PScriptEnumeration* enumeration = findScriptEnumeration(key)) {
        // A new table is built on each lookup, so two reads of one enumeration give tables that do
        // not compare equal.
        pushEnumerationTable(context, enumeration);
        return 1;
    }
    if (std::strcmp(key, "GetTypeOf") == 0) {
        lua_pushcfunction(context, &ZizuzGetTypeOf);
        return 1;
    }
    return 0;
}

int ZizuzGetTypeOf(lua_State* context) {
    const PZizuzObject* object = toZizuzObject(context, 1);
    if (object == nullptr) {
        // luaL_error does not return; it unwinds to the nearest protected call.
        return luaL_error(context, "Trying to get type of non user data object");
    }
    pushClassDescriptorObject(context, object->m_classDescriptor);
    return 1;
}

void registerNamespaceObject(lua_State* context) {
    // An empty userdata has no fields of its own, so every read and write reaches the metamethods.
    // With a plain table, __index would run only for absent keys. The two closing calls pop the
    // metatable and then the userdata, so the stack ends as it began.
    lua_newuserdata(context, 0);
    newEngineMetatable(context, kNamespaceMetatable);
    lua_pushcfunction(context, &ZizuzIndexHandler);
    lua_setfield(context, -2, "__index");
    lua_pushcfunction(context, &ignoreAssignment);
    lua_setfield(context, -2, "__newindex");
    lua_setmetatable(context, -2);
    lua_setglobal(context, "Zizuz");
}

}  // namespace PScripting
}  // namespace Zizuz
