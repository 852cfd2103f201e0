// Animatable components, their slots, sets and blender weights.
#include "engine/animation/animatable_component.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/entity.h"
#include "engine/scene/instances_component.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// The first count elements of the array kept, the rest fresh.
template <class T>
PResult resizeKeeping(PArray<T>& array, std::uint32_t count, const T& fresh) {
    if (count == array.count()) {
        return ZE_RESULT_NO_ERROR;
    }
    PArray<T> resized;
    if (resized.resize(count) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        resized[index] = index < array.count() ? array[index] : fresh;
    }
    array.reset();
    array.adopt(resized.m_els, resized.m_count);
    resized.m_els = nullptr;
    resized.m_count = 0;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace

PResult PAnimationWeightedBlenderController::setInputCount(std::uint32_t count) {
    return resizeKeeping(m_weights, count, 0.0f);
}

PResult PAnimatableComponent::setMaximumClipCount(std::uint32_t count) {
    PResult result = m_animationWeightedBlenderController.setInputCount(count);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    return resizeKeeping(m_animationClips, count, PAnimationSlot());
}

PResult PAnimatableComponent::setAnimationSet(PAnimationSet* animationSet) {
    if (animationSet != nullptr && animationSet->getClipCount() == 0) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    m_animationNetworkInstance.tearDown();
    m_animationSet = animationSet;
    m_animationWeightedBlenderController.m_animationSet = animationSet;
    if (animationSet == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PArray<float>& weights = m_animationWeightedBlenderController.m_weights;
    for (std::uint32_t slot = 0; slot < m_animationClips.count(); ++slot) {
        PAnimationSlot& entry = m_animationClips[slot];
        if (animationSet->containsAnimationClip(entry.m_clip) == nullptr) {
            entry.m_clip = nullptr;
        }
        if (entry.m_clip == nullptr && slot < weights.count()) {
            weights[slot] = 0.0f;
        }
    }
    return updateNetworkInstance();
}

PResult PAnimatableComponent::setSpeedForSlot(std::uint32_t slot, float speed) {
    if (slot >= m_animationClips.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    m_animationClips[slot].m_speed = speed;
    return ZE_RESULT_NO_ERROR;
}

float PAnimatableComponent::getSpeedForSlot(std::uint32_t slot) const {
    return slot < m_animationClips.count() ? m_animationClips[slot].m_speed : 0.0f;
}

PResult PAnimatableComponent::setWeightForSlot(std::uint32_t slot, float weight) {
    if (slot >= m_animationClips.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    m_animationClips[slot].m_weight = weight;
    PArray<float>& weights = m_animationWeightedBlenderController.m_weights;
    if (slot < weights.count()) {
        weights[slot] = weight;
    }
    return ZE_RESULT_NO_ERROR;
}

float PAnimatableComponent::getWeightForSlot(std::uint32_t slot) const {
    return slot < m_animationClips.count() ? m_animationClips[slot].m_weight : 0.0f;
}

PAnimationClip* PAnimatableComponent::getAnimationClipForSlot(std::uint32_t slot) const {
    return slot < m_animationClips.count() ? m_animationClips[slot].m_clip : nullptr;
}

PResult PAnimatableComponent::playLoopingInSlot(std::uint32_t slot, PAnimationClip* clip) {
    if (slot >= m_animationClips.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    if (clip == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    if (m_animationSet->containsAnimationClip(clip) == nullptr) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    PAnimationSlot& entry = m_animationClips[slot];
    entry.m_clip = clip;
    entry.m_isLooping = true;
    entry.m_time = 0.0f;
    PArray<float>& weights = m_animationWeightedBlenderController.m_weights;
    if (slot < weights.count()) {
        weights[slot] = entry.m_weight;
    }
    updateNetworkInstance();
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimatableComponent::updateNetworkInstance() {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    m_animationNetworkInstance.m_linkedSlotCount = m_animationClips.count();
    PEntity* entity = getEntity();
    if (entity == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PTypedObject found = entity->getComponent(*PInstancesComponent::getStaticClassDescriptor());
    if (found.m_object == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    auto* instances = static_cast<PInstancesComponent*>(static_cast<PComponent*>(found.m_object));
    m_animationNetworkInstance.m_boundObjectCount = instances->getInstanceCount();
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PAnimationSlot, PClassDescriptorConcrete, PBase, "PAnimationSlot")
void PAnimationSlot::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationSlot, m_clip, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlot, m_speed, 0);
    ZIZUZ_DATA_MEMBER(PAnimationSlot, m_weight, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationWeightedBlenderController, PClassDescriptorConcrete, PBase,
                   "PAnimationWeightedBlenderController")
void PAnimationWeightedBlenderController::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationWeightedBlenderController, m_animationSet, 0);
    ZIZUZ_DATA_MEMBER(PAnimationWeightedBlenderController, m_weights, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationNetworkInstance, PClassDescriptorConcrete, PBase, "PAnimationNetworkInstance")
void PAnimationNetworkInstance::describeClass(PClassDescriptor*) {}

ZIZUZ_DEFINE_CLASS(PAnimatableComponent, PClassDescriptorConcrete, PComponent, "PAnimatableComponent")
void PAnimatableComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationSet, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationClips, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationWeightedBlenderController, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationTargetBlenderController, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationNetworkInstance, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setAnimationSet", &PAnimatableComponent::setAnimationSet);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationSet", &PAnimatableComponent::getAnimationSet);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSpeedForSlot", &PAnimatableComponent::getSpeedForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpeedForSlot", &PAnimatableComponent::setSpeedForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMaximumClipCount", &PAnimatableComponent::setMaximumClipCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaximumClipCount", &PAnimatableComponent::getMaximumClipCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getWeightForSlot", &PAnimatableComponent::getWeightForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationClipForSlot", &PAnimatableComponent::getAnimationClipForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playLoopingInSlot", &PAnimatableComponent::playLoopingInSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setWeightForSlot", &PAnimatableComponent::setWeightForSlot);
}

}  // namespace PAnimation
}  // namespace Zizuz
