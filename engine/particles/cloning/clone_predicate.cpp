// The default clone predicate and the one that keeps occluders shared.
#include "engine/particles/cloning/clone_predicate.h"

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/shader_definitions.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/asset_reference.h"

namespace Zizuz {
namespace PCloning {
namespace {

bool isOfClass(PClassDescriptor* objectClass, PClassDescriptor* wanted) {
    return objectClass != nullptr && PClassDescriptor::derivesFrom(objectClass, wanted);
}

bool declares(const PArray<PRendering::PShaderParameterDefinition>& definitions, const char* name) {
    for (const PRendering::PShaderParameterDefinition& definition : definitions) {
        const char* own = definition.getName();
        if (own != nullptr && std::strcmp(own, name) == 0) {
            return true;
        }
    }
    return false;
}

bool samplesLightmap(PRendering::PMaterial* material) {
    PRendering::PEffectVariant* variant = material != nullptr ? material->m_effectVariant : nullptr;
    return variant != nullptr && (declares(variant->m_tweakableShaderParameterDefinitions, "LightmapSampler") ||
                                  declares(variant->m_untweakableShaderParameterDefinitions, "LightmapSampler"));
}

bool hasAssetReference(const void* object) {
    return PAssetReference::GetAssetReferenceByAsset(object) != nullptr;
}

bool sharesNoOccluder(const PTypedObject& object, void* userValue) {
    if (isOfClass(object.m_classDescriptor, POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor())) {
        return false;
    }
    return static_cast<const PClonePredicate*>(userValue)->ask(object);
}

}  // namespace

bool PClonePredicate::ask(const PTypedObject& object) const {
    if (m_plain != nullptr) {
        return m_plain(object);
    }
    if (m_withUserValue != nullptr) {
        return m_withUserValue(object, m_userValue);
    }
    return false;
}

bool defaultClonePredicate(const PTypedObject& object) {
    PClassDescriptor* objectClass = object.m_classDescriptor;
    if (isOfClass(objectClass, PRendering::PMaterial::getStaticClassDescriptor())) {
        return samplesLightmap(static_cast<PRendering::PMaterial*>(object.m_object));
    }
    if (isOfClass(objectClass, PGeometry::PMaterialSet::getStaticClassDescriptor())) {
        auto* set = static_cast<PGeometry::PMaterialSet*>(object.m_object);
        if (set == nullptr) {
            return true;
        }
        for (std::uint32_t index = 0; index < set->m_materials.count(); ++index) {
            if (samplesLightmap(set->m_materials[index])) {
                return true;
            }
        }
        return !hasAssetReference(set);
    }
    return object.m_object == nullptr || !hasAssetReference(object.m_object);
}

void useDefaultWhenEmpty(PClonePredicate& predicate) {
    if (predicate.isEmpty()) {
        predicate.m_plain = &defaultClonePredicate;
    }
}

PClonePredicate noOccluderPredicate(const PClonePredicate& predicate) {
    PClonePredicate wrapper;
    wrapper.m_withUserValue = &sharesNoOccluder;
    wrapper.m_userValue = const_cast<PClonePredicate*>(&predicate);
    return wrapper;
}

}  // namespace PCloning
}  // namespace Zizuz
