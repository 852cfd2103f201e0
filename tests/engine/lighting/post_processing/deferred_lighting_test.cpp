// The classic deferred lighter on the null device: which lights take
// records and how they are filled, the frustum tests at each plane, the
// constant-buffer entries against a computation of their own, the G-buffer
// it makes, and the passes each path records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/matrix4x3.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/light.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/lighting/post_processing/feature_level.h"
#include "tests/engine/lighting/post_processing/gbuffer_expectations.h"
#include "tests/engine/lighting/post_processing/light_set.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;

using ZizuzTest::LightSet;

PLightType* pointType() { return getPointLightType(); }
PLightType* spotType() { return getSpotLightType(); }
PLightType* directionalType() { return getDirectionalLightType(); }
// Ambient lights are fetched by their index among the built-in types, 2, in the same way as the
// area light further down is fetched by index 4.
PLightType* ambientType() { return getBuiltInLightType(2); }

Matrix4 at(float x, float y, float z) {
    return Matrix4::translation(Vector3(x, y, z));
}

// The lighter here is never initialised: selectLights needs no targets or materials, so these
// tests fill a light list, call it and read the resulting records straight from the lighter's
// fields.
class DeferredLightSelection : public ZizuzTest::PostEffectFixture {
protected:
    PDeferredLighting m_lighter;
    LightSet m_lights;
};

TEST_F(DeferredLightSelection, WithoutLightsNothingIsRecordedAndTheMainDirectionalLightIsBlack) {
    // A null list is allowed together with a count of 0. The main directional record is still
    // filled in, with a null light, so later passes can read its kind and colour without a light
    // behind it.
    m_lighter.selectLights(nullptr, 0, nullptr);
    EXPECT_EQ(m_lighter.m_lightRecordCount, 0u);
    EXPECT_EQ(m_lighter.m_mainDirectionalLight.kind, kDeferredDirectionalLight);
    EXPECT_EQ(m_lighter.m_mainDirectionalLight.light, nullptr);
    const Vector4 black = m_lighter.m_mainDirectionalLight.color;
    EXPECT_EQ(black.getX() + black.getY() + black.getZ(), 0.0f);
    EXPECT_EQ(black.getW(), 1.0f);
}

// Records follow the order of the light list, skipping lights that take none. The point, spot and
// NaN lights therefore land at indices 0, 1 and 2 although other types stand between them.
TEST_F(DeferredLightSelection, LightsOfEachTypeGoWhereTheyBelong) {
    PLight& first = m_lights.add(directionalType());
    first.setColorRGBA(1.0f, 0.0f, 0.0f, 1.0f);
    PLight& ambient = m_lights.add(ambientType());
    ambient.setColorRGBA(0.5f, 0.25f, 1.0f, 0.5f);
    // Intensity scales all four channels before the sum: (0.5, 0.25, 1, 0.5) * 2 gives (1, 0.5, 2,
    // 1), and the second ambient light adds 1 to each, for the (2, 1.5, 3, 2) expected below.
    ambient.setIntensity(2.0f);
    PLight& point = m_lights.add(pointType(), at(1.0f, 2.0f, 3.0f));
    point.setColorRGBA(0.5f, 0.5f, 0.5f, 1.0f);
    // Alpha is scaled like the colour channels: 0.5 * 3 gives 1.5 and 1 * 3 gives 3 in the record.
    point.setIntensity(3.0f);
    PLight& second = m_lights.add(directionalType());
    second.setColorRGBA(0.0f, 1.0f, 0.0f, 1.0f);
    PLight& ambientToo = m_lights.add(ambientType());
    ambientToo.setColorRGBA(1.0f, 1.0f, 1.0f, 1.0f);
    PLight& spot = m_lights.add(spotType());
    m_lights.add(getBuiltInLightType(4));  // an area light: not for this lighter
    PLight& dark = m_lights.add(pointType());
    dark.setIntensity(0.0f);
    PLight& nan = m_lights.add(pointType());
    // Ordered comparisons with NaN are false, so a test that drops a light when its intensity is
    // at or below zero lets this one through. The third record pins that outcome, and rewriting
    // the test in its negated form would change it.
    nan.setIntensity(std::numeric_limits<float>::quiet_NaN());

    m_lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);

    // The later directional light wins; ambient lights add up, alpha too.
    EXPECT_EQ(m_lighter.m_mainDirectionalLight.light, &second);
    EXPECT_EQ(m_lighter.m_mainDirectionalLight.color.getY(), 1.0f);
    EXPECT_FLOAT_EQ(m_lighter.m_ambientLightSum.getX(), 2.0f);
    EXPECT_FLOAT_EQ(m_lighter.m_ambientLightSum.getY(), 1.5f);
    EXPECT_FLOAT_EQ(m_lighter.m_ambientLightSum.getZ(), 3.0f);
    EXPECT_FLOAT_EQ(m_lighter.m_ambientLightSum.getW(), 2.0f);
    // Point, spot and the NaN light take records; the dark one does not.
    ASSERT_EQ(m_lighter.m_lightRecordCount, 3u);
    const PDeferredLightRecord& pointRecord = m_lighter.m_lightRecords[0];
    EXPECT_EQ(pointRecord.light, &point);
    EXPECT_EQ(pointRecord.kind, kDeferredPointLight);
    EXPECT_FLOAT_EQ(pointRecord.color.getX(), 1.5f);
    EXPECT_FLOAT_EQ(pointRecord.color.getW(), 3.0f);
    EXPECT_EQ(pointRecord.position().getX(), 1.0f);
    EXPECT_EQ(pointRecord.position().getZ(), 3.0f);
    EXPECT_EQ(m_lighter.m_lightRecords[1].light, &spot);
    EXPECT_EQ(m_lighter.m_lightRecords[1].kind, kDeferredSpotLight);
    EXPECT_EQ(m_lighter.m_lightRecords[2].light, &nan);
}

