// The sound command run from assembled scripts on the real sound layer in
// lock step, heard by its samples: plays, pitch and volume, the timed form,
// the waits, the voice messages, the random voice and the riding voices of
// a ride's start and end from a written character table; and the effect's
// pitch once more on SDL's disk driver in real time.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <thread>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/script/timed_sounds.h"
#include "game/tables/character_tables.h"
#include "game/tables/sound_tables.h"
#include "platform/audio/audio.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/disk_audio_capture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::FakeFieldMap;
using ScriptTest::ScriptFixture;
using N = std::int64_t;
using S = std::string;

// The same rate as the written wave files, so frames can be turned into seconds and hertz without
// conversion.
constexpr double kRate = 48000.0;
constexpr std::uint16_t kTone = 10;

// The frequency of the left side over a stretch, by its rising zero crossings.
double frequency(const std::vector<std::int16_t>& stereo, std::size_t first, std::size_t count) {
    // The crossing between two samples is interpolated: with -300 at frame 10 and 100 at frame 11
    // it lies at 10 + 300 / 400 = 10.75. This keeps the result finer than whole frames.
    double firstCrossing = -1.0;
    double lastCrossing = -1.0;
    int crossings = 0;
    // Starts one frame late because each step looks at the frame before it, and stops at the end
    // of the buffer if the stretch is longer.
    for (std::size_t n = first + 1; n < first + count && 2 * n < stereo.size(); ++n) {
        const double a = stereo[2 * (n - 1)];
        const double b = stereo[2 * n];
        if (a < 0.0 && b >= 0.0) {
            const double at = static_cast<double>(n - 1) + (-a) / (b - a);
            if (firstCrossing < 0.0) {
                firstCrossing = at;
            } else {
                ++crossings;
            }
            lastCrossing = at;
        }
    }
    // The first crossing is not counted, so crossings is the number of full periods: two crossings
    // 48 frames apart give 1 * 48000 / 48 = 1000 Hz. With fewer than two the result is 0, which
    // also avoids a division by zero.
    return crossings > 0 ? crossings * kRate / (lastCrossing - firstCrossing) : 0.0;
}

double mixPeak(const std::vector<std::int16_t>& stereo) {
    double value = 0.0;
    // Steps by two to read the left side only. A sample of 16384 counts as 0.5 of full scale.
    for (std::size_t n = 0; n < stereo.size(); n += 2) {
        value = std::max(value, std::fabs(stereo[n] / 32768.0));
    }
    return value;
}

// The first frame of the left side louder than the threshold (size when none).
std::size_t firstLoud(const std::vector<std::int16_t>& stereo) {
    for (std::size_t n = 0; 2 * n < stereo.size(); ++n) {
        // About 0.009 of full scale, so near silence does not count as a start.
        if (std::abs(stereo[2 * n]) > 300) {
            return n;
        }
    }
    // The result counts frames, not samples, so callers compare it with size() / 2 before they
    // measure from it.
    return stereo.size() / 2;
}

class VoiceRideField : public FakeFieldMap {
public:
    RidingVoices* getRidingVoices() override { return &m_ride; }
    RidingVoices m_ride;
};

class TalkingCharacter : public FakeCharacter {
public:
    using FakeCharacter::FakeCharacter;
    void setTalking(bool on) override { m_talking = on; }
    void playFootstep(std::uint16_t ground, std::uint32_t variation) override {
        // Both values are packed into one number: ground 3 with variation 2 becomes 32. Division
        // and remainder by 10 get them back as long as the variation stays below 10.
        m_steps.push_back(ground * 10 + variation);
    }
    bool m_talking = false;
    std::vector<std::uint32_t> m_steps;
};

