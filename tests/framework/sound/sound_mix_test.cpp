// Mix settings, fades and pause, and the channel controller's levels, fade
// to stop and release, over fake voices.
#include <gtest/gtest.h>

#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_fade.h"
#include "tests/framework/sound/fake_voice_sound.h"
#include "tools/sound/sound_writer.h"

namespace {

using SoundTest::SoundFixture;

// The levels checked below are products: the volume of the play, the category's volume (0.7 unless
// changed), the master and the pan. The fake voices keep the last level set for each side and
// count the calls.
class SoundMix : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        SoundTool::WavSpec spec;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(440.0, 48000, 4800, 1, 0.5);
        m_path = file("tone.wav", SoundTool::writeWav(spec));
    }
    // Category 1 holds the effects and 2 the voices. The play bypasses the queue and returns the
    // channel index, which also selects the fake voice's records.
    std::int32_t play(bool loop = false, std::int32_t category = 1, float volume = 1.0f, float pan = 0.0f) {
        return m_sound.playSeNow(m_path.c_str(), loop, category, volume, 0, 0, pan, 0, -1, nullptr, 0xFFFFFFFF,
                                 false, 0);
    }
    std::string m_path;
};

TEST_F(SoundMix, AnEffectStartsAtTheCategoryVolumeOnBothSides) {
    const std::int32_t id = play();
    ASSERT_EQ(id, 0);
    EXPECT_FLOAT_EQ(m_sound.left[id], 0.7f);
    EXPECT_FLOAT_EQ(m_sound.right[id], 0.7f);
}

TEST_F(SoundMix, PanSplitsTheLevelAndEachSideIsClamped) {
    // Full category volume removes the usual 0.7, so the table shows volume and pan alone.
    m_sound.setCategoryVolumeNow(1, 1.0f);
    struct Case {
        float volume;
        float pan;
        float left;
        float right;
    };
    // Pan lowers the far side and leaves the near one: 0.8 at -0.25 gives 0.8 left and 0.8 × 0.75
    // = 0.6 right. The limit to 0 to 1 comes after the pan: 2.0 at -0.25 makes 1.5 on the right,
    // which becomes 1.0, where limiting first would give 0.75.
    const Case cases[] = {
        {0.8f, -0.5f, 0.8f, 0.4f}, {0.8f, 1.0f, 0.0f, 0.8f},   {0.8f, -0.25f, 0.8f, 0.6f},
        {0.8f, 0.5f, 0.4f, 0.8f},  {2.0f, 0.0f, 1.0f, 1.0f},   {2.0f, -0.25f, 1.0f, 1.0f},
        {-1.0f, 0.0f, 0.0f, 0.0f}, {0.8f, -1.0f, 0.8f, 0.0f},
    };
    for (const Case& c : cases) {
        const std::int32_t id = play(false, 1, c.volume, c.pan);
        ASSERT_GE(id, 0);
        EXPECT_FLOAT_EQ(m_sound.left[id], c.left) << c.volume << " " << c.pan;
        EXPECT_FLOAT_EQ(m_sound.right[id], c.right) << c.volume << " " << c.pan;
    }
}

TEST_F(SoundMix, TheMasterVolumeReachesTheDeviceAndEveryChannel) {
    const std::int32_t a = play();
    const std::int32_t b = play(true, 2);
    m_sound.setMasterVolumeNow(0.0f);
    EXPECT_FLOAT_EQ(m_sound.mastering, 0.0f);
    for (std::int32_t id : {a, b}) {
        EXPECT_FLOAT_EQ(m_sound.left[id], 0.0f);
        EXPECT_FLOAT_EQ(m_sound.right[id], 0.0f);
    }
    // 0.7 × 0.5 = 0.35 in the channel's own level, apart from the value handed to the device.
    m_sound.setMasterVolumeNow(0.5f);
    EXPECT_FLOAT_EQ(m_sound.left[a], 0.35f) << "the master acts in the level as well";
}

TEST_F(SoundMix, ACategoryFadeCarriesPlayingAndNewEffectsAlike) {
    const std::int32_t effect = play();
    const std::int32_t voice = play(false, 2);
    // Queued, yet 15 ticks bring it exactly halfway: the tick that takes the command already moves
    // the fade.
    ASSERT_EQ(m_sound.fadeCategoryVolume(1, 0.0f, 1.0f), 0);
    m_sound.run(15);
    EXPECT_NEAR(m_sound.left[effect], 0.35f, 1e-4f);
    const std::int32_t late = play();
    EXPECT_NEAR(m_sound.left[late], 0.35f, 1e-4f) << "a new effect follows the same fade";
    EXPECT_FLOAT_EQ(m_sound.left[voice], 0.7f) << "voices are another category";
    m_sound.run(15);
    EXPECT_FLOAT_EQ(m_sound.left[effect], 0.0f);
    EXPECT_FLOAT_EQ(m_sound.left[late], 0.0f);
    EXPECT_TRUE(m_sound.se(effect).isActive()) << "silent, not stopped";
}

