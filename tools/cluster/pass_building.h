// What the fixtures that give passes real programs share: stream
// definitions, location tables by parameter level, program code and input
// layout elements.
#pragma once

#include <cstdint>

#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PGeometry {
class PRenderDataType;
}
namespace PRendering {
class PShader;
}
}  // namespace Zizuz

namespace ZizuzTools {

// The engine's data-type codes of parameters and streams.
constexpr std::uint8_t kDataFloat = 0;
constexpr std::uint8_t kDataFloat2 = 1;
constexpr std::uint8_t kDataFloat3 = 2;
constexpr std::uint8_t kDataFloat4 = 3;
constexpr std::uint8_t kDataMatrix4x4 = 49;
// The parameter sets' levels in a render instance.
constexpr std::uint32_t kParameterLevelMaterial = 1;
constexpr std::uint32_t kParameterLevelTransforms = 2;
constexpr std::uint32_t kParameterLevelObject = 3;
// The parts of a pass's state it owns (m_importantState).
constexpr std::uint32_t kPassStateBlend = 0x1;
constexpr std::uint32_t kPassStateDepth = 0x4;
constexpr std::uint32_t kPassStateDepthWrite = 0x8;
constexpr std::uint32_t kPassStateCull = 0x10;
constexpr std::uint32_t kPassStateColourWrite = 0x80;

// One entry of a location table: a parameter of a level at a byte of its
// set, its place in the program (constant-buffer byte or register) and size.
struct LevelEntry {
    std::uint32_t m_level;
    std::uint16_t m_offset;
    std::uint32_t m_location;
    std::uint32_t m_size;
    std::uint8_t m_type;
};

// A stream of the pass data: its name, meaning and object-block offset.
bool defineStream(Zizuz::PRendering::PShaderStreamDefinition& definition, const char* name,
                  Zizuz::PGeometry::PRenderDataType* type, std::uint16_t offset);
// Entries in level order, each level's run marked by its start and count.
bool fillTable(Zizuz::PRendering::PShaderPassParameterLocationTypesConstantBuffer& table, const LevelEntry* entries,
               std::uint32_t count);
// Copies embedded code (its stored length counts two bytes past it).
bool setProgramCode(Zizuz::PRendering::PShaderProgramD3D11& program, const unsigned char* code, std::uint32_t storedLength,
                    std::uint32_t constantBytes);
// A program input whose data comes from a stream of one meaning: its name in
// the pass data, the meaning, and the program's semantic and format.
struct ProgramStream {
    const char* m_name;
    Zizuz::PGeometry::PRenderDataType* m_meaning;
    const char* m_semantic;
    std::uint32_t m_semanticIndex;
    DXGI_FORMAT m_format;
};
// The object block's stream records: stream n at first + n * 24 bytes.
constexpr std::uint16_t streamRecordOffset(std::uint16_t first, std::uint32_t n) {
    return static_cast<std::uint16_t>(first + n * 24);
}
// The shader's stream definitions for the streams in order.
bool defineStreams(Zizuz::PRendering::PShader& shader, const ProgramStream* streams, std::uint32_t count,
                   std::uint16_t first);
// The program's inputs (slot n for stream n; per-instance meanings step once
// per instance) and the pass's stream locations for them.
bool addStreamInputs(Zizuz::PRendering::PShaderVertexProgram& program, Zizuz::PRendering::PShaderPass& pass,
                     const ProgramStream* streams, std::uint32_t count, std::uint16_t first);
bool addProgramInput(Zizuz::PRendering::PStreamInputLayoutD3D11& layout, const char* semantic, DXGI_FORMAT format,
                     std::uint32_t slot);

}  // namespace ZizuzTools
