// The animation module.
#include "engine/animation/utility_animation.h"

#include "engine/animation/animatable_component.h"
#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/key_data_type.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/time_controller.h"
#include "engine/core/object_model.h"
#include "engine/scene/spawner.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Makes the copy's slots match the source's: count, set, speeds, weights and
// the clips, then the network.
void copyAnimationSlots(PAnimatableComponent& copy, PAnimatableComponent& source) {
    // Going through a count of 0 means the copy is sized from nothing even when it already has the
    // source's count.
    copy.setMaximumClipCount(0);
    copy.setMaximumClipCount(source.getMaximumClipCount());
    copy.setAnimationSet(source.getAnimationSet());
    // Reads the set back from the copy. Without one there is nothing to play from, so the copy
    // keeps its new slot count but gets no speeds, weights, clips or network binding.
    if (copy.getAnimationSet() == nullptr) {
        return;
    }
    // The source's count is a valid bound for the copy too, because the copy was given that same
    // count above.
    for (std::uint32_t slot = 0; slot < source.getMaximumClipCount(); ++slot) {
        copy.setSpeedForSlot(slot, source.getSpeedForSlot(slot));
        copy.setWeightForSlot(slot, source.getWeightForSlot(slot));
        // A source slot with no clip still hands over its speed and weight; the copy's slot is
        // just not started. Source and copy are given the same clip pointer.
        if (PAnimationClip* clip = source.getAnimationClipForSlot(slot)) {
            copy.playLoopingInSlot(slot, clip);
        }
    }
    // Binding comes last, once every slot has its clip, speed and weight.
    copy.bindToEntity();
}

// The spawner's state copy: an animatable copy takes the source's slots.
bool copySpawnedState(PComponent& copy, PComponent& source) {
    // Only the copy is tested, so the caller must pass a source of the same kind for the casts
    // below to hold. False tells it that nothing was copied here.
    if (!copy.isOfClass(PAnimatableComponent::getStaticClassDescriptor())) {
        return false;
    }
    copyAnimationSlots(static_cast<PAnimatableComponent&>(copy), static_cast<PAnimatableComponent&>(source));
    return true;
}

}  // namespace

// Runs in a fixed order: classes, spawner hook, key data types, job allocator. A failing step
// returns its code at once and leaves the earlier steps in place; terminate() is what takes back
// the hook, the key types and the allocator.
PResult PUtilityAnimation::initialize() {
    // The time controllers show the order of the list: the hierarchy node, then PTimeController,
    // then the two controllers derived from it, so a base stands before its subclasses.
    PClassDescriptor* classes[] = {
        PAnimationHierarchyNode::getStaticClassDescriptor(),
        PAnimationDataSource::getStaticClassDescriptor(),
        PTimeController::getStaticClassDescriptor(),
        PTimeIntervalController::getStaticClassDescriptor(),
        PTimeScaleOffsetController::getStaticClassDescriptor(),
        PAnimationChannelTarget::getStaticClassDescriptor(),
        PAnimationChannelBase::getStaticClassDescriptor(),
        PAnimationChannel::getStaticClassDescriptor(),
        PAnimationConstantChannel::getStaticClassDescriptor(),
        PAnimationChannelTimes::getStaticClassDescriptor(),
        PAnimationEvent::getStaticClassDescriptor(),
        PAnimationEventInfo::getStaticClassDescriptor(),
        PAnimationEventList::getStaticClassDescriptor(),
        PAnimationEventData::getStaticClassDescriptor(),
        PAnimationClipBindingChannelMap::getStaticClassDescriptor(),
        PAnimationClipBindingDataBlockCache::getStaticClassDescriptor(),
        PAnimationClipBinding::getStaticClassDescriptor(),
        PAnimationClip::getStaticClassDescriptor(),
        PAnimationSlotListIndex::getStaticClassDescriptor(),
        PAnimationSet::getStaticClassDescriptor(),
        PAnimationController::getStaticClassDescriptor(),
        PAnimationEventController::getStaticClassDescriptor(),
        PAnimationSlotFilterDeferredLoad::getStaticClassDescriptor(),
        PAnimationSlotFilter::getStaticClassDescriptor(),
        PAnimationBlenderController::getStaticClassDescriptor(),
        PAnimationWeightedBlenderController::getStaticClassDescriptor(),
        PAnimationAdditiveBlenderController::getStaticClassDescriptor(),
        PAnimationTargetBlenderController::getStaticClassDescriptor(),
        PAnimationDataSourceListEntry::getStaticClassDescriptor(),
        PAnimationNetworkInstanceTarget::getStaticClassDescriptor(),
        PAnimationSlotArray::getStaticClassDescriptor(),
        PAnimationNetworkInstance::getStaticClassDescriptor(),
        PBlendableAnimationSource::getStaticClassDescriptor(),
        PAnimatableComponent::getStaticClassDescriptor(),
    };
    // No count is passed, so the length comes from the array itself and a class added to the list
    // needs no second edit.
    initializeClasses(classes);
    // Replaces whatever hook was set before. From here on the spawner can reach
    // copySpawnedState(), which stays private to this file otherwise.
    PGameplay::PSpawner::s_copyComponentState = &copySpawnedState;
    PNamedSemanticDescriptor* keyTypes = getKeyDataTypeDescriptor();
    // The test keeps a descriptor that is already in the type tree from being linked a second
    // time.
    if (!keyTypes->isInTypeTree()) {
        PType::insertIntoTypeTree(keyTypes);
    }
    PResult result = registerKeyDataTypes();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return createAnimationJobAllocator();
}

// Undoes initialize() from the back: allocator first, then key types, then the hook. The class
// descriptors are not touched, and the result is success in every case.
PResult PUtilityAnimation::terminate() {
    releaseAnimationJobAllocator();
    releaseSlotElementBuffer();
    unregisterKeyDataTypes();
    // Clears the hook only while it is still this module's own, so one installed later by other
    // code survives.
    if (PGameplay::PSpawner::s_copyComponentState == &copySpawnedState) {
        PGameplay::PSpawner::s_copyComponentState = nullptr;
    }
    return ZE_RESULT_NO_ERROR;
}

PUtilityAnimation& getUtilityAnimation() {
    // Built on the first call and the same object on each later one, so callers may keep the
    // reference.
    static PUtilityAnimation module;
    return module;
}

}  // namespace PAnimation
}  // namespace Zizuz
