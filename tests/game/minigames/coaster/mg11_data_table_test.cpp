// The coaster ride's table "t_mg11" from tools/tbl and from rows built byte
// by byte: every kind's fields in their order, empty strings, rows of other
// kinds between, surplus rows, a row short of its fields, a file without
// targets, and texts that outlive the file image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/minigames/coaster/mg11_data_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// Gives nearly every field a value of its own, so that two fields read in the wrong order show up.
// The script name is derived from the model: "em_bat" gets "ani_em_bat". rotation0, rotation2 and
// targetPos1 are not named here, and the tests do not check them.
TblTool::Row target(const S& model, N id, N hitPoints, N points) {
    return row("MG11MonsData", {{"modelName", model}, {"charaId", id}, {"aniScript", S{"ani_" + model}},
                                {"startPos0", 1.5}, {"startPos1", -2.0}, {"startPos2", 3.25}, {"rotation1", 90.0},
                                {"motionKind", N{5}}, {"speed", 2.0}, {"targetPos0", 10.0}, {"targetPos2", -4.0},
                                {"scale", 1.25}, {"hitPoints", hitPoints}, {"points", points}});
}

// The kind is a parameter because the main and the event timeline have the same fields. appearTime
// follows the row's time, so a row at 0.0 appears at 0.5. The sound id 35766 is above 32767 and
// fits 16 bits only as an unsigned value.
TblTool::Row time(const S& kind, double at, N type, const S& object = "", N target = 0) {
    return row(kind, {{"time", at}, {"type", type}, {"passScore", N{7000}}, {"soundId", N{35766}},
                      {"targetCharaId", target}, {"appearTime", at + 0.5}, {"leaveTime", -1.0},
                      {"objectName", object}, {"animSpeed", 1.5}, {"playSpeed", 0.75}, {"speedTime", 2.0}});
}

// Of the reserved values only the last is given. Being negative, it shows both that the fields
// before it were read at their right size and that the sign is kept.
TblTool::Row rider(N id, double height, N voice) {
    return row("MG11Chara", {{"charaId", id}, {"cameraHeight", height}, {"voiceId", voice}, {"reserved3", N{-5}}});
}

TblTool::Row text(N id, const S& value) { return row("MG11Text", {{"id", id}, {"text", value}}); }

// The kinds are mixed so that each needs its own running index: nine rows, of which eight belong
// to this table. The MG08Card row is of a foreign kind and must be stepped over without being
// counted.
TEST_F(TableFixture, Mg11TableReadsEveryKindInFileOrder) {
    writeRows("t_mg11", {target("em_bat", 4103, 2, 300), time("MG11Time", 0.0, 1, "", 4103),
                         text(623, "Ready?"), time("MG11EVTime", 4.5, 2, "O_GATE01"),
                         rider(1, 1.6, 41), row("MG08Card", {{"id", N{3}}}), target("em_big", 4172, 5, 900),
                         time("MG11Time", 20.0, 3), rider(2, 1.4, 42)});
    // The constructor reads the file, so the rows must be written before this line.
    Mg11DataTable table;
    // The counts are asserted, not just expected, because the lines below index into the arrays.
    ASSERT_EQ(table.targetCount, 2);
    ASSERT_EQ(table.mainTimeCount, 2);
    ASSERT_EQ(table.eventTimeCount, 1);
    ASSERT_EQ(table.charaCount, 2);
    ASSERT_EQ(table.textCount, 1);
    const MG11MonsData& bat = table.targets[0];
    EXPECT_STREQ(bat.modelName, "em_bat");
    EXPECT_EQ(bat.charaId, 4103);
    EXPECT_STREQ(bat.aniScript, "ani_em_bat");
    EXPECT_FLOAT_EQ(bat.startPos[0], 1.5f);
    EXPECT_FLOAT_EQ(bat.startPos[1], -2.0f);
    EXPECT_FLOAT_EQ(bat.startPos[2], 3.25f);
    EXPECT_FLOAT_EQ(bat.rotation[1], 90.0f);
    EXPECT_EQ(bat.motionKind, 5);
    EXPECT_FLOAT_EQ(bat.speed, 2.0f);
    EXPECT_FLOAT_EQ(bat.targetPos[0], 10.0f);
    EXPECT_FLOAT_EQ(bat.targetPos[2], -4.0f);
    EXPECT_FLOAT_EQ(bat.scale, 1.25f);
    EXPECT_EQ(bat.hitPoints, 2);
    EXPECT_EQ(bat.points, 300);
    // The row of another kind between them leaves the next target whole.
    EXPECT_STREQ(table.targets[1].modelName, "em_big");
    EXPECT_EQ(table.targets[1].charaId, 4172);
    EXPECT_EQ(table.targets[1].points, 900);
    const MG11Time& first = table.mainTimeline[0];
    EXPECT_FLOAT_EQ(first.time, 0.0f);
    EXPECT_EQ(first.type, 1);
    EXPECT_EQ(first.passScore, 7000);
    EXPECT_EQ(first.targetCharaId, 4103);
    EXPECT_FLOAT_EQ(first.appearTime, 0.5f);
    EXPECT_FLOAT_EQ(first.leaveTime, -1.0f);
    // An empty object name, and the fields after it read past its NUL.
    EXPECT_STREQ(first.objectName, "");
    EXPECT_FLOAT_EQ(first.animSpeed, 1.5f);
    EXPECT_FLOAT_EQ(first.playSpeed, 0.75f);
    EXPECT_FLOAT_EQ(first.speedTime, 2.0f);
    // Second main-timeline row although an event row and others lie between: each array keeps the
    // file order of its own kind.
    EXPECT_EQ(table.mainTimeline[1].type, 3);
    EXPECT_STREQ(table.eventTimeline[0].objectName, "O_GATE01");
    EXPECT_FLOAT_EQ(table.eventTimeline[0].time, 4.5f);
    EXPECT_EQ(table.characters[0].charaId, 1);
    EXPECT_FLOAT_EQ(table.characters[0].cameraHeight, 1.6f);
    EXPECT_EQ(table.characters[0].voiceId, 41);
    EXPECT_EQ(table.characters[0].reserved[3], -5);
    EXPECT_EQ(table.characters[1].voiceId, 42);
    EXPECT_EQ(table.texts[0].id, 623);
    // The texts are copies: they outlive the file image.
    table.releaseBuffer();
    EXPECT_STREQ(table.texts[0].text.text(), "Ready?");
}

