// A heap arena source for tests: zeroed arenas from the C runtime, counted,
// optionally shifted off a 16-byte boundary or refused.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/heap.h"

namespace ZizuzTest {

class TestArena {
public:
    explicit TestArena(std::uint64_t offset = 0) : m_offset(offset) {}

    // The source carries this object's address as its context, so the object must outlive the heap
    // that uses it and must not move.
    Zizuz::PHeapArenaSource source() { return {reserve, release, this}; }
    unsigned char* arena() const { return m_raw + m_offset; }

    // Reserve and release both compute the arena address from this, so it must not change while an
    // arena is out.
    std::uint64_t m_offset;
    bool m_refuse = false;
    // Counts refused calls as well; m_reserves counts only those that gave memory.
    int m_attempts = 0;
    int m_reserves = 0;
    int m_releases = 0;

private:
    static void* reserve(void* context, std::uint64_t size) {
        auto* self = static_cast<TestArena*>(context);
        ++self->m_attempts;
        if (self->m_refuse) {
            return nullptr;
        }
        // Rounds up to a multiple of 64, as aligned_alloc expects: size 100 with offset 8 gives
        // 171, cut to 128.
        std::uint64_t bytes = (size + self->m_offset + 63) & ~std::uint64_t{63};
        self->m_raw = static_cast<unsigned char*>(std::aligned_alloc(64, bytes));
        std::memset(self->m_raw, 0, bytes);
        ++self->m_reserves;
        return self->arena();
    }
    static void release(void* context, void* arena, std::uint64_t) {
        auto* self = static_cast<TestArena*>(context);
        // The heap hands back the shifted address, but only m_raw may go to free.
        EXPECT_EQ(arena, self->arena());
        std::free(self->m_raw);
        self->m_raw = nullptr;
        ++self->m_releases;
    }

    unsigned char* m_raw = nullptr;
};

}  // namespace ZizuzTest
