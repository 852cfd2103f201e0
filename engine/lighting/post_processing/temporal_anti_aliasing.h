// Temporal anti-aliasing: each frame the filter pass blends the new picture
// with the accumulated history, reprojected by the velocity buffer, and
// keeps rings of the last five colour and velocity buffers; the output pass
// writes the new history (sharpened) to the output. Orthographic views
// only get the picture copied through.
#pragma once

#include <cstdint>

#include "engine/core/named_semantic.h"
#include "engine/core/named_semantic_type.h"
#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
namespace PRendering {
class PSamplerState;
class PShaderParameterDefinition;
}  // namespace PRendering

namespace PPostProcessing {

class PTAADebugType : public PNamedSemantic<PTAADebugType> {
public:
    explicit PTAADebugType(const char* name) : PNamedSemantic(name) {}
    virtual ~PTAADebugType() = default;
};

// "None", "ShowClipped", "ShowDisoccluded".
PTAADebugType* getTAADebugNone();
PTAADebugType* getTAADebugShowClipped();
PTAADebugType* getTAADebugShowDisoccluded();
PNamedSemanticDescriptor* getTAADebugTypeDescriptor();

constexpr std::uint32_t kTAARingSize = 5;

class PTAABase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    PTAABase();

    bool m_resetPending = false;
    bool m_useClipping = true;
    bool m_useVarianceClipping = true;
    bool m_useYCoCg = true;
    float m_gamma = 0.75f;
    std::uint32_t m_sampleCount = 4;
    float m_sharpness = 0.2f;
    float m_velocityWeight = 1.0f;
    std::uint32_t m_historyIndex = 0;
    PRendering::PMaterial* m_material = nullptr;
    PRendering::PRenderTarget* m_historyBuffers[2] = {};
    char* m_historyNames[2] = {};
    std::int32_t m_ringIndex = 0;
    PRendering::PRenderTarget* m_colourBuffers[kTAARingSize] = {};
    char* m_colourNames[kTAARingSize] = {};
    PRendering::PRenderTarget* m_velocityBuffers[kTAARingSize] = {};
    char* m_velocityNames[kTAARingSize] = {};
    PRendering::PRenderTarget* m_debugBuffer = nullptr;
    PRendering::PSamplerState* m_pointSampler = nullptr;
    PRendering::PSamplerState* m_linearSampler = nullptr;
    PTAADebugType* m_debugType;
    enum PParameter : std::uint32_t {
        kColorBuffer,
        kDepthBuffer,
        kHistoryBuffer,
        kVelocityBuffer,
        kPreviousColorBuffer,
        kPreviousVelocityBuffer1,
        kPreviousVelocityBuffer2,
        kPreviousVelocityBuffer3,
        kDebugBuffer,
        kGamma,
        kSampleCount,
        kSharpness,
        kTexelSize,
        kVelocityWeight,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
};

class PTAAD3D11 : public PTAABase {
    ZIZUZ_REFLECTED_CLASS();
};

class PTAA : public PTAAD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PTAA();
    ~PTAA() override;

    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;

    // The sample count the filter uses: m_sampleCount brought into 1 to 5
    // (the ring holds five frames), logged once when it was outside.
    std::uint32_t usableSampleCount() const;

private:
    PResult frame(PRendering::PRenderer& renderer, PRendering::PTexture2D* colour, PRendering::PTexture2D* depth,
                  PRendering::PTexture2D* velocity, PRendering::PRenderTarget* output);
    PResult unjitter(PRendering::PRenderer& renderer, PRendering::PTexture2D* colour, PRendering::PRenderTarget* output);
    PResult clearVelocityRing(PRendering::PRenderer& renderer);
    PResult drawPass(PRendering::PRenderer& renderer, const char* technique);
    void setSwitches();
};

}  // namespace PPostProcessing
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PPostProcessing::PTAADebugType, PPostProcessing::getTAADebugTypeDescriptor)
