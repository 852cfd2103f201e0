// Music, sound effects and voices by table id, through the real sound layer
// in lock step: what is queued for each row, the current BGM and its resume
// after a battle, the voice channels with their lip timing, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/tables/sound_tables.h"
#include "tests/game/tables/table_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

// Runs KX3App's sound calls against a real FSound and reads the commands they queue. SetUp writes
// table rows and wave files, creates the tables and lends m_sound to the app. A test calls m_app,
// inspects the queue with queuedSoundCommands, then calls frame() so that the layer carries the
// commands out. What is playing is therefore checked after a frame, while the current BGM id
// changes with the call itself. TearDown detaches the layer before terminating it.
class KX3AppSound : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        // The mix settings are shared by the whole process, so they are reset here and again in
        // TearDown to keep one test's volumes out of the next.
        soundMixSettings().reset();
        writeRows("t_bgm", {row("bgm", {{"id", N{1}}, {"fileName", S("field")}, {"volumeScale", 0.5}}),
                            row("bgm", {{"id", N{2}}, {"fileName", S("battle")}, {"volumeScale", 1.0}})});
        writeRows("t_se", {se(10, "hit", 0, 0.8), se(11, "stream", 3, 1.0), se(12, "door", 4, 1.0, 7, 31, 2.5f)});
        writeRows("t_voice", {voice(100, "v100"), voice(101, "v101"), voice(5, "v005"), voice(7, "v007")});
        Bytes bits(4, 0);
        // 0x05 is binary 101, and bit n answers for step n. Four bytes fill the stride of 4, but
        // byteCount 1 makes only the first count: 8 steps of 100 ms, or 0.8 seconds.
        bits[0] = 0x05;  // steps 0 and 2 open
        writeRows("t_vctiming", {row("VoiceTimingInfo", {{"interval", N{100}}, {"stride", N{4}}}),
                                 row("VoiceTiming", {{"voiceId", N{100}}, {"byteCount", N{1}}, {"bits", bits}})});
        for (const char* name : {"field", "battle"}) {
            music(std::string("data/bgm/wav/") + name + ".wav");
        }
        for (const char* name : {"se10", "se11", "se12"}) {
            effect(std::string("data/se/wav/") + name + ".wav", 4800);
        }
        for (const char* name : {"v100", "v101", "v005", "v007"}) {
            effect(std::string("data/voice/wav/") + name + ".wav", 48000);
        }
        GameDataTables& tables = m_app.getTables();
        tables.bgm = new BgmTable();
        tables.se = new SeTable(0);
        tables.voice = new SeTable(1);
        tables.voiceTiming = new VoiceTimingTable();
        // In lock step the layer does not run on its own: commands stay queued, and readable,
        // until frame() or a waiting playSe runs them.
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
    }
    void TearDown() override {
        // The app only borrows m_sound. As a member of the derived fixture it is destroyed before
        // the inherited m_app, so the pointer is cleared while both exist.
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        soundMixSettings().reset();
        TableFixture::TearDown();
    }
    using Bytes = TblTool::Bytes;
    // The file name comes from the id, not the label: id 10 names se10, which SetUp writes as
    // data/se/wav/se10.wav. A group of 0 means no limit on instances.
    static TblTool::Row se(int id, const S& label, int flags, double volume, int group = 0, int frames = 0,
                           float defaultValue = 0.0f) {
        return row("se", {{"id", N{id}},
                          {"label", label},
                          {"fileName", S("se") + std::to_string(id)},
                          {"flags", N{flags}},
                          {"volumeScale", volume},
                          {"defaultValue", static_cast<double>(defaultValue)},
                          {"value", N{group}},
                          {"timeValue", N{frames}},
                          {"distance", 15.0}});
    }
    static TblTool::Row voice(int id, const S& file) {
        return row("voice", {{"id", N{id}}, {"fileName", file}, {"volumeScale", 1.0}});
    }
    static void music(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SoundTool::WavSpec spec;
        spec.channels = 2;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(220.0, 48000, 96000, 2, 0.3);
        ASSERT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
    }
    static void effect(const std::string& path, std::uint32_t frames) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SoundTool::WavSpec spec;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(880.0, 48000, frames, 1, 0.3);
        ASSERT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
    }
    // One frame of the game: the queued commands and the ticks they owe.
    void frame(int count = 1) {
        for (int n = 0; n < count; ++n) {
            m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        }
    }

    FSound m_sound;
};

