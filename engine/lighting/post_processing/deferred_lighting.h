// The classic deferred lighter: point, spot, directional and ambient light,
// fog and glow alpha over a G-buffer of normal and depth, colour, depth and
// a four-channel shadow mask, lit by one compute pass over 8 x 8 tiles where
// the device has compute (feature level 11.0), else by one light volume a
// light; instant lights appended by the scene's shaders and light
// scattering come on top.
#pragma once

#include <array>
#include <cstdint>

#include "engine/lighting/post_processing/deferred_lighting_base.h"

namespace Zizuz {
namespace PPostProcessing {

class PDeferredLightingTiled : public PDeferredLightingNonPBRBase {
public:
    PDeferredLightingTiled();
    ~PDeferredLightingTiled() override;

    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    PResult bindGBuffer(PRendering::PRenderer& renderer, bool keepDepth) override;
    PResult unbindGBuffer(PRendering::PRenderer& renderer) override;
    PResult beginInstantLightCapture(PRendering::PRenderer& renderer, PRendering::PRendererSettings* context) override;
    PResult endInstantLightCapture(PRendering::PRenderer& renderer, PRendering::PRendererSettings* context) override;
    PResult renderLightScattering(PRendering::PRenderer& renderer, PRendering::PRenderTarget* target) override;

    // Light every pixel from the G-buffer into output.
    PResult light(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output) override;
    PResult createLightingOutputBuffers(std::uint32_t width, std::uint32_t height);
    PResult packAndDispatch(PRendering::PRenderer& renderer);
    PResult dispatchInstantLights(PRendering::PRenderer& renderer);
    PResult drawLightVolume(PRendering::PRenderer& renderer, const PDeferredLightRecord& record);
    // Writes the three constant buffers from the records; the counts go to
    // m_packedCounts (spot, point, directional).
    PResult packLights(PRendering::PRenderer& renderer);
    // The lit result into output in the named pass.
    PResult composite(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, const char* technique);

    PRendering::PRenderTarget* m_lightTarget = nullptr;
    PRendering::PSceneRenderPassType* m_tiledPassType = nullptr;

    // The per-light material and its handles.
    enum PPerLightParameter : std::uint32_t {
        kDeferredWorldTransform,
        kDeferredPos,
        kDeferredDir,
        kDeferredColor,
        kDeferredSpotAngles,
        kDeferredAttenParams,
        kDeferredShadowMask,
        kPerLightParameterCount
    };
    PRendering::PMaterial* m_perLightMaterial = nullptr;
    PSingleMaterialSet m_perLightMaterialSet;
    const PRendering::PShaderParameterDefinition* m_perLightParameters[kPerLightParameterCount] = {};

    enum PParameter : std::uint32_t {
        kColorBuffer,
        kShadowBuffer,
        kLightBuffer,
        kNormalDepthBufferMS,
        kDepthBufferMS,
        kColorBufferMS,
        kDeferredAmbientColor,
        kSpotLightConstantBuffer,
        kPointLightConstantBuffer,
        kDirectionalLightConstantBuffer,
        kNumSpotLights,
        kNumPointLights,
        kNumDirectionalLights,
        kLightingOutputBuffer,
        kRWLightingOutputBuffer,
        kRWScatteredLightingOutputBuffer,
        kDeferredInstantLights,
        kDeferredInstantIntensity,
        kDeferredInstantScatteringIntensity,
        kDeferredLightCount,
        kCompositeTarget,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};

    PRendering::PConstantBuffer* m_spotLightBuffer = nullptr;
    PRendering::PConstantBuffer* m_pointLightBuffer = nullptr;
    PRendering::PConstantBuffer* m_directionalLightBuffer = nullptr;
    PRendering::PStructuredBuffer* m_lightingOutputBuffer = nullptr;
    PRendering::PStructuredBuffer* m_scatteredLightingOutputBuffer = nullptr;
    PRendering::PStructuredBuffer* m_instantLightBuffer = nullptr;
    PRendering::PStructuredBuffer* m_instantLightCountBuffer = nullptr;
    PRendering::PRenderTarget* m_instantCaptureTarget = nullptr;
    bool m_instantCountValid = false;
    // The entry counts of the last packing.
    std::uint32_t m_packedCounts[3] = {};

private:
    // The G-buffer in creation order.
    std::array<PGBufferTarget, 5> gBuffer();
    void releaseBuffersAndTargets();
    PResult writeOutputBufferParameters();
    PResult tiledDispatch(PRendering::PRenderer& renderer, const char* technique);
};

class PDeferredLightingD3D11 : public PDeferredLightingTiled {
    ZIZUZ_REFLECTED_CLASS();
};

class PDeferredLighting : public PDeferredLightingD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PDeferredLighting();
};

// Sizes of the lighter's buffers.
constexpr std::uint32_t kLocalLightBufferBytes = kLocalLightEntryBytes * kLightEntriesPerBuffer;
constexpr std::uint32_t kDirectionalLightBufferBytes = kDirectionalEntryBytes * kLightEntriesPerBuffer;
constexpr std::uint32_t kLightBufferCopies = 8;
constexpr std::uint32_t kInstantLightCapacity = 16384;
constexpr std::uint32_t kInstantLightEntryBytes = 160;
constexpr std::uint32_t kInstantCaptureSize = 128;

}  // namespace PPostProcessing
}  // namespace Zizuz
