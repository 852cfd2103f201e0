// The character-controller classes as the character module registers them:
// the controller's frame, its component, the animation configuration with
// its transports and gaits, the animation component and its one-shot
// callback record. Moving and animating characters is the character system's;
// these are the reflected shells it fills in, with the frame accessors scripts
// use.
#pragma once

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"
#include "engine/scene/scripted_component.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {

namespace PAnimation {
class PAnimationClip;
class PAnimationSet;
}  // namespace PAnimation

namespace PScene {
class PNode;
}

namespace PCharacter {

// A kinematic controller: it moves and turns its target (a node, else a world
// matrix) directly by the steps scripts give it, and records the last step
// of each kind.
class PCharacterController : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterController() = default;

    // The target's world transform; the identity without a target.
    Math::Matrix4 getTargetTransform() const;
    void setTargetTransform(const Math::Matrix4& transform);
    // Along the target's own (unnormalised) axes.
    void setRight(float distance);
    void setUp(float distance);
    void setForward(float distance);
    // Turns about the target's own up axis, from its current facing; the
    // rebuilt transform is rigid, so any scale goes.
    void setRotate(float angle);
    void reset();
    void resetToPoint(const Math::Point3& point);
    void resetToTransform(const PMatrix4& transform);
    bool hasTarget() const { return m_targetNode != nullptr || m_targetWorldMatrix != nullptr; }

    PWorldMatrix m_resetTransform;
    PWorldMatrix* m_targetWorldMatrix = nullptr;
    PScene::PNode* m_targetNode = nullptr;
    float m_rotate = 0.0f;
    float m_right = 0.0f;
    float m_forward = 0.0f;
    float m_up = 0.0f;
};

class PCharacterControllerComponent : public PGameplay::PScriptedComponent {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterControllerComponent() : PScriptedComponent(getStaticClassDescriptor()) {}

    // Starts the script, binds the controller to the entity's world matrix
    // (capturing it as the reset transform) and starts the script once more.
    PResult bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script, lua_State* context) override;

    // Script methods, forwarded to the controller.
    void setRotate(float angle) { m_controller.setRotate(angle); }
    float getRotate() const { return m_controller.m_rotate; }
    void setRight(float distance) { m_controller.setRight(distance); }
    float getRight() const { return m_controller.m_right; }
    void setForward(float distance) { m_controller.setForward(distance); }
    float getForward() const { return m_controller.m_forward; }
    void setUp(float distance) { m_controller.setUp(distance); }
    float getUp() const { return m_controller.m_up; }
    void reset() { m_controller.reset(); }
    void resetToPoint(const Math::Point3& point) { m_controller.resetToPoint(point); }
    void resetToTransform(const PMatrix4& transform) { m_controller.resetToTransform(transform); }

    PCharacterController m_controller;
};

class PCharacterMotionGait : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimation::PAnimationClip* m_animClip = nullptr;
    float m_animSpeedLimit = 0.0f;
    float m_speedAdjust = 0.0f;
    float m_speedMultiplier = 1.0f;
};

class PCharacterAnimationTransportConfig : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PArray<PCharacterMotionGait*> m_gaits;
    PArray<PAnimation::PAnimationClip*> m_idleAnimClips;
    float m_motionAnimSpeedScale = 1.0f;
};

class PCharacterAnimationConfig : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimation::PAnimationSet* m_animationSet = nullptr;
    float m_motionAnimBlendInterval = 0.0f;
    float m_animIdleBlendInterval = 0.0f;
    float m_animIdleSpeedThreshold = 0.0f;
    float m_animIdleTimeout = 0.0f;
    PArray<PCharacterAnimationTransportConfig*> m_transports;
};

class PCharacterAnimationComponent : public PGameplay::PScriptedComponent {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterAnimationComponent() { m_componentType = getStaticClassDescriptor(); }

    PCharacterAnimationConfig* m_config = nullptr;
    PScene::PNode* m_motionNode = nullptr;
};

class POneShotAnimationCallbackData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterAnimationComponent* m_characterAnimationComponent = nullptr;
};

}  // namespace PCharacter

}  // namespace Zizuz
