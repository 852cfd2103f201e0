// Shader parameter buffers as the animation binds see them: a block whose
// first word is its byte size, the effect variant whose parameter
// definitions place each named parameter in the block, and materials that
// hold a buffer.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"

namespace Zizuz {
namespace PRendering {

// A parameter's place in its buffer: a byte offset, then a word whose low 13
// bits are the parameter's byte size.
struct PShaderParameterCaptureBufferLocationSize {
    std::uint16_t m_offset = 0;
    std::uint16_t m_sizeAndFlags = 0;

    std::uint32_t size() const { return m_sizeAndFlags & 0x1FFF; }
};

class PShaderParameterDefinition : public PArrayStringEntry {
public:
    // m_string of the entry is the parameter's name.
    const char* getName() const { return m_string.c_str(); }

    PShaderParameterCaptureBufferLocationSize m_bufferLoc;
    std::uint32_t m_reserved[5] = {};
};
static_assert(sizeof(PShaderParameterDefinition) == 32, "32-byte definitions");

class PEffectVariant : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PEffectVariant() = default;
    PEffectVariant(const PEffectVariant&) = delete;
    PEffectVariant& operator=(const PEffectVariant&) = delete;

    // The definition of that exact name, tweakable ones first; null when none.
    const PShaderParameterDefinition* findParameter(const char* name) const;

    PArray<PShaderParameterDefinition, 8> m_tweakableShaderParameterDefinitions;
    PArray<PShaderParameterDefinition, 8> m_untweakableShaderParameterDefinitions;
};

// The block starts with its total byte size; the values lie behind it.
class PParameterBuffer : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t getByteSize() const { return m_byteSize; }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(&m_byteSize); }

    std::uint32_t m_byteSize = 0;
    PEffectVariant* m_effectVariant = nullptr;
};

class PMaterial : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParameterBuffer* m_parameterBuffer = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
