// One render command: a 128-byte slot with the opcode in its first word and
// the operands from byte 8, as recorders write it and the render thread
// reads it. Also the opcodes and the pending-use list layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Zizuz {
namespace PRendering {

class PRenderInterface;

struct alignas(16) PRenderCommand {
    static constexpr std::uint32_t kSize = 128;
    static constexpr std::uint32_t kOperandOffset = 8;
    // A payload up to this size lies inline from byte 16.
    static constexpr std::uint32_t kInlinePayloadOffset = 16;
    static constexpr std::uint32_t kInlinePayloadSize = kSize - kInlinePayloadOffset;

    std::uint32_t m_opcode;
    std::uint32_t m_reserved;
    std::uint8_t m_operands[kSize - kOperandOffset];

    // Operands at their offsets from the start of the slot.
    template <class T>
    void put(std::uint32_t offset, T value) {
        std::memcpy(reinterpret_cast<std::uint8_t*>(this) + offset, &value, sizeof(T));
    }
    template <class T>
    T get(std::uint32_t offset) const {
        T value;
        std::memcpy(&value, reinterpret_cast<const std::uint8_t*>(this) + offset, sizeof(T));
        return value;
    }
    std::uint8_t* at(std::uint32_t offset) { return reinterpret_cast<std::uint8_t*>(this) + offset; }
};
static_assert(sizeof(PRenderCommand) == PRenderCommand::kSize, "a command is one 128-byte slot");

enum PRenderOpcode : std::uint32_t {
    kOpcodeEmpty = 0,
    kOpcodeRenderInstance = 1,
    kOpcodeRenderInstances = 2,
    kOpcodeDispatch = 3,
    kOpcodeDispatchIndirect = 4,
    kOpcodeIndirectState = 5,
    kOpcodeIndirectStateIndexed = 6,
    kOpcodeDrawIndirect = 7,
    kOpcodeDrawIndexedIndirect = 8,
    kOpcodeSetViewport = 9,
    kOpcodeSetScissor = 10,
    kOpcodeSetClearColour = 11,
    kOpcodeSetClearColourPacked = 12,
    kOpcodeSetClearColourForTarget = 13,
    kOpcodeSetClearColourForTargetPacked = 14,
    kOpcodeSetClearDepth = 15,
    kOpcodeSetClearStencil = 16,
    kOpcodeSetColourTarget = 17,
    kOpcodeSetDepthTarget = 18,
    kOpcodeNothing = 19,
    kOpcodeCaptureScreen = 20,
    kOpcodeCopyTarget = 21,
    kOpcodeClearUnorderedAccess = 22,
    kOpcodeSetStructuredBufferCounter = 23,
    kOpcodeCopyStructureCount = 24,
    kOpcodeWriteIndirectArguments = 25,
    kOpcodeBeginScene = 26,
    kOpcodeClear = 27,
    kOpcodeEndScene = 28,
    kOpcodeFlip = 29,
    kOpcodeResolveEyeTarget = 30,
    kOpcodeSetBlendMode = 31,
    kOpcodeSetBlendModeSeparate = 32,
    kOpcodeSetBlendColour = 33,
    kOpcodeSetAlphaTest = 34,
    kOpcodeSetAlphaToCoverage = 35,
    kOpcodeSetBlendOperation = 36,
    kOpcodeSetDepthTest = 37,
    kOpcodeSetDepthWrite = 38,
    kOpcodeSetCullMode = 39,
    kOpcodeSetPolygonMode = 40,
    kOpcodeSetPolygonOffset = 41,
    kOpcodeSetColourWriteMask = 42,
    kOpcodeSetFloatState43 = 43,
    kOpcodeSetFloatRenderState = 44,
    kOpcodeSetState45 = 45,
    kOpcodeSetStencil = 46,
    kOpcodeSetState47 = 47,
    kOpcodeDebugMarker = 48,
    kOpcodePushDebugMarker = 49,
    kOpcodePopDebugMarker = 50,
    kOpcodeCallback = 51,
    kOpcodeFifoReferences = 52,
    kOpcodeCount = 53,
};

// What the render thread passes to a recorded callback (opcode 51).
struct PRenderCallbackArguments {
    PRenderInterface* m_renderInterface;
    // The render thread's binding state of the list being executed.
    void* m_bindingState;
    void* m_user;
};
using PRenderCallback = void (*)(PRenderCallbackArguments* arguments);

// A pending-use list: a u32 count, then at the next 8-byte boundary that
// many counter addresses.
struct PPendingUseList {
    std::uint32_t m_count;
    std::uint32_t m_padding;

    std::int32_t** counters() { return reinterpret_cast<std::int32_t**>(this + 1); }
    static constexpr std::uint32_t bytesFor(std::uint32_t count) { return count < 2 ? 16 : 8 + 8 * count; }
};
static_assert(sizeof(PPendingUseList) == 8, "counters start at the next 8-byte boundary");

}  // namespace PRendering
}  // namespace Zizuz
