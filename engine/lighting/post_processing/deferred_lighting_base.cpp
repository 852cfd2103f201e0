// The deferred lighters' shared part: reflection, gathering and choosing
// lights, the shared parameters and the depth copy.
#include "engine/lighting/post_processing/deferred_lighting_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/engine_array_storage.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/core/memory.h"
#include "engine/core/world.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/lighting/post_processing/light_volume_meshes.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_target_base.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_base.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

// Turns a scene's lights into the frame's light records and runs the frame around a lighter's own
// light step. The collect methods gather a world's or cluster's lights into a temporary array, let
// a filter edit it and pass it to selectLights, which fills the member records. render sets up on
// first use, rebinds changed materials, calls light and copies the G-buffer depth into the
// caller's depth target. The material side has an order: createLightVolumes, then
// bindBaseParameters, which looks up the handles that writeCommonParameters writes through. The
// G-buffer targets are made, renamed and released from one table of slots.
ZIZUZ_DEFINE_CLASS(PDeferredLightingBase, PClassDescriptorAbstract, PPostEffectBase, "PDeferredLightingBase")
ZIZUZ_DEFINE_CLASS(PDeferredLightingNonPBRBase, PClassDescriptorAbstract, PDeferredLightingBase, "PDeferredLightingNonPBRBase")
ZIZUZ_DEFINE_CLASS(PDeferredLightingPBRBase, PClassDescriptorAbstract, PDeferredLightingBase, "PDeferredLightingPBRBase")

void PDeferredLightingBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PDeferredLightingBase, m_fogDistance, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingBase, m_fogNearDistance, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingBase, m_fogAmount, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingBase, m_fogColor, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingBase, m_debugType, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingBase, m_enableAntiAliasing, 0);
}

// These members are declared in PDeferredLightingBase but registered only here, so the PBR class
// carries them without reflecting them; its constructor turns m_instantLightsEnabled off.
void PDeferredLightingNonPBRBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PDeferredLightingNonPBRBase, m_ambientColor, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingNonPBRBase, m_alphaGlowThreshold, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingNonPBRBase, m_instantLightsEnabled, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingNonPBRBase, m_instantLightIntensity, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingNonPBRBase, m_instantLightScatteringIntensity, 0);
}

void PDeferredLightingPBRBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PDeferredLightingPBRBase, m_renderLightMaterial, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingPBRBase, m_renderShadowMaterial, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingPBRBase, m_renderLightEmissiveMaterial, 0);
    ZIZUZ_DATA_MEMBER(PDeferredLightingPBRBase, m_renderLights, 0);
}

namespace {

// Stays null until a query is installed, which isHeadMountedDisplayPresent reads as no display.
PHeadMountedDisplayQuery s_headMountedDisplayQuery = nullptr;


// The order must match PBaseParameter, because bindBaseParameters stores the handle of name i at
// index i. A name put in the middle here without its enumerator would shift the handles after it.
const char* const kBaseParameterNames[PDeferredLightingBase::kBaseParameterCount] = {
    "NormalDepthBuffer", "DepthBuffer", "InvProjXY", "AlphaGlowThreshold", "FogCoefficients", "FogColor"};

// The shadow parameters before the cascade names, the cascade names, and
// those after them.
const char* const kShadowLeadingNames[] = {"NormalDepthBufferMS", "DepthBufferMS", "DepthBufferMSArray", "NormalDepthBuffer",
                                           "DepthBuffer",         "DepthBufferArray", "DeferredWorldTransform", "ShadowTexture"};
// Looked up twice, first as they stand and then with the prefix "Slice1", which gives ten handles
// from five names.
const char* const kShadowCascadeNames[] = {"DeferredShadowMatrix", "DeferredShadowMatrixSplit0", "DeferredShadowMatrixSplit1",
                                           "DeferredShadowMatrixSplit2", "DeferredShadowMatrixSplit3"};
// These land at indices 18 to 20, after 8 leading and 10 cascade handles, where the enum has
// kSplitDistances, kShadowAlpha and kShadowMask.
const char* const kShadowTrailingNames[] = {"DeferredSplitDistances", "DeferredShadowAlpha", "DeferredShadowMask"};

// A null target counts as 0 samples, so callers can test for more than 1 without a null check of
// their own.
std::uint8_t sampleCountOf(const PRenderTarget* target) {
    return target != nullptr ? target->m_msaaType : 0;
}

}  // namespace

