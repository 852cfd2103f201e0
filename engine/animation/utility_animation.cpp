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

namespace Zizuz {
namespace PAnimation {

PResult PUtilityAnimation::initialize() {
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
    initializeClasses(classes);
    PNamedSemanticDescriptor* keyTypes = getKeyDataTypeDescriptor();
    if (!keyTypes->isInTypeTree()) {
        PType::insertIntoTypeTree(keyTypes);
    }
    PResult result = registerKeyDataTypes();
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return createAnimationJobAllocator();
}

PResult PUtilityAnimation::terminate() {
    releaseAnimationJobAllocator();
    releaseSlotElementBuffer();
    unregisterKeyDataTypes();
    return ZE_RESULT_NO_ERROR;
}

PUtilityAnimation& getUtilityAnimation() {
    static PUtilityAnimation module;
    return module;
}

}  // namespace PAnimation
}  // namespace Zizuz
