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
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {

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

    // Bytes 0 to 31 are the buffer's own fields (size, variant, definitions);
    // values lie behind them.
    static constexpr std::uint32_t kFixedPartSize = 32;

    std::uint32_t getByteSize() const { return m_byteSize; }
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(&m_byteSize); }
    // A slot is read or written only when it lies wholly behind the fixed
    // part and inside the block: a slot over bytes 4 to 31 would overwrite
    // the variant and definition pointers.
    bool isSlotValid(std::uint32_t offset, std::uint32_t size) const {
        return offset >= kFixedPartSize && std::uint64_t{offset} + size <= m_byteSize;
    }

    std::uint32_t m_byteSize = 0;
    PEffectVariant* m_effectVariant = nullptr;
};

class PMaterial : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PParameterBuffer* m_parameterBuffer = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
