/*
 * Feeds fixed lists of reported modes to buildDisplayModeList and checks the filtered and sorted
 * result, then checks which index selectDisplayMode picks from such a list. No real display is
 * asked.
 */
#include "src/tool/Tessaly/display_mode_list.h"

#include <gtest/gtest.h>

namespace {

using Platform::Ui::DisplayModeInfo;
using Tessaly::DisplayMode;

// Drops the refresh rate, so that the expected lists need to name only sizes.
std::vector<std::pair<int, int>> sizes(const std::vector<DisplayMode>& modes) {
    std::vector<std::pair<int, int>> result;
    for (const DisplayMode& mode : modes) result.emplace_back(mode.width, mode.height);
    return result;
}

TEST(DisplayModeList, KeepsWideSizesOnceInOrder) {
    const std::vector<DisplayModeInfo> reported = {
        {1920, 1080, 60}, {1920, 1080, 120}, {1920, 1080, 144}, {1280, 1024, 60}, {1680, 1050, 60},
        {720, 480, 60},   {2560, 1080, 60},  {1366, 768, 60},   {1360, 768, 75},  {1280, 479, 60},
        {1280, 720, 50},
    };
    const std::vector<DisplayMode> modes = Tessaly::buildDisplayModeList(reported);
    // 1680 x 1050 has a ratio of 1.6 and is dropped, while 1360 x 768 at about 1.77 stays. The
    // rest is ordered by width.
    const std::vector<std::pair<int, int>> expected = {{1280, 720}, {1360, 768}, {1366, 768}, {1920, 1080}, {2560, 1080}};
    EXPECT_EQ(sizes(modes), expected);
    EXPECT_EQ(modes[3].refreshRate, 60) << "the first rate reported for a size is kept";
    EXPECT_EQ(modes[0].refreshRate, 50);
}

TEST(DisplayModeList, FallsBackTo1280x720) {
    // The second list is not empty, but its ratios of 1.25 and 1.33 are too narrow, so nothing is
    // left of it either.
    for (const auto& reported : {std::vector<DisplayModeInfo>{}, std::vector<DisplayModeInfo>{{1280, 1024, 60}, {800, 600, 60}}}) {
        const std::vector<DisplayMode> modes = Tessaly::buildDisplayModeList(reported);
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0].width, 1280);
        EXPECT_EQ(modes[0].height, 720);
        EXPECT_EQ(modes[0].refreshRate, 60);
    }
}

TEST(DisplayModeList, HugeWidthsSortWithoutOverflow) {
    const std::vector<DisplayMode> modes = Tessaly::buildDisplayModeList({{30000, 2000, 60}, {1920, 1080, 60}});
    EXPECT_EQ(sizes(modes), (std::vector<std::pair<int, int>>{{1920, 1080}, {30000, 2000}}));
}

TEST(DisplayModeList, SelectsStoredSizeThenDesktopThenFirst) {
    const std::vector<DisplayMode> modes = {{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 60}};
    // The stored size is entry 2. In the next call 3840 x 2160 is not listed, so the desktop size
    // gives 1, and when neither is listed the answer is 0.
    EXPECT_EQ(Tessaly::selectDisplayMode(modes, 2560, 1440, 1920, 1080), 2);
    EXPECT_EQ(Tessaly::selectDisplayMode(modes, 3840, 2160, 1920, 1080), 1);
    EXPECT_EQ(Tessaly::selectDisplayMode(modes, 3840, 2160, 1024, 768), 0);
    EXPECT_EQ(Tessaly::displayModeText(modes[1]), "1920 x 1080");
}

}  // namespace
