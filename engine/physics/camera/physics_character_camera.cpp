// The physics character camera's registration. It sits below the scene, whose
// camera controller holds one, and reaches the physics world only through the
// probe cast the physics module installs.
#include "engine/physics/camera/physics_character_camera.h"

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {
namespace PPhysics {

// Makes the camera's tuning values and its step reachable through reflection and scripts.
// describeClass only binds names to members; the work happens in update, which also advances the
// probe weights and the smoothed position. The world pointer is not registered, so native code
// must call setWorld before a scripted update can succeed.
ZIZUZ_DEFINE_CLASS(PPhysicsCharacterCamera, PClassDescriptorConcrete, PBase, "PPhysicsCharacterCamera")
void PPhysicsCharacterCamera::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_collisionRadius, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_targetDistance, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_targetHeight, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_contactEpsilon, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_minimumCameraDistance, 0);
    // Update blends by rate^timeStep - 1, clamped to 0..1: rate 6 over 0.1 s moves the camera
    // about 20% of the way. A positive rate of 1 or less freezes it; zero or less snaps it.
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_smoothingRate, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_springTension, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterCamera, m_nearCameraYAdjust, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "update", &PPhysicsCharacterCamera::update);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setTargetDistance", &PPhysicsCharacterCamera::setTargetDistance);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setTargetHeight", &PPhysicsCharacterCamera::setTargetHeight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCameraPosition", &PPhysicsCharacterCamera::getCameraPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCameraTarget", &PPhysicsCharacterCamera::getCameraTarget);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCameraDirection", &PPhysicsCharacterCamera::getCameraDirection);
    // Also moves the point from which the next smoothed update blends.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setCameraPosition", &PPhysicsCharacterCamera::setCameraPosition);
}

}  // namespace PPhysics
}  // namespace Zizuz
