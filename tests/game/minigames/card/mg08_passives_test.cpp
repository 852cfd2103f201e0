// The passive abilities on the fixture board: the entry rules (card 23's
// element aura, row auras, neighbour boosts, guards, the leader-46 aura,
// card 22's front row), the board's re-evaluation after a move, the passes
// over dead and surviving units, and the dispatch of every skill and spell
// kind to its step.
#include <gtest/gtest.h>

#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

// Skill kind k on card 100 + k, spell kind k on card 140 + k.
constexpr std::int16_t kSkillCards = 100;
// Skill cards take ids 100 to 127 and spell cards 140 to 157, so the two ranges stay apart as long
// as there are fewer than 41 skill kinds.
constexpr std::int16_t kSpellCards = 140;

// Adds one card for each skill and spell kind to the table, so the two dispatch tests at the end
// can start any kind by its id. The other tests use the named cards and build their boards with
// enter() and swapCells().
class Passives : public BoardTest {
protected:
    std::vector<TblTool::Row> extraRows() const override {
        std::vector<TblTool::Row> rows;
        // The inclusive bounds give 28 skill kinds and, below, 18 spell kinds. They must agree
        // with rows[28] and steps[18] in the dispatch tests. The skill cost of 2 is what takes the
        // mana there from 5 to 3.
        for (N kind = 0; kind <= 27; ++kind) {
            rows.push_back(unitRow({.id = kSkillCards + kind, .skillKind = kind, .skillCost = 2, .skillPower = 1}));
        }
        for (N kind = 0; kind <= 17; ++kind) {
            rows.push_back(unitRow({.id = kSpellCards + kind, .attack = 0, .hp = 0, .kind = 1, .spellKind = kind}));
        }
        return rows;
    }
    // Puts the card and runs its entry rules.
    UIItem_Mg08_Card& enter(std::int32_t side, std::int32_t index, std::int16_t id) {
        // The card has to be in its cell before the rules run, because applyEntryPassives is given
        // only the side and the cell. Tests that need to change the card before it enters call put
        // and applyEntryPassives themselves.
        UIItem_Mg08_Card& card = put(side, index, id);
        game().applyEntryPassives(side, index);
        return card;
    }
    // Moves a card to another cell of its board as a swap of the two cells.
    void swapCells(std::int32_t side, std::uint32_t a, std::uint32_t b) {
        // Only the cells change hands; no rule runs until the test calls reapplyBoardAuras. A
        // reference taken before the swap goes on following its card, which the test of card 22
        // relies on.
        MiniGame08::CardList& cells = game().cellsOf(side);
        std::swap(cells[a], cells[b]);
    }
};

TEST_F(Passives, CardTwentyThreeGivesTheElementAuraAndTakesItFromOthers) {
    UIItem_Mg08_Card& emberA = enter(0, 0, kEmber);
    UIItem_Mg08_Card& emberB = enter(0, 1, kEmber);
    UIItem_Mg08_Card& pebble = enter(0, 2, kPebble);
    (void)takeEffects();
    // The three effects expected below are the two embers, 1 + 1 = 2 each, and the entering card
    // itself. The effects of the earlier entries were taken out just before, so they are not
    // counted here.
    UIItem_Mg08_Card& first = enter(0, 4, kAuraCard);
    EXPECT_EQ(emberA.attack, 2);
    EXPECT_EQ(emberB.attack, 2);
    EXPECT_EQ(first.attack, 3);
    EXPECT_EQ(pebble.attack, 1) << "not of element 3";
    EXPECT_EQ(takeEffectIndexes(), (std::vector<std::int32_t>{11, 11, 11}));
    // A second card 23: +1 to all, itself included, and +1 for the first.
    UIItem_Mg08_Card& second = enter(0, 5, kAuraCard);
    EXPECT_EQ(emberA.attack, 3);
    EXPECT_EQ(first.attack, 4);
    EXPECT_EQ(second.attack, 4);
    // The counter holds the total received, one point for each card 23 on the board, the card's
    // own included.
    EXPECT_EQ(second.bonuses.elementAuraAttack, 2);
    // An element-3 card entering beside two cards 23 gains +2.
    UIItem_Mg08_Card& late = enter(0, 3, kEmber);
    EXPECT_EQ(late.attack, 3);
    EXPECT_EQ(late.bonuses.elementAuraAttack, 2);
    EXPECT_EQ(late.status->attackRaised, 1) << "the face marks the raised attack";
    // The other board is not touched.
    UIItem_Mg08_Card& theirs = enter(1, 0, kEmber);
    EXPECT_EQ(theirs.attack, 1);
}

