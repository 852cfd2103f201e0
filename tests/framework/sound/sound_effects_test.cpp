// Sound-effect playback over fake voices: instance limits and stealing, the
// minimum interval and expiry, shared looping emitters and their warnings,
// pitch, stops by emitter id, volume changes and the playing query.
#include <gtest/gtest.h>

#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_data.h"
#include "framework/sound/sound_pitch.h"
#include "framework/sound/sound_source.h"
#include "tests/framework/sound/fake_voice_sound.h"
#include "tools/sound/sound_writer.h"

namespace {

using SoundTest::SoundFixture;

// The effect lasts 0.1 s, but a fake voice does not run dry by itself: an instance keeps its
// channel until a test drains or stops it. That is why instances below still count after many
// ticks. The second file is there to be asked about while the first one plays.
class SoundEffects : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        SoundTool::WavSpec spec;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(440.0, 48000, 4800, 1, 0.5);
        m_path = file("effect.wav", SoundTool::writeWav(spec));
        m_other = file("other.wav", SoundTool::writeWav(spec));
    }
    // Plays directly, without the queue, and returns the channel index or -1 for a refusal. The
    // default limit of 0xFFFFFFFF is never reached, so a test that passes no limit is not held
    // back by one.
    std::int32_t play(std::uint32_t maxInstances = 0xFFFFFFFF, bool steal = false, float interval = 0.0f,
                      bool loop = false, const SoundSource* source = nullptr, float pitch = 0.0f) {
        return m_sound.playSeNow(m_path.c_str(), loop, 1, 1.0f, 0, 0, 0, pitch, -1, source, maxInstances, steal,
                                 interval);
    }
    static SoundSource point(std::uint32_t id, float x) {
        SoundSource source;
        source.kind = SoundSource::kPoint;
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(source.allocatePoints(1));
        source.points[0] = {x, 0, 0, 1};
        source.radius = 20.0f;
        source.id = id;
        return source;
    }
    std::uint32_t activeChannels() {
        std::uint32_t n = 0;
        for (std::uint32_t i = 0; i < m_sound.getSeChannelCount(); ++i) {
            n += m_sound.se(i).isActive() ? 1 : 0;
        }
        return n;
    }
    std::string m_path;
    std::string m_other;
};

TEST_F(SoundEffects, TheInstanceLimitRefusesOrStealsTheOldest) {
    ASSERT_EQ(play(1, false), 0);
    EXPECT_EQ(play(1, false), -1) << "one instance plays already";
    // Channel 0 stays active until a tick releases it, so the new instance goes to channel 1
    // although the limit is 1.
    EXPECT_EQ(play(1, true), 1) << "steal: the first one stops, the new one takes the next free channel";
    EXPECT_EQ(m_sound.stops[0], 1u);

    m_sound.run(1);
    EXPECT_FALSE(m_sound.se(0).isActive()) << "the stolen voice drained and was released";
    // Time must pass between the starts to give them an order. Channel 0 is reused here, so the
    // order of starting becomes 1, 0, 2 and the oldest instance is not the one with the lowest
    // index.
    m_sound.tick(FSoundBase::kTickSeconds);
    ASSERT_EQ(play(), 0);
    m_sound.tick(FSoundBase::kTickSeconds);
    ASSERT_EQ(play(), 2);
    EXPECT_EQ(activeChannels(), 3u);
    EXPECT_EQ(play(3, false), -1) << "counted against the three playing";
    EXPECT_EQ(play(3, true), 3);
    EXPECT_EQ(m_sound.stops[1], 1u) << "channel 1 started first";
}

