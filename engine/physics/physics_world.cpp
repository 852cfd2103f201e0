// Physics worlds: their registration, the membership of models, bodies and
// character controllers, and the bring-up of worlds loaded from clusters.
#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cyclic_list.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/physics/bullet_character_controller.h"
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_interface.h"
#include "engine/physics/physics_model.h"
#include "engine/scene/live_objects.h"
#include "engine/physics/physics_class_layers.h"

namespace Zizuz {
namespace PPhysics {

namespace {

// Loaded lists are followed by their next pointers until null, so a circle would keep a walk from
// ending. The model list is tested first because the loop over its bodies relies on it.
bool hasCyclicLists(const PPhysicsWorld& world) {
    auto nextModel = [](PPhysicsModel* model) { return model->m_next; };
    if (isCyclic(world.m_models, nextModel)) {
        return true;
    }
    for (PPhysicsModel* model = world.m_models; model != nullptr; model = model->m_next) {
        if (isCyclic(model->m_rigidBodies, [](PPhysicsRigidBody* body) { return body->m_next; })) {
            return true;
        }
    }
    // The kinematic list has its own link, m_nextKinematicRigidBody, so a body can be in it and in
    // its model's list at once, and each has to be tested.
    return isCyclic(world.m_kinematicRigidBodies,
                    [](PPhysicsRigidBody* body) { return body->m_nextKinematicRigidBody; }) ||
           isCyclic(world.m_characterControllers,
                    [](PPhysicsCharacterControllerBase* controller) { return controller->m_next; });
}

// The steps of adding a loaded body to its world; false ends the world's bring-up.
bool bringUpBody(PPhysicsWorld& world, PPhysicsModel& model, PPhysicsRigidBody& body) {
    if (world.m_bulletWorld != nullptr) {
        body.removeFromBulletWorld();
    }
    // The flag is lowered while the body is rebuilt and put back on both ways out, so a failure
    // does not turn an enabled body into a disabled one.
    const bool wasEnabled = body.m_enabled;
    if (wasEnabled) {
        body.removeFromBulletWorld();
        body.m_enabled = false;
    }
    // Both links are set before addToBulletWorld, which is called without a world and so has to
    // find it from the body.
    body.m_model = &model;
    model.m_world = &world;
    // The Bullet body is made first. If that fails, the second half is skipped and no Bullet world
    // is created on behalf of this body.
    if ((body.m_bulletBody == nullptr && body.createBulletBody() != ZE_RESULT_NO_ERROR) ||
        (world.m_bulletWorld == nullptr && world.createBulletWorld() != ZE_RESULT_NO_ERROR)) {
        // Built or not, the body still means to be in its world.
        body.m_enabled = wasEnabled;
        return false;
    }
    if (wasEnabled) {
        body.addToBulletWorld();
        // Wakes the body, so it takes part in simulation at once even if Bullet had marked it as
        // sleeping.
        body.m_bulletBody->activate();
        body.m_enabled = true;
    }
    return true;
}

// Loaded worlds build their Bullet objects, then add their bodies.
class PPhysicsWorldClassDescriptor : public PClassDescriptorConcrete<PPhysicsWorld> {
public:
    using PClassDescriptorConcrete<PPhysicsWorld>::PClassDescriptorConcrete;

