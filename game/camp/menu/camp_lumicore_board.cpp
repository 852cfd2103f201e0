// The Lumicore board column past the slot choice: a master quartz chosen
// (and moved from whoever wears it), a quartz chosen from the quartz list,
// taken from its holder, the automatic setting, and the list tutorial.
#include "game/camp/menu/camp_lumicore_board.h"

#include "game/app/game_data_tables.h"
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/missions/item_area.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/table_text_format.h"
#include "game/script/script_thread.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_quartz_list.h"

namespace {

using namespace CampLumicoreBoard;
using namespace CampMenuFlow;

constexpr std::uint32_t kActionPreviousTab = 4;
constexpr std::uint32_t kActionNextTab = 5;
constexpr std::uint32_t kActionSort = 11;
constexpr std::uint32_t kPreviewSlot = 10;

// Texts: a slot that cannot change, a locked slot, a master quartz already
// there or bound, the questions, the refusals of a move.
constexpr std::int32_t kFixedSlotText = 190;
constexpr std::int32_t kSlotLockedText = 150;
constexpr std::int32_t kAlreadyText = 179;
constexpr std::int32_t kMoveQuestionMain = 180;
constexpr std::int32_t kMoveQuestionSub = 181;
constexpr std::int32_t kBoundText = 182;
constexpr std::int32_t kWornBothText = 183;
constexpr std::int32_t kHolderLockedText = 184;
constexpr std::int32_t kWornElsewhereText = 185;
constexpr std::int32_t kTakeOverText = 353;
constexpr std::int32_t kYesText = 354;
constexpr std::int32_t kNoText = 355;

// Null when there is no app, so users test the result first.
ItemManager* boardItems() {
    KX3App* owner = app();
    return owner != nullptr ? owner->getItemManager() : nullptr;
}

// Gives an empty string for an unknown item, not null, because the result is passed on as a text
// argument of a format.
const char* itemName(std::uint16_t id) {
    const ItemManager* items = boardItems();
    const ItemData* row = items != nullptr ? items->getItemData(id) : nullptr;
    return row != nullptr ? row->action.name.text() : "";
}

// A table text used as the format of the arguments, into the message
// window; the page waits for it to close before going back.
template <typename... A>
void showFormatted(std::int32_t id, A... values) {
    // The format comes from a table, so the compiler cannot check it: the number, order and types
    // of the values passed must agree with the placeholders of that text.
    BoundedText<512> text;
    if (const char* format = getSystemText(id)) {
        text.appendf(format, values...);
    }
    showText(text.c_str());
}

// Leaves m_stageState alone, so a caller that returns straight after it stays in the list it was
// in.
void refuse(std::int32_t text) {
    playSe(kSeRefused);
    showText(getSystemText(text));
}

UIItem_List* listAt(const CampCharStage& stage, std::uint32_t entry) {
    return dynamic_cast<UIItem_List*>(stage.slot(entry));
}

// A missing list, a list with no selection and the row for no quartz all give kEmptyRow. A caller
// that must tell them apart asks getSelectedEntry itself, as openBoardSlot does.
std::int64_t selectedValue(const UIItem_List* list) {
    const ListMenuEntry* row = list != nullptr ? list->getSelectedEntry() : nullptr;
    return row != nullptr ? row->value : kEmptyRow;
}

bool isAlias(std::uint16_t id) { return MasterQuartzTable::isAliasId(id); }

// An item without a row counts as not bound.
bool isBound(std::uint16_t id) {
    const ItemManager* items = boardItems();
    const ItemData* row = items != nullptr ? items->getItemData(id) : nullptr;
    return row != nullptr && ItemRow::owner(*row) != kUnboundOwner;
}

// A quartz straight into a slot or out of it, the inventory untouched (a
// master quartz changing hands).
void putQuartz(ItemManager& items, std::uint32_t character, std::uint32_t slotNo, std::uint16_t id) {
    // Indexes outside the table are ignored. The arts are rebuilt after the write because they
    // depend on the quartz in the slots, and this path goes round the item manager's own equip
    // calls.
    if (character < CampCharStage::kCharacters && slotNo < ItemArea::kQuartzSlots) {
        items.area().quartz[character][slotNo] = id;
        items.rebuildQuartzArts(character);
    }
}

}  // namespace

