// The skill and trigger steps on the fixture board, run by the step driver:
// draws (an empty deck, the cost cut), heals up to the ceiling, freezing
// and thawing, the attack boosts of the survivors, the aura's decay, the
// revive among the discarded units at fixed random counters, the discard
// roulette, empowering and the leader-46 aura.
#include <gtest/gtest.h>

#include <set>

#include "framework/core/math_helpers.h"
#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

using Strings = std::vector<std::string>;

// Each test lays out cards, points the match at one step with begin, runs it, and compares the
// recorded sounds and effects as well as the fields left behind. The random counter is shared
// beyond the fixture, so it is saved and put back around each test.
class SkillSteps : public BoardTest {
protected:
    // Card 60 costs 0, so a cost cut meets its floor, while 61 costs 4 for a plain draw. Cards 62,
    // 63 and 64 act as the reviver, the freezer and the empowering source; the expected numbers
    // below rest on their skillCost or skillPower of 2.
    std::vector<TblTool::Row> extraRows() const override {
        return {unitRow({.id = 60, .attack = 1, .hp = 3, .cost = 0}), unitRow({.id = 61, .attack = 1, .hp = 3, .cost = 4}),
                unitRow({.id = 62, .attack = 2, .hp = 4, .skillKind = 5, .skillCost = 2}),
                unitRow({.id = 63, .attack = 1, .hp = 4, .skillKind = 8, .skillPower = 2}),
                unitRow({.id = 64, .attack = 1, .hp = 4, .skillKind = 24, .skillPower = 2}),
                Mg08Test::text(27, "No unit to bring back.")};
    }
    // Sets only the side, the step and where it returns to: 13 for side 0, 19 for side 1. The
    // actor, target and mode fields keep their earlier values, so a test sets those itself, before
    // or after this call.
    void begin(std::int32_t step, std::int16_t side = 0) {
        MiniGame08& g = game();
        g.side = side;
        g.step = step;
        g.subStep = 0;
        g.nextStep = side == 0 ? 13 : 19;
    }
    void SetUp() override {
        BoardTest::SetUp();
        m_counter = getRandomCounter();
    }
    // Puts the counter back so the draws fixed by one test do not carry over into the next.
    void TearDown() override {
        setRandomCounter(m_counter);
        BoardTest::TearDown();
    }
    // The first random counter at or after from whose draw modulo n is r.
    static std::uint32_t counterFor(std::uint32_t n, std::uint32_t r, std::uint32_t from, bool low16 = false) {
        // The search has no upper bound, so r must be below n; a remainder such as 3 modulo 3
        // would never be found.
        for (std::uint32_t c = from;; ++c) {
            // Setting the counter on each pass ties the draw to c alone. The search leaves the
            // counter moved by its last draw, so callers set it again to the returned value.
            setRandomCounter(c);
            const std::uint32_t v = randomUint();
            // low16 must match how the tested step draws, as the remainders differ: a draw of
            // 65537 modulo 3 is 2, but its low 16 bits are 1, which gives 1.
            if ((low16 ? (v & 0xFFFFu) : v) % n == r) {
                return c;
            }
        }
    }
    std::uint32_t m_counter = 0;
};

TEST_F(SkillSteps, ADrawFromAnEmptyDeckEndsAtOnce) {
    // The only card is already in the hand, so nothing is left to draw: the step returns to 13
    // without a sound or an effect.
    addListCard(0, kPebble, Mg08Location::InHand);
    game().drawSide = 0;
    begin(21);
    EXPECT_TRUE(runStep(&MiniGame08::stepDraw, 1).empty());
    EXPECT_EQ(game().step, 13);
}

