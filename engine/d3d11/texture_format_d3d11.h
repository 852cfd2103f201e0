// The engine's texture formats with the four DXGI formats each is created
// and viewed under: 41 named formats and the shared "UNKNOWN" one.
#pragma once

#include <cstdint>

#include "engine/rendering/texture_format.h"

namespace Zizuz {
namespace PRendering {

// Builds and lists one format: bits per pixel and flags follow from the
// kind, the usage mask keeps its bits 3 to 8 and 15.
void initTextureFormatD3D11(PTextureFormatBase* format, const char* name, std::uint32_t kind, std::uint32_t usageMask,
                            std::uint32_t reserved, std::uint32_t resourceFormat, std::uint32_t targetViewFormat,
                            std::uint32_t shaderViewFormat, std::uint32_t unorderedViewFormat);

// The format of that name or that kind, null when there is none; the first
// call lists the whole table.
PTextureFormatBase* findTextureFormat(const char* name);
PTextureFormatBase* findTextureFormatByKind(std::uint32_t kind);
// The 42 formats in kind order.
constexpr std::uint32_t kTextureFormatCount = 42;
PTextureFormatBase* getTextureFormat(std::uint32_t index);

// Bits of one texel by kind (the block average for compressed kinds); 0 for
// kinds without a format.
std::uint32_t getTextureFormatBitsPerPixel(std::uint32_t kind);
// The kind's property bits: block-compressed, depth, floating point.
std::uint32_t getTextureFormatKindFlags(std::uint32_t kind);

}  // namespace PRendering
}  // namespace Zizuz
