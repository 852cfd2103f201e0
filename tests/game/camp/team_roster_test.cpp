/*
 * Checks how a roster turns the facts of a game into ordered teams, read back as a count, a member
 * list and a bit mask. The tests change Facts and then call refreshTeam, which picks the
 * candidates, ranks the newcomers and orders the team; a change in the facts shows only after such
 * a refresh. Ranks last from one refresh to the next, so a player's own order survives, and they
 * are also what goes into the save. The roster reads the facts through a pointer, so attach has to
 * come before any refresh.
 */
#include "game/camp/team_roster.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A game of a few characters: team lists, who is available, sort keys.
class Facts : public TeamRosterFacts {
public:
    // Every key starts at the highest value and lower keys sort first, so a character without a
    // key of its own goes behind the keyed ones. With key 1 for character 3 and none for 2, the
    // order is 3, 2.
    Facts() {
        for (std::uint16_t& key : sortKeys) {
            key = 0xFFFF;
        }
    }
    // Works from 64 up read as 0. The ones used here, 39 and 41 plus the team, lie within the
    // array.
    std::int32_t getWork(std::uint32_t n) const override { return n < 64 ? works[n] : 0; }
    // Returns the place in the team's list, which the roster compares with the front line, or -1.
    // The team is not checked against the 15 lists, so -1 or 15 has to be turned into a real team
    // before this is called.
    std::int32_t findInTeam(std::uint32_t team, std::uint16_t character) const override {
        const std::vector<std::uint16_t>& list = teams[team];
        for (std::size_t n = 0; n < list.size(); ++n) {
            if (list[n] == character) {
                return static_cast<std::int32_t>(n);
            }
        }
        return -1;
    }
    // Ignores the team and the first switch. The reserve characters count only when the caller
    // lets them in.
    bool isAvailable(std::uint16_t character, std::uint32_t, bool, bool allowReserve) const override {
        return available[character] || (allowReserve && reserve[character]);
    }
    std::uint16_t getSortKey(std::uint16_t character) const override { return sortKeys[character]; }

    std::int32_t works[64] = {};
    std::vector<std::uint16_t> teams[15];
    bool available[64] = {};
    bool reserve[64] = {};
    std::uint16_t sortKeys[64];
};

class TeamRosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        roster.attach(&facts);
        roster.initialise();
    }
    std::vector<std::uint16_t> members(std::int32_t team) const { return membersOf(roster, team); }
    // Takes the roster as an argument so that tests with a second roster can use it as well. Note
    // the order of arguments: getMember takes the place first and the team second, while getRank
    // takes the team first.
    static std::vector<std::uint16_t> membersOf(const TeamRoster& r, std::int32_t team) {
        std::vector<std::uint16_t> out;
        for (std::uint32_t n = 0; n < r.getCount(team); ++n) {
            out.push_back(r.getMember(n, team));
        }
        return out;
    }
    // Only adds characters. To withdraw one, a test clears its entry in facts.available itself.
    void makeAvailable(std::initializer_list<std::uint16_t> ids) {
        for (const std::uint16_t id : ids) {
            facts.available[id] = true;
        }
    }

    // Declared before the roster and so destroyed after it, as the roster works with a pointer to
    // it.
    Facts facts;
    TeamRoster roster;
};

