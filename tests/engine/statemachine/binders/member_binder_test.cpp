/*
 * Checks how a member binder turns a target object and a member name into a value that can be
 * read. The usual path is to write the target and the name into the binder, let bindMember resolve
 * the name against the target's class, and then call readValue, which refreshes the wrapper in
 * m_returnValue from the object and hands it out. Binding has to come first: a read without a
 * wrapper, a bound member or an object gives null. The last test enters by another route, where
 * the class descriptor's fixup pass binds binders that live in a cluster's instance list.
 */
#include "engine/statemachine/binders/member_binder.h"

#include <gtest/gtest.h>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/statemachine/binders/binder_value_wrapper.h"
#include "tests/engine/statemachine/binders/binder_test_classes.h"

namespace {

using Zizuz::PBinderValueWrapper;
using Zizuz::PCluster;
using Zizuz::PMemberBinder;
using Zizuz::PTypedObject;
using ZizuzTest::PBinderTestReceiver;

class MemberBinder : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureBinderTestsStarted(); }

    // Hands the result of bindMember back unchecked, so that a test can expect a failure as well
    // as a success. The name goes straight into the string's buffer, and rebinding the same binder
    // simply replaces the target and the name.
    Zizuz::PResult bind(PMemberBinder& binder, const char* member) {
        binder.m_target = PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor());
        Zizuz::PString::assign(binder.m_member.m_buffer, member);
        return binder.bindMember(m_cluster);
    }

    PCluster m_cluster;
    PBinderTestReceiver m_receiver;
};

TEST_F(MemberBinder, ReadsNothingUntilBound) {
    PMemberBinder binder;
    EXPECT_EQ(binder.readValue(), nullptr) << "no result wrapper";
    // A wrapper of a fitting type is not enough: the read also needs the member that bindMember
    // would have found.
    binder.m_returnValue = PBinderValueWrapper::createForType(Zizuz::PTypeOf<float>::get(), m_cluster);
    EXPECT_EQ(binder.readValue(), nullptr) << "no bound member";
    EXPECT_EQ(binder.m_target.m_classDescriptor, Zizuz::getPBaseClassDescriptor());
}

TEST_F(MemberBinder, ReadsTheMemberAfreshOnEveryRead) {
    PMemberBinder binder;
    ASSERT_EQ(bind(binder, "m_total"), Zizuz::ZE_RESULT_NO_ERROR);
    m_receiver.m_total = 2.5f;
    PBinderValueWrapper* value = binder.readValue();
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value->getClassDescriptorDynamic().m_name, "PBinderValueWrapperFloat");
    EXPECT_EQ(*static_cast<float*>(value->getArgumentPointer()), 2.5f);
    // The receiver changes without a new bindMember call, so the -1.0 below can come only from a
    // read that copies or looks up the member again.
    m_receiver.m_total = -1.0f;
    EXPECT_EQ(*static_cast<float*>(binder.readValue()->getArgumentPointer()), -1.0f);

    ASSERT_EQ(bind(binder, "m_offset"), Zizuz::ZE_RESULT_NO_ERROR);
    // The wrapper's storage for m_offset is read as consecutive floats, and index 1 is the second
    // of them, which a new receiver holds as 2.0.
    EXPECT_EQ(static_cast<float*>(binder.readValue()->getArgumentPointer())[1], 2.0f);
    ZizuzTest::PTestCircle circle;
    m_receiver.m_lastShape = &circle;
    ASSERT_EQ(bind(binder, "m_lastShape"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(binder.readValue()->isPointer());
    EXPECT_EQ(binder.readValue()->getPointedValue(), &circle);
}

TEST_F(MemberBinder, RefusesMembersItCannotWrapOrFind) {
    PMemberBinder binder;
    EXPECT_EQ(bind(binder, "m_missing"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(bind(binder, "m_label"), Zizuz::ZE_RESULT_WRONG_TYPE) << "an array";
    EXPECT_EQ(binder.readValue(), nullptr);

    ASSERT_EQ(bind(binder, "m_calls"), Zizuz::ZE_RESULT_NO_ERROR);
    // The binding to m_calls stays in place here and below, and only the target is changed, so
    // readValue has to check the target at each read.
    binder.m_target.m_object = nullptr;
    EXPECT_EQ(binder.readValue(), nullptr) << "no object to read from";
    ZizuzTest::PTestScalars stranger;
    binder.m_target = PTypedObject(&stranger, ZizuzTest::PTestScalars::getStaticClassDescriptor());
    EXPECT_EQ(binder.readValue(), nullptr) << "a target whose class has no such member";
}

TEST_F(MemberBinder, AssignmentSharesTheBindingAndCopiesTheName) {
    PMemberBinder binder;
    ASSERT_EQ(bind(binder, "m_calls"), Zizuz::ZE_RESULT_NO_ERROR);
    PMemberBinder copy;
    ASSERT_EQ(copy.assign(binder), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(copy.m_member.c_str(), "m_calls");
    EXPECT_NE(copy.m_member.c_str(), binder.m_member.c_str());
    m_receiver.m_calls = 9;
    // The copy returns the very wrapper of the original. A read through either binder therefore
    // overwrites what an earlier read through the other one handed out.
    ASSERT_EQ(copy.readValue(), binder.m_returnValue);
    EXPECT_EQ(*static_cast<std::int32_t*>(copy.readValue()->getArgumentPointer()), 9);
}

TEST_F(MemberBinder, LoadedBindersFindTheirMembers) {
    Zizuz::PClassDescriptor* descriptor = PMemberBinder::getStaticClassDescriptor();
    // Three in one list: one that cannot bind, one that can, one slot freed.
    ASSERT_NE(m_cluster.create(3, descriptor, 0), nullptr);
    Zizuz::PInstanceList* list = m_cluster.m_instanceLists.first();
    PMemberBinder* binders[2];
    for (std::uint32_t index = 0; index < 2; ++index) {
        binders[index] = static_cast<PMemberBinder*>(static_cast<Zizuz::PBase*>(list->getInstance(index)));
        binders[index]->m_target = PTypedObject(&m_receiver, PBinderTestReceiver::getStaticClassDescriptor());
    }
    Zizuz::PString::assign(binders[0]->m_member.m_buffer, "missing");
    Zizuz::PString::assign(binders[1]->m_member.m_buffer, "m_total");
    // Leaves a hole at index 2, which the fixup pass has to step over; the loop above filled in
    // just the first two.
    ASSERT_EQ(list->destroyInstance(list->getInstance(2)), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(descriptor->fixupInstances(list, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR)
        << "a binder that cannot bind does not stop the pass";
    EXPECT_EQ(binders[0]->m_boundMember, nullptr);
    EXPECT_EQ(binders[1]->m_cluster, &m_cluster);
    m_receiver.m_total = 4.0f;
    ASSERT_NE(binders[1]->readValue(), nullptr);
    EXPECT_EQ(*static_cast<float*>(binders[1]->readValue()->getArgumentPointer()), 4.0f);
    // A null list is accepted and counts as success.
    EXPECT_EQ(descriptor->fixupInstances(nullptr, nullptr, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
}

}  // namespace