TEST_F(SoundMix, TheLoopFadeEasesInOnLoopingEffectsOnly) {
    const std::int32_t looping = play(true);
    const std::int32_t once = play(false);
    const std::int32_t loopingVoice = play(true, 2);
    // The curve is quadratic: at half the time a quarter of the way is done, so from 1.0 to 0.5
    // the factor stands at 1 - 0.5 × 0.25 = 0.875. It applies to looping sounds of category 1, not
    // to the looping voice in category 2.
    m_sound.fadeLoopSeVolumeNow(0.5f, 1.0f);
    m_sound.run(15);
    EXPECT_NEAR(soundMixSettings().loopSeFade.current, 0.875f, 1e-4f) << "a quarter of the way at half the time";
    EXPECT_NEAR(m_sound.left[looping], 0.7f * 0.875f, 1e-4f);
    EXPECT_FLOAT_EQ(m_sound.left[once], 0.7f);
    EXPECT_FLOAT_EQ(m_sound.left[loopingVoice], 0.7f);
    m_sound.run(15);
    EXPECT_NEAR(m_sound.left[looping], 0.35f, 1e-4f);
}

TEST_F(SoundMix, AFadeOfNoTimeAppliesAtOnceAndANegativeOneNever) {
    const std::int32_t id = play();
    m_sound.fadeCategoryVolumeNow(1, 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(m_sound.left[id], 0.35f);
    // A negative duration must not start a fade, so the settings and the channel both keep 0.5
    // after a full second of ticks.
    m_sound.fadeCategoryVolumeNow(1, 0.0f, -1.0f);
    m_sound.run(30);
    EXPECT_FLOAT_EQ(soundMixSettings().categoryFades[1].current, 0.5f);
    EXPECT_FLOAT_EQ(m_sound.left[id], 0.35f);
}

TEST_F(SoundMix, ResumeTouchesOnlyWhatPauseStopped) {
    const std::int32_t id = play();
    // A resume goes by the channel's pause flag, so without a pause before it the voice gets no
    // call.
    m_sound.resumeAllNow();
    EXPECT_EQ(m_sound.resumes[id], 0u) << "nothing was paused";
    m_sound.pauseAllNow();
    EXPECT_EQ(m_sound.pauses[id], 1u);
    EXPECT_EQ(m_sound.pauses[1], 0u) << "an idle channel is left alone";
    EXPECT_TRUE(m_sound.se(id).m_paused);
    m_sound.resumeAllNow();
    EXPECT_EQ(m_sound.resumes[id], 1u);
    EXPECT_FALSE(m_sound.se(id).m_paused);
}

TEST_F(SoundMix, TheCategoryVolumeAnswersAtOnceAfterItRan) {
    ASSERT_EQ(m_sound.setCategoryVolume(2, 0.25f), 0);
    // The query gives the applied volume, not the one waiting in the queue.
    EXPECT_FLOAT_EQ(m_sound.getCategoryVolume(2), 0.7f) << "still queued";
    m_sound.run();
    EXPECT_FLOAT_EQ(m_sound.getCategoryVolume(2), 0.25f);
}

TEST_F(SoundMix, AStopWithAFadeFallsToSilenceThenStopsThenReleases) {
    const std::int32_t id = play(true);
    FSoundChannelController& channel = m_sound.se(id);
    ASSERT_EQ(channel.stop(0.5f), 0);
    EXPECT_TRUE(channel.isActive());
    EXPECT_EQ(channel.m_fadeMode, FSoundChannelController::kFadeToStop);
    // 0.5 s are 15 ticks. After 14 the fade is still above zero; the 15th reaches silence and
    // stops the voice, and the 16th finds the voice drained and releases the channel, which also
    // clears the name hash and the data pointer.
    m_sound.run(14);
    EXPECT_GT(channel.m_volumeFade.current, 0.0f);
    EXPECT_EQ(m_sound.stops[id], 0u);
    m_sound.run(1);
    EXPECT_FLOAT_EQ(channel.m_volumeFade.current, 0.0f);
    EXPECT_EQ(m_sound.stops[id], 1u) << "the voice stops when the fade reaches silence";
    EXPECT_EQ(channel.m_fadeMode, FSoundChannelController::kStoppedByFade);
    EXPECT_TRUE(channel.isActive()) << "until the voice has drained";
    m_sound.run(1);
    EXPECT_FALSE(channel.isActive());
    EXPECT_EQ(channel.m_data, nullptr);
    EXPECT_EQ(channel.m_nameHash.load(), 0u);
}

TEST_F(SoundMix, ReleasingTheLastUserUnloadsOnlyAStreamingSound) {
    FSoundBank& bank = *m_sound.getBank();
    SoundTool::WavSpec spec;
    spec.samples = SoundTool::tone(440.0, 48000, 480, 2, 0.5);
    spec.channels = 2;
    const std::string streamed = file("streamed.wav", SoundTool::writeWav(spec));
    ASSERT_EQ(bank.loadSoundData(streamed.c_str(), true), 0);
    FSoundData* data = bank.findSound(streamed.c_str());
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->isStreaming());
    const std::int32_t resident = play();
    FSoundData* residentData = m_sound.se(resident).m_data;
    FSoundChannelController& channel = m_sound.se(1);
    // The channel is set up by hand as a play would leave it. The use must be added first, because
    // release gives one back and unloads a streaming sound when none is left.
    data->addUse(1);
    channel.m_data = data;
    channel.m_active.store(true);
    channel.release();
    EXPECT_EQ(bank.findSound(streamed.c_str()), nullptr) << "unloaded with its last use";
    m_sound.se(resident).release();
    EXPECT_EQ(bank.findSound(m_path.c_str()), residentData) << "kept for the next play";
    EXPECT_EQ(residentData->getUseCount(), 0);
}

