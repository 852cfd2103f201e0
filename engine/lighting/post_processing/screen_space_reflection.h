// Screen-space reflection: a half-size copy of the colour, the depth reduced
// to half size, the reflection marched at half size and composited over the
// colour at full size.
#pragma once

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PShaderParameterDefinition;
class PTexture2D;
}

namespace PPostProcessing {

class PScreenSpaceReflectionBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    ~PScreenSpaceReflectionBase() override;

    float m_marchStepFactor = 1.0f;
    PRendering::PRenderTarget* m_downsampledColour = nullptr;
    PRendering::PRenderTarget* m_downsampledDepth = nullptr;
    PRendering::PRenderTarget* m_downsampledResult = nullptr;
    PRendering::PMaterial* m_reflectionMaterial = nullptr;
    // In lookup order.
    enum PParameter : std::uint32_t {
        kColorBuffer,
        kDepthBuffer,
        kDownsampledDepthBuffer,
        kNormalDepthBuffer,
        kResultBuffer,
        kMarchStepFactor,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
};

class PScreenSpaceReflectionD3D11 : public PScreenSpaceReflectionBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PScreenSpaceReflection : public PScreenSpaceReflectionD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PScreenSpaceReflection();

    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    // answer for "DeferredRender", whatever the effect's state.
    bool isActiveForPass(const PRendering::PSceneRenderPassType* passType, bool answer) const override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    PResult bindParameters(PCluster* cluster, PRendering::PEffectVariant* effect);
    PResult resizeTargets(std::uint32_t width, std::uint32_t height);
    PResult renderReflection(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, PRendering::PTexture2D* colour,
                             PRendering::PTexture2D* depth, PRendering::PTexture2D* normal);
};

}  // namespace PPostProcessing
}  // namespace Zizuz
