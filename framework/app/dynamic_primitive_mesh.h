// The program's dynamic mesh for primitives: four CPU copies of interleaved
// vertices and u16 indices that the main thread refills and publishes, and
// that the render thread de-interleaves into the engine's per-draw streams.
#pragma once

#include <cstdint>

#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "framework/app/primitive_layout.h"

class FDynamicMesh : public Zizuz::PGeometry::PDynamicMesh {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kCopyCount = 4;

    FDynamicMesh() = default;
    ~FDynamicMesh() override;

    // Stores the layout, builds the stream declaration and the segment the
    // draw path reads, allocates the four vertex copies and (for an index
    // capacity above 0) the four index copies. 13 when an allocation fails
    // (nothing kept), 5 for undefined layout bits.
    Zizuz::PResult create(std::uint32_t layoutFlags, std::uint32_t vertexCapacity, std::uint32_t indexCapacity);

    Zizuz::PRendering::PDynamicMeshInstance* createInstance(Zizuz::PCluster* cluster,
                                                            Zizuz::PRendering::PDynamicMeshInstance* existing) override;
    // The render thread's fill: under the lock, from the render slot, the
    // indices (widened for a 32-bit block) and every stream the draw reads.
    void* fillSegment(std::uint32_t segment, void* userData, Zizuz::PGeometry::PDataBlockD3D11* const* blocks,
                      std::uint32_t blockCount, Zizuz::PGeometry::PIndexDataBlockD3D11* indexBlock) override;
    // The same, then the completion record is signalled.
    void fillSegmentDeferred(std::uint32_t segment, void* userData, Zizuz::PGeometry::PDataBlockD3D11* const* blocks,
                             std::uint32_t blockCount, Zizuz::PGeometry::PIndexDataBlockD3D11* indexBlock,
                             const Zizuz::PGeometry::PFillCompletion& completion) override;
    void waitForFill(void*) override {}

    // The main thread's refill of the write slot (the caller holds the
    // primitive mutex). Counts above the capacities are cut to them.
    void refill(const void* vertices, std::uint32_t vertexCount, const std::uint16_t* indices, std::uint32_t indexCount);
    // When a copy was filled since the last publish: the render slot becomes
    // the write slot and the write slot moves on. True when it published.
    bool publish();

    void lock();
    void unlock();

    std::uint32_t m_layoutFlags = 0;
    std::uint32_t m_stride = 0;
    std::uint32_t m_streamCount = 0;
    FPrimitiveAttribute m_declaration[kPrimitiveMaxStreams] = {};
    std::uint32_t m_vertexCapacity = 0;
    std::uint32_t m_indexCapacity = 0;
    std::uint8_t* m_vertexCopies[kCopyCount] = {};
    std::uint32_t m_vertexCounts[kCopyCount] = {};
    std::uint16_t* m_indexCopies[kCopyCount] = {};
    std::uint32_t m_indexCounts[kCopyCount] = {};
    std::uint32_t m_writeSlot = 0;
    std::uint32_t m_renderSlot = 0;
    std::uint8_t m_dirty = 0;
    std::uint32_t m_lock = 0;

private:
    void freeCopies();

    Zizuz::PGeometry::PVertexStream m_streams[kPrimitiveMaxStreams];
    PDynamicSegmentDesc m_segment;
};

class FDynamicMeshInstance : public Zizuz::PRendering::PDynamicMeshInstance {
    ZIZUZ_REFLECTED_CLASS();

    explicit FDynamicMeshInstance(FDynamicMesh* mesh);
    ~FDynamicMeshInstance() override = default;

    // One byte of draw data, which nothing reads: the fill takes the mesh's
    // published copy.
    std::uint32_t getDrawDataSize(const Zizuz::PRendering::PRenderContext* context) override;
    void writeDrawData(void* destination, const Zizuz::PRendering::PRenderContext* context) override;
};
