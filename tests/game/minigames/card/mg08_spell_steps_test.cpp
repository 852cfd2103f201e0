// The spell steps on the fixture board, run by the step driver: their
// amounts from the fixed spell rows and the leaders that switch them, the
// barriers and guards they meet, the return to the hand with the auras
// withdrawn, the halved cost, the mended heal of spell 2, and the
// opponent's cast presentation with its prompt.
#include <gtest/gtest.h>

#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

using Strings = std::vector<std::string>;

constexpr std::int16_t kHealAll = 70;
constexpr std::int16_t kGrow = 71;
constexpr std::int16_t kReturn = 72;
constexpr std::int16_t kHalve = 73;
constexpr std::int16_t kWater = 74;

// The handler of a spell step.
using Handler = void (MiniGame08::*)();
// The table is indexed by step - 46, so its order is that of the step numbers: 46 is
// stepSpellGrow, 54 stepSpellReturn, 56 stepSpellRowStrike. A new step needs its entry at the
// matching place and a new upper bound in the return.
Handler handlerOf(std::int32_t step) {
    static const Handler handlers[] = {
        &MiniGame08::stepSpellGrow,      &MiniGame08::stepSpellHealAll,     &MiniGame08::stepSpellFortify,
        &MiniGame08::stepSpellFreeze,    &MiniGame08::stepSpellStrike,      &MiniGame08::stepSpellElementWave,
        &MiniGame08::stepSpellSharpen,   &MiniGame08::stepSpellBarrier,     &MiniGame08::stepSpellReturn,
        &MiniGame08::stepSpellHalveCost, &MiniGame08::stepSpellRowStrike};
    return step >= 46 && step <= 56 ? handlers[step - 46] : nullptr;
}

// Each test puts its cards on the board, calls cast() to start the spell, then run() to drive the
// handler of the step cast() left. The strings that come back record what was shown, in order.
class SpellSteps : public BoardTest {
protected:
    std::vector<TblTool::Row> extraRows() const override {
        return {unitRow({.id = kHealAll, .attack = 0, .hp = 0, .kind = 1, .spellKind = 2, .spellPower = 2, .spellPower2 = 4}),
                unitRow({.id = kGrow, .attack = 0, .hp = 0, .kind = 1, .spellKind = 1}),
                unitRow({.id = kReturn, .attack = 0, .hp = 0, .kind = 1, .spellKind = 14}),
                unitRow({.id = kHalve, .attack = 0, .hp = 0, .kind = 1, .spellKind = 15}),
                unitRow({.id = kWater, .element = 2, .attack = 1, .hp = 3})};
    }
    // The spell card in the caster's hand under the cursor, aimed at the
    // target cell; the step started as the dispatcher starts it.
    void cast(std::int16_t spell, std::int16_t targetCell, std::int16_t side = 0) {
        MiniGame08& g = game();
        g.side = side;
        m_cast = &addListCard(side, spell, Mg08Location::InHand);
        // Taken after addListCard, so the count includes the new card; the last index finds it
        // only because the card went to the end of the list.
        g.handCursor = static_cast<std::int16_t>(g.cardsOf(side).count() - 1);
        g.selectedCardId = spell;
        g.targetCell = targetCell;
        // The side, cursor, card and target must be in place before this call; run() looks up the
        // step it leaves in the game.
        g.startSpell();
    }
    Strings run() {
        const Handler handler = handlerOf(game().step);
        // A step without a handler fails the test here and yields an empty list, so a null pointer
        // never reaches runStep.
        EXPECT_NE(handler, nullptr) << game().step;
        return handler != nullptr ? runStep(handler) : Strings{};
    }
    // List entry of the latest cast(), overwritten by the next one; the fixture only points at it.
    UIItem_Mg08_Card* m_cast = nullptr;
};

TEST_F(SpellSteps, HalvingACostRoundsUp) {
    const struct {
        std::int16_t cost, halved;
    } cases[] = {{5, 3}, {1, 1}, {0, 0}, {8, 4}};
    // Odd costs round up: 5 gives 3 where integer division gives 2, and 1 stays 1, so only a cost
    // of 0 ends at 0.
    for (const auto& c : cases) {
        cast(kHalve, 0);
        // Set between cast() and run(), so the handler has to halve the card's current cost, not
        // the one in its row.
        m_cast->cost = c.cost;
        EXPECT_EQ(run(), (Strings{"effect 13", "effect 2"}));
        EXPECT_EQ(m_cast->cost, c.halved) << c.cost;
        EXPECT_EQ(m_cast->costHalved, 1);
        EXPECT_EQ(m_cast->status->liveCost, c.halved);
    }
}

TEST_F(SpellSteps, FreezingLastsLongerUnderLeader40) {
    MiniGame08& g = game();
    for (const std::int16_t leader : {std::int16_t{kLeader}, std::int16_t{40}}) {
        g.sides[0].leaderId = leader;
        UIItem_Mg08_Card& target = put(1, 2, kPebble);
        cast(26, 2);
        (void)run();
        EXPECT_EQ(target.frozenTurns, leader == 40 ? 2 : 1);
        EXPECT_EQ(target.status->frozenTurns, target.frozenTurns);
        EXPECT_EQ(target.actState, Mg08ActState::Frozen);
    }
}

