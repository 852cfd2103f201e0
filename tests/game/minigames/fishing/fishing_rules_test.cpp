// The fishing game's rules on a started game: which fish bites, the strike on
// the wheel, the reel's hold factor, the danger steps, the fish's moods, the
// line's tension limit, the rod parts and the fish's place in the view.
#include <cmath>

#include "tests/game/minigames/fishing/fishing_fixture.h"

namespace {

using namespace FishingTest;

// A counter whose first draw in [0, range) is the value.
std::uint32_t seedDrawing(std::uint32_t range, std::uint32_t value) {
    // Tries the counters in turn until one gives the wanted draw. The trial itself uses the
    // counter up, so the caller has to set the returned value again before the code under test
    // draws.
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
        setRandomCounter(seed);
        if (randomIntRange(0, range) == value) {
            return seed;
        }
    }
    ADD_FAILURE() << "no counter draws " << value << " of " << range;
    return 0;
}

class FishingRules : public FishingGame {
protected:
    void setParam(std::uint32_t n, float value) {
        // The row keeps its floats as bit patterns in integers. A plain conversion would turn 0.1
        // into 0, so the bits are copied instead.
        game()->fishRow->params[n] = static_cast<std::uint32_t>(bits(value));
    }
    // A started game stood at the reel fight: the fish hooked and set up.
    void startFight() {
        start();
        ASSERT_TRUE(runTo(1));
        game()->state = 12;
        game()->waitActive = 0;
    }
};

