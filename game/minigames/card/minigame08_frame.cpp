// The card match's frame: what a blocked frame still does (fade, system
// message, menu and quick-mode buttons, widget and timed waits, talk,
// prompt, voice), the outer phases with the coin toss and the pause, help
// and give-up menus, and the opponent's talk.
#include <algorithm>
#include <cstdio>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/field/char_work.h"
#include "game/minigames/card/mg08_card_save.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_game_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_wave.h"

using namespace Mg08Match;

namespace {

// The play step of the end-turn question.
constexpr std::int32_t kEndTurnStep = 26;

// Entries of the pause and help menus: text id, entry id.
constexpr std::int32_t kPauseEntries[2][2] = {{95, 12}, {94, 22}};
// The second number of each pair is the value stepMenuInput switches on: 15, 17 and 19 lead to
// HelpHex, HelpCard and HelpRule. A new entry needs a case there, or choosing it just returns to
// the match.
constexpr std::int32_t kHelpEntries[3][2] = {{99, 15}, {97, 17}, {98, 19}};
constexpr std::int32_t kGiveUpText = 85;

void playSe(std::int32_t id) {
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playSe(id, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1, false);
    }
}

// A widget that does not exist counts as at rest, so a missing one can never hold the match.
bool animating(const UIItem* item) { return item != nullptr && UIItem::isAnimating(item); }

}  // namespace

// Called on a change of phase so that the next one starts at step 0. The waits are left alone: a
// waitTime, voiceWait or waitForWidgets already set still holds the new phase.
void MiniGame08::clearStep() {
    step = action = subStep = stepWork = 0;
    stepTime = 0.0f;
}

float MiniGame08::waitFactor() const {
    if (quickMode != 0) {
        return side == 0 ? 5.0f : 3.2f;
    }
    return side == 0 ? 2.5f : 1.5f;
}

// Looks up a card the match cannot go on without. On null the phase is already End, so the caller
// must leave without using the card or setting another phase over it.
const Mg08CardData* MiniGame08::requireCard(std::int32_t id) {
    const Mg08CardData* card = dataTable != nullptr ? dataTable->findCard(id) : nullptr;
    if (card == nullptr) {
        frameworkLog(6, "MiniGame08: the card table has no card %d; the match ends.\n", static_cast<int>(id));
        phase = End;
    }
    return card;
}

// Answers whether anything a step may have started is still moving; update keeps waitForWidgets
// set until this returns false. A new kind of animated widget has to be tested here, or steps will
// run on before it has come to rest.
bool MiniGame08::widgetsAnimating() const {
    for (const CardList* cells : {&playerCells, &enemyCells}) {
        for (const UIItem_Mg08_Card* cell : *cells) {
            if (cell != nullptr && animating(cell->status)) {
                return true;
            }
        }
    }
    // Walks along with the two card lists: sides[0] goes with playerCards, sides[1] with
    // enemyCards.
    const Mg08Side* s = sides;
    for (const CardList* cards : {&playerCards, &enemyCards}) {
        // Widgets past the side's deckSize are not waited for. With 5 widgets and a deckSize of 3,
        // the first 3 are tested.
        const std::uint32_t n = std::min<std::uint32_t>(cards->count(), s->deckSize);
        for (std::uint32_t i = 0; i < n; ++i) {
            const UIItem_Mg08_Card* card = (*cards)[i];
            if (card != nullptr && animating(card->status)) {
                return true;
            }
        }
        ++s;
    }
    for (const UIItem_Sprite* sprite : sprites) {
        if (animating(sprite)) {
            return true;
        }
    }
    // The deck panels count only while step is 1, whichever phase that step belongs to.
    if (step == 1 && (animating(playerDeckInfo) || animating(enemyDeckInfo))) {
        return true;
    }
    if (animating(promptIcon)) {
        return true;
    }
    for (UIItem_Num* const* numbers : {playerHitNumbers, enemyHitNumbers, playerSkillNumbers, enemySkillNumbers}) {
        for (std::uint32_t cell = 0; cell < kCells; ++cell) {
            const UIItem_Num* number = numbers[cell];
            // A hidden number is passed over even if it is not at rest, so it cannot hold the
            // match unseen.
            if (number != nullptr && !isUIItemHidden(number) && !number->isAtRest()) {
                return true;
            }
        }
    }
    return false;
}