namespace CampLumicoreBoard {

// A result of 0 tells the caller to play the refusal sound without a message. Code -11 is not
// handled here: updateQuartzList answers it by opening the holder list.
std::int32_t quartzRefusalText(std::int32_t code, std::uint16_t quartz) {
    switch (code) {
        case -10: return 1305;
        case -8: return 377;
        case -5: return 374;
        case -4: return 376;
        case -3: return 375;
        case -2:
            // The element quartz pairs 4148/4154 .. 4153/4159 say which
            // element the slot takes.
            if (quartz >= 4148 && quartz <= 4153) {
                // Both ranges share the same six texts: 4150 gives 426 + 2 = 428, and its partner
                // 4156 gives 428 too.
                return 426 + (quartz - 4148);
            }
            if (quartz >= 4154 && quartz <= 4159) {
                return 426 + (quartz - 4154);
            }
            return 0;
        default: return 0;
    }
}

void refreshBoard(CampCharStage& stage, std::uint16_t character) {
    if (auto* board = dynamic_cast<UIItem_Lumicore*>(stage.slot(CampCharStage::kBoardB))) {
        board->refreshQuartzModels();
    }
    if (auto* slots = dynamic_cast<UIItem_QuartzList*>(stage.slot(kSlotList))) {
        // The cursor is put back after setChr so that the player stays on the same slot;
        // slotUnderCursor depends on that row.
        const std::int16_t cursor = slots->cursor;
        slots->setChr(static_cast<std::int16_t>(character));
        slots->cursor = cursor;
    }
}

}  // namespace CampLumicoreBoard

// Makes the change itself, without asking or testing locks and double wearers on the swap path;
// updateMasterAnswer settles those before it calls for a move. A holder of -1 means the quartz is
// not taken from a named wearer.
void CampCharStage::moveMasterQuartzRaw(std::uint16_t quartz, std::uint16_t character, std::uint32_t slotNo,
                                        std::int16_t holder) {
    ItemManager* items = boardItems();
    KX3App* owner = app();
    if (items == nullptr || owner == nullptr) {
        return;
    }
    if (holder >= 0 && static_cast<std::uint32_t>(holder) < kCharacters) {
        const auto h = static_cast<std::uint32_t>(holder);
        // What the slot held goes where the holder wore the quartz.
        const std::uint16_t given = items->getQuartz(character, slotNo);
        std::uint32_t held = 0;
        // A straight swap: if the character's slot has A and the holder wears B, the holder ends
        // with A and the character with B. A was read beforehand, since the second write destroys
        // it. An empty slot passes on kEmptySlot, and a holder equal to the character exchanges
        // that character's own two slots. If the holder does not wear the quartz, neither slot
        // changes.
        if (items->findQuartzSlot(h, quartz, 255, &held)) {
            putQuartz(*items, h, held, given);
            putQuartz(*items, character, slotNo, quartz);
        }
        // Refreshes the holder alone; the receiving character's status is not refreshed here.
        owner->refreshCharacterStatus(h);
        return;
    }
    if (quartz == kEmptySlot) {
        (void)items->unequipQuartz(character, slotNo, false, false);
        return;
    }
    std::uint32_t other = 0;
    // The character already wears the quartz in another slot. It is lifted out of there directly,
    // the present occupant of the wanted slot is unequipped, and the quartz is written in, so the
    // moved quartz itself does not pass through the inventory.
    if (items->findQuartzSlot(character, quartz, 255, &other) && other != slotNo) {
        putQuartz(*items, character, other, kEmptySlot);
        (void)items->unequipQuartz(character, slotNo, false, false);
        putQuartz(*items, character, slotNo, quartz);
        return;
    }
    (void)items->setQuartz(character, quartz, slotNo, false);
}

