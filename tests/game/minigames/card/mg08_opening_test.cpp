// The entrance's waits and the opening on the fixture board, every wait
// skipped and the keys pressed as the player would: the exchange skipped,
// marked and unmarked, the replacements from consecutive deck places, the
// cursor's wrap, a short deck, the special match's stacking and the
// starting mana.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

// Id of the extra leader row that this fixture adds. Tests that need a nonzero startMana or a cost
// threshold write it into sides[0].leaderId.
constexpr std::int16_t kManaLeader = 37;
// These four are action indices for setActionHoldFrames, which is how the tests fake a key press.
constexpr std::uint32_t kConfirm = 2;
constexpr std::uint32_t kRight = 13;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kLeft = 15;

class Opening : public BoardTest {
protected:
    // Adds leader 37 to the card table. Both its cost and its startMana are 3, and the
    // expectations in the stacking and mana tests depend on that number.
    std::vector<TblTool::Row> extraRows() const override {
        return {TableTest::row("MG08Card", {{"id", N{kManaLeader}}, {"kind", N{2}}, {"name", S{"leader"}},
                                            {"cost", N{3}}, {"attack", N{1}}, {"hp", N{20}}, {"startMana", N{3}}})};
    }
    // A deck of the ids, in list order.
    void deal(std::initializer_list<std::int16_t> ids) {
        // The cards go in before step 0 runs, so this is the order the opening's shuffle starts
        // from, not the order the hand is dealt in.
        for (const std::int16_t id : ids) {
            addListCard(0, id, Mg08Location::InDeck);
        }
    }
    // Runs the opening with every wait skipped until it stands at the step
    // (or leaves phase 3), a key held for the first call when given.
    void runTo(std::int32_t until, std::uint32_t key = 0, std::int32_t limit = 200) {
        // The stop test comes after the call, so at least one step always runs, even when the
        // opening already stands at the wanted step. Passing -1 matches no step the tests use and
        // so runs until the phase changes. The limit turns a stuck opening into a failure instead
        // of an endless loop.
        MiniGame08& g = game();
        for (std::int32_t n = 0; n < limit; ++n) {
            if (key != 0 && n == 0) {
                m_app->setActionHoldFrames(key, 1);
            }
            // The key is down for this one call and released straight after, so a single press
            // cannot also trigger a later step.
            g.stepOpening(0.25f);
            if (key != 0 && n == 0) {
                m_app->setActionHoldFrames(key, 0);
            }
            // Both gates are cleared after the call, so whatever wait this step set never holds
            // back the next one.
            g.waitTime = 0.0f;
            g.waitForWidgets = 0;
            // The frame would run the board's sprites on meanwhile.
            for (UIItem_Sprite* sprite : g.sprites) {
                if (sprite != nullptr) {
                    (void)sprite->update(1.0f);
                }
            }
            if (g.step == until || g.phase != MiniGame08::Opening) {
                return;
            }
        }
        ADD_FAILURE() << "step " << until << " not reached";
    }
    // One call with no time passing and the key down for it alone. Unlike runTo it clears no waits
    // and runs no sprites, so the opening should already be standing at a step that reads keys.
    void press(std::uint32_t key) {
        MiniGame08& g = game();
        m_app->setActionHoldFrames(key, 1);
        g.stepOpening(0.0f);
        m_app->setActionHoldFrames(key, 0);
    }
    // A snapshot of side 0's list by card id. Comparing two of them shows which places were
    // exchanged in between.
    std::vector<std::uint16_t> order() {
        std::vector<std::uint16_t> ids;
        for (const UIItem_Mg08_Card* card : game().playerCards) {
            ids.push_back(card->cardId);
        }
        return ids;
    }
    // The phase is set by hand, so these tests start at the opening's step 0 without playing the
    // entrance. Both leaders are therefore put on cell 5 here.
    void SetUp() override {
        BoardTest::SetUp();
        game().phase = MiniGame08::Opening;
        game().step = 0;
        put(0, 5, kLeader);
        put(1, 5, kLeader);
    }
};

