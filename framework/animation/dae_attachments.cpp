// Node handles, matrix watchers and collision bodies of the model controller.
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <new>

#include "engine/core/memory_base.h"
#include "engine/geometry/mesh.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_mesh.h"
#include "engine/physics/physics_model.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/matrix_helpers.h"
#include "framework/core/math_helpers.h"

using namespace Zizuz;
using namespace Zizuz::PPhysics;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PScene::PNode;
using namespace FDaeObjects;

namespace {

// Maps a shape's type value to its class descriptor so that copySourceBody can create a shape of
// the source's own class. A value outside the list gives null, and the copy then keeps an empty
// entry for that shape.
PClassDescriptor* shapeClass(std::int32_t kind) {
    switch (kind) {
        case ZE_PHYSICSSHAPE_BOX:
            return PPhysicsBox::getStaticClassDescriptor();
        case ZE_PHYSICSSHAPE_CAPSULE:
            return PPhysicsCapsule::getStaticClassDescriptor();
        case ZE_PHYSICSSHAPE_CYLINDER:
            return PPhysicsCylinder::getStaticClassDescriptor();
        case ZE_PHYSICSSHAPE_PLANE:
            return PPhysicsPlane::getStaticClassDescriptor();
        case ZE_PHYSICSSHAPE_SPHERE:
            return PPhysicsSphere::getStaticClassDescriptor();
        case ZE_PHYSICSSHAPE_TAPERED_CAPSULE:
            return PPhysicsTaperedCapsule::getStaticClassDescriptor();
        case ZE_PHYSICSSHAPE_TAPERED_CYLINDER:
            return PPhysicsTaperedCylinder::getStaticClassDescriptor();
        case ZE_PHYSICSSHAPE_MESH:
            return PPhysicsMesh::getStaticClassDescriptor();
        default:
            return nullptr;
    }
}

// The body placed where its target is.
void syncFromTarget(PPhysicsRigidBody& body) {
    body.updateInitialTransformation();
    body.resetToInitialState(false);
}

bool inKinematicList(const PPhysicsWorld& world, const PPhysicsRigidBody* body) {
    for (const PPhysicsRigidBody* listed = world.m_kinematicRigidBodies; listed != nullptr;
         listed = listed->m_nextKinematicRigidBody) {
        if (listed == body) {
            return true;
        }
    }
    return false;
}

// Pushes the body at the head of the world's kinematic list unless it is already there. The check
// matters because registerModel and setPhysicsBodyType can both link the same body: pushing a body
// that is already the head would set its next link to itself, and every later walk of the list
// would run forever.
void linkKinematic(PPhysicsWorld& world, PPhysicsRigidBody& body) {
    if (!inKinematicList(world, &body)) {
        body.m_nextKinematicRigidBody = world.m_kinematicRigidBodies;
        world.m_kinematicRigidBodies = &body;
    }
}

// Each shape is deleted through a reference to its own list entry. The list is reset only after
// the last deletion has succeeded; a failing one returns its result with the list still in place.
int deleteShapes(PCluster* cluster, PPhysicsRigidBody& body) {
    for (std::uint32_t index = 0; index < body.m_shapes.count(); ++index) {
        PPhysicsShape*& shape = body.m_shapes[index];
        if (const int result = deleteOne(cluster, shape)) {
            return result;
        }
    }
    body.m_shapes.reset();
    return 0;
}

// n empty shape entries in place of the old list; false without memory.
bool resizeShapes(PSharray<PPhysicsShape*>& shapes, std::uint32_t n) {
    shapes.reset();
    // A single entry is stored inline in the union, so one shape needs no allocation; two or more
    // go into an allocated array. With n of 0 the list just stays empty and the result is true.
    if (n == 1) {
        shapes.m_count = 1;
        shapes.m_u.m_single = nullptr;
    } else if (n > 1) {
        auto* list = static_cast<PPhysicsShape**>(memAlignedAlloc(n * sizeof(PPhysicsShape*), alignof(void*)));
        if (list == nullptr) {
            return false;
        }
        for (std::uint32_t index = 0; index < n; ++index) {
            list[index] = nullptr;
        }
        shapes.m_count = n;
        shapes.m_u.m_els = list;
    }
    return true;
}

// The zero material of added bodies: nothing slides, nothing bounces.
PPhysicsMaterial* zeroMaterial() {
    // Built on the first call and shared by each body that gets it, so a change to it shows on all
    // of them. The storage is static and must not be deleted along with a body.
    static PPhysicsMaterial* material = [] {
        static PPhysicsMaterial storage;
        storage.m_dynamicFriction = 0.0f;
        storage.m_staticFriction = 0.0f;
        storage.m_restitution = 0.0f;
        return &storage;
    }();
    return material;
}

}  // namespace

