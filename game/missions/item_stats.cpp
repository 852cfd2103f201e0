// What equipped items and quartz add up to: master-quartz levels from their
// experience, the effect lists and searches over the slots, and the stat
// totals of one item and of a character's slots.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/tables/master_quartz_effect.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/status_table.h"

namespace {

// Effect type whose first value is added to effect206.
constexpr std::uint16_t kStatEffect = 206;

// Ailment masks 0x8000-0x100000 and the battle constant of their large tier.
struct AilmentRows {
    // Compared for equality, so a value with several mask bits set matches no row.
    std::uint32_t condition;
    // Row for magnitude 999993. 999992 reads one row lower and 999991 two rows lower, so 0x8000
    // uses rows 42, 41 and 40.
    std::int32_t baseRow;
};
// The bases lie three apart, so the row triples do not overlap. They do not follow mask order:
// 0x10000 has 48 and 0x20000 has 45.
constexpr AilmentRows kAilmentRows[] = {{0x8000, 42},  {0x10000, 48},  {0x20000, 45},
                                        {0x40000, 51}, {0x80000, 54}, {0x100000, 57}};

// Adds to what is already in out, so callers clear it first. Only the first effect of type 206
// counts, even if a row has several.
void addRowStats(ItemStatTotals& out, const ItemData& row) {
    out.str += row.stats[0];
    out.def += row.stats[1];
    out.ats += row.stats[2];
    out.adf += row.stats[3];
    out.stat280 += row.stats[4];
    out.stat281 += row.stats[5];
    out.spd += row.stats[6];
    out.mov += row.stats[7];
    out.hp += row.stats[8];
    out.ep += row.stats[9];
    for (const MagicEffect& effect : row.action.effects) {
        if (effect.type == kStatEffect) {
            out.effect206 += effect.values[0];
            break;
        }
    }
}

}  // namespace

// A field added to the struct must be added here too, or the slot sums will lose it.
void ItemStatTotals::add(const ItemStatTotals& other) {
    hp += other.hp;
    ep += other.ep;
    str += other.str;
    def += other.def;
    ats += other.ats;
    adf += other.adf;
    stat280 += other.stat280;
    stat281 += other.stat281;
    spd += other.spd;
    mov += other.mov;
    extraA += other.extraA;
    extraB += other.extraB;
    effect206 += other.effect206;
}

// A quartz without a progress record counts as level 1, so callers may pass any id.
std::uint32_t ItemManager::getMasterQuartzLevel(std::uint16_t id) const {
    const MasterQuartzProgress* record = m_area.findMasterQuartzRecord(id);
    return record != nullptr ? record->level : 1;
}

// Works the level out again from the total experience, from level 1 to at most 15. If the values
// for levels 1 to 3 are 0, 100 and 300, then 150 experience gives level 2.
void ItemManager::updateMasterQuartzLevel(std::uint16_t id) {
    MasterQuartzProgress* record = m_area.findMasterQuartzRecord(id);
    if (record == nullptr) {
        return;
    }
    record->level = 1;
    for (std::int32_t level = 1; level <= 15; ++level) {
        const std::int32_t threshold = m_app.getExpDifference(level);
        // A threshold of 0 or less never stops the climb. Testing the sign first also keeps a
        // negative value from turning into a huge unsigned one.
        if (threshold > 0 && static_cast<std::uint32_t>(threshold) > record->exp) {
            break;
        }
        record->level = static_cast<std::uint8_t>(level);
    }
    // Called only after the new level is stored in the record.
    updateMasterQuartzMission();
}

// Looks for a master quartz of the given kind in slot 0, slot 1, or both when slot is 255. If both
// match, the higher level is reported. The output is set to 0 before the checks, so a failed call
// leaves no old value behind.
bool ItemManager::getEquippedMasterQuartzLevel(std::uint32_t character, std::uint16_t kind, std::uint32_t slot,
                                               std::uint32_t* out) const {
    if (out != nullptr) {
        *out = 0;
    }
    if (character >= kCharacters || (slot > 1 && slot != 255)) {
        return false;
    }
    const MasterQuartzTable* table = m_app.getTables().masterQuartz;
    bool found = false;
    std::uint32_t highest = 0;
    for (std::uint32_t n = slot == 255 ? 0 : slot; n <= (slot == 255 ? 1 : slot); ++n) {
        const std::uint16_t id = m_area.quartz[character][n];
        // An id without a row in the master quartz table is treated like an empty slot.
        const MasterQuartzRecord* row = table != nullptr && id != kNoItem ? table->find(id) : nullptr;
        if (row != nullptr && row->baseA == kind) {
            found = true;
            highest = std::max(highest, getMasterQuartzLevel(id));
        }
    }
    if (out != nullptr) {
        *out = highest;
    }
    return found;
}

