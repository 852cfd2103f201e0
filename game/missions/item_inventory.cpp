// Adding to the item lists, the per-item flag words, the uniqueness and
// receiving tests, the owned-item list and the follow-ups of a gain.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/camp/mission_conditions.h"
#include "game/minigames/fishing/fishing_counts.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_tables.h"
#include "game/tables/small_tables.h"
#include "game/title/minigame_record.h"

namespace {

constexpr std::uint32_t kAvailableFlag = 0x20000000u;
// Asked only by hasDlcItemForAbsentCharacter; the other presence tests here use kAvailableFlag.
constexpr std::uint32_t kJoinedFlag = 0x2000000u;
constexpr std::uint32_t kItemGainCondition = 49;

// Both ends belong to the range. These ids never become list entries through add_item, which hands
// them to addShardel.
bool isShardelId(std::uint16_t id) { return id >= ItemManager::kShardelFirst && id <= ItemManager::kShardelLast; }

// The room left below the stack maximum for an entry holding held.
std::uint32_t roomFor(std::uint64_t held, std::uint64_t count, std::uint32_t stackMax) {
    // Held 95 plus 10 with a maximum of 99 leaves room for 4. An entry already at or above the
    // maximum gives 0, because the subtraction must not run below zero in unsigned arithmetic.
    if (held + count <= stackMax) {
        return static_cast<std::uint32_t>(count);
    }
    return held < stackMax ? static_cast<std::uint32_t>(stackMax - held) : 0;
}

// Counts entries, not pieces: a stack of five adds one. Both bounds are inclusive, and passing
// kNoItem as the exception excludes nothing from the ranges used here.
std::uint32_t countInRange(const ItemList& list, std::uint16_t first, std::uint16_t last, std::uint16_t except) {
    std::uint32_t n = 0;
    for (const ItemStack& entry : list) {
        n += entry.itemId >= first && entry.itemId <= last && entry.itemId != except && entry.count > 0 ? 1 : 0;
    }
    return n;
}

}  // namespace

// Returns the number of pieces that fit, which may be less than count, and 0 when nothing is
// added. A dry run gives the same number without changing the list. Shardels are the exception:
// they answer 1 whatever the count, as they have no stack here.
std::uint32_t ItemManager::add_item(std::uint16_t id, std::uint32_t count, ItemList& list, bool dryRun, bool notify,
                                    bool reportMissing) {
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        if (reportMissing && id != kNoItem) {
            frameworkLog(1, "add_item( %d ): itemdata is not found\n", id);
        }
        return 0;
    }
    if (isShardelId(id)) {
        if (!dryRun) {
            addShardel(id - kShardelFirst, count);
        }
        return 1;
    }
    ItemStack* entry = findEntry(list, id);
    // A script may pass 0xFFFFFFFF: the sum is taken in 64 bits before the cap.
    const std::uint32_t amount = roomFor(entry != nullptr ? entry->count : 0, count, row->stackMax);
    if (dryRun || amount == 0) {
        return amount;
    }
    // An existing entry grows in place, so adding doesn't create a second entry for an id.
    if (entry != nullptr) {
        entry->count += amount;
    } else if (list.pushBack(ItemStack{id, amount, 0, 0}) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "add_item( %d ): no memory for the list\n", id);
        return 0;
    }
    // Set even when notify is off, so building a list with buildOwnedItemList also marks its worn
    // items as obtained.
    m_app.setItemObtained(id);
    // Must come after the list has changed, because the follow-ups count what the party owns and
    // would otherwise miss the new item.
    if (notify) {
        onItemAcquired(row, id, amount);
        m_app.getMissionTracker().setCondValue(kItemGainCondition, id);
    }
    return amount;
}

