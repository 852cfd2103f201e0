// The metamethods of engine objects in scripts: member, method and static
// lookups by name, member assignment and identity, and the "rawptr" global.
#pragma once

struct lua_State;

namespace Zizuz {
namespace PScripting {

// __index (object, key): a method closure, a data member's value, a static
// function closure, the objects of a class the object holds, or for a class
// descriptor object a static item or function of the described class.
int IndexHandler(lua_State* context);
// __newindex (object, key, value): assigns a data member or a static item.
int NewIndexHandler(lua_State* context);
// __eq: the same object, whatever the descriptors say.
int ObjectEqualHandler(lua_State* context);
// rawptr(object): the object pointer as a number, nil for anything else.
int RawPointerFunction(lua_State* context);

// Creates the "ZizuzObject" metatable in the registry.
void registerObjectMetatable(lua_State* context);

}  // namespace PScripting
}  // namespace Zizuz
