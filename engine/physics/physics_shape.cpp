// The plain and primitive physics shapes: their registration, the base
// operations, and the Bullet shapes of sphere, box, cylinder, capsule and plane.
#include "engine/physics/physics_shape.h"

#include <cmath>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/matrix4x3_reflection.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/physics/bullet_conversions.h"
#include "engine/physics/bullet_objects.h"
#include "engine/physics/physics_material.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_shapes.h"
#include "engine/physics/physics_class_layers.h"

namespace Zizuz {
namespace PPhysics {

using PInternal::bulletDelete;
using PInternal::bulletNew;
using PInternal::toBullet;
using PInternal::toBulletTransform;

// One NaN or infinite component is enough to fail, so (0, NaN, 0) is refused while (0, -5, 0)
// passes: the sign does not matter here.
bool isFiniteVector(const Math::Vector3& v) {
    return std::isfinite(v.getX()) && std::isfinite(v.getY()) && std::isfinite(v.getZ());
}

// Zero, negative values, NaN and infinity fail. The finite test is needed beside the comparison
// because infinity is greater than zero.
bool isPositiveSize(float value) {
    return std::isfinite(value) && value > 0.0f;
}

namespace {

// Walks the stored elements of the matrix and stops at the first one that is NaN or infinite. It
// does not ask whether the matrix is a proper rotation.
bool isFiniteTransform(const PMatrix4x3& m) {
    for (float element : m.m_elements) {
        if (!std::isfinite(element)) {
            return false;
        }
    }
    return true;
}

// What every shape asks of its placement before Bullet sees it.
bool hasUsablePlacement(const PPhysicsShapeBase& shape, const char* kind) {
    // The scale needs to be finite but may be zero or negative here; the sizes of a shape are
    // tested apart from it by isPositiveSize.
    if (isFiniteTransform(shape.m_transform) && isFiniteVector(shape.m_scale)) {
        return true;
    }
    logPrintf(1, "The %s shape has a transform or scale that is not finite; it is not built\n", kind);
    return false;
}

// Logs and returns false, so that callers can put it at the end of a condition: "!sized &&
// !refuseSize(kind)" is true just when the size is bad, and the message is written on the way.
bool refuseSize(const char* kind) {
    logPrintf(1, "The %s shape has a size that is not finite or not above zero; it is not built\n", kind);
    return false;
}

// Adds a made shape to the body's compound at the shape's placement, scaled
// by the shape's scale when asked.
PResult addChild(PPhysicsShapeBullet& shape, btCollisionShape* bulletShape, PPhysicsRigidBody& body, bool scale) {
    // The shape can exist without a compound to take it. It then stays made and owned by the
    // caller's slot, ready for a later body.
    if (body.m_compoundShape == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // The scaling goes in before the shape is added, because Bullet's compound takes the child's
    // bounds into its own when the child is added.
    if (scale) {
        bulletShape->setLocalScaling(toBullet(shape.m_scale));
    }
    // The compound keeps a plain pointer and does not own the child. The shape object must
    // therefore outlive its place in the compound, or be taken out of it before releaseShape.
    body.m_compoundShape->addChildShape(toBulletTransform(shape.m_transform), bulletShape);
    return ZE_RESULT_NO_ERROR;
}

// Makes the owned shape when it is missing and makes it current.
template <class BulletShape, class Make>
PResult createOwned(PPhysicsShapeBullet& shape, BulletShape*& owned, Make make) {
    // A shape that exists is kept as it is, so a size changed afterwards has no effect until
    // releaseShape has run and the shape is made anew. Calling this repeatedly makes one Bullet
    // shape, not several.
    if (owned == nullptr) {
        owned = make();
        if (owned == nullptr) {
            return ZE_RESULT_RESOURCE_UNAVAILABLE;
        }
    }
    // Set on reuse as well as on creation, so after success the current shape is the one in this
    // slot. On failed allocation the former current shape is left alone.
    shape.m_currentShape = owned;
    return ZE_RESULT_NO_ERROR;
}

// Used by destructors and by releaseShape. BulletShape must be a complete type here, since the
// shape is compared as a btCollisionShape and then deleted.
template <class BulletShape>
void releaseOwned(PPhysicsShapeBullet& shape, BulletShape*& owned) {
    // The current pointer is dropped just when it refers to the shape about to be deleted. A
    // capsule has two slots, and releasing one must not clear a current shape held by the other.
    if (shape.m_currentShape == owned) {
        shape.m_currentShape = nullptr;
    }
    bulletDelete(owned);
}

}  // namespace

// The plain shape.

PResult PPhysicsShapeBase::createShape() {
    // Reached by the plain shape and by the tapered shapes, which do not override it. They can be
    // loaded and reflected, but asking for geometry gives 23.
    logPrintf(1, "WARNING: This shape is currently not supported by the physics engine.\n");
    return ZE_RESULT_UNSUPPORTED;
}

// createShape is virtual, so its failure is passed on. When an override succeeds without also
// overriding this method, the answer is still 23, because nothing here adds a shape to the
// compound.
PResult PPhysicsShapeBase::addToRigidBody(PPhysicsRigidBody&) {
    const PResult result = createShape();
    return result != ZE_RESULT_NO_ERROR ? result : ZE_RESULT_UNSUPPORTED;
}

// There is no Bullet shape at this level, so there is nothing to delete. Layers that own one
// override this.
void PPhysicsShapeBase::releaseShape() {}

ZIZUZ_DEFINE_CLASS(PPhysicsShapeBase, PClassDescriptorAbstract, PBase, "PPhysicsShapeBase")
void PPhysicsShapeBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsShapeBase, m_hollow, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsShapeBase, m_mass, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsShapeBase, m_density, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsShapeBase, m_material, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsShapeBase, m_transform, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsShapeBase, m_scale, kHidden);
    // The type is stored as a 32-bit integer but described as an enumeration member, so it gets
    // its own entry instead of the macro used above.
    static PClassDataMemberEnum s_type(descriptor, PTypeOf<std::int32_t>::get(), "m_type",
                                       ZIZUZ_OFFSET_OF(PPhysicsShapeBase, m_type), kHidden, 0);
}

// The layers form one chain: reflected data, then the Bullet layer, then the class that can be
// instantiated. The first two are registered as abstract and the last as concrete.
ZIZUZ_PHYSICS_LAYER(PPhysicsShapeBullet, PClassDescriptorAbstract, PPhysicsShapeBase)

ZIZUZ_PHYSICS_LAYER(PPhysicsShape, PClassDescriptorConcrete, PPhysicsShapeBullet)

// Sphere.

PPhysicsSphereBullet::~PPhysicsSphereBullet() {
    // The slot is released here and not in the base class, which knows m_currentShape but does not
    // own it.
    releaseOwned(*this, m_sphereShape);
}

PResult PPhysicsSphereBullet::createShape() {
    // The checks run just when a shape has yet to be made. With a radius of 0, isPositiveSize is
    // false, refuseSize logs and returns false, its negation is true, and the result is 9. With
    // unusable placement the size is not looked at, so one message is written.
    if (m_sphereShape == nullptr &&
        (!hasUsablePlacement(*this, "sphere") || (!isPositiveSize(m_radius) && !refuseSize("sphere")))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // The radius goes in unscaled; m_scale follows in addChild when the sphere joins a body. A
    // sphere made for a cast alone has not had m_scale applied by this method.
    return createOwned(*this, m_sphereShape, [this] { return bulletNew<btSphereShape>(m_radius); });
}

PResult PPhysicsSphereBullet::addToRigidBody(PPhysicsRigidBody& body) {
    const PResult result = createShape();
    // createShape has filled the slot when it reports no error, so addChild never gets a null
    // sphere.
    return result != ZE_RESULT_NO_ERROR ? result : addChild(*this, m_sphereShape, body, true);
}

void PPhysicsSphereBullet::releaseShape() {
    // Also drops m_currentShape when it is this sphere. The next createShape checks the data again
    // and builds from the values of that moment.
    releaseOwned(*this, m_sphereShape);
}

ZIZUZ_DEFINE_CLASS(PPhysicsSphereBase, PClassDescriptorAbstract, PPhysicsShape, "PPhysicsSphereBase")
void PPhysicsSphereBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsSphereBase, m_radius, kHidden);
}
ZIZUZ_PHYSICS_LAYER(PPhysicsSphereBullet, PClassDescriptorAbstract, PPhysicsSphereBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsSphere, PClassDescriptorConcrete, PPhysicsSphereBullet)