TEST_F(SoundMix, AChannelWithSourcesAppliesItsVolumeEveryTick) {
    SoundSource source;
    source.kind = SoundSource::kPoint;
    ASSERT_TRUE(source.allocatePoints(1));
    // The distance 3 within a radius of 10 leaves an attenuation of 1 - 3/10 = 0.7.
    source.points[0] = {0, 0, 3, 1};
    source.radius = 10.0f;
    const std::int32_t placed =
        m_sound.playSeNow(m_path.c_str(), true, 1, 1.0f, 0, 0, 0, 0, -1, &source, 0xFFFFFFFF, false, 0);
    const std::int32_t plain = play(true);
    ASSERT_GE(placed, 0);
    // Counts from here on, since starting the sounds already set levels. The channel with a source
    // sets its level on each of the 5 ticks, the plain one only when a fade or setting changes it.
    const std::uint32_t placedBefore = m_sound.levelCalls[placed];
    const std::uint32_t plainBefore = m_sound.levelCalls[plain];
    m_sound.run(5);
    EXPECT_EQ(m_sound.levelCalls[placed], placedBefore + 5);
    EXPECT_EQ(m_sound.levelCalls[plain], plainBefore) << "nothing moved";
    EXPECT_NEAR(m_sound.se(placed).m_attenuation, 0.7f, 1e-5f);
}

TEST(SoundFadeStep, FollowsItsCurve) {
    struct Case {
        std::int32_t curve;
        float atHalf;
    };
    // From 0 to 1, at half the time: curve 0 is linear, 1 is t², 2 is 1 - (1 - t)² and 3 the
    // smoothstep. An unknown number such as 9 gives 0.5 here, as linear does.
    const Case cases[] = {{0, 0.5f}, {1, 0.25f}, {2, 0.75f}, {3, 0.5f}, {9, 0.5f}};
    for (const Case& c : cases) {
        SoundFade fade;
        fade.current = 0.0f;
        fade.begin(1.0f, 1.0f, c.curve);
        EXPECT_TRUE(fade.step(0.5f));
        EXPECT_FLOAT_EQ(fade.current, c.atHalf) << c.curve;
        // 0.5 + 0.75 passes the duration of 1, so the value lands on the target and does not
        // overshoot. This arriving step still returns true; the next returns false because nothing
        // moves any more.
        EXPECT_TRUE(fade.step(0.75f));
        EXPECT_FLOAT_EQ(fade.current, 1.0f) << "elapsed stops at the duration";
        EXPECT_FALSE(fade.step(0.1f));
    }
    SoundFade smooth;
    smooth.current = 0.0f;
    smooth.begin(1.0f, 1.0f, SoundFade::kSmoothstep);
    // At half time the smoothstep and a straight line agree, so it is told apart at a quarter:
    // t²(3 - 2t) = 0.0625 × 2.5 = 0.15625.
    smooth.step(0.25f);
    EXPECT_FLOAT_EQ(smooth.current, 0.15625f);
}

}  // namespace
