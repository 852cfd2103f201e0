// The event list's range scan and the animation event payload.
#include "engine/animation/animation_event.h"

#include "engine/core/caller.h"
#include "engine/core/data_member_registration.h"

namespace Zizuz {
namespace PAnimation {

// Relies on ascending m_time: one cursor skips to the start of the range, then fires until an
// event lies past its end. Without that order it would stop too early. Nothing is allocated, and
// the callback gets a reference into the list itself, so it must not resize m_events.
PResult PAnimationEventList::forEachEvent(float from, float to, bool forward, PAnimationEventCallback callback,
                                          void* user) const {
    if (callback == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const std::uint32_t n = m_events.count();
    const PAnimationEvent* events = m_events.m_els;
    if (forward) {
        std::uint32_t i = 0;
        while (i < n && events[i].m_time < from) {
            ++i;
        }
        // Time went past the end and began again, so the tail fires before the head. With events
        // at 0.1, 0.5 and 0.9, a move from 0.8 to 0.2 fires 0.9, then 0.1.
        if (from > to) {
            for (; i < n; ++i) {
                callback(events[i], user);
            }
            i = 0;
        }
        for (; i < n && events[i].m_time <= to; ++i) {
            callback(events[i], user);
        }
        return ZE_RESULT_NO_ERROR;
    }
    // m counts the events still ahead going backward and the next to fire is m - 1, so the
    // unsigned index never drops below zero.
    std::uint32_t m = n;
    while (m > 0 && events[m - 1].m_time > from) {
        --m;
    }
    // The mirrored wrap: with the same three events, 0.2 to 0.8 fires 0.1, then 0.9.
    if (from < to) {
        for (std::uint32_t k = m; k > 0; --k) {
            callback(events[k - 1], user);
        }
        m = n;
    }
    for (; m > 0 && events[m - 1].m_time > to; --m) {
        callback(events[m - 1], user);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PAnimationEventData::copyTo(PEventData& target) const {
    PResult result = PEventData::copyTo(target);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The cast is unchecked, so the caller must pass a target that already is a
    // PAnimationEventData.
    auto& copy = static_cast<PAnimationEventData&>(target);
    copy.m_eventTime = m_eventTime;
    copy.m_timeBefore = m_timeBefore;
    copy.m_timeAfter = m_timeAfter;
    return ZE_RESULT_NO_ERROR;
}

ZIZUZ_DEFINE_CLASS(PAnimationEventInfo, PClassDescriptorConcrete, PBase, "PAnimationEventInfo")
void PAnimationEventInfo::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationEventInfo, m_name, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationEvent, PClassDescriptorConcrete, PBase, "PAnimationEvent")
void PAnimationEvent::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationEvent, m_time, 0);
    ZIZUZ_DATA_MEMBER(PAnimationEvent, m_id, 0);
    ZIZUZ_DATA_MEMBER(PAnimationEvent, m_info, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationEventList, PClassDescriptorConcrete, PBase, "PAnimationEventList")
void PAnimationEventList::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PAnimationEventList, m_events, 0);
}

ZIZUZ_DEFINE_CLASS(PAnimationEventData, PClassDescriptorConcrete, PEvent::PEventData, "PAnimationEventData")
void PAnimationEventData::describeClass(PClassDescriptor* descriptor) {
    // The three times are registered through their accessors only, not as data members.
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTimeBefore", &PAnimationEventData::getTimeBefore);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getTimeAfter", &PAnimationEventData::getTimeAfter);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getEventTime", &PAnimationEventData::getEventTime);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setTimeBeforeAndAfter", &PAnimationEventData::setTimeBeforeAndAfter);
    ZIZUZ_SCRIPT_METHOD(descriptor, "setEventTime", &PAnimationEventData::setEventTime);
}

}  // namespace PAnimation
}  // namespace Zizuz
