/*
 * Exercises the deferred event queue: queueing copies an event into a shared data buffer and
 * records an entry with its handler, and a flush delivers the recorded copies in order and empties
 * both. The queue is process-wide state, so the fixture drains it around each case and puts its
 * capacities back afterwards. Failures are read from three places: the returned result, the line
 * logged to the sink, and PTestEvent's count of destroyed objects, which shows whether a refused
 * copy was cleaned up.
 */
#include "engine/scene/event_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/event_data.h"
#include "engine/scene/event_handler.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PEvent::PEventData;
using Zizuz::PEvent::PEventHandler;

class EventQueue : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        // The queue outlives a case, so leftovers are cleared before the handler gets its action;
        // otherwise they would add to the byte and entry counts checked later.
        Zizuz::PEvent::flushEventQueue();
        Zizuz::PEvent::flushEventQueue();
        m_action.m_label = "a";
        m_action.m_log = &m_log;
        m_handler.m_actions.pushBack(&m_action);
    }
    void TearDown() override {
        // The action goes before the flush, so entries still queued for this handler are removed
        // without running it. The handler itself must still exist then, since those entries refer
        // to it.
        m_handler.m_actions.reset();
        Zizuz::PEvent::flushEventQueue();
        Zizuz::PEvent::flushEventQueue();
        // Cases may shrink the queue or end it, so the usual capacities are put back for the next
        // one.
        ASSERT_EQ(Zizuz::PEvent::initializeEventQueue(Zizuz::PEvent::kEventQueueEntries,
                                                      Zizuz::PEvent::kEventQueueDataBytes),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // This is a static member, so a result set to make a copy fail would otherwise carry over
        // into later cases.
        PTestEvent::s_copyResult = Zizuz::ZE_RESULT_NO_ERROR;
    }

    PEventHandler m_handler;
    PTestEventAction m_action;
    std::vector<std::string> m_log;
};

TEST_F(EventQueue, CopiesAreAlignedForTheirClass) {
    PEventData plain;
    plain.setEventName("plain");
    PTestEvent aligned;
    aligned.setEventName("aligned");
    aligned.m_payload = 5;
    ASSERT_EQ(sizeof(PEventData), 56u) << "the layout this case is built on";
    ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, plain), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventBytes(), 56u);
    ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, aligned), Zizuz::ZE_RESULT_NO_ERROR);
    // The first copy fills bytes 0 to 55. The next start is rounded up from 56 to 64 for
    // PTestEvent's alignment, and the 8 bytes skipped count as used.
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventBytes(), 64u + sizeof(PTestEvent)) << "placed at offset 64";
    aligned.m_payload = 6;  // the queue holds copies
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:plain:-1", "a:aligned:5"}));
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventBytes(), 0u) << "the next copy goes to offset 0 again";
}

TEST_F(EventQueue, IsFullAtTheDataCapacityBeforeTheEntryCapacity) {
    RecordingSink sink;
    PEventData event;
    event.setEventName("tick");
    // 56-byte events: the 256th copy fills both the data buffer and the entries.
    for (int index = 0; index < 256; ++index) {
        ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, event), Zizuz::ZE_RESULT_NO_ERROR) << index;
    }
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventBytes(), 14336u);
    // Both limits are reached here, the data one with 256 * 56 = 14336 bytes; the logged line
    // names the data queue, so that limit is the one tested first.
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, event), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Event data queue is full: cannot queue event tick\n");
    EXPECT_EQ(sink.levels()[0], 3u);
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(m_log.size(), 256u);

    // 64-byte events: 14336 / 64 = 224 copies.
    PTestEvent large;
    large.setEventName("large");
    for (int index = 0; index < 224; ++index) {
        ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, large), Zizuz::ZE_RESULT_NO_ERROR) << index;
    }
    // With 224 of 256 entries taken, it is the data buffer alone that refuses this one.
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, large), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(sink.lines().back(), "Event data queue is full: cannot queue event large\n");
}

TEST_F(EventQueue, IsFullAtTheEntryCapacity) {
    // Five events of 64 bytes need 320 bytes, far below 14336, so the entry limit is what stops
    // the fifth.
    ASSERT_EQ(Zizuz::PEvent::initializeEventQueue(4, 14336), Zizuz::ZE_RESULT_NO_ERROR);
    RecordingSink sink;
    // The counter is static and keeps running across cases, so it is the difference from this
    // reading that counts.
    const int destroyedBefore = PTestEvent::s_destroyed.load();
    PTestEvent event;
    event.setEventName("many");
    for (int index = 0; index < 4; ++index) {
        ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, event), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, event), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(sink.lines().back(), "Event component queue is full: cannot queue event many\n");
    // The fifth copy had already been built in the data buffer when the entry limit refused it.
    EXPECT_EQ(PTestEvent::s_destroyed.load(), destroyedBefore + 1) << "the refused copy is destroyed";
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(m_log.size(), 4u);
    // One refused copy plus four delivered ones make 5; the local event is still alive and does
    // not count.
    EXPECT_EQ(PTestEvent::s_destroyed.load(), destroyedBefore + 5);
}

