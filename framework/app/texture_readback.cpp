// Texture read-back: resources made on demand, pending GPU work waited for,
// then a copy through the back end.
#include "framework/app/texture_readback.h"

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/render_thread_identity.h"

int readTexturePixels(Zizuz::PRendering::PTexture2D& texture, std::uint8_t* out, std::uint32_t pixelBytes) {
    using namespace Zizuz::PRendering;
    if ((texture.m_textureFlags & PTextureCommonBase::kFlagPlaceholder) != 0) {
        return 7;
    }
    if (!texture.isCreated()) {
        texture.createResources();
    }
    PTexture2DBufferD3D11* record = texture.getBuffer(texture.m_currentBuffer);
    if (record == nullptr || record->m_texture == nullptr) {
        return 9;
    }
    // The copy in use may still be drawn into by the render thread.
    waitForPendingUses(record->m_useCount);
    Zizuz::PDeviceContextLockGuard lock;
    return getRenderInterfaceLocked().captureTexture(record->m_texture, out, pixelBytes) == Zizuz::ZE_RESULT_NO_ERROR
               ? 0
               : 9;
}