class SoundVoiceCommandTest : public ScriptFixture {
protected:
    void SetUp() override {
        ScriptFixture::SetUp();
        // The mix settings are shared beyond one test, so they are reset here and again in
        // TearDown.
        soundMixSettings().reset();
        setFieldMap(&m_ride);
        writeTable("t_se", {row("se", {{"id", N{kTone}}, {"label", S("tone")}, {"fileName", S("tone")},
                                       {"flags", N{0}}, {"volumeScale", 1.0}, {"distance", 15.0}})});
        std::vector<TblTool::Row> voices;
        // These ids must match the list of wave files below, so that every voice with a row has a
        // file. Other ids, such as 999, count as undefined.
        for (const N id : {101, 102, 203, 204, 402, 403, 404, 408, 409, 503, 504}) {
            voices.push_back(row("voice", {{"id", id}, {"label", S("v")}, {"fileName", "v" + std::to_string(id)},
                                           {"flags", N{0}}, {"volumeScale", 1.0}, {"distance", 15.0},
                                           {"extraText", S("")}}));
        }
        writeTable("t_voice", voices);
        // Characters 10, 30 and 40 speak voice values 200 + n, 400 + n, 500 + n.
        std::vector<TblTool::Row> characters;
        for (const N id : {10, 30, 40}) {
            TblTool::NamedValues values = {{"id", id}, {"requiredFlag", N{0}}, {"excludingFlag", N{0}}};
            for (int n = 0; n < 12; ++n) {
                // Character 30 with n = 2 gives 30 * 10 + 100 + 2 = 402. The table names twelve
                // values for each character, but only some have a voice row and a file.
                values.push_back({"voice" + std::to_string(n), N{id * 10 + 100 + n}});
            }
            characters.push_back(row("CharVoiceData", values));
        }
        writeTable("t_chrdata", characters);
        std::filesystem::create_directories("data/se/wav");
        std::filesystem::create_directories("data/voice/wav");
        SoundTool::WavSpec spec;
        spec.rate = 48000;
        // 24000 frames at 48000 per second make a tone of 0.5 s at 1000 Hz and half of full scale.
        // The waits and frequency checks below rest on these numbers.
        spec.samples = SoundTool::tone(1000.0, 48000, 24000, 1, 0.5);
        ASSERT_TRUE(SoundTool::writeFile("data/se/wav/tone.wav", SoundTool::writeWav(spec)));
        for (const int id : {101, 102, 203, 204, 402, 403, 404, 408, 409, 503, 504}) {
            ASSERT_TRUE(SoundTool::writeFile("data/voice/wav/v" + std::to_string(id) + ".wav",
                                             SoundTool::writeWav(spec)));
        }
        m_app.getTables().se = new SeTable(0);
        m_app.getTables().voice = new SeTable(1);
        m_app.getTables().charData = new CharDataTable();
        startSound();
        // A failed ASSERT leaves only startSound, not this method, so it is asked for here before
        // the application gets the sound manager.
        if (HasFatalFailure()) {
            return;
        }
        m_app.m_soundManager = &m_sound;
        clearTimedSounds();
    }
    void TearDown() override {
        clearTimedSounds();
        // The application holds a plain pointer to a member of this fixture, so it is taken back
        // before the sound layer shuts down.
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        m_app.getTables().destroy();
        soundMixSettings().reset();
        ScriptFixture::TearDown();
    }
    // In lock step: the tests mix the samples themselves.
    virtual void startSound() {
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
    }
    static TblTool::Row row(const std::string& kind, const TblTool::NamedValues& values) {
        return TblTool::schemaRow(kind, values);
    }
    void writeTable(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        writeFile("data/text/dat/" + name + ".tbl", TblTool::writeTable(table));
    }
    void run(const std::string& lines) {
        // The thread is initialised before the script is replaced, because a thread left waiting
        // by an earlier run refers to the old image.
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script sound\n.function Main\nMain:\n" + lines + "\n  end\n"));
        // Variable 63 is the mark that commands behind the tested one were reached, so each run
        // starts it at 0.
        m_script.setVar(63, 0);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // The play of SE id with volume, B (pitch) and the timed operands.
    static std::string play(std::uint32_t sub, std::uint32_t id, const std::string& volume, float pitch,
                            std::uint32_t flags = 0, std::uint32_t chr = 0xFFFF, std::int32_t delay = 0,
                            std::int32_t time5 = 0) {
        char text[256];
        // The operands must stand in the order the command reads them. The quoted "hand" is also
        // the place where the long name test puts its own text.
        std::snprintf(text, sizeof text, "  se_voice %u %u %s 0 0.0 %.1f %u %u 1.0 2.0 3.0 5.0 \"hand\" %d 0 0 0 1 0 %d 0 0",
                      sub, id, volume.c_str(), static_cast<double>(pitch), flags, chr, delay, time5);
        return text;
    }
    // Mixes seconds of sound (the timed list stepped each 1/60 s first).
    std::vector<std::int16_t> mix(float seconds, bool stepTimed = false) {
        std::vector<std::int16_t> all;
        const float step = 1.0f / 60.0f;
        // The half step absorbs rounding: 0.05 s gives exactly 3 steps, where a plain comparison
        // with t could add a fourth.
        for (float t = 0.0f; t + step / 2 < seconds; t += step) {
            if (stepTimed) {
                // Stepped before the mix, so that a delayed sound which comes due is already heard
                // in the same step.
                updateTimedSounds(step);
            }
            // Asks the layer how many frames the coming step will give and doubles it for the two
            // sides, so the buffer always fits.
            std::vector<std::int16_t> out(std::size_t{m_sound.lockStepFrames(step)} * 2);
            m_sound.advanceLockStep(step, out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    }
    std::size_t timedCount() {
        std::size_t n = 0;
        for (TimedSound* record = getTimedSounds(); record != nullptr; record = record->next) {
            ++n;
        }
        return n;
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    VoiceRideField m_ride;
    FSound m_sound;
};

TEST_F(SoundVoiceCommandTest, EverySubCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        play(0, kTone, "1.0", 0.0f), play(0, kTone, "1.0", 0.0f, 1, 0xFFFE), play(0, kTone, "1.0", 0.0f, 3, 7, 500),
        play(50, 101, "1.0", 0.0f, 1, 7), "  se_voice 1 10 300 7", "  se_voice 51 101 0 65535", "  se_voice 2 99",
        "  se_voice 52 99", "  se_voice 3 10 0.5 200", "  se_voice 53 101 0.5 -200", "  se_voice 4 10 12.0 100 1",
        "  se_voice 54 101 -3.0 100 0", "  se_voice 5 10", "  se_voice 55 101", "  se_voice 57 7", "  se_voice 61",
        "  se_voice 58 7 101 102 0 0", "  se_voice 59 0", "  se_voice 59 1", "  se_voice 60 0", "  se_voice 60 1",
        "  se_voice 62 7", "  se_voice 63 7", "  se_voice 100 1 0.5 0.5",
        "  se_voice 101 1 2 3 4 5 6 7 8 9 10 11 12 13 0.5 0.25", "  se_voice 150 65535", "  se_voice 250 0",
        "  se_voice 251 3", "  se_voice 252", "  se_voice 253 9", "  se_voice 254 5", "  se_voice 255 0.5 0.5 0.2",
        "  se_voice 199",
    };
    // The whole list runs twice, first without character 7 and then with it, because a command
    // must consume the same operands whether or not it finds its character.
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_ride.addCharacter(7);
        }
        for (const std::string& command : commands) {
            // If a command read too few or too many operands, the next command would be misread
            // and the mark in variable 63 would not be set.
            run(command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
            // Nothing plays on into the next command's waits.
            (void)m_sound.stopAllSe(0.0f, -1);
            m_app.clearVoiceChannels();
            // Lets the stop take effect in the mix before the next command starts.
            mix(0.05f);
        }
    }
    EXPECT_TRUE(logged(0, "REC: OK"));
    EXPECT_EQ(m_app.m_frameworkValue, 3);
    const ScriptTool::Bytes first =
        assembled(".function Main\nMain:\n" + play(0, kTone, "var:3", 2.0f, 3, 7, 500) +
                  "\n  se_voice 58 7 101 var:2 0 0\n  se_voice 101 1 2 3 4 5 6 7 8 9 10 11 12 13 0.5 0.25\n"
                  "  se_voice 253 9\n  se_voice 252\n  end\n");
    // Taking the image apart and assembling it again must give the same bytes, including the
    // operands written as variables.
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
}

TEST_F(SoundVoiceCommandTest, CutCommandsEndTheThread) {
    for (const std::string& cut : {play(0, kTone, "1.0", 0.0f), std::string("se_voice 4 10 12.0 100 1"),
                                   std::string("se_voice 101 1 2 3 4 5 6 7 8 9 10 11 12 13 0.5 0.25")}) {
        expectCutCommandEnds(m_script, m_thread, cut);
        // A command cut short must not have started its sound from the operands that were still
        // there.
        EXPECT_FALSE(m_sound.isSePlaying("data/se/wav/tone.wav")) << cut;
    }
}

TEST_F(SoundVoiceCommandTest, AnEffectPlaysAtItsPitchAndAtMostFullVolume) {
    run(play(0, kTone, "1.0", 0.0f));
    const std::vector<std::int16_t> plain = mix(0.4f);
    const std::size_t first = firstLoud(plain);
    ASSERT_LT(first, plain.size() / 2);
    // Skips 1200 frames, 25 ms, behind the start and measures 0.2 s, which lies well inside the
    // tone of 0.5 s.
    EXPECT_NEAR(frequency(plain, first + 1200, 9600), 1000.0, 10.0);
    // Together with the 0.4 s above this is longer than the tone, so nothing of it is left under
    // the next play.
    mix(0.3f);

    run(play(0, kTone, "1.0", 12.0f));
    const std::vector<std::int16_t> octave = mix(0.2f);
    const std::size_t up = firstLoud(octave);
    ASSERT_LT(up, octave.size() / 2);
    // An octave up the tone lasts only 0.25 s, or 12000 frames, so a shorter stretch is measured:
    // 1200 + 4800 frames still fit.
    EXPECT_NEAR(frequency(octave, up + 1200, 4800), 2000.0, 20.0) << "+12 semitones";
    mix(0.3f);

    // Above 1 plays as 1; below 0 plays nothing.
    run(play(0, kTone, "1.7", 0.0f));
    const double loud = mixPeak(mix(0.4f));
    mix(0.3f);
    // The unclamped volume would be 1.7 times as loud, so an equal peak proves the limit.
    EXPECT_NEAR(loud, mixPeak(plain), 0.02);
    run(play(0, kTone, "-0.2", 0.0f));
    EXPECT_LT(mixPeak(mix(0.4f)), 0.01);
}

// Sub 4 turns a playing effect's pitch: -24 semitones halves it, +24 only
// doubles it (time 0: at once).
TEST_F(SoundVoiceCommandTest, APitchChangeOfAPlayingEffectStaysWithinAnOctave) {
    struct Case {
        const char* semitones;
        double hertz;
    };
    // Without the limit -24 semitones would give 250 Hz and +24 would give 4000 Hz. The expected
    // values are those of -12 and +12.
    for (const Case c : {Case{"-24.0", 500.0}, Case{"24.0", 2000.0}, Case{"0.0", 1000.0}}) {
        run(play(0, kTone, "1.0", 0.0f));
        mix(0.05f);
        run("  se_voice 4 10 " + std::string(c.semitones) + " 0 0");
        const std::vector<std::int16_t> out = mix(0.1f);
        // Uses 600 + 3600 of the 4800 mixed frames. Even at double speed, only half of the tone
        // has been used up by then.
        EXPECT_NEAR(frequency(out, 600, 3600), c.hertz, c.hertz / 100.0) << c.semitones;
        (void)m_sound.stopAllSe(0.0f, -1);
        mix(0.05f);
    }
}

TEST_F(SoundVoiceCommandTest, ADelayedEffectIsTimedAndHeardLater) {
    run(play(0, kTone, "1.0", 0.0f, 0, 0xFFFF, 500, 500));
    ASSERT_EQ(timedCount(), 1u);
    // The operands are milliseconds and the entry keeps seconds: 500 becomes 0.5.
    EXPECT_FLOAT_EQ(getTimedSounds()->window, 0.5f);
    EXPECT_FLOAT_EQ(getTimedSounds()->delay, 0.5f);
    EXPECT_EQ(getTimedSounds()->positionPointer, nullptr) << "flags 0: no placement";
    // The second argument steps the timed list along with the mix; without it the delay would not
    // run down.
    const std::vector<std::int16_t> heard = mix(1.0f, true);
    const double at = static_cast<double>(firstLoud(heard)) / kRate;
    EXPECT_NEAR(at, 0.5, 0.05);

    // Sub 1 stops the id and takes its timed entries away.
    clearTimedSounds();
    // Play and stop stand in one script with no wait between them, so the stop meets an entry that
    // is still queued.
    run(play(0, kTone, "1.0", 0.0f, 0, 0xFFFF, 500, 500) + "\n  se_voice 1 10 0 65535");
    EXPECT_EQ(timedCount(), 0u);
    // While the application suppresses sound nothing is queued.
    m_app.setStateFlags(0x4000);
    run(play(0, kTone, "1.0", 0.0f, 0, 0xFFFF, 500, 500));
    EXPECT_EQ(timedCount(), 0u);
    m_app.setStateFlags(0);
}

// A placed sound's node name longer than its 64-byte buffer is cut there:
// the timed entry keeps its first 63 letters and the script goes on after
// the whole operand.
TEST_F(SoundVoiceCommandTest, ALongNodeNameIsCutAtItsBuffer) {
    const std::string name(100, 'n');
    // The delay sends the sound to the timed list, where the name it kept can be read back.
    std::string line = play(0, kTone, "1.0", 0.0f, 1, 0xFFFF, 500);
    // The length 6 covers the four letters and both quotes. The replacement is made on the
    // finished string, as play writes into a buffer of 256 bytes.
    line.replace(line.find("\"hand\""), 6, "\"" + name + "\"");
    run(line + "\n  set_int_var 63 [ 1 ]");
    expectSentinelRan(m_script, m_thread, line);
    ASSERT_EQ(timedCount(), 1u);
    EXPECT_EQ(std::string(getTimedSounds()->objectName), name.substr(0, 63));
}

TEST_F(SoundVoiceCommandTest, TheWaitHoldsWhilePlayingButNotWhileSkipping) {
    run(play(0, kTone, "1.0", 0.0f));
    mix(0.05f);
    run("  se_voice 2 10\n  set_int_var 63 [ 1 ]");
    EXPECT_TRUE(m_thread.isRunning());
    EXPECT_EQ(m_script.getVar(63), 0);
    // Nothing is mixed between the updates, and in lock step the tone does not move on by itself,
    // so the wait must still hold.
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 0);
    // With the busy flag set the wait ends although the tone is still playing.
    m_events.m_busy = true;
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 1);
    m_events.m_busy = false;

