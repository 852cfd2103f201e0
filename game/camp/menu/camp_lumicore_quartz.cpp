// The Lumicore board column's lists: the quartz list with its rank tabs, the
// master-quartz list and its information panel with the picture, the list
// of who wears a quartz, the arts catalog, the panels' slides, and the move
// of a master quartz between characters.
#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "framework/core/asset_loader.h"
#include "framework/core/file_system.h"
#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/camp_menu_base.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/camp/menu/camp_lumicore_board.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_master_quartz_info.h"
#include "game/ui/ui_quartz_list.h"

namespace {

using namespace CampLumicoreBoard;

constexpr std::int32_t kEmptyRowText = 141;
constexpr std::int32_t kHolderCancelText = 355;
// Rows visible at once. They also decide how far fillQuartzList has to scroll to show a worn
// master quartz.
constexpr std::int16_t kQuartzRows = 13;
constexpr std::int16_t kMasterRows = 15;
constexpr std::uint16_t kQuartzCategory = 200;
constexpr std::uint16_t kMasterCategory = 201;
// The list kinds: quartz (the other order), master quartz, holders.
constexpr std::uint16_t kQuartzSort = 18;
constexpr std::uint16_t kQuartzSortOther = 27;
constexpr std::uint16_t kMasterSort = 14;
constexpr std::uint16_t kHolderSort = 29;
constexpr std::int16_t kQuartzRowData = 1;
// As many as the inventory holds.
constexpr std::uint32_t kInventoryRows = 3584;
// Colour numbers written into a row's text as #974c or #999c. The first marks a quartz tied to
// someone, the second one that is free.
constexpr std::uint16_t kOwnMark = 974;
constexpr std::uint16_t kPlainMark = 999;

// Passes dim on as the character list's focus value. The show functions use true and the hide
// functions false, so they must be called in pairs.
void dimSelector(const CampCharStage& stage, bool dim) {
    if (auto* characters = dynamic_cast<UIItem_CharList*>(stage.slot(CampCharStage::kCharList))) {
        characters->setFocus(dim, kSlide, 3);
    }
}

// The second status panel and the attack-level panel under it.
void slideStatus(const CampCharStage& stage, bool in) {
    const float y = stage.m_ownerShop != nullptr ? 274.0f : 192.0f;
    slide(stage.slot(CampCharStage::kStatusB), -352.0f, 128.0f, y, in);
    if (CampMenu* camp = campMenu(stage)) {
        slide(camp->m_uiPanels[110], -352.0f, 128.0f, 668.0f, in);
    }
}

void slideSlots(const CampCharStage& stage, bool in) {
    slide(stage.slot(kSlotList), 55.0f, 535.0f, stage.m_ownerShop != nullptr ? 274.0f : 184.0f, in);
}

ItemManager* quartzListItems() {
    KX3App* app = CampMenuFlow::app();
    return app != nullptr ? app->getItemManager() : nullptr;
}

// Turns a missing text into an empty string, so that list rows are built from a valid pointer.
const char* systemText(std::int32_t id) {
    const char* text = getSystemText(id);
    return text != nullptr ? text : "";
}

}  // namespace

