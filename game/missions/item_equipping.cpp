// Moving items between the inventory and the slots: equipment, quartz (with
// the arts they grant), the giant robot's parts and the special item; the
// values that go with the slots: battle style, quartz slot levels and
// values, and the master-quartz records.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/field_scene.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/magic_row_fields.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/master_quartz_table.h"

namespace {

// Moves items between the party inventory and the slots in m_area, and answers questions about
// those slots. A normal move runs its checks, hands the old occupant back, takes the new item out
// of stock and fills the slot last. Quartz changes are followed by rebuildQuartzArts, since the
// art list is derived from the slots. The slot value methods combine slot levels with line
// positions from the lumicore table. New master quartz experience refreshes the characters holding
// that quartz, at once or when the outermost batch ends.
constexpr std::uint32_t kLineSlots = 7;
constexpr std::uint16_t kEndOfLine = 0xFFFF;
// Positions on a line run from 0 to 6, so 7 can stand for a slot that is on no line.
constexpr std::uint32_t kNoPosition = 7;

// The code is optional: a null pointer means that the caller does not want it.
void setCode(std::int16_t* out, std::int16_t code) {
    if (out != nullptr) {
        *out = code;
    }
}

}  // namespace

// True when one more copy fits: with a stackMax of 99, a count of 98 passes and 99 does not.
bool ItemManager::hasRoomFor(const ItemData& row) const {
    return getPartyItemCount(row.action.id) < row.stackMax;
}

// The result of addItemOrSet is dropped, so callers that must not exceed the stack test hasRoomFor
// beforehand.
void ItemManager::returnToInventory(std::uint16_t id) {
    (void)addItemOrSet(id, 1, m_area.partyItems, true, true, true);
}

// With keep the item must be in the inventory but stays there, and the slot is simply overwritten,
// with no lock test and no return of the old item. Without keep the item is moved and the old one
// goes back to stock. When the result is false, neither slot nor inventory was changed.
bool ItemManager::setEquip(std::uint32_t character, std::uint16_t id, std::uint32_t slot, bool keep) {
    if (character >= kCharacters) {
        return false;
    }
    if (keep && getPartyItemCount(id) == 0) {
        frameworkLog(1, "setEquip(): アイテムID[%d] は所持していません\n", static_cast<int>(id));
        return false;
    }
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        return false;
    }
    // 255 asks for the slot that belongs to the item's category; the answer still has to pass the
    // range test below.
    if (slot == 255) {
        slot = getEquipSlotOfCategory(ItemRow::category(*row));
    }
    if (slot >= kEquipSlots || canEquip(character, id, slot, keep) != 1) {
        return false;
    }
    if (!keep) {
        if (isEquipSlotLocked(character, slot)) {
            return false;
        }
        const std::uint16_t old = m_area.equipment[character][slot];
        if (old != kNoItem) {
            // Room for the old item is tested before the slot is touched, so a full stack leaves
            // slot and inventory as they were.
            const ItemData* oldRow = findRow(old);
            if (oldRow == nullptr || !hasRoomFor(*oldRow)) {
                return false;
            }
            m_area.equipment[character][slot] = kNoItem;
            returnToInventory(old);
        }
        subItem(id, 1, m_area.partyItems, true);
    }
    m_area.equipment[character][slot] = id;
    return true;
}

