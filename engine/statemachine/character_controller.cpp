// The character-controller classes.
#include "engine/statemachine/character_controller.h"

#include <cmath>

#include "engine/animation/animatable_component.h"
#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PCharacter {

Math::Matrix4 PCharacterController::getTargetTransform() const {
    if (m_targetNode != nullptr) {
        if (const PWorldMatrix* own = m_targetNode->getLocalToWorldMatrix(); own != nullptr) {
            return own->getMatrix().toMatrix4();
        }
        PMatrix4 world;
        return m_targetNode->computeWorldMatrix(world).toMatrix4();
    }
    if (m_targetWorldMatrix != nullptr) {
        return m_targetWorldMatrix->getMatrix().toMatrix4();
    }
    return Math::Matrix4::identity();
}

void PCharacterController::setTargetTransform(const Math::Matrix4& transform) {
    if (m_targetNode != nullptr) {
        m_targetNode->setMatricesForWorldMatrix(PMatrix4(transform));
    } else if (m_targetWorldMatrix != nullptr) {
        m_targetWorldMatrix->setMatrix(transform);
    }
}

namespace {

void moveAlong(PCharacterController& controller, int axis, float distance) {
    if (!controller.hasTarget()) {
        return;
    }
    const Math::Matrix4 m = controller.getTargetTransform();
    const Math::Vector3 translation = m.getTranslation() + m.getCol(axis).getXYZ() * distance;
    controller.setTargetTransform(Math::Matrix4(m.getCol(0), m.getCol(1), m.getCol(2), Math::Vector4(translation, 1.0f)));
}

}  // namespace

void PCharacterController::setRight(float distance) {
    m_right = distance;
    moveAlong(*this, 0, distance);
}

void PCharacterController::setUp(float distance) {
    m_up = distance;
    moveAlong(*this, 1, distance);
}

void PCharacterController::setForward(float distance) {
    m_forward = distance;
    moveAlong(*this, 2, distance);
}

void PCharacterController::setRotate(float angle) {
    m_rotate = angle;
    if (!hasTarget()) {
        return;
    }
    const Math::Matrix4 m = getTargetTransform();
    const Math::Vector3 up = Math::normalize(m.getCol(1).getXYZ());
    const Math::Vector3 facing = Math::normalize(-m.getCol(2).getXYZ());
    // A transform without an up or a facing axis has no turn to make.
    if (Math::lengthSqr(up) == 0.0f || Math::lengthSqr(facing) == 0.0f) {
        return;
    }
    const Math::Vector3 eye = m.getTranslation();
    const Math::Quat turn = Math::normalize(Math::Quat(up * std::sin(angle * 0.5f), std::cos(angle * 0.5f)));
    const Math::Vector3 turned = Math::rotate(turn, facing);
    setTargetTransform(makeLookAtMatrix(eye, eye + turned, up));
}

void PCharacterController::reset() {
    if (hasTarget()) {
        setTargetTransform(m_resetTransform.getMatrix().toMatrix4());
    }
}

void PCharacterController::resetToPoint(const Math::Point3& point) {
    if (!hasTarget()) {
        return;
    }
    const Math::Matrix4 m = getTargetTransform();
    setTargetTransform(Math::Matrix4(m.getCol(0), m.getCol(1), m.getCol(2), Math::Vector4(point)));
}

void PCharacterController::resetToTransform(const PMatrix4& transform) {
    if (hasTarget()) {
        setTargetTransform(transform.toMatrix4());
    }
}

PResult PCharacterControllerComponent::bindScript(PScripting::PScheduler* scheduler, PScripting::PScript* script,
                                                   lua_State* context) {
    (void)PScriptedComponent::bindScript(scheduler, script, context);
    PEntity* entity = getEntity();
    PWorldMatrix* world = entity != nullptr ? entity->m_worldMatrix : nullptr;
    m_controller.m_targetWorldMatrix = world;
    m_controller.m_resetTransform.setMatrix(world != nullptr ? world->getMatrix().toMatrix4()
                                                             : Math::Matrix4::identity());
    return startScript(nullptr);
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
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &PCharacterControllerComponent::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "resetToPoint", &PCharacterControllerComponent::resetToPoint);
    ZIZUZ_SCRIPT_METHOD(descriptor, "resetToTransform", &PCharacterControllerComponent::resetToTransform);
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
