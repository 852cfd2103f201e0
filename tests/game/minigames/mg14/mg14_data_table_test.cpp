// The mech battle's table from files of tools/tbl and hand-written bytes:
// the five kinds' field orders, flags from letters, the overflow line once
// per remaining row with nothing read after it, an unknown kind ending the
// reading, announced rows the file lacks left at their defaults, the
// lookups and the damaged files.
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/mg14/mg14_data_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;

// The beginning of the overflow line in the log. The kind's name and a closing bracket follow it,
// so a test can look for one kind or, with the bare prefix, for any overflow.
const char* const kOverflow = "t_mg14:構造体件数をオーバーした。(";

// Builds a pilot row in which the numbers all differ, and so do the fixed strings, so that two
// fields read in the wrong order show up as wrong values. Tests vary just the id, the key and the
// flag letters.
TblTool::Row pilot(N id, const S& key, const S& flags = "") {
    return row("MG14Pilot", {{"key", key}, {"id", id}, {"assetName", S{"CH_MECH"}}, {"scriptName", S{"ani_mech"}},
                             {"height", 3.5}, {"radius", -1.0}, {"aiKind", N{2}}, {"maxHp", N{1000}},
                             {"maxEp", N{150}}, {"strength", N{100}}, {"spare", N{7}}, {"flags", flags},
                             {"speakerId", N{41}}, {"secondName", S{"mech2"}}});
}

// One row of each kind goes through the file writer and back. The counts are asserted before a
// record is indexed, so a row that was not read ends the test instead of reading past the list.
TEST_F(TableFixture, Mg14TableReadsTheFiveKindsInTheirFieldOrders) {
    writeRows("t_mg14",
              {pilot(4001, "GUNNER", "EETx"),
               row("MG14Actoin", {{"owner", S{"GUNNER"}}, {"actionId", N{15}}, {"kind", N{1}}, {"flags", S{"OG"}},
                                  {"hitSound", N{30100}}, {"guardSound", N{30101}}, {"range", 12.0},
                                  {"knockBack", 2.0}, {"damageTime", 0.5}, {"hitInterval", 0.25}, {"mag", 150.0},
                                  {"guardCost", 20.0}, {"cost", N{5}}, {"recoveryTime", 0.75},
                                  {"aniFunction", S{"AniBtlShot"}}, {"displayName", S{"Shot"}}}),
               row("MG14Algo", {{"owner", S{"GUNNER"}}, {"actionId", N{3}}, {"condition", N{5}}, {"spare", N{9}},
                                {"probability", N{30}}, {"cooldown", 2.0}, {"distance", N{6}}}),
               row("MG14Stage", {{"id", N{2}}, {"timeLimit", 180.0}}),
               row("MG14CharMsg", {{"speakerId", N{41}}, {"eventKind", N{6}}, {"text", S{"Ouch"}}, {"voice", N{900}},
                                   {"displayTime", 1.5}, {"repeatGuard", 3.0}, {"priority", N{2}}})});
    MG14DataTable table;
    ASSERT_TRUE(table.read());
    ASSERT_EQ(table.pilots.count(), 1u);
    const MG14Pilot& p = table.pilots[0];
    EXPECT_EQ(p.id, 4001);
    EXPECT_STREQ(p.key.text(), "GUNNER");
    EXPECT_STREQ(p.assetName.text(), "CH_MECH");
    EXPECT_STREQ(p.scriptName.text(), "ani_mech");
    EXPECT_FLOAT_EQ(p.height, 3.5f);
    EXPECT_FLOAT_EQ(p.radius, -1.0f);
    EXPECT_EQ(p.aiKind, 2);
    EXPECT_EQ(p.maxHp, 1000);
    EXPECT_EQ(p.maxEp, 150);
    EXPECT_EQ(p.strength, 100);
    EXPECT_EQ(p.spare, 7);
    // The letters of "EETx" are combined as bits: the second E changes nothing, T adds its own bit
    // and x is ignored, which gives 0x3.
    EXPECT_EQ(p.flags, 0x3u) << "repeated and other letters set only E and T";
    EXPECT_EQ(p.speakerId, 41);
    EXPECT_STREQ(p.secondName.text(), "mech2");
    ASSERT_EQ(table.actions.count(), 1u);
    const MG14Actoin& a = table.actions[0];
    EXPECT_EQ(a.actionId, 15);
    EXPECT_EQ(a.kind, 1);
    // Actions have letters of their own: here O and G make up the two low bits that E and T stand
    // for in a pilot.
    EXPECT_EQ(a.flags, 0x3u);
    EXPECT_EQ(a.hitSound, 30100);
    EXPECT_EQ(a.guardSound, 30101);
    EXPECT_FLOAT_EQ(a.range, 12.0f);
    EXPECT_FLOAT_EQ(a.knockBack, 2.0f);
    EXPECT_FLOAT_EQ(a.damageTime, 0.5f);
    EXPECT_FLOAT_EQ(a.hitInterval, 0.25f);
    EXPECT_FLOAT_EQ(a.mag, 150.0f);
    EXPECT_FLOAT_EQ(a.guardCost, 20.0f);
    EXPECT_EQ(a.cost, 5);
    EXPECT_FLOAT_EQ(a.recoveryTime, 0.75f) << "the last number in the file";
    EXPECT_STREQ(a.aniFunction.text(), "AniBtlShot");
    EXPECT_STREQ(a.displayName.text(), "Shot");
    ASSERT_EQ(table.algos.count(), 1u);
    EXPECT_EQ(table.algos[0].actionId, 3);
    EXPECT_EQ(table.algos[0].condition, 5);
    EXPECT_EQ(table.algos[0].spare, 9);
    EXPECT_EQ(table.algos[0].probability, 30);
    EXPECT_FLOAT_EQ(table.algos[0].cooldown, 2.0f);
    EXPECT_EQ(table.algos[0].distance, 6);
    ASSERT_NE(table.findStage(2), nullptr);
    EXPECT_FLOAT_EQ(table.findStage(2)->timeLimit, 180.0f);
    ASSERT_EQ(table.charMsgs.count(), 1u);
    const MG14CharMsg& m = table.charMsgs[0];
    EXPECT_EQ(m.speakerId, 41);
    EXPECT_EQ(m.eventKind, 6);
    EXPECT_STREQ(m.text.text(), "Ouch");
    EXPECT_EQ(m.voice, 900);
    EXPECT_FLOAT_EQ(m.displayTime, 1.5f);
    EXPECT_FLOAT_EQ(m.repeatGuard, 3.0f);
    EXPECT_EQ(m.priority, 2);
}

