// The shop's price, stock and quantity rules: unit prices, what greys a
// list entry, the counter's upper limits and the materials a trade takes.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/lumicore_tables.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"

using namespace ShopUi;

namespace {

// Starting limit for a trade without a Vuve price; materials and stack room then cut it down.
constexpr std::uint32_t kTradeStart = 99;
constexpr std::uint8_t kMasterQuartz = 201;
constexpr std::uint16_t kEveryRecipe = NoteCookTable::kNoRecipeWord;
// Either owner word means the item is tied to no single character; refreshTradeList turns both
// into an unfiltered search.
constexpr std::uint16_t kEveryCharacter[] = {0xF102, 0xFFFF};

// Clears as well as sets. The first rule applied to an entry should therefore pass its result
// either way, to wipe a stale mark, and later rules should call this only with true, or they would
// undo an earlier reason.
void setMark(ListMenuEntry& entry, bool greyed) {
    if (greyed) {
        entry.flags |= ShopMenuScreen::kGreyed;
    } else {
        entry.flags &= ~ShopMenuScreen::kGreyed;
    }
}

// How many of a limited item the party may hold before it may buy no more:
// a full stack but one with a flag number, else none.
std::uint32_t allowance(const ItemData& row) {
    // With a flag number and a stack of 10 this gives 9, so the item is refused from the tenth
    // copy on; without a flag number it gives 0 and one copy is enough. The test on stackMax keeps
    // 0 - 1 from wrapping.
    return row.action.flagNo != 0 && row.stackMax > 0 ? row.stackMax - 1 : 0;
}

// Visits the entries in list order and skips those with value -1, so visitors never have to handle
// them. A null list or entry array visits nothing.
template <class Visit>
void forEachEntry(UIItem_List* list, Visit visit) {
    if (list == nullptr) {
        return;
    }
    ListMenuEntry* entries = list->menu.getEntries();
    for (std::int32_t n = 0; entries != nullptr && n < list->menu.getCount(); ++n) {
        if (entries[n].value != -1) {
            visit(entries[n]);
        }
    }
}

}  // namespace

// The rate is a percentage. Without a shop title it is 0, which makes the unit prices 0 as well.
std::uint32_t ShopMenuScreen::rate() const { return m_shopTitle != nullptr ? m_shopTitle->values[0] : 0; }

// At rate 150 an item priced 33 costs 49, as the 49.5 is cut down, not rounded.
std::uint32_t ShopMenuScreen::vuveUnitPrice(const ItemData& row) const {
    // The product in 64 bits: a huge price times the rate stays whole.
    const std::uint64_t price = static_cast<std::uint64_t>(rate()) * row.price / 100u;
    // Caps the result at the 32-bit maximum, since a plain cast would wrap a huge price to a small
    // one.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(price, 0xFFFFFFFFu));
}

// Cuts down a second time: a Vuve price of 49 becomes 9 medals, and one of 4 becomes 0. Callers
// that divide by this must test for 0.
std::uint32_t ShopMenuScreen::medalUnitPrice(const ItemData& row) const { return vuveUnitPrice(row) / 5u; }

// A quarter of the table price, cut down, without the shop's rate: 250 gives 62 at any shop.
std::uint32_t ShopMenuScreen::saleUnitValue(const ItemData& row) {
    return static_cast<std::uint32_t>(static_cast<float>(row.price) * 0.25f);
}

std::uint32_t ShopMenuScreen::money(bool medals) const {
    const ItemManager* manager = items();
    return manager == nullptr ? 0 : medals ? manager->getMedals() : manager->getVuve();
}

// Blocks on a full stack first. Items with the limited flag are also blocked by a single equipped
// copy on any character, and only then by the number held. Without an item manager the answer is
// true, so nothing can be bought.
bool ShopMenuScreen::isPossessionBlocked(const ItemData& row, bool allowNone) const {
    const ItemManager* manager = items();
    if (manager == nullptr) {
        return true;
    }
    const std::uint16_t id = row.action.id;
    const std::uint32_t held = manager->getPartyItemCount(id);
    if (held >= row.stackMax) {
        return true;
    }
    if ((row.action.flags & kLimitedHolding) == 0) {
        return false;
    }
    for (std::uint32_t c = 0; c < ItemManager::kCharacters; ++c) {
        for (std::uint32_t s = 0; s < ItemManager::kEquipSlots; ++s) {
            if (manager->getEquip(c, s) == id) {
                return true;
            }
        }
        for (std::uint32_t s = 0; s < ItemManager::kQuartzSlots; ++s) {
            if (manager->getQuartz(c, s) == id) {
                return true;
            }
        }
    }
    for (std::uint32_t s = 0; s < 3; ++s) {
        if (manager->getVardanEquip(s) == id) {
            return true;
        }
    }
    // allowNone drops the allowance to 0, so that one held copy blocks even an item that could
    // otherwise fill most of its stack.
    const std::uint32_t allowed = allowNone ? 0 : allowance(row);
    return held > allowed;
}

