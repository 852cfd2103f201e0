// The party menu's option check and its formation rules: which flags give
// way to which, when the world switch is refused, the placement codes,
// refused moves and unavailable characters by mode, and the key texts.
#include "game/camp/team_support_slots.h"
#include "game/missions/table_text_format.h"
#include "tests/game/menu/party/party_menu_fixture.h"

namespace PartyTest {
namespace {

// Asks the menu for its decisions directly, with no widgets and no open: a test writes flags,
// works and rows, calls one rule and compares the answer. Most tests walk a table of cases on one
// app and one menu, so each loop first resets the flags its table uses; a flag added to a table
// must join that reset, or it leaks into the next case. The rows set by rows() and the team lists
// set by team() are separate data, and some rules read the one, some the other. Option conflicts
// are settled by checkOptionFlags(), which clears the losing flag and logs the pair.
TEST_F(PartyMenuTest, ConflictingOptionFlagsGiveWayToTheEarlierOne) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> set;
        std::vector<std::uint16_t> kept;
        std::vector<std::uint16_t> cleared;
        std::vector<const char*> lines;
    };
    // The log names flags in hexadecimal: 902 is 0x386, 903 is 0x387, 904 is 0x388, 905 is 0x389,
    // 908 is 0x38c, 910 is 0x38e and 911 is 0x38f. In the second case 903 and 908 stay set
    // together and only 904 goes.
    const Case cases[] = {
        {"split beats counted and dungeon", {902, 904, 910}, {902}, {904, 910},
         {"フラグ 0x0386 と 0x0388", "フラグ 0x0386 と 0x038e"}},
        {"item mode takes counted out by the pair", {903, 908, 904}, {903, 908}, {904}, {"フラグ 0x0387 と 0x0388"}},
        {"group mode beats the three teams", {911, 905}, {911}, {905}, {"フラグ 0x038f と 0x0389"}},
        {"split takes the world switch out", {902, 908}, {902}, {908}, {"フラグ 0x0386 と 0x038c"}},
    };
    for (const Case& c : cases) {
        // The range takes in every flag the table sets or expects cleared, so no case inherits one
        // from the case before.
        for (std::uint16_t n = 899; n <= 916; ++n) {
            m_app.resetFlag(n);
        }
        m_sink.clear();
        for (const std::uint16_t n : c.set) {
            m_app.setFlag(n);
        }
        m_menu.checkOptionFlags();
        for (const std::uint16_t n : c.kept) {
            EXPECT_TRUE(m_app.checkFlag(n)) << c.what << ": " << n;
        }
        for (const std::uint16_t n : c.cleared) {
            EXPECT_FALSE(m_app.checkFlag(n)) << c.what << ": " << n;
        }
        for (const char* line : c.lines) {
            EXPECT_TRUE(m_sink.contains(1, line)) << c.what << ": " << line;
        }
    }
}

