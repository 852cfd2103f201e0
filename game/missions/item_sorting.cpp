// Putting item lists in display order, taking items away, and merging one
// route's item store into another's.
#include <algorithm>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/help_attach_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/magic_data.h"

namespace {


// One kept entry with its order key: category, sort number, then the place
// in the list, so that equal rows come out in one fixed order (the replay's
// checksums read the inventory).
struct SortKey {
    // Packs the whole order into one integer so that a single compare sorts. Category 192 with
    // sort number 7 at place 2 gives 0x00C0000700000002, which comes before the same pair at place
    // 5.
    std::uint64_t key;
    // The id and the count are copied out of the list, because the list is resized and rewritten
    // before they go back into it.
    std::uint16_t itemId;
    std::uint32_t count;
};

}  // namespace

// Orders by category, then by sort number, and returns -1, 0 or 1. An entry without a table row
// compares as equal to everything, so 0 does not prove that two entries are the same item.
std::int32_t ItemManager::compareItems(const ItemStack& a, const ItemStack& b) const {
    const ItemData* ra = findRow(a.itemId);
    const ItemData* rb = findRow(b.itemId);
    if (ra == nullptr || rb == nullptr) {
        return 0;
    }
    if (ItemRow::category(*ra) != ItemRow::category(*rb)) {
        return ItemRow::category(*ra) < ItemRow::category(*rb) ? -1 : 1;
    }
    if (ItemRow::sortNumber(*ra) != ItemRow::sortNumber(*rb)) {
        return ItemRow::sortNumber(*ra) < ItemRow::sortNumber(*rb) ? -1 : 1;
    }
    return 0;
}

// Returns 0 on success and 13 when memory runs out. A list that already has the wanted size keeps
// its contents, but any real change of size empties every entry, so callers must hold their own
// copy first.
std::int32_t ItemManager::resizeItemList(ItemList& list, std::uint32_t count) const {
    if (count == list.count()) {
        return 0;
    }
    if (list.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        return 13;
    }
    // The array hands out plain storage: every entry starts empty.
    for (ItemStack& entry : list) {
        entry = ItemStack();
    }
    return 0;
}

// Rebuilds the list from a sorted copy. Entries without a table row and entries with a count of 0
// are dropped on the way, so sorting is also what removes used-up items. If the copy cannot be
// allocated, the list stays as it was.
void ItemManager::sortItem(ItemList& list) const {
    Zizuz::PArray<SortKey> kept;
    if (kept.resize(list.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
        frameworkLog(1, "sortItem : no memory to sort %u entries\n", list.count());
        return;
    }
    std::uint32_t n = 0;
    // Each row is looked up once per sort, not once per comparison.
    for (std::uint32_t at = 0; at < list.count(); ++at) {
        const ItemStack& entry = list[at];
        const ItemData* row = findRow(entry.itemId);
        if (row == nullptr) {
            frameworkLog(1, "sortItem : item data(%d) none\n", entry.itemId);
            continue;
        }
        if (entry.count == 0) {
            continue;
        }
        const std::uint64_t key = (std::uint64_t{ItemRow::category(*row)} << 48) |
                                  (std::uint64_t{ItemRow::sortNumber(*row)} << 32) | at;
        kept[n++] = SortKey{key, entry.itemId, entry.count};
    }
    std::sort(kept.begin(), kept.begin() + n, [](const SortKey& a, const SortKey& b) { return a.key < b.key; });
    // The list shrinks only when something was dropped. The entries lost in the resize are still
    // held in the copy.
    if (n != list.count() && resizeItemList(list, n) != 0) {
        frameworkLog(1, "sortItem : no memory for %u entries\n", n);
        return;
    }
    for (std::uint32_t at = 0; at < n; ++at) {
        // Only the id and the count survive a sort. The other two values of each entry go back to
        // 0.
        list[at] = ItemStack{kept[at].itemId, kept[at].count, 0, 0};
    }
}

// Takes up to count pieces of one item. An item that is not held is no error, and the list is
// still sorted when asked.
void ItemManager::subItem(std::uint16_t id, std::uint32_t count, ItemList& list, bool sort) const {
    if (findRow(id) == nullptr) {
        frameworkLog(1, "subItem: t_item [%d] is notfound\n", id);
        return;
    }
    if (ItemStack* entry = findEntry(list, id)) {
        // Stops at 0 instead of wrapping the unsigned count: taking 5 from 3 leaves 0. Without a
        // sort, the entry stays in the list with count 0.
        entry->count = count < entry->count ? entry->count - count : 0;
    }
    if (sort) {
        sortItem(list);
    }
}

// Takes count pieces from each held item of the category, not count pieces in total. With count 2,
// stacks of 5 and 1 become 3 and 0.
void ItemManager::subItemsOfCategory(std::uint8_t category, std::uint32_t count, bool sort) {
    const ItemTable* items = m_app.getTables().item;
    if (items == nullptr) {
        return;
    }
    for (const ItemData& row : items->items) {
        if (!row.used || ItemRow::category(row) != category) {
            continue;
        }
        if (findRow(row.action.id) == nullptr) {
            frameworkLog(1, "subItem: t_item [%d] is notfound\n", row.action.id);
            continue;
        }
        // The entry is looked up afresh for each row, since the sort below can move or remove
        // entries and an older pointer would no longer fit.
        if (ItemStack* entry = findEntry(m_area.partyItems, row.action.id)) {
            entry->count = count < entry->count ? entry->count - count : 0;
        }
        if (sort) {
            sortItem(m_area.partyItems);
        }
    }
}

// Adds the source's entries to the target and leaves the source unchanged. Filter 0 takes every
// entry that is not an item set, 1 takes categories 193 to 195 only, and any other value takes
// whatever has a table row.
void ItemManager::mergeItemList(ItemList& target, const ItemList& source, std::int32_t filter) const {
    for (const ItemStack& entry : source) {
        if (isItemSetId(entry.itemId)) {
            continue;
        }
        if (filter != 0) {
            const ItemData* row = findRow(entry.itemId);
            if (row == nullptr) {
                continue;
            }
            const std::uint8_t category = ItemRow::category(*row);
            if (filter == 1 && (category < 193 || category > 195)) {
                continue;
            }
        }
        // The search sees entries added earlier in this loop, so an id that appears twice in the
        // source ends up in one stack. The sum is made in 64 bits and stops at 0xFFFFFFFF.
        if (ItemStack* held = findEntry(target, entry.itemId)) {
            // No stack maximum here: what two routes gathered stays whole.
            held->count = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::uint64_t{held->count} + entry.count, 0xFFFFFFFFu));
        } else if (target.pushBack(entry) != Zizuz::ZE_RESULT_NO_ERROR) {
            frameworkLog(1, "mergeItemList: no memory for item %d\n", entry.itemId);
        }
    }
    // Newly added entries sit at the end until this sort, which also drops those with no row or no
    // count.
    sortItem(target);
}

