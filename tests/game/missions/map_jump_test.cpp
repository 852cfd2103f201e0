// The map-jump state on tables from files: offering needs the unlock flag at
// the time of the call, group and region operations take their headers,
// bars and offers are separate, and the map-name operations match the rows'
// patterns.
#include "tests/game/missions/map_jump_fixture.h"

namespace {

using namespace MapJumpTest;

// Every test starts from these five rows, so the ids, groups and episodes in the expectations
// refer to them. Rows 1 to 3 name no region, and the tests find them in region 1.
class MapJumpState : public MapJumpFixture {
protected:
    // Rows 2 and 3 differ in noAutoUnlock, which the unlocking test relies on. Row 1's pattern
    // covers both of their maps, so an operation by map name reaches the header as well.
    void SetUp() override {
        MapJumpFixture::SetUp();
        // Group 10 (header 1, itself a destination; ids 2 and 3) on m0100
        // and m0101, group 20 in region 2 (ids 4 and 5, episode 6).
        load({dest({.id = 1, .group = 10, .episode = 99, .map = "m01*", .header = 1}), dest({.id = 2, .group = 10, .map = "m0100"}),
              dest({.id = 3, .group = 10, .map = "m0101", .noAutoUnlock = 1}),
              dest({.id = 4, .region = 2, .group = 20, .episode = 6, .map = "r0200"}),
              dest({.id = 5, .region = 2, .group = 20, .episode = 6, .map = "r0201"})});
    }
};

TEST_F(MapJumpState, OfferingTakesTheUnlockFlagAtTheTimeOfTheCall) {
    // A refused id is not remembered. The flag set afterwards changes nothing until addId is
    // called again.
    m_jump->addId(2);
    EXPECT_FALSE(m_jump->isOffered(2)) << "locked";
    unlock({2});
    EXPECT_FALSE(m_jump->isOffered(2)) << "the flag alone offers nothing";
    m_jump->addId(2);
    EXPECT_TRUE(m_jump->isOffered(2));
    // Id 9 gets its flag first, so that only the missing row can be what refuses it.
    unlock({9});
    m_jump->addId(9);
    EXPECT_FALSE(m_jump->isOffered(9)) << "no row";
    m_jump->subId(2);
    EXPECT_FALSE(m_jump->isOffered(2));
}

TEST_F(MapJumpState, AGroupsOperationsTakeItsHeaderRow) {
    // Id 2 stays locked on purpose: addGroup checks the flag row by row, skipping 2 while still
    // offering 1 and 3.
    unlock({1, 3});
    m_jump->addGroup(10);
    EXPECT_TRUE(m_jump->isOffered(1)) << "the header";
    EXPECT_FALSE(m_jump->isOffered(2));
    EXPECT_TRUE(m_jump->isOffered(3));
    // Bars ignore the unlock flag: id 2 is barred although it is locked. Id 4 belongs to group 20
    // and is left alone.
    m_jump->setBanGroup(10);
    EXPECT_TRUE(m_jump->isBan(1));
    EXPECT_TRUE(m_jump->isBan(2));
    EXPECT_FALSE(m_jump->isBan(4));
    m_jump->addGroup(0);
    m_jump->setBanRegion(0);
    EXPECT_FALSE(m_jump->isBan(4)) << "key 0 does nothing";
    // Bars and offers are kept apart.
    m_jump->clearIds();
    EXPECT_TRUE(m_jump->isBan(2));
    EXPECT_FALSE(m_jump->isOffered(3));
    // The group is offered again while its bars still stand, so clearBans has both kinds of state
    // to tell apart.
    m_jump->addGroup(10);
    m_jump->clearBans();
    EXPECT_TRUE(m_jump->isOffered(3));
    EXPECT_FALSE(m_jump->isBan(2));
}

TEST_F(MapJumpState, UnlockingAMapFollowsFlag826AndTheRowsOwnBit) {
    // Row 2 opens when flag 826 is clear or force is given. Row 3 has noAutoUnlock and opens by
    // force alone, whatever 826 holds.
    const struct {
        bool automaticOff;
        bool force;
        bool two;
        bool three;
    } cases[] = {
        {false, false, true, false},
        {false, true, true, true},
        {true, false, false, false},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "826 " << c.automaticOff << " force " << c.force);
        // An unlock outlasts its case. Without this reset the forced second case would leave ids 2
        // and 3 open for the third, which expects both closed.
        for (std::uint16_t id = 1; id <= 5; ++id) {
            m_app.resetFlag(static_cast<std::uint16_t>(MapJump::kUnlockFlagFirst + id));
        }
        c.automaticOff ? m_app.setFlag(826) : m_app.resetFlag(826);
        m_jump->unlockMap("m0100", c.force);
        m_jump->unlockMap("m0101", c.force);
        EXPECT_EQ(unlocked(2), c.two);
        EXPECT_EQ(unlocked(3), c.three);
        EXPECT_EQ(unlocked(1), c.two) << "the header's pattern m01* covers both maps";
    }
    // A null name has to return quietly, even with force.
    m_jump->unlockMap(nullptr, true);
}

