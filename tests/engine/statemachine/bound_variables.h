// Two bindable variables for the state machine tests, read from one test
// receiver through member binders: 0 its float m_total, 1 its bool m_flag.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "engine/statemachine/binders/bindable_variable.h"
#include "engine/statemachine/binders/member_binder.h"
#include "engine/statemachine/binders/value_getter.h"
#include "engine/statemachine/state_machine.h"
#include "tests/engine/statemachine/binders/binder_test_classes.h"

namespace StateMachineTest {

// Owns the whole chain that a variable needs: variable to getter, getter to member binder, binder
// to the shared receiver. The links are plain pointers between members of this object.
class BoundVariables {
public:
    BoundVariables() {
        ZizuzTest::ensureBinderTestsStarted();
        bind(m_floatBinder, m_floatGetter, m_floatVariable, "m_total");
        bind(m_boolBinder, m_boolGetter, m_boolVariable, "m_flag");
        // The order of the two calls fixes the indices 0 and 1 that tests use. These are EXPECT
        // checks because ASSERT returns from its function and cannot be used in a constructor.
        EXPECT_EQ(m_list.pushBack(&m_floatVariable), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_list.pushBack(&m_boolVariable), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // A copy would keep pointers into the object it was taken from, so copying is ruled out.
    BoundVariables(const BoundVariables&) = delete;
    BoundVariables& operator=(const BoundVariables&) = delete;

    // Writes just the receiver; the new value shows at the next read through the binder, with no
    // rebinding.
    void setFloat(float value) { m_receiver.m_total = value; }
    void setBool(bool value) { m_receiver.m_flag = value; }
    const Zizuz::PStateMachine::PVariableList* list() const { return &m_list; }

private:
    // The target and the name must be in place before bindMember, which resolves one against the
    // other. The getter gets no call binder, so it falls through to the member.
    void bind(Zizuz::PMemberBinder& binder, Zizuz::PValueGetter& getter, Zizuz::PBindableVariable& variable,
              const char* member) {
        binder.m_target =
            Zizuz::PTypedObject(&m_receiver, ZizuzTest::PBinderTestReceiver::getStaticClassDescriptor());
        Zizuz::PString::assign(binder.m_member.m_buffer, member);
        EXPECT_EQ(binder.bindMember(m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
        getter.m_memberBinder = &binder;
        variable.m_binder = &getter;
    }

    // The cluster and the receiver are declared before the binders that use them, so they are
    // destroyed after them.
    Zizuz::PCluster m_cluster;
    ZizuzTest::PBinderTestReceiver m_receiver;
    Zizuz::PMemberBinder m_floatBinder;
    Zizuz::PMemberBinder m_boolBinder;
    Zizuz::PValueGetter m_floatGetter;
    Zizuz::PValueGetter m_boolGetter;
    Zizuz::PBindableVariable m_floatVariable;
    Zizuz::PBindableVariable m_boolVariable;
    Zizuz::PStateMachine::PVariableList m_list;
};

}  // namespace StateMachineTest
