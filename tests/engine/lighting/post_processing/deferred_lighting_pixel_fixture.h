// What the deferred lighters' pixel tests share: the lighter's effect and
// the test program that fills the G-buffer (a plane seen through a 64 x 64
// view whose camera is the identity), a shadow caster whose split has a
// map, engine lights made from the test's values, and the G-buffer read
// back as positions and normals the way the programs decode it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/d3d11/render_interface.h"
#include "engine/lighting/post_processing/deferred_lighting_base.h"
#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/render_target_base.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/lighting/post_processing/feature_level.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace ZizuzTest {

constexpr std::uint32_t kLitSize = 64;
// The depth the fill program packs into the normal-depth target's last two
// channels covers this distance.
constexpr float kLitDepthRange = 256.0f;

// A G-buffer pixel as the programs decode it, in view space.
struct GBufferPixel {
    Zizuz::Math::Vector3 m_normal{0.0f, 0.0f, 1.0f};
    Zizuz::Math::Vector3 m_position{0.0f, 0.0f, 0.0f};
    float m_depth = 0.0f;
};

// A wall 5 units ahead, turned toward the upper right.
inline Zizuz::Math::Vector4 tiltedWall() {
    const Zizuz::Math::Vector3 normal = Zizuz::Math::normalize(Zizuz::Math::Vector3(0.3f, 0.4f, 1.0f));
    return Zizuz::Math::Vector4(normal, -Zizuz::Math::dot(normal, Zizuz::Math::Vector3(0.0f, 0.0f, -5.0f)));
}

class DeferredLightingPixelFixture : public VulkanPostEffectFixture {
protected:
    // The lighter's effect from its description, the fill program's and the
    // camera; a subclass's SetUp calls it after the base's.
    void setUpLighting(const ZizuzTools::PostEffectDescription& lighterEffect) {
        using namespace Zizuz::PRendering;
        m_variant = ZizuzTools::buildPostEffect(m_cluster, lighterEffect);
        m_fillVariant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gbufferFillEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        ASSERT_NE(m_fillVariant, nullptr);
        m_fillMaterial = m_fillVariant->createMaterial(&m_cluster);
        ASSERT_NE(m_fillMaterial, nullptr);
        ASSERT_EQ(m_fillSet.m_set.setMaterial(0, m_fillMaterial), Zizuz::ZE_RESULT_NO_ERROR);
        m_camera.m_projectionMatrix = Zizuz::Math::Matrix4::perspective(1.0f, 1.0f, 0.5f, 100.0f);
        m_renderer.setCamera(&m_camera, 0);
        m_shadowMap = makeTarget(4, 4);
        ASSERT_EQ(m_caster.m_splits.resize(1), Zizuz::ZE_RESULT_NO_ERROR);
        m_caster.m_splits[0] = PShadowCaster::PShadowSplit();
        m_caster.m_splits[0].m_shadowMap = m_shadowMap;
    }
    // Runs what was recorded before the lighter (whose buffers it uses) goes.
    void tearDownLighting(std::unique_ptr<Zizuz::PPostProcessing::PDeferredLightingBase> lighter) {
        run();
        lighter.reset();
        setFeatureLevel(D3D_FEATURE_LEVEL_11_0);
        VulkanPostEffectFixture::TearDown();
    }
    float inverseP00() const { return 1.0f / m_camera.m_projectionMatrix.getElem(0, 0); }
    float inverseP11() const { return 1.0f / m_camera.m_projectionMatrix.getElem(1, 1); }

