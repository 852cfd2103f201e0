/*
 * Builds t_route files and checks how the route menu's sections, section definitions, chapters and
 * lane pictures are read and used. The app flags decide which sections count as reached and shown,
 * and the largest order among them is a route's progress. A lane picture is active when that
 * progress exceeds its requirements. Progress follows the flags at the moment of the call, so the
 * tests change flags on a loaded table and ask again. The last tests cover files that are missing,
 * cut short or hold unexpected rows.
 */
#include "game/tables/route_menu_table.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using TableTest::row;
using TableTest::TableFixture;
using N = std::int64_t;
using S = std::string;
using SectionData = RouteMenuTable::SectionData;
using RouteChrData = RouteMenuTable::RouteChrData;

// Up to two requirements, each a route mask with an order. A mask of 0 means no requirement, so a
// default Need leaves a lane picture always active.
struct Need {
    N maskA = 0;
    N orderA = 0;
    N maskB = 0;
    N orderB = 0;
};

// revealFlag and picture are fixed and the subtitle is derived from the title, so a test that
// checks them needs no further arguments.
TblTool::Row section(N mask, N order, N reached, Need need = {}, N showFlags = 0, const S& title = "t") {
    return row("SectionData", {{"routeMask", mask},
                               {"order", order},
                               {"reachedFlag", reached},
                               {"needMaskA", need.maskA},
                               {"needOrderA", need.orderA},
                               {"needMaskB", need.maskB},
                               {"needOrderB", need.orderB},
                               {"revealFlag", N{77}},
                               {"showFlags", showFlags},
                               {"picture", N{41}},
                               {"title", title},
                               {"subtitle", S("sub ") + title}});
}

TblTool::Row lane(N route, const S& image, Need need = {}) {
    return row("RouteChrData", {{"route", route},
                                {"laneImage", image},
                                {"highlightImage", image + "_hi"},
                                {"needMaskA", need.maskA},
                                {"needOrderA", need.orderA},
                                {"needMaskB", need.maskB},
                                {"needOrderB", need.orderB}});
}

// Every kind's fields land where the record declares them: the file
// interleaves mask and order, the record keeps both masks first.
TEST_F(TableFixture, RouteTableReadsEveryKindInFileOrder) {
    // The four need cells are 1, 4, 2 and 9 in file order. Copied straight into a record that
    // keeps both masks first, they would give needMaskB the value 4 instead of 2.
    writeRows("t_route", {section(3, 12, 500, {1, 4, 2, 9}, 2, "Harbour"),
                          row("SectionDefData", {{"chapter", N{2}}, {"order", N{12}}}),
                          row("ChapterData", {{"chapter", N{2}}, {"firstNumber", N{5}}, {"secondNumber", N{12}}}),
                          lane(1, "I_ROUTE020", {4, 30, 1, 31}), section(4, 3, 0, {}, 0, "Mine")});
    RouteMenuTable table;
    ASSERT_EQ(table.sections.count(), 2u);
    const SectionData& s = table.sections[0];
    EXPECT_EQ(s.routeMask, 3);
    EXPECT_EQ(s.order, 12);
    EXPECT_EQ(s.reachedFlag, 500);
    EXPECT_EQ(s.needMaskA, 1);
    EXPECT_EQ(s.needOrderA, 4);
    EXPECT_EQ(s.needMaskB, 2);
    EXPECT_EQ(s.needOrderB, 9);
    EXPECT_EQ(s.revealFlag, 77);
    EXPECT_EQ(s.showFlags, 2);
    EXPECT_EQ(s.picture, 41);
    EXPECT_STREQ(s.title.text(), "Harbour");
    EXPECT_STREQ(s.subtitle.text(), "sub Harbour");
    // The second section comes after rows of three other kinds, so sections need not stand
    // together in the file.
    EXPECT_STREQ(table.sections[1].title.text(), "Mine");
    ASSERT_EQ(table.sectionDefs.count(), 1u);
    EXPECT_EQ(table.sectionDefs[0].chapter, 2);
    EXPECT_EQ(table.sectionDefs[0].order, 12);
    ASSERT_EQ(table.chapters.count(), 1u);
    EXPECT_EQ(table.chapters[0].firstNumber, 5);
    EXPECT_EQ(table.chapters[0].secondNumber, 12);
    ASSERT_EQ(table.routeChrs.count(), 1u);
    const RouteChrData& r = table.routeChrs[0];
    EXPECT_EQ(r.route, 1);
    EXPECT_STREQ(r.laneImage.text(), "I_ROUTE020");
    EXPECT_STREQ(r.highlightImage.text(), "I_ROUTE020_hi");
    EXPECT_EQ(r.needMaskA, 4);
    EXPECT_EQ(r.needOrderA, 30);
    EXPECT_EQ(r.needMaskB, 1);
    EXPECT_EQ(r.needOrderB, 31);
}

