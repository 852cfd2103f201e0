// A widget tree as a player sees it: a frame, sprites, digit strips, a
// gauge, a circle gauge and a list drawn through the real sprite renderer
// and font manager on the Vulkan device, judged by a golden image and by the
// colours where each widget must be.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/windows/window_images.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_tabs.h"
#include "game/ui/ui_wave.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tests/game/draw/window_font.h"
#include "tools/demo/demo_pictures.h"
#include "tools/demo/demo_widget_pictures.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::PRendering::PTexture2D;

class UIWidgetsVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    UIWidgetsVulkan() = default;
    UIWidgetsVulkan(std::uint32_t frameWidth, std::uint32_t frameHeight)
        : SpriteVulkanFixture(frameWidth, frameHeight) {}
    // The list's rows are text: an application whose font manager holds the
    // window font, with the window images its cursor bar is drawn from.
    void startApp() {
        m_app = std::make_unique<KX3App>();
        DrawTest::loadWindowFont(m_app->getFontMgr(), m_files, {});
        if (HasFatalFailure()) {
            return;
        }
        for (const std::uint32_t slot : {WindowImages::kWindow1, WindowImages::kWindow3}) {
            const DemoTool::Picture picture =
                DemoTool::windowImagePicture(slot == WindowImages::kWindow1 ? "I_WINDOW1" : "I_WINDOW3");
            PTexture2D* texture = upload(picture);
            *m_app->getSystemTextureSlot(nullptr, 50 + static_cast<std::int32_t>(slot)) = {
                texture, static_cast<float>(picture.width), static_cast<float>(picture.height)};
            if (slot == WindowImages::kWindow1) {
                m_window1 = texture;
            }
        }
    }
    void TearDown() override {
        run();
        if (m_app != nullptr) {
            m_app->getFontMgr().terminate(true);
            m_app.reset();
        }
        SpriteVulkanFixture::TearDown();
    }
    PTexture2D* upload(const DemoTool::Picture& picture) {
        return makeTexture(picture.width, picture.height, DrawTest::argbTexels(picture.rgba));
    }

    FontTest::Files m_files;
    std::unique_ptr<KX3App> m_app;
    PTexture2D* m_window1 = nullptr;
};

// The tree holds text: drawn at the whole virtual screen, as the game's
// back buffer is, so that the letters' rows are not lost between samples.
class UIWidgetTreeVulkan : public UIWidgetsVulkan {
protected:
    UIWidgetTreeVulkan() : UIWidgetsVulkan(DrawTest::kScreenWidth, DrawTest::kScreenHeight) {}
};

