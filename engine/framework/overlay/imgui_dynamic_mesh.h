// The overlay's geometry: a dynamic mesh of one segment (positions, colours
// and texture coordinates, each in a block of its own, 16-bit indices) that
// draws the overlay library's draw data, and the mesh instance that packs
// that data into the renderer's per-frame block.
//
// The packet: a 32-byte header (vertex, index and command totals at bytes
// 16, 20 and 24; the word at byte 8 cleared once drawn), then every command
// (48 bytes), every vertex (20 bytes) and every index (16 bits, rebased to
// the packet's vertex area), draw lists in order.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/rendering/dynamic_mesh_instance.h"

namespace Zizuz {
namespace PFramework {
namespace PImGuiInternal {

struct PImGuiPacketHeader {
    std::uint8_t m_reserved[8];
    std::uint32_t m_drawPending;
    std::uint32_t m_reserved2;
    std::uint32_t m_vertexCount;
    std::uint32_t m_indexCount;
    std::uint32_t m_commandCount;
    std::uint32_t m_reserved3;
};
static_assert(sizeof(PImGuiPacketHeader) == 32, "the packet header is 32 bytes");

struct PImGuiCommand {
    std::uint32_t m_elementCount;
    float m_clipRect[4];
    void* m_textureId;
    void* m_userCallback;
    void* m_userCallbackData;
};
static_assert(sizeof(PImGuiCommand) == 48, "a command record is 48 bytes");

struct PImGuiVertex {
    float m_position[2];
    float m_uv[2];
    std::uint8_t m_colour[4];
};
static_assert(sizeof(PImGuiVertex) == 20, "a vertex is 20 bytes");

class PImGuiDynamicMesh : public PGeometry::PDynamicMesh {
public:
    static constexpr std::uint32_t kElementCount = 20000;

    // One segment of the three streams, in static storage the mesh does not own.
    PImGuiDynamicMesh();
    ~PImGuiDynamicMesh() override = default;

    PRendering::PDynamicMeshInstance* createInstance(PCluster* cluster,
                                                     PRendering::PDynamicMeshInstance* existing) override;
    // Sizes the blocks for the packet's vertices and indices, then places them.
    PResult prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                           std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                           PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                           PGeometry::PIndexDataBlockD3D11* indexBlock) override;
    // One scissor and one indexed draw per command of the packet the last
    // fill remembered; false without one.
    bool drawSegment(PRendering::PRenderInterface* renderInterface, void* unused0, void* unused1,
                     PGeometry::PMeshSegment* meshSegment, PGeometry::PDataBlockD3D11* const* blocks,
                     std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock,
                     std::uint32_t copy) override;
    // Writes positions, colours (as floats of 0 to 1), texture coordinates
    // and indices, and remembers the packet for the draw.
    void* fillSegment(std::uint32_t segment, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                      std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock) override;
    // Fills at once.
    void fillSegmentDeferred(std::uint32_t segment, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                             std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock,
                             const PGeometry::PFillCompletion& completion) override;
    void waitForFill(void*) override {}

    // The packet between its fill and its draw.
    std::uint8_t* m_packet = nullptr;
};

class PImGuiDynamicMeshInstance : public PRendering::PDynamicMeshInstance {
public:
    explicit PImGuiDynamicMeshInstance(PImGuiDynamicMesh* mesh)
        : PDynamicMeshInstance(PDynamicMeshInstance::getStaticClassDescriptor(), mesh) {}

    // The packet's size for the library's current draw data; 0 when there
    // is nothing to draw.
    std::uint32_t getDrawDataSize(const PRendering::PRenderContext* context) override;
    void writeDrawData(void* block, const PRendering::PRenderContext* context) override;
    // 0; 1 without a buffer, 21 without valid draw data. Lists whose indices
    // would pass 16 bits are left out (logged once while frames stay over).
    PResult writePacket(void* buffer);

private:
    std::atomic<bool> m_overLimit{false};
};

PImGuiDynamicMesh& getImGuiDynamicMesh();
PImGuiDynamicMeshInstance& getImGuiDynamicMeshInstance();

}  // namespace PImGuiInternal
}  // namespace PFramework
}  // namespace Zizuz
