// Depth of field: what lies outside a focus range around the focus plane is
// blurred. A horizontal pass writes a near layer and a blurred layer at once
// into two targets, a vertical pass refines both, and a composite combines
// them with the sharp colour into the output.
#pragma once

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PShaderParameterDefinition;
class PTexture2D;
}

namespace PPostProcessing {

class PDepthOfFieldBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_focusPlaneDistance = 5.0f;
    float m_focusRange = 2.0f;
    float m_focusBlurRange = 0.5f;
    const PRendering::PShaderParameterDefinition* m_focusPlaneDistanceParameter = nullptr;
    const PRendering::PShaderParameterDefinition* m_focusRangeParameter = nullptr;
    const PRendering::PShaderParameterDefinition* m_focusBlurRangeParameter = nullptr;
    PRendering::PMaterial* m_layerMaterial = nullptr;
};

// The four layer targets; no class descriptor of its own.
class PDepthOfFieldLayered : public PDepthOfFieldBase {
public:
    PRendering::PRenderTarget* m_nearTarget = nullptr;
    PRendering::PRenderTarget* m_secondNearTarget = nullptr;
    PRendering::PRenderTarget* m_blurTarget = nullptr;
    PRendering::PRenderTarget* m_secondBlurTarget = nullptr;
};

class PDepthOfFieldD3D11 : public PDepthOfFieldLayered {
    ZIZUZ_REFLECTED_CLASS();

    // In lookup order.
    enum PLayerParameter : std::uint32_t {
        kColorInput,
        kDepthBuffer,
        kNearProcessed,
        kCompositeNearInput,
        kCompositeBlurInput,
        kCompositeColorInput,
        kLayerParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_layerParameters[kLayerParameterCount] = {};
};

class PDepthOfField : public PDepthOfFieldD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PDepthOfField();
    ~PDepthOfField() override;

    // 9 when a layer target is not made (those made stay).
    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    PResult bindParameters(PCluster* cluster, PRendering::PEffectVariant* effect);
    // 1 for an absent parameter, 5 for one that takes no texture.
    PResult setLayerTexture(const PRendering::PShaderParameterDefinition* parameter, PRendering::PTexture2D* texture);
    PResult renderLayers(PRendering::PRenderer& renderer, PRendering::PTexture2D* colour, PRendering::PTexture2D* depth,
                         PRendering::PRenderTarget* output);
};

}  // namespace PPostProcessing
}  // namespace Zizuz