// Box.

PPhysicsBoxBullet::~PPhysicsBoxBullet() {
    releaseOwned(*this, m_boxShape);
}

PResult PPhysicsBoxBullet::createShape() {
    if (m_boxShape == nullptr) {
        // Each of the three axes must be above zero, so a flat box such as (1, 0, 1) is refused
        // and not built as a sheet.
        const bool sized = isPositiveSize(m_halfExtents.getX()) && isPositiveSize(m_halfExtents.getY()) &&
                           isPositiveSize(m_halfExtents.getZ());
        if (!hasUsablePlacement(*this, "box") || (!sized && !refuseSize("box"))) {
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    // Bullet takes half extents too, so the values pass without halving: (1, 1, 1) gives a box 2
    // units wide on each axis.
    return createOwned(*this, m_boxShape, [this] { return bulletNew<btBoxShape>(toBullet(m_halfExtents)); });
}

PResult PPhysicsBoxBullet::addToRigidBody(PPhysicsRigidBody& body) {
    const PResult result = createShape();
    return result != ZE_RESULT_NO_ERROR ? result : addChild(*this, m_boxShape, body, true);
}

void PPhysicsBoxBullet::releaseShape() {
    releaseOwned(*this, m_boxShape);
}

ZIZUZ_DEFINE_CLASS(PPhysicsBoxBase, PClassDescriptorAbstract, PPhysicsShape, "PPhysicsBoxBase")
void PPhysicsBoxBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsBoxBase, m_halfExtents, kHidden);
}
ZIZUZ_PHYSICS_LAYER(PPhysicsBoxBullet, PClassDescriptorAbstract, PPhysicsBoxBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsBox, PClassDescriptorConcrete, PPhysicsBoxBullet)