// A second play of the same id is dropped while the piece plays and also while it fades out. The
// call returns 0 either way, so only the empty queue shows that nothing was started.
TEST_F(KX3AppSound, APlayingPieceIsNotStartedAgain) {
    ASSERT_EQ(m_app.playBgm(1, 1.0f, 0.0f, 0, 0, false, 0.0f), 0);
    const auto queued = queuedSoundCommands(m_sound, FSoundBase::kPlayBgm);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].name, "data/bgm/wav/field.wav");
    EXPECT_FLOAT_EQ(static_cast<float>(queued[0].values[2]), 0.5f) << "times the row's volume";
    frame();
    EXPECT_TRUE(m_app.isBgmPlaying(0));
    EXPECT_EQ(m_app.getCurrentBgmId(0), 1);
    EXPECT_EQ(m_app.playBgm(1, 1.0f, 0.0f, 0, 0, false, 0.0f), 0);
    EXPECT_EQ(m_app.playBgm(1, 1.0f, 0.0f, 0, 0, true, 0.0f), 0) << "forced, but the current id is that id";
    EXPECT_TRUE(queuedSoundCommands(m_sound, FSoundBase::kPlayBgm).empty()) << "nothing queued again";

    // The current id drops to -1 with the call, whereas the fade shows once a frame has run. That
    // frame covers 1/30 of the one-second fade, so the piece is still fading when it is asked for
    // again.
    m_app.stopBgm(1.0f, 0, 1);
    EXPECT_EQ(m_app.getCurrentBgmId(0), -1);
    frame();
    EXPECT_TRUE(m_app.isBgmFadingOut(0));
    EXPECT_EQ(m_app.playBgm(1, 1.0f, 0.0f, 0, 0, false, 0.0f), 0);
    EXPECT_TRUE(queuedSoundCommands(m_sound, FSoundBase::kPlayBgm).empty()) << "also while it fades out";
    EXPECT_EQ(m_app.getCurrentBgmId(0), 1) << "remembered as current";

    m_log.clear();
    // An unknown id and id 0 both return 0; the missing row shows only in the log, unlike playSe
    // and playVoice, which return 9.
    EXPECT_EQ(m_app.playBgm(99, 1.0f, 0.0f, 0, 0, false, 0.0f), 0);
    EXPECT_TRUE(m_log.contains(1, "未定義のBGMを参照しました: 99\n"));
    EXPECT_EQ(m_app.playBgm(0, 1.0f, 0.0f, 0, 0, false, 0.0f), 0);
}

// The stored id and position serve one playBgm of that id. They replace the caller's position 500
// with 30000 and bring a one-second fade-in; the second play gets the caller's own values.
TEST_F(KX3AppSound, TheStoredPieceResumesOnceWhereTheBattleLeftIt) {
    m_app.setBgmResume(2, 30000);
    ASSERT_EQ(m_app.playBgm(2, 1.0f, 0.0f, 500, 1, false, 0.0f), 0);
    EXPECT_TRUE(m_log.contains(2, " -- playBgm id[2] stream[1] offset[30000][0] fadein[1.000000]"));
    auto queued = queuedSoundCommands(m_sound, FSoundBase::kPlayBgm);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].values[0], 30000.0) << "the stored position";
    EXPECT_FLOAT_EQ(static_cast<float>(queued[0].values[3]), 1.0f) << "a one-second fade-in";
    frame();
    // The piece has to be over before it is asked for again, or playBgm would queue nothing.
    // Stream 1 stops without a fade, and three frames carry that out.
    m_app.stopBgm(0.0f, 1, 0);
    frame(3);
    ASSERT_EQ(m_app.playBgm(2, 1.0f, 0.0f, 500, 1, false, 0.0f), 0);
    queued = queuedSoundCommands(m_sound, FSoundBase::kPlayBgm);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].values[0], 500.0) << "the second time from the given position";
    EXPECT_FLOAT_EQ(static_cast<float>(queued[0].values[3]), 0.0f);
}