// Empty effects are skipped, so an entry's place in the list need not be its slot on the item. A
// null row gives an empty list.
void ItemManager::getEffectList(const ItemData* row, Zizuz::PArray<ItemEffectEntry>& out) const {
    out.reset();
    for (std::uint32_t n = 0; row != nullptr && n < 5; ++n) {
        const MagicEffect& effect = row->action.effects[n];
        if (effect.type != 0) {
            (void)out.pushBack({effect.type, effect.values[0], effect.values[1], effect.values[2]});
        }
    }
}

// Searches one item's effects, but only if the item is of the given category. The output is
// written only on a match.
bool ItemManager::findItemEffectOf(std::uint16_t id, std::uint8_t category, std::uint16_t effect,
                                   ItemEffectEntry* out) const {
    const ItemData* row = findRow(id);
    if (row == nullptr || ItemRow::category(*row) != category) {
        return false;
    }
    for (const MagicEffect& slot : row->action.effects) {
        // Unused slots have type 0, and the first test keeps a search for effect 0 from matching
        // them.
        if (slot.type != 0 && slot.type == effect) {
            if (out != nullptr) {
                *out = {slot.type, slot.values[0], slot.values[1], slot.values[2]};
            }
            return true;
        }
    }
    return false;
}

// Category 192 limits the search to equipment, as 200 does for quartz in the next method.
bool ItemManager::findEquipItemEffect(std::uint16_t id, std::uint16_t effect, ItemEffectEntry* out) const {
    return findItemEffectOf(id, 192, effect, out);
}

bool ItemManager::findQuartzItemEffect(std::uint16_t id, std::uint16_t effect, ItemEffectEntry* out) const {
    return findItemEffectOf(id, 200, effect, out);
}

// Works in two ways. Without a counter it returns at the first match. With one it goes through all
// chosen slots, adds 1 for each slot that has the effect, and leaves the last match in out. The
// counter is never reset here, so the caller must set its starting value.
bool ItemManager::findSlotEffect(const std::uint16_t* slots, std::uint32_t slotCount, std::uint16_t effect,
                                 std::uint32_t slot, ItemEffectEntry* out, std::uint32_t* counter) const {
    if (effect == 0) {
        return false;
    }
    const std::uint32_t first = slot == 255 ? 0 : slot;
    // A slot number past the end gives an empty range rather than a read beyond the array.
    const std::uint32_t last = slot == 255 ? slotCount : std::min(slot + 1, slotCount);
    for (std::uint32_t n = first; n < last; ++n) {
        const ItemData* row = slots[n] != kNoItem ? findRow(slots[n]) : nullptr;
        for (std::uint32_t k = 0; row != nullptr && k < 5; ++k) {
            const MagicEffect& found = row->action.effects[k];
            if (found.type != effect) {
                continue;
            }
            if (out != nullptr) {
                *out = {found.type, found.values[0], found.values[1], found.values[2]};
            }
            if (counter == nullptr) {
                return true;
            }
            ++*counter;
            // Leaves this item after one match, so an item that carries the effect twice still
            // counts once.
            break;
        }
    }
    return counter != nullptr && *counter != 0;
}

// The character check comes first in the condition, because the array is indexed only after it
// passes.
bool ItemManager::findEquipEffect(std::uint32_t character, std::uint16_t effect, std::uint32_t slot,
                                  ItemEffectEntry* out, std::uint32_t* counter) const {
    return character < kCharacters &&
           findSlotEffect(m_area.equipment[character], kEquipSlots, effect, slot, out, counter);
}

bool ItemManager::findQuartzEffect(std::uint32_t character, std::uint16_t effect, std::uint32_t slot,
                                   ItemEffectEntry* out, std::uint32_t* counter) const {
    return character < kCharacters &&
           findSlotEffect(m_area.quartz[character], kQuartzSlots, effect, slot, out, counter);
}

// Goes through the party in order and stops at the first member with the effect, so out describes
// that member's quartz and not the strongest one. Fixed members are passed over unless
// includeFixed is set.
bool ItemManager::findPartyQuartzEffect(std::uint16_t effect, bool includeFixed, ItemEffectEntry* out) const {
    const CharacterList& party = m_app.getPartyList();
    for (std::uint32_t k = 0; k < party.m_count; ++k) {
        const std::uint16_t chr = party.at(k);
        if (!includeFixed && m_app.isFixedMember(chr)) {
            continue;
        }
        // Party entries can hold numbers beyond the characters that have quartz slots, and those
        // are skipped.
        if (chr < kCharacters && findQuartzEffect(chr, effect, 255, out, nullptr)) {
            return true;
        }
    }
    return false;
}