// Starts the set with one null element, so that bindShadowParameters has an element 0 to put its
// material in.
PSingleMaterialSet::PSingleMaterialSet() {
    PMaterial* none = nullptr;
    (void)PEngineArrayStorage::adoptSharray(&m_set.m_materials, &none, 1, false);
}

// Gives back the array the constructor set up. This is also why the type cannot be copied: two
// holders would release the same array.
PSingleMaterialSet::~PSingleMaterialSet() {
    PEngineArrayStorage::releaseSharray(&m_set.m_materials, false);
}

void setHeadMountedDisplayQuery(PHeadMountedDisplayQuery query) {
    s_headMountedDisplayQuery = query;
}

bool isHeadMountedDisplayPresent() {
    return s_headMountedDisplayQuery != nullptr && s_headMountedDisplayQuery();
}

// The depth target is the reference for size and samples. Targets in the second list are checked
// for size only, so their sample count may differ from the depth's.
PResult validateGBuffer(const PRenderTarget* depth, const PRenderTarget* shadow,
                        std::initializer_list<const PRenderTarget*> withDepthSamples,
                        std::initializer_list<const PRenderTarget*> others) {
    const PTexture2D* depthTexture = getTargetTexture(depth);
    if (depthTexture == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    const std::uint32_t width = depthTexture->m_width;
    const std::uint32_t height = depthTexture->m_height;
    for (std::initializer_list<const PRenderTarget*> list : {withDepthSamples, others, {shadow}}) {
        for (const PRenderTarget* target : list) {
            if (!renderTargetHasSize(target, width, height)) {
                return ZE_RESULT_INVALID_ARGUMENT;
            }
        }
    }
    // The stored values must be equal: with a depth target of 4, a colour target of 0 in this list
    // fails the check.
    for (const PRenderTarget* target : withDepthSamples) {
        if (target->m_msaaType != depth->m_msaaType) {
            return ZE_RESULT_INVALID_ARGUMENT;
        }
    }
    // Both 0 and 1 pass as single-sampled.
    return shadow->m_msaaType > 1 ? ZE_RESULT_INVALID_ARGUMENT : ZE_RESULT_NO_ERROR;
}

// m_debugType has no default in the class, so it is set here. The two switches get a defined value
// before setContextSwitches first runs.
PDeferredLightingBase::PDeferredLightingBase() : m_debugType(getDeferredDebugNone()) {
    setSwitchValue("DEFERRED_INVERT", false);
    setSwitchValue("DEFERRED_MULTISAMPLE", false);
}

PDeferredLightingBase::~PDeferredLightingBase() {
    releaseBaseResources();
}

// Covers the sampler and the two meshes only; the G-buffer targets go through
// releaseGBufferTargets with the lighter's own table.
void PDeferredLightingBase::releaseBaseResources() {
    // The device context lock is taken only when there is a sampler to release.
    if (m_shadowBinding.m_shadowMapSampler.isCreated()) {
        PDeviceContextLockGuard lock;
        (void)m_shadowBinding.m_shadowMapSampler.releaseResource();
    }
    releasePositionMesh(&m_sphereMesh);
    releasePositionMesh(&m_coneMesh);
}

// Each mesh is tested on its own, so if the sphere succeeds and the cone fails, the sphere is kept
// and the next call makes just the cone.
PResult PDeferredLightingBase::createLightVolumes() {
    if (m_sphereMesh == nullptr) {
        m_sphereMesh = createSphereMesh(getPostProcessingCluster(), 8);
    }
    if (m_coneMesh == nullptr) {
        m_coneMesh = createConeMesh(getPostProcessingCluster(), 16);
    }
    return m_sphereMesh != nullptr && m_coneMesh != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_OUT_OF_MEMORY;
}

// Width and height are replaced independently: 0 x 720 with a back buffer of 1920 x 1080 becomes
// 1920 x 720.
void PDeferredLightingBase::replaceZeroSize(std::uint32_t* width, std::uint32_t* height) {
    std::uint32_t backWidth = 0;
    std::uint32_t backHeight = 0;
    getBackBufferSize(&backWidth, &backHeight);
    *width = *width != 0 ? *width : backWidth;
    *height = *height != 0 ? *height : backHeight;
}

// On failure the targets already made stay in their slots, so the caller still has to release them
// through releaseGBufferTargets.
PResult PDeferredLightingBase::createGBufferTargets(std::span<const PGBufferTarget> targets, std::uint32_t width,
                                                    std::uint32_t height) {
    PCluster* cluster = getPostProcessingCluster();
    const std::uint8_t samples = m_enableAntiAliasing ? 4 : 0;
    for (const PGBufferTarget& target : targets) {
        PResult result = ZE_RESULT_NO_ERROR;
        PRenderTarget* made = createRenderTarget(cluster, width, height, findTextureFormat(target.m_format), 0,
                                                 target.m_sampled ? samples : 0, &result);
        // A failure for which createRenderTarget gave no reason is reported as out of memory, so a
        // null target never comes back as success.
        if (made == nullptr) {
            return result != ZE_RESULT_NO_ERROR ? result : ZE_RESULT_OUT_OF_MEMORY;
        }
        // The resolve flag before the texture exists: a target that
        // resolves gets a single-sampled texture behind a multisampled
        // companion, one that does not a multisampled texture the lighting
        // reads sample by sample.
        setRenderTargetName(made, target.m_firstName, !target.m_sampled || !m_enableAntiAliasing);
        *target.m_slot = made;
        // Without a device the objects stay; drawing makes nothing then.
        (void)createTextureResources(getTargetTexture(made));
    }
    return ZE_RESULT_NO_ERROR;
}

// setRenderTargetName takes the resolve flag along with the name, so the flag is worked out by the
// same expression as in createGBufferTargets. A different one here would change how the target
// resolves. With anti-aliasing on, a sampled target gets false and an unsampled one true.
void PDeferredLightingBase::nameGBufferTargets(std::span<const PGBufferTarget> targets) const {
    for (const PGBufferTarget& target : targets) {
        if (target.m_finalName != nullptr) {
            setRenderTargetName(*target.m_slot, target.m_finalName, !target.m_sampled || !m_enableAntiAliasing);
        }
    }
}

// Passes the address of each slot, the same slots that createGBufferTargets filled.
void PDeferredLightingBase::releaseGBufferTargets(std::span<const PGBufferTarget> targets) {
    for (const PGBufferTarget& target : targets) {
        releaseOwnRenderTarget(getPostProcessingCluster(), target.m_slot);
    }
}

namespace {

// The gathered lights: count first, then the addresses in instance order.
struct PGatheredLights {
    // Allocated by the collect method that declares the struct and freed by it after selectLights,
    // so the array does not outlive that call.
    PLight** m_lights = nullptr;
    std::uint32_t m_capacity = 0;
    std::uint32_t m_count = 0;
};

// Called once for each instance, with user pointing to the PGatheredLights. The capacity was
// counted beforehand, and the test keeps a longer second walk from writing past the array.
// objectStart turns the visited address into the object's start before the cast.
void storeLight(void* base, PClassDescriptor* descriptor, void* user) {
    auto* gathered = static_cast<PGatheredLights*>(user);
    if (gathered->m_count < gathered->m_capacity) {
        gathered->m_lights[gathered->m_count++] = static_cast<PLight*>(descriptor->objectStart(base));
    }
}

}  // namespace

// A null world or one without lights still reaches selectLights with a count of 0, which lets the
// lighter reset its frame state. When the array cannot be allocated the method returns before
// that, and the previous records stay.
PResult PDeferredLightingBase::collectLightsFromWorld(PWorld* world, PDeferredLightFilter** lightFilter, const PCamera* camera) {
    PGatheredLights gathered;
    if (world != nullptr) {
        PClassDescriptor* lightClass = PLight::getStaticClassDescriptor();
        gathered.m_capacity = world->getInstanceCount(lightClass);
        if (gathered.m_capacity != 0) {
            gathered.m_lights = static_cast<PLight**>(AllocMem(sizeof(PLight*) * gathered.m_capacity));
            if (gathered.m_lights == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            (void)world->visitInstancesOfClass(lightClass, storeLight, &gathered);
        }
    }
    // The filter is called for an empty gathering too, with a null array and a count of 0, so it
    // must look at the count before reading an entry.
    if (lightFilter != nullptr && *lightFilter != nullptr) {
        (*lightFilter)->filterLights(gathered.m_lights, &gathered.m_count);
    }
    selectLights(gathered.m_lights, gathered.m_count, camera);
    FreeMem(gathered.m_lights);
    return ZE_RESULT_NO_ERROR;
}

// Same steps as collectLightsFromWorld, but the cluster is walked twice: once to count, once to
// store.
PResult PDeferredLightingBase::collectLightsFromCluster(PCluster* cluster, PDeferredLightFilter** lightFilter,
                                                        const PCamera* camera) {
    PGatheredLights gathered;
    PClassDescriptor* lightClass = PLight::getStaticClassDescriptor();
    if (cluster != nullptr) {
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, cluster, lightClass); !iterator.atEnd(); iterator.advance()) {
            ++gathered.m_capacity;
        }
        if (gathered.m_capacity != 0) {
            gathered.m_lights = static_cast<PLight**>(AllocMem(sizeof(PLight*) * gathered.m_capacity));
            if (gathered.m_lights == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            // storeLight gets the class of the list being walked, not lightClass, since it needs
            // the descriptor that goes with the iterated object to find the object's start.
            for (PCluster::beginObjectsOfType(iterator, cluster, lightClass); !iterator.atEnd(); iterator.advance()) {
                storeLight(iterator.object(), iterator.m_list->m_class, &gathered);
            }
        }
    }
    if (lightFilter != nullptr && *lightFilter != nullptr) {
        (*lightFilter)->filterLights(gathered.m_lights, &gathered.m_count);
    }
    selectLights(gathered.m_lights, gathered.m_count, camera);
    FreeMem(gathered.m_lights);
    return ZE_RESULT_NO_ERROR;
}

// channelCounter is shared by the records of one selection, so the order of calls decides which
// casters get a shadow channel.
void PDeferredLightingBase::fillLightRecord(PDeferredLightRecord& record, const PLight& light, std::uint32_t kind,
                                            std::uint32_t* channelCounter) {
    readLightTransform(light, &record.transformA, &record.transformB, &record.transformC);
    record.color = light.m_color * light.m_intensity;
    record.kind = kind;
    record.castsShadow = 0;
    const PShadowCaster* caster = light.m_shadowCaster;
    // A channel is spent only on a caster that has a first split with a shadow map; the split
    // count is tested before element 0 is read. With the counter at 3 the light gets channel 3 and
    // the counter becomes 4; the next caster then finds no channel left and is lit without a
    // shadow. shadowChannel is written only here, so it has meaning only when castsShadow is 1.
    if (*channelCounter < kDeferredShadowChannelCount && caster != nullptr && caster->m_splits.count() != 0 &&
        caster->m_splits[0].m_shadowMap != nullptr) {
        record.castsShadow = 1;
        record.shadowChannel = (*channelCounter)++;
    }
    record.innerConeAngle = light.m_innerConeAngle;
    record.outerConeAngle = light.m_outerConeAngle;
    record.outerRange = clampedLightRange(light);
    // The inner range never exceeds the outer one: an inner range of 12 with an outer range of 10
    // is stored as 10.
    record.innerRange = std::min(light.m_innerRange, record.outerRange);
    record.scatteringIntensity = light.m_scatteringIntensity;
    record.light = const_cast<PLight*>(&light);
}

// Makes one pass over the gathered lights, in their order, which settles both who gets a record
// and who gets a shadow channel. Directional, point and spot lights draw on the same channel
// counter.
void PDeferredLightingNonPBRBase::selectLights(PLight* const* lights, std::uint32_t count, const PCamera* camera) {
    Math::Vector4 planes[6];
    // Without a camera the planes stay unset. The visibility tests below check for the null camera
    // first and so never read them.
    if (camera != nullptr) {
        camera->computeFrustumPlanes(planes);
    }
    // The results of the last frame are cleared first, so a scene without a directional light ends
    // with a black main light, not the previous one.
    m_mainDirectionalLight = PDeferredLightRecord();
    m_mainDirectionalLight.kind = kDeferredDirectionalLight;
    m_mainDirectionalLight.color = Math::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    m_ambientLightSum = Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    std::uint32_t used = 0;
    std::uint32_t channels = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const PLight* light = lights[index];
        // The filter may leave null entries in the array; they are skipped together with lights of
        // zero intensity.
        if (light == nullptr || light->m_intensity == 0.0f) {
            continue;
        }
        const PLightType* type = light->m_lightType;
        if (type == getDirectionalLightType()) {
            // Each directional light overwrites the same record, so the last one in the array
            // remains.
            fillLightRecord(m_mainDirectionalLight, *light, kDeferredDirectionalLight, &channels);
            continue;
        }
        if (type == getBuiltInLightType(2)) {
            // Ambient lights take no record. A channel value of 0.2 at intensity 2 and one of 0.1
            // at intensity 1 add up to 0.5.
            m_ambientLightSum = m_ambientLightSum + light->m_color * light->m_intensity;
            continue;
        }
        // A light of another type keeps visible false and is passed over.
        std::uint32_t kind = 0;
        bool visible = false;
        if (type == getPointLightType()) {
            kind = kDeferredPointLight;
            visible = camera == nullptr || isPointLightVisible(*light, planes);
        } else if (type == getSpotLightType()) {
            kind = kDeferredSpotLight;
            visible = camera == nullptr || isSpotLightVisible(*light, planes);
        }
        // Once the records are full, further visible lights are dropped in array order, with no
        // regard to brightness or distance. used grows only for lights that are kept, so the
        // records have no gaps.
        if (visible && used < kDeferredLightRecordCount) {
            fillLightRecord(m_lightRecords[used++], *light, kind, &channels);
        }
    }
    m_lightRecordCount = used;
    m_shadowChannelCount = channels;
    m_haveBackgroundLight = false;
}