TEST_F(KX3AppSound, EffectsCarryTheirRowIntoTheSoundLayer) {
    ASSERT_EQ(m_app.playSe(12, 0.5f, 0.25f, -0.5f, 0.0f, 2, nullptr, 0.0f, nullptr, -1, false), 0);
    const auto plays = queuedSoundCommands(m_sound, FSoundBase::kPlaySe);
    ASSERT_EQ(plays.size(), 1u);
    const std::vector<double>& v = plays[0].values;
    EXPECT_EQ(plays[0].name, "data/se/wav/se12.wav");
    EXPECT_EQ(v[0], 0.0) << "no loop";
    EXPECT_EQ(v[1], 1.0) << "the effects category";
    EXPECT_FLOAT_EQ(static_cast<float>(v[2]), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(v[3]), 0.25f) << "p1: fade-in";
    EXPECT_FLOAT_EQ(static_cast<float>(v[5]), -0.5f) << "p3: pan";
    EXPECT_FLOAT_EQ(static_cast<float>(v[6]), 2.5f) << "p4 of exactly 0 takes the row's default";
    EXPECT_EQ(v[7], 1.0) << "mode - 1: the reverb mode";
    EXPECT_EQ(v[8], 3.0) << "no source";
    // Counted from the end, so the check does not depend on how many values describe the source.
    // For row 12 the last is 31 frames less a tenth: 30.9 / 60 = 0.515 seconds.
    const std::size_t tail = v.size() - 3;
    EXPECT_EQ(v[tail], 7.0) << "the group id caps the instances";
    EXPECT_EQ(v[tail + 1], 1.0) << "flag bit 2 steals";
    EXPECT_NEAR(v[tail + 2], 30.9 / 60.0, 1e-6) << "the frame count as seconds";
    frame();
    EXPECT_TRUE(m_app.isSePlaying(12));
    EXPECT_FALSE(m_app.isSePlaying(10));

    const float position[4] = {1, 2, 3, 1};
    // Mode 0 would be queued as 0 - 1 = -1, but for this row it is raised to 1 first, so 0 is
    // queued.
    ASSERT_EQ(m_app.playSe(11, 1.0f, 0, 0, 0, 0, position, 0.0f, nullptr, 4, false), 0);
    const auto placed = queuedSoundCommands(m_sound, FSoundBase::kPlaySe);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].values[0], 1.0) << "a looping row";
    EXPECT_EQ(placed[0].values[7], 0.0) << "a positional row's mode 0 becomes 1";
    EXPECT_EQ(placed[0].values[8], 0.0) << "a point";
    EXPECT_EQ(placed[0].values[9], 1.0);
    EXPECT_EQ(placed[0].values[14], 15.0) << "the row's radius";
    const std::size_t key = placed[0].values.size() - 5;
    EXPECT_EQ(placed[0].values[key], 4.0) << "owned by the character";
    EXPECT_EQ(placed[0].values[key + 1], 5.0);
    EXPECT_EQ(placed[0].values[placed[0].values.size() - 3], 0xFFFFFFFF) << "group 0: no limit";
    frame();

    // Row 11 with mode 0 again: under 0x200 it is not raised, so -1 is queued where the play above
    // queued 0.
    m_app.setStateFlags(0x200);
    ASSERT_EQ(m_app.playSe(11, 1.0f, 0, 0, 0, 0, nullptr, 0.0f, nullptr, -1, false), 0);
    EXPECT_EQ(queuedSoundCommands(m_sound, FSoundBase::kPlaySe)[0].values[7], -1.0) << "0x200 keeps mode 0";
    frame();
    m_app.setStateFlags(0x4000);
    EXPECT_EQ(m_app.playSe(10, 1.0f, 0, 0, 0, 0, nullptr, 0.0f, nullptr, -1, false), 9) << "0x4000 silences";
    m_app.setStateFlags(0);
    // 0 and 0xFFFF are refused by both calls. 55 merely has no row: playing it fails with 9, but
    // stopping it returns 0.
    for (std::int32_t id : {0, 0xFFFF, 55}) {
        EXPECT_EQ(m_app.playSe(id, 1.0f, 0, 0, 0, 0, nullptr, 0.0f, nullptr, -1, false), 9) << id;
        EXPECT_EQ(m_app.stopSe(id, 0.0f, 0), id == 55 ? 0 : 9);
    }
    // With the last argument true, playSe runs the layer itself before it returns, so no frame()
    // is needed.
    EXPECT_EQ(m_app.playSe(10, 1.0f, 0, 0, 0, 0, nullptr, 0.0f, nullptr, -1, true), 0) << "waits for the start";
    EXPECT_TRUE(queuedSoundCommands(m_sound).empty()) << "the wait ran the play";
    EXPECT_TRUE(m_app.isSePlaying(10));
}

// A speaker has one voice at a time. When owner 3 speaks again, the stop of voice 100 is queued
// ahead of the play of 101, and the new voice takes channel 0 again.
TEST_F(KX3AppSound, AVoiceStopsItsSpeakersLastOneAndTakesAChannel) {
    ASSERT_EQ(m_app.playVoice(100, 3, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false), 0);
    frame();
    EXPECT_EQ(m_app.getVoiceChannel(0).voiceId, 100);
    EXPECT_EQ(m_app.getVoiceChannel(0).owner, 3);
    const auto voices = queuedSoundCommands(m_sound, FSoundBase::kPlaySe);
    ASSERT_EQ(m_app.playVoice(101, 3, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false), 0);
    const auto queued = queuedSoundCommands(m_sound);
    ASSERT_GE(queued.size(), 3u);
    EXPECT_EQ(queued[0].code, FSoundBase::kStopSe);
    EXPECT_EQ(queued[0].name, "data/voice/wav/v100.wav");
    EXPECT_EQ(queued[0].values[0], 0.0) << "at once";
    EXPECT_EQ(queued.back().code, FSoundBase::kPlaySe);
    EXPECT_EQ(queued.back().values[1], 2.0) << "the voice category";
    EXPECT_EQ(m_app.getVoiceChannel(0).voiceId, 101);
    frame();
    EXPECT_TRUE(m_app.isVoicePlaying(101));
    EXPECT_FALSE(m_app.isVoicePlaying(100));

    // Owner -1 is no speaker to keep track of, so the voice plays but channel 1 stays empty.
    ASSERT_EQ(m_app.playVoice(5, -1, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false), 0);
    EXPECT_EQ(m_app.getVoiceChannel(1).voiceId, 0) << "nobody's voice takes no channel";
    m_log.clear();
    EXPECT_EQ(m_app.playVoice(999, 2, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false), 9);
    EXPECT_TRUE(m_log.contains(1, "未定義のボイスを参照しました: 999\n"));
}

