/*
 * Checks the two support slots of each team: who may be put in, who is given out, and how slots
 * are backed up, copied and saved. The tests set up the game in SupportFacts, fill slots mostly
 * without checks, and then ask the checking calls what they make of it. A slot's content and its
 * use are separate: getSlot tells what is stored, getMember gives it only while the character may
 * support and the team is open. Works are read when a call needs them, so a changed work takes
 * effect at once, while the dungeon's party is taken in by initialise or importSlots.
 */
#include "game/camp/team_support_slots.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {

constexpr std::uint16_t kNone = TeamSupportSlots::kNone;
constexpr std::uint32_t kAway = 0x1000000u;
// A character needs both of these marks to be given out as a support member; one alone is not
// enough.
constexpr std::uint32_t kSupportable = 0x20000000u | 0x8000000u;

// A game of a few characters: team lists, works, flags, menu flags by set.
class SupportFacts : public TeamSupportFacts {
public:
    std::int32_t getWork(std::uint32_t n) const override { return n < 128 ? works[n] : 0; }
    std::int32_t findInTeam(std::uint32_t team, std::uint16_t character) const override {
        const std::vector<std::uint16_t>& list = teams[team];
        for (std::size_t n = 0; n < list.size(); ++n) {
            if (list[n] == character) {
                return static_cast<std::int32_t>(n);
            }
        }
        return -1;
    }
    bool checkFlag(std::uint32_t flag) const override { return flags.count(flag) != 0; }
    // One matching bit is enough for true, so a caller that needs several marks has to ask for
    // each. A negative set reads set 0, and characters from 64 up have no marks.
    bool checkMenuChrFlag(std::uint16_t character, std::uint32_t bits, std::int32_t set) const override {
        return character < 64 && (menuFlags[set < 0 ? 0 : set][character] & bits) != 0;
    }
    // Adds the unlocked routes only if the whole mask is among them. With routes 2 and 4 unlocked,
    // 2 becomes 6; with only 2 unlocked it stays 2; a mask of 8 stays 8.
    std::uint32_t expandFlagMask(std::uint32_t mask) const override {
        return (mask & unlockedRoutes) == mask ? mask | unlockedRoutes : mask;
    }
    // Writes no more than the capacity and returns how many ids it wrote.
    std::uint32_t fillDungeonParty(std::uint16_t* out, std::uint32_t capacity) const override {
        std::uint32_t n = 0;
        for (; n < dungeonParty.size() && n < capacity; ++n) {
            out[n] = dungeonParty[n];
        }
        return n;
    }

    std::int32_t works[128] = {};
    std::vector<std::uint16_t> teams[15];
    std::set<std::uint32_t> flags;
    std::uint32_t menuFlags[2][64] = {};
    std::uint32_t unlockedRoutes = 0;
    std::vector<std::uint16_t> dungeonParty;
};

class TeamSupportSlotsTest : public ::testing::Test {
protected:
    // The facts are filled before initialise, which reads the dungeon's party from them. The slot
    // count has to be set as well: with the default work of 0 no slot would be usable.
    void SetUp() override {
        facts.works[TeamSupportSlots::kSlotCountWork] = 2;
        facts.dungeonParty = {40, 41};
        slots.attach(&facts);
        slots.initialise();
    }
    // Writes a to slot 0 and b to slot 1 with the check turned off, so that tests can build
    // placements a checked call would refuse. kNone empties the slot.
    void place(std::uint32_t team, std::uint16_t a, std::uint16_t b) {
        ASSERT_TRUE(slots.setMember(a, false, 0, static_cast<std::int32_t>(team)));
        ASSERT_TRUE(slots.setMember(b, false, 1, static_cast<std::int32_t>(team)));
    }

    SupportFacts facts;
    TeamSupportSlots slots;
};

TEST_F(TeamSupportSlotsTest, StartsEmptyWithTheDungeonsParty) {
    EXPECT_TRUE(slots.isActive());
    for (std::uint32_t team = 0; team < TeamSupportSlots::kTeams; ++team) {
        EXPECT_EQ(slots.getSlot(team, 0), kNone);
        EXPECT_EQ(slots.getBackup(team, 1), kNone);
    }
    ASSERT_EQ(slots.getDungeonPartyCount(), 2u);
    EXPECT_EQ(slots.getDungeonPartyId(1), 41);
    // Release drops the party as well as the active state.
    slots.release();
    EXPECT_FALSE(slots.isActive());
    EXPECT_EQ(slots.getDungeonPartyCount(), 0u);
}

