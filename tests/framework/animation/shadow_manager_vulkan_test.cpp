// The shadow manager's 4096 target on the Vulkan device (Mesa's software
// driver): a field's sun with its two cascade splits, a ground slab under
// the camera, the shadow-map pass, and the depth read back texel by texel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/d3d11_class_registration.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/shadows/shadow_map_pass.h"
#include "engine/rendering/shadows/shadow_split_fitting.h"
#include "framework/animation/shadow_manager.h"
#include "tests/engine/rendering/renderer/cube_drawing_fixture.h"
#include "tests/engine/rendering/shadows/depth_readback.h"
#include "tests/framework/animation/dae_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;

// The sun, the matrices and the field are members because the caster and the camera refer to them
// by pointer, and because TearDown still needs the sun and the field after the test body has
// ended.
class ShadowManagerOnVulkan : public ZizuzTest::CubeDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::ensureDaeTestsStarted();
        CubeDrawingFixture::SetUp();
    }
    // Detaching comes first, as it removes the caster whose splits point at the target; the target
    // is released later, after the base fixture's own teardown. If the test stopped before a
    // caster was attached, detaching only clears the light's link.
    void TearDown() override {
        m_manager.detachLight(&m_field, &m_sun);
        CubeDrawingFixture::TearDown();
        m_manager.release();
        m_field.releaseContents();
    }

    FShadowManager m_manager;
    PCluster m_field;
    PWorldMatrix m_sunMatrix;
    PLight m_sun;
    PWorldMatrix m_cameraMatrix;
};

TEST_F(ShadowManagerOnVulkan, ADirectionalLightWithTwoSplitsFillsThe4096Target) {
    // The settings are shared by the whole process, so they are put back to their defaults before
    // the map size is matched to the target.
    getShadowSettings() = PShadowSettings();
    getShadowSettings().m_shadowMapSize = static_cast<float>(FShadowManager::kTargetSize);
    ASSERT_EQ(m_manager.createTarget(), 0);
    // The sun straight above, looking down.
    m_sunMatrix.setMatrix(Matrix4::rotationX(-1.5707964f));
    m_sun.m_lightType = getDirectionalLightType();
    m_sun.setLocalToWorldMatrix(&m_sunMatrix);
    ASSERT_EQ(m_manager.attachLight(&m_field, &m_sun), 0);
    // The splits end at 10 and 40. They reach the caster only with the apply call.
    m_manager.setShadowDistance(40.0f);
    m_manager.apply();
    PShadowCaster& caster = *m_manager.m_caster;

    // The camera stands at height 4 and tilts down by half a radian. The slab's top is at -0.5, so
    // the middle of the view meets it after 4.5 / sin(0.5), about 9.4 units.
    m_cameraMatrix.setMatrix(Matrix4::translation(Vector3(0.0f, 4.0f, 20.0f)) * Matrix4::rotationX(-0.5f));
    m_camera.m_localToWorldMatrix = &m_cameraMatrix;
    m_camera.m_nearPlane = 1.0f;
    m_camera.m_projectionMatrix = Matrix4::perspective(0.9f, 1.0f, 1.0f, 200.0f);
    m_camera.updateFromTransform();
    m_renderer.setCamera(&m_camera, 0);
    std::uint32_t index = 0;
    // Only one target is passed in, so both splits must find room in it.
    ASSERT_EQ(assignShadowMaps(caster, index, m_camera, &m_manager.m_target, 1), ZE_RESULT_NO_ERROR);
    // Two tiles side by side cover the whole target.
    ASSERT_EQ(caster.m_splits.count(), 2u);
    // With a target of 4096, each tile is 2048 wide and 4096 high, and the second one starts at
    // column 2048.
    EXPECT_EQ(caster.m_splits[0].m_tileWidth + caster.m_splits[1].m_tileWidth, FShadowManager::kTargetSize);
    EXPECT_EQ(caster.m_splits[1].m_tileX, FShadowManager::kTargetSize / 2);
    EXPECT_EQ(caster.m_splits[0].m_tileHeight, FShadowManager::kTargetSize);

    // A ground slab far wider than either split sees, casting from both sides
    // through the fixture's opaque pass.
    attachPrograms(0);
    m_fixture.m_material->m_remapFrom = getEngineSceneRenderPassType(2);
    m_fixture.m_material->m_remapTo = findOrCreateSceneRenderPassType("Opaque");
    // Without culling, the slab's faces are drawn whichever way they face the light.
    m_fixture.m_variant->m_sceneRenderPasses[0].m_shaders[0].m_passes[0].m_state.m_rasterDesc.CullMode = D3D11_CULL_NONE;
    PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
    ASSERT_NE(mesh, nullptr);
    bindCubeGeometry(mesh);
    // The cube reaches from -1 to 1, so the scale makes it 600 units wide and deep and 1 unit
    // thick, with its top at -0.5.
    PMeshInstance* ground =
        placeInstance(mesh, Matrix4::translation(Vector3(0.0f, -1.0f, 0.0f)) * Matrix4::scale(Vector3(300.0f, 0.5f, 300.0f)));
    ASSERT_NE(ground, nullptr);
    PMeshInstanceBounds bounds;
    bounds.attachTo(*ground);
    for (int axis = 0; axis < 3; ++axis) {
        // The bounds are given in the mesh's own space, before the scale: a minimum of -1 and a
        // size of 2 span the unscaled cube.
        bounds.m_min[axis] = -1.0f;
        bounds.m_size[axis] = 2.0f;
    }
    PArray<PMeshInstanceBounds*> casters;
    ASSERT_EQ(casters.resize(1), ZE_RESULT_NO_ERROR);
    casters[0] = &bounds;

    ASSERT_EQ(renderShadowMaps(caster, casters, m_renderer, nullptr, &m_camera, nullptr, nullptr), ZE_RESULT_NO_ERROR);
    // The work has to be run before the depths are read back from the target.
    run();
    const std::vector<std::uint32_t> depths = ZizuzTest::readDepthTexels(m_manager.m_target);
    // The size check is fatal because the loops below index the texels without a check of their
    // own.
    ASSERT_EQ(depths.size(), std::size_t{FShadowManager::kTargetSize} * FShadowManager::kTargetSize);
    for (std::uint32_t split = 0; split < 2; ++split) {
        const PShadowCaster::PShadowSplit& tile = caster.m_splits[split];
        std::uint64_t drawn = 0;
        for (std::uint32_t row = tile.m_tileY; row < tile.m_tileY + tile.m_tileHeight; ++row) {
            for (std::uint32_t column = tile.m_tileX; column < tile.m_tileX + tile.m_tileWidth; ++column) {
                // A texel still at the largest depth value counts as not drawn. Texels lie row by
                // row over the whole target, not per tile, so the second tile's first one has
                // index 2048.
                drawn += depths[std::size_t{row} * FShadowManager::kTargetSize + column] < ZizuzTest::kDepthTexelMax ? 1 : 0;
            }
        }
        // Each tile has 2048 * 4096 = 8388608 texels, and a single one left undrawn fails the
        // test.
        const std::uint64_t texels = std::uint64_t{tile.m_tileWidth} * tile.m_tileHeight;
        EXPECT_EQ(drawn, texels) << "split " << split << ": the ground fills its whole tile";
    }
}

}  // namespace
