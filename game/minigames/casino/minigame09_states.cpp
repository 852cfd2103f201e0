// The blackjack table's frame step and its states: the menu and the stake,
// the deal with the dealer's up card, the player's hits and stand, the
// dealer's play, settling a round on the ladder, the continue question,
// paying and collecting, the pause and quit questions and the leave.
#include <cstdlib>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/minigame09.h"
#include "game/ui/ui_sprite.h"

namespace {

constexpr std::int32_t kSeBlackjack = 14036;
// Menu entries {text id, value}.
constexpr std::int32_t kMenuEntries[3][2] = {{1268, 0}, {1269, 1}, {1270, 2}};
// The values do not match the menu's: text 1269 opens the help in both lists but is 0 here and 1
// there. statePause and stateMenu must each read their own list.
constexpr std::int32_t kPauseEntries[3][2] = {{1274, 1}, {1269, 0}, {1270, 2}};
constexpr std::int32_t kQuitText = 1271;
constexpr std::int32_t kContinueText = 1272;
constexpr std::int32_t kLastContinueText = 1273;
constexpr float kBannerSlide = 50.0f;

// Texture rows of the result banners by outcome.
float playerBannerRow(std::int32_t result) {
    // The rows are 182 texels apart, the height of a banner. The two functions are read with the
    // same result: 5 gives the player row 182 and the dealer row 0.
    switch (result) {
        case 1: case 4: case 8: return 0.0f;
        case 3: case 5: return 182.0f;
        case 2: return 728.0f;
        case 7: return 546.0f;
        default: return 364.0f;
    }
}

float dealerBannerRow(std::int32_t result) {
    switch (result) {
        case 5: case 7: return 0.0f;
        case 1: case 2: case 4: return 182.0f;
        case 3: return 728.0f;
        case 8: return 546.0f;
        default: return 364.0f;
    }
}

// These are the results neither banner function names, so on a push both banners fall to the
// shared row at 364.
bool isPush(std::int32_t result) { return result == 6 || result == 9 || result == 10 || result == 11; }

}  // namespace

std::int32_t MiniGame09::step(float dt) {
    if (!setUpDone) {
        frameworkLog(1, "MiniGame09: the table was not set up; it closes.\n");
        return 0;
    }
    bool runStates = false;
    // When frameFront answers false the frame ends here: no state runs and the widgets do not move
    // on, but the table stays open.
    if (!frameFront(dt, bannersAnimating(), &runStates)) {
        return 1;
    }
    // This is set before the state runs, so a change of state made below affects the hiding from
    // the next frame on.
    rules.totalsHidden = state == Menu || state == AfterResult;
    if (runStates) {
        runState();
        // Step 2 of Leave is the one way a table that was set up reports 0. The widgets are not
        // updated in that last frame.
        if (state == Leave && stateStep == 2) {
            return 0;
        }
    }
    updateWidgets(dt);
    return 1;
}

void MiniGame09::runState() {
    switch (state) {
        case Menu: stateMenu(); break;
        case Help: stateHelp(); break;
        case Deal: stateDeal(); break;
        case Decide: stateDecide(); break;
        case Hit: stateHit(); break;
        case DealerCheck:
            // The dealer draws on 16 and stands on 17, or stands with a full hand whatever its
            // total. The decision is stored for DealerDraw, which comes back here after a card
            // that leaves the total below 21.
            dealerStands = rules.dealerTotal > 16 || rules.dealerCards >= BlackjackHand::kMaxCards ? 1 : 0;
            changeState(DealerDraw);
            break;
        case DealerDraw: stateDealerDraw(); break;
        case Result: stateResult(); break;
        case AfterResult:
            // Only a win comes here.
            changeState(winLevel < kLadder ? Continue : Cash);
            rules.result = 0;
            break;
        case QuitConfirm: stateQuitConfirm(); break;
        case Leave: stateLeave(); break;
        case Pause: statePause(); break;
        case Cash: stateCash(); break;
        case Continue: stateContinue(); break;
        case LeaveRequest: changeState(Leave); break;
        default:
            // The State values have gaps at 2 and 5. A value without a case ends the table in the
            // ordinary way through Leave instead of hanging it.
            frameworkLog(1, "MiniGame09: state %d has no handler; the table closes.\n", static_cast<int>(state));
            changeState(Leave);
            break;
    }
}

