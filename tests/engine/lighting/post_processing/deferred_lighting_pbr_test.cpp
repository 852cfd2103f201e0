// The PBR deferred lighter on the null device: the area lights' shapes,
// which lights are chosen and how they are sorted and packed, the area
// entry against a computation of its own, the G-buffer, the passes each
// path records, the shapes drawn under m_renderLights, the per-light
// values of probes and volumes, and the missing-parameter lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/lighting/post_processing/deferred_lighting.h"
#include "engine/lighting/post_processing/deferred_lighting_pbr.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/core/recording_sink.h"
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

using PBRLights = ZizuzTest::LightSet;

// Holds what the tests share: the PBR effect, a one-split shadow caster, a light set and the
// lighter under test. A test calls make(), fills m_lights, selects the lights and then reads the
// lighter's records, its material buffers or the recorded events.
class DeferredLightingPBR : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        // The base comes first: the effect below is built into its cluster and the shadow map is
        // made by its makeTarget().
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::deferredLightingPBREffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_shadowMap = makeTarget(4, 4);
        // One split with a shadow map, shared by the lights that a test gives a shadow.
        ASSERT_EQ(m_caster.m_splits.resize(1), ZE_RESULT_NO_ERROR);
        m_caster.m_splits[0] = PShadowCaster::PShadowSplit();
        m_caster.m_splits[0].m_shadowMap = m_shadowMap;
    }
    void TearDown() override {
        // The order matters: run() while the lighter still exists, then the lighter goes, and the
        // fixture that owns the cluster and the targets is torn down last.
        run();
        m_lighter.reset();
        // Sets the feature level back to 11.0, so a level changed by a test does not reach the
        // next one.
        ZizuzTest::setFeatureLevel(D3D_FEATURE_LEVEL_11_0);
        ZizuzTest::PostEffectFixture::TearDown();
    }
    // A lighter whose four materials come from the PBR effect (or effect).
    PDeferredLightingPBR& make(PEffectVariant* effect = nullptr, std::uint32_t width = 64, std::uint32_t height = 48) {
        // The argument replaces the effect of the lighting material alone; the light, shadow and
        // emissive materials are made from m_variant in either case. That lets a test pair a
        // lacking lighting effect with complete light passes.
        effect = effect != nullptr ? effect : m_variant;
        m_lighter = std::make_unique<PDeferredLightingPBR>();
        m_lighter->m_effectMaterial = effect->createMaterial(&m_cluster);
        m_lighter->m_renderLightMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderShadowMaterial = m_variant->createMaterial(&m_cluster);
        m_lighter->m_renderLightEmissiveMaterial = m_variant->createMaterial(&m_cluster);
        // initialize() has to come before updateMaterials(), which answers
        // ZE_RESULT_NOT_INITIALIZED otherwise.
        EXPECT_EQ(m_lighter->initialize(width, height), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(m_lighter->updateMaterials(), ZE_RESULT_NO_ERROR);
        // The reference is good until the next make() or TearDown(), both of which destroy this
        // lighter.
        return *m_lighter;
    }
    // A value of the lighting material, whose effect is the PBR one unless given.
    template <class T>
    T lightingValue(const char* name, PEffectVariant* effect = nullptr) const {
        // Starts at zero and stays so when the parameter or the material is absent. An expected 0
        // therefore also matches a missing parameter, while a value other than 0 proves that it
        // was found and written.
        T value{};
        // The offset comes from this definition, so the effect given must be the one the lighting
        // material was created from; another effect may place the same name elsewhere.
        const PShaderParameterDefinition* parameter = findMaterialParameter(effect != nullptr ? effect : m_variant, name);
        PMaterial* material = m_lighter->m_lightingMaterial;
        if (parameter != nullptr && material != nullptr) {
            // Copies sizeof(T) raw bytes, so T has to have the size and layout of the value in the
            // buffer.
            std::memcpy(&value, material->m_parameterBuffer->bytes() + parameter->m_bufferLoc.m_offset, sizeof value);
        }
        return value;
    }
    template <class T>
    T lightMaterialValue(const char* name) const {
        // Like lightingValue(), but reads the material that bindLightParameters() fills for a
        // single light, whose effect is m_variant. Zero again stands for absent.
        T value{};
        const PShaderParameterDefinition* parameter = findMaterialParameter(m_variant, name);
        PMaterial* material = m_lighter->m_lightBinding.m_material;
        if (parameter != nullptr && material != nullptr) {
            std::memcpy(&value, material->m_parameterBuffer->bytes() + parameter->m_bufferLoc.m_offset, sizeof value);
        }
        return value;
    }
    // Makes a new colour target on each call, in the 64 x 48 size that make() uses by default.
    PPostEffectInputs inputs() {
        PPostEffectInputs made;
        made.m_colour = makeTarget(64, 48);
        return made;
    }

    PEffectVariant* m_variant = nullptr;
    PRenderTarget* m_shadowMap = nullptr;
    PShadowCaster m_caster;
    // Reset in TearDown(), before the members are destroyed. Its light records hold plain pointers
    // into m_lights, which, being declared later, would otherwise be destroyed first.
    std::unique_ptr<PDeferredLightingPBR> m_lighter;
    PBRLights m_lights;
};

