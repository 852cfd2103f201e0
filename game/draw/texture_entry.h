// One texture handed out by name by the texture manager: what a sprite that
// refers to it reads (the texture once loaded, its fade-in).
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PTexture2D;
}
}  // namespace Zizuz

struct TextureEntry {
    TextureEntry* next = nullptr;
    Zizuz::PRendering::PTexture2D* texture = nullptr;
    std::uint32_t assetKey = 0;
    std::uint32_t group = 0;
    std::uint32_t asyncRequest = 0;
    std::uint32_t userValue = 0;
    char* name = nullptr;
    std::int16_t dlcIndex = -1;
    std::uint8_t failed = 0;
    float fadeTime = 0.0f;
    float fadeDuration = 0.0f;

    // fadeTime over fadeDuration, 1 without a positive duration.
    float fadeProgress() const { return fadeDuration > 0.0f ? fadeTime / fadeDuration : 1.0f; }
};
