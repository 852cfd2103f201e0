// The boat course's towed float on a running field, stepped on fixed input
// through a recording host: the rope pulls a far float back to its length,
// the wakes cross-fade and the drips grow with speed, the roll limit keeps
// or ends the warning, steering needs momentum, the counter-lean bonus
// builds only against the lean, and a capsize waits for its splash, then
// lies still under water for four seconds.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "game/field/char_work.h"
#include "game/minigames/boat/mg12_banana.h"
#include "game/minigames/boat/mg12_boat.h"
#include "tests/game/minigames/boat/mg12_course_support.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kRad = 0.017453292f;

using Mg12Test::RecordingHost;

class Mg12FloatTest : public Mg12Test::CourseFieldTest {
protected:
    void SetUp() override {
        CourseFieldTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        std::vector<CharWork*> made;
        addCharacters({4201, 4202, 4203, 4200, 4204, 10, 11}, made);
        if (HasFatalFailure()) {
            return;
        }
        m_boat.useModels(made[0], made[1], made[2], nullptr);
        m_float.useModels(made[3], made[4], made[5], made[6], &m_boat);
        m_float.warning = &m_warning;
        Mg12::DifficultyParam row;
        row.steeringGain = 0.05f;
        row.rollCoupling = 0.01f;
        row.capsizeTime = 2.0f;
        row.counterLeanRate = 0.5f;
        row.counterLeanMax = 0.2f;
        row.boatSpeed[0] = 5.0f;
        m_float.useDifficulty(row);
        // The boat at the origin heading +z; the cone wide open.
        m_boat.keepAngle = 3.2f;
        m_boat.boatModel->setPosition(Vector3(0.0f, -2.42f, 0.0f));
        m_boat.boatModel->setRotation(Vector3(0.0f, 0.0f, 0.0f));
    }

    // The boat under way on a long straight route.
    void runBoat() {
        m_points.push_back({0, {0.0f, -2.42f, 0.0f}, 180.0f});
        m_points.push_back({0, {0.0f, -2.42f, 5000.0f}, 180.0f});
        for (const Mg12::CoursePoint& p : m_points) {
            (void)m_record.points.pushBack(&p);
        }
        Mg12::DifficultyParam row;
        row.boatSpeed[0] = 0.01f;
        ASSERT_TRUE(m_boat.setupCourse(&m_record, row, 0));
        m_boat.states.request(Mg12::Boat::kRun);
        m_boat.update(kDt);
        ASSERT_TRUE(m_boat.isMoving());
    }
    void placeFloat(float x, float z) { m_float.model->setPosition(Vector3(x, -2.58f, z)); }
    float distanceToBoat() const {
        const Vector3 d = m_float.model->getPosition() - m_boat.boatModel->getPosition();
        return std::sqrt(d.getX() * d.getX() + d.getZ() * d.getZ());
    }

    RecordingHost m_host;
    Mg12::Boat m_boat;
    Mg12::Banana m_float{&m_host};
    Mg12::LeanWarning m_warning;
    std::deque<Mg12::CoursePoint> m_points;
    Mg12::CourseRecord m_record;
};

TEST_F(Mg12FloatTest, TheRopePullsAFarFloatBackToItsLength) {
    placeFloat(0.0f, -31.5f);
    m_float.motionStep(kDt);
    EXPECT_NEAR(distanceToBoat(), 30.0f, 1e-4f) << "more than a unit past the rope: all the way";
    m_float.momentum = m_float.impulse = Vector3(0.0f, 0.0f, 0.0f);
    placeFloat(0.0f, -30.4f);
    m_float.motionStep(kDt);
    EXPECT_NEAR(distanceToBoat(), 30.4f - 0.4f * 0.4f, 1e-4f) << "0.4 past: 0.4 of the way";
    // Within the rope's length nothing pulls.
    m_float.momentum = m_float.impulse = Vector3(0.0f, 0.0f, 0.0f);
    placeFloat(0.0f, -20.0f);
    m_float.motionStep(kDt);
    EXPECT_NEAR(distanceToBoat(), 20.0f, 1e-4f);
    EXPECT_NEAR(m_float.model->getPosition().getY(), -2.58f + 0.1f * std::sin(2.0f * 2.0f * kDt), 1e-5f)
        << "on the water, bobbing";
}

