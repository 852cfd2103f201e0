// The audio engine in lock step, judged by the samples it mixes: exact
// playback at ratio 1, play and loop regions, resampling, buffer-end
// callbacks and flushes, refused buffers, matrices, submixes, the reverb's
// tail and the master volume; and the device with SDL's disk and dummy
// drivers.
#include "platform/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace Audio = Platform::Audio;

// Gives each test an engine in lock step. Here the output moves on through mix(), which advances
// the engine on the test's own thread and hands back what it produced, so a test can name the
// exact frame where a sample must appear. Voices belong to the test that creates them and are
// destroyed before TearDown releases the engine.
class LockStepEngine : public ::testing::Test {
protected:
    void SetUp() override {
        m_engine = Audio::acquireEngine(Audio::EngineMode::LockStep);
        ASSERT_NE(m_engine, nullptr);
        // acquireEngine hands out an engine that is already alive and keeps its first mode, as
        // ASecondAcquireSharesTheEngine shows. Without this check, a device engine still held
        // elsewhere would go unnoticed and every sample comparison would rest on the wrong mode.
        ASSERT_EQ(Audio::getEngineMode(m_engine), Audio::EngineMode::LockStep);
    }
    void TearDown() override { Audio::releaseEngine(m_engine); }

    // The 2.0f is the highest frequency ratio the voice may use; TheRatioReadsFasterOrSlower
    // relies on it. The check is an EXPECT because gtest's ASSERT macros return without a value
    // and so can't stand in a function that returns one. After a failure the caller may receive
    // null.
    Audio::SourceVoice* voice(std::uint16_t channels, Audio::BufferEndCallback callback = nullptr,
                              void* user = nullptr) {
        Audio::SourceVoice* created = nullptr;
        EXPECT_EQ(Audio::createSourceVoice(m_engine, channels, 2.0f, callback, user, &created), Audio::kOk);
        return created;
    }
    // The output is interleaved stereo whatever the voices carry: frame n has its left sample at 2
    // * n and its right one at 2 * n + 1, so 10 frames fill 20 samples.
    std::vector<std::int16_t> mix(std::uint32_t frames) {
        std::vector<std::int16_t> out(std::size_t{frames} * 2);
        EXPECT_EQ(Audio::advanceEngine(m_engine, frames, out.data()), Audio::kOk);
        return out;
    }
    // Each sample tells where it came from: channel c of frame n holds first + n + 1000 * c.
    // ramp(100, 2) runs from 1 to 100 on the left and from 1001 to 1100 on the right, so a shifted
    // frame or swapped channels change the value. Starting at 1 keeps the data apart from silence,
    // which is 0.
    static std::vector<std::int16_t> ramp(std::uint32_t frames, std::uint16_t channels, std::int16_t first = 1) {
        std::vector<std::int16_t> samples(std::size_t{frames} * channels);
        for (std::uint32_t n = 0; n < frames; ++n) {
            for (std::uint16_t c = 0; c < channels; ++c) {
                samples[std::size_t{n} * channels + c] = static_cast<std::int16_t>(first + n + 1000 * c);
            }
        }
        return samples;
    }
    // The buffer points into the vector and owns nothing, so the tests keep the vector alive until
    // the voice is destroyed. The size is in bytes, two per sample. The play and loop fields keep
    // their defaults, with which the whole buffer plays once.
    static Audio::VoiceBuffer bufferOf(const std::vector<std::int16_t>& samples, void* context = nullptr) {
        Audio::VoiceBuffer buffer;
        buffer.bytes = static_cast<std::uint32_t>(samples.size() * 2);
        buffer.data = reinterpret_cast<const std::uint8_t*>(samples.data());
        buffer.context = context;
        return buffer;
    }
    Audio::Engine* m_engine = nullptr;
};

