// The party: the 64-member limit, the fixed members behind the front line,
// away members moved to the end, leaving the party and the team queries.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "framework/animation/joint_globals.h"
#include "framework/core/asset_loader.h"
#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/app/save/save_image_layout.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/camp/team_support_slots.h"
#include "game/field/char_work.h"
#include "game/field/field_char_world.h"
#include "game/field/field_map.h"
#include "game/app/game_data_tables.h"
#include "game/tables/text_tables.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/framework/framework_test_support.h"
#include "tests/framework/animation/dae_test_support.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/test_folder.h"
#include "tools/cluster/model_kit_figure.h"
#include "tools/tbl/tbl_writer.h"

namespace {

// The members in use as a vector; the order matters as much as the count, since front, fixed and
// reserve places go by position.
std::vector<std::uint16_t> partyIds(const CharacterList& list) { return {list.m_ids, list.m_ids + list.m_count}; }

// Many tests here need the party lists alone. Those that look at the player or at field characters
// call makeField first, which sets up a null render device, an asset loader, a name table, a map
// and a character world.
class PartyChanges : public ::testing::Test {
protected:
    // Takes apart what makeField built. The previous world is put back before the test's own is
    // destroyed, and the loader is taken from the app and works off its unload requests before it
    // is deleted. The device is released last.
    void TearDown() override {
        m_app.m_currentScene = nullptr;
        m_field.reset();
        if (m_world != nullptr) {
            setCharWorld(m_previousWorld);
            m_world.reset();
        }
        m_app.getTables().destroy();
        // Asked separately from the world: an assertion in makeField may return after the loader
        // was made and before the world was.
        if (m_loader != nullptr) {
            m_app.useAssetLoader(nullptr);
            (void)m_loader->processUnloadRequests(true);
            delete m_loader;
            resetJointGlobals();
            Zizuz::PDeviceContextLockGuard lock;
            Zizuz::PRendering::getRenderInterfaceLocked().releaseDevice();
        }
    }
    // The field spawns party characters of the name table's rows: one for
    // every party id, each on the model kit's figure loaded from its package
    // (its meshes on the null device).
    void makeField() {
        // The order counts: the device has to exist before meshes are loaded, and the package and
        // the name table have to be on disk before the loader and the table look for them.
        ZizuzTest::ensureDaeTestsStarted();
        resetJointGlobals();
        FrameworkTest::useNullDevice();
        {
            // The lock covers the change of device alone and is given back at the end of this
            // block, before any loading starts.
            Zizuz::PDeviceContextLockGuard lock;
            Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
            // Drops a device an earlier test may have left, so that createDevice starts afresh.
            renderInterface.releaseDevice();
            ASSERT_EQ(renderInterface.createDevice(), Zizuz::ZE_RESULT_NO_ERROR);
        }
        std::vector<std::string> problems;
        const PkgTool::Bytes figure = ZizuzTools::writeModelKitFigurePackage("CHR", &problems);
        // front() runs only when the check fails, and then the list holds at least one entry.
        ASSERT_TRUE(problems.empty()) << problems.front();
        const std::filesystem::path package = m_scratch.path() / "data" / "asset" / "D3D11" / "CHR.pkg";
        std::filesystem::create_directories(package.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(package.string(), figure));
        m_loader = new FAssetLoader();
        m_app.useAssetLoader(m_loader);
        TblTool::Table names;
        // Rows for the ids 0 to 63, the range a character may have, all with the same model.
        for (std::int64_t id = 0; id < 64; ++id) {
            names.rows.push_back(TblTool::schemaRow("NameTableData", {{"id", id}, {"model", std::string("CHR")}}));
        }
        const std::filesystem::path path = m_scratch.path() / "data" / "text" / "dat" / "t_name.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(names)));
        // Made after its file is written, because the rows are read from there.
        m_app.getTables().name = new NameTable();
        m_field = std::make_unique<FieldMap>(0, &m_app);
        m_app.m_currentScene = m_field.get();
        // The field's own world binds the models, as while its scene runs.
        m_world = std::make_unique<FieldCharWorld>(*m_field);
        // The world replaced here is kept for TearDown to put back.
        m_previousWorld = setCharWorld(m_world.get());
    }
    // Adds members to the list without spawning them. Results are dropped; a refused member shows
    // up in the comparison of the list.
    void join(std::initializer_list<std::uint16_t> members) {
        for (const std::uint16_t id : members) {
            (void)m_app.addPartyMember(id);
        }
    }
    GameAppTest::UserFolder m_user;
    // Declared before the app and so destroyed after it: the files outlive whatever reads them.
    TestSupport::ScratchRoot m_scratch{"party"};
    ZizuzTest::RecordingSink m_sink;
    GameAppTest::TestApp m_app;
    std::unique_ptr<FieldMap> m_field;
    std::unique_ptr<FieldCharWorld> m_world;
    CharWorld* m_previousWorld = nullptr;
    // Null until makeField gets this far, which also tells TearDown whether there is a device to
    // release.
    FAssetLoader* m_loader = nullptr;
};

// A repeat is recognised before the limit is looked at: with 64 members, adding 3 again fails in
// silence, and only the new id 200 brings the line about the maximum.
TEST_F(PartyChanges, TheSixtyFifthMemberIsRefused) {
    for (std::uint16_t id = 0; id < 64; ++id) {
        EXPECT_TRUE(m_app.addPartyMember(id));
    }
    EXPECT_FALSE(m_app.addPartyMember(3)) << "already a member";
    EXPECT_FALSE(m_sink.contains(6, "これ以上パーティにキャラを追加できません。"));
    EXPECT_FALSE(m_app.addPartyMember(200));
    EXPECT_TRUE(m_sink.contains(6, "これ以上パーティにキャラを追加できません。最大64\n"));
    EXPECT_EQ(m_app.getPartyList().m_count, 64u);
}

TEST_F(PartyChanges, TheAllowanceFillsTheFixedMembersAsTheyJoin) {
    // Allowance: work 41 of 6 gives 2 members behind the front four; the
    // fifth and sixth take them, the seventh stays in reserve.
    m_app.setWork(41, 6);
    // By position: 10 to 13 are the front line, 14 and 15 take the two fixed places and 16 is left
    // in reserve. The allowance had to be set before, since the places are given out on joining.
    join({10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(partyIds(m_app.getFixedMemberList()), (std::vector<std::uint16_t>{14, 15}));
    EXPECT_FALSE(m_app.isReserveMember(15));
    EXPECT_TRUE(m_app.isReserveMember(16));
    EXPECT_FALSE(m_app.isReserveMember(13)) << "a front member";
    struct Case {
        std::int32_t work28;
        std::int32_t work41;
        std::int32_t rank;
    };
    // Four is taken off and the result kept between 0 and 4: 6 gives 2, 12 is held at 4 and 2 at
    // 0. With 0 or -1 in work 28, work 41 decides; with 7 there and 0 in work 41 the rank is 3.
    for (const Case& c : {Case{0, 6, 2}, Case{0, 12, 4}, Case{0, 2, 0}, Case{7, 0, 3}, Case{-1, 5, 1}}) {
        m_app.setWork(28, c.work28);
        m_app.setWork(41, c.work41);
        EXPECT_EQ(m_app.getRankLevel(), c.rank) << c.work28 << " " << c.work41;
    }
}

// The size is cut to eight and four are taken off, never going below 0: three members give 0, six
// give 2 and eleven give 4.
TEST_F(PartyChanges, TheReserveCountIsThePartyBeyondFourUpToEight) {
    EXPECT_EQ(m_app.getReserveCount(), 0) << "no party";
    join({1, 2, 3});
    EXPECT_EQ(m_app.getReserveCount(), 0);
    join({4, 5, 6});
    EXPECT_EQ(m_app.getReserveCount(), 2);
    join({7, 8, 9, 10, 11});
    EXPECT_EQ(m_app.getReserveCount(), 4) << "eleven members count as eight";
}

TEST_F(PartyChanges, OnePassMovesTheFirstOfTwoAdjacentAwayMembers) {
    join({1, 2, 3, 4});
    // Setting the away bit is what starts the pass over the party: 2 moves behind 4 and the others
    // close up.
    m_app.set_menu_chr_flag(2, KX3App::kAwayBit, 0);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{1, 3, 4, 2}));
    // 3 and 4 away together: the pass rotates 3 to the end, and 4, moved up
    // into its place, is not looked at again.
    m_app.reset_menu_chr_flag(2, KX3App::kAwayBit, 0);
    m_app.set_menu_chr_flag(3, KX3App::kAwayBit, 0);
    // Clearing the bit brings nobody back to an old place. From 1, 3, 4, 2 the first away bit on 3
    // made 1, 4, 2, 3; setting it again finds 3 at the end already, and the order stays.
    m_app.reset_menu_chr_flag(3, KX3App::kAwayBit, 0);
    m_app.set_menu_chr_flag(3, KX3App::kAwayBit, 0);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{1, 4, 2, 3}));
    // 3 stands in the fourth place, which belongs to the front line, but does not count as a front
    // member with its away bit set.
    EXPECT_FALSE(m_app.isFrontMember(3));
    EXPECT_TRUE(m_app.isFrontMember(4));
}

