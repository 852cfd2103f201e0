// The object's life cycle, placement, per-frame update, view test and bounds.
#include "game/objects/object_base.h"

#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/node.h"
#include "framework/animation/animation_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/animation/joint_drivers.h"
#include "framework/core/math_helpers.h"
#include "game/objects/bounded_text.h"
#include "game/objects/clip_bound.h"
#include "game/objects/object_world.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PScene::PNode;

namespace {

// Holds the object's model and the cluster it lives in, from creation to release, and keeps the
// model and the object's placement in step. createModel and createEmptyModel work only while there
// is no model, and releaseModel makes room for another. update either writes the placement into
// the root node or reads the position back from it, then steps weights, model, level of detail,
// distance flag, colours and animation events. The bounds come from the boxes of the mesh
// instances and feed the distance and view tests.
constexpr float kBoundsStart = 9999999.0f;

using Zizuz::Math::maxPerElem;
using Zizuz::Math::minPerElem;

// The box's eight corners through the matrix.
void accumulateBox(const Vector3& minimum, const Vector3& size, const Matrix4& matrix, Vector3& lo, Vector3& hi) {
    // Each bit of the counter picks the near or far side on one axis: corner 5 is far in x, near
    // in y and far in z. All eight are needed, since after a rotation any of them can be the
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 p(minimum.getX() + ((corner & 1) != 0 ? size.getX() : 0.0f),
                        minimum.getY() + ((corner & 2) != 0 ? size.getY() : 0.0f),
                        minimum.getZ() + ((corner & 4) != 0 ? size.getZ() : 0.0f));
        const Vector3 q = (matrix * Zizuz::Math::Point3(p)).getXYZ();
        lo = minPerElem(lo, q);
        hi = maxPerElem(hi, q);
    }
}

}  // namespace

// Start, target and current are equal, so there is nothing to ease until a setter changes them:
// full slot weights, white and an alpha of 1.
ObjectBase::ObjectBase() {
    for (LerpedValue<float>& weight : m_slotBlendWeights) {
        weight.start = weight.target = weight.current = 1.0f;
    }
    m_colour.start = m_colour.target = m_colour.current = Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
    m_fadeAlpha.start = m_fadeAlpha.target = m_fadeAlpha.current = 1.0f;
}

ObjectBase::~ObjectBase() {
    ObjectBase::release();
    // releaseModel returns early when there is no model and then leaves the cluster alone, so its
    // contents are released here once more.
    m_ownCluster.releaseContents();
}

void ObjectBase::setModelName(const char* name) { ObjectText::copyBounded(m_modelName, kModelNameLength, name); }

// An existing model is not replaced; it has to be released first. The asset pointer is only noted,
// and release() sets it to null without freeing it.
bool ObjectBase::createModel(Zizuz::PCluster* source, const char* modelName, FAsset* asset, std::uint32_t flags) {
    if (m_model != nullptr || source == nullptr) {
        return false;
    }
    if (m_slotCount > kSlotCount) {
        // More slots than the per-slot fields hold would run past them.
        Zizuz::logPrintf(2, "ObjectBase: %u animation slots asked for \"%s\", using %u\n", m_slotCount,
                         modelName != nullptr ? modelName : "", kSlotCount);
        m_slotCount = kSlotCount;
    }
    // Slot 0 is the main animation slot, so at least one has to exist.
    if (m_slotCount == 0) {
        m_slotCount = 1;
    }
    m_model = FDaeController::create(source, &m_ownCluster, getObjectWorld().getPhysicsWorld(), flags,
                                     m_blendChannels, m_slotCount, modelName);
    if (m_model == nullptr) {
        return false;
    }
    setModelName(modelName);
    m_modelAsset = asset;
    return true;
}

bool ObjectBase::createEmptyModel(const char* modelName) {
    if (m_model != nullptr) {
        return false;
    }
    m_model = FDaeController::createEmpty(&m_ownCluster, getObjectWorld().getPhysicsWorld());
    if (m_model == nullptr) {
        return false;
    }
    // The placement is written to the root node, so a model without one counts as a failure and is
    // taken down again.
    if (m_model->ensureRootNode(nullptr) == nullptr) {
        releaseModel();
        return false;
    }
    setModelName(modelName);
    return true;
}