// Fills m_parameters strictly in PParameter order: 8 leading names at 0 to 7, the cascades at 8 to
// 12, the same with "Slice1" at 13 to 17, and the trailing names at 18 to 20. A change to a name
// list needs the same change in the enum.
PResult PDeferredLightingBase::bindShadowParameters(PDeferredShadowBinding& binding, PMaterial* material) {
    binding.m_material = material;
    PResult result = binding.m_materialSet.m_set.setMaterial(0, material);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Handles belong to the effect they were looked up in, so the old ones are cleared even when
    // the new material is null or has no effect variant.
    for (const PShaderParameterDefinition*& parameter : binding.m_parameters) {
        parameter = nullptr;
    }
    if (material != nullptr && material->m_effectVariant != nullptr) {
        const PEffectVariant* effect = material->m_effectVariant;
        std::uint32_t at = 0;
        for (const char* name : kShadowLeadingNames) {
            binding.m_parameters[at++] = findMaterialParameter(effect, name);
        }
        for (const char* prefix : {"", "Slice1"}) {
            for (const char* name : kShadowCascadeNames) {
                // The longest result, "Slice1DeferredShadowMatrixSplit0", has 32 characters. At
                // index 14 it matches kSlice1ShadowMatrixSplit0.
                char full[64];
                std::snprintf(full, sizeof full, "%s%s", prefix, name);
                binding.m_parameters[at++] = findMaterialParameter(effect, full);
            }
        }
        for (const char* name : kShadowTrailingNames) {
            binding.m_parameters[at++] = findMaterialParameter(effect, name);
        }
    }
    PSamplerState& sampler = binding.m_shadowMapSampler;
    // The sampler does not depend on the material, so it is made once per binding and kept when
    // another material is bound.
    if (sampler.isCreated()) {
        return ZE_RESULT_NO_ERROR;
    }
    sampler.m_minFilter = 3;
    sampler.m_magFilter = 1;
    sampler.m_wrapS = 2;
    sampler.m_wrapT = 2;
    // Shaders that compare depth while sampling need a comparison sampler. Like the filter and
    // wrap modes, the flag has to be set before createResource.
    sampler.m_flags |= PSamplerStateBase::kFlagCompare;
    PDeviceContextLockGuard lock;
    return sampler.createResource();
}

