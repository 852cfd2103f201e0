// The high-speed switch on the demo's walkable map: the toggle and the
// hold-only setting of action 13, the lock, the held fast-forward, the
// battle's factors, movies and the title's objects, and the indicator's
// fade and arming.
#include "game/title/screens/high_speed_mode.h"

#include "framework/app/frame_timer.h"
#include "game/app/kx3_app.h"
#include "game/app/battle_proc_base.h"
#include "platform/os/clock.h"
#include "tests/game/title/screens/title_demo_fixture.h"
#include "tools/demo/demo_tables.h"

namespace {

// Game action 13 is framework action 11.
constexpr std::uint32_t kSwitchAction = 11;

// Time stands still here unless a test raises ms. The counter and the millisecond reading both
// come from that one field, so they cannot disagree.
class ManualClock : public Platform::Clock {
public:
    // One millisecond is 1,000,000 ticks at the 1,000,000,000 per second reported below, so
    // raising ms by 100 moves the counter by 0.1 s. The cast comes before the multiplication
    // because the starting value alone, 100000 * 1000000, does not fit in 32 bits.
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        *ticks = static_cast<std::int64_t>(ms) * 1000000;
        return true;
    }
    bool queryPerformanceFrequency(std::int64_t* perSecond) override {
        *perSecond = 1000000000;
        return true;
    }
    std::uint32_t getMilliseconds() override { return ms; }
    bool beginTimerPeriod(std::uint32_t) override { return true; }
    void endTimerPeriod(std::uint32_t) override {}
    std::uint32_t ms = 100000;
};

class HighSpeedOnDemo : public TitleTest::TitleOnDemo {
protected:
    void SetUp() override {
        TitleOnDemo::SetUp();
        startApplication();
        // Straight to the walkable map: the boot map's sequence never runs.
        ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoFieldMap, "DefaultEntry", 0, false, false));
        ASSERT_TRUE(stepUntilMap(DemoTool::kDemoFieldMap));
        // mode() gives null when the member is missing or of another type. The tests dereference
        // it without looking, so this check has to come first.
        ASSERT_NE(mode(), nullptr);
    }
    HighSpeedMode* mode() { return dynamic_cast<HighSpeedMode*>(field().getHeapMembers().highSpeedMode); }
    // One sub-step with the switch's button pressed this frame or not.
    void subStep(bool pressed) {
        // The hold count is set before update() so that this very sub-step sees it: 1 is a fresh
        // press, 0 a released button. Only the mode is updated, the application takes no step.
        m_app->setActionHoldFrames(kSwitchAction, pressed ? 1 : 0);
        mode()->update();
    }
    // An unboosted timer counts as factor 1, whatever getBoost() would return at that moment.
    float boost() { return m_app->getFrameTimer().isBoosted() ? m_app->getFrameTimer().getBoost() : 1.0f; }
};

TEST_F(HighSpeedOnDemo, EachPressTogglesAndHoldOnlyFollowsTheButton) {
    HighSpeedMode& hs = *mode();
    subStep(true);
    EXPECT_TRUE(hs.on);
    EXPECT_EQ(hs.level, HighSpeedMode::kField);
    EXPECT_TRUE(hs.isActive());
    EXPECT_EQ(boost(), 2.0f);
    subStep(false);
    EXPECT_TRUE(hs.on) << "toggling keeps the switch after the release";
    subStep(true);
    EXPECT_FALSE(hs.on);
    EXPECT_EQ(hs.level, HighSpeedMode::kNone);
    EXPECT_EQ(boost(), 1.0f) << "level 0 clears the fast flag";

    m_app->getSettings().m_highSpeedHoldOnly = true;
    // A count of 5 is a button held for some frames already, not a fresh press. With the hold-only
    // setting that has to be enough to switch on.
    m_app->setActionHoldFrames(kSwitchAction, 5);
    hs.update();
    EXPECT_TRUE(hs.on);
    EXPECT_EQ(boost(), 2.0f);
    subStep(false);
    EXPECT_FALSE(hs.on) << "releasing ends high speed on the next sub-step";
    EXPECT_EQ(boost(), 1.0f);
}

TEST_F(HighSpeedOnDemo, WhatKeepsTheLevelAtZero) {
    struct Case {
        const char* name;
        std::int32_t lock;
        bool movie;
        bool switchChanges;
    };
    const Case cases[] = {
        {"lock 1: the switch shows but the speed stays", 1, false, true},
        {"lock 2: the switch is frozen", 2, false, false},
        {"a movie playing", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HighSpeedMode& hs = *mode();
        // Each case starts with the switch off, so the press in subStep(true) turns it on unless
        // something blocks it. Lock 1 lets it turn on yet the level stays at kNone; lock 2 and the
        // movie block the switch itself.
        hs.on = false;
        hs.setLock(c.lock);
        m_app->setMoviePlaying(c.movie);
        subStep(true);
        EXPECT_EQ(hs.on, c.switchChanges);
        EXPECT_EQ(hs.level, HighSpeedMode::kNone);
        EXPECT_EQ(boost(), 1.0f);
        // The movie and the lock are undone here, otherwise the next case would run under both
        // conditions.
        m_app->setMoviePlaying(false);
        hs.setLock(0);
    }
    // With the switch on a movie still holds the level at 0.
    mode()->on = true;
    m_app->setMoviePlaying(true);
    // The button is up, so nothing toggles: the switch stays on as set above and the movie alone
    // accounts for level 0.
    subStep(false);
    EXPECT_TRUE(mode()->on);
    EXPECT_EQ(mode()->level, HighSpeedMode::kNone);
    m_app->setMoviePlaying(false);
    // A map change in progress: no level.
    ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoFieldMap, "DefaultEntry", 0, false, false));
    // No application step has run since the request, so the map change is still pending when the
    // mode looks. The switch is still on from the part above.
    subStep(false);
    EXPECT_EQ(mode()->level, HighSpeedMode::kNone);
}