    run(play(0, kTone, "1.0", 0.0f));
    mix(0.05f);
    run("  se_voice 2 10\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 0);
    // 0.7 s is longer than the tone, which also covers what is left of the first play, as that one
    // was not stopped.
    mix(0.7f);
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 1) << "the tone of 0.5 s has ended";
}

TEST_F(SoundVoiceCommandTest, VoicesAndTheirMessages) {
    TalkingCharacter speaker(7);
    m_ride.m_player = &speaker;
    run("  se_voice 51 999 0 65535");
    EXPECT_TRUE(logged(1, "未定義のボイスを参照しました: 999"));
    // The mode byte at 2 mutes the voice.
    m_app.m_voiceModeByte = 2;
    run(play(50, 101, "1.0", 0.0f));
    EXPECT_FALSE(m_app.isVoicePlaying(101));
    m_app.m_voiceModeByte = 0;
    run(play(50, 101, "1.0", 0.0f));
    EXPECT_TRUE(m_app.isVoicePlaying(101));

    std::set<std::int32_t> chosen;
    FakeCharacter& talker = m_ride.addCharacter(8);
    (void)talker;
    // If both ids are equally likely, 40 draws miss one of them about twice in 2^40 runs.
    for (int n = 0; n < 40; ++n) {
        run("  se_voice 58 8 101 102 0 0");
        chosen.insert(m_app.getLastRandomVoiceId());
    }
    // The equality also shows that the two operands of 0 are not drawn as voices.
    EXPECT_EQ(chosen, (std::set<std::int32_t>{101, 102}));
    // Without the character nothing plays.
    m_app.setLastRandomVoiceId(0);
    run("  se_voice 58 9 101 102 0 0");
    EXPECT_EQ(m_app.getLastRandomVoiceId(), 0);

    run("  se_voice 150 3");
    ASSERT_EQ(speaker.m_steps.size(), 1u);
    // Undoes the packing of playFootstep: the ground is the operand 3 and the variation lies
    // between 0 and 3.
    EXPECT_EQ(speaker.m_steps[0] / 10, 3u);
    EXPECT_LT(speaker.m_steps[0] % 10, 4u);
    // The speaker is a local object, so the field must let go of it before this test returns.
    m_ride.m_player = nullptr;
}

