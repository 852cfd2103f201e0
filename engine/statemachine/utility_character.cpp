// The character module.
#include "engine/statemachine/utility_character.h"

#include "engine/core/object_model.h"
#include "engine/physics/utility_physics.h"
#include "engine/statemachine/character_controller.h"
#include "engine/statemachine/physics_character_controller_component.h"

namespace Zizuz {
namespace PCharacter {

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
    return ZE_RESULT_NO_ERROR;
}

PUtilityCharacter& getUtilityCharacter() {
    static PUtilityCharacter module;
    return module;
}

}  // namespace PCharacter
}  // namespace Zizuz