TEST_F(LockStepEngine, PlaysAtRatioOneSampleForSample) {
    const std::vector<std::int16_t> samples = ramp(100, 2);
    Audio::SourceVoice* stereo = voice(2);
    ASSERT_EQ(Audio::submitBuffer(stereo, bufferOf(samples)), Audio::kOk);
    // These ten frames pass before the voice starts and must not use up any of the buffer: the
    // comparison after startVoice still begins at its frame 0.
    std::vector<std::int16_t> out = mix(10);
    EXPECT_EQ(out[0], 0) << "not started: silence";
    ASSERT_EQ(Audio::startVoice(stereo), Audio::kOk);
    // 120 frames are the buffer's 100 and 20 more, so out[200], the left sample of frame 100, is
    // the first one past the data.
    out = mix(120);
    for (std::uint32_t n = 0; n < 100; ++n) {
        ASSERT_EQ(out[2 * n], samples[2 * n]) << n;
        ASSERT_EQ(out[2 * n + 1], samples[2 * n + 1]) << n;
    }
    EXPECT_EQ(out[200], 0) << "silence after the last buffer";
    Audio::VoiceState state{};
    ASSERT_EQ(Audio::getVoiceState(stereo, &state), Audio::kOk);
    EXPECT_EQ(state.buffersQueued, 0u);
    Audio::destroySourceVoice(stereo);
}

TEST_F(LockStepEngine, MonoGoesToBothSidesThroughItsMatrix) {
    // Frame n carries 100 + n, so frame 10 holds 110: a level of 0.5 makes 55 of it on the left
    // and 1.0 leaves 110 on the right.
    const std::vector<std::int16_t> samples = ramp(50, 1, 100);
    Audio::SourceVoice* mono = voice(1);
    ASSERT_EQ(Audio::submitBuffer(mono, bufferOf(samples)), Audio::kOk);
    const float levels[2] = {0.5f, 1.0f};
    // With no send list set, a null destination names the voice's direct output. The matrix has
    // one source channel and two destination channels, hence two levels, left first.
    ASSERT_EQ(Audio::setOutputMatrix(mono, nullptr, 1, 2, levels), Audio::kOk);
    ASSERT_EQ(Audio::startVoice(mono), Audio::kOk);
    const std::vector<std::int16_t> out = mix(50);
    EXPECT_EQ(out[2 * 10], 55) << "half of 110 on the left";
    EXPECT_EQ(out[2 * 10 + 1], 110);
    // A level that is not a number is refused, and so is a matrix whose source channel count of 2
    // disagrees with the mono voice.
    const float bad[2] = {NAN, 1.0f};
    EXPECT_EQ(Audio::setOutputMatrix(mono, nullptr, 1, 2, bad), Audio::kInvalidArgument);
    EXPECT_EQ(Audio::setOutputMatrix(mono, nullptr, 2, 2, levels), Audio::kInvalidArgument);
    Audio::destroySourceVoice(mono);
}

TEST_F(LockStepEngine, LoopRegionsRepeatExactlyTheirFrames) {
    // The count is of repeats after the first pass. In the first case frames 2 to 4, which hold 3,
    // 4 and 5, are heard three times for a count of 2, and then the rest plays from 6 on. In the
    // second a length of 0 takes the loop to the end of the data, so 8, 9 and 10 come twice. With
    // 255 the voice is still looping after the twelve frames mixed.
    struct Case {
        std::uint32_t loopBegin;
        std::uint32_t loopLength;
        std::uint32_t loopCount;
        std::vector<std::int16_t> expected;
    };
    // Frames 0..9 carry 1..10.
    const Case cases[] = {
        {2, 3, 2, {1, 2, 3, 4, 5, 3, 4, 5, 3, 4, 5, 6, 7, 8, 9, 10, 0}},
        {7, 0, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 8, 9, 10, 0}},
        {0, 2, 255, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}},
    };
    for (const Case& c : cases) {
        const std::vector<std::int16_t> samples = ramp(10, 1);
        Audio::SourceVoice* mono = voice(1);
        Audio::VoiceBuffer buffer = bufferOf(samples);
        buffer.loopBegin = c.loopBegin;
        buffer.loopLength = c.loopLength;
        buffer.loopCount = c.loopCount;
        ASSERT_EQ(Audio::submitBuffer(mono, buffer), Audio::kOk);
        ASSERT_EQ(Audio::startVoice(mono), Audio::kOk);
        // The mix is exactly as long as the expected list. The 0 that closes the first two lists
        // checks that the voice falls silent once its repeats are used up.
        const std::vector<std::int16_t> out = mix(static_cast<std::uint32_t>(c.expected.size()));
        for (std::size_t n = 0; n < c.expected.size(); ++n) {
            // Only the left side is compared; a mono voice without a matrix reaches it at full
            // level.
            EXPECT_EQ(out[2 * n], c.expected[n]) << c.loopBegin << " " << n;
        }
        Audio::destroySourceVoice(mono);
    }
}

