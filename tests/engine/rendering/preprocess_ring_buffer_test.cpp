/*
 * Tests a ring that carves blocks out of memory supplied by the caller, each block being a 16-byte
 * header followed by the request rounded up to 16. A release only marks its block as finished; the
 * place comes back in ring order, when a later request needs room or reclaim is called, so one
 * busy block holds back everything behind it. Small rings with offsets worked out by hand come
 * first, then long seeded random runs compared step by step with a simple list model. The last
 * tests check the global statistics, which outlive a single ring and are therefore compared as
 * differences.
 */
#include "engine/rendering/preprocess_ring_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <thread>
#include <vector>

#include "engine/rendering/render_statistics.h"

namespace {

using Zizuz::PPreprocessRingBuffer;
using Zizuz::PPreprocessRingBufferBlock;

// A vector of these gives storage aligned to 16 bytes, and its length times 16 is the ring's
// capacity: 8 chunks make 128 bytes.
struct alignas(16) Chunk {
    unsigned char m_bytes[16];
};

TEST(PreprocessRingBuffer, RefusesWithoutMemoryOrForRequestsThatCannotFit) {
    PPreprocessRingBuffer ring;
    EXPECT_EQ(ring.allocate(16), nullptr);
    std::vector<Chunk> memory(8);
    ASSERT_EQ(ring.setStorage(memory.data(), 128), Zizuz::ZE_RESULT_NO_ERROR);
    // 100 rounds up to 112, and the header makes it 128, equal to the capacity. Even the waiting
    // form has to return null here, since no release could ever make room.
    EXPECT_EQ(ring.allocate(100), nullptr) << "request and header must be smaller than the ring";
    // 90 rounds up to 96, and with the header takes 112 of the 128 bytes. The block still
    // remembers the 90 that were asked for.
    PPreprocessRingBufferBlock* block = ring.allocate(90);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->m_size, 90u);
    EXPECT_EQ(block->m_busy.load(), 1u);
    EXPECT_EQ(static_cast<unsigned char*>(block->data()), reinterpret_cast<unsigned char*>(memory.data()) + 16);
    // Changing the memory under a busy block would leave its holder with a stale pointer, so the
    // ring refuses until the release below.
    EXPECT_EQ(ring.setStorage(nullptr, 0), Zizuz::ZE_RESULT_ALREADY_SET) << "a block is still busy";
    block->release();
    EXPECT_EQ(ring.getAllocationCount(), 1u);
    // The ring's own byte count includes rounding and header, so it shows 112 for a request of 90.
    EXPECT_EQ(ring.getAllocatedBytes(), 112u);
    EXPECT_EQ(ring.setStorage(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ring.allocate(16), nullptr);
}

TEST(PreprocessRingBuffer, WrapsWithAFillerAndReusesReleasedBlocks) {
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(10);
    unsigned char* base = reinterpret_cast<unsigned char*>(memory.data());
    ASSERT_EQ(ring.setStorage(memory.data(), 160), Zizuz::ZE_RESULT_NO_ERROR);
    // 48 bytes and the 16-byte header make 64, so two such blocks leave 32 of the 160 bytes at the
    // end.
    PPreprocessRingBufferBlock* a = ring.allocate(48);  // 0..64
    PPreprocessRingBufferBlock* b = ring.allocate(48);  // 64..128
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(b), base + 64);
    // Without this release the request below would have to wait, because the space in front of b
    // would still be taken.
    a->release();
    // 64 bytes do not fit in the 32 left at the end: a filler takes them and
    // the block starts at the ring's beginning.
    PPreprocessRingBufferBlock* c = ring.allocate(40);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(c), base);
    b->release();
    c->release();
    EXPECT_TRUE(ring.isEmpty());
    // 120 rounds up to 128 and takes 144 with its header, so it fits into 160 bytes only if
    // writing starts near the beginning again. No reclaim is called first; the request itself
    // takes the finished blocks back.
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
    // Two blocks of 64 bytes fill all 128, and the failed try must not be counted as an
    // allocation.
    EXPECT_EQ(ring.tryAllocate(48), nullptr) << "a try gives up where allocate waits";
    EXPECT_EQ(ring.getAllocationCount(), 2u);
    int callbacks = 0;
    // Carried through the callback's void pointer, because a lambda passed as a plain function
    // can't capture anything. The thread is kept here so that the test can join it after allocate
    // returns.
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
            // The release comes from another thread while allocate is waiting, so this also checks
            // that the waiting thread gets to see it.
            state->m_releaser = std::thread([first = state->m_first] { first->release(); });
        },
        &waiting);
    // A std::thread that is still joinable ends the program when destroyed, so it is joined before
    // the checks and before waiting goes out of scope.
    waiting.m_releaser.join();
    // The callback runs once for a request that waits, not once for every look at the oldest
    // block; a second run would overwrite a running thread.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(third, first) << "the released block's place is reused";
    second->release();
    // The oldest block is now second, at 64..128, since third was placed later in the space of
    // first. Its release is what frees the room.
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
    // Offsets in this ring: a takes 0..16, b 16..48 and c 48..128, which leaves no bytes at the
    // end for a filler.
    PPreprocessRingBufferBlock* a = ring.allocate(0);
    PPreprocessRingBufferBlock* b = ring.allocate(16);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(b), base + 16) << "a request of 0 bytes still takes its header";
    PPreprocessRingBufferBlock* c = ring.allocate(64);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(c), base + 48) << "ends exactly at the region end";
    a->release();
    // The write position is exactly at the end, so the ring has to wrap without a filler. The 16
    // bytes released by a are just enough for a bare header in front of b.
    PPreprocessRingBufferBlock* d = ring.allocate(0);
    EXPECT_EQ(reinterpret_cast<unsigned char*>(d), base) << "the next block starts at the region start";
    b->release();
    c->release();
    d->release();
}

