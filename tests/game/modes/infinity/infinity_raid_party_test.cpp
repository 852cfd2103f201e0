// The scramble raid's party drawn from the pool in two groups by level, kept
// in the raid lists, and the raid history of the layer halves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/modes/infinity/maze_maker.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

class RaidParty : public InfinityFixture {
protected:
    void SetUp() override {
        InfinityFixture::SetUp();
        loadTable();
        enter("d8001", true);
        // Ten characters of levels 10-100 in the pool.
        for (std::uint16_t id = 0; id < 10; ++id) {
            ASSERT_TRUE(m_app.addTeamMember(8, id));
            m_app.getCharacterStatus(id)->level = static_cast<std::uint16_t>(10 * (id + 1));
        }
        run().streams[31].seed(41);
        for (auto& list : maker().raidParties) {
            std::fill(std::begin(list), std::end(list), MazeMaker::kNoChara);
        }
    }
};

TEST_F(RaidParty, TheStrongHalfAndTheRestEachGiveAtMostTheirShare) {
    m_app.setWork(41, 6);
    // The six strongest (ids 4-9) form the first group; at most 3 of 6
    // come from one group while the other has members.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        run().streams[31].seed(seed);
        Zizuz::PArray<std::uint16_t> party;
        std::uint16_t average = 0;
        infinity().drawRaidParty(true, &party, &average);
        ASSERT_EQ(party.count(), 6u);
        std::uint32_t strong = 0;
        std::set<std::uint16_t> distinct;
        std::uint32_t sum = 0;
        for (const std::uint16_t id : party) {
            strong += id >= 4 ? 1 : 0;
            distinct.insert(id);
            sum += 10u * (id + 1u);
        }
        EXPECT_EQ(strong, 3u) << "seed " << seed;
        EXPECT_EQ(distinct.size(), 6u);
        EXPECT_EQ(average, sum / 6) << "seed " << seed;
    }
}

TEST_F(RaidParty, TheSameSeedDrawsTheSamePartyAndListBIsReused) {
    Zizuz::PArray<std::uint16_t> first;
    Zizuz::PArray<std::uint16_t> second;
    infinity().drawRaidParty(true, &first, nullptr);
    infinity().drawRaidParty(true, &second, nullptr);
    ASSERT_EQ(first.count(), 4u) << "the least party";
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(first[n], second[n]) << "each draw rewinds its stream";
    }
    // List B of the party size is taken as it is, the stream untouched.
    const std::uint16_t kept[4] = {9, 1, 5, 3};
    std::copy(std::begin(kept), std::end(kept), maker().raidParties[1]);
    const std::uint32_t state = run().streams[31].getState();
    infinity().drawRaidParty(false, &second, nullptr);
    ASSERT_EQ(second.count(), 4u);
    for (std::uint32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(second[n], kept[n]);
    }
    EXPECT_EQ(run().streams[31].getState(), state);
}

TEST_F(RaidParty, SettingUpThePartyFillsTheListsOnceAndTheTeamEachTime) {
    m_app.setWork(41, 12);
    infinity().setUpRaidParty();
    EXPECT_EQ(maker().runOptions & 1u, 1u);
    EXPECT_EQ(m_app.getTeamList(0).m_count, 8u) << "the lists hold eight";
    for (std::uint32_t n = 0; n < 8; ++n) {
        EXPECT_EQ(maker().raidParties[0][n], maker().raidParties[1][n]);
        EXPECT_TRUE(m_app.getTeamList(0).contains(maker().raidParties[0][n]));
    }
    // Drawn already: list A joins the team again, nothing is drawn.
    const std::uint16_t first = maker().raidParties[0][0];
    for (std::uint32_t n = 0; n < 8; ++n) {
        (void)m_app.removeTeamMember(0, maker().raidParties[0][n]);
    }
    run().streams[31].seed(999);
    infinity().setUpRaidParty();
    EXPECT_EQ(maker().raidParties[0][0], first);
    EXPECT_EQ(m_app.getTeamList(0).m_count, 8u);
}

TEST_F(RaidParty, TheHistoryKeepsTheLastFourGroupsOfTheHalf) {
    enter("i2003", true);
    run().layer = 1;
    run().half = 0;
    run().floor = 3;
    for (const std::uint8_t group : {3, 5, 2, 7}) {
        run().partyMark = static_cast<std::uint8_t>(group + 1);
        // Each raid of the half is recorded once: the bit is cleared again.
        infinity().recordRaid();
        EXPECT_TRUE(infinity().isHalfRaidDone());
        infinity().setRunOption(infinity().getLayerHalfBit(), false);
    }
    const std::uint8_t* history = run().layerHalfBytes[1][0];
    EXPECT_EQ(history[0], 8);
    EXPECT_EQ(history[1], 3);
    EXPECT_EQ(history[2], 6);
    EXPECT_EQ(history[3], 4);
    // A second record while the bit is set changes nothing.
    run().partyMark = 1;
    infinity().recordRaid();
    run().partyMark = 2;
    infinity().recordRaid();
    EXPECT_EQ(history[0], 1);
    EXPECT_EQ(history[1], 8);
    // Options off without history.
    infinity().setRunOption(0x30, false);
    EXPECT_EQ(history[0], 1);
}

TEST_F(RaidParty, TheTeamCopiedIntoListA) {
    for (const std::uint16_t id : {7, 2, 9}) {
        ASSERT_TRUE(m_app.addTeamMember(0, id));
    }
    infinity().copyTeamToRaidList();
    EXPECT_EQ(maker().raidParties[0][0], 7);
    EXPECT_EQ(maker().raidParties[0][2], 9);
    EXPECT_EQ(maker().raidParties[0][3], MazeMaker::kNoChara);
    EXPECT_EQ(infinity().getRunOptions() & 2u, 2u);
}

}  // namespace
