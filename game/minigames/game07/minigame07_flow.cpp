// The versus block puzzle's flow once a frame: the title and its menus, the
// choice of opponent or own character, the match with its freeze after a
// skill, the pause, the end of a match with its bookkeeping and win script,
// the solo result and the fades out of the game.
#include <algorithm>

#include "game/app/kx3_app.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/common/minigame_ui_mgr_base.h"
#include "game/minigames/game07/mg07_table_data.h"
#include "game/minigames/game07/minigame07.h"
#include "game/minigames/game07/minigame07_menu.h"
#include "game/missions/mission_mgr.h"

namespace {

// kConfirm goes through the application's checkAction, while kPauseAction goes through the game's
// own padAction; the two numbers belong to different calls and can't be swapped.
constexpr std::int32_t kConfirm = 1000;
constexpr std::uint32_t kPressed = 1;
constexpr std::uint32_t kPauseAction = 9;

}  // namespace

// Sets Title rather than MainMenu, so the next flow step restarts the title's music, screen
// effects and fade-in before it falls through to wait for a choice. The opened menu has no
// selection yet, so nothing left over from an earlier menu is acted on.
void MiniGame07::returnToMainMenu() {
    menu->open(MiniGame07_Menu::kMain, -1, 760);
    flow = Mg07FlowState::Title;
}

// Returns 1 while the game goes on and 0 once it is to end, or if it was not initialised. The flow
// runs first, then the layouts, then the interface and the script, so what is drawn reflects the
// boards as this step left them.
std::int32_t MiniGame07::stepScript(float dt) {
    if (!initialised) {
        return 0;
    }
    bool blocked = false;
    // MiniGame07_Menu::close sets this timer to 0.2 s, which holds the flow back while the menu
    // fades. With dt 0.15 the first step leaves 0.05 and is blocked; the second falls below zero
    // and runs the flow in that same step. The menu's selection stays stored meanwhile.
    if (menuBlocked) {
        menuBlockTimer -= dt;
        if (menuBlockTimer > 0.0f) {
            blocked = true;
        } else {
            menuBlocked = false;
        }
    }
    if (!blocked) {
        stepFlow(dt);
    }
    // Outside the blocked test, so the wells keep their layout up to date while the flow is held
    // back. A solo game leaves the right well alone.
    if (boardsShown()) {
        left.layoutCells();
        left.layoutHud();
        if (!soloMode) {
            right.layoutCells();
            right.layoutHud();
        }
    }
    if (root != nullptr) {
        (void)root->update(dt);
    }
    if (resultScreen != nullptr) {
        (void)resultScreen->update(dt);
    }
    // The menu reads its input after the flow has run, so a choice made here reaches stepFlow in a
    // later step, once the block timer has run out.
    if (menu != nullptr) {
        (void)menu->update(dt);
    }
    // Updated after the flow, so a script started in stepFlow gets its first update before a later
    // step asks whether it is still running.
    script.update(dt);
    return ending ? 0 : 1;
}

