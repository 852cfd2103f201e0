// The camp menu's item page: browsing the tabs, the use and discard
// commands of an item, the member an item goes to with its result texts,
// and the item events and books an item starts.
#include <cstdio>

#include "game/app/kx3_app.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_field_recovery.h"
#include "game/camp/menu/camp_item_list.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/missions/item_row.h"
#include "game/missions/table_text_format.h"
#include "game/script/script_thread.h"
#include "game/tables/item_table.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_tgt_list.h"

namespace {

using namespace CampMenuFlow;
using namespace CampItemList;
using CampFieldRecovery::kSeHeal;
using CampFieldRecovery::kTextNoEffect;

// These numbers index m_uiPanels. The root becomes the parent of the target list when that list
// opens.
constexpr std::uint32_t kItemPageRoot = 111;
constexpr std::uint32_t kCommandPanel = 113;
constexpr std::uint32_t kTargetPanel = 114;

// Actions: the tabs, the sort flip.
constexpr std::uint32_t kPadPreviousTab = 4;
constexpr std::uint32_t kPadNextTab = 5;
constexpr std::uint32_t kPadSort = 11;
// Replaces the usual healing sound when the used item's kind byte is 5.
constexpr std::uint16_t kSeHealOther = 35930;

// Texts: cannot be used, discarded, no effect, the refused row, the two
// commands.
constexpr std::int32_t kTextCannotUse = 156;
constexpr std::int32_t kTextDiscarded = 157;
constexpr std::int32_t kTextRowRefused = 167;
constexpr std::int32_t kTextUse = 232;
constexpr std::int32_t kTextDiscard = 233;

// The row bit that makes a refused confirm say why (state 19).
constexpr std::uint32_t kExplainedRow = 0x10;
// Open flag: books cannot be read.
constexpr std::uint32_t kNoBooks = 0x40;
constexpr std::uint16_t kBooksBarredFlag = 856;
// The item page's bit of the menu-sort word.
constexpr std::uint16_t kItemSortBit = 0x4;
// The scenario work value an item event reads its item from.
constexpr std::uint32_t kEventItemWork = 12;

// Script function started for event items; it finds the item's id in work value 12, which is
// written just before the start.
constexpr const char* kItemEventFunction = "EV_useItemEvent";

// The command list's two rows, by their row value.
constexpr std::int64_t kUseRow = 0;
constexpr std::int64_t kDiscardRow = 1;

// Gives null when the panel is absent or is another kind of widget, so callers test the result
// before using it.
UIItem_List* listAt(CampMenu& menu, std::uint32_t panel) { return dynamic_cast<UIItem_List*>(menu.m_uiPanels[panel]); }
UIItem_TgtList* targetList(CampMenu& menu) { return dynamic_cast<UIItem_TgtList*>(menu.m_uiPanels[kTargetPanel]); }

ItemManager* pageItems() {
    KX3App* owner = app();
    return owner != nullptr ? owner->getItemManager() : nullptr;
}

const ItemData* itemRow(std::uint16_t id) {
    const ItemManager* items = pageItems();
    return items != nullptr ? items->getItemData(id) : nullptr;
}

// Without an item manager nothing counts as held, so neither use nor discard is offered.
std::uint32_t heldCount(std::uint16_t id) {
    const ItemManager* items = pageItems();
    return items != nullptr ? items->getPartyItemCount(id) : 0;
}

void removeOne(std::uint16_t id) {
    if (ItemManager* items = pageItems()) {
        items->subPartyItem(id, 1);
    }
}

void showTextId(std::int32_t id) { showText(getSystemText(id)); }

bool categoryIn(std::uint8_t category, std::uint8_t first, std::uint8_t last) {
    return category >= first && category <= last;
}

// Whether the page's menu-sort bit asks for the other order.
bool sortFlipped() {
    const KX3App* owner = app();
    return owner != nullptr && (owner->m_menuSortWord & kItemSortBit) != 0;
}

}  // namespace