// Combines up to three matrices: the instance's placement, the joint's matrix and the handle's
// offset. A node handle takes the node's world matrix in place of the first two. Whatever is
// absent counts as identity, so a handle with neither instance nor node gives its offset alone.
// The middle argument of multiplyAffine receives the result.
Math::Matrix4 FDaeController::NodeHandle::getWorldMatrix() const {
    Math::Matrix4 base = Math::Matrix4::identity();
    if (m_instance != nullptr) {
        const Math::Matrix4 placement = m_instance->m_localToWorldMatrix != nullptr
                                            ? m_instance->m_localToWorldMatrix->getMatrix().toMatrix4()
                                            : Math::Matrix4::identity();
        multiplyAffine(placement, base, m_jointMatrices[m_joint]);
    } else if (m_node != nullptr && m_node->m_worldMatrix != nullptr) {
        base = m_node->m_worldMatrix->getMatrix().toMatrix4();
    }
    Math::Matrix4 out;
    multiplyAffine(base, out, m_offset);
    return out;
}

// Binds a handle to a joint or, failing that, to a scene node of that name. Joints win: the
// instances are searched in order and the first match ends the search. The target may be null;
// updateNodeHandles then skips the handle, but getWorldMatrix still works. The list owns the
// handle, which removeNodeHandle or releaseNodeHandles deletes.
FDaeController::NodeHandle* FDaeController::addNodeHandle(const char* name, PNode* target) {
    if (name == nullptr) {
        return nullptr;
    }
    auto* handle = new NodeHandle();
    if (handle == nullptr) {
        return nullptr;
    }
    for (std::uint32_t index = 0; index < m_modelInstances.count() && handle->m_instance == nullptr; ++index) {
        PMeshInstance* instance = m_modelInstances[index];
        const std::uint32_t joints = checkedJointCount(instance->m_mesh);
        for (std::uint32_t joint = 0; joint < joints; ++joint) {
            // A matching joint counts only when its instance has a world palette, since
            // getWorldMatrix reads through that pointer. m_worldPalettes must therefore run
            // parallel to m_modelInstances.
            if (sameText(instance->m_mesh->m_matrixNames[joint].c_str(), name) && m_worldPalettes[index] != nullptr) {
                handle->m_instance = instance;
                handle->m_joint = joint;
                // The joints start at the palette's second matrix: joint 0 reads entry 1 and joint
                // 4 reads entry 5. The handle keeps a raw pointer, so the palette must stay at its
                // address for as long as the handle is used.
                handle->m_jointMatrices = m_worldPalettes[index] + 1;
                break;
            }
        }
    }
    if (handle->m_instance == nullptr) {
        PNode* node = m_rootNode != nullptr ? findNode(name) : nullptr;
        if (node == nullptr) {
            delete handle;
            return nullptr;
        }
        handle->m_node = node;
        // getWorldMatrix would treat a node without a world matrix as identity, so one is created
        // here. It is also noted in m_createdWorldMatrix, which tells it apart from a matrix the
        // node already had.
        if (node->m_worldMatrix == nullptr) {
            PWorldMatrix* matrix = createOne<PWorldMatrix>(m_cluster);
            if (matrix == nullptr) {
                delete handle;
                return nullptr;
            }
            node->m_worldMatrix = matrix;
            handle->m_createdWorldMatrix = matrix;
        }
    }
    handle->m_target = target;
    if (m_nodeHandles.pushBack(handle) != ZE_RESULT_NO_ERROR) {
        delete handle;
        return nullptr;
    }
    return handle;
}