TEST_F(SkillSteps, ASkillDrawCutsTheCostNeverBelowZeroAndMarksIt) {
    MiniGame08& g = game();
    addListCard(0, kPebble, Mg08Location::InHand);
    UIItem_Mg08_Card& drawn = addListCard(0, 60, Mg08Location::InDeck);
    UIItem_Mg08_Card& drawer = put(0, 2, kPebble);
    g.sides[0].deckLeft = 1;
    g.actorCell = 2;
    g.drawSide = 0;
    // Mode 2 is the draw by a skill: it cuts the cost, plays an effect on top of the sound and
    // spends the drawer's skill. The mode 0 draw further down leaves the cost at 4 and plays the
    // sound alone.
    g.drawMode = 2;
    begin(21);
    EXPECT_EQ(runStep(&MiniGame08::stepDraw), (Strings{"sound 12315", "effect 2"}));
    EXPECT_EQ(drawn.location, Mg08Location::InHand);
    EXPECT_EQ(drawn.cost, 0);
    // The mark is set even though the cost was 0 before the cut and stays 0.
    EXPECT_EQ(drawn.costHalved, 1);
    EXPECT_EQ(drawn.status->costChanged, 1);
    EXPECT_EQ(g.sides[0].deckLeft, 0);
    EXPECT_EQ(drawer.skillReady, 0);
    // The opponent's plain draw of a cost-4 card, as its turn start draws.
    UIItem_Mg08_Card& theirs = addListCard(1, 61, Mg08Location::InDeck);
    g.drawSide = 1;
    g.drawMode = 0;
    begin(21, 1);
    EXPECT_EQ(runStep(&MiniGame08::stepDraw), (Strings{"sound 12315"}));
    EXPECT_EQ(theirs.location, Mg08Location::InHand);
    EXPECT_EQ(theirs.cost, 4);
    EXPECT_EQ(g.sides[1].deckLeft, 0) << "never below 0";
}

TEST_F(SkillSteps, AHealStopsAtTheCeilingAndStillPlaysItsEffect) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& mender = put(0, 0, kMender);
    UIItem_Mg08_Card& full = put(0, 1, kPebble);
    g.actorCell = 0;
    g.targetCell = 1;
    g.healKind = 0;
    begin(32);
    EXPECT_EQ(runStep(&MiniGame08::stepHeal), (Strings{"effect 3"}));
    EXPECT_EQ(full.hp, 3);
    EXPECT_EQ(mender.skillReady, 0);
    // With 2 hp missing and a power of 3, 1 + 3 would give 4, so the row's 3 must cap it. The
    // mender's skill was spent by the first run, yet the step heals again: it does not check
    // readiness itself.
    full.hp = 1;
    begin(32);
    (void)runStep(&MiniGame08::stepHeal);
    EXPECT_EQ(full.hp, 3) << "3 of power on 2 missing";
}

TEST_F(SkillSteps, FreezingAddsTurnsAndThawingClearsThem) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& freezer = put(0, 0, 63);
    UIItem_Mg08_Card& target = put(1, 3, kPebble);
    // One turn is already there, so the result tells adding from replacing: 1 + 2 gives 3, where
    // replacing would leave 2.
    target.frozenTurns = 1;
    g.actorCell = 0;
    g.targetCell = 3;
    begin(33);
    EXPECT_EQ(runStep(&MiniGame08::stepFreeze), (Strings{"effect 16"}));
    EXPECT_EQ(target.frozenTurns, 3);
    // The card's status display has to follow the card's own count.
    EXPECT_EQ(target.status->frozenTurns, 3);
    EXPECT_EQ(target.actState, Mg08ActState::Frozen);
    EXPECT_EQ(freezer.skillReady, 0);
    // The opponent thaws its own card.
    begin(34, 1);
    // targetCell is still 3 from the freeze. With side 1 acting, the thaw looks on that side's own
    // board and so finds the same frozen card.
    g.actorCell = 2;
    put(1, 2, kPebble);
    EXPECT_EQ(runStep(&MiniGame08::stepThaw), (Strings{"effect 26", "sound 12343"}));
    EXPECT_EQ(target.frozenTurns, 0);
    EXPECT_EQ(target.actState, Mg08ActState::Ready);
}

