// The animation module.
#include "engine/animation/utility_animation.h"

#include "engine/animation/animatable_component.h"
#include "engine/core/object_model.h"
#include "engine/scene/spawner.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Makes the copy's slots match the source's: count, set, speeds, weights and
// the clips, then the network.
void copyAnimationSlots(PAnimatableComponent& copy, PAnimatableComponent& source) {
    copy.setMaximumClipCount(0);
    copy.setMaximumClipCount(source.getMaximumClipCount());
    copy.setAnimationSet(source.getAnimationSet());
    if (copy.getAnimationSet() == nullptr) {
        return;
    }
    for (std::uint32_t slot = 0; slot < source.getMaximumClipCount(); ++slot) {
        copy.setSpeedForSlot(slot, source.getSpeedForSlot(slot));
        copy.setWeightForSlot(slot, source.getWeightForSlot(slot));
        if (PAnimationClip* clip = source.getAnimationClipForSlot(slot)) {
            copy.playLoopingInSlot(slot, clip);
        }
    }
    copy.updateNetworkInstance();
}

// The spawner's state copy: an animatable copy takes the source's slots.
bool copySpawnedState(PComponent& copy, PComponent& source) {
    if (!copy.isOfClass(PAnimatableComponent::getStaticClassDescriptor())) {
        return false;
    }
    copyAnimationSlots(static_cast<PAnimatableComponent&>(copy), static_cast<PAnimatableComponent&>(source));
    return true;
}

}  // namespace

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
    PGameplay::PSpawner::s_copyComponentState = &copySpawnedState;
    return ZE_RESULT_NO_ERROR;
}

PUtilityAnimation& getUtilityAnimation() {
    static PUtilityAnimation module;
    return module;
}

}  // namespace PAnimation
}  // namespace Zizuz
