// The item list of the equipment and costume pages: what the party holds
// that the slot takes, the remove row, the status preview of the candidate,
// and the change itself with what it does to the camp model.
#include <algorithm>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/table_text_format.h"
#include "game/script/script_thread.h"
#include "game/tables/item_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_3d.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_tgt_list.h"

namespace {

// The value doubles as the first row of the holder list, where it means cancel. Being negative, it
// can't clash with an item id, and markSeen drops it.
constexpr std::int64_t kRemoveRow = -1;
constexpr std::int32_t kRemoveText = 141;
constexpr std::int32_t kWornByOneselfText = 356;
constexpr std::int32_t kWornByOthersText = 357;
constexpr std::int32_t kInventoryFullText = 374;
constexpr std::int32_t kConflictText = 378;
constexpr std::uint16_t kSeWeapon = 35016;
constexpr std::uint16_t kSeEquipped = 35017;
constexpr std::int16_t kVisibleRows = 13;
constexpr std::uint32_t kHeaderEntry = 6;
// Equipment cursor rows 0 to 4 are item manager slots 0 to 4, and costume rows 0 to 4 are slots 5
// to 9, so costume row 3 is slot 8.
constexpr std::uint32_t kFirstCostumeSlot = 5;
// As many as the inventory holds.
constexpr std::uint32_t kInventoryRows = 3584;
// The equipment and costume lists' bit of the menu-sort word.
constexpr std::uint16_t kEquipSortBit = 0x1;
constexpr std::uint32_t kActionSort = 11;
constexpr std::uint16_t kTutorialFlag = 768;
constexpr const char* kTutorialFunction = "TU_Camp_Item_showall";

// The item category a slot takes.
std::uint8_t slotCategory(bool costume, std::int32_t cursor) {
    static constexpr std::uint8_t kEquip[5] = {150, 190, 191, 192, 192};
    static constexpr std::uint8_t kCostume[5] = {193, 194, 194, 194, 195};
    // A cursor outside 0 to 4 reads as row 0, which keeps the index inside both tables. Equipment
    // rows 3 and 4 share a category, as do costume rows 1 to 3, so canEquip has to tell those
    // slots apart.
    const std::int32_t row = cursor >= 0 && cursor < 5 ? cursor : 0;
    return costume ? kCostume[row] : kEquip[row];
}

std::uint32_t slotOf(bool costume, std::int32_t cursor) {
    return static_cast<std::uint32_t>(cursor) + (costume ? kFirstCostumeSlot : 0);
}

// The cast gives null when the stage slot is empty or holds another kind of item, so callers test
// the result before using it.
UIItem_List* holderList(const CampCharStage& stage) {
    return dynamic_cast<UIItem_List*>(stage.slot(CampCharStage::kHolderList));
}

UIItem_List* itemList(const CampCharStage& stage) { return dynamic_cast<UIItem_List*>(stage.slot(CampCharStage::kItemList)); }

void showText(std::int32_t id) {
    KX3App* app = CampMenuFlow::app();
    char message[256];
    CampMenuFlow::formatText(message, sizeof message, id, "");
    if (app != nullptr) {
        (void)app->showSystemMessage(message, 3, true);
    }
}

// The list's sort kind for the menu-sort word's equipment bit.
std::uint16_t equipSortKind() {
    const KX3App* app = CampMenuFlow::app();
    // A set bit gives sort kind 26 and a clear one gives 1. Without the app the list falls back to
    // kind 1.
    return app != nullptr && (app->m_menuSortWord & kEquipSortBit) != 0 ? 26 : 1;
}

// An item that was put on or taken off no longer counts as new.
void markSeen(std::int64_t item) {
    KX3App* app = CampMenuFlow::app();
    // The range test comes before the cast to unsigned: the remove row's -1 would otherwise turn
    // into a huge id.
    if (app != nullptr && item >= 0 && item <= UI_ListMenu::kLastItemId) {
        app->setMarkedItem(static_cast<std::uint32_t>(item));
    }
}

}  // namespace

