// The back end's own shaders: debug primitives, the textured quad and
// clears by drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/d3d11/debug_draw.h"
#include "engine/d3d11/shader_stage_bindings.h"
#include "engine/d3d11/shaders/embedded_shaders.h"
#include "engine/rendering/texture_format.h"
#include "platform/d3d11/shader_bytecode.h"
#include "tests/engine/d3d11/render_interface_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Platform::D3D11::NullCommandKind;
using Platform::D3D11::NullStage;
using DebugDraw = D3D11EngineTest::WindowedRenderInterfaceTest;

// Walks the log in recorded order and keeps the first argument of the draws, their vertex count.
// The result shows both how many draws were made and how the vertices were split between them. It
// covers whatever the log still holds, so a test clears the log before the call it wants to
// measure.
std::vector<std::uint32_t> drawCounts(Platform::D3D11::NullCommandLog* log) {
    std::vector<std::uint32_t> counts;
    for (std::size_t index = 0; index < log->size(); ++index) {
        if ((*log)[index].kind == NullCommandKind::Draw) {
            counts.push_back((*log)[index].args[0]);
        }
    }
    return counts;
}

TEST(EmbeddedShaders, AreStoredTwoBytesLongerThanTheirValidCode) {
    const PEmbeddedShader* all[] = {&kDebugDrawVertexShader, &kDebugDrawPixelShaders[4], &kClearVertexShader,
                                    &kClearPixelShaders[7], &kDrawArgsComputeShader};
    for (const PEmbeddedShader* shader : all) {
        Platform::D3D11::BytecodeInfo info;
        // The length passed is codeLength(), two less than m_storedLength. SPIR-V is a stream of
        // 32-bit words, so its length is a multiple of four, which the stored length cannot be.
        ASSERT_TRUE(Platform::D3D11::readBytecode(shader->m_bytes, shader->codeLength(), &info));
        EXPECT_EQ(info.kind, Platform::D3D11::BytecodeKind::SpirV);
        EXPECT_EQ(shader->codeLength() % 4, 0u);
        EXPECT_EQ(shader->m_storedLength, shader->codeLength() + 2);
    }
    Platform::D3D11::BytecodeInfo info;
    ASSERT_TRUE(Platform::D3D11::readBytecode(kDebugDrawVertexShader.m_bytes, kDebugDrawVertexShader.codeLength(), &info));
    ASSERT_EQ(info.inputSignature.count, 3u) << "position, colour and texture coordinate";
}

// An element's value names its row and column, so an output shows which input it came from. The 20
// constants are four matrix rows of four floats, followed by the colour.
TEST(DebugDrawConstants, RowTwoMapsDepthIntoZeroToOne) {
    // Column by column: element (row r, column c) at c * 4 + r holds 10 r + c.
    float matrix[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            matrix[column * 4 + row] = static_cast<float>(10 * row + column);
        }
    }
    const float colour[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    float constants[20];
    buildDebugDrawConstants(matrix, colour, constants);
    // Float 1 is row 0, column 1, taken from matrix[4]. A plain copy of the column order would
    // leave matrix[1] here, which is 10.
    EXPECT_EQ(constants[1], 1.0f) << "row 0 written as a row";
    EXPECT_EQ(constants[5], 11.0f);
    for (int column = 0; column < 4; ++column) {
        // Adding row 3 to row 2 and halving gives z' = (z + w) / 2, which turns a depth of -w to w
        // into the 0 to w that Direct3D clips against. Column 0 becomes 0.5 * 20 + 0.5 * 30 = 25.
        // Row 3 is copied as it is, so w does not change.
        EXPECT_FLOAT_EQ(constants[8 + column], 0.5f * (20 + column) + 0.5f * (30 + column));
        EXPECT_EQ(constants[12 + column], 30.0f + column);
    }
    EXPECT_EQ(constants[17], 0.25f);
}

