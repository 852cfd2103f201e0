// The primitive dynamic mesh: its copies, the main thread's refill and
// publish, and the render thread's de-interleaving fill.
#include "framework/app/dynamic_primitive_mesh.h"

#include <atomic>
#include <cstring>
#include <new>

#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/cluster.h"
#include "engine/core/memory_base.h"
#include "engine/core/thread.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"

namespace {

// Instances placed by a cluster without a mesh of their own: the class
// default of the mesh, so reflection can build one.
bool constructOverDefaultMesh(void* objectStart) {
    auto* mesh = static_cast<FDynamicMesh*>(
        Zizuz::PClassDescriptor::getDefaultInstance(FDynamicMesh::getStaticClassDescriptor()));
    // With no default mesh, nothing is constructed at objectStart and the caller gets false.
    if (mesh == nullptr) {
        return false;
    }
    ::new (objectStart) FDynamicMeshInstance(mesh);
    return true;
}

// Gathers one attribute out of interleaved vertices into a tightly packed stream. With stride 24,
// offset 12 and size 12 it reads at bytes 12, 36 and 60 and moves the output on by 3 floats each
// time. The attribute's size must be a multiple of 4, or the output would advance by less than was
// copied.
void fillStream(float* out, const std::uint8_t* vertices, std::uint32_t stride, const FPrimitiveAttribute& attribute,
                std::uint32_t count) {
    const std::uint32_t floats = attribute.size / 4;
    const std::uint8_t* source = vertices + attribute.offset;
    for (std::uint32_t vertex = 0; vertex < count; ++vertex, source += stride, out += floats) {
        std::memcpy(out, source, attribute.size);
    }
}

}  // namespace

ZIZUZ_DEFINE_CLASS(FDynamicMesh, PClassDescriptorConcrete, Zizuz::PGeometry::PDynamicMesh, "FDynamicMesh")
void FDynamicMesh::describeClass(Zizuz::PClassDescriptor*) {}

// An instance cannot exist without a mesh, so the class is registered without a default
// constructor and gets the function above instead.
ZIZUZ_DEFINE_CLASS(FDynamicMeshInstance, PClassDescriptorWithoutDefaultConstructor,
                   Zizuz::PRendering::PDynamicMeshInstance, "FDynamicMeshInstance", &constructOverDefaultMesh)
void FDynamicMeshInstance::describeClass(Zizuz::PClassDescriptor*) {}

FDynamicMeshInstance::FDynamicMeshInstance(FDynamicMesh* mesh)
    : PDynamicMeshInstance(getStaticClassDescriptor(), mesh) {}

std::uint32_t FDynamicMeshInstance::getDrawDataSize(const Zizuz::PRendering::PRenderContext*) { return 1; }

void FDynamicMeshInstance::writeDrawData(void*, const Zizuz::PRendering::PRenderContext*) {}

// The wait must come first, because a fill still running would read the copies being freed.
FDynamicMesh::~FDynamicMesh() {
    waitUntilUnused();
    freeCopies();
}

// Clearing the pointers and counts lets create and the destructor both call this without freeing a
// block twice.
void FDynamicMesh::freeCopies() {
    for (std::uint32_t copy = 0; copy < kCopyCount; ++copy) {
        Zizuz::PMemoryBase::operator delete(m_vertexCopies[copy]);
        Zizuz::PMemoryBase::operator delete(m_indexCopies[copy]);
        m_vertexCopies[copy] = nullptr;
        m_indexCopies[copy] = nullptr;
        m_vertexCounts[copy] = 0;
        m_indexCounts[copy] = 0;
    }
}

