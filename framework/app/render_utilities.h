// Small render helpers the game's passes share: a scene opened with its
// viewport, a render target made with its texture in a cluster, a texture's
// mip mode; and two unrelated helpers, a millisecond busy wait and a parser
// of delimited float lists.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {
class PCluster;
namespace PRendering {
class PRendererBase;
class PRenderTarget;
class PTexture2D;
class PTextureFormatBase;
}  // namespace PRendering
}  // namespace Zizuz

// Begins the scene with the clear flags, then sets viewport and scissor to
// the rectangle; the first failure.
Zizuz::PResult beginSceneWithViewport(Zizuz::PRendering::PRendererBase& renderer, std::uint32_t clearFlags,
                                      std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

// A 2D texture of the size and format (no automatic mipmaps, mipSetting
// levels below the top) and a render target over it, both in the cluster,
// the target keeping the sample count (0 and 1: none). Null when either
// cannot be made.
Zizuz::PRendering::PRenderTarget* createRenderTarget(Zizuz::PCluster& cluster, std::uint32_t width,
                                                     std::uint32_t height,
                                                     Zizuz::PRendering::PTextureFormatBase* format,
                                                     std::uint32_t mipSetting, std::uint8_t sampleCount);

// Modes 0 and 1 turn automatic mipmaps off and recompute the mip count;
// other modes change nothing. 1 for no texture, else 0.
std::int32_t setTextureMipMode(Zizuz::PRendering::PTexture2D* texture, std::int32_t mode);

// Busy-waits until the millisecond clock advanced by the count (0: one pause).
void spinWait(std::uint32_t milliseconds);

// Zeroes count values, then stores the floats of the text's tokens
// (delimited by ", \t;\"", at most 30 characters each) until count are
// stored or the text ends; the number stored.
std::uint32_t parseFloatList(float* out, std::uint32_t count, const char* text);
