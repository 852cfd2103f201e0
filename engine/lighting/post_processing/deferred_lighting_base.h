// What both deferred lighters share: their reflected settings, the 128 light
// records gathered each frame and how lights are chosen for them, the
// per-kind pass table, the unit light volumes, the parameters both write
// (G-buffer inputs, projection, fog, shadow sampler) and the copy of the
// G-buffer depth back into the caller's depth target.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/lighting/post_processing/deferred_light_record.h"
#include "engine/lighting/post_processing/post_effect_base.h"

namespace Zizuz {
class PCamera;
class PWorld;
namespace PRendering {
class PConstantBuffer;
class PLight;
class PMeshInstance;
class PStructuredBuffer;
class PShaderParameterDefinition;
struct PRendererSettings;
}  // namespace PRendering

namespace PPostProcessing {

// An object that may edit the gathered lights before they are chosen; it
// may drop entries by lowering *count.
class PDeferredLightFilter {
public:
    virtual ~PDeferredLightFilter() = default;
    virtual void reserved() {}
    virtual void filterLights(PRendering::PLight** lights, std::uint32_t* count) = 0;
};

// One kind's light-volume mesh and its shadow and render pass types.
struct PDeferredLightPass {
    PRendering::PMeshInstance* m_mesh = nullptr;
    PRendering::PSceneRenderPassType* m_shadowPass = nullptr;
    PRendering::PSceneRenderPassType* m_renderPass = nullptr;
};

// A material set of one element that it holds itself.
struct PSingleMaterialSet {
    PSingleMaterialSet();
    ~PSingleMaterialSet();
    PSingleMaterialSet(const PSingleMaterialSet&) = delete;
    PSingleMaterialSet& operator=(const PSingleMaterialSet&) = delete;

    PGeometry::PMaterialSet m_set;
};

// The material whose effect holds the shadow parameters, and their handles.
struct PDeferredShadowBinding {
    enum PParameter : std::uint32_t {
        kNormalDepthBufferMS,
        kDepthBufferMS,
        kDepthBufferMSArray,
        kNormalDepthBuffer,
        kDepthBuffer,
        kDepthBufferArray,
        kDeferredWorldTransform,
        kShadowTexture,
        kShadowMatrix,
        kShadowMatrixSplit0,
        kShadowMatrixSplit1,
        kShadowMatrixSplit2,
        kShadowMatrixSplit3,
        kSlice1ShadowMatrix,
        kSlice1ShadowMatrixSplit0,
        kSlice1ShadowMatrixSplit1,
        kSlice1ShadowMatrixSplit2,
        kSlice1ShadowMatrixSplit3,
        kSplitDistances,
        kShadowAlpha,
        kShadowMask,
        kParameterCount
    };
    PRendering::PMaterial* m_material = nullptr;
    PSingleMaterialSet m_materialSet;
    PRendering::PSamplerState m_shadowMapSampler;
    const PRendering::PShaderParameterDefinition* m_parameters[kParameterCount] = {};
};

// Whether a head-mounted display is in use: the framework, which owns the
// device, installs the question; without it the answer is no.
using PHeadMountedDisplayQuery = bool (*)();
void setHeadMountedDisplayQuery(PHeadMountedDisplayQuery query);
bool isHeadMountedDisplayPresent();

// The G-buffer check that ends both lighters' initialise: every target
// there and as large as the depth target, those of the first list with the
// depth target's samples, the shadow mask without samples; else 5.
PResult validateGBuffer(const PRendering::PRenderTarget* depth, const PRendering::PRenderTarget* shadow,
                        std::initializer_list<const PRendering::PRenderTarget*> withDepthSamples,
                        std::initializer_list<const PRendering::PRenderTarget*> others);

// One target of a lighter's G-buffer: where it goes, its format, whether it
// takes the anti-aliasing samples, the name it is made under and the one
// it is given once the lighter is set up (null keeps the first).
struct PGBufferTarget {
    PRendering::PRenderTarget** m_slot;
    const char* m_format;
    bool m_sampled;
    const char* m_firstName;
    const char* m_finalName;
};

class PDeferredLightingBase : public PPostEffectBase {
    ZIZUZ_REFLECTED_CLASS();

