// Parameter and stream definitions, capture records and locations, profile
// codes, shader sources and pass location tables.
#include "engine/rendering/shader_definitions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_member.h"
#include "engine/rendering/shader_base.h"
#include "engine/rendering/shader_pass_base.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Pins the numeric codes and small layouts that shader definitions and capture records are built
// on, mostly with tables of inputs and expected results. Data type codes give a scalar size and
// component count, parameter types select a capture record class, and location tables give a range
// per frequency. The later tests cover who owns the strings of a shader source and which members a
// script may assign. Only the script tests need a fixture, which brings up utility rendering on
// top of the script context.
TEST(ShaderDataTypes, EveryCodeHasItsLayoutOrNone) {
    struct Case {
        std::uint32_t code;
        std::uint32_t scalar;
        std::uint32_t components;
    };
    // Each row gives bytes per scalar and scalars per value. Code 48 is 4 x 12 = 48 bytes, and
    // code 49 is 4 x 16 = 64.
    const Case cases[] = {
        {0, 4, 1},  {3, 4, 4},  {4, 2, 1},  {7, 2, 4},  {8, 4, 1},  {11, 4, 4}, {12, 2, 1}, {15, 2, 4},
        {16, 1, 1}, {19, 1, 4}, {28, 4, 1}, {31, 4, 4}, {32, 2, 1}, {35, 2, 4}, {36, 1, 1}, {40, 2, 1},
        {43, 2, 4}, {48, 4, 12}, {49, 4, 16}, {50, 4, 1},
    };
    for (const Case& c : cases) {
        PShaderDataTypeLayout layout{};
        ASSERT_TRUE(getShaderDataTypeLayout(c.code, &layout)) << c.code;
        EXPECT_EQ(layout.m_scalarBytes, c.scalar) << c.code;
        EXPECT_EQ(layout.m_components, c.components) << c.code;
    }
    // Codes in the gaps between the known ones, and past the last. They get no layout and a size
    // of 0, which callers must expect. Code 52 is also the data type a new parameter definition
    // starts with.
    for (std::uint32_t code : {20u, 23u, 27u, 37u, 39u, 44u, 47u, 51u, 52u, 53u, 255u}) {
        PShaderDataTypeLayout layout{};
        EXPECT_FALSE(getShaderDataTypeLayout(code, &layout)) << code;
        EXPECT_EQ(getShaderValueSize(code, 4), 0u) << code;
    }
    // An element count of 0 is sized as one element: 4 bytes x 4 components = 16.
    EXPECT_EQ(getShaderValueSize(3, 0), 16u);
    // Eight elements of 64 bytes make 512.
    EXPECT_EQ(getShaderValueSize(49, 8), 8u * 64);
    EXPECT_EQ(getShaderValueSize(3, 3), 48u);
}

TEST(ShaderDataTypes, AValueParameterWithoutLayoutIsWarnedAndSkipped) {
    // A new definition starts with data type 52, which has no layout, so the first size query
    // below takes the warning path without further setup.
    PShaderParameterDefinition definition;
    EXPECT_EQ(definition.m_parameterType, 70);
    EXPECT_EQ(definition.m_dataType, 52);
    PString::assign(definition.m_string.m_buffer, "tint");
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(definition.getValueSizeOrWarn(), 0u);
    // Type 2 has a layout of 12 bytes, so this second query adds no warning and the sink ends with
    // exactly one line.
    definition.m_dataType = 2;
    EXPECT_EQ(definition.getValueSizeOrWarn(), 12u);
    ASSERT_EQ(sink.lines().size(), 1u);
    EXPECT_EQ(sink.lines()[0], "Unknown parameter type and element count for tint\n");
    EXPECT_EQ(sink.levels()[0], 1u);
    PString::release(definition.m_string.m_buffer);
}

TEST(ShaderProfiles, EveryProfilePrintsWithUnderscores) {
    struct Case {
        std::uint32_t code;
        const char* text;
    };
    const Case cases[] = {{kProfileVS50, "vs_5_0"}, {kProfileVS41, "vs_4_1"}, {kProfilePS50, "ps_5_0"},
                          {kProfilePS41, "ps_4_1"}, {kProfileGS50, "gs_5_0"}, {kProfileGS41, "gs_4_1"},
                          {kProfileCS50, "cs_5_0"}, {kProfileCS41, "cs_4_1"}, {kProfileHS50, "hs_5_0"},
                          {kProfileDS50, "ds_5_0"}};
    for (const Case& c : cases) {
        // Exactly six characters and the NUL; a longer profile name would not fit.
        char text[7];
        EXPECT_STREQ(formatShaderProfile(c.code, text), c.text);
    }
}