// Advances the state machine by one step. A menu state acts once the menu has closed with a
// selection, and resets the selection to kNothing before handling it, so that one choice is not
// handled twice.
void MiniGame07::stepFlow(float dt) {
    (void)dt;
    KX3App* app = getApp();
    switch (flow) {
        // Runs once on each entry, then falls through, so the menu is already polled in the entry
        // step. Effects 1 and 2 start only if not yet shown, because the title can be entered
        // again while they are still up.
        case Mg07FlowState::Title:
            if (mode != 2 && app != nullptr) {
                app->playBgm(812, 1.0f, 0.1f, 0, 0, false, 0.0f);
            }
            showTitle(true);
            if (!screenEffectShown[1]) {
                playScreenEffect(1, 960.0f, 540.0f);
            }
            if (!screenEffectShown[2]) {
                playScreenEffect(2, 960.0f, 400.0f);
            }
            if (app != nullptr) {
                app->fadeIn(0, 0, 0.3f, 1.0f);
            }
            flow = Mg07FlowState::MainMenu;
            [[fallthrough]];
        case Mg07FlowState::MainMenu:
            if (!menu->opened && menu->selection >= 0) {
                const std::int32_t choice = menu->selection;
                menu->selection = MiniGame07_Menu::kNothing;
                chooseMainMenu(choice);
            }
            break;
        case Mg07FlowState::Playing:
            stepPlaying();
            break;
        case Mg07FlowState::SoloResult:
            fillSoloResult();
            break;
        // Leaving the result takes two states: this one waits for the screen to be idle or
        // finished and closes it, the next waits until it is idle. With no result screen both pass
        // straight through to the main menu.
        case Mg07FlowState::ResultWait:
            if (resultScreen == nullptr || resultScreen->state == MinigameResult::kIdle ||
                resultScreen->state == MinigameResult::kFinished) {
                if (resultScreen != nullptr) {
                    resultScreen->close();
                }
                flow = Mg07FlowState::ResultClose;
            }
            break;
        case Mg07FlowState::ResultClose:
            if (resultScreen == nullptr || resultScreen->state == MinigameResult::kIdle) {
                returnToMainMenu();
            }
            break;
        case Mg07FlowState::GameOver:
            stepGameOver();
            break;
        // The manual as opened from the main menu. The one opened from the pause has its own
        // state, PauseManual, because it must lead back to the pause instead of the title.
        case Mg07FlowState::Manual:
            if (!script.isRunning()) {
                showTitle(true);
                returnToMainMenu();
            }
            break;
        // The selection is a character id here, or kCancelled, which has to be sorted out before
        // the cast to 16 bits and the match setup.
        case Mg07FlowState::OpponentSelect:
            if (!menu->opened && menu->selection != MiniGame07_Menu::kNothing) {
                const std::int32_t choice = menu->selection;
                menu->selection = MiniGame07_Menu::kNothing;
                menu->hide();
                if (choice == MiniGame07_Menu::kCancelled) {
                    returnToMainMenu();
                } else {
                    const std::int32_t own = app != nullptr ? app->getWork(kPlayerWork) : 0;
                    setupMatch(static_cast<std::uint16_t>(own), static_cast<std::uint16_t>(choice));
                    if (app != nullptr) {
                        // stepGameOver reads this work back to find the beaten opponent's table
                        // row, so it must hold the id of the character on the right.
                        app->setWork(kOpponentWork, choice);
                    }
                    flow = Mg07FlowState::MatchStart;
                }
            }
            break;
        case Mg07FlowState::CharacterSelect:
            if (!menu->opened && menu->selection != MiniGame07_Menu::kNothing) {
                const std::int32_t choice = menu->selection;
                menu->selection = MiniGame07_Menu::kNothing;
                menu->hide();
                if (choice != MiniGame07_Menu::kCancelled && app != nullptr) {
                    app->setWork(kPlayerWork, choice);
                }
                returnToMainMenu();
            }
            break;
        // Passed through in a single step, after setupMatch has put the characters on the boards,
        // because loadCharacters takes no arguments and works from what is already set. The two
        // effects hidden are the title's background and logo.
        case Mg07FlowState::MatchStart:
            showTitle(false);
            hideScreenEffect(1);
            hideScreenEffect(2);
            loadCharacters();
            for (Mg07Board* board : {&left, &right}) {
                board->stateTimer = 0;
                board->stateDuration = 100;
            }
            playSe(Mg07Se::kMatchStart);
            flow = Mg07FlowState::Playing;
            break;
        // The wells are still stepped behind the menu, so whatever they were showing at the end of
        // the match carries on while the player chooses.
        case Mg07FlowState::AfterMatchMenu:
            (void)left.step();
            if (!soloMode) {
                (void)right.step();
            }
            if (!menu->opened && menu->selection >= 0) {
                const std::int32_t choice = menu->selection;
                menu->selection = MiniGame07_Menu::kNothing;
                menu->hide();
                chooseAfterMatch(choice);
            }
            break;
        case Mg07FlowState::ExitFade:
            if (app != nullptr) {
                app->fadeOut(0, 0, 0.3f, 1.0f);
            }
            flow = Mg07FlowState::ExitWait;
            break;
        // Both fades end here. The fade was requested one step earlier, and once the application
        // no longer reports it, ending makes stepScript return 0 in this same step. Without an
        // application there is nothing to wait for.
        case Mg07FlowState::ExitWait:
        case Mg07FlowState::QuitWait:
            if (app == nullptr || !app->isFadeState(0, 1)) {
                ending = true;
            }
            break;
        case Mg07FlowState::WinScript:
            if (!script.isRunning()) {
                finishWinScript();
                showTitle(true);
                returnToMainMenu();
            }
            break;
        case Mg07FlowState::Paused:
            if (!menu->opened && menu->selection != MiniGame07_Menu::kNothing) {
                const std::int32_t choice = menu->selection;
                menu->selection = MiniGame07_Menu::kNothing;
                menu->hide();
                choosePause(choice);
            }
            break;
        // The pause itself was never lifted for the manual, so openPause puts its menu back as
        // soon as the script stops.
        case Mg07FlowState::PauseManual:
            if (!script.isRunning()) {
                openPause();
            }
            break;
        case Mg07FlowState::QuitFade:
            if (app != nullptr) {
                app->fadeOut(0, 0, 0.3f, 1.0f);
            }
            flow = Mg07FlowState::QuitWait;
            break;
    }
}

