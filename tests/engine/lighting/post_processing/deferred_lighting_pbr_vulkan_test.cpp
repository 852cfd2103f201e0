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

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"
#include "engine/rendering/light.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/lighting/post_processing/feature_level.h"
#include "tests/engine/lighting/post_processing/deferred_lighting_pixel_fixture.h"
#include "tests/engine/lighting/post_processing/light_set.h"
#include "tools/cluster/post_effect_writer.h"

namespace {
// The physically based lighter's scene, lights and reference shading, apart
// from the plain lighter's test, whose helpers have the same names.
namespace pbr {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;
using ZizuzTest::Image;

using ZizuzTest::kLitSize;
constexpr float kPi = 3.14159265f;

float saturate(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

Vector3 saturate(const Vector3& value) {
    return Vector3(saturate(value.getX()), saturate(value.getY()), saturate(value.getZ()));
}

// Multiplies channel by channel, as light meets a surface colour; it is not a dot or cross
// product.
Vector3 times(const Vector3& a, const Vector3& b) {
    return Vector3(a.getX() * b.getX(), a.getY() * b.getY(), a.getZ() * b.getZ());
}

// One light as the test sees it (the view is the identity).
struct TestLight {
    // The name is used twice: gather() looks up the engine's light type by it, and evaluate()
    // picks its formula by it. The tests fill this struct by position, so the order of the fields
    // must not change.
    const char* m_type = "PointLight";
    Vector3 m_position{0.0f, 0.0f, 0.0f};
    // The light's +Z axis: it shines the other way.
    Vector3 m_axis{0.0f, 0.0f, 1.0f};
    Vector3 m_colour{1.0f, 1.0f, 1.0f};
    // The light is at full strength up to the inner distance and gone at the outer one.
    float m_inner = 0.0f;
    float m_outer = 10.0f;
    // Cone angles in radians, measured from the middle of the beam.
    float m_innerCone = 0.0f;
    float m_outerCone = 0.5f;
    float m_halfWidth = 1.0f;
    float m_halfHeight = 1.0f;
    bool m_shadowed = false;
    // Not owned. The probe, and the texture it points to, must live until the frame has been
    // rendered.
    PPBR::PPBRLightProbe* m_probe = nullptr;
    // The colour of the probe's diffuse map when the map is ready.
    Vector3 m_probeDiffuse{0.0f, 0.0f, 0.0f};
};

// What a frame is made from. The fill program and the lighter get these values, and evaluate() and
// shadedAt() work out the expected pixels from the same ones.
struct Scene {
    // A normal in xyz and an offset in w, for z + 5 = 0: a wall at z = -5 facing the camera, which
    // looks along -Z.
    Vector4 m_plane{0.0f, 0.0f, 1.0f, 5.0f};
    Vector4 m_albedo{0.6f, 0.5f, 0.4f, 1.0f};
    // Reflectance at normal incidence and roughness.
    Vector4 m_specularRough{0.5f, 0.5f, 0.5f, 0.5f};
    // The shadow value of the left half of the picture; the right half is 1, fully lit. It acts on
    // lights with m_shadowed set.
    float m_shadowLeft = 1.0f;
    std::vector<TestLight> m_lights;
    float m_fogNear = 20.0f;
    float m_fogFar = 100.0f;
    // With 0 the fog has no effect, whatever its distances are.
    float m_fogAmount = 0.0f;
    Vector3 m_fogColour{0.0f, 0.0f, 0.0f};
};

// The sums over the lights. The diffuse part does not contain the surface colour yet; shadedAt()
// multiplies it in. The specular part already contains the reflectance.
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
    // A surface turned away from the light gets neither diffuse nor specular light, so the early
    // return skips both sums.
    const float facing = saturate(Math::dot(surface.m_normal, toLight));
    if (facing <= 0.0f) {
        return;
    }
    // The view is the identity, so the camera stands at the origin and the way to it is the
    // negated position.
    const Vector3 toViewer = Math::normalize(-surface.m_position);
    const Vector3 halfway = Math::normalize(toLight + toViewer);
    const float nh = saturate(Math::dot(surface.m_normal, halfway));
    const float vh = saturate(Math::dot(toViewer, halfway));
    // The floor keeps alpha above 0. At roughness 0 with the half vector on the normal, spread
    // would be 0 and the distribution 0 / 0.
    const float alpha = std::max(surface.m_roughness * surface.m_roughness, 0.002f);
    const float alpha2 = alpha * alpha;
    const float spread = nh * nh * (alpha2 - 1.0f) + 1.0f;
    // The peak, at nh = 1, is 1 / (pi * alpha2). Roughness 0.25 gives alpha 0.0625 and a peak of
    // about 81; roughness 0.9 gives alpha 0.81 and a peak of about 0.49.
    const float distribution = alpha2 / (kPi * spread * spread);
    const float schlick = std::pow(1.0f - vh, 5.0f);
    // Goes from the plain reflectance when looking along the half vector (vh = 1) to white at a
    // grazing angle (vh = 0).
    const Vector3 fresnel = surface.m_reflectance + (Vector3(1.0f, 1.0f, 1.0f) - surface.m_reflectance) * schlick;
    // The diffuse sum is not divided by pi and not lowered by the reflected share, so a light of
    // colour 1 facing the surface adds exactly 1.
    light.m_diffuse = light.m_diffuse + radiance * facing;
    light.m_specular = light.m_specular + times(radiance * (facing * distribution * 0.25f), fresnel);
}

// Adds up the lights one after another without clamping, as a sum may pass 1 before the final
// picture is cut off. Each kind either ends its round early (probes, directional, out of range) or
// falls through to the distance and cone factors.
Light evaluate(const Scene& scene, const Surface& surface) {
    Light light;
    for (const TestLight& test : scene.m_lights) {
        const float shadow = test.m_shadowed ? surface.m_shadow : 1.0f;
        const Vector3 axis = Math::normalize(test.m_axis);
        // Made a std::string so that the comparisons below look at the characters and not at the
        // pointers.
        const std::string type = test.m_type;
        if (type == "LocalLightProbe" || type == "GlobalLightProbe") {
            // The diffuse map seen along the normal: one colour everywhere.
            light.m_diffuse = light.m_diffuse + times(test.m_probeDiffuse, test.m_colour);
            continue;
        }
        if (type == "DirectionalLight") {
            // The axis points back at the light, so it serves as the direction to it. There is no
            // position, hence no distance falloff.
            addLight(light, surface, axis, test.m_colour * shadow);
            continue;
        }
        Vector3 at = test.m_position;
        if (type == "AreaRectangleLight") {
            // The nearest point of the rectangle stands for it.
            const Vector3 helper = std::fabs(axis.getY()) < 0.9f ? Vector3(0.0f, 1.0f, 0.0f) : Vector3(1.0f, 0.0f, 0.0f);
            // x and y reach from the centre to the rectangle's edges. The helper is the Y axis, or
            // the X axis when the light's axis is nearly along Y, because the cross product of
            // parallel vectors has no direction to normalise.
            const Vector3 x = Math::normalize(Math::cross(helper, axis)) * test.m_halfWidth;
            const Vector3 y = Math::cross(axis, Math::normalize(Math::cross(helper, axis))) * test.m_halfHeight;
            const Vector3 offset = surface.m_position - at;
            // The quotient is 1 at the edge, so the clamp keeps the point on the rectangle. With a
            // half width of 0.5 and a surface 0.8 to the side it is 0.8 * 0.5 / 0.25 = 1.6, cut to
            // 1: the edge itself.
            at = at + x * std::clamp(Math::dot(offset, x) / Math::dot(x, x), -1.0f, 1.0f) +
                 y * std::clamp(Math::dot(offset, y) / Math::dot(y, y), -1.0f, 1.0f);
        }
        const Vector3 toLight = at - surface.m_position;
        const float distance = Math::length(toLight);
        if (distance >= test.m_outer) {
            continue;
        }
        // A straight falloff: with inner 1 and outer 4, a distance of 2.5 gives (4 - 2.5) / 3 =
        // 0.5. When the two are equal there is nothing to divide by, and the light keeps its full
        // strength up to the outer distance.
        float attenuation = test.m_outer > test.m_inner ? saturate((test.m_outer - distance) / (test.m_outer - test.m_inner)) : 1.0f;
        if (type == "SpotLight") {
            const float cosInner = std::cos(test.m_innerCone);
            const float cosOuter = std::cos(std::max(test.m_outerCone, test.m_innerCone + 0.000001f));
            const float cosAngle = Math::dot(Math::normalize(surface.m_position - test.m_position), -axis);
            // Fades along the cosine, not the angle. With cones of 0.15 and 0.3, an angle of 0.2
            // gives (0.980 - 0.955) / (0.989 - 0.955), about 0.74. Inside the inner cone the clamp
            // holds it at 1, outside the outer one at 0.
            attenuation *= saturate((cosAngle - cosOuter) / (cosInner - cosOuter));
        }
        addLight(light, surface, toLight * (1.0f / distance), test.m_colour * (attenuation * shadow));
    }
    return light;
}

// Turns a Scene into a Frame and checks it. light() makes a lighter, fills its G-buffer, gathers
// the lights and renders; shadedAt() works out the same pixels on the CPU from the G-buffer read
// back; compare() sets the two side by side.
class DeferredLightingPBRPixels : public ZizuzTest::DeferredLightingPixelFixture {
protected:
    void SetUp() override {
        ZizuzTest::DeferredLightingPixelFixture::SetUp();
        setUpLighting(ZizuzTools::deferredLightingPBREffectDescription());
    }
    // Gives up ownership, so m_lighter is empty when the fixture's members are destroyed.
    void TearDown() override { tearDownLighting(std::move(m_lighter)); }

