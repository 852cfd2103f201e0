// Listing the objects of an instantiated hierarchy for its instances component.
#include "engine/particles/cloning/sub_objects.h"

#include "engine/particles/cloning/clone_objects.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster.h"
#include "engine/geometry/dynamic/modifier_network.h"
#include "engine/geometry/dynamic/modifier_network_instance.h"
#include "engine/particles/cloning/emitter_instance_cloning.h"
#include "engine/particles/cloning/hierarchy_cloning.h"
#include "engine/particles/cloning/mesh_instance_cloning.h"
#include "engine/particles/emitter_instance.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/camera_orthographic.h"
#include "engine/scene/camera_perspective.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/locator.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/scene/spline.h"
#include "engine/scene/trigger.h"
#include "engine/serialization/world_matrix.h"
#include "engine/sprite/sprite_animation.h"

namespace Zizuz {
namespace PCloning {
namespace {

using PRendering::PDynamicMeshInstance;
using PRendering::PMeshInstance;

// A null class answers false before derivesFrom is called, so callers can pass a class they have
// not checked.
bool isA(PClassDescriptor* objectClass, PClassDescriptor* wanted) {
    return objectClass != nullptr && PClassDescriptor::derivesFrom(objectClass, wanted);
}

// Hands the object on with the class it is to be listed under. There is no null or duplicate test
// here; addUnlessListed puts both in front of this call.
PResult add(PInstancesComponent& component, PBase* object, PClassDescriptor* objectClass) {
    return component.addInstance(PTypedObject(object, objectClass));
}

// A null object or one the component already holds counts as success. Callers can therefore pass
// every object they reach, even one reached by two routes, and treat any other result as a real
// failure.
PResult addUnlessListed(PInstancesComponent& component, PBase* object, PClassDescriptor* objectClass) {
    if (object == nullptr || component.holdsInstance(object)) {
        return ZE_RESULT_NO_ERROR;
    }
    return add(component, object, objectClass);
}

// Compares addresses, not matrix contents: two nodes with equal transforms in separate world
// matrices stay distinct. This identity is what ties mesh instances, bodies, occluders and nodes
// together throughout this code. The scan is linear, so its cost grows with the list.
bool holds(PArray<PWorldMatrix*>& worldMatrices, const PWorldMatrix* worldMatrix) {
    for (PWorldMatrix* listed : worldMatrices) {
        if (listed == worldMatrix) {
            return true;
        }
    }
    return false;
}

// The class of the list holding object among the cluster's objects of the
// kind, or null when the cluster holds no such object.
PClassDescriptor* listedClassOf(PCluster* cluster, const void* object, PClassDescriptor* kindClass) {
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, cluster, kindClass); !iterator.atEnd(); iterator.advance()) {
        if (iterator.object() == object) {
            // The class of the list is returned rather than the kind asked for, which lets
            // collectDynamicMeshInstance find out that an object known to it as a
            // PDynamicMeshInstance is really a modifier network one.
            return iterator.m_list->m_class;
        }
    }
    return nullptr;
}

// Adds a dynamic mesh instance and, for the modifier network kind, its network instances and their
// user data. The object is first looked up in the cluster by address; one that the cluster does
// not hold adds nothing and is no error. The lookup also yields the class that decides whether the
// cast below is valid, so it has to come first.
PResult collectDynamicMeshInstance(PInstancesComponent& component, PCluster* cluster, PBase* object) {
    PClassDescriptor* found = listedClassOf(cluster, object, PDynamicMeshInstance::getStaticClassDescriptor());
    if (found == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PResult result = add(component, object, found);
    if (result != ZE_RESULT_NO_ERROR ||
        !isA(found, PRendering::PModifierNetworkDynamicMeshInstance::getStaticClassDescriptor())) {
        return result;
    }
    auto* instance = objectAt<PRendering::PModifierNetworkDynamicMeshInstance>(object);
    PClassDescriptor* networkInstanceClass = PDynamicGeometry::PModifierNetworkInstance::getStaticClassDescriptor();
    PClassDescriptor* userDataClass = PDynamicGeometry::PModifierUserData::getStaticClassDescriptor();
    for (PDynamicGeometry::PModifierNetworkInstance* networkInstance : instance->m_modifierNetworkInstances) {
        if (networkInstance == nullptr) {
            continue;
        }
        result = add(component, networkInstance, networkInstanceClass);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        if (networkInstance->m_modifierNetwork == nullptr) {
            continue;
        }
        const std::uint32_t modifiers = networkInstance->m_modifierNetwork->m_modifiers.count();
        // The index stays below both counts, because the user data array may be shorter than the
        // modifier list. With 3 modifiers and 2 user data slots, slots 0 and 1 are visited and the
        // third modifier is passed over.
        for (std::uint32_t index = 0; index < modifiers && index < networkInstance->m_modifierUserData.count();
             ++index) {
            PDynamicGeometry::PModifierUserData* userData = networkInstance->m_modifierUserData[index];
            // User data is added under the class of the cluster list that holds it. A null slot,
            // or user data the cluster does not hold, is skipped without an error.
            PClassDescriptor* userDataListed = userData != nullptr ? listedClassOf(cluster, userData, userDataClass)
                                                                   : nullptr;
            if (userDataListed != nullptr) {
                result = add(component, userData, userDataListed);
                if (result != ZE_RESULT_NO_ERROR) {
                    return result;
                }
            }
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Entries of one kind for the cluster's objects on the tree's world matrices.
template <class Source, class Entry, class Key, class Fill>
PResult describeKind(PCluster* cluster, PClassDescriptor* kindClass, PArray<PWorldMatrix*>& treeWorldMatrices,
                     PArray<Entry>& entries, Key keyOf, Fill fill) {
    // Walks the cluster's objects of one kind and keeps those whose key is a world matrix of the
    // tree. keyOf may return null to leave an object out, and fill completes the entry for the
    // kind. When an entry cannot be stored the walk stops, and the entries stored before it
    // remain.
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, cluster, kindClass); !iterator.atEnd(); iterator.advance()) {
        auto* object = objectAt<Source>(iterator.object());
        PWorldMatrix* key = keyOf(object);
        if (key == nullptr || !holds(treeWorldMatrices, key)) {
            continue;
        }
        Entry entry;
        // The hierarchy is described as it stands, with no copy made, so the clone and the source
        // world matrix are the same one. Both are set before fill runs, so fill may still replace
        // them, as describeLODGroup does with the clone's.
        entry.m_cloneWorldMatrix = key;
        entry.m_sourceWorldMatrix = key;
        fill(entry, object);
        if (entries.pushBack(entry) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// The fill step for kinds whose entry needs nothing beyond the object itself. It stores the base
// pointer, the form in which collectSubObjects later passes m_clone to addUnlessListed.
template <class T>
void namesItself(PObjectCloneEntry& entry, T* object) {
    entry.m_clone = basePointer(object);
}

// Gathers what belongs to a group: its first mesh instance, the dynamic mesh instances of its
// levels, and the occluders and rigid body on its world matrix. The matrix comes from the first
// non-null mesh instance, levels in order; the matrices of later instances are not looked at.
void describeLODGroup(PLODGroupCloneEntry& entry, PLOD::PLODGroup* group, PCluster* cluster) {
    entry.m_clone = group;
    PWorldMatrix* worldMatrix = nullptr;
    for (PLOD::PLODLevel& level : group->m_levels) {
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            PMeshInstance* instance = level.m_meshInstances[index];
            if (instance == nullptr) {
                continue;
            }
            if (entry.m_firstCloneMeshInstance == nullptr) {
                entry.m_firstCloneMeshInstance = instance;
                worldMatrix = instance->m_localToWorldMatrix;
            }
            if (instance->m_dynamicMeshInstance != nullptr) {
                (void)appendPointer(&entry.m_dynamicInstances, instance->m_dynamicMeshInstance);
            }
        }
    }
    entry.m_cloneWorldMatrix = worldMatrix;
    entry.m_sharedWorldMatrix = worldMatrix;
    // Without this return, the comparisons below would match null with null and give the group
    // every occluder and body that has no world matrix.
    if (worldMatrix == nullptr) {
        return;
    }
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, cluster, POccluderGeometryInstance::getStaticClassDescriptor());
         !iterator.atEnd(); iterator.advance()) {
        auto* occluder = objectAt<POccluderGeometryInstance>(iterator.object());
        if (occluder->m_localToWorldMatrix == worldMatrix) {
            (void)appendPointer(&entry.m_occluders, occluder);
        }
    }
    for (PCluster::beginObjectsOfType(iterator, cluster, PPhysics::PPhysicsRigidBody::getStaticClassDescriptor());
         !iterator.atEnd(); iterator.advance()) {
        auto* body = objectAt<PPhysics::PPhysicsRigidBody>(iterator.object());
        if (body->m_targetWorldMatrix == worldMatrix) {
            // The scan goes on after a match, so if several bodies target the matrix, the last one
            // visited is kept.
            entry.m_rigidBody = body;
        }
    }
}

}  // namespace

// Works in two passes, first counting so that the array is sized once, then filling it level by
// level. Levels of 2 and 3 instances give 5 slots, the first level in 0 and 1, the second in 2 to
// 4. Null slots are copied as they are, so callers have to test each element.
PResult collectMeshInstances(PLOD::PLODGroup* group, PSharray<PMeshInstance*>& instances) {
    std::uint32_t count = 0;
    for (PLOD::PLODLevel& level : group->m_levels) {
        count += level.m_meshInstances.count();
    }
    if (resizePointerSharray(&instances, count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t at = 0;
    for (PLOD::PLODLevel& level : group->m_levels) {
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            instances[at++] = level.m_meshInstances[index];
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Fills the record with the nodes under root and the cluster's objects on their world matrices, as
// if the hierarchy were its own clone. The node walk comes first because the later steps select
// objects by the matrices it gathers. The first failure skips the remaining kinds, and what was
// recorded until then stays in the record.
PResult describeHierarchy(PScene::PNode* root, PCluster* cluster, PHierarchyCloneData& record) {
    if (root == nullptr || cluster == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PArray<PWorldMatrix*> worldMatrices;
    for (PScene::PNode* node = root; node != nullptr; node = nextInSubtree(node, root)) {
        // The order of the tests matters: the node is recorded even without a world matrix, while
        // a matrix is stored when it is non-null and new. Three nodes, two sharing one matrix and
        // one with none, give 3 recorded nodes and 1 matrix.
        if (record.m_cloneNodes.pushBack(node) != ZE_RESULT_NO_ERROR ||
            (node->m_worldMatrix != nullptr && !holds(worldMatrices, node->m_worldMatrix) &&
             worldMatrices.pushBack(node->m_worldMatrix) != ZE_RESULT_NO_ERROR)) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    PResult result = describeKind<PLOD::PLODGroup>(
        cluster, PLOD::PLODGroup::getStaticClassDescriptor(), worldMatrices, record.m_lodGroupEntries,
        [](PLOD::PLODGroup* group) { return lodGroupWorldMatrix(group); },
        [cluster](PLODGroupCloneEntry& entry, PLOD::PLODGroup* group) { describeLODGroup(entry, group, cluster); });
    if (result == ZE_RESULT_NO_ERROR) {
        result = describeKind<PMeshInstance>(
            cluster, PMeshInstance::getStaticClassDescriptor(), worldMatrices, record.m_meshInstanceEntries,
            [](PMeshInstance* instance) {
                // A mesh instance that belongs to a level gets a null key, so describeKind passes
                // it over. It is reached through its group instead and would otherwise be
                // described twice.
                return instance->m_lodLevel == nullptr ? instance->m_localToWorldMatrix : nullptr;
            },
            [cluster](PMeshInstanceCloneEntry& entry, PMeshInstance* instance) {
                entry.m_clone = instance;
                entry.m_bounds = instance->m_bounds;
                entry.m_rigidBody = findRigidBodyForWorldMatrix(instance->m_localToWorldMatrix, cluster);
            });
    }
    // The last argument carries a type and no object: callers pass a null pointer, which is never
    // dereferenced, and T is deduced from it to choose localToWorldOf and namesItself.
    auto plain = [&](PClassDescriptor* kindClass, PArray<PObjectCloneEntry>& entries, auto* typed) {
        using T = std::remove_pointer_t<decltype(typed)>;
        return describeKind<T>(cluster, kindClass, worldMatrices, entries, &localToWorldOf<T>, &namesItself<T>);
    };
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(PRendering::PLight::getStaticClassDescriptor(), record.m_lightEntries,
                       static_cast<PRendering::PLight*>(nullptr));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(PCameraPerspective::getStaticClassDescriptor(), record.m_perspectiveCameraEntries,
                       static_cast<PCameraPerspective*>(nullptr));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(PCameraOrthographic::getStaticClassDescriptor(), record.m_orthographicCameraEntries,
                       static_cast<PCameraOrthographic*>(nullptr));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(PGameplay::PLocator::getStaticClassDescriptor(), record.m_locatorEntries,
                       static_cast<PGameplay::PLocator*>(nullptr));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(PGameplay::PTrigger::getStaticClassDescriptor(), record.m_triggerEntries,
                       static_cast<PGameplay::PTrigger*>(nullptr));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(POccluderGeometryInstance::getStaticClassDescriptor(), record.m_occluderInstanceEntries,
                       static_cast<POccluderGeometryInstance*>(nullptr));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(PGameplay::PSpline::getStaticClassDescriptor(), record.m_splineEntries,
                       static_cast<PGameplay::PSpline*>(nullptr));
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = plain(PSprite::PSpriteAnimationInfoInstance::getStaticClassDescriptor(),
                       record.m_spriteAnimationEntries, static_cast<PSprite::PSpriteAnimationInfoInstance*>(nullptr));
    }
    // Emitter instances do not go through plain, because their key comes from emitterWorldMatrix
    // rather than localToWorldOf.
    if (result == ZE_RESULT_NO_ERROR) {
        result = describeKind<PParticle::PEmitterInstance>(
            cluster, PParticle::PEmitterInstance::getStaticClassDescriptor(), worldMatrices,
            record.m_emitterInstanceEntries, &emitterWorldMatrix, &namesItself<PParticle::PEmitterInstance>);
    }
    return result;
}

// Dispatches on the class of the object and calls itself for the parts it finds: a node leads to
// mesh instances and groups, a group to mesh instances, a mesh instance to its dynamic mesh
// instance. A class outside these kinds adds nothing and succeeds. worldMatrices is an output,
// extended in the mesh instance branch alone; addBodiesAndOccluders later uses it to find bodies
// and occluders.
PResult collectSubObjects(PInstancesComponent& component, PCluster* cluster, PBase* object,
                          PClassDescriptor* objectClass, PArray<PWorldMatrix*>& worldMatrices) {
    if (object == nullptr || objectClass == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PClassDescriptor* meshClass = PMeshInstance::getStaticClassDescriptor();
    if (isA(objectClass, meshClass)) {
        auto* instance = objectAt<PMeshInstance>(object);
        PResult result = addUnlessListed(component, object, meshClass);
        if (result == ZE_RESULT_NO_ERROR && instance->m_dynamicMeshInstance != nullptr) {
            // The general class is enough here, since collectDynamicMeshInstance looks up the
            // actual one in the cluster.
            result = collectSubObjects(component, cluster, basePointer(instance->m_dynamicMeshInstance),
                                       PDynamicMeshInstance::getStaticClassDescriptor(), worldMatrices);
        }
        // The matrix is stored once however many mesh instances share it. A null one can be stored
        // too, which is why addBodiesAndOccluders tests for null before it searches the list.
        if (result == ZE_RESULT_NO_ERROR && !holds(worldMatrices, instance->m_localToWorldMatrix) &&
            worldMatrices.pushBack(instance->m_localToWorldMatrix) != ZE_RESULT_NO_ERROR) {
            result = ZE_RESULT_OUT_OF_MEMORY;
        }
        return result;
    }
    // This branch adds the mesh instances but not the group itself. The node branch below adds a
    // group just before it recurses into it.
    if (isA(objectClass, PLOD::PLODGroup::getStaticClassDescriptor())) {
        PSharray<PMeshInstance*> instances;
        if (collectMeshInstances(objectAt<PLOD::PLODGroup>(object), instances) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (std::uint32_t index = 0; index < instances.count(); ++index) {
            if (instances[index] == nullptr) {
                continue;
            }
            PResult result = collectSubObjects(component, cluster, basePointer(instances[index]), meshClass,
                                               worldMatrices);
            if (result != ZE_RESULT_NO_ERROR) {
                return result;
            }
        }
        return ZE_RESULT_NO_ERROR;
    }
    if (isA(objectClass, PDynamicMeshInstance::getStaticClassDescriptor())) {
        return cluster != nullptr ? collectDynamicMeshInstance(component, cluster, object) : ZE_RESULT_NO_ERROR;
    }
    PClassDescriptor* nodeClass = PScene::PNode::getStaticClassDescriptor();
    if (!isA(objectClass, nodeClass)) {
        return ZE_RESULT_NO_ERROR;
    }
    // Without a cluster the record stays empty and the node alone is added, whereas
    // describeHierarchy would answer a null cluster with an invalid argument error.
    PHierarchyCloneData described;
    PResult result = cluster != nullptr ? describeHierarchy(objectAt<PScene::PNode>(object), cluster, described)
                                        : ZE_RESULT_NO_ERROR;
    if (result == ZE_RESULT_NO_ERROR) {
        // Of the nodes, just the one passed in is added. Those beneath it are in the record's
        // m_cloneNodes, which is not read here.
        result = addUnlessListed(component, object, nodeClass);
    }
    for (std::uint32_t index = 0; result == ZE_RESULT_NO_ERROR && index < described.m_meshInstanceEntries.count();
         ++index) {
        result = collectSubObjects(component, cluster, basePointer(described.m_meshInstanceEntries[index].m_clone),
                                   meshClass, worldMatrices);
    }
    PClassDescriptor* groupClass = PLOD::PLODGroup::getStaticClassDescriptor();
    for (std::uint32_t index = 0; result == ZE_RESULT_NO_ERROR && index < described.m_lodGroupEntries.count();
         ++index) {
        PBase* group = basePointer(described.m_lodGroupEntries[index].m_clone);
        result = addUnlessListed(component, group, groupClass);
        if (result == ZE_RESULT_NO_ERROR) {
            result = collectSubObjects(component, cluster, group, groupClass, worldMatrices);
        }
    }
    struct PListedKind {
        PArray<PObjectCloneEntry>* m_entries;
        PClassDescriptor* m_class;
    };
    // Pairs each list of plain entries with the class its objects are added under. Occluders are
    // absent because addBodiesAndOccluders finds them through the world matrices of the mesh
    // instances.
    const PListedKind kinds[] = {
        {&described.m_lightEntries, PRendering::PLight::getStaticClassDescriptor()},
        {&described.m_orthographicCameraEntries, PCameraOrthographic::getStaticClassDescriptor()},
        {&described.m_perspectiveCameraEntries, PCameraPerspective::getStaticClassDescriptor()},
        {&described.m_locatorEntries, PGameplay::PLocator::getStaticClassDescriptor()},
        {&described.m_triggerEntries, PGameplay::PTrigger::getStaticClassDescriptor()},
        {&described.m_splineEntries, PGameplay::PSpline::getStaticClassDescriptor()},
    };
    for (const PListedKind& kind : kinds) {
        for (std::uint32_t index = 0; result == ZE_RESULT_NO_ERROR && index < kind.m_entries->count(); ++index) {
            result = addUnlessListed(component, (*kind.m_entries)[index].m_clone, kind.m_class);
        }
    }
    return result;
}

// Adds the cluster's rigid bodies and occluders that sit on one of the given world matrices. It
// has to run after collectSubObjects, which gathers them; a body on a node's matrix that no
// collected mesh instance uses is not found.
PResult addBodiesAndOccluders(PInstancesComponent& component, PCluster* cluster,
                              PArray<PWorldMatrix*>& worldMatrices) {
    PResult result = ZE_RESULT_NO_ERROR;
    if (cluster != nullptr) {
        PClassDescriptor* bodyClass = PPhysics::PPhysicsRigidBody::getStaticClassDescriptor();
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, cluster, bodyClass);
             result == ZE_RESULT_NO_ERROR && !iterator.atEnd(); iterator.advance()) {
            auto* body = objectAt<PPhysics::PPhysicsRigidBody>(iterator.object());
            // The null test is needed because the list may hold a null from a mesh instance
            // without a world matrix, and a body without a target would then match it.
            if (body->m_targetWorldMatrix != nullptr && holds(worldMatrices, body->m_targetWorldMatrix)) {
                result = addUnlessListed(component, basePointer(body), bodyClass);
            }
        }
        PClassDescriptor* occluderClass = POccluderGeometryInstance::getStaticClassDescriptor();
        for (PCluster::beginObjectsOfType(iterator, cluster, occluderClass);
             result == ZE_RESULT_NO_ERROR && !iterator.atEnd(); iterator.advance()) {
            auto* occluder = objectAt<POccluderGeometryInstance>(iterator.object());
            if (occluder->m_localToWorldMatrix != nullptr && holds(worldMatrices, occluder->m_localToWorldMatrix)) {
                result = addUnlessListed(component, basePointer(occluder), occluderClass);
            }
        }
    }
    // The caller's list is emptied on every path, also after a failure or without a cluster, so a
    // caller that still needs the matrices has to pass a copy.
    worldMatrices.reset();
    return result;
}

PResult addHierarchySubObjects(PInstancesComponent& component, PCluster* cluster, PBase* object,
                               PClassDescriptor* objectClass) {
    PArray<PWorldMatrix*> worldMatrices;
    PResult result = collectSubObjects(component, cluster, object, objectClass, worldMatrices);
    PArray<PWorldMatrix*> copy;
    if (copy.assign(worldMatrices) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Bodies and occluders are added even when the collection failed part way, using the matrices
    // gathered up to then. If both steps fail, the collection's error is the one returned.
    PResult added = addBodiesAndOccluders(component, cluster, copy);
    return result != ZE_RESULT_NO_ERROR ? result : added;
}

}  // namespace PCloning
}  // namespace Zizuz