// The layouts as the file holds them, written field by field: the target's
// 51 bytes from its second string's NUL on, the timeline's 20 bytes before
// its string and 12 after.
TEST_F(TableFixture, Mg11TableReadsRowsBuiltByteByByte) {
    // Built without the field names, so this fixes the byte layout itself. A string takes its
    // characters and a NUL with no padding, so the fields behind it start at an offset that
    // depends on its length and must be read one after another.
    TblTool::RowBuilder mons;
    mons.str("em_gargoyle").i16(4173).str("");
    // Three floats of start position, then three of rotation.
    for (float v : {1.0f, 2.0f, 3.0f, 0.0f, 45.0f, 0.0f}) {
        mons.f32(v);
    }
    // motionKind, speed, the three target coordinates, scale, hit points, points. The negative
    // points check that the field is signed.
    mons.i16(6).f32(3.5f).f32(-1.0f).f32(0.0f).f32(8.0f).f32(0.5f).i16(3).i16(-200);
    // The 51 are 1 for the NUL of the empty string, 24 for six floats, 2 for motionKind, 4 for
    // speed, 12 for the target position, 4 for scale and 2 each for hit points and points. With
    // the name, its NUL and the id the row has 65 bytes.
    ASSERT_EQ(mons.bytes().size(), std::string("em_gargoyle").size() + 1 + 2 + 51);
    TblTool::RowBuilder event;
    // time, type, passScore, soundId, targetCharaId, appearTime, leaveTime: three floats and four
    // 16-bit values, 20 bytes.
    event.f32(12.5f).i16(4).i16(0).i16(5).i16(-1).f32(1.0f).f32(2.0f);
    ASSERT_EQ(event.bytes().size(), 20u);
    // "O_DOOR" and its NUL take 7 bytes, so the three floats behind it start at offset 27, which
    // is not aligned for a float.
    event.str("O_DOOR").f32(0.25f).f32(0.0f).f32(3.0f);
    TblTool::RowBuilder chara;
    // Id, camera height, voice id, then the four reserved values; the float lies at offset 2,
    // straight behind the id.
    chara.i16(7).f32(2.5f).i16(77).i16(1).i16(2).i16(3).i16(4);
    writeRows("t_mg11", {{"MG11MonsData", mons.bytes()}, {"MG11EVTime", event.bytes()}, {"MG11Chara", chara.bytes()}});
    Mg11DataTable table;
    ASSERT_EQ(table.targetCount, 1);
    EXPECT_STREQ(table.targets[0].modelName, "em_gargoyle");
    EXPECT_EQ(table.targets[0].charaId, 4173);
    EXPECT_STREQ(table.targets[0].aniScript, "");
    EXPECT_FLOAT_EQ(table.targets[0].startPos[2], 3.0f);
    EXPECT_FLOAT_EQ(table.targets[0].rotation[1], 45.0f);
    EXPECT_EQ(table.targets[0].motionKind, 6);
    EXPECT_FLOAT_EQ(table.targets[0].speed, 3.5f);
    EXPECT_FLOAT_EQ(table.targets[0].targetPos[0], -1.0f);
    EXPECT_FLOAT_EQ(table.targets[0].targetPos[2], 8.0f);
    EXPECT_FLOAT_EQ(table.targets[0].scale, 0.5f);
    EXPECT_EQ(table.targets[0].hitPoints, 3);
    EXPECT_EQ(table.targets[0].points, -200);
    ASSERT_EQ(table.eventTimeCount, 1);
    EXPECT_EQ(table.eventTimeline[0].type, 4);
    EXPECT_EQ(table.eventTimeline[0].soundId, 5);
    EXPECT_EQ(table.eventTimeline[0].targetCharaId, -1);
    EXPECT_STREQ(table.eventTimeline[0].objectName, "O_DOOR");
    EXPECT_FLOAT_EQ(table.eventTimeline[0].animSpeed, 0.25f);
    EXPECT_FLOAT_EQ(table.eventTimeline[0].speedTime, 3.0f);
    ASSERT_EQ(table.charaCount, 1);
    EXPECT_FLOAT_EQ(table.characters[0].cameraHeight, 2.5f);
    EXPECT_EQ(table.characters[0].voiceId, 77);
    EXPECT_EQ(table.characters[0].reserved[0], 1);
    EXPECT_EQ(table.characters[0].reserved[3], 4);
    EXPECT_EQ(table.mainTimeCount, 0) << "a kind the file does not list has no rows";
}

