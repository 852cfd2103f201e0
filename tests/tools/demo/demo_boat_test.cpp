// The boat course's data as the demo writes it, read back by the game's
// table: every course runs on both difficulties on the lake's water, the
// demo's course carries flags of the three kinds inside its route, and the
// files the course loads (the models, the effects, its script) are written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/minigames/boat/mg12_data_table.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/demo/demo_boat.h"
#include "tools/demo/demo_data.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// Builds the boat files in memory and checks them in two ways. The fixture keeps the built files
// in m_files and puts only the course table and a one-entry map on disk, so the first two tests
// read the table through the game's Mg12::DataTable while the last one just searches the list by
// path. All three rely on writeFiles having run before their body.
class DemoBoat : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        ZizuzTest::ensureDaeTestsStarted();
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoBoat(m_files, &problem)) << problem;
        const TblTool::Bytes table = TblTool::writeTable(DemoTool::boatTable());
        // The table is binary: building the string from an iterator pair keeps its zero bytes,
        // which a C string would end at.
        writeText("data/text/dat/t_mg12.tbl", std::string(table.begin(), table.end()));
        writeMap("m0100", "Ops version=1\n  Entrys\n    EntryBox name=\"EN_a\"\n");
    }
    // Looks in the built list, not on disk, and compares whole paths. The first entry with the
    // path decides, and one without bytes counts as not written.
    bool wrote(const std::string& path) const {
        for (const DemoTool::DemoFile& file : m_files) {
            if (file.path == path) {
                return !file.bytes.empty();
            }
        }
        return false;
    }

    std::vector<DemoTool::DemoFile> m_files;
};

TEST_F(DemoBoat, EveryCourseRunsOnBothDifficultiesOnTheWater) {
    Mg12::DataTable table;
    ASSERT_TRUE(table.load());
    for (std::int32_t course = 0; course < Mg12::kCourseCount; ++course) {
        for (std::int32_t difficulty = 0; difficulty < Mg12::kDifficultyCount; ++difficulty) {
            EXPECT_TRUE(table.isPlayable(course, difficulty)) << course << "/" << difficulty;
            const Mg12::CourseRecord* record = table.courseRecord(course, difficulty);
            ASSERT_NE(record, nullptr);
            // Two points are the least that make a stretch of route, so a course with one point
            // fails here.
            EXPECT_GE(record->pointFill, 2) << "a route to run along, course " << course;
            for (std::int32_t n = 0; n < record->pointFill; ++n) {
                EXPECT_FLOAT_EQ(record->points[n]->position[1], DemoTool::kDemoLakeWaterY);
            }
        }
    }
}

TEST_F(DemoBoat, TheDemosCourseHasFlagsOfEveryKindInsideItsRoute) {
    Mg12::DataTable table;
    ASSERT_TRUE(table.load());
    const Mg12::CourseRecord* record = table.courseRecord(0, 0);
    ASSERT_NE(record, nullptr);
    // Adds up the route's length on the ground plane, leaving out the height: a step of 3 in x and
    // 4 in z adds 5. Starting at point 1 gives each step its predecessor, and a route of one point
    // stays at 0.
    float length = 0.0f;
    for (std::int32_t n = 1; n < record->pointFill; ++n) {
        const float* a = record->points[n - 1]->position;
        const float* b = record->points[n]->position;
        length += std::hypot(b[0] - a[0], b[2] - a[2]);
    }
    std::set<int> kinds;
    for (std::int32_t n = 0; n < record->flagFill; ++n) {
        const Mg12::FlagData& flag = *record->flags[n];
        kinds.insert(flag.kind);
        // The position is measured along the route, so both ends are excluded: a flag exactly at
        // the start or at the goal fails.
        EXPECT_GT(flag.position, 0.0f);
        EXPECT_LT(flag.position, length) << "flag " << n << " beyond the goal";
        // The sign is free, as a flag may stand on either side.
        EXPECT_NE(flag.offset, 0.0f) << "beside the route, not under the boat";
    }
    // Comparing whole sets also fails on a kind outside these three; how many flags share a kind
    // does not matter.
    EXPECT_EQ(kinds, (std::set<int>{Mg12::FlagData::kNormal, Mg12::FlagData::kSpecial,
                                    Mg12::FlagData::kDoubleNormal}));
}

TEST_F(DemoBoat, TheFilesTheCourseLoadsAreWritten) {
    for (const char* model : {"O_V42SHP00", "O_F42OBJ10", "C_CHR966", "C_CHR981", "C_CHR982", "O_F42OBJ11",
                              "O_F42OBJ12"}) {
        EXPECT_TRUE(wrote(std::string(DemoTool::kDemoAssetFolder) + model + ".pkg")) << model;
    }
    // The bound is inclusive: mini12_00.eff to mini12_10.eff, eleven files.
    for (int n = 0; n <= 10; ++n) {
        char name[64];
        (void)std::snprintf(name, sizeof name, "data/effects/minigame/mini12_%02d.eff", n);
        EXPECT_TRUE(wrote(name)) << name;
    }
    EXPECT_TRUE(wrote("data/scripts/minigame/dat/mg12.dat"));
}

}  // namespace
