// Dynamic meshes: the transient blocks of one draw, their placement and the draw.
#include "engine/geometry/dynamic_mesh.h"

#include <atomic>

#include "engine/core/data_member_registration.h"
#include "engine/core/data_type.h"
#include "engine/core/thread.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/mesh.h"

namespace Zizuz {
namespace PGeometry {
namespace {

// Stream groups one segment may have; the draw path keeps its tables on the stack.
constexpr std::uint32_t kMaxSegmentGroups = 16;

// Compares descriptor addresses, not contents, so both sides must refer to the same type object.
// An empty input list gives false.
bool isInput(const PRenderDataType* type, PRenderDataType* const* inputs, std::uint32_t inputCount) {
    for (std::uint32_t index = 0; index < inputCount; ++index) {
        if (inputs[index] == type) {
            return true;
        }
    }
    return false;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(PDynamicMesh::PDynamicSegmentDesc, PClassDescriptorConcrete, Zizuz::PBase, "PDynamicSegmentDesc")
void PDynamicMesh::PDynamicSegmentDesc::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PDynamicSegmentDesc, m_startStreamIndex, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PDynamicSegmentDesc, m_streamCount, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PDynamicSegmentDesc, m_elementCount, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PDynamicSegmentDesc, m_indexCount, PClassMember::kFlagHidden);
}

ZIZUZ_DEFINE_CLASS(PDynamicMesh, PClassDescriptorAbstract, Zizuz::PBase, "PDynamicMesh")
void PDynamicMesh::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PDynamicMesh, m_dynamicStreams, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(PDynamicMesh, m_segments, 0);
    ZIZUZ_DATA_MEMBER(PDynamicMesh, m_mesh, PClassMember::kFlagHidden);
}

// Does not look at m_useCount; waiting for users to finish is the separate job of waitUntilUnused.
PDynamicMesh::~PDynamicMesh() {
    m_segments.reset();
    m_dynamicStreams.reset();
}

// Polls with a sleep between tries and returns at once when the count is zero or below. The
// acquire load makes a user's writes visible here if that user lowered the count with release
// order. While threads share the count, they must all access it atomically, since the field itself
// is a plain integer. New uses are not blocked, so the caller must have stopped them.
void PDynamicMesh::waitUntilUnused() {
    std::atomic_ref<std::int32_t> useCount(m_useCount);
    while (useCount.load(std::memory_order_acquire) > 0) {
        Zizuz::sleep(1);
    }
}

// Finds the run of streams belonging to a segment and sets count in every case; a bad segment or
// start index gives null and 0. The pointer leads into m_dynamicStreams, so it lasts only as long
// as that array's storage. With 10 streams, a start of 8 and a stated count of 5, the run is cut
// to 2. Comparing with what remains avoids adding start and count, which could wrap.
PVertexStream* PDynamicMesh::segmentStreams(std::uint32_t segment, std::uint32_t* count) const {
    *count = 0;
    if (segment >= m_segments.count()) {
        return nullptr;
    }
    const PDynamicSegmentDesc& desc = m_segments[segment];
    const std::uint32_t total = m_dynamicStreams.count();
    if (desc.m_startStreamIndex >= total) {
        return nullptr;
    }
    // Descriptions come from clusters: keep the run inside the stream list.
    const std::uint32_t available = total - desc.m_startStreamIndex;
    *count = desc.m_streamCount < available ? desc.m_streamCount : available;
    return m_dynamicStreams.m_els + desc.m_startStreamIndex;
}

// A stream at offset 0 opens a new group, and each group becomes one data block. Offsets 0, 12, 0,
// 0, 8 make 3 groups. Callers can use the result to size the arrays for createSegmentDataBlocks,
// which splits the run by the same rule.
std::uint32_t PDynamicMesh::getSegmentDataBlockCount(std::uint32_t segment) const {
    std::uint32_t count = 0;
    PVertexStream* streams = segmentStreams(segment, &count);
    std::uint32_t groups = 0;
    for (std::uint32_t index = 0; index < count; ++index) {
        groups += streams[index].m_offset == 0 ? 1 : 0;
    }
    return groups;
}

// Describes one block per stream group without giving it memory; prepareSegment requests that
// later. Both storage and out need a slot for every group. A group that no input asks for gets
// null in out but keeps its index, so later steps can still match blocks to groups by counting.
std::uint32_t PDynamicMesh::createSegmentDataBlocks(PRenderDataType* const* inputs, std::uint32_t inputCount,
                                                    std::uint32_t segment, PDataBlock* storage,
                                                    PDataBlockD3D11** out) {
    std::uint32_t count = 0;
    PVertexStream* streams = segmentStreams(segment, &count);
    const std::uint32_t elementCount = streams != nullptr ? m_segments[segment].m_elementCount : 0;
    std::uint32_t group = 0;
    std::uint32_t first = 0;
    // Streams ahead of the first offset 0 belong to no group and are skipped, in agreement with
    // getSegmentDataBlockCount.
    while (first < count && streams[first].m_offset != 0) {
        ++first;
    }
    while (first < count) {
        std::uint32_t end = first + 1;
        while (end < count && streams[end].m_offset != 0) {
            ++end;
        }
        bool needed = false;
        for (std::uint32_t index = first; index < end; ++index) {
            const PRenderDataType* type = streams[index].m_renderDataType;
            // A stream without a type cannot be matched against the inputs, so its group is kept.
            needed = needed || type == nullptr || isInput(type, inputs, inputCount);
        }
        PDataBlock& block = storage[group];
        if (block.m_buffers.count() != 1) {
            block.setBufferCount(1);
        }
        block.m_memoryType = 2;
        // The block borrows the mesh's own stream entries. The kNotOwned bit in the count keeps it
        // from freeing them, and the block must not be used after m_dynamicStreams is released.
        block.m_streams.adopt(streams + first, (end - first) | PArray<PVertexStream>::kNotOwned);
        if (needed) {
            // The stride is where the last stream ends, so a group must list the stream that
            // reaches furthest last. A last offset of 24 with an 8-byte type gives 32 bytes, and
            // 100 elements then need 3200.
            const PVertexStream& last = streams[end - 1];
            const std::uint32_t stride = last.m_offset + getDataTypeSize(last.m_type);
            block.m_dataSize = stride * elementCount;
            block.m_cpuData = nullptr;
            block.m_mapState = PDataBlockBase::kMapTransient;
            block.m_stride = stride;
            block.m_elementCount = elementCount;
            out[group] = &block;
        } else {
            out[group] = nullptr;
        }
        ++group;
        first = end;
    }
    return group;
}

// The sign of m_indexCount selects the index width: 300 means 300 indices of 32 bits (1200 bytes),
// -300 means 300 of 16 bits (600 bytes). Zero means no indices; the block is then left untouched
// and false is returned.
bool PDynamicMesh::createSegmentIndexBlock(std::uint32_t segment, PIndexDataBlock& block) const {
    if (segment >= m_segments.count() || m_segments[segment].m_indexCount == 0) {
        return false;
    }
    const std::int32_t indexCount = m_segments[segment].m_indexCount;
    if (block.m_buffers.count() != 1) {
        block.setBufferCount(1);
    }
    const bool wide = indexCount > 0;
    // Negating after the cast to unsigned stays well defined even for the lowest 32-bit value,
    // whose signed negation would overflow.
    block.m_elementCount = wide ? static_cast<std::uint32_t>(indexCount) : 0u - static_cast<std::uint32_t>(indexCount);
    block.m_type = wide ? PIndexDataBlockBase::kIndex32 : PIndexDataBlockBase::kIndex16;
    block.m_dataSize = block.m_elementCount * (wide ? 4u : 2u);
    block.m_cpuData = nullptr;
    block.m_mapState = PDataBlockBase::kMapTransient;
    return true;
}

// Places the blocks in transient memory, then lets fillSegment write them. The order matters,
// since the blocks carry no memory before the allocation. Both results are cleared first, so an
// early error return leaves null and 0.
PResult PDynamicMesh::prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                                     std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                                     PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                     PIndexDataBlockD3D11* indexBlock) {
    *fillResult = nullptr;
    *instanceCount = 0;
    if (blockCount > kMaxSegmentGroups) {
        return ZE_RESULT_ARGUMENT_OUT_OF_RANGE;
    }
    PDataBlockD3D11* present[kMaxSegmentGroups] = {};
    PDataBlockD3D11* placed[kMaxSegmentGroups] = {};
    std::uint32_t placedCount = 0;
    for (std::uint32_t index = 0; index < blockCount; ++index) {
        if (blocks[index] != nullptr && blocks[index]->m_dataSize != 0) {
            // The present table keeps group positions while placed is packed for the allocator:
            // blocks A, null, C give present A, null, C and placed A, C. Blocks of size 0 are
            // treated as absent.
            present[index] = blocks[index];
            placed[placedCount++] = blocks[index];
        }
    }
    // The test is on blockCount, so a segment whose groups are all absent still gets its index
    // block allocated. With no groups the allocation is skipped, and renderInterface may be null.
    if (blockCount != 0) {
        if (renderInterface == nullptr) {
            return ZE_RESULT_NULL_POINTER_ARGUMENT;
        }
        PResult result = renderInterface->allocateTransientGeometry(PRendering::PRenderInterface::kGroupDynamic, placed,
                                                                   placedCount, indexBlock);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    // The instance count comes from the first present group whose first
    // stream advances per instance.
    PDataBlockD3D11* chosen = nullptr;
    std::uint32_t streamCount = 0;
    PVertexStream* streams = segmentStreams(segment, &streamCount);
    std::uint32_t group = 0;
    for (std::uint32_t index = 0; index < streamCount && chosen == nullptr; ++index) {
        if (streams[index].m_offset != 0) {
            continue;
        }
        if (group < blockCount && present[group] != nullptr && streams[index].m_renderDataType != nullptr &&
            streams[index].m_renderDataType->m_perInstance != 0) {
            chosen = present[group];
        }
        // Counted for absent groups too; otherwise the index would drift away from the one
        // createSegmentDataBlocks assigned.
        ++group;
    }
    *fillResult = fillSegment(segment, userData, present, blockCount, indexBlock);
    // Read after fillSegment, so a count changed during the fill is the one reported. Without a
    // per-instance group it stays 0.
    if (chosen != nullptr) {
        *instanceCount = chosen->m_elementCount;
    }
    return ZE_RESULT_NO_ERROR;
}

namespace {

// Skips absent and empty blocks; if nothing is left the result is 0, and the unindexed draws are
// issued with no vertices.
std::uint32_t firstVertexCount(PDataBlockD3D11* const* blocks, std::uint32_t blockCount) {
    for (std::uint32_t index = 0; index < blockCount; ++index) {
        if (blocks[index] != nullptr && blocks[index]->m_elementCount != 0) {
            return blocks[index]->m_elementCount;
        }
    }
    return 0;
}

}  // namespace

// Index data decides the path: with an index block its element count drives the draw and copy is
// passed along, otherwise the vertex count comes from the blocks and copy is not used. A null
// interface or mesh segment gives false.
bool PDynamicMesh::drawSegment(PRendering::PRenderInterface* renderInterface, void*, void*, PMeshSegment* meshSegment,
                               PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                               PIndexDataBlockD3D11* indexBlock, std::uint32_t copy) {
    if (renderInterface == nullptr || meshSegment == nullptr) {
        return false;
    }
    if (indexBlock != nullptr) {
        return renderInterface->drawIndexedPrimitives(meshSegment->m_primitiveType, indexBlock->m_elementCount,
                                                      indexBlock, copy, 0);
    }
    return renderInterface->draw(meshSegment->m_primitiveType, 0, firstVertexCount(blocks, blockCount));
}

// Takes the same two paths as drawSegment. The instance count is passed on unchecked, so a caller
// using prepareSegment's result must expect 0 when no group advances per instance.
bool PDynamicMesh::drawSegmentInstanced(PRendering::PRenderInterface* renderInterface, void*, void*,
                                        PMeshSegment* meshSegment, PDataBlockD3D11* const* blocks,
                                        std::uint32_t blockCount, PIndexDataBlockD3D11* indexBlock,
                                        std::uint32_t copy, std::uint32_t instanceCount) {
    if (renderInterface == nullptr || meshSegment == nullptr) {
        return false;
    }
    if (indexBlock != nullptr) {
        return renderInterface->drawIndexedInstanced(meshSegment->m_primitiveType, indexBlock->m_elementCount,
                                                     indexBlock, copy, instanceCount);
    }
    return renderInterface->drawInstanced(meshSegment->m_primitiveType, 0, firstVertexCount(blocks, blockCount),
                                          instanceCount);
}

}  // namespace PGeometry
}  // namespace Zizuz
