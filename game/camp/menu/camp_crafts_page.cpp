// The crafts page: one character at a time with three lists of its arts
// (special crafts, crafts, brave orders) walked as one, the character
// switch, and the choice of the special craft the character is known by.
#include <algorithm>
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/app/game_data_tables.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/missions/item_manager.h"
#include "game/missions/table_text_format.h"
#include "game/tables/magic_table.h"
#include "game/tables/text_tables.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_list.h"

namespace {

// Start of the list panels, stored as left and right column for each list in turn. List 1 in the
// right column is 97 + 2 + 1 = 100.
constexpr std::uint32_t kSpecialList = 97;
constexpr std::uint32_t kColumnRoot = 89;
constexpr std::uint8_t kSpecialKind = 31;
constexpr std::uint8_t kCraftKinds[2] = {23, 30};
constexpr std::uint32_t kHiddenArt = 0x800;
constexpr std::int32_t kDesignateText = 151;
constexpr std::int32_t kAlreadyText = 152;
constexpr std::uint16_t kSeDesignated = 35016;
// Rows visible at once in the three lists. Both the opening of a list and the cursor's walk
// between lists rely on these figures, so they must match the layout.
constexpr std::int16_t kRows[3] = {2, 5, 5};
constexpr float kSlide = 0.2f;

const MagicTable* magicTable() {
    KX3App* app = CampMenuFlow::app();
    return app != nullptr ? app->getTables().magic : nullptr;
}

UIItem_List* craftList(CampMenu& menu, std::uint32_t list, std::uint32_t column) {
    return dynamic_cast<UIItem_List*>(menu.m_uiPanels[kSpecialList + 2 * list + column]);
}

// Looks at the right column only, which holds the current character; the left one shows the
// character before.
bool hasRows(CampMenu& menu, std::uint32_t list) {
    const UIItem_List* items = craftList(menu, list, 1);
    return items != nullptr && items->menu.getCount() > 0;
}

// The current list active, the others out of the busy test and dimmed.
void makeCurrent(CampMenu& menu, std::int32_t current) {
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (UIItem_List* items = craftList(menu, n, 1)) {
            if (static_cast<std::int32_t>(n) == current) {
                items->clearFlags(UIItem::kNeverAnimating);
            } else {
                items->addFlags(UIItem::kNeverAnimating);
            }
        }
    }
}

// Text 151 or 152 around the craft's name: the text is the game's, so the
// name goes in as an argument only.
void craftMessage(std::int32_t text, const char* craft, char* out, std::uint32_t size) {
    BoundedText<128> name;
    name.appendf("#3C%s#1C", craft != nullptr ? craft : "");
    BoundedText<128> body;
    const char* format = getSystemText(text);
    // A missing text is logged and leaves the body empty, so the caller still receives a valid,
    // terminated string.
    if (format == nullptr) {
        Zizuz::logPrintf(1, "CampMenu: text %d is missing\n", static_cast<int>(text));
    } else {
        body.appendf(format, name.c_str());
    }
    BoundedText<256> message;
    message.appendf("#1C%s", body.c_str());
    std::snprintf(out, size, "%s", message.c_str());
}

}  // namespace

// Fills the three lists of one column for a character. They are emptied before the id is checked,
// so an id of -1 or one out of range leaves them open but empty instead of showing the previous
// character's arts.
void CampMenu::fillCraftLists(std::uint32_t column, std::int16_t id) {
    KX3App* app = CampMenuFlow::app();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MagicTable* magic = magicTable();
    UIItem_List* lists[3] = {craftList(*this, 0, column), craftList(*this, 1, column), craftList(*this, 2, column)};
    for (UIItem_List* list : lists) {
        if (list != nullptr) {
            list->menu.clearItems();
        }
    }
    if (items != nullptr && magic != nullptr && id >= 0 && static_cast<std::uint32_t>(id) < CampCharStage::kCharacters) {
        const auto character = static_cast<std::uint16_t>(id);
        const MagicIdList& arts = items->getCraftList(character);
        for (std::uint32_t n = 0; n < arts.count(); ++n) {
            const MagicRow* row = magic->find(arts[n], 0, character);
            // An id without a row in the table and an art carrying the hidden flag are both passed
            // over.
            if (row == nullptr || (row->action.flags & kHiddenArt) != 0) {
                continue;
            }
            const std::uint8_t kind = row->action.category;
            // Kind 31 goes to the first list and kinds 23 and 30 to the second. Any other kind
            // gets no list and is left out.
            UIItem_List* list = kind == kSpecialKind ? lists[0]
                                : kind == kCraftKinds[0] || kind == kCraftKinds[1] ? lists[1]
                                                                                    : nullptr;
            if (list != nullptr) {
                list->menu.addItem(row->action.name.text(), row->action.id, 0, 0);
            }
        }
        Zizuz::PArray<BraveOrder> orders;
        items->getBraveOrderList(orders, character);
        // Brave orders come from a list of their own and are not sorted by kind. The list pointer
        // is part of the loop condition, so a missing widget skips them all.
        for (std::uint32_t n = 0; n < orders.count() && lists[2] != nullptr; ++n) {
            if (const MagicRow* row = magic->find(orders[n].magicId, 0, character)) {
                lists[2]->menu.addItem(row->action.name.text(), row->action.id, 0, 0);
            }
        }
    }
    static constexpr std::uint16_t kModes[3][2] = {{3, 3}, {3, 3}, {23, 6}};
    for (std::uint32_t n = 0; n < 3; ++n) {
        if (UIItem_List* list = lists[n]) {
            list->menu.displayMode = kModes[n][0];
            list->menu.dataKind = static_cast<std::int16_t>(kModes[n][1]);
            list->menu.character = id;
            // Opened only after the entries are in, with the cursor then put on the first row.
            // This happens for empty lists too, so each has its mode and character set.
            list->menu.openList(0, 0, 0, true, kRows[n], false);
            list->setCursor(0, 0);
        }
    }
}

