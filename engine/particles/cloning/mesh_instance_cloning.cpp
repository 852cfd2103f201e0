// Mesh-instance and level-of-detail group clones: a clone renders, animates
// and collides like its source but follows its own world matrix.
#include "engine/particles/cloning/mesh_instance_cloning.h"

#include "engine/particles/cloning/clone_objects.h"
#include <cstring>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/clone_history.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/pooled_tree.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/particles/cloning/clone_context.h"
#include "engine/particles/cloning/hierarchy_cloning.h"
#include "engine/particles/cloning/material_cloning.h"
#include "engine/particles/cloning/sub_objects.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/level_of_detail.h"
#include "engine/scene/node.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PCloning {
namespace {

using PPhysics::PPhysicsModel;
using PPhysics::PPhysicsRigidBody;
using PPhysics::PPhysicsShape;
using PRendering::PMeshInstance;
using PRendering::PMeshInstanceAttachPoint;
using PRendering::PMeshInstanceBounds;
using PRendering::PMeshInstanceSegmentStreamBinding;

// Builds a mesh instance clone around its own or a given world matrix, then looks in the source
// cluster for what is tied to the source's matrix (attach point, occluders, rigid body) and gives
// the clone counterparts. What is made is noted in an entry, which the delete functions later read
// to take the clone apart. A level-of-detail group runs the same path for each mesh instance it
// lists, passing the first clone's matrix and the first body found on to the later ones, and then
// rebuilds its levels from a map of sources to clones. A history shared by these steps lets a mesh
// instance or attach point met again resolve to the clone already made.
template <class T>
T* createIn(PCluster* cluster) {
    return objectAt<T>(cluster->create(1, T::getStaticClassDescriptor(), 0));
}

// The first instance with bounds over the mesh in the cluster.
PMeshInstanceBounds* boundsOfMesh(PCluster* cluster, PGeometry::PMesh* mesh) {
    if (cluster == nullptr || mesh == nullptr) {
        return nullptr;
    }
    // A linear scan over the cluster's mesh instances. The first match in iteration order decides,
    // so instances over one mesh with differing bounds give whichever comes first.
    // cloneMeshInstance uses this when the source has no bounds of its own.
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, cluster, PMeshInstance::getStaticClassDescriptor()); !iterator.atEnd();
         iterator.advance()) {
        auto* instance = objectAt<PMeshInstance>(iterator.object());
        if (instance->m_mesh == mesh && instance->m_bounds != nullptr) {
            return instance->m_bounds;
        }
    }
    return nullptr;
}

// All bindings of one segment come from one creation; a creation that fails
// leaves the segment without bindings.
void copyStreamBindings(PMeshInstance& clone, PMeshInstance& source, PCluster* target) {
    PGeometry::PMesh* mesh = clone.m_mesh;
    const std::uint32_t segments = mesh != nullptr ? mesh->m_meshSegments.count() : 0;
    PClassDescriptor* bindingClass = PMeshInstanceSegmentStreamBinding::getStaticClassDescriptor();
    // The loop stops at the smallest of three counts, since the mesh, the source and the clone
    // each bring their own. With 4 mesh segments, 3 source contexts and 4 clone contexts, segments
    // 0 to 2 are handled.
    for (std::uint32_t segment = 0;
         segment < segments && segment < source.m_segmentContext.count() && segment < clone.m_segmentContext.count();
         ++segment) {
        PSharray<PMeshInstanceSegmentStreamBinding*>& from = source.m_segmentContext[segment].m_streamBindings;
        const std::uint32_t count = from.count();
        if (count == 0) {
            continue;
        }
        // One creation returns the address of the first object; the instance list is looked up
        // from that address to reach the other bindings by index.
        void* first = target->create(count, bindingClass, 0);
        PInstanceList* list = first != nullptr ? target->findInstanceList(first) : nullptr;
        if (list == nullptr) {
            logPrintf(1, "Cloning: the stream bindings of a mesh instance's segment %u cannot be made\n", segment);
            continue;
        }
        for (std::uint32_t index = 0; index < count; ++index) {
            auto* binding = objectAt<PMeshInstanceSegmentStreamBinding>(list->getInstance(index));
            PMeshInstanceSegmentStreamBinding* original = from[index];
            if (binding == nullptr) {
                continue;
            }
            // A null source binding still yields a binding with its created values, which is
            // appended like the others, so that later bindings keep the position they have in the
            // source.
            if (original != nullptr) {
                binding->m_renderDataType = original->m_renderDataType;
                if (PString::assign(binding->m_name.m_buffer, PString::textOf(original->m_name.m_buffer)) !=
                    ZE_RESULT_NO_ERROR) {
                    logPrintf(1, "Cloning: no memory for the name of a stream binding\n");
                }
                // The hash is taken from the original and not computed from the copied text, so it
                // is right even when the name could not be stored.
                binding->m_nameHash = original->m_nameHash;
                binding->m_index = original->m_index;
                binding->m_inputSet = original->m_inputSet;
            }
            if (appendPointer(&clone.m_segmentContext[segment].m_streamBindings, binding) != ZE_RESULT_NO_ERROR) {
                logPrintf(1, "Cloning: no memory to list a stream binding\n");
            }
        }
    }
}