// Cylinder: only the first radius counts.

PPhysicsCylinderBullet::~PPhysicsCylinderBullet() {
    releaseOwned(*this, m_cylinderShape);
}

PResult PPhysicsCylinderBullet::createShape() {
    // The second radius is not tested, because it is not used to build the shape; a bad value
    // there does not stop the cylinder.
    if (m_cylinderShape == nullptr && (!hasUsablePlacement(*this, "cylinder") ||
                                       (!(isPositiveSize(m_radiusArray[0]) && isPositiveSize(m_height)) &&
                                        !refuseSize("cylinder")))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    return createOwned(*this, m_cylinderShape, [this] {
        const float r = m_radiusArray[0];
        // btCylinderShape takes half extents and stands along the y axis, so the full height is
        // halved and the radius fills x and z. Radius 1 and height 2 give (1, 1, 1); radius 0.5
        // and height 3 give (0.5, 1.5, 0.5).
        return bulletNew<btCylinderShape>(btVector3(r, m_height * 0.5f, r));
    });
}

PResult PPhysicsCylinderBullet::addToRigidBody(PPhysicsRigidBody& body) {
    const PResult result = createShape();
    return result != ZE_RESULT_NO_ERROR ? result : addChild(*this, m_cylinderShape, body, true);
}

void PPhysicsCylinderBullet::releaseShape() {
    releaseOwned(*this, m_cylinderShape);
}

ZIZUZ_DEFINE_CLASS(PPhysicsCylinderBase, PClassDescriptorAbstract, PPhysicsShape, "PPhysicsCylinderBase")
void PPhysicsCylinderBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsCylinderBase, m_radiusArray, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCylinderBase, m_height, kHidden);
}
ZIZUZ_PHYSICS_LAYER(PPhysicsCylinderBullet, PClassDescriptorAbstract, PPhysicsCylinderBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsCylinder, PClassDescriptorConcrete, PPhysicsCylinderBullet)

// Capsule: its own Bullet capsule beside the cylinder slot it inherits;
// scaling is left to the body.

PPhysicsCapsuleBullet::~PPhysicsCapsuleBullet() {
    releaseOwned(*this, m_capsuleShape);
}

