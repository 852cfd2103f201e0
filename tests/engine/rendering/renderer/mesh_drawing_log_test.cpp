// A textured cube drawn through the whole path on the null device: the
// drawing fixture's pass with its programs compiled from HLSL, recorded by
// renderMeshInstance and executed by the render thread; what reaches the
// device is read from the null command log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/dynamic_mesh_instance.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/scene_render_pass.h"
#include "engine/rendering/shader.h"
#include "engine/rendering/renderer/default_resources.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_instance.h"
#include "tests/engine/rendering/renderer/mesh_drawing_fixture.h"
#include "tests/engine/rendering/renderer/test_dynamic_mesh.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommand;
using Platform::D3D11::NullCommandKind;
using Platform::D3D11::NullStage;
namespace Layout = ZizuzTools::DrawFixtureLayout;

// Uses the base fixture's scene but lets the records really execute, so the null device logs their
// commands. SetUp therefore has to supply what the base fixture's watching hooks do without:
// programs, bound vertex and index buffers and a created texture.
class MeshDrawingLog : public ZizuzTest::MeshDrawingFixture {
protected:
    void SetUp() override {
        ZizuzTest::MeshDrawingFixture::SetUp();
        // The render thread executes the records itself (the fixture's
        // watching hooks come back for the tear-down).
        setRenderInstanceHook(kOpcodeRenderInstance, nullptr);
        setRenderInstanceHook(kOpcodeRenderInstances, nullptr);
        ASSERT_TRUE(ZizuzTools::attachDrawPrograms(m_fixture, m_programs));
        m_mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
        ASSERT_NE(m_mesh, nullptr);
        PGeometry::PMeshSegment& segment = m_mesh->m_meshSegments[0];
        // The vertex contents stay zero because the tests look at bindings, offsets and counts,
        // not at positions. The size comes from the data block, so it follows the mesh.
        const std::vector<std::uint8_t> vertices(segment.m_vertexData[0].m_dataSize, 0);
        std::vector<std::uint16_t> indices(ZizuzTools::kDrawFixtureCubeIndices);
        for (std::uint32_t index = 0; index < indices.size(); ++index) {
            // Wraps the 36 indices into the 24 vertices, so index 30 refers to vertex 6 and none
            // points past the block.
            indices[index] = static_cast<std::uint16_t>(index % ZizuzTools::kDrawFixtureCubeVertices);
        }
        // Held to the end of SetUp, over the calls below that make device resources.
        PDeviceContextLockGuard lock;
        // Both bind calls come before drawing, since the tests compare the device's bindings with
        // the buffers made here.
        ASSERT_EQ(segment.m_vertexData[0].bind(vertices.data()), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(segment.m_indexData.bind(reinterpret_cast<const std::uint8_t*>(indices.data())), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_fixture.m_texture->createResources(), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        // A test that stops at a failed assertion leaves its scene open. It is ended here so that
        // run() can execute what was recorded.
        if (m_renderer.isInsideScene()) {
            (void)m_renderer.endScene();
        }
        // Pending records still refer to the buffers and programs released below, so they have to
        // run first.
        run();
        {
            PDeviceContextLockGuard lock;
            // Still null when SetUp failed before it built the mesh.
            if (m_mesh != nullptr) {
                (void)m_mesh->m_meshSegments[0].m_vertexData[0].unbind();
                (void)m_mesh->m_meshSegments[0].m_indexData.unbind();
            }
            m_fixture.m_texture->releaseResources();
            m_programs.m_vertex.releaseResources();
            m_programs.m_fragment.releaseResources();
        }
        ZizuzTest::MeshDrawingFixture::TearDown();
    }
    // The context must belong to a null device, as the result is dereferenced without a check.
    Platform::D3D11::NullCommandLog& commandLog() {
        return *Platform::D3D11::nullCommandLog(getRenderInterfaceLocked().m_context);
    }
    // The latest entry of the kind for the stage, or null.
    const NullCommand* last(NullCommandKind kind, NullStage stage) {
        // Walks the whole log and overwrites the match, so the latest one remains. The pointer
        // leads into the log itself: take it after run() and do not use it past a clear().
        const NullCommand* found = nullptr;
        for (std::size_t index = 0; index < commandLog().size(); ++index) {
            if (commandLog()[index].kind == kind && commandLog()[index].stage == stage) {
                found = &commandLog()[index];
            }
        }
        return found;
    }

    ZizuzTools::DrawFixturePrograms m_programs;
    PGeometry::PMesh* m_mesh = nullptr;
};

TEST_F(MeshDrawingLog, ATexturedCubeReachesTheDeviceWithItsShadersResourcesConstantsAndIndices) {
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, m_mesh, 1.0f, 2.0f, 3.0f);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    // The records are looked at between recording and execution; so far no draw has reached the
    // device.
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 1u);
    // The transform block's model-view-projection as recorded, row-major.
    float recorded[16];
    // Copied out now, so the comparison after the run does not depend on the record's parameter
    // block still being intact.
    std::memcpy(recorded,
                static_cast<const std::uint8_t*>(readRenderInstanceRecord(*records[0]).m_parameterSets[kParameterSetTransforms]) +
                    Layout::kModelViewProjection,
                sizeof recorded);
    // Drops the commands logged during set-up, so the entries below come from executing this one
    // scene.
    commandLog().clear();
    (void)m_renderer.endScene();
    run();

