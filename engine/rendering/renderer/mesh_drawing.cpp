// Drawing single mesh instances and the records of one segment.
#include "engine/rendering/renderer/mesh_drawing.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/material_selector.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/renderer/frame_state.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/mesh_drawing_internal.h"
#include "engine/rendering/renderer/parameter_binding.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/renderer/resource_counters.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "engine/rendering/renderer/shader_semantics.h"
#include "engine/rendering/renderer/stream_resolution.h"
#include "engine/rendering/renderer/transform_parameters.h"

namespace Zizuz {
namespace PRendering {
namespace {

// An indexed draw counts indices. Without an index block the first vertex stream gives the number,
// the others are not looked at, and a segment without streams gives 0.
std::uint32_t elementCountOf(const PGeometry::PMeshSegment& segment, const PGeometry::PIndexDataBlock* indices) {
    if (indices != nullptr) {
        return indices->m_elementCount;
    }
    return segment.m_vertexData.count() != 0 ? segment.m_vertexData[0].m_elementCount : 0;
}

}  // namespace

const char* meshNameOf(const PMesh*) {
    // Meshes carry no name of their own.
    return "Unknown";
}

void logMissingMaterial(const PMeshInstance& instance) {
    logPrintf(1, "Mesh '%s' segment/material set does not have a material\n", meshNameOf(instance.m_mesh));
}

// A material whose ID cannot be read is never skipped, whatever the list holds. The empty list is
// tested first, which spares the ID lookup for an instance that skips nothing.
bool isSkippedByGameMaterial(const PMeshInstance& instance, const PMaterial* material) {
    if (instance.m_skipGameMaterialIDs.count() == 0) {
        return false;
    }
    std::uint32_t id = 0;
    if (!readGameMaterialID(material, &id)) {
        return false;
    }
    for (std::uint32_t skipped : instance.m_skipGameMaterialIDs) {
        if (skipped == id) {
            return true;
        }
    }
    return false;
}

// Looks up the shader for one segment and remembers its index for later draws. The segment's
// context is passed on twice, once as the cache to read and once as the light record the switches
// fill. The material must not be null; a false result means that this segment has nothing to draw
// in the current pass.
bool findSegmentPassData(PRendererBase& renderer, PMeshInstance& instance, std::uint32_t segmentIndex, PMaterial* material,
                         PRenderContext& context, PShader** passData) {
    PEffectVariant* variant = material->m_effectVariant;
    if (variant == nullptr) {
        return false;
    }
    // An instance may hold fewer segment contexts than its mesh has segments. The rest work with
    // null: their switches run in every lookup and nothing is remembered.
    PMeshInstanceSegmentContext* segmentContext =
        segmentIndex < instance.m_segmentContext.count() ? &instance.m_segmentContext[segmentIndex] : nullptr;
    PSceneRenderPass* entry = nullptr;
    if (findMaterialPassData(renderer, &instance, variant, material, renderer.m_sceneRenderPass, &context, segmentContext,
                             segmentContext, &entry, passData) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    // An instanced draw must not write the cache, since findMaterialPassData reads it for draws
    // without instances. The count is tested before the address of the first shader is taken
    // below.
    if (segmentContext != nullptr && entry->m_shaders.count() != 0 && context.m_instanceSegment == nullptr) {
        segmentContext->m_cachedEffectVariant = variant;
        // The index is regained from the shader's place in the entry's array: the third shader
        // gives 2. This needs passData to point into entry->m_shaders.
        segmentContext->m_cachedPassIndex = static_cast<std::int32_t>(*passData - &entry->m_shaders[0]);
        segmentContext->m_cachedSwitchGeneration = getContextSwitchGeneration();
    }
    return true;
}

// A dynamic mesh instance adds the instance frequency even when the shader does not ask for it.
// measureSegment and drawSegment both use this function, so the room measured and the parameters
// prepared follow the same flags; a change made in one place alone would break that match.
std::uint32_t drawFlagsOf(const PShader& passData, const PMeshInstance& instance) {
    return (passData.m_parameterBufferFrequenciesRequired & kFrequencyAll) |
           (instance.m_dynamicMeshInstance != nullptr ? kFrequencyInstance : 0);
}

// Fetches a block only when none is set; setCamera and the target changes clear the pointer to
// force a new one. Without a pool or a first camera it leaves the pointer null and still reports
// no error, so the draw goes on without scene constants.
PResult takeSceneConstants(PRendererBase& renderer) {
    PSceneConstantPool* pool = sceneConstantPoolOf(renderer);
    if (renderer.m_sceneConstants != nullptr || pool == nullptr || renderer.m_cameras[0] == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    const PRendererSettings& settings = sceneSettingsOf(renderer);
    renderer.m_sceneConstants = getSceneConstants(*pool, *renderer.m_cameras[0], settings, renderer);
    if (renderer.m_sceneConstants == nullptr) {
        // The next block is still read by lists not yet handed over.
        (void)renderer.kick();
        // This call waits for a block, so the kick has to come first: lists that were never handed
        // over would never give their block back.
        renderer.m_sceneConstants = getSceneConstantsBlocking(*pool, *renderer.m_cameras[0], settings, renderer);
    }
    if (renderer.m_viewCount > 1) {
        updateStereoViewConstants(*pool, renderer.m_viewCount, renderer.m_cameras);
    }
    return ZE_RESULT_NO_ERROR;
}

// Sets the current, inverse and previous matrices for one segment. It indexes the palette without
// a check, so checkSegmentIndices has to pass first, and it has to run before
// storePreviousMatrices replaces last time's matrices.
void setSegmentMatrices(PRenderContext& context, const PMeshInstance& instance, const PGeometry::PMeshSegment& segment) {
    // Palette entries are shifted by one: matrix index -1 means entry 0, and matrix index 2 means
    // entry 3.
    const std::uint32_t entry = static_cast<std::uint32_t>(segment.m_matrixIndex + 1);
    context.m_worldMatrix = context.m_matrixPalette[entry];
    context.m_worldToObjectMatrix = Math::affineInverse(context.m_worldMatrix);
    const PArray<PMatrix4, 4>& previous = instance.m_prevGlobalMatrixStack;
    // Without a stack of previous matrices, one previous world matrix serves all segments. With a
    // stack, an entry beyond its end falls back to entry 0: for a stack of 4, entry 5 reads entry
    // 0.
    if (previous.count() == 0) {
        context.m_prevWorldMatrix = instance.m_prevWorldMatrix.toMatrix4();
    } else {
        context.m_prevWorldMatrix = previous[entry < previous.count() ? entry : 0].toMatrix4();
    }
}

// Besides measuring, this points the context at the segment, its variant and its pass data. Those
// fields have to be set before getDrawDataSize, which is handed the context, and drawSegment
// relies on them for the parameters it prepares next.
PDrawDataSizes measureSegment(PRenderContext& context, PMeshInstance& instance, std::uint32_t segmentIndex, PMaterial* material,
                              PShader* passData, std::uint32_t* totalBytes) {
    PDynamicMeshInstance* dynamic = instance.m_dynamicMeshInstance;
    context.m_meshSegment = &instance.m_mesh->m_meshSegments[segmentIndex];
    context.m_segmentIndex = segmentIndex;
    context.m_effectVariant = material->m_effectVariant;
    context.m_passData = passData;
    const PDrawDataSizes sizes = measureDrawData(drawFlagsOf(*passData, instance), material->m_parameterBuffer,
                                                 material->m_effectVariant, passData, segmentIndex, dynamic);
    // The dynamic mesh instance's per-draw data goes into the data area too.
    *totalBytes = sizes.m_dataBytes + (dynamic != nullptr ? round16(dynamic->getDrawDataSize(&context)) : 0);
    return sizes;
}

// Records one segment in a fixed order: measure, make room, take the scene constants, prepare the
// parameter sets, allocate the counter list, write the commands. With testSpace false the room and
// the scene constants are not seen to here, so the caller has to have arranged both.
PResult drawSegment(PRendererBase& renderer, PRenderContext& context, PMeshInstance& instance, std::uint32_t segmentIndex,
                    PMaterial* material, PShader* passData, bool testSpace) {
    PGeometry::PMeshSegment& segment = instance.m_mesh->m_meshSegments[segmentIndex];
    PEffectVariant* variant = material->m_effectVariant;
    PDynamicMeshInstance* dynamic = instance.m_dynamicMeshInstance;
    const std::uint32_t flags = drawFlagsOf(*passData, instance);
    std::uint32_t totalBytes = 0;
    const PDrawDataSizes sizes = measureSegment(context, instance, segmentIndex, material, passData, &totalBytes);
    if (testSpace) {
        // One command per pass is the upper limit; a draw filter may drop some of them later.
        const PResult space = renderer.makeSpace(totalBytes, passData->m_passes.count());
        if (space != ZE_RESULT_NO_ERROR) {
            return space;
        }
        if ((flags & kFrequencySceneWide) != 0) {
            (void)takeSceneConstants(renderer);
        }
    }
    PMeshInstanceSegmentContext* lights =
        segmentIndex < instance.m_segmentContext.count() ? &instance.m_segmentContext[segmentIndex] : nullptr;
    PDrawParameters draw;
    const PResult prepared = prepareDrawParameters(renderer, draw, flags, material->m_parameterBuffer, context, lights,
                                                   sizes.m_dynamicBytes, dynamic);
    if (prepared != ZE_RESULT_NO_ERROR) {
        return prepared;
    }
    // recordRenderInstances fills this list without checking for its end, so m_listBytes must
    // cover every counter it can write. The bytes are already part of m_dataBytes, and so of the
    // room asked for above.
    auto* list = static_cast<PPendingUseList*>(renderer.allocateData(sizes.m_listBytes));
    if (list == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    return recordRenderInstances(renderer, variant, passData, dynamic, &segment, segmentIndex, draw, list,
                                 draw.m_instanced || draw.m_instanceCount != 0 ? draw.m_instanceCount : 0,
                                 instance.m_drawPassFilter, instance.m_drawPassFilterData);
}

// Keeps this draw's matrices for setSegmentMatrices to read next time. The stack is filled when
// its size equals the palette's; it is not resized here. The single matrix is kept for a palette
// of one entry or an instance without a stack, and needs at least one palette entry.
void storePreviousMatrices(PMeshInstance& instance, const Math::Matrix4* palette, std::uint32_t count) {
    if (instance.m_prevGlobalMatrixStack.count() == count) {
        for (std::uint32_t index = 0; index < count; ++index) {
            instance.m_prevGlobalMatrixStack[index] = PMatrix4(palette[index]);
        }
    }
    if (count == 1 || instance.m_prevGlobalMatrixStack.count() == 0) {
        instance.m_prevWorldMatrix = PMatrix4(palette[0]);
    }
}

// Finds room for the matrices in three steps: the caller's scratch memory if they fit after
// alignment, then the object's own array for small counts, then a block of the preprocess ring
// buffer. If that block cannot be had, entries() is null, which beginInstanceDraw reports before
// anything is written.
PScratchPalette::PScratchPalette(std::uint32_t count, void* scratch, std::uint32_t scratchBytes) : m_count(count) {
    // Computed in 64 bits so that a large count cannot wrap to a small size and pass the scratch
    // test.
    const std::uint64_t bytes = std::uint64_t{count} * sizeof(Math::Matrix4);
    if (scratch != nullptr) {
        auto address = reinterpret_cast<std::uintptr_t>(scratch);
        // Rounds up to a multiple of 16. Address 4100 becomes 4112, and the 12 bytes lost that way
        // count against scratchBytes in the test below.
        const std::uintptr_t aligned = (address + 15) & ~std::uintptr_t{15};
        if (aligned - address + bytes <= scratchBytes) {
            m_entries = reinterpret_cast<Math::Matrix4*>(aligned);
            return;
        }
    }
    if (count <= kStackPaletteEntries) {
        m_entries = reinterpret_cast<Math::Matrix4*>(m_stack);
        return;
    }
    m_block = getPreprocessRingBuffer().allocate(static_cast<std::uint32_t>(bytes));
    m_entries = m_block != nullptr ? static_cast<Math::Matrix4*>(m_block->data()) : nullptr;
}

// Only a ring buffer block is given back; scratch memory stays the caller's. The render context
// points at the entries, so the palette has to outlive each use of that context.
PScratchPalette::~PScratchPalette() {
    if (m_block != nullptr) {
        m_block->release();
    }
}

// Fills the palette and starts a clean context for one instance. The context borrows the palette
// and the renderer's matrices by pointer and owns none of them. The fields of a particular segment
// are set later, by setSegmentMatrices and measureSegment.
PResult beginInstanceDraw(PRendererBase& renderer, PMeshInstance& instance, PGeometry::PMeshSegment* instanceSegment,
                          PScratchPalette& palette, PRenderContext& context) {
    if (palette.entries() == nullptr) {
        logPrintf(1, "No room for the %u matrices of a mesh instance; it is not drawn\n", palette.count());
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    computeMatrixPalette(instance, palette.entries());
    // Drops whatever an earlier instance left behind, including its chosen lights. The fields
    // below must be set after this, or they would be wiped.
    context = PRenderContext{};
    context.m_camera = renderer.m_cameras[0];
    context.m_cameraMatrix = renderer.m_cameraMatrix;
    context.m_viewMatrix = renderer.m_viewMatrix;
    context.m_meshInstance = &instance;
    context.m_matrixPalette = palette.entries();
    context.m_matrixPaletteCount = palette.count();
    // A segment passed by the caller wins over the instance's own. Either one makes the draw
    // instanced and keeps it away from the cached pass index.
    context.m_instanceSegment = instanceSegment != nullptr ? instanceSegment : instance.m_instanceSegment;
    return ZE_RESULT_NO_ERROR;
}

// Gives the room one draw may need, before anything is allocated. The list part has to stay in
// step with recordRenderInstances: a counter added there without an entry added here would run
// past the list.
PDrawDataSizes measureDrawData(std::uint32_t flags, const PParameterBuffer* materialBuffer, const PEffectVariant* variant,
                               const PShader* passData, std::uint32_t segmentIndex,
                               const PDynamicMeshInstance* dynamicMeshInstance) {
    PDrawDataSizes sizes;
    if ((flags & kFrequencyMaterial) != 0 && materialBuffer != nullptr) {
        sizes.m_dataBytes += round16(materialBuffer->m_parameterBufferSize);
    }
    if ((flags & kFrequencyVariant) != 0 && variant != nullptr) {
        sizes.m_dataBytes += round16(variant->m_untweakableParameterBufferSize);
    }
    if ((flags & kFrequencyInstance) != 0 && passData != nullptr) {
        sizes.m_dataBytes += round16(passData->m_parameterBufferSize);
    }
    const PGeometry::PDynamicMesh* geometry = dynamicMeshInstance != nullptr ? dynamicMeshInstance->m_dynamicMesh : nullptr;
    if (geometry != nullptr) {
        // One stream state per data block of the segment, plus an index block if the segment has
        // indices. The sum is kept apart because prepareDrawParameters takes it separately, and it
        // is counted in m_dataBytes as well.
        sizes.m_dynamicBytes = round16(geometry->getSegmentDataBlockCount(segmentIndex) * getStreamStateBytes());
        if (segmentIndex < geometry->m_segments.count() && geometry->m_segments[segmentIndex].m_indexCount != 0) {
            sizes.m_dynamicBytes += round16(sizeof(PGeometry::PIndexDataBlock));
        }
        sizes.m_dataBytes += sizes.m_dynamicBytes;
    }
    // The two fixed entries are for the scene constants and the segment's index block.
    std::uint32_t entries = 2;
    if (passData != nullptr) {
        // Upper limits again: a stream whose counter turns out to be null uses no entry.
        entries += passData->m_streamDefinitionsForPasses.count() + countCountedResources(passData->m_parameterDefinitionsForPasses);
    }
    if (materialBuffer != nullptr) {
        entries += countCountedResources(materialBuffer->m_tweakableShaderParameterDefinitions);
    }
    if (geometry != nullptr) {
        // Two entries for the counters of the dynamic mesh instance and its geometry, then as many
        // as its draw data may add.
        entries += 2 + dynamicMeshInstance->getDrawDataCounterLimit();
    }
    // 8 bytes lead the list, followed by 8 for each counter pointer. With three streams and no
    // counted resources there are 2 + 3 = 5 entries, which makes 8 + 40 = 48 bytes.
    sizes.m_listBytes = round16(8 + 8 * entries);
    sizes.m_dataBytes += sizes.m_listBytes;
    return sizes;
}

// Works in three steps: gather the counters of everything the draw reads, write one command for
// each pass the filter lets through, then raise the counters by the number of commands written.
// All these commands share one list. The list must be as large as measureDrawData worked out,
// since the cursor is not checked against an end.
PResult recordRenderInstances(PRendererBase& renderer, PEffectVariant* variant, PShader* passData,
                              PDynamicMeshInstance* dynamicMeshInstance, PGeometry::PMeshSegment* segment,
                              std::uint32_t segmentIndex, const PDrawParameters& draw, PPendingUseList* list,
                              std::uint32_t instanceCount, PDrawPassFilter filter, void* filterData) {
    std::int32_t** first = list->counters();
    std::int32_t** cursor = first;
    if (auto* constants = static_cast<PSceneWideParameterBuffer*>(draw.m_sets[kParameterSetSceneConstants])) {
        *cursor++ = reinterpret_cast<std::int32_t*>(&constants->m_fifoReferenceCount);
    }
    const void* object = draw.m_sets[kParameterSetObject];
    if (object != nullptr) {
        std::uint32_t size;
        // The snapshot begins with its own size in bytes, which bounds the stream records read
        // from it below. It is raw memory, so values are copied out instead of being read through
        // a typed pointer.
        std::memcpy(&size, object, sizeof size);
        for (const PShaderStreamDefinition& definition : passData->m_streamDefinitionsForPasses) {
            const std::uint32_t offset = definition.m_bufferLoc.m_offset;
            // Offsets 0 to 3 fall on the size word and cannot be a record. The sum is made in 64
            // bits so that a huge offset cannot wrap and pass as being inside the snapshot.
            if (offset < sizeof(std::uint32_t) || std::uint64_t{offset} + sizeof(PCapturedStream) > size) {
                continue;
            }
            PCapturedStream record;
            std::memcpy(&record, static_cast<const std::uint8_t*>(object) + offset, sizeof record);
            // The copy is the one captured in the snapshot, not the block's current one, which may
            // have moved on since; the counter has to belong to the data the draw reads.
            if (std::int32_t* counter = copyCounterOf(record.m_dataBlock, record.m_copyIndex)) {
                *cursor++ = counter;
            }
        }
    }
    // The snapshot's own definitions, which measureDrawData counted.
    if (draw.m_sets[kParameterSetMaterial] != nullptr && draw.m_materialBuffer != nullptr) {
        cursor = collectResourceCounters(draw.m_sets[kParameterSetMaterial],
                                         draw.m_materialBuffer->m_tweakableShaderParameterDefinitions, cursor);
    }
    if (object != nullptr) {
        cursor = collectResourceCounters(object, passData->m_parameterDefinitionsForPasses, cursor);
    }
    auto* indices = static_cast<PGeometry::PIndexDataBlock*>(draw.m_indexDataBlock);
    // An index block supplied with the draw takes precedence and adds no counter here. Otherwise
    // the segment's own block is used, and a segment without index elements stays without one.
    if (indices == nullptr && segment->m_indexData.m_elementCount != 0) {
        indices = static_cast<PGeometry::PIndexDataBlock*>(&segment->m_indexData);
        if (std::int32_t* counter = copyCounterOf(indices, indices->m_currentBuffer)) {
            *cursor++ = counter;
        }
    }
    PGeometry::PDynamicMesh* geometry = dynamicMeshInstance != nullptr ? dynamicMeshInstance->m_dynamicMesh : nullptr;
    if (geometry != nullptr) {
        *cursor++ = &dynamicMeshInstance->m_pendingUseCount;
        *cursor++ = &geometry->m_useCount;
        // The limit given here is the one measureDrawData reserved entries for, so both calls have
        // to see the same dynamic mesh instance.
        if (draw.m_instanceData != nullptr) {
            cursor += dynamicMeshInstance->collectDrawDataCounters(draw.m_instanceData, cursor,
                                                                   dynamicMeshInstance->getDrawDataCounterLimit());
        }
    }
    // Duplicates are kept: a data block copy that feeds two streams stands in the list twice.
    list->m_count = static_cast<std::uint32_t>(cursor - first);

    PRenderInstanceFields fields;
    fields.m_dynamicMeshInstance = dynamicMeshInstance;
    fields.m_dynamicGeometry = geometry;
    fields.m_streamStates = draw.m_streamStates;
    fields.m_instanceData = draw.m_instanceData;
    fields.m_effectVariant = variant;
    fields.m_meshSegment = segment;
    for (std::uint32_t set = 0; set < PRenderInstanceRecord::kParameterSetCount; ++set) {
        fields.m_parameterSets[set] = draw.m_sets[set];
    }
    fields.m_pendingUseList = list;
    fields.m_indexDataBlock = indices;
    fields.m_segmentIndex = static_cast<std::uint16_t>(segmentIndex);
    // The copy number is fixed at recording time, so a later change of the block's current copy
    // does not alter what this command names.
    fields.m_indexCopy = static_cast<std::uint16_t>(indices != nullptr ? indices->m_currentBuffer : 0);
    fields.m_elementCount = elementCountOf(*segment, indices);
    // More than one view also makes a draw instanced, even without instances of its own.
    const bool instanced = instanceCount != 0 || renderer.m_viewCount > 1;
    // With two views and no instances the count is 1, five instances stay 5, and a single view
    // without instances gives 0, which marks a plain draw.
    fields.m_instanceCount = instanced ? (instanceCount > 1 ? instanceCount : 1) : 0;
    std::int32_t written = 0;
    for (std::uint32_t pass = 0; pass < passData->m_passes.count(); ++pass) {
        if (filter != nullptr) {
            // The result starts at 0, so a filter that leaves the record alone keeps the pass;
            // only a result of 1 drops it.
            PDrawPassFilterRecord record{renderer.m_sceneRenderPass, filterData, pass, 0};
            filter(&record);
            if (record.m_result == 1) {
                continue;
            }
        }
        PRenderCommand* command = renderer.allocateCommand();
        if (command == nullptr) {
            break;
        }
        fields.m_shaderPass = &passData->m_passes[pass];
        writeRenderInstanceRecord(*command, fields, instanced);
        // Once set, the flag stays set through later draws without dynamic geometry, because it
        // speaks for the whole list.
        renderer.m_listDrawsDynamicGeometry = renderer.m_listDrawsDynamicGeometry || fields.m_dynamicGeometry != nullptr;
        ++written;
    }
    // Done after the loop because the filter may have dropped passes: three passes with one
    // dropped raise the counters by 2. If no command was written, nothing will read the resources
    // and the counters stay untouched.
    if (written != 0) {
        renderer.raisePendingUses(first, list->m_count, written);
    }
    return ZE_RESULT_NO_ERROR;
}

// Only a PRenderer has a frame counter; any other renderer gives 0. The checked cast tells the two
// apart.
std::uint32_t getFrameStamp(const PRendererBase& renderer) {
    const auto* application = dynamic_cast<const PRenderer*>(&renderer);
    return application != nullptr ? application->m_frameCounter : 0;
}

namespace {

// Bit t: some segment's material has a pass of types[t] (after the
// material's remap). A frame draws one visible list in many passes: an
// instance with nothing in a pass needs no matrices there. A segment without
// a material counts for every type, so that its draw reports it.
std::uint32_t passesDrawnIn(PMeshInstance& instance, PMaterialSelectorBase& selector, PSceneRenderPassType* const* types,
                            std::uint32_t typeCount) {
    // One bit for each type: three types give 8 - 1 = 7. Shifting a 32-bit value by 32 is
    // undefined, hence the separate case.
    const std::uint32_t all = typeCount >= 32 ? ~0u : (1u << typeCount) - 1;
    std::uint32_t found = 0;
    for (PGeometry::PMeshSegment& segment : instance.m_mesh->m_meshSegments) {
        PMaterial* material = selector.selectMaterial(segment);
        if (material == nullptr) {
            return all;
        }
        if (material->m_effectVariant == nullptr) {
            continue;
        }
        for (std::uint32_t t = 0; t < typeCount; ++t) {
            if ((found & (1u << t)) != 0) {
                continue;
            }
            PSceneRenderPassType* type = types[t];
            // The same remap as in findMaterialPassData. The two have to agree, or an instance
            // could be left out of a pass it has something to draw in.
            if (material->m_remapFrom != nullptr && type == material->m_remapFrom) {
                type = material->m_remapTo;
            }
            if (material->m_effectVariant->findSceneRenderPass(type) != nullptr) {
                found |= 1u << t;
            }
        }
        // Stopping early cannot change the answer, since a later segment without a material would
        // return the same full mask.
        if (found == all) {
            break;
        }
    }
    return found;
}

}  // namespace

// Tells in advance which pass types are worth a renderMeshInstance call; bit t answers for
// types[t]. The mask has 32 bits, so typeCount must not exceed 32. A null instance or mesh gives
// 0.
std::uint32_t findDrawingPasses(PMeshInstance* instance, PSceneRenderPassType* const* types, std::uint32_t typeCount) {
    if (instance == nullptr || instance->m_mesh == nullptr) {
        return 0;
    }
    std::uint32_t partition = 0;
    for (std::uint32_t t = 0; t < typeCount; ++t) {
        // The partition test is the one renderMeshInstance makes for the current pass. A null type
        // leaves its bit clear.
        partition |= types[t] != nullptr && instance->passesPartition(types[t]->m_mask) ? 1u << t : 0u;
    }
    // Without a material set the draw reports the missing material.
    if (partition == 0 || instance->m_materialSet == nullptr) {
        return partition;
    }
    PMaterialSelectorMaterialSet selector(instance->m_materialSet);
    // A type needs both its partition and a matching pass: partition bits 5 and drawn bits 6 leave
    // 4, the third type alone.
    return partition & passesDrawnIn(*instance, selector, types, typeCount);
}

// Draws the segments of one instance in the current scene render pass. The cheap reasons to draw
// nothing are tested first and count as success; only then are the matrices computed, the bone
// palettes updated and the segments recorded one by one.
PResult renderMeshInstance(PRendererBase& renderer, PMeshInstance* instance, PMaterialSelectorBase* selector,
                           PGeometry::PMeshSegment* instanceSegment, std::uint32_t stamp) {
    // Held draws go first: this one is recorded after them.
    renderer.runDeferredDraws();
    // A draw needs an open scene. Setting a target needs the opposite and fails with the same
    // code.
    if (!renderer.isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    if (renderer.m_sceneRenderPass == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    if (instance == nullptr || instance->m_mesh == nullptr || !instance->passesPartition(renderer.m_sceneRenderPass->m_mask)) {
        return ZE_RESULT_NO_ERROR;
    }
    // Built even when the instance has no material set, but put to use only after the set is known
    // to exist. It lives at function scope because selector may point at it until the end.
    PMaterialSelectorMaterialSet ownSelector(instance->m_materialSet);
    if (selector == nullptr) {
        if (instance->m_materialSet == nullptr) {
            // A mesh without segments (a node that only places others) asks
            // for no material: nothing to draw and nothing to report.
            if (instance->m_mesh->m_meshSegments.count() != 0) {
                logMissingMaterial(*instance);
            }
            return ZE_RESULT_NO_ERROR;
        }
        selector = &ownSelector;
    }
    // Asked for the current type alone, and before the palette is built, so that an instance with
    // nothing in this pass costs no matrix work.
    if (passesDrawnIn(*instance, *selector, &renderer.m_sceneRenderPass, 1) == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    // No scratch memory is offered here, so the entries lie in the object itself or in the ring
    // buffer. They are needed until storePreviousMatrices at the end.
    PScratchPalette palette(getMatrixPaletteCount(*instance), nullptr, 0);
    PRenderContext context;
    PResult result = beginInstanceDraw(renderer, *instance, instanceSegment, palette, context);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // Further draws of the instance with the same stamp reuse the bone palettes. A caller that
    // moves the bones has to pass a new stamp to have them updated.
    if (stamp != instance->m_skinPaletteStamp) {
        instance->m_skinPaletteStamp = stamp;
        result = updateBonePalettes(*instance, palette.entries());
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    PMesh* mesh = instance->m_mesh;
    for (std::uint32_t index = 0; index < mesh->m_meshSegments.count(); ++index) {
        PGeometry::PMeshSegment& segment = mesh->m_meshSegments[index];
        PMaterial* material = selector->selectMaterial(segment);
        if (material == nullptr) {
            logMissingMaterial(*instance);
            return ZE_RESULT_NO_ERROR;
        }
        // The index check has to come before setSegmentMatrices, which reads the palette at the
        // segment's matrix index without a test of its own.
        if (isSkippedByGameMaterial(*instance, material) || !checkSegmentIndices(*instance, segment, palette.count())) {
            continue;
        }
        setSegmentMatrices(context, *instance, segment);
        PShader* passData = nullptr;
        // No shader for this pass concerns this segment alone; the others may still have one.
        if (!findSegmentPassData(renderer, *instance, index, material, context, &passData)) {
            continue;
        }
        // Room is made segment by segment, so a large mesh need not fit in the remaining space as
        // a whole.
        result = drawSegment(renderer, context, *instance, index, material, passData, true);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // Comes last because setSegmentMatrices reads the previous matrices for every segment; storing
    // them earlier would make previous and current equal.
    storePreviousMatrices(*instance, palette.entries(), palette.count());
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
