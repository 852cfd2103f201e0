// The object's eased colours, fades and outline, combined once a frame and
// written into the meshes' draw parameters only when something changed.
#include <cmath>
#include <cstring>

#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/scene/node.h"
#include "game/objects/object_base.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;

namespace {

// The three bits of m_exFlags that writeInstance rebuilds on each write; the instance's other bits
// pass through unchanged.
constexpr std::uint32_t kDrawTranslucent = 0x1;
constexpr std::uint32_t kDrawCleared = 0x4;
constexpr std::uint32_t kDrawMonochrome = 0x20;
// Floor for the second point light parameter, so a zero or negative m_c still reaches the shader
// as a small positive number.
constexpr float kMinimumC = 1e-6f;

// Exact comparison without a tolerance: the smallest step of an easing counts as a change and
// leads to a new write.
bool sameVector(const Vector4& a, const Vector4& b) {
    return a.getX() == b.getX() && a.getY() == b.getY() && a.getZ() == b.getZ() && a.getW() == b.getW();
}

// The buckets whose materials keep their outline pass.
bool isOutlinedBucket(const char* name) {
    static const char* const kBuckets[] = {"OpaqueChr",           "OpaqueChrAlphaTest", "PortraitOpaque",
                                           "PortraitOpaqueAlphaTest", "PortraitTransparent", "ForceTransparent"};
    if (name == nullptr) {
        return false;
    }
    for (const char* bucket : kBuckets) {
        if (std::strcmp(bucket, name) == 0) {
            return true;
        }
    }
    return false;
}

// Pass 1 of a material is its outline: it draws only in the outlined
// buckets. Every other pass draws wherever the material has it (leaving them
// out would hide the object's body in the map's own passes).
void outlinedBucketsOnly(Zizuz::PRendering::PDrawPassFilterRecord* record) {
    // A result of 1 holds the pass back. Pass 1 gives 0 in "PortraitOpaque" and 1 in a bucket
    // outside the list or with no scene pass set; pass 0 gives 0 everywhere.
    const char* name = record->m_sceneRenderPass != nullptr ? record->m_sceneRenderPass->getName() : nullptr;
    record->m_result = record->m_passIndex == 1 && !isOutlinedBucket(name) ? 1u : 0u;
}

// A null outline, colour or additive leaves that part of the instance as the last write left it.
// The flags, the shade ratio and the point light values are written on every call.
void writeInstance(PMeshInstance& instance, const ObjectBase::OutlineRecord* outline, const Vector4* colour,
                   const Vector4* additive, const ObjectBase::MeshParameters& parameters, float parameterA,
                   std::uint8_t flags) {
    // Starting with the three bits cleared keeps a state from an earlier write from sticking.
    std::uint32_t draw = instance.m_exFlags & ~(kDrawTranslucent | kDrawCleared | kDrawMonochrome);
    // Bit 0 or bit 2 asks for translucency, bit 3 for monochrome. Flags of 0x0C therefore give 0x1
    // | 0x20 = 0x21.
    if ((flags & 0x5) != 0) {
        draw |= kDrawTranslucent;
    }
    if ((flags & 0x8) != 0) {
        draw |= kDrawMonochrome;
    }
    if (outline != nullptr) {
        // A special outline removes the filter, so pass 1 may draw in every bucket.
        instance.m_drawPassFilter = outline->m_special != 0 ? nullptr : &outlinedBucketsOnly;
        instance.m_drawPassFilterData = nullptr;
        instance.m_edgeParameters = outline->m_parameters;
    }
    if (colour != nullptr) {
        // The product is built from the node's own diffuse and stored in a separate field, so
        // repeated writes do not multiply up.
        const Vector4& base = instance.m_nodeMaterialDiffuse;
        const float alpha = colour->getW() * base.getW();
        // The colour's alpha can overrule the flags. At 0 the translucent bit is dropped even if
        // the flags asked for it; an alpha of 1 on a base of 0.8 gives 0.8 and sets it. A mesh
        // fade above 0 sets it too, even at full alpha.
        if (colour->getW() <= 0.0f) {
            draw &= ~kDrawTranslucent;
        } else if (alpha < 1.0f || parameters.m_fade > 0.0f) {
            draw |= kDrawTranslucent;
        }
        instance.m_nodeMaterialDiffuseForShader = Vector4(colour->getX() * base.getX(), colour->getY() * base.getY(),
                                                          colour->getZ() * base.getZ(), alpha);
    }
    if (additive != nullptr) {
        instance.m_nodeMaterialEmissionForShader = *additive + instance.m_nodeMaterialEmission;
    }
    instance.m_exFlags = draw;
    instance.m_shadeRatio = parameterA;
    const float c = parameters.m_c < kMinimumC ? kMinimumC : parameters.m_c;
    // The fade is passed on inverted: a fade of 0.25 arrives as 0.75.
    instance.m_pointLightParams = Vector4(parameters.m_b, c, 1.0f, 1.0f - parameters.m_fade);
    instance.m_pointLightColor.setX(1.0f);
    instance.m_pointLightColor.setY(0.0f);
}

// Covers the node and everything below it, but not the siblings of the starting node. A node
// without a mesh instance is still descended through.
void writeNode(FDaeController& model, PNode* node, const ObjectBase::OutlineRecord* outline, const Vector4* colour,
               const Vector4* additive, const ObjectBase::MeshParameters& parameters, float parameterA,
               std::uint8_t flags) {
    if (PMeshInstance* instance = model.findMeshInstanceEntry(node)) {
        writeInstance(*instance, outline, colour, additive, parameters, parameterA, flags);
    }
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        writeNode(model, child, outline, colour, additive, parameters, parameterA, flags);
    }
}

}  // namespace

