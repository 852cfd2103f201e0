// The card match's turn cycle: the end-of-match test, the turn start with
// its title, mana and counters, the power-up tokens, the draws, the
// player's and the opponent's turns and their ends, the end-turn question,
// and the two animation steps of its own (a skill's heal by its power and
// the token put by a skill).
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_sprite.h"

using Mg08Match::kSeQuestion;

namespace {

// stepTokens caps turnCount at this value, and checkMatchEnd ends the match with 3 once it is
// reached with both leaders standing.
constexpr std::uint16_t kLastTurn = 99;
constexpr std::int32_t kSeTurnStart = 35923;
constexpr std::int32_t kEndTurnText = 84;
constexpr std::int16_t kNothingToDo = 5;
constexpr std::int32_t kSkillHealEffect = 11;
constexpr std::int32_t kSkillTokenEffect = 2;
constexpr std::uint16_t kFlagVsP1 = 28140;
constexpr std::uint16_t kFlagVs02 = 28118;
constexpr std::uint16_t kFlagVs16 = 28133;
constexpr std::uint16_t kFlagVs03 = 28119;

const Zizuz::Math::Vector4 kPlayerTurnLook(-0.08f, 0.0f, 0.95f, 0.0f);
const Zizuz::Math::Vector4 kEnemyTurnLook(0.06f, -0.07f, 0.8f, 0.0f);

void fadeIn(UIItem* item, float duration) {
    if (item != nullptr) {
        item->show();
        item->fadeTo(1.0f, duration, 0);
    }
}

void fadeOut(UIItem* item, float duration) {
    if (item != nullptr) {
        item->fadeTo(0.0f, duration, 0);
    }
}

}  // namespace

// Returns 0 while the match goes on, 1 when only the enemy leader is down, 2 when only the
// player's is, and 3 when both are down or the turns have run out. The double fall has to be
// tested first, or it would count as a win for one side.
std::int16_t MiniGame08::checkMatchEnd() {
    updateLeaderHp();
    const bool playerDown = sides[0].leaderHp == 0;
    const bool enemyDown = sides[1].leaderHp == 0;
    if (playerDown && enemyDown) {
        return 3;
    }
    if (enemyDown) {
        return 1;
    }
    if (playerDown) {
        return 2;
    }
    // The turn limit comes last, so a leader who falls on the final turn still decides the match.
    // At 98 the match goes on; at 99 it ends with 3.
    return turnCount < kLastTurn ? 0 : 3;
}

// Marks are numbered through both boards: side 0 has 0 to kCellCount - 1, and the other side
// follows from kCellCount on.
void MiniGame08::highlightMarks(std::int32_t sideIndex) {
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        (void)setCellMark((sideIndex == 0 ? 0 : kCellCount) + n, -220.0f, 0.0f, true);
    }
}

void MiniGame08::resetOpponentFace() {
    if (opponentChara != nullptr) {
        opponentChara->setFacePart("0", 1);
        opponentChara->setFacePart("0", 3);
    }
}

void MiniGame08::turnOpponentHead(bool towardsPlayer) {
    if (opponentChara != nullptr) {
        opponentChara->lookAtDirection(towardsPlayer ? kPlayerTurnLook : kEnemyTurnLook, 0.0f);
    }
}

// Clearing subStep with the step matters for the two-phase steps, which do their opening work only
// while it is 0.
void MiniGame08::enterStep(std::int32_t next) {
    step = next;
    subStep = 0;
}

