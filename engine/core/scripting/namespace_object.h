// The "Zizuz" global of every context: reflected classes and script
// enumerations by name, and the function "GetTypeOf".
#pragma once

struct lua_State;

namespace Zizuz {
namespace PScripting {

// __index of "Zizuz" (namespace, key).
int ZizuzIndexHandler(lua_State* context);
// Zizuz.GetTypeOf(object): the class descriptor of an engine object.
int ZizuzGetTypeOf(lua_State* context);

// Creates the "Zizuz" metatable and the global namespace object.
void registerNamespaceObject(lua_State* context);

}  // namespace PScripting
}  // namespace Zizuz