// Follows the steps of setEquip, except that in slot 1 the new quartz is not taken from stock and
// the old one is not returned to it.
bool ItemManager::setQuartz(std::uint32_t character, std::uint16_t id, std::uint32_t slot, bool keep) {
    if (character >= kCharacters || slot >= kQuartzSlots) {
        return false;
    }
    // The sub master quartz never goes through the inventory.
    const bool throughInventory = slot != 1;
    if (throughInventory && keep && getPartyItemCount(id) == 0) {
        frameworkLog(1, "setEquip(): アイテムID[%d] は所持していません", static_cast<int>(id));
        return false;
    }
    const ItemData* row = findRow(id);
    if (row == nullptr || canSetQuartz(character, id, slot) != 1) {
        return false;
    }
    if (!keep) {
        if (checkQuartzLock(character, slot)) {
            return false;
        }
        const std::uint16_t old = m_area.quartz[character][slot];
        if (old != kNoItem) {
            const ItemData* oldRow = findRow(old);
            // A category 201 quartz, the master quartz, goes back without the room test.
            if (oldRow == nullptr || (ItemRow::category(*oldRow) != 201 && !hasRoomFor(*oldRow))) {
                return false;
            }
            m_area.quartz[character][slot] = kNoItem;
            if (throughInventory) {
                returnToInventory(old);
            }
            rebuildQuartzArts(character);
        }
        if (throughInventory) {
            subItem(id, 1, m_area.partyItems, true);
        }
    }
    m_area.quartz[character][slot] = id;
    // The arts are read from the slots, so the rebuild has to follow the assignment.
    rebuildQuartzArts(character);
    return true;
}

// These slots belong to no character and have neither a lock test nor a keep option. The new item
// must be in stock and have a row, and the old one must fit back into the inventory before
// anything changes.
bool ItemManager::setVardanEquip(std::uint32_t slot, std::uint16_t id) {
    if (slot >= ItemArea::kVardanSlots) {
        return false;
    }
    if (getPartyItemCount(id) == 0) {
        frameworkLog(1, "setVardanEquip(): アイテムID[%d] は所持していません\n", static_cast<int>(id));
        return false;
    }
    if (findRow(id) == nullptr) {
        return false;
    }
    const std::uint16_t old = m_area.vardanEquipment[slot];
    if (old != kNoItem) {
        const ItemData* oldRow = findRow(old);
        if (oldRow == nullptr || !hasRoomFor(*oldRow)) {
            return false;
        }
        m_area.vardanEquipment[slot] = kNoItem;
        returnToInventory(old);
    }
    subItem(id, 1, m_area.partyItems, true);
    m_area.vardanEquipment[slot] = id;
    return true;
}

// Writes the slot directly: the inventory is not touched and the id is not looked up.
void ItemManager::setVardanEquipRaw(std::uint32_t slot, std::uint16_t id) {
    if (slot < ItemArea::kVardanSlots) {
        m_area.vardanEquipment[slot] = id;
    }
}

// The code tells why a removal failed: -1 for a bad character, slot or item row, -6 for a locked
// slot, -3 for a full stack. On success, which includes an empty slot, out is not written, so the
// caller has to preset it. force lifts the room test but not the lock.
bool ItemManager::unequipItem(std::uint32_t character, std::uint32_t slot, bool force, std::int16_t* out) {
    if (character >= kCharacters || slot >= kEquipSlots) {
        setCode(out, -1);
        return false;
    }
    if (isEquipSlotLocked(character, slot)) {
        setCode(out, -6);
        return false;
    }
    const std::uint16_t id = m_area.equipment[character][slot];
    if (id == kNoItem) {
        return true;
    }
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        setCode(out, -1);
        return false;
    }
    if (!force && !hasRoomFor(*row)) {
        setCode(out, -3);
        return false;
    }
    m_area.equipment[character][slot] = kNoItem;
    returnToInventory(id);
    return true;
}

// An empty slot counts as success unless it is locked. keepSpecial refuses master quartz and
// quartz whose getQuartzRare is 0; force lifts only the room test, which master quartz skips
// anyway.
bool ItemManager::unequipQuartz(std::uint32_t character, std::uint32_t slot, bool force, bool keepSpecial) {
    if (character >= kCharacters || slot >= kQuartzSlots || checkQuartzLock(character, slot)) {
        return false;
    }
    const std::uint16_t id = m_area.quartz[character][slot];
    if (id == kNoItem) {
        return true;
    }
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        return false;
    }
    const bool master = ItemRow::category(*row) == 201;
    if (keepSpecial && (master || getQuartzRare(id) == 0)) {
        return false;
    }
    if (!force && !master && !hasRoomFor(*row)) {
        return false;
    }
    m_area.quartz[character][slot] = kNoItem;
    // setQuartz does not take the quartz of slot 1 out of the inventory, so returning it there
    // would add a copy.
    if (slot != 1) {
        returnToInventory(id);
    }
    rebuildQuartzArts(character);
    return true;
}