// The cluster leaves its world before its contents are released, so the world does not keep a
// cluster that is being emptied. The cluster itself remains, ready for the next model.
void ObjectBase::releaseModel() {
    if (m_model == nullptr) {
        return;
    }
    m_model->release();
    delete m_model;
    m_model = nullptr;
    // The head-linked nodes were the model's.
    m_headLinkedNodeCount = 0;
    if (m_ownCluster.m_world != nullptr) {
        m_ownCluster.m_world->removeCluster(&m_ownCluster);
    }
    m_ownCluster.releaseContents();
}

// Lists are emptied and pointers set to null, so a second call, such as the destructor's after an
// earlier release, finds nothing left to free. Whatever needs the model has to come before
// releaseModel.
void ObjectBase::release() {
    // The parent's record would keep a handle into this object's binding.
    if (m_parent != nullptr) {
        detachObject(this, m_parent);
    }
    releasePackages();
    removeSimpleParticles();
    m_textureChanges.reset();
    for (AttachedLight*& light : m_attachedLights) {
        delete light;
    }
    m_attachedLights.reset();
    m_hiddenNodes.reset();
    // This walks the model's physics bodies to take the records off them, so the model must still
    // exist.
    clearNodeRecords();
    for (AliasRow* row : m_aliases) {
        delete row;
    }
    m_aliases.reset();
    // The children keep their own owners; they only lose this parent.
    for (Attachment* record : m_attachments) {
        if (record->m_child != nullptr && record->m_child->m_parent == this) {
            record->m_child->m_parent = nullptr;
            record->m_child->m_attachBinding = nullptr;
            record->m_child->m_attachMode = 0;
        }
        delete record;
    }
    m_attachments.reset();
    for (FrameSoundEvent& event : m_frameSoundEvents) {
        // The events do not free their names themselves; resetting the list alone would leak them.
        Zizuz::PMemoryBase::operator delete(event.m_clipName);
        event.m_clipName = nullptr;
    }
    m_frameSoundEvents.reset();
    clearHairControls();
    releaseModel();
    // The friction material lived in the own cluster, released with the model.
    m_frictions = nullptr;
    clearClipBounds();
    for (BBClipBound* bound : m_subClipBounds) {
        delete bound;
    }
    m_subClipBounds.reset();
    m_modelAsset = nullptr;
    clearShaderParameterCache();
    m_slotBaseSpeeds.reset();
    m_slotSpeedFactors.reset();
}

// One radius has to cover a scale that differs by axis, so the largest counts: a scale of (1, 3,
// 2) gives 3.
float ObjectBase::getLargestScale() const {
    const float x = m_scale.getX();
    const float y = m_scale.getY();
    const float z = m_scale.getZ();
    return std::fmax(x, std::fmax(y, z));
}

Matrix4& ObjectBase::getWorldMatrix(Matrix4& out) const { return composeTransform(out, m_position, m_rotation, m_scale); }

void ObjectBase::updateModel(float dt) {
    // An object whose model could not be loaded has nothing to update.
    if (m_model != nullptr) {
        m_model->update(dt);
    }
    m_modelUpdated = 1;
}

void ObjectBase::applyHairControls() {
    for (HairControl* control : m_hairControls) {
        if (control->m_enabled != 0 && control->m_joint != nullptr) {
            control->m_joint->m_control = control->m_matrix;
        }
    }
}

// Needs a model, which update has checked. Only slots that both the controller and the per-slot
// fields have are handled.
void ObjectBase::updateSlotBlendWeights(float dt) {
    FAnimationController* animation = m_model->getAnimationController();
    if (animation == nullptr) {
        return;
    }
    const std::uint32_t slots = animation->getSlotCount() < kSlotCount ? animation->getSlotCount() : kSlotCount;
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        LerpedValue<float>& weight = m_slotBlendWeights[slot];
        weight.update(dt);
        animation->setSlotBaseBlendWeight(slot, weight.current);
    }
}