// Each call runs at most one step and returns 0 until there is an outcome. Steps 0 to 8 serve both
// sides; the player's turn then goes on from 9 and the opponent's from 15, and both meet again in
// 29, which hands the turn over. Steps 21 and 32 have no case in this switch, so whoever enters
// them first stores in nextStep the step at which the cycle resumes.
std::int32_t MiniGame08::stepMatch(float dt) {
    // An effect step takes the whole call, so no turn step advances beside it.
    if (runEffectStep()) {
        return 0;
    }
    const std::int32_t acting = side == 0 ? 0 : 1;
    switch (step) {
        case 0:
            if (const std::int16_t outcome = checkMatchEnd(); outcome != 0) {
                return outcome;
            }
            // While the page runs the step stays 0, so the next call repeats the end test and
            // comes back here.
            if (script.run("Mg08_Tutorial_VsP1", kFlagVsP1)) {
                break;
            }
            enterStep(1);
            break;
        case 1:
            // side is derived from isPlayerTurn here, at the start of the turn. Step 29 flips only
            // isPlayerTurn, so until this line side still names the one whose turn has just ended.
            side = isPlayerTurn != 0 ? 0 : 1;
            fadeIn(side == 0 ? playerTurnTitle : enemyTurnTitle, 0.35f);
            fadeIn(side == 0 ? playerTurnBanner() : enemyTurnBanner(), 0.35f);
            highlightMarks(side);
            turnOpponentHead(side == 0);
            waitTime = 2.5f;
            resetOpponentFace();
            playSound(kSeTurnStart);
            enterStep(3);
            break;
        case 3:
            // The tutorial page runs before the turn's counters move, so that
            // the step after it does not count them twice.
            if (script.run("Mg08_Tutorial_Vs02", kFlagVs02)) {
                break;
            }
            stepTurnCounters();
            enterStep(4);
            break;
        case 4: {
            resetCellMarks();
            Mg08Side& s = sides[acting];
            // The maximum grows by one each turn up to kMaxMana, and the gain is whatever is
            // missing to fill it. With a maximum of 3 and 1 mana left, the maximum becomes 4 and 3
            // mana are gained.
            s.maxMana = static_cast<std::int16_t>(std::min<std::int32_t>(s.maxMana + 1, kMaxMana));
            gainMana(acting, s.maxMana - s.mana);
            enterStep(5);
            break;
        }
        case 5:
            for (std::int32_t n = 0; n < kCellCount; ++n) {
                // The freeze counts down on the board of the side that is not acting. An enemy
                // card at 1 therefore stays frozen through the enemy's own turn and thaws when the
                // player's next turn starts.
                UIItem_Mg08_Card* card = cellCard(acting == 0 ? 1 : 0, n);
                if (card != nullptr && card->frozenTurns > 0) {
                    card->frozenTurns = static_cast<std::int16_t>(card->frozenTurns - 1);
                    // The face keeps its own copy of the count, which has to follow the card's.
                    if (card->status != nullptr) {
                        card->status->frozenTurns = card->frozenTurns;
                    }
                }
            }
            (void)refreshActions(1);
            enemyLostUnit = 0;
            enterStep(6);
            break;
        case 6:
            // False means a tutorial page is still up; the step is kept and tried again on the
            // next call.
            if (!stepTokens()) {
                break;
            }
            waitTime = 0.45f;
            enterStep(7);
            break;
        case 7:
            // Step 8 is the default and is entered before the search. A heal found below replaces
            // it with step 32 and leaves 8 in nextStep, so the turn goes on from the same place
            // either way.
            enterStep(8);
            if (sides[acting].leaderId == 35 || sides[acting].leaderId == 45) {
                // The leader's turn-start heal, given by the first card of
                // passive 3 on its board; without one the turn goes on.
                for (std::int32_t n = 0; n < kCellCount; ++n) {
                    const UIItem_Mg08_Card* card = cellCard(acting, n);
                    if (card != nullptr && !card->isBlank() && card->passiveKind() == 3) {
                        // The search ends at the first card with the passive even if it is frozen;
                        // in that case there is no heal this turn.
                        if (card->frozenTurns == 0) {
                            nextStep = 8;
                            healKind = 2;
                            enterStep(32);
                        }
                        break;
                    }
                }
            }
            break;
        case 8:
            enterStep(isPlayerTurn != 0 ? 9 : 15);
            break;
        case 9:
            if (refreshActions(0)) {
                waitForWidgets = 1;
                waitTime = 0.45f;
            } else {
                // Nothing can be done: said once, and the turn goes on to
                // its draw and its end-turn input.
                promptIn(kNothingToDo);
                promptTime = 5.0f;
            }
            enterStep(10);
            break;
        case 10:
            enterStep(11);
            break;
        case 11:
            // The draw is shared by both sides: drawSide picks whose it is, and nextStep brings
            // the player back to step 12, the opponent to 17.
            nextStep = 12;
            drawSide = 0;
            drawMode = 0;
            enterStep(21);
            break;
        case 12:
            playerMayAct = 1;
            handCursor = 0;
            action = 0;
            enterStep(13);
            break;
        case 13:
            return stepPlayerTurn(dt);
        case 14:
            endPlayerTurn();
            enterStep(29);
            break;
        case 15:
            if (idleMotionPlaying != 0) {
                if (opponentChara != nullptr) {
                    (void)opponentChara->playAni("AniWait");
                }
                idleMotionPlaying = 0;
            }
            // With nothing to do the opponent skips the draw as well and goes straight to the end
            // of the turn, while the player in step 9 is only told so and still draws.
            enterStep(refreshActions(0) ? 16 : 20);
            break;
        case 16:
            if (cardInfo != nullptr && cardInfo->status != nullptr) {
                cardInfo->status->fadeTo(0.0f, 0.0f, 0);
            }
            nextStep = 17;
            drawSide = 1;
            drawMode = 0;
            enterStep(21);
            break;
        case 17:
            waitTime = 2.0f;
            enterStep(18);
            break;
        case 18:
            aiPhase = 0;
            handCursor = 0;
            enterStep(19);
            break;
        case 19:
            // Tested on every call of the opponent's turn, since a leader can fall in the middle
            // of it; the match then ends before another move is made.
            if (const std::int16_t outcome = checkMatchEnd(); outcome != 0) {
                return outcome;
            }
            // 1 means the line is due. Setting 2 keeps it from being spoken again on the next
            // call, as this step runs many times in one turn.
            if (lowHpTalk == 1) {
                opponentTalk(opponentId, 11);
                lowHpTalk = 2;
            }
            stepEnemyTurn(dt);
            break;
        case 20:
            fadeOut(enemyTurnBanner(), 0.0f);
            (void)refreshActions(2);
            turnTime = 0.0f;
            resetCellMarks();
            promptOut();
            enterStep(29);
            break;
        case 25:
            manaPreviewOn = 0;
            previewShown = 0;
            playSound(kSeQuestion);
            // The question is asked only if the player could still act; otherwise the turn ends at
            // once.
            if (refreshActions(1)) {
                if (KX3App* app = getApp(); app != nullptr) {
                    const char* question = dataTable != nullptr ? dataTable->findText(kEndTurnText) : nullptr;
                    app->showYesNo(question != nullptr ? question : "", false, 3, false, nullptr, nullptr, -1);
                }
                enterStep(26);
            } else {
                enterStep(14);
            }
            break;
        case 26: {
            KX3App* app = getApp();
            // -1 means no answer yet and keeps the step waiting. 1 ends the turn, and other
            // answers return to the player's input in step 13. Without an app no dialog can
            // answer, so 1 is assumed and the match does not hang here.
            const std::int32_t choice = app != nullptr ? app->getChoiceResult(false) : 1;
            if (choice == -1) {
                break;
            }
            if (app != nullptr) {
                app->closeSystemDialog(true);
            }
            enterStep(choice == 1 ? 14 : 13);
            break;
        }
        case 29:
            isPlayerTurn = isPlayerTurn != 0 ? 0 : 1;
            enterStep(0);
            break;
        default:
            // Steps 2, 30, 38 and 39 are empty.
            break;
    }
    return 0;
}