// Indices count three to a triangle: the rectangle's 6 make 2 triangles and the disc's 60 make 20,
// which round a shared centre take 20 + 1 vertices. A tube is made of three meshes, its side and
// two caps.
TEST_F(DeferredLightingPBR, TheAreaShapesHaveTheirVertexAndIndexCounts) {
    PDeferredLightingPBR& lighter = make();
    struct Expected {
        PAreaLightMesh m_mesh;
        std::uint32_t m_vertices;
        std::uint32_t m_indices;
    } const shapes[] = {{kAreaMeshRectangle, 4, 6},  {kAreaMeshSphere, 202, 1200},           {kAreaMeshDisc, 21, 60},
                        {kAreaMeshTubeSide, 40, 120}, {kAreaMeshTubeCapNegative, 81, 420}, {kAreaMeshTubeCapPositive, 81, 420}};
    for (const Expected& shape : shapes) {
        PMeshInstance* instance = lighter.m_emissiveBinding.m_meshes[shape.m_mesh];
        ASSERT_NE(instance, nullptr) << shape.m_mesh;
        // Compared by address: the shapes share the emissive binding's one material set and do not
        // have sets of their own.
        EXPECT_EQ(instance->m_materialSet, &lighter.m_emissiveBinding.m_materialSet.m_set) << shape.m_mesh;
        const PGeometry::PMeshSegment& segment = instance->getMesh()->m_meshSegments[0];
        EXPECT_EQ(segment.m_vertexData[0].m_elementCount, shape.m_vertices) << shape.m_mesh;
        EXPECT_EQ(segment.m_indexData.m_elementCount, shape.m_indices) << shape.m_mesh;
        // Indices start at 0, so the largest is one below the vertex count: 3 for the rectangle's
        // 4 vertices. A larger one would reach past the vertex data.
        EXPECT_EQ(segment.m_indexData.m_maximumIndex, shape.m_vertices - 1) << shape.m_mesh;
    }
}

