// The gameplay module.
#include "engine/scene/utility_gameplay.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/scene/scriptable_component.h"
#include "engine/scene/scripted_component.h"

namespace Zizuz {
namespace PGameplay {

PResult PUtilityGameplay::initialize() {
    // Locators, spawners, splines, triggers, quarries and timers come before
    // these and the camera-controller, attachable and animator classes after
    // them, as they are built.
    PClassDescriptor* classes[] = {
        PScriptableComponent::getStaticClassDescriptor(),
        PScriptedComponent::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityGameplay& getUtilityGameplay() {
    static PUtilityGameplay module;
    return module;
}

}  // namespace PGameplay
}  // namespace Zizuz