// With closing set the catalog is hidden whatever its state, with the cancel sound. Otherwise the
// call flips between shown and hidden, and m_catalogShown follows so that the next call knows
// which way to go.
void CampCharStage::toggleCatalog(bool closing) {
    auto* catalog = dynamic_cast<UIItem_ArtsCatalog*>(slot(kCatalog));
    if (m_catalogShown == 0 && !closing) {
        playSe(kSeDecide);
        showCatalog();
        if (catalog != nullptr) {
            catalog->setCharacter(static_cast<std::int16_t>(selectedCharacter()), false);
        }
        m_catalogShown = 1;
        return;
    }
    playSe(closing ? kSeCancel : kSeDecide);
    hideCatalog();
    m_catalogShown = 0;
}

// Leads from the slot choice to one of two lists. m_editSlot is set here and read by the list
// states that follow, so it must be right before either list is shown.
void CampCharStage::openBoardSlot() {
    ItemManager* items = boardItems();
    const std::uint16_t character = selectedCharacter();
    if (items == nullptr || character >= kCharacters) {
        playSe(kSeRefused);
        return;
    }
    m_editSlot = slotUnderCursor(*this);
    const auto s = static_cast<std::uint32_t>(m_editSlot);
    fillQuartzList(m_editSlot, items->checkQuartzLock(character, s));
    // A slot of level 0 cannot be changed, so the state stays on the slot choice.
    if (items->getQuartzSlotLevel(character, s) == 0) {
        refuse(kFixedSlotText);
        return;
    }
    playSe(kSeDecide);
    // Slots 0 and 1 take master quartz; the higher ones use the ordinary quartz list.
    if (m_editSlot <= 1) {
        showMasterList();
        m_stageState = kMasterListState;
        UIItem_List* masters = listAt(*this, kMasterList);
        const std::int64_t row = selectedValue(masters);
        const bool any = masters != nullptr && masters->getSelectedEntry() != nullptr;
        // A row value from 0 to just below kEmptySlot is an item id; anything else is shown as no
        // quartz. The last argument says whether a row is selected at all, which the value cannot
        // tell.
        showMasterQuartzInfo(row >= 0 && row < kEmptySlot ? static_cast<std::uint16_t>(row) : kEmptySlot, m_editSlot,
                             any);
        focusLumicore(kMasterList);
        m_catalogShown = 0;
        return;
    }
    showQuartzList();
    m_stageState = kQuartzListState;
    focusLumicore(kQuartzList);
}

