// The script asset class, chunk loading and the collection of function names.
#include "engine/core/scripting/script.h"

#include <algorithm>
#include <cstring>

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/scripting/lua_api.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Logs the script's error on top and pops it; answers 9.
PResult reportFailedRun(lua_State* context, const char* operation, int status) {
    const char* message = lua_tostring(context, -1);
    logPrintf(3, "%s: lua_pcall failed - error code: %d\n%s\n", operation, status,
              message != nullptr ? message : "(no message)");
    // The pop comes last because the message text belongs to the Lua string on the stack, which
    // may be collected once it is gone.
    lua_pop(context, 1);
    return ZE_RESULT_UNKNOWN_ERROR;
}

// Both texts must be non-null for strcmp. Capitals sort before small letters: "Zoom" comes before
// "apple" because 'Z' is 90 and 'a' is 97.
bool lessInBytes(const PString& a, const PString& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PScript, PClassDescriptorConcrete, PBase, "PScript")
void PScript::describeClass(PClassDescriptor* descriptor) {
    // Scripts see none of it: the chunk and the names belong to the loader.
    constexpr std::uint32_t hidden = PClassMember::kFlagHidden;
    ZIZUZ_DATA_MEMBER(PScript, m_scriptChunk32, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_scriptChunk64, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_functionNames, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_onLoadEntryPoint, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_onUnloadEntryPoint, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_defaultEntryPoint, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_sourceName, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_isPersistent, hidden);
    ZIZUZ_DATA_MEMBER(PScript, m_executionInterval, hidden);
}

PScript::~PScript() {
    PString::release(m_onLoadEntryPoint.m_buffer);
    PString::release(m_onUnloadEntryPoint.m_buffer);
    PString::release(m_defaultEntryPoint.m_buffer);
    PString::release(m_sourceName.m_buffer);
}

const char* PScript::sourceName() const {
    const char* name = m_sourceName.c_str();
    return name != nullptr ? name : "";
}

// A -1 from findName can be passed straight in and gives null.
const char* PScript::functionName(std::int32_t index) const {
    if (index < 0 || static_cast<std::uint32_t>(index) >= m_functionNames.count()) {
        return nullptr;
    }
    return m_functionNames[static_cast<std::uint32_t>(index)].c_str();
}

std::int32_t findName(const PArray<PString>& names, const char* name, std::uint32_t start) {
    for (std::uint32_t index = start; index < names.count(); ++index) {
        const char* text = names[index].c_str();
        if (text == nullptr) {
            continue;
        }
        // text is non-null here, so a null name fails both tests and the search ends in -1. With
        // {"init", "tick", "init"} and "init", start 0 gives 0 and start 1 gives 2; to go on after
        // a hit, pass its index plus one.
        if (text == name || (name != nullptr && std::strcmp(text, name) == 0)) {
            return static_cast<std::int32_t>(index);
        }
    }
    return -1;
}

bool loadScriptChunk(lua_State* context, PScript* script) {
    if (script == nullptr || script->m_scriptChunk64.count() == 0) {
        return false;
    }
    const auto* bytes = reinterpret_cast<const char*>(script->m_scriptChunk64.begin());
    // The null mode lets Lua accept source text as well as precompiled chunks.
    if (luaL_loadbufferx(context, bytes, script->m_scriptChunk64.count(), script->sourceName(), nullptr) != LUA_OK) {
        // Popping the message leaves the stack as it was on entry, so after false the caller has
        // nothing to clean up.
        lua_pop(context, 1);
        return false;
    }
    return true;
}

PResult RunScriptForRequire(lua_State* context) {
    // The call consumes the chunk function. A failure puts one message in its place, which
    // reportFailedRun pops, so either way the stack ends one lower than on entry.
    int status = lua_pcall(context, 0, 0, 0);
    return status == LUA_OK ? ZE_RESULT_NO_ERROR : reportFailedRun(context, "RunScriptForRequire", status);
}

PResult GetScriptFunctionNames(lua_State* context, PArray<PString>& names) {
    // The run has to come first: the chunk's global functions exist only once its statements have
    // executed. A failed run returns before the reset, so names keeps its old content.
    int status = lua_pcall(context, 0, 0, 0);
    if (status != LUA_OK) {
        return reportFailedRun(context, "GetScriptFunctionNames", status);
    }
    names.reset();
    lua_rawgeti(context, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    // The nil key starts the walk. Each successful lua_next then leaves the key at -2 and its
    // value at -1, above the globals table.
    lua_pushnil(context);
    while (lua_next(context, -2) != 0) {
        // Script functions only: library functions are C functions.
        if (lua_type(context, -2) == LUA_TSTRING && lua_isfunction(context, -1) &&
            lua_tocfunction(context, -1) == nullptr) {
            PString name;
            // The key is known to be a string by now. On a number key lua_tostring would convert
            // it in place and confuse the next lua_next.
            name.m_buffer = const_cast<char*>(lua_tostring(context, -2));
            if (names.pushBack(name) != ZE_RESULT_NO_ERROR) {
                logPrintf(3, "GetScriptFunctionNames: out of memory for the function names\n");
            }
        }
        // Only the value goes; lua_next needs the key to find the following entry.
        lua_pop(context, 1);
    }
    // The last lua_next has already popped its key, so this removes the globals table.
    lua_pop(context, 1);
    // Lua walks a table in no defined order; sorting gives each function the same index whenever
    // the set of names is the same.
    std::sort(names.begin(), names.end(), &lessInBytes);
    return ZE_RESULT_NO_ERROR;
}

bool loadScriptIntoContext(lua_State* context, PScript* script) {
    if (!loadScriptChunk(context, script)) {
        return false;
    }
    lua_pushlightuserdata(context, script);
    // Setting the global pops the pointer, which puts the chunk function back on top for the run.
    // It is set before the run so that the chunk's own top-level code can already read it.
    lua_setglobal(context, "zizuz_pscript");
    // The first context of a script without names collects them; later ones find the list filled
    // and just run the chunk. A script that defines no global functions keeps a count of 0 and is
    // collected again on each load.
    PResult result = script->m_functionNames.count() != 0 ? RunScriptForRequire(context)
                                                          : GetScriptFunctionNames(context, script->m_functionNames);
    return result == ZE_RESULT_NO_ERROR;
}

}  // namespace PScripting
}  // namespace Zizuz
