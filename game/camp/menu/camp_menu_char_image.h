// The camp menu's stand images: 20 slots of 2048-texel character pictures
// with an idle clock each. A slot its widgets keep touching stays; the one
// idle longest (over half a second) gives way to a new picture; one left
// alone for 1000 seconds lets its texture go by itself.
#pragma once

#include <cstdint>

struct TextureEntry;
namespace Zizuz::PRendering {
class PTexture2D;
}

class CampMenuCharImage {
public:
    static constexpr std::uint32_t kSlots = 20;
    static constexpr float kIdleForGood = 1000.0f;
    static constexpr float kMinIdleToEvict = 0.5f;
    struct Slot {
        std::int16_t character = -1;
        TextureEntry* texture = nullptr;
        float idle = kIdleForGood;
    };
    // How a picture is named, loaded and given back: the character's image
    // code and the loads (null: the application's texture manager).
    struct Source {
        void (*imageCode)(std::int16_t id, char* out, std::uint32_t size) = nullptr;
        TextureEntry* (*load)(const char* name, bool async, void* user) = nullptr;
        void (*release)(TextureEntry* entry, void* user) = nullptr;
        void* user = nullptr;
    };

    explicit CampMenuCharImage(const Source& source);
    ~CampMenuCharImage();
    CampMenuCharImage(const CampMenuCharImage&) = delete;
    CampMenuCharImage& operator=(const CampMenuCharImage&) = delete;

    // The picture of the id ("I_ST_" and its image code), loaded when needed
    // (queued with async); null for -1, a failed load or a full cache.
    TextureEntry* loadImage(std::int16_t id, bool async);
    // The slot's clock back to 0 (nothing for a texture it does not hold).
    void touch(const Zizuz::PRendering::PTexture2D* texture);
    // The slot holding the texture, -1 when none (also for null).
    std::int32_t findSlot(const Zizuz::PRendering::PTexture2D* texture) const;
    // The loaded picture of a character, null when none.
    Zizuz::PRendering::PTexture2D* findImage(std::int16_t id) const;
    // The character's slot counts as idle for good: it goes on the next age.
    void releaseImage(std::int16_t id);
    void age(float dt);
    void releaseAll();
    const Slot& slot(std::uint32_t n) const { return m_slots[n]; }

private:
    void freeSlot(Slot& slot);
    Source m_source;
    Slot m_slots[kSlots];
};
