// Compute dispatch recording: one command per pass with a compute shader,
// the shared pending-use list and its counters, the state check, and the
// dispatches the render thread then makes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/shader_program_d3d11.h"
#include "engine/d3d11/structured_buffer_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/parameter_buffer.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/renderer/frame_state.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tests/tools/cluster/cluster_objects.h"
#include "tools/cluster/effect_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;

// Builds an effect cluster, gives passes 0 and 2 of one variant a compute program and leaves pass
// 1 without, so a dispatch should yield two commands out of three passes.
class RendererDispatch : public ZizuzTest::RenderingModuleFixture {
protected:
    void SetUp() override {
        // Comes first because the steps below need the device, the renderer and the rendering
        // module it starts.
        ZizuzTest::RenderingModuleFixture::SetUp();
        ASSERT_TRUE(ZizuzTools::buildEffectCluster(m_cluster));
        m_variant = ZizuzTest::objectsOf<PEffectVariant>(m_cluster).at(0);
        // A dispatch is refused without a scene render pass, so one is set for all tests here.
        m_renderer.m_sceneRenderPass = findOrCreateSceneRenderPassType("Opaque");
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.8f, 16.0f / 9.0f, 0.5f, 100.0f);
        m_renderer.setCamera(&m_camera, 0);
        const std::vector<std::uint8_t> code = D3D11Test::minimalShaderCode();
        // The array must have its full size before the bytes are copied into it.
        ASSERT_EQ(m_compute.m_compiledCode.resize(static_cast<std::uint32_t>(code.size())), ZE_RESULT_NO_ERROR);
        std::memcpy(m_compute.m_compiledCode.begin(), code.data(), code.size());
        // The pass data the lookup finds: passes 0 and 2 compute, pass 1 not.
        PSceneRenderPass* entry = nullptr;
        // Takes the data from the same lookup the tests rely on, so the passes edited below are
        // the ones a dispatch finds.
        ASSERT_EQ(findEffectPassData(m_renderer, m_variant, &entry, &m_passData), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_passData->m_passes.resize(3), ZE_RESULT_NO_ERROR);
        m_passData->m_passes[0].m_computeProgram = &m_compute;
        m_passData->m_passes[2].m_computeProgram = &m_compute;
        ASSERT_EQ(m_arguments.create(5, nullptr), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        (void)getRenderThread().sync();
        {
            PDeviceContextLockGuard lock;
            // Released under the device-context lock, and only after the sync above, so that
            // queued commands have finished with both objects.
            m_compute.releaseResources();
            m_arguments.releaseResources();
        }
        // Skips the direct base on purpose: its TearDown would also end the rendering module,
        // while the cluster's contents still have to be released before that. The last two calls
        // complete the work in that order.
        ZizuzTest::RendererFixture::TearDown();
        m_cluster.releaseContents();
        getUtilityRendering().terminate();
    }
    // Searches the list being recorded, not lists already kicked. After a kick m_listFirst is null
    // until the next command, and the result is empty. The pointers lead into the command area
    // itself.
    std::vector<PRenderCommand*> recorded(std::uint32_t opcode) const {
        std::vector<PRenderCommand*> found;
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == opcode) {
                found.push_back(command);
            }
        }
        return found;
    }

    PCluster m_cluster;
    PEffectVariant* m_variant = nullptr;
    // Borrowed from the lookup in SetUp, as m_variant is from the cluster; the fixture frees
    // neither on its own.
    PShader* m_passData = nullptr;
    PCamera m_camera;
    // One program serves both compute passes.
    PShaderComputeProgram m_compute;
    PIndirectArgsBuffer m_arguments;
};

// Follows the counter of the scene constants through two calls of two records each, from raising
// at record time to lowering on the render thread.
TEST_F(RendererDispatch, OnlyPassesWithAComputeShaderAreRecordedAndTheirCountersComeBack) {
    ASSERT_EQ(m_renderer.dispatchCompute(m_variant, nullptr, 4, 2, 1), ZE_RESULT_NO_ERROR);
    std::vector<PRenderCommand*> records = recorded(kOpcodeDispatch);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]->get<PShaderPass*>(16), &m_passData->m_passes[0]);
    EXPECT_EQ(records[1]->get<PShaderPass*>(16), &m_passData->m_passes[2]);
    EXPECT_EQ(records[1]->get<PEffectVariant*>(8), m_variant);
    // The three group counts sit at bytes 64, 68 and 72. The indirect command keeps its argument
    // buffer at 64 instead.
    EXPECT_EQ(records[0]->get<std::uint32_t>(64), 4u);
    EXPECT_EQ(records[0]->get<std::uint32_t>(68), 2u);
    EXPECT_EQ(records[0]->get<std::uint32_t>(72), 1u);
    EXPECT_EQ(records[0]->get<void*>(32), nullptr) << "no parameter buffer, no material set";
    auto* constants = records[0]->get<PSceneWideParameterBuffer*>(24);
    ASSERT_NE(constants, nullptr);
    auto* list = records[0]->get<PPendingUseList*>(56);
    ASSERT_EQ(records[1]->get<PPendingUseList*>(56), list) << "one list for the call";
    // Without a parameter buffer, the scene constants are the only object in the list.
    ASSERT_EQ(list->m_count, 1u);
    auto* counter = reinterpret_cast<std::int32_t*>(&constants->m_fifoReferenceCount);
    EXPECT_EQ(list->counters()[0], counter);
    // Read after the first call, so it already includes that call's two uses. The second call
    // brings it to raised + 2, and the four records then take four away, ending at raised - 2.
    const std::int32_t raised = readPendingUse(counter);

    ASSERT_EQ(m_renderer.dispatchComputeIndirect(m_variant, nullptr, &m_arguments), ZE_RESULT_NO_ERROR);
    std::vector<PRenderCommand*> indirect = recorded(kOpcodeDispatchIndirect);
    ASSERT_EQ(indirect.size(), 2u);
    EXPECT_EQ(indirect[0]->get<PIndirectArgsBuffer*>(64), &m_arguments);
    EXPECT_EQ(m_arguments.m_useCount, 2) << "raised once per record";
    EXPECT_EQ(readPendingUse(counter), raised + 2);

    // Empties the log first, so that the counts below come from this run alone.
    commandLog().clear();
    run();
    EXPECT_EQ(commandLog().count(NullCommandKind::Dispatch), 2u);
    EXPECT_EQ(commandLog().count(NullCommandKind::DispatchIndirect), 2u);
    EXPECT_EQ(m_arguments.m_useCount, 0);
    EXPECT_EQ(readPendingUse(counter), raised - 2) << "every record gave its uses back";
}