void MiniGame09::stateMenu() {
    switch (stateStep) {
        case 0:
            resetRound();
            // The fade, the music and the greeting belong to the first visit. Later returns to the
            // menu skip them and just wait for any message still open.
            if (greeted == 0) {
                if (KX3App* app = getApp(); app != nullptr) {
                    app->fadeIn(0, 0, 0.3f, 1.0f);
                    (void)app->playBgm(kBgm, 1.0f, 0.0f, 0, 1, false, 0.0f);
                }
                speak(4);
                greeted = 1;
            }
            showDecision(0.0f, 0.0f);
            stateStep = 1;
            break;
        case 1:
            if (messageDone != 0) {
                openChoice(kMenuEntries, 3);
                stateStep = 2;
            }
            break;
        case 2: {
            const std::int32_t picked = pollChoice();
            if (picked == kWaiting) {
                break;
            }
            // Cancelling the menu counts as choosing to leave.
            if (picked == kCancelled || picked == 2) {
                changeState(LeaveRequest);
            } else if (picked == 1) {
                helpFromPause = 0;
                changeState(Help);
            } else if (medalCounter.current < std::abs(static_cast<std::int32_t>(medalsAt(0)))) {
                // The player has too few medals for the stake. The message is shown, and step 3
                // then enters the menu afresh.
                speak(27);
                stateStep = 3;
            } else {
                rules.playerBias = table != nullptr ? table->startBias : 0;
                // Nothing is taken here: the price is left in stakeToPay and Cash handles the
                // payment before the first deal. The bias goes back to its starting value for each
                // game bought.
                stakeToPay = medalsAt(0);
                changeState(Cash);
            }
            break;
        }
        default:
            if (messageDone != 0) {
                changeState(Menu);
            }
            break;
    }
}

void MiniGame09::stateHelp() {
    if (stateStep == 0) {
        runScript(kHelpFunction);
        stateStep = 1;
        return;
    }
    // The state that opened the help starts over from its first step, so its list of choices is
    // opened again.
    changeState(helpFromPause != 0 ? Pause : Menu);
}

void MiniGame09::stateDeal() {
    constexpr std::int32_t kPlayer = BlackjackRules::kPlayer;
    constexpr std::int32_t kDealer = BlackjackRules::kDealer;
    switch (stateStep) {
        case 0:
            // Four wins mean this round is for the last step of the ladder, which has its own
            // line.
            speak(winLevel == 4 ? 20 : 19);
            ++roundNumber;
            stateStep = 1;
            break;
        case 1:
            if (messageDone != 0) {
                (void)dealTo(kPlayer);
                waitTime = 0.3f;
                stateStep = 2;
            }
            break;
        case 2:
            (void)dealTo(kPlayer);
            waitTime = 0.4f;
            stateStep = 3;
            break;
        case 3:
            // The trick mode is chosen between the two hands: the player's pair is already dealt
            // and the dealer's first card is not, so the choice can affect both dealer cards.
            rules.winLevel = winLevel;
            rules.chooseTrickMode(table != nullptr ? table->probsFor(winLevel) : nullptr);
            (void)dealTo(kDealer);
            waitTime = 0.3f;
            stateStep = 4;
            break;
        case 4:
            (void)dealTo(kDealer);
            waitTime = 0.4f;
            stateStep = 5;
            break;
        case 5: {
            // The up card may be either of the two. handCard turns an index outside the hand into
            // null, and then no card is turned.
            const std::int32_t up = rules.dealerUpCard();
            if (UIItem_Mg09Card* card = handCard(kDealer, static_cast<std::uint32_t>(up)); card != nullptr) {
                card->turnOver(0, 0.45f);
                // The first card lies partly under the second, so it is pulled out while it turns
                // and step 6 puts it back. The second needs no such move and goes directly to step
                // 7.
                if (up == 0) {
                    const auto at = card->getPosition();
                    card->moveTo(at.getX() + 75.0f, at.getY() - 75.0f, 0.2f, 0);
                }
            }
            // While a dealer card is still hidden the display takes dealerShown() and not
            // dealerTotal, which is put on the table once the hand is revealed.
            dealerShown = rules.dealerShown();
            waitTime = 0.45f;
            stateStep = up == 0 ? 6 : 7;
            break;
        }
        case 6:
            layoutHand(kDealer, 0.4f);
            waitTime = 0.4f;
            stateStep = 7;
            break;
        case 7:
            // The player's first card is drawn under the second, so it slides down and to the left
            // while turning. The next step brings it back as the second one turns.
            if (UIItem_Mg09Card* card = handCard(kPlayer, 0); card != nullptr) {
                const auto at = card->getPosition();
                card->moveTo(at.getX() - 75.0f, at.getY() + 75.0f, 0.2f, 0);
                card->turnOver(0, 0.45f);
            }
            waitTime = 0.45f;
            stateStep = 8;
            break;
        case 8:
            layoutHand(kPlayer, 0.4f);
            if (UIItem_Mg09Card* card = handCard(kPlayer, 1); card != nullptr) {
                card->turnOver(0, 0.45f);
            }
            waitTime = 0.45f;
            stateStep = 9;
            break;
        default:
            // The total waits until both cards have been turned, so the number does not give them
            // away early.
            playerShown = rules.playerTotal;
            playSe(kSeShow);
            changeState(Decide);
            break;
    }
}