// Work 41 of 5 allows one fixed member, the fifth to join. Going away costs 14 that place, while
// the party order does not change because 14 was last anyway.
TEST_F(PartyChanges, AnAwayFixedMemberLeavesTheFixedList) {
    m_app.setWork(41, 5);
    join({10, 11, 12, 13, 14});
    ASSERT_EQ(partyIds(m_app.getFixedMemberList()), (std::vector<std::uint16_t>{14}));
    m_app.set_menu_chr_flag(14, KX3App::kAwayBit, 0);
    EXPECT_TRUE(m_app.getFixedMemberList().m_count == 0);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{10, 11, 12, 13, 14}));
}

TEST_F(PartyChanges, LeavingThePartyFreesSeatsFieldObjectAndPlayer) {
    makeField();
    m_app.setWork(41, 6);
    // These six enter the list only. The joinPartyMember call for 16 also brings the characters
    // onto the map, where the rest of the test looks them up.
    join({10, 11, 12, 13, 14, 15});
    (void)m_app.joinPartyMember(16);
    EXPECT_NE(m_field->findChara(16), nullptr) << "joining spawns the field characters";
    m_field->setPlayerChr(10);
    // One seat on each of two kinds of mount, so that leaving is seen to free them all and not
    // just the first one found.
    m_app.getSaveAreas()->riderSeats.setRidePoint(10, 1, 2, RiderSeats::kHorse);
    m_app.getSaveAreas()->riderSeats.setRidePoint(10, 0, 0, RiderSeats::kBike);
    // Everyone behind 10 moves up one place, so the fixed list is worked out anew: it held 14 and
    // 15 and now holds 15 and 16. The player passes to 11, the new first member.
    m_app.removePartyMember(10);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(partyIds(m_app.getFixedMemberList()), (std::vector<std::uint16_t>{15, 16})) << "places 4 and 5";
    EXPECT_EQ(m_field->findChara(10), nullptr);
    EXPECT_EQ(m_field->getPlayerChrId(), 11);
    EXPECT_EQ(m_app.getSaveAreas()->riderSeats.getSeat(RiderSeats::kHorse, 1, 2), -1);
    EXPECT_EQ(m_app.getSaveAreas()->riderSeats.getSeat(RiderSeats::kBike, 0, 0), -1);

    // With true the lists are emptied but the characters stay on the map.
    m_app.clearParty(true);
    EXPECT_EQ(m_app.getPartyList().m_count, 0u);
    EXPECT_EQ(m_app.getFixedMemberList().m_count, 0u);
    EXPECT_NE(m_field->findChara(11), nullptr) << "kept objects";
}

