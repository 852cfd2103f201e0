// The records with which a shader describes its inputs: parameter
// definitions (name, kind, value type, slot in the parameter buffer and in
// the constant buffer) and stream definitions (name, semantic, value type),
// the pair of both lists a program carries, and the value layouts of the
// data-type codes.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PGeometry {
class PRenderDataType;
}  // namespace PGeometry
namespace PRendering {

// The data-type code of a new record, and of resources: no value layout.
constexpr std::uint8_t kShaderDataTypeNone = 52;

// The scalar size and component count of a data-type code; false for codes
// without a value layout.
struct PShaderDataTypeLayout {
    std::uint32_t m_scalarBytes;
    std::uint32_t m_components;
};
bool getShaderDataTypeLayout(std::uint32_t dataType, PShaderDataTypeLayout* layout);
// Bytes of a value of that type: components times scalar size, times the
// element count when it is not 0; 0 for codes without a layout.
std::uint32_t getShaderValueSize(std::uint32_t dataType, std::uint32_t arrayElementCount);

// Arrays of definitions copy and free the names with their entries (the
// name is the entry's first word, registered as m_name).
class PShaderParameterDefinition : public PArrayStringEntry {
    ZIZUZ_REFLECTED_CLASS();

    const char* getName() const { return m_string.c_str(); }
    // Bytes of the value of a value parameter; 0 after the warning "Unknown
    // parameter type and element count for %s\n" when its data type has no
    // layout (the caller skips the parameter).
    std::uint32_t getValueSizeOrWarn() const;

    std::uint16_t m_arrayElementCount = 0;
    // A kind or semantic code; 70 for a new record.
    std::uint8_t m_parameterType = 70;
    std::uint8_t m_dataType = kShaderDataTypeNone;
    PShaderParameterCaptureBufferLocationSize m_bufferLoc;
    std::uint32_t m_constantBufferLocation = 0;
    std::uint32_t m_reserved[3] = {};
};
static_assert(sizeof(PShaderParameterDefinition) == 32, "32-byte string entries");

class PShaderStreamDefinition : public PArrayStringEntry {
    ZIZUZ_REFLECTED_CLASS();

    const char* getName() const { return m_string.c_str(); }

    PGeometry::PRenderDataType* m_renderType = nullptr;
    PShaderParameterCaptureBufferLocationSize m_bufferLoc;
    // Written by the asset tools; compared before the names, never recomputed.
    std::uint16_t m_nameHash = 0;
    std::uint8_t m_dataType = kShaderDataTypeNone;
    // The n of the n-th stream of this semantic.
    std::uint8_t m_index = 0;
    std::uint64_t m_reserved = 0;
};
static_assert(sizeof(PShaderStreamDefinition) == 32, "32-byte string entries");

class PShaderProgramParamsAndStreams {
    ZIZUZ_REFLECTED_CLASS();

    PArray<PShaderStreamDefinition> m_streamDefinitions;
    PArray<PShaderParameterDefinition> m_parameterDefinitions;
};

}  // namespace PRendering
}  // namespace Zizuz
