// Stream resolution: the instance's own stream bindings first, then every
// definition left by its render type, then the dynamic geometry's output
// blocks for draws that have them.
#include "engine/rendering/renderer/stream_resolution.h"

#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/render_context.h"
#include "engine/rendering/renderer/dynamic_geometry_batch.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/shader.h"

namespace Zizuz {
namespace PRendering {
namespace {

using PStreamDefinitions = PArray<PShaderStreamDefinition>;

// The mask has a bit for each of the first 64 definitions; a pass has far
// fewer vertex inputs than that.
constexpr std::uint32_t kMaxDefinitions = 64;

PLogOnce g_tooManyDefinitions;
PLogOnce g_recordOutside;

constexpr std::uint32_t roundUp16(std::uint64_t bytes) {
    return static_cast<std::uint32_t>((bytes + 15) & ~std::uint64_t{15});
}

std::uint32_t definitionCount(const PStreamDefinitions& definitions) {
    const std::uint32_t count = definitions.count();
    if (count > kMaxDefinitions) {
        if (g_tooManyDefinitions.first()) {
            logPrintf(1, "A shader pass reads %u vertex streams; only the first %u are bound\n", count, kMaxDefinitions);
        }
        return kMaxDefinitions;
    }
    return count;
}

bool isResolved(std::uint64_t mask, std::uint32_t index) {
    return (mask >> index & 1u) != 0;
}

// The record at the definition's offset, when it lies inside the block
// (the offsets come from cluster data).
void writeStreamRecord(std::uint8_t* objectBlock, const PShaderStreamDefinition& definition, PGeometry::PDataBlockD3D11* block,
                       const PGeometry::PVertexStream* stream, std::uint32_t copy) {
    std::uint32_t size = 0;
    std::memcpy(&size, objectBlock, sizeof size);
    const std::uint32_t offset = definition.m_bufferLoc.m_offset;
    if (offset < sizeof size || std::uint64_t{offset} + sizeof(PCapturedStream) > size) {
        if (g_recordOutside.first()) {
            logPrintf(1, "The stream '%s' lies at byte %u of a %u-byte object block; it is not bound\n", definition.getName(),
                      offset, size);
        }
        return;
    }
    const PCapturedStream record{block, stream, copy};
    std::memcpy(objectBlock + offset, &record, sizeof record);
}

// The first stream of the type (and input set, unless any) in the blocks,
// in block and stream order.
PGeometry::PVertexStream* findStream(PArray<PGeometry::PDataBlockD3D11>& blocks, const PGeometry::PRenderDataType* type,
                                     std::int32_t inputSet, PGeometry::PDataBlockD3D11** found) {
    for (PGeometry::PDataBlockD3D11& block : blocks) {
        for (PGeometry::PVertexStream& stream : block.m_streams) {
            if (stream.m_renderDataType == type && (inputSet < 0 || stream.m_streamSet == inputSet)) {
                *found = &block;
                return &stream;
            }
        }
    }
    return nullptr;
}

const char* typeName(const PGeometry::PRenderDataType* type) {
    return type != nullptr ? type->m_name : "none";
}

void logMissingStream(const PRenderContext& context, const PShaderStreamDefinition& definition, std::uint32_t position,
                      PArray<PGeometry::PDataBlockD3D11>& searched) {
    const bool instanced = definition.m_renderType->m_perInstance != 0;
    // Meshes carry no names of their own in this engine.
    const PEffect* effect = context.m_effectVariant != nullptr ? context.m_effectVariant->m_effect : nullptr;
    const char* shader = effect != nullptr ? effect->m_effectFile.c_str() : "";
    logPrintf(1, "Failed to find %s to satisfy RDT '%s' for stream %d in %s segment on mesh '%s'.\n   Shader : '%s'\n",
              "datablock or vertex stream", typeName(definition.m_renderType), static_cast<int>(position),
              instanced ? "instanced mesh" : "mesh", "unknown mesh name", shader != nullptr ? shader : "");
    std::uint32_t blockNumber = 0;
    for (PGeometry::PDataBlockD3D11& block : searched) {
        std::uint32_t streamNumber = 0;
        for (PGeometry::PVertexStream& stream : block.m_streams) {
            logPrintf(0, "      Block %d, Stream %d : Type %s\n", static_cast<int>(blockNumber), static_cast<int>(streamNumber),
                      typeName(stream.m_renderDataType));
            ++streamNumber;
        }
        ++blockNumber;
    }
}

PMeshInstanceSegmentContext* segmentContextOf(const PRenderContext& context) {
    PMeshInstance* instance = context.m_meshInstance;
    if (instance == nullptr || context.m_segmentIndex >= instance->m_segmentContext.count()) {
        return nullptr;
    }
    return &instance->m_segmentContext[context.m_segmentIndex];
}

// Step 1: the instance's bindings pick a definition and the input set.
void resolveBindings(std::uint8_t* objectBlock, const PStreamDefinitions& definitions, std::uint32_t count,
                     PMeshInstanceSegmentContext& segmentContext, PGeometry::PMeshSegment& segment, std::uint64_t* mask) {
    for (std::uint32_t b = 0; b < segmentContext.m_streamBindings.count(); ++b) {
        const PMeshInstanceSegmentStreamBinding* binding = segmentContext.m_streamBindings[b];
        if (binding == nullptr) {
            continue;
        }
        std::int32_t candidate = -1;
        std::int32_t exact = -1;
        for (std::uint32_t index = 0; index < count && exact < 0; ++index) {
            const PShaderStreamDefinition& definition = definitions[index];
            if (isResolved(*mask, index) || definition.m_renderType != binding->m_renderDataType) {
                continue;
            }
            if (candidate < 0 && definition.m_index == binding->m_index) {
                candidate = static_cast<std::int32_t>(index);
            }
            const char* name = binding->m_name.c_str();
            if (definition.m_nameHash == binding->m_nameHash && name != nullptr &&
                std::strcmp(definition.getName(), name) == 0) {
                exact = static_cast<std::int32_t>(index);
            }
        }
        const std::int32_t chosen = exact >= 0 ? exact : candidate;
        if (chosen < 0) {
            continue;
        }
        PGeometry::PDataBlockD3D11* block = nullptr;
        if (PGeometry::PVertexStream* stream =
                findStream(segment.m_vertexData, binding->m_renderDataType, binding->m_inputSet, &block)) {
            writeStreamRecord(objectBlock, definitions[static_cast<std::uint32_t>(chosen)], block, stream,
                              block->m_currentBuffer);
            *mask |= std::uint64_t{1} << chosen;
        }
    }
}

}  // namespace

std::uint32_t dynamicDrawBytes(const PGeometry::PDynamicMesh* mesh, std::uint32_t segment) {
    if (mesh == nullptr) {
        return 0;
    }
    const std::uint32_t streams = mesh->getSegmentDataBlockCount(segment);
    std::uint32_t bytes = roundUp16(std::uint64_t{streams} * sizeof(PGeometry::PDataBlock));
    if (segment < mesh->m_segments.count() && mesh->m_segments[segment].m_indexCount != 0) {
        bytes += roundUp16(sizeof(PGeometry::PIndexDataBlock));
    }
    return bytes;
}

PResult resolveVertexStreams(std::uint8_t* objectBlock, const PRenderContext& context, std::uint32_t* instanceCount,
                             std::uint64_t* resolvedMask) {
    PGeometry::PMeshSegment* segment = context.m_meshSegment;
    if (objectBlock == nullptr || context.m_passData == nullptr || segment == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const PStreamDefinitions& definitions = context.m_passData->m_streamDefinitionsForPasses;
    const std::uint32_t count = definitionCount(definitions);
    if (PMeshInstanceSegmentContext* segmentContext = segmentContextOf(context)) {
        resolveBindings(objectBlock, definitions, count, *segmentContext, *segment, resolvedMask);
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (isResolved(*resolvedMask, index)) {
            continue;
        }
        const PShaderStreamDefinition& definition = definitions[index];
        const bool instanced = definition.m_renderType != nullptr && definition.m_renderType->m_perInstance != 0;
        PGeometry::PMeshSegment& source =
            instanced && context.m_instanceSegment != nullptr ? *context.m_instanceSegment : *segment;
        PGeometry::PDataBlockD3D11* block = nullptr;
        PGeometry::PVertexStream* stream = findStream(source.m_vertexData, definition.m_renderType, -1, &block);
        if (stream == nullptr) {
            if (definition.m_renderType != nullptr) {
                logMissingStream(context, definition, index, source.m_vertexData);
            }
            return ZE_RESULT_OBJECT_NOT_FOUND;
        }
        writeStreamRecord(objectBlock, definition, block, stream, block->m_currentBuffer);
        *resolvedMask |= std::uint64_t{1} << index;
        if (instanced) {
            *instanceCount = block->m_elementCount;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

std::uint64_t resolveDynamicStreams(std::uint8_t* objectBlock, const PRenderContext& context, PDynamicMeshInstance* instance,
                                    bool* instanced, PGeometry::PDataBlock** streamStates,
                                    PGeometry::PIndexDataBlock** indexBlock) {
    *streamStates = nullptr;
    *indexBlock = nullptr;
    PGeometry::PDynamicMesh* object = instance != nullptr ? instance->m_dynamicMesh : nullptr;
    if (objectBlock == nullptr || object == nullptr || context.m_passData == nullptr) {
        return 0;
    }
    std::uint32_t blockSize = 0;
    std::memcpy(&blockSize, objectBlock, sizeof blockSize);
    std::uint8_t* extra = objectBlock + roundUp16(blockSize);
    const std::uint32_t segment = context.m_segmentIndex;
    const PStreamDefinitions& definitions = context.m_passData->m_streamDefinitionsForPasses;
    const std::uint32_t count = definitionCount(definitions);
    const std::uint32_t streams = object->getSegmentDataBlockCount(segment);
    std::uint64_t mask = 0;
    if (streams != 0 && streams <= kMaxDynamicStreamStates) {
        auto* states = reinterpret_cast<PGeometry::PDataBlock*>(extra);
        for (std::uint32_t index = 0; index < streams; ++index) {
            new (&states[index]) PGeometry::PDataBlock();
        }
        PGeometry::PRenderDataType* inputs[kMaxDefinitions];
        for (std::uint32_t index = 0; index < count; ++index) {
            inputs[index] = definitions[index].m_renderType;
        }
        PGeometry::PDataBlockD3D11* outputs[kMaxDynamicStreamStates] = {};
        (void)object->createSegmentDataBlocks(inputs, count, segment, states, outputs);
        for (std::uint32_t index = 0; index < count; ++index) {
            const PShaderStreamDefinition& definition = definitions[index];
            for (std::uint32_t group = 0; group < streams && !isResolved(mask, index); ++group) {
                if (outputs[group] == nullptr) {
                    continue;
                }
                for (PGeometry::PVertexStream& stream : outputs[group]->m_streams) {
                    if (stream.m_renderDataType == definition.m_renderType) {
                        writeStreamRecord(objectBlock, definition, &states[group], &stream, 0);
                        mask |= std::uint64_t{1} << index;
                        if (definition.m_renderType != nullptr && definition.m_renderType->m_perInstance != 0) {
                            // The job raises the command's count to the real one.
                            *instanced = true;
                        }
                        break;
                    }
                }
            }
        }
        *streamStates = states;
    }
    if (segment < object->m_segments.count() && object->m_segments[segment].m_indexCount != 0) {
        const std::uint32_t arrayBytes = roundUp16(std::uint64_t{streams <= kMaxDynamicStreamStates ? streams : 0} *
                                                   sizeof(PGeometry::PDataBlock));
        auto* indices = new (extra + arrayBytes) PGeometry::PIndexDataBlock();
        (void)object->createSegmentIndexBlock(segment, *indices);
        *indexBlock = indices;
    }
    return mask;
}

}  // namespace PRendering
}  // namespace Zizuz
