// The animation module.
#include "engine/animation/utility_animation.h"

#include "engine/animation/animatable_component.h"
#include "engine/animation/animation_channel.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/key_data_type.h"
#include "engine/core/object_model.h"

namespace Zizuz {
namespace PAnimation {

PResult PUtilityAnimation::initialize() {
    PClassDescriptor* classes[] = {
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
        PAnimationSlot::getStaticClassDescriptor(),
        PAnimationWeightedBlenderController::getStaticClassDescriptor(),
        PAnimationNetworkInstance::getStaticClassDescriptor(),
        PAnimatableComponent::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    PNamedSemanticDescriptor* keyTypes = getKeyDataTypeDescriptor();
    if (!keyTypes->isInTypeTree()) {
        PType::insertIntoTypeTree(keyTypes);
    }
    return registerKeyDataTypes();
}

PResult PUtilityAnimation::terminate() {
    unregisterKeyDataTypes();
    return ZE_RESULT_NO_ERROR;
}

PUtilityAnimation& getUtilityAnimation() {
    static PUtilityAnimation module;
    return module;
}

}  // namespace PAnimation
}  // namespace Zizuz
