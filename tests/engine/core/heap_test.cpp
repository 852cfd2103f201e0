/*
 * Pins down the behaviour of PHeap: block layout, rounding, size classes, splitting, merging, best
 * fit, reports, set-up and teardown of the arena, and use from several threads. Most tests give
 * the heap a TestArena as its memory source, which exposes the arena's address and counts reserves
 * and releases, and read headers directly through PHeap::headerOf. A RecordingSink, where one is
 * used, is created before the first allocation, because that is when the start-up line is written.
 * Blocks are freed before a test ends, which hands the arena back.
 */
#include "engine/core/heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/test_arena.h"

namespace {

using Zizuz::PHeap;
using Zizuz::PHeapStatistics;
using Zizuz::PMemBlockHeader;
using ZizuzTest::TestArena;

// Turning null into an empty string makes a failure print the text of the broken invariant.
void expectSound(PHeap& heap) {
    const char* problem = heap.checkInvariants();
    EXPECT_EQ(std::string(problem != nullptr ? problem : ""), "");
}

PMemBlockHeader* at(unsigned char* address) {
    return reinterpret_cast<PMemBlockHeader*>(address);
}

// Builds the ten lines of one out-of-memory report in the order they are written: the request, the
// summary, then a count for each size class.
std::vector<std::string> reportLines(const char* outOfMemory, const char* dumpMem, const std::uint32_t (&counts)[8]) {
    std::vector<std::string> lines = {outOfMemory, dumpMem};
    for (int sizeClass = 0; sizeClass < 8; ++sizeClass) {
        lines.push_back(std::to_string(sizeClass) + ": " + std::to_string(counts[sizeClass]) + "\n");
    }
    return lines;
}

constexpr std::uint64_t kSmallArena = 64 * 1024;

// The arena is declared before the heap, so it is built first and destroyed last, and the heap's
// source stays valid for the heap's whole life. The invariants are checked after each test body.
class HeapTest : public ::testing::Test {
protected:
    void TearDown() override { expectSound(m_heap); }

    TestArena m_arena;
    PHeap m_heap{kSmallArena, m_arena.source()};
};

TEST_F(HeapTest, LaysOutBlocksAroundFiftySixByteHeaders) {
    void* data = m_heap.allocate(16);
    ASSERT_NE(data, nullptr);
    PMemBlockHeader* block = PHeap::headerOf(data);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(block), m_arena.arena());
    EXPECT_EQ(std::memcmp(block, "FMEM", 4), 0);
    // The bytes F, M, E, M read as a little-endian word give 0x4D454D46, so this and the line
    // above agree on a little-endian machine.
    EXPECT_EQ(block->m_magic, 0x4D454D46u);
    EXPECT_EQ(block->m_flags, 1u);
    EXPECT_EQ(block->m_data, data);
    EXPECT_EQ(block->m_size, 16u);
    EXPECT_EQ(block->m_previousBlock, nullptr);
    // The header starts on a 16-byte boundary and 56 is 3 * 16 + 8, so data is aligned to 8 bytes
    // but not to 16.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 16, 8u);

    PMemBlockHeader* rest = block->m_nextBlock;
    EXPECT_EQ(rest, at(m_arena.arena() + 56 + 16));
    EXPECT_EQ(rest->m_magic, Zizuz::kMemBlockMagic);
    EXPECT_EQ(rest->m_flags, 0u);
    // 65536 - 56 - 16 - 56 = 65408: both headers come out of the arena.
    EXPECT_EQ(rest->m_size, kSmallArena - 56 - 16 - 56);
    EXPECT_EQ(rest->m_previousBlock, block);
    EXPECT_EQ(rest->m_nextBlock, nullptr);