// The lights are added in an order unlike the expected one, so the result shows the sorting. Nine
// are added and seven get a record; the shadow channels are then numbered along the sorted
// records, not in the order of adding.
TEST_F(DeferredLightingPBR, LightsAreSortedByKindAndShadowChannelsFollowTheSortedOrder) {
    PDeferredLightingPBR& lighter = make();
    PLight& spot = m_lights.add("SpotLight");
    spot.m_shadowCaster = &m_caster;
    PLight& point = m_lights.add("PointLight");
    point.m_shadowCaster = &m_caster;
    m_lights.add("AreaTubeLight");
    m_lights.add("AmbientLight");
    m_lights.add("DirectionalLight");
    m_lights.add("PointLight").setIntensity(0.0f);
    m_lights.add("GlobalLightProbe");
    // Not a number compares false with every value, zero included. This light is kept, unlike the
    // one of intensity 0: it is the second of the two point lights expected below.
    m_lights.add("PointLight").setIntensity(std::numeric_limits<float>::quiet_NaN());
    m_lights.add("RadianceVolume");
    // A null camera means that no light is culled by its position.
    lighter.selectPBRLights(m_lights.data(), m_lights.count(), nullptr);
    // The ambient light and the dark point light take no record.
    ASSERT_EQ(lighter.m_lightRecordCount, 7u);
    std::vector<std::uint32_t> kinds;
    for (std::uint32_t index = 0; index < lighter.m_lightRecordCount; ++index) {
        kinds.push_back(lighter.m_lightRecords[index].kind);
    }
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{kDeferredPointLight, kDeferredPointLight, kDeferredDirectionalLight, kDeferredSpotLight,
                                                 kDeferredAreaTubeLight, kDeferredGlobalLightProbe, kDeferredRadianceVolume}));
    // The two point lights as a set: the shadowed one owns channel 0, the
    // spot channel 1.
    const std::set<PLight*> points = {lighter.m_lightRecords[0].light, lighter.m_lightRecords[1].light};
    EXPECT_TRUE(points.count(&point) == 1);
    // The order of two lights of one kind is not laid down, so the shadowed point light is found
    // by its pointer in either of the first two records.
    const PDeferredLightRecord& shadowed = lighter.m_lightRecords[0].light == &point ? lighter.m_lightRecords[0] : lighter.m_lightRecords[1];
    EXPECT_EQ(shadowed.castsShadow, 1u);
    EXPECT_EQ(shadowed.shadowChannel, 0u);
    EXPECT_EQ(lighter.m_lightRecords[3].light, &spot);
    EXPECT_EQ(lighter.m_lightRecords[3].castsShadow, 1u);
    // The spot light was added before the point light and still gets the second channel, because
    // its record stands later in the sorted list.
    EXPECT_EQ(lighter.m_lightRecords[3].shadowChannel, 1u);
    // Two casters, two channels: lights without a shadow do not use one up.
    EXPECT_EQ(lighter.m_shadowChannelCount, 2u);

    // With a camera only point and spot lights are culled; past 128 nothing
    // more is taken.
    PCamera camera;
    camera.m_projectionMatrix = Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
    // With the camera at the origin and no rotation the view matrix is the identity, so the
    // product is the projection itself. It is set by hand because the test fills the camera's
    // fields directly.
    camera.m_viewProjectionMatrix = camera.m_projectionMatrix;
    PBRLights behind;
    // The camera looks along -Z, so z = 50 is behind it. The point light there is culled, while
    // the area light at the same place keeps its record.
    behind.add("PointLight", Matrix4::translation(Vector3(0.0f, 0.0f, 50.0f)));
    behind.add("AreaDiscLight", Matrix4::translation(Vector3(0.0f, 0.0f, 50.0f)));
    // Selecting again replaces the earlier records: the count is 1, not 7 + 1.
    lighter.selectPBRLights(behind.data(), behind.count(), &camera);
    ASSERT_EQ(lighter.m_lightRecordCount, 1u);
    EXPECT_EQ(lighter.m_lightRecords[0].kind, kDeferredAreaDiscLight);
    PBRLights many;
    // Two more than the 128 records there is room for; the surplus is dropped without an error.
    for (std::uint32_t index = 0; index < 130; ++index) {
        many.add("AreaSphereLight");
    }
    lighter.selectPBRLights(many.data(), many.count(), nullptr);
    EXPECT_EQ(lighter.m_lightRecordCount, 128u);
}

// Two limits meet here. The 74 lights all fit the 128 records, but a single kind packs at most 64
// entries, so 6 of the 70 rectangles are left out of the buffer while the other kinds keep their
// full counts.
TEST_F(DeferredLightingPBR, EachKindPacksAtMost64EntriesAndGlobalProbesNeedABackgroundLight) {
    PDeferredLightingPBR& lighter = make();
    for (std::uint32_t index = 0; index < 70; ++index) {
        m_lights.add("AreaRectangleLight");
    }
    m_lights.add("SpotLight");
    m_lights.add("GlobalLightProbe");
    m_lights.add("LocalLightProbe");
    m_lights.add("LocalLightProbe");
    // selectLights() chooses the lights and packs them too, so counts and material values can be
    // read right after it. selectPBRLights(), used further down, fills the records and leaves the
    // packing to packPBRLights().
    lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);
    EXPECT_EQ(lighter.m_packedCounts[kPBRAreaRectangleBuffer], 64u);
    // The count given to the shader has to be the packed one, 64, not the 70 that were selected,
    // or the shader would read entries that were not packed.
    EXPECT_EQ(lightingValue<std::uint32_t>("NumDeferredAreaRectangleLights"), 64u);
    EXPECT_EQ(lightingValue<std::uint32_t>("NumDeferredSpotLights"), 1u);
    EXPECT_EQ(lightingValue<std::uint32_t>("NumDeferredPointLights"), 0u);
    EXPECT_EQ(lightingValue<std::uint32_t>("NumDeferredLocalLightProbes"), 2u);
    EXPECT_EQ(lightingValue<std::uint32_t>("NumDeferredGlobalLightProbes"), 1u);
    EXPECT_EQ(lightingValue<std::uint32_t>("NumDeferredRadianceVolumes"), 0u);
    EXPECT_FALSE(lighter.m_haveBackgroundLight) << "no background light was given";
    // Any object will do as the background light: the test hands over its address, and the flag is
    // expected to follow whether the pointer is null.
    const int background = 1;
    // First with and then without the background light, so the flag is seen to go on and off again
    // while the global probe stays selected.
    for (bool given : {true, false}) {
        EXPECT_EQ(lighter.packPBRLights(given ? &background : nullptr), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(lighter.m_haveBackgroundLight, given);
        // The gathering from a cluster without lights packs a frame
        // without a global probe.
        PCluster none;
        // A background light is given here as well; with no global probe in the frame the flag
        // still has to be off.
        EXPECT_EQ(lighter.collectLightsFromCluster(&none, nullptr, nullptr, &background), ZE_RESULT_NO_ERROR);
        EXPECT_FALSE(lighter.m_haveBackgroundLight);
        EXPECT_EQ(lighter.m_lightRecordCount, 0u);
        // The gathering above emptied the records, so the set is selected again for the next round
        // and for the packing after the loop.
        lighter.selectPBRLights(m_lights.data(), m_lights.count(), nullptr);
    }
    // The lighting material's flag goes with the frame.
    ASSERT_EQ(lighter.packPBRLights(&background), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), makeTarget(64, 48)), ZE_RESULT_NO_ERROR);
    // m_haveBackgroundLight belongs to the lighter and changes with the packing; the material's
    // copy is looked at after render().
    EXPECT_EQ(lightingValue<std::uint32_t>("HaveBackgroundLight"), 1u);
}

