// Inflicting conditions: the roll against the target's efficacy, the
// resist mark, forced and power-up rules, opposite conditions, merging
// with a present slot, the strong-enemy cap and the quartz extension.
#include <gtest/gtest.h>

#include "game/battle/battle_map_gimmick.h"
#include "game/tables/status_table.h"
#include "tests/game/battle/battle_condition_fixture.h"

namespace {

using BattleTest::ConditionFixture;

// The cases push conditions into fighters through the fixture's inflict, which calls addCondition
// on the target's magicWork, and then read the outcome from the target: its flags, its slot and
// the resisted mark. Where a roll could decide the result, nextRoll sets the shared random counter
// just before the call, so the draw modulo 100 is known. The mark is what separates a refusal from
// a plain miss, so several cases check it beside the flags.
class ConditionAdd : public ConditionFixture {};

// The threshold is the chance times the efficacy over 100, and the roll must be below it: 30 at
// efficacy 50 gives 15, so 14 takes and 15 misses. Only the refused cases, a positive chance
// against efficacy 0, set the resisted mark.
TEST_F(ConditionAdd, RollAgainstEfficacy) {
    struct Case {
        const char* what;
        std::int32_t chance;
        std::uint8_t efficacy;
        std::uint32_t roll;
        bool takes;
        bool resisted;
    };
    const Case cases[] = {
        {"threshold 15, roll 14 takes", 30, 50, 14, true, false},
        {"threshold 15, roll 15 fails silently", 30, 50, 15, false, false},
        {"efficacy 0 resists with the mark", 30, 0, 0, false, true},
        {"900 against a non-zero efficacy always takes", 900, 40, 99, true, false},
        {"900 against efficacy 0 still resists", 900, 0, 0, false, true},
        {"chance 0 fails without the mark", 0, 100, 0, false, false},
        // A negative chance from the data wrapped into a certain success.
        {"a negative chance fails", -5, 50, 0, false, false},
    };
    BattleCharWork* attacker = member(1);
    std::uint16_t id = 2600;
    for (const Case& c : cases) {
        // A new enemy for each row keeps flags and the resisted mark from carrying over. The id is
        // already advanced here, which is why the expected log line uses id - 1.
        BattleCharWork* target = enemy(id++, c.efficacy);
        FrameworkTest::LogCapture log;
        nextRoll(c.roll);
        inflict(attacker, target, COND_POISON, c.chance, 3);
        EXPECT_EQ((flags(target) & COND_POISON) != 0, c.takes) << c.what;
        EXPECT_EQ(target->magicWork->resisted != 0, c.resisted) << c.what;
        if (c.chance <= 0) {
            const std::string line = "状態異常発生率に " + std::to_string(c.chance) + " が指定されています：member1 (enemy" +
                                     std::to_string(id - 1) + ")";
            EXPECT_TRUE(log.contains(line)) << c.what;
        }
    }
}

TEST_F(ConditionAdd, ForcedValueAndPowerUpStates) {
    BattleCharWork* attacker = member(1);
    BattleCharWork* target = enemy(2600);
    ASSERT_TRUE(target->magicWork->addCondition(COND_UNITY, false, 3, 0, 100));
    // No roll is set because 100 against efficacy 100 gives a threshold of 100, above any roll
    // from 0 to 99. The refusal can therefore only come from the unity state.
    inflict(attacker, target, COND_POISON, 100, 3);
    EXPECT_EQ(flags(target) & COND_POISON, 0u) << "a power-up state refuses poison";
    EXPECT_NE(target->magicWork->resisted, 0);
    inflict(attacker, target, COND_POISON, 1000, 3);
    EXPECT_NE(flags(target) & COND_POISON, 0u) << "a value of 1000 forces through the power-up state";

    // A buff is forced even at efficacy 0; a debuff against a held buff is resisted.
    BattleCharWork* other = enemy(2601, 0);
    inflict(attacker, other, COND_STR, 20, 255);
    ASSERT_NE(slot(other, COND_STR), nullptr);
    // The 255 turns passed above give the slot count mode 2, the permanent kind that the merge
    // case also relies on.
    EXPECT_EQ(slot(other, COND_STR)->countMode, 2);
    // Raising the efficacy from 0 to 100 rules it out as the cause, so the refusal below comes
    // from the held buff. The mark is cleared for the same reason: it must be set by this debuff.
    setRates(other, 100);
    other->magicWork->resisted = 0;
    inflict(attacker, other, COND_STR, -10, 3);
    EXPECT_EQ(slot(other, COND_STR)->value, 20) << "the held buff stays";
    EXPECT_NE(other->magicWork->resisted, 0) << "the debuff counts as resisted";
}

TEST_F(ConditionAdd, StrongEnemiesKeepDebuffsOneTurnButVanish) {
    BattleCharWork* attacker = member(1);
    BattleCharWork* boss = enemy(2600);
    // This bit alone sets the boss apart from the other enemies: with it, a poison asked for 255
    // turns is stored with 1, while the vanish below keeps its full 4.
    boss->stateFlags |= 0x80000;
    nextRoll(0);
    inflict(attacker, boss, COND_POISON, 100, 255);
    ASSERT_NE(slot(boss, COND_POISON), nullptr);
    EXPECT_EQ(slot(boss, COND_POISON)->turns, 1);
    nextRoll(0);
    inflict(attacker, boss, COND_VANISH, 100, 4);
    ASSERT_NE(slot(boss, COND_VANISH), nullptr);
    EXPECT_EQ(slot(boss, COND_VANISH)->turns, 4);
}

TEST_F(ConditionAdd, OppositeConditions) {
    BattleCharWork* attacker = member(1);
    BattleCharWork* target = enemy(2600);
    nextRoll(0);
    inflict(attacker, target, COND_BLIND, 100, 3);
    // Blindness must really be there first, otherwise the empty flags below could also mean that
    // it never took.
    ASSERT_NE(flags(target) & COND_BLIND, 0u);
    inflict(attacker, target, COND_INSIGHT, 10, 3);
    EXPECT_EQ(flags(target) & (COND_BLIND | COND_INSIGHT), 0u) << "insight and blindness cancel";

    nextRoll(0);
    inflict(attacker, target, COND_FREEZE, 100, 3);
    nextRoll(0);
    inflict(attacker, target, COND_BURN, 100, 3);
    // Unlike blindness and insight, this pair does not cancel out. Comparing both bits with
    // COND_BURN checks that the freeze is gone and the burn is present.
    EXPECT_EQ(flags(target) & (COND_BURN | COND_FREEZE), COND_BURN) << "burn thaws the freeze and stays";
}

TEST_F(ConditionAdd, StatChangesMerge) {
    BattleCharWork* attacker = member(1);
    BattleCharWork* a = enemy(2600);
    inflict(attacker, a, COND_STR, 20, 3);
    inflict(attacker, a, COND_STR, 15, 3);
    ASSERT_NE(slot(a, COND_STR), nullptr);
    // Timed changes of the same sign add up, 20 + 15 = 35, which stays under the fixture's limit
    // of 50.
    EXPECT_EQ(slot(a, COND_STR)->value, 35);
    BattleCharWork* b = enemy(2601);
    inflict(attacker, b, COND_STR, 20, 255);
    inflict(attacker, b, COND_STR, 15, 255);
    EXPECT_EQ(slot(b, COND_STR)->value, 20) << "permanent changes keep the larger";
    // Re-applying never shortens: 5 turns then 2 stay 5.
    BattleCharWork* c = enemy(2602);
    nextRoll(0);
    inflict(attacker, c, COND_POISON, 100, 5);
    // The second poison has to take as well, or the 5 turns would prove nothing about merging.
    nextRoll(0);
    inflict(attacker, c, COND_POISON, 100, 2);
    EXPECT_EQ(slot(c, COND_POISON)->turns, 5);
    // Opposite signs cancel both.
    inflict(attacker, c, COND_DEF, 20, 3);
    nextRoll(0);
    // Both changes are timed here, so they remove each other. In the forced-value case the held
    // buff is permanent, and there the debuff is resisted instead.
    inflict(attacker, c, COND_DEF, -20, 3);
    EXPECT_EQ(flags(c) & COND_DEF, 0u);
    // A size code becomes the stat's medium value.
    inflict(attacker, c, COND_ATS, 999992, 3);
    // The fixture's btCalc supplies the 20: its rows 40 to 57 repeat 10, 20, 50 in threes, so row
    // 41 gives (41 - 40) % 3 = 1, the medium size.
    EXPECT_EQ(slot(c, COND_ATS)->value, 20);
}

TEST_F(ConditionAdd, PartyQuartzLengthensAnEnemysConditions) {
    BattleCharWork* attacker = member(1);
    // The quartz sits on the one who inflicts, not on the target. Its effect value of 2 turns the
    // 3 turns asked for into 5.
    attacker->quartz[2] = kLongerQuartz;
    BattleCharWork* target = enemy(2600);
    nextRoll(0);
    inflict(attacker, target, COND_POISON, 100, 3);
    ASSERT_NE(slot(target, COND_POISON), nullptr);
    EXPECT_EQ(slot(target, COND_POISON)->turns, 5);
    // Not between party members.
    BattleCharWork* friendly = member(2);
    nextRoll(0);
    inflict(attacker, friendly, COND_POISON, 100, 3);
    EXPECT_EQ(slot(friendly, COND_POISON)->turns, 3);
}

TEST_F(ConditionAdd, EquipmentImmunity) {
    BattleCharWork* attacker = member(1);
    BattleCharWork* target = enemy(2600);
    // Efficacy stays at 100 and the roll is 0, so the ward is the only thing that can refuse the
    // poison.
    target->equipment[3] = kPoisonWard;
    nextRoll(0);
    inflict(attacker, target, COND_POISON, 100, 3);
    EXPECT_EQ(flags(target) & COND_POISON, 0u);
    EXPECT_NE(target->magicWork->resisted, 0);
    nextRoll(0);
    inflict(attacker, target, COND_SEAL, 100, 3);
    EXPECT_NE(flags(target) & COND_SEAL, 0u) << "the poison ward does not stop a seal";
    // Forced conditions pass every immunity.
    target->magicWork->addCondition(attacker, target, COND_POISON, 100, 3, true, 100, false);
    // inflict passes false for the sixth argument, so this call is made directly with true. The
    // value is 100, not 1000, which shows that the flag is enough to force.
    EXPECT_NE(flags(target) & COND_POISON, 0u);
}

// A marking lives in two places: a bit in the target's second flag word and an entry in the
// marker's own list. Curing the target has to clear both, or the marker would keep a target that
// is no longer marked.
TEST_F(ConditionAdd, Markings) {
    BattleCharWork* marker = member(1);
    BattleCharWork* target = enemy(2600);
    nextRoll(0);
    EXPECT_TRUE(marker->magicWork->addMarking(target, 100, 3));
    EXPECT_NE(flags(target, true) & COND2_MARKING, 0u);
    ASSERT_EQ(marker->magicWork->markings.count(), 1u);
    EXPECT_FALSE(marker->magicWork->addMarking(target, 100, 3)) << "already marked";
    // The cure takes the target out of every marker's list.
    target->magicWork->cureCondition(COND2_MARKING, true);
    EXPECT_EQ(marker->magicWork->markings.count(), 0u);
}

TEST_F(ConditionAdd, CharacterFiftysHellfireReadsTheBurnResistRow) {
    writeRows("t_status", {TblTool::schemaRow("burn_resist", {{"name", S("enemy2600")}, {"value", N{0}}}),
                           TblTool::schemaRow("burn_resist", {{"name", S("null")}, {"value", N{70}}})});
    StatusTable status;
    m_app.getTables().status = &status;
    BattleCharWork* fifty = member(50);
    BattleCharWork* other = member(1);
    BattleCharWork* target = enemy(2600);
    BattleCharWork* unnamed = enemy(2601);
    EXPECT_EQ(characterConditionRate(&m_battle, 100, fifty, target, COND2_HELLFIRE, true), 0u);
    // enemy2601 has no burn_resist row of its own, so the rate comes from the row named null. The
    // two calls after this keep the 100 passed in, one for another attacker and one for another
    // condition.
    EXPECT_EQ(characterConditionRate(&m_battle, 100, fifty, unnamed, COND2_HELLFIRE, true), 70u) << "the null row";
    EXPECT_EQ(characterConditionRate(&m_battle, 100, other, target, COND2_HELLFIRE, true), 100u);
    EXPECT_EQ(characterConditionRate(&m_battle, 100, fifty, target, COND_BURN, false), 100u);
    // Through the roll: the burn-resist rate of 0 resists.
    inflict(fifty, target, COND2_HELLFIRE, 100, 3, true);
    // enemy() gave the target efficacy 100, yet the row's 0 decides, and it resists with the mark
    // just as efficacy 0 does.
    EXPECT_EQ(flags(target, true) & COND2_HELLFIRE, 0u);
    EXPECT_NE(target->magicWork->resisted, 0);
    // The tables hold a plain pointer to a local object, and the fixture's TearDown runs after
    // that object is gone. The checks above are EXPECTs, which do not return early, so a failed
    // one does not skip this reset.
    m_app.getTables().status = nullptr;
}

}  // namespace
