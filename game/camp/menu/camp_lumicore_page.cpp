// The Lumicore page on the character stage: the choice between the arts
// column and the board column, the change of character with the boards'
// slide, field arts cast on a member with their result texts, and the
// moves of the board column's slot cursor.
#include "game/app/kx3_app.h"
#include "game/camp/camp_char_stage.h"
#include "game/camp/camp_menu_base.h"
#include "game/camp/field_menus.h"
#include "game/camp/menu/camp_field_recovery.h"
#include "game/camp/menu/camp_lumicore_board.h"
#include "game/camp/menu/camp_menu_internal.h"
#include "game/camp/menu/camp_stage_pages.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/script/script_thread.h"
#include "game/tables/magic_table.h"
#include "game/ui/ui_camp_panels.h"
#include "game/ui/ui_char_list.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_lumicore.h"
#include "game/ui/ui_quartz_list.h"
#include "game/ui/ui_tgt_list.h"

namespace {

using namespace CampMenuFlow;
using CampFieldRecovery::kSeHeal;
using CampFieldRecovery::kTextNoEffect;
using namespace CampLumicoreBoard;

// Entries of the stage's widget table the page moves.
constexpr std::uint32_t kColumnLeaving = 38;
constexpr std::uint32_t kColumnCurrent = 39;
constexpr std::uint32_t kTargets = 40;
constexpr std::uint32_t kArtsLeaving = 41;
constexpr std::uint32_t kArtsCurrent = 42;
constexpr std::uint32_t kSlotsLeaving = 43;
constexpr std::uint32_t kSlotsCurrent = 44;
// The four entries 48 to 51 are faded as one block by moveLumicorePanels, so they have to stay
// consecutive. The cursor itself is placed on 50 for the arts column and on 51 for the board
// column.
constexpr std::uint32_t kHighlightsFirst = 48;
constexpr std::uint32_t kArtsHighlight = 50;
constexpr std::uint32_t kBoardHighlight = 51;
constexpr std::uint32_t kStrips[] = {55, 56};
// The camp menu's two attack-level panels.
constexpr std::uint32_t kAttackPanels[] = {109, 110};

// Stage states of the page.
constexpr std::int32_t kColumnChoice = 0;
// States 0 to 4 are handled in the first switch of updateLumicorePage. The other states of the
// board column come from CampLumicoreBoard and are reached through its default branch, so their
// values must not overlap these.
constexpr std::int32_t kArtsList = 1;
constexpr std::int32_t kArtTarget = 2;
constexpr std::int32_t kArtTexts = 3;
constexpr std::int32_t kSlotChoice = 4;

constexpr std::uint32_t kActionPrevious = 4;
constexpr std::uint32_t kActionNext = 5;
constexpr std::uint32_t kActionAuto = 11;
constexpr std::uint16_t kSeBoard = 35018;
constexpr std::uint16_t kArtsBarredFlag = 821;
constexpr std::uint8_t kFieldArt = 0x20;
constexpr std::int32_t kTextArtsBarred = 176;

// Null when there is no application, no magic table or no row for the art, so callers test the
// result before they read a flag or a cost from it.
const MagicRow* artRow(std::uint16_t art, std::uint16_t character) {
    const KX3App* owner = app();
    const MagicTable* magic = owner != nullptr ? owner->getTables().magic : nullptr;
    return magic != nullptr ? magic->find(art, 0, character) : nullptr;
}

// The EP an art costs the character: the row's cost (kind 21 the
// character's maximum EP), then the character's quartz and equipment.
std::int32_t artCost(std::uint16_t character, const MagicRow& row) {
    KX3App* owner = app();
    const KX3App::CharacterStatus* status = owner != nullptr ? owner->getCharacterStatus(character) : nullptr;
    const ItemManager* items = owner != nullptr ? owner->getItemManager() : nullptr;
    // Without a status record or an item manager the cost is 0.
    if (status == nullptr || items == nullptr) {
        return 0;
    }
    const auto cost = static_cast<std::int32_t>(ItemManager::getMagicCost(&status->maxEp, &row));
    return items->scaleMagicCost(character, cost);
}

// 0xFFFF stands for no art. The row's value is checked against 0 to 0xFFFE before it is narrowed:
// 65537 would otherwise turn into art 1.
std::uint16_t selectedArt(const UIItem_List* list) {
    const ListMenuEntry* row = list != nullptr ? list->getSelectedEntry() : nullptr;
    return row != nullptr && row->value >= 0 && row->value < 0xFFFF ? static_cast<std::uint16_t>(row->value) : 0xFFFF;
}

}  // namespace

