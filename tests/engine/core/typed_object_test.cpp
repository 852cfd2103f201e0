/*
 * Checks the reflection of typed object pointers, strings and cluster dependency lists by looking
 * up descriptors and their data members, then working on real instances through them. The fixtures
 * share one SetUp that starts reflection before a test body asks for a descriptor. The string
 * tests go through the array view of m_buffer to count, read and replace text. The ownership tests
 * replace a text, or let the lists die in an inner scope, and then ask a HeapAnchor how many
 * blocks are left.
 */
#include "engine/core/typed_object.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/cluster_dependency_list.h"
#include "engine/core/string_reflection.h"
#include "tests/engine/core/borrowed_text.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PClassMember;
using Zizuz::PString;

class TypedObject : public ::testing::Test {
protected:
    void SetUp() override { ZizuzTest::ensureReflectionStarted(); }
};

TEST_F(TypedObject, TypedClassesDescribeTheirPointers) {
    PClassDescriptor* typedBase = Zizuz::PTypedBase::getStaticClassDescriptor();
    EXPECT_TRUE(typedBase->hasFlag(PClassDescriptor::kFlagAbstract));
    Zizuz::PClassDataMember* kind = PClassDescriptor::findDataMember(typedBase, "m_classDescriptor");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->m_flags, PClassMember::kFlagPointer | PClassMember::kFlagHidden);
    PClassDescriptor* typedObject = Zizuz::PTypedObject::getStaticClassDescriptor();
    EXPECT_TRUE(typedObject->hasFlag(PClassDescriptor::kFlagNoDefaultConstructor));
    // The size agrees with the offset checked below: m_classDescriptor starts at byte 8 and a
    // 64-bit pointer takes 8 more, which ends at 16.
    EXPECT_EQ(typedObject->m_size, 16u);
    EXPECT_EQ(PClassDescriptor::findDataMember(typedObject, "m_object")->m_flags, 0x12u);
    EXPECT_EQ(PClassDescriptor::findDataMember(typedObject, "m_classDescriptor")->m_offset, 8u);
    // A class flagged as having no default constructor still has a default instance, and its
    // descriptor field is not null even though its object pointer is.
    auto* image = static_cast<Zizuz::PTypedObject*>(PClassDescriptor::getDefaultInstance(typedObject));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_object, nullptr);
    EXPECT_EQ(image->m_classDescriptor, Zizuz::getPBaseClassDescriptor()) << "an empty typed object refers to PBase";
}

class StringMember : public TypedObject {
protected:
    // Gives the array view of the string's buffer member. The view belongs to the class, not to
    // one string, so each call on it takes the address of the string to work on.
    Zizuz::PClassDataMemberArray* text() {
        return PClassDescriptor::findDataMember(Zizuz::PClassOf<PString>::get(), "m_buffer")->asArray();
    }
};

TEST_F(StringMember, CountsTheTextWithItsTerminator) {
    PString string;
    // A null buffer counts as 0 elements, while an empty text counts as 1 because its terminator
    // is included. In the same way "four" gives 4 + 1 = 5.
    EXPECT_EQ(text()->getElementCount(&string), 0u);
    // Static storage keeps the borrowed texts alive longer than the string that points at them.
    static ZizuzTest::BorrowedText empty("");
    static ZizuzTest::BorrowedText four("four");
    string.m_buffer = empty.field();
    EXPECT_EQ(text()->getElementCount(&string), 1u);
    string.m_buffer = four.field();
    EXPECT_EQ(text()->getElementCount(&string), 5u);
    EXPECT_STREQ(static_cast<const char*>(text()->getElementsForRead(&string)), "four");
    EXPECT_EQ(text()->m_flags, PClassMember::kFlagReadOnly);
}

