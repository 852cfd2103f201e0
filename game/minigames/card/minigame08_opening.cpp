// The card match's opening: both decks shuffled (the special match stacks
// the player's first cards), three large cards dealt, the one exchange the
// player may make, the cards into the hand, both piles dealt out and the
// starting mana. One step, or one part of it, a call.
#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/minigames/card/mg08_data_table.h"
#include "game/minigames/card/mg08_match_common.h"
#include "game/minigames/card/minigame08.h"
#include "game/minigames/card/ui_mg08_card.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_wave.h"

using namespace Mg08Match;

namespace {

// The opening runs on two counters: step picks the stage and action the part within it, so a stage
// that changes step also has to leave action at 0 for the next one. The steps do not run in number
// order: 0, 1, 2 with 7 as its confirm prompt, 3, then 4 and 5 only when cards are exchanged, 6,
// and 8 to 14. The large cards in openingHand are display copies tied by index to the first three
// entries of playerCards, so an exchange changes both. Later steps reuse dealtToPlayer,
// dealtToEnemy and stepClock to time the dealing.
constexpr std::uint16_t kExchangeTutorialFlag = 28117;
constexpr std::int16_t kExchangePrompt = 22;
constexpr float kSlotX[3] = {590.0f, 960.0f, 1330.0f};
constexpr float kHandX[3] = {650.0f, 780.0f, 930.0f};
constexpr std::uint32_t kOpeningCards = 3;

// An item counts as visible only when it is not hidden and its world alpha is not 0. The steps
// that run on every call test this so that they do not start the same fade again and again.
bool visible(const UIItem* item) {
    return item != nullptr && !isUIItemHidden(item) && item->getWorldAlpha(true) != 0.0f;
}

UIItem* faceOf(UIItem_Mg08_Card* card) { return card != nullptr ? card->status : nullptr; }

}  // namespace

// Gives null past the end of the hand, so fixed loops over three slots also work when fewer cards
// were dealt.
UIItem_Mg08_Card* MiniGame08::openingCard(std::uint32_t slot) {
    return slot < openingHand.count() ? openingHand[slot] : nullptr;
}

// The index runs over the side's whole card list, not only its hand. In the opening, entries 0 to
// 2 are the hand. Past the end it gives null.
UIItem_Mg08_Card* MiniGame08::listCard(std::int32_t sideIndex, std::uint32_t index) {
    CardList& cards = cardsOf(sideIndex);
    return index < cards.count() ? cards[index] : nullptr;
}

void MiniGame08::stackOpening() {
    // The special match: cheap cards among the first six give way to ones
    // costing more than the leader's row, each time less likely.
    const Mg08CardData* leader = dataTable != nullptr ? dataTable->findCard(sides[0].leaderId) : nullptr;
    // Without a leader row the bar is 0, and then no card costing 0 or more is swapped out.
    const std::int32_t bar = leader != nullptr ? leader->cost : 0;
    const std::uint32_t n = playerCards.count();
    std::int32_t chance = 60;
    // Starts at index 5, or at the last card of a shorter deck. The signed counter lets an empty
    // deck start at -1 and skip the loop.
    for (std::int32_t i = std::min<std::int32_t>(5, static_cast<std::int32_t>(n) - 1); i >= 0; --i) {
        // The draw is 0 to 59, so a chance of 60 always passes, 40 passes two times in three and
        // 20 one time in three. After three swaps the chance is 0 and nothing more is moved. A
        // card costing exactly the bar stays where it is.
        if (chance <= 0 || static_cast<std::int32_t>(randomUint() % 60) >= chance ||
            costOf(playerCards[static_cast<std::uint32_t>(i)]) >= bar) {
            continue;
        }
        // Takes the first card from index 6 on that costs more than the bar. The cheap card lands
        // in its place, and since it costs less than the bar, a later search passes over it.
        for (std::uint32_t j = 6; j < n; ++j) {
            if (costOf(playerCards[j]) > bar) {
                swapEntries(playerCards, static_cast<std::uint32_t>(i), j);
                // The chance drops only on a real swap. When no dearer card is left, it stays as
                // it was.
                chance -= 20;
                break;
            }
        }
    }
}

