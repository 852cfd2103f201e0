#include "engine/statemachine/animator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Zizuz::PGameplay::PAnimatorEventData;

TEST(AnimatorEvent, NamesItsStateInPlaceAndCopiesIt) {
    PAnimatorEventData event;
    EXPECT_STREQ(event.getState(), "");
    event.setEventName("StateEntered");
    event.setState("Running");
    alignas(PAnimatorEventData) unsigned char room[sizeof(PAnimatorEventData)];
    Zizuz::PEvent::PEventData* copy = event.constructInPlace(room);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(event.copyTo(*copy), Zizuz::ZE_RESULT_NO_ERROR);
    auto* copied = static_cast<PAnimatorEventData*>(copy);
    EXPECT_STREQ(copied->getState(), "Running");
    EXPECT_STREQ(copied->getEventName(), "StateEntered");
    EXPECT_EQ(copied->m_eventType, PAnimatorEventData::getStaticClassDescriptor());
    copy->~PEventData();
    const std::string longName(40, 's');
    event.setState(longName.c_str());
    EXPECT_EQ(std::string(event.getState()), longName.substr(0, 31)) << "cut to what the event holds";
    event.setState(nullptr);
    EXPECT_STREQ(event.getState(), "");
}

}  // namespace
