// The sound object on the audio engine, heard through SDL's disk driver:
// pitch, levels and pan, the fade of a stop, sample loops, the reverb's tail,
// streamed music with its loop and its end, shut-down while everything
// plays, and queueing from many threads. Each case's capture goes to a WAV
// file in the build folder.
#include "framework/sound/sound.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "framework/core/file_system.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_channel_controller.h"
#include "framework/sound/sound_mix_settings.h"
#include "framework/sound/sound_stream_params.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/support/tone_measure.h"
#include "tests/test_folder.h"
#include "tools/sound/sound_writer.h"

namespace {

// Frames a second in the captured output. It turns frame counts into seconds and crossings into
// hertz, whatever rate the source file had.
constexpr double kRate = 48000.0;

// Without the variable the captures go to the temporary folder, so the tests also run outside the
// build.
std::string outputFolder() {
    const char* folder = std::getenv("KORVANE_TEST_BINARY_DIR");
    return folder != nullptr ? folder : ::testing::TempDir();
}

// Polls until the condition holds or the time is up. The condition is tested before the clock, so
// it gets at least one look, and the steady clock keeps changes of the system time out of the
// limit.
bool waitUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// One side of the captured stereo output.
std::vector<double> side(const std::vector<std::int16_t>& stereo, int which) {
    // The samples are interleaved, left at even and right at odd positions, so a side has half as
    // many values. Dividing by 32768 maps them to -1 up to just below 1.
    std::vector<double> out(stereo.size() / 2);
    for (std::size_t n = 0; n < out.size(); ++n) {
        out[n] = stereo[2 * n + static_cast<std::size_t>(which)] / 32768.0;
    }
    return out;
}

// Returns the size when nothing is loud enough, so callers must check the result before using it
// as an index. A tone starts at zero, so the frame found lies slightly after the true start.
std::size_t firstLoud(const std::vector<double>& samples, double threshold = 0.01) {
    for (std::size_t n = 0; n < samples.size(); ++n) {
        if (std::fabs(samples[n]) > threshold) {
            return n;
        }
    }
    return samples.size();
}

// Rising zero crossings, interpolated, over a stretch: the frequency.
double frequency(const std::vector<double>& s, std::size_t first, std::size_t count) {
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    int crossings = 0;
    for (std::size_t n = first + 1; n < first + count && n < s.size(); ++n) {
        // Strictly below zero before and not below after: a sample of exactly zero is counted
        // once, and the difference divided by below cannot be zero.
        if (s[n - 1] < 0.0 && s[n] >= 0.0) {
            // Places the crossing between the samples: -0.1 followed by 0.3 crosses a quarter of
            // the way from n - 1 to n.
            const double at = static_cast<double>(n - 1) + (-s[n - 1]) / (s[n] - s[n - 1]);
            if (firstCrossing < 0.0) {
                firstCrossing = at;
            } else {
                ++crossings;
            }
            lastCrossing = at;
        }
    }
    // The first crossing is not counted, so this is the number of whole periods: 11 crossings
    // spread over 480 frames are 10 periods, 10 × 48000 / 480 = 1000 Hz. Fewer than two crossings
    // give 0.
    return crossings > 0 ? crossings * kRate / (lastCrossing - firstCrossing) : 0.0;
}

// The amplitude of one frequency over a stretch (Goertzel).
double amplitudeAt(const std::vector<double>& s, std::size_t first, std::size_t count, double hertz) {
    return ZizuzTest::toneAmplitude(s, first, count, hertz, kRate);
}

// The stretch is cut at the end of the samples, and an empty one gives 0. A check for silence
// therefore proves something only if the capture reaches that far.
double peakOf(const std::vector<double>& s, std::size_t first, std::size_t count) {
    double value = 0.0;
    for (std::size_t n = first; n < first + count && n < s.size(); ++n) {
        value = std::max(value, std::fabs(s[n]));
    }
    return value;
}

// Each test queues sounds on a real engine, waits for them by the query or by mixed frames, then
// calls finish to close the device and measure what it wrote. Since the sound runs on its own
// time, the tests find the starts in the capture instead of assuming them.
class SoundOutput : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id keeps test processes that run side by side from writing into one capture.
        // The WAV has no id, so its name stays the same from run to run.
        m_capture = outputFolder() + "/sound_" + name + "_" + std::to_string(getpid()) + ".raw";
        m_wav = outputFolder() + "/sound_" + name + ".wav";
        std::remove(m_capture.c_str());
        // SDL reads both variables when the audio is opened, so they must be set before init.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", m_capture.c_str(), 1);
        // The mix settings are shared by the whole process; without a reset, volumes set by an
        // earlier test would change the levels measured here.
        soundMixSettings().reset();
        m_sound = new FSound();
        ASSERT_EQ(m_sound->init(), 0);
        // With another driver the sound would run but no capture would be written, so the test
        // ends here.
        ASSERT_STREQ(Platform::Audio::getDriverName(m_sound->getEngine()), "disk");
    }
    void TearDown() override {
        // The pointer is null after finish, so a test that already called it is not shut down
        // twice. A test that ended early is closed here.
        if (m_sound != nullptr) {
            finish();
        }
        soundMixSettings().reset();
        // Later tests in this process that open audio get SDL's silent driver and not the capture
        // file.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::string file(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (m_root.path() / name).string();
        EXPECT_TRUE(SoundTool::writeFile(path, bytes));
        return path;
    }
    std::string wav(const std::string& name, std::uint16_t channels, std::uint32_t rate,
                    std::vector<std::int16_t> samples, std::vector<SoundTool::Loop> loops = {}) {
        SoundTool::WavSpec spec;
        spec.channels = channels;
        spec.rate = rate;
        spec.samples = std::move(samples);
        spec.loops = std::move(loops);
        return file(name, SoundTool::writeWav(spec));
    }
    // Queues the effect: 0 means the command was accepted, not that channel 0 was taken. The query
    // counts a queued sound as playing, so waiting for it to end right after this call does not
    // return too soon.
    int play(const std::string& path, bool loop = false, float volume = 1.0f, float pan = 0.0f,
             float pitch = 0.0f, std::int32_t reverb = -1) {
        return m_sound->playSe(path.c_str(), loop, 1, volume, 0, 0, pan, pitch, reverb, nullptr, 0xFFFFFFFF, false,
                               0);
    }
    bool playing(const std::string& path) { return m_sound->isSePlaying(path.c_str()); }
    // Waits until the device has taken that many more frames: a slow machine
    // mixes less than the wall clock's worth.
    void waitMixed(std::uint64_t frames) {
        const std::uint64_t start = Platform::Audio::getMixedFrames(m_sound->getEngine());
        EXPECT_TRUE(waitUntil(
            [&] { return Platform::Audio::getMixedFrames(m_sound->getEngine()) >= start + frames; }, 20.0));
    }
    // Shuts the sound down (the device closes and the capture is complete),
    // keeps the capture's first seconds as a WAV, and returns it.
    std::vector<std::int16_t> finish() {
        // The device must be closed before the file is read, otherwise the last frames could still
        // be missing.
        EXPECT_EQ(m_sound->terminate(), 0);
        delete m_sound;
        m_sound = nullptr;
        std::ifstream in(m_capture, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The capture is raw interleaved 16-bit stereo without a header, two bytes a sample.
        std::vector<std::int16_t> stereo(bytes.size() / 2);
        // A device shut down before its first period leaves an empty capture.
        if (!stereo.empty()) {
            std::memcpy(stereo.data(), bytes.data(), stereo.size() * 2);
        }
        std::remove(m_capture.c_str());
        SoundTool::WavSpec spec;
        spec.channels = 2;
        spec.rate = 48000;
        // The WAV keeps at most 4 s, 48000 × 2 × 4 = 384,000 samples. The test itself gets the
        // whole capture.
        spec.samples.assign(stereo.begin(), stereo.begin() + std::min<std::size_t>(stereo.size(), 48000 * 2 * 4));
        SoundTool::writeFile(m_wav, SoundTool::writeWav(spec));
        return stereo;
    }

    TestSupport::ScratchRoot m_root{"sound_output"};
    // Records the log lines while the sound runs, so tests can check what was reported.
    ZizuzTest::RecordingSink m_sink;
    FSound* m_sound = nullptr;
    std::string m_capture;
    std::string m_wav;
};