namespace CampLumicoreBoard {

// Tells whether a character belongs to the present run of the game, beyond the party of the
// moment. Infinity mode looks at its own member flag alone; otherwise either the route's flag or
// the general menu flag is enough. A number beyond the character range is false before a flag is
// looked up.
bool reachable(const KX3App& app, std::uint16_t character) {
    if (character >= CampCharStage::kCharacters) {
        return false;
    }
    if (app.isInfinityActive()) {
        return app.check_menu_chr_flag(character, kInfinityMemberFlag, -1);
    }
    return app.checkRouteMenuChrFlag(character, 0, app.checkFlag(kOtherRouteFlag) ? -1 : 0) ||
           app.check_menu_chr_flag(character, kMenuMemberFlag, -1);
}

// The slot list's cursor counts positions on screen, and boardSlots gives the slot number for
// each: at position 3 with boardSlots[3] equal to 5 the result is 5. A missing list, a position
// outside 0 to 8 or an entry above 8 gives 0, which is itself a valid slot.
std::int16_t slotUnderCursor(const CampCharStage& stage) {
    const auto* slots = dynamic_cast<const UIItem_QuartzList*>(stage.slot(kSlotList));
    if (slots == nullptr || slots->cursor < 0 || slots->cursor >= 9 || slots->boardSlots[slots->cursor] > 8) {
        return 0;
    }
    return static_cast<std::int16_t>(slots->boardSlots[slots->cursor]);
}

// Gives the character who wears the quartz in this slot, or -1 for nobody. A number outside the
// character range counts as nobody, so a result of 0 or more can be used as a character.
std::int32_t wearerOf(const ItemManager& items, std::uint16_t quartz, std::uint32_t slotNo) {
    std::uint16_t who = 0xFFFF;
    return items.findCharacterWithQuartz(quartz, slotNo, &who) && who < CampCharStage::kCharacters
               ? static_cast<std::int32_t>(who)
               : -1;
}

// Looks the current tab up among the visible ones. Without such a tab the answer is kAllRanks,
// which switches off the rank filter in fillQuartzList.
std::int32_t selectedTab(const UIItem_List& list) {
    const UI_TabMgr& tabs = list.menu.tabs;
    const auto* tab = static_cast<const UI_TabMgr::UIItem_Tab*>(tabs.getVisible(tabs.current));
    return tab != nullptr ? tab->tabValue : kAllRanks;
}

}  // namespace CampLumicoreBoard

// The master list and its information panel need the room of the status panel and the slot list,
// so those leave first. Both new panels travel 450 units to the left, from 555 to 105 and from
// 1156 to 706.
void CampCharStage::showMasterList() {
    slideStatus(*this, false);
    slideSlots(*this, false);
    slide(slot(kMasterList), 555.0f, 105.0f, m_ownerShop != nullptr ? 228.0f : 178.0f, true);
    slide(slot(kMasterQuartz), 1156.0f, 706.0f, m_ownerShop != nullptr ? 220.0f : 170.0f, true);
    dimSelector(*this, true);
}

void CampCharStage::hideMasterList() {
    slideStatus(*this, true);
    slideSlots(*this, true);
    slide(slot(kMasterList), 555.0f, 105.0f, m_ownerShop != nullptr ? 228.0f : 178.0f, false);
    slide(slot(kMasterQuartz), 1156.0f, 706.0f, m_ownerShop != nullptr ? 220.0f : 170.0f, false);
    dimSelector(*this, false);
}

// This list comes in from the right edge and leaves the status panel and the slots where they are.
void CampCharStage::showQuartzList() {
    slide(slot(kQuartzList), 1650.0f, 1200.0f, m_ownerShop != nullptr ? 276.0f : 186.0f, true);
    dimSelector(*this, true);
}

// A savedTop of 0 or more puts the remembered list position back. A negative one leaves m_listTop
// and m_listCursor unchanged.
void CampCharStage::hideQuartzList(std::int16_t savedTop, std::int16_t savedCursor) {
    slide(slot(kQuartzList), 1650.0f, 1200.0f, m_ownerShop != nullptr ? 276.0f : 186.0f, false);
    if (savedTop >= 0) {
        m_listTop = savedTop;
        m_listCursor = savedCursor;
    }
    dimSelector(*this, false);
}

void CampCharStage::showQuartzHolders() {
    slide(slot(kQuartzHolders), 1650.0f, 1200.0f, 186.0f, true);
    dimSelector(*this, true);
}

void CampCharStage::hideQuartzHolders() {
    slide(slot(kQuartzHolders), 1650.0f, 1200.0f, 186.0f, false);
    dimSelector(*this, false);
}

// The catalog starts its move from wherever it is, without the jump to a starting point that slide
// makes.
void CampCharStage::showCatalog() {
    slideStatus(*this, false);
    slideSlots(*this, false);
    if (UIItem* catalog = slot(kCatalog)) {
        catalog->show();
        catalog->moveTo(320.0f, 190.0f, kSlide, 3);
        catalog->fadeTo(1.0f, kSlide, 3);
    }
}

void CampCharStage::hideCatalog() {
    slideStatus(*this, true);
    slideSlots(*this, true);
    if (UIItem* catalog = slot(kCatalog)) {
        // The catalog just fades and keeps its position, so the next showCatalog finds it where it
        // was.
        catalog->fadeTo(0.0f, kSlide, 3);
    }
    // The catalog can be closed while the quartz list is still open. That list needs the selector
    // dimmed, so it is lit again only if the list is missing or fully transparent.
    UIItem* list = slot(kQuartzList);
    if (list == nullptr || list->getWorldAlpha(true) == 0.0f) {
        dimSelector(*this, false);
    }
}