// Uses the sampler of m_shadowBinding whatever material is passed in, so bindShadowParameters must
// have created that sampler first.
PResult PDeferredLightingBase::bindSamplers(PMaterial* material, PEffectVariant* effect) {
    PResult result = setSamplerParameter(material, findMaterialParameter(effect, "PointClampSampler"), getPointClampSampler());
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return setSamplerParameter(material, findMaterialParameter(effect, "ShadowMapSampler"), &m_shadowBinding.m_shadowMapSampler);
}

// Run again whenever the effect changes, since the material and the handles are tied to it.
// createLightVolumes must have succeeded before.
PResult PDeferredLightingBase::bindBaseParameters(PEffectVariant* effect) {
    if (m_sphereMesh == nullptr || m_coneMesh == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PResult result = buildOwnMaterial(getPostProcessingCluster(), effect, &m_lightingMaterial);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    for (std::uint32_t index = 0; index < kBaseParameterCount; ++index) {
        m_baseParameters[index] = findMaterialParameter(effect, kBaseParameterNames[index]);
    }
    // Must come before bindSamplers, which hands the shadow map sampler made here to the material.
    if ((result = bindShadowParameters(m_shadowBinding, m_lightingMaterial)) != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return bindSamplers(m_lightingMaterial, effect);
}

// Writes through the handles found by bindBaseParameters and stops at the first write that fails,
// so later parameters then keep their old values.
PResult PDeferredLightingBase::writeCommonParameters(PRenderer& renderer, bool withGlowThreshold) {
    const PCamera* camera = renderer.m_cameras[0];
    const Math::Matrix4 projection = camera != nullptr ? camera->m_projectionMatrix : Math::Matrix4::identity();
    // Holds the reciprocals of the projection's two diagonal scales: a scale of 0.5 gives 2.
    // Without a camera the identity matrix gives 1 and 1.
    const float inverseProjection[4] = {1.0f / projection.getElem(0, 0), 1.0f / projection.getElem(1, 1), 0.0f, 0.0f};
    // The third value is one over the length of the fog range: the defaults 20 and 100 give 1 / 80
    // = 0.0125. The floor of 0.0001 keeps equal or swapped distances from dividing by zero or
    // turning negative, and caps the value at about 10000.
    const float fog[4] = {m_fogNearDistance, m_fogDistance, 1.0f / std::max(m_fogDistance - m_fogNearDistance, 0.0001f),
                          m_fogAmount};
    const float fogColour[4] = {m_fogColor.getX(), m_fogColor.getY(), m_fogColor.getZ(), m_fogColor.getW()};
    PResult result = setParameterValue(m_lightingMaterial, m_baseParameters[kInvProjXY], inverseProjection, sizeof inverseProjection);
    if (result == ZE_RESULT_NO_ERROR) {
        result = setParameterValue(m_lightingMaterial, m_baseParameters[kFogCoefficients], fog, sizeof fog);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = setParameterValue(m_lightingMaterial, m_baseParameters[kFogColor], fogColour, sizeof fogColour);
    }
    if (result == ZE_RESULT_NO_ERROR && withGlowThreshold) {
        const float t = m_alphaGlowThreshold;
        // A threshold of 0.99 gives a scale of about 100. At 1 or above the floor takes over, and
        // the scale stays finite at about 100000.
        const float scale = 1.0f / std::max(1.0f - t, 0.00001f);
        const float glow[4] = {t, scale, t, scale};
        result = setParameterValue(m_lightingMaterial, m_baseParameters[kAlphaGlowThreshold], glow, sizeof glow);
    }
    return result;
}

// The multisample switch follows the G-buffer depth, not the output, as it is the lighting's input
// that is read sample by sample. With a null output and setInvertWithoutOutput false,
// DEFERRED_INVERT keeps its earlier value.
void PDeferredLightingBase::setContextSwitches(PRenderTarget* output, bool setInvertWithoutOutput) {
    setSwitchValue("DEFERRED_MULTISAMPLE", sampleCountOf(getDepthTarget()) > 1);
    setSwitchValue("DEFERRED_VR", isHeadMountedDisplayPresent());
    if (output != nullptr) {
        setSwitchValue("DEFERRED_INVERT", isStoredInverted(output));
    } else if (setInvertWithoutOutput) {
        setSwitchValue("DEFERRED_INVERT", false);
    }
}

// A failure in setup or lighting ends the frame early, and neither the depth copy nor
// afterDepthCopy runs.
PResult PDeferredLightingBase::render(PRenderer& renderer, const PPostEffectInputs& inputs, PRenderTarget* output) {
    if (PResult result = initializeFromColour(inputs); result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Comes after the initialisation and before the effect test, so that the test sees the outcome
    // of a material update.
    if (materialChanged() || ownMaterialsChanged()) {
        (void)updateMaterials();
    }
    if (getEffect() == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    PRenderTarget* inputDepth = inputs.m_depth;
    PResult result = light(renderer, output);
    bool copied = false;
    if (result == ZE_RESULT_NO_ERROR) {
        result = copyDepthToInput(renderer, inputDepth, output, &copied);
    }
    // afterDepthCopy also runs when the copy was skipped, and can tell the two cases apart by
    // copied.
    return result == ZE_RESULT_NO_ERROR ? afterDepthCopy(renderer, inputDepth, output, copied) : result;
}

// Draws a full-screen triangle with inputDepth bound as the depth target, so that later drawing in
// the caller's target can be tested against the lit scene.
PResult PDeferredLightingBase::copyDepthToInput(PRenderer& renderer, PRenderTarget* inputDepth, PRenderTarget* output,
                                                bool* copied) {
    PRenderTarget* gbufferDepth = getDepthTarget();
    if (copied != nullptr) {
        *copied = false;
    }
    // Nothing is copied without a G-buffer depth, onto itself, when there is an output but no
    // depth to go with it, or into a multisampled depth. These cases count as success. When output
    // and inputDepth are both null the copy goes ahead, with null passed to setDepthTarget.
    if (gbufferDepth == nullptr || gbufferDepth == inputDepth || (output != nullptr && inputDepth == nullptr) ||
        sampleCountOf(inputDepth) > 1) {
        return ZE_RESULT_NO_ERROR;
    }
    if (copied != nullptr) {
        *copied = true;
    }
    PRenderTargetBindingRecord binding;
    initRenderTargetBinding(binding, inputDepth, 0);
    PResult result = renderer.setDepthTarget(inputDepth != nullptr ? &binding : nullptr);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The technique depends on the source: a G-buffer depth with 4 samples takes
    // "DownsampleDepth", one with 0 or 1 takes "CopyDepth".
    renderer.m_sceneRenderPass = findTechnique(sampleCountOf(gbufferDepth) > 1 ? "DownsampleDepth" : "CopyDepth");
    {
        // The block ends the guard's life before the depth target is unbound below. end is called
        // explicitly so that its result can be returned.
        PSceneGuard scene(renderer, 0);
        if ((result = scene.result()) == ZE_RESULT_NO_ERROR && (result = drawFullScreenTriangle(renderer, &m_materialSet)) == ZE_RESULT_NO_ERROR) {
            result = scene.end();
        }
    }
    // Unbinds after a failed draw as well, so the caller's depth does not stay bound. The draw's
    // error takes precedence over one from unbinding.
    const PResult unbound = renderer.setDepthTarget(nullptr);
    return result != ZE_RESULT_NO_ERROR ? result : unbound;
}

}  // namespace PPostProcessing
}  // namespace Zizuz
