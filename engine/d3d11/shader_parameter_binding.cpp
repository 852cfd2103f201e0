// Shader parameter binding on the render thread: captured constants into
// the programs' constant images, captured resources into the stages'
// pending slots, and the commit that sends a pass's stages to the device.
// Pass tables and capture buffers come from clusters and the renderer: an
// entry that points outside its table, its capture buffer, its constant
// image or the stage's slots is skipped with a warning once per run.
#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/constant_buffer_d3d11.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/shader_binding_state.h"
#include "engine/d3d11/shader_binding_warnings.h"
#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/index_data_block.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/shader_definitions.h"

namespace Zizuz {
namespace PRendering {
namespace {

using PLocation = PShaderParameterCaptureBufferLocationTypeConstantBuffer;
using PTable = PShaderPassParameterLocationTypesConstantBuffer;

// In the resource tables this value marks an entry without a slot, which bindResources and
// unbindStageResources pass over. In the constant tables the same field is a byte offset, and
// uploadConstants drops so large a value through its check against the image size.
constexpr std::uint32_t kUnusedSlot = 0xFFFFFFFFu;
// Values of an entry's m_type, not byte counts, although a 4 x 3 matrix does take 48 bytes. Type
// 48 makes uploadConstants work in units of 48 bytes, type 49 in units of 64, and other types are
// copied byte by byte.
constexpr std::uint32_t kMatrix4x3 = 48;
constexpr std::uint32_t kMatrix4x4 = 49;
// The interface has constant-buffer slots 0 to 13.
constexpr std::uint32_t kConstantBufferSlots = D3D11_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;

// The entries of one level, or none (with a warning when the stored range
// runs past the table).
bool levelEntries(const PTable& table, std::uint32_t level, const PLocation** first, const PLocation** end) {
    // An empty level is an ordinary case and gives no warning. On false both out pointers keep
    // their old values, so callers must return without walking them.
    if (level >= PTable::kFrequencyCount || table.m_parameterCount[level] == 0) {
        return false;
    }
    // With 8 entries in the table, a level that starts at 6 and counts 4 would reach entry 10. The
    // whole level is then refused, including entries 6 and 7, which do exist.
    if (!table.hasRange(level)) {
        warnBadBinding(PBindingWarning::kTableRange,
                       "A shader pass's parameter table names entries %u to %u of its %u; the level is not bound\n",
                       std::uint32_t{table.m_parameterStart[level]},
                       std::uint32_t{table.m_parameterStart[level]} + table.m_parameterCount[level],
                       table.m_parameterLocations.count());
        return false;
    }
    *first = table.begin(level);
    *end = table.end(level);
    return true;
}

// One captured record of class Record at the entry's offset, copied out (a
// capture buffer keeps no alignment for it); false when it does not lie
// wholly inside the level's capture buffer.
template <class Record>
bool readRecord(const PRenderInstance& instance, std::uint32_t level, std::uint32_t offset, Record& record) {
    // The sum is made in 64 bits because a 32-bit one could wrap: offset 0xFFFFFFF8 plus a 16-byte
    // record would give 8 and pass. A record that ends exactly at the end of the buffer is
    // accepted.
    if (std::uint64_t{offset} + sizeof(Record) > instance.m_captureBufferSizes[level]) {
        warnBadBinding(PBindingWarning::kRecordOutsideCapture,
                       "A captured parameter at byte %u lies outside the %u-byte capture buffer; it is not bound\n",
                       offset, instance.m_captureBufferSizes[level]);
        return false;
    }
    // The buffer pointer is not tested here; the callers return earlier when the level has no
    // capture buffer.
    std::memcpy(static_cast<void*>(&record), instance.m_captureBuffers[level] + offset, sizeof(Record));
    return true;
}

// Reads just the four-byte kind that begins a captured record. The kind decides which record type,
// and so which size, may be read next from the same offset.
bool readKind(const PRenderInstance& instance, std::uint32_t level, std::uint32_t offset, std::uint32_t* kind) {
    return readRecord(instance, level, offset, *kind);
}

// Compares a slot from the pass table with the size of the slot array it will index. The last
// valid slot is slots - 1, so slot 8 of 8 is refused. The kind serves the warning text alone.
bool slotFits(std::uint32_t kind, std::uint32_t slot, std::uint32_t slots) {
    if (slot < slots) {
        return true;
    }
    warnBadBinding(PBindingWarning::kResourceSlot,
                   "A captured parameter of kind %u names slot %u of a stage that has %u; it is not bound\n", kind,
                   slot, slots);
    return false;
}

// Tells which kinds occupy a shader resource view slot, so that unbindStageResources clears the
// right array. It has to agree with bindEntry: a kind bound there through setView but absent here
// would keep its view after unbinding and be logged as unknown.
bool isShaderResourceKind(std::uint32_t kind) {
    switch (kind) {
        case kCaptureTexture2D:
        case kCaptureTexture3D:
        case kCaptureTextureCubeMap:
        case kCaptureStructuredBuffer:
        case kCaptureByteAddressBuffer:
        case kCaptureDataBlock:
        case kCaptureIndexDataBlock:
        case kCaptureTexture2DArray:
        case kCaptureTextureCubeMapArray:
            return true;
        default:
            // These kinds have no case of their own above and are matched as a number range, both
            // ends included. bindEntry treats 232 to 235 as data block records.
            return kind >= 232 && kind <= 236;
    }
}

// The kinds that bindEntry sends through setUnordered. A new writable kind must be added in both
// places, or its view would stay in the stage's array after unbinding.
bool isUnorderedKind(std::uint32_t kind) {
    return kind == kCaptureRWStructuredBuffer || kind == kCaptureRWByteAddressBuffer || kind == kCaptureRWTexture2D ||
           kind == kCaptureRWTexture3D || kind == kCaptureRWTexture2DArray;
}

// Leaves the view pending; the device sees it when commit flushes the stage. A null view is a
// valid value and empties the slot, while a slot out of range changes nothing.
void setView(PShaderStageBindings& bindings, std::uint32_t kind, std::uint32_t slot, ID3D11ShaderResourceView* view) {
    if (slotFits(kind, slot, D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT)) {
        bindings.m_views.setPending(slot, view);
    }
}

// Unordered views skip the pending mechanism of the other resources: they go straight into the
// stage's array, and commit hands the whole array to the device together with the counts. View and
// count share one index and must change together.
void setUnordered(PShaderStageBindings& bindings, std::uint32_t kind, std::uint32_t slot, ID3D11UnorderedAccessView* view,
                  UINT counter) {
    if (!slotFits(kind, slot, D3D11_PS_CS_UAV_REGISTER_COUNT)) {
        return;
    }
    // A change of either value counts, since the same view can come back with a new counter start.
    if (bindings.m_unorderedViews[slot] != view || bindings.m_initialCounts[slot] != counter) {
        bindings.m_unorderedViews[slot] = view;
        bindings.m_initialCounts[slot] = counter;
    }
}

// A structured buffer's view with its pending counter start, else the data
// block's with the counter kept.
void bindWritableBuffer(PShaderStageBindings& bindings, std::uint32_t kind, std::uint32_t slot, PStructuredBuffer* buffer,
                        PGeometry::PDataBlock* block, std::uint32_t copy) {
    // The structured buffer wins when the record holds both. With neither, a null view is stored,
    // so the slot does not keep what an earlier draw put there.
    if (buffer != nullptr) {
        setUnordered(bindings, kind, slot, buffer->getUnorderedAccessView(copy),
                     static_cast<UINT>(buffer->takeUavInitialCount(copy)));
    } else {
        setUnordered(bindings, kind, slot, block != nullptr ? block->getUnorderedAccessView(copy) : nullptr, kKeepCounter);
    }
}

// Turns a missing texture into a null view. The caller still sets the slot, which empties it
// instead of leaving the view of an earlier binding. The copy index comes from the captured
// record.
template <class Texture>
ID3D11ShaderResourceView* viewOf(Texture* texture, std::uint32_t copy) {
    return texture != nullptr ? texture->getShaderResourceView(copy) : nullptr;
}

// The writable counterpart of viewOf, with the same rule for a missing texture.
template <class Texture>
ID3D11UnorderedAccessView* unorderedViewOf(Texture* texture, std::uint32_t copy) {
    return texture != nullptr ? texture->getUnorderedAccessView(copy) : nullptr;
}

// Looks up the parameter's name through its capture offset to make the message useful. Named and
// unnamed, index and plain blocks have four separate once-per-run flags, so one form does not
// silence another; within a form, later parameters with other names are not logged. The lookup
// itself runs on each call.
void warnMissingBlock(const PRenderInstance& instance, std::uint32_t level, const PLocation& entry, bool index) {
    const PShaderParameterDefinition* definition = findParameterDefinitionByOffset(instance, level, entry);
    const char* name = definition != nullptr ? definition->getName() : nullptr;
    if (index) {
        if (name != nullptr) {
            warnBadBinding(PBindingWarning::kMissingIndexDataBlockNamed,
                           "Unable to provide an index data block for index data block shader parameter : %s\n", name);
        } else {
            warnBadBinding(PBindingWarning::kMissingIndexDataBlock,
                           "Unable to provide an index data block for index data block shader parameter\n");
        }
    } else if (name != nullptr) {
        warnBadBinding(PBindingWarning::kMissingDataBlockNamed,
                       "Unable to provide a data block for data block shader parameter : %s\n", name);
    } else {
        warnBadBinding(PBindingWarning::kMissingDataBlock, "Unable to provide a data block for data block shader parameter\n");
    }
}

// Brings the chosen copy of the buffer up to date before its slot is made pending, so the device
// buffer holds current data by the time commit flushes the stage. A null buffer, or a copy without
// a record, makes the slot pending as empty.
void bindConstantBuffer(PShaderStageBindings& bindings, std::uint32_t slot, PConstantBuffer* buffer, std::uint32_t copy) {
    PConstantBufferBufferD3D11* record = buffer != nullptr ? buffer->getBuffer(copy) : nullptr;
    if (record != nullptr) {
        buffer->uploadIfDirty(copy);
    }
    // Checked after the upload, so a buffer with an invalid slot is still brought up to date and
    // merely stays unbound.
    if (slot >= kConstantBufferSlots) {
        warnBadBinding(PBindingWarning::kInvalidConstantBufferSlot, "Invalid constant buffer location : %d",
                       static_cast<int>(slot));
        return;
    }
    bindings.m_constantBuffers.setPending(slot, record != nullptr ? record->m_buffer : nullptr);
}

// One captured resource into its pending slot.
void bindEntry(const PRenderInstance& instance, std::uint32_t level, const PLocation& entry, PShaderStageBindings& bindings) {
    // For resource entries this field is a slot number, in the slot array that belongs to the
    // kind: views, samplers, unordered views or constant buffers. Slot 3 can therefore be in use
    // once in each of them.
    const std::uint32_t slot = entry.m_constantBufferLocation;
    std::uint32_t kind = 0;
    // The record is read in two steps, first the kind and then the whole record of that kind. When
    // either read falls outside the capture buffer, the slot keeps its former value.
    if (!readKind(instance, level, entry.m_offset, &kind)) {
        return;
    }
    switch (kind) {
        // Kind 0 leaves the slot untouched. That differs from a record whose object is null, which
        // empties the slot.
        case 0:
            return;
        case kCaptureTexture2D: {
            PShaderParameterCaptureBufferTexture2D record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setView(bindings, kind, slot, viewOf(record.m_texture, record.m_textureBufferIndex));
            }
            return;
        }
        case kCaptureTexture3D: {
            PShaderParameterCaptureBufferTexture3D record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setView(bindings, kind, slot, viewOf(record.m_texture, record.m_textureBufferIndex));
            }
            return;
        }
        case kCaptureTextureCubeMap: {
            PShaderParameterCaptureBufferTextureCubeMap record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setView(bindings, kind, slot, viewOf(record.m_texture, record.m_textureBufferIndex));
            }
            return;
        }
        case kCaptureTexture2DArray: {
            PShaderParameterCaptureBufferTexture2DArray record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setView(bindings, kind, slot, viewOf(record.m_textureArray, record.m_textureBufferIndex));
            }
            return;
        }
        case kCaptureTextureCubeMapArray: {
            PShaderParameterCaptureBufferTextureCubeMapArray record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setView(bindings, kind, slot, viewOf(record.m_textureArray, record.m_textureBufferIndex));
            }
            return;
        }
        case kCaptureSampler: {
            PShaderParameterCaptureBufferSampler record;
            // The slot is tested after the record was read, and both must hold. A record without a
            // sampler state sets a null sampler here, while unbinding sets the default sampler.
            if (readRecord(instance, level, entry.m_offset, record) &&
                slotFits(kind, slot, D3D11_COMMONSHADER_SAMPLER_SLOT_COUNT)) {
                bindings.m_samplers.setPending(slot,
                                               record.m_samplerState != nullptr ? record.m_samplerState->m_samplerState : nullptr);
            }
            return;
        }
        case kCaptureStructuredBuffer:
        // Both kinds share one record layout and differ in nothing here; the view comes from the
        // object itself.
        case kCaptureByteAddressBuffer: {
            PShaderParameterCaptureBufferStructuredBuffer record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                const std::uint32_t copy = record.m_textureBufferIndex;
                // A structured buffer is preferred to a data block, as in bindWritableBuffer. The
                // captured copy index applies to either.
                setView(bindings, kind, slot,
                        record.m_structuredBuffer != nullptr ? record.m_structuredBuffer->getShaderResourceView(copy)
                        : record.m_dataBlock != nullptr      ? record.m_dataBlock->getShaderResourceView(copy)
                                                             : nullptr);
            }
            return;
        }
        case kCaptureRWStructuredBuffer: {
            PShaderParameterCaptureBufferRWStructuredBuffer record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                bindWritableBuffer(bindings, kind, slot, record.m_rwStructuredBuffer, record.m_rwDataBlock,
                                   record.m_textureBufferIndex);
            }
            return;
        }
        case kCaptureRWByteAddressBuffer: {
            PShaderParameterCaptureBufferRWByteAddressBuffer record;
            if (!readRecord(instance, level, entry.m_offset, record)) {
                return;
            }
            // The indirect arguments buffer is used when there is no structured buffer, and then
            // goes before a data block. It has a single write view, so the captured copy index
            // plays no part.
            if (record.m_rwStructuredBuffer == nullptr && record.m_rwIndirectArgsBuffer != nullptr) {
                // The kernel writes its arguments: indirect calls copy them in first.
                record.m_rwIndirectArgsBuffer->m_hasArguments = 1;
                setUnordered(bindings, kind, slot, record.m_rwIndirectArgsBuffer->m_writeView, kKeepCounter);
                return;
            }
            bindWritableBuffer(bindings, kind, slot, record.m_rwStructuredBuffer, record.m_rwDataBlock,
                               record.m_textureBufferIndex);
            return;
        }
        case kCaptureConstantBuffer: {
            PShaderParameterCaptureConstantBuffer record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                bindConstantBuffer(bindings, slot, record.m_constantBuffer, record.m_textureBufferIndex);
            }
            return;
        }
        case kCaptureRWTexture2D: {
            PShaderParameterCaptureBufferRWTexture2D record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setUnordered(bindings, kind, slot, unorderedViewOf(record.m_texture, record.m_textureBufferIndex), kKeepCounter);
            }
            return;
        }
        case kCaptureRWTexture3D: {
            PShaderParameterCaptureBufferRWTexture3D record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setUnordered(bindings, kind, slot, unorderedViewOf(record.m_texture, record.m_textureBufferIndex), kKeepCounter);
            }
            return;
        }
        case kCaptureRWTexture2DArray: {
            PShaderParameterCaptureBufferRWTexture2DArray record;
            if (readRecord(instance, level, entry.m_offset, record)) {
                setUnordered(bindings, kind, slot, unorderedViewOf(record.m_textureArray, record.m_textureBufferIndex),
                             kKeepCounter);
            }
            return;
        }
        case kCaptureIndexDataBlock:
        case kCaptureIndexDataBlockSemantic: {
            PShaderParameterCaptureBufferIndexDataBlock record;
            if (!readRecord(instance, level, entry.m_offset, record)) {
                return;
            }
            // A missing block is reported, yet the binding goes on with a null view, so the shader
            // does not read the block of an earlier draw from this slot.
            if (record.m_indexDataBlock == nullptr) {
                warnMissingBlock(instance, level, entry, true);
            }
            setView(bindings, kind, slot,
                    record.m_indexDataBlock != nullptr ? record.m_indexDataBlock->getShaderResourceView(0) : nullptr);
            return;
        }
        // Leaves the switch for the test below, which takes the data block kinds as a range of
        // numbers.
        default:
            break;
    }
    // These kinds share the plain data block record. Copy 0 of the block is bound, as for index
    // data blocks.
    if (kind == kCaptureDataBlock || (kind >= 232 && kind <= 235)) {
        PShaderParameterCaptureBufferDataBlock record;
        if (!readRecord(instance, level, entry.m_offset, record)) {
            return;
        }
        if (record.m_dataBlock == nullptr) {
            warnMissingBlock(instance, level, entry, false);
        }
        setView(bindings, kind, slot, record.m_dataBlock != nullptr ? record.m_dataBlock->getShaderResourceView(0) : nullptr);
        return;
    }
    logPrintf(1, "Unknown texture type for captured texture : %d\n", static_cast<int>(kind));
}

