// The field's talk scenes: two slots, each the talk mode that started it
// (-1 empty) and the characters taking part, and the field's own talk mode
// (-1 while no talk runs) and talk-camera flag.
#pragma once

#include <cstdint>

struct FieldTalkSlots {
    static constexpr std::uint32_t kSlotCount = 2;
    static constexpr std::uint32_t kMemberCount = 16;

    std::int16_t slotMode[kSlotCount] = {-1, -1};
    std::uint16_t members[kSlotCount][kMemberCount] = {};
    std::uint32_t memberCount[kSlotCount] = {};
    std::int16_t talkMode = -1;
    std::uint8_t talkCamera = 0;
    // The event music (id and stream) as the talk found it, put back at its
    // end; a talk end without a talk begin leaves the music alone.
    std::uint16_t savedMusicId = 1;
    std::uint16_t savedMusicStream = 0;
    std::uint8_t musicSaved = 0;
    // Zeroed as the last talk ends.
    std::uint32_t talkCounter = 0;

    // False when the slot is full or the id is there already.
    bool add(std::uint32_t slot, std::uint16_t id) {
        if (slot >= kSlotCount || contains(slot, id) || memberCount[slot] >= kMemberCount) {
            return false;
        }
        members[slot][memberCount[slot]++] = id;
        return true;
    }
    bool contains(std::uint32_t slot, std::uint16_t id) const {
        if (slot >= kSlotCount) {
            return false;
        }
        for (std::uint32_t n = 0; n < memberCount[slot]; ++n) {
            if (members[slot][n] == id) {
                return true;
            }
        }
        return false;
    }
    void clear(std::uint32_t slot) {
        if (slot < kSlotCount) {
            memberCount[slot] = 0;
        }
    }
};

// A scripted battle's fixed party: the ids that replace the party lists
// the battle request filled.
struct FixedBattleParty {
    static constexpr std::uint32_t kCapacity = 4;
    std::uint16_t ids[kCapacity] = {};
    std::uint32_t count = 0;
};
