// The small item lookups: rows, icons, held counts, rarity and sort values,
// attribute bytes and the battle constants the menus read.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/camp/character_availability.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/status_table.h"

namespace {

// A byte of 0 or 127 counts as unset here, so {0, 127, 0, 127} is not meaningful while {0, 0, 50,
// 0} is.
bool meaningful(const std::uint8_t bytes[4]) {
    for (std::uint32_t n = 0; n < 4; ++n) {
        if (bytes[n] != 0 && bytes[n] != 127) {
            return true;
        }
    }
    return false;
}

struct IconRange {
    std::uint8_t first;
    std::uint8_t last;
    std::uint16_t icon;
};

// The categories whose icon depends on nothing else.
constexpr IconRange kCategoryIcons[] = {
    {129, 129, 467}, {130, 130, 468}, {222, 222, 468}, {230, 230, 468}, {131, 133, 469}, {223, 223, 469},
    {134, 134, 130}, {135, 135, 475}, {138, 138, 475}, {136, 136, 476}, {137, 137, 491}, {139, 139, 393},
    {140, 140, 481}, {141, 141, 480}, {190, 190, 460}, {191, 191, 461}, {192, 192, 462}, {193, 193, 463},
    {195, 195, 466}, {198, 198, 470}, {199, 199, 477}, {210, 210, 471}, {216, 216, 471}, {211, 215, 103},
    {220, 220, 153}, {221, 221, 472},
};

}  // namespace

const ItemData* ItemManager::findRow(std::uint16_t id) const {
    const ItemTable* items = m_app.getTables().item;
    return items != nullptr ? items->find(id) : nullptr;
}

// Returns a pointer into the list itself, so a write through it changes the stored stack. If an id
// appears twice, the first stack is the one found.
ItemStack* ItemManager::findEntry(ItemList& list, std::uint16_t id) {
    for (ItemStack& entry : list) {
        if (entry.itemId == id) {
            return &entry;
        }
    }
    return nullptr;
}

const ItemStack* ItemManager::findEntry(const ItemList& list, std::uint16_t id) {
    for (const ItemStack& entry : list) {
        if (entry.itemId == id) {
            return &entry;
        }
    }
    return nullptr;
}

// Looks for the exact variant first and falls back to variant 0 unless noFallback is set. With
// noFallback the result tells whether the item has a row of its own for that variant, which
// hasStyleVariantEquip relies on.
const ItemData* ItemManager::getItemData(std::uint16_t id, std::uint16_t variant, bool noFallback) const {
    const ItemTable* items = m_app.getTables().item;
    if (items == nullptr) {
        return nullptr;
    }
    // Variant keys are bytes in the table; a key beyond one has no row.
    const ItemData* row = variant <= 0xFF ? items->find(id, static_cast<std::uint8_t>(variant)) : nullptr;
    if (row == nullptr && variant != 0 && !noFallback) {
        row = items->find(id, 0);
    }
    return row;
}