// Rows (s0, s3, s6, s9), (s1, s4, s7, s10), (s2, s5, s8, s11) of a 4 x 3
// matrix, or the transpose of a 4 x 4 one; a first word of all ones ends
// the array.
template <std::uint32_t Rows>
void copyMatrices(std::uint8_t* target, const std::uint8_t* source, std::uint32_t count) {
    // A 4 x 3 matrix has three floats per stored group and takes 4 * 4 * 3 = 48 bytes; a 4 x 4 one
    // takes 64. The values agree with the units in uploadConstants, which passes a count of whole
    // matrices.
    constexpr std::uint32_t kColumns = Rows == 4 ? 4 : 3;
    constexpr std::uint32_t kBytes = 4 * 4 * kColumns;
    for (std::uint32_t matrix = 0; matrix < count; ++matrix, source += kBytes, target += kBytes) {
        // The word is compared as an integer because, read as a float, all ones is a NaN and would
        // not equal even itself. The matrix that carries the mark and those after it are not
        // written, so the image keeps its former contents there.
        std::uint32_t first = 0;
        std::memcpy(&first, source, 4);
        if (first == 0xFFFFFFFFu) {
            return;
        }
        float in[16];
        float out[16];
        std::memcpy(in, source, kBytes);
        for (std::uint32_t row = 0; row < kColumns; ++row) {
            for (std::uint32_t column = 0; column < 4; ++column) {
                // For a 4 x 3 matrix, row 1 and column 2 give out[6] = in[2 * 3 + 1] = in[7], the
                // third value of the second row. For a 4 x 4 one the same place takes in[9].
                out[row * 4 + column] = in[column * kColumns + row];
            }
        }
        // Goes through local arrays because neither source nor target needs to be aligned for
        // floats.
        std::memcpy(target, out, kBytes);
    }
}

}  // namespace