TEST_F(LockStepEngine, BuffersFollowOneAnotherWithoutAGap) {
    const std::vector<std::int16_t> first = ramp(30, 1, 1);
    // The second ramp runs from 31 to 60, a range the first buffer never reaches, so each output
    // value shows which buffer it was read from.
    const std::vector<std::int16_t> second = ramp(30, 1, 31);
    Audio::SourceVoice* mono = voice(1);
    Audio::VoiceBuffer play = bufferOf(first);
    // Frames 10 to 19 of the first buffer hold 11 to 20. Only these play, so the second buffer
    // must begin at output frame 10, with neither silence nor leftover data between them.
    play.playBegin = 10;
    play.playLength = 10;
    ASSERT_EQ(Audio::submitBuffer(mono, play), Audio::kOk);
    ASSERT_EQ(Audio::submitBuffer(mono, bufferOf(second)), Audio::kOk);
    ASSERT_EQ(Audio::startVoice(mono), Audio::kOk);
    const std::vector<std::int16_t> out = mix(40);
    for (std::uint32_t n = 0; n < 10; ++n) {
        EXPECT_EQ(out[2 * n], 11 + static_cast<std::int16_t>(n)) << "the play region";
    }
    for (std::uint32_t n = 0; n < 30; ++n) {
        EXPECT_EQ(out[2 * (10 + n)], 31 + static_cast<std::int16_t>(n));
    }
    Audio::destroySourceVoice(mono);
}

TEST_F(LockStepEngine, TheRatioReadsFasterOrSlower) {
    // Frame n holds the value n, so an output sample is the position it was read from: at ratio 2,
    // output frame 40 gives 80.
    const std::vector<std::int16_t> samples = ramp(200, 1, 0);
    Audio::SourceVoice* mono = voice(1);
    ASSERT_EQ(Audio::submitBuffer(mono, bufferOf(samples)), Audio::kOk);
    ASSERT_EQ(Audio::setFrequencyRatio(mono, 2.0f), Audio::kOk);
    ASSERT_EQ(Audio::startVoice(mono), Audio::kOk);
    std::vector<std::int16_t> out = mix(100);
    EXPECT_EQ(out[2 * 40], 80);
    Audio::VoiceState state{};
    Audio::getVoiceState(mono, &state);
    EXPECT_EQ(state.buffersQueued, 0u) << "200 frames in 100";
    // The voice was never stopped, so a new buffer plays without another startVoice, and it is
    // read from its own beginning. At ratio 0.5, output frame 40 reads position 20 and frame 41
    // position 20.5, which gives 21.
    ASSERT_EQ(Audio::submitBuffer(mono, bufferOf(samples)), Audio::kOk);
    ASSERT_EQ(Audio::setFrequencyRatio(mono, 0.5f), Audio::kOk);
    out = mix(100);
    EXPECT_EQ(out[2 * 40], 20);
    EXPECT_EQ(out[2 * 41], 21) << "halfway between 20 and 21, rounded up";
    // A ratio above the maximum given at creation is accepted and limited, not refused.
    // Neighbouring output frames therefore lie 2 apart instead of 8. The buffer is about a quarter
    // read by now, so ten more frames stay well inside it.
    ASSERT_EQ(Audio::setFrequencyRatio(mono, 8.0f), Audio::kOk) << "held at the voice's maximum";
    out = mix(10);
    EXPECT_EQ(out[2 * 5] - out[2 * 4], 2);
    Audio::destroySourceVoice(mono);
}

