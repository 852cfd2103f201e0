/*
 * Checks array members of a reflected class through one interface that reads the count and the
 * elements, resizes, and adopts a buffer. The fixture finds a member by name, passes the object's
 * base pointer to it and compares the answers with the object's real fields. Fixed arrays refuse
 * changes and dynamic ones rely on callbacks, while engine and shared arrays manage owned storage
 * and flag an adopted buffer in the top bit of the count. Tests that adopt a local buffer must
 * detach or replace it before they end, since the fixture's object outlives the test body. The
 * last two tests look at the class descriptors made for the array types themselves.
 */
#include "engine/core/class_data_member_array.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/class_descriptor.h"
#include "engine/core/engine_array_reflection.h"
#include "tests/engine/core/borrowed_text.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDataMemberArray;
using Zizuz::PClassDescriptor;
using namespace ZizuzTest;

class ClassDataMemberArray : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }

    // The name has to belong to an array member: asArray gives null for a plain one, and the
    // result is used unchecked.
    static PClassDataMemberArray* array(const char* name) {
        return PClassDescriptor::findDataMember(PTestArrays::getStaticClassDescriptor(), name)->asArray();
    }
    // Member offsets count from the base pointer of the declaring class, so the object's own
    // address is converted first.
    void* base() { return PTestArrays::getStaticClassDescriptor()->basePointerOf(&m_arrays); }

    PTestArrays m_arrays;
};

TEST_F(ClassDataMemberArray, FixedArraysHaveTheirElementsInPlaceAndCannotChange) {
    PClassDataMemberArray* fixed = array("m_fixed");
    EXPECT_EQ(fixed->getElementCount(base()), 4u);
    // Reading and writing both give the address of the member itself, so no copy needs to be
    // written back.
    EXPECT_EQ(fixed->getElementsForRead(base()), m_arrays.m_fixed);
    EXPECT_EQ(fixed->getElementsForWrite(base()), m_arrays.m_fixed);
    EXPECT_EQ(fixed->resize(base(), 2), Zizuz::ZE_RESULT_UNSUPPORTED);
    // Even an empty request is refused, because the storage is part of the object.
    EXPECT_EQ(fixed->setElements(base(), nullptr, 0), Zizuz::ZE_RESULT_UNSUPPORTED);
    EXPECT_EQ(fixed->getElementStride(), sizeof(float));
}

TEST_F(ClassDataMemberArray, DynamicArraysGoThroughTheirCallbacks) {
    PClassDataMemberArray* samples = array("m_samples");
    std::uint16_t values[3] = {1, 2, 3};
    EXPECT_EQ(samples->getElementCount(base()), 0u);
    EXPECT_EQ(samples->setElements(base(), values, 3), Zizuz::ZE_RESULT_NO_ERROR);
    // The setter keeps the caller's pointer rather than copying the three values, so the array has
    // to stay alive while the member refers to it.
    EXPECT_EQ(m_arrays.m_samples, values);
    EXPECT_EQ(samples->getElementCount(base()), 3u);
    EXPECT_EQ(samples->getElementsForRead(base()), values) << "without an elements callback the stored pointer";
    EXPECT_EQ(samples->resize(base(), 5), Zizuz::ZE_RESULT_UNSUPPORTED);
    // The values are local to this test, so the member lets go of them before they disappear.
    m_arrays.m_samples = nullptr;

    // A descriptor on the stack is enough for a member built with none of its three callbacks. The
    // count then reads as 0, and a missing setter gives its own result code, different from the
    // one for an unsupported operation.
    PClassDescriptor owner(nullptr, "PTestNoSetter", 16, 8);
    Zizuz::PClassDataMemberArrayDynamic noSetter(&owner, Zizuz::PTypeOf<int>::get(), "m_items", 0, 0, 4, nullptr,
                                                 nullptr, nullptr);
    EXPECT_EQ(noSetter.getElementCount(&owner), 0u);
    EXPECT_EQ(noSetter.setElements(nullptr, nullptr, 0), Zizuz::ZE_RESULT_NOT_INITIALIZED);
}

