// The classic deferred lighter on the Vulkan device: a test program fills
// the G-buffer with a lit plane through bindGBuffer, the lighter lights it,
// and every pixel is compared with the test's own computation of the
// lighting from the G-buffer read back (ambient, point, spot cone edge,
// directional with a masked shadow channel, fog), on the tiled path (the
// direct composite, then the composite after a capture) and on the
// light-volume path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/d3d11/render_interface.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/lighting/post_processing/feature_level.h"
#include "tests/engine/lighting/post_processing/deferred_lighting_pixel_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;
using ZizuzTest::Image;

using ZizuzTest::kLitSize;

// Each scene takes one path through the fixture: makeLighter turns the Scene into a configured
// lighter, an instant light capture may come first, the G-buffer and shadow mask are filled, the
// lights are gathered, and the lit output is read back. The expected picture starts from the
// G-buffer bytes of the same render, so rounding in the targets affects both sides alike. light()
// gives the images, check() adds the per-pixel comparison, and lightWithCallersDepth() serves the
// depth tests. These share m_lighter, which each new lighter replaces, and m_antiAliased, which
// must be set before the lighter is made.
struct Rgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator*(float s) const { return {r * s, g * s, b * s}; }
};

float saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// One light as the test sees it, in view space (the view is the identity).
struct TestLight {
    // The initialiser lists in the tests fill these fields by position: kind, position, axis,
    // colour, inner and outer range, inner and outer cone, shadowed. Fields left off the end keep
    // the defaults here, so inserting or reordering a field changes what the lists mean.
    enum Kind { kPoint, kSpot, kDirectional } m_kind = kPoint;
    Vector3 m_position{0.0f, 0.0f, 0.0f};
    // The light's +Z axis: it shines the other way.
    Vector3 m_axis{0.0f, 0.0f, 1.0f};
    Rgb m_colour;
    float m_inner = 0.0f;
    float m_outer = 10.0f;
    // Cone angles are half angles in radians, measured from the axis, and are compared through
    // their cosines. Only spot lights use them.
    float m_innerCone = 0.0f;
    float m_outerCone = 0.5f;
    bool m_shadowed = false;
};

// The scene: a plane, its colour, the lights, ambient and fog.
struct Scene {
    // The plane is a normal and an offset with dot(normal, p) + w = 0. The default, (0, 0, 1, 5),
    // is therefore the wall z = -5, facing a viewer who looks down -Z.
    Vector4 m_plane{0.0f, 0.0f, 1.0f, 5.0f};
    Vector4 m_albedo{0.8f, 0.6f, 0.4f, 1.0f};
    // The shadow mask's value in the left half of the picture; the right half counts as 1,
    // unshadowed. Only lights with m_shadowed are scaled by it.
    float m_shadowLeft = 1.0f;
    std::vector<TestLight> m_lights;
    Rgb m_ambient{0.2f, 0.2f, 0.2f};
    float m_fogNear = 20.0f;
    float m_fogFar = 100.0f;
    // At the default 0 the fog has no effect, whatever the two distances are.
    float m_fogAmount = 0.0f;
    Rgb m_fogColour;
    // Appended by the test program during a capture when its range is not 0.
    TestLight m_instant{TestLight::kPoint, Vector3(0.0f, 0.0f, 0.0f), Vector3(0, 0, 1), {0.0f, 0.0f, 0.0f}, 0.0f, 0.0f};
    // The fill program's technique; with "FillGBufferEdge" the samples on
    // the positive side of the screen line m_edge take m_edgeColour.
    const char* m_fill = "FillGBuffer";
    // The line is x * u + y * v + z over picture coordinates from 0 to 1. The default gives -1
    // everywhere, so no sample takes m_edgeColour.
    Vector4 m_edge{0.0f, 0.0f, -1.0f, 0.0f};
    Vector4 m_edgeColour{0.0f, 0.0f, 0.0f, 1.0f};
};

class DeferredLightingPixels : public ZizuzTest::DeferredLightingPixelFixture {
protected:
    void SetUp() override {
        ZizuzTest::DeferredLightingPixelFixture::SetUp();
        setUpLighting(ZizuzTools::deferredLightingEffectDescription());
    }
    // The lighter is moved out here because a member of the fixture would otherwise be destroyed
    // only after TearDown has finished.
    void TearDown() override { tearDownLighting(std::move(m_lighter)); }