// Adds one item or all members of a set. When out is given it receives the member that blocks a
// set, and it stays kNoItem if none does. For a set, the result is that of the last member added.
std::uint32_t ItemManager::addItemOrSet(std::uint16_t id, std::uint32_t count, ItemList& list, bool sort, bool notify,
                                        bool reportMissing, std::uint16_t* out) {
    if (out != nullptr) {
        *out = kNoItem;
    }
    if (count == 0) {
        return 0;
    }
    std::uint32_t result = 0;
    if (!isItemSetId(id)) {
        result = add_item(id, count, list, false, notify, reportMissing);
    } else {
        const ItemTable* items = m_app.getTables().item;
        const ItemSetData* set = items != nullptr ? items->findItemSet(id) : nullptr;
        if (set == nullptr) {
            return 0;
        }
        if (out != nullptr) {
            // All or nothing: the first member that would add nothing is named.
            for (std::uint32_t n = 0; n < set->itemIds.count(); ++n) {
                const std::uint16_t member = set->itemIds[n];
                // Shardels take no room in the list, so they can't block a set.
                if (isShardelId(member)) {
                    continue;
                }
                const ItemData* row = findRow(member);
                const ItemStack* entry = findEntry(list, member);
                const std::uint64_t wanted = std::uint64_t{count} * set->counts[n];
                // A member blocks the set only if it has no row or no room at all; one that fits
                // partly passes. Each member is compared with the list as it stands before the set
                // is added.
                if (row == nullptr || roomFor(entry != nullptr ? entry->count : 0, wanted, row->stackMax) == 0) {
                    *out = member;
                    return 0;
                }
            }
        }
        // Each member's own count, once: the count argument does not multiply it.
        for (std::uint32_t n = 0; n < set->itemIds.count(); ++n) {
            result = add_item(set->itemIds[n], set->counts[n], list, false, notify, reportMissing);
        }
    }
    if (sort) {
        sortItem(list);
    }
    return result;
}

std::uint32_t ItemManager::addPartyItem(std::uint16_t id, std::uint32_t count, bool sort, bool reportMissing,
                                        std::uint16_t* out) {
    return addItemOrSet(id, count, m_area.partyItems, sort, true, reportMissing, out);
}

void ItemManager::addItemsOfCategory(std::uint8_t category, std::uint32_t count, bool sort) {
    const ItemTable* items = m_app.getTables().item;
    if (items == nullptr || count == 0) {
        return;
    }
    // Adds without sorting in the loop, since one sort at the end serves all the rows.
    for (const ItemData& row : items->items) {
        if (row.used && ItemRow::category(row) == category) {
            (void)addItemOrSet(row.action.id, count, m_area.partyItems, false, true, true);
        }
    }
    if (sort) {
        sortItem(m_area.partyItems);
    }
}

void ItemManager::setItemInfoFlags(std::uint16_t id, std::uint32_t bits) {
    if (m_area.itemInfoCount >= ItemArea::kItemInfoCapacity) {
        frameworkLog(6, "セーブできるアイテム情報数を超えました。%d/%d", static_cast<int>(m_area.itemInfoCount),
                     static_cast<int>(ItemArea::kItemInfoCapacity));
        return;
    }
    for (std::uint32_t n = 0; n < m_area.itemInfoCount; ++n) {
        if (m_area.itemInfoFlags[n].itemId == id) {
            // New bits join the old ones and an id keeps a single entry: bits 1 and later 4 give
            // 5. Nothing is cleared here.
            m_area.itemInfoFlags[n].bits |= bits;
            return;
        }
    }
    m_area.itemInfoFlags[m_area.itemInfoCount++] = {id, bits};
}

bool ItemManager::testItemInfoFlags(std::uint16_t id, std::uint32_t bits) const {
    for (std::uint32_t n = 0; n < m_area.itemInfoCount; ++n) {
        if (m_area.itemInfoFlags[n].itemId == id) {
            // One common bit is enough: asking for 5 succeeds on an entry that holds just 4. An id
            // without an entry answers false.
            return (m_area.itemInfoFlags[n].bits & bits) != 0;
        }
    }
    return false;
}