TEST_F(DeferredLightSelection, RangesAreClampedAndALightWithoutMatrixStandsAtTheOrigin) {
    PLight& far = m_lights.add(pointType());
    // Both ranges lie above the limit of 300, so inner and outer each come out as 300. The second
    // light's 2 and 8 lie below it and pass unchanged.
    far.setRange(500.0f, 1000.0f);
    PLight& loose = m_lights.add(pointType());
    // A light may have no matrix at all. Its record then has to hold a full identity transform,
    // which the loop below checks element by element, not just a zero position.
    loose.setLocalToWorldMatrix(nullptr);
    loose.setRange(2.0f, 8.0f);
    m_lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);
    ASSERT_EQ(m_lighter.m_lightRecordCount, 2u);
    EXPECT_EQ(m_lighter.m_lightRecords[0].outerRange, 300.0f);
    EXPECT_EQ(m_lighter.m_lightRecords[0].innerRange, 300.0f);
    const PDeferredLightRecord& identity = m_lighter.m_lightRecords[1];
    EXPECT_EQ(identity.innerRange, 2.0f);
    EXPECT_EQ(identity.outerRange, 8.0f);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(identity.localToWorld().getElem(column, row), row == column ? 1.0f : 0.0f);
        }
    }
}

// Two limits are tested in one list: four shadow channels and 128 records. The list is one light
// with an unmapped caster, five with a mapped one and 123 plain lights, which makes 129.
TEST_F(DeferredLightSelection, TheFirstFourShadowCastersOwnTheChannelsAndThe129thLightIsDropped) {
    PRenderTarget* map = makeTarget(4, 4);
    PShadowCaster caster;
    ASSERT_EQ(caster.m_splits.resize(1), ZE_RESULT_NO_ERROR);
    caster.m_splits[0].m_shadowMap = map;
    PShadowCaster unmapped;
    ASSERT_EQ(unmapped.m_splits.resize(1), ZE_RESULT_NO_ERROR);
    unmapped.m_splits[0].m_shadowMap = nullptr;
    // The unmapped caster goes first to show that it uses up no channel: the next light, at record
    // 1, still gets channel 0.
    m_lights.add(pointType()).m_shadowCaster = &unmapped;
    for (int i = 0; i < 5; ++i) {
        // Five lights share a single caster, yet four of them get channels of their own, so
        // channels are handed out per light and not per caster.
        m_lights.add(pointType()).m_shadowCaster = &caster;
    }
    while (m_lights.count() < 129) {
        m_lights.add(pointType());
    }
    m_lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);
    EXPECT_EQ(m_lighter.m_lightRecordCount, 128u);
    EXPECT_EQ(m_lighter.m_shadowChannelCount, 4u);
    EXPECT_EQ(m_lighter.m_lightRecords[0].castsShadow, 0u) << "a caster without a shadow map";
    // Channel n belongs to record n + 1, and component n of that record's mask is 1. Record 3, for
    // example, has channel 2 and a 1 in the third component.
    for (std::uint32_t channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(m_lighter.m_lightRecords[1 + channel].castsShadow, 1u);
        EXPECT_EQ(m_lighter.m_lightRecords[1 + channel].shadowChannel, channel);
        EXPECT_EQ(m_lighter.m_lightRecords[1 + channel].shadowChannelMask()[static_cast<int>(channel)], 1.0f);
    }
    // This light's caster does have a shadow map; it goes without a shadow because the four
    // channels are already taken. It still keeps its record and so still lights the scene.
    EXPECT_EQ(m_lighter.m_lightRecords[5].castsShadow, 0u) << "the fifth caster";
    // The last record holds the light at index 127, so it is the end of the list that is cut off,
    // not an earlier light that is replaced.
    EXPECT_EQ(m_lighter.m_lightRecords[127].light, m_lights.data()[127]);
}

