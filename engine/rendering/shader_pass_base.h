// The platform-independent part of a shader pass: its programs, one per
// stage, any of which may be none, and where its stream bindings go; the
// per-stage parameter location tables and the pass-info record.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/rendering/shader_parameter_capture.h"

namespace Zizuz {
namespace PRendering {

class PShaderComputeProgram;
class PShaderDomainProgram;
class PShaderFragmentProgram;
class PShaderGeometryProgram;
class PShaderHullProgram;
class PShaderVertexProgram;

// The pass holds its programs without owning them: passes share programs.
class alignas(16) PShaderPassBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PShaderPassBase() = default;
    PShaderPassBase(const PShaderPassBase&) = delete;
    PShaderPassBase& operator=(const PShaderPassBase&) = delete;

    // A pass with a compute program and no other stage.
    bool isComputePass() const;

    PShaderVertexProgram* m_vertexProgram = nullptr;
    PShaderFragmentProgram* m_fragmentProgram = nullptr;
    PShaderGeometryProgram* m_geometryProgram = nullptr;
    PShaderComputeProgram* m_computeProgram = nullptr;
    PShaderHullProgram* m_hullProgram = nullptr;
    PShaderDomainProgram* m_domainProgram = nullptr;
    PArray<PShaderParameterCaptureBufferLocation, 2> m_streamLocations;
};

// For each parameter-buffer frequency f (0 to 3) the entries of
// m_parameterLocations from m_parameterStart[f], m_parameterCount[f] long.
class alignas(16) PShaderPassParameterLocationTypesBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kFrequencyCount = 4;

    std::uint16_t m_parameterStart[kFrequencyCount] = {};
    std::uint16_t m_parameterCount[kFrequencyCount] = {};
};

class PShaderPassParameterLocationTypes : public PShaderPassParameterLocationTypesBase {
    ZIZUZ_REFLECTED_CLASS();

    PArray<PShaderParameterCaptureBufferLocationType, 2> m_parameterLocations;
};

class PShaderPassParameterLocationTypesConstantBuffer : public PShaderPassParameterLocationTypesBase {
    ZIZUZ_REFLECTED_CLASS();

    // The entries of frequency f, or an empty range when its count is 0 or
    // the range runs past the table.
    const PShaderParameterCaptureBufferLocationTypeConstantBuffer* begin(std::uint32_t frequency) const;
    const PShaderParameterCaptureBufferLocationTypeConstantBuffer* end(std::uint32_t frequency) const;
    bool hasRange(std::uint32_t frequency) const;

    PArray<PShaderParameterCaptureBufferLocationTypeConstantBuffer, 4> m_parameterLocations;
};

// The entry function and profile of each stage of one pass; a null entry
// means the pass has no such stage.
class PShaderPassInfo {
    ZIZUZ_REFLECTED_CLASS();

    PShaderPassInfo() = default;
    ~PShaderPassInfo();
    PShaderPassInfo(const PShaderPassInfo&) = delete;
    PShaderPassInfo& operator=(const PShaderPassInfo&) = delete;

    PString m_vertexEntryPoint;
    PString m_fragmentEntryPoint;
    PString m_geometryEntryPoint;
    PString m_computeEntryPoint;
    PString m_hullEntryPoint;
    PString m_domainEntryPoint;
    std::uint32_t m_vertexProfile = 0;
    std::uint32_t m_fragmentProfile = 0;
    std::uint32_t m_geometryProfile = 0;
    std::uint32_t m_computeProfile = 0;
    std::uint32_t m_hullProfile = 0;
    std::uint32_t m_domainProfile = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
