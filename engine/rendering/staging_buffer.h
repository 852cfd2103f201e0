// The renderer's one scratch block through which cluster GPU data passes:
// it only grows, and the index, vertex and texture data share it in turn.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {

enum class PStagingBufferPurpose : std::uint32_t { Index = 0, Vertex = 1, Texture = 2 };

// The block when it holds size bytes already; otherwise a fresh block of
// exactly size bytes, 16-byte aligned, with a log line either way; null (and
// no block) when that cannot be had. The caller never frees it.
void* getLoadScratchBuffer(std::uint32_t size, PStagingBufferPurpose purpose);
// Frees the block (engine shutdown and tests).
void freeLoadScratchBuffer();

}  // namespace PRendering
}  // namespace Zizuz
