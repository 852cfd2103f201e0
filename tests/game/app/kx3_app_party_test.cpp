// The party: the 64-member limit, the fixed members behind the front line,
// away members moved to the end, leaving the party and the team queries.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/field/field_map.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace {

std::vector<std::uint16_t> ids(const CharacterList& list) { return {list.m_ids, list.m_ids + list.m_count}; }

class PartyChanges : public ::testing::Test {
protected:
    void TearDown() override {
        m_app.m_currentScene = nullptr;
        m_field.reset();
    }
    void makeField() {
        m_field = std::make_unique<FieldMap>(0, &m_app);
        m_app.m_currentScene = m_field.get();
    }
    void join(std::initializer_list<std::uint16_t> members) {
        for (const std::uint16_t id : members) {
            (void)m_app.addPartyMember(id);
        }
    }
    GameAppTest::UserFolder m_user;
    ZizuzTest::RecordingSink m_sink;
    KX3App m_app;
    std::unique_ptr<FieldMap> m_field;
};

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
    join({10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(ids(m_app.getFixedMembers()), (std::vector<std::uint16_t>{14, 15}));
    EXPECT_FALSE(m_app.isReserveMember(15));
    EXPECT_TRUE(m_app.isReserveMember(16));
    EXPECT_FALSE(m_app.isReserveMember(13)) << "a front member";
    struct Case {
        std::int32_t work28;
        std::int32_t work41;
        std::int32_t rank;
    };
    for (const Case& c : {Case{0, 6, 2}, Case{0, 12, 4}, Case{0, 2, 0}, Case{7, 0, 3}, Case{-1, 5, 1}}) {
        m_app.setWork(28, c.work28);
        m_app.setWork(41, c.work41);
        EXPECT_EQ(m_app.getRankLevel(), c.rank) << c.work28 << " " << c.work41;
    }
}

TEST_F(PartyChanges, OnePassMovesTheFirstOfTwoAdjacentAwayMembers) {
    join({1, 2, 3, 4});
    m_app.set_menu_chr_flag(2, KX3App::kAwayBit, 0);
    EXPECT_EQ(ids(m_app.getPartyList()), (std::vector<std::uint16_t>{1, 3, 4, 2}));
    // 3 and 4 away together: the pass rotates 3 to the end, and 4, moved up
    // into its place, is not looked at again.
    m_app.reset_menu_chr_flag(2, KX3App::kAwayBit, 0);
    m_app.set_menu_chr_flag(3, KX3App::kAwayBit, 0);
    m_app.reset_menu_chr_flag(3, KX3App::kAwayBit, 0);
    m_app.set_menu_chr_flag(3, KX3App::kAwayBit, 0);
    EXPECT_EQ(ids(m_app.getPartyList()), (std::vector<std::uint16_t>{1, 4, 2, 3}));
    EXPECT_FALSE(m_app.isFrontMember(3));
    EXPECT_TRUE(m_app.isFrontMember(4));
}

TEST_F(PartyChanges, AnAwayFixedMemberLeavesTheFixedList) {
    m_app.setWork(41, 5);
    join({10, 11, 12, 13, 14});
    ASSERT_EQ(ids(m_app.getFixedMembers()), (std::vector<std::uint16_t>{14}));
    m_app.set_menu_chr_flag(14, KX3App::kAwayBit, 0);
    EXPECT_TRUE(m_app.getFixedMembers().m_count == 0);
    EXPECT_EQ(ids(m_app.getPartyList()), (std::vector<std::uint16_t>{10, 11, 12, 13, 14}));
}

TEST_F(PartyChanges, LeavingThePartyFreesSeatsFieldObjectAndPlayer) {
    makeField();
    m_app.setWork(41, 6);
    join({10, 11, 12, 13, 14, 15});
    (void)m_app.joinPartyMember(16);
    EXPECT_NE(m_field->findChara(16), nullptr) << "joining spawns the field characters";
    m_field->setPlayerChr(10);
    m_app.getSaveAreas()->riderSeats.setRidePoint(10, 1, 2, RiderSeats::kHorse);
    m_app.getSaveAreas()->riderSeats.setRidePoint(10, 0, 0, RiderSeats::kBike);
    m_app.removePartyMember(10);
    EXPECT_EQ(ids(m_app.getPartyList()), (std::vector<std::uint16_t>{11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(ids(m_app.getFixedMembers()), (std::vector<std::uint16_t>{15, 16})) << "places 4 and 5";
    EXPECT_EQ(m_field->findChara(10), nullptr);
    EXPECT_EQ(m_field->getPlayerChrId(), 11);
    EXPECT_EQ(m_app.getSaveAreas()->riderSeats.getSeat(RiderSeats::kHorse, 1, 2), -1);
    EXPECT_EQ(m_app.getSaveAreas()->riderSeats.getSeat(RiderSeats::kBike, 0, 0), -1);

    m_app.clearParty(true);
    EXPECT_EQ(m_app.getPartyList().m_count, 0u);
    EXPECT_EQ(m_app.getFixedMembers().m_count, 0u);
    EXPECT_NE(m_field->findChara(11), nullptr) << "kept objects";
}

TEST_F(PartyChanges, TeamQueries) {
    CharacterList team;
    (void)team.add(5);
    m_app.setTeamList(7, team);
    EXPECT_EQ(m_app.countActiveTeams(), 0u) << "team 7 does not count";
    EXPECT_FALSE(m_app.isTeamModeActive());
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 7) << "but it is a team of its members";
    EXPECT_EQ(m_app.findTeamOfCharacter(6), -1);
    m_app.setTeamList(8, team);
    m_app.setTeamList(3, team);
    EXPECT_EQ(m_app.countActiveTeams(), 2u);
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 3) << "team 8 is skipped in link set 0";
    m_app.getLinkDataMgr()->setTeamIndex(1);
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 8);
    m_app.getLinkDataMgr()->setTeamIndex(2);
    EXPECT_EQ(m_app.findTeamOfCharacter(5), 12);
    EXPECT_EQ(m_app.findTeamOfCharacter(64), -1);
}

}  // namespace
