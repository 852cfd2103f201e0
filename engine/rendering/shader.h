// Shaders: the passes that draw one object in one context variant of an
// effect, with the per-instance parameters and streams they read; the key
// that names a context variant; and the rows that tell which variants share
// programs.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/sharray.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {

// Bits of m_parameterBufferFrequenciesRequired, one per parameter block.
constexpr std::uint32_t kFrequencySceneWide = 0x1;
constexpr std::uint32_t kFrequencyMaterial = 0x2;
constexpr std::uint32_t kFrequencyVariant = 0x4;
constexpr std::uint32_t kFrequencyInstance = 0x8;
constexpr std::uint32_t kFrequencyAll = 0xF;

class PShader {
    ZIZUZ_REFLECTED_CLASS();

    PShader() = default;
    PShader(const PShader&) = delete;
    PShader& operator=(const PShader&) = delete;

    std::uint32_t m_parameterBufferFrequenciesRequired = kFrequencyAll;
    PArray<PShaderPass, 16> m_passes;
    PArray<PShaderParameterDefinition> m_parameterDefinitionsForPasses;
    PArray<PShaderStreamDefinition> m_streamDefinitionsForPasses;
    // Bytes of the per-instance block.
    std::uint32_t m_parameterBufferSize = 0;
};

// The key of a context variant: the words its effect's switches write for
// it, in switch order. One word lies in place, more in an owned block.
class PNodeContext {
    ZIZUZ_REFLECTED_CLASS();

    PNodeContext() = default;
    PNodeContext(const PNodeContext&) = delete;
    PNodeContext& operator=(const PNodeContext&) = delete;

    std::uint32_t getWordCount() const { return m_packedSwitches.count(); }
    const std::uint32_t* getWords() const { return const_cast<PSharray<std::uint32_t>&>(m_packedSwitches).elements(); }
    // An owned copy of the words; 13 without memory (the key unchanged).
    PResult setWords(const std::uint32_t* words, std::uint32_t count);

    PSharray<std::uint32_t> m_packedSwitches;
};

// The key order of an effect's variants: fewer words first, then the first
// differing word as an unsigned number. Negative, zero or positive.
int compareContextKeys(const std::uint32_t* a, std::uint32_t aCount, const std::uint32_t* b, std::uint32_t bCount);

class alignas(4) PContextVariantFoldingTable {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_contextVariantIndex = 0;
    std::uint32_t m_contextVariantVpIndex = 0;
    std::uint32_t m_contextVariantFpIndex = 0;
    std::uint32_t m_contextVariantGsIndex = 0;
    std::uint32_t m_contextVariantCsIndex = 0;
    std::uint32_t m_contextVariantHsIndex = 0;
    std::uint32_t m_contextVariantDsIndex = 0;
};

}  // namespace PRendering
}  // namespace Zizuz
