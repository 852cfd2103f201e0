// Physics models and their body lists.
#include "engine/physics/physics_model.h"

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/physics/physics_rigid_body.h"
#include "engine/physics/physics_world.h"

namespace Zizuz {
namespace PPhysics {

PPhysicsModel::~PPhysicsModel() {
    // Kept in a local because the loop below still needs the world after removeModel has run.
    PPhysicsWorld* world = m_world;
    if (world != nullptr) {
        world->removeModel(*this);
    }
    while (PPhysicsRigidBody* body = m_rigidBodies) {
        m_rigidBodies = body->m_next;
        body->m_next = nullptr;
        body->m_model = nullptr;
        // The body has to leave the kinematic list here: once m_model is null its getWorld returns
        // null, so its own unlinkFromKinematicList would have no list to search.
        if (world != nullptr) {
            for (PPhysicsRigidBody** link = &world->m_kinematicRigidBodies; *link != nullptr;
                 link = &(*link)->m_nextKinematicRigidBody) {
                if (*link == body) {
                    *link = body->m_nextKinematicRigidBody;
                    body->m_nextKinematicRigidBody = nullptr;
                    break;
                }
            }
        }
    }
}

bool PPhysicsModel::unlinkRigidBody(PPhysicsRigidBody& body) {
    // Walks the links rather than the bodies, so the head is cut out the same way as a later body.
    for (PPhysicsRigidBody** link = &m_rigidBodies; *link != nullptr; link = &(*link)->m_next) {
        if (*link == &body) {
            *link = body.m_next;
            body.m_next = nullptr;
            return true;
        }
    }
    return false;
}

PResult PPhysicsModel::addRigidBody(PPhysicsRigidBody& body) {
    // A body already in this model takes the same path: it is unlinked and put back at the head,
    // so it is not listed twice.
    if (PPhysicsModel* previous = body.m_model) {
        if (PPhysicsWorld* world = previous->m_world) {
            // Never left in another Bullet world: one body is in one world at a time.
            world->waitForPendingStep();
            // Finds the world through m_model, so it must run before m_model changes below.
            body.removeFromBulletWorld();
        }
        previous->unlinkRigidBody(body);
    }
    body.m_next = m_rigidBodies;
    m_rigidBodies = &body;
    body.m_model = this;
    return m_world != nullptr ? m_world->addRigidBody(body) : ZE_RESULT_NO_ERROR;
}

PResult PPhysicsModel::removeRigidBody(PPhysicsRigidBody& body) {
    // A body that is not in this list keeps its m_model, which may name another model.
    if (unlinkRigidBody(body)) {
        body.m_model = nullptr;
    }
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PPhysicsModel, PClassDescriptorConcrete, PBase, "PPhysicsModel")
void PPhysicsModel::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsModel, m_next, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsModel, m_rigidBodies, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsModel, m_world, PClassMember::kFlagHidden);
}

}  // namespace PPhysics
}  // namespace Zizuz
