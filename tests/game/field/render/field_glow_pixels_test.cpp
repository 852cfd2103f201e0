// The field frame's glow judged by its pixels on the Vulkan device: a white
// box's bright pixels blurred into the glow target around the box's own
// place, the blur squares drawn only over their work area. Writes the glow
// target and the last blur square into the build folder as PNGs.
#include "tests/game/field/render/field_render_pixels_fixture.h"

namespace {

using namespace FieldPixelTest;

const Vector4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The brightest channel of a pixel.
float brightness(const Vector3& pixel) { return std::max({pixel.getX(), pixel.getY(), pixel.getZ()}); }

TEST_F(FieldRenderPixels, TheGlowBlursTheBrightBoxWhereItStandsAndTheSquaresOnlyInTheirWorkArea) {
    addBox("bright", Vector3(0.0f, 0.0f, 0.0f), 1.0f, kWhite);
    ASSERT_FALSE(HasFatalFailure());
    // The glow's source is the scene's bright part; strength and switch are
    // the application's defaults.
    m_app.m_sceneSettings[1] = 1;
    ASSERT_GT(m_app.getGlow().strength, 0.0f);
    const ZizuzTest::DrawnImage frame = renderField("glow");
    ASSERT_EQ(frame.size(), kWidth * kHeight * 3);

    // The glow target is half the frame: the box stands at its centre.
    const PostProcessTargets& t = m_app.getPostProcessTargets();
    constexpr std::uint32_t kGlowWidth = kWidth / 2;
    constexpr std::uint32_t kGlowHeight = kHeight / 2;
    const ZizuzTest::DrawnImage glow = readTarget(t.glow, "field_glow_target", nullptr, kGlowWidth, kGlowHeight);
    ASSERT_EQ(glow.size(), std::size_t{kGlowWidth} * kGlowHeight * 3);
    const auto glowAt = [&](std::uint32_t column, std::uint32_t row) {
        const std::size_t at = (std::size_t{row} * kGlowWidth + column) * 3;
        return Vector3(glow[at], glow[at + 1], glow[at + 2]);
    };
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    project(Vector3(0.0f, 0.0f, 1.0f), column, row);
    EXPECT_GT(brightness(glowAt(column / 2, row / 2)), 100.0f) << "the glow over the box";
    for (const auto& [x, y] : {std::pair{20u, 20u}, std::pair{kGlowWidth - 20, 20u}, std::pair{20u, kGlowHeight - 20},
                               std::pair{kGlowWidth - 20, kGlowHeight - 20}}) {
        EXPECT_LT(brightness(glowAt(x, y)), 8.0f) << "no glow in the corner at " << x << ", " << y;
    }

    // The last vertical pass wrote square B: its work area is a quarter of
    // the glow's width and half its height of the 1024-texel square (the
    // top-left 240 x 270 texels); the rest keeps the clear.
    constexpr std::uint32_t kSquare = 1024;
    const ZizuzTest::DrawnImage square = readTarget(t.blurSquares[1], "field_glow_square", nullptr, kSquare, kSquare);
    ASSERT_EQ(square.size(), std::size_t{kSquare} * kSquare * 3);
    const auto squareAt = [&](std::uint32_t x, std::uint32_t y) {
        const std::size_t at = (std::size_t{y} * kSquare + x) * 3;
        return Vector3(square[at], square[at + 1], square[at + 2]);
    };
    EXPECT_GT(brightness(squareAt(120, 135)), 50.0f) << "the blurred box in the work area's middle";
    for (const auto& [x, y] : {std::pair{512u, 512u}, std::pair{120u, 600u}, std::pair{600u, 135u}}) {
        EXPECT_EQ(brightness(squareAt(x, y)), 0.0f) << "outside the work area at " << x << ", " << y;
    }
}

}  // namespace