TEST_F(SoundOutput, AnEffectKeepsItsPitchAndAnOctaveUpDoublesIt) {
    // 22,050 frames at 44.1 kHz last 0.5 s, which fills 24,000 frames of output. Wrong conversion
    // would show as a shifted frequency.
    const std::string tone = wav("tone.wav", 1, 44100, SoundTool::tone(1000.0, 44100, 22050, 1, 0.5));
    ASSERT_EQ(play(tone), 0);
    ASSERT_TRUE(waitUntil([&] { return !playing(tone); }, 5.0));
    ASSERT_EQ(play(tone, false, 1.0f, 0.0f, 12.0f), 0);
    ASSERT_TRUE(waitUntil([&] { return !playing(tone); }, 5.0));
    const std::vector<double> left = side(finish(), 0);
    const std::size_t first = firstLoud(left);
    ASSERT_LT(first, left.size());
    // Starts 50 ms into the tone and measures 0.3 s, which keeps the edges out of the reading.
    const double base = frequency(left, first + 2400, 14400);
    EXPECT_NEAR(base, 1000.0, 5.0) << "44.1 kHz played through a 48 kHz device";
    // Sample peak 0.5, category volume 0.7 and channel volume 2 multiply to 0.7.
    EXPECT_NEAR(peakOf(left, first + 2400, 14400), 0.5 * 0.7 * 2.0, 0.02);
    // The search resumes 24,000 frames on, past the end of the first play. The copy begins at that
    // point, so the offset is added back to get an index into the full capture.
    const std::size_t second = firstLoud(std::vector<double>(left.begin() + first + 24000, left.end())) + first + 24000;
    ASSERT_LT(second, left.size());
    // An octave up halves the length to about 12,000 frames, so the stretch measured, 1200 + 7200
    // frames, still lies inside the sound.
    EXPECT_NEAR(frequency(left, second + 1200, 7200), 2000.0, 10.0) << "+12 semitones";
}

TEST_F(SoundOutput, TwoVoicesSoundTogetherAtTheirLevels) {
    const std::string low = wav("low.wav", 1, 48000, SoundTool::tone(440.0, 48000, 48000, 1, 0.4));
    const std::string high = wav("high.wav", 1, 48000, SoundTool::tone(660.0, 48000, 48000, 1, 0.4));
    // Queued ahead of the plays, so both tones start with this volume.
    m_sound->setCategoryVolume(1, 0.5f);
    ASSERT_EQ(play(low, false, 1.0f), 0);
    ASSERT_EQ(play(high, false, 0.5f), 0);
    ASSERT_TRUE(waitUntil([&] { return !playing(low) && !playing(high); }, 5.0));
    const std::vector<double> left = side(finish(), 0);
    const std::size_t first = firstLoud(left);
    ASSERT_LT(first, left.size());
    // Category 0.5 times the channel volume 2 is unity gain.
    EXPECT_NEAR(amplitudeAt(left, first + 4800, 24000, 440.0), 0.4, 0.02);
    // Half the play volume gives 0.4 × 0.5 = 0.2, independent of the other tone.
    EXPECT_NEAR(amplitudeAt(left, first + 4800, 24000, 660.0), 0.2, 0.02);
    // Neither file contains 550 Hz, so a reading here would mean the two tones were not mixed
    // cleanly.
    EXPECT_LT(amplitudeAt(left, first + 4800, 24000, 550.0), 0.01);
}

