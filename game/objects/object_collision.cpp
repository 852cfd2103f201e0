// The object's rigid bodies and clip bounds: the settings files' names for
// shapes, rigid types and groups, bodies for the whole object, fitted to a
// node or on a sub-node, and switching them on and off.
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_objects.h"
#include "framework/core/text_helpers.h"
#include "game/objects/clip_bound.h"
#include "game/objects/object_base.h"

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PPhysics::PPhysicsRigidBody;
using Zizuz::PScene::PNode;

namespace {

// One row of a settings-name table. The text is a borrowed pointer; the tables below point it at
// string literals, so nothing has to free it.
struct Name {
    const char* m_text;
    std::int32_t m_value;
};

// Linear search that ignores case, so "box" finds "BOX". There are two fallbacks: a null or empty
// text returns empty, a text that matches no row returns other. The count is passed by hand and
// must equal the number of rows, or the loop misses names or reads past the table.
std::int32_t lookUp(const Name* names, std::uint32_t count, const char* text, std::int32_t empty, std::int32_t other) {
    if (text == nullptr || text[0] == '\0') {
        return empty;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        if (_stricmp(names[n].m_text, text) == 0) {
            return names[n].m_value;
        }
    }
    return other;
}

// Rejects NaN and both infinities. Zero and negative values pass, so this says nothing about
// whether a size is sensible.
bool allFinite(const float* values, std::uint32_t count) {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!std::isfinite(values[n])) {
            return false;
        }
    }
    return true;
}

}  // namespace

// A setting left blank means a sphere, while an unknown word gives kShapeNone. A new row also
// needs the 5 below raised.
std::int32_t ObjectBase::parseShapeType(const char* name) {
    static const Name kNames[] = {{"BOX", kShapeBox},       {"CAPSULE", kShapeCapsule}, {"CYLINDER", kShapeCylinder},
                                  {"SPHERE", kShapeSphere}, {"MESH", kShapeMesh}};
    return lookUp(kNames, 5, name, kShapeSphere, kShapeNone);
}

// A blank setting gives 2, the same value as KINEMATIC; an unknown word gives kRigidKeep.
std::int32_t ObjectBase::parseRigidType(const char* name) {
    static const Name kNames[] = {{"STATIC", 0}, {"DYNAMIC", 1}, {"KINEMATIC", 2}};
    return lookUp(kNames, 3, name, 2, kRigidKeep);
}

// Blank and unknown names both give kNoGroup, which applyCollisionGroup treats as "leave the
// body's group alone". No name maps to 2.
std::int32_t ObjectBase::parseCollisionGroup(const char* name) {
    static const Name kNames[] = {{"CHARACTER", 0},       {"GROUND_NOHITEFF", 1}, {"WALL_NOHITEFF", 3}, {"CAMERA", 4},
                                  {"EFFECT", 5},          {"NOBATTLE", 6},        {"WALL_CLIP", 7},     {"CLIP", 8},
                                  {"WALL", 9},            {"WALL_CAMERA", 10},    {"GROUND", 11},       {"GROUND_CAMERA", 12}};
    return lookUp(kNames, 12, name, kNoGroup, kNoGroup);
}

// Negative groups and those from kNoGroup upwards are ignored, as is a null body, so callers can
// pass a parsed group straight through.
void ObjectBase::applyCollisionGroup(PPhysicsRigidBody* body, std::int32_t group) {
    if (body == nullptr || group < 0 || group >= static_cast<std::int32_t>(kNoGroup)) {
        return;
    }
    // The refresh takes no group argument, so the new value has to be in the body before the call.
    body->m_collisionGroup = static_cast<std::uint8_t>(group);
    body->refreshCollisionFilter();
}