// Attach points hold no link from the mesh instance, so they are found by the world matrix they
// write to. The first one whose destination is that matrix is returned.
PMeshInstanceAttachPoint* findAttachPointTo(PCluster* cluster, PWorldMatrix* destination) {
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, cluster, PMeshInstanceAttachPoint::getStaticClassDescriptor());
         !iterator.atEnd(); iterator.advance()) {
        auto* candidate = objectAt<PMeshInstanceAttachPoint>(iterator.object());
        if (candidate->m_destination == destination) {
            return candidate;
        }
    }
    return nullptr;
}

void cloneAttachPoint(PMeshInstanceCloneEntry& entry, PCluster* sourceCluster, PWorldMatrix* sourceWorldMatrix,
                      PCluster* target, PCloneHistoryBase& history, PClonePredicate& predicate) {
    PMeshInstanceAttachPoint* original = findAttachPointTo(sourceCluster, sourceWorldMatrix);
    if (original == nullptr) {
        return;
    }
    PClassDescriptor* attachClass = PMeshInstanceAttachPoint::getStaticClassDescriptor();
    // An attach point already cloned in this history is reused as it stands: its destination
    // remains the matrix it was given when it was made, and the predicate is not asked again.
    if (auto* known = findCloneOf(history, original)) {
        entry.m_attachPoint = known;
        return;
    }
    if (!predicate.askClass(attachClass)) {
        return;
    }
    PInstanceList* list = target->allocateInstances(1, attachClass, 0);
    if (list == nullptr) {
        logPrintf(1, "Cloning: no memory for the attach point of a mesh instance clone\n");
        return;
    }
    // The constructor receives the original's two pointers, and the destination is redirected just
    // below. The entry must therefore already hold the clone's world matrix when this function is
    // called; otherwise the clone would drive whatever the entry held before.
    auto* clone = ::new (attachClass->objectStart(list->m_firstInstance))
        PMeshInstanceAttachPoint(original->m_destination, original->m_source);
    clone->m_sourceMatrixIndex = original->m_sourceMatrixIndex;
    clone->m_destination = entry.m_cloneWorldMatrix;
    entry.m_attachPoint = clone;
    recordCloneOf(history, original, clone, attachClass);
}

void cloneOccluders(PMeshInstanceCloneEntry& entry, PCluster* sourceCluster, PWorldMatrix* sourceWorldMatrix,
                    PCluster* target, PClonePredicate& predicate) {
    PClassDescriptor* occluderClass = POccluderGeometryInstance::getStaticClassDescriptor();
    if (!predicate.askClass(occluderClass)) {
        return;
    }
    // Occluders may sit on any node below the one that owns the mesh instance's matrix, so the
    // whole subtree is walked. Each node scans the cluster's occluders once: 10 nodes and 20
    // occluders make 200 comparisons.
    PScene::PNode* top = PScene::PNode::findNodeForWorldMatrix(sourceCluster, sourceWorldMatrix);
    for (PScene::PNode* node = top; node != nullptr; node = nextInSubtree(node, top)) {
        PClusterObjectIterator iterator;
        for (PCluster::beginObjectsOfType(iterator, sourceCluster, occluderClass); !iterator.atEnd();
             iterator.advance()) {
            auto* occluder = objectAt<POccluderGeometryInstance>(iterator.object());
            // The null test matters: without it a node that has no matrix would match an occluder
            // that has none either.
            if (node->m_worldMatrix == nullptr || occluder->m_localToWorldMatrix != node->m_worldMatrix) {
                continue;
            }
            // The copy shares the occluder geometry with the source. Its matrix is set afterwards
            // by placeOccluders.
            POccluderGeometryInstance* copy = createOccluderInstance(target, occluder->m_occluder);
            if (copy != nullptr && appendPointer(&entry.m_occluders, copy) != ZE_RESULT_NO_ERROR) {
                // The entry's list is how deletion finds an occluder later, so a copy that cannot
                // be listed is removed at once.
                deleteClusterObject(target, copy);
            }
        }
    }
}

void placeOccluders(PMeshInstanceCloneEntry& entry, PWorldMatrix* worldMatrix, PCluster* target) {
    for (std::uint32_t index = 0; index < entry.m_occluders.count(); ++index) {
        POccluderGeometryInstance* occluder = entry.m_occluders[index];
        if (occluder == nullptr) {
            continue;
        }
        // A different matrix still on the occluder is deleted before the new one goes in. The
        // occluders listed in an entry must thus hold either the clone's matrix or one that
        // nothing else uses.
        if (occluder->m_localToWorldMatrix != nullptr && occluder->m_localToWorldMatrix != worldMatrix) {
            deleteClusterObject(target, occluder->m_localToWorldMatrix);
        }
        occluder->m_localToWorldMatrix = worldMatrix;
    }
}

