// The shared pass-building helpers.
#include "tools/cluster/pass_building.h"

#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/stream_input_layout_d3d11.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace ZizuzTools {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Resets the definition first, so fields not set here hold their initial values and nothing is
// left from earlier use. The name is assigned last and is the only step that can fail.
bool defineStream(PShaderStreamDefinition& definition, const char* name, PGeometry::PRenderDataType* type, std::uint16_t offset) {
    definition = {};
    definition.m_renderType = type;
    definition.m_bufferLoc.m_offset = offset;
    definition.m_bufferLoc.m_size = 24;
    return PString::assign(definition.m_string.m_buffer, name) == ZE_RESULT_NO_ERROR;
}

// Only a start and a count are kept for each level, so entries of one level must stand next to
// each other, and levels must be below 4. Levels 1, 1, 2 give level 1 start 0 and count 2, and
// level 2 start 2 and count 1.
bool fillTable(PShaderPassParameterLocationTypesConstantBuffer& table, const LevelEntry* entries, std::uint32_t count) {
    if (table.m_parameterLocations.resize(count) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t level = 0; level < 4; ++level) {
        table.m_parameterStart[level] = 0;
        table.m_parameterCount[level] = 0;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        PShaderParameterCaptureBufferLocationTypeConstantBuffer& entry = table.m_parameterLocations[index];
        entry = {};
        entry.m_offset = entries[index].m_offset;
        entry.m_constantBufferLocation = entries[index].m_location;
        entry.m_size = entries[index].m_size;
        entry.m_type = entries[index].m_type;
        const std::uint32_t level = entries[index].m_level;
        // The count is tested before it is raised, so only a level's first entry sets its start.
        if (table.m_parameterCount[level]++ == 0) {
            table.m_parameterStart[level] = static_cast<std::uint16_t>(index);
        }
    }
    return true;
}

// Copies the code into the program, so the source array is not needed afterwards.
bool setProgramCode(PShaderProgramD3D11& program, const unsigned char* code, std::uint32_t storedLength,
                    std::uint32_t constantBytes) {
    // Drops the two extra bytes: a stored length of 1002 copies 1000. The length must be at least
    // 2, or the unsigned subtraction wraps.
    const std::uint32_t length = storedLength - 2;
    if (program.m_compiledCode.resize(length) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    std::memcpy(program.m_compiledCode.begin(), code, length);
    program.m_constantBufferSize = constantBytes;
    program.m_globalConstantBufferIndex = 0;
    return true;
}

// Appends one input with semantic index 0; addStreamInputs then sets the real index.
bool addProgramInput(PStreamInputLayoutD3D11& layout, const char* semantic, DXGI_FORMAT format, std::uint32_t slot) {
    const std::uint32_t at = layout.m_streams.count();
    if (resizeStreamInputs(layout.m_streams, at + 1) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    PStreamInputDescD3D11& element = layout.m_streams[at];
    element.m_semanticIndex = 0;
    element.m_d3dFormat = format;
    element.m_inputSlot = slot;
    return PString::assign(element.m_string.m_buffer, semantic) == ZE_RESULT_NO_ERROR;
}

// Must be given the same table and first offset as addStreamInputs, so that record n and input n
// describe one stream.
bool defineStreams(PShader& shader, const ProgramStream* streams, std::uint32_t count, std::uint16_t first) {
    if (shader.m_streamDefinitionsForPasses.resize(count) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        if (!defineStream(shader.m_streamDefinitionsForPasses[n], streams[n].m_name, streams[n].m_meaning,
                          streamRecordOffset(first, n))) {
            return false;
        }
    }
    return true;
}

bool addStreamInputs(PShaderVertexProgram& program, PShaderPass& pass, const ProgramStream* streams, std::uint32_t count,
                     std::uint16_t first) {
    if (pass.m_streamLocations.resize(count) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    for (std::uint32_t n = 0; n < count; ++n) {
        // Inputs the program already has are reused, keeping their semantic name, format and slot.
        // As n rises by one, a missing input is always appended at position n, so slot and index
        // agree.
        if (program.m_inputLayout.m_streams.count() <= n &&
            !addProgramInput(program.m_inputLayout, streams[n].m_semantic, streams[n].m_format, n)) {
            return false;
        }
        PStreamInputDescD3D11& input = program.m_inputLayout.m_streams[n];
        input.m_semanticIndex = streams[n].m_semanticIndex;
        input.m_renderType = streams[n].m_meaning;
        pass.m_streamLocations[n] = {};
        // Points input n at the record defineStreams gave the same stream.
        pass.m_streamLocations[n].m_offset = streamRecordOffset(first, n);
    }
    return true;
}

}  // namespace ZizuzTools
