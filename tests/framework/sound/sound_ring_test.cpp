// The command ring and its executor, and the update pass on an injected
// clock: the full check, wrapped commands, a play held behind its file read,
// the non-consuming walk, refused commands, the tick cadence and time scale.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "framework/core/file_system.h"
#include "framework/sound/sound_bank.h"
#include "framework/sound/sound_source.h"
#include "platform/os/clock.h"
#include "tests/framework/sound/fake_voice_sound.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"

namespace {

using SoundTest::FakeVoiceSound;
using SoundTest::SoundFixture;

// Tests on this fixture queue commands on m_sound straight away, whereas the SoundRingExecutor and
// SoundUpdatePass tests build their own sound object and must call init() and terminate()
// themselves.
class SoundRing : public SoundFixture {
protected:
    // Generates a short WAV and returns what file() gives for it, which the tests pass to playSe()
    // as the name, so no audio asset is needed.
    std::string effect(const std::string& name) {
        SoundTool::WavSpec spec;
        spec.samples = SoundTool::tone(1000.0, 44100, 4410, 1, 0.5);
        return file(name, SoundTool::writeWav(spec));
    }
};

// The limit is tested on the bytes already queued, not on the size of the new command: at exactly
// 63,488 another command still goes in, at 63,489 none does. Refusing there keeps 65,536 - 63,488
// = 2,048 bytes in reserve.
TEST_F(SoundRing, AcceptsUpTo63488QueuedBytesAndRefusesBeyond) {
    // Each pauseAll() takes 8 bytes, so 7,936 of them make 63,488.
    for (int n = 0; n < 7936; ++n) {
        ASSERT_EQ(m_sound.pauseAll(), 0);
    }
    EXPECT_EQ(m_sound.getCommandRing().count, 63488u);
    EXPECT_EQ(m_sound.setMasterVolume(0.5f), 0) << "2,048 bytes still free";
    m_sound.run();
    EXPECT_EQ(m_sound.getCommandRing().count, 0u);
    EXPECT_FLOAT_EQ(m_sound.mastering, 0.5f);

    // Eight-byte commands alone can't land one byte past the limit. 7,934 of them give 63,472
    // bytes, and the preload with its four-letter name adds 17, which makes 63,489.
    for (int n = 0; n < 7934; ++n) {
        ASSERT_EQ(m_sound.pauseAll(), 0);
    }
    ASSERT_EQ(m_sound.preloadSound("abcd"), 0);
    ASSERT_EQ(m_sound.getCommandRing().count, 63489u);
    // Emptied so that the message found below can only come from the refused call.
    m_sink.clear();
    EXPECT_EQ(m_sound.setMasterVolume(0.25f), 9);
    EXPECT_EQ(m_sound.getCommandRing().count, 63489u) << "nothing queued";
    EXPECT_TRUE(m_sink.contains(7, "command buffer was full: 63489/65536\n"));
}

// Stands at the far end of the ring: run() decodes a queued play and calls playSeNow(), which
// notes the arguments here instead of starting a voice. Tests then compare what was queued with
// what arrived.
class PlayRecorder : public FakeVoiceSound {
public:
    std::int32_t playSeNow(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                           float fadeInStart, float pan, float pitch, std::int32_t reverb, const SoundSource* source,
                           std::uint32_t maxInstances, bool steal, float minInterval) override {
        lastName = name;
        // The order follows the parameter list, leaving out the name and the source. The expected
        // vector in the wrap test has to keep the same order.
        lastValues = {loop ? 1.0 : 0.0, static_cast<double>(category), volume, fadeIn, fadeInStart, pan, pitch,
                      static_cast<double>(reverb), static_cast<double>(maxInstances), steal ? 1.0 : 0.0,
                      minInterval};
        hadSource = source != nullptr;
        if (source != nullptr) {
            // The fields are copied, not the pointer, so the checks made after run() don't depend
            // on how long the decoded source lives.
            sourcePoints = source->pointCount;
            sourceId = source->id;
            sourceKey = source->ownerKey;
            // With no points, pointCount - 1 would wrap around as an unsigned value and index far
            // outside the array.
            lastPointZ = source->pointCount != 0 ? source->points[source->pointCount - 1].z : 0.0f;
        }
        return 7;
    }
    std::string lastName;
    std::vector<double> lastValues;
    bool hadSource = false;
    std::uint32_t sourcePoints = 0;
    std::uint32_t sourceId = 0;
    std::uint64_t sourceKey = 0;
    float lastPointZ = 0.0f;
};

TEST(SoundRingExecutor, CarriesACommandThatWrapsAroundTheRingEnd) {
    ZizuzTest::RecordingSink sink;
    PlayRecorder sound;
    ASSERT_EQ(sound.init(), 0);
    // The padding goes in as two batches because the ring would refuse it all at once: these 7,900
    // commands alone fill 63,200 bytes, 288 short of the limit. Running them empties the ring but
    // leaves its positions advanced, so the next batch starts near the end.
    for (int n = 0; n < 7900; ++n) {
        ASSERT_EQ(sound.pauseAll(), 0);
    }
    sound.run();
    for (int n = 0; n < 280; ++n) {
        ASSERT_EQ(sound.resumeAll(), 0);
    }
    SoundSource source;
    source.kind = SoundSource::kPolyline;
    ASSERT_TRUE(source.allocatePoints(3));
    // The points differ from one another, so a copy broken at the ring's end would show. The last
    // one has z = 3 + 2 = 5, the value checked through lastPointZ.
    for (std::uint32_t n = 0; n < 3; ++n) {
        source.points[n] = {1.0f * n, 2.0f, 3.0f + n, 1.0f};
    }
    source.radius = 12.0f;
    source.ownerKey = 0x1122334455667788ull;
    source.id = 42;
    // A write position normally grows with each command. Finding it lower after playSe() proves
    // that the write went past the end and continued at the start; without that check the test
    // could pass on a command that never wrapped.
    const std::uint32_t before = sound.getCommandRing().writePosition;
    ASSERT_EQ(sound.playSe("se/wrapped.wav", true, 2, 0.75f, 0.5f, 0.25f, -0.5f, 3.0f, 0, &source, 4, true, 0.2f), 0);
    ASSERT_LT(sound.getCommandRing().writePosition, before) << "the play command crosses the ring's end";
    sound.run();
    EXPECT_EQ(sound.lastName, "se/wrapped.wav");
    // Almost every argument has a value of its own, so swapped or shifted fields are noticed. Both
    // sides are compared as float because doubles made from 0.2f carry its rounding.
    const std::vector<double> expected = {1, 2, 0.75, 0.5, 0.25, -0.5, 3.0, 0, 4, 1, 0.2f};
    ASSERT_EQ(sound.lastValues.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_FLOAT_EQ(static_cast<float>(sound.lastValues[n]), static_cast<float>(expected[n])) << n;
    }
    EXPECT_TRUE(sound.hadSource);
    EXPECT_EQ(sound.sourcePoints, 3u);
    EXPECT_FLOAT_EQ(sound.lastPointZ, 5.0f);
    EXPECT_EQ(sound.sourceId, 42u);
    EXPECT_EQ(sound.sourceKey, 0x1122334455667788ull);
    EXPECT_EQ(sound.getCommandRing().count, 0u);
    sound.terminate();
}

TEST(SoundRingExecutor, APlayWithoutARecordArrivesAsNoSource) {
    ZizuzTest::RecordingSink sink;
    PlayRecorder sound;
    ASSERT_EQ(sound.init(), 0);
    ASSERT_EQ(sound.playSe("se/a.wav", false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 0xFFFFFFFF, false, 0), 0);
    // One playSe() queues two commands, the preload first, so that the file can be requested
    // before the play needs it.
    const auto queued = queuedSoundCommands(sound);
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].code, FSoundBase::kPreload);
    EXPECT_EQ(queued[1].code, FSoundBase::kPlaySe);
    // A play without a source adds no point data: 143 + 8 characters of "se/a.wav" = 151 bytes.
    EXPECT_EQ(queued[1].size, 143u + 8u) << "fixed part plus the name";
    sound.run();
    EXPECT_FALSE(sound.hadSource);
    sound.terminate();
}

