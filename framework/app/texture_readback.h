// Reading a 2D texture's picture back to the CPU, as save thumbnails and
// screenshots take it.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

// The texture's top level, rows bottom-up, the first pixelBytes (3 or 4)
// bytes of each pixel: 0; 7 for the engine's placeholder texture; 9 when the
// picture cannot be read. The caller has waited for the render thread.
int readTexturePixels(Zizuz::PRendering::PTexture2D& texture, std::uint8_t* out, std::uint32_t pixelBytes);
