// The character module.
#include "engine/statemachine/utility_character.h"

#include "engine/statemachine/character_controller.h"
#include "engine/core/object_model.h"

namespace Zizuz {
namespace PCharacter {

PResult PUtilityCharacter::initialize() {
    PClassDescriptor* classes[] = {
        PCharacterController::getStaticClassDescriptor(),
        PCharacterControllerComponent::getStaticClassDescriptor(),
        PCharacterAnimationConfig::getStaticClassDescriptor(),
        PCharacterAnimationTransportConfig::getStaticClassDescriptor(),
        PCharacterMotionGait::getStaticClassDescriptor(),
        PCharacterAnimationComponent::getStaticClassDescriptor(),
        POneShotAnimationCallbackData::getStaticClassDescriptor(),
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
