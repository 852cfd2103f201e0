/*
 * Checks address ranges reserved from the system by touching them and by reading what the kernel
 * reports about them. Each range is given back with the size it was reserved with, and a size of 0
 * yields null. The huge page test first looks in /sys for the feature, then finds the range's
 * flags in /proc/self/smaps.
 */
#include "platform/os/virtual_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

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
    // The middle of 64 MiB is offset 0x2000000, a multiple of 4096, so this write fills one page
    // of that size and byte 4095 is its last.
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

// The flags the kernel lists for the mapping that starts at address, empty
// when there is none.
std::string mappingFlags(const void* address) {
    char start[32];
    // The dash closes the start address: without it, 7f00 would also match a mapping that starts
    // at 7f0012.
    std::snprintf(start, sizeof start, "%lx-", static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(address)));
    std::ifstream maps("/proc/self/smaps");
    bool inMapping = false;
    for (std::string line; std::getline(maps, line);) {
        if (line.rfind(start, 0) == 0) {
            // smaps lists a mapping's details below its header, so the next VmFlags line belongs
            // to this mapping.
            inMapping = true;
        } else if (inMapping && line.rfind("VmFlags:", 0) == 0) {
            return line;
        }
    }
    return {};
}

TEST(VirtualMemory, ReservationAsksForHugePages) {
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
        GTEST_SKIP() << "this kernel has no transparent huge pages";
    }
    constexpr std::uint64_t kSize = 64ull << 20;
    void* arena = Platform::reserveVirtualMemory(kSize);
    ASSERT_NE(arena, nullptr);
    const std::string flags = mappingFlags(arena);
    // The flags had to be read first, as the entry goes with the mapping. Asserting after the
    // release leaves nothing reserved on failure.
    Platform::releaseVirtualMemory(arena, kSize);
    ASSERT_FALSE(flags.empty()) << "the reservation is listed";
    EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
}

TEST(VirtualMemory, EmptyReservationIsRefused) {
    EXPECT_EQ(Platform::reserveVirtualMemory(0), nullptr);
    Platform::releaseVirtualMemory(nullptr, 0);
}

}  // namespace