TEST_F(SoundEffects, TheMinimumIntervalHoldsUntilExpired) {
    m_sound.run(3);
    ASSERT_EQ(play(8, false, 0.5f), 0);
    // 12 ticks are 0.4 s, short of the 0.5 s asked for.
    m_sound.run(12);
    EXPECT_EQ(play(8, false, 0.5f), -1) << "0.4 s after the first";
    // The expiry is queued, so it needs the run below before it counts.
    ASSERT_EQ(m_sound.expireSe(m_path.c_str(), 0), 0);
    m_sound.run();
    EXPECT_EQ(play(8, false, 0.5f), 1) << "an expired instance no longer holds it back";
    // Channel 0 is still active when the new instance looks for a place, so that one lands on
    // channel 2.
    EXPECT_EQ(play(1, true, 0.0f), 2);
    EXPECT_EQ(m_sound.stops[0], 1u) << "and it is the first to be stolen";
}

TEST_F(SoundEffects, TheMinimumIntervalCountsFromTheNewestInstance) {
    m_sound.run(3);
    ASSERT_EQ(play(), 0);
    m_sound.run(12);
    ASSERT_EQ(play(), 1) << "no interval asked";
    m_sound.run(12);
    EXPECT_EQ(play(8, false, 0.5f), -1) << "0.8 s after the first, but 0.4 s after the second";
    // The refused try does not restart the interval: this play comes 0.2 s after it, yet 18 ticks
    // (0.6 s) after the instance on channel 1, and is accepted.
    m_sound.run(6);
    EXPECT_EQ(play(8, false, 0.5f), 2) << "0.6 s after the second";
}

TEST_F(SoundEffects, ALoopingEffectWithEmittersSharesItsChannel) {
    const SoundSource first = point(1, 2.0f);
    const SoundSource second = point(2, -2.0f);
    // The first looping play opens the channel. Later looping plays of the same sound with an
    // emitter return this channel and add their emitter to its list, unless the id is already
    // there.
    ASSERT_EQ(play(0xFFFFFFFF, false, 0, true, &first), 0);
    EXPECT_EQ(play(0xFFFFFFFF, false, 0, true, &second), 0) << "the same channel";
    EXPECT_EQ(m_sound.se(0).m_sources.count(), 2u);
    EXPECT_EQ(play(0xFFFFFFFF, false, 0, true, &second), 0);
    EXPECT_EQ(m_sound.se(0).m_sources.count(), 2u) << "a known id is not added twice";
    EXPECT_EQ(activeChannels(), 1u);
    EXPECT_EQ(play(0xFFFFFFFF, false, 0, false, &second), 1) << "a one-shot takes a channel of its own";
}

TEST_F(SoundEffects, ManyLoopingInstancesAreReportedByTheirCount) {
    // Without an emitter the looping plays do not share, so each takes a channel of its own.
    for (int n = 0; n < 6; ++n) {
        ASSERT_GE(play(0xFFFFFFFF, false, 0, true), 0);
    }
    EXPECT_FALSE(m_sink.contains(1, "ループSE"));
    // The count is taken before the new instance joins: the seventh play finds 6 and reports 6.
    // The sixth found 5 and reported nothing.
    ASSERT_GE(play(0xFFFFFFFF, false, 0, true), 0);
    EXPECT_TRUE(m_sink.contains(1, "注意：ループSE「 effect.wav 」を同時に 6 個再生しています。\n"));
    // These plays find 7 to 10 instances, which is still below the stronger message. The twelfth
    // play finds 11 and gets it.
    for (int n = 0; n < 4; ++n) {
        ASSERT_GE(play(0xFFFFFFFF, false, 0, true), 0);
    }
    EXPECT_FALSE(m_sink.contains(1, "警告"));
    ASSERT_GE(play(0xFFFFFFFF, false, 0, true), 0);
    EXPECT_TRUE(m_sink.contains(1, "警告：ループSE「 effect.wav 」を同時に 11 個再生しています。危険な状態です。\n"));
    EXPECT_EQ(activeChannels(), 12u) << "the warnings never refuse";
}

