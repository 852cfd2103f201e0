// The animation module.
#include "engine/animation/utility_animation.h"

#include "engine/animation/animatable_component.h"
#include "engine/core/object_model.h"

namespace Zizuz {
namespace PAnimation {

PResult PUtilityAnimation::initialize() {
    PClassDescriptor* classes[] = {
        PAnimationClip::getStaticClassDescriptor(),
        PAnimationSet::getStaticClassDescriptor(),
        PAnimationSlot::getStaticClassDescriptor(),
        PAnimationWeightedBlenderController::getStaticClassDescriptor(),
        PAnimationNetworkInstance::getStaticClassDescriptor(),
        PAnimatableComponent::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PUtilityAnimation& getUtilityAnimation() {
    static PUtilityAnimation module;
    return module;
}

}  // namespace PAnimation
}  // namespace Zizuz
