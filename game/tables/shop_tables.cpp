/*
 * Loads the trade and shop tables and works out which items a shop can offer at the moment. The
 * constructors read the rows into arrays and build the lookup indexes once these are filled. A
 * shop row is tested against the application's flags, obtained and held items and recipe words,
 * and both the item listing and the weighted bargain draw rely on that test. Given a record list,
 * those two collect the shop's rows without testing them. The second bargain draw takes its
 * candidates from the application's item records instead of the shop rows.
 */
#include "game/tables/shop_tables.h"

#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/tables/infinity_item_data.h"
#include "game/tables/item_table.h"

namespace {

// Upper limit for one row's weight. Zero and negative weights pass the cap unchanged and are left
// out later by the draw.
constexpr std::int16_t kWeightCap = 10000;

bool inBargainSlots(const KX3App* app, std::uint16_t item, std::uint32_t first, std::uint32_t count) {
    // The range excludes its end: first 6 with count 10 covers slots 6 to 15.
    for (std::uint32_t slot = first; slot < first + count; ++slot) {
        if (app->getBargainSlot(slot) == item) {
            return true;
        }
    }
    return false;
}

}  // namespace

TradeTable::TradeTable() {
    LoadTableData("t_trade");
    // Sized by all rows of the table, not by kind, because each record is stored at its own row
    // index. A skipped row therefore leaves a gap whose used stays false, which lookups have to
    // respect.
    resizeRecords(trades, rowCount());
    TableRowReader rows(*this, "TradeTable");
    while (rows.next()) {
        if (rows.rowIndex() >= trades.count() || !tableKindMatches(rows.kind(), "trade")) {
            continue;
        }
        TradeData& r = trades[rows.rowIndex()];
        r.used = true;
        r.id = rows.u16();
        r.productId = rows.u16(9999);
        r.price = rows.i32();
        for (Pair& p : r.materials) {
            p.itemId = rows.u16(9999);
            p.count = rows.u16();
        }
        for (Pair& p : r.returns) {
            p.itemId = rows.u16(9999);
            p.count = rows.u16();
        }
    }
    releaseBuffer();
    indexRecordsById(trades, tradesIndex);
    // Unused records get the key -1, which no 16-bit product id can equal, so a gap is not
    // mistaken for product 0.
    indexRecords(trades, productsIndex, [](const TradeData& r) { return r.used ? std::int64_t{r.productId} : -1; });
}

const TradeTable::TradeData* TradeTable::find(std::uint16_t id) const { return findRecordById(trades, tradesIndex, id); }

const TradeTable::TradeData* TradeTable::findByProduct(std::uint16_t itemId) const {
    // The predicate repeats the rule by which productsIndex was keyed; change both together.
    return findIndexedRecord(trades, productsIndex, itemId,
                             [itemId](const TradeData& r) { return r.used && r.productId == itemId; });
}

