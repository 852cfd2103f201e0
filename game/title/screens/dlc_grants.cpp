/*
 * Checks and hands out the bonus items in a DLC's table row. canGrantDlcItems() compares what the
 * party holds plus the bonus with each item's limit and changes nothing; grantDlcItems() adds the
 * entries without asking about limits, so the check has to come first. Both skip the same entries,
 * those with the no-item id and those without item data, and so agree on what the bonus consists
 * of.
 */
#include "game/title/screens/dlc_grants.h"

#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/small_tables.h"

namespace {

constexpr std::uint16_t kNoBonusItem = 9999;
constexpr std::uint16_t kFirstShardel = 310;
constexpr std::uint16_t kLastShardel = 317;
constexpr std::uint16_t kBasicShardel = 318;
constexpr std::uint32_t kBasicShardelKinds = 7;
constexpr std::int32_t kAllBasicShardel = 254;
constexpr std::uint64_t kShardelLimit = 99999;

const DlcTable::Record* findRow(const KX3App& app, std::int32_t dlc) {
    const DlcTable* table = app.getTables().dlc;
    return table != nullptr ? table->find(dlc) : nullptr;
}

// The id picks the counter. 310 to 317 are Shardel kinds 0 to 7, so id 312 reads kind 2: with
// 99,990 held a bonus of 9 just fits and 10 does not. 318 adds to kinds 0 to 6 at once, so one
// full kind is enough to refuse it. The 64-bit count keeps the sum from wrapping.
bool fits(const ItemManager& items, std::uint16_t id, std::uint64_t count, const ItemData& row) {
    if (id >= kFirstShardel && id <= kLastShardel) {
        return items.getShardel(id - kFirstShardel) + count <= kShardelLimit;
    }
    if (id == kBasicShardel) {
        for (std::uint32_t kind = 0; kind < kBasicShardelKinds; ++kind) {
            if (items.getShardel(kind) + count > kShardelLimit) {
                return false;
            }
        }
        return true;
    }
    return items.getPartyItemCount(id) + count <= row.stackMax;
}

}  // namespace

bool canGrantDlcItems(const KX3App& app, std::int32_t dlc, char* nameOut, std::uint32_t capacity) {
    const DlcTable::Record* row = findRow(app, dlc);
    const ItemManager* items = app.getItemManager();
    if (row == nullptr || items == nullptr) {
        return false;
    }
    for (const auto& bonus : row->items) {
        const auto id = static_cast<std::uint16_t>(bonus.item);
        const ItemData* item = id != kNoBonusItem ? items->getItemData(id) : nullptr;
        if (item == nullptr) {
            continue;
        }
        if (!fits(*items, id, static_cast<std::uint16_t>(bonus.count), *item)) {
            // The name is written only when a limit is hit; a missing row or item manager returns
            // false with nameOut untouched.
            if (nameOut != nullptr && capacity != 0) {
                std::snprintf(nameOut, capacity, "%s", item->action.name.c_str() != nullptr ? item->action.name.c_str() : "");
            }
            return false;
        }
    }
    return true;
}

std::int32_t grantDlcItems(KX3App& app, std::int32_t dlc, DlcGrantList& granted) {
    // Emptied before the first exit, so a caller that gets -1 does not read the list of an earlier
    // grant.
    granted.count = 0;
    const DlcTable::Record* row = findRow(app, dlc);
    ItemManager* items = app.getItemManager();
    if (row == nullptr || items == nullptr) {
        return -1;
    }
    for (const auto& bonus : row->items) {
        const auto id = static_cast<std::uint16_t>(bonus.item);
        const auto count = static_cast<std::uint16_t>(bonus.count);
        if (id == kNoBonusItem || items->getItemData(id) == nullptr) {
            continue;
        }
        if (id >= kFirstShardel && id <= kLastShardel) {
            items->addShardel(id - kFirstShardel, count);
        } else if (id == kBasicShardel) {
            items->addShardel(kAllBasicShardel, count);
        } else {
            (void)items->addPartyItem(id, count, true, true);
        }
        // Twenty bonus entries, twenty places.
        granted.ids[granted.count] = id;
        granted.counts[granted.count] = count;
        ++granted.count;
    }
    return 0;
}