TEST_F(StringMember, TakesNewTextsAsBorrowedAndRefusesOddAddresses) {
    ZizuzTest::HeapAnchor heap;
    PString string;
    ASSERT_EQ(PString::assign(string.m_buffer, "owned"), Zizuz::ZE_RESULT_NO_ERROR);
    // The alignment makes the array's own address even, so loaded + 1 is certainly odd. Both
    // lengths below include the terminator ("loaded" is 6 + 1, "xloaded" is 7 + 1), which leaves
    // the address as the reason for the refusal.
    alignas(2) static char loaded[] = "xloaded";
    EXPECT_EQ(text()->setElements(&string, loaded + 1, 7), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_STREQ(string.m_buffer, "owned") << "a refused text leaves the string as it was";
    EXPECT_EQ(text()->setElements(&string, loaded, 8), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(heap.liveBlocks(), 0) << "the owned text was freed";
    EXPECT_FALSE(PString::isOwned(string.m_buffer));
    // Comparing addresses instead of characters shows that the string took over the caller's array
    // and made no copy of it.
    EXPECT_EQ(PString::textOf(string.m_buffer), loaded);
    // A null text of length 0 is accepted and brings the string back to the null buffer it started
    // with.
    EXPECT_EQ(text()->setElements(&string, nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(string.m_buffer, nullptr);
}

TEST_F(TypedObject, ADependencyListOfOneBorrowedNameFreesNothing) {
    ZizuzTest::HeapAnchor heap;
    {
        Zizuz::PClusterDependencyList list;
        // With a count of 1 the only name sits in m_u.m_single inside the list itself. The fields
        // are set by hand so that the list's destructor meets a borrowed name there.
        list.m_dependencyList.m_count = 1;
        static ZizuzTest::BorrowedText other("other.cluster");
        list.m_dependencyList.m_u.m_single.m_buffer = other.field();
    }
    EXPECT_EQ(heap.liveBlocks(), 0);
    PClassDescriptor* descriptor = Zizuz::PClusterDependencyList::getStaticClassDescriptor();
    Zizuz::PClassDataMember* names = PClassDescriptor::findDataMember(descriptor, "m_dependencyList");
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->getArrayKind(), 4u);
    EXPECT_EQ(names->m_flags, PClassMember::kFlagHidden);
}

TEST_F(TypedObject, AssigningADependencyListCopiesItsNames) {
    ZizuzTest::HeapAnchor heap;
    {
        Zizuz::PClusterDependencyList source;
        Zizuz::PClusterDependencyList single;
        Zizuz::PClusterDependencyList destination;
        Zizuz::PClassDataMemberArray* names = PClassDescriptor::findDataMember(
            Zizuz::PClusterDependencyList::getStaticClassDescriptor(), "m_dependencyList")->asArray();
        // Resizing through the reflected member creates the entries, so it has to come before they
        // are indexed and given text.
        ASSERT_EQ(names->resize(&source, 2), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(PString::assign(source.m_dependencyList[0].m_buffer, "a.cluster"), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(PString::assign(source.m_dependencyList[1].m_buffer, "b.cluster"), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(names->resize(&single, 1), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(PString::assign(single.m_dependencyList[0].m_buffer, "only.cluster"), Zizuz::ZE_RESULT_NO_ERROR);
        // The single-name list is assigned first, so that the next assignment has to replace a
        // name the destination already holds and grow from one entry to two.
        ASSERT_EQ(destination.assign(single), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(destination.m_dependencyList.count(), 1u);
        EXPECT_STREQ(destination.m_dependencyList[0].m_buffer, "only.cluster");
        ASSERT_EQ(destination.assign(source), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(destination.m_dependencyList.count(), 2u);
        EXPECT_TRUE(destination.m_dependencyList.isOwned());
        // Different buffer addresses mean the names were copied. Shared buffers would be released
        // by both lists when the scope ends.
        EXPECT_NE(destination.m_dependencyList[0].m_buffer, source.m_dependencyList[0].m_buffer);
        EXPECT_STREQ(destination.m_dependencyList[1].m_buffer, "b.cluster");
        // Self-assignment has to keep the names: releasing the old entries before reading the new
        // ones would lose them, as both are the same here.
        EXPECT_EQ(destination.assign(destination), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_STREQ(destination.m_dependencyList[0].m_buffer, "a.cluster");
    }
    // All three lists are gone by now, so a zero count also covers "only.cluster", which the
    // second assignment replaced.
    EXPECT_EQ(heap.liveBlocks(), 0);
}

}  // namespace