// Needs no device or fixture: a record is filled by hand and the bytes are compared. In order they
// hold the colour, position and radius, a unit direction, three scaled axes, the two ranges and
// the kind.
TEST(DeferredLightingPBREntries, TheAreaEntryBytesMatchTheirOwnComputation) {
    PLight light;
    // Four different sizes, so that a radius or half extent written to the wrong place changes a
    // compared value.
    light.m_areaRadius = 0.75f;
    light.m_areaHalfWidth = 2.0f;
    light.m_areaHalfHeight = 3.0f;
    light.m_areaHalfDepth = 4.0f;
    PDeferredLightRecord record;
    // X axis (A.w, B.w, C.w), Y = A.xyz, Z = B.xyz, position C.xyz.
    record.transformA = Vector4(0.0f, 2.0f, 0.0f, 1.0f);
    record.transformB = Vector4(0.0f, 0.0f, 3.0f, 0.0f);
    record.transformC = Vector4(5.0f, 6.0f, 7.0f, 0.0f);
    record.color = Vector4(0.1f, 0.2f, 0.3f, 0.4f);
    record.innerRange = 1.5f;
    record.outerRange = 9.0f;
    record.kind = kDeferredAreaRectangleLight;
    record.light = &light;
    std::uint8_t entry[kAreaLightEntryBytes];
    // Fills the entry with a pattern first, so that bytes the function leaves alone can be told
    // from bytes it sets to zero.
    std::memset(entry, 0xEE, sizeof entry);
    writeAreaLightEntry(entry, record);
    // Floats 0 to 3 are the colour, 4 to 6 the position, 7 the radius and 8 to 10 the direction.
    // The direction is the Z axis (0, 0, 3) brought to length 1, giving (0, 0, 1).
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 5.0f, 6.0f, 7.0f, 0.75f, 0.0f, 0.0f, 1.0f};
    for (std::uint32_t index = 0; index < 11; ++index) {
        float value = 0.0f;
        std::memcpy(&value, entry + index * 4, 4);
        EXPECT_FLOAT_EQ(value, expected[index]) << "float " << index;
    }
    // The scaled axes (not normalised) at 48, 64 and 80.
    const float axes[3][3] = {{2.0f, 0.0f, 0.0f}, {0.0f, 6.0f, 0.0f}, {0.0f, 0.0f, 12.0f}};
    // Each axis is its transform axis times its half extent: X is 1 * 2 = 2, Y is 2 * 3 = 6 and Z
    // is 3 * 4 = 12. They start 16 bytes apart, though three floats fill 12.
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        for (std::uint32_t component = 0; component < 3; ++component) {
            float value = 0.0f;
            std::memcpy(&value, entry + 48 + axis * 16 + component * 4, 4);
            EXPECT_FLOAT_EQ(value, axes[axis][component]) << "axis " << axis << " component " << component;
        }
    }
    float ranges[2];
    std::memcpy(ranges, entry + 96, sizeof ranges);
    EXPECT_EQ(ranges[0], 1.5f);
    EXPECT_EQ(ranges[1], 9.0f);
    std::uint32_t kind = 0;
    std::memcpy(&kind, entry + 104, 4);
    EXPECT_EQ(kind, kDeferredAreaRectangleLight);
    // The gaps behind the three-float groups, at 44, 60, 76 and 92, and the bytes after the kind
    // at 104 to 107. The pattern must still be there, so a caller cannot count on zeros in them.
    for (std::uint32_t offset : {44u, 60u, 76u, 92u, 108u}) {
        EXPECT_EQ(entry[offset], 0xEE) << "byte " << offset << " is not written";
    }
}

