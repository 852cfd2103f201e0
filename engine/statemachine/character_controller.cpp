// The character-controller classes.
#include "engine/statemachine/character_controller.h"

#include "engine/animation/animatable_component.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PCharacter {

void PCharacterControllerComponent::setRotate(float rotate) {
    if (m_controller != nullptr) {
        m_controller->m_rotate = rotate;
    }
}

float PCharacterControllerComponent::getRotate() const {
    return m_controller != nullptr ? m_controller->m_rotate : 0.0f;
}

void PCharacterControllerComponent::setRight(const Math::Vector3& right) {
    if (m_controller != nullptr) {
        m_controller->m_right = right;
    }
}

Math::Vector3 PCharacterControllerComponent::getRight() const {
    return m_controller != nullptr ? m_controller->m_right : Math::Vector3::zero();
}

void PCharacterControllerComponent::setForward(const Math::Vector3& forward) {
    if (m_controller != nullptr) {
        m_controller->m_forward = forward;
    }
}

Math::Vector3 PCharacterControllerComponent::getForward() const {
    return m_controller != nullptr ? m_controller->m_forward : Math::Vector3::zero();
}

void PCharacterControllerComponent::setUp(const Math::Vector3& up) {
    if (m_controller != nullptr) {
        m_controller->m_up = up;
    }
}

Math::Vector3 PCharacterControllerComponent::getUp() const {
    return m_controller != nullptr ? m_controller->m_up : Math::Vector3::zero();
}

ZIZUZ_DEFINE_CLASS(PCharacterController, PClassDescriptorConcrete, PBase, "PCharacterController")
void PCharacterController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterController, m_targetWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_targetNode, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_rotate, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_right, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_forward, 0);
    ZIZUZ_DATA_MEMBER(PCharacterController, m_up, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterControllerComponent, PClassDescriptorConcrete, PGameplay::PScriptedComponent,
                   "PCharacterControllerComponent")
void PCharacterControllerComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterControllerComponent, m_controller, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRotate", &PCharacterControllerComponent::setRotate);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getRotate", &PCharacterControllerComponent::getRotate);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRight", &PCharacterControllerComponent::setRight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getRight", &PCharacterControllerComponent::getRight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setForward", &PCharacterControllerComponent::setForward);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getForward", &PCharacterControllerComponent::getForward);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setUp", &PCharacterControllerComponent::setUp);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getUp", &PCharacterControllerComponent::getUp);
}

ZIZUZ_DEFINE_CLASS(PCharacterAnimationConfig, PClassDescriptorConcrete, PBase, "PCharacterAnimationConfig")
void PCharacterAnimationConfig::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animationSet, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_motionAnimBlendInterval, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animIdleBlendInterval, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animIdleSpeedThreshold, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_animIdleTimeout, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationConfig, m_transports, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterAnimationTransportConfig, PClassDescriptorConcrete, PBase,
                   "PCharacterAnimationTransportConfig")
void PCharacterAnimationTransportConfig::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterAnimationTransportConfig, m_gaits, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationTransportConfig, m_idleAnimClips, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationTransportConfig, m_motionAnimSpeedScale, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterMotionGait, PClassDescriptorConcrete, PBase, "PCharacterMotionGait")
void PCharacterMotionGait::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_animClip, 0);
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_animSpeedLimit, 0);
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_speedAdjust, 0);
    ZIZUZ_DATA_MEMBER(PCharacterMotionGait, m_speedMultiplier, 0);
}

ZIZUZ_DEFINE_CLASS(PCharacterAnimationComponent, PClassDescriptorConcrete, PGameplay::PScriptedComponent,
                   "PCharacterAnimationComponent")
void PCharacterAnimationComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PCharacterAnimationComponent, m_config, 0);
    ZIZUZ_DATA_MEMBER(PCharacterAnimationComponent, m_motionNode, 0);
}

ZIZUZ_DEFINE_CLASS(POneShotAnimationCallbackData, PClassDescriptorConcrete, PBase, "POneShotAnimationCallbackData")
void POneShotAnimationCallbackData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POneShotAnimationCallbackData, m_characterAnimationComponent, 0);
}

}  // namespace PCharacter

}  // namespace Zizuz
