// The group lists and navigation icons built from tables on file: which
// groups are listed and choosable, the exchange sort, the tab bar, the
// cursor start, the 32-bit marks and the icons' slots, marks and layout.
#include "tests/game/missions/map_jump_fixture.h"

namespace {

using namespace MapJumpTest;

// Tests of what MapJump makes of its tables. The usual path is to load the rows, set the region,
// offer ids, build the group list and, for icons, place them; only then are records, tabs, masks
// and slots read. A row's place in the list comes from its order value, so an index here is
// neither an id nor a place in the file.
class MapJumpLists : public MapJumpFixture {
protected:
    // Region 1 (two-level): group 10 (header 1: ids 2, 3 by order 2, 1),
    // group 11 (header 4, episode 99: itself a destination), group 12
    // (header 6: id 7); region 2 holds id 9; region 3 is flat.
    void loadRegions(std::vector<TblTool::Row> extra = {}, std::vector<TblTool::Row> icons = {}) {
        // File order and list order differ on purpose: the header orders 5, 1 and 9 list the
        // groups as 11, 10, 12, and the region orders 3, 1 and 2 (the last argument) put the tabs
        // as 2, 3, 1.
        std::vector<TblTool::Row> rows = {
            dest({.id = 1, .group = 10, .order = 5, .header = 1}),
            dest({.id = 2, .group = 10, .order = 2}),
            dest({.id = 3, .group = 10, .order = 1}),
            dest({.id = 4, .group = 11, .episode = 99, .order = 1, .header = 1}),
            dest({.id = 6, .group = 12, .order = 9, .header = 1}),
            dest({.id = 7, .group = 12}),
            dest({.id = 8, .region = 2, .group = 20, .header = 1}),
            dest({.id = 9, .region = 2, .group = 20}),
            regionRow(1, 0.0, 0.0, 1, 0, 3),
            regionRow(2, 0.0, 0.0, 1, 0, 1),
            regionRow(3, 0.0, 0.0, 0, 0, 2),
        };
        // Extra rows go last, so they can't displace a row above in lookups that return the first
        // match.
        rows.insert(rows.end(), extra.begin(), extra.end());
        load(rows, icons);
        // The list is built for the current region, so this must come after load() has made the
        // object and before any build.
        m_jump->setRegion(1);
    }
    std::vector<std::uint16_t> listedGroups() {
        std::vector<std::uint16_t> ids;
        for (std::uint32_t n = 0; n < m_jump->getGroupCount(); ++n) {
            ids.push_back(m_jump->getListedGroup(n)->groupId);
        }
        return ids;
    }
};

TEST_F(MapJumpLists, GroupsOfTheRegionAreListedByOrderWithTheirOfferedEntries) {
    loadRegions();
    EXPECT_FALSE(m_jump->buildGroupList(false)) << "nothing offered";
    // Id 4 is group 11's own header, and id 9 lies in region 2. The list therefore gets two
    // groups, although ids of three groups are offered.
    offer({2, 3, 4, 9});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    EXPECT_EQ(listedGroups(), (std::vector<std::uint16_t>{11, 10})) << "group 12 holds nothing offered";
    EXPECT_EQ(entries(1), (std::vector<std::uint16_t>{3, 2})) << "entries by their rows' order";
    const MapJump::GroupRecord& self = *m_jump->getListedGroup(0);
    // An episode-99 header is itself the place to go, so its group is enabled with no entries at
    // all.
    EXPECT_EQ(self.selfDestination, 1);
    EXPECT_EQ(self.entryCount, 0);
    EXPECT_EQ(self.enabled, 1);
    EXPECT_TRUE(m_jump->getListedGroup(1)->enabled);
    // Another region's destination marks its tab present, nothing more.
    EXPECT_EQ(m_jump->regionTabs.present[2], 1);
    EXPECT_EQ(m_jump->regionTabs.present[1], 1);
    EXPECT_FALSE(m_jump->isFlatList());
    // Region 3 has detailMap 0. The answer follows the current region at once, without a new
    // build.
    m_jump->setRegion(3);
    EXPECT_TRUE(m_jump->isFlatList());
    m_jump->setRegion(1);
    m_app.setFlag(10490);
    EXPECT_TRUE(m_jump->isFlatList()) << "local mode";
}

// Covers what makes a listed row unchoosable: a ban on an entry, a ban on a header, and flag
// 10492. Such rows stay in the list, so the indices 0, 1 and 2 remain groups 11, 10 and 12.
TEST_F(MapJumpLists, BarsAndFlag10492DisableRows) {
    loadRegions();
    offer({2, 3, 4, 7});
    m_jump->setBan(3);
    // 6 is the id of group 12's header row, so this ban falls on the group and not on its entry,
    // id 7.
    m_jump->setBan(6);
    ASSERT_TRUE(m_jump->buildGroupList(false));
    const MapJump::GroupRecord* ten = m_jump->getListedGroup(1);
    EXPECT_EQ(ten->entries[0].enabled, 0) << "id 3 barred";
    EXPECT_EQ(ten->entries[1].enabled, 1);
    // One open entry is enough: id 2 keeps group 10 choosable although id 3 is barred.
    EXPECT_EQ(ten->enabled, 1);
    const MapJump::GroupRecord* twelve = m_jump->getListedGroup(2);
    EXPECT_EQ(twelve->barred, 1);
    EXPECT_EQ(twelve->entries[0].enabled, 1) << "a barred group still lists its destinations";
    EXPECT_EQ(twelve->enabled, 0);
    m_app.setFlag(10492);
    // Id 4 is group 11's header and also its destination. The group must come out enabled in spite
    // of this ban and the flag.
    m_jump->setBan(4);
    ASSERT_TRUE(m_jump->buildGroupList(true));
    // Entry 1 is id 2, which has no ban of its own. The record is fetched again after the rebuild
    // rather than read through the earlier pointer.
    EXPECT_EQ(m_jump->getListedGroup(1)->entries[1].enabled, 0);
    EXPECT_EQ(m_jump->getListedGroup(1)->enabled, 0);
    EXPECT_EQ(m_jump->getListedGroup(0)->enabled, 1) << "only a self destination stays choosable";
}

TEST_F(MapJumpLists, TheExchangeSortIsNotStable) {
    // Orders 2, 2, 1 in file order: position 0 takes the 1, which sends the
    // first 2 behind the second.
    load({dest({.id = 1, .group = 1, .order = 2, .header = 1}), dest({.id = 2, .group = 2, .order = 2, .header = 1}),
          dest({.id = 3, .group = 3, .order = 1, .header = 1}), dest({.id = 11, .group = 1}),
          dest({.id = 12, .group = 2}), dest({.id = 13, .group = 3}), regionRow(1, 0, 0, 1)});
    m_jump->setRegion(1);
    // Each group needs an offered entry, since a header with none is left out and there would be
    // nothing to sort.
    offer({11, 12, 13});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    // After the first exchange the order is 3, 2, 1, and the equal pair 2, 1 is then left alone. A
    // stable sort would give 3, 1, 2.
    EXPECT_EQ(listedGroups(), (std::vector<std::uint16_t>{3, 2, 1}));
}

TEST_F(MapJumpLists, AFortyFirstHeaderOrEntryIsDroppedWithAWarning) {
    std::vector<TblTool::Row> rows;
    // The order equals the group number, so group 40 is the last header that fits and group 41 the
    // one too many.
    for (N n = 1; n <= 41; ++n) {
        rows.push_back(dest({.id = n, .group = n, .order = n, .header = 1}));
    }
    for (N n = 0; n < 41; ++n) {
        rows.push_back(dest({.id = 100 + n, .group = 1, .order = n}));
    }
    rows.push_back(dest({.id = 200, .group = 40}));
    rows.push_back(regionRow(1, 0, 0, 1));
    load(rows);
    m_jump->setRegion(1);
    for (std::uint16_t n = 0; n < 41; ++n) {
        // 100 + n is an int, and braces refuse a narrowing conversion, hence the cast.
        offer({static_cast<std::uint16_t>(100 + n)});
    }
    offer({200});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    EXPECT_TRUE(logged(1, "MapJumpTable():最大項目数をオーバーした。\n"));
    // Groups 2 to 39 have headers but nothing offered, so only groups 1 and 40 remain.
    ASSERT_EQ(m_jump->getGroupCount(), 2u);
    EXPECT_EQ(m_jump->getListedGroup(0)->entryCount, 40);
    EXPECT_EQ(m_jump->getListedGroup(1)->groupId, 40) << "the 40th header is still listed";
    // The list cursor starts on the current group, scrolled to the bottom row.
    m_jump->setGroup(40);
    // Start values that can't be the right answer show whether the call wrote both.
    std::uint32_t top = 9;
    std::uint32_t row = 9;
    m_jump->findCursorStart(top, row);
    EXPECT_EQ(top, 0u);
    EXPECT_EQ(row, 1u);
}

TEST_F(MapJumpLists, TheCursorStartScrollsPastSixteenRows) {
    std::vector<TblTool::Row> rows = {regionRow(1, 0, 0, 1)};
    // Group n has order n and so stands at index n - 1, which the expected cursor values rely on.
    for (N n = 1; n <= 20; ++n) {
        rows.push_back(dest({.id = n, .group = n, .order = n, .header = 1}));
        rows.push_back(dest({.id = 100 + n, .group = n}));
    }
    load(rows);
    m_jump->setRegion(1);
    for (std::uint16_t n = 1; n <= 20; ++n) {
        offer({static_cast<std::uint16_t>(100 + n)});
    }
    ASSERT_TRUE(m_jump->buildGroupList(false));
    // Sixteen rows are visible. Up to index 15 the top stays 0 and the row is the index; beyond
    // that the row stays 15 and the top is index - 15. Group 20 has index 19, so top 4. Group 99
    // is not listed and falls back to 0, 0.
    const struct {
        std::uint16_t group;
        std::uint32_t top;
        std::uint32_t row;
    } cases[] = {{1, 0, 0}, {16, 0, 15}, {17, 1, 15}, {20, 4, 15}, {99, 0, 0}};
    for (const auto& c : cases) {
        m_jump->setGroup(c.group);
        std::uint32_t top = 77;
        std::uint32_t row = 77;
        m_jump->findCursorStart(top, row);
        EXPECT_EQ(top, c.top) << "group " << c.group;
        EXPECT_EQ(row, c.row) << "group " << c.group;
    }
}

TEST_F(MapJumpLists, TheTabBarOrdersPresentRegionsByTheirRecords) {
    // Region 3 has no destinations in the common rows; these two give it a tab of its own.
    loadRegions({dest({.id = 30, .region = 3, .group = 30, .header = 1}), dest({.id = 31, .region = 3, .group = 30})});
    offer({2, 9, 31});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    MapJumpRegionTabs& tabs = m_jump->regionTabs;
    // The tabs come from the present marks that buildGroupList() left, so the list has to be built
    // first.
    tabs.build(1, m_jump->getTable(), &m_app);
    ASSERT_EQ(tabs.tabCount, 3);
    EXPECT_EQ(tabs.tabs[0], 2);
    EXPECT_EQ(tabs.tabs[1], 3);
    EXPECT_EQ(tabs.tabs[2], 1);
    // The cursor is a place in the bar, not a region id: region 1 has the highest order and stands
    // at index 2.
    EXPECT_EQ(tabs.cursor, 2);
    EXPECT_TRUE(tabs.canSwitch(&m_app));
    m_app.setFlag(10490);
    // A second build replaces the tabs of the first: the count falls from 3 to 1 instead of
    // growing.
    tabs.build(1, m_jump->getTable(), &m_app);
    EXPECT_EQ(tabs.tabCount, 1);
    EXPECT_FALSE(tabs.canSwitch(&m_app)) << "local mode holds only the current region";
}

TEST_F(MapJumpLists, MarkMasksAreThirtyTwoBitsWide) {
    std::vector<TblTool::Row> rows = {regionRow(1, 0, 0, 1), dest({.id = 1, .group = 1, .header = 1}),
                                      dest({.id = 2, .group = 2, .header = 1})};
    // Entry 100 + n stands in row n, so 40 entries reach past the 32 bits of a mask.
    for (N n = 0; n < 40; ++n) {
        rows.push_back(dest({.id = 100 + n, .group = 1, .order = n}));
    }
    rows.push_back(dest({.id = 300, .group = 2}));
    load(rows, {icon({.kind = 21, .destination = 103}), icon({.kind = 23, .destination = 300})});
    m_jump->setRegion(1);
    for (std::uint16_t n = 0; n < 40; ++n) {
        offer({static_cast<std::uint16_t>(100 + n)});
    }
    offer({300});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    m_jump->placeNaviIcons();
    // Entry 135 is in row 35 of group 1, and id 2 is the header of group 2, so the two flags reach
    // the group mask in different ways.
    m_app.setFlag(MapJump::kNewMarkFlagFirst + 135);
    m_app.setFlag(MapJump::kNewMarkFlagFirst + 2);
    MapJump::MarkMasks first;
    MapJump::MarkMasks second;
    // The first mask has one bit for each group, the second one for each entry of the group at the
    // given index. Row 35 lands on bit 35 - 32 = 3.
    m_jump->computeMarkMasks(0, first, second);
    EXPECT_EQ(first.markA, 1u) << "group 1 holds the kind-21 icon";
    EXPECT_EQ(first.markB, 2u);
    EXPECT_EQ(first.newMark, 3u) << "an entry's new-mark, and the header's own";
    EXPECT_EQ(second.markA, 1u << 3) << "row 3";
    EXPECT_EQ(second.newMark, 1u << 3) << "row 35 shares row 3's bit";
    m_jump->computeMarkMasks(1, first, second);
    EXPECT_EQ(second.markB, 1u);
    // The same structs go in again, with bit 3 still set from group 1, so the call has to clear
    // what it finds.
    EXPECT_EQ(second.markA, 0u);
}

TEST_F(MapJumpLists, IconsTakeSlotsOnlyWhileTheirConditionsHold) {
    // Set before the load; the flag is kept in m_app, so the new MapJump sees it.
    m_app.setFlag(50);
    // With 50 set and 51 clear, kind 1 lacks its needed flag and kinds 3 and 4 are stopped by a
    // set one. Kind 2 has no conditions and kind 5 has both of its flags, so these two fill slots
    // 0 and 1.
    loadRegions({}, {icon({.kind = 1, .destination = 2, .needFlag = 51}), icon({.kind = 2, .destination = 2}),
                     icon({.kind = 3, .destination = 2, .clearFlag = 50}), icon({.kind = 4, .destination = 2, .hideFlag = 50}),
                     icon({.kind = 5, .destination = 2, .needFlag = 50, .needFlag2 = 50}),
                     icon({.kind = 6, .destination = 0}), icon({.kind = 7, .destination = 555})});
    offer({2, 3});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    m_jump->placeNaviIcons();
    EXPECT_EQ(m_jump->getNaviIcon(0).kind, 2) << "the failing first icon left its slot free";
    EXPECT_EQ(m_jump->getNaviIcon(0).group, 10);
    EXPECT_EQ(m_jump->getNaviIcon(1).kind, 5);
    EXPECT_EQ(m_jump->getNaviIcon(2).active, 0) << "no destination and no row place nothing";
    // An empty slot still carries its own index.
    EXPECT_EQ(m_jump->getNaviIcon(2).slotIndex, 2);
}

TEST_F(MapJumpLists, IconsOnOneSpotSpreadAndSwapByTheirOption) {
    loadRegions({}, {icon({.kind = 0, .destination = 2}), icon({.kind = 1, .destination = 3}),
                     icon({.kind = 2, .destination = 3, .x = 100, .y = 200}),
                     icon({.kind = 3, .destination = 2, .x = 400, .y = 50, .options = 1}),
                     icon({.kind = 4, .destination = 3, .x = 400, .y = 50, .options = 1}),
                     icon({.kind = 5, .destination = 9})});
    offer({2, 3, 9});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    m_jump->placeNaviIcons();
    // The second pass must give the same result. Spreading from the last pass's x would find 100
    // and 164 apart, and swapping blindly would put kinds 3 and 4 back.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        m_jump->layoutNaviIcons(10);
        // Three on the destination's point: 0, +64, +128.
        EXPECT_EQ(m_jump->getNaviIcon(0).x, 100);
        EXPECT_EQ(m_jump->getNaviIcon(1).x, 164);
        // Two earlier icons share the spot: 100 + 2 * 64 = 228.
        EXPECT_EQ(m_jump->getNaviIcon(2).x, 228);
        EXPECT_EQ(m_jump->getNaviIcon(2).spreadCount, 2);
        // Both with bit 0: they swap and the later one moves left.
        EXPECT_EQ(m_jump->getNaviIcon(3).kind, 4);
        EXPECT_EQ(m_jump->getNaviIcon(3).x, 400);
        EXPECT_EQ(m_jump->getNaviIcon(4).kind, 3);
        EXPECT_EQ(m_jump->getNaviIcon(4).x, 336);
        // Id 9 has the same default point, 100, 200, so only its group keeps this icon out of the
        // spread.
        EXPECT_EQ(m_jump->getNaviIcon(5).group, 20) << "another group's icon takes no part";
    }
}