namespace CampLumicoreBoard {

// The stage's own camp menu comes first. A stage without one takes the field map's, and the result
// is null when there is no field either, so callers must check it.
CampMenu* campMenu(const CampCharStage& stage) {
    if (stage.m_ownerCamp != nullptr) {
        return stage.m_ownerCamp;
    }
    FieldMap* map = field();
    return map != nullptr ? map->getHeapMembers().campMenu : nullptr;
}

// x0 is the place off the column and x1 the resting place, whichever way the item goes. With x0 55
// and x1 535, coming in runs from 55 to 535 and going out from 535 to 55.
void slide(UIItem* item, float x0, float x1, float y, bool in) {
    if (item == nullptr) {
        return;
    }
    if (in) {
        item->show();
    }
    // The zero-time move and fade set the starting point, and the timed pair then runs from there.
    // An item that is already in place therefore jumps back and plays its slide again if it is
    // sent in twice.
    item->moveTo(in ? x0 : x1, y, 0.0f, 0);
    item->moveTo(in ? x1 : x0, y, kSlide, 3);
    // Going out ends at alpha 0 and does not hide the item.
    item->fadeTo(in ? 0.0f : 1.0f, 0.0f, 0);
    item->fadeTo(in ? 1.0f : 0.0f, kSlide, 3);
}

}  // namespace CampLumicoreBoard

// Answers 1 when the art can be cast, 0 when it can't and -2 when the flag bars field arts
// altogether. The caller shows a text for -2, so the flag is tested before the character's own
// conditions and wins over them.
std::int32_t CampCharStage::canUseArt(std::uint16_t character, std::uint16_t art) const {
    KX3App* owner = app();
    if (owner == nullptr) {
        return 0;
    }
    if (owner->checkFlag(kArtsBarredFlag)) {
        return -2;
    }
    const MagicRow* row = artRow(art, character);
    const KX3App::CharacterStatus* status = owner->getCharacterStatus(character);
    // The null checks stand first because the later terms read row and status. A character who is
    // in reserve, outside the party or at 0 HP can't cast, nor can an art without the field bit be
    // cast here.
    if (row == nullptr || status == nullptr || !owner->isPartyMember(character) || owner->isReserveMember(character) ||
        (row->magicFlagA & kFieldArt) == 0 || status->hp == 0) {
        return 0;
    }
    // EP equal to the cost is enough: 30 EP pay for an art of 30, while 29 do not.
    return status->ep >= artCost(character, *row) ? 1 : 0;
}

// Opens or closes one column: arts picks the arts lists or the slot lists, and in gives the
// direction. The highlights and strips of the column choice fade the opposite way, so they are
// gone while a column is open and back when it closes.
void CampCharStage::moveLumicorePanels(bool arts, bool in) {
    // The panels sit lower when the stage belongs to a shop. The same choice is repeated wherever
    // a panel slides, and the heights for in and out must agree or the panel would jump.
    const float y = m_ownerShop != nullptr ? 274.0f : 184.0f;
    for (std::uint32_t n = kHighlightsFirst; n <= kBoardHighlight; ++n) {
        if (UIItem* highlight = slot(n)) {
            highlight->fadeTo(in ? 0.0f : 1.0f, kSlide, 3);
        }
    }
    for (std::uint32_t n : kStrips) {
        if (UIItem* strip = slot(n)) {
            strip->fadeTo(in ? 0.0f : 1.0f, kSlide, 3);
        }
    }
    // Both copies of the list are moved, the leaving one as well as the current one, so the two
    // keep the same position inside their columns.
    for (std::uint32_t n : {arts ? kArtsLeaving : kSlotsLeaving, arts ? kArtsCurrent : kSlotsCurrent}) {
        slide(slot(n), 55.0f, 535.0f, y, in);
    }
    // The attack-level panels belong to the camp menu and not to the stage's widget table, so they
    // are skipped when no camp menu is found.
    if (CampMenu* camp = campMenu(*this)) {
        for (std::uint32_t n : kAttackPanels) {
            slide(camp->m_uiPanels[n], -352.0f, 128.0f, 668.0f, in);
        }
    }
    slide(slot(kStatusA), -352.0f, 128.0f, m_ownerShop != nullptr ? 274.0f : 192.0f, in);
    slide(slot(kStatusB), -352.0f, 128.0f, m_ownerShop != nullptr ? 274.0f : 192.0f, in);
}

