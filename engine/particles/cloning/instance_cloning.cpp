// What the spawner does through hierarchy cloning: instantiate, copy
// registered materials, answer queries on a record and delete it.
#include "engine/particles/cloning/instance_cloning.h"

#include "engine/particles/cloning/clone_objects.h"
#include <functional>

#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/pooled_tree.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/cloning/emitter_instance_cloning.h"
#include "engine/particles/cloning/hierarchy_cloning.h"
#include "engine/particles/cloning/material_cloning.h"
#include "engine/particles/cloning/mesh_instance_cloning.h"
#include "engine/particles/cloning/sub_objects.h"
#include "engine/particles/emitter_instance.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/spawner.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"

namespace Zizuz {
namespace PCloning {
namespace {

using PGameplay::PInstanceCloning;
using PRendering::PMaterial;
using PRendering::PMeshInstance;

constexpr std::uint32_t kMapNodesPerChunk = 8;

struct PMaterialLess {
    // std::less gives a total order even for pointers into unrelated allocations, where the
    // built-in < does not promise one; the tree needs that order to find a key again.
    bool operator()(const PMaterial* a, const PMaterial* b) const { return std::less<const PMaterial*>()(a, b); }
};
// Pairs a registered material with its one copy for the instance. Both pointers are plain
// references: dropping a node deletes neither material, and the copy belongs to the record's
// m_materials.
struct PMaterialCopy : PRedBlackTreeNode {
    PMaterialCopy(PMaterial* source, PMaterial* copy) : m_key(source), m_copy(copy) {}
    PMaterial* m_key;
    PMaterial* m_copy;
};
using PMaterialCopies = PPooledTree<PMaterialCopy, PMaterialLess>;

// The clone's set when the clone owns it; else a copy of it that the clone
// takes (null when none can be had).
PGeometry::PMaterialSet* ownSetOf(PMeshInstance& clone, PMeshInstance* source, PCluster* cluster) {
    // A set counts as shared when it is null, is the source instance's set or is the mesh's
    // default set. Writing into either of the last two would change the materials of objects
    // outside this instance, so a private copy is made first. With a null source only the mesh's
    // defaults can show the sharing.
    PGeometry::PMaterialSet* set = clone.m_materialSet;
    const bool shared = set == nullptr || (source != nullptr && set == source->m_materialSet) ||
                        (clone.m_mesh != nullptr && set == &clone.m_mesh->m_defaultMaterials);
    if (!shared) {
        return set;
    }
    auto* own = static_cast<PGeometry::PMaterialSet*>(
        static_cast<PBase*>(cluster->create(1, PGeometry::PMaterialSet::getStaticClassDescriptor(), 0)));
    if (own == nullptr) {
        return nullptr;
    }
    const std::uint32_t count = set != nullptr ? set->m_materials.count() : 0;
    // On failure the half-made set is deleted and the clone still points at its old set, so the
    // caller can give up without repairing anything.
    if (resizePointerSharray(&own->m_materials, count) != ZE_RESULT_NO_ERROR) {
        deleteClusterObject(cluster, own);
        return nullptr;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        own->m_materials[index] = set->m_materials[index];
    }
    // Assigned only once every slot is filled, so the clone never refers to a partly copied set.
    // The old set is not deleted here because others still use it.
    clone.m_materialSet = own;
    return own;
}

// Replaces each registered material in the clone's set by a copy that belongs to the instance. The
// copies map is shared by all calls for one record: if two mesh instances use material A, the
// first call makes the copy and the second finds it, so both end up with the same one.
void instantiateMaterialsOf(PMeshInstance& clone, PMeshInstance* source, PHierarchyCloneData& record,
                            PCluster* cluster, bool (*isRegistered)(PMaterial*), PMaterialCopies& copies) {
    PGeometry::PMaterialSet* set = clone.m_materialSet;
    bool wanted = false;
    for (std::uint32_t index = 0; set != nullptr && index < set->m_materials.count(); ++index) {
        // Looks before touching anything, so that a clone without registered materials goes on
        // sharing its set and no new set is made for it. Once one is found, the callback is not
        // called for the remaining slots.
        wanted = wanted || isRegistered(set->m_materials[index]);
    }
    if (!wanted) {
        return;
    }
    // From here on set is the clone's own, so the slot writes below cannot reach the source
    // instance or the mesh.
    set = ownSetOf(clone, source, cluster);
    if (set == nullptr) {
        logPrintf(1, "PSpawner: no material set for the instantiated materials of a mesh instance\n");
        return;
    }
    for (std::uint32_t index = 0; index < set->m_materials.count(); ++index) {
        PMaterial* material = set->m_materials[index];
        if (!isRegistered(material)) {
            continue;
        }
        if (PMaterialCopy* known = copies.find(material)) {
            set->m_materials[index] = known->m_copy;
            continue;
        }
        PMaterial* copy = nullptr;
        // A material that cannot be copied keeps its slot: the clone goes on using the registered
        // original, and the loop carries on with the other slots.
        if (cloneMaterial(nullptr, material, cluster, copy, nullptr) != ZE_RESULT_NO_ERROR) {
            continue;
        }
        // The copy must be both in the record, which deletes it later, and in the map, which lets
        // later slots reuse it. The slot is written only after both succeed. If the push worked
        // but the insert failed, the new last element is taken off again before the copy is
        // deleted, so the record keeps no dangling pointer.
        if (record.m_materials.pushBack(copy) != ZE_RESULT_NO_ERROR || copies.insert(material, copy) == nullptr) {
            // A copy the record does not hold could not be deleted with the instance.
            if (record.m_materials.count() != 0 && record.m_materials[record.m_materials.count() - 1] == copy) {
                record.m_materials.m_count -= 1;
            }
            deleteMaterialCopy(copy, cluster);
            continue;
        }
        set->m_materials[index] = copy;
    }
}

// The instance's own materials leave a set before it is deleted with its
// mesh instance: array 27 deletes them.
void releaseInstanceMaterials(PMeshInstance* clone, PHierarchyCloneData& record) {
    PGeometry::PMaterialSet* set = clone != nullptr ? clone->m_materialSet : nullptr;
    for (std::uint32_t index = 0; set != nullptr && index < set->m_materials.count(); ++index) {
        if (record.m_materials.contains(set->m_materials[index])) {
            set->m_materials[index] = nullptr;
        }
    }
}

template <class T>
void deletePlainClones(PArray<PObjectCloneEntry>& entries, PCluster* cluster) {
    // Goes from last to first with index one above the element, because an unsigned index counted
    // down to zero could not end the loop with a >= 0 test. Entries whose clone was never made are
    // skipped, and the others are set to null so that a second pass deletes nothing twice.
    for (std::uint32_t index = entries.count(); index > 0; --index) {
        if (PBase* clone = entries[index - 1].m_clone) {
            deleteClusterObject(cluster, clone);
            entries[index - 1].m_clone = nullptr;
        }
    }
}

// Takes the instance's sprite out of its collection, which outlives the instance. The collection
// is mapped around the lookup and the removal, and unmapped again on the one path that mapped it.
void removeSprite(PSprite::PSpriteAnimationInfoInstance& instance) {
    PSprite::PSpriteCollection* collection = instance.m_spriteCollection;
    if (collection == nullptr) {
        return;
    }
    collection->map();
    // The sign is tested before the cast: an id of -1 would otherwise become 4294967295 and be
    // looked up as an index.
    if (instance.m_spriteID >= 0 && collection->isInCollection(static_cast<std::uint32_t>(instance.m_spriteID))) {
        collection->removeSprite(static_cast<std::uint32_t>(instance.m_spriteID));
    }
    instance.m_spriteID = -1;
    collection->unmap();
}

// Any kind other than kLights selects the emitter instances, so a new kind in PHandedOut needs its
// own case here.
PArray<PObjectCloneEntry>* handedOutEntries(PHierarchyCloneData& record, PInstanceCloning::PHandedOut kind) {
    return kind == PInstanceCloning::kLights ? &record.m_lightEntries : &record.m_emitterInstanceEntries;
}

// The clones of the first kind whose class is the class or an ancestor of it.
struct PKindClones {
    std::uint32_t m_count = 0;
    PBase* (*m_at)(PHierarchyCloneData& record, std::uint32_t index) = nullptr;
};

// Taking the member array as a template argument yields an ordinary function for each array, which
// fits the m_at pointer without any captured state.
template <PArray<PObjectCloneEntry> PHierarchyCloneData::*Entries>
PBase* plainCloneAt(PHierarchyCloneData& record, std::uint32_t index) {
    return (record.*Entries)[index].m_clone;
}

// Walks the table in order and stops at the first class that the descriptor derives from, so where
// two rows could match, the earlier one wins. A base class above all rows, such as PBase itself,
// matches none and gives an empty result. The counts are read at the time of the call, so a result
// should not be kept while the record changes.
PKindClones clonesOfClass(PHierarchyCloneData& record, PClassDescriptor* descriptor) {
    struct PKind {
        PClassDescriptor* m_class;
        std::uint32_t m_count;
        PBase* (*m_at)(PHierarchyCloneData&, std::uint32_t);
    };
    const PKind kinds[] = {
        {PScene::PNode::getStaticClassDescriptor(), record.m_cloneNodes.count(),
         [](PHierarchyCloneData& r, std::uint32_t i) { return static_cast<PBase*>(r.m_cloneNodes[i]); }},
        {PLOD::PLODGroup::getStaticClassDescriptor(), record.m_lodGroupEntries.count(),
         [](PHierarchyCloneData& r, std::uint32_t i) { return static_cast<PBase*>(r.m_lodGroupEntries[i].m_clone); }},
        {PMeshInstance::getStaticClassDescriptor(), record.m_meshInstanceEntries.count(),
         [](PHierarchyCloneData& r, std::uint32_t i) {
             return static_cast<PBase*>(r.m_meshInstanceEntries[i].m_clone);
         }},
        {PRendering::PLight::getStaticClassDescriptor(), record.m_lightEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_lightEntries>},
        {PCameraOrthographic::getStaticClassDescriptor(), record.m_orthographicCameraEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_orthographicCameraEntries>},
        {PCameraPerspective::getStaticClassDescriptor(), record.m_perspectiveCameraEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_perspectiveCameraEntries>},
        {PGameplay::PLocator::getStaticClassDescriptor(), record.m_locatorEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_locatorEntries>},
        {PGameplay::PTrigger::getStaticClassDescriptor(), record.m_triggerEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_triggerEntries>},
        {PGameplay::PSpline::getStaticClassDescriptor(), record.m_splineEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_splineEntries>},
        {PSprite::PSpriteAnimationInfoInstance::getStaticClassDescriptor(), record.m_spriteAnimationEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_spriteAnimationEntries>},
        {PParticle::PEmitterInstance::getStaticClassDescriptor(), record.m_emitterInstanceEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_emitterInstanceEntries>},
        {POccluderGeometryInstance::getStaticClassDescriptor(), record.m_occluderInstanceEntries.count(),
         &plainCloneAt<&PHierarchyCloneData::m_occluderInstanceEntries>},
    };
    for (const PKind& kind : kinds) {
        if (PClassDescriptor::derivesFrom(descriptor, kind.m_class)) {
            return PKindClones{kind.m_count, kind.m_at};
        }
    }
    return PKindClones{};
}

PHierarchyCloneData* instantiate(PCloneContext* context, PScene::PNode* root, PCluster* cluster) {
    return instantiateHierarchy(context, root, cluster);
}

void instantiateMaterials(PHierarchyCloneData* record, PCluster* cluster,
                          PInstanceCloning::IsRegistered isRegistered) {
    instantiateRegisteredMaterials(*record, cluster, isRegistered);
}

// Deletes the cloned objects but leaves the record allocated. It has to come before destroy, since
// the record is what lists the objects to delete.
void deleteClones(PHierarchyCloneData* record, PCluster* cluster) {
    deleteHierarchyClones(*record, cluster);
}

void destroy(PHierarchyCloneData* record) {
    delete record;
}

// The initialisers are positional, so their order must follow the fields of PInstanceCloning. The
// entries dereference the record without a test and need a valid one. The address of this table
// also serves as its identity in removeInstanceCloning.
const PInstanceCloning kInstanceCloning{
    &instantiate,
    &instantiateMaterials,
    &deleteClones,
    &destroy,
    [](PHierarchyCloneData* record) { return record->m_cloneNodes.count(); },
    [](PHierarchyCloneData* record, std::uint32_t index) {
        return index < record->m_sourceNodes.count() ? record->m_sourceNodes[index] : nullptr;
    },
    [](PHierarchyCloneData* record, std::uint32_t index) {
        return index < record->m_cloneNodes.count() ? record->m_cloneNodes[index] : nullptr;
    },
    [](PHierarchyCloneData* record) -> PArray<PEntity*>& { return record->m_sourceEntities; },
    [](PHierarchyCloneData* record) -> PArray<PEntity*>& { return record->m_cloneEntities; },
    [](PHierarchyCloneData* record, const PBase* source) -> PBase* {
        // A linear search in which the first match wins. It relies on m_sourceObjects and
        // m_cloneObjects being parallel: the clone of the source at index 5 is at index 5. A
        // source that was not cloned gives null.
        for (std::uint32_t index = 0; index < record->m_sourceObjects.count(); ++index) {
            if (record->m_sourceObjects[index].m_object == source) {
                return record->m_cloneObjects[index].m_object;
            }
        }
        return nullptr;
    },
    [](PHierarchyCloneData* record, PInstanceCloning::PHandedOut kind) {
        return handedOutEntries(*record, kind)->count();
    },
    [](PHierarchyCloneData* record, PInstanceCloning::PHandedOut kind, std::uint32_t index) -> PBase* {
        PArray<PObjectCloneEntry>* entries = handedOutEntries(*record, kind);
        return index < entries->count() ? (*entries)[index].m_clone : nullptr;
    },
    [](PHierarchyCloneData* record, PClassDescriptor* descriptor) {
        return clonesOfClass(*record, descriptor).m_count;
    },
    [](PHierarchyCloneData* record, PClassDescriptor* descriptor, std::uint32_t index) {
        PKindClones clones = clonesOfClass(*record, descriptor);
        // An index past the end gives a null object typed as PBase. An index in range gives the
        // requested descriptor, though the object can still be null where that entry's clone was
        // not made.
        return index < clones.m_count ? PTypedObject(clones.m_at(*record, index), descriptor)
                                      : PTypedObject(nullptr, getPBaseClassDescriptor());
    },
    &addHierarchySubObjects,
};

}  // namespace

// Clones in two steps with different failure rules, using one cluster as both source and target
// and no history. If the node step fails, everything is undone and null is returned. If the object
// step fails, the partial instance is logged and still returned, so users of the record must
// expect entries with a null m_clone.
PHierarchyCloneData* instantiateHierarchy(PCloneContext* context, PScene::PNode* root, PCluster* cluster) {
    auto* record = new PHierarchyCloneData();
    if (record == nullptr) {
        return nullptr;
    }
    PClonePredicate predicate;
    if (cloneNodeHierarchy(context, root, cluster, cluster, *record, nullptr, &predicate) != ZE_RESULT_NO_ERROR) {
        // What the node step made goes with the record.
        deleteHierarchyClones(*record, cluster);
        delete record;
        return nullptr;
    }
    const PResult result = cloneAttachedObjects(*record, context, cluster, cluster, nullptr, &predicate);
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "PSpawner: an instance lacks some of its template's objects (%d)\n", static_cast<int>(result));
    }
    return record;
}