// A camera at the origin looking down -Z with a 90 degree square view from
// 1 to 50: the planes are x = +-(-z), y = +-(-z), z = -1 and z = -50.
class DeferredLightCulling : public DeferredLightSelection {
protected:
    void SetUp() override {
        DeferredLightSelection::SetUp();
        // The engine cameras' projection onto clip depth -1 to 1.
        const float n = 1.0f;
        const float f = 50.0f;
        // The vectors are columns, so clip z is (51 / -49) * z + 100 / -49 and w is -z. At z = -1
        // that gives -1 with w 1, the near plane; at z = -50 it gives 50 with w 50, the far plane.
        // A projection onto depth 0 to 1 would move the near plane and break the near case below.
        m_view.m_projectionMatrix = Matrix4(Vector4(1.0f, 0.0f, 0.0f, 0.0f), Vector4(0.0f, 1.0f, 0.0f, 0.0f),
                                            Vector4(0.0f, 0.0f, (n + f) / (n - f), -1.0f), Vector4(0.0f, 0.0f, 2.0f * n * f / (n - f), 0.0f));
    }
    // Selects one light against the camera and tells whether it took a record. The camera argument
    // is what brings in the frustum tests; other tests pass null, and lights far off to the side
    // stay in. The light set is new on each call, so the count can only be 0 or 1.
    bool visible(PLightType* type, const Matrix4& placement, float range, float coneAngle = 0.3f) {
        LightSet lights;
        PLight& light = lights.add(type, placement);
        light.setRange(0.0f, range);
        light.setOuterConeAngle(coneAngle);
        m_lighter.selectLights(lights.data(), lights.count(), &m_view);
        return m_lighter.m_lightRecordCount == 1;
    }
    PCamera m_view;
};

TEST_F(DeferredLightCulling, APointLightIsKeptWhileItsRangeReachesIntoEachPlane) {
    // The side planes stand at 45 degrees, so a distance measured along x or y shrinks by this
    // factor. The point (-30, 0, -10) is 20 beyond the left plane's x of -10 and thus 20 * 0.7071
    // = 14.14 away from the plane itself.
    const float s = std::sqrt(0.5f);
    // Each plane: a point outside it, its distance to the plane.
    struct Case {
        const char* m_plane;
        Vector3 m_position;
        float m_distance;
    } const cases[] = {{"left", Vector3(-30.0f, 0.0f, -10.0f), 20.0f * s},  {"right", Vector3(30.0f, 0.0f, -10.0f), 20.0f * s},
                       {"bottom", Vector3(0.0f, -30.0f, -10.0f), 20.0f * s}, {"top", Vector3(0.0f, 30.0f, -10.0f), 20.0f * s},
                       {"near", Vector3(0.0f, 0.0f, 5.0f), 6.0f},            {"far", Vector3(0.0f, 0.0f, -60.0f), 10.0f}};
    for (const Case& c : cases) {
        const Matrix4 placement = Matrix4::translation(c.m_position);
        // The two ranges bracket the true distance by 0.05 on either side. A plane that is not
        // normalised, or one with its sign turned round, fails at least one of the two checks.
        EXPECT_TRUE(visible(pointType(), placement, c.m_distance + 0.05f)) << c.m_plane;
        EXPECT_FALSE(visible(pointType(), placement, c.m_distance - 0.05f)) << c.m_plane;
    }
}

TEST_F(DeferredLightCulling, ASpotIsLitWhenOnlyTheEdgeOfItsFarDiscEntersTheView) {
    // Beside the view to the right, shining along -Z: its cone of 45
    // degrees reaches the right plane only with the edge of its far disc.
    // An offset of length sin(45) instead of 1 misses the view.
    const Matrix4 placement = Matrix4::translation(Vector3(20.0f, 0.0f, -5.0f));
    // For a cone 10 long, the apex at x = 20 lies outside the half width of 5 at z = -5, and the
    // disc's centre (20, 0, -15) lies outside the half width of 15 there. The disc's radius is 10
    // * tan(45) = 10, so its nearest edge point (10, 0, -15) is inside. A test of apex and centre
    // alone would cull this light.
    EXPECT_TRUE(visible(spotType(), placement, 10.0f, 0.7853982f));
    // Turned away from the view (shining along +X) it is culled.
    const Matrix4 away = placement * Matrix4::rotationY(1.5707964f);
    EXPECT_FALSE(visible(spotType(), away, 10.0f, 0.3f));
}

