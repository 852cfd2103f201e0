// Giant-robot combat rules and target lines: the break roll shared by an
// action's targets, the rates of effect 290, the finishing link attack on
// the last enemy, borrowed targets, and the lines' groups, holds and
// zero-length lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "game/battle/hud/battle_line_strip.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/script/kx3_script.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

// Fixture for the combat rules: a robot on the party side with an action, to which a test gives a
// rate, a roll and targets. The break codes tell the outcomes apart: 5 is no break, 6 the
// finishing link attack, 7 the attacker's own code and 9 the code carried by effect 290.
class VardanRules : public BattleTest::AtBarFixture {
protected:
    void SetUp() override {
        AtBarFixture::SetUp();
        m_battle.isVardan = 1;
        m_battle.phase = 1;
        m_unit = fighter(2600, 10, false, false);
        m_row.breakRate = 0;
        // The AI work keeps a pointer to the row, so the row is a member that lives as long as the
        // fixture. Tests change its rate in place and the unit sees the new value at once.
        m_unit->aiWork->current = &m_row;
        // Category 1 is a kind of action that can break. The shared-roll test changes it to 4 to
        // show that even a critical hit then gives code 5.
        m_unit->magicWork->action.category = 1;
        m_unit->breakCode = 7;
    }
    // An enemy at x with HP.
    BattleCharWork* enemy(std::uint16_t id, std::int32_t hp = 100, float x = 0.0f) {
        BattleCharWork* e = fighter(id, 10, true, false);
        e->status.hp = e->status.maxHp = hp;
        e->chara->setPosition(Zizuz::Math::Vector3(x, 0.0f, 3.0f));
        return e;
    }
    // Effect 290 goes into the action's first effect slot, with the rate as its first value and
    // the break code as its second.
    void rateEffect(std::int32_t rate, std::int32_t code) {
        m_unit->magicWork->action.effects[0].type = 290;
        m_unit->magicWork->action.effects[0].values[0] = rate;
        m_unit->magicWork->action.effects[0].values[1] = code;
    }

    BattleCharWork* m_unit = nullptr;
    BattleActionRow m_row;
};

TEST_F(VardanRules, TheBreakRollIsSharedAndTheRatesDecide) {
    BattleCharWork* a = enemy(100);
    BattleCharWork* b = enemy(101);
    struct Case {
        std::int8_t rowRate;
        std::int32_t effectRate;  // -1: no effect 290
        std::int16_t bonus;
        std::int32_t roll;
        std::int32_t code;
    };
    const Case cases[] = {
        {0, -1, 0, 0, 5},       // rate 0 never breaks
        {100, -1, 0, 99, 7},    // rate 100 always (rolls 0 to 99)
        {50, -1, 0, 50, 5},     // the rate must exceed the roll
        {-1, -1, 0, 0, 5},      // a negative rate never
        {0, 300, 0, 99, 9},     // 300 stays 300: no bonus, no clamp
        {0, 30, 40, 69, 9},     // bonus added: 70 > 69
        {0, 90, 40, 99, 9},     // clamped to 100
        {0, 150, 600, 99, 9},   // a bonus of 500 or more gives 500
    };
    for (const Case& c : cases) {
        m_row.breakRate = c.rowRate;
        // The effect slot is emptied for each case, since a case with effect rate -1 writes none
        // and would otherwise inherit the one before it.
        m_unit->magicWork->action.effects[0] = MagicEffect();
        if (c.effectRate >= 0) {
            rateEffect(c.effectRate, 9);
        }
        m_unit->breakBonus = c.bonus;
        // A stored roll that is not negative is used as it is, so the cases are free of chance.
        // With effect rate 30 and bonus 40 the total is 70, which exceeds a roll of 69 and gives
        // code 9; a row rate of 50 does not exceed a roll of 50 and gives 5.
        m_unit->magicWork->storedRoll = c.roll;
        // Damage 10 against 100 HP, with a second enemy standing, keeps the finishing rule out of
        // these cases, so the code comes from the rate and the roll alone.
        EXPECT_EQ(m_battle.checkVardanBreak(m_unit, a, false, false, 10), c.code)
            << int(c.rowRate) << " " << c.effectRate << " " << c.bonus;
    }
    // Rate 500 clears the down and link marks.
    b->breakMarks = 0x1 | 0x80 | 0x4;
    rateEffect(150, 9);
    m_unit->breakBonus = 600;
    (void)m_battle.checkVardanBreak(m_unit, b, false, false, 10);
    // The marks start as 0x85. The bonus of 600 makes the rate 500, which removes 0x81 and leaves
    // the unrelated 0x4 in place.
    EXPECT_EQ(b->breakMarks, 0x4u);
    EXPECT_FALSE(m_battle.hasBreakMark(b));

    // One roll for every target of the action, drawn once.
    m_unit->magicWork->action.effects[0] = MagicEffect();
    m_row.breakRate = 50;
    m_unit->magicWork->storedRoll = -1;
    // The stored roll of -1 means that none has been drawn, so this call draws one. At rate 50
    // either code may come out, and for this reason the second target is compared with the first
    // result and not with a fixed code.
    const std::int32_t first = m_battle.checkVardanBreak(m_unit, a, false, false, 10);
    const std::int32_t roll = m_unit->magicWork->storedRoll;
    ASSERT_GE(roll, 0);
    ASSERT_LT(roll, 100);
    EXPECT_EQ(m_battle.checkVardanBreak(m_unit, b, false, false, 10), first);
    EXPECT_EQ(m_unit->magicWork->storedRoll, roll) << "the second target sees the same roll";
    EXPECT_TRUE(logged(2, "│■ BattleMagic::ランダム値"));

    // A critical or marked hit takes the attacker's break code at once.
    m_row.breakRate = 0;
    // The row's rate is 0 and the effect is gone, so neither call could break by the roll. The
    // critical flag and the mark flag are each enough alone for code 7.
    EXPECT_EQ(m_battle.checkVardanBreak(m_unit, a, true, false, 10), 7);
    EXPECT_EQ(m_battle.checkVardanBreak(m_unit, a, false, true, 10), 7);
    // An attacker in an AI state 5, 9 or 10, or of another action type, none.
    m_unit->aiWork->state = 9;
    EXPECT_EQ(m_battle.checkVardanBreak(m_unit, a, true, false, 10), 5);
    // The state goes back to 0 before the category changes, so the last refusal can be put down to
    // the category alone.
    m_unit->aiWork->state = 0;
    m_unit->magicWork->action.category = 4;
    EXPECT_EQ(m_battle.checkVardanBreak(m_unit, a, true, false, 10), 5);
}

