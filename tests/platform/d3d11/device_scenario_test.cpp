// One scenario suite on both devices: creation rules, resources, maps,
// copies, clears and resolves read back through staging textures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "tests/platform/d3d11/both_devices_fixture.h"

namespace {

using D3D11Test::Ref;

// Puts the null and the Vulkan device through the same calls and demands the same answers, apart
// from a few cases that branch on vulkan(). Most tests create a resource, change it on the context
// and compare the bytes that readBack returns with values worked out by hand. The two fixture
// helpers shorten creation, and expectFilled checks images of a single colour. A separate test at
// the end creates devices through D3D11CreateDevice and checks which kind it chooses; it changes
// an environment variable and puts it back afterwards.
class Scenario : public D3D11Test::BothDevices {
protected:
    Ref<ID3D11Texture2D> texture(const D3D11_TEXTURE2D_DESC& desc, const D3D11_SUBRESOURCE_DATA* data = nullptr) {
        Ref<ID3D11Texture2D> made;
        // EXPECT records a failure and carries on, since ASSERT cannot be used in a function
        // returning a value.
        EXPECT_EQ(m_device->CreateTexture2D(&desc, data, made.put()), S_OK);
        return made;
    }
    // Without a description the view takes the format of the resource, which works only for typed
    // formats; typeless textures need one.
    Ref<ID3D11RenderTargetView> target(ID3D11Resource* resource, const D3D11_RENDER_TARGET_VIEW_DESC* desc = nullptr) {
        Ref<ID3D11RenderTargetView> view;
        EXPECT_EQ(m_device->CreateRenderTargetView(resource, desc, view.put()), S_OK);
        return view;
    }
};

// Every texel of an RGBA8 image equals the colour within the tolerance.
void expectFilled(const std::vector<std::uint8_t>& bytes, std::uint32_t texels, const std::uint8_t rgba[4], int tolerance = 1) {
    // Comes first and stops the function on a mismatch, so the loop cannot index past the end.
    ASSERT_EQ(bytes.size(), texels * 4u);
    for (std::uint32_t i = 0; i < texels; ++i) {
        for (int c = 0; c < 4; ++c) {
            // The default tolerance of 1 leaves room for devices that round a colour like 127.5 in
            // different directions.
            ASSERT_NEAR(bytes[i * 4 + c], rgba[c], tolerance) << "texel " << i << " channel " << c;
        }
    }
}

TEST_P(Scenario, CreationAnswersTheSameOnBothDevices) {
    EXPECT_EQ(m_device->GetFeatureLevel(), D3D_FEATURE_LEVEL_11_0);
    ID3D11Device* none = nullptr;
    // A level above the supported 11_0 has to be refused, and the output pointer has to stay null.
    const HRESULT level11_1 = vulkan() ? Platform::D3D11::createVulkanDevice(D3D_FEATURE_LEVEL_11_1, &none, nullptr)
                                       : Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_1, &none, nullptr);
    EXPECT_EQ(level11_1, DXGI_ERROR_UNSUPPORTED);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Platform::D3D11::isVulkanDevice(m_device.get()), vulkan());

    // Bad descriptions get the same refusals.
    D3D11_TEXTURE2D_DESC zeroWide = texture2D(0, 4, DXGI_FORMAT_R8G8B8A8_UNORM);
    Ref<ID3D11Texture2D> refused;
    EXPECT_EQ(m_device->CreateTexture2D(&zeroWide, nullptr, refused.put()), E_INVALIDARG);
    // A dynamic buffer is written by the CPU, so a description without write access contradicts
    // itself.
    D3D11_BUFFER_DESC dynamicWithoutWrite = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, 0);
    Ref<ID3D11Buffer> refusedBuffer;
    EXPECT_EQ(m_device->CreateBuffer(&dynamicWithoutWrite, nullptr, refusedBuffer.put()), E_INVALIDARG);
    D3D11_TEXTURE2D_DESC valid = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM);
    // With no place for the result Direct3D only validates the description: S_FALSE means that it
    // is valid and nothing was created.
    EXPECT_EQ(m_device->CreateTexture2D(&valid, nullptr, nullptr), S_FALSE);
    Ref<ID3D11Texture2D> sampled = texture(valid);
    Ref<ID3D11RenderTargetView> notATarget;
    // The texture was created without asking for the render-target bind flag, so a target view on
    // it is an error.
    EXPECT_EQ(m_device->CreateRenderTargetView(sampled.get(), nullptr, notATarget.put()), E_INVALIDARG);
}

