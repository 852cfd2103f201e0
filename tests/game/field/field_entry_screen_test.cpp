// What entering a field does to the screen: the fades a map change left
// are cleared or faded back in over 0.3 s, the effect of scenario flags
// 802/803 plays with that fade, the letterbox bars and a script's screen dim
// are gone; and the hurt
// members' chatter is asked for once the field is ready.
#include <gtest/gtest.h>

#include "game/app/active_voice_manager.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/field/field_screen_effects.h"
#include "tests/game/field/field_app_fixture.h"
#include "tests/game/field/screen_effects_support.h"

namespace {

class FieldEntryScreen : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", "Ops version=1\n  MapSetting\n");
        writeMap("m0200", "Ops version=1\n  MapSetting\n");
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        enter("m0100", "DefaultEntry");
        FieldTest::startScreenEffects(m_app, *m_field, path("data/effects"));
    }
    void TearDown() override {
        stopScreenEffect(m_field->getScreenEffects(), -1, true);
        FieldTest::endScreenEffects(m_app);
        FieldOnMaps::TearDown();
    }
    const KX3App::FadeChannels& fades() const { return m_app.getFadeChannels(); }
};

TEST_F(FieldEntryScreen, AMapChangeLeftBlackFadesBackInAndTheOtherChannelsAndBarsClear) {
    m_app.fadeOut(0, 0, 0.0f, 1.0f);
    m_app.fadeOut(3, 3, 0.0f, 1.0f);
    m_app.fadeOut(4, 0, 1.0f, 1.0f);
    m_app.showLetterbox(0.5f);
    enter("m0200", "DefaultEntry");

    EXPECT_EQ(fades().state[0], 2) << "channel 0 falls";
    EXPECT_EQ(fades().kind[0], 0);
    EXPECT_FLOAT_EQ(fades().duration[0], 0.3f);
    EXPECT_FLOAT_EQ(m_app.getFadeLevel(0, 1), 1.0f) << "from the black the change left";
    for (const std::uint32_t channel : {1u, 2u, 3u, 4u}) {
        EXPECT_EQ(fades().state[channel], 0) << channel;
        EXPECT_FLOAT_EQ(m_app.getFadeLevel(channel, 1), 0.0f) << channel;
    }
    EXPECT_FLOAT_EQ(m_app.getLetterboxBars().value, 0.0f);
    EXPECT_FLOAT_EQ(m_app.getLetterboxBars().target, 0.0f);

    // The fade-in ends clear and idle.
    for (int n = 0; n < 30; ++n) {
        m_app.updateScreenFades(1.0f / 60.0f, 1.0f / 60.0f);
        (void)m_app.getFadeLevel(0, 1);
    }
    EXPECT_EQ(fades().state[0], 0);
}

// A screen dim a script left, full or still easing in, ends with the map it
// was set on: the change's fade-in shows the next map undimmed.
TEST_F(FieldEntryScreen, AScriptsScreenDimEndsWithItsMap) {
    for (const float time : {0.0f, 2.0f}) {
        SCOPED_TRACE(time);
        m_app.setScreenDim(true, time);
        m_app.updateScreenFades(1.0f / 60.0f, 1.0f / 60.0f);
        ASSERT_GT(m_app.scriptScreen.dim.current, 0.0f);
        enter(time == 0.0f ? "m0200" : "m0100", "DefaultEntry");
        for (int n = 0; n < 30; ++n) {
            m_app.updateScreenFades(1.0f / 60.0f, 1.0f / 60.0f);
        }
        EXPECT_FLOAT_EQ(m_app.scriptScreen.dim.current, 0.0f);
        EXPECT_FALSE(m_app.scriptScreen.dim.isRunning());
    }
}

TEST_F(FieldEntryScreen, ChannelZeroByWhatTheChangeLeft) {
    struct Case {
        const char* what;
        std::uint16_t flag;
        bool falling;
        std::int32_t hudKind;
        std::int16_t state0;
    };
    const Case cases[] = {
        {"flag 803: the effect 1 with the fade-in", 803, false, 1, 2},
        {"flag 802: the effect 3 with the fade-in", 802, false, 3, 2},
        {"a falling channel 0: every channel cleared", 0, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.resetFades(5);
        stopScreenEffect(m_field->getScreenEffects(), -1, true);
        if (c.flag != 0) {
            m_app.setFlag(c.flag);
        }
        m_app.fadeOut(1, 3, 0.0f, 1.0f);
        if (c.falling) {
            m_app.fadeOut(0, 0, 0.0f, 1.0f);
            m_app.fadeIn(0, 0, 5.0f, 1.0f);
        }
        m_field->resetScreenOnEntry();
        EXPECT_EQ(fades().state[0], c.state0);
        EXPECT_EQ(fades().state[1], 0);
        if (c.hudKind >= 0) {
            EXPECT_TRUE(isScreenEffectPlaying(m_field->getScreenEffects(), 1));
            ASSERT_NE(m_field->getScreenEffects().slots[1], nullptr);
            EXPECT_EQ(static_cast<std::uint32_t>(m_field->getScreenEffects().slots[1]->key), screenEffectId(c.hudKind));
        } else {
            EXPECT_FALSE(isScreenEffectPlaying(m_field->getScreenEffects(), 1));
        }
        if (c.flag != 0) {
            m_app.resetFlag(c.flag);
        }
    }
    // During an event the flag's effect waits, the fade-in does not.
    stopScreenEffect(m_field->getScreenEffects(), -1, true);
    m_app.setFlag(803);
    m_field->m_runningEventId = 12;
    m_field->resetScreenOnEntry();
    EXPECT_FALSE(isScreenEffectPlaying(m_field->getScreenEffects(), 1));
    EXPECT_EQ(fades().state[0], 2);
    m_field->m_runningEventId = 0;
}

}  // namespace