TEST_F(VardanRules, AFinishingBlowOnTheLastEnemyFiresTheLinkAttack) {
    BattleLinkPoint points;
    m_battle.linkPoint = &points;
    m_app.setWork(120, 5);  // a gauge of five
    BattleCharWork* a = enemy(100, 40);
    BattleCharWork* b = enemy(101, 40);
    // Damage 40 would fell the target, but the other enemy still has its 40 HP, so the link attack
    // must not fire yet. With a rate of 0 the result is the plain code 5.
    EXPECT_EQ(m_battle.checkVardanBreak(m_unit, a, false, false, 40), 5) << "two enemies left: no roll either";
    EXPECT_FALSE(m_battle.isLastEnemyBlow(40, m_unit, a));
    // A fallen enemy does not count as standing, so the target becomes the last one without
    // leaving the battle's list.
    b->status.hp = 0;
    EXPECT_TRUE(m_battle.isLastEnemyBlow(40, m_unit, a)) << "damage equal to the HP finishes";
    EXPECT_FALSE(m_battle.isLastEnemyBlow(39, m_unit, a));
    // The gauge is read before the blow, and the gain is checked as a difference of the five set
    // in the work value, whatever the gauge held at the start.
    const std::int32_t before = points.getBravePoints(BattleLinkPoint::kPartyGauge);
    a->breakMarks = 0x81;
    // Damage 40 against 40 HP on the last enemy takes the finishing way although the break rate is
    // 0. Besides the code, the call fills the gauge, marks both battle and target as fired, and
    // clears the target's marks 0x81.
    EXPECT_EQ(m_battle.checkVardanBreak(m_unit, a, false, false, 40), 6);
    EXPECT_EQ(points.getBravePoints(BattleLinkPoint::kPartyGauge), before + 5);
    EXPECT_EQ(m_battle.finishingLinkFired, 1);
    EXPECT_EQ(a->finishingLinkMark, 1);
    EXPECT_EQ(a->breakMarks, 0u);
    // A party-side target never.
    BattleCharWork* ally = fighter(3, 10, false, false);
    ally->status.hp = 10;
    BattleCharWork* foe = enemy(102, 40);
    foe->magicWork->action.category = 1;
    foe->aiWork->current = &m_row;
    // The roles are turned round: damage 40 would fell an ally with 10 HP, yet the link attack is
    // reserved for blows against the enemy side.
    EXPECT_EQ(m_battle.checkVardanBreak(foe, ally, false, false, 40), 5);
    EXPECT_FALSE(m_battle.isLastEnemyBlow(40, foe, ally));
    // The link points are a local object, so the battle must let go of the pointer before the
    // function ends.
    m_battle.linkPoint = nullptr;
}