TEST_F(SoundRing, APlayWaitsBehindTheFileReadItsPreloadStarted) {
    // Needed for the preload to become a queued read; without a file system the play loads the
    // file itself, as the next test shows.
    ASSERT_EQ(initFileSystem(), 0);
    const std::string path = effect("held.wav");
    ASSERT_EQ(m_sound.playSe(path.c_str(), false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    // Queued behind the play as a marker: mastering stays at -1 until this command runs, which
    // tells whether run() got past the play.
    ASSERT_EQ(m_sound.setMasterVolume(0.3f), 0);
    EXPECT_TRUE(m_sound.isSePlaying(path.c_str())) << "queued";
    // This pass executes the preload, which starts the read, and stops at the play. The name still
    // counts as playing because its command remains in the ring.
    m_sound.run();
    EXPECT_FALSE(m_sound.se(0).isActive()) << "the play waits for the read";
    EXPECT_EQ(m_sound.mastering, -1.0f) << "so does every command behind it";
    EXPECT_TRUE(m_sound.isSePlaying(path.c_str()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool ran = false;
    // The read ends at a moment the test can't control, so run() is repeated until the play gets
    // through. The deadline turns a read that never finishes into a failure instead of a hang.
    while (!ran && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        m_sound.run();
        ran = m_sound.se(0).isActive();
    }
    ASSERT_TRUE(ran);
    EXPECT_FLOAT_EQ(m_sound.mastering, 0.3f);
    EXPECT_TRUE(m_sound.isSePlaying(path.c_str()));
    EXPECT_NE(m_sound.getBank()->findSound(path.c_str()), nullptr);
    // The sound system goes down first, while the file system it reads through is still up.
    m_sound.terminate();
    EXPECT_EQ(termFileSystem(), 0);
}

TEST_F(SoundRing, APreloadWithoutARequestDoesNotHoldTheRingBack) {
    // No file system: no read can be queued, the play loads the file itself.
    const std::string path = effect("direct.wav");
    ASSERT_EQ(m_sound.playSe(path.c_str(), false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    // A single run() must both execute the preload and start the voice, since no read is pending
    // that could hold the play.
    m_sound.run();
    EXPECT_TRUE(m_sound.se(0).isActive());
}

TEST_F(SoundRing, TheWalkForQueuedPlaysLeavesTheRingAsItWas) {
    EXPECT_FALSE(m_sound.isPlayCmdExists("se/a.wav")) << "empty ring";
    ASSERT_EQ(m_sound.setMasterVolume(0.5f), 0);
    ASSERT_EQ(m_sound.playSe("se/a.wav", false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    ASSERT_EQ(m_sound.stopSe("se/b.wav", 0.0f, 0), 0);
    // This is a copy of the ring's state, not a reference, so it keeps the old position and count
    // for the comparison after the walks.
    const SoundCommandRing before = m_sound.getCommandRing();
    EXPECT_TRUE(m_sound.isPlayCmdExists("se/a.wav"));
    EXPECT_TRUE(m_sound.isPlayCmdExists("SE/A.WAV")) << "names hash without case";
    EXPECT_FALSE(m_sound.isPlayCmdExists("se/b.wav")) << "a stop is no play";
    EXPECT_EQ(m_sound.getCommandRing().readPosition, before.readPosition);
    EXPECT_EQ(m_sound.getCommandRing().count, before.count);
    // The four are the volume, the preload and play that playSe() queued, and the stop.
    EXPECT_EQ(queuedSoundCommands(m_sound).size(), 4u);
}

// Game threads ask for queued plays (every isSePlaying) while another
// thread waits for the ring to drain: the walk never shows a count other
// than the bytes queued, not even for a moment.
TEST_F(SoundRing, AWalkOnAnotherThreadNeverChangesTheQueuedCount) {
    ASSERT_EQ(m_sound.playSe("se/a.wav", false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    ASSERT_EQ(m_sound.setMasterVolume(0.5f), 0);
    const std::uint32_t queued = m_sound.getCommandRing().count;
    ASSERT_GT(queued, 0u);
    // Reading through a volatile pointer makes the compiler load the count on every pass of the
    // loop below; otherwise it could load it once and miss a change made by the walker.
    const volatile std::uint32_t* count = &m_sound.getCommandRing().count;
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::thread walker([&] {
        started = true;
        for (int n = 0; n < 100000; ++n) {
            (void)m_sound.isPlayCmdExists("se/b.wav");
        }
        done = true;
    });
    // Waits for the walker to start, so that the samples are taken while it walks and not before.
    while (!started) {
        std::this_thread::yield();
    }
    std::uint64_t reads = 0;
    std::uint64_t wrong = 0;
    while (!done) {
        // Nothing is queued or run in the meantime, so any value other than the one read at the
        // start is the walk's doing.
        wrong += *count != queued ? 1 : 0;
        ++reads;
    }
    walker.join();
    EXPECT_EQ(wrong, 0u) << "of " << reads << " reads";
    EXPECT_EQ(m_sound.getQueuedBytes(), queued);
}

// While the update thread runs a play, the play is neither queued nor on a
// channel yet: the executing play's name answers for it.
TEST(SoundRingExecutor, APlayThatRunsIsPlaying) {
    // Asks from inside playSeNow(), the one moment when the command has left the queue and no
    // channel has the sound yet.
    class Asker : public PlayRecorder {
    public:
        std::int32_t playSeNow(const char* name, bool loop, std::int32_t category, float volume, float fadeIn,
                               float fadeInStart, float pan, float pitch, std::int32_t reverb,
                               const SoundSource* source, std::uint32_t maxInstances, bool steal,
                               float minInterval) override {
            playingWhileRun = isSePlaying(name);
            otherWhileRun = isSePlaying("se/other.wav");
            return PlayRecorder::playSeNow(name, loop, category, volume, fadeIn, fadeInStart, pan, pitch, reverb,
                                           source, maxInstances, steal, minInterval);
        }
        // Both flags start with the opposite of the expected answer, so the checks fail if
        // playSeNow() is never reached.
        bool playingWhileRun = false;
        bool otherWhileRun = true;
    };
    ZizuzTest::RecordingSink sink;
    Asker sound;
    ASSERT_EQ(sound.init(), 0);
    ASSERT_EQ(sound.playSe("se/a.wav", false, 1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0), 0);
    sound.run();
    EXPECT_EQ(sound.lastName, "se/a.wav");
    EXPECT_TRUE(sound.playingWhileRun);
    EXPECT_FALSE(sound.otherWhileRun);
    // PlayRecorder starts no channel, so once run() returns nothing answers for the name any more.
    // A true here would mean that the executing name was left set.
    EXPECT_FALSE(sound.isSePlaying("se/a.wav")) << "the play that ran started nothing";
    sound.terminate();
}

TEST_F(SoundRing, RefusesCommandsItCouldNotCarry) {
    SoundSource many;
    many.kind = SoundSource::kPolyline;
    // 120 points of 16 bytes are 1,920 bytes, which brings the whole command to 2,071.
    ASSERT_TRUE(many.allocatePoints(120));
    for (std::uint32_t n = 0; n < 120; ++n) {
        many.points[n] = {static_cast<float>(n), 0, 0, 1};
    }
    many.radius = 5.0f;
    EXPECT_EQ(m_sound.playSe("se/a.wav", true, 1, 1.0f, 0, 0, 0, 0, -1, &many, 8, false, 0), 9)
        << "143 + 8 + 1,920 bytes do not fit the execution ring";
    EXPECT_TRUE(m_sink.contains(1, "too large"));
    EXPECT_EQ(m_sound.getCommandRing().count, 0u) << "not even the preload";

    struct Case {
        const char* what;
        int result;
    };
    // All the calls are made while this array is initialised, so the count checked after the loop
    // covers every one of them. Categories 0 and 2 are accepted elsewhere in these tests, which
    // makes 3 the first one too high. The two index cases are otherwise valid, so only the index
    // can be what is refused.
    const Case cases[] = {
        {"category 3 play", m_sound.playSe("se/a.wav", false, 3, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0)},
        {"category -1 play", m_sound.playSe("se/a.wav", false, -1, 1.0f, 0, 0, 0, 0, -1, nullptr, 8, false, 0)},
        {"category 3 volume", m_sound.setCategoryVolume(3, 0.5f)},
        {"category 7 fade", m_sound.fadeCategoryVolume(7, 0.5f, 1.0f)},
        {"category 3 BGM", m_sound.playBgm("bgm/a.wav", 0, 3, 1.0f, 0, 0, 0)},
        {"BGM index 2", m_sound.playBgm("bgm/a.wav", 0, 0, 1.0f, 0, 0, 2)},
        {"BGM index 2 stop", m_sound.stopBgm(0.0f, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.result, 9) << c.what;
    }
    EXPECT_EQ(m_sound.getCommandRing().count, 0u);
    EXPECT_TRUE(m_sink.contains(1, "invalid category: 3"));
    // Reading an invalid category gives 0 instead of failing.
    EXPECT_FLOAT_EQ(m_sound.getCategoryVolume(3), 0.0f);
}

TEST(SoundRingExecutor, NothingIsQueuedBeforeInit) {
    FSoundBase sound;
    EXPECT_EQ(sound.pauseAll(), 9);
    EXPECT_FALSE(sound.isPlayCmdExists("se/a.wav"));
}

// Effects and music share one range of ids: id 3 is effect channel 3, while the two BGM channels
// follow at 64 and 65. Ids outside the range on either side give null.
TEST_F(SoundRing, FindsChannelsById) {
    EXPECT_EQ(m_sound.findChannel(65), &m_sound.bgm(1));
    EXPECT_EQ(m_sound.findChannel(64), &m_sound.bgm(0));
    EXPECT_EQ(m_sound.findChannel(3), &m_sound.se(3));
    EXPECT_EQ(m_sound.findChannel(66), nullptr);
    EXPECT_EQ(m_sound.findChannel(-1), nullptr);
}

// Time stands still until a test changes now. The performance counter always reports 0, so
// getMilliseconds() is what drives the update pass.
class ManualClock : public Platform::Clock {
public:
    bool queryPerformanceCounter(std::int64_t* ticks) override {
        *ticks = 0;
        return true;
    }
    bool queryPerformanceFrequency(std::int64_t* frequency) override {
        *frequency = 1000;
        return true;
    }
    std::uint32_t getMilliseconds() override { return now; }
    bool beginTimerPeriod(std::uint32_t) override { return true; }
    void endTimerPeriod(std::uint32_t) override {}
    std::uint32_t now = 0;
};

// Records the step of each tick and then forwards to the base, so the tick's normal work still
// takes place.
class TickCounter : public FakeVoiceSound {
public:
    void tick(float dt) override {
        steps.push_back(dt);
        FakeVoiceSound::tick(dt);
    }
    std::vector<float> steps;
};

TEST(SoundUpdatePass, TicksAtMostOncePer33333MicrosecondsByAFixedStep) {
    ZizuzTest::RecordingSink sink;
    // Declared before the sound object, which is given a pointer to it, and so destroyed after it.
    ManualClock clock;
    TickCounter sound;
    ASSERT_EQ(sound.init(), 0);
    sound.setClock(&clock);
    struct Step {
        std::uint32_t milliseconds;
        bool ticks;
    };
    // 4294968 ms is past the point where milliseconds x 1000 wraps.
    const Step steps[] = {{1000, false},    {1033, false},    {1034, true},     {1067, false},
                          {1068, true},     {1500, true},     {1533, false},    {1534, true},
                          {4294960, true},  {4294961, false}, {4294968, true},  {4294969, false}};
    for (const Step& step : steps) {
        clock.now = step.milliseconds;
        const std::size_t before = sound.steps.size();
        EXPECT_EQ(sound.updatePass(), step.ticks) << step.milliseconds;
        EXPECT_EQ(sound.steps.size(), before + (step.ticks ? 1 : 0)) << step.milliseconds;
    }
    for (float dt : sound.steps) {
        EXPECT_FLOAT_EQ(dt, FSoundBase::kTickSeconds) << "a late pass still steps once";
    }
    // The sound clock advances by the fixed steps, not by the time on the clock: six ticks give
    // six times kTickSeconds although the passes span more than an hour.
    EXPECT_NEAR(sound.getSoundClock(), FSoundBase::kTickSeconds * sound.steps.size(), 1e-5);
    sound.terminate();
}

TEST(SoundUpdatePass, TimeScaleChangesBelowTheEpsilonAreIgnored) {
    ZizuzTest::RecordingSink sink;
    ManualClock clock;
    TickCounter sound;
    ASSERT_EQ(sound.init(), 0);
    sound.setClock(&clock);
    sound.setTimeScale(0.5f);
    ASSERT_FLOAT_EQ(sound.getTimeScale(), 0.5f);
    sound.setTimeScale(0.50000006f);
    // Compared exactly on purpose. EXPECT_FLOAT_EQ accepts values up to four float steps apart,
    // and near 0.5 a step is about 5.96e-8, so it couldn't tell these values from one another.
    EXPECT_EQ(sound.getTimeScale(), 0.5f) << "5.96e-8 apart";
    sound.setTimeScale(0.5000001f);
    EXPECT_EQ(sound.getTimeScale(), 0.5000001f) << "1.19e-7 apart";
    sound.setTimeScale(2.0f);
    // The pass at 10 sets the starting time and the one at 50 comes 40 ms later, enough for a
    // tick. The scale lengthens the step handed to tick().
    clock.now = 10;
    sound.updatePass();
    clock.now = 50;
    ASSERT_TRUE(sound.updatePass());
    EXPECT_FLOAT_EQ(sound.steps.back(), 2.0f * FSoundBase::kTickSeconds);
    sound.terminate();
}

}  // namespace