TEST_P(Scenario, MultisampleCountsComeFromTheDevice) {
    // A start value that no check expects, so a call that leaves the variable alone is noticed.
    UINT levels = 9;
    ASSERT_EQ(m_device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 1, &levels), S_OK);
    EXPECT_EQ(levels, 1u);
    ASSERT_EQ(m_device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 4, &levels), S_OK);
    EXPECT_EQ(levels, 1u);
    // Mesa's software driver has 1 and 4 samples only.
    ASSERT_EQ(m_device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 8, &levels), S_OK);
    // An unsupported count is not an error: the call succeeds and reports zero quality levels.
    EXPECT_EQ(levels, vulkan() ? 0u : 1u);
    ASSERT_EQ(m_device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 2, &levels), S_OK);
    EXPECT_EQ(levels, vulkan() ? 0u : 1u);
    // An invalid query, by contrast, fails with an error code on both devices.
    EXPECT_EQ(m_device->CheckMultisampleQualityLevels(DXGI_FORMAT_R8G8B8A8_UNORM, 3, nullptr), E_INVALIDARG);
}

TEST_P(Scenario, ClearedTargetReadsBackItsColour) {
    Ref<ID3D11Texture2D> colour = texture(texture2D(64, 64, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET));
    Ref<ID3D11RenderTargetView> view = target(colour.get());
    const FLOAT rgba[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    m_context->ClearRenderTargetView(view.get(), rgba);
    // 0.25 * 255 = 63.75 rounds to 64, 127.5 to 128 and 191.25 to 191.
    const std::uint8_t expected[4] = {64, 128, 191, 255};
    expectFilled(readBack(colour.get(), 0), 64 * 64, expected);
}

TEST_P(Scenario, SrgbViewsEncodeTheClearColour) {
    // Typeless, so the view alone decides on the encoding.
    Ref<ID3D11Texture2D> colour = texture(texture2D(8, 8, DXGI_FORMAT_R8G8B8A8_TYPELESS, 1, 1, D3D11_BIND_RENDER_TARGET));
    D3D11_RENDER_TARGET_VIEW_DESC srgb{};
    srgb.Format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    srgb.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    Ref<ID3D11RenderTargetView> view = target(colour.get(), &srgb);
    const FLOAT half[4] = {0.5f, 0.0f, 1.0f, 0.5f};
    m_context->ClearRenderTargetView(view.get(), half);
    // Linear 0.5 is about 0.735 in sRGB, which gives 188. Alpha is never gamma encoded, so the
    // same 0.5 becomes 128 there; 0 and 1 map to themselves.
    const std::uint8_t expected[4] = {188, 0, 255, 128};
    expectFilled(readBack(colour.get(), 0), 8 * 8, expected);
}

TEST_P(Scenario, ClearsTouchOnlyTheViewsSliceAndMip) {
    // Two mips and three slices make six subresources, numbered slice * 2 + mip.
    D3D11_TEXTURE2D_DESC desc = texture2D(16, 16, DXGI_FORMAT_R8G8B8A8_UNORM, 2, 3, D3D11_BIND_RENDER_TARGET);
    Ref<ID3D11Texture2D> colour = texture(desc);
    D3D11_RENDER_TARGET_VIEW_DESC slice{};
    slice.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    slice.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    slice.Texture2DArray = {1, 2, 1};  // mip 1 of slice 2
    Ref<ID3D11RenderTargetView> view = target(colour.get(), &slice);
    const FLOAT red[4] = {1, 0, 0, 1};
    m_context->ClearRenderTargetView(view.get(), red);
    const std::uint8_t redBytes[4] = {255, 0, 0, 255};
    const std::uint8_t zero[4] = {0, 0, 0, 0};
    expectFilled(readBack(colour.get(), 2 * 2 + 1), 8 * 8, redBytes);
    // The neighbours most likely to be hit by mistake: subresource 4 is the other mip of the same
    // slice, subresource 3 the same mip of the slice before.
    expectFilled(readBack(colour.get(), 2 * 2 + 0), 16 * 16, zero);
    expectFilled(readBack(colour.get(), 1 * 2 + 1), 8 * 8, zero);
}

TEST_P(Scenario, InitialDataUpdatesAndRegionCopiesKeepTexels) {
    std::vector<std::uint8_t> pattern(16 * 16 * 4);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Stepping by 7 visits all 256 byte values before it repeats, so the pattern recurs only
        // after 256 bytes, which is four rows.
        pattern[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    const D3D11_SUBRESOURCE_DATA data{pattern.data(), 16 * 4, 0};
    Ref<ID3D11Texture2D> source = texture(texture2D(16, 16, DXGI_FORMAT_R8G8B8A8_UNORM), &data);
    EXPECT_EQ(readBack(source.get(), 0), pattern);

    // A 2 x 2 box written at (3, 4), with a caller pitch wider than the box.
    const std::uint8_t box[2][12] = {{1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE}, {9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE}};
    const D3D11_BOX where{3, 4, 0, 5, 6, 1};
    // The box has exclusive right and bottom edges, so {3, 4} to {5, 6} covers 2 x 2 texels.
    m_context->UpdateSubresource(source.get(), 0, &where, box, 12, 0);
    std::vector<std::uint8_t> expected = pattern;
    for (int row = 0; row < 2; ++row) {
        // Row 4, column 3 starts at byte (4 * 16 + 3) * 4 = 268; only the 8 used bytes of each
        // source row are expected.
        std::memcpy(&expected[((4 + row) * 16 + 3) * 4], box[row], 8);
    }
    EXPECT_EQ(readBack(source.get(), 0), expected);

    // The box's rows copied to (0, 0) of another texture.
    Ref<ID3D11Texture2D> destination = texture(texture2D(8, 8, DXGI_FORMAT_R8G8B8A8_UNORM));
    m_context->CopySubresourceRegion(destination.get(), 0, 0, 0, 0, source.get(), 0, &where);
    const std::vector<std::uint8_t> copied = readBack(destination.get(), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(copied.begin(), copied.begin() + 8), std::vector<std::uint8_t>(box[0], box[0] + 8));
    // The destination is 8 texels wide, so its second row starts at byte 32.
    EXPECT_EQ(std::vector<std::uint8_t>(copied.begin() + 32, copied.begin() + 40), std::vector<std::uint8_t>(box[1], box[1] + 8));
    // Byte 8 belongs to texel (2, 0), the first one to the right of the copied box.
    EXPECT_EQ(copied[8], 0);
}

TEST_P(Scenario, BlockCompressedTexturesCopyWholeBlocks) {
    // 8 x 8 texels are 2 x 2 blocks of 4 x 4 texels, at 8 bytes a block.
    std::vector<std::uint8_t> blocks(2 * 2 * 8);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i] = static_cast<std::uint8_t>(0x40 + i);
    }
    // For block formats the pitch counts a row of blocks, here two of them, not a row of texels.
    const D3D11_SUBRESOURCE_DATA data{blocks.data(), 2 * 8, 0};
    Ref<ID3D11Texture2D> compressed = texture(texture2D(8, 8, DXGI_FORMAT_BC1_UNORM), &data);
    EXPECT_EQ(readBack(compressed.get(), 0), blocks);
}

