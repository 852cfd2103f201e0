/*
 * Checks how the null device creates buffers and textures: which descriptions it accepts, and that
 * initial data lands in the right subresource with the right layout. The content tests build byte
 * patterns, create a resource from them and compare what the fixture's readBack returns through a
 * staging copy. The description tests are tables of cases, each run as its own test on a fresh
 * device and compared with the expected HRESULT. Where only the verdict matters, some tests pass
 * no output pointer, so nothing is created.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;

// Bytes 0, 1, 2, ... starting at a seed, so that every subresource has its own contents.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint8_t seed) {
    std::vector<std::uint8_t> bytes(size);
    // The values wrap after 255, as they are bytes. Patterns may share values, but different seeds
    // give different first bytes, so swapped subresources are noticed.
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

using Resources = NullDeviceTest;

TEST_F(Resources, MippedTextureKeepsEveryLevelOfItsInitialData) {
    // 8 x 4 RGBA8 with 4 levels: 8x4, 4x2, 2x1, 1x1.
    const UINT widths[] = {8, 4, 2, 1};
    const UINT heights[] = {4, 2, 1, 1};
    std::vector<std::vector<std::uint8_t>> levels;
    D3D11_SUBRESOURCE_DATA initial[4];
    for (int level = 0; level < 4; ++level) {
        // Seeds 0, 50, 100 and 150 keep the levels apart. Their sizes are 128, 32, 8 and 4 bytes.
        levels.push_back(pattern(widths[level] * heights[level] * 4, static_cast<std::uint8_t>(level * 50)));
        // The pointer stays valid while the outer vector grows: reallocation moves the inner
        // vectors, and a moved vector keeps its heap block. The slice pitch of 0 is fine because a
        // 2D texture has no depth slices.
        initial[level] = {levels[level].data(), widths[level] * 4, 0};
    }
    // The last argument is the mip count. With 0 the device derives it from the larger side: 8, 4,
    // 2, 1 makes four levels, and the initial data must therefore have four entries.
    D3D11_TEXTURE2D_DESC desc = texture2D(8, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 0);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, initial, texture.put()), S_OK);
    D3D11_TEXTURE2D_DESC created;
    texture->GetDesc(&created);
    EXPECT_EQ(created.MipLevels, 4u);  // 0 asks for the full chain
    for (UINT level = 0; level < 4; ++level) {
        EXPECT_EQ(readBack(texture.get(), level), levels[level]) << "level " << level;
    }
}

TEST_F(Resources, InitialDataRowsAreTakenWithTheCallersPitch) {
    // Rows of 3 texels (12 bytes) handed over with a pitch of 16.
    std::vector<std::uint8_t> padded(16 * 2, 0xee);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 12; ++i) {
            // Row 1 starts at source byte 16 but continues the values at 12, so the source reads 0
            // to 11, four bytes of 0xee, then 12 to 23 and four more of 0xee.
            padded[row * 16 + i] = static_cast<std::uint8_t>(row * 12 + i);
        }
    }
    const D3D11_SUBRESOURCE_DATA initial{padded.data(), 16, 0};
    D3D11_TEXTURE2D_DESC desc = texture2D(3, 2, DXGI_FORMAT_R8G8B8A8_UNORM);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, &initial, texture.put()), S_OK);
    // The expected 24 bytes count straight from 0 to 23. A device that ignored the pitch would
    // bring 0xee into the second row.
    EXPECT_EQ(readBack(texture.get(), 0), pattern(24, 0));
}

TEST_F(Resources, ArraySlicesAndCubeFacesAreSubresourcesInSliceOrder) {
    // Six faces of 4 x 4 R8 with 3 levels: subresource = level + face x 3.
    std::vector<std::vector<std::uint8_t>> data;
    std::vector<D3D11_SUBRESOURCE_DATA> initial;
    const UINT sides[] = {4, 2, 1};
    for (int face = 0; face < 6; ++face) {
        for (int level = 0; level < 3; ++level) {
            // The seed is unique for each face and level and peaks at 5 x 40 + 2 x 10 = 220, so
            // the cast to a byte loses nothing. Pushing levels in the inner loop puts the data in
            // subresource order.
            data.push_back(pattern(sides[level] * sides[level], static_cast<std::uint8_t>(face * 40 + level * 10)));
        }
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        // R8 has one byte a texel, so the row pitch equals the side of the level, and i % 3
        // recovers that level from the subresource index.
        initial.push_back({data[i].data(), sides[i % 3], 0});
    }
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8_UNORM, 3, 6);
    // The cube flag needs the array size to be a multiple of six; here it is exactly one cube.
    desc.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
    Ref<ID3D11Texture2D> cube;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, initial.data(), cube.put()), S_OK);
    EXPECT_EQ(readBack(cube.get(), 0 + 0 * 3), data[0]);
    // Subresource 7 is level 1 of face 2: four bytes starting at 2 x 40 + 10 = 90. The next check
    // takes the last of the 18 subresources, a single byte of 220.
    EXPECT_EQ(readBack(cube.get(), 1 + 2 * 3), data[7]);
    EXPECT_EQ(readBack(cube.get(), 2 + 5 * 3), data[17]);

    Ref<ID3D11ShaderResourceView> view;
    // Without a description the view covers the whole resource and takes its dimension from it.
    // The cube flag with six slices must give a plain cube, neither a 2D array nor a cube array.
    ASSERT_EQ(m_device->CreateShaderResourceView(cube.get(), nullptr, view.put()), S_OK);
    D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc;
    view->GetDesc(&viewDesc);
    EXPECT_EQ(viewDesc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);
    EXPECT_EQ(viewDesc.TextureCube.MipLevels, 3u);
}

TEST_F(Resources, VolumeLevelsKeepTheirDepthSlices) {
    // 4 x 2 x 3 R16 with 2 levels: 4x2x3 then 2x1x1.
    const std::vector<std::uint8_t> level0 = pattern(4 * 2 * 2 * 3, 1);
    const std::vector<std::uint8_t> level1 = pattern(2 * 1 * 2, 200);
    // Volumes need the slice pitch as well: a row of level 0 is 4 x 2 = 8 bytes and a slice is two
    // rows, 16 bytes. Level 1 has a single row and a single slice, so both pitches are 4.
    const D3D11_SUBRESOURCE_DATA initial[] = {{level0.data(), 8, 16}, {level1.data(), 4, 4}};
    // The first four numbers are width, height, depth and mip count. Immutable usage still allows
    // the read-back, since the volume is only the source of a copy.
    D3D11_TEXTURE3D_DESC desc{4, 2, 3, 2, DXGI_FORMAT_R16_UNORM, D3D11_USAGE_IMMUTABLE, D3D11_BIND_SHADER_RESOURCE, 0, 0};
    Ref<ID3D11Texture3D> volume;
    ASSERT_EQ(m_device->CreateTexture3D(&desc, initial, volume.put()), S_OK);
    EXPECT_EQ(readBack(volume.get(), 0), level0);
    EXPECT_EQ(readBack(volume.get(), 1), level1);
}

TEST_F(Resources, BlockCompressedLevelsAreRowsOfWholeBlocks) {
    // 6 x 6 BC1 with 3 levels: 2x2 blocks (32 bytes), then 1 block (8 bytes) twice.
    const std::vector<std::uint8_t> image = pattern(32 + 8 + 8, 0);
    // Pitches count rows of blocks, not of texels. BC1 stores a 4 x 4 block in 8 bytes and partial
    // blocks are rounded up: 6 texels need 2 blocks, so a row is 16 bytes, while sides of 3 and 1
    // need one block each. The levels start at bytes 0, 32 and 40 of the image.
    const D3D11_SUBRESOURCE_DATA initial[] = {{image.data(), 16, 0}, {image.data() + 32, 8, 0}, {image.data() + 40, 8, 0}};
    D3D11_TEXTURE2D_DESC desc = texture2D(6, 6, DXGI_FORMAT_BC1_UNORM, 3);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, initial, texture.put()), S_OK);
    EXPECT_EQ(readBack(texture.get(), 0), std::vector<std::uint8_t>(image.begin(), image.begin() + 32));
    EXPECT_EQ(readBack(texture.get(), 2), std::vector<std::uint8_t>(image.begin() + 40, image.end()));

    // readBack returns only the bytes, so a staging texture is mapped directly to see the pitches.
    // Nothing is copied into it, because its contents play no part here.
    D3D11_TEXTURE2D_DESC stagingDesc = desc;
    stagingDesc.Usage = D3D11_USAGE_STAGING;
    stagingDesc.BindFlags = 0;
    stagingDesc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    Ref<ID3D11Texture2D> staging;
    ASSERT_EQ(m_device->CreateTexture2D(&stagingDesc, nullptr, staging.put()), S_OK);
    D3D11_MAPPED_SUBRESOURCE mapped;
    ASSERT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    EXPECT_EQ(mapped.RowPitch, 16u);
    // Two rows of blocks at 16 bytes each. Counting the six texel rows instead would give 96.
    EXPECT_EQ(mapped.DepthPitch, 32u);
    m_context->Unmap(staging.get(), 0);
}

TEST_F(Resources, BuffersKeepTheirInitialData) {
    const std::vector<std::uint8_t> data = pattern(48, 7);
    // A buffer is one run of bytes, so both pitches are meaningless and left at 0; the length
    // comes from ByteWidth.
    const D3D11_SUBRESOURCE_DATA initial{data.data(), 0, 0};
    D3D11_BUFFER_DESC desc = buffer(48, D3D11_USAGE_IMMUTABLE, D3D11_BIND_INDEX_BUFFER | D3D11_BIND_SHADER_RESOURCE);
    // Raw views need no structure stride, which stays 0. The staging buffer made by readBack drops
    // this flag, so the comparison covers the bytes alone.
    desc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;
    Ref<ID3D11Buffer> indices;
    ASSERT_EQ(m_device->CreateBuffer(&desc, &initial, indices.put()), S_OK);
    EXPECT_EQ(readBack(indices.get(), 0), data);
    D3D11_RESOURCE_DIMENSION dimension;
    indices->GetType(&dimension);
    EXPECT_EQ(dimension, D3D11_RESOURCE_DIMENSION_BUFFER);
}

TEST_F(Resources, ValidDescriptionWithoutOutputIsOnlyChecked) {
    D3D11_BUFFER_DESC good = buffer(64);
    // With a null output pointer the device validates and creates nothing. S_FALSE marks a valid
    // description and counts as success, so SUCCEEDED cannot tell it from S_OK; the exact value
    // has to be compared.
    EXPECT_EQ(m_device->CreateBuffer(&good, nullptr, nullptr), S_FALSE);
    D3D11_BUFFER_DESC bad = buffer(0);
    EXPECT_EQ(m_device->CreateBuffer(&bad, nullptr, nullptr), E_INVALIDARG);
}

// One row of the table below. The name appears only in failure messages, and withData decides
// whether initial data is handed over.
struct BufferCase {
    const char* name;
    D3D11_BUFFER_DESC desc;
    bool withData;
    HRESULT result;
};

// Combines the fixture with a parameter, so each case runs with its own device and context from
// SetUp.
class BufferDescriptions : public NullDeviceTest, public testing::WithParamInterface<BufferCase> {};

TEST_P(BufferDescriptions, AreCheckedAsTheInterfaceDoes) {
    const BufferCase& c = GetParam();
    // The extra 16 bytes keep the vector from being empty even for a ByteWidth of 0, so its data
    // pointer is usable in any case.
    std::vector<std::uint8_t> data(c.desc.ByteWidth + 16);
    const D3D11_SUBRESOURCE_DATA initial{data.data(), 0, 0};
    Ref<ID3D11Buffer> created;
    EXPECT_EQ(m_device->CreateBuffer(&c.desc, c.withData ? &initial : nullptr, created.put()), c.result) << c.name;
    // Success must come with an object and refusal with an empty pointer. put() hands over a null
    // slot, so an object found there was written by this call.
    EXPECT_EQ(static_cast<bool>(created), SUCCEEDED(c.result)) << c.name;
}

// Short names that keep each table row readable. Several of them serve the texture table further
// down as well.
constexpr UINT kVertexBind = D3D11_BIND_VERTEX_BUFFER;
constexpr UINT kSRV = D3D11_BIND_SHADER_RESOURCE;
constexpr UINT kUAV = D3D11_BIND_UNORDERED_ACCESS;
constexpr UINT kCB = D3D11_BIND_CONSTANT_BUFFER;
constexpr UINT kCpuWrite = D3D11_CPU_ACCESS_WRITE;
constexpr UINT kCpuRead = D3D11_CPU_ACCESS_READ;
constexpr UINT kStructured = D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
constexpr UINT kRaw = D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS;

// The description fields run in the order bytes, usage, bindings, CPU access, misc flags and
// stride. Numbers are picked to break one rule at a time: 20 is no multiple of 16 while 32 is,
// 65536 + 16 is a multiple but above the limit, and 60 does not divide by a stride of 16. Test
// names are built from the index because GoogleTest allows no spaces in them, so inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Resources, BufferDescriptions,
    testing::Values(BufferCase{"zero size", {0, D3D11_USAGE_DEFAULT, kVertexBind, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"dynamic vertices", {64, D3D11_USAGE_DYNAMIC, kVertexBind, kCpuWrite, 0, 0}, false, S_OK},
                    BufferCase{"dynamic without write access", {64, D3D11_USAGE_DYNAMIC, kVertexBind, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"dynamic with read access", {64, D3D11_USAGE_DYNAMIC, kVertexBind, kCpuWrite | kCpuRead, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"dynamic unordered access", {64, D3D11_USAGE_DYNAMIC, kUAV, kCpuWrite, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"immutable without data", {64, D3D11_USAGE_IMMUTABLE, kVertexBind, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"immutable with data", {64, D3D11_USAGE_IMMUTABLE, kVertexBind, 0, 0, 0}, true, S_OK},
                    BufferCase{"default with CPU access", {64, D3D11_USAGE_DEFAULT, kVertexBind, kCpuWrite, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"staging with bindings", {64, D3D11_USAGE_STAGING, kVertexBind, kCpuRead, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"staging without CPU access", {64, D3D11_USAGE_STAGING, 0, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"staging read and write", {64, D3D11_USAGE_STAGING, 0, kCpuRead | kCpuWrite, 0, 0}, false, S_OK},
                    BufferCase{"unknown usage", {64, static_cast<D3D11_USAGE>(7), kVertexBind, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"constant buffer of 20 bytes", {20, D3D11_USAGE_DYNAMIC, kCB, kCpuWrite, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"constant buffer of 32 bytes", {32, D3D11_USAGE_DYNAMIC, kCB, kCpuWrite, 0, 0}, false, S_OK},
                    BufferCase{"constant buffer also a vertex buffer", {32, D3D11_USAGE_DEFAULT, kCB | kVertexBind, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"constant buffer above 64 KiB", {65536 + 16, D3D11_USAGE_DEFAULT, kCB, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"depth-stencil binding", {64, D3D11_USAGE_DEFAULT, D3D11_BIND_DEPTH_STENCIL, 0, 0, 0}, false, E_INVALIDARG},
                    BufferCase{"structured", {64, D3D11_USAGE_DEFAULT, kSRV | kUAV, 0, kStructured, 16}, false, S_OK},
                    BufferCase{"structured without stride", {64, D3D11_USAGE_DEFAULT, kSRV, 0, kStructured, 0}, false, E_INVALIDARG},
                    BufferCase{"structured stride not dividing", {60, D3D11_USAGE_DEFAULT, kSRV, 0, kStructured, 16}, false, E_INVALIDARG},
                    BufferCase{"structured and raw", {64, D3D11_USAGE_DEFAULT, kSRV, 0, kStructured | kRaw, 16}, false, E_INVALIDARG},
                    BufferCase{"structured vertex buffer", {64, D3D11_USAGE_DEFAULT, kVertexBind, 0, kStructured, 16}, false, E_INVALIDARG},
                    BufferCase{"indirect arguments", {16, D3D11_USAGE_DEFAULT, 0, 0, D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS, 4}, false, S_OK},
                    BufferCase{"shared", {64, D3D11_USAGE_DEFAULT, kVertexBind, 0, D3D11_RESOURCE_MISC_SHARED, 0}, false, E_INVALIDARG}),
    [](const testing::TestParamInfo<BufferCase>& info) { return "Case" + std::to_string(info.index); });

// The texture counterpart of BufferCase, with the same use of name and withData.
struct TextureCase {
    const char* name;
    D3D11_TEXTURE2D_DESC desc;
    bool withData;
    HRESULT result;
};

class TextureDescriptions : public NullDeviceTest, public testing::WithParamInterface<TextureCase> {};

TEST_P(TextureDescriptions, AreCheckedAsTheInterfaceDoes) {
    const TextureCase& c = GetParam();
    // One zeroed block of 1 MiB stands in for up to 64 subresources, which may share it as no
    // contents are compared. The pitch of 4096 bytes covers rows of up to 1024 RGBA8 texels, and
    // the block holds 256 such rows; a larger case with data would need more.
    std::vector<std::uint8_t> data(1 << 20);
    std::vector<D3D11_SUBRESOURCE_DATA> initial(64, {data.data(), 4096, 0});
    Ref<ID3D11Texture2D> created;
    EXPECT_EQ(m_device->CreateTexture2D(&c.desc, c.withData ? initial.data() : nullptr, created.put()), c.result) << c.name;
    EXPECT_EQ(static_cast<bool>(created), SUCCEEDED(c.result)) << c.name;
}

// Builds a description in a single expression so that it fits in a table row. Sample quality is
// fixed at 0, and CPU access and misc flags may be left out.
D3D11_TEXTURE2D_DESC tex(UINT width, UINT height, UINT mips, UINT array, DXGI_FORMAT format, UINT samples, D3D11_USAGE usage, UINT bind,
                         UINT cpu = 0, UINT misc = 0) {
    return {width, height, mips, array, format, {samples, 0}, usage, bind, cpu, misc};
}

constexpr UINT kRT = D3D11_BIND_RENDER_TARGET;
constexpr UINT kDS = D3D11_BIND_DEPTH_STENCIL;
constexpr DXGI_FORMAT kRGBA8 = DXGI_FORMAT_R8G8B8A8_UNORM;

// Several rows sit right next to a limit: 16385 is one above the widest texture, and a 4 x 4
// texture has the levels 4, 2 and 1, so a fourth is too many. Five faces do not fill a cube. Depth
// that shaders also read must be typeless, because the depth view and the shader view each name
// their own format. Mip generation needs both the render target and the shader resource binding,
// and its rows pass 0 levels to get the full chain.
INSTANTIATE_TEST_SUITE_P(
    Resources, TextureDescriptions,
    testing::Values(TextureCase{"zero width", tex(0, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kSRV), false, E_INVALIDARG},
                    TextureCase{"too wide", tex(16385, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kSRV), false, E_INVALIDARG},
                    TextureCase{"too many mips", tex(4, 4, 4, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kSRV), false, E_INVALIDARG},
                    TextureCase{"unknown format", tex(4, 4, 1, 1, DXGI_FORMAT_UNKNOWN, 1, D3D11_USAGE_DEFAULT, kSRV), false, E_INVALIDARG},
                    TextureCase{"undeclared format", tex(4, 4, 1, 1, static_cast<DXGI_FORMAT>(130), 1, D3D11_USAGE_DEFAULT, kSRV), false,
                                E_INVALIDARG},
                    TextureCase{"render target", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kRT | kSRV), false, S_OK},
                    TextureCase{"compressed render target", tex(4, 4, 1, 1, DXGI_FORMAT_BC1_UNORM, 1, D3D11_USAGE_DEFAULT, kRT), false,
                                E_INVALIDARG},
                    TextureCase{"compressed unordered access", tex(4, 4, 1, 1, DXGI_FORMAT_BC3_UNORM, 1, D3D11_USAGE_DEFAULT, kUAV), false,
                                E_INVALIDARG},
                    TextureCase{"colour depth buffer", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kDS), false, E_INVALIDARG},
                    TextureCase{"typed depth read by shaders", tex(4, 4, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, 1, D3D11_USAGE_DEFAULT, kDS | kSRV),
                                false, E_INVALIDARG},
                    TextureCase{"typeless depth read by shaders", tex(4, 4, 1, 1, DXGI_FORMAT_R24G8_TYPELESS, 1, D3D11_USAGE_DEFAULT, kDS | kSRV),
                                false, S_OK},
                    TextureCase{"typeless depth drawn into", tex(4, 4, 1, 1, DXGI_FORMAT_R24G8_TYPELESS, 1, D3D11_USAGE_DEFAULT, kRT), false,
                                E_INVALIDARG},
                    TextureCase{"render target and depth", tex(4, 4, 1, 1, DXGI_FORMAT_R32_TYPELESS, 1, D3D11_USAGE_DEFAULT, kRT | kDS), false,
                                E_INVALIDARG},
                    TextureCase{"vertex buffer binding", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kVertexBind), false, E_INVALIDARG},
                    TextureCase{"dynamic", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DYNAMIC, kSRV, kCpuWrite), false, S_OK},
                    TextureCase{"dynamic with mips", tex(4, 4, 2, 1, kRGBA8, 1, D3D11_USAGE_DYNAMIC, kSRV, kCpuWrite), false, E_INVALIDARG},
                    TextureCase{"dynamic without write access", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DYNAMIC, kSRV), false, E_INVALIDARG},
                    TextureCase{"dynamic render target", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_DYNAMIC, kRT, kCpuWrite), false, E_INVALIDARG},
                    TextureCase{"immutable without data", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_IMMUTABLE, kSRV), false, E_INVALIDARG},
                    TextureCase{"immutable with data", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_IMMUTABLE, kSRV), true, S_OK},
                    TextureCase{"multisampled", tex(4, 4, 1, 1, kRGBA8, 4, D3D11_USAGE_DEFAULT, kRT), false, S_OK},
                    TextureCase{"multisampled with mips", tex(4, 4, 2, 1, kRGBA8, 4, D3D11_USAGE_DEFAULT, kRT), false, E_INVALIDARG},
                    TextureCase{"sixteen samples", tex(4, 4, 1, 1, kRGBA8, 16, D3D11_USAGE_DEFAULT, kRT), false, E_INVALIDARG},
                    TextureCase{"no samples", tex(4, 4, 1, 1, kRGBA8, 0, D3D11_USAGE_DEFAULT, kRT), false, E_INVALIDARG},
                    TextureCase{"cube of five faces", tex(4, 4, 1, 5, kRGBA8, 1, D3D11_USAGE_DEFAULT, kSRV, 0, D3D11_RESOURCE_MISC_TEXTURECUBE),
                                false, E_INVALIDARG},
                    TextureCase{"mip generation", tex(4, 4, 0, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kRT | kSRV, 0, D3D11_RESOURCE_MISC_GENERATE_MIPS),
                                false, S_OK},
                    TextureCase{"mip generation without target", tex(4, 4, 0, 1, kRGBA8, 1, D3D11_USAGE_DEFAULT, kSRV, 0,
                                                                     D3D11_RESOURCE_MISC_GENERATE_MIPS),
                                false, E_INVALIDARG},
                    TextureCase{"staging with mip generation", tex(4, 4, 1, 1, kRGBA8, 1, D3D11_USAGE_STAGING, 0, kCpuRead,
                                                                   D3D11_RESOURCE_MISC_GENERATE_MIPS),
                                false, E_INVALIDARG}),
    [](const testing::TestParamInfo<TextureCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Resources, FeatureLevel10TexturesAreSmaller) {
    Ref<ID3D11Device> device;
    // The device comes from the same function as the fixture's, but at a lower feature level. No
    // context is requested, as creation checks need none.
    ASSERT_EQ(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_10_0, device.put(), nullptr), S_OK);
    // At level 10.0 a side may be 8192 at most, so 16384, which is allowed at 11.0, is refused and
    // 8192 itself passes. Only the width changes between the two calls.
    D3D11_TEXTURE2D_DESC desc = texture2D(16384, 4, DXGI_FORMAT_R8_UNORM);
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, nullptr), E_INVALIDARG);
    desc.Width = 8192;
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, nullptr), S_FALSE);
    // Twelve faces make an array of two cubes, which level 10.0 does not have. The same
    // description goes to the fixture's 11.0 device afterwards, showing that the feature level
    // alone decides.
    D3D11_TEXTURE2D_DESC cubes = texture2D(4, 4, DXGI_FORMAT_R8_UNORM, 1, 12);
    cubes.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE;
    EXPECT_EQ(device->CreateTexture2D(&cubes, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(m_device->CreateTexture2D(&cubes, nullptr, nullptr), S_FALSE);
}

TEST_F(Resources, MissingInitialDataOfOneSubresourceIsRefused) {
    const std::vector<std::uint8_t> data(64);
    // The first entry is complete, with 4 texels x 4 bytes = 16 bytes a row, so the refusal can
    // only come from the null pointer of the second level.
    const D3D11_SUBRESOURCE_DATA initial[] = {{data.data(), 16, 0}, {nullptr, 8, 0}};
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, kRGBA8, 2);
    Ref<ID3D11Texture2D> texture;
    EXPECT_EQ(m_device->CreateTexture2D(&desc, initial, texture.put()), E_INVALIDARG);
    // Now both pointers are set, but a row of level 0 needs 16 bytes and the pitch gives 8. For
    // level 1, two texels wide, 8 bytes are enough, so level 0 alone is at fault.
    const D3D11_SUBRESOURCE_DATA shortPitch[] = {{data.data(), 8, 0}, {data.data(), 8, 0}};
    EXPECT_EQ(m_device->CreateTexture2D(&desc, shortPitch, texture.put()), E_INVALIDARG);
}

}  // namespace
