/*
 * Checks the named values behind trigger types: lookup by name, creation on demand, registration
 * and release. The values sit in one list shared by the tests, with the newest at the head and the
 * static unset value in it from the start. A lookup walks that list ignoring case, and
 * findOrCreateTriggerType adds a run-time value when nothing matches. The class descriptor reaches
 * the same values through untyped pointers, so several tests compare both routes. The fixture
 * releases run-time values after each test, which lets the tests reuse names and count on a short
 * list.
 */
#include "engine/scene/trigger_type.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using ZizuzTest::HeapExhaustion;
using ZizuzTest::RecordingSink;
using Zizuz::PType;
using Zizuz::PGameplay::findOrCreateTriggerType;
using Zizuz::PGameplay::getTriggerTypeDescriptor;
using Zizuz::PGameplay::getUnsetTriggerType;
using Zizuz::PGameplay::PTriggerType;

class TriggerType : public ::testing::Test {
protected:
    void TearDown() override { Zizuz::PGameplay::releaseDynamicTriggerTypes(); }
};

TEST_F(TriggerType, TheUnsetTypeResolvesWhateverTheCase) {
    PType* resolved = nullptr;
    // The registered spelling is "UnsetTrigger"; the lower-case name must find that value and not
    // create a second one.
    ASSERT_EQ(getTriggerTypeDescriptor()->m_resolveReferenceName(&resolved, "unsettrigger"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(static_cast<void*>(resolved), getUnsetTriggerType());
    EXPECT_FALSE(getUnsetTriggerType()->m_isDynamic);
    EXPECT_STREQ(getTriggerTypeDescriptor()->m_name, "PTriggerType");
    EXPECT_EQ(getTriggerTypeDescriptor()->m_size, 24u);
    EXPECT_EQ(getTriggerTypeDescriptor()->m_alignment, 8u);
}

TEST_F(TriggerType, AnUnknownNameBecomesANewValueWithItsOwnCopy) {
    char name[] = "OpenDoor";
    PTriggerType* opened = findOrCreateTriggerType(name);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->m_isDynamic);
    EXPECT_NE(opened->m_name, name);
    // Changing the caller's buffer after the call shows that the value does not depend on it: the
    // buffer now reads "XpenDoor" while the value keeps "OpenDoor".
    name[0] = 'X';
    EXPECT_STREQ(opened->m_name, "OpenDoor");
    EXPECT_EQ(PTriggerType::first(), opened) << "new values enter at the head";
    EXPECT_EQ(findOrCreateTriggerType("OPENDOOR"), opened);
    EXPECT_EQ(getTriggerTypeDescriptor()->findValue("opendoor"), opened);
    EXPECT_EQ(findOrCreateTriggerType(nullptr), nullptr);
}

// Names come from cluster data; the name block holds 63 characters and the NUL.
TEST_F(TriggerType, NamesTooLongForTheirBlockAreRefused) {
    const std::string longest(63, 'a');
    PTriggerType* kept = findOrCreateTriggerType(longest.c_str());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(std::string(kept->m_name), longest);

    RecordingSink sink;
    // 64 is the first length that fails, as it needs 65 bytes with the NUL and the block has 64.
    for (std::size_t length : {64u, 65u, 300u}) {
        const std::string tooLong(length, 'b');
        EXPECT_EQ(findOrCreateTriggerType(tooLong.c_str()), nullptr) << length;
        // Starts as a valid pointer, so the null seen afterwards must have been written by the
        // refused resolve.
        PType* resolved = reinterpret_cast<PType*>(kept);
        EXPECT_EQ(getTriggerTypeDescriptor()->m_resolveReferenceName(&resolved, tooLong.c_str()),
                  Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
        EXPECT_EQ(resolved, nullptr);
    }
    EXPECT_FALSE(sink.lines().empty());
    EXPECT_EQ(PTriggerType::first(), kept) << "nothing was added";
}

TEST_F(TriggerType, NothingIsAddedWhenThePoolsHaveNoMemory) {
    // Values made before come from chunks the pools already hold.
    Zizuz::PGameplay::releaseDynamicTriggerTypes();
    PTriggerType* head = getUnsetTriggerType();
    ASSERT_EQ(PTriggerType::first(), head);
    {
        // The shortage lasts only for this block, so the same name can be tried again below with
        // memory available.
        HeapExhaustion exhausted;
        EXPECT_EQ(findOrCreateTriggerType("Exhausted"), nullptr);
    }
    EXPECT_EQ(PTriggerType::first(), head);
    // Success with the same name shows that the failed attempt left nothing behind that blocks it.
    EXPECT_NE(findOrCreateTriggerType("Exhausted"), nullptr);
}

TEST_F(TriggerType, RegistrationRefusesValuesWithoutANameOrWithAListedOne) {
    // Called for its effect: the static value has to be listed before the head is read, because
    // the twin below must collide with its name.
    getUnsetTriggerType();
    PTriggerType* const head = PTriggerType::first();
    // The values in this test live on the stack and the list links the objects themselves. The two
    // refused ones are never linked and need no clean-up.
    PTriggerType nameless(nullptr, false);
    EXPECT_EQ(Zizuz::PGameplay::registerTriggerType(&nameless), Zizuz::ZE_RESULT_INSUFFICIENT_DATA);
    PTriggerType twin("UnsetTrigger", false);
    EXPECT_EQ(Zizuz::PGameplay::registerTriggerType(&twin), Zizuz::ZE_RESULT_NAME_EXISTS);
    EXPECT_EQ(PTriggerType::first(), head) << "the list is unchanged";
    // Case counts here, unlike in the lookup by name.
    PTriggerType shouted("UNSETTRIGGER", false);
    EXPECT_EQ(Zizuz::PGameplay::registerTriggerType(&shouted), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PTriggerType::first(), &shouted);
    EXPECT_EQ(findOrCreateTriggerType("unsetTrigger"), &shouted) << "the first match in list order";
    // Must run before the test returns, or the list would keep a pointer into a dead stack frame.
    // The fixture's release does not cover this value, as it was made with the dynamic flag false.
    PTriggerType::unregisterValue(&shouted);
}

TEST_F(TriggerType, ReleasingDropsTheRunTimeValuesAndKeepsTheStaticOne) {
    ASSERT_NE(findOrCreateTriggerType("Alarm"), nullptr);
    ASSERT_NE(findOrCreateTriggerType("Trap"), nullptr);
    Zizuz::PGameplay::releaseDynamicTriggerTypes();
    EXPECT_EQ(PTriggerType::find("Alarm"), nullptr);
    EXPECT_EQ(PTriggerType::find("Trap"), nullptr);
    EXPECT_EQ(PTriggerType::first(), getUnsetTriggerType());
    // Being both first and last, the static value is the whole list.
    EXPECT_EQ(PTriggerType::next(getUnsetTriggerType()), nullptr);
    Zizuz::PArray<void*> values;
    ASSERT_EQ(getTriggerTypeDescriptor()->getAllValues(values), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(values.count(), 1u);
    EXPECT_EQ(values[0], getUnsetTriggerType());
    EXPECT_NE(findOrCreateTriggerType("Alarm"), nullptr) << "the pools serve again after a release";
}

}  // namespace