// Returns false without changing the page when neither command is possible; the caller then plays
// the refusal sound. On success the command list slides in beside the list cursor and takes over
// the input.
bool CampMenu::openItemCommands() {
    const ItemData* row = itemRow(m_selectedItem);
    UIItem_List* commands = listAt(*this, kCommandPanel);
    UIItem_List* items = listAt(*this, kListPanel);
    KX3App* owner = app();
    if (row == nullptr || commands == nullptr || items == nullptr || owner == nullptr) {
        return false;
    }
    const std::uint32_t flags = row->action.flags;
    const bool held = heldCount(m_selectedItem) > 0;
    const bool discard = held && (flags & kDiscardable) != 0;
    bool use = held && (flags & kMenuUsable) != 0;
    // Category 131 loses its use command when its own flag is already set, or when either of the
    // two low bits is set in the request state its kind byte points to. Flag number 0 means no
    // flag. Discarding is not affected.
    if (ItemRow::category(*row) == 131) {
        const std::uint16_t flag = row->action.flagNo;
        const std::uint8_t request = ItemRow::kindByte(*row);
        if ((flag != 0 && owner->checkFlag(flag)) ||
            (request < KX3App::kRequestStates && (owner->m_requestStates[request] & 0x3u) != 0)) {
            use = false;
        }
    }
    if (!use && !discard) {
        return false;
    }
    m_pageState = kCommandsOpen;
    const auto at = items->getCursorPosition();
    // The first move takes no time and sets the starting point 50 units to the right; the second
    // slides from there. With the cursor at x 100 the list starts at 541.5 and ends at 491.5.
    commands->moveTo(at.getX() + 487.5f - 96.0f + 50.0f, at.getY() - 30.0f, 0.0f, 0);
    commands->moveTo(at.getX() + 487.5f - 96.0f, at.getY() - 30.0f, 0.125f, 3);
    commands->show();
    commands->fadeTo(1.0f, 0.125f, 3);
    commands->menu.clearItems();
    // Both rows are always added, and the impossible one is locked, so the two commands keep their
    // places whatever the item allows.
    commands->menu.addItem(getSystemText(kTextUse), kUseRow, use ? 0 : kLockedRow, 0);
    commands->menu.addItem(getSystemText(kTextDiscard), kDiscardRow, discard ? 0 : kLockedRow, 0);
    commands->menu.openList(0, 0, 0, true, 13, false);
    commands->setCursor(0, 0);
    m_stage.placeCursorOn(commands, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    return true;
}

// toClosing leaves the page in kCommandsClosing, which takes one update to fall back to browsing;
// otherwise browsing resumes at once. instant drops the slide and the cursor's travel time. The
// state is set even if the panels are missing, so the page cannot stay stuck in the command list.
void CampMenu::closeItemCommands(bool toClosing, bool instant) {
    m_pageState = toClosing ? kCommandsClosing : kBrowsing;
    UIItem_List* commands = listAt(*this, kCommandPanel);
    UIItem_List* items = listAt(*this, kListPanel);
    const float slide = instant ? 0.0f : 0.125f;
    if (commands != nullptr && items != nullptr) {
        const auto at = items->getCursorPosition();
        commands->moveTo(at.getX() + 487.5f - 32.0f, at.getY() - 30.0f, 0.0f, 0);
        commands->moveTo(at.getX() + 487.5f - 32.0f + 50.0f, at.getY() - 30.0f, slide, 3);
        commands->fadeTo(0.0f, slide, 3);
    }
    if (items != nullptr) {
        m_stage.placeCursorOn(items, instant ? 0.0f : CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    }
}

// Puts the state and cursor back on the command list. Callers that want to leave that list as well
// call closeItemCommands afterwards; in the other order the page would end in kCommandsOpen.
void CampMenu::hideTargetList(bool instant) {
    m_pageState = kCommandsOpen;
    m_mainCursor = 0;
    if (UIItem_List* commands = listAt(*this, kCommandPanel)) {
        m_stage.placeCursorOn(commands, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    }
    if (UIItem_TgtList* targets = targetList(*this)) {
        const float time = instant ? 0.0f : 0.2f;
        targets->moveTo(120.0f, 183.0f, 0.0f, 0);
        targets->moveTo(70.0f, 183.0f, time, 3);
        targets->fadeTo(0.0f, time, 3);
    }
}

// Runs one step of the page's state machine per call. It returns false only when cancel is pressed
// while browsing a page opened through the item shortcut; every other path returns true, even when
// the page has just been switched to the main one.
bool CampMenu::updateItemPage(float) {
    KX3App* owner = app();
    UIItem_List* list = listAt(*this, kListPanel);
    if (owner == nullptr || list == nullptr) {
        return true;
    }
    const bool busy = m_uiBusy != 0;
    const auto focusList = [this, list] {
        m_stage.placeCursorOn(list, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
    };
    switch (m_pageState) {
        case kBrowsing: {
            // startSystem3 stands last in the condition, so the script starts only when the
            // tutorial is due and the tab is one of 2 to 5.
            if (owner->checkFlag(kListTutorialFlag) && (owner->m_tutorialDone & 0x1u) == 0 && tabCountsWorn(m_itemTab) &&
                startSystem3(m_script, kListTutorialFunction)) {
                m_pageState = kWaitingForScript;
            }
            if (cancelPressed(busy)) {
                playSe(kSeCancel);
                if ((m_openFlags & kFromItemShortcut) != 0) {
                    return false;
                }
                setPage(kMainPage);
                return true;
            }
            if (confirmPressed(busy)) {
                const ListMenuEntry* row = list->getSelectedEntry();
                // The value -1 marks a row without an item or pack and is refused like a disabled
                // one.
                if (row != nullptr && row->value != -1 && (row->flags & ListMenuEntry::kDisabled) == 0) {
                    if (m_itemTab != kPackTab) {
                        m_selectedItem = static_cast<std::uint16_t>(row->value);
                        list->markCursorItemSeen();
                        // openItemCommands both opens the list and reports whether it could, so
                        // the sound matches the outcome.
                        playSe(openItemCommands() ? kSeDecide : kSeRefused);
                    } else {
                        confirmPack(static_cast<std::int32_t>(row->value));
                    }
                    return true;
                }
                playSe(kSeRefused);
                // State 19 contains bit 16 and gets the explaining text; state 3 does not and is
                // refused with the sound alone.
                if (row != nullptr && (row->flags & kExplainedRow) != 0) {
                    showTextId(kTextRowRefused);
                }
                return true;
            }
            const bool previous = padRepeated(kPadPreviousTab);
            if (previous || padRepeated(kPadNextTab)) {
                playSe(kSeListTab);
                const auto count = static_cast<std::int32_t>(list->menu.tabs.getVisibleCount());
                // Guards the remainder below against a count of zero.
                if (count > 0) {
                    const auto current = static_cast<std::int32_t>(list->menu.tabs.current);
                    // Adding count - 1 steps back without going negative. With nine tabs, going
                    // back from 0 gives 8 % 9 = 8, and going on from 8 gives 9 % 9 = 0.
                    list->menu.selectTab((current + (previous ? count - 1 : 1)) % count);
                }
                buildItemList(false, false, false);
            } else if (m_stage.moveListCursor(list)) {
                return true;
            } else if (padPressed(kPadSort)) {
                if (tabCountsWorn(m_itemTab)) {
                    playSe(kSeCursor);
                    // Flips only this page's bit and leaves the others in the shared word alone.
                    // The display mode is then taken from the new value, so the flip must come
                    // first.
                    owner->m_menuSortWord ^= kItemSortBit;
                    list->menu.displayMode = sortFlipped() ? 26 : 1;
                }
            } else {
                return true;
            }
            // Reached only after a tab change or the sort button; cursor moves and idle updates
            // have already returned.
            focusList();
            return true;
        }
        case kCommandsOpen: {
            UIItem_List* commands = listAt(*this, kCommandPanel);
            if (commands == nullptr) {
                closeItemCommands(false, true);
                return true;
            }
            if (cancelPressed(busy)) {
                playSe(kSeCancel);
                closeItemCommands(false, false);
                return true;
            }
            if (!confirmPressed(busy)) {
                (void)m_stage.moveListCursor(commands);
                return true;
            }
            const ListMenuEntry* command = commands->getSelectedEntry();
            // A locked command is refused here, so useOrDiscardItem is only called for a command
            // that openItemCommands allowed.
            if (command == nullptr || (command->flags & ListMenuEntry::kDisabled) != 0) {
                playSe(kSeRefused);
                return true;
            }
            playSe(kSeDecide);
            useOrDiscardItem(command->value == kDiscardRow);
            return true;
        }
        case kCommandsClosing:
            m_pageState = kBrowsing;
            return true;
        case kChoosingTarget: {
            UIItem_TgtList* targets = targetList(*this);
            if (targets == nullptr) {
                hideTargetList(true);
                closeItemCommands(false, true);
                return true;
            }
            // While the target list reports itself busy, neither cancel nor confirm is read.
            if (targets->isBusy()) {
                return true;
            }
            if (cancelPressed(busy)) {
                playSe(kSeCancel);
                hideTargetList(false);
                closeItemCommands(false, false);
                return true;
            }
            if (confirmPressed(busy)) {
                useItemOnTarget(targets->getSelectedId());
                return true;
            }
            (void)m_stage.moveTargetCursor(targets);
            return true;
        }
        case kShowingTexts:
            // Shows one text per update. With two texts, two updates show them and the third goes
            // on to the code below.
            if (m_itemTextLine < m_itemTextLines.count()) {
                showText(m_itemTextLines[m_itemTextLine]);
                ++m_itemTextLine;
                return true;
            }
            buildItemList(true, true, true);
            // If the party still holds the item, the target list stays open for another use: with
            // 3 held, one use leaves 2 and the choice continues. When the last one is gone, both
            // lists close.
            if (heldCount(m_selectedItem) > 0) {
                m_pageState = kChoosingTarget;
            } else {
                hideTargetList(false);
                closeItemCommands(false, false);
            }
            return true;
        case kPackQuestion:
            updatePackQuestion();
            return true;
        case kPackNotice:
        case kSpecialPackNotice:
            showPackNotice();
            return true;
        case kWaitingForScript:
            // A missing script counts as finished, so the page also gets out of this state when an
            // event's script did not start. The cursor that runEvent faded out is brought back
            // here.
            if (m_script == nullptr || !m_script->isRunning()) {
                m_pageState = kBrowsing;
                buildItemList(true, true, false);
                if (m_uiCursor != nullptr) {
                    m_uiCursor->fadeTo(1.0f, 0.2f, 3);
                }
            }
            return true;
        default:
            m_pageState = kBrowsing;
            return true;
    }
}

void CampMenu::useOrDiscardItem(bool discard) {
    const ItemData* row = itemRow(m_selectedItem);
    KX3App* owner = app();
    if (row == nullptr || owner == nullptr) {
        closeItemCommands(false, false);
        return;
    }
    const std::uint16_t id = m_selectedItem;
    if (discard) {
        // The text is built before the item is removed and the list rebuilt.
        const char* format = getSystemText(kTextDiscarded);
        BoundedText<256> text;
        if (format != nullptr) {
            const char* name = row->action.name.text();
            // The number and the name swap places with the language. The order has to match the
            // placeholders in the text, since a number passed for "%s" would be read as a pointer.
            if (owner->getLanguage() == 1) {
                text.appendf(format, 1, name);
            } else {
                text.appendf(format, name, 1);
            }
        }
        showText(text.c_str());
        removeOne(id);
        buildItemList(true, true, false);
        closeItemCommands(true, false);
        return;
    }
    const std::uint8_t category = ItemRow::category(*row);
    const std::uint32_t flags = row->action.flags;
    const bool eventItem = (flags & kEventItem) != 0;
    // Starts the item's event. The order matters: the work value must be set before the script
    // starts, and kWaitingForScript must be set after closeItemCommands, which writes m_pageState
    // itself.
    const auto runEvent = [this, owner, id, flags, category] {
        owner->setWork(kEventItemWork, id);
        const bool removes = (flags & kKeptEventItem) == 0;
        if (removes) {
            removeOne(id);
        }
        const bool always = category == 130 || category == 230;
        // Categories 130 and 230 rebuild the list after the script has been started, even if the
        // item is kept. The others rebuild before it, and only if one was removed.
        if (!always && removes) {
            buildItemList(true, true, false);
        }
        closeItemCommands(true, false);
        (void)startSystem3(m_script, kItemEventFunction);
        if (always) {
            buildItemList(true, true, false);
        }
        m_pageState = kWaitingForScript;
        if (m_uiCursor != nullptr) {
            m_uiCursor->fadeTo(0.0f, 0.2f, 3);
        }
    };
    // These two categories do nothing but run events; without the event flag they are refused. The
    // refusal leaves m_pageState alone, so the command list stays open.
    if (category == 130 || category == 230) {
        if (eventItem) {
            runEvent();
        } else {
            showTextId(kTextCannotUse);
        }
        return;
    }
    if (category == 132) {
        FieldMap* map = field();
        NoteMenu* note = map != nullptr ? map->getHeapMembers().noteMenu : nullptr;
        // The null test comes before isOpen, which needs a valid menu.
        if ((m_openFlags & kNoBooks) != 0 || owner->checkFlag(kBooksBarredFlag) || note == nullptr || note->isOpen()) {
            showTextId(kTextCannotUse);
            return;
        }
        if (!note->open(true, 6)) {
            showTextId(kTextCannotUse);
            return;
        }
        // The menu is already open at this point, so a book it does not accept has to close it
        // again before the refusal.
        if (!note->selectBook(id)) {
            (void)note->close();
            showTextId(kTextCannotUse);
            return;
        }
        closeItemCommands(false, false);
        m_fadeCursorIn = 1;
        return;
    }
    // From here on only these categories can be used. Any other is refused even with the event
    // flag, as that flag is tested after this check.
    const bool healing = category == 129 || category == 131 || category == 133 || category == 140 ||
                         categoryIn(category, 211, 215);
    if (!healing) {
        showTextId(kTextCannotUse);
        return;
    }
    if (eventItem) {
        runEvent();
        return;
    }
    if (category == 140) {
        // Experience items go to a member through the party-select menu and
        // its drop window, which this menu does not have yet.
        playSe(kSeRefused);
        return;
    }
    UIItem_TgtList* targets = targetList(*this);
    if (targets == nullptr) {
        return;
    }
    // Set only once the target list is known to exist; without it the command list stays in
    // charge.
    m_pageState = kChoosingTarget;
    // The Lumicore page shares the list: it comes back under this page.
    targets->setParent(m_uiPanels[kItemPageRoot]);
    targets->m_highlightMode = row->action.targetKind();
    targets->show();
    // Jumps to x 70 and slides to 120 in 0.2, the reverse of hideTargetList. The fade likewise
    // starts from 0, whatever the list's opacity was before.
    targets->moveTo(70.0f, 183.0f, 0.0f, 0);
    targets->moveTo(120.0f, 183.0f, 0.2f, 3);
    targets->fadeTo(0.0f, 0.0f, 0);
    targets->fadeTo(1.0f, 0.2f, 3);
    m_stage.placeCursorOn(targets, CampStagePages::kCursorTime, 0.0f, 0.0f, 2, true);
}

// Applies the item to the chosen member and collects the result texts, which updateItemPage then
// shows one by one. With no item row or no members it refuses and stays in target choice.
void CampMenu::useItemOnTarget(std::uint16_t target) {
    const ItemData* row = itemRow(m_selectedItem);
    const Zizuz::PArray<std::uint16_t>& members = getCampMemberList();
    if (row == nullptr || members.count() == 0) {
        playSe(kSeRefused);
        return;
    }
    Zizuz::PArray<std::uint16_t> party;
    for (std::uint16_t id : members) {
        (void)party.pushBack(id);
    }
    // Texts and position are reset together; a position left over from the last use would skip the
    // first new texts.
    CampFieldRecovery::clearTexts(m_itemTextLines);
    m_itemTextLine = 0;
    MagicData effect;
    // The recovery works from a MagicData, so the item's action is copied into one, and kNoCaster
    // says that no member casts it.
    effect.assign(row->action);
    const std::int32_t result =
        applyFieldRecovery(party, CampFieldRecovery::kNoCaster, target, effect, m_itemTextLines);
    // -1 means nothing took effect: the item is kept and one text says so. Only a use that worked
    // removes an item.
    if (result == -1) {
        playSe(kSeRefused);
        CampFieldRecovery::pushText(m_itemTextLines, getSystemText(kTextNoEffect));
    } else {
        playSe(ItemRow::kindByte(*row) == 5 ? kSeHealOther : kSeHeal);
        removeOne(m_selectedItem);
    }
    m_pageState = kShowingTexts;
}