// Greys an entry for any of four reasons: price, limited holding, a one-time purchase already
// made, or a sold bargain. Entries whose item is not found keep the mark they had.
void ShopMenuScreen::markUnavailableEntries(UIItem_List* list, bool checkBargain, bool payInMedals) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    app->clearPendingList();
    // Static, so one buffer is refilled on each call and its contents must not be kept afterwards.
    // It is filled once, before the loop, and serves all entries.
    static KX3App::ItemListEntry held[KX3App::kHeldItemCapacity];
    const std::uint32_t heldCount = heldItems(held, KX3App::kHeldItemCapacity);
    const std::uint32_t purse = money(payInMedals);
    forEachEntry(list, [&](ListMenuEntry& entry) {
        const ItemData* row = findItem(static_cast<std::uint16_t>(entry.value));
        if (row == nullptr) {
            return;
        }
        const std::uint32_t unit = payInMedals ? medalUnitPrice(*row) : vuveUnitPrice(*row);
        // The price rule comes first because it also clears the old mark; the rules below only add
        // one. Having exactly the price is enough.
        setMark(entry, purse < unit);
        const std::uint32_t flags = row->action.flags;
        if ((flags & kLimitedHolding) != 0) {
            if (static_cast<std::uint32_t>(KX3App::getItemCount(row->action.id, held, heldCount)) > allowance(*row)) {
                setMark(entry, true);
            }
        }
        if (isOneTimeBought(*row)) {
            setMark(entry, true);
        }
        if (checkBargain) {
            // A bargain counts as sold only if its slot names this item and has a nonzero flag
            // number that is set.
            for (std::uint32_t slot = 0; slot < KX3App::kBargainSlotCount; ++slot) {
                const std::uint16_t sold = app->getBargainSlotFlag(slot);
                if (app->getBargainSlot(slot) == row->action.id && sold != 0 && app->checkFlag(sold)) {
                    setMark(entry, true);
                }
            }
        }
    });
}

// Prices here are in Vuve, and a single copy owned or set in a quartz slot already rules out
// another.
void ShopMenuScreen::refreshMasterQuartzList(UIItem_List* list) {
    const ItemManager* manager = items();
    if (manager == nullptr) {
        return;
    }
    const std::uint32_t purse = money(false);
    forEachEntry(list, [&](ListMenuEntry& entry) {
        const ItemData* row = findItem(static_cast<std::uint16_t>(entry.value));
        if (row == nullptr) {
            return;
        }
        const std::uint16_t id = row->action.id;
        bool worn = false;
        for (std::uint32_t c = 0; c < ItemManager::kCharacters && !worn; ++c) {
            // For category 201 the slots of every character count, even of those not available
            // now; for other categories only available characters are looked at.
            const bool counted = row->action.category == kMasterQuartz || isCharacterAvailable(static_cast<std::uint16_t>(c));
            for (std::uint32_t s = 0; counted && s < ItemManager::kQuartzSlots && !worn; ++s) {
                worn = manager->getQuartz(c, s) == id;
            }
        }
        setMark(entry, purse < vuveUnitPrice(*row) || manager->getPartyItemCount(id) != 0 || worn);
    });
}

// Compares each entry's cost in seven kinds of shardel with what is held. Vuve plays no part.
void ShopMenuScreen::refreshQuartzList(UIItem_List* list) {
    KX3App* app = getApp();
    const QuartzCostTable* costs = app != nullptr ? app->getTables().quartzCost : nullptr;
    const ItemManager* manager = items();
    if (costs == nullptr || manager == nullptr) {
        return;
    }
    forEachEntry(list, [&](ListMenuEntry& entry) {
        const QuartzCostTable::QuartzCostData* cost = costs->find(static_cast<std::uint16_t>(entry.value));
        // The row must carry the entry's own id; otherwise the entry is left as it was.
        if (cost == nullptr || cost->itemId != entry.value) {
            return;
        }
        bool short_ = false;
        for (std::uint32_t kind = 0; kind < 7; ++kind) {
            // One kind running short is enough: a cost of 30 with 20 held greys the entry, while a
            // cost of 0 is ignored.
            short_ = short_ || (cost->values[kind] != 0 && cost->values[kind] > manager->getShardel(kind));
        }
        setMark(entry, short_);
    });
}

