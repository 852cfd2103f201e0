/*
 * Checks how the overlay's draw data is packed into one block of bytes and how the dynamic mesh
 * draws from that block. getDrawDataSize() gives the size and writePacket() fills a buffer with a
 * header, the commands, the vertices and the indices, in that order. The draw tests then spread
 * the vertices over three blocks with prepareSegment() and replay the commands with drawSegment()
 * on a null device that logs its calls. Other tests cover the input flags of the library and its
 * clipboard hooks. The library context is shared by the tests, so the fixture restores what they
 * change in it.
 */
#include "engine/framework/overlay/imgui_dynamic_mesh.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/framework/input/input_device.h"
#include "engine/framework/overlay/overlay_context.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/scene/world_matrix_controller.h"
#include "platform/d3d11/null_device.h"
#include "platform/window/window.h"
#include "tests/engine/framework/framework_test_support.h"

namespace {

using namespace Zizuz::PFramework::PImGuiInternal;
using Zizuz::PGeometry::PDataBlock;
using Zizuz::PGeometry::PDataBlockD3D11;
using Zizuz::PGeometry::PIndexDataBlock;

PImGuiPacketHeader headerOf(const std::vector<std::uint8_t>& packet) {
    PImGuiPacketHeader header;
    // Copied out of the byte vector, because a cast pointer into raw bytes would break the
    // aliasing rules. The packet must not be empty.
    std::memcpy(&header, packet.data(), sizeof(header));
    return header;
}

PImGuiCommand commandOf(const std::vector<std::uint8_t>& packet, std::uint32_t index) {
    PImGuiCommand command;
    // The commands follow the header without a gap: with a header of 32 bytes and records of 48,
    // command 1 starts at byte 80.
    std::memcpy(&command, packet.data() + sizeof(PImGuiPacketHeader) + index * sizeof(PImGuiCommand), sizeof(command));
    return command;
}

std::vector<std::uint16_t> indicesOf(const std::vector<std::uint8_t>& packet) {
    const PImGuiPacketHeader header = headerOf(packet);
    std::vector<std::uint16_t> indices(header.m_indexCount);
    // The indices come after the commands and the vertices. With 2 commands and 7 vertices they
    // start at 32 + 2 * 48 + 7 * 20 = 268.
    const std::size_t start = sizeof(PImGuiPacketHeader) + header.m_commandCount * sizeof(PImGuiCommand) +
                              header.m_vertexCount * sizeof(PImGuiVertex);
    std::memcpy(indices.data(), packet.data() + start, indices.size() * 2);
    return indices;
}

// The packet of the current draw data, in a block of exactly the size asked
// for (the sanitizer sees a write past it).
std::vector<std::uint8_t> packetOfDrawData() {
    PImGuiDynamicMeshInstance& instance = getImGuiDynamicMeshInstance();
    // The size is asked for first and the packet written next, with no change to the draw data
    // between, as writePacket() is not told how large the buffer is.
    const std::uint32_t size = instance.getDrawDataSize(nullptr);
    std::vector<std::uint8_t> packet(size);
    // With nothing to draw the result is an empty vector, whose data() may be null, so nothing is
    // written.
    if (size != 0) {
        EXPECT_EQ(instance.writePacket(packet.data()), Zizuz::ZE_RESULT_NO_ERROR);
    }
    return packet;
}

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::SetCurrentContext(getOverlayContext());
        ImGuiIO& io = ImGui::GetIO();
        // No settings file in the test folder.
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280.0f, 720.0f);
        // The library needs a positive time step, and 1/60 s stands for one ordinary frame.
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        // Asking for the pixels builds the font atlas, which must exist before NewFrame(). The
        // pixels themselves are not used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    void TearDown() override {
        // The draw data may still point to lists that were local variables of the test, so it is
        // cleared before anything can read it again.
        mainDrawData().Clear();
        ImGuiIO& io = ImGui::GetIO();
        io.WantTextInput = false;
        io.WantCaptureMouse = false;
        // The settings file stays off for the rest of the run: the context
        // would write it at exit once a frame has run.
    }
    // Reaches into the library's internals because ImGui::GetDrawData() returns null while the
    // data is not valid, and the tests need to fill it themselves.
    static ImDrawData& mainDrawData() { return static_cast<ImGuiViewportP*>(ImGui::GetMainViewport())->DrawDataP; }

    // One frame of the library with the readme under its open header.
    void runReadmeFrame(const char* readme, bool open) {
        ImGui::NewFrame();
        m_app.readmeText = const_cast<char*>(readme);
        // This applies to the next item submitted, so it has to stand directly before
        // showReadme(). ImGuiCond_Always overrides the open state kept from an earlier frame.
        ImGui::SetNextItemOpen(open, ImGuiCond_Always);
        EXPECT_EQ(m_app.showReadme(), Zizuz::ZE_RESULT_NO_ERROR);
        // The text belongs to the caller, so the application does not keep the pointer after the
        // call.
        m_app.readmeText = nullptr;
        ImGui::Render();
    }

    // Draw data of hand-made lists.
    void useLists(std::vector<ImDrawList*>& lists) {
        // The data keeps pointers to the vector's storage and to its lists, so both must live
        // until the packet is written. The total counts stay 0 after Clear(), which means the
        // packet's counts have to come from the lists.
        ImDrawData& data = mainDrawData();
        data.Clear();
        data.Valid = true;
        data.CmdLists = lists.data();
        data.CmdListsCount = static_cast<int>(lists.size());
    }
    static void fillList(ImDrawList& list, int vertices, const std::vector<ImDrawIdx>& indices,
                         const ImVec4& clip = ImVec4(0, 0, 1280, 720)) {
        list._ResetForNewFrame();
        // One command covers all the indices; a test that needs more splits it afterwards.
        list.CmdBuffer.resize(1);
        list.CmdBuffer[0] = ImDrawCmd();
        list.CmdBuffer[0].ClipRect = clip;
        list.CmdBuffer[0].ElemCount = static_cast<unsigned>(indices.size());
        list.VtxBuffer.resize(vertices);
        for (int v = 0; v < vertices; ++v) {
            // The position (v, 2v) tells which vertex ended up where. The colour has a different
            // value in each channel, so swapped channels would show.
            list.VtxBuffer[v].pos = ImVec2(static_cast<float>(v), static_cast<float>(2 * v));
            list.VtxBuffer[v].uv = ImVec2(0.5f, 0.25f);
            list.VtxBuffer[v].col = IM_COL32(255, 128, 0, 51);
        }
        list.IdxBuffer.resize(static_cast<int>(indices.size()));
        for (std::size_t i = 0; i < indices.size(); ++i) {
            list.IdxBuffer[static_cast<int>(i)] = indices[i];
        }
    }

    FrameworkTest::RecordingApplication m_app;
    FrameworkTest::LogCapture m_log;
};

