/*
 * Keeps character face textures in two fixed arrays and draws cuts of them as quads. One array
 * holds faces preloaded ahead of time, the other those loaded at first use, and a lookup tries
 * them in that order. Both get and give back asset handles through one installed loader, where
 * handle 0 means there is nothing to give back. Drawing resolves the id to a texture, turns the
 * cut's texels into texture coordinates and passes the quad to a replaceable drawer.
 */
#include "game/camp/chr_face.h"

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/camp/field_menus.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PRendering::PTexture2D;

// The values are width, height, left, top: layout 8 covers texels 408 to 512 across and 80 to 152
// down.
ChrFaceLayout chrFaceLayout(std::uint32_t layout) {
    switch (layout) {
    case 0: return {160, 160, 0, 0};
    case 1: return {160, 128, 160, 0};
    case 2:
    case 3:
    case 4:
    case 5: return {96, 96, 0, 160};
    case 6: return {320, 224, 0, 0};
    case 7: return {192, 80, 320, 0};
    case 8: return {104, 72, 408, 80};
    case 9: return {224, 164, 800, 0};
    case 10: return {640, 104, 160, 152};
    default: return {};
    }
}

namespace ChrFaces {
namespace {

struct Entry {
    std::int16_t id;
    PTexture2D* texture;
    std::uint32_t handle;
};
Entry s_entries[kCapacity];
std::uint32_t s_count = 0;

}  // namespace

bool preload(std::int16_t id, PTexture2D* texture) { return preload(id, texture, 0); }

bool preload(std::int16_t id, PTexture2D* texture, std::uint32_t handle) {
    for (std::uint32_t n = 0; n < s_count; ++n) {
        if (s_entries[n].id == id) {
            s_entries[n].texture = texture;
            // Setting an id again with handle 0 keeps the stored handle, so releasePreloaded can
            // still give it back.
            if (handle != 0) {
                s_entries[n].handle = handle;
            }
            return true;
        }
    }
    if (s_count == kCapacity) {
        Zizuz::logPrintf(1, "ChrFaces::preload list full chrid[%d]\n", id);
        return false;
    }
    s_entries[s_count++] = {id, texture, handle};
    return true;
}

PTexture2D* find(std::int16_t id) {
    for (std::uint32_t n = 0; n < s_count; ++n) {
        if (s_entries[n].id == id) {
            return s_entries[n].texture;
        }
    }
    return nullptr;
}

// Only forgets the entries; unload is not called, unlike in releasePreloaded.
void clear() { s_count = 0; }

namespace {

struct LoadedEntry {
    std::int16_t id;
    PTexture2D* texture;
    std::uint32_t handle;
};
LoadedEntry s_loaded[kCapacity];
std::uint32_t s_loadedCount = 0;
Loader s_loader = {};

}  // namespace

void setLoader(const Loader* loader) {
    // Must come before the switch, as the handles have to go back through the loader that gave
    // them out.
    releaseOnDemand();
    s_loader = loader != nullptr ? *loader : Loader{};
}

PTexture2D* findOrLoad(std::int16_t id) {
    if (PTexture2D* texture = find(id); texture != nullptr) {
        return texture;
    }
    for (std::uint32_t n = 0; n < s_loadedCount; ++n) {
        if (s_loaded[n].id == id) {
            return s_loaded[n].texture;
        }
    }
    if (s_loader.load == nullptr) {
        return nullptr;
    }
    // Checked before loading, so that no handle is obtained without an entry to remember it.
    if (s_loadedCount == kCapacity) {
        Zizuz::logPrintf(1, "ChrFaces::findOrLoad list full chrid[%d]\n", id);
        return nullptr;
    }
    std::uint32_t handle = 0;
    PTexture2D* texture = s_loader.load(id, &handle);
    // A handle that came without a texture goes back at once and is zeroed, or releaseOnDemand
    // would unload it a second time.
    if (texture == nullptr && handle != 0 && s_loader.unload != nullptr) {
        s_loader.unload(handle);
        handle = 0;
    }
    // Stored even when the texture is null; the search above then returns that null without
    // calling the loader again.
    s_loaded[s_loadedCount++] = {id, texture, handle};
    return texture;
}

void releaseOnDemand() {
    for (std::uint32_t n = 0; n < s_loadedCount; ++n) {
        if (s_loaded[n].handle != 0 && s_loader.unload != nullptr) {
            s_loader.unload(s_loaded[n].handle);
        }
    }
    // This drops the faces remembered as missing too, so the next request for one asks the loader
    // again.
    s_loadedCount = 0;
}

std::uint32_t onDemandCount() { return s_loadedCount; }

bool preloadFromLoader(std::int16_t id) {
    if (s_loader.load == nullptr) {
        return false;
    }
    std::uint32_t handle = 0;
    PTexture2D* texture = s_loader.load(id, &handle);
    if (texture == nullptr) {
        if (handle != 0 && s_loader.unload != nullptr) {
            s_loader.unload(handle);
        }
        return false;
    }
    // Refused only when the list is full; no entry holds the handle then, so it is given back
    // here.
    if (!preload(id, texture, handle)) {
        if (handle != 0 && s_loader.unload != nullptr) {
            s_loader.unload(handle);
        }
        return false;
    }
    return true;
}

void releasePreloaded() {
    for (std::uint32_t n = 0; n < s_count; ++n) {
        if (s_entries[n].handle != 0 && s_loader.unload != nullptr) {
            s_loader.unload(s_entries[n].handle);
        }
    }
    s_count = 0;
}

std::uint32_t preloadedCount() { return s_count; }

namespace {
QuadDrawer s_drawer = &drawTexture;
}  // namespace

// Null falls back to drawTexture, which keeps s_drawer callable without a check in drawQuad.
void setQuadDrawer(QuadDrawer drawer) { s_drawer = drawer != nullptr ? drawer : &drawTexture; }

int drawQuad(PTexture2D* texture, float x, float y, float left, float top, float right, float bottom, float u0,
             float v0, float u1, float v1, const float* colour, const float* specular, std::uint32_t flags) {
    return s_drawer(texture, x, y, left, top, right, bottom, u0, v0, u1, v1, 0.0f, colour, specular, flags);
}

}  // namespace ChrFaces

void CampMenu::renderChrFace(std::int16_t id, float x, float y, const float* colour, const float* addColour,
                             std::uint32_t layout, float scaleX, float scaleY, bool centred, std::uint32_t flags) {
    if (id == -1) {
        Zizuz::logPrintf(1, "CampMenu::renderChrFace chrid[%d]\n", 65535);
        return;
    }
    PTexture2D* texture = ChrFaces::findOrLoad(id);
    if (texture == nullptr) {
        return;
    }
    const ChrFaceLayout cut = chrFaceLayout(layout);
    // A size of 0 becomes 1 to keep the divisions below defined. On a texture 1024 wide, layout 1
    // runs from u 160/1024 = 0.15625 to 320/1024 = 0.3125.
    const float texW = texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
    const float texH = texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
    const float w = cut.width * scaleX;
    const float h = cut.height * scaleY;
    // Centring uses the scaled size: layout 2 at scale 0.5 is 48 wide, so x = 100 starts the quad
    // at 76.
    const float x0 = centred ? x - w * 0.5f : x;
    const float y0 = centred ? y - h * 0.5f : y;
    (void)ChrFaces::drawQuad(texture, x0, y0, 0.0f, 0.0f, w, h, cut.left / texW, cut.top / texH,
                             (cut.left + cut.width) / texW, (cut.top + cut.height) / texH, colour, addColour, flags);
}