// Returns 1 while the match goes on and 0 once it is over. A fade or a system message returns
// early, so timers, widgets and script stand still; a wait skips only runPhase, and the widgets it
// waits for keep moving.
std::int32_t MiniGame08::update(float dt) {
    if (!setUpDone) {
        // A match whose set-up stopped early (no talk window) only ends.
        frameworkLog(1, "MiniGame08: the match was not set up; it ends.\n");
        return 0;
    }
    KX3App* app = getApp();
    // 1. A running fade holds everything.
    if (app != nullptr && (app->isFadeState(0, 1) || app->isFadeState(0, 2))) {
        return 1;
    }
    // 2. A system message reads only its close inputs.
    if (app != nullptr && app->isSystemMessageOpen(false)) {
        if (padAction(kCloseB, kPressed) || padAction(kCloseA, kPressed)) {
            app->closeSystemMessage();
        }
        return 1;
    }
    const bool scriptIdle = !script.isBusy();
    // 3 and 4. The menu and quick-mode buttons come before the waits, so
    // that they work in the middle of an animation.
    if (padAction(kMenuButton, kPressed)) {
        // Only the phase changes here. The menu itself is opened by runPhase, so a press during a
        // wait shows it once the wait is over. step and action are kept, which lets the match
        // resume where it stopped.
        if (scriptIdle && phase == Play && step != kEndTurnStep) {
            returnPhase = Play;
            phase = PauseOpen;
            playSe(kSeQuestion);
        } else {
            playSe(kSeRefused);
        }
    }
    if (padAction(kQuickButton, kPressed) && scriptIdle && phase == Play) {
        quickMode = quickMode != 0 ? 0 : 1;
        // The new setting is written to the save data at once, not at the end of the match.
        if (std::uint8_t* save = Mg08CardSave::current(); save != nullptr) {
            Mg08CardSave(save).setQuickMode(quickMode != 0);
        }
    }
    bool busy = false;
    // 5. The widgets a step started.
    if (waitForWidgets != 0) {
        // Once everything rests, busy stays false, so the phase can go on in this same frame
        // unless another wait holds it.
        if (widgetsAnimating()) {
            busy = true;
        } else {
            waitForWidgets = 0;
        }
    }
    // 6. The talk window stays its time, and while its voice plays.
    if (talkWindow != nullptr && talkWindow->isOpen()) {
        // The time is clamped to exactly 0.0f, which the comparison below relies on. It then stays
        // at 0 and the voice is asked about again each frame until it has ended.
        talkTime = talkTime > dt ? talkTime - dt : 0.0f;
        if (talkTime == 0.0f) {
            const bool voicePlays = voiceId != 0 && app != nullptr && app->isVoicePlaying(voiceId);
            if (!voicePlays) {
                closeTalk();
            }
        }
    }
    // 7. The prompt hides itself.
    if (promptTime > 0.0f) {
        // Setting promptTime back to 0 makes the hiding run once; a promptTime of 0 from the start
        // leaves the prompt alone.
        promptTime -= dt;
        if (promptTime <= 0.0f) {
            promptTime = 0.0f;
            promptKind = -1;
            if (promptIcon != nullptr) {
                promptIcon->moveTo(960.0f, 1180.0f, 0.2f, 1);
            }
        }
    }
    // 8. The timed wait, in wait units.
    if (waitTime > 0.0f && !busy) {
        // This wait starts to count only after the widgets have come to rest, so the two add up.
        // The frame that reaches 0 is still busy, and the phase runs on the next one. At dt 1/60
        // and factor 2.5, a wait of 2.0 takes about 48 frames.
        waitTime -= dt * waitFactor();
        if (waitTime < 0.0f) {
            waitTime = 0.0f;
        }
        busy = true;
    }
    // 9. The voice.
    if (voiceWait > 0.0f) {
        // Counted in plain dt, untouched by quick mode, and also while widgets or the timed wait
        // are running. It overlaps them, so the longest one decides.
        voiceWait = voiceWait > dt ? voiceWait - dt : 0.0f;
        busy = true;
    }
    // 10. The phase, on frames nothing holds.
    const bool fading = app != nullptr && (app->isFadeState(0, 1) || app->isFadeState(0, 2));
    if (!fading && !busy && !script.isBusy()) {
        runPhase(dt);
    }
    // 11. The end.
    if (phase == End) {
        // Tested after the phase, so a phase that sets End finishes the match in the same frame,
        // without another widget update.
        closeTalk();
        return 0;
    }
    // 12. Every widget, then the script.
    updateAllWidgets(dt);
    // Comes after runPhase, so a script started there gets its first step in this frame. While it
    // stays busy, it blocks the phase from the next frame on.
    script.step(dt);
    return 1;
}

