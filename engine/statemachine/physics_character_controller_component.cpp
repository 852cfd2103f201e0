// The physics character controller component.
#include "engine/statemachine/physics_character_controller_component.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/entity.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PCharacter {

namespace {

bool sameScale(const Math::Vector3& a, const Math::Vector3& b) {
    // A NaN compares unequal and so counts as a change.
    return a.getX() == b.getX() && a.getY() == b.getY() && a.getZ() == b.getZ();
}

Math::Vector3 axisLengths(const Math::Matrix4& m) {
    return Math::Vector3(Math::length(m.getCol(0).getXYZ()), Math::length(m.getCol(1).getXYZ()),
                         Math::length(m.getCol(2).getXYZ()));
}

}  // namespace

PResult PPhysicsCharacterControllerComponent::bindScript(PScripting::PScheduler* scheduler,
                                                          PScripting::PScript* script, lua_State* context) {
    (void)PScriptedComponent::bindScript(scheduler, script, context);
    PEntity* entity = getEntity();
    PWorldMatrix* world = entity != nullptr ? entity->m_worldMatrix : nullptr;
    Math::Vector3 scale;
    if (m_targetNode != nullptr) {
        m_controller.m_targetNode = m_targetNode;
        scale = axisLengths(m_targetNode->getLocalMatrix().toMatrix4());
    } else if (world == nullptr) {
        m_controller.m_targetWorldMatrix = nullptr;
        return ZE_RESULT_NO_ERROR;
    } else {
        m_controller.m_targetWorldMatrix = world;
        scale = axisLengths(world->getMatrix().toMatrix4());
    }
    if (!sameScale(scale, m_controller.m_scale)) {
        m_controller.m_scale = scale;
        m_controller.setScale(scale);
    }
    rebuild();
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsCharacterControllerComponent::rebuild() {
    if (m_physicsWorld == nullptr || !m_enabled) {
        return;
    }
    // The Bullet world belongs to a step in flight until it was waited for.
    (void)m_physicsWorld->waitForPendingStep();
    (void)m_physicsWorld->removeCharacterController(m_controller);
    m_controller.releaseBulletController();
    m_controller.m_world = nullptr;
    m_enabled = false;
    const PEntity* entity = getEntity();
    if ((entity != nullptr && entity->m_worldMatrix != nullptr) || m_targetNode != nullptr) {
        const PResult added = m_physicsWorld->addCharacterController(m_controller);
        if (added != ZE_RESULT_NO_ERROR) {
            logPrintf(2, "PPhysicsCharacterControllerComponent: the character could not join the physics world (%u)\n",
                      static_cast<unsigned>(added));
        }
        m_enabled = true;
    }
}

void PPhysicsCharacterControllerComponent::setStartPosition(const Math::Point3& position) {
    m_controller.m_startPosition = position;
    rebuild();
}

Math::Vector3 PPhysicsCharacterControllerComponent::getCurrentPosition() const {
    return m_controller.m_controller != nullptr ? m_controller.getPosition() : Math::Vector3::zero();
}

PResult PPhysicsCharacterControllerComponent::update(float deltaTime) {
    if (deltaTime == 0.0f) {
        return ZE_RESULT_NO_ERROR;
    }
    return m_controller.move(deltaTime, nullptr);
}

ZIZUZ_DEFINE_CLASS(PPhysicsCharacterControllerComponent, PClassDescriptorConcrete, PGameplay::PScriptedComponent,
                   "PPhysicsCharacterControllerComponent")
void PPhysicsCharacterControllerComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerComponent, m_targetNode, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerComponent, m_controller, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerComponent, m_physicsWorld, 0);
    ZIZUZ_DATA_MEMBER(PPhysicsCharacterControllerComponent, m_enabled, 0);
    using C = PPhysicsCharacterControllerComponent;
    ZIZUZ_SCRIPT_METHOD(descriptor, "setStartPosition", &C::setStartPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getStartPosition", &C::getStartPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRotate", &C::setRotate);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getRotate", &C::getRotate);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setRight", &C::setRight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getRight", &C::getRight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setForward", &C::setForward);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getForward", &C::getForward);
    ZIZUZ_SCRIPT_METHOD(descriptor, "jump", &C::jump);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getIsOnGround", &C::getIsOnGround);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCurrentPosition", &C::getCurrentPosition);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getVelocity", &C::getVelocity);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaxSlopeAngle", &C::getMaxSlopeAngle);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getJumpHeight", &C::getJumpHeight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCapsuleHeight", &C::getCapsuleHeight);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getCapsuleRadius", &C::getCapsuleRadius);
    ZIZUZ_SCRIPT_METHOD(descriptor, "update", &C::update);
    ZIZUZ_SCRIPT_METHOD(descriptor, "reset", &C::reset);
    ZIZUZ_SCRIPT_METHOD(descriptor, "resetToPoint", &C::resetToPoint);
}

}  // namespace PCharacter
}  // namespace Zizuz