TEST_F(ClassDataMemberArray, EngineArrayCountsIgnoreTheNotOwnedBit) {
    PClassDataMemberArray* values = array("m_values");
    std::uint32_t borrowed[3] = {7, 8, 9};
    // The top bit means the buffer is not owned and the low 31 bits are the count, so 0x80000003
    // is three borrowed elements.
    m_arrays.m_values.adopt(borrowed, 0x80000003u);
    EXPECT_EQ(values->getElementCount(base()), 3u);
    EXPECT_EQ(values->getElementsForRead(base()), borrowed);
    // Detaches the local buffer before it goes out of scope.
    m_arrays.m_values.adopt(nullptr, 0);
}

TEST_F(ClassDataMemberArray, EngineArraysResizeKeepingTheirFirstElements) {
    ZizuzTest::HeapAnchor heap;
    PClassDataMemberArray* values = array("m_values");
    ASSERT_EQ(values->resize(base(), 3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_arrays.m_values.count(), 3u);
    EXPECT_TRUE(m_arrays.m_values.isOwned());
    // Marks the elements 10, 11 and 12 so that the next steps can be followed: growing to 5 keeps
    // 12 at index 2 and zeroes index 4, and shrinking to 1 keeps the 10.
    for (std::uint32_t i = 0; i < 3; ++i) {
        m_arrays.m_values[i] = 10 + i;
    }
    ASSERT_EQ(values->resize(base(), 5), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_arrays.m_values[2], 12u);
    EXPECT_EQ(m_arrays.m_values[4], 0u);
    ASSERT_EQ(values->resize(base(), 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_arrays.m_values[0], 10u);
    // Asking for the current size is a success, not an error.
    EXPECT_EQ(values->resize(base(), 1), Zizuz::ZE_RESULT_NO_ERROR);
    // Size zero releases the buffer instead of keeping an empty one, which the null pointer and
    // the block count confirm.
    ASSERT_EQ(values->resize(base(), 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_arrays.m_values.m_els, nullptr);
    EXPECT_EQ(heap.liveBlocks(), 0);
}

TEST_F(ClassDataMemberArray, ResizingWithoutMemoryKeepsTheOldContents) {
    PClassDataMemberArray* values = array("m_values");
    PClassDataMemberArray* names = array("m_names");
    ASSERT_EQ(values->resize(base(), 2), Zizuz::ZE_RESULT_NO_ERROR);
    m_arrays.m_values[1] = 42;
    ASSERT_EQ(names->resize(base(), 1), Zizuz::ZE_RESULT_NO_ERROR);
    // The text is assigned while memory is still available, because the string needs a buffer of
    // its own.
    ASSERT_EQ(Zizuz::PString::assign(m_arrays.m_names[0].m_buffer, "kept"), Zizuz::ZE_RESULT_NO_ERROR);
    {
        // Allocations fail only inside these braces, so the checks below and the teardown run with
        // a working heap. Both requests grow the array and so need new memory; the old storage
        // must stay in use until that has been obtained.
        ZizuzTest::HeapExhaustion exhausted;
        EXPECT_EQ(values->resize(base(), 64), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
        EXPECT_EQ(names->resize(base(), 8), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    EXPECT_EQ(m_arrays.m_values.count(), 2u);
    EXPECT_EQ(m_arrays.m_values[1], 42u);
    EXPECT_EQ(m_arrays.m_names.count(), 1u);
    EXPECT_STREQ(m_arrays.m_names[0].m_buffer, "kept");
}

TEST_F(ClassDataMemberArray, EngineArraysAdoptBuffersWithoutOwningThem) {
    ZizuzTest::HeapAnchor heap;
    PClassDataMemberArray* values = array("m_values");
    ASSERT_EQ(values->resize(base(), 2), Zizuz::ZE_RESULT_NO_ERROR);
    std::uint32_t loaded[4] = {1, 2, 3, 4};
    // A negative count is turned down before anything changes, so the owned buffer is still there
    // for the next call to free.
    EXPECT_EQ(values->setElements(base(), loaded, -1), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    EXPECT_EQ(values->setElements(base(), loaded, 4), Zizuz::ZE_RESULT_NO_ERROR);
    // Four elements plus the not-owned bit in the top position.
    EXPECT_EQ(m_arrays.m_values.m_count, 0x80000004u);
    EXPECT_EQ(heap.liveBlocks(), 0) << "the owned buffer it had was freed";
    // Resizing a buffer that is not owned copies into an owned one.
    ASSERT_EQ(values->resize(base(), 4), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_NE(m_arrays.m_values.m_els, loaded);
    EXPECT_EQ(m_arrays.m_values[3], 4u);
    EXPECT_EQ(loaded[3], 4u);
}

// A single element lives in the slot inside the array object, and several live in a separate
// block. Resizing across that border has to move the surviving element without losing its text.
TEST_F(ClassDataMemberArray, SharedArraysKeepOneElementInPlace) {
    ZizuzTest::HeapAnchor heap;
    PClassDataMemberArray* names = array("m_names");
    ASSERT_EQ(names->resize(base(), 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(names->getElementsForRead(base()), static_cast<void*>(&m_arrays.m_names.m_u));
    ASSERT_EQ(Zizuz::PString::assign(m_arrays.m_names[0].m_buffer, "alpha"), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(names->resize(base(), 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(names->getElementCount(base()), 3u);
    EXPECT_STREQ(m_arrays.m_names[0].m_buffer, "alpha");
    // Elements added by growing start as strings with a null buffer.
    EXPECT_EQ(m_arrays.m_names[2].m_buffer, nullptr);
    ASSERT_EQ(Zizuz::PString::assign(m_arrays.m_names[1].m_buffer, "beta"), Zizuz::ZE_RESULT_NO_ERROR);
    // Drops "beta" along with the block and brings "alpha" back into the slot inside the object.
    ASSERT_EQ(names->resize(base(), 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_STREQ(m_arrays.m_names[0].m_buffer, "alpha");
    EXPECT_EQ(names->getElementsForRead(base()), static_cast<void*>(&m_arrays.m_names.m_u));
    ASSERT_EQ(names->resize(base(), 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(names->getElementsForRead(base()), nullptr);
    EXPECT_EQ(heap.liveBlocks(), 0) << "every text and array went with the storage";
}

TEST_F(ClassDataMemberArray, SharedArraysCopyASingleAdoptedElementAndBorrowMore) {
    ZizuzTest::HeapAnchor heap;
    PClassDataMemberArray* names = array("m_names");
    Zizuz::PString loaded[2];
    // The texts are static so that they outlive the strings that borrow them, and they start at an
    // even address so that bit 0 is free for the borrowed mark.
    static ZizuzTest::BorrowedText first("first");
    static ZizuzTest::BorrowedText second("second");
    loaded[0].m_buffer = first.field();
    loaded[1].m_buffer = second.field();
    // One element has to sit in the array's own slot, so it cannot refer to the caller's buffer.
    // It is copied along with its text, and the count stays a plain 1 without the not-owned bit.
    EXPECT_EQ(names->setElements(base(), loaded, 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_arrays.m_names.m_count, 1u);
    EXPECT_STREQ(m_arrays.m_names[0].m_buffer, "first");
    EXPECT_NE(m_arrays.m_names[0].m_buffer, loaded[0].m_buffer) << "one element is an owned copy";
    // With two elements the array just points at the caller's buffer and sets the top bit of the
    // count. The owned copy of "first" is released on the way, which is why no blocks remain.
    EXPECT_EQ(names->setElements(base(), loaded, 2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_arrays.m_names.m_count, 0x80000002u);
    EXPECT_EQ(names->getElementsForRead(base()), loaded);
    EXPECT_EQ(heap.liveBlocks(), 0);
    // Clears the fields by hand so that the array no longer refers to the local strings when the
    // test ends.
    m_arrays.m_names.m_count = 0;
    m_arrays.m_names.m_u.m_els = nullptr;
    EXPECT_EQ(names->setElements(base(), nullptr, 1), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
}

TEST_F(ClassDataMemberArray, ArrayClassesAreNamedByTheirFirstNamedRequest) {
    using Children = Zizuz::PInternal::PEngineArrayClass<Zizuz::PArray<PTestChild*>, PTestChild*, false, 8>;
    PClassDescriptor* children = Children::get(nullptr);
    // The class is made once a process: a repeat of the test (--gtest_repeat)
    // finds it named.
    static bool firstRun = true;
    if (firstRun) {
        EXPECT_EQ(children->m_name, nullptr);
        // Initializing is allowed without a name but does not register the class; the first
        // request that brings a name does that.
        PClassDescriptor::ensureInitialized(children);
        EXPECT_FALSE(children->hasFlag(PClassDescriptor::kFlagRegistered)) << "an unnamed array class stays unregistered";
    }
    firstRun = false;
    {
        // The reflection is already running when this class gets its name, so the sink is in place
        // to take what is logged meanwhile.
        RecordingSink lateRegistration;
        EXPECT_EQ(Children::get("PArray<PTestChild *>"), children);
    }
    EXPECT_STREQ(children->m_name, "PArray<PTestChild *>");
    EXPECT_TRUE(children->hasFlag(PClassDescriptor::kFlagRegistered));
    EXPECT_EQ(Zizuz::PType::findType("PArray<PTestChild *>"), children);
    Children::get("PArray<Renamed>");
    EXPECT_STREQ(children->m_name, "PArray<PTestChild *>") << "the first name wins";

    PClassDescriptor* bytes = Zizuz::PClassOf<Zizuz::PArray<unsigned char>>::get("PArray<Later>");
    EXPECT_STREQ(bytes->m_name, "PArray<PUInt8>") << "later names are ignored";
    // The count is at 0 and the element pointer at 8, so the pointer's alignment brings the whole
    // to 16 bytes.
    EXPECT_EQ(bytes->m_size, 16u);
    EXPECT_EQ(bytes->m_alignment, 8u);
    Zizuz::PClassDataMember* count = PClassDescriptor::findDataMember(bytes, "m_count");
    Zizuz::PClassDataMember* elements = PClassDescriptor::findDataMember(bytes, "m_els");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(count->m_offset, 0u);
    EXPECT_EQ(elements->m_offset, 8u);
    EXPECT_EQ(elements->getArrayKind(), PClassDataMemberArray::kKindDynamic);
    PClassDescriptor* strings = Zizuz::PClassOf<Zizuz::PSharray<Zizuz::PString>>::get();
    Zizuz::PClassDataMember* slot = PClassDescriptor::findDataMember(strings, "m_u");
    ASSERT_NE(slot, nullptr);
    // The flag tells that the slot can hold an element itself and not just a pointer to a block.
    EXPECT_EQ(slot->m_flags, Zizuz::PClassMember::kFlagInPlace);
    EXPECT_EQ(strings->m_dataMembers.first(), slot) << "the element slot is declared before the count";
}

TEST_F(ClassDataMemberArray, PointerElementsMakePointerArrays) {
    using Pointers = Zizuz::PSharray<PTestCircle*>;
    RecordingSink lateRegistration;
    // The star is part of the array's name but not of the slot's type: the slot is typed as the
    // circle class, and the pointer flag carries the rest.
    PClassDescriptor* descriptor = Zizuz::PClassOf<Pointers>::get();
    EXPECT_STREQ(descriptor->m_name, "PSharray<PTestCircle *>");
    Zizuz::PClassDataMember* slot = PClassDescriptor::findDataMember(descriptor, "m_u");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->isPointer());
    EXPECT_EQ(slot->m_type, PTestCircle::getStaticClassDescriptor());
}

}  // namespace