// Tries in turn the row's own icon, the fixed category table, the categories that depend on
// element or owner, and last a few item ids. 0 means that none of them gave an icon.
std::uint16_t ItemManager::getItemIconId(std::uint8_t category, const ItemData* row) const {
    if (row != nullptr && row->action.icon != 0) {
        return row->action.icon;
    }
    // Categories 194, 197, 200 and 201 are absent from the table, as their icon depends on the
    // row. A range added there that covers one of them would hide its case in the switch below.
    for (const IconRange& range : kCategoryIcons) {
        if (category >= range.first && category <= range.last) {
            // 211-215 count up from 103.
            return static_cast<std::uint16_t>(range.icon + (category - range.first) * (range.first == 211 ? 1 : 0));
        }
    }
    switch (category) {
        case 194: {
            const std::uint16_t owner = row != nullptr ? ItemRow::owner(*row) : 0xFFFF;
            // Without a row the owner reads as 0xFFFF, so a bare category 194 gets 464. An item
            // owned by a single character, such as owner 3, gets 479.
            return (owner >= 0xF100 && owner <= 0xF112) || owner == 0xFFFF ? 464 : 479;
        }
        case 197: {
            const std::uint8_t element = row != nullptr ? row->action.element : 0;
            if (element == 0) {
                return 55;
            }
            if (element <= 4) {
                return static_cast<std::uint16_t>(75 + element);
            }
            return element == 5 ? 356 : element == 6 ? 357 : 0;
        }
        case 200: {
            if (row == nullptr) {
                return 0;
            }
            const std::uint8_t element = row->action.element;
            // Each rarity step moves on by 16 icons: element 3 at rarity 2 gives 63 + 3 + 32 = 98.
            // Elements 10 to 15 below ignore the step and look the same at each rarity.
            const std::uint32_t step = 16 * getQuartzRare(row->action.id);
            if (element >= 1 && element <= 7) {
                return static_cast<std::uint16_t>(63 + element + step);
            }
            switch (element) {
                case 10: return 341;
                case 11: return 342;
                case 12: return 343;
                case 13: return 344;
                case 14: return 63;
                case 15: return 345;
                default: return static_cast<std::uint16_t>(step);
            }
        }
        case 201: {
            const std::uint8_t element = row != nullptr ? row->action.element : 0;
            return element >= 1 && element <= 7 ? static_cast<std::uint16_t>(47 + element) : 0;
        }
        default:
            break;
    }
    if (row == nullptr) {
        return 0;
    }
    const std::uint16_t id = row->action.id;
    if (id >= kShardelFirst && id <= kShardelLast) {
        return static_cast<std::uint16_t>(87 + (id - kShardelFirst));
    }
    return id == 318 ? 468 : 0;
}

// Clears out before filling it, so earlier contents are lost even when the result is false. A set
// is opened one level only, and a plain id is passed on without checking that the table has a row
// for it.
bool ItemManager::expandItem(std::uint16_t id, Zizuz::PArray<std::uint16_t>& out) const {
    out.reset();
    if (isItemSetId(id)) {
        const ItemTable* items = m_app.getTables().item;
        const ItemSetData* set = items != nullptr ? items->findItemSet(id) : nullptr;
        for (std::uint32_t n = 0; set != nullptr && n < set->itemIds.count(); ++n) {
            (void)out.pushBack(set->itemIds[n]);
        }
    } else if (id <= 4999) {
        (void)out.pushBack(id);
    }
    return out.count() != 0;
}

std::uint32_t ItemManager::getItemCount(std::uint16_t id, const ItemList& list) const {
    const ItemStack* entry = findEntry(list, id);
    return entry != nullptr && findRow(id) != nullptr ? entry->count : 0;
}

// Adds up the party's stacks and each matching piece worn by a character, whether or not that
// character is in the party. Set quartz and the vardanEquipment slots are not included.
std::uint32_t ItemManager::countOwnedOfKind(std::uint8_t category, std::uint8_t useKind) const {
    auto matches = [&](std::uint16_t id) {
        const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
        return row != nullptr && ItemRow::category(*row) == category && ItemRow::useKind(*row) == useKind;
    };
    // Summed in 64 bits and capped at the end, so very large stacks cannot wrap round to a small
    // count.
    std::uint64_t sum = 0;
    for (const ItemStack& entry : m_area.partyItems) {
        sum += matches(entry.itemId) ? entry.count : 0;
    }
    for (const auto& slots : m_area.equipment) {
        for (std::uint16_t item : slots) {
            sum += matches(item) ? 1 : 0;
        }
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(sum, 0xFFFFFFFFu));
}

// Only category 200 has a rarity here. Category 201 is logged and reads as 0, which canSetQuartz
// then takes as the lowest rarity.
std::uint32_t ItemManager::getQuartzRare(std::uint16_t id) const {
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        frameworkLog(1, "getQuartzRare : item data(%d) none \n", id);
        return 0;
    }
    if (ItemRow::category(*row) != 200) {
        frameworkLog(1, "クオーツ以外のアイテムのレア度を参照しています。(%s)", row->action.name.c_str());
        return 0;
    }
    const float rarity = ItemRow::rangeOrRarity(*row);
    // Converting a negative float such as -1.0 to an unsigned integer is undefined, so a value not
    // above zero becomes 0 first. The fraction is dropped: 2.7 gives 2.
    return rarity > 0.0f ? static_cast<std::uint32_t>(rarity) : 0;
}