    void setFill(const char* name, const Zizuz::Math::Vector4& value) {
        const float values[4] = {value.getX(), value.getY(), value.getZ(), value.getW()};
        ASSERT_EQ(Zizuz::PPostProcessing::setParameterValue(m_fillMaterial, findMaterialParameter(m_fillVariant, name), values,
                                                             sizeof values),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The plane, its colour, the unprojection and the shadow mask's left
    // half into the fill program.
    void setFillScene(const Zizuz::Math::Vector4& plane, const Zizuz::Math::Vector4& albedo, float shadowLeft) {
        setFill("FillPlane", plane);
        setFill("FillColour", albedo);
        setFill("FillInvProjXY", Zizuz::Math::Vector4(inverseP00(), inverseP11(), kLitSize, kLitSize));
        setFill("FillShadowLeft", Zizuz::Math::Vector4(shadowLeft, shadowLeft, shadowLeft, shadowLeft));
    }
    void fillPass(const char* technique, std::uint32_t clearFlags) {
        m_renderer.m_sceneRenderPass = Zizuz::PPostProcessing::findTechnique(technique);
        Zizuz::PPostProcessing::PSceneGuard scene(m_renderer, clearFlags);
        ASSERT_EQ(scene.result(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PPostProcessing::drawFullScreenTriangle(m_renderer, &m_fillSet.m_set), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(scene.end(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // The shadow mask's left half from the fill program.
    void fillShadowMask(Zizuz::PPostProcessing::PDeferredLightingBase& lighter) {
        ASSERT_EQ(Zizuz::PPostProcessing::bindOutput(m_renderer, lighter.getShadowTarget()), Zizuz::ZE_RESULT_NO_ERROR);
        fillPass("FillShadowMask", 0);
        ASSERT_EQ(m_renderer.setColourTarget(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR);
    }

    // The lighter made below feature level 11 when the per-light path is
    // wanted (the tiled one needs compute), checked for the path it took.
    template <typename Make>
    auto& makeLighterFor(bool tiled, Make&& make) {
        if (!tiled) {
            setFeatureLevel(D3D_FEATURE_LEVEL_10_0);
        }
        auto& lighter = make();
        setFeatureLevel(D3D_FEATURE_LEVEL_11_0);
        EXPECT_EQ(lighter.m_tiledEnabled, tiled);
        return lighter;
    }
    // The lighter's frame into a new output, over a new colour input and
    // that depth target of the caller's (none: null).
    Zizuz::PRendering::PRenderTarget* renderLit(Zizuz::PPostProcessing::PDeferredLightingBase& lighter,
                                                Zizuz::PRendering::PRenderTarget* callersDepth) {
        Zizuz::PPostProcessing::PPostEffectInputs inputs;
        inputs.m_colour = makeTarget(kLitSize, kLitSize);
        inputs.m_depth = callersDepth;
        Zizuz::PRendering::PRenderTarget* output = makeTarget(kLitSize, kLitSize);
        EXPECT_EQ(lighter.render(m_renderer, inputs, output), Zizuz::ZE_RESULT_NO_ERROR);
        return output;
    }

    // A depth target of the caller's, cleared to that depth.
    Zizuz::PRendering::PRenderTarget* makeClearedDepth(float depth) {
        Zizuz::PRendering::PRenderTarget* target = makeTarget(kLitSize, kLitSize, "DEPTH24S8");
        Zizuz::PRendering::PRenderTargetBindingRecord binding;
        Zizuz::PRendering::initRenderTargetBinding(binding, target, 0);
        EXPECT_EQ(m_renderer.setDepthTarget(&binding), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setClearDepth(depth), Zizuz::ZE_RESULT_NO_ERROR);
        {
            Zizuz::PPostProcessing::PSceneGuard clear(m_renderer, 2);
            EXPECT_EQ(clear.end(), Zizuz::ZE_RESULT_NO_ERROR);
        }
        EXPECT_EQ(m_renderer.setClearDepth(1.0f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_renderer.setDepthTarget(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        return target;
    }
    // The 24 depth bits of a texel of a depth target read back.
    static std::uint32_t depthAt(const Image& image, std::uint32_t x, std::uint32_t y) {
        std::uint32_t texel = 0;
        std::memcpy(&texel, image.at(x, y), 4);
        return texel & 0xFFFFFFu;
    }

    // An engine light of that type whose +Z is the axis (it shines the
    // other way), kept until the next clearLights.
    Zizuz::PRendering::PLight& addLight(Zizuz::PRendering::PLightType* type, const Zizuz::Math::Vector3& position,
                                        const Zizuz::Math::Vector3& axis, const Zizuz::Math::Vector3& colour, float inner,
                                        float outer, float innerCone, float outerCone, bool shadowed) {
        using namespace Zizuz::Math;
        m_engineLights.push_back(std::make_unique<Zizuz::PRendering::PLight>());
        m_matrices.push_back(std::make_unique<Zizuz::PWorldMatrix>());
        Zizuz::PRendering::PLight& made = *m_engineLights.back();
        made.m_lightType = type;
        const Vector3 z = normalize(axis);
        const Vector3 helper = std::fabs(z.getY()) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
        const Vector3 x = normalize(cross(helper, z));
        const Vector3 y = cross(z, x);
        m_matrices.back()->setMatrix(Matrix4(Vector4(x, 0.0f), Vector4(y, 0.0f), Vector4(z, 0.0f), Vector4(position, 1.0f)));
        made.setLocalToWorldMatrix(m_matrices.back().get());
        made.setColorRGBA(colour.getX(), colour.getY(), colour.getZ(), 1.0f);
        made.setIntensity(1.0f);
        made.setRange(inner, outer);
        made.setInnerConeAngle(innerCone);
        made.setOuterConeAngle(outerCone);
        made.m_shadowCaster = shadowed ? &m_caster : nullptr;
        m_lightPointers.push_back(&made);
        return made;
    }
    void clearLights() {
        m_lightPointers.clear();
        m_engineLights.clear();
        m_matrices.clear();
    }
    // The lights added since clearLights, chosen by the lighter.
    void selectAddedLights(Zizuz::PPostProcessing::PDeferredLightingBase& lighter) {
        lighter.selectLights(m_lightPointers.data(), static_cast<std::uint32_t>(m_lightPointers.size()), nullptr);
    }

    // The pixel's normal and view-space position from the normal-depth
    // target read back.
    GBufferPixel gbufferPixel(const Image& normalDepth, std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* nd = normalDepth.at(x, y);
        GBufferPixel pixel;
        const float nx = nd[0] / 255.0f * 2.0f - 1.0f;
        const float ny = nd[1] / 255.0f * 2.0f - 1.0f;
        pixel.m_normal = Zizuz::Math::Vector3(nx, ny, std::sqrt(std::clamp(1.0f - nx * nx - ny * ny, 0.0f, 1.0f)));
        pixel.m_depth = (nd[2] * 256.0f + nd[3]) / 65535.0f * kLitDepthRange;
        const float ndcX = (x + 0.5f) / kLitSize * 2.0f - 1.0f;
        const float ndcY = 1.0f - (y + 0.5f) / kLitSize * 2.0f;
        pixel.m_position =
            Zizuz::Math::Vector3(ndcX * inverseP00() * pixel.m_depth, ndcY * inverseP11() * pixel.m_depth, -pixel.m_depth);
        return pixel;
    }

    Zizuz::PRendering::PEffectVariant* m_variant = nullptr;
    Zizuz::PRendering::PEffectVariant* m_fillVariant = nullptr;
    Zizuz::PRendering::PMaterial* m_fillMaterial = nullptr;
    Zizuz::PPostProcessing::PSingleMaterialSet m_fillSet;
    Zizuz::PRendering::PRenderTarget* m_shadowMap = nullptr;
    Zizuz::PRendering::PShadowCaster m_caster;
    std::vector<std::unique_ptr<Zizuz::PRendering::PLight>> m_engineLights;
    std::vector<std::unique_ptr<Zizuz::PWorldMatrix>> m_matrices;
    std::vector<Zizuz::PRendering::PLight*> m_lightPointers;
};

}  // namespace ZizuzTest
