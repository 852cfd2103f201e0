// Shadow casters: the kind of shadow a light casts, its splits (one per
// cascade) with their projections, shadow transforms and depth targets, and
// the sampler with which shaders read the shadow maps; the shadow caster
// types; the shadow target factory; and the shadow-renderer marker classes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/matrix4x3.h"
#include "engine/core/vector_math.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/rendering/indexed_semantic.h"

namespace Zizuz {
class PCamera;
class PCluster;
namespace PRendering {

class PLight;
class PLightType;
class PMeshInstanceBounds;
class PRenderer;
class PRenderTarget;

class PShadowCasterType : public PIndexedSemantic<PShadowCasterType> {
public:
    using PIndexedSemantic<PShadowCasterType>::PIndexedSemantic;
};

constexpr std::uint32_t kShadowCasterTypeCount = 4;
// By index: "NoShadow", "PCFShadowMap", "CascadedShadowMap",
// "CombinedCascadedShadowMap".
PShadowCasterType* getBuiltInShadowCasterType(std::uint32_t index);
void registerShadowCasterTypes();
void unregisterShadowCasterTypes();
PNamedSemanticDescriptor* getShadowCasterTypeDescriptor();

class PShadowCaster {
    ZIZUZ_REFLECTED_CLASS();

    // One cascade.
    class PShadowSplit {
        ZIZUZ_REFLECTED_CLASS();

        Math::Matrix4 m_projectionMatrix = Math::Matrix4::identity();
        Math::Matrix4 m_viewProjectionMatrix = Math::Matrix4::identity();
        Math::Matrix4 m_shadowTransform = Math::Matrix4::identity();
        PRenderTarget* m_shadowMap = nullptr;
        // Far distance handed to shaders as "shadowSplitDistances".
        float m_farPlane = 10.0f;
        float m_projectionNear = 0.0f;
        float m_projectionFar = 10.0f;
        std::uint32_t m_tileX = 0;
        std::uint32_t m_tileY = 0;
        std::uint32_t m_tileWidth = 0;
        std::uint32_t m_tileHeight = 0;
    };

    // Unbound: "NoShadow", no splits; the shadow sampler compares and
    // clamps with linear filtering.
    PShadowCaster();
    ~PShadowCaster();
    PShadowCaster(const PShadowCaster&) = delete;
    PShadowCaster& operator=(const PShadowCaster&) = delete;

    // Binds the caster to a light with a caster type and a split count (only
    // directional lights keep more than one): 5 when bound to another light
    // or when the types do not go together, 13 when the splits cannot be had.
    // A null light unbinds (splits freed, "NoShadow") but leaves the former
    // light's m_shadowCaster for its owner to clear.
    PResult setLight(PLight* light, PShadowCasterType* type, std::uint32_t splitCount);
    // "SpotLight" with "PCFShadowMap"; "DirectionalLight" with the two
    // cascaded kinds.
    static bool isCompatible(const PLightType* lightType, const PShadowCasterType* casterType);
    // The split's view-projection from its projection and the light view,
    // and its shadow transform from the bias matrix.
    void updateSplitTransforms(std::uint32_t split);
    void setSplitShadowTransform(const Math::Matrix4& matrix, std::uint32_t split);
    // Count fresh default splits in place of the old ones when the count
    // differs; 13 without memory (the old ones kept).
    PResult resizeSplits(std::uint32_t count);
    // Rows (0.5, 0, 0, 0.5), (0, -0.5, 0, 0.5), (0, 0, 1, -m_zbias), (0, 0, 0, 1).
    Math::Matrix4 getBiasMatrix() const;

    PArray<PShadowSplit> m_splits;
    PShadowCasterType* m_shadowCasterType;
    float m_zbias = 0.00001f;
    PLight* m_light = nullptr;
    PMatrix4x3 m_lightViewMatrix;
    PSamplerState m_shadowSampler;
};

// A square "DEPTH24" depth target of size s with its texture, both in the
// cluster and named "Zizuz Shadow Target"; null (both deleted) when either
// cannot be made or the target already has views or no texture.
PRenderTarget* createShadowTarget(PCluster* cluster, std::uint32_t size);

// Plain records; all fields start at zero. The two operations a game's
// shadow map runs each frame sit on the base (engine/rendering/shadows).
class PShadowRenderer {
    ZIZUZ_REFLECTED_CLASS();

    // Fits the caster's shadow cameras to its light and the view camera and
    // hands its splits the map; the split fitting's result.
    static PResult fitShadowCameras(PShadowCaster& caster, const PCamera& view, PRenderTarget* map);
    // Draws the casters into the caster's maps (the shadow-map pass), the
    // callback called with each shadow camera and without one per pass.
    static PResult renderCasters(PShadowCaster& caster, const PArray<PMeshInstanceBounds*>& casters,
                                 PRenderer& renderer, const PCamera& view, void (*callback)(void* user, PCamera* camera),
                                 void* user);

    void* m_reserved = nullptr;
};

class PForwardShadowRenderer : public PShadowRenderer {
    ZIZUZ_REFLECTED_CLASS();
};

class PDeferredShadowRenderer : public PShadowRenderer {
    ZIZUZ_REFLECTED_CLASS();

    void* m_deferredReserved = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz

ZIZUZ_NAMED_SEMANTIC_TYPE(PRendering::PShadowCasterType, PRendering::getShadowCasterTypeDescriptor)