// Which teams count depends on the question and on the link set: team 7 is not counted as active
// and yet found by its member, and team 8 is found in link set 1 but not in set 0.
TEST_F(PartyChanges, TeamQueries) {
    CharacterList team;
    (void)team.add(5);
    m_app.setTeamList(7, team);
    EXPECT_EQ(m_app.countActiveTeams(), 0u) << "team 7 does not count";
    EXPECT_FALSE(m_app.isTeamModeActive());
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 7) << "but it is a team of its members";
    EXPECT_EQ(m_app.findTeamOfCharacter(6), -1);
    // Teams 3, 7 and 8 now hold the same member. Two of them count, and the search in link set 0
    // answers with the lowest.
    m_app.setTeamList(8, team);
    m_app.setTeamList(3, team);
    EXPECT_EQ(m_app.countActiveTeams(), 2u);
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 3) << "team 8 is skipped in link set 0";
    m_app.getLinkDataMgr()->setTeamIndex(1);
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 8);
    // Link set 2 answers 12, although no list was ever given to team 12 here.
    m_app.getLinkDataMgr()->setTeamIndex(2);
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 12);
    // 64 is one past the last character, so no team is looked for.
    EXPECT_EQ(m_app.findTeamOfCharacter(64), -1);
    // Teams 10 and 11 count as empty only while flag 26693 is set.
    struct Case {
        bool ten;
        bool eleven;
        bool flag;
        bool empty;
    };
    // Both teams empty gives true with the flag and false without it; one member in either team
    // gives false even with the flag set.
    for (const Case& c : {Case{false, false, true, true}, Case{false, false, false, false},
                          Case{true, false, true, false}, Case{false, true, true, false}}) {
        // An empty list is written as well, because a team would keep the list of the row before.
        m_app.setTeamList(10, c.ten ? team : CharacterList());
        m_app.setTeamList(11, c.eleven ? team : CharacterList());
        if (c.flag) {
            m_app.setFlag(26693);
        } else {
            m_app.resetFlag(26693);
        }
        EXPECT_EQ(m_app.areSpecialTeamsEmpty(), c.empty) << c.ten << c.eleven << c.flag;
    }
}

}  // namespace

