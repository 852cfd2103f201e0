// Curing and expiry: locked slots that hide and come back, the return from
// vanish, the guard-break refill, the cure of stat changes by sign, the
// equipment and master-quartz immunity, the ticking modes and the limit of
// a stat change.
#include <gtest/gtest.h>

#include "game/battle/battle_ai_work.h"
#include "game/field/char_work.h"
#include "tests/game/battle/battle_condition_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// The cases put conditions on a fighter, by inflict or straight through writeConditionSlot, then
// take them off by a cure or by ticking. In tickConditions, mode 5 activates new slots, mode 0
// counts the fighter's own turn and mode 1 spends a use of one kind, so a freshly inflicted
// condition needs the mode 5 pass before it can run out. Flags and slots are read separately
// because a hidden locked condition still shows in the flags while the slot lookup misses it.
class ConditionCure : public ConditionFixture {};

TEST_F(ConditionCure, LockedConditionReturnsWhenTheTemporaryOneEnds) {
    BattleCharWork* adder = member(1);
    BattleCharWork* t = enemy(2600);
    nextRoll(0);
    inflict(adder, t, COND_POISON, 100, 254);
    ConditionSlot* locked = t->magicWork->findConditionSlot(COND_POISON, false, false);
    ASSERT_NE(locked, nullptr);
    // A turn count of 254 is what makes the slot locked; the temporary poison further down is
    // inflicted with 1 turn and has locked at 0.
    ASSERT_EQ(locked->locked, 1);
    // A plain cure only hides it.
    (void)t->magicWork->cureCondition(t, COND_POISON, false, false, false);
    EXPECT_EQ(slot(t, COND_POISON), nullptr);
    EXPECT_NE(flags(t) & COND_POISON, 0u) << "still counted while pending";
    EXPECT_EQ(t->magicWork->flushPendingConditions(COND_POISON, false), 1);
    ASSERT_NE(slot(t, COND_POISON), nullptr) << "back after the finishing pass";

    // A temporary poison overrides it; when that one runs out the locked one is back.
    nextRoll(0);
    inflict(adder, t, COND_POISON, 100, 1);
    // The lookup now yields the temporary poison, not the locked one, although both are of the
    // same kind.
    const ConditionSlot* temporary = slot(t, COND_POISON);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(temporary->turns, 1);
    EXPECT_EQ(temporary->locked, 0);
    // The first pass activates the one-turn poison and the second counts it down to its end. The
    // locked poison is back right after that, with no flush called by the test.
    t->magicWork->tickConditions(t, 5, 0, false);
    t->magicWork->tickConditions(t, 0, 0, false);
    const ConditionSlot* back = slot(t, COND_POISON);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->locked, 1);
    // A forced cure removes it for good.
    (void)t->magicWork->cureCondition(t, COND_POISON, false, true, true);
    // The plain cure passed false for the last two arguments and left the flag set. With both true
    // the flag goes too.
    EXPECT_EQ(flags(t) & COND_POISON, 0u);
}

TEST_F(ConditionCure, VanishReturnWithoutAStoredPositionLandsNearTheCentre) {
    BattleCharWork* t = enemy(2600);
    BattleCharWork* adder = member(1);
    m_battle.battleMap.centre = Zizuz::Math::Vector4(3.0f, 0.0f, -2.0f, 0.0f);
    // Writing the vanish slot parks the target at once. The bad position has to be stored after
    // this, so that it replaces whatever parking left there.
    adder->magicWork->writeConditionSlot(t, COND_VANISH, 0, 3, false, false);
    ASSERT_TRUE(t->isParked());
    t->storedPos = Zizuz::Math::Vector3(9999.0f, 0.0f, 0.0f);
    FrameworkTest::LogCapture log;
    (void)t->magicWork->cureCondition(t, COND_VANISH, false, true, false);
    EXPECT_TRUE(log.contains("enemy2600: 消滅状態からの復帰座標がおかしい。prePosがおかしい。"));
    EXPECT_FALSE(t->isParked());
    const Zizuz::Math::Vector3 at = t->getPosition();
    // The fighter may land up to 2 units from the centre on each axis. The centre's z is -2, hence
    // the + 2.0f in the next check.
    EXPECT_LT(std::abs(at.getX() - 3.0f), 2.0f);
    EXPECT_LT(std::abs(at.getZ() + 2.0f), 2.0f);
    EXPECT_NE(main(t), nullptr) << "back on the AT bar";
}