// The landed count decides the path: at 0 the spot's fixed fish bites, from 1 on the rates do. A
// draw equal to the running sum still belongs to that fish: with rates 5 and 5, a draw of 5 gives
// the first fish and 6 the second.
TEST_F(FishingRules, PickUpFishByTheSpotsRowAndRates) {
    struct Case {
        const char* what;
        std::int16_t fixedFish;
        std::uint32_t landed;
        std::uint16_t firstFlags[2];
        std::int32_t rates[3];
        std::int32_t draw;  // -1: any draw
        std::uint16_t expected;
        bool warns;
    };
    const Case cases[] = {
        {"the fixed fish first at an empty spot", 2, 0, {0, 0}, {5, 5, 0}, -1, 2, false},
        {"r = 5 takes the first of 5 and 5", 2, 1, {0, 0}, {5, 5, 0}, 5, 0, false},
        {"r = 6 takes the second", 2, 1, {0, 0}, {5, 5, 0}, 6, 1, false},
        {"a fish whose second flag is 0 is a candidate", -1, 1, {900, 0}, {1, 0, 0}, -1, 0, false},
        {"rates summing to 0 warn and take the fixed fish", 2, 1, {0, 0}, {0, 0, 0}, -1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_fish.clear();
        for (std::uint16_t id = 0; id < 3; ++id) {
            FishSpec f;
            f.id = id;
            f.record = id;
            // All weights of a fish get the same rate, so the result doesn't depend on which of
            // them the game reads.
            for (std::int32_t& w : f.weights) {
                w = c.rates[id];
            }
            if (id == 0) {
                f.flags[0] = c.firstFlags[0];
                f.flags[1] = c.firstFlags[1];
            } else if (c.firstFlags[0] != 0) {
                // Both flags unset: never a candidate, whatever its rate.
                f.flags[0] = 901;
                // The rate of 100 makes a mistake visible: if these two fish were candidates, they
                // would hold 200 of a total of 201 against the first fish's 1.
                f.flags[1] = 902;
                for (std::int32_t& w : f.weights) {
                    w = 100;
                }
            }
            m_fish.push_back(f);
        }
        m_spots = {spotRow(kSpot, c.fixedFish, {0, 1, 2})};
        writeTables();
        std::memcpy(spotRecord(kSpot) + KX3App::SaveAreas::kFishSpotLanded, &c.landed, sizeof c.landed);
        // A bare game is enough here, without a start: the pick is given just the spot's row and
        // its save record.
        MiniGame01 picker;
        picker.pointRow = m_points->find(kSpot);
        picker.pointRecord = spotRecord(kSpot);
        if (c.draw >= 0) {
            // The range of 10 is the sum of the rates, 5 + 5 + 0, and must follow them if they
            // change.
            setRandomCounter(seedDrawing(10, static_cast<std::uint32_t>(c.draw)));
        }
        m_sink.clear();
        picker.PickUpFish();
        ASSERT_NE(picker.fishRow, nullptr);
        EXPECT_EQ(picker.fishRow->id, c.expected);
        EXPECT_EQ(m_sink.contains(1, "MiniGame01::PickUpFish 魚が登録されていません。"), c.warns);
    }
}

TEST_F(FishingRules, TheStrikeGradesBySectorAndDrawsTheSizeOfItsClass) {
    m_app.setFlag(28155);
    start();
    ASSERT_TRUE(runTo(8)) << statesText();
    struct Case {
        float x;
        std::uint16_t grade;
        std::int32_t sizeClass;
        std::int32_t next;
    };
    // Shares 0.2, 0.3, 0.3 and the miss sector 0.2; t = (360 - x) / 360.
    const Case cases[] = {{300.0f, 1, 2, 10}, {200.0f, 2, 1, 10}, {100.0f, 3, 0, 10}, {50.0f, 0, -1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // A strike stops the wheel, so its state is put back before the next case.
        game()->wheelStopped = 0;
        game()->strikeElapsed = 0.0f;
        game()->sizeClass = -1;
        // What counts is the sum of both angles. Splitting it into x - 20 and 20 would expose a
        // strike that read only the wheel.
        game()->wheelAngle = c.x - 20.0f;
        game()->needleAngle = 20.0f;
        press();
        EXPECT_EQ(game()->strike(0.0f), c.next);
        EXPECT_EQ(game()->strikeGrade, c.grade);
        EXPECT_EQ(game()->sizeClass, c.sizeClass);
        EXPECT_EQ(game()->wheelStopped, 1);
        if (c.sizeClass >= 0) {
            const FishSpec spec;
            // The size is a multiple of 0.1, so it may lie up to a tenth under the class's
            // minimum, but not over its maximum.
            EXPECT_GE(game()->fishSize, spec.minSize[c.sizeClass] - 0.1f);
            EXPECT_LE(game()->fishSize, spec.maxSize[c.sizeClass]);
            const float tenths = game()->fishSize * 10.0f;
            EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << "a multiple of 0.1";
        }
    }
}

TEST_F(FishingRules, TheStrikeIgnoresLatePressesAndTimesOut) {
    m_app.setFlag(28155);
    start();
    ASSERT_TRUE(runTo(8));
    // The rod's wheel turns in 4 s: the limit is 4 s, the input closes 1 s before.
    game()->strikeElapsed = 3.2f;
    press();
    EXPECT_EQ(game()->strike(0.0f), -1) << "0.8 s left: the press is not read";
    EXPECT_EQ(game()->strikeGrade, 0);
    EXPECT_EQ(game()->wheelStopped, 1);
    // 3.2 + 0.9 = 4.1 s is past the limit of 4 s, so the strike moves on to state 9, as a miss
    // does.
    EXPECT_EQ(game()->strike(0.9f), 9) << "no time left: timed out";
    EXPECT_FLOAT_EQ(game()->waitTime, 1.5f);
}

TEST_F(FishingRules, TheBuiltWheelTakesItsLastShareFromTheOthers) {
    start();
    ASSERT_TRUE(runTo(1));
    setParam(3, 0.1f);
    game()->buildWheelSectors();
    // The last share is what the first three leave, 1 - 0.8 = 0.2, whatever the row says; its
    // sector is 0.2 x 360 = 72 degrees.
    EXPECT_NEAR(game()->fishParam(3), 0.2f, 1e-6f) << "0.2, 0.3, 0.3 and 0.1 do not make a turn";
    EXPECT_NEAR(game()->shareSum, 0.8f, 1e-6f);
    EXPECT_NEAR(game()->sectorAngles[3], 72.0f, 1e-3f);
    game()->turnWheel(1.0f / 60.0f);
    // Until the wheel runs its angle doesn't depend on the time step: it rests at 36 degrees, half
    // of the last sector.
    EXPECT_NEAR(game()->wheelAngle, 36.0f, 1e-3f) << "(1 - 0.8) x 180 before the wheel runs";
    EXPECT_EQ(game()->needleAngle, 0.0f);
    game()->wheelRunning = 1;
    game()->turnWheel(1.0f);
    // One second is a quarter of the wheel's turn, added to the 36 degrees, and a third of the
    // needle's, which starts from 0.
    EXPECT_NEAR(game()->wheelAngle, 36.0f + 90.0f, 1e-3f) << "a 4 s turn";
    EXPECT_NEAR(game()->needleAngle, 120.0f, 1e-3f) << "a 3 s turn";
}

TEST_F(FishingRules, TheReelSpeedGrowsWithTheHold) {
    startFight();
    struct Case {
        float heldFor;
        float factor;
    };
    // The factor climbs with the time held and has reached its top of 0.004 by 1.6 s; holding for
    // 3 s adds nothing.
    const Case cases[] = {{0.2f, 0.001f}, {1.0f, 0.0025f}, {1.6f, 0.004f}, {3.0f, 0.004f}};
    const float dt = 0.1f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heldFor);
        game()->fishMode = 0;
        game()->progress = 0.5f;
        // updateFight adds its step to the hold time before using it, so the time is set one step
        // short: 0.9 becomes 1.0.
        game()->holdTime = c.heldFor - dt;
        hold(true);
        EXPECT_EQ(game()->updateFight(dt), MiniGame01::kFighting);
        // Resting factor 1 and reel power 1.
        EXPECT_NEAR(game()->reelSpeed, c.factor, 1e-6f);
    }
    hold(false);
    (void)game()->updateFight(dt);
    EXPECT_EQ(game()->holdTime, 0.0f) << "releasing resets it";
}