namespace {

// Builds a list through add() and so holds what add() accepts. A test that needs repeats or ids
// out of range writes m_ids itself.
CharacterList listOf(std::initializer_list<std::uint16_t> members) {
    CharacterList list;
    for (const std::uint16_t id : members) {
        (void)list.add(id);
    }
    return list;
}

TEST_F(PartyChanges, TeamMembersAndSelection) {
    makeField();
    EXPECT_TRUE(m_app.addTeamMember(2, 5));
    EXPECT_FALSE(m_app.addTeamMember(2, 5)) << "already there";
    // Teams run from 0 to 14 and characters from 0 to 63; the two refused calls use the first
    // number past each range.
    EXPECT_FALSE(m_app.addTeamMember(15, 5));
    EXPECT_FALSE(m_app.addTeamMember(2, 64));
    EXPECT_EQ(m_app.getTeamLeader(2), 0xFFFF) << "an empty team's first member clears the leader";
    (void)m_app.addTeamMember(2, 6);
    (void)m_app.addTeamMember(2, 7);

    // Selecting replaces the party with the team's members, writes the team to works 39 and 40 and
    // makes the given leader the player.
    m_app.selectTeam(2, 6, 0xFFFF);
    EXPECT_EQ(m_app.getWork(39), 2);
    EXPECT_EQ(m_app.getWork(40), 2);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{5, 6, 7}));
    EXPECT_EQ(m_field->getPlayerChrId(), 6);
    m_app.selectTeam(2, 9, 0xFFFF);
    EXPECT_EQ(m_field->getPlayerChrId(), 5) << "a leader who did not join gives way to the first member";
    m_app.selectTeam(2, 0xFFFF, 9);
    EXPECT_EQ(m_field->getPlayerChrId(), 5) << "a member outside the team changes nothing";

    // Team and party are separate lists. This call takes 5 from the team but leaves it in the
    // party, and removeTeamPartyMember then takes 6 from the party but leaves it in the team.
    EXPECT_TRUE(m_app.removeTeamMember(2, 5));
    EXPECT_FALSE(m_app.removeTeamMember(2, 5));
    m_app.removeTeamPartyMember(2, 6);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{5, 7}));
    EXPECT_EQ(partyIds(m_app.getTeamList(2)), (std::vector<std::uint16_t>{6, 7})) << "the team keeps the id";
}

// Team 4 holds three, so the party of five is cut to its first three members and 13 and 14 are not
// stored. The player, 11, becomes the leader.
TEST_F(PartyChanges, StoringThePartyKeepsTheTeamsSize) {
    makeField();
    m_app.setTeamList(4, listOf({10, 20, 30}));
    join({10, 11, 12, 13, 14});
    m_field->setPlayerChr(11);
    m_app.storePartyInTeam();
    EXPECT_EQ(partyIds(m_app.getTeamList(4)), (std::vector<std::uint16_t>{10, 11, 12}));
    EXPECT_EQ(m_app.getTeamLeader(4), 11);
}

