// Shadow casters, their types and splits, and the shadow target factory.
#include "engine/rendering/shadow_caster.h"

#include <new>

#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/light.h"
#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {
namespace {

// This table holds the caster types, and the rest of the code tells them apart by the address of
// an entry, not by name. A caster starts on entry 0 and returns to it when unbound; spot lights
// pair with entry 1 and directional lights with 2 and 3, so reordering the entries changes those
// pairings. Binding a light sizes the splits, after which each split's transforms are computed
// from its projection and the shared light view.
PShadowCasterType g_casterTypes[kShadowCasterTypeCount] = {
    {"NoShadow", 0},
    {"PCFShadowMap", 1},
    {"CascadedShadowMap", 2},
    {"CombinedCascadedShadowMap", 3},
};

// The far distance of a fresh split i of a binding: 50 more per split.
constexpr float kSplitDistanceStep = 50.0f;

}  // namespace

PShadowCasterType* getBuiltInShadowCasterType(std::uint32_t index) {
    return index < kShadowCasterTypeCount ? &g_casterTypes[index] : nullptr;
}

void registerShadowCasterTypes() {
    for (PShadowCasterType& type : g_casterTypes) {
        PShadowCasterType::registerIndexed(&type);
    }
}

void unregisterShadowCasterTypes() {
    for (PShadowCasterType& type : g_casterTypes) {
        PShadowCasterType::unregisterIndexed(&type);
    }
}

// The descriptor is built on the first call, and every later call returns the same address.
PNamedSemanticDescriptor* getShadowCasterTypeDescriptor() {
    static PNamedSemanticDescriptorForType<PShadowCasterType> descriptor("PShadowCasterType");
    return &descriptor;
}

// Sampler fields are set only while no sampler resource exists yet.
PShadowCaster::PShadowCaster() : m_shadowCasterType(&g_casterTypes[0]) {
    if (!m_shadowSampler.isCreated()) {
        m_shadowSampler.m_minFilter = 1;
        m_shadowSampler.m_magFilter = 1;
        m_shadowSampler.m_wrapS = 2;
        m_shadowSampler.m_wrapT = 2;
        m_shadowSampler.m_flags |= PSamplerStateBase::kFlagCompare;
    }
}

PShadowCaster::~PShadowCaster() {
    m_shadowSampler.releaseResource();
}

// Light types without a branch here, and a null type on either side, go with no caster type.
bool PShadowCaster::isCompatible(const PLightType* lightType, const PShadowCasterType* casterType) {
    if (lightType == getSpotLightType()) {
        return casterType == &g_casterTypes[1];
    }
    if (lightType == getDirectionalLightType()) {
        return casterType == &g_casterTypes[2] || casterType == &g_casterTypes[3];
    }
    return false;
}