TEST_F(DebugDraw, TheUploadedTransformHasTheHalvedDepthRow) {
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 4, 0, 0, 6, 8};
    const float points[4] = {0, 0, 0, 1};
    const float colour[4] = {1, 0, 0, 1};
    ASSERT_EQ(ri().drawDebugPrimitives(0, points, colour, nullptr, 1, matrix), ZE_RESULT_NO_ERROR);
    std::vector<std::uint8_t> bytes(80);
    // A staging buffer with CPU read access gives the test a copy it can map. Its 80 bytes are the
    // 20 floats, and they must equal the size of the constant buffer because CopyResource needs
    // both to match.
    D3D11_BUFFER_DESC description{80, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
    ID3D11Buffer* staging = nullptr;
    ASSERT_EQ(ri().m_device->CreateBuffer(&description, nullptr, &staging), S_OK);
    ri().m_context->CopyResource(staging, ri().m_debugDraw.m_constantBuffer);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(ri().m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    float uploaded[20];
    std::memcpy(uploaded, mapped.pData, 80);
    ri().m_context->Unmap(staging, 0);
    staging->Release();
    // Row 2 (0, 0, 2, 6) and row 3 (0, 0, 4, 8) give (0, 0, 3, 7).
    EXPECT_EQ(uploaded[10], 3.0f);
    EXPECT_EQ(uploaded[11], 7.0f);
    EXPECT_EQ(uploaded[14], 4.0f);
    EXPECT_EQ(uploaded[16], 1.0f) << "the constant colour is white; the vertices carry the colour";
}

TEST_F(DebugDraw, TenThousandPointsDrawInThreeChunks) {
    std::vector<float> points(4 * 10000, 1.0f);
    const float colour[4] = {1, 0, 0, 1};
    log()->clear();
    ASSERT_EQ(ri().drawDebugPrimitives(0, points.data(), colour, nullptr, 10000, nullptr), ZE_RESULT_NO_ERROR);
    // 10000 points split into 4096 + 4096 + 1808, and the ring index moves on once per chunk.
    EXPECT_EQ(drawCounts(log()), (std::vector<std::uint32_t>{4096, 4096, 1808}));
    EXPECT_EQ(ri().m_debugDraw.m_ringIndex, 3u);
    EXPECT_EQ(pipeline()->inputLayout, ri().m_debugDraw.m_inputLayout);
    // A vertex takes 48 bytes, room for three attributes of four floats. Slot 2 starts 32 bytes
    // in, after the first two.
    EXPECT_EQ(pipeline()->vertexStrides[1], 48u);
    EXPECT_EQ(pipeline()->vertexOffsets[2], 32u);
    EXPECT_EQ(pipeline()->topology, D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, ri().m_debugDraw.m_pixelShaders[0]);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Vertex)].constantBuffers[0], ri().m_debugDraw.m_constantBuffer);
}

TEST_F(DebugDraw, AQuadPicksItsShaderByTextureKind) {
    PTexture2D texture;
    texture.m_width = 4;
    texture.m_height = 4;
    texture.m_format = findBuiltInTextureFormat("RGBA8");
    texture.m_textureFlags &= ~PTextureCommonBase::kFlagAutomaticMipmaps;
    ASSERT_EQ(texture.createResources(), ZE_RESULT_NO_ERROR);
    ID3D11ShaderResourceView* view = texture.getShaderResourceView(0);
    ASSERT_NE(view, nullptr);
    // The view is valid in this call too, so it is the kind, not a null view, that leads to shader
    // 0.
    ASSERT_EQ(ri().drawDebugQuad(view, PDebugTextureKind::Texture3D, false, 0, 0, 1, 1, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, ri().m_debugDraw.m_pixelShaders[0])
        << "a 3D texture draws untextured";
    ASSERT_EQ(ri().drawDebugQuad(view, PDebugTextureKind::Texture2D, true, 0, 0, 1, 1, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, ri().m_debugDraw.m_pixelShaders[1]);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shaderResources[0], view);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].samplers[0], ri().m_defaultSampler.m_samplerState);
    // Six vertices make the quad's two triangles.
    EXPECT_EQ(log()->last(NullCommandKind::Draw)->args[0], 6u);
}

// The mask chooses what is cleared: 0x1 colour, 0x2 depth, 0x8 stencil. The last argument is the
// number of colour targets, and the pixel shader sits at that number less one, so three targets
// take entry 2. The colour clears share the record in m_states[1], which makes the order of the
// calls matter.
TEST_F(DebugDraw, ClearsByDrawingUseTheShaderForTheTargetsAndKeepStencilWriting) {
    const float colour[4] = {0, 0, 0, 1};
    ASSERT_EQ(ri().clearByDrawing(0x1, colour, 1.0f, 0, 3), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, ri().m_clearObjects.m_pixelShaders[2])
        << "the shader for three targets";
    EXPECT_EQ(ri().m_clearObjects.m_states[1].m_depthDesc.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO) << "no depth written";
    EXPECT_EQ(pipeline()->topology, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    EXPECT_EQ(log()->last(NullCommandKind::Draw)->args[0], 3u);
    ASSERT_EQ(ri().clearByDrawing(0x9, colour, 1.0f, 5, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_clearObjects.m_states[1].m_depthDesc.StencilEnable, TRUE);
    EXPECT_EQ(log()->last(NullCommandKind::SetDepthStencilState)->args[0], 5u);
    EXPECT_EQ(getBoundState().m_forceStateApply, 1);
    // This mask has no stencil bit, but the record still has the stencil enabled by the 0x9 call
    // before it.
    ASSERT_EQ(ri().clearByDrawing(0x1, colour, 1.0f, 0, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(ri().m_clearObjects.m_states[1].m_depthDesc.StencilEnable, TRUE) << "the record keeps writing the stencil";
    ASSERT_EQ(ri().clearByDrawing(0x2, colour, 0.5f, 0, 1), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(pipeline()->stages[static_cast<int>(NullStage::Pixel)].shader, nullptr) << "a depth clear writes no colour";
}

}  // namespace
