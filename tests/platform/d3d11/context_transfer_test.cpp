/*
 * Checks how bytes move through the null device's context: mapping, box updates, copies, resolves
 * and the hidden counters of append buffers. A test creates resources on the fixture's m_device,
 * issues calls on m_context and mostly compares the resulting bytes through readBack. Many of
 * these calls return nothing, so their refusal is seen in the command log, where a Refused entry
 * carries the refused command's kind in args[0]. The log accumulates over a test, so a test that
 * counts refusals either clears it first or counts everything it has caused so far.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/platform/d3d11/null_device_fixture.h"

namespace {

using D3D11Test::NullDeviceTest;
using D3D11Test::Ref;
using Platform::D3D11::NullCommandKind;

using Transfers = NullDeviceTest;

// Copies the range into a vector so that a mismatch is compared and printed by value. The braces
// pick the iterator-pair constructor, because pointers do not convert to std::uint8_t elements.
// The memory must still be mapped when this is called.
std::vector<std::uint8_t> bytesOf(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return {bytes, bytes + size};
}

TEST_F(Transfers, DiscardHandsOutFreshMemoryAndNoOverwriteKeepsWhatWasWritten) {
    D3D11_BUFFER_DESC desc = buffer(64, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE);
    Ref<ID3D11Buffer> vertices;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, vertices.put()), S_OK);

    D3D11_MAPPED_SUBRESOURCE mapped;
    ASSERT_EQ(m_context->Map(vertices.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    ASSERT_NE(mapped.pData, nullptr);
    // A buffer counts as a single row, so its pitch is its whole size of 64 bytes.
    EXPECT_EQ(mapped.RowPitch, 64u);
    // Only bytes 0 to 31 are written here; the second half is left for the append that follows.
    std::memset(mapped.pData, 0x11, 32);
    m_context->Unmap(vertices.get(), 0);

    // Appending after the first half keeps it.
    ASSERT_EQ(m_context->Map(vertices.get(), 0, D3D11_MAP_WRITE_NO_OVERWRITE, 0, &mapped), S_OK);
    EXPECT_EQ(bytesOf(mapped.pData, 32), std::vector<std::uint8_t>(32, 0x11));
    std::memset(static_cast<std::uint8_t*>(mapped.pData) + 32, 0x22, 32);
    m_context->Unmap(vertices.get(), 0);
    std::vector<std::uint8_t> expected(32, 0x11);
    expected.insert(expected.end(), 32, 0x22);
    // The buffer is read back after Unmap, so both writes must have reached the resource itself
    // and not just the mapped pointer: 32 bytes of 0x11, then 32 of 0x22.
    EXPECT_EQ(readBack(vertices.get(), 0), expected);

    // A new discard leaves nothing of the old contents where the debug fill
    // is on.
    ASSERT_EQ(m_context->Map(vertices.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    // D3D11 leaves the contents undefined after a discard, so the bytes are compared only when the
    // null device reports that it fills them. Finding 0xCD in all 64 bytes shows that neither the
    // 0x11 nor the 0x22 half survived.
    if (Platform::D3D11::nullDeviceFillsDiscardedMaps()) {
        EXPECT_EQ(bytesOf(mapped.pData, 64), std::vector<std::uint8_t>(64, 0xCD));
    }
    m_context->Unmap(vertices.get(), 0);
}

// One row of the mapping table: how the buffer is created, how it is mapped and what Map must
// return. Creation has to succeed for every row, because the test stops there otherwise; only the
// Map call may be refused. The name is used in failure messages.
struct MapCase {
    const char* name;
    D3D11_USAGE usage;
    UINT cpuAccess;
    UINT bind;
    D3D11_MAP type;
    HRESULT result;
};

// WithParamInterface adds the parameter to a fixture that already exists; TestWithParam would
// bring in a second testing::Test base.
class MapRules : public NullDeviceTest, public testing::WithParamInterface<MapCase> {};

TEST_P(MapRules, FollowUsageAndCpuAccess) {
    const MapCase& c = GetParam();
    D3D11_BUFFER_DESC desc = buffer(16, c.usage, c.bind, c.cpuAccess);
    Ref<ID3D11Buffer> target;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, target.put()), S_OK) << c.name;
    D3D11_MAPPED_SUBRESOURCE mapped;
    EXPECT_EQ(m_context->Map(target.get(), 0, c.type, 0, &mapped), c.result) << c.name;
    if (SUCCEEDED(c.result)) {
        EXPECT_NE(mapped.pData, nullptr);
        m_context->Unmap(target.get(), 0);
    } else {
        // The struct was never initialised, so this passes reliably only if a refused Map writes
        // null into pData itself. Callers can then test the pointer as well as the result.
        EXPECT_EQ(mapped.pData, nullptr);
        EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::Map));
    }
}

constexpr UINT kVB = D3D11_BIND_VERTEX_BUFFER;
constexpr UINT kRead = D3D11_CPU_ACCESS_READ;
constexpr UINT kWrite = D3D11_CPU_ACCESS_WRITE;

// Dynamic buffers accept a discard but neither a plain write nor a read, default ones refuse both
// writes tried, and staging ones accept only map types that their CPU access flags cover, never a
// discard. Staging rows bind nothing, since D3D11 allows staging resources no bind flags. Value 9
// lies outside the D3D11_MAP enumeration. The suffix is built from the index because test names
// may not contain the spaces found in the case names.
INSTANTIATE_TEST_SUITE_P(
    Transfers, MapRules,
    testing::Values(MapCase{"dynamic discard", D3D11_USAGE_DYNAMIC, kWrite, kVB, D3D11_MAP_WRITE_DISCARD, S_OK},
                    MapCase{"dynamic plain write", D3D11_USAGE_DYNAMIC, kWrite, kVB, D3D11_MAP_WRITE, E_INVALIDARG},
                    MapCase{"dynamic read", D3D11_USAGE_DYNAMIC, kWrite, kVB, D3D11_MAP_READ, E_INVALIDARG},
                    MapCase{"default write", D3D11_USAGE_DEFAULT, 0, kVB, D3D11_MAP_WRITE, E_INVALIDARG},
                    MapCase{"default discard", D3D11_USAGE_DEFAULT, 0, kVB, D3D11_MAP_WRITE_DISCARD, E_INVALIDARG},
                    MapCase{"staging read", D3D11_USAGE_STAGING, kRead, 0, D3D11_MAP_READ, S_OK},
                    MapCase{"staging write without write access", D3D11_USAGE_STAGING, kRead, 0, D3D11_MAP_WRITE, E_INVALIDARG},
                    MapCase{"staging read and write", D3D11_USAGE_STAGING, kRead | kWrite, 0, D3D11_MAP_READ_WRITE, S_OK},
                    MapCase{"staging discard", D3D11_USAGE_STAGING, kRead | kWrite, 0, D3D11_MAP_WRITE_DISCARD, E_INVALIDARG},
                    MapCase{"unknown map type", D3D11_USAGE_STAGING, kRead | kWrite, 0, static_cast<D3D11_MAP>(9), E_INVALIDARG}),
    [](const testing::TestParamInfo<MapCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(Transfers, MappingTwiceOrOutOfRangeIsRefused) {
    // Two mip levels give subresources 0 (4x4) and 1 (2x2), so index 2 is the first one out of
    // range.
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM, 2);
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    Ref<ID3D11Texture2D> staging;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
    D3D11_MAPPED_SUBRESOURCE mapped;
    ASSERT_EQ(m_context->Map(staging.get(), 1, D3D11_MAP_WRITE, 0, &mapped), S_OK);
    // Mip 1 is two texels wide at four bytes each, hence 8 and not the 16 of the top level.
    EXPECT_EQ(mapped.RowPitch, 8u);
    EXPECT_EQ(m_context->Map(staging.get(), 1, D3D11_MAP_WRITE, 0, &mapped), E_INVALIDARG);
    EXPECT_EQ(m_context->Map(staging.get(), 2, D3D11_MAP_WRITE, 0, &mapped), E_INVALIDARG);
    // Subresource 0 exists and is not mapped, so the null output pointer is the only thing wrong
    // with this call.
    EXPECT_EQ(m_context->Map(staging.get(), 0, D3D11_MAP_WRITE, 0, nullptr), E_INVALIDARG);
    m_context->Unmap(staging.get(), 1);
    // The first Unmap ends the mapping and this one finds nothing mapped. The earlier refusals
    // were all of Map, so a last refusal of kind Unmap can only come from here.
    m_context->Unmap(staging.get(), 1);
    EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::Unmap));
}

TEST_F(Transfers, UpdateSubresourceWithABoxWritesOnlyTheBox) {
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8_UNORM);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    // Six bytes are enough because the last row needs just its two texels: 4 for the first row
    // with padding, plus 2. The 0xff padding would show up in the texture if the pitch were
    // ignored.
    const std::uint8_t source[] = {1, 2, 0xff, 0xff, 3, 4};  // two rows of two texels, pitch 4
    // The members are left, top, front, right, bottom, back, with the far sides exclusive: columns
    // 1 and 2 of rows 2 and 3.
    const D3D11_BOX box{1, 2, 0, 3, 4, 1};
    m_context->UpdateSubresource(texture.get(), 0, &box, source, 4, 0);
    // Row 2 starts at byte 8, so its texels land at 9 and 10; row 3 starts at 12, so the others
    // land at 13 and 14.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0};
    EXPECT_EQ(readBack(texture.get(), 0), expected);

    // An empty box changes nothing; a box past the edge is refused.
    const D3D11_BOX empty{2, 0, 0, 2, 4, 1};
    m_context->UpdateSubresource(texture.get(), 0, &empty, source, 4, 0);
    // Its right side is 5 on a texture 4 texels wide. The box must be refused whole and not
    // clipped, which the final comparison confirms for texel 3 of the first row.
    const D3D11_BOX outside{3, 0, 0, 5, 1, 1};
    m_context->UpdateSubresource(texture.get(), 0, &outside, source, 4, 0);
    EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::UpdateSubresource));
    EXPECT_EQ(readBack(texture.get(), 0), expected);
}

TEST_F(Transfers, UpdateSubresourceOfBuffers) {
    D3D11_BUFFER_DESC desc = buffer(16);
    Ref<ID3D11Buffer> vertices;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, vertices.put()), S_OK);
    const std::uint8_t bytes[] = {9, 8, 7, 6};
    // For a buffer the box counts bytes along x, here 4 up to 8, while the other two axes must
    // span exactly 0 to 1. The pitches have no meaning for a single row and are passed as 0.
    const D3D11_BOX box{4, 0, 0, 8, 1, 1};
    m_context->UpdateSubresource(vertices.get(), 0, &box, bytes, 0, 0);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 9, 8, 7, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(readBack(vertices.get(), 0), expected);

    // Constant buffers are updated whole; dynamic and immutable resources not at all.
    D3D11_BUFFER_DESC constantsDesc = buffer(16, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER);
    Ref<ID3D11Buffer> constants;
    ASSERT_EQ(m_device->CreateBuffer(&constantsDesc, nullptr, constants.put()), S_OK);
    const std::vector<std::uint8_t> whole(16, 0x42);
    m_context->UpdateSubresource(constants.get(), 0, nullptr, whole.data(), 16, 16);
    EXPECT_EQ(readBack(constants.get(), 0), whole);
    // Starts the count from zero, so that the two refusals below add up to 1 and then 2.
    log()->clear();
    // The same box was accepted for the vertex buffer above, so it is the constant buffer binding
    // that gets it refused.
    m_context->UpdateSubresource(constants.get(), 0, &box, bytes, 0, 0);
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 1u);
    D3D11_BUFFER_DESC dynamicDesc = buffer(16, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE);
    Ref<ID3D11Buffer> dynamic;
    ASSERT_EQ(m_device->CreateBuffer(&dynamicDesc, nullptr, dynamic.put()), S_OK);
    // A whole update with no box is tried here, so the dynamic usage alone is the reason for the
    // refusal.
    m_context->UpdateSubresource(dynamic.get(), 0, nullptr, whole.data(), 0, 0);
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 2u);
}

TEST_F(Transfers, BlockCompressedBoxesMustStartOnABlock) {
    D3D11_TEXTURE2D_DESC desc = texture2D(8, 8, DXGI_FORMAT_BC1_UNORM);
    Ref<ID3D11Texture2D> texture;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, texture.put()), S_OK);
    const std::vector<std::uint8_t> block(8, 0x5a);
    // BC1 stores each 4x4 texel block in 8 bytes, so the 8x8 texture takes 2 x 2 blocks or 32
    // bytes. This box covers the block in column 1 of row 1, at 1 x 16 + 1 x 8 = byte 24.
    const D3D11_BOX aligned{4, 4, 0, 8, 8, 1};
    m_context->UpdateSubresource(texture.get(), 0, &aligned, block.data(), 8, 0);
    std::vector<std::uint8_t> expected(32, 0);
    std::fill(expected.begin() + 24, expected.end(), 0x5a);  // the fourth block
    EXPECT_EQ(readBack(texture.get(), 0), expected);
    log()->clear();
    // The box is one block in size and inside the texture, but its left side of 2 is not a
    // multiple of 4.
    const D3D11_BOX unaligned{2, 0, 0, 6, 4, 1};
    m_context->UpdateSubresource(texture.get(), 0, &unaligned, block.data(), 8, 0);
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 1u);
}

TEST_F(Transfers, CopySubresourceRegionMovesABoxBetweenTextures) {
    // Texels hold 1 to 16, all different and none zero, so a misplaced texel can be told from an
    // untouched one.
    std::vector<std::uint8_t> source(16);
    for (int i = 0; i < 16; ++i) {
        source[i] = static_cast<std::uint8_t>(i + 1);
    }
    const D3D11_SUBRESOURCE_DATA initial{source.data(), 4, 0};
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8_UNORM);
    Ref<ID3D11Texture2D> from;
    Ref<ID3D11Texture2D> to;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, &initial, from.put()), S_OK);
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, to.put()), S_OK);
    const D3D11_BOX box{0, 0, 0, 2, 2, 1};
    // The box holds 1, 2 from row 0 and 5, 6 from row 1. Moved to x 2, y 1, the first pair lands
    // at byte 1 x 4 + 2 = 6 and the second at 10.
    m_context->CopySubresourceRegion(to.get(), 0, 2, 1, 0, from.get(), 0, &box);
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 0, 0, 1, 2, 0, 0, 5, 6, 0, 0, 0, 0};
    EXPECT_EQ(readBack(to.get(), 0), expected);

    // A box that would land past the destination's edge is refused.
    m_context->CopySubresourceRegion(to.get(), 0, 3, 3, 0, from.get(), 0, &box);
    // The box is two texels wide and high, so from (3, 3) it would end at 5 on both axes of a 4x4
    // texture. Nothing may be written, not even the one texel that would fit.
    EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::CopySubresourceRegion));
    EXPECT_EQ(readBack(to.get(), 0), expected);
}

TEST_F(Transfers, CopyResourceNeedsTheSameShapeAndFormatGroup) {
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 4, DXGI_FORMAT_R8G8B8A8_UNORM);
    Ref<ID3D11Texture2D> a;
    Ref<ID3D11Texture2D> srgb;
    Ref<ID3D11Texture2D> bgra;
    Ref<ID3D11Texture2D> larger;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, a.put()), S_OK);
    desc.Format = DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, srgb.put()), S_OK);
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, bgra.put()), S_OK);
    desc = texture2D(8, 4, DXGI_FORMAT_R8G8B8A8_UNORM);
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, larger.put()), S_OK);

    // The formats differ only in how the same R8G8B8A8 bits are read, so they share a typeless
    // group and the copy is accepted.
    m_context->CopyResource(srgb.get(), a.get());
    EXPECT_EQ(log()->count(NullCommandKind::CopyResource), 1u);
    m_context->CopyResource(bgra.get(), a.get());
    m_context->CopyResource(larger.get(), a.get());
    m_context->CopyResource(a.get(), a.get());
    // The three refusals have different reasons: BGRA is another format group despite its equal
    // texel size, the larger texture has another width, and a resource cannot be copied onto
    // itself.
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 3u);
}

TEST_F(Transfers, MultisampledTexturesResolveIntoSingleSampledOnes) {
    D3D11_TEXTURE2D_DESC desc = texture2D(4, 2, DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, D3D11_BIND_RENDER_TARGET);
    desc.SampleDesc.Count = 4;
    Ref<ID3D11Texture2D> multisampled;
    ASSERT_EQ(m_device->CreateTexture2D(&desc, nullptr, multisampled.put()), S_OK);
    Ref<ID3D11RenderTargetView> target;
    ASSERT_EQ(m_device->CreateRenderTargetView(multisampled.get(), nullptr, target.put()), S_OK);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    // The clear gives every sample the same colour, so the resolved texels are exact whatever way
    // the samples are averaged.
    m_context->ClearRenderTargetView(target.get(), green);

    D3D11_TEXTURE2D_DESC resolvedDesc = texture2D(4, 2, DXGI_FORMAT_R8G8B8A8_UNORM);
    Ref<ID3D11Texture2D> resolved;
    ASSERT_EQ(m_device->CreateTexture2D(&resolvedDesc, nullptr, resolved.put()), S_OK);
    m_context->ResolveSubresource(resolved.get(), 0, multisampled.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    // 4 x 2 texels make eight repeats of the four-byte green, with 1.0 stored as 0xff.
    EXPECT_EQ(readBack(resolved.get(), 0), D3D11Test::repeated({0x00, 0xff, 0x00, 0xff}, 8));

    // Resolving a single-sampled texture, or into a typeless format, is refused.
    log()->clear();
    m_context->ResolveSubresource(resolved.get(), 0, resolved.get(), 0, DXGI_FORMAT_R8G8B8A8_UNORM);
    m_context->ResolveSubresource(resolved.get(), 0, multisampled.get(), 0, DXGI_FORMAT_R8G8B8A8_TYPELESS);
    EXPECT_EQ(log()->count(NullCommandKind::Refused), 2u);
}

TEST_F(Transfers, HiddenCountersAreSetByInitialCountsAndCopiedIntoBuffers) {
    D3D11_BUFFER_DESC desc = buffer(64, D3D11_USAGE_DEFAULT, D3D11_BIND_UNORDERED_ACCESS | D3D11_BIND_SHADER_RESOURCE);
    desc.MiscFlags = D3D11_RESOURCE_MISC_BUFFER_STRUCTURED;
    desc.StructureByteStride = 16;
    Ref<ID3D11Buffer> elements;
    ASSERT_EQ(m_device->CreateBuffer(&desc, nullptr, elements.put()), S_OK);
    D3D11_UNORDERED_ACCESS_VIEW_DESC viewDesc{};
    // A view of a structured buffer must leave its format unknown, because the element size comes
    // from the buffer's stride: 64 / 16 gives the four elements viewed below.
    viewDesc.Format = DXGI_FORMAT_UNKNOWN;
    viewDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
    // The append flag is what gives the view its hidden counter.
    viewDesc.Buffer = {0, 4, D3D11_BUFFER_UAV_FLAG_APPEND};
    Ref<ID3D11UnorderedAccessView> appended;
    ASSERT_EQ(m_device->CreateUnorderedAccessView(elements.get(), &viewDesc, appended.put()), S_OK);
    EXPECT_EQ(Platform::D3D11::nullStructureCount(appended.get()), 0);

    ID3D11UnorderedAccessView* views[] = {appended.get()};
    const UINT counts[] = {3};
    m_context->CSSetUnorderedAccessViews(0, 1, views, counts);
    EXPECT_EQ(Platform::D3D11::nullStructureCount(appended.get()), 3);
    // An initial count of all ones, -1 in D3D11's terms, means keep the current counter, so
    // binding the view again must leave it at 3.
    const UINT keep[] = {0xffffffffu};
    m_context->CSSetUnorderedAccessViews(0, 1, views, keep);
    EXPECT_EQ(Platform::D3D11::nullStructureCount(appended.get()), 3);

    D3D11_BUFFER_DESC argsDesc = buffer(16, D3D11_USAGE_DEFAULT, 0);
    argsDesc.MiscFlags = D3D11_RESOURCE_MISC_DRAWINDIRECT_ARGS;
    Ref<ID3D11Buffer> args;
    ASSERT_EQ(m_device->CreateBuffer(&argsDesc, nullptr, args.put()), S_OK);
    m_context->CopyStructureCount(args.get(), 4, appended.get());
    // The count is written as a 32-bit little-endian value at byte offset 4, and the bytes around
    // it stay zero.
    const std::vector<std::uint8_t> expected = {0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(readBack(args.get(), 0), expected);
    // Offset 14 is not a multiple of 4, and four bytes from there would end at 18 in a 16-byte
    // buffer.
    m_context->CopyStructureCount(args.get(), 14, appended.get());
    EXPECT_EQ(log()->last(NullCommandKind::Refused)->args[0], static_cast<std::uint32_t>(NullCommandKind::CopyStructureCount));
}

}  // namespace