TEST_F(Opening, TheEntranceWaitsAsManySecondsAtBothSpeeds) {
    MiniGame08& g = game();
    const struct {
        std::uint8_t quick;
        float seconds[4];
    } cases[] = {{1, {0.48f, 1.12f, 0.25f, 0.25f}}, {0, {0.32f, 0.96f, 0.1f, 0.1f}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quick));
        // Cell 5 is blanked on both sides for each case, so the leaders found there at the end
        // were placed by the entrance and not by SetUp or the previous case.
        put(0, 5, kBlank);
        put(1, 5, kBlank);
        g.phase = MiniGame08::Intro;
        g.step = 0;
        g.side = 0;
        g.quickMode = c.quick;
        std::vector<float> waits;
        for (std::int32_t n = 0; n < 10 && g.phase == MiniGame08::Intro; ++n) {
            // Zeroed before the call, so a positive value afterwards was set by this very step.
            // Steps that set no wait add nothing to the list.
            g.waitTime = 0.0f;
            g.stepIntro(0.0f);
            if (g.waitTime > 0.0f) {
                // Dividing by waitFactor() takes the speed scaling out again; the table above
                // holds these unscaled seconds.
                waits.push_back(g.waitTime / g.waitFactor());
            }
        }
        EXPECT_EQ(g.phase, MiniGame08::CoinToss);
        ASSERT_EQ(waits.size(), 4u);
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_NEAR(waits[n], c.seconds[n], 1e-5f) << n;
        }
        EXPECT_EQ(cell(0, 5).cardId, kLeader) << "the leaders on cell 5";
        EXPECT_EQ(cell(1, 5).cardId, kLeader);
        EXPECT_EQ(g.sides[1].leaderHp, 20);
    }
}

TEST_F(Opening, ConfirmingWithNothingMarkedKeepsTheThreeDealtCards) {
    MiniGame08& g = game();
    deal({kStriker, kGuardPost, kThorn, kLancer, kStone, kPebble, kWarden, kKeeper});
    // Gives the other side one card, so that its own deal can be checked at the end.
    addListCard(1, kPebble, Mg08Location::InDeck);
    setRandomCounter(11);
    runTo(2);
    const std::vector<std::uint16_t> shuffled = order();
    ASSERT_EQ(g.openingHand.count(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.openingHand[i]->cardId, shuffled[i]) << "slot i shows list entry i";
    }
    EXPECT_EQ(g.promptKind, 22);
    press(kDown);
    EXPECT_EQ(g.step, 7);
    runTo(6, kConfirm);
    EXPECT_EQ(g.step, 6) << "steps 4 and 5 passed over";
    // Nothing was marked, so the list must come through unchanged from the shuffle to the start of
    // play, with its first three entries as the hand.
    runTo(-1);
    EXPECT_EQ(g.phase, MiniGame08::Play);
    EXPECT_EQ(order(), shuffled);
    for (std::uint32_t i = 0; i < g.playerCards.count(); ++i) {
        EXPECT_EQ(g.playerCards[i]->location, i < 3 ? Mg08Location::InHand : Mg08Location::InDeck) << i;
    }
    EXPECT_EQ(g.enemyCards[0]->location, Mg08Location::InHand);
}

TEST_F(Opening, MarkingTogglesAndTheCursorWraps) {
    MiniGame08& g = game();
    deal({kStriker, kGuardPost, kThorn, kLancer, kStone, kPebble, kWarden});
    runTo(2);
    press(kConfirm);
    EXPECT_EQ(g.swapCount, 1);
    EXPECT_EQ(g.openingHand[0]->swapMark, 1);
    EXPECT_EQ(g.openingHand[0]->shown, 0);
    press(kConfirm);
    EXPECT_EQ(g.swapCount, 0);
    EXPECT_EQ(g.openingHand[0]->swapMark, 0);
    EXPECT_EQ(g.openingHand[0]->shown, 1);
    // With three slots the cursor goes 0 to 2 on left, then 2 to 0 and 0 to 1 on right.
    press(kLeft);
    EXPECT_EQ(g.openingCursor, 2) << "left from the first card";
    press(kRight);
    EXPECT_EQ(g.openingCursor, 0) << "right from the last card";
    press(kRight);
    EXPECT_EQ(g.openingCursor, 1);
}