TEST_F(Passives, RowAurasAddUpAndStayInTheirRow) {
    UIItem_Mg08_Card& a = enter(0, 0, kBannerman);
    UIItem_Mg08_Card& b = enter(0, 1, kBannerman);
    UIItem_Mg08_Card& third = enter(0, 2, kPebble);
    UIItem_Mg08_Card& back = enter(0, 4, kPebble);
    EXPECT_EQ(a.hp, 4);
    EXPECT_EQ(b.hp, 4);
    // A pebble has 3 hp, and the two aura cards already in the row add one each: 3 + 1 + 1 = 5.
    // Cells 0 to 3 are the front row and 4 to 6 the back row, so the pebble in cell 4 stays at 3.
    EXPECT_EQ(third.hp, 5);
    EXPECT_EQ(third.bonuses.rowAuraHp, 2);
    EXPECT_EQ(back.hp, 3) << "another row";
    // The ceiling rises with the aura, so a boosted card at 5 counts as full.
    EXPECT_EQ(third.hpCeiling(), 5);
}

TEST_F(Passives, NeighbourBoostsComeFromTheFirstNeighbourOnEntryAndFromBothAfterAMove) {
    enter(0, 0, kDrummer);
    enter(0, 2, kDrummerB);
    UIItem_Mg08_Card& between = enter(0, 1, kPebble);
    // The drummer in cell 0 gives 2 and the one in cell 2 gives 3. On entry only the first is
    // taken, hence 3 + 2 and a counter of 2.
    EXPECT_EQ(between.hp, 3 + 2);
    EXPECT_EQ(between.attack, 1 + 2);
    EXPECT_EQ(between.bonuses.neighbourHp, 2);
    // A move elsewhere on the board re-evaluates it: both amounts, the
    // counters holding the second.
    enter(0, 4, kPebble);
    // Cells 4 and 6 are away from the drummers, so the change in the middle card comes from the
    // re-evaluation and not from the move itself.
    swapCells(0, 4, 6);
    (void)takeEffects();
    game().reapplyBoardAuras(0);
    EXPECT_EQ(between.hp, 3 + 2 + 3);
    EXPECT_EQ(between.attack, 1 + 2 + 3);
    EXPECT_EQ(between.bonuses.neighbourHp, 3);
    EXPECT_EQ(between.bonuses.neighbourAttack, 3);
    EXPECT_EQ(takeEffectIndexes(), (std::vector<std::int32_t>{11})) << "only the boosted card rose";
}

TEST_F(Passives, ReEvaluationNeverTakesHpOrAttackBelowOne) {
    enter(0, 0, kDrummerB);
    UIItem_Mg08_Card& boosted = enter(0, 1, kPebble);
    ASSERT_EQ(boosted.hp, 6);
    // Wounded to 2 and the drummer gone: the boost is taken back, to 1.
    boosted.hp = 2;
    // The blank is put straight into the cell and no death is resolved, so the boost of 3 is still
    // on the neighbour when the re-evaluation starts.
    put(0, 0, kBlank);
    game().reapplyBoardAuras(0);
    // Taking 3 from 2 would leave -1, so the floor of 1 applies. The attack gets to 1 without it:
    // 1 + 3 - 3.
    EXPECT_EQ(boosted.hp, 1);
    EXPECT_EQ(boosted.attack, 1);
    EXPECT_EQ(boosted.bonuses.neighbourHp, 0);
    EXPECT_EQ(takeEffects().back().index, 12) << "a value fell";
}