TEST_F(SkillSteps, ASurvivorGainsPerUnitItKilledAsAttackerAndOnceAsDefender) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& survivor = put(0, 1, kSurvivor);
    g.actorCell = 1;
    // Mode 3 takes the attacker at actorCell and adds 1 for each dead enemy, so 2 + 2 gives 4.
    g.enemyDeadCount = 2;
    g.triggerMode = 3;
    begin(35);
    EXPECT_EQ(runStep(&MiniGame08::stepAttackBoost), (Strings{"effect 11"}));
    EXPECT_EQ(survivor.attack, 2 + 2);
    EXPECT_EQ(survivor.bonuses.triggerBoostMark, 1);
    // As the opponent's defender.
    UIItem_Mg08_Card& defender = put(1, 2, kSurvivor);
    g.targetCell = 2;
    // Mode 2 takes the defender at targetCell on the other side. enemyDeadCount still holds 2, yet
    // the gain is 1, which shows that the count is not used here.
    g.triggerMode = 2;
    begin(35);
    (void)runStep(&MiniGame08::stepAttackBoost);
    EXPECT_EQ(defender.attack, 2 + 1);
    // Skill 2: every own card, the acting one too.
    UIItem_Mg08_Card& booster = put(0, 4, kPebble);
    g.actorCell = 1;
    g.triggerMode = 0;
    begin(35);
    // One effect for each of side 0's two cards; the defender on side 1 gets none.
    EXPECT_EQ(runStep(&MiniGame08::stepAttackBoost), (Strings{"effect 11", "effect 11"}));
    EXPECT_EQ(booster.attack, 1);
    // The mark tells that the card was reached, since a boost of 0 leaves its attack unchanged.
    EXPECT_EQ(booster.bonuses.teamBoostMark, 1);
    EXPECT_EQ(survivor.attack, 4) << "its skill power is 0";
}

TEST_F(SkillSteps, TheAuraDecayStopsAtTheRowsAttack) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& aura = put(1, 0, kAuraCard);
    // Raised above its row so the decay has something to take: one run lowers the attack from 4 to
    // 3 and the aura counter from 2 to 1.
    aura.attack = 4;
    aura.bonuses.elementAuraAttack = 2;
    UIItem_Mg08_Card& plain = put(1, 1, kEmber);
    UIItem_Mg08_Card& dead = put(1, 2, kEmber, 0);
    UIItem_Mg08_Card& other = put(1, 3, kPebble, -1, 3);
    g.decaySide = 1;
    begin(36);
    // Two effects for four cards: the aura card and the living Ember. The card at 0 hp and the
    // Pebble are passed over.
    EXPECT_EQ(runStep(&MiniGame08::stepAuraDecay), (Strings{"effect 12", "effect 12"}));
    EXPECT_EQ(aura.attack, 3);
    EXPECT_EQ(aura.bonuses.elementAuraAttack, 1);
    EXPECT_EQ(plain.attack, 1) << "never below its row's";
    EXPECT_EQ(plain.bonuses.elementAuraAttack, -1) << "the counter may go below 0";
    EXPECT_EQ(dead.bonuses.elementAuraAttack, 0);
    EXPECT_EQ(other.attack, 3);
}

