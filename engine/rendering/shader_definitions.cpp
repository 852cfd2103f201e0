// Data-type layouts and the reflection of the definition records.
#include "engine/rendering/shader_definitions.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/log.h"
#include "engine/geometry/render_data_type.h"

namespace Zizuz {
namespace PRendering {

// Turns data-type codes into byte sizes and registers the definition records for reflection. Sizes
// are built in steps: a parameter's getValueSizeOrWarn asks getShaderValueSize, which multiplies
// what getShaderDataTypeLayout finds. An unknown code travels back along the same path as false,
// then as 0, then as a logged warning. The describeClass methods stand apart from this path and
// hand the fields of each record to its class descriptor.
bool getShaderDataTypeLayout(std::uint32_t dataType, PShaderDataTypeLayout* layout) {
    std::uint32_t scalar = 0;
    // The low two bits of a code give the component count: code 2 has 3 components, code 7 has 4.
    // Branches for codes outside this pattern overwrite it.
    std::uint32_t components = 1 + dataType % 4;
    if (dataType <= 3) {
        scalar = 4;
    } else if (dataType <= 7 || (dataType >= 12 && dataType <= 15) || (dataType >= 40 && dataType <= 43) ||
               (dataType >= 32 && dataType <= 35)) {
        scalar = 2;
    } else if (dataType <= 11 || (dataType >= 28 && dataType <= 31)) {
        // Of the codes up to 11 just 8 to 11 get here, because the tests above have taken the
        // lower ones. Reordering the branches would change sizes.
        scalar = 4;
    } else if (dataType >= 16 && dataType <= 19) {
        scalar = 1;
    } else if (dataType == 36) {
        scalar = 1;
        components = 1;
    } else if (dataType == 48 || dataType == 49) {
        scalar = 4;
        // The formula would give 1 and 2 here; these codes hold 48 and 64 bytes.
        components = dataType == 48 ? 12 : 16;
    } else if (dataType == 50) {
        scalar = 4;
        // Replaces the 3 that the formula yields for code 50.
        components = 1;
    } else {
        // Codes 20 to 27, 37 to 39, 44 to 47 and those from 51 up end here, and *layout stays
        // unwritten.
        return false;
    }
    *layout = {scalar, components};
    return true;
}

std::uint32_t getShaderValueSize(std::uint32_t dataType, std::uint32_t arrayElementCount) {
    PShaderDataTypeLayout layout{};
    if (!getShaderDataTypeLayout(dataType, &layout)) {
        return 0;
    }
    std::uint32_t bytes = layout.m_scalarBytes * layout.m_components;
    // A count of 0 means a single value, so it cannot be mistaken for an unknown type. Code 3 with
    // count 4 gives 4 * 4 * 4 = 64 bytes.
    return arrayElementCount != 0 ? bytes * arrayElementCount : bytes;
}

std::uint32_t PShaderParameterDefinition::getValueSizeOrWarn() const {
    std::uint32_t bytes = getShaderValueSize(m_dataType, m_arrayElementCount);
    // A 16-bit count times at most 64 bytes cannot overflow, so 0 means that the type has no
    // layout, whatever the count.
    if (bytes == 0) {
        logPrintf(1, "Unknown parameter type and element count for %s\n", getName() != nullptr ? getName() : "");
    }
    return bytes;
}

ZIZUZ_DEFINE_CLASS(PShaderParameterDefinition, PClassDescriptorConcrete, Zizuz::PBase, "PShaderParameterDefinition")
void PShaderParameterDefinition::describeClass(PClassDescriptor* descriptor) {
    // Spelled out because the reflected name, m_name, differs from the inherited field it points
    // at, m_string.
    static auto s_name = PInternal::makeDataMember<PString>(descriptor, "m_name",
                                                             ZIZUZ_OFFSET_OF(PShaderParameterDefinition, m_string), 0);
    ZIZUZ_DATA_MEMBER(PShaderParameterDefinition, m_parameterType, 0);
    ZIZUZ_DATA_MEMBER(PShaderParameterDefinition, m_dataType, 0);
    ZIZUZ_DATA_MEMBER(PShaderParameterDefinition, m_arrayElementCount, 0);
    ZIZUZ_DATA_MEMBER(PShaderParameterDefinition, m_bufferLoc, 0);
    ZIZUZ_DATA_MEMBER(PShaderParameterDefinition, m_constantBufferLocation, 0);
}

ZIZUZ_DEFINE_CLASS(PShaderStreamDefinition, PClassDescriptorConcrete, Zizuz::PBase, "PShaderStreamDefinition")
void PShaderStreamDefinition::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    static auto s_name = PInternal::makeDataMember<PString>(descriptor, "m_name",
                                                             ZIZUZ_OFFSET_OF(PShaderStreamDefinition, m_string), kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderStreamDefinition, m_dataType, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderStreamDefinition, m_renderType, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderStreamDefinition, m_bufferLoc, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderStreamDefinition, m_nameHash, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderStreamDefinition, m_index, kReadOnly);
}

ZIZUZ_DEFINE_CLASS(PShaderProgramParamsAndStreams, PClassDescriptorConcrete, Zizuz::PBase,
                   "PShaderProgramParamsAndStreams")
void PShaderProgramParamsAndStreams::describeClass(PClassDescriptor* descriptor) {
    constexpr std::uint32_t kReadOnly = PClassMember::kFlagReadOnly;
    ZIZUZ_DATA_MEMBER(PShaderProgramParamsAndStreams, m_streamDefinitions, kReadOnly);
    ZIZUZ_DATA_MEMBER(PShaderProgramParamsAndStreams, m_parameterDefinitions, kReadOnly);
}

}  // namespace PRendering
}  // namespace Zizuz