TEST_F(VardanRules, BorrowedTargetsKeepTheFirstSavedState) {
    BattleCharWork* e = enemy(100);
    BattleCharWork* source = fighter(5, 10, false, false);
    (void)source->magicWork->targets.append(e);
    source->magicWork->action.id = 77;
    m_unit->magicWork->action.id = 11;
    m_unit->aiWork->state = 3;
    // The first borrow saves action 11, state 3 and the empty target list before it takes over
    // action 77 and the source's target.
    m_battle.copyTargets(m_unit, source);
    EXPECT_EQ(m_unit->magicWork->action.id, 77);
    EXPECT_EQ(m_unit->magicWork->targets[0], e);
    // Both the source's action and the borrower's state change before the second borrow. If that
    // call saved or copied again, the action would read 78 here or the restored state would be 4.
    source->magicWork->action.id = 78;
    m_unit->aiWork->state = 4;
    m_battle.copyTargets(m_unit, source);
    EXPECT_EQ(m_unit->magicWork->action.id, 77) << "a second borrow changes nothing";
    m_battle.restoreTargets(m_unit);
    EXPECT_EQ(m_unit->magicWork->action.id, 11);
    EXPECT_EQ(m_unit->aiWork->state, 3u);
    // The list was empty before the borrow, so an empty list is the restored state and not a loss.
    EXPECT_TRUE(m_unit->magicWork->targets.empty());
    EXPECT_TRUE(logged(2, "■▼copyTargets chrId:2600\n"));
    EXPECT_TRUE(logged(2, "■▲restoreTargets chrId:2600\n"));
}

// The battle script's reset of a character: its action, roll, conditions,
// marks and own script's variables go; it stands in task 72.
TEST_F(VardanRules, AScriptedResetLeavesTheCharacterWithNothingPending) {
    m_unit->aiWork->state = BattleAiWork::kStateHeld;
    m_unit->magicWork->storedRoll = 40;
    m_unit->breakMarks = 0x85;
    m_unit->finishingLinkMark = 1;
    // One condition is added with the second argument false and one with it true, so that neither
    // of the two flag words read after the reset is empty from the start.
    ASSERT_TRUE(m_unit->magicWork->addCondition(COND_SEAL, false, 3, 0, 100));
    ASSERT_TRUE(m_unit->magicWork->addCondition(0x20, true, 3, 0, 100));
    m_unit->scriptObject = new ScriptScn();
    m_unit->scriptObject->setVar(3, 9);
    std::snprintf(m_unit->scriptObject->m_name, sizeof m_unit->scriptObject->m_name, "%s", "alunit");
    m_unit->magicWork->setPendingSe(35792);
    // This confirms that a sound is really waiting. The value 0xFFFF after the reset then means
    // that it was dropped.
    ASSERT_EQ(m_unit->magicWork->pendingSeId(), 35792);
    m_battle.resetCharacterForScript(m_unit);
    EXPECT_EQ(m_unit->magicWork->pendingSeId(), 0xFFFF) << "its waiting sound dropped";
    EXPECT_EQ(m_unit->aiWork->current, nullptr);
    EXPECT_EQ(m_unit->aiWork->lastAction, &m_row) << "the action is remembered as the last one";
    EXPECT_EQ(m_unit->aiWork->state, BattleAiWork::kStateIdle);
    EXPECT_EQ(m_unit->magicWork->storedRoll, -1);
    EXPECT_EQ(m_unit->magicWork->getConditionFlags(false), 0u);
    EXPECT_EQ(m_unit->magicWork->getCond2Flags(), 0u);
    EXPECT_EQ(m_unit->breakMarks, 0u);
    EXPECT_EQ(m_unit->finishingLinkMark, 0);
    EXPECT_EQ(m_unit->scriptObject->getVar(3), 0);
    EXPECT_STREQ(m_unit->scriptObject->m_name, "");
    EXPECT_EQ(m_unit->taskId, 72);
    // The reset has to accept null and return without touching anything.
    m_battle.resetCharacterForScript(nullptr);
}

// Adds a line manager to the rules fixture. Its lines stand in groups of three, one group per
// enemy, so line n of group g has the index 3 * g + n; the second enemy's lines start at 3.
class TargetLines : public VardanRules {
protected:
    void SetUp() override {
        VardanRules::SetUp();
        m_lines = std::make_unique<VardanTargetLineMgr>(&m_battle, &m_ui);
        m_battle.targetLineMgr = m_lines.get();
    }
    void TearDown() override {
        // The battle's pointer is cleared before the manager is destroyed, so that the base
        // tear-down cannot reach a deleted object through it.
        m_battle.targetLineMgr = nullptr;
        m_lines.reset();
        VardanRules::TearDown();
    }
    std::unique_ptr<VardanTargetLineMgr> m_lines;
};