void CampCharStage::enterArtsColumn() { moveLumicorePanels(true, true); }
void CampCharStage::leaveArtsColumn() { moveLumicorePanels(true, false); }
void CampCharStage::enterBoardColumn() { moveLumicorePanels(false, true); }
void CampCharStage::leaveBoardColumn() { moveLumicorePanels(false, false); }

// Brings the target list in and sends the status panels out. hideArtTargets undoes each slide with
// the same coordinates, so the two must be changed together.
void CampCharStage::showArtTargets() {
    UIItem* targets = slot(kTargets);
    // The target list is the item page's too: it goes to this page's root.
    if (UIItem* column = slot(kColumnCurrent); targets != nullptr && column != nullptr) {
        targets->setParent(column->getParent());
    }
    slide(targets, -28.0f, 122.0f, m_ownerShop != nullptr ? 276.0f : 186.0f, true);
    if (CampMenu* camp = campMenu(*this)) {
        // Index 1 of kAttackPanels is panel 110; panel 109 stays where it is while a target is
        // chosen.
        slide(camp->m_uiPanels[kAttackPanels[1]], -352.0f, 128.0f, 668.0f, false);
    }
    slide(slot(kStatusA), -352.0f, 128.0f, m_ownerShop != nullptr ? 274.0f : 192.0f, false);
    slide(slot(kStatusB), -352.0f, 128.0f, m_ownerShop != nullptr ? 274.0f : 192.0f, false);
    // The character list gets the same setFocus call with true that the quartz lists use to dim
    // the selector, and hideArtTargets passes false to bring it back.
    if (auto* characters = dynamic_cast<UIItem_CharList*>(slot(kCharList))) {
        characters->setFocus(true, kSlide, 3);
    }
}

void CampCharStage::hideArtTargets() {
    slide(slot(kTargets), -28.0f, 122.0f, m_ownerShop != nullptr ? 276.0f : 186.0f, false);
    if (CampMenu* camp = campMenu(*this)) {
        slide(camp->m_uiPanels[kAttackPanels[1]], -352.0f, 128.0f, 668.0f, true);
    }
    slide(slot(kStatusA), -352.0f, 128.0f, m_ownerShop != nullptr ? 274.0f : 192.0f, true);
    slide(slot(kStatusB), -352.0f, 128.0f, m_ownerShop != nullptr ? 274.0f : 192.0f, true);
    if (auto* characters = dynamic_cast<UIItem_CharList*>(slot(kCharList))) {
        characters->setFocus(false, kSlide, 3);
    }
}

// Moves the two columns past each other after a change of character. Going to the previous
// character, the old column leaves to the right at 480 and the new one comes from -480; going to
// the next, the signs are reversed. Just the widgets move here, so their contents must be set
// before the call.
void CampCharStage::slideBoardColumns(bool backward) {
    if (UIItem* leaving = slot(kColumnLeaving)) {
        leaving->show();
        leaving->moveTo(0.0f, 0.0f, 0.0f, 0);
        leaving->moveTo(backward ? 480.0f : -480.0f, 0.0f, kSlide, 3);
        leaving->fadeTo(1.0f, 0.0f, 0);
        leaving->fadeTo(0.0f, kSlide, 3);
    }
    if (UIItem* current = slot(kColumnCurrent)) {
        current->show();
        current->moveTo(backward ? -480.0f : 480.0f, 0.0f, 0.0f, 0);
        current->moveTo(0.0f, 0.0f, kSlide, 3);
        current->fadeTo(0.0f, 0.0f, 0);
        current->fadeTo(1.0f, kSlide, 3);
    }
}

