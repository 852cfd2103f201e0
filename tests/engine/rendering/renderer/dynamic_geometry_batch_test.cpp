// Dynamic geometry on the render thread: jobs are started a batch ahead of
// their draws, a batch holds 32 jobs, a draw whose geometry was not
// produced is skipped, and the placed blocks are given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/shader_pass_d3d11.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/render_instance.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/engine/rendering/renderer/test_dynamic_mesh.h"
#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
namespace PRecord = PRenderInstanceRecord;

// What recording leaves in the data area for one dynamic draw: its stream
// states and the index block behind them.
struct DynamicDraw {
    // One entry is enough because the test meshes are drawn with a single vertex stream.
    PGeometry::PDataBlock m_states[1];
    PGeometry::PIndexDataBlock m_indices;
    std::int32_t m_uses = 0;
    // Raw room for a PPendingUseList with one counter pointer, aligned because the bytes are used
    // as that structure.
    alignas(16) std::uint8_t m_listBytes[16] = {};
};

// Builds render commands by hand and queues them straight to the render thread, so a test decides
// exactly which draws share a list. The test mesh writes its fill, wait, draw and refused steps to
// a journal, from which the tests read the order of events.
class DynamicGeometryBatches : public ZizuzTest::RendererFixture {
protected:
    void SetUp() override {
        ZizuzTest::RendererFixture::SetUp();
        const std::vector<std::uint8_t> code = D3D11Test::minimalShaderCode();
        // The two programs have different types, so the list names their common base: a bare brace
        // list could not deduce one.
        for (PShaderProgramD3D11* program : std::initializer_list<PShaderProgramD3D11*>{&m_vertex, &m_fragment}) {
            ASSERT_EQ(program->m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
            std::memcpy(program->m_compiledCode.begin(), code.data(), code.size());
        }
        m_pass.m_vertexProgram = &m_vertex;
        m_pass.m_fragmentProgram = &m_fragment;
        m_segment.m_primitiveType = 2;
    }
    // The render thread has to be idle first, since queued commands point into m_draws. The draws
    // and programs then go under the lock, while the base fixture's device is still there.
    void TearDown() override {
        (void)getRenderThread().sync();
        {
            PDeviceContextLockGuard lock;
            m_draws.clear();
            m_vertex.releaseResources();
            m_fragment.releaseResources();
        }
        ZizuzTest::RendererFixture::TearDown();
    }

    // Draw number n (from 1) of the mesh, as recording builds it: the blocks
    // await their job, and the record's pending uses name the stream copy.
    PRenderCommand dynamicDraw(ZizuzTest::TestDynamicMesh& mesh, std::uintptr_t n, std::uint32_t opcode = kOpcodeRenderInstance) {
        // Each draw has its own allocation because the commands keep raw pointers into it, and a
        // growing vector would otherwise move it.
        m_draws.push_back(std::make_unique<DynamicDraw>());
        DynamicDraw& draw = *m_draws.back();
        PGeometry::PDataBlockD3D11* out[1] = {};
        PGeometry::PRenderDataType* inputs[] = {&PGeometry::g_renderDataTypeVertex};
        EXPECT_EQ(mesh.createSegmentDataBlocks(inputs, 1, 0, draw.m_states, out), 1u);
        // A mesh without indices gives false. The record then carries a null index block and is
        // drawn with Draw, not DrawIndexed.
        const bool indexed = mesh.createSegmentIndexBlock(0, draw.m_indices);
        auto* uses = reinterpret_cast<PPendingUseList*>(draw.m_listBytes);
        uses->m_count = 1;
        uses->counters()[0] = &draw.m_states[0].m_buffers.at(0)->m_useCount;
        // Stands for the one record that uses the copy. The render thread lowers it to 0 through
        // the pointer in the list above.
        draw.m_states[0].m_buffers.at(0)->m_useCount = 1;
        PRenderCommand command{};
        command.m_opcode = opcode;
        // The number n takes the place of a real instance pointer and comes back in the journal,
        // as in "draw 2". Counting from 1 keeps it from being null.
        command.put(PRecord::kDynamicMeshInstance, reinterpret_cast<void*>(n));
        command.put(PRecord::kDynamicGeometry, &mesh);
        command.put(PRecord::kStreamStates, draw.m_states);
        command.put(PRecord::kInstanceData, reinterpret_cast<void*>(n));
        command.put(PRecord::kShaderPass, &m_pass);
        command.put(PRecord::kMeshSegment, &m_segment);
        command.put(PRecord::kPendingUseList, uses);
        command.put(PRecord::kIndexDataBlock, indexed ? &draw.m_indices : nullptr);
        command.put<std::uint16_t>(PRecord::kSegmentIndex, 0);
        // An instanced record starts at 1 and its job may report more. A plain one holds 0.
        command.put<std::uint32_t>(PRecord::kInstanceCount, opcode == kOpcodeRenderInstances ? 1u : 0u);
        return command;
    }
    // The list is taken by reference because the render thread reads and changes the records in
    // place. The sync keeps them alive until it is done and lets callers look at the results.
    void runList(std::vector<PRenderCommand>& list) {
        getRenderThread().queueList(list.data(), list.data() + list.size(), nullptr);
        ASSERT_EQ(getRenderThread().sync(), ZE_RESULT_NO_ERROR);
    }
    static std::vector<std::string> steps(const ZizuzTest::TestDynamicMesh& mesh, const char* step) {
        std::vector<std::string> found;
        // rfind from position 0 matches only at the start of the entry, so this picks the entries
        // that begin with the given step.
        std::copy_if(mesh.m_journal.begin(), mesh.m_journal.end(), std::back_inserter(found),
                     [&](const std::string& entry) { return entry.rfind(step, 0) == 0; });
        return found;
    }
    static std::ptrdiff_t position(const ZizuzTest::TestDynamicMesh& mesh, const std::string& entry) {
        auto found = std::find(mesh.m_journal.begin(), mesh.m_journal.end(), entry);
        // A missing entry gives -1, which sorts before every real position.
        return found == mesh.m_journal.end() ? -1 : found - mesh.m_journal.begin();
    }

    PShaderVertexProgram m_vertex;
    PShaderFragmentProgram m_fragment;
    PShaderPass m_pass;
    PGeometry::PMeshSegment m_segment;
    std::vector<std::unique_ptr<DynamicDraw>> m_draws;
};

TEST_F(DynamicGeometryBatches, ABatchStopsAtThe33rdJobAndTheNextBatchResumesThere) {
    ZizuzTest::TestDynamicMesh mesh(4, 0);
    std::vector<PRenderCommand> list;
    for (std::uintptr_t n = 1; n <= 33; ++n) {
        list.push_back(dynamicDraw(mesh, n));
    }
    runList(list);
    // The counts come first: with all 33 steps known to be there, the order checks below compare
    // real positions.
    ASSERT_EQ(steps(mesh, "fill").size(), 33u);
    ASSERT_EQ(steps(mesh, "draw").size(), 33u);
    // The 33rd job starts before the first 32 are waited for and drawn,
    // and is itself waited for only after them.
    EXPECT_LT(position(mesh, "fill 32"), position(mesh, "fill 33"));
    // Job 33 is started while the first batch is still undrawn, so the worker side has something
    // to do during those 32 draws.
    EXPECT_LT(position(mesh, "fill 33"), position(mesh, "wait 1"));
    EXPECT_LT(position(mesh, "wait 32"), position(mesh, "draw 1"));
    EXPECT_LT(position(mesh, "draw 32"), position(mesh, "wait 33"));
    EXPECT_LT(position(mesh, "wait 33"), position(mesh, "draw 33"));
    for (const std::unique_ptr<DynamicDraw>& draw : m_draws) {
        EXPECT_EQ(draw->m_states[0].m_buffers.at(0)->m_useCount, 0);
        EXPECT_FALSE(draw->m_states[0].isBound()) << "its place in the dynamic buffer is given back";
    }
}

TEST_F(DynamicGeometryBatches, AJobThatCannotFitEvenAnEmptyBatchIsLoggedAndSkipped) {
    ZizuzTest::RecordingSink sink;
    // The negative count asks for 6 indices of 16 bits, which the DrawIndexed check below sees as
    // 6.
    ZizuzTest::TestDynamicMesh fits(4, -6);
    // More vertices than the whole dynamic vertex buffer holds.
    ZizuzTest::TestDynamicMesh tooBig(PRenderInterface::kDefaultDynamicVertexBytes / 16 + 1, 0);
    // The oversized job appears both at the head of the list and behind a job that fits, so it is
    // met with an empty batch and with one already begun.
    std::vector<PRenderCommand> list = {dynamicDraw(tooBig, 1), dynamicDraw(fits, 2), dynamicDraw(tooBig, 3)};
    // The statistics may already hold earlier draws, so only the difference counts: draw 2 adds
    // the single instance.
    const std::uint32_t before = getRenderStatistics().m_instances.current();
    runList(list);
    EXPECT_TRUE(steps(tooBig, "draw").empty());
    EXPECT_EQ(steps(fits, "draw"), std::vector<std::string>{"draw 2"});
    EXPECT_EQ(commandLog().last(NullCommandKind::DrawIndexed)->args[0], 6u) << "the dynamic index block, 16-bit";
    EXPECT_EQ(getRenderStatistics().m_instances.current(), before + 1) << "skipped draws count no instance";
    std::vector<std::string> lines = sink.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("Dynamic geometry job is too big to fit in the process buffer.") !=
                                       std::string::npos;
                            }),
              2)
        << "each occurrence";
    for (const std::unique_ptr<DynamicDraw>& draw : m_draws) {
        // A counter left at 1 would make whoever waits for the buffer wait forever, so skipping a
        // draw must still lower it.
        EXPECT_EQ(draw->m_states[0].m_buffers.at(0)->m_useCount, 0) << "skipped draws still lower their uses";
    }
}

