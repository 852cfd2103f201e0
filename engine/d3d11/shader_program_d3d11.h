// The Direct3D 11 part of shader programs: the shader object of the
// program's stage made from its stored byte code, and the program's
// constant buffer with its main-memory image.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"
#include "engine/core/result.h"
#include "engine/rendering/shader_base.h"
#include "platform/d3d11/d3d11.h"

namespace Zizuz {
namespace PRendering {

enum class PShaderStage : std::uint8_t { Vertex, Fragment, Geometry, Compute, Hull, Domain };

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

ZIZUZ_SHADER_STAGE_CLASS(PShaderVertexProgramD3D11, PShaderStage::Vertex);
ZIZUZ_SHADER_STAGE_CLASS(PShaderFragmentProgramD3D11, PShaderStage::Fragment);
ZIZUZ_SHADER_STAGE_CLASS(PShaderGeometryProgramD3D11, PShaderStage::Geometry);
ZIZUZ_SHADER_STAGE_CLASS(PShaderComputeProgramD3D11, PShaderStage::Compute);
ZIZUZ_SHADER_STAGE_CLASS(PShaderHullProgramD3D11, PShaderStage::Hull);
ZIZUZ_SHADER_STAGE_CLASS(PShaderDomainProgramD3D11, PShaderStage::Domain);

#undef ZIZUZ_SHADER_STAGE_CLASS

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
