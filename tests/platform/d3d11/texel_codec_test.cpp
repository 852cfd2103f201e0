/*
 * Checks the conversion of colours, raw values, depth and stencil into the bytes of a texel, and
 * of colours back again, mostly against exact bit patterns. The half and small float conversions
 * are tested alone first, and the same patterns then turn up inside whole texels. Texels are
 * compared through a 32-bit read in host order, so the expected constants assume a little-endian
 * machine. The result of findFormat is used directly, so a format named here has to be one it
 * knows.
 */
#include "platform/d3d11/null/texel_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace Platform::D3D11;

// memcpy allows any alignment, which byte arrays and offsets into them do not promise.
std::uint32_t word(const std::uint8_t* bytes) {
    std::uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

TEST(TexelCodec, HalfFloatsRoundToNearestAndSaturateToInfinity) {
    struct Case {
        float value;
        std::uint16_t half;
    };
    // Near 1 a half steps by 1/1024, and ties go to the even pattern: 1 + 1/2048 lies midway and
    // falls to 0x3c00, while 1 + 3/2048 rises to 0x3c02. 1 + 3/4096 is three quarters of a step
    // and rounds to 0x3c01. 65504 is the largest finite half, and 6.0e-8 lands on the smallest
    // subnormal.
    const Case cases[] = {{0.0f, 0x0000},      {1.0f, 0x3c00},    {-2.0f, 0xc000},  {0.5f, 0x3800},
                          {65504.0f, 0x7bff},  {70000.0f, 0x7c00}, {6.0e-8f, 0x0001}, {1.0f + 1.0f / 2048.0f, 0x3c00},
                          {1.0f + 3.0f / 2048.0f, 0x3c02}, {1.0f + 3.0f / 4096.0f, 0x3c01}};
    for (const Case& c : cases) {
        EXPECT_EQ(floatToHalf(c.value), c.half) << c.value;
    }
    EXPECT_EQ(halfToFloat(0x3c00), 1.0f);
    EXPECT_EQ(halfToFloat(0xc000), -2.0f);
    EXPECT_TRUE(std::isinf(halfToFloat(0x7c00)));
    EXPECT_FLOAT_EQ(halfToFloat(0x0001), std::ldexp(1.0f, -24));
}

TEST(TexelCodec, SmallFloatsHaveNoSignAndClampToTheLargestFinite) {
    // The second argument is the number of mantissa bits, 6 or 5, with the exponent above them.
    // 1.0 has a biased exponent of 15 and an empty mantissa.
    EXPECT_EQ(floatToSmallFloat(1.0f, 6), 15u << 6);
    EXPECT_EQ(floatToSmallFloat(1.5f, 5), (15u << 5) | 16u);
    EXPECT_EQ(floatToSmallFloat(-3.0f, 6), 0u);
    // Too large a value stops at exponent 30 with a full mantissa, whereas floatToHalf goes on to
    // infinity.
    EXPECT_EQ(floatToSmallFloat(1.0e10f, 6), (30u << 6) | 63u);
    EXPECT_FLOAT_EQ(smallFloatToFloat(floatToSmallFloat(0.25f, 6), 6), 0.25f);
    EXPECT_FLOAT_EQ(smallFloatToFloat((30u << 5) | 31u, 5), 64512.0f);
}

struct ColourCase {
    DXGI_FORMAT format;
    float colour[4];
    std::uint32_t expected;  // the texel's first (up to) four bytes, little-endian
};

class ColourEncoding : public testing::TestWithParam<ColourCase> {};

TEST_P(ColourEncoding, WritesTheChannelsAtTheirBits) {
    const ColourCase& c = GetParam();
    // Sixteen bytes hold the widest format, and the zeros fill up the compared word for formats
    // narrower than four bytes, such as A8.
    std::uint8_t texel[16] = {};
    ASSERT_TRUE(encodeColour(*findFormat(c.format), c.colour, texel));
    EXPECT_EQ(word(texel), c.expected);
}

// The values exercise clamping and rounding: NaN and -1 become 0 in UNORM, 0.2 becomes 51 or 0x33,
// and SNORM takes -0.5 to -64 or 0xc0. With sRGB the red 0.5 becomes 0xbc while alpha stays linear
// at 0x80. For UINT, 3.7 is cut to 3 and 70000 stops at 0xffff.
INSTANTIATE_TEST_SUITE_P(
    TexelCodec, ColourEncoding,
    testing::Values(ColourCase{DXGI_FORMAT_R8G8B8A8_UNORM, {1.0f, 0.5f, 0.0f, 1.0f}, 0xff0080ffu},
                    ColourCase{DXGI_FORMAT_R8G8B8A8_UNORM, {-1.0f, 2.0f, NAN, 0.2f}, 0x3300ff00u},
                    ColourCase{DXGI_FORMAT_B8G8R8A8_UNORM, {1.0f, 0.0f, 0.0f, 1.0f}, 0xffff0000u},
                    ColourCase{DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, {0.5f, 0.0f, 1.0f, 0.5f}, 0x80ff00bcu},
                    ColourCase{DXGI_FORMAT_R8G8B8A8_SNORM, {-1.0f, 1.0f, 0.0f, -0.5f}, 0xc0007f81u},
                    ColourCase{DXGI_FORMAT_R10G10B10A2_UNORM, {1.0f, 0.0f, 1.0f, 1.0f}, 0xfff003ffu},
                    ColourCase{DXGI_FORMAT_R16G16_UINT, {3.7f, 70000.0f, 0.0f, 0.0f}, 0xffff0003u},
                    ColourCase{DXGI_FORMAT_R16G16_FLOAT, {1.0f, -2.0f, 0.0f, 0.0f}, 0xc0003c00u},
                    ColourCase{DXGI_FORMAT_R11G11B10_FLOAT, {1.0f, 1.0f, 1.0f, 0.0f}, 0x781e03c0u},
                    ColourCase{DXGI_FORMAT_A8_UNORM, {0.0f, 0.0f, 0.0f, 1.0f}, 0x000000ffu}));

TEST(TexelCodec, DecodingReadsWhatEncodingWrote) {
    const DXGI_FORMAT formats[] = {DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, DXGI_FORMAT_R16G16B16A16_FLOAT,
                                   DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R10G10B10A2_UNORM};
    // Four different values, so that swapped channels cannot pass.
    const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    for (DXGI_FORMAT format : formats) {
        std::uint8_t texel[16] = {};
        ASSERT_TRUE(encodeColour(*findFormat(format), colour, texel));
        float decoded[4];
        ASSERT_TRUE(decodeColour(*findFormat(format), texel, decoded));
        for (int c = 0; c < 4; ++c) {
            // An 8-bit channel can be off by 1/510, about 0.002, and sRGB storage by more for
            // bright values, so equality would be too strict.
            EXPECT_NEAR(decoded[c], colour[c], 0.005f) << format << " channel " << c;
        }
    }
}

TEST(TexelCodec, AbsentChannelsDecodeAsZeroWithFullAlpha) {
    const std::uint8_t texel[2] = {0xff, 0x00};
    float colour[4];
    ASSERT_TRUE(decodeColour(*findFormat(DXGI_FORMAT_R8G8_UNORM), texel, colour));
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[2], 0.0f);
    EXPECT_EQ(colour[3], 1.0f);
}

