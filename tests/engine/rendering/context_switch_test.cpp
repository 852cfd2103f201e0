// Context switches: the list and the switches made by name, the words the
// engine's switches write for a draw, and the lights switch's key, value
// sets and defines.
#include "engine/rendering/context_switches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/named_semantic_type.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/light.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/scene_settings.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/recording_sink.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Light type codes serve as registry indexes for PLightType::getByIndex and as the low five bits
// of a light's code in the lights key.
constexpr std::uint32_t kPoint = 0;
constexpr std::uint32_t kDirectional = 1;
constexpr std::uint32_t kAmbient = 2;
constexpr std::uint32_t kSpot = 3;
// Shadow caster codes fill the five bits above the light type, where zero means no shadow. A spot
// light with a PCF caster therefore has code (1 << 5) | 3 = 35.
constexpr std::uint32_t kPCF = 1;
constexpr std::uint32_t kCascaded = 2;

// The rendering module registers the light and caster types and the
// engine's switches; the switches made by name go when it stops.
class ContextSwitches : public ::testing::Test {
protected:
    // Runs before each test, so the type lookups below find their registered entries and no test
    // depends on what an earlier one left behind.
    void SetUp() override { ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR); }
    void TearDown() override { getUtilityRendering().terminate(); }

    // Looks a type up by its code; tests take m_mask from the result to build an effect's
    // supported masks.
    static PLightType* lightType(std::uint32_t code) { return PLightType::getByIndex(code); }
    static PShadowCasterType* casterType(std::uint32_t code) { return PShadowCasterType::getByIndex(code); }

    // Words the switch writes for the draw.
    static std::vector<std::uint32_t> keyOf(PContextSwitch& entry, PEffect* effect, const PMeshInstance* instance,
                                            const PRendererSettings* settings, PMeshSegmentContext* lights,
                                            const PRenderContext* context) {
        // Eight words are ample for the keys made here, the longest of which has two. appendKey
        // moves the cursor past what it writes, so the range from words to cursor is exactly the
        // key.
        std::uint32_t words[8] = {};
        std::uint32_t* cursor = words;
        // EXPECT is used in both helpers because a fatal ASSERT needs a function that returns
        // void.
        EXPECT_EQ(entry.appendKey(effect, instance, settings, &cursor, lights, context), ZE_RESULT_NO_ERROR);
        return std::vector<std::uint32_t>(words, cursor);
    }
    // Goes the opposite way to keyOf, from key words to compiler defines. The texts are copied
    // into std::string because the defines array ends with this call.
    static std::vector<std::string> definesOf(PContextSwitch& entry, const std::vector<std::uint32_t>& words) {
        PShaderDefines defines;
        const std::uint32_t* cursor = words.data();
        EXPECT_EQ(entry.buildDefines(&cursor, defines), ZE_RESULT_NO_ERROR);
        std::vector<std::string> texts;
        for (const PString& text : defines) {
            texts.push_back(text.c_str());
        }
        return texts;
    }
};

TEST_F(ContextSwitches, TheEngineSwitchesAreListedWithTheirWordsAndValues) {
    const struct {
        const char* name;
        std::uint32_t words;
        bool value;
    } rows[] = {{"INSTANCING_ENABLED", 1, true}, {"LOD_BLEND", 1, true},        {"NUM_LIGHTS", 3, true},
                {"LOW_RES_PARTICLES", 1, false}, {"INDICES_16BIT", 1, true},    {"SHADER_LOD_LEVEL", 1, true},
                {"ORTHO_CAMERA", 1, true},       {"SKINNING_ENABLED", 1, true}};
    // Adds up the rows' words, 10 in all. The check below asks for at least that many, so further
    // registered switches do not break it.
    std::uint32_t total = 0;
    for (const auto& row : rows) {
        PContextSwitch* entry = findContextSwitch(row.name);
        ASSERT_NE(entry, nullptr) << row.name;
        EXPECT_EQ(entry->getKeyWords(), row.words) << row.name;
        EXPECT_EQ(entry->getValue(), row.value) << row.name;
        total += row.words;
    }
    EXPECT_GE(getContextSwitchKeyWordTotal(), total);
    // findContextSwitch matches exactly, while findOrCreateContextSwitch ignores case; the next
    // test relies on that difference.
    EXPECT_EQ(findContextSwitch("instancing_enabled"), nullptr) << "the exact search compares case";
}