// Puts the cursor on an entry of the widget table. The column highlights 48 to 51 get a horizontal
// offset of 20, and lists get none.
void CampCharStage::focusLumicore(std::uint32_t entry) {
    const bool highlight = entry >= kHighlightsFirst && entry <= kBoardHighlight;
    placeCursorOn(slot(entry), CampStagePages::kCursorTime, highlight ? 20.0f : 0.0f, 0.0f, 2, true);
}

// Opens the board column from the column choice or straight from the arts column. It sets the
// state itself, so the caller needs to do no more than close what was open before.
void CampCharStage::openBoardColumn(bool quiet) {
    enterBoardColumn();
    m_stageState = kSlotChoice;
    // Column 1 is remembered here, so a cancel that leads back to the column choice finds the
    // choice on the board.
    m_slotCursor = 1;
    auto* slots = dynamic_cast<UIItem_QuartzList*>(slot(kSlotsCurrent));
    if (slots != nullptr) {
        slots->cursor = 0;
    }
    auto* board = dynamic_cast<UIItem_Lumicore*>(slot(kBoardB));
    if (board != nullptr) {
        // The board marks a slot number and not a list position. slotUnderCursor translates
        // between them and gives 0 when the position has no valid slot.
        board->setCursor(CampLumicoreBoard::slotUnderCursor(*this));
        board->setAnimation("open");
    }
    applyLumicoreView(dynamic_cast<UIItem_Lumicore*>(slot(kBoardA)), 1, true, false);
    applyLumicoreView(board, 1, true, true);
    playSe(kSeBoard);
    // quiet leaves out the decide sound when the column opens without a button press. The board's
    // own sound plays either way.
    if (!quiet) {
        playSe(kSeDecide);
    }
    focusLumicore(kSlotsCurrent);
}

// Counterpart of openBoardColumn. It also hands the camp members to the target list, so that list
// is already filled when an art is confirmed later.
void CampCharStage::openArtsColumn(bool quiet) {
    if (auto* targets = dynamic_cast<UIItem_TgtListBase*>(slot(kTargets))) {
        const Zizuz::PArray<std::uint16_t>& members = getCampMemberList();
        targets->setMembers(members.begin(), members.count(), false);
    }
    fillArtsList(dynamic_cast<UIItem_List*>(slot(kArtsCurrent)), static_cast<std::int16_t>(selectedCharacter()));
    enterArtsColumn();
    m_stageState = kArtsList;
    m_slotCursor = 0;
    focusLumicore(kArtsCurrent);
    if (!quiet) {
        playSe(kSeDecide);
    }
}

// Returns true when a change of character was asked for, even if the list could not move. The
// caller then stops for this frame, and the same press can't be taken as something else. The
// previous button wins when both are pressed.
bool CampCharStage::switchLumicoreCharacter() {
    KX3App* owner = app();
    const bool previous = owner != nullptr && owner->isPadAction(kActionPrevious, 2, true);
    if (!previous && !padRepeated(kActionNext)) {
        return false;
    }
    auto* characters = dynamic_cast<UIItem_CharList*>(slot(kCharList));
    if (characters == nullptr || !(previous ? characters->previous() : characters->next())) {
        return true;
    }
    playSe(CampStagePages::kSeSwitch);
    // The list has moved by now, so selectedCharacter() gives the new character. The contents are
    // set before slideBoardColumns starts the movement.
    showCharacter(static_cast<std::int16_t>(selectedCharacter()), kLumicoreView, m_stageState == kSlotChoice);
    slideBoardColumns(previous);
    // The arts list belongs to one character and has to be filled again while it is open. In the
    // column choice this can wait, because openArtsColumn fills it.
    if (m_stageState == kArtsList) {
        fillArtsList(dynamic_cast<UIItem_List*>(slot(kArtsCurrent)), static_cast<std::int16_t>(selectedCharacter()));
    }
    return true;
}

