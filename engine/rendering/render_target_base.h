// The platform-independent part of a render target: the texture it draws
// into, its kind, its multisample count and its resolve flag.
#pragma once

#include <cstdint>

#include "engine/rendering/texture_base.h"

namespace Zizuz {
namespace PRendering {

class PRenderTarget;

class PRenderTargetBase {
public:
    static constexpr std::uint8_t kKind2D = 0;
    static constexpr std::uint8_t kKind3D = 1;
    static constexpr std::uint8_t kKindCubeMap = 2;
    static constexpr std::uint32_t kFlagResolve = 0x1;

    // A 2D target over the texture, single-sampled, resolving; the texture
    // becomes a render-target texture. The concrete target links itself to
    // the texture (linkTexture).
    explicit PRenderTargetBase(PTextureCommonBase* texture) : m_texture(texture) {
        if (texture != nullptr) {
            texture->m_textureFlags |= PTextureCommonBase::kFlagRenderTarget;
        }
    }
    PRenderTargetBase(const PRenderTargetBase&) = delete;
    PRenderTargetBase& operator=(const PRenderTargetBase&) = delete;

    // The texture draws through this target unless another target has it.
    void linkTexture(PRenderTarget* self) {
        if (m_texture != nullptr && m_texture->m_renderTarget == nullptr) {
            m_texture->m_renderTarget = self;
        }
    }
    void detachFromTexture(PRenderTarget* self) {
        if (m_texture != nullptr && m_texture->m_renderTarget == self) {
            m_texture->m_renderTarget = nullptr;
        }
    }
    bool resolves() const { return (m_flags & kFlagResolve) != 0; }

    PTextureCommonBase* m_texture;
    std::uint8_t m_kind = kKind2D;
    std::uint8_t m_multisampleCount = 0;
    std::uint32_t m_flags = kFlagResolve;
};

}  // namespace PRendering
}  // namespace Zizuz