ShopTable::ShopTable() {
    LoadTableData("t_shop");
    resizeRecords(goods, kindRows(*this, "ShopGoods"));
    resizeRecords(shops, kindRows(*this, "ShopTitle"));
    resizeRecords(conversions, kindRows(*this, "ShopConv"));
    resizeRecords(shopItems, kindRows(*this, "ShopItem"));
    resizeRecords(pointItems, kindRows(*this, "FPointItem"));
    // One counter per kind: records are packed in file order here, unlike the trades, which sit at
    // their row index.
    std::uint32_t next[5] = {};
    TableRowReader rows(*this, "ShopTable");
    while (rows.next()) {
        const char* kind = rows.kind();
        if (tableKindMatches(kind, "ShopGoods")) {
            ShopGoodsData* r = takeRecord(goods, next[0]);
            if (r == nullptr) {
                // A row beyond its kind's count is logged and skipped, and reading goes on, so
                // later rows of other kinds still load.
                logTableOverCount("ShopTable");
                continue;
            }
            r->used = true;
            r->kind = rows.u8();
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
        } else if (tableKindMatches(kind, "ShopTitle")) {
            ShopTitleData* r = takeRecord(shops, next[1]);
            if (r == nullptr) {
                logTableOverCount("ShopTable");
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->kind = rows.u8();
            r->convId = rows.u16();
            for (std::uint16_t& v : r->values) {
                v = rows.u16();
            }
        } else if (tableKindMatches(kind, "ShopConv")) {
            ShopConvData* r = takeRecord(conversions, next[2]);
            if (r == nullptr) {
                logTableOverCount("ShopTable");
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            for (std::int32_t& v : r->rates) {
                v = rows.i32();
            }
        } else if (tableKindMatches(kind, "ShopItem")) {
            ShopItemData* r = takeRecord(shopItems, next[3]);
            if (r == nullptr) {
                logTableOverCount("ShopTable");
                continue;
            }
            r->used = true;
            r->shopId = rows.u16();
            r->itemId = rows.u16(kNoItem);
            r->group = rows.u16();
            r->link = rows.u16();
            r->kind = rows.u8();
            r->hideFlag1 = rows.u16();
            r->hideFlag2 = rows.u16();
            r->recipeIndex = rows.u16(0xFFFF);
            r->weight = rows.i16();
            if (r->weight > kWeightCap) {
                // Logged before the assignment below, so the message shows the weight from the
                // file.
                frameworkLog(1, "ShopTable(): the bargain weight %d of item %u is capped at %d.\n", r->weight,
                             r->itemId, kWeightCap);
                r->weight = kWeightCap;
            }
        } else if (tableKindMatches(kind, "FPointItem")) {
            FPointItemData* r = takeRecord(pointItems, next[4]);
            if (r == nullptr) {
                logTableOverCount("ShopTable");
                continue;
            }
            r->used = true;
            r->id = rows.u16();
            r->itemId = rows.u16();
            r->price = rows.u16();
            r->value1 = rows.u16();
            r->value2 = rows.u16();
            r->soldFlag = rows.u16();
        }
    }
    releaseBuffer();
    indexRecordsById(shops, shopsIndex);
    indexRecordsById(conversions, conversionsIndex);
    // Keyed by itemId, not by the record's own id, because findPointItem looks records up by item.
    indexRecords(pointItems, pointItemsIndex, [](const FPointItemData& r) { return r.used ? std::int64_t{r.itemId} : -1; });
}

const ShopTitleData* ShopTable::findShop(std::uint16_t id) const { return findRecordById(shops, shopsIndex, id); }

const ShopGoodsData* ShopTable::findGoods(std::uint8_t kind) const {
    for (const ShopGoodsData& r : goods) {
        if (r.used && r.kind == kind) {
            return &r;
        }
    }
    return nullptr;
}

const ShopConvData* ShopTable::findConv(std::uint16_t id) const { return findRecordById(conversions, conversionsIndex, id); }

const FPointItemData* ShopTable::findPointItem(std::uint16_t itemId) const {
    return findIndexedRecord(pointItems, pointItemsIndex, itemId,
                             [itemId](const FPointItemData& r) { return r.used && r.itemId == itemId; });
}

const ShopItemData* ShopTable::findShopItem(std::uint16_t shopId, std::uint16_t itemId) const {
    // A shop without a title record yields null even if item rows name it. Otherwise the first
    // matching row in file order wins, whether or not the item is available now.
    if (findShop(shopId) == nullptr) {
        return nullptr;
    }
    for (const ShopItemData& r : shopItems) {
        if (r.used && r.shopId == shopId && r.itemId == itemId) {
            return &r;
        }
    }
    return nullptr;
}

bool ShopTable::isShopItemAvailable(const ShopItemData& r, const KX3App* app, const KX3App::ItemListEntry* list,
                                    std::uint32_t listCount, bool trade) const {
    if (app == nullptr) {
        return false;
    }
    // In an ordinary row link is a flag that must be set, with 0 meaning no condition. In an
    // include row getShopItemData uses the same field as a shop id.
    if (r.link != 0 && !app->checkFlag(r.link)) {
        return false;
    }
    std::uint16_t item = r.itemId;
    // In trade mode the row's itemId is a trade id. The tests below must look at the product the
    // player would receive, so it is swapped in here; a missing trade or one without a product
    // makes the row unavailable.
    if (trade) {
        const TradeTable* trades = app->getTradeTable();
        const TradeTable::TradeData* t = trades != nullptr ? trades->find(item) : nullptr;
        if (t == nullptr || t->productId == kNoItem) {
            return false;
        }
        item = t->productId;
    }
    // Kind 2 disappears once the item counts as obtained, while kind 3 is hidden just as long as
    // the passed list holds some of it. The caller's list thus decides the result for kind 3.
    if (r.kind == 2 && app->isItemObtained(item)) {
        return false;
    }
    if (r.kind == 3 && KX3App::getItemCount(item, list, listCount) != 0) {
        return false;
    }
    if ((r.hideFlag1 != 0 && app->checkFlag(r.hideFlag1)) || (r.hideFlag2 != 0 && app->checkFlag(r.hideFlag2))) {
        return false;
    }
    // Recipe words are consulted for indexes 0 to 47. Anything larger, such as 0xFFFF, has no
    // recipe condition and is available at this point.
    if (r.recipeIndex > 47) {
        return true;
    }
    const std::uint32_t groups = app->expandWorkMask(static_cast<std::uint32_t>(app->getWork(92)));
    std::uint32_t bits = 0;
    // The bits do not map in order, so a plain shift cannot replace these lines. Groups 5 gives
    // 0x2000 | 0x4000 = 0x6000, and a recipe word of 0x4000 then hides the row. With groups 0 the
    // mask is empty and the row stays available.
    bits |= (groups & 1u) != 0 ? 0x2000u : 0u;
    bits |= (groups & 2u) != 0 ? 0x1000u : 0u;
    bits |= (groups & 4u) != 0 ? 0x4000u : 0u;
    return (app->getRecipeWord(r.recipeIndex) & bits) == 0;
}

void ShopTable::getShopItemData(std::uint16_t shopId, std::uint16_t group, Zizuz::PArray<std::uint16_t>& itemIds,
                                const KX3App* app, ShopItemRecordList* records, bool trade, std::uint32_t depth) const {
    // Stops shops that include each other in a circle; what was gathered up to here is kept.
    if (depth >= kMaxDepth) {
        frameworkLog(1, "ShopTable::getShopItemData 階層が深すぎるようです。\n");
        return;
    }
    // Just the outermost call clears the outputs, because nested calls append to the same lists.
    // The title check is also limited to it, so an included shop needs item rows but no title
    // record.
    if (depth == 0) {
        itemIds.reset();
        if (records != nullptr) {
            records->records.reset();
        }
        if (findShop(shopId) == nullptr) {
            return;
        }
    }
    std::uint32_t first = 0;
    // Finds the start of the shop's run of rows. The loop below ends at the first row of another
    // shop, so a shop's rows must be adjacent in the table; later separate ones would not be
    // listed.
    while (first < shopItems.count() && !(shopItems[first].used && shopItems[first].shopId == shopId)) {
        ++first;
    }
    if (first == shopItems.count() || app == nullptr) {
        return;
    }
    KX3App::ItemListEntry list[KX3App::kHeldItemCapacity];
    const std::uint32_t listCount = app->getItemList(list, KX3App::kHeldItemCapacity, 1, 0, 0xFFFF);
    for (std::uint32_t i = first; i < shopItems.count() && shopItems[i].used && shopItems[i].shopId == shopId; ++i) {
        const ShopItemData& r = shopItems[i];
        // Group 9999 accepts all groups. Nested calls pass it, so an include brings in the whole
        // other shop regardless of the group asked for.
        if (group != 9999 && r.group != group) {
            continue;
        }
        if (r.itemId == ShopItemData::kInclude) {
            // A caller that collects records with expand 0 gets the include row itself. In the
            // other cases its place is taken by the rows of the shop named in link.
            if (records != nullptr && records->expand == 0) {
                records->records.pushBack(r);
                itemIds.pushBack(ShopItemData::kInclude);
            } else {
                getShopItemData(r.link, 9999, itemIds, app, records, trade, depth + 1);
            }
        } else if (records != nullptr) {
            // Both lists grow together, so an index into itemIds also fits records. Availability
            // is left to the caller in this mode.
            records->records.pushBack(r);
            itemIds.pushBack(r.itemId);
        } else if (isShopItemAvailable(r, app, list, listCount, trade)) {
            itemIds.pushBack(r.itemId);
        }
    }
}

std::uint16_t ShopTable::pickBargainItem(std::uint16_t shopId, const KX3App* app, ShopItemRecordList* records) const {
    if (records != nullptr) {
        records->records.reset();
    }
    const ShopTitleData* shop = findShop(shopId);
    // Only shops of kind 9 have a bargain draw. The record list was cleared before this test, so a
    // refused call leaves it empty rather than stale.
    if (shop == nullptr || shop->kind != 9 || app == nullptr) {
        return kNoItem;
    }
    KX3App::ItemListEntry list[KX3App::kHeldItemCapacity];
    const std::uint32_t listCount = app->getItemList(list, KX3App::kHeldItemCapacity, 1, 0, 0xFFFF);
    std::uint32_t total = 0;
    bool any = false;
    for (const ShopItemData& r : shopItems) {
        if (!r.used || r.shopId != shopId) {
            continue;
        }
        if (records != nullptr) {
            records->records.pushBack(r);
            continue;
        }
        // The second pass must apply the same conditions as this one. If they differed, total
        // would not match the running sum and the draw could miss or favour rows.
        if (r.weight > 0 && !inBargainSlots(app, r.itemId, 0, KX3App::kBargainSlotCount) &&
            isShopItemAvailable(r, app, list, listCount, false)) {
            total += static_cast<std::uint32_t>(r.weight);
            any = true;
        }
    }
    // Collecting records never draws an item. Without an eligible row total is 0, and returning
    // here keeps it out of the modulo below.
    if (records != nullptr || !any) {
        return kNoItem;
    }
    const std::uint32_t draw = randomUint() % total;
    std::uint32_t sum = 0;
    for (const ShopItemData& r : shopItems) {
        if (!r.used || r.shopId != shopId || r.weight <= 0 || inBargainSlots(app, r.itemId, 0, KX3App::kBargainSlotCount) ||
            !isShopItemAvailable(r, app, list, listCount, false)) {
            continue;
        }
        sum += static_cast<std::uint32_t>(r.weight);
        // Weights 30, 50 and 20 give total 100 and running sums 30, 80 and 100. A draw of 79 picks
        // the second row and 80 the third, so each row owns as many draws as its weight.
        if (sum > draw) {
            return r.itemId;
        }
    }
    return kNoItem;
}

std::uint16_t ShopTable::pickInfinityBargainItem(const KX3App* app, const ItemTable* items,
                                                 ShopItemRecordList* records) const {
    if (records != nullptr) {
        records->records.reset();
    }
    if (app == nullptr) {
        return kNoItem;
    }
    std::uint32_t recordCount = 0;
    const InfinityItemData* records0 = app->getItemRecords(&recordCount);
    if (records0 == nullptr || recordCount == 0) {
        return kNoItem;
    }
    std::int32_t rank = app->getItemRank();
    // Clamped to 0 to 5 because rank bounds the index into rankValues below.
    rank = rank < 0 ? 0 : (rank > 5 ? 5 : rank);
    Zizuz::PArray<std::uint16_t> candidates;
    for (std::uint32_t i = 0; i < recordCount; ++i) {
        const InfinityItemData& r = records0[i];
        if (r.flags == 0 || (r.flags & 0x1008u) != 0 || KX3App::isItemSetId(r.itemId)) {
            continue;
        }
        bool ranked = false;
        // Ranks add up: at rank 2 a nonzero value at index 0, 1 or 2 qualifies the item, while one
        // with a value just at index 3 is left out.
        for (std::int32_t k = 0; k <= rank; ++k) {
            ranked = ranked || r.rankValues[k] != 0;
        }
        if (!ranked) {
            continue;
        }
        if ((r.flags & 0x33u) != 0 && items != nullptr) {
            const ItemData* item = items->find(r.itemId);
            // An item is rejected here only when its record is found and extraA is below 3.
            // Without an item table, or without a record in it, the candidate stays.
            if (item != nullptr && item->extraA < 3) {
                continue;
            }
        }
        // Each item id enters once, so several records for one item do not raise its chance.
        bool duplicate = false;
        for (std::uint16_t c : candidates) {
            duplicate = duplicate || c == r.itemId;
        }
        if (app->isItemObtained(r.itemId) || duplicate) {
            continue;
        }
        candidates.pushBack(r.itemId);
    }
    const std::uint32_t n = candidates.count();
    if (n == 0) {
        return kNoItem;
    }
    std::uint32_t filled = 0;
    for (std::uint32_t slot = 6; slot < 16; ++slot) {
        filled += app->getBargainSlot(slot) != kNoItem ? 1u : 0u;
    }
    if (filled == n) {
        return kNoItem;
    }
    // Draw only among the candidates not already standing in the checked
    // slots: redrawing until one turns up never ends when there is none.
    const std::uint32_t checked = n < 10 ? n : 10;
    Zizuz::PArray<std::uint16_t> free;
    for (std::uint16_t c : candidates) {
        if (!inBargainSlots(app, c, 6, checked)) {
            free.pushBack(c);
        }
    }
    if (free.count() == 0) {
        return kNoItem;
    }
    // An even draw without weights. The empty case has returned above, so the modulo never divides
    // by 0.
    return free[randomUint() % free.count()];
}
