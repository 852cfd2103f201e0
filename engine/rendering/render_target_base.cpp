// Render targets and textures pointing at each other, and the binding record.
#include "engine/rendering/render_target_base.h"

#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PRendering {

// Keeps a render target and its texture pointing at each other, and fills the records that hand a
// target to the renderer. The constructor flags the texture and may enter the target in it;
// detachFromTexture, which the destructor calls, undoes this only for the target on record. The
// size query reads the texture through the type that the target's kind selects.
ZIZUZ_DEFINE_CLASS(PRenderTargetBase, PClassDescriptorAbstract, Zizuz::PBase, "PRenderTargetBase")
void PRenderTargetBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PRenderTargetBase, m_msaaType, PClassMember::kFlagReadOnly);
    ZIZUZ_DATA_MEMBER(PRenderTargetBase, m_renderTargetFlags, PClassMember::kFlagReadOnly);
}

PRenderTargetBase::PRenderTargetBase(PTextureCommonBase* texture) : m_texture(texture) {
    if (texture == nullptr) {
        return;
    }
    texture->m_textureFlags |= PTextureCommonBase::kFlagRenderTarget;
    PRenderTargetBase* recorded = texture->m_renderTarget;
    // A recorded 2D target of this same texture gives way to the newer one. If the record stays
    // with another target, this one still points at the texture, but detaching it later changes
    // nothing.
    if (recorded == nullptr || (recorded->m_kind == kKind2D && recorded->m_texture == texture)) {
        texture->m_renderTarget = this;
    }
}

void PRenderTargetBase::detachFromTexture() {
    // The last test protects a texture whose record has passed to a newer target: destroying the
    // older one leaves flag and record alone. It reads the texture, which must therefore outlive a
    // target still pointing at it.
    if (m_kind > kKindCubeMap || m_texture == nullptr || m_texture->m_renderTarget != this) {
        return;
    }
    m_texture->m_textureFlags &= ~PTextureCommonBase::kFlagRenderTarget;
    m_texture->m_renderTarget = nullptr;
    m_texture = nullptr;
}

PRenderTargetBindingRecord& initRenderTargetBinding(PRenderTargetBindingRecord& record, PRenderTarget* target,
                                                    std::uint32_t mipLevel) {
    record = {target, 0, mipLevel, 0, 1};
    return record;
}

PRenderTargetBindingRecord& clearRenderTargetBinding(PRenderTargetBindingRecord& record) {
    record = {nullptr, 0, 0, 0, 1};
    return record;
}

bool getRenderTargetDrawableSize(const PRenderTargetBase& target, std::uint32_t* width, std::uint32_t* height) {
    const PTextureCommonBase* texture = target.m_texture;
    if (texture == nullptr) {
        return false;
    }
    // The kind alone picks the cast, so m_kind must match the texture's real type. Where the
    // result is false, width and height are not written.
    switch (target.m_kind) {
        case PRenderTargetBase::kKind2D:
            *width = static_cast<const PTexture2DBase*>(texture)->m_width;
            *height = static_cast<const PTexture2DBase*>(texture)->m_height;
            return true;
        case PRenderTargetBase::kKind3D:
            *width = static_cast<const PTexture3DBase*>(texture)->m_width;
            *height = static_cast<const PTexture3DBase*>(texture)->m_height;
            return true;
        case PRenderTargetBase::kKindCubeMap:
            *width = *height = static_cast<const PTextureCubeMapBase*>(texture)->m_size;
            return true;
        default:
            return false;
    }
}

}  // namespace PRendering
}  // namespace Zizuz
