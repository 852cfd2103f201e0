// The closure that calls a method or static function entry from a script.
#include "engine/core/scripting/method_call.h"

#include "engine/core/caller.h"
#include "engine/core/class_member.h"
#include "engine/core/scripting/lua_api.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Registry key of the context's table of closures, one per entry: a lookup
// hands out the same closure instead of building a new one each time.
const char kClosureCacheKey = 0;

}  // namespace

void pushMethodClosure(lua_State* context, PClassMethod* entry) {
    luaL_checkstack(context, 4, "pushing a method");
    lua_rawgetp(context, LUA_REGISTRYINDEX, &kClosureCacheKey);
    if (!lua_istable(context, -1)) {
        lua_pop(context, 1);
        lua_newtable(context);
        lua_pushvalue(context, -1);
        lua_rawsetp(context, LUA_REGISTRYINDEX, &kClosureCacheKey);
    }
    lua_rawgetp(context, -1, entry);
    if (lua_isnil(context, -1)) {
        lua_pop(context, 1);
        lua_pushlightuserdata(context, entry);
        lua_pushcclosure(context, &callMethodFromScript, 1);
        lua_pushvalue(context, -1);
        lua_rawsetp(context, -3, entry);
    }
    lua_remove(context, -2);
}

int callMethodFromScript(lua_State* context) {
    auto* entry = static_cast<PClassMethod*>(lua_touserdata(context, lua_upvalueindex(1)));
    if (entry == nullptr || entry->m_caller == nullptr) {
        return 0;
    }
    PCaller* caller = entry->m_caller;
    if ((entry->m_flags & PClassMember::kFlagAnyArgumentCount) == 0) {
        // Surplus arguments go; missing ones read as nil.
        auto listed = static_cast<int>(PCaller::countTypes(caller->getArgumentTypes()));
        lua_settop(context, listed);
        // The caller pops each argument as it reads it. Copies below them keep
        // popped strings, Vectors and Matrices alive until the call returns,
        // since the callee may still use their data.
        luaL_checkstack(context, listed, "calling a method");
        for (int index = 1; index <= listed; ++index) {
            lua_pushvalue(context, index);
        }
    }
    return caller->callFromScript(context);
}

}  // namespace PScripting
}  // namespace Zizuz
