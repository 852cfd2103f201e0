// Screen-space ambient occlusion: one compute pass turns the depth buffer
// into a linear-depth texture, a full-screen pass writes the occlusion
// term, an optional separable blur smooths it, and a final pass applies it
// to the colour (or shows it alone).
#pragma once

#include <cstdint>

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
class PCamera;
namespace PRendering {
class PShaderParameterDefinition;
class PTexture2D;
}

namespace PPostProcessing {

class PScreenSpaceAmbientOcclusionBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    bool m_enableBlur = true;
    bool m_onlySSAO = false;
    float m_zbias = 0.01f;
    float m_sampleMaxDistance = 7.0f;
    float m_filterEdgeSharpness = 1.0f;
    PRendering::PRenderTarget* m_occlusionTarget = nullptr;
    PRendering::PTexture2D* m_occlusionTexture = nullptr;
    PRendering::PMaterial* m_occlusionMaterial = nullptr;
    // In lookup order.
    enum PParameter : std::uint32_t {
        kColorBuffer,
        kDepthBuffer,
        kNormalBuffer,
        kSSAOBuffer,
        kInvProjXY,
        kDepthBias,
        kRadius,
        kBlurBuffer,
        kBlurAxis,
        kEdgeSharpness,
        kLinearDepthBuffer,
        kRWLinearDepthBuffer,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
    PRendering::PRenderTarget* m_blurTarget = nullptr;
    PRendering::PTexture2D* m_blurTexture = nullptr;
    PRendering::PTexture2D* m_linearDepthTexture = nullptr;
};

class PScreenSpaceAmbientOcclusionD3D11 : public PScreenSpaceAmbientOcclusionBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PScreenSpaceAmbientOcclusion : public PScreenSpaceAmbientOcclusionD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PScreenSpaceAmbientOcclusion();

    // 22 once the occlusion texture exists.
    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    // 21 before any pass when view slot 0 has no camera.
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;
    virtual PResult setOcclusionTexture(PCluster* cluster, PRendering::PTexture2D* texture);
    virtual PResult createTargets(PCluster* cluster, std::uint32_t width, std::uint32_t height);
    virtual PResult bindParameters(PCluster* cluster, PRendering::PEffectVariant* effect);
    virtual PResult resizeTargets(std::uint32_t width, std::uint32_t height);

    PResult computeOcclusion(PRendering::PRenderer& renderer, const PCamera& camera, PRendering::PTexture2D* depth,
                             PRendering::PTexture2D* normal);

private:
    PResult occlusionPass(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, const char* technique,
                          std::uint32_t clearFlags);
};

}  // namespace PPostProcessing
}  // namespace Zizuz