// Uses the codes -3 and -1 as unequipItem does, but a slot out of range returns false without
// writing one.
bool ItemManager::unequipVardan(std::uint32_t slot, bool force, std::int16_t* out) {
    if (slot >= ItemArea::kVardanSlots) {
        return false;
    }
    const std::uint16_t id = m_area.vardanEquipment[slot];
    if (id == kNoItem) {
        return true;
    }
    const ItemData* row = findRow(id);
    if (row != nullptr && (force || hasRoomFor(*row))) {
        m_area.vardanEquipment[slot] = kNoItem;
        returnToInventory(id);
        return true;
    }
    setCode(out, row != nullptr ? -3 : -1);
    return false;
}

// Empties the slot without giving the quartz back to the inventory and without testing the lock. A
// position out of range returns true, as there is nothing to clear; an id with no row returns
// false and stays in place.
bool ItemManager::clearQuartzSlot(std::uint32_t character, std::uint32_t slot) {
    if (character >= kCharacters || slot >= kQuartzSlots) {
        return true;
    }
    const std::uint16_t id = m_area.quartz[character][slot];
    if (id != kNoItem && findRow(id) == nullptr) {
        return false;
    }
    m_area.quartz[character][slot] = kNoItem;
    rebuildQuartzArts(character);
    return true;
}

// Builds the list from nothing on each call, so the arts of a removed quartz vanish without any
// record of which quartz granted them.
void ItemManager::rebuildQuartzArts(std::uint32_t character) {
    if (character >= kCharacters) {
        return;
    }
    MagicIdList& arts = m_area.arts[character];
    arts.reset();
    const MasterQuartzTable* masters = m_app.getTables().masterQuartz;
    for (std::uint32_t slot = 0; slot < kQuartzSlots; ++slot) {
        const std::uint16_t id = m_area.quartz[character][slot];
        const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
        if (row == nullptr) {
            continue;
        }
        // From slot 2 on the item row names the arts directly, with 0xFFFF for an unused entry.
        // Slots 0 and 1 go on to the level table instead.
        if (slot >= 2) {
            for (std::uint16_t art : row->arts) {
                if (art != 0xFFFF) {
                    addArt(character, art);
                }
            }
            continue;
        }
        // A master quartz grants the arts of every level it has reached.
        const std::uint32_t level = getMasterQuartzLevel(id);
        // Levels start at 1, so a master quartz at level 3 adds entries 1, 2 and 3. A missing
        // entry supplies kEndOfLine twice, which the test against 0xFFFF below throws out.
        for (std::uint32_t k = 1; masters != nullptr && k <= level; ++k) {
            const MasterQuartzLevel* entry = masters->getLevelData(id, static_cast<std::uint16_t>(k));
            for (std::uint16_t art : {entry != nullptr ? entry->dataA : kEndOfLine,
                                      entry != nullptr ? entry->dataB : kEndOfLine}) {
                // The art is pushed straight into the list here, so one already named by another
                // level or another slot has to be caught first.
                const bool listed = std::find(arts.begin(), arts.end(), art) != arts.end();
                const MagicRow* magic = art != 0xFFFF && !listed ? findMagic(art) : nullptr;
                if (magic != nullptr && MagicFields::isArtKind(MagicFields::kind(*magic))) {
                    (void)arts.pushBack(art);
                }
            }
        }
    }
    sortArtList(arts);
}