// A set is unique only when all its members are, so a single ordinary item makes the whole set
// ordinary.
bool ItemManager::isUniqueItem(std::uint16_t id) const {
    if (isItemSetId(id)) {
        const ItemTable* items = m_app.getTables().item;
        const ItemSetData* set = items != nullptr ? items->findItemSet(id) : nullptr;
        if (set == nullptr) {
            return false;
        }
        for (std::uint16_t member : set->itemIds) {
            if (!isUniqueItem(member)) {
                return false;
            }
        }
        return true;
    }
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        return false;
    }
    // One of three grounds suffices: the flag, an owner that is a character, or a stack of one.
    // Special owner values such as 0xFFFF lie above the character range and don't count.
    return (row->action.flags & ItemRow::kUniqueFlag) != 0 || ItemRow::owner(*row) < kCharacters ||
           row->stackMax == 1;
}

// Tests whether one more piece may be given. A set passes only if each member passes by itself.
// ownerPresent also demands that the item's character is available, and stackLimit that the stack
// isn't full.
bool ItemManager::canReceiveItem(std::uint16_t id, bool ownerPresent, bool stackLimit) const {
    if (id == kNoItem) {
        return false;
    }
    if (isItemSetId(id)) {
        const ItemTable* items = m_app.getTables().item;
        const ItemSetData* set = items != nullptr ? items->findItemSet(id) : nullptr;
        if (set == nullptr) {
            return false;
        }
        for (std::uint16_t member : set->itemIds) {
            if (!canReceiveItem(member, ownerPresent, stackLimit)) {
                return false;
            }
        }
        return true;
    }
    const ItemData* row = findRow(id);
    if (row == nullptr) {
        return false;
    }
    const std::uint16_t owner = ItemRow::owner(*row);
    if (ownerPresent && owner < kCharacters && !m_app.check_menu_chr_flag(owner, kAvailableFlag, -1)) {
        return false;
    }
    const std::uint32_t held = getPartyItemCount(id);
    const std::uint32_t equipped = countEquipped(id, false);
    // kNoItem from countEquipped is no count and must not win the comparison. The larger of the
    // two numbers is used, not their sum: a unique item that is worn but not in the list gives 1
    // and is refused.
    const std::uint32_t larger = equipped != kNoItem && equipped > held ? equipped : held;
    return (!isUniqueItem(id) || larger == 0) && (!stackLimit || larger < row->stackMax);
}

bool ItemManager::isPresentInRoute(std::uint32_t character) const {
    if (character >= kCharacters) {
        return false;
    }
    const auto id = static_cast<std::uint16_t>(character);
    // In infinity mode party membership is ignored and the menu flag alone decides; otherwise
    // either one will do.
    if (m_app.isInfinityActive()) {
        return m_app.check_menu_chr_flag(id, kAvailableFlag, -1);
    }
    return m_app.isPartyMember(id) || m_app.check_menu_chr_flag(id, kAvailableFlag, -1);
}

// Starts from a copy of the party's items and adds what is worn, so the party's own list isn't
// altered. A negative character means all of them. The stack maximum applies here too, so worn
// pieces beyond it don't raise the count.
void ItemManager::buildOwnedItemList(ItemList& out, bool sort, bool presentOnly, std::int32_t character) {
    if (out.assign(m_area.partyItems) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "buildOwnedItemList: no memory for the list\n");
        return;
    }
    const std::uint32_t first = character < 0 ? 0 : static_cast<std::uint32_t>(character);
    // A character number beyond the range gives a last that isn't above first, so the loop does
    // nothing instead of reading past the arrays.
    const std::uint32_t last = character < 0 ? kCharacters : std::min<std::uint32_t>(first + 1, kCharacters);
    for (std::uint32_t chr = first; chr < last; ++chr) {
        if (presentOnly && !isPresentInRoute(chr)) {
            continue;
        }
        for (std::uint16_t item : m_area.equipment[chr]) {
            // Added with notify off. onItemAcquired itself calls buildOwnedItemList, so notifying
            // from here would make the two call each other without end.
            if (item != kNoItem) {
                (void)add_item(item, 1, out, false, false, false);
            }
        }
        for (std::uint16_t item : m_area.quartz[chr]) {
            if (item != kNoItem) {
                (void)add_item(item, 1, out, false, false, false);
            }
        }
    }
    // Added whatever character or presentOnly asks for, because this equipment belongs to no
    // single character's slots.
    for (std::uint16_t item : m_area.vardanEquipment) {
        if (item != kNoItem) {
            (void)add_item(item, 1, out, false, false, false);
        }
    }
    if (sort) {
        sortItem(out);
    }
}