void CampMenu::fillCraftsColumns(std::int16_t before, std::int16_t id) {
    const std::int16_t ids[2] = {before, id};
    for (std::uint32_t c = 0; c < 2; ++c) {
        fillCraftLists(c, ids[c]);
    }
}

// Puts the previous character in the left column and the new one in the right, ready for the
// slide. Nothing is refilled when the id is already shown, so the lists keep their cursors in that
// case.
void CampMenu::showCraftsCharacter(std::int16_t id) {
    if (id == m_shownChar) {
        return;
    }
    const std::int16_t before = m_shownChar;
    fillCraftsColumns(before, id);
    KX3App* app = CampMenuFlow::app();
    const NameTable* names = app != nullptr ? app->getNameTable() : nullptr;
    const std::int16_t ids[2] = {before, id};
    for (std::uint32_t c = 0; c < 2; ++c) {
        UIItem* root = m_uiPanels[kColumnRoot + c];
        if (root == nullptr) {
            continue;
        }
        // A column without a valid character is hidden. This is the case for the left one the
        // first time, when the id before is still -1.
        if (ids[c] != -1 && names != nullptr && names->find(ids[c]) != nullptr) {
            root->show();
            if (auto* status = dynamic_cast<UIItem_CharStatus*>(m_uiPanels[91 + c])) {
                status->charId = ids[c];
            }
        } else {
            root->hide();
        }
    }
    // Set last, since the old value was needed for the left column.
    m_shownChar = id;
}

// Each widget is first placed with a time of 0 and then sent off over 0.2 seconds. For next, the
// left column runs from 0 to -480 while fading out and the right one from 480 to 0 while fading
// in; the other direction mirrors the signs.
void CampMenu::slideCraftsColumns(bool next) {
    UIItem* left = m_uiPanels[kColumnRoot];
    UIItem* right = m_uiPanels[kColumnRoot + 1];
    if (left != nullptr) {
        left->moveTo(0.0f, 0.0f, 0.0f, 0);
        left->moveTo(next ? -480.0f : 480.0f, 0.0f, kSlide, 0);
        left->fadeTo(1.0f, 0.0f, 0);
        left->fadeTo(0.0f, kSlide, 3);
    }
    if (right != nullptr) {
        right->moveTo(next ? 480.0f : -480.0f, 0.0f, 0.0f, 0);
        right->moveTo(0.0f, 0.0f, kSlide, 0);
        right->fadeTo(0.0f, 0.0f, 0);
        right->fadeTo(1.0f, kSlide, 3);
    }
}

void CampMenu::prepareCraftsPage() {
    m_stage.m_stageState = 0;
    m_stage.setStatusPanelMode(0);
    showCraftsCharacter(static_cast<std::int16_t>(m_stage.selectedCharacter()));
    makeCurrent(*this, 0);
    m_stage.placeCursorOn(craftList(*this, 0, 1), 0.0f, 0.0f, 0.0f, 2, true);
}

