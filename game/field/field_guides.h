// The field guides the scripts give characters: each entry the guiding
// character's id and the guide's values, its own id being b. A character
// leads any number of guides up to the list's capacity.
#pragma once

#include <cstdint>

#include "game/script/script_world.h"

struct FieldGuideList {
    static constexpr std::uint32_t kCapacity = 16;
    struct Entry {
        std::uint16_t character = 0xFFFF;
        FieldGuideValues values;
    };

    // A guide of the same id on the character takes the new values; false
    // when the list is full.
    bool add(std::uint16_t character, const FieldGuideValues& values) {
        if (Entry* same = find(character, values.b); same != nullptr) {
            same->values = values;
            return true;
        }
        if (count >= kCapacity) {
            return false;
        }
        entries[count++] = Entry{character, values};
        return true;
    }
    // The later entries keep their order.
    void remove(std::uint16_t character, std::uint16_t guide) {
        std::uint32_t kept = 0;
        for (std::uint32_t n = 0; n < count; ++n) {
            if (entries[n].character != character || entries[n].values.b != guide) {
                entries[kept++] = entries[n];
            }
        }
        count = kept;
    }
    Entry* find(std::uint16_t character, std::uint16_t guide) {
        for (std::uint32_t n = 0; n < count; ++n) {
            if (entries[n].character == character && entries[n].values.b == guide) {
                return &entries[n];
            }
        }
        return nullptr;
    }
    void clear() { count = 0; }

    Entry entries[kCapacity];
    std::uint32_t count = 0;
};
