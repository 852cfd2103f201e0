// What each list page of the shop offers: the shop's goods or its bargain
// slots, the party's items by sell tab, quartz and master quartz, trade
// rows and what may be broken down.
#include <algorithm>

#include "engine/core/log.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/menu/shop/shop_menu.h"
#include "game/menu/shop/shop_menu_internal.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_shop_windows.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

using namespace ShopUi;

namespace {

constexpr std::int16_t kVisibleRows = 13;
// Counts the slots whose kind is 0. Special slots do not use up this quota.
constexpr std::uint32_t kRegularBargains = 3;
// Owner ids above this belong to no single character, so such goods need no check of a character's
// flag.
constexpr std::uint32_t kAnyCharacter = 63;
constexpr std::uint16_t kAlwaysOffered = 52;
constexpr std::uint32_t kOfferedFlag = 0x20000000;
constexpr std::uint16_t kNeverMarkedSold = 337;

// The sell list's tabs and the categories each shows.
constexpr std::uint8_t kSellTabs[8][10] = {
    {129, 211, 212, 213, 214, 215},
    {140},
    {150},
    {190, 191, 192},
    {200, 201},
    {193, 194, 195},
    {130, 131, 132, 133, 198, 199, 221, 222, 223, 230},
    {135, 136, 137, 138, 139, 210, 216},
};

// The rows of the table are shorter than ten and filled up with zeros. Category 0 must be turned
// away first, or it would match that filling: tab 1 holds 140 and nine zeros. The test of the tab
// keeps the index inside the eight rows.
bool inSellTab(std::uint32_t tab, std::uint8_t category) {
    if (tab >= 8 || category == 0) {
        return false;
    }
    for (const std::uint8_t c : kSellTabs[tab]) {
        if (c == category) {
            return true;
        }
    }
    return false;
}

bool isEquipmentCategory(std::uint8_t category) {
    return category == 150 || category == 190 || category == 191 || category == 192;
}

// Gives the value attached to the tab, not its position. The sell page uses it as a row of
// kSellTabs and the tabbed trade page as the key for the shop's goods; with no current tab it is
// 0.
std::uint32_t currentTab(const UIItem_List& list) {
    const UI_TabMgr& tabs = list.menu.tabs;
    const UI_TabMgr::UIItem_Tab* tab = tabs.getTab(tabs.current);
    return tab != nullptr ? static_cast<std::uint32_t>(tab->tabValue) : 0;
}

// A list's rows gathered first and stored in one go: the list's own add
// copies every row it holds for each new one.
class PendingRows {
public:
    // Keeps a pointer to the item row, not a copy, so the row must stay valid until fill has run.
    void add(const ItemData& row, std::int64_t value, std::uint32_t mark) { (void)m_rows.pushBack({&row, value, mark}); }
    // A linear search by value, used by the Buy and medal pages to drop an id that the shop lists
    // twice.
    bool holds(std::int64_t value) const {
        for (const Row& row : m_rows) {
            if (row.value == value) {
                return true;
            }
        }
        return false;
    }
    std::uint32_t count() const { return m_rows.count(); }
    // The rows into the emptied list, set up with 13 visible rows.
    void fill(UIItem_List& list) const {
        UI_ListMenu& menu = list.menu;
        // If the space cannot be reserved no row is added, but the list is still opened, just
        // empty.
        if (menu.reserveItems(m_rows.count()) == 0) {
            for (const Row& row : m_rows) {
                // A row without a name is kept with an empty text, so it can still be selected by
                // its value.
                const char* name = row.item->action.name.text();
                menu.appendItem(name != nullptr ? name : "", row.value, row.mark, 0);
            }
        }
        // Callers that need another dataKind must set it after fill, as the trade pages do.
        menu.dataKind = 1;
        menu.openList(0, 0, 0, true, kVisibleRows, false);
    }

private:
    struct Row {
        const ItemData* item;
        // What the page later reads back from the cursor: the item id on most pages, the trade id
        // on the trade pages.
        std::int64_t value;
        std::uint32_t mark;
    };
    Zizuz::PArray<Row> m_rows;
};

}  // namespace

