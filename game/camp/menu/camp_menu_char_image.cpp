/*
 * Keeps a small cache of character pictures, each slot pairing an id with a texture and an idle
 * clock. loadImage returns a held picture or fills a slot, touch resets a clock, and age advances
 * the clocks and frees slots that have run out. Widgets must therefore touch what they show, or a
 * new load may evict it. Textures are given back through the same source that loaded them.
 */
#include "game/camp/menu/camp_menu_char_image.h"

#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/draw/texture_entry.h"
#include "game/draw/texture_mgr.h"

CampMenuCharImage::~CampMenuCharImage() { releaseAll(); }

namespace {

TextureEntry* loadFromApplication(const char* name, bool async, void*) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return nullptr;
    }
    TextureMgr& textures = app->getTextureMgr();
    return async ? textures.loadTextureAsync(name, nullptr, 0, -1, 0.0f) : textures.loadTexture(name, nullptr, 0, -1);
}

void releaseToApplication(TextureEntry* entry, void*) {
    if (KX3App* app = getApp()) {
        app->getTextureMgr().releaseTexture(entry);
    }
}

}  // namespace

CampMenuCharImage::CampMenuCharImage(const Source& source) : m_source(source) {
    // The two are replaced together even if one was given, so a texture is never released by a
    // different owner than the one that loaded it.
    if (m_source.load == nullptr || m_source.release == nullptr) {
        m_source.load = &loadFromApplication;
        m_source.release = &releaseToApplication;
    }
}

void CampMenuCharImage::freeSlot(Slot& slot) {
    if (slot.texture != nullptr) {
        m_source.release(slot.texture, m_source.user);
    }
    // The default slot starts at kIdleForGood with no texture, which age leaves alone.
    slot = Slot();
}

TextureEntry* CampMenuCharImage::loadImage(std::int16_t id, bool async) {
    if (id == -1) {
        return nullptr;
    }
    for (Slot& slot : m_slots) {
        if (slot.character == id) {
            if (slot.texture != nullptr) {
                slot.idle = 0.0f;
                return slot.texture;
            }
            break;
        }
    }
    Slot* target = nullptr;
    for (Slot& slot : m_slots) {
        if (slot.texture == nullptr) {
            target = &slot;
            break;
        }
    }
    if (target == nullptr) {
        // The one idle longest among those idle over half a second; on equal
        // times the earlier slot.
        for (Slot& slot : m_slots) {
            // Idle times of 0.2, 3.0 and 0.7 evict the 3.0 slot; exactly 0.5 is not enough.
            if (slot.idle > kMinIdleToEvict && (target == nullptr || slot.idle > target->idle)) {
                target = &slot;
            }
        }
        if (target == nullptr) {
            Zizuz::logPrintf(1, "CampMenuCharImage::loadImage() no empty\n");
            return nullptr;
        }
        freeSlot(*target);
    }
    char code[32] = {};
    if (m_source.imageCode != nullptr) {
        m_source.imageCode(id, code, sizeof code);
    }
    char name[64];
    std::snprintf(name, sizeof name, "I_ST_%s", code);
    TextureEntry* entry = m_source.load(name, async, m_source.user);
    // The slot is filled only after a successful load, so a failure leaves it empty, though an
    // evicted picture is already gone.
    if (entry == nullptr) {
        return nullptr;
    }
    target->character = id;
    target->texture = entry;
    target->idle = 0.0f;
    return entry;
}

std::int32_t CampMenuCharImage::findSlot(const Zizuz::PRendering::PTexture2D* texture) const {
    if (texture == nullptr) {
        return -1;
    }
    for (std::uint32_t n = 0; n < kSlots; ++n) {
        if (m_slots[n].texture != nullptr && m_slots[n].texture->texture == texture) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

void CampMenuCharImage::touch(const Zizuz::PRendering::PTexture2D* texture) {
    if (const std::int32_t n = findSlot(texture); n >= 0) {
        m_slots[n].idle = 0.0f;
    }
}

// Looks only: the idle clock keeps running, unlike with loadImage.
Zizuz::PRendering::PTexture2D* CampMenuCharImage::findImage(std::int16_t id) const {
    for (const Slot& slot : m_slots) {
        if (slot.character == id && id != -1 && slot.texture != nullptr) {
            return slot.texture->texture;
        }
    }
    return nullptr;
}

void CampMenuCharImage::releaseImage(std::int16_t id) {
    for (Slot& slot : m_slots) {
        if (slot.character == id && id != -1) {
            // Nothing is freed yet. A loadImage or touch before the next age sets the clock back
            // to 0 and keeps the picture.
            slot.idle = kIdleForGood;
        }
    }
}

void CampMenuCharImage::age(float dt) {
    for (Slot& slot : m_slots) {
        // Tested before the clock advances, so a slot at 999.9 with dt 0.2 is capped at 1000 in
        // this call and freed in the next.
        if (slot.texture != nullptr && !(slot.idle < kIdleForGood)) {
            freeSlot(slot);
        }
        slot.idle = slot.idle + dt < kIdleForGood ? slot.idle + dt : kIdleForGood;
    }
}

// Leaves the slots empty but usable, so calling it again, as the destructor does, releases nothing
// twice.
void CampMenuCharImage::releaseAll() {
    for (Slot& slot : m_slots) {
        freeSlot(slot);
    }
}
