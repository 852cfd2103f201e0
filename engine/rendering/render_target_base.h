// The platform-independent part of a render target: the texture it draws
// into, its kind, its multisample count and its resolve flag; and the
// binding record by which callers hand a target to the renderer.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/rendering/texture_base.h"

namespace Zizuz {
namespace PRendering {

class PRenderTarget;
struct PRenderTargetBinding;

class PRenderTargetBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint8_t kKind2D = 0;
    static constexpr std::uint8_t kKind3D = 1;
    static constexpr std::uint8_t kKindCubeMap = 2;
    static constexpr std::int32_t kFlagResolve = 0x1;

    // A 2D target over the texture, single-sampled, resolving. The texture
    // becomes a render-target texture and records this target unless it
    // records one of another kind.
    explicit PRenderTargetBase(PTextureCommonBase* texture);
    // Detaches from the texture.
    ~PRenderTargetBase() { detachFromTexture(); }
    PRenderTargetBase(const PRenderTargetBase&) = delete;
    PRenderTargetBase& operator=(const PRenderTargetBase&) = delete;

    // When the texture records this target: clears its render-target flag
    // and its record, and forgets the texture. Otherwise nothing.
    void detachFromTexture();
    bool resolves() const { return (m_renderTargetFlags & kFlagResolve) != 0; }

    PTextureCommonBase* m_texture;
    // A label for debugging; null unless a factory names the target.
    const char* m_name = nullptr;
    std::uint8_t m_kind = kKind2D;
    // Samples per pixel; 0 and 1 mean none.
    std::uint8_t m_msaaType = 0;
    std::int32_t m_renderTargetFlags = kFlagResolve;
};

// The record callers fill to hand a target to the renderer: the target (or
// null), the cube face, the mip level and two reserved fields (0 and 1).
struct PRenderTargetBindingRecord {
    PRenderTarget* m_target = nullptr;
    std::uint32_t m_face = 0;
    std::uint32_t m_mipLevel = 0;
    std::uint32_t m_reservedWord = 0;
    std::uint8_t m_reservedByte = 1;
};
static_assert(sizeof(PRenderTargetBindingRecord) == 24, "copied as one 24-byte block");

PRenderTargetBindingRecord& initRenderTargetBinding(PRenderTargetBindingRecord& record, PRenderTarget* target,
                                                    std::uint32_t mipLevel);
PRenderTargetBindingRecord& clearRenderTargetBinding(PRenderTargetBindingRecord& record);

// The size drawn into at mip 0: the texture's width and height for the 2D
// and 3D kinds, the face size for cube maps. False without a texture or for
// another kind.
bool getRenderTargetDrawableSize(const PRenderTargetBase& target, std::uint32_t* width, std::uint32_t* height);

}  // namespace PRendering
}  // namespace Zizuz