// Totals for one quartz from its item row alone. Master quartz levels play no part here;
// sumQuartzStats handles them.
void ItemManager::getQuartzStats(std::uint32_t character, std::uint16_t id, ItemStatTotals& out) const {
    out = ItemStatTotals();
    const ItemData* row = character < kCharacters && id != kNoItem ? findRow(id) : nullptr;
    if (row != nullptr) {
        addRowStats(out, *row);
    }
}

// The battle style goes into the row lookup, so the same item can give different totals for
// different styles. An empty slot gives all zeros.
void ItemManager::getEquipStats(std::uint16_t id, std::uint16_t style, ItemStatTotals& out) const {
    out = ItemStatTotals();
    const ItemData* row = id != kNoItem ? getItemData(id, style) : nullptr;
    if (row == nullptr) {
        return;
    }
    addRowStats(out, *row);
    // The row's two float values: its range and its display mode.
    out.extraA += static_cast<std::int32_t>(ItemRow::rangeOrRarity(*row));
    out.extraB += static_cast<std::int32_t>(ItemRow::displayMode(*row));
}

// Slots 0 and 1 take their stats from the master quartz level table, and the other slots from the
// item row.
void ItemManager::sumQuartzStats(std::uint32_t character, ItemStatTotals& out) const {
    out = ItemStatTotals();
    if (character >= kCharacters) {
        return;
    }
    const MasterQuartzTable* table = m_app.getTables().masterQuartz;
    for (std::uint32_t slot = 0; slot < kQuartzSlots; ++slot) {
        const std::uint16_t id = m_area.quartz[character][slot];
        ItemStatTotals one;
        if (slot >= 2) {
            getQuartzStats(character, id, one);
        } else {
            const ItemData* row = id != kNoItem ? findRow(id) : nullptr;
            // Only an item of category 201 is looked up as a master quartz. Anything else in the
            // first two slots adds nothing to the sum.
            const MasterQuartzRecord* master = row != nullptr && ItemRow::category(*row) == 201 && table != nullptr
                                                   ? table->find(id)
                                                   : nullptr;
            const auto level = static_cast<std::uint16_t>(getMasterQuartzLevel(id));
            const MasterQuartzLevel* values = master != nullptr ? table->getLevelData(id, level) : nullptr;
            if (values == nullptr) {
                continue;
            }
            // The main slot reads the first block of seven, the sub slot the second.
            const std::uint16_t* block = values->statusValues + 7 * slot;
            // For slot 1 the block starts at value 7, so its speed is value 13. The order of the
            // seven values differs from that of the item row's stats.
            one.hp = block[0];
            one.ep = block[1];
            one.str = block[2];
            one.def = block[3];
            one.ats = block[4];
            one.adf = block[5];
            one.spd = block[6];
            // Effects 48 and 49 are looked up for this level and slot, and feed the same two
            // totals that ordinary quartz fill from their rows.
            if (const MasterQuartzEffect* effect = findMasterQuartzEffect(master, level, slot, 48)) {
                one.stat281 += static_cast<std::int32_t>(effect->values[0]);
            }
            if (const MasterQuartzEffect* effect = findMasterQuartzEffect(master, level, slot, 49)) {
                one.effect206 += static_cast<std::int32_t>(effect->values[0]);
            }
        }
        out.add(one);
    }
}

// The quartz sum must come first, because it clears out. The equipment is then added on top.
void ItemManager::sumEquipmentStats(std::uint32_t character, ItemStatTotals& out) const {
    sumQuartzStats(character, out);
    if (character >= kCharacters) {
        return;
    }
    for (std::uint32_t slot = 0; slot < kEquipSlots; ++slot) {
        ItemStatTotals one;
        getEquipStats(m_area.equipment[character][slot], m_area.battleStyle[character], one);
        out.add(one);
    }
}