void MiniGame09::stateDecide() {
    switch (stateStep) {
        case 0:
            // A total of 21 stands by itself, with no question. This step is reached from the deal
            // and on the way back from the pause; after a hit the state is entered at step 1, as
            // stateHit has made the test already.
            if (rules.playerTotal == 21) {
                showDecision(0.0f, 0.3f);
                playerShown = rules.playerTotal;
                changeState(DealerCheck);
                waitTime = 0.45f;
                return;
            }
            stateStep = 1;
            break;
        case 1:
            highlightChoice();
            showDecision(1.0f, 0.125f);
            choiceShown = 1;
            waitTime = 0.2f;
            stateStep = 2;
            break;
        case 2:
            if (gameAction(kActionDecide)) {
                playSe(kSeDecide);
                // Any step without a case will do here: the choice is carried out by the default
                // branch on the next run.
                stateStep = 10;
            } else if (padAction(kPadUp, kRepeat) || padAction(kPadDown, kRepeat)) {
                // With just two buttons, up and down do the same thing and switch to the other
                // one.
                choice = choice != 0 ? 0 : 1;
                playSe(kSeCursor);
                highlightChoice();
            } else if (gameAction(kActionCancel)) {
                playSe(kSeCancel);
                changeState(Pause);
            }
            break;
        default:
            if (choice == 1) {
                showDecision(0.0f, 0.3f);
                changeState(DealerCheck);
                waitTime = 0.4f;
            } else {
                changeState(Hit);
            }
            break;
    }
}

void MiniGame09::stateHit() {
    constexpr std::int32_t kPlayer = BlackjackRules::kPlayer;
    switch (stateStep) {
        case 0:
            (void)dealTo(kPlayer);
            playerShown = rules.playerTotal;
            waitTime = 0.4f;
            stateStep = 1;
            break;
        case 1:
            // The newest card is the last in the hand. With an empty hand the unsigned subtraction
            // wraps round and handCard gives null.
            if (UIItem_Mg09Card* card = handCard(kPlayer, rules.hands[kPlayer].count - 1u); card != nullptr) {
                card->turnOver(0, 0.45f);
            }
            waitTime = 0.45f;
            stateStep = 2;
            break;
        case 2:
            // At 21 or with seven cards there is nothing left to decide, so the turn passes to the
            // dealer once the message is done.
            if (rules.playerTotal == 21 || rules.playerCards >= BlackjackHand::kMaxCards) {
                showDecision(0.0f, 0.3f);
                speak(1);
                stateStep = 3;
            } else if (rules.playerTotal < 21) {
                choice = 0;
                highlightChoice();
                changeState(Decide);
                // The step is set after changeState, which starts a state at step 0. Entering at 1
                // shows the buttons again without repeating the test for 21.
                stateStep = 1;
                waitTime = 0.2f;
            } else {
                // The player is over 21, so the dealer draws no more: the hidden cards are turned
                // one by one and the round is judged on the dealer's hand as it stands.
                dealerShown = rules.dealerTotal;
                showDecision(0.0f, 0.3f);
                stateStep = 4;
            }
            break;
        case 3:
            if (messageDone != 0) {
                changeState(DealerCheck);
            }
            break;
        default:
            if (!revealNext()) {
                rules.result = rules.judge();
                changeState(Result);
            }
            break;
    }
}

void MiniGame09::stateDealerDraw() {
    switch (stateStep) {
        case 0:
            waitTime = 0.4f;
            stateStep = 1;
            break;
        case 1:
            // One card is drawn for each pass through DealerCheck. From 12, a 4 makes 16 and leads
            // to another card; a 3 then makes 19, DealerCheck sets dealerStands and the next pass
            // goes on to the reveal.
            if (dealerStands == 0) {
                (void)dealTo(BlackjackRules::kDealer);
                // From 21 up no further check is needed, so the flag is set at once and the next
                // run moves on to revealing.
                if (rules.dealerTotal >= 21) {
                    dealerStands = 1;
                } else {
                    changeState(DealerCheck);
                }
                break;
            }
            stateStep = 2;
            break;
        default:
            // The full total and the judgement wait until no dealer card is face down.
            if (!revealNext()) {
                dealerShown = rules.dealerTotal;
                dealerStands = 0;
                rules.result = rules.judge();
                changeState(Result);
            }
            break;
    }
}

