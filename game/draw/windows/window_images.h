// The application's system images the window family draws from, with the
// fallback every window uses when one is missing: "I_FAILCHECK", and when
// that is missing too, a size the frame builders still divide by.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

namespace WindowImages {

// Slots of the application's fixed image table.
constexpr std::uint32_t kWhite = 0;
constexpr std::uint32_t kFailCheck = 1;
constexpr std::uint32_t kWindow1 = 3;
constexpr std::uint32_t kWindow3 = 5;
constexpr std::uint32_t kIcons = 18;
constexpr std::uint32_t kIcons2 = 19;

struct Image {
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    float width = 0.0f;
    float height = 0.0f;
};

// The slot's image, else "I_FAILCHECK", else no texture with the given size.
Image get(std::uint32_t slot, float defaultWidth, float defaultHeight);

}  // namespace WindowImages
