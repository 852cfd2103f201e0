// The capture targets: their GPU resources go before their members do
// (slots in reverse order, then the cameras).
#include "engine/lighting/pbr_render_buffers.h"

#include "engine/d3d11/device_context_lock.h"

namespace Zizuz {
namespace PPBR {

// Registers the capture buffers as abstract classes and releases their textures in the
// destructors. Each destructor walks its own slots, and a slot takes the device context lock only
// when its texture exists.
ZIZUZ_DEFINE_CLASS(PPBRRenderBufferBase, PClassDescriptorAbstract, PBase, "PPBRRenderBufferBase")
ZIZUZ_DEFINE_CLASS(PPBRDeferredRenderBuffer, PClassDescriptorAbstract, PPBRRenderBufferBase, "PPBRDeferredRenderBuffer")
ZIZUZ_DEFINE_CLASS(PPBRCubeMapRenderBuffer, PClassDescriptorAbstract, PPBRRenderBufferBase, "PPBRCubeMapRenderBuffer")
ZIZUZ_DEFINE_CLASS(PPBRStackedCubeFaceRenderBuffer, PClassDescriptorAbstract, PPBRRenderBufferBase, "PPBRStackedCubeFaceRenderBuffer")
void PPBRRenderBufferBase::describeClass(PClassDescriptor*) {}
void PPBRDeferredRenderBuffer::describeClass(PClassDescriptor*) {}
void PPBRCubeMapRenderBuffer::describeClass(PClassDescriptor*) {}
void PPBRStackedCubeFaceRenderBuffer::describeClass(PClassDescriptor*) {}

void PPBRTextureSlot::releaseResources() {
    if (m_texture.isCreated()) {
        // The lock is held per texture rather than across a whole slot loop, so callers do not
        // need it.
        PDeviceContextLockGuard lock;
        m_texture.releaseResources();
    }
}

PPBRDeferredRenderBuffer::~PPBRDeferredRenderBuffer() {
    for (PPBRTextureSlot& slot : m_slots) {
        slot.releaseResources();
    }
}

PPBRCubeMapRenderBuffer::~PPBRCubeMapRenderBuffer() {
    // The cube texture is not part of a slot, so it needs its own check and lock. After this body
    // the members are destroyed in reverse order of declaration: slots, cube target, cube texture,
    // then the base's cameras.
    if (m_cubeTexture.isCreated()) {
        PDeviceContextLockGuard lock;
        m_cubeTexture.releaseResources();
    }
    for (PPBRTextureSlot& slot : m_slots) {
        slot.releaseResources();
    }
}

PPBRStackedCubeFaceRenderBuffer::~PPBRStackedCubeFaceRenderBuffer() {
    for (PPBRTextureSlot& slot : m_slots) {
        slot.releaseResources();
    }
}

}  // namespace PPBR
}  // namespace Zizuz
