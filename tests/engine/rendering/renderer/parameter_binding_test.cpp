// Shader parameter binding: the material snapshot's placeholders, the
// object block's light, shadow and stream values, and the pending-use walk.
#include "engine/rendering/renderer/parameter_binding.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/lighting/pbr_light_probe.h"
#include "engine/rendering/context_switch.h"
#include "engine/rendering/light.h"
#include "engine/rendering/light_type.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "engine/rendering/shadow_caster.h"
#include "engine/rendering/renderer/default_resources.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Reads a T from raw bytes. Copying avoids alignment trouble and works for records, pointers and
// plain numbers alike; the offset has to lie within the block.
template <class T>
T at(const void* block, std::uint32_t offset) {
    T value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(block) + offset, sizeof value);
    return value;
}

// The counterpart of at(). Given a record it writes the whole object, including the kind word that
// its constructor sets.
template <class T>
void put(void* block, std::uint32_t offset, const T& value) {
    std::memcpy(static_cast<std::uint8_t*>(block) + offset, &value, sizeof value);
}

// Clears the definition first, so fields not named here are zero. Size and light slot share 16
// bits: the low 13 hold the size and the top 3 the slot. Size 16 in slot 7 is 16 | 57344 = 57360.
// A size therefore has to stay below 8192 and a slot below 8, or the two run into each other.
void define(PShaderParameterDefinition& definition, std::uint8_t code, std::uint16_t offset, std::uint16_t size,
            std::uint32_t slot = 0, std::uint8_t dataType = kShaderDataTypeNone) {
    definition = {};
    definition.m_parameterType = code;
    definition.m_dataType = dataType;
    definition.m_bufferLoc.m_offset = offset;
    definition.m_bufferLoc.m_size = static_cast<std::uint16_t>(size | (slot << 13));
}

void expectVector(const void* block, std::uint32_t offset, float x, float y, float z, float w) {
    EXPECT_FLOAT_EQ(at<float>(block, offset), x) << offset;
    EXPECT_FLOAT_EQ(at<float>(block, offset + 4), y) << offset;
    EXPECT_FLOAT_EQ(at<float>(block, offset + 8), z) << offset;
    EXPECT_FLOAT_EQ(at<float>(block, offset + 12), w) << offset;
}

// Elements 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, which holds for storage by rows and
// by columns.
void expectIdentity(const void* block, std::uint32_t offset) {
    for (std::uint32_t index = 0; index < 16; ++index) {
        EXPECT_EQ(at<float>(block, offset + 4 * index), index % 5 == 0 ? 1.0f : 0.0f) << offset << "+" << index;
    }
}

using ParameterBinding = ZizuzTest::RenderingModuleFixture;

