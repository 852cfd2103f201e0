// Script assets: the compiled chunk of a script with the names of its
// functions, as clusters carry it, and the loading and first run of a chunk
// in a script context.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"

struct lua_State;

namespace Zizuz {
namespace PScripting {

class PScript : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PScript() = default;
    // Frees the owned texts; the arrays free their own buffers.
    ~PScript();
    PScript(const PScript&) = delete;
    PScript& operator=(const PScript&) = delete;

    // The source name, "" when the script has none (for log lines).
    const char* sourceName() const;
    // The function name at index, null outside the list.
    const char* functionName(std::int32_t index) const;

    PArray<unsigned char> m_scriptChunk32;
    // The chunk this program loads.
    PArray<unsigned char> m_scriptChunk64;
    // The script's global functions in byte order; entry points are indices into it.
    PArray<PString> m_functionNames;
    PString m_onLoadEntryPoint;
    PString m_onUnloadEntryPoint;
    PString m_defaultEntryPoint;
    // The chunk name of Lua messages and the key of module lookups.
    PString m_sourceName;
    // Runs in a context of its own that lives with its owner; else in a pooled one.
    bool m_isPersistent = false;
    std::uint32_t m_executionInterval = 1;
};

// The first index at or after start whose string is name (the same text
// pointer, or equal texts); strings without text never match. -1 when none
// does or start lies at or past the end.
std::int32_t findName(const PArray<PString>& names, const char* name, std::uint32_t start = 0);

// Loads the script's 64-bit chunk, named after its source name, and leaves
// the chunk function on top; false without chunk data or when the chunk does
// not load (the message is popped, not logged).
bool loadScriptChunk(lua_State* context, PScript* script);
// Runs the function on top without arguments or results: 0, or 9 after
// logging the script's error.
PResult RunScriptForRequire(lua_State* context);
// Runs the chunk on top as above, then replaces names by every global Lua
// function of the context, sorted in byte order.
PResult GetScriptFunctionNames(lua_State* context, PArray<PString>& names);
// A new context's script: the chunk loaded, "zizuz_pscript" set to the
// script and the chunk run once (filling the function names when the script
// has none yet). False when any step fails.
bool loadScriptIntoContext(lua_State* context, PScript* script);

}  // namespace PScripting
}  // namespace Zizuz
