// The field commands on characters' levels and pools, the giant-robot
// equipment, bargain slots, Lumicore overrides, guest members, the cooking
// notebook and the party teams.
#include "game/missions/item_manager.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::ScriptFixture;

// Scripts run here against the application's own records, and the tests then read those records
// back directly. The one script and thread are reused by each run in a test, so variables and the
// last integer result can carry over from one run to the next.
class StatusCommandsTest : public ScriptFixture {
protected:
    // Wraps the lines as the body of Main and starts it on a freshly reset thread. The tests look
    // at the results straight after start, so the lines must finish without waiting for a frame. A
    // failed ASSERT leaves only this helper, and the calling test goes on.
    void run(const std::string& lines) {
        m_thread.init();
        ASSERT_TRUE(loadSource(m_script, ".script status\n.function Main\nMain:\n" + lines + "\n  end\n"));
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }
    // The pointer is dereferenced unchecked, so pass only ids that have a record; the tests stay
    // within 0-63.
    KX3App::CharacterStatus& status(std::uint32_t id) { return *m_app.getCharacterStatus(id); }
    // Pools and maxima of a character.
    void setPools(std::uint32_t id, std::int32_t hp, std::int32_t maxHp, std::uint16_t ep, std::uint16_t maxEp,
                  std::uint16_t cp, std::uint16_t maxCp) {
        // Written straight into the record, with no clamping or revival rule in between, so a test
        // can begin from a state such as 0 of 100 HP.
        KX3App::CharacterStatus& s = status(id);
        s.hp = hp;
        s.maxHp = maxHp;
        s.ep = ep;
        s.maxEp = maxEp;
        s.cp = cp;
        s.maxCp = maxCp;
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
};

// A command that reads too few or too many operand bytes makes the thread decode the following
// set_int_var from the wrong place, so variable 63 does not become 1.
TEST_F(StatusCommandsTest, EveryCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "chr_status 0 3 10 50", "chr_status 0 0xFFFF 41 0", "chr_status 0 0xFFED 47 0", "chr_status 0 0xFFD7 40 0",
        "chr_status 1 3 10", "chr_status 1 0xFFFE 0", "chr_status 2 3 0", "vardan_equip 0 1 200",
        "vardan_equip 1 var:1 2", "vardan_equip 2 0 0", "vardan_equip 3 0 0", "vardan_equip 9 1.5f 2",
        "set_horidasi_item -1 0 0 0", "set_horidasi_item 3 46 9999 1232", "set_horidasi_item -5 46 1 1",
        "set_horidasi_item 30 46 1 1", "set_chr_lumicore_item 3 100", "guest_member 2 0", "guest_member 3 5",
        "guest_member 0 5", "cook_note 0 3 0x1000", "cook_note 1 0xFFFF 0", "cook_note 2 3 0", "team_roster 0 3",
        "team_roster 1 3 4", "team_roster 2",
    };
    // The first pass finds no character 3 on the field and the second does, since a command may
    // take another path when the character is present.
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            m_field.addCharacter(3);
        }
        for (const std::string& command : commands) {
            // The script object outlives each run, so a 1 left by the command before must not
            // count for this one.
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
}

