/*
 * The tests write sound tables to disk, load them and check how ids, labels, flags and playing
 * time are turned into a file path, a voice, a speaking state or a map's music. Each table object
 * reads its file when constructed, so the rows must be written first. Flags set on the shared
 * m_app are looked up at the time of the call, so one table object gives different answers as they
 * change. The music paths depend in the same way on which files exist on disk.
 */
#include <filesystem>
#include <fstream>

#include "framework/core/packed_file.h"
#include "game/tables/sound_tables.h"
#include "tests/game/tables/table_fixture.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;
using TblTool::Bytes;

TEST_F(TableFixture, BgmPathLooksOnlyAtTheDisk) {
    writeRows("t_bgm", {row("bgm", {{"id", N{1}}, {"fileName", S("ed7000")}, {"volumeScale", 0.5}}),
                        row("bgm", {{"id", N{2}}, {"fileName", S("ed7001")}})});
    BgmTable table;
    ASSERT_NE(table.find(1), nullptr);
    EXPECT_FLOAT_EQ(table.find(1)->volumeScale, 0.5f);

    // The ".opus" only inside a mounted package: the ".wav" path.
    const PkgTool::Bytes archive = PkgTool::writePackage({{"ed7000.opus", {1, 2, 3}, PkgTool::Method::Stored}});
    ASSERT_TRUE(PkgTool::writeFileBytes("music.pkg", archive));
    // The package is mounted before the path is asked for, so the result below shows that its
    // content does not count.
    ASSERT_NE(mountPackedFile("music.pkg", 0, false, false), nullptr);
    EXPECT_STREQ(table.find(1)->getPath(), "data/bgm/wav/ed7000.wav");

    // The same record now gives another path, so the choice is made on each call and not stored at
    // load. The file's presence is enough; its content is not audio.
    std::filesystem::create_directories("data/bgm/opus");
    std::ofstream("data/bgm/opus/ed7000.opus") << "x";
    const char* first = table.find(1)->getPath();
    EXPECT_STREQ(first, "data/bgm/opus/ed7000.opus");
    // One shared buffer: the next call overwrites the first text.
    const char* second = table.find(2)->getPath();
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "data/bgm/wav/ed7001.wav");
    // The mount does not belong to the table object, so it has to be removed explicitly.
    deleteMountedPackages();
}

TEST_F(TableFixture, SeAndVoiceTables) {
    auto se = [](int id, const S& label) {
        // The file name is built from the id, so id 10 leads to se10. The time value 65535 checks
        // that the field is not read back as -1.
        return row("se", {{"id", N{id}}, {"label", label}, {"fileName", S("se") + std::to_string(id)}, {"flags", N{3}},
                          {"timeValue", N{65535}}, {"distance", 12.5}});
    };
    writeRows("t_se", {se(10, "hit"), se(11, "hit"), se(12, "door")});
    writeRows("t_voice", {row("voice", {{"id", N{-5}}, {"label", S("v")}, {"fileName", S("v001")}, {"extraText", S("extra")}}),
                          row("voice", {{"id", N{6}}, {"fileName", S("v002")}})});
    // The argument selects the source: 0 loads t_se and 1 loads t_voice, with the same record type
    // for both.
    SeTable effects(0);
    SeTable voices(1);
    // Two rows carry the label hit, and the first in file order wins.
    EXPECT_EQ(effects.findIdByLabel("hit", true), 10);
    // A miss gives 0xFFFF. The second argument decides whether it is also logged.
    EXPECT_EQ(effects.findIdByLabel("nothing", false), 0xFFFF);
    EXPECT_FALSE(logged(1, "nothing"));
    EXPECT_EQ(effects.findIdByLabel("none", true), 0xFFFF);
    EXPECT_TRUE(logged(1, "SEラベル \"none\" は t_se.csv に見つかりません。\n"));
    const SeTableData* hit = effects.find(10);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->voiceMarker, 0);
    EXPECT_EQ(hit->timeValue, 65535);
    EXPECT_FLOAT_EQ(hit->distance, 12.5f);
    EXPECT_STREQ(hit->extraText.c_str(), "");
    EXPECT_STREQ(hit->getPath(), "data/se/wav/se10.wav");
    EXPECT_EQ(effects.findIdByLabel(hit->label.c_str(), false), 10);

    // Ids are kept in 16 bits, so the row's -5 is found as 0x10000 - 5 = 0xFFFB.
    const SeTableData* voice = voices.find(0xFFFB);
    ASSERT_NE(voice, nullptr);
    EXPECT_EQ(voice->voiceMarker, 1);
    EXPECT_STREQ(voice->extraText.c_str(), "extra");
    EXPECT_STREQ(voice->getPath(), "data/voice/wav/v001.wav");
    // A row without a label gets an empty text rather than a null pointer.
    EXPECT_EQ(voices.find(6)->label.c_str()[0], '\0');
}