TEST_F(TableFixture, RouteProgressIsTheLargestReachedShownOrderOfTheRoute) {
    // The first three arguments are route mask, order and reached flag; the last is showFlags.
    // Route 0 thus has orders 9, 4, 20 and, through mask 5, also 7.
    writeRows("t_route", {section(1, 9, 601), section(1, 4, 602), section(1, 20, 0), section(5, 7, 603),
                          section(2, 30, 604, {}, 4), section(2, 2, 605, {}, 2)});
    // Flag 0 is set on purpose. If a reached flag of 0 were simply looked up, the section with
    // order 20 would count and the progress would be 20.
    m_app.setFlag(0);
    m_app.setFlag(601);
    m_app.setFlag(602);
    m_app.setFlag(603);
    m_app.setFlag(604);
    m_app.setFlag(605);
    RouteMenuTable table;
    // The larger order whatever the file order; a reached flag of 0 never counts.
    EXPECT_EQ(table.getRouteProgress(1), 9);
    // Mask 5 counts for routes 0 and 2, not route 1.
    EXPECT_EQ(table.getRouteProgress(4), 7);
    // Bit 2 waits for both of 771 and 1533; bit 1 goes once both are set.
    EXPECT_EQ(table.getRouteProgress(2), 2);
    // One of the two flags changes nothing yet: order 30 stays hidden and order 2 stays shown.
    m_app.setFlag(771);
    EXPECT_EQ(table.getRouteProgress(2), 2);
    m_app.setFlag(1533);
    EXPECT_EQ(table.getRouteProgress(2), 30);
    // Order 30 is no longer reached. Order 2 still has its flag 605 but is hidden by its
    // showFlags, so nothing counts and the progress is 0.
    m_app.resetFlag(604);
    EXPECT_EQ(table.getRouteProgress(2), 0);
}

TEST_F(TableFixture, RouteChrActivityNeedsProgressStrictlyAboveTheOrder) {
    // Both sections belong to route 1 and start unreached, so its progress goes from 0 to 8 and
    // then to 0xFFF0 as flags 610 and 611 are set.
    writeRows("t_route", {section(2, 8, 610), section(2, 0xFFF0, 611), lane(0, "I_ROUTE010"),
                          lane(1, "I_ROUTE020", {2, 7}), lane(1, "I_ROUTE021", {2, 7, 1, 0}),
                          lane(2, "I_ROUTE030", {2, 0x8000})});
    RouteMenuTable table;
    ASSERT_EQ(table.routeChrs.count(), 4u);
    // A lane picture without requirements is active before any section is reached.
    EXPECT_TRUE(table.isRouteChrActive(&table.routeChrs[0]));
    EXPECT_FALSE(table.isRouteChrActive(&table.routeChrs[1]));
    EXPECT_FALSE(table.isRouteChrActive(nullptr));
    // Progress becomes 8, which is above the required 7. A progress of exactly 7 would not be
    // enough.
    m_app.setFlag(610);
    EXPECT_TRUE(table.isRouteChrActive(&table.routeChrs[1]));
    // Requirement B counts for lane pictures too: route 0 is still at 0.
    EXPECT_FALSE(table.isRouteChrActive(&table.routeChrs[2]));
    // Orders compare unsigned: 0xFFF0 is above 0x8000.
    EXPECT_FALSE(table.isRouteChrActive(&table.routeChrs[3]));
    // So far the progress was 8. A signed 16-bit comparison would read 0x8000 as -32768 and call
    // the picture active too early. Now 65520 is compared with 32768.
    m_app.setFlag(611);
    EXPECT_TRUE(table.isRouteChrActive(&table.routeChrs[3]));
}