TEST_F(Opening, MarkedSlotsTakeConsecutiveDeckPlacesAndSendTheirCardsThere) {
    MiniGame08& g = game();
    deal({kStriker, kActsTwice, kGuardPost, kThorn, kLancer, kStone, kPebble, kWarden, kKeeper, kBannerman});
    for (std::uint32_t counter : {5u, 40u, 77u}) {
        SCOPED_TRACE(counter);
        g.step = 0;
        g.swapCount = 0;
        // The slots are deleted before the list is emptied, since reset() would drop the pointers
        // needed to free them.
        for (UIItem_Mg08_Card* slot : g.openingHand) {
            delete slot;
        }
        (void)g.openingHand.reset();
        setRandomCounter(counter);
        runTo(2);
        const std::vector<std::uint16_t> before = order();
        // Slots 0 and 2 marked.
        press(kConfirm);
        press(kLeft);
        press(kConfirm);
        press(kDown);
        ASSERT_EQ(g.step, 7);
        m_app->setActionHoldFrames(kConfirm, 1);
        g.stepOpening(0.0f);
        m_app->setActionHoldFrames(kConfirm, 0);
        runTo(5);
        // Read while step 5 is reached but not yet run, so this is the counter value the
        // replacement draw will hash.
        const std::uint32_t drawn = getRandomCounter();
        // Ten cards give a remainder of 0 to 3 and u from 3 to 6, so u + 2 is at most 8 and both
        // places lie behind the dealt three. With u = 4, slot 0 trades with place 4 and slot 2
        // with place 6; place 5 belongs to unmarked slot 1 and stays put.
        const std::uint32_t u = randomHash(drawn) % (10 - 3 - 3) + 3;
        runTo(6);
        ASSERT_EQ(getRandomCounter(), drawn + 1) << "one draw for the replacements";
        std::vector<std::uint16_t> expected = before;
        std::swap(expected[0], expected[u]);
        std::swap(expected[2], expected[u + 2]);
        EXPECT_EQ(order(), expected) << "u = " << u;
        EXPECT_EQ(g.openingHand[0]->cardId, before[u]);
        EXPECT_EQ(g.openingHand[1]->cardId, before[1]) << "unmarked";
        EXPECT_EQ(g.openingHand[2]->cardId, before[u + 2]);
        // Puts the dealt cards back in the deck for the next counter. The list order is not
        // restored, which is why each pass takes its own snapshot.
        for (std::uint32_t i = 0; i < g.playerCards.count(); ++i) {
            g.playerCards[i]->location = Mg08Location::InDeck;
        }
    }
}

TEST_F(Opening, AShortDeckDealsWhatThereIsAndKeepsTheMarkedCards) {
    MiniGame08& g = game();
    deal({kStriker, kGuardPost, kThorn, kLancer, kStone});
    runTo(2);
    const std::vector<std::uint16_t> before = order();
    press(kConfirm);
    press(kRight);
    press(kConfirm);
    press(kRight);
    press(kConfirm);
    EXPECT_EQ(g.swapCount, 3);
    press(kDown);
    // Taken after the shuffle has used its numbers, so any later change would come from a
    // replacement draw. Five cards less three and three leaves no range to draw from.
    const std::uint32_t counter = getRandomCounter();
    runTo(-1, kConfirm);
    EXPECT_EQ(g.phase, MiniGame08::Play);
    EXPECT_EQ(getRandomCounter(), counter) << "no replacement range, no draw";
    EXPECT_EQ(order(), before);
    for (std::uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(g.openingHand[i]->cardId, before[i]);
        EXPECT_EQ(g.playerCards[i]->location, Mg08Location::InHand);
    }

}

