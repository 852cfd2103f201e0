// The application's full-screen overlays as the player sees them on the
// Vulkan device (Mesa's software driver): fade channels of each kind, the
// letterbox bars and the timed screen effect of each kind, drawn through the
// real sprite renderer over a frame cleared to dark grey, judged by their
// pixels; and the party chatter's window. Each frame is written into the
// build folder (screen_fade_*.png, letterbox_bars.png, screen_effect_*.png,
// chatter_window*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/d3d11/render_target_d3d11.h"
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/support/png_writer.h"
#include "tools/demo/demo_pictures.h"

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


// The screen effect lays last frame's picture (the blur source) over the
// scene; here the source is one flat colour, so each kind shows by where it
// covers and at what opacity.
class ScreenEffectVulkan : public ScreenOverlaysVulkan {
protected:
    static constexpr std::uint32_t kSource = 0xFF20C040u;  // (0x20, 0xC0, 0x40)
    void SetUp() override {
        ScreenOverlaysVulkan::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_sourceTarget = std::make_unique<Zizuz::PRendering::PRenderTarget>(
            makeTexture(8, 8, std::vector<std::uint32_t>(64, kSource)));
        m_app->getPostProcessTargets().blurSource[0] = m_sourceTarget.get();
        m_app->createScreenGradientMesh();
    }
    void TearDown() override {
        if (m_app != nullptr) {
            m_app->getPostProcessTargets().blurSource[0] = nullptr;
        }
        m_sourceTarget.reset();
        ScreenOverlaysVulkan::TearDown();
    }
    // Started at full level at once and marked as having its source picture.
    void start(std::uint16_t kind, float strength) {
        m_app->startScreenEffect(kind, 0.0f, strength, 0.0f, 0.0f, 0.5f, 0xFFFF, nullptr, 960.0f, 540.0f, 0.0f);
        m_app->getScreenEffectState().state = 2;
    }
    Image drawPass(std::uint32_t pass, const std::string& name) {
        const Image image = drawFrame([&] { m_app->drawScreenEffect(pass); });
        save(image, name);
        return image;
    }
    // The grey background with the source colour over it at the opacity.
    static std::uint8_t over(std::uint32_t shift, float alpha) {
        const float source = static_cast<float>(kSource >> shift & 0xFF);
        return static_cast<std::uint8_t>(std::lround(kGrey + (source - kGrey) * alpha));
    }
    void expectAt(const Image& image, float x, float y, float alpha, const char* what) {
        const std::uint8_t* p = pixelAt(image, x, y);
        EXPECT_TRUE(near(p, over(16, alpha), over(8, alpha), over(0, alpha), 4))
            << what << " at (" << x << ", " << y << "): " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
    }

    std::unique_ptr<Zizuz::PRendering::PRenderTarget> m_sourceTarget;
};

TEST_F(ScreenEffectVulkan, OverlaysCoverTheScreenAtLevelTimesStrengthOnlyInTheirPass) {
    for (const std::uint16_t kind : {0, 2}) {
        SCOPED_TRACE(kind);
        start(kind, 0.5f);
        const Image image = drawPass(0, "screen_effect_overlay_" + std::to_string(kind) + ".png");
        for (const auto& [x, y] : {std::pair{8.0f, 8.0f}, {960.0f, 540.0f}, {1912.0f, 1072.0f}}) {
            expectAt(image, x, y, 0.5f, "the overlay");
        }
        // The radial pass leaves an overlay alone.
        expectAt(drawPass(1, "screen_effect_overlay_pass1.png"), 960.0f, 540.0f, 0.0f, "pass 1");
    }

    // Before the field has rendered its source picture nothing shows.
    start(0, 0.5f);
    m_app->getScreenEffectState().state = 1;
    expectAt(drawPass(0, "screen_effect_not_ready.png"), 960.0f, 540.0f, 0.0f, "a started effect");
    // Nor without a source picture.
    m_app->getScreenEffectState().state = 2;
    m_app->getPostProcessTargets().blurSource[0] = nullptr;
    expectAt(drawPass(0, "screen_effect_no_source.png"), 960.0f, 540.0f, 0.0f, "no source");
}

TEST_F(ScreenEffectVulkan, TheVeilIsOpaqueAlongTheTopAndUpperSidesAndClearBelow) {
    start(1, 0.99f);
    const Image image = drawPass(0, "screen_effect_veil.png");
    // 0.8 at the top corners, the top middle and the upper sides.
    for (const auto& [x, y] : {std::pair{6.0f, 6.0f}, {960.0f, 6.0f}, {1914.0f, 6.0f}, {6.0f, 270.0f}, {1914.0f, 270.0f}}) {
        expectAt(image, x, y, 0.8f * 0.99f, "the veil's top");
    }
    // Clear at the centre and along the bottom.
    for (const auto& [x, y] : {std::pair{960.0f, 540.0f}, {6.0f, 1074.0f}, {960.0f, 1074.0f}, {1914.0f, 1074.0f}}) {
        expectAt(image, x, y, 0.0f, "the veil's clear part");
    }
    // Half way from the top edge to the centre: half of 0.8.
    expectAt(image, 960.0f, 270.0f, 0.4f * 0.99f, "the veil's slope");
}