TEST_F(Passives, GuardsGoToNeighboursButNotToOtherGuardGivers) {
    enter(0, 1, kWarden);
    UIItem_Mg08_Card& guarded = enter(0, 2, kPebble);
    EXPECT_EQ(guarded.guarded, 1) << "placed beside a guard giver";
    UIItem_Mg08_Card& keeper = enter(0, 0, kKeeper);
    EXPECT_EQ(keeper.guarded, 0);
    EXPECT_EQ(cell(0, 1).guarded, 0) << "a guard giver is not guarded by another";
    // A guard giver entering guards the card already there.
    UIItem_Mg08_Card& back = enter(0, 5, kPebble);
    // Cell 5 lies behind the guard giver in cell 1 and is still unguarded: guards reach sideways
    // within a row, not from front to back. It takes a giver in cell 6 to guard it.
    EXPECT_EQ(back.guarded, 0);
    enter(0, 6, kWarden);
    EXPECT_EQ(back.guarded, 1);
    // Re-evaluation gives the guards again from scratch.
    game().reapplyBoardAuras(0);
    EXPECT_EQ(guarded.guarded, 1);
    EXPECT_EQ(back.guarded, 1);
    EXPECT_EQ(keeper.guarded, 0);
}

TEST_F(Passives, TheLeaderAuraIsGivenOnEntryWhileItStands) {
    // The flag is set by hand instead of wounding a leader. It stands for the player's side alone,
    // so a pebble entering there goes from 3 hp and 1 attack to 5 and 3, while the same card on
    // board 1 keeps its own values.
    game().playerLeaderLowShown = 1;
    UIItem_Mg08_Card& card = enter(0, 0, kPebble);
    EXPECT_EQ(card.hp, 5);
    EXPECT_EQ(card.attack, 3);
    EXPECT_EQ(card.bonuses.leaderAuraHp, 2);
    UIItem_Mg08_Card& theirs = enter(1, 0, kPebble);
    EXPECT_EQ(theirs.hp, 3) << "the opponent's aura is not on";
}