// A 128-bit texel is as wide as a BC3 block: region copies between the two
// move one texel per block (how compressed pages are filled from blocks a
// shader encoded); a block sticking out of a small level or of another size
// is refused.
TEST_P(Scenario, WideTexelsCopyIntoBlocksOfTheirSize) {
    // Four texels of 16 bytes, each byte distinct, so a misplaced block can be told from the right
    // one.
    std::vector<std::uint8_t> texels(2 * 2 * 16);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<std::uint8_t>(0x10 + i);
    }
    const D3D11_SUBRESOURCE_DATA data{texels.data(), 2 * 16, 0};
    Ref<ID3D11Texture2D> encoded = texture(texture2D(2, 2, DXGI_FORMAT_R32G32B32A32_UINT), &data);
    // Zeroed pages: a new texture's contents are undefined on a real device.
    const std::vector<std::uint8_t> zeros(2 * 2 * 16, 0);
    // Levels of 8, 4 and 2 texels a side take 4, 1 and 1 blocks; a level smaller than a block
    // still stores a full one. The three entries can share one buffer because it is only read.
    const D3D11_SUBRESOURCE_DATA zeroLevels[3] = {{zeros.data(), 2 * 16, 0}, {zeros.data(), 16, 0}, {zeros.data(), 16, 0}};
    Ref<ID3D11Texture2D> page = texture(texture2D(8, 8, DXGI_FORMAT_BC3_UNORM, 3), zeroLevels);

    // The top row of texels lands in the second row of blocks.
    const D3D11_BOX topRow{0, 0, 0, 2, 1, 1};
    // The box counts source texels, while the destination offset counts texels of the compressed
    // image: y = 4 is the second row of blocks.
    m_context->CopySubresourceRegion(page.get(), 0, 0, 4, 0, encoded.get(), 0, &topRow);
    std::vector<std::uint8_t> expected(2 * 2 * 16, 0);
    // The second row of blocks starts after two blocks of 16 bytes, at byte 32.
    std::memcpy(&expected[32], texels.data(), 32);
    EXPECT_EQ(readBack(page.get(), 0), expected);

    // Level 2 is 2 x 2 texels: a whole block does not fit into it.
    const D3D11_BOX last{1, 1, 0, 2, 2, 1};
    m_context->CopySubresourceRegion(page.get(), 2, 0, 0, 0, encoded.get(), 0, &last);
    // The refused copy reports nothing, as the call has no return value, so the unchanged zeros
    // are the only evidence.
    EXPECT_EQ(readBack(page.get(), 2), std::vector<std::uint8_t>(16, 0));

    // And back: a block becomes a texel.
    Ref<ID3D11Texture2D> unpacked = texture(texture2D(2, 2, DXGI_FORMAT_R32G32B32A32_UINT));
    // The block in the second row and second column. The first copy filled it from texel (1, 0) of
    // the encoded texture, bytes 16 to 31.
    const D3D11_BOX secondBlock{4, 4, 0, 8, 8, 1};
    m_context->CopySubresourceRegion(unpacked.get(), 0, 1, 0, 0, page.get(), 0, &secondBlock);
    const std::vector<std::uint8_t> back = readBack(unpacked.get(), 0);
    // The block was copied to texel (1, 0), so the same 16 bytes appear at the same offset again.
    EXPECT_EQ(std::vector<std::uint8_t>(back.begin() + 16, back.begin() + 32), std::vector<std::uint8_t>(texels.begin() + 16, texels.begin() + 32));

    // BC1 blocks are 8 bytes: no copy from 16-byte texels.
    const D3D11_SUBRESOURCE_DATA zeroBlocks{zeros.data(), 2 * 8, 0};
    Ref<ID3D11Texture2D> narrow = texture(texture2D(8, 8, DXGI_FORMAT_BC1_UNORM), &zeroBlocks);
    m_context->CopySubresourceRegion(narrow.get(), 0, 0, 0, 0, encoded.get(), 0, &topRow);
    EXPECT_EQ(readBack(narrow.get(), 0), std::vector<std::uint8_t>(2 * 2 * 8, 0));
}