void MiniGame08::stepOpening(float dt) {
    KX3App* app = getApp();
    const UIItem::Vector2 p = boardLayer != nullptr ? boardLayer->getWorldPosition(true, true) : UIItem::Vector2(0.0f, 0.0f);
    // The usual path is 0, 1, 2, 7, 3, 4, 5, 6, 8 and on to 14, which is the default case. Step 7
    // can go back to 2, and step 3 goes straight to 6 when no card is marked.
    switch (step) {
        case 0: {
            if (KX3EffectMgr* effectMgr = getEffectMgr(); effectMgr != nullptr) {
                // Entries 0 and 22 of effects are the ones still to be stopped from the coin toss.
                for (std::uint32_t coin : {0u, 22u}) {
                    if (effects[coin] != nullptr) {
                        effectMgr->stopEffectsOfData(effects[coin], false);
                    }
                }
            }
            resetCellMarks();
            fadeTo(playerTurnBanner(), 0.0f, 0.45f, 3);
            fadeTo(enemyTurnBanner(), 0.0f, 0.45f, 3);
            const std::uint32_t n = playerCards.count();
            // Each place trades with one drawn from the whole deck. With an empty deck the loop
            // does not run, so the remainder by n is never taken with n at 0.
            for (std::uint32_t i = 0; i < n; ++i) {
                swapEntries(playerCards, i, randomUint() % n);
            }
            // Has to follow the shuffle, which would scatter the stacked cards again, and to come
            // before createOpeningHand, so that the hand is made from the final order.
            if (matchKind == 1) {
                stackOpening();
            }
            shuffleEnemyDeck();
            createOpeningHand();
            fadeTo(sprites[kOpeningPanel], 1.0f, 0.45f, 1);
            for (std::int32_t s = 0; s < 2; ++s) {
                // The leaders' faces are hidden while the large cards are up. stepOpeningToHand
                // shows them again.
                fadeTo(faceOf(cellCard(s, kLeaderCell)), 0.0f, 0.45f, 0);
            }
            fadeTo(sprites[kSecondPanel], 1.0f, 0.25f, 0);
            waitForWidgets = 1;
            step = 1;
            break;
        }
        case 1:
            stepDealOpening(p.getX(), p.getY());
            break;
        case 2:
            stepChooseExchange();
            break;
        // The confirm prompt below the cards. Decide accepts the marks as they stand, and up goes
        // back to choosing at the first card with the marks kept.
        case 7:
            if (visible(selectFrame)) {
                fadeTo(selectFrame, 0.0f, 0.0f, 0);
                fadeTo(selectGlow, 0.0f, 0.0f, 0);
            }
            if (!visible(exchangeConfirm)) {
                fadeTo(exchangeConfirm, 1.0f, 0.25f, 3);
            }
            if (app != nullptr && app->checkAction(kDecide, kPressed)) {
                fadeTo(selectFrame, 0.0f, 0.0f, 0);
                fadeTo(selectGlow, 0.0f, 0.0f, 0);
                playSound(kSeDecide);
                step = 3;
            } else if (app != nullptr && app->isPadAction(kUp, kRepeat, true)) {
                openingCursor = 0;
                fadeTo(exchangeConfirm, 0.0f, 0.25f, 3);
                fadeTo(selectFrame, 1.0f, 0.25f, 3);
                fadeTo(selectGlow, 1.0f, 0.25f, 3);
                playSound(kSeCursor);
                step = 2;
            }
            break;
        case 3:
            fadeTo(exchangePanel, 0.0f, 0.25f, 3);
            fadeTo(exchangeConfirm, 0.0f, 0.25f, 3);
            for (UIItem_Sprite* mark : exchangeMarks) {
                fadeTo(mark, 0.0f, 0.125f, 3);
            }
            // swapCount is the number of marked cards. With none, both exchange steps are skipped
            // and the cards go straight to the hand.
            step = swapCount > 0 ? 4 : 6;
            action = 0;
            break;
        case 4:
            // Slots 2, 1, 0 go in that order; an unmarked one is passed over.
            while (action < static_cast<std::int32_t>(kOpeningCards)) {
                UIItem_Mg08_Card* card = openingCard(kOpeningCards - 1 - static_cast<std::uint32_t>(action));
                ++action;
                if (card == nullptr || card->swapMark == 0) {
                    continue;
                }
                fadeTo(card->status, 0.0f, 0.45f, 3);
                if (card->status != nullptr) {
                    // The card leaves to the right. Its swapMark stays set, because step 5 uses it
                    // to find the slots to bring back.
                    card->status->moveTo(p.getX() + 2200.0f, p.getY() + 450.0f, 0.45f, 3);
                }
                card->shown = 0;
                playSound(kDealSound);
                waitTime = 0.25f;
                waitForWidgets = 1;
                return;
            }
            waitTime = quickMode != 0 ? 1.8f : 0.45f;
            waitForWidgets = 1;
            step = 5;
            action = 0;
            break;
        case 5:
            stepReplaceExchanged(p.getX(), p.getY());
            break;
        case 6:
            stepOpeningToHand(p.getX(), p.getY());
            break;
        case 8:
            fadeTo(sprites[kPlayerPile], 1.0f, 0.35f, 3);
            fadeTo(sprites[kEnemyPile], 1.0f, 0.35f, 3);
            step = 9;
            break;
        case 9: {
            // The enemy's first three cards go into its hand here in one go, and their faces in
            // the pile view are hidden. The player's three were handled one at a time in
            // stepOpeningToHand.
            for (std::uint32_t i = 0; i < kOpeningCards; ++i) {
                if (UIItem_Mg08_Card* card = listCard(1, i); card != nullptr) {
                    card->location = Mg08Location::InHand;
                }
                if (i < enemyDeckView.count()) {
                    fadeTo(faceOf(enemyDeckView[i]), 0.0f, 0.0f, 0);
                }
            }
            layoutHand(0);
            layoutHand(1);
            for (std::int32_t s = 0; s < 2; ++s) {
                const CardList& pile = s == 0 ? playerDeckView : enemyDeckView;
                const std::int32_t size = sides[s].deckSize;
                for (std::int32_t i = 0; i < size && static_cast<std::uint32_t>(i) < pile.count(); ++i) {
                    if (UIItem* face = faceOf(pile[static_cast<std::uint32_t>(i)]); face != nullptr) {
                        if (s == 0) {
                            // Cards lie 8 apart, and the last one lies nearest the pile's anchor.
                            // With 30 cards the player's run from 1458 for card 0 to 1690 for card
                            // 29. The enemy's are mirrored, from 462 down to 230.
                            face->moveTo(1698.0f + 8.0f * static_cast<float>(i - size), 960.0f, 0.0f, 0);
                        } else {
                            face->moveTo(222.0f + 8.0f * static_cast<float>(size - i), 120.0f, 0.0f, 0);
                        }
                    }
                }
            }
            dealtToPlayer = dealtToEnemy = 0;
            step = 10;
            break;
        }
        case 10:
            stepClock += dt;
            // Each beat sets the clock back to -0.125, so the next card of each hand appears once
            // that much time has passed.
            if (stepClock >= 0.0f) {
                playSound(kDealSound);
                fadeTo(faceOf(listCard(0, dealtToPlayer)), 1.0f, 0.0f, 0);
                fadeTo(faceOf(listCard(1, dealtToEnemy)), 1.0f, 0.0f, 0);
                ++dealtToPlayer;
                ++dealtToEnemy;
                stepClock = -0.125f;
                // Both counters rise together, so testing one is enough. They are left at 3, and
                // step 12 depends on that start.
                if (dealtToPlayer >= kOpeningCards) {
                    step = 11;
                }
            }
            break;
        // Both pauses share this code: 11 leads to 12 and 13 to 14. The clock still holds the
        // -0.125 from step 10 when 11 begins, so that pause runs slightly over half a second.
        case 11:
        case 13:
            stepClock += dt;
            if (stepClock >= 0.5f) {
                stepClock = 0.0f;
                if (step == 13) {
                    // Only step 13 clears the counters. Doing it in step 11 would make step 12
                    // start past the end of the pile.
                    dealtToPlayer = dealtToEnemy = 0;
                }
                step = step == 11 ? 12 : 14;
            }
            break;
        case 12: {
            stepClock += dt;
            if (stepClock < 0.0f) {
                break;
            }
            // The piles fill from their last card down to card 3, one card
            // of each side a frame.
            playSound(kDealSound);
            const std::uint32_t sizes[2] = {sides[0].deckSize, sides[1].deckSize};
            std::uint32_t* counters[2] = {&dealtToPlayer, &dealtToEnemy};
            for (std::int32_t s = 0; s < 2; ++s) {
                std::uint32_t& count = *counters[s];
                // The counters come in at 3, for the cards already in hand. A deck of three or
                // fewer has nothing to show here, and a shorter pile simply stops while the other
                // goes on.
                if (count < sizes[s]) {
                    const CardList& pile = s == 0 ? playerDeckView : enemyDeckView;
                    // With 30 cards, count 3 gives index 29, the last card, and count 29 gives
                    // index 3, the lowest one not in the hand.
                    const std::uint32_t index = sizes[s] - count + 2;
                    if (index < pile.count()) {
                        fadeTo(faceOf(pile[index]), 1.0f, 0.0f, 0);
                    }
                    ++count;
                }
            }
            stepClock = 0.0f;
            if (dealtToPlayer >= sizes[0] && dealtToEnemy >= sizes[1]) {
                dealtToPlayer = dealtToEnemy = 0;
                step = 13;
            }
            break;
        }
        default: {
            for (std::int32_t s = 0; s < 2; ++s) {
                const Mg08CardData* leader = dataTable != nullptr ? dataTable->findCard(sides[s].leaderId) : nullptr;
                // Starting mana comes from the leader's row, held between 0 and kMaxMana, and is 0
                // without a row. It has to be set before the gainMana calls, which hand out
                // exactly this amount.
                sides[s].maxMana =
                    static_cast<std::int16_t>(std::clamp<std::int32_t>(leader != nullptr ? leader->startMana : 0, 0, kMaxMana));
            }
            gainMana(0, sides[0].maxMana);
            gainMana(1, sides[1].maxMana);
            phase = Play;
            clearStep();
            dealtToPlayer = dealtToEnemy = 0;
            stepClock = 0.0f;
            break;
        }
    }
}