// Pins the byte layout of a light entry, offset by offset. The offsets are written out as plain
// numbers so that a reordered or resized field fails here; whatever reads the entry must agree
// with the same layout.
TEST(DeferredLightEntries, TheEntryBytesMatchTheirOwnComputation) {
    PDeferredLightRecord record;
    const Matrix4 rotation = Matrix4::rotationY(0.6f) * Matrix4::rotationX(-0.3f);
    const Vector3 position(2.0f, -1.0f, 4.0f);
    const Matrix4 world(rotation.getUpper3x3(), position);
    const PMatrix4x3 packed(world);
    // The packed matrix is twelve floats, 48 bytes, written from transformA onwards. This relies
    // on the record keeping its transform in one contiguous block that starts at that field.
    std::memcpy(static_cast<void*>(&record.transformA), &packed, 48);
    record.color = Vector4(0.25f, 0.5f, 0.75f, 2.0f);
    record.kind = kDeferredSpotLight;
    record.innerRange = 3.0f;
    record.outerRange = 12.0f;
    record.innerConeAngle = 0.2f;
    record.outerConeAngle = 0.5f;
    record.castsShadow = 1;
    record.shadowChannel = 2;
    record.scatteringIntensity = 0.125f;
    const Matrix4 view(Matrix4::rotationZ(0.4f).getUpper3x3(), Vector3(0.5f, 0.0f, -3.0f));

    std::uint8_t entry[kLocalLightEntryBytes];
    // A fill pattern makes untouched bytes recognisable: the check at the end of the layout
    // expects 0xEE in bytes 152 to 159, which shows that the writer leaves them alone.
    std::memset(entry, 0xEE, sizeof entry);
    writeLocalLightEntry(entry, record, view);
    // Captures the entry by reference, so it reads the current bytes again after the second write
    // further down. memcpy avoids reading a float through a pointer to bytes.
    auto floatAt = [&](std::uint32_t offset) {
        float value;
        std::memcpy(&value, entry + offset, 4);
        return value;
    };
    // Both transforms are rigid: the inverse is the transposed rotation
    // with the turned-back translation.
    const Matrix4 viewWorld = view * world;
    const Math::Matrix3 turn = viewWorld.getUpper3x3();
    const Vector3 shift = viewWorld.getTranslation();
    for (int row = 0; row < 3; ++row) {
        // Taking column number row of the rotation yields row number row of its transpose, which
        // for a rigid transform is the inverse. The fourth float of the row is the translation
        // turned back, minus the dot product of that axis with the shift.
        const Vector3 axis = turn.getCol(row);
        for (int column = 0; column < 3; ++column) {
            EXPECT_NEAR(floatAt(row * 16 + column * 4), axis[column], 1e-5f) << row << ", " << column;
        }
        EXPECT_NEAR(floatAt(row * 16 + 12), -Math::dot(axis, shift), 1e-4f) << "row " << row;
    }
    // This is the last float of the matrix's fourth row, which has to be 1 for the stored matrix
    // to transform positions.
    EXPECT_NEAR(floatAt(60), 1.0f, 1e-6f);
    // The first four floats are the shadow mask for channel 2, with its 1 in the third place; the
    // other four are the colour, copied without change.
    const float expected[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 2.0f};
    for (std::uint32_t i = 0; i < 8; ++i) {
        EXPECT_EQ(floatAt(64 + i * 4), expected[i]) << "mask and colour " << i;
    }
    const Vector3 placed = shift;
    EXPECT_NEAR(floatAt(96), placed.getX(), 1e-5f);
    EXPECT_NEAR(floatAt(100), placed.getY(), 1e-5f);
    EXPECT_NEAR(floatAt(104), placed.getZ(), 1e-5f);
    // Radius of the cone at its outer range: tan(0.5) * 12 is about 6.56. The bare tangent is
    // stored separately at offset 144.
    EXPECT_NEAR(floatAt(108), std::tan(0.5f) * 12.0f, 1e-5f);
    const Vector3 direction = turn.getCol(2);
    EXPECT_NEAR(floatAt(112), direction.getX(), 1e-5f);
    EXPECT_NEAR(floatAt(116), direction.getY(), 1e-5f);
    EXPECT_NEAR(floatAt(120), direction.getZ(), 1e-5f);
    EXPECT_EQ(floatAt(124), 0.125f);
    // The angles are stored as cosines, which fall as the angle grows, so the inner cone has the
    // larger value: cos(0.2) is about 0.98 and cos(0.5) about 0.88.
    EXPECT_FLOAT_EQ(floatAt(128), std::cos(0.2f));
    EXPECT_FLOAT_EQ(floatAt(132), std::cos(0.5f));
    EXPECT_EQ(floatAt(136), 3.0f);
    EXPECT_EQ(floatAt(140), 12.0f);
    EXPECT_FLOAT_EQ(floatAt(144), std::tan(0.5f));
    std::uint32_t kind = 0;
    std::memcpy(&kind, entry + 148, 4);
    EXPECT_EQ(kind, kDeferredSpotLight);
    for (std::uint32_t offset = 152; offset < 160; ++offset) {
        EXPECT_EQ(entry[offset], 0xEE) << "byte " << offset << " is not the entry's";
    }
    // Equal cone angles still give two distinct cosines.
    record.outerConeAngle = record.innerConeAngle;
    writeLocalLightEntry(entry, record, view);
    EXPECT_LT(floatAt(132), floatAt(128));

    std::uint8_t directional[kDirectionalEntryBytes];
    writeDirectionalEntry(directional, record, view);
    // The directional entry has a different order from the local one: colour in floats 0 to 3,
    // shadow mask in 4 to 7, view-space direction from 8. Hence alpha 2 at index 3 and the mask's
    // 1 for channel 2 at index 6.
    float values[11];
    std::memcpy(values, directional, sizeof values);
    EXPECT_EQ(values[3], 2.0f);
    EXPECT_EQ(values[6], 1.0f);
    EXPECT_NEAR(values[8], direction.getX(), 1e-5f);
    EXPECT_NEAR(values[10], direction.getZ(), 1e-5f);
}

