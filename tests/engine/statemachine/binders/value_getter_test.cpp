/*
 * Checks which source a value getter reads from and how the result reaches C++ and scripts. A
 * getter holds pointers to a call binder and a member binder, and getValue returns the wrapper of
 * the one it used: the call binder if there is one, otherwise the member binder, and null if there
 * is neither. The fixture owns both binders and aims them at one receiver, so a call that changes
 * m_total also changes what the member binder would read. The member binder is bound during
 * set-up, while the call binder stays unbound until a test calls bindCall.
 */
#include "engine/statemachine/binders/value_getter.h"

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "engine/statemachine/binders/call_binder.h"
#include "engine/statemachine/binders/member_binder.h"
#include "tests/engine/core/scripting/script_test_context.h"
#include "tests/engine/statemachine/binders/binder_test_classes.h"

namespace {

using Zizuz::PCallBinder;
using Zizuz::PCluster;
using Zizuz::PMemberBinder;
using Zizuz::PTypedObject;
using Zizuz::PValueGetter;
using ZizuzTest::PBinderTestReceiver;

class ValueGetter : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        ZizuzTest::ensureBinderTestsStarted();
        ScriptTest::SetUp();
        m_callBinder.setReceiver(PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor()));
        // Both binders share one target, so the receiver has to be set on the call binder before
        // this line.
        m_memberBinder.m_target = m_callBinder.getReceiver();
        Zizuz::PString::assign(m_memberBinder.m_member.m_buffer, "m_total");
        ASSERT_EQ(m_memberBinder.bindMember(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    }

    // The method is resolved by updateMethod; setting the text alone leaves the call unbound.
    // Arguments can be filled in only after this.
    void bindCall(const char* method) {
        m_callBinder.setMethodFromText(method);
        ASSERT_EQ(m_callBinder.updateMethod(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    }

    PCluster m_cluster;
    PBinderTestReceiver m_receiver;
    PCallBinder m_callBinder;
    PMemberBinder m_memberBinder;
};

TEST_F(ValueGetter, TheCallBinderWinsOverTheMemberBinder) {
    PValueGetter getter;
    EXPECT_EQ(getter.getValue(), nullptr) << "no binder";
    getter.m_memberBinder = &m_memberBinder;
    m_receiver.m_total = 3.0f;
    ASSERT_EQ(getter.getValue(), m_memberBinder.m_returnValue);

    getter.m_callBinder = &m_callBinder;
    EXPECT_EQ(getter.getValue(), nullptr) << "an unbound call fails, and the member is not read instead";
    // The failed read did not reach the receiver, so its call count is still zero.
    EXPECT_EQ(m_receiver.m_calls, 0);

    bindCall("addScaled");
    *static_cast<float*>(m_callBinder.getArgument(0)->getValueStorage()) = 1.0f;
    *static_cast<std::int32_t*>(m_callBinder.getArgument(1)->getValueStorage()) = 2;
    // The receiver starts from the total of 3.0 set above, and the arguments are 1.0 and 2: 3.0 +
    // 1.0 x 2 = 5.0. The next getValue starts from that and gives 7.0.
    Zizuz::PBinderValueWrapper* value = getter.getValue();
    ASSERT_EQ(value, m_callBinder.m_returnValue);
    EXPECT_EQ(*static_cast<float*>(value->getArgumentPointer()), 5.0f);
    EXPECT_EQ(*static_cast<float*>(getter.getValue()->getArgumentPointer()), 7.0f) << "every read calls again";

    bindCall("reset");
    // Null does not prove that nothing ran: the method is called and there is simply no wrapper to
    // return.
    EXPECT_EQ(getter.getValue(), nullptr) << "a method without a result";
    EXPECT_EQ(m_receiver.m_total, 0.0f) << "although it was called";
}

TEST_F(ValueGetter, AssignmentCopiesPointersAndTheName) {
    PValueGetter getter;
    getter.m_callBinder = &m_callBinder;
    getter.m_target = &m_receiver;
    Zizuz::PString::assign(getter.m_targetName.m_buffer, "hero");
    PValueGetter copy;
    ASSERT_EQ(copy.assign(getter), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(copy.m_callBinder, &m_callBinder);
    // The cast makes both sides a PBase pointer, since the getter keeps its target as the base
    // class.
    EXPECT_EQ(copy.m_target, static_cast<Zizuz::PBase*>(&m_receiver));
    EXPECT_STREQ(copy.m_targetName.c_str(), "hero");
    EXPECT_NE(copy.m_targetName.c_str(), getter.m_targetName.c_str());
}

TEST_F(ValueGetter, ScriptsReadTheValueAsAWrapper) {
    PValueGetter getter;
    getter.m_memberBinder = &m_memberBinder;
    setObject("getter", &getter);
    m_receiver.m_total = 1.5f;
    EXPECT_TRUE(boolean("getter:getValue():getClassDescriptorDynamic() == Zizuz.PBinderValueWrapperFloat"));
    getter.m_memberBinder = nullptr;
    EXPECT_EQ(typeOf("getter:getValue()"), "nil");
    EXPECT_TRUE(boolean("getter.m_callBinder == nil and getter.m_target == nil"));
}

}  // namespace
