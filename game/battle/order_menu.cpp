/*
 * Holds a list of fighters taken when the menu opens, which later calls search or choose from; it
 * does not follow changes to the party.
 */
#include "game/battle/order_menu.h"

#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"

void OrderMenu::open(const BattleCharList& members) {
    entryCount = 0;
    for (const BattleCharWork* member : members) {
        if (entryCount == kEntries) {
            break;
        }
        // Stores the pointer, so the fighter must outlive its use here.
        entries[entryCount++] = member;
    }
    chosen = 0;
    page = 0;
    opened = true;
}

void OrderMenu::select(std::uint32_t entry) {
    if (entry < entryCount) {
        chosen = entry;
    }
}

std::int32_t OrderMenu::indexOf(const BattleCharWork* character) const {
    for (std::uint32_t n = 0; n < entryCount; ++n) {
        // A null character is never found.
        if (character != nullptr && entries[n] == character) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

bool OrderMenu::contains(std::uint16_t id, std::uint32_t from, bool whileOpen) const {
    if (whileOpen && !opened) {
        return false;
    }
    // A start at or past entryCount finds nothing.
    for (std::uint32_t n = from; n < entryCount; ++n) {
        if (entries[n]->getCharId() == id) {
            return true;
        }
    }
    return false;
}