    PDeferredLightingBase();
    ~PDeferredLightingBase() override;

    // Build the array of the container's lights, let the filter edit it and
    // choose the frame's records from it; 13 when the array cannot be had.
    virtual PResult collectLightsFromWorld(PWorld* world, PDeferredLightFilter** lightFilter, const PCamera* camera);
    virtual PResult collectLightsFromCluster(PCluster* cluster, PDeferredLightFilter** lightFilter, const PCamera* camera);
    // Null until a lighter has made its G-buffer.
    virtual PRendering::PRenderTarget* getNormalDepthTarget() { return m_normalDepthTarget; }
    virtual PRendering::PRenderTarget* getShadowTarget() { return m_shadowTarget; }
    virtual PRendering::PRenderTarget* getDepthTarget() { return m_depthTarget; }
    virtual PResult bindGBuffer(PRendering::PRenderer& renderer, bool keepDepth) = 0;
    virtual PResult unbindGBuffer(PRendering::PRenderer& renderer) = 0;
    virtual PResult beginInstantLightCapture(PRendering::PRenderer&, PRendering::PRendererSettings*) { return ZE_RESULT_NO_ERROR; }
    virtual PResult endInstantLightCapture(PRendering::PRenderer&, PRendering::PRendererSettings*) { return ZE_RESULT_NO_ERROR; }
    virtual PResult renderLightScattering(PRendering::PRenderer&, PRendering::PRenderTarget*) { return ZE_RESULT_NO_ERROR; }
    // The lighter's choice among the gathered lights.
    virtual void selectLights(PRendering::PLight* const* lights, std::uint32_t count, const PCamera* camera) = 0;
    // Neither lighter draws within the scene's passes.
    bool isActiveForPass(const PRendering::PSceneRenderPassType*, bool) const override { return false; }
    // The frame both lighters share: set up on first use, rebind changed
    // materials, light into output, then copy the G-buffer depth into the
    // caller's.
    PResult render(PRendering::PRenderer& renderer, const PPostEffectInputs& inputs, PRendering::PRenderTarget* output) override;
    // The lighting, which ends with the composite into output.
    virtual PResult light(PRendering::PRenderer& renderer, PRendering::PRenderTarget* output) = 0;
    // Whether materials of the lighter's own besides the effect's changed
    // since they were bound.
    virtual bool ownMaterialsChanged() const { return false; }
    // What follows the depth copy; copied tells whether it ran.
    virtual PResult afterDepthCopy(PRendering::PRenderer&, PRendering::PRenderTarget* /*inputDepth*/,
                                   PRendering::PRenderTarget* /*output*/, bool /*copied*/) {
        return ZE_RESULT_NO_ERROR;
    }

    // Fills the record from the light; the first four shadow casters in fill
    // order take the shadow channels.
    void fillLightRecord(PDeferredLightRecord& record, const PRendering::PLight& light, std::uint32_t kind,
                         std::uint32_t* channelCounter);
    // The first half of both lighters' material update; 21 without the two
    // light-volume meshes.
    PResult bindBaseParameters(PRendering::PEffectVariant* effect);
    PResult bindShadowParameters(PDeferredShadowBinding& binding, PRendering::PMaterial* material);
    PResult bindSamplers(PRendering::PMaterial* material, PRendering::PEffectVariant* effect);
    // "InvProjXY", "FogCoefficients", "FogColor" and, for the classic
    // lighter, "AlphaGlowThreshold" from the renderer's view and the settings.
    PResult writeCommonParameters(PRendering::PRenderer& renderer, bool withGlowThreshold);
    // The switches set before the lighting passes.
    void setContextSwitches(PRendering::PRenderTarget* output, bool setInvertWithoutOutput);
    // copied, when given, tells whether the copy ran.
    PResult copyDepthToInput(PRendering::PRenderer& renderer, PRendering::PRenderTarget* inputDepth,
                             PRendering::PRenderTarget* output, bool* copied = nullptr);
    // The sampler and the light-volume meshes.
    void releaseBaseResources();
    // The light volumes, each made when missing; 13 when one cannot be made.
    PResult createLightVolumes();
    // A zero width or height becomes the back buffer's.
    static void replaceZeroSize(std::uint32_t* width, std::uint32_t* height);
    // The table's targets made in order in the post-processing cluster, the
    // sampled ones with 4 samples under anti-aliasing; the first failure is
    // returned and the later targets are not made.
    PResult createGBufferTargets(std::span<const PGBufferTarget> targets, std::uint32_t width, std::uint32_t height);
    // The final names: a sampled target resolves only without
    // anti-aliasing, the others always.
    void nameGBufferTargets(std::span<const PGBufferTarget> targets) const;
    static void releaseGBufferTargets(std::span<const PGBufferTarget> targets);

