// The overlay's dynamic mesh and mesh instance: the packet of the library's
// draw data, its fill into the placed blocks and its scissored draws.
#include "engine/framework/overlay/imgui_dynamic_mesh.h"

#include <imgui.h>

#include <atomic>
#include <cstddef>
#include <cstring>

#include "engine/core/log.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/overlay/overlay_context.h"
#include "engine/geometry/render_data_type.h"

namespace Zizuz {
namespace PFramework {
namespace PImGuiInternal {

namespace {

// writePacket copies whole vertex arrays byte for byte and rewrites each index as 16 bits, so a
// library built with other sizes must not compile. Only sizes are compared here, so the order of
// the fields has to be kept in step by hand.
static_assert(sizeof(ImDrawVert) == sizeof(PImGuiVertex) && sizeof(ImDrawIdx) == 2,
              "the library's vertices are 20 bytes and its indices 16 bits");

constexpr std::uint32_t kTriangleList = 2;
// A 16-bit index reaches 0 to 65535, which makes 65536 the most vertices one packet can address.
constexpr std::uint32_t kIndexLimit = 65536;
constexpr std::uint8_t kTwoFloats = 1;
constexpr std::uint8_t kFourFloats = 3;

// Static because the mesh refers to these arrays without owning them. They are shared by all
// meshes of this class, and each construction writes the same values again.
PGeometry::PVertexStream s_streams[3];
PGeometry::PDynamicMesh::PDynamicSegmentDesc s_segments[1];

struct Totals {
    std::uint32_t vertices = 0;
    std::uint32_t indices = 0;
    std::uint32_t commands = 0;
};

// The draw data of the last finished overlay frame, or null.
const ImDrawData* drawData() {
    // The library needs a current context before its draw data may be asked for.
    if (ImGui::GetCurrentContext() == nullptr) {
        return nullptr;
    }
    const ImDrawData* data = ImGui::GetDrawData();
    // The data is valid only between the library's render call and its next new frame, so an
    // unfinished frame counts as nothing to draw.
    return data != nullptr && data->Valid ? data : nullptr;
}

// Counts all lists, including those writePacket may leave out at the index limit, so a size based
// on it is an upper bound.
Totals totalsOf(const ImDrawData& data) {
    Totals totals;
    for (int list = 0; list < data.CmdListsCount; ++list) {
        const ImDrawList* drawList = data.CmdLists[list];
        totals.vertices += static_cast<std::uint32_t>(drawList->VtxBuffer.Size);
        totals.indices += static_cast<std::uint32_t>(drawList->IdxBuffer.Size);
        totals.commands += static_cast<std::uint32_t>(drawList->CmdBuffer.Size);
    }
    return totals;
}

PImGuiPacketHeader readHeader(const std::uint8_t* packet) {
    PImGuiPacketHeader header;
    // The packet is plain bytes in a block handed in by the caller. Copying the header out avoids
    // relying on the block's alignment.
    std::memcpy(&header, packet, sizeof(header));
    return header;
}

// The packet is laid out as header, commands, vertices, indices, with no gaps. With 2 commands and
// 4 vertices, the vertices start two PImGuiCommand sizes after the header and the indices 80 bytes
// after that. writePacket works out the same positions itself, so a change here must be made there
// too.
const std::uint8_t* commandsOf(const std::uint8_t* packet) { return packet + sizeof(PImGuiPacketHeader); }
const std::uint8_t* verticesOf(const std::uint8_t* packet, const PImGuiPacketHeader& header) {
    return commandsOf(packet) + std::size_t{header.m_commandCount} * sizeof(PImGuiCommand);
}
const std::uint8_t* indicesOf(const std::uint8_t* packet, const PImGuiPacketHeader& header) {
    return verticesOf(packet, header) + std::size_t{header.m_vertexCount} * sizeof(PImGuiVertex);
}

// Truncated towards zero; what does not fit 32 bits becomes the smallest value.
std::int64_t toInteger(float value) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // Converting such a value directly would be undefined. As examples, -1.9 gives -1 and
    // 3000000000 gives -2147483648.
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
        return -2147483648LL;
    }
    return static_cast<std::int64_t>(static_cast<std::int32_t>(value));
}

std::int64_t clampTo(std::int64_t value, std::int64_t low, std::int64_t high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

PImGuiDynamicMesh::PImGuiDynamicMesh() {
    PGeometry::PRenderDataType* types[3] = {&PGeometry::g_renderDataTypeVertex, &PGeometry::g_renderDataTypeColor,
                                           &PGeometry::g_renderDataTypeST};
    // These must agree with what fillSegment writes per vertex: two floats of position, four of
    // colour, two of texture coordinates.
    const std::uint8_t dataTypes[3] = {kTwoFloats, kFourFloats, kTwoFloats};
    for (std::uint32_t stream = 0; stream < 3; ++stream) {
        s_streams[stream].m_offset = 0;
        s_streams[stream].m_renderDataType = types[stream];
        s_streams[stream].m_type = dataTypes[stream];
    }
    s_segments[0].m_startStreamIndex = 0;
    s_segments[0].m_streamCount = 3;
    s_segments[0].m_elementCount = kElementCount;
    s_segments[0].m_indexCount = -static_cast<std::int32_t>(kElementCount);
    // The flag is combined with the count and marks the storage as not the array's to free, as it
    // is static.
    m_dynamicStreams.adopt(s_streams, 3 | PArray<PGeometry::PVertexStream>::kNotOwned);
    m_segments.adopt(s_segments, 1 | PArray<PDynamicSegmentDesc>::kNotOwned);
}

// Creates nothing: the caller gets back the instance it passed in, or null if it had none.
PRendering::PDynamicMeshInstance* PImGuiDynamicMesh::createInstance(PCluster*,
                                                                    PRendering::PDynamicMeshInstance* existing) {
    return existing;
}

// Sets the block sizes from the packet's header and then lets the base class do the rest. The
// order matters, because the base class must see this frame's sizes and not those of an earlier
// one. Without a packet the blocks are passed on unchanged.
PResult PImGuiDynamicMesh::prepareSegment(PRendering::PRenderInterface* renderInterface, void** fillResult,
                                          std::uint32_t* instanceCount, std::uint32_t segment, void* userData,
                                          PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                          PGeometry::PIndexDataBlockD3D11* indexBlock) {
    if (userData != nullptr) {
        const PImGuiPacketHeader header = readHeader(static_cast<const std::uint8_t*>(userData));
        for (std::uint32_t index = 0; index < blockCount; ++index) {
            PGeometry::PDataBlockD3D11* block = blocks[index];
            if (block == nullptr) {
                continue;
            }
            block->m_elementCount = header.m_vertexCount;
            // Rounded up to a multiple of 16 bytes: 5 vertices at a stride of 8 need 40 bytes and
            // get 48.
            block->m_dataSize = (block->m_stride * header.m_vertexCount + 15u) & ~15u;
            // Clears the address of an earlier fill. fillSegment writes no vertices while any of
            // its three addresses is null, so a stale one cannot be written through.
            block->m_cpuData = nullptr;
            block->m_mapState = PGeometry::PDataBlockBase::kMapTransient;
        }
        if (indexBlock != nullptr) {
            indexBlock->m_elementCount = header.m_indexCount;
            // Sized for the packet: the segment's own count may be fewer.
            indexBlock->m_dataSize = (header.m_indexCount * 2u + 15u) & ~15u;
        }
    }
    return PDynamicMesh::prepareSegment(renderInterface, fillResult, instanceCount, segment, userData, blocks,
                                        blockCount, indexBlock);
}

// Splits the packet's interleaved vertices into the three streams, copies the indices and
// remembers the packet for drawSegment. It returns null in every case; without a packet it does
// nothing at all.
void* PImGuiDynamicMesh::fillSegment(std::uint32_t, void* userData, PGeometry::PDataBlockD3D11* const* blocks,
                                     std::uint32_t blockCount, PGeometry::PIndexDataBlockD3D11* indexBlock) {
    if (userData == nullptr) {
        return nullptr;
    }
    auto* packet = static_cast<std::uint8_t*>(userData);
    const PImGuiPacketHeader header = readHeader(packet);
    // All three streams must be present and mapped, or no vertex is written; a partly filled set
    // would pair new positions with old colours.
    if (blockCount >= 3 && blocks[0] != nullptr && blocks[1] != nullptr && blocks[2] != nullptr &&
        blocks[0]->m_cpuData != nullptr && blocks[1]->m_cpuData != nullptr && blocks[2]->m_cpuData != nullptr) {
        auto* positions = static_cast<float*>(blocks[0]->m_cpuData);
        auto* colours = static_cast<float*>(blocks[1]->m_cpuData);
        auto* uvs = static_cast<float*>(blocks[2]->m_cpuData);
        const std::uint8_t* vertices = verticesOf(packet, header);
        for (std::uint32_t index = 0; index < header.m_vertexCount; ++index) {
            PImGuiVertex vertex;
            std::memcpy(&vertex, vertices + std::size_t{index} * sizeof(PImGuiVertex), sizeof(vertex));
            positions[index * 2] = vertex.m_position[0];
            positions[index * 2 + 1] = vertex.m_position[1];
            for (std::uint32_t channel = 0; channel < 4; ++channel) {
                // Bytes become fractions from 0 to 1: 255 gives 1.0 and 51 gives 0.2.
                colours[index * 4 + channel] = static_cast<float>(vertex.m_colour[channel]) / 255.0f;
            }
            uvs[index * 2] = vertex.m_uv[0];
            uvs[index * 2 + 1] = vertex.m_uv[1];
        }
        for (std::uint32_t block = 0; block < 3; ++block) {
            blocks[block]->m_elementCount = header.m_vertexCount;
        }
    }
    if (indexBlock != nullptr && indexBlock->m_cpuData != nullptr) {
        // writePacket has already shifted the indices to the joined vertex area, so they are
        // copied as they are.
        std::memcpy(indexBlock->m_cpuData, indicesOf(packet, header), std::size_t{header.m_indexCount} * 2);
        indexBlock->m_elementCount = header.m_indexCount;
    }
    // Kept as a pointer, not a copy, so the packet's memory must stay valid until drawSegment has
    // read it. There is one slot: a second fill before the draw replaces the first packet.
    m_packet = packet;
    return nullptr;
}

void PImGuiDynamicMesh::fillSegmentDeferred(std::uint32_t segment, void* userData,
                                            PGeometry::PDataBlockD3D11* const* blocks, std::uint32_t blockCount,
                                            PGeometry::PIndexDataBlockD3D11* indexBlock,
                                            const PGeometry::PFillCompletion& completion) {
    // The fill runs here and now, on the calling thread; only the signalling of its end differs
    // from fillSegment.
    fillSegment(segment, userData, blocks, blockCount, indexBlock);
    if (completion.m_word != nullptr) {
        // Must come after the fill. The release order means that a thread which reads this value
        // with acquire order also sees the finished vertices and indices. A null word means nobody
        // waits.
        std::atomic_ref<std::uint32_t>(*completion.m_word).store(completion.m_value, std::memory_order_release);
    }
}

bool PImGuiDynamicMesh::drawSegment(PRendering::PRenderInterface* renderInterface, void*, void*,
                                    PGeometry::PMeshSegment*, PGeometry::PDataBlockD3D11* const*, std::uint32_t,
                                    PGeometry::PIndexDataBlockD3D11* indexBlock, std::uint32_t copy) {
    // False means nothing was drawn, which is also the answer when no fill has come since the last
    // draw.
    if (m_packet == nullptr || renderInterface == nullptr) {
        return false;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    renderInterface->getBackBufferSize(&width, &height, nullptr);
    // Signed and wider than the sizes, so that w - 1 is -1 for a zero size and does not wrap, and
    // the differences below cannot overflow.
    const std::int64_t w = width;
    const std::int64_t h = height;
    const PImGuiPacketHeader header = readHeader(m_packet);
    const std::uint8_t* commands = commandsOf(m_packet);
    std::uint32_t offset = 0;
    for (std::uint32_t index = 0; index < header.m_commandCount; ++index) {
        PImGuiCommand command;
        std::memcpy(&command, commands + std::size_t{index} * sizeof(PImGuiCommand), sizeof(command));
        // The rectangle holds left, top, right, bottom. On a target 1280 wide, a left of -5
        // becomes 0 and a right of 2000 becomes 1279.
        const std::int64_t left = clampTo(toInteger(command.m_clipRect[0]), 0, w - 1);
        std::int64_t right = toInteger(command.m_clipRect[2]);
        right = right > w - 1 ? w - 1 : right;
        right = right < 0 ? 0 : right;
        const std::int64_t top = clampTo(toInteger(command.m_clipRect[1]), 0, h - 1);
        const std::int64_t bottom = clampTo(toInteger(command.m_clipRect[3]), 0, h - 1);
        // The library measures from the top, while the scissor's y is passed as a distance from
        // the bottom. At a height of 720, a top of 100 and a bottom of 300 give y 420 and height
        // 200.
        renderInterface->setScissor(static_cast<std::int32_t>(left), static_cast<std::int32_t>(h - bottom),
                                    static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top));
        renderInterface->drawIndexedPrimitives(kTriangleList, command.m_elementCount, indexBlock, copy, offset);
        // Commands and indices were written in the same list order, so each command starts where
        // the previous one ended: counts of 6 and 12 make the third start at 18. Skipping a
        // command without adding its count would shift all the later ones.
        offset += command.m_elementCount;
    }
    const std::uint32_t drawn = 0;
    // Written into the packet itself, as header is only a local copy, and only after all the draws
    // have been issued.
    std::memcpy(m_packet + offsetof(PImGuiPacketHeader, m_drawPending), &drawn, sizeof(drawn));
    // The packet is used once. Letting go of it keeps a later draw without a new fill from reading
    // memory that may have been reused.
    m_packet = nullptr;
    return true;
}

// Gives the size of the block that writeDrawData needs, or 0 when there is nothing to draw. With 4
// vertices, 6 indices and 1 command it is 80 + 12 + one PImGuiCommand + the header. Both calls
// must see the same overlay frame, since the size is not checked again when writing.
std::uint32_t PImGuiDynamicMeshInstance::getDrawDataSize(const PRendering::PRenderContext*) {
    const ImDrawData* data = drawData();
    if (data == nullptr || data->CmdListsCount <= 0) {
        return 0;
    }
    const Totals totals = totalsOf(*data);
    if (totals.vertices == 0 || totals.indices == 0) {
        return 0;
    }
    // The header is 32 bytes: the packet fits the size it asks for.
    return totals.vertices * static_cast<std::uint32_t>(sizeof(PImGuiVertex)) + totals.indices * 2u +
           totals.commands * static_cast<std::uint32_t>(sizeof(PImGuiCommand)) +
           static_cast<std::uint32_t>(sizeof(PImGuiPacketHeader));
}

// The result is dropped here; a caller that needs to know whether a packet was written has to use
// writePacket.
void PImGuiDynamicMeshInstance::writeDrawData(void* block, const PRendering::PRenderContext*) { writePacket(block); }

// Writes one packet in two passes: the first counts the lists that fit, which fixes where each
// area starts, and the second copies them. The buffer must hold at least getDrawDataSize bytes. On
// an error return the buffer is left untouched.
PResult PImGuiDynamicMeshInstance::writePacket(void* buffer) {
    if (buffer == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const ImDrawData* data = drawData();
    if (data == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // Lists are taken while every rebased index stays within 16 bits.
    Totals written;
    int listCount = 0;
    for (; listCount < data->CmdListsCount; ++listCount) {
        const std::uint32_t vertices = static_cast<std::uint32_t>(data->CmdLists[listCount]->VtxBuffer.Size);
        // With 60000 vertices taken, a list of 6000 would make 66000 and ends the loop. Later
        // lists are dropped even if they would fit, so what is drawn is always the first lists in
        // order, whole.
        if (written.vertices + vertices > kIndexLimit) {
            // The exchange returns the previous value, so the line is logged once and not again on
            // each frame over the limit.
            if (!m_overLimit.exchange(true)) {
                logPrintf(2, "The overlay has more than %u vertices in one frame; the rest is not drawn.\n",
                          kIndexLimit);
            }
            break;
        }
        written.vertices += vertices;
        written.indices += static_cast<std::uint32_t>(data->CmdLists[listCount]->IdxBuffer.Size);
        written.commands += static_cast<std::uint32_t>(data->CmdLists[listCount]->CmdBuffer.Size);
    }
    if (listCount == data->CmdListsCount) {
        // A frame that fits again: the next overflow is news.
        m_overLimit.store(false);
    }
    auto* packet = static_cast<std::uint8_t*>(buffer);
    PImGuiPacketHeader header{};
    header.m_vertexCount = written.vertices;
    header.m_indexCount = written.indices;
    header.m_commandCount = written.commands;
    std::memcpy(packet, &header, sizeof(header));
    std::uint8_t* commands = packet + sizeof(PImGuiPacketHeader);
    std::uint8_t* vertices = commands + std::size_t{written.commands} * sizeof(PImGuiCommand);
    std::uint8_t* indices = vertices + std::size_t{written.vertices} * sizeof(PImGuiVertex);
    std::uint32_t base = 0;
    for (int list = 0; list < listCount; ++list) {
        const ImDrawList& drawList = *data->CmdLists[list];
        // A command's clip rectangle and count are copied unchanged; its place in the index area
        // is not stored, as drawSegment rebuilds it from the counts.
        for (const ImDrawCmd& source : drawList.CmdBuffer) {
            PImGuiCommand command;
            command.m_elementCount = source.ElemCount;
            command.m_clipRect[0] = source.ClipRect.x;
            command.m_clipRect[1] = source.ClipRect.y;
            command.m_clipRect[2] = source.ClipRect.z;
            command.m_clipRect[3] = source.ClipRect.w;
            command.m_textureId = source.TextureId;
            command.m_userCallback = reinterpret_cast<void*>(source.UserCallback);
            command.m_userCallbackData = source.UserCallbackData;
            std::memcpy(commands, &command, sizeof(command));
            commands += sizeof(command);
        }
        const std::size_t vertexBytes = std::size_t(drawList.VtxBuffer.Size) * sizeof(PImGuiVertex);
        // An empty list may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (vertexBytes != 0) {
            std::memcpy(vertices, drawList.VtxBuffer.Data, vertexBytes);
            vertices += vertexBytes;
        }
        for (const ImDrawIdx index : drawList.IdxBuffer) {
            // Each list numbers its vertices from 0. When 100 vertices come before it, its index 5
            // becomes 105. The limit in the first pass keeps the sum at 65535 or below for any
            // index within its own list, so the cast loses nothing.
            const auto rebased = static_cast<std::uint16_t>(base + index);
            std::memcpy(indices, &rebased, sizeof(rebased));
            indices += sizeof(rebased);
        }
        // By the list's vertices, not its largest index: vertices no index
        // reaches still take their place in the vertex area.
        base += static_cast<std::uint32_t>(drawList.VtxBuffer.Size);
    }
    return ZE_RESULT_NO_ERROR;
}

PImGuiDynamicMesh& getImGuiDynamicMesh() {
    // Built on the first call, not at program start, so it does not depend on the order in which
    // globals in other source files are initialised.
    static PImGuiDynamicMesh mesh;
    return mesh;
}

PImGuiDynamicMeshInstance& getImGuiDynamicMeshInstance() {
    // Its construction asks for the mesh first, so the mesh is complete before the instance points
    // at it and is destroyed after it.
    static PImGuiDynamicMeshInstance instance(&getImGuiDynamicMesh());
    return instance;
}

}  // namespace PImGuiInternal
}  // namespace PFramework
}  // namespace Zizuz
