/*
 * Checks how an event carries its name, its class and its target entity, seen from C++ and from
 * scripts. Two cases hand their stack-built events to the script context by address, so a script
 * expression reads the same object the test holds. Copying is followed as two steps: building an
 * object of the source's class, then filling it from the source.
 */
#include "engine/scene/event_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/scene/entity.h"
#include "engine/scene/event_connector_component.h"
#include "engine/scene/event_handler.h"
#include "engine/scene/event_queue.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/scene/scene_test_classes.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PEntity;
using Zizuz::PEvent::PEventData;

class EventData : public ScriptTest {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ScriptTest::SetUp();
    }
};

TEST_F(EventData, NamesKeepAtMostThirtyOneCharacters) {
    PEventData event;
    EXPECT_EQ(event.m_eventType, PEventData::getStaticClassDescriptor());
    EXPECT_EQ(event.getEventName()[0], '\0');
    // Forty characters go in and 31 come back, cut after the 0 at index 30; a longer name is
    // shortened, not refused.
    event.setEventName("0123456789012345678901234567890123456789");
    EXPECT_EQ(std::string(event.getEventName()), "0123456789012345678901234567890");
    setObject("event", &event);
    EXPECT_EQ(text("event:getEventName()"), "0123456789012345678901234567890");
    EXPECT_EQ(typeOf("event:getEntity()"), "nil");
    event.setEventName(nullptr);
    EXPECT_EQ(event.getEventName()[0], '\0');
}

TEST_F(EventData, CopiesAreBuiltInPlaceWithTheirOwnClass) {
    PTestEvent source;
    EXPECT_EQ(source.constructInPlace(nullptr), nullptr);
    source.setEventName("hit");
    source.m_payload = 3;
    PEntity entity;
    source.m_entity = &entity;
    alignas(PTestEvent) unsigned char memory[sizeof(PTestEvent)];
    PEventData* copy = source.constructInPlace(memory);
    ASSERT_EQ(static_cast<void*>(copy), static_cast<void*>(memory));
    EXPECT_EQ(copy->m_eventType, PTestEvent::getStaticClassDescriptor());
    // Building in place takes over the class but none of the values: the source holds 3 and
    // &entity, the new object 0 and null until copyTo runs.
    EXPECT_EQ(copy->m_entity, nullptr);
    EXPECT_EQ(static_cast<PTestEvent*>(copy)->m_payload, 0);
    ASSERT_EQ(source.copyTo(*copy), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(copy->m_eventName, "hit");
    EXPECT_EQ(copy->m_entity, &entity);
    EXPECT_EQ(static_cast<PTestEvent*>(copy)->m_payload, 3);
    // The object lives in the local array, so it is ended by a direct destructor call and never
    // deleted.
    copy->~PEventData();
}

TEST_F(EventData, SendingAddressesTheEventEvenWithoutAConnector) {
    PEntity entity;
    PEventData event;
    event.setEventName("nobody");
    EXPECT_EQ(event.dispatchToEntity(&entity), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(event.m_entity, &entity);
    PEntity other;
    EXPECT_EQ(event.queueToEntity(&other), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(event.m_entity, &other);
    // An entity without a connector has no handler to queue for, so both calls succeed and leave
    // no entry.
    EXPECT_EQ(Zizuz::PEvent::getQueuedEventCount(), 0u);
    setObject("event", &event);
    setObject("other", &other);
    EXPECT_TRUE(boolean("event:getEntity() == other"));
}

}  // namespace
