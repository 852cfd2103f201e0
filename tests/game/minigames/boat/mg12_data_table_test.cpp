// The boat course's table "t_mg12" from tools/tbl rows and from bytes
// written by hand: each kind's fields, the difficulty slots, the per-course
// lists, the refused rows with their lines, short rows and the courses that
// cannot be run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/minigames/boat/mg12_data_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;

const char* const kBadDifficulty = "t_mg12:難易度が不正です。";
// Points and flags share this line for a bad course, just as difficulty rows and flags share the
// one above for a bad difficulty.
const char* const kBadCourse = "t_mg12:コース番号が不正です。";
const char* const kOverCount = "t_mg12:構造体件数をオーバーした。";

// Some values depend on the index so that a row in the wrong slot shows: index 1 gives
// clearThreshold0 = 4 and capsizeTime = 2.5, index 0 gives 3 and 1.5. The four boat speeds rise by
// one, so a speed of 9 gives 9, 10, 11 and 12.
TblTool::Row difficulty(N index, double speed = 8.0) {
    return row("DifficultyParam",
               {{"difficulty", index}, {"clearThreshold0", N{3 + index}}, {"clearThreshold1", N{5}},
                {"clearThreshold2", N{7}}, {"normalHitRadius", 1.5}, {"specialHitRadius", 2.5},
                {"steeringGain", 0.07}, {"rollCoupling", 0.02}, {"capsizeTime", 1.5 + index},
                {"counterLeanRate", 0.3}, {"counterLeanMax", 0.9}, {"boatSpeed0", speed},
                {"boatSpeed1", speed + 1.0}, {"boatSpeed2", speed + 2.0}, {"boatSpeed3", speed + 3.0}});
}

TblTool::Row point(N course, double x, double z, double keep = 30.0) {
    return row("CoursePoint", {{"course", course}, {"x", x}, {"y", -2.58}, {"z", z}, {"keepAngle", keep}});
}

// The level picks the one difficulty whose list gets the flag. Course points carry no such field,
// which is why they are shared between difficulties.
TblTool::Row flag(N course, N level, N kind, double at, double offset) {
    return row("FlagData", {{"course", course}, {"difficulty", level}, {"kind", kind}, {"position", at},
                            {"offset", offset}});
}

TblTool::Row base(double normal, double special, double fade) {
    return row("BaseParam", {{"normalFlagScale", normal}, {"specialFlagScale", special}, {"flagFadeTime", fade}});
}

