// Bars between end caps and framed boxes from a texture sheet, drawn through
// the sprite renderer on the Vulkan device and judged by their pixels.
#include "game/draw/three_slice.h"

#include <gtest/gtest.h>

#include "game/draw/custom_sprite.h"
#include "game/draw/sprite_renderer.h"
#include "tests/game/draw/sprite_vulkan_fixture.h"

namespace {

using DrawTest::Image;
using DrawTest::near;

const float kSliceWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};

class ThreeSliceVulkan : public DrawTest::SpriteVulkanFixture {
protected:
    // 192 x 192 texels in nine 64-texel cells: columns red, green, blue;
    // rows full, two thirds and one third bright; a white square near the
    // top-left corner shows a flip.
    Zizuz::PRendering::PTexture2D* sheet() {
        std::vector<std::uint32_t> texels(192 * 192);
        const std::uint32_t hues[3] = {0xFF0000u, 0x00FF00u, 0x0000FFu};
        const std::uint32_t shades[3] = {255, 170, 85};
        for (std::uint32_t y = 0; y < 192; ++y) {
            for (std::uint32_t x = 0; x < 192; ++x) {
                const std::uint32_t hue = hues[x / 64];
                const std::uint32_t shade = shades[y / 64];
                std::uint32_t texel = 0xFF000000u;
                for (std::uint32_t shift = 0; shift < 24; shift += 8) {
                    texel |= (((hue >> shift) & 0xFF) * shade / 255) << shift;
                }
                texels[y * 192 + x] = texel;
            }
        }
        for (std::uint32_t y = 8; y < 24; ++y) {
            for (std::uint32_t x = 8; x < 24; ++x) {
                texels[y * 192 + x] = 0xFFFFFFFFu;
            }
        }
        return makeTexture(192, 192, texels);
    }

    // A framed box as three bars: the top, middle and bottom rows of the
    // sheet, the corners at their texel sizes and the middle stretched.
    void drawFrameBox(Zizuz::PRendering::PTexture2D* texture, float x, float y, float width, float height) {
        const float middle = height - 128.0f;
        drawThreeSliceSymmetric(texture, x, y, width, 64, 0, 0, 64, 64, kSliceWhite, nullptr, 64, 1.0f, 0);
        if (middle > 0.0f) {
            drawThreeSliceSymmetric(texture, x, y + 64, width, 64, 0, 64, 64, 64, kSliceWhite, nullptr, middle, 1.0f, 0);
        }
        drawThreeSliceSymmetric(texture, x, y + 64 + (middle > 0.0f ? middle : 0.0f), width, 64, 0, 128, 64, 64,
                                kSliceWhite, nullptr, 64, 1.0f, 0);
    }
};

TEST_F(ThreeSliceVulkan, CapsKeepTheirWidthAndTheMiddleStretches) {
    Zizuz::PRendering::PTexture2D* texture = sheet();
    struct Case {
        const char* what;
        float width;
        float height;  // 0: the source height
        float scaleX;
        float left, middle, right;  // sample points
        float end;                  // first x past the bar
        float bottom;               // last row of the bar
    };
    // Caps of one cell each from the sheet's top row.
    const Case cases[] = {
        {"wide", 800, 80, 1.0f, 232, 600, 968, 1000, 280},
        {"scaled twice", 400, 80, 2.0f, 264, 600, 936, 1000, 280},
        {"narrower than its caps", 100, 80, 1.0f, 232, -1, 296, 328, 280},
        {"source height", 800, 0, 1.0f, 232, 600, 968, 1000, 264},
    };
    for (const Case& c : cases) {
        const Image image = drawFrame([&] {
            drawThreeSlice(texture, 200, 200, c.width, 64, 0, 0, 64, 64, 64, kSliceWhite, nullptr, c.height, c.scaleX, 0);
        });
        ASSERT_FALSE(image.empty()) << c.what;
        EXPECT_TRUE(near(pixelAt(image, c.left, 240), 255, 0, 0)) << c.what << ": left cap";
        if (c.middle > 0) {
            EXPECT_TRUE(near(pixelAt(image, c.middle, 240), 0, 255, 0)) << c.what << ": middle";
        }
        EXPECT_TRUE(near(pixelAt(image, c.right, 240), 0, 0, 255)) << c.what << ": right cap";
        EXPECT_TRUE(near(pixelAt(image, c.end + 12, 240), 40, 40, 40)) << c.what << ": past the end";
        EXPECT_FALSE(near(pixelAt(image, c.left, c.bottom - 6), 40, 40, 40)) << c.what << ": bottom row";
        EXPECT_TRUE(near(pixelAt(image, c.left, c.bottom + 10), 40, 40, 40)) << c.what << ": below";
    }
}

TEST_F(ThreeSliceVulkan, ANullTextureDrawsNothing) {
    const Image image = drawFrame([&] {
        drawThreeSlice(nullptr, 0, 0, 1920, 16, 0, 0, 16, 16, 16, kSliceWhite, nullptr, 1080, 1.0f, 0);
        drawThreeSliceSymmetric(nullptr, 0, 0, 1920, 16, 0, 0, 16, 16, kSliceWhite, nullptr, 1080, 1.0f, 0);
    });
    ASSERT_FALSE(image.empty());
    for (float x = 30; x < 1920; x += 240) {
        for (float y = 30; y < 1080; y += 240) {
            ASSERT_TRUE(near(pixelAt(image, x, y), 40, 40, 40)) << x << ", " << y;
        }
    }
}

TEST_F(ThreeSliceVulkan, BarsFramesAndARotatedSpriteMatchTheirGoldenImage) {
    Zizuz::PRendering::PTexture2D* texture = sheet();
    CustomSprite sprite(kSpriteVertexFormat);
    ASSERT_EQ(sprite.setQuad(-120, -80, 120, 80, 0, 0, 1, 1, texture), 0);
    sprite.setPosition(1500, 760, 0);
    sprite.setAngle(0.6f);
    const float dim[4] = {1.0f, 1.0f, 1.0f, 0.5f};
    const float add[4] = {0.2f, 0.2f, 0.0f, 0.0f};
    const Image image = drawFrame([&] {
        drawFrameBox(texture, 80, 80, 720, 400);
        drawFrameBox(texture, 900, 80, 300, 200);
        drawFrameBox(texture, 1300, 80, 80, 60);  // smaller than its corners
        drawThreeSlice(texture, 80, 540, 1000, 64, 0, 0, 64, 64, 64, kSliceWhite, nullptr, 96, 1.0f, 0);
        drawThreeSliceSymmetric(texture, 80, 680, 300, 64, 0, 128, 64, 64, dim, add, 64, 2.0f, 0);
        drawThreeSlice(texture, 80, 860, 600, 64, 0, 64, 32, 64, 96, kSliceWhite, nullptr, 0, 1.0f, 0);
        sprite.render();
    });
    ASSERT_FALSE(image.empty());
    // The top-left corner's mark and the frame's middle: nothing flipped.
    EXPECT_TRUE(near(pixelAt(image, 440, 280), 0, 170, 0, 4)) << "the centre cell stretched";
    EXPECT_TRUE(near(pixelAt(image, 120, 120), 255, 0, 0, 4)) << "the top-left corner";
    EXPECT_TRUE(near(pixelAt(image, 96, 96), 255, 255, 255, 4)) << "its mark";
    expectMatchesGolden("panel_slices", image);
}

}  // namespace