TEST_F(FishingRules, DangerGrowsNearTheEndOfTheLine) {
    startFight();
    setParam(8, 0.0f);
    setParam(9, 0.0f);
    hold(false);
    struct Case {
        float progress;
        std::uint16_t step;
    };
    // A low progress means the fish is close to getting away, so the step is larger the lower it
    // is: 12, 8, then 4.
    const Case cases[] = {{0.05f, 12}, {0.12f, 8}, {0.18f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        // Starting from 100 tells growth from a reset: 112, 108 or 104 is expected, not the bare
        // step.
        game()->dangerCounter = 100;
        game()->progress = c.progress;
        (void)game()->updateFight(0.1f);
        EXPECT_EQ(game()->dangerCounter, 100 + c.step);
    }
    game()->progress = 0.5f;
    (void)game()->updateFight(0.1f);
    // Away from the end the counter drops to 0 at once instead of running down.
    EXPECT_EQ(game()->dangerCounter, 0);
}

TEST_F(FishingRules, TheFishRestsAndPullsByItsTimes) {
    startFight();
    setParam(8, 0.0f);
    setParam(9, 0.0f);
    setParam(11, 0.05f);
    hold(false);
    // Near the player the rest never ends: beyond 0.9 the fish stays.
    game()->progress = 0.95f;
    game()->modeTimer = 0.0f;
    for (int n = 0; n < 5; ++n) {
        (void)game()->updateFight(0.1f);
    }
    EXPECT_EQ(game()->fishMode, 0);
    // Five steps at 0.95 left the fish resting; moved to mid-line, it takes a single step to start
    // pulling.
    game()->progress = 0.5f;
    (void)game()->updateFight(0.1f);
    EXPECT_EQ(game()->fishMode, 1) << "rested past its time in mid-line";
    // The timer restarts with the change of mood, so the pull is measured from its own beginning.
    EXPECT_EQ(game()->modeTimer, 0.0f);
    // After 60 s of fight a pulling fish only rests again near the player.
    game()->fightTime = 61.0f;
    // Twenty steps are 2 s, twice the time of a pull, and the fish still doesn't rest because the
    // fight is over 60 s old.
    for (int n = 0; n < 20; ++n) {
        (void)game()->updateFight(0.1f);
    }
    EXPECT_EQ(game()->fishMode, 1);
    // With the fight young again the same pull may end, so the loop stops as soon as the mood
    // changes.
    game()->fightTime = 10.0f;
    for (int n = 0; n < 20 && game()->fishMode == 1; ++n) {
        (void)game()->updateFight(0.1f);
    }
    EXPECT_EQ(game()->fishMode, 0) << "pulled past its 1 s";
}

// A fish whose line has a tension maximum.
class TensionRules : public FishingRules {
    // Set here rather than with setParam, so that the values are in the tables when the game
    // starts and works out its maximum tension.
    void describe() override {
        m_fish[0].params[10] = 1.0f;
        m_fish[0].params[13] = 1.0f;
        // The resting and the pulling rate are equal, so the tension's growth doesn't depend on
        // the fish's mood.
        m_fish[0].params[14] = 5.0f;
        m_fish[0].params[15] = 5.0f;
    }
};

TEST_F(TensionRules, ALinePinnedAtItsLimitBreaksAfterSixTenths) {
    startFight();
    setParam(8, 0.0f);
    hold(true);
    game()->progress = 0.5f;
    game()->tension = game()->maxTension;
    std::int32_t result = MiniGame01::kFighting;
    int steps = 0;
    for (; steps < 20 && result == MiniGame01::kFighting; ++steps) {
        // Steps of 0.125 add up exactly in binary: 0.5 after the fourth is under 0.6, 0.625 after
        // the fifth is over it.
        result = game()->updateFight(0.125f);
        if (result == MiniGame01::kFighting) {
            EXPECT_FLOAT_EQ(game()->tensionRatio, 0.97f) << "held at the mark while the limit runs";
        }
        // Progress is put back after each step, so the fight can't end by distance and the escape
        // must come from the line.
        game()->progress = 0.5f;
    }
    EXPECT_EQ(result, MiniGame01::kEscaped);
    EXPECT_EQ(steps, 5) << "0.6 s at the limit: 0.625 after the fifth step";
    // Leaving the limit before 0.6 s starts its timer again.
    game()->tensionLimitTime = 0.0f;
    (void)game()->updateFight(0.1f);
    (void)game()->updateFight(0.1f);
    EXPECT_GT(game()->tensionLimitTime, 0.0f);
    hold(false);
    // Two steps of 0.1 s have started the timer without reaching 0.6 s; releasing with the tension
    // at half its maximum of 1 must clear it.
    game()->tension = 0.5f;
    EXPECT_EQ(game()->updateFight(0.1f), MiniGame01::kFighting);
    EXPECT_EQ(game()->tensionLimitTime, 0.0f);
}

TEST_F(FishingRules, WithoutATensionBaseTheLineNeverBreaks) {
    startFight();
    hold(true);
    // Ten seconds of holding, far beyond the 0.6 s that break a line with a tension base. Without
    // a base the ratio simply stays at 0.5.
    for (int n = 0; n < 100; ++n) {
        game()->progress = 0.5f;
        ASSERT_EQ(game()->updateFight(0.1f), MiniGame01::kFighting);
    }
    EXPECT_EQ(game()->tensionRatio, 0.5f);
}

// Rod parts of six kinds in the table, their items in the item table.
class PartRules : public FishingRules {
    void describe() override {
        m_fish[0].params[10] = 2.0f;
        m_fish[0].params[14] = 1.0f;
        m_fish[0].params[15] = 2.0f;
        for (std::uint16_t kind : {4, 5, 6, 8, 10, 11}) {
            m_fishTable.push_back(schemaRow("rod_parts", {{"kind", N{kind}}, {"value", 0.5}}));
        }
        // The item of a part is 3380 plus its kind, so 3384 is the part of kind 4 and 3391 that of
        // kind 11.
        for (std::int64_t item = 3380; item <= 3391; ++item) {
            m_items.push_back(item);
        }
    }
};

// Each part has the value 0.5. The progress gauge grows to 1 + 0.5, since only the second of its
// two parts counts, and the tension gauge to 2 x 1.5 = 3. The tension rates 1 and 2 are halved,
// and the reel's power doubles from 1 to 2.
TEST_F(PartRules, HeldRodPartsLengthenTheGaugesAndScaleTheRates) {
    for (std::uint16_t item : {3384, 3385, 3386, 3388, 3390, 3391}) {
        // The parts have to be in the inventory before start(), because the set-up reads them when
        // it sizes the gauges.
        items().addPartyItem(item, 1);
    }
    start();
    ASSERT_TRUE(runTo(1));
    EXPECT_EQ(game()->progressPartCount, 2) << "parts 4 and 5 held: the second counts";
    EXPECT_FLOAT_EQ(game()->maxProgress, 1.5f);
    EXPECT_EQ(game()->tensionPartCount, 1);
    EXPECT_FLOAT_EQ(game()->maxTension, 3.0f);
    EXPECT_FLOAT_EQ(game()->tensionRateResting, 0.5f);
    EXPECT_FLOAT_EQ(game()->tensionRatePulling, 1.0f);
    EXPECT_FLOAT_EQ(game()->reelPower, 2.0f);
}

class ClassThreeFish : public FishingRules {
    void describe() override { m_fish[0].fishClass = 3; }
};

TEST_F(ClassThreeFish, TheFishStandsInTheViewByTheLineLeft) {
    start();
    ASSERT_TRUE(runTo(1));
    // A maximum of 1 makes the progress of 0.4 also the share of the gauge, whatever the set-up
    // worked out.
    game()->maxProgress = 1.0f;
    game()->progress = 0.4f;
    game()->placeFishInView();
    ASSERT_NE(game()->fish, nullptr);
    EXPECT_NEAR(game()->fish->getPosition().getX(), 3.718f, 1e-4f);
    EXPECT_FLOAT_EQ(game()->fish->getPosition().getY(), 0.16f);
    EXPECT_FLOAT_EQ(game()->fish->getPosition().getZ(), 5.0f);
}

}  // namespace