PResult PShadowCaster::resizeSplits(std::uint32_t count) {
    if (count == m_splits.count()) {
        return ZE_RESULT_NO_ERROR;
    }
    PArray<PShadowSplit> fresh;
    if (fresh.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Each element is constructed in place, so its matrices start as identity and its map as null.
    for (PShadowSplit& split : fresh) {
        ::new (&split) PShadowSplit();
    }
    // Storage passes to m_splits, so the local array must forget it, or its destructor would
    // release memory the caster now uses. Anything set on the old splits, maps and tiles included,
    // is gone.
    m_splits.adopt(fresh.m_els, fresh.m_count);
    fresh.m_els = nullptr;
    fresh.m_count = 0;
    return ZE_RESULT_NO_ERROR;
}

PResult PShadowCaster::setLight(PLight* light, PShadowCasterType* type, std::uint32_t splitCount) {
    if (light == nullptr) {
        m_splits.reset();
        m_light = nullptr;
        m_shadowCasterType = &g_casterTypes[0];
        return ZE_RESULT_NO_ERROR;
    }
    // Moving to another light takes an unbinding call with null first; calling again with the same
    // light is allowed.
    if (m_light != nullptr && m_light != light) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Without a type the call succeeds but binds nothing and changes nothing.
    if (type == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (!isCompatible(light->m_lightType, type)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    m_shadowCasterType = type;
    // A directional light with splitCount 4 gets 4 splits and with 0 gets 1; a spot light asking
    // for 4 gets 1.
    std::uint32_t count = light->m_lightType == getDirectionalLightType() && splitCount > 1 ? splitCount : 1;
    if (count != m_splits.count()) {
        if (resizeSplits(count) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Four new splits get 50, 100, 150 and 200. When the count is unchanged this is skipped,
        // so distances already set survive a rebind.
        for (std::uint32_t index = 0; index < count; ++index) {
            m_splits[index].m_farPlane = kSplitDistanceStep * static_cast<float>(index + 1);
        }
    }
    m_light = light;
    light->m_shadowCaster = this;
    return ZE_RESULT_NO_ERROR;
}

// Maps clip space to texture space: with w = 1, the corner (-1, 1, z) becomes (0, 0, z - m_zbias)
// and (1, -1, z) becomes (1, 1, z - m_zbias). Y is flipped because texture rows run downwards.
Math::Matrix4 PShadowCaster::getBiasMatrix() const {
    // Columns of the matrix whose rows the header names.
    return Math::Matrix4(Math::Vector4(0.5f, 0.0f, 0.0f, 0.0f), Math::Vector4(0.0f, -0.5f, 0.0f, 0.0f),
                         Math::Vector4(0.0f, 0.0f, 1.0f, 0.0f), Math::Vector4(0.5f, 0.5f, -m_zbias, 1.0f));
}

void PShadowCaster::updateSplitTransforms(std::uint32_t split) {
    if (split >= m_splits.count()) {
        return;
    }
    PShadowSplit& entry = m_splits[split];
    entry.m_viewProjectionMatrix = entry.m_projectionMatrix * m_lightViewMatrix.toMatrix4();
    // Uses the product just stored, so the split's projection and the caster's light view must be
    // current before the call.
    entry.m_shadowTransform = getBiasMatrix() * entry.m_viewProjectionMatrix;
}

// Replaces the shadow transform alone; a later updateSplitTransforms on the same split overwrites
// it.
void PShadowCaster::setSplitShadowTransform(const Math::Matrix4& matrix, std::uint32_t split) {
    if (split < m_splits.count()) {
        m_splits[split].m_shadowTransform = matrix;
    }
}

ZIZUZ_DEFINE_CLASS(PShadowCaster::PShadowSplit, PClassDescriptorConcrete, Zizuz::PBase, "PShadowSplit")
void PShadowCaster::PShadowSplit::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShadowCaster::PShadowSplit, m_farPlane, 0);
}

ZIZUZ_DEFINE_CLASS(PShadowCaster, PClassDescriptorConcrete, Zizuz::PBase, "PShadowCaster")
void PShadowCaster::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PShadowCaster, m_splits, 0);
    ZIZUZ_DATA_MEMBER(PShadowCaster, m_shadowCasterType, 0);
    ZIZUZ_DATA_MEMBER(PShadowCaster, m_zbias, 0);
    ZIZUZ_DATA_MEMBER(PShadowCaster, m_light, 0);
}

PRenderTarget* createShadowTarget(PCluster* cluster, std::uint32_t size) {
    if (cluster == nullptr) {
        return nullptr;
    }
    // The cast goes through PBase so that the compiler applies any offset between base and derived
    // class.
    auto* texture = static_cast<PTexture2D*>(
        static_cast<PBase*>(cluster->create(1, PTexture2D::getStaticClassDescriptor(), 0)));
    if (texture == nullptr) {
        return nullptr;
    }
    // Only raw storage is taken here, because the target's constructor needs the texture.
    void* slot = cluster->allocateObject(PRenderTarget::getStaticClassDescriptor(), 1);
    if (slot == nullptr) {
        cluster->deleteObject(texture);
        return nullptr;
    }
    // The slot is the new target's base pointer.
    auto* target = ::new (static_cast<void*>(static_cast<PRenderTarget*>(static_cast<PBase*>(slot))))
        PRenderTarget(texture);
    if (target->isCreated() || target->m_texture == nullptr) {
        // The target goes first, since it was built on the texture.
        cluster->deleteObject(target);
        cluster->deleteObject(texture);
        return nullptr;
    }
    PTextureFormatBase* depth = findBuiltInTextureFormat("DEPTH24");
    if (texture->m_width != size || texture->m_height != size || texture->m_format != depth ||
        texture->m_mipmapCount != 0) {
        texture->m_format = depth;
        texture->m_width = size;
        texture->m_height = size;
        texture->m_mipmapCount = 0;
        if ((texture->m_textureFlags & PTextureCommonBase::kFlagAutomaticMipmaps) != 0) {
            texture->m_maxMipLevel = getMaxMipLevel(size);
        }
    }
    texture->m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    // The mipmap count is 0 here whether or not the block above ran, so the highest level is 0
    // too.
    texture->m_maxMipLevel = texture->m_mipmapCount;
    target->m_name = "Zizuz Shadow Target";
    return target;
}

// The three renderer classes register no members, so their reserved pointers are absent from the
// descriptors.
ZIZUZ_DEFINE_CLASS(PShadowRenderer, PClassDescriptorConcrete, Zizuz::PBase, "PShadowRenderer")
void PShadowRenderer::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PForwardShadowRenderer, PClassDescriptorConcrete, PShadowRenderer, "PForwardShadowRenderer")
void PForwardShadowRenderer::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PDeferredShadowRenderer, PClassDescriptorConcrete, PShadowRenderer, "PDeferredShadowRenderer")
void PDeferredShadowRenderer::describeClass(PClassDescriptor*) {}

}  // namespace PRendering
}  // namespace Zizuz
