/*
 * Looks up the clock class through reflection and then calls its script function through the
 * caller stored in the descriptor, as a script binding would. The descriptor must be the same
 * object on each request and in the global namespace.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/namespace.h"
#include "engine/core/timer.h"
#include "engine/core/type_of.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PTimer;

TEST(TimerReflection, TheClockIsAValueClassWithTheScriptFunctionGetTime) {
    PClassDescriptor* descriptor = PTimer::getStaticClassDescriptor();
    EXPECT_EQ(PTimer::getStaticClassDescriptor(), descriptor);
    EXPECT_STREQ(descriptor->m_name, "PTimer");
    EXPECT_EQ(descriptor->m_size, 1u);
    EXPECT_EQ(descriptor->m_alignment, 1u);
    EXPECT_TRUE(descriptor->m_dataMembers.isEmpty());
    EXPECT_TRUE(descriptor->m_methods.isEmpty());
    EXPECT_TRUE(descriptor->hasFlag(PClassDescriptor::kFlagRegistered));
    EXPECT_EQ(Zizuz::PNamespace::getClassDescriptor(Zizuz::PNamespace::GetGlobalNamespace(), "PTimer"), descriptor);
    Zizuz::PClassMember* getTime = descriptor->m_functions.first();
    ASSERT_NE(getTime, nullptr);
    EXPECT_STREQ(getTime->m_name, "GetTime");
    // First and last being the same member means the list holds exactly one.
    EXPECT_EQ(getTime, descriptor->m_functions.last()) << "one function";

    ASSERT_EQ(PTimer::initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    // Puts the start 40 seconds into the past, so a result in seconds lands just above 40, while
    // one in milliseconds would be near 40000 and break the upper bound.
    PTimer::setStartTime(PTimer::getAbsoluteTime() - 40.0);
    Zizuz::PCaller* caller = static_cast<Zizuz::PClassMethod*>(getTime)->m_caller;
    ASSERT_NE(caller, nullptr);
    EXPECT_EQ(caller->getReturnType(), Zizuz::PTypeOf<double>::get());
    // The first word starts at 1 so that the zero checked below must have been written by the
    // call; the double follows eight bytes in.
    struct {
        std::uint64_t m_first = 1;
        double m_value = 0.0;
    } slot;
    ASSERT_TRUE(caller->callWithVarargs(nullptr, Zizuz::PTypeOf<double>::get(), &slot, nullptr));
    EXPECT_EQ(slot.m_first, 0u);
    EXPECT_GE(slot.m_value, 40.0);
    EXPECT_LT(slot.m_value, 400.0) << "seconds since the recorded start";
    // The start time is static state, so it is put back for whatever runs next.
    PTimer::setStartTime(0.0);
    PTimer::terminate();
}

}  // namespace
