// The probe cast through which the physics character camera reaches its world.
#include "engine/physics/utility_physics.h"

#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"

namespace Zizuz {
namespace PPhysics {

// Answers one camera probe by casting a ray and sorting the closest hit into the cases update
// branches on. DynamicBody makes update skip the probe, Other pulls the camera in, and None or
// CharacterController lets the probe's weight decay. On a miss, point and normal are left
// unwritten.
PCameraProbeHit castCameraProbe(PPhysicsWorld& world, const Math::Vector3& from, const Math::Vector3& to,
                                Math::Vector3& point, Math::Vector3& normal) {
    // Must precede the cast, so the ray meets bodies where the pending step leaves them.
    world.waitForPendingStep();
    PRaycastResult result;
    if (!world.castRay(from, to, result, PCollisionGroup::ZE_COLLISIONGROUP_ALL)) {
        return PCameraProbeHit::None;
    }
    point = result.m_contactPoint.getXYZ();
    normal = result.m_contactNormal.getXYZ();
    PClassDescriptor* hitClass = result.m_collisionObjectClassDescriptor;
    if (hitClass != nullptr &&
        PClassDescriptor::derivesFrom(hitClass, PPhysicsCharacterController::getStaticClassDescriptor())) {
        return PCameraProbeHit::CharacterController;
    }
    // The class check must come before the static_cast, which verifies nothing itself. A rigid
    // body that is not dynamic falls through to Other and blocks the camera, as does a hit without
    // a class descriptor.
    if (hitClass != nullptr && result.m_collisionObject != nullptr &&
        PClassDescriptor::derivesFrom(hitClass, PPhysicsRigidBody::getStaticClassDescriptor()) &&
        static_cast<PPhysicsRigidBody*>(result.m_collisionObject)->m_rigidBodyType == ZE_RIGIDBODYTYPE_DYNAMIC) {
        return PCameraProbeHit::DynamicBody;
    }
    return PCameraProbeHit::Other;
}

}  // namespace PPhysics
}  // namespace Zizuz
