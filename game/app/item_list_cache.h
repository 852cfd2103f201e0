// The owned-item list that KX3App::getItemList hands out, kept from one
// call to the next. It is built again when asked for another character, or
// when what it was built from changed since: the party's inventory, the
// characters' equipment and quartz, the giant robot's equipment. The item
// data has many writers (the item manager, script commands, a loaded save,
// a new game's carry-over), so the cache keeps a copy of those inputs and
// compares them instead of relying on every writer to report; a changed
// inventory never hands out the list of before. The sort switch alone does
// not make the list stale.
#pragma once

#include <cstdint>

#include "game/missions/item_area.h"

class ItemListCache {
public:
    // The list for the character (-1 all): the cached one when it was built
    // for that character from the area as it is now, else the one build
    // (ItemList&) writes, kept for the next call.
    template <class Build>
    const ItemList& get(const ItemArea& area, std::int32_t character, Build build) {
        if (!matches(area, character)) {
            (void)m_list.reset();
            build(m_list);
            remember(area, character);
        }
        return m_list;
    }
    // Frees the list and its copy of the inputs: the next get builds.
    void clear();
    bool isBuilt() const { return m_built; }
    std::int32_t character() const { return m_character; }

private:
    bool matches(const ItemArea& area, std::int32_t character) const;
    void remember(const ItemArea& area, std::int32_t character);

    ItemList m_list;
    // What the list was built from.
    ItemList m_inventory;
    std::uint16_t m_equipment[ItemArea::kCharacters][ItemArea::kEquipSlots] = {};
    std::uint16_t m_quartz[ItemArea::kCharacters][ItemArea::kQuartzSlots] = {};
    std::uint16_t m_vardanEquipment[ItemArea::kVardanSlots] = {};
    std::int32_t m_character = -1;
    bool m_built = false;
};