// The buffer mixes records left at zero, records with a resource but stale or absent details, and
// a plain value. The snapshot has to fill in the first, refresh the second and leave the third
// alone.
TEST_F(ParameterBinding, TheSnapshotCompletesRecordsAndGivesPlaceholdersToWhatTheMaterialNeverSet) {
    constexpr std::uint32_t kBytes = 176;
    // aligned_alloc wants a size that is a multiple of the alignment: 176 is 11 x 16.
    void* storage = std::aligned_alloc(16, kBytes);
    // Zeroed before the object is built, so a record that nobody writes has kind 0, which is how
    // the snapshot sees that the material did not set it.
    std::memset(storage, 0, kBytes);
    // Built in place at the start of the storage, because the parameter bytes are addressed by
    // offsets from the buffer object itself.
    auto* buffer = ::new (storage) PParameterBuffer();
    buffer->m_parameterBufferSize = kBytes;
    ASSERT_EQ(buffer->m_tweakableShaderParameterDefinitions.resize(6), ZE_RESULT_NO_ERROR);
    PShaderParameterDefinition* definitions = buffer->m_tweakableShaderParameterDefinitions.m_els;
    // The first three definitions (2D texture, cube map, sampler) get no record below. The next
    // two do.
    define(definitions[0], 66, 32, 24);
    define(definitions[1], 68, 56, 24);
    define(definitions[2], 71, 80, 24);
    define(definitions[3], 66, 104, 24);
    define(definitions[4], 72, 128, 32);
    // A value that happens to read like a texture kind is not a resource.
    define(definitions[5], 64, 160, 4);
    PTexture2D texture;
    texture.m_currentBuffer = 2;
    PShaderParameterCaptureBufferTexture2D set;
    set.m_texture = &texture;
    // Deliberately not the texture's current copy, which is 2. The snapshot has to replace the 7,
    // so that a draw uses the copy that is current when it is recorded.
    set.m_textureBufferIndex = 7;
    put(storage, 104, set);
    PGeometry::PDataBlock block;
    block.m_currentBuffer = 1;
    PShaderParameterCaptureBufferStructuredBuffer supplied;
    // Just the data block is named. The snapshot has to add the index of its current copy, 1,
    // while the pointer at offset 16 stays null.
    supplied.m_dataBlock = &block;
    put(storage, 128, supplied);
    put(storage, 160, 66u);

    const void* copy = snapshotParameterBuffer(m_renderer, *buffer);
    ASSERT_NE(copy, nullptr);
    // A resource record as bytes: the kind at 0, the index of the copy at 4 and the resource
    // pointer at 16.
    struct Expected {
        std::uint32_t offset;
        std::uint32_t kind;
        std::uint32_t copyIndex;
        const void* resource;
    };
    const Expected expected[] = {{32, 66, 0, getDefaultTexture2D()},
                                 {56, 68, 0, getDefaultCubeMap()},
                                 {104, 66, 2, &texture},
                                 {128, 72, 1, nullptr}};
    for (const Expected& record : expected) {
        EXPECT_EQ(at<std::uint32_t>(copy, record.offset), record.kind) << record.offset;
        EXPECT_EQ(at<std::uint32_t>(copy, record.offset + 4), record.copyIndex) << record.offset;
        EXPECT_EQ(at<const void*>(copy, record.offset + 16), record.resource) << record.offset;
    }
    EXPECT_EQ(at<std::uint32_t>(copy, 80), 71u);
    // The sampler is checked apart from the table because its pointer is 8 bytes into the record
    // and not 16.
    EXPECT_EQ(at<PSamplerState*>(copy, 88), getDefaultSamplerState());
    EXPECT_EQ(at<std::uint32_t>(copy, 160), 66u) << "values are copied untouched";
    // The placeholder goes into the copy. Written into the material, it would look like a texture
    // the material had set.
    EXPECT_EQ(at<std::uint32_t>(storage, 32), 0u) << "the material's own buffer is not changed";
    // The object was built in place, so its destructor has to be called by hand, and before the
    // storage goes. This also releases the array of definitions.
    buffer->~PParameterBuffer();
    std::free(storage);
}

// One definition and the record its slot holds.
struct WalkSlot {
    std::uint8_t m_code;
    std::uint16_t m_offset;
    std::uint16_t m_size;
};

// Runs the walk over a block with the given slots and returns the counters in the order they were
// found. The list has room for eight, so a test must not expect more than that from one call.
std::vector<std::int32_t*> walk(const void* block, const std::vector<WalkSlot>& slots) {
    PArray<PShaderParameterDefinition> definitions;
    EXPECT_EQ(definitions.resize(static_cast<std::uint32_t>(slots.size())), ZE_RESULT_NO_ERROR);
    for (std::uint32_t index = 0; index < slots.size(); ++index) {
        define(definitions[index], slots[index].m_code, slots[index].m_offset, slots[index].m_size);
    }
    std::int32_t* list[8] = {};
    // The walk writes from the start of the list and returns the position after its last entry, so
    // an empty result is the start itself.
    std::int32_t** end = collectResourceCounters(block, definitions, list);
    return std::vector<std::int32_t*>(list, end);
}

