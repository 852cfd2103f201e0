/*
 * Checks how a twelve-float matrix is packed from a four-column matrix and unpacked again. The
 * expected layouts are literal arrays compared slot by slot through one helper, first for
 * identity, then for a translation and for distinct elements, while raw bit patterns get a
 * comparison of their own. Each stored group of four holds the three upper floats of c1, c2 or c3
 * followed by one float of c0, so the arrays read neither as plain rows nor as plain columns. The
 * closing test looks at the reflection data of the type.
 */
#include "engine/core/matrix4x3.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/core/class_data_member_array.h"
#include "engine/core/class_descriptor.h"
#include "engine/core/matrix4x3_reflection.h"

namespace {

using Zizuz::PMatrix4x3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// EXPECT_EQ compares float values, so 0 and -0 count as equal and a NaN never matches. Checks that
// depend on exact bits have to compare integers instead.
void expectElements(const PMatrix4x3& matrix, const float (&expected)[12]) {
    for (int index = 0; index < 12; ++index) {
        EXPECT_EQ(matrix.m_elements[index], expected[index]) << "element " << index;
    }
}

TEST(Matrix4x3, IdentitySetsElementsOneThreeAndSix) {
    // The ones are c1.y in slot 1, c0.x in slot 3 and c2.z in slot 6. Slots 8 to 10 are the
    // translation and stay zero.
    const float identity[12] = {0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
    expectElements(PMatrix4x3(), identity);
    expectElements(PMatrix4x3(Matrix4::identity()), identity);
    const Matrix4 unpacked = PMatrix4x3().toMatrix4();
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            EXPECT_EQ(unpacked.getElem(column, row), column == row ? 1.0f : 0.0f);
        }
    }
}

TEST(Matrix4x3, PacksColumnsInTheStoredOrder) {
    const float translated[12] = {0, 1, 0, 1, 0, 0, 1, 0, 5, 6, 7, 0};
    expectElements(PMatrix4x3(Matrix4::translation(Vector3(5, 6, 7))), translated);

    // Every element distinct: columns c0 = 1..3, c1 = 4..6, c2 = 7..9, c3 = 10..12.
    const Matrix4 distinct(Vector4(1, 2, 3, 91), Vector4(4, 5, 6, 92), Vector4(7, 8, 9, 93), Vector4(10, 11, 12, 94));
    // c0 = (1, 2, 3) is spread over slots 3, 7 and 11, and c1, c2 and c3 fill the triples before
    // them. The fourth-row values 91 to 94 must not show up anywhere.
    const float packed[12] = {4, 5, 6, 1, 7, 8, 9, 2, 10, 11, 12, 3};
    const PMatrix4x3 matrix(distinct);
    expectElements(matrix, packed);
    // Packed from the sixteen floats of a PMatrix4 the same way.
    PMatrix4x3 fromFloats;
    fromFloats.pack(Zizuz::PMatrix4(distinct));
    expectElements(fromFloats, packed);
    const Matrix4 back = matrix.toMatrix4();
    EXPECT_EQ(back.getRow(3).getW(), 1.0f) << "the dropped fourth row comes back as (0, 0, 0, 1)";
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(back.getElem(column, row), distinct.getElem(column, row));
        }
        EXPECT_EQ(back.getElem(column, 3), column == 3 ? 1.0f : 0.0f);
    }
}

// The world-matrix pass compares and stores packed bits: packing only moves
// them, so quiet and signalling NaN payloads, negative zero and denormals
// come through unchanged in every slot.
TEST(Matrix4x3, PackingFromSixteenFloatsMovesTheBitsUnchanged) {
    const std::uint32_t kinds[4] = {0x7FC01234u, 0x7F800001u, 0x80000000u, 0x00000003u};
    Zizuz::PMatrix4 source;
    for (std::uint32_t index = 0; index < 16; ++index) {
        // Distinct payloads and denormals, so a slot taken from the wrong element shows.
        const std::uint32_t bits = index % 4 == 2 ? kinds[2] : kinds[index % 4] + (index << 8);
        std::memcpy(&source.m_elements[index], &bits, sizeof bits);
    }
    PMatrix4x3 packed;
    packed.pack(source);
    // from[slot] is the column-major index of the source float: slot 3 takes element 0 (c0.x) and
    // slot 4 takes element 8 (c2.x). The fourth-row indices 3, 7, 11 and 15 are absent.
    const int from[12] = {4, 5, 6, 0, 8, 9, 10, 1, 12, 13, 14, 2};
    for (int slot = 0; slot < 12; ++slot) {
        std::uint32_t got = 0;
        std::uint32_t want = 0;
        std::memcpy(&got, &packed.m_elements[slot], sizeof got);
        std::memcpy(&want, &source.m_elements[from[slot]], sizeof want);
        EXPECT_EQ(got, want) << "slot " << slot;
    }
}

TEST(Matrix4x3, SetTranslationChangesOnlyTheTranslation) {
    PMatrix4x3 matrix(Matrix4::translation(Vector3(5, 6, 7)));
    // The setter returns the matrix itself, so calls can be chained. It may write slots 8 to 10
    // only, since slot 11 belongs to c0.
    EXPECT_EQ(&matrix.setTranslation(Vector3(1, 2, 3)), &matrix);
    const float expected[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 2, 3, 0};
    expectElements(matrix, expected);
}

TEST(Matrix4x3, IsAWrapperClassWithTwelveElementsAndSetTranslation) {
    Zizuz::PClassDescriptor* descriptor = Zizuz::getPMatrix4x3ClassDescriptor();
    EXPECT_STREQ(descriptor->m_name, "PMatrix4x3");
    // Twelve floats of 4 bytes make 48, and the alignment is that of a single float, not of a
    // 16-byte vector.
    EXPECT_EQ(descriptor->m_size, 48u);
    EXPECT_EQ(descriptor->m_alignment, 4u);
    EXPECT_EQ(descriptor->m_parent, nullptr);
    EXPECT_EQ(Zizuz::getPMatrix4x3ClassDescriptor(), descriptor) << "built once";
    auto* elements = static_cast<Zizuz::PClassDataMember*>(descriptor->m_dataMembers.first());
    ASSERT_NE(elements, nullptr);
    EXPECT_STREQ(elements->m_name, "m_elements");
    ASSERT_NE(elements->asArray(), nullptr);
    // No second member follows, so the twelve floats are described as one array and not one by
    // one.
    EXPECT_EQ(descriptor->m_dataMembers.next(elements), nullptr);
    ASSERT_NE(descriptor->m_methods.first(), nullptr);
    EXPECT_STREQ(descriptor->m_methods.first()->m_name, "setTranslation");
}

}  // namespace
