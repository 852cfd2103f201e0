/*
 * Checks clears and mip generation by the bytes they leave. A test creates a resource and a view
 * on it, runs the operation through the view, then fetches a subresource with readBack and
 * compares it with texels worked out by hand. Several tests also expect zeros where nothing was
 * written, so they depend on resources created without data reading back as zero. Calls that must
 * be refused are looked up in the command log instead, where the first argument of a Refused entry
 * is the kind of the refused call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;
using D3D11Test::repeated;
using Platform::D3D11::NullCommandKind;

using Clears = NullDeviceTest;

// The texel lists the bytes of one cleared texel in memory order, so its length is also the size
// of a texel in that format.
struct ClearCase {
    DXGI_FORMAT format;
    float colour[4];
    std::vector<std::uint8_t> texel;
};

// TEST_P needs a fixture that carries the parameter, which the plain alias above does not.
class RenderTargetClears : public NullDeviceTest, public testing::WithParamInterface<ClearCase> {};

TEST_P(RenderTargetClears, WriteTheColourInTheViewsFormat) {
    const ClearCase& c = GetParam();
    D3D11_TEXTURE2D_DESC desc = texture2D(3, 2, c.format, 1, 1, D3D11_BIND_RENDER_TARGET);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    Ref<ID3D11RenderTargetView> view;
    ASSERT_EQ(m_device->CreateRenderTargetView(texture.get(), nullptr, view.put()), S_OK);
    m_context->ClearRenderTargetView(view.get(), c.colour);
    // The 3 by 2 texture has six texels, and each must hold the same bytes.
    EXPECT_EQ(readBack(texture.get(), 0), repeated(c.texel, 6));
}

INSTANTIATE_TEST_SUITE_P(
    Clears, RenderTargetClears,
    testing::Values(ClearCase{DXGI_FORMAT_R8G8B8A8_UNORM, {0.1f, 0.1f, 0.8f, 0.5f}, {0x1a, 0x1a, 0xcc, 0x80}},
                    ClearCase{DXGI_FORMAT_B8G8R8A8_UNORM, {1.0f, 0.0f, 0.0f, 1.0f}, {0x00, 0x00, 0xff, 0xff}},
                    ClearCase{DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, {0.5f, 0.5f, 0.5f, 0.5f}, {0xbc, 0xbc, 0xbc, 0x80}},
                    ClearCase{DXGI_FORMAT_R16G16B16A16_FLOAT, {1.0f, 0.5f, -2.0f, 0.0f}, {0x00, 0x3c, 0x00, 0x38, 0x00, 0xc0, 0x00, 0x00}},
                    ClearCase{DXGI_FORMAT_R32_UINT, {7.9f, 0.0f, 0.0f, 0.0f}, {0x07, 0x00, 0x00, 0x00}},
                    ClearCase{DXGI_FORMAT_R8_UNORM, {0.2f, 1.0f, 1.0f, 1.0f}, {0x33}}));

TEST_F(Clears, RenderTargetViewOfOneMipAndSliceClearsOnlyThat) {
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8_UNORM, 3, 2, D3D11_BIND_RENDER_TARGET);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R8_UNORM;
    viewDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    // Mip 1, first slice 1, one slice.
    viewDesc.Texture2DArray = {1, 1, 1};
    Ref<ID3D11RenderTargetView> view;
    ASSERT_EQ(m_device->CreateRenderTargetView(texture.get(), &viewDesc, view.put()), S_OK);
    const float white[4] = {1, 1, 1, 1};
    m_context->ClearRenderTargetView(view.get(), white);
    for (UINT subresource = 0; subresource < 6; ++subresource) {
        const std::vector<std::uint8_t> bytes = readBack(texture.get(), subresource);
        // Subresources are numbered mip + slice * mip count. With three mips, mip 1 of slice 1 is
        // number 4, and the other five must stay zero.
        const std::uint8_t expected = subresource == 1 + 1 * 3 ? 0xff : 0x00;
        EXPECT_EQ(bytes, std::vector<std::uint8_t>(bytes.size(), expected)) << "subresource " << subresource;
    }
}

TEST_F(Clears, VolumeRenderTargetClearsItsDepthSlices) {
    D3D11_TEXTURE3D_DESC desc{2, 2, 4, 1, DXGI_FORMAT_R8_UNORM, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
    Ref<ID3D11Texture3D> volume;
    ASSERT_EQ(m_device->CreateTexture3D(&desc, nullptr, volume.put()), S_OK);
    D3D11_RENDER_TARGET_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_R8_UNORM;
    viewDesc.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
    // Mip 0, first depth slice 1, two slices. A slice is 2 by 2 texels of one byte, so slices 1
    // and 2 are bytes 4 to 11 of the 16.
    viewDesc.Texture3D = {0, 1, 2};
    Ref<ID3D11RenderTargetView> view;
    ASSERT_EQ(m_device->CreateRenderTargetView(volume.get(), &viewDesc, view.put()), S_OK);
    const float grey[4] = {0.5f, 0, 0, 0};
    m_context->ClearRenderTargetView(view.get(), grey);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0, 0, 0, 0};
    EXPECT_EQ(readBack(volume.get(), 0), expected);
}

TEST_F(Clears, DepthStencilClearsWriteOnlyWhatTheFlagsAsk) {
    // The texture is typeless, and the view below decides that its bits are read as 24-bit depth
    // and 8-bit stencil.
    D3D11_TEXTURE2D_DESC desc = texture2D(2, 2, DXGI_FORMAT_R24G8_TYPELESS, 1, 1, D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE);
    Ref<ID3D11Texture2D> depth;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
    D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc{};
    viewDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
    viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
    Ref<ID3D11DepthStencilView> view;
    ASSERT_EQ(m_device->CreateDepthStencilView(depth.get(), &viewDesc, view.put()), S_OK);

    m_context->ClearDepthStencilView(view.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0x12);
    // In memory the three low bytes of a texel are depth and the fourth is stencil.
    EXPECT_EQ(readBack(depth.get(), 0), repeated({0xff, 0xff, 0xff, 0x12}, 4));
    // The stencil value of 0 passed here must be ignored, because its flag is not set: 0x12 stays.
    m_context->ClearDepthStencilView(view.get(), D3D11_CLEAR_DEPTH, 0.0f, 0);
    EXPECT_EQ(readBack(depth.get(), 0), repeated({0x00, 0x00, 0x00, 0x12}, 4));
    m_context->ClearDepthStencilView(view.get(), D3D11_CLEAR_STENCIL, 0.0f, 0x34);
    EXPECT_EQ(readBack(depth.get(), 0), repeated({0x00, 0x00, 0x00, 0x34}, 4));
    // Depth outside 0..1 is clamped.
    m_context->ClearDepthStencilView(view.get(), D3D11_CLEAR_DEPTH, 7.0f, 0);
    // A depth of 7.0 is written as 1.0, which is all ones in 24 bits, and the stencil from the
    // previous clear stays.
    EXPECT_EQ(readBack(depth.get(), 0), repeated({0xff, 0xff, 0xff, 0x34}, 4));
}

// Surfaces of many texels, each holding bytes of its own before the clear:
// a depth-only clear keeps every texel's stencil, a stencil-only clear its depth.
TEST_F(Clears, PartialDepthStencilClearsKeepEachTexelsOtherPart) {
    struct Case {
        DXGI_FORMAT typeless;
        DXGI_FORMAT view;
        UINT flags;
        float depth;
        // Per texel byte: what the clear writes, or -1 where the texel's own byte stays.
        std::vector<int> written;
    };
    // A depth of 1.0 is ff ff ff in 24 bits, and 0.25 is the float 0x3e800000, stored as 00 00 80
    // 3e. In the eight-byte format the stencil is byte 4, and the three unused bytes after it must
    // keep their contents too. The stencil-only cases still pass a depth, which must not be
    // written.
    const Case cases[] = {
        {DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_CLEAR_DEPTH, 1.0f, {0xff, 0xff, 0xff, -1}},
        {DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_D24_UNORM_S8_UINT, D3D11_CLEAR_STENCIL, 1.0f, {-1, -1, -1, 0x5a}},
        {DXGI_FORMAT_R32G8X24_TYPELESS, DXGI_FORMAT_D32_FLOAT_S8X24_UINT, D3D11_CLEAR_DEPTH, 0.25f, {0x00, 0x00, 0x80, 0x3e, -1, -1, -1, -1}},
        {DXGI_FORMAT_R32G8X24_TYPELESS, DXGI_FORMAT_D32_FLOAT_S8X24_UINT, D3D11_CLEAR_STENCIL, 0.25f, {-1, -1, -1, -1, 0x5a, -1, -1, -1}},
    };
    constexpr UINT kWidth = 67, kHeight = 9;
    for (std::size_t c = 0; c < sizeof cases / sizeof cases[0]; ++c) {
        const Case& test = cases[c];
        const std::size_t texelBytes = test.written.size();
        std::vector<std::uint8_t> before(texelBytes * kWidth * kHeight);
        for (std::size_t i = 0; i < before.size(); ++i) {
            // As 13 is odd, the pattern repeats only after 256 bytes, which is 64 texels of four
            // bytes or 32 of eight. The width of 67 is a multiple of neither, so neighbouring rows
            // differ as well and a texel restored from the wrong place shows up.
            before[i] = static_cast<std::uint8_t>(i * 13 + 1);
        }
        const D3D11_SUBRESOURCE_DATA data{before.data(), static_cast<UINT>(texelBytes * kWidth), 0};
        // The starting bytes go into a shader-resource texture and reach the depth texture by a
        // copy, so that one is created without initial data. Both have the same size and typeless
        // format, as CopyResource requires compatible resources.
        D3D11_TEXTURE2D_DESC sourceDesc = texture2D(kWidth, kHeight, test.typeless, 1, 1, D3D11_BIND_SHADER_RESOURCE);
        Ref<ID3D11Texture2D> source;
        ASSERT_EQ(m_device->CreateTexture2D(&sourceDesc, &data, source.put()), S_OK);
        D3D11_TEXTURE2D_DESC desc = texture2D(kWidth, kHeight, test.typeless, 1, 1, D3D11_BIND_DEPTH_STENCIL);
        Ref<ID3D11Texture2D> depth;
        ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, depth.put()), S_OK);
        m_context->CopyResource(depth.get(), source.get());
        D3D11_DEPTH_STENCIL_VIEW_DESC viewDesc{};
        viewDesc.Format = test.view;
        viewDesc.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
        Ref<ID3D11DepthStencilView> view;
        ASSERT_EQ(m_device->CreateDepthStencilView(depth.get(), &viewDesc, view.put()), S_OK);
        m_context->ClearDepthStencilView(view.get(), test.flags, test.depth, 0x5a);
        std::vector<std::uint8_t> expected = before;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The position within the texel picks the entry; -1 leaves the byte from before the
            // clear in place.
            const int value = test.written[i % texelBytes];
            expected[i] = value < 0 ? expected[i] : static_cast<std::uint8_t>(value);
        }
        EXPECT_EQ(readBack(depth.get(), 0), expected) << "case " << c;
    }
}

TEST_F(Clears, UnorderedAccessClearsOfRawAndTypedViews) {
    D3D11_BUFFER_DESC desc = buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_UNORDERED_ACCESS);
    desc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    Ref<ID3D11Buffer> raw;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, raw.put()), S_OK);
    D3D11_UNORDERED_ACCESS_VIEW_DESC rawDesc{};
    rawDesc.Format = DXGI_FORMAT_R32_TYPELESS;
    rawDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    // A raw view counts in words of four bytes: first word 1, two words, so bytes 4 to 11 are
    // cleared and the words on either side stay zero.
    rawDesc.Buffer = {1, 2, D3D11_BUFFER_UAV_FLAG_RAW};
    Ref<ID3D11UnorderedAccessView> rawView;
    ASSERT_EQ(m_device->CreateUnorderedAccessView(raw.get(), &rawDesc, rawView.put()), S_OK);
    // Only the first value is used for one-word elements, so the nines must not appear. In
    // little-endian order 0x01020304 is stored as 4, 3, 2, 1.
    const UINT values[4] = {0x01020304, 9, 9, 9};
    m_context->ClearUnorderedAccessViewUint(rawView.get(), values);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 4, 3, 2, 1, 4, 3, 2, 1, 0, 0, 0, 0};
    EXPECT_EQ(readBack(raw.get(), 0), expected);
    const float floats[4] = {1, 1, 1, 1};
    // A raw view holds plain integers, so a float clear of it is refused.
    m_context->ClearUnorderedAccessViewFloat(rawView.get(), floats);
    EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::ClearUnorderedAccessViewFloat));

    D3D11_TEXTURE2D_DESC textureDesc = texture2D(2, 1, DXGI_FORMAT_R16G16_FLOAT, 1, 1, D3D11_BIND_UNORDERED_ACCESS);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&textureDesc, nullptr, texture.put()), S_OK);
    Ref<ID3D11UnorderedAccessView> typed;
    ASSERT_EQ(m_device->CreateUnorderedAccessView(texture.get(), nullptr, typed.put()), S_OK);
    const float half[4] = {0.5f, 1.0f, 0, 0};
    m_context->ClearUnorderedAccessViewFloat(typed.get(), half);
    EXPECT_EQ(readBack(texture.get(), 0), repeated({0x00, 0x38, 0x00, 0x3c}, 2));
    // An integer clear of a float format writes bits without conversion, and each channel keeps
    // its low 16: 0x12345 becomes 0x2345, stored as 45 23.
    const UINT bits[4] = {0x12345, 0xabcd, 0, 0};
    m_context->ClearUnorderedAccessViewUint(typed.get(), bits);
    EXPECT_EQ(readBack(texture.get(), 0), repeated({0x45, 0x23, 0xcd, 0xab}, 2));
}

TEST_F(Clears, MipGenerationAveragesEachLevelFromTheOneAbove) {
    // A mip count of 0 asks for the full chain: 4 by 2, 2 by 1 and 1 by 1.
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 2, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 1, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    // Level 0: the left half black, the right half white.
    const std::vector<std::uint8_t> top = {0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                           0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    m_context->UpdateSubresource(texture.get(), 0, nullptr, top.data(), 16, 0);
    Ref<ID3D11ShaderResourceView> view;
    ASSERT_EQ(m_device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    m_context->GenerateMips(view.get());
    // Each texel of level 1 averages a 2 by 2 block of a single colour, so black and white stay
    // unmixed. They meet in level 2, where 127.5 rounds up to 128.
    EXPECT_EQ(readBack(texture.get(), 1), (std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
    EXPECT_EQ(readBack(texture.get(), 2), (std::vector<std::uint8_t>{128, 128, 128, 255}));

    // A texture without the mip-generation flag is refused.
    D3D11_TEXTURE2D_DESC plainDesc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 0);
    Ref<ID3D11Texture2D> plain;
    ASSERT_EQ(m_device->CreateTexture2D(&plainDesc, nullptr, plain.put()), S_OK);
    Ref<ID3D11ShaderResourceView> plainView;
    ASSERT_EQ(m_device->CreateShaderResourceView(plain.get(), nullptr, plainView.put()), S_OK);
    m_context->GenerateMips(plainView.get());
    EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::GenerateMips));
}

TEST_F(Clears, SrgbMipsAverageInLinearSpace) {
    // The image is only one texel high, so the 1 by 1 level averages just the two texels of the
    // row. The alpha values 0 and 255 give 127.5, rounded to 128.
    D3D11_TEXTURE2D_DESC desc = texture2D(2, 1, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, 2, 1, D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE);
    desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    const std::vector<std::uint8_t> top = {0, 0, 0, 0, 255, 255, 255, 255};
    m_context->UpdateSubresource(texture.get(), 0, nullptr, top.data(), 8, 0);
    Ref<ID3D11ShaderResourceView> view;
    ASSERT_EQ(m_device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
    m_context->GenerateMips(view.get());
    // Half of linear white is 188 in sRGB, not 128; alpha is linear.
    EXPECT_EQ(readBack(texture.get(), 1), (std::vector<std::uint8_t>{188, 188, 188, 128}));
}

}  // namespace