// Copies one level's captured constants into the program's image in memory. Nothing reaches the
// device here; commit sends the image afterwards, so several levels can fill their parts of it
// first. The result is true in each case, also when there was nothing to do or entries were
// skipped.
bool PShaderProgramD3D11::uploadConstants(const PRenderInstance& instance, std::uint32_t level, const PTable& table) {
    const PLocation* entry = nullptr;
    const PLocation* end = nullptr;
    if (instance.m_pass == nullptr || level >= PRenderInstance::kLevelCount ||
        instance.m_captureBuffers[level] == nullptr || !levelEntries(table, level, &entry, &end)) {
        return true;
    }
    const std::uint8_t* capture = instance.m_captureBuffers[level];
    const std::uint32_t captureSize = instance.m_captureBufferSizes[level];
    // The image is only as large as what was made of it.
    const std::uint32_t imageSize = m_constantData.count() < m_constantBufferSize ? m_constantData.count()
                                                                                  : m_constantBufferSize;
    for (; entry != end; ++entry) {
        const std::uint32_t destination = entry->m_constantBufferLocation;
        // Also catches an empty image, where each entry is passed over, and the value that marks
        // an unused entry. No warning is given.
        if (destination >= imageSize) {
            continue;
        }
        if (entry->m_offset >= captureSize) {
            warnBadBinding(PBindingWarning::kRecordOutsideCapture,
                           "A captured parameter at byte %u lies outside the %u-byte capture buffer; it is not bound\n",
                           std::uint32_t{entry->m_offset}, captureSize);
            continue;
        }
        // What fits both the capture buffer and the image; matrices only whole.
        const std::uint32_t room = imageSize - destination;
        // Neither subtraction can wrap, since both offsets were found below their limits above.
        const std::uint32_t available = captureSize - entry->m_offset;
        // The unit turns byte counts into counts of whole matrices. For other types it is 1, so
        // units is then simply a number of bytes.
        const std::uint32_t unit = entry->m_type == kMatrix4x3 ? 48 : entry->m_type == kMatrix4x4 ? 64 : 1;
        std::uint32_t units = entry->m_size / unit;
        // Four 4 x 3 matrices (192 bytes) at byte 100 of a 256-byte image leave room for 156
        // bytes. With enough captured data, 156 / 48 = 3 matrices fit, so units drops from 4 to 3
        // and 144 bytes are written.
        const std::uint32_t fitting = (room < available ? room : available) / unit;
        if (units > fitting) {
            warnBadBinding(PBindingWarning::kConstantCut,
                           "A constant of %u bytes at byte %u runs past the %u-byte constant image; it is cut\n",
                           entry->m_size, destination, imageSize);
            units = fitting;
        }
        const std::uint8_t* source = capture + entry->m_offset;
        std::uint8_t* target = m_constantData.begin() + destination;
        if (entry->m_type == kMatrix4x3) {
            copyMatrices<3>(target, source, units);
        } else if (entry->m_type == kMatrix4x4) {
            copyMatrices<4>(target, source, units);
        } else {
            std::memcpy(target, source, units);
        }
    }
    return true;
}

