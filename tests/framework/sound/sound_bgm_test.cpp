// BGM over fake voices: a new piece on a busy channel waits while the old
// one fades, the states and the position, fade-ins and stops.
#include <gtest/gtest.h>

#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_stream_params.h"
#include "tests/framework/sound/fake_voice_sound.h"
#include "tools/sound/sound_writer.h"

namespace {

using SoundTest::SoundFixture;

// Both pieces hold the same one-second stereo tone, so a test can tell them apart by path alone.
// The tests read music channel 0 as voice 64, because voices 0 to 63 belong to the effects.
class SoundBgm : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        SoundTool::WavSpec spec;
        spec.channels = 2;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(220.0, 48000, 48000, 2, 0.5);
        m_first = file("first.wav", SoundTool::writeWav(spec));
        m_second = file("second.wav", SoundTool::writeWav(spec));
    }
    // Starts music on channel 0 directly, without the command queue, so its effect can be checked
    // on the next line without a tick.
    void start(const std::string& path, float fadeIn = 0.0f) {
        m_sound.playBgmNow(path.c_str(), 0, 0, 1.0f, fadeIn, 0.0f, 0);
    }
    std::string m_first;
    std::string m_second;
};

TEST_F(SoundBgm, ANewPieceWaitsForTheOldOneToFadeOut) {
    start(m_first);
    ASSERT_TRUE(m_sound.bgm(0).isActive());
    EXPECT_FLOAT_EQ(m_sound.left[64], 0.7f) << "no fade-in: full volume at once";
    EXPECT_EQ(m_sound.getBgmState(0, m_first.c_str()), 1);
    // The queued form returns 0 for a request taken into the queue. The piece itself is handled in
    // the run that follows, with a fade-in of 2 s and a fade-out of 0.5 s.
    ASSERT_EQ(m_sound.playBgm(m_second.c_str(), 0, 0, 1.0f, 2.0f, 0.5f, 0), 0);
    m_sound.run();
    EXPECT_TRUE(m_sound.isBgmPending(0));
    EXPECT_EQ(m_sound.getBgmState(0, m_first.c_str()), 2) << "fading out";
    EXPECT_EQ(m_sound.getBgmState(0, m_second.c_str()), 0);
    EXPECT_EQ(m_sound.getBgmState(0, nullptr), 2);
    std::uint32_t ticks = 0;
    // At 30 ticks a second the 0.5 s fade needs 15 ticks, and stop and release may add a couple.
    // The cap of 100 turns a request that stays pending into a failure instead of a hang.
    while (m_sound.isBgmPending(0) && ticks < 100) {
        m_sound.run(1);
        ++ticks;
    }
    EXPECT_GE(ticks, 15u) << "the old piece fades over 0.5 s first";
    EXPECT_LE(ticks, 17u);
    EXPECT_EQ(m_sound.getBgmState(0, m_second.c_str()), 1);
    EXPECT_LT(m_sound.left[64], 0.02f) << "it starts silent, one tick into its fade-in";
    EXPECT_EQ(m_sound.getBank()->findSound(m_first.c_str()), nullptr) << "the streamed piece went with its channel";
    // With the tick already taken this makes 30 of the 60 ticks of the 2 s fade-in: half of 0.7 is
    // 0.35.
    m_sound.run(29);
    EXPECT_NEAR(m_sound.left[64], 0.35f, 1e-3f);
    m_sound.run(30);
    EXPECT_NEAR(m_sound.left[64], 0.7f, 1e-5f) << "about 60 ticks to the volume";
}

TEST_F(SoundBgm, AStopOfAnIdleChannelKeepsItsRequest) {
    start(m_first);
    // Releasing the channel leaves buffers on its voice, so the next piece has to wait although
    // the channel is inactive.
    m_sound.bgm(0).release();
    ASSERT_FALSE(m_sound.bgm(0).isActive());
    m_sound.playBgmNow(m_second.c_str(), 0, 0, 1.0f, 0.0f, 0.0f, 0);
    EXPECT_TRUE(m_sound.isBgmPending(0)) << "the voice still holds buffers";
    m_sound.stopBgmNow(0.5f, 0);
    EXPECT_TRUE(m_sound.isBgmPending(0));
    // Emptying the voice removes the last obstacle, and the next tick starts the waiting piece.
    m_sound.drain(64);
    m_sound.run(1);
    EXPECT_FALSE(m_sound.isBgmPending(0));
    EXPECT_EQ(m_sound.getBgmState(0, m_second.c_str()), 1);
    // The voice may have been stopped before, so the check compares against a count taken here.
    const std::uint32_t stops = m_sound.stops[64];
    m_sound.stopBgmNow(0.0f, 0);
    EXPECT_EQ(m_sound.stops[64], stops + 1) << "an active channel stops";
}

TEST_F(SoundBgm, ThePositionIsFramesPlayed) {
    EXPECT_EQ(m_sound.getBgmPosition(0), 0u) << "inactive";
    start(m_first);
    // The position is kept in bytes. A stereo 16-bit frame takes 4 bytes, so 4000 bytes are 1000
    // frames.
    m_sound.bgm(0).m_streamState->m_playedPosition = 4000;
    EXPECT_EQ(m_sound.getBgmPosition(0), 1000u) << "four bytes a frame";
    EXPECT_EQ(m_sound.getBgmPosition(1), 0u);
    EXPECT_EQ(m_sound.getBgmPosition(5), 0u);
}

TEST_F(SoundBgm, VolumeChangesFollowTheRulesOfEffects) {
    start(m_first);
    m_sound.setBgmVolumeNow(0.5f, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_sound.left[64], 0.35f);
    // Halfway through the 1 s change the volume is 0.75, and 0.75 times the category's 0.7 gives
    // 0.525.
    m_sound.setBgmVolumeNow(1.0f, 1.0f, 0);
    m_sound.run(15);
    EXPECT_NEAR(m_sound.left[64], 0.525f, 1e-4f);
    m_sound.stopBgmNow(1.0f, 0);
    m_sound.setBgmVolumeNow(1.0f, 0.0f, 0);
    EXPECT_EQ(m_sound.bgm(0).m_volumeFade.target, 0.0f) << "a fade to stop is left alone";
}

TEST_F(SoundBgm, AMissingOrRefusedPieceLeavesTheChannelSilent) {
    m_sound.playBgmNow("missing.wav", 0, 0, 1.0f, 0, 0, 1);
    EXPECT_FALSE(m_sound.bgm(1).isActive());
    m_sound.failPrepare = true;
    m_sound.playBgmNow(m_first.c_str(), 0, 0, 1.0f, 0, 0, 1);
    EXPECT_FALSE(m_sound.bgm(1).isActive());
    EXPECT_EQ(m_sound.getBank()->findSound(m_first.c_str()), nullptr) << "nothing kept for a start that failed";
    // Cleared so that the next attempt gets past the preparation and reaches the failing start.
    m_sound.failPrepare = false;
    m_sound.failStart = true;
    m_sound.playBgmNow(m_first.c_str(), 0, 0, 1.0f, 0, 0, 1);
    EXPECT_FALSE(m_sound.bgm(1).isActive());
    EXPECT_EQ(m_sound.getBgmState(1, nullptr), 0);
}

}  // namespace