void ItemManager::setChrStyle(std::uint32_t character, std::uint16_t style) {
    if (character >= kCharacters) {
        return;
    }
    m_area.battleStyle[character] = style;
    m_app.refreshCharacterStatus(character);
    // A character fighting on the current map shows the new status at once.
    FieldScene* field = m_app.getFieldMap();
    BattleProcBase* battle = field != nullptr ? field->getBattleProc() : nullptr;
    FieldCharacterState chara;
    // A battle pointer implies a field pointer, which is why field is used without a test of its
    // own. chara is filled but not read; what counts is whether the character was found.
    if (battle != nullptr && field->isBattleRunning() && battle->isActive() &&
        field->findCharacterState(static_cast<std::uint16_t>(character), chara)) {
        battle->refreshBattleCharStatus(static_cast<std::uint16_t>(character));
    }
}

// An id without a row or outside category 198 is ignored silently, and the current special item
// stays.
void ItemManager::setSpecialItem(std::uint32_t character, std::uint16_t id) {
    const ItemData* row = character < kCharacters ? findRow(id) : nullptr;
    if (row != nullptr && ItemRow::category(*row) == 198) {
        m_area.specialItem[character] = id;
    }
}

std::uint16_t ItemManager::getQuartzSlotLevel(std::uint32_t character, std::uint32_t slot) const {
    return character < kCharacters && slot < kQuartzSlots ? m_area.quartzSlotLevel[character][slot] : 0;
}

void ItemManager::setQuartzSlotLevel(std::uint32_t character, std::uint32_t slot, std::uint16_t level) {
    if (character < kCharacters && slot < kQuartzSlots) {
        // A level of 0 becomes 1, and 9 becomes 4.
        m_area.quartzSlotLevel[character][slot] = std::clamp<std::uint16_t>(level, 1, 4);
    }
}

std::uint32_t ItemManager::getSlotLineIndex(std::uint32_t character, std::uint32_t slot) const {
    const LumicoreLineTable* lines = m_app.getTables().lumicoreLine;
    if (character >= kCharacters || slot < 2 || slot >= kQuartzSlots || lines == nullptr) {
        return kNoPosition;
    }
    const auto chr = static_cast<std::uint16_t>(character);
    const LumicoreLineTable::LumicoreBaseData* base = lines->findBase(chr);
    for (std::uint16_t n = 0; base != nullptr && n < base->lineCount; ++n) {
        const LumicoreLineTable::LumicoreLineData* line = lines->findLine(chr, n);
        for (std::uint32_t k = 0; line != nullptr && k < kLineSlots; ++k) {
            // The slot numbers are signed, so an end mark held as -1 needs the cast to equal
            // 0xFFFF.
            if (static_cast<std::uint16_t>(line->slots[k]) == kEndOfLine) {
                break;
            }
            if (static_cast<std::uint32_t>(line->slots[k]) == slot) {
                return k;
            }
        }
    }
    return kNoPosition;
}

// The value of one level by itself, not the sum up to it. Position 2 reads values[5]; a slot on no
// line or a level without a row gives 0.
std::uint16_t ItemManager::getSlotValue(std::uint32_t character, std::uint32_t slot, std::uint16_t level) const {
    const SlotTable* table = m_app.getTables().slot;
    const std::uint32_t position = getSlotLineIndex(character, slot);
    const SlotTable::SlotEpData* row =
        table != nullptr ? table->findEp(static_cast<std::uint16_t>(character), static_cast<std::int16_t>(level))
                         : nullptr;
    // A row: character, level, base value, then one value per line position.
    return row != nullptr && position < kNoPosition ? row->values[3 + position] : 0;
}