// For a set this is the highest rarity among its members, and an empty or unknown set gives 0.
// Skipping members that are set ids keeps the recursion one level deep.
std::uint32_t ItemManager::getItemKindMax(std::uint16_t id) const {
    if (isItemSetId(id)) {
        const ItemTable* items = m_app.getTables().item;
        const ItemSetData* set = items != nullptr ? items->findItemSet(id) : nullptr;
        std::uint32_t most = 0;
        for (std::uint32_t n = 0; set != nullptr && n < set->itemIds.count(); ++n) {
            // A set's member is itself no set: members are item ids.
            if (!isItemSetId(set->itemIds[n])) {
                most = std::max(most, getItemKindMax(set->itemIds[n]));
            }
        }
        return most;
    }
    const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
    return row != nullptr ? ItemRow::rarity(*row) : 0;
}

// Unknown items rank 999, and a set takes the highest number among its members. Members numbered
// 120 and 340 give 340, but adding one without a row raises that to 999.
std::uint32_t ItemManager::getItemRank(std::uint16_t id) const {
    constexpr std::uint32_t kNoRank = 999;
    if (isItemSetId(id)) {
        const ItemTable* items = m_app.getTables().item;
        const ItemSetData* set = items != nullptr ? items->findItemSet(id) : nullptr;
        if (set == nullptr) {
            return kNoRank;
        }
        std::uint32_t most = 0;
        bool any = false;
        for (std::uint32_t n = 0; n < set->itemIds.count(); ++n) {
            if (!isItemSetId(set->itemIds[n])) {
                most = any ? std::max(most, getItemRank(set->itemIds[n])) : getItemRank(set->itemIds[n]);
                any = true;
            }
        }
        return any ? most : kNoRank;
    }
    const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
    return row != nullptr ? ItemRow::sortNumber(*row) : kNoRank;
}

// The result is false only when the character has no status row, and out is then left as it was.
bool ItemManager::getStatusRow(std::uint32_t character, std::uint32_t variant, std::uint8_t out[4]) const {
    // The status table keeps one row per character: its first four attribute
    // bytes stand for variants 0 and 1; later variants go to the weapon.
    const StatusTable* status = m_app.getTables().status;
    const StatusData* row = status != nullptr ? status->find(static_cast<std::int32_t>(character)) : nullptr;
    if (row == nullptr) {
        return false;
    }
    // Variants from 2 up skip this step, and so does a row whose four bytes are all 0 or 127. In
    // both cases the weapon gets its turn.
    if (variant <= 1 && meaningful(row->conditionRates)) {
        std::copy(row->conditionRates, row->conditionRates + 4, out);
        return true;
    }
    if (character < kCharacters) {
        const std::uint16_t weapon = m_area.equipment[character][0];
        const ItemData* item = weapon != kNoItem ? getItemData(weapon, m_area.battleStyle[character]) : nullptr;
        if (item != nullptr && meaningful(item->action.statusBytes)) {
            std::copy(item->action.statusBytes, item->action.statusBytes + 4, out);
            return true;
        }
    }
    std::copy(row->conditionRates, row->conditionRates + 4, out);
    return true;
}

std::uint16_t ItemManager::getReplacedMagicId(std::uint16_t key, std::uint16_t magic) const {
    const MagicTable* table = m_app.getTables().magic;
    return table != nullptr ? table->getReplaceCraft(key, magic) : magic;
}

float ItemManager::getBtCalcPercent(std::int32_t kind) const {
    const MagicTable* table = m_app.getTables().magic;
    if (table == nullptr || kind < 1 || kind > 5) {
        return 0.0f;
    }
    // Kinds run backwards through the table: kind 1 reads entry 36 and kind 5 reads entry 32. A
    // stored 150 comes back as 1.5.
    return static_cast<float>(table->getBtCalc(37 - kind)) / 100.0f;
}

// False only during a running, active Vardan battle, so an ordinary battle in progress still
// counts as outside. A non-null battle implies a non-null field, which is why field needs no
// second test.
bool ItemManager::isOutsideBattleMode() const {
    const FieldScene* field = m_app.getFieldMap();
    const BattleProcBase* battle = field != nullptr ? field->getBattleProc() : nullptr;
    return !(battle != nullptr && field->isBattleRunning() && battle->isActive() && battle->isVardanBattle());
}

