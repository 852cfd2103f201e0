// Mesh instances drawn through the whole path on the Vulkan device (Mesa's
// software driver) into a 64 x 64 target, read back and compared with the
// images in tests/data/golden. KORVANE_UPDATE_GOLDEN=1 writes the images
// instead; a mismatch leaves the drawn image in the build folder, named in
// the failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/material.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/serialization/world_matrix.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tests/support/golden_image.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;

constexpr std::uint32_t kImageSize = 64;
// Software rasterisers may differ in the last bits of filtering and edges.
constexpr int kChannelTolerance = 8;
constexpr const std::uint8_t (&kBackground)[3] = ZizuzTest::kDrawingBackground;

using Image = ZizuzTest::DrawnImage;

std::uint8_t channel(const Image& image, std::uint32_t x, std::uint32_t y, std::uint32_t c) {
    return image[(static_cast<std::size_t>(y) * kImageSize + x) * 3 + c];
}

bool isBackground(const Image& image, std::uint32_t x, std::uint32_t y) {
    for (std::uint32_t c = 0; c < 3; ++c) {
        if (std::abs(channel(image, x, y, c) - kBackground[c]) > kChannelTolerance) {
            return false;
        }
    }
    return true;
}

void expectMatchesGolden(const std::string& name, const Image& image) {
    ZizuzTest::expectMatchesGolden(std::string(ZIZUZ_TEST_DATA_DIR) + "/golden", name, image, kImageSize, kChannelTolerance);
}

class MeshDrawingGolden : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::CubeDrawingFixture::SetUp();
        m_camera.m_projectionMatrix = Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
        m_camera.m_viewMatrix = PMatrix4x3(Matrix4::translation(Vector3(0.0f, 0.0f, -6.0f)));
        m_renderer.setCamera(&m_camera, 0);
        createFrameTexture(m_fixture.m_texture);
    }
    Image drawFrame(const std::function<void()>& draw) { return CubeDrawingFixture::drawFrame(kImageSize, draw); }
};

// The cube turned by 0.6 about y and 0.5 about x.
Matrix4 turnedCube() {
    return Matrix4::rotationX(0.5f) * Matrix4::rotationY(0.6f);
}

TEST_F(MeshDrawingGolden, ATexturedCubeDrawnWithRenderMeshInstance) {
    attachPrograms(0);
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    bindCubeGeometry(mesh);
    PMeshInstance* instance = placeInstance(mesh, turnedCube());
    ASSERT_NE(instance, nullptr);
    const Image image = drawFrame([&] { EXPECT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR); });
    ASSERT_EQ(image.size(), kImageSize * kImageSize * 3);
    EXPECT_TRUE(isBackground(image, 0, 0));
    EXPECT_TRUE(isBackground(image, kImageSize - 1, kImageSize - 1));
    ASSERT_FALSE(isBackground(image, kImageSize / 2, kImageSize / 2)) << "the cube covers the middle";
    expectMatchesGolden("textured_cube", image);
}

}  // namespace

namespace {

TEST_F(MeshDrawingGolden, AMaterialWithoutItsTextureShowsTheCheckerboard) {
    attachPrograms(0);
    // The material's texture record names no texture: the default one is
    // bound in its place.
    const PShaderParameterDefinition* definition = m_fixture.m_variant->findParameter("DiffuseTexture");
    ASSERT_NE(definition, nullptr);
    auto* record = reinterpret_cast<PShaderParameterCaptureBufferTexture2D*>(m_fixture.m_material->m_parameterBuffer->slotOf(*definition));
    ASSERT_NE(record, nullptr);
    record->m_texture = nullptr;
    // Untinted, so the squares keep their own colours.
    m_fixture.m_material->setParameterVector4("DiffuseColour", Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f));
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    bindCubeGeometry(mesh);
    PMeshInstance* instance = placeInstance(mesh, turnedCube());
    ASSERT_NE(instance, nullptr);
    const Image image = drawFrame([&] { EXPECT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR); });
    ASSERT_EQ(image.size(), kImageSize * kImageSize * 3);
    // Magenta and green squares.
    std::uint32_t magenta = 0;
    std::uint32_t green = 0;
    for (std::uint32_t y = 0; y < kImageSize; ++y) {
        for (std::uint32_t x = 0; x < kImageSize; ++x) {
            const int r = channel(image, x, y, 0);
            const int g = channel(image, x, y, 1);
            const int b = channel(image, x, y, 2);
            magenta += r > 200 && g < 40 && b > 200 ? 1 : 0;
            green += r < 40 && g > 200 && b < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(magenta, 100u);
    EXPECT_GT(green, 100u);
    expectMatchesGolden("missing_texture_checkerboard", image);
}

}  // namespace