// Merges store from into store to. With reassign set, later lookups of from are also pointed at
// to.
void ItemManager::mergeItemStores(std::uint32_t to, std::uint32_t from, bool reassign, std::int32_t filter) {
    if (to > 3 || from > 3 || to == from) {
        return;
    }
    // Both numbers are resolved through sharing first, so two different arguments can still end up
    // as the same store.
    to = sharedStore(to);
    from = sharedStore(from);
    // A save may name a store that is not there.
    if (to > 3 || from > 3) {
        return;
    }
    const auto inUse = static_cast<std::uint32_t>(m_app.getWork(kStoreWork));
    // The save comes before the merge, so that the merge works on up-to-date stores. It happens
    // even when both numbers turn out to be one store.
    saveIntoStore(inUse);
    if (to == from) {
        return;
    }
    mergeItemList(m_area.itemStores[to], m_area.itemStores[from], filter);
    // Money, medals and shardel move only in an unfiltered merge. Each sum is made in 64 bits
    // before it is capped.
    if (filter == 0) {
        m_area.storedVuve[to] = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{m_area.storedVuve[to]} + m_area.storedVuve[from], kMoneyCap));
        m_area.storedMedals[to] = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(std::uint64_t{m_area.storedMedals[to]} + m_area.storedMedals[from], kMoneyCap));
        for (std::uint32_t n = 0; n < ItemArea::kShardelKinds; ++n) {
            m_area.storedShardel[to][n] = static_cast<std::uint32_t>(std::min<std::uint64_t>(
                std::uint64_t{m_area.storedShardel[to][n]} + m_area.storedShardel[from][n], kShardelCap));
        }
    }
    if (!reassign) {
        return;
    }
    // Only stores 0 to 2 have a sharing entry, so store 3 is never redirected.
    if (to <= 2 && from <= 2) {
        m_app.setWork(kSharedStoreWork + from, static_cast<std::int32_t>(to));
    }
    // A reload is needed only if the store in use took part in the merge.
    if (inUse != from && inUse != to) {
        return;
    }
    // Resolved again, because the sharing entry may have just been written.
    const std::uint32_t load = sharedStore(to);
    if (to <= 2 && load > 2) {
        return;
    }
    loadFromStore(load);
}

// Empties exactly the store named, without following its sharing entry, and makes stores 0 to 2
// their own again.
void ItemManager::clearItemStore(std::uint32_t store) {
    if (store > 3) {
        return;
    }
    if (store <= 2) {
        m_app.setWork(kSharedStoreWork + store, static_cast<std::int32_t>(kOwnStore));
    }
    m_area.itemStores[store].reset();
    m_area.storedVuve[store] = 0;
    m_area.storedMedals[store] = 0;
    std::fill(m_area.storedShardel[store], m_area.storedShardel[store] + ItemArea::kShardelKinds, 0u);
}

// Sorts the five effects in place and returns whether any of them moved. An effect without a help
// priority above 0 keeps the limitA it came with.
bool ItemManager::sortEffectsByPriority(MagicData& record) const {
    const ItemHelpTable* help = m_app.getTables().itemHelp;
    // Each slot keeps its place (reserved) and its priority (limitA): the
    // effect's help row's priority when it has one above 0.
    for (std::uint16_t n = 0; n < 5; ++n) {
        MagicEffect& effect = record.effects[n];
        effect.reserved = n;
        const ItemHelpTable::ItemHelpData* row = help != nullptr ? help->getData(effect.type, false) : nullptr;
        if (row != nullptr && row->sub > 0) {
            effect.limitA = row->sub;
        }
    }
    // Priority order, equal priorities (and any slot whose priority reads
    // negative as a signed value) in their slot order.
    const auto before = [](const MagicEffect& a, const MagicEffect& b) {
        const auto pa = static_cast<std::int16_t>(a.limitA);
        const auto pb = static_cast<std::int16_t>(b.limitA);
        if (pa >= 0 && pb >= 0 && pa != pb) {
            return pa < pb;
        }
        return a.reserved < b.reserved;
    };
    bool swapped = false;
    for (std::uint32_t n = 1; n < 5; ++n) {
        for (std::uint32_t k = n; k > 0 && before(record.effects[k], record.effects[k - 1]); --k) {
            std::swap(record.effects[k], record.effects[k - 1]);
            swapped = true;
        }
    }
    if (swapped) {
        const char* name = record.name.c_str();
        frameworkLog(2, "%s: 技効果テーブルを効果優先度順にソートしました。\n", name != nullptr ? name : "");
    }
    return swapped;
}
