// The hit check on fixed random counters, reflection and nullification with
// their uses, the base damage with its spread, efficacy and guards, and the
// conditions' turn start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/link/battle_link_mgr.h"
#include "tests/game/battle/battle_condition_fixture.h"
#include "tests/game/battle/link_fixture.h"

namespace {

using N = std::int64_t;

// aim loads an action for the hero, and check asks for a new hit result against a target. Tests
// that compare random outcomes set the random counter again before each call, so that both sides
// draw the same numbers.
class MagicHitsTest : public BattleTest::ConditionFixture {
protected:
    // Battle value 31 is fixed at 50 so that the reflection test can expect a known replay rate;
    // all other values come from the base fixture.
    N btCalc(N serial) const override { return serial == 31 ? 50 : ConditionFixture::btCalc(serial); }
    void SetUp() override {
        ConditionFixture::SetUp();
        hero = member(1);
        foe = enemy(3);
        for (BattleCharWork* c : {hero, foe}) {
            c->status.hp = c->status.maxHp = 1000;
        }
        m_row.damageClass = 1;
        hero->aiWork->current = &m_row;
        aim(1, 1);
    }
    // The hero's action of the category with one effect of the kind.
    void aim(std::uint8_t category, std::uint16_t kind, std::int32_t power = 100) {
        MagicData action;
        action.id = 100;
        action.category = category;
        (void)action.name.assign("Blow");
        action.effects[0].type = kind;
        action.effects[0].values[0] = power;
        // The action goes into the table row as well as into the magic work, because the checks
        // read both. The breaker in the nullification test is added through the row, the wild card
        // through the work.
        m_row.data = action;
        hero->magicWork->resetAction();
        hero->magicWork->setTableData(action, false);
    }
    // checkHit answers from an existing record when it has one. Clearing the records first forces
    // a new roll; a test that wants the remembered answer calls checkHit itself.
    bool check(BattleCharWork* target) {
        hero->magicWork->hitRecords.reset();
        return hero->magicWork->checkHit(target);
    }