TEST_F(PartyChanges, SpreadingGivesEachTargetItsShare) {
    m_app.setTeamList(0, listOf({1, 2, 3, 4, 5, 6}));
    m_app.setTeamList(3, listOf({40}));
    // Target n takes the members from n times the share on. With a share of 2, team 3 gets 1 and 2
    // and team 4, third in the list, gets 5 and 6. The 20 is no team, yet its share of 3 and 4 is
    // used up. The 40 that was in team 3 is replaced.
    const std::uint32_t targets[8] = {3, 20, 4, 15, 15, 15, 15, 15};
    m_app.spreadTeamMembers(0, 2, targets);
    EXPECT_EQ(partyIds(m_app.getTeamList(3)), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(partyIds(m_app.getTeamList(4)), (std::vector<std::uint16_t>{5, 6}));
    EXPECT_EQ(partyIds(m_app.getTeamList(0)), (std::vector<std::uint16_t>{1, 2, 3, 4, 5, 6}));
    // The source may be a target: it is read as it stood.
    const std::uint32_t self[8] = {0, 1, 15, 15, 15, 15, 15, 15};
    // Team 0 is cut to 1, 2, 3 and team 1 still gets 4, 5, 6, which would be lost if the source
    // were read again after the first write.
    m_app.spreadTeamMembers(0, 3, self);
    EXPECT_EQ(partyIds(m_app.getTeamList(0)), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(partyIds(m_app.getTeamList(1)), (std::vector<std::uint16_t>{4, 5, 6}));
}

TEST_F(PartyChanges, ClearingAndCopyingWholeTeams) {
    TeamSupportSlots& support = *m_app.getTeamSupportSlots();
    // A save's list may hold repeats and ids the member operations refuse:
    // the copy takes the list as it stands, with the leader and the slots.
    CharacterList raw;
    // Written past add(), to get the repeated 3 and the 70, which lies beyond the last character,
    // into the list.
    for (const std::uint16_t id : {3, 3, 70}) {
        raw.m_ids[raw.m_count++] = id;
    }
    m_app.setTeamList(2, raw);
    SaveBytes::putU16(m_app.getTeamRecord(2) + TeamRecord::kLeaderId, 70);
    // Marks both characters as able to support; one without these bits loses the slot when a team
    // is rebuilt, as the one-person test shows.
    for (const std::uint16_t id : {8, 9}) {
        m_app.set_menu_chr_flag(id, 0x20000000u | 0x8000000u, -1);
    }
    // The temporary array lives to the end of this statement, which is long enough for the pointer
    // passed to the call.
    support.setMembers(std::array<std::uint16_t, 2>{9, 8}.data(), 2, false, 2);
    ASSERT_EQ(support.getMember(0, 2), 9);
    // Target first, source second.
    m_app.copyTeam(5, 2);
    EXPECT_EQ(partyIds(m_app.getTeamList(5)), (std::vector<std::uint16_t>{3, 3, 70}));
    EXPECT_EQ(m_app.getTeamLeader(5), 70);
    EXPECT_EQ(support.getMember(0, 5), 9);
    EXPECT_EQ(support.getMember(1, 5), 8);
    support.clearTeam(2);
    m_app.copyTeam(6, 5);
    m_app.copyTeam(7, 15);
    EXPECT_EQ(m_app.getTeamList(7).m_count, 0u) << "a source past 14 changes nothing";
    // Goes member by member with the usual checks, unlike copyTeam: the second 3 is dropped as a
    // repeat and 70 as no valid character, which leaves one member of three.
    m_app.copyTeamMembers(4, 5);
    EXPECT_EQ(partyIds(m_app.getTeamList(4)), (std::vector<std::uint16_t>{3})) << "the member copy drops repeats";

    // Members, leader and support slots go together, and the copy made in team 6 is a list of its
    // own and stays.
    m_app.clearTeam(5);
    EXPECT_EQ(m_app.getTeamList(5).m_count, 0u);
    EXPECT_EQ(support.getMember(0, 5), 0xFFFF) << "its support slots go with it";
    EXPECT_EQ(m_app.getTeamLeader(5), 0xFFFF);
    EXPECT_EQ(partyIds(m_app.getTeamList(6)), (std::vector<std::uint16_t>{3, 3, 70})) << "one team only";
    m_app.clearTeam(15);
    for (std::uint32_t t = 0; t < KX3App::kTeamCount; ++t) {
        EXPECT_EQ(m_app.getTeamList(t).m_count, 0u) << "a number past 14 empties all: " << t;
    }
}

TEST_F(PartyChanges, ReturnPointsKeepTheRecordOnTheSameMap) {
    // Points into the team's record, so each later read shows what the calls in between wrote.
    std::uint8_t* record = m_app.getTeamRecord(3);
    ASSERT_NE(record, nullptr);
    // The new record has no map name, so r9100 counts as another map and the message about a
    // changed map is logged.
    m_app.setTeamReturnPoint(3, "r9100", 1.0f, 2.0f, 3.0f, 90.0f);
    EXPECT_TRUE(m_sink.contains(0, "チームの飛び先に別のマップが設定されました。"));
    record[100] = 0x5A;  // a character entry of the record
    SaveBytes::putU16(record + TeamRecord::kLeaderId, 7);
    m_app.setTeamReturnPoint(3, "r9100", 4.0f, 5.0f, 6.0f, 180.0f);
    EXPECT_EQ(record[100], 0x5A) << "same map: the record stays";
    const std::uint8_t* entry = record + TeamRecord::kLeaderEntry;
    // The leader's entry begins with the position, and the angle follows at byte 12 in radians:
    // the 180 degrees passed in are stored as 3.1415926.
    EXPECT_FLOAT_EQ(SaveBytes::getF32(entry), 4.0f);
    EXPECT_FLOAT_EQ(SaveBytes::getF32(entry + 12), 3.1415926f);
    // Character entries belong to a map and are of no use on another, so they are cleared. The
    // leader has to be carried over that clearing.
    m_app.setTeamReturnPoint(3, "d6010", 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(record[100], 0) << "another map clears the record";
    EXPECT_EQ(m_app.getTeamLeader(3), 7) << "but its leader";
    EXPECT_STREQ(reinterpret_cast<const char*>(record + TeamRecord::kMapName), "d6010");
}

TEST_F(PartyChanges, JumpingToATeamKeepsTheCurrentTeamWork) {
    makeField();
    m_app.setTeamList(1, listOf({3, 4}));
    m_app.setTeamList(5, listOf({8, 9}));
    m_app.setTeamReturnPoint(5, "v3000", 1.5f, 0.0f, -2.0f, 0.0f);
    // Leader 9 is not the first member, so the player check below tells a leader taken from the
    // record from one taken by position.
    SaveBytes::putU16(m_app.getTeamRecord(5) + TeamRecord::kLeaderId, 9);
    m_app.setWork(39, 1);
    join({3, 4});
    m_field->setPlayerChr(3);
    // Both refusals are tried before the jump, while 3 is still the player and the party is still
    // that of team 1.
    EXPECT_FALSE(m_app.jumpToTeam(1, true, true)) << "the player's own team";
    EXPECT_FALSE(m_app.jumpToTeam(2, false, true)) << "no return map";
    ASSERT_TRUE(m_app.jumpToTeam(5, false, true));
    // A jump moves the party to another team but writes work 40 alone; selectTeam writes 39 as
    // well.
    EXPECT_EQ(m_app.getWork(39), 1);
    EXPECT_EQ(m_app.getWork(40), 5);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{8, 9}));
    EXPECT_EQ(m_field->getPlayerChrId(), 9);
    EXPECT_STREQ(m_app.getNextMapName(), "v3000");
    EXPECT_EQ(m_field->m_useStoredPosition, 1);
    float x = 0.0f;
    // Copies the stored bytes into a float as they are, without a conversion of the value.
    std::memcpy(&x, &m_field->m_storedPlayerPosition[0], sizeof x);
    EXPECT_FLOAT_EQ(x, 1.5f);
}

// Starting keeps a copy of the party and notes the player; ending puts both back, whatever
// happened to the party in between, and rebuilds the team and its supporters.
TEST_F(PartyChanges, OnePersonModeSavesAndBringsBackTheParty) {
    makeField();
    m_app.setTeamList(0, listOf({1, 2, 3}));
    m_app.selectTeam(0, 2, 0xFFFF);
    m_app.startOnePersonMode(true);
    EXPECT_TRUE(m_sink.contains(0, "一人操作モード開始：パーティ保存\n"));
    EXPECT_EQ(partyIds(m_app.getAltPartyList()), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(m_field->m_onePersonPlayer, 2);
    // A second start logs that the mode is already running.
    m_app.startOnePersonMode(true);
    EXPECT_TRUE(m_sink.contains(0, "既に1人行動モードです。\n"));

    // The team's supporters: 5 may support, 6 lacks the support marks.
    TeamSupportSlots* support = m_app.getTeamSupportSlots();
    ASSERT_NE(support, nullptr);
    // Two slots, so that both supporters below have a place.
    m_app.setWork(TeamSupportSlots::kSlotCountWork, 2);
    m_app.set_menu_chr_flag(5, 0x20000000u | 0x8000000u, -1);
    ASSERT_TRUE(support->setMember(5, false, 0, 0));
    // The slot accepts 6 here although it has no support marks; it is the rebuild at the end of
    // the mode that lets it go.
    ASSERT_TRUE(support->setMember(6, false, 1, 0));

    // The script reduces the party to one character.
    m_app.removePartyMember(1);
    m_app.removePartyMember(3);
    // 1 and 3 were removed in between and come back from the copy, in the old order. The noted
    // player is then set to -1, which stands for none.
    m_app.endOnePersonMode(true);
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(partyIds(m_app.getTeamList(0)), (std::vector<std::uint16_t>{1, 2, 3}));
    EXPECT_EQ(support->getSlot(0, 0), 5) << "the rebuilt team keeps its supporter";
    EXPECT_EQ(support->getSlot(0, 1), TeamSupportSlots::kNone) << "one who may not support is let go";
    EXPECT_EQ(m_field->getPlayerChrId(), 2);
    EXPECT_EQ(m_field->m_onePersonPlayer, -1);
    EXPECT_FALSE(m_app.hasAltPartyList());
    EXPECT_TRUE(m_sink.contains(0, "一人操作モード終了：パーティ復元\n"));
}

// Carries the mode over a change of field: saveOnePersonState ends it, keeps the party in a
// snapshot and sets flag 787, and restoreOnePersonState starts it again from there and clears
// both.
TEST_F(PartyChanges, APendingOnePersonModeResumesAfterAFieldChange) {
    makeField();
    join({1, 2});
    m_field->setPlayerChr(2);
    LinkDataMgr& links = *m_app.getLinkDataMgr();
    // Made before the mode starts, since the links of that moment are the ones its end has to
    // bring back.
    ASSERT_EQ(links.link(1, 2, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    m_app.startOnePersonMode(true);
    m_app.saveOnePersonState(1);
    EXPECT_TRUE(m_app.checkFlag(787));
    EXPECT_FALSE(m_app.hasAltPartyList()) << "ended with restore for the change";
    EXPECT_EQ(partyIds(m_app.getPartySnapshot()), (std::vector<std::uint16_t>{1, 2}));

    // Stands for the change of field: the party is empty when the state is restored, so the
    // members below can come from the snapshot alone.
    m_app.clearParty(false);
    // The whole party of 1 and 2 goes to the kept copy and the party itself is cut to the player,
    // 2, who is written to the save image as well.
    m_app.restoreOnePersonState(false);
    EXPECT_EQ(partyIds(m_app.getAltPartyList()), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(partyIds(m_app.getPartyList()), (std::vector<std::uint16_t>{2}));
    EXPECT_EQ(m_field->getPlayerChrId(), 2);
    EXPECT_FALSE(m_app.checkFlag(787));
    EXPECT_EQ(m_app.getPartySnapshot().m_count, 0u);
    EXPECT_EQ(SaveBytes::getU16(m_app.getSaveImage() + SaveImage::kPlayerCharacterId.offset), 2);

    // The snapshot is discarded, yet the resumed mode's end still brings
    // back the links it started with (its backup is its own).
    links.unlink(1);
    m_app.endOnePersonMode(true);
    EXPECT_EQ(links.getPartnerId(1), 2);
    EXPECT_EQ(links.getPartnerId(2), 1);
}

TEST_F(PartyChanges, TheOnePersonBackupAndTheLinkSnapshotAreApart) {
    // An app of its own, with no link or backup from anywhere else.
    KX3App app;
    LinkDataMgr& links = *app.getLinkDataMgr();
    ASSERT_EQ(links.link(1, 2, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    // No backup yet (as after a load in one-person play): putting it back
    // keeps the links instead of emptying them.
    links.copyLinkBackup(1);
    EXPECT_EQ(links.getPartnerId(1), 2);
    // Direction 0 takes the backup and 1 puts it back. It now holds the pair 1 and 2, while the
    // live links change to 1 and 3.
    links.copyLinkBackup(0);
    links.unlink(1);
    ASSERT_EQ(links.link(1, 3, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    // Taking and clearing the snapshot comes between backup and restore; if the two shared their
    // storage, the pair 1 and 2 would be lost here.
    links.snapshotPartners();
    links.clearSnapshot();
    links.copyLinkBackup(7);
    EXPECT_EQ(links.getPartnerId(1), 3) << "an unknown direction changes nothing";
    // Putting back replaces the links as a whole: 1 is with 2 again and 3, linked after the
    // backup, has no partner.
    links.copyLinkBackup(1);
    EXPECT_EQ(links.getPartnerId(1), 2);
    EXPECT_EQ(links.getPartnerId(3), LinkDataMgr::kNoPartner);
    ASSERT_EQ(links.link(1, 3, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    links.copyLinkBackup(1);
    EXPECT_EQ(links.getPartnerId(1), 3) << "a backup is put back once";
    links.copyLinkBackup(0);
    // Taken just before, the backup of 1 and 3 must not survive the reset, or the copy below would
    // undo the new link to 4.
    links.reset();
    ASSERT_EQ(links.link(1, 4, false, LinkDataMgr::kNoColour, true), LinkDataMgr::kLinked);
    links.copyLinkBackup(1);
    EXPECT_EQ(links.getPartnerId(1), 4) << "a reset drops the backup";
    // Differs from an absent backup, which keeps the links: restoring a cleared snapshot empties
    // them.
    links.restoreSnapshot();
    EXPECT_EQ(links.getPartnerId(1), LinkDataMgr::kNoPartner) << "the cleared snapshot";
}

}  // namespace

namespace {

TEST_F(PartyChanges, TheTeamFieldStateFillsTheRecordAndMergesIntoAnother) {
    makeField();
    m_app.setTeamList(6, listOf({4}));
    m_app.setCurrentMapName("C0110");
    // 150 characters are more than the 144 a record holds. The first four get the ids 100 to 103,
    // so the character with flags word 1 is 101, the one the other record also lists. The id comes
    // again with word 101 later in the loop, and the 1 expected below shows that the first one is
    // used.
    for (std::uint16_t id = 0; id < 150; ++id) {
        CharWork* character = m_field->addCharacter(id < 4 ? static_cast<std::uint16_t>(id + 100) : id);
        ASSERT_NE(character, nullptr);
        character->setCharFlagsWord(id);
    }
    m_field->setPlayerChr(4);
    // Flag 3 is bit 3 of the first flag byte, hence the 0x08 checked in both records.
    m_app.setFlag(3);
    std::uint8_t other[kTeamRecordSize] = {};
    // The same map in capitals; the team's own record stores the name in small letters, so the two
    // have to match regardless of case.
    SaveBytes::putText(other + TeamRecord::kMapName, 8, "C0110");
    SaveBytes::putU16(other + TeamRecord::kEntryCount, 1);
    SaveBytes::putU16(other + 24, 101);  // a character this record also holds
    m_app.storeTeamFieldState(other, true);

    // The player, 4, is a member of team 6, and that decides whose record is filled.
    EXPECT_EQ(m_app.getWork(85), 6);
    EXPECT_TRUE(m_app.checkFlag(840));
    EXPECT_TRUE(m_sink.contains(6, "セーブできるキャラ数を超えました。150/144"));
    const std::uint8_t* record = m_app.getTeamRecord(6);
    // The surplus is cut off and the count stays at what the record can hold.
    EXPECT_EQ(SaveBytes::getU16(record + TeamRecord::kEntryCount), TeamRecord::kEntryMax);
    EXPECT_EQ(SaveBytes::getU16(record + TeamRecord::kLeaderId), 4);
    EXPECT_EQ(SaveBytes::getU16(record + TeamRecord::kLeaderEntry + 24), 4);
    EXPECT_EQ(record[TeamRecord::kFlagBytes], 0x08);
    EXPECT_STREQ(reinterpret_cast<const char*>(record + TeamRecord::kMapName), "c0110");
    // The other record (same map, other case) takes the flag words of its
    // character and the flag bytes.
    EXPECT_EQ(SaveBytes::getU32(other + 16), 1u);
    EXPECT_EQ(other[TeamRecord::kFlagBytes], 0x08);

    // A player without a team: only work 85 says so.
    m_field->setPlayerChr(30);
    // 30 is in no team, so no record is written, and team 6 keeps 4 as its leader. The other
    // record may be null.
    m_app.storeTeamFieldState(nullptr, false);
    EXPECT_EQ(m_app.getWork(85), -1);
    EXPECT_EQ(SaveBytes::getU16(record + TeamRecord::kLeaderId), 4);
}

}  // namespace

namespace {

using Pairs = std::vector<std::pair<std::uint16_t, std::uint16_t>>;

// In the first case 5 stands fifth, behind the front four, so its link to 1 is undone. That leaves
// 1 and 4 of the front line without a partner, and since 1 had been linked it opens a new pair
// with 4. The pair 2 and 3 is left as it is.
TEST_F(PartyChanges, AutoLinkUndoesStaleLinksAndPairsTheFrontLine) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> party;
        Pairs before;
        bool keepAll;
        Pairs after;  // partner of each first id; 0xFFFF none
    };
    const std::uint16_t none = LinkDataMgr::kNoPartner;
    const Case cases[] = {
        {"a link behind the front line is undone and its member paired again",
         {1, 2, 3, 4, 5}, {{1, 5}, {2, 3}}, false, {{1, 4}, {2, 3}, {5, none}}},
        {"keep all pairs every partnerless member", {1, 2, 3, 4}, {}, true, {{1, 2}, {3, 4}}},
        {"without keep all only members that were linked open a pair", {1, 2, 3, 4}, {}, false,
         {{1, none}, {2, none}, {3, none}}},
        {"an odd member stays alone", {1, 2, 3}, {}, true, {{1, 2}, {3, none}}},
    };
    for (const Case& c : cases) {
        // A new app for each case, so that no party or link of the case before is left.
        KX3App app;
        for (const std::uint16_t id : c.party) {
            (void)app.addPartyMember(id);
        }
        LinkDataMgr& links = *app.getLinkDataMgr();
        for (const auto& [a, b] : c.before) {
            (void)links.link(a, b, false, LinkDataMgr::kNoColour, true);
        }
        // The first argument is what the cases vary; the second, true in the next test, turns on
        // pairing by teams.
        app.autoLinkMembers(c.keepAll, false);
        for (const auto& [id, partner] : c.after) {
            EXPECT_EQ(links.getPartnerId(id), partner) << c.what << ": " << id;
        }
    }
}

TEST_F(PartyChanges, AutoLinkInTeamModePairsEachChosenTeam) {
    const auto team = [](std::initializer_list<std::uint16_t> members) {
        CharacterList list;
        for (const std::uint16_t id : members) {
            (void)list.add(id);
        }
        return list;
    };
    // Link set 1 chooses team 8 alone: the party is the group, and a link
    // to a member outside its front line is undone.
    join({1, 2});
    m_app.setTeamList(8, team({1, 2}));
    // Team 11 is filled but not chosen by link set 1, so its member 5 stays outside the group and
    // loses its link to 1.
    m_app.setTeamList(11, team({5}));
    LinkDataMgr& links = *m_app.getLinkDataMgr();
    links.setTeamIndex(1);
    (void)links.link(1, 5, false, LinkDataMgr::kNoColour, true);
    // Keep all is off, yet 1 and 2 are paired, because 1 was linked before the call.
    m_app.autoLinkMembers(false, true);
    EXPECT_EQ(links.getPartnerId(1), 2);
    EXPECT_EQ(links.getPartnerId(5), LinkDataMgr::kNoPartner);

    // Link set 0 chooses several teams: each team list pairs on its own.
    links.setTeamIndex(0);
    m_app.setTeamList(9, team({6, 7}));
    m_app.setTeamList(13, team({8, 9, 10}));
    // 6 and 7 pair inside team 9 and 8 and 9 inside team 13. 10 is the odd one there and stays
    // alone, as pairs do not cross teams.
    m_app.autoLinkMembers(true, true);
    EXPECT_EQ(links.getPartnerId(6), 7);
    EXPECT_EQ(links.getPartnerId(8), 9);
    EXPECT_EQ(links.getPartnerId(10), LinkDataMgr::kNoPartner);

    makeField();
    m_field->setBattleRunning(true);
    // Leaves 6 and 7 without partners, which the same call paired before; with a battle running it
    // leaves them apart.
    links.unlink(6);
    m_app.autoLinkMembers(true, true);
    EXPECT_EQ(links.getPartnerId(6), LinkDataMgr::kNoPartner) << "battle actors pair themselves";
}

}  // namespace