TEST_F(TableFixture, RouteTableStopsAtAnUnknownKindAndDropsRowsPastTheCount) {
    {
        TblTool::Table file;
        // The unknown kind stands between two sections and two lanes, so each of the two arrays
        // has one record that is filled and one that is not.
        file.rows = {section(1, 1, 0, {}, 0, "a"), lane(0, "I_ROUTE010"), TblTool::Row{"NoteData", {1, 2, 3, 4}, -1},
                     section(1, 2, 0, {}, 0, "b"), lane(2, "I_ROUTE030")};
        writeTable("t_route", file);
        RouteMenuTable table;
        // The header counts two sections and two lanes; only the rows before
        // the unknown kind are read, the rest stay zero-filled.
        ASSERT_EQ(table.sections.count(), 2u);
        EXPECT_STREQ(table.sections[0].title.text(), "a");
        EXPECT_STREQ(table.sections[1].title.text(), "");
        EXPECT_EQ(table.sections[1].order, 0);
        ASSERT_EQ(table.routeChrs.count(), 2u);
        EXPECT_STREQ(table.routeChrs[0].laneImage.text(), "I_ROUTE010");
        // The unread row has route 2, so 0 shows that the record was not filled.
        EXPECT_EQ(table.routeChrs[1].route, 0);
    }
    {
        TblTool::Table file;
        file.rows = {section(1, 1, 0, {}, 0, "a"), section(1, 2, 0, {}, 0, "b"), lane(1, "I_ROUTE020")};
        // The header now announces one section for two rows. Unlike an unknown kind, a surplus row
        // is skipped and does not end the reading.
        file.computedKinds = false;
        file.kinds = {{"SectionData", 1}, {"RouteChrData", 1}};
        writeTable("t_route", file);
        RouteMenuTable table;
        ASSERT_EQ(table.sections.count(), 1u);
        EXPECT_STREQ(table.sections[0].title.text(), "a");
        EXPECT_TRUE(logged(1, "RouteMenuTable():構造体件数をオーバーした。"));
        // Reading goes on past the dropped row.
        ASSERT_EQ(table.routeChrs.count(), 1u);
        EXPECT_STREQ(table.routeChrs[0].laneImage.text(), "I_ROUTE020");
    }
}

TEST_F(TableFixture, RouteTableWithoutItsFileHasNoRows) {
    RouteMenuTable table;
    EXPECT_EQ(table.sections.count() + table.sectionDefs.count() + table.chapters.count() + table.routeChrs.count(),
              0u);
    // Mask 7 asks for three routes at once; without sections the progress is 0.
    EXPECT_EQ(table.getRouteProgress(7), 0);
    EXPECT_TRUE(logged(3, "t_route"));
}

// A section cut short keeps what it read and the next row still starts where
// its length says.
TEST_F(TableFixture, RouteTableCutRowKeepsItsLeadingFields) {
    TblTool::RowBuilder shortRow;
    // Four bytes hold just routeMask and order, the first two fields in the file, so reachedFlag
    // is the first one past the cut.
    shortRow.u16(2).u16(40);
    TblTool::Table file;
    file.add("SectionData", shortRow);
    file.rows.push_back(lane(2, "I_ROUTE031"));
    writeTable("t_route", file);
    RouteMenuTable table;
    ASSERT_EQ(table.sections.count(), 1u);
    EXPECT_EQ(table.sections[0].routeMask, 2);
    EXPECT_EQ(table.sections[0].order, 40);
    // Fields past the cut stay zero or empty and are not filled from the bytes of the lane row
    // that follows.
    EXPECT_EQ(table.sections[0].reachedFlag, 0);
    EXPECT_STREQ(table.sections[0].title.text(), "");
    ASSERT_EQ(table.routeChrs.count(), 1u);
    EXPECT_STREQ(table.routeChrs[0].laneImage.text(), "I_ROUTE031");
}

}  // namespace
