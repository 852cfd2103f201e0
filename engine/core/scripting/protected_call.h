// Native code stepping into a script context: the steps run inside a
// protected call, so that a script error (or running out of memory) in them
// comes back as a status instead of ending the program.
#pragma once

struct lua_State;

namespace Zizuz {
namespace PScripting {

using PProtectedBody = int (*)(lua_State* context);

// Calls body with data as a light userdata at index 1; the body's results
// (up to results, or all for LUA_MULTRET) stay on the stack. The call's
// status; on failure the message is on top. LUA_ERRMEM without stack room.
int callProtected(lua_State* context, PProtectedBody body, void* data, int results);

// The data a protected body was called with.
void* protectedCallData(lua_State* context);

}  // namespace PScripting
}  // namespace Zizuz
