// What a player sees of the windows on the Vulkan device (Mesa's software
// driver): the application's window images made by tools/demo, a font
// rasterised by tools/itf from a system font, the real sprite renderer and
// tagged-text drawer, judged by their pixels and golden images.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/draw/windows/text_window.h"
#include "game/draw/windows/window_images.h"
#include "game/field/char_work.h"
#include "tests/game/draw/font_test_files.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tools/demo/demo_pictures.h"
#include "tools/itf/glyph_rasterizer.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

class ShownSpeaker : public TextSpeaker {
public:
    const char* getDisplayName(const CharWork&) const override { return "Mira"; }
    float projectHead(const CharWork&, float, float out[2]) const override {
        out[0] = 700.0f;
        out[1] = 700.0f;
        return 1.0f;
    }
};

class WindowsVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    void SetUp() override {
        SpriteVulkanFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<ItfTool::Character> characters;
        for (std::uint32_t c = 0x20; c <= 0x7E; ++c) {
            characters.push_back({c, true});
        }
        characters.push_back({0x3000u, false});
        std::vector<ItfTool::Glyph> glyphs;
        std::string problem;
        ASSERT_TRUE(ItfTool::rasterizeGlyphs({ItfTool::kBaseFontFile}, characters, 48, glyphs, &problem)) << problem;
        FontMgr& fonts = m_app.getFontMgr();
        ASSERT_TRUE(fonts.init(m_files.sjisTable().c_str(), nullptr, 1, 8, 0));
        ASSERT_EQ(fonts.loadFont(m_files.font("windows_48.itf", 48, glyphs).c_str()), 0);
        (void)fonts.selectFont(0);
        fonts.initRenderer();
        fonts.setFixedPitch(79, -1);
        m_app.setTextSpeaker(&m_speaker);
        install(WindowImages::kFailCheck, DemoTool::systemImagePicture("I_FAILCHECK"));
        install(WindowImages::kWindow1, DemoTool::windowImagePicture("I_WINDOW1"));
        install(WindowImages::kWindow3, DemoTool::windowImagePicture("I_WINDOW3"));
    }
    void TearDown() override {
        run();
        m_app.setTextSpeaker(nullptr);
        m_app.getFontMgr().terminate(true);
        SpriteVulkanFixture::TearDown();
    }
    void install(std::uint32_t slot, const DemoTool::Picture& picture) {
        std::vector<std::uint32_t> texels(std::size_t{picture.width} * picture.height);
        for (std::size_t n = 0; n < texels.size(); ++n) {
            const std::uint8_t* p = picture.rgba.data() + n * 4;
            texels[n] = std::uint32_t{p[3]} << 24 | std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
        }
        *m_app.getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
            makeTexture(picture.width, picture.height, texels), static_cast<float>(picture.width),
            static_cast<float>(picture.height)};
    }
    void uninstall(std::uint32_t slot) {
        *m_app.getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = KX3App::SystemImage();
    }
    Image drawWindows(std::initializer_list<Window*> windows) {
        return drawFrame([&] {
            m_app.getFontMgr().beginFrame();
            for (Window* window : windows) {
                window->render();
            }
            m_app.getFontMgr().endFrame();
        });
    }
    // Text pixels: bright and nearly white, unlike the frame's fill.
    std::uint32_t textPixels(const Image& image, float x0, float y0, float x1, float y1) const {
        std::uint32_t count = 0;
        for (float y = y0; y < y1; y += 4.0f) {
            for (float x = x0; x < x1; x += 4.0f) {
                const std::uint8_t* p = pixelAt(image, x, y);
                count += p[0] > 200 && p[1] > 200 && p[2] > 200 ? 1 : 0;
            }
        }
        return count;
    }

    FontTest::Files m_files;
    KX3App m_app;
    ShownSpeaker m_speaker;
    DrawList m_list = nullptr;
};

TEST_F(WindowsVulkan, ABubbleWithANamePlateTypesItsText) {
    CharWork character(3);
    PopupMsgWindow popup;
    ASSERT_TRUE(popup.create(&m_list));
    popup.setSpeaker(&character);
    popup.setText("The bridge opens at dawn.");
    popup.calcSize();
    popup.calcPos(true, false);
    popup.style = 0;
    popup.openPopup(0.0f);
    popup.update(0.0f);
    ASSERT_EQ(popup.m_colour[3], 1.0f);
    // 0.2 s of typing at speed 1: the first twelve letters.
    popup.progress = 0.2f;
    const float x = popup.m_position[0];
    const float y = popup.m_position[1];
    const float w = popup.m_width;
    const float h = popup.m_height;
    ASSERT_GT(w, 500.0f);
    const Image image = drawWindows({&popup});
    ASSERT_FALSE(image.empty());
    // The frame's fill inside, the dark screen outside.
    const std::uint8_t* inside = pixelAt(image, x + w - 80.0f, y + h - 30.0f);
    EXPECT_TRUE(near(inside, 0x34, 0x3E, 0x64, 24)) << int(inside[0]) << "," << int(inside[1]) << "," << int(inside[2]);
    EXPECT_TRUE(near(pixelAt(image, x - 20.0f, y + h / 2.0f), 40, 40, 40, 2));
    // The typed letters at the start of the line, nothing typed past them.
    const float textTop = y + popup.marginTop;
    EXPECT_GT(textPixels(image, x + popup.marginLeft, textTop, x + popup.marginLeft + 200.0f, textTop + 48.0f), 10u);
    EXPECT_EQ(textPixels(image, x + popup.marginLeft + 330.0f, textTop, x + w - popup.marginRight, textTop + 48.0f),
              0u);
    // The name plate above the text, with the name in its pale yellow.
    bool yellow = false;
    for (float px = x + popup.marginLeft + 36.0f; px < x + popup.marginLeft + 140.0f && !yellow; px += 2.0f) {
        for (float py = y + popup.marginTop - 45.0f; py < y + popup.marginTop; py += 2.0f) {
            const std::uint8_t* p = pixelAt(image, px, py);
            if (p[0] > 200 && p[1] > 200 && p[2] < 200 && p[2] > 120) {
                yellow = true;
                break;
            }
        }
    }
    EXPECT_TRUE(yellow) << "the speaker's name on its plate";
    expectMatchesGolden("window_bubble_typing", image);
    popup.release();
}

TEST_F(WindowsVulkan, AMissingWindowImageDrawsTheFrameWithTheFallback) {
    uninstall(WindowImages::kWindow1);
    MsgWindow window;
    ASSERT_TRUE(window.create(&m_list));
    window.setText("");
    window.m_width = 600.0f;
    window.m_height = 300.0f;
    window.setPosition(660.0f, 390.0f, 0.0f);
    window.buildFrame();
    WindowVertex v[Window::kFrameVertices];
    window.computeFrame(v);
    EXPECT_EQ(v[15].u, 144.0f / 8.0f) << "UVs for the fallback's own size";
    (void)window.Window::open(0.0f);
    window.update(0.0f);
    const Image image = drawWindows({&window});
    ASSERT_FALSE(image.empty());
    std::uint32_t magenta = 0;
    for (float py = 400.0f; py < 680.0f; py += 4.0f) {
        for (float px = 670.0f; px < 1250.0f; px += 4.0f) {
            magenta += near(pixelAt(image, px, py), 255, 0, 255, 40) ? 1 : 0;
        }
    }
    EXPECT_GT(magenta, 1000u) << "the checker of I_FAILCHECK fills the frame";
    window.release();
}

}  // namespace
