// Physics models: the list of rigid bodies that one object puts into a world.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"

namespace Zizuz {
namespace PPhysics {

class PPhysicsRigidBody;
class PPhysicsWorld;

class PPhysicsModel : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PPhysicsModel() = default;
    // Leaves its world; its bodies stay, without a model.
    ~PPhysicsModel();
    PPhysicsModel(const PPhysicsModel&) = delete;
    PPhysicsModel& operator=(const PPhysicsModel&) = delete;

    // Takes the body from its old model and puts it at the head of this one's
    // list, in this model's world when it has one; the world's result.
    PResult addRigidBody(PPhysicsRigidBody& body);
    // Nothing when the body is not in the list.
    PResult removeRigidBody(PPhysicsRigidBody& body);
    // Unlinks the body from the list; false when it was not there.
    bool unlinkRigidBody(PPhysicsRigidBody& body);

    PPhysicsModel* m_next = nullptr;
    PPhysicsRigidBody* m_rigidBodies = nullptr;
    PPhysicsWorld* m_world = nullptr;
};

}  // namespace PPhysics
}  // namespace Zizuz
