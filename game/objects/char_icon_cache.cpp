// The character icon cache.
#include "game/objects/char_icon_cache.h"

// The sum is 32-bit, so id 60000 gives 70000 without wrapping.
std::uint32_t toCharIconId(std::uint16_t chrId) { return chrId == 0xFFFF ? 0 : chrId + 10000u; }

// An id under 10000, such as 0, becomes key 0xFFFF. That matches a free entry, whose texture is
// null, so no entry is taken.
TextureEntry* getCharIcon(CharIconCache& cache, std::uint32_t iconId) {
    const std::uint16_t key = iconId >= 10000 ? static_cast<std::uint16_t>(iconId - 10000) : 0xFFFF;
    for (CharIconEntry& entry : cache.entries) {
        if (entry.key == key) {
            entry.idleTime = 0.0f;
            return entry.texture;
        }
    }
    // Runs only after the whole key search failed: a free entry can precede the held one, and
    // taking it early would duplicate the key.
    for (CharIconEntry& entry : cache.entries) {
        if (entry.key == 0xFFFF) {
            entry.key = key;
            entry.loadRequested = 1;
            cache.dirty = 1;
            return nullptr;
        }
    }
    return nullptr;
}

void updateCharIcons(CharIconCache& cache, float dt) {
    if (cache.dirty == 0) {
        return;
    }
    bool inUse = false;
    for (CharIconEntry& entry : cache.entries) {
        if (entry.key == 0xFFFF) {
            continue;
        }
        // Only loaded entries age.
        if (entry.texture != nullptr) {
            entry.idleTime += dt;
            if (entry.idleTime > CharIconCache::kIdleLimit) {
                // The texture manager that handed the texture out takes it back
                // here once it loads by name.
                entry = CharIconEntry();
                continue;
            }
        }
        // Skipped for a dropped entry, so dropping the last one clears dirty in the same call.
        inUse = true;
    }
    cache.dirty = inUse ? 1 : 0;
}