// A loss takes the ladder back to the bottom. Unlike quitting, it also clears history, so the
// lamps go out at once. The next payout counts up again from zero to the first one.
void MiniGame09::settleLoss() {
    winLevel = 0;
    historyCount = 0;
    for (std::int32_t& entry : history) {
        entry = 0;
    }
    payoutCounter.set(0, 0.5f, 0);
    nextCounter.current = 0;
    nextCounter.set(medalsAt(1), 0.5f, 0);
    stakeToPay = 0;
}

void MiniGame09::stateResult() {
    const std::int32_t result = rules.result;
    switch (stateStep) {
        case 0:
            waitTime = 0.4f;
            stateStep = 1;
            break;
        case 1: {
            showDecision(0.0f, 0.3f);
            const bool blackjack = result == BlackjackRules::kPlayerBlackjack;
            // A player's blackjack is tested beside isWin because it has its own sound; on the
            // ladder it counts as one win like any other.
            if (BlackjackRules::isWin(result) || blackjack) {
                playSe(blackjack ? kSeBlackjack : kSeWin);
                // The check keeps the write inside the five entries of history.
                if (historyCount < kLadder) {
                    history[historyCount++] = 1;
                }
                ++winLevel;
                // The payout takes over the number shown as the next one, so this has to come
                // before the counter is changed to -1 on the fifth win. Below that the next payout
                // is raised later, in stateContinue.
                payoutCounter.set(nextCounter.current, 0.5f, 0);
                if (winLevel >= kLadder) {
                    nextCounter.set(-1, 0.0f, 0);
                }
                rules.applyRoundBias(result);
            } else if (BlackjackRules::isLoss(result)) {
                playSe(kSeLoss);
                // The bias is worked out before the ladder is cleared, and rules.winLevel is
                // copied further down, so the rules still hold the step the round was played for.
                rules.applyRoundBias(result);
                settleLoss();
            } else {
                playSe(kSePush);
            }
            rules.winLevel = winLevel;
            setTexelOffset(playerBanner, 0.0f, playerBannerRow(result));
            setTexelOffset(dealerBanner, 0.0f, dealerBannerRow(result));
            if (playerBanner != nullptr) {
                // The first move takes no time and sets the starting place, 50 below the final
                // one; the second slides the banner up from 725 to 675. The dealer's comes down
                // from 125 to 175 in the same way.
                playerBanner->moveTo(686.0f, 675.0f + kBannerSlide, 0.0f, 0);
                playerBanner->moveTo(686.0f, 675.0f, 0.4f, 0);
                playerBanner->fadeTo(1.0f, 0.4f, 0);
            }
            if (dealerBanner != nullptr) {
                dealerBanner->moveTo(680.0f, 175.0f - kBannerSlide, 0.0f, 0);
                dealerBanner->moveTo(680.0f, 175.0f, 0.4f, 0);
                dealerBanner->fadeTo(1.0f, 0.4f, 0);
            }
            waitWidgets = 1;
            waitTime = 0.4f;
            stateStep = 2;
            break;
        }
        case 2:
            speak(result + 5);
            stateStep = 3;
            break;
        case 3:
            if (messageDone == 0) {
                break;
            }
            for (UIItem_Sprite* banner : {playerBanner, dealerBanner}) {
                if (banner != nullptr) {
                    banner->fadeTo(0.0f, 0.3f, 0);
                }
            }
            showDecision(0.0f, 0.3f);
            waitTime = 0.4f;
            stateStep = 4;
            break;
        case 4:
            // The cards turn their backs up again before collectNext starts carrying them away.
            for (std::int32_t hand = 0; hand < 2; ++hand) {
                for (std::uint32_t n = 0; n < rules.hands[hand].count; ++n) {
                    pool[hand][n]->turnOver(1, 0.3f);
                }
            }
            // collectNext counts down from the index of the last card. An empty hand gives -1,
            // which it takes as already gone.
            collectDealer = static_cast<std::int16_t>(rules.dealerCards - 1);
            collectPlayer = static_cast<std::int16_t>(rules.playerCards - 1);
            waitTime = 0.2f;
            stateStep = 5;
            break;
        case 5:
            if (collectNext()) {
                // The next pair starts 0.015 seconds after the last while a move takes 0.3, so the
                // cards leave as an overlapping stream.
                waitTime = 0.015f;
            } else {
                waitTime = 0.4f;
                stateStep = 6;
            }
            break;
        default:
            if (BlackjackRules::isWin(result) || result == BlackjackRules::kPlayerBlackjack) {
                changeState(AfterResult);
            } else if (isPush(result)) {
                // A push is played again at once: no stake is taken and the wins so far remain.
                // The loss branch goes back to the menu, where a new game has to be bought.
                resetRound();
                changeState(Deal);
            } else {
                speak(18);
                rules.deckPos = 0;
                roundNumber = 0;
                changeState(Menu);
            }
            break;
    }
}