    BattleActionRow m_row;
    BattleCharWork* hero = nullptr;
    BattleCharWork* foe = nullptr;
};

TEST_F(MagicHitsTest, ASecondCheckAnswersFromTheRecord) {
    hero->status.dex = 10;
    foe->status.agl = 20;
    setRandomCounter(500);
    const bool first = check(foe);
    // The random counter moves with each draw, so an unchanged counter after the second check
    // proves that nothing was rolled.
    const std::uint32_t after = getRandomCounter();
    m_log.clear();
    EXPECT_EQ(hero->magicWork->checkHit(foe), first);
    EXPECT_EQ(getRandomCounter(), after) << "no second roll";
    EXPECT_FALSE(logged(2, "┌命中判定計算")) << "no second trace";
    EXPECT_EQ(hero->magicWork->hitRecords.count(), 1u);
}

TEST_F(MagicHitsTest, TheDexRollHitsExactlyWhenItReachesTheAgility) {
    hero->status.dex = 10;
    foe->status.agl = 20;
    // DEX 10 gives a roll from 0 to 49, and AGL 20 is the mark to reach: 19 misses, 20 hits. The
    // expected answer is worked out from the same counter first, and then the counter is put back
    // for the check.
    for (std::uint32_t c = 0; c < 60; ++c) {
        // The two absolute rolls come first, then random % 50.
        setRandomCounter(c);
        (void)randomUint();
        (void)randomUint();
        const bool expected = randomUint() % 50 >= 20;
        setRandomCounter(c);
        EXPECT_EQ(check(foe), expected) << c;
    }
    // DEX 0, or below 0 (no huge modulus), rolls 0: only AGL 0 or less is hit.
    struct Case {
        std::int16_t dex;
        std::int16_t agl;
        bool hit;
    };
    // The roll counts as 0 and is still compared with the agility: 0 reaches 0 and -5 but not 1. A
    // DEX of -3 behaves like 0 and logs the same zero modulus.
    for (const Case& k : {Case{0, 0, true}, Case{0, -5, true}, Case{0, 1, false}, Case{-3, 0, true}, Case{-3, 1, false}}) {
        hero->status.dex = k.dex;
        foe->status.agl = k.agl;
        m_log.clear();
        EXPECT_EQ(check(foe), k.hit) << k.dex << " " << k.agl;
        EXPECT_TRUE(logged(2, "│ 命中計算その弐：random()％0 = 0\n"));
    }
}

TEST_F(MagicHitsTest, ABlindAttackersNegativeRateGoesToTheDefender) {
    // 30 less 50 for blindness gives an absolute hit rate of -20. A rate cannot stay below zero,
    // so the attacker is left with 0 and the missing 20 becomes the defender's evasion.
    hero->status.extra[1] = 30;
    inflict(foe, hero, COND_BLIND, 100, 3);
    ASSERT_NE(flags(hero) & COND_BLIND, 0u);
    m_log.clear();
    (void)check(foe);
    EXPECT_TRUE(logged(2, "│ 絶対命中率(30)  絶対回避率(0)\n"));
    EXPECT_TRUE(logged(2, "│ 「暗闇」「心眼」による率加算後 -> 絶対命中率(-20)  絶対回避率(0)\n"));
    EXPECT_TRUE(logged(2, "< 攻撃側: 絶対命中率(0)\n"));
    EXPECT_TRUE(logged(2, "< 防御側: 絶対回避率(20)\n"));
}

TEST_F(MagicHitsTest, AGiantRobotBattleRollsAsAnOrdinaryOneOnlyInViewModeTwo) {
    // The current actor's hit is sure and its critical rate 0 in a giant-
    // robot battle; in the view's battle mode 2 its DEX roll and its own
    // critical rate decide as in any battle.
    m_battle.isVardan = 1;
    // The special rule applies to the current actor, so the hero has to be entered on the bar as
    // such.
    m_bar->currentActor = hero;
    // DEX 0 against AGL 50 is a certain miss by the ordinary roll, and the critical rate of 100 a
    // certain critical. Each mode therefore has one possible result, and the two modes give
    // opposite ones.
    hero->status.dex = 0;
    foe->status.agl = 50;
    hero->status.extra[0] = 100;
    for (const auto& [mode, hit] : {std::pair{0, true}, std::pair{2, false}}) {
        m_battle.viewBattleMode = mode;
        setRandomCounter(11);
        EXPECT_EQ(check(foe), hit) << mode;
        EXPECT_EQ(hero->magicWork->getHitRecord(foe).critical, mode == 2 ? 1 : 0) << mode;
    }
    m_battle.viewBattleMode = 0;
    m_battle.isVardan = 0;
    m_bar->currentActor = nullptr;
}

TEST_F(MagicHitsTest, AlliesAndSleepersAreHitAndOnlyAnActiveSleepIsCritical) {
    BattleCharWork* friendOf = member(2);
    friendOf->status.agl = 1000;
    EXPECT_TRUE(check(friendOf));
    foe->status.agl = 1000;
    // This is the counter-check: with the same agility of 1000 an enemy is missed, so it was the
    // shared side that made the ally's hit sure.
    EXPECT_FALSE(check(foe));
    // Sleep just added (its slot not yet active): hit, no critical.
    inflict(hero, foe, COND_SLEEP, 100, 3);
    ConditionSlot* sleep = foe->magicWork->findConditionSlot(COND_SLEEP, false, false);
    ASSERT_NE(sleep, nullptr);
    // The active mark is set by hand to separate the two states. Sleep alone makes the hit sure,
    // while the critical needs the slot to be active.
    sleep->active = 0;
    EXPECT_TRUE(check(foe));
    EXPECT_FALSE(hero->magicWork->isCritical(foe));
    sleep->active = 1;
    EXPECT_TRUE(check(foe));
    EXPECT_TRUE(hero->magicWork->isCritical(foe));
}

TEST_F(MagicHitsTest, AFallenTargetNeverAbsorbs) {
    quartzEffects(0, kMain, {{31, {100.0f, -1, -1}}});
    equipMaster(foe, kMain, 0);
    aim(20, 2);
    (void)check(foe);
    EXPECT_EQ(hero->magicWork->getHitRecord(foe).absorbed, 1) << "a standing target absorbs at 100 %";
    // HP of 0 is enough to stop the absorption; no death condition is inflicted. check clears the
    // old record, so the 0 read below belongs to this second roll.
    foe->status.hp = 0;
    m_log.clear();
    (void)check(foe);
    EXPECT_TRUE(logged(0, "BattleMagic::Not absorb at dying\n"));
    EXPECT_EQ(hero->magicWork->getHitRecord(foe).absorbed, 0);
}

TEST_F(MagicHitsTest, TheAbsoluteReflectionActsFirstAndUsesOnlyItsOwnUse) {
    aim(20, 2);
    ASSERT_TRUE(foe->magicWork->addCondition(COND2_ABS_REFLECT, true, 2, 0, 100));
    ASSERT_TRUE(foe->magicWork->addCondition(COND_MAGIC_REFLECT, false, 2, 0, 100));
    for (ConditionSlot* s : {foe->magicWork->findConditionSlot(COND2_ABS_REFLECT, true, false),
                             foe->magicWork->findConditionSlot(COND_MAGIC_REFLECT, false, false)}) {
        // In this count mode the slot's turns go down when the condition is used, which is why the
        // checks below read turns as the uses left.
        s->countMode = 1;
    }
    // The last argument decides whether the call commits. With 0 it answers and changes nothing;
    // with 1 it also files the entry, marks the cost flags and takes a use.
    EXPECT_TRUE(hero->magicWork->checkReflect(foe, 0, 0)) << "the answer alone";
    EXPECT_EQ(foe->targetedActions.count(), 0u);
    EXPECT_TRUE(hero->magicWork->checkReflect(foe, 0, 1));
    // The low four bits tell which form reflected: 0x4 is the absolute one, and the magic
    // reflection further down leaves 0x1.
    EXPECT_EQ(foe->costFlags & 0xF, 0x4u);
    EXPECT_EQ(slot(foe, COND2_ABS_REFLECT, true)->turns, 1);
    EXPECT_EQ(slot(foe, COND_MAGIC_REFLECT)->turns, 2);
    ASSERT_EQ(foe->targetedActions.count(), 1u);
    EXPECT_EQ(foe->targetedActions[0]->words[0], 50u) << "replayed at battle value 31";
    // A second query: true with no new entry and no use.
    EXPECT_TRUE(hero->magicWork->checkReflect(foe, 0, 1));
    EXPECT_EQ(foe->targetedActions.count(), 1u);
    EXPECT_EQ(slot(foe, COND2_ABS_REFLECT, true)->turns, 1);

    // Forms off: the magic reflection alone does not act.
    BattleCharWork* mirror = enemy(4);
    ASSERT_TRUE(mirror->magicWork->addCondition(COND_MAGIC_REFLECT, false, 2, 0, 100));
    EXPECT_FALSE(hero->magicWork->checkReflect(mirror, 1, 1));
    EXPECT_TRUE(hero->magicWork->checkReflect(mirror, 0, 1));
    EXPECT_EQ(mirror->costFlags & 0xF, 0x1u);
}

TEST_F(MagicHitsTest, ABreakerShattersAbsoluteDefenceAndPerfectGuardStillHolds) {
    aim(1, 1);
    // Kind 232 is the breaker. It removes absolute defence and then the check goes on, so the
    // perfect guard behind it still turns the blow away.
    m_row.data.effects[1].type = 232;
    ASSERT_TRUE(foe->magicWork->addCondition(COND2_ABS_DEFENSE, true, 2, 0, 100));
    ASSERT_TRUE(foe->magicWork->addCondition(COND2_PERFECT_GUARD, true, 2, 0, 100));
    m_log.clear();
    EXPECT_TRUE(hero->magicWork->checkNullify(foe, 0, 1));
    EXPECT_EQ(flags(foe, true) & COND2_ABS_DEFENSE, 0u);
    EXPECT_TRUE(logged(2, "│ 物理無効:  Blow  chr:"));
    EXPECT_NE(hero->magicWork->findDeflection(foe, 0), nullptr);
    // Without the breaker and with forms off only absolute defence acts.
    BattleCharWork* wall = enemy(5);
    ASSERT_TRUE(wall->magicWork->addCondition(COND2_PERFECT_GUARD, true, 2, 0, 100));
    m_row.data.effects[1].type = 0;
    // The second argument of 1 switches the forms off, and with them the perfect guard. This wall
    // has no absolute defence, so nothing is left to stop the action.
    EXPECT_FALSE(hero->magicWork->checkNullify(wall, 1, 1));
    // A wild card with company is reported, the check goes on.
    MagicData wild;
    wild.id = 101;
    wild.category = 20;
    wild.effects[0].type = 222;
    wild.effects[1].type = 10;
    hero->magicWork->setTableData(wild, false);
    m_log.clear();
    (void)hero->magicWork->checkNullify(wall, 0, 0);
    EXPECT_TRUE(logged(1, "MAGADD_WILD_CARD と一緒に他の効果を含めてはいけません。\n"));
}

TEST_F(MagicHitsTest, BaseDamageSpreadsAroundTheFormulaAndFollowsTheEfficacy) {
    hero->status.str = 200;
    foe->status.def = 100;
    // (200 x 5 - 100 x 2.5) x 0.5 = 375, spread by 25 either way but one.
    std::uint32_t low = 1000;
    std::uint32_t high = 0;
    for (std::uint32_t c = 0; c < 200; ++c) {
        setRandomCounter(c);
        const std::uint32_t d = hero->magicWork->baseDamage(foe, 1, 100, 0, 0);
        setRandomCounter(c);
        // The upper bound of the range is not drawn, so the offset runs from -25 to 24 and the
        // damage from 350 to 399.
        EXPECT_EQ(d, 375 + randomIntRange(0, 50) - 25);
        low = std::min(low, d);
        high = std::max(high, d);
    }
    EXPECT_EQ(low, 350u);
    EXPECT_EQ(high, 399u);

    // A giant-robot attacker's attack bonus (its spare word) adds to the
    // power of formula 1 only, and only in a giant-robot battle.
    hero->spareWord = 20;
    setRandomCounter(4);
    // Power 120 without a bonus is the yardstick: power 100 with a spare word of 20 has to give
    // exactly the same number once the giant-robot battle is switched on.
    const std::uint32_t raised = hero->magicWork->baseDamage(foe, 1, 120, 0, 0);
    setRandomCounter(4);
    EXPECT_NE(hero->magicWork->baseDamage(foe, 1, 100, 0, 0), raised) << "outside a giant-robot battle";
    m_battle.isVardan = 1;
    setRandomCounter(4);
    EXPECT_EQ(hero->magicWork->baseDamage(foe, 1, 100, 0, 0), raised);
    setRandomCounter(4);
    const std::uint32_t arts = hero->magicWork->baseDamage(foe, 2, 100, 0, 0);
    m_battle.isVardan = 0;
    setRandomCounter(4);
    EXPECT_EQ(hero->magicWork->baseDamage(foe, 2, 100, 0, 0), arts) << "formula 2 takes no bonus";
    hero->spareWord = 0;

    // Element 3 at efficacy 150 is half again; at 0 the damage is 1 half the time.
    foe->statusRow.bytesB[2] = 150;
    setRandomCounter(9);
    const std::uint32_t plain = hero->magicWork->baseDamage(foe, 1, 100, 0, 0);
    setRandomCounter(9);
    // Elements count from 1 while the efficacy bytes count from 0, so element 3 reads bytesB[2].
    // Both calls start from the same counter and share one spread, which allows an exact
    // comparison.
    EXPECT_EQ(hero->magicWork->baseDamage(foe, 1, 100, 3, 0), plain * 3 / 2);
    EXPECT_EQ(hero->magicWork->weakElementHit, 1);
    setRandomCounter(9);
    EXPECT_EQ(hero->magicWork->baseDamage(foe, 1, 100, 3, 0x40), plain) << "flag 0x40 ignores the element";
    EXPECT_EQ(hero->magicWork->elementRate(foe, 3), 150u);
    inflict(hero, foe, COND2_ELEMENT_WEAK, 100, 3, true);
    ASSERT_NE(flags(foe, true) & COND2_ELEMENT_WEAK, 0u);
    EXPECT_EQ(foe->magicWork->elementRate(foe, 3), 200u) << "the weakened target's own work shows +50, at most 200";
    // The weakening adds 50 to the rate, so it is cured along with this change; the cases below
    // need a rate of 0.
    foe->statusRow.bytesB[2] = 0;
    (void)hero->magicWork->cureCondition(foe, COND2_ELEMENT_WEAK, true, true, true);
    int ones = 0;
    for (std::uint32_t c = 0; c < 200; ++c) {
        setRandomCounter(c * 7);
        const std::uint32_t d = hero->magicWork->baseDamage(foe, 1, 100, 3, 0);
        EXPECT_LE(d, 1u);
        ones += static_cast<int>(d);
    }
    // About 100 of the 200 rolls should give 1. The wide bounds check that both results occur at
    // roughly equal rates without depending on an exact count.
    EXPECT_GT(ones, 60);
    EXPECT_LT(ones, 140);

    // A status far beyond 32 bits of damage saturates before the cut.
    hero->status.str = 2147483647;
    foe->status.def = 0;
    setRandomCounter(3);
    const std::uint32_t huge = hero->magicWork->baseDamage(foe, 1, 1000, 0, 0);
    // The result is unsigned, so values above the signed maximum of 2,147,483,647 can be held. The
    // window is wide enough for the spread, and a product that wrapped would be likely to fall
    // outside it.
    EXPECT_GE(huge, 1800000000u);
    EXPECT_LE(huge, 2200000000u);

    // Formula 6 leaves the power's HP, 7 takes its share of the maximum.
    foe->status.hp = 800;
    // 800 current HP less 1 gives 799. The next formula takes 50 % of the maximum of 1000, which
    // is 500; taken from the current HP it would be 400.
    EXPECT_EQ(hero->magicWork->baseDamage(foe, 6, 1, 0, 0), 799u);
    EXPECT_EQ(hero->magicWork->baseDamage(foe, 7, 50, 0, 0), 500u);
}

TEST_F(MagicHitsTest, ALinkedGuardTakesHalfOrATenth) {
    BattleLinkMgr links;
    m_battle.linkMgr = &links;
    BattleCharWork* partner = enemy(6);
    ASSERT_TRUE(BattleTest::linkPair(links, foe, partner));
    hero->status.str = 200;
    // The guard is recognised by the task the linked target is in: task 39 lets half through, task
    // 50 a tenth. A blow of 400 would become 200 or 40, and task 0 leaves it whole.
    for (const auto& [task, share] : {std::pair{39, 50u}, std::pair{50, 10u}, std::pair{0, 100u}}) {
        foe->taskId = static_cast<std::uint8_t>(task);
        setRandomCounter(5);
        const std::uint32_t d = hero->magicWork->baseDamage(foe, 1, 100, 0, 0);
        // The task is cleared and the counter put back before the second call, so it gives the
        // unguarded damage for the same spread.
        foe->taskId = 0;
        setRandomCounter(5);
        EXPECT_EQ(d, hero->magicWork->baseDamage(foe, 1, 100, 0, 0) * share / 100) << task;
    }
    m_battle.linkMgr = nullptr;
}

TEST_F(MagicHitsTest, PoisonTicksOnABossFromAHeldDownBasis) {
    // 10 to 14 % of 2,000,000 would be 200,000 to 280,000 a turn. The expected loss of 20,000 to
    // 28,000 is what the same rates take from a basis of 200,000.
    foe->status.hp = foe->status.maxHp = 2000000;
    inflict(hero, foe, COND_POISON, 100, 3);
    ConditionSlot* poison = foe->magicWork->findConditionSlot(COND_POISON, false, false);
    ASSERT_NE(poison, nullptr);
    poison->active = 1;
    for (std::uint32_t c = 0; c < 30; ++c) {
        foe->status.hp = 2000000;
        // HP and turns are restored in each pass; otherwise the poison would run out long before
        // the thirty counters were tried, and the losses would add up.
        poison->turns = 3;
        setRandomCounter(c);
        (void)foe->magicWork->turnStartConditions(foe);
        const std::int32_t lost = 2000000 - foe->status.hp;
        EXPECT_GE(lost, 20000);
        EXPECT_LE(lost, 28000);
    }
    // A party member: 10-14 % of its own maximum, and the turn counted.
    hero->status.hp = 1000;
    inflict(foe, hero, COND_POISON, 100, 3);
    ConditionSlot* own = hero->magicWork->findConditionSlot(COND_POISON, false, false);
    ASSERT_NE(own, nullptr);
    own->active = 1;
    const std::int32_t turns = own->turns;
    hero->magicWork->applyTurnEndConditions();
    EXPECT_GE(1000 - hero->status.hp, 100);
    EXPECT_LE(1000 - hero->status.hp, 140);
    EXPECT_EQ(own->turns, turns - 1);
}

TEST_F(MagicHitsTest, RegenerationHealsAndAClingingTargetFeedsItsHolder) {
    // HP regeneration at 10 % of the maximum.
    hero->status.hp = 500;
    // 10 % of the maximum of 1000 is 100, which takes the hero from 500 to 600. The regeneration
    // is cured afterwards, so that it does not add 100 to the next turn starts.
    ASSERT_TRUE(hero->magicWork->addCondition(COND_HP_REGEN, false, 3, 10, 100));
    (void)hero->magicWork->turnStartConditions(hero);
    EXPECT_EQ(hero->status.hp, 600);

    // The foe holds the hero taken in: 20 % of the hero's maximum moves to it.
    (void)hero->magicWork->cureCondition(hero, COND_HP_REGEN, false, true, true);
    ASSERT_TRUE(hero->magicWork->addCondition(COND_CLING, false, 3, 20, 100));
    (void)foe->magicWork->takenIn.append(hero);
    // The share is 20 % of the hero's maximum, so 200 HP change hands: the foe rises from 100 to
    // 300 and the hero falls from 600 to 400. The transfer needs both the cling on the hero and
    // the hero's place in the foe's takenIn list.
    foe->status.hp = 100;
    (void)hero->magicWork->turnStartConditions(hero);
    EXPECT_EQ(foe->status.hp, 300);
    EXPECT_EQ(hero->status.hp, 400);
    // A vanished holder takes nothing and the target loses nothing.
    ASSERT_TRUE(foe->magicWork->addCondition(COND_VANISH, false, 3, 0, 100));
    (void)hero->magicWork->turnStartConditions(hero);
    EXPECT_EQ(foe->status.hp, 300);
    EXPECT_EQ(hero->status.hp, 400);
    foe->magicWork->takenIn.clear();
}

}  // namespace