TEST_F(SpellSteps, AStrikeUsesUpABarrierOrHitsForItsAmount) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& shielded = put(1, 1, kStriker);
    shielded.barrier = 1;
    cast(27, 1);
    EXPECT_EQ(run(), (Strings{"effect 13", "effect 27"})) << "no strike effect";
    EXPECT_EQ(shielded.hp, 6);
    EXPECT_EQ(shielded.barrier, 0);
    // Leader 45 strikes for the second power.
    g.sides[0].leaderId = 45;
    // Strikes the same card, which the first cast left at 6 hp without its barrier: 6 less 5
    // leaves 1. The order of the two casts matters.
    cast(27, 1);
    EXPECT_EQ(run(), (Strings{"effect 13", "effect 17", "number 1:1 5", "hide 1:1"}));
    EXPECT_EQ(shielded.hp, 1);
}

TEST_F(SpellSteps, TheElementWaveRaisesElementOneAndStrikesTheOthers) {
    UIItem_Mg08_Card& own = put(0, 0, kGuardPost);
    UIItem_Mg08_Card& theirsOne = put(1, 0, kGuardPost);
    UIItem_Mg08_Card& theirsZero = put(1, 1, kStriker);
    UIItem_Mg08_Card& neutral = put(1, 2, kPebble);
    UIItem_Mg08_Card& shielded = put(1, 3, kEmber);
    shielded.barrier = 1;
    cast(28, 0);
    const Strings record = run();
    // Element 1 rises from 4 to 5 on both sides, so the wave goes by element and not by owner;
    // waveHp keeps the 1 that was added.
    EXPECT_EQ(own.hp, 5);
    EXPECT_EQ(own.attack, 4);
    EXPECT_EQ(own.bonuses.waveHp, 1);
    EXPECT_EQ(theirsOne.hp, 5) << "raised, never struck";
    EXPECT_EQ(theirsZero.hp, 5);
    EXPECT_EQ(neutral.hp, 3);
    // The barrier takes the hit and is used up, with effect 27 in place of a number. Only cell 1
    // shows a number, 6 hp falling to 5; kPebble is neither raised nor struck.
    EXPECT_EQ(shielded.hp, 3);
    EXPECT_EQ(shielded.barrier, 0);
    EXPECT_EQ(record, (Strings{"effect 13", "effect 18", "effect 27", "number 1:1 1", "hide 1:1"}));
}

TEST_F(SpellSteps, ARowStrikeSparesABarrierWithoutUsingItUp) {
    UIItem_Mg08_Card& left = put(1, 4, kPebble);
    UIItem_Mg08_Card& middle = put(1, 5, kPebble);
    middle.barrier = 1;
    UIItem_Mg08_Card& right = put(1, 6, kStone);
    UIItem_Mg08_Card& front = put(1, 0, kPebble);
    // Aimed at cell 5, the strike reaches cells 4 and 6 as well, but not cell 0 in the other row.
    cast(33, 5);
    const Strings record = run();
    EXPECT_EQ(left.hp, 1);
    EXPECT_EQ(right.hp, 3);
    EXPECT_EQ(middle.hp, 3);
    EXPECT_EQ(middle.barrier, 1);
    EXPECT_EQ(front.hp, 3);
    EXPECT_EQ(record, (Strings{"effect 13", "effect 25", "number 1:4 2", "number 1:6 2", "hide 1:4", "hide 1:6"}));
}

TEST_F(SpellSteps, SharpenAndBarrierFollowTheTargetsElement) {
    UIItem_Mg08_Card& earth = put(0, 0, kPebble);
    cast(29, 0);
    (void)run();
    EXPECT_EQ(earth.attack, 2) << "spell power";
    EXPECT_EQ(earth.bonuses.sharpenMark, 1);
    // An element-2 card: the second power.
    UIItem_Mg08_Card& two = put(0, 1, kWater);
    cast(29, 1);
    (void)run();
    // The row's attack of 1 plus a second power of 2.
    EXPECT_EQ(two.attack, 3);
    // The barrier spell gives element 0 hp as well.
    UIItem_Mg08_Card& zero = put(0, 2, kStriker);
    cast(30, 2);
    EXPECT_EQ(run(), (Strings{"effect 13", "effect 20"}));
    EXPECT_EQ(zero.barrier, 1);
    EXPECT_EQ(zero.status->barrier, 1);
    // 6 hp plus 2, with the added part recorded in barrierHp.
    EXPECT_EQ(zero.hp, 8);
    EXPECT_EQ(zero.bonuses.barrierHp, 2);
}