    PGeometry::PMeshSegment& segment = m_mesh->m_meshSegments[0];
    // The programs' own objects are checked first; otherwise the equality checks below could pass
    // with null on both sides.
    ASSERT_NE(m_programs.m_vertex.m_shader, nullptr) << "the SPIR-V vertex program was made";
    ASSERT_NE(m_programs.m_fragment.m_shader, nullptr);
    const NullCommand* vertexShader = last(NullCommandKind::SetShader, NullStage::Vertex);
    const NullCommand* pixelShader = last(NullCommandKind::SetShader, NullStage::Pixel);
    ASSERT_NE(vertexShader, nullptr);
    ASSERT_NE(pixelShader, nullptr);
    EXPECT_EQ(vertexShader->objects[0], m_programs.m_vertex.m_shader);
    EXPECT_EQ(pixelShader->objects[0], m_programs.m_fragment.m_shader);

    // The pass's own state in the states set before the draw.
    const NullCommand* draw = commandLog().last(NullCommandKind::DrawIndexed);
    ASSERT_NE(draw, nullptr);
    // Finds the latest entry of a kind ahead of the draw. Stopping at the draw keeps out states
    // set after it, which did not apply to it.
    auto before = [&](NullCommandKind kind) {
        const NullCommand* found = nullptr;
        for (std::size_t index = 0; index < commandLog().size() && &commandLog()[index] != draw; ++index) {
            found = commandLog()[index].kind == kind ? &commandLog()[index] : found;
        }
        return found;
    };
    const NullCommand* raster = before(NullCommandKind::SetRasterizerState);
    const NullCommand* depth = before(NullCommandKind::SetDepthStencilState);
    const NullCommand* blend = before(NullCommandKind::SetBlendState);
    ASSERT_TRUE(raster != nullptr && raster->objects[0] != nullptr);
    ASSERT_TRUE(depth != nullptr && depth->objects[0] != nullptr);
    ASSERT_TRUE(blend != nullptr && blend->objects[0] != nullptr);
    D3D11_RASTERIZER_DESC rasterDesc{};
    D3D11_DEPTH_STENCIL_DESC depthDesc{};
    D3D11_BLEND_DESC blendDesc{};
    // The log stores untyped const pointers, while GetDesc is a non-const method, hence both
    // casts. The descriptions come from the very objects that were bound, so they show what the
    // device was given.
    static_cast<ID3D11RasterizerState*>(const_cast<void*>(raster->objects[0]))->GetDesc(&rasterDesc);
    static_cast<ID3D11DepthStencilState*>(const_cast<void*>(depth->objects[0]))->GetDesc(&depthDesc);
    static_cast<ID3D11BlendState*>(const_cast<void*>(blend->objects[0]))->GetDesc(&blendDesc);
    EXPECT_EQ(rasterDesc.CullMode, D3D11_CULL_BACK);
    EXPECT_TRUE(depthDesc.DepthEnable);
    EXPECT_EQ(depthDesc.DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
    EXPECT_EQ(depthDesc.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
    EXPECT_EQ(blendDesc.RenderTarget[0].RenderTargetWriteMask, D3D11_COLOR_WRITE_ENABLE_ALL);

    // The material's texture view at t0 and the default sampler at s0.
    const NullCommand* views = last(NullCommandKind::SetShaderResources, NullStage::Pixel);
    const NullCommand* samplers = last(NullCommandKind::SetSamplers, NullStage::Pixel);
    ASSERT_NE(views, nullptr);
    ASSERT_NE(samplers, nullptr);
    // The first argument is the start slot, so 0 together with objects[0] means register t0; the
    // samplers are checked the same way for s0.
    EXPECT_EQ(views->args[0], 0u);
    EXPECT_EQ(views->objects[0], m_fixture.m_texture->getShaderResourceView(0));
    // The equality above would also hold if the texture had no view, so null is ruled out
    // separately.
    EXPECT_NE(views->objects[0], nullptr);
    EXPECT_EQ(samplers->args[0], 0u);
    EXPECT_EQ(samplers->objects[0], getDefaultSamplerState()->m_samplerState);

    // Each stage's constant buffer at b0: the vertex one holds the recorded
    // model-view-projection transposed (the HLSL matrix is column-major).
    const NullCommand* vertexConstants = last(NullCommandKind::SetConstantBuffers, NullStage::Vertex);
    const NullCommand* pixelConstants = last(NullCommandKind::SetConstantBuffers, NullStage::Pixel);
    ASSERT_NE(vertexConstants, nullptr);
    ASSERT_NE(pixelConstants, nullptr);
    EXPECT_EQ(vertexConstants->objects[0], m_programs.m_vertex.m_constantBuffer);
    EXPECT_EQ(pixelConstants->objects[0], m_programs.m_fragment.m_constantBuffer);
    const std::vector<std::uint8_t> vertexImage = ZizuzTest::readDeviceBuffer(m_programs.m_vertex.m_constantBuffer);
    // 64 bytes are the 16 floats of the matrix copied next; a smaller buffer would be read past
    // its end.
    ASSERT_GE(vertexImage.size(), 64u);
    float uploaded[16];
    std::memcpy(uploaded, vertexImage.data(), sizeof uploaded);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Row and column are swapped between the two images: recorded[12], row 3 and column 0,
            // has to turn up as uploaded[3]. Exact equality is right because the values are moved,
            // not recomputed.
            EXPECT_EQ(uploaded[column * 4 + row], recorded[row * 4 + column]) << row << "," << column;
        }
    }
    EXPECT_NE(recorded[12] + recorded[13] + recorded[14], 0.0f) << "the instance's translation is in the product";
    const std::vector<std::uint8_t> pixelImage = ZizuzTest::readDeviceBuffer(m_programs.m_fragment.m_constantBuffer);
    ASSERT_GE(pixelImage.size(), 16u);
    float colour[4];
    std::memcpy(colour, pixelImage.data(), sizeof colour);
    // These four values have exact binary forms, so they can be compared without a tolerance.
    EXPECT_EQ(colour[0], 0.25f);
    EXPECT_EQ(colour[1], 0.5f);
    EXPECT_EQ(colour[2], 0.75f);
    EXPECT_EQ(colour[3], 1.0f);

