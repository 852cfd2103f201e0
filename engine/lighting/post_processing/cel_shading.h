// Cel shading: the colour buffer redrawn through a toon shader with line
// thickness, threshold, gamma, light and edge colours and the inverse
// projection scale of the camera in view slot 0.
#pragma once

#include "engine/core/vector_math.h"
#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PShaderParameterDefinition;
}

namespace PPostProcessing {

class PCelShadingBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    PRendering::PMaterial* m_celMaterial = nullptr;
    float m_lineThickness = 1.0f;
    float m_threshold = 0.5f;
    float m_gamma = 0.9f;
    Math::Vector4 m_lightColor{1.0f, 1.0f, 1.0f, 1.0f};
    Math::Vector4 m_edgeColor{0.0f, 0.0f, 0.0f, 1.0f};
    // In lookup order: "LineThickness", "Threshold", "Gamma", "CelColor",
    // "EdgeColor", "InvProjXY", "ColorBuffer".
    enum PParameter : std::uint32_t {
        kLineThickness,
        kThreshold,
        kGamma,
        kCelColor,
        kEdgeColor,
        kInvProjXY,
        kColorBuffer,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
};

class PCelShadingD3D11 : public PCelShadingBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PCelShading : public PCelShadingD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PCelShading();

    PResult updateMaterials() override;
    // 21 before any pass when view slot 0 has no camera.
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;
};

}  // namespace PPostProcessing
}  // namespace Zizuz