TEST_F(DeferredLightingPBR, TheGBufferHasItsNamesFormatsSamplesAndResolveFlags) {
    // Anti-aliasing gives the normal, colour, roughness and depth targets 4 samples and turns
    // their last flag off. The diffuse, specular and shadow targets are the same in both rounds.
    for (bool antiAliased : {false, true}) {
        m_lighter = std::make_unique<PDeferredLightingPBR>();
        // Has to be set before initialize(), which makes the targets.
        m_lighter->m_enableAntiAliasing = antiAliased;
        ASSERT_EQ(m_lighter->initialize(1920, 1080), ZE_RESULT_NO_ERROR);
        // A single-sampled target is described by 0, not 1.
        const std::uint8_t samples = antiAliased ? 4 : 0;
        ZizuzTest::expectGBuffer(
            {{m_lighter->m_diffuseTarget, "Diffuse Light", "RGBA8", 0, true},
             {m_lighter->m_specularTarget, "Specular Light", "RGBA8", 0, true},
             {m_lighter->m_normalDepthTarget, "Deferred NormalDepth", "RGBA8", samples, !antiAliased},
             {m_lighter->m_colorTarget, "Deferred Color", "RGBA8", samples, !antiAliased},
             {m_lighter->m_specularRoughnessTarget, "Deferred SpecularRoughness", "RGBA8", samples, !antiAliased},
             {m_lighter->m_shadowTarget, "Deferred Shadow", "RGBA8", 0, true},
             {m_lighter->m_depthTarget, "Deferred Depth", "DEPTH24S8", samples, !antiAliased}},
            1920, 1080);
        // Not the width given to initialize(): the targets are 1920 wide while getWidth() answers
        // 1280. Code that needs the G-buffer's size has to take it from the targets.
        EXPECT_EQ(m_lighter->getWidth(), 1280u);
        EXPECT_FALSE(m_lighter->m_instantLightsEnabled);
        EXPECT_STREQ(m_lighter->m_passTable[kDeferredRadianceVolume].m_renderPass->getName(), "RenderRadianceVolume");
        // A tube light has a table entry without a shadow pass, so the pointer must be tested
        // before use. Its lighting is drawn with the full-screen mesh; the tube shapes belong to
        // the emissive binding.
        EXPECT_EQ(m_lighter->m_passTable[kDeferredAreaTubeLight].m_shadowPass, nullptr);
        EXPECT_EQ(m_lighter->m_passTable[kDeferredAreaTubeLight].m_mesh, getFullScreenMeshInstance());
    }
}