    PHeapStatistics statistics = m_heap.statistics();
    EXPECT_EQ(statistics.m_arenaSize, kSmallArena);
    // The count is one higher than the number of blocks while the arena is set up.
    EXPECT_EQ(statistics.m_allocationCount, 2u);
    EXPECT_EQ(statistics.m_bytesInUse, 16u + 56u);
    EXPECT_EQ(statistics.m_freeBlockCounts[7], 1u);
    EXPECT_EQ(m_heap.getMaxFreeBlockSize(), rest->m_size);
    m_heap.free(data);
}

TEST(HeapSizes, RequestsAreRoundedUpToSixteen) {
    struct Case {
        std::uint64_t request;
        std::uint64_t size;
    };
    // Zero stays zero and exact multiples stay as they are; 1000 goes up to 63 * 16 = 1008.
    const Case cases[] = {{0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {100, 112}, {1000, 1008}};
    TestArena arena;
    PHeap heap(kSmallArena, arena.source());
    std::vector<void*> blocks;
    for (const Case& c : cases) {
        void* data = heap.allocate(c.request);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(PHeap::headerOf(data)->m_size, c.size) << "request " << c.request;
        blocks.push_back(data);
    }
    // The 0-byte block still has a header of its own, which keeps its address apart from the next
    // one.
    EXPECT_NE(blocks[0], blocks[1]) << "a 0-byte request still gets its own address";
    for (void* data : blocks) {
        heap.free(data);
    }
    expectSound(heap);
}

TEST(HeapSizes, SizeClassesDoubleFromSixteen) {
    struct Case {
        std::uint64_t size;
        std::uint32_t sizeClass;
    };
    // Each upper bound is paired with the size just past it, so a boundary that is off by one
    // shows up. Class 7 has no upper bound and takes everything above 1024.
    const Case cases[] = {{0, 0},   {16, 0},  {17, 1},   {32, 1},   {33, 2},     {64, 2},
                          {65, 3},  {128, 3}, {129, 4},  {256, 4},  {257, 5},    {512, 5},
                          {513, 6}, {1024, 6}, {1025, 7}, {1u << 20, 7}, {~0ull, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(Zizuz::heapSizeClass(c.size), c.sizeClass) << "size " << c.size;
    }
}

TEST_F(HeapTest, SplitsOnlyWhenTheExcessHoldsAHeaderAndSixteenBytes) {
    // A free block of 104 bytes: 16 and 32 merged across one header, with
    // allocated blocks on both sides.
    void* left = m_heap.allocate(16);
    void* x = m_heap.allocate(16);
    void* y = m_heap.allocate(32);
    void* right = m_heap.allocate(16);
    m_heap.free(x);
    m_heap.free(y);
    PMemBlockHeader* block = PHeap::headerOf(x);
    // 16 + 32 bytes and the header between them, 56, make 104. The blocks left and right stay
    // allocated and stop the merge from spreading.
    ASSERT_EQ(block->m_size, 104u);

    // Excess 88: split into 16 bytes and a free block of 32.
    void* small = m_heap.allocate(16);
    EXPECT_EQ(small, x);
    EXPECT_EQ(block->m_size, 16u);
    PMemBlockHeader* rest = block->m_nextBlock;
    EXPECT_EQ(rest, at(reinterpret_cast<unsigned char*>(block) + 56 + 16));
    // Of the excess of 104 - 16 = 88, the new header takes 56 and leaves 32, which belongs to
    // class 1.
    EXPECT_EQ(rest->m_size, 32u);
    EXPECT_EQ(rest->m_flags, 0u);
    EXPECT_EQ(m_heap.statistics().m_freeBlockCounts[1], 1u);
    expectSound(m_heap);

    // Excess 56: the caller gets all 104 bytes.
    m_heap.free(small);
    // Freeing the small block merged it with the free 32 again, back to 104. The reading is taken
    // after that, so the difference below comes from the next allocation alone.
    std::uint64_t inUseBefore = m_heap.statistics().m_bytesInUse;
    void* whole = m_heap.allocate(48);
    EXPECT_EQ(whole, x);
    EXPECT_EQ(block->m_size, 104u);
    // All 104 bytes count as in use, not the 48 requested, because the 56 left over would hold a
    // header and no data.
    EXPECT_EQ(m_heap.statistics().m_bytesInUse, inUseBefore + 104 + 56);
    m_heap.free(whole);
    m_heap.free(left);
    m_heap.free(right);
}

TEST(HeapMerging, MergesFreedNeighboursInAnyOrder) {
    // All six orders of freeing three blocks, so that merging with the block before, the block
    // after and both at once each occur.
    const int orders[][3] = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}, {2, 0, 1}, {1, 2, 0}};
    for (const auto& order : orders) {
        TestArena arena;
        PHeap heap(kSmallArena, arena.source());
        void* guardBelow = heap.allocate(16);
        void* blocks[3] = {heap.allocate(16), heap.allocate(32), heap.allocate(48)};
        // Without this guard the last block would merge with the large free block at the end of
        // the arena.
        void* guardAbove = heap.allocate(16);
        for (int index : order) {
            heap.free(blocks[index]);
            expectSound(heap);
        }
        PMemBlockHeader* merged = PHeap::headerOf(blocks[0]);
        EXPECT_EQ(merged->m_flags, 0u);
        // The data sizes add up to 96, and two of the three headers become usable space: 96 + 112
        // = 208. That falls into class 4, which runs from 129 to 256.
        EXPECT_EQ(merged->m_size, 16u + 32u + 48u + 2 * 56u) << "order " << order[0] << order[1] << order[2];
        EXPECT_EQ(merged->m_nextBlock, PHeap::headerOf(guardAbove));
        PHeapStatistics statistics = heap.statistics();
        EXPECT_EQ(statistics.m_freeBlockCounts[4], 1u);
        // The free rest of the arena is the one block in class 7.
        EXPECT_EQ(statistics.m_freeBlockCounts[7], 1u);
        EXPECT_EQ(statistics.m_bytesInUse, 2 * (16u + 56u));
        heap.free(guardBelow);
        heap.free(guardAbove);
    }
}