// Fills the list that fits the slot: slots 0 and 1 take master quartz, slots 2 to 8 ordinary
// quartz. locked gives the rows state 1 instead of 0, but they are still listed.
void CampCharStage::fillQuartzList(std::int16_t slotNo, bool locked) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const std::uint16_t character = selectedCharacter();
    const bool master = slotNo == 0 || slotNo == 1;
    auto* list = dynamic_cast<UIItem_List*>(slot(master ? kMasterList : kQuartzList));
    // The slot number is checked here because it is turned into an unsigned index just below,
    // where a negative number would become a huge one.
    if (list == nullptr || items == nullptr || character >= kCharacters || slotNo < 0 || slotNo > 8) {
        return;
    }
    const auto slotIndex = static_cast<std::uint32_t>(slotNo);
    const std::uint32_t state = locked ? 1 : 0;
    list->menu.clearItems();
    list->menu.dataKind = kQuartzRowData;
    list->menu.character = static_cast<std::int16_t>(character);
    // Master quartz have one order. Ordinary quartz have two, chosen by a bit of the application's
    // sort word.
    list->menu.displayMode = master                                     ? kMasterSort
                             : (app->m_menuSortWord & kQuartzSortBit) != 0 ? kQuartzSortOther
                                                                           : kQuartzSort;
    // The empty row always comes first, so the quartz start at row 1.
    list->menu.addItem(systemText(kEmptyRowText), kEmptyRow, state, 0);
    app->clearPendingList();
    Zizuz::PArray<KX3App::ItemListEntry> owned;
    if (owned.resize(kInventoryRows) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    const std::uint32_t count = app->getItemList(owned.begin(), kInventoryRows, 1, 1, 0xFFFF);
    const std::int32_t tab = master ? kAllRanks : CampLumicoreBoard::selectedTab(*list);
    const std::uint16_t worn = items->getQuartz(character, slotIndex);
    std::int32_t wornRow = -1;
    for (std::uint32_t n = 0; n < count; ++n) {
        const std::uint16_t id = owned[n].item;
        const ItemData* row = items->getItemData(id);
        // An item the table doesn't know, one of another category or one flagged as never listed
        // is passed over. The table lookup stands first because the other tests read the row.
        if (row == nullptr || ItemRow::category(*row) != (master ? kMasterCategory : kQuartzCategory) ||
            (row->action.flags & CampItemList::kNeverListed) != 0) {
            continue;
        }
        if (!master) {
            // The rank tabs apply to ordinary quartz alone, as tab is kAllRanks for master slots.
            if (tab != kAllRanks && static_cast<std::int32_t>(items->getQuartzRare(id)) != tab) {
                continue;
            }
            const std::int32_t test = items->canSetQuartz(character, id, slotIndex);
            // Three results of the test count as settable. With another result the quartz stays in
            // the list but its row gets state 1.
            const bool settable = test == 1 || test == -5 || test == -11;
            BoundedText<128> text;
            text.appendf("%s", row->action.name.text());
            // The row's extra value is twice the number owned, so 3 pieces give 6 and the lowest
            // bit stays clear.
            list->menu.addItem(text.c_str(), id, settable ? state : 1,
                               2 * static_cast<std::int64_t>(owned[n].count));
            continue;
        }
        const std::int32_t wearer = wearerOf(*items, id, slotIndex);
        const std::uint16_t owner = ItemRow::owner(*row);
        std::uint16_t mark = kPlainMark;
        // A quartz bound to nobody is listed for everyone, with the own mark if its wearer's slot
        // is locked. An alias id appears just for the character who wears it in this slot. A bound
        // quartz needs an owner who is in the party or reachable, otherwise it is left out.
        if (owner == kUnboundOwner) {
            if (MasterQuartzTable::isAliasId(id)) {
                if (items->getQuartz(character, slotIndex) != id) {
                    continue;
                }
                mark = kOwnMark;
            } else if (wearer >= 0 && items->checkQuartzLock(static_cast<std::uint32_t>(wearer), slotIndex)) {
                mark = kOwnMark;
            }
        } else if (app->isPartyMember(owner)) {
            mark = kOwnMark;
        } else if (CampLumicoreBoard::reachable(*app, owner)) {
            mark = kOwnMark;
        } else {
            continue;
        }
        BoundedText<160> text;
        // The mark and the icon go in front of the name as control codes: mark 974 with icon 12
        // gives #974c#12I and then the name.
        text.appendf("#%dc#%dI%s", static_cast<int>(mark),
                     static_cast<int>(items->getItemIconId(ItemRow::category(*row), row)), row->action.name.text());
        if (id == worn) {
            // Taken before the row is added, when the count equals the index the new row will get:
            // with 4 rows present, the worn quartz becomes row 4.
            wornRow = list->menu.getCount();
        }
        list->menu.addItem(text.c_str(), id, state, 0);
    }
    const std::int16_t visible = master ? kMasterRows : kQuartzRows;
    list->menu.openList(0, 0, 0, true, visible, false);
    list->setCursor(0, 0);
    // Just the master list opens on the quartz being worn. The ordinary list stays at its first
    // row, set above.
    if (master && worn != kEmptySlot && wornRow >= 0) {
        if (wornRow >= visible) {
            // The worn row goes to the bottom line when it lies beyond the first page. For row 20
            // of 30 with 15 visible, top is 21 - 15 = 6 and the cursor is 20 - 6 = 14. The cursor
            // is relative to top, so both must be set together.
            const std::int32_t top = std::min<std::int32_t>(list->menu.getCount(), wornRow + 1) - visible;
            list->setCursor(static_cast<std::int16_t>(wornRow - top), static_cast<std::int16_t>(top));
        } else {
            list->setCursor(static_cast<std::int16_t>(wornRow), 0);
        }
    }
}

