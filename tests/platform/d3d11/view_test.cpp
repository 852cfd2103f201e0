/*
 * Creates views of textures and buffers on the null device and checks which descriptions are
 * accepted, what a missing description expands to, and what happens to bindings when a resource is
 * both read and written. Creation is judged by its result code and by the description the view
 * reports afterwards. Many shader view descriptions are run from a table against one cube texture.
 * The binding calls return nothing, so their effect is read back from the slots of the pipeline
 * state.
 */
#include <gtest/gtest.h>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;

using Views = NullDeviceTest;

TEST_F(Views, DefaultViewsCoverTheWholeResource) {
    // Four mips are the full chain of an 8 by 8 texture (8, 4, 2, 1), and the three slices make it
    // an array.
    D3D11_TEXTURE2D_DESC desc = texture2D(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM, 4, 3, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    Ref<ID3D11ShaderResourceView> shaderView;
    ASSERT_EQ(m_device->CreateShaderResourceView(texture.get(), nullptr, shaderView.put()), S_OK);
    D3D11_SHADER_RESOURCE_VIEW_DESC shaderDesc;
    shaderView->GetDesc(&shaderDesc);
    EXPECT_EQ(shaderDesc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
    // With no description given, the view takes its dimension from the resource, and more than one
    // slice makes that an array. The stored description has the real counts, 4 mips and 3 slices.
    EXPECT_EQ(shaderDesc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURE2DARRAY);
    EXPECT_EQ(shaderDesc.Texture2DArray.MipLevels, 4u);
    EXPECT_EQ(shaderDesc.Texture2DArray.ArraySize, 3u);

    Ref<ID3D11RenderTargetView> targetView;
    ASSERT_EQ(m_device->CreateRenderTargetView(texture.get(), nullptr, targetView.put()), S_OK);
    D3D11_RENDER_TARGET_VIEW_DESC targetDesc;
    targetView->GetDesc(&targetDesc);
    EXPECT_EQ(targetDesc.ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2DARRAY);
    // A render target view covers a single mip, so its default is mip 0 with all the slices,
    // unlike the shader view, which spans the whole chain.
    EXPECT_EQ(targetDesc.Texture2DArray.MipSlice, 0u);
    EXPECT_EQ(targetDesc.Texture2DArray.ArraySize, 3u);

    Ref<ID3D11Resource> viewed;
    targetView->GetResource(viewed.put());
    EXPECT_EQ(viewed.get(), static_cast<ID3D11Resource*>(texture.get()));
}

TEST_F(Views, ViewsKeepTheirResourceAlive) {
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8_UNORM);
    // A raw pointer is used here so that the test can give up its own reference by hand and see
    // the count that remains.
    ID3D11Texture2D* texture = nullptr;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
    Ref<ID3D11ShaderResourceView> view;
    ASSERT_EQ(m_device->CreateShaderResourceView(texture, nullptr, view.put()), S_OK);
    // This drops the reference from creation and leaves the one the view holds. The local pointer
    // no longer owns anything, so from here on the texture is reached through the view.
    EXPECT_EQ(texture->Release(), 1u);
    Ref<ID3D11Resource> viewed;
    view->GetResource(viewed.put());
    D3D11_RESOURCE_DIMENSION dimension;
    viewed->GetType(&dimension);
    EXPECT_EQ(dimension, D3D11_RESOURCE_DIMENSION_TEXTURE2D);
}

TEST_F(Views, DepthTexturesAreReadThroughTheirDepthBitsAndWrittenThroughDepthViews) {
    // The typeless format lets one texture be written as depth and read by shaders, provided it
    // has both binding flags. Each view then names the concrete format it wants.
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R24G8_TYPELESS, 1, 1, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE);
    Ref<ID3D11Texture2D> depth;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
    Ref<ID3D11ShaderResourceView> view;
    // A typeless texture has no format of its own to view.
    EXPECT_EQ(m_device->CreateShaderResourceView(depth.get(), nullptr, view.put()), E_INVALIDARG);
    D3D11_SHADER_RESOURCE_VIEW_DESC shaderDesc{};
    // This format reads the 24 depth bits as a normalised value and leaves the stencil bits out.
    shaderDesc.Format = DXGI_FORMAT_R24_UNORM_X8_TYPELESS;
    shaderDesc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    shaderDesc.Texture2D = {0, 1};
    EXPECT_EQ(m_device->CreateShaderResourceView(depth.get(), &shaderDesc, view.put()), S_OK);
    // A depth format belongs to depth views. As a shader view format it is refused, although the
    // same texture accepts it for the depth view below.
    shaderDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    EXPECT_EQ(m_device->CreateShaderResourceView(depth.get(), &shaderDesc, view.put()), E_INVALIDARG);

    D3D11_DEPTH_STENCIL_VIEW_DESC depthDesc{};
    depthDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    depthDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    Ref<ID3D11DepthStencilView> depthView;
    EXPECT_EQ(m_device->CreateDepthStencilView(depth.get(), &depthDesc, depthView.put()), S_OK);
    // D32_FLOAT also takes 32 bits per texel, but it is not in the R24G8 family, so equal size is
    // not enough.
    depthDesc.Format = DXGI_FORMAT_D32_FLOAT;
    EXPECT_EQ(m_device->CreateDepthStencilView(depth.get(), &depthDesc, depthView.put()), E_INVALIDARG);
}