// Walks one level of the resource table and lets bindEntry fill the stage's slots. A bad entry
// does not stop the others, and the result is true whatever was skipped. Nothing is sent to the
// device before commit.
bool PShaderProgramD3D11::bindResources(PShaderBindingState&, const PRenderInstance& instance, std::uint32_t level,
                                        const PTable& table, PShaderStageBindings& bindings) {
    const PLocation* entry = nullptr;
    const PLocation* end = nullptr;
    if (instance.m_pass == nullptr || level >= PRenderInstance::kLevelCount ||
        instance.m_captureBuffers[level] == nullptr || !levelEntries(table, level, &entry, &end)) {
        return true;
    }
    for (; entry != end; ++entry) {
        // Must be tested before bindEntry, which would take the mark for a slot number and warn
        // about it.
        if (entry->m_constantBufferLocation != kUnusedSlot) {
            bindEntry(instance, level, *entry, bindings);
        }
    }
    return true;
}

// The reverse of bindResources for one level. It reads the kinds again from the capture buffer to
// learn which slot array each entry used, so the capture must still hold the kinds it had at
// binding. The cleared slots take effect on the device with a later commit.
void PShaderProgramD3D11::unbindStageResources(PShaderBindingState&, const PRenderInstance& instance, std::uint32_t level,
                                               const PTable& table, PShaderStageBindings& bindings) {
    const PLocation* entry = nullptr;
    const PLocation* end = nullptr;
    if (instance.m_pass == nullptr || level >= PRenderInstance::kLevelCount ||
        instance.m_captureBuffers[level] == nullptr || !levelEntries(table, level, &entry, &end)) {
        return;
    }
    // Samplers go back to this default, where the other resources go back to null.
    ID3D11SamplerState* defaultSampler = getRenderInterfaceLocked().m_defaultSampler.m_samplerState;
    for (; entry != end; ++entry) {
        const std::uint32_t slot = entry->m_constantBufferLocation;
        std::uint32_t kind = 0;
        // Skips what bindEntry would have left alone: unused slots, kinds that cannot be read, and
        // kind 0.
        if (slot == kUnusedSlot || !readKind(instance, level, entry->m_offset, &kind) || kind == 0) {
            continue;
        }
        // Slots out of range were refused when bound: nothing to undo.
        if (isShaderResourceKind(kind)) {
            bindings.m_views.setPending(slot, nullptr);
        } else if (kind == kCaptureSampler) {
            bindings.m_samplers.setPending(slot, defaultSampler);
        } else if (isUnorderedKind(kind)) {
            // View and counter are reset as a pair, so a start value from the old buffer is not
            // applied to the next view in this slot.
            if (slot < D3D11_PS_CS_UAV_REGISTER_COUNT && bindings.m_unorderedViews[slot] != nullptr) {
                bindings.m_unorderedViews[slot] = nullptr;
                bindings.m_initialCounts[slot] = kKeepCounter;
            }
        } else if (kind == kCaptureConstantBuffer) {
            if (slot < kConstantBufferSlots) {
                bindings.m_constantBuffers.setPending(slot, nullptr);
            }
        } else {
            logPrintf(1, "Unknown texture type for captured texture : %d\n", static_cast<int>(kind));
        }
    }
}

