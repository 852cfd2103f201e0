// The particle module's hooks into the scene.
#include "engine/particles/particle_scene_hooks.h"

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/emit_death.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_budget_block.h"
#include "engine/scene/hierarchy_cloning.h"
#include "engine/scene/spawner.h"

namespace Zizuz {
namespace PParticle {
namespace {

using PCloning::PCloneKind;

PClassDescriptor* emitterInstanceClass() {
    return PEmitterInstance::getStaticClassDescriptor();
}

// The death states of instance whose predecessor answers to from name to.
template <class Repoint>
void repointDeathStates(PEmitterInstance& instance, Repoint repoint) {
    PEmitter* emitter = instance.getEmitter();
    if (emitter == nullptr || instance.m_emissionState == nullptr) {
        return;
    }
    for (std::uint32_t index = 0; index < emitter->m_emissions.count(); ++index) {
        const PParticleEmissionType* type = emitter->m_emissions[index].m_type;
        if (type == nullptr || type->m_death == 0) {
            continue;
        }
        PEmitterInstance** predecessor =
            deathPredecessorOf(type, instance.m_emissionState->getStateObjectOf(index, type->getStateDescriptor()));
        if (predecessor != nullptr && *predecessor != nullptr) {
            repoint(*predecessor);
        }
    }
}

// The copied death states still name the template's instances: a clone
// spawns from the clone of its predecessor, whichever of the two was
// cloned first.
void linkClonedDeathPredecessors(PCloning::PInstanceRecord& record, PEmitterInstance* original,
                                 PEmitterInstance* clone) {
    repointDeathStates(*clone, [&](PEmitterInstance*& predecessor) {
        if (predecessor == original) {
            predecessor = clone;
        } else if (PBase* cloned = record.findClone(PCloneKind::Emitter, predecessor)) {
            predecessor = static_cast<PEmitterInstance*>(cloned);
        }
    });
    for (PBase* earlier : record.kind(PCloneKind::Emitter).m_clones) {
        repointDeathStates(*static_cast<PEmitterInstance*>(earlier), [&](PEmitterInstance*& predecessor) {
            if (predecessor == original) {
                predecessor = clone;
            }
        });
    }
}

// A new instance over the source's emitter that draws as the source does:
// one mesh per particle when the emitter makes instance data, else with the
// source's first material. Null when that cannot be set up.
PBase* cloneEmitterInstance(PBase* source, PClassDescriptor*, PCluster*, PCluster* target,
                            PCloning::PInstanceRecord& record, PCloning::PCloneHistoryBase&) {
    auto* original = static_cast<PEmitterInstance*>(source);
    PEmitter* emitter = original->getEmitter();
    if (emitter == nullptr || target == nullptr) {
        return nullptr;
    }
    auto* clone = static_cast<PEmitterInstance*>(emitter->createInstance(target, nullptr));
    if (clone == nullptr) {
        return nullptr;
    }
    PWorldMatrix* worldMatrix = original->getLocalToWorldMatrix();
    PResult result = ZE_RESULT_OBJECT_NOT_FOUND;
    if (emitter->generatesInstanceData()) {
        PGeometry::PMesh* mesh = original->m_meshInstance.m_mesh;
        if (mesh != nullptr) {
            result = mesh->m_meshSegments.count() == 1 ? clone->attachWithMesh(target, mesh, worldMatrix, original)
                                                       : ZE_RESULT_INVALID_ARGUMENT;
        }
    } else if (original->m_materialSet.getMaterialCount() != 0 && original->m_materialSet.getMaterial(0) != nullptr) {
        result = clone->attachWithMaterial(target, original->m_materialSet.getMaterial(0), worldMatrix, original);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        target->deleteObject(clone);
        return nullptr;
    }
    const std::uint32_t follow = PRendering::PMeshInstance::kFlagIgnoreWorldMatrix;
    clone->m_meshInstance.m_flags = (clone->m_meshInstance.m_flags & ~follow) | (original->m_meshInstance.m_flags & follow);
    clone->m_inheritParentVelocity = original->m_inheritParentVelocity;
    linkClonedDeathPredecessors(record, original, clone);
    return clone;
}

void placeEmitterInstance(PBase* clone, PClassDescriptor*, PWorldMatrix* worldMatrix) {
    auto* instance = static_cast<PEmitterInstance*>(clone);
    instance->m_meshInstance.m_localToWorldMatrix = worldMatrix;
    if (instance->m_meshInstanceBounds != nullptr) {
        const bool follows = (instance->m_meshInstance.m_flags & PRendering::PMeshInstance::kFlagIgnoreWorldMatrix) != 0;
        instance->m_meshInstanceBounds->m_worldMatrix = follows ? nullptr : worldMatrix;
    }
}

const PCloning::PCloneKindDescription kEmitterKind{&emitterInstanceClass, &cloneEmitterInstance,
                                                   &placeEmitterInstance, nullptr, nullptr, nullptr};

void addToBlock(PParticleBudgetBlock* block, PBase* instance) {
    if (block != nullptr) {
        block->addEmitterInstance(static_cast<PEmitterInstance*>(instance));
    }
}

void removeFromBlock(PParticleBudgetBlock* block, PBase* instance) {
    if (block != nullptr) {
        block->removeEmitterInstance(static_cast<PEmitterInstance*>(instance));
    }
}

}  // namespace

void installParticleSceneHooks() {
    PCloning::setCloneKind(PCloneKind::Emitter, &kEmitterKind);
    PGameplay::PSpawner::s_addEmitterInstance = &addToBlock;
    PGameplay::PSpawner::s_removeEmitterInstance = &removeFromBlock;
}

void removeParticleSceneHooks() {
    if (PCloning::getCloneKind(PCloneKind::Emitter) == &kEmitterKind) {
        PCloning::setCloneKind(PCloneKind::Emitter, nullptr);
    }
    PGameplay::PSpawner::s_addEmitterInstance = nullptr;
    PGameplay::PSpawner::s_removeEmitterInstance = nullptr;
}

}  // namespace PParticle
}  // namespace Zizuz
