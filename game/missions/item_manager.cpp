/*
 * Keeps item stacks, worn equipment and quartz, per-character values and a block of counters in
 * fixed arrays owned by the manager. Party items go through one ItemList, where adding and
 * removing first look the item up, so that path keeps a single entry per item and no entry at
 * zero. Slot tables exist in two copies chosen by a flag, and their accessors share one bounds
 * check. Out-of-range reads give an empty value and out-of-range writes do nothing, so callers get
 * no error. Construction runs the same reset that later clears everything.
 */
#include "game/missions/item_manager.h"

#include <cstring>

bool ItemList::append(const ItemEntry& entry) {
    if (m_count >= kCapacity) {
        return false;
    }
    m_entries[m_count++] = entry;
    return true;
}

// Closes the gap by shifting, so the remaining entries keep their order. With four entries and n =
// 1, entries 2 and 3 move to 1 and 2, entry 3 is blanked and the count becomes 3.
void ItemList::removeAt(std::uint32_t n) {
    if (n >= m_count) {
        return;
    }
    for (std::uint32_t at = n; at + 1 < m_count; ++at) {
        m_entries[at] = m_entries[at + 1];
    }
    m_entries[--m_count] = ItemEntry();
}

// The result is signed so that -1 can mean absent; test the sign before casting it to an index.
std::int32_t ItemList::find(std::uint16_t item) const {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (m_entries[n].item == item) {
            return static_cast<std::int32_t>(n);
        }
    }
    return -1;
}

ItemManager::ItemManager() { reset(); }

// Item slots are filled with kNoItem rather than zeroed, because that is the value the lookups
// treat as vacant. States, values and counters start at zero.
void ItemManager::reset() {
    for (ItemList& list : m_lists) {
        list.clear();
    }
    for (auto& copy : m_quartz) {
        for (auto& row : copy) {
            for (std::uint16_t& slot : row) {
                slot = kNoItem;
            }
        }
    }
    for (auto& copy : m_equip) {
        for (auto& row : copy) {
            for (std::uint16_t& slot : row) {
                slot = kNoItem;
            }
        }
    }
    std::memset(m_slotStates, 0, sizeof m_slotStates);
    std::memset(m_characterValues, 0, sizeof m_characterValues);
    for (std::uint16_t& slot : m_vardanEquip) {
        slot = kNoItem;
    }
    for (MasterQuartzRecord& record : m_masterQuartz) {
        record = MasterQuartzRecord();
    }
    std::memset(m_counters, 0, sizeof m_counters);
}

std::int32_t ItemManager::getPartyItemCount(std::uint16_t item) const {
    const ItemList& list = m_lists[kPartyList];
    const std::int32_t at = list.find(item);
    return at < 0 ? 0 : list.at(static_cast<std::uint32_t>(at)).count;
}

// A held item only has its count raised, so this works even when the list is full. False means a
// non-positive count, the empty marker, or no room for a new entry.
bool ItemManager::addPartyItem(std::uint16_t item, std::int32_t count) {
    if (count <= 0 || item == kNoItem) {
        return false;
    }
    ItemList& list = m_lists[kPartyList];
    const std::int32_t at = list.find(item);
    if (at >= 0) {
        list.at(static_cast<std::uint32_t>(at)).count += count;
        return true;
    }
    ItemEntry entry;
    entry.item = item;
    entry.count = count;
    return list.append(entry);
}

void ItemManager::subPartyItem(std::uint16_t item, std::int32_t count) {
    ItemList& list = m_lists[kPartyList];
    const std::int32_t at = list.find(item);
    if (at < 0 || count <= 0) {
        return;
    }
    ItemEntry& entry = list.at(static_cast<std::uint32_t>(at));
    // Taking more than is held stops at zero: removing 5 from a stack of 3 leaves 0, not -2.
    entry.count = count >= entry.count ? 0 : entry.count - count;
    if (entry.count == 0) {
        // A saved list ends at its first empty count, so none may stay inside.
        list.removeAt(static_cast<std::uint32_t>(at));
    }
}

namespace {

// Both indexes are unsigned, so a negative number passed in becomes huge and fails the check.
bool inTable(std::uint32_t id, std::uint32_t slot, std::uint32_t slots) {
    return id < ItemManager::kCharacters && slot < slots;
}

}  // namespace

