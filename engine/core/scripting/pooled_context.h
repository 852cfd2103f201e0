// Pooled script contexts: a context that lives entirely inside one memory
// block, with an image of the block taken right after the context was set up.
// Copying the image back resets the context to that state in one copy.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"

struct lua_State;

namespace Zizuz {
namespace PScripting {

struct PPooledScriptContext {
    PArray<unsigned char> m_block;
    // The used front of the block as it was when the context was new.
    PArray<unsigned char> m_image;
    lua_State* m_context = nullptr;
};
static_assert(sizeof(PPooledScriptContext) == 40, "two byte arrays and the context");

// The smallest block a context with the engine's libraries fits in.
inline constexpr std::uint32_t kMinimumPooledContextSize = 0x20000;

// Builds a fresh context in a block of blockSize bytes and takes its image.
// 5 for a block below the minimum, 13 when the block, the image or the
// context cannot be made (the pooled context is left empty).
PResult createPooledScriptContext(PPooledScriptContext& pooled, std::uint32_t blockSize);
// Puts the context back into the state of its image.
void restorePooledScriptContext(PPooledScriptContext& pooled);
// Frees block and image; the context goes with its block.
void releasePooledScriptContext(PPooledScriptContext& pooled);

}  // namespace PScripting
}  // namespace Zizuz
