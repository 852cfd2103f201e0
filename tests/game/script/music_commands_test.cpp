// The music command run from assembled scripts on the real sound layer in
// lock step and a real field map: plays with their volume, stops, fades and
// the waits on a stream's state, the map's music heard by its samples, the
// replacement pairs, and the wait of a thread run to completion; and the
// map's music once more on SDL's disk driver in real time.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/field/field_map.h"
#include "game/field/field_script_world.h"
#include "game/script/command_support.h"
#include "game/tables/sound_tables.h"
#include "platform/audio/audio.h"
#include "tests/game/script/script_fixture.h"
#include "tests/support/disk_audio_capture.h"
#include "tools/sound/sound_writer.h"

namespace {

using ScriptTest::ScriptFixture;
using N = std::int64_t;
using S = std::string;

// A file-level counter, since countSleep is a plain function and cannot reach the fixture; SetUp
// zeroes it for each test.
std::uint32_t g_sleeps = 0;
// Stands in for the real sleep and returns at once, so a poll of thousands of sleeps costs the
// test no waiting time.
void countSleep(std::uint32_t) { ++g_sleeps; }

// The level of the left side's loudest sample.
double peak(const std::vector<std::int16_t>& stereo) {
    double value = 0.0;
    // Samples are interleaved left, right, so steps of two stay on the left. An empty buffer gives
    // 0.
    for (std::size_t n = 0; n < stereo.size(); n += 2) {
        value = std::max(value, std::fabs(stereo[n] / 32768.0));
    }
    return value;
}

// Rising zero crossings of the left side over the whole buffer: the frequency.
double frequency(const std::vector<std::int16_t>& stereo) {
    int crossings = 0;
    for (std::size_t n = 2; n < stereo.size(); n += 2) {
        crossings += stereo[n - 2] < 0 && stereo[n] >= 0 ? 1 : 0;
    }
    // Half the sample count is the number of frames, at 48000 a second: 88 crossings in 19200
    // frames give 220 Hz.
    return crossings * 48000.0 / static_cast<double>(stereo.size() / 2);
}

class MusicCommandsTest : public ScriptFixture {
protected:
    // The table files and waves are written before the table objects are constructed and the sound
    // starts. The script world comes last, as it is built from the field map, which in turn needs
    // the application.
    void SetUp() override {
        ScriptFixture::SetUp();
        soundMixSettings().reset();
        writeTable("t_bgm", {row("bgm", {{"id", N{101}}, {"fileName", S("town")}, {"volumeScale", 1.0}}),
                             row("bgm", {{"id", N{102}}, {"fileName", S("field")}, {"volumeScale", 1.0}}),
                             row("bgm", {{"id", N{103}}, {"fileName", S("night")}, {"volumeScale", 1.0}})});
        // This row gives the map its music 101, the id the tests expect mode 7 to log.
        writeTable("t_mapbgm", {row("MapBgmTableData", {{"mapNumber", N{101000}}, {"bgmId", N{101}}})});
        // 220 Hz is the pitch both tests of the map's music look for in the samples.
        music("town", 220.0);
        music("field", 440.0);
        music("night", 330.0);
        m_app.getTables().bgm = new BgmTable();
        m_app.getTables().mapBgm = new MapBgmTable();
        startSound();
        // A failed ASSERT in music() or startSound() returns from that helper alone, so SetUp has
        // to stop itself here. TearDown still runs then, with m_world null and m_field empty.
        if (HasFatalFailure()) {
            return;
        }
        m_app.m_soundManager = &m_sound;
        m_app.setCurrentMapName("c0100");
        m_app.getLogConsole().forwardTo(&m_log);
        m_field = std::make_unique<FieldMap>(0, &m_app);
        m_world = createFieldScriptWorld(*m_field);
        installFieldScriptWorld(m_world);
        g_sleeps = 0;
        ScriptCommands::setMusicPollSleep(countSleep);
    }
    // Undoes SetUp from the outside in: the world goes before the field map it was built from, and
    // the application lets go of m_sound before the sound layer is terminated.
    void TearDown() override {
        ScriptCommands::setMusicPollSleep(nullptr);
        releaseFieldScriptWorld(m_world);
        m_field.reset();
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
    static void music(const std::string& name, double hertz) {
        std::filesystem::create_directories("data/bgm/wav");
        SoundTool::WavSpec spec;
        spec.channels = 2;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(hertz, 48000, 96000, 2, 0.5);
        ASSERT_TRUE(SoundTool::writeFile("data/bgm/wav/" + name + ".wav", SoundTool::writeWav(spec)));
    }
    // Starts the lines as a fresh script on the same thread, dropping any wait the previous run
    // was left in. The streams and the field's music state carry over, so successive runs build on
    // each other. Variable 63 is cleared before the start because the commands up to the first
    // wait run within it.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script music\n.function Main\nMain:\n" + lines + "\n  end\n"));
        m_script.setVar(63, 0);
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    std::vector<std::int16_t> mix(float seconds) {
        std::vector<std::int16_t> all;
        const float step = 1.0f / 60.0f;
        // The half step absorbs the rounding of the summed floats: 0.3 s gives 18 steps of 1/60 s,
        // not 17 or 19.
        for (float t = 0.0f; t + step / 2 < seconds; t += step) {
            std::vector<std::int16_t> out(std::size_t{m_sound.lockStepFrames(step)} * 2);
            m_sound.advanceLockStep(step, out.data());
            all.insert(all.end(), out.begin(), out.end());
        }
        return all;
    }
    // The tests read 0 as stopped, 1 as playing and 2 as fading out.
    std::int32_t state(std::uint32_t stream) { return m_sound.getBgmState(stream, nullptr); }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    FSound m_sound;
    std::unique_ptr<FieldMap> m_field;
    FieldScriptWorld* m_world = nullptr;
};

TEST_F(MusicCommandsTest, EveryModeConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "bgm 0 101 1.0 500 0 0", "bgm 1 -500 0", "bgm 2 1", "bgm 3 0.5 1000 0", "bgm 4 102 0.8 500 0.0 1",
        "bgm 5 101 103", "bgm 5 1 1", "bgm 6 103", "bgm 6 1", "bgm 7", "bgm 8 300 1", "bgm 9 1", "bgm 10",
        "bgm 255",
    };
    // The operands must be read in full whether or not there is a field map to act on; otherwise
    // the script would go on at the wrong byte and miss the sentinel.
    for (bool withField : {true, false}) {
        if (withField) {
            installFieldScriptWorld(m_world);
        } else {
            setFieldMap(nullptr);
        }
        for (const std::string& command : commands) {
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
            (void)m_app.stopBgm(0.0f, 0, 0);
            (void)m_app.stopBgm(0.0f, 1, 0);
            // Lets the stops take effect, so that a wait among the next commands does not meet
            // sound left by this one.
            mix(0.05f);
        }
    }
    // The second pass ended without a field map; the cut commands below run with it again.
    installFieldScriptWorld(m_world);
    const ScriptTool::Bytes first =
        assembled(".function Main\nMain:\n  bgm 0 101 1.0 -500 100 1\n  bgm 4 102 0.8 500 0.0 1\n  bgm 5 1 1\n"
                  "  bgm 7\n  bgm 9 0\n  bgm 12\n  end\n");
    EXPECT_EQ(assembled(ScriptTool::disassemble(first)), first);
    for (const char* cut : {"bgm 0 101 1.0 500 0 0", "bgm 4 102 0.8 500 0.0 1", "bgm 5 101 103"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
        EXPECT_EQ(state(0), 0) << cut;
    }
}

TEST_F(MusicCommandsTest, PlaysAtMostFullVolumeStopsAndWaits) {
    run("  bgm 0 101 1.0 0 0 0");
    // The reference level for the next play: the tones are written with the same amplitude and
    // volume scale, so their peaks can be compared.
    const double full = peak(mix(0.3f));
    EXPECT_GT(full, 0.2);
    run("  bgm 1 0 0");
    mix(0.1f);
    EXPECT_EQ(state(0), 0);

    run("  bgm 0 102 1.5 0 0 0");
    EXPECT_NEAR(peak(mix(0.3f)), full, 0.02) << "1.5 plays at 1.0";
    run("  bgm 1 0 0");
    mix(0.1f);
    // A negative volume is silent, yet the stream counts as playing, which the waits below depend
    // on.
    run("  bgm 0 103 -0.2 0 0 0");
    EXPECT_LT(peak(mix(0.3f)), 0.01);
    EXPECT_NE(state(0), 0);

    // Mode 2 waits while the stream sounds at all; mode 9 only while it fades.
    run("  bgm 2 0\n  set_int_var 63 [ 1 ]");
    EXPECT_TRUE(m_thread.isRunning());
    run("  bgm 9 0\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    run("  bgm 1 2000 0");
    mix(0.05f);
    ASSERT_EQ(state(0), 2);
    run("  bgm 9 0\n  set_int_var 63 [ 1 ]");
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 0) << "fading: mode 9 waits";
    // Longer than the 2 s fade. The wait is tested again only when the thread updates, hence the
    // update that follows.
    mix(2.5f);
    m_thread.update(1.0f / 60.0f);
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(g_sleeps, 0u) << "an ordinary thread waits frame by frame";
}

TEST_F(MusicCommandsTest, ModeEightStopsOnlyAFadingStream) {
    run("  bgm 0 101 1.0 0 0 1");
    mix(0.1f);
    run("  bgm 8 0 1");
    mix(0.1f);
    EXPECT_EQ(state(1), 1) << "not fading: kept";
    run("  bgm 1 5000 1");
    mix(0.1f);
    ASSERT_EQ(state(1), 2);
    // Only about 0.2 s of the 5 s fade has been mixed, so a stopped stream here is the work of
    // mode 8 and not the fade's own end.
    run("  bgm 8 0 1");
    mix(0.1f);
    EXPECT_EQ(state(1), 0);
}

TEST_F(MusicCommandsTest, TheMapsMusicIsHeard) {
    run("  bgm 7");
    EXPECT_TRUE(logged(2, "playMapBgm():[id=101][stream0]"));
    const std::vector<std::int16_t> town = mix(0.5f);
    // Drops the first 9600 samples, 4800 frames or 0.1 s. The 0.4 s left makes one miscounted
    // crossing worth 2.5 Hz, within the tolerance.
    EXPECT_NEAR(frequency(std::vector<std::int16_t>(town.begin() + 9600, town.end())), 220.0, 5.0);

    // The event music on stream 1, replaced by its pair.
    run("  bgm 5 102 103\n  bgm 4 102 1.0 0 0.0 1");
    EXPECT_TRUE(logged(2, "playMapBgm():[id=103][stream1]"));
    EXPECT_EQ(m_app.getCurrentBgmId(1), 103);
    // The override wins over the event music; mode 6 plays nothing itself.
    m_log.clear();
    run("  bgm 5 1 1\n  bgm 6 101");
    EXPECT_FALSE(logged(2, "playMapBgm()"));
    run("  bgm 7");
    EXPECT_TRUE(logged(2, "playMapBgm():[id=101][stream1]"));
}

TEST_F(MusicCommandsTest, ReplacementPairsFillAndFree) {
    std::string lines;
    // One more than the eight pairs the field holds: 208 to 308 must be dropped without
    // overwriting an earlier pair.
    for (int n = 0; n < 9; ++n) {
        lines += "  bgm 5 " + std::to_string(200 + n) + " " + std::to_string(300 + n) + "\n";
    }
    run(lines);
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(m_field->m_bgmPairs[n].from, 200 + n);
        EXPECT_EQ(m_field->m_bgmPairs[n].to, 300 + n);
    }
    // The ninth found no free pair.
    run("  bgm 5 1 1");
    for (const FieldMap::BgmPair& pair : m_field->m_bgmPairs) {
        EXPECT_EQ(pair.from, 1);
        EXPECT_EQ(pair.to, 1);
    }
}

TEST_F(MusicCommandsTest, AThreadRunToCompletionPollsAtMostThreeSeconds) {
    // Loaded without run(), which would start it on the frame-by-frame thread instead of to
    // completion.
    ASSERT_TRUE(loadSource(m_script, ".script music\n.function Main\nMain:\n  bgm 9 0\n  set_int_var 63 [ 1 ]\n  end\n"));
    // Not fading: no poll.
    m_script.setVar(63, 0);
    ASSERT_TRUE(runScriptFunction(&m_script, "Main", 0xFFFF));
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(g_sleeps, 0u);
    // A fade the lock step never advances: 3000 sleeps of 1 ms, then on.
    (void)m_app.playBgm(101, 1.0f, 0.0f, 0, 0, false, 1.0f);
    mix(0.1f);
    (void)m_app.stopBgm(5.0f, 0, 0);
    mix(0.05f);
    ASSERT_EQ(state(0), 2);
    m_script.setVar(63, 0);
    ASSERT_TRUE(runScriptFunction(&m_script, "Main", 0xFFFF));
    EXPECT_EQ(m_script.getVar(63), 1);
    // The 5 s fade outlasts the limit and nothing mixes meanwhile, so the stream is still fading
    // when the script moves on.
    EXPECT_EQ(g_sleeps, 3000u);
}

// The same sound layer playing on SDL's disk driver in real time, as a
// player hears it.
class MusicOnTheDiskDriver : public MusicCommandsTest {
protected:
    void startSound() override {
        // Created before init() so that the sound layer opens the disk driver, which the check
        // below confirms. Lock step stays off, so the device mixes by itself.
        m_capture = std::make_unique<ZizuzTest::DiskAudioCapture>("bgm_disk");
        ASSERT_EQ(m_sound.init(), 0);
        ASSERT_STREQ(Platform::Audio::getDriverName(m_sound.getEngine()), "disk");
    }
    void TearDown() override {
        // The sound layer is shut down here first; the capture goes after it.
        MusicCommandsTest::TearDown();
        m_capture.reset();
    }

