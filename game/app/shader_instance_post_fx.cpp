/*
 * Keeps three variants of one post-process effect, two full-screen triangles and a quad, each with
 * its own material, mesh and mesh instance. Initialization creates the shared samplers, sets up
 * the base, then builds the variants and looks up their parameters and samplers by name.
 * Afterwards setParameter and bindTexture find the variant by its mesh instance and write into
 * that material's parameter buffer, so a value set for one variant does not reach the others.
 * release cuts the links to this object but leaves the cluster's objects in place.
 */
#include "game/app/shader_instance_post_fx.h"

#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "framework/core/text_helpers.h"
#include "game/draw/generic_shader.h"
#include "game/objects/position_texture_mesh.h"

using namespace Zizuz::PRendering;

// The position in this list is the parameter number that setParameter and bindTexture take, and
// the index into each variant's m_parameters. A name that moves must move in the numbering too.
const char* const ShaderInstancePostFX::kParameterNames[kParameterCount] = {
    "ColorBuffer",   "DepthBuffer",     "GlareBuffer",   "FocusBuffer",       "FilterTexture",
    "FadingTexture", "DisplacementTexture", "SMAA_AreaTex", "SMAA_SearchTex", "ColorBufferMS",
    "CommonParams",  "ToneFactor",      "GlowIntensity", "GodrayParams",      "GodrayParams2",
    "GodrayColor",   "GammaParameters", "FilterColor",   "_MonotoneMul",      "_MonotoneAdd",
    "FadingColor",   "UvScaleBias",     "GaussianBlurParams", "DofParams",    "DofParams2",
    "SSAOParams",    "SSRParams",       "WhirlPinchParams", "UVWarpParams",   "MotionBlurParams",
};

// The order is tied to the loop in initialize, which derives filter and address mode from the
// index, and to the sampler argument of bindTexture.
const char* const ShaderInstancePostFX::kSamplerNames[kSamplerCount] = {
    "LinearClampSamplerState", "PointClampSamplerState", "LinearWrapSamplerState", "PointWrapSamplerState"};

namespace {

// (x, y, z, u, v): the full-screen triangle in its two layouts (texture
// rows from the top, and from the bottom), and the quad.
constexpr float kTriangleTopDown[3][5] = {
    {-1.0f, -1.0f, 0.0f, 0.0f, 1.0f}, {-1.0f, 3.0f, 0.0f, 0.0f, -1.0f}, {3.0f, -1.0f, 0.0f, 2.0f, 1.0f}};
// The corners reach out to 3 so that one triangle covers the whole -1 to 1 square. At y = 1,
// halfway up the long edge, v is 1 here and 0 in the top-down layout.
constexpr float kTriangleBottomUp[3][5] = {
    {-1.0f, -1.0f, 0.0f, 0.0f, 0.0f}, {-1.0f, 3.0f, 0.0f, 0.0f, 2.0f}, {3.0f, -1.0f, 0.0f, 2.0f, 0.0f}};
// The quad has its v running the same way as the top-down triangle: 1 at the bottom, 0 at the top.
constexpr float kQuad[4][5] = {{-1.0f, -1.0f, 0.0f, 0.0f, 1.0f},
                               {1.0f, -1.0f, 0.0f, 1.0f, 1.0f},
                               {-1.0f, 1.0f, 0.0f, 0.0f, 0.0f},
                               {1.0f, 1.0f, 0.0f, 1.0f, 0.0f}};

// Both ranges include their ends: 66 and 218 pass, 67 and 217 do not. bindTexture asks this before
// it writes a texture record into a slot.
bool holdsTexture(std::uint32_t kind) { return (kind >= 18 && kind <= 66) || (kind >= 218 && kind <= 221); }

// Whether the variant's buffer holds the whole slot past its fixed part.
bool fits(const PMaterial* material, const PShaderParameterDefinition* definition) {
    const PParameterBuffer* buffer = material != nullptr ? material->m_parameterBuffer : nullptr;
    // A slot may end exactly at the end of the buffer: offset 48 with size 16 fits a buffer of 64
    // bytes but not one of 60. Offsets below 4 are refused, as is a missing buffer or definition.
    return buffer != nullptr && definition != nullptr && definition->m_bufferLoc.m_offset >= 4 &&
           std::uint32_t{definition->m_bufferLoc.m_offset} + definition->m_bufferLoc.m_size <=
               buffer->m_parameterBufferSize;
}

}  // namespace

// An earlier release is no problem for the samplers, since it cleared their created marks.
ShaderInstancePostFX::~ShaderInstancePostFX() { (void)release(); }

// Looks the effect up by asset name and hands it to the other overload; a failed lookup is
// returned unchanged and nothing is created.
Zizuz::PResult ShaderInstancePostFX::initialize(Zizuz::PCluster* cluster, const FAssetLoader* loader,
                                                const char* assetName) {
    PEffectVariant* effect = nullptr;
    const Zizuz::PResult result = findShaderEffect(loader, assetName, "ShaderInstancePostFX", &effect);
    return result != Zizuz::ZE_RESULT_NO_ERROR ? result : initialize(cluster, effect);
}

