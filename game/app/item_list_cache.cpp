/*
 * Decides whether a built item list still fits what it came from. remember copies the inputs after
 * a build and sets m_built last; matches then compares those copies with the present area, so a
 * failed inventory copy forces another build.
 */
#include "game/app/item_list_cache.h"

#include <cstring>

#include "framework/core/text_helpers.h"

void ItemListCache::clear() {
    (void)m_list.reset();
    (void)m_inventory.reset();
    m_built = false;
}

bool ItemListCache::matches(const ItemArea& area, std::int32_t character) const {
    if (!m_built || character != m_character || area.partyItems.count() != m_inventory.count()) {
        return false;
    }
    // The equal counts checked above keep n inside both lists. Stacks are compared place by place,
    // so the same items in another order count as a change.
    for (std::uint32_t n = 0; n < m_inventory.count(); ++n) {
        if (area.partyItems[n].itemId != m_inventory[n].itemId || area.partyItems[n].count != m_inventory[n].count) {
            return false;
        }
    }
    return std::memcmp(area.equipment, m_equipment, sizeof m_equipment) == 0 &&
           std::memcmp(area.quartz, m_quartz, sizeof m_quartz) == 0 &&
           std::memcmp(area.vardanEquipment, m_vardanEquipment, sizeof m_vardanEquipment) == 0;
}

void ItemListCache::remember(const ItemArea& area, std::int32_t character) {
    if (m_inventory.assign(area.partyItems) != Zizuz::ZE_RESULT_NO_ERROR) {
        // Without the copy the next call cannot tell whether the list still
        // holds: it builds again.
        frameworkLog(1, "ItemListCache: no memory for the inventory copy\n");
        m_built = false;
        return;
    }
    std::memcpy(m_equipment, area.equipment, sizeof m_equipment);
    std::memcpy(m_quartz, area.quartz, sizeof m_quartz);
    std::memcpy(m_vardanEquipment, area.vardanEquipment, sizeof m_vardanEquipment);
    m_character = character;
    m_built = true;
}