// May be called again to change the layout or capacities. It frees the old copies without taking
// the lock, so no refill or fill may be running.
Zizuz::PResult FDynamicMesh::create(std::uint32_t layoutFlags, std::uint32_t vertexCapacity,
                                    std::uint32_t indexCapacity) {
    // Unknown layout bits are refused before the existing copies are touched.
    if ((layoutFlags & ~kPrimitiveDefinedBits) != 0) {
        return Zizuz::ZE_RESULT_INVALID_ARGUMENT;
    }
    freeCopies();
    m_segments.reset();
    m_dynamicStreams.reset();
    m_layoutFlags = layoutFlags;
    m_streamCount = primitiveLayoutAttributes(layoutFlags, m_declaration);
    m_stride = primitiveLayoutStride(layoutFlags);
    m_vertexCapacity = vertexCapacity;
    m_indexCapacity = indexCapacity;
    for (std::uint32_t copy = 0; copy < kCopyCount; ++copy) {
        const std::uint64_t vertexBytes = std::uint64_t{vertexCapacity} * m_stride;
        // An empty buffer still gets 16 bytes, so a null pointer below can only mean that the
        // allocation failed. Index copies, by contrast, stay null when the capacity is 0, and
        // fillSegment tests for that.
        m_vertexCopies[copy] = static_cast<std::uint8_t*>(Zizuz::memAlignedAlloc(vertexBytes == 0 ? 16 : vertexBytes, 16));
        if (indexCapacity != 0) {
            m_indexCopies[copy] =
                static_cast<std::uint16_t*>(Zizuz::memAlignedAlloc(std::uint64_t{indexCapacity} * 2, 16));
        }
        // A failure part of the way through releases the copies made so far, so the mesh holds
        // either all of its copies or none.
        if (m_vertexCopies[copy] == nullptr || (indexCapacity != 0 && m_indexCopies[copy] == nullptr)) {
            freeCopies();
            return Zizuz::ZE_RESULT_OUT_OF_MEMORY;
        }
    }
    // Every stream is a block of its own (offset 0), in bit order.
    for (std::uint32_t stream = 0; stream < m_streamCount; ++stream) {
        m_streams[stream].m_offset = 0;
        m_streams[stream].m_renderDataType = m_declaration[stream].semantic;
        m_streams[stream].m_type = m_declaration[stream].componentKind;
        m_streams[stream].m_streamSet = m_declaration[stream].semanticIndex;
    }
    m_segment.m_startStreamIndex = 0;
    m_segment.m_streamCount = m_streamCount;
    m_segment.m_elementCount = vertexCapacity;
    m_segment.m_indexCount = -static_cast<std::int32_t>(indexCapacity);
    // Both arrays borrow members of this object and are marked as not owning them, so the mesh
    // must stay at its address while they are in use.
    m_dynamicStreams.adopt(m_streams, m_streamCount | Zizuz::PArray<Zizuz::PGeometry::PVertexStream>::kNotOwned);
    m_segments.adopt(&m_segment, 1 | Zizuz::PArray<PDynamicSegmentDesc>::kNotOwned);
    // The render slot starts apart from the write slot, so the render
    // thread never reads the copy that the first refill writes.
    m_writeSlot = 1;
    m_renderSlot = 0;
    m_dirty = 0;
    return Zizuz::ZE_RESULT_NO_ERROR;
}

Zizuz::PRendering::PDynamicMeshInstance* FDynamicMesh::createInstance(Zizuz::PCluster* cluster,
                                                                      Zizuz::PRendering::PDynamicMeshInstance*) {
    // Without a cluster the instance is an ordinary heap object. With one it is built inside
    // storage the cluster handed out, so it must not be passed to delete. Null is returned when
    // the cluster has no room to give.
    if (cluster == nullptr) {
        return new FDynamicMeshInstance(this);
    }
    Zizuz::PClassDescriptor* descriptor = FDynamicMeshInstance::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster->allocateInstances(1, descriptor, 0);
    if (list == nullptr) {
        return nullptr;
    }
    return ::new (descriptor->objectStart(list->m_firstInstance)) FDynamicMeshInstance(this);
}

// Not recursive: a thread that already holds the lock would wait for itself. The acquire here
// pairs with the release in unlock, so the new holder sees what the last one wrote.
void FDynamicMesh::lock() {
    std::atomic_ref<std::uint32_t> word(m_lock);
    std::uint32_t expected = 0;
    while (!word.compare_exchange_strong(expected, 1, std::memory_order_acquire)) {
        // A failed exchange stores the value it found, 1, in expected. Without this reset the next
        // try would compare 1 with 1 and succeed while another thread holds the lock.
        expected = 0;
        Zizuz::sleep(1);
    }
}

// Call it only while holding the lock; the first exchange then returns 1 and the loop body never
// runs.
void FDynamicMesh::unlock() {
    std::atomic_ref<std::uint32_t> word(m_lock);
    while (word.exchange(0, std::memory_order_release) != 1) {
        Zizuz::sleep(1);
    }
}

