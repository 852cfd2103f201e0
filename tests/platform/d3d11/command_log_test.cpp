/*
 * Drives the null device's context and checks the two records it leaves: the log of commands in
 * call order, and the pipeline state those commands add up to. A valid call is logged under its
 * own kind with its arguments, while an invalid one is logged as Refused and leaves the state as
 * it was. The counts cover everything since the context was made, so each test relies on starting
 * with an empty log. Most tests share the fixture's device; the feature-level test makes its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;
using Platform::D3D11::NullCommand;
using Platform::D3D11::NullCommandKind;
using Platform::D3D11::NullCommandLog;
using Platform::D3D11::NullStage;

using CommandLog = NullDeviceTest;

TEST_F(CommandLog, RecordsTheStateAndTheDrawOfAFrame) {
    const std::vector<std::uint8_t> bytecode = D3D11Test::minimalShaderCode();
    Ref<ID3D11VertexShader> vertexShader;
    Ref<ID3D11PixelShader> pixelShader;
    ASSERT_EQ(m_device->CreateVertexShader(bytecode.data(), bytecode.size(), nullptr, vertexShader.put()), S_OK);
    ASSERT_EQ(m_device->CreatePixelShader(bytecode.data(), bytecode.size(), nullptr, pixelShader.put()), S_OK);
    D3D11_BUFFER_DESC vertexDesc = buffer(96);
    Ref<ID3D11Buffer> vertices;
    ASSERT_EQ(m_device->CreateBuffer(&vertexDesc, nullptr, vertices.put()), S_OK);
    D3D11_BUFFER_DESC indexDesc = buffer(12, D3D11_USAGE_DEFAULT, D3D11_BIND_INDEX_BUFFER);
    Ref<ID3D11Buffer> indices;
    ASSERT_EQ(m_device->CreateBuffer(&indexDesc, nullptr, indices.put()), S_OK);

    m_context->VSSetShader(vertexShader.get(), nullptr, 0);
    m_context->PSSetShader(pixelShader.get(), nullptr, 0);
    ID3D11Buffer* streams[] = {vertices.get()};
    const UINT strides[] = {32};
    // The stride of 32 and the offset of 16 differ, so the log and the state can't swap them
    // without a test noticing.
    const UINT offsets[] = {16};
    m_context->IASetVertexBuffers(0, 1, streams, strides, offsets);
    m_context->IASetIndexBuffer(indices.get(), DXGI_FORMAT_R16_UINT, 2);
    m_context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    const D3D11_VIEWPORT viewport{0, 0, 1280, 720, 0, 1};
    m_context->RSSetViewports(1, &viewport);
    m_context->DrawIndexedInstanced(6, 2, 0, -1, 0);

    const NullCommandLog& commands = *log();
    // Seven context calls were made: two shaders, vertex buffers, index buffer, topology, viewport
    // and draw. Creating the shaders and buffers on the device adds no entries, so the draw is at
    // index 6.
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[0].kind, NullCommandKind::SetShader);
    EXPECT_EQ(commands[0].stage, NullStage::Vertex);
    // The log holds its objects as IUnknown pointers, so the shader is converted to that type
    // before the comparison.
    EXPECT_EQ(commands[0].objects[0], static_cast<IUnknown*>(vertexShader.get()));
    EXPECT_EQ(commands[1].stage, NullStage::Pixel);
    EXPECT_EQ(commands[2].kind, NullCommandKind::SetVertexBuffers);
    EXPECT_EQ(commands[2].args[2], 32u);
    EXPECT_EQ(commands[2].args[3], 16u);
    EXPECT_EQ(commands[3].args[0], static_cast<std::uint32_t>(DXGI_FORMAT_R16_UINT));
    EXPECT_EQ(commands[4].args[0], static_cast<std::uint32_t>(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST));
    const NullCommand& draw = commands[6];
    EXPECT_EQ(draw.kind, NullCommandKind::DrawIndexedInstanced);
    EXPECT_EQ(draw.args[0], 6u);
    EXPECT_EQ(draw.args[1], 2u);
    // Arguments are stored unsigned; the base vertex of -1 has to be cast back to a signed type to
    // be read.
    EXPECT_EQ(static_cast<std::int32_t>(draw.args[3]), -1);

    const Platform::D3D11::NullPipelineState& state = *pipeline();
    EXPECT_EQ(state.vertexBuffers[0], vertices.get());
    EXPECT_EQ(state.vertexStrides[0], 32u);
    EXPECT_EQ(state.indexOffset, 2u);
    EXPECT_EQ(state.topology, D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    ASSERT_EQ(state.viewportCount, 1u);
    EXPECT_EQ(state.viewports[0].Height, 720.0f);
}

TEST_F(CommandLog, CallsPastTheSlotLimitsAreDroppedAndLoggedAsRefused) {
    D3D11_BUFFER_DESC desc = buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER);
    Ref<ID3D11Buffer> constants;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, constants.put()), S_OK);
    ID3D11Buffer* buffers[] = {constants.get()};
    // Slot 13 is the last valid one, so this is the single call in the test that takes effect.
    m_context->PSSetConstantBuffers(13, 1, buffers);
    m_context->PSSetConstantBuffers(14, 1, buffers);  // the interface has 14 constant-buffer slots
    m_context->VSSetShaderResources(128, 1, nullptr);
    m_context->IASetPrimitiveTopology(static_cast<D3D11_PRIMITIVE_TOPOLOGY>(20));
    m_context->IASetIndexBuffer(constants.get(), DXGI_FORMAT_R8_UINT, 0);
    m_context->RSSetViewports(17, nullptr);
    // Direct3D 11 allows at most 65535 thread groups in each dimension, so 65536 is the first
    // count refused.
    m_context->Dispatch(65536, 1, 1);
    EXPECT_EQ(pipeline()->stages[1].constantBuffers[13], constants.get());
    EXPECT_EQ(log()->count(NullCommandKind::SetConstantBuffers), 1u);
    // The six are constant-buffer slot 14, shader-resource slot 128 of 128, the undefined topology
    // 20, an index format that is neither 16 nor 32 bits wide, a 17th viewport and the oversized
    // dispatch.
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 6u);
    // A refused call changes nothing: the topology and the index buffer are still at their initial
    // values.
    EXPECT_EQ(pipeline()->topology, D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED);
    EXPECT_EQ(pipeline()->indexBuffer, nullptr);
}

TEST(CommandLogLevels, FeatureLevel10HasOneComputeViewSlotAndNoPixelViews) {
    Ref<ID3D11Device> device;
    Ref<ID3D11DeviceContext> context;
    ASSERT_EQ(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_10_0, device.put(), context.put()), S_OK);
    Platform::D3D11::NullCommandLog& commands = *Platform::D3D11::nullCommandLog(context.get());
    // Setting a null view list in slot 0 is a valid call that clears the slot, so it is logged
    // under its own kind.
    context->CSSetUnorderedAccessViews(0, 1, nullptr, nullptr);
    EXPECT_EQ(commands.count(NullCommandKind::SetUnorderedAccessViews), 1u);
    context->CSSetUnorderedAccessViews(1, 1, nullptr, nullptr);
    context->OMSetRenderTargetsAndUnorderedAccessViews(0, nullptr, nullptr, 0, 1, nullptr, nullptr);
    // One refusal is for compute slot 1, past the only slot of this level, and the other for a
    // view bound to the output stage, which this level does not offer.
    EXPECT_EQ(commands.count(NullCommandKind::Refused), 2u);
}

TEST_F(CommandLog, IndirectDrawsRecordTheArgumentsInTheirBuffer) {
    // Byte 8 is words[2], so the draw reads 36, 4, 0 and 0; byte 24 is words[6], so the dispatch
    // reads 2, 1 and 1.
    const std::uint32_t words[] = {0, 0, 36, 4, 0, 0, 2, 1, 1};  // a draw at byte 8, a dispatch at byte 24
    const D3D11_SUBRESOURCE_DATA initial{words, 0, 0};
    D3D11_BUFFER_DESC desc = buffer(sizeof words, D3D11_USAGE_DEFAULT, 0);
    desc.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS;
    Ref<ID3D11Buffer> args;
    ASSERT_EQ(m_device->CreateBuffer(&desc, &initial, args.put()), S_OK);
    m_context->DrawInstancedIndirect(args.get(), 8);
    m_context->DispatchIndirect(args.get(), 24);
    const NullCommand* draw = log()->last(NullCommandKind::DrawInstancedIndirect);
    ASSERT_NE(draw, nullptr);
    // The first logged argument is the byte offset, and the words read from the buffer follow it.
    EXPECT_EQ(draw->args[0], 8u);
    EXPECT_EQ(draw->args[1], 36u);
    EXPECT_EQ(draw->args[2], 4u);
    const NullCommand* dispatch = log()->last(NullCommandKind::DispatchIndirect);
    ASSERT_NE(dispatch, nullptr);
    EXPECT_EQ(dispatch->args[1], 2u);
    EXPECT_EQ(dispatch->args[3], 1u);

    // Past the end, misaligned, or from a buffer not made for arguments: refused.
    m_context->DrawIndexedInstancedIndirect(args.get(), 20);
    m_context->DrawInstancedIndirect(args.get(), 2);
    D3D11_BUFFER_DESC plainDesc = buffer(64);
    Ref<ID3D11Buffer> plain;
    ASSERT_EQ(m_device->CreateBuffer(&plainDesc, nullptr, plain.put()), S_OK);
    m_context->DispatchIndirect(plain.get(), 0);
    // An indexed draw takes five words, so from byte 20 it would end at byte 40 of a 36-byte
    // buffer. Offset 2 is no multiple of four, and the plain buffer lacks the indirect-argument
    // flag.
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 3u);
}

TEST_F(CommandLog, KeepsTheLatestCommandsWhenFull) {
    const std::size_t extra = 10;
    for (std::size_t i = 0; i < NullCommandLog::kCapacity + extra; ++i) {
        // Each draw carries its own number as the vertex count, which shows later which entries
        // were kept.
        m_context->Draw(static_cast<UINT>(i), 0);
    }
    // total() also counts the entries that were pushed out, while size() stops at the capacity.
    // The ten oldest are gone, so entry 0, the oldest one kept, is draw number 10.
    EXPECT_EQ(log()->total(), NullCommandLog::kCapacity + extra);
    EXPECT_EQ(log()->size(), NullCommandLog::kCapacity);
    EXPECT_EQ((*log())[0].args[0], extra);
    EXPECT_EQ(log()->last(NullCommandKind::Draw)->args[0], NullCommandLog::kCapacity + extra - 1);
    log()->clear();
    EXPECT_EQ(log()->size(), 0u);
    EXPECT_EQ(log()->last(NullCommandKind::Draw), nullptr);
}

TEST_F(CommandLog, PixelUnorderedAccessViewsShareTheOutputSlotsWithTargets) {
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET | D3D11_BIND_UNORDERED_ACCESS);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    // The view gets a texture of its own, so no texture is bound as target and unordered-access
    // view at once.
    Ref<ID3D11Texture2D> other;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, other.put()), S_OK);
    Ref<ID3D11RenderTargetView> target;
    ASSERT_EQ(m_device->CreateRenderTargetView(texture.get(), nullptr, target.put()), S_OK);
    Ref<ID3D11UnorderedAccessView> access;
    ASSERT_EQ(m_device->CreateUnorderedAccessView(other.get(), nullptr, access.put()), S_OK);
    ID3D11RenderTargetView* targets[] = {target.get()};
    ID3D11UnorderedAccessView* views[] = {access.get()};
    // Views may not start below the targets.
    m_context->OMSetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, 0, 1, views, nullptr);
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 1u);
    // One target takes output slot 0, so slot 1 is the first that is free for a view. The state
    // files the view under that shared slot number, not under its place in the array.
    m_context->OMSetRenderTargetsAndUnorderedAccessViews(1, targets, nullptr, 1, 1, views, nullptr);
    EXPECT_EQ(pipeline()->renderTargets[0], target.get());
    EXPECT_EQ(pipeline()->outputUnorderedAccessViews[1], access.get());
    // Keeping the targets replaces only the views.
    m_context->OMSetRenderTargetsAndUnorderedAccessViews(D3D11_KEEP_RENDER_TARGETS_AND_DEPTH_STENCIL, nullptr, nullptr, 1, 0, nullptr,
                                                         nullptr);
    EXPECT_EQ(pipeline()->renderTargets[0], target.get());
    // The call passed zero views from slot 1 on, which unbinds the one that was there.
    EXPECT_EQ(pipeline()->outputUnorderedAccessViews[1], nullptr);
}

}  // namespace