TEST_P(Scenario, BuffersCopyAndDynamicMapsRenameWithoutDisturbingQueuedCopies) {
    std::vector<std::uint8_t> initial(256);
    for (std::size_t i = 0; i < initial.size(); ++i) {
        // Falls from 255 to 0, each byte value once.
        initial[i] = static_cast<std::uint8_t>(255 - i);
    }
    const D3D11_SUBRESOURCE_DATA data{initial.data(), 0, 0};
    // Used twice: for the buffer with initial data and for the one that gathers the copies.
    D3D11_BUFFER_DESC desc = buffer(256);
    Ref<ID3D11Buffer> fixed;
    ASSERT_EQ(m_device->CreateBuffer(&desc, &data, fixed.put()), S_OK);
    EXPECT_EQ(readBack(fixed.get(), 0), initial);

    D3D11_BUFFER_DESC dynamicDesc = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE);
    Ref<ID3D11Buffer> dynamic;
    ASSERT_EQ(m_device->CreateBuffer(&dynamicDesc, nullptr, dynamic.put()), S_OK);
    Ref<ID3D11Buffer> gathered;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, gathered.put()), S_OK);
    // Each round writes the dynamic buffer and queues a copy of it; the next
    // discard must not change what an earlier queued copy reads.
    for (std::uint8_t round = 0; round < 4; ++round) {
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // Discard hands out memory that no queued copy is still reading. If it returned the same
        // memory while copies were waiting, earlier blocks could show the bytes of a later round.
        ASSERT_EQ(m_context->Map(dynamic.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
        std::memset(mapped.pData, 0x10 + round, 64);
        m_context->Unmap(dynamic.get(), 0);
        // For buffers the box counts bytes along x and has to be one high and one deep.
        const D3D11_BOX whole{0, 0, 0, 64, 1, 1};
        m_context->CopySubresourceRegion(gathered.get(), 0, round * 64u, 0, 0, dynamic.get(), 0, &whole);
    }
    // Read only after the four rounds, so the copies can still be queued while the later maps take
    // place.
    const std::vector<std::uint8_t> bytes = readBack(gathered.get(), 0);
    ASSERT_EQ(bytes.size(), 256u);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Each block of 64 bytes carries its round: byte 130 is in block 2 and has to be 0x12.
        ASSERT_EQ(bytes[i], 0x10 + i / 64) << "byte " << i;
    }
}

