// Parameter buffers: blocks that hold the values of shader parameters at the
// slots their definitions give. A material's buffer is laid out by its
// effect variant's tweakable definitions; the renderer's scene-wide blocks
// begin with a small head of their own.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {

class PCluster;
class PIChildClassVisitor;
class PInstanceList;
class PType;

namespace PRendering {

class PEffectVariant;

class PParameterBufferBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Bytes of the whole block, head included.
    std::uint32_t m_parameterBufferSize = 0;
};

// Bytes 0 to 31 are the buffer's own fields (size, variant, definitions);
// value slots lie behind them, up to m_parameterBufferSize.
class PParameterBuffer : public PParameterBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kFixedPartSize = 32;

    PParameterBuffer() = default;
    PParameterBuffer(const PParameterBuffer&) = delete;
    PParameterBuffer& operator=(const PParameterBuffer&) = delete;

    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(&m_parameterBufferSize); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(&m_parameterBufferSize); }
    // A slot is read or written only when it lies wholly behind the fixed
    // part and inside the block: a slot over bytes 4 to 31 would overwrite
    // the variant and definition pointers.
    bool isSlotValid(std::uint32_t offset, std::uint32_t size) const {
        return offset >= kFixedPartSize && std::uint64_t{offset} + size <= m_parameterBufferSize;
    }
    // The slot of a definition, or null when it is not valid.
    unsigned char* slotOf(const PShaderParameterDefinition& definition);
    // The definitions refer to the variant's tweakable ones, not owned (an
    // owned array of its own is freed first).
    void bindDefinitions(PEffectVariant* variant);
    // Whether bindDefinitions ran on this buffer, so that the slots its
    // definitions describe may be visited.
    bool areDefinitionsBound() const { return m_state == boundMark(); }
    // The post-load pass over a list of loaded buffers: binds each buffer's
    // definitions to its variant's; 6 when a size disagrees with the
    // variant's or with the storage behind the buffer (all are bound anyway).
    static PResult fixupLoaded(PInstanceList* list);

    // Not reflected; lies in the padding behind the size word. A loaded
    // buffer may bring any bytes there before its fix-up, so the mark of
    // bound definitions depends on the buffer's own address.
    std::uint32_t m_state = 0;
    PEffectVariant* m_effectVariant = nullptr;
    PArray<PShaderParameterDefinition> m_tweakableShaderParameterDefinitions;

private:
    std::uint32_t boundMark() const {
        const auto address = reinterpret_cast<std::uintptr_t>(this);
        return (static_cast<std::uint32_t>(address >> 4) ^ static_cast<std::uint32_t>(address >> 36) ^ 0x5EEDB0D5u) | 1u;
    }
};
static_assert(sizeof(PParameterBuffer) == PParameterBuffer::kFixedPartSize, "the fixed part is 32 bytes");

// The head of a scene-wide parameter block: its size and the number of
// recorded lists in flight that still read it.
class PSceneWideParameterBuffer : public PParameterBufferBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_fifoReferenceCount = 0;
};
static_assert(sizeof(PSceneWideParameterBuffer) == 8, "an 8-byte head");

// What the member visit presents of a slot: its element type and count
// (a capture record counts one); false for definitions without a layout,
// after the warning "Unknown parameter type and element count for %s\n".
bool getParameterSlotLayout(const PShaderParameterDefinition& definition, PType** type, std::uint32_t* count);
// Presents every slot of the buffer to the visitor (the reflection's copy,
// serialisation, conversion and deletion of the values).
void visitParameterBufferSlots(void* basePointer, PIChildClassVisitor* visitor);

}  // namespace PRendering
}  // namespace Zizuz