    // Runs over the worlds in the list. A return inside the lambda ends the work on one world and
    // the next is still visited, so one bad world does not hold up the others.
    PResult fixupInstances(PInstanceList* list, PClassDescriptor*, PClassDescriptor*) override {
        const bool initialized = getPhysicsInterface().m_initialized != 0;
        forEachLiveObject<PPhysicsWorld>(list, [initialized](PPhysicsWorld& world) {
            if (hasCyclicLists(world)) {
                logPrintf(1, "A loaded physics world has a list that runs in a circle; it is not brought up\n");
                return;
            }
            // Stands after the test for circles, so a damaged world is reported even when physics
            // has not been started.
            if (!initialized) {
                return;
            }
            // The result is not needed here: bringUpBody sees a world that is still missing, tries
            // again and stops if that fails too.
            world.createBulletWorld();
            for (PPhysicsModel* model = world.m_models; model != nullptr; model = model->m_next) {
                bool complete = true;
                // The flag is tested before the next body is used, so the walk stops at the first
                // body that cannot be brought up.
                for (PPhysicsRigidBody* body = model->m_rigidBodies; complete && body != nullptr;
                     body = body->m_next) {
                    complete = bringUpBody(world, *model, *body);
                }
                // Also covers a model without bodies, for which bringUpBody did not run. A model
                // that failed gets its link too, but the models after it are not reached.
                model->m_world = &world;
                if (!complete) {
                    return;
                }
            }
        });
        // Reported even when a world was skipped or stopped halfway; such a world is left as it is
        // and does not fail the load.
        return ZE_RESULT_NO_ERROR;
    }
    // Scripts that hand a world over keep the world they have: a copy would
    // share its Bullet objects.
    void getValueFromScriptContext(lua_State* context, void*) override {
        ::Zizuz::PInternal::getObjectReferenceFromScript(this, context);
    }
};

}  // namespace

// Unhooks models, bodies and controllers but deletes none of them: they are linked by the world,
// not owned by this destructor. The pending step is awaited first, because it may still be using
// the Bullet objects.
PPhysicsWorld::~PPhysicsWorld() {
    waitForPendingStep();
    for (PPhysicsModel* model = m_models; model != nullptr; model = model->m_next) {
        for (PPhysicsRigidBody* body = model->m_rigidBodies; body != nullptr; body = body->m_next) {
            // A body that answers with another world is left where it is. The model's link is
            // cleared after this loop, since the bodies are still being asked for their world.
            if (body->getWorld() == this) {
                body->removeFromBulletWorld();
            }
        }
        model->m_world = nullptr;
    }
    while (PPhysicsCharacterControllerBase* base = m_characterControllers) {
        // The list is typed by the base class, so this cast relies on the listed objects being
        // full character controllers.
        auto* controller = static_cast<PPhysicsCharacterController*>(base);
        // The head moves on before the controller's own link is cleared; the other order would
        // lose the rest of the list.
        m_characterControllers = controller->m_next;
        controller->m_next = nullptr;
        controller->detachFromBulletWorld();
        controller->m_world = nullptr;
    }
}

PResult PPhysicsWorld::prepareAddModel(PPhysicsModel& model) {
    // Refuses a model that is already here, and also one in another world object that shares this
    // Bullet world. Two worlds without a Bullet world do not count as sharing one.
    if (model.m_world != nullptr &&
        (model.m_world == this || (m_bulletWorld != nullptr && model.m_world->m_bulletWorld == m_bulletWorld))) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Created before the model leaves its old world, so a failure here returns with the model
    // still where it was.
    if (m_bulletWorld == nullptr) {
        const PResult result = createBulletWorld();
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    if (model.m_world != nullptr) {
        model.m_world->removeModel(model);
    }
    // Pushed at the front: after adding A and then B the list reads B, A. The model's bodies are
    // not attached by this method, just its link and world are set.
    model.m_next = m_models;
    m_models = &model;
    model.m_world = this;
    return ZE_RESULT_NO_ERROR;
}

void PPhysicsWorld::removeBodyFromBulletWorld(PPhysicsRigidBody& body) {
    if (m_bulletWorld != nullptr && body.m_bulletBody != nullptr) {
        // Bullet keeps the body's place in its world's object array, or -1 outside a world. The
        // index alone does not tell which world: a body at 3 in another world would match slot 3
        // here, so the slot's pointer is compared before removing.
        const int index = body.m_bulletBody->getWorldArrayIndex();
        if (index >= 0 && index < m_bulletWorld->getNumCollisionObjects() &&
            m_bulletWorld->getCollisionObjectArray()[index] == body.m_bulletBody) {
            m_bulletWorld->removeRigidBody(body.m_bulletBody);
        }
    }
}

// Waits for the running step before touching Bullet's arrays. On failure the enabled flag is
// restored, but the body has already been taken out of the Bullet world.
PResult PPhysicsWorld::attachRigidBody(PPhysicsRigidBody& body) {
    waitForPendingStep();
    removeBodyFromBulletWorld(body);
    const bool wasEnabled = body.m_enabled;
    if (wasEnabled) {
        body.removeFromBulletWorld();
        body.m_enabled = false;
    }
    // An existing Bullet body is reused. The world is created just when the body step succeeded,
    // so the first error is the one returned.
    PResult result = body.m_bulletBody == nullptr ? body.createBulletBody() : ZE_RESULT_NO_ERROR;
    if (result == ZE_RESULT_NO_ERROR && m_bulletWorld == nullptr) {
        result = createBulletWorld();
    }
    if (result != ZE_RESULT_NO_ERROR) {
        body.m_enabled = wasEnabled;
        return result;
    }
    if (wasEnabled) {
        // m_enabled was lowered above, so setEnabled starts from a disabled body and has a change
        // to carry out.
        body.setEnabled(true, false);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PPhysicsWorld::addRigidBody(PPhysicsRigidBody& body) {
    const PResult result = attachRigidBody(body);
    if (body.m_model != nullptr) {
        // Set whether or not attaching succeeded, so the model still names this world after an
        // error, and just the joining below depends on the result. A body without a model stops
        // after attachRigidBody.
        body.m_model->m_world = this;
        if (result == ZE_RESULT_NO_ERROR && body.m_enabled) {
            // The model's world was only now set: the body joins it.
            body.addToBulletWorld();
        }
    }
    return result;
}

PResult PPhysicsWorld::removeRigidBody(PPhysicsRigidBody& body) {
    waitForPendingStep();
    // Compares Bullet worlds, not world objects, so a body reached through another object that
    // shares the Bullet world is removed too. A body from elsewhere is ignored and the answer is
    // still no error.
    if (body.getWorld() != nullptr && body.getWorld()->m_bulletWorld == m_bulletWorld) {
        removeBodyFromBulletWorld(body);
    }
    return ZE_RESULT_NO_ERROR;
}

// Works on the world the model names, which need not be the one the call was made on.
// prepareAddModel uses this to take a model out of its former world.
PResult PPhysicsWorld::removeModel(PPhysicsModel& model) {
    if (model.m_world == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PPhysicsWorld& world = *model.m_world;
    world.waitForPendingStep();
    // Walks the links themselves, so the head needs no case of its own. Taking B from A, B, C:
    // link ends at A's m_next, which then receives C.
    for (PPhysicsModel** link = &world.m_models; *link != nullptr; link = &(*link)->m_next) {
        if (*link == &model) {
            *link = model.m_next;
            model.m_next = nullptr;
            break;
        }
    }
    for (PPhysicsRigidBody* body = model.m_rigidBodies; body != nullptr; body = body->m_next) {
        // The body leaves the kinematic list and the Bullet world before its model link is
        // cleared. The bodies stay in the model's own list.
        body->unlinkFromKinematicList();
        world.removeBodyFromBulletWorld(*body);
        body->m_model = nullptr;
    }
    model.m_world = nullptr;
    return ZE_RESULT_NO_ERROR;
}

// Needs m_bulletWorld, the ghost object and the Bullet controller to exist; addCharacterController
// makes sure of the world and the controller before it calls this. Detaching first keeps a
// controller from being added twice.
void PPhysicsWorld::attachCharacterController(PPhysicsCharacterController& controller) {
    controller.detachFromBulletWorld();
    // Bullet wants the group as a bit while the mask array is indexed by its number: group 2 gives
    // the bit 1 << 2 = 4 and the mask m_collisionMasks[2].
    m_bulletWorld->addCollisionObject(controller.m_ghostObject, 1 << PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER,
                                      m_collisionMasks[PCollisionGroup::ZE_COLLISIONGROUP_CHARACTER]);
    // Makes Bullet call the controller in each simulation step; the ghost object alone just
    // gathers overlaps.
    m_bulletWorld->addAction(controller.m_controller);
    controller.m_attachedWorld = m_bulletWorld;
}

PResult PPhysicsWorld::addCharacterController(PPhysicsCharacterController& controller) {
    for (PPhysicsCharacterControllerBase* listed = m_characterControllers; listed != nullptr;
         listed = listed->m_next) {
        // Adding a listed controller again would break the list: if it were the head, its m_next
        // would be set to itself and walks would not end.
        if (listed == &controller) {
            return ZE_RESULT_NO_ERROR;
        }
    }
    waitForPendingStep();
    PResult result = controller.m_controller == nullptr ? controller.createBulletController() : ZE_RESULT_NO_ERROR;
    if (result == ZE_RESULT_NO_ERROR && m_bulletWorld == nullptr) {
        result = createBulletWorld();
    }
    // Nothing has been linked yet, so after a failure the controller is still in its former world,
    // if it had one.
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Must come before m_next is overwritten, because the old world's list runs through the same
    // field and would lose the entries behind this controller.
    if (controller.m_world != nullptr && controller.m_world != this) {
        controller.m_world->removeCharacterController(controller);
    }
    controller.m_next = m_characterControllers;
    m_characterControllers = &controller;
    controller.m_world = this;
    // Comes last, when the controller exists, has left its old world and m_bulletWorld is known to
    // be set.
    attachCharacterController(controller);
    return ZE_RESULT_NO_ERROR;
}

// A controller that is not in this world's list is left untouched, and the answer is no error all
// the same. The wait for the pending step happens just when there is something to remove.
PResult PPhysicsWorld::removeCharacterController(PPhysicsCharacterController& controller) {
    for (PPhysicsCharacterControllerBase** link = &m_characterControllers; *link != nullptr;
         link = &(*link)->m_next) {
        if (*link == &controller) {
            waitForPendingStep();
            *link = controller.m_next;
            controller.m_next = nullptr;
            controller.detachFromBulletWorld();
            controller.m_world = nullptr;
            break;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Opens the pair in both directions, since Bullet's default filter lets two objects collide when
// each one's group is in the other's mask. Numbers out of range are ignored without an error.
PResult PPhysicsWorld::enableCollisionBetweenGroups(std::uint32_t groupA, std::uint32_t groupB) {
    if (groupA < PPhysicsRigidBodyBase::kCollisionGroupCount && groupB < PPhysicsRigidBodyBase::kCollisionGroupCount) {
        // For groups 2 and 5, mask 2 gains 1 << 5 = 32 and mask 5 gains 1 << 2 = 4. The cast
        // brings the widened result back to the 16 bits stored. A character controller is given
        // its mask when it is attached.
        m_collisionMasks[groupA] = static_cast<std::uint16_t>(m_collisionMasks[groupA] | (1u << groupB));
        m_collisionMasks[groupB] = static_cast<std::uint16_t>(m_collisionMasks[groupB] | (1u << groupA));
    }
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PPhysicsWorldBase, PClassDescriptorAbstract, PBase, "PPhysicsWorldBase")
void PPhysicsWorldBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PPhysicsWorldBase, m_gravity, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsWorldBase, m_timeStep, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsWorldBase, m_worldMin, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsWorldBase, m_worldMax, kHidden);
    // The list heads are reflected along with the settings; fixupInstances starts from them when
    // it checks a loaded world and brings up its models.
    ZIZUZ_DATA_MEMBER(PPhysicsWorldBase, m_models, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsWorldBase, m_characterControllers, kHidden);
    ZIZUZ_DATA_MEMBER(PPhysicsWorldBase, m_kinematicRigidBodies, kHidden);
}

ZIZUZ_PHYSICS_LAYER(PPhysicsWorldBullet, PClassDescriptorAbstract, PPhysicsWorldBase)

::Zizuz::PClassDescriptor* PPhysicsWorld::getStaticClassDescriptor() {
    // Written out instead of using the layer macro, so that the world gets the descriptor class
    // above with its own fixupInstances and script reference handling. The static is built at the
    // first call, and later calls return the same descriptor.
    static PStaticClassRegistration<PPhysicsWorldClassDescriptor, PPhysicsWorld, PPhysicsWorldBullet> registration(
        "PPhysicsWorld", &PPhysicsWorld::describeClass);
    return &registration.m_descriptor;
}
void PPhysicsWorld::describeClass(PClassDescriptor* descriptor) {
    // The strings are the names under which scripts find these methods, so changing one breaks the
    // scripts that use it even though the C++ still compiles.
    ZIZUZ_SCRIPT_METHOD(descriptor, "castRayFromScript", &PPhysicsWorld::castRayFromScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "castRayFromScriptWithCollisionGroup",
                        &PPhysicsWorld::castRayFromScriptWithCollisionGroup);
    ZIZUZ_SCRIPT_METHOD(descriptor, "castSphereFromScript", &PPhysicsWorld::castSphereFromScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "castSphereFromScriptWithCollisionGroup",
                        &PPhysicsWorld::castSphereFromScriptWithCollisionGroup);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addAsyncRaycastFromScriptWithCollisionGroup",
                        &PPhysicsWorld::addAsyncRaycastFromScriptWithCollisionGroup);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAsyncRaycastResultFromScript", &PPhysicsWorld::getAsyncRaycastResultFromScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addSphereShapecastFromScriptWithCollisionGroup",
                        &PPhysicsWorld::addSphereShapecastFromScriptWithCollisionGroup);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAsyncSphereShapecastResultFromScript",
                        &PPhysicsWorld::getAsyncSphereShapecastResultFromScript);
}

}  // namespace PPhysics
}  // namespace Zizuz
