// The character module.
#include "engine/statemachine/utility_character.h"

#include "engine/animation/network_instance.h"
#include "engine/animation/world_update.h"
#include "engine/core/object_model.h"
#include "engine/core/world.h"
#include "engine/physics/utility_physics.h"
#include "engine/statemachine/character_controller.h"
#include "engine/statemachine/physics_character_controller_component.h"

namespace Zizuz {
namespace PCharacter {

namespace {

// Completes the character classes at start-up and lets character animation take part in the
// world's network update. PUtilityCharacter::initialize starts the physics module, completes the
// classes, then registers addCharacterNetworks as a visitor. When that visitor is called with a
// world and a batch, it walks the world's character animation components and passes each one to
// addCharacterNetwork, which adds the component's network instance to the batch.
void addCharacterNetwork(void* base, PClassDescriptor*, void* user) {
    // A void pointer carries no type, so it goes to PBase first and down from there; a direct cast
    // to the component would skip any pointer adjustment between the bases.
    auto* component = static_cast<PCharacterAnimationComponent*>(static_cast<PComponent*>(static_cast<PBase*>(base)));
    (void)static_cast<PAnimation::PAnimationNetworkBatch*>(user)->add(&component->m_networkInstance);
}

// The character animation components' networks join the world's batch.
void addCharacterNetworks(PWorld& world, PAnimation::PAnimationNetworkBatch& batch) {
    // The batch travels as the untyped user pointer, so its type here must match the cast in
    // addCharacterNetwork.
    world.visitInstancesOfClass(PCharacterAnimationComponent::getStaticClassDescriptor(), &addCharacterNetwork,
                                &batch);
}

}  // namespace

PResult PUtilityCharacter::initialize() {
    // The physics character's classes come from the physics module.
    PPhysics::getUtilityPhysics().initialize();
    PClassDescriptor* classes[] = {
        PCharacterController::getStaticClassDescriptor(),
        PCharacterControllerComponent::getStaticClassDescriptor(),
        PCharacterAnimationConfig::getStaticClassDescriptor(),
        PCharacterAnimationTransportConfig::getStaticClassDescriptor(),
        PCharacterMotionGait::getStaticClassDescriptor(),
        PCharacterAnimationComponent::getStaticClassDescriptor(),
        POneShotAnimationCallbackData::getStaticClassDescriptor(),
        PPhysicsCharacterControllerComponent::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    // Registered after initializeClasses, because the visitor looks instances up by the descriptor
    // of PCharacterAnimationComponent, which that call completes.
    PAnimation::setCharacterNetworkVisitor(&addCharacterNetworks);
    return ZE_RESULT_NO_ERROR;
}

PUtilityCharacter& getUtilityCharacter() {
    static PUtilityCharacter module;
    return module;
}

}  // namespace PCharacter
}  // namespace Zizuz
