// The physics character a model brings in its cluster: a copy of it in the
// owner's cluster carries the model's root through the model's physics world.
#include "engine/physics/physics_character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "framework/animation/dae_controller.h"
#include "framework/animation/dae_objects.h"
#include "framework/core/text_helpers.h"

using namespace Zizuz;
using namespace Zizuz::PPhysics;

void FDaeController::createCharacterController(PCluster* source) {
    const PPhysicsCharacterController* from = FDaeObjects::firstObject<PPhysicsCharacterController>(source);
    // Without a world nothing would ever move the character, and the object
    // that follows its model would stand still.
    if (from == nullptr || m_physicsWorld == nullptr || m_rootNode == nullptr || m_characterController != nullptr) {
        return;
    }
    PPhysicsCharacterController* controller = FDaeObjects::createOne<PPhysicsCharacterController>(m_cluster);
    if (controller == nullptr) {
        frameworkLog(1, "FDaeController: no room for the model's character controller\n");
        return;
    }
    // The settings only: the source's links and Bullet objects stay its own.
    // It starts where the model stands.
    controller->m_startPosition = Math::Point3(m_rootNode->m_localMatrix.toMatrix4().getTranslation());
    controller->m_scale = from->m_scale;
    controller->m_gravity = from->m_gravity;
    controller->m_graphicsOffset = from->m_graphicsOffset;
    controller->m_invGraphicsOffset = from->m_invGraphicsOffset;
    controller->m_rotate = from->m_rotate;
    controller->m_right = from->m_right;
    controller->m_forward = from->m_forward;
    controller->m_velocity = from->m_velocity;
    controller->m_maxSlopeAngle = from->m_maxSlopeAngle;
    controller->m_jumpHeight = from->m_jumpHeight;
    controller->m_height = from->m_height;
    controller->m_radius = from->m_radius;
    controller->m_turnRate = from->m_turnRate;
    controller->m_steeringMode = from->m_steeringMode;
    controller->m_targetNode = m_rootNode;
    // The model's own bodies (a field character's cylinder among them) move
    // with the character and would push it forever; others still hit them.
    controller->m_ignoredBodies = &m_physicsBodies;
    const PResult added = m_physicsWorld->addCharacterController(*controller);
    if (added != ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "FDaeController: the model's character controller could not join the physics world (%u)\n",
                     static_cast<unsigned>(added));
        (void)FDaeObjects::deleteOne(m_cluster, controller);
        return;
    }
    // The owner places it with the model (ObjectBase::updateModelMatrix).
    m_characterController = controller;
}