TEST_F(EventQueue, AFailedCopyIsDestroyedAndItsResultReturned) {
    RecordingSink sink;
    PTestEvent event;
    event.setEventName("broken");
    // This code differs from the out-of-memory result of a full queue, so getting it back shows
    // that the copy's own result was passed through.
    PTestEvent::s_copyResult = Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE;
    const int destroyedBefore = PTestEvent::s_destroyed.load();
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, event), Zizuz::ZE_RESULT_CORRUPT_DATA_SOURCE);
    EXPECT_EQ(sink.lines().back(), "Error copying PEventData: Cannot queue event broken\n");
    EXPECT_EQ(PTestEvent::s_destroyed.load(), destroyedBefore + 1);
    // A failed copy gets no entry, so the flush below has nothing to deliver.
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 0u);
    Zizuz::PEvent::flushEventQueue();
    EXPECT_TRUE(m_log.empty());
}

TEST_F(EventQueue, WithoutBuffersEveryEventIsRefused) {
    Zizuz::PEvent::terminateEventQueue();
    RecordingSink sink;
    PEventData event;
    event.setEventName("early");
    EXPECT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, event), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(sink.lines().back(), "Event data queue is full: cannot queue event early\n");
    // A flush must also cope with missing buffers; TearDown flushes twice more before it
    // initializes the queue again.
    Zizuz::PEvent::flushEventQueue();
}

// Events queued while the queue delivers are not delivered: the flush hands
// out only the entries present when it began, and its reset drops the later
// ones, whose destructors still run. A handler that re-queues its event thus
// does not fire again at every flush.
TEST_F(EventQueue, EventsQueuedDuringAFlushAreDroppedWithTheirDestructorsRun) {
    PEventHandler later;
    PTestEventAction laterAction;
    laterAction.m_label = "later";
    laterAction.m_log = &m_log;
    later.m_actions.pushBack(&laterAction);
    m_action.m_user = &later;
    m_action.m_reaction = [](void* user, const PEventData&) {
        auto* target = static_cast<PEventHandler*>(user);
        PTestEvent follow;
        follow.setEventName("follow");
        follow.m_payload = 9;
        EXPECT_EQ(Zizuz::PEvent::queueEventCopy(target, follow), Zizuz::ZE_RESULT_NO_ERROR);
    };
    PEventData first;
    first.setEventName("first");
    ASSERT_EQ(Zizuz::PEvent::queueEventCopy(&m_handler, first), Zizuz::ZE_RESULT_NO_ERROR);
    // The first event is a plain PEventData, so neither it nor its copy moves PTestEvent's
    // counter.
    const int destroyedBefore = PTestEvent::s_destroyed.load();
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:first:-1"}));
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 0u);
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventBytes(), 0u);
    EXPECT_EQ(PTestEvent::s_destroyed.load(), destroyedBefore + 2) << "the handler's local event and the dropped copy";
    // Without its reaction the action can queue nothing more, so the second flush would expose an
    // entry that the first one had kept.
    m_action.m_reaction = nullptr;
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(m_log, (std::vector<std::string>{"a:first:-1"})) << "the dropped copy never arrives";
    EXPECT_EQ(PTestEvent::s_destroyed.load(), destroyedBefore + 2);
    later.m_actions.reset();
}

// Bounded stress: several threads fill the queue at once, exactly to its capacity.
TEST_F(EventQueue, StressThreadsQueueAtOnce) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 64;
    RecordingSink sink;
    // Repeating the round gives the threads more chances to interleave; a round starts with an
    // empty queue and an empty log.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::thread> threads;
        // Each thread writes its own slot and the slots are read after the joins, so no lock is
        // needed.
        std::vector<int> failures(kThreads, 0);
        for (int thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([this, thread, &failures] {
                PTestEvent event;
                event.setEventName("mt");
                for (int index = 0; index < kPerThread; ++index) {
                    // Payloads stay distinct because index is below 1000: thread 2 at index 5
                    // gives 2005. A copy delivered twice would make the set below smaller than the
                    // log.
                    event.m_payload = thread * 1000 + index;
                    if (Zizuz::PEvent::queueEventCopy(&m_handler, event) != Zizuz::ZE_RESULT_NO_ERROR) {
                        failures[thread] += 1;
                    }
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        // 224 copies of 64 bytes fit; the other 32 are refused.
        EXPECT_EQ(failures[0] + failures[1] + failures[2] + failures[3], kThreads * kPerThread - 224);
        EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 224u);
        // Delivery happens here, after the joins, so the log is written by one thread.
        Zizuz::PEvent::flushEventQueue();
        ASSERT_EQ(m_log.size(), 224u);
        std::set<std::string> distinct(m_log.begin(), m_log.end());
        EXPECT_EQ(distinct.size(), 224u) << "no copy delivered twice or torn";
        m_log.clear();
    }
}

}  // namespace
