// Dynamic meshes: geometry whose vertices and indices are produced anew for
// every draw. The base describes each segment's streams and sizes, builds
// the short-lived blocks of one draw, has the render interface place them
// and issues the draw; derived classes write the data.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/vertex_stream.h"

namespace Zizuz {

class PCluster;

namespace PRendering {
class PRenderInterface;
class PDynamicMeshInstance;
}  // namespace PRendering

namespace PGeometry {

class PMesh;
class PMeshSegment;

// Where a deferred fill signals its end: value goes into *word.
struct PFillCompletion {
    std::uint32_t* m_word = nullptr;
    std::uint32_t m_value = 0;
};

class PDynamicMesh : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    class PDynamicSegmentDesc : public PBase {
        ZIZUZ_REFLECTED_CLASS();

        std::uint32_t m_startStreamIndex = 0;
        std::uint32_t m_streamCount = 0;
        std::uint32_t m_elementCount = 0;
        // Positive: that many 32-bit indices; negative: its magnitude in
        // 16-bit indices; 0: drawn without indices.
        std::int32_t m_indexCount = 0;
    };

    PDynamicMesh() = default;
    PDynamicMesh(const PDynamicMesh&) = delete;
    PDynamicMesh& operator=(const PDynamicMesh&) = delete;
    // Frees the owned segment and stream arrays; the mesh is not touched.
    virtual ~PDynamicMesh();

    virtual PRendering::PDynamicMeshInstance* createInstance(PCluster* cluster,
                                                             PRendering::PDynamicMeshInstance* existing) = 0;
    // Places the segment's blocks (blockCount of them, null for groups not
    // drawn) in the render interface's dynamic geometry buffers and fills
    // them. 13 when the buffers are full.
    virtual PResult prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                                   std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                                   PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                   PIndexDataBlockD3D11* indexBlock);
    virtual bool drawSegment(PRendering::PRenderInterface* renderInterface, void* unused0, void* unused1,
                             PMeshSegment* meshSegment, PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                             PIndexDataBlockD3D11* indexBlock, std::uint32_t copy);
    virtual bool drawSegmentInstanced(PRendering::PRenderInterface* renderInterface, void* unused0, void* unused1,
                                      PMeshSegment* meshSegment, PDataBlockD3D11* const* blocks,
                                      std::uint32_t blockCount, PIndexDataBlockD3D11* indexBlock, std::uint32_t copy,
                                      std::uint32_t instanceCount);
    // Writes every non-null block at its m_cpuData and the indices at the
    // index block's; returns null when done, else the record of a running fill.
    virtual void* fillSegment(std::uint32_t segment, void* userData, PDataBlockD3D11* const* blocks,
                              std::uint32_t blockCount, PIndexDataBlockD3D11* indexBlock) = 0;
    virtual void fillSegmentDeferred(std::uint32_t segment, void* userData, PDataBlockD3D11* const* blocks,
                                     std::uint32_t blockCount, PIndexDataBlockD3D11* indexBlock,
                                     const PFillCompletion& completion) = 0;
    virtual void waitForFill(void* pending) = 0;

    void waitUntilUnused();
    // The segment's stream groups: its streams at offset 0.
    std::uint32_t getSegmentDataBlockCount(std::uint32_t segment) const;
    // Builds the transient blocks of one draw in storage (one per group,
    // getSegmentDataBlockCount of them); out[i] is block i when the shader
    // reads group i (any stream without a type, or of a type in inputs),
    // else null. Returns the number of groups.
    std::uint32_t createSegmentDataBlocks(PRenderDataType* const* inputs, std::uint32_t inputCount,
                                          std::uint32_t segment, PDataBlock* storage, PDataBlockD3D11** out);
    // The segment's index block of one draw: |m_indexCount| indices of 32
    // bits (positive) or 16 bits (negative). False for a segment without indices.
    bool createSegmentIndexBlock(std::uint32_t segment, PIndexDataBlock& block) const;

    PMesh* m_mesh = nullptr;
    PArray<PVertexStream> m_dynamicStreams;
    PArray<PDynamicSegmentDesc> m_segments;
    std::int32_t m_useCount = 0;

protected:
    // The segment's streams: null and 0 when the start lies outside.
    PVertexStream* segmentStreams(std::uint32_t segment, std::uint32_t* count) const;
};

}  // namespace PGeometry
}  // namespace Zizuz