    void fillGBuffer(PDeferredLightingPBR& lighter, const Scene& scene) {
        // The fill program's values have to be set before fillPass() draws with them.
        setFillScene(scene.m_plane, scene.m_albedo, scene.m_shadowLeft);
        setFill("FillSpecularRough", scene.m_specularRough);
        ASSERT_EQ(lighter.bindGBuffer(m_renderer, false), ZE_RESULT_NO_ERROR);
        // The depth cleared to the far plane: the area lights' shapes are
        // tested against it.
        fillPass("FillGBufferPBR", 2);
        // The G-buffer must be unbound before the lighter reads it as textures. The shadow mask is
        // a separate target and is filled afterwards.
        ASSERT_EQ(lighter.unbindGBuffer(m_renderer), ZE_RESULT_NO_ERROR);
        fillShadowMask(lighter);
    }
    PDeferredLightingPBR& makeLighter(const Scene& scene) {
        m_lighter = std::make_unique<PDeferredLightingPBR>();
        m_lighter->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderLightMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderShadowMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderLightEmissiveMaterial = m_variant->createMaterial(&m_cluster);
        // The settings are made before initialize(), because m_enableAntiAliasing decides how many
        // samples the targets get there.
        m_lighter->m_fogNearDistance = scene.m_fogNear;
        m_lighter->m_fogDistance = scene.m_fogFar;
        m_lighter->m_fogAmount = scene.m_fogAmount;
        m_lighter->m_fogColor = Vector4(scene.m_fogColour, 1.0f);
        m_lighter->m_enableAntiAliasing = m_antiAliased;
        EXPECT_EQ(m_lighter->initialize(kLitSize, kLitSize), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_lighter->updateMaterials(), ZE_RESULT_NO_ERROR);
        return *m_lighter;
    }
    void gather(PDeferredLightingPBR& lighter, const Scene& scene) {
        // light() runs several times in a test; without this the lights of the earlier frame would
        // be added to the new ones.
        clearLights();
        for (const TestLight& light : scene.m_lights) {
            PLight& made = addLight(ZizuzTest::lightTypeNamed(light.m_type), light.m_position, light.m_axis, light.m_colour, light.m_inner, light.m_outer,
                                    light.m_innerCone, light.m_outerCone, light.m_shadowed);
            // addLight() takes neither the area sizes nor the probe, so they are set on the light
            // afterwards. This has to happen before selectAddedLights() hands the lights to the
            // lighter.
            made.m_areaHalfWidth = light.m_halfWidth;
            made.m_areaHalfHeight = light.m_halfHeight;
            made.m_lightProbe = light.m_probe;
        }
        selectAddedLights(lighter);
    }

