// Animation events: named marks at clip times, the sorted event list with its
// range scan, the interface that receives fired events and the event payload
// sent to entities.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/scene/event_data.h"

namespace Zizuz {
namespace PAnimation {

class PAnimationEventInfo : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationEventInfo() = default;
    ~PAnimationEventInfo() { PString::release(m_name.m_buffer); }
    PAnimationEventInfo(const PAnimationEventInfo&) = delete;
    PAnimationEventInfo& operator=(const PAnimationEventInfo&) = delete;

    PString m_name;
};

class PAnimationEvent : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    float m_time = 0.0f;
    // Stored with the event; the firing path does not read it.
    std::uint32_t m_id = 0;
    PAnimationEventInfo* m_info = nullptr;
};

using PAnimationEventCallback = void (*)(const PAnimationEvent& event, void* user);

class PAnimationEventList : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Calls callback for the events passed while time moves from `from` to
    // `to`: forward both ends inclusive, backward the lower end exclusive; a
    // move against the direction is a loop wrap. 1 for a null callback.
    PResult forEachEvent(float from, float to, bool forward, PAnimationEventCallback callback, void* user) const;

    // Ascending m_time; equal times may repeat.
    PArray<PAnimationEvent> m_events;
};

// Receives the events a network fires, on the thread that starts it.
class PAnimationNetworkInstanceEventProcessor {
public:
    virtual ~PAnimationNetworkInstanceEventProcessor() = default;
    virtual void processEvent(const PAnimationEvent& event, float previousTime, float currentTime) = 0;
};

// The name events without a named info are sent under.
inline constexpr const char* kDefaultAnimationEventName = "Animation Event";

class PAnimationEventData : public PEvent::PEventData {
    ZIZUZ_REFLECTED_CLASS();

    PAnimationEventData() : PEventData(getStaticClassDescriptor()) {}
    PEventData* constructInPlace(void* memory) const override { return constructDefault<PAnimationEventData>(memory); }
    // The base part first; its failure is returned as it is.
    PResult copyTo(PEventData& target) const override;

    float getEventTime() const { return m_eventTime; }
    void setEventTime(float time) { m_eventTime = time; }
    float getTimeBefore() const { return m_timeBefore; }
    float getTimeAfter() const { return m_timeAfter; }
    void setTimeBeforeAndAfter(float before, float after) {
        m_timeBefore = before;
        m_timeAfter = after;
    }

    float m_eventTime = 0.0f;
    float m_timeBefore = 0.0f;
    float m_timeAfter = 0.0f;
};

}  // namespace PAnimation
}  // namespace Zizuz
