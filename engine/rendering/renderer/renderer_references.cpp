// Recorded callbacks, pending-use references and the buffer commands.
#include "engine/core/class_descriptor.h"
#include "engine/core/log.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/renderer/fifo_reference_counter.h"
#include "engine/rendering/renderer/renderer_base.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Returned both when no command slot is available and when the separate list can't be allocated.
constexpr PResult kNoSlot = ZE_RESULT_OUT_OF_MEMORY;

// Packs three values into 10 bits each, x lowest. (8, 4, 1) gives 8 + 4096 + 1048576 = 1052680.
// Higher bits are cut off, so the largest value that survives is 1023 and 1024 becomes 0.
std::uint32_t packTriple(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return (x & 0x3FF) | ((y & 0x3FF) << 10) | ((z & 0x3FF) << 20);
}

}  // namespace

// The user pointer is recorded as it is, so what it points to must still be valid when the
// callback runs.
PResult PRendererBase::recordCallback(PRenderCallback function, void* user) {
    if (function == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return recordOperands(kOpcodeCallback, function, user);
}

// Pins a group of objects with a single command: it gathers their counters into a list, attaches
// the list to the command and then raises each counter once per entry. Objects that are null or
// have no counter are left out and don't make the call fail.
PResult PRendererBase::addFifoReferences(const PFifoReference* objects, std::uint32_t count) {
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // Sized for the full count, before it is known how many objects have a counter, so the list
    // can't overflow.
    const std::uint32_t bytes = PPendingUseList::bytesFor(count);
    // A short list lives in the command's own payload. A longer one needs separate data, and its
    // size is passed to beginCommand along with the request for the slot.
    const bool inline_ = bytes <= PRenderCommand::kInlinePayloadSize;
    PRenderCommand* command = beginCommand(kOpcodeFifoReferences, inline_ ? 0 : bytes);
    if (command == nullptr) {
        return kNoSlot;
    }
    PPendingUseList* list = inline_ ? reinterpret_cast<PPendingUseList*>(command->at(PRenderCommand::kInlinePayloadOffset))
                                    : static_cast<PPendingUseList*>(allocateData(bytes));
    if (list == nullptr) {
        // The slot is already part of the stream, so it is turned into an empty command; otherwise
        // it would be executed with no list behind it.
        command->m_opcode = kOpcodeEmpty;
        return kNoSlot;
    }
    std::uint32_t found = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        const PFifoReference& reference = objects[index];
        if (reference.m_object == nullptr) {
            continue;
        }
        std::int32_t* counter = findFifoReferenceCounter(reference.m_object, reference.m_classDescriptor);
        if (counter == nullptr) {
            logPrintf(1, "Unable to get Fifo Ref Count for object %s at %p\n",
                      reference.m_classDescriptor != nullptr ? reference.m_classDescriptor->displayName() : "Unnamed",
                      reference.m_object);
            continue;
        }
        // Written at found, not at index, so skipped objects leave no holes: four objects with one
        // null and one without a counter give two entries.
        list->counters()[found++] = counter;
    }
    list->m_count = found;
    command->put(8, list);
    // An object given twice has two entries and is raised twice, matching its two places in the
    // list.
    for (std::uint32_t index = 0; index < found; ++index) {
        raisePendingUse(list->counters()[index]);
    }
    return ZE_RESULT_NO_ERROR;
}

// Accepts just buffers with the argument-buffer flag. The current buffer is read now and recorded
// beside the resource, so the command carries the one in use at recording time.
PResult PRendererBase::clearUnorderedAccess(PStructuredBuffer* resource, std::uint32_t value) {
    if (resource == nullptr || (resource->m_flags & PStructuredBufferBase::kFlagArgumentBuffer) == 0) {
        return ZE_RESULT_ALREADY_SET;
    }
    return recordOperands(kOpcodeClearUnorderedAccess, resource, value, resource->m_currentBuffer);
}

// Either the counter flag or the append flag is enough; a buffer with neither has no counter to
// set and is refused.
PResult PRendererBase::setStructuredBufferCounter(PStructuredBuffer* buffer, std::uint32_t value) {
    constexpr std::uint32_t unordered = PStructuredBufferBase::kFlagCounter | PStructuredBufferBase::kFlagAppend;
    if (buffer == nullptr || (buffer->m_flags & unordered) == 0) {
        return ZE_RESULT_ALREADY_SET;
    }
    return recordOperands(kOpcodeSetStructuredBufferCounter, buffer, value, buffer->m_currentBuffer);
}

PResult PRendererBase::copyStructureCount(PStructuredBuffer* destination, PStructuredBuffer* source) {
    // The operands are recorded source first, the reverse of the parameter order, and whatever
    // executes the opcode must read them that way.
    return recordOperands(kOpcodeCopyStructureCount, source, destination);
}

// The two triples are packed into one 32-bit operand each, so every component has to fit in 10
// bits.
PResult PRendererBase::writeIndirectArguments(PIndirectArgsBuffer* destination, PStructuredBuffer* countSource, std::uint32_t value,
                                              std::uint32_t x1, std::uint32_t y1, std::uint32_t z1, std::uint32_t x2,
                                              std::uint32_t y2, std::uint32_t z2) {
    // Kind 5 (a dispatch); the flag tells that there is no count source.
    return recordOperands(kOpcodeWriteIndirectArguments, std::uint32_t{5}, std::uint32_t{countSource != nullptr ? 0u : 1u}, destination,
                          countSource, value, packTriple(x1, y1, z1), packTriple(x2, y2, z2));
}

PResult PRendererBase::writeIndirectArgumentsFromValue(PIndirectArgsBuffer* destination, std::uint32_t value, std::uint32_t x1,
                                                       std::uint32_t y1, std::uint32_t z1, std::uint32_t x2, std::uint32_t y2,
                                                       std::uint32_t z2) {
    // The null count source is what sets the flag operand to 1, leaving value as the number to
    // work from.
    return writeIndirectArguments(destination, nullptr, value, x1, y1, z1, x2, y2, z2);
}

}  // namespace PRendering
}  // namespace Zizuz