// A null node means the whole model from its root, and null mesh parameters mean the defaults of
// MeshParameters.
void ObjectBase::writeDrawParameters(FDaeController* model, PNode* node, const OutlineRecord* outline,
                                     const Vector4* colour, const Vector4* additive,
                                     const MeshParameters* meshParameters, float parameterA, std::uint8_t flags) {
    if (model == nullptr) {
        return;
    }
    if (node == nullptr) {
        node = model->getRootNode();
    }
    if (node == nullptr) {
        return;
    }
    const MeshParameters parameters = meshParameters != nullptr ? *meshParameters : MeshParameters{};
    writeNode(*model, node, outline, colour, additive, parameters, parameterA, flags);
}

// Writes the values last applied by updateColors again for one node or its subtree, without
// touching the dirty flag. Unlike in writeDrawParameters, a null node does nothing here.
void ObjectBase::refreshNodeMaterials(std::uint8_t flags, FDaeController* model, PNode* node, bool recursive) const {
    if (model == nullptr || node == nullptr) {
        return;
    }
    MeshParameters parameters;
    parameters.m_b = m_appliedB;
    parameters.m_c = m_appliedC;
    parameters.m_fade = m_appliedMeshFade.current;
    if (recursive) {
        writeNode(*model, node, &m_outline, &m_appliedColour, &m_appliedAddColour, parameters, m_appliedA, flags);
    } else if (PMeshInstance* instance = model->findMeshInstanceEntry(node)) {
        writeInstance(*instance, &m_outline, &m_appliedColour, &m_appliedAddColour, parameters, m_appliedA, flags);
    }
}

void ObjectBase::setColor(const Vector4& colour, float time, std::int32_t easing) { m_colour.set(colour, time, easing); }

void ObjectBase::setAddColor(const Vector3& colour, float time, std::int32_t easing) {
    m_addColour.set(colour, time, easing);
}

// Combines the eased colours with the environment and the object's scale and offset. Alpha is a
// product of four: 1 * 0.8 * a fade of 0.5 * 1 gives 0.4. m_colourScale2 is left out; updateColors
// applies it afterwards.
void ObjectBase::getFinalColors(Vector4& colour, Vector4& additive) const {
    const Vector4& c = m_colour.current;
    const Vector4& e = m_environmentScale;
    const Vector4& s = m_colourScale;
    colour = Vector4(c.getX() * e.getX() * s.getX(), c.getY() * e.getY() * s.getY(), c.getZ() * e.getZ() * s.getZ(),
                     e.getW() * c.getW() * m_fadeAlpha.current * s.getW());
    // The override's w is both switch and strength. Above 0 the tint replaces the environment
    // offset instead of adding to it: a red of 0.4 at strength 0.5 contributes 0.2.
    const float tint = m_tintOverride.getW();
    const Vector3 sceneTint = tint > 0.0f ? m_tintOverride.getXYZ() * tint : m_environmentOffset;
    const Vector3 sum = m_addColour.current + sceneTint + m_colourOffset;
    additive = Vector4(sum.getX(), sum.getY(), sum.getZ(), 0.0f);
}

// Takes only the alpha of the colour from the current outline. With m_special set, writeInstance
// drops the bucket filter, so this outline is not limited to the outlined buckets.
ObjectBase::OutlineRecord ObjectBase::getHighlightOutline(float alpha) const {
    OutlineRecord record;
    record.m_parameters = Vector4(0.7f, 0.5f, 0.3f, alpha);
    record.m_colour = Vector4(1.1f, 1.1f, 1.1f, m_outline.m_colour.getW());
    record.m_special = 1;
    return record;
}