// A character may not support a team of its group while it stands in a
// front line of that group, nor hold two support slots of the group.
TEST_F(TeamSupportSlotsTest, CheckRefusesFrontLinersAndSecondSlotsOfTheGroup) {
    facts.teams[2] = {5, 6, 7};
    facts.works[TeamSupportSlots::kFrontLimitWork + 2] = 2;  // 5 and 6 in front, 7 behind
    facts.teams[8] = {9};
    // Only set 1 has the mark for 9. Team 8 must look there, as a reading of set 0 would find 9 in
    // front and refuse it.
    facts.menuFlags[1][9] = kAway;  // away in the dungeon's set only
    facts.menuFlags[0][6] = kAway;
    facts.works[TeamSupportSlots::kCurrentTeamWork] = 15;  // no current team
    // Character 20 goes into slot 1 of team 10 and 21 into slot 0 of team 3. The rows below test
    // against these two placements.
    place(10, kNone, 20);
    place(3, 21, kNone);
    // A list given by the caller replaces the default group, but only if it holds the team asked
    // about. {3, 4} joins team 4 with team 3, where 21 stands; {3, 5} says nothing about team 4,
    // which stays alone.
    const std::int32_t ownGroup[] = {3, 4};
    const std::int32_t otherGroup[] = {3, 5};
    struct Case {
        const char* what;
        std::uint16_t character;
        std::int32_t team;
        std::uint32_t slot;
        const std::int32_t* group;
        std::uint32_t length;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"in the front line", 5, 2, 0, nullptr, 0, TeamSupportSlots::kInFrontLine},
        {"in front but away", 6, 2, 0, nullptr, 0, TeamSupportSlots::kAllowed},
        {"behind the front line", 7, 2, 0, nullptr, 0, TeamSupportSlots::kAllowed},
        {"dungeon team reads its own set", 9, 8, 0, nullptr, 0, TeamSupportSlots::kAllowed},
        {"no character", kNone, 2, 0, nullptr, 0, TeamSupportSlots::kAllowed},
        {"no team", 7, 20, 0, nullptr, 0, TeamSupportSlots::kNoTeam},
        {"slot 1 of team 10 against slot 0 of team 9", 20, 9, 0, nullptr, 0, TeamSupportSlots::kInOtherSlot},
        {"its own slot again", 20, 10, 1, nullptr, 0, TeamSupportSlots::kAllowed},
        {"the team's other slot", 20, 10, 0, nullptr, 0, TeamSupportSlots::kInOtherSlot},
        {"team 11 is in the group too", 20, 11, 1, nullptr, 0, TeamSupportSlots::kInOtherSlot},
        {"team 4 is a group alone", 21, 4, 0, nullptr, 0, TeamSupportSlots::kAllowed},
        {"a group list holding the team", 21, 4, 0, ownGroup, 2, TeamSupportSlots::kInOtherSlot},
        {"a group list without the team", 21, 4, 0, otherGroup, 2, TeamSupportSlots::kAllowed},
    };
    // The rows share one setup and only ask check, so no row places a character that a later one
    // would run into.
    for (const Case& c : cases) {
        EXPECT_EQ(slots.check(c.character, c.team, c.slot, c.group, c.length), c.expected) << c.what;
    }
}

TEST_F(TeamSupportSlotsTest, AnySlotTakesTheFirstFreeUsableOne) {
    facts.works[TeamSupportSlots::kSlotCountWork] = 1;
    EXPECT_EQ(slots.getSlotCount(), 1u);
    // Slot 2 lies past the two real slots and stands for any free one. With one usable slot that
    // is slot 0.
    EXPECT_TRUE(slots.setMember(30, true, 2, 4));
    EXPECT_EQ(slots.getSlot(4, 0), 30);
    EXPECT_EQ(slots.check(31, 4, 2), TeamSupportSlots::kNoFreeSlot);
    EXPECT_FALSE(slots.setMember(31, true, 2, 4)) << "the one usable slot is taken";
    // Turning the check off does not help here: without a free slot there is nowhere to write.
    EXPECT_FALSE(slots.setMember(31, false, 2, 4));
    EXPECT_EQ(slots.getSlot(4, 1), kNone) << "slot 1 is not usable";
    EXPECT_TRUE(slots.setMember(31, true, 1, 4)) << "a slot named outright is written";

    // The work is held between 0 and 2: -3 gives 0, 0 stays 0 and 7 gives 2.
    for (const std::int32_t work : {-3, 0, 7}) {
        facts.works[TeamSupportSlots::kSlotCountWork] = work;
        EXPECT_EQ(slots.getSlotCount(), work < 0 ? 0u : work > 2 ? 2u : static_cast<std::uint32_t>(work)) << work;
    }
}

