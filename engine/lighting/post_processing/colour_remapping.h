// Gamma correction and HDR remapping: the colour buffer redrawn once into
// the output, through a shader that gets the reciprocal of the gamma value,
// or through one whose values all come from the effect material.
#pragma once

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PShaderParameterDefinition;
}

namespace PPostProcessing {

class PGammaCorrection : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    PGammaCorrection();

    PResult updateMaterials() override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    PRendering::PMaterial* m_gammaMaterial = nullptr;
    float m_gammaValue = 1.0f;
    const PRendering::PShaderParameterDefinition* m_recipGammaParameter = nullptr;
    const PRendering::PShaderParameterDefinition* m_colourBufferParameter = nullptr;
};

class PHDRRemapping : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    PHDRRemapping();

    PResult updateMaterials() override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    PRendering::PMaterial* m_remappingMaterial = nullptr;
    const PRendering::PShaderParameterDefinition* m_colourBufferParameter = nullptr;
};

}  // namespace PPostProcessing
}  // namespace Zizuz