// The choices are the text ids that MiniGame07_Menu::open gave the rows as values, not row
// positions, so a missing solo row doesn't shift the others.
void MiniGame07::chooseMainMenu(std::int32_t choice) {
    KX3App* app = getApp();
    const std::int32_t own = app != nullptr ? app->getWork(kPlayerWork) : 0;
    switch (choice) {
        case 0:
            // Cleared explicitly because an earlier solo game leaves it set.
            soloMode = false;
            // Modes 2, 4 and 5 come with a fixed pairing and skip the opponent list; the other
            // modes let the player choose.
            if (mode == 2) {
                setupMatch(0, 21);
                flow = Mg07FlowState::MatchStart;
            } else if (mode == 4 || mode == 5) {
                setupMatch(21, 14);
                flow = Mg07FlowState::MatchStart;
            } else {
                menu->open(MiniGame07_Menu::kOpponent, -1, 250);
                flow = Mg07FlowState::OpponentSelect;
            }
            break;
        case 11:
            soloMode = true;
            // The right board gets the player's own character as well; in a solo game it is
            // neither stepped nor laid out.
            setupMatch(static_cast<std::uint16_t>(own), static_cast<std::uint16_t>(own));
            if (app != nullptr) {
                app->setWork(kOpponentWork, own);
            }
            flow = Mg07FlowState::MatchStart;
            break;
        case 12:
            menu->open(MiniGame07_Menu::kOwnCharacter, -1, 250);
            flow = Mg07FlowState::CharacterSelect;
            break;
        case 1:
            flow = Mg07FlowState::Manual;
            (void)script.startFunction("Mg07_Manual");
            break;
        case 2:
            if (app != nullptr) {
                app->stopBgm(1.5f, 0, 0);
            }
            flow = Mg07FlowState::ExitFade;
            break;
        default:
            break;
    }
}

