// The party menu's commit into the game's team lists and its two worlds'
// snapshots: split sides, link pairs, leaders, groups, item mode, merges
// with hidden members, emptied teams, and the world switch's copies.
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/battle/link/link_data_mgr.h"
#include "tests/game/menu/party/party_menu_fixture.h"

namespace PartyTest {
namespace {

// Lays out formations as menu rows, commits them and reads the outcome back from the application's
// teams, works and flags. Rows, partners and character flags are set directly in m_menu;
// commitFormation writes the world being shown, commitBothWorlds takes in the other one too, and
// saveWorld and restoreWorld move the state to and from a snapshot. Mode flags have to be set
// before the commit, and a test that commits twice starts the second time from what the first
// left.
class PartyCommit : public PartyMenuTest {
protected:
    std::uint16_t leader(std::uint32_t t) { return m_app.getTeamLeader(t); }
};

TEST_F(PartyCommit, SplitModeWritesTheChosenAndTheOtherSide) {
    m_app.setFlag(902);
    std::vector<Ids> ids;
    for (std::uint16_t r = 0; r < 5; ++r) {
        ids.push_back(range(static_cast<std::uint16_t>(r * 8), 8));
    }
    rows(ids, {0, 1, 2, 3, 4});
    // The first ten slots are chosen: ten on one side, thirty on the other.
    for (std::int32_t n = 0; n < 10; ++n) {
        m_menu.m_lockedSlot[n / 8][n % 8] = 1;
    }
    team(2, {50, 51}, 2);
    team(6, {52}, 1);
    team(7, {53}, 1);
    m_menu.commitFormation();
    EXPECT_EQ(teamIds(0), range(0, 8));
    EXPECT_EQ(teamIds(1), range(8, 2));
    EXPECT_EQ(teamIds(2), (Ids{50, 51})) << "a team the side does not reach is left as it is";
    EXPECT_EQ(m_app.getWork(41), 8);
    EXPECT_EQ(m_app.getWork(42), 2);
    EXPECT_EQ(m_app.getWork(43), 0);
    // Thirty characters remain, from 10 on, and three teams of eight take 10 to 33; 34 to 39 are
    // left out.
    EXPECT_EQ(teamIds(3), range(10, 8));
    EXPECT_EQ(teamIds(4), range(18, 8));
    EXPECT_EQ(teamIds(5), range(26, 8)) << "the other side takes its first 24 only";
    for (std::uint32_t work = 44; work <= 46; ++work) {
        EXPECT_EQ(m_app.getWork(work), 8) << work;
    }
    EXPECT_TRUE(teamIds(6).empty());
    EXPECT_TRUE(teamIds(7).empty());

    team(6, {52}, 1);
    m_app.setFlag(901);
    m_menu.commitFormation();
    EXPECT_EQ(teamIds(6), (Ids{52})) << "flag 901 keeps the unused teams";
}

TEST_F(PartyCommit, LinkPairsLeadersAndPlacedCharacters) {
    rows({{1, 2, 3, 4, 5}}, {0});
    // The values are places in the row: 0 and 1 point to each other, as do 2 and 3. Place 4 points
    // to 1 as well, but its character 5 is marked as placed and must not break the pair of 1 and
    // 2.
    const std::int32_t partners[5] = {1, 0, 3, 2, 1};
    for (std::uint32_t n = 0; n < 5; ++n) {
        m_menu.m_linkPartner[0][n] = partners[n];
    }
    m_menu.m_chrFlags[5] = PartySelectMenuScreen::kPlacedBit;
    m_menu.commitFormation();
    const LinkDataMgr& links = *m_app.getLinkDataMgr();
    EXPECT_EQ(teamIds(0), (Ids{1, 2, 3, 4})) << "a character the menu placed is never written";
    EXPECT_EQ(links.getPartnerId(1), 2);
    EXPECT_EQ(links.getPartnerId(3), 4);
    EXPECT_EQ(leader(0), 1);

    // A partner index past the row's partner list is ignored; a team whose
    // members may none of them lead gets its first member.
    m_app.getLinkDataMgr()->reset();
    rows({{6, 7, 8}}, {0});
    m_menu.m_linkPartner[0][0] = 3;
    for (const std::uint16_t id : {6, 7, 8}) {
        m_app.set_menu_chr_flag(id, PartySelectMenuScreen::kMayNotLead, 0);
    }
    m_menu.commitFormation();
    EXPECT_EQ(links.getPartnerId(6), LinkDataMgr::kNoPartner);
    EXPECT_EQ(leader(0), 6);
    m_app.reset_menu_chr_flag(6, PartySelectMenuScreen::kMayNotLead, 0);
    m_app.reset_menu_chr_flag(7, PartySelectMenuScreen::kMayNotLead, 0);
    // The row now reads 8, 7, 6. Character 8 still may not lead and is passed over, so the lead
    // falls to 7, though 6 may lead as well.
    m_menu.m_rows[0][0].id = 8;
    m_menu.m_rows[0][2].id = 6;
    m_menu.commitFormation();
    EXPECT_EQ(leader(0), 7) << "the first member that may lead";
}

TEST_F(PartyCommit, GroupModeCopiesTheRowsIntoTheGroupsTeams) {
    m_app.setFlag(911);
    m_app.setWork(92, 1);
    m_app.setFlag(29272);
    m_app.setFlag(29273);
    team(0, {1, 2}, 2);
    team(1, {3, 4}, 2);
    // The rows aim at teams 0 and 1, but in group mode they end up in teams 10 and 11, and the two
    // they came from are emptied.
    rows({{1, 2}, {3, 4}}, {0, 1});
    m_menu.commitFormation();
    EXPECT_EQ(teamIds(10), (Ids{1, 2}));
    EXPECT_EQ(teamIds(11), (Ids{3, 4}));
    EXPECT_TRUE(teamIds(9).empty()) << "group 2 is not enabled";
    EXPECT_TRUE(teamIds(0).empty());
    EXPECT_TRUE(teamIds(1).empty());
}

TEST_F(PartyCommit, ItemModeWritesNothing) {
    m_app.setFlag(903);
    team(0, {1, 2}, 2);
    team(7, {3}, 1);
    // The row turns 1 and 2 around and m_dirty is set, so a write would show in team 0 or in flag
    // 915.
    rows({{2, 1}, {3}}, {0, 7});
    m_menu.m_dirty = 1;
    m_menu.commitBothWorlds();
    EXPECT_EQ(teamIds(0), (Ids{1, 2}));
    EXPECT_EQ(teamIds(7), (Ids{3}));
    EXPECT_FALSE(m_app.checkFlag(915));
}

TEST_F(PartyCommit, AMergeTakesTheSourcesAndPutsHiddenMembersLast) {
    team(3, {1, 2}, 2);
    team(4, {2, 3}, 2);
    team(0, {5, 6}, 1);
    rows({{5}}, {0});
    // Character 6 is kept out of the formation but stays in team 0.
    m_app.set_menu_chr_flag(6, PartySelectMenuScreen::kExcluded, 0);
    (void)m_menu.m_savedTeams[0].pushBack(5);
    (void)m_menu.m_savedTeams[0].pushBack(6);
    // The list reads target 9, then sources 3 and 4, and 15 ends it. Character 2 is in both
    // sources but comes in once, and the hidden 6 of team 0 follows last.
    const std::uint8_t merge[8] = {9, 3, 4, 15, 1, 1, 1, 1};
    m_menu.setMergeTeams(merge);
    m_menu.commitFormation();
    EXPECT_EQ(teamIds(0), (Ids{5, 6})) << "the hidden member is written back";
    EXPECT_EQ(teamIds(9), (Ids{1, 2, 3, 6}));

    // A target above 14 merges nothing.
    team(9, {}, 0);
    const std::uint8_t none[8] = {20, 3, 4, 15, 1, 1, 1, 1};
    m_menu.setMergeTeams(none);
    m_menu.commitFormation();
    EXPECT_TRUE(teamIds(9).empty());
}

TEST_F(PartyCommit, RowTargetsRedirectTheFirstRows) {
    team(0, {1}, 1);
    team(1, {2}, 1);
    rows({{1}, {2}}, {0, 1});
    // Row 0 goes to team 5 and the 20 ends the list, so row 1 keeps its own team 1. No row writes
    // team 0 then, and it keeps what it had.
    const std::uint8_t targets[8] = {5, 20, 1, 1, 1, 1, 1, 1};
    m_menu.setRowTargets(targets);
    m_menu.commitFormation();
    EXPECT_EQ(teamIds(5), (Ids{1}));
    EXPECT_EQ(teamIds(0), (Ids{1})) << "row 0 went to team 5";
    EXPECT_EQ(teamIds(1), (Ids{2})) << "the list stopped at 20";
}

TEST_F(PartyCommit, ThePoolTeamsAreEmptiedUnlessFlag901) {
    team(0, {1, 2}, 2);
    team(7, {3, 4}, 2);
    rows({{3, 2}, {1, 4}}, {0, 7});
    // Row 1 becomes part of the pool: its characters 1 and 4 are not written to team 7, which is
    // emptied instead.
    m_menu.m_scrollGroupFirst = 1;
    m_menu.m_dirty = 1;
    m_menu.commitFormation();
    EXPECT_EQ(teamIds(0), (Ids{3, 2}));
    EXPECT_TRUE(teamIds(7).empty());
    EXPECT_TRUE(m_app.checkFlag(915));
    EXPECT_TRUE(m_sink.contains(0, "current party is changed!"));
}

TEST_F(PartyCommit, SnapshotsCopyEverythingAndComeBackThroughTheFlags) {
    team(0, {1, 2}, 2);
    rows({{1, 2}}, {0});
    m_menu.m_extraSlots[0].count = 1;
    m_menu.m_extraSlots[0].id[0] = 9;
    m_menu.m_extraSlots[0].appear[0].set(0.0f, 0.0f, 0);
    // The second call starts a move from 0 to 1 that is still under way at the save; the copy must
    // hold its end value.
    m_menu.m_extraSlots[0].appear[0].set(1.0f, 0.15f, 2);
    (void)m_menu.m_savedTeams[3].pushBack(7);
    m_app.setFlag(910);
    m_app.setWork(167, 3);
    WorldSnapshot snapshot;
    m_menu.saveWorld(snapshot);
    EXPECT_EQ(snapshot.valid, 1);
    EXPECT_FALSE(snapshot.extraSlots[0].appear[0].isRunning()) << "stored finished";
    EXPECT_EQ(snapshot.extraSlots[0].appear[0].current, 1.0f);

    // Everything changes after the save; the snapshot keeps its own copies.
    m_menu.m_rows[0][0].id = 5;
    m_menu.m_savedTeams[3][0] = 8;
    team(0, {4}, 1);
    m_app.resetFlag(910);
    m_app.setWork(167, 0);
    m_menu.m_rowCount = 0;
    EXPECT_EQ(snapshot.rows[0][0].id, 1);
    EXPECT_EQ(snapshot.savedTeams[3][0], 7);

    m_menu.restoreWorld(snapshot);
    EXPECT_EQ(row(0), (Ids{1, 2}));
    EXPECT_EQ(m_menu.m_rowCount, 1);
    EXPECT_EQ(m_menu.m_savedTeams[3][0], 7);
    EXPECT_EQ(teamIds(0), (Ids{1, 2}));
    EXPECT_TRUE(m_app.checkFlag(910));
    EXPECT_EQ(m_app.getWork(167), 3);
    EXPECT_EQ(m_app.getWork(41), 2);
    EXPECT_EQ(m_menu.m_extraSlots[0].id[0], 9);
    // A restore changes the snapshot's arrays no more than a save did.
    m_menu.m_rows[0][1].id = 6;
    EXPECT_EQ(snapshot.rows[0][1].id, 2);

    WorldSnapshot empty;
    m_menu.m_rowCount = 4;
    m_menu.restoreWorld(empty);
    EXPECT_EQ(m_menu.m_rowCount, 4) << "an invalid snapshot restores nothing";
}

TEST_F(PartyCommit, BothWorldsAreCommittedTheOtherFirst) {
    // The main story shown (flag 910 clear) and the dungeon's formation kept
    // from a visit: its team 0 gets 3 and 4.
    m_app.setFlag(908);
    team(0, {1, 2}, 2);
    team(7, {}, 0);
    rows({{2, 1}}, {0});
    m_menu.m_dirty = 1;
    WorldSnapshot& dungeon = m_menu.m_worldSnapshot[1];
    // The flag is raised only around the save, so that the snapshot records the dungeon's state
    // while the main story stays the one shown.
    m_app.setFlag(910);
    m_menu.saveWorld(dungeon);
    m_app.resetFlag(910);
    // Row 0 was saved as 2 and 1 and becomes 4 and 3, which tells the dungeon's commit from the
    // main story's.
    for (MemberSlot& slot : dungeon.rows[0]) {
        slot.id = static_cast<std::uint16_t>(slot.id + 2);
    }
    (void)dungeon.teams[0].reset();
    // The snapshot's team 0 was emptied just above, so the two members found there later can come
    // only from this commit. Both worlds write team 0, and the shown one goes last, which leaves 2
    // and 1 in it.
    m_menu.commitBothWorlds();
    EXPECT_TRUE(m_sink.contains(0, "another party is changed!"));
    EXPECT_TRUE(m_sink.contains(0, "current party is changed!"));
    EXPECT_EQ(m_menu.m_otherWorldShown, 0) << "it ends on the world it was opened in";
    EXPECT_EQ(teamIds(0), (Ids{2, 1}));
    EXPECT_FALSE(m_app.checkFlag(910));
    ASSERT_EQ(m_menu.m_worldSnapshot[1].valid, 1);
    EXPECT_EQ(m_menu.m_worldSnapshot[1].teams[0].count(), 2u) << "the dungeon's teams as it committed them";
    EXPECT_EQ(m_menu.m_worldSnapshot[1].teams[0][0], 4);
}

}  // namespace
}  // namespace PartyTest