// A tagged block carries the ring's current tag, an untagged one 0. If the oldest busy block is of
// the current generation, waiting for it could last forever, so allocateTagged returns null where
// allocate would wait.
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
    // Frees 0..64, in front of second. The ring can take it back at once because first is the
    // oldest block.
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
    // Two blocks are finished, yet the oldest is still a: releasing marks a block and leaves the
    // ring's own position alone.
    EXPECT_EQ(ring.getOldest(), a);
    // The given block is an exclusive limit: b is finished too but stays, and only a is taken
    // back.
    ring.reclaim(b);
    EXPECT_EQ(ring.getOldest(), b) << "stopped at the given block";
    ring.reclaim();
    EXPECT_EQ(ring.getOldest(), c) << "stopped at the busy block";
    c->release();
    ring.reclaim();
    EXPECT_EQ(ring.getOldest(), nullptr);
}

// Turns a block's address into its offset from the start of the storage, the form in which the
// model describes places. The block must lie within memory.
std::uint32_t offsetIn(const std::vector<Chunk>& memory, const void* block) {
    return static_cast<std::uint32_t>(static_cast<const unsigned char*>(block) -
                                      reinterpret_cast<const unsigned char*>(memory.data()));
}

TEST(PreprocessRingBuffer, AFullRingIsTakenBackUpToItsFirstBusyBlockAndHandedOutAgainInOrder) {
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(4096);
    const std::uint32_t capacity = 65536;
    ASSERT_EQ(ring.setStorage(memory.data(), capacity), Zizuz::ZE_RESULT_NO_ERROR);
    // 2048 blocks of 32 bytes fill the ring to its end; one in the middle and
    // the last stay busy.
    std::vector<PPreprocessRingBufferBlock*> blocks;
    // Each request takes 32 bytes, so the loop ends after 65536 / 32 = 2048 blocks, when the first
    // try fails.
    while (PPreprocessRingBufferBlock* block = ring.tryAllocate(16)) {
        blocks.push_back(block);
    }
    ASSERT_EQ(blocks.size(), capacity / 32);
    const std::size_t middle = 1000;
    const std::size_t last = blocks.size() - 1;
    for (std::size_t n = 0; n < last; ++n) {
        if (n != middle) {
            blocks[n]->release();
        }
    }
    // This one request has to take back the 1000 finished blocks in front of the busy one, not
    // merely the first it needs, as the next check shows.
    EXPECT_EQ(ring.tryAllocate(16), blocks[0]) << "the ring starts over at its beginning";
    EXPECT_EQ(ring.getOldest(), blocks[middle]) << "taken back up to the busy block";
    // Expects the places from..to-1 to be handed out again in address order. Afterwards even a
    // request of 0 bytes must fail, because its 16-byte header would run into the busy block.
    const auto refill = [&](std::size_t from, std::size_t to) {
        for (std::size_t n = from; n < to; ++n) {
            ASSERT_EQ(ring.tryAllocate(16), blocks[n]) << n;
        }
        EXPECT_EQ(ring.tryAllocate(0), nullptr) << "full up to the busy block " << to;
    };
    // Starts at 1 because the single request above has already taken the place of blocks[0].
    refill(1, middle);
    blocks[middle]->release();
    refill(middle, last);
    EXPECT_EQ(ring.getOldest(), blocks[last]);
    // The pointers now stand for the second round of blocks at the same addresses, so this
    // releases each of them once. blocks[last] has been busy since the first round.
    for (std::size_t n = 0; n < last; ++n) {
        blocks[n]->release();
    }
    // One busy block is enough for the ring not to be empty, even with all the others finished.
    EXPECT_FALSE(ring.isEmpty());
    blocks[last]->release();
    EXPECT_TRUE(ring.isEmpty());
    // 65504 bytes and a header come to 65520, just below the capacity, so the request fits at
    // offset 0 and nowhere else.
    EXPECT_EQ(ring.tryAllocate(capacity - 32), blocks[0]) << "an empty ring starts over";
    blocks[0]->release();
}