// Entry values are trade ids here, not item ids, so the product is reached through the trade
// table. A trade or product that cannot be found is greyed.
void ShopMenuScreen::refreshTradeList(UIItem_List* list, bool checkLimits) {
    KX3App* app = getApp();
    const ItemManager* manager = items();
    if (app == nullptr || manager == nullptr) {
        return;
    }
    app->clearPendingList();
    const TradeTable* trades = app->getTradeTable();
    static KX3App::ItemListEntry held[KX3App::kHeldItemCapacity];
    forEachEntry(list, [&](ListMenuEntry& entry) {
        const TradeTable::TradeData* trade = trades != nullptr ? trades->find(static_cast<std::uint16_t>(entry.value)) : nullptr;
        const ItemData* product = trade != nullptr ? findItem(trade->productId) : nullptr;
        if (product == nullptr) {
            setMark(entry, true);
            return;
        }
        const std::uint8_t c = product->action.category;
        std::uint32_t heldCount = 0;
        // For these categories the materials are counted from getItemList, narrowed to the
        // product's owner; for all others the party's count is used.
        const bool worn = c == 150 || c == 190 || c == 191;
        if (worn) {
            const std::uint16_t owner = product->action.ownerId;
            const bool everyone = owner == kEveryCharacter[0] || owner == kEveryCharacter[1];
            heldCount = app->getItemList(held, KX3App::kHeldItemCapacity, 1, 0, everyone ? 0xFFFFu : owner);
        }
        bool short_ = false;
        for (const TradeTable::Pair& material : trade->materials) {
            if (material.itemId == kNoItem) {
                continue;
            }
            const std::uint32_t have = worn ? static_cast<std::uint32_t>(KX3App::getItemCount(material.itemId, held, heldCount))
                                            : manager->getPartyItemCount(material.itemId);
            // Measures a single trade; larger numbers are limited by getMaxTradeQuantity.
            short_ = short_ || have < material.count;
        }
        setMark(entry, short_);
        if (checkLimits) {
            const std::uint32_t flags = product->action.flags;
            if ((flags & kLimitedHolding) != 0) {
                app->clearPendingList();
                // Refills the shared buffer without an owner filter, which overwrites the list
                // used for the materials. The material check must therefore be finished before
                // this point.
                const std::uint32_t all = app->getItemList(held, KX3App::kHeldItemCapacity, 1, 0, 0xFFFF);
                if (static_cast<std::uint32_t>(KX3App::getItemCount(product->action.id, held, all)) > allowance(*product)) {
                    setMark(entry, true);
                }
            }
            if (isOneTimeBought(*product)) {
                setMark(entry, true);
            }
        }
    });
}

// Takes the smallest of stack size, affordable number and remaining room. With a stack of 99, 95
// held, 1000 Vuve and a price of 120, that is min(99, 8, 4) = 4. The result is at least 1, so it
// does not prove that one can be afforded.
std::uint32_t ShopMenuScreen::getMaxBuyQuantity(std::uint16_t itemId) const {
    const ItemData* row = findItem(itemId);
    const ItemManager* manager = items();
    const bool medals = m_state == static_cast<std::int32_t>(ShopState::MedalShop);
    if (row == nullptr || manager == nullptr || manager->getVuve() == 0 || vuveUnitPrice(*row) == 0) {
        return 1;
    }
    // A medal price of 0 (a Vuve price below 5) buys one at a time.
    const std::uint32_t unit = medals ? medalUnitPrice(*row) : vuveUnitPrice(*row);
    if (unit == 0) {
        return 1;
    }
    const std::uint32_t affordable = money(medals) / unit;
    const std::uint32_t held = manager->getPartyItemCount(itemId);
    const std::uint32_t room = row->stackMax - held;
    return std::max<std::uint32_t>(1, std::min({row->stackMax, affordable, room}));
}