// One step of play, or one step of the freeze. While freezeTimer is not zero the boards, the speed
// clock, the queued sound and the pause button all stand still.
void MiniGame07::stepPlaying() {
    KX3App* app = getApp();
    if (freezeTimer == 0) {
        if (queuedSe != 0) {
            playSe(queuedSe);
            queuedSe = 0;
        }
        // Returns before the boards step, so the frame in which the game is paused doesn't move a
        // piece.
        if (padAction(kPauseAction, kPressed)) {
            openPause();
            return;
        }
        std::int32_t leftTopped = 0;
        std::int32_t rightTopped = 0;
        if (!paused) {
            // A higher speedClass shortens the time between speed levels. With class 0 the clock
            // passes 2000 on the 2001st step; with class 1 it adds 2 a step and passes on the
            // 1001st, at 2002. The excess is dropped by the reset to 0, and both wells speed up
            // together.
            speedClock += 1 + speedClass;
            if (speedClock > 2000) {
                left.raiseSpeedLevel();
                if (!soloMode) {
                    right.raiseSpeedLevel();
                }
                speedClock = 0;
            }
            leftTopped = left.step();
            if (!soloMode) {
                rightTopped = right.step();
            }
        }
        // The gauge and cut-in effects are stopped first, so that they don't play on over the
        // collapse. The results set below are what stepGameOver judges the match by.
        if (leftTopped != 0 || rightTopped != 0) {
            for (std::int32_t work : {kLeftGaugeReadyWork, kRightGaugeReadyWork, kCutInWork}) {
                stopPlayWork(work);
            }
            if (app != nullptr) {
                app->stopBgm(0.0f, 0, 0);
            }
            // A solo game has no winner: both boards get result 2 and only the left one collapses,
            // yet the winning sound is played.
            if (soloMode) {
                left.result = 2;
                left.startCollapse();
                right.result = 2;
                playSe(Mg07Se::kWin);
            } else if (leftTopped != 0) {
                // Both topping out in one frame is the player's loss.
                left.result = 2;
                left.startCollapse();
                right.result = 1;
                playSe(Mg07Se::kLose);
                if (mode == 0) {
                    playCharacterVoice(right.characterId, Voice::Win);
                }
                if (app != nullptr) {
                    app->setWork(kOutcomeWork, 2);
                }
            } else {
                left.result = 1;
                right.result = 2;
                right.startCollapse();
                playSe(Mg07Se::kWin);
                if (mode == 0) {
                    playCharacterVoice(right.characterId, Voice::Lose);
                }
                if (app != nullptr) {
                    app->setWork(kOutcomeWork, 1);
                }
            }
            // stepGameOver accepts the confirm button only when these timers have reached their
            // duration, so this also sets how long the end of the match must be watched.
            for (Mg07Board* board : {&left, &right}) {
                board->stateTimer = 0;
                board->stateDuration = 20;
            }
            flow = Mg07FlowState::GameOver;
        }
        return;
    }
    // The cut-in waits for the last step of the freeze. Kind 1 gives the attack effect at x 1345,
    // kind 2 the defence effect at 574, kind 3 the attack effect at 574, and any other kind the
    // defence effect at 1345. Clearing the kind keeps it from playing again after a later freeze.
    if (--freezeTimer == 0 && cutInKind != 0) {
        const std::int32_t slot = cutInKind == 1 || cutInKind == 3 ? kAttackCutInEffect : kDefenceCutInEffect;
        const float x = cutInKind == 2 || cutInKind == 3 ? 574.0f : 1345.0f;
        playEffect(slot, x, 923.0f, kCutInWork);
        cutInKind = 0;
    }
}

// Keeps the wells moving after a match until the player confirms, then picks the way out by mode
// and result. A confirm pressed before the timers are full is dropped, not remembered.
void MiniGame07::stepGameOver() {
    KX3App* app = getApp();
    (void)left.step();
    if (!soloMode) {
        (void)right.step();
    }
    // Past this test the application is known to exist, which the code below relies on.
    if (app == nullptr || !app->checkAction(kConfirm, kPressed)) {
        return;
    }
    const bool done = left.stateTimer == left.stateDuration && (soloMode || right.stateTimer == right.stateDuration);
    if (!done) {
        return;
    }
    // Set before the exits below, so that the outcome stands even when the game ends in this very
    // step.
    const bool won = left.result == 1;
    resultKind = won ? (specialMatch ? 4 : 1) : 2;
    if (soloMode) {
        flow = Mg07FlowState::SoloResult;
        paused = false;
        speedClock = 0;
        return;
    }
    // Mode 3 ends the game whatever the result, mode 2 only on a win. A loss in mode 2 goes on to
    // the kAfterSpecial menu further down.
    if (mode == 3 || (mode == 2 && won)) {
        // The game ends with this step.
        ending = true;
        return;
    }
    if (mode == 0 && won) {
        const MG07TableData::Chr* row = table != nullptr ? table->findChr(app->getWork(kOpponentWork)) : nullptr;
        // An opponent counts towards the mission condition only while its clear flag is unset, so
        // beating one whose flag is already set adds nothing. The test comes before the win script
        // starts.
        if (row != nullptr && !app->checkFlag(row->clearFlag)) {
            app->getMissionTracker().addCondValue(kBeatenCondition, 1);
        }
        (void)script.startFunction("Mg07_WinScript");
        flow = Mg07FlowState::WinScript;
        return;
    }
    paused = false;
    speedClock = 0;
    if (mode == 2) {
        menu->open(MiniGame07_Menu::kAfterSpecial, 728, 453);
    } else {
        menu->open(MiniGame07_Menu::kAfterMatch, 792, 453);
    }
    flow = Mg07FlowState::AfterMatchMenu;
}