// What the callback has seen: the contexts in the order in which their buffers ended, and the
// thread of the latest call.
struct Ends {
    std::vector<void*> contexts;
    std::thread::id thread;
};

// The user pointer is the one given to createSourceVoice, and the context belongs to the buffer
// that ended. There is no lock, because in lock step the callback runs on the thread that advances
// the engine. The Ends object has to outlive the voice that points at it.
void recordEnd(void* user, void* context) {
    auto* ends = static_cast<Ends*>(user);
    ends->contexts.push_back(context);
    ends->thread = std::this_thread::get_id();
}

TEST_F(LockStepEngine, BufferEndsAndFlushesAreReportedWithTheirContext) {
    Ends ends;
    const std::vector<std::int16_t> samples = ramp(20, 2);
    Audio::SourceVoice* stereo = voice(2, &recordEnd, &ends);
    // The values of the tags don't matter; their four distinct addresses serve as contexts that
    // tell the buffers apart.
    int tags[4] = {};
    for (int& tag : tags) {
        ASSERT_EQ(Audio::submitBuffer(stereo, bufferOf(samples, &tag)), Audio::kOk);
    }
    ASSERT_EQ(Audio::startVoice(stereo), Audio::kOk);
    // Each buffer holds 20 frames, so 30 frames end the first and leave the second half played.
    mix(30);
    ASSERT_EQ(ends.contexts.size(), 1u);
    EXPECT_EQ(ends.contexts[0], &tags[0]);
    EXPECT_EQ(ends.thread, std::this_thread::get_id()) << "the advancing thread runs them";
    // On a started voice a flush drops only the waiting buffers. The third and fourth are reported
    // as ended, which makes three contexts with the first, while the second stays as the current
    // one.
    ASSERT_EQ(Audio::flushBuffers(stereo), Audio::kOk);
    mix(1);
    ASSERT_EQ(ends.contexts.size(), 3u) << "a started voice keeps the buffer it plays";
    Audio::VoiceState state{};
    Audio::getVoiceState(stereo, &state);
    EXPECT_EQ(state.buffersQueued, 1u);
    EXPECT_EQ(state.currentContext, &tags[1]);
    ASSERT_EQ(Audio::stopVoice(stereo), Audio::kOk);
    // Once the voice is stopped, a flush takes the current buffer too, so the fourth context
    // arrives and the queue is empty.
    ASSERT_EQ(Audio::flushBuffers(stereo), Audio::kOk);
    mix(1);
    EXPECT_EQ(ends.contexts.size(), 4u);
    Audio::getVoiceState(stereo, &state);
    EXPECT_EQ(state.buffersQueued, 0u);
    Audio::destroySourceVoice(stereo);
}

