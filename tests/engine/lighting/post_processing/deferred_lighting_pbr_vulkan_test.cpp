// The PBR deferred lighter on the Vulkan device: a test program fills the
// G-buffer (a lit plane with its reflectance and roughness) through
// bindGBuffer, the lighter lights it, and every pixel is compared with the
// test's own evaluation of the lighting from the G-buffer read back:
// diffuse and specular apart on a rough and a smooth plane, the tiled and
// the one-light-at-a-time paths, and a rectangle light with its shape drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d11/render_interface.h"
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/lighting/post_processing/feature_level.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;
using ZizuzTest::Image;

constexpr std::uint32_t kSize = 64;
constexpr float kDepthRange = 256.0f;
constexpr float kPi = 3.14159265f;

float saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Vector3 saturate(const Vector3& value) {
    return Vector3(saturate(value.getX()), saturate(value.getY()), saturate(value.getZ()));
}

Vector3 times(const Vector3& a, const Vector3& b) {
    return Vector3(a.getX() * b.getX(), a.getY() * b.getY(), a.getZ() * b.getZ());
}

// One light as the test sees it (the view is the identity).
struct TestLight {
    const char* m_type = "PointLight";
    Vector3 m_position{0.0f, 0.0f, 0.0f};
    // The light's +Z axis: it shines the other way.
    Vector3 m_axis{0.0f, 0.0f, 1.0f};
    Vector3 m_colour{1.0f, 1.0f, 1.0f};
    float m_inner = 0.0f;
    float m_outer = 10.0f;
    float m_innerCone = 0.0f;
    float m_outerCone = 0.5f;
    float m_halfWidth = 1.0f;
    float m_halfHeight = 1.0f;
    bool m_shadowed = false;
};

struct Scene {
    Vector4 m_plane{0.0f, 0.0f, 1.0f, 5.0f};
    Vector4 m_albedo{0.6f, 0.5f, 0.4f, 1.0f};
    // Reflectance at normal incidence and roughness.
    Vector4 m_specularRough{0.5f, 0.5f, 0.5f, 0.5f};
    float m_shadowLeft = 1.0f;
    std::vector<TestLight> m_lights;
    float m_fogNear = 20.0f;
    float m_fogFar = 100.0f;
    float m_fogAmount = 0.0f;
    Vector3 m_fogColour{0.0f, 0.0f, 0.0f};
};

struct Light {
    Vector3 m_diffuse{0.0f, 0.0f, 0.0f};
    Vector3 m_specular{0.0f, 0.0f, 0.0f};
};

// The G-buffer of one pixel as the programs read it.
struct Surface {
    Vector3 m_albedo;
    Vector3 m_normal;
    Vector3 m_position;
    float m_depth = 0.0f;
    Vector3 m_reflectance;
    float m_roughness = 0.0f;
    float m_shadow = 1.0f;
};

// The PBR lighting of a surface, as the programs compute it.
void addLight(Light& light, const Surface& surface, const Vector3& toLight, const Vector3& radiance) {
    const float facing = saturate(Math::dot(surface.m_normal, toLight));
    if (facing <= 0.0f) {
        return;
    }
    const Vector3 toViewer = Math::normalize(-surface.m_position);
    const Vector3 halfway = Math::normalize(toLight + toViewer);
    const float nh = saturate(Math::dot(surface.m_normal, halfway));
    const float vh = saturate(Math::dot(toViewer, halfway));
    const float alpha = std::max(surface.m_roughness * surface.m_roughness, 0.002f);
    const float alpha2 = alpha * alpha;
    const float spread = nh * nh * (alpha2 - 1.0f) + 1.0f;
    const float distribution = alpha2 / (kPi * spread * spread);
    const float schlick = std::pow(1.0f - vh, 5.0f);
    const Vector3 fresnel = surface.m_reflectance + (Vector3(1.0f, 1.0f, 1.0f) - surface.m_reflectance) * schlick;
    light.m_diffuse = light.m_diffuse + radiance * facing;
    light.m_specular = light.m_specular + times(radiance * (facing * distribution * 0.25f), fresnel);
}