TEST_F(SkillSteps, AReviveTakesADiscardedUnitByChanceAndNeverASpellOrLeader) {
    MiniGame08& g = game();
    // The spell and the leaders are mixed in with the units, so a pick that counted them would
    // land on the wrong card. With three candidates, pick 1 must give Stone, although Stone is the
    // fourth card added.
    addListCard(0, 25, Mg08Location::Discarded);
    const std::int16_t units[3] = {kPebble, kStone, kThorn};
    for (const std::int16_t id : units) {
        addListCard(0, id, Mg08Location::Discarded);
        addListCard(0, kLeader, Mg08Location::Discarded);
    }
    UIItem_Mg08_Card& reviver = put(0, 0, 62);
    g.actorCell = 0;
    g.targetCell = 4;
    std::set<std::int16_t> picked;
    std::uint32_t from = 0;
    for (std::uint32_t pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        from = counterFor(3, pick, from);
        // Sets the counter again because the search has moved it, then starts the next search just
        // past the value used.
        setRandomCounter(from++);
        g.sides[0].mana = 5;
        reviver.skillReady = 1;
        put(0, 4, kBlank);
        // Sends the unit revived in the last round back to the discards. Without this the next
        // round would have two candidates, and a remainder modulo 3 would no longer name the
        // expected one.
        for (UIItem_Mg08_Card* card : g.playerCards) {
            if (card->location == Mg08Location::OnBoard) {
                card->location = Mg08Location::Discarded;
            }
        }
        begin(41);
        EXPECT_EQ(runStep(&MiniGame08::stepRevive), (Strings{"effect 10", "effect 7"}));
        EXPECT_EQ(g.selectedCardId, units[pick]);
        EXPECT_EQ(cell(0, 4).cardId, units[pick]);
        EXPECT_EQ(cell(0, 4).actState, Mg08ActState::Ready) << "a revived unit may act at once";
        EXPECT_EQ(g.sides[0].mana, 3) << "the skill's cost is paid";
        EXPECT_EQ(reviver.skillReady, 0);
        picked.insert(g.selectedCardId);
    }
    EXPECT_EQ(picked.size(), 3u);

    // Nobody discarded: nothing paid, the skill still ready.
    for (UIItem_Mg08_Card* card : g.playerCards) {
        if (card->data->isUnit()) {
            card->location = Mg08Location::OnBoard;
        }
    }
    g.sides[0].mana = 5;
    reviver.skillReady = 1;
    begin(41);
    EXPECT_TRUE(runStep(&MiniGame08::stepRevive, 1).empty());
    EXPECT_EQ(g.step, 13);
    EXPECT_EQ(g.sides[0].mana, 5);
    EXPECT_EQ(reviver.skillReady, 1);
    // The skill and the mana are kept, but the card's state still becomes Moved.
    EXPECT_EQ(reviver.actState, Mg08ActState::Moved);
}

TEST_F(SkillSteps, TheRouletteLandsAtOnceWhenItsFirstPickIsTheChosenCard) {
    MiniGame08& g = game();
    for (const std::int16_t id : {kPebble, kStone, kThorn}) {
        addListCard(0, id, Mg08Location::InHand);
    }
    put(1, 0, kPebble);
    g.actorCell = 0;
    g.handCursor = 2;
    g.randomDiscard = 0;
    // The chosen card is index 2, and the counter below makes the first random pick 2 as well, so
    // the roulette has no further cards to run through.
    g.selectedHandIndex = 2;
    setRandomCounter(counterFor(3, 2, 0, true));
    begin(43, 1);
    std::vector<std::int32_t> path;
    // Driven by hand so that each sub-step can be noted before it runs; the bound of 12 ends the
    // loop if the step never reaches nextStep.
    for (std::int32_t n = 0; n < 12 && g.step != g.nextStep; ++n) {
        path.push_back(g.subStep);
        g.stepDiscard();
    }
    EXPECT_EQ(path, (std::vector<std::int32_t>{0, 1, 5, 10, 11}));
    EXPECT_EQ(g.aiPlannedCard, 2);
    // The card lost is the chosen one; the hand keeps the other two first.
    std::int32_t cast = 0;
    for (const UIItem_Mg08_Card* card : g.playerCards) {
        cast += card->location == Mg08Location::Cast ? 1 : 0;
    }
    EXPECT_EQ(cast, 1);
    EXPECT_EQ(g.playerCards[2]->cardId, kThorn);
    EXPECT_EQ(g.playerCards[2]->location, Mg08Location::Cast);
    EXPECT_EQ(g.sides[0].handCount, 2);
}

TEST_F(SkillSteps, ADiscardAgainstAnEmptyHandIsSkipped) {
    MiniGame08& g = game();
    // The opponent owns a card, but it is in the deck, so the hand counts as empty.
    addListCard(1, kPebble, Mg08Location::InDeck);
    put(0, 0, kPebble);
    g.actorCell = 0;
    g.randomDiscard = 1;
    begin(43);
    EXPECT_TRUE(runStep(&MiniGame08::stepDiscard, 1).empty());
    EXPECT_EQ(g.step, 13);
    // Step 45 with an empty other hand ends after its row damage.
    put(0, 0, kQuake);
    put(1, 4, kPebble);
    g.targetCell = 4;
    // Cleared first, so the 1 found afterwards must come from the step itself.
    g.discardPending = 0;
    begin(45);
    const Strings record = runStep(&MiniGame08::stepRowDamageAndDiscard);
    EXPECT_EQ(g.discardPending, 1);
    EXPECT_EQ(cell(1, 4).hp, 0);
    EXPECT_FALSE(record.empty());
}

