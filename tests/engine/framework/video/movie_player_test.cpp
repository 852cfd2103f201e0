// The movie player with its sound thread on SDL's disk audio driver: the
// back end by extension, the sound that reaches the device, silence for a
// movie without sound, and a close that does not wait on the device.
#include "engine/framework/video/video_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/framework/video/video_stream_webm.h"
#include "tests/engine/framework/video/movie_test_support.h"

namespace {

using Zizuz::PRendering::PTexture2D;
using Zizuz::PVideo::PVideoPlayer;
using MovieTest::moviePath;

class MoviePlayer : public MovieTest::MovieDeviceTest {
protected:
    void SetUp() override {
        MovieDeviceTest::SetUp();
        m_output = std::string(KORVANE_TEST_MOVIES) + "/" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw";
        std::remove(m_output.c_str());
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
    }

    // Plays the movie as a game's frames would, its clock running at speed
    // times the wall clock, for at most the seconds given; the owner's
    // textures take every picture.
    void playFor(PVideoPlayer& player, double seconds, float speed = 1.0f) {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (player.isPlaying() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = std::chrono::steady_clock::now();
            player.update(std::chrono::duration<float>(now - last).count() * speed);
            player.uploadFrame(m_luma, m_chroma);
            last = now;
        }
    }

    // The 16-bit stereo frames the device was given.
    std::vector<std::int16_t> deviceOutput() {
        const std::vector<std::uint8_t> bytes = MovieTest::readFile(m_output);
        std::vector<std::int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    std::string m_output;
    PTexture2D m_luma;
    PTexture2D m_chroma;
};

TEST_F(MoviePlayer, TheBackEndFollowsTheExtensionAsWritten) {
    struct Case {
        std::string path;
        bool opens;
    };
    const Case cases[] = {
        {"movie", false},
        {moviePath("vp8_vorbis.WEBM"), false},
        {moviePath("vp8_vorbis.webm.txt"), false},
        // The system's multimedia streaming is not here.
        {moviePath("vp8_vorbis.mp4"), false},
        {moviePath("vp8_vorbis.avi"), false},
        {moviePath("missing.webm"), false},
        {moviePath("vp8_vorbis.webm"), true},
    };
    PVideoPlayer player;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(player.open(c.path.c_str()), c.opens);
        EXPECT_EQ(player.isOpen(), c.opens);
        EXPECT_EQ(player.isPlaying(), c.opens);
        EXPECT_EQ(player.uploadFrame(m_luma, m_chroma), c.opens);
    }
    // The first picture was decoded by the open.
    EXPECT_EQ(m_luma.m_width, 160u);
    EXPECT_TRUE(player.stop());
    EXPECT_FALSE(player.isPlaying());
    EXPECT_FALSE(player.stop());
    player.close();
    EXPECT_FALSE(player.isOpen());
    EXPECT_EQ(player.m_audioThreadStarted, false);
    EXPECT_TRUE(player.update(0.1f));
}

// The sine in one channel of the device's output (every stride-th sample),
// measured over its sounding stretches only: where the queue ran short the
// device played runs of silence, which say nothing about the pitch.
struct SineMeasure {
    std::size_t sounding = 0;
    double crossingsPerSample = 0.0;
    double rms = 0.0;
};

SineMeasure measureSine(const std::vector<std::int16_t>& samples, std::size_t stride) {
    constexpr std::size_t kSilentRun = 8;
    const std::size_t count = samples.size() / stride;
    std::vector<bool> silent(count, false);
    for (std::size_t i = 0; i < count;) {
        std::size_t run = 0;
        while (i + run < count && samples[(i + run) * stride] == 0) {
            ++run;
        }
        for (std::size_t j = 0; j < run && run >= kSilentRun; ++j) {
            silent[i + j] = true;
        }
        i += run > 0 ? run : 1;
    }
    SineMeasure measure;
    std::size_t crossings = 0;
    double sum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        if (silent[i]) {
            continue;
        }
        const std::int16_t value = samples[i * stride];
        ++measure.sounding;
        sum += static_cast<double>(value) * value;
        crossings += i > 0 && !silent[i - 1] && (samples[(i - 1) * stride] < 0) != (value < 0);
    }
    if (measure.sounding != 0) {
        measure.crossingsPerSample = static_cast<double>(crossings) / measure.sounding;
        measure.rms = std::sqrt(sum / measure.sounding);
    }
    return measure;
}