// The order carries data: hair matrices, root placement and slot weights go in before the model's
// step, while the events come after it so that they see the new clip time.
void ObjectBase::update(float dt, std::int32_t) {
    applyHairControls();
    if (m_model == nullptr) {
        return;
    }
    PNode* root = m_model->getRootNode();
    if (root != nullptr) {
        // With a parent, a binding, a dynamic body or a character controller, the root node is
        // moved by something else, so only the position is read back; rotation and scale keep
        // their values. Otherwise the object's placement overwrites the root matrix.
        if (m_parent != nullptr || m_attachBinding != nullptr || m_dynamicBody != 0 ||
            m_model->getCharacterController() != nullptr) {
            // The model drives the object.
            const float* m = root->m_localMatrix.m_elements;
            m_position = Vector3(m[12], m[13], m[14]);
        } else {
            Matrix4 world;
            getWorldMatrix(world);
            m_model->setRootMatrix(&world);
        }
    }
    updateSlotBlendWeights(dt);
    updateModel(dt);
    ObjectWorld& objectWorld = getObjectWorld();
    Vector3 eye(0.0f, 0.0f, 0.0f);
    const bool haveEye = objectWorld.getCameraEye(eye);
    if (m_ownerScene != nullptr && haveEye) {
        m_model->updateLod(eye);
    }
    if (haveEye) {
        // The object's own radius widens the draw range: a radius of 2 at scale 1.5 with a range
        // of 100 reaches 103. Comparing squares avoids a square root.
        const float reach = m_bounds.m_radius * getLargestScale() + objectWorld.getDrawRange();
        m_far = Zizuz::Math::lengthSqr(m_position - eye) > reach * reach ? 1 : 0;
    } else {
        m_far = 0;
    }
    updateColors(dt);
    updateAnimationEvents(-1);
}

// Without a bounding sphere, or in VR mode, no view test is made and the object counts as visible.
void ObjectBase::updateVisibility() {
    Vector3 centre;
    float radius = 0.0f;
    ObjectWorld& world = getObjectWorld();
    if (!getBoundingSphere(centre, radius) || world.isVrMode()) {
        m_visible = 1;
        return;
    }
    // The sphere is tested a tenth larger, 11 for a radius of 10, so an object is not dropped
    // right at the edge of the view.
    m_visible = world.isSphereVisible(centre, radius * 1.1f) ? 1 : 0;
}

// Both outputs are left untouched when false is returned. The box's centre is turned by the root's
// world axes and added to m_position; the root's own translation is not used.
bool ObjectBase::getBoundingSphere(Vector3& centre, float& radius) const {
    if (m_model == nullptr || m_model->getRootNode() == nullptr) {
        return false;
    }
    Zizuz::PMatrix4 rootWorld;
    m_model->getRootNode()->computeWorldMatrix(rootWorld);
    const Matrix4 r = rootWorld.toMatrix4();
    // The box is stored as corner and size: a minimum of (-1, 0, -1) and a size of (2, 4, 2) give
    // the centre (0, 2, 0).
    const Vector3 c = m_bounds.m_min + m_bounds.m_size * 0.5f;
    // Rows applied as x·row0 + y·row1 + z·row2 on the column-major matrix
    // are its columns.
    centre = m_position + r.getCol(0).getXYZ() * c.getX() + r.getCol(1).getXYZ() * c.getY() +
             r.getCol(2).getXYZ() * c.getZ();
    radius = m_bounds.m_radius * getLargestScale();
    return true;
}

// Writes the placement into the root at once instead of waiting for update. Without refreshBodies
// the physics bodies are not reset to it, but a character controller is warped in either case.
void ObjectBase::updateModelMatrix(std::uint8_t refreshBodies) {
    if (m_model == nullptr) {
        return;
    }
    Matrix4 world;
    composeTransform(world, m_position, m_rotation, m_scale);
    m_model->setRootMatrix(&world);
    if (refreshBodies != 0) {
        // The initial transform is derived anew and written before the reset, because the reset
        // puts a body back to its initial state; in another order it would return to the old
        // place.
        for (Zizuz::PPhysics::PPhysicsRigidBody* body : m_model->getPhysicsBodyList()) {
            if (body->m_rigidBodyType == Zizuz::PPhysics::ZE_RIGIDBODYTYPE_DYNAMIC && body->m_targetNode != nullptr) {
                body->setTargetNode(body->m_targetNode, nullptr);
            }
            body->updateInitialTransformation();
            body->writeInitialTransform();
            body->resetToInitialState(true);
        }
    }
    if (Zizuz::PPhysics::PPhysicsCharacterController* controller = m_model->getCharacterController()) {
        const Zizuz::PMatrix4 previous = controller->m_graphicsOffset;
        // The offset is set to identity only for the warp, so that it does not enter into the
        // target position, and is put back right after.
        controller->m_graphicsOffset = Zizuz::PMatrix4::identity();
        controller->warpToTarget();
        controller->m_graphicsOffset = previous;
    }
}