// Outside the keep angle the rope's direction is pulled back by 1 % of its
// excess each step.
TEST_F(Mg12FloatTest, TheKeepAngleConePullsTheRopeBack) {
    m_boat.keepAngle = 10.0f * kRad;
    // 40 degrees off the line behind the boat.
    const float a = 40.0f * kRad;
    placeFloat(-20.0f * std::sin(a), -20.0f * std::cos(a));
    m_float.motionStep(kDt);
    const Vector3 p = m_float.model->getPosition();
    const float angle = std::atan2(-p.getX(), -p.getZ());
    EXPECT_NEAR(angle, a - (a - 10.0f * kRad) * 0.01f, 1e-4f);
    EXPECT_NEAR(distanceToBoat(), 20.0f, 1e-3f);
}

TEST_F(Mg12FloatTest, WakesCrossFadeAndDripsGrowWithSpeed) {
    struct Wake {
        float speed;
        float slow;
        float fast;
    };
    for (const Wake c : {Wake{0.0f, 1.0f, 0.0f}, Wake{1.0f, 0.75f, 0.25f}, Wake{2.0f, 0.0f, 1.0f},
                         Wake{5.0f, 0.0f, 1.0f}}) {
        float slow = -1.0f;
        float fast = -1.0f;
        Mg12::Banana::wakeAlphas(c.speed, slow, fast);
        EXPECT_FLOAT_EQ(slow, c.slow) << c.speed;
        EXPECT_FLOAT_EQ(fast, c.fast) << c.speed;
    }
    struct Drip {
        float speed;
        std::int32_t count;
    };
    for (const Drip c : {Drip{1.0f, 0}, Drip{1.5f, 0}, Drip{1.6f, 1}, Drip{5.0f, 5}, Drip{10.0f, 10},
                         Drip{30.0f, 10}}) {
        EXPECT_EQ(Mg12::Banana::dripCount(c.speed), c.count) << c.speed;
    }
    // The float's update writes the alphas into its two wakes.
    placeFloat(0.0f, -10.0f);
    m_float.momentum = Vector3(1.0f, 0.0f, 0.0f);
    m_float.states.restart(Mg12::Banana::kSubmerged);
    m_float.update(kDt);
    EXPECT_FLOAT_EQ(m_host.alphas[m_float.wakeA], 0.75f);
    EXPECT_FLOAT_EQ(m_host.alphas[m_float.wakeB], 0.25f);
}

TEST_F(Mg12FloatTest, AtTheLimitTheWarningStartsHoldsAndEndsOnlyAt49Degrees) {
    runBoat();
    placeFloat(0.0f, -10.0f);
    // Past 50 degrees: clamped, and the warning starts on the right.
    m_float.roll = 50.5f * kRad;
    m_float.motionStep(kDt);
    EXPECT_EQ(m_warning.side, 2);
    EXPECT_FLOAT_EQ(m_float.overLimitTime, kDt);
    ASSERT_EQ(m_host.scripts.size(), 1u);
    EXPECT_EQ(m_host.scripts[0], "Mg12_WarningVoice");
    EXPECT_EQ(m_host.sounds.back(), Mg12::Banana::kWarningSe);
    // Held between 49 and 50 degrees the timer runs on.
    for (int i = 0; i < 5; ++i) {
        m_float.roll = 49.5f * kRad;
        m_float.rollVelocity = 0.0f;
        m_float.motionStep(kDt);
    }
    EXPECT_NEAR(m_float.overLimitTime, 6.0f * kDt, 1e-6f);
    EXPECT_EQ(m_warning.side, 2);
    EXPECT_NEAR(m_warning.gauge, 6.0f * kDt / 2.0f, 1e-6f);
    EXPECT_EQ(m_host.scripts.size(), 1u) << "the voice only when the warning starts";
    // 48.9 degrees ends it.
    m_float.roll = 48.9f * kRad;
    m_float.rollVelocity = 0.0f;
    m_float.motionStep(kDt);
    EXPECT_FLOAT_EQ(m_float.overLimitTime, 0.0f);
    EXPECT_EQ(m_warning.side, 0);
    EXPECT_EQ(m_float.spray, nullptr);
    // A leftward start with a rider's voice playing: no new voice.
    m_host.voicePlaying = true;
    m_float.roll = -51.0f * kRad;
    m_float.motionStep(kDt);
    EXPECT_EQ(m_warning.side, 1);
    EXPECT_EQ(m_host.scripts.size(), 1u);
}