    // The input layout of POSITION and TEXCOORD0 over the cube's block: both
    // streams from its one buffer at their offsets in the 32-byte vertex.
    const NullCommand* layout = commandLog().last(NullCommandKind::SetInputLayout);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objects[0], m_programs.m_vertex.m_inputLayout.m_d3dInputLayout);
    EXPECT_NE(layout->objects[0], nullptr);
    // The vertex and index bindings are read from the null device's pipeline state, which gives
    // them slot by slot, instead of being searched for in the log.
    const Platform::D3D11::NullPipelineState* pipeline =
        Platform::D3D11::nullPipelineState(getRenderInterfaceLocked().m_context);
    ASSERT_NE(pipeline, nullptr);
    // The buffer behind copy 0 of the block, the same copy whose use count is checked at the end.
    ID3D11Buffer* vertexBuffer = segment.m_vertexData[0].m_buffers.at(0)->m_buffer;
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        EXPECT_EQ(pipeline->vertexBuffers[slot], vertexBuffer) << slot;
        EXPECT_EQ(pipeline->vertexStrides[slot], ZizuzTools::kDrawFixtureVertexStride) << slot;
    }
    EXPECT_EQ(pipeline->vertexOffsets[0], 0u);
    // Texture coordinates start at byte 24, which leaves 8 of the vertex's 32 bytes for them.
    EXPECT_EQ(pipeline->vertexOffsets[1], 24u);
    EXPECT_EQ(pipeline->indexBuffer, segment.m_indexData.m_buffers.at(0)->m_buffer);
    // Matches the 16-bit indices bound in SetUp; a 32-bit format would read them in pairs.
    EXPECT_EQ(pipeline->indexFormat, DXGI_FORMAT_R16_UINT);

    // One indexed draw of the 36 indices, after everything above.
    ASSERT_EQ(commandLog().count(NullCommandKind::DrawIndexed), 1u);
    // The arguments follow DrawIndexed: index count, start index and base vertex.
    EXPECT_EQ(draw->args[0], ZizuzTools::kDrawFixtureCubeIndices);
    EXPECT_EQ(draw->args[1], 0u);
    EXPECT_EQ(draw->args[2], 0u);
    // The pointers lead into the same log, so a higher address means a later entry. The checks
    // show that constants, views and layout were set before the draw.
    EXPECT_GT(draw, vertexConstants);
    EXPECT_GT(draw, views);
    EXPECT_GT(draw, layout);
    EXPECT_EQ(segment.m_indexData.m_buffers.at(0)->m_useCount, 0) << "the draw's pending uses came back to 0";
}

}  // namespace