TEST_F(SoundVoiceCommandTest, RidingVoicesOfTheRidesStartAndEnd) {
    // Voice ids are 100 + 10 x character + value: 402 is value 2 of 30.
    m_ride.m_ride.riders[0] = 30;
    m_ride.m_ride.riders[1] = 10;
    m_ride.m_ride.riders[2] = -1;
    // The start copies the riders into the voice fields, from which the end works later, and lets
    // the first rider speak value 2.
    run("  se_voice 59 0");
    EXPECT_EQ(m_ride.m_ride.voice[0], 30);
    EXPECT_EQ(m_ride.m_ride.voice[1], 10);
    EXPECT_TRUE(m_app.isVoicePlaying(402));

    struct Case {
        std::int16_t v1;
        std::int16_t s;
        std::int32_t expected;  // the voice s speaks, 0 for none
    };
    // V1 18: value 4 but for 37 and 12; V1 0: value 4 for 10-12; other
    // riders: value 3.
    const Case cases[] = {{18, 10, 204}, {0, 10, 204}, {15, 10, 204}, {5, 10, 203}, {0, 40, 503}, {17, 40, 504}};
    for (const Case& c : cases) {
        // Several cases expect the same voice, so what still plays from the case before would hide
        // a silent one.
        m_app.clearVoiceChannels();
        (void)m_sound.stopAllSe(0.0f, -1);
        mix(0.05f);
        m_ride.m_ride.voice[0] = c.v1;
        m_ride.m_ride.voice[1] = c.s;
        m_ride.m_ride.voice[2] = -1;
        run("  se_voice 59 1");
        EXPECT_EQ(m_ride.m_ride.voice[0], -1) << c.v1 << " " << c.s;
        EXPECT_TRUE(m_app.isVoicePlaying(c.expected)) << c.v1 << " " << c.s;
    }
    // Neither second nor third rider: nothing said, only V1 cleared.
    m_log.clear();
    m_ride.m_ride.voice[0] = 5;
    m_ride.m_ride.voice[1] = -1;
    m_ride.m_ride.voice[2] = -1;
    run("  se_voice 59 1");
    EXPECT_EQ(m_ride.m_ride.voice[0], -1);
    EXPECT_FALSE(logged(1, "馬に乗ったとき"));
    // A second rider without a row is reported.
    m_ride.m_ride.voice[1] = 55;
    run("  se_voice 59 1");
    EXPECT_TRUE(logged(1, "馬に乗ったときのボイスがテーブルにありません。(chrid:55)"));

    // The bike: its end clears both.
    m_ride.m_ride.voice[0] = 15;
    m_ride.m_ride.voice[1] = 30;
    run("  se_voice 60 1");
    EXPECT_EQ(m_ride.m_ride.voice[0], -1);
    // Unlike sub 59, which clears only the first field, this end clears the second one too.
    EXPECT_EQ(m_ride.m_ride.voice[1], -1);
    // Values 8 and 9 of character 30 are 408 and 409, and either may be spoken.
    EXPECT_TRUE(m_app.isVoicePlaying(408) || m_app.isVoicePlaying(409));
}