void MiniGame08::stepDealOpening(float px, float py) {
    std::int32_t slot = -1;
    // Action goes 0, 2, 3, 4, 5. The first three send slots 0, 1 and 2 in, 4 brings the prompt,
    // and the default case opens the choice.
    switch (action) {
        case 0:
            slot = 0;
            waitTime = 0.25f;
            action = 2;
            break;
        case 2:
        case 3:
            playSound(kDealSound);
            // Action 2 deals slot 1 and action 3 slot 2, the last, which is followed by the longer
            // wait.
            slot = action - 1;
            waitTime = action == 2 ? 0.25f : 0.8f;
            ++action;
            break;
        case 4:
            promptIn(kExchangePrompt);
            playSound(kDealSound);
            action = 5;
            break;
        default:
            // The cards' shown marks are set only now, when all three have been dealt and the
            // player may choose.
            fadeTo(exchangePanel, 1.0f, 0.0f, 0);
            step = 2;
            action = 0;
            openingCursor = 0;
            for (UIItem_Mg08_Card* card : openingHand) {
                card->shown = 1;
            }
            waitTime = 0.45f;
            (void)script.run("Mg08_Tutorial_Vs01", kExchangeTutorialFlag);
            break;
    }
    // Shared by the dealing actions. The others leave slot at -1 and move nothing.
    if (UIItem_Mg08_Card* card = slot >= 0 ? openingCard(static_cast<std::uint32_t>(slot)) : nullptr;
        card != nullptr && card->status != nullptr) {
        card->status->moveTo(px + kSlotX[slot], py + 450.0f, 0.45f, 1);
    }
}