// One pilot row written byte by byte, so the writer and the reader cannot
// share a misreading of the order.
TEST_F(TableFixture, Mg14TableReadsAHandWrittenPilotRow) {
    // Fields follow one another without padding, strings end with a NUL, and numbers are
    // little-endian. The id and the speaker take two bytes and the other numbers four: E8 03 00 00
    // is 0x3E8 = 1000, and 00 00 80 3F is the float 0x3F800000 = 1.0.
    const std::uint8_t payload[] = {
        'K', '\0',                           // key
        0x07, 0x00,                          // id 7
        'A', '\0', 'S', '\0',                // asset, script
        0x00, 0x00, 0x80, 0x3F,              // height 1.0
        0x00, 0x00, 0x00, 0x40,              // radius 2.0
        0x03, 0x00, 0x00, 0x00,              // AI kind 3
        0xE8, 0x03, 0x00, 0x00,              // max HP 1000
        0x32, 0x00, 0x00, 0x00,              // max EP 50
        0x64, 0x00, 0x00, 0x00,              // strength 100
        0x00, 0x00, 0x00, 0x00,              // spare
        'T', '\0',                           // flags
        0x2A, 0x00,                          // speaker 42
        'B', '\0'};                          // second name
    TblTool::Table file;
    // The payload goes in as raw bytes under the kind's name and bypasses row(), which would lay
    // out the fields itself.
    file.rows.push_back({"MG14Pilot", TblTool::Bytes(std::begin(payload), std::end(payload)), -1});
    writeTable("t_mg14", file);
    MG14DataTable table;
    ASSERT_TRUE(table.read());
    ASSERT_EQ(table.pilots.count(), 1u);
    const MG14Pilot& p = table.pilots[0];
    EXPECT_EQ(p.id, 7);
    EXPECT_STREQ(p.key.text(), "K");
    EXPECT_FLOAT_EQ(p.height, 1.0f);
    EXPECT_FLOAT_EQ(p.radius, 2.0f);
    EXPECT_EQ(p.aiKind, 3);
    EXPECT_EQ(p.maxHp, 1000);
    EXPECT_EQ(p.maxEp, 50);
    EXPECT_EQ(p.flags, MG14Pilot::kNotCounted);
    EXPECT_EQ(p.speakerId, 42);
    EXPECT_STREQ(p.secondName.text(), "B");
}