bool CampCharStage::moveListCursor(UIItem_List* list) {
    static constexpr std::uint32_t kMoves[4] = {CampMenuFlow::kPadUp, CampMenuFlow::kPadDown, CampMenuFlow::kPadLeft,
                                                CampMenuFlow::kPadRight};
    // The null test sits in the loop condition, so a missing list gives false without reading the
    // pad. One direction is handled per call, the first found in the order up, down, left, right.
    for (std::uint32_t n = 0; list != nullptr && n < 4; ++n) {
        if (CampMenuFlow::padRepeated(kMoves[n])) {
            switch (n) {
                case 0: list->menu.cursorUp(); break;
                case 1: list->menu.cursorDown(); break;
                case 2: list->menu.pageUp(); break;
                default: list->menu.pageDown(); break;
            }
            placeCursorOn(list, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
            // True tells the caller that the input is used up; updateSlotItemList then skips its
            // sort key for this call.
            return true;
        }
    }
    return false;
}

bool CampCharStage::moveTargetCursor(UIItem_TgtList* list) {
    static constexpr std::uint32_t kMoves[4] = {CampMenuFlow::kPadUp, CampMenuFlow::kPadDown, CampMenuFlow::kPadLeft,
                                                CampMenuFlow::kPadRight};
    // Works like moveListCursor, but left and right step sideways in this list instead of turning
    // a page.
    for (std::uint32_t n = 0; list != nullptr && n < 4; ++n) {
        if (CampMenuFlow::padRepeated(kMoves[n])) {
            switch (n) {
                case 0: list->cursorUp(); break;
                case 1: list->cursorDown(); break;
                case 2: list->cursorLeft(); break;
                default: list->cursorRight(); break;
            }
            placeCursorOn(list, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
            return true;
        }
    }
    return false;
}

// Rebuilds the list from the party's items: those of the slot's category are kept when canEquip
// allows them or refuses them for a reason the player can act on or should be told. Each refill
// ends with the cursor at the top, so a caller that wants the old position has to set it
// afterwards.
void CampCharStage::fillEquipItemList(bool costume, std::int32_t cursor, std::uint16_t id) {
    UIItem_List* list = itemList(*this);
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (list == nullptr || items == nullptr || id >= kCharacters) {
        return;
    }
    list->menu.clearItems();
    list->menu.displayMode = equipSortKind();
    list->menu.dataKind = 1;
    list->menu.character = static_cast<std::int16_t>(id);
    const std::uint32_t slotNo = slotOf(costume, cursor);
    // Equipment row 0 gets no remove row, so that slot can be changed from this list but not
    // emptied. Costume row 0 does get one.
    if (costume || cursor != 0) {
        const char* remove = getSystemText(kRemoveText);
        list->menu.addItem(remove != nullptr ? remove : "", kRemoveRow, 0, 0);
    }
    Zizuz::PArray<KX3App::ItemListEntry> owned;
    // If the buffer can't be had, the list keeps at most its remove row and is not opened.
    if (owned.resize(kInventoryRows) != Zizuz::ZE_RESULT_NO_ERROR) {
        return;
    }
    const std::uint32_t count = app->getItemList(owned.begin(), kInventoryRows, 1, 1, 0xFFFF);
    const std::uint8_t category = slotCategory(costume, cursor);
    const std::uint16_t worn = items->getEquip(id, slotNo);
    for (std::uint32_t n = 0; n < count; ++n) {
        const ItemData* row = items->getItemData(owned[n].item);
        if (row == nullptr || ItemRow::category(*row) != category) {
            continue;
        }
        const std::int32_t test = items->canEquip(id, owned[n].item, slotNo, false);
        // Result -5 is a clash with something else worn. Costume rows 1 to 3 show such items
        // greyed out; for other slots they are left out.
        const bool conflict = costume && cursor >= 1 && cursor <= 3 && test == -5;
        // Besides 1, which allows the item, -3 (inventory full) and -8 (worn already, none free)
        // stay selectable, because updateSlotItemList answers them with a message or the holder
        // list. Other results drop the row.
        if (test != 1 && test != -3 && test != -8 && !conflict) {
            continue;
        }
        // The row's extra data holds the count and the worn mark in one number, with the mark in
        // the lowest bit: 3 held and worn here gives 3 * 2 + 1 = 7, and 3 held but not worn gives
        // 6.
        const std::int64_t data = static_cast<std::int64_t>(app->getPartyItemCount(owned[n].item)) * 2 +
                                  (owned[n].item == worn ? 1 : 0);
        list->menu.addItem(row->action.name.text(), owned[n].item, conflict ? ListMenuEntry::kDisabled : 0, data);
    }
    list->menu.openList(0, 0, 0, true, kVisibleRows, false);
    list->setCursor(0, 0);
}

// Moves from the slots to the item list. State 0 is the slots and state 1 this list on both pages;
// m_slotCursor stays as it is, since later steps work out the slot from it.
void CampCharStage::openSlotItemList(bool costume) {
    CampMenuFlow::playSe(CampMenuFlow::kSeDecide);
    showItemList(costume);
    fillEquipItemList(costume, m_slotCursor, selectedCharacter());
    placeCursorOn(itemList(*this), CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    m_stageState = 1;
}

// Feeds the status panel with the worn item and the candidate. The candidate may be the remove
// row's -1, and callers going back to the slots pass -2 for both instead of item ids.
void CampCharStage::updateStatusPreview(std::uint16_t id, std::int32_t pageKind, std::int32_t current,
                                        std::int32_t candidate, std::uint32_t slotNo) {
    UIItem* header = slot(kHeaderEntry);
    KX3App* app = CampMenuFlow::app();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    // A character without an entry in the name table has nothing to show, so the header is hidden
    // and the panel keeps its last values.
    if (id == kNoCharacter || names == nullptr || names->find(id) == nullptr) {
        if (header != nullptr) {
            header->hide();
        }
        return;
    }
    if (header != nullptr) {
        header->show();
    }
    if (auto* status = dynamic_cast<UIItem_CharStatus*>(slot(kStatusB))) {
        status->charId = static_cast<std::int16_t>(id);
        status->setCompareItems(current, candidate, static_cast<std::uint16_t>(slotNo));
    }
    // The costume page is left out here; its callers refresh their own item text with
    // setCostumeItemText.
    if (pageKind == kEquipView) {
        setEquipItemText(1, id);
    }
}

// Runs one step of the item list. It returns 1 when control goes back to the slots, by cancel or
// by a finished change, and 0 otherwise, including when the tutorial or the holder list takes
// over.
std::int32_t CampCharStage::updateSlotItemList(bool costume) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    UIItem_List* list = itemList(*this);
    const std::uint16_t id = selectedCharacter();
    if (items == nullptr || list == nullptr || id >= kCharacters) {
        return 0;
    }
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    const std::uint32_t slotNo = slotOf(costume, m_slotCursor);
    const ListMenuEntry* entry = list->getSelectedEntry();
    // With no row under the cursor the candidate is kEmptySlot, so the preview still has a value
    // to compare.
    const std::int64_t candidate = entry != nullptr ? entry->value : kEmptySlot;
    const std::uint16_t current = items->getEquip(id, slotNo);
    const std::int32_t kind = costume ? kCostumeView : kEquipView;
    // The way back without a change. A successful change goes through afterSlotChange instead,
    // which resets the state and cursor itself.
    auto backToSlots = [&] {
        if (costume) {
            hideItemList(true);
        } else {
            hideItemList(false);
        }
        m_stageState = 0;
        if (costume) {
            placeCursorOnCostumeSlot(m_slotCursor, CampStagePages::kCursorTime, 2);
            setCostumeItemText(1, id);
        } else {
            placeCursorOnEquipSlot(m_slotCursor, CampStagePages::kCursorTime, 2);
        }
        updateStatusPreview(id, kind, -2, -2, slotNo);
    };
    // Checked before any input is read, so the key press that would act on the list can't also
    // start an item change. The costume page does not start the tutorial.
    if (!costume && startItemTutorial()) {
        return 0;
    }
    if (!CampMenuFlow::confirmPressed(busy)) {
        if (CampMenuFlow::cancelPressed(busy)) {
            CampMenuFlow::playSe(CampMenuFlow::kSeCancel);
            list->markCursorItemSeen();
            backToSlots();
            return 1;
        }
        // The sort key counts only when the cursor did not move in this call.
        if (!moveListCursor(list) && checkInput(kActionSort, 1)) {
            CampMenuFlow::playSe(CampMenuFlow::kSeCursor);
            // Flipping the one bit switches between sort kinds 1 and 26 and leaves the rest of the
            // word alone. The choice lives in the app, so the next fill of the list picks it up
            // again.
            app->m_menuSortWord ^= kEquipSortBit;
            list->menu.displayMode = equipSortKind();
            placeCursorOn(list, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
        }
        // The candidate was read before the cursor moved, so after a move the preview follows on
        // the next call.
        updateStatusPreview(id, kind, current, static_cast<std::int32_t>(candidate), slotNo);
        return 0;
    }
    // Rows are disabled in fillEquipItemList just for a clash, which is why a disabled row can be
    // answered with the conflict text.
    if (entry == nullptr || (entry->flags & ListMenuEntry::kDisabled) != 0) {
        CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
        if (entry != nullptr) {
            showText(kConflictText);
        }
        return 0;
    }
    // unequipItem reports its reason for refusing through this variable. setEquip gives only
    // success or failure, so canEquip is asked again below to learn why.
    std::int16_t unequipResult = 0;
    const bool removing = candidate == kRemoveRow;
    const bool changed = removing ? items->unequipItem(id, slotNo, false, &unequipResult)
                                  : items->setEquip(id, static_cast<std::uint16_t>(candidate), slotNo, false);
    if (!changed) {
        const std::int32_t test =
            removing ? unequipResult : items->canEquip(id, static_cast<std::uint16_t>(candidate), slotNo, false);
        // For equipment slot 0 a worn item can't be taken over from its holder: the player gets a
        // message and stays in the list. The text depends on whether this character or someone
        // else wears it.
        if (test == -8 && !costume && slotNo == 0) {
            showText(items->getEquip(id, 0) == candidate ? kWornByOneselfText : kWornByOthersText);
            return 0;
        }
        if (test == -8) {
            // Held by nobody in the party's bag: who wears it may give it.
            CampMenuFlow::playSe(CampMenuFlow::kSeDecide);
            hideItemList(costume);
            showHolderList(costume);
            fillHolderList(costume, static_cast<std::uint16_t>(candidate), m_slotCursor, id);
            // The position is kept because coming back from the holder list refills this one,
            // which resets its cursor. The saved flag tells updateHolderList that there is a
            // position to restore.
            std::int16_t position[2] = {};
            list->menu.getCursor(position);
            m_listCursor = position[0];
            m_listTop = position[1];
            m_listPosSaved = 1;
            placeCursorOn(holderList(*this), CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
            // The state numbers differ by page: the holder list is 2 for costumes and 3 for
            // equipment, and the question after it is 3 and 4. State 3 therefore means nothing
            // without knowing the page.
            m_stageState = costume ? 2 : 3;
            return 0;
        }
        CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
        // Any other refusal gets the sound alone.
        if (test == -3) {
            showText(kInventoryFullText);
        } else if (test == -5) {
            showText(kConflictText);
        }
        return 0;
    }
    hideItemList(costume);
    markSeen(candidate);
    // current was read before the change, so it is the item that just left the slot. When
    // removing, candidate is -1 and the call above does nothing.
    markSeen(current);
    afterSlotChange(costume, id, slotNo, current, removing);
    return 1;
}

// Starts the tutorial script once, on the camp's own script thread. True means the stage has been
// switched to the tutorial state and the caller must stop handling the list for this call.
bool CampCharStage::startItemTutorial() {
    KX3App* app = CampMenuFlow::app();
    FieldMap* map = CampMenuFlow::field();
    ScriptScnThread* thread = m_ownerCamp != nullptr ? m_ownerCamp->m_script : nullptr;
    if (app == nullptr || map == nullptr || thread == nullptr || !app->checkFlag(kTutorialFlag) ||
        (app->m_tutorialDone & 0x1u) != 0) {
        return false;
    }
    thread->init();
    // The done bit is set after this succeeds, so a script that fails to start is tried again on
    // the next call and the list stays usable meanwhile.
    if (!startScriptFunction(&map->getScript(FieldMap::kSystem3Script), thread, kTutorialFunction, true, true, false,
                             false)) {
        return false;
    }
    // Seen once it has been shown: the next visit goes straight to the list.
    app->m_tutorialDone |= 0x1u;
    m_stageState = kTutorialState;
    return true;
}

namespace {

constexpr std::int32_t kHolderCancelText = 355;
constexpr std::int32_t kTakeOverText = 353;
constexpr std::int32_t kYesText = 354;
constexpr std::uint32_t kOfferedFlag = 0x20000000u;
constexpr std::uint32_t kMenuMemberFlag = 0x100u;
constexpr std::uint16_t kEveryoneFlag = 771;
constexpr std::uint16_t kOtherSaveFlag = 826;
constexpr std::int16_t kHolderRows = 13;

// Whether the character may give up what it wears here. While the active
// groups are not all of their routes' (outside Infinity mode and the other
// save's flag) only those the story hands over are; otherwise the party,
// and outside Infinity mode its reserve and those of the current route or
// the story, in Infinity mode its own.
bool offered(const KX3App& app, std::uint16_t id) {
    const bool infinity = app.isInfinityActive();
    const bool otherSave = app.checkFlag(kOtherSaveFlag);
    const auto groups = static_cast<std::uint32_t>(app.getWork(92));
    // Groups that differ from their expansion are the incomplete case. There party membership is
    // not looked at: the character needs the offered flag, unless kEveryoneFlag opens the list to
    // all.
    if (!otherSave && !infinity && groups != app.expandWorkMask(groups)) {
        return app.check_menu_chr_flag(id, kOfferedFlag, -1) || app.checkFlag(kEveryoneFlag);
    }
    if (app.isPartyMember(id)) {
        return true;
    }
    if (!infinity) {
        const std::int32_t save = app.checkSaveImageFlag(kOtherSaveFlag) ? -1 : 0;
        return app.isReserveMember(id) || app.checkRouteMenuChrFlag(id, -1, save) ||
               app.check_menu_chr_flag(id, kMenuMemberFlag, -1);
    }
    // Reached in Infinity mode alone, for characters outside the party.
    return app.check_menu_chr_flag(id, kOfferedFlag, -1);
}

// Whether the character's own item may not move to the slot: always for the
// weapon, armour, shoes, costume and look slot; for an accessory when it sits
// in that slot; for an attachment when it sits in any attachment slot.
bool mayNotMove(const ItemManager& items, std::uint16_t id, std::uint16_t item, std::uint32_t slot) {
    if (slot <= 2 || slot == 5 || slot == 9) {
        return true;
    }
    if (slot == 3 || slot == 4) {
        // An accessory may go from one of these slots to the other: worn in slot 3 and wanted in
        // slot 4, the test on slot 4 finds something else and the move is allowed.
        return items.getEquip(id, slot) == item;
    }
    // All three attachment slots are searched, whichever one is wanted, so an item in slot 6 can't
    // be moved to slot 7.
    for (std::uint32_t s = 6; s <= 8; ++s) {
        if (items.getEquip(id, s) == item) {
            return true;
        }
    }
    return false;
}

}  // namespace

void CampCharStage::fillHolderList(bool costume, std::uint16_t item, std::int32_t cursor, std::uint16_t id) {
    UIItem_List* list = holderList(*this);
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    if (list == nullptr || items == nullptr) {
        return;
    }
    list->menu.clearItems();
    list->menu.displayMode = 28;
    list->menu.dataKind = 1;
    const char* cancel = getSystemText(kHolderCancelText);
    // The cancel row comes first and is added even if nobody can give the item up, so the list has
    // a way out.
    list->menu.addItem(cancel != nullptr ? cancel : "", kRemoveRow, 0, 0);
    const ItemData* row = items->getItemData(item);
    const std::uint32_t slotNo = slotOf(costume, cursor);
    for (std::uint16_t holder = 0; holder < kCharacters; ++holder) {
        bool wears = false;
        // Searching all slots and keeping one yes or no gives a holder a single row, even if it
        // wears the item in two places.
        for (std::uint32_t s = 0; s < kEquipSlots; ++s) {
            wears = wears || items->getEquip(holder, s) == item;
        }
        if (!wears || !offered(*app, holder)) {
            continue;
        }
        const bool disabled = holder == id && mayNotMove(*items, holder, item, slotNo);
        // The extra data packs the holder above the lowest four bits and the team number into
        // them: holder 5 in team 2 gives 82, and updateHolderList gets 5 back with 82 >> 4. A team
        // number must stay below 16 or the wrong holder comes out.
        list->menu.addItem(row != nullptr ? row->action.name.text() : "", item,
                           disabled ? ListMenuEntry::kDisabled : 0, holder * 16 + CampStagePages::teamNumberOf(*app, holder));
    }
    list->menu.openList(0, 0, 0, true, kHolderRows, false);
    list->setCursor(0, 0);
}

// Runs one step of the holder list. It returns 1 when the player goes back to the item list and 0
// while the list or the question is open.
std::int32_t CampCharStage::updateHolderList(bool costume) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    UIItem_List* list = holderList(*this);
    const std::uint16_t id = selectedCharacter();
    if (items == nullptr || list == nullptr || id >= kCharacters) {
        return 0;
    }
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    const ListMenuEntry* entry = list->getSelectedEntry();
    const bool confirm = CampMenuFlow::confirmPressed(busy);
    // Confirm wins if both keys are pressed. Confirming the cancel row, or an empty list, takes
    // the same way back as the cancel key.
    const bool cancel = !confirm && CampMenuFlow::cancelPressed(busy);
    if (cancel || (confirm && (entry == nullptr || entry->value == kRemoveRow))) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCancel);
        hideHolderList(costume);
        showItemList(costume);
        fillEquipItemList(costume, m_slotCursor, id);
        // The position has to be set after the refill, which moves the cursor to the top, and
        // clearing the flag makes it good for one return. Inside this block items is the list
        // widget and hides the item manager of the same name.
        if (UIItem_List* items = itemList(*this); items != nullptr && m_listPosSaved != 0) {
            items->setCursor(m_listCursor, m_listTop);
            m_listPosSaved = 0;
        }
        placeCursorOn(itemList(*this), CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
        m_stageState = 1;
        return 1;
    }
    if (confirm) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCursor);
        const auto holder = static_cast<std::uint16_t>(entry->extra >> 4);
        const auto item = static_cast<std::uint16_t>(entry->value);
        const std::uint32_t slotNo = slotOf(costume, m_slotCursor);
        if (holder >= kCharacters) {
            return 0;
        }
        // The row's disabled flag is not read on confirm, so the rule fillHolderList used to grey
        // it out is applied again here.
        if (holder == id && mayNotMove(*items, id, item, slotNo)) {
            CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
            showText(kWornByOneselfText);
            return 0;
        }
        // The game's text is the format; the holder's name and the item
        // only go in as its arguments.
        BoundedText<256> question;
        if (const char* format = getSystemText(kTakeOverText)) {
            question.appendf(format, CampMenuFlow::displayName(holder), entry->text != nullptr ? entry->text : "");
        } else {
            Zizuz::logPrintf(1, "CampMenu: text %d is missing\n", static_cast<int>(kTakeOverText));
        }
        app->showYesNo(question.c_str(), true, 3, false, getSystemText(kYesText), getSystemText(kHolderCancelText), -1);
        // The answer arrives in a later call, so holder and item are kept in members for
        // updateTakeOver. The holder list stays shown behind the question.
        m_takeOverHolder = holder;
        m_takeOverItem = item;
        m_stageState = costume ? 3 : 4;
        return 0;
    }
    moveListCursor(list);
    return 0;
}

