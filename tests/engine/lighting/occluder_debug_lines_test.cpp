/*
 * Checks the buffer that gathers debug edges of occluders, four points to an edge, through a free
 * append function. An edge is dropped when no buffer is attached or when its end would reach the
 * capacity; otherwise its four points are stored side by side. Resetting sets the count to zero,
 * and threads may append at the same time.
 */
#include "engine/lighting/occluder_debug_lines.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PRendering::POccluderDebugLineBuffer;
using Zizuz::PRendering::appendOccluderDebugEdge;

TEST(OccluderDebugLines, CollectsNothingWithoutABuffer) {
    POccluderDebugLineBuffer& collector = Zizuz::PRendering::getOccluderDebugLineBuffer();
    EXPECT_EQ(collector.m_points, nullptr);
    appendOccluderDebugEdge(collector, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(collector.getPointCount(), 0u);
}

// For ends (0,0,0) and (2,0,0) the third point is the middle (1,0,0) and the fourth is the middle
// plus the normal, (1,0.5,0). Nine points of room take two edges, since a third would end at 12.
TEST(OccluderDebugLines, ALineIsItsEndsItsMiddleAndTheTipOfItsNormal) {
    POccluderDebugLineBuffer collector;
    std::vector<POccluderDebugLineBuffer::Point> vertices(9);
    collector.attach(vertices.data(), 9);
    appendOccluderDebugEdge(collector, Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 0.5f, 0));
    ASSERT_EQ(collector.getPointCount(), 4u);
    const float expected[4][4] = {{0, 0, 0, 1}, {2, 0, 0, 1}, {1, 0, 0, 1}, {1, 0.5f, 0, 1}};
    for (int vertex = 0; vertex < 4; ++vertex) {
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_EQ(vertices[vertex][axis], expected[vertex][axis]) << vertex << " " << axis;
        }
    }
    appendOccluderDebugEdge(collector, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(collector.getPointCount(), 8u);
    appendOccluderDebugEdge(collector, Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(collector.getPointCount(), 8u) << "a line whose end would reach the capacity is dropped";
    collector.reset();
    EXPECT_EQ(collector.getPointCount(), 0u);
}

TEST(OccluderDebugLines, ThreadsAppendWholeLinesUpToTheCapacity) {
    POccluderDebugLineBuffer collector;
    // Eight threads offer 800 edges and 500 fit. The one point beyond 4 * 500 lets the last edge
    // end at 2000, still below the capacity.
    constexpr std::uint32_t kCapacity = 4 * 500 + 1;
    std::vector<POccluderDebugLineBuffer::Point> vertices(kCapacity);
    collector.attach(vertices.data(), kCapacity);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 8; ++thread) {
        threads.emplace_back([&collector, thread] {
            for (int line = 0; line < 100; ++line) {
                // Different for each edge and the same for its four points, because the ends
                // coincide and the normal is zero. Points of two edges mixed in one group would
                // differ in x.
                const float id = static_cast<float>(thread * 1000 + line);
                appendOccluderDebugEdge(collector, Vector3(id, id, id), Vector3(id, id, id), Vector3(0, 0, 0));
            }
        });
    }
    // The count and the points are read after every thread has finished, so the checks themselves
    // race with nothing.
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(collector.getPointCount(), 4u * 500);
    for (std::uint32_t first = 0; first < collector.getPointCount(); first += 4) {
        for (std::uint32_t vertex = first + 1; vertex < first + 4; ++vertex) {
            EXPECT_EQ(vertices[vertex].getX(), vertices[first].getX()) << "the four vertices of a line stay together";
        }
    }
}

}  // namespace
