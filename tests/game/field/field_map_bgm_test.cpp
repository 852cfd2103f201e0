// The map's background music on the real sound layer in lock step: the
// choice through the forced id, the default and the map BGM table, the
// replacement pairs and each log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/sound/sound.h"
#include "framework/sound/sound_mix_settings.h"
#include "game/field/field_map.h"
#include "game/tables/sound_tables.h"
#include "tests/game/tables/table_fixture.h"
#include "tests/support/sound_command_reader.h"
#include "tools/sound/sound_writer.h"

namespace {

using N = std::int64_t;
using S = std::string;
using TableTest::row;

class FieldMapBgm : public TableTest::TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        soundMixSettings().reset();
        writeRows("t_bgm", {row("bgm", {{"id", N{101}}, {"fileName", S("town")}, {"volumeScale", 1.0}}),
                            row("bgm", {{"id", N{3100}}, {"fileName", S("boss")}, {"volumeScale", 1.0}}),
                            row("bgm", {{"id", N{77}}, {"fileName", S("other")}, {"volumeScale", 1.0}})});
        // c0100 is map number 101000: a row barred by flag 50, then one for it.
        writeRows("t_mapbgm",
                  {row("MapBgmTableData", {{"mapNumber", N{101000}}, {"bgmId", N{3100}}, {"excludingFlag", N{50}}}),
                   row("MapBgmTableData", {{"mapNumber", N{101000}}, {"bgmId", N{101}}})});
        for (const char* name : {"town", "boss", "other"}) {
            music(std::string("data/bgm/wav/") + name + ".wav");
        }
        m_app.getTables().bgm = new BgmTable();
        m_app.getTables().mapBgm = new MapBgmTable();
        m_sound.setLockStep(true);
        ASSERT_EQ(m_sound.init(), 0);
        m_app.m_soundManager = &m_sound;
        m_app.setCurrentMapName("c0100");
        m_app.getLogConsole().forwardTo(&m_log);
    }
    void TearDown() override {
        m_app.m_soundManager = nullptr;
        m_sound.terminate();
        m_app.getTables().destroy();
        soundMixSettings().reset();
        TableFixture::TearDown();
    }
    static void music(const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SoundTool::WavSpec spec;
        spec.channels = 2;
        spec.rate = 48000;
        spec.samples = SoundTool::tone(220.0, 48000, 9600, 2, 0.3);
        ASSERT_TRUE(SoundTool::writeFile(path, SoundTool::writeWav(spec)));
    }
    // The piece the last play command of the frame queued ("" none).
    std::string played() {
        std::string name;
        for (const QueuedSoundCommand& command : queuedSoundCommands(m_sound, FSoundBase::kPlayBgm)) {
            name = command.name;
        }
        m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        return name;
    }
    bool stopped() {
        const bool any = !queuedSoundCommands(m_sound, FSoundBase::kStopBgm).empty();
        m_sound.advanceLockStep(1.0f / 30.0f, nullptr);
        return any;
    }
    FSound m_sound;
    FieldMap m_field{0, &m_app};
};

TEST_F(FieldMapBgm, TheMapsRowThenReplacementsAndStops) {
    EXPECT_EQ(KX3App::getMapNumber("c0100"), 101000);
    EXPECT_EQ(KX3App::getMapNumber("title02"), 0);
    // Forced 1 and default 1: the table's first allowed row for 101000.
    m_app.setFlag(50);
    m_field.playMapBgm(0);
    EXPECT_EQ(played(), "data/bgm/wav/town.wav");
    EXPECT_TRUE(m_log.contains(2, "playMapBgm():[id=101][stream0]"));
    EXPECT_EQ(m_app.getCurrentBgmId(0), 101);

    // {3100, 2}: the boss piece becomes a stop with a second's fade.
    m_app.resetFlag(50);
    m_field.setBgmReplacement(3100, 2);
    m_field.setBgmReplacement(3100, 77);  // a second pair of the same id never applies
    m_log.clear();
    m_field.playMapBgm(1);
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(m_log.contains(2, "playMapBgm():BGM_Stop"));

    // Eight pairs taken: a ninth is ignored; {1, 1} frees them all.
    for (std::uint16_t n = 0; n < 6; ++n) {
        m_field.setBgmReplacement(static_cast<std::uint16_t>(500 + n), 77);
    }
    m_field.setBgmReplacement(101, 77);
    m_field.setMapBgm(101);
    EXPECT_EQ(m_field.chooseMapBgm(), 101) << "the ninth pair was not stored";
    m_field.setBgmReplacement(1, 1);
    m_field.setMapBgm(3100);
    EXPECT_EQ(m_field.chooseMapBgm(), 3100) << "no pair left";
    m_field.playMapBgm(1);
    EXPECT_EQ(played(), "data/bgm/wav/boss.wav");

    // A map without a row: none, stopped at once.
    m_field.setMapBgm(1);
    m_app.setCurrentMapName("r0900");
    m_log.clear();
    m_field.playMapBgm(0);
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(m_log.contains(2, "playMapBgm():BGM_None"));
    // The entry's default comes before the table.
    m_field.setMapBgmParams(77, 1.0f, 0.0f, 0.0f, 1);
    m_field.playMapBgm(0);
    EXPECT_EQ(played(), "data/bgm/wav/other.wav");
    EXPECT_EQ(m_field.m_lastBgmStream, 1);
}

}  // namespace
