// Script contexts: Lua states created with the engine's allocator, the
// engine's libraries and globals, and the engine value types.
#pragma once

#include <cstddef>

struct lua_State;

namespace Zizuz {
namespace PScripting {

class PScript;

// The allocator form the script library takes.
using PScriptAllocator = void* (*)(void* userData, void* block, std::size_t oldSize, std::size_t newSize);

// Blocks of the engine heap at 16-byte alignment. A new size of 0 frees the
// block and answers null; otherwise a new block receives the old contents
// (the smaller size) and the old block is freed. When memory runs short the
// answer is null and the old block stays valid, except that a block that
// shrinks is kept as it is, so shrinking never fails.
void* scriptAllocator(void* userData, void* block, std::size_t oldSize, std::size_t newSize);

// A new context, or null after closing a half-built one: base, table,
// package, coroutine, io, os, string and debug as globals, math, bit32 and
// string in the preload table; the "Zizuz" namespace object and the
// "ZizuzObject", "Vector" and "Matrix" types; the globals require, unrequire,
// rawptr, profile and print. With a script, the script is loaded and run in
// the context; a script without chunk, or one that fails to load or run,
// gives null. allocatorData is handed to the allocator.
lua_State* createScriptContext(PScript* script = nullptr, PScriptAllocator allocator = &scriptAllocator,
                               void* allocatorData = nullptr);
// Closes the context; every value in it goes, no engine object is touched.
void destroyScriptContext(lua_State* context);

}  // namespace PScripting
}  // namespace Zizuz