TEST_P(Scenario, StagingMapsKeepDirect3DPitchesAndWriteBack) {
    D3D11_TEXTURE2D_DESC desc = texture2D(5, 3, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, 0);
    desc.Usage = D3D11_USAGE_STAGING;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ | D3D11_CPU_ACCESS_WRITE;
    Ref<ID3D11Texture2D> staging = texture(desc);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_WRITE, 0, &mapped), S_OK);
    // 5 * 4 = 20 bytes a row and 3 * 20 = 60 for the image: tight pitches, even if a device would
    // like aligned rows. The fill below writes 60 bytes on that basis.
    EXPECT_EQ(mapped.RowPitch, 20u);
    EXPECT_EQ(mapped.DepthPitch, 60u);
    std::memset(mapped.pData, 0x5A, 60);
    m_context->Unmap(staging.get(), 0);
    // Up to the GPU and back.
    Ref<ID3D11Texture2D> device = texture(texture2D(5, 3, DXGI_FORMAT_R8G8B8A8_UNORM));
    m_context->CopyResource(device.get(), staging.get());
    EXPECT_EQ(readBack(device.get(), 0), std::vector<std::uint8_t>(60, 0x5A));

    // Maps the interface drops.
    EXPECT_EQ(m_context->Map(device.get(), 0, D3D11_MAP_READ, 0, &mapped), E_INVALIDARG);
    // The texture has a single subresource, so index 1 is out of range.
    EXPECT_EQ(m_context->Map(staging.get(), 1, D3D11_MAP_READ, 0, &mapped), E_INVALIDARG);
    // Discarding is reserved for dynamic resources; a staging texture cannot be mapped that way.
    EXPECT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_INVALIDARG);
}

TEST_P(Scenario, DepthAndStencilClearsReadBack) {
    Ref<ID3D11Texture2D> depth = texture(texture2D(64, 64, DXGI_FORMAT_D24_UNORM_S8_UINT, 1, 1, D3D11_BIND_DEPTH_STENCIL));
    Ref<ID3D11DepthStencilView> view;
    ASSERT_EQ(m_device->CreateDepthStencilView(depth.get(), nullptr, view.put()), S_OK);
    m_context->ClearDepthStencilView(view.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.5f, 7);
    // The depth of 0.9 has to be ignored because its flag is missing; the check below still
    // expects 0.5.
    m_context->ClearDepthStencilView(view.get(), D3D11_CLEAR_STENCIL, 0.9f, 9);  // stencil only
    const std::vector<std::uint8_t> bytes = readBack(depth.get(), 0);
    ASSERT_EQ(bytes.size(), 64u * 64u * 4u);
    for (std::size_t i = 0; i < 64 * 64; ++i) {
        std::uint32_t texel = 0;
        std::memcpy(&texel, &bytes[i * 4], 4);
        // 0.5 * 16777215 = 8388607.5 has no exact code, so one step either way is accepted.
        ASSERT_NEAR(static_cast<double>(texel & 0xFFFFFF), 0.5 * 0xFFFFFF, 1.0) << "texel " << i;
        ASSERT_EQ(texel >> 24, 9u) << "texel " << i;
    }
}