void ItemManager::onItemAcquired(const ItemData* row, std::uint16_t id, std::uint32_t count) {
    if (row == nullptr) {
        return;
    }
    (void)id;
    MissionMgr& missions = m_app.getMissionTracker();
    switch (ItemRow::category(*row)) {
        case 132: {
            const NoteBookTable* books = m_app.getTables().noteBook;
            std::uint32_t listed = 0;
            std::uint32_t held = 0;
            for (std::uint32_t n = 0; books != nullptr && n < books->books.count(); ++n) {
                const BookData& book = books->books[n];
                // Only books marked as collected enter the total. One counts as held if it is in
                // the party's items or in one of the three stores, and the search stops at the
                // first find.
                if (book.collected == 0) {
                    continue;
                }
                ++listed;
                bool has = getPartyItemCount(book.itemId) > 0;
                for (std::uint32_t store = 0; !has && store < 3; ++store) {
                    has = getItemCount(book.itemId, m_area.itemStores[store]) > 0;
                }
                held += has ? 1 : 0;
            }
            if (held == listed) {
                m_app.unlockTrophy(10);
            }
            if (held != 0 && listed != 0) {
                // Multiplied before dividing, as the integer quotient would otherwise be 0 until
                // all are held: 7 of 30 gives 23. The test above also keeps the divisor from being
                // 0.
                notifyMissionEvent(missions, 24, static_cast<std::int32_t>(held * 100 / listed));
            }
            break;
        }
        case 134:
            if (KX3App::SaveAreas* areas = m_app.getSaveAreas()) {
                MinigameRecord(areas->cardDecks).addCardFlags(ItemRow::kindByte(*row), 1);
            }
            break;
        case 135:
            // Reports the amount just gained rather than a total. The cap keeps a huge count from
            // turning negative in the signed argument.
            notifyMissionEventAdd(missions, 42, static_cast<std::int32_t>(std::min<std::uint32_t>(count, 0x7FFFFFFF)));
            break;
        case 200: {
            ItemList owned;
            buildOwnedItemList(owned, false, false, -1);
            // Worn quartz count as well, for all characters, present or not. The result is the
            // number of different ids held from this range, so duplicates don't help towards the
            // six.
            const std::uint32_t n = countInRange(owned, 4148, 4159, kNoItem);
            if (n >= 6) {
                m_app.unlockTrophy(14);
            }
            if (!m_app.checkFlag(826)) {
                notifyMissionEvent(missions, 3, static_cast<std::int32_t>(n));
            }
            break;
        }
        case 201: {
            ItemList owned;
            buildOwnedItemList(owned, false, false, -1);
            // The range has 80 ids, and 3640 is left out, so 55 of the remaining 79 are enough for
            // the trophy.
            if (countInRange(owned, 3570, 3649, 3640) > 54) {
                m_app.unlockTrophy(13);
            }
            updateMasterQuartzMission();
            break;
        }
        case 221:
            updateFishCollectionAchievement(m_app);
            break;
        default:
            break;
    }
}

