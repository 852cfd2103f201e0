// What the full-screen overlays of the field frame share: the virtual
// screen they cover, the letterbox's and the event band's bar height, the
// white (and black) system image they tint, and the renderer states they blend with.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PRendererBase;
}

namespace ScreenOverlay {

constexpr std::uint32_t kWhiteImage = 0;
constexpr std::uint32_t kBlackImage = 25;
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr float kBarHeight = 32.0f;

// Alpha blending without depth on the renderer the 2D drawing records on
// (the fallback while none is set), whatever the layers before left.
void setBlendStates(Zizuz::PRendering::PRendererBase& fallback);

}  // namespace ScreenOverlay