// Starts from what the Vuve allow and lets each material and the stack lower it. With 2600 Vuve at
// price 500 the start is 5, and 10 held of a material needing 3 lowers it to 3. Only a missing
// trade or manager gives 0; otherwise the least is 1.
std::uint32_t ShopMenuScreen::getMaxTradeQuantity(std::uint16_t tradeId) const {
    KX3App* app = getApp();
    const TradeTable* trades = app != nullptr ? app->getTradeTable() : nullptr;
    const TradeTable::TradeData* trade = trades != nullptr ? trades->find(tradeId) : nullptr;
    const ItemManager* manager = items();
    if (trade == nullptr || manager == nullptr) {
        return 0;
    }
    const ItemData* product = findItem(trade->productId);
    if (product == nullptr) {
        return 1;
    }
    std::uint32_t limit = trade->price > 0 ? manager->getVuve() / static_cast<std::uint32_t>(trade->price) : kTradeStart;
    for (const TradeTable::Pair& material : trade->materials) {
        // A material counted 0 neither limits nor is taken.
        if (material.itemId != kNoItem && material.count != 0) {
            limit = std::min(limit, manager->getPartyItemCount(material.itemId) / material.count);
        }
    }
    limit = std::min(limit, product->stackMax);
    limit = std::min(limit, product->stackMax - manager->getPartyItemCount(trade->productId));
    return std::max<std::uint32_t>(limit, 1);
}

// Takes the materials only; the price and the product are left to the caller. A material counted 3
// with times 2 loses 6. Nothing here checks that enough is held, so times should have been limited
// beforehand.
void ShopMenuScreen::consumeTradeMaterials(std::uint16_t tradeId, std::uint32_t times) {
    KX3App* app = getApp();
    const TradeTable* trades = app != nullptr ? app->getTradeTable() : nullptr;
    const TradeTable::TradeData* trade = trades != nullptr ? trades->find(tradeId) : nullptr;
    ItemManager* manager = items();
    if (trade == nullptr || manager == nullptr) {
        return;
    }
    for (const TradeTable::Pair& material : trade->materials) {
        if (material.itemId != kNoItem && material.count != 0) {
            manager->subPartyItem(material.itemId, material.count * times);
        }
    }
}

// Follows the list cursor. On an ingredient it only sets the flag and leaves an open recipe window
// alone; on any other item it closes that window and brings restore back. An empty list changes
// nothing.
void ShopMenuScreen::updateDetailWindow(UIItem_List* list, UIItem* restore) {
    const ItemData* row = findItem(cursorItem(list));
    if (row == nullptr) {
        return;
    }
    if (row->action.category == kIngredient) {
        m_isIngredient = 1;
        return;
    }
    m_isIngredient = 0;
    // Runs only while the recipe window is up, so moving along ordinary items does not restart the
    // fades.
    if (m_detailShown == 1) {
        if (m_uiRecipeWindow != nullptr) {
            m_uiRecipeWindow->fadeTo(0.0f, 0.2f, 0);
        }
        if (restore != nullptr) {
            restore->fadeTo(1.0f, 0.2f, 0);
        }
        m_detailShown = 0;
    }
}

bool ShopMenuScreen::isCharacterAvailable(std::uint16_t id) const {
    KX3App* app = getApp();
    if (app == nullptr) {
        return false;
    }
    return app->isPartyMember(id) || isCampMember(id);
}

// A row with the every-recipe word matches any item. In other rows an ingredient slot with count 0
// is unused, even if its item id matches.
bool recipeUsesItem(const NoteCookTable::CookData& recipe, std::uint16_t itemId) {
    if (recipe.recipeIndex == kEveryRecipe) {
        return true;
    }
    for (std::uint32_t n = 0; n < 8; ++n) {
        if (recipe.ingredientItems[n] == itemId && recipe.ingredientCounts[n] != 0) {
            return true;
        }
    }
    return false;
}

// Checks the ingredients for one helping against the party's items. Unused slots are passed over,
// and a row with the every-recipe word always succeeds.
bool canMakeRecipe(const NoteCookTable::CookData& recipe, const ItemManager& items) {
    if (recipe.recipeIndex == kEveryRecipe) {
        return true;
    }
    for (std::uint32_t n = 0; n < 8; ++n) {
        if (recipe.ingredientItems[n] != ShopMenuScreen::kNoItem && recipe.ingredientCounts[n] != 0 &&
            items.getPartyItemCount(recipe.ingredientItems[n]) < recipe.ingredientCounts[n]) {
            return false;
        }
    }
    return true;
}

// The range is tested before the cast, so -1 or a value too large for 16 bits becomes kNoItem
// instead of wrapping to some real id. The trade lists' ids come through here too.
std::uint16_t ShopMenuScreen::cursorItem(const UIItem_List* list) {
    const ListMenuEntry* entry = cursorEntry(list);
    return entry != nullptr && entry->value >= 0 && entry->value < kNoItem ? static_cast<std::uint16_t>(entry->value)
                                                                          : kNoItem;
}

// The count is tested before the selected entry is asked for, so an empty list gives null.
const ListMenuEntry* ShopMenuScreen::cursorEntry(const UIItem_List* list) {
    return list != nullptr && list->menu.getCount() > 0 ? list->getSelectedEntry() : nullptr;
}