// The ring's placement as a plain list: blocks in ring order, every finished
// block taken back whenever a request does not fit, a filler at the end when
// the rest is too short, and the start again when the ring runs empty.
class RingModel {
public:
    explicit RingModel(std::uint32_t capacity) : m_capacity(capacity) {}

    // The offset of the block of total bytes, or -1 when it does not fit.
    std::int64_t place(std::uint32_t total) {
        // Finished blocks are taken back only after a first attempt has failed. Doing it earlier
        // could empty the list and move the write position to 0, giving other offsets than the
        // ring does.
        std::int64_t offset = tryPlace(total);
        if (offset < 0 && !m_blocks.empty() && !m_blocks.front().m_busy) {
            reclaim();
            offset = tryPlace(total);
        }
        return offset;
    }
    // Only clears the mark; the entry keeps its place in the list until reclaim finds it at the
    // front. An unknown offset, or one already released, fails the test.
    void release(std::uint32_t offset) {
        for (Block& block : m_blocks) {
            if (block.m_offset == offset && block.m_busy) {
                block.m_busy = false;
                return;
            }
        }
        ADD_FAILURE() << "no busy block at " << offset;
    }
    void reclaim() {
        // Stops at the first busy block, whatever is finished behind it. Fillers are stored as not
        // busy, so they go out here like finished blocks.
        while (!m_blocks.empty() && !m_blocks.front().m_busy) {
            m_blocks.pop_front();
        }
        if (m_blocks.empty()) {
            m_write = 0;
        }
    }

private:
    struct Block {
        std::uint32_t m_offset;
        bool m_busy;
    };
    // Places total bytes without taking anything back. The size isn't checked against the
    // capacity, so callers must keep it smaller; the largest here is 2048 + 16 = 2064 of 8192.
    std::int64_t tryPlace(std::uint32_t total) {
        if (m_blocks.empty()) {
            m_write = 0;
        } else {
            const std::uint32_t oldest = m_blocks.front().m_offset;
            // With the write position behind the oldest block, the free space is the tail up to
            // the end and the part in front of the oldest. A tail that is too short is closed by a
            // filler, unless it is empty.
            if (m_write > oldest && m_capacity - m_write < total) {
                if (m_capacity > m_write) {
                    m_blocks.push_back({m_write, false});
                }
                m_write = 0;
                // The filler and the reset to 0 stay in place even when this fails, so the next
                // attempt goes straight to the space in front of the oldest block.
                if (oldest < total) {
                    return -1;
                }
            } else if (m_write <= oldest && oldest - m_write < total) {
                return -1;
            }
        }
        m_blocks.push_back({m_write, true});
        m_write += total;
        return m_blocks.back().m_offset;
    }

