/*
 * Opens scenes, clears targets, makes and fills textures and parses float lists, in helpers that
 * do not call each other and keep no state of their own. What they change lives in the renderer,
 * texture or cluster passed in, so lifetime and call order rest with the caller. The renderer
 * helpers report the first failure among their steps, while the target's creation answers null. A
 * texture gets its dimensions first, then its mip settings, and only after that its resources or a
 * target over it.
 */
#include "framework/app/render_utilities.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/core/cluster.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"
#include "framework/core/text_helpers.h"

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

Zizuz::PResult beginSceneWithViewport(Zizuz::PRendering::PRendererBase& renderer, std::uint32_t clearFlags,
                                      std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // Each step runs only if the one before succeeded, so a failed begin leaves the rectangles
    // alone. Ending the scene is left to the caller.
    Zizuz::PResult result = renderer.beginScene(clearFlags);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setViewport(x, y, width, height);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setScissor(x, y, width, height);
    }
    return result;
}

Zizuz::PResult clearRenderTargets(Zizuz::PRendering::PRenderer& renderer, PRenderTarget* colour, PRenderTarget* depth,
                                  const float clearColour[4]) {
    if (colour == nullptr && depth == nullptr) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    std::int32_t viewport[4];
    // Copied before setViewport below replaces it; the same four values later go to both the
    // viewport and the scissor.
    std::memcpy(viewport, renderer.m_viewport, sizeof viewport);
    // The cast is unchecked, so a target must lie over a 2D texture. One without a texture gives a
    // size of 0 x 0.
    const auto* sized = static_cast<const PTexture2D*>((colour != nullptr ? colour : depth)->m_texture);
    const std::int32_t width = sized != nullptr ? static_cast<std::int32_t>(sized->m_width) : 0;
    const std::int32_t height = sized != nullptr ? static_cast<std::int32_t>(sized->m_height) : 0;
    // Both records last until the function returns, so their addresses stay valid while the
    // targets are bound.
    Zizuz::PRendering::PRenderTargetBindingRecord colourRecord;
    Zizuz::PRendering::PRenderTargetBindingRecord depthRecord;
    Zizuz::PResult result = renderer.setColourTarget(
        colour != nullptr ? &Zizuz::PRendering::initRenderTargetBinding(colourRecord, colour, 0) : nullptr, 0);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    result = renderer.setDepthTarget(depth != nullptr ? &Zizuz::PRendering::initRenderTargetBinding(depthRecord, depth, 0)
                                                      : nullptr);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Only bound targets are cleared: both give 0x3, depth alone 0x2.
    const std::uint32_t flags = (colour != nullptr ? 0x1u : 0u) | (depth != nullptr ? 0x2u : 0u);
    // All three calls run, left to right, while the array is built; the loop then keeps the first
    // failure, which prevents the scene below from starting.
    const Zizuz::PResult steps[] = {
        renderer.setViewport(0, 0, width, height), renderer.setScissor(0, 0, width, height),
        renderer.setClearColour(clearColour[0], clearColour[1], clearColour[2], clearColour[3])};
    for (const Zizuz::PResult step : steps) {
        if (result == Zizuz::ZE_RESULT_NO_ERROR) {
            result = step;
        }
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        // An empty scene does the clearing: beginScene gets the flags, and nothing is drawn before
        // endScene.
        result = renderer.beginScene(flags);
        if (result == Zizuz::ZE_RESULT_NO_ERROR) {
            result = renderer.endScene();
        }
    }
    // Whatever happened, the targets go and the caller's rectangle returns.
    const Zizuz::PResult unbindColour = colour != nullptr ? renderer.setColourTarget(nullptr, 0) : Zizuz::ZE_RESULT_NO_ERROR;
    const Zizuz::PResult unbindDepth = depth != nullptr ? renderer.setDepthTarget(nullptr) : Zizuz::ZE_RESULT_NO_ERROR;
    const Zizuz::PResult restoreViewport = renderer.setViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    const Zizuz::PResult restoreScissor = renderer.setScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    // An earlier error wins; one from the restoring calls is reported only when the clear itself
    // succeeded.
    for (const Zizuz::PResult step : {unbindColour, unbindDepth, restoreViewport, restoreScissor}) {
        if (result == Zizuz::ZE_RESULT_NO_ERROR) {
            result = step;
        }
    }
    return result;
}

