// The stand-in window sizes that the render interface reads.
#include <gtest/gtest.h>

#include "platform/d3d11/window_metrics.h"

namespace {

// The sizes are process-wide: each test leaves the defaults behind.
class WindowMetrics : public testing::Test {
protected:
    void TearDown() override {
        Platform::Window::setClientSize(1280, 720);
        Platform::Window::setScreenSize(1920, 1080);
    }
};

TEST_F(WindowMetrics, ClientRectanglesAndTheScreenTakeTheSizesSet) {
    int window = 0;
    // The nines make sure that left and top are really written as 0 and not just left alone.
    RECT rect{9, 9, 9, 9};
    EXPECT_FALSE(Platform::Window::getClientRect(nullptr, &rect));
    // The address of a local serves as a non-null handle; no real window is needed, while a null
    // handle is refused.
    ASSERT_TRUE(Platform::Window::getClientRect(reinterpret_cast<HWND>(&window), &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 1280);
    EXPECT_EQ(rect.bottom, 720);
    Platform::Window::setClientSize(800, 600);
    ASSERT_TRUE(Platform::Window::getClientRect(reinterpret_cast<HWND>(&window), &rect));
    EXPECT_EQ(rect.right, 800);
    EXPECT_EQ(rect.bottom, 600);
    // Width is read before the screen size is set and height after it, so the default and the new
    // value are both covered.
    EXPECT_EQ(Platform::Window::getScreenWidth(), 1920);
    Platform::Window::setScreenSize(2560, 1440);
    EXPECT_EQ(Platform::Window::getScreenHeight(), 1440);
}

}  // namespace