// Handles one frame of input. The branches exclude one another: an open question comes first, then
// cancel, confirm, the character switch and finally the cursor, and each of the earlier ones ends
// the frame.
bool CampMenu::updateCraftsPage(float) {
    KX3App* app = CampMenuFlow::app();
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    const MagicTable* magic = magicTable();
    if (app == nullptr || items == nullptr) {
        return true;
    }
    // With no character shown, -1 becomes 65535 here and fails the kCharacters tests that guard
    // the choice below.
    const auto character = static_cast<std::uint16_t>(m_shownChar);
    UIItem_List* special = craftList(*this, 0, 1);
    const ListMenuEntry* chosen = special != nullptr ? special->getSelectedEntry() : nullptr;
    if (m_pageState == 1) {
        const std::int32_t answer = app->getChoiceResult(true);
        // Still unanswered: returning here keeps all other input away, so the entry chosen when
        // the question opened is still the selected one when the answer arrives.
        if (answer == -1) {
            return true;
        }
        if (answer == 1 && m_mainCursor == 0 && chosen != nullptr && magic != nullptr && character < CampCharStage::kCharacters) {
            CampMenuFlow::playSe(kSeDesignated);
            // The row is looked up for this character, and its id may differ from the one in the
            // list. The list's own value is used only when no row is found.
            const MagicRow* own = magic->find(static_cast<std::uint16_t>(chosen->value), 0, character);
            items->selectSCraft(character, own != nullptr ? own->action.id : static_cast<std::uint16_t>(chosen->value));
        }
        m_pageState = 0;
        return true;
    }
    const bool busy = m_uiBusy != 0;
    if (CampMenuFlow::cancelPressed(busy)) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCancel);
        setPage(kMainPage);
        return true;
    }
    if (CampMenuFlow::confirmPressed(busy)) {
        // Only a special craft is chosen here.
        const MagicRow* row = m_mainCursor == 0 && chosen != nullptr && magic != nullptr
                                  ? magic->find(static_cast<std::uint16_t>(chosen->value), 0, character)
                                  : nullptr;
        if (row != nullptr && row->action.category == kSpecialKind && character < CampCharStage::kCharacters) {
            char message[256];
            // Choosing the craft already in use brings a notice only and leaves the page state at
            // 0; any other opens the question and moves to state 1.
            if (items->getSCraft(character) == row->action.id) {
                CampMenuFlow::playSe(CampMenuFlow::kSeRefused);
                craftMessage(kAlreadyText, row->action.name.text(), message, sizeof message);
                (void)app->showSystemMessage(message, 3, true);
            } else {
                CampMenuFlow::playSe(CampMenuFlow::kSeDecide);
                craftMessage(kDesignateText, row->action.name.text(), message, sizeof message);
                app->showYesNo(message, true, 3, false, nullptr, nullptr, -1);
                m_pageState = 1;
            }
        }
        // Confirm ends the frame even when nothing could be chosen, so the same frame cannot also
        // move the cursor.
        return true;
    }
    if (const std::int32_t slide = CampStagePages::characterSwitch(m_stage); slide >= 0) {
        showCraftsCharacter(static_cast<std::int16_t>(m_stage.selectedCharacter()));
        // A slide value of 0 means the next character, any higher one the previous.
        slideCraftsColumns(slide == 0);
        m_mainCursor = 0;
        makeCurrent(*this, 0);
        m_stage.placeCursorOn(special, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
        return true;
    }
    // The brave order list takes part in the walk only when it has entries. Otherwise the cursor
    // wraps between the first two.
    const std::uint32_t lists = hasRows(*this, 2) ? 3 : 2;
    UIItem_List* current = craftList(*this, static_cast<std::uint32_t>(m_mainCursor), 1);
    bool moved = false;
    if (CampMenuFlow::padRepeated(CampMenuFlow::kPadUp) && current != nullptr) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCursor);
        if (current->menu.cursorRow == 0) {
            // Adding the number of lists before taking one off keeps the value from going
            // negative: with three lists, 0 becomes (0 + 3 - 1) % 3 = 2.
            m_mainCursor = (m_mainCursor + static_cast<std::int32_t>(lists) - 1) % static_cast<std::int32_t>(lists);
            current = craftList(*this, static_cast<std::uint32_t>(m_mainCursor), 1);
            if (current != nullptr) {
                const std::int16_t rows = static_cast<std::int16_t>(current->menu.getCount());
                const std::int16_t shown = kRows[m_mainCursor];
                // Entering from below lands on the bottom of the list. With 8 entries and 5
                // visible rows the cursor goes to row 4 with the view scrolled by 3; with 5
                // entries or fewer there is no scroll.
                current->setCursor(static_cast<std::int16_t>(shown - 1),
                                   static_cast<std::int16_t>(rows > shown ? rows - shown : 0));
            }
            makeCurrent(*this, m_mainCursor);
        } else {
            current->menu.cursorUp();
        }
        moved = true;
    } else if (CampMenuFlow::padRepeated(CampMenuFlow::kPadDown) && current != nullptr) {
        CampMenuFlow::playSe(CampMenuFlow::kSeCursor);
        // The last row that can hold the cursor: 3 entries in a list of 5 visible rows give 2, and
        // 8 entries give 4. An empty list gives -1, so down leaves it at once for the next list.
        const std::int32_t lastRow = std::min<std::int32_t>(kRows[m_mainCursor], current->menu.getCount()) - 1;
        if (current->menu.cursorRow < lastRow) {
            current->menu.cursorDown();
        } else {
            m_mainCursor = (m_mainCursor + 1) % static_cast<std::int32_t>(lists);
            current = craftList(*this, static_cast<std::uint32_t>(m_mainCursor), 1);
            if (current != nullptr) {
                current->setCursor(0, 0);
            }
            makeCurrent(*this, m_mainCursor);
        }
        moved = true;
    } else if (CampMenuFlow::padRepeated(CampMenuFlow::kPadLeft) && current != nullptr) {
        current->menu.pageUp();
        moved = true;
    } else if (CampMenuFlow::padRepeated(CampMenuFlow::kPadRight) && current != nullptr) {
        current->menu.pageDown();
        moved = true;
    }
    if (moved) {
        // The cursor is placed on the list that is current after the move, which may be another
        // one than at the start of the frame. A missing list is ignored by placeCursorOn.
        m_stage.placeCursorOn(current, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    }
    return true;
}
