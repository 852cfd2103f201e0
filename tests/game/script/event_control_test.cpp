// The event control's skip: a registered event thread, the frame after the
// start, the game's sub-steps run fast until the thread ends.
#include "game/script/event_control.h"

#include "engine/d3d11/texture_d3d11.h"
#include "framework/app/frame_timer.h"
#include "game/draw/custom_sprite.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

class EventSkip : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        ASSERT_TRUE(loadSource(m_script, R"(
.function Scene
Scene:
  wait 0
  jump @Scene
)"));
        m_thread.init();
        ASSERT_TRUE(start(m_script, m_thread, "Scene"));
    }
    // Each sub-step of the game counts the countdown down by the frame time.
    float subStepsRun(float before) const { return before - m_app.getCountdown(); }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    EventControl m_control;
};

TEST_F(EventSkip, ASkipRunsSubStepsUntilTheEventThreadEnds) {
    m_app.setSuspendFlag(1);
    m_app.setSuspendByte(1);
    m_control.beginSkip();
    EXPECT_FALSE(m_control.isBusy()) << "no registered thread";
    EXPECT_EQ(m_app.m_suspendFlag, 1) << "a skip that does not start leaves the suspend state";
    m_control.setSkipThread(&m_thread, 0, 1, 0);
    m_control.beginSkip();
    ASSERT_TRUE(m_control.isBusy());
    EXPECT_EQ(m_app.m_suspendFlag, 0) << "a skip clears the suspend state";
    EXPECT_EQ(m_app.m_suspendByte, 0);
    EXPECT_TRUE(m_app.isFadeState(2, 3)) << "a faded skip covers the screen with channel 2 at once";
    m_app.setCountdown(5000.0f);
    m_control.updateSkip(1.0f);
    EXPECT_EQ(subStepsRun(5000.0f), 0.0f) << "the frame of the start runs nothing";
    m_control.updateSkip(1.0f);
    EXPECT_EQ(subStepsRun(5000.0f), 1000.0f) << "at most 1000 sub-steps a frame";
    EXPECT_TRUE(m_control.isBusy());
    // The event's thread has ended: the next sub-step ends the skip.
    m_thread.m_flags = 0;
    m_control.updateSkip(1.0f);
    EXPECT_EQ(subStepsRun(5000.0f), 1001.0f);
    EXPECT_FALSE(m_control.isBusy());
    EXPECT_EQ(m_control.getSkipThread(), nullptr);
}

TEST_F(EventSkip, AtFullSkipRateOneSubStepAFrame) {
    m_app.setFlag(843);
    // Unfaded, or while channel 0 fades in, channel 2 is left alone.
    m_control.setSkipThread(&m_thread, 0, 0, 0);
    m_control.beginSkip();
    EXPECT_FALSE(m_app.isFadeState(2, 3));
    m_control.endSkip();
    m_app.setFlag(843);
    m_app.fadeIn(0, 0, 1.0f, 1.0f);
    m_control.setSkipThread(&m_thread, 0, 1, 0);
    m_control.beginSkip();
    EXPECT_FALSE(m_app.isFadeState(2, 3));
    ASSERT_TRUE(m_control.isBusy());
    EXPECT_EQ(m_app.getFrameTimer().m_speed, FFrameTimer::kSkipSpeed);
    m_app.setCountdown(100.0f);
    m_control.updateSkip(0.5f);
    m_control.updateSkip(0.5f);
    EXPECT_EQ(subStepsRun(100.0f), 0.5f);
    m_control.endSkip();
    EXPECT_FALSE(m_app.checkFlag(843));
    EXPECT_EQ(m_app.getFrameTimer().m_speed, 1.0f);
    m_control.updateSkip(0.5f);
    EXPECT_EQ(subStepsRun(100.0f), 0.5f) << "no skip, no sub-steps";
}

// The event's end releases every script portrait, also past keys that are
// not open.
TEST_F(EventSkip, FinalizingReleasesEveryPortrait) {
    static Zizuz::PRendering::PTexture2D white;
    white.m_width = white.m_height = 64;
    SpriteApplicationHooks hooks;
    hooks.defaultTexture = [] { return &white; };
    setSpriteApplicationHooks(hooks);
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (const std::int32_t key : {0, 5, 47}) {
        ASSERT_TRUE(m_app.portraits.open(key, -50, -30, 50, 30, 600, 400, 0, 0, 1, 1, colour, 0, "", 0, "")) << key;
    }
    m_app.m_eventStarted = 1;
    m_control.finalizeEvent(false);
    for (const std::int32_t key : {0, 5, 47}) {
        EXPECT_EQ(m_app.portraits.find(key), nullptr) << key;
    }
    setSpriteApplicationHooks(SpriteApplicationHooks());
}

}  // namespace