// Runs one step of the page for the current state and returns -1 when the page is to be left,
// otherwise 0. States 0 to 4 finish inside the first switch; the remaining ones go on to the wait
// for a message and the second switch.
std::int16_t CampCharStage::updateLumicorePage(float dt) {
    KX3App* owner = app();
    if (owner == nullptr) {
        return 0;
    }
    const bool busy = m_ownerCamp != nullptr && m_ownerCamp->m_uiBusy != 0;
    // True when the page was entered straight into one of its columns. Cancelling the arts list
    // then leaves the page and does not stop at the column choice.
    const bool opened = m_lumicoreDirect != 0 || m_lumicoreFromTeam != 0;
    auto* arts = dynamic_cast<UIItem_List*>(slot(kArtsCurrent));
    switch (m_stageState) {
        case kColumnChoice: {
            (void)updateModelView(dt, kLumicoreView);
            // -1 means no column was chosen this frame. The two direct entries choose one without
            // input, before confirm or cancel is looked at.
            std::int32_t column = -1;
            if (m_lumicoreDirect != 0) {
                column = 0;
            } else if (m_lumicoreFromTeam != 0) {
                column = 1;
            } else if (confirmPressed(false)) {
                column = m_slotCursor;
            } else if (cancelPressed(false)) {
                playSe(kSeCancel);
                return -1;
            } else if (switchLumicoreCharacter()) {
                focusLumicore(m_slotCursor == 0 ? kArtsHighlight : kBoardHighlight);
            } else {
                // At most one direction counts in a frame, in the order up, down, left, right.
                const bool up = padRepeated(kPadUp);
                const bool down = !up && padRepeated(kPadDown);
                const bool left = !up && !down && padRepeated(kPadLeft);
                const bool right = !up && !down && !left && padRepeated(kPadRight);
                if (up || down || left || right) {
                    playSe(kSeCursor);
                    if (left) {
                        m_slotCursor = 0;
                    } else if (right) {
                        m_slotCursor = 1;
                    } else {
                        // Up and down swap the columns, since 1 - m_slotCursor turns 0 into 1 and
                        // 1 into 0. The old highlight's added colour is cleared before the swap,
                        // while m_slotCursor still names it.
                        if (UIItem* old = slot(m_slotCursor == 0 ? kArtsHighlight : kBoardHighlight)) {
                            old->addColorTo(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0);
                        }
                        m_slotCursor = 1 - m_slotCursor;
                    }
                    focusLumicore(m_slotCursor == 0 ? kArtsHighlight : kBoardHighlight);
                }
            }
            if (column == 0) {
                openArtsColumn(m_lumicoreDirect != 0);
            } else if (column == 1) {
                openBoardColumn(m_lumicoreFromTeam != 0);
            }
            return 0;
        }
        case kArtsList: {
            (void)updateModelView(dt, kLumicoreView);
            if (cancelPressed(false)) {
                playSe(kSeCancel);
                leaveArtsColumn();
                focusLumicore(kArtsHighlight);
                m_stageState = kColumnChoice;
                return opened ? -1 : 0;
            }
            if (confirmPressed(false)) {
                const std::uint16_t art = selectedArt(arts);
                // canUseArt isn't asked when nothing valid is selected. The result is then 0,
                // which plays the refusal without a text.
                const std::int32_t usable = art != 0xFFFF ? canUseArt(selectedCharacter(), art) : 0;
                if (usable == 1) {
                    playSe(kSeDecide);
                    const MagicRow* row = artRow(art, selectedCharacter());
                    if (auto* targets = dynamic_cast<UIItem_TgtListBase*>(slot(kTargets)); targets && row) {
                        // The kind of target comes from the art's row, so the highlight mode is
                        // set before the list slides in.
                        targets->m_highlightMode = row->action.targetKind();
                    }
                    showArtTargets();
                    m_stageState = kArtTarget;
                    focusLumicore(kTargets);
                } else {
                    playSe(kSeRefused);
                    // Just the general bar has a text of its own. Too little EP or an art of the
                    // wrong kind gives the sound alone.
                    if (usable == -2) {
                        showText(getSystemText(kTextArtsBarred));
                    }
                }
                return 0;
            }
            // Goes straight to the board without passing the column choice. Leaving comes first
            // because it fades the highlights in, and openBoardColumn then fades them out again.
            if (checkInput(kActionSwitchColumn, 1)) {
                leaveArtsColumn();
                focusLumicore(kArtsHighlight);
                openBoardColumn(m_lumicoreFromTeam != 0);
                return 0;
            }
            if (switchLumicoreCharacter()) {
                focusLumicore(kArtsCurrent);
                return 0;
            }
            (void)moveListCursor(arts);
            return 0;
        }
        case kArtTarget: {
            auto* targets = dynamic_cast<UIItem_TgtList*>(slot(kTargets));
            // Input waits until the target list is no longer busy.
            if (targets == nullptr || targets->isBusy()) {
                return 0;
            }
            if (cancelPressed(false)) {
                playSe(kSeCancel);
                hideArtTargets();
                m_stageState = kArtsList;
                focusLumicore(kArtsCurrent);
                return 0;
            }
            if (confirmPressed(false)) {
                const std::uint16_t caster = selectedCharacter();
                const std::uint16_t art = selectedArt(arts);
                // The art is read from the arts list again, which keeps its cursor while the
                // targets are chosen.
                const MagicRow* row = art != 0xFFFF ? artRow(art, caster) : nullptr;
                KX3App::CharacterStatus* status = owner->getCharacterStatus(caster);
                if (row == nullptr || status == nullptr) {
                    playSe(kSeRefused);
                    return 0;
                }
                // The cast adds its result texts to m_textLines and kArtTexts reads them from
                // m_textIndex, so both are reset before each cast.
                CampFieldRecovery::clearTexts(m_textLines);
                m_textIndex = 0;
                MagicData effect;
                effect.assign(row->action);
                const Zizuz::PArray<std::uint16_t>& members = getCampMemberList();
                const std::int32_t result =
                    applyFieldRecovery(members, caster, targets->getSelectedId(), effect, m_textLines);
                // -1 means the art had no effect: no EP is taken and one text says so. Other
                // results count as a cast and are paid for.
                if (result == -1) {
                    playSe(kSeRefused);
                    CampFieldRecovery::pushText(m_textLines, getSystemText(kTextNoEffect));
                } else {
                    playSe(kSeHeal);
                    const std::int32_t cost = artCost(caster, *row);
                    // The EP is unsigned, so a cost above what is left gives 0 and does not wrap
                    // round: 25 EP minus 10 leaves 15, and 5 EP minus 10 leaves 0.
                    status->ep = static_cast<std::uint16_t>(status->ep > cost ? status->ep - cost : 0);
                }
                m_stageState = kArtTexts;
                return 0;
            }
            (void)moveTargetCursor(targets);
            return 0;
        }
        case kArtTexts:
            // Hands over one text per update until m_textIndex reaches the count. With no texts at
            // all the next state is chosen at once.
            if (m_textIndex < m_textLines.count()) {
                showText(m_textLines[m_textIndex]);
                ++m_textIndex;
                return 0;
            }
            // The test is repeated because the cast has lowered the EP. With 25 EP and a cost of
            // 10 the target list stays open after the first cast at 15 EP, and closes after the
            // second at 5.
            if (canUseArt(selectedCharacter(), selectedArt(arts)) == 1) {
                m_stageState = kArtTarget;
            } else {
                hideArtTargets();
                m_stageState = kArtsList;
                focusLumicore(kArtsCurrent);
            }
            return 0;
        case kSlotChoice:
            return updateSlotChoice(dt, busy);
        default:
            break;
    }
    // A refusal's text is read before the column goes back.
    if (m_returnState >= 0 && m_stageState != CampLumicoreBoard::kAutoQuartzState) {
        // m_returnState holds the state to go back to, with -1 for none. It is cleared as it is
        // used, so the return happens once. Until the message closes, no other state of the board
        // column runs.
        if (!owner->isSystemMessageOpen(false)) {
            m_stageState = m_returnState;
            m_returnState = -1;
        }
        return 0;
    }
    switch (m_stageState) {
        case CampLumicoreBoard::kMasterListState: updateMasterList(); break;
        case CampLumicoreBoard::kMasterAnswerState: updateMasterAnswer(); break;
        case CampLumicoreBoard::kQuartzListState: updateQuartzList(dt); break;
        case CampLumicoreBoard::kAutoQuartzState:
            // The automatic choice is kept out of the wait above and has its own. With a return
            // state set it pauses while the message is open, otherwise it runs on every update.
            if (m_returnState < 0 || !owner->isSystemMessageOpen(false)) {
                updateAutoQuartz();
            }
            break;
        case CampLumicoreBoard::kHolderListState: updateQuartzHolders(); break;
        case CampLumicoreBoard::kTakeOverState: updateQuartzTakeOver(); break;
        case CampLumicoreBoard::kTutorialState:
            // The tutorial state lasts as long as the camp's script runs. A missing camp menu or
            // script counts as finished, so the page can't stay stuck here.
            if (m_ownerCamp == nullptr || m_ownerCamp->m_script == nullptr || !m_ownerCamp->m_script->isRunning()) {
                m_stageState = CampLumicoreBoard::kQuartzListState;
            }
            break;
        default: break;
    }
    return 0;
}