// On confirm, the chosen master quartz is moved at once when nobody is found wearing it, refused
// when it may not move, or held back for a yes/no question that updateMasterAnswer picks up.
void CampCharStage::updateMasterList() {
    KX3App* owner = app();
    ItemManager* items = boardItems();
    UIItem_List* list = listAt(*this, kMasterList);
    const std::uint16_t character = selectedCharacter();
    if (owner == nullptr || items == nullptr || list == nullptr || character >= kCharacters) {
        return;
    }
    if (cancelPressed(false)) {
        playSe(kSeCancel);
        hideMasterList();
        m_stageState = kSlotChoiceState;
        focusLumicore(kSlotList);
        return;
    }
    if (!confirmPressed(false)) {
        // The info panel is refreshed just when the cursor really moved.
        if (moveListCursor(list)) {
            const std::int64_t row = selectedValue(list);
            showMasterQuartzInfo(row >= 0 && row < kEmptySlot ? static_cast<std::uint16_t>(row) : kEmptySlot,
                                 m_editSlot, false);
        }
        return;
    }
    const std::int16_t s = m_editSlot;
    const auto slotNo = static_cast<std::uint32_t>(s);
    const std::int64_t value = selectedValue(list);
    // Tested before the empty row is looked at, so a locked slot cannot be emptied either.
    if (items->checkQuartzLock(character, slotNo)) {
        refuse(kSlotLockedText);
        return;
    }
    if (value < 0 || value >= kEmptySlot) {
        moveMasterQuartz(kEmptySlot, character, s, -1);
        return;
    }
    const auto q = static_cast<std::uint16_t>(value);
    // Who wears it, and in which slot.
    std::int32_t wearer = -1;
    std::int32_t wearerSlot = 0;
    bool aliasMark = false;
    // The character's own two slots are searched first. That lets a quartz worn in the other slot
    // be offered as a move instead of being looked for on somebody else.
    if (items->getQuartz(character, 0) == q) {
        wearer = character;
    } else if (items->getQuartz(character, 1) == q) {
        wearer = character;
        wearerSlot = 1;
    } else {
        const MasterQuartzTable* table = owner->getTables().masterQuartz;
        const MasterQuartzRecord* row = table != nullptr ? table->find(q) : nullptr;
        // Different ids can share one master quartz record. If a worn quartz has the same record
        // as the chosen one and at least one of the two is an alias id, the character counts as
        // wearing it already, and aliasMark refuses it for both slots.
        for (std::uint32_t k = 0; k < 2 && row != nullptr && wearer < 0; ++k) {
            const std::uint16_t there = items->getQuartz(character, k);
            if (there != kEmptySlot && table->find(there) == row && (isAlias(q) || isAlias(there))) {
                wearer = character;
                aliasMark = true;
            }
        }
        // Other characters are searched for slot 0 alone. When slot 1 is edited, wearer stays -1
        // unless this character has the quartz.
        if (wearer < 0 && s == 0) {
            wearer = wearerOf(*items, q, 0);
        }
    }
    // Kept in members because the answer arrives in a later update, when these locals are gone.
    m_moveQuartz = q;
    m_moveTarget = character;
    m_moveHolder = static_cast<std::int16_t>(wearer);
    if (wearer < 0) {
        // With no wearer there is nothing to ask, so a free quartz goes straight in. A bound or
        // alias id is refused.
        if (!isBound(q) && !isAlias(q)) {
            moveMasterQuartz(q, character, s, -1);
        } else {
            refuse(kBoundText);
        }
        return;
    }
    // A bound or alias quartz cannot be taken from another character, though a bound one may still
    // change between its wearer's own two slots.
    if (wearer != character && (isBound(q) || isAlias(q))) {
        refuse(kBoundText);
        return;
    }
    if (wearer == character && (aliasMark || wearerSlot == s)) {
        refuse(kAlreadyText);
        return;
    }
    BoundedText<512> question;
    // wearerSlot is 1 just when this character wears the quartz in slot 1; for any other wearer it
    // stays 0 and the first question is used.
    if (const char* format = getSystemText(wearerSlot == 0 ? kMoveQuestionMain : kMoveQuestionSub)) {
        question.appendf(format, displayName(static_cast<std::uint16_t>(wearer)));
    }
    owner->showYesNo(question.c_str(), true, 3, false, nullptr, nullptr, -1);
    m_stageState = kMasterAnswerState;
}