PResult PPhysicsCapsuleBullet::createShape() {
    // Tests the capsule's own slot, not the inherited cylinder slot, so a cylinder held there
    // neither skips the checks nor stands in for the capsule.
    if (m_capsuleShape == nullptr && (!hasUsablePlacement(*this, "capsule") ||
                                      (!(isPositiveSize(m_radiusArray[0]) && isPositiveSize(m_height)) &&
                                       !refuseSize("capsule")))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Bullet's capsule height is the distance between the centres of the two end spheres, without
    // the caps, so it is not halved. Radius 1 and height 2 give a capsule 2 + 2 * 1 = 4 units tall
    // along y.
    return createOwned(*this, m_capsuleShape,
                       [this] { return bulletNew<btCapsuleShape>(m_radiusArray[0], m_height); });
}

PResult PPhysicsCapsuleBullet::addToRigidBody(PPhysicsRigidBody& body) {
    const PResult result = createShape();
    // The last argument is false, so m_scale is not written to the capsule, though it still has to
    // be finite for createShape to succeed.
    return result != ZE_RESULT_NO_ERROR ? result : addChild(*this, m_capsuleShape, body, false);
}

void PPhysicsCapsuleBullet::releaseShape() {
    // Both slots are emptied because this override replaces the cylinder's version. The destructor
    // releases just the capsule, as the inherited cylinder destructor runs after it and releases
    // the other slot.
    releaseOwned(*this, m_capsuleShape);
    releaseOwned(*this, m_cylinderShape);
}

// The registered parent is PPhysicsShape although the C++ base is PPhysicsCylinder. A descriptor
// test for the cylinder class therefore does not match a capsule, even though a C++ cast to it
// would compile.
ZIZUZ_DEFINE_CLASS(PPhysicsCapsuleBase, PClassDescriptorAbstract, PPhysicsShape, "PPhysicsCapsuleBase")
void PPhysicsCapsuleBase::describeClass(PClassDescriptor* descriptor) {
    // The cylinder's storage, declared again for reflection.
    ZIZUZ_DATA_MEMBER(PPhysicsCapsuleBase, m_radiusArray, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCapsuleBase, m_height, kHidden);
}
ZIZUZ_PHYSICS_LAYER(PPhysicsCapsuleBullet, PClassDescriptorAbstract, PPhysicsCapsuleBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsCapsule, PClassDescriptorConcrete, PPhysicsCapsuleBullet)

// Plane: never current, never scaled by itself, never on a dynamic body.

PPhysicsPlaneBullet::~PPhysicsPlaneBullet() {
    // No current pointer has to be cleared, since the plane does not set m_currentShape.
    bulletDelete(m_planeShape);
}

PResult PPhysicsPlaneBullet::createShape() {
    // Refuses without logging. The plane is built in addToRigidBody instead, so callers that need
    // a current shape get 23 and leave m_currentShape null.
    return ZE_RESULT_UNSUPPORTED;
}

PResult PPhysicsPlaneBullet::addToRigidBody(PPhysicsRigidBody& body) {
    if (m_planeShape == nullptr) {
        const Math::Vector3 normal = m_equationCoefficient.getXYZ();
        // The direction may have any length but not zero: Bullet normalizes the normal, and a zero
        // vector has no direction to keep. x, y and z are the normal, w is the plane constant.
        if (!hasUsablePlacement(*this, "plane") || !isFiniteVector(normal) ||
            !std::isfinite(m_equationCoefficient.getW()) || Math::lengthSqr(normal) == 0.0f) {
            logPrintf(1, "The plane shape has no usable equation; it is not built\n");
            return ZE_RESULT_UNKNOWN_ERROR;
        }
        m_planeShape = bulletNew<btStaticPlaneShape>(toBullet(normal), m_equationCoefficient.getW());
        if (m_planeShape == nullptr) {
            return ZE_RESULT_RESOURCE_UNAVAILABLE;
        }
    }
    // Tested after the plane is made, so a refused body still leaves the plane in its slot for the
    // next one. A static plane has no bounded volume or usable inertia, which a dynamic body would
    // need.
    if (body.m_compoundShape == nullptr || body.m_rigidBodyType == ZE_RIGIDBODYTYPE_DYNAMIC) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Added directly and not through addChild, which would need a scaling choice; just the
    // transform places the plane.
    body.m_compoundShape->addChildShape(toBulletTransform(m_transform), m_planeShape);
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsPlaneBullet::releaseShape() {
    bulletDelete(m_planeShape);
}

ZIZUZ_DEFINE_CLASS(PPhysicsPlaneBase, PClassDescriptorAbstract, PPhysicsShape, "PPhysicsPlaneBase")
void PPhysicsPlaneBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsPlaneBase, m_equationCoefficient, kHidden);
}
ZIZUZ_PHYSICS_LAYER(PPhysicsPlaneBullet, PClassDescriptorAbstract, PPhysicsPlaneBase)
ZIZUZ_PHYSICS_LAYER(PPhysicsPlane, PClassDescriptorConcrete, PPhysicsPlaneBullet)

// Tapered shapes: data only.

ZIZUZ_DEFINE_CLASS(PPhysicsTaperedCylinder, PClassDescriptorConcrete, PPhysicsShape, "PPhysicsTaperedCylinder")
void PPhysicsTaperedCylinder::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsTaperedCylinder, m_upperRadiusArray, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsTaperedCylinder, m_lowerRadiusArray, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsTaperedCylinder, m_height, kHidden);
}

// Registered under PPhysicsShape, not under the tapered cylinder it derives from in C++, so the
// members have to be listed again to be found through this descriptor.
ZIZUZ_DEFINE_CLASS(PPhysicsTaperedCapsule, PClassDescriptorConcrete, PPhysicsShape, "PPhysicsTaperedCapsule")
void PPhysicsTaperedCapsule::describeClass(PClassDescriptor* descriptor) {
    // The tapered cylinder's storage, declared again for reflection.
    ZIZUZ_DATA_MEMBER(PPhysicsTaperedCapsule, m_upperRadiusArray, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsTaperedCapsule, m_lowerRadiusArray, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsTaperedCapsule, m_height, kHidden);
}

}  // namespace PPhysics
}  // namespace Zizuz