TEST_F(ParameterBinding, ThePendingUseWalkFollowsEachRecordsOwnKind) {
    alignas(16) std::uint8_t block[160] = {};
    // The walk reads the block's size from its first word and needs it to tell whether a slot lies
    // inside the block.
    put(block, 0, static_cast<std::uint32_t>(sizeof block));
    PTexture2D texture;
    ASSERT_EQ(texture.m_buffers.setCount(3), ZE_RESULT_NO_ERROR);
    PShaderParameterCaptureBufferTexture2D textureRecord;
    textureRecord.m_texture = &texture;
    // The texture has three copies and the record names the last. The counter has to be that of
    // the recorded copy, whatever the texture's current one is.
    textureRecord.m_textureBufferIndex = 2;
    put(block, 16, textureRecord);
    put(block, 40, PShaderParameterCaptureBufferSampler());
    PGeometry::PDataBlock data;
    PShaderParameterCaptureBufferStructuredBuffer dataRecord;
    dataRecord.m_dataBlock = &data;
    put(block, 64, dataRecord);
    // Three slots give two counters, as the sampler has none.
    const std::vector<std::int32_t*> found = walk(block, {{66, 16, 24}, {71, 40, 24}, {72, 64, 32}});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], &texture.m_buffers.at(2)->m_useCount);
    // The record was left at its default index, which selects copy 0.
    EXPECT_EQ(found[1], &data.m_buffers.at(0)->m_useCount);

    // A byte-address record with an argument buffer and a data block but
    // no structured buffer pins only the argument buffer.
    PIndirectArgsBuffer arguments;
    PShaderParameterCaptureBufferRWByteAddressBuffer byteAddress;
    byteAddress.m_rwDataBlock = &data;
    byteAddress.m_rwIndirectArgsBuffer = &arguments;
    put(block, 96, byteAddress);
    EXPECT_EQ(walk(block, {{76, 96, 40}}), std::vector<std::int32_t*>{&arguments.m_useCount});

    // Definition 79 never counts; 232 over a record of kind 79 neither; a
    // slot beyond the block is passed over.
    PShaderParameterCaptureBufferDataBlock data79;
    data79.m_parameterType = 79;
    data79.m_dataBlock = &data;
    put(block, 136, data79);
    // The first slot puts definition 79 over the valid texture record at 16, so it is the
    // definition's code that excludes it. The second has a code that may count, but the record's
    // kind does not. The third would end at 150 + 24 = 174, beyond the 160 bytes of the block.
    EXPECT_TRUE(walk(block, {{79, 16, 24}, {232, 136, 24}, {66, 150, 24}}).empty());
}

// Provides a point light with a shadow caster of two splits in light slot 0. Tests change these
// members and call build() to see the block that results. The members point to one another, so
// they have to live as long as the fixture.
class ObjectBlock : public ParameterBinding {
protected:
    void SetUp() override {
        ParameterBinding::SetUp();
        m_light.m_lightType = getPointLightType();
        // Inner range 2 and outer range 10. The expected attenuation and range values in the tests
        // below are derived from these two numbers.
        m_light.setRange(2.0f, 10.0f);
        m_light.m_shadowCaster = &m_caster;
        // Two of the four split values a shader can ask for, so the tests reach both existing and
        // absent splits.
        ASSERT_EQ(m_caster.m_splits.resize(2), ZE_RESULT_NO_ERROR);
        m_caster.m_splits[0].m_farPlane = 5.0f;
        m_caster.m_splits[1].m_farPlane = 20.0f;
        m_lights.m_ambientColour[0] = 0.1f;
        m_lights.m_ambientColour[1] = 0.2f;
        m_lights.m_ambientColour[2] = 0.3f;
        m_lights.m_lights[0] = &m_light;
        // Slot 0 is the one slot in use; definitions that name a higher slot test the empty case.
        m_lights.m_lightCount = 1;
        m_context.m_passData = &m_passData;
    }

    // Puts the definitions into the pass data and builds the block from them. The array is resized
    // to the exact count, so nothing of an earlier build is left. The size has to cover the end of
    // the last definition: in the first test that is 232 + 16 = 248 within 256.
    const void* build(const std::vector<PShaderParameterDefinition>& definitions, std::uint32_t size) {
        EXPECT_EQ(m_passData.m_parameterDefinitionsForPasses.resize(static_cast<std::uint32_t>(definitions.size())),
                  ZE_RESULT_NO_ERROR);
        for (std::uint32_t index = 0; index < definitions.size(); ++index) {
            m_passData.m_parameterDefinitionsForPasses[index] = definitions[index];
        }
        m_passData.m_parameterBufferSize = size;
        return buildObjectParameters(m_renderer, m_context, &m_lights, 0);
    }
    // Returns the definition by value, so a test can write its whole table in one expression.
    static PShaderParameterDefinition definition(std::uint8_t code, std::uint16_t offset, std::uint16_t size,
                                                 std::uint32_t slot = 0, std::uint8_t dataType = kShaderDataTypeNone) {
        PShaderParameterDefinition made;
        define(made, code, offset, size, slot, dataType);
        return made;
    }

    PLight m_light;
    PShadowCaster m_caster;
    PMeshSegmentContext m_lights;
    PShader m_passData;
    PRenderContext m_context;
};