std::uint16_t ItemManager::getQuartz(std::uint32_t id, std::uint32_t slot, bool copy) const {
    return inTable(id, slot, kQuartzSlots) ? m_quartz[copy ? 1 : 0][id][slot] : kNoItem;
}

void ItemManager::setQuartz(std::uint32_t id, std::uint32_t slot, std::uint16_t item, bool copy) {
    if (inTable(id, slot, kQuartzSlots)) {
        m_quartz[copy ? 1 : 0][id][slot] = item;
    }
}

std::uint16_t ItemManager::getEquip(std::uint32_t id, std::uint32_t slot, bool copy) const {
    return inTable(id, slot, kEquipSlots) ? m_equip[copy ? 1 : 0][id][slot] : kNoItem;
}

void ItemManager::setEquip(std::uint32_t id, std::uint32_t slot, std::uint16_t item, bool copy) {
    if (inTable(id, slot, kEquipSlots)) {
        m_equip[copy ? 1 : 0][id][slot] = item;
    }
}

// A result of 0 can be a stored state or an index out of range; the two look the same to the
// caller.
std::uint16_t ItemManager::getSlotState(std::uint32_t id, std::uint32_t slot, bool copy) const {
    return inTable(id, slot, kEquipSlots) ? m_slotStates[copy ? 1 : 0][id][slot] : 0;
}

void ItemManager::setSlotState(std::uint32_t id, std::uint32_t slot, std::uint16_t state, bool copy) {
    if (inTable(id, slot, kEquipSlots)) {
        m_slotStates[copy ? 1 : 0][id][slot] = state;
    }
}

std::uint16_t ItemManager::getCharacterValue(std::uint32_t table, std::uint32_t id) const {
    return table < kCharacterValueTables && id < kCharacters ? m_characterValues[table][id] : 0;
}

void ItemManager::setCharacterValue(std::uint32_t table, std::uint32_t id, std::uint16_t value) {
    if (table < kCharacterValueTables && id < kCharacters) {
        m_characterValues[table][id] = value;
    }
}

std::uint32_t ItemManager::getMoney() const {
    std::uint32_t money = 0;
    // The counter is copied bytewise, so its offset needs no alignment; setMoney must keep the
    // same offset and width.
    std::memcpy(&money, m_counters + kMoneyOffset, 4);
    return money;
}

void ItemManager::setMoney(std::uint32_t money) { std::memcpy(m_counters + kMoneyOffset, &money, 4); }

std::uint16_t ItemManager::getAP() const {
    std::uint16_t ap = 0;
    std::memcpy(&ap, m_counters + kApOffset, 2);
    return ap;
}

void ItemManager::setAP(std::uint16_t ap) { std::memcpy(m_counters + kApOffset, &ap, 2); }

void ItemManager::getEquipmentBonus(std::uint32_t, void* statusRecord, std::uint32_t size) const {
    if (statusRecord != nullptr) {
        std::memset(statusRecord, 0, size);
    }
}

bool ItemManager::hasQuartz(std::uint32_t id, std::uint16_t item) const {
    for (std::uint32_t slot = 0; slot < kQuartzSlots; ++slot) {
        if (item != kNoItem && getQuartz(id, slot) == item) {
            return true;
        }
    }
    return false;
}

std::int32_t ItemManager::getEquippedCount(std::uint16_t item) const {
    // Vacant slots hold this marker and would all match, so it gets the marker itself back, which
    // is not a count.
    if (item == kNoItem) {
        return kNoItem;
    }
    std::int32_t count = 0;
    // Counts slots, not characters, and in copy 0 only: an item in two equipment slots and one
    // quartz slot gives 3.
    for (std::uint32_t id = 0; id < kCharacters; ++id) {
        for (std::uint32_t slot = 0; slot < kEquipSlots; ++slot) {
            count += m_equip[0][id][slot] == item ? 1 : 0;
        }
        for (std::uint32_t slot = 0; slot < kQuartzSlots; ++slot) {
            count += m_quartz[0][id][slot] == item ? 1 : 0;
        }
    }
    return count;
}
