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

namespace Zizuz {

class PWorldMatrix;

namespace PAnimation {
class PAnimationClip;
class PAnimationSet;
}  // namespace PAnimation

namespace PScene {
class PNode;
}

namespace PCharacter {

// The frame a character moves in: a rotation about the up axis and three axes.
class PCharacterController : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PWorldMatrix* m_targetWorldMatrix = nullptr;
    PScene::PNode* m_targetNode = nullptr;
    float m_rotate = 0.0f;
    Math::Vector3 m_right = Math::Vector3::xAxis();
    Math::Vector3 m_forward = Math::Vector3::zAxis();
    Math::Vector3 m_up = Math::Vector3::yAxis();
};

class PCharacterControllerComponent : public PGameplay::PScriptedComponent {
    ZIZUZ_REFLECTED_CLASS();

    PCharacterControllerComponent() { m_componentType = getStaticClassDescriptor(); }

    // The controller's frame; without a controller setting does nothing and
    // reading gives zero.
    void setRotate(float rotate);
    float getRotate() const;
    void setRight(const Math::Vector3& right);
    Math::Vector3 getRight() const;
    void setForward(const Math::Vector3& forward);
    Math::Vector3 getForward() const;
    void setUp(const Math::Vector3& up);
    Math::Vector3 getUp() const;

    PCharacterController* m_controller = nullptr;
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