// An empty target array must not end the loading early: the timelines of the same file are still
// read.
TEST_F(TableFixture, Mg11TableWithoutTargetsKeepsItsTimelines) {
    writeRows("t_mg11", {time("MG11Time", 0.0, 0), time("MG11Time", 30.0, 3)});
    Mg11DataTable table;
    EXPECT_EQ(table.targetCount, 0);
    EXPECT_EQ(table.targets.count(), 0u);
    EXPECT_EQ(table.mainTimeCount, 2);
}

TEST_F(TableFixture, Mg11TableDropsSurplusAndShortRows) {
    // A target cut in its floats, a timeline row whose string has no NUL in
    // the row, then whole rows again; two main-timeline rows for one listed.
    TblTool::RowBuilder cutTarget;
    // Ends after the first of the six floats that should follow the script name.
    cutTarget.str("em_cut").i16(4104).str("ani").f32(1.0f);
    TblTool::RowBuilder cutTime;
    // The first 20 bytes are whole, then four letters end the row. The search for the NUL has to
    // stop at the row's end, or it would run on into the next row.
    cutTime.f32(1.0f).i16(1).i16(0).i16(0).i16(0).f32(0.0f).f32(0.0f).raw("OPEN", 4);
    TblTool::Table file;
    // Rows are numbered from 0 across all kinds, so the two cut rows are 1 and 3, the numbers that
    // the log messages below name.
    file.rows = {target("em_a", 4103, 1, 10), {"MG11MonsData", cutTarget.bytes()}, target("em_b", 4105, 2, 20),
                 {"MG11EVTime", cutTime.bytes()}, time("MG11EVTime", 2.0, 5),
                 time("MG11Time", 1.0, 1), time("MG11Time", 2.0, 3)};
    // Turns off the counts worked out from the rows, so that the list below can disagree with
    // them: the cut rows are counted in, and MG11Time is listed once for two rows.
    file.computedKinds = false;
    file.kinds = {{"MG11MonsData", 3}, {"MG11EVTime", 2}, {"MG11Time", 1}};
    writeTable("t_mg11", file);
    // Cleared after the file is written, so that the log holds only what loading the table
    // reports.
    m_log.clear();
    Mg11DataTable table;
    // Three targets are listed, but the count is of the rows read whole, and they lie without a
    // gap: em_b moves up to index 1.
    ASSERT_EQ(table.targetCount, 2);
    EXPECT_STREQ(table.targets[0].modelName, "em_a");
    EXPECT_STREQ(table.targets[1].modelName, "em_b") << "the short row is dropped, the next one read whole";
    EXPECT_EQ(table.targets[1].points, 20);
    ASSERT_EQ(table.eventTimeCount, 1);
    EXPECT_EQ(table.eventTimeline[0].type, 5);
    // The listed number is the limit. The first row takes the only place and the second, at 2.0,
    // finds none.
    ASSERT_EQ(table.mainTimeCount, 1);
    EXPECT_FLOAT_EQ(table.mainTimeline[0].time, 1.0f) << "the surplus row is the one left out";
    EXPECT_TRUE(logged(1, "Mg11DataTable: row 1 (\"MG11MonsData\") is short of its fields and dropped.\n"));
    EXPECT_TRUE(logged(1, "Mg11DataTable: row 3 (\"MG11EVTime\") is short of its fields and dropped.\n"));
    // Counts the lines that begin with the constructor's name and its brackets, as the surplus
    // report does. The messages for short rows begin with "Mg11DataTable:" and are not counted.
    std::int32_t over = 0;
    for (const std::string& line : m_log.lines()) {
        over += line.find("Mg11DataTable():") == 0 ? 1 : 0;
    }
    EXPECT_EQ(over, 1);
}

TEST_F(TableFixture, Mg11TableWithoutItsFileIsEmpty) {
    // No file is written in this test. The table must still come up usable, with every count at 0
    // and no timeline entries.
    Mg11DataTable table;
    EXPECT_EQ(table.targetCount + table.textCount + table.mainTimeCount + table.eventTimeCount + table.charaCount, 0);
    EXPECT_EQ(table.mainTimeline.count(), 0u);
}

}  // namespace
