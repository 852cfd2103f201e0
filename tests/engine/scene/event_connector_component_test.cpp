/*
 * Checks how an event sent to an entity reaches the handlers of its connector component, and who
 * destroys those handlers. Dispatching runs the matching handlers at once, while queueing stores a
 * copy for each of them that runs when the queue is flushed. Each test action writes its label,
 * the event name and the payload to m_log, so the log shows what ran and in which order. The event
 * queue and the scheduler hook are shared by the whole process, so tests that change them put them
 * back.
 */
#include "engine/scene/event_connector_component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/scene/entity.h"
#include "engine/scene/event_data.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/event_queue.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCluster;
using Zizuz::PEntity;
using Zizuz::PEvent::PEventConnectorComponent;
using Zizuz::PEvent::PEventData;
using Zizuz::PEvent::PEventHandler;

class EventConnector : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        // Events left over from an earlier test would otherwise run during this one and mix with
        // its results.
        Zizuz::PEvent::flushEventQueue();
        Zizuz::PEvent::flushEventQueue();
    }

    // A handler of the name in the cluster whose one action logs with the label.
    PEventHandler* addHandler(PEventConnectorComponent& connector, const char* name, const char* label) {
        // Handler and action are both created in m_cluster; the connector only holds a pointer to
        // the handler. Whether its end also destroys them depends on its owning cluster, as a
        // later test shows.
        auto* handler = createObjects<PEventHandler>(m_cluster);
        Zizuz::PString::assign(handler->m_eventName.m_buffer, name);
        auto* action = createObjects<PTestEventAction>(m_cluster);
        action->m_label = label;
        action->m_log = &m_log;
        handler->m_actions.pushBack(action);
        connector.m_handlers.pushBack(handler);
        return handler;
    }

    PCluster m_cluster;
    std::vector<std::string> m_log;
};

TEST_F(EventConnector, EveryMatchingHandlerRunsInOrderAtOnceOrQueued) {
    PEntity entity;
    PEventConnectorComponent connector;
    ASSERT_EQ(entity.addComponent(connector), Zizuz::ZE_RESULT_NO_ERROR);
    addHandler(connector, "TimerElapsed", "first");
    // Differs from the event name only in case and must not match.
    addHandler(connector, "timerelapsed", "lower");
    addHandler(connector, "TimerElapsed", "second");
    PTestEvent event;
    event.setEventName("TimerElapsed");
    event.m_payload = 1;
    EXPECT_EQ(event.dispatchToEntity(&entity), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_log, (std::vector<std::string>{"first:TimerElapsed:1", "second:TimerElapsed:1"}));

    m_log.clear();
    event.m_payload = 2;
    EXPECT_EQ(event.queueToEntity(&entity), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 2u) << "one copy per matching handler";
    EXPECT_TRUE(m_log.empty());
    // The payload changes after queueing, yet the log below still shows 2, because the queue holds
    // copies and not the caller's event.
    event.m_payload = 3;
    Zizuz::PEvent::flushEventQueue();
    EXPECT_EQ(m_log, (std::vector<std::string>{"first:TimerElapsed:2", "second:TimerElapsed:2"}));
}