int FDaeController::removeNodeHandle(NodeHandle* handle) {
    for (std::uint32_t index = 0; index < m_nodeHandles.count(); ++index) {
        if (m_nodeHandles[index] == handle) {
            delete handle;
            removeSwapLast(m_nodeHandles, index);
            return 0;
        }
    }
    // The handle is not in the list; it is left alone and not deleted.
    return 19;
}

void FDaeController::releaseNodeHandles() {
    for (NodeHandle* handle : m_nodeHandles) {
        delete handle;
    }
    m_nodeHandles.reset();
}

// Compares the names of the targets, not of the joints or nodes the handles follow, and ignores
// case, whereas addNodeHandle matches joints with sameText. Handles without a target are passed
// over, and of several equal names the first in the list is returned.
FDaeController::NodeHandle* FDaeController::findNodeHandleByTargetName(const char* name) const {
    for (NodeHandle* handle : m_nodeHandles) {
        if (handle->m_target != nullptr && sameTextIgnoringCase(handle->m_target->getName().c_str(), name)) {
            return handle;
        }
    }
    return nullptr;
}

PNode* FDaeController::findNodeHandleTarget(const char* name) const {
    NodeHandle* handle = findNodeHandleByTargetName(name);
    return handle != nullptr ? handle->m_target : nullptr;
}

void FDaeController::updateNodeHandles() {
    for (NodeHandle* handle : m_nodeHandles) {
        if (handle->m_target == nullptr) {
            continue;
        }
        const Math::Matrix4 world = handle->getWorldMatrix();
        // The world matrix goes into the local matrix as well, so the target should hang under a
        // parent that adds no transform of its own. Under a moved parent, a world matrix worked
        // out again from the local one would include that parent's transform twice.
        handle->m_target->m_localMatrix = PMatrix4(world);
        if (handle->m_target->m_worldMatrix != nullptr) {
            handle->m_target->m_worldMatrix->setMatrix(world);
        }
    }
}

// Each call makes a new watcher, even for a node that already has one. The controller's list owns
// it, so it must be given back through removeMatrixWatcher, which ignores a pointer it does not
// find in the list.
FDaeController::MatrixWatcher* FDaeController::createMatrixWatcher(const char* name) {
    PNode* node = findNode(name);
    if (node == nullptr) {
        return nullptr;
    }
    auto* watcher = new MatrixWatcher();
    if (watcher == nullptr) {
        return nullptr;
    }
    watcher->m_node = node;
    if (m_matrixWatchers.pushBack(watcher) != ZE_RESULT_NO_ERROR) {
        delete watcher;
        return nullptr;
    }
    return watcher;
}

void FDaeController::removeMatrixWatcher(MatrixWatcher* watcher) {
    for (std::uint32_t index = 0; index < m_matrixWatchers.count(); ++index) {
        if (m_matrixWatchers[index] == watcher) {
            delete watcher;
            removeSwapLast(m_matrixWatchers, index);
            return;
        }
    }
}