// Makes one body on the named node, or on the model's root when nodeName is null. The shape comes
// from size when it is given and from m_bounds otherwise. Returns null when the model or node is
// missing, the node already has a body, a number is not finite, or the shape or body cannot be
// made.
PPhysicsRigidBody* ObjectBase::createRigidBody(const char* nodeName, std::int32_t shapeKind, std::int32_t rigidType,
                                               std::int32_t group, const float* frictions, const float* size,
                                               const float* offset, const float* scale, std::int32_t upAxis) {
    Matrix4 transform = Matrix4::identity();
    float extents[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // With an explicit size the offset is used as given, unscaled; without an offset the transform
    // stays the identity. The fourth extent stays 0 on both paths.
    if (size != nullptr) {
        std::memcpy(extents, size, 3 * sizeof(float));
        if (offset != nullptr) {
            // An upAxis of 2 gives a quarter turn about X: c is about 0 and s about 1, so the
            // shape's local Y axis ends up along Z. For other values the angle is 0 and only the
            // offset remains.
            const float a = upAxis == 2 ? 1.5707964f : 0.0f;
            const float c = std::cos(a);
            const float s = std::sin(a);
            // Rows (1, 0, 0), (0, c, s), (0, -s, c) as x, y and z map: the
            // columns of this matrix.
            transform = Matrix4(Zizuz::Math::Vector4(1, 0, 0, 0), Zizuz::Math::Vector4(0, c, s, 0),
                                Zizuz::Math::Vector4(0, -s, c, 0), Zizuz::Math::Vector4(offset[0], offset[1], offset[2], 1));
        }
    } else {
        // The centre is scaled here because the extents are scaled further down; both must change
        // together for the shape to stay over the object. With min (-1, 0, -1) and size (2, 4, 2)
        // the centre is (0, 2, 0), and a scale of 2 moves it to (0, 4, 0).
        const Vector3 centre = m_bounds.m_min + m_bounds.m_size * 0.5f;
        const Vector3 scaled = scale != nullptr ? Zizuz::Math::mulPerElem(centre, Vector3(scale[0], scale[1], scale[2]))
                                                : centre;
        transform.setTranslation(scaled);
        const Vector3& box = m_bounds.m_size;
        switch (shapeKind) {
            case kShapeBox:
                // A box takes half extents: a size of (2, 4, 2) gives (1, 2, 1).
                extents[0] = box.getX() * 0.5f;
                extents[1] = box.getY() * 0.5f;
                extents[2] = box.getZ() * 0.5f;
                break;
            case kShapeCylinder:
                // Radius first, from the wider of X and Z, then the full height, not half of it: a
                // size of (2, 4, 3) gives 1.5 and 4.
                extents[0] = std::fmax(box.getX(), box.getZ()) * 0.5f;
                extents[1] = box.getY();
                break;
            case kShapeSphere:
                // Half the diagonal, so the sphere encloses the whole box: a size of (2, 4, 4) has
                // length 6 and gives radius 3.
                extents[0] = Zizuz::Math::length(box) * 0.5f;
                break;
            // Only the three kinds above can be fitted to the bounds. A capsule needs an explicit
            // size; here it is logged and its extents stay zero.
            default: {
                const char* name = getName();
                Zizuz::logPrintf(1, "コリジョンの指定が不正です: (%s)(%s)\n", name != nullptr ? name : "", m_modelName);
                break;
            }
        }
    }
    // Applies to explicit and fitted sizes alike, per component: for a fitted cylinder scale[0]
    // acts on the radius and scale[1] on the height.
    if (scale != nullptr) {
        for (int n = 0; n < 3; ++n) {
            extents[n] *= scale[n];
        }
    }
    if (m_model == nullptr) {
        return nullptr;
    }
    PNode* node = nodeName != nullptr ? findNode(nodeName) : m_model->getRootNode();
    if (node == nullptr) {
        return nullptr;
    }
    // A node carries at most one body made here. To replace it, call removeCollision for the node
    // first.
    if (m_model->findPhysicsBody(node) != nullptr) {
        const char* name = getName();
        Zizuz::logPrintf(1, "%s:ノード\"%s\"には既にコリジョンが付いています\n", name != nullptr ? name : "",
                         node->getName().c_str() != nullptr ? node->getName().c_str() : "");
        return nullptr;
    }
    // Reads the matrix as 16 consecutive floats, which relies on its four columns being stored
    // without gaps.
    const float* t = reinterpret_cast<const float*>(&transform);
    if (!allFinite(extents, 4) || !allFinite(t, 16)) {
        // Bullet would take a non-finite shape and poison the whole world.
        Zizuz::logPrintf(1, "%s: the collision size of \"%s\" is not a number\n", m_modelName,
                         node->getName().c_str() != nullptr ? node->getName().c_str() : "");
        return nullptr;
    }
    float dimensions[4] = {extents[0], extents[1], extents[2], extents[3]};
    Zizuz::PPhysics::PPhysicsShape* shape =
        createPhysicsShape(&m_ownCluster, shapeKind, dimensions, &transform, 1.0f);
    // Kinds without a physics shape (a mesh, an unknown name) make no body.
    if (shape == nullptr) {
        return nullptr;
    }
    // The material belongs to the object and is made once, by the first whole-object call that
    // brings frictions. Later calls reuse it with its first values: after 0.5, a call with 0.8
    // still gets 0.5. The array order is dynamic friction, static friction, restitution.
    if (frictions != nullptr && m_frictions == nullptr && nodeName == nullptr) {
        m_frictions = FDaeObjects::createOne<Zizuz::PPhysics::PPhysicsMaterial>(&m_ownCluster);
        if (m_frictions != nullptr) {
            m_frictions->m_dynamicFriction = frictions[0];
            m_frictions->m_staticFriction = frictions[1];
            m_frictions->m_restitution = frictions[2];
        }
    }
    // Tested apart from the creation above because the material may date from an earlier call, or
    // may have failed to be created. Bodies on named nodes never get it.
    if (frictions != nullptr && nodeName == nullptr && m_frictions != nullptr) {
        shape->m_material = m_frictions;
    }
    PPhysicsRigidBody* body = nullptr;
    // Anything outside 0 to 2 falls back to 0, which is STATIC.
    const std::uint8_t type = rigidType >= 0 && rigidType <= 2 ? static_cast<std::uint8_t>(rigidType) : 0;
    if (m_model->addCollisionBody(node, shape, type, &body, 1.0f) != 0 || body == nullptr) {
        return nullptr;
    }
    applyCollisionGroup(body, group);
    return body;
}

// Builds the whole-object body through createRigidBody, then, if nodeInfo is set, ties the body to
// an owner record that leads back to this object.
PPhysicsRigidBody* ObjectBase::createCollision(std::int32_t shapeKind, std::int32_t rigidType, std::int32_t group,
                                               const float* frictions, const float* size, const float* offset,
                                               const float* scale, std::int32_t upAxis, std::uint8_t nodeInfo,
                                               std::uint32_t nodeInfoFlags) {
    PPhysicsRigidBody* body =
        createRigidBody(nullptr, shapeKind, rigidType, group, frictions, size, offset, scale, upAxis);
    if (rigidType == 1) {
        m_dynamicBody = 1;
    }
    if (nodeInfo != 0 && body != nullptr) {
        auto* record = new CollisionOwner;
        if (record != nullptr) {
            record->m_character = this;
            // The node is read from the finished body, so the record names the node the body
            // really targets.
            record->m_node = body->m_targetNode;
            record->m_flags = nodeInfoFlags;
            // The body is linked to the record only once addNodeInfo has accepted it.
            if (addNodeInfo(record)) {
                attachCollisionOwner(*body, record);
            }
        }
    }
    return body;
}

// Fits a body to the bounds computed for one node, not to m_bounds. Nothing is returned or logged:
// a missing model or node, an existing body or a failed shape just ends the call.
void ObjectBase::addNodeCollision(PNode* node, std::uint8_t recursive, std::int32_t shapeKind, std::int32_t rigidType,
                                  std::int32_t group) {
    if (m_model == nullptr || node == nullptr) {
        return;
    }
    const Box box = computeNodeBounds(node, recursive != 0, nullptr, nullptr, true, true);
    Matrix4 transform = Matrix4::identity();
    transform.setTranslation(Zizuz::Math::mulPerElem(box.m_min + box.m_size * 0.5f, m_scale));
    float dimensions[4] = {box.m_size.getX() * 0.5f, box.m_size.getY() * 0.5f, box.m_size.getZ() * 0.5f, 0.0f};
    if (!allFinite(dimensions, 4) || m_model->findPhysicsBody(node) != nullptr) {
        return;
    }
    Zizuz::PPhysics::PPhysicsShape* shape = createPhysicsShape(&m_ownCluster, shapeKind, dimensions, &transform, 1.0f);
    if (shape == nullptr) {
        return;
    }
    const std::uint8_t type = rigidType >= 0 && rigidType <= 2 ? static_cast<std::uint8_t>(rigidType) : 0;
    PPhysicsRigidBody* body = nullptr;
    if (m_model->addCollisionBody(node, shape, type, &body, 1.0f) != 0 || body == nullptr) {
        return;
    }
    applyCollisionGroup(body, group);
    // An unrecognised type still produced a static body above, but it must not reach this call,
    // which is made on the model rather than on the new body.
    if (rigidType >= 0 && rigidType <= 2) {
        m_model->setPhysicsBodiesType(type);
    }
}

// Adds a sphere to a sub-node in two forms, a rigid body and a clip bound in m_subClipBounds. The
// two are independent: if the body is refused, the bound is still tried.
void ObjectBase::addSubCollision(const char* nodeName, std::int32_t shapeKind, std::int32_t rigidType,
                                 std::int32_t group, const float* size) {
    if (shapeKind != kShapeSphere) {
        Zizuz::logPrintf(2, "addSubCollision:: shapeType is not supported.\n");
        return;
    }
    PPhysicsRigidBody* body = createRigidBody(nodeName, shapeKind, rigidType, group, nullptr, size, nullptr, nullptr, 1);
    if (body != nullptr) {
        // Reuses the record already kept for this node name instead of making one; without such a
        // record the body gets no owner.
        if (CollisionOwner* record = findNodeInfo(nodeName)) {
            record->m_character = this;
            attachCollisionOwner(*body, record);
        }
    }
    if (BBClipBound* bound = createClipBound(shapeKind, nodeName, size, nullptr, nullptr)) {
        if (FDaeObjects::appendOrDelete(m_subClipBounds, bound) == nullptr) {
            return;
        }
    }
}

// Takes the body off a node and drops its sub clip bound. Bounds in m_clipBounds are not touched,
// even if they sit on the same node.
void ObjectBase::removeCollision(const char* nodeName) {
    if (m_model == nullptr) {
        return;
    }
    PNode* node = nodeName != nullptr ? findNode(nodeName) : m_model->getRootNode();
    if (node == nullptr) {
        return;
    }
    m_model->removePhysicsBody(node);
    for (std::uint32_t n = 0; n < m_subClipBounds.count(); ++n) {
        if (m_subClipBounds[n]->m_node == node) {
            // The bound is freed while slot n still holds its pointer. The loop stops right after
            // the removal, so it never walks a changed list, and one call drops at most one bound.
            delete m_subClipBounds[n];
            FDaeObjects::removeSwapLast(m_subClipBounds, n);
            break;
        }
    }
}

// The flag is set even without a model, so the state is recorded either way. The bodies are
// switched off, not removed, and enableCollision reverses both steps.
void ObjectBase::disableCollision() {
    m_disabled = 1;
    if (m_model != nullptr) {
        m_model->disablePhysicsBodies();
    }
}

void ObjectBase::enableCollision() {
    m_disabled = 0;
    if (m_model != nullptr) {
        m_model->enablePhysicsBodies();
    }
}

// Removes the bodies themselves, so enableCollision cannot bring them back. The m_disabled flag,
// the shared material and the clip bounds stay as they are.
void ObjectBase::destroyCollision() {
    if (m_model != nullptr) {
        m_model->removePhysicsBodies();
    }
}

// The caller owns the returned bound. Returns null when no node is found or the shape kind is not
// supported.
BBClipBound* ObjectBase::createClipBound(std::int32_t shapeKind, const char* attachNodeName, const float* size,
                                         const float* offset, const float* scale) {
    PNode* node = nullptr;
    if (m_model != nullptr) {
        // Names shorter than two characters, the empty one included, mean the root node. This
        // differs from createRigidBody, where only a null name does.
        node = attachNodeName != nullptr && std::strlen(attachNodeName) > 1 ? findNode(attachNodeName)
                                                                            : m_model->getRootNode();
    }
    // Also reached when there is no model, since node then keeps its null.
    if (node == nullptr) {
        Zizuz::logPrintf(1, "BBClipBound:: attachPoint \"%s\" is not found.\n",
                         attachNodeName != nullptr ? attachNodeName : "");
        return nullptr;
    }
    auto* bound = new BBClipBound;
    if (bound == nullptr) {
        return nullptr;
    }
    bound->m_kind = shapeKind;
    bound->m_node = node;
    float s[3] = {0.0f, 0.0f, 0.0f};
    if (size != nullptr) {
        std::memcpy(s, size, sizeof s);
    }
    if (scale != nullptr) {
        for (int n = 0; n < 3; ++n) {
            s[n] *= scale[n];
        }
    }
    const Vector3 at = offset != nullptr ? Vector3(offset[0], offset[1], offset[2]) : Vector3(0.0f, 0.0f, 0.0f);
    switch (shapeKind) {
        case kShapeBox:
            // The size holds half extents and the bound stores full edges: (1, 2, 1) becomes (2,
            // 4, 2).
            for (int n = 0; n < 3; ++n) {
                bound->m_extents[n] = 2.0f * s[n];
            }
            break;
        case kShapeCapsule:
        case kShapeCylinder:
            std::memcpy(bound->m_extents, s, sizeof s);
            break;
        case kShapeSphere:
            // Only the first component counts, after scaling: size (3, 1, 1) with scale (2, 1, 1)
            // stores 6 three times.
            bound->m_extents[0] = bound->m_extents[1] = bound->m_extents[2] = s[0];
            break;
        default:
            // Nothing else holds the bound yet, so it has to be freed before leaving.
            delete bound;
            Zizuz::logPrintf(1, "非対応の BBClipBound です。\n");
            return nullptr;
    }
    bound->m_local.setTranslation(at);
    return bound;
}

// The list keeps the bound and clearClipBounds deletes it, so callers must not free the returned
// pointer or use it after a clear.
BBClipBound* ObjectBase::addClipBound(std::int32_t shapeKind, const char* attachNodeName, const float* size,
                                      const float* offset, const float* scale) {
    return FDaeObjects::appendOrDelete(m_clipBounds, createClipBound(shapeKind, attachNodeName, size, offset, scale));
}

void ObjectBase::clearClipBounds() {
    // The list holds plain pointers, so each bound is deleted before the reset drops them. Sub
    // clip bounds live in another list and survive.
    for (BBClipBound* bound : m_clipBounds) {
        delete bound;
    }
    m_clipBounds.reset();
}

// Describes the first shape of the root node's body. Check m_kind before anything else: when it is
// kShapeNone, m_extents still holds whatever the caller had there. m_node is never written.
void ObjectBase::getRootCollisionShape(BBClipBound& out) const {
    out.m_kind = kShapeNone;
    out.m_local = Matrix4::identity();
    if (m_model == nullptr) {
        return;
    }
    PPhysicsRigidBody* body = m_model->findPhysicsBody(m_model->getRootNode());
    if (body == nullptr || body->m_shapes.count() == 0 || body->m_shapes[0] == nullptr) {
        return;
    }
    const Zizuz::PPhysics::PPhysicsShape* shape = body->m_shapes[0];
    switch (shape->m_type) {
        case Zizuz::PPhysics::ZE_PHYSICSSHAPE_BOX: {
            const auto* box = static_cast<const Zizuz::PPhysics::PPhysicsBox*>(shape);
            out.m_kind = kShapeBox;
            // Half extents are copied unchanged, so a box 2 wide reports 1.
            out.m_extents[0] = box->m_halfExtents.getX();
            out.m_extents[1] = box->m_halfExtents.getY();
            out.m_extents[2] = box->m_halfExtents.getZ();
            break;
        }
        case Zizuz::PPhysics::ZE_PHYSICSSHAPE_CAPSULE: {
            const auto* capsule = static_cast<const Zizuz::PPhysics::PPhysicsCapsule*>(shape);
            out.m_kind = kShapeCapsule;
            out.m_extents[0] = capsule->m_radiusArray[0];
            out.m_extents[1] = capsule->m_height;
            out.m_extents[2] = 0.0f;
            break;
        }
        case Zizuz::PPhysics::ZE_PHYSICSSHAPE_CYLINDER: {
            const auto* cylinder = static_cast<const Zizuz::PPhysics::PPhysicsCylinder*>(shape);
            out.m_kind = kShapeCylinder;
            // The order is first radius, height, second radius; the capsule above has 0 in the
            // last place.
            out.m_extents[0] = cylinder->m_radiusArray[0];
            out.m_extents[1] = cylinder->m_height;
            out.m_extents[2] = cylinder->m_radiusArray[1];
            break;
        }
        // Other shape types leave kShapeNone and the identity matrix, because returning here skips
        // the transform copy below.
        default:
            return;
    }
    out.m_local = shape->m_transform.toMatrix4();
}