// The lighter drawing into the null device's recorder.
class DeferredLightingRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::deferredLightingEffectDescription());
        ASSERT_NE(m_variant, nullptr);
    }
    void TearDown() override {
        // What was recorded uses the lighter's buffers.
        run();
        m_lighter.reset();
        // The feature level outlives a single test, so it goes back to 11 here even when a test
        // that lowered it has failed.
        ZizuzTest::setFeatureLevel(D3D_FEATURE_LEVEL_11_0);
        ZizuzTest::PostEffectFixture::TearDown();
    }
    // The effect material is set before initialize, and updateMaterials comes last. The checks are
    // EXPECT and not ASSERT because a fatal GoogleTest assertion can only be used in a function
    // that returns void.
    PDeferredLighting& make(std::uint32_t width = 64, std::uint32_t height = 48) {
        m_lighter = std::make_unique<PDeferredLighting>();
        m_lighter->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        EXPECT_EQ(m_lighter->initialize(width, height), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_lighter->updateMaterials(), ZE_RESULT_NO_ERROR);
        return *m_lighter;
    }
    // The recorded commands that matter here, as words.
    template <class T>
    T materialValue(const char* name) const {
        // A missing parameter or material gives a zero value and no failure of its own, so a
        // misspelt name shows up as a 0 in the caller's comparison.
        T value{};
        const PShaderParameterDefinition* parameter = findMaterialParameter(m_variant, name);
        PMaterial* material = m_lighter->m_lightingMaterial;
        if (parameter != nullptr && material != nullptr) {
            // Reads the value from the material's parameter bytes at the offset the effect gives
            // for that name, so the test need not know the buffer's layout.
            std::memcpy(&value, material->m_parameterBuffer->bytes() + parameter->m_bufferLoc.m_offset, sizeof value);
        }
        return value;
    }
    // Sets a colour target but no depth. Tests about the depth copy have to add a depth target
    // themselves.
    PPostEffectInputs inputs(std::uint32_t width = 64, std::uint32_t height = 48) {
        PPostEffectInputs made;
        made.m_colour = makeTarget(width, height);
        return made;
    }

    PEffectVariant* m_variant = nullptr;
    std::unique_ptr<PDeferredLighting> m_lighter;
    LightSet m_lights;
};

TEST_F(DeferredLightingRecording, TheGBufferHasItsNamesFormatsSamplesAndResolveFlags) {
    for (bool antiAliased : {false, true}) {
        m_lighter = std::make_unique<PDeferredLighting>();
        m_lighter->m_enableAntiAliasing = antiAliased;
        ASSERT_EQ(m_lighter->initialize(1920, 1080), ZE_RESULT_NO_ERROR);
        // Single sampling is written as 0 samples here, not 1. The light, shadow and capture
        // targets keep 0 even with anti-aliasing, as the table below shows.
        const std::uint8_t samples = antiAliased ? 4 : 0;
        ZizuzTest::expectGBuffer({{m_lighter->m_lightTarget, "Deferred: Light", "RGBA16F", 0, true},
                                  {m_lighter->m_normalDepthTarget, "Deferred NormalDepth", "RGBA8", samples, !antiAliased},
                                  {m_lighter->m_colorTarget, "Deferred Color", "RGBA8", samples, !antiAliased},
                                  {m_lighter->m_shadowTarget, "Deferred Shadow", "RGBA8", 0, true},
                                  {m_lighter->m_depthTarget, "Deferred Depth", "DEPTH24S8", samples, !antiAliased},
                                  {m_lighter->m_instantCaptureTarget, "Unnamed", "RGBA8", 0, true, 128}},
                                 1920, 1080);
        // The targets are the asked size; the effect reports the back buffer's.
        EXPECT_EQ(m_lighter->getWidth(), 1280u);
        EXPECT_EQ(m_lighter->getHeight(), 720u);
        // The pass table is indexed by light kind, so its order has to match the kind constants.
        // The area disc kind has an entry too, but without a mesh.
        EXPECT_EQ(m_lighter->m_passTable[kDeferredSpotLight].m_mesh, m_lighter->m_coneMesh);
        EXPECT_STREQ(m_lighter->m_passTable[kDeferredPointLight].m_renderPass->getName(), "RenderPointLight");
        EXPECT_STREQ(m_lighter->m_passTable[kDeferredDirectionalLight].m_shadowPass->getName(), "ShadowDirectionalLight");
        EXPECT_EQ(m_lighter->m_passTable[kDeferredAreaDiscLight].m_mesh, nullptr);
    }
}

