// Cloning of emitter instances and of the death links between them.
#include "engine/particles/cloning/emitter_instance_cloning.h"

#include "engine/particles/cloning/clone_objects.h"
#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/cloning/hierarchy_cloning.h"
#include "engine/particles/emit_death.h"
#include "engine/particles/emitter.h"
#include "engine/particles/emitter_instance.h"
#include "engine/particles/particle_operation_types.h"
#include "engine/particles/state_objects.h"

namespace Zizuz {
namespace PCloning {
namespace {

using PParticle::PEmitterInstance;

// Makes an instance over the source's emitter, attaches it to the source's mesh or material, and
// then redirects the death states inside it. cloneEmitterInstance takes its clone from the
// history, else from the entry, else from the emitter, and calls deleteEmitterInstanceClone when
// the attach step fails. relinkDeathPredecessors has to run after it, once the entry holds the
// clone, because it finds clones through the record's entries. It reaches the states through
// repointDeathStates, which hands a callback the non-null predecessor pointers by reference so
// that they can be overwritten in place.
template <class Repoint>
void repointDeathStates(PEmitterInstance& instance, Repoint repoint) {
    PParticle::PEmitter* emitter = instance.getEmitter();
    if (emitter == nullptr || instance.m_emissionState == nullptr) {
        return;
    }
    for (std::uint32_t index = 0; index < emitter->m_emissions.count(); ++index) {
        const PParticle::PParticleEmissionType* type = emitter->m_emissions[index].m_type;
        if (type == nullptr || type->m_death == 0) {
            continue;
        }
        // The result is the address of the pointer kept in the state object, not the predecessor
        // itself; that is why repoint can change it. The same index picks the emission's type and
        // its state object.
        PEmitterInstance** predecessor = PParticle::deathPredecessorOf(
            type, instance.m_emissionState->getStateObjectOf(index, type->getStateDescriptor()));
        if (predecessor != nullptr && *predecessor != nullptr) {
            repoint(*predecessor);
        }
    }
}

PEmitterInstance* emitterAt(PObjectCloneEntry& entry) {
    return objectAt<PEmitterInstance>(entry.m_clone);
}

}  // namespace

PWorldMatrix* emitterWorldMatrix(PEmitterInstance* instance) {
    return instance->getLocalToWorldMatrix();
}

// A source without an emitter gives null as well, which cloneEmitterInstance reports as out of
// memory when neither history nor entry has a clone.
PEmitterInstance* newEmitterInstanceLike(PEmitterInstance* source, PCluster* target) {
    PParticle::PEmitter* emitter = source->getEmitter();
    return emitter != nullptr ? static_cast<PEmitterInstance*>(emitter->createInstance(target, nullptr)) : nullptr;
}

PResult cloneEmitterInstance(PObjectCloneEntry& entry, PEmitterInstance* source, PCluster* target,
                             PCloneHistoryBase& history) {
    PClassDescriptor* emitterClass = PEmitterInstance::getStaticClassDescriptor();
    PWorldMatrix* sourceWorldMatrix = source->getLocalToWorldMatrix();
    auto* clone = findCloneOf(history, source);
    // The history's clone wins. An instance put in the entry beforehand, as cloneAttachedObjects
    // does, is then surplus and is deleted unless it is that same object.
    if (clone != nullptr) {
        if (entry.m_clone != nullptr && emitterAt(entry) != clone) {
            deleteClusterObject(target, entry.m_clone);
        }
    } else {
        clone = emitterAt(entry);
        if (clone == nullptr) {
            clone = newEmitterInstanceLike(source, target);
            if (clone == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        PWorldMatrix* worldMatrix = cloneWorldMatrix(entry.m_cloneWorldMatrix, sourceWorldMatrix, target, history);
        if (worldMatrix == nullptr) {
            // The clone may be the very instance the entry points to, so the entry is cleared
            // together with the deletion and keeps no dangling pointer.
            deleteClusterObject(target, clone);
            entry.m_clone = nullptr;
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        clone->m_meshInstance.m_localToWorldMatrix = worldMatrix;
        recordCloneOf(history, source, clone, emitterClass);
    }
    // Read back from the clone, so that a clone found in the history goes on with the world matrix
    // it already has.
    PWorldMatrix* worldMatrix = clone->m_meshInstance.m_localToWorldMatrix;

    // This value stands unless an attach call or the segment check replaces it, so a source with
    // nothing to draw ends in the failure branch below.
    PResult result = ZE_RESULT_OBJECT_NOT_FOUND;
    PParticle::PEmitter* emitter = clone->getEmitter();
    if (emitter != nullptr && emitter->generatesInstanceData()) {
        PGeometry::PMesh* mesh = source->m_meshInstance.m_mesh;
        if (mesh != nullptr) {
            result = mesh->m_meshSegments.count() == 1 ? clone->attachWithMesh(target, mesh, worldMatrix, source)
                                                       : ZE_RESULT_INVALID_ARGUMENT;
        }
    } else if (source->m_materialSet.getMaterialCount() != 0 && source->m_materialSet.getMaterial(0) != nullptr) {
        result = clone->attachWithMaterial(target, source->m_materialSet.getMaterial(0), worldMatrix, source);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        // An instance without geometry cannot go into a budget block.
        logPrintf(1, "Cloning: an emitter instance cannot be set up to draw (%d)\n", static_cast<int>(result));
        // The source is passed along so that state blocks the clone shares with it are not
        // deleted.
        deleteEmitterInstanceClone(clone, source, target);
        entry.m_clone = nullptr;
        return result;
    }
    const std::uint32_t follow = PRendering::PMeshInstance::kFlagIgnoreWorldMatrix;
    // Only the ignore-world-matrix bit comes from the source. If that bit were 0x4, clone flags
    // 0x3 and source flags 0xC would give 0x7: the source's 0x8 is dropped and the clone's 0x3
    // stays.
    clone->m_meshInstance.m_flags = (clone->m_meshInstance.m_flags & ~follow) | (source->m_meshInstance.m_flags & follow);
    if (clone->m_meshInstanceBounds != nullptr) {
        // Tested on the flag just merged, so bounds and mesh instance agree on whether a world
        // matrix applies.
        clone->m_meshInstanceBounds->m_worldMatrix = (clone->m_meshInstance.m_flags & follow) != 0 ? nullptr : worldMatrix;
    }
    clone->m_inheritParentVelocity = source->m_inheritParentVelocity;
    entry.m_clone = basePointer(clone);
    entry.m_cloneWorldMatrix = worldMatrix;
    entry.m_sourceWorldMatrix = sourceWorldMatrix;
    return ZE_RESULT_NO_ERROR;
}

// Everything needed later is read from the clone before it is deleted: its bounds and the state
// blocks that are to go. A state block is picked only if it is not shared with the emitter or the
// source, is not marked as owned by the clone, and lies in an instance list of this cluster.
void deleteEmitterInstanceClone(PEmitterInstance* clone, PEmitterInstance* source, PCluster* cluster) {
    if (clone == nullptr) {
        return;
    }
    PParticle::PEmitter* emitter = clone->getEmitter();
    PRendering::PMeshInstanceBounds* bounds = clone->m_meshInstanceBounds;
    PParticle::PStateObjects* made[2] = {nullptr, nullptr};
    PParticle::PStateObjects* states[2] = {clone->m_emissionState, clone->m_updateState};
    for (std::uint32_t index = 0; index < 2; ++index) {
        PParticle::PStateObjects* state = states[index];
        const bool shared = state == nullptr || (emitter != nullptr && (state == emitter->m_emissionState ||
                                                                        state == emitter->m_updateState)) ||
                            (source != nullptr && (state == source->m_emissionState || state == source->m_updateState));
        const bool owned = index == 0 ? clone->m_ownsEmissionState : clone->m_ownsUpdateState;
        if (!shared && !owned && cluster->findInstanceList(state) != nullptr) {
            made[index] = state;
        }
    }
    deleteClusterObject(cluster, clone);
    if (bounds != nullptr && cluster->findInstanceList(bounds) != nullptr) {
        deleteClusterObject(cluster, bounds);
    }
    for (PParticle::PStateObjects* state : made) {
        if (state == nullptr) {
            continue;
        }
        // The entry table is a list of its own, after the block's.
        PParticle::PStateObjectEntry* entries = state->m_objectTypes.begin();
        const std::uint32_t count = state->m_objectTypes.count();
        // The table is detached before its entries are deleted, so the state block no longer
        // refers to them when it is deleted in turn. Pointer and count must be saved before this
        // call.
        state->m_objectTypes.adopt(nullptr, 0);
        for (std::uint32_t index = 0; index < count; ++index) {
            deleteClusterObject(cluster, &entries[index]);
        }
        cluster->deleteObject(state);
    }
}

// Two passes are needed because clones are made in index order. At index 2, predecessors at 0 and
// 1 already have clones and are replaced at once; one at 3 has none yet and stays the source until
// the call for index 3 walks back over clones 0 to 2. A predecessor outside the record is left as
// it is.
void relinkDeathPredecessors(PHierarchyCloneData& record, std::uint32_t index) {
    if (index >= record.m_emitterInstanceEntries.count() || record.m_emitterInstanceEntries[index].m_clone == nullptr) {
        return;
    }
    PEmitterInstance* original = record.m_emitterInstances[index];
    PEmitterInstance* clone = emitterAt(record.m_emitterInstanceEntries[index]);
    repointDeathStates(*clone, [&](PEmitterInstance*& predecessor) {
        if (predecessor == original) {
            predecessor = clone;
        } else if (PObjectCloneEntry* entry =
                       findEntry(record.m_emitterInstances, record.m_emitterInstanceEntries, predecessor)) {
            if (entry->m_clone != nullptr) {
                predecessor = emitterAt(*entry);
            }
        }
    });
    for (std::uint32_t earlier = 0; earlier < index; ++earlier) {
        if (PEmitterInstance* other = emitterAt(record.m_emitterInstanceEntries[earlier])) {
            repointDeathStates(*other, [&](PEmitterInstance*& predecessor) {
                if (predecessor == original) {
                    predecessor = clone;
                }
            });
        }
    }
}

}  // namespace PCloning
}  // namespace Zizuz