    // Reflected settings.
    float m_fogDistance = 100.0f;
    float m_fogNearDistance = 20.0f;
    float m_fogAmount = 0.0f;
    Math::Vector4 m_fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    PDeferredDebugType* m_debugType;
    bool m_enableAntiAliasing = false;
    Math::Vector4 m_ambientColor{0.2f, 0.2f, 0.2f, 1.0f};
    float m_alphaGlowThreshold = 0.99f;
    bool m_instantLightsEnabled = true;
    float m_instantLightIntensity = 1.0f;
    float m_instantLightScatteringIntensity = 1.0f;

    // The frame's lights.
    PDeferredLightRecord m_lightRecords[kDeferredLightRecordCount];
    PDeferredLightRecord m_mainDirectionalLight;
    Math::Vector4 m_ambientLightSum{0.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t m_lightRecordCount = 0;
    std::uint32_t m_shadowChannelCount = 0;
    bool m_haveBackgroundLight = false;

    PRendering::PMaterial* m_lightingMaterial = nullptr;
    PRendering::PMeshInstance* m_sphereMesh = nullptr;
    PRendering::PMeshInstance* m_coneMesh = nullptr;
    PDeferredShadowBinding m_shadowBinding;
    enum PBaseParameter : std::uint32_t {
        kNormalDepthBuffer,
        kDepthBuffer,
        kInvProjXY,
        kAlphaGlowThreshold,
        kFogCoefficients,
        kFogColor,
        kBaseParameterCount
    };
    const PRendering::PShaderParameterDefinition* m_baseParameters[kBaseParameterCount] = {};
    PDeferredLightPass m_passTable[kDeferredLightKindCount];

    // The G-buffer targets both lighters have.
    PRendering::PRenderTarget* m_colorTarget = nullptr;
    PRendering::PRenderTarget* m_normalDepthTarget = nullptr;
    PRendering::PRenderTarget* m_shadowTarget = nullptr;
    PRendering::PRenderTarget* m_depthTarget = nullptr;
    // Compute lighting over tiles; off for good when the device has no compute.
    bool m_tiledEnabled = true;
    bool m_computeSupported = true;
};

class PDeferredLightingNonPBRBase : public PDeferredLightingBase {
    ZIZUZ_REFLECTED_CLASS();

    // The classic choice: point and spot lights in view take records,
    // the last directional light is the main one, ambient lights add up.
    void selectLights(PRendering::PLight* const* lights, std::uint32_t count, const PCamera* camera) override;
};

class PDeferredLightingPBRBase : public PDeferredLightingBase {
    ZIZUZ_REFLECTED_CLASS();

    PDeferredLightingPBRBase() { m_instantLightsEnabled = false; }

    PRendering::PMaterial* m_renderLightMaterial = nullptr;
    PRendering::PMaterial* m_renderShadowMaterial = nullptr;
    PRendering::PMaterial* m_renderLightEmissiveMaterial = nullptr;
    bool m_renderLights = false;
};

// The parameter kinds the lighters check before writing a buffer.
constexpr std::uint32_t kParameterStructuredBuffer = 0x48;
constexpr std::uint32_t kParameterRWStructuredBuffer = 0x49;
constexpr std::uint32_t kParameterConstantBuffer = 0x4a;
constexpr std::uint32_t kParameterByteAddressBuffer = 0x4b;
constexpr std::uint32_t kParameterRWByteAddressBuffer = 0x4c;
constexpr std::uint32_t kParameterRWTexture2D = 0x4d;

}  // namespace PPostProcessing
}  // namespace Zizuz