TEST_F(ScreenEffectVulkan, RadialBlursDrawInTheSecondPassAboutTheirCentre) {
    // The quad (kind 3) covers the whole screen at the effect's opacity.
    start(3, 0.75f);
    expectAt(drawPass(0, "screen_effect_radial_pass0.png"), 960.0f, 540.0f, 0.0f, "pass 0");
    const Image quad = drawPass(1, "screen_effect_radial_3.png");
    for (const auto& [x, y] : {std::pair{8.0f, 8.0f}, {960.0f, 540.0f}, {1912.0f, 1072.0f}}) {
        expectAt(quad, x, y, 0.75f, "the quad blur");
    }
    // The centre of a screen point goes to the blur as -1..1 with the
    // radial strength.
    const float* blur = getSpritePendingParameters().blurParam;
    EXPECT_FLOAT_EQ(blur[0], 0.0f);
    EXPECT_FLOAT_EQ(blur[1], 0.0f);
    EXPECT_FLOAT_EQ(blur[2], 0.5f);

    // The cylinder (kind 4) leaves its centre sharp and blurs towards the
    // rim: clear in the middle, most of the opacity in the corners.
    m_app->startScreenEffect(4, 0.0f, 0.75f, 0.0f, 0.0f, 0.25f, 0xFFFF, nullptr, 480.0f, 810.0f, 0.0f);
    m_app->getScreenEffectState().state = 2;
    const Image disc = drawPass(1, "screen_effect_radial_4.png");
    expectAt(disc, 960.0f, 540.0f, 0.0f, "the cylinder's centre");
    for (const auto& [x, y] : {std::pair{8.0f, 8.0f}, {1912.0f, 1072.0f}}) {
        const int green = pixelAt(disc, x, y)[1];
        EXPECT_GT(green, over(8, 0.75f * 0.5f)) << "the cylinder's rim at " << x;
        EXPECT_LE(green, over(8, 0.75f) + 4) << "the cylinder's rim at " << x;
    }
    EXPECT_FLOAT_EQ(blur[0], -0.5f);
    EXPECT_FLOAT_EQ(blur[1], 0.5f);
    EXPECT_FLOAT_EQ(blur[2], 0.25f);
}

// The chatter window at its place (252, 740): its frame and text band cut
// from the window sheet (one flat colour here), the speaker's face above its
// left end, nothing beyond its width.
TEST_F(ScreenOverlaysVulkan, TheChatterWindowDrawsItsFrameAndTheSpeakersFace) {
    constexpr std::uint32_t kWindowSheetSlot = 5;
    install(kWindowSheetSlot, 0xFF3060A0u);
    ActiveVoiceWindow window;
    window.app = m_app.get();
    window.face = makeTexture(96, 96, std::vector<std::uint32_t>(96 * 96, 0xFF10E0F0u));
    window.setPosition(252.0f, 740.0f, 0.0f);
    ASSERT_EQ(window.open(0.0f), 0);
    window.update(0.5f);
    const Image image = drawFrame([&] { window.drawBack(); });
    save(image, "chatter_window.png");
    for (const auto& [x, y] : {std::pair{262.0f, 760.0f}, {470.0f, 810.0f}, {670.0f, 870.0f}}) {
        EXPECT_TRUE(near(pixelAt(image, x, y), 0x30, 0x60, 0xA0, 3)) << "the frame at " << x << ", " << y;
    }
    EXPECT_TRUE(near(pixelAt(image, 252.0f - 164.0f + 40.0f, 740.0f - 78.0f + 40.0f), 0x10, 0xE0, 0xF0, 3))
        << "the face";
    EXPECT_TRUE(near(pixelAt(image, 252.0f + 432.0f + 24.0f, 810.0f), kGrey, kGrey, kGrey, 1)) << "past the frame";
    EXPECT_TRUE(near(pixelAt(image, 262.0f, 900.0f), kGrey, kGrey, kGrey, 1)) << "below the frame";
    EXPECT_FLOAT_EQ(ActiveVoiceWindow::frameWidth(120.0f), 432.0f);
    EXPECT_FLOAT_EQ(ActiveVoiceWindow::frameWidth(500.0f), 732.0f);
}


