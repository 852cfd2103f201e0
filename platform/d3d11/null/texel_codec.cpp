// Texel conversion for the null device.
// Implements: unsigned and signed normalised, integer, 32-, 16-, 11- and 10-bit
// float and sRGB channels at any bit position of a texel of up to 128 bits.
// Does not: shared-exponent and block-compressed formats (no channel layout).
#include "platform/d3d11/null/texel_codec.h"

#include <cmath>
#include <cstring>

namespace Platform::D3D11 {
namespace {

// A texel as bits; channels never cross a 64-bit boundary in any format.
struct TexelBits {
    // Starting at zero matters: load fills only the bytes a short texel has, and encodeChannels
    // relies on bits it never sets being 0.
    std::uint64_t words[2] = {0, 0};

    void load(const std::uint8_t* texel, int bytes) { std::memcpy(words, texel, static_cast<std::size_t>(bytes)); }
    void store(std::uint8_t* texel, int bytes) const { std::memcpy(texel, words, static_cast<std::size_t>(bytes)); }

    std::uint64_t get(int offset, int bits) const {
        // Shifting a 64-bit value by 64 is undefined, so a full-width channel gets its mask
        // separately.
        const std::uint64_t mask = bits >= 64 ? ~0ull : (1ull << bits) - 1;
        // Offset 96 with 32 bits reads the upper half of the second word: 96 / 64 = 1 and 96 % 64
        // = 32.
        return (words[offset / 64] >> (offset % 64)) & mask;
    }
    // Only the named bits change. The value is cut to the channel's width, which lets
    // encodeChannel hand over negative numbers sign-extended to 64 bits: -127 in an 8-bit channel
    // is stored as 0x81.
    void set(int offset, int bits, std::uint64_t value) {
        const std::uint64_t mask = bits >= 64 ? ~0ull : (1ull << bits) - 1;
        std::uint64_t& word = words[offset / 64];
        word = (word & ~(mask << (offset % 64))) | ((value & mask) << (offset % 64));
    }
};

// The sRGB curve is a straight line near black and a power above it. Linear 0.5 becomes about
// 0.735, which is 188 in an 8-bit channel.
float linearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

float srgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// NaN fails both comparisons and would pass through unchanged, and converting it to an integer is
// undefined, so it becomes 0 first.
float clampValue(float v, float low, float high) {
    if (std::isnan(v)) {
        return 0.0f;
    }
    return v < low ? low : (v > high ? high : v);
}

// Returns the channel's raw bits in the low end of the result. Signed kinds may have bits set
// above the channel's width, which TexelBits::set cuts off.
std::uint64_t encodeChannel(const FormatChannel& channel, float value) {
    const double maxUnsigned = std::ldexp(1.0, channel.bits) - 1.0;
    const double maxSigned = std::ldexp(1.0, channel.bits - 1) - 1.0;
    switch (channel.kind) {
        case ChannelKind::Unorm:
            // The product is a double on purpose. For 24 bits, 1.0 gives 16777215.5, which floors
            // to 16777215; a float cannot hold that half and would round up to 16777216, one bit
            // too wide. In 8 bits 0.5 gives 128.
            return static_cast<std::uint64_t>(std::floor(clampValue(value, 0.0f, 1.0f) * maxUnsigned + 0.5));
        case ChannelKind::Srgb:
            return static_cast<std::uint64_t>(std::floor(linearToSrgb(clampValue(value, 0.0f, 1.0f)) * maxUnsigned + 0.5));
        case ChannelKind::Snorm: {
            // Scales by the positive maximum, so -1.0 becomes -127 in 8 bits and the code -128 is
            // never produced.
            const auto v = static_cast<std::int64_t>(std::lround(clampValue(value, -1.0f, 1.0f) * maxSigned));
            return static_cast<std::uint64_t>(v);
        }
        case ChannelKind::Uint:
            // Integer channels drop the fraction instead of rounding: 3.9 is stored as 3.
            return static_cast<std::uint64_t>(std::trunc(clampValue(value, 0.0f, static_cast<float>(maxUnsigned))));
        case ChannelKind::Sint: {
            const auto v = static_cast<std::int64_t>(std::trunc(clampValue(value, static_cast<float>(-maxSigned - 1.0), static_cast<float>(maxSigned))));
            return static_cast<std::uint64_t>(v);
        }
        case ChannelKind::Float:
            if (channel.bits == 32) {
                std::uint32_t bits;
                // Copying the bits keeps every 32-bit float exactly, NaN included.
                std::memcpy(&bits, &value, 4);
                return bits;
            }
            if (channel.bits == 16) {
                return floatToHalf(value);
            }
            // What remains are the 11- and 10-bit floats. Both have 5 exponent bits and no sign,
            // which leaves 6 or 5 bits of mantissa.
            return floatToSmallFloat(value, channel.bits - 5);
        case ChannelKind::Unused:
        case ChannelKind::Typeless:
            return 0;
    }
    return 0;
}

// The reverse of encodeChannel. raw must hold no bits above the channel's width, as TexelBits::get
// ensures.
float decodeChannel(const FormatChannel& channel, std::uint64_t raw) {
    const double maxUnsigned = std::ldexp(1.0, channel.bits) - 1.0;
    const double maxSigned = std::ldexp(1.0, channel.bits - 1) - 1.0;
    const std::uint64_t signBit = 1ull << (channel.bits - 1);
    // Restores the sign of a two's complement value: 0x81 in 8 bits is 129 - 256 = -127.
    const std::int64_t signedValue = (raw & signBit) != 0 && channel.bits < 64
                                         ? static_cast<std::int64_t>(raw) - static_cast<std::int64_t>(1ull << channel.bits)
                                         : static_cast<std::int64_t>(raw);
    switch (channel.kind) {
        case ChannelKind::Unorm:
            return static_cast<float>(static_cast<double>(raw) / maxUnsigned);
        case ChannelKind::Srgb:
            return srgbToLinear(static_cast<float>(static_cast<double>(raw) / maxUnsigned));
        case ChannelKind::Snorm: {
            const double v = static_cast<double>(signedValue) / maxSigned;
            // The lowest code lies just past the range: -128 / 127 is below -1, so it reads as
            // -1.0 just as -127 does.
            return static_cast<float>(v < -1.0 ? -1.0 : v);
        }
        case ChannelKind::Uint:
            return static_cast<float>(raw);
        case ChannelKind::Sint:
            return static_cast<float>(signedValue);
        case ChannelKind::Float:
            if (channel.bits == 32) {
                const auto bits = static_cast<std::uint32_t>(raw);
                float value;
                std::memcpy(&value, &bits, 4);
                return value;
            }
            if (channel.bits == 16) {
                return halfToFloat(static_cast<std::uint16_t>(raw));
            }
            return smallFloatToFloat(static_cast<std::uint32_t>(raw), channel.bits - 5);
        case ChannelKind::Unused:
        case ChannelKind::Typeless:
            return 0.0f;
    }
    return 0.0f;
}

// Also guards the callers' arrays of four: a source that passes is used directly as an index into
// them.
bool isColourSource(ChannelSource source) { return source <= kAlpha; }

// Builds a texel from the raw value valueOf(channel) of each colour channel.
template <class ValueOf>
bool encodeChannels(const FormatInfo& format, std::uint8_t* texel, ValueOf valueOf) {
    if (format.channelCount == 0) {
        return false;
    }
    // The texel is built from zero and not loaded first, so bits that belong to no colour channel
    // are written as 0.
    TexelBits bits;
    int offset = 0;
    for (int i = 0; i < format.channelCount; ++i) {
        const FormatChannel& channel = format.channels[i];
        if (isColourSource(channel.source)) {
            bits.set(offset, channel.bits, valueOf(channel));
        }
        // Channels are packed without gaps in list order, so the offset has to move past skipped
        // channels too.
        offset += channel.bits;
    }
    bits.store(texel, format.bytes);
    return true;
}

}  // namespace

bool encodeColour(const FormatInfo& format, const float colour[4], std::uint8_t* texel) {
    return encodeChannels(format, texel, [colour](const FormatChannel& channel) { return encodeChannel(channel, colour[channel.source]); });
}

// Stores integers as they are, without conversion or clamping. Only the low bits that fit are
// kept: 0x1ff in an 8-bit channel becomes 0xff.
bool encodeBits(const FormatInfo& format, const std::uint32_t values[4], std::uint8_t* texel) {
    return encodeChannels(format, texel, [values](const FormatChannel& channel) -> std::uint64_t { return values[channel.source]; });
}

bool decodeColour(const FormatInfo& format, const std::uint8_t* texel, float colour[4]) {
    // Channels the format lacks read as 0, and a missing alpha as 1. These defaults are also what
    // the caller finds when the function returns false.
    colour[0] = colour[1] = colour[2] = 0.0f;
    colour[3] = 1.0f;
    if (format.channelCount == 0) {
        return false;
    }
    TexelBits bits;
    bits.load(texel, format.bytes);
    int offset = 0;
    for (int i = 0; i < format.channelCount; ++i) {
        const FormatChannel& channel = format.channels[i];
        if (isColourSource(channel.source)) {
            colour[channel.source] = decodeChannel(channel, bits.get(offset, channel.bits));
        }
        offset += channel.bits;
    }
    return true;
}

// Writes either part without disturbing the other.
void writeDepthStencil(const FormatInfo& format, std::uint8_t* texel, bool writeDepth, float depth, bool writeStencil,
                       std::uint8_t stencil) {
    TexelBits bits;
    // Loaded first so that a part not being written, and any unused bits, go back unchanged. With
    // 24 depth bits below 8 stencil bits, writing only depth 1.0 over 0x05000000 gives 0x05ffffff.
    bits.load(texel, format.bytes);
    int offset = 0;
    for (int i = 0; i < format.channelCount; ++i) {
        const FormatChannel& channel = format.channels[i];
        if (channel.source == kDepth && writeDepth) {
            bits.set(offset, channel.bits, encodeChannel(channel, depth));
        } else if (channel.source == kStencil && writeStencil) {
            bits.set(offset, channel.bits, stencil);
        }
        offset += channel.bits;
    }
    bits.store(texel, format.bytes);
}

// Rounds to the nearest half, ties to the even one. Values too large become infinity and values
// too small become zero, with the sign kept in both cases.
std::uint16_t floatToHalf(float value) {
    std::uint32_t f;
    std::memcpy(&f, &value, 4);
    const std::uint32_t sign = (f >> 16) & 0x8000u;
    const std::uint32_t exponent = (f >> 23) & 0xffu;
    std::uint32_t mantissa = f & 0x7fffffu;
    if (exponent == 0xff) {
        // Infinity stays infinity, while every NaN becomes the same quiet NaN and loses its
        // payload.
        return static_cast<std::uint16_t>(sign | 0x7c00u | (mantissa != 0 ? 0x200u : 0u));
    }
    // Moves the exponent from a bias of 127 to 15: 1.0 has 127, giving e = 15 and the half 0x3c00.
    // 65536 gives 31, which is already out of range.
    const int e = static_cast<int>(exponent) - 127 + 15;
    if (e >= 0x1f) {
        return static_cast<std::uint16_t>(sign | 0x7c00u);
    }
    if (e <= 0) {
        // Below 2^-25, half of the smallest subnormal, everything rounds to a signed zero. It also
        // keeps the shift below at 24 or less.
        if (e < -10) {
            return static_cast<std::uint16_t>(sign);
        }
        // Subnormal halves have no implied leading 1, so it is made explicit and shifted down with
        // the rest. For 2^-15, e is 0 and the shift 14, giving 0x200, or 512 steps of 2^-24.
        mantissa |= 0x800000u;
        const int shift = 14 - e;
        std::uint32_t half = mantissa >> shift;
        const std::uint32_t rest = mantissa & ((1u << shift) - 1);
        const std::uint32_t halfway = 1u << (shift - 1);
        if (rest > halfway || (rest == halfway && (half & 1u) != 0)) {
            ++half;
        }
        return static_cast<std::uint16_t>(sign | half);
    }
    std::uint32_t half = (static_cast<std::uint32_t>(e) << 10) | (mantissa >> 13);
    const std::uint32_t rest = mantissa & 0x1fffu;
    // The 13 dropped bits are compared with their midpoint 0x1000. 65520 lies exactly between
    // 0x7bff and the next step; 0x7bff is odd, so it rounds up to 0x7c00, infinity.
    if (rest > 0x1000u || (rest == 0x1000u && (half & 1u) != 0)) {
        ++half;  // may carry into the exponent, which rounds up to the next power or to infinity
    }
    return static_cast<std::uint16_t>(sign | half);
}

float halfToFloat(std::uint16_t half) {
    const std::uint32_t sign = (half & 0x8000u) << 16;
    const std::uint32_t exponent = (half >> 10) & 0x1fu;
    const std::uint32_t mantissa = half & 0x3ffu;
    float value;
    if (exponent == 0) {
        // Subnormals count in steps of 2^-24, and zero falls out of the same formula.
        value = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 0x1f) {
        value = mantissa == 0 ? INFINITY : NAN;
    } else {
        // The implied 1 is put back as 0x400, so the exponent gives up 10 more for the mantissa
        // bits: 0x3c00 is 1024 * 2^(15 - 25) = 1.0.
        value = std::ldexp(static_cast<float>(mantissa | 0x400u), static_cast<int>(exponent) - 25);
    }
    // Negating the value, not testing it, keeps negative zero.
    return sign != 0 ? -value : value;
}

std::uint32_t floatToSmallFloat(float value, int mantissaBits) {
    const std::uint32_t maxExponent = 0x1f;
    if (std::isnan(value)) {
        return (maxExponent << mantissaBits) | 1u;
    }
    if (value <= 0.0f) {
        return 0;  // no sign bit: negative values clamp to zero
    }
    int exponent;
    const float fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent, fraction in [0.5, 1)
    // frexp puts 1.0 at 0.5 * 2^1, one exponent higher than the 1.x form stored here, hence the -1
    // before the bias of 15.
    int biased = exponent - 1 + 15;
    std::uint32_t mantissa;
    if (biased <= 0) {
        // Below 2^-14 the mantissa counts steps of 2^-(14 + mantissaBits). Unlike floatToHalf,
        // lround takes ties away from zero.
        mantissa = static_cast<std::uint32_t>(std::lround(std::ldexp(value, 14 + mantissaBits)));
        biased = 0;
        // Rounding reached the smallest normal number, so the carry moves into the exponent.
        if (mantissa >> mantissaBits != 0) {
            biased = 1;
            mantissa &= (1u << mantissaBits) - 1;
        }
    } else {
        // Doubling the fraction and taking off 1 leaves the part after the implied 1: 1.5 gives
        // 0.5, or 32 of 64 with 6 bits.
        mantissa = static_cast<std::uint32_t>(std::lround(std::ldexp(fraction * 2.0f - 1.0f, mantissaBits)));
        if (mantissa >> mantissaBits != 0) {
            mantissa = 0;
            ++biased;
        }
    }
    // Tested after rounding, because a carry can push the exponent over the top. With 6 bits,
    // 65300 rounds up to exponent 31 and is held at 0x7bf, which is 65024.
    if (biased >= static_cast<int>(maxExponent)) {
        return ((maxExponent - 1) << mantissaBits) | ((1u << mantissaBits) - 1);  // the largest finite value
    }
    return (static_cast<std::uint32_t>(biased) << mantissaBits) | mantissa;
}

// bits must hold only the channel's own bits, because whatever lies above the mantissa is taken as
// the exponent. With 6 mantissa bits 0x3c0 has exponent 15 and mantissa 0, so the result is 64 *
// 2^(15 - 15 - 6) = 1.0.
float smallFloatToFloat(std::uint32_t bits, int mantissaBits) {
    const std::uint32_t exponent = bits >> mantissaBits;
    const std::uint32_t mantissa = bits & ((1u << mantissaBits) - 1);
    if (exponent == 0) {
        return std::ldexp(static_cast<float>(mantissa), -14 - mantissaBits);
    }
    if (exponent == 0x1f) {
        return mantissa == 0 ? INFINITY : NAN;
    }
    return std::ldexp(static_cast<float>(mantissa | (1u << mantissaBits)), static_cast<int>(exponent) - 15 - mantissaBits);
}

}  // namespace Platform::D3D11
