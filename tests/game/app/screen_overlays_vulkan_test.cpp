// The application's full-screen overlays as the player sees them on the
// Vulkan device (Mesa's software driver): fade channels of each kind and the
// letterbox bars, drawn through the real sprite renderer over a frame
// cleared to dark grey, judged by their pixels. Each frame is written into
// the build folder (screen_fade_*.png, letterbox_bars.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/d3d11/render_target_d3d11.h"
#include "game/app/kx3_app.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

constexpr std::uint8_t kGrey = 40;
constexpr std::uint32_t kWhiteSlot = 0;
constexpr std::uint32_t kFailCheckSlot = 1;
constexpr std::uint32_t kBlackSlot = 25;
// The picture a capture fade holds: its own colour so that it shows.
constexpr std::uint32_t kCaptured = 0xFF2080C0u;

class ScreenOverlaysVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        install(kWhiteSlot, 0xFFFFFFFFu);
        install(kBlackSlot, 0xFF000000u);
    }
    void TearDown() override {
        if (m_app != nullptr) {
            m_app->getPostProcessTargets().capture[0] = nullptr;
            m_app.reset();
        }
        m_captureTarget.reset();
        SpriteVulkanFixture::TearDown();
    }
    void install(std::uint32_t slot, std::uint32_t colour) {
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
            makeTexture(4, 4, std::vector<std::uint32_t>(16, colour)), 4.0f, 4.0f};
    }
    void save(const Image& image, const std::string& name) {
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/" + name;
        EXPECT_TRUE(ZizuzTest::writeRgbPng(path, image.data(), DrawTest::kFrameWidth, DrawTest::kFrameHeight))
            << path;
    }
    Image drawChannel(std::uint32_t channel, const std::string& name) {
        const Image image = drawFrame([&] { m_app->drawFade(channel); });
        save(image, name);
        return image;
    }
    // The same value at the corners and the centre of the screen.
    void expectEverywhere(const Image& image, std::uint8_t r, std::uint8_t g, std::uint8_t b, int tolerance = 3) {
        for (const auto& [x, y] : {std::pair{8.0f, 8.0f}, {1912.0f, 8.0f}, {960.0f, 540.0f}, {8.0f, 1072.0f},
                                   {1912.0f, 1072.0f}}) {
            const std::uint8_t* p = pixelAt(image, x, y);
            EXPECT_TRUE(near(p, r, g, b, tolerance))
                << "at (" << x << ", " << y << "): " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
        }
    }

    std::unique_ptr<KX3App> m_app;
    std::unique_ptr<Zizuz::PRendering::PRenderTarget> m_captureTarget;
};

TEST_F(ScreenOverlaysVulkan, BlackAndWhiteFadesCoverTheScreenAtTheirLevel) {
    m_app->fadeOut(0, 0, 0.0f, 1.0f);
    expectEverywhere(drawChannel(0, "screen_fade_black.png"), 0, 0, 0);

    // Half way up a white fade: half white over the grey.
    m_app->fadeOut(3, 3, 1.0f, 1.0f);
    m_app->updateScreenFades(0.5f);
    const std::uint8_t half = static_cast<std::uint8_t>(kGrey + (255 - kGrey) / 2);
    expectEverywhere(drawChannel(3, "screen_fade_white_half.png"), half, half, half);

    // Idle and cross-fade channels leave the picture alone.
    m_app->resetFades(5);
    expectEverywhere(drawChannel(0, "screen_fade_idle.png"), kGrey, kGrey, kGrey, 1);
    m_app->fadeIn(1, 1, 1.0f, 1.0f);
    expectEverywhere(drawChannel(1, "screen_fade_cross.png"), kGrey, kGrey, kGrey, 1);
}

TEST_F(ScreenOverlaysVulkan, ACaptureFadeShowsTheCapturedPictureWhileItRises) {
    // Without a capture target the black system image stands in, opaque
    // from the first frame.
    m_app->fadeOut(2, 2, 1.0f, 1.0f);
    expectEverywhere(drawChannel(2, "screen_fade_capture_missing.png"), 0, 0, 0);

    m_captureTarget = std::make_unique<Zizuz::PRendering::PRenderTarget>(
        makeTexture(8, 8, std::vector<std::uint32_t>(64, kCaptured)));
    m_app->getPostProcessTargets().capture[0] = m_captureTarget.get();
    expectEverywhere(drawChannel(2, "screen_fade_capture.png"), 0x20, 0x80, 0xC0);

    // Falling, the hold is gone at once.
    m_app->fadeIn(2, 2, 1.0f, 1.0f);
    expectEverywhere(drawChannel(2, "screen_fade_capture_falling.png"), kGrey, kGrey, kGrey, 1);
}

TEST_F(ScreenOverlaysVulkan, AMissingWhiteImageFallsBackToTheCheckImage) {
    install(kFailCheckSlot, 0xFF00FF00u);
    *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(kWhiteSlot)) = KX3App::SystemImage();
    m_app->fadeOut(4, 3, 0.0f, 1.0f);
    expectEverywhere(drawChannel(4, "screen_fade_fallback.png"), 0, 255, 0);
}

TEST_F(ScreenOverlaysVulkan, LetterboxBarsCoverTheTopAndBottomAtTheirOpacity) {
    m_app->getLetterboxBars() = {0.5f, -1.0f};
    const Image image = drawFrame([&] { m_app->drawLetterbox(); });
    save(image, "letterbox_bars.png");
    const std::uint8_t half = kGrey / 2;
    for (const float x : {8.0f, 960.0f, 1912.0f}) {
        EXPECT_TRUE(near(pixelAt(image, x, 12.0f), half, half, half, 2)) << "top bar at " << x;
        EXPECT_TRUE(near(pixelAt(image, x, 1068.0f), half, half, half, 2)) << "bottom bar at " << x;
        EXPECT_TRUE(near(pixelAt(image, x, 48.0f), kGrey, kGrey, kGrey, 1)) << "below the top bar at " << x;
        EXPECT_TRUE(near(pixelAt(image, x, 540.0f), kGrey, kGrey, kGrey, 1)) << "the picture at " << x;
        EXPECT_TRUE(near(pixelAt(image, x, 1032.0f), kGrey, kGrey, kGrey, 1)) << "above the bottom bar at " << x;
    }

    // Hidden bars draw nothing.
    m_app->getLetterboxBars() = {0.0f, 0.0f};
    const Image hidden = drawFrame([&] { m_app->drawLetterbox(); });
    EXPECT_TRUE(near(pixelAt(hidden, 960.0f, 12.0f), kGrey, kGrey, kGrey, 1));
}

}  // namespace