TEST_F(LockStepEngine, RefusesBuffersThatReachPastTheirData) {
    const std::vector<std::int16_t> samples = ramp(10, 1);
    Audio::SourceVoice* mono = voice(1);
    struct Case {
        const char* what;
        std::uint32_t bytes, playBegin, playLength, loopBegin, loopLength, loopCount;
    };
    // The data is 10 mono frames, or 20 bytes. A region that ends past frame 10 is refused, as
    // with 5 + 6 or 4 + 7, and so is one that begins at the end and leaves nothing to play. A loop
    // must also lie inside the play region: play covers frames 4 to 7 in the case whose loop
    // begins at 2. A loop length needs a count, and 255 is the highest count.
    const Case cases[] = {
        {"odd bytes", 19, 0, 0, 0, 0, 0},        {"no frames", 0, 0, 0, 0, 0, 0},
        {"play past data", 20, 5, 6, 0, 0, 0},   {"play begins at the end", 20, 10, 0, 0, 0, 0},
        {"loop past data", 20, 0, 0, 4, 7, 1},   {"loop begin past data", 20, 0, 0, 12, 0, 255},
        {"loop outside play", 20, 4, 4, 2, 1, 1}, {"loop count 256", 20, 0, 0, 0, 2, 256},
        {"loop without count", 20, 0, 0, 2, 2, 0},
    };
    for (const Case& c : cases) {
        Audio::VoiceBuffer buffer = bufferOf(samples);
        buffer.bytes = c.bytes;
        buffer.playBegin = c.playBegin;
        buffer.playLength = c.playLength;
        buffer.loopBegin = c.loopBegin;
        buffer.loopLength = c.loopLength;
        buffer.loopCount = c.loopCount;
        EXPECT_EQ(Audio::submitBuffer(mono, buffer), Audio::kInvalidArgument) << c.what;
    }
    // The full capacity is still there after nine refusals, so a refused buffer takes no place in
    // the queue. The voice is never started, so nothing leaves the queue while it fills.
    for (std::uint32_t n = 0; n < Audio::kMaxBuffersQueued; ++n) {
        ASSERT_EQ(Audio::submitBuffer(mono, bufferOf(samples)), Audio::kOk);
    }
    // A valid buffer that finds no room gets kInvalidCall, which tells a full queue apart from a
    // bad buffer's kInvalidArgument.
    EXPECT_EQ(Audio::submitBuffer(mono, bufferOf(samples)), Audio::kInvalidCall) << "the queue is full";
    Audio::SourceVoice* none = nullptr;
    EXPECT_EQ(Audio::createSourceVoice(m_engine, 3, 2.0f, nullptr, nullptr, &none), Audio::kInvalidArgument);
    EXPECT_EQ(Audio::createSourceVoice(m_engine, 1, 2.5f, nullptr, nullptr, &none), Audio::kInvalidArgument);
    Audio::destroySourceVoice(mono);
}

TEST_F(LockStepEngine, SubmixesWeighTheirInputAndTheMasterScalesAll) {
    Audio::SubmixVoice* dry = nullptr;
    Audio::SubmixVoice* wet = nullptr;
    ASSERT_EQ(Audio::createSubmixVoice(m_engine, false, &dry), Audio::kOk);
    ASSERT_EQ(Audio::createSubmixVoice(m_engine, true, &wet), Audio::kOk);
    // The dry submix feeds only the left side and the wet one only the right, so each path can be
    // read from its own channel. On the left 8000 * 1.0 * 0.5 gives 4000; on the right 8000 * 0.5
    // gives 4000, as the wet submix keeps its default volume.
    Audio::SubmixVoice* sends[2] = {dry, wet};
    // 2000 frames outlast both mixes of 100, so the input stays at a constant 8000 throughout.
    const std::vector<std::int16_t> samples(2000, 8000);
    Audio::SourceVoice* mono = voice(1);
    ASSERT_EQ(Audio::setOutputVoices(mono, sends, 2), Audio::kOk);
    const float dryLevels[2] = {1.0f, 0.0f};
    const float wetLevels[2] = {0.0f, 0.5f};
    ASSERT_EQ(Audio::setOutputMatrix(mono, dry, 1, 2, dryLevels), Audio::kOk);
    ASSERT_EQ(Audio::setOutputMatrix(mono, wet, 1, 2, wetLevels), Audio::kOk);
    ASSERT_EQ(Audio::setSubmixVolume(dry, 0.5f), Audio::kOk);
    ASSERT_EQ(Audio::submitBuffer(mono, bufferOf(samples)), Audio::kOk);
    ASSERT_EQ(Audio::startVoice(mono), Audio::kOk);
    std::vector<std::int16_t> out = mix(100);
    EXPECT_EQ(out[20], 4000) << "dry, at half its volume, on the left";
    EXPECT_EQ(out[21], 4000) << "the disabled reverb passes its input";
    ASSERT_EQ(Audio::setMasterVolume(m_engine, 0.5f), Audio::kOk);
    EXPECT_FLOAT_EQ(Audio::getMasterVolume(m_engine), 0.5f);
    out = mix(100);
    EXPECT_EQ(out[20], 2000);
    EXPECT_EQ(Audio::setMasterVolume(m_engine, -1.0f), Audio::kInvalidArgument);
    // The dry submix was created with false, without a reverb, so there is nothing to switch on.
    EXPECT_EQ(Audio::enableReverb(dry, true), Audio::kInvalidCall) << "no reverb on that submix";
    // The source goes first, while the submixes it sends to still exist.
    Audio::destroySourceVoice(mono);
    Audio::destroySubmixVoice(dry);
    Audio::destroySubmixVoice(wet);
}

