/*
 * Checks that the event module makes the event queue at start-up and frees it at shutdown. The
 * queue functions are free functions that work on one current queue, so a module built inside a
 * test decides what they reach. Each test therefore replaces or frees the engine's queue, and the
 * fixture starts the engine's own module again afterwards.
 */
#include "engine/scene/utility_event.h"

#include <gtest/gtest.h>

#include "engine/scene/event_data.h"
#include "engine/scene/event_queue.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::PEvent::PUtilityEvent;

class UtilityEvent : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureSceneTestsStarted();
        // The refusal message checked below ends with this name.
        m_event.setEventName("opened");
    }
    // The other scene tests expect the engine's queue.
    void TearDown() override { ASSERT_EQ(Zizuz::PEvent::getUtilityEvent().initialize(), Zizuz::ZE_RESULT_NO_ERROR); }

    Zizuz::PEvent::PEventData m_event;
};

TEST_F(UtilityEvent, StartUpMakesTheQueueAndShutdownFreesIt) {
    // Room for four entries and 1024 bytes of event data. The four copies fit in the data, so the
    // fifth fails on the entry count.
    PUtilityEvent module(4, 1024);
    EXPECT_STREQ(module.getName(), "Event");
    ASSERT_EQ(module.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(Zizuz::PEvent::queueEventCopy(nullptr, m_event), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(nullptr, m_event), Zizuz::ZE_RESULT_OUT_OF_MEMORY)
        << "the module's entry capacity holds";
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
    // With no queue, a copy is refused with the same code as with a full one, so callers cannot
    // tell the two apart by the result.
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(nullptr, m_event), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 0u);
}

TEST_F(UtilityEvent, AQueueThatCannotBeMadeFailsStartUpAndEveryQueueOperationRefuses) {
    // Frees the queue made earlier, so that nothing is left to serve the calls after the failed
    // start-up.
    Zizuz::PEvent::terminateEventQueue();
    ZizuzTest::RecordingSink sink;
    // More data than the heap can ever give.
    PUtilityEvent module(Zizuz::PEvent::kEventQueueEntries, 0xFFFFFF00u);
    EXPECT_EQ(module.initialize(), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(nullptr, m_event), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    // Only the last line is compared, which leaves room for lines reported by the failed start-up
    // itself.
    EXPECT_EQ(sink.lines().back(), "Event data queue is full: cannot queue event opened\n");
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 0u);
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventBytes(), 0u);
    // Shutting down after a failed start-up succeeds, although there is no queue to free.
    EXPECT_EQ(module.terminate(), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
