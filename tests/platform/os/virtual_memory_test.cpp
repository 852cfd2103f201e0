#include "platform/os/virtual_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(VirtualMemory, ReservedRangeIsZeroedWritableAndPageAligned) {
    constexpr std::uint64_t kSize = 64ull << 20;
    auto* bytes = static_cast<unsigned char*>(Platform::reserveVirtualMemory(kSize));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % 4096, 0u);
    // Only the touched pages are committed; untouched ones read as zero.
    EXPECT_EQ(bytes[0], 0u);
    EXPECT_EQ(bytes[kSize / 2], 0u);
    EXPECT_EQ(bytes[kSize - 1], 0u);
    std::memset(bytes + kSize / 2, 0xAB, 4096);
    EXPECT_EQ(bytes[kSize / 2 + 4095], 0xABu);
    Platform::releaseVirtualMemory(bytes, kSize);
}

TEST(VirtualMemory, ArenaSizedReservationNeedsNoBackingMemory) {
    constexpr std::uint64_t kSize = 0x60000000;
    void* arena = Platform::reserveVirtualMemory(kSize);
    ASSERT_NE(arena, nullptr);
    Platform::releaseVirtualMemory(arena, kSize);
}

TEST(VirtualMemory, EmptyReservationIsRefused) {
    EXPECT_EQ(Platform::reserveVirtualMemory(0), nullptr);
    Platform::releaseVirtualMemory(nullptr, 0);
}

}  // namespace