TEST_F(TargetLines, TwoTargetsTwoLinesAndAHeldGroupFadesOut) {
    BattleCharWork* a = enemy(100);
    BattleCharWork* b = enemy(101, 100, 2.0f);
    BattleCharWork* ally = fighter(4, 10, false, false);
    // The reset hands the groups out to the enemies in battle and so has to follow their creation.
    // It sets the sources; the targets are still empty until showTargets.
    m_lines->resetTargetLines();
    EXPECT_EQ(m_lines->lines[0].source, a);
    EXPECT_EQ(m_lines->lines[3].source, b);
    EXPECT_EQ(m_lines->lines[6].source, nullptr) << "two enemies: group 2 has no source";
    (void)a->magicWork->targets.append(m_unit);
    (void)a->magicWork->targets.append(ally);
    // Two targets fill two of the enemy's three lines and the third stays without one. The fade of
    // 0 puts the display at its end at once and does not take over the hold time of 4.
    m_lines->showTargets(0.0f, a, 4.0f);
    EXPECT_EQ(m_lines->lines[0].target, m_unit);
    EXPECT_EQ(m_lines->lines[1].target, ally);
    EXPECT_EQ(m_lines->lines[2].target, nullptr);
    EXPECT_EQ(m_lines->showFade[0].current, 1.0f) << "fade 0: grown and opaque at once";
    EXPECT_EQ(m_lines->holdTime[0], 0.0f) << "and the hold left as it was";
    m_lines->showTargets(0.5f, a, 4.0f);
    EXPECT_EQ(m_lines->holdTime[0], 4.0f);
    // 240 frames of 1/60 second make up the 4 seconds of hold. The steps add up with rounding, so
    // the rest is compared within a small tolerance.
    for (int frame = 0; frame < 240; ++frame) {
        ASSERT_TRUE(m_lines->update(1.0f / 60.0f));
    }
    EXPECT_NEAR(m_lines->holdTime[0], 0.0f, 1e-4f);
    EXPECT_GT(m_lines->visibility[0].current, 0.0f) << "the fade out has just begun";
    // Seven frames last about 0.117 seconds, just more than the 0.1 seconds of the fade out, so
    // the visibility has reached exactly 0.
    for (int frame = 0; frame < 7; ++frame) {
        (void)m_lines->update(1.0f / 60.0f);
    }
    EXPECT_EQ(m_lines->visibility[0].current, 0.0f) << "over 0.1 seconds";
    m_lines->drawTargetLines();
    EXPECT_EQ(m_lines->lines[0].lowerStrip->submissions, 1u);
    EXPECT_EQ(m_lines->lines[0].upperStrip->renderMode, 2);
    EXPECT_EQ(m_lines->lines[2].lowerStrip->submissions, 0u) << "line 2 is out of use";
    ally->status.hp = 0;
    m_lines->drawTargetLines();
    EXPECT_EQ(m_lines->lines[1].lowerStrip->submissions, 1u) << "a fallen target's line stops at once";
    EXPECT_EQ(m_lines->lines[0].lowerStrip->submissions, 2u);
    // Widths by group: 1.0, 1.3, 1.6.
    (void)b->magicWork->targets.append(m_unit);
    // The second enemy owns group 1, so its first line has index 3 and the width 1.3. The update
    // with 0 seconds brings the strip's scale up to date without letting time pass.
    m_lines->showTargets(0.0f, b, 0.0f);
    (void)m_lines->update(0.0f);
    EXPECT_FLOAT_EQ(m_lines->lines[3].lowerStrip->scale.current.getZ(), 1.3f);
}

TEST_F(TargetLines, AZeroLengthLineStaysFinite) {
    BattleCharWork* a = enemy(100);
    m_unit->chara->setPosition(a->getPosition());
    m_unit->status.hp = 100;
    (void)a->magicWork->targets.append(a);
    m_lines->resetTargetLines();
    // The enemy is its own target here, so both ends of the line are the same point and its length
    // is 0. A direction divided by that length would give values that are not finite.
    m_lines->showTargets(0.0f, a, 0.0f);
    (void)m_lines->update(0.016f);
    const BattleLineStrip& strip = *m_lines->lines[0].lowerStrip;
    // The strip's Y scale carries the length of the line, so it must be exactly 0. The vertices
    // are then read one by one, because a single bad number would spoil the whole strip.
    EXPECT_EQ(strip.scale.current.getY(), 0.0f);
    for (std::uint32_t n = 0; n < strip.vertexCount; ++n) {
        EXPECT_TRUE(std::isfinite(strip.vertices[n].position.getX())) << n;
    }
    // Outside a giant-robot battle the item does nothing.
    m_battle.isVardan = 0;
    // Nothing has been drawn earlier in this test, so a count of 0 means that the call itself
    // submitted nothing.
    m_lines->drawTargetLines();
    EXPECT_EQ(strip.submissions, 0u);
}

}  // namespace
