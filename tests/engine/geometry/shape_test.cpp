/*
 * Checks how a shape stores indices and vertices and hands them back in one common form. Setters
 * choose or record a format and keep raw bytes; getters return the shape's own storage when it
 * already has the wanted layout and otherwise convert into an array given by the caller. A getter
 * that needs such an array and gets null returns null. Refused input leaves the earlier data in
 * place, and counts that go past the stored bytes yield no data.
 */
#include "engine/geometry/shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/engine/core/heap_exhaustion.h"

namespace {

using Zizuz::PArray;
using Zizuz::PGeometry::PShape;

// Format code 52 marks both streams as unset, and the getters then return null even though an
// array to convert into is given.
TEST(Shape, ANewShapeHasNoFormat) {
    PShape shape;
    EXPECT_EQ(shape.m_indexCount, 0u);
    EXPECT_EQ(shape.m_vertexCount, 0u);
    EXPECT_EQ(shape.m_indexFormat, 52);
    EXPECT_EQ(shape.m_vertexFormat, 52);
    PArray<std::uint32_t> indices;
    EXPECT_EQ(shape.getIndicesAsUInt32(&indices), nullptr);
    PArray<float> positions;
    EXPECT_EQ(shape.getPositionsAsFloat3(&positions), nullptr);
}

// 65535 is the largest value that fits 16 bits, so the first list takes 3 * 2 = 6 bytes. 65536
// needs 32 bits, and one such index widens the whole list to 3 * 4 = 12 bytes. The count of
// m_indices is in bytes, not in indices.
TEST(Shape, TheLargestIndexDecidesTheStoredWidth) {
    PShape shape;
    const std::uint32_t small[] = {0, 1, 65535};
    ASSERT_EQ(shape.setIndices(small, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.m_indexFormat, PShape::kIndexFormat16);
    EXPECT_EQ(shape.m_indices.count(), 6u);
    EXPECT_EQ(shape.getIndicesAsUInt32(nullptr), nullptr) << "16-bit indices widen into the caller's array only";
    PArray<std::uint32_t> widened;
    const std::uint32_t* read = shape.getIndicesAsUInt32(&widened);
    ASSERT_EQ(read, widened.m_els);
    EXPECT_EQ(std::vector<std::uint32_t>(read, read + 3), std::vector<std::uint32_t>(small, small + 3));

    const std::uint32_t large[] = {7, 65536, 2};
    ASSERT_EQ(shape.setIndices(large, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.m_indexFormat, PShape::kIndexFormat32);
    EXPECT_EQ(shape.m_indices.count(), 12u);
    // Stays empty because 32-bit storage is returned directly; the array is filled just when
    // widening is needed.
    PArray<std::uint32_t> untouched;
    read = shape.getIndicesAsUInt32(&untouched);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read, reinterpret_cast<const std::uint32_t*>(shape.m_indices.m_els)) << "its own storage";
    EXPECT_EQ(read[1], 65536u);
    EXPECT_EQ(untouched.count(), 0u);
}

// Null with a count other than zero and a count that is no multiple of three are refused. Null
// with a count of zero is valid and empties the shape.
TEST(Shape, BadIndexListsAreRefusedAndLeaveTheShape) {
    PShape shape;
    const std::uint32_t triangle[] = {0, 1, 2};
    ASSERT_EQ(shape.setIndices(triangle, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.setIndices(nullptr, 3), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(shape.setIndices(triangle, 2), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    {
        // The braces end the exhaustion before the shape is used again. The 3000 indices make
        // whole triangles, so the count check passes and the call gets as far as the allocation
        // that fails.
        ZizuzTest::HeapExhaustion exhausted;
        std::vector<std::uint32_t> many(3000, 1);
        EXPECT_EQ(shape.setIndices(many.data(), 3000), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
    // Still the first triangle: none of the three refused calls, the failed allocation included,
    // changed the count.
    EXPECT_EQ(shape.m_indexCount, 3u);
    ASSERT_EQ(shape.setIndices(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.m_indexCount, 0u);
    EXPECT_EQ(shape.m_indices.count(), 0u);
}

TEST(Shape, PositionsComeAsThreeFloatsPerVertex) {
    PShape shape;
    const float xyz[] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(shape.setVertices(xyz, 2, PShape::kVertexFormatFloat3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.m_vertexData.count(), 24u);
    // Three packed floats are already the wanted layout, so the shape's own bytes come back and no
    // array is needed. The cases below have another layout and must convert.
    EXPECT_EQ(shape.getPositionsAsFloat3(nullptr), reinterpret_cast<const float*>(shape.m_vertexData.m_els));

    const float xyzw[] = {1, 2, 3, 9, 4, 5, 6, 9};
    // Code 3 holds four floats per vertex. The fourth, 9 here, is dropped in the conversion, so
    // the result equals the three-float list above.
    ASSERT_EQ(shape.setVertices(xyzw, 2, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.getPositionsAsFloat3(nullptr), nullptr);
    PArray<float> converted;
    const float* read = shape.getPositionsAsFloat3(&converted);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<float>(read, read + 6), std::vector<float>(xyz, xyz + 6));

    const float xy[] = {1, 2, 3, 4};
    // Code 1 holds two floats per vertex, and the missing z is filled with 0.
    ASSERT_EQ(shape.setVertices(xy, 2, 1), Zizuz::ZE_RESULT_NO_ERROR);
    read = shape.getPositionsAsFloat3(&converted);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<float>(read, read + 6), (std::vector<float>{1, 2, 0, 3, 4, 0}));

    const std::uint16_t halves[6] = {};
    // Code 6 holds three 16-bit halves per vertex: 2 * 3 * 2 = 12 bytes.
    ASSERT_EQ(shape.setVertices(halves, 2, 6), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.m_vertexData.count(), 12u);
    read = shape.getPositionsAsFloat3(&converted);
    ASSERT_NE(read, nullptr) << "every data type converts";
    EXPECT_EQ(std::vector<float>(read, read + 6), std::vector<float>(6, 0.0f));
    EXPECT_EQ(shape.setVertices(nullptr, 2, 2), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

// One vertex of each data-type code and the three floats it stands for.
TEST(Shape, VertexPositionsConvertEveryDataTypeCode) {
    // The bytes are those of a single vertex, and components that its format lacks are expected to
    // be 0.
    struct Case {
        std::uint8_t m_code;
        std::vector<std::uint8_t> m_bytes;
        float m_expected[3];
    };
    // Appends the memory bytes of each argument in order with no padding between them, so the
    // argument types decide the layout: three uint16_t values give six bytes.
    auto bytesOf = [](auto... values) {
        std::vector<std::uint8_t> bytes;
        (
            [&bytes](auto value) {
                const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
                bytes.insert(bytes.end(), raw, raw + sizeof value);
            }(values),
            ...);
        return bytes;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Normalised codes divide by different numbers. Unsigned ones use the largest value, so 51 /
    // 255 = 0.2. Signed 16-bit and 8-bit ones use 32768 and 128, so -32768 gives exactly -1 and
    // 32767 stays just below 1. The packed 11-11-10 code uses the largest positive value, 1023 or
    // 511, and does not clamp: -512 / 511 is slightly below -1.
    const Case cases[] = {
        {0, bytesOf(1.5f), {1.5f, 0, 0}},
        {3, bytesOf(1.0f, 2.0f, 3.0f, 4.0f), {1, 2, 3}},
        // Halves: one, the smallest subnormal, minus infinity.
        {6, bytesOf(std::uint16_t{0x3C00}, std::uint16_t{0x0001}, std::uint16_t{0xFC00}), {1.0f, 5.9604645e-8f, -inf}},
        {5, bytesOf(std::uint16_t{0xC000}, std::uint16_t{0x0000}), {-2.0f, 0, 0}},
        {10, bytesOf(7u, 8u, 4000000000u), {7, 8, 4e9f}},
        {14, bytesOf(std::uint16_t{65535}, std::uint16_t{0}, std::uint16_t{32768}), {1.0f, 0.0f, 32768.0f / 65535.0f}},
        {19, bytesOf(std::uint8_t{255}, std::uint8_t{51}, std::uint8_t{0}, std::uint8_t{9}), {1.0f, 0.2f, 0.0f}},
        {22, bytesOf(std::uint16_t{1}, std::uint16_t{2}, std::uint16_t{60000}), {1, 2, 60000}},
        {26, bytesOf(std::uint8_t{200}, std::uint8_t{1}, std::uint8_t{2}), {200, 1, 2}},
        {30, bytesOf(-5, 6, -7), {-5, 6, -7}},
        {34, bytesOf(std::int16_t{-32768}, std::int16_t{16384}, std::int16_t{32767}), {-1.0f, 0.5f, 32767.0f / 32768.0f}},
        {38, bytesOf(std::int8_t{-128}, std::int8_t{64}, std::int8_t{127}), {-1.0f, 0.5f, 127.0f / 128.0f}},
        {42, bytesOf(std::int16_t{-300}, std::int16_t{2}, std::int16_t{3}), {-300, 2, 3}},
        {45, bytesOf(std::int8_t{-3}, std::int8_t{4}), {-3, 4, 0}},
        // 11-11-10, signed: x = 1023, y = -1 (all eleven bits), z = -512.
        {50, bytesOf(std::uint32_t{1023u | (0x7FFu << 11) | (0x200u << 22)}), {1.0f, -1.0f / 1023.0f, -512.0f / 511.0f}},
    };
    for (const Case& c : cases) {
        Zizuz::PGeometry::PShape shape;
        ASSERT_EQ(shape.setVertices(c.m_bytes.data(), 1, c.m_code), Zizuz::ZE_RESULT_NO_ERROR) << int{c.m_code};
        Zizuz::PArray<float> converted;
        const float* read = shape.getVertexPositions(&converted);
        ASSERT_NE(read, nullptr) << int{c.m_code};
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_FLOAT_EQ(read[axis], c.m_expected[axis]) << "code " << int{c.m_code} << " axis " << axis;
        }
    }
    // NaN stays NaN.
    Zizuz::PGeometry::PShape shape;
    // An exponent with all bits set and a mantissa other than zero is a NaN in half precision.
    // Code 4 reads a single half.
    const std::uint16_t nan = 0x7E00;
    ASSERT_EQ(shape.setVertices(&nan, 1, 4), Zizuz::ZE_RESULT_NO_ERROR);
    Zizuz::PArray<float> converted;
    EXPECT_TRUE(std::isnan(shape.getVertexPositions(&converted)[0]));
    EXPECT_EQ(shape.getVertexPositions(nullptr), nullptr);
}

// getIndices16 never narrows: it returns null for 32-bit storage even though two of these three
// indices would fit. getIndices32 without an array works for 32-bit storage alone.
TEST(Shape, IndicesComeIn16Or32Bits) {
    Zizuz::PGeometry::PShape shape;
    const std::uint32_t small[] = {0, 1, 65535};
    ASSERT_EQ(shape.setIndices(small, 3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(shape.getIndices16(), nullptr);
    EXPECT_EQ(shape.getIndices16()[2], 65535);
    EXPECT_EQ(shape.getIndices32(nullptr), nullptr);
    const std::uint32_t large[] = {0, 1, 65536};
    ASSERT_EQ(shape.setIndices(large, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.getIndices16(), nullptr);
    EXPECT_EQ(shape.getIndices32(nullptr)[2], 65536u);
}

// A loaded shape's counts can claim more than its arrays hold.
TEST(Shape, CountsPastTheStoredBytesGiveNoData) {
    for (const std::uint32_t width : {16u, 32u}) {
        PShape shape;
        // 70000 forces 32-bit storage and 2 keeps the list at 16 bits, so both widths go through
        // the same checks.
        const std::uint32_t indices[] = {0, 1, width == 32 ? 70000u : 2u};
        ASSERT_EQ(shape.setIndices(indices, 3), Zizuz::ZE_RESULT_NO_ERROR);
        const float positions[9] = {};
        ASSERT_EQ(shape.setVertices(positions, 3, PShape::kVertexFormatFloat3), Zizuz::ZE_RESULT_NO_ERROR);
        // Four indices would need 8 or 16 bytes where 6 or 12 are stored, and four vertices 48
        // bytes where 36 are stored. The getters have to compare the count with the stored size
        // before they read.
        shape.m_indexCount = 4;
        shape.m_vertexCount = 4;
        PArray<std::uint32_t> wide;
        PArray<float> floats;
        EXPECT_EQ(shape.getIndices16(), nullptr) << width;
        EXPECT_EQ(shape.getIndices32(&wide), nullptr) << width;
        EXPECT_EQ(shape.getVertexPositions(&floats), nullptr) << width;
        // With the true counts back, the same shape gives its data again, so the refusal came from
        // the counts and left the stored bytes alone.
        shape.m_indexCount = 3;
        shape.m_vertexCount = 3;
        EXPECT_NE(shape.getIndices32(&wide), nullptr) << width;
        EXPECT_NE(shape.getVertexPositions(&floats), nullptr) << width;
    }
}

}  // namespace
