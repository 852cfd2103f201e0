#include "framework/app/render_utilities.h"

#include <cstdlib>
#include <new>

#include "engine/core/cluster.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/renderer_base.h"
#include "framework/core/text_helpers.h"
#include "platform/os/clock.h"

using Zizuz::PRendering::PRenderTarget;
using Zizuz::PRendering::PTexture2D;

Zizuz::PResult beginSceneWithViewport(Zizuz::PRendering::PRendererBase& renderer, std::uint32_t clearFlags,
                                      std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    Zizuz::PResult result = renderer.beginScene(clearFlags);
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setViewport(x, y, width, height);
    }
    if (result == Zizuz::ZE_RESULT_NO_ERROR) {
        result = renderer.setScissor(x, y, width, height);
    }
    return result;
}

PRenderTarget* createRenderTarget(Zizuz::PCluster& cluster, std::uint32_t width, std::uint32_t height,
                                  Zizuz::PRendering::PTextureFormatBase* format, std::uint32_t mipSetting,
                                  std::uint8_t sampleCount) {
    void* textureSlot = cluster.create(1, PTexture2D::getStaticClassDescriptor(), 0);
    if (textureSlot == nullptr) {
        return nullptr;
    }
    auto* texture = static_cast<PTexture2D*>(static_cast<Zizuz::PBase*>(textureSlot));
    if (texture->setDimensions(width, height, format, 0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    texture->m_textureFlags &= ~PTexture2D::kFlagAutomaticMipmaps;
    texture->m_mipmapCount = mipSetting;
    (void)texture->updateMipCount();
    // A target has no default construction: its slot is built over the texture.
    void* targetSlot = cluster.allocateObject(PRenderTarget::getStaticClassDescriptor(), 1);
    if (targetSlot == nullptr) {
        return nullptr;
    }
    PRenderTarget* place = static_cast<PRenderTarget*>(static_cast<Zizuz::PBase*>(targetSlot));
    auto* target = ::new (static_cast<void*>(place)) PRenderTarget(texture);
    target->m_msaaType = sampleCount;
    return target;
}

std::int32_t setTextureMipMode(PTexture2D* texture, std::int32_t mode) {
    if (texture == nullptr) {
        return 1;
    }
    if (mode == 0 || mode == 1) {
        texture->m_textureFlags &= ~PTexture2D::kFlagAutomaticMipmaps;
        (void)texture->updateMipCount();
    }
    return 0;
}

void spinWait(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        __builtin_ia32_pause();
        return;
    }
    const std::uint32_t start = Platform::getMilliseconds();
    while (Platform::getMilliseconds() - start < milliseconds) {
        __builtin_ia32_pause();
    }
}

std::uint32_t parseFloatList(float* out, std::uint32_t count, const char* text) {
    for (std::uint32_t n = 0; n < count; ++n) {
        out[n] = 0.0f;
    }
    std::uint32_t stored = 0;
    while (text != nullptr && stored < count) {
        char token[31];
        text = nextToken(token, sizeof token, text, ", \t;\"");
        if (token[0] == '\0') {
            break;
        }
        out[stored++] = static_cast<float>(std::strtod(token, nullptr));
    }
    return stored;
}