TEST_F(SoundOutput, PanAndOutputLevelsSplitTheSides) {
    const std::string mono = wav("mono.wav", 1, 48000, SoundTool::tone(500.0, 48000, 24000, 1, 0.5));
    ASSERT_EQ(play(mono, false, 1.0f, -1.0f), 0);
    ASSERT_TRUE(waitUntil([&] { return !playing(mono); }, 5.0));
    // Channels 0 to 2 hold silent sounds, so the next one plays on channel 3.
    const std::string quiet = wav("quiet.wav", 1, 48000, std::vector<std::int16_t>(96000, 0));
    for (int n = 0; n < 3; ++n) {
        // Looping at volume 0 keeps these three channels taken for the rest of the test without
        // adding to the capture.
        ASSERT_EQ(m_sound->playSe(quiet.c_str(), true, 1, 0.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    }
    const std::string stereo = wav("stereo.wav", 2, 48000, SoundTool::tone(500.0, 48000, 96000, 2, 0.25));
    ASSERT_EQ(play(stereo), 0);
    ASSERT_TRUE(waitUntil([&] { return m_sound->getSeChannel(3)->isActive(); }, 5.0));
    // Ticks run beside the test and work on the same channel, so the levels are changed under its
    // lock.
    m_sound->lockChannel(m_sound->getSeChannel(3));
    EXPECT_EQ(m_sound->setOutputLevels(3, 0.5f, 1.0f), 0);
    m_sound->unlockChannel(m_sound->getSeChannel(3));
    // The capture holds every frame mixed since the device opened: what
    // follows this count comes with the new levels.
    const std::uint64_t changed = Platform::Audio::getMixedFrames(m_sound->getEngine()) + 2048;
    ASSERT_TRUE(waitUntil([&] { return !playing(stereo); }, 5.0));
    const std::vector<std::int16_t> capture = finish();
    const std::vector<double> left = side(capture, 0);
    const std::vector<double> right = side(capture, 1);
    const std::size_t first = firstLoud(left);
    ASSERT_LT(first, left.size());
    EXPECT_GT(peakOf(left, first + 1000, 20000), 0.6);
    EXPECT_LT(peakOf(right, first + 1000, 20000), 1e-4) << "pan -1 silences the right";
    // Searched on the right side, which the first sound left silent; what is found there belongs
    // to the stereo piece.
    const std::size_t second = firstLoud(std::vector<double>(right.begin() + first + 24000, right.end())) + first + 24000;
    // The piece lasts 2 s. This makes sure that the stretch measured with the new levels lies
    // within its first second.
    ASSERT_LT(changed + 4800, second + 48000) << "the change came while the sound played";
    // The later of the two: before the change the old levels hold, and before the start there is
    // nothing to measure.
    const std::size_t from = std::max<std::size_t>(changed, second);
    const double l = peakOf(left, from, 2400);
    const double r = peakOf(right, from, 2400);
    EXPECT_NEAR(r, 0.25 * 2.0, 0.02) << "the right at 1.0 of its input (times the channel volume 2)";
    EXPECT_NEAR(l / r, 0.5, 0.02) << "the left halved";
}

TEST_F(SoundOutput, AStopWithAFadeFallsLinearlyToSilenceThenReleases) {
    const std::string tone = wav("loop.wav", 1, 48000, SoundTool::tone(1000.0, 48000, 48000, 1, 0.5));
    ASSERT_EQ(play(tone, true), 0);
    ASSERT_TRUE(waitUntil([&] { return m_sound->getSeChannel(0)->isActive(); }, 5.0));
    // 0.4 s at full level, so that the capture has a steady stretch to compare the fall with.
    waitMixed(19200);
    ASSERT_EQ(m_sound->stopSe(tone.c_str(), 0.5f, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return !playing(tone); }, 5.0)) << "released once the fade ran out";
    // The release is seen before a busy device has mixed the fade's last
    // ticks: the capture must go on past them, through the second of
    // silence the last check reads.
    waitMixed(96000);
    const std::vector<double> left = side(finish(), 0);
    const std::size_t first = firstLoud(left);
    ASSERT_LT(first, left.size());
    const double full = peakOf(left, first + 4800, 4800);
    // Peaks over 10 ms windows: where the fall starts and where it ends.
    std::size_t fallStart = 0;
    std::size_t fallEnd = 0;
    // 480 frames hold ten periods of the 1 kHz tone, so a window's peak gives its level wherever
    // the window begins. The fall starts at the first window under 97 % of full level and ends at
    // the first under 1 %.
    for (std::size_t at = first + 4800; at + 480 < left.size(); at += 480) {
        const double level = peakOf(left, at, 480);
        // Zero stands for "not found yet"; it cannot be a real result because the scan begins at
        // least 4800 frames in.
        if (fallStart == 0 && level < 0.97 * full) {
            fallStart = at;
        }
        if (fallStart != 0 && level < 0.01 * full) {
            fallEnd = at;
            break;
        }
    }
    ASSERT_NE(fallStart, 0u);
    ASSERT_NE(fallEnd, 0u);
    // Ticks follow the wall clock and run late on a busy machine, and a
    // device that cannot keep up takes fewer frames than the wall clock's;
    // the lock-step case below holds the fade to the frame.
    const double seconds = static_cast<double>(fallEnd - fallStart) / kRate;
    EXPECT_GT(seconds, 0.25);
    EXPECT_LT(seconds, 1.25);
    // A 10 ms window centred on the middle of the fall. On a straight line it reads half the full
    // level.
    const double halfway = peakOf(left, (fallStart + fallEnd) / 2 - 240, 480);
    EXPECT_NEAR(halfway / full, 0.5, 0.2) << "about linear (ticks come late under load)";
    // Needed before the last check: past the end of the capture a peak reads 0, and the silence
    // would pass without having been recorded.
    ASSERT_LE(fallEnd + 4800 + 48000, left.size()) << "the capture holds the second after the fall";
    EXPECT_LT(peakOf(left, fallEnd + 4800, 48000), 1e-4) << "silent after";
}

// Writes a mono tone of frames frames (48 kHz, half scale) as name in root,
// then starts sound in lock step; path gets the tone's file.
void startLockStepWithTone(FSound& sound, const TestSupport::ScratchRoot& root, const char* name, double hertz,
                           std::uint32_t frames, std::string* path) {
    SoundTool::WavSpec spec;
    spec.rate = 48000;
    spec.samples = SoundTool::tone(hertz, 48000, frames, 1, 0.5);
    *path = (root.path() / name).string();
    ASSERT_TRUE(SoundTool::writeFile(*path, SoundTool::writeWav(spec)));
    // Set before init, as in the other lock-step cases, so that the sound comes up without running
    // on the wall clock.
    sound.setLockStep(true);
    ASSERT_EQ(sound.init(), 0);
}

// In lock step the frames carry the ticks: the fade takes its 15 ticks to
// the frame.
TEST(SoundLockStep, AStopWithAFadeTakesItsTicksExactly) {
    ZizuzTest::RecordingSink sink;
    TestSupport::ScratchRoot root("sound_lock_step");
    soundMixSettings().reset();
    FSound sound;
    std::string path;
    // A fatal assertion inside the helper only leaves the helper. This wrapper ends the test as
    // well, before it uses a sound that did not start.
    ASSERT_NO_FATAL_FAILURE(startLockStepWithTone(sound, root, "loop.wav", 1000.0, 48000, &path));
    ASSERT_TRUE(sound.isLockStep());
    std::vector<std::int16_t> capture;
    // Advances the sound by one picture frame and appends what it mixed. The frame count is asked
    // for first, because the buffer must hold two samples for each frame of this step. At 1/60 s
    // that is 800 frames, half a tick.
    auto frame = [&](float seconds) {
        std::vector<std::int16_t> out(std::size_t{sound.lockStepFrames(seconds)} * 2);
        sound.advanceLockStep(seconds, out.data());
        capture.insert(capture.end(), out.begin(), out.end());
    };
    ASSERT_EQ(sound.playSe(path.c_str(), true, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    for (int n = 0; n < 20; ++n) {
        frame(1.0f / 60.0f);
    }
    ASSERT_EQ(sound.stopSe(path.c_str(), 0.5f, 0), 0);
    // In frames, not samples: the capture is interleaved stereo, so its size is halved.
    const std::size_t stopAt = capture.size() / 2;
    // The bound of 60 steps is one second, twice the length of the fade, so a channel that is not
    // released fails the test instead of looping on.
    for (int n = 0; n < 60 && sound.isSePlaying(path.c_str()); ++n) {
        frame(1.0f / 60.0f);
    }
    EXPECT_FALSE(sound.isSePlaying(path.c_str())) << "released";
    for (int n = 0; n < 10; ++n) {
        frame(1.0f / 60.0f);
    }
    const std::vector<double> left = side(capture, 0);
    // This stretch ends at frame 7200, well before the stop at frame 16,000, so it shows the
    // unfaded level.
    const double full = peakOf(left, 2400, 4800);
    EXPECT_NEAR(full, 0.7, 0.01);
    std::size_t silent = stopAt;
    // Walks in 10 ms windows from the stop to the first silent one, so the result is a multiple of
    // 480 frames after it.
    while (silent < left.size() && peakOf(left, silent, 480) > 0.001) {
        silent += 480;
    }
    // 0.5 s are 24,000 frames. A tick is 1600 frames, and the tolerance is two of them.
    EXPECT_NEAR(static_cast<double>(silent - stopAt), 24000.0, 2 * 1600.0) << "0.5 s within two ticks";
    EXPECT_NEAR(peakOf(left, stopAt + 12000 - 240, 480) / full, 0.5, 0.08) << "linear";
    // Exactly zero: a released voice must add nothing at all to the mix.
    EXPECT_EQ(peakOf(left, silent + 480, left.size() - silent - 480), 0.0);
    EXPECT_EQ(sound.terminate(), 0);
    soundMixSettings().reset();
}

TEST(SoundLockStep, TheFramesMixedCanBeKeptAsAFile) {
    ZizuzTest::RecordingSink sink;
    TestSupport::ScratchRoot root("sound_capture");
    soundMixSettings().reset();
    SoundTool::WavSpec spec;
    spec.rate = 48000;
    spec.samples = SoundTool::tone(1000.0, 48000, 24000, 1, 0.5);
    const std::string tone = (root.path() / "tone.wav").string();
    ASSERT_TRUE(SoundTool::writeFile(tone, SoundTool::writeWav(spec)));
    const std::string capture = (root.path() / "capture.wav").string();
    FSound sound;
    sound.setLockStep(true);
    ASSERT_EQ(sound.init(), 0);
    ASSERT_TRUE(sound.setLockStepCapture(capture.c_str()));
    // A path that cannot be opened is refused, and the capture already running goes on: the file
    // read below holds the frames of all the steps.
    EXPECT_FALSE(sound.setLockStepCapture((root.path() / "no" / "such" / "folder.wav").string().c_str()));
    ASSERT_EQ(sound.playSe(tone.c_str(), false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    std::uint32_t frames = 0;
    for (int n = 0; n < 45; ++n) {
        frames += sound.lockStepFrames(1.0f / 60.0f);
        // Without a buffer the frames are still mixed and go to the capture file.
        sound.advanceLockStep(1.0f / 60.0f, nullptr);
    }
    // 45 steps of 1/60 s: 0.75 × 48,000 = 36,000 frames.
    EXPECT_EQ(frames, 36000u) << "three quarters of a second";
    // The sound is shut down before the file is read, since the length in the header must cover
    // the last frames as well.
    EXPECT_EQ(sound.terminate(), 0);
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    const std::vector<std::int16_t> samples = SoundTool::readWavSamples(capture, &channels, &rate);
    EXPECT_EQ(channels, 2u);
    EXPECT_EQ(rate, 48000u);
    ASSERT_EQ(samples.size(), std::size_t{frames} * 2) << "every frame, in the header too";
    const std::vector<double> left = side(samples, 0);
    const std::size_t first = firstLoud(left);
    // The tone has 24,000 frames; the readings below need 16,800 of them after its start.
    ASSERT_LT(first + 19200, left.size());
    EXPECT_NEAR(frequency(left, first + 2400, 14400), 1000.0, 1.0);
    EXPECT_NEAR(peakOf(left, first + 2400, 14400), 0.7, 0.01);
    soundMixSettings().reset();
}

TEST(SoundLockStep, TheMasterVolumeActsTwice) {
    ZizuzTest::RecordingSink sink;
    TestSupport::ScratchRoot root("sound_master");
    soundMixSettings().reset();
    SoundTool::WavSpec spec;
    spec.rate = 48000;
    spec.samples = SoundTool::tone(1000.0, 48000, 48000, 1, 0.5);
    const std::string tone = (root.path() / "tone.wav").string();
    ASSERT_TRUE(SoundTool::writeFile(tone, SoundTool::writeWav(spec)));
    FSound sound;
    sound.setLockStep(true);
    ASSERT_EQ(sound.init(), 0);
    // Queued before the play, so the one step below takes both commands and the tone starts under
    // this master volume.
    ASSERT_EQ(sound.setMasterVolume(0.5f), 0);
    ASSERT_EQ(sound.playSe(tone.c_str(), false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    std::vector<std::int16_t> out(std::size_t{sound.lockStepFrames(0.25f)} * 2);
    sound.advanceLockStep(0.25f, out.data());
    // 0.5 of full scale, category 0.7, channel volume 2, and the master at
    // the device and in the channel's level.
    EXPECT_NEAR(peakOf(side(out, 0), 2400, 4800), 0.5 * 0.7 * 2.0 * 0.25, 0.005);
    EXPECT_EQ(sound.terminate(), 0);
    soundMixSettings().reset();
}

TEST(SoundLockStep, TheVoiceRefusesWhatItCannotPlay) {
    ZizuzTest::RecordingSink sink;
    TestSupport::ScratchRoot root("sound_refusals");
    soundMixSettings().reset();
    auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (root.path() / name).string();
        EXPECT_TRUE(SoundTool::writeFile(path, bytes));
        return path;
    };
    SoundTool::WavSpec spec;
    spec.rate = 48000;
    spec.samples = SoundTool::tone(500.0, 48000, 1000, 1, 0.5);
    // Written into the file as they stand: the sound has 1000 frames, so a loop up to 5000 reaches
    // beyond it, and one from 800 to 300 runs backwards.
    spec.loops = {{200, 5000}};
    const std::string pastTheData = write("past.wav", SoundTool::writeWav(spec));
    spec.loops = {{800, 300}};
    const std::string backwards = write("backwards.wav", SoundTool::writeWav(spec));
    const std::string adp = write("voice.adp", SoundTool::writeAdp(22050, 1, 1600));
    const std::string rfb = write("music.rfb", SoundTool::writeCodecRiff(SoundTool::CodecSpec{}));
    const std::string stereo = write("fine.wav", [] {
        SoundTool::WavSpec fine;
        fine.channels = 2;
        fine.rate = 48000;
        fine.samples = SoundTool::tone(500.0, 48000, 4800, 2, 0.5);
        return SoundTool::writeWav(fine);
    }());
    FSound sound;
    sound.setLockStep(true);
    ASSERT_EQ(sound.init(), 0);
    // Returns the result of the play itself, not of the queueing: 0 for a started sound, 9 for one
    // the voice refused.
    auto play = [&](const std::string& path, bool loop) {
        return sound.playSeAndWait(path.c_str(), loop, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0);
    };
    EXPECT_EQ(play(pastTheData, true), 9) << "a loop past the data";
    EXPECT_EQ(play(backwards, true), 9) << "a loop that ends before it starts";
    EXPECT_EQ(play(pastTheData, false), 0) << "played once, its loop does not matter";
    // Empties the log, so that the lines found next come from the plays that follow.
    sink.clear();
    EXPECT_EQ(play(adp, false), 9);
    EXPECT_TRUE(sink.contains(1, "FSoundWin32:no decoder for this sound:[kind:1]"));
    EXPECT_EQ(play(rfb, false), 9);
    EXPECT_TRUE(sink.contains(1, "[kind:2]"));
    // The queueing succeeds even for a piece that cannot be played. The refusal shows after the
    // step that takes the command, as a channel in state 0.
    EXPECT_EQ(sound.playBgm(adp.c_str(), 0, 0, 1.0f, 0, 0, 0), 0);
    sound.advanceLockStep(1.0f / 30.0f, nullptr);
    EXPECT_EQ(sound.getBgmState(0, nullptr), 0) << "no music of a kind the voice cannot play";
    // The piece has 4800 frames, numbered 0 to 4799, so an offset of 4800 would leave nothing to
    // play.
    EXPECT_EQ(sound.playBgm(stereo.c_str(), 4800, 0, 1.0f, 0, 0, 1), 0);
    sound.advanceLockStep(1.0f / 30.0f, nullptr);
    EXPECT_TRUE(sink.contains(1, "invalid BGM offset: offset(4800) >= loopEnd(4800)\n"));
    EXPECT_EQ(sound.getBgmState(1, nullptr), 0);
    EXPECT_EQ(play(stereo, false), 0) << "the voice is still good for what it can play";
    EXPECT_EQ(sound.terminate(), 0);
    soundMixSettings().reset();
}

// A sound's first play reads its file on the file system's reading thread
// first; under the lock step the step that takes the play waits for that
// read, so the sound starts in the frame it was asked in, however slow the
// reading thread is (the demo's treasure box sounded one or two frames late
// on a loaded machine).
TEST(SoundLockStep, AFirstPlayStartsInTheStepThatTakesItAfterItsFileIsRead) {
    TestSupport::ScratchRoot root("sound_first_play");
    soundMixSettings().reset();
    // Brought up before the sound and ended after it, because the sound's loads use the reading
    // thread while it runs.
    ASSERT_EQ(initFileSystem(), 0);
    FSound sound;
    std::string path;
    ASSERT_NO_FATAL_FAILURE(startLockStepWithTone(sound, root, "box.wav", 1320.0, 4800, &path));
    // The first pass has to wait for the file, the second finds the sound in the bank. Both must
    // behave the same from outside.
    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(play == 0 ? "first, read from its file" : "again, from the bank");
        ASSERT_EQ(sound.playSe(path.c_str(), false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
        sound.advanceLockStep(1.0f / 30.0f, nullptr);
        EXPECT_TRUE(sound.isSePlaying(path.c_str())) << "sounding after the step that took it";
        // A play that was put back to wait for its file would still be counted here.
        EXPECT_EQ(sound.getCommandRing().count, 0u) << "nothing left queued";
        (void)sound.stopSe(path.c_str(), 0.0f, 0);
        // The stop is only queued; this step carries it out before the next pass asks for the
        // sound again.
        sound.advanceLockStep(1.0f / 30.0f, nullptr);
    }
    EXPECT_EQ(sound.terminate(), 0);
    EXPECT_EQ(termFileSystem(), 0);
    soundMixSettings().reset();
}

TEST_F(SoundOutput, ASampleLoopRepeatsExactlyItsFrames) {
    std::vector<std::int16_t> ramp(10000);
    for (std::size_t n = 0; n < ramp.size(); ++n) {
        // Each sample holds its own frame number, so a frame skipped or repeated at the loop point
        // shows as a wrong value.
        ramp[n] = static_cast<std::int16_t>(n);
    }
    const std::string looped = wav("ramp.wav", 1, 48000, ramp, {{2000, 6000}});
    // 0.5 times the channel volume 2 leaves the samples unchanged, which the exact comparison
    // needs.
    m_sound->setCategoryVolume(1, 0.5f);
    ASSERT_EQ(play(looped, true), 0);
    // The first pass and three loops take 6000 + 3 × 4000 = 18,000 frames. The rest allows for the
    // time before the sound starts.
    waitMixed(36000);
    const std::vector<double> left = side(finish(), 0);
    std::vector<int> values(left.size());
    for (std::size_t n = 0; n < left.size(); ++n) {
        // Undoes the division in side, giving back the integers of the ramp.
        values[n] = static_cast<int>(std::lround(left[n] * 32768.0));
    }
    std::size_t at = 0;
    // Frame 0 of the ramp is 0 and looks like the silence before it, so the search is for 1
    // followed by 2, and the comparison starts at frame 1.
    while (at + 1 < values.size() && !(values[at] == 1 && values[at + 1] == 2)) {
        ++at;
    }
    ASSERT_LT(at + 6000 + 3 * 4000, values.size()) << "the ramp is in the capture";
    for (int frame = 1; frame < 6000; ++frame, ++at) {
        ASSERT_EQ(values[at], frame) << "first pass";
    }
    for (int pass = 0; pass < 3; ++pass) {
        // The loop's end is exclusive: 5999 is followed by 2000, and 6000 is not heard.
        for (int frame = 2000; frame < 6000; ++frame, ++at) {
            ASSERT_EQ(values[at], frame) << "loop " << pass;
        }
    }
}

TEST_F(SoundOutput, ReverbOnLeavesADecayingTailAndOffNone) {
    std::vector<std::int16_t> burst = SoundTool::tone(700.0, 48000, 9600, 1, 0.5);
    const std::string dry = wav("dry.wav", 1, 48000, burst);
    const std::string wet = wav("wet.wav", 1, 48000, burst);
    // The last argument chooses the reverb: -1 is none, 0 turns it on. The two files have the same
    // samples, so a difference after their end comes from the reverb.
    ASSERT_EQ(play(dry, false, 1.0f, 0, 0, -1), 0);
    ASSERT_TRUE(waitUntil([&] { return !playing(dry); }, 5.0));
    // Leaves a stretch after the dry sound that the wet one cannot reach, long enough for the
    // check of its silence.
    waitMixed(28800);
    ASSERT_EQ(play(wet, false, 1.0f, 0, 0, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return !playing(wet); }, 5.0));
    waitMixed(48000);
    const std::vector<double> left = side(finish(), 0);
    const std::size_t first = firstLoud(left);
    ASSERT_LT(first, left.size());
    const std::size_t firstEnd = first + 9600;
    EXPECT_EQ(peakOf(left, firstEnd + 48, 14400), 0.0) << "reverb -1: nothing after the sound";
    // Skips the dry sound and 0.2 s after it, then turns the position found back into one in the
    // full capture.
    const std::size_t second = firstLoud(std::vector<double>(left.begin() + firstEnd + 9600, left.end())) + firstEnd + 9600;
    ASSERT_LT(second + 9600 + 38400, left.size());
    const std::size_t secondEnd = second + 9600;
    // Two windows of 0.1 s, one starting 50 ms after the burst and one 500 ms after it. The first
    // must be clearly louder than the second.
    const double soon = peakOf(left, secondEnd + 2400, 4800);
    const double later = peakOf(left, secondEnd + 24000, 4800);
    EXPECT_GT(soon, 0.005) << "reverb 0 goes on after the sound";
    EXPECT_GT(soon, later * 1.5) << "and decays";
}

class SoundStreaming : public SoundOutput {
protected:
    std::string stereoRamp(const std::string& name, std::uint32_t frames, std::vector<SoundTool::Loop> loops) {
        std::vector<std::int16_t> samples(std::size_t{frames} * 2);
        for (std::uint32_t n = 0; n < frames; ++n) {
            // Both sides carry the frame number, so either one shows where the piece stands.
            // Values wrap above 32,767; the test that compares them stays below that with 30,000
            // frames.
            samples[2 * n] = samples[2 * n + 1] = static_cast<std::int16_t>(n);
        }
        return wav(name, 2, 48000, samples, std::move(loops));
    }
    FSoundStreamParams& stream(std::uint32_t index) { return *m_sound->getBgmChannel(index)->m_streamState; }
};

TEST_F(SoundStreaming, ALoopingPieceContinuesSampleExactlyAtItsLoopStart) {
    // The loop end at frame 27,000 lies inside the second 24,000-frame buffer.
    const std::string piece = stereoRamp("loop_bgm.wav", 30000, {{5000, 27000}});
    // Unity gain again, so that the captured values equal the frame numbers.
    m_sound->setCategoryVolume(0, 0.5f);
    ASSERT_EQ(m_sound->playBgm(piece.c_str(), 0, 0, 1.0f, 0, 0, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return m_sound->getBgmState(0, piece.c_str()) == 1; }, 5.0));
    // The two buffers handed to the voice at the start cross the loop end
    // once: one wrap, one loop.
    stream(0).m_streamLock.lock();
    EXPECT_EQ(stream(0).m_loopCounter, 1u);
    // In bytes, 4 to a frame: two buffers of 96,000 are 192,000, the loop ends at 27,000 × 4 =
    // 108,000 and starts at 5000 × 4 = 20,000. The 84,000 bytes beyond the end continue from the
    // start, which gives 104,000, or frame 26,000.
    EXPECT_EQ(stream(0).m_playedPosition, 2u * 96000 - 108000 + 20000);
    stream(0).m_streamLock.unlock();
    EXPECT_TRUE(m_sink.contains(2, "BGM loop info: start=5000 end=27000 total=30000 loop=1\n"));
    waitMixed(72000);
    const std::vector<double> left = side(finish(), 0);
    std::vector<int> values(left.size());
    for (std::size_t n = 0; n < left.size(); ++n) {
        values[n] = static_cast<int>(std::lround(left[n] * 32768.0));
    }
    std::size_t at = 0;
    while (at + 1 < values.size() && !(values[at] == 1 && values[at + 1] == 2)) {
        ++at;
    }
    ASSERT_LT(at + 27000 + 22000, values.size());
    for (int frame = 1; frame < 27000; ++frame, ++at) {
        ASSERT_EQ(values[at], frame) << "first pass";
    }
    // Frame 26,999 must be followed directly by 5000. Silence or a repeated frame at the wrap
    // would fail on the first comparison.
    for (int frame = 5000; frame < 27000; ++frame, ++at) {
        ASSERT_EQ(values[at], frame) << "after the wrap";
    }
}

TEST_F(SoundStreaming, APieceWithoutALoopEndsAndIsUnloaded) {
    // 36,000 frames fill one and a half buffers, so the end of the piece falls inside the second
    // one.
    const std::string piece = stereoRamp("once_bgm.wav", 36000, {});
    ASSERT_EQ(m_sound->playBgm(piece.c_str(), 0, 0, 1.0f, 0, 0, 1), 0);
    ASSERT_TRUE(waitUntil([&] { return m_sound->getBgmState(1, piece.c_str()) == 1; }, 5.0));
    EXPECT_NE(m_sound->getBank()->findSound(piece.c_str()), nullptr);
    ASSERT_TRUE(waitUntil([&] { return m_sound->getBgmState(1, nullptr) == 0; }, 5.0)) << "it ends by itself";
    EXPECT_FALSE(m_sound->getBgmChannel(1)->isActive());
    EXPECT_EQ(m_sound->getBgmPosition(1), 0u);
    // The channel can be seen as ended before the bank has let the piece go, hence a wait of its
    // own.
    EXPECT_TRUE(waitUntil([&] { return m_sound->getBank()->findSound(piece.c_str()) == nullptr; }, 1.0))
        << "its stream closed with its last use";
}

TEST_F(SoundStreaming, AnOpusPieceKeepsItsPitch) {
    SoundTool::OpusSpec spec;
    spec.channels = 2;
    spec.samples = SoundTool::tone(1000.0, 48000, 96000, 2, 0.4);
    const std::string piece = file("tone_bgm.opus", SoundTool::writeOpus(spec));
    ASSERT_EQ(m_sound->playBgm(piece.c_str(), 0, 0, 1.0f, 0, 0, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return m_sound->getBgmState(0, piece.c_str()) == 1; }, 5.0));
    waitMixed(72000);
    EXPECT_GT(m_sound->getBgmPosition(0), 0u);
    const std::vector<double> left = side(finish(), 0);
    const std::size_t first = firstLoud(left);
    ASSERT_LT(first + 48000, left.size());
    EXPECT_NEAR(frequency(left, first + 4800, 38400), 1000.0, 5.0);
    // 0.4 × 0.7 × 2 = 0.56. The codec is lossy, so frequency and amplitude are compared within a
    // tolerance and not sample by sample.
    EXPECT_NEAR(amplitudeAt(left, first + 4800, 38400, 1000.0), 0.4 * 0.7 * 2.0, 0.03);
}

TEST_F(SoundStreaming, ShuttingDownWithEverythingPlayingReturns) {
    const std::string effect = wav("loop_se.wav", 1, 48000, SoundTool::tone(300.0, 48000, 4800, 1, 0.3));
    // This piece and the effect loop, so they cannot end by themselves. The other piece lasts over
    // 2 s and is still playing when the shut-down begins.
    const std::string a = stereoRamp("a_bgm.wav", 100000, {{1000, 90000}});
    const std::string b = stereoRamp("b_bgm.wav", 100000, {});
    ASSERT_EQ(play(effect, true), 0);
    ASSERT_EQ(m_sound->playBgm(a.c_str(), 0, 0, 1.0f, 0.5f, 0, 0), 0);
    ASSERT_EQ(m_sound->playBgm(b.c_str(), 0, 0, 1.0f, 0, 0, 1), 0);
    ASSERT_TRUE(waitUntil([&] { return m_sound->getBgmState(0, nullptr) == 1 && m_sound->getBgmState(1, nullptr) == 1; },
                          5.0));
    ASSERT_TRUE(playing(effect));
    const auto start = std::chrono::steady_clock::now();
    finish();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << "no wait on a playing channel";
}

TEST_F(SoundStreaming, FourThreadsQueueWhileTwoPiecesStream) {
    const std::string a = stereoRamp("a_bgm.wav", 60000, {{0, 50000}});
    const std::string b = stereoRamp("b_bgm.wav", 60000, {{100, 59000}});
    std::vector<std::string> effects;
    for (int n = 0; n < 4; ++n) {
        effects.push_back(wav("effect" + std::to_string(n) + ".wav", 1, 48000,
                              SoundTool::tone(200.0 + 100 * n, 48000, 2400, 1, 0.2)));
    }
    ASSERT_EQ(m_sound->playBgm(a.c_str(), 0, 0, 1.0f, 0, 0, 0), 0);
    ASSERT_EQ(m_sound->playBgm(b.c_str(), 0, 0, 1.0f, 0, 0, 1), 0);
    // Counts the calls that did not return 0. It is atomic because four threads add to it.
    std::atomic<int> refused{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread's number is copied because the loop goes on changing it. The rest is shared
        // by reference, which holds because the threads are joined before these objects go away.
        threads.emplace_back([&, t] {
            for (int n = 0; n < 300; ++n) {
                // In the same round the threads use four different effects, and over the rounds
                // each thread goes through them all.
                const std::string& name = effects[static_cast<std::size_t>((t + n) % 4)];
                // Threads 0 and 2 share music channel 0, threads 1 and 3 channel 1, so each
                // channel gets requests from two sides.
                const std::uint32_t stream = static_cast<std::uint32_t>(t & 1);
                // A limit of 3 with stealing, and every seventh play a looping one, makes channels
                // be stopped and reused all the time.
                refused += m_sound->playSe(name.c_str(), n % 7 == 0, 1, 0.5f, 0, 0, 0, 0, -1, nullptr, 3, true, 0) != 0;
                refused += m_sound->setSeVolume(name.c_str(), 0.4f, 0.1f) != 0;
                m_sound->isSePlaying(name.c_str());
                m_sound->getBgmState(stream, nullptr);
                m_sound->getBgmPosition(stream);
                if (n % 11 == 0) {
                    refused += m_sound->stopSe(name.c_str(), 0.1f, 0) != 0;
                    refused += m_sound->setBgmVolume(0.5f + 0.1f * (n % 3), 0.2f, stream) != 0;
                }
                if (n % 97 == 0) {
                    // Puts the other piece on the channel than the one it began with, in rounds 0,
                    // 97, 194 and 291, so changes of piece overlap with the streaming.
                    refused += m_sound->playBgm((t & 1) != 0 ? a.c_str() : b.c_str(), 0, 0, 1.0f, 0.1f, 0.1f, stream) != 0;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    // A slow machine (or a race detector) may fill the ring; then each
    // refusal is the full ring's, with its line (the preloads that plays
    // queue first add theirs), and nothing else goes wrong.
    std::size_t fullLines = 0;
    for (const std::string& line : m_sink.lines()) {
        fullLines += line.find("command buffer was full: ") != std::string::npos ? 1 : 0;
        EXPECT_EQ(line.find("invalid"), std::string::npos) << line;
    }
    // At least, not exactly: the preloads write such lines too but are not in the count of refused
    // calls.
    EXPECT_GE(fullLines, static_cast<std::size_t>(refused.load()));
    // Once the threads are done nothing adds commands, so the queue must become empty.
    ASSERT_TRUE(waitUntil([&] { return m_sound->getQueuedBytes() == 0; }, 10.0)) << "the ring drains";
    // The last play of a piece may still be fading the old one out and
    // loading itself; the music comes back once that request settles.
    EXPECT_TRUE(waitUntil([&] { return !m_sound->isBgmPending(0) && m_sound->getBgmState(0, nullptr) != 0; }, 5.0))
        << "the music still plays";
    finish();
}

}  // namespace
