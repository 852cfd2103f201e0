// The poker table's frame step and its states: the menu and the stake, the
// deal, the player's exchange with its options (hold all, double, redeal),
// the dealer's exchange, the shared cards joining both rows, the choice of
// five, the dealer's five and the reveal, the showdown on the ladder, the
// continue question, paying and collecting, the pause and quit questions,
// the redeal and the leave.
#include <cstdlib>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/minigames/casino/casino_data_table.h"
#include "game/minigames/casino/minigame10.h"
#include "game/ui/ui_sprite.h"

namespace {

// Each row pairs a text number with the answer that stateMenu tests after pollChoice: 0 goes on to
// the stake, 1 and 2 run a script, 3 leaves.
constexpr std::int32_t kPokerMenu[4][2] = {{1276, 0}, {1277, 1}, {1278, 2}, {1279, 3}};
// The same texts carry other answers here, so statePause needs its own tests: text 1277 answers 1
// in the menu but 0 in this list, and both lead to kHelpFunction.
constexpr std::int32_t kPokerPause[4][2] = {{1283, 2}, {1277, 0}, {1278, 1}, {1279, 3}};
constexpr std::int32_t kPokerQuitText = 1280;
constexpr std::int32_t kPokerContinueText = 1281;
constexpr std::int32_t kPokerTopText = 1273;
constexpr std::int32_t kRedealText = 1282;
constexpr std::int32_t kSeFan = 12313;
constexpr std::int32_t kSeRefused = 35003;
// Vertical steps that bend the five revealed cards into an arc. The player's row subtracts them
// from 880, giving 885, 870, 865, 870, 885; the dealer's row adds them to 190, giving 185, 200,
// 205, 200, 185, so both arcs bow towards the middle of the table.
constexpr float kFan[5] = {-5.0f, 10.0f, 15.0f, 10.0f, -5.0f};
// Distance from which showSprites lets a label slide into its place.
constexpr float kSlide = 50.0f;

using Rules = PokerRules;

}  // namespace

// Returns 1 while the table goes on and 0 once it is to close, either because the set-up did not
// succeed or because stateLeave has reached its step 2.
std::int32_t MiniGame10::step(float dt) {
    if (!setUpDone) {
        frameworkLog(1, "MiniGame10: the table was not set up; it closes.\n");
        return 0;
    }
    bool runStates = false;
    // When frameFront returns false the frame ends here: no state runs and updateWidgets is
    // skipped, yet the table stays open.
    if (!frameFront(dt, widgetsAnimating(), &runStates)) {
        return 1;
    }
    if (runStates) {
        runState();
        // Tested straight after runState, so the closing frame returns before the widgets are
        // updated again.
        if (state == Leave && stateStep == 2) {
            return 0;
        }
    }
    updateWidgets(dt);
    return 1;
}

// Runs one handler and then clears the two shared work counters if the state changed. Handlers
// such as dealRound, animateExchange and collectNext lean on this to start from zero. A change to
// the same state, as stateDeal makes from Deal to Deal, does not clear them.
void MiniGame10::runState() {
    const std::int32_t before = state;
    switch (state) {
        case Menu: stateMenu(); break;
        case Exchange: stateExchange(); break;
        case DealerExchange: stateDealerExchange(); break;
        case Deal: stateDeal(); break;
        case Showdown: stateShowdown(); break;
        case Leave: stateLeave(); break;
        case ChooseFive: stateChooseFive(); break;
        case DealerChooses: stateDealerChooses(); break;
        case Reveal: stateReveal(); break;
        case QuitConfirm: stateQuitConfirm(); break;
        case Pause: statePause(); break;
        case Cash: stateCash(); break;
        case Continue: stateContinue(); break;
        case Redeal: stateRedeal(); break;
        // An unknown state would otherwise leave the table waiting for ever, so it is sent to
        // Leave.
        default:
            frameworkLog(1, "MiniGame10: state %d has no handler; the table closes.\n", static_cast<int>(state));
            changeState(Leave);
            break;
    }
    if (state != before) {
        step2 = 0;
        stepAmount = 0;
    }
}