// The kind decides how many floats are read from dimensions, and the caller must supply at least
// that many: three for a box, two for a capsule or cylinder, four for a plane and one for a
// sphere. A capsule given 0.5 and 2 gets 0.5 for both radii and a height of 2. The result is null
// for a null cluster or dimensions, or when creation fails.
PPhysicsShape* createPhysicsShape(PCluster* cluster, std::int32_t kind, const float* dimensions,
                                  const Math::Matrix4* transform, float mass) {
    if (cluster == nullptr || dimensions == nullptr) {
        return nullptr;
    }
    PPhysicsShape* shape = nullptr;
    switch (kind) {
        case ZE_PHYSICSSHAPE_BOX:
            if (auto* box = createOne<PPhysicsBox>(cluster)) {
                box->m_halfExtents = Math::Vector3(dimensions[0], dimensions[1], dimensions[2]);
                shape = box;
            }
            break;
        case ZE_PHYSICSSHAPE_CAPSULE:
            if (auto* capsule = createOne<PPhysicsCapsule>(cluster)) {
                capsule->m_radiusArray[0] = capsule->m_radiusArray[1] = dimensions[0];
                capsule->m_height = dimensions[1];
                shape = capsule;
            }
            break;
        case ZE_PHYSICSSHAPE_CYLINDER:
            if (auto* cylinder = createOne<PPhysicsCylinder>(cluster)) {
                cylinder->m_radiusArray[0] = cylinder->m_radiusArray[1] = dimensions[0];
                cylinder->m_height = dimensions[1];
                shape = cylinder;
            }
            break;
        case ZE_PHYSICSSHAPE_PLANE:
            if (auto* plane = createOne<PPhysicsPlane>(cluster)) {
                plane->m_equationCoefficient = Math::Vector4(dimensions[0], dimensions[1], dimensions[2], dimensions[3]);
                shape = plane;
            }
            break;
        case ZE_PHYSICSSHAPE_SPHERE:
            if (auto* sphere = createOne<PPhysicsSphere>(cluster)) {
                sphere->m_radius = dimensions[0];
                shape = sphere;
            }
            break;
        // The tapered kinds and meshes end up here too: shapeClass knows them for copying, but
        // they cannot be built from a few dimensions by this function.
        default:
            return nullptr;
    }
    if (shape != nullptr) {
        shape->m_mass = mass;
        if (transform != nullptr) {
            shape->m_transform.pack(*transform);
        }
    }
    return shape;
}

// Puts the model and its bodies into the controller's world. Having no world, or already being in
// it, counts as success, so bodies can be added to a controller that has no physics world.
int FDaeController::registerModel(PPhysicsModel* model) {
    PPhysicsWorld* world = m_physicsWorld;
    if (world == nullptr || model->m_world == world) {
        return 0;
    }
    // A model still in another world has to leave it before it can join this one.
    if (model->m_world != nullptr) {
        if (const int result = detachModelFromWorld(model->m_world, model)) {
            return result;
        }
    }
    if (world->prepareAddModel(*model) != ZE_RESULT_NO_ERROR) {
        // Left out of the world without error.
        return 0;
    }
    for (PPhysicsRigidBody* body = model->m_rigidBodies; body != nullptr; body = body->m_next) {
        if (body->m_rigidBodyType == ZE_RIGIDBODYTYPE_KINEMATIC) {
            linkKinematic(*world, *body);
        }
        // removePhysicsBody reaches the model through this link, so it is filled in where it is
        // still empty; a link already set is kept.
        if (body->m_model == nullptr) {
            body->m_model = model;
        }
        if (const int result = world->addRigidBody(*body)) {
            return result;
        }
    }
    return 0;
}