TEST_P(Scenario, GenerateMipsAveragesDownToOneTexel) {
    // A mip count of 0 asks for the full chain: 4 x 4, 2 x 2 and 1 x 1.
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 1, D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET);
    desc.MiscFlags = D3D11_RESOURCE_MISC_GENERATE_MIPS;
    Ref<ID3D11Texture2D> mipped = texture(desc);
    // Left half black, right half white: every smaller level is mid grey.
    std::vector<std::uint8_t> level0(4 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Sets the four channels alike, so alpha is averaged as well and is expected to be
            // grey too.
            std::memset(&level0[(y * 4 + x) * 4], x < 2 ? 0 : 255, 4);
        }
    }
    m_context->UpdateSubresource(mipped.get(), 0, nullptr, level0.data(), 16, 0);
    Ref<ID3D11ShaderResourceView> view;
    ASSERT_EQ(m_device->CreateShaderResourceView(mipped.get(), nullptr, view.put()), S_OK);
    m_context->GenerateMips(view.get());
    if (!vulkan()) {
        // On the null device the test therefore only shows that the calls up to this point go
        // through.
        return;  // the null device's own filter has its own tests
    }
    const std::uint8_t grey[4] = {128, 128, 128, 128};
    // The true mean is 127.5, and it is reached through two reductions that may each round, hence
    // the wider tolerance of 2.
    expectFilled(readBack(mipped.get(), 2), 1, grey, 2);
}

TEST_P(Scenario, MultisampledClearsResolve) {
    D3D11_TEXTURE2D_DESC desc = texture2D(64, 64, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET);
    desc.SampleDesc.Count = 4;
    Ref<ID3D11Texture2D> multisampled = texture(desc);
    Ref<ID3D11RenderTargetView> view = target(multisampled.get());
    const FLOAT green[4] = {0, 1, 0, 1};
    m_context->ClearRenderTargetView(view.get(), green);
    Ref<ID3D11Texture2D> resolved = texture(texture2D(64, 64, DXGI_FORMAT_R8G8B8A8_UNORM));
    // The four samples of each texel were cleared to the same green, so averaging them gives
    // exactly that colour. The destination has one sample, as a resolve requires.
    m_context->ResolveSubresource(resolved.get(), 0, multisampled.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    const std::uint8_t expected[4] = {0, 255, 0, 255};
    expectFilled(readBack(resolved.get(), 0), 64 * 64, expected);
}

TEST_P(Scenario, VolumeSliceClearsLeaveOtherSlices) {
    D3D11_TEXTURE3D_DESC desc{};
    desc.Width = 8;
    desc.Height = 8;
    desc.Depth = 4;
    desc.MipLevels = 1;
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.BindFlags = D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE;
    Ref<ID3D11Texture3D> volume;
    ASSERT_EQ(m_device->CreateTexture3D(&desc, nullptr, volume.put()), S_OK);
    D3D11_RENDER_TARGET_VIEW_DESC slice{};
    slice.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    slice.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
    // Mip 0, first slice 2, one slice.
    slice.Texture3D = {0, 2, 1};
    Ref<ID3D11RenderTargetView> view = target(volume.get(), &slice);
    const FLOAT blue[4] = {0, 0, 1, 1};
    m_context->ClearRenderTargetView(view.get(), blue);
    const std::vector<std::uint8_t> bytes = readBack(volume.get(), 0);
    ASSERT_EQ(bytes.size(), 8u * 8u * 4u * 4u);
    for (std::size_t z = 0; z < 4; ++z) {
        const std::uint8_t expected = z == 2 ? 255 : 0;
        // A slice is 8 * 8 * 4 = 256 bytes. Offset 2 is the blue byte of its first texel and
        // offset 255 the alpha of its last, both 255 in the clear colour, so the two ends of each
        // slice are probed.
        EXPECT_EQ(bytes[z * 256 + 2], expected) << "slice " << z;
        EXPECT_EQ(bytes[z * 256 + 255], expected) << "slice " << z;
    }
}

TEST_P(Scenario, UnorderedClearsFillBuffers) {
    D3D11_BUFFER_DESC desc = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_UNORDERED_ACCESS);
    // Without this flag Direct3D refuses raw views of the buffer.
    desc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    Ref<ID3D11Buffer> raw;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, raw.put()), S_OK);
    D3D11_UNORDERED_ACCESS_VIEW_DESC viewDesc{};
    // Raw views have to use this typeless 32-bit format.
    viewDesc.Format = DXGI_FORMAT_R32_TYPELESS;
    viewDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    // First element 4 and 8 elements of 4 bytes each: words 4 to 11, or bytes 16 to 47, of the 64.
    viewDesc.Buffer = {4, 8, D3D11_BUFFER_UAV_FLAG_RAW};
    Ref<ID3D11UnorderedAccessView> view;
    ASSERT_EQ(m_device->CreateUnorderedAccessView(raw.get(), &viewDesc, view.put()), S_OK);
    // Only the first value counts, since the view has one 32-bit channel.
    const UINT values[4] = {0xA1B2C3D4u, 0, 0, 0};
    m_context->ClearUnorderedAccessViewUint(view.get(), values);
    const std::vector<std::uint8_t> bytes = readBack(raw.get(), 0);
    ASSERT_EQ(bytes.size(), 64u);
    for (std::size_t word = 0; word < 16; ++word) {
        std::uint32_t value = 0;
        std::memcpy(&value, &bytes[word * 4], 4);
        // The words before and after the view's range have to stay zero, which checks both its
        // offset and its length.
        EXPECT_EQ(value, word >= 4 && word < 12 ? 0xA1B2C3D4u : 0u) << "word " << word;
    }
}

