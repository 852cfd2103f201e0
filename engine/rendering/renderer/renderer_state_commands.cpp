// The state commands: one slot each, with the operands at their offsets.
#include <cstring>

#include "engine/rendering/renderer/renderer_base.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Gives a bool operand a fixed size of one byte and the value 0 or 1, so the recorded layout
// doesn't depend on how bool is stored.
std::uint8_t flag(bool value) {
    return value ? 1 : 0;
}

}  // namespace

// Keeps the viewport on the renderer as well as recording it. The cached scene block is dropped so
// that later work takes a new one instead of reusing a block made before the change; commands
// already recorded keep their own pointer.
PResult PRendererBase::setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    m_sceneConstants = nullptr;
    return recordOperands(kOpcodeSetViewport, x, y, width, height);
}

// Unlike the viewport, the scissor is just recorded: no copy is kept and the scene block stays
// valid.
PResult PRendererBase::setScissor(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    return recordOperands(kOpcodeSetScissor, x, y, width, height);
}

PResult PRendererBase::setClearColour(float red, float green, float blue, float alpha) {
    return recordOperands(kOpcodeSetClearColour, red, green, blue, alpha);
}

PResult PRendererBase::setClearColourForTarget(float red, float green, float blue, float alpha, std::uint32_t slot) {
    // Direct3D 11 binds at most eight colour targets, so 0 to 7 are valid. The test comes before
    // beginCommand so that a bad index takes no slot.
    if (slot > 7) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // Written by hand because the target index sits at offset 40, while the colour ends at 24;
    // operands packed one after another would put it in the wrong place.
    PRenderCommand* command = beginCommand(kOpcodeSetClearColourForTarget);
    if (command == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    command->put(8, red);
    command->put(12, green);
    command->put(16, blue);
    command->put(20, alpha);
    command->put(40, slot);
    return ZE_RESULT_NO_ERROR;
}

PResult PRendererBase::setClearDepth(float depth) {
    return recordOperands(kOpcodeSetClearDepth, depth);
}

PResult PRendererBase::setClearStencil(std::uint32_t value) {
    return recordOperands(kOpcodeSetClearStencil, value);
}

// One pair of factors; setBlendModeSeparate has its own opcode and takes different factors for
// colour and alpha.
PResult PRendererBase::setBlendMode(bool enable, std::uint32_t sourceFactor, std::uint32_t destinationFactor) {
    return recordOperands(kOpcodeSetBlendMode, flag(enable), sourceFactor, destinationFactor);
}

PResult PRendererBase::setBlendModeSeparate(bool enable, std::uint32_t colourSource, std::uint32_t colourDestination,
                                            std::uint32_t alphaSource, std::uint32_t alphaDestination) {
    // The factors go in as colour source, colour destination, alpha source, alpha destination, and
    // several share one type, so a swapped pair would compile without complaint.
    return recordOperands(kOpcodeSetBlendModeSeparate, flag(enable), colourSource, colourDestination, alphaSource, alphaDestination);
}

PResult PRendererBase::setBlendColour(float red, float green, float blue, float alpha) {
    return recordOperands(kOpcodeSetBlendColour, red, green, blue, alpha);
}

PResult PRendererBase::setAlphaTest(bool enable, std::uint32_t compareFunction, float reference) {
    return recordOperands(kOpcodeSetAlphaTest, flag(enable), compareFunction, reference);
}

PResult PRendererBase::setBlendOperation(std::uint32_t colourOperation, std::uint32_t alphaOperation) {
    return recordOperands(kOpcodeSetBlendOperation, colourOperation, alphaOperation);
}

PResult PRendererBase::setDepthTest(bool enable, std::uint32_t compareFunction) {
    return recordOperands(kOpcodeSetDepthTest, flag(enable), compareFunction);
}

PResult PRendererBase::setDepthWrite(bool enable) {
    return recordOperands(kOpcodeSetDepthWrite, flag(enable));
}

PResult PRendererBase::setCullMode(std::uint32_t mode) {
    return recordOperands(kOpcodeSetCullMode, mode);
}

PResult PRendererBase::setPolygonMode(std::uint32_t mode) {
    return recordOperands(kOpcodeSetPolygonMode, mode);
}

PResult PRendererBase::setPolygonOffset(bool enable, float firstValue, float secondValue) {
    return recordOperands(kOpcodeSetPolygonOffset, flag(enable), firstValue, secondValue);
}

// Each channel is recorded as its own byte in the order red, green, blue, alpha, not as one
// combined mask.
PResult PRendererBase::setColourWriteMask(bool red, bool green, bool blue, bool alpha) {
    return recordOperands(kOpcodeSetColourWriteMask, flag(red), flag(green), flag(blue), flag(alpha));
}

PResult PRendererBase::setFloatRenderState(float value) {
    return recordOperands(kOpcodeSetFloatRenderState, value);
}

// Copies the text into the command or into renderer data, so the caller may free or change its
// string as soon as this returns.
PResult PRendererBase::pushDebugMarker(const char* text) {
    // A null text is recorded as an empty marker instead of being refused, so a later
    // popDebugMarker still has a push to match.
    if (text == nullptr) {
        text = "";
    }
    // The terminator is counted, since the copy is read back as a C string: "Sky" needs 4 bytes.
    const std::size_t bytes = std::strlen(text) + 1;
    // Must come before the cast to 32 bits below, which would otherwise cut the length of a huge
    // text and leave too little room for the copy.
    if (bytes > 0xFFFFFFF0u) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    // A text that fits in the command's payload needs no extra data, so zero bytes are requested
    // with the slot.
    const bool inline_ = bytes <= PRenderCommand::kInlinePayloadSize;
    const std::uint32_t dataBytes = inline_ ? 0 : static_cast<std::uint32_t>(bytes);
    PRenderCommand* command = beginCommand(kOpcodePushDebugMarker, dataBytes);
    if (command == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // For an inline text the pointer stored at offset 8 leads back into the same command, just
    // past the operand area.
    char* copy = inline_ ? reinterpret_cast<char*>(command->at(PRenderCommand::kInlinePayloadOffset))
                         : static_cast<char*>(allocateData(dataBytes));
    if (copy == nullptr) {
        // The slot is taken already: it stays an empty marker.
        command->put<const char*>(8, "");
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // bytes includes the terminator, so the copy needs no separate ending.
    std::memcpy(copy, text, bytes);
    command->put<const char*>(8, copy);
    return ZE_RESULT_NO_ERROR;
}

PResult PRendererBase::popDebugMarker() {
    return recordOperands(kOpcodePopDebugMarker);
}

}  // namespace PRendering
}  // namespace Zizuz
