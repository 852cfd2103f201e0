// Camera controller components and their per-frame driver choice.
#include "engine/scene/camera_controller_component.h"

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/camera.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PGameplay {

// Registers the camera controller's fields and script calls, and picks each frame what moves the
// camera. Script calls and updateCamera both act on the same m_controller, so the later one
// decides the pose it holds. The choice has a strict order: a script wins over a follow target,
// and a follow target wins over the free-fly input. m_camera, m_isMainCamera and m_nodeToUpdate
// are described here, but updateCamera neither reads nor writes them.
ZIZUZ_DEFINE_CLASS(PCameraControllerComponent, PClassDescriptorConcrete, PScriptedComponent,
                   "PCameraControllerComponent")
void PCameraControllerComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCameraControllerComponent, m_camera, 0);
    ZIZUZ_DATA_MEMBER(PCameraControllerComponent, m_isMainCamera, 0);
    ZIZUZ_DATA_MEMBER(PCameraControllerComponent, m_followTarget, 0);
    ZIZUZ_DATA_MEMBER(PCameraControllerComponent, m_nodeToUpdate, 0);
    // Seen by data and scripts as the base controller it is held as.
    ZIZUZ_DATA_MEMBER(PCameraControllerComponent, m_controller, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getFollowTarget", &PCameraControllerComponent::getFollowTarget);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setFollowTarget", &PCameraControllerComponent::setFollowTarget);
    ZIZUZ_SCRIPT_METHOD(descriptor, "lookAt", &PCameraControllerComponent::lookAt);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setPosition", &PCameraControllerComponent::setPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &PCameraControllerComponent::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "moveForward", &PCameraControllerComponent::moveForward);
    ZIZUZ_SCRIPT_METHOD(descriptor, "movePerpendicular", &PCameraControllerComponent::movePerpendicular);
    ZIZUZ_SCRIPT_METHOD(descriptor, "rotate", &PCameraControllerComponent::rotate);
}

PCameraControllerComponent::PCameraControllerComponent() : PScriptedComponent(getStaticClassDescriptor()) {}

void PCameraControllerComponent::updateCamera(float elapsedSeconds) {
    if (getScript() != nullptr) {
        return;
    }
    if (m_followTarget != nullptr) {
        // Column 2 is the target's local z axis; normalizing drops any scale in it, so the follow
        // camera receives a pure direction.
        const Math::Matrix4 target = m_followTarget->getMatrix().toMatrix4();
        // Without a physics world the camera stays where it was.
        const Math::Vector3 direction = Math::normalize(target.getCol(2).getXYZ());
        if (m_followPhysics.update(target.getTranslation(), direction, elapsedSeconds) == ZE_RESULT_NO_ERROR) {
            m_controller.setPosition(Math::Point3(m_followPhysics.getCameraPosition()));
            m_controller.lookAt(Math::Point3(m_followPhysics.getCameraTarget()));
        }
        // Returns even when the physics update failed, so free-fly input cannot move the camera
        // while a target is set.
        return;
    }
    // The hook is static, so one function serves every controller; it is null until
    // setFreeFlyInput sets it, and this step then does nothing.
    if (s_freeFlyInput != nullptr) {
        s_freeFlyInput(m_controller, elapsedSeconds, 1.0f, 1.0f);
    }
}

}  // namespace PGameplay
}  // namespace Zizuz