    std::unique_ptr<ZizuzTest::DiskAudioCapture> m_capture;
};

TEST_F(MusicOnTheDiskDriver, TheMapsMusicIsHeard) {
    run("  bgm 7");
    EXPECT_TRUE(logged(2, "playMapBgm():[id=101][stream0]"));
    // Half a second of the device's frames (a slow machine mixes less than
    // the wall clock's worth).
    const std::uint64_t start = Platform::Audio::getMixedFrames(m_sound.getEngine());
    // Bounds the loop if the device stops mixing.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Platform::Audio::getMixedFrames(m_sound.getEngine()) < start + 24000 &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Ends the output before the captured samples are read.
    EXPECT_EQ(m_sound.terminate(), 0);
    const std::vector<std::int16_t> out = m_capture->samples();
    std::size_t first = 0;
    // Finds the first frame that is clearly not silence, as the capture also holds what was mixed
    // before the music began.
    while (2 * first < out.size() && std::abs(out[2 * first]) < 300) {
        ++first;
    }
    // The window below ends 12000 frames after the first sound, so this check must pass before the
    // iterators are formed. With no sound at all, first reaches the end and it fails.
    ASSERT_LT(first + 14400, out.size() / 2) << "the town's music sounds";
    const auto at = out.begin() + static_cast<std::ptrdiff_t>(2 * (first + 2400));
    // 9600 frames are 0.2 s, or 44 crossings at 220 Hz; one crossing more or less is 5 Hz, just
    // the tolerance.
    EXPECT_NEAR(frequency(std::vector<std::int16_t>(at, at + 2 * 9600)), 220.0, 5.0);
}

}  // namespace