void MiniGame08::stepChooseExchange() {
    KX3App* app = getApp();
    // Held to three, because exchangeMarks, kSlotX and the later steps are used with slots 0 to 2.
    const std::uint32_t count = std::min<std::uint32_t>(openingHand.count(), kOpeningCards);
    if (count == 0) {
        // Nothing was dealt: there is nothing to exchange.
        step = 3;
        return;
    }
    // A negative cursor turns into a large unsigned number in the cast, so this one test catches
    // both ends.
    if (static_cast<std::uint32_t>(openingCursor) >= count) {
        openingCursor = 0;
    }
    UIItem_Mg08_Card* card = openingCard(static_cast<std::uint32_t>(openingCursor));
    if (app != nullptr && app->checkAction(kDecide, kPressed)) {
        UIItem_Sprite* mark = exchangeMarks[openingCursor];
        // Decide toggles the mark. swapMark and swapCount have to change together, since step 3
        // goes by the count and steps 4 and 5 by the marks.
        if (card->swapMark == 0) {
            card->swapMark = 1;
            ++swapCount;
            if (mark != nullptr && card->status != nullptr) {
                const UIItem::Vector2 at = card->status->getCursorPosition();
                mark->moveTo(at.getX(), at.getY(), 0.0f, 0);
                mark->scaleTo(1.5f, 1.5f, 0.0f, 0);
                mark->scaleTo(1.0f, 1.0f, 0.125f, 1);
                mark->fadeTo(0.0f, 0.0f, 0);
                fadeTo(mark, 1.0f, 0.125f, 1);
            }
            card->shown = 0;
            playSound(kSeDecide);
        } else {
            card->swapMark = 0;
            --swapCount;
            fadeTo(mark, 0.0f, 0.0f, 0);
            card->shown = 1;
            playSound(kSeCancel);
        }
        return;
    }
    // Down leaves for the confirm prompt without touching the marks, so the player can still come
    // back and change them.
    if (app != nullptr && app->isPadAction(kDown, kRepeat, true)) {
        playSound(kSeQuestion);
        step = 7;
        return;
    }
    if (app != nullptr && app->isPadAction(kLeft, kRepeat, true)) {
        // Count is added before 1 is taken off, so the value never drops below 0. With three
        // cards, left from 0 gives 2 % 3 = 2, and right from 2 gives 3 % 3 = 0.
        openingCursor = static_cast<std::int16_t>((openingCursor + count - 1) % count);
        playSound(kSeCursor);
    } else if (app != nullptr && app->isPadAction(kRight, kRepeat, true)) {
        openingCursor = static_cast<std::int16_t>((openingCursor + 1) % count);
        playSound(kSeCursor);
    }
    // Fetched again because the cursor may have moved since the first lookup.
    card = openingCard(static_cast<std::uint32_t>(openingCursor));
    moveSelectFrame(2, card != nullptr ? card->status : nullptr, 0.0f, 0.0f, 0.0f, 0);
    // Brings the frame back after step 7 has hidden it, and starts it the first time.
    if (!visible(selectFrame)) {
        fadeTo(selectFrame, 1.0f, 0.25f, 3);
        fadeTo(selectGlow, 1.0f, 0.25f, 3);
    }
}

