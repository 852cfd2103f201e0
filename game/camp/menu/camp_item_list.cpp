// The item page's list: the rows of the selected tab from the party's
// inventory (tabs 2-5 with what the members wear) or the packs.
#include "game/camp/menu/camp_item_list.h"

#include "engine/core/array.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/small_tables.h"
#include "game/ui/ui_list.h"

namespace CampItemList {

namespace {

// The saved item-info bit that makes a refused row say why.
constexpr std::uint32_t kNoticeInfoBit = 0x1;
// The open flag that greys the event items.
constexpr std::uint32_t kGreyEventItems = 0x20000000u;
// The inventory list the worn-item tabs read, at most this long.
constexpr std::uint32_t kOwnedRows = 3584;
// The list's display kinds: items, and the packs (with their second word).
constexpr std::uint16_t kItemKind = 1;
constexpr std::uint16_t kPackKind = 16;
constexpr std::int16_t kItemData = 1;
constexpr std::int16_t kPackData = 4;

// Both ends belong to the range.
bool inRange(std::uint8_t category, std::uint8_t first, std::uint8_t last) {
    return category >= first && category <= last;
}

// Adds one inventory item, or nothing when its id has no data or its flags keep it out of lists.
// The row carries the item id as its value, so the page can find the item again from the cursor.
void addItemRow(UIItem_List& list, const ItemManager& items, std::uint16_t id, bool greyEventItems) {
    const ItemData* row = items.getItemData(id);
    if (row == nullptr || (row->action.flags & kNeverListed) != 0) {
        return;
    }
    std::uint32_t state = rowState(*row, items.testItemInfoFlags(id, kNoticeInfoBit), greyEventItems);
    // A request's item is locked while its request runs or is done.
    const KX3App* app = CampMenuFlow::app();
    // The byte is used as an index into the request states, so it is checked against
    // kRequestStates before the lookup.
    const std::uint8_t request = ItemRow::kindByte(*row);
    if (ItemRow::category(*row) == 133 && app != nullptr && request < KX3App::kRequestStates &&
        (app->m_requestStates[request] & 0x7000u) != 0) {
        // Replaces whatever rowState chose, a notice row included.
        state = kLockedRow;
    }
    list.menu.addItem(row->action.name.text(), id, state, 0);
}

}  // namespace

// The ranges do not overlap, so an item shows up under at most one tab: 140 belongs to tab 1
// although 139 and 141 are in tab 7. A category named nowhere, such as 196, is not listed, and an
// unknown tab holds nothing.
bool tabHoldsCategory(std::int32_t tab, std::uint8_t category) {
    switch (tab) {
        case 0: return category == 129 || inRange(category, 211, 215);
        case 1: return category == 140;
        case 2: return category == 150;
        case 3: return inRange(category, 190, 192);
        case 4: return category == 200 || category == 201;
        case 5: return inRange(category, 193, 195);
        case 6:
            return inRange(category, 130, 134) || inRange(category, 197, 199) || inRange(category, 220, 223) ||
                   category == 230;
        case 7: return inRange(category, 135, 139) || category == 141 || category == 210 || category == 216;
        default: return false;
    }
}

// The order of the tests is the priority. The notice bit wins over every lock, then event items
// are locked while greyed, and what remains is open only if it can be used or discarded. An event
// item that is usable is therefore still locked when greyEventItems is set.
std::uint32_t rowState(const ItemData& row, bool noticeBit, bool greyEventItems) {
    if (noticeBit) {
        return kNoticeRow;
    }
    const std::uint32_t flags = row.action.flags;
    if (greyEventItems && (flags & kEventItem) != 0) {
        return kLockedRow;
    }
    return (flags & (kMenuUsable | kDiscardable)) != 0 ? 0 : kLockedRow;
}

// The position in the tab bar is looked up among the visible tabs, and the tab's own value is
// returned, so hidden tabs do not shift the meaning. -1 when no tab is there.
std::int32_t selectedTab(const UIItem_List& list) {
    const UI_TabMgr& tabs = list.menu.tabs;
    const auto* tab = static_cast<const UI_TabMgr::UIItem_Tab*>(tabs.getVisible(tabs.current));
    return tab != nullptr ? tab->tabValue : -1;
}

}  // namespace CampItemList