// Creates one body in a model of its own, places it at the node and files it in m_physicsBodies.
// removePhysicsBody relies on that pairing when it deletes the model together with the body. The
// result is 0, 13 when something cannot be allocated, or the engine's error; out is written only
// on success.
int FDaeController::addCollisionBody(PNode* node, PPhysicsShape* shape, std::uint8_t type, PPhysicsRigidBody** out,
                                     float mass) {
    auto* model = createOne<PPhysicsModel>(m_cluster);
    if (model == nullptr) {
        return 13;
    }
    auto* body = createOne<PPhysicsRigidBody>(m_cluster);
    if (body == nullptr) {
        deleteOne(m_cluster, model);
        return 13;
    }
    body->setMass(mass);
    if (shape != nullptr && resizeShapes(body->m_shapes, 1)) {
        body->m_shapes[0] = shape;
    }
    // The zero material is the default, and a material carried by the shape replaces it just
    // below.
    body->setMaterial(zeroMaterial());
    if (shape != nullptr && shape->m_material != nullptr) {
        body->setMaterial(shape->m_material);
    }
    // The target has to be set before the sync, which takes the body's starting transform from it.
    body->setTargetNode(node, nullptr);
    syncFromTarget(*body);
    if (const int result = model->addRigidBody(*body)) {
        return result;
    }
    if (const int result = registerModel(model)) {
        return result;
    }
    // The type is changed only after registration, because setPhysicsBodyType updates the
    // kinematic list of the world the body is in.
    setPhysicsBodyType(body, type);
    if (m_physicsBodies.pushBack(body) != ZE_RESULT_NO_ERROR) {
        return 13;
    }
    if (out != nullptr) {
        *out = body;
    }
    return 0;
}

// Makes an independent copy of a source body for the given node, again with a model of its own.
// When the model or the body cannot be created, whatever was made is deleted, nothing is filed and
// the result is still 0. A dynamic source stays dynamic; other types are switched to static at the
// end.
int FDaeController::copySourceBody(PPhysicsRigidBody& source, PNode* node) {
    auto* model = createOne<PPhysicsModel>(m_cluster);
    auto* body = createOne<PPhysicsRigidBody>(m_cluster);
    if (model == nullptr || body == nullptr) {
        deleteOne(m_cluster, body);
        deleteOne(m_cluster, model);
        return 0;
    }
    body->setMass(source.m_mass);
    body->m_rigidBodyType = source.m_rigidBodyType;
    body->setMaterial(source.m_material);
    body->setTargetNode(node, nullptr);
    syncFromTarget(*body);
    if (source.m_shapes.count() != 0 && resizeShapes(body->m_shapes, source.m_shapes.count())) {
        for (std::uint32_t index = 0; index < source.m_shapes.count(); ++index) {
            PPhysicsShape* from = source.m_shapes[index];
            PClassDescriptor* descriptor = from != nullptr ? shapeClass(from->m_type) : nullptr;
            void* basePointer = descriptor != nullptr ? m_cluster->create(1, descriptor, 0) : nullptr;
            // A shape that is null, of an unknown kind or cannot be created leaves a null entry,
            // so the remaining shapes keep the same index as in the source.
            if (basePointer == nullptr) {
                body->m_shapes[index] = nullptr;
                continue;
            }
            PClassDescriptor::copyInstance(descriptor, basePointer, static_cast<PBase*>(from));
            // The copy is a shape of its own: nothing built for the source comes along.
            auto* copy = static_cast<PPhysicsShape*>(static_cast<PBase*>(basePointer));
            copy->m_currentShape = nullptr;
            if (from->m_type == ZE_PHYSICSSHAPE_MESH) {
                auto* mesh = static_cast<PPhysicsMesh*>(copy);
                mesh->m_hullShape = nullptr;
                mesh->m_triangleShape = nullptr;
                mesh->m_triangleArray = nullptr;
            }
            body->m_shapes[index] = copy;
        }
    }
    if (source.m_rigidBodyType == ZE_RIGIDBODYTYPE_DYNAMIC) {
        body->setMassFrameTransform(source.m_massFrameTransform.toMatrix4());
        // These direct assignments come after the setter calls, so the fields end up with the
        // source's own values whatever the setters worked out from the mass or the matrix.
        body->m_massFrameTransform = source.m_massFrameTransform;
        body->m_inertiaTensor = source.m_inertiaTensor;
        body->m_initialLinearVelocity = source.m_initialLinearVelocity;
        body->m_initialAngularVelocity = source.m_initialAngularVelocity;
        body->setMaterial(source.m_material);
        body->setLinearDamping(source.m_linearDamping);
        body->setAngularDamping(source.m_angularDamping);
    }
    if (const int result = model->addRigidBody(*body)) {
        return result;
    }
    // The body is filed before it is registered, so one whose registration fails can still be
    // found and removed through the list.
    if (m_physicsBodies.pushBack(body) != ZE_RESULT_NO_ERROR) {
        return 13;
    }
    if (const int result = registerModel(model)) {
        return result;
    }
    // A kinematic source shows why this comes last: the copied type made registerModel link the
    // body into the world's kinematic list, so after the switch to static it has to be unlinked
    // again. The type field changes only when the switch succeeded.
    if (source.m_rigidBodyType != ZE_RIGIDBODYTYPE_DYNAMIC &&
        body->applyRigidBodyType(ZE_RIGIDBODYTYPE_STATIC) == ZE_RESULT_NO_ERROR) {
        body->unlinkFromKinematicList();
        body->m_rigidBodyType = ZE_RIGIDBODYTYPE_STATIC;
    }
    return 0;
}

