// The shadow-map pass on the Vulkan device (Mesa's software driver): the
// depth it leaves in a shadow atlas, read back texel by texel, against the
// depth image worked out from the splits' final cameras.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/memory_base.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/d3d11/render_target_d3d11.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/shadows/shadow_map_pass.h"
#include "engine/rendering/shadows/shadow_split_fitting.h"
#include "tests/engine/rendering/shadows/shadow_pass_suite.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/serialization/world_matrix.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/rendering/shadows/depth_readback.h"
#include "tests/engine/scene/scene_test_support.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tools/cluster/draw_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;

constexpr std::uint32_t kAtlasSize = 64;
constexpr std::uint32_t kDepthMax = 0xFFFFFF;

class ShadowMapPassOnVulkan : public ZizuzTest::ShadowPassSuite {
protected:

    void SetUp() override {
        D3D11Test::useSoftwareVulkan();
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        ZizuzTest::RendererFixture::SetUp();
        ASSERT_TRUE(Platform::D3D11::isVulkanDevice(renderInterface().m_device));
        getShadowSettings() = PShadowSettings();
        getShadowSettings().m_shadowMapSize = static_cast<float>(kAtlasSize);
        m_cameraMatrix.setMatrix(Matrix4::translation(Vector3(0.0f, 4.0f, 20.0f)) * Matrix4::rotationX(-0.5f));
        m_camera.m_localToWorldMatrix = &m_cameraMatrix;
        m_camera.m_nearPlane = 1.0f;
        m_camera.m_projectionMatrix = Matrix4::perspective(0.9f, 1.0f, 1.0f, 200.0f);
        m_camera.updateFromTransform();
        // The sun straight above, looking down.
        m_sunMatrix.setMatrix(Matrix4::rotationX(-1.5707964f));
        m_sun.m_lightType = getDirectionalLightType();
        m_sun.setLocalToWorldMatrix(&m_sunMatrix);
        m_renderer.setCamera(&m_camera, 0);
    }
    void TearDown() override {
        m_caster.setLight(nullptr, nullptr, 0);
        m_sun.m_shadowCaster = nullptr;
        ZizuzTest::RendererFixture::TearDown();
        m_cluster.releaseContents();
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }

    void bindSun(const char* type, std::uint32_t splits) {
        ASSERT_EQ(m_caster.setLight(&m_sun, PShadowCasterType::find(type), splits), ZE_RESULT_NO_ERROR);
        const float distances[] = {10.0f, 30.0f, 80.0f};
        for (std::uint32_t split = 0; split < splits; ++split) {
            m_caster.m_splits[split].m_farPlane = distances[split];
        }
    }

    // Fills the map with one depth through the renderer's own clear.
    void fillDepth(PRenderTarget* map, float depth) {
        PRenderTargetBindingRecord binding;
        initRenderTargetBinding(binding, map, 0);
        ASSERT_EQ(m_renderer.setDepthTarget(&binding), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.setViewport(0, 0, kAtlasSize, kAtlasSize), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.setClearDepth(depth), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.beginScene(2), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_renderer.setDepthTarget(nullptr), ZE_RESULT_NO_ERROR);
        run();
    }

    std::vector<std::uint32_t> depths(PRenderTarget* map) { return ZizuzTest::readDepthTexels(map); }

    std::uint64_t m_errorsBefore = 0;
    // Before the cluster, which holds the pass that points at them.
    ZizuzTools::DrawFixturePrograms m_programs;
    PCluster m_cluster;
    PWorldMatrix m_cameraMatrix;
    PCamera m_camera;
    PWorldMatrix m_sunMatrix;
    PLight m_sun;
    PShadowCaster m_caster;
    PArray<PMeshInstanceBounds*> m_boundsSource;
};