    // The test program's G-buffer and shadow mask.
    void fillGBuffer(PDeferredLighting& lighter, const Scene& scene, const char* technique) {
        // The fill program's parameters are set before its pass is drawn. A failing ASSERT leaves
        // only this method: the calling light() goes on, and the test is already marked as failed.
        setFillScene(scene.m_plane, scene.m_albedo, scene.m_shadowLeft);
        setFill("FillEdge", scene.m_edge);
        setFill("FillEdgeColour", scene.m_edgeColour);
        ASSERT_EQ(lighter.bindGBuffer(m_renderer, false), ZE_RESULT_NO_ERROR);
        fillPass(technique, 0);
        ASSERT_EQ(lighter.unbindGBuffer(m_renderer), ZE_RESULT_NO_ERROR);
        // The shadow mask is filled only after the G-buffer is unbound, as a separate step with
        // its own target.
        fillShadowMask(lighter);
    }
    // The test program's draw that appends one instant light.
    void appendInstantLight(const TestLight& light, PStructuredBuffer* buffer) {
        ASSERT_NE(buffer, nullptr);
        // Position and outer range share one vector, and the colour takes another. The kind, inner
        // range, cones and shadow flag are not passed on, although expectedAt reads them from
        // m_instant, so those fields must agree with what the fill program appends.
        setFill("FillInstantLight", Vector4(light.m_position, light.m_outer));
        setFill("FillInstantColour", Vector4(light.m_colour.r, light.m_colour.g, light.m_colour.b, 1.0f));
        PShaderParameterCaptureBufferRWStructuredBuffer record;
        record.m_rwStructuredBuffer = buffer;
        ASSERT_EQ(setParameterValue(m_fillMaterial, findMaterialParameter(m_fillVariant, "FillInstantLights"), &record, sizeof record),
                  ZE_RESULT_NO_ERROR);
        // The technique is chosen through the renderer's m_sceneRenderPass, so it is set before
        // the dispatch. A single thread group is dispatched.
        m_renderer.m_sceneRenderPass = findTechnique("FillInstantLights");
        ASSERT_EQ(m_renderer.dispatchCompute(m_fillVariant, m_fillMaterial->m_parameterBuffer, 1, 1, 1), ZE_RESULT_NO_ERROR);
    }
    PDeferredLighting& makeLighter(const Scene& scene) {
        // Assigning the new lighter destroys the previous one, so a reference returned earlier is
        // dead after the next call. Images already read back are not affected.
        m_lighter = std::make_unique<PDeferredLighting>();
        m_lighter->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_ambientColor = Vector4(scene.m_ambient.r, scene.m_ambient.g, scene.m_ambient.b, 1.0f);
        m_lighter->m_fogNearDistance = scene.m_fogNear;
        m_lighter->m_fogDistance = scene.m_fogFar;
        m_lighter->m_fogAmount = scene.m_fogAmount;
        m_lighter->m_fogColor = Vector4(scene.m_fogColour.r, scene.m_fogColour.g, scene.m_fogColour.b, 1.0f);
        // This is read here and passed on before initialize, so changing m_antiAliased later has
        // no effect on a lighter that already exists.
        m_lighter->m_enableAntiAliasing = m_antiAliased;
        EXPECT_EQ(m_lighter->initialize(kLitSize, kLitSize), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_lighter->updateMaterials(), ZE_RESULT_NO_ERROR);
        return *m_lighter;
    }
    // The scene's lights as engine lights.
    void gather(PDeferredLighting& lighter, const Scene& scene) {
        // Lights from an earlier render in the same test are dropped first; otherwise a second
        // call would light the scene with both sets.
        clearLights();
        for (const TestLight& light : scene.m_lights) {
            PLightType* type = light.m_kind == TestLight::kPoint  ? getPointLightType()
                               : light.m_kind == TestLight::kSpot ? getSpotLightType()
                                                                  : getDirectionalLightType();
            addLight(type, light.m_position, light.m_axis, Vector3(light.m_colour.r, light.m_colour.g, light.m_colour.b),
                     light.m_inner, light.m_outer, light.m_innerCone, light.m_outerCone, light.m_shadowed);
        }
        // Selection comes last because it works on the lights added in the loop above.
        selectAddedLights(lighter);
    }
    // Lights the scene into a new output; the G-buffer targets come back too.
    Image light(const Scene& scene, bool tiled, bool afterCapture, Image* colour = nullptr, Image* normalDepth = nullptr,
                PDeferredDebugType* debugType = nullptr) {
        // Every call builds a fresh lighter, so no target or captured light carries over from one
        // render to the next within a test.
        PDeferredLighting& lighter = makeLighterFor(tiled, [&]() -> PDeferredLighting& { return makeLighter(scene); });
        if (debugType != nullptr) {
            lighter.m_debugType = debugType;
        }
        // The capture runs before the G-buffer is filled. It is begun and ended even without an
        // instant light, because the capture alone moves the tiled path to a composite pass of its
        // own.
        if (afterCapture) {
            PRendererSettings settings;
            EXPECT_EQ(lighter.beginInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
            if (scene.m_instant.m_outer > 0.0f) {
                // The buffer is taken from settings after the begin call, and the same settings
                // object then goes to the end call.
                appendInstantLight(scene.m_instant, settings.m_deferredLightBuffer);
            }
            EXPECT_EQ(lighter.endInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
        }
        fillGBuffer(lighter, scene, scene.m_fill);
        gather(lighter, scene);
        // No depth target is passed here. The G-buffer targets are read after this render, from
        // the same lighter, so they hold exactly what was lit.
        Image result = readBack(renderLit(lighter, nullptr));
        if (colour != nullptr) {
            *colour = readBack(lighter.m_colorTarget);
        }
        if (normalDepth != nullptr) {
            *normalDepth = readBack(lighter.m_normalDepthTarget);
        }
        return result;
    }

    // The lighting from the read-back G-buffer, as the programs compute it.
    Rgb expectedAt(const Scene& scene, const Image& colour, const Image& normalDepth, std::uint32_t x, std::uint32_t y) const {
        // The albedo comes from the stored bytes rather than from scene.m_albedo. That includes
        // the rounding to 8 bits and, for an edge fill, whichever colour the pixel really took.
        const std::uint8_t* c = colour.at(x, y);
        const Rgb albedo{c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
        const ZizuzTest::GBufferPixel pixel = gbufferPixel(normalDepth, x, y);
        const Vector3& normal = pixel.m_normal;
        const Vector3& position = pixel.m_position;
        const float depth = pixel.m_depth;
        const float shadow = x < kLitSize / 2 ? scene.m_shadowLeft : 1.0f;
        Rgb sum = scene.m_ambient;
        std::vector<TestLight> lights = scene.m_lights;
        // The test is the same as in light(), but this method does not know whether a capture was
        // made. A scene with an instant light therefore has to be checked with afterCapture set,
        // or the expectation holds a light the render never got.
        if (scene.m_instant.m_outer > 0.0f) {
            lights.push_back(scene.m_instant);
        }
        for (const TestLight& light : lights) {
            const float lightShadow = light.m_shadowed ? shadow : 1.0f;
            const Vector3 axis = Math::normalize(light.m_axis);
            // A directional light has neither range nor cone. The axis points towards the light,
            // so a wall facing along it gets the full colour: normal (0, 0, 1) and axis (0, 0, 1)
            // give 1.
            if (light.m_kind == TestLight::kDirectional) {
                sum = sum + light.m_colour * (saturate(Math::dot(normal, axis)) * lightShadow);
                continue;
            }
            const Vector3 toLight = light.m_position - position;
            const float distance = Math::length(toLight);
            const float outer = std::min(light.m_outer, 300.0f);
            // Clamping the inner range to the outer keeps the falloff from running backwards. When
            // both are equal the attenuation is 1 up to the range, which also avoids dividing by
            // zero.
            const float inner = std::min(light.m_inner, outer);
            if (distance >= outer) {
                continue;
            }
            const Vector3 unit = toLight * (1.0f / distance);
            // Linear falloff between the two ranges. With inner 1 and outer 4, a surface at
            // distance 2.5 gets (4 - 2.5) / (4 - 1) = 0.5, and anything nearer than 1 gets the
            // full light.
            float attenuation = outer > inner ? saturate((outer - distance) / (outer - inner)) : 1.0f;
            if (light.m_kind == TestLight::kSpot) {
                // The cone edge is a ramp in cosines, not in angles. With cones 0.25 and 0.35, a
                // point 0.3 off the axis gives (0.9553 - 0.9394) / (0.9689 - 0.9394), about 0.54.
                // The max keeps an outer cone narrower than the inner one from reversing the ramp.
                const float cosInner = std::cos(light.m_innerCone);
                const float cosOuter = std::cos(std::max(light.m_outerCone, light.m_innerCone + 0.000001f));
                attenuation *= saturate((Math::dot(unit, axis) - cosOuter) / (cosInner - cosOuter));
            }
            sum = sum + light.m_colour * (saturate(Math::dot(normal, unit)) * attenuation * lightShadow);
        }
        // Ambient and lights are summed first and multiplied by the albedo once. The sum may pass
        // 1; it is clamped only in compare, after the fog, so fog mixes with the unclamped value.
        Rgb lit{albedo.r * sum.r, albedo.g * sum.g, albedo.b * sum.b};
        // With near 4, far 12 and amount 0.9, a depth of 8 gives 0.5 * 0.9 = 0.45, so 55% of the
        // lit colour remains. The floor on the divisor covers a far distance equal to or below the
        // near one.
        const float fog = saturate((depth - scene.m_fogNear) / std::max(scene.m_fogFar - scene.m_fogNear, 0.0001f)) * scene.m_fogAmount;
        return lit * (1.0f - fog) + scene.m_fogColour * fog;
    }
    // Every pixel within 2 of the computation; the share of pixels the
    // lights brighten beyond the ambient term.
    float compare(const std::string& name, const Scene& scene, const Image& lit, const Image& colour, const Image& normalDepth) {
        keepPng(name, lit);
        std::uint32_t brighter = 0;
        std::uint32_t wrong = 0;
        for (std::uint32_t y = 0; y < kLitSize; ++y) {
            for (std::uint32_t x = 0; x < kLitSize; ++x) {
                const Rgb expected = expectedAt(scene, colour, normalDepth, x, y);
                const float channels[3] = {expected.r, expected.g, expected.b};
                for (std::uint32_t c = 0; c < 3; ++c) {
                    const int want = static_cast<int>(std::lround(saturate(channels[c]) * 255.0f));
                    // The increment sits behind the &&, so every wrong channel is counted but only
                    // the first five are printed. The count is of channels, not of pixels.
                    if (std::abs(lit.at(x, y)[c] - want) > 2 && wrong++ < 5) {
                        ADD_FAILURE() << name << " at " << x << ", " << y << " channel " << c << ": " << int(lit.at(x, y)[c])
                                      << " instead of " << want;
                    }
                }
                // Only the red channel decides whether a pixel is brightened, with a margin of 8.
                // A red byte of 204 with ambient 0.2 gives 41, so the pixel counts from 50
                // upwards. A light with little red barely shows in this share.
                const float ambientOnly = colour.at(x, y)[0] / 255.0f * scene.m_ambient.r;
                brighter += lit.at(x, y)[0] > std::lround(ambientOnly * 255.0f) + 8 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0u) << name;
        return static_cast<float>(brighter) / (kLitSize * kLitSize);
    }
    float check(const std::string& name, const Scene& scene, bool tiled, bool afterCapture) {
        Image colour;
        Image normalDepth;
        const Image lit = light(scene, tiled, afterCapture, &colour, &normalDepth);
        // The sizes are checked before compare indexes the texels. The 0 returned here also fails
        // callers that expect a share above 0.1.
        if (lit.m_width != kLitSize || colour.m_width != kLitSize || normalDepth.m_width != kLitSize) {
            ADD_FAILURE() << name << ": nothing read back";
            return 0.0f;
        }
        return compare(name, scene, lit, colour, normalDepth);
    }

    // Lights the scene (the G-buffer's depth filled too) with a depth target
    // of the caller's, cleared nearer than anything the wall holds, in the
    // inputs; the output, the caller's depth and, without samples, the
    // G-buffer's depth come back.
    struct DepthFrame {
        Image m_output;
        Image m_callersDepth;
        Image m_gbufferDepth;
    };
    // After an (empty) capture the tiled path composites in a pass of its
    // own instead of from the compute pass.
    DepthFrame lightWithCallersDepth(const Scene& scene, bool tiled, bool afterCapture = false) {
        PDeferredLighting& lighter = makeLighterFor(tiled, [&]() -> PDeferredLighting& { return makeLighter(scene); });
        if (afterCapture) {
            // This capture stays empty even if the scene has an instant light: m_instant is not
            // appended in this method, and scene.m_fill is not used either.
            PRendererSettings settings;
            EXPECT_EQ(lighter.beginInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
            EXPECT_EQ(lighter.endInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
        }
        fillGBuffer(lighter, scene, "FillGBufferWithDepth");
        gather(lighter, scene);
        PRenderTarget* depth = makeClearedDepth(0.0f);
        DepthFrame frame;
        frame.m_output = readBack(renderLit(lighter, depth));
        frame.m_callersDepth = readBack(depth);
        // Only a G-buffer with one sample has its depth read back. With four samples
        // m_gbufferDepth stays empty, and a test has to compare against the depth of a one-sample
        // frame.
        if (lighter.m_depthTarget->m_msaaType <= 1) {
            frame.m_gbufferDepth = readBack(lighter.m_depthTarget);
        }
        return frame;
    }
    static std::uint32_t differingDepths(const Image& a, const Image& b) {
        std::uint32_t differing = 0;
        for (std::uint32_t y = 0; y < kLitSize; ++y) {
            for (std::uint32_t x = 0; x < kLitSize; ++x) {
                // Depths are compared for exact equality, without a tolerance, because the
                // caller's target is meant to receive the same values.
                differing += depthAt(a, x, y) != depthAt(b, x, y) ? 1 : 0;
            }
        }
        return differing;
    }

    // The last lighter stays alive after a render, so that a test can still look at its targets.
    std::unique_ptr<PDeferredLighting> m_lighter;
    // The G-buffer the next lighter makes has 4 samples.
    bool m_antiAliased = false;
};

using ZizuzTest::tiltedWall;

// The returned share is dropped because nothing can be brighter than the ambient term here. The
// test rests on the comparison in compare: an albedo of 0.8 under ambient 0.2 should come out as
// 41.
TEST_F(DeferredLightingPixels, WithoutLightsOnlyTheAmbientTermLights) {
    Scene scene;
    scene.m_plane = tiltedWall();
    check("deferred_ambient", scene, true, false);
}

TEST_F(DeferredLightingPixels, APointLightASpotsConeEdgeAndAShadowedDirectionalLight) {
    Scene point;
    point.m_plane = tiltedWall();
    point.m_lights.push_back({TestLight::kPoint, Vector3(0.5f, -0.5f, -3.5f), Vector3(0, 0, 1), {1.0f, 0.9f, 0.7f}, 1.0f, 4.0f});
    EXPECT_GT(check("deferred_point", point, true, false), 0.1f);

    Scene spot;
    spot.m_plane = tiltedWall();
    // The light sits between the viewer and the wall, and its +Z axis makes it shine down -Z onto
    // the wall. The two cones lie close together, so the soft edge is a narrow ring.
    TestLight cone{TestLight::kSpot, Vector3(0.0f, 0.0f, -1.0f), Vector3(0, 0, 1), {0.3f, 1.0f, 0.5f}, 2.0f, 9.0f, 0.25f, 0.35f};
    spot.m_lights.push_back(cone);
    EXPECT_GT(check("deferred_spot", spot, true, false), 0.1f);

    Scene sun;
    sun.m_plane = tiltedWall();
    // With 0 the left half should show ambient alone and the right half the full directional
    // light, which puts both values of the mask into one picture.
    sun.m_shadowLeft = 0.0f;
    TestLight directional;
    directional.m_kind = TestLight::kDirectional;
    directional.m_axis = Vector3(-0.2f, 0.5f, 1.0f);
    directional.m_colour = {0.9f, 0.8f, 0.6f};
    directional.m_shadowed = true;
    sun.m_lights.push_back(directional);
    check("deferred_directional_shadow", sun, true, false);
}

TEST_F(DeferredLightingPixels, FogCoversThePlanePastItsNearDistance) {
    Scene foggy;
    // A floor running away from the viewer: depths from about 2 to far.
    const Vector3 up = Math::normalize(Vector3(0.0f, 1.0f, 0.15f));
    // The floor passes through (0, -1.5, 0), and w is chosen so that this point satisfies the
    // plane equation. With up near (0, 0.989, 0.148), w is about 1.48.
    foggy.m_plane = Vector4(up, -Math::dot(up, Vector3(0.0f, -1.5f, 0.0f)));
    foggy.m_fogNear = 4.0f;
    foggy.m_fogFar = 12.0f;
    foggy.m_fogAmount = 0.9f;
    foggy.m_fogColour = {0.3f, 0.5f, 0.9f};
    foggy.m_lights.push_back({TestLight::kPoint, Vector3(0.0f, -0.5f, -3.0f), Vector3(0, 0, 1), {1.0f, 1.0f, 1.0f}, 0.5f, 5.0f});
    check("deferred_fog", foggy, true, false);
}

TEST_F(DeferredLightingPixels, TheTiledAndTheLightVolumePathsGiveOneImage) {
    Scene scene;
    scene.m_plane = tiltedWall();
    scene.m_lights.push_back({TestLight::kPoint, Vector3(-1.2f, 0.8f, -3.8f), Vector3(0, 0, 1), {1.0f, 0.3f, 0.2f}, 0.5f, 3.0f});
    scene.m_lights.push_back({TestLight::kPoint, Vector3(1.0f, -1.0f, -4.5f), Vector3(0, 0, 1), {0.2f, 0.4f, 1.0f}, 0.0f, 2.5f});
    scene.m_lights.push_back(
        {TestLight::kSpot, Vector3(0.5f, 0.5f, -1.0f), Vector3(-0.1f, -0.1f, 1.0f), {0.4f, 1.0f, 0.4f}, 1.0f, 8.0f, 0.15f, 0.3f});
    TestLight sun;
    sun.m_kind = TestLight::kDirectional;
    sun.m_axis = Vector3(0.4f, 0.2f, 1.0f);
    sun.m_colour = {0.2f, 0.2f, 0.25f};
    scene.m_lights.push_back(sun);
    // The arguments are tiled and afterCapture: this is the composite after a capture, then come
    // the light volumes, then the direct composite.
    Image tiled = light(scene, true, true);
    Image classic = light(scene, false, false);
    Image direct = light(scene, true, false);
    ASSERT_EQ(tiled.m_width, kLitSize);
    ASSERT_EQ(classic.m_width, kLitSize);
    ASSERT_EQ(direct.m_width, kLitSize);
    keepPng("deferred_tiled", tiled);
    keepPng("deferred_classic", classic);
    keepPng("deferred_direct", direct);
    std::uint32_t differing = 0;
    for (std::uint32_t y = 0; y < kLitSize; ++y) {
        for (std::uint32_t x = 0; x < kLitSize; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                // Both other pictures are measured against the tiled one, so the light-volume and
                // direct results may differ from each other by up to 4.
                differing += std::abs(tiled.at(x, y)[c] - classic.at(x, y)[c]) > 2 ? 1 : 0;
                differing += std::abs(tiled.at(x, y)[c] - direct.at(x, y)[c]) > 2 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(differing, 0u);
    // Each path is also our lighting, and the lights reach well into the picture.
    EXPECT_GT(check("deferred_tiled_checked", scene, true, true), 0.1f);
    EXPECT_GT(check("deferred_classic_checked", scene, false, false), 0.1f);
}

TEST_F(DeferredLightingPixels, RenderLightCountShowsEachTilesLights) {
    Scene scene;
    scene.m_plane = Vector4(0.0f, 0.0f, 1.0f, 5.0f);
    // Two small lights just in front of the wall, one left and high, one
    // right and low, reaching a few tiles each.
    scene.m_lights.push_back({TestLight::kPoint, Vector3(-1.0f, 1.0f, -4.8f), Vector3(0, 0, 1), {1.0f, 1.0f, 1.0f}, 0.0f, 0.6f});
    scene.m_lights.push_back({TestLight::kPoint, Vector3(1.0f, -1.0f, -4.8f), Vector3(0, 0, 1), {1.0f, 1.0f, 1.0f}, 0.0f, 0.6f});
    Image normalDepth;
    const Image counts = light(scene, true, true, nullptr, &normalDepth, getDeferredDebugType(1));
    ASSERT_EQ(counts.m_width, kLitSize);
    keepPng("deferred_light_count", counts);
    // Each tile one grey; lit tiles hold the tile of each light's centre,
    // and a tile far from both holds none.
    for (std::uint32_t tileY = 0; tileY < kLitSize / 8; ++tileY) {
        for (std::uint32_t tileX = 0; tileX < kLitSize / 8; ++tileX) {
            // The tile's first pixel is the reference for the other 63. An ASSERT is used so that
            // one bad tile does not flood the output.
            const int grey = counts.at(tileX * 8, tileY * 8)[0];
            for (std::uint32_t y = 0; y < 8; ++y) {
                for (std::uint32_t x = 0; x < 8; ++x) {
                    ASSERT_EQ(counts.at(tileX * 8 + x, tileY * 8 + y)[0], grey) << "tile " << tileX << ", " << tileY;
                }
            }
        }
    }
    // The lights' centres project to the pixels the projection gives.
    auto tileOf = [&](const Vector3& p) {
        // Dividing by the inverse projection terms applies the projection. The vertical term is
        // subtracted because rows count downwards, so the light at y = -1 lands in the lower half.
        // The point must lie in front of the viewer and inside the picture, as the result is cast
        // to unsigned.
        const float x = (p.getX() / -p.getZ() / inverseP00() * 0.5f + 0.5f) * kLitSize;
        const float y = (0.5f - p.getY() / -p.getZ() / inverseP11() * 0.5f) * kLitSize;
        return std::pair<std::uint32_t, std::uint32_t>(static_cast<std::uint32_t>(x) / 8, static_cast<std::uint32_t>(y) / 8);
    };
    // One light shows as an eighth of full white: 255 / 8 = 31.875, rounded to 32.
    const int one = static_cast<int>(std::lround(255.0f / 8.0f));
    for (const TestLight& lit : scene.m_lights) {
        const auto [tileX, tileY] = tileOf(lit.m_position);
        EXPECT_NEAR(counts.at(tileX * 8 + 4, tileY * 8 + 4)[0], one, 2) << "the tile of a light's centre holds that light";
    }
    EXPECT_EQ(counts.at(4, kLitSize - 4)[0], 0) << "the lower left corner is far from both";
    EXPECT_EQ(counts.at(kLitSize - 4, 4)[0], 0) << "the upper right corner is far from both";
}

TEST_F(DeferredLightingPixels, WithOneSampleTheCallersDepthTargetGetsTheGBuffersDepth) {
    Scene scene;
    scene.m_plane = tiltedWall();
    const DepthFrame frame = lightWithCallersDepth(scene, true);
    ASSERT_EQ(frame.m_callersDepth.m_width, kLitSize);
    ASSERT_EQ(frame.m_gbufferDepth.m_width, kLitSize);
    EXPECT_EQ(differingDepths(frame.m_callersDepth, frame.m_gbufferDepth), 0u);
    // Without this check, two evenly filled depth targets would pass the comparison above.
    EXPECT_NE(depthAt(frame.m_gbufferDepth, 0, 0), depthAt(frame.m_gbufferDepth, kLitSize - 1, kLitSize - 1)) << "the wall is tilted";
    EXPECT_NE(depthAt(frame.m_callersDepth, kLitSize / 2, kLitSize / 2), 0u) << "the cleared depth was overwritten";
}

TEST_F(DeferredLightingPixels, FourSamplesLightAsOneAndDownsampleTheDepthIntoTheCallers) {
    Scene scene;
    scene.m_plane = tiltedWall();
    scene.m_shadowLeft = 0.3f;
    scene.m_fogNear = 4.0f;
    scene.m_fogFar = 9.0f;
    scene.m_fogAmount = 0.4f;
    scene.m_fogColour = {0.1f, 0.2f, 0.4f};
    scene.m_lights.push_back({TestLight::kPoint, Vector3(0.5f, -0.5f, -3.5f), Vector3(0, 0, 1), {1.0f, 0.9f, 0.7f}, 1.0f, 4.0f});
    scene.m_lights.push_back(
        {TestLight::kSpot, Vector3(0.0f, 0.0f, -1.0f), Vector3(0, 0, 1), {0.3f, 1.0f, 0.5f}, 2.0f, 9.0f, 0.25f, 0.35f, true});
    // These are the three ways to the final picture; each is rendered with one sample and with
    // four.
    struct Path {
        const char* m_name;
        bool m_tiled;
        bool m_afterCapture;
    } const paths[] = {{"direct", true, false}, {"composite", true, true}, {"volumes", false, false}};
    for (const Path& p : paths) {
        const std::string path = p.m_name;
        m_antiAliased = false;
        const DepthFrame one = lightWithCallersDepth(scene, p.m_tiled, p.m_afterCapture);
        m_antiAliased = true;
        const DepthFrame four = lightWithCallersDepth(scene, p.m_tiled, p.m_afterCapture);
        // m_lighter is now the four-sample lighter, since the second call replaced the first. This
        // shows that the flag really reached the G-buffer.
        EXPECT_EQ(m_lighter->m_depthTarget->m_msaaType, 4u);
        keepPng("deferred_msaa_1_" + path, one.m_output);
        keepPng("deferred_msaa_4_" + path, four.m_output);
        ASSERT_EQ(one.m_output.m_width, kLitSize);
        ASSERT_EQ(four.m_output.m_width, kLitSize);
        // The plane covers every pixel: no edge anywhere, so every sample
        // of a pixel holds the same surface.
        std::uint32_t differing = 0;
        std::uint32_t lit = 0;
        for (std::size_t at = 0; at < one.m_output.m_texels.size(); ++at) {
            // The texels are a flat run of four bytes per pixel; every fourth byte, the alpha, is
            // left out.
            if (at % 4 != 3) {
                differing += std::abs(one.m_output.m_texels[at] - four.m_output.m_texels[at]) > 2 ? 1 : 0;
                // Ambient and fog alone stay below 60: at full fog the blue channel is about 20.4
                // * 0.6 + 102 * 0.4 = 53. Channels above 60 therefore come from the lights, and
                // counting them keeps two dark pictures from passing as equal.
                lit += one.m_output.m_texels[at] > 60 ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0u) << path;
        EXPECT_GT(lit, kLitSize * kLitSize / 10) << path;
        // "DownsampleDepth" fills the caller's single-sampled depth with the
        // depth the 4-sample G-buffer holds.
        ASSERT_EQ(four.m_callersDepth.m_width, kLitSize);
        EXPECT_EQ(differingDepths(four.m_callersDepth, one.m_gbufferDepth), 0u) << path;
    }
}

TEST_F(DeferredLightingPixels, AnInstantLightAppendedDuringTheCaptureAddsItsLight) {
    Scene scene;
    scene.m_plane = tiltedWall();
    scene.m_lights.push_back({TestLight::kPoint, Vector3(-1.0f, 0.5f, -4.0f), Vector3(0, 0, 1), {0.6f, 0.6f, 0.6f}, 0.5f, 3.0f});
    scene.m_instant = {TestLight::kPoint, Vector3(1.0f, -0.5f, -4.0f), Vector3(0, 0, 1), {1.0f, 0.4f, 0.1f}, 0.0f, 2.5f};
    // The capture is needed, as expectedAt counts the instant light in any case. The share
    // includes the ordinary light too; it is the per-pixel comparison that shows the instant one
    // arrived.
    const float share = check("deferred_instant", scene, true, true);
    EXPECT_GT(share, 0.1f);
}

TEST_F(DeferredLightingPixels, FourSamplesBlendAnEdgeBetweenItsSidesAndLeaveTheRestAsOne) {
    Scene scene;
    scene.m_plane = tiltedWall();
    scene.m_fill = "FillGBufferEdge";
    scene.m_albedo = Vector4(0.9f, 0.7f, 0.2f, 1.0f);
    scene.m_edgeColour = Vector4(0.1f, 0.3f, 0.9f, 1.0f);
    scene.m_lights.push_back({TestLight::kPoint, Vector3(0.3f, -0.2f, -3.5f), Vector3(0, 0, 1), {1.0f, 1.0f, 1.0f}, 1.0f, 5.0f});
    // Each side over the whole picture, then the slanted edge with 1 and 4
    // samples.
    const Vector4 line(1.0f, -0.3f, -0.35f, 0.0f);
    // A line value of -1 everywhere gives the whole picture the albedo, and +1 below gives it
    // m_edgeColour. The slanted line then runs from u = 0.35 at the top to u = 0.65 at the bottom.
    scene.m_edge = Vector4(0.0f, 0.0f, -1.0f, 0.0f);
    const Image first = light(scene, true, false);
    scene.m_edge = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
    const Image second = light(scene, true, false);
    scene.m_edge = line;
    const Image one = light(scene, true, false);
    m_antiAliased = true;
    const Image four = light(scene, true, false);
    m_antiAliased = false;
    keepPng("deferred_edge_1", one);
    keepPng("deferred_edge_4", four);
    for (const Image* image : {&first, &second, &one, &four}) {
        ASSERT_EQ(image->m_width, kLitSize);
    }
    // The distance in pixels from a pixel's centre to the line.
    const float gradient = std::sqrt(line.getX() * line.getX() + line.getY() * line.getY()) / kLitSize;
    std::uint32_t crossed = 0;
    std::uint32_t blended = 0;
    std::uint32_t wrong = 0;
    for (std::uint32_t y = 0; y < kLitSize; ++y) {
        for (std::uint32_t x = 0; x < kLitSize; ++x) {
            const float u = (x + 0.5f) / kLitSize;
            const float v = (y + 0.5f) / kLitSize;
            const float distance = std::fabs(line.getX() * u + line.getY() * v + line.getZ()) / gradient;
            bool between = false;
            for (std::uint32_t c = 0; c < 3; ++c) {
                const int a = first.at(x, y)[c];
                const int b = second.at(x, y)[c];
                const int got = four.at(x, y)[c];
                // Two rules apply: every channel lies between the two sides, give or take 2, and
                // pixels more than 1 from the line match the one-sample picture. A pixel's corner
                // is at most about 0.71 from its centre, so a line further away than 1 cannot
                // split its samples.
                if (got < std::min(a, b) - 2 || got > std::max(a, b) + 2 ||
                    (distance > 1.0f && std::abs(got - one.at(x, y)[c]) > 2)) {
                    if (wrong++ < 5) {
                        ADD_FAILURE() << "at " << x << ", " << y << " channel " << c << ": " << got << " with sides " << a << " and "
                                      << b << ", one sample " << int(one.at(x, y)[c]);
                    }
                }
                // One channel clearly apart from both sides is enough. With sides 200 and 100, a
                // value of 150 counts as mixed but 195 does not.
                between = between || (std::abs(got - a) > 8 && std::abs(got - b) > 8);
            }
            if (distance < 0.3f) {
                ++crossed;
                blended += between ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(wrong, 0u);
    // Enough pixels must lie on the edge for the share below to mean anything.
    EXPECT_GT(crossed, 10u);
    EXPECT_GT(blended * 2, crossed) << "most pixels the edge crosses near their centre mix both sides";
}

}  // namespace