// The peak of |left| over a stretch of the output.
int peak(const std::vector<std::int16_t>& out, std::size_t first, std::size_t count) {
    int value = 0;
    for (std::size_t n = first; n < first + count && 2 * n < out.size(); ++n) {
        // The value is widened to int before abs, because the opposite of -32768 does not fit in
        // 16 bits.
        value = std::max(value, std::abs(static_cast<int>(out[2 * n])));
    }
    return value;
}

TEST_F(LockStepEngine, TheReverbLeavesADecayingTail) {
    Audio::SubmixVoice* room = nullptr;
    ASSERT_EQ(Audio::createSubmixVoice(m_engine, true, &room), Audio::kOk);
    ASSERT_EQ(Audio::setReverbParameters(
                  room, Audio::convertReverbParameters(0, -100, 1.5f, 0.83f, -2602, 0.007f, 200, 0.01f, 100, 100, 5000)),
              Audio::kOk);
    ASSERT_EQ(Audio::enableReverb(room, true), Audio::kOk);
    // The burst fills the first 4800 of 48000 frames. At 0.0654 radians per frame one period takes
    // about 96 frames, so it holds some 50 periods with a peak of 10000.
    std::vector<std::int16_t> burst(4800);
    for (std::size_t n = 0; n < burst.size(); ++n) {
        burst[n] = static_cast<std::int16_t>(10000.0 * std::sin(n * 0.0654));
    }
    Audio::SourceVoice* mono = voice(1);
    ASSERT_EQ(Audio::setOutputVoices(mono, &room, 1), Audio::kOk);
    ASSERT_EQ(Audio::submitBuffer(mono, bufferOf(burst)), Audio::kOk);
    ASSERT_EQ(Audio::startVoice(mono), Audio::kOk);
    const std::vector<std::int16_t> out = mix(48000);
    // All three stretches begin after the burst has ended, so what they hold comes from the reverb
    // alone. They are equally long, which makes their peaks comparable.
    const int early = peak(out, 4800, 4800);
    const int middle = peak(out, 24000, 4800);
    const int late = peak(out, 43200, 4800);
    EXPECT_GT(early, 200) << "the tail goes on after the burst";
    EXPECT_GT(early, middle);
    EXPECT_GT(middle, late) << "and decays";
    EXPECT_GT(late, 0);
    // Switching the reverb off must also drop the tail it still holds. The submix then passes its
    // input, which ended long ago, so the output is exactly 0.
    ASSERT_EQ(Audio::enableReverb(room, false), Audio::kOk);
    const std::vector<std::int16_t> after = mix(4800);
    EXPECT_EQ(peak(after, 0, 4800), 0) << "off: nothing left";
    Audio::destroySourceVoice(mono);
    Audio::destroySubmixVoice(room);
}

TEST_F(LockStepEngine, ASecondAcquireSharesTheEngine) {
    Audio::Engine* again = Audio::acquireEngine(Audio::EngineMode::Device);
    EXPECT_EQ(again, m_engine);
    EXPECT_EQ(Audio::getEngineMode(again), Audio::EngineMode::LockStep) << "the first mode stands";
    // Every acquire is paired with a release. This one gives back only the second hold, and the
    // fixture's own keeps the engine alive.
    Audio::releaseEngine(again);
    // A null output is accepted: the engine advances without handing over the samples.
    EXPECT_EQ(Audio::advanceEngine(m_engine, 10, nullptr), Audio::kOk) << "still there";
}

