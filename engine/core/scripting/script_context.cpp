// Creation of script contexts: libraries, engine types and globals, set up
// inside a protected call so that running out of memory gives a null context.
#include "engine/core/scripting/script_context.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/matrix_values.h"
#include "engine/core/scripting/namespace_object.h"
#include "engine/core/scripting/object_handlers.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_modules.h"
#include "engine/core/scripting/script_print.h"
#include "engine/core/scripting/script_value_bridge.h"
#include "engine/core/scripting/vector_values.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Opened as globals; math and bit32 are reached through the preload table,
// like a second copy of string.
const luaL_Reg kGlobalLibraries[] = {
    {"_G", &luaopen_base},
    {LUA_TABLIBNAME, &luaopen_table},
    {LUA_LOADLIBNAME, &luaopen_package},
    {LUA_COLIBNAME, &luaopen_coroutine},
    {LUA_IOLIBNAME, &luaopen_io},
    {LUA_OSLIBNAME, &luaopen_os},
    {LUA_STRLIBNAME, &luaopen_string},
    {LUA_DBLIBNAME, &luaopen_debug},
};
const luaL_Reg kPreloadedLibraries[] = {
    {LUA_BITLIBNAME, &luaopen_bit32},
    {LUA_MATHLIBNAME, &luaopen_math},
    {LUA_STRLIBNAME, &luaopen_string},
};

void openLibraries(lua_State* context) {
    for (const luaL_Reg& library : kGlobalLibraries) {
        luaL_requiref(context, library.name, library.func, 1);
        lua_pop(context, 1);
    }
    luaL_getsubtable(context, LUA_REGISTRYINDEX, "_PRELOAD");
    for (const luaL_Reg& library : kPreloadedLibraries) {
        lua_pushcfunction(context, library.func);
        lua_setfield(context, -2, library.name);
    }
    lua_pop(context, 1);
}

void registerGlobalFunctions(lua_State* context) {
    lua_register(context, "require", &RequireFunction);
    lua_register(context, "unrequire", &UnrequireFunction);
    lua_register(context, "rawptr", &RawPointerFunction);
    lua_register(context, "profile", &ProfileFunction);
    lua_register(context, "print", &PrintFunction);
}

int setUpContext(lua_State* context) {
    openLibraries(context);
    registerNamespaceObject(context);
    registerObjectMetatable(context);
    registerVectorType(context);
    registerMatrixType(context);
    registerGlobalFunctions(context);
    return 0;
}

// An error outside any protected call ends the program; say why first.
int panic(lua_State* context) {
    const char* message = lua_tostring(context, -1);
    logPrintf(4, "Unprotected error in a script context: %s\n", message != nullptr ? message : "(no message)");
    return 0;
}

}  // namespace

void* scriptAllocator(void*, void* block, std::size_t oldSize, std::size_t newSize) {
    if (newSize == 0) {
        PMemoryBase::operator delete(block);
        return nullptr;
    }
    void* fresh = memAlignedAlloc(newSize, 16);
    if (fresh == nullptr) {
        // A block that shrinks can stay where it is.
        return block != nullptr && newSize <= oldSize ? block : nullptr;
    }
    // Without a block the old size is the kind of object being created.
    if (block != nullptr) {
        std::memcpy(fresh, block, oldSize < newSize ? oldSize : newSize);
        PMemoryBase::operator delete(block);
    }
    return fresh;
}

lua_State* createScriptContext(PScript* script, PScriptAllocator allocator, void* allocatorData) {
    installScriptBridge();
    lua_State* context = lua_newstate(allocator, allocatorData);
    if (context == nullptr) {
        return nullptr;
    }
    lua_atpanic(context, &panic);
    lua_pushcfunction(context, &setUpContext);
    if (lua_pcall(context, 0, 0, 0) != LUA_OK) {
        lua_close(context);
        return nullptr;
    }
    if (script == nullptr) {
        return context;
    }
    if (!loadScriptIntoContext(context, script)) {
        lua_close(context);
        return nullptr;
    }
    return context;
}

void destroyScriptContext(lua_State* context) {
    if (context != nullptr) {
        lua_close(context);
    }
}

}  // namespace PScripting
}  // namespace Zizuz