// Fills the write slot and marks it for publish; a second refill before publish overwrites the
// same slot. The slot's own data is written without the lock, since fillSegment reads only the
// render slot, which differs from it. Refill and publish must run on the same thread.
void FDynamicMesh::refill(const void* vertices, std::uint32_t vertexCount, const std::uint16_t* indices,
                          std::uint32_t indexCount) {
    // Counts beyond the capacity are cut, which keeps the copies below within their buffers. With
    // an index capacity of 0 the count becomes 0 and the null index copies are not touched.
    vertexCount = vertexCount < m_vertexCapacity ? vertexCount : m_vertexCapacity;
    indexCount = indexCount < m_indexCapacity ? indexCount : m_indexCapacity;
    const std::uint32_t slot = m_writeSlot;
    if (vertices != nullptr && vertexCount != 0) {
        std::memcpy(m_vertexCopies[slot], vertices, std::size_t{vertexCount} * m_stride);
    }
    // Null vertices empty the slot whatever count was passed. Missing indices, by contrast, leave
    // the slot's earlier indices and count in place.
    m_vertexCounts[slot] = vertices != nullptr ? vertexCount : 0;
    if (indices != nullptr && indexCount != 0) {
        std::memcpy(m_indexCopies[slot], indices, std::size_t{indexCount} * 2);
        m_indexCounts[slot] = indexCount;
        // Copies still without indices get these too, so a later refill
        // without indices draws with valid ones. The render slot may be one
        // of them: under the lock.
        lock();
        // Visits the three other slots, wrapping at 4: from slot 1 it goes to 2, 3 and 0. Only a
        // count of 0 is filled, so slots with indices of their own keep them.
        for (const std::uint32_t step : {1u, 2u, 3u}) {
            const std::uint32_t other = (slot + step) & 3u;
            if (m_indexCounts[other] == 0) {
                std::memcpy(m_indexCopies[other], indices, std::size_t{indexCount} * 2);
                m_indexCounts[other] = indexCount;
            }
        }
        unlock();
    }
    m_dirty = 1;
}

// Hands the refilled slot to the render thread; without a new refill the render slot stays and the
// result is false.
bool FDynamicMesh::publish() {
    if (m_dirty == 0) {
        return false;
    }
    m_dirty = 0;
    lock();
    // The write slot stays one ahead of the render slot: 1 and 0 become 2 and 1, and after write
    // slot 3 comes 0. Both change under the lock, so a fill sees the slot from before or after the
    // step.
    m_renderSlot = m_writeSlot;
    m_writeSlot = (m_writeSlot + 1) & 3u;
    unlock();
    return true;
}

void* FDynamicMesh::fillSegment(std::uint32_t, void*, Zizuz::PGeometry::PDataBlockD3D11* const* blocks,
                                std::uint32_t blockCount, Zizuz::PGeometry::PIndexDataBlockD3D11* indexBlock) {
    // Held until the copying ends, so publish cannot move the slots on and let a later refill
    // overwrite the copy being read.
    lock();
    const std::uint32_t slot = m_renderSlot;
    if (indexBlock != nullptr && indexBlock->m_cpuData != nullptr && m_indexCopies[slot] != nullptr) {
        const std::uint32_t count = m_indexCounts[slot];
        // The copies are 16-bit, so a 32-bit block needs each index widened; a plain copy would
        // pack two indices into one element.
        if (indexBlock->m_type == Zizuz::PGeometry::PIndexDataBlockBase::kIndex32) {
            auto* out = static_cast<std::uint32_t*>(indexBlock->m_cpuData);
            for (std::uint32_t index = 0; index < count; ++index) {
                out[index] = m_indexCopies[slot][index];
            }
        } else {
            std::memcpy(indexBlock->m_cpuData, m_indexCopies[slot], std::size_t{count} * 2);
        }
        indexBlock->m_elementCount = count;
    }
    // Blocks pair with the declaration's streams by position, and surplus ones on either side are
    // ignored.
    const std::uint32_t streams = blockCount < m_streamCount ? blockCount : m_streamCount;
    for (std::uint32_t stream = 0; stream < streams; ++stream) {
        Zizuz::PGeometry::PDataBlockD3D11* block = blocks[stream];
        if (block == nullptr || block->m_cpuData == nullptr) {
            continue;
        }
        // The count was clamped to the vertex capacity, the element count that create gave the
        // segment.
        fillStream(static_cast<float*>(block->m_cpuData), m_vertexCopies[slot], m_stride, m_declaration[stream],
                   m_vertexCounts[slot]);
        block->m_elementCount = m_vertexCounts[slot];
    }
    unlock();
    return nullptr;
}

void FDynamicMesh::fillSegmentDeferred(std::uint32_t segment, void* userData,
                                       Zizuz::PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                       Zizuz::PGeometry::PIndexDataBlockD3D11* indexBlock,
                                       const Zizuz::PGeometry::PFillCompletion& completion) {
    // The fill runs at once on the calling thread, so it is finished before the completion word is
    // written. The release store lets a thread that reads the value with acquire also see the
    // filled blocks.
    fillSegment(segment, userData, blocks, blockCount, indexBlock);
    if (completion.m_word != nullptr) {
        std::atomic_ref<std::uint32_t>(*completion.m_word).store(completion.m_value, std::memory_order_release);
    }
}