TEST_F(TableFixture, ReverbVoiceTimingReplaceAndMapBgm) {
    TblTool::NamedValues preset = {{"id", N{4}}};
    for (int i = 0; i < 13; ++i) {
        // Parameter i holds 100 + i, so a shifted field would show; the last one, 12, must be 112.
        preset.push_back({"param" + std::to_string(i), N{i + 100}});
    }
    writeRows("t_reverb", {row("preset", preset)});
    ReverbPresetTable reverb;
    ASSERT_NE(reverb.find(4), nullptr);
    EXPECT_EQ(reverb.find(4)->params[12], 112u);
    EXPECT_STREQ(reverb.find(4)->fileName.c_str(), "");

    Bytes bits16(16, 0);
    bits16[0] = 0x05;  // intervals 0 and 2
    bits16[15] = 0xFF;
    writeRows("t_vctiming", {row("VoiceTimingInfo", {{"interval", N{100}}, {"stride", N{16}}}),
                             row("VoiceTiming", {{"voiceId", N{7}}, {"byteCount", N{20}}, {"bits", bits16}}),
                             row("VoiceTiming", {{"voiceId", N{8}}, {"byteCount", N{2}}, {"bits", bits16}}),
                             row("VoiceTiming", {{"voiceId", N{9}}, {"byteCount", N{0}}, {"bits", bits16}})});
    VoiceTimingTable timing;
    EXPECT_EQ(timing.m_interval, 100);
    const VoiceTimingTable::Record* seven = timing.find(7);
    ASSERT_NE(seven, nullptr);
    ASSERT_NE(seven->bits, nullptr);
    // Voice 7 claims 20 bytes but the stride supplies only 16. The record keeps the claimed size,
    // and the 4 bytes beyond the row's data read as 0.
    EXPECT_EQ(seven->byteCount, 20);
    EXPECT_EQ(seven->bits[15], 0xFF);
    for (int i = 16; i < 20; ++i) {
        EXPECT_EQ(seven->bits[i], 0) << i;
    }
    // With an interval of 100 milliseconds, 0.05 s falls in interval 0, 0.15 s in 1 and 0.25 s in
    // 2. Bits count from the lowest, so 0x05 means speaking, silent, speaking.
    EXPECT_TRUE(timing.isSpeaking(*seven, 0.05f));
    EXPECT_FALSE(timing.isSpeaking(*seven, 0.15f));
    EXPECT_TRUE(timing.isSpeaking(*seven, 0.25f));
    // 100 s is interval 1000, past the 20 * 8 = 160 bits of the record, and counts as silent.
    EXPECT_FALSE(timing.isSpeaking(*seven, 100.0f));
    // The next row starts after the whole stride even when fewer bytes were kept.
    ASSERT_NE(timing.find(8), nullptr);
    EXPECT_EQ(timing.find(8)->bits[0], 0x05);
    ASSERT_NE(timing.find(9), nullptr);
    // A byte count of 0 still gives a record, but its bits pointer is null.
    EXPECT_EQ(timing.find(9)->bits, nullptr);

    writeRows("t_voicereplace", {row("ReplaceVoiceData", {{"voiceA", N{1}}, {"voiceB", N{2}}, {"flagA", N{0}}, {"flagB", N{30}}}),
                                 row("ReplaceVoiceData", {{"voiceA", N{3}}, {"voiceB", N{4}}, {"flagA", N{31}}})});
    // Flag 0 is set so that a row with flagA 0 would be replaced if 0 were treated as a real flag.
    // It means no replacement, so voice 1 stays 1.
    m_app.setFlag(0);
    ReplaceVoiceTable replace;
    EXPECT_EQ(replace.replace(1), 1);
    EXPECT_EQ(replace.replace(2), 2);
    // Each direction has its own flag: flagB turns voice B into A, flagA turns voice A into B.
    m_app.setFlag(30);
    EXPECT_EQ(replace.replace(2), 1);
    EXPECT_EQ(replace.replace(3), 3);
    m_app.setFlag(31);
    EXPECT_EQ(replace.replace(3), 4);
    EXPECT_EQ(replace.replace(99), 99);

    // The first row whose conditions hold wins, so the row without conditions must come last as
    // the fallback. With no flag set it is 51, with flag 60 it is 50, and with only flag 61 it is
    // 52.
    writeRows("t_mapbgm", {row("MapBgmTableData", {{"mapNumber", N{1000}}, {"bgmId", N{50}}, {"requiredFlag", N{60}}}),
                           row("MapBgmTableData", {{"mapNumber", N{1000}}, {"bgmId", N{51}}, {"excludingFlag", N{61}}}),
                           row("MapBgmTableData", {{"mapNumber", N{1000}}, {"bgmId", N{52}}})});
    MapBgmTable maps;
    EXPECT_EQ(maps.getBgm(1000), 51);
    m_app.setFlag(60);
    EXPECT_EQ(maps.getBgm(1000), 50);
    m_app.resetFlag(60);
    m_app.setFlag(61);
    EXPECT_EQ(maps.getBgm(1000), 52);
    // A map without rows gives 0.
    EXPECT_EQ(maps.getBgm(7), 0);
}

TEST_F(TableFixture, ReplaceVoiceIsExactAndPerKind) {
    TblTool::Row longer = row("ReplaceVoiceData", {{"voiceA", N{1}}, {"voiceB", N{2}}, {"flagA", N{5}}});
    longer.kind = "ReplaceVoiceDataX";
    TblTool::Table t;
    t.rows = {longer, row("ReplaceVoiceData", {{"voiceA", N{3}}, {"voiceB", N{4}}, {"flagA", N{5}}})};
    writeTable("t_voicereplace", t);
    // The flag satisfies both rows, so only the kind name can keep voice 1 from being replaced.
    m_app.setFlag(5);
    {
        ReplaceVoiceTable table;
        EXPECT_EQ(table.replace(1), 1);
        EXPECT_EQ(table.replace(3), 4);
    }
    // Kind count 0: the per-kind table is empty.
    t.computedKinds = false;
    // The rows are still in the file, but no kind entry announces them.
    writeTable("t_voicereplace", t);
    ReplaceVoiceTable empty;
    EXPECT_EQ(empty.m_records.count(), 0u);
    // An empty table hands the id back unchanged.
    EXPECT_EQ(empty.replace(3), 3);
}

}  // namespace