void MiniGame08::updateAllWidgets(float dt) {
    updateWidgets(dt);
    for (UIItem* item : {static_cast<UIItem*>(selectFrame), static_cast<UIItem*>(selectGlow),
                         static_cast<UIItem*>(menuWindow), static_cast<UIItem*>(opponentView),
                         static_cast<UIItem*>(promptIcon), static_cast<UIItem*>(playerTurnTitle),
                         static_cast<UIItem*>(enemyTurnTitle), static_cast<UIItem*>(resultSprite),
                         static_cast<UIItem*>(exchangePanel), static_cast<UIItem*>(exchangeConfirm),
                         static_cast<UIItem*>(exchangeMarks[0]), static_cast<UIItem*>(exchangeMarks[1]),
                         static_cast<UIItem*>(exchangeMarks[2])}) {
        if (item != nullptr) {
            (void)item->update(dt);
        }
    }
    for (UIItem_Num** numbers : {playerHitNumbers, enemyHitNumbers, playerSkillNumbers, enemySkillNumbers}) {
        for (std::uint32_t cell = 0; cell < kCells; ++cell) {
            if (numbers[cell] != nullptr) {
                (void)numbers[cell]->update(dt);
            }
        }
    }
    // m_next is read after the update, so an item must still exist and be linked when its own
    // update returns.
    for (UIItem* item = extraItems; item != nullptr; item = item->m_next) {
        (void)item->update(dt);
    }
    for (UIItem_Sprite* sprite : sprites) {
        if (sprite != nullptr) {
            (void)sprite->update(dt);
        }
    }
}

void MiniGame08::updateWidgets(float dt) {
    for (CardList* list : {&openingHand, &playerDeckView, &enemyDeckView}) {
        for (UIItem_Mg08_Card* card : *list) {
            (void)card->update(dt);
        }
    }
    for (UIItem_Mg08_Card* cell : playerCells) {
        // The mark is worked out afresh each frame and set before the cell's update. Nothing else
        // has to clear it when playerMayAct drops or the cell leaves the Ready and Moved states.
        const bool canAct = cell->actState == Mg08ActState::Ready || cell->actState == Mg08ActState::Moved;
        cell->shown = playerMayAct != 0 && canAct ? 1 : 0;
        (void)cell->update(dt);
    }
    for (UIItem_Mg08_Card* cell : enemyCells) {
        (void)cell->update(dt);
    }
    for (UIItem_Mg08_Card* card : playerCards) {
        // A card is marked while the player can pay for it: with 3 mana, a cost of 3 is marked and
        // a cost of 4 is not.
        card->shown = playerMayAct != 0 && card->cost <= sides[0].mana ? 1 : 0;
        (void)card->update(dt);
    }
    for (UIItem_Mg08_Card* card : enemyCards) {
        (void)card->update(dt);
    }
    if (cardInfo != nullptr) {
        (void)cardInfo->update(dt);
    }
    if (previewCard != nullptr) {
        (void)previewCard->update(dt);
    }
}