    std::uint32_t m_capacity;
    // Offset for the next block. It can equal the capacity after a block that ends exactly at the
    // end, and the next request then wraps.
    std::uint32_t m_write = 0;
    // In order of placement, so the front is the oldest block and the one that limits the free
    // space.
    std::deque<Block> m_blocks;
};

TEST(PreprocessRingBuffer, HandsOutThePlacesOfARingThatTakesBackEveryFinishedBlock) {
    // Sizes up to a quarter of the ring, releases out of order and runs that
    // empty the ring, against the plain list.
    constexpr std::uint32_t kCapacity = 8192;
    // Fixed seeds give the same sequence on every run, so a failure can be repeated from the seed
    // and step in its message.
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        PPreprocessRingBuffer ring;
        std::vector<Chunk> memory(kCapacity / 16);
        ASSERT_EQ(ring.setStorage(memory.data(), kCapacity), Zizuz::ZE_RESULT_NO_ERROR);
        RingModel model(kCapacity);
        std::mt19937 random(seed);
        std::vector<PPreprocessRingBufferBlock*> busy;
        for (int step = 0; step < 20000; ++step) {
            // Of 100 rolls, 55 allocate, 42 release and 3 reclaim. A release roll with nothing
            // busy does nothing.
            const std::uint32_t roll = random() % 100;
            if (roll < 55) {
                const std::uint32_t size = random() % 4 == 0 ? random() % (kCapacity / 4) : random() % 96;
                PPreprocessRingBufferBlock* block = ring.tryAllocate(size);
                // The model gets the rounded size with its header: a request of 20 becomes 32 + 16
                // = 48, and one of 0 becomes 16.
                const std::int64_t expected = model.place(static_cast<std::uint32_t>((size + 15) / 16 * 16 + 16));
                // A refusal counts as offset -1, so the ring has to refuse in the very steps in
                // which the model does.
                ASSERT_EQ(block == nullptr ? -1 : std::int64_t{offsetIn(memory, block)}, expected)
                    << "seed " << seed << " step " << step << " size " << size;
                if (block != nullptr) {
                    busy.push_back(block);
                }
            } else if (roll < 97 && !busy.empty()) {
                // Mostly the older blocks first, as the frame's jobs finish.
                const std::size_t pick = random() % 3 == 0 ? random() % busy.size() : random() % std::min<std::size_t>(busy.size(), 4);
                model.release(offsetIn(memory, busy[pick]));
                busy[pick]->release();
                busy.erase(busy.begin() + static_cast<std::ptrdiff_t>(pick));
            } else if (roll >= 97) {
                // Both sides reclaim in the same step, because an emptied ring starts over at 0
                // and later places depend on that.
                ring.reclaim();
                model.reclaim();
            }
        }
        for (PPreprocessRingBufferBlock* block : busy) {
            block->release();
        }
        EXPECT_TRUE(ring.isEmpty());
    }
}