// The file announces one stage and holds three. The first fills the only place, the second
// overflows, and from there on rows are counted but not read, although read() still reports
// success.
TEST_F(TableFixture, Mg14TableOverflowStopsTheReadingWithALinePerRemainingRow) {
    TblTool::Table file;
    file.rows = {row("MG14Stage", {{"id", N{1}}, {"timeLimit", 60.0}}),
                 row("MG14Stage", {{"id", N{2}}, {"timeLimit", 90.0}}),
                 row("MG14Stage", {{"id", N{3}}, {"timeLimit", 99.0}}),
                 row("MG14CharMsg", {{"speakerId", N{5}}, {"text", S{"late"}}})};
    // Turns off the counts taken from the rows, so that the false ones set by hand on the next
    // line reach the file.
    file.computedKinds = false;
    file.kinds = {{"MG14Stage", 1}, {"MG14CharMsg", 1}};
    writeTable("t_mg14", file);
    MG14DataTable table;
    ASSERT_TRUE(table.read());
    ASSERT_EQ(table.stages.count(), 1u);
    EXPECT_EQ(table.stages[0].id, 1);
    // The record exists because the file announced one message, but its used flag shows that no
    // row was stored in it.
    EXPECT_FALSE(table.charMsgs[0].used) << "nothing is read after the overflow";
    std::uint32_t lines = 0;
    for (const std::string& line : m_log.lines()) {
        // The kind's name is part of the search. The fourth row is a message, yet its line also
        // names MG14Stage, the kind that overflowed, which is why three lines match and not two.
        lines += line.find(std::string(kOverflow) + "MG14Stage)") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 3u) << "rows 2, 3 and 4 are still counted";
}

// Records are created from the announced counts before rows fill them. The list therefore keeps
// its three stages although just one was read, and a caller must expect default records among
// them.
TEST_F(TableFixture, Mg14TableEndsAtAnUnknownKindAndKeepsDefaultsOfMissingRows) {
    TblTool::Table file;
    file.rows = {row("MG14Stage", {{"id", N{4}}, {"timeLimit", 30.0}}),
                 {"MG14Other", TblTool::RowBuilder().i32(1).bytes(), -1},
                 row("MG14Stage", {{"id", N{5}}, {"timeLimit", 45.0}})};
    file.computedKinds = false;
    // One pilot is announced with no row at all, which must still give a record with default
    // values.
    file.kinds = {{"MG14Stage", 3}, {"MG14Pilot", 1}};
    writeTable("t_mg14", file);
    MG14DataTable table;
    ASSERT_TRUE(table.read());
    ASSERT_EQ(table.stages.count(), 3u);
    EXPECT_EQ(table.stages[0].id, 4);
    EXPECT_EQ(table.findStage(5), nullptr) << "the unknown kind ended the reading";
    EXPECT_EQ(table.stages[1].id, 0);
    // The default time limit of a record no row has reached is 10, unlike the 0 of a row that was
    // read but cut short.
    EXPECT_FLOAT_EQ(table.stages[1].timeLimit, 10.0f) << "an announced row the file lacks";
    ASSERT_EQ(table.pilots.count(), 1u);
    EXPECT_STREQ(table.pilots[0].key.text(), "");
    EXPECT_FALSE(logged(1, kOverflow));
}

// The shared row stands before GUNNER's own, so finding "own" shows that a matching owner beats
// the order in the table. SWORD has no row for action 3 and gets the shared one.
TEST_F(TableFixture, Mg14TableFindsActionsByOwnerThenSharedThenDefault) {
    writeRows("t_mg14", {row("MG14Actoin", {{"owner", S{""}}, {"actionId", N{3}}, {"displayName", S{"shared"}}}),
                         row("MG14Actoin", {{"owner", S{"GUNNER"}}, {"actionId", N{3}}, {"displayName", S{"own"}}}),
                         pilot(10, "GUNNER"), pilot(11, "SWORD")});
    MG14DataTable table;
    ASSERT_TRUE(table.read());
    EXPECT_STREQ(table.findAction(3, "GUNNER")->displayName.text(), "own");
    EXPECT_STREQ(table.findAction(3, "SWORD")->displayName.text(), "shared");
    // The result is compared by address: an action that is not found yields the table's default
    // record, not null, so callers can use it without a check.
    EXPECT_EQ(table.findAction(4, "GUNNER"), &table.defaultAction);
    // Id and key point to different pilots here, 11 being SWORD, which shows that the key is tried
    // only when the id finds nothing.
    EXPECT_EQ(table.findPilot(11, "GUNNER")->id, 11) << "the id first";
    EXPECT_EQ(table.findPilot(99, "GUNNER")->id, 10) << "then the key";
    EXPECT_EQ(table.findPilot(-1, "SWORD")->id, 11);
    // A null key is allowed and turns off the fallback. Unlike an action, a missing pilot comes
    // back as null.
    EXPECT_EQ(table.findPilot(99, nullptr), nullptr);
}