TEST_F(Passives, EntrySetsTheWaitTheSecondActionAndTheState) {
    const struct {
        std::int16_t id;
        std::int16_t frozen;
        Mg08ActState state;
        std::int16_t wait;
        std::int16_t twice;
        std::uint8_t skillReady;
    } cases[] = {{kPebble, 0, Mg08ActState::Entered, 1, 0, 0},  {kQuick, 0, Mg08ActState::Ready, 0, 1, 0},
                 {kActsTwice, 0, Mg08ActState::Entered, 1, 1, 0}, {kLeader, 0, Mg08ActState::Ready, 0, 0, 1},
                 {kPebble, 2, Mg08ActState::Frozen, 1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        UIItem_Mg08_Card& card = put(0, 3, c.id);
        // The frozen turns must be on the card before the entry rules run, since they decide the
        // state. The last case shows that Frozen takes the place of Entered while the wait is
        // still 1.
        card.frozenTurns = c.frozen;
        game().applyEntryPassives(0, 3);
        EXPECT_EQ(card.actState, c.state);
        EXPECT_EQ(card.enteredWait, c.wait);
        EXPECT_EQ(card.actsTwice, c.twice);
        EXPECT_EQ(card.skillReady, c.skillReady) << "a card without a skill has none ready";
    }
    // The blank and the token take no entry rules.
    UIItem_Mg08_Card& token = put(0, 1, kToken);
    game().applyEntryPassives(0, 1);
    EXPECT_EQ(token.actState, Mg08ActState::None);
}

TEST_F(Passives, CardTwentyTwoTakesItsBonusByItsRow) {
    UIItem_Mg08_Card& card = enter(0, 2, kFrontRow);
    EXPECT_EQ(card.attack, 5);
    EXPECT_EQ(takeEffectIndexes(), (std::vector<std::int32_t>{11}));
    // Cell 2 is in front and cell 5 behind, so the bonus of 2 is taken back on the way out, 5 to
    // 3, and given again on the way in. Each effect check also empties the list, so each sees one
    // change only.
    swapCells(0, 2, 5);
    game().reapplyBoardAuras(0);
    EXPECT_EQ(card.attack, 3);
    EXPECT_EQ(card.bonuses.frontRowBonus, 0);
    EXPECT_EQ(takeEffectIndexes(), (std::vector<std::int32_t>{12}));
    swapCells(0, 2, 5);
    game().reapplyBoardAuras(0);
    EXPECT_EQ(card.attack, 5);
    EXPECT_EQ(takeEffectIndexes(), (std::vector<std::int32_t>{11}));
    // Entering a back cell gives nothing.
    UIItem_Mg08_Card& back = enter(1, 4, kFrontRow);
    EXPECT_EQ(back.attack, 3);
}

TEST_F(Passives, ADeadGuardGiverUnguardsOnlyNeighboursWithoutAnotherGuard) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& left = enter(0, 0, kPebble);
    UIItem_Mg08_Card& warden = enter(0, 1, kWarden);
    UIItem_Mg08_Card& middle = enter(0, 2, kPebble);
    // The keeper in cell 3 is the second guard of cell 2, while cell 0 has the warden alone. That
    // is why the same death unguards one neighbour and not the other.
    enter(0, 3, kKeeper);
    ASSERT_EQ(left.guarded, 1);
    ASSERT_EQ(middle.guarded, 1);
    warden.hp = 0;
    // The pass works from these counts, so they have to be filled after the hp is set to 0 and
    // before resolveDeathTriggers is called.
    g.playerDeadCount = static_cast<std::int16_t>(g.countDeadUnits(0));
    g.enemyDeadCount = static_cast<std::int16_t>(g.countDeadUnits(1));
    ASSERT_EQ(g.playerDeadCount, 1);
    g.skipSurvivorCheck = 1;
    EXPECT_TRUE(g.resolveDeathTriggers());
    EXPECT_EQ(left.guarded, 0);
    EXPECT_EQ(middle.guarded, 1) << "the keeper on its far side still guards it";
    EXPECT_EQ(warden.triggerDone, 1);
    EXPECT_EQ(g.playerDeadCount, 0);
}

TEST_F(Passives, ADeadRowAuraTakesItsPointBackNeverBelowOne) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& aura = enter(1, 4, kBannerman);
    UIItem_Mg08_Card& full = enter(1, 5, kPebble);
    UIItem_Mg08_Card& wounded = enter(1, 6, kPebble);
    // The aura had raised this card to 4. At 1 hp, taking the point back would kill it, so it
    // stays at 1, yet it still shows the falling effect: two effects for two cards.
    wounded.hp = 1;
    (void)takeEffects();
    aura.hp = 0;
    g.enemyDeadCount = static_cast<std::int16_t>(g.countDeadUnits(1));
    g.skipSurvivorCheck = 1;
    EXPECT_TRUE(g.resolveDeathTriggers());
    EXPECT_EQ(full.hp, 3);
    EXPECT_EQ(full.bonuses.rowAuraHp, 0);
    EXPECT_EQ(wounded.hp, 1);
    EXPECT_EQ(takeEffectIndexes(), (std::vector<std::int32_t>{12, 12}));
}