TEST_F(SkillSteps, EmpoweringReadiesACardAndRaisesIt) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& source = put(0, 5, 64);
    UIItem_Mg08_Card& target = put(0, 1, kPebble);
    // Done and still in its entry wait, the target could not act; empowering has to lift both.
    target.actState = Mg08ActState::Done;
    target.enteredWait = 1;
    g.actorCell = 5;
    g.targetCell = 1;
    begin(44);
    EXPECT_EQ(runStep(&MiniGame08::stepEmpower), (Strings{"effect 11"}));
    EXPECT_EQ(target.actState, Mg08ActState::Ready);
    // Marking the second action as used keeps the turn refresh from readying the card once more.
    EXPECT_EQ(target.secondActionUsed, 1);
    EXPECT_EQ(target.enteredWait, 0);
    // The source's power of 2 goes to both values: hp 3 + 2 gives 5 and attack 1 + 2 gives 3.
    EXPECT_EQ(target.hp, 5);
    EXPECT_EQ(target.attack, 3);
    EXPECT_EQ(target.bonuses.empowerHp, 2);
    EXPECT_EQ(source.skillReady, 0);
}

TEST_F(SkillSteps, TheLeaderAuraRaisesFiveCardsAndItsWithdrawalLeavesOneHp) {
    MiniGame08& g = game();
    std::vector<UIItem_Mg08_Card*> cards;
    for (std::int32_t n = 0; n < 5; ++n) {
        cards.push_back(&put(0, n, kPebble));
    }
    UIItem_Mg08_Card& leader = put(0, 5, kLowLeader, 8);
    UIItem_Mg08_Card& token = put(0, 6, kToken);
    // With triggerSide 1 the cards raised are those of side 0, the player's.
    g.triggerSide = 1;
    begin(57);
    // The parentheses make five copies of the text, one for each Pebble; the leader and the token
    // add none.
    EXPECT_EQ(runStep(&MiniGame08::stepLeaderAura), Strings(5, "effect 11"));
    for (const UIItem_Mg08_Card* card : cards) {
        EXPECT_EQ(card->hp, 5);
        EXPECT_EQ(card->attack, 3);
        EXPECT_EQ(card->bonuses.leaderAuraHp, 2);
    }
    EXPECT_EQ(leader.hp, 8) << "never card 46 itself";
    EXPECT_EQ(token.attack, 0);
    EXPECT_EQ(g.playerLeaderLowShown, 1);
    // Withdrawn: a wounded card keeps 1 hp.
    cards[0]->hp = 1;
    g.step = 57;
    // The withdrawal starts at sub-step 2, so begin, which resets the sub-step to 0, would raise
    // the cards again instead. The side and nextStep are still those set above.
    g.subStep = 2;
    EXPECT_EQ(runStep(&MiniGame08::stepLeaderAura), Strings(5, "effect 12"));
    // Taking back 2 from 1 hp would give -1, so the floor of 1 applies; an unhurt card goes from 5
    // back to 3.
    EXPECT_EQ(cards[0]->hp, 1);
    EXPECT_EQ(cards[1]->hp, 3);
    EXPECT_EQ(cards[1]->attack, 1);
    EXPECT_EQ(cards[1]->bonuses.leaderAuraAttack, 0);
    EXPECT_EQ(g.playerLeaderLowShown, 0);
}

TEST_F(SkillSteps, PlayRunsTheEffectStepsThroughTheMatchStep) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& frozen = put(0, 3, kPebble);
    frozen.frozenTurns = 2;
    g.targetCell = 3;
    begin(34);
    // Goes through stepMatch instead of calling the thaw directly, so it also checks that step 34
    // is dispatched to it. A single call is enough to clear the frozen turns and return to 13.
    EXPECT_EQ(g.stepMatch(0.04f), 0) << "the match goes on";
    EXPECT_EQ(frozen.frozenTurns, 0);
    EXPECT_EQ(g.step, 13);
}

}  // namespace
