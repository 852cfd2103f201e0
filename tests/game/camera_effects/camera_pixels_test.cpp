// The demo box on the Vulkan device (Mesa's software driver) seen through the
// camera manager's view: centred with clear corners, and moved by a shake.
// The frames are written into the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/rendering/renderer/mesh_drawing.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/game/camera_effects/camera_test_world.h"
#include "tests/support/png_writer.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// A mesh is drawn through the camera manager into a small square image, and the background pixels
// around it show where it landed. The fixture sets up the device, texture and programs, then fixes
// the view. frame() must run before draw(), since it builds the view that the renderer reads. The
// test compares a still picture with one taken during a shake.
constexpr std::uint32_t kSize = 64;
// Largest difference per colour channel that still counts as background, which leaves room for
// rounding in the rendered colours.
constexpr int kTolerance = 8;

bool isBackground(const ZizuzTest::DrawnImage& image, std::uint32_t x, std::uint32_t y) {
    for (std::uint32_t c = 0; c < 3; ++c) {
        // Pixels lie row by row with three channels apiece, so (2, 1) starts at element (64 + 2) *
        // 3 = 198. Nothing is bounds-checked: the image must be full size and x and y below kSize.
        if (std::abs(image[(y * kSize + x) * 3 + c] - ZizuzTest::kDrawingBackground[c]) > kTolerance) {
            return false;
        }
    }
    return true;
}

// The box's horizontal extent along the middle row.
std::pair<int, int> rowExtent(const ZizuzTest::DrawnImage& image) {
    // Both stay -1 when the whole row is background, which callers test before using the result.
    // Otherwise they are the first and last covered columns, both inclusive, and gaps between them
    // are ignored.
    int first = -1;
    int last = -1;
    for (std::uint32_t x = 0; x < kSize; ++x) {
        if (!isBackground(image, x, kSize / 2)) {
            first = first < 0 ? static_cast<int>(x) : first;
            last = static_cast<int>(x);
        }
    }
    return {first, last};
}

// Adds a camera and its world to the cube fixture, so a test can step the camera and draw through
// it.
class CameraPixels : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        CubeDrawingFixture::SetUp();
        // A fatal failure in the base SetUp() returns from that function without stopping this
        // one. Going on would use device objects that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        createFrameTexture(m_fixture.m_texture);
        attachPrograms(0);
        m_camera.setWorld(&m_world);
        m_camera.initialize();
        // A fixed view: no follow, no smoothing, 6 in front of the box.
        m_camera.setFlags(KX3CameraMngr::kFollowOff | KX3CameraMngr::kSmoothingOff);
        // A plain write to the field moves no eye, so distance and field of view are in place
        // before the angles and target are set at once.
        m_camera.getParam().distance = 6.0f;
        m_camera.getParam().fov = 0.8f;
        m_camera.setAngles(Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0, 0);
        m_camera.setTarget(Vector3(0, 0, 0), 0.0f, 0, 0);
        m_camera.setNearClip(0.5f);
        m_camera.setFarClip(100.0f);
    }
    // Runs one camera frame, beginFrame() first. Drawing without it would show the view of the
    // frame before.
    void frame(float dt) {
        m_camera.beginFrame();
        m_camera.stepFrame(dt, 1.0f);
    }
    ZizuzTest::DrawnImage draw(Zizuz::PRendering::PMeshInstance* instance, const char* name) {
        m_renderer.setCamera(&m_camera, 0);
        ZizuzTest::DrawnImage image = drawFrame(kSize, [&] {
            EXPECT_EQ(Zizuz::PRendering::renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1),
                      Zizuz::ZE_RESULT_NO_ERROR);
        });
        const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
        const std::string path = std::string(folder != nullptr ? folder : ".") + "/camera_" + name + ".png";
        // A picture of the wrong size is not written, because the writer would read past its end.
        // The caller's size check reports that case. A failed write fails the test but still
        // returns the image.
        EXPECT_TRUE(image.size() != kSize * kSize * 3 || ZizuzTest::writeRgbPng(path, image.data(), kSize, kSize)) << path;
        return image;
    }

    // Declared before the camera, which keeps a pointer to it, so the world is destroyed after the
    // camera.
    CameraTest::TestWorld m_world;
    KX3CameraMngr m_camera;
};

TEST_F(CameraPixels, TheBoxThroughTheManagersViewAndShaken) {
    Zizuz::PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    bindCubeGeometry(mesh);
    Zizuz::PRendering::PMeshInstance* instance = placeInstance(mesh, Matrix4::rotationY(0.6f));
    ASSERT_NE(instance, nullptr);

    frame(1.0f / 30.0f);
    const ZizuzTest::DrawnImage still = draw(instance, "box");
    // Stops the test here, since the pixel checks below index the image without looking at its
    // size.
    ASSERT_EQ(still.size(), kSize * kSize * 3);
    EXPECT_FALSE(isBackground(still, kSize / 2, kSize / 2)) << "the box at the centre";
    EXPECT_TRUE(isBackground(still, 0, 0));
    EXPECT_TRUE(isBackground(still, kSize - 1, 0));
    EXPECT_TRUE(isBackground(still, 0, kSize - 1));
    EXPECT_TRUE(isBackground(still, kSize - 1, kSize - 1));
    const auto [left, right] = rowExtent(still);
    ASSERT_GE(left, 0);
    EXPECT_NEAR((left + right) * 0.5f, kSize * 0.5f, 2.0f) << "centred";

    // A fixed shake of 1.5 to the right at the top of its wobble.
    m_camera.shake(Vector4(1.5f, 0, 0, 0), 1.0f, 10.0f, 0.0f, 0.0f, ShakeChannel::kFixedAmplitude, 0);
    // The step of 1 second gives a wobble of 2 seconds per cycle. After 0.001 seconds its cosine
    // is still almost 1, so the offset is close to the full 1.5.
    frame(1.0f / 1000.0f);
    const ZizuzTest::DrawnImage shaken = draw(instance, "box_shaken");
    ASSERT_EQ(shaken.size(), kSize * kSize * 3);
    const auto [shakenLeft, shakenRight] = rowExtent(shaken);
    ASSERT_GE(shakenLeft, 0);
    // Both edges have to move by more than 5 pixels, so the whole shape shifted and did not merely
    // change its width.
    EXPECT_LT(shakenRight, right - 5) << "the eye moved right, so the box moves left";
    EXPECT_LT(shakenLeft, left - 5);
}

}  // namespace