// Advances the easings, combines them, and marks the parameters dirty when the result differs from
// what was last applied. Returns true when the dirty flag was consumed, with or without a model.
bool ObjectBase::updateColors(float dt) {
    m_colour.update(dt);
    m_addColour.update(dt);
    if (m_meshFade.elapsed != m_meshFade.duration) {
        m_meshFade.update(dt);
    }
    if (m_fadeAlpha.elapsed != m_fadeAlpha.duration) {
        // Fades run on the application's clock, not the object's.
        m_fadeAlpha.update(getObjectWorld().getFrameTime());
    }
    Vector4 colour;
    Vector4 additive;
    getFinalColors(colour, additive);
    // The second scale works on the finished colours, so it dims the additive part as well; the
    // additive w stays as it was.
    colour = Vector4(colour.getX() * m_colourScale2.getX(), colour.getY() * m_colourScale2.getY(),
                     colour.getZ() * m_colourScale2.getZ(), colour.getW() * m_colourScale2.getW());
    additive = Vector4(additive.getX() * m_colourScale2.getX(), additive.getY() * m_colourScale2.getY(),
                       additive.getZ() * m_colourScale2.getZ(), additive.getW());
    if (!sameVector(colour, m_appliedColour) || !sameVector(additive, m_appliedAddColour) ||
        m_meshParameterA != m_appliedA || m_meshParameterB != m_appliedB || m_meshParameterC != m_appliedC ||
        m_meshFade.current != m_appliedMeshFade.current) {
        m_appliedColour = colour;
        m_appliedAddColour = additive;
        m_appliedA = m_meshParameterA;
        m_appliedB = m_meshParameterB;
        m_appliedC = m_meshParameterC;
        m_appliedMeshFade = m_meshFade;
        m_drawParametersDirty = 1;
    }
    // While the model has a marked instance, the parameters are written again on each update,
    // changed or not.
    if (m_model != nullptr && m_model->hasMarkedInstance()) {
        m_drawParametersDirty = 1;
    }
    if (m_outlineEnable != 0) {
        Vector4 parameters;
        Vector4 globalColour;
        getObjectWorld().getOutline(parameters, globalColour);
        // An override with a w above 0 replaces the global colour whole; the two are not blended.
        const Vector4 outlineColour = m_outlineColourOverride.getW() > 0.0f ? m_outlineColourOverride : globalColour;
        const Vector4 wanted(parameters.getX(), parameters.getY(), parameters.getZ(),
                             parameters.getW() * m_outlineAlphaScale);
        if (!sameVector(outlineColour, m_outline.m_colour) || !sameVector(wanted, m_outline.m_parameters) ||
            m_outline.m_special != m_outlineSpecial) {
            m_outline.m_colour = outlineColour;
            m_outline.m_parameters = wanted;
            m_outline.m_special = m_outlineSpecial;
            m_drawParametersDirty = 1;
        }
    } else if (m_outline.m_special != 0) {
        // With outlines off the old colour and parameters stay stored. Only the special mark is
        // dropped, and the write that follows puts the bucket filter back.
        m_outline.m_special = 0;
        m_drawParametersDirty = 1;
    }
    updateStateMark();
    bool written = false;
    if (m_drawParametersDirty != 0) {
        m_drawParametersDirty = 0;
        if (m_model != nullptr) {
            MeshParameters parameters;
            parameters.m_b = m_appliedB;
            parameters.m_c = m_appliedC;
            parameters.m_fade = m_appliedMeshFade.current;
            writeDrawParameters(m_model, nullptr, &m_outline, &m_appliedColour, &m_appliedAddColour, &parameters,
                                m_appliedA, static_cast<std::uint8_t>(m_objectFlags & 0xFF));
            // writeInstance carries the outline's parameters but not its colour, which reaches the
            // materials through the shader parameter cache.
            setShaderParameterCache(kOutlineColourKey, &m_outline.m_colour);
        }
        written = true;
    }
    // Both comparisons are exact: a fade ends only once the eased alpha equals 0 or 1.
    if (m_fadeState == kFadingOut && m_fadeAlpha.current == 0.0f) {
        m_fadeState = kFadedOut;
        m_fadeFlag = 0;
    } else if (m_fadeState != kFadeNone && m_fadeAlpha.current == 1.0f) {
        m_fadeState = kFadeNone;
    }
    return written;
}

// Returns 0 when the request does not fit the current state, 1 when a fade out starts and 2 when a
// fade in starts.
std::int32_t ObjectBase::setFade(std::uint8_t fadeOut, float time, std::int32_t stateColumn, std::uint8_t flag) {
    if (fadeOut != 0) {
        // A running fade out is not restarted by another, except with a time of 0, which cuts it
        // short. An object already faded out refuses the request.
        if (!(m_fadeState == kFadeNone || m_fadeState == kFadingIn || (m_fadeState == kFadingOut && time == 0.0f))) {
            return 0;
        }
        m_fadeState = kFadingOut;
        m_fadeFlag = flag;
        m_fadeAlpha.set(0.0f, time, 0);
        return 1;
    }
    // Only an object that is fading out or has faded out can fade in, so a visible one keeps its
    // alpha and mesh visibility.
    if (m_fadeState != kFadingOut && m_fadeState != kFadedOut) {
        return 0;
    }
    resetMeshVisibility(stateColumn, 1);
    m_fadeState = kFadingIn;
    m_fadeAlpha.set(1.0f, time, 0);
    return 2;
}

void ObjectBase::setMeshFade(float target, float time, std::int32_t easing) { m_meshFade.set(target, time, easing); }
