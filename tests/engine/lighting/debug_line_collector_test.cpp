/*
 * Checks a collector that writes debug lines as groups of four vertices into a buffer it is given.
 * Without a buffer a line is dropped. With one, a line is added whole or not at all, also when
 * several threads add lines at once, and beginning a pass sets the count back to zero.
 */
#include "engine/lighting/debug_line_collector.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Zizuz::Math::Vector3;
using Zizuz::PRendering::PDebugLineCollector;

TEST(DebugLineCollector, CollectsNothingWithoutABuffer) {
    PDebugLineCollector& collector = Zizuz::PRendering::getDebugLineCollector();
    EXPECT_EQ(collector.m_vertices, nullptr);
    collector.addLineWithNormal(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0));
    EXPECT_EQ(collector.getVertexCount(), 0u);
}

// The middle of (0,0,0) and (2,0,0) is (1,0,0), and adding the normal gives the tip (1,0.5,0). The
// fourth component is 1 for every vertex.
TEST(DebugLineCollector, ALineIsItsEndsItsMiddleAndTheTipOfItsNormal) {
    PDebugLineCollector collector;
    std::vector<PDebugLineCollector::Vertex> vertices(9);
    // Room for 9 takes two lines, ending at 4 and 8. A third would end at 12 and is dropped.
    collector.attachBuffer(vertices.data(), 9);
    collector.addLineWithNormal(Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 0.5f, 0));
    ASSERT_EQ(collector.getVertexCount(), 4u);
    const float expected[4][4] = {{0, 0, 0, 1}, {2, 0, 0, 1}, {1, 0, 0, 1}, {1, 0.5f, 0, 1}};
    for (int vertex = 0; vertex < 4; ++vertex) {
        for (int axis = 0; axis < 4; ++axis) {
            EXPECT_EQ(vertices[vertex][axis], expected[vertex][axis]) << vertex << " " << axis;
        }
    }
    collector.addLineWithNormal(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(collector.getVertexCount(), 8u);
    collector.addLineWithNormal(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_EQ(collector.getVertexCount(), 8u) << "a line whose end would reach the capacity is dropped";
    collector.beginPass();
    EXPECT_EQ(collector.getVertexCount(), 0u);
}

TEST(DebugLineCollector, ThreadsAppendWholeLinesUpToTheCapacity) {
    PDebugLineCollector collector;
    // 800 lines are offered and 500 fit. The extra vertex is needed because a line's end must stay
    // below the capacity: 2000 < 2001.
    constexpr std::uint32_t kCapacity = 4 * 500 + 1;
    std::vector<PDebugLineCollector::Vertex> vertices(kCapacity);
    collector.attachBuffer(vertices.data(), kCapacity);
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&collector, thread] {
            for (int line = 0; line < 200; ++line) {
                // Unique for each line. With both ends equal and a zero normal, the four vertices
                // share this x, so a group mixed from two lines would show.
                const float id = static_cast<float>(thread * 1000 + line);
                collector.addLineWithNormal(Vector3(id, id, id), Vector3(id, id, id), Vector3(0, 0, 0));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    ASSERT_EQ(collector.getVertexCount(), 4u * 500);
    for (std::uint32_t first = 0; first < collector.getVertexCount(); first += 4) {
        for (std::uint32_t vertex = first + 1; vertex < first + 4; ++vertex) {
            EXPECT_EQ(vertices[vertex].getX(), vertices[first].getX()) << "the four vertices of a line stay together";
        }
    }
}

}  // namespace