// Marks goods of categories 197 and 201 that are already held; for other categories the answer is
// 0 however many there are. It counts in the list the caller has fetched, so a whole page is
// marked from one snapshot.
std::uint32_t ShopMenuScreen::ownedMark(const ItemData* row, const KX3App::ItemListEntry* held,
                                         std::uint32_t heldCount) {
    if (row == nullptr) {
        return 0;
    }
    const std::uint8_t category = row->action.category;
    if ((category == 197 || category == 201) && KX3App::getItemCount(row->action.id, held, heldCount) > 0) {
        return kOwned;
    }
    return 0;
}

std::uint32_t ShopMenuScreen::heldItems(KX3App::ItemListEntry* out, std::uint32_t capacity) const {
    KX3App* app = getApp();
    return app != nullptr ? app->getItemList(out, capacity, 1, 0, 0xFFFF) : 0;
}

// Builds the page for a ShopState given as a number: the list is emptied, matching rows are
// gathered in pending, and fill stores them before the view is set. A state without a case builds
// nothing. keepCursor matters to the Sell and BreakDown pages alone. Without a shop title or goods
// record the shop id and flags count as 0.
void ShopMenuScreen::buildItemList(std::int32_t kind, bool keepCursor) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    app->clearPendingList();
    // Static, so this buffer does not take up stack, but calls share it. It is refilled on each
    // call, and only the first heldCount entries are valid.
    static KX3App::ItemListEntry held[KX3App::kHeldItemCapacity];
    const std::uint32_t heldCount = heldItems(held, KX3App::kHeldItemCapacity);
    m_isIngredient = 0;
    const ShopTable* shops = app->getTables().shop;
    const std::uint16_t shopId = m_shopTitle != nullptr ? m_shopTitle->id : 0;
    const std::uint16_t shopRate = static_cast<std::uint16_t>(rate());
    const std::uint16_t flags = m_shopGoods != nullptr ? m_shopGoods->values[0] : 0;
    ItemManager* manager = items();
    Zizuz::PArray<std::uint16_t> ids;
    PendingRows pending;
    switch (static_cast<ShopState>(kind)) {
        case ShopState::Buy:
        case ShopState::MedalShop: {
            UIItem_List* list = m_uiShopItemList;
            if (list == nullptr) {
                return;
            }
            list->menu.clearItems();
            if ((flags & kBargainKind) != 0) {
                const ItemData* rows[KX3App::kBargainSlotCount] = {};
                std::uint32_t slots[KX3App::kBargainSlotCount] = {};
                std::uint32_t count = 0;
                std::uint32_t regular = 0;
                for (std::uint32_t slot = 0; slot < KX3App::kBargainSlotCount; ++slot) {
                    const std::uint16_t item = app->getBargainSlot(slot);
                    const bool special = app->getBargainSlotKind(slot) != 0;
                    // Once three regular bargains are in, a slot passes only if it is special and
                    // isInfinityActive is true. Take the slots regular, special, regular, regular,
                    // regular, special: the first four are listed either way, the fifth is
                    // dropped, and the last appears only when Infinity is active.
                    if (regular >= kRegularBargains && !(special && app->isInfinityActive())) {
                        continue;
                    }
                    const ItemData* row = item != kNoItem ? findItem(item) : nullptr;
                    // An empty slot or an unknown item is skipped before the count, so it does not
                    // use up one of the three regular places.
                    if (row == nullptr) {
                        continue;
                    }
                    rows[count] = row;
                    // rows and slots run in parallel: the same index gives an item and the slot it
                    // came from.
                    slots[count++] = slot;
                    if (!special) {
                        ++regular;
                    }
                }
                // This loop has to come before the sort, which reorders rows but not slots;
                // afterwards the flag of one slot would be paired with the item of another.
                // Ingredients, item 337 and slots without a flag are passed over.
                for (std::uint32_t n = 0; n < count; ++n) {
                    const std::uint16_t id = rows[n]->action.id;
                    const std::uint16_t sold = app->getBargainSlotFlag(slots[n]);
                    if (rows[n]->action.category != kIngredient && id != kNeverMarkedSold && sold != 0 &&
                        app->isItemObtained(id)) {
                        app->setFlag(sold);
                    }
                }
                // Sorted by category, then by aux1, with ties left in slot order. Category 190
                // with aux1 5, 150 with 9 and 190 with 2 come out as 150/9, 190/2, 190/5.
                std::stable_sort(rows, rows + count, [](const ItemData* a, const ItemData* b) {
                    if (a->action.category != b->action.category) {
                        return a->action.category < b->action.category;
                    }
                    return a->action.aux1 < b->action.aux1;
                });
                for (std::uint32_t n = 0; n < count; ++n) {
                    pending.add(*rows[n], rows[n]->action.id, ownedMark(rows[n], held, heldCount));
                }
                if (count == 0) {
                    frameworkLog(1, "掘り出し物屋：掘り出し物が設定されていません\n");
                }
                pending.fill(*list);
                list->setShopView(7, shopRate, shopId, -1);
                break;
            }
            // Without the shop table ids stays empty, and the page opens with no rows instead of
            // keeping the old ones.
            if (shops != nullptr) {
                shops->getShopItemData(shopId, 0, ids, app, nullptr, false, 0);
            }
            for (std::uint32_t n = 0; n < ids.count(); ++n) {
                const ItemData* row = findItem(ids[n]);
                if (row == nullptr || pending.holds(ids[n])) {
                    continue;
                }
                const std::uint16_t owner = row->action.ownerId;
                // Owners above 63 and owner 52 pass at once, and the others need the offered flag.
                // Owner 70 is listed, while owner 5 depends on the flag. The order of the tests
                // means the flag is asked for real character ids alone.
                const bool offered = owner > kAnyCharacter || owner == kAlwaysOffered ||
                                     app->check_menu_chr_flag(owner, kOfferedFlag, -1);
                if (offered) {
                    pending.add(*row, ids[n], ownedMark(row, held, heldCount));
                }
            }
            pending.fill(*list);
            list->setShopView(kind == static_cast<std::int32_t>(ShopState::Buy) ? 5 : 10, shopRate, shopId, -1);
            break;
        }
        case ShopState::Sell: {
            UIItem_List* list = m_uiSellList;
            if (list == nullptr || manager == nullptr) {
                return;
            }
            // Taken before clearItems and put back after fill, because emptying and reopening the
            // list would otherwise lose the player's place after a sale.
            std::int16_t cursor[2] = {};
            if (keepCursor) {
                list->menu.getCursor(cursor);
            }
            list->menu.clearItems();
            const std::uint32_t tab = currentTab(*list);
            const ItemList& inventory = manager->area().partyItems;
            for (std::uint32_t n = 0; n < inventory.count(); ++n) {
                const ItemStack& stack = inventory[n];
                // A stack with a count of 0 is treated as absent, even though its entry is still
                // in the inventory.
                const ItemData* row = stack.count != 0 ? findItem(stack.itemId) : nullptr;
                if (row == nullptr || (row->action.flags & kHiddenItem) != 0 || !inSellTab(tab, row->action.category)) {
                    continue;
                }
                // The flag alone is not enough: rate times price must reach 100. At a rate of 50 a
                // price of 1 gives 50 and is greyed, while a price of 2 gives 100 and can be sold.
                // The product is formed in 64 bits so that a high price cannot wrap round. Items
                // that fail stay in the list, greyed.
                const bool sellable = (row->action.flags & kSellable) != 0 &&
                                      static_cast<std::uint64_t>(shopRate) * row->price >= 100;
                pending.add(*row, stack.itemId, sellable ? 0 : kGreyed);
            }
            pending.fill(*list);
            list->setShopView(9, shopRate, shopId, -1);
            if (keepCursor) {
                list->menu.setCursor(cursor);
            }
            break;
        }
        case ShopState::QuartzForShardel:
        case ShopState::MasterQuartzShop: {
            UIItem_List* list = m_uiShopItemList;
            if (list == nullptr) {
                return;
            }
            list->menu.clearItems();
            const bool master = kind == static_cast<std::int32_t>(ShopState::MasterQuartzShop);
            if (shops != nullptr) {
                // The two quartz pages differ in the key, 3 for master quartz and 2 for the other,
                // and in the view set below. Neither filters by owner or drops repeated ids as the
                // Buy page does.
                shops->getShopItemData(shopId, master ? 3 : 2, ids, app, nullptr, false, 0);
            }
            for (std::uint32_t n = 0; n < ids.count(); ++n) {
                if (const ItemData* row = findItem(ids[n])) {
                    pending.add(*row, ids[n], ownedMark(row, held, heldCount));
                }
            }
            pending.fill(*list);
            list->setShopView(master ? 5 : 0, shopRate, 0, -1);
            break;
        }
        case ShopState::Trade:
        case ShopState::PlainTrade:
        case ShopState::TabbedTrade: {
            const bool tabbed = kind == static_cast<std::int32_t>(ShopState::TabbedTrade);
            UIItem_List* list = tabbed ? m_uiShopItemListTrade : m_uiShopItemList;
            const TradeTable* trades = app->getTradeTable();
            if (list == nullptr) {
                return;
            }
            list->menu.clearItems();
            // The tabbed page takes its key from the current tab, so the tab must be set before
            // the build. The other two trade pages use key 1.
            const std::uint16_t key = tabbed ? static_cast<std::uint16_t>(currentTab(*list)) : 1;
            if (shops != nullptr) {
                shops->getShopItemData(shopId, key, ids, app, nullptr, true, 0);
            }
            for (std::uint32_t n = 0; trades != nullptr && n < ids.count(); ++n) {
                // The ids here name trades, not items. The row shows the product, but the trade id
                // is stored as its value, so the trade can be found again from the cursor.
                const TradeTable::TradeData* trade = trades->find(ids[n]);
                const ItemData* product = trade != nullptr ? findItem(trade->productId) : nullptr;
                if (product == nullptr) {
                    continue;
                }
                // In such a shop a trade is listed once the party holds at least one of its first
                // material. The amount needed and the other materials play no part in this.
                if ((flags & kHeldMaterialKind) != 0 && manager != nullptr &&
                    manager->getPartyItemCount(trade->materials[0].itemId) == 0) {
                    continue;
                }
                const std::uint16_t owner = product->action.ownerId;
                // Only equipment tied to a character is filtered by membership; other products and
                // owners above 64 go straight into the list.
                if (isEquipmentCategory(product->action.category) && owner <= 64) {
                    bool member = false;
                    if (app->isInfinityActive()) {
                        member = app->check_menu_chr_flag(owner, kOfferedFlag, -1);
                    } else {
                        const std::int32_t route = app->getWork(92);
                        // Each of the routes 1, 2 and 4 has its own flag bit, and another route
                        // gives 0, which lets every owner through below. On route 2 an owner
                        // passes by being in the current team or by having bit 0x1; on route 3 no
                        // test remains.
                        const std::uint32_t bit = route == 1 ? 0x80000u : route == 2 ? 0x1u : route == 4 ? 0x100000u : 0u;
                        member = app->getTeamList(static_cast<std::uint32_t>(app->getWork(39))).contains(owner) ||
                                 bit == 0 || app->check_menu_chr_flag(owner, bit, -1);
                    }
                    if (!member) {
                        continue;
                    }
                }
                pending.add(*product, ids[n], ownedMark(product, held, heldCount));
            }
            pending.fill(*list);
            // Replaces the 1 that fill has set, since these rows carry trade ids. It must
            // therefore stay after fill.
            list->menu.dataKind = 0;
            list->setShopView(kind == static_cast<std::int32_t>(ShopState::Trade)       ? 11
                              : kind == static_cast<std::int32_t>(ShopState::PlainTrade) ? 12
                                                                                          : 13,
                              shopRate, tabbed ? 0 : shopId, -1);
            if (m_uiTradeWindow != nullptr) {
                m_uiTradeWindow->kind = static_cast<std::uint32_t>(kind);
            }
            break;
        }
        case ShopState::BreakDown: {
            UIItem_List* list = m_uiShopItemList;
            const TradeTable* trades = app->getTradeTable();
            if (list == nullptr || manager == nullptr) {
                return;
            }
            std::int16_t cursor[2] = {};
            if (keepCursor) {
                list->menu.getCursor(cursor);
            }
            list->menu.clearItems();
            const ItemList& inventory = manager->area().partyItems;
            for (std::uint32_t n = 0; trades != nullptr && n < inventory.count(); ++n) {
                const ItemStack& stack = inventory[n];
                const ItemData* row = stack.count != 0 ? findItem(stack.itemId) : nullptr;
                if (row == nullptr || (row->action.flags & kHiddenItem) != 0) {
                    continue;
                }
                const std::uint8_t c = row->action.category;
                // Narrower than isEquipmentCategory: category 192 is left out here and 137 is
                // added.
                if (c != 137 && c != 150 && c != 190 && c != 191) {
                    continue;
                }
                // Finds the trade that makes this item, to be used in reverse. An item with no
                // such trade, or whose trade has no first return, cannot be broken down and is not
                // listed.
                const TradeTable::TradeData* trade = trades->findByProduct(stack.itemId);
                if (trade != nullptr && trade->returns[0].itemId != kNoItem) {
                    pending.add(*row, stack.itemId, 0);
                }
            }
            // One answer drives three things: the empty text and the cursor are shown in turn, and
            // the list is disabled when it has no rows. Each is set in both directions, because an
            // earlier build may have left the opposite state.
            const bool filled = pending.count() > 0;
            if (m_uiEmptyText != nullptr) {
                if (filled) {
                    m_uiEmptyText->hide();
                } else {
                    m_uiEmptyText->show();
                }
            }
            if (m_uiCursor != nullptr) {
                if (filled) {
                    m_uiCursor->show();
                } else {
                    m_uiCursor->hide();
                }
            }
            if (filled) {
                list->menu.m_flags &= ~kListDisabled;
            } else {
                list->menu.m_flags |= kListDisabled;
            }
            pending.fill(*list);
            list->setShopView(1, shopRate, 0, -1);
            if (m_uiTradeWindow != nullptr) {
                m_uiTradeWindow->kind = UIItem_Trade::kByProduct;
            }
            if (keepCursor) {
                // The position is restored as on the Sell page, after fill has reopened the list.
                list->menu.setCursor(cursor);
            }
            break;
        }
        default: break;
    }
    (void)ids.reset();
}

