// The capture targets of a probe-capture pipeline: six cube-face cameras,
// and the textures (each with its target) a capture renders and filters
// into. Nothing here makes them; their class descriptors refuse to.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"

namespace Zizuz {
namespace PPBR {

struct PPBRTextureSlot {
    PPBRTextureSlot() : m_target(nullptr) {}
    PPBRTextureSlot(const PPBRTextureSlot&) = delete;
    PPBRTextureSlot& operator=(const PPBRTextureSlot&) = delete;
    void releaseResources();

    PRendering::PTexture2D m_texture;
    PRendering::PRenderTarget m_target;
};

class PPBRRenderBufferBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPBRRenderBufferBase() = default;
    PPBRRenderBufferBase(const PPBRRenderBufferBase&) = delete;
    PPBRRenderBufferBase& operator=(const PPBRRenderBufferBase&) = delete;

    PCameraProjection m_cameras[6];
};

class PPBRDeferredRenderBuffer : public PPBRRenderBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    ~PPBRDeferredRenderBuffer();

    // The capture's G-buffer and lighting targets.
    PPBRTextureSlot m_slots[7];
};

class PPBRCubeMapRenderBuffer : public PPBRRenderBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    PPBRCubeMapRenderBuffer() : m_cubeTarget(nullptr) {}
    ~PPBRCubeMapRenderBuffer();

    PRendering::PTextureCubeMap m_cubeTexture;
    PRendering::PRenderTarget m_cubeTarget;
    PPBRTextureSlot m_slots[2];
};

class PPBRStackedCubeFaceRenderBuffer : public PPBRRenderBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    ~PPBRStackedCubeFaceRenderBuffer();

    PPBRTextureSlot m_slots[2];
};

}  // namespace PPBR
}  // namespace Zizuz