namespace {

// The pixels of the image that are not background, left and right of the
// middle.
std::pair<std::uint32_t, std::uint32_t> coverageByHalf(const Image& image) {
    std::pair<std::uint32_t, std::uint32_t> covered{0, 0};
    for (std::uint32_t y = 0; y < kImageSize; ++y) {
        for (std::uint32_t x = 0; x < kImageSize; ++x) {
            if (!isBackground(image, x, y)) {
                ++(x < kImageSize / 2 ? covered.first : covered.second);
            }
        }
    }
    return covered;
}

TEST_F(MeshDrawingGolden, TheTwoBoneMeshIsDrawnInItsPose) {
    // Segment 0 follows both bones, segment 1 bone 1, segment 2 the
    // instance. The device gets only a segment's own bones, so each count
    // has its effect and programs, as content has its shader variants.
    attachPrograms(2);
    ZizuzTools::DrawFixture oneBone;
    ZizuzTools::DrawFixture noBones;
    ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, oneBone));
    ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, noBones));
    ASSERT_TRUE(ZizuzTools::attachDrawPrograms(oneBone, m_extraPrograms[0], 1));
    ASSERT_TRUE(ZizuzTools::attachDrawPrograms(noBones, m_extraPrograms[1], 0));
    createFrameTexture(oneBone.m_texture);
    createFrameTexture(noBones.m_texture);
    PGeometry::PMesh* mesh = ZizuzTools::buildSkinnedMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    PMaterial* const materials[] = {m_fixture.m_material, oneBone.m_material, noBones.m_material};
    ASSERT_TRUE(ZizuzTools::setMeshMaterials(*mesh, materials, 3));
    for (std::uint32_t segment = 0; segment < 3; ++segment) {
        mesh->m_meshSegments[segment].m_materialIndex = segment;
    }
    bindCubeGeometry(mesh);
    PMeshInstance* instance = placeInstance(mesh, Matrix4::identity());
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(instance->m_currentPose.count(), 2u);
    m_camera.m_viewMatrix = PMatrix4x3(Matrix4::translation(Vector3(-0.5f, -0.5f, -9.0f)));
    m_renderer.setCamera(&m_camera, 0);
    auto draw = [&] { EXPECT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR); };

    // In the bind pose the three segments lie on one another: one cube,
    // a little left of the middle (the camera stands half a unit right).
    const Image bound = drawFrame(draw);
    ASSERT_EQ(bound.size(), kImageSize * kImageSize * 3);
    const auto boundCoverage = coverageByHalf(bound);
    ASSERT_GT(boundCoverage.first + boundCoverage.second, 200u) << "the cube is drawn";

    // Bone 1 turned by 0.7 about z at its joint (2 units up): segment 1
    // swings out to the right, segment 0 bends towards it.
    instance->m_currentPose[1] = PMatrix4(Matrix4::translation(Vector3(0.0f, 1.0f, 0.0f)) * Matrix4::rotationZ(0.7f));
    const Image posed = drawFrame(draw);
    ASSERT_EQ(posed.size(), kImageSize * kImageSize * 3);
    const auto posedCoverage = coverageByHalf(posed);
    EXPECT_GT(posedCoverage.second, boundCoverage.second + 150) << "the swung segment covers more of the right half";
    EXPECT_GE(posedCoverage.first + 20, boundCoverage.first) << "segment 2 stays where the instance is";
    expectMatchesGolden("skinned_two_bones", posed);
}

}  // namespace