// Chooses the starting tab and then builds its page. The order matters, as buildItemList reads the
// current tab for its key. If no tab has rows, the current one stays and the page is built for it.
void ShopMenuScreen::buildTradeTabs() {
    KX3App* app = getApp();
    UIItem_List* list = m_uiShopItemListTrade;
    const ShopTable* shops = app != nullptr ? app->getTables().shop : nullptr;
    if (list == nullptr || shops == nullptr) {
        return;
    }
    UI_TabMgr& tabs = list->menu.tabs;
    const std::uint16_t shopId = m_shopTitle != nullptr ? m_shopTitle->id : 0;
    // The first tab whose key the shop has rows for is the current one.
    Zizuz::PArray<std::uint16_t> ids;
    for (std::uint32_t n = 0; n < tabs.getTabCount(); ++n) {
        const UI_TabMgr::UIItem_Tab* tab = tabs.getTab(n);
        if (tab == nullptr) {
            continue;
        }
        // The array can be reused from tab to tab: the loop ends at the first tab that yields
        // rows, so ids is still empty at the start of each call.
        shops->getShopItemData(shopId, static_cast<std::uint16_t>(tab->tabValue), ids, app, nullptr, true, 0);
        if (ids.count() != 0) {
            tabs.setCurrent(static_cast<std::int32_t>(n));
            break;
        }
    }
    (void)ids.reset();
    // This opens a fresh page, so no earlier cursor position is asked for.
    buildItemList(static_cast<std::int32_t>(ShopState::TabbedTrade), false);
}