TEST_F(Passives, ADeathThatDrawsOrDecaysHandsOverAndIsCalledAgain) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& herald = enter(1, 0, kHerald);
    UIItem_Mg08_Card& decayer = enter(1, 1, kDecayer);
    herald.hp = 0;
    decayer.hp = 0;
    // Set so that the first call can be seen to clear it.
    g.enemyLostUnit = 1;
    g.enemyDeadCount = static_cast<std::int16_t>(g.countDeadUnits(1));
    g.skipSurvivorCheck = 1;
    (void)takeEffects();
    // False means that a step was started and the pass is not finished. The caller runs that step
    // and calls again; triggerDone keeps a card already handled from starting twice. Here it takes
    // three calls: the draw, the decay, then true.
    EXPECT_FALSE(g.resolveDeathTriggers());
    EXPECT_EQ(g.step, 21);
    EXPECT_EQ(g.drawSide, 1);
    EXPECT_EQ(g.drawMode, 0);
    EXPECT_EQ(g.enemyLostUnit, 0);
    EXPECT_EQ(takeEffectIndexes(), (std::vector<std::int32_t>{28}));
    // Again after the draw: the decay of the next dead card.
    EXPECT_FALSE(g.resolveDeathTriggers());
    EXPECT_EQ(g.step, 36);
    EXPECT_EQ(g.decaySide, 1);
    EXPECT_TRUE(g.resolveDeathTriggers());
    // Nothing dead: true at once.
    g.skipSurvivorCheck = 0;
    EXPECT_TRUE(g.resolveDeathTriggers());
}

TEST_F(Passives, ADeadCardThatIsNoUnitDoesNotHoldThePassForever) {
    MiniGame08& g = game();
    // A token at hp 0 is counted as dead but is never a candidate.
    put(1, 2, kToken, 0);
    put(1, 3, kPebble, 0);
    g.enemyDeadCount = static_cast<std::int16_t>(g.countDeadUnits(1));
    // Both cards are counted but only the pebble can be handled, which would leave the count at 1.
    // The pass must still finish and bring it to 0.
    ASSERT_EQ(g.enemyDeadCount, 2);
    g.skipSurvivorCheck = 1;
    g.step = g.nextStep = 13;
    EXPECT_TRUE(g.resolveDeathTriggers());
    EXPECT_EQ(g.enemyDeadCount, 0);
    EXPECT_EQ(cell(1, 3).triggerDone, 1);
}

TEST_F(Passives, ASurvivorOfAnExchangeThatKilledStartsItsBoost) {
    MiniGame08& g = game();
    g.side = 0;
    g.actorCell = 0;
    g.targetCell = 1;
    UIItem_Mg08_Card& attacker = put(0, 0, kPebble);
    UIItem_Mg08_Card& survivor = put(1, 1, kSurvivor);
    attacker.hp = 0;
    g.playerDeadCount = 1;
    g.enemyDeadCount = 0;
    EXPECT_FALSE(g.checkSurvivorTrigger());
    EXPECT_EQ(g.step, 35);
    // This is the acting side, not the board the survivor stands on, which is board 1. The mode
    // tells the two apart: 2 when the survivor was the target, 3 when it was the actor.
    EXPECT_EQ(g.triggerSide, 0);
    EXPECT_EQ(g.triggerMode, 2) << "it was the target";
    EXPECT_EQ(survivor.triggerDone, 1);
    EXPECT_TRUE(g.checkSurvivorTrigger()) << "handled once";
    // As the attacker of the opponent's turn.
    survivor.triggerDone = 0;
    // The same two cards with the roles exchanged: the survivor in cell 1 of board 1 is now the
    // actor and the fallen pebble the target.
    g.side = 1;
    g.actorCell = 1;
    g.targetCell = 0;
    EXPECT_FALSE(g.checkSurvivorTrigger());
    EXPECT_EQ(g.triggerMode, 3);
    // Both fell: neither qualifies.
    survivor.triggerDone = 0;
    survivor.hp = 0;
    EXPECT_TRUE(g.checkSurvivorTrigger());
}