// Refills the list panel for the selected tab. Rows come from one of three sources: the packs, the
// application's item list for tabs that count worn items, or the party's inventory. The panel is
// emptied first and opened again at the end, even if no row was found.
void CampMenu::buildItemList(bool forceRebuild, bool keepPosition, bool noFocus) {
    using namespace CampItemList;
    // The cast also gives null when the panel is missing or is another kind of widget.
    auto* list = dynamic_cast<UIItem_List*>(m_uiPanels[kListPanel]);
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (list == nullptr || items == nullptr) {
        return;
    }
    const std::int32_t tab = selectedTab(*list);
    // Lets the page call this freely: rows are rebuilt only on a tab change or when forced, for
    // instance after the inventory changed.
    if (tab == m_itemTab && !forceRebuild) {
        return;
    }
    m_itemTab = tab;
    const auto focus = [this, list] {
        m_stage.placeCursorOn(list, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    };
    if (!noFocus) {
        focus();
    }
    // Saved before the list is emptied and reopened, so that keepPosition can put both back
    // afterwards.
    const std::int16_t top = list->menu.scrollTop;
    const std::int16_t cursor = list->menu.cursorRow;
    list->menu.clearItems();
    const bool grey = (m_openFlags & kGreyEventItems) != 0;
    if (tab == kPackTab) {
        const DlcTable* packs = app->getTables().dlc;
        for (std::uint32_t n = 0; packs != nullptr && n < packs->m_records.count(); ++n) {
            const DlcTable::Record& pack = packs->m_records[n];
            if ((pack.state & DlcTable::kAvailable) != 0) {
                list->menu.addItem(pack.name.text(), pack.number, 0, 0);
            }
        }
    } else if (tabCountsWorn(tab)) {
        if (forceRebuild) {
            app->clearPendingList();
        }
        Zizuz::PArray<KX3App::ItemListEntry> owned;
        // If the buffer cannot be had, the tab simply opens without rows.
        if (owned.resize(kOwnedRows) == Zizuz::ZE_RESULT_NO_ERROR) {
            // The count returned bounds the loop; entries of the buffer beyond it are not read.
            const std::uint32_t count = app->getItemList(owned.begin(), kOwnedRows, 1, 1, 0xFFFF);
            for (std::uint32_t n = 0; n < count; ++n) {
                const ItemData* row = items->getItemData(owned[n].item);
                if (row != nullptr && tabHoldsCategory(tab, ItemRow::category(*row))) {
                    addItemRow(*list, *items, owned[n].item, grey);
                }
            }
        }
    } else {
        const ItemList& held = items->area().partyItems;
        for (std::uint32_t n = 0; n < held.count(); ++n) {
            // Inventory entries with a count of 0 are passed over without looking up their data.
            const ItemData* row = held[n].count != 0 ? items->getItemData(held[n].itemId) : nullptr;
            if (row != nullptr && tabHoldsCategory(tab, ItemRow::category(*row))) {
                addItemRow(*list, *items, held[n].itemId, grey);
            }
        }
    }
    list->menu.displayMode = tab == kPackTab ? kPackKind : kItemKind;
    list->menu.dataKind = tab == kPackTab ? kPackData : kItemData;
    list->menu.openList(0, 0, 0, true, kVisibleRows, false);
    // Comes after openList, which is handed zeros; without keepPosition the list starts at its
    // first row.
    list->setCursor(keepPosition ? cursor : 0, keepPosition ? top : 0);
    if (keepPosition && !noFocus) {
        // The first focus was placed before the rows were rebuilt, so the cursor is placed again
        // on the restored row.
        focus();
    }
}