// Runs one phase per call. A phase set in here takes effect on the next frame that nothing holds,
// after any wait the old phase started.
void MiniGame08::runPhase(float dt) {
    switch (phase) {
        case Setup:
            setUpDuel();
            break;
        case Intro:
            stepIntro(dt);
            break;
        case CoinToss:
            stepCoinToss();
            break;
        case Opening:
            stepOpening(dt);
            break;
        case Play:
            // stepMatch returns 0 while play goes on; any other value becomes the match result.
            // The steps are cleared so that stepEnding begins at step 0.
            if (const std::int32_t r = stepMatch(dt); r != 0) {
                phase = Ending;
                clearStep();
                result = static_cast<std::int16_t>(r);
            }
            break;
        case Ending:
            stepEnding(dt);
            break;
        case PauseOpen:
            openMenu(PauseInput, kPauseEntries, 2);
            break;
        case PauseInput:
            stepMenuInput(false);
            break;
        case HelpOpen:
            openMenu(HelpInput, kHelpEntries, 3);
            break;
        case HelpInput:
            stepMenuInput(true);
            break;
        case HelpHex:
        case HelpCard:
        case HelpRule: {
            static const char* const kPages[3] = {"Mg08_Help_Hex01", "Mg08_Help_Card01", "Mg08_Help_Rule"};
            // One index picks both the page and its wait phase: HelpCard gives 1, which runs
            // "Mg08_Help_Card01" and moves on to HelpCardWait.
            const std::uint32_t n = phase == HelpHex ? 0 : phase == HelpCard ? 1 : 2;
            (void)script.run(kPages[n], 0);
            phase = n == 0 ? HelpHexWait : n == 1 ? HelpCardWait : HelpRuleWait;
            break;
        }
        case HelpHexWait:
        case HelpCardWait:
        case HelpRuleWait:
            // Only unblocked frames come here: the page has ended.
            phase = HelpOpen;
            break;
        case GiveUpAsk:
            if (KX3App* app = getApp(); app != nullptr) {
                const char* question = dataTable != nullptr ? dataTable->findText(kGiveUpText) : nullptr;
                app->showYesNo(question != nullptr ? question : "", false, 3, false, nullptr, nullptr, -1);
            }
            phase = GiveUpWait;
            break;
        case GiveUpWait: {
            KX3App* app = getApp();
            // Without an app no question can be shown. The choice then counts as 0, and the match
            // goes on instead of waiting for ever.
            const std::int32_t choice = app != nullptr ? app->getChoiceResult(false) : 0;
            // -1 means no answer yet: the phase stays and asks again next frame.
            if (choice == -1) {
                break;
            }
            if (app != nullptr) {
                app->closeSystemDialog(true);
            }
            // Giving up skips stepMatch and sets result 2 directly. With any other answer
            // returnPhase is restored and the steps are left as they were, so play continues at
            // the same step.
            if (choice == 1) {
                phase = Ending;
                result = 2;
                clearStep();
            } else {
                phase = returnPhase;
            }
            break;
        }
        default:
            break;
    }
}