// Runs once per turn, from step 3. The entry wait counts down only on the acting side's board,
// while the moving flag is cleared on both. It also fades out the title that step 1 faded in, so
// side must not change between the two.
void MiniGame08::stepTurnCounters() {
    const std::int32_t acting = side == 0 ? 0 : 1;
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        UIItem_Mg08_Card* card = cellCard(acting, n);
        if (card != nullptr && card->enteredWait > 0) {
            card->enteredWait = static_cast<std::int16_t>(card->enteredWait - 1);
            if (card->data != nullptr && card->data->skillKind != 0) {
                card->skillReady = 1;
            }
        }
    }
    for (std::int32_t s = 0; s < 2; ++s) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            if (UIItem_Mg08_Card* card = cellCard(s, n); card != nullptr) {
                card->moving = 0;
            }
        }
    }
    if (side != 0) {
        opponentTalk(opponentId, randomUint() % 100 < 50 ? 1 : 2);
    }
    fadeOut(side == 0 ? playerTurnTitle : enemyTurnTitle, 0.45f);
    waitForWidgets = 1;
    waitTime = 0.8f;
}

// Returns false while a tutorial page holds the step, and true once the turn is counted and its
// tokens are put. turnCount is written only after the page test, so a repeated call works out the
// same turn again.
bool MiniGame08::stepTokens() {
    // The page of the turn's tokens runs before they are put, so that the
    // step after it neither counts the turn again nor puts a second token.
    if (turnCount == 0) {
        if (script.run("Mg08_Tutorial_Vs16", kFlagVs16)) {
            return false;
        }
        // Only one side gets the first token: side 1 when playerFirst is set, otherwise side 0.
        spawnToken(playerFirst != 0 ? 1 : 0);
        turnCount = 1;
        return true;
    }
    const std::uint16_t next = static_cast<std::uint16_t>(std::min<std::int32_t>(turnCount + 1, kLastTurn));
    // True for turns 5, 11, 17 and so on, when both sides get a token. With turnCount at 4, next
    // is 5 and 6 % 6 is 0. At the cap of 99 the remainder is 4, so a count that stays there gives
    // no further tokens.
    const bool tokenTurn = (next + 1) % 6 == 0;
    if (tokenTurn && script.run("Mg08_Tutorial_Vs03", kFlagVs03)) {
        return false;
    }
    turnCount = next;
    if (tokenTurn) {
        spawnToken(0);
        spawnToken(1);
    }
    return true;
}