Light evaluate(const Scene& scene, const Surface& surface) {
    Light light;
    for (const TestLight& test : scene.m_lights) {
        const float shadow = test.m_shadowed ? surface.m_shadow : 1.0f;
        const Vector3 axis = Math::normalize(test.m_axis);
        const std::string type = test.m_type;
        if (type == "DirectionalLight") {
            addLight(light, surface, axis, test.m_colour * shadow);
            continue;
        }
        Vector3 at = test.m_position;
        if (type == "AreaRectangleLight") {
            // The nearest point of the rectangle stands for it.
            const Vector3 helper = std::fabs(axis.getY()) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
            const Vector3 x = Math::normalize(Math::cross(helper, axis)) * test.m_halfWidth;
            const Vector3 y = Math::cross(axis, Math::normalize(Math::cross(helper, axis))) * test.m_halfHeight;
            const Vector3 offset = surface.m_position - at;
            at = at + x * std::clamp(Math::dot(offset, x) / Math::dot(x, x), -1.0f, 1.0f) +
                 y * std::clamp(Math::dot(offset, y) / Math::dot(y, y), -1.0f, 1.0f);
        }
        const Vector3 toLight = at - surface.m_position;
        const float distance = Math::length(toLight);
        if (distance >= test.m_outer) {
            continue;
        }
        float attenuation = test.m_outer > test.m_inner ? saturate((test.m_outer - distance) / (test.m_outer - test.m_inner)) : 1.0f;
        if (type == "SpotLight") {
            const float cosInner = std::cos(test.m_innerCone);
            const float cosOuter = std::cos(std::max(test.m_outerCone, test.m_innerCone + 0.000001f));
            const float cosAngle = Math::dot(Math::normalize(surface.m_position - test.m_position), -axis);
            attenuation *= saturate((cosAngle - cosOuter) / (cosInner - cosOuter));
        }
        addLight(light, surface, toLight * (1.0f / distance), test.m_colour * (attenuation * shadow));
    }
    return light;
}