// A failure may only mean that the current batch is full, so it is tried again in a fresh one.
// Failing there too, it would fail every time, and the draw has to be dropped for the list to go
// on.
TEST_F(DynamicGeometryBatches, AnyOtherFailureInAnEmptyBatchSkipsTheDrawInsteadOfRetryingForever) {
    ZizuzTest::RecordingSink sink;
    ZizuzTest::TestDynamicMesh failing(4, 0);
    failing.m_refusal = ZE_RESULT_UNSUPPORTED;
    ZizuzTest::TestDynamicMesh fine(4, 0);
    std::vector<PRenderCommand> list = {dynamicDraw(fine, 1), dynamicDraw(failing, 2), dynamicDraw(fine, 3)};
    runList(list);
    // In the batch of draw 1 the failure ends the batch; in the next one,
    // empty, it is given up.
    EXPECT_EQ(steps(failing, "refused").size(), 2u);
    EXPECT_TRUE(steps(failing, "draw").empty());
    EXPECT_EQ(steps(fine, "draw"), (std::vector<std::string>{"draw 1", "draw 3"}));
}

// How many instances there are is known only once the job has run, so the count of 1 from
// recording is replaced by the job's 12 before the draw is issued.
TEST_F(DynamicGeometryBatches, AnInstancedJobRaisesTheRecordsInstanceCount) {
    ZizuzTest::TestDynamicMesh mesh(4, 0);
    mesh.m_reportedInstances = 12;
    std::vector<PRenderCommand> list = {dynamicDraw(mesh, 1, kOpcodeRenderInstances)};
    runList(list);
    // The new count is written into the queued record itself, which is why it can be read from the
    // list afterwards.
    EXPECT_EQ(list[0].get<std::uint32_t>(PRecord::kInstanceCount), 12u);
    ASSERT_NE(commandLog().last(NullCommandKind::DrawInstanced), nullptr);
    EXPECT_EQ(commandLog().last(NullCommandKind::DrawInstanced)->args[1], 12u);
}