// Applies the type first and touches the kinematic list and the type field only if that worked, so
// a failure leaves both as they were. A body outside any world just gets the field; registerModel
// reads it later and links a kinematic body then. A null body gives 1.
int FDaeController::setPhysicsBodyType(PPhysicsRigidBody* body, std::uint8_t type) {
    if (body == nullptr) {
        return 1;
    }
    const PResult result = body->applyRigidBodyType(type);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    if (PPhysicsWorld* world = body->getWorld()) {
        if (type == ZE_RIGIDBODYTYPE_KINEMATIC) {
            linkKinematic(*world, *body);
        } else {
            body->unlinkFromKinematicList();
        }
    }
    body->m_rigidBodyType = type;
    return 0;
}

// One body that cannot change its type does not stop the others: it keeps its old type and the
// result is 0 all the same.
int FDaeController::setPhysicsBodiesType(std::uint8_t type) {
    for (PPhysicsRigidBody* body : m_physicsBodies) {
        setPhysicsBodyType(body, type);
    }
    return 0;
}

void FDaeController::enablePhysicsBodies() {
    for (PPhysicsRigidBody* body : m_physicsBodies) {
        body->setEnabled(true, body->m_enabled);
    }
}

void FDaeController::disablePhysicsBodies() {
    for (PPhysicsRigidBody* body : m_physicsBodies) {
        body->setEnabled(false, body->m_enabled);
    }
}

PPhysicsRigidBody* FDaeController::findPhysicsBody(const PNode* node) const {
    // Without this check a null node would match the first body that has no target node. It also
    // lets findPhysicsBodyByNodeName pass on the null it gets for an unknown name.
    if (node == nullptr) {
        return nullptr;
    }
    for (PPhysicsRigidBody* body : m_physicsBodies) {
        if (body->m_targetNode == node) {
            return body;
        }
    }
    return nullptr;
}

PPhysicsRigidBody* FDaeController::findPhysicsBodyByNodeName(const char* name) const {
    return findPhysicsBody(findNode(name));
}

PPhysicsRigidBody* FDaeController::getPhysicsBody(std::uint32_t index) const {
    return index < m_physicsBodies.count() ? m_physicsBodies[index] : nullptr;
}

// Removes the model only if it really is in the world's model list, since its m_world pointer
// alone does not prove that. A null argument, a model without a world and an unlisted model all
// give 0 with nothing changed.
int FDaeController::detachModelFromWorld(PPhysicsWorld* world, PPhysicsModel* model) {
    if (world == nullptr || model == nullptr || model->m_world == nullptr) {
        return 0;
    }
    bool listed = false;
    for (PPhysicsModel* entry = world->m_models; entry != nullptr; entry = entry->m_next) {
        listed = listed || entry == model;
    }
    if (!listed) {
        return 0;
    }
    return world->removeModel(*model);
}

