// The deck menu's select screen: one deck with its leader, the three decks
// switched, the way to the edit screen and back, the deck confirmed for a
// match, and the tutorial offered the first time.
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/minigames/card/mg08_deck_common.h"
#include "game/minigames/card/mg08_script.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_sprite.h"

namespace {

// The tutorial flags overlap on purpose: 28115 lies inside both ranges handed to setFlags, 28115
// to 28140 and 28113 to 28141. Setting either range therefore also stops the offer in state 2 of
// updateSelectScreen, which tests 28115.
constexpr std::uint16_t kNoTutorialFlag = 771;
constexpr std::uint16_t kTutorialOfferedFlag = 28115;
constexpr std::uint16_t kFirstDeckTutorialFlag = 28113;
constexpr std::uint16_t kLastDeckTutorialFlag = 28141;
constexpr std::uint16_t kLastOfferedFlag = 28140;
constexpr std::int32_t kShortDeckText = 82;
constexpr std::int32_t kNoLeaderText = 83;
constexpr std::int32_t kLeaveText = 90;
constexpr std::int32_t kRefusedText = 96;
constexpr std::int32_t kOfferText = 101;
constexpr const char* kTutorialPage = "Mg08_Tutorial_Select00";

// Sets both ends of the range too: 28115 to 28140 is 26 flags. The counter is wider than the flag
// number, so a last of 65535 would still end the loop, where a 16-bit counter would wrap to 0.
void setFlags(std::uint16_t first, std::uint16_t last) {
    for (std::uint32_t n = first; n <= last; ++n) {
        Mg08Deck::setFlag(static_cast<std::uint16_t>(n));
    }
}

// Without an app this reports no fade, so the select screen can still become ready for input.
bool fadeRuns() {
    KX3App* a = Mg08Deck::app();
    return a != nullptr && (a->isFadeState(0, 1) || a->isFadeState(0, 2));
}

// Handles at most one action per call, tested in order: edit, cancel, deck left, deck right,
// confirm. ended tells updateSelectScreen to skip the rest of its frame, since the screen may have
// been replaced or closed by then.
void stepSelectInput(Mg08SelectMenu& menu, bool& ended) {
    if (Mg08Deck::pad(Mg08Deck::kToEdit, Mg08Deck::kPressed)) {
        // The select screen's card widgets are released here before buildEditScreen makes its own;
        // both screens share the same members for them.
        menu.leaveSelectScreen();
        menu.resetScreen();
        menu.returnToSelect = 1;
        menu.buildEditScreen();
        ended = true;
        return;
    }
    if (Mg08Deck::gameAction(Mg08Deck::kCancel)) {
        // State 3 puts the question on the next update; nothing is closed yet.
        menu.selectState = 3;
        Mg08Deck::playSe(Mg08Deck::kSeDecide);
        ended = true;
        return;
    }
    if (Mg08Deck::pad(Mg08Deck::kDeckLeft, Mg08Deck::kPressed)) {
        // Switching leaves ended false, so the same frame goes on to placeSlots and refreshLeader
        // with the new deck.
        Mg08Deck::switchDeck(menu, Mg08Deck::previousDeck(menu.deckIndex));
        Mg08Deck::playSe(Mg08Deck::kSeSwitch);
    } else if (Mg08Deck::pad(Mg08Deck::kDeckRight, Mg08Deck::kPressed)) {
        Mg08Deck::switchDeck(menu, Mg08Deck::nextDeck(menu.deckIndex));
        Mg08Deck::playSe(Mg08Deck::kSeSwitch);
    } else if (Mg08Deck::pad(Mg08Deck::kMenuPad, Mg08Deck::kPressed)) {
        // The leader is tested before the slots, so a deck lacking both a leader and cards gets
        // the leader message.
        if (menu.leaderCard == Mg08Deck::kBlank) {
            Mg08Deck::showMessage(menu, kNoLeaderText);
            Mg08Deck::playSe(Mg08Deck::kSeRefused);
            ended = true;
            return;
        }
        // Confirming needs all kSlots filled, even when the player owns fewer cards and
        // deckCapacity is lower.
        bool full = true;
        for (std::uint8_t slot = 0; slot < Mg08SelectMenu::kSlots; ++slot) {
            full = full && menu.deckSlot(menu.deckIndex, slot) != Mg08Deck::kBlank;
        }
        if (!full) {
            Mg08Deck::showMessage(menu, kShortDeckText);
            Mg08Deck::playSe(Mg08Deck::kSeRefused);
        } else {
            if (KX3App* a = Mg08Deck::app(); a != nullptr) {
                // Written before close(). Leaving through the question in state 4 closes the menu
                // without writing it here, which tells a confirmed deck from a cancelled one.
                a->setWork(Mg08SelectMenu::kOutcomeWork, 1);
            }
            Mg08Deck::playSe(Mg08Deck::kSeDecide);
            (void)menu.close();
            ended = true;
        }
    }
}

}  // namespace