TEST_F(ContextSwitches, NamesResolveIgnoringCaseAndUnknownNamesMakeOnePlainSwitch) {
    PNamedSemanticDescriptor* descriptor = getContextSwitchDescriptor();
    EXPECT_STREQ(descriptor->m_name, "PContextSwitch");
    EXPECT_EQ(descriptor->m_size, 40u);
    EXPECT_EQ(descriptor->m_alignment, 8u);
    // Getting the same pointer back shows that a name differing only in case resolves to the
    // engine's switch and makes no new one.
    EXPECT_EQ(findOrCreateContextSwitch("instancing_enabled"), findContextSwitch("INSTANCING_ENABLED"));

    // Taken before a switch is made, so the total can be compared after the creation and again
    // after the shutdown.
    const std::uint32_t before = getContextSwitchKeyWordTotal();
    PContextSwitch* made = findOrCreateContextSwitch("GLOW_OUTLINE");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(findOrCreateContextSwitch("Glow_Outline"), made) << "the second lookup makes nothing";
    // A switch made by name is marked dynamic and takes one key word, with its value starting at
    // true.
    EXPECT_TRUE(made->m_dynamic);
    EXPECT_EQ(made->getKeyWords(), 1u);
    EXPECT_TRUE(made->getValue());
    EXPECT_EQ(getContextSwitchKeyWordTotal(), before + 1);

    // Shutting down here, inside the test, lets it observe the removal. The total returns to its
    // earlier value, so the word of the removed switch is given back.
    getUtilityRendering().terminate();
    EXPECT_EQ(findContextSwitch("GLOW_OUTLINE"), nullptr) << "switches made by name go at shutdown";
    EXPECT_EQ(getContextSwitchKeyWordTotal(), before);
    // Started again so that TearDown has a running module to terminate.
    ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
}

TEST_F(ContextSwitches, NamesTooLongForTheirBlockAreRefused) {
    // Created before the calls so that it catches what they log.
    ZizuzTest::RecordingSink sink;
    // The longest accepted name has 63 characters, 64 with its terminating null. One character
    // more is refused, and so is a null name.
    EXPECT_NE(findOrCreateContextSwitch(std::string(63, 'K').c_str()), nullptr);
    EXPECT_EQ(findOrCreateContextSwitch(std::string(64, 'K').c_str()), nullptr);
    EXPECT_EQ(findOrCreateContextSwitch(nullptr), nullptr);
    EXPECT_FALSE(sink.lines().empty()) << "the refusal is logged";
}

TEST_F(ContextSwitches, ASwitchWhoseNameIsTakenStaysOutOfTheList) {
    const std::uint32_t before = getContextSwitchKeyWordTotal();
    {
        // Asks for one word under a name the engine already uses. The constructor still yields an
        // object, but one with zero key words that searches by name do not return.
        PContextSwitch twin("SKINNING_ENABLED", 1, false);
        EXPECT_EQ(twin.getKeyWords(), 0u);
        EXPECT_EQ(getContextSwitchKeyWordTotal(), before);
        EXPECT_NE(findContextSwitch("SKINNING_ENABLED"), &twin);
    }
    // The inner block has ended, so the twin's destructor has run. It must neither lower the total
    // nor unlist the engine's switch of the same name.
    EXPECT_EQ(getContextSwitchKeyWordTotal(), before) << "its end takes nothing off the total";
    EXPECT_NE(findContextSwitch("SKINNING_ENABLED"), nullptr);
}

