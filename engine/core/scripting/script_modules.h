// The script-side module system: the list of library modules that require
// opens by name, the resolver that maps a module file name to a loaded
// script, and the require and unrequire globals of every context.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/result.h"

struct lua_State;

namespace Zizuz {
namespace PScripting {

class PScript;

using PScriptModuleOpener = int (*)(lua_State* context);
// Maps a module file name ("walker.lua") to a loaded script, or null.
using PScriptModuleResolver = PScript* (*)(const char* moduleFileName, void* userValue);

// One (name, opener) pair of the module list.
struct PScriptModule {
    const char* m_name;
    PScriptModuleOpener m_opener;
};
static_assert(sizeof(PScriptModule) == 16, "a name and an opener");

// Appends a module; the name is not copied. 13 when the list cannot grow
// (it is unchanged then).
PResult addScriptModule(const char* name, PScriptModuleOpener opener);
// Frees the module list.
void clearScriptModules();
std::uint32_t getScriptModuleCount();

// The installed resolver; null removes it.
void setScriptModuleResolver(PScriptModuleResolver resolver, void* userValue);
PScriptModuleResolver getScriptModuleResolver();

// The default resolver: the first script of the asset registry whose source
// name is the file name, or ends with it right after a '/' or '\', with letter
// case ignored.
PScript* findScriptByModuleName(const char* moduleFileName, void* userValue);

// The key of a module name: with ".lua" in it, the text between the last '/'
// before the first ".lua" and that ".lua"; else the whole name. Writes the
// key's start and length.
void getScriptModuleKey(const char* name, std::size_t nameLength, const char** key, std::size_t* keyLength);

// require deeper than this many nested calls in one context is refused.
inline constexpr std::int32_t kMaxRequireDepth = 20;

// require(name): the module's value, or nil with a warning.
int RequireFunction(lua_State* context);
// unrequire(name): forgets a loaded module and its global.
int UnrequireFunction(lua_State* context);

}  // namespace PScripting
}  // namespace Zizuz
