// Camera controller components: a scripted component owning the free-fly
// controller that places a camera, moved each frame by its script, by the
// physics character camera trailing a target over the physics world its
// owner gives it, or by the application's free-fly input.
#pragma once

#include "engine/core/vector_math.h"
#include "engine/physics/camera/physics_character_camera.h"
#include "engine/scene/scripted_component.h"
#include "engine/scene/world_matrix_fly_controller.h"

namespace Zizuz {

class PCameraProjection;
class PWorldMatrix;

namespace PScene {
class PNode;
}

namespace PGameplay {

class PCameraControllerComponent : public PScriptedComponent {
    ZIZUZ_REFLECTED_CLASS();

    // The application's free-fly camera input: moves the controller from the
    // mouse and pad state over the elapsed time, scaled by the two factors.
    using PFreeFlyInput = void (*)(PWorldMatrixFlyController& controller, float elapsedSeconds, float movementFactor,
                                   float rotationFactor);
    static void setFreeFlyInput(PFreeFlyInput input) { s_freeFlyInput = input; }
    static PFreeFlyInput getFreeFlyInput() { return s_freeFlyInput; }

    PCameraControllerComponent();
    ~PCameraControllerComponent() override = default;

    // The world update's step, every frame: nothing while a script drives the
    // camera; else the follow camera when a target is set; else free-fly input.
    void updateCamera(float elapsedSeconds);

    // Script methods.
    PWorldMatrix* getFollowTarget() const { return m_followTarget; }
    void setFollowTarget(PWorldMatrix* target) { m_followTarget = target; }
    void lookAt(const Math::Vector3& point) { m_controller.lookAt(Math::Point3(point)); }
    void setPosition(const Math::Vector3& position) { m_controller.setPosition(Math::Point3(position)); }
    // Only the working matrix returns to identity; the camera stays where it is.
    void reset() { m_controller.initialize(); }
    void moveForward(float distance) { m_controller.moveForward(distance); }
    void movePerpendicular(float right, float up) { m_controller.pan(right, up); }
    void rotate(float yaw, float pitch) { m_controller.rotate(yaw, pitch); }

    PCameraProjection* m_camera = nullptr;
    bool m_isMainCamera = false;
    PWorldMatrix* m_followTarget = nullptr;
    PScene::PNode* m_nodeToUpdate = nullptr;
    PWorldMatrixFlyController m_controller;
    PPhysics::PPhysicsCharacterCamera m_followPhysics;

private:
    static inline PFreeFlyInput s_freeFlyInput = nullptr;
};

}  // namespace PGameplay
}  // namespace Zizuz