TEST_F(HighSpeedOnDemo, BattleFactorsFollowTheSettingAndTheAutomaticMode) {
    HighSpeedMode& hs = *mode();
    BattleProcBase* battle = field().getBattleProc();
    ASSERT_NE(battle, nullptr);
    battle->setupBattle(0, 0);
    const struct {
        std::uint8_t setting;
        float factor;
    } cases[] = {{0, 2.0f}, {1, 3.0f}, {2, 4.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Without clearing, a boost left by the case before could pass for this one's. Settings 0,
        // 1 and 2 must give 2, 3 and 4.
        m_app->getFrameTimer().clearBoost();
        m_app->m_battleSpeedSetting = c.setting;
        hs.on = true;
        subStep(false);
        EXPECT_EQ(hs.level, HighSpeedMode::kBattle);
        EXPECT_EQ(boost(), c.factor);
    }
    // A setting above 2 leaves the timer as it was.
    m_app->m_battleSpeedSetting = 3;
    subStep(false);
    // The 4.0 is what setting 2, the last case of the loop, left in the timer.
    EXPECT_EQ(boost(), 4.0f);
    // A phase without high speed: no level.
    battle->setHighSpeedAllowed(false);
    subStep(false);
    EXPECT_EQ(hs.level, HighSpeedMode::kNone);
    EXPECT_EQ(boost(), 1.0f);
    // The automatic mode applies its own factor, switch on or off; a factor
    // of 1 leaves the timer.
    battle->setToggleMode(true);
    // With the switch off, and high speed disallowed by the call further up, the factor of 3 can
    // come only from the automatic mode.
    hs.on = false;
    m_app->m_battleAutoSpeed = 3;
    subStep(false);
    EXPECT_EQ(hs.level, HighSpeedMode::kBattleAuto);
    EXPECT_EQ(boost(), 3.0f);
    m_app->m_battleAutoSpeed = 1;
    subStep(false);
    EXPECT_EQ(boost(), 3.0f);
    battle->finish(0);
}

TEST_F(HighSpeedOnDemo, TheIndicatorFadesAndArmsAfterSixQuickRenders) {
    HighSpeedMode& hs = *mode();
    hs.on = true;
    // Ten steps of 0.02 s make 0.2 s. The fade is capped at 0.16, while the angle has no such cap
    // and reaches the full 0.2.
    for (int n = 0; n < 10; ++n) {
        hs.advance(0.02f);
    }
    EXPECT_FLOAT_EQ(hs.fade, HighSpeedMode::kFadeTime) << "the fade stops at 0.16 s";
    EXPECT_NEAR(hs.angle, 0.2f, 1e-5f) << "one radian a second";
    hs.on = false;
    // From 0.16 this leaves 0.06. The second 0.1 would go to -0.04, so the exact comparison with 0
    // shows that the fade is clamped at the bottom as well.
    hs.advance(0.1f);
    EXPECT_NEAR(hs.fade, 0.06f, 1e-5f);
    hs.advance(0.1f);
    EXPECT_EQ(hs.fade, 0.0f);

    ManualClock clock;
    // The clock is a local of this test, so the one it replaces is kept and must be installed
    // again before the test ends.
    Platform::Clock* previous = Platform::installClock(&clock);
    hs.armed = false;
    hs.renderCount = 0;
    // A slow render in the middle starts the count again.
    for (int n = 0; n < 3; ++n) {
        clock.ms += 100;
        hs.render();
    }
    // A gap of 300 ms is too long. It sets the count to 0 and does not count as a first quick
    // render itself, so the five renders below leave the indicator unarmed and the sixth arms it.
    clock.ms += 300;
    hs.render();
    EXPECT_EQ(hs.renderCount, 0);
    for (int n = 0; n < 5; ++n) {
        clock.ms += 100;
        hs.render();
        EXPECT_FALSE(hs.armed) << n;
    }
    clock.ms += 100;
    hs.render();
    EXPECT_TRUE(hs.armed);
    clock.ms += 5000;
    hs.render();
    EXPECT_TRUE(hs.armed) << "once armed a longer gap does not hide it again";
    // A map change disarms it.
    ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoFieldMap, "DefaultEntry", 0, false, false));
    // The request is still pending here, and render() alone notices it: no update or application
    // step comes between.
    hs.render();
    EXPECT_FALSE(hs.armed);
    EXPECT_EQ(hs.renderCount, 0);
    Platform::installClock(previous);
}

TEST_F(HighSpeedOnDemo, TheTitleObjectsClearTheSwitch) {
    mode()->on = true;
    ASSERT_TRUE(m_app->requestMapChange("tlogo", "DefaultEntry", 0, false, false));
    ASSERT_TRUE(stepUntilMap("tlogo"));
    ASSERT_NE(field().getHeapMembers().startupSequence, nullptr);
    // The mode is fetched again after the map change, no reference from before it is used.
    HighSpeedMode& hs = *mode();
    hs.on = true;
    subStep(true);
    EXPECT_FALSE(hs.on) << "high speed never carries from the title into a game";
    EXPECT_EQ(hs.level, HighSpeedMode::kNone);
}

}  // namespace