// Slot 0 holds the light and slots 1 and 7 are empty. A shader may be built for more lights than
// an object has, so what an empty slot yields has to leave the shader with usable values.
TEST_F(ObjectBlock, ALightInItsSlotGivesItsValuesAndAnEmptySlotZerosIdentitiesAndPlaceholders) {
    const void* block = build({definition(192, 16, 16), definition(196, 32, 16), definition(208, 48, 16),
                               definition(209, 64, 16), definition(193, 80, 16, 1), definition(212, 96, 64, 1, 49),
                               definition(218, 160, 24, 1), definition(217, 192, 16), definition(222, 208, 24, 1),
                               definition(194, 232, 16, 7)},
                              256);
    ASSERT_NE(block, nullptr);
    // The first word is the block's size, the same word the pending-use walk relies on.
    EXPECT_EQ(at<std::uint32_t>(block, 0), 256u);
    expectVector(block, 16, 0.1f, 0.2f, 0.3f, 0.0f);
    // Inner range, outer range, then a scale and an offset that turn a distance into 0 to 1
    // between them: 2 / 8 - 2 / 8 = 0 and 10 / 8 - 2 / 8 = 1.
    expectVector(block, 32, 2.0f, 10.0f, 1.0f / 8.0f, -2.0f / 8.0f);
    // Inner range 2, outer 10: attenuation 0 = -1/96, attenuation 1 = 4/96 + 1.
    expectVector(block, 48, -1.0f / 96.0f, 0.0f, 0.0f, 0.0f);
    // The factor is attenuation 0 times the squared distance plus attenuation 1, and 96 is 10 x 10
    // - 2 x 2. At distance 2 it is -4/96 + 4/96 + 1 = 1, at 10 it is -100/96 + 100/96 = 0.
    expectVector(block, 64, 4.0f / 96.0f + 1.0f, 1.0f, 1.0f, 1.0f);
    expectVector(block, 80, 0.0f, 0.0f, 0.0f, 0.0f);
    // An absent matrix is an identity and not zeros, which would collapse every position to one
    // point.
    expectIdentity(block, 96);
    EXPECT_EQ(at<std::uint32_t>(block, 160), 66u);
    EXPECT_EQ(at<PTexture2D*>(block, 176), getDefaultTexture2D());
    // The far planes of the two splits. The places after them hold a very large distance and not
    // 0, which would read as a split that ends at once.
    expectVector(block, 192, 5.0f, 20.0f, 100000.0f, 100000.0f);
    EXPECT_EQ(at<std::uint32_t>(block, 208), 68u);
    EXPECT_EQ(at<PTextureCubeMap*>(block, 224), getDefaultCubeMap());
    // Slot 7 is the highest that fits in the three slot bits, so this also checks that the slot is
    // unpacked whole.
    expectVector(block, 232, 0.0f, 0.0f, 0.0f, 0.0f);
}

// The probe names both of its maps in every case and just the flags change. A bound map therefore
// shows that the flag was read and not merely the pointer.
TEST_F(ObjectBlock, AProbeMapIsBoundOnlyOnceItsReadyFlagIsSet) {
    PTextureCubeMap specular;
    specular.m_size = 64;
    specular.m_mipmapCount = 6;
    PTextureCubeMap diffuse;
    Zizuz::PPBR::PPBRLightProbe probe;
    probe.m_specularMap.m_value.m_texture = &specular;
    probe.m_diffuseMap.m_value.m_texture = &diffuse;
    Zizuz::PPBR::PPBRRadianceVolume volume;
    volume.m_log2ProbeRes = 4;
    m_light.m_lightProbe = &probe;
    m_light.m_radianceVolume = &volume;
    const std::vector<PShaderParameterDefinition> definitions = {definition(222, 16, 24), definition(224, 48, 24),
                                                                 definition(223, 80, 16), definition(230, 96, 4)};
    // One row for neither flag, one for the specular map alone and one for both, so a mix-up of
    // the two flags would be seen.
    struct Case {
        std::uint32_t m_flags;
        PTextureCubeMap* m_specular;
        PTextureCubeMap* m_diffuse;
    } const cases[] = {{0, getDefaultCubeMap(), getDefaultCubeMap()},
                       {Zizuz::PPBR::PPBRLightProbe::kSpecularMapReady, &specular, getDefaultCubeMap()},
                       {Zizuz::PPBR::PPBRLightProbe::kDiffuseMapReady | Zizuz::PPBR::PPBRLightProbe::kSpecularMapReady, &specular,
                        &diffuse}};
    for (const Case& c : cases) {
        probe.m_flags = c.m_flags;
        const void* block = build(definitions, 112);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(at<std::uint32_t>(block, 16), 68u) << c.m_flags;
        EXPECT_EQ(at<PTextureCubeMap*>(block, 32), c.m_specular) << c.m_flags;
        // The diffuse record starts at 48, with its pointer 16 bytes further on.
        EXPECT_EQ(at<PTextureCubeMap*>(block, 64), c.m_diffuse) << c.m_flags;
        // The specular map's size and mip count only from a ready map.
        const bool ready = c.m_specular == &specular;
        // The count is 7 where m_mipmapCount is 6, as that field leaves out the full-size level:
        // 64, 32, 16, 8, 4, 2 and 1 are seven sizes.
        expectVector(block, 80, ready ? 64.0f : 0.0f, ready ? 7.0f : 0.0f, 0.0f, 0.0f);
        // The volume's value does not depend on the probe's flags, so it is the same in all three
        // cases.
        EXPECT_EQ(at<std::uint32_t>(block, 96), 4u);
    }
    // The probe and the volume are locals and end before the fixture does, so the light must not
    // keep pointing at them.
    m_light.m_lightProbe = nullptr;
    m_light.m_radianceVolume = nullptr;
}