TEST_F(PartyMenuTest, TheWorldSwitchIsRefusedForAFormationThatFillsGaps) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, Ids>> teams;
        std::vector<std::uint16_t> flags;
        std::int32_t size0;
        bool kept;
    };
    // A refusal needs both a pool and a first team with fewer members than slots. Three members in
    // five slots are refused once team 7 has members, but pass with three slots or with no pool.
    // Flag 913 makes team 1 the pool, and flag 914 makes it team 6.
    const Case cases[] = {
        {"one team: no check", {{0, {1, 2}}}, {}, 5, true},
        {"team 0 short of its five before the pool", {{0, {1, 2, 3}}, {7, {4, 5}}}, {}, 5, false},
        {"team 0 full", {{0, {1, 2, 3}}, {7, {4, 5}}}, {}, 3, true},
        {"without a pool team no gap", {{0, {1, 2, 3}}, {1, {4}}}, {}, 5, true},
        {"one team with its pool: the first team short", {{0, {1}}, {1, {4}}}, {913}, 4, false},
        {"team 6 is the pool with flag 914", {{0, {1}}, {6, {4}}}, {914}, 2, false},
    };
    for (const Case& c : cases) {
        // Emptied teams also lose their slots, so a pool team from an earlier case no longer
        // counts.
        for (std::uint32_t t = 0; t < 8; ++t) {
            team(t, {}, 0);
        }
        for (const std::uint16_t n : {913, 914, 905}) {
            m_app.resetFlag(n);
        }
        m_sink.clear();
        for (const auto& [t, ids] : c.teams) {
            team(t, ids);
        }
        // Must come after the team() calls, which have just set team 0's slot count to the number
        // of its ids. Without this line team 0 would be full in every case.
        m_app.setWork(41, c.size0);
        for (const std::uint16_t n : c.flags) {
            m_app.setFlag(n);
        }
        // Set again for each case, because a refusal in the case before has cleared it.
        m_app.setFlag(908);
        m_menu.checkOptionFlags();
        EXPECT_EQ(m_app.checkFlag(908), c.kept) << c.what;
        EXPECT_EQ(m_sink.contains(1, "nokturnia⇔メインストーリーの切替は"), !c.kept) << c.what;
    }
}

TEST_F(PartyMenuTest, PlacementCodes) {
    // Row 0 is team 0 (1, 2 and the fixed 3), row 1 the pool of team 7.
    rows({{1, 2, 3}, {4, 5}}, {0, 7});
    // Only 3 is fixed, which lets it past the check for characters already in a team row: 1 gets
    // code 1 where 3 gets 0.
    m_menu.m_chrFlags[3] = PartySelectMenuScreen::kFixedBit;
    // The mask is matched against these team lists, not against the rows. Character 5 stands in
    // the row of team 7 but is listed in team 3, so bit 3 is the one that refuses it.
    team(0, {1, 2, 3});
    team(3, {5});
    struct Case {
        const char* what;
        std::vector<std::uint16_t> flags;
        std::int32_t work92;
        std::uint32_t mask;
        std::uint16_t id;
        std::int32_t row;
        std::int32_t code;
    };
    // The cases also pin the order of the checks. An empty id answers 0 even for row 9, which does
    // not exist, so it is tested before the row. In group mode, work 92 picks the team behind row
    // 0: 2 stands for team 9 and 1 for team 10. So 52 passes with 2 but not with 1, and 53 passes
    // with 1.
    const Case cases[] = {
        {"no character", {}, 0, 0, kNone, 9, 0},
        {"row past the rows", {}, 0, 0, 4, 2, 7},
        {"negative row", {}, 0, 0, 4, -1, 7},
        {"a pool character", {}, 0, 0, 4, 1, 0},
        {"already in the team row", {}, 0, 0, 1, 1, 1},
        {"fixed in the team row goes on to the mask", {}, 0, 0, 3, 1, 0},
        {"fixed and in a masked team", {}, 0, 1u << 0, 3, 1, 2},
        {"in team 3, masked", {}, 0, 1u << 3, 5, 1, 2},
        {"52 refused", {906}, 0, 0, 52, 0, 3},
        {"52 allowed in group team 9's row", {906, 911}, 2, 0, 52, 0, 0},
        {"52 refused in group team 10's row", {906, 911}, 1, 0, 52, 0, 3},
        {"53 refused", {907}, 0, 0, 53, 1, 4},
        {"53 allowed in group team 10's row", {907, 911}, 1, 0, 53, 0, 0},
        {"group team 10 takes only 53", {900, 911}, 1, 0, 6, 0, 6},
        {"53 in group team 10's row", {900, 911}, 1, 0, 53, 0, 0},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t n : {900, 906, 907, 911}) {
            m_app.resetFlag(n);
        }
        for (const std::uint16_t n : c.flags) {
            m_app.setFlag(n);
        }
        m_app.setWork(92, c.work92);
        m_menu.m_scriptRowMask = c.mask;
        EXPECT_EQ(m_menu.checkPlacement(c.id, c.row), c.code) << c.what;
    }
}