void cloneDynamicMeshInstance(PMeshInstanceCloneEntry& entry, PMeshInstance& clone, PMeshInstance& source,
                              PCluster* target) {
    PRendering::PDynamicMeshInstance* original = source.m_dynamicMeshInstance;
    if (original == nullptr || original->m_dynamicMesh == nullptr) {
        return;
    }
    // The dynamic mesh may answer with a new instance, with the original itself or with null. The
    // original is shared and stays out of the entry, so that deleting the clone leaves it alone; a
    // new one is listed and its sub-objects are gathered below.
    PRendering::PDynamicMeshInstance* made = original->m_dynamicMesh->createInstance(target, original);
    if (made == nullptr) {
        return;
    }
    clone.m_dynamicMeshInstance = made;
    if (made == original) {
        return;
    }
    if (appendPointer(&entry.m_dynamicInstances, made) != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Cloning: no memory to list a dynamic mesh instance\n");
    }
    PInstancesComponent collected;
    PArray<PWorldMatrix*> worldMatrices;
    collectSubObjects(collected, target, basePointer(made),
                      PRendering::PDynamicMeshInstance::getStaticClassDescriptor(), worldMatrices);
    // The assignment replaces the entry's list of sub-objects; it does not add to it.
    // cloneLODGroup therefore uses a fresh entry per mesh instance and appends the results to the
    // group's entry.
    if (entry.m_subObjects.assign(collected.m_instances) != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Cloning: no memory to list what a dynamic mesh instance holds\n");
    }
}

// The shape's type field selects the concrete class, because the copy has to be created and copied
// as that class and not as the common base. A type without a case gives null, and the body clone
// then has an empty slot for it.
PClassDescriptor* shapeClassOfType(std::int32_t type) {
    switch (type) {
        case PPhysics::ZE_PHYSICSSHAPE_BOX: return PPhysics::PPhysicsBox::getStaticClassDescriptor();
        case PPhysics::ZE_PHYSICSSHAPE_CAPSULE: return PPhysics::PPhysicsCapsule::getStaticClassDescriptor();
        case PPhysics::ZE_PHYSICSSHAPE_CYLINDER: return PPhysics::PPhysicsCylinder::getStaticClassDescriptor();
        case PPhysics::ZE_PHYSICSSHAPE_PLANE: return PPhysics::PPhysicsPlane::getStaticClassDescriptor();
        case PPhysics::ZE_PHYSICSSHAPE_SPHERE: return PPhysics::PPhysicsSphere::getStaticClassDescriptor();
        case PPhysics::ZE_PHYSICSSHAPE_TAPERED_CAPSULE:
            return PPhysics::PPhysicsTaperedCapsule::getStaticClassDescriptor();
        case PPhysics::ZE_PHYSICSSHAPE_TAPERED_CYLINDER:
            return PPhysics::PPhysicsTaperedCylinder::getStaticClassDescriptor();
        case PPhysics::ZE_PHYSICSSHAPE_MESH: return PPhysics::PPhysicsMesh::getStaticClassDescriptor();
        default: return nullptr;
    }
}

// Values other than dynamic and kinematic are treated as static. A refused change is logged and
// does not fail the cloning.
void setRigidBodyType(PPhysicsRigidBody& body, std::uint8_t type) {
    PResult result = ZE_RESULT_NO_ERROR;
    switch (type) {
        case PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC: result = body.changeRigidBodyTypeToDynamic(); break;
        case PPhysics::ZE_RIGIDBODYTYPE_KINEMATIC: result = body.changeRigidBodyTypeToKinematic(); break;
        default: result = body.changeRigidBodyTypeToStatic(); break;
    }
    if (result != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Cloning: a rigid body clone keeps its type (%d)\n", static_cast<int>(result));
    }
}

void cloneRigidBody(PMeshInstanceCloneEntry& entry, PCloneContext* context, PCluster* sourceCluster,
                    PWorldMatrix* sourceWorldMatrix, PCluster* target, PCloneHistoryBase& history) {
    PPhysicsRigidBody* original = findRigidBodyForWorldMatrix(sourceWorldMatrix, sourceCluster);
    if (original == nullptr) {
        return;
    }
    // A body the history already knows is taken into the entry as it is, with no new model, shapes
    // or material.
    if (auto* known = findCloneOf(history, original)) {
        entry.m_rigidBody = known;
        return;
    }
    auto* model = createIn<PPhysicsModel>(target);
    if (model == nullptr) {
        return;
    }
    // The model joins the context's world only when the context asks for it, physics is
    // initialised and the model is not in that world already. A failure is logged, and the body is
    // still made.
    if (context != nullptr && context->m_addPhysicsModels && PPhysics::getPhysicsInterface().m_initialized != 0 &&
        context->m_physicsWorld != nullptr && context->m_physicsWorld != model->m_world &&
        context->m_physicsWorld->prepareAddModel(*model) != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Cloning: a physics model clone cannot join the world\n");
    }
    auto* body = createIn<PPhysicsRigidBody>(target);
    if (body == nullptr) {
        // The model was created for this body alone, so it goes when the body cannot be made.
        deleteClusterObject(target, model);
        return;
    }
    body->m_rigidBodyType = original->m_rigidBodyType;
    body->setMass(original->m_mass);
    // The body gets a material of its own instead of the source's, since deleteRigidBody deletes
    // the body's material along with it.
    if (PPhysics::PPhysicsMaterial* material = original->m_material) {
        auto* copy = createIn<PPhysics::PPhysicsMaterial>(target);
        if (copy != nullptr) {
            copy->m_dynamicFriction = material->m_dynamicFriction;
            copy->m_staticFriction = material->m_staticFriction;
            copy->m_restitution = material->m_restitution;
            body->setMaterial(copy);
        }
    }
    // The clone is bound to a matrix and not to a node. With the node cleared,
    // findRigidBodyForWorldMatrix recognises it by its target matrix. Both settings have to
    // precede updateInitialTransformation, which places the body by them.
    body->setTargetNode(nullptr, nullptr);
    body->m_targetWorldMatrix = entry.m_cloneWorldMatrix;
    // The simulation starts the body where its world matrix places it, not
    // at the origin of a body never placed.
    body->updateInitialTransformation();
    const std::uint32_t shapes = original->m_shapes.count();
    if (resizePointerSharray(&body->m_shapes, shapes) == ZE_RESULT_NO_ERROR) {
        for (std::uint32_t index = 0; index < shapes; ++index) {
            PPhysicsShape* shape = original->m_shapes[index];
            // Slots keep their index even when nothing can be copied. Shapes {box, unknown type,
            // sphere} become {box copy, null, sphere copy}, so readers of the clone's shapes must
            // expect null, as deleteRigidBody does.
            PClassDescriptor* shapeClass = shape != nullptr ? shapeClassOfType(shape->m_type) : nullptr;
            void* copy = shapeClass != nullptr ? target->create(1, shapeClass, 0) : nullptr;
            if (copy != nullptr) {
                PClassDescriptor::copyInstance(shapeClass, copy, shape);
            }
            body->m_shapes[index] = objectAt<PPhysicsShape>(copy);
        }
    } else {
        logPrintf(1, "Cloning: no memory for the shapes of a rigid body clone\n");
    }
    // Mass frame, inertia, initial velocities and damping are carried over for dynamic bodies
    // only; kinematic and static clones keep the values they were created with.
    if (original->m_rigidBodyType == PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC) {
        body->setMassFrameTransform(original->m_massFrameTransform.toMatrix4());
        body->m_inertiaTensor = original->m_inertiaTensor;
        body->m_initialLinearVelocity = original->m_initialLinearVelocity;
        body->m_initialAngularVelocity = original->m_initialAngularVelocity;
        body->setMaterial(body->m_material);
        body->setLinearDamping(original->m_linearDamping);
        body->setAngularDamping(original->m_angularDamping);
    }
    // The body is added after its shapes, mass and placement are set, so the model receives it
    // complete. When adding fails, the body is kept and still ends up in the entry, where deletion
    // finds it.
    const PResult joined = model->addRigidBody(*body);
    if (joined != ZE_RESULT_NO_ERROR) {
        logPrintf(1, "Cloning: a rigid body clone cannot join its model's world (%d)\n", static_cast<int>(joined));
    }
    setRigidBodyType(*body, original->m_rigidBodyType);
    entry.m_rigidBody = body;
}