TEST_F(ShadowMapPassOnVulkan, EveryTileOfTheAtlasHoldsTheClearDepthAfterThePass) {
    PRenderTarget* atlas = createShadowTarget(&m_cluster, kAtlasSize);
    ASSERT_NE(atlas, nullptr);
    bindSun("CombinedCascadedShadowMap", 3);
    std::uint32_t index = 0;
    ASSERT_EQ(assignShadowMaps(m_caster, index, m_camera, &atlas, 1), ZE_RESULT_NO_ERROR);
    // Three tiles of 32: two on the lower row, one on the upper.
    ASSERT_EQ(m_caster.m_splits[2].m_tileY, kAtlasSize / 2);
    // What the last frame left in the atlas.
    fillDepth(atlas, 0.25f);
    const std::vector<std::uint32_t> before = depths(atlas);
    ASSERT_EQ(before.size(), kAtlasSize * kAtlasSize);
    ASSERT_NEAR(static_cast<double>(before[kAtlasSize * kAtlasSize - 1]), 0.25 * kDepthMax, 2.0);

    ASSERT_EQ(renderShadowMaps(m_caster, m_boundsSource, m_renderer, nullptr, &m_camera, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    run();
    const std::vector<std::uint32_t> after = depths(atlas);
    ASSERT_EQ(after.size(), kAtlasSize * kAtlasSize);
    for (std::uint32_t row = 0; row < kAtlasSize; ++row) {
        for (std::uint32_t column = 0; column < kAtlasSize; ++column) {
            ASSERT_EQ(after[row * kAtlasSize + column], kDepthMax) << "column " << column << ", row " << row << " from the bottom";
        }
    }
}


// The plane's corners in its own space: 2 x 2 on y = 0, with a normal up and
// texture coordinates.
struct PlaneVertex {
    float m_position[3];
    float m_normal[3];
    float m_st[2];
};
static_assert(sizeof(PlaneVertex) == ZizuzTools::kDrawFixtureVertexStride, "the fixture's vertex layout");
const PlaneVertex kPlaneVertices[4] = {{{-1.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}},
                                       {{1.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f}},
                                       {{1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f}},
                                       {{-1.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f}}};
const std::uint16_t kPlaneIndices[6] = {0, 1, 2, 0, 2, 3};

// Where a texel centre of a split's tile meets the plane: the plane's own
// (u, w) and the device depth there, through the split's device
// view-projection and the plane's world matrix (orthographic: w stays 1).
struct PlaneHit {
    float m_u;
    float m_w;
    float m_depth;
};
PlaneHit hitPlane(const Matrix4& toClip, float x, float y) {
    // clip = toClip * (u, 0, w, 1): solve the x and y rows for u and w.
    const float a1 = toClip.getElem(0, 0), b1 = toClip.getElem(2, 0), c1 = toClip.getElem(3, 0);
    const float a2 = toClip.getElem(0, 1), b2 = toClip.getElem(2, 1), c2 = toClip.getElem(3, 1);
    const float determinant = a1 * b2 - a2 * b1;
    const float u = ((x - c1) * b2 - (y - c2) * b1) / determinant;
    const float w = (a1 * (y - c2) - a2 * (x - c1)) / determinant;
    const float depth = toClip.getElem(0, 2) * u + toClip.getElem(2, 2) * w + toClip.getElem(3, 2);
    return {u, w, depth};
}

TEST_F(ShadowMapPassOnVulkan, APlaneUnderTheSunMatchesItsGoldenDepthImage) {
    ZizuzTools::DrawFixture fixture;
    ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, fixture));
    ASSERT_TRUE(ZizuzTools::attachDrawPrograms(fixture, m_programs));
    // The fixture's effect has an opaque pass only: its material casts with
    // it, from both sides.
    fixture.m_material->m_remapFrom = getEngineSceneRenderPassType(2);
    fixture.m_material->m_remapTo = findOrCreateSceneRenderPassType("Opaque");
    PShaderPass& pass = fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0];
    pass.m_state.m_rasterDesc.CullMode = D3D11_CULL_NONE;

    // The cube's segment becomes the plane, 12 x 12 on the ground ahead of the camera.
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, fixture);
    ASSERT_NE(mesh, nullptr);
    PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    // A list of two triangles (2; 3 would be a strip).
    segment.m_primitiveType = 2;
    segment.m_vertexData[0].m_elementCount = 4;
    segment.m_vertexData[0].m_dataSize = sizeof(kPlaneVertices);
    segment.m_indexData.m_elementCount = 6;
    segment.m_indexData.m_maximumIndex = 3;
    segment.m_indexData.m_dataSize = sizeof(kPlaneIndices);
    {
        PDeviceContextLockGuard lock;
        ASSERT_EQ(segment.m_vertexData[0].bind(reinterpret_cast<const std::uint8_t*>(kPlaneVertices)), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(segment.m_indexData.bind(reinterpret_cast<const std::uint8_t*>(kPlaneIndices)), ZE_RESULT_NO_ERROR);
    }
    PMeshInstance* plane = ZizuzTools::buildInstance(m_cluster, mesh);
    ASSERT_NE(plane, nullptr);
    const Matrix4 world = Matrix4::translation(Vector3(0.0f, 0.0f, 8.0f)) * Matrix4::scale(Vector3(6.0f, 1.0f, 6.0f));
    plane->m_localToWorldMatrix->setMatrix(world);
    PMeshInstanceBounds bounds;
    bounds.attachTo(*plane);
    for (int axis = 0; axis < 3; ++axis) {
        bounds.m_min[axis] = axis == 1 ? 0.0f : -1.0f;
        bounds.m_size[axis] = axis == 1 ? 0.0f : 2.0f;
    }
    ASSERT_EQ(m_boundsSource.resize(1), ZE_RESULT_NO_ERROR);
    m_boundsSource[0] = &bounds;

    // A sun from high up and to one side, so the plane's depth runs across the tiles.
    m_sunMatrix.setMatrix(Matrix4::rotationY(0.5f) * Matrix4::rotationX(-1.1f));
    PRenderTarget* atlas = createShadowTarget(&m_cluster, kAtlasSize);
    ASSERT_NE(atlas, nullptr);
    bindSun("CombinedCascadedShadowMap", 2);
    std::uint32_t index = 0;
    ASSERT_EQ(assignShadowMaps(m_caster, index, m_camera, &atlas, 1), ZE_RESULT_NO_ERROR);
    // Two tiles of 32 x 64, side by side.
    ASSERT_EQ(m_caster.m_splits[1].m_tileX, kAtlasSize / 2);
    ASSERT_EQ(m_caster.m_splits[1].m_tileHeight, kAtlasSize);
    fillDepth(atlas, 0.25f);

    ASSERT_EQ(renderShadowMaps(m_caster, m_boundsSource, m_renderer, nullptr, &m_camera, nullptr, nullptr),
              ZE_RESULT_NO_ERROR);
    run();
    const std::vector<std::uint32_t> image = depths(atlas);
    ASSERT_EQ(image.size(), kAtlasSize * kAtlasSize);
    // The golden image: in each tile, where a texel centre's ray from the
    // light meets the plane within its edges and the split's depth range,
    // the plane's depth; elsewhere the clear depth. Texels the plane's edge
    // crosses are left out.
    std::uint32_t covered = 0;
    std::uint32_t compared = 0;
    for (std::uint32_t split = 0; split < 2; ++split) {
        const PShadowCaster::PShadowSplit& entry = m_caster.m_splits[split];
        PCamera splitCamera;
        splitCamera.m_viewMatrix = m_caster.m_lightViewMatrix;
        splitCamera.m_projectionMatrix = entry.m_projectionMatrix;
        splitCamera.m_nearPlane = entry.m_projectionNear;
        splitCamera.m_farPlane = entry.m_projectionFar;
        const Matrix4 toClip = getDeviceViewProjection(splitCamera) * world;
        auto inside = [&](float column, float row) {
            const float x = column / static_cast<float>(entry.m_tileWidth) * 2.0f - 1.0f;
            const float y = row / static_cast<float>(entry.m_tileHeight) * 2.0f - 1.0f;
            const PlaneHit hit = hitPlane(toClip, x, y);
            return std::fabs(hit.m_u) <= 1.0f && std::fabs(hit.m_w) <= 1.0f && hit.m_depth >= 0.0f && hit.m_depth <= 1.0f;
        };
        for (std::uint32_t row = 0; row < entry.m_tileHeight; ++row) {
            for (std::uint32_t column = 0; column < entry.m_tileWidth; ++column) {
                const float centreX = static_cast<float>(column) + 0.5f;
                const float centreY = static_cast<float>(row) + 0.5f;
                const bool centre = inside(centreX, centreY);
                bool edge = false;
                for (float dx : {-1.0f, 1.0f}) {
                    for (float dy : {-1.0f, 1.0f}) {
                        edge = edge || inside(centreX + dx, centreY + dy) != centre;
                    }
                }
                if (edge) {
                    continue;
                }
                const float x = centreX / static_cast<float>(entry.m_tileWidth) * 2.0f - 1.0f;
                const float y = centreY / static_cast<float>(entry.m_tileHeight) * 2.0f - 1.0f;
                const double expected = centre ? hitPlane(toClip, x, y).m_depth * kDepthMax : kDepthMax;
                const std::uint32_t at = (entry.m_tileY + row) * kAtlasSize + entry.m_tileX + column;
                ASSERT_NEAR(static_cast<double>(image[at]), expected, 2e-4 * kDepthMax)
                    << "split " << split << ", column " << column << ", row " << row << " of its tile";
                covered += centre ? 1 : 0;
                ++compared;
            }
        }
    }
    // The plane fills a good part of both tiles, and most texels were compared.
    EXPECT_GT(covered, kAtlasSize * kAtlasSize / 4);
    EXPECT_GT(compared, kAtlasSize * kAtlasSize * 3 / 4);
}

}  // namespace
