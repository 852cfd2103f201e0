// Which slot an item goes to, the slot locks, the rules of equipping an
// item and setting a quartz, the quartz lines, and the slot queries.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/character_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/status_table.h"
#include "game/tables/text_tables.h"

namespace {

constexpr std::uint16_t kSlotLineEnd = 0xFFFF;
constexpr std::uint32_t kSlotsPerLine = 7;
constexpr std::uint16_t kAnyOwner = 0xFFFF;
constexpr std::uint16_t kSelector0 = 0xF100;
constexpr std::uint16_t kSelector1 = 0xF101;

// The lock flag of equipment slots 0-9 and of quartz slots 0-8.
constexpr std::uint32_t kEquipLocks[10] = {0x800,   0x1000,  0x2000,  0x4000,  0x8000,
                                           0x10000, 0x20000, 0x20000, 0x20000, 0x40000};
// Slots 2 to 8 share one flag and lock together, while slots 0 and 1 each have their own.
// Equipment slots 6 to 8 share a flag in the same way.
constexpr std::uint32_t kQuartzLocks[9] = {0x200000, 0x400000, 0x800000, 0x800000, 0x800000,
                                           0x800000, 0x800000, 0x800000, 0x800000};

// The three single elements of compound kinds 10-15.
constexpr std::uint8_t kCompounds[6][3] = {{3, 6, 4}, {3, 7, 2}, {3, 5, 1}, {2, 6, 1}, {5, 4, 7}, {2, 5, 6}};

bool isCompound(std::uint8_t element) { return element >= 10 && element <= 15; }

bool hasEffect(const ItemData& row, std::uint16_t a, std::uint16_t b) {
    for (const MagicEffect& effect : row.action.effects) {
        if (effect.type == a || effect.type == b) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Categories 192 and 194 need a choice among several slots. An item without a slot gives either
// 255 or -1 as an unsigned value, so a caller has to expect both.
std::uint32_t ItemManager::getEquipSlotForItem(const ItemData* row, std::uint32_t character) const {
    if (row == nullptr) {
        return 255;
    }
    const std::uint8_t category = ItemRow::category(*row);
    if (category < 190 && category != 150) {
        return static_cast<std::uint32_t>(-1);
    }
    if (category == 192) {
        const bool lock3 = isEquipSlotLocked(character, 3);
        const bool lock4 = isEquipSlotLocked(character, 4);
        if (lock3 || lock4) {
            // With one of the two locked, the other is taken. With both locked, slot 3 is returned
            // anyway and canEquip then answers -6 for it.
            return lock3 && !lock4 ? 4 : 3;
        }
        const std::uint16_t id = row->action.id;
        if (getEquip(character, 3) == id) {
            return 3;
        }
        if (getEquip(character, 4) == id) {
            return 4;
        }
        // An item already worn got its own slot above. A new one goes to slot 4 only if 3 is taken
        // and 4 is free, and with both full it replaces slot 3.
        return getEquip(character, 3) != kNoItem && getEquip(character, 4) == kNoItem ? 4 : 3;
    }
    if (category == 194) {
        return getEquipSlotForElementItem(row, character);
    }
    return getEquipSlotOfCategory(category);
}

// Picks the slot whose item shares an element bit, so that the new item replaces the one it
// conflicts with, or else slot 6, taken or not. Bits 3 against bits 1 in slot 6 and bits 2 in slot
// 7 give slot 6, and canEquip still refuses because of slot 7.
std::uint32_t ItemManager::getEquipSlotForElementItem(const ItemData* row, std::uint32_t character) const {
    if (row == nullptr) {
        return 255;
    }
    if (ItemRow::category(*row) != 194) {
        return getEquipSlotOfCategory(ItemRow::category(*row));
    }
    for (std::uint32_t slot = 6; slot <= 8; ++slot) {
        const ItemData* there = findRow(getEquip(character, slot));
        if (there != nullptr && (ItemRow::elementBits(*there) & ItemRow::elementBits(*row)) != 0) {
            return slot;
        }
    }
    return 6;
}

// The slot test stands first because it guards the kEquipLocks index. A slot or character out of
// range reads as unlocked.
bool ItemManager::isEquipSlotLocked(std::uint32_t character, std::uint32_t slot) const {
    return slot < kEquipSlots && character < kCharacters &&
           m_app.check_menu_chr_flag(static_cast<std::uint16_t>(character), kEquipLocks[slot], -1);
}

bool ItemManager::checkQuartzLock(std::uint32_t character, std::uint32_t slot) const {
    if (slot >= kQuartzSlots) {
        frameworkLog(1, "ItemManager::checkQuartzLock スロットIDが正しくありません。\n");
        return false;
    }
    return character < kCharacters &&
           m_app.check_menu_chr_flag(static_cast<std::uint16_t>(character), kQuartzLocks[slot], -1);
}

// Returns 1 when allowed, otherwise the code of the first rule that fails: -1 missing data, -2
// wrong owner, -3 no room for the item taken off, -4 no such slot, -5 element conflict, -6 locked
// slot, -8 none in the inventory.
std::int32_t ItemManager::canEquip(std::uint32_t character, std::uint16_t id, std::uint32_t slot, bool force) const {
    const ItemData* row = findRow(id);
    if (character >= kCharacters || row == nullptr) {
        return -1;
    }
    const std::uint8_t category = ItemRow::category(*row);
    if (getEquipSlotOfCategory(category) == 255) {
        return -4;
    }
    const std::uint16_t owner = ItemRow::owner(*row);
    if (owner < kCharacters) {
        if (owner != character) {
            return -2;
        }
    } else if (owner != kAnyOwner) {
        const StatusTable* status = m_app.getTables().status;
        const StatusData* chr = status != nullptr ? status->find(static_cast<std::int32_t>(character)) : nullptr;
        const bool selected = chr != nullptr && ((owner == kSelector0 && chr->byte1 == 0) ||
                                                 (owner == kSelector1 && chr->byte1 == 1));
        // A selector code that does not match is not refused yet. It goes on to the group test
        // like the other codes.
        if (!selected) {
            // A group code: the character's groups and the code's must meet.
            const CharDataTable* chars = m_app.getTables().charData;
            const CharDataTable::EquipFlag* mine =
                chars != nullptr ? chars->findEquipFlag(static_cast<std::int32_t>(character)) : nullptr;
            // The group row is keyed by the code's 16 bits, as the table keeps its ids.
            const CharDataTable::EquipFlag* group =
                chars != nullptr ? chars->findEquipFlag(static_cast<std::int16_t>(owner)) : nullptr;
            if (mine == nullptr || group == nullptr) {
                return -1;
            }
            // One shared bit is enough: masks 5 and 4 meet, masks 1 and 6 do not.
            if ((mine->mask & group->mask) == 0) {
                return -2;
            }
        }
    }
    if (slot >= 6 && slot <= 8) {
        for (std::uint32_t other = 6; other <= 8; ++other) {
            const ItemData* there = other != slot ? findRow(getEquip(character, other)) : nullptr;
            if (there != nullptr && (ItemRow::elementBits(*there) & ItemRow::elementBits(*row)) != 0) {
                return -5;
            }
        }
    }
    if (slot == 255) {
        slot = getEquipSlotOfCategory(category);
    }
    if (slot >= kEquipSlots) {
        return -4;
    }
    if (isEquipSlotLocked(character, slot)) {
        return -6;
    }
    const std::uint16_t held = getEquip(character, slot);
    if (held != kNoItem) {
        const ItemData* heldRow = findRow(held);
        if (heldRow == nullptr) {
            return -1;
        }
        // The item taken off must fit back into the inventory.
        if (getPartyItemCount(held) == heldRow->stackMax) {
            return -3;
        }
    }
    // force waives only this last rule, so the owner, lock and inventory room rules above still
    // apply.
    return force || getPartyItemCount(id) > 0 ? 1 : -8;
}

// Returns 1 when allowed. Refusals are -1 missing data, -2 element, -3 already set, -4 same group
// on the line, -5 no room for the quartz taken off, -6 not a quartz, -7 slot not open, -8 level
// too low, -9 locked, -10 effect clash, -11 none held and 65535 missing line or row. As 65535 is
// positive, compare the result with 1.
std::int32_t ItemManager::canSetQuartz(std::uint32_t character, std::uint16_t id, std::uint32_t slot) const {
    // Slots 0 and 1 pass before the item or character is looked at. This return also keeps slot -
    // 2 from going below zero further down.
    if (slot == 0 || slot == 1) {
        return 1;
    }
    const ItemData* row = findRow(id);
    if (character >= kCharacters || row == nullptr) {
        return -1;
    }
    const std::uint8_t category = ItemRow::category(*row);
    if (category != 200 && category != 201) {
        return -6;
    }
    const LumicoreLineTable* lines = m_app.getTables().lumicoreLine;
    const auto chr = static_cast<std::uint16_t>(character);
    const LumicoreLineTable::LumicoreBaseData* base = lines != nullptr ? lines->findBase(chr) : nullptr;
    if (base == nullptr) {
        return -1;
    }
    if (checkQuartzLock(character, slot)) {
        return -9;
    }
    // checkQuartzLock reports an invalid slot as unlocked, so the range is tested here before the
    // level is read. Level 0 marks a slot that is not open yet.
    if (slot >= kQuartzSlots || m_area.quartzSlotLevel[character][slot] == 0) {
        return -7;
    }
    const std::uint16_t fixed = base->slotElements[slot - 2];
    const std::uint8_t element = row->action.element;
    if (isCompound(element)) {
        const std::uint8_t* parts = kCompounds[element - 10];
        // A compound quartz needs a slot whose fixed element is one of its three: kind 10 fits 3,
        // 6 or 4, but neither 7 nor a slot without a fixed element. A plain quartz below fits a
        // slot without one or with its own.
        if (fixed == 0 || std::find(parts, parts + 3, fixed) == parts + 3) {
            return -2;
        }
    } else if (fixed != 0 && fixed != element) {
        return -2;
    }
    if (findQuartzSlot(character, id, 255, nullptr)) {
        return -3;
    }
    const std::uint16_t group = ItemRow::quartzGroup(*row);
    // Groups 1 and 2 allow one quartz of the same group per line, so the line holding this slot is
    // looked up first. A group 1 and a group 2 quartz can share a line.
    if (group == 1 || group == 2) {
        const LumicoreLineTable::LumicoreLineData* found = nullptr;
        for (std::uint16_t n = 0; n < base->lineCount && found == nullptr; ++n) {
            const LumicoreLineTable::LumicoreLineData* line = lines->findLine(chr, n);
            for (std::uint32_t k = 0; line != nullptr && k < kSlotsPerLine && line->slots[k] != -1; ++k) {
                found = static_cast<std::uint32_t>(line->slots[k]) == slot ? line : found;
            }
        }
        if (found == nullptr) {
            return 65535;
        }
        for (std::uint32_t k = 0; k < kSlotsPerLine && static_cast<std::uint16_t>(found->slots[k]) != kSlotLineEnd; ++k) {
            const auto other = static_cast<std::uint32_t>(found->slots[k]);
            if (other == slot || other >= kQuartzSlots || m_area.quartz[character][other] == kNoItem) {
                continue;
            }
            const ItemData* there = findRow(m_area.quartz[character][other]);
            if (there == nullptr) {
                return 65535;
            }
            if (ItemRow::quartzGroup(*there) == group) {
                return -4;
            }
        }
    }
    // This rule covers the whole board, not one line. Types 334 and 335 count as the same effect,
    // and only quartz of equal element clash.
    if (hasEffect(*row, 334, 335)) {
        for (std::uint32_t other = 0; other < kQuartzSlots; ++other) {
            const ItemData* there = other != slot ? findRow(m_area.quartz[character][other]) : nullptr;
            if (there != nullptr && there->action.element == element && hasEffect(*there, 334, 335)) {
                return -10;
            }
        }
    }
    // A rarity 2 quartz needs slot level 3. Category 201 reads as rarity 0, so level 1 is enough
    // for it.
    if (m_area.quartzSlotLevel[character][slot] < getQuartzRare(id) + 1) {
        return -8;
    }
    const std::uint16_t held = m_area.quartz[character][slot];
    if (held != kNoItem) {
        const ItemData* heldRow = findRow(held);
        if (heldRow == nullptr) {
            return 65535;
        }
        if (getPartyItemCount(held) == heldRow->stackMax) {
            return -5;
        }
    }
    return getPartyItemCount(id) > 0 ? 1 : -11;
}

// A slot qualifies when it is first on a line or the slot before it on that line is open. On a
// line of 2, 5, 7, slot 7 needs slot 5. If several lines hold the slot, one is enough. A slot that
// is already open is not treated differently.
bool ItemManager::isQuartzSlotOpenable(std::uint32_t character, std::uint32_t slot) const {
    if (character >= kCharacters || slot >= kQuartzSlots) {
        return false;
    }
    if (slot <= 1) {
        return true;
    }
    const LumicoreLineTable* lines = m_app.getTables().lumicoreLine;
    const auto chr = static_cast<std::uint16_t>(character);
    const LumicoreLineTable::LumicoreBaseData* base = lines != nullptr ? lines->findBase(chr) : nullptr;
    if (base == nullptr) {
        return false;
    }
    for (std::uint16_t n = 0; n < base->lineCount; ++n) {
        const LumicoreLineTable::LumicoreLineData* line = lines->findLine(chr, n);
        for (std::uint32_t k = 0; line != nullptr && k < kSlotsPerLine; ++k) {
            if (static_cast<std::uint16_t>(line->slots[k]) == kSlotLineEnd) {
                break;
            }
            if (static_cast<std::uint32_t>(line->slots[k]) != slot) {
                continue;
            }
            if (k == 0) {
                return true;
            }
            const auto before = static_cast<std::uint32_t>(line->slots[k - 1]);
            if (before < kQuartzSlots && m_area.quartzSlotLevel[character][before] != 0) {
                return true;
            }
        }
    }
    return false;
}

// Lists slots 0 and 1 first and then the lines in order, and returns how many entries are filled.
// The rest keep the end marker and -1. A character without board data still gets the first two.
std::uint32_t ItemManager::getBoardSlotList(std::uint32_t character, std::uint16_t slots[9], std::int16_t types[9],
                                            std::int16_t lines[9]) const {
    constexpr std::uint32_t kEntries = 9;
    for (std::uint32_t n = 0; n < kEntries; ++n) {
        slots[n] = kSlotLineEnd;
        types[n] = -1;
        lines[n] = -1;
    }
    std::uint32_t count = 0;
    for (std::uint16_t core = 0; core < 2; ++core) {
        slots[count++] = core;
    }
    const LumicoreLineTable* table = m_app.getTables().lumicoreLine;
    const auto chr = static_cast<std::uint16_t>(character);
    const LumicoreLineTable::LumicoreBaseData* base =
        character < kCharacters && table != nullptr ? table->findBase(chr) : nullptr;
    for (std::uint16_t n = 0; base != nullptr && n < base->lineCount && count < kEntries; ++n) {
        const LumicoreLineTable::LumicoreLineData* line = table->findLine(chr, n);
        // The count is tested here as well as in the outer loop, since a line of up to seven slots
        // could otherwise run past the nine entries.
        for (std::uint32_t k = 0; line != nullptr && k < kSlotsPerLine && count < kEntries; ++k) {
            const auto slot = static_cast<std::uint16_t>(line->slots[k]);
            if (slot == kSlotLineEnd) {
                break;
            }
            slots[count] = slot;
            types[count] = slot >= 2 && slot < kQuartzSlots ? static_cast<std::int16_t>(base->slotElements[slot - 2]) : -1;
            lines[count] = static_cast<std::int16_t>(n);
            ++count;
        }
    }
    return count;
}

// Kind 10 gives 3, 6 and 4. For an element that is not compound the result is 0 and out is not
// written.
std::uint32_t ItemManager::getElementList(std::uint8_t element, std::uint8_t out[3]) {
    if (!isCompound(element)) {
        return 0;
    }
    std::copy(kCompounds[element - 10], kCompounds[element - 10] + 3, out);
    return 3;
}

void ItemManager::getElementMark(std::uint8_t element, char* out, std::uint32_t size) const {
    if (out == nullptr || size == 0) {
        return;
    }
    // These are the numbers getMagicIconId gives for kinds 20 and 21, so the two have to change
    // together. Element 2 writes "#33I", element 12 writes "#338I", and an unlisted element writes
    // "#0I".
    std::uint32_t icon = 0;
    if (element >= 1 && element <= 7) {
        icon = 31 + element;
    } else if (element >= 10 && element <= 13) {
        icon = 326 + element;
    } else if (element == 14) {
        icon = 47;
    } else if (element == 15) {
        icon = 340;
    }
    std::snprintf(out, size, "#%uI", icon);
    std::uint8_t parts[3];
    if (getElementList(element, parts) == 0) {
        return;
    }
    const TextTable* texts = m_app.getTables().text;
    auto append = [&](std::int32_t number) {
        const char* text = texts != nullptr ? texts->find(number) : nullptr;
        const std::size_t used = std::strlen(out);
        // Text that does not fit is cut off and out stays terminated, which the next strlen
        // depends on.
        if (text != nullptr && used + 1 < size) {
            std::snprintf(out + used, size - used, "%s", text);
        }
    };
    append(291);
    for (const std::uint8_t part : parts) {
        // Kind 10 appends texts 326, 329 and 327, between the opening 291 and the closing 292.
        append(323 + part);
    }
    append(292);
}

// The lowest character number wins, and slot 255 accepts a match in whichever slot. Without a
// match out becomes 0xFFFF, whereas findQuartzSlot leaves its own out alone.
bool ItemManager::findCharacterWithQuartz(std::uint16_t id, std::uint32_t slot, std::uint16_t* out) const {
    for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
        if (findQuartzSlot(chr, id, slot, nullptr)) {
            if (out != nullptr) {
                *out = static_cast<std::uint16_t>(chr);
            }
            return true;
        }
    }
    if (out != nullptr) {
        *out = 0xFFFF;
    }
    return false;
}

// An id of kNoItem gives 0, but an id without a row gives kNoItem, which is not a count. The party
// list is read in full, without the cap countEquipped applies.
std::uint32_t ItemManager::countQuartzEquipped(std::uint16_t id, bool allCharacters) const {
    if (id == kNoItem) {
        return 0;
    }
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        return kNoItem;
    }
    auto countOf = [&](std::uint32_t chr) -> std::uint32_t {
        return chr < kCharacters ? static_cast<std::uint32_t>(
                                       std::count(m_area.quartz[chr], m_area.quartz[chr] + kQuartzSlots, id))
                                 : 0;
    };
    const CharacterList& party = m_app.getPartyList();
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; k < party.m_count; ++k) {
        n += countOf(party.at(k));
    }
    if (allCharacters) {
        const bool master = ItemRow::category(*row) == 201;
        for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
            n += master || isAvailable(chr) ? countOf(chr) : 0;
        }
    }
    return n;
}