void MiniGame09::stateQuitConfirm() {
    switch (stateStep) {
        case 0:
            speak(5);
            stateStep = 1;
            break;
        case 1:
            if (messageDone != 0) {
                askYesNo(kQuitText);
                stateStep = 2;
            }
            break;
        case 2: {
            const std::int32_t answer = pollYesNo();
            if (answer == kWaiting) {
                break;
            }
            if (answer == 1) {
                // The payout at stake is forfeit; the lamps stay until the
                // next game is bought.
                winLevel = 0;
                historyCount = 0;
                payoutCounter.set(0, 0.5f, 0);
                nextCounter.current = 0;
                nextCounter.set(medalsAt(1), 0.5f, 0);
                stakeToPay = 0;
                roundNumber = 0;
                rules.deckPos = 0;
                changeState(Menu);
            } else {
                // Any answer but yes keeps the game going. After the message Decide starts again
                // with the same hands.
                speak(22);
                stateStep = 3;
            }
            break;
        }
        default:
            if (messageDone != 0) {
                changeState(Decide);
            }
            break;
    }
}

void MiniGame09::stateLeave() {
    if (stateStep == 0) {
        waitTime = 0.4f;
        stateStep = 1;
        return;
    }
    KX3App* app = getApp();
    // The closing waits as long as the fade state holds or a script is running; the map's music
    // starts after that.
    if ((app != nullptr && app->isFadeState(0, 1)) || scriptRunning()) {
        return;
    }
    if (KX3App* a = getApp(); a != nullptr) {
        if (FieldMap* field = static_cast<FieldMap*>(a->getFieldMap()); field != nullptr) {
            field->playMapBgm(0);
        }
    }
    // Step 2 tells the frame that the table has closed.
    stateStep = 2;
}

void MiniGame09::statePause() {
    if (stateStep == 0) {
        openChoice(kPauseEntries, 3);
        stateStep = 1;
        return;
    }
    const std::int32_t picked = pollChoice();
    if (picked == kWaiting) {
        return;
    }
    // Cancelling the list is the same as going back to the game.
    if (picked == kCancelled || picked == 2) {
        changeState(Decide);
    } else if (picked == 0) {
        // The mark makes stateHelp return here and not to the menu, where the round would be
        // reset.
        helpFromPause = 1;
        changeState(Help);
    } else {
        changeState(QuitConfirm);
    }
}

void MiniGame09::stateCash() {
    // This state serves both directions, paying for a game and collecting a payout. payOrCollect
    // is called again on each run until it is done, and stepFlag then tells which of the two it
    // was.
    if (!payOrCollect(winLevel < kLadder ? 24 : 17, 23, stepFlag)) {
        return;
    }
    clearLadder(history);
    // A set flag means the payout was collected: the game is over, the counters and the deck
    // position go back to the start and the menu follows. Otherwise the stake was paid and the
    // first round begins.
    if (stepFlag != 0) {
        nextCounter.set(medalsAt(1), 0.0f, 0);
        rules.deckPos = 0;
        roundNumber = 0;
        stepFlag = 0;
        changeState(Menu);
    } else {
        // The reshuffle belongs to buying a game. A push and a continued game go to Deal without
        // passing through here.
        rules.reshuffleDeck();
        changeState(Deal);
    }
}

void MiniGame09::stateContinue() {
    switch (stateStep) {
        case 0:
            speak(25);
            stateStep = 1;
            break;
        case 1:
            if (messageDone != 0) {
                askYesNo(winLevel == 4 ? kLastContinueText : kContinueText);
                // The next payout is raised together with the question, so the player sees what
                // the next round is worth. After two wins the counter runs from 0 up to entry 3.
                setNextPayout(0.5f);
                stateStep = 2;
            }
            break;
        default: {
            const std::int32_t answer = pollYesNo();
            if (answer == kWaiting) {
                break;
            }
            // Playing on costs no new stake; the round is reset and dealt with winLevel kept. Any
            // other answer takes the payout through Cash.
            if (answer == 1) {
                resetRound();
                changeState(Deal);
            } else {
                changeState(Cash);
            }
            break;
        }
    }
}