TEST_F(TeamRosterTest, ANewcomerRanksBeforeTheRankedAndRefreshWaitsForNewCandidates) {
    facts.sortKeys[3] = 30;
    facts.sortKeys[5] = 10;
    facts.sortKeys[7] = 20;
    roster.resetAll();
    makeAvailable({3, 5, 7});
    roster.refreshTeam(2, false, 0);
    EXPECT_EQ(members(2), (std::vector<std::uint16_t>{5, 7, 3})) << "three newcomers by sort key";
    // Ranks begin at 32, leaving 0 to mean unranked. With keys 10, 20 and 30, characters 5, 7 and
    // 3 get 32, 33 and 34.
    EXPECT_EQ(roster.getRank(2, 5), 32);
    EXPECT_EQ(roster.getRank(2, 3), 34);
    EXPECT_EQ(roster.getMemberBits(2), (1u << 3) | (1u << 5) | (1u << 7));

    // The player reorders; the same candidates leave the order alone.
    roster.swapMembers(5, 3, 2);
    EXPECT_EQ(members(2), (std::vector<std::uint16_t>{3, 7, 5}));
    // By sort key the order would be 5, 7, 3 again. It stays as the player left it because the set
    // of candidates has not changed.
    roster.refreshTeam(2, false, 0);
    EXPECT_EQ(members(2), (std::vector<std::uint16_t>{3, 7, 5}));

    // Character 9 has the default key, the highest there is, and still comes first: keys only
    // order newcomers among themselves.
    makeAvailable({9});
    roster.refreshTeam(2, false, 0);
    EXPECT_EQ(members(2), (std::vector<std::uint16_t>{9, 3, 7, 5}));
    EXPECT_EQ(roster.getMember(4, 2), TeamRoster::kNone);

    // A character no longer available leaves with its rank.
    facts.available[7] = false;
    roster.refreshTeam(2, false, 0);
    EXPECT_EQ(members(2), (std::vector<std::uint16_t>{9, 3, 5}));
    EXPECT_EQ(roster.getRank(2, 7), 0);
}

TEST_F(TeamRosterTest, EqualNewcomersGoListedFirstThenBySortKey) {
    struct Case {
        std::vector<std::uint16_t> listed;
        std::uint16_t keyA, keyB;
        std::vector<std::uint16_t> expected;
    };
    // The rows in turn: the lower key wins; with the keys turned round, 11 wins; a listed 11 beats
    // the better key of 10; with both listed the keys decide again, and the place in the list does
    // not matter.
    const Case cases[] = {
        {{}, 5, 9, {10, 11}},
        {{}, 9, 5, {11, 10}},
        {{11}, 5, 9, {11, 10}},
        {{10, 11}, 9, 5, {11, 10}},
    };
    for (const Case& c : cases) {
        // Facts and roster are new for each row. With a roster kept from the row before, 10 and 11
        // would already hold ranks and no longer be newcomers.
        Facts local;
        local.teams[0] = c.listed;
        local.available[10] = local.available[11] = true;
        local.sortKeys[10] = c.keyA;
        local.sortKeys[11] = c.keyB;
        TeamRoster r;
        r.attach(&local);
        r.initialise();
        r.refreshTeam(0, false, 0);
        EXPECT_EQ(membersOf(r, 0), c.expected) << c.listed.size() << " listed, keys " << c.keyA << "/" << c.keyB;
    }
}

TEST_F(TeamRosterTest, Character55IsAMemberWithoutARank) {
    makeAvailable({1, 55});
    roster.refreshTeam(0, false, 0);
    EXPECT_EQ(roster.getCount(0), 2u);
    // The shift is done in 64 bits, since bit 55 does not fit a 32-bit value. The 2u is the bit of
    // character 1.
    EXPECT_EQ(roster.getMemberBits(0), (std::uint64_t{1} << 55) | 2u);
    EXPECT_EQ(roster.getRank(0, 55), 0);
    EXPECT_EQ(roster.getRank(0, 1), 32);
    EXPECT_EQ(roster.getMember(0, 0), 1);
}

TEST_F(TeamRosterTest, SetModeTakesTheListBeyondTheFrontLineAndTheAvailableOutsideIt) {
    facts.teams[4] = {1, 2, 3};
    // Work 41 plus the team is the length of the front line. With 2, places 0 and 1 of the list
    // are in front and character 3, at place 2, is beyond it.
    facts.works[41 + 4] = 2;
    makeAvailable({1, 2, 6});
    roster.refreshTeam(4, false, 1);
    // 1 and 2 hold the front line; 3 stands beyond it; 6 is available.
    EXPECT_EQ(roster.getMemberBits(4), (1u << 3) | (1u << 6));
    EXPECT_EQ(members(4), (std::vector<std::uint16_t>{3, 6})) << "the listed one first";

    // A limit of 0 or less is a front line of 8: the whole list is in it.
    facts.works[41 + 4] = 0;
    roster.refreshTeam(4, false, 1);
    // With a front line of 8, character 3 at place 2 is now in front, and only 6 is left.
    EXPECT_EQ(members(4), (std::vector<std::uint16_t>{6}));

    // Mode 0 asks the camp rules with the extra members let in.
    facts.reserve[8] = true;
    roster.refreshTeam(4, false, 0);
    // In mode 0 the team's list plays no part in who belongs: 1 and 2 are back although they stand
    // in front, and 3 is out because it is not available.
    EXPECT_EQ(roster.getMemberBits(4), (1u << 1) | (1u << 2) | (1u << 6) | (1u << 8));
}