TEST_F(ConditionCure, GuardBreakCureRefillsTheGauge) {
    BattleCharWork* t = enemy(2600);
    t->status.maxBreakGauge = 80;
    t->status.breakGauge = 0;
    (void)t->magicWork->cureCondition(t, COND2_GUARD_BREAK, true, false, false);
    EXPECT_EQ(t->status.breakGauge, 80) << "refilled even without a slot";
    // The first cure left the gauge at 80, so it is emptied again; otherwise the check below could
    // not tell a refill from the old value.
    t->status.breakGauge = 0;
    (void)t->magicWork->cureCondition(t, COND2_GUARD_BREAK | COND2_ELATION, true, false, false);
    EXPECT_EQ(t->status.breakGauge, 0) << "only a cure of the guard break alone refills";
}

TEST_F(ConditionCure, StatChangesBySign) {
    BattleCharWork* adder = member(1);
    BattleCharWork* t = enemy(2600);
    inflict(adder, t, COND_STR, 20, 3);
    nextRoll(0);
    inflict(adder, t, COND_DEF, -20, 3);
    // Sign -1 picks the lowered stats: the DEF change of -20 goes and the STR change of +20 stays.
    BattleMagic::cureStatChangesBySign(t, COND_STAT_MASK, -1);
    EXPECT_EQ(flags(t) & COND_STAT_MASK, COND_STR);
    BattleMagic::cureStatChangesBySign(t, COND_STAT_MASK, 0);
    EXPECT_EQ(flags(t) & COND_STAT_MASK, COND_STR) << "sign 0 cures nothing";
}

TEST_F(ConditionCure, MasterQuartzImmunityOnlyFromTheMainSlotsEntries) {
    // Main quartz: effect 25 at 100 % in its second entry; sub quartz:
    // effect 25 at 100 % in its second entry, which a sub slot never offers.
    quartzEffects(0, kMain, {{0, {-1, -1, -1}}, {25, {100, 0, 0}}});
    quartzEffects(1, kSub, {{0, {-1, -1, -1}}, {25, {100, 0, 0}}});
    BattleCharWork* withMain = member(1);
    equipMaster(withMain, kMain, 0);
    // 99 is the highest roll modulo 100, so only a full 100 % chance still refuses the poison.
    nextRoll(99);
    EXPECT_TRUE(withMain->magicWork->isConditionImmune(COND_POISON, 100, false));
    EXPECT_FALSE(withMain->magicWork->isConditionImmune(COND_STR, 10, false)) << "a raised stat is never refused";
    withMain->magicWork->masterQuartzEnabled = 0;
    EXPECT_FALSE(withMain->magicWork->isConditionImmune(COND_POISON, 100, false));
    BattleCharWork* withSub = member(2);
    equipMaster(withSub, kSub, 1);
    // The effect and its 100 % match the main quartz exactly; only the slot differs, and that
    // alone makes the effect not count.
    EXPECT_FALSE(withSub->magicWork->isConditionImmune(COND_POISON, 100, false));
}

