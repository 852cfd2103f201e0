// The physically based deferred lighter: a G-buffer with specular and
// roughness besides normal and depth, colour, shadow and depth; diffuse and
// specular lighting kept apart; point, spot and directional lights, four
// kinds of area light, light probes and radiance volumes. Lights are packed
// in world space into seven constant buffers and lit by one compute pass
// over 8 x 8 tiles where the device has compute (probes and volumes a pass
// each), else drawn one light at a time; the visible shapes of area lights
// can be drawn into the output.
#pragma once

#include <array>
#include <cstdint>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/lighting/post_processing/area_light_meshes.h"
#include "engine/lighting/post_processing/deferred_lighting_base.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PPostProcessing {

// The seven light buffers, in the order they are filled.
enum PPBRLightBuffer : std::uint32_t {
    kPBRDirectionalBuffer,
    kPBRSpotBuffer,
    kPBRPointBuffer,
    kPBRAreaRectangleBuffer,
    kPBRAreaSphereBuffer,
    kPBRAreaDiscBuffer,
    kPBRAreaTubeBuffer,
    kPBRLightBufferCount
};

constexpr std::uint32_t kAreaLightEntryBytes = 112;
constexpr std::uint32_t kPBRLightBufferCopies = 32;
constexpr std::uint32_t kPBRPassTypeCount = 5;
constexpr std::uint32_t kLightTypeKindSlots = 16;

// The 112-byte area-light entry (world space) of the record.
void writeAreaLightEntry(std::uint8_t* entry, const PDeferredLightRecord& record);

class PDeferredLightingTiledPBR : public PDeferredLightingPBRBase {
public:
    PDeferredLightingTiledPBR();
    ~PDeferredLightingTiledPBR() override;

    PResult initialize(std::uint32_t width, std::uint32_t height) override;
    PResult updateMaterials() override;
    PResult resize(std::uint32_t width, std::uint32_t height) override;
    bool isActive() const override;
    // Its three materials besides the effect's.
    bool ownMaterialsChanged() const override;
    // The area lights' shapes against the caller's depth, when it received
    // the depth of a multisampled G-buffer.
    PResult afterDepthCopy(PRendering::PRenderer& renderer, PRendering::PRenderTarget* inputDepth, PRendering::PRenderTarget* output,
                           bool copied) override;
    PResult bindGBuffer(PRendering::PRenderer& renderer, bool keepDepth) override;
    PResult unbindGBuffer(PRendering::PRenderer& renderer) override;

    // The gathering of the base with the background light a global probe
    // needs; only whether it is null matters.
    using PDeferredLightingBase::collectLightsFromCluster;
    using PDeferredLightingBase::collectLightsFromWorld;
    PResult collectLightsFromWorld(PWorld* world, PDeferredLightFilter** lightFilter, const PCamera* camera,
                                   const void* backgroundLight);
    PResult collectLightsFromCluster(PCluster* cluster, PDeferredLightFilter** lightFilter, const PCamera* camera,
                                     const void* backgroundLight);
    // selectPBRLights, then packPBRLights.
    void selectLights(PRendering::PLight* const* lights, std::uint32_t count, const PCamera* camera) override;
    // Up to 128 lights of a kind the lighter knows, point and spot lights in
    // view, sorted by kind; their records.
    void selectPBRLights(PRendering::PLight* const* lights, std::uint32_t count, const PCamera* camera);
    // The records into the seven buffers (64 entries of a kind at most) and
    // the counts into the lighting material; 7 when a buffer was never made.
    PResult packPBRLights(const void* backgroundLight);
    PResult createPBROutputBuffers(std::uint32_t width, std::uint32_t height);
    // The lighting, its debug views and the shapes.
    PResult light(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output) override;
    PResult dispatchTiled(PRendering::PRenderer& renderer, std::uint32_t passIndex);
    PResult dispatchProbes(PRendering::PRenderer& renderer);
    PResult composite(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, const char* technique);
    PResult drawLightsClassic(PRendering::PRenderer& renderer);
    PResult bindLightParameters(const PDeferredLightRecord& record);
    PResult drawAreaLightShapes(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output, PRendering::PRenderTarget* depth);
    // The buffers, output buffers, targets and the base's resources.
    void releaseResources();

    PRendering::PSceneRenderPassType* m_passTypes[kPBRPassTypeCount] = {};
    PRendering::PRenderTarget* m_diffuseTarget = nullptr;
    PRendering::PRenderTarget* m_specularTarget = nullptr;
    PRendering::PRenderTarget* m_specularRoughnessTarget = nullptr;
    std::int32_t m_kindOfLightType[kLightTypeKindSlots];
    std::uint32_t m_tiledPassOfKind[kDeferredLightKindCount];