// Steps: 0 clears the round and greets, 1 waits for the message, 2 reads the menu, 3 waits out the
// refusal and starts the menu again. Showdown, cash and quit all come back here.
void MiniGame10::stateMenu() {
    switch (stateStep) {
        case 0:
            if (KX3App* app = getApp(); app != nullptr) {
                app->fadeIn(0, 0, 0.3f, 1.0f);
            }
            if (dealer != nullptr) {
                dealer->setFaceAnime("0", nullptr, "0", nullptr, nullptr);
            }
            resetRound();
            // The greeting and the music start belong to the first visit only; later returns to
            // the menu skip both.
            if (greeted == 0) {
                speak(0);
                greeted = 1;
                if (KX3App* app = getApp(); app != nullptr) {
                    (void)app->playBgm(kBgm, 1.0f, 0.0f, 0, 1, false, 0.0f);
                }
            }
            stateStep = 1;
            break;
        case 1:
            if (messageDone != 0) {
                openChoice(kPokerMenu, 4);
                stateStep = 2;
            }
            break;
        case 2: {
            const std::int32_t picked = pollChoice();
            if (picked == kWaiting) {
                break;
            }
            // Backing out of the menu counts the same as picking its last entry.
            if (picked == kCancelled || picked == 3) {
                changeState(Leave);
            } else if (picked == 1 || picked == 2) {
                runScript(picked == 1 ? kHelpFunction : kTutorialFunction);
                // Entering Menu afresh after the script brings the choice up again by way of step
                // 0.
                changeState(Menu);
            } else if (medalCounter.current < std::abs(static_cast<std::int32_t>(medalsAt(0)))) {
                speak(19);
                stateStep = 3;
            } else {
                // Nothing is taken from the player yet: the stake is only noted in stakeToPay, and
                // stateCash does the paying before it shuffles and deals.
                ++roundNumber;
                stakeToPay = medalsAt(0);
                // Without a data table the trick level falls back to 0.
                rules.trickLevel = table != nullptr ? table->trickLevel : 0;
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

// Input while the cursor is on one of the three own cards, which is when optionCursor is negative.
// Cards and options form one ring: cards 0, 1, 2, then exchange, hold all, double, redeal, and
// back to card 0. Leaving the cards only sets optionCursor; stateExchange then sends the next
// input to exchangeOnOptions.
void MiniGame10::exchangeOnCards() {
    if (gameAction(kActionDecide)) {
        // Decide toggles, so a card already held is released; the sound follows the new state.
        const bool hold = rules.rows[Rules::kPlayer].held[cardCursor] == 0;
        setHeld(Rules::kPlayer, cardCursor, hold, true);
        playSe(hold ? kSeDecide : kSeCancel);
    } else if (padAction(kPadLeft, kRepeat) || padAction(kPadUp, kRepeat)) {
        if (cardCursor == 0) {
            optionCursor = kRedeal;
        } else {
            --cardCursor;
        }
        playSe(kSeCursor);
    } else if (padAction(kPadRight, kRepeat) || padAction(kPadDown, kRepeat)) {
        if (cardCursor == 2) {
            optionCursor = kExchangeOption;
        } else {
            ++cardCursor;
        }
        playSe(kSeCursor);
    } else if (gameAction(kActionCancel)) {
        playSe(kSeCancel);
        changeState(Pause);
        // Returns at once so that the options and the cursor are not refreshed for a state that
        // has just been left.
        return;
    } else if (padAction(kPadInfo, kPressed)) {
        runScript(kTutorialFunction);
    }
    refreshOptions();
    placeCursor();
}

// Flips the double and has the dealer comment on it, but moves no medals itself. Step 20 of
// stateExchange does that once the message is over, reading the new doubleOn to tell paying from
// giving back.
void MiniGame10::switchDouble() {
    if (doubleLocked != 0) {
        playSe(kSeRefused);
        return;
    }
    playSe(kSeDecide);
    if (medalCounter.current < std::abs(static_cast<std::int32_t>(medalsAt(8)))) {
        speak(22);
        return;
    }
    doubleOn = doubleOn != 0 ? 0 : 1;
    speak(doubleOn != 0 ? 1 : 2);
    stateStep = 20;
}

// Input while the cursor is on an option. Stepping off either end sets optionCursor to -1, which
// hands control back to exchangeOnCards with cardCursor on the neighbouring card: 2 on the left, 0
// on the right.
void MiniGame10::exchangeOnOptions() {
    if (padAction(kPadLeft, kRepeat) || padAction(kPadUp, kRepeat)) {
        if (optionCursor == kExchangeOption) {
            optionCursor = -1;
            cardCursor = 2;
        } else {
            --optionCursor;
            // A locked double is stepped over, here from redeal straight to hold all and below
            // from hold all straight to redeal.
            if (optionCursor == kDouble && doubleLocked != 0) {
                optionCursor = kHoldAll;
            }
        }
        playSe(kSeCursor);
    } else if (padAction(kPadRight, kRepeat) || padAction(kPadDown, kRepeat)) {
        // With the redeal used up, moving right from double goes straight on to the first card.
        if (optionCursor == kRedeal || (optionCursor == kDouble && redealUsed != 0)) {
            optionCursor = -1;
            cardCursor = 0;
        } else {
            ++optionCursor;
            if (optionCursor == kDouble && doubleLocked != 0) {
                optionCursor = kRedeal;
            }
        }
        playSe(kSeCursor);
    } else if (gameAction(kActionCancel)) {
        // cardCursor is left alone, so the cursor returns to the card it came from.
        optionCursor = -1;
        playSe(kSeCursor);
    } else if (gameAction(kActionDecide)) {
        switch (optionCursor) {
            case kExchangeOption:
                playSe(kSeDecide);
                showOptions(0.0f, 0.125f);
                optionCursor = -1;
                if (cursor != nullptr) {
                    cursor->fadeTo(0.0f, 0.125f, 0);
                }
                // Held cards may stand raised; they are set level before the discards are
                // animated.
                for (std::int32_t i = 0; i < 3; ++i) {
                    pool[Rules::kPlayer][i]->offsetTo(0.0f, 0.0f, 0.125f, 0);
                }
                // Must be cleared by hand: the state stays Exchange, so runState does not do it,
                // and animateExchange has to begin at its step 0.
                step2 = 0;
                stateStep = 10;
                return;
            case kHoldAll:
                playSe(kSeDecide);
                // Only cards not yet held go through setHeld. The exchange itself still has to be
                // chosen.
                for (std::int32_t i = 0; i < 3; ++i) {
                    if (rules.rows[Rules::kPlayer].held[i] == 0) {
                        setHeld(Rules::kPlayer, i, true, true);
                    }
                }
                break;
            case kDouble:
                switchDouble();
                break;
            default:
                // The cursor can still land here after the redeal is spent, for instance by moving
                // left from the first card, so the use is checked again.
                if (redealUsed != 0) {
                    playSe(kSeRefused);
                    break;
                }
                playSe(kSeDecide);
                if (medalCounter.current < std::abs(static_cast<std::int32_t>(medalsAt(9)))) {
                    speak(22);
                    break;
                }
                askYesNo(kRedealText);
                stateStep = 30;
                break;
        }
    }
    refreshOptions();
    placeCursor();
}

// Applies a signed amount: negative means the player pays, zero or more means the player receives.
// With -20 payMedals gets 20; with 20 collectMedals gets 20. The shown counter then runs to the
// real count in half a second, and callers wait on medalCounter for that to end.
void MiniGame10::settleAmount(std::int16_t amount) {
    if (amount < 0) {
        payMedals(-static_cast<std::int32_t>(amount));
    } else {
        collectMedals(amount);
    }
    medalCounter.set(medalCount(), 0.5f, 0);
}

// Step 1 is the input loop and the other steps are detours from it: 10 plays the exchange and
// leaves for Deal, 20 and 21 settle the double, 30 asks about the redeal and 31 waits for its
// payment. Coming back from the pause starts at step 1, so step 0 does not wipe the held cards.
void MiniGame10::stateExchange() {
    switch (stateStep) {
        case 0:
            playSe(kSeShow);
            rules.heldCount = 0;
            optionCursor = -1;
            cardCursor = 0;
            showOptions(1.0f, 0.125f);
            refreshOptions();
            placeCursor();
            waitTime = 0.2f;
            stateStep = 1;
            break;
        case 1:
            if (optionCursor < 0) {
                exchangeOnCards();
            } else {
                exchangeOnOptions();
            }
            break;
        case 10:
            if (!animateExchange(Rules::kPlayer)) {
                // Deal is entered with Exchange as the previous state, which makes stateDeal
                // refill the player's row instead of dealing a new round.
                changeState(Deal);
            }
            break;
        case 20:
            if (messageDone != 0) {
                // Switching off uses the opposite sign, so settleAmount returns what switching on
                // took: an entry of -10 costs 10 medals when the double goes on and gives 10 back
                // when it goes off.
                stepAmount = static_cast<std::int16_t>(doubleOn != 0 ? medalsAt(8) : -medalsAt(8));
                restartNext(0.5f);
                settleAmount(stepAmount);
                refreshOptions();
                stateStep = 21;
            }
            break;
        case 21:
        case 31:
            // Input stays closed until the medal counter has finished running; then step 21
            // returns to the cards and step 31 goes on to the redeal.
            if (!medalCounter.isRunning()) {
                if (stateStep == 31) {
                    changeState(Redeal);
                } else {
                    stateStep = 1;
                }
            }
            break;
        // Step 30, the redeal question. Any answer but 1 returns to the input loop without cost.
        default: {
            const std::int32_t answer = pollYesNo();
            if (answer == kWaiting) {
                break;
            }
            if (answer != 1) {
                stateStep = 1;
                break;
            }
            // Marked as used before the payment, which keeps exchangeOnOptions from offering a
            // second one.
            redealUsed = 1;
            restartNext(0.5f);
            settleAmount(medalsAt(9));
            stateStep = 31;
            break;
        }
    }
}

// Plays the exchange of one row over several calls and returns true while there is more to do.
// step2 is the stage: 0 turns the discards over, 1 sends them off, 2 closes the gaps, 3 is done.
// It needs step2 at 0 on the first call and the row's held flags settled. It deals no cards; it
// leaves count at the number kept, and stateDeal fills the row up to three.
bool MiniGame10::animateExchange(std::int32_t row) {
    PokerRow& cards = rules.rows[row];
    const bool player = row == Rules::kPlayer;
    switch (step2) {
        case 0:
            for (UIItem_Sprite* tag : tags) {
                if (tag != nullptr) {
                    tag->hide();
                }
            }
            for (std::int32_t i = 0; i < 3; ++i) {
                if (cards.held[i] == 0) {
                    pool[row][i]->turnOver(1, 0.3f);
                }
            }
            waitTime = 0.3f;
            // Slot index for the next stage, counting down from the last card. It has to be
            // signed, since -1 marks the end.
            stepAmount = 2;
            step2 = 1;
            return true;
        case 1:
            // Discarded cards leave one at a time from the last slot.
            while (stepAmount >= 0 && cards.held[stepAmount] != 0) {
                --stepAmount;
            }
            // One discard per call, with a short wait between them. With only slot 0 held, slot 2
            // goes first, then slot 1, and the next call finds nothing left and moves on.
            if (stepAmount >= 0) {
                pool[row][stepAmount]->moveTo(player ? 658.0f : 958.0f, player ? 1498.0f : -418.0f, 0.4f, 0);
                playSe(kSeDeal);
                waitTime = 0.125f;
                --stepAmount;
                return true;
            }
            waitTime = 0.4f;
            step2 = 2;
            return true;
        case 2: {
            // The kept cards close up to the left.
            std::int16_t kept = 0;
            for (std::int32_t i = 0; i < 3; ++i) {
                kept = static_cast<std::int16_t>(kept + (cards.held[i] != 0 ? 1 : 0));
            }
            // Each gap takes the next held card to its right, which keeps the order. With only
            // slot 1 held, card 1 is copied to slot 0 and the flags become 1, 0, 0; at slot 1 no
            // held card follows, so the loop ends.
            for (std::int32_t i = 0; i < 3; ++i) {
                if (cards.held[i] != 0) {
                    continue;
                }
                std::int32_t j = i + 1;
                while (j < 3 && cards.held[j] == 0) {
                    ++j;
                }
                if (j >= 3) {
                    break;
                }
                UIItem_Mg10Card* into = pool[row][i];
                UIItem_Mg10Card* from = pool[row][j];
                cards.cards[i] = cards.cards[j];
                cards.held[i] = 1;
                cards.held[j] = 0;
                // The widgets keep their slots and only their contents move, so pool[row][i] goes
                // on showing cards.cards[i]. The receiving widget jumps to the giver's place in no
                // time, and layoutRow below makes the visible slide.
                into->cardId = from->cardId;
                const auto at = from->getPosition();
                into->moveTo(at.getX(), at.getY(), 0.0f, 0);
                into->show();
                into->fadeTo(1.0f, 0.0f, 0);
                into->held = 1;
                // This widget was turned on its back as a discard in stage 0. The player's kept
                // card must show its face again, while the dealer's stays hidden.
                if (player) {
                    into->turnOver(0, 0.0f);
                }
                from->hide();
                from->held = 0;
                from->turnOver(1, 0.0f);
                playSe(kSeDeal);
            }
            // All slots behind the kept cards are emptied, including those for the shared cards,
            // and parked unseen at the middle of the table.
            for (std::int32_t i = kept; i < PokerRow::kSlots; ++i) {
                pool[row][i]->hide();
                pool[row][i]->fadeTo(0.0f, 0.0f, 0);
                pool[row][i]->moveTo(960.0f, 540.0f, 0.0f, 0);
            }
            // stateDeal deals while count is below 3, so this number decides how many new cards
            // come: one kept means two dealt, three kept means none.
            cards.count = static_cast<std::uint16_t>(kept);
            rules.heldCount = kept;
            layoutRow(row, 0.4f);
            waitTime = 0.4f;
            step2 = 3;
            return true;
        }
        default:
            return false;
    }
}

// The dealer's side of the exchange, without input: the rules pick the cards to hold, then the
// same animation runs as for the player.
void MiniGame10::stateDealerExchange() {
    if (stateStep == 0) {
        rules.dealerChooseHold();
        // The rules write the choice into the row only; the widgets need their own copy of the
        // flags.
        for (std::int32_t i = 0; i < PokerRow::kSlots; ++i) {
            pool[Rules::kDealer][i]->held = rules.rows[Rules::kDealer].held[i];
        }
        waitTime = 0.3f;
        step2 = 0;
        stateStep = 1;
        return;
    }
    if (!animateExchange(Rules::kDealer)) {
        changeState(Deal);
    }
}

// Deals a fresh round one card per call and returns false when done. step2 runs 0 to 2 for the
// dealer, 3 to 5 for the player, 6 to 8 for the shared cards, then 9 to 14 turns cards up and 15
// is a last pause. step2 must be 0 at the start. Used by stateDeal and stateRedeal.
bool MiniGame10::dealRound() {
    if (step2 < 9) {
        dealToRow(step2 < 3 ? Rules::kDealer : step2 < 6 ? Rules::kPlayer : Rules::kShared);
        waitTime = 0.2f;
        ++step2;
        return true;
    }
    if (step2 < 15) {
        // Shared cards are turned first, then the player's; the dealer's stay face down. At step2
        // 13 the row is the player's and (13 - 9) % 3 gives slot 1.
        const std::int32_t row = step2 < 12 ? Rules::kShared : Rules::kPlayer;
        pool[row][(step2 - 9) % 3]->turnOver(0, 0.6f);
        waitTime = 0.4f;
        ++step2;
        return true;
    }
    if (step2 == 15) {
        waitTime = 0.2f;
        ++step2;
        return true;
    }
    return false;
}

// What is dealt depends on the state before this one. After Exchange the player's row is filled,
// after DealerExchange the dealer's; the change from Deal to Deal then leads to the shared cards,
// and from any other state a whole new round is dealt. Each branch does one piece per call.
void MiniGame10::stateDeal() {
    switch (prevState) {
        case Exchange:
            if (rules.rows[Rules::kPlayer].count < 3) {
                dealToRow(Rules::kPlayer);
                // Starts from the number of kept cards that animateExchange stored, so it reaches
                // 3 when the row is full.
                rules.heldCount = static_cast<std::int16_t>(rules.heldCount + 1);
                waitTime = 0.2f;
            } else if (stateStep == 0) {
                for (std::int32_t i = 0; i < 3; ++i) {
                    pool[Rules::kPlayer][i]->turnOver(0, 0.6f);
                }
                waitTime = 0.6f;
                stateStep = 1;
            } else {
                changeState(DealerExchange);
            }
            break;
        case DealerExchange:
            if (rules.rows[Rules::kDealer].count < 3) {
                dealToRow(Rules::kDealer);
                waitTime = 0.2f;
            } else {
                // Entering Deal from Deal is on purpose: it makes prevState Deal and so selects
                // the next branch.
                changeState(Deal);
            }
            break;
        case Deal:
            // The shared cards join the player's row, then the dealer's.
            if (stateStep < 2) {
                const std::int32_t row = stateStep == 0 ? Rules::kPlayer : Rules::kDealer;
                // Must come before the loop, which reads the widgets' card numbers from slots 3 to
                // 5 of the row.
                rules.copySharedInto(row);
                for (std::int32_t k = 0; k < 3; ++k) {
                    UIItem_Mg10Card* copy = pool[row][3 + k];
                    const UIItem_Mg10Card* shared = pool[Rules::kShared][k];
                    copy->cardId = rules.rows[row].cards[3 + k];
                    // The copy starts exactly on top of the shared card, face up and slightly
                    // see-through, and layoutRow then slides it into the row.
                    const auto at = shared->getPosition();
                    copy->moveTo(at.getX(), at.getY(), 0.0f, 0);
                    copy->show();
                    copy->turnOver(0, 0.0f);
                    copy->fadeTo(0.8f, 0.0f, 0);
                }
                rules.rows[row].count = PokerRow::kSlots;
                layoutRow(row, 0.4f);
                playSe(kSeDeal);
                waitTime = 0.4f;
                ++stateStep;
            } else {
                updateDealerFace();
                changeState(ChooseFive);
                waitTime = 0.3f;
            }
            break;
        default:
            // A new round: the cash state, the continue question or a tie.
            if (!dealRound()) {
                updateDealerFace();
                changeState(Exchange);
            }
            break;
    }
}

// Lets the player mark five of the six cards. There is no confirming step: the fifth held card
// ends the choice at once. Until then any card can be released again.
void MiniGame10::stateChooseFive() {
    PokerRow& player = rules.rows[Rules::kPlayer];
    if (stateStep == 0) {
        playSe(kSeShow);
        // Clears the holds left from the exchange in both the rules and the widgets. After a pause
        // this is skipped, because backToInput enters at step 1, so cards already chosen stay
        // chosen.
        for (std::int32_t i = 0; i < PokerRow::kSlots; ++i) {
            player.held[i] = 0;
            pool[Rules::kPlayer][i]->held = 0;
            pool[Rules::kPlayer][i]->offsetTo(0.0f, 0.0f, 0.0f, 0);
            if (tags[i] != nullptr) {
                tags[i]->hide();
            }
        }
        rules.heldCount = 0;
        optionCursor = -1;
        placeCursor();
        stateStep = 1;
        return;
    }
    if (gameAction(kActionDecide)) {
        const bool hold = player.held[cardCursor] == 0;
        setHeld(Rules::kPlayer, cardCursor, hold, true);
        playSe(hold ? kSeDecide : kSeCancel);
    } else if (padAction(kPadLeft, kRepeat) || padAction(kPadUp, kRepeat)) {
        // Without options beside the cards the cursor wraps within the row: left from 0 goes to 5,
        // right from 5 goes to 0.
        cardCursor = static_cast<std::int16_t>(cardCursor == 0 ? PokerRow::kSlots - 1 : cardCursor - 1);
        playSe(kSeCursor);
    } else if (padAction(kPadRight, kRepeat) || padAction(kPadDown, kRepeat)) {
        cardCursor = static_cast<std::int16_t>(cardCursor == PokerRow::kSlots - 1 ? 0 : cardCursor + 1);
        playSe(kSeCursor);
    } else if (gameAction(kActionCancel)) {
        playSe(kSeCancel);
        changeState(Pause);
        return;
    }
    placeCursor();
    // setHeld has to keep heldCount in step with the flags for this to work.
    if (rules.heldCount == 5) {
        if (cursor != nullptr) {
            cursor->fadeTo(0.0f, 0.0f, 0);
        }
        changeState(DealerChooses);
        waitTime = 0.3f;
    }
}

// Waits for the dealer's line to end, then ranks the player's five, has the rules pick the
// dealer's five and shifts those cards so the choice can be seen while still face down.
void MiniGame10::stateDealerChooses() {
    if (stateStep == 0) {
        speak(6);
        stateStep = 1;
        return;
    }
    if (messageDone == 0) {
        return;
    }
    rules.playerRank = rules.evaluateHand(Rules::kPlayer);
    (void)rules.chooseDealerFinal();
    for (std::int32_t i = 0; i < PokerRow::kSlots; ++i) {
        UIItem_Mg10Card* card = pool[Rules::kDealer][i];
        card->held = rules.rows[Rules::kDealer].held[i];
        card->offsetTo(0.0f, card->held != 0 ? 25.0f : 0.0f, 0.2f, 0);
    }
    changeState(Reveal);
    waitTime = 0.4f;
}

// Sends both rows off the table, reorders them while they are out of sight and brings the chosen
// five of each back as a fan, the dealer's now face up.
void MiniGame10::stateReveal() {
    switch (stateStep) {
        case 0:
            for (UIItem_Sprite* tag : tags) {
                if (tag != nullptr) {
                    tag->hide();
                }
            }
            if (cursor != nullptr) {
                cursor->fadeTo(0.0f, 0.0f, 0);
            }
            waitTime = 0.3f;
            stateStep = 1;
            break;
        case 1:
            playSe(kSeDeal);
            for (UIItem_Mg10Card* card : pool[Rules::kPlayer]) {
                card->moveTo(658.0f, 1498.0f, 0.4f, 0);
            }
            for (UIItem_Mg10Card* card : pool[Rules::kDealer]) {
                card->moveTo(958.0f, -418.0f, 0.4f, 0);
            }
            waitTime = 0.4f;
            waitWidgets = 1;
            stateStep = 2;
            break;
        default:
            // The sort works on the rules' rows, so the card numbers and held flags have to be
            // read again below for every widget. Doing this while the cards are off the table
            // hides the change of faces.
            rules.sortChosenCards(Rules::kPlayer);
            rules.sortChosenCards(Rules::kDealer);
            playSe(kSeFan);
            for (std::int32_t row : {Rules::kPlayer, Rules::kDealer}) {
                // Place in the fan, counted over chosen cards only. kFan has five entries, so no
                // row may hold more than five cards here.
                std::int32_t j = 0;
                for (std::int32_t i = 0; i < PokerRow::kSlots; ++i) {
                    UIItem_Mg10Card* card = pool[row][i];
                    card->cardId = rules.rows[row].cards[i];
                    if (rules.rows[row].held[i] == 0) {
                        card->hide();
                        continue;
                    }
                    // Gives 658, 798, 938, 1078 and 1218 from left to right.
                    const float x = 658.0f + 140.0f * static_cast<float>(j);
                    card->offsetTo(0.0f, 0.0f, 0.0f, 0);
                    if (row == Rules::kPlayer) {
                        card->moveTo(x, 880.0f - kFan[j], 0.4f, 0);
                        // The player's cards turn from 10 down to -10 in steps of 5 and the
                        // dealer's the other way round, with the middle card straight in both.
                        card->rotateTo(10.0f - 5.0f * static_cast<float>(j), 0.4f, 0);
                    } else {
                        card->turnOver(0, 0.0f);
                        card->fadeTo(1.0f, 0.0f, 0);
                        card->moveTo(x, 190.0f + kFan[j], 0.4f, 0);
                        card->rotateTo(5.0f * static_cast<float>(j) - 10.0f, 0.4f, 0);
                    }
                    ++j;
                }
            }
            waitTime = 0.4f;
            waitWidgets = 1;
            changeState(Showdown);
            break;
    }
}

// Shows one label for each side. The texel offset picks the picture from the label's sheet; the
// label then jumps to 50 units outside its place and slides in while it fades up. The player's
// comes from below and the dealer's from above. x stays as it was, and a null sprite is passed
// over.
void MiniGame10::showSprites(UIItem_Sprite* player, UIItem_Sprite* dealerSide, float playerY, float dealerY, float du,
                             float dvPlayer, float dvDealer) {
    for (int side = 0; side < 2; ++side) {
        UIItem_Sprite* sprite = side == 0 ? player : dealerSide;
        if (sprite == nullptr) {
            continue;
        }
        const float y = side == 0 ? playerY : dealerY;
        const float x = sprite->getPosition().getX();
        setTexelOffset(sprite, du, side == 0 ? dvPlayer : dvDealer);
        // The move with zero time sets the starting point for the timed move that follows, so
        // their order matters.
        sprite->moveTo(x, side == 0 ? y + kSlide : y - kSlide, 0.0f, 0);
        sprite->moveTo(x, y, 0.4f, 0);
        sprite->fadeTo(1.0f, 0.4f, 0);
    }
}

// Sends off one slot of both rows per call and returns false after the sixth. The caller has to
// set stepAmount to 0 first and supplies the wait between calls.
bool MiniGame10::collectNext() {
    if (stepAmount >= PokerRow::kSlots) {
        return false;
    }
    const std::int32_t k = stepAmount;
    pool[Rules::kDealer][k]->moveTo(660.0f, -418.0f, 0.3f, 0);
    pool[Rules::kPlayer][k]->moveTo(1260.0f, 1498.0f, 0.3f, 0);
    // The shared row is only three cards long, so the last three calls leave it alone.
    if (k < 3) {
        pool[Rules::kShared][k]->moveTo(-268.0f, 520.0f, 0.3f, 0);
    }
    playSe(kSeDeal);
    ++stepAmount;
    return true;
}

// Step 0 ranks and compares, 1 books the result on the ladder, 2 picks the dealer's line, 3 to 5
// clear the table, and the last step chooses the next state.
void MiniGame10::stateShowdown() {
    // Read before step 0 writes the new result, so it is valid only from step 1 on; step 0 itself
    // does not use it.
    const std::int32_t outcome = rules.outcome;
    switch (stateStep) {
        case 0:
            rules.playerRank = rules.evaluateHand(Rules::kPlayer);
            rules.dealerRank = rules.evaluateHand(Rules::kDealer);
            rules.outcome = rules.compareHands();
            // The hand names stand 90 units apart in their sheet, starting with the high card: a
            // rank two above it gives an offset of 180.
            showSprites(handNames[0], handNames[1], 722.0f, 257.0f, 0.0f,
                        90.0f * static_cast<float>(rules.playerRank - Rules::kHighCard),
                        90.0f * static_cast<float>(rules.dealerRank - Rules::kHighCard));
            playSe(kSeDecide);
            waitTime = 0.64f;
            waitWidgets = 1;
            stateStep = 1;
            break;
        case 1:
            if (outcome == Rules::kPlayerWins) {
                playSe(kSeWin);
                // A win with the double on counts for two rungs. Both counters stop at kLadder, so
                // a doubled win on the last rung adds just one and the history array is not
                // overrun.
                for (std::int32_t lamp = 0; lamp < (doubleOn != 0 ? 2 : 1); ++lamp) {
                    if (historyCount < kLadder) {
                        history[historyCount++] = 1;
                    }
                    if (winLevel < kLadder) {
                        ++winLevel;
                    }
                }
                // The double is used up by the win and locked.
                if (doubleOn != 0) {
                    doubleOn = 0;
                    doubleLocked = 1;
                    refreshOptions();
                }
                // The payout takes over the next prize before that counter can be set to -1 below;
                // the other way round the top prize would be lost. -1 stands for no further rung.
                if (nextCounter.current != -1) {
                    payoutCounter.set(nextCounter.current, 0.5f, 0);
                }
                if (winLevel >= kLadder) {
                    nextCounter.set(-1, 0.0f, 0);
                }
            } else if (outcome == Rules::kDealerWins) {
                playSe(kSeLoss);
                for (std::int16_t& entry : history) {
                    entry = 0;
                }
                payoutCounter.set(0, 0.5f, 0);
                stakeToPay = 0;
                winLevel = 0;
                // Called after winLevel is back at 0, so the next prize is worked out from the
                // bottom of the ladder.
                restartNext(0.5f);
            } else {
                playSe(kSePush);
            }
            {
                // Offsets into the outcome sheet: 0 for a win, 134 for a loss, 268 for a tie. The
                // two sides mirror each other except on a tie, where both use 268.
                const float player = outcome == Rules::kPlayerWins ? 0.0f : outcome == Rules::kDealerWins ? 134.0f : 268.0f;
                const float dealerRow = outcome == Rules::kPlayerWins ? 134.0f : outcome == Rules::kDealerWins ? 0.0f : 268.0f;
                showSprites(outcomes[0], outcomes[1], 823.0f, 112.0f, 0.0f, player, dealerRow);
            }
            waitTime = 0.4f;
            stateStep = 2;
            break;
        case 2: {
            // The dealer speaks only after the payout and next prize have stopped counting.
            if (!countersAtRest()) {
                break;
            }
            std::int32_t situation = 13;
            if (outcome == Rules::kPlayerWins) {
                situation = rules.playerRank == Rules::kRoyalFlush      ? 7
                            : rules.playerRank == Rules::kStraightFlush ? 8
                            : rules.playerRank == Rules::kFourOfAKind   ? 9
                                                                         : 10;
            } else if (outcome == Rules::kDealerWins) {
                situation = 11;
            } else if (rules.playerRank == Rules::kHighCard && rules.dealerRank == Rules::kHighCard) {
                situation = 12;
            }
            speak(situation);
            stateStep = 3;
            break;
        }
        case 3:
            if (messageDone == 0) {
                break;
            }
            for (UIItem_Sprite* sprite : {handNames[0], handNames[1], outcomes[0], outcomes[1]}) {
                if (sprite != nullptr) {
                    sprite->fadeTo(0.0f, 0.3f, 0);
                }
            }
            waitTime = 0.4f;
            stateStep = 4;
            break;
        case 4:
            for (auto& row : pool) {
                for (UIItem_Mg10Card* card : row) {
                    card->turnOver(1, 0.3f);
                }
            }
            // Start value for collectNext, which step 5 calls until it returns false.
            stepAmount = 0;
            waitTime = 0.3f;
            stateStep = 5;
            break;
        case 5:
            if (collectNext()) {
                waitTime = 0.075f;
            } else {
                waitTime = 0.4f;
                stateStep = 6;
            }
            break;
        default:
            // A win asks whether to go on, or at the top of the ladder pays out without asking. A
            // tie deals again with no new stake, since it does not pass through Cash. A loss
            // clears the run and returns to the menu.
            if (outcome == Rules::kPlayerWins) {
                rules.applyRoundResult(Rules::kPlayerWins);
                loseStreak = 0;
                changeState(winLevel < kLadder ? Continue : Cash);
            } else if (outcome == Rules::kTie) {
                resetRound();
                ++roundNumber;
                rules.helpPlayerDeal();
                changeState(Deal);
            } else {
                // Stops at the largest 16-bit value instead of turning negative.
                loseStreak = static_cast<std::int16_t>(loseStreak < 0x7FFF ? loseStreak + 1 : loseStreak);
                historyCount = 0;
                roundNumber = 0;
                doubleLocked = 0;
                redealUsed = 0;
                resetRound();
                changeState(Menu);
            }
            break;
    }
}

// Returns from the pause or quit question to the input state it interrupted. Any target but
// ChooseFive counts as Exchange.
void MiniGame10::backToInput(std::int32_t target) {
    const std::int32_t back = target == ChooseFive ? ChooseFive : Exchange;
    changeState(back);
    // Skips step 0 of both states, which would clear the choices made so far. Step 0 of Exchange
    // also shows the options, so that has to be done here.
    stateStep = 1;
    if (back == Exchange) {
        showOptions(1.0f, 0.125f);
        refreshOptions();
    }
    placeCursor();
}

// Asks before the round is given up. On a refusal play goes on where returnState says; on a yes
// the ladder, the stake and the payout are dropped and the cards fade out.
void MiniGame10::stateQuitConfirm() {
    switch (stateStep) {
        case 0:
            speak(4);
            stateStep = 1;
            break;
        case 1:
            if (messageDone != 0) {
                askYesNo(kPokerQuitText);
                stateStep = 2;
            }
            break;
        default: {
            const std::int32_t answer = pollYesNo();
            if (answer == kWaiting) {
                break;
            }
            if (answer != 1) {
                backToInput(returnState);
                speak(5);
                break;
            }
            // No collecting happens on this way out: it goes to Menu and not through Cash, so the
            // shown payout simply runs down to 0.
            historyCount = 0;
            winLevel = 0;
            stakeToPay = 0;
            roundNumber = 0;
            doubleLocked = 0;
            redealUsed = 0;
            doubleOn = 0;
            rules.deckPos = 0;
            payoutCounter.set(0, 0.5f, 0);
            restartNext(0.5f);
            for (auto& row : pool) {
                for (UIItem_Mg10Card* card : row) {
                    card->fadeTo(0.0f, 0.125f, 0);
                }
            }
            showOptions(0.0f, 0.125f);
            for (UIItem_Sprite* sprite : tags) {
                if (sprite != nullptr) {
                    sprite->fadeTo(0.0f, 0.125f, 0);
                }
            }
            if (cursor != nullptr) {
                cursor->fadeTo(0.0f, 0.125f, 0);
            }
            changeState(Menu);
            break;
        }
    }
}

// Remembers which input state was interrupted, offers the choice and goes back there after a
// script or when play is resumed.
void MiniGame10::statePause() {
    switch (stateStep) {
        case 0:
            // Saved at step 0 so that QuitConfirm can find it later; by then its own previous
            // state is Pause.
            returnState = prevState;
            if (prevState == Exchange) {
                showOptions(0.0f, 0.125f);
            }
            openChoice(kPokerPause, 4);
            stateStep = 1;
            break;
        case 1: {
            const std::int32_t picked = pollChoice();
            if (picked == kWaiting) {
                break;
            }
            if (picked == 0 || picked == 1) {
                runScript(picked == 0 ? kHelpFunction : kTutorialFunction);
                stateStep = 2;
            } else if (picked == 2) {
                // Set again after the change of state, so returnState still names the interrupted
                // input state when QuitConfirm needs it.
                const std::int32_t from = returnState;
                changeState(QuitConfirm);
                returnState = from;
            } else {
                backToInput(returnState);
            }
            break;
        }
        default:
            backToInput(returnState);
            break;
    }
}

void MiniGame10::stateCash() {
    if (!payOrCollect(winLevel >= kLadder ? 14 : 18, 17, step2)) {
        return;
    }
    clearLadder(history);
    // step2 was handed to payOrCollect and now tells the cases apart: 1 ends the run and returns
    // to the menu, anything else starts the first deal. A change of state clears step2 beforehand,
    // so no old value gets in.
    if (step2 == 1) {
        roundNumber = 0;
        doubleLocked = 0;
        redealUsed = 0;
        nextCounter.set(medalsAt(1), 0.0f, 0);
        changeState(Menu);
    } else {
        // The shuffle has to come first; done afterwards it would undo whatever helpPlayerDeal
        // arranged in the deck.
        rules.shuffleDeck();
        rules.helpPlayerDeal();
        changeState(Deal);
    }
}

// Reached after a win below the top of the ladder. Declining goes to Cash to collect; accepting
// deals another round without a new stake.
void MiniGame10::stateContinue() {
    switch (stateStep) {
        case 0:
            speak(20);
            stateStep = 1;
            break;
        case 1:
            if (messageDone != 0) {
                // One rung below the top the question has a text of its own.
                askYesNo(winLevel == kLadder - 1 ? kPokerTopText : kPokerContinueText);
                restartNext(0.5f);
                stateStep = 2;
            }
            break;
        case 2: {
            const std::int32_t answer = pollYesNo();
            if (answer == kWaiting) {
                break;
            }
            if (answer != 1) {
                changeState(Cash);
                break;
            }
            resetRound();
            ++roundNumber;
            rules.helpPlayerDeal();
            speak(15);
            stateStep = 3;
            break;
        }
        default:
            if (messageDone != 0) {
                changeState(Deal);
            }
            break;
    }
}

// Replaces all cards on the table after the payment made in stateExchange: releases the holds,
// slides the cards off to the sides, resets the round and deals again with dealRound before
// returning to the exchange.
void MiniGame10::stateRedeal() {
    switch (stateStep) {
        case 0:
            speak(3);
            stateStep = 1;
            break;
        case 1:
            if (messageDone == 0) {
                break;
            }
            for (std::int32_t i = 0; i < PokerRow::kSlots; ++i) {
                // Goes through setHeld card by card, so that the rules and the widgets are
                // released together.
                if (rules.rows[Rules::kPlayer].held[i] != 0) {
                    setHeld(Rules::kPlayer, i, false, true);
                }
            }
            showOptions(0.0f, 0.2f);
            for (UIItem_Mg10Card* card : pool[Rules::kPlayer]) {
                card->moveTo(-268.0f, 880.0f, 0.4f, 0);
            }
            for (UIItem_Mg10Card* card : pool[Rules::kDealer]) {
                card->moveTo(2188.0f, 190.0f, 0.4f, 0);
            }
            for (UIItem_Mg10Card* card : pool[Rules::kShared]) {
                card->moveTo(-268.0f, 520.0f, 0.4f, 0);
            }
            waitTime = 0.4f;
            waitWidgets = 1;
            stateStep = 2;
            break;
        case 2: {
            // Every card back to the pool; the deck goes on where it was.
            const std::uint16_t at = rules.deckPos;
            std::int16_t deck[PlayingCards::kDeckSize];
            for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
                deck[n] = rules.deck[n];
            }
            // The double may already be paid for, so its switch and its lock are carried over the
            // reset as well.
            const std::uint8_t savedDouble = doubleOn;
            const std::uint8_t savedLock = doubleLocked;
            resetRound();
            for (std::int32_t n = 0; n < PlayingCards::kDeckSize; ++n) {
                rules.deck[n] = deck[n];
            }
            rules.deckPos = at;
            doubleOn = savedDouble;
            doubleLocked = savedLock;
            restartNext(0.0f);
            // The state does not change between these steps, so runState leaves step2 alone and
            // dealRound needs it cleared here.
            step2 = 0;
            stateStep = 3;
            break;
        }
        default:
            if (!dealRound()) {
                refreshOptions();
                updateDealerFace();
                changeState(Exchange);
            }
            break;
    }
}

// Waits a moment, then until the fade and any running script are over, gives the music back to the
// field map and sets step 2, which step() takes as the sign to close.
void MiniGame10::stateLeave() {
    if (stateStep == 0) {
        waitTime = 0.4f;
        stateStep = 1;
        return;
    }
    KX3App* app = getApp();
    // Asked again on every call until both are finished. Without an app only the script is waited
    // for, and the music call is skipped.
    if ((app != nullptr && app->isFadeState(0, 1)) || scriptRunning()) {
        return;
    }
    if (app != nullptr) {
        if (FieldMap* field = static_cast<FieldMap*>(app->getFieldMap()); field != nullptr) {
            field->playMapBgm(0);
        }
    }
    stateStep = 2;
}