// Requests of several blocks against the plain list, placing each block in
// turn as single requests would: a request stops at the first block that does
// not fit, and one that cannot place even its first waits until the ring's
// callback has released every busy block.
TEST(PreprocessRingBuffer, ARequestOfManyBlocksPlacesThemAsSingleRequestsInARow) {
    constexpr std::uint32_t kCapacity = 8192;
    for (const std::uint32_t seed : {1u, 2u, 3u}) {
        PPreprocessRingBuffer ring;
        std::vector<Chunk> memory(kCapacity / 16);
        ASSERT_EQ(ring.setStorage(memory.data(), kCapacity), Zizuz::ZE_RESULT_NO_ERROR);
        struct State {
            RingModel m_model{kCapacity};
            std::vector<PPreprocessRingBufferBlock*> m_busy;
            // Released in the callback, for the model once it has failed
            // the first block as the ring did.
            std::vector<PPreprocessRingBufferBlock*> m_releasedInWait;
            int m_waits = 0;
        } state;
        // Runs inside allocateMany, before the model has tried the request. The released blocks
        // are set aside instead of being released in the model here, or the model would find room
        // at once and not notice the wait.
        const auto releaseAll = [](void* user) {
            auto* self = static_cast<State*>(user);
            self->m_waits += 1;
            for (PPreprocessRingBufferBlock* block : self->m_busy) {
                block->release();
            }
            self->m_releasedInWait.swap(self->m_busy);
            self->m_busy.clear();
        };
        std::mt19937 random(seed);
        int grantedShort = 0;
        for (int step = 0; step < 4000; ++step) {
            const std::uint32_t roll = random() % 100;
            if (roll < 50) {
                const std::uint32_t size = random() % 4 == 0 ? random() % (kCapacity / 8) : random() % 96;
                // Up to 24 blocks of up to 1040 bytes each can exceed the 8192 available, so short
                // grants do occur.
                const std::uint32_t count = 1 + random() % 24;
                const std::uint32_t total = (size + 15) / 16 * 16 + 16;
                PPreprocessRingBufferBlock* blocks[24] = {};
                const int waitsBefore = state.m_waits;
                const std::uint32_t granted = ring.allocateMany(size, count, blocks, releaseAll, &state);
                std::vector<std::int64_t> expected;
                bool modelWaited = false;
                for (std::uint32_t n = 0; n < count; ++n) {
                    std::int64_t offset = state.m_model.place(total);
                    // Only the first block may wait. The model now replays the releases made in
                    // the callback and tries again, which succeeds because its list can be
                    // emptied. A later block without room simply ends the grant.
                    if (offset < 0 && n == 0) {
                        modelWaited = true;
                        for (PPreprocessRingBufferBlock* block : state.m_releasedInWait) {
                            state.m_model.release(offsetIn(memory, block));
                        }
                        state.m_releasedInWait.clear();
                        offset = state.m_model.place(total);
                    }
                    if (offset < 0) {
                        break;
                    }
                    expected.push_back(offset);
                }
                // The callback must have run exactly once if the model found no room for the first
                // block, and not at all otherwise.
                ASSERT_EQ(state.m_waits - waitsBefore, modelWaited ? 1 : 0) << "seed " << seed << " step " << step;
                ASSERT_EQ(granted, expected.size()) << "seed " << seed << " step " << step << " count " << count;
                grantedShort += granted < count ? 1 : 0;
                for (std::uint32_t n = 0; n < granted; ++n) {
                    ASSERT_EQ(offsetIn(memory, blocks[n]), expected[n]) << "seed " << seed << " step " << step << " block " << n;
                    ASSERT_EQ(blocks[n]->m_size, size);
                    ASSERT_EQ(blocks[n]->m_busy.load(), 1u);
                    state.m_busy.push_back(blocks[n]);
                }
            } else if (roll < 97 && !state.m_busy.empty()) {
                const std::size_t pick = random() % 3 == 0 ? random() % state.m_busy.size()
                                                           : random() % std::min<std::size_t>(state.m_busy.size(), 8);
                state.m_model.release(offsetIn(memory, state.m_busy[pick]));
                state.m_busy[pick]->release();
                state.m_busy.erase(state.m_busy.begin() + static_cast<std::ptrdiff_t>(pick));
            } else if (roll >= 97) {
                ring.reclaim();
                state.m_model.reclaim();
            }
        }
        // Guards the test itself: if the random sizes no longer led to waits or short grants, the
        // comparisons above would pass without covering them.
        EXPECT_GT(state.m_waits, 0) << "some requests found no room for their first block";
        EXPECT_GT(grantedShort, 0) << "some requests were granted fewer blocks than asked";
        for (PPreprocessRingBufferBlock* block : state.m_busy) {
            block->release();
        }
        EXPECT_TRUE(ring.isEmpty());
    }
}

