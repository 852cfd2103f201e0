// The reads over several entries of the game data and the bulk changes of
// seats, teams and face slots.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/kx3_app_save_areas.h"
#include "game/app/save/save_image_bytes.h"
#include "game/tables/character_tables.h"
#include "tests/game/tables/table_fixture.h"

namespace {

using N = std::int64_t;
using TableTest::row;

// Queries and bulk changes on the application's game data, run on an application that the table
// fixture provides. A test sets up party, seats, teams, save areas or table rows, then asks the
// application and compares the answer. Tests that need character data write their rows to a table
// file first and lend the application a local table. They must take that pointer back before they
// end, because the table dies before the application.
class DataQueries : public TableTest::TableFixture {};

// Five members are added so that the line of four has one in reserve when somebody is marked away.
TEST_F(DataQueries, FrontMembersAreTheFirstFourThatAreNotAway) {
    for (std::uint16_t id : {3, 5, 7, 9, 11}) {
        ASSERT_TRUE(m_app.addPartyMember(id));
    }
    EXPECT_EQ(4u, m_app.countFrontMembers());
    // An away member moves behind the others; with five the fifth steps up.
    m_app.set_menu_chr_flag(5, KX3App::kAwayBit, -1);
    EXPECT_EQ(4u, m_app.countFrontMembers());
    // This leaves 3, 7 and the away 5. All three fit into the first four places, but only two of
    // them count.
    m_app.removePartyMember(9);
    m_app.removePartyMember(11);
    EXPECT_EQ(2u, m_app.countFrontMembers()) << "an away member in the front line does not count";
}

// A horse seat belongs to group 0 and a bike seat to group 1; a character is found only through
// the group of its own mount.
TEST_F(DataQueries, RiderSeatsByGroup) {
    RiderSeats& seats = m_app.getSaveAreas()->riderSeats;
    seats.clear();
    seats.setRidePoint(12, 3, 2, RiderSeats::kHorse);
    seats.setRidePoint(13, 2, 1, RiderSeats::kBike);
    // This local hides the row() builder of the table tests for the rest of the test.
    std::int32_t row = -1;
    std::int32_t seat = -1;
    ASSERT_TRUE(m_app.findRiderSeat(12, 0, &row, &seat));
    EXPECT_EQ(3, row);
    EXPECT_EQ(2, seat);
    EXPECT_FALSE(m_app.findRiderSeat(12, 1, &row, &seat));
    ASSERT_TRUE(m_app.findRiderSeat(13, 1, &row, &seat));
    EXPECT_EQ(2, row);
    EXPECT_FALSE(m_app.findRiderSeat(13, 2, &row, &seat)) << "no group 2";
    m_app.clearRiderSeats(0);
    EXPECT_FALSE(m_app.findRiderSeat(12, 0, &row, &seat));
    EXPECT_TRUE(m_app.findRiderSeat(13, 1, &row, &seat)) << "the other group keeps its seats";
    // Seven names neither group. The call before the real clear of group 1 shows that such a
    // number is accepted and simply returns.
    m_app.clearRiderSeats(7);
    m_app.clearRiderSeats(1);
    EXPECT_FALSE(m_app.findRiderSeat(13, 1, &row, &seat));
}

TEST_F(DataQueries, RecipeRanks) {
    struct Case {
        std::uint32_t state;
        std::uint32_t rank;
    };
    // The cases separate two conditions. 0x300 alone gives rank 0, 0x2200 with only one of those
    // two bits gives rank 1, and 0x2300 with both gives rank 2.
    const Case cases[] = {{0, 0}, {0x300, 0}, {0x1000, 1}, {0x4100, 1}, {0x2200, 1}, {0x2300, 2}, {0x7FFF, 2}};
    std::uint32_t mastered = 0;
    for (std::uint32_t n = 0; n < std::size(cases); ++n) {
        m_app.setRecipeWord(n, cases[n].state);
        EXPECT_EQ(cases[n].rank, m_app.getRecipeRank(n)) << std::hex << cases[n].state;
        mastered += cases[n].rank == 2 ? 1 : 0;
    }
    EXPECT_EQ(mastered, m_app.countMasteredRecipes());
    // Index 48 is outside the recipes, and both reads answer 0 for it.
    EXPECT_EQ(0u, m_app.getRecipeRank(48));
    EXPECT_EQ(0u, m_app.getRecipeState(48));
}

// A pair is two 16-bit values, key then value, 4 bytes in all. Key 40 stands in both tables and
// must give 400 from the first, not 401; key 41 is found only in the second; an unknown key gives
// 0.
TEST_F(DataQueries, PairValuesComeFromTheFirstTableThenTheSecond) {
    KX3App::SaveAreas& areas = *m_app.getSaveAreas();
    std::uint8_t* first = areas.applicationTables + KX3App::SaveAreas::kFirstPairTableByte;
    SaveBytes::putU16(first + 4 * 9, 40);
    SaveBytes::putU16(first + 4 * 9 + 2, 400);
    SaveBytes::putU16(areas.secondPairTable, 40);
    SaveBytes::putU16(areas.secondPairTable + 2, 401);
    SaveBytes::putU16(areas.secondPairTable + 4 * 3, 41);
    SaveBytes::putU16(areas.secondPairTable + 4 * 3 + 2, 411);
    EXPECT_EQ(400, m_app.findPairValue(40));
    EXPECT_EQ(411, m_app.findPairValue(41));
    EXPECT_EQ(0, m_app.findPairValue(42));
}

// The last argument changes the column that is searched, and differently for each lookup. With
// true, the unit and pilot lookups search by partner, while the partner lookup searches by unit,
// as with 802.
TEST_F(DataQueries, GiantRobotLookupsSearchBothLists) {
    std::vector<TblTool::Row> rows;
    for (const std::int64_t id : {1, 2, 3, 4, 20, 21}) {
        // Each robot id is its pilot's id plus 800, so an answer shows at once whose record it
        // came from.
        rows.push_back(row("CharData", {{"id", N{id}}, {"order", N{id}}}));
        rows.push_back(row("VardanPilotData", {{"pilotId", N{id}}, {"robotId", N{800 + id}}}));
    }
    // The file is written before the table object exists, so the rows are there whenever the table
    // reads them.
    writeRows("t_chrdata", rows);
    CharDataTable table;
    m_app.getTables().charData = &table;
    m_app.join_vardan_party(1, 0xFFFF);
    m_app.join_vardan_party(2, 20);
    m_app.join_vardan_party(3, 0xFFFF);
    m_app.join_vardan_party(4, 21);  // the fourth record's partner is not counted
    m_app.joinVardanPartyExtra(21);
    EXPECT_EQ(1u, m_app.countVardanPartners());
    EXPECT_EQ(802, m_app.getVardanUnitOf(2, false));
    EXPECT_EQ(802, m_app.getVardanUnitOf(20, true));
    EXPECT_EQ(20, m_app.getVardanPartnerOf(2, false));
    EXPECT_EQ(20, m_app.getVardanPartnerOf(802, true));
    EXPECT_EQ(3, m_app.getVardanPilotOf(803, false));
    EXPECT_EQ(4, m_app.getVardanPilotOf(21, true));
    // 821 belongs to pilot 21, who is in the main list only as a partner, so the search must go on
    // into the extra list.
    EXPECT_EQ(21, m_app.getVardanPilotOf(821, false)) << "the extra list after the main one";
    EXPECT_EQ(0xFFFF, m_app.getVardanUnitOf(9, false));
    EXPECT_EQ(0xFFFF, m_app.getVardanPartnerOf(1, false)) << "a record without a partner answers none";
    m_app.getTables().charData = nullptr;
}

// An actor is matched by its own id for unit and partner, but the pilot of a unit is found through
// the model name. A lookup that does not fit the actor answers 0xFFFF.
TEST_F(DataQueries, ABattleActorsGiantRobotLookups) {
    std::vector<TblTool::Row> rows;
    // A pilot's own row (no model) and the row its unit's model names.
    for (const std::int64_t id : {2, 3}) {
        rows.push_back(row("CharData", {{"id", N{id}}, {"order", N{id}}}));
        rows.push_back(row("VardanPilotData", {{"pilotId", N{id}}, {"robotId", N{800 + id}}}));
        rows.push_back(row("VardanPilotData", {{"pilotId", N{id}}, {"robotId", N{800 + id}},
                                               {"model", std::string("R_UNIT0") + std::to_string(id)}}));
    }
    writeRows("t_chrdata", rows);
    CharDataTable table;
    m_app.getTables().charData = &table;
    m_app.join_vardan_party(2, 20);
    m_app.join_vardan_party(3, 0xFFFF);
    struct Case {
        const char* name;
        std::uint16_t actor;
        const char* model;
        std::uint16_t unit, partner, pilot;
    };
    // The model r_unit03 matches the row R_UNIT03, so case does not count. The last case passes a
    // null model, which must be accepted.
    const Case cases[] = {
        {"a pilot", 2, "C_CHR002", 802, 20, 0xFFFF},
        {"a partner", 20, "C_CHR020", 0xFFFF, 0xFFFF, 0xFFFF},
        {"a unit by its model row", 2601, "r_unit03", 0xFFFF, 0xFFFF, 3},
        {"a unit whose model has no row", 2600, "R_NONE", 0xFFFF, 0xFFFF, 0xFFFF},
        {"no character", 0xFFFF, nullptr, 0xFFFF, 0xFFFF, 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.unit, m_app.getActorVardanUnit(c.actor, false));
        EXPECT_EQ(c.partner, m_app.getActorVardanPartner(c.actor, false));
        EXPECT_EQ(c.pilot, m_app.getActorVardanPilot(c.actor, c.model, false));
    }
    // The match switch reaches the partner column.
    EXPECT_EQ(802, m_app.getActorVardanUnit(20, true));
    // By partner, actor 20 leads to pilot 2; the same lookup without the switch gave 0xFFFF in the
    // table above.
    EXPECT_EQ(2, m_app.getActorVardanPilot(20, "C_CHR020", true));
    m_app.getTables().charData = nullptr;
}

// Sources are read in the order given and a member already present is skipped.
TEST_F(DataQueries, TeamsBuiltFromTeamsJoinEachMemberOnce) {
    CharacterList a;
    (void)a.add(1);
    (void)a.add(2);
    CharacterList b;
    (void)b.add(2);
    (void)b.add(3);
    m_app.setTeamList(1, a);
    m_app.setTeamList(2, b);
    CharacterList old;
    (void)old.add(9);
    m_app.setTeamList(5, old);
    // Team 2 gives 2 and 3, number 20 is no team and adds nothing, team 1 adds only 1, and team 5
    // adds its former member 9. The target is thus one of its own sources and must be read before
    // it is overwritten.
    const std::uint32_t sources[] = {2, 20, 1, 5};
    m_app.buildTeamFromTeams(5, sources, 4);
    const CharacterList& built = m_app.getTeamList(5);
    EXPECT_EQ((std::vector<std::uint16_t>{2, 3, 1, 9}), std::vector<std::uint16_t>(built.m_ids, built.m_ids + built.m_count))
        << "the team's own members count as they were";
    m_app.buildTeamFromTeams(15, sources, 4);
    EXPECT_EQ(0u, m_app.getTeamList(0).m_count) << "team 15 changes nothing";
}

// All cases share one application, so route, both flags and team 11 are written anew for each,
// including the empty team.
TEST_F(DataQueries, MenuVariantAndRouteFlags) {
    struct Case {
        const char* name;
        std::int32_t route;
        bool flag26693;
        bool flag889;
        bool teams;
        bool allowFour;
        std::int32_t variant;
    };
    // Flag 26693 decides first, and team 11 then picks between 0 and 1. Without it the route
    // counts, and route 4 gives 4 only when that is allowed and flag 889 is off.
    const Case cases[] = {
        {"no teams, flag 26693", 1, true, false, false, true, 0},
        {"teams, flag 26693", 2, true, false, true, true, 1},
        {"route 2", 2, false, false, false, true, 1},
        {"route 1", 1, false, false, false, true, 2},
        {"route 4, four allowed", 4, false, false, false, true, 4},
        {"route 4, not allowed", 4, false, false, false, false, 3},
        {"route 4, flag 889", 4, false, true, false, true, 3},
    };
    for (const Case& c : cases) {
        m_app.setWork(92, c.route);
        c.flag26693 ? m_app.setFlag(26693) : m_app.resetFlag(26693);
        c.flag889 ? m_app.setFlag(889) : m_app.resetFlag(889);
        CharacterList team;
        if (c.teams) {
            (void)team.add(4);
        }
        m_app.setTeamList(11, team);
        EXPECT_EQ(c.variant, m_app.getMenuVariant(c.allowFour)) << c.name;
    }
    // The last case left route 4 and flag 889 set, which gave 3, so the 0 here comes from flag
    // 29256 alone.
    m_app.setFlag(29256);
    EXPECT_EQ(0, m_app.getMenuVariant(true)) << "the Infinity mode";
    m_app.resetFlag(29256);

    // Bit 0x80000 answers for route 1 and bit 0x1 for route 2. Route 7 is replaced by work 92,
    // which is 1 at this point.
    m_app.set_menu_chr_flag(6, 0x80000, 0);
    m_app.setWork(92, 1);
    EXPECT_TRUE(m_app.checkRouteMenuChrFlag(6, 1, 0));
    EXPECT_TRUE(m_app.checkRouteMenuChrFlag(6, 7, 0)) << "another route takes work 92";
    EXPECT_FALSE(m_app.checkRouteMenuChrFlag(6, 4, 0));
    EXPECT_FALSE(m_app.checkRouteMenuChrFlag(6, 2, 0));
    m_app.set_menu_chr_flag(6, 0x1, 0);
    EXPECT_TRUE(m_app.checkRouteMenuChrFlag(6, 2, 0));
    // Character 64 is out of range and answers false, although character 6 has the bit.
    EXPECT_FALSE(m_app.checkRouteMenuChrFlag(64, 2, 0));
}

// There are three face slots. A reservation takes the lowest free one and answers -1 when none is
// left; writing -1 into a slot frees it.
TEST_F(DataQueries, PopupFaceSlotsAndLowDifficulty) {
    m_app.resetPopupFaceSlots();
    EXPECT_EQ(0, m_app.reservePopupFaceSlot(4));
    EXPECT_EQ(1, m_app.reservePopupFaceSlot(5));
    EXPECT_EQ(2, m_app.reservePopupFaceSlot(6));
    EXPECT_EQ(-1, m_app.reservePopupFaceSlot(7));
    EXPECT_EQ(5, m_app.getPopupFaceSlot(1));
    m_app.setPopupFaceSlot(1, -1);
    EXPECT_EQ(1, m_app.reservePopupFaceSlot(7));

    for (const std::int32_t difficulty : {0, 3, 4, 5}) {
        // The flag is reset on each pass, or the one set for difficulty 0 would still be there for
        // 4 and 5.
        m_app.resetFlag(799);
        m_app.setWork(13, difficulty);
        m_app.markLowDifficultyPlayed();
        EXPECT_EQ(difficulty < 4, m_app.checkFlag(799)) << difficulty;
    }
}

}  // namespace

namespace {

// Zeroed memory would read as 0, so the values 99 and 0xFFFF show that the records were really set
// up.
TEST_F(DataQueries, ANewApplicationHoldsConstructedMinigameRecords) {
    KX3App::SaveAreas& areas = *m_app.getSaveAreas();
    MinigameRecord record(areas.cardDecks);
    EXPECT_EQ(99, record.getDeckCard(0, 0));
    EXPECT_EQ(99, record.getDeckCard(3, 19));
    EXPECT_EQ(0u, record.getCardFlags(47));
    // ASSERT ends the test at the first wrong record, so a general failure does not print a
    // message for every fish.
    for (std::uint32_t fish = 0; fish < kFishRecordCount; ++fish) {
        FishRecord one(areas.applicationTables + KX3App::SaveAreas::kFishRecordsByte + fish * kFishRecordSize);
        ASSERT_EQ(0xFFFF, one.getLargestValue()) << fish;
        ASSERT_EQ(0, one.getTotal()) << fish;
    }
}

}  // namespace
