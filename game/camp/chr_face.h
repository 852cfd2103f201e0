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
// A preloaded face whose asset handle goes back with releasePreloaded.
bool preload(std::int16_t id, Zizuz::PRendering::PTexture2D* texture, std::uint32_t handle);
Zizuz::PRendering::PTexture2D* find(std::int16_t id);
void clear();
// The face of the id loaded through the installed loader and preloaded
// with its handle; false when there is no loader or no such face.
bool preloadFromLoader(std::int16_t id);
// Gives the handles of the preloaded faces back through the loader and
// empties the list.
void releasePreloaded();
std::uint32_t preloadedCount();

// Faces that are not preloaded are loaded on first use ("I_FC_" and the
// character's image code) by the loader the game installs, and kept in a
// second list until the camp menu closes. A face that does not exist is
// remembered as missing, so that it is not asked for again every frame.
struct Loader {
    // The face of the id and the asset handle to give back; null when the
    // asset does not exist.
    Zizuz::PRendering::PTexture2D* (*load)(std::int16_t id, std::uint32_t* handle);
    void (*unload)(std::uint32_t handle);
};
// Null takes the loader away (the list is released first).
void setLoader(const Loader* loader);
// The preloaded face, else the one loaded on demand; null when neither.
Zizuz::PRendering::PTexture2D* findOrLoad(std::int16_t id);
// Gives every face loaded on demand back and empties that list.
void releaseOnDemand();
std::uint32_t onDemandCount();
// The quad draw the faces go through (the sprite renderer's drawTexture
// when null); the widgets route it through their recorder while one is
// installed.
using QuadDrawer = int (*)(Zizuz::PRendering::PTexture2D* texture, float x, float y, float left, float top,
                           float right, float bottom, float u0, float v0, float u1, float v1, float angle,
                           const float* colour, const float* specular, std::uint32_t flags);
void setQuadDrawer(QuadDrawer drawer);
int drawQuad(Zizuz::PRendering::PTexture2D* texture, float x, float y, float left, float top, float right,
             float bottom, float u0, float v0, float u1, float v1, const float* colour, const float* specular,
             std::uint32_t flags);
}  // namespace ChrFaces
