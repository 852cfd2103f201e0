// The damage step on the fixture board, run by the step driver: a normal
// attack's presentation in order (lunge, impact, numbers, barrier), its
// lunge times, the heavy impact of cards 34 and 42; a one-card, a row and a
// whole-board skill with guards and barriers; and the previews of attacks,
// damage skills and heals.
#include <gtest/gtest.h>

#include "tests/game/minigames/card/mg08_board.h"

namespace {

using namespace Mg08Test;

using Strings = std::vector<std::string>;

// The tests place their cards with put first, then call aim, which fills the fields that both
// stepDamage and previewDamage work from; the step is then run to its end by runStep or called by
// hand. The attackKind picks the form: 0 is a normal attack, 1 a skill on one card, 2 on a row and
// 3 on the whole board.
class Damage : public BoardTest {
protected:
    // An attack or skill of the card at the player's actor cell on the
    // opponent's target cell, from step 31 back to 13.
    void aim(std::int16_t actorCell, std::int16_t targetCell, std::int16_t attackKind) {
        MiniGame08& g = game();
        g.side = 0;
        g.actorCell = actorCell;
        g.targetCell = targetCell;
        g.attackKind = attackKind;
        // Some tests aim twice, so the presentation has to start again from sub-step 0. The step
        // counts as finished once step equals nextStep, here 13.
        g.subStep = 0;
        g.step = 31;
        g.nextStep = 13;
    }
};

TEST_F(Damage, ANormalAttackPlaysItsPresentationInOrder) {
    UIItem_Mg08_Card& a = put(0, 0, kStriker);
    UIItem_Mg08_Card& d = put(1, 0, kThorn);
    aim(0, 0, 0);
    const Strings record = runStep(&MiniGame08::stepDamage);
    // Striker 5 on Thorn (hp 5): 0 left; Thorn returns 2 - 1 + 2 = 3.
    // Each call's effects first, then its numbers shown or hidden.
    EXPECT_EQ(record, (Strings{"prompt 0", "effect 5", "effect 4", "effect 4", "number 0:0 3", "number 1:0 5",
                               "hide 0:0", "hide 1:0", "prompt -1"}));
    // The blow of 5 takes all of Thorn's hp, yet its return of 3 still lands: a defender brought
    // to 0 strikes back before it is done.
    EXPECT_EQ(d.hp, 0);
    EXPECT_EQ(a.hp, 3);
    EXPECT_EQ(d.status->liveHp, 0) << "the face shows the hp once the numbers go";
    EXPECT_EQ(a.actState, Mg08ActState::Done);
    EXPECT_EQ(a.moving, 0);
    EXPECT_EQ(cell(1, 3).lit, 1) << "every cell lit again";
    EXPECT_EQ(game().counterHit, 0);
    EXPECT_EQ(game().step, 13);
}

TEST_F(Damage, ABarrierTakesTheStrikeAndShowsNoNumber) {
    put(0, 1, kLancer);
    UIItem_Mg08_Card& d = put(1, 1, kPebble);
    d.barrier = 1;
    aim(1, 1, 0);
    const Strings record = runStep(&MiniGame08::stepDamage);
    // The barrier effect over the defender; its return of 0 lands.
    EXPECT_EQ(record, (Strings{"prompt 0", "effect 5", "effect 27", "effect 4", "number 0:1 0", "hide 0:1",
                               "prompt -1"}));
    // The barrier swallows the whole blow, so hp stays at 3, and it is spent on the card and on
    // its shown status alike. The attacker still gets a number, 0, while the defender gets none.
    EXPECT_EQ(d.hp, 3);
    EXPECT_EQ(d.barrier, 0);
    EXPECT_EQ(d.status->barrier, 0);
}

TEST_F(Damage, ALongReachAcrossABackRowGetsNoReturnAndNoBarrierEffect) {
    put(0, 5, kLancer);
    put(1, 1, kPebble);
    aim(5, 1, 0);
    const Strings record = runStep(&MiniGame08::stepDamage);
    // A plain exchange records "effect 4" twice. Here it comes once and cell 0:5 has no number,
    // which is how the missing return shows.
    EXPECT_EQ(record, (Strings{"prompt 0", "effect 5", "effect 4", "number 1:1 3", "hide 1:1", "prompt -1"}));
}

TEST_F(Damage, TheLungeTakesItsTimeByRowAndQuickMode) {
    const struct {
        std::int16_t actor, target;
        std::uint8_t quick;
        float seconds;
    } cases[] = {{0, 1, 0, 0.125f}, {0, 4, 0, 0.25f}, {5, 1, 0, 0.25f}, {0, 1, 1, 0.125f * 0.75f},
                 {4, 5, 1, 0.25f * 0.75f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.actor << " on " << c.target << " quick " << int(c.quick));
        UIItem_Mg08_Card& a = put(0, c.actor, kPebble);
        put(1, c.target, kStone);
        aim(c.actor, c.target, 0);
        game().quickMode = c.quick;
        // Four direct calls stop at sub-step 4, where the lunge's duration and target stand in the
        // status. runStep would carry on to the end of the step, so it is used only afterwards, to
        // finish the case.
        for (std::int32_t n = 0; n < 4; ++n) {
            game().stepDamage();
        }
        ASSERT_EQ(game().subStep, 4);
        EXPECT_FLOAT_EQ(a.status->getPositionValue().duration, c.seconds);
        const UIItem::Vector3 to = a.status->getPositionValue().target;
        // The positions hold the player's cells first and the opponent's after them, so target 1
        // is found at kCellCount + 1. The lunge ends at an offset of 20 and -50 from that cell,
        // not on it.
        const float* at = game().cellPos[MiniGame08::kCellCount + c.target];
        EXPECT_FLOAT_EQ(to.getX(), at[0] + 20.0f);
        EXPECT_FLOAT_EQ(to.getY(), at[1] - 50.0f);
        (void)runStep(&MiniGame08::stepDamage);
        // The cells are blanked so that the next case finds only its own two cards on the board.
        put(0, c.actor, kBlank);
        put(1, c.target, kBlank);
    }
}

TEST_F(Damage, LeadersThirtyFourAndFortyTwoTakeTheHeavyImpact) {
    for (const std::int16_t id : {kLeader, kHeavyLeader, kLowLeader}) {
        put(0, 0, kPebble);
        put(1, 0, id);
        aim(0, 0, 0);
        const Strings record = runStep(&MiniGame08::stepDamage);
        ASSERT_GE(record.size(), 2u);
        // The first record is the prompt, so the impact is the second one: 8 for the two heavy
        // leaders and 5 for the low one, the same as for ordinary cards.
        EXPECT_EQ(record[1], id == kLowLeader ? "effect 5" : "effect 8") << id;
    }
}

TEST_F(Damage, ARowSkillSparesTheGuardedAndUsesUpABarrier) {
    UIItem_Mg08_Card& quake = put(0, 0, kQuake);
    UIItem_Mg08_Card& hit = put(1, 4, kGuardPost, 5);
    UIItem_Mg08_Card& guarded = put(1, 5, kPebble);
    guarded.guarded = 1;
    UIItem_Mg08_Card& shielded = put(1, 6, kPebble, 2);
    shielded.barrier = 1;
    // The flag is set on the status too, since put ran before the barrier was given; otherwise the
    // check after sub-step 6 would prove nothing about the face.
    shielded.status->barrier = 1;
    put(1, 0, kPebble);
    aim(0, 4, 2);
    MiniGame08& g = game();
    std::vector<std::uint8_t> barrierBySubStep;
    // The loop is written out here because the barrier has to be looked at between sub-steps,
    // which runStep gives no chance to do. The limit of 16 ends the test if the step never reaches
    // nextStep.
    for (std::int32_t n = 0; n < 16 && g.step != g.nextStep; ++n) {
        // The sub-step is read before the call, because the call itself may move on to the next
        // one.
        const std::int32_t at = g.subStep;
        g.stepDamage();
        if (at == 5) {
            EXPECT_EQ(shielded.barrier, 1) << "kept until sub-step 6";
        }
        if (at == 6) {
            EXPECT_EQ(shielded.barrier, 0);
            EXPECT_EQ(shielded.status->barrier, 0);
        }
        // Clearing both waits lets the next call go on at once, with no time passed and no widget
        // finished.
        g.waitTime = 0.0f;
        g.waitForWidgets = 0;
    }
    EXPECT_EQ(hit.hp, 1) << "3 + 1 on element 1";
    EXPECT_EQ(guarded.hp, 3);
    EXPECT_EQ(shielded.hp, 2);
    EXPECT_EQ(cell(1, 0).hp, 3) << "the other row";
    EXPECT_EQ(quake.skillReady, 0);
    EXPECT_EQ(quake.actState, Mg08ActState::Done);
    EXPECT_EQ(g.step, 13);

    // Run by the driver: only cell 4's number shows; the back row's effect,
    // the barrier's and one impact.
    put(1, 4, kGuardPost, 5);
    // The guard on cell 5 and the 2 hp of cell 6 remain from the first run; only the barrier and
    // cell 4 are renewed. The skill was already spent, yet the step plays again, so it does not
    // itself check skillReady.
    shielded.barrier = 1;
    aim(0, 4, 2);
    const Strings record = runStep(&MiniGame08::stepDamage);
    EXPECT_EQ(record, (Strings{"effect 25", "prompt 1", "effect 5", "effect 27", "number 1:4 4", "hide 1:4",
                               "prompt -1"}));
}

TEST_F(Damage, AWholeBoardSkillStripsEveryBarrierOfTheOtherBoard) {
    put(0, 2, kStorm);
    UIItem_Mg08_Card& front = put(1, 0, kPebble);
    UIItem_Mg08_Card& guardedShield = put(1, 5, kStone);
    guardedShield.guarded = 1;
    guardedShield.barrier = 1;
    UIItem_Mg08_Card& back = put(1, 6, kGuardPost);
    aim(2, 0, 3);
    const Strings record = runStep(&MiniGame08::stepDamage);
    EXPECT_EQ(front.hp, 1);
    EXPECT_EQ(back.hp, 1) << "2 + 1 on element 1";
    EXPECT_EQ(guardedShield.hp, 5);
    // Guard and barrier are handled apart: the guard keeps the card at 5 hp, but the barrier goes
    // all the same.
    EXPECT_EQ(guardedShield.barrier, 0) << "even a guarded card's barrier";
    ASSERT_GE(record.size(), 2u);
    // The row skill on the back row gave 25 alone; the whole board plays the front row's 24 first
    // and then the back row's 25.
    EXPECT_EQ(record[0], "effect 24");
    EXPECT_EQ(record[1], "effect 25");
}

TEST_F(Damage, AOneCardSkillUsesItsPowerAndTheElement) {
    put(0, 3, kBolt);
    UIItem_Mg08_Card& d = put(1, 2, kGuardPost);
    aim(3, 2, 1);
    const Strings record = runStep(&MiniGame08::stepDamage);
    EXPECT_EQ(d.hp, 1) << "2 + 1";
    EXPECT_EQ(record, (Strings{"prompt 1", "effect 5", "number 1:2 3", "hide 1:2", "prompt -1"}));
    EXPECT_EQ(cell(0, 3).skillReady, 0);
    // Against a barrier: nothing taken, the barrier's effect, no number.
    UIItem_Mg08_Card& shielded = put(1, 2, kGuardPost);
    // The card was put anew, so it starts at its full 4 hp and the check below shows that the
    // barrier let none of the 3 through.
    shielded.barrier = 1;
    aim(3, 2, 1);
    EXPECT_EQ(runStep(&MiniGame08::stepDamage), (Strings{"prompt 1", "effect 5", "effect 27", "prompt -1"}));
    EXPECT_EQ(shielded.hp, 4);
}

TEST_F(Damage, AttackPreviewsShowTheExchangeAndNothingOnAGuardedCard) {
    MiniGame08& g = game();
    put(0, 0, kStriker);
    put(1, 0, kThorn);
    aim(0, 0, 0);
    g.previewDamage();
    EXPECT_EQ(g.previewShown, 1);
    EXPECT_EQ(g.previewEnemyHp[0], -5);
    EXPECT_EQ(g.previewPlayerHp[0], -3) << "its return with passive 1's power";
    EXPECT_EQ(g.previewPlayerMark[0], 2);
    // 99 marks a cell with nothing to show, which differs from a shown 0.
    EXPECT_EQ(g.previewEnemyHp[1], 99);
    // Element 0 on element 1: strengthened, and the return weakened.
    put(1, 0, kGuardPost);
    g.previewDamage();
    // The preview gives the blow itself, 5 + 1, and is not cut down to the 4 hp the card has.
    EXPECT_EQ(g.previewEnemyHp[0], -6);
    EXPECT_EQ(g.previewEnemyMark[0], 2);
    EXPECT_EQ(g.previewPlayerHp[0], 0);
    EXPECT_EQ(g.previewPlayerMark[0], 1);
    cell(1, 0).guarded = 1;
    g.previewDamage();
    // The numbers of the last preview are gone, so each call has to clear the old values before it
    // decides what to show.
    EXPECT_EQ(g.previewEnemyHp[0], 99);
    EXPECT_EQ(g.previewPlayerHp[0], 99);
    EXPECT_EQ(g.previewEnemyMark[0], 0);
    // A blank shows nothing.
    put(1, 0, kBlank);
    g.previewDamage();
    EXPECT_EQ(g.previewEnemyHp[0], 99);
    // A row skill's preview over each card of the row.
    put(0, 0, kQuake);
    put(1, 4, kGuardPost);
    UIItem_Mg08_Card& shielded = put(1, 6, kPebble);
    shielded.barrier = 1;
    // The aim is at blank cell 5 on purpose: the row is taken from the target cell, so its
    // neighbours 4 and 6 get their previews even though the target holds no card.
    aim(0, 5, 2);
    g.previewDamage();
    EXPECT_EQ(g.previewEnemyHp[4], -4);
    EXPECT_EQ(g.previewEnemyHp[5], 99) << "a blank cell";
    // A barrier shows as 0, a hit that takes nothing, and not as the 99 of an empty cell.
    EXPECT_EQ(g.previewEnemyHp[6], 0);
}

TEST_F(Damage, HealPreviewsAreLimitedToTheMissingHpExceptForCard36) {
    MiniGame08& g = game();
    put(0, 0, kMender);
    put(0, 2, kPebble, 2);
    g.actorCell = 0;
    // For a heal the target comes from cellCursor and not from targetCell, so aim is not needed.
    g.cellCursor = 2;
    g.healKind = 0;
    g.previewHeal();
    EXPECT_EQ(g.previewOnPlayerBoard, 1);
    EXPECT_EQ(g.previewPlayerHp[2], 1) << "missing 1 hp";
    put(0, 5, kFullHealer);
    g.actorCell = 5;
    g.previewHeal();
    EXPECT_EQ(g.previewPlayerHp[2], 4) << "card 36 shows its full power";
    g.cellCursor = 3;
    g.previewHeal();
    EXPECT_EQ(g.previewPlayerHp[3], 99) << "a blank shows nothing";
    // Growth on the actor's cell or the cursor's.
    g.growthPreviewAt = 1;
    g.previewGrowth();
    // Cell 3 is blank and still shows the growth, unlike the heal above. With growthPreviewAt at 1
    // the cursor's cell is used, with 0 the actor's cell 5, and the other cell goes back to 99.
    EXPECT_EQ(g.previewPlayerAttack[3], 1);
    EXPECT_EQ(g.previewPlayerHp[5], 99);
    g.growthPreviewAt = 0;
    g.previewGrowth();
    EXPECT_EQ(g.previewPlayerHp[5], 1);
    EXPECT_EQ(g.previewPlayerHp[3], 99);
}

}  // namespace
