/*
 * Checks what a bindable variable owns and what it only points to: copies made by pushing into an
 * array or by assignment get their own name text, while the getter behind them stays shared. The
 * test classes have to be started first, because the last checks read the class descriptor.
 */
#include "engine/statemachine/binders/bindable_variable.h"

#include <gtest/gtest.h>

#include "engine/core/array.h"
#include "engine/core/class_data_member.h"
#include "engine/core/cluster.h"
#include "engine/statemachine/binders/call_binder.h"
#include "engine/statemachine/binders/value_getter.h"
#include "tests/engine/statemachine/binders/binder_test_classes.h"

namespace {

using Zizuz::PBindableVariable;

TEST(BindableVariable, CopiesOwnTheirNameAndShareTheGetter) {
    ZizuzTest::ensureBinderTestsStarted();
    PBindableVariable variable;
    EXPECT_EQ(variable.m_name.c_str(), nullptr);
    EXPECT_EQ(variable.m_binder, nullptr);

    // Declared after the variable and owned by the test; the variables merely refer to it.
    Zizuz::PValueGetter getter;
    variable.m_binder = &getter;
    Zizuz::PString::assign(variable.m_name.m_buffer, "speed");
    Zizuz::PArray<PBindableVariable> variables;
    ASSERT_EQ(variables.pushBack(variable), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(variables.pushBack(variable), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(variables[1].m_name.c_str(), "speed");
    // Separate buffers let one copy be renamed or destroyed without touching the other.
    EXPECT_NE(variables[1].m_name.c_str(), variables[0].m_name.c_str());
    EXPECT_EQ(variables[0].m_binder, variables[1].m_binder) << "two variables read one getter";

    PBindableVariable other;
    other = variables[0];
    EXPECT_STREQ(other.m_name.c_str(), "speed");
    EXPECT_EQ(other.m_binder, &getter);

    // The order of the reflected members is checked too: the name comes first and the binder
    // directly after it.
    Zizuz::PClassDescriptor* descriptor = PBindableVariable::getStaticClassDescriptor();
    EXPECT_STREQ(descriptor->m_dataMembers.first()->m_name, "m_name");
    EXPECT_STREQ(descriptor->m_dataMembers.next(descriptor->m_dataMembers.first())->m_name, "m_binder");
}

}  // namespace