TEST_F(TableFixture, Mg14TableKeepsWholeRowsOfDamagedFiles) {
    // A row cut inside, a string without its NUL, and a missing file.
    TblTool::Table file;
    // The first row is whole. The message ends in three letters without a NUL, and the last stage
    // has its id but no time limit.
    file.rows = {row("MG14Stage", {{"id", N{8}}, {"timeLimit", 20.0}}),
                 {"MG14CharMsg", TblTool::RowBuilder().i16(3).i32(1).raw("abc", 3).bytes(), -1},
                 {"MG14Stage", TblTool::RowBuilder().i32(9).bytes(), -1}};
    writeTable("t_mg14", file);
    {
        MG14DataTable table;
        ASSERT_TRUE(table.read());
        ASSERT_NE(table.findStage(8), nullptr);
        EXPECT_FLOAT_EQ(table.findStage(8)->timeLimit, 20.0f);
        EXPECT_STREQ(table.charMsgs[0].text.text(), "") << "a string without its NUL stays empty";
        // This stage comes after the damaged message, so its being found shows that one broken row
        // does not shift the reading of the next.
        ASSERT_NE(table.findStage(9), nullptr);
        EXPECT_FLOAT_EQ(table.findStage(9)->timeLimit, 0.0f) << "the cut field reads its default";
    }
    TblTool::Bytes bytes = TblTool::writeTable(file);
    // Three bytes off the end are enough to lose stage 9 altogether, while stage 8 further up is
    // kept and read() still succeeds.
    TblTool::cutFile(bytes, bytes.size() - 3);
    writeFile("t_mg14", bytes);
    {
        MG14DataTable table;
        ASSERT_TRUE(table.read());
        ASSERT_NE(table.findStage(8), nullptr) << "rows read whole are kept";
        EXPECT_EQ(table.findStage(9), nullptr) << "nothing is read past the file";
    }
    // A missing file, unlike a damaged one, makes read() return false, and the table stays empty.
    std::filesystem::remove(m_root / "data" / "text" / "dat" / "t_mg14.tbl");
    MG14DataTable missing;
    EXPECT_FALSE(missing.read());
    EXPECT_EQ(missing.pilots.count() + missing.stages.count(), 0u);
}

TEST_F(TableFixture, Mg14TableStaysBoundedOnHugeRowsAndFlagStrings) {
    TblTool::Table file;
    // T comes after ten thousand E's, so its bit shows that the letters are read to the end, and
    // the speaker id shows that the reader then stands at the right place for the next field.
    file.rows.push_back(pilot(1, "LONG", std::string(10000, 'E') + "T"));
    // With the pilot this makes 70001 rows, more than the 65535 a 16-bit count can hold. The ids
    // start at 2, so the first stage is known by its id.
    for (int n = 0; n < 70000; ++n) {
        file.rows.push_back(row("MG14Stage", {{"id", N{n + 2}}, {"timeLimit", 1.0}}));
    }
    writeTable("t_mg14", file);
    MG14DataTable table;
    ASSERT_TRUE(table.read());
    ASSERT_EQ(table.pilots.count(), 1u);
    EXPECT_EQ(table.pilots[0].flags, 0x3u) << "ten thousand letters, two bits";
    EXPECT_EQ(table.pilots[0].speakerId, 41) << "the fields after the letters are read";
    EXPECT_LE(table.stages.count(), 65535u) << "no more records than the header's 16-bit row count";
    // The number of stages kept is left open apart from its upper limit, so the first one is
    // looked at only if there is one.
    if (table.stages.count() != 0) {
        EXPECT_EQ(table.stages[0].id, 2);
    }
}

}  // namespace