namespace {

// Per-draw data of 16 bytes: the draw's number, then zeros.
class NumberedDynamicInstance : public PDynamicMeshInstance {
public:
    // Passes on the base class's descriptor, so the renderer sees an ordinary dynamic mesh
    // instance.
    explicit NumberedDynamicInstance(PGeometry::PDynamicMesh* mesh)
        : PDynamicMeshInstance(PDynamicMeshInstance::getStaticClassDescriptor(), mesh) {}
    // Has to agree with writeDrawData, which fills four 32-bit words: a smaller size would let it
    // write past the space set aside.
    std::uint32_t getDrawDataSize(const PRenderContext*) override { return 16; }
    void writeDrawData(void* destination, const PRenderContext*) override {
        const std::uint32_t words[4] = {m_number, 0, 0, 0};
        std::memcpy(destination, words, sizeof words);
    }
    // Not zero, so that a data area left at zeros cannot pass for one that was written.
    std::uint32_t m_number = 7;
};

TEST_F(MeshDrawingLog, ADynamicCubeIsFilledBeforeItsDrawAndItsCountersComeBack) {
    // Positions from the dynamic mesh (24 vertices, 36 16-bit indices),
    // texture coordinates from the cube's own block.
    ZizuzTest::TestDynamicMesh geometry(ZizuzTools::kDrawFixtureCubeVertices, -static_cast<std::int32_t>(ZizuzTools::kDrawFixtureCubeIndices));
    // The records point at these two locals, so the scene has to be run before the test returns.
    // The geometry is declared first and so outlives the instance that refers to it.
    NumberedDynamicInstance dynamic(&geometry);
    PMeshInstance* instance = ZizuzTools::buildInstance(m_cluster, m_mesh);
    ASSERT_NE(instance, nullptr);
    instance->m_dynamicMeshInstance = &dynamic;
    ASSERT_EQ(renderMeshInstance(m_renderer, instance, nullptr, nullptr, 1), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> records = recordedInstances();
    ASSERT_EQ(records.size(), 1u);
    // The fields are a copy of the record's pointers, which the checks after the run can still use
    // as plain addresses.
    const PRenderInstanceFields fields = readRenderInstanceRecord(*records[0]);
    EXPECT_EQ(fields.m_dynamicMeshInstance, &dynamic);
    EXPECT_EQ(fields.m_dynamicGeometry, &geometry);
    ASSERT_NE(fields.m_streamStates, nullptr);
    ASSERT_NE(fields.m_instanceData, nullptr);
    std::uint32_t number = 0;
    std::memcpy(&number, fields.m_instanceData, sizeof number);
    EXPECT_EQ(number, 7u) << "the per-draw data was written into the data area";
    const std::uint8_t* object = static_cast<const std::uint8_t*>(fields.m_parameterSets[kParameterSetObject]);
    PCapturedStream position;
    PCapturedStream texCoord;
    // The object block is raw bytes with a captured stream at each layout offset, so the streams
    // are copied out instead of being read in place.
    std::memcpy(&position, object + Layout::kObjectPosition, sizeof position);
    std::memcpy(&texCoord, object + Layout::kObjectTexCoord, sizeof texCoord);
    EXPECT_EQ(static_cast<void*>(position.m_dataBlock), fields.m_streamStates) << "the dynamic stream state";
    EXPECT_EQ(static_cast<void*>(texCoord.m_dataBlock), static_cast<void*>(&m_mesh->m_meshSegments[0].m_vertexData[0]));
    ASSERT_NE(fields.m_indexDataBlock, nullptr);
    EXPECT_NE(fields.m_indexDataBlock, &m_mesh->m_meshSegments[0].m_indexData) << "the dynamic mesh's own indices";
    // Recording alone raises the count; it stays at 1 until the render thread has run the draw,
    // and is expected back at 0 below.
    EXPECT_EQ(dynamic.m_pendingUseCount, 1);
    // The stream state is used as a data block here, so its copy's use count is found just like
    // that of a mesh's own block.
    const std::int32_t* stateUses = &static_cast<PGeometry::PDataBlock*>(fields.m_streamStates)->m_buffers.at(0)->m_useCount;
    EXPECT_EQ(*stateUses, 1) << "the stream state's copy is on the pending-use list";

    commandLog().clear();
    (void)m_renderer.endScene();
    run();
    // The test mesh's journal names objects by their address in decimal, so the expected entries
    // are built the same way.
    const std::string draw = std::to_string(reinterpret_cast<std::uintptr_t>(&dynamic));
    // Gives the position of the first matching entry, or the journal's size when there is none.
    // That is why being below the size is asserted before the positions are compared.
    const auto at = [&](const std::string& entry) {
        return std::find(geometry.m_journal.begin(), geometry.m_journal.end(), entry) - geometry.m_journal.begin();
    };
    const std::string data = std::to_string(reinterpret_cast<std::uintptr_t>(fields.m_instanceData));
    ASSERT_LT(at("fill " + data), static_cast<std::ptrdiff_t>(geometry.m_journal.size())) << "filled with its per-draw data";
    ASSERT_LT(at("draw " + draw), static_cast<std::ptrdiff_t>(geometry.m_journal.size()));
    // Filling has to come first, as the draw reads the geometry it writes. If both entries were
    // missing, their positions would be equal and this would fail too.
    EXPECT_LT(at("fill " + data), at("draw " + draw));
    EXPECT_EQ(dynamic.m_pendingUseCount, 0);
    // The static block supplied the texture coordinates, so it was counted for this draw as well
    // and has to be released with it.
    EXPECT_EQ(m_mesh->m_meshSegments[0].m_vertexData[0].m_buffers.at(0)->m_useCount, 0);
}

}  // namespace