void deleteRigidBody(PPhysicsRigidBody* body, PCluster* cluster) {
    // Model and material are read before the body is deleted, because they are reachable only
    // through it and are dealt with afterwards.
    PPhysicsModel* model = body->m_model;
    PPhysics::PPhysicsMaterial* material = body->m_material;
    // Out of the world while the body still knows its model's world.
    body->unlinkFromKinematicList();
    body->releaseBulletBody();
    if (model != nullptr) {
        model->removeRigidBody(*body);
    }
    for (std::uint32_t index = 0; index < body->m_shapes.count(); ++index) {
        if (PPhysicsShape* shape = body->m_shapes[index]) {
            // The slot is cleared before its shape goes, so the body holds no pointer to a deleted
            // shape when it is deleted itself.
            body->m_shapes[index] = nullptr;
            deleteClusterObject(cluster, shape);
        }
    }
    deleteClusterObject(cluster, body);
    if (material != nullptr) {
        deleteClusterObject(cluster, material);
    }
    // The model goes only when its list of bodies is empty. A model that still has another body
    // stays, and the deletion of its last body removes it.
    if (model != nullptr && model->m_rigidBodies == nullptr) {
        deleteClusterObject(cluster, model);
    }
}

struct PAddressLess {
    bool operator()(const PMeshInstance* a, const PMeshInstance* b) const { return a < b; }
};
// A tree node that maps a source mesh instance to its clone, ordered by the source's address.
// cloneLODGroup fills the tree while cloning and reads it when it rebuilds the levels.
struct PMeshPair : PRedBlackTreeNode {
    PMeshPair(PMeshInstance* source, PMeshInstance* clone) : m_key(source), m_clone(clone) {}
    PMeshInstance* m_key;
    PMeshInstance* m_clone;
};

}  // namespace

// Takes raw storage for one instance and constructs the object in it over the given geometry. The
// cast checks nothing, so the caller must pass a pointer that really is a POccluderGeometryObject.
POccluderGeometryInstance* createOccluderInstance(PCluster* cluster, void* geometry) {
    PClassDescriptor* occluderClass = POccluderGeometryInstance::getStaticClassDescriptor();
    PInstanceList* list = cluster->allocateInstances(1, occluderClass, 0);
    if (list == nullptr) {
        return nullptr;
    }
    return ::new (occluderClass->objectStart(list->m_firstInstance))
        POccluderGeometryInstance(static_cast<POccluderGeometry::POccluderGeometryObject*>(geometry));
}

// Answers for the group with the matrix of the first mesh instance present, going through the
// levels in order. The search ends there even if that instance has no matrix; an empty group gives
// null.
PWorldMatrix* lodGroupWorldMatrix(PLOD::PLODGroup* group) {
    for (PLOD::PLODLevel& level : group->m_levels) {
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            if (PMeshInstance* instance = level.m_meshInstances[index]) {
                return instance->m_localToWorldMatrix;
            }
        }
    }
    return nullptr;
}

