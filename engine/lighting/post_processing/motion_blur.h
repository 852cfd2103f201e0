// Motion blur: each frame one matrix carries a point rebuilt from the depth
// buffer into the previous frame's clip space, and one full-screen pass
// blurs the colour along the camera's screen-space motion.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
class PCamera;
namespace PRendering {
class PShaderParameterDefinition;
}

namespace PPostProcessing {

class PMotionBlurBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kObjectSlots = 16;

    Math::Matrix4 m_previousView;
    Math::Matrix4 m_previousProjection;
    // This frame's "ViewToPreviousViewProjection".
    Math::Matrix4 m_viewToPrevious;
    // Per-object slots: nothing in this program fills the current
    // transforms, so their reprojections follow the camera alone.
    Math::Matrix4 m_objectCurrentTransforms[kObjectSlots];
    Math::Matrix4 m_objectPreviousTransforms[kObjectSlots];
    Math::Matrix4 m_objectReprojections[kObjectSlots];
    float m_velocityScale = 10.0f;
    PRendering::PRenderTarget* m_colourTarget = nullptr;
    PRendering::PMaterial* m_blurMaterial = nullptr;
    // In lookup order.
    enum PParameter : std::uint32_t {
        kColorBuffer,
        kDepthBuffer,
        kVelocityBuffer,
        kGaussianBlurWeights,
        kGaussianBlurOffsets,
        kVelocityScale,
        kViewToPreviousViewProjection,
        kObjectViewToPreviousViewProjection,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
};

class PMotionBlurD3D11 : public PMotionBlurBase {
    ZIZUZ_REFLECTED_CLASS();

    PRendering::PRenderTarget* m_velocityTarget = nullptr;
};

class PMotionBlur : public PMotionBlurD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PMotionBlur();
    ~PMotionBlur() override;

    // 22 once the targets exist.
    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    PResult bindParameters(PCluster* cluster, PRendering::PEffectVariant* effect);
    // Without a camera the matrices stay as they are.
    void updateMatrices(const PCamera* camera);
    // 21 without a camera, before any pass.
    PResult renderMotionBlur(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, const PCamera* camera,
                             PRendering::PTexture2D* colour, PRendering::PTexture2D* depth);
};

// The camera's view as the renderer's view slot 0 takes it.
Math::Matrix4 getCameraView(const PCamera& camera);

}  // namespace PPostProcessing
}  // namespace Zizuz
