// A widget tree as a player sees it: a frame, sprites, digit strips, a
// gauge and a circle gauge drawn through the real sprite renderer on the
// Vulkan device, judged by a golden image and by the colours where each
// widget must be.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/draw/custom_sprite.h"
#include "game/ui/ui_bitmap_text.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_num.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"
#include "tools/demo/demo_widget_pictures.h"

namespace {

using DrawTest::Image;
using DrawTest::near;
using Zizuz::PRendering::PTexture2D;

class UIWidgetsVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    PTexture2D* upload(const DemoTool::Picture& picture) {
        std::vector<std::uint32_t> texels(std::size_t{picture.width} * picture.height);
        for (std::uint32_t y = 0; y < picture.height; ++y) {
            for (std::uint32_t x = 0; x < picture.width; ++x) {
                const std::uint8_t* p = picture.at(x, y);
                texels[std::size_t{y} * picture.width + x] = static_cast<std::uint32_t>(p[3]) << 24 |
                                                             static_cast<std::uint32_t>(p[0]) << 16 |
                                                             static_cast<std::uint32_t>(p[1]) << 8 | p[2];
            }
        }
        return makeTexture(picture.width, picture.height, texels);
    }
};

TEST_F(UIWidgetsVulkan, AWidgetTreeMatchesItsGoldenImage) {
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

    UIItem* tree[] = {root.get(),  frame.get(), strip.get(), turned.get(), number.get(),
                      narrow.get(), gaugeScale.get(), gauge.get(), circle.get()};
    for (UIItem* item : tree) {
        ASSERT_TRUE(item->update(1.0f / 60.0f));
    }
    const Image image = drawFrame([&] {
        for (UIItem* item : tree) {
            item->render();
        }
        const float white[4] = {1, 1, 1, 1};
        drawBitmapText(960, 1000, "01234", 0, 0, 16, 24, 16, 1, digits, white, nullptr, 1, 48.0f, nullptr);
    });
    ASSERT_FALSE(image.empty());

    // The frame's corner, edge and centre at their places.
    EXPECT_TRUE(near(pixelAt(image, 88, 88), 0xE0, 0xB0, 0x40)) << "corner";
    EXPECT_TRUE(near(pixelAt(image, 400, 88), 0x40, 0x80, 0xE0)) << "top edge stretched";
    EXPECT_TRUE(near(pixelAt(image, 650, 240), 0x20, 0x30, 0x60)) << "centre";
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
    expectMatchesGolden("ui_widget_tree", image);
}

}  // namespace