// Lists the other characters who have this quartz, so that it can be taken over from one of them.
// The selected character is left out, and the first row is the way to cancel.
void CampCharStage::fillHolderList(std::uint16_t quartz, std::int16_t slotNo, bool locked) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    auto* list = dynamic_cast<UIItem_List*>(slot(kQuartzHolders));
    const std::uint16_t character = selectedCharacter();
    if (list == nullptr || items == nullptr) {
        return;
    }
    list->menu.clearItems();
    list->menu.displayMode = kHolderSort;
    list->menu.dataKind = kQuartzRowData;
    list->menu.addItem(systemText(kHolderCancelText), kEmptyRow, 0, 0);
    const ItemData* row = items->getItemData(quartz);
    const std::uint32_t work = static_cast<std::uint32_t>(app->getWork(::kRouteWork));
    // Chooses how a character qualifies as a holder: by party and reachability, or by the member
    // flag and the flag that admits everyone. The first way holds on the other route, in Infinity
    // mode, or when expanding the route mask adds nothing to it.
    const bool byRoute = app->checkFlag(kOtherRouteFlag) || app->isInfinityActive() || app->expandWorkMask(work) == work;
    const std::uint32_t state = locked ? 1 : 0;
    for (std::uint16_t holder = 0; holder < kCharacters; ++holder) {
        const bool taken = byRoute ? app->isPartyMember(holder) || CampLumicoreBoard::reachable(*app, holder)
                                   : app->check_menu_chr_flag(holder, kInfinityMemberFlag, -1) ||
                                         app->checkFlag(kEveryoneFlag);
        if (!taken || holder == character || !items->hasQuartz(holder, quartz)) {
            continue;
        }
        // Without a valid character or slot the test counts as 0, which is not settable, so the
        // row gets state 1.
        const std::int32_t test =
            character < kCharacters && slotNo >= 0
                ? items->canSetQuartz(character, quartz, static_cast<std::uint32_t>(slotNo))
                : 0;
        const bool settable = test == 1 || test == -5 || test == -11;
        // Each holder's row has the same quartz as its value, so the holder is kept in the extra
        // value: holder 5 in team 2 gives 16 * 5 + 2 = 82. Dividing by 16 gives the holder back as
        // long as the team number stays within 0 to 15.
        list->menu.addItem(row != nullptr ? row->action.name.text() : "", quartz, settable ? state : (state | 1),
                           16 * static_cast<std::int64_t>(holder) + CampStagePages::teamNumberOf(*app, holder));
    }
    list->menu.openList(0, 0, 0, true, kQuartzRows, false);
    list->setCursor(0, 0);
}