// The first definition asks for split 3, which the caster lacks, and the second for split 1, which
// it has. One bad definition must not disturb the other.
TEST_F(ObjectBlock, ASplitBeyondTheCastersIsAnIdentityWithAWarningOncePerRun) {
    ZizuzTest::RecordingSink sink;
    const std::vector<PShaderParameterDefinition> definitions = {definition(215, 16, 64, 0, 49), definition(213, 80, 48, 0, 48)};
    // A translation by three different numbers shows at once whether columns and rows were
    // exchanged in the shorter form.
    m_caster.m_splits[1].m_shadowTransform = Math::Matrix4::translation(Math::Vector3(1.0f, 2.0f, 3.0f));
    const void* block = build(definitions, 128);
    ASSERT_NE(block, nullptr);
    expectIdentity(block, 16);
    // The 3x4 form: the first three floats of each column.
    const float split1[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    for (std::uint32_t index = 0; index < 12; ++index) {
        EXPECT_EQ(at<float>(block, 80 + 4 * index), split1[index]) << index;
    }
    (void)build(definitions, 128);
    std::size_t warnings = 0;
    for (const std::string& line : sink.lines()) {
        // Each matching line adds one. The block was built twice with the same bad definition, so
        // a warning for every build would give 2.
        warnings += line.find("Shadow split transform 3 requested by shader; shadow caster only has 2 splits.") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1u);
}

// The coefficients are checked by what they do at the two ends of each range, so the test does not
// repeat the formula that produced them.
TEST_F(ObjectBlock, SpotLightsFallOffBetweenTheirCones) {
    m_light.m_lightType = getSpotLightType();
    m_light.setInnerConeAngle(0.2f);
    m_light.setOuterConeAngle(0.5f);
    float attenuation0, attenuation1, spot0, spot1;
    computeCombinedLightCoefficients(&attenuation0, &attenuation1, &spot0, &spot1, m_light);
    // The spot factor is linear in the cosine of the angle and not in the angle itself: 1 at the
    // inner cone and 0 at the outer.
    EXPECT_NEAR(spot0 * std::cos(0.2f) + spot1, 1.0f, 1e-4f);
    EXPECT_NEAR(spot0 * std::cos(0.5f) + spot1, 0.0f, 1e-4f);
    // 4 and 100 are the squares of the ranges 2 and 10, as attenuation is linear in the squared
    // distance.
    EXPECT_NEAR(attenuation0 * 4.0f + attenuation1, 1.0f, 1e-5f);
    EXPECT_NEAR(attenuation0 * 100.0f + attenuation1, 0.0f, 1e-5f);
    PLight directional;
    directional.m_lightType = getDirectionalLightType();
    // A directional light has no position to fall off from. Scale 0 and offset 1 give a factor of
    // 1 at any distance and angle, so a shader can use one formula for all three light types.
    computeCombinedLightCoefficients(&attenuation0, &attenuation1, &spot0, &spot1, directional);
    EXPECT_EQ(attenuation0, 0.0f);
    EXPECT_EQ(attenuation1, 1.0f);
    EXPECT_EQ(spot0, 0.0f);
    EXPECT_EQ(spot1, 1.0f);
}

}  // namespace
