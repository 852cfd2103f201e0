// The global clock and the interval and scale/offset time controllers.
#include <gtest/gtest.h>

#include "engine/animation/time_controller.h"
#include "tests/engine/animation/animation_test_support.h"

namespace {

using namespace Zizuz::PAnimation;

// A parent that reports a fixed time and direction.
class FixedTime : public PTimeController {
public:
    FixedTime(float time, bool increasing) : m_time(time), m_increasing(increasing) {}
    float getTime() const override { return m_time; }
    bool isTimeIncreasing() const override { return m_increasing; }

    // Public so that a test can move the parent's time while a controller is already attached to
    // it.
    float m_time;
    bool m_increasing;
};

TEST(TimeControllers, IntervalsRepeatTheirRange) {
    struct Case {
        float parent;
        float localBase;
        float range;
        float expected;
    };
    // The range is half open: parent 5 with base 2 and range 3 is back at 2, not at 5. A parent
    // before the base wraps from the far end: 1 lies one unit before 2, so the result is one unit
    // before 5, which is 4. A range of -3 runs downwards from the base, so 1 gives -1. A range of
    // 0 has nothing to repeat and yields the base, 1.5.
    const Case cases[] = {
        {2.0f, 2.0f, 3.0f, 2.0f}, {4.5f, 2.0f, 3.0f, 4.5f}, {5.0f, 2.0f, 3.0f, 2.0f},
        {1.0f, 2.0f, 3.0f, 4.0f}, {1.0f, 0.0f, -3.0f, -1.0f}, {7.5f, 1.5f, 0.0f, 1.5f},
    };
    for (const Case& c : cases) {
        FixedTime parent(c.parent, true);
        PTimeIntervalController interval;
        interval.m_parent = &parent;
        interval.m_localBase = c.localBase;
        interval.m_localRange = c.range;
        EXPECT_FLOAT_EQ(interval.getTime(), c.expected) << "parent " << c.parent << " range " << c.range;
    }
}

TEST(TimeControllers, DirectionsFollowScaleAndParent) {
    FixedTime backward(0.0f, false);
    PTimeScaleOffsetController still;
    still.m_scale = 0.0f;
    still.m_parent = &backward;
    EXPECT_TRUE(still.isTimeIncreasing()) << "a scale of 0 counts as increasing";
    // No parent is set here, so the negative scale alone decides; a missing parent counts as
    // increasing.
    PTimeScaleOffsetController reversed;
    reversed.m_scale = -1.0f;
    EXPECT_FALSE(reversed.isTimeIncreasing());
    PTimeScaleOffsetController doubled;
    doubled.m_scale = -2.0f;
    doubled.m_parent = &backward;
    EXPECT_TRUE(doubled.isTimeIncreasing()) << "a decreasing parent reversed";
    PTimeIntervalController interval;
    interval.m_parent = &backward;
    EXPECT_FALSE(interval.isTimeIncreasing());
    interval.m_parent = nullptr;
    interval.m_localRange = -1.0f;
    EXPECT_TRUE(interval.isTimeIncreasing()) << "the range's sign is not consulted";
}

TEST(TimeControllers, SetScaleKeepsTheTimeOfTheMoment) {
    FixedTime parent(3.0f, true);
    PTimeScaleOffsetController clock;
    clock.m_parent = &parent;
    clock.m_offset = 0.5f;
    // Read rather than written out, so the test does not depend on the default scale.
    float before = clock.getTime();
    clock.setScale(4.0f);
    EXPECT_FLOAT_EQ(clock.getTime(), before);
    // The parent moves on by one unit, which the new scale turns into 4. An offset left at 0.5
    // would have made the clock jump at the change of scale.
    parent.m_time = 4.0f;
    EXPECT_FLOAT_EQ(clock.getTime(), before + 4.0f);
}

TEST(TimeControllers, TheGlobalClockOnlyAdvances) {
    ZizuzTest::GlobalClockScope clock;
    float start = PTimeController::getGlobalTime();
    // A negative step is refused and must leave the clock exactly where it was, while a step of 0
    // is accepted.
    EXPECT_EQ(PTimeController::advanceGlobalTime(-0.1f), Zizuz::ZE_RESULT_ARGUMENT_OUT_OF_RANGE);
    EXPECT_EQ(PTimeController::getGlobalTime(), start);
    EXPECT_EQ(PTimeController::advanceGlobalTime(0.0f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(PTimeController::advanceGlobalTime(0.25f), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_FLOAT_EQ(PTimeController::getGlobalTime(), start + 0.25f);
    PTimeController plain;
    EXPECT_EQ(plain.getTime(), PTimeController::getGlobalTime());
}

// Frames of 1/60 s for hours of play: each still advances the clock by its
// own length (a float sum loses a twentieth of every step after 36 hours and
// stops after 146), and the clock handed out is the nearest float.
TEST(TimeControllers, TheGlobalClockCountsEveryFrameOfLongPlay) {
    ZizuzTest::GlobalClockScope clock;
    constexpr float kFrame = 1.0f / 60.0f;
    PTimeController::restoreGlobalTime(0.0);
    const std::uint32_t frames = 36u * 3600u * 60u;
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        ASSERT_EQ(PTimeController::advanceGlobalTime(kFrame), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Built from the float kFrame, not from an exact 1/60: the two differ by about 8.7e-10, which
    // over 7,776,000 frames adds up to nearly 0.007 s, more than the tolerance below.
    const double expected = static_cast<double>(kFrame) * frames;
    EXPECT_NEAR(PTimeController::saveGlobalTime(), expected, 1e-3);
    EXPECT_EQ(PTimeController::getGlobalTime(), static_cast<float>(PTimeController::saveGlobalTime()));
    for (const double hours : {36.0, 146.0}) {
        PTimeController::restoreGlobalTime(hours * 3600.0);
        const float before = PTimeController::getGlobalTime();
        for (int frame = 0; frame < 600; ++frame) {
            ASSERT_EQ(PTimeController::advanceGlobalTime(kFrame), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // 600 frames make 10 s. At 146 hours, 525,600 s, neighbouring floats are 0.0625 apart, so
        // the tolerance allows for one such step in the clock handed out.
        EXPECT_NEAR(PTimeController::getGlobalTime() - before, 10.0f, 0.07f) << hours << " hours in";
    }
}

}  // namespace