TEST_F(DeferredLightingRecording, AGBufferOfMismatchedSizesOrSamplesFailsValidationWith5) {
    auto target = [&](std::uint32_t width, std::uint32_t height, std::uint8_t samples) {
        PRenderTarget* made = makeTarget(width, height);
        made->m_msaaType = samples;
        return made;
    };
    PRenderTarget* depth = target(64, 48, 4);
    PRenderTarget* sampled = target(64, 48, 4);
    PRenderTarget* single = target(64, 48, 0);
    // The first row is a valid set, and each failing row differs from it in one target only, so a
    // failure can be traced to a single rule.
    struct Case {
        const char* m_what;
        const PRenderTarget* m_depth;
        const PRenderTarget* m_shadow;
        const PRenderTarget* m_sampled;
        const PRenderTarget* m_other;
        PResult m_result;
    } const cases[] = {
        {"a sound G-buffer", depth, single, sampled, single, ZE_RESULT_NO_ERROR},
        {"no depth target", nullptr, single, sampled, single, ZE_RESULT_INVALID_ARGUMENT},
        {"a missing target", depth, single, nullptr, single, ZE_RESULT_INVALID_ARGUMENT},
        {"a narrower target", depth, single, target(63, 48, 4), single, ZE_RESULT_INVALID_ARGUMENT},
        {"a lower light target", depth, single, sampled, target(64, 47, 0), ZE_RESULT_INVALID_ARGUMENT},
        {"a smaller shadow mask", depth, target(32, 24, 0), sampled, single, ZE_RESULT_INVALID_ARGUMENT},
        {"a colour target without the depth's samples", depth, single, single, single, ZE_RESULT_INVALID_ARGUMENT},
        {"a multisampled shadow mask", depth, target(64, 48, 4), sampled, single, ZE_RESULT_INVALID_ARGUMENT},
        {"a light target of other samples", depth, single, sampled, sampled, ZE_RESULT_NO_ERROR},
    };
    for (const Case& c : cases) {
        // The first list must match the depth target in both size and samples, the second in size
        // only. That is why the 4-sample target in the last row passes as the light target, while
        // the single-sample one fails as a colour target.
        EXPECT_EQ(validateGBuffer(c.m_depth, c.m_shadow, {c.m_sampled, sampled}, {c.m_other}), c.m_result) << c.m_what;
    }
}

TEST_F(DeferredLightingRecording, RenderBeforeAnyEffectFailsAndResizeBeforeInitialiseOnlyStoresTheSize) {
    // This lighter has no effect material. Render reports that as an error, while light scattering
    // counts it as nothing to do and succeeds; neither may record a command.
    PDeferredLighting lighter;
    EXPECT_EQ(lighter.resize(300, 200), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(lighter.m_width, 300u);
    EXPECT_EQ(lighter.m_lightTarget, nullptr);
    EXPECT_EQ(lighter.render(m_renderer, inputs(), nullptr), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(lighter.renderLightScattering(m_renderer, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(recordedEvents().empty());
}

TEST_F(DeferredLightingRecording, TheTiledPathCompositesDirectlyUntilTheFirstCaptureThenAddsInstantLights) {
    PDeferredLighting& lighter = make();
    PRenderTarget* output = makeTarget(64, 48);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR);
    // Without a depth target of the caller's there is no depth to copy.
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"dispatch GenerateAndCompositeLightingTiled"}));
    // The single compute pass writes straight into the output, which in Direct3D 11 requires a
    // texture with unordered access.
    EXPECT_NE(getTargetTexture(output)->m_textureFlags & PTextureCommonBase::kFlagUnorderedAccess, 0);
    // Before a capture there is nothing to scatter.
    ASSERT_EQ(lighter.renderLightScattering(m_renderer, output), ZE_RESULT_NO_ERROR);
    // Events are counted from the last run, so running here keeps the first frame's dispatch out
    // of the list checked after the capture.
    run();

    PRendererSettings settings;
    // Begin lends the instant-light buffer to the renderer settings and end takes it back, leaving
    // null there. The end also makes the light count valid, which moves the next render from one
    // direct pass to two lighting dispatches and a composite.
    ASSERT_EQ(lighter.beginInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(settings.m_deferredLightBuffer, lighter.m_instantLightBuffer);
    ASSERT_EQ(lighter.endInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(settings.m_deferredLightBuffer, nullptr);
    EXPECT_TRUE(lighter.m_instantCountValid);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"counter", "copy count", "dispatch GenerateLightingTiled",
                                                    "dispatch GenerateLightingInstantLightsTiled", "CompositeToScreenTiled"}));
    run();

    // Scattering: the lights' pass only with a light that scatters.
    ASSERT_EQ(lighter.renderLightScattering(m_renderer, output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"GenerateLightScatteringInstantLights"}));
    run();
    m_lights.add(pointType()).setScatteringIntensity(0.5f);
    // Scattering works from the selected records, so a light added to the set has no effect until
    // it is selected again. One record with an intensity of 0.5 is enough to bring in the lights'
    // own pass.
    lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);
    ASSERT_EQ(lighter.renderLightScattering(m_renderer, output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"GenerateLightScattering", "GenerateLightScatteringInstantLights"}));
}