// Recording takes a snapshot, so the command does not depend on the material's own buffer when it
// runs later.
TEST_F(RendererDispatch, AParameterBufferIsCopiedAsTheMaterialSet) {
    PMaterial* material = ZizuzTest::objectsOf<PMaterial>(m_cluster).at(0);
    ASSERT_NE(material->m_parameterBuffer, nullptr);
    ASSERT_EQ(m_renderer.dispatchCompute(m_variant, material->m_parameterBuffer, 1, 1, 1), ZE_RESULT_NO_ERROR);
    std::vector<PRenderCommand*> records = recorded(kOpcodeDispatch);
    ASSERT_EQ(records.size(), 2u);
    const auto* snapshot = records[0]->get<const std::uint8_t*>(32);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_NE(static_cast<const void*>(snapshot), static_cast<const void*>(material->m_parameterBuffer)) << "a copy";
    std::uint32_t size = 0;
    // The copy starts with its size as a 32-bit value; memcpy reads it from the plain bytes.
    std::memcpy(&size, snapshot, sizeof size);
    EXPECT_EQ(size, material->m_parameterBuffer->m_parameterBufferSize);
    run();
}

// Each refusal is checked with its own result code, and none may record a command or raise a use
// counter.
TEST_F(RendererDispatch, DispatchesAreRefusedInsideASceneAndWithoutAPassType) {
    ASSERT_EQ(m_renderer.beginScene(0), ZE_RESULT_NO_ERROR);
    const PRenderCommand* end = m_renderer.m_listEnd;
    EXPECT_EQ(m_renderer.dispatchCompute(m_variant, nullptr, 1, 1, 1), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_renderer.dispatchComputeIndirect(m_variant, nullptr, &m_arguments), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_renderer.m_listEnd, end) << "nothing recorded";
    // The scene has to be closed before the next check, or the open scene would refuse the
    // dispatch first.
    ASSERT_EQ(m_renderer.endScene(), ZE_RESULT_NO_ERROR);
    m_renderer.m_sceneRenderPass = nullptr;
    EXPECT_EQ(m_renderer.dispatchCompute(m_variant, nullptr, 1, 1, 1), ZE_RESULT_NOT_INITIALIZED);
    // The pass type is still missing here, yet the null variant is what gets reported: arguments
    // are checked first.
    EXPECT_EQ(m_renderer.dispatchCompute(nullptr, nullptr, 1, 1, 1), ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(m_arguments.m_useCount, 0);
    run();
}

// A buffer size from a cluster larger than a whole data window: kicking
// cannot make room, and nothing may spill into windows in flight.
TEST_F(RendererDispatch, ADispatchLargerThanAWindowIsRefusedAfterTheKickAndLoggedOnce) {
    // Storage for the parameter buffer object alone. No data of the claimed size stands behind it,
    // so the refusal has to come before anything is copied.
    alignas(16) std::uint8_t bytes[sizeof(PParameterBuffer)] = {};
    auto* huge = new (bytes) PParameterBuffer();
    // Sixteen bytes more than a window holds, so even an empty window is too small.
    huge->m_parameterBufferSize = m_renderer.m_dataWindowSize + 16;
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(m_renderer.dispatchCompute(m_variant, huge, 1, 1, 1), ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(m_renderer.dispatchCompute(m_variant, huge, 1, 1, 1), ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_TRUE(recorded(kOpcodeDispatch).empty());
    // Both calls fail, but only the first writes a line.
    EXPECT_EQ(sink.lines().size(), 1u);
    // Placement new does not clean up by itself, so the destructor is called by hand while the
    // storage still exists.
    huge->~PParameterBuffer();
    run();
}

}  // namespace
