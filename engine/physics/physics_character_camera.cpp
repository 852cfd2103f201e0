// The physics character camera's registration and the probe cast it reaches
// its world through.
#include "engine/physics/physics_character_camera.h"

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"

namespace Zizuz {
namespace PPhysics {

// Casts a ray between two points and sorts what it meets into nothing, a character controller, a
// dynamic rigid body or anything else, so that a camera can treat each differently. The sorting
// goes by the hit object's class descriptor, from the most specific question to the fallback. The
// rest of the code registers the camera class, its data members and its script methods by name.
PCameraProbeHit castCameraProbe(PPhysicsWorld& world, const Math::Vector3& from, const Math::Vector3& to,
                                Math::Vector3& point, Math::Vector3& normal) {
    // Lets a step that is still pending finish, so that the ray does not read bodies while they
    // are being moved.
    world.waitForPendingStep();
    PRaycastResult result;
    // On a miss the function leaves before writing point and normal, so the caller must not read
    // them after None.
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
    // The result holds only a PBase pointer, so the descriptor has to prove the class before the
    // cast. A rigid body of a type other than dynamic falls through to Other.
    if (hitClass != nullptr && result.m_collisionObject != nullptr &&
        PClassDescriptor::derivesFrom(hitClass, PPhysicsRigidBody::getStaticClassDescriptor()) &&
        static_cast<PPhysicsRigidBody*>(result.m_collisionObject)->m_rigidBodyType == ZE_RIGIDBODYTYPE_DYNAMIC) {
        return PCameraProbeHit::DynamicBody;
    }
    return PCameraProbeHit::Other;
}

ZIZUZ_DEFINE_CLASS(PPhysicsCharacterCamera, PClassDescriptorConcrete, PBase, "PPhysicsCharacterCamera")
void PPhysicsCharacterCamera::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_collisionRadius, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_targetDistance, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_targetHeight, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_contactEpsilon, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_minimumCameraDistance, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_smoothingRate, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_springTension, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_nearCameraYAdjust, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "update", &PPhysicsCharacterCamera::update);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setTargetDistance", &PPhysicsCharacterCamera::setTargetDistance);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setTargetHeight", &PPhysicsCharacterCamera::setTargetHeight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCameraPosition", &PPhysicsCharacterCamera::getCameraPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCameraTarget", &PPhysicsCharacterCamera::getCameraTarget);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCameraDirection", &PPhysicsCharacterCamera::getCameraDirection);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setCameraPosition", &PPhysicsCharacterCamera::setCameraPosition);
}

}  // namespace PPhysics
}  // namespace Zizuz