void instantiateRegisteredMaterials(PHierarchyCloneData& record, PCluster* cluster,
                                    bool (*isRegistered)(PMaterial* material)) {
    if (cluster == nullptr || isRegistered == nullptr) {
        return;
    }
    // One map for the whole record, so that a material used by plain mesh instances and by
    // level-of-detail groups is copied once.
    PMaterialCopies copies{"PMapPair", kMapNodesPerChunk};
    for (std::uint32_t index = 0; index < record.m_meshInstanceEntries.count(); ++index) {
        if (PMeshInstance* clone = record.m_meshInstanceEntries[index].m_clone) {
            instantiateMaterialsOf(*clone, record.m_meshInstances[index], record, cluster, isRegistered, copies);
        }
    }
    for (std::uint32_t index = 0; index < record.m_lodGroupEntries.count(); ++index) {
        PLOD::PLODGroup* group = record.m_lodGroupEntries[index].m_clone;
        PSharray<PMeshInstance*> sources;
        PSharray<PMeshInstance*> clones;
        // Source and clone groups are listed by the same function, so equal places are taken as a
        // pair. A group that has no clone or cannot be listed keeps its materials, and the other
        // groups are still handled.
        if (group == nullptr || collectMeshInstances(record.m_lodGroups[index], sources) != ZE_RESULT_NO_ERROR ||
            collectMeshInstances(group, clones) != ZE_RESULT_NO_ERROR) {
            continue;
        }
        for (std::uint32_t place = 0; place < clones.count(); ++place) {
            if (clones[place] != nullptr) {
                // A clone place beyond the source list is handled with a null source; ownSetOf
                // then compares its set with the mesh's defaults only.
                instantiateMaterialsOf(*clones[place], place < sources.count() ? sources[place] : nullptr, record,
                                       cluster, isRegistered, copies);
            }
        }
    }
    copies.clear();
}

