// Conversion of colour, depth and stencil values to and from the bit layout of
// one texel, for clears, copies between formats and mip generation.
#pragma once

#include <cstdint>

#include "platform/d3d11/format_info.h"

namespace Platform::D3D11 {

// Writes a colour as one texel (format.bytes bytes) with the interface's
// conversion rules: unsigned and signed normalised values are clamped and
// rounded, sRGB channels are encoded from linear values, integer channels take
// the value truncated and clamped to their range. False for formats without a
// channel layout.
bool encodeColour(const FormatInfo& format, const float colour[4], std::uint8_t* texel);
// Copies the low bits of values[component] into each channel, bit for bit.
bool encodeBits(const FormatInfo& format, const std::uint32_t values[4], std::uint8_t* texel);
// Reads a texel as a linear colour; absent components read (0, 0, 0, 1).
bool decodeColour(const FormatInfo& format, const std::uint8_t* texel, float colour[4]);
// Rewrites the depth and/or the stencil channel of a texel in place.
void writeDepthStencil(const FormatInfo& format, std::uint8_t* texel, bool writeDepth, float depth, bool writeStencil,
                       std::uint8_t stencil);

// 16-bit and the unsigned 11- and 10-bit floating-point forms.
std::uint16_t floatToHalf(float value);
float halfToFloat(std::uint16_t half);
std::uint32_t floatToSmallFloat(float value, int mantissaBits);
float smallFloatToFloat(std::uint32_t bits, int mantissaBits);

}  // namespace Platform::D3D11
