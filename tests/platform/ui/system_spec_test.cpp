/*
 * Checks the parsing of total memory from fixed text, then asks the running machine for its system
 * version, memory and display modes. The parser test gives the same result anywhere, while the
 * others need a host that is not Windows and has a 1920 x 1080 display.
 */
#include "platform/ui/display.h"
#include "platform/ui/system_spec.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemSpec, ParsesMemTotal) {
    std::uint64_t bytes = 0;
    EXPECT_TRUE(Platform::Ui::parseMemTotal("MemTotal:       16318644 kB\nMemFree: 1 kB\n", bytes));
    EXPECT_EQ(bytes, 16318644ull * 1024);
    EXPECT_TRUE(Platform::Ui::parseMemTotal("Other: 5 kB\nMemTotal: 8388608 kB\n", bytes));
    // 8388608 kB is 2^23 units of 1024 bytes, which makes 2^33 bytes or 8 << 30.
    EXPECT_EQ(bytes, 8ull << 30);
    // The last two show that another unit is refused rather than converted, and that the label
    // must match from its first letter.
    const char* broken[] = {"", "MemFree: 5 kB\n", "MemTotal: kB\n", "MemTotal: 12 MB\n", "XMemTotal: 5 kB\n"};
    for (const char* text : broken) {
        EXPECT_FALSE(Platform::Ui::parseMemTotal(text, bytes)) << text;
    }
}

TEST(SystemSpec, ReadsThisMachine) {
    Platform::Ui::SystemVersion version = Platform::Ui::querySystemVersion();
    EXPECT_TRUE(version.known);
    EXPECT_FALSE(version.windows);
    EXPECT_GE(version.major, 3);
    std::uint64_t memory = 0;
    ASSERT_TRUE(Platform::Ui::queryPhysicalMemory(memory));
    EXPECT_GT(memory, 256ull << 20);
}

TEST(Display, PrimaryDisplayHasItsDesktopMode) {
    // The test display is 1920 x 1080.
    int width = 0, height = 0;
    ASSERT_TRUE(Platform::Ui::desktopSize(width, height));
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    std::vector<Platform::Ui::DisplayModeInfo> modes = Platform::Ui::primaryDisplayModes();
    bool found = false;
    for (const auto& mode : modes) {
        found = found || (mode.width == 1920 && mode.height == 1080);
    }
    EXPECT_TRUE(found);
}

}  // namespace
