// The 2D sprite drawing's shared state as start-up sets it: the default
// texture, the virtual screen and the renderer it records to. The drawing
// itself comes with the 2D drawing subsystem.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PRendering {
class PRenderer;
class PTexture2D;
}  // namespace PRendering
}  // namespace Zizuz

struct SpriteDrawingState {
    Zizuz::PRendering::PTexture2D* defaultTexture = nullptr;
    Zizuz::PRendering::PRenderer* renderer = nullptr;
    std::uint32_t virtualWidth = 1920;
    std::uint32_t virtualHeight = 1080;
    bool initialized = false;
};

void initSpriteDrawing(Zizuz::PRendering::PTexture2D* defaultTexture);
void releaseSpriteDrawing();
void setVirtualScreenSize(std::uint32_t width, std::uint32_t height);
void setSpriteRenderer(Zizuz::PRendering::PRenderer* renderer);
const SpriteDrawingState& getSpriteDrawingState();