// Teams above 14 stand for the current team, work 39; with no current
// team nothing changes.
TEST_F(TeamSupportSlotsTest, TeamsBeyondFourteenAreTheCurrentTeam) {
    facts.works[TeamSupportSlots::kCurrentTeamWork] = 6;
    // Team 99 leads to work 39 and so to team 6.
    EXPECT_TRUE(slots.setMember(12, true, 0, 99));
    EXPECT_EQ(slots.getSlot(6, 0), 12);
    facts.works[TeamSupportSlots::kCurrentTeamWork] = 15;
    EXPECT_FALSE(slots.setMember(13, false, 1, -1));
    // With 15 as the current team, 20 leads to no team at all, and team 6 keeps its 12.
    slots.clearTeam(20);
    EXPECT_EQ(slots.getSlot(6, 0), 12);
}

TEST_F(TeamSupportSlotsTest, MembersAreGivenOnlyWhileTheyMaySupport) {
    // Both characters are stored without a check. They stay in their slots through this test, and
    // only getMember and getMembers hold them back.
    place(1, 3, 52);
    facts.menuFlags[0][3] = 0x20000000u;  // one of the two marks only
    EXPECT_EQ(slots.getMember(0, 1), kNone);
    // Character 52 goes by flag 906 instead of the two marks, and the flag is not set yet.
    EXPECT_EQ(slots.getMember(1, 1), kNone);
    facts.menuFlags[0][3] = kSupportable;
    facts.flags.insert(906);  // character 52 by its own flag
    std::uint16_t out[2] = {};
    ASSERT_EQ(slots.getMembers(out, 1), 2u);
    EXPECT_EQ(out[0], 3);
    EXPECT_EQ(out[1], 52);

    // A route's team opens once another route is unlocked beside its own.
    place(9, 3, kNone);
    EXPECT_EQ(slots.getMember(0, 9), kNone);
    // Route 2 is the one team 9 belongs to. Its mask expands to itself here, so no other route is
    // open beside it; with 4 added it expands to 6 and the team opens.
    facts.unlockedRoutes = 2;
    EXPECT_EQ(slots.getMember(0, 9), kNone) << "only its own route";
    facts.unlockedRoutes = 2 | 4;
    EXPECT_EQ(slots.getMember(0, 9), 3);
    EXPECT_TRUE(slots.isTeamOpen(0));
}

TEST_F(TeamSupportSlotsTest, ValidateAllFindsAndClearsWhatMayNotStand) {
    // Team 4 has no front limit set, and a limit of 0 does not mean an empty front line: character
    // 8 counts as standing in it.
    facts.teams[4] = {8};
    place(4, 8, 14);   // 8 stands in team 4's front line
    place(9, 15, kNone);
    place(10, 15, 16);  // 15 twice in one group
    place(5, 16, kNone);  // another group: allowed
    // The sweep returns one result for all teams. A front-line member and a double holder are both
    // present here, and it reports the double.
    EXPECT_EQ(slots.validateAll(nullptr, 0, false), TeamSupportSlots::kInOtherSlot);
    EXPECT_EQ(slots.getSlot(4, 0), 8) << "nothing cleared without clear";
    // Emptying teams 9 and 10 takes the double away, so that the front-line member is the only
    // thing left to find.
    slots.clearTeam(9);
    slots.clearTeam(10);
    // The result tells what was found even though it has been cleared. Only a further sweep
    // returns kAllowed.
    EXPECT_EQ(slots.validateAll(nullptr, 0, true), TeamSupportSlots::kInFrontLine);
    EXPECT_EQ(slots.getSlot(4, 0), kNone);
    EXPECT_EQ(slots.getSlot(4, 1), 14);
    EXPECT_EQ(slots.validateAll(nullptr, 0, false), TeamSupportSlots::kAllowed);

    place(9, 15, kNone);
    place(10, 15, kNone);
    EXPECT_EQ(slots.validateAll(nullptr, 0, true), TeamSupportSlots::kInOtherSlot);
    EXPECT_EQ(slots.getSlot(9, 0), 15) << "the first holder keeps it";
    EXPECT_EQ(slots.getSlot(10, 0), kNone);
}