// Deletes in order of dependence: first the objects attached to world matrices, then the nodes
// with their matrices, and last the material copies, which mesh instances may refer to until they
// are gone. It also works on a partly filled record, as instantiateHierarchy needs after a failed
// node step.
void deleteHierarchyClones(PHierarchyCloneData& record, PCluster* cluster) {
    for (std::uint32_t index = 0; index < record.m_lodGroupEntries.count(); ++index) {
        PLODGroupCloneEntry& entry = record.m_lodGroupEntries[index];
        if (entry.m_clone != nullptr) {
            PSharray<PMeshInstance*> clones;
            if (collectMeshInstances(entry.m_clone, clones) == ZE_RESULT_NO_ERROR) {
                for (std::uint32_t place = 0; place < clones.count(); ++place) {
                    releaseInstanceMaterials(clones[place], record);
                }
            }
        }
        deleteLODGroupClone(entry, record.m_lodGroups[index], cluster);
    }
    for (std::uint32_t index = 0; index < record.m_meshInstanceEntries.count(); ++index) {
        PMeshInstanceCloneEntry& entry = record.m_meshInstanceEntries[index];
        releaseInstanceMaterials(entry.m_clone, record);
        if (entry.m_clone == nullptr && entry.m_bounds != nullptr) {
            // Bounds made when gathering for a clone that was never made.
            deleteClusterObject(cluster, entry.m_bounds);
            // The same entry is passed to deleteMeshInstanceClone next, so the pointer to the
            // deleted bounds must not stay in it.
            entry.m_bounds = nullptr;
        }
        deleteMeshInstanceClone(entry, record.m_meshInstances[index], cluster);
    }
    deletePlainClones<PRendering::PLight>(record.m_lightEntries, cluster);
    deletePlainClones<PCameraOrthographic>(record.m_orthographicCameraEntries, cluster);
    deletePlainClones<PCameraPerspective>(record.m_perspectiveCameraEntries, cluster);
    deletePlainClones<PGameplay::PLocator>(record.m_locatorEntries, cluster);
    deletePlainClones<PGameplay::PTrigger>(record.m_triggerEntries, cluster);
    deletePlainClones<PGameplay::PSpline>(record.m_splineEntries, cluster);
    // Runs before the instances are deleted, because the collection and the sprite id are read
    // from the instance.
    for (PObjectCloneEntry& entry : record.m_spriteAnimationEntries) {
        if (entry.m_clone != nullptr) {
            removeSprite(*objectAt<PSprite::PSpriteAnimationInfoInstance>(entry.m_clone));
        }
    }
    deletePlainClones<PSprite::PSpriteAnimationInfoInstance>(record.m_spriteAnimationEntries, cluster);
    for (std::uint32_t index = record.m_emitterInstanceEntries.count(); index > 0; --index) {
        PObjectCloneEntry& entry = record.m_emitterInstanceEntries[index - 1];
        deleteEmitterInstanceClone(objectAt<PParticle::PEmitterInstance>(entry.m_clone),
                                   record.m_emitterInstances[index - 1], cluster);
        entry.m_clone = nullptr;
    }
    deletePlainClones<POccluderGeometryInstance>(record.m_occluderInstanceEntries, cluster);
    // Nodes were recorded parent first, so going backwards deletes children before parents: root
    // 0, child 1 and grandchild 2 go as 2, 1, 0.
    for (std::uint32_t index = record.m_cloneNodes.count(); index > 0; --index) {
        PScene::PNode* node = record.m_cloneNodes[index - 1];
        // Read before the node is deleted, as the pointer is stored in the node. The matrix itself
        // goes after the node that refers to it.
        PWorldMatrix* worldMatrix = node->m_worldMatrix;
        deleteClusterObject(cluster, node);
        if (worldMatrix != nullptr) {
            deleteClusterObject(cluster, worldMatrix);
        }
    }
    record.m_cloneNodes.reset();
    for (std::uint32_t index = record.m_materials.count(); index > 0; --index) {
        deleteMaterialCopy(record.m_materials[index - 1], cluster);
    }
    record.m_materials.reset();
}

void installInstanceCloning() {
    PGameplay::PSpawner::s_instanceCloning = &kInstanceCloning;
}

// Clears the hook only while it still points at this table, so a different table installed in the
// meantime stays in place, and calling this without an earlier install does nothing.
void removeInstanceCloning() {
    if (PGameplay::PSpawner::s_instanceCloning == &kInstanceCloning) {
        PGameplay::PSpawner::s_instanceCloning = nullptr;
    }
}

PResult PUtilityCloning::initialize() {
    installInstanceCloning();
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityCloning::terminate() {
    removeInstanceCloning();
    return ZE_RESULT_NO_ERROR;
}

// The module is a function-local static, constructed on the first call; later calls return the
// same object.
PUtilityCloning& getUtilityCloning() {
    static PUtilityCloning module;
    return module;
}

}  // namespace PCloning
}  // namespace Zizuz