void ObjectBase::addToWorld() {
    if (Zizuz::PWorld* world = getObjectWorld().getClusterWorld()) {
        world->addCluster(&m_ownCluster);
    }
}

void ObjectBase::removeFromWorld() {
    // The cluster knows the world it was added to, so it leaves that one; without a world there is
    // nothing to do.
    if (m_ownCluster.m_world != nullptr) {
        m_ownCluster.m_world->removeCluster(&m_ownCluster);
    }
}

PNode* ObjectBase::findTreeNode(const char* name) const { return m_model != nullptr ? m_model->findNode(name) : nullptr; }

// The pointer leads into the root node, so it must not be kept beyond the model's release.
const Zizuz::PMatrix4* ObjectBase::getRootMatrix() const {
    if (m_model == nullptr || m_model->getRootNode() == nullptr) {
        return nullptr;
    }
    return &m_model->getRootNode()->m_localMatrix;
}

// Given minimum and maximum are grown, not reset, which is how the recursion collects all children
// in one box; a caller passing its own has to set starting values first. For local boxes the
// nodes' transforms are not applied.
ObjectBase::Box ObjectBase::computeNodeBounds(PNode* node, bool recursive, Vector3* minimum, Vector3* maximum,
                                              bool local, bool includeOrigin) const {
    // The box starts inside out, so the first corner replaces both ends.
    Vector3 lo(kBoundsStart, kBoundsStart, kBoundsStart);
    Vector3 hi(-kBoundsStart, -kBoundsStart, -kBoundsStart);
    Vector3& mn = minimum != nullptr ? *minimum : lo;
    Vector3& mx = maximum != nullptr ? *maximum : hi;
    if (node == nullptr || m_model == nullptr) {
        return Box{mn, mx - mn};
    }
    if (recursive) {
        for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
            // The children leave the origin out, because the outermost call adds it once when
            // asked to.
            computeNodeBounds(child, true, &mn, &mx, local, false);
        }
    }
    const Zizuz::PRendering::PMeshInstance* instance = m_model->findMeshInstanceEntry(node);
    if (instance != nullptr && instance->m_bounds != nullptr) {
        const Zizuz::PRendering::PMeshInstanceBounds& box = *instance->m_bounds;
        const Vector3 boxMin(box.m_min[0], box.m_min[1], box.m_min[2]);
        const Vector3 boxSize(box.m_size[0], box.m_size[1], box.m_size[2]);
        if (local) {
            mn = minPerElem(mn, boxMin);
            mx = maxPerElem(mx, boxMin + boxSize);
        } else {
            Zizuz::PMatrix4 world;
            node->computeWorldMatrix(world);
            accumulateBox(boxMin, boxSize, world.toMatrix4(), mn, mx);
        }
    }
    // Adding the origin also settles the case without a mesh: the inside-out start values become a
    // box of size 0 at the origin.
    if (includeOrigin) {
        mn = minPerElem(mn, Vector3(0.0f, 0.0f, 0.0f));
        mx = maxPerElem(mx, Vector3(0.0f, 0.0f, 0.0f));
    }
    return Box{mn, mx - mn};
}