TEST_F(TableFixture, Mg12TableReadsEveryKindIntoItsCourseLists) {
    // The order is mixed on purpose: difficulty 1 comes before 0, rows of courses 2 and 0 are
    // interleaved, and a row of a kind from another table sits in the middle. None of this may
    // disturb the lists.
    writeRows("t_mg12", {difficulty(1, 9.0), point(2, 1.0, 2.0, 25.0), flag(2, 1, 11, 40.0, -2.0), difficulty(0),
                         point(0, 5.0, 6.0), row("MG11Text", {{"id", N{1}}, {"text", std::string("x")}}),
                         point(2, 3.0, 4.0, 45.0), flag(2, 0, 10, 12.5, 2.0), flag(2, 1, 12, 60.0, 0.0),
                         base(1.25, 1.75, 0.5)});
    Mg12::DataTable table;
    ASSERT_TRUE(table.load());
    // Rows land in the slot of their own index, whatever their order.
    const Mg12::DifficultyParam* easy = table.difficultyParam(0);
    const Mg12::DifficultyParam* hard = table.difficultyParam(1);
    ASSERT_NE(easy, nullptr);
    ASSERT_NE(hard, nullptr);
    EXPECT_EQ(easy->clearThreshold[0], 3);
    EXPECT_EQ(hard->clearThreshold[0], 4);
    EXPECT_EQ(hard->clearThreshold[2], 7);
    EXPECT_FLOAT_EQ(hard->normalHitRadius, 1.5f);
    EXPECT_FLOAT_EQ(hard->specialHitRadius, 2.5f);
    EXPECT_FLOAT_EQ(hard->steeringGain, 0.07f);
    EXPECT_FLOAT_EQ(hard->rollCoupling, 0.02f);
    EXPECT_FLOAT_EQ(hard->capsizeTime, 2.5f);
    EXPECT_FLOAT_EQ(hard->counterLeanRate, 0.3f);
    EXPECT_FLOAT_EQ(hard->counterLeanMax, 0.9f);
    EXPECT_FLOAT_EQ(hard->boatSpeed[0], 9.0f);
    EXPECT_FLOAT_EQ(hard->boatSpeed[3], 12.0f);
    EXPECT_FLOAT_EQ(easy->boatSpeed[0], 8.0f);
    // A course's points belong to both difficulties, in file order.
    for (int level = 0; level < 2; ++level) {
        const Mg12::CourseRecord* course2 = table.courseRecord(2, level);
        ASSERT_NE(course2, nullptr);
        // The count is asserted before the elements are read, so a short list ends the test
        // instead of being indexed past its end.
        ASSERT_EQ(course2->points.count(), 2u) << level;
        EXPECT_FLOAT_EQ(course2->points[0]->position[0], 1.0f);
        EXPECT_FLOAT_EQ(course2->points[0]->keepAngle, 25.0f);
        EXPECT_FLOAT_EQ(course2->points[1]->position[2], 4.0f);
        EXPECT_FLOAT_EQ(course2->points[1]->position[1], -2.58f);
        EXPECT_FLOAT_EQ(course2->points[1]->keepAngle, 45.0f);
    }
    ASSERT_EQ(table.courseRecord(0, 1)->points.count(), 1u);
    // A valid course without rows has an empty record, not a null one. Null is kept for numbers
    // out of range, as the last checks of this test show.
    EXPECT_EQ(table.courseRecord(1, 0)->points.count(), 0u);
    // Flags belong to their own course and difficulty only.
    const Mg12::CourseRecord* hard2 = table.courseRecord(2, 1);
    // The file holds three flags for course 2, but the one of level 0 stands between the two of
    // level 1. Each list must skip the other's flag and keep file order.
    ASSERT_EQ(hard2->flags.count(), 2u);
    EXPECT_EQ(hard2->flags[0]->kind, Mg12::FlagData::kSpecial);
    EXPECT_FLOAT_EQ(hard2->flags[0]->position, 40.0f);
    EXPECT_FLOAT_EQ(hard2->flags[0]->offset, -2.0f);
    EXPECT_EQ(hard2->flags[1]->kind, Mg12::FlagData::kDoubleNormal);
    ASSERT_EQ(table.courseRecord(2, 0)->flags.count(), 1u);
    EXPECT_FLOAT_EQ(table.courseRecord(2, 0)->flags[0]->position, 12.5f);
    // The base row counts though it comes last.
    EXPECT_FLOAT_EQ(table.base.normalFlagScale, 1.25f);
    EXPECT_FLOAT_EQ(table.base.specialFlagScale, 1.75f);
    EXPECT_FLOAT_EQ(table.base.flagFadeTime, 0.5f);
    // Courses run from 0 to 3 and difficulties from 0 to 1, so 4 and 2 are the first values past
    // the end.
    EXPECT_EQ(table.courseRecord(4, 0), nullptr);
    EXPECT_EQ(table.courseRecord(0, 2), nullptr);
    EXPECT_EQ(table.courseRecord(-1, 0), nullptr);
}