TEST_F(SpellSteps, AReturnedCardWithdrawsItsAurasAndGoesBackToItsHand) {
    MiniGame08& g = game();
    // A guard giver: its right neighbour is also beside another guard giver.
    UIItem_Mg08_Card& lone = put(1, 0, kPebble);
    put(1, 1, kWarden);
    UIItem_Mg08_Card& between = put(1, 2, kPebble);
    put(1, 3, kKeeper);
    lone.guarded = between.guarded = 1;
    // The board cell and the list entry are separate objects: the step has to blank the one and
    // set the other back to InHand.
    UIItem_Mg08_Card& wardenEntry = addListCard(1, kWarden, Mg08Location::OnBoard);
    cast(kReturn, 1);
    EXPECT_EQ(run(), (Strings{"effect 13", "effect 21"}));
    EXPECT_TRUE(cell(1, 1).isBlank());
    EXPECT_EQ(lone.guarded, 0);
    EXPECT_EQ(between.guarded, 1);
    EXPECT_EQ(wardenEntry.location, Mg08Location::InHand);
    EXPECT_EQ(g.step, 13);
    // Passive 16: the card goes back, then the decay runs.
    put(1, 4, kDecayer);
    UIItem_Mg08_Card& ember = put(1, 5, kEmber, -1, 3);
    UIItem_Mg08_Card& decayerEntry = addListCard(1, kDecayer, Mg08Location::OnBoard);
    cast(kReturn, 4);
    // Called directly because this return goes on to step 36 instead of ending at 13, and
    // handlerOf does not cover step 36.
    for (std::int32_t n = 0; n < 3; ++n) {
        g.stepSpellReturn();
    }
    EXPECT_EQ(decayerEntry.location, Mg08Location::InHand);
    EXPECT_EQ(g.step, 36);
    EXPECT_EQ(g.decaySide, 1);
    EXPECT_EQ(runStep(&MiniGame08::stepAuraDecay), (Strings{"effect 12"}));
    EXPECT_EQ(ember.attack, 2);
    EXPECT_EQ(g.step, 13);
}

TEST_F(SpellSteps, SpellTwoHealsEveryOwnCardUpToItsCeiling) {
    UIItem_Mg08_Card& wounded = put(0, 0, kStriker, 1);
    UIItem_Mg08_Card& fire = put(0, 1, kEmber, 1);
    UIItem_Mg08_Card& full = put(0, 2, kPebble);
    UIItem_Mg08_Card& theirs = put(1, 0, kPebble, 1);
    cast(kHealAll, 0);
    EXPECT_EQ(run(), (Strings{"effect 13", "effect 3", "effect 3", "effect 3"}));
    // 1 plus the first power 2 is 3. For the element 3 card, 1 plus 4 would be 5 and is cut to 3.
    EXPECT_EQ(wounded.hp, 3);
    EXPECT_EQ(fire.hp, 3) << "element 3 takes the second power, up to its ceiling";
    EXPECT_EQ(full.hp, 3);
    EXPECT_EQ(theirs.hp, 1);
    EXPECT_EQ(game().step, 13) << "the step ends";
}

TEST_F(SpellSteps, GrowthRaisesTheCardAndTheManaCeiling) {
    MiniGame08& g = game();
    UIItem_Mg08_Card& target = put(0, 3, kBolt);
    target.skillReady = 0;
    // At 10 the ceiling is not raised further, yet mana still goes from 8 to 9.
    g.sides[0].maxMana = 10;
    g.sides[0].mana = 8;
    cast(kGrow, 3);
    const Strings record = run();
    EXPECT_EQ(target.hp, 5);
    EXPECT_EQ(target.attack, 2);
    EXPECT_EQ(target.skillReady, 1);
    EXPECT_EQ(g.sides[0].maxMana, 10);
    EXPECT_EQ(g.sides[0].mana, 9);
    ASSERT_FALSE(record.empty());
    EXPECT_EQ(record.back(), "effect 14");
}

TEST_F(SpellSteps, TheOpponentsCastTurnsItsCardUpUnderAPrompt) {
    MiniGame08& g = game();
    for (const std::int16_t spell : {std::int16_t{25}, kHalve}) {
        put(1, 2, kPebble);
        cast(spell, 2, 1);
        // Cleared on each pass, so the second spell cannot pass on the prompt the first one left.
        g.promptKind = -1;
        std::vector<std::int32_t> path;
        // Ends when the step reaches nextStep; the limit of 10 stops a handler that never gets
        // there.
        for (std::int32_t n = 0; n < 10 && g.step != g.nextStep; ++n) {
            path.push_back(g.subStep);
            (g.*handlerOf(g.step))();
            if (n == 0) {
                EXPECT_EQ(g.promptKind, spell == kHalve ? 42 : 41);
                EXPECT_FLOAT_EQ(g.promptTime, 5.0f);
            }
            // True just for the call that moves subStep from 4 to 5, since path holds the value
            // from before the call.
            if (g.subStep == 5 && path.back() == 4) {
                EXPECT_FLOAT_EQ(g.waitTime, spell == kHalve ? 1.6f : 0.8f);
            }
        }
        EXPECT_EQ(path, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
        EXPECT_EQ(m_cast->status->faceUp, 1);
        EXPECT_EQ(g.nextStep, 19);
    }
}

}  // namespace
