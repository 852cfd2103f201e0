// Animatable components: an entity's ready-made animation network of clip
// slots under a weighted blender and a target blender, played once or
// looping per slot or on slot 0, with per-slot speeds and weights; fired
// events go to the owning entity.
#pragma once

#include <cstdint>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_controller.h"
#include "engine/animation/animation_event.h"
#include "engine/animation/animation_set.h"
#include "engine/animation/blender_controllers.h"
#include "engine/animation/network_instance.h"
#include "engine/animation/time_controller.h"
#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/scene/component.h"

namespace Zizuz {

class PCluster;
class PInstanceList;

namespace PEvent {
class PEventHandlerList;
}

namespace PAnimation {

// A network node has at most 32 inputs: two per slot.
inline constexpr std::uint32_t kMaxComponentSlots = 16;

// One clip slot with its clock, its looping interval, its sampler and its event source.
class PBlendableAnimationSource : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PBlendableAnimationSource() = default;
    // The copy's controllers refer to each other, not to the source's.
    PBlendableAnimationSource(const PBlendableAnimationSource& other);
    PBlendableAnimationSource& operator=(const PBlendableAnimationSource& other);

    // Wires the slot for the set in once mode; a new set leaves the slot idle.
    void setAnimationSet(PAnimationSet* set);
    // The clock reads 0 now and runs at the slot's speed.
    void restartClock();
    void resetEventTime();
    bool isIdle() const { return m_animationClip == nullptr; }

    PAnimationClip* m_animationClip = nullptr;
    float m_weight = 1.0f;
    float m_speed = 1.0f;
    PTimeIntervalController m_timeIntervalController;
    PTimeScaleOffsetController m_timeScaleOffsetController;
    PAnimationController m_animationController;
    PAnimationEventController m_eventController;
    PAnimationNetworkInstance* m_networkInstance = nullptr;

private:
    void copyFrom(const PBlendableAnimationSource& other);
};

class PAnimatableComponent : public PComponent, public PAnimationNetworkInstanceEventProcessor {
    ZIZUZ_REFLECTED_CLASS();

    PAnimatableComponent() : PComponent(getStaticClassDescriptor()) {}
    explicit PAnimatableComponent(const PClassDescriptor* componentType) : PComponent(componentType) {}
    ~PAnimatableComponent() override = default;
    PAnimatableComponent(const PAnimatableComponent&) = delete;
    PAnimatableComponent& operator=(const PAnimatableComponent&) = delete;

    // Sends the event to the owner as animation event data.
    void processEvent(const PAnimationEvent& event, float previousTime, float currentTime) override;

    void setSpeed(float speed);
    // 7 for a set without clips; otherwise every slot is wired for the set.
    PResult setAnimationSet(PAnimationSet* set);
    PAnimationSet* getAnimationSet() const { return m_animationSet; }
    PResult playOnce(PAnimationClip* clip);
    PResult playLooping(PAnimationClip* clip);
    PResult playOnceByName(const char* name);
    PResult playLoopingByName(const char* name);
    // The targets keep their last values; any play enables the network again.
    void stop();
    float getAnimationTime() const;
    bool hasOneShotAnimationFinished() const { return hasOneShotAnimationFinishedInSlot(0); }
    float getSpeedForSlot(std::uint32_t slot) const;
    PResult setSpeedForSlot(std::uint32_t slot, float speed);
    // n slots (at most 16: 3 beyond); the slots and the blender are left as
    // they were when 13 is returned.
    PResult setMaximumClipCount(std::uint32_t n);
    std::uint32_t getMaximumClipCount() const { return m_animationClips.count(); }
    float getWeightForSlot(std::uint32_t slot) const;
    PAnimationClip* getAnimationClipForSlot(std::uint32_t slot) const;
    PResult playOnceInSlot(std::uint32_t slot, PAnimationClip* clip);
    PResult playLoopingInSlot(std::uint32_t slot, PAnimationClip* clip);
    PResult playOnceByNameInSlot(std::uint32_t slot, const char* name);
    PResult playLoopingByNameInSlot(std::uint32_t slot, const char* name);
    PResult setWeightForSlot(std::uint32_t slot, float weight);
    float getAnimationTimeForSlot(std::uint32_t slot) const;
    bool hasOneShotAnimationFinishedInSlot(std::uint32_t slot) const;
    // The names of the set's clip events become event types of the list.
    void addEventTypes(PEvent::PEventHandlerList* handlers, PCluster* cluster);

    // Rebinds the network to the owner's instances when the set changed,
    // else rebuilds it. 7 without a set; 0 without an owner or instances.
    PResult bindToEntity();

    // After a load: every component with a set is bound; one with exactly
    // one slot holding a clip loops it. 6 when a component's network list
    // names slot arrays, state or data sources it does not have.
    static PResult fixupLoaded(PInstanceList* list);

    PAnimationSet* m_animationSet = nullptr;
    PArray<PBlendableAnimationSource, 8> m_animationClips;
    PAnimationWeightedBlenderController m_animationWeightedBlenderController;
    PAnimationTargetBlenderController m_animationTargetBlenderController;
    PAnimationNetworkInstance m_animationNetworkInstance;

private:
    PResult prepareSingleClip(PAnimationClip* clip);
    // The checks and the wiring the play methods share, up to the clip's range.
    PResult takeClip(std::uint32_t slot, PAnimationClip* clip, float& start, float& end);
    void enableSlotSource(std::uint32_t slot);
    PResult wireSlots(std::uint32_t n);
};

}  // namespace PAnimation
}  // namespace Zizuz