TEST_F(MapJumpLists, MarksAndBadgesFollowTheStateFlags) {
    // Kind 23 gives mark A while its state flag B is clear, but mark B when it names no such flag.
    // Destination 1 is group 10's header, and its icon still takes slot 2.
    loadRegions({}, {icon({.kind = 23, .destination = 2, .stateFlagB = 60}), icon({.kind = 23, .destination = 7}),
                     icon({.kind = 3, .destination = 1, .stateFlagA = 61}), icon({.kind = 9, .destination = 3})});
    offer({2, 3, 7});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    m_jump->placeNaviIcons();
    // Id 4 is not offered, so group 11 is missing and group 10 moves up to index 0.
    const MapJump::GroupRecord& ten = *m_jump->getListedGroup(0);
    EXPECT_EQ(ten.markA, 1) << "a clear state flag B gives mark A";
    EXPECT_EQ(ten.markB, 0);
    EXPECT_EQ(ten.entries[1].markA, 1) << "id 2 sorts after id 3";
    EXPECT_EQ(m_jump->getListedGroup(1)->markB, 1);
    EXPECT_EQ(m_jump->getNaviIcon(0).getBadgeState(&m_app), 1u);
    m_app.setFlag(60);
    // The badge reads the flags at each call; nothing is placed again between these checks.
    EXPECT_EQ(m_jump->getNaviIcon(0).getBadgeState(&m_app), 0u);
    EXPECT_EQ(m_jump->getNaviIcon(2).getBadgeState(&m_app), 3u);
    // Work value 10 turns the kind-3 badge from 3 to 2, and the icon's state flag A then clears it
    // whatever the work value.
    m_app.setWork(10, 1);
    EXPECT_EQ(m_jump->getNaviIcon(2).getBadgeState(&m_app), 2u);
    m_app.setFlag(61);
    EXPECT_EQ(m_jump->getNaviIcon(2).getBadgeState(&m_app), 0u);
    EXPECT_EQ(m_jump->getNaviIcon(3).getBadgeState(&m_app), 0u);
}

TEST_F(MapJumpLists, AFullSetOfSlotsRefusesFurtherIcons) {
    std::vector<TblTool::Row> icons;
    for (N n = 0; n < 41; ++n) {
        icons.push_back(icon({.kind = n % 20, .destination = 2}));
    }
    loadRegions({}, icons);
    offer({2});
    ASSERT_TRUE(m_jump->buildGroupList(false));
    m_jump->placeNaviIcons();
    EXPECT_TRUE(logged(2, "mapjumpicon_ippai\n"));
    // Slot 39 holds the 40th icon, of kind 19. Had the 41st, of kind 0, been written over it, this
    // would be 0.
    EXPECT_EQ(m_jump->getNaviIcon(39).kind, 39 % 20);
}

}  // namespace