TEST_F(Passives, EverySkillKindStartsItsStep) {
    struct Row {
        std::int32_t step;  // -1: unchanged
        bool pays;
        std::int16_t attackKind;
        std::int16_t drawMode;  // -1: not set
        std::int16_t randomDiscard;
    };
    // Indexed by skill kind. Kinds 0 and 27 start no step and cost nothing, but the fields below
    // are still reset for them.
    const Row rows[28] = {
        {-1, false, 0, -1, 0}, {37, true, 0, -1, 0},  {35, true, 0, -1, 0},  {21, true, 0, 2, 0},
        {31, true, 1, -1, 0},  {41, false, 0, -1, 0}, {32, false, 0, -1, 0}, {31, false, 2, -1, 0},
        {33, false, 0, -1, 0}, {32, false, 0, -1, 0}, {33, false, 0, -1, 0}, {31, false, 1, -1, 0},
        {31, false, 3, -1, 0}, {31, false, 2, -1, 0}, {31, false, 1, -1, 0}, {34, false, 0, -1, 0},
        {31, false, 1, -1, 0}, {31, false, 2, -1, 0}, {32, false, 0, -1, 0}, {31, false, 2, -1, 0},
        {21, true, 0, 1, 0},   {45, true, 2, -1, 1},  {42, true, 0, 0, 0},   {43, true, 0, -1, 0},
        {44, true, 0, -1, 0},  {33, true, 0, -1, 0},  {31, true, 3, -1, 0},  {-1, false, 0, -1, 0},
    };
    MiniGame08& g = game();
    for (std::int16_t kind = 0; kind < 28; ++kind) {
        SCOPED_TRACE(kind);
        const Row& row = rows[kind];
        for (std::int16_t s = 0; s < 2; ++s) {
            g.side = s;
            g.actorCell = 2;
            put(s, 2, static_cast<std::int16_t>(kSkillCards + kind));
            g.sides[s].mana = 5;
            // 77 and 9 are marks that no row expects. A step still at 77 was left alone, and a 9
            // left in one of the other fields would mean that startSkill did not reset it.
            g.step = 77;
            g.attackKind = 9;
            g.drawMode = 9;
            g.randomDiscard = 9;
            g.startSkill();
            EXPECT_EQ(g.step, row.step < 0 ? 77 : row.step);
            EXPECT_EQ(g.sides[s].mana, row.pays ? 3 : 5);
            EXPECT_EQ(g.nextStep, s == 0 ? 13 : 19);
            EXPECT_EQ(g.attackKind, row.attackKind);
            // A kind that draws nothing must leave 0 here, not the 9 set above. Kind 22 has 0 as
            // its real mode, so for it only the draw side, on the opponent's turn, shows that the
            // draw was set up.
            EXPECT_EQ(g.drawMode, row.drawMode < 0 ? 0 : row.drawMode);
            EXPECT_EQ(g.drawSide, row.drawMode < 0 ? 0 : s);
            EXPECT_EQ(g.randomDiscard, row.randomDiscard);
            EXPECT_EQ(g.subStep, 0);
        }
    }
}

TEST_F(Passives, EverySpellKindStartsItsStep) {
    // Indexed by spell kind. Kinds 0, 7 to 11 and 17 start no step, but the return step and the
    // sub-step are still set for them.
    const std::int32_t steps[18] = {-1, 46, 47, 48, 49, 50, 51, -1, -1, -1, -1, -1, 52, 53, 54, 55, 56, -1};
    MiniGame08& g = game();
    for (std::int16_t kind = 0; kind < 18; ++kind) {
        for (std::int16_t s = 0; s < 2; ++s) {
            g.side = s;
            // A spell is found by the selected card id, so unlike the skill test nothing is put on
            // the board.
            g.selectedCardId = static_cast<std::int16_t>(kSpellCards + kind);
            g.step = 77;
            g.subStep = 4;
            g.startSpell();
            EXPECT_EQ(g.step, steps[kind] < 0 ? 77 : steps[kind]) << kind;
            EXPECT_EQ(g.nextStep, s == 0 ? 13 : 19);
            EXPECT_EQ(g.subStep, 0);
        }
    }
}

}  // namespace
