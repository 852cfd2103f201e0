// The event list's range scan and the animation event payload.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/animation_event.h"
#include "tests/engine/animation/animation_test_support.h"

namespace {

using namespace ZizuzTest;
using namespace Zizuz::PAnimation;

// Checks the range scan of the event list through a table of cases, then the copy and in-place
// construction of an event payload. The scan reports through a plain function pointer and a void*
// user argument, so collect turns that pointer back into a vector of floats and appends the time
// of the event it is given. The order in which times arrive is therefore the order in which the
// scan fired them, and that order is compared too.
void collect(const PAnimationEvent& event, void* user) { static_cast<std::vector<float>*>(user)->push_back(event.m_time); }

// The list is resized before it is indexed. The function returns void because a fatal GoogleTest
// assertion needs that, and such an assertion ends fill alone, not the calling test.
void fill(PAnimationEventList& list, std::vector<float> times) {
    ASSERT_EQ(list.m_events.resize(static_cast<std::uint32_t>(times.size())), Zizuz::ZE_RESULT_NO_ERROR);
    for (std::uint32_t i = 0; i < times.size(); ++i) {
        list.m_events[i] = PAnimationEvent();
        list.m_events[i].m_time = times[i];
    }
}

TEST(AnimationEvents, TheScanFiresWhatTimePassed) {
    struct Case {
        const char* what;
        std::vector<float> events;
        float from;
        float to;
        bool forward;
        std::vector<float> fired;
    };
    // A wrap is told by the direction and the two ends together. Forward from 1.8 to 0.3 runs off
    // the end and starts over, so 1.9 fires before 0.1; backward from 0.2 to 1.5 fires 0.1 and
    // then 1.9.
    const Case cases[] = {
        {"forward, both ends inclusive", {0.5f, 1.0f, 2.0f}, 0.4f, 1.0f, true, {0.5f, 1.0f}},
        {"forward again from the upper end", {0.5f, 1.0f, 2.0f}, 1.0f, 1.6f, true, {1.0f}},
        {"forward without a change", {0.5f, 1.0f, 2.0f}, 1.0f, 1.0f, true, {1.0f}},
        {"forward wrap", {0.1f, 0.5f, 1.9f}, 1.8f, 0.3f, true, {1.9f, 0.1f}},
        {"backward, lower end exclusive", {0.4f, 0.5f, 1.0f}, 1.0f, 0.4f, false, {1.0f, 0.5f}},
        {"backward wrap", {0.1f, 1.0f, 1.9f}, 0.2f, 1.5f, false, {0.1f, 1.9f}},
        {"equal times repeat", {1.0f, 1.0f}, 0.0f, 1.0f, true, {1.0f, 1.0f}},
        {"empty list", {}, 0.0f, 5.0f, true, {}},
    };
    for (const Case& c : cases) {
        PAnimationEventList list;
        fill(list, c.events);
        std::vector<float> fired;
        EXPECT_EQ(list.forEachEvent(c.from, c.to, c.forward, &collect, &fired), Zizuz::ZE_RESULT_NO_ERROR) << c.what;
        EXPECT_EQ(fired, c.fired) << c.what;
    }
    PAnimationEventList list;
    EXPECT_EQ(list.forEachEvent(0, 1, true, nullptr, nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST(AnimationEvents, PayloadsCopyTheirThreeTimes) {
    ensureAnimationTestsStarted();
    PAnimationEventData source;
    source.setEventName("Footstep_L");
    source.setEventTime(0.25f);
    source.setTimeBeforeAndAfter(0.2f, 0.3f);
    PAnimationEventData copy;
    ASSERT_EQ(source.copyTo(copy), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(copy.getEventName(), "Footstep_L");
    EXPECT_EQ(copy.getEventTime(), 0.25f);
    EXPECT_EQ(copy.getTimeBefore(), 0.2f);
    EXPECT_EQ(copy.getTimeAfter(), 0.3f);
    // Raw storage with the payload's own alignment and size, as construction in place needs.
    alignas(PAnimationEventData) unsigned char memory[sizeof(PAnimationEventData)];
    Zizuz::PEvent::PEventData* made = source.constructInPlace(memory);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->m_eventType, PAnimationEventData::getStaticClassDescriptor());
    // The source holds 0.25, so a time of 0 shows that a fresh payload was made and not a copy.
    EXPECT_EQ(static_cast<PAnimationEventData*>(made)->getEventTime(), 0.0f);
    // The object lives in the local buffer, so its destructor is called by hand and nothing is
    // deleted.
    made->~PEventData();
    EXPECT_EQ(source.constructInPlace(nullptr), nullptr);
}

}  // namespace