// No team list is written here, so the refusal can come only from the support slot: 9 sits in
// support slot 0 of team 3, and marking team 3 turns the answer from placeable to refused.
// Clearing the marks brings the first answer back, with the support slot still filled.
TEST_F(PartyMenuTest, ACharacterInAMaskedTeamsSupportSlotIsRefused) {
    rows({{1, 2}, {4, 9}}, {0, 7});
    TeamSupportSlots& support = *m_app.getTeamSupportSlots();
    m_app.set_menu_chr_flag(9, 0x20000000u | 0x8000000u, -1);
    ASSERT_TRUE(support.setMember(9, false, 0, 3));
    ASSERT_EQ(support.getMember(0, 3), 9);
    EXPECT_EQ(m_menu.checkPlacement(9, 1), PartySelectMenuScreen::kPlaceable);
    m_menu.markScriptRow(3);
    EXPECT_EQ(m_menu.checkPlacement(9, 1), PartySelectMenuScreen::kScriptRow);
    m_menu.clearScriptRows();
    EXPECT_EQ(m_menu.checkPlacement(9, 1), PartySelectMenuScreen::kPlaceable);
}

TEST_F(PartyMenuTest, RefusedMovesOfAHeldCharacter) {
    // Team rows 0 and 1, pool rows from 2 (flag 905 counts from 3: the
    // pool here is team 7's last row).
    rows({{1, 2}, {3, 4}, {5, 6}}, {0, 1, 7});
    // Set by hand because no build has run to find the first pool row; the counted cases depend on
    // it.
    m_menu.m_scrollGroupFirst = 2;
    struct Case {
        const char* what;
        std::vector<std::uint16_t> flags;
        std::int32_t changesLeft;
        std::uint16_t held;
        std::int32_t heldRow;
        std::uint32_t heldBits;
        std::int32_t targetRow;
        std::uint16_t targetId;
        std::uint32_t targetBits;
        bool refused;
    };
    // Bit 0x10 ties a character to its row: it may still swap within row 0, but not with row 1,
    // whether it is the one held or the one aimed at. Bit 0x20 on the target refuses even a swap
    // inside the row. In counted mode, having no change left blocks only the move into pool row 2,
    // not one between team rows.
    const Case cases[] = {
        {"a plain swap between rows", {}, 0, 1, 0, 0, 1, 3, 0, false},
        {"onto a fixed character", {}, 0, 1, 0, 0, 0, 2, 0x20, true},
        {"a locked character to another row", {}, 0, 1, 0, 0x10, 1, 3, 0, true},
        {"a locked character in its row", {}, 0, 1, 0, 0x10, 0, 2, 0, false},
        {"onto a locked character of another row", {}, 0, 1, 0, 0, 1, 3, 0x10, true},
        {"counted: team rows with no change left", {904}, 0, 1, 0, 0, 1, 3, 0, false},
        {"counted: into the pool with no change left", {904}, 0, 1, 0, 0, 2, 5, 0, true},
        {"counted: into the pool with a change left", {904}, 1, 1, 0, 0, 2, 5, 0, false},
        {"groups keep to their rows", {911}, 0, 1, 0, 0, 1, 3, 0, true},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t n : {904, 911}) {
            m_app.resetFlag(n);
        }
        for (const std::uint16_t n : c.flags) {
            m_app.setFlag(n);
        }
        // Both bits are cleared in sets 0 and 1, so it does not matter which set the case before
        // wrote to.
        for (std::uint16_t id = 0; id < 8; ++id) {
            m_app.reset_menu_chr_flag(id, 0x30, 1);
            m_app.reset_menu_chr_flag(id, 0x30, 0);
        }
        // The menu itself is asked which flag set it reads, once the case's flags are in place, so
        // the bits land where the rule will look.
        const std::int32_t set = m_menu.getMenuFlagSet();
        if (c.heldBits != 0) {
            m_app.set_menu_chr_flag(c.held, c.heldBits, set);
        }
        if (c.targetBits != 0) {
            m_app.set_menu_chr_flag(c.targetId, c.targetBits, set);
        }
        m_menu.m_changesLeft = c.changesLeft;
        // The held character is written straight into the menu in place of a real pick. The row
        // must match, because the locked rule compares it with the target row.
        m_menu.m_pickedChrId = static_cast<std::int16_t>(c.held);
        m_menu.m_pickedRow = c.heldRow;
        EXPECT_EQ(m_menu.isMoveRefused(c.targetRow, c.targetId), c.refused) << c.what;
    }
}