TEST_F(DeferredLightingRecording, AG1281x719BufferDispatches161x90Groups) {
    PDeferredLighting& lighter = make(1281, 719);
    // The group counts round up in tiles of 8 pixels: 1281 / 8 = 160.1 gives 161 and 719 / 8 =
    // 89.9 gives 90. Rounding down would leave the last column and the bottom rows unlit.
    ASSERT_EQ(lighter.render(m_renderer, inputs(1281, 719), nullptr), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> found = dispatches();
    ASSERT_EQ(found.size(), 1u);
    // The dispatch command keeps its x, y and z group counts as three consecutive 32-bit values
    // starting at byte 64.
    EXPECT_EQ(found[0]->get<std::uint32_t>(64), 161u);
    EXPECT_EQ(found[0]->get<std::uint32_t>(68), 90u);
    EXPECT_EQ(found[0]->get<std::uint32_t>(72), 1u);
}

TEST_F(DeferredLightingRecording, TheTiledBuffersHoldAtMost64PointLightsAndOnlyVisibleDirectionalLights) {
    PDeferredLighting& lighter = make();
    for (int i = 0; i < 70; ++i) {
        // The x position doubles as the light's number, which lets the buffer check below tell
        // which lights were packed. All 70 pass selection, whose limit is 128; the cut to 64
        // happens only when the tiled buffers are filled.
        m_lights.add(pointType(), at(static_cast<float>(i), 0.0f, -5.0f));
    }
    m_lights.add(spotType());
    // The main directional light is packed when a colour channel passes 0.0001.
    PLight& sun = m_lights.add(directionalType());
    struct Case {
        float m_red;
        // The comparison is strict: a red of exactly 0.0001 packs nothing and 0.0002 packs one
        // light. Green and blue stay at the limit so that red alone decides.
        std::uint32_t m_packed;
    } const cases[] = {{0.0001f, 0u}, {0.0002f, 1u}};
    for (const Case& c : cases) {
        sun.setColorRGBA(c.m_red, 0.0001f, 0.0001f, 1.0f);
        lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);
        ASSERT_EQ(lighter.render(m_renderer, inputs(), nullptr), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(materialValue<std::uint32_t>("NumDeferredPointLights"), 64u);
        EXPECT_EQ(materialValue<std::uint32_t>("NumDeferredSpotLights"), 1u);
        EXPECT_EQ(materialValue<std::uint32_t>("NumDeferredDirectionalLights"), c.m_packed) << c.m_red;
        run();
    }
    // The 64 entries are the first 64 point records: the last written one
    // stands at x = 63.
    void* bytes = nullptr;
    PConstantBuffer* points = lighter.m_pointLightBuffer;
    ASSERT_EQ(points->map(points->m_currentBuffer, &bytes), ZE_RESULT_NO_ERROR);
    float x = 0.0f;
    // Skips 63 entries and reads the float at offset 96, the x of the view-space position in the
    // layout tested above.
    std::memcpy(&x, static_cast<std::uint8_t*>(bytes) + 63 * kLocalLightEntryBytes + 96, 4);
    EXPECT_FLOAT_EQ(x, 63.0f);
    ASSERT_EQ(points->unmap(points->m_currentBuffer), ZE_RESULT_NO_ERROR);
}

TEST_F(DeferredLightingRecording, DebugViewsReplaceTheTiledPassForOneFrame) {
    PDeferredLighting& lighter = make();
    PRendererSettings settings;
    // The capture comes first so that the ordinary cases take the path with instant lights and a
    // separate composite. The run after it clears the capture's own commands from the list.
    ASSERT_EQ(lighter.beginInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(lighter.endInstantLightCapture(m_renderer, &settings), ZE_RESULT_NO_ERROR);
    run();
    struct Case {
        std::uint32_t m_debugType;
        std::vector<std::string> m_expected;
    } const cases[] = {
        {2, {"dispatch RenderDeferredLightOnly", "CompositeToScreenAddTiled", "CopyDepth"}},
        {1, {"dispatch RenderDeferredLightCount", "CompositeToScreenAddTiled", "CopyDepth"}},
        {3, {"dispatch GenerateLightingTiled", "dispatch GenerateLightingInstantLightsTiled", "CompositeToScreenTiled", "CopyDepth"}},
        {0, {"dispatch GenerateLightingTiled", "dispatch GenerateLightingInstantLightsTiled", "CompositeToScreenTiled", "CopyDepth"}},
    };
    for (const Case& c : cases) {
        lighter.m_debugType = getDeferredDebugType(c.m_debugType);
        // Neither inputs nor an output are given. With a null output the depth copy is recorded
        // even though the caller supplies no depth target.
        ASSERT_EQ(lighter.render(m_renderer, PPostEffectInputs{}, nullptr), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(recordedEvents(), c.m_expected) << getDeferredDebugType(c.m_debugType)->m_name;
        run();
    }
}

TEST_F(DeferredLightingRecording, BelowFeatureLevel11EachLightDrawsItsVolumeAfterAClearOf8) {
    // The level must be lowered before the lighter is made, because initialize decides from it
    // whether the tiled path and the instant-light buffer exist.
    ZizuzTest::setFeatureLevel(D3D_FEATURE_LEVEL_10_0);
    PDeferredLighting& lighter = make();
    EXPECT_FALSE(lighter.m_tiledEnabled);
    EXPECT_FALSE(lighter.m_instantLightsEnabled);
    EXPECT_EQ(lighter.m_instantLightBuffer, nullptr);
    PRendererSettings settings;
    EXPECT_EQ(lighter.beginInstantLightCapture(m_renderer, &settings), ZE_RESULT_NOT_INITIALIZED);
    m_lights.add(pointType());
    m_lights.add(spotType());
    m_lights.add(pointType());
    lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), nullptr), ZE_RESULT_NO_ERROR);
    // The directional pass is drawn first even though no directional light was added. The others
    // follow in record order, not grouped by kind, and each volume gets a clear of its own: one
    // directional and three local lights make four.
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"clear 8", "RenderDirectionalLight", "clear 8", "RenderPointLight", "clear 8",
                                                    "RenderSpotLight", "clear 8", "RenderPointLight", "CompositeToScreen",
                                                    "CopyDepth"}));
}