TEST_F(DeferredLightingPBR, ItIsActiveOnlyWithItsLightAndShadowMaterials) {
    PDeferredLightingPBR& lighter = make();
    EXPECT_TRUE(lighter.isActive());
    // Kept so that the shadow material can be put back, leaving the light material as the one
    // thing missing in the second check.
    PMaterial* shadow = lighter.m_renderShadowMaterial;
    lighter.m_renderShadowMaterial = nullptr;
    EXPECT_FALSE(lighter.isActive());
    lighter.m_renderShadowMaterial = shadow;
    lighter.m_renderLightMaterial = nullptr;
    EXPECT_FALSE(lighter.isActive());
    // Without them the materials are not rebuilt, and the next frame tries again.
    lighter.m_renderLightMaterial = m_variant->createMaterial(&m_cluster);
    // The material assigned above is a new one, not the one that was taken away, so the state
    // remembered by the binding no longer matches. render() rebuilds the binding, after which the
    // same question is answered with no.
    EXPECT_TRUE(materialStateChanged(lighter.m_lightBinding.m_state, lighter.m_renderLightMaterial));
    EXPECT_EQ(lighter.render(m_renderer, inputs(), makeTarget(64, 48)), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(materialStateChanged(lighter.m_lightBinding.m_state, lighter.m_renderLightMaterial));
}

// The lights decide the tiled path: without probes or volumes one dispatch lights and composites;
// with them lighting, probes or volumes, and the composite are separate steps. Without tiling each
// light gets a clear and a draw of its own, in sorted order: the spot light is added first, yet
// the point light is drawn first.
TEST_F(DeferredLightingPBR, EachPathRecordsItsPasses) {
    PDeferredLightingPBR& lighter = make();
    PRenderTarget* output = makeTarget(64, 48);
    struct Case {
        const char* m_what;
        std::vector<const char*> m_lights;
        bool m_tiled;
        std::vector<std::string> m_events;
    } const cases[] = {
        {"tiled, no probes: the direct composite", {"PointLight", "AreaDiscLight"}, true, {"dispatch GenerateAndCompositeLightingTiled"}},
        {"tiled with a radiance volume",
         {"PointLight", "RadianceVolume"},
         true,
         {"dispatch GenerateLightingTiled", "dispatch RenderRadianceVolumeTiled", "CompositeToScreenTiled"}},
        {"tiled with both probes",
         {"GlobalLightProbe", "LocalLightProbe"},
         true,
         {"dispatch GenerateLightingTiled", "dispatch RenderLocalLightProbeTiled", "dispatch RenderGlobalLightProbeTiled",
          "CompositeToScreenTiled"}},
        {"one light at a time",
         {"SpotLight", "PointLight", "AreaRectangleLight"},
         false,
         {"clear 8", "RenderPointLight", "clear 8", "RenderSpotLight", "clear 8", "RenderAreaRectangleLight", "CompositeToScreen"}},
    };
    for (const Case& c : cases) {
        PBRLights lights;
        for (const char* type : c.m_lights) {
            lights.add(type);
        }
        lighter.m_tiledEnabled = c.m_tiled;
        lighter.selectLights(lights.data(), lights.count(), nullptr);
        // Clears what has been recorded up to here, so that the comparison below sees the events
        // of this render() and no others.
        run();
        ASSERT_EQ(lighter.render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR) << c.m_what;
        EXPECT_EQ(recordedEvents(), c.m_events) << c.m_what;
        run();
    }
    // The debug views replace the tiled pass and the composite.
    PBRLights lights;
    lights.add("PointLight");
    lights.add("LocalLightProbe");
    lighter.m_tiledEnabled = true;
    lighter.selectLights(lights.data(), lights.count(), nullptr);
    // The light count view takes the place of the lighting dispatch, and the local probe's pass is
    // not recorded either, although a probe is selected.
    lighter.m_debugType = getDeferredDebugType(1);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"dispatch RenderDeferredLightCount", "CompositeToScreenAddTiled"}));
    run();
    // This view keeps the lighting and probe dispatches and swaps the final composite for a copy.
    lighter.m_debugType = getDeferredDebugType(2);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedEvents(), (std::vector<std::string>{"dispatch GenerateLightingTiled", "dispatch RenderLocalLightProbeTiled",
                                                          "CopyToScreenAddTiled"}));
    // The debug view puts another technique into the pass table for the length of a frame. Left
    // there, it would go on being used by later frames without a debug view.
    EXPECT_EQ(lighter.m_passTypes[1], findTechnique("GenerateLightingTiled")) << "the pass is restored";
}

// A rectangle is one draw and a tube three, its side and two caps, which makes the four emission
// draws. The point light has no shape to draw. The shapes come after the composite, on top of the
// lit picture.
TEST_F(DeferredLightingPBR, AreaShapesAreDrawnUnderRenderLightsWhereTheSamplesMatch) {
    PDeferredLightingPBR& lighter = make();
    PBRLights lights;
    lights.add("AreaRectangleLight");
    lights.add("AreaTubeLight");
    lights.add("PointLight");
    lighter.selectLights(lights.data(), lights.count(), nullptr);
    PRenderTarget* output = makeTarget(64, 48);
    struct Case {
        const char* m_what;
        bool m_renderLights;
        std::uint8_t m_outputSamples;
        std::vector<std::string> m_events;
    } const cases[] = {
        {"shapes on", true, 0,
         {"dispatch GenerateAndCompositeLightingTiled", "RenderLightEmission", "RenderLightEmission", "RenderLightEmission",
          "RenderLightEmission"}},
        {"shapes off", false, 0, {"dispatch GenerateAndCompositeLightingTiled"}},
        {"a 4-sample output over a single-sample G-buffer", true, 4, {"dispatch GenerateAndCompositeLightingTiled"}},
    };
    for (const Case& c : cases) {
        lighter.m_renderLights = c.m_renderLights;
        // Changes the sample count noted in the target and nothing else about it. The G-buffer was
        // made without anti-aliasing, so 4 does not match it and the shapes are skipped, while the
        // lighting itself still runs.
        output->m_msaaType = c.m_outputSamples;
        ASSERT_EQ(lighter.render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR) << c.m_what;
        EXPECT_EQ(recordedEvents(), c.m_events) << c.m_what;
        run();
    }
    // Back to one sample, or the tube below would not be drawn.
    output->m_msaaType = 0;
    // The tube's caps sit at its ends, each as large as its radius.
    lights = PBRLights();
    PLight& tube = lights.add("AreaTubeLight", Matrix4::translation(Vector3(1.0f, 2.0f, 3.0f)));
    // A negative half width: the side is expected to be scaled by 2, so the sign is dropped.
    tube.m_areaHalfWidth = -2.0f;
    tube.m_areaRadius = 0.5f;
    lighter.m_renderLights = true;
    // Needed again, because the light set was replaced and the records still point at the old
    // lights.
    lighter.selectLights(lights.data(), lights.count(), nullptr);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), output), ZE_RESULT_NO_ERROR);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 3u);
    const PShaderParameterDefinition* transform = findMaterialParameter(m_variant, "DeferredWorldTransform");
    // Columns: X scale, Y scale, X position, Y position. The side is 2 by 0.5 at the light's place
    // (1, 2). The caps are scaled by the radius 0.5 and stand at 1 - 2 = -1 and 1 + 2 = 3, the
    // negative end first.
    const float expected[3][4] = {{2.0f, 0.5f, 1.0f, 2.0f}, {0.5f, 0.5f, -1.0f, 2.0f}, {0.5f, 0.5f, 3.0f, 2.0f}};
    for (std::uint32_t index = 0; index < 3; ++index) {
        // Read from the values recorded with each draw. The three draws set the same parameter, so
        // the material itself would show the last value alone. Row 3 of the matrix holds the
        // position.
        const Matrix4 placed = valueAt<Matrix4>(draws[index], transform);
        EXPECT_FLOAT_EQ(placed.getElem(0, 0), expected[index][0]) << "draw " << index;
        EXPECT_FLOAT_EQ(placed.getElem(1, 1), expected[index][1]) << "draw " << index;
        EXPECT_FLOAT_EQ(placed.getElem(3, 0), expected[index][2]) << "draw " << index;
        EXPECT_FLOAT_EQ(placed.getElem(3, 1), expected[index][3]) << "draw " << index;
    }
}