// The order of the addresses is the stage numbering, the same as in m_programs: vertex, fragment,
// geometry, compute, hull, domain. Changing it would give a program the offsets of another stage.
// A stage out of range gets the vertex table.
const PTable& PShaderPassD3D11::constantTable(std::uint32_t stage) const {
    const PTable* tables[kStageCount] = {&m_vertexParameterLocation,  &m_fragmentParameterLocation,
                                         &m_geometryParameterLocation, &m_computeParameterLocation,
                                         &m_hullParameterLocation,     &m_domainParameterLocation};
    return *tables[stage < kStageCount ? stage : 0];
}

// Must list the stages in the same order as constantTable, because runLevelSteps uses one stage
// index for both tables and for the program.
const PTable& PShaderPassD3D11::resourceTable(std::uint32_t stage) const {
    const PTable* tables[kStageCount] = {&m_vertexTexParameterLocation,  &m_fragmentTexParameterLocation,
                                         &m_geometryTexParameterLocation, &m_computeTexParameterLocation,
                                         &m_hullTexParameterLocation,     &m_domainTexParameterLocation};
    return *tables[stage < kStageCount ? stage : 0];
}

// With the programs null, runLevelSteps and commit find no stage to work on. The mask of the last
// applied fields is kept. Stage slots are not touched, so resources have to be unbound while the
// programs are still recorded.
void PShaderPassD3D11::clearBinding(PShaderBindingState& binding) {
    binding.m_currentPass = nullptr;
    binding.m_currentPassState = nullptr;
    for (PShaderProgramD3D11*& program : binding.m_programs) {
        program = nullptr;
    }
}