namespace {

void storeBounds(ObjectBase::Bounds& bounds, const ObjectBase::Box& box) {
    bounds.m_min = box.m_min;
    bounds.m_size = box.m_size;
    // The radius is half the box's diagonal. A size of (6, 2, 8) gives about 5.1, and the
    // horizontal radius, which leaves out y, gives 5.
    bounds.m_radius = Zizuz::Math::length(box.m_size) * 0.5f;
    const float x = box.m_size.getX();
    const float z = box.m_size.getZ();
    bounds.m_horizontalRadius = std::sqrt(x * x + z * z) * 0.5f;
}

void refreshMeshBoxes(FDaeController& model, PNode* node) {
    for (PNode* child = node->m_firstChild; child != nullptr; child = child->m_next) {
        refreshMeshBoxes(model, child);
    }
    if (Zizuz::PRendering::PMeshInstance* instance = model.findMeshInstanceEntry(node)) {
        instance->updateBoundsFromPose();
    }
}

}  // namespace

// Uses the mesh boxes as they are stored and includes the origin; refreshBounds first updates the
// boxes from the current pose and leaves the origin out.
void ObjectBase::computeBounds() {
    if (m_model == nullptr) {
        return;
    }
    storeBounds(m_bounds, computeNodeBounds(m_model->getRootNode(), true, nullptr, nullptr, true, true));
}

void ObjectBase::refreshBounds() {
    if (m_model == nullptr || m_model->getRootNode() == nullptr) {
        return;
    }
    refreshMeshBoxes(*m_model, m_model->getRootNode());
    storeBounds(m_bounds, computeNodeBounds(m_model->getRootNode(), true, nullptr, nullptr, true, false));
}

ObjectBase* ObjectBase::toCharWork(ObjectBase* object) {
    return object != nullptr && object->m_kind == kKindCharacter ? object : nullptr;
}

void ObjectBase::setIkEnabled(std::uint8_t on) {
    if (m_model != nullptr) {
        m_model->m_ikEnabled = on != 0;
    }
}

bool ObjectBase::isIkEnabled() const { return m_model != nullptr && m_model->m_ikEnabled; }

void ObjectBase::setControllerParams(float velocity, float forward, float right) {
    if (m_model == nullptr || m_model->getCharacterController() == nullptr) {
        return;
    }
    Zizuz::PPhysics::PPhysicsCharacterController& controller = *m_model->getCharacterController();
    controller.m_velocity = velocity;
    controller.m_forward = forward;
    controller.m_right = right;
}

void ObjectBase::setControllerWord(std::uint32_t word) {
    if (m_model != nullptr) {
        m_model->m_controlWord = word;
    }
}

void ObjectBase::removeSimpleParticles() { getObjectWorld().removeSimpleParticles(this); }

// The object takes over the record and deletes it in clearNodeRecords. After a false result the
// record is already gone and must not be used.
bool ObjectBase::addNodeInfo(CollisionOwner* record) {
    return FDaeObjects::appendOrDelete(m_nodeInfos, record) != nullptr;
}

// While the top bit of the game state is set, the mark is on unless kFlagStateMarkInverse is set;
// while it is clear, the mark follows kFlagStateMarkCopy. Only a real change marks the draw
// parameters dirty and returns true.
bool ObjectBase::updateStateMark() {
    const std::uint32_t state = getObjectWorld().getGameStateFlags();
    bool mark;
    if ((state & 0x80000000u) != 0) {
        mark = (m_objectFlags & kFlagStateMarkInverse) == 0;
    } else {
        mark = (m_objectFlags & kFlagStateMarkCopy) != 0;
    }
    const std::uint32_t flags = mark ? (m_objectFlags | kFlagStateMark) : (m_objectFlags & ~kFlagStateMark);
    if (flags == m_objectFlags) {
        return false;
    }
    m_objectFlags = flags;
    m_drawParametersDirty = 1;
    return true;
}

// Effects and bodies refer to a record by its pointer, so both must let go before it is deleted.
// All bodies are checked, as several can share one record.
void ObjectBase::clearNodeRecords() {
    for (CollisionOwner* record : m_nodeInfos) {
        getObjectWorld().stopEffectsOfOwner(record);
        if (m_model != nullptr) {
            for (Zizuz::PPhysics::PPhysicsRigidBody* body : m_model->getPhysicsBodyList()) {
                if (findCollisionOwner(*body) == record) {
                    attachCollisionOwner(*body, nullptr);
                }
            }
        }
        delete record;
    }
    m_nodeInfos.reset();
}