// Carries out a confirmed move and returns the page to the slot choice. A slot other than 0 or 1
// or a character out of range ends it before anything is changed.
void CampCharStage::moveMasterQuartz(std::uint16_t quartz, std::uint16_t character, std::int16_t slotNo,
                                     std::int16_t holder) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = quartzListItems();
    if (app == nullptr || items == nullptr || slotNo < 0 || slotNo > 1 || character >= kCharacters) {
        return;
    }
    moveMasterQuartzRaw(quartz, character, static_cast<std::uint32_t>(slotNo), holder);
    // The status is worked out again after the quartz has moved and before the board is refreshed,
    // so the board is drawn from the new values.
    app->refreshCharacterStatus(character);
    CampMenuFlow::playSe(kSeQuartzSet);
    refreshBoard(*this, character);
    hideMasterList();
    m_stageState = kSlotChoiceState;
    placeCursorOn(slot(kSlotList), CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    // The catalog is set to the character again because the new quartz can change the arts it
    // shows, and the preview is emptied along with it.
    if (auto* catalog = dynamic_cast<UIItem_ArtsCatalog*>(slot(kCatalog))) {
        catalog->setCharacter(static_cast<std::int16_t>(character), false);
        catalog->previewEquip(kEmptySlot, kEmptySlot);
    }
}

// Shows a quartz in the information panel and starts loading its picture. The load runs in the
// background, so the panel first appears without the picture.
void CampCharStage::showMasterQuartzInfo(std::uint16_t quartz, std::int16_t slotNo, bool reload) {
    auto* panel = dynamic_cast<UIItem_MasterQuartzInfo*>(slot(kMasterQuartz));
    KX3App* app = CampMenuFlow::app();
    if (panel == nullptr || app == nullptr) {
        return;
    }
    panel->charId = static_cast<std::int16_t>(selectedCharacter());
    (void)slotNo;
    // The quartz is already shown: an empty one is just cleared, and without reload the present
    // picture is kept. This spares a new load when nothing has changed. With reload set, the same
    // quartz goes through the whole load again.
    if (quartz == panel->quartzId) {
        if (quartz == kEmptySlot) {
            panel->setMasterQuartz(kEmptySlot, nullptr, true);
            return;
        }
        if (!reload) {
            panel->setMasterQuartz(quartz, panel->picture, false);
            return;
        }
    }
    FAssetLoader* loader = app->getAssetLoader();
    // The old picture's group is unloaded and its object pointer cleared with it, since the
    // pointer must not outlive the group.
    if (m_pictureGroup != 0) {
        if (loader != nullptr) {
            (void)loader->unload(static_cast<std::uint32_t>(m_pictureGroup), 0);
        }
        m_pictureGroup = 0;
        m_pictureObject = nullptr;
    }
    // A load still under way belongs to the former quartz. It is released so that its picture does
    // not turn up under the new one.
    if (m_pictureRequest != 0) {
        releaseAsyncFileRequest(m_pictureRequest);
        m_pictureRequest = 0;
    }
    // The names are emptied first, so they stay empty when the quartz has no row and no picture is
    // asked for.
    m_pictureName[0][0] = '\0';
    m_pictureName[1][0] = '\0';
    const MasterQuartzTable* table = app->getTables().masterQuartz;
    const MasterQuartzRecord* row = table != nullptr && quartz != kEmptySlot ? table->find(quartz) : nullptr;
    if (row != nullptr && loader != nullptr) {
        (void)std::snprintf(m_pictureName[0], 31, "I_MSTQRT_%03d", static_cast<int>(row->baseA));
        (void)std::snprintf(m_pictureName[1], 31, "%s", m_pictureName[0]);
        // The package path is built from the picture name, which is the row's number in three
        // digits: baseA 7 gives I_MSTQRT_007.
        char path[256];
        loader->makePackagePath(path, sizeof path, m_pictureName[0]);
        m_pictureRequest = requestAsyncFileLoad(path, 0, false);
    }
    // The old picture has been unloaded by now, so the panel gets null and must not go on using
    // the former pointer.
    panel->setMasterQuartz(quartz, nullptr, false);
}
