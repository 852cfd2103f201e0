// What every stage shooter boss shares, on a bare field character: the
// appearance on the boss request, the hit-point steps and their flash, the
// state history with the freshness of a choice, weighted choices on a fixed
// random counter, the free movement's seeking and side bounds, and the
// dying state's extra frame after a fresh state.
#include <gtest/gtest.h>

#include "framework/core/math_helpers.h"
#include "tests/game/minigames/mg16/mg16_fixture.h"

namespace {

using Mg16Test::Vector3;

// Exercises the base boss alone, so that what it checks holds without a subclass's attack rules.
// Each case sets fields and the shared play state directly, then steps one mechanism by hand:
// updateAction for appearing and dying, onDamage for the health steps, setState and the choice
// list for decisions, act for movement. The mark that setState leaves on a fresh state ties
// several of these together, since updateAction clears it before the state can end.
class Mg16Boss : public Mg16Test::Mg16Game {
protected:
    Mg16::ChrBoss& boss(std::uint16_t id = 4560) {
        auto& b = static_cast<Mg16::ChrBoss&>(character("boss_10", id));
        // The cast is unchecked and relies on character building a ChrBoss for the boss_10 key. A
        // full amount of 1000 lets hit points read as tenths of a per cent.
        b.maxHp = b.hp = 1000;
        return b;
    }
};

TEST_F(Mg16Boss, OnlyTheRequestedBossAppearsAndIsReadyWhenItsFunctionEnds) {
    Mg16::ChrBoss& main = boss(4560);
    Mg16::ChrBoss& other = boss(4561);
    main.useAppearPosition = true;
    main.appearPosition = Vector3(1, 2, 40);
    Mg16::PlayState& play = game().play;
    main.updateAction(0.1f, play);
    EXPECT_EQ(main.state, Mg16::ChrBoss::WAITING) << "no request yet";
    // Both fields are needed: the request itself and the id it is for. The second boss sees the
    // same request and stays out, because its id does not match.
    play.bossRequest = 1;
    play.bossRequestValue = 4560;
    main.updateAction(0.1f, play);
    other.updateAction(0.1f, play);
    EXPECT_EQ(main.state, Mg16::ChrBoss::APPEARING);
    EXPECT_EQ(main.onStage, 1);
    EXPECT_FLOAT_EQ(main.position.getZ(), 40.0f) << "placed at its appearance point";
    EXPECT_EQ(main.charWork->getColor().current.getW(), 0.0f);
    EXPECT_EQ(other.state, Mg16::ChrBoss::WAITING) << "neither the main nor the partner id";
    EXPECT_EQ(other.onStage, 0);
    EXPECT_TRUE(main.isScripted());
    main.updateAction(0.1f, play);
    EXPECT_EQ(main.state, Mg16::ChrBoss::READY) << "no function runs: ready the next frame";
    // The partner id appears as well.
    play.specialBossId = 4561;
    other.updateAction(0.1f, play);
    EXPECT_EQ(other.state, Mg16::ChrBoss::APPEARING);
}

TEST_F(Mg16Boss, OneLargeHitSetsSeveralStepsWithOneFlash) {
    Mg16::ChrBoss& b = boss();
    // onDamage judges by the hit points left, so they are lowered first. At 30 % the five bounds
    // from 87.5 % down to 37.5 % are passed.
    b.hp = 300;
    EXPECT_TRUE(b.onDamage(700));
    // Bit 6 stands for 87.5 % and each lower bit for 12.5 % less, down to bit 0 for 12.5 %. Bits 6
    // to 2 together are 0x7C.
    EXPECT_EQ(b.thresholdBits, 0x7C) << "37.5 % up to 87.5 %";
    const LerpedValue<Vector3>& add = b.charWork->getAddColor();
    EXPECT_FLOAT_EQ(add.start.getZ(), 0.5f) << "the threshold flash";
    EXPECT_FLOAT_EQ(add.duration, 1.2f);
    EXPECT_FALSE(b.onDamage(1)) << "no step newly reached";
    EXPECT_FLOAT_EQ(add.start.getZ(), 0.5f) << "the flash still runs: no hit flash over it";
    // Each bound has a quarter per cent of slack: 12.8 % is short of the
    // last step, 12.7 % reaches it.
    b.hp = 128;
    EXPECT_TRUE(b.checkHpThresholds());
    EXPECT_EQ(b.thresholdBits, 0x7E);
    // The last bound is 12.5 + 0.25 = 12.75 %, which lies between the two values tried.
    b.hp = 127;
    EXPECT_TRUE(b.checkHpThresholds());
    EXPECT_EQ(b.thresholdBits, 0x7F);
    b.hp = 0;
    // Without a guard this would be 0 / 0, which is not a number and would fail the comparison.
    b.maxHp = 0;
    EXPECT_FLOAT_EQ(b.hpRatio(), 0.0f) << "no hit points to have";
}

TEST_F(Mg16Boss, TheHistoryKeepsFiveAndAChoiceSeenTwiceWeighsNothing) {
    Mg16::ChrBoss& b = boss();
    for (std::uint32_t s : {5u, 6u, 5u, 6u}) {
        b.setState(s);
    }
    EXPECT_TRUE(b.stateEntered);
    // Freshness counts the entries in the window that are other states: of the newest four, 6, 5,
    // 6, 5, two are not 6.
    EXPECT_EQ(b.freshness(6, 4), 2);
    EXPECT_EQ(b.freshness(7, 4), 4);
    const auto term = [&b](std::uint32_t s, std::uint32_t k) {
        // The max keeps the difference from going below zero, which the unsigned cast would turn
        // into a huge weight. For 6 this gives 10 x (2 - 2) = 0, for 7 it gives 10 x (4 - 2) = 20.
        return k * static_cast<std::uint32_t>(std::max(2, b.freshness(s, 4)) - 2);
    };
    EXPECT_EQ(term(6, 10), 0u);
    EXPECT_EQ(term(7, 10), 20u);
    for (std::uint32_t s : {7u, 8u, 9u}) {
        b.setState(s);
    }
    ASSERT_EQ(b.stateHistory.count(), 5u);
    EXPECT_EQ(b.stateHistory[0], 9u) << "newest first";
    EXPECT_EQ(b.stateHistory[1], 8u);
    EXPECT_EQ(b.stateHistory[4], 5u) << "the oldest two are gone";
    EXPECT_EQ(b.freshness(5, 9), 4) << "the window stops at five";
}

TEST_F(Mg16Boss, AChoiceIsDrawnByItsWeight) {
    Mg16::ChrBoss& b = boss();
    // A value that is never offered, to show that a failed pick leaves the id untouched.
    std::uint32_t id = 99;
    EXPECT_FALSE(b.pickChoice(id));
    b.addChoice(6, 0);
    EXPECT_FALSE(b.pickChoice(id)) << "a zero weight adds nothing";
    EXPECT_EQ(id, 99u);
    b.addChoice(7, 3);
    b.addChoice(8, 1);
    bool sawSeven = false;
    bool sawEight = false;
    for (std::uint32_t counter = 100; counter < 140; ++counter) {
        setRandomCounter(counter);
        const std::uint32_t n = randomUint() % 4u;
        // The draw above moved the counter on, so it is set back and pickChoice gets the same
        // number. Of the total weight 4, remainders 0 to 2 fall to state 7 and 3 falls to state 8.
        setRandomCounter(counter);
        ASSERT_TRUE(b.pickChoice(id));
        EXPECT_EQ(id, n < 3 ? 7u : 8u) << counter;
        sawSeven = sawSeven || id == 7;
        sawEight = sawEight || id == 8;
    }
    // Guards the loop itself: counters that all led to one choice would prove little about the
    // weights.
    EXPECT_TRUE(sawSeven && sawEight);
    b.clearChoices();
    EXPECT_FALSE(b.pickChoice(id));
}

TEST_F(Mg16Boss, FreeMovementSeeksAndIsHeldAtItsSideBound) {
    Mg16::ChrBoss& b = boss();
    const float dt = 1.0f / 60.0f;
    b.rangeX = 5.0f;
    b.setPosition(4.99f, 0.0f, 30.0f);
    b.velocity = Vector3(-2, 0, 1);
    b.act(dt, false, game().play);
    EXPECT_FLOAT_EQ(b.position.getX(), 5.0f);
    EXPECT_NEAR(b.velocity.getX(), -2.0f * 0.8f * dt, 1e-6f) << "about -0.027";
    EXPECT_NEAR(b.velocity.getZ(), 0.8f * dt, 1e-6f) << "all three components";
    // A seeking axis moves toward its target, at most maxSpeed per second.
    b.velocity = Vector3(0, 0, 0);
    b.seekY = true;
    // The gap of 100 is far enough for the speed limit of 3 to apply; the gap of 1 further down
    // gives 0.3 per second.
    b.seekTarget = Vector3(0, 100, 0);
    b.act(dt, false, game().play);
    EXPECT_FLOAT_EQ(b.position.getY(), 3.0f * dt);
    b.seekTarget = Vector3(0, b.position.getY() + 1.0f, 0);
    const float y = b.position.getY();
    b.act(dt, false, game().play);
    EXPECT_FLOAT_EQ(b.position.getY(), y + 0.3f * dt);
    // The velocity is limited to maxSpeed; scripted states do not move.
    b.seekY = false;
    // One frame adds 600 / 60 = 10 to the velocity, well over the limit, so the length is cut to
    // 3.
    b.acceleration = Vector3(0, 600, 0);
    b.act(dt, false, game().play);
    EXPECT_NEAR(Zizuz::Math::length(b.velocity), 3.0f, 1e-5f);
    // The velocity from the step before is still there, so an unchanged height shows that the
    // scripted state ignores it.
    b.state = Mg16::ChrBoss::APPEARING;
    const Vector3 held = b.position;
    b.act(dt, false, game().play);
    EXPECT_FLOAT_EQ(b.position.getY(), held.getY());
}

TEST_F(Mg16Boss, DyingRightAfterANewStateTakesOneMoreFrame) {
    Mg16::ChrBoss& b = boss();
    b.setPosition(1.0f, 2.0f, 30.0f);
    b.setState(6);
    b.die(game().play);
    EXPECT_EQ(b.state, Mg16::ChrBoss::DYING);
    EXPECT_EQ(b.stateHistory[0], 6u) << "the death is not in the history";
    // Moved away after die, so that the return to x 1 shows the place was stored at the moment of
    // death.
    b.setPosition(3.0f, 3.0f, 30.0f);
    b.updateAction(0.1f, game().play);
    EXPECT_EQ(b.state, Mg16::ChrBoss::DYING) << "the fresh state's mark cleared first";
    b.updateAction(0.1f, game().play);
    EXPECT_EQ(b.state, Mg16::ChrBoss::DEAD);
    EXPECT_FLOAT_EQ(b.position.getX(), 1.0f) << "at the place it died";

    Mg16::ChrBoss& c = boss(4561);
    c.setState(6);
    // With the mark cleared by hand, the extra frame disappears and one updateAction is enough.
    c.stateEntered = false;
    c.die(game().play);
    c.updateAction(0.1f, game().play);
    EXPECT_EQ(c.state, Mg16::ChrBoss::DEAD);
}

}  // namespace