PPhysicsRigidBody* findRigidBodyForWorldMatrix(PWorldMatrix* worldMatrix, PCluster* cluster) {
    if (worldMatrix == nullptr || cluster == nullptr) {
        return nullptr;
    }
    PClusterObjectIterator iterator;
    for (PCluster::beginObjectsOfType(iterator, cluster, PPhysicsRigidBody::getStaticClassDescriptor());
         !iterator.atEnd(); iterator.advance()) {
        auto* body = objectAt<PPhysicsRigidBody>(iterator.object());
        if (body->m_targetNode == nullptr) {
            if (body->m_targetWorldMatrix == worldMatrix) {
                return body;
            }
            continue;
        }
        // A body bound to a node also counts for the matrices of that node's ancestors. For a
        // chain root, arm, hand with a body on hand, asking with root's matrix finds it. Asking
        // with hand's matrix does not find a body bound to root, as the walk only goes up.
        for (PScene::PNode* node = body->m_targetNode; node != nullptr; node = node->m_parent) {
            if (node->m_worldMatrix == worldMatrix) {
                return body;
            }
        }
    }
    return nullptr;
}

PResult cloneMeshInstance(PCloneContext* context, PMeshInstance* source, PCluster* target, PCluster* sourceCluster,
                          PMeshInstanceCloneEntry& entry, PCloneHistoryBase* history, PClonePredicate* predicate) {
    if (source == nullptr || target == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // The local predicate stands in when the caller passes none, so null and empty lead to the
    // same default.
    PClonePredicate empty;
    PClonePredicate& asked = predicate != nullptr ? *predicate : empty;
    useDefaultWhenEmpty(asked);
    PCloneHistoryBase& used = historyOrNull(history);
    PClassDescriptor* meshClass = PMeshInstance::getStaticClassDescriptor();
    PWorldMatrix* sourceWorldMatrix = source->m_localToWorldMatrix;
    PGeometry::PMesh* mesh = source->m_mesh;

    // A source already cloned in this history keeps that clone and skips construction. The entry
    // is still filled from it below, and the attached parts are still looked for.
    auto* clone = findCloneOf(used, source);
    if (clone == nullptr) {
        // cloneLODGroup supplies a block with room for its mesh instances. A slot from there is
        // treated as an existing instance and receives its mesh through setMesh; without a slot, a
        // single instance is built directly over the mesh.
        clone = objectAt<PMeshInstance>(takeSlot(entry.m_meshInstanceList));
        if (clone == nullptr) {
            // The class has no default constructor: storage of one, built over the mesh.
            PInstanceList* list = target->allocateInstances(1, meshClass, 0);
            if (list == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            clone = ::new (meshClass->objectStart(list->m_firstInstance)) PMeshInstance(mesh);
        } else if (mesh != nullptr && clone->setMesh(mesh) != ZE_RESULT_NO_ERROR) {
            deleteClusterObject(target, clone);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Remembered so that the failure path further down can tell a matrix made here from one
        // the caller supplied. The caller's matrix must survive a failed call, since other clones
        // of a group may follow it.
        PWorldMatrix* const entryWorldMatrix = entry.m_cloneWorldMatrix;
        PWorldMatrix* worldMatrix = cloneWorldMatrix(entry.m_cloneWorldMatrix, sourceWorldMatrix, target, used);
        if (worldMatrix == nullptr) {
            deleteClusterObject(target, clone);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        clone->m_localToWorldMatrix = worldMatrix;

        // Bounds come from the first source that has them: the entry, then a slot of the caller's
        // block, then a new object in the target cluster.
        PMeshInstanceBounds* bounds = entry.m_bounds;
        if (bounds == nullptr) {
            void* boundsStorage = takeSlot(entry.m_boundsList);
            if (boundsStorage == nullptr) {
                boundsStorage = target->create(1, PMeshInstanceBounds::getStaticClassDescriptor(), 0);
            }
            bounds = objectAt<PMeshInstanceBounds>(boundsStorage);
            if (bounds == nullptr) {
                deleteClusterObject(target, clone);
                if (worldMatrix != entryWorldMatrix) {
                    deleteClusterObject(target, worldMatrix);
                }
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        clone->m_bounds = nullptr;
        bounds->attachTo(*clone);
        bounds->m_worldMatrix = worldMatrix;
        // The source's own bounds are preferred; failing that, those of another instance of the
        // same mesh, in the cluster that holds the mesh. If neither exists, the new bounds keep
        // the values they were created with.
        PMeshInstanceBounds* values = source->m_bounds;
        if (values == nullptr && context != nullptr) {
            values = boundsOfMesh(context->findClusterOfMesh(mesh), mesh);
        }
        if (values != nullptr) {
            std::memcpy(bounds->m_min, values->m_min, sizeof(bounds->m_min));
            std::memcpy(bounds->m_size, values->m_size, sizeof(bounds->m_size));
        }

        PGeometry::PMaterialSet* set = nullptr;
        // A mesh's own default materials are shared like the mesh.
        const bool meshDefaults = mesh != nullptr && source->m_materialSet == &mesh->m_defaultMaterials;
        if (source->m_materialSet != nullptr) {
            set = source->m_materialSet;
            if (!meshDefaults && asked.ask(PTypedObject(set, PGeometry::PMaterialSet::getStaticClassDescriptor()))) {
                // cloneMaterialSet takes its predicate by reference, so it is handed a copy and
                // the one used for the remaining questions stays untouched. If the set cannot be
                // cloned, the clone shares the source's set.
                PClonePredicate copy = asked;
                PGeometry::PMaterialSet* cloned = nullptr;
                if (cloneMaterialSet(context, set, target, cloned, &used, copy) == ZE_RESULT_NO_ERROR) {
                    set = cloned;
                }
            }
        }
        // A source without a set gives a clone that uses the mesh's default materials; without a
        // mesh too, the set is null.
        clone->m_materialSet = set != nullptr ? set : (mesh != nullptr ? &mesh->m_defaultMaterials : nullptr);
        copyStreamBindings(*clone, *source, target);
        // Recorded after the last step that can fail, so the history holds no pair whose clone was
        // deleted on the way.
        recordCloneOf(used, source, clone, meshClass);
    }

    entry.m_clone = clone;
    // These fields must be set before the helpers run: the attach point and the rigid body take
    // their target matrix from the entry. For a clone found in the history, its own matrix
    // replaces the one the caller put there.
    entry.m_cloneWorldMatrix = clone->m_localToWorldMatrix;
    entry.m_sourceWorldMatrix = sourceWorldMatrix;
    entry.m_bounds = clone->m_bounds;
    if (sourceCluster != nullptr && sourceWorldMatrix != nullptr) {
        cloneAttachPoint(entry, sourceCluster, sourceWorldMatrix, target, used, asked);
        cloneOccluders(entry, sourceCluster, sourceWorldMatrix, target, asked);
    }
    // Has to follow cloneOccluders, which leaves the copies without the clone's matrix. Occluders
    // that were in the entry before the call are placed as well.
    placeOccluders(entry, clone->m_localToWorldMatrix, target);
    cloneDynamicMeshInstance(entry, *clone, *source, target);
    // A body already in the entry suppresses the search. This is how a group ends up with one
    // body: after the first is found, cloneLODGroup passes it in with each further mesh instance.
    if (sourceCluster != nullptr && entry.m_rigidBody == nullptr) {
        cloneRigidBody(entry, context, sourceCluster, sourceWorldMatrix, target, used);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult cloneLODGroup(PCloneContext* context, PLOD::PLODGroup* source, PCluster* target, PCluster* sourceCluster,
                      PLODGroupCloneEntry& entry, PCloneHistoryBase* history, PClonePredicate* predicate) {
    if (source == nullptr || target == nullptr) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    PClonePredicate empty;
    PClonePredicate& asked = predicate != nullptr ? *predicate : empty;
    useDefaultWhenEmpty(asked);
    PCloneHistoryBase& used = historyOrNull(history);
    entry.m_sourceWorldMatrix = lodGroupWorldMatrix(source);
    const std::uint32_t levelCount = source->m_levels.count();
    PLOD::PLODGroup* group = PLOD::createLODGroup(*target, levelCount);
    if (group == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Noted before the steps that may fail, so the group can be reached through the entry after an
    // early return.
    entry.m_clone = group;
    PSharray<PMeshInstance*> listed;
    if (collectMeshInstances(source, listed) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    const std::uint32_t count = listed.count();
    PInstanceList* meshList = nullptr;
    PInstanceList* boundsList = nullptr;
    // Mesh instances and bounds are each reserved as one block with a place per listed instance.
    // An empty group reserves nothing, and its loops below do not run.
    if (count != 0) {
        meshList = target->allocateFreeListInstances(count, PMeshInstance::getStaticClassDescriptor());
        boundsList = target->allocateFreeListInstances(count, PMeshInstanceBounds::getStaticClassDescriptor());
    }

    PPooledTree<PMeshPair, PAddressLess> map{"PMapPair", 8};
    PWorldMatrix* shared = nullptr;
    PPhysicsRigidBody* groupBody = nullptr;
    PMeshInstance* firstClone = nullptr;
    for (std::uint32_t index = 0; index < count; ++index) {
        PMeshInstance* instance = listed[index];
        if (instance == nullptr) {
            continue;
        }
        PMeshInstanceCloneEntry meshEntry;
        // A matrix supplied by the caller wins; otherwise the first clone makes one and the rest
        // receive it. With three instances and no supplied matrix, the first is passed null and
        // makes M, and the second and third are passed M.
        meshEntry.m_cloneWorldMatrix = entry.m_cloneWorldMatrix != nullptr ? entry.m_cloneWorldMatrix : shared;
        meshEntry.m_meshInstanceList = meshList;
        meshEntry.m_boundsList = boundsList;
        meshEntry.m_rigidBody = groupBody;
        PResult result = cloneMeshInstance(context, instance, target, sourceCluster, meshEntry, &used, &asked);
        if (result != ZE_RESULT_NO_ERROR) {
            map.clear();
            return result;
        }
        PMeshInstance* clone = meshEntry.m_clone;
        PWorldMatrix* own = clone->m_localToWorldMatrix;
        if (shared == nullptr) {
            shared = own;
        } else if (own != shared) {
            // A clone can still come back with a matrix of its own, for example one found in the
            // history. That matrix is dropped, and each holder known here has to be moved to the
            // shared one: the clone, its bounds, occluders, attach point and body. A new kind of
            // holder would need the same treatment, or it would point at a deleted matrix.
            deleteClusterObject(target, own);
            clone->m_localToWorldMatrix = shared;
            if (clone->m_bounds != nullptr) {
                clone->m_bounds->m_worldMatrix = shared;
            }
            for (std::uint32_t place = 0; place < meshEntry.m_occluders.count(); ++place) {
                if (meshEntry.m_occluders[place]->m_localToWorldMatrix == own) {
                    meshEntry.m_occluders[place]->m_localToWorldMatrix = shared;
                }
            }
            if (meshEntry.m_attachPoint != nullptr && meshEntry.m_attachPoint->m_destination == own) {
                meshEntry.m_attachPoint->m_destination = shared;
            }
            // The group's body is left out because it was bound when an earlier instance was
            // handled; just a body that came with this instance may follow the dropped matrix.
            if (meshEntry.m_rigidBody != nullptr && meshEntry.m_rigidBody != groupBody &&
                meshEntry.m_rigidBody->m_targetWorldMatrix == own) {
                meshEntry.m_rigidBody->m_targetWorldMatrix = shared;
            }
        }
        if (firstClone == nullptr) {
            firstClone = clone;
        } else {
            // The levels of one group animate as one where their skeletons
            // agree; otherwise the clone keeps a pose of its own.
            (void)clone->sharePoseWith(firstClone);
        }
        if (map.insert(instance, clone) == nullptr) {
            logPrintf(1, "Cloning: no room to map a level's mesh instance\n");
        }
        // The mesh entry ends with this iteration, so what it lists is carried over to the group's
        // entry, from which deleteLODGroupClone later deletes occluders, dynamic instances and
        // attach points.
        if (appendAll(entry.m_occluders, meshEntry.m_occluders) != ZE_RESULT_NO_ERROR ||
            appendAll(entry.m_dynamicInstances, meshEntry.m_dynamicInstances) != ZE_RESULT_NO_ERROR ||
            appendAll(entry.m_subObjects, meshEntry.m_subObjects) != ZE_RESULT_NO_ERROR ||
            (meshEntry.m_attachPoint != nullptr &&
             appendPointer(&entry.m_attachPoints, meshEntry.m_attachPoint) != ZE_RESULT_NO_ERROR)) {
            logPrintf(1, "Cloning: no memory to list what a level's mesh instance holds\n");
        }
        if (meshEntry.m_rigidBody != nullptr && groupBody == nullptr) {
            groupBody = meshEntry.m_rigidBody;
        }
    }
    entry.m_rigidBody = groupBody;

    group->m_minBounds = source->m_minBounds;
    group->m_maxBounds = source->m_maxBounds;
    group->m_blendRange = source->m_blendRange;
    group->m_lodMetricType = source->m_lodMetricType;
    group->m_lodBlendType = source->m_lodBlendType;
    PClassDescriptor* levelClass = PLOD::PLODLevel::getStaticClassDescriptor();
    for (std::uint32_t levelIndex = 0; levelIndex < levelCount && levelIndex < group->m_levels.count(); ++levelIndex) {
        PLOD::PLODLevel& from = source->m_levels[levelIndex];
        PLOD::PLODLevel& level = group->m_levels[levelIndex];
        level.m_minimumThreshold = from.m_minimumThreshold;
        level.m_maximumThreshold = from.m_maximumThreshold;
        if (resizePointerSharray(&level.m_meshInstances, from.m_meshInstances.count()) != ZE_RESULT_NO_ERROR) {
            map.clear();
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // Mesh instances keep their place within the level. Source places {A, null, B} get the
        // clones of A and B at 0 and 2, and place 1 is not written.
        for (std::uint32_t place = 0; place < from.m_meshInstances.count(); ++place) {
            PMeshInstance* instance = from.m_meshInstances[place];
            PMeshPair* pair = instance != nullptr ? map.find(instance) : nullptr;
            if (pair != nullptr) {
                level.m_meshInstances[place] = pair->m_clone;
                // The clone stores the address of its level, and the sub-object list below does
                // too. The group's level array must therefore not be moved or replaced while the
                // clone is in use.
                pair->m_clone->m_lodLevel = &level;
            }
        }
        if (entry.m_subObjects.pushBack(PTypedObject(&level, levelClass)) != ZE_RESULT_NO_ERROR) {
            logPrintf(1, "Cloning: no memory to list a clone level\n");
        }
    }
    entry.m_firstCloneMeshInstance = firstClone;
    // The matrix the clones actually follow is reported back, whether supplied or made here. It is
    // null when the group lists no mesh instance.
    entry.m_cloneWorldMatrix = shared;
    entry.m_sharedWorldMatrix = shared;
    map.clear();
    return ZE_RESULT_NO_ERROR;
}

void deleteMeshInstanceClone(PMeshInstanceCloneEntry& entry, PMeshInstance* source, PCluster* cluster) {
    // The clone pointer doubles as the mark of a live entry. It is cleared at the end, so a second
    // call for the same entry returns here.
    PMeshInstance* clone = entry.m_clone;
    if (clone == nullptr) {
        return;
    }
    if (entry.m_rigidBody != nullptr) {
        deleteRigidBody(entry.m_rigidBody, cluster);
        entry.m_rigidBody = nullptr;
    }
    for (std::uint32_t index = 0; index < entry.m_dynamicInstances.count(); ++index) {
        if (PRendering::PDynamicMeshInstance* made = entry.m_dynamicInstances[index]) {
            deleteClusterObject(cluster, basePointer(made));
        }
    }
    for (std::uint32_t index = 0; index < entry.m_occluders.count(); ++index) {
        if (POccluderGeometryInstance* occluder = entry.m_occluders[index]) {
            deleteClusterObject(cluster, occluder);
        }
    }
    if (entry.m_attachPoint != nullptr) {
        deleteClusterObject(cluster, entry.m_attachPoint);
    }
    for (PRendering::PMeshInstanceSegmentContext& context : clone->m_segmentContext) {
        for (std::uint32_t index = 0; index < context.m_streamBindings.count(); ++index) {
            if (PMeshInstanceSegmentStreamBinding* binding = context.m_streamBindings[index]) {
                deleteClusterObject(cluster, binding);
            }
        }
        // The array is emptied after its bindings are deleted, so the clone, which is deleted
        // further down, no longer lists them.
        context.m_streamBindings.reset();
    }
    PGeometry::PMaterialSet* set = clone->m_materialSet;
    PGeometry::PMaterialSet* shared = source != nullptr ? source->m_materialSet : nullptr;
    // A set counts as the clone's own when it is neither the source's nor the mesh's default one.
    // Without a source there is nothing to compare with, so a set or material shared with the
    // source would be taken for the clone's: pass the source whenever the clone may share with it.
    const bool ownSet = set != nullptr && set != shared && (clone->m_mesh == nullptr || set != &clone->m_mesh->m_defaultMaterials);
    if (ownSet) {
        for (std::uint32_t index = 0; index < set->m_materials.count(); ++index) {
            PRendering::PMaterial* material = set->m_materials[index];
            // Slots are compared one by one because a cloned set may still share some materials.
            // With source {A, B} and clone {A2, B}, A2 is deleted and B stays.
            const bool fromSource = shared != nullptr && index < shared->m_materials.count() &&
                                    shared->m_materials[index] == material;
            if (material != nullptr && !fromSource) {
                deleteMaterialCopy(material, cluster);
            }
        }
        deleteClusterObject(cluster, set);
    }
    if (clone->m_bounds != nullptr) {
        deleteClusterObject(cluster, clone->m_bounds);
    }
    // The world matrix is not deleted here, nor are the sub-objects in the entry; both remain for
    // the caller to handle.
    deleteClusterObject(cluster, clone);
    entry.m_clone = nullptr;
}

void deleteLODGroupClone(PLODGroupCloneEntry& entry, PLOD::PLODGroup* source, PCluster* cluster) {
    PLOD::PLODGroup* group = entry.m_clone;
    if (group == nullptr) {
        return;
    }
    PSharray<PMeshInstance*> sources;
    if (source != nullptr) {
        (void)collectMeshInstances(source, sources);
    }
    std::uint32_t sourceIndex = 0;
    for (PLOD::PLODLevel& level : group->m_levels) {
        for (std::uint32_t index = 0; index < level.m_meshInstances.count(); ++index) {
            PMeshInstance* clone = level.m_meshInstances[index];
            PMeshInstance* from = sourceIndex < sources.count() ? sources[sourceIndex] : nullptr;
            // The counter advances for empty slots as well, before the null test. It depends on
            // the collected sources having one place per slot, in the order the levels are walked
            // here.
            ++sourceIndex;
            if (clone == nullptr) {
                continue;
            }
            level.m_meshInstances[index] = nullptr;
            // A new entry holding just the clone makes deleteMeshInstanceClone remove the clone
            // with its bindings, materials and bounds, while the things the group shares wait for
            // the code below.
            PMeshInstanceCloneEntry meshEntry;
            meshEntry.m_clone = clone;
            // The group's body and attach points are listed with the group.
            deleteMeshInstanceClone(meshEntry, from, cluster);
        }
    }
    // The body may serve several mesh instances of the group, so it is deleted once, here, and not
    // with one of them.
    if (entry.m_rigidBody != nullptr) {
        deleteRigidBody(entry.m_rigidBody, cluster);
        entry.m_rigidBody = nullptr;
    }
    for (std::uint32_t index = 0; index < entry.m_attachPoints.count(); ++index) {
        if (entry.m_attachPoints[index] != nullptr) {
            deleteClusterObject(cluster, entry.m_attachPoints[index]);
        }
    }
    for (std::uint32_t index = 0; index < entry.m_occluders.count(); ++index) {
        if (entry.m_occluders[index] != nullptr) {
            deleteClusterObject(cluster, entry.m_occluders[index]);
        }
    }
    for (std::uint32_t index = 0; index < entry.m_dynamicInstances.count(); ++index) {
        if (entry.m_dynamicInstances[index] != nullptr) {
            deleteClusterObject(cluster, basePointer(entry.m_dynamicInstances[index]));
        }
    }
    // Levels made with the group live in a list of their own, borrowed by it.
    const bool ownLevels = group->m_levels.isOwned();
    // Address and count are read before adopt clears them; the loop below needs both to delete the
    // levels.
    PLOD::PLODLevel* levels = group->m_levels.begin();
    const std::uint32_t count = group->m_levels.count();
    if (!ownLevels) {
        // The group gives up the borrowed array before the levels are deleted, so that its own
        // deletion does not reach them again. Levels the group owns are left to the group's
        // deletion.
        group->m_levels.adopt(nullptr, 0);
        for (std::uint32_t index = 0; index < count; ++index) {
            deleteClusterObject(cluster, &levels[index]);
        }
    }
    deleteClusterObject(cluster, group);
    entry.m_clone = nullptr;
}

}  // namespace PCloning
}  // namespace Zizuz