TEST_F(HeapTest, BestFitTakesTheSmallestLargeEnoughBlockNewestFirst) {
    // Free blocks of 64, 48, 48 and 32 bytes, each between allocated guards.
    std::vector<void*> guards;
    // An allocated 16-byte block on either side keeps the block from merging when it is freed, so
    // its size stays exactly as requested.
    auto isolated = [&](std::uint64_t size) {
        guards.push_back(m_heap.allocate(16));
        void* data = m_heap.allocate(size);
        guards.push_back(m_heap.allocate(16));
        return data;
    };
    void* block64 = isolated(64);
    void* block48a = isolated(48);
    void* block48b = isolated(48);
    void* block32 = isolated(32);
    for (void* data : {block64, block48a, block48b, block32}) {
        // The order of freeing matters: block48b is freed after block48a and so comes first among
        // blocks of equal size.
        m_heap.free(data);
    }
    // 40 rounds up to 48, an exact match for two blocks although a 64 sits in the same class.
    EXPECT_EQ(m_heap.allocate(40), block48b);
    EXPECT_EQ(m_heap.allocate(40), block48a);
    // 33 also needs 48, but both blocks of that size are taken, so the 64 is next. Its excess of
    // 16 is too small to split off, which is why its size is still 64 below.
    EXPECT_EQ(m_heap.allocate(33), block64);
    EXPECT_EQ(m_heap.allocate(20), block32);
    EXPECT_EQ(PHeap::headerOf(block64)->m_size, 64u);
    expectSound(m_heap);
    for (void* data : {block64, block48a, block48b, block32}) {
        m_heap.free(data);
    }
    for (void* data : guards) {
        m_heap.free(data);
    }
}

