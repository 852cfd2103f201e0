// The application's window under a virtual X server with the Vulkan device:
// frames recorded by the framework are presented, also by a hidden window,
// and the screenshot of a shown window is the picture it drew, kept as a PNG
// in the build folder for people to look at.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/engine_main.h"
#include "platform/d3d11/null_device.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/support/png_writer.h"

namespace {

using FrameworkTest::RecordingApplication;

// A row of 320 BGR pixels takes 960 bytes, a multiple of 4, so the rows of the screenshot file
// need no padding.
constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;

// Called by the parent and again in the child by captureAndQuit; both have to get the same path,
// or the parent would open a file that the child never wrote.
std::string capturePath() {
    return FrameworkTest::inheritedTempPath("FRAMEWORK_CAPTURE_PATH", "framework_window_capture", ".bmp");
}

// Blue over the whole window, green over its bottom-left quarter.
void drawQuarters(RecordingApplication& app) {
    Zizuz::PRendering::PRenderer& renderer = app.renderer;
    renderer.setViewport(0, 0, kWidth, kHeight);
    renderer.setClearColour(0.0f, 0.0f, 1.0f, 1.0f);
    // Blue has no clear call of its own: beginScene, given the same 0x1 as the clear below, fills
    // the viewport with the colour set just before.
    renderer.beginScene(0x1);
    // The viewport's origin is the bottom left, so this covers columns 0 to 159 of the lower 120
    // rows and confines the green clear to them.
    renderer.setViewport(0, 0, kWidth / 2, kHeight / 2);
    renderer.setClearColour(0.0f, 1.0f, 0.0f, 1.0f);
    renderer.clear(0x1);
    renderer.endScene();
    renderer.setViewport(0, 0, kWidth, kHeight);
}

// After a few frames: the screenshot, and what the swap chain presented.
void captureAndQuit(RecordingApplication& app) {
    // Waiting until frame 4 leaves several frames to be presented first; the tests accept a count
    // from 3 to 9.
    if (app.frameCount != 4) {
        return;
    }
    const std::string path = capturePath();
    const Zizuz::PResult shot = app.screenshot(path.c_str());
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
    Platform::D3D11::NullPresentInfo info{};
    // If the query fails, the count is printed as 0, which the expected [3-9] does not match.
    const bool counted = Platform::D3D11::nullPresentInfo(renderInterface.m_swapChain, &info);
    // The window's own image: top-down BGRA, green at its bottom left.
    const std::uint8_t* bgra = nullptr;
    UINT width = 0;
    UINT height = 0;
    int shownGreen = 0;
    // The size is checked before the pixel is addressed, as the offset below assumes rows of
    // kWidth. On a mismatch green stays 0.
    if (Platform::D3D11::vulkanShownFrame(renderInterface.m_swapChain, &bgra, &width, &height) && width == kWidth &&
        height == kHeight) {
        // Row 230 from the top, column 10: (230 * 320 + 10) * 4 = byte 294440, well inside the
        // green quarter.
        const std::uint8_t* pixel = bgra + (static_cast<std::size_t>(kHeight - 10) * kWidth + 10) * 4;
        shownGreen = pixel[0] == 0 && pixel[1] == 255 && pixel[2] == 0 ? 1 : 0;
    }
    // Goes to stderr because that is the stream EXPECT_EXIT matches.
    std::fprintf(stderr, "shot %d presented %u shows %d green %d vulkan %d\n", static_cast<int>(shot),
                 counted ? info.presentCount : 0u,
                 Platform::D3D11::vulkanSwapChainShows(renderInterface.m_swapChain) ? 1 : 0, shownGreen,
                 Platform::D3D11::isVulkanDevice(renderInterface.m_device) ? 1 : 0);
    app.quitRequested = 1;
}

[[noreturn]] void runWindowChild(bool hidden) {
    // Set before engineMain, so that it is in place when the engine creates its device; the
    // "vulkan 1" in the output confirms the choice.
    setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
    RecordingApplication app;
    app.displaySettings.width = kWidth;
    app.displaySettings.height = kHeight;
    app.displaySettings.sampleCount = 1;
    app.onRender = &drawQuarters;
    app.onUpdate = &captureAndQuit;
    const char* shown[] = {"korvane"};
    const char* invisible[] = {"korvane", "-hidden"};
    const int code = hidden ? Zizuz::PFramework::engineMain(2, invisible) : Zizuz::PFramework::engineMain(1, shown);
    // _Exit neither flushes streams nor runs destructors, so the output is pushed out first.
    std::fflush(stderr);
    std::_Exit(code);
}

// Bottom-up BGR rows (padded to 4 bytes) as a top-down RGB PNG.
bool writePng(const std::string& path, const std::uint8_t* rows, std::uint32_t width, std::uint32_t height) {
    // Rounds a row up to whole groups of 4 bytes: a width of 321 needs 963 bytes and gets 964.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Output row 0 comes from the last stored row, which turns the picture upright.
        const std::uint8_t* source = rows + static_cast<std::size_t>(height - 1 - y) * stride;
        std::uint8_t* out = rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (std::uint32_t x = 0; x < width; ++x) {
            out[x * 3] = source[x * 3 + 2];
            out[x * 3 + 1] = source[x * 3 + 1];
            out[x * 3 + 2] = source[x * 3];
        }
    }
    return ZizuzTest::writeRgbPng(path, rgb.data(), width, height);
}