TEST(PreprocessRingBuffer, ARequestOfManyBlocksIsRefusedWhereASingleOneIs) {
    PPreprocessRingBuffer ring;
    PPreprocessRingBufferBlock* blocks[4] = {};
    EXPECT_EQ(ring.allocateMany(16, 4, blocks), 0u) << "no memory";
    std::vector<Chunk> memory(8);
    ASSERT_EQ(ring.setStorage(memory.data(), 128), Zizuz::ZE_RESULT_NO_ERROR);
    // 112 and the header make 128, which isn't smaller than the ring, the same limit that a single
    // request meets.
    EXPECT_EQ(ring.allocateMany(112, 4, blocks), 0u) << "a block and its header as large as the ring";
    EXPECT_EQ(ring.allocateMany(16, 0, blocks), 0u);
    EXPECT_EQ(ring.getAllocationCount(), 0u);
    EXPECT_TRUE(ring.isEmpty());
}

TEST(PreprocessRingBuffer, AllocationsAreCountedInThePreprocessStatistics) {
    Zizuz::PRendering::PRenderStatistics& statistics = Zizuz::PRendering::getRenderStatistics();
    // The statistics are shared by the whole process and other tests add to them, so the checks
    // compare against the values at the start.
    const std::uint32_t count = statistics.m_preprocessAllocCount.current();
    const std::uint32_t size = statistics.m_preprocessAllocSize.current();
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(16);
    ASSERT_EQ(ring.setStorage(memory.data(), 256), Zizuz::ZE_RESULT_NO_ERROR);
    ring.allocate(10)->release();
    ring.allocateTagged(40)->release();
    EXPECT_EQ(statistics.m_preprocessAllocCount.current() - count, 2u);
    // 10 + 40 without rounding or headers, unlike the ring's own getAllocatedBytes.
    EXPECT_EQ(statistics.m_preprocessAllocSize.current() - size, 50u) << "the requested bytes";
}

TEST(PreprocessRingBuffer, ARequestOfManyBlocksCountsEachOfThem) {
    Zizuz::PRendering::PRenderStatistics& statistics = Zizuz::PRendering::getRenderStatistics();
    const std::uint32_t count = statistics.m_preprocessAllocCount.current();
    const std::uint32_t size = statistics.m_preprocessAllocSize.current();
    PPreprocessRingBuffer ring;
    std::vector<Chunk> memory(16);
    ASSERT_EQ(ring.setStorage(memory.data(), 256), Zizuz::ZE_RESULT_NO_ERROR);
    PPreprocessRingBufferBlock* blocks[8] = {};
    // Four blocks of 64 bytes with their headers fill the 256: a request of
    // eight gets four.
    ASSERT_EQ(ring.allocateMany(40, 8, blocks), 4u);
    EXPECT_EQ(ring.getAllocationCount(), 4u);
    EXPECT_EQ(ring.getAllocatedBytes(), 4u * 64u);
    EXPECT_EQ(statistics.m_preprocessAllocCount.current() - count, 4u);
    // 4 blocks of 40 requested bytes give 160, while the ring counts the same blocks as 256.
    EXPECT_EQ(statistics.m_preprocessAllocSize.current() - size, 160u) << "the requested bytes";
    // Stops at the four granted blocks; no block was granted for the other four entries.
    for (std::uint32_t n = 0; n < 4; ++n) {
        blocks[n]->release();
    }
    EXPECT_TRUE(ring.isEmpty());
}

}  // namespace