// Checks again everything that could forbid the move, now for both quartz involved, since the one
// being replaced goes to where the chosen one came from.
void CampCharStage::updateMasterAnswer() {
    KX3App* owner = app();
    ItemManager* items = boardItems();
    if (owner == nullptr || items == nullptr) {
        return;
    }
    const std::int32_t answer = owner->getChoiceResult(true);
    // The question is still open, so the state is kept and polled again on the next update.
    if (answer == -1) {
        return;
    }
    if (answer != 1 || m_moveTarget >= kCharacters) {
        m_stageState = kMasterListState;
        return;
    }
    // The slot under the cursor is used if it is a master slot, else the one remembered. It has to
    // be 0 or 1, because the other slot is worked out below as 1 - slotNo, which is unsigned.
    const std::int16_t s = slotUnderCursor(*this) <= 1 ? slotUnderCursor(*this) : m_editSlot;
    const auto slotNo = static_cast<std::uint32_t>(s);
    const std::uint16_t q = m_moveQuartz;
    const std::uint16_t target = m_moveTarget;
    const std::int16_t holder = m_moveHolder;
    const std::uint16_t g = items->getQuartz(target, slotNo);
    // Sets m_returnState instead of m_stageState, so that the message window can close before the
    // list takes input again.
    const auto refuseAndWait = [this](auto show) {
        playSe(kSeRefused);
        show();
        m_returnState = kMasterListState;
    };
    if (holder == static_cast<std::int16_t>(target)) {
        // The character's two slots trade places: q goes from other to slotNo, and g the opposite
        // way. The lock that still matters is therefore the one on other.
        const std::uint32_t other = 1 - slotNo;
        if (items->checkQuartzLock(target, other)) {
            refuseAndWait([&] { showFormatted(kHolderLockedText, displayName(target)); });
            return;
        }
        // Each quartz is looked up in the slot number it is about to enter. With s 0, g is going
        // to slot 1 and q to slot 0, so t is who wears g in slot 1 and r who wears q in slot 0.
        const std::int32_t t = g != kEmptySlot ? wearerOf(*items, g, other) : -1;
        const std::int32_t r = wearerOf(*items, q, slotNo);
        const std::int32_t self = target;
        bool move = false;
        // The quartz to name in the refusal; it goes unread when the move is allowed.
        std::uint16_t named = kEmptySlot;
        // With s 1 it is g that enters slot 0, and in the next branch, with s 0, it is q. Either
        // way the move is refused when another character already wears that quartz in slot 0.
        if (t >= 0 && t != self && s == 1) {
            named = g;
        } else if (r >= 0 && r != self && s == 0) {
            named = q;
        } else if (t < 0 && r < 0) {
            move = true;
        } else if (t >= 0 && t == r) {
            refuseAndWait([&] {
                showFormatted(kWornBothText, displayName(static_cast<std::uint16_t>(t)), itemName(q));
            });
            return;
        } else if (r >= 0) {
            // A clash in slot 1 does not block: with s 1, q may enter slot 1 although someone
            // wears it there. The last branch allows the same for g when s is 0.
            move = s == 1;
            named = q;
        } else {
            move = s == 0;
            named = g;
        }
        if (!move) {
            refuseAndWait([&] { showFormatted(kWornElsewhereText, itemName(named)); });
            return;
        }
    } else {
        // The quartz comes from another character, so the holder's slot of the same number has to
        // be free to change as well.
        if (holder >= 0 && items->checkQuartzLock(static_cast<std::uint32_t>(holder), slotNo)) {
            refuseAndWait([&] { showFormatted(kHolderLockedText, displayName(static_cast<std::uint16_t>(holder))); });
            return;
        }
        // The character must not end up with the same quartz twice. The next test applies the same
        // rule to the holder, who receives g in return; an empty g needs no test.
        if (items->hasQuartz(target, q)) {
            refuseAndWait([&] { showFormatted(kWornBothText, displayName(target), itemName(q)); });
            return;
        }
        if (holder >= 0 && g != kEmptySlot && items->hasQuartz(static_cast<std::uint32_t>(holder), g)) {
            refuseAndWait([&] {
                showFormatted(kWornBothText, displayName(static_cast<std::uint16_t>(holder)), itemName(g));
            });
            return;
        }
    }
    moveMasterQuartz(q, target, s, holder);
}

// Common ending for a changed slot, used by the quartz list and by the take-over. It must run
// after the item manager has made the change, because it shows the board and status anew. It hides
// the quartz list but not the holder list, which the take-over hides itself.
void CampCharStage::afterQuartzChange(std::uint16_t character, std::uint16_t added, std::uint16_t removed) {
    KX3App* owner = app();
    refreshBoard(*this, character);
    playSe(kSeQuartzSet);
    if (owner != nullptr) {
        for (const std::uint16_t id : {added, removed}) {
            // Filling an empty slot has nothing removed and emptying one has nothing added, so
            // kEmptySlot is skipped.
            if (id != kEmptySlot) {
                owner->setMarkedItem(id);
            }
        }
        owner->refreshCharacterStatus(character);
    }
    hideQuartzList(-1, -1);
    m_stageState = kSlotChoiceState;
    if (auto* catalog = dynamic_cast<UIItem_ArtsCatalog*>(slot(kCatalog))) {
        // Ends the catalog's preview, which would otherwise go on comparing the quartz of the list
        // just left.
        catalog->previewEquip(kEmptySlot, kEmptySlot);
    }
    if (m_catalogShown != 0) {
        hideCatalog();
        m_catalogShown = 0;
    }
    focusLumicore(kSlotList);
}