void MiniGame08::stepReplaceExchanged(float px, float py) {
    // The first call only changes the data, while the cards are out of sight. The calls after it
    // bring the marked slots back one by one.
    if (action == 0) {
        const std::int32_t size = sides[0].deckSize;
        // Without room for three replacements (a deck of fewer than seven
        // cards) the marked cards come back as they were.
        if (size >= 7) {
            // The three candidates are entries u to u + 2. From 3 up they never touch the opening
            // cards, and with u at most size - 3 the last one is at most size - 1. A deck of 30
            // has u no higher than 27 and so ends at entry 29.
            const std::uint32_t u = randomIntRange(3, static_cast<std::uint32_t>(size - 3));
            for (std::uint32_t i = 0; i < kOpeningCards; ++i) {
                UIItem_Mg08_Card* slot = openingCard(i);
                const std::uint32_t j = u + i;
                // An unmarked slot leaves its candidate unused. With u at 10 and slots 0 and 2
                // marked, entries 10 and 12 change places with 0 and 2, and entry 11 stays.
                if (slot == nullptr || slot->swapMark == 0 || j >= playerCards.count() || i >= playerCards.count()) {
                    continue;
                }
                UIItem_Mg08_Card* entry = playerCards[j];
                const Mg08CardData* row = dataTable != nullptr ? dataTable->findCard(entry->cardId) : nullptr;
                if (row != nullptr) {
                    // The large card takes over the new row here, and the swap below puts the same
                    // card at index i of the deck, so display and deck agree again.
                    slot->setCardData(row);
                }
                entry->swapMark = 1;
                swapEntries(playerCards, i, j);
            }
        }
        action = 1;
        return;
    }
    // Actions 1 to 3 stand for slots 0 to 2. Each call brings back one marked card and returns,
    // and unmarked ones are passed over without a wait.
    while (action <= static_cast<std::int32_t>(kOpeningCards)) {
        const std::uint32_t i = static_cast<std::uint32_t>(action - 1);
        UIItem_Mg08_Card* slot = openingCard(i);
        ++action;
        if (slot == nullptr || slot->swapMark == 0) {
            continue;
        }
        fadeTo(slot->status, 1.0f, 0.45f, 3);
        if (slot->status != nullptr) {
            slot->status->moveTo(px + kSlotX[i], py + 450.0f, 0.45f, 3);
        }
        slot->shown = 1;
        waitTime = 0.25f;
        waitForWidgets = 1;
        return;
    }
    waitTime = quickMode != 0 ? 4.8f : 2.4f;
    waitForWidgets = 1;
    step = 6;
    action = 0;
}

