/*
 * Exercises the single scratch block shared by index, vertex and texture loading: a request that
 * fits returns the current block, and a larger one replaces it. The block outlives a test, so both
 * tests free it at the start and at the end.
 */
#include "engine/rendering/staging_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/core/recording_sink.h"

namespace {

using namespace Zizuz::PRendering;

TEST(StagingBuffer, TheBlockOnlyGrowsAndLogsEachGrowth) {
    freeLoadScratchBuffer();
    // The sink is in place before the first request, so it sees both growths. The request for 100
    // bytes adds no line.
    ZizuzTest::RecordingSink sink;
    void* first = getLoadScratchBuffer(256, PStagingBufferPurpose::Index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
    EXPECT_EQ(getLoadScratchBuffer(100, PStagingBufferPurpose::Vertex), first) << "a smaller request shares the block";
    void* grown = getLoadScratchBuffer(4096, PStagingBufferPurpose::Texture);
    ASSERT_NE(grown, nullptr);
    // Writing the last byte checks that the block really has the full requested size.
    static_cast<std::uint8_t*>(grown)[4095] = 1;
    EXPECT_EQ(sink.lines(), (std::vector<std::string>{"allocate memory for index: 256 bytes\n",
                                                      "allocate memory for texture: 4096 bytes\n"}));
    EXPECT_EQ(sink.levels(), (std::vector<std::uint32_t>{0, 0}));
    freeLoadScratchBuffer();
}

TEST(StagingBuffer, ASmallerRequestSharesTheBlockALargerOneReplacesIt) {
    freeLoadScratchBuffer();
    void* first = getLoadScratchBuffer(100, PStagingBufferPurpose::Vertex);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(getLoadScratchBuffer(50, PStagingBufferPurpose::Index), first);
    void* replaced = getLoadScratchBuffer(200, PStagingBufferPurpose::Texture);
    ASSERT_NE(replaced, nullptr);
    static_cast<std::uint8_t*>(replaced)[199] = 1;
    // The request is measured against the block's size of 200, not against the previous request.
    EXPECT_EQ(getLoadScratchBuffer(150, PStagingBufferPurpose::Vertex), replaced);
    freeLoadScratchBuffer();
}

}  // namespace