// Each step starts something, sets its waits and names the next step. update does not call again
// until those waits are over, so no step has to check them itself.
void MiniGame08::stepCoinToss() {
    KX3App* app = getApp();
    // The first tutorial page runs once before the toss.
    if (step == 1 && script.run("Mg08_Tutorial_Vs00", kTutorialVsFlag)) {
        return;
    }
    switch (step) {
        case 0:
            opponentTalk(opponentId, 0);
            waitTime = quickMode != 0 ? 0.45f : 2.0f;
            step = 1;
            break;
        case 1: {
            // The first match on a save: the player starts.
            const bool tossed = app != nullptr && app->checkFlag(kTossFlag);
            // Without the flag the random number is not even drawn and playerFirst is 1. With it,
            // a remainder of 0 to 49 lets the player start and 50 to 99 the opponent.
            playerFirst = tossed && randomUint() % 100 >= 50 ? 0 : 1;
            isPlayerTurn = playerFirst;
            step = 2;
            break;
        }
        case 2:
            if (KX3EffectMgr* effectMgr = getEffectMgr(); effectMgr != nullptr) {
                KX3EffectData* coin = effects[playerFirst != 0 ? 0 : 22];
                // A missing effect is left out and the toss still goes on, as the result was fixed
                // in the step before.
                if (coin != nullptr) {
                    (void)effectMgr->playEffect2D(nullptr, 960.0f, 540.0f, 0.0f, 1.0f, coin, 0, 0);
                }
            }
            waitForWidgets = 1;
            step = 3;
            break;
        case 3:
            waitTime = quickMode != 0 ? 12.0f : 3.2f;
            step = 4;
            break;
        case 4:
            opponentTalk(opponentId, playerFirst != 0 ? 16 : 15);
            waitTime = quickMode != 0 ? 12.0f : 6.0f;
            waitForWidgets = 1;
            step = 5;
            break;
        default:
            phase = Opening;
            clearStep();
            break;
    }
}

void MiniGame08::fadeMenuOut(float duration) {
    if (menuWindow != nullptr) {
        menuWindow->fadeTo(0.0f, duration, 3);
    }
}

// Fills the one menu window that the pause and help menus share, then moves to the input phase
// given in next. entries holds count pairs of text id and entry id.
void MiniGame08::openMenu(std::uint32_t next, const std::int32_t (*entries)[2], std::uint32_t count) {
    if (next == PauseInput) {
        for (UIItem* title : {static_cast<UIItem*>(playerTurnTitle), static_cast<UIItem*>(enemyTurnTitle)}) {
            if (title != nullptr) {
                title->fadeTo(0.0f, 0.0f, 0);
            }
        }
    }
    if (menuWindow != nullptr) {
        // Hidden at once, as the window may still be fading out from the last menu while its
        // entries are replaced.
        menuWindow->fadeTo(0.0f, 0.0f, 0);
        menuWindow->menu.clearItems();
        for (std::uint32_t n = 0; n < count; ++n) {
            // A missing text gives an empty line, but the entry keeps its id and can still be
            // chosen.
            const char* text = dataTable != nullptr ? dataTable->findText(entries[n][0]) : nullptr;
            menuWindow->menu.addItem(text != nullptr ? text : "", entries[n][1], 0, 0);
        }
        menuWindow->menu.openList(0, 0, 0, true, static_cast<std::int16_t>(count), true);
        menuWindow->setCursor(0, 0);
        menuWindow->show();
        // Placed after the list is filled and opened, because the position depends on its size. A
        // menu 400 wide and 200 high goes to 760, 440, which centres it on 960, 540.
        menuWindow->moveTo(960.0f - menuWindow->menu.m_width / 2.0f, 540.0f - menuWindow->menu.m_height / 2.0f, 0.0f,
                           0);
        menuWindow->fadeTo(1.0f, 0.125f, 3);
    }
    // Set even without a window; stepMenuInput then still accepts cancel, so the match cannot get
    // stuck here.
    phase = next;
}