TEST(HeapReport, ExhaustionWritesItsThreeKindsOfLinesInOrder) {
    TestArena arena;
    PHeap heap(1 << 20, arena.source());
    ZizuzTest::RecordingSink sink;
    void* data = heap.allocate(1000);
    ASSERT_NE(data, nullptr);
    // Twice the arena's size, so the request fails however much is free.
    EXPECT_EQ(heap.allocate(2 << 20), nullptr);

    std::vector<std::string> expected = {"AllocMem: 1048576 bytes\n"};
    const std::uint32_t counts[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    for (const std::string& line :
         reportLines("Out of memory (2097152 bytes)\n",
                     "DumpMem:   0.00 /   1.00 MB, allocCount = 2, maxFreeSize = 1047456 bytes\n", counts)) {
        expected.push_back(line);
    }
    EXPECT_EQ(sink.lines(), expected);
    std::vector<std::uint32_t> levels = sink.levels();
    EXPECT_TRUE(std::all_of(levels.begin(), levels.end(), [](std::uint32_t level) { return level == 7; }));
    heap.free(data);
}

TEST(HeapReport, SixtyFourBitSizesArePrintedWhole) {
    // A 5 GiB address-space reservation: only the pages of the first header are touched.
    PHeap heap(5ull << 30, Zizuz::kVirtualMemoryArenaSource);
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(heap.allocate(6ull << 30), nullptr);
    // Rounding this value up to 16 in 64 bits would wrap round to 0, yet the request must be
    // refused and reported in full.
    EXPECT_EQ(heap.allocate(~0ull), nullptr);

    // The start-up line appears once for two failed requests: the arena stays set up after the
    // first, which is also why allocCount is 1 with no block handed out.
    std::vector<std::string> expected = {"AllocMem: 5368709120 bytes\n"};
    const std::uint32_t counts[8] = {0, 0, 0, 0, 0, 0, 0, 1};
    const char* dumpMem = "DumpMem:   0.00 / 5120.00 MB, allocCount = 1, maxFreeSize = 5368709064 bytes\n";
    for (const char* outOfMemory : {"Out of memory (6442450944 bytes)\n", "Out of memory (18446744073709551615 bytes)\n"}) {
        for (const std::string& line : reportLines(outOfMemory, dumpMem, counts)) {
            expected.push_back(line);
        }
    }
    EXPECT_EQ(sink.lines(), expected);
    expectSound(heap);
}

TEST_F(HeapTest, AnArenaFilledByOneBlockHasNoFreeBlock) {
    ZizuzTest::RecordingSink sink;
    // 65480 bytes are free; 65472 leaves an excess of 8, too small to split off.
    void* whole = m_heap.allocate(kSmallArena - 64);
    ASSERT_NE(whole, nullptr);
    // The block takes the 8 spare bytes as well: 65472 + 8 = 65480.
    EXPECT_EQ(PHeap::headerOf(whole)->m_size, kSmallArena - 56);
    PHeapStatistics statistics = m_heap.statistics();
    EXPECT_EQ(statistics.m_maxFreeBlockSize, 0u);
    for (std::uint32_t count : statistics.m_freeBlockCounts) {
        EXPECT_EQ(count, 0u);
    }
    // Even a request for 0 bytes needs a header, and there is no free block left to put one in.
    EXPECT_EQ(m_heap.allocate(0), nullptr);
    std::vector<std::string> lines = sink.lines();
    // One start-up line and ten lines of report.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], "Out of memory (0 bytes)\n");
    // 65536 bytes are 0.0625 MB, printed as 0.06.
    EXPECT_EQ(lines[2], "DumpMem:   0.06 /   0.06 MB, allocCount = 2, maxFreeSize = 0 bytes\n");
    m_heap.free(whole);
}

TEST_F(HeapTest, SetsUpOnFirstAllocationAndTearsDownWithTheLastBlock) {
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(m_heap.statistics().m_allocationCount, 0u);
    void* first = m_heap.allocate(100);
    void* second = m_heap.allocate(200);
    // The first request sets the arena up and the second uses the same one.
    EXPECT_EQ(m_arena.m_reserves, 1);
    EXPECT_EQ(sink.lines(), std::vector<std::string>{"AllocMem: 65536 bytes\n"});
    EXPECT_EQ(m_heap.statistics().m_allocationCount, 3u);

    m_heap.free(first);
    EXPECT_EQ(m_arena.m_releases, 0);
    m_heap.free(second);
    // Freeing the last block returns the arena at once, and the count falls from 2 to 0, not to 1.
    EXPECT_EQ(m_arena.m_releases, 1);
    PHeapStatistics statistics = m_heap.statistics();
    EXPECT_EQ(statistics.m_allocationCount, 0u);
    EXPECT_EQ(statistics.m_bytesInUse, 0u);
    expectSound(m_heap);

    void* again = m_heap.allocate(16);
    // The next request reserves the arena anew and writes the start-up line a second time; the
    // block lands at the start again.
    EXPECT_EQ(m_arena.m_reserves, 2);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(PHeap::headerOf(again)), m_arena.arena());
    EXPECT_EQ(sink.lines().size(), 2u);
    m_heap.free(again);
}