TEST_F(Mg12FloatTest, WhileTheBoatStandsTheRollIsClampedAndTheTimerKept) {
    placeFloat(0.0f, -10.0f);
    ASSERT_FALSE(m_boat.isMoving());
    m_float.overLimitTime = 0.5f;
    m_float.roll = 60.0f * kRad;
    m_float.motionStep(kDt);
    EXPECT_FLOAT_EQ(m_float.overLimitTime, 0.5f) << "neither raised nor reset";
    // The target is taken before the clamp: 60 degrees less the restoring
    // fifth, against the roll clamped to 50.
    const float limit = Mg12::Banana::kRollLimit;
    EXPECT_NEAR(m_float.roll, limit, 1e-6f);
    EXPECT_NEAR(m_float.rollVelocity, 0.998f * (0.8f * 60.0f * kRad - limit), 1e-5f);
    EXPECT_EQ(m_warning.side, 0);
}

TEST_F(Mg12FloatTest, SteeringNeedsMomentumAndTheCounterLeanBonusBuildsOnlyAgainstTheLean) {
    m_float.steeringOn = true;
    m_host.stickX = 1.0f;
    m_float.steer(kDt);
    EXPECT_FLOAT_EQ(m_float.rollVelocity, 0.0f) << "at rest the stick does nothing";
    EXPECT_FLOAT_EQ(m_float.impulse.getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_float.impulse.getZ(), 0.0f);

    m_float.momentum = Vector3(0.0f, 0.0f, 4.0f);
    m_float.steer(kDt);
    EXPECT_FLOAT_EQ(m_float.impulse.getX(), 4.0f * -1.0f * 0.05f);
    EXPECT_FLOAT_EQ(m_float.rollVelocity, 0.05f);
    // The impulse is held to a length of 10.
    m_float.momentum = Vector3(0.0f, 0.0f, 1000.0f);
    m_float.steer(kDt);
    EXPECT_NEAR(Zizuz::Math::length(m_float.impulse), 10.0f, 1e-4f);

    // At the limit leaning right (positive roll), pushing left builds the
    // bonus; pushing right, or letting go, resets it.
    m_float.momentum = Vector3(0.0f, 0.0f, 4.0f);
    m_float.overLimitTime = 0.3f;
    m_float.roll = 49.5f * kRad;
    m_float.rollVelocity = 0.0f;
    m_host.stickX = -1.0f;
    m_float.steer(0.1f);
    EXPECT_FLOAT_EQ(m_float.rollVelocity, -0.05f) << "the first push has no bonus yet";
    EXPECT_FLOAT_EQ(m_float.counterLeanBonus, 0.05f);
    m_float.steer(0.1f);
    EXPECT_FLOAT_EQ(m_float.rollVelocity, -0.05f - 0.1f);
    EXPECT_FLOAT_EQ(m_float.counterLeanBonus, 0.1f);
    for (int i = 0; i < 10; ++i) {
        m_float.steer(0.1f);
    }
    EXPECT_FLOAT_EQ(m_float.counterLeanBonus, 0.2f) << "held to its maximum";
    m_host.stickX = 1.0f;
    m_float.steer(0.1f);
    EXPECT_FLOAT_EQ(m_float.counterLeanBonus, 0.0f) << "pushing with the lean";
    m_host.stickX = -1.0f;
    m_float.steer(0.1f);
    EXPECT_FLOAT_EQ(m_float.counterLeanBonus, 0.05f);
    m_host.stickX = 0.0f;
    m_host.stickY = 1.0f;
    m_float.steer(0.1f);
    EXPECT_FLOAT_EQ(m_float.counterLeanBonus, 0.0f) << "not pushing sideways";
}