// The common walk behind the upload, bind and unbind calls below. Bit n of levels selects level n,
// and steps says what to do there. Each stage with a program goes through the selected levels in
// rising order, so when two levels name the same slot or constant bytes, the higher level has the
// last word.
void PShaderPassD3D11::runLevelSteps(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t levels,
                                     std::uint32_t steps) {
    if (instance.m_pass == nullptr) {
        return;
    }
    // A level without a set has nothing to do in any stage.
    for (std::uint32_t level = 0; level < PRenderInstance::kLevelCount; ++level) {
        // Asked for levels 0 and 2 (mask 5) when level 0 has no capture buffer, the walk goes on
        // with mask 4.
        if (instance.m_captureBuffers[level] == nullptr) {
            levels &= ~(1u << level);
        }
    }
    // Bits above the last level are ignored, so a mask of nothing but such bits ends here too.
    if ((levels & ((1u << PRenderInstance::kLevelCount) - 1)) == 0) {
        return;
    }
    PBoundState& bound = getBoundState();
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        PShaderProgramD3D11* program = binding.m_programs[stage];
        if (program == nullptr) {
            continue;
        }
        PShaderStageBindings& bindings = bound.bindings(static_cast<PBindingStage>(stage));
        // The tables come from the instance's pass but the programs from the binding record. The
        // two have to belong together, or offsets and slots would be applied to a program they
        // were not made for.
        const PTable& constants = instance.m_pass->constantTable(stage);
        const PTable& resources = instance.m_pass->resourceTable(stage);
        for (std::uint32_t level = 0; level < PRenderInstance::kLevelCount; ++level) {
            if ((levels & (1u << level)) == 0) {
                continue;
            }
            // Unbinding goes first, so that within a level it could not clear what the bind step
            // has just set. The callers below do not combine the two; across levels, a later
            // unbind could still empty a slot that an earlier level had bound.
            if ((steps & kStepUnbind) != 0) {
                program->unbindStageResources(binding, instance, level, resources, bindings);
            }
            if ((steps & kStepUpload) != 0) {
                program->uploadConstants(instance, level, constants);
            }
            if ((steps & kStepBind) != 0) {
                program->bindResources(binding, instance, level, resources, bindings);
            }
        }
    }
}