// The four layouts as the file holds them: 12, 48, 20 and 11 bytes packed.
TEST_F(TableFixture, Mg12TableReadsRowsBuiltByteByByte) {
    TblTool::RowBuilder baseRow;
    baseRow.f32(2.0f).f32(3.0f).f32(0.25f);
    TblTool::RowBuilder level;
    // One byte for the difficulty index, then three for the clear thresholds. Eleven floats
    // follow, which makes 4 + 44 = 48 bytes.
    level.u8(0).u8(4).u8(6).u8(8);
    // The floats follow the order of the fields in difficulty(): the fifth, 2.0, is the capsize
    // time, the seventh, 1.2, the greatest counter lean, and the last four are the boat speeds.
    for (float v : {1.0f, 2.0f, 0.05f, 0.01f, 2.0f, 0.4f, 1.2f, 10.0f, 11.0f, 12.0f, 13.0f}) {
        level.f32(v);
    }
    TblTool::RowBuilder pointRow;
    // The course is a signed 32-bit number here, unlike the single byte of a flag row: 4 + 4 * 4 =
    // 20 bytes.
    pointRow.i32(3).f32(26.26f).f32(-2.58f).f32(68.82f).f32(15.0f);
    TblTool::RowBuilder flagRow;
    // Three single bytes and two floats give 11 bytes. The first float therefore starts at offset
    // 3, without padding, and a reader that assumed aligned fields would take the wrong bytes.
    flagRow.u8(3).u8(0).u8(10).f32(17.5f).f32(-1.25f);
    // The sizes are checked before the load, so a slip in these hand-built rows is not mistaken
    // for a reading error.
    ASSERT_EQ(baseRow.bytes().size(), 12u);
    ASSERT_EQ(level.bytes().size(), 48u);
    ASSERT_EQ(pointRow.bytes().size(), 20u);
    ASSERT_EQ(flagRow.bytes().size(), 11u);
    writeRows("t_mg12", {{"BaseParam", baseRow.bytes()},
                         {"DifficultyParam", level.bytes()},
                         {"CoursePoint", pointRow.bytes()},
                         {"FlagData", flagRow.bytes()}});
    Mg12::DataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_FLOAT_EQ(table.base.specialFlagScale, 3.0f);
    EXPECT_FLOAT_EQ(table.base.flagFadeTime, 0.25f);
    const Mg12::DifficultyParam* d = table.difficultyParam(0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->clearThreshold[1], 6);
    EXPECT_EQ(d->clearThreshold[2], 8);
    EXPECT_FLOAT_EQ(d->capsizeTime, 2.0f);
    EXPECT_FLOAT_EQ(d->counterLeanMax, 1.2f);
    EXPECT_FLOAT_EQ(d->boatSpeed[3], 13.0f);
    const Mg12::CourseRecord* c3 = table.courseRecord(3, 0);
    ASSERT_EQ(c3->points.count(), 1u);
    EXPECT_FLOAT_EQ(c3->points[0]->position[2], 68.82f);
    EXPECT_FLOAT_EQ(c3->points[0]->keepAngle, 15.0f);
    ASSERT_EQ(c3->flags.count(), 1u);
    EXPECT_FLOAT_EQ(c3->flags[0]->position, 17.5f);
    EXPECT_FLOAT_EQ(c3->flags[0]->offset, -1.25f);
    EXPECT_EQ(table.difficultyParam(1), nullptr) << "one difficulty row fills one slot";
}