TEST_F(EventConnector, OnlyAConnectorOfExactlyThatClassReceives) {
    PEntity entity;
    PTestDerivedConnector derived;
    ASSERT_EQ(entity.addComponent(derived), Zizuz::ZE_RESULT_NO_ERROR);
    addHandler(derived, "Ping", "derived");
    PEventData event;
    event.setEventName("Ping");
    // The entity does have a connector, but one of a derived class, which is passed over. Finding
    // no receiver still counts as success.
    EXPECT_EQ(event.dispatchToEntity(&entity), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(event.queueToEntity(&entity), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PEvent::flushEventQueue();
    EXPECT_TRUE(m_log.empty());
    derived.dispatchEvent(event);
    EXPECT_EQ(m_log.size(), 1u) << "called directly it still handles";
}

TEST_F(EventConnector, AQueueFailureStopsAtThatHandler) {
    // With room for one entry, the first handler's copy fits and the second handler's fails.
    ASSERT_EQ(Zizuz::PEvent::initializeEventQueue(1, 14336), Zizuz::ZE_RESULT_NO_ERROR);
    PEventConnectorComponent connector;
    addHandler(connector, "Full", "first");
    addHandler(connector, "Full", "second");
    PEventData event;
    event.setEventName("Full");
    EXPECT_EQ(connector.queueEvent(event), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    Zizuz::PEvent::flushEventQueue();
    // A plain PEventData is logged with -1 in place of a payload.
    EXPECT_EQ(m_log, (std::vector<std::string>{"first:Full:-1"})) << "the earlier copy stays queued";
    // Brings back the normal queue size, since the tests after this one use the same queue.
    ASSERT_EQ(Zizuz::PEvent::initializeEventQueue(Zizuz::PEvent::kEventQueueEntries,
                                                  Zizuz::PEvent::kEventQueueDataBytes),
              Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(EventConnector, HandlersAreFoundCreatedAndRemoved) {
    PEventConnectorComponent connector;
    // The first request creates the handler in the given cluster, and the second returns the same
    // one.
    PEventHandler* created = connector.getOrCreateHandler("StateEntered", &m_cluster);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(connector.getOrCreateHandler("StateEntered", &m_cluster), created);
    EXPECT_EQ(created->m_requestCount, 0) << "a connector does not count requests";
    PEventHandler* other = connector.getOrCreateHandler("StateExited", &m_cluster);
    // A name with no handler is ignored and the list keeps both entries.
    connector.removeHandler("NotThere", &m_cluster);
    EXPECT_EQ(connector.m_handlers.count(), 2u);
    // Without a cluster the handler is only taken off the list, since there is nothing to destroy
    // it through.
    connector.removeHandler("StateEntered", nullptr);
    ASSERT_EQ(connector.m_handlers.count(), 1u);
    EXPECT_EQ(connector.m_handlers[0], other);
    connector.removeHandler("StateExited", &m_cluster);
    EXPECT_EQ(connector.m_handlers.count(), 0u);
    EXPECT_EQ(connector.m_handlers.m_els, nullptr) << "an emptied owned buffer is freed";
    // deleteObject serves as a probe here: OBJECT_NOT_FOUND means the handler was already
    // destroyed, and NO_ERROR means it was still alive until this call.
    EXPECT_EQ(m_cluster.deleteObject(static_cast<Zizuz::PBase*>(other)), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND)
        << "destroyed through the cluster";
    EXPECT_EQ(m_cluster.deleteObject(static_cast<Zizuz::PBase*>(created)), Zizuz::ZE_RESULT_NO_ERROR)
        << "removed without a cluster, it is left alive";
}

TEST_F(EventConnector, AnOwningClusterDestroysHandlersAndActions) {
    PEntity entity;
    PEventHandler* kept = nullptr;
    {
        PEventConnectorComponent connector;
        ASSERT_EQ(entity.addComponent(connector), Zizuz::ZE_RESULT_NO_ERROR);
        kept = addHandler(connector, "Kept", "kept");
    }
    EXPECT_EQ(entity.m_firstComponent, nullptr) << "the connector left its entity";
    // Reading the handler after its connector is gone is valid because the cluster still owns it.
    EXPECT_EQ(kept->m_actions.count(), 1u) << "without an owning cluster the handlers are left";
    PEventHandler* owned = nullptr;
    {
        PEventConnectorComponent connector;
        EXPECT_EQ(connector.getOwningCluster(), nullptr);
        // With an owning cluster set, the connector's destructor destroys its handlers and their
        // actions through it. By default there is none.
        connector.setOwningCluster(&m_cluster);
        owned = addHandler(connector, "Owned", "owned");
    }
    EXPECT_EQ(m_cluster.deleteObject(static_cast<Zizuz::PBase*>(owned)), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_cluster.deleteObject(static_cast<Zizuz::PBase*>(kept)), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(EventConnector, TheSchedulerHookIsEmptyUntilSet) {
    EXPECT_EQ(PEventConnectorComponent::GetScheduler(), nullptr);
    // The fixture's address is just a distinct non-null value for the hook to hand back; it is
    // compared and never used as a scheduler.
    auto* scheduler = reinterpret_cast<Zizuz::PScripting::PScheduler*>(this);
    PEventConnectorComponent::SetScheduler(scheduler);
    EXPECT_EQ(PEventConnectorComponent::GetScheduler(), scheduler);
    // The hook is static, so it is cleared before the fixture behind that address goes away.
    PEventConnectorComponent::SetScheduler(nullptr);
    EXPECT_EQ(PEventConnectorComponent::GetScheduler(), nullptr);
}

}  // namespace