// One input is handled per call, the catalog switch first and cursor movement last, and the
// preview then follows the outcome.
void CampCharStage::updateQuartzList(float dt) {
    (void)dt;
    KX3App* owner = app();
    ItemManager* items = boardItems();
    UIItem_List* list = listAt(*this, kQuartzList);
    const std::uint16_t character = selectedCharacter();
    if (owner == nullptr || items == nullptr || list == nullptr || character >= kCharacters) {
        return;
    }
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    const auto s = static_cast<std::uint32_t>(m_editSlot);
    // Read before any change: the preview compares against it, and afterQuartzChange needs it as
    // the quartz removed.
    const std::uint16_t current = items->getQuartz(character, s);
    const auto focusList = [this] { focusLumicore(kQuartzList); };
    // The script is started last in the condition, so it runs just when the flag is set and bit 0
    // of m_tutorialDone is clear. If it does not start, the list carries on as usual.
    if (m_ownerCamp != nullptr && owner->checkFlag(kListTutorialFlag) && (owner->m_tutorialDone & 0x1u) == 0 &&
        startSystem3(m_ownerCamp->m_script, kListTutorialFunction)) {
        m_stageState = kTutorialState;
        return;
    }
    // Puts the cursor back once after a return from the holder list; clearing the mark keeps later
    // updates from undoing the player's moves.
    if (m_listPosSaved != 0) {
        list->setCursor(m_listCursor, m_listTop);
        m_listPosSaved = 0;
        focusList();
    }
    const auto preview = [&] {
        const std::int64_t value = selectedValue(list);
        const std::int32_t candidate = value >= 0 ? static_cast<std::int32_t>(value) : kEmptySlot;
        // An input handled earlier in this call may have left the list. The preview then gets -2
        // for both quartz instead of a comparison.
        if (m_stageState == kQuartzListState) {
            updateStatusPreview(character, kLumicoreView, current, candidate, kPreviewSlot);
            if (auto* catalog = dynamic_cast<UIItem_ArtsCatalog*>(slot(kCatalog))) {
                catalog->previewEquip(current, static_cast<std::uint16_t>(candidate));
            }
        } else {
            updateStatusPreview(character, kLumicoreView, -2, -2, kPreviewSlot);
        }
    };
    if (!busy && checkInput(kActionSwitchColumn, 1)) {
        toggleCatalog(false);
        focusList();
    } else if (cancelPressed(false)) {
        // Cancel works in two steps: it closes an open catalog first, and leaves the list when
        // none is shown.
        if (m_catalogShown != 0) {
            toggleCatalog(true);
            focusList();
        } else {
            playSe(kSeCancel);
            hideQuartzList(-1, -1);
            m_stageState = kSlotChoiceState;
            focusLumicore(kSlotList);
        }
    } else if (confirmPressed(false)) {
        const std::int64_t value = selectedValue(list);
        // Every value that is not an item id, including -1 from a missing selection, means taking
        // the quartz out.
        const bool emptying = value < 0 || value >= kEmptySlot;
        const auto q = emptying ? kEmptySlot : static_cast<std::uint16_t>(value);
        const bool changed = emptying ? items->unequipQuartz(character, s, false, false)
                                      : items->setQuartz(character, q, s, false);
        if (changed) {
            afterQuartzChange(character, q, current);
        } else if (const std::int32_t test = emptying ? 0 : items->canSetQuartz(character, q, s); test == -11) {
            // The change failed with code -11, so the player is offered the characters from whom
            // the quartz can be taken. canSetQuartz is asked for the reason just after setQuartz
            // has refused.
            playSe(kSeDecide);
            fillHolderList(q, m_editSlot, items->checkQuartzLock(character, s));
            std::int16_t position[2] = {};
            list->menu.getCursor(position);
            // Read elsewhere as a yes/no mark; the added 1 keeps a cursor on row 0 from looking
            // like nothing saved.
            m_listPosSaved = static_cast<std::uint8_t>(list->menu.getCursorIndex() + 1);
            // The two halves of the position are passed in reverse order, and before the holder
            // list takes the focus.
            hideQuartzList(position[1], position[0]);
            showQuartzHolders();
            m_stageState = kHolderListState;
            focusLumicore(kQuartzHolders);
        } else {
            playSe(kSeRefused);
            // A failed emptying has test 0 and so no text: the player hears the sound alone.
            const std::int32_t text = quartzRefusalText(test, q);
            if (text != 0) {
                showText(getSystemText(text));
            }
        }
    } else if (m_catalogShown == 0 && (padRepeated(kActionPreviousTab) || padRepeated(kActionNextTab))) {
        // When both tab buttons repeat in the same update, previous wins.
        const bool previous = padRepeated(kActionPreviousTab);
        playSe(kSeListTab);
        UI_TabMgr& tabs = list->menu.tabs;
        const auto count = static_cast<std::int32_t>(tabs.getVisibleCount());
        if (count > 0) {
            // Adding count - 1 steps back without a negative remainder: with 4 tabs, tab 0 goes to
            // (0 + 3) % 4 = 3, and next from 3 goes to 0. The count test above prevents a division
            // by zero.
            list->menu.selectTab((tabs.current + (previous ? count - 1 : 1)) % count);
        }
        fillQuartzList(m_editSlot, items->checkQuartzLock(character, s));
        focusList();
    } else if (checkInput(kActionSort, 1)) {
        playSe(kSeCursor);
        // Flips this list's bit and keeps the other bits of the word; the list is then filled
        // again to take up the new order.
        owner->m_menuSortWord ^= kQuartzSortBit;
        fillQuartzList(m_editSlot, items->checkQuartzLock(character, s));
        focusList();
    } else {
        (void)moveListCursor(list);
    }
    // Comes last so that it sees the row and the state left by the input above.
    preview();
}

