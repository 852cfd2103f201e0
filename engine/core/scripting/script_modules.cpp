// The module list, the module resolver and the require and unrequire
// globals. require and unrequire keep no object with a destructor: script
// errors unwind through them by long jump.
#include "engine/core/scripting/script_modules.h"

#include <cstring>

#include "engine/core/array.h"
#include "engine/core/log.h"
#include "engine/core/sharray.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script.h"
#include "engine/serialization/asset_reference.h"

namespace Zizuz {
namespace PScripting {
namespace {

constinit PArray<PScriptModule> g_modules;
constinit PScriptModuleResolver g_resolver = nullptr;
constinit void* g_resolverUserValue = nullptr;

// The nesting guard: the context of the last require and how deep it is.
constinit lua_State* g_requireContext = nullptr;
constinit std::int32_t g_requireDepth = 0;

constexpr char kLuaSuffix[] = ".lua";
constexpr std::size_t kLuaSuffixLength = sizeof(kLuaSuffix) - 1;

unsigned char foldLetter(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool equalFolded(const char* a, const char* b, std::size_t length) {
    for (std::size_t index = 0; index < length; ++index) {
        if (foldLetter(static_cast<unsigned char>(a[index])) != foldLetter(static_cast<unsigned char>(b[index]))) {
            return false;
        }
    }
    return true;
}

// The source name is the file name itself or ends with it as a whole path
// part, so "walker.lua" finds "ai/walker.lua" but not "skywalker.lua".
bool namesModuleFile(const char* sourceName, const char* fileName) {
    if (sourceName == nullptr) {
        return false;
    }
    std::size_t sourceLength = std::strlen(sourceName);
    std::size_t fileLength = std::strlen(fileName);
    if (fileLength == 0 || fileLength > sourceLength) {
        return false;
    }
    std::size_t start = sourceLength - fileLength;
    if (start != 0 && sourceName[start - 1] != '/' && sourceName[start - 1] != '\\') {
        return false;
    }
    return equalFolded(sourceName + start, fileName, fileLength);
}

// Coroutines of a context share its guard.
lua_State* mainContextOf(lua_State* context) {
    lua_rawgeti(context, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(context, -1);
    lua_pop(context, 1);
    return main;
}

const PScriptModule* findModule(const char* key) {
    for (const PScriptModule& module : g_modules) {
        if (module.m_name != nullptr && std::strcmp(module.m_name, key) == 0) {
            return &module;
        }
    }
    return nullptr;
}

// Loads and runs a module script; true with the module's value on top, false
// with the stack as it was.
bool runModuleScript(lua_State* context, PScript* script, const char* key) {
    const auto* bytes = reinterpret_cast<const char*>(script->m_scriptChunk64.begin());
    if (luaL_loadbufferx(context, bytes, script->m_scriptChunk64.count(), script->sourceName(), nullptr) != LUA_OK) {
        lua_pop(context, 1);
        return false;
    }
    int status = lua_pcall(context, 0, 0, 0);
    if (status != LUA_OK) {
        const char* message = lua_tostring(context, -1);
        logPrintf(3, "Call: lua_pcall failed - error code: %d\n%s\n", status,
                  message != nullptr ? message : "(no message)");
        lua_pop(context, 1);
        return false;
    }
    // A module script publishes itself as the global named after its file.
    luaL_getsubtable(context, LUA_REGISTRYINDEX, "_LOADED");
    lua_getglobal(context, key);
    lua_pushvalue(context, -1);
    lua_setfield(context, -3, key);
    lua_remove(context, -2);
    return true;
}

// Pushes the key of the name at index 1 (it lands at index 2) and answers its text.
const char* pushModuleKey(lua_State* context) {
    std::size_t nameLength = 0;
    const char* name = lua_tolstring(context, 1, &nameLength);
    const char* key = nullptr;
    std::size_t keyLength = 0;
    getScriptModuleKey(name, nameLength, &key, &keyLength);
    lua_pushlstring(context, key, keyLength);
    return lua_tostring(context, 2);
}

// The protected part of require: argument 1 is the name; one result, or none
// when the module was not found.
int requireModule(lua_State* context) {
    const char* key = pushModuleKey(context);

    luaL_getsubtable(context, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(context, -1, key);
    if (lua_istable(context, -1)) {
        return 1;
    }
    lua_pop(context, 2);

    const PScriptModule* module = findModule(key);
    if (module != nullptr && module->m_opener != nullptr) {
        luaL_requiref(context, key, module->m_opener, 1);
        return 1;
    }

    if (g_resolver != nullptr) {
        lua_pushvalue(context, 2);
        if (std::strstr(key, kLuaSuffix) == nullptr) {
            lua_pushliteral(context, ".lua");
            lua_concat(context, 2);
        }
        PScript* script = g_resolver(lua_tostring(context, -1), g_resolverUserValue);
        lua_pop(context, 1);
        if (script != nullptr && script->m_scriptChunk64.count() != 0 && runModuleScript(context, script, key)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace

PResult addScriptModule(const char* name, PScriptModuleOpener opener) {
    return g_modules.pushBack(PScriptModule{name, opener});
}

void clearScriptModules() {
    g_modules.reset();
}

std::uint32_t getScriptModuleCount() {
    return g_modules.count();
}

void setScriptModuleResolver(PScriptModuleResolver resolver, void* userValue) {
    g_resolver = resolver;
    g_resolverUserValue = userValue;
}

PScriptModuleResolver getScriptModuleResolver() {
    return g_resolver;
}

PScript* findScriptByModuleName(const char* moduleFileName, void*) {
    if (moduleFileName == nullptr) {
        return nullptr;
    }
    PSharray<PAssetReference*> references;
    if (PAssetReference::findAssetReferences(references, nullptr, nullptr, PScript::getStaticClassDescriptor()) !=
        ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < references.count(); ++index) {
        auto* script = static_cast<PScript*>(references[index]->m_asset);
        if (script != nullptr && namesModuleFile(script->m_sourceName.c_str(), moduleFileName)) {
            return script;
        }
    }
    return nullptr;
}

void getScriptModuleKey(const char* name, std::size_t nameLength, const char** key, std::size_t* keyLength) {
    const char* suffix = nullptr;
    for (std::size_t index = 0; index + kLuaSuffixLength <= nameLength; ++index) {
        if (std::memcmp(name + index, kLuaSuffix, kLuaSuffixLength) == 0) {
            suffix = name + index;
            break;
        }
    }
    if (suffix == nullptr) {
        *key = name;
        *keyLength = nameLength;
        return;
    }
    const char* start = name;
    for (const char* walk = name; walk < suffix; ++walk) {
        if (*walk == '/') {
            start = walk + 1;
        }
    }
    *key = start;
    *keyLength = static_cast<std::size_t>(suffix - start);
}

int RequireFunction(lua_State* context) {
    const char* name = luaL_checklstring(context, 1, nullptr);
    lua_settop(context, 1);
    lua_State* main = mainContextOf(context);
    if (main != g_requireContext) {
        g_requireContext = main;
        g_requireDepth = 0;
    }
    if (g_requireDepth > kMaxRequireDepth) {
        // The requires still running keep their count: each takes its own step back.
        lua_pushnil(context);
        logPrintf(1, "WARNING: Potential recursive require for module: <%s>. Aborting require.\n", name);
        return 1;
    }
    ++g_requireDepth;
    lua_pushcfunction(context, &requireModule);
    lua_pushvalue(context, 1);
    // Protected, so that the depth goes back down also when the lookup fails.
    int status = lua_pcall(context, 1, LUA_MULTRET, 0);
    if (g_requireContext == main && g_requireDepth > 0) {
        --g_requireDepth;
    }
    if (status != LUA_OK) {
        return lua_error(context);
    }
    if (lua_gettop(context) == 1) {
        logPrintf(1, "WARNING: Unable to find module: %s. \n", name);
        lua_pushnil(context);
    }
    return 1;
}

int UnrequireFunction(lua_State* context) {
    luaL_checklstring(context, 1, nullptr);
    lua_settop(context, 1);
    const char* key = pushModuleKey(context);
    luaL_getsubtable(context, LUA_REGISTRYINDEX, "_LOADED");
    lua_getfield(context, -1, key);
    if (lua_istable(context, -1)) {
        lua_pushnil(context);
        lua_setfield(context, -3, key);
        lua_pushnil(context);
        lua_setglobal(context, key);
    }
    return 0;
}

}  // namespace PScripting
}  // namespace Zizuz