TEST_F(UIWidgetTreeVulkan, AWidgetTreeMatchesItsGoldenImage) {
    startApp();
    ASSERT_FALSE(HasFatalFailure());
    PTexture2D* frameSheet = upload(DemoTool::framePicture());
    PTexture2D* digits = upload(DemoTool::digitStripPicture(false));
    PTexture2D* narrowDigits = upload(DemoTool::digitStripPicture(true));
    PTexture2D* gaugeSheet = upload(DemoTool::gaugePicture());

    std::unique_ptr<UIItem> root(UIItem::createNode(nullptr, 40.0f, 40.0f, 1.0f));
    std::unique_ptr<UIItem_Frame> frame(
        UIItem_Frame::create(root.get(), 640, 440, 0, 0, 16, 16, 16, 16, 16, 16, frameSheet, true));
    frame->moveTo(40.0f, 40.0f, 0.0f, 0);
    std::unique_ptr<UIItem_Sprite> strip(
        UIItem_Sprite::create(frame.get(), 0, 0, 480, 72, 0, 0, 160, 24, 80, 60, digits, 1.0f));
    std::unique_ptr<UIItem_Sprite> turned(
        UIItem_Sprite::create(root.get(), -96, -96, 96, 96, 0, 0, 48, 48, 1500, 260, frameSheet, 1.0f));
    turned->rotateTo(30.0f, 0.0f, 0);
    std::unique_ptr<UIItem_Num> number(UIItem_Num::create(frame.get(), 0, 0, 16, 24, 16, 0, 80, 200, digits, 1.0f));
    number->numScale = 4.0f;
    number->dimReference = 1234;
    number->setText("%06d", 1234);
    std::unique_ptr<UIItem_Num> narrow(
        UIItem_Num::create(root.get(), 0, 0, 16, 24, 16, 2, 1840, 560, narrowDigits, 1.0f));
    narrow->numScale = 3.0f;
    narrow->setNumber(98765);
    const float gaugeBackground[4] = {0, 0, 64, 16};
    const float gaugeFill[4] = {0, 16, 64, 32};
    std::unique_ptr<UIItem> gaugeScale(UIItem::createNode(root.get(), 80.0f, 560.0f, 1.0f));
    gaugeScale->scaleTo(6.0f, 6.0f, 0.0f, 0);
    std::unique_ptr<UIItem_Gauge> gauge(UIItem_Gauge::create(gaugeScale.get(), 64, 16, gaugeBackground, 0, 0, 64, 16,
                                                             gaugeFill, 0, 0, gaugeSheet, 1.0f));
    gauge->setValue(50, 0.0f, 100);
    const float circleAt[2] = {1500, 780};
    std::unique_ptr<UIItem_CircleGauge> circle(
        UIItem_CircleGauge::create(root.get(), 0, 0, 320, 320, 0, 0, 2, 2, circleAt, m_white, 1.0f));
    circle->colorTo(1.0f, 0.5f, 0.0f, 1.0f, 0.0f, 0);
    circle->maxValue = 100.0f;
    circle->value.set(65.0f, 0.0f, 0);

    // The list under the root, its window fading in with it: five rows of
    // eight shown, the second raised by the cursor bar.
    std::unique_ptr<UIItem_List> list(
        UIItem_List::create(root.get(), 400, 300, 0, 0, 24, 24, 24, 24, 760, 40, m_window1, nullptr, 1.0f));
    ASSERT_NE(list, nullptr);
    for (const char* text : {"Potion", "Ether", "Elixir", "Antidote", "Tent", "Feather", "Bomb", "Map"}) {
        list->menu.addItem(text, 0, 0, 0);
    }
    list->menu.openList(0, 0, 0, true, 5, true);
    list->setCursor(1, 0);

    UIItem* tree[] = {root.get(),   frame.get(),      strip.get(), turned.get(), number.get(),
                      narrow.get(), gaugeScale.get(), gauge.get(), circle.get(), list.get()};
    // The window's opening fade runs its course first.
    for (int frameIndex = 0; frameIndex < 30; ++frameIndex) {
        ASSERT_TRUE(list->update(1.0f / 60.0f));
    }
    for (UIItem* item : tree) {
        ASSERT_TRUE(item->update(1.0f / 60.0f));
    }
    const Image image = drawFrame([&] {
        m_app->getFontMgr().beginFrame();
        for (UIItem* item : tree) {
            item->render();
        }
        m_app->getFontMgr().endFrame();
        const float white[4] = {1, 1, 1, 1};
        drawBitmapText(960, 1000, "01234", 0, 0, 16, 24, 16, 1, digits, white, nullptr, 1, 48.0f, nullptr);
    });
    ASSERT_FALSE(image.empty());

    // The frame's corner, edge and centre at their places.
    EXPECT_TRUE(near(pixelAt(image, 88, 88), 0xE0, 0xB0, 0x40)) << "corner";
    EXPECT_TRUE(near(pixelAt(image, 400, 88), 0x40, 0x80, 0xE0)) << "top edge stretched";
    // (The centre cell's ring, stretched, darkens the last 80 pixels inside
    // the edge, from x 645: the centre is sampled clear of it.)
    EXPECT_TRUE(near(pixelAt(image, 600, 240), 0x20, 0x30, 0x60)) << "centre";
    EXPECT_TRUE(near(pixelAt(image, 760, 600), 0x30, 0x30, 0x30, 24)) << "outside the frame: background";
    // The number's two dimmed leading zeros, then a full "1" (red).
    EXPECT_TRUE(near(pixelAt(image, 160 + 32, 280 + 48), 153, 153, 153, 12)) << "a dimmed 0";
    EXPECT_TRUE(near(pixelAt(image, 160 + 2 * 64 + 32, 280 + 48), 0xFF, 0x40, 0x40)) << "a full 1";
    // The narrow strip's "9" from its second row (grey), ending at x 1880.
    EXPECT_TRUE(near(pixelAt(image, 1880 - 5 * 48 + 24, 600 + 36), 0x80, 0x80, 0x80)) << "9";
    EXPECT_TRUE(near(pixelAt(image, 1880 - 24, 600 + 36), 0xFF, 0x40, 0xFF)) << "5";
    // The gauge: its fill cropped at half, the background beyond it.
    EXPECT_TRUE(near(pixelAt(image, 120 + 100, 600 + 48), 0x40, 0xC0, 0x60)) << "fill";
    EXPECT_TRUE(near(pixelAt(image, 120 + 300, 600 + 48), 0x40, 0x40, 0x40)) << "background beyond the fill";
    // The circle gauge covers 65 % clockwise from the top: the right side,
    // not the upper left.
    EXPECT_TRUE(near(pixelAt(image, 1540 + 100, 820), 0xFF, 0x80, 0x00)) << "3 o'clock";
    EXPECT_FALSE(near(pixelAt(image, 1540 - 80, 820 - 80), 0xFF, 0x80, 0x00)) << "10 o'clock is empty";
    // The list: its window at the root's place plus its own, five rows of
    // text inside, the sixth row's text not drawn, the cursor bar lighting
    // the second row left of its text.
    const UI_ListMenu& menu = list->menu;
    const float listX = menu.m_position[0];
    const float listY = menu.m_position[1];
    EXPECT_EQ(listX, 800.0f);
    EXPECT_EQ(listY, 80.0f);
    const float row = static_cast<float>(menu.rowHeight);
    ASSERT_GT(row, 20.0f);
    const float rowsTop = listY + menu.marginTop;
    const float textLeft = listX + menu.marginLeft;
    for (int n = 0; n < 5; ++n) {
        EXPECT_GT(textPixels(image, textLeft, rowsTop + n * row, textLeft + 120.0f, rowsTop + (n + 1) * row), 48u)
            << "row " << n;
    }
    EXPECT_EQ(textPixels(image, listX, listY + menu.m_height + 4.0f, listX + menu.m_width, listY + menu.m_height + row),
              0u)
        << "no sixth row below the window";
    EXPECT_FALSE(near(pixelAt(image, listX + menu.m_width - 40.0f, listY + menu.m_height - 20.0f), 40, 40, 40, 4))
        << "the window's fill";
    const float barLeft = listX + 24.0f;
    const float barRight = textLeft - 2.0f;
    EXPECT_GT(brightness(image, barLeft, rowsTop + 1.3f * row, barRight, rowsTop + 1.7f * row),
              brightness(image, barLeft, rowsTop + 2.3f * row, barRight, rowsTop + 2.7f * row) + 10.0f)
        << "the cursor bar on the second row";
    expectMatchesGolden("ui_widget_tree", image);
}

