// Animatable components: slot wiring, the play methods, events and the
// binding of the network to the owner's objects.
#include "engine/animation/animatable_component.h"

#include "engine/animation/array_storage.h"
#include "engine/animation/channel_target_bind.h"
#include "engine/animation/fixup_descriptor.h"
#include "engine/core/caller.h"
#include "engine/core/cluster.h"
#include "engine/core/data_member_registration.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/instances_component.h"
#include "engine/scene/live_objects.h"

namespace Zizuz {
namespace PAnimation {
namespace {

// Plays animation clips on the objects of an entity through a row of slots that share one network.
// A play call goes through takeClip, which restarts the slot's clock and hands it the clip, then
// picks a looping or a one-shot time source, and ends in enableSlotSource, which connects the slot
// and builds the network. With n slots, blender inputs 0 to n - 1 are the samplers and n to 2n - 1
// the event sources. A set must be given before a play can succeed. The target blender's set works
// as the on switch: stop clears it and a play restores it.
constexpr float kOnceRange = 1000000.0f;

template <class T, class U>
T* remapped(T* pointer, const U& from, U& to) {
    return pointer == reinterpret_cast<const T*>(&from) ? reinterpret_cast<T*>(&to) : pointer;
}

// Walks the entity's linked list of components and compares descriptors by address, so a component
// of a class derived from PInstancesComponent would not match. Null comes back both for a null
// entity and for one without such a component; bindToEntity treats the two alike.
PInstancesComponent* findInstances(PEntity* entity) {
    if (entity == nullptr) {
        return nullptr;
    }
    const PClassDescriptor* wanted = PInstancesComponent::getStaticClassDescriptor();
    for (PComponent* component = entity->m_firstComponent; component != nullptr; component = component->m_next) {
        if (component->m_componentType == wanted) {
            return static_cast<PInstancesComponent*>(component);
        }
    }
    return nullptr;
}

}  // namespace

PBlendableAnimationSource::PBlendableAnimationSource(const PBlendableAnimationSource& other) { copyFrom(other); }

PBlendableAnimationSource& PBlendableAnimationSource::operator=(const PBlendableAnimationSource& other) {
    if (this != &other) {
        copyFrom(other);
    }
    return *this;
}

// Copies the members one by one and then repairs the pointers among them. Without the repair a
// copied slot would go on reading the clock inside the old one, and setMaximumClipCount drops the
// old slots right after copying them. A new member has to be added here by hand.
void PBlendableAnimationSource::copyFrom(const PBlendableAnimationSource& other) {
    m_animationClip = other.m_animationClip;
    m_weight = other.m_weight;
    m_speed = other.m_speed;
    m_timeIntervalController = other.m_timeIntervalController;
    m_timeScaleOffsetController = other.m_timeScaleOffsetController;
    m_animationController = other.m_animationController;
    m_eventController = other.m_eventController;
    // The network belongs to the component and not to the slot, so this pointer is taken as it is.
    m_networkInstance = other.m_networkInstance;
    // Links between the slot's own controllers follow the copy.
    auto relink = [&](PTimeController* link) -> PTimeController* {
        // Example: the sampler of a looping source points at the source's interval controller, and
        // the copy's sampler ends up at the copy's own interval controller. Null and pointers to
        // outside controllers pass through unchanged.
        if (link == &other.m_timeIntervalController) {
            return &m_timeIntervalController;
        }
        if (link == &other.m_timeScaleOffsetController) {
            return &m_timeScaleOffsetController;
        }
        return link;
    };
    m_timeIntervalController.m_parent = relink(m_timeIntervalController.m_parent);
    m_animationController.m_timeController = relink(m_animationController.m_timeController);
    m_eventController.m_timeController = relink(m_eventController.m_timeController);
}

void PBlendableAnimationSource::setAnimationSet(PAnimationSet* set) {
    m_eventController.m_animationSet = set;
    // These links are set before the early return, so a call with the set the slot already has
    // keeps the clip but puts the sampler and the events back on the scaled clock. The interval
    // hangs below that clock: a looping slot reads the interval, which reads the clock.
    m_timeIntervalController.m_parent = &m_timeScaleOffsetController;
    m_animationController.m_timeController = &m_timeScaleOffsetController;
    m_eventController.m_timeController = &m_timeScaleOffsetController;
    if (set == m_animationController.m_animationSet) {
        return;
    }
    m_animationController.m_animationSet = set;
    m_animationController.m_animationClip = nullptr;
    if (set != nullptr) {
        // The sampler now holds the set's first clip, but m_animationClip is cleared below, so the
        // slot counts as idle until a play.
        m_animationController.setAnimationClip(set->getAnimationClip(0));
    }
    // An idle slot fires no events.
    m_eventController.m_animationEventList = nullptr;
    m_animationClip = nullptr;
    resetEventTime();
}

// Finds the offset by measuring instead of solving for it: one reading at scale 1, one at the
// slot's speed, and the difference goes into the offset. If a reading is global time * scale +
// offset, then at global time 10 and speed 2 the offset starts at -10, t0 is 0, t1 is 10, and the
// offset becomes -20, which reads 0 again.
void PBlendableAnimationSource::restartClock() {
    PTimeScaleOffsetController& clock = m_timeScaleOffsetController;
    clock.m_offset = -PTimeController::getGlobalTime();
    clock.m_scale = 1.0f;
    float t0 = clock.getTime();
    clock.m_scale = m_speed;
    float t1 = clock.getTime();
    clock.m_offset += t0 - t1;
}

void PBlendableAnimationSource::resetEventTime() {
    // A new slot has no network yet when wireSlots first sets its animation set, so there is
    // nothing to reset.
    if (m_networkInstance != nullptr) {
        m_eventController.resetEventTime(m_networkInstance);
    }
}

// Called back by the network, which bindToEntity gives this component as its event processor.
// Without an owner the event is dropped.
void PAnimatableComponent::processEvent(const PAnimationEvent& event, float previousTime, float currentTime) {
    PEntity* owner = getEntity();
    if (owner == nullptr) {
        return;
    }
    PAnimationEventData data;
    // Either the info or the string inside it may be null. Both cases end in the default event
    // name, so the event is still sent.
    const char* name = event.m_info != nullptr ? event.m_info->m_name.c_str() : nullptr;
    data.setEventName(name != nullptr ? name : kDefaultAnimationEventName);
    data.setEventTime(event.m_time);
    data.setTimeBeforeAndAfter(previousTime, currentTime);
    data.dispatchToEntity(owner);
}

// The speed is kept in two places: m_speed is what restartClock applies at the next play, and the
// clock's scale changes the playback that is running now. Setting one alone would lose the change
// at the next play or delay it until then.
void PAnimatableComponent::setSpeed(float speed) {
    for (PBlendableAnimationSource& slot : m_animationClips) {
        slot.m_speed = speed;
        slot.m_timeScaleOffsetController.setScale(speed);
    }
}

// Connects the first n slots to the blender, which must already have 2n inputs. With n = 3, slot 1
// has its sampler at input 1 and its event source at input 4. The loop goes on after an error, so
// the remaining slots are still wired, and the first error is returned.
PResult PAnimatableComponent::wireSlots(std::uint32_t n) {
    PAnimationWeightedBlenderController& blender = m_animationWeightedBlenderController;
    PResult result = ZE_RESULT_NO_ERROR;
    for (std::uint32_t j = 0; j < n; ++j) {
        PBlendableAnimationSource& slot = m_animationClips[j];
        slot.setAnimationSet(m_animationSet);
        slot.m_networkInstance = &m_animationNetworkInstance;
        if (m_animationSet == nullptr) {
            continue;
        }
        PResult source = blender.setSource(j, &slot.m_animationController);
        PResult events = blender.setSource(n + j, &slot.m_eventController);
        // Event sources take no part in the blend. The write matters after a shrink: going from 4
        // slots to 2, inputs 2 and 3 were samplers with weights of their own and now carry events.
        blender.setWeight(n + j, 0.0f);
        if (result == ZE_RESULT_NO_ERROR) {
            result = source != ZE_RESULT_NO_ERROR ? source : events;
        }
    }
    return result;
}

PResult PAnimatableComponent::setAnimationSet(PAnimationSet* set) {
    // An empty set is refused before anything is touched, so the component keeps its old set and
    // network.
    if (set != nullptr && set->getClipCount() == 0) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    // The network was built for the old set. It is cleared before the controllers change and is
    // built again by bindToEntity at the end.
    m_animationNetworkInstance.clear();
    m_animationSet = set;
    m_animationWeightedBlenderController.m_animationSet = set;
    m_animationTargetBlenderController.m_animationSet = set;
    if (set != nullptr) {
        m_animationTargetBlenderController.m_animDataSource = &m_animationWeightedBlenderController;
    }
    const std::uint32_t n = m_animationClips.count();
    for (std::uint32_t i = 0; i < n; ++i) {
        PBlendableAnimationSource& slot = m_animationClips[i];
        slot.setAnimationSet(set);
        slot.m_networkInstance = &m_animationNetworkInstance;
        if (set == nullptr) {
            continue;
        }
        // The zero goes to the blender alone. The slot's m_weight keeps its value, and
        // enableSlotSource writes it back when the slot plays. After a change of set every slot is
        // idle, so nothing is blended until a play.
        if (slot.isIdle()) {
            m_animationWeightedBlenderController.setWeight(i, 0.0f);
        }
        PResult result = m_animationWeightedBlenderController.setSource(i, &slot.m_animationController);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        m_animationWeightedBlenderController.setSource(n + i, &slot.m_eventController);
    }
    if (set == nullptr) {
        m_animationTargetBlenderController.m_animationSet = nullptr;
        return ZE_RESULT_NO_ERROR;
    }
    // A set without an owner or instances is still accepted: bindToEntity reports no error then,
    // and a later play tries the binding again.
    return bindToEntity();
}

// Grows or shrinks the row of slots. Slots below both counts keep their clip, speed and weight;
// going from 4 to 2 keeps slots 0 and 1. The blender's event inputs start at n, so a new count
// moves them and wireSlots has to connect everything again.
PResult PAnimatableComponent::setMaximumClipCount(std::uint32_t n) {
    if (n > kMaxComponentSlots) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    const std::uint32_t old = m_animationClips.count();
    // Everything that can fail comes first: the new slots, then the blender.
    PArray<PBlendableAnimationSource, 8> slots;
    if (n != old) {
        if (slots.resize(n) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (std::uint32_t i = 0; i < n && i < old; ++i) {
            slots[i] = m_animationClips[i];
        }
    }
    // Two inputs per slot, a sampler and an event source: 16 slots make 32 inputs, the most a node
    // may have.
    if (m_animationWeightedBlenderController.setChildCount(2 * n) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    if (n != old) {
        // The network pointed at the old slots' controllers.
        m_animationNetworkInstance.clear();
        replaceStorage(m_animationClips, slots);
    }
    // The blender weights must be written even though new slots start at 1. Going from 2 slots to
    // 4, inputs 2 and 3 held event sources at weight 0 and now belong to the samplers of slots 2
    // and 3.
    for (std::uint32_t i = old; i < n; ++i) {
        m_animationClips[i].m_weight = 1.0f;
        m_animationWeightedBlenderController.setWeight(i, 1.0f);
    }
    PResult result = wireSlots(n);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The network was cleared above only when the count changed, so only then does it need
    // building again.
    if (m_animationSet != nullptr && n != old) {
        bindToEntity();
    }
    return ZE_RESULT_NO_ERROR;
}

// Points the network at this component and its slots, then either binds it to the owner's
// instances or, when it is already bound to the current set, rebuilds it with the bindings it has.
// The play methods come through here each time, so a component that had no owner at first is bound
// by a later play.
PResult PAnimatableComponent::bindToEntity() {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    m_animationNetworkInstance.setEventProcessor(this);
    for (PBlendableAnimationSource& slot : m_animationClips) {
        slot.m_networkInstance = &m_animationNetworkInstance;
    }
    // Having no instances is not an error; the network just stays unbuilt by this call.
    PInstancesComponent* instances = findInstances(getEntity());
    if (instances == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    if (m_animationSet != m_animationNetworkInstance.getBoundSet()) {
        // A stopped component is bound too.
        PAnimationSet* saved = m_animationTargetBlenderController.m_animationSet;
        m_animationTargetBlenderController.m_animationSet = m_animationSet;
        PResult result = bindToObjects(m_animationNetworkInstance, &m_animationTargetBlenderController,
                                       m_animationSet, instances->m_instances.m_els, instances->m_instances.count());
        // Restored on success and on failure alike. If the set stayed in place, binding a stopped
        // component would start it again.
        m_animationTargetBlenderController.m_animationSet = saved;
        return result;
    }
    // The same exchange as above: the blender is given the set for the build and then gets back
    // what it had, which is null after stop.
    PAnimationSet* saved = m_animationTargetBlenderController.m_animationSet;
    m_animationTargetBlenderController.m_animationSet = m_animationSet;
    m_animationNetworkInstance.build(&m_animationTargetBlenderController, nullptr, 0);
    m_animationTargetBlenderController.m_animationSet = saved;
    return ZE_RESULT_NO_ERROR;
}

// The slot index and the clip are checked before any change. After that the slot is altered step
// by step, so an error from the later checks leaves it with the new clip and a restarted clock,
// though not yet enabled. On success start and end hold the clip's time range.
PResult PAnimatableComponent::takeClip(std::uint32_t slot, PAnimationClip* clip, float& start, float& end) {
    if (slot >= m_animationClips.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    if (clip == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    PBlendableAnimationSource& entry = m_animationClips[slot];
    entry.restartClock();
    entry.resetEventTime();
    entry.m_animationClip = clip;
    // Points into the clip itself, so the clip has to outlive its use in the slot.
    entry.m_eventController.m_animationEventList = &clip->m_events;
    if (entry.m_animationController.m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    PResult result = entry.m_animationController.setAnimationClip(clip);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    start = 0.0f;
    end = 0.0f;
    return clip->getTimeRange(start, end);
}

// The last step of a play; the caller has checked the slot index through takeClip.
void PAnimatableComponent::enableSlotSource(std::uint32_t slot) {
    PAnimationWeightedBlenderController& blender = m_animationWeightedBlenderController;
    PBlendableAnimationSource& entry = m_animationClips[slot];
    // The sampler is connected only when it and the blender work on the same set, and both arrays
    // are checked for length because they are written directly here.
    if (blender.m_animationSet == entry.m_animationController.m_animationSet && slot < blender.m_sources.count()) {
        blender.m_sources[slot] = &entry.m_animationController;
    }
    if (slot < blender.m_sourceWeights.count()) {
        // Replaces the 0 that setAnimationSet gave the input while the slot was idle.
        blender.m_sourceWeights[slot] = entry.m_weight;
    }
    bindToEntity();
    // Must come after bindToEntity, which puts back the set it found. After stop that is null, and
    // the network would stay off.
    m_animationTargetBlenderController.m_animationSet = m_animationSet;
}

PResult PAnimatableComponent::playLoopingInSlot(std::uint32_t slot, PAnimationClip* clip) {
    float start = 0.0f;
    float end = 0.0f;
    PResult result = takeClip(slot, clip, start, end);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PBlendableAnimationSource& entry = m_animationClips[slot];
    // The interval covers exactly the clip. A clip from 0.5 to 2.0 gives base 0.5 and range 1.5.
    entry.m_timeIntervalController.m_localBase = start;
    entry.m_timeIntervalController.m_localRange = end - start;
    entry.m_animationController.m_timeController = &entry.m_timeIntervalController;
    entry.m_eventController.m_timeController = &entry.m_timeIntervalController;
    // takeClip has reset the event time already, but the event source read another controller
    // then. Resetting again keeps the change of clock from counting as elapsed time.
    entry.resetEventTime();
    enableSlotSource(slot);
    return ZE_RESULT_NO_ERROR;
}

// Runs the sampler and the events straight on the scaled clock, with no interval between them, so
// time passes the clip's end instead of wrapping.
PResult PAnimatableComponent::playOnceInSlot(std::uint32_t slot, PAnimationClip* clip) {
    float start = 0.0f;
    float end = 0.0f;
    PResult result = takeClip(slot, clip, start, end);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PBlendableAnimationSource& entry = m_animationClips[slot];
    // A clip played backwards starts at its end. Speed 0 takes this branch too and holds the end.
    float from = entry.m_speed > 0.0f ? start : end;
    entry.m_timeIntervalController.m_localBase = 0.0f;
    // The sampler does not read the interval in this mode, but getAnimationTimeForSlot and
    // hasOneShotAnimationFinishedInSlot do. The wide range lets them see time beyond the clip,
    // such as 2.5 for a clip that ends at 2.
    entry.m_timeIntervalController.m_localRange = kOnceRange;
    PTimeScaleOffsetController& clock = entry.m_timeScaleOffsetController;
    // With the offset at 0 the reading is the scaled time alone, and what is missing to the start
    // value becomes the offset. At speed -1, global time 10 and a clip from 0 to 2, the reading is
    // -10 and the offset 12, so the clock reads 2 and runs down.
    clock.m_offset = 0.0f;
    clock.m_offset = from - clock.getTime();
    entry.m_animationController.m_timeController = &clock;
    entry.m_eventController.m_timeController = &clock;
    entry.resetEventTime();
    enableSlotSource(slot);
    return ZE_RESULT_NO_ERROR;
}

// Makes slot 0 the one that is heard, creating it if the component has no slots. The other slots
// keep their clips and their m_weight; just their blender weights drop to 0, and playing one of
// them by slot brings it back.
PResult PAnimatableComponent::prepareSingleClip(PAnimationClip* clip) {
    if (clip == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    if (m_animationClips.count() == 0) {
        PResult result = setMaximumClipCount(1);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    PAnimationWeightedBlenderController& blender = m_animationWeightedBlenderController;
    const std::uint32_t n = m_animationClips.count();
    blender.setWeight(0, 1.0f);
    // Stops at n because the inputs from n on are event sources.
    for (std::uint32_t i = 1; i < n; ++i) {
        blender.setWeight(i, 0.0f);
    }
    PBlendableAnimationSource& first = m_animationClips[0];
    if (blender.m_animationSet == first.m_animationController.m_animationSet && blender.m_sources.count() > 0) {
        blender.m_sources[0] = &first.m_animationController;
    }
    // Input n is the event source of slot 0.
    if (blender.m_animationSet == first.m_eventController.m_animationSet && blender.m_sources.count() > n) {
        blender.m_sources[n] = &first.m_eventController;
    }
    m_animationTargetBlenderController.m_animationSet = m_animationSet;
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimatableComponent::playOnce(PAnimationClip* clip) {
    PResult result = prepareSingleClip(clip);
    return result != ZE_RESULT_NO_ERROR ? result : playOnceInSlot(0, clip);
}

PResult PAnimatableComponent::playLooping(PAnimationClip* clip) {
    PResult result = prepareSingleClip(clip);
    return result != ZE_RESULT_NO_ERROR ? result : playLoopingInSlot(0, clip);
}

// The missing set is told apart from an unknown name: the first gives ZE_RESULT_INSUFFICIENT_DATA,
// the second ZE_RESULT_OBJECT_NOT_FOUND.
PResult PAnimatableComponent::playOnceByName(const char* name) {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    PAnimationClip* clip = m_animationSet->findAnimationClip(name);
    return clip != nullptr ? playOnce(clip) : ZE_RESULT_OBJECT_NOT_FOUND;
}

PResult PAnimatableComponent::playLoopingByName(const char* name) {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    PAnimationClip* clip = m_animationSet->findAnimationClip(name);
    return clip != nullptr ? playLooping(clip) : ZE_RESULT_OBJECT_NOT_FOUND;
}

// The name is looked up before the slot index is checked, so a call with both wrong reports the
// name.
PResult PAnimatableComponent::playOnceByNameInSlot(std::uint32_t slot, const char* name) {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    PAnimationClip* clip = m_animationSet->findAnimationClip(name);
    return clip != nullptr ? playOnceInSlot(slot, clip) : ZE_RESULT_OBJECT_NOT_FOUND;
}

PResult PAnimatableComponent::playLoopingByNameInSlot(std::uint32_t slot, const char* name) {
    if (m_animationSet == nullptr) {
        return ZE_RESULT_INSUFFICIENT_DATA;
    }
    PAnimationClip* clip = m_animationSet->findAnimationClip(name);
    return clip != nullptr ? playLoopingInSlot(slot, clip) : ZE_RESULT_OBJECT_NOT_FOUND;
}

// Clears nothing but the target blender's set. Clips and clocks stay as they are, so
// getAnimationTime goes on advancing with global time after a stop.
void PAnimatableComponent::stop() { m_animationTargetBlenderController.m_animationSet = nullptr; }

// Takes the first slot that holds a clip, whatever its weight, and gives 0 when no slot has one.
float PAnimatableComponent::getAnimationTime() const {
    for (std::uint32_t i = 0; i < m_animationClips.count(); ++i) {
        if (!m_animationClips[i].isIdle()) {
            return getAnimationTimeForSlot(i);
        }
    }
    return 0.0f;
}

// 0 also stands for a slot that does not exist, so it cannot be told from a slot at speed 0.
float PAnimatableComponent::getSpeedForSlot(std::uint32_t slot) const {
    return slot < m_animationClips.count() ? m_animationClips[slot].m_speed : 0.0f;
}

PResult PAnimatableComponent::setSpeedForSlot(std::uint32_t slot, float speed) {
    if (slot >= m_animationClips.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    m_animationClips[slot].m_speed = speed;
    m_animationClips[slot].m_timeScaleOffsetController.setScale(speed);
    return ZE_RESULT_NO_ERROR;
}

float PAnimatableComponent::getWeightForSlot(std::uint32_t slot) const {
    return slot < m_animationClips.count() ? m_animationClips[slot].m_weight : 0.0f;
}

PResult PAnimatableComponent::setWeightForSlot(std::uint32_t slot, float weight) {
    if (slot >= m_animationClips.count()) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // Kept in the slot as well, because the blender's value is overwritten by the single-clip
    // plays and by a change of set.
    m_animationClips[slot].m_weight = weight;
    m_animationWeightedBlenderController.setWeight(slot, weight);
    return ZE_RESULT_NO_ERROR;
}

PAnimationClip* PAnimatableComponent::getAnimationClipForSlot(std::uint32_t slot) const {
    return slot < m_animationClips.count() ? m_animationClips[slot].m_animationClip : nullptr;
}

float PAnimatableComponent::getAnimationTimeForSlot(std::uint32_t slot) const {
    if (slot >= m_animationClips.count() || m_animationClips[slot].isIdle()) {
        return 0.0f;
    }
    // The interval is read in both modes: it spans the clip when looping and the wide range when
    // playing once.
    return m_animationClips[slot].m_timeIntervalController.getTime();
}

// Compares the slot's time with the clip's range. An idle slot or a bad index counts as not
// finished.
bool PAnimatableComponent::hasOneShotAnimationFinishedInSlot(std::uint32_t slot) const {
    if (slot >= m_animationClips.count() || m_animationClips[slot].isIdle()) {
        return false;
    }
    const PBlendableAnimationSource& entry = m_animationClips[slot];
    float start = 0.0f;
    float end = 0.0f;
    if (entry.m_animationClip->getTimeRange(start, end) != ZE_RESULT_NO_ERROR) {
        // If the range cannot be read it is taken as 0 to 0, so a time other than 0 counts as
        // finished.
        start = 0.0f;
        end = 0.0f;
    }
    float t = entry.m_timeIntervalController.getTime();
    // The end itself is still playing: for a clip from 0 to 2, time 2 gives false and 2.1 gives
    // true. The test against start is for clips played backwards.
    return t < start || t > end;
}

// Goes through the clips of the whole set, not just those in slots, so handlers exist before a
// clip is first played.
void PAnimatableComponent::addEventTypes(PEvent::PEventHandlerList* handlers, PCluster* cluster) {
    if (m_animationSet == nullptr || handlers == nullptr) {
        return;
    }
    for (std::uint32_t c = 0; c < m_animationSet->getClipCount(); ++c) {
        const PAnimationClip* clip = m_animationSet->clipAt(c);
        if (clip == nullptr) {
            continue;
        }
        for (const PAnimationEvent& event : clip->m_events.m_events) {
            const char* name = event.m_info != nullptr ? event.m_info->m_name.c_str() : nullptr;
            // Unnamed events get no handler here, although processEvent sends them under the
            // default name.
            if (name != nullptr) {
                handlers->getOrCreateHandler(name, cluster);
            }
        }
    }
}

PResult PAnimatableComponent::fixupLoaded(PInstanceList* list) {
    PResult result = ZE_RESULT_NO_ERROR;
    forEachLiveObject<PAnimatableComponent>(list, [&result](PAnimatableComponent& component) {
        // A damaged list is never bound: the build would plan it as it stands.
        PResult adopted = component.m_animationNetworkInstance.adoptLoaded();
        if (adopted != ZE_RESULT_NO_ERROR) {
            // The return leaves this component alone and the walk goes on. If several fail, the
            // last error is the one reported.
            result = adopted;
            return;
        }
        if (component.m_animationSet == nullptr) {
            return;
        }
        component.bindToEntity();
        // Components with more slots are bound but not started here. The single clip restarts from
        // the beginning of its loop, since takeClip resets the clock.
        if (component.m_animationClips.count() == 1) {
            PAnimationClip* clip = component.m_animationClips[0].m_animationClip;
            if (clip != nullptr && component.prepareSingleClip(clip) == ZE_RESULT_NO_ERROR) {
                component.playLoopingInSlot(0, clip);
            }
        }
    });
    return result;
}

ZIZUZ_DEFINE_CLASS(PBlendableAnimationSource, PClassDescriptorConcrete, PBase, "PBlendableAnimationSource")
void PBlendableAnimationSource::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_animationClip, 0);
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_timeIntervalController, 0);
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_timeScaleOffsetController, 0);
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_animationController, 0);
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_eventController, 0);
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_speed, 0);
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_weight, 0);
    ZIZUZ_DATA_MEMBER(PBlendableAnimationSource, m_networkInstance, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimatableComponent, PAnimation::PClassDescriptorFixedUp, PComponent, "PAnimatableComponent")
void PAnimatableComponent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationSet, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationClips, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationWeightedBlenderController, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationTargetBlenderController, 0);
    ZIZUZ_DATA_MEMBER(PAnimatableComponent, m_animationNetworkInstance, 0);
    // The strings are the names given to scripts and are separate from the C++ names, so renaming
    // a method does not rename it for scripts.
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpeed", &PAnimatableComponent::setSpeed);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setAnimationSet", &PAnimatableComponent::setAnimationSet);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationSet", &PAnimatableComponent::getAnimationSet);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playOnce", &PAnimatableComponent::playOnce);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playLooping", &PAnimatableComponent::playLooping);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playOnceByName", &PAnimatableComponent::playOnceByName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playLoopingByName", &PAnimatableComponent::playLoopingByName);
    ZIZUZ_SCRIPT_METHOD(descriptor, "stop", &PAnimatableComponent::stop);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationTime", &PAnimatableComponent::getAnimationTime);
    ZIZUZ_SCRIPT_METHOD(descriptor, "hasOneShotAnimationFinished", &PAnimatableComponent::hasOneShotAnimationFinished);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSpeedForSlot", &PAnimatableComponent::getSpeedForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setSpeedForSlot", &PAnimatableComponent::setSpeedForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setMaximumClipCount", &PAnimatableComponent::setMaximumClipCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getMaximumClipCount", &PAnimatableComponent::getMaximumClipCount);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getWeightForSlot", &PAnimatableComponent::getWeightForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationClipForSlot", &PAnimatableComponent::getAnimationClipForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playOnceInSlot", &PAnimatableComponent::playOnceInSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playLoopingInSlot", &PAnimatableComponent::playLoopingInSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playOnceByNameInSlot", &PAnimatableComponent::playOnceByNameInSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "playLoopingByNameInSlot", &PAnimatableComponent::playLoopingByNameInSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setWeightForSlot", &PAnimatableComponent::setWeightForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getAnimationTimeForSlot", &PAnimatableComponent::getAnimationTimeForSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "hasOneShotAnimationFinishedInSlot",
                        &PAnimatableComponent::hasOneShotAnimationFinishedInSlot);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addEventTypes", &PAnimatableComponent::addEventTypes);
}

}  // namespace PAnimation
}  // namespace Zizuz