// Starts the same pairing again without passing through MatchStart, so the characters' assets are
// not loaded a second time; the timers and the starting sound are therefore repeated here.
void MiniGame07::rematch() {
    setupMatch(left.characterId, right.characterId);
    for (Mg07Board* board : {&left, &right}) {
        board->stateTimer = 0;
        board->stateDuration = 100;
    }
    flow = Mg07FlowState::Playing;
    playSe(Mg07Se::kMatchStart);
}

void MiniGame07::chooseAfterMatch(std::int32_t choice) {
    switch (choice) {
        // Choices 3 to 5 come from the kAfterMatch menu, 6 to 8 from kAfterSpecial; restart and
        // quit mean the same in both.
        case 3:
        case 6:
            rematch();
            break;
        case 7:
            specialMatch = true;
            setupMatch(0, 21);
            // Set after setupMatch, so the special match starts at level 0 whatever that call does
            // to the level.
            right.cpuLevel = 0;
            for (Mg07Board* board : {&left, &right}) {
                board->stateTimer = 0;
                board->stateDuration = 100;
            }
            flow = Mg07FlowState::Playing;
            playSe(Mg07Se::kMatchStart);
            break;
        case 4:
            showTitle(true);
            returnToMainMenu();
            break;
        case 5:
        case 8:
            if (mode != 2) {
                if (KX3App* app = getApp(); app != nullptr) {
                    app->stopBgm(1.5f, 0, 0);
                }
            }
            // Quitting from here is reported as a loss, replacing whatever value the last match
            // left.
            resultKind = 2;
            flow = Mg07FlowState::QuitFade;
            break;
        default:
            break;
    }
}

void MiniGame07::choosePause(std::int32_t choice) {
    // The manual is the one choice that keeps the game paused and the pause effect on screen,
    // since it returns to the pause afterwards.
    if (choice != 16) {
        paused = false;
        hideScreenEffect(0);
    }
    switch (choice) {
        case 15:
            rematch();
            break;
        case 16:
            flow = Mg07FlowState::PauseManual;
            (void)script.startFunction("Mg07_Manual");
            break;
        case 17:
            showTitle(true);
            returnToMainMenu();
            break;
        default:
            // Resume, or a cancel.
            flow = Mg07FlowState::Playing;
            break;
    }
}

// Hands the solo score to the result screen and opens it. The total is the sum of the three lines:
// a chain bonus of 300, 45 blocks and a drop bonus of 20 give 300 + 450 + 20 = 770.
void MiniGame07::fillSoloResult() {
    if (resultScreen != nullptr) {
        resultScreen->resetValueColumns();
        resultScreen->clearLines();
        (void)resultScreen->addScoreLine(0, 7000, left.chainBonus);
        (void)resultScreen->addScoreLine(1, 7001, left.blocksCleared * 10);
        (void)resultScreen->addScoreLine(2, 7002, left.dropBonus);
        (void)resultScreen->addSeparator(99);
        (void)resultScreen->addScoreLine(MinigameResult::kTotalLine, 10,
                                         left.chainBonus + left.blocksCleared * 10 + left.dropBonus);
        resultScreen->placeContainer(-320.0f);
        resultScreen->bestScore = bestAtStart;
        resultScreen->stage = 0;
        resultScreen->open();
    }
    showTitle(true);
    flow = Mg07FlowState::ResultWait;
    // Brings the figures shown beside the well up to their final values at once, also when there
    // is no result screen.
    left.displayedBlocksCleared = left.blocksCleared;
    left.displayedScore = score;
    left.displayedBest = bestScore;
}

// Runs after the win script has stopped, so a clear flag set in the meantime is part of the count.
// Unused rows and extra characters are left out, and the trophy needs exactly 32 flagged rows.
void MiniGame07::finishWinScript() {
    KX3App* app = getApp();
    if (app == nullptr || table == nullptr) {
        return;
    }
    std::int32_t beaten = 0;
    for (const MG07TableData::Chr& row : table->characters) {
        if (row.used && !MG07TableData::isExtraCharacter(row.id) && app->checkFlag(row.clearFlag)) {
            ++beaten;
        }
    }
    if (beaten == 32) {
        app->unlockTrophy(kAllBeatenTrophy);
    }
}