// Turns the placeholder magnitudes 999991 to 999993 into battle constants and returns other
// parameters unchanged. For condition 0x10000 and parameter -999992, the row is 48 - 1 = 47, and
// the constant found there is returned negated.
std::int32_t ItemManager::resolveAilmentParam(std::uint32_t condition, std::int32_t parameter,
                                              std::uint32_t character) const {
    (void)character;
    // Widened before the sign change, since the lowest 32-bit value has no positive counterpart.
    const std::int64_t magnitude = parameter < 0 ? -std::int64_t{parameter} : parameter;
    const bool tier = magnitude >= 999991 && magnitude <= 999993;
    for (const AilmentRows& rows : kAilmentRows) {
        if (rows.condition != condition) {
            continue;
        }
        if (!tier) {
            return parameter;
        }
        const MagicTable* magic = m_app.getTables().magic;
        // Without the magic table, a placeholder becomes 0 instead of being used as a huge number.
        const std::int32_t value =
            magic != nullptr ? magic->getBtCalc(rows.baseRow - static_cast<std::int32_t>(999993 - magnitude)) : 0;
        return parameter < 0 ? -value : value;
    }
    // Reached only when the condition has no row above. A placeholder is then logged and handed
    // back as it is.
    if (tier) {
        frameworkLog(6,
                     "状態異常のパラメータに異常な値が入っています。CO_Sなどが間違ってい指定されている可能性。\n"
                     "(condition: 0x%x)(%s)(param:%d)",
                     condition, StatusTable::getAilmentName(condition, 0), parameter);
    }
    return parameter;
}

// Gives the highest value of each stat at level 15, for one quartz or, with kNoItem, for the whole
// master quartz range. Each stat is compared on its own, so the results may come from different
// quartz or blocks.
void ItemManager::getMasterQuartzMaxStats(ItemStatTotals& out, std::uint16_t id) const {
    out = ItemStatTotals();
    const MasterQuartzTable* table = m_app.getTables().masterQuartz;
    if (table == nullptr) {
        return;
    }
    const std::uint16_t first = id == kNoItem ? ItemArea::kMasterQuartzFirst : id;
    const std::uint16_t last = id == kNoItem ? 3648 : id;
    // The counter is wider than the ids, so it can step past the last one without wrapping to 0.
    for (std::uint32_t quartzId = first; quartzId <= last; ++quartzId) {
        const MasterQuartzLevel* top = table->getLevelData(static_cast<std::uint16_t>(quartzId), 15);
        if (top == nullptr) {
            continue;
        }
        // Both blocks feed the same seven fields.
        for (std::uint32_t block = 0; block < 2; ++block) {
            const std::uint16_t* v = top->statusValues + 7 * block;
            std::int32_t* fields[7] = {&out.hp, &out.ep, &out.str, &out.def, &out.ats, &out.adf, &out.spd};
            for (std::uint32_t n = 0; n < 7; ++n) {
                *fields[n] = std::max<std::int32_t>(*fields[n], v[n]);
            }
        }
    }
}

// True if at least one of the given bits is set. Quest 5 is read at byte 5 * 64 + 2 = 322.
bool ItemManager::questHasState(std::uint32_t quest, std::uint8_t bits) const {
    const KX3App::SaveAreas* areas = m_app.getSaveAreas();
    constexpr std::uint32_t kRecordBytes = 64;
    // Checks that the whole 64-byte record fits, not just the byte that is read.
    if (areas == nullptr || (quest + 1) * kRecordBytes > sizeof areas->questRecords) {
        return false;
    }
    // Byte 2 of a quest's record holds its state bits.
    return (areas->questRecords[quest * kRecordBytes + 2] & bits) != 0;
}

// Returns true when a reward that is due is neither among the party's items nor set in a
// character's quartz slots. Flags 1533 and 1525 must both be set before anything is checked.
bool ItemManager::isMasterQuartzRewardMissing() const {
    if (!m_app.checkFlag(1533) || !m_app.checkFlag(1525)) {
        return false;
    }
    struct Reward {
        std::uint16_t quartz;
        bool due;
    };
    // Each quartz is paired with its own condition: bit value 2 in a quest's state, or work value
    // 14 reaching 3 or 6.
    const Reward rewards[] = {{3603, questHasState(5, 2)},
                              {3604, m_app.getWork(14) >= 3},
                              {3605, questHasState(7, 2)},
                              {3606, questHasState(17, 2)},
                              {3607, m_app.getWork(14) >= 6}};
    for (const Reward& reward : rewards) {
        if (!reward.due || getPartyItemCount(reward.quartz) != 0) {
            continue;
        }
        // The search needs somewhere to write the carrier, but only its yes or no answer is used.
        std::uint16_t carrier = 0xFFFF;
        if (!findCharacterWithQuartz(reward.quartz, 255, &carrier)) {
            return true;
        }
    }
    return false;
}
