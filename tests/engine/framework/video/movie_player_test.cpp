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

// The sine reaches the device at 440 Hz and at its level, then silence once
// the movie has ended; the thread has left by then.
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
    // The loud part: from the first sample above a tenth of the sine's peak.
    std::size_t first = 0;
    while (first < samples.size() && std::abs(samples[first]) < 400) {
        ++first;
    }
    ASSERT_LT(first + 2 * 24000, samples.size()) << "no sound reached the device";
    // Half a second of it, left channel.
    const std::size_t frames = 24000;
    double sum = 0.0;
    int crossings = 0;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::int16_t left = samples[first + frame * 2];
        sum += static_cast<double>(left) * left;
        if (frame > 0 && (samples[first + (frame - 1) * 2] < 0) != (left < 0)) {
            ++crossings;
        }
        EXPECT_EQ(left, samples[first + frame * 2 + 1]) << "both channels carry the sine";
        if (left != samples[first + frame * 2 + 1]) {
            break;
        }
    }
    // 440 periods a second cross zero 880 times; the sine of an eighth of
    // full scale, spread over both channels.
    EXPECT_NEAR(crossings / 0.5, 880.0, 20.0);
    EXPECT_NEAR(std::sqrt(sum / frames), 32767.0 / 16.0, 150.0);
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

}  // namespace