// Waits for the answer to the question, then takes the item off its holder and puts it on the
// selected character. It returns 1 once the change is made.
std::int32_t CampCharStage::updateTakeOver(bool costume) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const std::uint16_t id = selectedCharacter();
    if (items == nullptr || id >= kCharacters) {
        return 0;
    }
    const std::int32_t answer = app->getChoiceResult(true);
    // -1 means there is no answer yet, so the state stays and the next call asks again.
    if (answer == -1) {
        return 0;
    }
    const std::uint16_t holder = m_takeOverHolder;
    const std::uint16_t item = m_takeOverItem;
    if (answer != 1 || holder >= kCharacters) {
        // Any answer but 1 goes back to the holder list, which was not hidden.
        m_stageState = costume ? 2 : 3;
        return 0;
    }
    const std::int32_t worn = items->findEquipSlotIndex(holder, item);
    // The item has to come off first: while it is worn and none is free, canEquip gives -8 and
    // setEquip would refuse it. The slot is looked up because the holder may wear it in a
    // different one from the slot being filled.
    if (worn < 0 || !items->unequipItem(holder, static_cast<std::uint32_t>(worn), false)) {
        return 0;
    }
    app->refreshCharacterStatus(holder);
    if (costume) {
        // The holder's model is updated only if it already exists; none is created for a character
        // that is not on show. A full re-dress is needed just when the item came from slot 5.
        if (CharWork* model = findCampModel(holder)) {
            refreshCampModel(model, holder, static_cast<std::uint32_t>(worn) == kFirstCostumeSlot);
        }
    }
    const std::uint32_t slotNo = slotOf(costume, m_slotCursor);
    // Read after the holder gave up the item and before setEquip replaces it, so it is what the
    // target slot loses. The order matters when holder and receiver are the same character.
    const std::uint16_t current = items->getEquip(id, slotNo);
    if (!items->setEquip(id, item, slotNo, false)) {
        const std::int32_t test = items->canEquip(id, item, slotNo, false);
        if (test != -8) {
            CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
            if (test == -3) {
                showText(kInventoryFullText);
            } else if (test == -5) {
                showText(kConflictText);
            }
        }
        m_stageState = costume ? 2 : 3;
        return 0;
    }
    hideHolderList(costume);
    markSeen(item);
    markSeen(current);
    afterSlotChange(costume, id, slotNo, current, false);
    return 1;
}