TEST_F(TableFixture, Mg12TableRefusesRowsWithTheirLines) {
    struct Case {
        const char* what;
        TblTool::Row bad;
        const char* line;
    };
    // Each case has one value just outside its range, with the rest of the row valid. The course
    // of -1 also covers the lower bound, which an upper limit on a signed number would let
    // through.
    const std::vector<Case> cases = {
        {"flag of course 4", flag(4, 0, 10, 1.0, 0.0), kBadCourse},
        {"flag of difficulty 2", flag(1, 2, 10, 1.0, 0.0), kBadDifficulty},
        {"point of course 4", point(4, 0.0, 0.0), kBadCourse},
        {"point of course -1", point(-1, 0.0, 0.0), kBadCourse},
        {"difficulty index 2", difficulty(2), kBadDifficulty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a line logged by an earlier case could satisfy the check of a later one.
        m_log.clear();
        // The bad row stands between good ones, so the rows after it show whether loading went on.
        // For the case of difficulty index 2 the file holds two difficulty rows, and index 2 is
        // still one past the last slot.
        writeRows("t_mg12", {difficulty(0), c.bad, point(1, 1.0, 1.0), flag(1, 0, 10, 5.0, 1.0)});
        Mg12::DataTable table;
        ASSERT_TRUE(table.load());
        EXPECT_TRUE(logged(1, c.line));
        // The walk goes on past the refused row.
        EXPECT_EQ(table.courseRecord(1, 0)->points.count(), 1u);
        EXPECT_EQ(table.courseRecord(1, 0)->flags.count(), 1u);
        // Looks for the refused row in the other lists, in case its number was clamped or wrapped
        // into a valid one. The good point appears at both levels of course 1, but the good flag
        // only at level 0, so the flags of course 1 at level 1 must be empty too.
        for (int course = 0; course < 4; ++course) {
            for (int level = 0; level < 2; ++level) {
                if (course != 1) {
                    EXPECT_EQ(table.courseRecord(course, level)->points.count(), 0u);
                }
                if (course != 1 || level != 0) {
                    EXPECT_EQ(table.courseRecord(course, level)->flags.count(), 0u);
                }
            }
        }
    }
}

// One difficulty row in the file has one slot: index 1 has none to go to.
TEST_F(TableFixture, Mg12TableRefusesADifficultyWithoutASlot) {
    writeRows("t_mg12", {difficulty(1), point(0, 0.0, 0.0)});
    Mg12::DataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_TRUE(logged(1, kBadDifficulty));
    EXPECT_EQ(table.difficultyParam(0), nullptr);
    EXPECT_EQ(table.difficultyParam(1), nullptr);
    // Course 0 does have a point, so the missing difficulty row alone is enough to make it
    // unplayable.
    EXPECT_FALSE(table.isPlayable(0, 1));
}

// A header that counts fewer rows of a kind than the file holds: the rows
// past the count are refused with the over-count line.
TEST_F(TableFixture, Mg12TableRefusesRowsPastTheHeaderCount) {
    TblTool::Table file;
    file.rows = {point(0, 1.0, 1.0), point(0, 2.0, 2.0), flag(0, 0, 10, 1.0, 0.0), flag(0, 0, 10, 2.0, 0.0)};
    // Uses the counts given by hand below in place of counts taken from the rows, so that the
    // header can disagree with the file.
    file.computedKinds = false;
    file.kinds = {{"CoursePoint", 1}, {"FlagData", 1}};
    writeTable("t_mg12", file);
    Mg12::DataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_TRUE(logged(1, kOverCount));
    // The rows of a kind differ in one value, 1.0 against 2.0, which proves that the first row was
    // kept and the later one refused. Points and flags have separate counts, so one of each
    // survives.
    ASSERT_EQ(table.courseRecord(0, 0)->points.count(), 1u);
    EXPECT_FLOAT_EQ(table.courseRecord(0, 0)->points[0]->position[0], 1.0f);
    ASSERT_EQ(table.courseRecord(0, 0)->flags.count(), 1u);
    EXPECT_FLOAT_EQ(table.courseRecord(0, 0)->flags[0]->position, 1.0f);
}

TEST_F(TableFixture, Mg12TableRefusesRowsShortOfTheirSize) {
    TblTool::RowBuilder shortFlag;
    // 3 + 4 + 3 = 10 bytes, one short of a whole flag: the second float lacks its last byte.
    shortFlag.u8(0).u8(0).u8(10).f32(3.0f).u8(0).u8(0).u8(0);
    TblTool::RowBuilder shortBase;
    shortBase.f32(9.0f).f32(9.0f);
    TblTool::RowBuilder shortPoint;
    // The keep angle is missing, leaving 4 + 3 * 4 = 16 bytes. The course number is valid, so the
    // size alone must get the row refused.
    shortPoint.i32(0).f32(1.0f).f32(2.0f).f32(3.0f);
    TblTool::RowBuilder shortLevel;
    shortLevel.u8(0).u8(1).u8(1).u8(1).f32(1.0f);
    // The last flag is complete and has the same course and difficulty as the short one. Its kind
    // of 11, against 10, tells which of them was stored.
    writeRows("t_mg12", {{"FlagData", shortFlag.bytes()},
                         {"BaseParam", shortBase.bytes()},
                         {"CoursePoint", shortPoint.bytes()},
                         {"DifficultyParam", shortLevel.bytes()},
                         flag(0, 0, 11, 8.0, 0.0)});
    Mg12::DataTable table;
    ASSERT_TRUE(table.load());
    EXPECT_TRUE(logged(1, "(\"FlagData\") holds 10 of its 11 bytes"));
    EXPECT_TRUE(logged(1, "(\"BaseParam\") holds 8 of its 12 bytes"));
    EXPECT_TRUE(logged(1, "(\"CoursePoint\") holds 16 of its 20 bytes"));
    EXPECT_TRUE(logged(1, "(\"DifficultyParam\") holds 8 of its 48 bytes"));
    // The short base row holds 9.0 in its first two fields. Reading zero here shows that a short
    // row is dropped whole, not copied as far as it goes.
    EXPECT_FLOAT_EQ(table.base.normalFlagScale, 0.0f);
    EXPECT_EQ(table.difficultyParam(0), nullptr);
    EXPECT_EQ(table.courseRecord(0, 0)->points.count(), 0u);
    ASSERT_EQ(table.courseRecord(0, 0)->flags.count(), 1u);
    EXPECT_EQ(table.courseRecord(0, 0)->flags[0]->kind, 11);
}

TEST_F(TableFixture, Mg12TableMissingOrEmptyLeavesEverythingEmpty) {
    {
        Mg12::DataTable table;
        // No table has been written yet, so the load fails. The accessors must still work
        // afterwards: a missing difficulty is null, while a course record exists and is empty.
        EXPECT_FALSE(table.load());
        EXPECT_EQ(table.difficultyParam(0), nullptr);
        EXPECT_EQ(table.courseRecord(0, 0)->points.count(), 0u);
        EXPECT_FLOAT_EQ(table.base.flagFadeTime, 0.0f);
    }
    writeRows("t_mg12", {difficulty(0)});
    Mg12::DataTable table;
    // A file with rows but no course data still loads. Success does not mean that a course can be
    // run; isPlayable() answers that.
    ASSERT_TRUE(table.load());
    EXPECT_FLOAT_EQ(table.base.normalFlagScale, 0.0f) << "no base row: zeros";
    for (int course = 0; course < 4; ++course) {
        EXPECT_EQ(table.courseRecord(course, 0)->points.count(), 0u);
        EXPECT_EQ(table.courseRecord(course, 0)->flags.count(), 0u);
    }
    // A second load starts from nothing.
    writeRows("t_mg12", {point(1, 0.0, 0.0)});
    // The same table object is loaded again, so the difficulty row from the first file must be
    // gone. The new point is listed at level 1 even though no difficulty row exists.
    ASSERT_TRUE(table.load());
    EXPECT_EQ(table.difficultyParam(0), nullptr);
    EXPECT_EQ(table.courseRecord(1, 1)->points.count(), 1u);
}

// A course can be run only with a difficulty row, a route and a boat speed
// that makes the boat move.
TEST_F(TableFixture, Mg12TableTellsWhichCoursesCanBeRun) {
    // These two need their own cases: NaN makes every ordered comparison false, so a test for
    // "zero or less" would miss it, and infinity passes a test for "above zero".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        double speed;
        bool withPoints;
        bool playable;
    };
    const std::vector<Case> cases = {
        {"a plain course", 8.0, true, true},   {"no route points", 8.0, false, false},
        {"speed zero", 0.0, true, false},      {"speed below zero", -3.0, true, false},
        {"speed not a number", nan, true, false}, {"speed infinite", inf, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One is taken off because course 1 uses the second speed: -3 is written as -4 and comes
        // back as -3. In the zero case courses 2 and 3 get speeds 1 and 2, so a usable speed on
        // another course must not make course 1 playable.
        std::vector<TblTool::Row> rows = {difficulty(0, c.speed - 1.0)};
        if (c.withPoints) {
            rows.push_back(point(1, 0.0, 0.0));
        }
        writeRows("t_mg12", rows);
        Mg12::DataTable table;
        ASSERT_TRUE(table.load());
        // boatSpeed1 is the row's speed + 1.
        EXPECT_EQ(table.isPlayable(1, 0), c.playable);
        // The point belongs to both difficulties, so even the plain course has a route at level 1;
        // what it lacks there is the difficulty row.
        EXPECT_FALSE(table.isPlayable(1, 1)) << "no row for difficulty 1";
    }
}

}  // namespace