// Adds the base value and what the slots gained over their levels. With a base of 100 and a single
// slot at level 3 whose rows hold 5, 10 and 15, the total is 130; a slot at level 0 adds nothing.
std::uint16_t ItemManager::getSlotValueTotal(std::uint32_t character) const {
    const SlotTable* table = m_app.getTables().slot;
    const auto chr = static_cast<std::uint16_t>(character);
    // The character is checked here, before it indexes quartzSlotLevel below. Without a level 1
    // row there is no base value, and the total is 0.
    const SlotTable::SlotEpData* first = table != nullptr && character < kCharacters ? table->findEp(chr, 1) : nullptr;
    if (first == nullptr) {
        return 0;
    }
    std::uint16_t total = first->values[2];
    for (std::uint32_t slot = 2; slot < kQuartzSlots; ++slot) {
        const std::uint16_t level = m_area.quartzSlotLevel[character][slot];
        const std::uint32_t position = getSlotLineIndex(character, slot);
        for (std::uint16_t k = 1; position < kNoPosition && k <= level; ++k) {
            const SlotTable::SlotEpData* row = table->findEp(chr, static_cast<std::int16_t>(k));
            if (row != nullptr) {
                total = static_cast<std::uint16_t>(total + row->values[3 + position]);
            }
        }
    }
    return total;
}

// Fills up to three parallel arrays, any of which may be null; the others need room for
// kQuartzSlots values. The number of entries is not returned, and places past the last one keep
// what they held.
void ItemManager::getQuartzSlotLayout(std::uint32_t character, std::int16_t* slots, std::int16_t* elements,
                                      std::int16_t* lineNumbers) const {
    if (character >= kCharacters) {
        return;
    }
    std::uint32_t n = 0;
    auto put = [&](std::int16_t slot, std::int16_t element, std::int16_t line) {
        if (slots != nullptr) {
            slots[n] = slot;
        }
        if (elements != nullptr) {
            elements[n] = element;
        }
        if (lineNumbers != nullptr) {
            lineNumbers[n] = line;
        }
        ++n;
    };
    // Slots 0 and 1 head the list, with -1 for both element and line.
    put(0, -1, -1);
    put(1, -1, -1);
    const LumicoreLineTable* lines = m_app.getTables().lumicoreLine;
    const auto chr = static_cast<std::uint16_t>(character);
    const LumicoreLineTable::LumicoreBaseData* base = lines != nullptr ? lines->findBase(chr) : nullptr;
    for (std::uint16_t line = 0; base != nullptr && line < base->lineCount && n < kQuartzSlots; ++line) {
        const LumicoreLineTable::LumicoreLineData* row = lines->findLine(chr, line);
        for (std::uint32_t k = 0; row != nullptr && k < kLineSlots && n < kQuartzSlots; ++k) {
            const std::int16_t slot = row->slots[k];
            if (static_cast<std::uint16_t>(slot) == kEndOfLine) {
                break;
            }
            // Elements are stored from slot 2 on, so slot 4 reads slotElements[2]. The range test
            // keeps other slot numbers from indexing outside the elements.
            const std::int16_t element =
                slot >= 2 && slot < static_cast<std::int16_t>(kQuartzSlots)
                    ? static_cast<std::int16_t>(base->slotElements[slot - 2])
                    : -1;
            put(slot, element, static_cast<std::int16_t>(line));
        }
    }
}

std::uint32_t ItemManager::getMasterQuartzExp(std::uint16_t id) const {
    const MasterQuartzProgress* record = m_area.findMasterQuartzRecord(id);
    return record != nullptr ? record->exp : 0;
}

// Takes the current experience from the threshold of the next level: at level 3 with 700 points
// and a threshold of 1000 for level 4, 300 remain. No record, or a threshold already reached,
// gives 0.
std::uint32_t ItemManager::getMasterQuartzExpToNext(std::uint16_t id) const {
    const MasterQuartzProgress* record = m_area.findMasterQuartzRecord(id);
    if (record == nullptr) {
        return 0;
    }
    const std::int32_t threshold = m_app.getExpDifference(static_cast<std::int32_t>(record->level) + 1);
    // The sign is tested first because a negative threshold would turn into a huge unsigned
    // number.
    return threshold > 0 && static_cast<std::uint32_t>(threshold) > record->exp
               ? static_cast<std::uint32_t>(threshold) - record->exp
               : 0;
}

