#include "engine/rendering/preprocess_ring_buffer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/rendering/render_statistics.h"

namespace {

using Zizuz::PPreprocessRingBuffer;
using Zizuz::PPreprocessRingBufferBlock;

struct alignas(16) Chunk {
    unsigned char m_bytes[16];
};

TEST(PreprocessRingBuffer, RefusesWithoutMemoryOrForRequestsThatCannotFit) {
    PPreprocessRingBuffer ring;
    EXPECT_EQ(ring.allocate(16), nullptr);
    std::vector<Chunk> memory(8);
    ASSERT_EQ(ring.setStorage(memory.data(), 128), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ring.allocate(100), nullptr) << "request and header must be smaller than the ring";
    PPreprocessRingBufferBlock* block = ring.allocate(90);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_size, 90u);
    EXPECT_EQ(block->m_busy.load(), 1u);
    EXPECT_EQ(static_cast<unsigned char*>(block->data()), reinterpret_cast<unsigned char*>(memory.data()) + 16);
    EXPECT_EQ(ring.setStorage(nullptr, 0), Zizuz::ZE_RESULT_ALREADY_SET) << "a block is still busy";
    block->release();
    EXPECT_EQ(ring.getAllocationCount(), 1u);
    EXPECT_EQ(ring.getAllocatedBytes(), 112u);
    EXPECT_EQ(ring.setStorage(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ring.allocate(16), nullptr);
}

TEST(PreprocessRingBuffer, WrapsWithAFillerAndReusesReleasedBlocks) {
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(10);
    unsigned char* base = reinterpret_cast<unsigned char*>(memory.data());
    ASSERT_EQ(ring.setStorage(memory.data(), 160), Zizuz::ZE_RESULT_NO_ERROR);
    PPreprocessRingBufferBlock* a = ring.allocate(48);  // 0..64
    PPreprocessRingBufferBlock* b = ring.allocate(48);  // 64..128
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(b), base + 64);
    a->release();
    // 64 bytes do not fit in the 32 left at the end: a filler takes them and
    // the block starts at the ring's beginning.
    PPreprocessRingBufferBlock* c = ring.allocate(40);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(c), base);
    b->release();
    c->release();
    EXPECT_TRUE(ring.isEmpty());
    PPreprocessRingBufferBlock* d = ring.allocate(120);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(d), base) << "an empty ring starts over";
    d->release();
}

TEST(PreprocessRingBuffer, AFullRingWaitsForBlocksToBeReleased) {
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(8);
    ASSERT_EQ(ring.setStorage(memory.data(), 128), Zizuz::ZE_RESULT_NO_ERROR);
    PPreprocessRingBufferBlock* first = ring.allocate(48);
    PPreprocessRingBufferBlock* second = ring.allocate(48);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ring.tryAllocate(48), nullptr) << "a try gives up where allocate waits";
    EXPECT_EQ(ring.getAllocationCount(), 2u);
    int callbacks = 0;
    struct Waiting {
        PPreprocessRingBufferBlock* m_first;
        int* m_callbacks;
        std::thread m_releaser;
    } waiting{first, &callbacks, {}};
    // The callback starts whoever holds the oldest block, as the world-matrix pass kicks its jobs.
    PPreprocessRingBufferBlock* third = ring.allocate(
        48,
        [](void* user) {
            auto* state = static_cast<Waiting*>(user);
            *state->m_callbacks += 1;
            state->m_releaser = std::thread([first = state->m_first] { first->release(); });
        },
        &waiting);
    waiting.m_releaser.join();
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(third, first) << "the released block's place is reused";
    second->release();
    PPreprocessRingBufferBlock* fourth = ring.tryAllocate(48);
    EXPECT_EQ(fourth, second) << "and takes a free place as allocate does";
    EXPECT_EQ(fourth->m_busy.load(), 1u);
    third->release();
    fourth->release();
}

TEST(PreprocessRingBuffer, EmptyRequestsTakeAHeaderAndABlockMayEndAtTheRegionEnd) {
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(8);
    unsigned char* base = reinterpret_cast<unsigned char*>(memory.data());
    ASSERT_EQ(ring.setStorage(memory.data(), 128), Zizuz::ZE_RESULT_NO_ERROR);
    PPreprocessRingBufferBlock* a = ring.allocate(0);
    PPreprocessRingBufferBlock* b = ring.allocate(16);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(b), base + 16) << "a request of 0 bytes still takes its header";
    PPreprocessRingBufferBlock* c = ring.allocate(64);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(c), base + 48) << "ends exactly at the region end";
    a->release();
    PPreprocessRingBufferBlock* d = ring.allocate(0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(d), base) << "the next block starts at the region start";
    b->release();
    c->release();
    d->release();
}

TEST(PreprocessRingBuffer, ATaggedRequestFailsInsteadOfWaitingOnItsOwnGeneration) {
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(8);
    ASSERT_EQ(ring.setStorage(memory.data(), 128), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ring.getCurrentTag(), 1u);
    PPreprocessRingBufferBlock* first = ring.allocateTagged(48);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_tag, 1u);
    PPreprocessRingBufferBlock* second = ring.allocate(48);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_tag, 0u);
    EXPECT_EQ(ring.allocateTagged(48), nullptr) << "the oldest busy block is of the current generation";
    first->release();
    PPreprocessRingBufferBlock* third = ring.allocateTagged(48);
    EXPECT_NE(third, nullptr) << "with the old block released there is room again";
    second->release();
    third->release();
}

TEST(PreprocessRingBuffer, ReclaimStopsAtTheFirstBusyBlockOrTheGivenOne) {
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(16);
    ASSERT_EQ(ring.setStorage(memory.data(), 256), Zizuz::ZE_RESULT_NO_ERROR);
    PPreprocessRingBufferBlock* a = ring.allocate(16);
    PPreprocessRingBufferBlock* b = ring.allocate(16);
    PPreprocessRingBufferBlock* c = ring.allocate(16);
    a->release();
    b->release();
    EXPECT_EQ(ring.getOldest(), a);
    ring.reclaim(b);
    EXPECT_EQ(ring.getOldest(), b) << "stopped at the given block";
    ring.reclaim();
    EXPECT_EQ(ring.getOldest(), c) << "stopped at the busy block";
    c->release();
    ring.reclaim();
    EXPECT_EQ(ring.getOldest(), nullptr);
}

TEST(PreprocessRingBuffer, AllocationsAreCountedInThePreprocessStatistics) {
    Zizuz::PRendering::PRenderStatistics& statistics = Zizuz::PRendering::getRenderStatistics();
    const std::uint32_t count = statistics.m_preprocessAllocCount.current();
    const std::uint32_t size = statistics.m_preprocessAllocSize.current();
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(16);
    ASSERT_EQ(ring.setStorage(memory.data(), 256), Zizuz::ZE_RESULT_NO_ERROR);
    ring.allocate(10)->release();
    ring.allocateTagged(40)->release();
    EXPECT_EQ(statistics.m_preprocessAllocCount.current() - count, 2u);
    EXPECT_EQ(statistics.m_preprocessAllocSize.current() - size, 50u) << "the requested bytes";
}

}  // namespace