    struct PLightBuffer {
        PRendering::PConstantBuffer* m_buffer = nullptr;
        const PRendering::PShaderParameterDefinition* m_parameter = nullptr;
        const PRendering::PShaderParameterDefinition* m_count = nullptr;
    };
    PLightBuffer m_lightBuffers[kPBRLightBufferCount];
    // The entries of the last packing, by buffer.
    std::uint32_t m_packedCounts[kPBRLightBufferCount] = {};
    std::uint32_t m_localProbeCount = 0;
    std::uint32_t m_globalProbeCount = 0;
    std::uint32_t m_radianceVolumeCount = 0;
    PRendering::PStructuredBuffer* m_diffuseOutputBuffer = nullptr;
    PRendering::PStructuredBuffer* m_specularOutputBuffer = nullptr;

    enum PParameter : std::uint32_t {
        kColorBuffer,
        kShadowBuffer,
        kSpecularRoughBuffer,
        kLightDiffuseBuffer,
        kLightSpecularBuffer,
        kNormalDepthBufferMS,
        kDepthBufferMS,
        kColorBufferMS,
        kSpecularRoughBufferMS,
        kDeferredLightingTileIDs,
        kNumDeferredLocalLightProbes,
        kNumDeferredGlobalLightProbes,
        kNumDeferredRadianceVolumes,
        kLightingDiffuseOutputBuffer,
        kLightingSpecularOutputBuffer,
        kRWLightingDiffuseOutputBuffer,
        kRWLightingSpecularOutputBuffer,
        kCompositeTarget,
        kTargetEyeIndex,
        kViewportOrigin,
        kOutputViewportOffset,
        kHaveBackgroundLight,
        kParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};

    // The material that draws single lights, probes and volumes.
    struct PLightBinding {
        enum PParameter : std::uint32_t {
            kColorBuffer,
            kColorBufferMS,
            kShadowBuffer,
            kSpecularRoughBuffer,
            kSpecularRoughBufferMS,
            kNormalDepthBuffer,
            kNormalDepthBufferMS,
            kDepthBufferMS,
            kDepthBuffer,
            kInvProjXY,
            kRWLightingDiffuseOutputBuffer,
            kRWLightingSpecularOutputBuffer,
            kDeferredLightingTileIDs,
            kDeferredWorldTransform,
            kDeferredPos,
            kDeferredDir,
            kDeferredColor,
            kDeferredHalfWidth,
            kDeferredHalfHeight,
            kDeferredHalfDepth,
            kDeferredRadius,
            kDeferredSpotAngles,
            kDeferredAttenParams,
            kDeferredLog2ProbeRes,
            kDeferredSpecIbl,
            kDeferredDiffIbl,
            kDeferredDiffBuf,
            kDeferredShadowMask,
            kParameterCount
        };
        PMaterialState m_state;
        PRendering::PMaterial* m_material = nullptr;
        PSingleMaterialSet m_materialSet;
        const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
    };
    PLightBinding m_lightBinding;

    // The material that draws the shapes of area lights, and the shapes.
    struct PEmissiveBinding {
        PMaterialState m_state;
        PRendering::PMaterial* m_material = nullptr;
        PSingleMaterialSet m_materialSet;
        PRendering::PMeshInstance* m_meshes[kAreaMeshCount] = {};
        const PRendering::PShaderParameterDefinition* m_worldTransform = nullptr;
        const PRendering::PShaderParameterDefinition* m_color = nullptr;
    };
    PEmissiveBinding m_emissiveBinding;

    struct PShadowMaterialBinding {
        PMaterialState m_state;
        PRendering::PMaterial* m_material = nullptr;
    };
    PShadowMaterialBinding m_shadowMaterialBinding;

    // What a probe map that is not ready lights with: a cube black on every
    // face. The empty value would make the renderer bind its checkerboard,
    // which the probe passes would add to the picture.
    PRendering::PTextureCubeMap m_notReadyProbeMap;
    PRendering::PShaderParameterCaptureBufferTextureCubeMap m_notReadyProbeValue;

private:
    // The G-buffer in creation order.
    std::array<PGBufferTarget, 7> gBuffer();
    PResult createAreaMeshes();
    // Made once, when there is a device.
    void createNotReadyProbeMap();
    // The probe's map, or the black cube when the map has no texture.
    const PRendering::PShaderParameterCaptureBufferTextureCubeMap* probeMapOrBlack(
        const PRendering::PShaderParameterCaptureBufferTextureCubeMap* map) const;
    PResult writeOutputBuffers(PRendering::PMaterial* material, bool readOnlyToo);
    PResult writeFrameParameters(PRendering::PRenderer& renderer);
    PResult rebind(PRendering::PEffectVariant* effect);

    // The background light of the gathering under way.
    const void* m_backgroundLight = nullptr;
};

class PDeferredLightingPBRD3D11 : public PDeferredLightingTiledPBR {
    ZIZUZ_REFLECTED_CLASS();
};

class PDeferredLightingPBR : public PDeferredLightingPBRD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PDeferredLightingPBR();
};

}  // namespace PPostProcessing
}  // namespace Zizuz
