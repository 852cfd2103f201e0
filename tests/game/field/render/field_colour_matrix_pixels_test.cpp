// The scene composition's colour matrix judged by its pixels on the Vulkan
// device: the inverting preset turns a red box on a dark ground into the
// inverse of their greys, and preset 0 gives the plain scene back. Each
// frame goes into the build folder as a PNG.
#include "tests/game/field/render/field_render_pixels_fixture.h"

#include "game/app/kx3_app.h"

namespace {

using namespace FieldPixelTest;

using ColourMatrixPixels = FieldRenderPixels;

// The composition's luma weights.
float luma(const Vector4& c) { return 0.299f * c.getX() + 0.587f * c.getY() + 0.114f * c.getZ(); }

TEST_F(ColourMatrixPixels, TheInvertingPresetInvertsTheScenesGreys) {
    const Vector4 dark(0.2f, 0.2f, 0.2f, 1.0f);
    const Vector3 at(0.0f, 0.0f, 0.0f);
    addMapBox("ground", Vector3(0.0f, -1.5f, 0.0f), Vector3(40.0f, 1.0f, 40.0f), dark);
    addMapBox("red", at, Vector3(1.0f, 1.0f, 1.0f), kRed);
    ASSERT_FALSE(HasFatalFailure());
    placeCamera(Vector3(0.0f, 3.0f, 10.0f), at);
    std::uint32_t boxColumn = 0;
    std::uint32_t boxRow = 0;
    project(at + Vector3(0.0f, 0.0f, 1.0f), boxColumn, boxRow);
    std::uint32_t groundColumn = 0;
    std::uint32_t groundRow = 0;
    project(Vector3(-6.0f, -1.0f, 2.0f), groundColumn, groundRow);

    const ZizuzTest::DrawnImage plain = renderField("colour_matrix_off");
    ASSERT_EQ(plain.size(), kWidth * kHeight * 3);
    EXPECT_TRUE(near(pixel(plain, boxColumn, boxRow), kRed, 2.0f)) << "the box as it is";
    EXPECT_TRUE(near(pixel(plain, groundColumn, groundRow), dark, 2.0f)) << "the ground as it is";

    ASSERT_TRUE(m_app.applyColorMatrixPreset(3));
    const ZizuzTest::DrawnImage inverted = renderField("colour_matrix_preset3");
    ASSERT_EQ(inverted.size(), plain.size());
    const float box = 1.0f - luma(kRed);
    const float ground = 1.0f - luma(dark);
    EXPECT_TRUE(near(pixel(inverted, boxColumn, boxRow), Vector4(box, box, box, 1.0f), 2.0f))
        << "the red box becomes the inverse of its grey";
    EXPECT_TRUE(near(pixel(inverted, groundColumn, groundRow), Vector4(ground, ground, ground, 1.0f), 2.0f))
        << "the dark ground becomes light";

    ASSERT_TRUE(m_app.applyColorMatrixPreset(0));
    const ZizuzTest::DrawnImage back = renderField("colour_matrix_preset0");
    EXPECT_TRUE(near(pixel(back, boxColumn, boxRow), kRed, 2.0f)) << "the matrix is off again";
}

}  // namespace