// Each kind on a character at 40/100 HP, 5/20 EP and 8/30 CP.
TEST_F(StatusCommandsTest, ChangeKinds) {
    // The two operands, then the three pools expected afterwards; a pool that the kind does not
    // touch keeps its starting value.
    struct Case {
        std::uint16_t kind;
        std::uint16_t value;
        std::int32_t hp;
        std::uint16_t ep;
        std::uint16_t cp;
    };
    // Kinds 10, 20 and 30 set a pool, 11, 21 and 31 add to it, and the maximum caps both: 40 + 90
    // HP gives 100. Kind 12 stops at 1 HP, while 33 may take CP to 0 (8 - 9). Kind 32 only raises
    // CP: 3 leaves 8, 20 gives 20. Kinds 41 to 47 fill one or more pools, and 40 leaves a standing
    // character alone, as the unknown 99 does.
    const Case cases[] = {
        {10, 70, 70, 5, 8},   {10, 500, 100, 5, 8}, {11, 50, 90, 5, 8},  {11, 90, 100, 5, 8}, {12, 15, 25, 5, 8},
        {12, 900, 1, 5, 8},   {20, 11, 40, 11, 8},  {20, 99, 40, 20, 8}, {21, 30, 40, 20, 8}, {30, 12, 40, 5, 12},
        {31, 99, 40, 5, 30},  {32, 3, 40, 5, 8},    {32, 20, 40, 5, 20}, {33, 5, 40, 5, 3},   {33, 9, 40, 5, 0},
        {40, 0, 40, 5, 8},    {41, 0, 100, 5, 8},   {42, 0, 40, 20, 8},  {43, 0, 40, 5, 30},  {44, 0, 40, 20, 30},
        {45, 0, 100, 20, 8},  {46, 0, 100, 5, 30},  {47, 0, 100, 20, 30}, {99, 7, 40, 5, 8},
    };
    for (const Case& c : cases) {
        // Refilled for each row, so no row depends on the result of the one before.
        setPools(3, 40, 100, 5, 20, 8, 30);
        run("  chr_status 0 3 " + std::to_string(c.kind) + " " + std::to_string(c.value));
        EXPECT_EQ(status(3).hp, c.hp) << c.kind << " " << c.value;
        EXPECT_EQ(status(3).ep, c.ep) << c.kind << " " << c.value;
        EXPECT_EQ(status(3).cp, c.cp) << c.kind << " " << c.value;
    }
}

// At 0 HP the set, add and subtract kinds are all ignored. Kind 12 matters here too, because its
// floor of 1 would otherwise bring the character back.
TEST_F(StatusCommandsTest, ADownCharacterKeepsItsHpUntilRevived) {
    for (std::uint16_t kind : {10, 11, 12}) {
        setPools(4, 0, 100, 0, 10, 0, 10);
        run("  chr_status 0 4 " + std::to_string(kind) + " 30");
        EXPECT_EQ(status(4).hp, 0) << kind;
    }
    // Kinds 42 to 44 fill EP, CP or both and leave HP to the revival, so HP ends at exactly 1.
    for (std::uint16_t kind : {40, 42, 43, 44}) {
        setPools(4, 0, 100, 0, 10, 0, 10);
        run("  chr_status 0 4 " + std::to_string(kind) + " 0");
        EXPECT_EQ(status(4).hp, 1) << kind;
    }
}

TEST_F(StatusCommandsTest, LevelsAndBonuses) {
    // Level 20 lies above the 12 asked for next, which tells kind 0, which only raises, from kind
    // 1, which also lowers.
    status(5).level = 20;
    setPools(5, 10, 100, 0, 0, 0, 0);
    run("  chr_status 0 5 0 12");
    EXPECT_EQ(status(5).level, 20) << "kind 0 never lowers the level";
    EXPECT_EQ(status(5).hp, status(5).maxHp) << "but refills HP";
    run("  chr_status 0 5 1 12");
    EXPECT_EQ(status(5).level, 12) << "kind 1 lowers it";
    // From 12 the same kind 0 does act, as 15 is higher.
    run("  chr_status 0 5 0 15");
    EXPECT_EQ(status(5).level, 15);

    // The seeds lie close to the limits so that the sums pass them: 99000 + 5000 is cut to 99999
    // and 9000 + 2000 to 9999.
    m_app.getStatusBonus(6)->maxHp = 99000;
    m_app.getStatusBonus(6)->def = 9000;
    run("  chr_status 0 6 100 5000\n  chr_status 0 6 102 2000\n  chr_status 0 6 101 65535");
    EXPECT_EQ(m_app.getStatusBonus(6)->maxHp, 99999) << "at most 99,999";
    EXPECT_EQ(m_app.getStatusBonus(6)->def, 9999) << "at most 9,999";
    EXPECT_EQ(m_app.getStatusBonus(6)->str, 9999) << "a value above 9,999 counts as 9,999";
    EXPECT_GE(status(6).maxHp, 99999) << "the maxima take the bonus";
}