TEST_F(UIWidgetsVulkan, BarsTabsAndAScrollBarMatchTheirGoldenImage) {
    PTexture2D* frameSheet = upload(DemoTool::framePicture());
    PTexture2D* gaugeSheet = upload(DemoTool::gaugePicture());
    // The scroll bar's pieces where the window sheet keeps them: the track
    // in blue, the thumb in yellow, each piece framed.
    DemoTool::Picture scrollSheet(256, 512);
    scrollSheet.fill(0xFF000000u);
    for (std::uint32_t y = 384; y < 480; ++y) {
        for (std::uint32_t x = 96; x < 144; ++x) {
            const bool edge = x == 96 || x == 119 || x == 120 || x == 143 || y == 384 || y == 479;
            scrollSheet.set(x, y, edge ? 0xFF000000u : (x < 120 ? 0xFF3050A0u : 0xFFE0D040u));
        }
    }
    PTexture2D* scrollTexture = upload(scrollSheet);

    std::unique_ptr<UIItem_Line> line(UIItem_Line::create(nullptr, 600, 32, 0, 0, 16, 16, 16, frameSheet));
    line->texelHeight = 16.0f;
    line->moveTo(80.0f, 80.0f, 0.0f, 0);
    std::unique_ptr<UIItem_LineV> column(UIItem_LineV::setData(nullptr, 48, 400, 0, 0, 16, 16, frameSheet));
    column->moveTo(80.0f, 160.0f, 0.0f, 0);
    UIItem_LineMulti segments;
    segments.lineTexture = gaugeSheet;
    segments.texelHeight = 16.0f;
    segments.sizeTo(0.0f, 48.0f, 0.0f, 0);
    segments.moveTo(240.0f, 200.0f, 0.0f, 0);
    segments.addSegment(0, 8, 96);
    segments.addSegment(24, 16, 192);
    segments.addSegment(56, 8, 96);
    std::unique_ptr<UIItem_VScrollbar> scroll(UIItem_VScrollbar::create(nullptr));
    scroll->barTexture = scrollTexture;
    scroll->moveTo(1800.0f, 100.0f, 0.0f, 0);
    scroll->setRange(5.0f, 20.0f);
    scroll->setLength(480.0f);
    scroll->setPosition(5.0f);
    std::unique_ptr<UIItem_WaveSprite> wave(
        UIItem_WaveSprite::create(nullptr, -40, -40, 40, 40, 0, 0, 48, 48, 1400, 300, frameSheet, 1.0f));
    wave->setWave(0.0f, 40.0f, 1.0f, true, 3);

    UIItem screen;
    screen.sizeTo(1920.0f, 1080.0f, 0.0f, 0);
    screen.moveTo(0.0f, 900.0f, 0.0f, 0);
    UI_TabMgr tabs;
    tabs.init(&screen);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(tabs.addTab(0, 0, 96, 48, 0, 0, 48, 48, frameSheet, 0, 0, n));
    }
    tabs.layoutTabs(4, 0.0f, 0.0f);
    tabs.cursorTexture = gaugeSheet;
    tabs.cursorWidth = 64.0f;
    tabs.cursorHeight = 16.0f;
    tabs.cursorSrcX = 0.0f;
    tabs.cursorSrcY = 16.0f;
    tabs.setCurrent(1);

    UIItem* tree[] = {line.get(), column.get(), &segments, scroll.get(), wave.get(), &screen, &tabs};
    for (UIItem* item : tree) {
        (void)item->update(0.25f);
    }
    const Image image = drawFrame([&] {
        for (UIItem* item : tree) {
            item->render();
        }
    });
    ASSERT_FALSE(image.empty());
    EXPECT_TRUE(near(pixelAt(image, 88, 88), 0xE0, 0xB0, 0x40)) << "the line's left cap";
    EXPECT_TRUE(near(pixelAt(image, 400, 96), 0x40, 0x80, 0xE0)) << "its middle stretched";
    EXPECT_TRUE(near(pixelAt(image, 88, 360), 0x40, 0x80, 0xE0)) << "the column's edge stretched";
    EXPECT_TRUE(near(pixelAt(image, 1812, 140), 0x30, 0x50, 0xA0)) << "the track";
    EXPECT_TRUE(near(pixelAt(image, 1812, 100 + 120 + 60), 0xE0, 0xD0, 0x40)) << "the thumb a quarter down";
    EXPECT_TRUE(near(pixelAt(image, 1400, 286), 0x20, 0x30, 0x60)) << "the wave 14 up a quarter into its swing";
    expectMatchesGolden("ui_widget_bars_tabs", image);
}

}  // namespace