TEST_F(HeapTest, UnobtainableArenaFailsEachRequestAndIsTriedAgain) {
    ZizuzTest::RecordingSink sink;
    m_arena.m_refuse = true;
    EXPECT_EQ(m_heap.allocate(16), nullptr);
    // Without an arena the count stays 0, unlike a heap that is set up but holds no block.
    EXPECT_EQ(m_heap.statistics().m_allocationCount, 0u);
    const std::uint32_t counts[8] = {};
    // The start-up line is written even though the source then refuses, and the usual report
    // follows with all counts zero.
    std::vector<std::string> expected = {"AllocMem: 65536 bytes\n"};
    for (const std::string& line : reportLines("Out of memory (16 bytes)\n",
                                               "DumpMem:   0.00 /   0.00 MB, allocCount = 0, maxFreeSize = 0 bytes\n",
                                               counts)) {
        expected.push_back(line);
    }
    EXPECT_EQ(sink.lines(), expected);

    EXPECT_EQ(m_heap.allocate(16), nullptr);
    // A failure is not remembered: every request asks the source again, so the heap recovers as
    // soon as the source gives in.
    EXPECT_EQ(m_arena.m_attempts, 2);
    m_arena.m_refuse = false;
    void* data = m_heap.allocate(16);
    EXPECT_NE(data, nullptr);
    m_heap.free(data);
}

TEST(HeapArena, AMisalignedArenaStartsAtTheNextSixteenByteBoundary) {
    TestArena arena(8);
    PHeap heap(kSmallArena, arena.source());
    void* data = heap.allocate(16);
    PMemBlockHeader* block = PHeap::headerOf(data);
    // The arena begins 8 bytes off a 16-byte boundary, so those 8 bytes are skipped before the
    // first header.
    EXPECT_EQ(reinterpret_cast<unsigned char*>(block), arena.arena() + 8);
    // ((65536 - 8) rounded down to 16) - 56 at first, less this block.
    EXPECT_EQ(block->m_nextBlock->m_size, 65520u - 56u - 16u - 56u);
    expectSound(heap);
    heap.free(data);
}

TEST_F(HeapTest, TagsAreOredIntoTheFlagsOfLaterAllocations) {
    m_heap.setTag(0x2000000);
    void* tagged = m_heap.allocate(32);
    void* alsoTagged = m_heap.allocate(32);
    m_heap.setTag(0);
    void* plain = m_heap.allocate(32);
    // The tag is combined with bit 0, which marks an allocated block. Resetting the tag to 0
    // leaves blocks already handed out unchanged.
    EXPECT_EQ(PHeap::headerOf(tagged)->m_flags, 0x2000001u);
    EXPECT_EQ(PHeap::headerOf(plain)->m_flags, 1u);
    m_heap.free(alsoTagged);
    // Freeing clears the tag along with the allocated bit. The header can still be read because
    // both neighbours are allocated, so the block was not merged and the arena is still held.
    EXPECT_EQ(PHeap::headerOf(alsoTagged)->m_flags, 0u);
    m_heap.free(tagged);
    m_heap.free(plain);
}

