// The Direct3D 11 part of shader programs: the shader object of the
// program's stage made from its stored byte code, and the program's
// constant buffer with its main-memory image.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/d3d11/stream_input_layout_d3d11.h"
#include "engine/rendering/shader_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

enum class PShaderStage : std::uint8_t { Vertex, Fragment, Geometry, Compute, Hull, Domain };

class PShaderPassParameterLocationTypesConstantBuffer;
struct PRenderInstance;
struct PShaderBindingState;
struct PShaderStageBindings;

class PShaderProgramD3D11 : public PShaderProgramBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kNoConstantBufferSlot = 0xFFFFFFFFu;

    PShaderProgramD3D11() = default;
    ~PShaderProgramD3D11();
    PShaderProgramD3D11(const PShaderProgramD3D11&) = delete;
    PShaderProgramD3D11& operator=(const PShaderProgramD3D11&) = delete;

    // The stage's shader when absent (0 without a device; a profile above the
    // device's feature level logs a warning and makes none; 9 when the device
    // refuses the code), then the constant buffer.
    PResult createResources(PShaderStage stage);
    // 5 when the device refuses the buffer, 13 when its image cannot be had.
    PResult createConstantBuffer();
    void releaseResources();

    // The captured constants of one level into m_constantData (matrices
    // transposed into rows); entries past the image are skipped or cut.
    bool uploadConstants(const PRenderInstance& instance, std::uint32_t level,
                         const PShaderPassParameterLocationTypesConstantBuffer& table);
    // The captured resources of one level into the stage's pending slots.
    bool bindResources(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level,
                       const PShaderPassParameterLocationTypesConstantBuffer& table, PShaderStageBindings& bindings);
    // Empties the slots that level bound (samplers get the default one back).
    void unbindStageResources(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level,
                              const PShaderPassParameterLocationTypesConstantBuffer& table,
                              PShaderStageBindings& bindings);

    ID3D11DeviceChild* m_shader = nullptr;
    ID3D11Buffer* m_constantBuffer = nullptr;
    PArray<std::uint8_t> m_constantData;
    PArray<std::uint8_t> m_compiledCode;
    std::uint32_t m_constantBufferSize = 0;
    std::uint32_t m_globalConstantBufferIndex = kNoConstantBufferSlot;
    // Four characters, the first in the most significant byte: vs_5_0 is 0x76733530.
    std::uint32_t m_shaderProfile = 0;
};

#define ZIZUZ_SHADER_STAGE_CLASS(Class, Stage)                    \
    class Class : public PShaderProgramD3D11 {                    \
        ZIZUZ_REFLECTED_CLASS();                                  \
        PResult createResources() {                               \
            return PShaderProgramD3D11::createResources(Stage);   \
        }                                                         \
    }

ZIZUZ_SHADER_STAGE_CLASS(PShaderFragmentProgramD3D11, PShaderStage::Fragment);
ZIZUZ_SHADER_STAGE_CLASS(PShaderGeometryProgramD3D11, PShaderStage::Geometry);
ZIZUZ_SHADER_STAGE_CLASS(PShaderHullProgramD3D11, PShaderStage::Hull);
ZIZUZ_SHADER_STAGE_CLASS(PShaderDomainProgramD3D11, PShaderStage::Domain);

#undef ZIZUZ_SHADER_STAGE_CLASS

// The vertex stage adds the input layout its code reads.
class PShaderVertexProgramD3D11 : public PShaderProgramD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PShaderVertexProgramD3D11() = default;
    // Releases the layout object; the elements go with m_inputLayout.
    ~PShaderVertexProgramD3D11();

    // The shader and constant buffer, then the input layout: 9 when the
    // device refuses the layout.
    PResult createResources();
    // The program's objects and its layout object.
    void releaseResources();
    // Sets the vertex buffers of the instance's captured streams (stream
    // location i feeds slot i) and the program's layout; without a layout the
    // bound slots and layout are cleared. False, with nothing sent, when a
    // stream's data block has no buffers yet.
    bool bindStreams(PShaderBindingState& binding, const PRenderInstance& instance);

    PStreamInputLayoutD3D11 m_inputLayout;
};

// Thread-group sizes travel with the program; the back end reads none of them.
class PShaderComputeProgramD3D11 : public PShaderProgramD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PResult createResources() { return PShaderProgramD3D11::createResources(PShaderStage::Compute); }

    std::uint32_t m_dimX = 0;
    std::uint32_t m_dimY = 0;
    std::uint32_t m_dimZ = 0;
};

// The registered program classes; reflection builds them over the default
// engine string, which the constructor does not use.
#define ZIZUZ_SHADER_PROGRAM_CLASS(Class, Base)   \
    class Class : public Base {                   \
        ZIZUZ_REFLECTED_CLASS();                  \
        Class() = default;                        \
        explicit Class(const PString&) {}         \
    }

ZIZUZ_SHADER_PROGRAM_CLASS(PShaderVertexProgram, PShaderVertexProgramD3D11);
ZIZUZ_SHADER_PROGRAM_CLASS(PShaderFragmentProgram, PShaderFragmentProgramD3D11);
ZIZUZ_SHADER_PROGRAM_CLASS(PShaderGeometryProgram, PShaderGeometryProgramD3D11);
ZIZUZ_SHADER_PROGRAM_CLASS(PShaderComputeProgram, PShaderComputeProgramD3D11);
ZIZUZ_SHADER_PROGRAM_CLASS(PShaderHullProgram, PShaderHullProgramD3D11);
ZIZUZ_SHADER_PROGRAM_CLASS(PShaderDomainProgram, PShaderDomainProgramD3D11);

#undef ZIZUZ_SHADER_PROGRAM_CLASS

}  // namespace PRendering
}  // namespace Zizuz