// One description to try and the result it must give. The name is printed when a case fails.
struct ViewCase {
    const char* name;
    D3D11_SHADER_RESOURCE_VIEW_DESC desc;
    HRESULT result;
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second test base
// class next to the one from the device fixture.
class ShaderViewDescriptions : public NullDeviceTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(ShaderViewDescriptions, AreCheckedAgainstTheResource) {
    const ViewCase& c = GetParam();
    // Six slices with the cube flag make exactly one cube. The typeless format allows both the
    // plain and the sRGB view in the table, and leaves the choice of format to the view.
    D3D11_TEXTURE2D_DESC desc = texture2D(8, 8, DXGI_FORMAT_R8G8B8A8_TYPELESS, 4, 6);
    desc.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    Ref<ID3D11ShaderResourceView> view;
    EXPECT_EQ(m_device->CreateShaderResourceView(texture.get(), &c.desc, view.put()), c.result) << c.name;
}

// The per-dimension structures share a union, so writing the array form fills the others too: a
// and b are the first mip and the mip count for the texture dimensions with mips, or the first
// element and the element count for a buffer. c and d are the first slice and the slice count,
// which matter for the array dimension.
D3D11_SHADER_RESOURCE_VIEW_DESC srv(DXGI_FORMAT format, D3D11_SRV_DIMENSION dimension, UINT a, UINT b, UINT c = 0, UINT d = 0) {
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    desc.Format = format;
    desc.ViewDimension = dimension;
    desc.Texture2DArray = {a, b, c, d};
    return desc;
}

// The texture has 4 mips and 6 slices. 0xffffffff asks for all mips from the first one on, while 1
// + 4 goes past the fourth. Slices 2 + 4 end exactly at 6, and 4 + 3 reach 7. The volume,
// multisampled and buffer cases name a dimension this texture does not have. Tests are named by
// index because the case names contain spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Views, ShaderViewDescriptions,
    testing::Values(ViewCase{"cube", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURECUBE, 0, 4), S_OK},
                    ViewCase{"srgb cube", srv(DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, D3D11_SRV_DIMENSION_TEXTURECUBE, 1, 0xffffffff), S_OK},
                    ViewCase{"typeless view", srv(DXGI_FORMAT_R8G8B8A8_TYPELESS, D3D11_SRV_DIMENSION_TEXTURECUBE, 0, 4), E_INVALIDARG},
                    ViewCase{"other format group", srv(DXGI_FORMAT_B8G8R8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURECUBE, 0, 4), E_INVALIDARG},
                    ViewCase{"too many mips", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURECUBE, 1, 4), E_INVALIDARG},
                    ViewCase{"no mips", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2D, 0, 0), E_INVALIDARG},
                    ViewCase{"faces as an array", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2DARRAY, 0, 4, 2, 4), S_OK},
                    ViewCase{"slices past the end", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2DARRAY, 0, 4, 4, 3), E_INVALIDARG},
                    ViewCase{"volume view", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE3D, 0, 1), E_INVALIDARG},
                    ViewCase{"multisampled view", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2DMS, 0, 0), E_INVALIDARG},
                    ViewCase{"buffer view", srv(DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_BUFFER, 0, 4), E_INVALIDARG}),
    [](const testing::TestParamInfo<ViewCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Views, BufferViewsAreRawStructuredOrTyped) {
    // Both binding flags are set so that the unordered access view at the end of the test cannot
    // be refused for want of one.
    D3D11_BUFFER_DESC rawDesc = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_UNORDERED_ACCESS);
    rawDesc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    Ref<ID3D11Buffer> raw;
    ASSERT_EQ(m_device->CreateBuffer(&rawDesc, nullptr, raw.put()), S_OK);
    Ref<ID3D11ShaderResourceView> view;
    EXPECT_EQ(m_device->CreateShaderResourceView(raw.get(), nullptr, view.put()), E_INVALIDARG);  // only structured buffers have a default
    D3D11_SHADER_RESOURCE_VIEW_DESC rawView{};
    rawView.Format = DXGI_FORMAT_R32_TYPELESS;
    rawView.ViewDimension = D3D11_SRV_DIMENSION_BUFFEREX;
    // Raw views count in four-byte elements: 16 of them are the whole 64 bytes, and the 17th would
    // lie past the end.
    rawView.BufferEx = {0, 16, D3D11_BUFFEREX_SRV_FLAG_RAW};
    EXPECT_EQ(m_device->CreateShaderResourceView(raw.get(), &rawView, view.put()), S_OK);
    rawView.BufferEx.NumElements = 17;
    EXPECT_EQ(m_device->CreateShaderResourceView(raw.get(), &rawView, view.put()), E_INVALIDARG);
    D3D11_SHADER_RESOURCE_VIEW_DESC typed{};
    typed.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
    typed.ViewDimension = D3D11_SRV_DIMENSION_BUFFER;
    // An element of this format takes 16 bytes, so the buffer holds four. Starting at 1 leaves
    // three; a count of 4 would end at byte 80.
    typed.Buffer.FirstElement = 1;
    typed.Buffer.NumElements = 3;
    EXPECT_EQ(m_device->CreateShaderResourceView(raw.get(), &typed, view.put()), S_OK);
    typed.Buffer.NumElements = 4;
    EXPECT_EQ(m_device->CreateShaderResourceView(raw.get(), &typed, view.put()), E_INVALIDARG);

    D3D11_BUFFER_DESC structuredDesc = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_UNORDERED_ACCESS);
    structuredDesc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
    structuredDesc.StructureByteStride = 8;
    Ref<ID3D11Buffer> structured;
    ASSERT_EQ(m_device->CreateBuffer(&structuredDesc, nullptr, structured.put()), S_OK);
    ASSERT_EQ(m_device->CreateShaderResourceView(structured.get(), nullptr, view.put()), S_OK);
    D3D11_SHADER_RESOURCE_VIEW_DESC structuredView;
    view->GetDesc(&structuredView);
    // The default view of a structured buffer covers it all: 64 bytes at a stride of 8 are 8
    // elements.
    EXPECT_EQ(structuredView.Buffer.NumElements, 8u);
    // Raw views need a buffer that allows them; counters belong to structured buffers.
    EXPECT_EQ(m_device->CreateShaderResourceView(structured.get(), &rawView, view.put()), E_INVALIDARG);
    D3D11_UNORDERED_ACCESS_VIEW_DESC counter{};
    counter.Format = DXGI_FORMAT_R32_TYPELESS;
    counter.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    counter.Buffer = {0, 16, D3D11_BUFFER_UAV_FLAG_COUNTER};
    Ref<ID3D11UnorderedAccessView> access;
    EXPECT_EQ(m_device->CreateUnorderedAccessView(raw.get(), &counter, access.put()), E_INVALIDARG);
}

