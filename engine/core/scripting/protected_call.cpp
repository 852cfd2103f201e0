// Protected calls of native steps in a script context.
#include "engine/core/scripting/protected_call.h"

#include "engine/core/scripting/lua_api.h"

namespace Zizuz {
namespace PScripting {

int callProtected(lua_State* context, PProtectedBody body, void* data, int results) {
    // A light C function and a light userdata take no memory of the context.
    if (lua_checkstack(context, 2) == 0) {
        return LUA_ERRMEM;
    }
    lua_pushcfunction(context, body);
    lua_pushlightuserdata(context, data);
    return lua_pcall(context, 1, results, 0);
}

void* protectedCallData(lua_State* context) {
    return lua_touserdata(context, 1);
}

}  // namespace PScripting
}  // namespace Zizuz
