// The character commands run from assembled scripts against recording
// characters: operand reading, groups, the flag words, placement, colours,
// offsets, node transforms, speeds, looks and name colours.
#include <cmath>

#include "game/script/chara_operations.h"
#include "game/script/support_routines.h"
#include "game/tables/text_tables.h"
#include "tests/game/script/script_fixture.h"

namespace {

using ScriptTest::FakeCharacter;
using ScriptTest::ScriptFixture;

// Scripts give angles in degrees and the characters store radians, so a 90.0 in a command is
// expected as kPi / 2.
constexpr float kPi = 3.14159265f;

// One script object and one thread serve every run of a test, and the characters live in the base
// fixture's m_field. What one run leaves on a character is still there for the next, and several
// tests rely on that to check that a later command keeps or replaces earlier state.
class CharacterCommandsTest : public ScriptFixture {
protected:
    // A load resets the script: the skip flag is set after it.
    void run(const std::string& lines, std::uint32_t skip = 0) {
        // The thread is reused, so a run resets it first and gives it the acting id afterwards; in
        // this order the id cannot be lost to the reset.
        m_thread.init();
        m_thread.m_chrId = m_actingId;
        // The assertions in this helper return from the helper alone. A script that fails to load
        // is reported, but the calling test still goes on to its own expectations.
        ASSERT_TRUE(loadSource(m_script, ".script chara\n.function Main\nMain:\n" + lines + "\n  end\n"));
        m_script.m_skip = skip;
        // Starting already runs the commands, which is why the tests look at the characters right
        // after run, without an update of the thread.
        ASSERT_TRUE(start(m_script, m_thread, "Main"));
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    std::uint16_t m_actingId = 0xFFFF;
};

// A write of 1 to variable 63 follows each command. A command that reads one operand too few or
// too many leaves the reader at the wrong byte, so the write is not decoded as written and the
// sentinel check names the command.
TEST_F(CharacterCommandsTest, EveryCommandConsumesItsOperands) {
    const std::vector<std::string> commands = {
        "set_chr_pos 5 1.0 2.0 3.0 90.0", "set_chr_pos_expr 5 1.5f var:1 2 45.0f",
        "set_chr_rot 5 0.0 90.0 0.0", "set_chr_color 5 1.0 0.5 0.5 1.0 500 2",
        "set_chr_color 0xFFF8 1.0 1.0 1.0 1.0 0 0", "set_chr_color 0xFFED 1.0 1.0 1.0 1.0 0 0",
        "set_chr_add_color 5 0.1 0.2 0.3 100 1", "set_chr_add_color 0xFFF8 0.1 0.2 0.3 0 1",
        "chr_flags 0 5 0x61", "chr_flags 1 5 0x61", "chr_flags 2 5 0", "chr_flags 10 0xFFF8 4",
        "chr_flags 11 5 4", "chr_flags 12 5 0", "chr_flags 7 5 1", "chr_flags 0 0xFFF9 1",
        "set_chr_offset 5 1 0.0 1.0 0.0 200 1", "set_chr_offset 5 2 5.0 5.0 5.0 0 0",
        "set_chr_move_ease 5 0.5 0.0 1.0 2.0",
        "set_node_matrix 5 \"head\" 0.0 0.1 0.0 0.0 90.0 0.0 1.0 1.0 1.0 -1 2 1",
        "set_chr_anime_speed 5 0.5 0xFFFFFFFF", "set_chr_anime_speed 5 2.0 5",
        "set_chr_stand_type 5 1 0.5 0.0", "chr_look 0 5 100", "chr_look 1 5 100", "chr_look 2 5 0 6",
        "chr_look 3 5 0 1.0 2.0 3", "chr_look 9 5 1", "set_chr_name_color 0 3 5", "set_chr_name_color 1 1 2 3 5",
        "set_chr_name_color 2", "set_chr_name_color 200", "release_chr 5", "release_chr 0xFFFF",
        "set_chara_value 5 3 [ 1500 ]", "set_chara_value 5 21 [ 90000 ]",
    };
    // The pass without a character comes first because the one added for the second pass stays in
    // m_field. Operands must be consumed even when the id finds no one, or the thread would go on
    // from the middle of a command.
    for (bool withCharacter : {false, true}) {
        if (withCharacter) {
            // With this node present, set_node_matrix finds its "head" in the second pass instead
            // of failing the lookup.
            m_field.addCharacter(5).m_nodes["head"] = 1;
        }
        for (const std::string& command : commands) {
            // Cleared before each run so that a 1 from the previous command cannot pass for this
            // one's sentinel.
            m_script.setVar(63, 0);
            run("  " + command + "\n  set_int_var 63 [ 1 ]");
            expectSentinelRan(m_script, m_thread, command);
        }
    }
}

// Bytes are compared and not text, so the disassembler may write a number in another form as long
// as it assembles to the same value. The length of a command can depend on its sub-operation:
// chr_look 0 is followed by two operands and chr_look 3 by five, and the disassembler has to tell
// them apart.
TEST_F(CharacterCommandsTest, TheCommandsDisassembleToTheSameBytes) {
    const std::string source = R"(.script chara
.function Main
Main:
  set_chr_pos 5 1.0 2.0 3.0 90.0
  set_chr_pos_expr 5 1.5f var:1 2 45.0f
  chr_flags 10 0xFFF8 4
  set_node_matrix 5 "head" 0.0 0.1 0.0 0.0 90.0 0.0 1.0 1.0 1.0 -1 2 1
  chr_look 3 5 0 1.0 2.0 3
  chr_look 0 5 100
  set_chr_name_color 1 1 2 3 5
  set_chr_name_color 4
  set_chara_value 5 3 [ 1500 ]
  set_chr_offset 5 2 5.0 5.0 5.0 0 0
  end
)";
    ScriptTool::Bytes first = assembled(source);
    const std::string text = ScriptTool::disassemble(first);
    EXPECT_EQ(assembled(text), first) << text;
}

// A command whose bytes stop partway must end the thread and leave the character as it was.
TEST_F(CharacterCommandsTest, CutCommandsEndTheThread) {
    m_field.addCharacter(5);
    for (const char* cut : {"set_chr_pos 5 1.0 2.0 3.0 90.0", "chr_flags 0 5 0x61", "chr_look 3 5 0 1.0 2.0 3",
                            "set_node_matrix 5 \"head\" 0.0 0.1 0.0 0.0 90.0 0.0 1.0 1.0 1.0 -1 2 1"}) {
        expectCutCommandEnds(m_script, m_thread, cut);
        // Character 5 is the only one here, so it is entry 0. A command that acted while still
        // reading would show up: set_chr_pos as a placement, chr_flags as 0x61 in the flag word.
        EXPECT_TRUE(m_field.m_characters[0]->m_placements.empty()) << cut;
        EXPECT_EQ(m_field.m_characters[0]->m_flags, 0u) << cut;
    }
}

// Sub-operation, group and expected flag words of every character after it.
TEST_F(CharacterCommandsTest, FlagWords) {
    // Sub-operations 0, 1 and 2 set, clear and query m_flags; 10, 11 and 12 do the same for
    // m_flags2. The two words are independent, so each row also checks that the other one stays at
    // 0.
    struct Case {
        const char* lines;
        std::uint32_t flags5;
        std::uint32_t flags2of5;
        std::uint32_t flags2of6;
        // Compared only in rows that hold a query; in the others the value is filler.
        std::int32_t result;
    };
    // In the second row 0x30 is set and 0x20 cleared, which leaves 0x10. In the fourth the group
    // gives 0x6 to both characters and 0x2 is cleared on 6 alone, so 5 keeps 0x6 and 6 is left
    // with 0x4.
    const Case cases[] = {
        {"chr_flags 0 5 0x10", 0x10, 0, 0, 0},
        {"chr_flags 0 5 0x30\n  chr_flags 1 5 0x20", 0x10, 0, 0, 0},
        {"chr_flags 10 0xFFF8 0x6", 0, 0x6, 0x6, 0},
        {"chr_flags 10 0xFFF8 0x6\n  chr_flags 11 6 0x2", 0, 0x6, 0x4, 0},
        {"chr_flags 0 5 0x88\n  chr_flags 2 5 0", 0x88, 0, 0, 0x88},
        {"chr_flags 10 5 0x9\n  chr_flags 12 5 0", 0, 0x9, 0, 0x9},
        {"chr_flags 0 5 0x88\n  chr_flags 2 77 0", 0x88, 0, 0, 0},
        // The queries never take a group: 0xFFF8 names no one.
        {"chr_flags 0 5 0x88\n  chr_flags 2 0xFFF8 0", 0x88, 0, 0, 0},
        {"chr_flags 5 5 0x88\n  chr_flags 13 5 0x88", 0, 0, 0, 0},
        // Without a battle the battle groups resolve as plain ids: no one.
        {"chr_flags 0 0xFFF9 0x88\n  chr_flags 0 0xFFED 0x88", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Flags add up across runs, so each row needs new characters. The references below must be
        // taken after this clear.
        m_field.m_characters.clear();
        FakeCharacter& five = m_field.addCharacter(5);
        FakeCharacter& six = m_field.addCharacter(6);
        m_script.m_intResult = -1;
        run(std::string("  ") + c.lines);
        EXPECT_EQ(five.m_flags, c.flags5) << c.lines;
        EXPECT_EQ(five.m_flags2, c.flags2of5) << c.lines;
        EXPECT_EQ(six.m_flags2, c.flags2of6) << c.lines;
        // No row gives 6 a bit in this word. A value here would mean that sub 0 went beyond the id
        // it was given, or that 0xFFF9 or 0xFFED had resolved as a group.
        EXPECT_EQ(six.m_flags, 0u) << c.lines;
        // A query is recognised by its number with a space on both sides. A new row with a lone 2
        // or 12 as a middle operand would match too and have its result compared.
        if (std::string(c.lines).find(" 2 ") != std::string::npos ||
            std::string(c.lines).find(" 12 ") != std::string::npos) {
            EXPECT_EQ(m_script.m_intResult, c.result) << c.lines;
        }
    }
}

TEST_F(CharacterCommandsTest, FlagSettingTakesItsSideEffectsInOrder) {
    FakeCharacter& five = m_field.addCharacter(5);
    run("  chr_flags 0 5 0x61");
    // The flag word changes last, after the side effects of its bits.
    EXPECT_EQ(five.m_calls, (std::vector<std::string>{"hideAllMeshes", "disableCollision", "deactivate", "setFlags"}));
    five.m_calls.clear();
    // Bit 0x8000 was not set before, yet resetLook is expected. The side effects follow the mask
    // in the command, not the bits that were on.
    run("  chr_flags 1 5 0x8061");
    EXPECT_EQ(five.m_calls,
              (std::vector<std::string>{"activate", "showAllMeshes", "enableCollision", "resetLook", "clearFlags"}));
    EXPECT_EQ(five.m_flags, 0u);
    five.m_calls.clear();
    // The helpers are also called directly, and a null character must be a quiet no-op.
    setChrFlags(nullptr, 0x61);
    setChrSubFlags(nullptr, 0x61);
    // Bit 0x4 has no side effect of its own, so the flag change is the only call.
    run("  chr_flags 0 5 0x4");
    EXPECT_EQ(five.m_calls, (std::vector<std::string>{"setFlags"}));
}

TEST_F(CharacterCommandsTest, PlacementSnapsTheRiderAndNotItsMount) {
    FakeCharacter& rider = m_field.addCharacter(5);
    FakeCharacter& horse = m_field.addCharacter(6);
    FakeCharacter& other = m_field.addCharacter(7);
    rider.m_displayName = "Rider";
    run("  set_chr_pos 5 1.0 2.0 3.0 90.0");
    // A character placed by the command snaps to the new place; a mount that is taken along is
    // recorded as "no snap" further down.
    EXPECT_EQ(rider.m_placements, (std::vector<std::string>{"snap"}));
    EXPECT_FLOAT_EQ(rider.m_position[2], 3.0f);
    EXPECT_NEAR(rider.m_rotation[1], kPi / 2.0f, 1e-5f);

    // Riding without a mount: said once, placed all the same.
    rider.m_flags = kChrFlagRiding;
    m_log.clear();
    run("  set_chr_pos 5 4.0 0.0 0.0 0.0");
    // The message is built from the display name and the id, so Rider(5) depends on the name set
    // at the top of the test.
    EXPECT_EQ(countLogged("set_chr_pos(): Rider(5)  ──  CHR_FLAG_RIDEHORSE が立ちっぱなしです。"), 1u);
    EXPECT_FLOAT_EQ(rider.m_position[0], 4.0f);

    // A kind-1 mount goes along unsnapped; another kind stays.
    rider.m_attached = {{&horse, 1}};
    m_log.clear();
    run("  set_chr_pos_expr 5 7.0f 0 0 180.0f");
    // The riding flag is still set from the step before. With a mount attached the horse receives
    // the same position and yaw, and the warning stays away.
    EXPECT_EQ(horse.m_placements, (std::vector<std::string>{"no snap"}));
    EXPECT_FLOAT_EQ(horse.m_position[0], 7.0f);
    EXPECT_NEAR(horse.m_rotation[1], kPi, 1e-5f);
    EXPECT_EQ(countLogged("CHR_FLAG_RIDEHORSE"), 0u);
    // This replaces the whole list, so the horse is no longer attached. An attachment of kind 2 is
    // not moved, but it is enough to keep the warning from being logged.
    rider.m_attached = {{&other, 2}};
    run("  set_chr_pos 5 9.0 0.0 0.0 0.0");
    EXPECT_TRUE(other.m_placements.empty());
    EXPECT_EQ(countLogged("CHR_FLAG_RIDEHORSE"), 0u);
}

TEST_F(CharacterCommandsTest, ColoursOverTimeAndUnderTheSkipFlag) {
    FakeCharacter& five = m_field.addCharacter(5);
    FakeCharacter& six = m_field.addCharacter(6);
    // Durations are milliseconds in the script and seconds at the character: 2000 becomes 2.0.
    run("  set_chr_color 5 1.0 0.5 0.25 1.0 2000 3");
    EXPECT_FLOAT_EQ(five.m_colour[2], 0.25f);
    EXPECT_FLOAT_EQ(five.m_colourSeconds, 2.0f);
    EXPECT_EQ(five.m_colourCurve, 3);
    // With the skip flag set both fades take no time, whatever duration they name: 2000 and 900
    // both arrive as 0. The colours themselves are still applied.
    run("  set_chr_color 5 0.0 0.5 0.25 1.0 2000 3\n  set_chr_add_color 0xFFF8 0.1 0.2 0.3 900 1", 1);
    EXPECT_FLOAT_EQ(five.m_colourSeconds, 0.0f);
    EXPECT_FLOAT_EQ(six.m_addColour[2], 0.3f);
    EXPECT_FLOAT_EQ(six.m_colourSeconds, 0.0f);
    run("  set_chr_color 0xFFF8 0.0 0.0 0.0 0.5 0 0");
    EXPECT_FLOAT_EQ(five.m_colour[3], 0.5f);
    EXPECT_FLOAT_EQ(six.m_colour[3], 0.5f);
    // A group id that names a character is that character alone.
    FakeCharacter& named = m_field.addCharacter(0xFFED);
    // Character 5 still has the alpha of 0.5 from the group command before, which shows that
    // 0xFFED did not spread to the others.
    run("  set_chr_color 0xFFED 0.0 0.0 0.0 0.25 0 0");
    EXPECT_FLOAT_EQ(named.m_colour[3], 0.25f);
    EXPECT_FLOAT_EQ(five.m_colour[3], 0.5f);
}

TEST_F(CharacterCommandsTest, DisplayOffsets) {
    FakeCharacter& five = m_field.addCharacter(5);
    five.m_model = "C_CHR005";
    NameTable names;
    NameTableData row;
    row.m_id = 5;
    row.m_used = true;
    row.m_offset[0] = 0.5f;
    row.m_offset[1] = 1.5f;
    row.m_offset[2] = -0.5f;
    ASSERT_EQ(names.m_records.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    // The index takes its keys from the records as they stand, so it is built after the last row
    // has been added.
    names.m_index.build(names.m_records, [&](std::uint32_t n) { return names.m_records[n].m_id; });
    m_app.setNameTable(&names);
    // Mode 3 takes the offset from the name table row: the operands are zeros, and 1.5 is
    // expected.
    run("  set_chr_offset 5 3 0.0 0.0 0.0 0 0");
    EXPECT_FLOAT_EQ(five.m_offset[1], 1.5f);
    EXPECT_EQ(five.m_offsetMode, 3);
    run("  set_chr_offset 5 1 0.0 2.0 0.0 250 1");
    EXPECT_FLOAT_EQ(five.m_offset[1], 2.0f);
    EXPECT_FLOAT_EQ(five.m_offsetSeconds, 0.25f);
    EXPECT_EQ(five.m_offsetMode, 1);
    // Mode 2 eases to zero and keeps the mode.
    run("  set_chr_offset 5 2 5.0 5.0 5.0 500 0");
    // The three 5.0 operands are read and dropped. Only the duration counts, 500 giving 0.5
    // seconds, and the mode is still the 1 of the previous run.
    EXPECT_FLOAT_EQ(five.m_offset[0], 0.0f);
    EXPECT_FLOAT_EQ(five.m_offset[1], 0.0f);
    EXPECT_FLOAT_EQ(five.m_offsetSeconds, 0.5f);
    EXPECT_EQ(five.m_offsetMode, 1);
    // The table is a local of this test, so the application must let go of its address before the
    // test returns.
    m_app.setNameTable(nullptr);
}

TEST_F(CharacterCommandsTest, NodeTransformsReachThePartnerOnlyWhenAsked) {
    FakeCharacter& five = m_field.addCharacter(5);
    FakeCharacter& partner = m_field.addCharacter(6);
    five.m_displayName = "Five";
    five.m_model = "C_CHR005";
    five.m_nodes["head"] = 1;
    partner.m_displayName = "Partner";
    partner.m_model = "C_CHR006";
    // The last operand is left off and added by each run: 1 asks for the partner as well, 0 does
    // not. The trailing space keeps it apart from the 2.
    const std::string command = "  set_node_matrix 5 \"head\" 0.0 0.1 0.0 0.0 90.0 0.0 1.0 1.0 1.0 500 2 ";
    run(command + "1");
    EXPECT_EQ(five.m_nodeTransforms.size(), 1u);
    // The record holds the node name, the yaw in radians and the duration in seconds, from 90.0
    // and 500.
    EXPECT_EQ(five.m_nodeTransforms[0], "head 1.570796 0.500000");
    EXPECT_FALSE(logged(1, "ノード"));
    five.m_partnerObject = &partner;
    // The partner has no "head" node, so the quiet log shows that it was not asked at all.
    run(command + "0");
    EXPECT_FALSE(logged(1, "ノード"));
    run(command + "1");
    // One transform was added per run. The character's own node is set in the last run too,
    // although the partner's lookup fails.
    EXPECT_EQ(five.m_nodeTransforms.size(), 3u);
    EXPECT_TRUE(logged(1, "set_node_matrix: Partner(6)(C_CHR006) ノード(head)が見つかりません。"));
}

TEST_F(CharacterCommandsTest, AnimationSpeedsByChannelMask) {
    FakeCharacter& five = m_field.addCharacter(5);
    using Speeds = std::vector<std::pair<std::int32_t, float>>;
    // A mask with all bits set becomes a single entry for channel -1 instead of one entry per
    // channel.
    run("  set_chr_anime_speed 5 0.5 0xFFFFFFFF");
    EXPECT_EQ(five.m_channelSpeeds, (Speeds{{-1, 0.5f}}));
    five.m_channelSpeeds.clear();
    // The low four bits of 0xFFFFFFF5 are 0101, which gives channels 0 and 2. The set bits above
    // them add no channel.
    run("  set_chr_anime_speed 5 2.0 0xFFFFFFF5");
    EXPECT_EQ(five.m_channelSpeeds, (Speeds{{0, 2.0f}, {2, 2.0f}}));
    // A scene thread's own speed factor scales it.
    five.m_channelSpeeds.clear();
    m_thread.init();
    ASSERT_TRUE(loadSource(m_script, ".script chara\n.function Main\nMain:\n  set_chr_anime_speed 5 2.0 2\n  end\n"));
    // The thread is started by hand because its speed has to be changed between the start and the
    // first update, where the command runs. Mask 2 is bit 1, so channel 1 receives 2.0 * 0.25 =
    // 0.5.
    ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", false, true, false, true));
    m_thread.m_speed = 0.25f;
    m_thread.update(0.0f);
    EXPECT_EQ(five.m_channelSpeeds, (Speeds{{1, 0.5f}}));
}

TEST_F(CharacterCommandsTest, EasingStandAndNameColours) {
    FakeCharacter& five = m_field.addCharacter(5);
    run("  set_chr_move_ease 5 0.5 -1.0 2.0 0.3");
    EXPECT_FLOAT_EQ(five.m_moveEase[1], -1.0f);  // the character clamps
    run("  set_chr_stand_type 5 2 0.5 0.0");
    EXPECT_EQ(five.m_standType, 2);
    // Type 2 reads its two floats but passes no points on; type 1 below passes both.
    EXPECT_TRUE(five.m_standPoints.empty());
    run("  set_chr_stand_type 5 1 0.5 0.75");
    EXPECT_EQ(five.m_standPoints, (std::vector<float>{0.5f, 0.75f}));

    struct Case {
        const char* operands;
        std::uint16_t code;
    };
    // With sub 0 the first number picks a fixed code, and the final 5 is the character. With sub 1
    // three digits make the code, each held to at most 9: 12, 3 and 4 give 934, while 0, 0 and 7
    // give 7.
    const Case cases[] = {
        {"0 1 5", 395},      {"0 2 5", 395},  {"0 4 5", 955}, {"0 6 5", 599}, {"0 7 5", 588}, {"0 8 5", 899},
        {"0 9 5", 994},      {"0 11 5", 984}, {"0 10 5", 999}, {"1 12 3 4 5", 934}, {"1 0 0 7 5", 7},
    };
    for (const Case& c : cases) {
        // No row expects 1, so a command that leaves the colour alone fails.
        five.m_nameColor = 1;
        run(std::string("  set_chr_name_color ") + c.operands);
        EXPECT_EQ(five.m_nameColor, c.code) << c.operands;
    }
}

// Sub 0 sets 0x8000 while the scenario flag is off and clears it while the flag is on; sub 1 does
// the reverse. The flag word carries over between the runs, so each step starts from the result of
// the last.
TEST_F(CharacterCommandsTest, LooksFollowTheirScenarioFlag) {
    FakeCharacter& five = m_field.addCharacter(5);
    run("  chr_look 0 5 100");
    EXPECT_EQ(five.m_flags, 0x8000u);
    m_app.setFlag(100);
    run("  chr_look 0 5 100");
    EXPECT_EQ(five.m_flags, 0u);
    EXPECT_EQ(five.m_calls.back(), "clearFlags");
    run("  chr_look 1 5 100");
    EXPECT_EQ(five.m_flags, 0x8000u);
    // The low 16 bits name the flag.
    run("  chr_look 1 5 0x10064");
    // 0x10064 has 0x64, which is 100, in its low half. That flag is on, so the outcome is the same
    // as for a plain 100.
    EXPECT_EQ(five.m_flags, 0x8000u);
    m_app.resetFlag(100);
    run("  chr_look 1 5 100");
    EXPECT_EQ(five.m_flags, 0u);
    run("  chr_look 2 5 7 6\n  chr_look 3 5 0 1.0 2.0 3");
    EXPECT_EQ(five.m_looks, (std::vector<std::string>{"chara 7 6", "setting 0 1.000000 2.000000 3"}));
}

TEST_F(CharacterCommandsTest, ReleaseGoesToTheOpenMenuFirst) {
    ScriptTest::FakeCharacterSet menu;
    run("  release_chr 5");
    EXPECT_EQ(m_field.m_released, (std::vector<std::uint16_t>{5}));
    m_field.m_menuSet = &menu;
    // While a menu set is open it receives the release, and the field's list stays at the one
    // entry from before.
    run("  release_chr 0xFFFF");
    EXPECT_EQ(menu.m_released, (std::vector<std::uint16_t>{0xFFFF}));
    EXPECT_EQ(m_field.m_released.size(), 1u);
    // The menu set is a local of this test and the field outlives it, so the pointer is cleared
    // here.
    m_field.m_menuSet = nullptr;
}

// The current value lies on the expression's stack before its first token, so an expression may
// begin with an operator.
TEST_F(CharacterCommandsTest, CharacterValuesSeedTheExpression) {
    FakeCharacter& five = m_field.addCharacter(5);
    five.m_size[1] = 0.5f;
    // Kind 3 is the radius x 1000; the expression adds to it.
    run("  set_chara_value 5 3 [ 250 + ]\n  set_chara_value 5 20 [ 0 * 1 - ]\n  set_chara_value 5 21 [ 0 * 90000 + ]");
    // The radius of 0.5 is seeded as 500, 250 is added, and 750 is stored as 0.75.
    EXPECT_FLOAT_EQ(five.m_size[1], 0.75f);
    // Multiplying by 0 removes the seed and leaves -1, for which the margin becomes 0.4 and not a
    // negative number.
    EXPECT_FLOAT_EQ(five.m_contactMargin, 0.4f);
    // Kind 21 is in thousandths of a degree: 90000 is 90 degrees.
    EXPECT_NEAR(five.m_rotation[1], kPi / 2.0f, 1e-5f);
}

TEST(TimedVectorTest, StepsAndImmediateChanges) {
    TimedVector record;
    record.current[0] = 2.0f;
    setTimedVector4(record, 1.0f, 2.0f, 3.0f, 4.0f, 500.0f, 7);
    // 500 milliseconds give a step of 1/30, so the progress reaches 1 after 30 steps, which is
    // sixty steps a second.
    EXPECT_NEAR(record.step, 0.0333333f, 1e-6f);
    EXPECT_EQ(static_cast<int>(std::lround(1.0f / record.step)), 30);
    // A timed change starts from the value current at the call, here the 2.0 set above.
    EXPECT_FLOAT_EQ(record.from[0], 2.0f);
    EXPECT_FLOAT_EQ(record.to[3], 4.0f);
    EXPECT_FLOAT_EQ(record.progress, 0.0f);
    EXPECT_EQ(record.curve, 7);
    setTimedVector3(record, 5.0f, 6.0f, 7.0f, 0.0f, 2);
    // A duration of 0 writes the target into all three vectors at once, so nothing is left to
    // interpolate. The three-component form also sets the fourth component to 0, replacing the 4.0
    // left in the target by the call before.
    for (const float* values : {record.from, record.to, record.current}) {
        EXPECT_FLOAT_EQ(values[0], 5.0f);
        EXPECT_FLOAT_EQ(values[2], 7.0f);
        EXPECT_FLOAT_EQ(values[3], 0.0f);
    }
    EXPECT_FLOAT_EQ(record.progress, 1.0f);
    EXPECT_FLOAT_EQ(record.step, 0.0f);
    EXPECT_EQ(record.curve, 2);
}

}  // namespace