// The same sound layer playing on SDL's disk driver in real time, as a
// player hears it.
class SoundVoiceOnTheDiskDriver : public SoundVoiceCommandTest {
protected:
    void startSound() override {
        // Created before init, so that the disk driver is already chosen when the sound layer
        // opens its device. The driver name is then checked, as another driver would leave nothing
        // to measure.
        m_capture = std::make_unique<ZizuzTest::DiskAudioCapture>("se_voice_disk");
        ASSERT_EQ(m_sound.init(), 0);
        ASSERT_STREQ(Platform::Audio::getDriverName(m_sound.getEngine()), "disk");
    }
    void TearDown() override {
        // The sound layer is shut down by the base method first, and the capture goes only after
        // the device has stopped using it.
        SoundVoiceCommandTest::TearDown();
        m_capture.reset();
    }
    // Waits (at most 5 s) until the tone has played out on the device.
    bool playsOut() {
        // The limit keeps a sound that does not end from hanging the test. The steady clock is not
        // moved by changes of the system time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_sound.isSePlaying("data/se/wav/tone.wav")) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // The device closed, what it took (48 kHz).
    std::vector<std::int16_t> heard() {
        // The device is closed first, so that the samples are read when nothing more is written to
        // them. TearDown calls terminate a second time afterwards.
        EXPECT_EQ(m_sound.terminate(), 0);
        return m_capture->samples();
    }

    std::unique_ptr<ZizuzTest::DiskAudioCapture> m_capture;
};

TEST_F(SoundVoiceOnTheDiskDriver, TheScriptsEffectIsHeardAtItsPitch) {
    run(play(0, kTone, "1.0", 0.0f));
    // Waits for the end of the first tone, as an overlap with the second would spoil both
    // measurements.
    ASSERT_TRUE(playsOut());
    run(play(0, kTone, "1.0", 12.0f));
    ASSERT_TRUE(playsOut());
    const std::vector<std::int16_t> out = heard();
    const std::size_t first = firstLoud(out);
    ASSERT_LT(first + 24000, out.size() / 2);
    EXPECT_NEAR(frequency(out, first + 1200, 9600), 1000.0, 10.0);
    // The second play starts after the half second of the first.
    const std::vector<std::int16_t> rest(out.begin() + static_cast<std::ptrdiff_t>(2 * (first + 24000)), out.end());
    const std::size_t second = firstLoud(rest);
    // The measured stretch needs 1200 + 4800 = 6000 frames, and the tone an octave up lasts about
    // 12000.
    ASSERT_LT(second + 6000, rest.size() / 2);
    EXPECT_NEAR(frequency(rest, second + 1200, 4800), 2000.0, 20.0) << "+12 semitones";
}

}  // namespace