TEST_F(DeferredLightingPBR, ProbesAndVolumesGiveTheirValuesOnlyWhenTheyHaveThem) {
    PDeferredLightingPBR& lighter = make();
    PPBR::PPBRLightProbe probe;
    // No texture data is made for it; the test compares its address.
    PTextureCubeMap cube;
    // Sets the texture but no ready flag, which is the first case below. The flag and not the
    // pointer decides whether a map is used.
    probe.m_specularMap.m_value.m_texture = &cube;
    PPBR::PPBRRadianceVolume volume;
    volume.m_log2ProbeRes = 3;
    PLight& withProbe = m_lights.add("LocalLightProbe");
    withProbe.m_lightProbe = &probe;
    lighter.selectPBRLights(m_lights.data(), m_lights.count(), nullptr);
    // Binds one record's values without drawing, so they can be read from the light material
    // straight away.
    ASSERT_EQ(lighter.bindLightParameters(lighter.m_lightRecords[0]), ZE_RESULT_NO_ERROR);
    using Record = PShaderParameterCaptureBufferTextureCubeMap;
    // A map without its ready flag lights with the lighter's black cube,
    // never the renderer's checkerboard default.
    EXPECT_EQ(lightMaterialValue<Record>("DeferredSpecIbl").m_texture, &lighter.m_notReadyProbeMap) << "a map without its ready flag";
    EXPECT_EQ(lightMaterialValue<Record>("DeferredSpecIbl").m_parameterType, 0x44u);
    EXPECT_EQ(lightMaterialValue<Record>("DeferredDiffIbl").m_texture, &lighter.m_notReadyProbeMap);
    EXPECT_EQ(lightMaterialValue<std::uint32_t>("DeferredLog2ProbeRes"), 0u) << "no volume";
    EXPECT_EQ(lightMaterialValue<PShaderParameterCaptureBufferStructuredBuffer>("DeferredDiffBuf").m_parameterType, 0x48u);
    // Without a volume the buffer's record still carries its type, with a null buffer inside.
    EXPECT_EQ(lightMaterialValue<PShaderParameterCaptureBufferStructuredBuffer>("DeferredDiffBuf").m_structuredBuffer, nullptr);
    // One flag for one map: the specular map becomes usable while the diffuse map, whose flag is
    // off, keeps the black cube.
    probe.m_flags = PPBR::PPBRLightProbe::kSpecularMapReady;
    withProbe.m_radianceVolume = &volume;
    // Binding the same record again has to overwrite the earlier values, since the material is
    // used for one light after another.
    ASSERT_EQ(lighter.bindLightParameters(lighter.m_lightRecords[0]), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(lightMaterialValue<Record>("DeferredSpecIbl").m_texture, &cube);
    EXPECT_EQ(lightMaterialValue<Record>("DeferredDiffIbl").m_texture, &lighter.m_notReadyProbeMap);
    EXPECT_EQ(lightMaterialValue<std::uint32_t>("DeferredLog2ProbeRes"), 3u);
}

// Eight lines come from four area kinds with two parameters each, a buffer and a count. Missing
// parameters are logged and skipped; neither updateMaterials() nor render() fails because of them.
TEST_F(DeferredLightingPBR, EachMissingLightBufferParameterIsLoggedOncePerRebinding) {
    // The classic lighter's effect lacks the area buffers and their counts.
    PEffectVariant* classic = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::deferredLightingEffectDescription());
    ASSERT_NE(classic, nullptr);
    // Has to exist before make(), whose updateMaterials() writes the lines.
    ZizuzTest::RecordingSink sink;
    PDeferredLightingPBR& lighter = make(classic);
    auto missing = [&]() {
        std::vector<std::string> lines;
        for (const std::string& line : sink.lines()) {
            // A test for the start of the line: rfind() with position 0 can match there and
            // nowhere else. Other log lines are passed over.
            if (line.rfind("Can't find parameter ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    };
    const std::vector<std::string> once = {"Can't find parameter DeferredAreaRectangleLightConstantBuffer\n",
                                           "Can't find parameter NumDeferredAreaRectangleLights\n",
                                           "Can't find parameter DeferredAreaSphereLightConstantBuffer\n",
                                           "Can't find parameter NumDeferredAreaSphereLights\n",
                                           "Can't find parameter DeferredAreaDiscLightConstantBuffer\n",
                                           "Can't find parameter NumDeferredAreaDiscLights\n",
                                           "Can't find parameter DeferredAreaTubeLightConstantBuffer\n",
                                           "Can't find parameter NumDeferredAreaTubeLights\n"};
    EXPECT_EQ(missing(), once);
    for (std::uint32_t level : sink.levels()) {
        EXPECT_EQ(level, 2u);
    }
    // Nothing has changed since make(), but the call binds again and so logs again: 16 lines in
    // total.
    ASSERT_EQ(lighter.updateMaterials(), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(missing().size(), 2 * once.size());
    // The lighter works on without them.
    m_lights.add("AreaRectangleLight");
    m_lights.add("PointLight");
    lighter.selectLights(m_lights.data(), m_lights.count(), nullptr);
    // The classic effect is named here because its buffer layout, not the PBR effect's, gives the
    // offset of the count.
    EXPECT_EQ(lightingValue<std::uint32_t>("NumDeferredPointLights", classic), 1u);
    EXPECT_EQ(lighter.render(m_renderer, inputs(), makeTarget(64, 48)), ZE_RESULT_NO_ERROR);
}

// The lighter is built by hand because make() would initialize it. One material fills three roles,
// enough to get past the checks for missing materials.
TEST_F(DeferredLightingPBR, RenderWithoutTheGBufferFails20AndUpdateWithoutVolumesFails21) {
    PDeferredLightingPBR lighter;
    lighter.m_effectMaterial = m_variant->createMaterial(&m_cluster);
    lighter.m_renderLightMaterial = lighter.m_effectMaterial;
    lighter.m_renderShadowMaterial = lighter.m_effectMaterial;
    EXPECT_EQ(lighter.updateMaterials(), ZE_RESULT_NOT_INITIALIZED);
    // Claims an initialization that did not take place. This takes render() past that check to the
    // next failure, the missing G-buffer targets.
    lighter.m_initialized = true;
    // The null output is not the cause of this failure: an initialized lighter renders without an
    // output, as the next test shows.
    EXPECT_EQ(lighter.render(m_renderer, inputs(), nullptr), ZE_RESULT_WRONG_TYPE);
    EXPECT_EQ(lighter.packPBRLights(nullptr), ZE_RESULT_INSUFFICIENT_INFORMATION) << "no light buffers were made";
}

TEST_F(DeferredLightingPBR, WithoutAnOutputTheInversionSwitchGoesOff) {
    PDeferredLightingPBR& lighter = make();
    PContextSwitch* invert = findOrCreateContextSwitch("DEFERRED_INVERT");
    // The switch is found by name and outlives a frame. It is turned on first, so that finding it
    // off afterwards shows that render() changed it.
    invert->setValue(true);
    ASSERT_EQ(lighter.render(m_renderer, inputs(), nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_FALSE(invert->getValue());
    EXPECT_FALSE(findOrCreateContextSwitch("DEFERRED_MULTISAMPLE")->getValue());
}

}  // namespace