// Takes down the first body with this target node, along with its shapes and its model; further
// bodies on the same node need further calls. Unlike findPhysicsBody it accepts null, which
// matches a body without a target node. Finding no match also returns 0.
int FDaeController::removePhysicsBody(const PNode* node) {
    for (std::uint32_t index = 0; index < m_physicsBodies.count(); ++index) {
        PPhysicsRigidBody* body = m_physicsBodies[index];
        if (body->m_targetNode != node) {
            continue;
        }
        PPhysicsModel* model = body->m_model;
        if (model != nullptr && model->m_world != nullptr) {
            // The world chains kinematic bodies in a list separate from its models, and the body
            // must leave that one too, or the world would keep a pointer to a deleted body.
            body->unlinkFromKinematicList();
            if (const int result = detachModelFromWorld(model->m_world, model)) {
                return result;
            }
        }
        // removeModel cleared the body's model link; the body still sits in its list.
        if (model == nullptr) {
            model = body->m_model;
        }
        if (model != nullptr) {
            model->unlinkRigidBody(*body);
            body->m_model = nullptr;
        }
        // The Bullet body goes before the shapes because a Bullet rigid body keeps a plain pointer
        // to its collision shape and does not own it.
        body->releaseBulletBody();
        if (const int result = deleteShapes(m_cluster, *body)) {
            return result;
        }
        if (const int result = m_cluster->deleteObject(static_cast<PBase*>(body))) {
            return result;
        }
        if (model != nullptr) {
            if (const int result = m_cluster->deleteObject(static_cast<PBase*>(model))) {
                return result;
            }
        }
        removeSwapLast(m_physicsBodies, index);
        return 0;
    }
    return 0;
}

// Each pass removes the first entry by its own target node, so bodies sharing a node go one per
// pass. The first error ends the loop and leaves the remaining bodies in the list.
int FDaeController::removePhysicsBodies() {
    while (m_physicsBodies.count() != 0) {
        const std::uint32_t before = m_physicsBodies.count();
        if (const int result = removePhysicsBody(m_physicsBodies[0]->m_targetNode)) {
            return result;
        }
        if (m_physicsBodies.count() == before) {
            // A body without a target node: removed by position instead.
            m_physicsBodies[0]->m_targetNode = nullptr;
            if (const int result = removePhysicsBody(nullptr)) {
                return result;
            }
        }
    }
    m_physicsBodies.reset();
    return 0;
}

// Copies the targets' current placement into the Bullet bodies flagged kinematic. Bullet does not
// move such bodies by itself, so this has to run before a simulation step that should see the new
// placement.
void FDaeController::updateKinematicBodies() {
    for (PPhysicsRigidBody* body : m_physicsBodies) {
        btRigidBody* bullet = body->m_bulletBody;
        if (bullet == nullptr || (bullet->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT) == 0) {
            continue;
        }
        Math::Matrix4 source;
        if (body->m_targetNode != nullptr) {
            // The source is chosen in order: the node's stored world matrix, then one computed
            // from the node, then the body's own target world matrix. A body with none of them
            // keeps its transform.
            if (body->m_targetNode->m_worldMatrix != nullptr) {
                source = body->m_targetNode->m_worldMatrix->getMatrix().toMatrix4();
            } else {
                PMatrix4 world;
                source = body->m_targetNode->computeWorldMatrix(world).toMatrix4();
            }
        } else if (body->m_targetWorldMatrix != nullptr) {
            source = body->m_targetWorldMatrix->getMatrix().toMatrix4();
        } else {
            continue;
        }
        // A quaternion holds rotation only, so the matrix's rotation part is normalized before the
        // conversion; scale in the source does not reach the Bullet transform.
        const Math::Quat rotation = matrix3ToQuaternion(normalizedRotation(source));
        btTransform& transform = bullet->getWorldTransform();
        transform.setRotation(btQuaternion(rotation.getX(), rotation.getY(), rotation.getZ(), rotation.getW()));
        const Math::Vector3 origin = source.getTranslation();
        transform.setOrigin(btVector3(origin.getX(), origin.getY(), origin.getZ()));
    }
}