class WindowCapture : public ::testing::Test {
protected:
    // The fresh child runs the test body from its start up to EXPECT_EXIT, so a capturePath call
    // ahead of it happens there as well.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(WindowCapture, AShownWindowsScreenshotIsThePictureItDrew) {
    const std::string found = capturePath();
    EXPECT_EXIT(runWindowChild(false), ::testing::ExitedWithCode(0), "shot 0 presented [3-9] shows 1 green 1 vulkan 1\n");
    std::ifstream in(found, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the first assertion, so a failed check leaves no temporary file behind.
    std::remove(found.c_str());
    const std::uint32_t stride = kWidth * 3;
    // A BMP starts with a 14-byte file header and a 40-byte info header: 54 + 960 * 240 = 230454
    // bytes. A wrong size ends the test here, before pixels are read out of bounds.
    ASSERT_EQ(file.size(), 54u + stride * kHeight);
    const std::uint8_t* rows = file.data() + 54;
    // Bottom-up rows: the first rows of the file are the window's bottom.
    auto pixel = [&](std::uint32_t x, std::uint32_t rowFromBottom) { return rows + rowFromBottom * stride + x * 3; };
    // The file stores blue first, so blue reads 255, 0, 0.
    const std::uint8_t green[3] = {0, 255, 0};
    const std::uint8_t blue[3] = {255, 0, 0};
    EXPECT_EQ(std::memcmp(pixel(10, 10), green, 3), 0);
    // Column 159, row 119 is the last green pixel on both axes; the blue probes at 161 and 121
    // stand one pixel clear of the edge.
    EXPECT_EQ(std::memcmp(pixel(kWidth / 2 - 1, kHeight / 2 - 1), green, 3), 0);
    EXPECT_EQ(std::memcmp(pixel(kWidth / 2 + 1, 10), blue, 3), 0);
    EXPECT_EQ(std::memcmp(pixel(10, kHeight / 2 + 1), blue, 3), 0);
    EXPECT_EQ(std::memcmp(pixel(kWidth - 1, kHeight - 1), blue, 3), 0);
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    const std::string png = std::string(folder != nullptr ? folder : ".") + "/framework_window_capture.png";
    EXPECT_TRUE(writePng(png, rows, kWidth, kHeight)) << png;
}

// What counts here is that the screenshot succeeds and frames are presented; whether the swap
// chain shows them may differ, so both digits are accepted.
TEST_F(WindowCapture, AHiddenWindowStillPresentsItsFrames) {
    EXPECT_EXIT(runWindowChild(true), ::testing::ExitedWithCode(0), "shot 0 presented [3-9] shows [01] green [01] vulkan 1\n");
}

}  // namespace