// Puts the player's interface back to rest: chosen hand cards are released, and previews, prompt,
// cell marks, selection frame and banner go. Clearing playerMayAct undoes what step 12 set.
void MiniGame08::endPlayerTurn() {
    bool relay = false;
    // The loop is held to the smaller of the two sizes, so a deckSize above the number of card
    // items cannot index past them.
    const std::uint32_t n = std::min<std::uint32_t>(playerCards.count(), sides[0].deckSize);
    for (std::uint32_t i = 0; i < n; ++i) {
        UIItem_Mg08_Card* card = playerCards[i];
        if (card != nullptr && card->location == Mg08Location::InHand && card->chosen != 0) {
            card->chosen = 0;
            relay = true;
        }
    }
    // The hand is laid out again once, after the loop, and only if a chosen card was released.
    if (relay) {
        layoutHand(0);
    }
    previewShown = 0;
    manaPreviewOn = 0;
    promptOut();
    resetCellMarks();
    (void)refreshActions(2);
    playerMayAct = 0;
    fadeOut(selectFrame, 0.0f);
    fadeOut(selectGlow, 0.0f);
    turnTime = 0.0f;
    fadeOut(playerTurnBanner(), 0.0f);
}

// Works in two phases. The first raises the target's HP and starts the effect; the second, on a
// later call, spends the skill and brings the new HP to the face. If either card or the actor's
// record is missing, the step is left without changing anything.
void MiniGame08::stepSkillHeal() {
    UIItem_Mg08_Card* actor = cellCard(side, actorCell);
    UIItem_Mg08_Card* target = cellCard(side, targetCell);
    if (actor == nullptr || target == nullptr || actor->data == nullptr) {
        step = nextStep;
        return;
    }
    if (subStep == 0) {
        const std::int16_t power = actor->data->skillPower;
        // The sum is not limited here: 97 plus a power of 4 is held as 101 until refreshHp in the
        // second phase, which cuts live values to 99. skillHpRaise takes the full 4.
        target->hp = static_cast<std::int16_t>(target->hp + power);
        target->bonuses.skillHpRaise = static_cast<std::int16_t>(target->bonuses.skillHpRaise + power);
        playEffectAtCard(kSkillHealEffect, target, 0.0f, 1.0f);
        waitTime = 2.5f;
        subStep = 1;
        return;
    }
    actor->skillReady = 0;
    target->refreshHp();
    waitTime = 0.25f;
    step = nextStep;
}

// The first call only spends the actor's skill, and the next one puts the token. If the target or
// the token's record is missing no token appears, but the skill stays spent and the match moves
// on.
void MiniGame08::stepSkillToken() {
    UIItem_Mg08_Card* actor = cellCard(side, actorCell);
    if (subStep == 0) {
        if (actor != nullptr) {
            actor->skillReady = 0;
        }
        subStep = 1;
        return;
    }
    UIItem_Mg08_Card* target = cellCard(side, targetCell);
    const Mg08CardData* token = requireCard(Mg08Cards::kToken);
    if (target != nullptr && token != nullptr) {
        // setCellCard overwrites the target's attack, HP, bonuses and counters, so nothing of the
        // card that was in the cell carries over to the token.
        target->setCellCard(token);
        playEffectAtCard(kSkillTokenEffect, target, 0.0f, 1.0f);
    }
    waitTime = 0.8f;
    step = nextStep;
}
