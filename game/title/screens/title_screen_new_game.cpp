// The title's roads into a new game: the difficulty list and its
// confirmation, the set-up step, and the carry-over of a loaded clear-data
// game with its list of contents to carry.
#include "engine/core/engine_string.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/tables/small_tables.h"
#include "game/title/screens/title_item.h"
#include "game/title/screens/title_screen.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_text.h"
#include "game/ui/ui_wave.h"

namespace {

constexpr std::int32_t kDecide = 1000;
constexpr std::int32_t kCancel = 1001;
// The difficulty value of each entry.
constexpr std::int32_t kDifficultyValues[TitleScreen::kDifficultyEntries] = {1, 2, 0, 3, 4, 5};
// The pairs of options that exclude each other.
constexpr std::uint16_t kPartners[][2] = {{1527, 1520}, {1520, 1527}, {1534, 1535}, {1535, 1534}};

// Returns the option that must go off when the given one goes on, or 0 if it has none. The table
// holds each pair in both directions, so searching the first column is enough: 1520 gives 1527 and
// 1527 gives 1520.
std::uint16_t partnerOf(std::uint16_t flag) {
    for (const auto& pair : kPartners) {
        if (pair[0] == flag) {
            return pair[1];
        }
    }
    return 0;
}

// Centred vertically.
constexpr std::int32_t kCentred = -1;
// The help line under the carry-over list runs from its place (x 512) to
// the screen's right edge; a longer one is squeezed to fit.
constexpr float kCarryOverHelpWidth = 1920.0f - 512.0f;

}  // namespace