// Empty slots hold kNoItem, so that id is turned away or it would match the first empty slot. An
// item worn twice gives the lower slot.
std::int32_t ItemManager::findEquipSlotIndex(std::uint32_t character, std::uint16_t id) const {
    for (std::uint32_t slot = 0; character < kCharacters && id != kNoItem && slot < kEquipSlots; ++slot) {
        if (m_area.equipment[character][slot] == id) {
            return static_cast<std::int32_t>(slot);
        }
    }
    return -1;
}

// Slot 255 searches all quartz slots, and another value looks at that slot alone. out is written
// only on a match.
bool ItemManager::findQuartzSlot(std::uint32_t character, std::uint16_t id, std::uint32_t slot,
                                 std::uint32_t* out) const {
    if (character >= kCharacters || id == kNoItem) {
        return false;
    }
    const std::uint32_t first = slot == 255 ? 0 : slot;
    const std::uint32_t last = slot == 255 ? kQuartzSlots : std::min(slot + 1, kQuartzSlots);
    for (std::uint32_t n = first; n < last; ++n) {
        if (m_area.quartz[character][n] == id) {
            if (out != nullptr) {
                *out = n;
            }
            return true;
        }
    }
    return false;
}

// Categories 192 and 194 can go to several slots, 3 to 4 and 6 to 8. Only the first is given here,
// and getEquipSlotForItem picks among them. 255 means the category has no equipment slot.
std::uint32_t ItemManager::getEquipSlotOfCategory(std::uint8_t category) {
    switch (category) {
        case 150: return 0;
        case 190: return 1;
        case 191: return 2;
        case 192: return 3;
        case 193: return 5;
        case 194: return 6;
        case 195: return 9;
        default: return 255;
    }
}

// Returns kNoItem, not 0, for an unknown item or a category that cannot be equipped, so test for
// it before using the result as a count.
std::uint32_t ItemManager::countEquipped(std::uint16_t id, bool allCharacters) const {
    const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
    if (row == nullptr) {
        return kNoItem;
    }
    const std::uint8_t category = ItemRow::category(*row);
    // The three vardanEquipment slots belong to no character, so allCharacters makes no difference
    // here.
    if (category == 197) {
        return static_cast<std::uint32_t>(std::count(m_area.vardanEquipment, m_area.vardanEquipment + 3, id));
    }
    const bool quartz = category == 200 || category == 201;
    if (!quartz && getEquipSlotOfCategory(category) == 255) {
        return kNoItem;
    }
    auto countOf = [&](std::uint32_t chr) -> std::uint32_t {
        if (chr >= kCharacters) {
            return 0;
        }
        return quartz ? static_cast<std::uint32_t>(std::count(m_area.quartz[chr], m_area.quartz[chr] + kQuartzSlots, id))
                      : static_cast<std::uint32_t>(
                            std::count(m_area.equipment[chr], m_area.equipment[chr] + kEquipSlots, id));
    };
    const CharacterList& party = m_app.getPartyList();
    // With one fixed member and seven entries in the party list, only the first five are counted.
    const std::uint32_t members = std::min(party.m_count, m_app.getFixedMemberList().m_count + 4);
    std::uint32_t n = 0;
    for (std::uint32_t k = 0; k < members; ++k) {
        n += countOf(party.at(k));
    }
    if (allCharacters) {
        // In the endless dungeon the controlled member is counted once, above.
        const FieldScene* field = m_app.getFieldMap();
        const std::int32_t controlled =
            field != nullptr && m_app.isInfinityActive() && m_app.isPartyMember(field->getPlayerChrId())
                ? field->getPlayerChrId()
                : -1;
        for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
            n += static_cast<std::int32_t>(chr) != controlled && isAvailable(chr) ? countOf(chr) : 0;
        }
    }
    return n;
}

// Collects the facts and leaves the decision to isCharacterAvailable. Ids past the character
// arrays are refused first, so an accepted id can be used as an index.
bool ItemManager::isAvailable(std::uint32_t character) const {
    if (character >= kCharacters) {
        return false;
    }
    const auto id = static_cast<std::uint16_t>(character);
    CharacterFacts facts;
    facts.menuFlags = m_app.getMenuChrFlags(id);
    facts.partyMember = m_app.isPartyMember(id);
    facts.reserveMember = m_app.isReserveMember(id);
    facts.infinityMode = m_app.isInfinityActive();
    return isCharacterAvailable(facts, true, 0x2000000u, 0x1000000u, -1, true);
}