TEST_F(SoundEffects, PitchIsLinearInSemitonesWithinAnOctave) {
    struct Case {
        float semitones;
        float ratio;
    };
    // Upwards the ratio is 1 + s/12, downwards 1 + s/24, and s is held to -12 to 12. So 6 gives
    // 1.5, -6 gives 0.75, and 20 gives the same 2.0 as 12. An equal-tempered scale would give
    // about 1.414 for 6.
    const Case cases[] = {{6, 1.5f}, {-6, 0.75f}, {20, 2.0f}, {-30, 0.5f}, {12, 2.0f}, {-12, 0.5f}, {0, 1.0f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(semitonesToRatio(c.semitones), c.ratio) << c.semitones;
    }
    const std::int32_t id = play(0xFFFFFFFF, false, 0, false, nullptr, 6.0f);
    EXPECT_FLOAT_EQ(m_sound.ratios[id], 1.5f);
    // The glide is linear in the ratio, not in semitones: from 1.5 to 0.75 the middle is 1.125,
    // whereas the middle of +6 and -6 semitones would be 1.0.
    m_sound.setSePitchNow(m_path.c_str(), -6.0f, 1.0f, 0);
    m_sound.run(15);
    EXPECT_NEAR(m_sound.ratios[id], 1.125f, 1e-4f) << "the glide halfway";
    m_sound.setSePitchNow(m_path.c_str(), 12.0f, 0.0f, 0);
    EXPECT_FLOAT_EQ(m_sound.ratios[id], 2.0f) << "no time: at once";
}

TEST_F(SoundEffects, AStopByIdRemovesThatEmitterAndTheLastOneStops) {
    const SoundSource a = point(5, 1.0f);
    const SoundSource b = point(6, 2.0f);
    ASSERT_EQ(play(0xFFFFFFFF, false, 0, true, &a), 0);
    ASSERT_EQ(play(0xFFFFFFFF, false, 0, true, &b), 0);
    // An id that matches none of the channel's emitters must neither remove one nor start a fade,
    // since the other emitters still need the sound.
    m_sound.stopSeNow(m_path.c_str(), 0.5f, 7);
    EXPECT_EQ(m_sound.se(0).m_sources.count(), 2u) << "no emitter of that id";
    EXPECT_EQ(m_sound.se(0).m_fadeMode, FSoundChannelController::kFadeNone);
    m_sound.stopSeNow(m_path.c_str(), 0.5f, 5);
    EXPECT_EQ(m_sound.se(0).m_sources.count(), 1u);
    EXPECT_EQ(m_sound.se(0).m_sources[0].id, 6u);
    EXPECT_EQ(m_sound.se(0).m_fadeMode, FSoundChannelController::kFadeNone);
    m_sound.stopSeNow(m_path.c_str(), 0.5f, 6);
    EXPECT_EQ(m_sound.se(0).m_fadeMode, FSoundChannelController::kFadeToStop) << "the last one fades out";

    const std::int32_t plain = play();
    m_sound.stopSeNow(m_path.c_str(), 0.0f, 9);
    EXPECT_EQ(m_sound.stops[plain], 1u) << "a channel without emitters is stopped by any id";
}

TEST_F(SoundEffects, StopAllFollowsTheLoopFilter) {
    const std::int32_t looping = play(0xFFFFFFFF, false, 0, true);
    const std::int32_t once = play();
    // Filter 2 picks the one-shot effects and filter 1 the looping ones. The second call must
    // leave the one-shot's stop count at 1.
    m_sound.stopAllSeNow(0.0f, 2);
    EXPECT_EQ(m_sound.stops[looping], 0u);
    EXPECT_EQ(m_sound.stops[once], 1u);
    m_sound.stopAllSeNow(0.0f, 1);
    EXPECT_EQ(m_sound.stops[looping], 1u);
    EXPECT_EQ(m_sound.stops[once], 1u);
}

TEST_F(SoundEffects, AVolumeChangeLeavesAChannelFadingOutAlone) {
    const std::int32_t id = play();
    m_sound.setSeVolumeNow(m_path.c_str(), 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(m_sound.left[id], 0.35f);
    // The stop sets the fade's target to 0. A volume change that replaced this target would bring
    // a stopping sound back. No tick runs here, so the level is still the 0.35 set before.
    m_sound.se(id).stop(1.0f);
    m_sound.setSeVolumeNow(m_path.c_str(), 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(m_sound.left[id], 0.35f);
    EXPECT_EQ(m_sound.se(id).m_volumeFade.target, 0.0f) << "still fading to silence";
}

TEST_F(SoundEffects, AFadeInRisesFromItsStartVolume) {
    // Fade-in of 1 s from a start volume of 0.2: 0.2 × 0.7 = 0.14 at once. After 15 ticks the
    // volume is 0.2 + 0.8 × 0.5 = 0.6.
    const std::int32_t id =
        m_sound.playSeNow(m_path.c_str(), false, 1, 1.0f, 1.0f, 0.2f, 0, 0, -1, nullptr, 0xFFFFFFFF, false, 0);
    EXPECT_NEAR(m_sound.left[id], 0.14f, 1e-5f);
    m_sound.run(15);
    EXPECT_NEAR(m_sound.left[id], 0.7f * 0.6f, 1e-4f);
    m_sound.run(15);
    EXPECT_NEAR(m_sound.left[id], 0.7f, 1e-5f);
}

TEST_F(SoundEffects, RefusedPlaysLeaveTheChannelFree) {
    EXPECT_EQ(m_sound.playSeNow("missing.wav", false, 1, 1, 0, 0, 0, 0, -1, nullptr, 8, false, 0), -1);
    EXPECT_TRUE(m_sink.contains(1, "file does not exist: missing.wav"));
    m_sound.failPrepare = true;
    EXPECT_EQ(play(), -1);
    m_sound.failPrepare = false;
    m_sound.failStart = true;
    EXPECT_EQ(play(), -1);
    EXPECT_FALSE(m_sound.se(0).isActive()) << "released after the failed start";
    m_sound.drain(0);
    // The file itself was good, so it stays in the bank, but the failed start must have given its
    // use back.
    EXPECT_EQ(m_sound.getBank()->findSound(m_path.c_str())->getUseCount(), 0);
    m_sound.failStart = false;
    // Filling the channels 0 to 63 in order proves that none was lost to the refused plays.
    for (std::uint32_t n = 0; n < 64; ++n) {
        ASSERT_EQ(play(), static_cast<std::int32_t>(n));
    }
    EXPECT_EQ(play(), -1) << "no free channel";
}

TEST_F(SoundEffects, APlayIsSeenFromItsQueueingToItsEnd) {
    EXPECT_FALSE(m_sound.isSePlaying(m_path.c_str()));
    // Queued, not yet on a channel: the query has to look at the waiting commands too.
    ASSERT_EQ(m_sound.playSe(m_path.c_str(), false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    EXPECT_TRUE(m_sound.isSePlaying(m_path.c_str()));
    EXPECT_FALSE(m_sound.isSePlaying(m_other.c_str()));
    m_sound.run();
    EXPECT_TRUE(m_sound.isSePlaying(m_path.c_str())) << "on its channel";
    // A dry voice alone does not free the channel; the tick after it does.
    m_sound.drain(0);
    m_sound.run(1);
    EXPECT_FALSE(m_sound.isSePlaying(m_path.c_str())) << "released once the voice ran dry";
}

TEST_F(SoundEffects, TheDurationComesFromTheBank) {
    EXPECT_FLOAT_EQ(m_sound.getSoundDuration(m_path.c_str()), 0.0f) << "not loaded";
    ASSERT_EQ(m_sound.loadSound(m_path.c_str()), 0);
    // 4800 frames at 48,000 a second are 0.1 s.
    EXPECT_FLOAT_EQ(m_sound.getSoundDuration(m_path.c_str()), 0.1f);
    m_sound.unloadAllSounds();
    EXPECT_FLOAT_EQ(m_sound.getSoundDuration(m_path.c_str()), 0.0f);
}

}  // namespace