void ItemManager::updateMasterQuartzMission() {
    // While a batch is open the work is put off and just noted as pending, so many level changes
    // in a row don't each repeat the passes below.
    if (m_masterBatchDepth != 0) {
        m_masterMissionPending = true;
        return;
    }
    // Every level change asks again: one pass over the party's items and one
    // over the present characters' slots gather what is carried (ids times
    // characters would be 400,000 checks a call).
    constexpr std::uint16_t kFirst = ItemArea::kMasterQuartzFirst;
    constexpr std::uint32_t kCount = ItemArea::kMasterQuartzCount;
    // Valid only after isMaster has accepted the id; a smaller id would wrap to a huge index.
    const auto index = [](std::uint16_t id) { return static_cast<std::uint32_t>(id - kFirst); };
    const auto isMaster = [](std::uint16_t id) { return id >= kFirst && id < kFirst + kCount; };
    bool carried[kCount] = {};
    bool listed[kCount] = {};
    for (const ItemStack& entry : m_area.partyItems) {
        // The first entry of an id is the one its count reads.
        if (isMaster(entry.itemId) && !listed[index(entry.itemId)]) {
            listed[index(entry.itemId)] = true;
            carried[index(entry.itemId)] = entry.count > 0 && findRow(entry.itemId) != nullptr;
        }
    }
    for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
        // Stricter than the trophy count in onItemAcquired: a quartz set on a character who isn't
        // present doesn't count for the level.
        if (!isPresentInRoute(chr)) {
            continue;
        }
        for (std::uint16_t id : m_area.quartz[chr]) {
            if (isMaster(id)) {
                carried[index(id)] = true;
            }
        }
    }
    // Stays -1 when nothing is carried, which keeps that case apart from a carried quartz of level
    // 0.
    std::int32_t highest = -1;
    for (std::uint32_t n = 0; n < kCount; ++n) {
        if (carried[n]) {
            highest = std::max<std::int32_t>(highest, m_area.masterQuartzRecords[n].level);
        }
    }
    ::updateMasterQuartzMission(m_app.getMissionTracker(), highest);
}

bool ItemManager::hasDlcItemForAbsentCharacter(std::int32_t dlc) const {
    if (dlc == kNoItem) {
        return false;
    }
    const DlcTable* table = m_app.getTables().dlc;
    const DlcTable::Record* row = table != nullptr ? table->find(dlc) : nullptr;
    if (row == nullptr) {
        return true;
    }
    bool present[kCharacters] = {};
    for (std::uint32_t chr = 0; chr < kCharacters; ++chr) {
        const auto id = static_cast<std::uint16_t>(chr);
        // The available flag counts only in infinity mode here, unlike in isPresentInRoute, while
        // the joined flag counts in both modes.
        present[chr] = m_app.isPartyMember(id) || m_app.check_menu_chr_flag(id, kJoinedFlag, -1) ||
                       (m_app.isInfinityActive() && m_app.check_menu_chr_flag(id, kAvailableFlag, -1));
    }
    for (const auto& bonus : row->items) {
        const ItemData* item = findRow(static_cast<std::uint16_t>(bonus.item));
        if (item == nullptr) {
            continue;
        }
        const std::uint16_t owner = ItemRow::owner(*item);
        // 0xFFFF means no owner and is passed over. The range is tested before present is read,
        // because special owner values would index far beyond the array.
        if (owner != 0xFFFF && (owner >= kCharacters || !present[owner])) {
            return true;
        }
    }
    return false;
}

// Tells whether some member's third value differs from its count. A third of 0 means none is
// given: counts 1 and 2 with thirds 0 and 5 answer true, with thirds 0 and 2 false.
bool ItemManager::hasCountRange(const ItemSetData* set) {
    if (set == nullptr) {
        return false;
    }
    // The two arrays may differ in length, so only the pairs present in both are compared.
    const std::uint32_t n = std::min(set->counts.count(), set->thirds.count());
    for (std::uint32_t k = 0; k < n; ++k) {
        if (set->thirds[k] != 0 && set->thirds[k] != set->counts[k]) {
            return true;
        }
    }
    return false;
}