// Serves both menus. Cancel is tested before decide, and decide before the cursor, so one frame
// acts on one input at most.
void MiniGame08::stepMenuInput(bool help) {
    if (gameAction(kCancel)) {
        playSe(kSeCancel);
        fadeMenuOut(0.1f);
        // Leaving help goes back to the match, not to the pause menu.
        phase = returnPhase;
        return;
    }
    if (gameAction(kDecide)) {
        const ListMenuEntry* entry = menuWindow != nullptr ? menuWindow->getSelectedEntry() : nullptr;
        if (entry == nullptr) {
            return;
        }
        // A disabled help entry plays the refusal and leaves the menu open; the flag is not looked
        // at for the pause menu.
        if (help && (entry->flags & ListMenuEntry::kDisabled) != 0) {
            playSe(kSeRefused);
            return;
        }
        playSe(kSeDecide);
        fadeMenuOut(0.1f);
        // The values are the entry ids from kPauseEntries and kHelpEntries. An unknown one closes
        // the menu and goes back to the match.
        switch (entry->value) {
            case 12: phase = HelpOpen; break;
            case 22: phase = GiveUpAsk; break;
            case 15: phase = HelpHex; break;
            case 17: phase = HelpCard; break;
            case 19: phase = HelpRule; break;
            default: phase = returnPhase; break;
        }
        return;
    }
    if (menuWindow == nullptr) {
        return;
    }
    if (padAction(kUp, kRepeat)) {
        menuWindow->menu.cursorUp();
        playSe(kSeCursor);
    } else if (padAction(kDown, kRepeat)) {
        menuWindow->menu.cursorDown();
        playSe(kSeCursor);
    } else if (padAction(kLeft, kRepeat)) {
        menuWindow->menu.pageUp();
        playSe(kSeCursor);
    } else if (padAction(kRight, kRepeat)) {
        menuWindow->menu.pageDown();
        playSe(kSeCursor);
    }
}

// The two parts are independent: the character stops talking even if the window is already closed.
// A voiceId of 0 means the last line had no voice.
void MiniGame08::closeTalk() {
    if (talkWindow != nullptr && talkWindow->isOpen()) {
        talkWindow->close(0.1f);
    }
    if (opponentChara != nullptr && voiceId != 0) {
        opponentChara->setTalking(false);
    }
}

void MiniGame08::opponentTalk(std::int16_t chrId, std::int16_t situation) {
    const Mg08CharMsgData* line = gameTable != nullptr ? gameTable->findMessage(chrId, situation) : nullptr;
    // With no line for this character and situation, nothing changes: a line already on screen
    // stays, and no wait is set.
    if (line == nullptr || talkWindow == nullptr) {
        return;
    }
    if (!talkWindow->isOpen()) {
        talkWindow->openPopup(0.1f);
    } else {
        // An open window is reused: its typing starts over and it reopens with a time of 0, so the
        // new line replaces the old one at once.
        talkWindow->resetTyping();
        talkWindow->openPopup(0.0f);
    }
    if (opponentChara != nullptr) {
        talkWindow->setSpeaker(opponentChara);
    }
    talkWindow->setSpeakerName("");
    talkWindow->setText(line->text.text());
    talkWindow->calcSize();
    talkWindow->setPosition(210.0f, 235.0f, 0.0f);
    (void)talkWindow->setNoInput(true);
    talkTime = 3.0f;
    // Cleared before a voice is picked, so that a line without one is not kept open by the voice
    // of the line before.
    voiceId = 0;
    std::int16_t voices[Mg08CharMsgData::kVoices];
    std::uint32_t count = 0;
    // Packs the used slots together, so that each voice has an equal place in the draw. Slots
    // holding 7, -1 and 9 give 7, 9 and a count of 2.
    for (std::int16_t voice : line->voices) {
        if (voice != -1) {
            voices[count++] = voice;
        }
    }
    if (count == 0) {
        return;
    }
    // The return above guarantees that count is not 0 for this remainder.
    voiceId = voices[randomUint() % count];
    if (KX3App* app = getApp(); app != nullptr) {
        (void)app->playVoice(voiceId, chrId, 1.0f, 0.0f, 0.0f, 0.0f, 0, nullptr, 0.0f, nullptr, -1, false);
    }
    // Holds the phase for 2.0 of dt, so the match does not run on under the start of the voice.
    // The window has its own, longer time in talkTime.
    voiceWait = 2.0f;
    if (opponentChara != nullptr) {
        opponentChara->setTalking(true);
    }
}