TEST_F(Opening, TwoCardsDealTwoSlotsAndTheCursorRunsOverThem) {
    MiniGame08& g = game();
    deal({kStriker, kGuardPost});
    runTo(2);
    EXPECT_EQ(g.openingHand.count(), 2u);
    // Left from slot 0 lands on 1, so the wrap follows the number of slots dealt and not a fixed
    // three.
    press(kLeft);
    EXPECT_EQ(g.openingCursor, 1);
    press(kDown);
    runTo(-1, kConfirm);
    EXPECT_EQ(g.phase, MiniGame08::Play);
    EXPECT_EQ(g.playerCards[1]->location, Mg08Location::InHand);
}

TEST_F(Opening, TheSpecialMatchStacksCostlyCardsIntoTheFirstSix) {
    MiniGame08& g = game();
    g.sides[0].leaderId = kManaLeader;
    // Six cheap cards, then six that cost more than the leader's 3.
    std::vector<UIItem_Mg08_Card*> canonical;
    for (std::int32_t n = 0; n < 12; ++n) {
        // All twelve share one id and differ only in cost, so the comparisons below go by pointer.
        canonical.push_back(&addListCard(0, kPebble, Mg08Location::InDeck, n < 6 ? 1 : 5));
    }
    // Runs only step 0 from the same starting order each time and returns a copy of the resulting
    // list, because the next call overwrites it.
    const auto openWith = [&](std::uint32_t kind, std::uint32_t counter) {
        for (std::uint32_t i = 0; i < 12; ++i) {
            g.playerCards[i] = canonical[i];
        }
        for (UIItem_Mg08_Card* slot : g.openingHand) {
            delete slot;
        }
        (void)g.openingHand.reset();
        g.matchKind = kind;
        g.step = 0;
        setRandomCounter(counter);
        g.stepOpening(0.0f);
        return std::vector<UIItem_Mg08_Card*>(g.playerCards.begin(), g.playerCards.end());
    };
    std::int32_t stackedMost = 0;
    for (std::uint32_t counter = 0; counter < 32; ++counter) {
        SCOPED_TRACE(counter);
        // The same shuffle, then the stacking's swaps on top of it.
        const std::vector<UIItem_Mg08_Card*> plain = openWith(0, counter);
        const std::vector<UIItem_Mg08_Card*> special = openWith(1, counter);
        std::int32_t moved = 0;
        for (std::uint32_t i = 0; i < 12; ++i) {
            if (plain[i] == special[i]) {
                continue;
            }
            ++moved;
            EXPECT_EQ(special[i]->cost, i < 6 ? 5 : 1) << "a costly card in, a cheap one out, at " << i;
        }
        // Each swap changes two places: a cheap card at 5 traded for a costly one at 8 counts as
        // two moved.
        EXPECT_EQ(moved % 2, 0);
        EXPECT_LE(moved / 2, 3) << "at most three swaps";
        // If place 5 is cheap, at most five of the six costly cards are in the first six places,
        // so at least one is left behind them to swap in.
        if (plain[5]->cost == 1) {
            EXPECT_EQ(special[5]->cost, 5) << "the first chance is 60 in 60";
        }
        stackedMost = std::max(stackedMost, moved / 2);
    }
    EXPECT_GE(stackedMost, 2) << "later chances are taken too";
}

TEST_F(Opening, BothSidesStartWithTheirLeadersMana) {
    MiniGame08& g = game();
    g.sides[0].leaderId = kManaLeader;
    // Both start from zero, so the mana found at the end was set by the opening.
    g.sides[0].mana = g.sides[1].mana = 0;
    deal({kStriker, kGuardPost, kThorn});
    runTo(2);
    press(kDown);
    runTo(-1, kConfirm);
    EXPECT_EQ(g.phase, MiniGame08::Play);
    EXPECT_EQ(g.step, 0);
    EXPECT_EQ(g.sides[0].maxMana, 3);
    EXPECT_EQ(g.sides[0].mana, 3);
    EXPECT_EQ(g.sides[1].maxMana, 0) << "leader 34's row starts without mana";
}

}  // namespace
