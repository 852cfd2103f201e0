// The root of the physics shapes: the reflected shape data, the Bullet layer's
// current collision shape and the plain shape without geometry; the shape kinds
// and the operations every shape answers.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/matrix4x3.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

class btCollisionShape;

namespace Zizuz {
namespace PPhysics {

class PPhysicsMaterial;
class PPhysicsRigidBody;

// The values of a shape's m_type.
enum PPhysicsShapeType : std::int32_t {
    ZE_PHYSICSSHAPE_BOX = 0,
    ZE_PHYSICSSHAPE_CAPSULE = 1,
    ZE_PHYSICSSHAPE_CYLINDER = 2,
    ZE_PHYSICSSHAPE_PLANE = 3,
    ZE_PHYSICSSHAPE_SPHERE = 4,
    ZE_PHYSICSSHAPE_TAPERED_CAPSULE = 5,
    ZE_PHYSICSSHAPE_TAPERED_CYLINDER = 6,
    ZE_PHYSICSSHAPE_MESH = 7,
    ZE_PHYSICSSHAPE_HEIGHTMAP = 8,
    ZE_PHYSICSSHAPE_PLAIN = 9,
};

class PPhysicsShapeBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    explicit PPhysicsShapeBase(std::int32_t type = ZE_PHYSICSSHAPE_PLAIN) : m_type(type) {}
    PPhysicsShapeBase(const PPhysicsShapeBase&) = delete;
    PPhysicsShapeBase& operator=(const PPhysicsShapeBase&) = delete;

    // Makes the shape's Bullet shape when it has none: 0, 14 when it cannot be
    // allocated, 9 for unusable geometry, 23 for a kind Bullet does not model.
    virtual PResult createShape();
    // Adds the Bullet shape (made when needed) to the body's compound at the
    // shape's placement: 0, 9 without a compound, 14, or createShape's failure.
    virtual PResult addToRigidBody(PPhysicsRigidBody& body);
    // Deletes the Bullet shape and forgets it.
    virtual void releaseShape();
    virtual ~PPhysicsShapeBase() = default;

    bool m_hollow = false;
    float m_mass = 0.0f;
    float m_density = 0.0f;
    PPhysicsMaterial* m_material = nullptr;
    PMatrix4x3 m_transform = PMatrix4x3::identity();
    Math::Vector3 m_scale = Math::Vector3(1.0f, 1.0f, 1.0f);
    std::int32_t m_type;
};

class PPhysicsShapeBullet : public PPhysicsShapeBase {
    ZIZUZ_REFLECTED_CLASS();

    using PPhysicsShapeBase::PPhysicsShapeBase;

    // The shape that casts and bodies use; owned by the concrete layer.
    btCollisionShape* m_currentShape = nullptr;
};

class PPhysicsShape : public PPhysicsShapeBullet {
    ZIZUZ_REFLECTED_CLASS();

    using PPhysicsShapeBullet::PPhysicsShapeBullet;
};

// True when the values are finite and, for sizes, above zero: what the shape
// builders ask of loaded data before Bullet sees it.
bool isFiniteVector(const Math::Vector3& v);
bool isPositiveSize(float value);

}  // namespace PPhysics
}  // namespace Zizuz