void MiniGame08::stepOpeningToHand(float px, float py) {
    // The large card shrinks away toward the hand while the deck entry of the same index becomes
    // the real hand card. The face of that entry is lit one action later, after layoutHand has
    // placed it.
    const auto sendToHand = [&](std::uint32_t i) {
        if (UIItem_Mg08_Card* slot = openingCard(i); slot != nullptr && slot->status != nullptr) {
            slot->status->moveTo(px + kHandX[i], py + 980.0f, 0.25f, 1);
            slot->status->scaleTo(0.2f, 0.2f, 0.45f, 1);
            slot->status->fadeTo(0.0f, 0.25f, 1);
        }
        if (UIItem_Mg08_Card* card = listCard(0, i); card != nullptr && i < sides[0].deckSize) {
            card->location = Mg08Location::InHand;
        }
    };
    // The cards start moving only when the opening panel's fade has ended. Actions 1 and 2 check
    // this on each call.
    const auto panelAnimating = [this] { return UIItem::isAnimating(sprites[kOpeningPanel]); };
    switch (action) {
        case 0:
            fadeTo(sprites[kOpeningPanel], 0.0f, 0.45f, 1);
            fadeTo(sprites[kSecondPanel], 0.0f, 0.25f, 1);
            waitTime = 0.25f;
            for (UIItem_Mg08_Card* slot : openingHand) {
                slot->shown = 0;
            }
            action = 1;
            [[fallthrough]];
        case 1:
            if (action == 1) {
                for (std::int32_t s = 0; s < 2; ++s) {
                    fadeTo(faceOf(cellCard(s, kLeaderCell)), 1.0f, 0.0f, 0);
                }
                waitTime = 0.8f;
                action = 2;
            }
            if (!panelAnimating()) {
                action = 3;
            }
            break;
        case 2:
            if (!panelAnimating()) {
                action = 3;
            }
            break;
        case 3:
            if (playerDeckView.count() != 0) {
                // The pile view of each opening card is hidden as the card goes to the hand, so
                // that it is not seen in both places.
                fadeTo(faceOf(playerDeckView[0]), 0.0f, 0.0f, 0);
            }
            sendToHand(0);
            waitTime = quickMode != 0 ? 0.375f : 0.125f;
            promptOut();
            action = 4;
            break;
        case 4:
        case 5: {
            // Actions 4 and 5 send cards 1 and 2, and each shows in the hand the card sent just
            // before. The default case shows card 2, the last.
            const std::uint32_t i = static_cast<std::uint32_t>(action - 3);
            playSound(kDealSound);
            layoutHand(0);
            fadeTo(faceOf(listCard(0, i - 1)), 1.0f, 0.0f, 0);
            if (i < playerDeckView.count()) {
                fadeTo(faceOf(playerDeckView[i]), 0.0f, 0.0f, 0);
            }
            sendToHand(i);
            waitTime = quickMode != 0 ? 0.75f : 0.25f;
            ++action;
            break;
        }
        default:
            playSound(kDealSound);
            layoutHand(0);
            fadeTo(faceOf(listCard(0, 2)), 1.0f, 0.0f, 0);
            waitTime = quickMode != 0 ? 0.375f : 0.125f;
            step = 8;
            action = 0;
            break;
    }
}
