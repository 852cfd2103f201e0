// The engine's kinematic character controller on Bullet's: it builds the
// character's render matrix from a facing every step, consumes the walk
// displacement once, and reacts to every rigid body its sweeps hit. Bullet's
// player step and sweeps are not virtual, so the step runs its own copies of
// them with the hit hook. For the physics library's own sources only.
#pragma once

#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PPhysics {

class PPhysicsCharacterControllerBullet;

namespace PInternal {

class PModifiedBulletKinematicCharacterController : public btKinematicCharacterController {
public:
    PModifiedBulletKinematicCharacterController(PPhysicsCharacterControllerBullet* owner,
                                                btPairCachingGhostObject* ghost, btConvexShape* shape,
                                                btScalar stepHeight);

    void updateAction(btCollisionWorld* world, btScalar timeStep) override;
    // Bullet's filter test, and never a pair with one of the owner's ignored
    // bodies (the penetration recovery asks it of every overlap).
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;
    // The reaction to a rigid body (or null) a sweep hit while moving along
    // the unit motion direction.
    void onHit(const btCollisionObject* object, const btVector3& point, const btVector3& normal,
               const btVector3& motionDirection);

    void setConvexShape(btConvexShape* shape) { m_convexShape = shape; }
    btScalar getVerticalVelocity() const { return m_verticalVelocity; }

    PPhysicsCharacterControllerBullet* m_owner;
    Math::Vector3 m_walkVelocity = Math::Vector3::zero();
    Math::Vector3 m_upVector = Math::Vector3(0.0f, 1.0f, 0.0f);
    Math::Vector3 m_facing = Math::Vector3(0.0f, 0.0f, 1.0f);

private:
    void playerStepWithHits(btCollisionWorld* world, btScalar timeStep);
    void stepUpWithHits(btCollisionWorld* world);
    void stepForwardAndStrafeWithHits(btCollisionWorld* world, const btVector3& walkMove);
    void stepDownWithHits(btCollisionWorld* world, btScalar timeStep);
    void recoverFromPenetrations(btCollisionWorld* world);
};

}  // namespace PInternal
}  // namespace PPhysics
}  // namespace Zizuz
