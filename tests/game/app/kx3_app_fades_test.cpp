// The application's screen fades: the channels' phases, kinds and the
// capture requests they make, their advance and hand-over to the
// composition; the letterbox bars and the event band; the timed screen
// effect's endless and fade-out timing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/app/battle_proc_base.h"
#include "game/field/field_map.h"
#include "tests/game/app/field_entered_app.h"

namespace {

using GameAppTest::TestApp;

// A 60th of a second, the default step of frames(): 15 of them advance a fade by 0.25 s, and 40 by
// about 0.67 s, enough to outlast the 0.5 s phases of the tests.
constexpr float kFrame = 1.0f / 60.0f;

// Each test starts with its channels reset and no capture pending, because a request left over
// from the set-up would hold a cross-fade at elapsed 0.
class ScreenFades : public GameAppTest::FieldEnteredApp {
protected:
    void SetUp() override {
        FieldEnteredApp::SetUp();
        // A fatal assertion in the base set-up ends just that function, so without this test the
        // lines below would carry on with an application that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        // 0 to 4 reset one channel. 5 is used here, as 255 is in the reset test, to reset them
        // together.
        m_app->resetFades(5);
        clearCaptureRequests();
    }
    // Frames of the advance, each with a level taken as the drawing does.
    void frames(int count, float step = kFrame) {
        for (int n = 0; n < count; ++n) {
            // The read has an effect: getFadeLevel marks a channel done once its elapsed time has
            // reached the duration, so it comes before the advance. Mode 0 reads the phase's
            // progress, while level() below uses mode 1, the absolute level.
            for (std::uint32_t c = 0; c < KX3App::kFadeChannelCount; ++c) {
                (void)m_app->getFadeLevel(c, 0);
            }
            m_app->updateScreenFades(step);
        }
    }
    std::int16_t state(std::uint32_t channel) const { return m_app->getFadeChannels().state[channel]; }
    float level(std::uint32_t channel) { return m_app->getFadeLevel(channel, 1); }
    // Passing the current request back as the mask drops whatever bits are set, so a test need not
    // know which capture was asked for.
    void clearCaptureRequests() {
        // Served by the field's frame; the tests stand in for it.
        m_app->clearSceneCaptureRequest(m_app->getSceneCaptureRequest());
    }
};

TEST_F(ScreenFades, FadingInNeverGoesBelowClearAndEndsIdleOnlyAtZero) {
    struct Case {
        const char* name;
        float risenTo, duration, amount;
        std::int16_t endState;
        float endLevel;
    };
    // From a level of 0.6, an amount of 1.0 is more than there is, so the fade ends at 0 and idle
    // (state 0). An amount of 0.25 leaves 0.35, and the channel holds that level in state 4.
    const Case cases[] = {
        {"more than the level, timed", 0.6f, 0.5f, 1.0f, 0, 0.0f},
        {"more than the level, at once", 0.6f, 0.0f, 1.0f, 0, 0.0f},
        {"part of the level, at once", 0.6f, 0.0f, 0.25f, 4, 0.35f},
        {"part of the level, timed", 0.6f, 0.5f, 0.25f, 4, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_app->resetFades(5);
        m_app->fadeOut(1, 0, 0.0f, c.risenTo);
        ASSERT_FLOAT_EQ(level(1), c.risenTo);
        m_app->fadeIn(1, 0, c.duration, c.amount);
        // With a duration of 0 the call itself ends the phase. A timed fade is in state 2,
        // falling, until the 40 frames have run past its 0.5 s.
        EXPECT_EQ(state(1), c.duration == 0.0f ? c.endState : 2);
        frames(40);
        EXPECT_EQ(state(1), c.endState);
        EXPECT_FLOAT_EQ(level(1), c.endLevel);
    }
    EXPECT_EQ(m_field->m_frameRefreshRequest, 1) << "a fade-in refreshes the field's picture";
}

TEST_F(ScreenFades, FadingOutStopsAtOpaque) {
    m_app->fadeOut(0, 0, 0.0f, 0.7f);
    // The channel stands at 0.7, so the 0.5 asked for is cut to the 0.3 left below opaque. It then
    // ends at 1.0, held in state 3, and not at 1.2.
    m_app->fadeOut(0, 0, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(m_app->getFadeChannels().amount[0], 0.3f);
    frames(40);
    EXPECT_EQ(state(0), 3);
    EXPECT_FLOAT_EQ(level(0), 1.0f);
}

TEST_F(ScreenFades, KindFourRunsAsACrossFadeOnlyOnAnIdleChannel) {
    // Kind 4 is never stored here: on an idle channel it turns into kind 1, which asks for a
    // picture of the field's view.
    m_app->fadeIn(0, 4, 0.5f, 1.0f);
    EXPECT_EQ(m_app->getFadeKind(0), 1);
    EXPECT_NE(m_app->getSceneCaptureRequest() & KX3App::kCaptureFieldView, 0) << "the cross-fade's picture";
    clearCaptureRequests();

    // No frame runs between the two calls, so channel 3 is still rising in kind 3 when kind 4
    // arrives. The running kind is kept and no capture is requested.
    m_app->fadeOut(3, 3, 1.0f, 1.0f);
    m_app->fadeIn(3, 4, 0.5f, 1.0f);
    EXPECT_EQ(m_app->getFadeKind(3), 3) << "a running white fade stays white";
    EXPECT_EQ(m_app->getSceneCaptureRequest(), 0);
    EXPECT_EQ(m_app->getFadeKind(7), 0);

    // No picture is captured for the cross-fade in the head-mounted view.
    static_cast<FieldScene*>(m_field)->setVrMode(true);
    m_app->fadeIn(2, 1, 0.5f, 1.0f);
    EXPECT_EQ(m_app->getSceneCaptureRequest(), 0);
}

// For 255 both questions mean "is there a channel that...": isNotFadeState(255, 0) is true as soon
// as one channel is not idle, not when all of them are.
TEST_F(ScreenFades, AnyChannelAnswersForChannel255) {
    EXPECT_FALSE(m_app->isFadeState(255, 1));
    EXPECT_FALSE(m_app->isNotFadeState(255, 0));
    m_app->fadeOut(4, 0, 1.0f, 1.0f);
    EXPECT_TRUE(m_app->isFadeState(255, 1));
    EXPECT_TRUE(m_app->isNotFadeState(255, 0));
    EXPECT_TRUE(m_app->isNotFadeState(3, 1));
    EXPECT_FALSE(m_app->isNotFadeState(4, 1));
    // A missing channel answers false even to the negated question, so false from isNotFadeState
    // does not prove that the channel is in the given state.
    EXPECT_FALSE(m_app->isNotFadeState(9, 0)) << "no such channel";
    m_app->resetFades(4);
    EXPECT_FALSE(m_app->isNotFadeState(255, 0));
}

TEST_F(ScreenFades, TheCrossFadeWaitsForItsCapture) {
    m_app->fadeIn(0, 1, 0.5f, 1.0f);
    ASSERT_NE(m_app->getSceneCaptureRequest(), 0);
    // A plain fade on a second channel is the control: it shows that the frames do advance fades,
    // 10 of them by about 0.167 s, while channel 0 is held.
    m_app->fadeOut(1, 0, 0.5f, 1.0f);
    frames(10);
    EXPECT_EQ(m_app->getFadeChannels().elapsed[0], 0.0f) << "held while the capture is pending";
    EXPECT_GT(m_app->getFadeChannels().elapsed[1], 0.1f) << "other channels run";
    clearCaptureRequests();
    m_app->requestSceneCapture(KX3App::kCaptureWithDepthOfField);
    frames(10);
    EXPECT_EQ(m_app->getFadeChannels().elapsed[0], 0.0f) << "the depth-of-field capture holds it too";
    clearCaptureRequests();
    frames(10);
    // Of the 30 frames run so far just the last 10 count. The time spent waiting is not made up
    // afterwards.
    EXPECT_NEAR(m_app->getFadeChannels().elapsed[0], 10 * kFrame, 1e-5f);
}

TEST_F(ScreenFades, TheCapturedPictureIsTakenOncePerFade) {
    m_app->fadeOut(2, 2, 1.0f, 1.0f);
    EXPECT_EQ(m_app->getSceneCaptureRequest(), KX3App::kCaptureFieldView);
    clearCaptureRequests();
    // 20 frames are about 0.33 s of a 1 s rise, so the same fade is asked for again in the middle
    // of its phase.
    frames(20);
    const float elapsed = m_app->getFadeChannels().elapsed[2];
    m_app->fadeOut(2, 2, 1.0f, 1.0f);
    EXPECT_EQ(m_app->getSceneCaptureRequest(), 0) << "no second capture";
    EXPECT_FLOAT_EQ(m_app->getFadeChannels().elapsed[2], elapsed) << "not restarted";
    m_app->fadeOut(2, 2, 0.0f, 1.0f);
    EXPECT_EQ(state(2), 3) << "at once still ends the phase";

    // On a screen a black fade has left black the capture target is cleared
    // and the fade goes on black.
    m_app->fadeOut(0, 0, 0.0f, 1.0f);
    (void)level(0);
    // Channel 0 is already opaque in kind 0 here. Asking for kind 2 keeps kind 0 and requests a
    // clear in place of a picture of the view.
    m_app->fadeOut(0, 2, 0.5f, 1.0f);
    EXPECT_EQ(m_app->getSceneCaptureRequest(), KX3App::kCaptureClear);
    EXPECT_EQ(m_app->getFadeKind(0), 0);

    // An idle channel with a capture fade's kind left over starts anew.
    m_app->resetFades(5);
    // Written by hand, since a reset puts the kind back to 0. The rule against restarting must
    // look at the state as well: an equal kind alone would leave this idle channel unstarted.
    m_app->getFadeChannels().kind[1] = 2;
    m_app->fadeOut(1, 2, 0.5f, 1.0f);
    EXPECT_EQ(state(1), 1);
}

TEST_F(ScreenFades, ResetClearsOneChannelOrAll) {
    for (std::uint32_t c = 0; c < KX3App::kFadeChannelCount; ++c) {
        m_app->fadeOut(c, 3, 1.0f, 1.0f);
    }
    // Gives the channels an elapsed time above 0, without which the check for 0 after the reset
    // would prove nothing.
    frames(5);
    m_app->resetFades(2);
    EXPECT_EQ(state(2), 0);
    EXPECT_EQ(m_app->getFadeKind(2), 0);
    EXPECT_EQ(m_app->getFadeChannels().elapsed[2], 0.0f);
    EXPECT_EQ(state(1), 1);
    m_app->resetFades(255);
    for (std::uint32_t c = 0; c < KX3App::kFadeChannelCount; ++c) {
        EXPECT_EQ(state(c), 0) << c;
        EXPECT_EQ(level(c), 0.0f) << c;
    }
}

TEST_F(ScreenFades, ChannelZeroIsHandedToTheComposition) {
    struct Case {
        std::int32_t kind;
        bool rising;
        bool handed;
        float shade;
        float level;
        std::uint32_t flags;
    };
    // Half way through a 1 s phase from clear (rising) or opaque (falling).
    const Case cases[] = {
        {0, true, true, 0.0f, 0.5f, 1}, {3, true, true, 1.0f, 0.5f, 1}, {1, false, true, 1.0f, 0.5f, 2},
        {2, true, false, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        m_app->resetFades(5);
        if (c.rising) {
            m_app->fadeOut(0, c.kind, 1.0f, 1.0f);
        } else {
            // A fade-in lowers the level the channel has, so the falling case is first made opaque
            // at once. Half way through, 1.0 - 0.5 gives the expected 0.5.
            m_app->fadeOut(0, 0, 0.0f, 1.0f);
            m_app->fadeIn(0, c.kind, 1.0f, 1.0f);
        }
        clearCaptureRequests();
        m_app->getFadeChannels().elapsed[0] = 0.5f;
        // A bit set beforehand shows that the flags are added to the caller's and do not replace
        // them: the falling case gives 0x102.
        std::uint32_t flags = 0x100;
        EXPECT_EQ(m_app->fadeToComposite(flags), c.handed);
        EXPECT_EQ(flags, 0x100 | c.flags);
        if (c.handed) {
            EXPECT_FLOAT_EQ(m_app->getCompositionFade()[0], c.shade);
            EXPECT_FLOAT_EQ(m_app->getCompositionFade()[3], c.level);
        }
    }
    m_app->resetFades(0);
    std::uint32_t flags = 0;
    EXPECT_FALSE(m_app->fadeToComposite(flags)) << "idle";
}

TEST_F(ScreenFades, BarsShowAndHideOverTheirTimes) {
    KX3App::BarPair& bars = m_app->getLetterboxBars();
    m_app->showLetterbox(0.5f);
    // The value counts seconds towards the target: 15 frames give 0.25. The 30 after them would
    // reach 0.75, but it stops at 0.5.
    frames(15);
    EXPECT_NEAR(bars.value, 0.25f, 1e-5f);
    frames(30);
    EXPECT_FLOAT_EQ(bars.value, 0.5f) << "held at the target";
    // A negative target means hiding, with its size as the time, so value over size is the part
    // still shown: 0.5 of 1.0.
    bars = {0.5f, -1.0f};
    EXPECT_FLOAT_EQ(bars.value / std::fabs(bars.target), 0.5f);
    // 29 frames take 0.483 from 0.5 and leave about 0.017, and two more pass zero. The test avoids
    // checking at frame 30, where rounding could fall on either side.
    frames(29);
    EXPECT_LT(bars.target, 0.0f);
    frames(2);
    EXPECT_EQ(bars.value, 0.0f);
    EXPECT_EQ(bars.target, 0.0f) << "hidden once the value is gone";
}

TEST_F(ScreenFades, TheEventBandKeepsItsFlagAndGivesWayToABattle) {
    KX3App::BarPair& band = m_app->getEventBand();
    m_app->hideEventBand(0.5f);
    EXPECT_EQ(band.value, 0.0f) << "hiding a hidden band does nothing";
    EXPECT_EQ(band.target, 0.0f);

    m_app->showEventBand(0.2f);
    frames(1);
    EXPECT_TRUE(m_app->checkFlag(804)) << "set while the band is up";
    m_app->hideEventBand(0.1f);
    // 8 frames are 0.133 s, longer than the 0.1 s of the hiding.
    frames(8);
    EXPECT_EQ(band.target, 0.0f);
    EXPECT_FALSE(m_app->checkFlag(804));

    // The field's own controller is kept and put back at the end. The test's one lives on the
    // stack, and the field must not be left pointing at it. The checks in between are EXPECTs, so
    // a failure does not skip that line.
    BattleProcBase* const fieldBattle = m_field->getBattleProc();
    BattleProcBase battle;
    m_field->setBattleProc(&battle);
    battle.setupBattle(0, 0);
    battle.setMode(2);
    m_app->showEventBand(0.2f);
    EXPECT_EQ(band.target, 0.0f) << "refused in the battle's mode 2";
    battle.setMode(1);
    m_app->showEventBand(0.2f);
    EXPECT_FLOAT_EQ(band.target, 0.2f);
    // The mode changes while the band is already up. One frame drops both target and value to 0,
    // with no easing out.
    battle.setMode(2);
    frames(1);
    EXPECT_EQ(band.target, 0.0f) << "hidden by the advance";
    EXPECT_EQ(band.value, 0.0f);
    m_field->setBattleProc(fieldBattle);
}

TEST_F(ScreenFades, TheScreenEffectRunsUntilEndedAndFadesOutOverItsFadeIn) {
    // A reference to the live state, so each check below sees what the latest call or frame did.
    const KX3App::ScreenEffectState& e = m_app->getScreenEffectState();
    m_app->startScreenEffect(0, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 0xFFFF, nullptr, 0.0f, 0.0f, 0.0f);
    frames(600, 0.1f);
    EXPECT_NE(e.state, 0) << "a duration of 0 is endless";
    m_app->endScreenEffect(0.0f);
    EXPECT_EQ(e.state, 0);

    // Fade-in 2 s, 1 s, no fade-out time: 3 s in all, of which the last 2
    // fade out from where the fade-in had got to.
    m_app->startScreenEffect(0, 2.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0xFFFF, nullptr, 0.0f, 0.0f, 0.0f);
    // A fade-out time of 0 is replaced by the fade-in time, here 2 s.
    EXPECT_FLOAT_EQ(e.fadeOutTime, 2.0f);
    frames(15, 0.1f);
    EXPECT_EQ(e.level.target, 0.0f) << "fading out";
    EXPECT_NEAR(e.level.current, 0.375f, 0.03f);
    // 27 steps of 0.1 s make 2.7 s, still inside the 3 s in all. The 4 after them make 3.1 s and
    // pass the end.
    frames(12, 0.1f);
    EXPECT_NE(e.state, 0);
    frames(4, 0.1f);
    EXPECT_EQ(e.state, 0) << "off once faded out";
}

}  // namespace
