// The faces every menu and panel draws of a character: one of eleven fixed
// cuts of the character's face texture, taken from the faces the camp menu
// has preloaded.
#pragma once

#include <cstdint>

namespace Zizuz::PRendering {
class PTexture2D;
}

// A face cut of every face texture, in texels.
struct ChrFaceLayout {
    float width = 0.0f;
    float height = 0.0f;
    float left = 0.0f;
    float top = 0.0f;
};
// Layouts 0-10; any other is empty.
ChrFaceLayout chrFaceLayout(std::uint32_t layout);

// The preloaded face textures by character id (fixed capacity; a full list
// refuses with a log line). Not owned.
namespace ChrFaces {
constexpr std::uint32_t kCapacity = 64;
bool preload(std::int16_t id, Zizuz::PRendering::PTexture2D* texture);
Zizuz::PRendering::PTexture2D* find(std::int16_t id);
void clear();
}  // namespace ChrFaces
