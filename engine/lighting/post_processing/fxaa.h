// FXAA: an optional pre-pass that writes the colour with its luma in alpha
// into the "FXAA: RGBL" target, then the filter itself, whose technique
// follows from whether luma was computed and whether input and output are
// stored upside down relative to each other. The game owns one and drives
// it through createLuminanceTarget, setEffect and renderFXAA.
#pragma once

#include <cstdint>

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PShaderParameterDefinition;
}

namespace PPostProcessing {

class PFXAABase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    // True: the pre-pass runs and the filter reads luma from alpha; false:
    // green stands for luma and there is no pre-pass.
    bool m_calculateLuminance = true;
};

class PFXAAD3D11 : public PFXAABase {
    ZIZUZ_REFLECTED_CLASS();
};

class PFXAA : public PFXAAD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PFXAA();
    ~PFXAA() override;

    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    // The luma target at exactly that size in the back buffer's colour
    // format; 13 when it is not made. Does not mark the effect initialised.
    PResult createLuminanceTarget(PCluster* cluster, std::uint32_t width, std::uint32_t height);
    // Builds the FXAA material from the effect; 13 when none is made.
    PResult setEffect(PCluster* cluster, PRendering::PEffectVariant* effect);
    // Output null for the back buffer. 5 without a 2D input texture, 21
    // when luma is to be computed and there is no luma target.
    PResult renderFXAA(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, PRendering::PRenderTarget* input,
                       bool calculateLuminance);
    void releaseLuminanceTarget();

    PRendering::PRenderTarget* getLuminanceTarget() const { return m_luminanceTarget; }
    PRendering::PMaterial* getMaterial() const { return m_fxaaMaterial; }

    PRendering::PRenderTarget* m_luminanceTarget = nullptr;
    PRendering::PMaterial* m_fxaaMaterial = nullptr;
    const PRendering::PShaderParameterDefinition* m_colourBufferParameter = nullptr;
    const PRendering::PShaderParameterDefinition* m_inverseSizeParameter = nullptr;
};

}  // namespace PPostProcessing
}  // namespace Zizuz