// Writes a block's own pattern over it, so that overlapping blocks show up
// as damaged patterns when they are freed.
void fill(void* data, std::uint64_t size, unsigned char pattern) {
    std::memset(data, pattern, size);
}

// A size of 0 gives an empty range, for which all_of is true, so 0-byte blocks pass.
bool holds(const void* data, std::uint64_t size, unsigned char pattern) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [pattern](unsigned char byte) { return byte == pattern; });
}

// One block a test still has to free. The size is the one requested, not the rounded one, so only
// bytes the caller asked for are written and compared.
struct LiveBlock {
    void* data;
    std::uint64_t size;
    unsigned char pattern;
};

// About 60 of 100 sizes lie in 0 to 128, 30 in 0 to 1024 and 10 in 0 to 5999, so the traffic
// covers every size class.
std::uint64_t mixedSize(std::mt19937& random) {
    std::uint32_t pick = random() % 100;
    if (pick < 60) return random() % 129;
    if (pick < 90) return random() % 1025;
    return random() % 6000;
}

TEST(HeapTraffic, RandomTrafficKeepsEveryInvariant) {
    TestArena arena;
    PHeap heap(256 * 1024, arena.source());
    // A fixed seed repeats the same sequence on each run, so a reported step can be reached again.
    std::mt19937 random(1234);
    std::vector<LiveBlock> live;
    for (int step = 0; step < 3000; ++step) {
        if (live.empty() || random() % 100 < 55) {
            std::uint64_t size = mixedSize(random);
            void* data = heap.allocate(size);
            ASSERT_NE(data, nullptr) << "step " << step;
            // The pattern is the low byte of the step, so blocks made in nearby steps differ; it
            // repeats after 256 steps.
            auto pattern = static_cast<unsigned char>(step);
            fill(data, size, pattern);
            live.push_back({data, size, pattern});
        } else {
            std::size_t index = random() % live.size();
            ASSERT_TRUE(holds(live[index].data, live[index].size, live[index].pattern)) << "step " << step;
            heap.free(live[index].data);
            // The last entry fills the hole, which avoids shifting the list. Its order has no
            // meaning.
            live[index] = live.back();
            live.pop_back();
        }
        const char* problem = heap.checkInvariants();
        ASSERT_EQ(problem, nullptr) << problem << " at step " << step;
    }
    for (const LiveBlock& block : live) {
        heap.free(block.data);
    }
    expectSound(heap);
    EXPECT_EQ(arena.m_releases, arena.m_reserves);
}