TEST_F(ConditionCure, TickingModes) {
    BattleCharWork* t = enemy(2600);
    BattleCharWork* adder = member(1);
    // One turn left ends on the next own tick, not while charging.
    nextRoll(0);
    inflict(adder, t, COND_POISON, 100, 1);
    // The poison has one turn left, so a counted tick would end it. It survives because the mode 5
    // pass has not run yet.
    t->magicWork->tickConditions(t, 0, 0, false);
    EXPECT_NE(flags(t) & COND_POISON, 0u) << "not active before the activation pass";
    t->magicWork->tickConditions(t, 5, 0, false);
    // The held state stops the count even for an active slot. Going back to idle lets the same
    // call end the poison.
    t->aiWork->state = BattleAiWork::kStateHeld;
    t->magicWork->tickConditions(t, 0, 0, false);
    EXPECT_NE(flags(t) & COND_POISON, 0u) << "charging: no count";
    t->aiWork->state = BattleAiWork::kStateIdle;
    t->magicWork->tickConditions(t, 0, 0, false);
    EXPECT_EQ(flags(t) & COND_POISON, 0u);

    // Turns at 0 or below count on and never end.
    ASSERT_TRUE(t->magicWork->addCondition(COND_SEAL, false, 0, 0, 100));
    // No activation pass comes first here, yet each tick counts: three of them take the turns from
    // 0 to -3.
    for (int n = 0; n < 3; ++n) {
        t->magicWork->tickConditions(t, 0, 0, false);
    }
    ASSERT_NE(slot(t, COND_SEAL), nullptr);
    EXPECT_EQ(slot(t, COND_SEAL)->turns, -3);
    // slot() returns a const pointer, so the write goes through findConditionSlot. One more
    // decrement from INT32_MIN would be signed overflow, so the counter has to stay where it is.
    t->magicWork->findConditionSlot(COND_SEAL, false, false)->turns = INT32_MIN;
    t->magicWork->tickConditions(t, 0, 0, false);
    EXPECT_EQ(slot(t, COND_SEAL)->turns, INT32_MIN) << "stops at the 32-bit minimum";

    // Mode 1 spends the use of the kind given only.
    adder->magicWork->writeConditionSlot(t, COND_MAGIC_REFLECT, 0, 1, false, false);
    adder->magicWork->writeConditionSlot(t, COND_PHYS_REFLECT, 0, 1, false, false);
    // Both reflects hold a single use and are activated together, so the next pass could end
    // either one. Only the kind passed to it is spent.
    t->magicWork->tickConditions(t, 5, 0, false);
    t->magicWork->tickConditions(t, 1, COND_MAGIC_REFLECT, false);
    EXPECT_EQ(flags(t) & (COND_MAGIC_REFLECT | COND_PHYS_REFLECT), COND_PHYS_REFLECT);
}

TEST_F(ConditionCure, NightmareEndsInOneOfNineAilments) {
    BattleCharWork* adder = member(1);
    std::uint32_t seen = 0;
    for (std::uint16_t n = 0; n < 40; ++n) {
        BattleCharWork* t = enemy(static_cast<std::uint16_t>(2600 + n));
        adder->magicWork->writeConditionSlot(t, COND_NIGHTMARE, 0, 1, false, false);
        t->magicWork->tickConditions(t, 5, 0, false);
        // The counter is set after activation, right before the tick that ends the nightmare, so
        // that each of the 40 fighters starts its draw from a different point.
        setRandomCounter(n * 7u);
        t->magicWork->tickConditions(t, 0, 0, false);
        const std::uint32_t now = flags(t);
        EXPECT_EQ(now & COND_NIGHTMARE, 0u);
        EXPECT_EQ(now & (COND_SLEEP | COND_CHARM | COND_DEATHBLOW | COND_VANISH), 0u);
        // now & (now - 1) clears the lowest set bit, so it is zero only when at most one bit is
        // set: 8 & 7 is 0, but 12 & 11 is 8.
        EXPECT_EQ(now & (now - 1), 0u) << "one ailment";
        seen |= now;
    }
    EXPECT_EQ(seen & ~(COND_POISON | COND_SEAL | COND_MUTE | COND_BLIND | COND_BURN | COND_FREEZE | COND_PETRIFY |
                       COND_FAINT | COND_CONFUSE),
              0u);
    // The 40 draws need not reach all nine ailments. Five different ones are enough to show that
    // the choice varies.
    EXPECT_GE(__builtin_popcount(seen), 5);
}

TEST_F(ConditionCure, StatChangeLimit) {
    // The limit holds in both directions: with the fixture's 50, -70 is cut to -50, while 30
    // passes unchanged.
    EXPECT_EQ(limitStatChange(COND_STR, -70), -50);
    EXPECT_EQ(limitStatChange(COND_STR, 30), 30);
    // Two stats are passed together here. The fixture gives every stat the same sizes, so the
    // expected 50 does not depend on which one is looked up.
    EXPECT_EQ(limitStatChange(COND_MOV | COND_STR, 999991), 50);
}

}  // namespace