// Looks at slots from 5 up, and only at categories 193 to 195, whose kind byte is the low byte of
// aux2. Kind 0 matches nothing.
bool ItemManager::hasEquippedOfKind(std::uint32_t character, std::uint8_t kind) const {
    if (character >= kCharacters || kind == 0) {
        return false;
    }
    for (std::uint32_t slot = 5; slot < kEquipSlots; ++slot) {
        const ItemData* row = findRow(m_area.equipment[character][slot]);
        if (row != nullptr && ItemRow::category(*row) >= 193 && ItemRow::category(*row) <= 195 &&
            ItemRow::kindByte(*row) == kind) {
            return true;
        }
    }
    return false;
}

// The true argument matters: without it the lookup would fall back to variant 0, and a weapon with
// only a plain row would pass.
bool ItemManager::hasStyleVariantEquip(std::uint32_t character) const {
    if (character >= kCharacters || m_app.check_menu_chr_flag(static_cast<std::uint16_t>(character), 0x40000000, -1)) {
        return false;
    }
    const std::uint16_t weapon = m_area.equipment[character][0];
    return weapon != kNoItem && getItemData(weapon, 1, true) != nullptr;
}

// Tries up to 5000 ids and stops at the lowest match. The owner is compared exactly, so an item
// open to everyone, owner 0xFFFF, is not found for a single character.
const ItemData* ItemManager::findOwnedItemRow(std::uint16_t owner, std::uint8_t category) const {
    for (std::uint16_t id = 0; id <= 4999; ++id) {
        const ItemData* row = findRow(id);
        if (row != nullptr && ItemRow::owner(*row) == owner && ItemRow::category(*row) == category) {
            return row;
        }
    }
    return nullptr;
}

// Returns true even for a slot or character out of range, where nothing is cleared. The item is
// not added back to partyItems here.
bool ItemManager::clearEquipSlot(std::uint32_t character, std::uint32_t slot) {
    if (character < kCharacters && slot < kEquipSlots) {
        m_area.equipment[character][slot] = kNoItem;
    }
    return true;
}

bool ItemManager::isChrFlag1024Set(std::uint32_t character) const {
    return character < kCharacters && m_app.check_menu_chr_flag(static_cast<std::uint16_t>(character), 1024, -1);
}