TEST_F(Mg12FloatTest, ACapsizeWaitsForItsSplashThenLiesStillForFourSeconds) {
    runBoat();
    placeFloat(0.0f, -10.0f);
    m_float.states.restart(Mg12::Banana::kTow);
    m_float.update(kDt);
    EXPECT_EQ(m_host.sounds.front(), Mg12::Banana::kRushSe);
    m_float.overLimitTime = 2.5f;
    m_float.roll = 50.0f * kRad;
    m_float.update(kDt);
    EXPECT_EQ(m_float.states.current(), Mg12::Banana::kTow);
    m_float.update(kDt);
    ASSERT_EQ(m_float.states.current(), Mg12::Banana::kCapsize);
    EXPECT_EQ(m_host.count(Mg12::kEffectSplash), 2);
    EXPECT_EQ(m_host.count(Mg12::kEffectBubbles), 1);
    EXPECT_NE(m_float.bubbles, nullptr);
    EXPECT_FALSE(m_float.steeringOn);
    EXPECT_EQ(m_host.stopped.back(), Mg12::Banana::kRushSe);
    EXPECT_EQ(m_host.sounds.back(), Mg12::Banana::kSplashSe);
    // While the second splash plays the float stays capsized.
    for (int i = 0; i < 5; ++i) {
        m_float.update(kDt);
    }
    EXPECT_EQ(m_float.states.current(), Mg12::Banana::kCapsize);
    ASSERT_NE(m_float.capsizeSplash, nullptr);
    m_host.playing.erase(m_float.capsizeSplash);
    m_float.update(kDt);
    m_float.update(kDt);
    ASSERT_EQ(m_float.states.current(), Mg12::Banana::kSubmerged);
    // Still for four seconds, whatever its momentum.
    m_float.momentum = Vector3(3.0f, 0.0f, 0.0f);
    const Vector3 held = m_float.model->getPosition();
    for (int i = 0; i < 239; ++i) {
        m_float.update(kDt);
    }
    EXPECT_FLOAT_EQ(m_float.model->getPosition().getX(), held.getX());
    for (int i = 0; i < 3; ++i) {
        m_float.update(kDt);
    }
    EXPECT_GT(m_float.model->getPosition().getX(), held.getX()) << "drifting after four seconds";
}

// A splash effect that cannot start leaves nothing to wait for: the float
// goes under at once instead of staying capsized for ever.
TEST_F(Mg12FloatTest, ACapsizeWithoutItsSplashGoesUnderAtOnce) {
    m_host.failingFile = Mg12::kEffectSplash;
    placeFloat(0.0f, -10.0f);
    m_float.states.restart(Mg12::Banana::kCapsize);
    m_float.update(kDt);
    m_float.update(kDt);
    EXPECT_EQ(m_float.states.current(), Mg12::Banana::kSubmerged);
}

TEST_F(Mg12FloatTest, ResetPutsTheFloatBehindTheBoatAtRest) {
    m_boat.boatModel->setPosition(Vector3(10.0f, -2.42f, 5.0f));
    m_boat.boatModel->setRotation(Vector3(0.0f, 1.5707964f, 0.0f));
    m_float.momentum = Vector3(1.0f, 2.0f, 3.0f);
    m_float.roll = 0.5f;
    m_float.overLimitTime = 1.0f;
    m_float.steeringOn = true;
    m_float.resetBehindBoat();
    const Vector3 p = m_float.model->getPosition();
    EXPECT_NEAR(p.getX(), 10.0f - 30.0f, 1e-4f);
    EXPECT_NEAR(p.getY(), -2.58f, 1e-6f);
    EXPECT_NEAR(p.getZ(), 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(m_float.model->getRotation().getY(), 1.5707964f);
    EXPECT_FLOAT_EQ(Zizuz::Math::length(m_float.momentum), 0.0f);
    EXPECT_FLOAT_EQ(m_float.roll, 0.0f);
    EXPECT_FLOAT_EQ(m_float.overLimitTime, 0.0f);
    EXPECT_FALSE(m_float.steeringOn);
}

}  // namespace
