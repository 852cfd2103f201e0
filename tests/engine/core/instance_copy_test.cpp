/*
 * Tests two operations that work from a class's reflected data members:
 * PClassDescriptor::copyInstance, which copies one object onto another, and endianSwap, which
 * reverses the bytes of its scalars in place. The copy is shallow: strings and arrays in the
 * destination point at the source's memory and are marked as not owned. The tests therefore
 * release such memory through the source alone. Swapping is checked in both directions, on plain
 * members, arrays and inherited members, and on a class descriptor built at run time.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/class_descriptor_dynamic.h"
#include "engine/core/class_data_member_dynamic.h"
#include "engine/core/namespace.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/reflection_test_classes.h"

namespace {

using Zizuz::PClassDescriptor;
using Zizuz::PString;
using namespace ZizuzTest;

// memcpy reads the float's bits without breaking the aliasing rules. The result stays an integer,
// because reversed bytes may form a NaN that does not survive being handled as a float.
std::uint32_t swapped32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return __builtin_bswap32(bits);
}

std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

class InstanceCopy : public ::testing::Test {
protected:
    void SetUp() override { ensureReflectionStarted(); }
};

TEST_F(InstanceCopy, CopiesMemberBytesAndLeavesTheRestAlone) {
    PClassDescriptor* scalars = PTestScalars::getStaticClassDescriptor();
    // Raw buffers instead of objects give every byte a known value, including those between
    // members. The two fills differ, so each destination byte shows whether it was copied.
    alignas(PTestScalars) unsigned char source[sizeof(PTestScalars)];
    alignas(PTestScalars) unsigned char destination[sizeof(PTestScalars)];
    std::memset(source, 0x5A, sizeof(source));
    std::memset(destination, 0xC3, sizeof(destination));
    PClassDescriptor::copyInstance(scalars, destination, source);
    const unsigned char* validation = PClassDescriptor::getValidationBuffer(scalars);
    std::uint32_t gaps = 0;
    for (std::uint32_t index = 0; index < sizeof(PTestScalars); ++index) {
        // A 0x00 in the validation buffer marks a byte that belongs to a member; those take the
        // source's value and the others keep 0xC3.
        EXPECT_EQ(destination[index], validation[index] == 0x00 ? 0x5A : 0xC3) << "byte " << index;
        gaps += validation[index] != 0x00 ? 1 : 0;
    }
    EXPECT_GT(gaps, 0u) << "the class has gaps to leave alone";
}

TEST_F(InstanceCopy, EmbeddedObjectsPointersAndStringsAreCopied) {
    PClassDescriptor* composite = PTestComposite::getStaticClassDescriptor();
    PTestScalars target;
    PTestComposite source;
    source.m_position.m_y = 2.5f;
    source.m_target = &target;
    source.m_kind = composite;
    source.m_mode = PTestMode::Fast;
    ASSERT_EQ(PString::assign(source.m_label.m_buffer, "label"), Zizuz::ZE_RESULT_NO_ERROR);
    PTestComposite destination;
    PClassDescriptor::copyInstance(composite, &destination, &source);
    EXPECT_FLOAT_EQ(destination.m_position.m_y, 2.5f);
    EXPECT_EQ(destination.m_target, &target);
    EXPECT_EQ(destination.m_kind, composite);
    EXPECT_EQ(destination.m_mode, PTestMode::Fast);
    // Compares the pointers: both strings refer to the same characters.
    EXPECT_EQ(PString::textOf(destination.m_label.m_buffer), source.m_label.m_buffer);
    EXPECT_FALSE(PString::isOwned(destination.m_label.m_buffer)) << "the copy borrows the text";
    // The text is released once, through the source. After this the copy's pointer must not be
    // used.
    PString::release(source.m_label.m_buffer);
}

TEST_F(InstanceCopy, ArraysShareTheSourceElements) {
    // The inner block makes both objects run their destructors before the live blocks are counted.
    // Had the destination also taken ownership, the shared buffers would be freed twice.
    ZizuzTest::HeapAnchor heap;
    {
        PClassDescriptor* arrays = PTestArrays::getStaticClassDescriptor();
        PTestArrays source;
        source.m_fixed[3] = 4.0f;
        std::uint16_t samples[2] = {5, 6};
        source.m_samples = samples;
        source.m_sampleCount = 2;
        ASSERT_EQ(source.m_values.resize(3), Zizuz::ZE_RESULT_NO_ERROR);
        source.m_values[1] = 77;
        Zizuz::PClassDataMemberArray* names = PClassDescriptor::findDataMember(arrays, "m_names")->asArray();
        ASSERT_EQ(names->resize(&source, 2), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(PString::assign(source.m_names[0].m_buffer, "n0"), Zizuz::ZE_RESULT_NO_ERROR);
        source.m_corners[1].m_z = 8.0f;
        PTestArrays destination;
        PClassDescriptor::copyInstance(arrays, &destination, &source);
        EXPECT_FLOAT_EQ(destination.m_fixed[3], 4.0f);
        EXPECT_EQ(destination.m_samples, samples);
        EXPECT_EQ(destination.m_sampleCount, 2u);
        EXPECT_EQ(destination.m_values.m_els, source.m_values.m_els);
        // The top bit marks a buffer that is not owned, and the lower bits hold the count of 3.
        EXPECT_EQ(destination.m_values.m_count, 0x80000003u) << "the destination does not own the shared buffer";
        EXPECT_EQ(destination.m_names.elements(), source.m_names.elements());
        EXPECT_FALSE(destination.m_names.isOwned());
        EXPECT_FLOAT_EQ(destination.m_corners[1].m_z, 8.0f);
    }
    EXPECT_EQ(heap.liveBlocks(), 0) << "only the source freed the shared elements";
}

TEST_F(InstanceCopy, ByteSwapReversesEachScalarInBothDirections) {
    PClassDescriptor* arrays = PTestArrays::getStaticClassDescriptor();
    PTestArrays object;
    for (int i = 0; i < 4; ++i) {
        object.m_fixed[i] = 1.0f + static_cast<float>(i);
    }
    object.m_sampleCount = 0x01020304;
    std::uint32_t borrowed[2] = {0x0A0B0C0D, 0x01010202};
    // The elements are on the stack, so the top bit of the count word is set to keep the array
    // from freeing them.
    object.m_values.adopt(borrowed, 0x80000002u);
    object.m_corners[0].m_x = 0.5f;
    ASSERT_TRUE(arrays->endianSwap(&object, true));
    for (int i = 0; i < 4; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, &object.m_fixed[i], 4);
        EXPECT_EQ(bits, swapped32(1.0f + static_cast<float>(i))) << "each float on its own";
    }
    EXPECT_EQ(object.m_sampleCount, 0x04030201u);
    // The bytes 80 00 00 02 become 02 00 00 80. Until it is swapped back, the word is neither a
    // usable count nor a valid ownership mark.
    EXPECT_EQ(object.m_values.m_count, 0x02000080u) << "an engine array swaps its count word";
    EXPECT_EQ(borrowed[0], 0x0A0B0C0Du) << "but not its elements";
    std::uint32_t corner;
    std::memcpy(&corner, &object.m_corners[0].m_x, 4);
    EXPECT_EQ(corner, swapped32(0.5f));
    ASSERT_TRUE(arrays->endianSwap(&object, false));
    EXPECT_FLOAT_EQ(object.m_fixed[2], 3.0f);
    EXPECT_EQ(object.m_sampleCount, 0x01020304u);
    EXPECT_EQ(object.m_values.m_count, 0x80000002u);
    EXPECT_FLOAT_EQ(object.m_corners[0].m_x, 0.5f);
    // Detaches the stack buffer before the object is destroyed.
    object.m_values.adopt(nullptr, 0);
}

TEST_F(InstanceCopy, ByteSwapFindsMembersBehindAnInnerBase) {
    PClassDescriptor* placed = PTestPlacedVector::getStaticClassDescriptor();
    PTestPlacedVector object;
    object.m_x = 1.0f;
    object.m_w = 2.0f;
    ASSERT_TRUE(placed->endianSwap(&object, true));
    // Comparing bits avoids using a byte-swapped value as a float.
    EXPECT_EQ(bitsOf(object.m_x), swapped32(1.0f));
    EXPECT_EQ(bitsOf(object.m_w), swapped32(2.0f));
    EXPECT_EQ(object.m_prefix, 0x5050505050505050ull) << "bytes of no member stay";
}

TEST_F(InstanceCopy, ByteSwapOfAClassCreatedAtLoadReachesItsOwnMembers) {
    // The namespace is declared first, so it outlives the descriptor registered with it.
    Zizuz::PNamespace scratch;
    Zizuz::PClassDescriptorDynamic loaded(&scratch, "PTestSwappedLoaded", PTestPlacedVector::getStaticClassDescriptor());
    ASSERT_NE(Zizuz::PClassDescriptorDynamic::createDataMember(&loaded, "m_extra", Zizuz::PTypeOf<std::uint32_t>::get(),
                                                               0, nullptr),
              nullptr);
    // No C++ type has the run-time class's layout, so the object is built in raw storage: the
    // parent by placement new at the start, the added member behind it.
    alignas(8) unsigned char object[64] = {};
    auto* vector = reinterpret_cast<PTestPlacedVector*>(object);
    ::new (vector) PTestPlacedVector();
    vector->m_y = 3.0f;
    std::uint32_t extra = 0x11223344;
    // The added 32-bit member is expected directly after the parent's bytes. If the descriptor
    // placed it elsewhere, the swap would miss this value and the check below would fail.
    std::uint32_t extraAt = sizeof(PTestPlacedVector);
    std::memcpy(object + extraAt, &extra, 4);
    ASSERT_TRUE(loaded.endianSwap(object, true));
    std::memcpy(&extra, object + extraAt, 4);
    EXPECT_EQ(extra, 0x44332211u);
    EXPECT_EQ(bitsOf(vector->m_y), swapped32(3.0f)) << "and its parent's";
    EXPECT_EQ(vector->m_prefix, 0x5050505050505050ull);
}

}  // namespace