class DeferredLightingPBRPixels : public ZizuzTest::VulkanPostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::VulkanPostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::deferredLightingPBREffectDescription());
        m_fillVariant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gbufferFillEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        ASSERT_NE(m_fillVariant, nullptr);
        m_fillMaterial = m_fillVariant->createMaterial(&m_cluster);
        ASSERT_NE(m_fillMaterial, nullptr);
        ASSERT_EQ(m_fillSet.m_set.setMaterial(0, m_fillMaterial), ZE_RESULT_NO_ERROR);
        m_camera.m_projectionMatrix = Matrix4::perspective(1.0f, 1.0f, 0.5f, 100.0f);
        m_renderer.setCamera(&m_camera, 0);
        m_shadowMap = makeTarget(4, 4);
        ASSERT_EQ(m_caster.m_splits.resize(1), ZE_RESULT_NO_ERROR);
        m_caster.m_splits[0] = PShadowCaster::PShadowSplit();
        m_caster.m_splits[0].m_shadowMap = m_shadowMap;
    }
    void TearDown() override {
        run();
        m_lighter.reset();
        ZizuzTest::setFeatureLevel(D3D_FEATURE_LEVEL_11_0);
        ZizuzTest::VulkanPostEffectFixture::TearDown();
    }
    float inverseP00() const { return 1.0f / m_camera.m_projectionMatrix.getElem(0, 0); }
    float inverseP11() const { return 1.0f / m_camera.m_projectionMatrix.getElem(1, 1); }

    void setFill(const char* name, const Vector4& value) {
        const float values[4] = {value.getX(), value.getY(), value.getZ(), value.getW()};
        ASSERT_EQ(setParameterValue(m_fillMaterial, findMaterialParameter(m_fillVariant, name), values, sizeof values), ZE_RESULT_NO_ERROR);
    }
    void fillPass(const char* technique, std::uint32_t clearFlags) {
        m_renderer.m_sceneRenderPass = findTechnique(technique);
        PSceneGuard scene(m_renderer, clearFlags);
        ASSERT_EQ(scene.result(), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(drawFullScreenTriangle(m_renderer, &m_fillSet.m_set), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(scene.end(), ZE_RESULT_NO_ERROR);
    }
    void fillGBuffer(PDeferredLightingPBR& lighter, const Scene& scene) {
        setFill("FillPlane", scene.m_plane);
        setFill("FillColour", scene.m_albedo);
        setFill("FillInvProjXY", Vector4(inverseP00(), inverseP11(), kSize, kSize));
        setFill("FillShadowLeft", Vector4(scene.m_shadowLeft, scene.m_shadowLeft, scene.m_shadowLeft, scene.m_shadowLeft));
        setFill("FillSpecularRough", scene.m_specularRough);
        ASSERT_EQ(lighter.bindGBuffer(m_renderer, false), ZE_RESULT_NO_ERROR);
        // The depth cleared to the far plane: the area lights' shapes are
        // tested against it.
        fillPass("FillGBufferPBR", 2);
        ASSERT_EQ(lighter.unbindGBuffer(m_renderer), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(bindOutput(m_renderer, lighter.getShadowTarget()), ZE_RESULT_NO_ERROR);
        fillPass("FillShadowMask", 0);
        ASSERT_EQ(m_renderer.setColourTarget(nullptr, 0), ZE_RESULT_NO_ERROR);
    }
    PDeferredLightingPBR& makeLighter(const Scene& scene) {
        m_lighter = std::make_unique<PDeferredLightingPBR>();
        m_lighter->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderLightMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderShadowMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderLightEmissiveMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_fogNearDistance = scene.m_fogNear;
        m_lighter->m_fogDistance = scene.m_fogFar;
        m_lighter->m_fogAmount = scene.m_fogAmount;
        m_lighter->m_fogColor = Vector4(scene.m_fogColour, 1.0f);
        EXPECT_EQ(m_lighter->initialize(kSize, kSize), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_lighter->updateMaterials(), ZE_RESULT_NO_ERROR);
        return *m_lighter;
    }
    void gather(PDeferredLightingPBR& lighter, const Scene& scene) {
        m_engineLights.clear();
        m_matrices.clear();
        std::vector<PLight*> pointers;
        for (const TestLight& light : scene.m_lights) {
            m_engineLights.push_back(std::make_unique<PLight>());
            m_matrices.push_back(std::make_unique<PWorldMatrix>());
            PLight& made = *m_engineLights.back();
            for (std::uint32_t index = 0; index < kLightTypeCount; ++index) {
                if (std::strcmp(getBuiltInLightType(index)->getName(), light.m_type) == 0) {
                    made.m_lightType = getBuiltInLightType(index);
                }
            }
            const Vector3 z = Math::normalize(light.m_axis);
            const Vector3 helper = std::fabs(z.getY()) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
            const Vector3 x = Math::normalize(Math::cross(helper, z));
            const Vector3 y = Math::cross(z, x);
            m_matrices.back()->setMatrix(Matrix4(Vector4(x, 0.0f), Vector4(y, 0.0f), Vector4(z, 0.0f), Vector4(light.m_position, 1.0f)));
            made.setLocalToWorldMatrix(m_matrices.back().get());
            made.setColorRGBA(light.m_colour.getX(), light.m_colour.getY(), light.m_colour.getZ(), 1.0f);
            made.setRange(light.m_inner, light.m_outer);
            made.setInnerConeAngle(light.m_innerCone);
            made.setOuterConeAngle(light.m_outerCone);
            made.m_areaHalfWidth = light.m_halfWidth;
            made.m_areaHalfHeight = light.m_halfHeight;
            made.m_shadowCaster = light.m_shadowed ? &m_caster : nullptr;
            pointers.push_back(&made);
        }
        lighter.selectLights(pointers.data(), static_cast<std::uint32_t>(pointers.size()), nullptr);
    }

    struct Frame {
        Image m_output;
        Image m_colour;
        Image m_normalDepth;
        Image m_specularRough;
        Image m_diffuse;
        Image m_specular;
    };
    Frame light(const Scene& scene, bool tiled, bool renderLights = false) {
        if (!tiled) {
            ZizuzTest::setFeatureLevel(D3D_FEATURE_LEVEL_10_0);
        }
        PDeferredLightingPBR& lighter = makeLighter(scene);
        ZizuzTest::setFeatureLevel(D3D_FEATURE_LEVEL_11_0);
        EXPECT_EQ(lighter.m_tiledEnabled, tiled);
        lighter.m_renderLights = renderLights;
        fillGBuffer(lighter, scene);
        gather(lighter, scene);
        PPostEffectInputs inputs;
        inputs.m_colour = makeTarget(kSize, kSize);
        PRenderTarget* output = makeTarget(kSize, kSize);
        EXPECT_EQ(lighter.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
        Frame frame;
        frame.m_output = readBack(output);
        frame.m_colour = readBack(lighter.m_colorTarget);
        frame.m_normalDepth = readBack(lighter.m_normalDepthTarget);
        frame.m_specularRough = readBack(lighter.m_specularRoughnessTarget);
        if (!tiled) {
            frame.m_diffuse = readBack(lighter.m_diffuseTarget);
            frame.m_specular = readBack(lighter.m_specularTarget);
        }
        return frame;
    }

    Surface surfaceAt(const Scene& scene, const Frame& frame, std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* c = frame.m_colour.at(x, y);
        const std::uint8_t* nd = frame.m_normalDepth.at(x, y);
        const std::uint8_t* sr = frame.m_specularRough.at(x, y);
        Surface surface;
        surface.m_albedo = Vector3(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
        const float nx = nd[0] / 255.0f * 2.0f - 1.0f;
        const float ny = nd[1] / 255.0f * 2.0f - 1.0f;
        surface.m_normal = Vector3(nx, ny, std::sqrt(saturate(1.0f - nx * nx - ny * ny)));
        surface.m_depth = (nd[2] * 256.0f + nd[3]) / 65535.0f * kDepthRange;
        const float ndcX = (x + 0.5f) / kSize * 2.0f - 1.0f;
        const float ndcY = 1.0f - (y + 0.5f) / kSize * 2.0f;
        surface.m_position = Vector3(ndcX * inverseP00() * surface.m_depth, ndcY * inverseP11() * surface.m_depth, -surface.m_depth);
        surface.m_reflectance = Vector3(sr[0] / 255.0f, sr[1] / 255.0f, sr[2] / 255.0f);
        surface.m_roughness = sr[3] / 255.0f;
        surface.m_shadow = x < kSize / 2 ? scene.m_shadowLeft : 1.0f;
        return surface;
    }
    Vector3 shadedAt(const Scene& scene, const Frame& frame, std::uint32_t x, std::uint32_t y) const {
        const Surface surface = surfaceAt(scene, frame, x, y);
        const Light light = evaluate(scene, surface);
        const Vector3 lit = times(surface.m_albedo, light.m_diffuse) + light.m_specular;
        const float fog = saturate((surface.m_depth - scene.m_fogNear) / std::max(scene.m_fogFar - scene.m_fogNear, 0.0001f)) *
                          scene.m_fogAmount;
        return lit * (1.0f - fog) + scene.m_fogColour * fog;
    }
    // Every pixel the test takes within 2 of its value; the count of those
    // brighter than black by more than 8.
    std::uint32_t compare(const std::string& name, const Image& image, const std::function<bool(std::uint32_t, std::uint32_t, Vector3*)>& expected) {
        keepPng(name, image);
        if (image.m_width != kSize) {
            ADD_FAILURE() << name << ": nothing read back";
            return 0;
        }
        std::uint32_t wrong = 0;
        std::uint32_t lit = 0;
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                Vector3 value;
                if (!expected(x, y, &value)) {
                    continue;
                }
                const Vector3 clamped = saturate(value);
                const float channels[3] = {clamped.getX(), clamped.getY(), clamped.getZ()};
                for (std::uint32_t c = 0; c < 3; ++c) {
                    const int want = static_cast<int>(std::lround(channels[c] * 255.0f));
                    if (std::abs(image.at(x, y)[c] - want) > 2 && wrong++ < 5) {
                        ADD_FAILURE() << name << " at " << x << ", " << y << " channel " << c << ": " << int(image.at(x, y)[c])
                                      << " instead of " << want;
                    }
                }
                lit += image.at(x, y)[0] > 8 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0u) << name;
        return lit;
    }
    std::uint32_t checkShaded(const std::string& name, const Scene& scene, const Frame& frame) {
        return compare(name, frame.m_output, [&](std::uint32_t x, std::uint32_t y, Vector3* value) {
            *value = shadedAt(scene, frame, x, y);
            return true;
        });
    }

    PEffectVariant* m_variant = nullptr;
    PEffectVariant* m_fillVariant = nullptr;
    PMaterial* m_fillMaterial = nullptr;
    PSingleMaterialSet m_fillSet;
    PRenderTarget* m_shadowMap = nullptr;
    PShadowCaster m_caster;
    std::unique_ptr<PDeferredLightingPBR> m_lighter;
    std::vector<std::unique_ptr<PLight>> m_engineLights;
    std::vector<std::unique_ptr<PWorldMatrix>> m_matrices;
};

Vector4 tiltedWall() {
    const Vector3 normal = Math::normalize(Vector3(0.3f, 0.4f, 1.0f));
    return Vector4(normal, -Math::dot(normal, Vector3(0.0f, 0.0f, -5.0f)));
}

TEST_F(DeferredLightingPBRPixels, DiffuseAndSpecularLightAreKeptApartOnRoughAndSmoothPlanes) {
    std::uint32_t highlights[2] = {};
    for (std::uint32_t smooth = 0; smooth < 2; ++smooth) {
        Scene scene;
        scene.m_plane = tiltedWall();
        scene.m_specularRough = Vector4(0.3f, 0.3f, 0.3f, smooth != 0 ? 0.25f : 0.9f);
        scene.m_lights.push_back({"PointLight", Vector3(0.3f, -0.2f, -3.5f), Vector3(0, 0, 1), Vector3(0.6f, 0.5f, 0.4f), 1.0f, 4.0f});
        const std::string suffix = smooth != 0 ? "smooth" : "rough";
        const Frame frame = light(scene, false);
        auto part = [&](bool specular) {
            return [&, specular](std::uint32_t x, std::uint32_t y, Vector3* value) {
                const Light lit = evaluate(scene, surfaceAt(scene, frame, x, y));
                *value = specular ? lit.m_specular : lit.m_diffuse;
                return true;
            };
        };
        EXPECT_GT(compare("pbr_diffuse_" + suffix, frame.m_diffuse, part(false)), kSize * kSize / 10);
        compare("pbr_specular_" + suffix, frame.m_specular, part(true));
        checkShaded("pbr_classic_" + suffix, scene, frame);
        checkShaded("pbr_tiled_" + suffix, scene, light(scene, true));
        // The highlight: pixels whose specular light passes a half.
        for (std::uint32_t at = 0; at < kSize * kSize; ++at) {
            highlights[smooth] += frame.m_specular.m_texels[at * 4] > 128 ? 1 : 0;
        }
    }
    EXPECT_EQ(highlights[0], 0u) << "a rough plane spreads the light";
    EXPECT_GT(highlights[1], 0u) << "a smooth plane shows a highlight";
}

TEST_F(DeferredLightingPBRPixels, TheTiledAndTheOneLightAtATimePathsGiveOneImage) {
    Scene scene;
    scene.m_plane = tiltedWall();
    scene.m_shadowLeft = 0.25f;
    scene.m_fogNear = 4.0f;
    scene.m_fogFar = 12.0f;
    scene.m_fogAmount = 0.5f;
    scene.m_fogColour = Vector3(0.2f, 0.3f, 0.5f);
    scene.m_lights.push_back({"PointLight", Vector3(-1.2f, 0.8f, -3.8f), Vector3(0, 0, 1), Vector3(0.5f, 0.2f, 0.1f), 0.5f, 3.0f});
    TestLight spot{"SpotLight", Vector3(0.5f, 0.5f, -1.0f), Vector3(-0.1f, -0.1f, 1.0f), Vector3(0.2f, 0.5f, 0.2f), 1.0f, 8.0f, 0.15f, 0.3f};
    spot.m_shadowed = true;
    scene.m_lights.push_back(spot);
    TestLight sun{"DirectionalLight", Vector3(0, 0, 0), Vector3(0.4f, 0.2f, 1.0f), Vector3(0.15f, 0.15f, 0.2f)};
    scene.m_lights.push_back(sun);
    TestLight panel{"AreaRectangleLight", Vector3(0.8f, -0.8f, -4.0f), Vector3(0.2f, 0.1f, 1.0f), Vector3(0.3f, 0.2f, 0.4f), 0.2f, 2.5f};
    panel.m_halfWidth = 0.6f;
    panel.m_halfHeight = 0.3f;
    scene.m_lights.push_back(panel);
    const Frame tiled = light(scene, true);
    const Frame classic = light(scene, false);
    EXPECT_GT(checkShaded("pbr_paths_tiled", scene, tiled), kSize * kSize / 10);
    checkShaded("pbr_paths_classic", scene, classic);
    std::uint32_t differing = 0;
    for (std::size_t at = 0; at < tiled.m_output.m_texels.size(); ++at) {
        differing += at % 4 != 3 && std::abs(tiled.m_output.m_texels[at] - classic.m_output.m_texels[at]) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

TEST_F(DeferredLightingPBRPixels, ARectangleLightsTheWallAndItsShapeIsDrawnWhereItStands) {
    Scene scene;
    scene.m_plane = Vector4(0.0f, 0.0f, 1.0f, 5.0f);
    TestLight panel{"AreaRectangleLight", Vector3(0.0f, 0.0f, -3.0f), Vector3(0, 0, 1), Vector3(0.9f, 0.7f, 0.3f), 0.5f, 4.0f};
    panel.m_halfWidth = 0.5f;
    panel.m_halfHeight = 0.25f;
    scene.m_lights.push_back(panel);
    const Frame frame = light(scene, true, true);
    // The shape's pixels: the rectangle seen at depth 3; its edges are
    // left out.
    auto inside = [&](std::uint32_t x, std::uint32_t y, float margin) {
        const float ndcX = (x + 0.5f) / kSize * 2.0f - 1.0f;
        const float ndcY = 1.0f - (y + 0.5f) / kSize * 2.0f;
        const float px = std::fabs(ndcX * inverseP00() * 3.0f);
        const float py = std::fabs(ndcY * inverseP11() * 3.0f);
        return px < panel.m_halfWidth + margin && py < panel.m_halfHeight + margin;
    };
    std::uint32_t shape = 0;
    compare("pbr_rectangle_shape", frame.m_output, [&](std::uint32_t x, std::uint32_t y, Vector3* value) {
        if (inside(x, y, 0.08f) && !inside(x, y, -0.08f)) {
            return false;
        }
        if (inside(x, y, 0.0f)) {
            ++shape;
            *value = panel.m_colour;
        } else {
            *value = shadedAt(scene, frame, x, y);
        }
        return true;
    });
    EXPECT_GT(shape, 20u) << "the shape covers pixels of its own";
    // Without m_renderLights the wall shows through.
    const Frame plain = light(scene, true, false);
    EXPECT_GT(checkShaded("pbr_rectangle_lit", scene, plain), kSize * kSize / 10);
}

}  // namespace