TEST_F(DeferredLightingRecording, TheDepthCopyFollowsTheSamplesOfBothDepthTargets) {
    struct Case {
        bool m_antiAliased;
        std::uint8_t m_callerSamples;
        const char* m_expected;
    } const cases[] = {{false, 0, "CopyDepth"}, {true, 0, "DownsampleDepth"}, {false, 4, nullptr}};
    // The lighter's own samples come first, the caller's second: equal single-sample targets are
    // copied, 4 samples into one are downsampled, and a multisampled caller target gets no depth
    // pass at all.
    for (const Case& c : cases) {
        m_lighter = std::make_unique<PDeferredLighting>();
        m_lighter->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_enableAntiAliasing = c.m_antiAliased;
        ASSERT_EQ(m_lighter->initialize(64, 48), ZE_RESULT_NO_ERROR);
        // Switched off after initialize, which would turn it on at this feature level, so the
        // frame takes the volume path and ends in CompositeToScreen when no depth pass follows.
        m_lighter->m_tiledEnabled = false;
        PPostEffectInputs frame = inputs();
        frame.m_depth = createRenderTarget(&m_cluster, 64, 48, findTextureFormat("DEPTH24S8"), 0, c.m_callerSamples, nullptr);
        // The depth target is created directly because its sample count matters, so its texture
        // has to be added to the fixture's list by hand.
        m_textures.push_back(getTargetTexture(frame.m_depth));
        ASSERT_EQ(m_lighter->render(m_renderer, frame, makeTarget(64, 48)), ZE_RESULT_NO_ERROR);
        const std::vector<std::string> events = recordedEvents();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.m_expected != nullptr ? c.m_expected : "CompositeToScreen");
        // The recorded commands use this lighter's buffers, so they must run before the next turn
        // of the loop replaces it.
        run();
    }
}

TEST_F(DeferredLightingRecording, TheSwitchesFollowTheGBufferTheHeadsetAndTheOutput) {
    auto switchValue = [](const char* name) { return findOrCreateContextSwitch(name)->getValue(); };
    struct Case {
        const char* m_what;
        bool m_antiAliased;
        bool m_headset;
        // 0 no output, 1 an upright one, 2 one stored upside down.
        int m_output;
        // The switches are looked up by name and keep their values between cases. Where a row has
        // an output that changes the inversion, it starts from the opposite value, so the result
        // must come from render; the last row starts at true and must stay there.
        bool m_invertBefore;
        bool m_multisample;
        bool m_invert;
    } const cases[] = {
        {"plain", false, false, 1, true, false, false},
        {"4 samples", true, false, 1, false, true, false},
        {"a headset", false, true, 1, false, false, false},
        {"an upside-down output", false, false, 2, false, false, true},
        {"no output keeps the inversion", false, false, 0, true, false, true},
    };
    for (const Case& c : cases) {
        // The unary plus turns the lambda into a plain function pointer, without which the
        // conditional would have no common type with nullptr.
        setHeadMountedDisplayQuery(c.m_headset ? +[]() { return true; } : nullptr);
        m_lighter = std::make_unique<PDeferredLighting>();
        m_lighter->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_enableAntiAliasing = c.m_antiAliased;
        ASSERT_EQ(m_lighter->initialize(64, 48), ZE_RESULT_NO_ERROR);
        PRenderTarget* output = c.m_output != 0 ? makeTarget(64, 48) : nullptr;
        if (c.m_output == 2) {
            // Flag 0x2 marks a target whose image is stored upside down, and render answers it by
            // switching DEFERRED_INVERT on.
            output->m_renderTargetFlags |= 0x2;
        }
        findOrCreateContextSwitch("DEFERRED_INVERT")->setValue(c.m_invertBefore);
        EXPECT_EQ(m_lighter->render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR) << c.m_what;
        EXPECT_EQ(switchValue("DEFERRED_MULTISAMPLE"), c.m_multisample) << c.m_what;
        EXPECT_EQ(switchValue("DEFERRED_VR"), c.m_headset) << c.m_what;
        EXPECT_EQ(switchValue("DEFERRED_INVERT"), c.m_invert) << c.m_what;
        run();
    }
    // The query is global, so it is cleared here; otherwise later tests would keep the last case's
    // setting.
    setHeadMountedDisplayQuery(nullptr);
}

}  // namespace