// Brings a camp model in line with its changed costume slots. Slot 5 means a new skin, pose, fade
// and texts; for the other slots the field's attach callback is enough.
void CampCharStage::refreshCampModel(CharWork* model, std::uint16_t id, bool costumeSlot) {
    FieldMap* map = CampMenuFlow::field();
    if (!costumeSlot) {
        if (map != nullptr) {
            map->callOnChangeAttach(model, false, false);
        }
        return;
    }
    // A costume change dresses the model anew.
    (void)model->changeSkin(nullptr, true);
    playCostumeHook(model, m_costumePose);
    // The fade applies only if this model is the one displayed, since the holder's model can come
    // through here too. It drops to 0 at once and returns to 1 over 0.2, so the new skin fades in.
    if (auto* item = dynamic_cast<UIItem_3DChar*>(slot(kModelB)); item != nullptr && item->character == model) {
        item->fadeTo(0.0f, 0.0f, 0);
        item->fadeTo(1.0f, 0.2f, 0);
    }
    setCostumeItemText(0, id);
    setCostumeItemText(1, id);
    if (map != nullptr) {
        map->callOnChangeAttach(model, false, false);
    }
}

// The common end of a change, whether made from the item list or by take-over. The slot must
// already hold its new content, and before must be what it held until then.
void CampCharStage::afterSlotChange(bool costume, std::uint16_t id, std::uint32_t slotNo, std::uint16_t before,
                                    bool removing) {
    KX3App* app = CampMenuFlow::app();
    if (app != nullptr) {
        app->refreshCharacterStatus(id);
    }
    CampMenuFlow::playSe(slotNo == 0 || (costume && slotNo == kFirstCostumeSlot) ? kSeWeapon : kSeEquipped);
    if (CharWork* model = getCampModel(id, costume ? kCreate : kFollowLink | kCreate)) {
        // Filling an empty equipment slot 0 activates the model and plays its entry. Other
        // equipment changes leave the model as it is.
        if (!costume && slotNo == 0 && before == kEmptySlot) {
            model->activate(true);
            (void)model->callAniFunction("OnCampIn", 0);
        } else if (costume && !(removing && before == kEmptySlot && slotNo == kFirstCostumeSlot)) {
            // Taking off from an already empty slot 5 changes nothing to see, so that case skips
            // the re-dress.
            refreshCampModel(model, id, slotNo == kFirstCostumeSlot);
        }
    }
    m_stageState = 0;
    if (costume) {
        placeCursorOnCostumeSlot(m_slotCursor, CampStagePages::kCursorTime, 2);
        setCostumeItemText(1, id);
    } else {
        placeCursorOnEquipSlot(m_slotCursor, CampStagePages::kCursorTime, 2);
    }
    updateStatusPreview(id, costume ? kCostumeView : kEquipView, -2, -2, slotNo);
}