    // Copies of the pictures, so they outlast the lighter that drew them and two frames can be
    // compared. A picture that was not read back stays in its default state.
    struct Frame {
        Image m_output;
        Image m_colour;
        Image m_normalDepth;
        Image m_specularRough;
        Image m_diffuse;
        Image m_specular;
    };
    // Renders the scene once from scratch. The lighter stays in m_lighter after the return, so a
    // test can still look at its targets and counts until the next call replaces it.
    Frame light(const Scene& scene, bool tiled, bool renderLights = false) {
        PDeferredLightingPBR& lighter = makeLighterFor(tiled, [&]() -> PDeferredLightingPBR& { return makeLighter(scene); });
        // Set after the lighter is made and before it renders: it governs the shapes drawn on top,
        // not the targets.
        lighter.m_renderLights = renderLights;
        fillGBuffer(lighter, scene);
        gather(lighter, scene);
        Frame frame;
        frame.m_output = readBack(renderLit(lighter, m_callersDepth));
        // Leaves the G-buffer pictures unfilled, so surfaceAt() and shadedAt() cannot be used with
        // such a frame.
        if (m_antiAliased) {
            // Multisampled targets are not read back.
            return frame;
        }
        frame.m_colour = readBack(lighter.m_colorTarget);
        frame.m_normalDepth = readBack(lighter.m_normalDepthTarget);
        frame.m_specularRough = readBack(lighter.m_specularRoughnessTarget);
        // The separate light pictures are taken from the one-light-at-a-time path; a tiled frame
        // leaves them unfilled.
        if (!tiled) {
            frame.m_diffuse = readBack(lighter.m_diffuseTarget);
            frame.m_specular = readBack(lighter.m_specularTarget);
        }
        return frame;
    }