TEST_F(TeamSupportSlotsTest, RestoreTakesTheBackupAndKeepsWhatItCannotGiveBack) {
    place(3, 10, 11);
    slots.backupTeam(3);
    place(3, 12, 13);
    // As a source, a number beyond the teams stands for the restored team itself and not for the
    // current team. Work 39 is 0 here, and team 0's backup is empty, yet 10 and 11 come back.
    slots.restoreTeam(3, 99);
    EXPECT_EQ(slots.getSlot(3, 0), 10);
    EXPECT_EQ(slots.getSlot(3, 1), 11);

    // The backup's 10 now stands in front: the slot keeps its member.
    place(3, 12, 13);
    facts.teams[3] = {10};
    // Each slot is restored by itself: 10 is refused and slot 0 keeps 12, while slot 1 still gets
    // its 11 back.
    slots.restoreTeam(3, -1);
    EXPECT_EQ(slots.getSlot(3, 0), 12);
    EXPECT_EQ(slots.getSlot(3, 1), 11);

    // From another team's backup.
    place(6, 1, 2);
    slots.backupTeam(6);
    // The target comes first; the second number is the team whose backup is read.
    slots.restoreTeam(4, 6);
    EXPECT_EQ(slots.getSlot(4, 0), 1);
    EXPECT_EQ(slots.getSlot(4, 1), 2);
}

TEST_F(TeamSupportSlotsTest, CopyChecksUnlessRawAndRemoveFreesTheSlot) {
    place(2, 7, 8);
    facts.teams[5] = {8};
    // The target is team 5 and the source team 2. Without raw each slot is checked against the
    // target, so 7 is copied and 8 is left out.
    slots.copyTeam(5, 2, false);
    EXPECT_EQ(slots.getSlot(5, 0), 7);
    EXPECT_EQ(slots.getSlot(5, 1), kNone) << "8 stands in team 5's front line";
    slots.copyTeam(5, 2, true);
    EXPECT_EQ(slots.getSlot(5, 1), 8);
    // Works on the named team only: the same 8 stays in team 2.
    slots.removeMember(8, 5);
    EXPECT_EQ(slots.getSlot(5, 1), kNone);
    EXPECT_EQ(slots.getSlot(2, 1), 8);
    // The third id finds no slot and is dropped, and kNone empties slot 0. The temporary vector
    // lives until the call has returned, so its data stays valid throughout.
    slots.setMembers(std::vector<std::uint16_t>{kNone, 9, 10}.data(), 3, false, 2);
    EXPECT_EQ(slots.getSlot(2, 0), kNone);
    EXPECT_EQ(slots.getSlot(2, 1), 9);
}

TEST_F(TeamSupportSlotsTest, SavedBytesAreTheIdsPlusOne) {
    // Character 0 is a real id, which is why the saved byte is the id plus one: 0 is stored as 1,
    // and a byte of 0 is left to mean empty.
    place(0, 0, kNone);
    place(14, 253, 5);
    slots.backupTeam(14);
    std::uint8_t members[16 * 3];
    std::uint8_t backups[16 * 3];
    // The filler shows that the export also zeroes the bytes beyond the slots and teams. A byte's
    // place is team * 3 + slot.
    std::memset(members, 0xAA, sizeof members);
    std::memset(backups, 0xAA, sizeof backups);
    slots.exportSlots(members, backups, 16, 3);
    EXPECT_EQ(members[0], 1);
    EXPECT_EQ(members[1], 0) << "empty";
    EXPECT_EQ(members[2], 0) << "beyond the two slots";
    EXPECT_EQ(members[14 * 3], 254);
    EXPECT_EQ(backups[14 * 3 + 1], 6);
    EXPECT_EQ(members[15 * 3], 0) << "beyond the 15 teams";

    TeamSupportSlots loaded;
    loaded.attach(&facts);
    // Works on an object that was only attached, without initialise.
    loaded.importSlots(members, backups, 16, 3);
    for (std::uint32_t team = 0; team < TeamSupportSlots::kTeams; ++team) {
        for (std::uint32_t slot = 0; slot < TeamSupportSlots::kSlots; ++slot) {
            EXPECT_EQ(loaded.getSlot(team, slot), slots.getSlot(team, slot)) << team << "/" << slot;
            EXPECT_EQ(loaded.getBackup(team, slot), slots.getBackup(team, slot)) << team << "/" << slot;
        }
    }
    EXPECT_EQ(loaded.getDungeonPartyCount(), 2u) << "the import refills the dungeon's party";

    // One byte a team fills slot 0 only.
    const std::uint8_t narrow[2] = {4, 9};
    loaded.importSlots(narrow, narrow, 2, 1);
    EXPECT_EQ(loaded.getSlot(1, 0), 8);
    // Slot 1 and team 14 lie outside the narrow save. They come back empty and keep nothing of the
    // import before, in which team 14 held 253 and 5.
    EXPECT_EQ(loaded.getSlot(1, 1), kNone);
    EXPECT_EQ(loaded.getSlot(14, 0), kNone);
}

}  // namespace