TEST_F(PartyMenuTest, UnavailableCharactersBySpecialMode) {
    rows({{1, 2, 3, 4, 5, 6, 7, 8}}, {0});
    // Split mode: five picks made of five allowed.
    m_app.setFlag(902);
    m_app.setWork(166, 5);
    // Slots 0 to 4 are marked as picked, which uses up the five of work 166. Slot 2 is one of them
    // and stays available; slot 6 is not.
    for (std::int32_t slot = 0; slot < 5; ++slot) {
        m_menu.m_lockedSlot[0][slot] = 1;
    }
    EXPECT_FALSE(m_menu.isUnavailable(2, 0, 3, false)) << "a chosen slot stays available";
    EXPECT_TRUE(m_menu.isUnavailable(6, 0, 7, false)) << "the picks are used up";
    // Four picks of five are left, so an unpicked slot opens up again.
    m_menu.m_lockedSlot[0][4] = 0;
    EXPECT_FALSE(m_menu.isUnavailable(6, 0, 7, false)) << "one pick left";
    // The bit wins even with a pick to spare. It stays set for the rest of the test, which does
    // not ask about 7 again.
    m_app.set_menu_chr_flag(7, 0x20, 0);
    EXPECT_TRUE(m_menu.isUnavailable(6, 0, 7, false)) << "flag 32 is never available";
    // One mode flag is set at a time, so that each answer can be put down to that mode alone.
    m_app.resetFlag(902);
    // Counted mode answers the caller's default.
    m_app.setFlag(904);
    EXPECT_TRUE(m_menu.isUnavailable(0, 0, 1, true));
    EXPECT_FALSE(m_menu.isUnavailable(0, 0, 1, false));
    m_app.resetFlag(904);
    // Item mode: the level cap.
    m_app.setFlag(903);
    m_app.getCharacterStatus(1)->level = 30;
    m_app.getCharacterStatus(2)->level = 29;
    EXPECT_FALSE(m_menu.isUnavailable(0, 0, 1, false)) << "no cap";
    m_menu.m_levelCap = 30;
    m_menu.m_levelCapActive = 1;
    // The cap itself is already too high: level 30 against a cap of 30 is refused, while 29
    // passes.
    EXPECT_TRUE(m_menu.isUnavailable(0, 0, 1, false));
    EXPECT_FALSE(m_menu.isUnavailable(1, 0, 2, false));
    EXPECT_FALSE(m_menu.isUnavailable(1, 0, kNone, false));
    m_app.resetFlag(903);
    // The default passed is true and the answer is still false, so outside the modes above the
    // default is not used.
    EXPECT_FALSE(m_menu.isUnavailable(0, 0, 1, true)) << "other modes: available";
}

