// The cache of character order icons that menus and the battle order list
// draw: 64 entries keyed by character id, each icon's texture asked of the
// texture manager by name ("I_BOICON_<image code>") and let go after 5 s
// without use.
#pragma once

#include <cstdint>

struct TextureEntry;

struct CharIconEntry {
    // The character id; 0xFFFF marks a free entry.
    std::uint16_t key = 0xFFFF;
    // The texture manager's entry; null while it is not loaded.
    TextureEntry* texture = nullptr;
    // Seconds since the icon was last asked for.
    float idleTime = 0.0f;
    std::uint8_t loadRequested = 0;
};

struct CharIconCache {
    static constexpr std::uint32_t kEntryCount = 64;
    static constexpr float kIdleLimit = 5.0f;

    CharIconEntry entries[kEntryCount];
    // Set while any entry is in use or waiting: the per-frame step does
    // nothing while it is clear.
    std::uint8_t dirty = 0;
};

// Icon ids are 10000 + the character id; 0xFFFF gives 0.
std::uint32_t toCharIconId(std::uint16_t chrId);
// The texture of an icon id: its entry's (null while loading), its idle time
// reset; an icon not held takes the first free entry and answers null.
TextureEntry* getCharIcon(CharIconCache& cache, std::uint32_t iconId);
// The per-frame step: icons held longer than 5 s unused are let go. Entries
// waiting for their texture keep waiting until the texture manager loads by
// name; then each asks it for its "I_BOICON_%s" texture here.
void updateCharIcons(CharIconCache& cache, float dt);