std::vector<std::int16_t> readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration. A file that can't be opened gives an empty vector, and an odd last
    // byte is dropped by the division below.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(DeviceEngine, TheDiskDriverReceivesTheMix) {
    // The process id keeps test processes that run side by side from writing to one file.
    const std::string path = ::testing::TempDir() + "audio_engine_disk_" + std::to_string(getpid()) + ".raw";
    // Both variables must be set before the engine is acquired, since SDL reads them when it
    // starts its audio driver and opens the device.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    Audio::Engine* engine = Audio::acquireEngine(Audio::EngineMode::Device);
    ASSERT_NE(engine, nullptr);
    EXPECT_STREQ(Audio::getDriverName(engine), "disk");
    EXPECT_FALSE(Audio::isSilentFallback(engine));
    std::vector<std::int16_t> samples(4800, 5000);
    Audio::SourceVoice* mono = nullptr;
    ASSERT_EQ(Audio::createSourceVoice(engine, 1, 2.0f, nullptr, nullptr, &mono), Audio::kOk);
    Audio::VoiceBuffer buffer;
    buffer.bytes = 9600;
    buffer.data = reinterpret_cast<const std::uint8_t*>(samples.data());
    ASSERT_EQ(Audio::submitBuffer(mono, buffer), Audio::kOk);
    ASSERT_EQ(Audio::startVoice(mono), Audio::kOk);
    // The device consumes the buffer at its own pace, so the test polls until the queue is empty,
    // for at least three seconds before it gives up. Giving up does not fail here; the missing
    // frames show in the count at the end.
    for (int wait = 0; wait < 3000; ++wait) {
        Audio::VoiceState state{};
        Audio::getVoiceState(mono, &state);
        if (state.buffersQueued == 0) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Audio::destroySourceVoice(mono);
    // The engine is released before the file is read, so the test no longer drives the device
    // while it reads.
    Audio::releaseEngine(engine);
    const std::vector<std::int16_t> out = readRaw(path);
    std::size_t loud = 0;
    for (std::size_t n = 0; n + 1 < out.size(); n += 2) {
        // Silence before or after the sound holds zeros and is not counted, so its length doesn't
        // matter. A lost frame would give fewer than 4800 and a repeated one more.
        loud += out[n] == 5000 && out[n + 1] == 5000 ? 1 : 0;
    }
    EXPECT_EQ(loud, 4800u) << "every frame reached the device, once";
    std::remove(path.c_str());
}

TEST(DeviceEngine, WithoutADeviceTheDummyDriverPlaysSilently) {
    // SDL can't start a driver of this name, which forces the engine onto its fallback.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Audio::Engine* engine = Audio::acquireEngine(Audio::EngineMode::Device);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(Audio::isSilentFallback(engine));
    EXPECT_STREQ(Audio::getDriverName(engine), "dummy");
    // The dummy driver still takes the mix at its pace.
    const std::uint64_t before = Audio::getMixedFrames(engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(Audio::getMixedFrames(engine), before);
    Audio::releaseEngine(engine);
    // The environment belongs to the whole process; without this, a later test that acquires a
    // device would ask for the missing driver again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// A thread waiting on a looping buffer that signals nothing (it does not
// play) is woken at once from another thread, and a wake that comes before
// the wait ends the next wait; each wake ends one wait.
TEST(DeviceEngine, AWakeEndsALoopingBuffersWait) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::LoopingBuffer* buffer = Audio::createLoopingBuffer(Audio::BufferFormat{48000, 2, 16}, 4800);
    ASSERT_NE(buffer, nullptr);
    int answer = 0;
    const auto start = std::chrono::steady_clock::now();
    std::thread waiter([&] { answer = Audio::waitForNotification(buffer, 20000); });
    // The pause gives the waiter time to enter its wait. If it is late, the test still holds,
    // because a wake that comes first ends the next wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Audio::wakeWaiter(buffer);
    waiter.join();
    EXPECT_EQ(answer, Audio::kWaitWoken);
    // The limit lies well below the waiter's timeout, so a wait that merely ran out can't pass as
    // a prompt wake.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));

    Audio::wakeWaiter(buffer);
    EXPECT_EQ(Audio::waitForNotification(buffer, 20000), Audio::kWaitWoken) << "a wake before the wait";
    EXPECT_EQ(Audio::waitForNotification(buffer, 30), Audio::kWaitTimedOut) << "one wake ends one wait";
    // A null buffer is accepted and ignored.
    Audio::wakeWaiter(nullptr);
    Audio::releaseLoopingBuffer(buffer);
}

}  // namespace
