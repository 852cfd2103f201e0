#include "engine/geometry/shape.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/core/heap_exhaustion.h"

namespace {

using Zizuz::PArray;
using Zizuz::PGeometry::PShape;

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
    PArray<std::uint32_t> untouched;
    read = shape.getIndicesAsUInt32(&untouched);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read, reinterpret_cast<const std::uint32_t*>(shape.m_indices.m_els)) << "its own storage";
    EXPECT_EQ(read[1], 65536u);
    EXPECT_EQ(untouched.count(), 0u);
}

TEST(Shape, BadIndexListsAreRefusedAndLeaveTheShape) {
    PShape shape;
    const std::uint32_t triangle[] = {0, 1, 2};
    ASSERT_EQ(shape.setIndices(triangle, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.setIndices(nullptr, 3), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(shape.setIndices(triangle, 2), Zizuz::ZE_RESULT_INVALID_ARGUMENT);
    {
        ZizuzTest::HeapExhaustion exhausted;
        std::vector<std::uint32_t> many(3000, 1);
        EXPECT_EQ(shape.setIndices(many.data(), 3000), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    }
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
    EXPECT_EQ(shape.getPositionsAsFloat3(nullptr), reinterpret_cast<const float*>(shape.m_vertexData.m_els));

    const float xyzw[] = {1, 2, 3, 9, 4, 5, 6, 9};
    ASSERT_EQ(shape.setVertices(xyzw, 2, 3), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.getPositionsAsFloat3(nullptr), nullptr);
    PArray<float> converted;
    const float* read = shape.getPositionsAsFloat3(&converted);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<float>(read, read + 6), std::vector<float>(xyz, xyz + 6));

    const float xy[] = {1, 2, 3, 4};
    ASSERT_EQ(shape.setVertices(xy, 2, 1), Zizuz::ZE_RESULT_NO_ERROR);
    read = shape.getPositionsAsFloat3(&converted);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::vector<float>(read, read + 6), (std::vector<float>{1, 2, 0, 3, 4, 0}));

    const std::uint16_t halves[6] = {};
    ASSERT_EQ(shape.setVertices(halves, 2, 6), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(shape.m_vertexData.count(), 12u);
    EXPECT_EQ(shape.getPositionsAsFloat3(&converted), nullptr) << "only float values are known as positions";
    EXPECT_EQ(shape.setVertices(nullptr, 2, 2), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
}

}  // namespace