ZIZUZ_ON_BOTH_DEVICES(Scenario);

}  // namespace

namespace {

// The driver type chooses the device; KORVANE_D3D11_DEVICE overrides it.
TEST(DeviceRouting, HardwareGetsVulkanWarpGetsNullAndTheVariableChoosesForBoth) {
    D3D11Test::useSoftwareVulkan();
    const char* before = std::getenv("KORVANE_D3D11_DEVICE");
    // Copied into a string because the pointer from getenv may stop being valid once setenv or
    // unsetenv changes the variable.
    const std::string saved = before != nullptr ? before : "";
    struct Case {
        // Null stands for an unset variable, in which case the driver type decides.
        const char* setting;
        D3D_DRIVER_TYPE driver;
        bool vulkan;
    } cases[] = {
        {nullptr, D3D_DRIVER_TYPE_HARDWARE, true}, {nullptr, D3D_DRIVER_TYPE_WARP, false},   {"null", D3D_DRIVER_TYPE_HARDWARE, false},
        {"vulkan", D3D_DRIVER_TYPE_WARP, true},    {"vulkan", D3D_DRIVER_TYPE_HARDWARE, true},
    };
    // The variable is set or removed before each creation, so a choice remembered from an earlier
    // round would fail a later case.
    for (const Case& c : cases) {
        if (c.setting == nullptr) {
            unsetenv("KORVANE_D3D11_DEVICE");
        } else {
            setenv("KORVANE_D3D11_DEVICE", c.setting, 1);
        }
        D3D11Test::Ref<ID3D11Device> device;
        const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
        // Goes through the public entry point, since the direct create functions used earlier
        // would bypass the choice. The only level requested is 11_0.
        ASSERT_EQ(D3D11CreateDevice(nullptr, c.driver, nullptr, 0, &level, 1, D3D11_SDK_VERSION, device.put(), nullptr, nullptr), S_OK);
        EXPECT_EQ(Platform::D3D11::isVulkanDevice(device.get()), c.vulkan) << (c.setting != nullptr ? c.setting : "unset") << " " << c.driver;
    }
    // After the loop the old pointer serves only to tell an unset variable from one set to an
    // empty text; the value itself comes from the saved copy.
    if (before != nullptr) {
        setenv("KORVANE_D3D11_DEVICE", saved.c_str(), 1);
    } else {
        unsetenv("KORVANE_D3D11_DEVICE");
    }
}

}  // namespace