// The sine reaches the device at 440 Hz and at its level in both channels;
// the thread has left once the movie ended.
TEST_F(MoviePlayer, TheSoundReachesTheDevice) {
    PVideoPlayer player;
    ASSERT_TRUE(player.open(moviePath("vp8_vorbis.webm").c_str()));
    // Pictures ahead of the sound keep the queue from running dry between
    // them on a busy machine; the movie still ends only once it is drained.
    playFor(player, 4.0, 2.0f);
    EXPECT_FALSE(player.isPlaying()) << "the movie of 1 s did not end";
    player.close();
    EXPECT_EQ(player.m_audioThreadState.load(), PVideoPlayer::kAudioFinished);
    const std::vector<std::int16_t> samples = deviceOutput();
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        differing += samples[i] != samples[i + 1];
    }
    EXPECT_EQ(differing, 0u) << "both channels carry the sine";
    const SineMeasure left = measureSine(samples, 2);
    // Most of the second of sound (the device's last refill may not be played).
    EXPECT_GT(left.sounding, 36000u);
    // 440 periods a second cross zero 880 times; the sine's peak is an
    // eighth of full scale in each channel.
    EXPECT_NEAR(left.crossingsPerSample * 48000.0, 880.0, 20.0);
    EXPECT_NEAR(left.rms, 32767.0 / 8.0 / std::sqrt(2.0), 150.0);
}

// Mono sound at 44.1 kHz is written as it was decoded: the device plays its
// samples one after another as 48 kHz stereo, so the sine's samples follow
// each other in the device's stream at 44.1 kHz spacing.
TEST_F(MoviePlayer, MonoSoundGoesToTheDeviceUnchanged) {
    PVideoPlayer player;
    ASSERT_TRUE(player.open(moviePath("mono_44100.webm").c_str()));
    // The device takes the samples 96,000 / 44,100 times as fast as the
    // movie makes them: the pictures run well ahead so that it seldom waits.
    playFor(player, 4.0, 4.0f);
    EXPECT_FALSE(player.isPlaying());
    player.close();
    const SineMeasure stream = measureSine(deviceOutput(), 1);
    EXPECT_GT(stream.sounding, 33000u);
    EXPECT_NEAR(stream.crossingsPerSample * 44100.0, 880.0, 20.0);
    EXPECT_NEAR(stream.rms, 32767.0 / 8.0 / std::sqrt(2.0), 200.0);
}

TEST_F(MoviePlayer, AMovieWithoutSoundPlaysSilence) {
    PVideoPlayer player;
    ASSERT_TRUE(player.open(moviePath("no_sound.webm").c_str()));
    playFor(player, 3.0);
    EXPECT_FALSE(player.isPlaying());
    player.close();
    const std::vector<std::int16_t> samples = deviceOutput();
    EXPECT_GT(samples.size(), 0u) << "the device was open while the movie played";
    std::size_t loud = 0;
    for (const std::int16_t sample : samples) {
        loud += sample != 0;
    }
    EXPECT_EQ(loud, 0u);
}

// Closing while the thread waits on the device comes back within one of its
// wake-ups, and a new movie starts its own thread after the old one left.
TEST_F(MoviePlayer, CloseAndReopenWhileTheSoundPlays) {
    PVideoPlayer player;
    ASSERT_TRUE(player.open(moviePath("vp9_opus.webm").c_str()));
    playFor(player, 0.3);
    ASSERT_TRUE(player.isPlaying());
    ASSERT_TRUE(player.open(moviePath("vp8_vorbis.webm").c_str()));
    EXPECT_TRUE(player.m_audioThreadStarted);
    playFor(player, 0.2);
    const auto start = std::chrono::steady_clock::now();
    player.close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(player.m_audioThreadState.load(), PVideoPlayer::kAudioFinished);
    EXPECT_FALSE(player.isOpen());
}

// A close right after the open can ask the sound thread to stop before it
// has begun; it still stops, and the close comes back.
TEST_F(MoviePlayer, ACloseBeforeTheSoundThreadBeginsStillStopsIt) {
    PVideoPlayer player;
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(player.open(moviePath("vp8_vorbis.webm").c_str()));
        const auto start = std::chrono::steady_clock::now();
        player.close();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "round " << round;
        EXPECT_EQ(player.m_audioThreadState.load(), PVideoPlayer::kAudioFinished) << "round " << round;
    }
}

}  // namespace