// Both records point to the same stream states. The first pass lowers the counter from 2 to 1 and
// must leave the geometry in place; the second reaches 0 and gives it back.
TEST_F(DynamicGeometryBatches, TwoPassesShareTheStatesAndTheLastGivesThemBack) {
    ZizuzTest::TestDynamicMesh mesh(4, 0);
    PRenderCommand first = dynamicDraw(mesh, 1);
    // Recording raises the copy's counter once per record of the segment.
    DynamicDraw& draw = *m_draws.back();
    draw.m_states[0].m_buffers.at(0)->m_useCount = 2;
    // Copying the command copies its pointers, so both entries share one set of states and one
    // counter.
    std::vector<PRenderCommand> list = {first, first};
    runList(list);
    EXPECT_EQ(steps(mesh, "fill").size(), 1u) << "the second pass finds its geometry produced";
    EXPECT_EQ(steps(mesh, "draw").size(), 2u);
    EXPECT_EQ(commandLog().count(NullCommandKind::Draw), 2u);
    EXPECT_FALSE(draw.m_states[0].isBound());
}

// With no counter to lower, reaching 0 cannot tell which pass is the last. The geometry therefore
// has to stay bound until the whole list is done, or the second and third pass would draw without
// indices.
TEST_F(DynamicGeometryBatches, PassesThatReadNoVertexStreamAllFindTheIndexBlockUntilTheListEnds) {
    ZizuzTest::TestDynamicMesh mesh(4, -6);
    PRenderCommand pass = dynamicDraw(mesh, 1);
    // Neither pass reads a stream: no counter holds the copy.
    DynamicDraw& draw = *m_draws.back();
    draw.m_states[0].m_buffers.at(0)->m_useCount = 0;
    // An empty list means the passes lower nothing, in line with the counter of 0 above.
    reinterpret_cast<PPendingUseList*>(draw.m_listBytes)->m_count = 0;
    std::vector<PRenderCommand> list = {pass, pass, pass};
    runList(list);
    EXPECT_EQ(commandLog().count(NullCommandKind::DrawIndexed), 3u);
    std::size_t withBuffer = 0;
    for (std::size_t index = 0; index < commandLog().size(); ++index) {
        const Platform::D3D11::NullCommand& command = commandLog()[index];
        // Setting a null index buffer is logged under the same kind, so only entries with a buffer
        // are counted.
        withBuffer += command.kind == NullCommandKind::SetIndexBuffer && command.objects[0] != nullptr ? 1 : 0;
    }
    EXPECT_EQ(withBuffer, 3u) << "every pass draws from the job's indices, not from no index buffer";
    EXPECT_FALSE(draw.m_indices.isBound()) << "given back once the list is done";
    EXPECT_FALSE(draw.m_states[0].isBound());
}

}  // namespace