// Runs the difficulty list. With dialogStep 0 the list takes input, with 1 it polls the answer to
// the yes/no question (-1 means none yet), and with other values the call does nothing. Cancel
// leads back to where the player came from, which carryOver tells.
void TitleScreen::updateDifficulty() {
    KX3App& owner = *app();
    const std::int32_t n = static_cast<std::int32_t>(difficultyList.count);
    if (dialogStep == 1) {
        const std::int32_t answer = owner.getChoiceResult(true);
        if (answer == 1) {
            startSetUp();
        } else if (answer != -1) {
            dialogStep = 0;
        }
        return;
    }
    if (dialogStep != 0) {
        return;
    }
    if (owner.checkAction(kCancel, 1)) {
        (void)owner.playSe(kSeCancel, 1.0f);
        highlightEntry(difficultyEntries, kDifficultyEntries, -1);
        // The carry-over list is entered again at step 2, past step 1, so its rows are not rebuilt
        // and the default ticks are not set again. dialogStep is shared with updateCarryOverList
        // and must be 0 for that list to take input.
        if (carryOver) {
            hideDifficultyPanel();
            showCarryOverPanel();
            moveCursorTo(carryOverList, -93.0f, -38.0f, 0.075f, 2);
            dialogStep = 0;
            state = kCarryOver;
            // The list may still be faded out: updateCarryOverList hides it for its last question
            // and brings back only the cursor when the player goes on.
            if (carryOverList != nullptr) {
                carryOverList->fadeTo(1.0f, 0.2f, 3);
            }
            step = 2;
        } else {
            showMainListFromDifficulty();
            highlightEntry(mainEntries, kMainEntries, mainCursor);
            moveCursorTo(mainEntries[mainCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
            subState = kIdle;
        }
    } else if (owner.checkAction(kDecide, 1)) {
        (void)owner.playSe(kSeDecide, 1.0f);
        // Compares the list position, not the difficulty value: positions 0 to 2 (values 1, 2 and
        // 0) start at once, later ones (values 3, 4 and 5) ask first.
        if (difficultyCursor < 3) {
            startSetUp();
        } else {
            owner.showYesNo(getSystemText(910), true, 3, false, nullptr, nullptr, 256);
            dialogStep = 1;
        }
    } else if (n > 0 && (owner.isPadAction(12, 2, true) || owner.isPadAction(14, 2, true))) {
        const bool up = owner.isPadAction(12, 0, true);
        (void)owner.playSe(kSeCursor, 1.0f);
        // Adding n before the step keeps the sum from going negative, so the cursor wraps both
        // ways. With n = 6, up from 0 gives (0 + 6 - 1) % 6 = 5 and down from 5 gives 12 % 6 = 0.
        // The n > 0 test above rules out a division by zero.
        difficultyCursor = (difficultyCursor + n + (up ? -1 : 1)) % n;
        highlightEntry(difficultyEntries, kDifficultyEntries, difficultyCursor);
        moveCursorTo(difficultyEntries[difficultyCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
    }
}

// Hands over to updateSetUp, whose first step is dialogStep 32. Flags 1504 to 1513 are cleared
// here, before that step tests them.
void TitleScreen::startSetUp() {
    subState = kSetUp;
    dialogStep = 32;
    hideDifficultyPanel();
    fadeInCover();
    KX3App& owner = *app();
    for (std::uint16_t flag = 1504; flag <= 1513; ++flag) {
        owner.resetFlag(flag);
    }
}

// Takes two calls: step 32 shows a message if one of the flags is set, and step 33 sets the
// difficulty and requests the new game.
void TitleScreen::updateSetUp() {
    KX3App& owner = *app();
    if (dialogStep == 32) {
        bool any = false;
        for (std::uint16_t flag = 1504; flag <= 1514 && !any; ++flag) {
            any = owner.checkFlag(flag);
        }
        if (any) {
            (void)owner.playSe(kSeAttention, 1.0f);
            (void)owner.showSystemMessage(getSystemText(895));
            waitTimer = 0.5f;
        }
        dialogStep = 33;
    } else if (dialogStep == 33) {
        // A cursor outside the table falls back to position 2, which holds difficulty value 0, so
        // the lookup below stays within bounds.
        const std::int32_t entry = difficultyCursor >= 0 && difficultyCursor < static_cast<std::int32_t>(kDifficultyEntries)
                                       ? difficultyCursor
                                       : 2;
        owner.setDifficulty(kDifficultyValues[entry]);
        pendingAction = kNewGame;
    }
}

// Finds the record of the selected row by the id stored as its entry value. With no selected entry
// or no matching record the old text stays.
void TitleScreen::showCarryOverHelp() {
    KX3App* owner = app();
    const HikitugiDataTable* table = owner != nullptr ? owner->getTables().hikitugi : nullptr;
    if (table == nullptr || helpText == nullptr || carryOverList == nullptr) {
        return;
    }
    helpText->align = 0;
    helpText->wrapWidth = 1;
    const ListMenuEntry* entry = carryOverList->getSelectedEntry();
    const HikitugiDataTable::Record* row = entry != nullptr ? table->find(static_cast<std::int32_t>(entry->value)) : nullptr;
    if (row != nullptr) {
        helpText->setText(row->description.c_str(), kCarryOverHelpWidth);
    }
}

// Ends the carry-over, from the opening question or from the list, and puts the main list back.
// state is not changed here: step 100 is where updateCarryOver switches it to the main menu. With
// carryOver cleared, a later cancel in the difficulty list leads to the main list.
void TitleScreen::giveUpCarryOver() {
    subState = kIdle;
    carryOver = false;
    hideCarryOverPanel();
    showMainList();
    waitTimer = 0.125f;
    highlightEntry(mainEntries, kMainEntries, mainCursor);
    highlightEntry(difficultyEntries, kDifficultyEntries, -1);
    moveCursorTo(mainEntries[mainCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
    step = 100;
    // The loaded clear data is discarded: the state of a fresh title start.
    resetTitleState();
}

// Steps through the carry-over, one case per call. The numbers are labels, not an order: 0, 1500
// and 2000 put the opening question, then the path is either 2500, which requests kContinue, or
// 1000, 500, 400, 300, 1 and 2, which show messages, fill the list and run it. Step 100 is the way
// out after giveUpCarryOver.
void TitleScreen::updateCarryOver() {
    KX3App& owner = *app();
    switch (step) {
        case 0:
            for (UIItem* item : {mainListItem, static_cast<UIItem*>(cursor)}) {
                if (item != nullptr) {
                    item->fadeTo(0.0f, 0.5f, 3);
                }
            }
            waitTimer = 0.0f;
            step = 1500;
            break;
        case 1500: {
            (void)owner.playSe(kSeAttention, 1.0f);
            ListMenuEntry choices[2];
            choices[0].text = const_cast<char*>(getSystemText(867));
            choices[0].value = 0;
            choices[1].text = const_cast<char*>(getSystemText(868));
            choices[1].value = 1;
            owner.showChoices(getSystemText(866), true, choices, 2, false, nullptr, -1, kCentred);
            step = 2000;
            break;
        }
        case 2000: {
            const std::int32_t answer = owner.getChoiceResult(true);
            if (answer == 0) {
                step = 1000;
            } else if (answer == 1) {
                step = 2500;
            } else if (answer == -2) {
                giveUpCarryOver();
            }
            break;
        }
        case 2500:
            pendingAction = kContinue;
            break;
        case 1000:
            (void)owner.playSe(kSeAttention, 1.0f);
            (void)owner.showSystemMessage(getSystemText(869));
            step = 500;
            break;
        case 500:
        case 400:
        case 300:
            (void)owner.showSystemMessage(getSystemText(step == 500 ? 870 : (step == 400 ? 871 : 872)));
            waitTimer = 0.125f;
            step = step == 300 ? 1 : step - 100;
            break;
        case 1: {
            // If the table or the list is missing, nothing is filled and step 2 still follows;
            // there updateCarryOverList returns 2 and the carry-over is given up.
            const HikitugiDataTable* table = owner.getTables().hikitugi;
            if (table != nullptr && carryOverList != nullptr) {
                carryOverList->menu.clearItems();
                const bool allButPairs = owner.getSaveImageWork(22) == 1;
                for (const HikitugiDataTable::Record& row : table->m_records) {
                    if (!row.used) {
                        continue;
                    }
                    // The id goes in as the entry's value, because showCarryOverHelp and
                    // updateCarryOverList find the record again through it.
                    carryOverList->menu.addItem(row.name.c_str(), row.id, 0, 0);
                    const std::uint16_t flag = static_cast<std::uint16_t>(row.state);
                    // Ticks options without clearing their partners, so at most one of a pair may
                    // be set here: of 1520 and 1527 only 1520 can be, of 1534 and 1535 neither.
                    // Flag 0 marks a row with no option to tick.
                    if (allButPairs && flag != 0 && flag != 1527 && flag != 1534 && flag != 1535) {
                        owner.setSaveImageFlag(flag);
                    }
                }
                carryOverList->menu.openList(0, 0, 0, true, 13, false);
                carryOverList->setCursor(0, 0);
            }
            showCarryOverHelp();
            moveCursorTo(carryOverList, -93.0f, -34.0f, 0.075f, 2);
            showCarryOverPanel();
            waitTimer = 0.125f;
            step = 2;
            dialogStep = 0;
            break;
        }
        case 2: {
            const std::int32_t r = updateCarryOverList();
            if (r == 1) {
                hideCarryOverPanel();
                // Makes a cancel in updateDifficulty come back to this list.
                carryOver = true;
                state = kMainMenu;
                subState = kDifficulty;
                dialogStep = 0;
                if (difficultyListItem != nullptr) {
                    difficultyListItem->moveTo(0.0f, 0.0f, 0.0f, 0);
                    // The fade to 0 in no time comes first so that the half-second fade-in starts
                    // from invisible.
                    difficultyListItem->fadeTo(0.0f, 0.0f, 0);
                    difficultyListItem->fadeTo(1.0f, 0.5f, 3);
                }
                highlightEntry(mainEntries, kMainEntries, -1);
                highlightEntry(difficultyEntries, kDifficultyEntries, difficultyCursor);
                moveCursorTo(difficultyEntries[difficultyCursor], kEntryCursorX, kEntryCursorY, 0.075f, 2);
                // The loaded clear data becomes the new game's start.
                owner.resetGameData();
                (void)owner.unequipAllInSaveImage();
                owner.storeClearData();
                owner.applyCarryOver(4);
            } else if (r == 2) {
                giveUpCarryOver();
            }
            break;
        }
        case 100:
            state = kMainMenu;
            subState = kIdle;
            carryOver = false;
            step = 0;
            break;
        default:
            break;
    }
}

// Runs the list for one call and returns 0 to stay, 1 to go on to the difficulty, 2 to give up.
// dialogStep 0 takes input, 2 waits for the answer to the cancel question, 3 opens the question
// before going on and 4 waits for its answer.
std::int32_t TitleScreen::updateCarryOverList() {
    KX3App& owner = *app();
    const HikitugiDataTable* table = owner.getTables().hikitugi;
    if (table == nullptr || carryOverList == nullptr) {
        return 2;
    }
    switch (dialogStep) {
        case 2: {
            const std::int32_t answer = owner.getChoiceResult(false);
            if (answer == 1) {
                return 2;
            }
            if (answer != -1) {
                dialogStep = 0;
            }
            return 0;
        }
        case 3: {
            ListMenuEntry choices[2];
            choices[0].text = const_cast<char*>(getSystemText(1580));
            choices[0].value = 0;
            choices[1].text = const_cast<char*>(getSystemText(1581));
            choices[1].value = 1;
            owner.showChoices(getSystemText(1579), false, choices, 2, false, nullptr, -1, kCentred);
            dialogStep = 4;
            return 0;
        }
        case 4: {
            const std::int32_t answer = owner.getChoiceResult(false);
            if (answer == -1) {
                return 0;
            }
            if (answer == 0) {
                // Only the cursor comes back, since the difficulty list uses it next; the
                // carry-over list stays hidden.
                if (cursor != nullptr) {
                    cursor->fadeTo(1.0f, 0.02f, 3);
                }
                return 1;
            }
            carryOverList->fadeTo(1.0f, 0.2f, 3);
            if (cursor != nullptr) {
                cursor->fadeTo(1.0f, 0.2f, 3);
            }
            dialogStep = 0;
            return 0;
        }
        default:
            break;
    }
    if (owner.checkAction(kCancel, 1)) {
        (void)owner.playSe(kSeCancel, 1.0f);
        owner.showYesNo(getSystemText(873), false, 3, false, nullptr, nullptr, kCentred);
        dialogStep = 2;
        return 0;
    }
    if (owner.checkAction(kDecide, 1)) {
        const ListMenuEntry* entry = carryOverList->getSelectedEntry();
        const HikitugiDataTable::Record* row =
            entry != nullptr ? table->find(static_cast<std::int32_t>(entry->value)) : nullptr;
        if (row == nullptr) {
            (void)owner.playSe(kSeRefused, 1.0f);
            return 0;
        }
        const std::uint16_t flag = static_cast<std::uint16_t>(row->state);
        // A row without a flag is the one that goes on; the others are switches. The question of
        // step 3 comes up only if flag 1533 is set and 1525 is not, otherwise 1 is returned at
        // once.
        if (flag == 0) {
            if (!owner.checkSaveImageFlag(1533) || owner.checkSaveImageFlag(1525)) {
                (void)owner.playSe(kSeDecide, 1.0f);
                return 1;
            }
            (void)owner.playSe(kSeAttention, 1.0f);
            carryOverList->fadeTo(0.0f, 0.2f, 3);
            if (cursor != nullptr) {
                cursor->fadeTo(0.0f, 0.2f, 3);
            }
            dialogStep = 3;
            return 0;
        }
        // Switching off touches only the option itself, so both of a pair may be off. Switching on
        // first clears the partner: setting 1534 clears 1535.
        if (owner.checkSaveImageFlag(flag)) {
            owner.clearSaveImageFlag(flag);
        } else {
            if (const std::uint16_t partner = partnerOf(flag); partner != 0) {
                owner.clearSaveImageFlag(partner);
            }
            owner.setSaveImageFlag(flag);
        }
        (void)owner.playSe(kSeDecide, 1.0f);
        return 0;
    }
    UI_ListMenu& menu = carryOverList->menu;
    if (owner.isPadAction(15, 2, true)) {
        menu.pageUp();
    } else if (owner.isPadAction(13, 2, true)) {
        menu.pageDown();
    } else if (owner.isPadAction(12, 2, true)) {
        menu.cursorUp();
    } else if (owner.isPadAction(14, 2, true)) {
        menu.cursorDown();
    } else {
        return 0;
    }
    moveCursorTo(carryOverList, -93.0f, -34.0f, 0.075f, 2);
    showCarryOverHelp();
    return 0;
}
