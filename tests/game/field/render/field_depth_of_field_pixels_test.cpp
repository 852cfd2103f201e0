// A map whose description turns depth of field on ("DOF" enabled, as every
// generated dungeon floor's does) judged by its pixels on the Vulkan device:
// the composition takes its depth-of-field variants, and the scene must
// still reach the frame, alone and with the colour matrix. A variant the
// post-process effect lacks would leave the frame as it was; the map's range
// and ratio soften what lies beyond that distance. The override's
// focus on the camera's target (the character viewer's) keeps what stands
// there sharp and blurs what lies beyond its distance, the blurred picture
// lying where the scene does. Each frame goes into the build folder as a PNG.
#include "tests/game/field/render/field_render_pixels_fixture.h"

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"

#include <utility>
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
        // Well inside the map's range from the camera (50, the default) the
        // box and the ground keep their own colours where they project.
        EXPECT_TRUE(near(pixel(frame, boxColumn, boxRow), c.box, 2.0f)) << "the box";
        EXPECT_TRUE(near(pixel(frame, groundColumn, groundRow), c.ground, 2.0f)) << "the ground";
    }
}

TEST_F(DepthOfFieldPixels, TheOverrideFocusKeepsItsTargetSharpAndSoftensWhatLiesBeyond) {
    // Two white boxes on a dark ground: the one the camera looks at, and one
    // 35 units away; the focus distance is 10.
    const Vector4 dark(0.1f, 0.1f, 0.1f, 1.0f);
    const Vector3 near(0.0f, 0.0f, 0.0f);
    const Vector3 far(6.0f, 0.0f, -25.0f);
    addMapBox("ground", Vector3(0.0f, -1.5f, -10.0f), Vector3(60.0f, 1.0f, 60.0f), dark);
    addMapBox("near", near, Vector3(1.0f, 1.0f, 1.0f), kWhite);
    addMapBox("far", far, Vector3(1.0f, 1.0f, 1.0f), kWhite);
    ASSERT_FALSE(HasFatalFailure());
    KX3CameraMngr& camera = m_field->getCameraMngr();
    camera.m_aspect = 16.0f / 9.0f;
    camera.m_nearPlane = 0.5f;
    camera.m_farPlane = 100.0f;
    camera.setFov(0.8f);
    const float target[3] = {0.0f, 0.0f, 0.0f};
    camera.setTargetPosition(target, false);
    camera.setEye(Vector3(0.0f, 3.0f, 10.0f), 0.0f, 0, KX3CameraMngr::kSmoothingOff);
    camera.showLiveView();
    m_projection = camera.m_projectionMatrix;
    m_view = camera.m_viewMatrix.toMatrix4();
    std::uint32_t x[2] = {};
    std::uint32_t y[2] = {};
    project(near, x[0], y[0]);
    project(far, x[1], y[1]);
    // Around each box: the light it throws there in all, and the pixels
    // between the ground's grey and the box's white along the row through
    // its middle, across its right edge (one or two where the edge is sharp,
    // many where it is blurred).
    const auto edge = [&](const ZizuzTest::DrawnImage& frame, std::uint32_t n, std::uint32_t reach) {
        std::uint32_t between = 0;
        std::uint64_t light = 0;
        for (std::uint32_t row = y[n] - reach; row < y[n] + reach; ++row) {
            for (std::uint32_t column = x[n] - reach; column < x[n] + reach; ++column) {
                const std::uint8_t* p = &frame[(std::size_t{row} * kWidth + column) * 3];
                between += row == y[n] && column > x[n] && p[0] > 60 && p[0] < 200 ? 1 : 0;
                light += p[0];
            }
        }
        return std::pair{between, light};
    };
    KX3App::DepthOfFieldParameters& dof = m_app.getDepthOfField();
    dof.overrideSwitch = 0;
    const ZizuzTest::DrawnImage sharp = renderField("dof_focus_off");
    dof.overrideSwitch = 1;
    dof.mode = 1;
    dof.focusDistance = 10.0f;
    dof.blurSteps = 4;
    dof.focusRange = 1.0f;
    const ZizuzTest::DrawnImage focused = renderField("dof_focus_target");
    const auto [nearSharp, nearSharpLight] = edge(sharp, 0, 170);
    const auto [nearFocused, nearFocusedLight] = edge(focused, 0, 170);
    const auto [farSharp, farSharpLight] = edge(sharp, 1, 80);
    const auto [farFocused, farFocusedLight] = edge(focused, 1, 80);
    EXPECT_LE(nearSharp, 2u);
    EXPECT_LE(farSharp, 2u);
    EXPECT_LE(nearFocused, 3u) << "the box in focus keeps its edge";
    EXPECT_GE(farFocused, 8u) << "the box beyond the focus distance is softened";
    // The blurred picture lies where the scene does: the far box's light
    // stays about it.
    EXPECT_NEAR(static_cast<double>(farFocusedLight), static_cast<double>(farSharpLight), 0.2 * farSharpLight);
    EXPECT_NEAR(static_cast<double>(nearFocusedLight), static_cast<double>(nearSharpLight), 0.05 * nearSharpLight);

    // The map's own depth of field, the override off: its "range" is the
    // focus distance from the camera, its "ratio" the range. Beyond 20
    // units the far box is softened; a ratio of 0 softens nothing.
    dof.overrideSwitch = 0;
    FieldEnvironment& environment = m_field->getEnvironment();
    environment.mapFlags |= MapFlag::kDof;
    environment.dofRange = 20.0f;
    environment.dofRatio = 1.0f;
    const ZizuzTest::DrawnImage mapRange = renderField("dof_map_range");
    environment.dofRatio = 0.0f;
    const ZizuzTest::DrawnImage mapNoRatio = renderField("dof_map_no_ratio");
    const auto [farMap, farMapLight] = edge(mapRange, 1, 80);
    EXPECT_GE(farMap, 8u) << "the far box lies beyond the map's range";
    EXPECT_NEAR(static_cast<double>(farMapLight), static_cast<double>(farSharpLight), 0.2 * farSharpLight);
    EXPECT_LE(edge(mapNoRatio, 1, 80).first, 2u) << "a ratio of 0 blurs nothing";
    EXPECT_LE(edge(mapNoRatio, 0, 170).first, 2u);
}

}  // namespace
