// Small render helpers the game's passes share: a scene opened with its
// viewport, targets cleared outside the frame, a render target made with its
// texture in a cluster, a texture's mip mode, a texture filled with one
// value, the full-screen triangle and quad; and two unrelated helpers, a
// millisecond busy wait and a parser of delimited float lists.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "framework/core/spin_wait.h"

namespace Zizuz {
class PCluster;
namespace PGeometry {
class PRenderDataType;
}
namespace PRendering {
class PMaterial;
class PMeshInstance;
class PRenderer;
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

// Clears the colour target (bit 0) and the depth target (bit 1) outside the
// frame, over the colour target's size (else the depth target's), then
// unbinds them and restores the viewport and scissor. 0 at once when both
// are null; else the first failure.
Zizuz::PResult clearRenderTargets(Zizuz::PRendering::PRenderer& renderer, Zizuz::PRendering::PRenderTarget* colour,
                                  Zizuz::PRendering::PRenderTarget* depth, const float clearColour[4]);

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

// Makes the texture width x height of 32-bit texels, one level, and writes
// the value into every texel of its next copy, which becomes current. 7 for
// the placeholder texture, else the first failure.
Zizuz::PResult fillTexture(Zizuz::PRendering::PTexture2D* texture, std::uint32_t width, std::uint32_t height,
                           std::uint32_t value);

// Meshes that cover the screen once, in the cluster, drawn with the
// material: positions (three floats, of the caller's semantic and index)
// and texture coordinates. The triangle (primitive code 2) reaches past the
// screen; the quad (code 3) has four corners. flip puts texture row 0 at
// y = 1. Null when an object cannot be made or the streams not filled.
Zizuz::PRendering::PMeshInstance* createFullScreenTriangle(Zizuz::PCluster& cluster,
                                                           Zizuz::PRendering::PMaterial* material, bool flip,
                                                           Zizuz::PGeometry::PRenderDataType* positionSemantic,
                                                           std::uint8_t positionIndex);
Zizuz::PRendering::PMeshInstance* createFullScreenQuad(Zizuz::PCluster& cluster, Zizuz::PRendering::PMaterial* material,
                                                       bool flip, Zizuz::PGeometry::PRenderDataType* positionSemantic,
                                                       std::uint8_t positionIndex);

// Zeroes count values, then stores the floats of the text's tokens
// (delimited by ", \t;\"", at most 30 characters each) until count are
// stored or the text ends; the number stored.
std::uint32_t parseFloatList(float* out, std::uint32_t count, const char* text);