TEST_F(Overlay, WithoutAFrameThereIsNothingToDraw) {
    PImGuiDynamicMeshInstance& instance = getImGuiDynamicMeshInstance();
    EXPECT_EQ(instance.getDrawDataSize(nullptr), 0u);
    std::uint8_t buffer[64];
    // A valid buffer without draw data and a null buffer give different errors, so a caller can
    // tell the two apart.
    EXPECT_EQ(instance.writePacket(buffer), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(instance.writePacket(nullptr), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    // Outside a frame the readme draws no widget (the library would stop the program).
    m_app.readmeText = const_cast<char*>("text");
    EXPECT_FALSE(isOverlayFrameOpen());
    EXPECT_EQ(m_app.showReadme(), Zizuz::ZE_RESULT_NO_ERROR);
    m_app.readmeText = nullptr;
    EXPECT_EQ(getImGuiDynamicMesh().m_segments.count(), 1u);
    EXPECT_EQ(getImGuiDynamicMesh().m_dynamicStreams.count(), 3u);
    EXPECT_EQ(getImGuiDynamicMesh().m_dynamicStreams[1].m_renderDataType, &Zizuz::PGeometry::g_renderDataTypeColor);
    EXPECT_EQ(getImGuiDynamicMesh().m_segments[0].m_indexCount, -20000);
}

TEST_F(Overlay, ARealFrameIsPackedFieldByField) {
    // The frame with the closed header gives the vertex count to beat; the open one must exceed it
    // because it also draws the text.
    runReadmeFrame("Line one\nLine two", false);
    const std::uint32_t closedVertices = headerOf(packetOfDrawData()).m_vertexCount;
    runReadmeFrame("Line one\nLine two", true);
    const ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    ASSERT_GE(data->CmdListsCount, 1);
    const std::vector<std::uint8_t> packet = packetOfDrawData();
    ASSERT_FALSE(packet.empty());
    const PImGuiPacketHeader header = headerOf(packet);
    EXPECT_EQ(header.m_vertexCount, static_cast<std::uint32_t>(data->TotalVtxCount));
    EXPECT_EQ(header.m_indexCount, static_cast<std::uint32_t>(data->TotalIdxCount));
    EXPECT_GT(header.m_vertexCount, closedVertices) << "the open header shows the text";
    // The packet has no padding: 32 bytes of header, 48 per command, 20 per vertex and 2 per
    // index.
    EXPECT_EQ(packet.size(), 32u + header.m_commandCount * 48u + header.m_vertexCount * 20u + header.m_indexCount * 2u);

    std::uint32_t command = 0;
    std::size_t vertexAt = 32 + header.m_commandCount * 48u;
    std::vector<std::uint16_t> expectedIndices;
    std::uint32_t base = 0;
    for (int list = 0; list < data->CmdListsCount; ++list) {
        const ImDrawList& drawList = *data->CmdLists[list];
        for (const ImDrawCmd& source : drawList.CmdBuffer) {
            // The commands of the lists form one flat sequence, so the counter runs on from list
            // to list.
            const PImGuiCommand record = commandOf(packet, command++);
            EXPECT_EQ(record.m_elementCount, source.ElemCount);
            EXPECT_EQ(record.m_clipRect[0], source.ClipRect.x);
            EXPECT_EQ(record.m_clipRect[1], source.ClipRect.y);
            EXPECT_EQ(record.m_clipRect[2], source.ClipRect.z);
            EXPECT_EQ(record.m_clipRect[3], source.ClipRect.w);
            EXPECT_EQ(record.m_textureId, source.TextureId);
            EXPECT_EQ(record.m_userCallback, reinterpret_cast<void*>(source.UserCallback));
            EXPECT_EQ(record.m_userCallbackData, source.UserCallbackData);
        }
        const std::size_t bytes = static_cast<std::size_t>(drawList.VtxBuffer.Size) * 20;
        // The vertices are copied unchanged, so a comparison of the bytes is enough; 20 bytes are
        // two floats of position, two of texture coordinates and a packed colour.
        EXPECT_EQ(std::memcmp(packet.data() + vertexAt, drawList.VtxBuffer.Data, bytes), 0);
        vertexAt += bytes;
        for (const ImDrawIdx index : drawList.IdxBuffer) {
            // Each list counts its vertices from 0, so its indices are raised by the vertices of
            // the lists before it.
            expectedIndices.push_back(static_cast<std::uint16_t>(base + index));
        }
        base += static_cast<std::uint32_t>(drawList.VtxBuffer.Size);
    }
    EXPECT_EQ(command, header.m_commandCount);
    EXPECT_EQ(indicesOf(packet), expectedIndices);
}

TEST_F(Overlay, ListsAreRebasedByTheirVertexCountWithinSixteenBits) {
    ImDrawList first(ImGui::GetDrawListSharedData());
    ImDrawList second(ImGui::GetDrawListSharedData());
    ImDrawList third(ImGui::GetDrawListSharedData());
    std::vector<ImDrawList*> lists = {&first, &second};
    struct Case {
        const char* name;
        int firstVertices;
        std::vector<ImDrawIdx> firstIndices;
        std::vector<std::uint16_t> expected;
    };
    const Case cases[] = {
        {"every vertex used", 4, {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        // The largest index is 2 of 5 vertices: the next list starts at 5.
        {"vertices not all used", 5, {0, 1, 2}, {0, 1, 2, 5, 6, 7, 8, 9, 10}},
    };
    for (const Case& c : cases) {
        fillList(first, c.firstVertices, c.firstIndices);
        // The second list starts at the vertex count of the first, 4 or 5, and not at its largest
        // index plus one. In the second case that rule would give 3 and pick the wrong vertices.
        fillList(second, 6, {0, 1, 2, 3, 4, 5});
        useLists(lists);
        const std::vector<std::uint8_t> packet = packetOfDrawData();
        EXPECT_EQ(headerOf(packet).m_vertexCount, static_cast<std::uint32_t>(c.firstVertices + 6)) << c.name;
        EXPECT_EQ(headerOf(packet).m_commandCount, 2u) << c.name;
        EXPECT_EQ(indicesOf(packet), c.expected) << c.name;
    }

    // A list whose indices would pass 65,535 is left out, with one line.
    fillList(first, 40000, {0, 39999, 1});
    // The second list would start at 40000, and 40000 + 29999 = 69999 does not fit in 16 bits. The
    // third would reach only 40002, yet the packet ends with the first list.
    fillList(second, 30000, {0, 29999, 1});
    fillList(third, 3, {0, 1, 2});
    std::vector<ImDrawList*> large = {&first, &second, &third};
    // The second pass overflows in the same way, which shows that the log line is not repeated
    // frame after frame.
    for (int pass = 0; pass < 2; ++pass) {
        useLists(large);
        const std::vector<std::uint8_t> packet = packetOfDrawData();
        EXPECT_EQ(headerOf(packet).m_vertexCount, 40000u);
        EXPECT_EQ(headerOf(packet).m_indexCount, 3u);
        EXPECT_EQ(headerOf(packet).m_commandCount, 1u);
        EXPECT_EQ(indicesOf(packet), (std::vector<std::uint16_t>{0, 39999, 1}));
    }
    const auto overflowLines = [this] {
        int lines = 0;
        for (const std::string& line : m_log.lines()) {
            // The line has to begin with this text, so a match further along does not count.
            lines += line.find("2:The overlay has more than 65536 vertices in one frame") == 0 ? 1 : 0;
        }
        return lines;
    };
    EXPECT_EQ(overflowLines(), 1);
    // Once a frame fits again, the next overflow is logged anew.
    std::vector<ImDrawList*> fitting = {&third};
    useLists(fitting);
    EXPECT_EQ(headerOf(packetOfDrawData()).m_vertexCount, 3u);
    useLists(large);
    EXPECT_EQ(headerOf(packetOfDrawData()).m_vertexCount, 40000u);
    EXPECT_EQ(overflowLines(), 2);
    // Empty lists ask for nothing.
    fillList(first, 0, {});
    std::vector<ImDrawList*> empty = {&first};
    useLists(empty);
    EXPECT_EQ(getImGuiDynamicMeshInstance().getDrawDataSize(nullptr), 0u);
}

TEST_F(Overlay, TheLibraryFlagsGateKeysAndTheMouse) {
    Zizuz::PFramework::PInputDeviceKeyboard keyboard(nullptr);
    // The keyboard is a local variable put into the mapper's slot by hand, so the slot is set back
    // to null below before the variable goes away.
    m_app.inputMapper->m_keyboards[0] = &keyboard;
    keyboard.m_logical[2] = 1;
    EXPECT_TRUE(m_app.isKeyDown(Zizuz::PFramework::kFirstKeyId + 2, 0));
    // The logical state of the key is still 1; the flag alone makes isKeyDown() answer false while
    // the library takes text.
    ImGui::GetIO().WantTextInput = true;
    EXPECT_FALSE(m_app.isKeyDown(Zizuz::PFramework::kFirstKeyId + 2, 0));
    ImGui::GetIO().WantTextInput = false;
    m_app.inputMapper->m_keyboards[0] = nullptr;

    // Counts the camera movements of every kind, so the test need not know which one a drag with
    // the left button causes.
    class Controller : public Zizuz::PWorldMatrixController {
    public:
        void setFromMatrix(const Zizuz::Math::Matrix4&) override {}
        void moveForward(float) override { ++calls; }
        void pan(float, float) override { ++calls; }
        void rotate(float, float) override { ++calls; }
        int calls = 0;
    };
    Controller controller;
    // A horizontal drag with the left button held, which causes one movement as long as the
    // library does not want the mouse.
    m_app.inputMapper->m_deltaX = 10;
    m_app.inputMapper->m_left = 1;
    m_app.updateCamera(controller, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(controller.calls, 1);
    ImGui::GetIO().WantCaptureMouse = true;
    m_app.updateCamera(controller, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(controller.calls, 1) << "the overlay has the mouse";
    m_app.inputMapper->m_deltaX = 0;
    m_app.inputMapper->m_left = 0;
}

TEST_F(Overlay, TheClipboardHooksUseTheWindowSystem) {
    ASSERT_TRUE(Platform::initializeWindowSystem());
    // The two escaped bytes are one UTF-8 character, so the round trip also shows that text
    // outside ASCII arrives unchanged.
    ImGui::SetClipboardText("Zeile \xc3\xbc");
    char text[64] = {};
    EXPECT_TRUE(Platform::getClipboardText(text, sizeof(text)));
    EXPECT_STREQ(text, "Zeile \xc3\xbc");
    // The other direction: the text is set through the platform and read through the library, so
    // both hooks are exercised.
    Platform::setClipboardText("from the system");
    EXPECT_STREQ(ImGui::GetClipboardText(), "from the system");
    Platform::terminateWindowSystem();
}

// The packet through the mesh as the renderer drives it, on the null device.
class OverlayDraw : public Overlay {
protected:
    void SetUp() override {
        Overlay::SetUp();
        FrameworkTest::useNullDevice();
        Zizuz::PDeviceContextLockGuard lock;
        // The render interface outlives the tests, so a device left from before is released before
        // a new one is made.
        ri().releaseDevice();
        // The address of m_window serves as a handle that is not null; the null device has no real
        // window behind it.
        ASSERT_EQ(ri().createDeviceAndSwapChain(1280, 720, 1, true, false, reinterpret_cast<HWND>(&m_window)),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        Overlay::TearDown();
        Zizuz::PDeviceContextLockGuard lock;
        ri().releaseDevice();
    }
    Zizuz::PRendering::PRenderInterface& ri() { return Zizuz::PRendering::getRenderInterfaceLocked(); }
    Platform::D3D11::NullCommandLog* log() { return Platform::D3D11::nullCommandLog(ri().m_context); }

    // Blocks made, placed and filled for the packet; true when placed.
    bool prepare(std::vector<std::uint8_t>& packet) {
        PImGuiDynamicMesh& mesh = getImGuiDynamicMesh();
        // The order matches the mesh's three streams, so block 0 holds positions, block 1 colours
        // and block 2 texture coordinates.
        Zizuz::PGeometry::PRenderDataType* inputs[] = {&Zizuz::PGeometry::g_renderDataTypeVertex,
                                                       &Zizuz::PGeometry::g_renderDataTypeColor,
                                                       &Zizuz::PGeometry::g_renderDataTypeST};
        EXPECT_EQ(mesh.createSegmentDataBlocks(inputs, 3, 0, m_storage, m_blocks), 3u);
        EXPECT_TRUE(mesh.createSegmentIndexBlock(0, m_indices));
        // The dynamic geometry has to be opened before prepareSegment() places its blocks in it.
        // The packet then has to outlive the later draw, which reads its commands and marks it as
        // drawn.
        ri().beginDynamicGeometry(0);
        void* fill = nullptr;
        std::uint32_t instances = 0;
        return mesh.prepareSegment(&ri(), &fill, &instances, 0, packet.data(), m_blocks, 3, &m_indices) ==
               Zizuz::ZE_RESULT_NO_ERROR;
    }
    bool draw() {
        Zizuz::PGeometry::PMeshSegment segment;
        return getImGuiDynamicMesh().drawSegment(&ri(), nullptr, nullptr, &segment, m_blocks, 3, &m_indices, 0);
    }

    int m_window = 0;
    PDataBlock m_storage[3];
    PDataBlockD3D11* m_blocks[3] = {};
    PIndexDataBlock m_indices;
};

TEST_F(OverlayDraw, VerticesAreSpreadOverTheThreeBlocksAndCommandsDrawInOrder) {
    ImDrawList first(ImGui::GetDrawListSharedData());
    ImDrawList second(ImGui::GetDrawListSharedData());
    fillList(first, 4, {0, 1, 2, 0, 2, 3});
    first.CmdBuffer.resize(2);
    // Splits the six indices into two commands of three. Both copies carry the same offset, so the
    // start of the second draw has to come from adding up the element counts.
    first.CmdBuffer[0].ElemCount = 3;
    first.CmdBuffer[1] = first.CmdBuffer[0];
    fillList(second, 3, {0, 1, 2}, ImVec4(100.7f, 50.2f, 300.9f, 200.5f));
    std::vector<ImDrawList*> lists = {&first, &second};
    useLists(lists);
    std::vector<std::uint8_t> packet = packetOfDrawData();
    Zizuz::PDeviceContextLockGuard lock;
    ASSERT_TRUE(prepare(packet));
    for (PDataBlock& block : m_storage) {
        // Each block has one element for every vertex of both lists: 4 + 3 = 7.
        EXPECT_EQ(block.m_elementCount, 7u);
        ASSERT_NE(block.m_cpuData, nullptr);
    }
    const float* positions = static_cast<const float*>(m_storage[0].m_cpuData);
    const float* colours = static_cast<const float*>(m_storage[1].m_cpuData);
    const float* uvs = static_cast<const float*>(m_storage[2].m_cpuData);
    // Vertex 1 of the second list is number 4 + 1 = 5 overall. With two floats per position it
    // starts at float 10 and holds (1, 2).
    EXPECT_EQ(positions[2 * 5], 1.0f) << "vertex 1 of the second list";
    EXPECT_EQ(positions[2 * 5 + 1], 2.0f);
    EXPECT_FLOAT_EQ(colours[4 * 6], 1.0f);
    EXPECT_FLOAT_EQ(colours[4 * 6 + 1], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colours[4 * 6 + 2], 0.0f);
    // The packed bytes are spread into four floats from 0 to 1; the alpha of 51 becomes 51 / 255 =
    // 0.2.
    EXPECT_FLOAT_EQ(colours[4 * 6 + 3], 0.2f);
    EXPECT_EQ(uvs[2 * 6], 0.5f);
    EXPECT_EQ(uvs[2 * 6 + 1], 0.25f);
    ASSERT_NE(m_indices.m_cpuData, nullptr);
    EXPECT_EQ(m_indices.m_elementCount, 9u);
    // The last index was 2 in its own list and is raised by the 4 vertices of the first list.
    EXPECT_EQ(static_cast<const std::uint16_t*>(m_indices.m_cpuData)[8], 6u);

    // Drops what the preparation logged, so that the counts below belong to the draw alone.
    log()->clear();
    ASSERT_TRUE(draw());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> draws;
    for (std::size_t i = 0; i < log()->size(); ++i) {
        const Platform::D3D11::NullCommand& entry = (*log())[i];
        if (entry.kind == Platform::D3D11::NullCommandKind::DrawIndexed) {
            draws.emplace_back(entry.args[0], entry.args[1]);
        }
    }
    // Pairs of index count and first index: the start moves on by 3 with each command and runs
    // across the border between the lists.
    EXPECT_EQ(draws, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{3, 0}, {3, 3}, {3, 6}}));
    EXPECT_EQ(log()->count(Platform::D3D11::NullCommandKind::SetScissorRects), 3u);
    // The last command's clip rectangle, truncated.
    const D3D11_RECT& rect = Platform::D3D11::nullPipelineState(ri().m_context)->scissors[0];
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_EQ(headerOf(packet).m_drawPending, 0u);
    // The first draw cleared m_drawPending in the packet, so a second call finds nothing to do and
    // returns false.
    EXPECT_FALSE(draw()) << "the packet is drawn once";
}

TEST_F(OverlayDraw, ClipRectanglesAreClampedToTheBackBuffer) {
    struct Case {
        ImVec4 clip;
        D3D11_RECT expected;
    };
    // The limits are the last pixel and not the size: 5000 becomes 1279 and 719 on a back buffer
    // of 1280 x 720. In the last case the right edge of 3e9 ends at 0, not 1279, because the
    // conversion gives the smallest integer before the clamp.
    const Case cases[] = {
        // Left 0, right 1279, top 0, bottom 719: the scissor at x 0, y 1, 1279 x 719.
        {ImVec4(-10, -10, 5000, 5000), {0, 0, 1279, 719}},
        {ImVec4(10, 20, 30, 40), {10, 20, 30, 40}},
        // Out of the 32-bit range: the smallest value, then clamped.
        {ImVec4(-3e9f, 5, 3e9f, 8), {0, 5, 0, 8}},
    };
    ImDrawList list(ImGui::GetDrawListSharedData());
    std::vector<ImDrawList*> lists = {&list};
    for (const Case& c : cases) {
        fillList(list, 3, {0, 1, 2}, c.clip);
        useLists(lists);
        // Every case needs a fresh packet, since a packet is drawn once.
        std::vector<std::uint8_t> packet = packetOfDrawData();
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_TRUE(prepare(packet));
        ASSERT_TRUE(draw());
        const D3D11_RECT& rect = Platform::D3D11::nullPipelineState(ri().m_context)->scissors[0];
        EXPECT_EQ(rect.left, c.expected.left) << c.clip.x;
        EXPECT_EQ(rect.top, c.expected.top) << c.clip.y;
        EXPECT_EQ(rect.right, c.expected.right) << c.clip.z;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.clip.w;
    }
}

}  // namespace