TEST(CaptureRecords, RecordsStartWithTheirClassCodeAndNothingElse) {
    PShaderParameterCaptureBufferSampler sampler;
    EXPECT_EQ(sampler.m_parameterType, 71u);
    EXPECT_EQ(sampler.m_samplerState, nullptr);
    EXPECT_EQ(sampler.m_unusedPointer, nullptr);
    PShaderParameterCaptureBufferTexture2DArray array;
    EXPECT_EQ(array.m_parameterType, 81u);
    EXPECT_EQ(array.m_reserved, 0u);
    EXPECT_EQ(PShaderParameterCaptureBufferDataBlock().m_parameterType, 232u);
    EXPECT_EQ(PShaderParameterCaptureBufferIndexDataBlock().m_parameterType, 236u);
    EXPECT_EQ(PShaderParameterCaptureBufferRWByteAddressBuffer().m_parameterType, 76u);
    EXPECT_EQ(PShaderParameterCaptureBufferLocationType().m_type, 52);
    PShaderParameterCaptureBufferLocationTypeConstantBuffer location;
    EXPECT_EQ(location.m_type, 52);
    EXPECT_EQ(location.m_size, 0u);
    PShaderParameterCaptureBufferLocationSize size;
    // Two values packed in one word: 0x6010 is 16 | (3 << 13), so the size sits in the low bits
    // and the stream index starts at bit 13.
    size.m_size = 0x6010;
    EXPECT_EQ(size.size(), 16u);
    EXPECT_EQ(size.streamIndex(), 3u);
}

TEST(CaptureRecords, ParameterTypesSelectTheRecordClass) {
    struct Case {
        std::uint32_t type;
        PClassDescriptor* expected;
    };
    // Several parameter types may share one record class, as 66, 18 and 221 do for 2D textures.
    // The last four rows have no class and must give null, among them 70, the type a new parameter
    // definition starts with.
    const Case cases[] = {
        {66, PShaderParameterCaptureBufferTexture2D::getStaticClassDescriptor()},
        {18, PShaderParameterCaptureBufferTexture2D::getStaticClassDescriptor()},
        {221, PShaderParameterCaptureBufferTexture2D::getStaticClassDescriptor()},
        {67, PShaderParameterCaptureBufferTexture3D::getStaticClassDescriptor()},
        {224, PShaderParameterCaptureBufferTextureCubeMap::getStaticClassDescriptor()},
        {71, PShaderParameterCaptureBufferSampler::getStaticClassDescriptor()},
        {145, PShaderParameterCaptureBufferStructuredBuffer::getStaticClassDescriptor()},
        {21, PShaderParameterCaptureBufferRWStructuredBuffer::getStaticClassDescriptor()},
        {19, PShaderParameterCaptureConstantBuffer::getStaticClassDescriptor()},
        {75, PShaderParameterCaptureBufferByteAddressBuffer::getStaticClassDescriptor()},
        {76, PShaderParameterCaptureBufferRWByteAddressBuffer::getStaticClassDescriptor()},
        {77, PShaderParameterCaptureBufferRWTexture2D::getStaticClassDescriptor()},
        {78, PShaderParameterCaptureBufferRWTexture3D::getStaticClassDescriptor()},
        {79, PShaderParameterCaptureBufferDataBlock::getStaticClassDescriptor()},
        {232, PShaderParameterCaptureBufferDataBlock::getStaticClassDescriptor()},
        {80, PShaderParameterCaptureBufferIndexDataBlock::getStaticClassDescriptor()},
        {81, PShaderParameterCaptureBufferTexture2DArray::getStaticClassDescriptor()},
        {82, PShaderParameterCaptureBufferTextureCubeMapArray::getStaticClassDescriptor()},
        {83, PShaderParameterCaptureBufferRWTexture2DArray::getStaticClassDescriptor()},
        {0, nullptr},
        {64, nullptr},
        {70, nullptr},
        {237, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(getCaptureClassOfParameterType(c.type), c.expected) << c.type;
    }
    PClassDescriptor* dataBlock = PShaderParameterCaptureBufferDataBlock::getStaticClassDescriptor();
    // A data block record accepts both 79 and 235, while 236 is refused because index data block
    // records start with it.
    EXPECT_TRUE(isCaptureCodeOfClass(dataBlock, 79));
    EXPECT_TRUE(isCaptureCodeOfClass(dataBlock, 235));
    EXPECT_FALSE(isCaptureCodeOfClass(dataBlock, 236));
    EXPECT_FALSE(isCaptureCodeOfClass(PShaderParameterCaptureBufferSampler::getStaticClassDescriptor(), 0))
        << "a zero-filled slot holds no capture code";
    // The lookup above maps 18 to this same class, yet 18 is refused here, so the two functions
    // cannot stand in for each other.
    EXPECT_FALSE(isCaptureCodeOfClass(PShaderParameterCaptureBufferTexture2D::getStaticClassDescriptor(), 18))
        << "stored records carry kind codes, not semantics";
}

TEST(PassLocationTables, AFrequencyWithoutEntriesUploadsNothingWhateverItsStart) {
    PShaderPassParameterLocationTypesConstantBuffer table;
    // Five locations, so valid positions run from 0 to 4.
    ASSERT_EQ(table.m_parameterLocations.resize(5), ZE_RESULT_NO_ERROR);
    // Positions 2 to 4: the range ends exactly at the table's end and is still returned whole.
    table.m_parameterStart[1] = 2;
    table.m_parameterCount[1] = 3;
    table.m_parameterStart[2] = 4;
    table.m_parameterCount[2] = 0;
    // 4 + 2 = 6 runs past the five entries. The whole range becomes empty; it is not cut down to
    // the one entry that exists.
    table.m_parameterStart[3] = 4;
    table.m_parameterCount[3] = 2;
    EXPECT_EQ(table.end(1) - table.begin(1), 3);
    EXPECT_EQ(table.begin(1), table.m_parameterLocations.begin() + 2);
    EXPECT_EQ(table.end(2) - table.begin(2), 0);
    EXPECT_EQ(table.end(3) - table.begin(3), 0) << "a range past the table is empty";
    EXPECT_EQ(table.end(9) - table.begin(9), 0);
}

TEST(ShaderSources, DestructionLeavesTheCodeAndBorrowedOptions) {
    // Declared outside the block below, so it outlives the source that points to it and can be
    // checked after the destructor has run.
    PString code;
    PString::assign(code.m_buffer, "float4 main() : SV_Target { return 1; }");
    static const char kBorrowed[] = "-O3";
    {
        PShaderSource source(&code);
        PString::assign(source.m_entry.m_buffer, "main");
        ASSERT_EQ(source.m_compileOptions.resize(2), ZE_RESULT_NO_ERROR);
        PString::assign(source.m_compileOptions[0].m_buffer, "-Zi");
        // The bit set in the pointer marks the text as borrowed. The destructor must then leave it
        // alone, since this is a static array and not heap memory. The option before it is an
        // ordinary owned string, so both kinds are destroyed together.
        source.m_compileOptions[1].m_buffer =
            reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(kBorrowed) | PString::kBorrowedBit);
        source.m_profile = kProfilePS50;
    }
    EXPECT_STREQ(code.c_str(), "float4 main() : SV_Target { return 1; }");
    EXPECT_STREQ(kBorrowed, "-O3");
    // The source did not take ownership of the code, so the test releases it.
    PString::release(code.m_buffer);
}