void CampCharStage::updateAutoQuartz() {
    KX3App* owner = app();
    const std::uint16_t character = selectedCharacter();
    if (owner == nullptr) {
        return;
    }
    // While m_returnState is negative the choice is polled, and -1 means it is still open. When
    // m_returnState is set, the poll is skipped and the page goes straight to the ending below.
    if (m_returnState < 0 && pollAutoQuartzChoice(character) == -1) {
        return;
    }
    // Cleared so that the next automatic setting polls its choice again. Every result other than
    // -1 takes this same ending.
    m_returnState = -1;
    if (auto* catalog = dynamic_cast<UIItem_ArtsCatalog*>(slot(kCatalog))) {
        catalog->setCharacter(static_cast<std::int16_t>(character), false);
        catalog->previewEquip(kEmptySlot, kEmptySlot);
    }
    refreshBoard(*this, character);
    m_stageState = kSlotChoiceState;
    if (UIItem* dim = slot(kDim)) {
        dim->fadeTo(0.0f, 0.25f, 0);
    }
    focusLumicore(kSlotList);
}

// Lists who wears the quartz that was asked for. Confirming a holder only opens the question;
// updateQuartzTakeOver does the exchange.
void CampCharStage::updateQuartzHolders() {
    KX3App* owner = app();
    ItemManager* items = boardItems();
    UIItem_List* list = listAt(*this, kQuartzHolders);
    const std::uint16_t character = selectedCharacter();
    if (owner == nullptr || items == nullptr || list == nullptr || character >= kCharacters) {
        return;
    }
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    if (!busy && checkInput(kActionSwitchColumn, 1)) {
        toggleCatalog(false);
        focusLumicore(kQuartzHolders);
        return;
    }
    const ListMenuEntry* row = list->getSelectedEntry();
    const bool confirm = confirmPressed(false);
    if (confirm && row != nullptr && row->value >= 0) {
        playSe(kSeCursor);
        // The holder is packed above the low four bits of extra: 0x53 gives character 5. The range
        // is checked before the number is used for a name.
        const std::int64_t holder = row->extra >> 4;
        if (holder < 0 || holder >= static_cast<std::int64_t>(kCharacters)) {
            return;
        }
        BoundedText<512> question;
        if (const char* format = getSystemText(kTakeOverText)) {
            question.appendf(format, displayName(static_cast<std::uint16_t>(holder)),
                             row->text != nullptr ? row->text : "");
        }
        owner->showYesNo(question.c_str(), true, 3, false, getSystemText(kYesText), getSystemText(kNoText), -1);
        // Remembered for the update that reads the answer, so the exchange does not depend on the
        // list's selection at that time.
        m_takeOverHolder = static_cast<std::uint16_t>(holder);
        m_takeOverItem = static_cast<std::uint16_t>(row->value);
        m_stageState = kTakeOverState;
        return;
    }
    // A confirm reaches this point when no row is selected or its value is negative, and then acts
    // as cancel.
    if (confirm || cancelPressed(false)) {
        playSe(kSeCancel);
        m_editSlot = slotUnderCursor(*this);
        // Filled again for the slot under the cursor before it is shown, so the list and
        // m_editSlot agree.
        fillQuartzList(m_editSlot, items->checkQuartzLock(character, static_cast<std::uint32_t>(m_editSlot)));
        hideQuartzHolders();
        showQuartzList();
        m_stageState = kQuartzListState;
        focusLumicore(kQuartzList);
        return;
    }
    (void)moveListCursor(list);
}