// The chatter window on the demo's own window sheet, pixel for pixel: its
// frame, text band and voice mark each cut whole from their room of the
// sheet, so every pixel is the frame's fill or ring, the band's or the
// mark's, and nothing of the bubbles, buttons or frame cells that share the
// sheet shows in it or around it.
class ChatterWindowVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    ChatterWindowVulkan() : SpriteVulkanFixture(DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_app = std::make_unique<KX3App>();
        const DemoTool::Picture sheet = DemoTool::windowImagePicture("I_WINDOW3");
        *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(kWindowSheetSlot)) = {
            makeTexture(sheet.width, sheet.height, DrawTest::argbTexels(sheet.rgba)), static_cast<float>(sheet.width),
            static_cast<float>(sheet.height)};
    }
    void TearDown() override {
        m_app.reset();
        SpriteVulkanFixture::TearDown();
    }

    static constexpr std::uint32_t kWindowSheetSlot = 5;
    std::unique_ptr<KX3App> m_app;
};

// A colour of the sheet (0xAARRGGBB) laid over what is below it.
struct Shade {
    float rgb[3];
    void over(std::uint32_t colour) {
        const float alpha = static_cast<float>(colour >> 24) / 255.0f;
        for (int c = 0; c < 3; ++c) {
            const float value = static_cast<float>(colour >> (16 - 8 * c) & 0xFF);
            rgb[c] = value * alpha + rgb[c] * (1.0f - alpha);
        }
    }
};

bool inside(float x, float y, float left, float top, float right, float bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}
bool onRing(float x, float y, float left, float top, float right, float bottom) {
    return inside(x, y, left, top, right, bottom) && (x < left + 1 || y < top + 1 || x >= right - 1 || y >= bottom - 1);
}

TEST_F(ChatterWindowVulkan, TheWindowShowsOnlyItsOwnPiecesOfTheDemoSheet) {
    // Open at once (p = 1: the band at its full width), no text measured:
    // the narrowest frame, 432 x 144, at (252, 740); the band 108 high
    // centred on it, the voice mark of a kind-16 line right of it.
    constexpr float kX = 252.0f;
    constexpr float kY = 740.0f;
    constexpr float kRight = kX + 432.0f;
    constexpr float kBottom = kY + 144.0f;
    for (const std::uint16_t kind : {16, 3}) {
        SCOPED_TRACE(kind);
        ActiveVoiceWindow window;
        window.app = m_app.get();
        window.lineKind = kind;
        window.setPosition(kX, kY, 0.0f);
        ASSERT_EQ(window.open(0.0f), 0);
        window.update(0.5f);
        const Image image = drawFrame([&] { window.drawBack(); });
        ASSERT_FALSE(image.empty());
        writeFrame(kind == 16 ? "chatter_window_voice" : "chatter_window_demo_sheet", image);

        std::uint32_t wrong = 0;
        std::ostringstream first;
        for (float y = kY - 16.0f; y < kBottom + 16.0f; y += 1.0f) {
            for (float x = kX - 16.0f; x < kRight + 96.0f; x += 1.0f) {
                const float px = x + 0.5f;
                const float py = y + 0.5f;
                Shade expected{{kGrey, kGrey, kGrey}};
                if (inside(px, py, kX, kY, kRight, kBottom)) {
                    expected.over(onRing(px, py, kX, kY, kRight, kBottom) ? DemoTool::kWindow3Border
                                                                          : DemoTool::kChatterFrameFill);
                }
                if (inside(px, py, kX, kY + 18.0f, kRight, kY + 126.0f)) {
                    expected.over(onRing(px, py, kX, kY + 18.0f, kRight, kY + 126.0f) ? DemoTool::kWindow3Border
                                                                                      : DemoTool::kChatterBandFill);
                }
                if (kind == 16 && inside(px, py, kRight, kY + 40.0f, kRight + 64.0f, kY + 104.0f)) {
                    expected.over(onRing(px, py, kRight, kY + 40.0f, kRight + 64.0f, kY + 104.0f)
                                      ? DemoTool::kWindow3Border
                                      : DemoTool::kChatterMarkFill);
                }
                if (onRing(px, py, kX, kY, kRight, kBottom)) {
                    expected.over(DemoTool::kWindow3Border);
                }
                const std::uint8_t* p = pixelAt(image, x, y);
                bool same = true;
                for (int c = 0; c < 3; ++c) {
                    same = same && std::abs(static_cast<float>(p[c]) - expected.rgb[c]) <= 3.0f;
                }
                if (!same && wrong++ == 0) {
                    first << "first at (" << x << ", " << y << "): " << int(p[0]) << " " << int(p[1]) << " "
                          << int(p[2]) << " for " << expected.rgb[0] << " " << expected.rgb[1] << " "
                          << expected.rgb[2];
                }
            }
        }
        EXPECT_EQ(wrong, 0u) << first.str();
    }
}

}  // namespace
