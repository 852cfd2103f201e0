/*
 * Feeds chosen frame times to an FFrameTimer and checks how many ticks each frame runs, how much
 * backlog stays behind and how long a tick's step is. Settings go in first, reset() then fills the
 * backlog as a scene entry does, and advance() adds a frame's time and takes ticks out. The time
 * scale's frame counter lives outside the timer, so one case could disturb the next.
 */
#include "framework/app/frame_timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr float kFrame60 = 1.0f / 60.0f;

// Ticks per frame for a run of frame times after a scene entry.
std::vector<std::uint32_t> runFrames(FFrameTimer& timer, const std::vector<float>& frames) {
    std::vector<std::uint32_t> ticks;
    for (float frame : frames) {
        timer.advance(frame);
        ticks.push_back(timer.m_ticks);
    }
    return ticks;
}

TEST(FrameTimer, CaseTable) {
    struct Case {
        const char* what;
        std::uint32_t interval;
        float timeScale;
        std::vector<float> frames;
        std::vector<std::uint32_t> ticks;
        std::vector<bool> noTick;
    };
    // With interval 1 the entry leaves one tick of backlog, so the first 1/60 s frame runs 1 + 1 =
    // 2 ticks and later frames run one. At scale 3 each frame brings three ticks' worth, yet two
    // run; m_noTick is then true on frames that did run ticks.
    const std::vector<Case> cases = {
        {"60 fps, interval 1", 1, 1.0f, {kFrame60, kFrame60, kFrame60}, {2, 1, 1}, {false, false, false}},
        // The entry's backlog gives the first frame its pair; then pairs on every second frame.
        {"interval 2: two ticks in the first frame, then two on every second frame",
         2,
         1.0f,
         {kFrame60, kFrame60, kFrame60, kFrame60, kFrame60, kFrame60},
         {2, 2, 0, 2, 0, 2},
         {false, false, true, false, true, false}},
        {"a stall runs two ticks and keeps at most 1/15 s", 1, 1.0f, {2.0f, 0.0f, 0.0f}, {2, 2, 0}, {false, false, true}},
        {"time scale 3 shows every third frame with ticks",
         1,
         3.0f,
         {kFrame60, kFrame60, kFrame60, kFrame60, kFrame60, kFrame60},
         {2, 2, 2, 2, 2, 2},
         {false, true, true, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter is shared by every timer; without this the time scale 3 case could start in
        // the middle of its group of three.
        timeScaleFrameCounter() = 0;
        FFrameTimer timer;
        timer.m_interval = c.interval;
        timer.m_timeScale = c.timeScale;
        // Must follow the interval, which sets the size of the backlog: one tick for 1, two for 2.
        timer.reset();
        std::vector<bool> noTick;
        std::vector<std::uint32_t> ticks;
        for (float frame : c.frames) {
            timer.advance(frame);
            ticks.push_back(timer.m_ticks);
            noTick.push_back(timer.m_noTick);
            EXPECT_LE(timer.m_accumulator, FFrameTimer::kMaxBacklog);
            EXPECT_GE(timer.m_accumulator, 0.0f);
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(noTick, c.noTick);
    }
}

TEST(FrameTimer, StallKeepsTheCappedBacklog) {
    FFrameTimer timer;
    timer.advance(10.0f);
    EXPECT_EQ(timer.m_ticks, 2u);
    // The 10 s are cut to the 1/15 s cap before the ticks are taken, so 4 - 2 = 2 ticks' worth
    // remain.
    EXPECT_NEAR(timer.m_accumulator, FFrameTimer::kMaxBacklog - 2 * FFrameTimer::kTickSeconds, 1e-6f);
}

TEST(FrameTimer, SpeedAndBoostGiveTheTickStep) {
    struct Case {
        float speed;
        bool boosted;
        float boost;
        float factor;
    };
    const Case cases[] = {
        {1.0f, false, 1.0f, 1.0f},
        {FFrameTimer::kSkipSpeed, false, 1.0f, FFrameTimer::kSkipSpeed},
        {1.0f, true, 4.0f, 4.0f},
        {FFrameTimer::kSkipSpeed, true, 4.0f, FFrameTimer::kSkipSpeed},
        {0.5f, false, 1.0f, 0.5f},   // max(0.5, 1) x 0.5
        {0.5f, true, 6.0f, 3.0f},    // max(0.5, 6) x 0.5
        {0.25f, false, 1.0f, 0.25f},
    };
    for (const Case& c : cases) {
        FFrameTimer timer;
        timer.m_speed = c.speed;
        if (c.boosted) {
            timer.setBoost(c.boost);
        }
        timer.advance(kFrame60);
        EXPECT_FLOAT_EQ(timer.getSpeedFactor(), c.factor) << c.speed << " " << c.boost;
        EXPECT_FLOAT_EQ(timer.m_tickStep, c.factor * FFrameTimer::kTickSeconds);
        // The boost is left out here: speed 0.5 with boost 6 steps by 3 ticks' worth but reports
        // half a tick.
        EXPECT_FLOAT_EQ(timer.getTickSeconds(), c.speed * FFrameTimer::kTickSeconds);
    }
    // This is the largest float below 3600, so the value is compared exactly.
    EXPECT_EQ(FFrameTimer::kSkipSpeed, 3599.9998f);
    EXPECT_LT(FFrameTimer::kSkipSpeed, 3600.0f);
}

TEST(FrameTimer, BoostsBelowOneAreIgnored) {
    FFrameTimer timer;
    timer.setBoost(0.5f);
    EXPECT_FALSE(timer.isBoosted());
    timer.setBoost(2.0f);
    EXPECT_TRUE(timer.isBoosted());
    EXPECT_FLOAT_EQ(timer.getBoost(), 2.0f);
    timer.clearBoost();
    EXPECT_FALSE(timer.isBoosted());
    EXPECT_FLOAT_EQ(timer.getBoost(), 1.0f);
}

TEST(FrameTimer, BadFrameTimesLeaveNoNegativeBacklog) {
    FFrameTimer timer;
    // Had the -5 s stayed in the backlog, the second frame would run no tick instead of one.
    EXPECT_EQ(runFrames(timer, {-5.0f, kFrame60}), (std::vector<std::uint32_t>{0, 1}));
}

}  // namespace