Zizuz::PResult fillTexture(PTexture2D* texture, std::uint32_t width, std::uint32_t height, std::uint32_t value) {
    if (texture == nullptr) {
        return Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    Zizuz::PResult result =
        texture->setDimensions(width, height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"), 0);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    // A dynamic texture has its one level only.
    texture->m_textureFlags &= ~PTexture2D::kFlagAutomaticMipmaps;
    if ((texture->m_textureFlags & PTexture2D::kFlagPlaceholder) != 0) {
        return Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // Mapping needs the resources; a texture that already has them skips this.
    if (!texture->isCreated()) {
        result = texture->createResources();
        if (result != Zizuz::ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    Zizuz::PRendering::PTextureMapping mapping{};
    std::uint32_t copy = 0;
    // copy receives the number of the mapped buffer, which unmapCopy needs to close the same one.
    result = PTexture2D::mapNextBuffer(*texture, mapping, &copy);
    if (result != Zizuz::ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t row = 0; row < height; ++row) {
        // Rows are found by the mapped pitch because the driver may pad them: at width 100 and
        // pitch 512, row 2 starts at byte 1024, not 800.
        std::uint8_t* line = mapping.m_levels[0] + std::size_t{row} * mapping.m_rowPitches[0];
        for (std::uint32_t column = 0; column < width; ++column) {
            // The bytes go out in memory order, so on a little-endian machine the lowest byte is
            // red: 0xFF0000FF fills with opaque red.
            std::memcpy(line + std::size_t{column} * 4, &value, 4);
        }
    }
    return texture->unmapCopy(copy);
}

PRenderTarget* createRenderTarget(Zizuz::PCluster& cluster, std::uint32_t width, std::uint32_t height,
                                  Zizuz::PRendering::PTextureFormatBase* format, std::uint32_t mipSetting,
                                  std::uint8_t sampleCount) {
    void* textureSlot = cluster.create(1, PTexture2D::getStaticClassDescriptor(), 0);
    if (textureSlot == nullptr) {
        return nullptr;
    }
    // The slot is a PBase pointer held as void*, so it is cast to PBase first; the second cast can
    // then adjust the address if the base is not at the start of the class.
    auto* texture = static_cast<PTexture2D*>(static_cast<Zizuz::PBase*>(textureSlot));
    if (texture->setDimensions(width, height, format, 0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    // The flag and the count are set before updateMipCount, so it works on the final values.
    texture->m_textureFlags &= ~PTexture2D::kFlagAutomaticMipmaps;
    texture->m_mipmapCount = mipSetting;
    (void)texture->updateMipCount();
    // A target has no default construction: its slot is built over the texture.
    void* targetSlot = cluster.allocateObject(PRenderTarget::getStaticClassDescriptor(), 1);
    if (targetSlot == nullptr) {
        return nullptr;
    }
    // Placement new needs the start of the whole object, which this cast finds from the base
    // pointer.
    PRenderTarget* place = static_cast<PRenderTarget*>(static_cast<Zizuz::PBase*>(targetSlot));
    auto* target = ::new (static_cast<void*>(place)) PRenderTarget(texture);
    target->m_msaaType = sampleCount;
    return target;
}

std::int32_t setTextureMipMode(PTexture2D* texture, std::int32_t mode) {
    if (texture == nullptr) {
        return 1;
    }
    // Both modes act alike, and the flag is cleared first so that the recount sees it.
    if (mode == 0 || mode == 1) {
        texture->m_textureFlags &= ~PTexture2D::kFlagAutomaticMipmaps;
        (void)texture->updateMipCount();
    }
    return 0;
}

std::uint32_t parseFloatList(float* out, std::uint32_t count, const char* text) {
    // Zeroing first gives a short text a defined tail: "1, 2" with a count of 4 leaves 1, 2, 0, 0
    // and returns 2.
    for (std::uint32_t n = 0; n < count; ++n) {
        out[n] = 0.0f;
    }
    std::uint32_t stored = 0;
    // A null text is accepted and stores nothing; nextToken's result is where the next round
    // continues, and null ends the loop.
    while (text != nullptr && stored < count) {
        char token[31];
        text = nextToken(token, sizeof token, text, ", \t;\"");
        // strtod would read an empty token as 0, so the loop stops before that is stored and
        // counted.
        if (token[0] == '\0') {
            break;
        }
        // A token that is not a number becomes 0 and still counts: "1 x 3" stores 1, 0, 3.
        out[stored++] = static_cast<float>(std::strtod(token, nullptr));
    }
    return stored;
}