    // Starts from the stored 8-bit values and not from the scene's numbers, because the lighter
    // sees the same rounding. An albedo of 0.5, for instance, has no exact step in 0..255.
    Surface surfaceAt(const Scene& scene, const Frame& frame, std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* c = frame.m_colour.at(x, y);
        const std::uint8_t* sr = frame.m_specularRough.at(x, y);
        Surface surface;
        surface.m_albedo = Vector3(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f);
        const ZizuzTest::GBufferPixel pixel = gbufferPixel(frame.m_normalDepth, x, y);
        surface.m_normal = pixel.m_normal;
        surface.m_depth = pixel.m_depth;
        surface.m_position = pixel.m_position;
        surface.m_reflectance = Vector3(sr[0] / 255.0f, sr[1] / 255.0f, sr[2] / 255.0f);
        surface.m_roughness = sr[3] / 255.0f;
        // The shadow is not read back; the mask's layout is repeated here: the left half takes the
        // scene's value, the rest is lit.
        surface.m_shadow = x < kLitSize / 2 ? scene.m_shadowLeft : 1.0f;
        return surface;
    }
    Vector3 shadedAt(const Scene& scene, const Frame& frame, std::uint32_t x, std::uint32_t y) const {
        const Surface surface = surfaceAt(scene, frame, x, y);
        const Light light = evaluate(scene, surface);
        // The surface colour tints the diffuse light alone; the specular light is added as it is.
        const Vector3 lit = times(surface.m_albedo, light.m_diffuse) + light.m_specular;
        // Grows from 0 at the near distance to the full amount at the far one. With near 4, far 12
        // and amount 0.5, a depth of 8 gives 0.5 * 0.5 = 0.25, so a quarter of the pixel is fog.
        // The lower bound avoids a division by 0 when both distances are equal.
        const float fog = saturate((surface.m_depth - scene.m_fogNear) / std::max(scene.m_fogFar - scene.m_fogNear, 0.0001f)) *
                          scene.m_fogAmount;
        return lit * (1.0f - fog) + scene.m_fogColour * fog;
    }
    // Every pixel the test takes within 2 of its value; the count of those
    // brighter than black by more than 8.
    std::uint32_t compare(const std::string& name, const Image& image, const std::function<bool(std::uint32_t, std::uint32_t, Vector3*)>& expected) {
        // Saved before the comparison, so the picture is there to look at when the test fails.
        keepPng(name, image);
        if (image.m_width != kLitSize) {
            // A function that returns a value cannot use the ASSERT macros, so the failure is
            // added by hand. The returned 0 also fails a caller that expects lit pixels.
            ADD_FAILURE() << name << ": nothing read back";
            return 0;
        }
        std::uint32_t wrong = 0;
        std::uint32_t lit = 0;
        for (std::uint32_t y = 0; y < kLitSize; ++y) {
            for (std::uint32_t x = 0; x < kLitSize; ++x) {
                Vector3 value;
                // The callback may refuse a pixel, which is then neither compared nor counted as
                // lit.
                if (!expected(x, y, &value)) {
                    continue;
                }
                // The target cannot hold more than 1, so a sum such as 1.3 is expected to come
                // back as 255.
                const Vector3 clamped = saturate(value);
                const float channels[3] = {clamped.getX(), clamped.getY(), clamped.getZ()};
                for (std::uint32_t c = 0; c < 3; ++c) {
                    const int want = static_cast<int>(std::lround(channels[c] * 255.0f));
                    // The increment runs for a wrong channel alone, and each one is counted, but
                    // the first five are written out. The total is reported after the loops.
                    if (std::abs(image.at(x, y)[c] - want) > 2 && wrong++ < 5) {
                        ADD_FAILURE() << name << " at " << x << ", " << y << " channel " << c << ": " << int(image.at(x, y)[c])
                                      << " instead of " << want;
                    }
                }
                // Red alone decides. Callers ask for a minimum of lit pixels, because a black
                // picture would also match a black expectation.
                lit += image.at(x, y)[0] > 8 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0u) << name;
        return lit;
    }
    // Compares the final picture at every pixel, edges included. A frame with shapes drawn in it
    // needs compare() with a callback that leaves them out or expects them.
    std::uint32_t checkShaded(const std::string& name, const Scene& scene, const Frame& frame) {
        return compare(name, frame.m_output, [&](std::uint32_t x, std::uint32_t y, Vector3* value) {
            *value = shadedAt(scene, frame, x, y);
            return true;
        });
    }

    // Holds the lighter of the latest light() call; the one before is destroyed when a new one is
    // made.
    std::unique_ptr<PDeferredLightingPBR> m_lighter;
    // The G-buffer the next lighter makes has 4 samples.
    bool m_antiAliased = false;
    // The depth target of the caller's the next frame hands the lighter.
    PRenderTarget* m_callersDepth = nullptr;
};

using ZizuzTest::tiltedWall;

// The same scene at roughness 0.9 and 0.25. The two light targets are compared with the two sums
// of evaluate(), then both paths' finished pictures with shadedAt(). An error that moves light
// from one sum to the other shows up in the first pair.
TEST_F(DeferredLightingPBRPixels, DiffuseAndSpecularLightAreKeptApartOnRoughAndSmoothPlanes) {
    std::uint32_t highlights[2] = {};
    for (std::uint32_t smooth = 0; smooth < 2; ++smooth) {
        Scene scene;
        scene.m_plane = tiltedWall();
        scene.m_specularRough = Vector4(0.3f, 0.3f, 0.3f, smooth != 0 ? 0.25f : 0.9f);
        scene.m_lights.push_back({"PointLight", Vector3(0.3f, -0.2f, -3.5f), Vector3(0, 0, 1), Vector3(0.6f, 0.5f, 0.4f), 1.0f, 4.0f});
        const std::string suffix = smooth != 0 ? "smooth" : "rough";
        // Not tiled, because this path gives the diffuse and specular pictures that are compared
        // below.
        const Frame frame = light(scene, false);
        auto part = [&](bool specular) {
            // specular is copied, since the returned function runs after this call has ended and a
            // reference to the parameter would dangle. The scene and the frame live on in the
            // loop, so references to them are fine.
            return [&, specular](std::uint32_t x, std::uint32_t y, Vector3* value) {
                const Light lit = evaluate(scene, surfaceAt(scene, frame, x, y));
                *value = specular ? lit.m_specular : lit.m_diffuse;
                return true;
            };
        };
        EXPECT_GT(compare("pbr_diffuse_" + suffix, frame.m_diffuse, part(false)), kLitSize * kLitSize / 10);
        compare("pbr_specular_" + suffix, frame.m_specular, part(true));
        checkShaded("pbr_classic_" + suffix, scene, frame);
        checkShaded("pbr_tiled_" + suffix, scene, light(scene, true));
        // The highlight: pixels whose specular light passes a half.
        for (std::uint32_t at = 0; at < kLitSize * kLitSize; ++at) {
            // Looks at the red channel. With reflectance 0.3 the peak factor is about 81 * 0.25 *
            // 0.3 = 6 on the smooth plane and 0.49 * 0.25 * 0.3 = 0.04 on the rough one, before
            // the light's colour, so the smooth plane passes a half with ease.
            highlights[smooth] += frame.m_specular.m_texels[at * 4] > 128 ? 1 : 0;
        }
    }
    EXPECT_EQ(highlights[0], 0u) << "a rough plane spreads the light";
    EXPECT_GT(highlights[1], 0u) << "a smooth plane shows a highlight";
}

// One light each of four kinds, with a shadow and fog, goes through both paths. Each picture is
// checked against the reference, and then the two against each other.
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
    // The spot light alone is shadowed, so in the left half a quarter of its light is left while
    // the other three stay at full strength.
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
    EXPECT_GT(checkShaded("pbr_paths_tiled", scene, tiled), kLitSize * kLitSize / 10);
    checkShaded("pbr_paths_classic", scene, classic);
    std::uint32_t differing = 0;
    for (std::size_t at = 0; at < tiled.m_output.m_texels.size(); ++at) {
        // Stricter than the two checks above: pictures that are each within 2 of the reference
        // could still be 4 apart. Every fourth byte is alpha and is skipped.
        differing += at % 4 != 3 && std::abs(tiled.m_output.m_texels[at] - classic.m_output.m_texels[at]) > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
}

TEST_F(DeferredLightingPBRPixels, ARectangleLightsTheWallAndItsShapeIsDrawnWhereItStands) {
    Scene scene;
    scene.m_plane = Vector4(0.0f, 0.0f, 1.0f, 5.0f);
    // Stands 2 in front of the wall at z = -5. Its axis points at the camera, so the light falls
    // the other way, on the wall.
    TestLight panel{"AreaRectangleLight", Vector3(0.0f, 0.0f, -3.0f), Vector3(0, 0, 1), Vector3(0.9f, 0.7f, 0.3f), 0.5f, 4.0f};
    panel.m_halfWidth = 0.5f;
    panel.m_halfHeight = 0.25f;
    scene.m_lights.push_back(panel);
    const Frame frame = light(scene, true, true);
    // The shape's pixels: the rectangle seen at depth 3; its edges are
    // left out.
    auto inside = [&](std::uint32_t x, std::uint32_t y, float margin) {
        // The pixel's centre in -1..1, with y turned over because rows count downwards. Multiplied
        // by the inverse projection and the depth 3, it is the place in the panel's plane that the
        // pixel looks at.
        const float ndcX = (x + 0.5f) / kLitSize * 2.0f - 1.0f;
        const float ndcY = 1.0f - (y + 0.5f) / kLitSize * 2.0f;
        const float px = std::fabs(ndcX * inverseP00() * 3.0f);
        const float py = std::fabs(ndcY * inverseP11() * 3.0f);
        // A positive margin widens the rectangle and a negative one narrows it.
        return px < panel.m_halfWidth + margin && py < panel.m_halfHeight + margin;
    };
    std::uint32_t shape = 0;
    compare("pbr_rectangle_shape", frame.m_output, [&](std::uint32_t x, std::uint32_t y, Vector3* value) {
        // A pixel in the band 0.08 to either side of the edge may be panel or wall depending on
        // how the edge is rasterised, so it is not compared.
        if (inside(x, y, 0.08f) && !inside(x, y, -0.08f)) {
            return false;
        }
        // On the shape the plain light colour is expected, with no shading or falloff; around it
        // the lit wall.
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
    EXPECT_GT(checkShaded("pbr_rectangle_lit", scene, plain), kLitSize * kLitSize / 10);
}

// A cube map of one colour on every face, made on the device.
class UniformCubeMap {
public:
    UniformCubeMap(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        m_cube.m_size = 1;
        m_cube.m_format = findTextureFormat("RGBA8");
        m_cube.m_mipmapCount = 0;
        m_cube.m_maxMipLevel = 0;
        // The flag is cleared before create(), as the single texel of a face is the whole texture.
        m_cube.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
        // Six faces of one RGBA texel: 24 bytes, the faces one after another.
        std::uint8_t faces[6 * 4];
        for (std::uint32_t face = 0; face < 6; ++face) {
            faces[face * 4] = r;
            faces[face * 4 + 1] = g;
            faces[face * 4 + 2] = b;
            faces[face * 4 + 3] = 255;
        }
        // Creation and release both hold the device context lock, which the guard gives back at
        // the end of its scope.
        PDeviceContextLockGuard lock;
        // A constructor has no return value, so the result is kept for the test to check before it
        // uses the cube.
        m_created = m_cube.create(faces, true, false, false);
    }
    ~UniformCubeMap() {
        PDeviceContextLockGuard lock;
        m_cube.releaseResources();
    }
    PTextureCubeMap m_cube;
    PResult m_created = ZE_RESULT_NO_ERROR;
};

// The first round has a probe whose maps are set but not flagged and a probe light without any
// probe: the picture must be the point light's alone. The second flags the diffuse map, whose
// colour then has to appear on every pixel.
TEST_F(DeferredLightingPBRPixels, ProbesLightWithTheirReadyMapsAndWithoutThemAddNothing) {
    Scene scene;
    scene.m_plane = tiltedWall();
    scene.m_lights.push_back({"PointLight", Vector3(0.5f, 0.3f, -3.5f), Vector3(0, 0, 1), Vector3(0.5f, 0.4f, 0.3f), 1.0f, 4.0f});
    // One probe whose maps hold textures without their ready flags, one
    // light without any probe.
    UniformCubeMap grey(64, 96, 128);
    ASSERT_EQ(grey.m_created, ZE_RESULT_NO_ERROR);
    PPBR::PPBRLightProbe probe;
    probe.m_specularMap.m_value.m_texture = &grey.m_cube;
    probe.m_diffuseMap.m_value.m_texture = &grey.m_cube;
    // Green is halved by the light's colour, which shows that the map is multiplied by it: 96 /
    // 255 * 0.5 = 0.19. The outer distance of 50 reaches the whole wall.
    TestLight local{"LocalLightProbe", Vector3(0, 0, -4.0f), Vector3(0, 0, 1), Vector3(1.0f, 0.5f, 1.0f), 0.0f, 50.0f};
    local.m_probe = &probe;
    scene.m_lights.push_back(local);
    scene.m_lights.push_back({"GlobalLightProbe", Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1.0f, 1.0f, 1.0f), 0.0f, 50.0f});
    // A bright and smooth surface, on which specular light wrongly added by a probe would stand
    // out.
    scene.m_specularRough = Vector4(0.9f, 0.9f, 0.9f, 0.2f);
    for (bool tiled : {true, false}) {
        const std::string path = tiled ? "_tiled" : "_classic";
        // Cleared in each round, because the round before ended with the diffuse flag set.
        probe.m_flags = 0;
        // Index 1 is the local probe, added after the point light. The expected colour has to
        // follow the probe's flag by hand.
        scene.m_lights[1].m_probeDiffuse = Vector3(0.0f, 0.0f, 0.0f);
        const Frame frame = light(scene, tiled);
        // Probes without usable maps are still counted as lights; they just add nothing to the
        // picture.
        EXPECT_EQ(m_lighter->m_localProbeCount, 1u);
        EXPECT_EQ(m_lighter->m_globalProbeCount, 1u);
        EXPECT_GT(checkShaded("pbr_probes_not_ready" + path, scene, frame), kLitSize * kLitSize / 10);
        // Its diffuse map ready: the map's colour times the light's is
        // added to the diffuse light everywhere; the specular map still
        // adds nothing.
        probe.m_flags = PPBR::PPBRLightProbe::kDiffuseMapReady;
        scene.m_lights[1].m_probeDiffuse = Vector3(64 / 255.0f, 96 / 255.0f, 128 / 255.0f);
        // Every pixel counts as lit now: the probe alone gives red about 0.6 * 64 = 38, well over
        // the threshold of 8, even where the point light does not reach.
        EXPECT_EQ(checkShaded("pbr_probe_diffuse_ready" + path, scene, light(scene, tiled)), kLitSize * kLitSize);
    }
}

// Renders the same scene with 1 and with 4 samples. The first picture is checked against the
// reference; the second, whose G-buffer is not read back, is checked against the first.
TEST_F(DeferredLightingPBRPixels, FourSamplesLightAsOneAndDownsampleTheDepthIntoTheCallers) {
    Scene scene;
    scene.m_plane = tiltedWall();
    scene.m_shadowLeft = 0.4f;
    scene.m_lights.push_back({"PointLight", Vector3(-1.0f, 0.6f, -3.8f), Vector3(0, 0, 1), Vector3(0.6f, 0.3f, 0.2f), 0.5f, 3.0f});
    TestLight spot{"SpotLight", Vector3(0.5f, 0.5f, -1.0f), Vector3(-0.1f, -0.1f, 1.0f), Vector3(0.2f, 0.5f, 0.2f), 1.0f, 8.0f, 0.15f, 0.3f};
    spot.m_shadowed = true;
    scene.m_lights.push_back(spot);
    TestLight panel{"AreaRectangleLight", Vector3(0.6f, -0.6f, -3.0f), Vector3(0, 0, 1), Vector3(0.8f, 0.6f, 0.3f), 0.2f, 2.5f};
    panel.m_halfWidth = 0.3f;
    panel.m_halfHeight = 0.2f;
    scene.m_lights.push_back(panel);
    UniformCubeMap grey(40, 60, 80);
    ASSERT_EQ(grey.m_created, ZE_RESULT_NO_ERROR);
    PPBR::PPBRLightProbe probe;
    probe.m_diffuseMap.m_value.m_texture = &grey.m_cube;
    probe.m_flags = PPBR::PPBRLightProbe::kDiffuseMapReady;
    TestLight local{"LocalLightProbe", Vector3(0, 0, -4.0f), Vector3(0, 0, 1), Vector3(1.0f, 1.0f, 1.0f), 0.0f, 50.0f};
    local.m_probe = &probe;
    local.m_probeDiffuse = Vector3(40 / 255.0f, 60 / 255.0f, 80 / 255.0f);
    scene.m_lights.push_back(local);
    for (bool tiled : {true, false}) {
        const std::string path = tiled ? "tiled" : "classic";
        Frame frames[2];
        for (std::uint32_t samples = 0; samples < 2; ++samples) {
            // makeLighter() reads this, so it has to be set before light().
            m_antiAliased = samples != 0;
            // The caller's depth starts out nearest; the shapes are drawn
            // against it once the lighter has filled it.
            m_callersDepth = makeClearedDepth(0.0f);
            frames[samples] = light(scene, tiled, true);
            // Confirms that the round really had the sample count it is meant to test.
            EXPECT_EQ(m_lighter->m_depthTarget->m_msaaType, m_antiAliased ? 4u : 0u);
            const Image depth = readBack(m_callersDepth);
            ASSERT_EQ(depth.m_width, kLitSize);
            // The G-buffer's depth stays cleared to the far plane.
            std::uint32_t far = 0;
            for (std::uint32_t at = 0; at < kLitSize * kLitSize; ++at) {
                // The largest 24-bit depth. A caller's depth that the lighter had not filled would
                // still read 0, its cleared value. The pixels under the panel are far as well, so
                // drawing the shape does not write depth.
                far += depthAt(depth, at % kLitSize, at / kLitSize) == 0xFFFFFFu ? 1 : 0;
            }
            EXPECT_EQ(far, kLitSize * kLitSize) << path << " samples " << samples;
        }
        const Image& one = frames[0].m_output;
        const Image& four = frames[1].m_output;
        keepPng("pbr_msaa_1_" + path, one);
        keepPng("pbr_msaa_4_" + path, four);
        ASSERT_EQ(one.m_width, kLitSize);
        ASSERT_EQ(four.m_width, kLitSize);
        // The single-sampled picture is the test's lighting, but where the
        // panel's shape (seen at depth 3) covers it.
        auto nearShape = [&](std::uint32_t x, std::uint32_t y) {
            // The same projection as in the rectangle test, but the panel's centre is at (0.6,
            // -0.6), which the return below takes off. That is why it adds 0.6 to py.
            const float px = ((x + 0.5f) / kLitSize * 2.0f - 1.0f) * inverseP00() * 3.0f;
            const float py = (1.0f - (y + 0.5f) / kLitSize * 2.0f) * inverseP11() * 3.0f;
            return std::fabs(px - 0.6f) < panel.m_halfWidth + 0.1f && std::fabs(py + 0.6f) < panel.m_halfHeight + 0.1f;
        };
        EXPECT_GT(compare("pbr_msaa_reference_" + path, one,
                          [&](std::uint32_t x, std::uint32_t y, Vector3* value) {
                              *value = shadedAt(scene, frames[0], x, y);
                              // Leaves out the whole panel and a border of 0.1, not just its edge,
                              // since the reference knows the wall and not the shape.
                              return !nearShape(x, y);
                          }),
                  kLitSize * kLitSize / 10);
        std::uint32_t differing = 0;
        for (std::size_t at = 0; at < one.m_texels.size(); ++at) {
            // Runs over the whole picture, the panel included, so the shape too has to come out
            // alike with 1 and with 4 samples. Alpha is skipped.
            differing += at % 4 != 3 && std::abs(one.m_texels[at] - four.m_texels[at]) > 2 ? 1 : 0;
        }
        EXPECT_EQ(differing, 0u) << path;
    }
    m_callersDepth = nullptr;
}

}  // namespace pbr
}  // namespace