class ShaderRecordScripts : public ZizuzTest::ScriptTest {
protected:
    void SetUp() override {
        ZizuzTest::ScriptTest::SetUp();
        // Initialized after the script context and terminated before it, so utility rendering runs
        // only while the context is up.
        getUtilityRendering().initialize();
    }
    void TearDown() override {
        getUtilityRendering().terminate();
        ZizuzTest::ScriptTest::TearDown();
    }
};

TEST_F(ShaderRecordScripts, AssignmentsToReadOnlyMembersAreRefusedByName) {
    PShaderStreamDefinition stream;
    setObject("stream", &stream);
    // run() returns the error text. Only the part naming the member and class is matched, so other
    // text around it does not matter.
    EXPECT_NE(run("stream.m_index = 3").find("Class member 'm_index' from 'PShaderStreamDefinition' is read only"),
              std::string::npos);
    PShaderPassInfo info;
    setObject("info", &info);
    // An empty string means the script ran without error. The next check reads the C++ object,
    // which shows that the script wrote to it directly and not to a copy.
    EXPECT_EQ(run("info.m_vertexProfile = 5"), "") << "pass info members are writable";
    EXPECT_EQ(info.m_vertexProfile, 5u);
    PShaderPassParameterLocationTypesConstantBuffer table;
    setObject("table", &table);
    EXPECT_NE(run("table.m_parameterLocations = nil")
                  .find("Class member 'm_parameterLocations' from 'PShaderPassParameterLocationTypesConstantBuffer' "
                        "is read only"),
              std::string::npos);
    // The refused assignment of 3 must also leave the value alone, not just report an error.
    EXPECT_EQ(stream.m_index, 0);
}

}  // namespace
