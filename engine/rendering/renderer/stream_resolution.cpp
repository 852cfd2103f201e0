// Stream binding records of a draw's object block.
#include "engine/rendering/renderer/stream_resolution.h"

#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/renderer_base.h"

namespace Zizuz {
namespace PRendering {
namespace {

using PGeometry::PDataBlock;
using PGeometry::PDataBlockD3D11;
using PGeometry::PRenderDataType;
using PGeometry::PVertexStream;

// Dynamic segments have at most this many stream groups.
constexpr std::uint32_t kMaxDynamicStreams = 32;

// Gates the message in writeStreamRecord, since a bad offset in a shader's data would come up
// again at each draw that uses it.
PLogOnce g_recordOutside;

// Stores block, stream and copy as one PCapturedStream at the byte offset the definition gives.
// The record holds bare pointers, so the block and its stream list must stay in place for as long
// as the record is read.
void writeStreamRecord(void* objectBlock, const PShaderStreamDefinition& definition, PDataBlockD3D11* block,
                       const PVertexStream* stream, std::uint32_t copy) {
    // The first four bytes of an object block hold its total size in bytes, which is the only
    // bound known here.
    std::uint32_t size;
    std::memcpy(&size, objectBlock, sizeof size);
    const std::uint32_t offset = definition.m_bufferLoc.m_offset;
    // An offset below 4 would overwrite the size word. The sum is made in 64 bits because an
    // offset such as 0xFFFFFFF8 would wrap to a small number in 32 bits and pass the test.
    if (offset < sizeof(std::uint32_t) || std::uint64_t{offset} + sizeof(PCapturedStream) > size) {
        // The offsets come from cluster data.
        if (g_recordOutside.first()) {
            logPrintf(1, "The stream '%s' lies at byte %u of a %u-byte object block; it is not bound\n", definition.getName(),
                      offset, size);
        }
        // No result goes back, so the callers count the stream as handled and go on with the next
        // one.
        return;
    }
    const PCapturedStream record{block, stream, copy};
    // Copied as bytes because the offset need not suit the alignment of the pointers in the
    // record.
    std::memcpy(static_cast<std::uint8_t*>(objectBlock) + offset, &record, sizeof record);
}

// The first stream of the type (and input set, unless any) in block and stream order.
const PVertexStream* findStream(PArray<PDataBlockD3D11>& blocks, const PRenderDataType* type, std::int32_t inputSet,
                                PDataBlockD3D11** found) {
    for (PDataBlockD3D11& block : blocks) {
        for (const PVertexStream& stream : block.m_streams) {
            // Types are compared by address, not by name. A negative input set accepts a stream of
            // any set.
            if (stream.m_renderDataType == type && (inputSet < 0 || stream.m_streamSet == inputSet)) {
                *found = &block;
                // The pointer leads into the block's own stream list, so the caller owns nothing.
                return &stream;
            }
        }
    }
    *found = nullptr;
    return nullptr;
}

// Gives an empty string for a missing type or name, so that a %s in the log never receives null.
const char* typeName(const PRenderDataType* type) {
    return type != nullptr && type->m_name != nullptr ? type->m_name : "";
}

// Logs the failure and then the type of each stream that was looked through, so that the reader
// can compare what was wanted with what the geometry offers. The caller passes the blocks it
// really searched, which for an instanced type may be those of the instance segment.
void logMissingStream(const PRenderContext& context, const PShaderStreamDefinition& definition, std::uint32_t position,
                      bool instanced, PArray<PDataBlockD3D11>& searched) {
    // Meshes carry no names of their own in this engine; the shader is
    // named by its effect's file.
    const PEffect* effect = context.m_effectVariant != nullptr ? context.m_effectVariant->m_effect : nullptr;
    const char* shader = effect != nullptr ? effect->m_effectFile.c_str() : nullptr;
    logPrintf(1, "Failed to find %s to satisfy RDT '%s' for stream %d in %s segment on mesh '%s'.\n   Shader : '%s'\n",
              "datablock or vertex stream", typeName(definition.m_renderType), static_cast<int>(position),
              instanced ? "instanced mesh" : "mesh", "unknown mesh name", shader != nullptr ? shader : "");
    std::uint32_t blockNumber = 0;
    for (PDataBlockD3D11& block : searched) {
        // Stream numbers start again at 0 in each block, so a stream is identified by the pair of
        // numbers.
        std::uint32_t streamNumber = 0;
        for (const PVertexStream& stream : block.m_streams) {
            logPrintf(0, "      Block %d, Stream %d : Type %s\n", static_cast<int>(blockNumber), static_cast<int>(streamNumber),
                      typeName(stream.m_renderDataType));
            ++streamNumber;
        }
        ++blockNumber;
    }
}

}  // namespace

// The result points into the instance's segment context and is not a copy.
PSharray<PMeshInstanceSegmentStreamBinding*>* getSegmentStreamBindings(const PRenderContext& context) {
    PMeshInstance* instance = context.m_meshInstance;
    // A segment index past the contexts counts as having no bindings; resolveVertexStreams then
    // relies on the segment's blocks alone.
    if (instance == nullptr || context.m_segmentIndex >= instance->m_segmentContext.count()) {
        return nullptr;
    }
    return &instance->m_segmentContext[context.m_segmentIndex].m_streamBindings;
}

// resolveDynamicStreams places its states as an array of PDataBlock and uses this size to find
// where the array ends. The two must agree, or the index data block would overlap the last state.
std::uint32_t getStreamStateBytes() {
    return sizeof(PDataBlock);
}

// Works in two passes: the bindings claim definitions and mark them, then each definition still
// unmarked is looked up by type alone. The mask is a copy, so the marks don't reach the caller. On
// failure the records written so far stay in the block.
PResult resolveVertexStreams(PRendererBase&, void* objectBlock, const PRenderContext& context, std::uint32_t* instanceCount,
                             std::uint32_t resolved) {
    const PShader* passData = context.m_passData;
    PGeometry::PMeshSegment* segment = context.m_meshSegment;
    // A draw with nothing to resolve is a success, and *instanceCount keeps the caller's value.
    if (passData == nullptr || segment == nullptr || objectBlock == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const PArray<PShaderStreamDefinition>& definitions = passData->m_streamDefinitionsForPasses;
    const std::uint32_t count = definitions.count();
    // The mask has 32 bits, and a shift by 32 or more would be undefined. Definitions from index
    // 32 on therefore never count as resolved and go through the second pass.
    auto isResolved = [&resolved](std::uint32_t index) { return index < 32 && (resolved & (1u << index)) != 0; };
    auto markResolved = [&resolved](std::uint32_t index) {
        if (index < 32) {
            resolved |= 1u << index;
        }
    };
    // The instance's own bindings first.
    if (PSharray<PMeshInstanceSegmentStreamBinding*>* bindings = getSegmentStreamBindings(context)) {
        for (std::uint32_t at = 0; at < bindings->count(); ++at) {
            const PMeshInstanceSegmentStreamBinding* binding = (*bindings)[at];
            if (binding == nullptr) {
                continue;
            }
            // A match by type and index is only a fallback for a match by type and name. With two
            // definitions of one type and index, "a" and then "b", a binding named "b" sets
            // candidate to 0 and exact to 1, and 1 is chosen.
            std::int32_t candidate = -1;
            std::int32_t exact = -1;
            for (std::uint32_t index = 0; index < count && exact < 0; ++index) {
                const PShaderStreamDefinition& definition = definitions[index];
                // Skipping marked definitions keeps a later binding from taking one that an
                // earlier binding has filled.
                if (isResolved(index) || definition.m_renderType != binding->m_renderDataType) {
                    continue;
                }
                if (candidate < 0 && definition.m_index == binding->m_index) {
                    candidate = static_cast<std::int32_t>(index);
                }
                const char* name = definition.getName();
                const char* bindingName = binding->m_name.c_str();
                // The hash comparison spares most string comparisons; strcmp still decides,
                // because different names can share a hash.
                if (definition.m_nameHash == binding->m_nameHash && name != nullptr && bindingName != nullptr &&
                    std::strcmp(name, bindingName) == 0) {
                    exact = static_cast<std::int32_t>(index);
                }
            }
            const std::int32_t chosen = exact >= 0 ? exact : candidate;
            if (chosen < 0) {
                continue;
            }
            PDataBlockD3D11* block = nullptr;
            // The lookup uses the draw's own segment and the binding's input set. When it finds
            // nothing, the definition stays unmarked and the second pass tries it with any set.
            const PVertexStream* stream = findStream(segment->m_vertexData, binding->m_renderDataType, binding->m_inputSet, &block);
            if (stream != nullptr) {
                // The copy number is fixed at this moment, so the record goes on naming this copy
                // when the block's current buffer changes.
                writeStreamRecord(objectBlock, definitions[static_cast<std::uint32_t>(chosen)], block, stream, block->m_currentBuffer);
                markResolved(static_cast<std::uint32_t>(chosen));
            }
        }
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (isResolved(index)) {
            continue;
        }
        const PShaderStreamDefinition& definition = definitions[index];
        const bool instanced = definition.m_renderType != nullptr && definition.m_renderType->m_perInstance != 0;
        // Without an instance segment, an instanced type is looked for in the draw's own segment.
        PGeometry::PMeshSegment* source = instanced && context.m_instanceSegment != nullptr ? context.m_instanceSegment : segment;
        PDataBlockD3D11* block = nullptr;
        const PVertexStream* stream = findStream(source->m_vertexData, definition.m_renderType, -1, &block);
        if (stream != nullptr) {
            writeStreamRecord(objectBlock, definition, block, stream, block->m_currentBuffer);
            // With several instanced streams, the count of the last one resolved stands.
            if (instanced) {
                *instanceCount = block->m_elementCount;
            }
            continue;
        }
        // A definition without a type fails like the others but is not logged, as there is no type
        // name to report.
        if (definition.m_renderType != nullptr) {
            logMissingStream(context, definition, index, instanced, source->m_vertexData);
        }
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    return ZE_RESULT_NO_ERROR;
}

// Memory behind the object block is used in this order: parameters, stream states, index data
// block. The caller must have reserved room for all three. The returned mask has the form that
// resolveVertexStreams takes as its resolved argument. *instanced is only ever set to true here,
// so the caller must give it a starting value.
std::uint32_t resolveDynamicStreams(PRendererBase&, void* objectBlock, const PRenderContext& context, bool* instanced,
                                    PDynamicMeshInstance* dynamicMeshInstance, void** streamStates, void** indexDataBlock) {
    *streamStates = nullptr;
    *indexDataBlock = nullptr;
    PGeometry::PDynamicMesh* geometry = dynamicMeshInstance != nullptr ? dynamicMeshInstance->m_dynamicMesh : nullptr;
    const PShader* passData = context.m_passData;
    // Both output pointers are already null here, so an early return leaves no stale addresses
    // with the caller.
    if (geometry == nullptr || passData == nullptr || objectBlock == nullptr) {
        return 0;
    }
    const std::uint32_t segment = context.m_segmentIndex;
    const std::uint32_t streams = geometry->getSegmentDataBlockCount(segment);
    // Each part starts at a multiple of 16 bytes from the object block: a parameter size of 100
    // puts the states at byte 112, and one of 112 leaves them there.
    auto* behind = static_cast<std::uint8_t*>(objectBlock) + ((passData->m_parameterBufferSize + 15) & ~15u);
    const std::uint32_t arrayBytes = (streams * getStreamStateBytes() + 15) & ~15u;
    std::uint32_t resolved = 0;
    // A segment with more than 32 groups would overrun the arrays below. It gets no states and an
    // empty mask, but its index block is still built.
    if (streams != 0 && streams <= kMaxDynamicStreams) {
        PRenderDataType* inputs[kMaxDynamicStreams] = {};
        const std::uint32_t definitions = passData->m_streamDefinitionsForPasses.count();
        const std::uint32_t inputCount = definitions < kMaxDynamicStreams ? definitions : kMaxDynamicStreams;
        for (std::uint32_t index = 0; index < inputCount; ++index) {
            inputs[index] = passData->m_streamDefinitionsForPasses[index].m_renderType;
        }
        auto* states = reinterpret_cast<PDataBlock*>(behind);
        // The memory is raw, so each state is constructed before createSegmentDataBlocks receives
        // the array.
        for (std::uint32_t index = 0; index < streams; ++index) {
            ::new (static_cast<void*>(states + index)) PDataBlock();
        }
        PDataBlockD3D11* outputs[kMaxDynamicStreams] = {};
        const std::uint32_t made = geometry->createSegmentDataBlocks(inputs, inputCount, segment, states, outputs);
        *streamStates = states;
        // Stops at 32 because each resolved definition needs its own bit in the mask.
        for (std::uint32_t index = 0; index < definitions && index < 32; ++index) {
            const PShaderStreamDefinition& definition = passData->m_streamDefinitionsForPasses[index];
            // The first output that holds a stream of the wanted type wins; null outputs are
            // passed over.
            for (std::uint32_t output = 0; output < made; ++output) {
                PDataBlockD3D11* block = outputs[output];
                if (block == nullptr) {
                    continue;
                }
                const PVertexStream* found = nullptr;
                for (const PVertexStream& stream : block->m_streams) {
                    if (stream.m_renderDataType == definition.m_renderType) {
                        found = &stream;
                        break;
                    }
                }
                if (found != nullptr) {
                    // These records name copy 0 rather than the block's current buffer, unlike
                    // those of resolveVertexStreams.
                    writeStreamRecord(objectBlock, definition, block, found, 0);
                    resolved |= 1u << index;
                    if (definition.m_renderType != nullptr && definition.m_renderType->m_perInstance != 0) {
                        *instanced = true;
                    }
                    break;
                }
            }
        }
    }
    // With no streams arrayBytes is 0, and the index block takes the place where the states would
    // have begun.
    auto* index = reinterpret_cast<PGeometry::PIndexDataBlock*>(behind + arrayBytes);
    if (segment < geometry->m_segments.count() && geometry->m_segments[segment].m_indexCount != 0) {
        ::new (static_cast<void*>(index)) PGeometry::PIndexDataBlock();
        // The block is handed out only when its creation succeeds; otherwise *indexDataBlock stays
        // null.
        if (geometry->createSegmentIndexBlock(segment, *index)) {
            *indexDataBlock = index;
        }
    }
    return resolved;
}

}  // namespace PRendering
}  // namespace Zizuz