Zizuz::PResult ShaderInstancePostFX::initialize(Zizuz::PCluster* cluster, PEffectVariant* effect) {
    if (effect == nullptr || cluster == nullptr) {
        return Zizuz::ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // Linear then point, clamped then wrapped.
    for (std::uint32_t n = 0; n < kSamplerCount; ++n) {
        // Samplers made by an earlier call are kept, so calling again after a failure does not
        // create them twice.
        if (m_samplerCreated[n]) {
            continue;
        }
        PSamplerState& state = m_samplerStates[n];
        // Index 0 gives filter 1 and address 2 (linear, clamped); index 3 gives filter 0 and
        // address 1 (point, wrapped).
        const std::uint8_t filter = (n & 1) == 0 ? 1 : 0;
        const std::uint8_t address = n < 2 ? 2 : 1;
        (void)state.setMinFilter(filter);
        (void)state.setMagFilter(filter);
        (void)state.setWrapS(address);
        (void)state.setWrapT(address);
        (void)state.setWrapR(address);
        if (const Zizuz::PResult made = state.createResource(); made != Zizuz::ZE_RESULT_NO_ERROR) {
            return made;
        }
        // Marked only after the resource exists, because release frees exactly the marked
        // samplers.
        m_samplerCreated[n] = true;
    }
    if (const Zizuz::PResult based = ShaderInstanceBase::initialize(cluster, effect); based != Zizuz::ZE_RESULT_NO_ERROR) {
        return based;
    }
    // The order here fixes the variant numbers that getVariant takes: 0 top-down triangle, 1
    // bottom-up triangle, 2 quad.
    const struct {
        const float (*vertices)[5];
        std::uint32_t count;
    } meshes[kVariantCount] = {{kTriangleTopDown, 3}, {kTriangleBottomUp, 3}, {kQuad, 4}};
    Zizuz::PClassDescriptor* instanceClass = PMeshInstance::getStaticClassDescriptor();
    for (std::uint32_t n = 0; n < kVariantCount; ++n) {
        Variant& variant = m_variants[n];
        variant.m_material = effect->createMaterial(cluster);
        Zizuz::PInstanceList* list = cluster->allocateInstances(1, instanceClass, 0);
        // Both allocations are checked together before use. On failure the method returns at once,
        // leaving the variants already built as they are until release.
        if (variant.m_material == nullptr || list == nullptr ||
            !buildPositionTextureMesh(variant.m_mesh, meshes[n].vertices, meshes[n].count)) {
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
        // The cluster supplies raw memory for one instance, so the object is constructed in place
        // there and must not be deleted through this pointer.
        variant.m_meshInstance = ::new (instanceClass->objectStart(list->m_firstInstance)) PMeshInstance(&variant.m_mesh);
        variant.m_materials.m_materials.reset();
        // A set of one material holds it directly in m_single, so no separate array is needed.
        variant.m_materials.m_materials.m_count = 1;
        variant.m_materials.m_materials.m_u.m_single = variant.m_material;
        // The mesh instance now points into this object, so the object must not move or go away
        // until release has cut the link.
        variant.m_meshInstance->m_materialSet = &variant.m_materials;
        for (std::uint32_t p = 0; p < kParameterCount; ++p) {
            variant.m_parameters[p] = findMaterialParameter(effect, kParameterNames[p]);
        }
        // The sampler definitions must be found before writeSamplers, which reads them. Its result
        // is dropped, so a sampler that cannot be written does not fail the initialization.
        for (std::uint32_t s = 0; s < kSamplerCount; ++s) {
            variant.m_samplers[s] = findMaterialParameter(effect, kSamplerNames[s]);
        }
        (void)writeSamplers(variant);
    }
    return Zizuz::ZE_RESULT_NO_ERROR;
}

// Carries on after an error so that everything gets released, and returns the first sampler error
// met.
Zizuz::PResult ShaderInstancePostFX::release() {
    Zizuz::PResult first = Zizuz::ZE_RESULT_NO_ERROR;
    for (std::uint32_t n = 0; n < kSamplerCount; ++n) {
        if (m_samplerCreated[n]) {
            const Zizuz::PResult result = m_samplerStates[n].releaseResource();
            if (first == Zizuz::ZE_RESULT_NO_ERROR) {
                first = result;
            }
            m_samplerCreated[n] = false;
        }
    }
    // The materials and mesh instances stay with the cluster they were made in.
    for (Variant& variant : m_variants) {
        // The mesh instance outlives this call in its cluster, so its pointer to the variant's
        // material set is cleared first; otherwise it would go on pointing into this object.
        if (variant.m_meshInstance != nullptr) {
            variant.m_meshInstance->m_materialSet = nullptr;
        }
        variant.m_materials.m_materials.m_count = 0;
        variant.m_materials.m_materials.m_u.m_single = nullptr;
        variant.m_mesh.clear();
        variant.m_material = nullptr;
        variant.m_meshInstance = nullptr;
        std::memset(variant.m_parameters, 0, sizeof variant.m_parameters);
        std::memset(variant.m_samplers, 0, sizeof variant.m_samplers);
    }
    ShaderInstanceBase::release();
    return first;
}

// False means that the effect is there but has no pass of this type. A variant without material,
// or a null type, answers true, so nothing is reported before initialization.
bool ShaderInstancePostFX::hasTechnique(std::uint32_t n, const PSceneRenderPassType* type, const char* name) {
    const Variant& variant = getVariant(n);
    PEffectVariant* effect = variant.m_material != nullptr ? variant.m_material->m_effectVariant : nullptr;
    if (effect == nullptr || type == nullptr || effect->findSceneRenderPass(type) != nullptr) {
        return true;
    }
    // Types already reported are remembered by address, so a pass asked for every frame is logged
    // once.
    for (std::uint32_t k = 0; k < m_missingTechniqueCount; ++k) {
        if (m_missingTechniques[k] == type) {
            return false;
        }
    }
    // With the memory full, further missing types still answer false but are no longer logged.
    if (m_missingTechniqueCount == kMissingTechniqueSlots) {
        return false;
    }
    m_missingTechniques[m_missingTechniqueCount++] = type;
    frameworkLog(1, "ShaderInstancePostFX: the post-process effect has no technique %s: its pass draws nothing\n",
                 name != nullptr ? name : "");
    return false;
}

ShaderInstancePostFX::Variant* ShaderInstancePostFX::findVariant(const PMeshInstance* meshInstance) {
    for (Variant& variant : m_variants) {
        // The null test matters: before initialization and after release the variants hold null,
        // and a null argument would match the first of them.
        if (meshInstance != nullptr && variant.m_meshInstance == meshInstance) {
            return &variant;
        }
    }
    return nullptr;
}

// Unknown mesh instances, numbers out of range and parameters the effect lacks are ignored
// silently. The number of bytes copied comes from the effect's definition, so value must point to
// at least that many.
void ShaderInstancePostFX::setParameter(std::uint32_t parameter, const PMeshInstance* meshInstance, const void* value) {
    Variant* variant = findVariant(meshInstance);
    if (variant == nullptr || parameter >= kParameterCount || value == nullptr) {
        return;
    }
    const PShaderParameterDefinition* definition = variant->m_parameters[parameter];
    if (fits(variant->m_material, definition)) {
        std::memcpy(variant->m_material->m_parameterBuffer->bytes() + definition->m_bufferLoc.m_offset, value,
                    definition->m_bufferLoc.m_size);
    }
}

// Writes every sampler the effect has into the variant's buffer and returns the first error,
// without stopping at it. A sampler the effect lacks is skipped and is not an error.
Zizuz::PResult ShaderInstancePostFX::writeSamplers(Variant& variant) {
    Zizuz::PResult first = Zizuz::ZE_RESULT_NO_ERROR;
    for (std::uint32_t n = 0; n < kSamplerCount; ++n) {
        const PShaderParameterDefinition* definition = variant.m_samplers[n];
        if (definition == nullptr) {
            continue;
        }
        // Stays the result when the slot does not fit in the buffer.
        Zizuz::PResult result = Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
        if (fits(variant.m_material, definition)) {
            PShaderParameterCaptureBufferSampler record;
            record.m_samplerState = &m_samplerStates[n];
            result = setMaterialParameter(variant.m_material->m_parameterBuffer, definition, &record, sizeof record);
        }
        if (first == Zizuz::ZE_RESULT_NO_ERROR) {
            first = result;
        }
    }
    return first;
}

Zizuz::PResult ShaderInstancePostFX::bindTexture(std::uint32_t parameter, const PMeshInstance* meshInstance,
                                                 PTextureCommonBase* texture, std::uint32_t sampler) {
    Variant* variant = findVariant(meshInstance);
    if (variant == nullptr || parameter >= kParameterCount) {
        // A mesh instance that is not one of the variants, or a parameter the effect lacks, counts
        // as nothing to do rather than as an error.
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    const PShaderParameterDefinition* definition = variant->m_parameters[parameter];
    if (definition == nullptr || variant->m_material == nullptr) {
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t kind = definition->m_parameterType;
    if (!holdsTexture(kind)) {
        // The result for a parameter that takes no texture is built from its type: type 70 returns
        // 108.
        return static_cast<Zizuz::PResult>(kind + 38);
    }
    PShaderParameterCaptureBufferTexture2D record;
    // The mask keeps the index within the four samplers: 5 selects sampler 1.
    record.m_samplerState = &m_samplerStates[sampler & 3];
    record.m_texture = static_cast<PTexture2D*>(static_cast<void*>(texture));
    (void)setMaterialParameter(variant->m_material->m_parameterBuffer, definition, &record, sizeof record);
    // The sampler slots are written again after each texture, and the result returned is theirs.
    return writeSamplers(*variant);
}