// Handles the slot cursor while the board column is open. The input is tested in a fixed order:
// column switch, cancel, confirm, automatic choice, change of character, then the cursor. Of
// these, busy holds back just the column switch.
std::int16_t CampCharStage::updateSlotChoice(float dt, bool busy) {
    (void)updateModelView(dt, kLumicoreView);
    auto* catalog = dynamic_cast<UIItem_ArtsCatalog*>(slot(CampLumicoreBoard::kCatalog));
    if (catalog != nullptr) {
        // Two empty ids are passed on every update, so the catalog does not go on comparing quartz
        // while the cursor is merely on the board.
        catalog->previewEquip(kEmptySlot, kEmptySlot);
    }
    auto* board = dynamic_cast<UIItem_Lumicore*>(slot(kBoardB));
    // Shared by the column switch and cancel. It leaves m_stageState alone: openArtsColumn sets
    // the new state in one case and the cancel branch in the other.
    const auto closeBoard = [this, board] {
        leaveBoardColumn();
        focusLumicore(kBoardHighlight);
        if (board != nullptr) {
            board->setAnimation("close");
        }
        applyLumicoreView(board, 1, false, true);
        playSe(kSeBoard);
    };
    if (!busy && checkInput(kActionSwitchColumn, 1)) {
        playSe(kSeCancel);
        closeBoard();
        // Opened quietly, since the cancel sound has already been played for this press.
        openArtsColumn(true);
        return 0;
    }
    if (cancelPressed(false)) {
        playSe(kSeCancel);
        // With the catalog open, the first cancel closes just the catalog, and it takes a second
        // one to close the board.
        if (m_catalogShown != 0) {
            hideCatalog();
            m_catalogShown = 0;
            focusLumicore(kSlotsCurrent);
            return 0;
        }
        closeBoard();
        m_stageState = kColumnChoice;
        // A page entered from the team goes back there, otherwise the column choice follows.
        return m_lumicoreFromTeam != 0 ? -1 : 0;
    }
    // Nothing below this point reacts while the catalog is shown, so the slot cursor and the
    // character stay as they are.
    if (m_catalogShown != 0) {
        return 0;
    }
    if (confirmPressed(false)) {
        openBoardSlot();
        return 0;
    }
    if (checkInput(kActionAuto, 1)) {
        playSe(kSeDecide);
        // The state changes to the automatic choice whether it was opened or refused. What differs
        // is m_returnState, which in the refused case holds the way back.
        if (!openAutoQuartzChoice(selectedCharacter(), false)) {
            // Refused with its text: the slot choice comes back once read.
            m_returnState = kSlotChoice;
        }
        m_stageState = CampLumicoreBoard::kAutoQuartzState;
        if (UIItem* dim = slot(kDim)) {
            dim->show();
            dim->fadeTo(0.5f, 0.1f, 0);
        }
        return 0;
    }
    if (switchLumicoreCharacter()) {
        focusLumicore(kSlotsCurrent);
        return 0;
    }
    auto* slots = dynamic_cast<UIItem_QuartzList*>(slot(kSlotsCurrent));
    if (slots == nullptr) {
        return 0;
    }
    // One direction is taken per update. The sound, the cursor and the board's mark follow just
    // when a direction was pressed.
    bool moved = true;
    if (padRepeated(kPadUp)) {
        slots->cursorUp();
    } else if (padRepeated(kPadDown)) {
        slots->cursorDown();
    } else if (padRepeated(kPadLeft)) {
        slots->cursorLeft();
    } else if (padRepeated(kPadRight)) {
        slots->cursorRight();
    } else {
        moved = false;
    }
    if (moved) {
        playSe(kSeCursor);
        focusLumicore(kSlotsCurrent);
        if (board != nullptr) {
            board->setCursor(CampLumicoreBoard::slotUnderCursor(*this));
        }
    }
    return 0;
}
