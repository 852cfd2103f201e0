// Parameter block layout.
#include "engine/rendering/renderer/parameter_layout.h"

#include <algorithm>

#include "engine/core/class_descriptor.h"
#include "engine/core/memory_base.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Work record for one definition. Sorting moves these records and never the definitions, so
// m_index is the way back to the entry that receives the offset.
struct PMeasured {
    std::uint32_t m_index;
    std::uint32_t m_size;
    std::uint32_t m_alignment;
    bool m_placed;
};

// The mask works only when alignment is a power of two: 20 with alignment 16 gives 35 & ~15 = 32,
// and an aligned value stays as it is.
std::uint32_t alignUp(std::uint32_t value, std::uint32_t alignment) {
    return (value + alignment - 1) & ~(alignment - 1);
}

}  // namespace

bool measureParameterDefinition(const PShaderParameterDefinition& definition, std::uint32_t* size,
                                std::uint32_t* alignment) {
    PShaderDataTypeLayout layout{};
    // A data type with a layout wins; the parameter type is looked at only when there is none.
    if (getShaderDataTypeLayout(definition.m_dataType, &layout)) {
        *size = getShaderValueSize(definition.m_dataType, definition.m_arrayElementCount);
        *alignment = layout.m_scalarBytes;
        return true;
    }
    if (PClassDescriptor* record = getCaptureClassOfParameterType(definition.m_parameterType)) {
        // Capture records hold pointers.
        *size = record->m_size;
        *alignment = 8;
        // An empty capture class counts as not measurable, although both outputs have been written
        // by then.
        return *size != 0;
    }
    return false;
}

PResult packParameterLayout(std::uint32_t start, PShaderParameterDefinition* definitions, std::uint32_t count,
                            std::uint32_t* totalSize) {
    if (definitions == nullptr && count != 0) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (count == 0) {
        *totalSize = start;
        return ZE_RESULT_NO_ERROR;
    }
    PMeasured* work = static_cast<PMeasured*>(memAlignedAlloc(sizeof(PMeasured) * count, 16));
    if (work == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t measured = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        PMeasured& entry = work[measured];
        // A definition that fails leaves measured where it is, so the next one reuses its slot and
        // the final count falls short.
        if (measureParameterDefinition(definitions[index], &entry.m_size, &entry.m_alignment)) {
            entry.m_index = index;
            entry.m_placed = false;
            measured += 1;
        }
    }
    // Checked before any placing, so a failure leaves each definition and *totalSize as they were.
    if (measured != count) {
        PMemoryBase::operator delete(work);
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    // Largest first; among equal sizes the later definition first.
    std::sort(work, work + count, [](const PMeasured& a, const PMeasured& b) {
        // Indices are unique, so no two records tie and the unstable std::sort gives the same
        // layout for the same list.
        return a.m_size != b.m_size ? a.m_size > b.m_size : a.m_index > b.m_index;
    });
    std::uint32_t offset = start;
    auto place = [&](PMeasured& entry, std::uint32_t at) {
        PShaderParameterDefinition& definition = definitions[entry.m_index];
        definition.m_bufferLoc.m_offset = static_cast<std::uint16_t>(at);
        definition.m_bufferLoc.m_size = static_cast<std::uint16_t>(
            (definition.m_bufferLoc.m_size & ~PShaderParameterCaptureBufferLocationSize::kSizeMask) |
            (entry.m_size & PShaderParameterCaptureBufferLocationSize::kSizeMask));
        entry.m_placed = true;
    };
    for (std::uint32_t current = 0; current < count; ++current) {
        PMeasured& entry = work[current];
        if (entry.m_placed) {
            continue;
        }
        // With start 4, a 24-byte record of alignment 8 goes to 8; a 4-byte value fills 4 to 8
        // first, and the total becomes 32.
        const std::uint32_t aligned = alignUp(offset, entry.m_alignment);
        // Fill the gap before the aligned offset with the smaller values that
        // fit it, as long as one still does.
        bool placedOne = true;
        // One pass may not be enough: in a gap from 5 to 8, a 2-byte value is refused at 5 but
        // fits at 6 once a single byte has gone in.
        while (offset != aligned && placedOne) {
            placedOne = false;
            for (std::uint32_t other = current + 1; other < count && offset != aligned; ++other) {
                PMeasured& candidate = work[other];
                // The size test keeps offset from passing aligned, so the unsigned subtraction
                // cannot wrap.
                if (!candidate.m_placed && candidate.m_size <= aligned - offset && offset % candidate.m_alignment == 0) {
                    place(candidate, offset);
                    offset += candidate.m_size;
                    placedOne = true;
                }
            }
        }
        place(entry, aligned);
        // Counts from aligned, since part of the gap may have stayed unfilled.
        offset = aligned + entry.m_size;
    }
    PMemoryBase::operator delete(work);
    *totalSize = offset;
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
