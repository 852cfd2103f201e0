// The stand-image strip: five quads whose middle takes what the caps leave
// of the 2048-texel sheet, and the texels advancing with the columns.
#include <gtest/gtest.h>

#include "game/ui/ui_char_image.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

using CharImageTest = PanelTest::PanelTest;

// The first case leaves 2048 - 2 * (400 + 400) = 448 for the middle. With caps of 32 and 64 the
// rest would be 1856, but 496 is expected, so the middle does not simply take whatever is left.
TEST_F(CharImageTest, TheStripsMiddleFillsWhatTheCapsLeave) {
    const struct {
        std::int32_t outer, inner, middle;
    } cases[] = {{400, 400, 448}, {32, 64, 496}, {388, 388, 496}};
    for (const auto& c : cases) {
        std::unique_ptr<UIItem_SpriteCharaImage> image(
            UIItem_SpriteCharaImage::create(nullptr, 100, 20, 1400, 1000, c.outer, c.inner, 16, 512, 0, 0, white()));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(UIItem_SpriteCharaImage::middleWidth(c.outer, c.inner), c.middle);
        // Vertex 2 of each quad is its bottom right: the column edges.
        const float* v = image->vertices;
        // Worked for the first case, from the left edge at 100: 500, 900, 1348, 1748 and 2148.
        const float expected[5] = {100.0f + c.outer, 100.0f + c.outer + c.inner,
                                   100.0f + c.outer + c.inner + c.middle,
                                   100.0f + c.outer + 2 * c.inner + c.middle,
                                   100.0f + 2 * c.outer + 2 * c.inner + c.middle};
        for (int q = 0; q < 5; ++q) {
            // Each quad has six vertices of nine floats, with x, y at 0, 1 and the texture
            // coordinates at 3, 4.
            EXPECT_FLOAT_EQ(v[(q * 6 + 2) * 9], expected[q]) << "quad " << q;
            EXPECT_FLOAT_EQ(v[(q * 6 + 2) * 9 + 3] * 2048.0f, expected[q] - 100.0f + 16.0f) << "texels follow";
        }
        EXPECT_FLOAT_EQ(v[1], 20.0f);
        EXPECT_FLOAT_EQ(v[4] * 2048.0f, 512.0f) << "the top edge's row";
        EXPECT_FLOAT_EQ(v[9 + 1], 1000.0f);
        EXPECT_FLOAT_EQ(v[9 + 4], 1.0f) << "the bottom edge reaches the sheet's bottom";
        // The sprite's own vertices must match the array too, or the strip would be drawn with
        // stale places.
        const std::vector<float> uploaded = UITest::spriteVertices(image->sprite);
        ASSERT_EQ(uploaded.size(), UIItem_SpriteCharaImage::kVertexCount * 9u);
        EXPECT_FLOAT_EQ(uploaded[(4 * 6 + 2) * 9], expected[4]);
    }
}

}  // namespace