// State 1 is an open mouth, 2 a closed one and 0 no voice. The step is the voice's time divided by
// 100 ms: 0.05 falls in step 0, open; 0.15 in step 1, closed; 0.85 in step 8, past the last bit
// and so closed.
TEST_F(KX3AppSound, TheLipTimingClosesTheMouthBetweenItsSteps) {
    ASSERT_EQ(m_app.playVoice(100, 8, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false), 0);
    frame();
    struct Step {
        float time;
        std::int32_t state;
    };
    // Steps of 100 ms: 0 and 2 open; the bit string ends after 8 steps.
    const Step steps[] = {{0.05f, 1}, {0.15f, 2}, {0.25f, 1}, {0.35f, 2}, {0.85f, 2}};
    float time = 0.0f;
    for (const Step& step : steps) {
        // advanceVoiceTimes adds elapsedTime to the channel's time, so it is given the difference
        // from the previous step: 0.05, three times 0.10, then 0.50.
        m_app.elapsedTime = step.time - time;
        m_app.advanceVoiceTimes();
        time = step.time;
        EXPECT_NEAR(m_app.getVoiceChannel(0).time, step.time, 1e-5f);
        EXPECT_EQ(m_app.getCharacterVoiceState(8, true), step.state) << step.time;
    }
    EXPECT_EQ(m_app.getCharacterVoiceState(8, false), 1);
    EXPECT_EQ(m_app.getCharacterVoiceState(9, true), 0) << "someone else";
    EXPECT_EQ(m_app.getCharacterVoiceState(-1, true), 0);
    m_app.stopVoice(100, 0.0f);
    frame(2);
    EXPECT_EQ(m_app.getCharacterVoiceState(8, true), 0) << "ended";
    EXPECT_EQ(m_app.getVoiceChannel(0).voiceId, 0) << "and its channel freed";
}

TEST_F(KX3AppSound, ARandomVoiceChoosesAmongTheFirstPlaces) {
    std::set<std::int32_t> chosen;
    // Enough draws that a possible id is hardly ever missed; the set drops repeats. Both 5 and 0
    // must turn up, since the draw covers the first two places.
    for (int n = 0; n < 200; ++n) {
        m_app.playRandomVoice(4, 5, 0, 7, 0);
        chosen.insert(m_app.getLastRandomVoiceId());
        frame();
    }
    EXPECT_EQ(chosen, (std::set<std::int32_t>{0, 5})) << "place 2 holds 0, so 7 is never reached";
    m_app.setLastRandomVoiceId(-3);
    m_app.playRandomVoice(4, 0, 0, 0, 0);
    EXPECT_EQ(m_app.getLastRandomVoiceId(), -3) << "no ids, nothing happens";
}

TEST_F(KX3AppSound, StoppingEveryoneFreesEveryChannel) {
    for (int owner = 0; owner < 70; ++owner) {
        // Each owner is new, so no voice replaces another: owners 0 to 63 fill the channels and 64
        // to 69 find none, yet playVoice still returns 0. Alternating two voices starts each again
        // every second frame, well within its one second of sound.
        ASSERT_EQ(m_app.playVoice(owner % 2 == 0 ? 100 : 101, owner, 1.0f, 0, 0, 0, 0, nullptr, 0, nullptr, -1, false),
                  0);
        frame();
    }
    EXPECT_TRUE(m_log.contains(1, "setVoiceChannel is not enoght.\n")) << "64 channels";
    for (std::uint32_t n = 0; n < KX3App::kVoiceChannels; ++n) {
        EXPECT_NE(m_app.getVoiceChannel(n).voiceId, 0) << n;
    }
    // -2 stands for every owner. The channels are free as soon as the call returns, without a
    // frame in between.
    m_app.stopCharacterVoice(-2, 0.0f);
    for (std::uint32_t n = 0; n < KX3App::kVoiceChannels; ++n) {
        EXPECT_EQ(m_app.getVoiceChannel(n).voiceId, 0) << n;
        EXPECT_EQ(m_app.getVoiceChannel(n).owner, -1) << n;
    }
}

}  // namespace
