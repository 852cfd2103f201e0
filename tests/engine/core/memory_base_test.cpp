/*
 * Exercises the allocation operators that a base class gives its derived classes, and the aligned
 * allocation function, against the engine heap. Objects are created singly, as arrays and in
 * place, and the tests then look at the block header and the live-block count to see where the
 * memory came from and that it went back. Failing requests are followed through a recording sink
 * that captures the messages they print.
 */
#include "engine/core/memory_base.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/core/memory.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using Zizuz::PMemoryBase;

// An aligned pointer has the address of its heap block stored in the 8 bytes just below it. This
// reads that address back, which is needed because the header is found from the block's address
// and not from the aligned one.
void* rawPointerBelow(void* pointer) {
    void* raw = nullptr;
    std::memcpy(&raw, static_cast<unsigned char*>(pointer) - 8, sizeof(raw));
    return raw;
}

TEST(MemoryBase, ZeroByteObjectsAreUniqueAndSixteenByteAligned) {
    std::set<void*> seen;
    void* blocks[4];
    for (void*& block : blocks) {
        block = PMemoryBase::operator new(0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        EXPECT_TRUE(seen.insert(block).second);
    }
    for (void* block : blocks) {
        PMemoryBase::operator delete(block);
    }
}

// s_live goes up and down with construction and destruction, so a constructor or destructor that
// is skipped or run twice shows in the total.
struct Counted : PMemoryBase {
    static inline int s_live = 0;
    Counted() { ++s_live; }
    ~Counted() { --s_live; }
    double m_value = 1.5;
};

TEST(MemoryBase, ObjectsAndArraysLiveInTheEngineHeap) {
    ZizuzTest::HeapAnchor heap;
    Counted* one = new Counted;
    Counted* many = new Counted[5];
    ASSERT_NE(one, nullptr);
    ASSERT_NE(many, nullptr);
    EXPECT_EQ(Counted::s_live, 6);
    // Six objects but two blocks: the five array elements share one allocation.
    EXPECT_EQ(heap.liveBlocks(), 2);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(one) % 16, 0u);
    EXPECT_EQ(Zizuz::PHeap::headerOf(rawPointerBelow(one))->m_magic, Zizuz::kMemBlockMagic);
    delete one;
    delete[] many;
    PMemoryBase::operator delete(nullptr);
    EXPECT_EQ(Counted::s_live, 0);
    EXPECT_EQ(heap.liveBlocks(), 0);
}

struct Huge : PMemoryBase {
    Huge() { ++s_constructed; }
    static inline int s_constructed = 0;
    unsigned char m_bytes[0x80000000ull];
};

TEST(MemoryBase, FailedAllocationGivesNullWithoutConstructing) {
    ZizuzTest::RecordingSink sink;
    // A new-expression skips the constructor on a null result only if the operator new it calls is
    // declared non-throwing. Without that, the constructor would run on a null pointer.
    Huge* huge = new Huge;
    EXPECT_EQ(huge, nullptr);
    EXPECT_EQ(Huge::s_constructed, 0);
    // The largest size_t leaves no room for extra bytes: a sum that wrapped round would become a
    // small request and succeed. The message below shows the full value, not a wrapped one.
    EXPECT_EQ(PMemoryBase::operator new(~std::size_t{0}), nullptr);
    std::vector<std::string> lines = sink.lines();
    // The heap is asked for 24 bytes more than the object: 2147483648 + 24 = 2147483672.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Out of memory (2147483672 bytes)\n"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Out of memory (18446744073709551615 bytes)\n"), lines.end());
}

TEST(MemoryBase, ObjectsCanBeConstructedInPlace) {
    alignas(16) unsigned char storage[sizeof(Counted)];
    // An operator new declared in a class hides the global ones, so this compiles only because the
    // class offers the placement form too.
    Counted* placed = new (storage) Counted;
    EXPECT_EQ(static_cast<void*>(placed), storage);
    // The storage is a local array and not a heap block, so the destructor is called directly and
    // delete must not be used.
    placed->~Counted();
    EXPECT_EQ(Counted::s_live, 0);
}

TEST(AlignedAlloc, AlignsToEachPowerOfTwoWithinItsBlock) {
    ZizuzTest::HeapAnchor heap;
    const std::uint64_t alignments[] = {1, 2, 4, 8, 16, 32, 64, 128, 4096};
    for (std::uint64_t alignment : alignments) {
        for (std::uint64_t size : {0ull, 1ull, 100ull, 5000ull}) {
            void* pointer = Zizuz::memAlignedAlloc(size, alignment);
            ASSERT_NE(pointer, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pointer) % alignment, 0u) << alignment;
            // The block's own address sits below, and the whole request fits in the block.
            auto* raw = static_cast<unsigned char*>(rawPointerBelow(pointer));
            Zizuz::PMemBlockHeader* header = Zizuz::PHeap::headerOf(raw);
            EXPECT_EQ(header->m_data, raw);
            EXPECT_LE(raw + 8, static_cast<unsigned char*>(pointer));
            // Aligning moves the start upwards inside the block, so the block must be larger than
            // the request by that shift. The memset below then writes the whole requested range.
            EXPECT_LE(static_cast<unsigned char*>(pointer) + size, raw + header->m_size);
            std::memset(pointer, 0xEE, size);
            EXPECT_EQ(heap.liveBlocks(), 1);
            PMemoryBase::operator delete(pointer);
            EXPECT_EQ(heap.liveBlocks(), 0);
        }
    }
}

TEST(AlignedAlloc, RefusesAlignmentsThatAreNotPowersOfTwo) {
    ZizuzTest::RecordingSink sink;
    for (std::uint64_t alignment : {0ull, 3ull, 24ull}) {
        EXPECT_EQ(Zizuz::memAlignedAlloc(16, alignment), nullptr) << alignment;
    }
    // One message for each refused alignment; zero is refused like 3 and 24.
    ASSERT_EQ(sink.lines().size(), 3u);
    EXPECT_EQ(sink.lines()[2], "memAlignedAlloc: alignment 24 is not a power of two\n");
    // The alignment is valid here, so the refusal comes from the size alone.
    EXPECT_EQ(Zizuz::memAlignedAlloc(~0ull, 16), nullptr);
}

}  // namespace