TEST_F(ContextSwitches, ThePlainSwitchWritesItsValueAndDefinesOnlyNonZeroWords) {
    // The arguments are the name, the number of key words and the starting value.
    PContextSwitch plain("TEST_PLAIN_SWITCH", 1, false);
    EXPECT_EQ(keyOf(plain, nullptr, nullptr, nullptr, nullptr, nullptr), std::vector<std::uint32_t>{0});
    plain.setValue(true);
    EXPECT_EQ(keyOf(plain, nullptr, nullptr, nullptr, nullptr, nullptr), std::vector<std::uint32_t>{1});
    // Build defines come from the key words and not from the switch's current value: a word of 1
    // gives one define and a word of 0 gives none, though the value is true at both calls.
    EXPECT_EQ(definesOf(plain, {1}), std::vector<std::string>{"-DTEST_PLAIN_SWITCH=1"});
    EXPECT_TRUE(definesOf(plain, {0}).empty());
    PContextSwitchValues values;
    // A plain switch has two value sets of one word each, {0} and then {1}, and needs no effect to
    // list them.
    ASSERT_EQ(plain.enumerateValues(nullptr, values), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(values.count(), 2u);
    EXPECT_EQ(values[0].count(), 1u);
    EXPECT_EQ(values[0][0], 0u);
    EXPECT_EQ(values[1][0], 1u);
}

TEST_F(ContextSwitches, DrawPropertiesSwitchesReadTheContextRecord) {
    PContextSwitchInstancing instancing;
    PContextSwitchShader16BitIndices indices;
    PContextSwitchShaderOrthoCamera ortho;
    PGeometry::PMeshSegment segment;
    PCamera camera;
    PRenderContext context;
    context.m_camera = &camera;
    context.m_meshSegment = &segment;

    // A missing context record gives 0 instead of an error, for this switch and for the two below.
    EXPECT_EQ(keyOf(instancing, nullptr, nullptr, nullptr, nullptr, nullptr)[0], 0u);
    EXPECT_EQ(keyOf(instancing, nullptr, nullptr, nullptr, nullptr, &context)[0], 0u);
    // An instance segment in the record is what turns the word to 1; the mesh segment set earlier
    // is not enough.
    context.m_instanceSegment = &segment;
    EXPECT_EQ(keyOf(instancing, nullptr, nullptr, nullptr, nullptr, &context)[0], 1u);

    // The word follows the index data's type: 12 gives 1 and 13 gives 0.
    segment.m_indexData.m_type = 12;
    EXPECT_EQ(keyOf(indices, nullptr, nullptr, nullptr, nullptr, &context)[0], 1u);
    segment.m_indexData.m_type = 13;
    EXPECT_EQ(keyOf(indices, nullptr, nullptr, nullptr, nullptr, &context)[0], 0u);
    EXPECT_EQ(keyOf(indices, nullptr, nullptr, nullptr, nullptr, nullptr)[0], 0u);

    // The switch reads the last element of the projection matrix, which is 1 in an orthographic
    // projection and 0 in a perspective one. The threshold of 0.01 is itself included, while
    // 0.0099 falls below it.
    const struct {
        float element;
        std::uint32_t word;
    } projections[] = {{1.0f, 1}, {0.01f, 1}, {0.0099f, 0}, {0.0f, 0}};
    for (const auto& row : projections) {
        camera.m_projectionMatrix = Math::Matrix4::identity();
        // Replaces the whole last column, so the element under test is the one value that varies
        // between rows.
        camera.m_projectionMatrix.setCol(3, Math::Vector4(0.0f, 0.0f, 0.0f, row.element));
        EXPECT_EQ(keyOf(ortho, nullptr, nullptr, nullptr, nullptr, &context)[0], row.word) << row.element;
    }
    EXPECT_EQ(keyOf(ortho, nullptr, nullptr, nullptr, nullptr, nullptr)[0], 0u);
}

TEST_F(ContextSwitches, SkinningNeedsAPoseAndASkinnableSegmentOfAtMostAThousandBones) {
    PContextSwitchShaderSkinned skinned;
    PMeshInstance instance;
    // The steps from here add one condition at a time, so each change of the word can be put down
    // to the line before it.
    EXPECT_EQ(keyOf(skinned, nullptr, &instance, nullptr, nullptr, nullptr)[0], 0u) << "no pose";
    // Without a context record there is no segment to examine, so a pose alone is enough for 1.
    ASSERT_EQ(instance.m_currentPose.resize(2), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(keyOf(skinned, nullptr, &instance, nullptr, nullptr, nullptr)[0], 1u) << "posed, no segment named";

    PGeometry::PMeshSegment segment;
    PRenderContext context;
    // Once a segment is named it has to qualify as well, and an empty one turns the word back to
    // 0.
    context.m_meshSegment = &segment;
    EXPECT_EQ(keyOf(skinned, nullptr, &instance, nullptr, nullptr, &context)[0], 0u) << "no skinnable stream";
    ASSERT_EQ(segment.m_vertexData.resize(1), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(segment.m_vertexData[0].m_streams.resize(1), ZE_RESULT_NO_ERROR);
    // The stream is recognised by the address of the shared render data type object, and its
    // vertex data must also hold at least one element to count.
    segment.m_vertexData[0].m_streams[0].m_renderDataType = &PGeometry::g_renderDataTypeSkinnableVertex;
    EXPECT_EQ(keyOf(skinned, nullptr, &instance, nullptr, nullptr, &context)[0], 0u) << "a stream without data";
    segment.m_vertexData[0].m_elementCount = 8;
    EXPECT_EQ(keyOf(skinned, nullptr, &instance, nullptr, nullptr, &context)[0], 1u);
    // The bone limit is inclusive: 1000 bones still give 1, while 1001 turn skinning off for the
    // draw.
    ASSERT_EQ(segment.m_skinBones.resize(1000), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(keyOf(skinned, nullptr, &instance, nullptr, nullptr, &context)[0], 1u);
    ASSERT_EQ(segment.m_skinBones.resize(1001), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(keyOf(skinned, nullptr, &instance, nullptr, nullptr, &context)[0], 0u);
}

TEST_F(ContextSwitches, TheShaderLevelSwitchHasOneValueSetPerSupportedLevel) {
    PContextSwitchShaderLODLevel levels;
    PEffect effect;
    PContextSwitchValues values;
    // An effect that supports no levels yields an empty list and still reports success.
    ASSERT_EQ(levels.enumerateValues(&effect, values), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(values.count(), 0u);
    // Three supported levels give the sets {0}, {1} and {2}, each holding its own level number.
    effect.m_numSupportedShaderLODLevels = 3;
    ASSERT_EQ(levels.enumerateValues(&effect, values), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(values.count(), 3u);
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_EQ(values[level][0], level);
    }
    // The instance has no level of detail attached, so the key falls back to level 0.
    PMeshInstance instance;
    EXPECT_EQ(keyOf(levels, &effect, &instance, nullptr, nullptr, nullptr)[0], 0u) << "no level of detail";
}

// A point light without shadow and a spot light with a PCF caster.
TEST_F(ContextSwitches, TheLightsKeyAndDefinesOfTheWorkedExample) {
    PContextSwitchLights lights;
    PEffect effect;
    // A candidate light is kept only if the effect's masks include its type, and its shadow needs
    // the caster mask as well, so both are set for this pair.
    effect.m_supportedLightMask = lightType(kPoint)->m_mask | lightType(kSpot)->m_mask;
    effect.m_supportedShadowCasterMask = casterType(kPCF)->m_mask;
    effect.m_maxLightCount = 4;
    // A new light is a point light without shadow, and its code is therefore 0.
    PLight point;
    PLight spot;
    spot.m_lightType = lightType(kSpot);
    PShadowCaster caster;
    // Ties the caster to the spot light; the candidates list names no caster, so the switch finds
    // it through the light.
    ASSERT_EQ(caster.setLight(&spot, casterType(kPCF), 1), ZE_RESULT_NO_ERROR);
    PLight* candidates[] = {&point, &spot};
    PRenderContext context;
    context.m_lights = candidates;
    context.m_lightCount = 2;
    PMeshSegmentContext output;

    const std::vector<std::uint32_t> key = keyOf(lights, &effect, nullptr, nullptr, &output, &context);
    ASSERT_EQ(key.size(), 1u);
    // The count fills bits 0 to 3 and each light then takes ten bits: bits 4 to 13 hold the point
    // light's 0 and bits 14 to 23 the spot light's (1 << 5) | 3 = 35.
    EXPECT_EQ(key[0] & 0xF, 2u);
    EXPECT_EQ((key[0] >> 4) & 0x3FF, 0u);
    EXPECT_EQ((key[0] >> 14) & 0x3FF, 35u);
    EXPECT_EQ(key[0], 2u | (35u << 14));
    EXPECT_EQ(output.m_lightCount, 2u);
    // The record lists the lights in the same order as the key's slots, which the numbered defines
    // depend on.
    EXPECT_EQ(output.m_lights[0], &point);
    EXPECT_EQ(output.m_lights[1], &spot);
    EXPECT_EQ(definesOf(lights, key), (std::vector<std::string>{"-DNUM_LIGHTS=2", "-DLIGHTTYPE_0=PointLight",
                                                                "-DLIGHTTYPE_1=SpotLight",
                                                                "-DSHADOWTYPE_1=PCFShadowMap"}));
    // With a count of zero no light slot is read, so just the count is defined.
    EXPECT_EQ(definesOf(lights, {0}), std::vector<std::string>{"-DNUM_LIGHTS=0"});
    // A code no registered type has gives the bare prefix.
    EXPECT_EQ(definesOf(lights, {1u | (20u << 4) | (31u << 9)}),
              (std::vector<std::string>{"-DNUM_LIGHTS=1", "-DLIGHTTYPE_", "-DSHADOWTYPE_"}));
}

TEST_F(ContextSwitches, TheEffectsLightLimitKeepsTheLightsOfSmallestSortKey) {
    PContextSwitchLights lights;
    PEffect effect;
    // With each mask bit set, no light is dropped for its type or caster and the limit alone
    // decides.
    effect.m_supportedLightMask = 0xFFFFFFFF;
    effect.m_supportedShadowCasterMask = 0xFFFFFFFF;
    PLight shadowedSpot;
    shadowedSpot.m_lightType = lightType(kSpot);
    PShadowCaster caster;
    ASSERT_EQ(caster.setLight(&shadowedSpot, casterType(kPCF), 1), ZE_RESULT_NO_ERROR);
    PLight directional;
    directional.m_lightType = lightType(kDirectional);
    PLight point;
    // Listed in falling order of code, 35, 1 and 0, so the sorted result differs from the
    // candidate order.
    PLight* candidates[] = {&shadowedSpot, &directional, &point};
    PRenderContext context;
    context.m_lights = candidates;
    context.m_lightCount = 3;
    PMeshSegmentContext output;

    // Room for two: codes 0 and 1 win over 35, giving the key 2 | (0 << 4) | (1 << 14) = 16386.
    effect.m_maxLightCount = 2;
    std::vector<std::uint32_t> key = keyOf(lights, &effect, nullptr, nullptr, &output, &context);
    EXPECT_EQ(key, std::vector<std::uint32_t>{2u | (kPoint << 4) | (kDirectional << 14)})
        << "unshadowed first, then the lower type code";
    EXPECT_EQ(output.m_lightCount, 2u);
    EXPECT_EQ(output.m_lights[0], &point);
    EXPECT_EQ(output.m_lights[1], &directional);

    // A limit of one takes a different path, in which the first candidate wins without sorting.
    // The spot light is kept though its code is the largest, and the key is 1 | (35 << 4) = 561.
    effect.m_maxLightCount = 1;
    key = keyOf(lights, &effect, nullptr, nullptr, &output, &context);
    EXPECT_EQ(key, std::vector<std::uint32_t>{1u | (35u << 4)}) << "one light: the first accepted";
    EXPECT_EQ(output.m_lightCount, 1u);
    EXPECT_EQ(output.m_lights[0], &shadowedSpot);
    EXPECT_EQ(output.m_lights[1], nullptr) << "no slot of the earlier draw stays in use";

    // Two point lights of one code: the earlier position first.
    PLight secondPoint;
    // Both lights have code 0, so the order in the record shows how a tie is settled.
    PLight* twins[] = {&secondPoint, &point};
    context.m_lights = twins;
    context.m_lightCount = 2;
    effect.m_maxLightCount = 2;
    keyOf(lights, &effect, nullptr, nullptr, &output, &context);
    EXPECT_EQ(output.m_lights[0], &secondPoint);
    EXPECT_EQ(output.m_lights[1], &point);
}

TEST_F(ContextSwitches, TheKeyNeverHoldsMoreLightsThanTheRecordHasSlots) {
    PContextSwitchLights lights;
    PEffect effect;
    effect.m_supportedLightMask = 0xFFFFFFFF;
    // Nine is above both the eight candidates and the six slots of the record, so the record's
    // size is what cuts the list.
    effect.m_maxLightCount = 9;
    // Sized once before the addresses are taken, since growing the vector later would invalidate
    // the pointers in candidates.
    std::vector<PLight> points(8);
    std::vector<PLight*> candidates;
    for (PLight& light : points) {
        candidates.push_back(&light);
    }
    PRenderContext context;
    context.m_lights = candidates.data();
    context.m_lightCount = 8;
    PMeshSegmentContext output;
    const std::vector<std::uint32_t> key = keyOf(lights, &effect, nullptr, nullptr, &output, &context);
    // Four count bits and six lights of ten bits make 64 bits, which fill two words exactly.
    EXPECT_EQ(key.size(), 2u) << "six lights take (60 + 35) / 32 words";
    EXPECT_EQ(key[0] & 0xF, 6u);
    EXPECT_EQ(output.m_lightCount, 6u);
    EXPECT_EQ(output.m_lights[5], &points[5]);
}

TEST_F(ContextSwitches, AmbientLightsAddToTheAmbientColourEvenWhenNotSupported) {
    PContextSwitchLights lights;
    PEffect effect;
    // Ambient is left out of the mask, so the light can get no slot in the key but still has to
    // reach the ambient colour.
    effect.m_supportedLightMask = lightType(kPoint)->m_mask;
    effect.m_maxLightCount = 2;
    PRendererSettings settings;
    settings.m_ambientColour[0] = 0.1f;
    settings.m_ambientColour[1] = 0.2f;
    settings.m_ambientColour[2] = 0.3f;
    PLight ambient;
    ambient.m_lightType = lightType(kAmbient);
    ambient.setColorRGBA(1.0f, 0.5f, 0.25f, 1.0f);
    ambient.setIntensity(2.0f);
    PLight* candidates[] = {&ambient};
    PRenderContext context;
    context.m_lights = candidates;
    context.m_lightCount = 1;
    PMeshSegmentContext output;
    // Stands for a light left in the record by an earlier draw, which must be cleared even when
    // the new draw keeps none.
    PLight stale;
    output.m_lights[0] = &stale;
    output.m_lightCount = 1;

    EXPECT_EQ(keyOf(lights, &effect, nullptr, &settings, &output, &context), std::vector<std::uint32_t>{0});
    // Each channel is the settings' colour plus the light's colour times its intensity: 0.1 + 1.0
    // * 2 = 2.1, 0.2 + 0.5 * 2 = 1.2 and 0.3 + 0.25 * 2 = 0.8.
    EXPECT_FLOAT_EQ(output.m_ambientColour[0], 2.1f);
    EXPECT_FLOAT_EQ(output.m_ambientColour[1], 1.2f);
    EXPECT_FLOAT_EQ(output.m_ambientColour[2], 0.8f);
    EXPECT_EQ(output.m_lightCount, 0u) << "a draw without kept lights leaves no light of the last draw";
    EXPECT_EQ(output.m_lights[0], nullptr);

    // Without a context record the record keeps what it holds.
    output.m_lightCount = 1;
    output.m_lights[0] = &stale;
    // The key is still written, with a count of zero, although the record is left alone.
    EXPECT_EQ(keyOf(lights, &effect, nullptr, &settings, &output, nullptr), std::vector<std::uint32_t>{0});
    EXPECT_EQ(output.m_lightCount, 1u);
    EXPECT_EQ(output.m_lights[0], &stale);
}

// Point and spot lights, no shadow or PCF, up to two lights: every valid
// choice once, lights sorted by code, the zero-light set last.
TEST_F(ContextSwitches, LightValueSetsMatchTheHandMadeTable) {
    PContextSwitchLights lights;
    PEffect effect;
    // Spot is entered before point, so the expected order shows that the sets are sorted by code
    // and not by the effect's list.
    ASSERT_EQ(effect.m_supportedLightTypes.resize(2), ZE_RESULT_NO_ERROR);
    // Resized arrays of plain records hold whatever the heap gave.
    effect.m_supportedLightTypes[0] = {lightType(kSpot), 0xFFFFFFFFu};
    // The second member limits how many lights of this type a set may hold; at this size it
    // excludes nothing here, so the effect's limit of two decides.
    effect.m_supportedLightTypes[1] = {lightType(kPoint), 0xFFFFFFFFu};
    ASSERT_EQ(effect.m_supportedShadowCasterTypes.resize(1), ZE_RESULT_NO_ERROR);
    effect.m_supportedShadowCasterTypes[0] = casterType(kPCF);
    effect.m_maxLightCount = 2;
    // These helpers pack keys by hand in the layout of appendKey: the count in the low four bits,
    // then ten bits for each light.
    auto one = [](std::uint32_t code) { return 1u | (code << 4); };
    auto two = [](std::uint32_t a, std::uint32_t b) { return 2u | (a << 4) | (b << 14); };
    const std::uint32_t spotPCF = (kPCF << 5) | kSpot;

    PContextSwitchValues values;
    ASSERT_EQ(lights.enumerateValues(&effect, values), ZE_RESULT_NO_ERROR);
    std::vector<std::uint32_t> words;
    for (const PContextSwitchValue& set : values) {
        ASSERT_EQ(set.count(), 1u);
        words.push_back(set[0]);
    }
    // The usable codes are 0, 3 and 35, as no point light with PCF is listed. They give three
    // single sets, six pairs with repeats allowed and the empty set, ten in all.
    EXPECT_EQ(words, (std::vector<std::uint32_t>{one(kPoint), one(kSpot), one(spotPCF), two(kPoint, kPoint),
                                                 two(kPoint, kSpot), two(kPoint, spotPCF), two(kSpot, kSpot),
                                                 two(kSpot, spotPCF), two(spotPCF, spotPCF), 0u}));

    // A spot light limit of one leaves out every pair of spot lights.
    effect.m_supportedLightTypes[0].m_maxLightCount = 1;
    // The same values array is passed again, and the expected list holds none of the earlier sets,
    // so the call replaces the contents.
    ASSERT_EQ(lights.enumerateValues(&effect, values), ZE_RESULT_NO_ERROR);
    words.clear();
    for (const PContextSwitchValue& set : values) {
        words.push_back(set[0]);
    }
    EXPECT_EQ(words, (std::vector<std::uint32_t>{one(kPoint), one(kSpot), one(spotPCF), two(kPoint, kPoint),
                                                 two(kPoint, kSpot), two(kPoint, spotPCF), 0u}));
}

TEST_F(ContextSwitches, LightValueSetsBeyondTheLimitAreRefused) {
    PContextSwitchLights lights;
    PEffect effect;
    ASSERT_EQ(effect.m_supportedLightTypes.resize(4), ZE_RESULT_NO_ERROR);
    const std::uint32_t codes[] = {kPoint, kDirectional, kSpot, kAmbient};
    for (std::uint32_t i = 0; i < 4; ++i) {
        // No type has an effective limit of its own, which leaves the number of combinations to
        // the types, the casters and the effect's light count.
        effect.m_supportedLightTypes[i] = {lightType(codes[i]), 0xFFFFFFFFu};
    }
    ASSERT_EQ(effect.m_supportedShadowCasterTypes.resize(2), ZE_RESULT_NO_ERROR);
    effect.m_supportedShadowCasterTypes[0] = casterType(kPCF);
    effect.m_supportedShadowCasterTypes[1] = casterType(kCascaded);
    // With four light types, two caster types and this light count, the request exceeds what the
    // switch will list.
    effect.m_maxLightCount = 50;
    ZizuzTest::RecordingSink sink;
    PContextSwitchValues values;
    // An excessive request comes back as an error code and a log line, so a caller has to check
    // the result before using the values.
    EXPECT_EQ(lights.enumerateValues(&effect, values), ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_FALSE(sink.lines().empty());
}

}  // namespace
