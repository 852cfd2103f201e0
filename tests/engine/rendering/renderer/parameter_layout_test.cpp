// Parameter block layout: largest values first, smaller ones closing the
// alignment gaps, the stream-index bits of each size word kept.
#include "engine/rendering/renderer/parameter_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/rendering/shader_definitions.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// The constants below rely on this field order. An array count of 0 means a single element, not
// none: kFloat measures 4 bytes, while {0, 3, 64} measures 12.
struct Parameter {
    std::uint8_t m_dataType;
    std::uint16_t m_arrayCount;
    std::uint8_t m_parameterType;
};

struct LayoutCase {
    const char* m_name;
    std::uint32_t m_start;
    std::vector<Parameter> m_parameters;
    // Per parameter, in the list's order.
    std::vector<std::uint16_t> m_offsets;
    std::vector<std::uint16_t> m_sizes;
    // An end offset that includes the start, not a length: LargestFirst starts at 8, places 64 + 8
    // + 4 bytes and ends at 84.
    std::uint32_t m_total;
};

// Data types: 0 float, 1 float2, 4 half, 16 byte, 49 float4x4, 52 none
// (a resource, sized by its capture record); parameter type 66 a texture,
// 71 a sampler, 64 a plain value.
const Parameter kFloat{0, 0, 64};
const Parameter kFloat2{1, 0, 64};
const Parameter kHalf{4, 0, 64};
const Parameter kByte{16, 0, 64};
const Parameter kMatrix{49, 0, 64};
const Parameter kTexture{kShaderDataTypeNone, 0, 66};
const Parameter kSampler{kShaderDataTypeNone, 0, 71};

// In GapFillersNeedTheirAlignment the 24-byte sampler record is placed first and aligned from 2 up
// to 8. The half then takes 2 and the byte takes 4 inside that gap, while the float2 is too large
// for it and lands behind the record at 32, which gives an end of 40. Of two equal sizes the later
// entry is placed first, so the second float gets offset 0.
std::vector<LayoutCase> layoutCases() {
    return {
        {"LargestFirst", 8, {kFloat, kMatrix, kFloat2}, {80, 8, 72}, {4, 64, 8}, 84},
        {"EqualSizesHigherIndexFirst", 0, {kFloat, kFloat}, {4, 0}, {4, 4}, 8},
        {"ArraysCountTheirElements", 0, {{0, 3, 64}, kMatrix}, {64, 0}, {12, 64}, 76},
        {"ASmallValueClosesTheGapBeforeARecord", 4, {kByte, kTexture, kFloat}, {32, 8, 4}, {1, 24, 4}, 33},
        {"GapFillersNeedTheirAlignment", 2, {kFloat2, kByte, kHalf, kSampler}, {32, 4, 2, 8}, {8, 1, 2, 24}, 40},
        {"AnEmptyListEndsAtTheStart", 8, {}, {}, {}, 8},
    };
}

class PackParameterLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PackParameterLayout, PlacesEveryDefinition) {
    const LayoutCase& layout = GetParam();
    std::vector<PShaderParameterDefinition> definitions(layout.m_parameters.size());
    for (std::size_t index = 0; index < definitions.size(); ++index) {
        definitions[index].m_dataType = layout.m_parameters[index].m_dataType;
        definitions[index].m_arrayElementCount = layout.m_parameters[index].m_arrayCount;
        definitions[index].m_parameterType = layout.m_parameters[index].m_parameterType;
        // A stream index in the top bits, which the layout keeps.
        definitions[index].m_bufferLoc.m_size = 0xA000;
    }
    std::uint32_t total = 0;
    // The empty case passes a count of 0, with a data pointer that may be null, and must still
    // succeed and report its start as the total.
    ASSERT_EQ(packParameterLayout(layout.m_start, definitions.data(), static_cast<std::uint32_t>(definitions.size()), &total),
              ZE_RESULT_NO_ERROR);
    EXPECT_EQ(total, layout.m_total);
    for (std::size_t index = 0; index < definitions.size(); ++index) {
        EXPECT_EQ(definitions[index].m_bufferLoc.m_offset, layout.m_offsets[index]) << "parameter " << index;
        // 0xA000 holds 5 in its top three bits, so size() has to leave them out and streamIndex()
        // has to find them unchanged after the size was written below them.
        EXPECT_EQ(definitions[index].m_bufferLoc.size(), layout.m_sizes[index]) << "parameter " << index;
        EXPECT_EQ(definitions[index].m_bufferLoc.streamIndex(), 5u) << "parameter " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Lists, PackParameterLayout, ::testing::ValuesIn(layoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.m_name); });

// The measurable float comes first, so a layout that wrote as it went would already have replaced
// 77 on meeting the second entry. That 77 and 123 survive shows that nothing is stored until the
// whole list has been measured.
TEST(PackParameterLayoutFailures, RefusesWhatItCannotMeasureWithoutWriting) {
    PShaderParameterDefinition definitions[2];
    definitions[0].m_dataType = 0;
    definitions[0].m_bufferLoc.m_offset = 77;
    // No element type and no resource record.
    definitions[1].m_dataType = kShaderDataTypeNone;
    definitions[1].m_parameterType = 64;
    std::uint32_t total = 123;
    EXPECT_EQ(packParameterLayout(8, definitions, 2, &total), ZE_RESULT_UNKNOWN_ERROR);
    EXPECT_EQ(definitions[0].m_bufferLoc.m_offset, 77) << "nothing is written";
    EXPECT_EQ(total, 123u);
    EXPECT_EQ(packParameterLayout(8, nullptr, 3, &total), ZE_RESULT_NULL_POINTER_ARGUMENT);
}

}  // namespace