// Reports no error even when entries were skipped; those show up as warnings alone. The same holds
// for the bind and unbind calls that follow.
PResult PShaderPassD3D11::uploadConstants(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level) {
    runLevelSteps(binding, instance, levelBit(level), kStepUpload);
    return ZE_RESULT_NO_ERROR;
}

// Makes one level's resources pending in each stage that has a program; commit has to follow
// before a draw or dispatch can see them.
PResult PShaderPassD3D11::bindResources(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level) {
    runLevelSteps(binding, instance, levelBit(level), kStepBind);
    return ZE_RESULT_NO_ERROR;
}

// Needs the programs still in the binding record and the instance's capture buffers still in
// place, as both steer which slots are cleared.
PResult PShaderPassD3D11::unbindResources(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t level) {
    runLevelSteps(binding, instance, levelBit(level), kStepUnbind);
    return ZE_RESULT_NO_ERROR;
}

// Takes a mask of levels where unbindResources takes one level number, and clears them in a single
// walk over the stages.
void PShaderPassD3D11::unbindResourceLevels(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t levels) {
    runLevelSteps(binding, instance, levels, kStepUnbind);
}

// Does both steps in one walk. Within a level the constants go before the resources, though
// neither step depends on the other: one fills the program's image, the other the stage's slots.
void PShaderPassD3D11::uploadAndBindLevels(PShaderBindingState& binding, const PRenderInstance& instance, std::uint32_t levels) {
    runLevelSteps(binding, instance, levels, kStepUpload | kStepBind);
}

// Vertex streams concern the vertex program alone, so a pass without one has nothing to bind and
// still reports no error. The cast relies on the vertex place of m_programs holding a vertex
// program.
PResult PShaderPassD3D11::bindStreams(PShaderBindingState& binding, const PRenderInstance& instance) {
    if (binding.m_programs[static_cast<std::uint32_t>(PShaderStage::Vertex)] != nullptr) {
        static_cast<PShaderVertexProgramD3D11*>(binding.m_programs[static_cast<std::uint32_t>(PShaderStage::Vertex)])
            ->bindStreams(binding, instance);
    }
    return ZE_RESULT_NO_ERROR;
}

