// The fast-travel tables read from files of tools/tbl and from hand-written
// bytes: every field where the row puts it, the lookups' rules, the over-count
// and damaged rows.
#include "tests/game/missions/map_jump_fixture.h"

namespace {

using namespace MapJumpTest;
using TableTest::row;

// Writes a row with every field given and checks each one after reading. Apart from the two on/off
// fields its numbers all differ, so a value read from a neighbour's place shows up.
TEST_F(MapJumpFixture, DestinationAndRegionRowsKeepEveryFieldInFileOrder) {
    const TblTool::Row first = TblTool::schemaRow(
        "MapJumpData", {{"id", N{7}},          {"region", N{3}},        {"mapImage", N{12}},    {"group", N{40}},
                        {"isGroupHeader", N{1}}, {"noAutoUnlock", N{1}}, {"name", S("Harbour")}, {"map", S("m03*")},
                        {"entry", S("pier")},   {"episode", N{22}},     {"x", 1.5},             {"y", -2.0},
                        {"z", 3.25},            {"angle", 45.0},        {"mapX", N{640}},       {"mapY", N{480}},
                        {"picture", N{17}},     {"order", N{9}}});
    // A row of another kind between two destinations does not stop the parse.
    load({first, row("SectionDefData", {{"chapter", N{2}}, {"order", N{1}}}), regionRow(3, 10.5, -4.0, 1, 40, 6),
          dest({.id = 8, .region = 3})});
    const MapJumpTable& t = *m_jump->getTable();
    // The row of another kind adds nothing to either count. The counts are asserted, not just
    // expected, because the lines below index into both arrays.
    ASSERT_EQ(t.destinations.count(), 2u);
    ASSERT_EQ(t.regions.count(), 1u);
    const MapJumpData& d = t.destinations[0];
    EXPECT_EQ(d.id, 7);
    EXPECT_EQ(d.region, 3);
    EXPECT_EQ(d.mapImage, 12);
    EXPECT_EQ(d.group, 40);
    EXPECT_EQ(d.isGroupHeader, 1);
    EXPECT_EQ(d.noAutoUnlock, 1);
    EXPECT_STREQ(d.name, "Harbour");
    EXPECT_STREQ(d.map, "m03*");
    EXPECT_STREQ(d.entry, "pier");
    EXPECT_EQ(d.episode, 22);
    EXPECT_FLOAT_EQ(d.x, 1.5f);
    EXPECT_FLOAT_EQ(d.y, -2.0f);
    EXPECT_FLOAT_EQ(d.z, 3.25f);
    EXPECT_FLOAT_EQ(d.angle, 45.0f);
    EXPECT_EQ(d.mapX, 640);
    EXPECT_EQ(d.mapY, 480);
    EXPECT_EQ(d.picture, 17);
    EXPECT_EQ(d.order, 9);
    // This row comes after the foreign row and the region row, so finding it at index 1 shows that
    // each kind fills its own array without gaps.
    EXPECT_EQ(t.destinations[1].id, 8);
    const MapJumpRegionData& r = t.regions[0];
    EXPECT_EQ(r.id, 3);
    EXPECT_FLOAT_EQ(r.viewX, 10.5f);
    EXPECT_FLOAT_EQ(r.viewZ, -4.0f);
    EXPECT_EQ(r.detailMap, 1);
    EXPECT_EQ(r.group, 40);
    EXPECT_EQ(r.order, 6);
}

TEST_F(MapJumpFixture, LookupsFollowTheHeaderAndFirstRowRules) {
    // Each row is here for one rule: a plain header, an episode-99 header, the same id twice, an
    // id of 0, and two regions that share an id but not a group.
    load({dest({.id = 5, .group = 30, .episode = 4, .header = 1}),
          dest({.id = 6, .group = 31, .episode = 99, .header = 1}),
          dest({.id = 9, .group = 30, .episode = 3}),
          dest({.id = 9, .group = 32, .episode = 7}),
          dest({.id = 0, .group = 33, .episode = 3}),
          regionRow(1, 1.0, 2.0, 0, 30), regionRow(1, 5.0, 5.0, 1, 31)});
    const MapJumpTable& t = *m_jump->getTable();
    EXPECT_EQ(t.findDestination(5), nullptr) << "a header of another episode is no destination";
    ASSERT_NE(t.findGroupHeader(30), nullptr);
    EXPECT_EQ(t.findGroupHeader(30)->id, 5);
    ASSERT_NE(t.findDestination(6), nullptr) << "an episode-99 header is one";
    // Both lookups return the same row, not two copies.
    EXPECT_EQ(t.findDestination(6), t.findGroupHeader(31));
    EXPECT_EQ(t.findDestination(9)->group, 30) << "duplicates give the first";
    // A row with id 0 exists, but 0 never counts as a destination.
    EXPECT_EQ(t.findDestination(0), nullptr);
    // Group 33 has a row but no header, and only a header can be the answer.
    EXPECT_EQ(t.findGroupHeader(33), nullptr);
    EXPECT_EQ(t.getEpisodeOfDestination(9), 3);
    // Id 5 is a header of episode 4, so it is not found as a destination and the episode falls
    // back to 0.
    EXPECT_EQ(t.getEpisodeOfDestination(5), 0);
    // The group's episode is read from its header, 4, and not from its member id 9, which has 3.
    EXPECT_EQ(t.getEpisodeOfGroup(30), 4);
    EXPECT_EQ(t.getEpisodeOfGroup(99), 0);
    EXPECT_FLOAT_EQ(t.findRegion(1)->viewX, 1.0f);
    // By id the second region row is hidden behind the first; by group it can still be reached.
    EXPECT_EQ(t.findRegionByGroup(31), &t.regions[1]);
    EXPECT_EQ(t.findRegionByGroup(77), nullptr);
    // The episode's rows keep headers and id-0 rows, in table order.
    Zizuz::PArray<const MapJumpData*> rows;
    (void)rows.pushBack(&t.destinations[0]);
    // The array already holds one row, and the count of 2 below shows that the call empties it
    // first. The other row with id 9 belongs to episode 7 and stays out.
    t.collectEpisode(3, rows);
    ASSERT_EQ(rows.count(), 2u);
    EXPECT_EQ(rows[0]->id, 9);
    EXPECT_EQ(rows[1]->id, 0);
    t.collectEpisode(4, rows);
    ASSERT_EQ(rows.count(), 1u);
    EXPECT_EQ(rows[0]->isGroupHeader, 1);
}

TEST_F(MapJumpFixture, OverviewPositionNeedsBothCoordinates) {
    // 9999 in a coordinate means no position, and the comparison is exact: region 4's values miss
    // it by a thousandth, a gap that a float of this size can still hold, and count as real.
    load({regionRow(1, 3.0, 4.0, 0), regionRow(2, 3.0, 9999.0, 0), regionRow(3, 9999.0, 1.0, 0),
          regionRow(4, 9999.001, 9998.999, 0), regionRow(0, 1.0, 1.0, 0)});
    const MapJumpTable& t = *m_jump->getTable();
    const struct {
        std::uint16_t region;
        bool has;
    } cases[] = {{1, true}, {2, false}, {3, false}, {4, true}, {0, false}, {5, false}};
    // Region 0 is refused although it has a row with good coordinates; region 5 has no row.
    for (const auto& c : cases) {
        EXPECT_EQ(t.hasOverviewPosition(c.region), c.has) << "region " << c.region;
    }
}

TEST_F(MapJumpFixture, RowsBeyondTheCountedNumberAreDroppedWithAWarning) {
    TblTool::Table table;
    table.rows = {dest({.id = 1}), dest({.id = 2}), regionRow(1, 0.0, 0.0, 0), regionRow(2, 0.0, 0.0, 0)};
    // The counts below are written as given instead of being computed from the rows: one of each
    // kind is announced and two follow.
    table.computedKinds = false;
    table.kinds = {{"MapJumpData", 1}, {"MapJumpRegionData", 1}};
    writeTable("t_jump", table);
    // The table reads its file when constructed, so the file has to be written first; no MapJump
    // is needed.
    MapJumpTable t;
    ASSERT_EQ(t.destinations.count(), 1u);
    // The first row of each kind is kept and the surplus one dropped, and dropping a destination
    // does not keep the region rows from being read.
    EXPECT_EQ(t.destinations[0].id, 1);
    ASSERT_EQ(t.regions.count(), 1u);
    EXPECT_EQ(t.regions[0].id, 1);
    EXPECT_TRUE(logged(1, "MapJumpTable():構造体件数をオーバーした。\n"));
}

// Hand-written rows: a name whose NUL lies past the payload is not read
// beyond it, the fields after it take their defaults, and the next row is
// read from its own start.
TEST_F(MapJumpFixture, TextsAreReadOnlyWithinTheRowsPayload) {
    // The first row's four u16 and two u8 take 10 bytes and the three bytes of its name end the
    // payload at 13, with no NUL. The second row is complete and shows where reading resumes.
    writeSource("t_jump",
                "MapJumpData u16 4 u16 1 u16 0 u16 0 u8 0 u8 0 hex 41 42 43 len 13\n"
                "MapJumpData u16 5 u16 2 u16 0 u16 0 u8 0 u8 0 s \"Ok\" s \"m0200\" s \"e\" u16 3 "
                "f32 1 f32 2 f32 3 f32 90 u16 10 u16 20 u16 1000 u16 1\n");
    MapJumpTable t;
    ASSERT_EQ(t.destinations.count(), 2u);
    EXPECT_EQ(t.destinations[0].id, 4);
    // The unterminated name comes out empty, not as the three bytes that were there.
    EXPECT_STREQ(t.destinations[0].name, "");
    EXPECT_STREQ(t.destinations[0].map, "");
    EXPECT_EQ(t.destinations[0].order, 0);
    EXPECT_STREQ(t.destinations[1].map, "m0200");
    EXPECT_FLOAT_EQ(t.destinations[1].angle, 90.0f);
    EXPECT_EQ(t.findDestination(5)->mapY, 20);
}

TEST_F(MapJumpFixture, MissingTablesLeaveEveryLookupEmpty) {
    // load() would write both files, so the object is made by hand here.
    m_jump = std::make_unique<MapJump>(&m_app);
    m_jump->init();
    EXPECT_EQ(m_jump->getTable()->destinations.count(), 0u);
    // The tables exist even without their files and are merely empty, so callers can go through
    // the pointers.
    EXPECT_EQ(m_jump->getNaviIconTable()->icons.count(), 0u);
    EXPECT_FALSE(m_jump->buildGroupList(false));
    EXPECT_FALSE(m_jump->getTable()->hasOverviewPosition(1));
}

// Here an entry's index is its row's index in the file, unlike the destinations, which close up
// over rows of other kinds.
TEST_F(MapJumpFixture, IconRowsTakeTheirRowsEntryAndOtherKindsStayZero) {
    writeRows("t_naviicon", {icon({.kind = 21, .destination = 3, .x = 10, .y = 20, .needFlag = 1, .clearFlag = 2,
                                   .needFlag2 = 3, .hideFlag = 4, .stateFlagA = 5, .stateFlagB = 6, .options = 1}),
                             row("SectionDefData", {{"chapter", N{2}}, {"order", N{1}}}),
                             icon({.kind = 23, .destination = 4})});
    NaviIconTable t;
    // Three rows give three entries, the foreign one included.
    ASSERT_EQ(t.icons.count(), 3u);
    const NaviIconTableData& e = t.icons[0];
    // The values are listed in the order in which icon() names most of its fields, not in that of
    // the initializer above, so both arrays must be changed together.
    const std::uint16_t values[] = {e.kind, e.destination, e.needFlag, e.clearFlag, e.needFlag2, e.hideFlag,
                                    e.x,    e.y,           e.stateFlagA, e.stateFlagB, e.options};
    const std::uint16_t expected[] = {21, 3, 1, 2, 3, 4, 10, 20, 5, 6, 1};
    for (std::uint32_t n = 0; n < 11; ++n) {
        EXPECT_EQ(values[n], expected[n]) << "value " << n;
    }
    EXPECT_EQ(t.icons[1].kind, 0);
    // Kind 0 is also used by real icons; it is destination 0 that keeps such an entry from being
    // placed.
    EXPECT_EQ(t.icons[1].destination, 0);
    EXPECT_EQ(t.icons[2].kind, 23);
}

}  // namespace