TEST_F(PartyMenuTest, PoolRowsAndThePoolHeadByMode) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> flags;
        std::vector<std::int32_t> teams;
        std::vector<bool> pool;
        std::int32_t head;
        bool hasPool;
    };
    // The teams listed are those of the rows in order, so with {0, 1, 7} team 7 is row 2, and the
    // head is given as a row number. Flag 905 counts rows: teams 3 and 4 are pool because they
    // stand in rows 3 and 4, and with three rows there is no pool.
    const Case cases[] = {
        {"team 7 is the pool", {}, {0, 1, 7}, {false, false, true}, 2, true},
        {"no team 7, no pool", {}, {0, 1, 2}, {false, false, false}, -1, false},
        {"one team and its pool", {913}, {0, 1, 2}, {false, true, true}, 1, true},
        {"three teams and the pool", {905}, {0, 1, 2, 3, 4}, {false, false, false, true, true}, 3, true},
        {"three teams alone", {905}, {0, 1, 2}, {false, false, false}, -1, false},
        {"team 6 with flag 914", {914}, {0, 6}, {false, true}, 1, true},
        {"split: every row", {902}, {0, 1}, {true, true}, 0, true},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t n : {902, 905, 913, 914}) {
            m_app.resetFlag(n);
        }
        for (const std::uint16_t n : c.flags) {
            m_app.setFlag(n);
        }
        // One character a row is enough, since only the flags and the teams differ between cases.
        std::vector<Ids> ids(c.teams.size(), Ids{1});
        rows(ids, c.teams);
        std::int32_t head = -1;
        for (std::int32_t r = 0; r < static_cast<std::int32_t>(c.teams.size()); ++r) {
            EXPECT_EQ(m_menu.isPoolRow(r, false), c.pool[static_cast<std::size_t>(r)]) << c.what << ": row " << r;
            // The head is the first pool row that also answers isPoolHead(); -1 stands for no
            // pool. With true as its second argument, isPoolRow() leaves that one row out.
            if (m_menu.isPoolRow(r, false) && m_menu.isPoolHead(r) && head < 0) {
                head = r;
                EXPECT_FALSE(m_menu.isPoolRow(r, true)) << c.what << ": the head left out";
            }
        }
        EXPECT_EQ(head, c.head) << c.what;
        EXPECT_EQ(m_menu.hasPool(), c.hasPool) << c.what;
    }
}

TEST_F(PartyMenuTest, KeyTextsByKind) {
    ComposedText out;
    EXPECT_STREQ(m_menu.formatKeyText(out, 13), "") << "no kind 13";
    EXPECT_TRUE(m_sink.lines().empty());
    EXPECT_STREQ(m_menu.formatKeyText(out, 0), "") << "no text table: empty";
    EXPECT_TRUE(m_sink.contains(1, "the text 1136 is missing"));
    // The log is emptied so that a second line for the same missing text would show. A caller may
    // thus ask for the text again and again without filling the log.
    m_sink.clear();
    (void)m_menu.formatKeyText(out, 0);
    EXPECT_TRUE(m_sink.lines().empty()) << "one line until another text is missed";
}

TEST_F(PartyMenuTest, CompactRowsClosesTheGapsOfRowZeroAndThePool) {
    // Row 0 is closed up on its own, while the rows of teams 6 and 7 are closed up as one run: 3,
    // 4 and 5 fill row 1 and leave row 2 empty. The rows keep their slot counts of 4, 3 and 3.
    rows({{kNone, 1, kNone, 2}, {kNone, 3, kNone}, {4, kNone, 5}}, {0, 6, 7});
    m_menu.compactRows();
    EXPECT_EQ(row(0), (Ids{1, 2, kNone, kNone}));
    EXPECT_EQ(row(1), (Ids{3, 4, 5}));
    EXPECT_EQ(row(2), (Ids{kNone, kNone, kNone}));
    // Without a pool nothing moves.
    rows({{kNone, 1}, {kNone, 3}}, {0, 1});
    m_menu.compactRows();
    // Row 0 keeps its gap as well, though it was closed above: without a pool the whole step is
    // skipped.
    EXPECT_EQ(row(0), (Ids{kNone, 1}));
}

}  // namespace
}  // namespace PartyTest
