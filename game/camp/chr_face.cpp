#include "game/camp/chr_face.h"

#include "engine/core/log.h"
#include "engine/d3d11/texture_d3d11.h"
#include "game/camp/field_menus.h"
#include "game/draw/sprite_renderer.h"

using Zizuz::PRendering::PTexture2D;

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
};
Entry s_entries[kCapacity];
std::uint32_t s_count = 0;

}  // namespace

bool preload(std::int16_t id, PTexture2D* texture) {
    for (std::uint32_t n = 0; n < s_count; ++n) {
        if (s_entries[n].id == id) {
            s_entries[n].texture = texture;
            return true;
        }
    }
    if (s_count == kCapacity) {
        Zizuz::logPrintf(1, "ChrFaces::preload list full chrid[%d]\n", id);
        return false;
    }
    s_entries[s_count++] = {id, texture};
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

void clear() { s_count = 0; }

}  // namespace ChrFaces

void CampMenu::renderChrFace(std::int16_t id, float x, float y, const float* colour, const float* addColour,
                             std::uint32_t layout, float scaleX, float scaleY, bool centred, std::uint32_t flags) {
    if (id == -1) {
        Zizuz::logPrintf(1, "CampMenu::renderChrFace chrid[%d]\n", 65535);
        return;
    }
    PTexture2D* texture = ChrFaces::find(id);
    if (texture == nullptr) {
        return;
    }
    const ChrFaceLayout cut = chrFaceLayout(layout);
    const float texW = texture->m_width > 0 ? static_cast<float>(texture->m_width) : 1.0f;
    const float texH = texture->m_height > 0 ? static_cast<float>(texture->m_height) : 1.0f;
    const float w = cut.width * scaleX;
    const float h = cut.height * scaleY;
    const float x0 = centred ? x - w * 0.5f : x;
    const float y0 = centred ? y - h * 0.5f : y;
    (void)drawTexture(texture, x0, y0, 0.0f, 0.0f, w, h, cut.left / texW, cut.top / texH, (cut.left + cut.width) / texW,
                      (cut.top + cut.height) / texH, 0.0f, colour, addColour, flags);
}