TEST(TexelCodec, BitExactValuesAreMaskedToTheirChannels) {
    std::uint8_t texel[16] = {};
    const std::uint32_t values[4] = {0x1ff, 0x12, 0x34, 0x56};
    ASSERT_TRUE(encodeBits(*findFormat(DXGI_FORMAT_R8G8B8A8_UINT), values, texel));
    EXPECT_EQ(word(texel), 0x563412ffu);
    // For a float format the integers go in as raw bits: the fourth channel holds 0x56 itself, not
    // the float 86.0.
    ASSERT_TRUE(encodeBits(*findFormat(DXGI_FORMAT_R32G32B32A32_FLOAT), values, texel));
    EXPECT_EQ(word(texel + 12), 0x56u);
}

TEST(TexelCodec, DepthAndStencilAreWrittenApart) {
    const FormatInfo& d24s8 = *findFormat(DXGI_FORMAT_D24_UNORM_S8_UINT);
    std::uint8_t texel[4] = {};
    writeDepthStencil(d24s8, texel, true, 1.0f, true, 0x5a);
    EXPECT_EQ(word(texel), 0x5affffffu);
    // The depth fills the low 24 bits and the stencil the top 8. Writing depth alone has to keep
    // the 0x5a already there.
    writeDepthStencil(d24s8, texel, true, 0.0f, false, 0);
    EXPECT_EQ(word(texel), 0x5a000000u);
    writeDepthStencil(d24s8, texel, false, 0.0f, true, 0x01);
    EXPECT_EQ(word(texel), 0x01000000u);

    std::uint8_t wide[8] = {};
    writeDepthStencil(*findFormat(DXGI_FORMAT_D32_FLOAT_S8X24_UINT), wide, true, 0.5f, true, 7);
    // 0x3f000000 is the bit pattern of 0.5f; here the stencil has a byte of its own after the four
    // bytes of depth.
    EXPECT_EQ(word(wide), 0x3f000000u);
    EXPECT_EQ(wide[4], 7);
}

TEST(TexelCodec, FormatsWithoutChannelLayoutAreRefused) {
    std::uint8_t texel[16] = {};
    const float colour[4] = {1, 1, 1, 1};
    // Compressed blocks and a shared exponent leave no channel that could be written by itself.
    EXPECT_FALSE(encodeColour(*findFormat(DXGI_FORMAT_BC1_UNORM), colour, texel));
    EXPECT_FALSE(encodeColour(*findFormat(DXGI_FORMAT_R9G9B9E5_SHAREDEXP), colour, texel));
}

}  // namespace