TEST_F(MapJumpState, PatternsMatchInEveryMapOperation) {
    m_app.setCurrentMapName("m0177");
    // No row names m0177 outright, so the result can come only from the header's wildcard.
    m_jump->setGroupFromCurrentMap();
    EXPECT_EQ(m_jump->group, 10) << "the header row m01* is the first match";
    EXPECT_EQ(m_jump->region, 1);
    EXPECT_FALSE(m_jump->isMapUnlocked("m0177"));
    unlock({1});
    EXPECT_TRUE(m_jump->isMapUnlocked("m0177")) << "the first matching row decides";
    EXPECT_FALSE(m_jump->isMapUnlocked(nullptr));
    EXPECT_FALSE(m_jump->isMapUnlocked("x9999"));
    // Mark 4 is the control: its row is on r0200. Clearing by m0100 takes mark 2 by the exact name
    // and mark 1 by the pattern.
    m_app.setFlag(MapJump::kNewMarkFlagFirst + 1);
    m_app.setFlag(MapJump::kNewMarkFlagFirst + 2);
    m_app.setFlag(MapJump::kNewMarkFlagFirst + 4);
    m_jump->clearNewMarksOfMap("m0100");
    EXPECT_FALSE(m_app.checkFlag(MapJump::kNewMarkFlagFirst + 1));
    EXPECT_FALSE(m_app.checkFlag(MapJump::kNewMarkFlagFirst + 2));
    EXPECT_TRUE(m_app.checkFlag(MapJump::kNewMarkFlagFirst + 4));
    m_app.setCurrentMapName("q0000");
    // Group 3 is in no row, so keeping it can be told from both a reset to 0 and a stale 10.
    m_jump->setGroup(3);
    m_jump->setGroupFromCurrentMap();
    EXPECT_EQ(m_jump->group, 3) << "no row of the map changes nothing";
}

TEST_F(MapJumpState, EpisodesLockAndUnlockEveryRowAndCountByRegion) {
    // Unlocking an episode also starts the quest of the same number, besides setting the flags of
    // its rows.
    m_jump->setEpisodeUnlocked(6, true);
    EXPECT_TRUE(unlocked(4));
    EXPECT_TRUE(unlocked(5));
    EXPECT_TRUE(m_app.getQuestManager().isStarted(6));
    EXPECT_EQ(m_jump->countUnlockedInRegion(2), 2u);
    EXPECT_EQ(m_jump->countUnlockedInRegion(1), 0u);
    m_jump->setEpisodeUnlocked(6, false);
    EXPECT_FALSE(unlocked(4));
    EXPECT_EQ(countLogged(3, "unused! mapjump_reset_regist_episode\n"), 2u) << "once for every row it locks";
    // Rows 4 and 5 were locked just above, so a count of 0 shows that episode 0 opened neither.
    m_jump->setEpisodeUnlocked(0, true);
    EXPECT_EQ(m_jump->countUnlockedInRegion(2), 0u);
}

TEST_F(MapJumpState, InitStartsOverWithFreshTables) {
    // One piece of each kind of state is set first, so that init has something to drop in every
    // check below.
    offer({2});
    m_jump->setBan(3);
    m_jump->setRegion(2);
    m_jump->setHereMarker(1, 10, 0, 0, 0);
    m_jump->addRegionMarker({1, 1, 5, 5});
    // The new file is written before init, which has to read it again: row 7 appears and row 2 is
    // gone.
    writeRows("t_jump", {dest({.id = 7})});
    m_jump->init();
    EXPECT_FALSE(m_jump->isOffered(2));
    EXPECT_FALSE(m_jump->isBan(3));
    EXPECT_EQ(m_jump->region, 0);
    EXPECT_EQ(m_jump->hereMarker.kind, 0);
    EXPECT_EQ(m_jump->regionMarkers.count(), 0u);
    EXPECT_NE(m_jump->getTable()->findDestination(7), nullptr);
    EXPECT_EQ(m_jump->getTable()->findDestination(2), nullptr);
    m_jump->release();
    EXPECT_EQ(m_jump->getTable(), nullptr);
    // After release there is no table, and both calls must cope with that.
    m_jump->addId(7);
    m_jump->unlockMap("m0100", true);
}

TEST_F(MapJumpState, AFreshObjectShowsNothingAndHasNoTable) {
    // This object never runs init, so it shows what the constructor alone leaves behind.
    MapJump fresh(&m_app);
    EXPECT_EQ(fresh.getTable(), nullptr);
    EXPECT_EQ(fresh.getNaviIconTable(), nullptr);
    EXPECT_EQ(fresh.state, 0);
    EXPECT_TRUE(fresh.isNormalDisplay());
    EXPECT_FALSE(fresh.isOverviewOpen());
    fresh.open(false, false, 0);
    EXPECT_EQ(fresh.state, 0) << "no screen is installed here";
}

}  // namespace