TEST_F(Views, ViewsNeedTheirBindingFlag) {
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    Ref<ID3D11RenderTargetView> target;
    // The texture was made without the render target flag. The default view would otherwise suit
    // it, so the flag decides, and the same goes for unordered access below.
    EXPECT_EQ(m_device->CreateRenderTargetView(texture.get(), nullptr, target.put()), E_INVALIDARG);
    Ref<ID3D11UnorderedAccessView> access;
    EXPECT_EQ(m_device->CreateUnorderedAccessView(texture.get(), nullptr, access.put()), E_INVALIDARG);
    Ref<ID3D11ShaderResourceView> shader;
    // A missing resource is reported as an invalid argument, with no description needed to notice
    // it.
    EXPECT_EQ(m_device->CreateShaderResourceView(nullptr, nullptr, shader.put()), E_INVALIDARG);
}

TEST_F(Views, BindingForWritingTakesTheSubresourcesOutOfShaderSlots) {
    // Two mips and one slice give two subresources, enough to tell views that overlap from views
    // that do not.
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 2, 1, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    D3D11_SHADER_RESOURCE_VIEW_DESC mip0Desc{};
    mip0Desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    mip0Desc.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    mip0Desc.Texture2D = {0, 1};
    Ref<ID3D11ShaderResourceView> mip0;
    ASSERT_EQ(m_device->CreateShaderResourceView(texture.get(), &mip0Desc, mip0.put()), S_OK);
    // With no description this view spans both mips, so it overlaps a target on either of them.
    Ref<ID3D11ShaderResourceView> all;
    ASSERT_EQ(m_device->CreateShaderResourceView(texture.get(), nullptr, all.put()), S_OK);
    D3D11_RENDER_TARGET_VIEW_DESC mip1Desc{};
    mip1Desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    mip1Desc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    // The single field is the mip to write, so the target covers mip 1 and nothing of mip 0.
    mip1Desc.Texture2D = {1};
    Ref<ID3D11RenderTargetView> mip1Target;
    ASSERT_EQ(m_device->CreateRenderTargetView(texture.get(), &mip1Desc, mip1Target.put()), S_OK);

    ID3D11ShaderResourceView* reads[] = {mip0.get(), all.get()};
    // Both views go in first, so that binding the target has to remove one that is already there.
    // In the state read below, stages[1] is the pixel stage, stages[0] the vertex stage and
    // stages[5] the compute stage.
    m_context->PSSetShaderResources(0, 2, reads);
    ID3D11RenderTargetView* writes[] = {mip1Target.get()};
    m_context->OMSetRenderTargets(1, writes, nullptr);
    // Reading mip 0 while writing mip 1 is allowed; the view of both mips is dropped.
    EXPECT_EQ(pipeline()->stages[1].shaderResources[0], mip0.get());
    EXPECT_EQ(pipeline()->stages[1].shaderResources[1], nullptr);
    // And it cannot be bound again while the target is bound.
    m_context->VSSetShaderResources(5, 1, &reads[1]);
    // The conflict counts across stages: the target was bound for output, yet a vertex shader slot
    // is refused as well. The slot ends up null, not with an overlapping view.
    EXPECT_EQ(pipeline()->stages[0].shaderResources[5], nullptr);
    // Binding no targets ends the conflict, and the very same call then succeeds.
    m_context->OMSetRenderTargets(0, nullptr, nullptr);
    m_context->VSSetShaderResources(5, 1, &reads[1]);
    EXPECT_EQ(pipeline()->stages[0].shaderResources[5], all.get());

    // Every slot up to the last is looked at, after the state is cleared too.
    m_context->ClearState();
    // The stages have 128 slots, so this is slot 127. A search that stopped one short would leave
    // the view bound there.
    constexpr UINT kLast = D3D11_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT - 1;
    // The view sits in the last slot of one stage and a middle slot of another before the target
    // is bound, so that single call has to find and clear both, the compute stage included.
    m_context->CSSetShaderResources(kLast, 1, &reads[1]);
    m_context->PSSetShaderResources(3, 1, &reads[1]);
    m_context->OMSetRenderTargets(1, writes, nullptr);
    EXPECT_EQ(pipeline()->stages[5].shaderResources[kLast], nullptr);
    EXPECT_EQ(pipeline()->stages[1].shaderResources[3], nullptr);
}

}  // namespace