TEST_F(StatusCommandsTest, GroupsAndTheBulkMarker) {
    // With everyone at 1 of 50 HP, a fill by kind 41 shows at once who was reached.
    for (std::uint32_t id = 0; id < 64; ++id) {
        setPools(id, 1, 50, 0, 0, 0, 0);
    }
    run("  chr_status 0 0xFFFF 41 0");
    for (std::uint32_t id = 0; id < 64; ++id) {
        ASSERT_EQ(status(id).hp, 50) << id;
    }
    EXPECT_EQ(m_app.m_bulkStatusChange, 0) << "only during the loop";

    // Back to 1 HP, or the fill for all 64 would hide whom the party group 0xFFED reaches.
    // Character 8 is outside the party and serves as the control.
    for (std::uint32_t id = 0; id < 64; ++id) {
        setPools(id, 1, 50, 0, 0, 0, 0);
    }
    m_app.addPartyMember(7);
    m_app.addPartyMember(9);
    run("  chr_status 0 0xFFED 41 0");
    EXPECT_EQ(status(7).hp, 50);
    EXPECT_EQ(status(9).hp, 50);
    EXPECT_EQ(status(8).hp, 1);

    // 0xFFD7 outside the Infinity maps and without flags 897/898: team work 39.
    CharacterList team;
    // Character 11 is in team 2, which work 39 names below; 12 is in no team and must stay at 1
    // HP.
    team.add(11);
    m_app.setTeamList(2, team);
    m_app.setWork(39, 2);
    run("  chr_status 0 0xFFD7 41 0");
    EXPECT_EQ(status(11).hp, 50);
    EXPECT_EQ(status(12).hp, 1);
    // With flag 898: the characters of menu flag 0x1.
    m_app.setFlag(898);
    // Character 12 was passed over a moment ago and still has 1 HP, so its fill can come only from
    // the menu flag. Now 13 is the control.
    m_app.set_menu_chr_flag(12, 0x1, -1);
    run("  chr_status 0 0xFFD7 41 0");
    EXPECT_EQ(status(12).hp, 50);
    EXPECT_EQ(status(13).hp, 1);
    // Ids 64 and 300 lie past the 64 characters used above; the commands only have to run, and
    // nothing is compared afterwards.
    run("  chr_status 0 64 41 0\n  chr_status 0 300 41 0");
}

// Each cmd block stores the result of its command in a variable. The level and the pools get
// different values, so a kind that read the wrong field would show. An unknown kind (99) and an id
// without a character (200) both give 0.
TEST_F(StatusCommandsTest, Queries) {
    KX3App::CharacterStatus& s = status(3);
    s.level = 33;
    setPools(3, 44, 100, 55, 60, 66, 70);
    m_field.addCharacter(3);
    run(R"(
  set_int_var 0 [ cmd{ chr_status 1 3 0 } ]
  set_int_var 1 [ cmd{ chr_status 1 3 10 } ]
  set_int_var 2 [ cmd{ chr_status 1 3 20 } ]
  set_int_var 3 [ cmd{ chr_status 1 3 30 } ]
  set_int_var 4 [ cmd{ chr_status 1 3 99 } ]
  set_int_var 5 [ cmd{ chr_status 1 200 10 } ]
)");
    const std::int32_t expected[] = {33, 44, 55, 66, 0, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(m_script.getVar(i), expected[i]) << i;
    }
}

TEST_F(StatusCommandsTest, CookNotes) {
    // Both bits of 0x300 are needed for state 2, so 0x1100 stays at 1, and without a higher bit
    // they count for nothing: 0x300 gives 0. The last row reaches 1 without 0x1000, through
    // 0x4000.
    struct Case {
        std::uint32_t bits;
        std::int32_t state;
    };
    // 0x1300 holds bit 0x1000 and both bits of 0x300: state 2.
    for (const Case& c : {Case{0x0, 0}, Case{0x300, 0}, Case{0x1000, 1}, Case{0x1100, 1}, Case{0x1300, 2},
                          Case{0x1700, 2}, Case{0x4200, 1}}) {
        // Clear, set, ask, in this order: the clear keeps bits of the previous row out of this
        // one.
        run("  cook_note 1 5 0\n  cook_note 0 5 " + std::to_string(c.bits) + "\n  cook_note 2 5 0");
        EXPECT_EQ(m_script.m_intResult, c.state) << c.bits;
        EXPECT_EQ(m_app.getRecipeWord(5), c.bits);
    }
    EXPECT_TRUE(logged(0, "料理手帳[id=5][2]\n"));
    // Gives entry 9 something to lose, so that the clear of all entries can be seen.
    m_app.setRecipeWord(9, 0x1000);
    run("  cook_note 0 48 0x1000\n  cook_note 1 0xFFFF 0\n  cook_note 2 48 0");
    EXPECT_EQ(m_app.getRecipeWord(9), 0u) << "0xFFFF clears all 48";
    EXPECT_EQ(m_script.m_intResult, 0) << "entries from 48 on have no state";
}

