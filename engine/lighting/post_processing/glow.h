// Glow: the bright parts of the colour buffer into a half-size target,
// blurred by a separable Gaussian down three levels of decreasing size and
// back up, the first level's blur composited over the scene into the output.
#pragma once

#include <cstdint>

#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PShaderParameterDefinition;
}

namespace PPostProcessing {

class PGlowBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kLevels = 3;

    PRendering::PMaterial* m_glowMaterial = nullptr;
    std::uint32_t m_levelCount = kLevels;
    // The glow's strength in the final composite.
    float m_glowAmountScale = 1.0f;
    // Brightness above which a pixel glows.
    float m_glowLuminanceThreshold = 0.7f;
    float m_glowLuminanceScale = 5.0f;
};

class PGlowGPUBase : public PGlowBase {
    ZIZUZ_REFLECTED_CLASS();

    // In lookup order: "GlowBuffer", "ColorBuffer", "GaussianOutputScale",
    // "GaussianBlurBufferSize", "UvScaleBias", "LuminanceThreshold",
    // "LuminanceScale".
    enum PParameter : std::uint32_t {
        kGlowBuffer,
        kColorBuffer,
        kGaussianOutputScale,
        kGaussianBlurBufferSize,
        kUvScaleBias,
        kLuminanceThreshold,
        kLuminanceScale,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
    PRendering::PRenderTarget* m_horizontalTargets[kLevels] = {};
    PRendering::PRenderTarget* m_verticalTargets[kLevels] = {};
    PRendering::PRenderTarget* m_glowTarget = nullptr;
};

class PGlowD3D11 : public PGlowGPUBase {
    ZIZUZ_REFLECTED_CLASS();
};

class PGlow : public PGlowD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PGlow();
    ~PGlow() override;

    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

private:
    void releaseTargets();
    // One blur pass of the level's buffers into target.
    PResult blurPass(PRendering::PRenderer& renderer, PRendering::PRenderTarget* target, const char* technique, bool blendingOff);
    PResult setGlowSource(PRendering::PRenderTarget* source);
    PResult setBlurValues(std::uint32_t level, float scale);
};

}  // namespace PPostProcessing
}  // namespace Zizuz
