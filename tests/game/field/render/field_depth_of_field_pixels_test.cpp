// A map whose description turns depth of field on ("DOF" enabled, as every
// generated dungeon floor's does) judged by its pixels on the Vulkan device:
// the composition takes its depth-of-field variants, and the scene must
// still reach the frame, alone and with the colour matrix. A variant the
// post-process effect lacks would leave the frame as it was. Each frame goes
// into the build folder as a PNG.
#include "tests/game/field/render/field_render_pixels_fixture.h"

#include "game/app/kx3_app.h"
#include "game/field/field_environment.h"

namespace {

using namespace FieldPixelTest;

using DepthOfFieldPixels = FieldRenderPixels;

float composedLuma(const Vector4& c) { return 0.299f * c.getX() + 0.587f * c.getY() + 0.114f * c.getZ(); }

TEST_F(DepthOfFieldPixels, AMapWithDepthOfFieldComposesItsScene) {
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
    m_field->getEnvironment().mapFlags |= MapFlag::kDof;

    struct Case {
        const char* name;
        std::int32_t matrixPreset;  // 0: none
        Vector4 box;
        Vector4 ground;
    };
    const float invertedBox = 1.0f - composedLuma(kRed);
    const float invertedGround = 1.0f - composedLuma(dark);
    const Case cases[] = {
        {"dof", 0, kRed, dark},
        {"dof_matrix", 3, Vector4(invertedBox, invertedBox, invertedBox, 1.0f),
         Vector4(invertedGround, invertedGround, invertedGround, 1.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_app.applyColorMatrixPreset(c.matrixPreset));
        const ZizuzTest::DrawnImage frame = renderField(c.name);
        ASSERT_EQ(frame.size(), kWidth * kHeight * 3);
        // Without a focus the scene stays sharp: the box and the ground in
        // their own colours where they project.
        EXPECT_TRUE(near(pixel(frame, boxColumn, boxRow), c.box, 2.0f)) << "the box";
        EXPECT_TRUE(near(pixel(frame, groundColumn, groundRow), c.ground, 2.0f)) << "the ground";
    }
}

}  // namespace