TEST_F(StatusCommandsTest, TeamsAndGuests) {
    CharacterList team;
    team.add(1);
    team.add(2);
    m_app.setTeamList(4, team);
    // The copy from 4 to 3 must come before team 4 is cleared. That team 3 still has both members
    // afterwards shows that it holds its own copy. Teams 15 and 20 lie past the last list, 14, and
    // only have to be accepted.
    run("  team_roster 1 3 4\n  team_roster 0 4\n  team_roster 1 15 3\n  team_roster 0 20");
    EXPECT_EQ(m_app.getTeamList(3).m_count, 2u);
    EXPECT_EQ(m_app.getTeamList(3).at(1), 2);
    EXPECT_EQ(m_app.getTeamList(4).m_count, 0u);

    run("  guest_member 3 5\n  guest_member 2 0");
    EXPECT_EQ(m_app.getGuestMembers().m_count, 0u) << "no character table: no guest";
}

TEST_F(StatusCommandsTest, BargainSlots) {
    // All six slots are filled first, so -1 has an item, a flag and a kind to remove from each.
    for (std::uint32_t slot = 0; slot < 6; ++slot) {
        m_app.fillBargainSlot(slot, 100, 7, 1);
    }
    run("  set_horidasi_item -1 0 0 0");
    for (std::uint32_t slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(m_app.getBargainSlot(slot), KX3App::kNoItem);
        EXPECT_EQ(m_app.getBargainSlotFlag(slot), 0);
        EXPECT_EQ(m_app.getBargainSlotKind(slot), 0);
    }
    // Three refusals follow, for a negative slot other than -1 and for two slots whose stock
    // cannot be found; each message carries the shop kind and the slot number.
    m_log.clear();
    run("  set_horidasi_item -3 46 100 1232\n  set_horidasi_item 3 46 100 1232\n  set_horidasi_item 8 46 100 1237");
    EXPECT_TRUE(logged(1, "set_horidasi_item ショップＩＤか登録番号が怪しい(46 -3)\n"));
    EXPECT_TRUE(logged(1, "set_horidasi_item ショップＩＤか登録番号が怪しい(46 3)\n")) << "no shop table";
    EXPECT_TRUE(logged(1, "set_horidasi_item ショップＩＤか登録番号が怪しい(46 8)\n")) << "no Infinity stock";
    EXPECT_EQ(m_app.getBargainSlot(3), KX3App::kNoItem);
}

TEST_F(StatusCommandsTest, GiantRobotEquipmentAndLumicore) {
    ItemManager& items = *m_app.getItemManager();
    // Stored raw, past any lookup of the item, so slot 1 can hold an id that has no row in the
    // item table.
    items.setVardanEquipRaw(1, 321);
    run(R"(
  set_int_var 0 [ cmd{ vardan_equip 1 1 0 } ]
  set_int_var 1 [ cmd{ vardan_equip 1 var:9 0 } ]
  vardan_equip 3 0 0
  set_int_var 2 [ cmd{ vardan_equip 1 1 0 } ]
  set_chr_lumicore_item 3 100
)");
    EXPECT_EQ(m_script.getVar(0), 321);
    EXPECT_EQ(m_script.getVar(1), 9999) << "slot from var 9 (0): empty";
    EXPECT_EQ(m_script.getVar(2), 321) << "an item without a row stays";
    EXPECT_EQ(items.getLumicoreOverride(3), 9999) << "no item table: no override";
}

}  // namespace