TEST_F(TeamRosterTest, TeamsBeyond14StandForTheCurrentTeam) {
    makeAvailable({4});
    // Work 39 names the current team. Both -1 and 15 must lead to team 6, and the empty team 0
    // shows that they are not cut down to 0.
    facts.works[39] = 6;
    roster.refreshTeam(-1, false, 0);
    EXPECT_EQ(roster.getCount(6), 1u);
    EXPECT_EQ(roster.getMember(0, 15), 4);
    EXPECT_EQ(roster.getCount(0), 0u);

    // With no current team either, nothing is read or written.
    facts.works[39] = 20;
    roster.refreshTeam(-1, true, 0);
    EXPECT_EQ(roster.getCount(-1), 0u);
    EXPECT_EQ(roster.getMember(0, 99), TeamRoster::kNone);
    // Team 6 keeps its member, so the reset reads work 39 afresh and does not fall back on the
    // current team of before.
    roster.resetTeam(-1);
    EXPECT_EQ(roster.getCount(6), 1u);
}

TEST_F(TeamRosterTest, SetMembersKeepsTheListOrderAndItsFirstOccurrences) {
    // The repeated 12 gets its place from the later mention: the kept entries are 4 at 1, 12 at 3
    // and 7 at 4, which gives 4, 12, 7.
    const std::uint16_t list[] = {12, 4, 60, 12, 7};
    roster.setTeamMembers(list, 5, 1);
    // 12 is listed again at 3; 60 is no roster character.
    EXPECT_EQ(members(1), (std::vector<std::uint16_t>{4, 12, 7}));
    EXPECT_EQ(roster.getMemberBits(1), (1u << 4) | (1u << 7) | (1u << 12));

    // The target comes first and the source second.
    roster.copyTeam(9, 1);
    EXPECT_EQ(members(9), members(1));
    roster.swapMembers(4, 60, 9);
    EXPECT_EQ(members(9), members(1)) << "a swap with no roster character is refused";
}

TEST_F(TeamRosterTest, RanksGoThroughTheSaveAndWaitForARefresh) {
    makeAvailable({2, 3});
    facts.sortKeys[3] = 1;
    roster.resetAll();
    roster.refreshTeam(5, false, 0);
    ASSERT_EQ(members(5), (std::vector<std::uint16_t>{3, 2}));

    // The save has one row for each team and one byte for each character, here 16 by 60, so the
    // rank of character 3 in team 5 is at 5 * 60 + 3 = 303. The filler 0xEE shows whether the
    // export also writes the bytes that have no team or character.
    std::vector<std::uint8_t> bytes(16 * 60, 0xEE);
    roster.exportRanks(bytes.data(), 16, 60);
    EXPECT_EQ(bytes[5 * 60 + 3], 32);
    EXPECT_EQ(bytes[5 * 60 + 2], 33);
    EXPECT_EQ(bytes[5 * 60 + 57], 0) << "beyond the characters";
    EXPECT_EQ(bytes[15 * 60 + 1], 0) << "beyond the teams";

    TeamRoster loaded;
    loaded.attach(&facts);
    loaded.importRanks(bytes.data(), 16, 60);
    EXPECT_EQ(loaded.getRank(5, 2), 33);
    EXPECT_EQ(loaded.getCount(5), 0u) << "the order waits for the next refresh";
    loaded.refreshTeam(5, false, 0);
    EXPECT_EQ(membersOf(loaded, 5), (std::vector<std::uint16_t>{3, 2}));

    // A narrow save: the characters beyond its width come back unranked.
    loaded.importRanks(bytes.data() + 5 * 60, 1, 3);
    // The bytes start at team 5's row but are read as one row of width 3, so they become team 0's
    // ranks for characters 0 to 2. Team 5 lies beyond the single row and loses the ranks of the
    // import before.
    EXPECT_EQ(loaded.getRank(0, 2), 33);
    EXPECT_EQ(loaded.getRank(0, 3), 0);
    EXPECT_EQ(loaded.getRank(5, 2), 0);
}

}  // namespace