namespace {

// The index of a master quartz among both ranges of records, or kMasterQuartzIds.
constexpr std::uint32_t kMasterQuartzIds = ItemArea::kMasterQuartzCount + ItemArea::kMasterQuartzCount2;
// Closes the gap between the two id ranges: the third id of the second range gets
// kMasterQuartzCount + 2. The sum of both counts lies one past the last index, so it can mark an
// id of neither range.
std::uint32_t masterQuartzIndex(std::uint16_t id) {
    if (id >= ItemArea::kMasterQuartzFirst && id < ItemArea::kMasterQuartzFirst + ItemArea::kMasterQuartzCount) {
        return id - ItemArea::kMasterQuartzFirst;
    }
    if (id >= ItemArea::kMasterQuartzFirst2 && id < ItemArea::kMasterQuartzFirst2 + ItemArea::kMasterQuartzCount2) {
        return ItemArea::kMasterQuartzCount + (id - ItemArea::kMasterQuartzFirst2);
    }
    return kMasterQuartzIds;
}

}  // namespace

void ItemManager::refreshMasterQuartzHolders(std::uint16_t id) {
    // In a batch the changed ids wait: the end looks at each holder once.
    if (m_masterBatchDepth != 0) {
        const std::uint32_t index = masterQuartzIndex(id);
        if (index < kMasterQuartzIds) {
            m_masterChanged[index] = true;
        }
        return;
    }
    // Outside a batch the holders are refreshed at once; only slots 0 and 1 are searched, the two
    // that rebuildQuartzArts treats as master quartz.
    for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
        if (m_area.quartz[chr][0] == id || m_area.quartz[chr][1] == id) {
            m_app.refreshCharacterStatus(chr);
        }
    }
}

void ItemManager::endMasterQuartzBatch() {
    // Batches nest, and only the call that brings the depth to 0 goes on. At depth 0 the first
    // test returns before the decrement, so an unmatched call cannot wrap the counter.
    if (m_masterBatchDepth == 0 || --m_masterBatchDepth != 0) {
        return;
    }
    const auto changed = [&](std::uint16_t id) {
        const std::uint32_t index = masterQuartzIndex(id);
        return index < kMasterQuartzIds && m_masterChanged[index];
    };
    for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
        // Both slots share one test, so a character with two changed quartz is refreshed once.
        if (changed(m_area.quartz[chr][0]) || changed(m_area.quartz[chr][1])) {
            m_app.refreshCharacterStatus(chr);
        }
    }
    for (bool& mark : m_masterChanged) {
        mark = false;
    }
    if (m_masterMissionPending) {
        // Cleared before the call, so that a request raised during the update is not wiped out.
        m_masterMissionPending = false;
        updateMasterQuartzMission();
    }
}

// Stores the experience before the level is worked out from it, and refreshes the holders last,
// after both steps. An id without a record changes nothing.
void ItemManager::setMasterQuartzExp(std::uint16_t id, std::uint32_t exp, bool updateLevel) {
    MasterQuartzProgress* record = m_area.findMasterQuartzRecord(id);
    if (record == nullptr) {
        return;
    }
    record->exp = exp;
    if (updateLevel) {
        updateMasterQuartzLevel(id);
    }
    refreshMasterQuartzHolders(id);
}

// With setExp the experience moves to the threshold of the new level, or to 0 if that is negative,
// and the holders are refreshed. Without it the experience keeps its value. The mission update
// runs either way.
void ItemManager::setMasterQuartzLevel(std::uint16_t id, std::uint32_t level, bool setExp) {
    MasterQuartzProgress* record = m_area.findMasterQuartzRecord(id);
    if (record == nullptr) {
        return;
    }
    // The clamp comes before the narrowing: 300 becomes 15, whereas the cast alone would give 44.
    record->level = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(level, 1, 15));
    if (setExp) {
        record->exp = static_cast<std::uint32_t>(std::max(0, m_app.getExpDifference(record->level)));
        refreshMasterQuartzHolders(id);
    }
    updateMasterQuartzMission();
}
