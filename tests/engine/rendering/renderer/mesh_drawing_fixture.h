// Drawing tests' fixture: the rendering module and a running render thread
// over the null device, the drawing fixture's effect in a cluster, a
// perspective camera, a scene begun in the "Opaque" pass, and a
// render-instance hook that notes each executed record before lowering its
// counters.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/renderer/log_once.h"
#include "engine/rendering/renderer/render_instance_record.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tools/cluster/draw_fixture.h"

namespace ZizuzTest {

// What the test hook saw of one executed render instance.
struct ExecutedRecord {
    // Read from the command before its references are released.
    Zizuz::PRendering::PRenderInstanceFields m_fields;
    std::uint32_t m_opcode;
    // Translation x of the record's model matrix (transform block).
    float m_modelX;
};

// Tests draw between SetUp and TearDown, inside the open scene. recordedInstances() shows what is
// waiting in the command list, and executed() shows what the render thread has already passed to
// noteRecord.
class MeshDrawingFixture : public RenderingModuleFixture {
protected:
    void SetUp() override {
        using namespace Zizuz::PRendering;
        RenderingModuleFixture::SetUp();
        ASSERT_TRUE(ZizuzTools::buildDrawEffect(m_cluster, m_fixture));
        m_camera.m_projectionMatrix = Zizuz::Math::Matrix4::perspective(0.8f, 16.0f / 9.0f, 0.5f, 100.0f);
        // Moving the world by -5 along z puts the camera at z = 5, so an object at the origin is 5
        // units away, between the near plane at 0.5 and the far plane at 100.
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(0.0f, 0.0f, -5.0f)));
        m_renderer.setCamera(&m_camera, 0);
        m_renderer.m_sceneRenderPass = findOrCreateSceneRenderPassType("Opaque");
        // Set before the hooks are installed, so the first record noted already has a place to go.
        s_executed = &m_executed;
        m_previousHooks[0] = getRenderInstanceHook(kOpcodeRenderInstance);
        m_previousHooks[1] = getRenderInstanceHook(kOpcodeRenderInstances);
        setRenderInstanceHook(kOpcodeRenderInstance, &noteRecord);
        setRenderInstanceHook(kOpcodeRenderInstances, &noteRecord);
        ASSERT_EQ(m_renderer.beginScene(0), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        using namespace Zizuz::PRendering;
        // A test may have ended the scene itself, so only an open one is ended here.
        if (m_renderer.isInsideScene()) {
            (void)m_renderer.endScene();
        }
        // Executes what is still recorded while noteRecord is installed; the earlier hooks go back
        // only afterwards.
        run();
        setRenderInstanceHook(kOpcodeRenderInstance, m_previousHooks[0]);
        setRenderInstanceHook(kOpcodeRenderInstances, m_previousHooks[1]);
        s_executed = nullptr;
        RendererFixture::TearDown();
        m_cluster.releaseContents();
        getUtilityRendering().terminate();
    }

    static void noteRecord(Zizuz::PRendering::PRenderInterface&, Zizuz::PRendering::PRenderBindingState&,
                           Zizuz::PRendering::PRenderCommand& command) {
        using namespace Zizuz::PRendering;
        // m_modelX starts as NAN, which equals nothing, so a record without a transform block
        // cannot pass for one placed at x = 0.
        ExecutedRecord record{readRenderInstanceRecord(command), command.m_opcode, NAN};
        if (const auto* transforms = static_cast<const std::uint8_t*>(record.m_fields.m_parameterSets[kParameterSetTransforms])) {
            // 48 bytes are 12 floats, so this reads element 12 of the model matrix, its x
            // translation.
            std::memcpy(&record.m_modelX, transforms + ZizuzTools::DrawFixtureLayout::kModel + 48, sizeof(float));
        }
        if (s_executed != nullptr) {
            std::lock_guard<std::mutex> guard(s_lock);
            s_executed->push_back(record);
        }
        // Comes last because the transform block is read above, and runs even when nothing is
        // noted: this hook replaces the usual one, so the references are its to release.
        releaseCommandReferences(command);
    }

    std::vector<ExecutedRecord> executed() {
        // Returns a copy made under the lock, so a test can walk it while the render thread
        // appends.
        std::lock_guard<std::mutex> guard(s_lock);
        return m_executed;
    }
    // The records recorded since the last kick by the application renderer.
    std::vector<Zizuz::PRendering::PRenderCommand*> recordedInstances() const {
        std::vector<Zizuz::PRendering::PRenderCommand*> found;
        // Before anything is recorded the list is null and the result is empty. The pointers lead
        // into the renderer's own list and are not copies.
        for (Zizuz::PRendering::PRenderCommand* command = m_renderer.m_listFirst;
             command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == Zizuz::PRendering::kOpcodeRenderInstance ||
                command->m_opcode == Zizuz::PRendering::kOpcodeRenderInstances) {
                found.push_back(command);
            }
        }
        return found;
    }

    Zizuz::PCluster m_cluster;
    ZizuzTools::DrawFixture m_fixture;
    Zizuz::PCamera m_camera;
    std::vector<ExecutedRecord> m_executed;
    Zizuz::PRendering::PRenderInstanceHook m_previousHooks[2] = {};
    // Static because the hook is a plain function without access to the fixture; it points at the
    // running test's m_executed and is null between tests.
    static inline std::vector<ExecutedRecord>* s_executed = nullptr;
    static inline std::mutex s_lock;
};

}  // namespace ZizuzTest