// Sends what the earlier calls prepared: output views, global constants, shader and pending slots,
// stage by stage. It comes after the uploads and binds of all levels, because later changes would
// wait for the next commit. Stages without a program are passed over and keep their device state,
// apart from what a compute stage unbinds.
void PShaderPassD3D11::commit(PShaderBindingState& binding, const PRenderInstance&) {
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    ID3D11DeviceContext* context = renderInterface.m_context;
    // Without a context the pending slots and constant images stay as they are.
    if (context == nullptr) {
        return;
    }
    PBoundState& bound = getBoundState();
    const D3D_FEATURE_LEVEL level = renderInterface.m_featureLevel;
    // The order of work, which differs from the stage numbering: geometry comes before fragment
    // here. Programs are therefore looked up by the stage's own value, not by the position in this
    // list.
    static constexpr PShaderStage kOrder[kStageCount] = {PShaderStage::Vertex,  PShaderStage::Geometry,
                                                         PShaderStage::Fragment, PShaderStage::Compute,
                                                         PShaderStage::Hull,    PShaderStage::Domain};
    for (PShaderStage stage : kOrder) {
        PShaderProgramD3D11* program = binding.m_programs[static_cast<std::uint32_t>(stage)];
        if (program == nullptr) {
            continue;
        }
        // The cast needs both enumerations to number the stages alike, as does the one in
        // runLevelSteps.
        const auto bindingStage = static_cast<PBindingStage>(stage);
        PShaderStageBindings& bindings = bound.bindings(bindingStage);
        if (stage == PShaderStage::Fragment) {
            // For pixel shaders Direct3D 11 sets unordered views together with the render targets,
            // so both go through one call. Below feature level 11_0 the count is 0 and no
            // unordered view is passed on.
            renderInterface.setOutputTargetsAndUnorderedAccessViews(
                bindings.m_unorderedViews, level >= D3D_FEATURE_LEVEL_11_0 ? D3D11_PS_CS_UAV_REGISTER_COUNT : 0,
                bindings.m_initialCounts);
        } else if (stage == PShaderStage::Compute) {
            // A compute shader may write what the other stages read or draw into.
            for (std::uint32_t other = 0; other < kBindingStageCount; ++other) {
                bound.bindings(static_cast<PBindingStage>(other)).unbindShaderResources(context);
            }
            // Direct3D 11 does not allow a resource to be bound for output and for reading at the
            // same time. Old inputs and render targets therefore have to go before the compute
            // views are set further down.
            context->OMSetRenderTargets(0, nullptr, nullptr);
        }
        const std::uint32_t globalSlot = program->m_globalConstantBufferIndex;
        // A program without global constants has no such slot and goes straight on to its shader.
        if (globalSlot != PShaderProgramD3D11::kNoConstantBufferSlot) {
            if (globalSlot >= kConstantBufferSlots) {
                warnBadBinding(PBindingWarning::kInvalidConstantBufferSlot, "Invalid constant buffer location : %d",
                               static_cast<int>(globalSlot));
            } else {
                // The null box means the whole buffer is replaced, not just the constants that
                // changed. For a buffer the two pitch arguments carry no meaning.
                if (program->m_constantBuffer != nullptr && program->m_constantData.count() != 0) {
                    context->UpdateSubresource(program->m_constantBuffer, 0, nullptr, program->m_constantData.begin(),
                                               program->m_constantBufferSize, program->m_constantBufferSize);
                }
                // Set after the captured resources, so the global constants win if an entry named
                // the same slot. When the program has no buffer, the slot becomes empty.
                bindings.m_constantBuffers.setPending(globalSlot, program->m_constantBuffer);
            }
        }
        if (stage == PShaderStage::Compute) {
            bound.setComputeUnorderedAccessViews(context, level, bindings.m_unorderedViews, bindings.m_initialCounts);
            // The next pixel commit sets the output views again.
            renderInterface.m_lastUnorderedSlotCount = 0xFFFFFFFFu;
        }
        // The flush must follow all setPending calls for this stage, including the one for the
        // global constants above; a slot set later would miss this draw.
        bound.setShader(context, bindingStage, program->m_shader);
        bindings.flush(context);
        // The first vertex or geometry commit that finds the flag at zero takes the compute
        // stage's writable views off the device. The flag then spares later commits the call for
        // as long as it stays set.
        if ((stage == PShaderStage::Vertex || stage == PShaderStage::Geometry) && bound.m_computeUavsReset == 0) {
            bound.setComputeUnorderedAccessViews(context, level, nullptr, nullptr);
            bound.m_computeUavsReset = 1;
        }
    }
}

}  // namespace PRendering
}  // namespace Zizuz