// Expects the former screen's card widgets to be released already, because leaderPanel is
// overwritten with a new panel. The pages and frames come from createWidgets and are reused.
void Mg08SelectMenu::buildSelectScreen() {
    if (selectPage != nullptr) {
        selectPage->show();
        selectPage->fadeTo(1.0f, 0.0f, 0);
    }
    // With flag 771 set, the offer flags are marked as if it had been made. Flag 28113 is outside
    // this range and stays as it was.
    if (Mg08Deck::flag(kNoTutorialFlag) && !Mg08Deck::flag(kFirstDeckTutorialFlag)) {
        setFlags(kTutorialOfferedFlag, kLastOfferedFlag);
    }
    mode = kSelect;
    // These three hang on root, not on a page, so they serve both screens and need their place set
    // when this one is built.
    Mg08Deck::moveItem(deckFrame, 675.0f, 420.0f);
    Mg08Deck::moveItem(leaderFrame, 378.0f, 388.0f);
    Mg08Deck::moveItem(leaderLabel, 395.0f, 370.0f);
    leaderCard = deckLeader(deckIndex);
    // A stored card that is no leader is blanked in the deck itself, not just on screen, so
    // confirming is refused until a leader is chosen. The log comes first, while leaderCard still
    // holds the bad number.
    if (!Mg08Cards::isLeader(leaderCard)) {
        if (leaderCard != Mg08Deck::kBlank) {
            frameworkLog(1, "Mg08SelectMenu: deck %d's leader %d is no leader; emptied.\n", static_cast<int>(deckIndex),
                         static_cast<int>(leaderCard));
        }
        leaderCard = Mg08Deck::kBlank;
        setDeckLeader(deckIndex, Mg08Deck::kBlank);
    }
    ownedTotal = countOwnedTotal();
    // The smaller of cards owned and slots; drawDeckCount shows it as the target.
    deckCapacity = ownedTotal < kSlots ? ownedTotal : kSlots;
    Mg08Deck::makeSlots(*this, selectDeckAnchor);
    leaderPanel = new UIItem_Mg08_DeckInfo();
    leaderPanel->createStatusWithLayout(selectLeaderAnchor, leaderCard, cardTexture, gameTexture, findCard(leaderCard),
                                        Mg08CardLayout::MenuLeader);
    // selectExtra is created with alpha 0, so it stays hidden in other variants.
    if (selectVariant == 1 && selectExtra != nullptr) {
        selectExtra->show();
        selectExtra->fadeTo(1.0f, 0.0f, 0);
    }
}

// A state machine: 2 takes input, 3 and 4 ask about leaving and await the answer, 5 and 6 do so
// for the tutorial, 7 starts it. An open message or a busy script holds the current state.
void Mg08SelectMenu::updateSelectScreen() {
    if (Mg08Deck::messageOpen() || (script != nullptr && script->isBusy())) {
        return;
    }
    switch (selectState) {
        case 2: {
            bool ended = false;
            // Input is ignored until an update has found no fade running; the keys count from the
            // update after that.
            if (selectReady == 1) {
                stepSelectInput(*this, ended);
            }
            if (ended) {
                return;
            }
            Mg08Deck::placeSlots(*this, selectPage);
            refreshLeader();
            if (confirmButton.count() > 0 && confirmButton[0] != nullptr) {
                // The grey is a hint only. A press on the grey button still reaches
                // stepSelectInput, which answers with a message.
                const bool grey = leaderCard == Mg08Deck::kBlank || filledSlots < kSlots;
                const float c = grey ? 0.6f : 1.0f;
                confirmButton[0]->colorTo(c, c, c, 1.0f, 0.0f, 0);
            }
            if (!fadeRuns()) {
                selectReady = 1;
            }
            if (!Mg08Deck::flag(kTutorialOfferedFlag) && !Mg08Deck::flag(kNoTutorialFlag)) {
                selectState = 5;
            }
            break;
        }
        case 3:
            Mg08Deck::ask(*this, kLeaveText, true);
            uiActive = 0;
            selectState = 4;
            break;
        case 4: {
            const std::int32_t c = Mg08Deck::choice();
            // -1 means no answer yet, 1 means yes, and other values return to the screen.
            if (c == -1) {
                break;
            }
            if (KX3App* a = Mg08Deck::app(); a != nullptr) {
                a->closeSystemDialog(false);
            }
            uiActive = 1;
            if (c == 1) {
                Mg08Deck::playSe(Mg08Deck::kSeDecide);
                (void)close();
            } else {
                selectState = 2;
            }
            break;
        }
        case 5:
            Mg08Deck::ask(*this, kOfferText, true);
            uiActive = 0;
            selectState = 6;
            break;
        case 6: {
            const std::int32_t c = Mg08Deck::choice();
            if (c == -1) {
                break;
            }
            Mg08Deck::closeDialog();
            uiActive = 1;
            if (c == 1) {
                selectState = 7;
            } else {
                // This range holds 28115, so a refusal also ends the offer.
                setFlags(kFirstDeckTutorialFlag, kLastDeckTutorialFlag);
                Mg08Deck::showMessage(*this, kRefusedText);
                selectState = 2;
            }
            break;
        }
        case 7:
            // Without a runner the flag stays clear, and state 2 leads back to the offer.
            if (script != nullptr && script->script != nullptr && script->thread != nullptr &&
                !Mg08Deck::flag(kTutorialOfferedFlag)) {
                Mg08Deck::setFlag(kTutorialOfferedFlag);
                // On the runner's own thread: the menu resumes it each frame.
                (void)startScriptFunction(script->script, script->thread, kTutorialPage, false, true, true, true);
            }
            selectState = 2;
            break;
        // Any other value, such as a fresh 0, enters the input state on the next update.
        default: selectState = 2; break;
    }
}

// selectPage is faded out but kept, so buildSelectScreen can bring it back without making it
// again.
void Mg08SelectMenu::leaveSelectScreen() {
    releaseCardWidgets();
    if (selectPage != nullptr) {
        selectPage->fadeTo(0.0f, 0.0f, 0);
    }
}