// Completes the exchange in two steps: the holder gives the quartz up, then the character puts it
// on.
void CampCharStage::updateQuartzTakeOver() {
    KX3App* owner = app();
    ItemManager* items = boardItems();
    const std::uint16_t character = selectedCharacter();
    if (owner == nullptr || items == nullptr || character >= kCharacters) {
        return;
    }
    const std::int32_t answer = owner->getChoiceResult(true);
    if (answer == -1) {
        return;
    }
    const std::uint16_t holder = m_takeOverHolder;
    const std::uint16_t q = m_takeOverItem;
    // Any answer but yes goes back to the holder list, which was not hidden when the question
    // opened.
    if (answer != 1 || holder >= kCharacters) {
        m_stageState = kHolderListState;
        return;
    }
    const auto s = static_cast<std::uint32_t>(slotUnderCursor(*this));
    // Read before the exchange, because afterQuartzChange needs the quartz that was replaced.
    const std::uint16_t current = items->getQuartz(character, s);
    std::uint32_t worn = 0;
    const bool found = items->findQuartzSlot(holder, q, 255, &worn);
    // worn has a meaning just when the quartz was found, so the unequip depends on found. It must
    // come before setQuartz, so that the quartz is no longer on the holder when the character
    // takes it.
    const bool freed = found && items->unequipQuartz(holder, worn, false, false);
    if (freed) {
        // Done at once, since the holder's status has changed even if the next step fails.
        owner->refreshCharacterStatus(holder);
    }
    if (!freed || !items->setQuartz(character, q, s, false)) {
        // The quartz stays where it is now (in the bag when its holder gave
        // it up); the holder list is shown again.
        playSe(kSeRefused);
        m_stageState = kHolderListState;
        return;
    }
    afterQuartzChange(character, q, current);
    hideQuartzHolders();
    // The list preview does not run in this state, so it is ended here with the same -2 pair that
    // updateQuartzList uses.
    updateStatusPreview(character, kLumicoreView, -2, -2, kPreviewSlot);
}