TEST(HeapThreads, ConcurrentMixedTrafficKeepsEveryInvariant) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 4000;
    TestArena arena;
    PHeap heap(8 << 20, arena.source());
    ZizuzTest::RecordingSink sink;
    // The outer vector gets its full size before any thread starts, so each thread can keep a
    // reference to its own list and needs no lock for it.
    std::vector<std::vector<LiveBlock>> kept(kThreads);
    std::atomic<int> damaged{0};
    std::atomic<int> failed{0};
    std::atomic<bool> running{true};
    std::atomic<int> unsound{0};

    std::thread checker([&] {
        while (running.load()) {
            // This runs while the workers change the heap, so the check must find a consistent
            // state at any moment, not just between their steps.
            if (heap.checkInvariants() != nullptr) {
                ++unsound;
            }
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread gets its own seed: 1, 7920, 15839 and 23758.
            std::mt19937 random(static_cast<unsigned>(t) * 7919 + 1);
            std::vector<LiveBlock>& live = kept[t];
            for (int step = 0; step < kSteps; ++step) {
                // The cap bounds the load: 4 threads with 48 blocks of at most 6000 + 56 bytes
                // hold under 1.2 MB of the 8 MB arena, so no request should fail.
                if (live.size() < 48 && (live.empty() || random() % 100 < 52)) {
                    std::uint64_t size = mixedSize(random);
                    void* data = heap.allocate(size);
                    if (data == nullptr) {
                        ++failed;
                        continue;
                    }
                    // Thread 0 writes 0 to 63, thread 1 64 to 127, and so on up to 255. Two
                    // threads never share a pattern, so a write into another thread's block is
                    // noticed.
                    auto pattern = static_cast<unsigned char>(t * 64 + step % 64);
                    fill(data, size, pattern);
                    live.push_back({data, size, pattern});
                } else {
                    std::size_t index = random() % live.size();
                    if (!holds(live[index].data, live[index].size, live[index].pattern)) {
                        // Results are gathered in atomics and tested after the threads have ended.
                        ++damaged;
                    }
                    heap.free(live[index].data);
                    live[index] = live.back();
                    live.pop_back();
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // The checker is stopped after the workers have been joined, so it watches their whole run.
    running.store(false);
    checker.join();

    EXPECT_EQ(damaged.load(), 0);
    EXPECT_EQ(failed.load(), 0);
    EXPECT_EQ(unsound.load(), 0);
    expectSound(heap);
    std::uint32_t liveCount = 0;
    std::uint64_t liveBytes = 0;
    for (const auto& live : kept) {
        for (const LiveBlock& block : live) {
            ++liveCount;
            // The header's size is used because the heap counts rounded sizes, and whole blocks
            // where it did not split.
            liveBytes += PHeap::headerOf(block.data)->m_size + 56;
        }
    }
    PHeapStatistics statistics = heap.statistics();
    // The extra one is counted only while some block is live; an empty heap has returned its arena
    // and counts 0.
    EXPECT_EQ(statistics.m_allocationCount, liveCount + (liveCount > 0 ? 1u : 0u));
    EXPECT_EQ(statistics.m_bytesInUse, liveBytes);
    for (const auto& live : kept) {
        for (const LiveBlock& block : live) {
            heap.free(block.data);
        }
    }
    expectSound(heap);
    EXPECT_EQ(heap.statistics().m_allocationCount, 0u);
    EXPECT_EQ(arena.m_releases, arena.m_reserves);
}

TEST(HeapThreads, SetUpAndTeardownRaceSafelyUnderTheOneLock) {
    // Every thread holds at most one block, so the heap empties, returns its
    // arena and sets up again many times while others wait on the lock.
    constexpr int kThreads = 4;
    TestArena arena;
    PHeap heap(16 * 1024, arena.source());
    ZizuzTest::RecordingSink sink;
    std::atomic<int> damaged{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int step = 0; step < 1500; ++step) {
                void* data = heap.allocate(64);
                // Four blocks of 64 + 56 bytes are 480 of 16384, so a null result is not a lack of
                // room and counts as damage.
                if (data == nullptr) {
                    ++damaged;
                    continue;
                }
                fill(data, 64, static_cast<unsigned char>(t));
                // Yielding while the block is held gives other threads a chance to allocate and
                // free around it before the pattern is checked.
                std::this_thread::yield();
                if (!holds(data, 64, static_cast<unsigned char>(t))) {
                    ++damaged;
                }
                heap.free(data);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(damaged.load(), 0);
    // How often the arena is set up depends on scheduling, so the test asks for at least one
    // reserve and as many releases.
    EXPECT_GE(arena.m_reserves, 1);
    EXPECT_EQ(arena.m_releases, arena.m_reserves);
    EXPECT_EQ(heap.statistics().m_allocationCount, 0u);
    expectSound(heap);
    std::vector<std::string> lines = sink.lines();
    // Each set-up writes one line. An equal total means that no out-of-memory report was written
    // in between.
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(arena.m_reserves));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "AllocMem: 16384 bytes\n"), arena.m_reserves);
}

}  // namespace
