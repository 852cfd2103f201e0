// The primitive physics shapes in their three layers: sphere, box, cylinder,
// capsule and plane, and the two tapered shapes Bullet does not model.
#pragma once

#include "engine/physics/physics_shape.h"

// The classes below hold just pointers to these, so users of this header need no Bullet headers.
// Deleting needs the full types, which is why the destructors are defined in the source file.
class btBoxShape;
class btCapsuleShape;
class btCylinderShape;
class btSphereShape;
class btStaticPlaneShape;

namespace Zizuz {
namespace PPhysics {

class PPhysicsSphereBase : public PPhysicsShape {
    ZIZUZ_REFLECTED_CLASS();

    // The kind goes up through the inherited constructors to m_type, so it is set before any layer
    // below this one is constructed.
    PPhysicsSphereBase() : PPhysicsShape(ZE_PHYSICSSHAPE_SPHERE) {}

    float m_radius = 1.0f;
};

class PPhysicsSphereBullet : public PPhysicsSphereBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsSphereBullet() = default;
    ~PPhysicsSphereBullet() override;

    PResult createShape() override;
    PResult addToRigidBody(PPhysicsRigidBody& body) override;
    void releaseShape() override;

    // Owned by this object and null until the first successful createShape. Copying is deleted in
    // the root class, so two spheres cannot own one Bullet shape.
    btSphereShape* m_sphereShape = nullptr;
};

class PPhysicsSphere : public PPhysicsSphereBullet {
    ZIZUZ_REFLECTED_CLASS();
};

class PPhysicsBoxBase : public PPhysicsShape {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsBoxBase() : PPhysicsShape(ZE_PHYSICSSHAPE_BOX) {}

    // Measured from the centre to each face, so the default box is 2 units long on each side.
    Math::Vector3 m_halfExtents = Math::Vector3(1.0f, 1.0f, 1.0f);
};

class PPhysicsBoxBullet : public PPhysicsBoxBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsBoxBullet() = default;
    ~PPhysicsBoxBullet() override;

    PResult createShape() override;
    PResult addToRigidBody(PPhysicsRigidBody& body) override;
    void releaseShape() override;

    btBoxShape* m_boxShape = nullptr;
};

class PPhysicsBox : public PPhysicsBoxBullet {
    ZIZUZ_REFLECTED_CLASS();
};

class PPhysicsCylinderBase : public PPhysicsShape {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsCylinderBase() : PPhysicsShape(ZE_PHYSICSSHAPE_CYLINDER) {}

    // Two radii are stored and reflected, but the Bullet cylinder and capsule are built from
    // element 0.
    float m_radiusArray[2] = {1.0f, 1.0f};
    // Full height for a cylinder. The capsule that inherits the field uses it for the straight
    // part between its caps.
    float m_height = 2.0f;
};

class PPhysicsCylinderBullet : public PPhysicsCylinderBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsCylinderBullet() = default;
    ~PPhysicsCylinderBullet() override;

    PResult createShape() override;
    PResult addToRigidBody(PPhysicsRigidBody& body) override;
    void releaseShape() override;

    btCylinderShape* m_cylinderShape = nullptr;
};

class PPhysicsCylinder : public PPhysicsCylinderBullet {
    ZIZUZ_REFLECTED_CLASS();
};

// Shares the cylinder's radii, height and Bullet slot through the class chain;
// reflection sees it as a child of the plain shape, never as a cylinder.
class PPhysicsCapsuleBase : public PPhysicsCylinder {
    ZIZUZ_REFLECTED_CLASS();

    // The cylinder constructor has already set m_type to the cylinder kind, so it is overwritten
    // in the body; an initializer list cannot set a base member.
    PPhysicsCapsuleBase() { m_type = ZE_PHYSICSSHAPE_CAPSULE; }
};

class PPhysicsCapsuleBullet : public PPhysicsCapsuleBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsCapsuleBullet() = default;
    ~PPhysicsCapsuleBullet() override;

    PResult createShape() override;
    PResult addToRigidBody(PPhysicsRigidBody& body) override;
    void releaseShape() override;

    // Apart from the inherited m_cylinderShape, because the two point to different Bullet types. A
    // release of the capsule has to empty both.
    btCapsuleShape* m_capsuleShape = nullptr;
};

class PPhysicsCapsule : public PPhysicsCapsuleBullet {
    ZIZUZ_REFLECTED_CLASS();
};

class PPhysicsPlaneBase : public PPhysicsShape {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsPlaneBase() : PPhysicsShape(ZE_PHYSICSSHAPE_PLANE) {}

    // x, y, z hold the normal and w the constant, so the plane is made of the points p with
    // dot(normal, p) = w, for a normal of length 1.
    Math::Vector4 m_equationCoefficient = Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f);
};

class PPhysicsPlaneBullet : public PPhysicsPlaneBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsPlaneBullet() = default;
    ~PPhysicsPlaneBullet() override;

    // A plane is never a cast shape: 23.
    PResult createShape() override;
    // The place where the plane is built, since createShape refuses. Gives 9 for an unusable
    // equation, a missing compound or a dynamic body.
    PResult addToRigidBody(PPhysicsRigidBody& body) override;
    void releaseShape() override;

    // Owned here and not mirrored in m_currentShape, so code that looks at the current shape does
    // not find a plane.
    btStaticPlaneShape* m_planeShape = nullptr;
};

class PPhysicsPlane : public PPhysicsPlaneBullet {
    ZIZUZ_REFLECTED_CLASS();
};

class PPhysicsTaperedCylinder : public PPhysicsShape {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsTaperedCylinder() : PPhysicsShape(ZE_PHYSICSSHAPE_TAPERED_CYLINDER) {}

    // Data for loading and reflection; no override here turns it into a Bullet shape, so
    // createShape gives the base answer, 23.
    float m_upperRadiusArray[2] = {1.0f, 1.0f};
    float m_lowerRadiusArray[2] = {2.0f, 2.0f};
    float m_height = 3.0f;
};

class PPhysicsTaperedCapsule : public PPhysicsTaperedCylinder {
    ZIZUZ_REFLECTED_CLASS();

    // Replaces the tapered cylinder kind that the base constructor has just stored.
    PPhysicsTaperedCapsule() { m_type = ZE_PHYSICSSHAPE_TAPERED_CAPSULE; }
};

}  // namespace PPhysics
}  // namespace Zizuz
