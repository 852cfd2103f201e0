// create_chr, set_chr_appearance, field_monster and stage_npc on a real
// field: characters of the kit on a Bullet ground, monsters from status
// rows with their drawn size, duplicates, keep mode and the stage table.
#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "game/app/kx3_app.h"
#include "game/script/support_routines.h"
#include "game/tables/status_table.h"
#include "tests/game/field/field_chr_commands_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// Composes script lines as text, runs them on the fixture's field and reads the outcome back
// through findChara(), the message sink and the work slots. The name rows, monster rows and small
// scripts come from writeFiles(), and the scripts leave their marks in work 210, 212 and 213.
// Characters, app flags and state bits last from one run() to the next within a test, so later
// lines depend on what earlier ones made.
constexpr float kPi = 3.14159265f;

// The yaw is in degrees, and the flags are text so that hex can be passed as written. A nonempty
// more replaces the whole tail: talk script, battle set, monster set, two behaviour values and the
// reset flag. The fixed 1.6 and 0.4 are the height and the radius.
std::string createLine(int id, const char* model, const char* name, const char* monster, int kind,
                       const char* flags, float x, float y, float z, float yaw, const char* more = "") {
    // snprintf cuts a line longer than 511 characters, which would lose the last operands without
    // an error here.
    char line[512];
    // Places and yaw are written with two decimals, so 0.504 reaches the script as 0.50. Texts are
    // put between quotes without escaping and must not hold a quote themselves.
    std::snprintf(line, sizeof line, "  create_chr %d \"%s\" \"%s\" \"%s\" %d %s 0 %.2f %.2f %.2f %.2f 1.0 1.6 0.4 \"\" %s",
                  id, model, name, monster, kind, flags, x, y, z, yaw, more[0] != '\0' ? more : "\"\" 0 0 0.0 0.0 0");
    return line;
}

// The two scales bound the size factor drawn for a monster. The other numbers are chosen to be
// told apart in the checks: param0 is the vertical scale, param3 the status value and param4 the
// base of the reach.
TblTool::Row monsterRow(const char* name, float scaleA, float scaleB) {
    using S = std::string;
    return TblTool::schemaRow("status", {{"name", S(name)}, {"text2", S("MD_KIT")}, {"text3", S("mons_ani")},
                                         {"text4", S("Shelled Beast")}, {"flags", S("M")}, {"chrId", std::int64_t{0xFFFF}},
                                         {"param0", 2.0}, {"param1", 1.2}, {"param2", 0.7}, {"param3", 9.5},
                                         {"param4", 3.0}, {"scaleA", static_cast<double>(scaleA)},
                                         {"scaleB", static_cast<double>(scaleB)}});
}

class FieldChrPlacement : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        // The rows are filled before the base call, so they are in place when the base writes its
        // files. Berk and Cole have no animation script, and Anna's is named differently from her
        // talk name.
        m_nameRows = {nameRow(5, "Anna", "CH_ANNA", "chr_anna", "anna"), nameRow(6, "Berk", "CH_BERK", "", "berk"),
                      nameRow(7, "Cole", "CH_COLE", "", "null")};
        // mons_shell leaves a range to draw from, while the equal bounds of mons_fixed allow a
        // single size.
        m_monsterRows = {monsterRow("mons_shell", 0.8f, 1.2f), monsterRow("mons_fixed", 1.5f, 1.5f)};
        FieldChrCommands::writeFiles();
        writeScript("scripts/ani/dat/chr_anna.dat", ".script chr_anna\n.function \"AniWait\" @w\nw:\n  return\n");
        // Anna's talk script and, in the map's script, her setting function
        // (named after her talk name, not her ani script), which counts its runs.
        writeScript("scripts/talk/dat/tk_anna.dat", ".script tk_anna\n.function \"TK_anna\" @t\nt:\n  return\n");
        writeScript("scripts/scena/dat/m0100.dat",
                    ".script m0100\n.function \"anna_setting\" @s\n.function \"chr_anna_setting\" @x\n"
                    "s:\n  set_work 212 [ work:212 1 + ]\n  return\nx:\n  set_work 213 [ 1 ]\n  return\n");
        // InitFieldMonster adds to work 210 instead of setting it, so a second start would show as
        // 2.
        writeScript("scripts/ani/dat/mons_ani.dat",
                    ".script mons_ani\n.function \"InitFieldMonster\" @i\ni:\n  set_work 210 [ work:210 1 + ]\n"
                    "  return\n");
    }
};

TEST_F(FieldChrPlacement, ACharacterIsMadeOfItsModelOnTheGround) {
    // Model, name and talk script are empty, so they have to come from name row 5. The height of
    // 0.5 gives the ground snap something to correct.
    run(createLine(5, "", "", "", 0, "0x10", 1.0f, 0.5f, 2.0f, 90.0f, "\"\" 0 0 0.0 0.0 0"));
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(anna, nullptr);
    EXPECT_STREQ(anna->getModelName(), "CH_ANNA") << "an empty model takes the name row's";
    EXPECT_NEAR(anna->getPosition().getY(), 0.0f, 1e-3f) << "dropped onto the ground";
    EXPECT_FLOAT_EQ(anna->getPosition().getX(), 1.0f);
    EXPECT_NEAR(anna->getRotation().getY(), kPi / 2.0f, 1e-5f);
    EXPECT_TRUE(anna->hasFlags(0x10));
    EXPECT_FLOAT_EQ(anna->getHeight(), 1.6f);
    EXPECT_FLOAT_EQ(anna->getRadius(), 0.4f);
    ASSERT_NE(anna->getOwnScript(), nullptr) << "the name row's animation script";
    EXPECT_STREQ(anna->getTalkFunctionName(), "TK_anna") << "an empty talk script takes the row's pair";
    EXPECT_EQ(anna->m_creation.statusRow, nullptr);
    EXPECT_FLOAT_EQ(anna->m_creation.sizeFactor, 1.0f);

    // Without ground snap the height stays; the flag word holds 0x200.
    run(createLine(6, "CH_OWN", "Own name", "", 0, "0x200", 0.0f, 0.5f, 0.0f, 0.0f, "\"talk:tk_berk\" 0 0 0.0 0.0 0"));
    CharWork* berk = m_field->findChara(6);
    ASSERT_NE(berk, nullptr);
    EXPECT_STREQ(berk->getModelName(), "CH_OWN");
    EXPECT_NEAR(berk->getPosition().getY(), 0.5f, 1e-4f);
    // The operand is a pair, and the part before the colon is the function name. As it is not
    // empty, the row's talk name is not used.
    EXPECT_STREQ(berk->getTalkFunctionName(), "talk");
}

TEST_F(FieldChrPlacement, ADuplicateIdOnlyMovesAndReappliesFlags) {
    run(createLine(5, "CH_FIRST", "", "", 0, "0x1002", 0.0f, 0.0f, 0.0f, 0.0f));
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(anna, nullptr);
    // Adds one bit that survives a duplicate and one that does not, on top of the 0x1002 from
    // creation.
    anna->setFlags(0x40000000u | 0x8u, false);
    // Emptied so that the message found below can only come from the second line.
    m_sink.clear();
    run(createLine(5, "CH_SECOND", "Anna", "", 0, "0x10", 3.0f, 0.0f, -1.0f, 180.0f));
    EXPECT_EQ(m_field->findChara(5), anna);
    EXPECT_EQ(m_field->getCharacterCount(), 1u);
    EXPECT_STREQ(anna->getModelName(), "CH_FIRST") << "the model stays";
    EXPECT_FLOAT_EQ(anna->getPosition().getX(), 3.0f);
    EXPECT_NEAR(anna->getRotation().getY(), kPi, 1e-5f);
    // Bits 0x40000000, 0x20000000, 0x1000 and 0x2 come back; 0x8 does not.
    EXPECT_EQ(anna->getCharFlags() & (0x40000000u | 0x1000u | 0x2u | 0x8u | 0x10u), 0x40000000u | 0x1000u | 0x2u | 0x10u);
    EXPECT_TRUE(m_sink.contains(0, "create_chr()::キャラID(Anna:5)が重複しています。フラグ、座標のみ変更します。\n"));
}

TEST_F(FieldChrPlacement, PartyMembersAlreadyThereAreNotMadeAgain) {
    // Being in the party is not enough to be refused: the first line below still makes her, since
    // she is not on the map.
    ASSERT_TRUE(m_app.addPartyMember(5));
    run(createLine(5, "CH_ANNA", "Anna", "", 0, "0", 0.0f, 0.0f, 0.0f, 0.0f));
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(anna, nullptr) << "not on the map yet: made";
    // The same line with x 4. An ordinary duplicate would be moved there, but she keeps x 0.
    run(createLine(5, "CH_ANNA", "Anna", "", 0, "0", 4.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(m_sink.contains(0, "既にパーティに居るキャラは作成しません。Anna:5\n"));
    EXPECT_FLOAT_EQ(anna->getPosition().getX(), 0.0f) << "a party member there is left alone";
}

TEST_F(FieldChrPlacement, KeepModePlacesOnlyWhoIsThere) {
    run(createLine(5, "CH_ANNA", "Anna", "", 0, "0x1000", 0.0f, 0.0f, 0.0f, 0.0f));
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(anna, nullptr);
    // Written directly so that there are bits to lose; the 0 in the check below would otherwise
    // prove nothing.
    anna->m_charFlags2 = 0x8 | 0x2;
    // State bit 0x800 turns on keep mode. It has to come after Anna's creation, because no one is
    // made while it is set. The other state bits are kept.
    m_app.setStateFlags(m_app.getStateFlags() | 0x800);
    // One script names a character who is there and one who is not. The flags lack 0x200, so
    // outside keep mode the height of 0.5 would be snapped to the ground.
    run(createLine(5, "CH_ANNA", "Anna", "", 0, "0x4", 2.0f, 0.5f, 0.0f, 45.0f) + "\n" +
        createLine(6, "CH_BERK", "Berk", "", 0, "0", 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_field->findChara(6), nullptr) << "keep mode creates no one";
    EXPECT_FLOAT_EQ(anna->getPosition().getX(), 2.0f);
    EXPECT_NEAR(anna->getPosition().getY(), 0.5f, 1e-4f) << "no ground snap";
    EXPECT_NEAR(anna->getRotation().getY(), kPi / 4.0f, 1e-5f);
    EXPECT_TRUE(anna->hasFlags(0x4));
    EXPECT_TRUE(anna->hasFlags(0x1000)) << "0x1000 comes back";
    EXPECT_EQ(anna->m_charFlags2, 0u) << "the second word's bits are cleared (extra flags 0)";
}

TEST_F(FieldChrPlacement, AFieldMonsterTakesItsStatusRowAndADrawnSize) {
    struct Case {
        const char* monster;
        std::uint32_t seed;
        // Bounds of the size factor in tenths.
        std::uint32_t lo;
        std::uint32_t hi;  // exclusive
    };
    // Scales 0.8 to 1.2 give the tenths 8 to 12, so hi is 13. For 1.5 and 1.5 only 15 is left.
    const Case cases[] = {{"mons_shell", 3, 8, 13}, {"mons_shell", 77, 8, 13}, {"mons_fixed", 5, 15, 16}};
    // Each case takes a new id, as a repeated one would only move the monster already there.
    std::uint16_t id = 2001;
    for (const Case& c : cases) {
        setRandomCounter(c.seed);
        // Draws the expected size from the same seed, then the counter is set back so that the
        // command draws the same number. This holds only while the size is the first draw the
        // command takes. A range of one value needs no draw.
        const std::uint32_t n = c.lo + 1 == c.hi ? c.lo : randomIntRange(c.lo, c.hi);
        setRandomCounter(c.seed);
        // The work adds up over the cases, so it is cleared before each monster.
        m_app.setWork(210, 0);
        run(createLine(id, "", "", c.monster, 2, "0", 1.0f, 0.0f, 1.0f, 0.0f, "\"\" 300 -1 1.5 2.5 12"));
        CharWork* monster = m_field->findChara(id);
        ASSERT_NE(monster, nullptr) << c.monster;
        const float factor = static_cast<float>(n) * 0.1f;
        EXPECT_FLOAT_EQ(monster->m_creation.sizeFactor, factor) << c.monster << " " << c.seed;
        // The drawn factor multiplies the row's vertical scale of 2.0: for mons_fixed 15 * 0.1 *
        // 2.0 = 3.0, and the reach below becomes 3.0 * 3.0 = 9.0.
        EXPECT_FLOAT_EQ(monster->getScale().getY(), factor * 2.0f);
        EXPECT_FLOAT_EQ(monster->m_creation.reach, 3.0f * factor * 2.0f) << "fifth value x vertical scale";
        EXPECT_FLOAT_EQ(monster->m_creation.statusValue, 9.5f);
        EXPECT_STREQ(monster->m_creation.monsterId, c.monster);
        EXPECT_STREQ(monster->getModelName(), "MD_KIT");
        EXPECT_STREQ(monster->getDisplayName(), "Shelled Beast");
        EXPECT_EQ(monster->getKind(), 2);
        // The mask also covers 0x2, the defeated mark, and 0x10, so a new monster must start
        // without either.
        EXPECT_EQ(monster->m_charFlags2 & 0x16u, 0x4u) << "the field attacks' attackable mark, nothing else";
        EXPECT_EQ(monster->m_battleEntryCount, 1);
        // 300 is 0x12C, and its low byte 0x2C is 44.
        EXPECT_EQ(monster->m_battleEntries[0].battleSet, 44) << "300's low byte";
        EXPECT_EQ(monster->m_battleEntries[0].monsterSet, 0xFFFF) << "a signed byte of -1";
        EXPECT_EQ(monster->m_creation.resetFlag, 12);
        EXPECT_FLOAT_EQ(monster->m_creation.behaviour[1], 2.5f);
        // The place of creation becomes both the home and the spawn position.
        EXPECT_FLOAT_EQ(monster->m_homePosition.getX(), 1.0f);
        EXPECT_FLOAT_EQ(monster->m_spawnPosition.getZ(), 1.0f);
        EXPECT_EQ(m_app.getWork(210), 1) << "InitFieldMonster ran";
        ++id;
    }
}

TEST_F(FieldChrPlacement, AMissingStatusRowCreatesNothing) {
    run(createLine(2100, "", "", "mons_none", 2, "0", 0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_field->findChara(2100), nullptr);
    EXPECT_TRUE(m_sink.contains(1, "create_monseter(): ユニークID mons_noneが無いため失敗しました。\n"));
    // A second monster of an id already there is only moved, with its own line.
    run(createLine(2101, "", "", "mons_fixed", 2, "0", 0.0f, 0.0f, 0.0f, 0.0f) + "\n" +
        createLine(2101, "", "", "mons_fixed", 2, "0", 5.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(m_field->findChara(2101), nullptr);
    EXPECT_FLOAT_EQ(m_field->findChara(2101)->getPosition().getX(), 5.0f);
    // Reported with 1 and a text of its own, where a plain character's duplicate is reported with
    // 0.
    EXPECT_TRUE(m_sink.contains(1, "create_monseter()::モンスターＩＤが重複しています。mons_fixed:2101 (MONSTER101)\n"));
}

TEST_F(FieldChrPlacement, TheFieldMonsterGroupSwitch) {
    // Each one gets its own x, so the checks can tell who has been sent back to which home.
    run(createLine(2001, "", "", "mons_fixed", 2, "0", 1.0f, 0.0f, 0.0f, 0.0f) + "\n" +
        createLine(2002, "", "", "mons_fixed", 2, "0", 2.0f, 0.0f, 0.0f, 0.0f) + "\n" +
        createLine(5, "CH_ANNA", "Anna", "", 0, "0", 3.0f, 0.0f, 0.0f, 0.0f));
    CharWork* a = m_field->findChara(2001);
    CharWork* b = m_field->findChara(2002);
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The second operand picks one monster by id; 0 takes the whole group.
    run("  field_monster 2 0");
    for (CharWork* m : {a, b}) {
        // 0x6 is the field monster mark 0x4 together with the defeated mark 0x2.
        EXPECT_EQ(m->m_charFlags2 & 0x6u, 0x6u) << "defeated, still a field monster";
        EXPECT_TRUE(m->hasFlags(0x20) && m->hasFlags(0x40));
    }
    EXPECT_FALSE(anna->hasFlags(0x40)) << "only field monsters";
    EXPECT_TRUE(m_sink.contains(2, "disableMonsters 2001 Shelled Beast\n"));
    // The field reads the mark as defeated: an entry hides a shown one again.
    resetChrFlags(b, 0x60);
    m_field->disableFlaggedMonsters();
    EXPECT_TRUE(b->hasFlags(0x40)) << "hidden as defeated by the field entry";
    // Disabled monsters are not free: 6 leaves them; 1 frees one and sends it home.
    a->setPosition(Vector3(9.0f, 0.0f, 9.0f));
    run("  field_monster 1 2001");
    EXPECT_EQ(a->m_charFlags2 & 0x6u, 0x4u);
    EXPECT_FALSE(a->hasFlags(0x20) || a->hasFlags(0x40));
    EXPECT_FLOAT_EQ(a->getPosition().getX(), 1.0f) << "home";
    // Only b still carries the defeated mark here, since the line before freed a.
    run("  field_monster 3 0");
    EXPECT_EQ(b->m_charFlags2 & 0x6u, 0x4u);
    EXPECT_FALSE(b->hasFlags(0x40));
    // Neither is defeated any more, so 6 hides both and 4 shows both again.
    run("  field_monster 6 0");
    EXPECT_TRUE(a->hasFlags(0x40) && b->hasFlags(0x40));
    run("  field_monster 4 0");
    EXPECT_FALSE(a->hasFlags(0x40) || b->hasFlags(0x40));
    b->setPosition(Vector3(7.0f, 0.0f, 7.0f));
    run("  field_monster 9 0");
    EXPECT_FLOAT_EQ(b->getPosition().getX(), 2.0f) << "values above 6 act as 0";
}

TEST_F(FieldChrPlacement, TheStageTablePlacesAndReleasesTownspeople) {
    std::string zeros;
    // A stage_npc table has fifty slots. These 48 zeros fill what the two leading entries leave
    // open.
    for (int n = 0; n < 48; ++n) {
        zeros += " 0";
    }
    const std::string flagZeros = zeros;
    // Stages of flags 700 and 701; values: stage 0 -> 3, stage 1 -> 0.
    const std::string values = " 3 0" + zeros;
    // Sub 0 takes the id, the mode and one value per stage.
    run("  stage_npc 0 5 1" + values);
    EXPECT_EQ(m_field->findChara(5), nullptr) << "no flag registered";
    // Sub 2 registers the flags: their count, then the fifty slots. The command still makes no one
    // until one of these flags is set.
    run("  stage_npc 2 2 700 701" + flagZeros + "\n  stage_npc 0 5 1" + values);
    EXPECT_EQ(m_field->findChara(5), nullptr) << "no registered flag set";
    m_app.setFlag(700);
    // Sub 3 sets the size for those made after it, with 1.7 as height and 0.2 as radius, so it has
    // to stand before the sub 0 lines.
    run("  stage_npc 3 1.0 1.7 0.2\n  stage_npc 0 5 1" + values + "\n  stage_npc 0 6 2" + values);
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(anna, nullptr);
    EXPECT_FLOAT_EQ(anna->getHeight(), 1.7f);
    EXPECT_FLOAT_EQ(anna->getRadius(), 0.2f);
    // Only flag 700 is set, so stage 0 counts and its value 3 is kept on the character.
    EXPECT_EQ(anna->m_stageValue, 3);
    EXPECT_STREQ(anna->getModelName(), "CH_ANNA");
    ASSERT_NE(m_field->findChara(6), nullptr);
    // With both flags set the later one decides. Stage 1 has the value 0, which means no
    // character, and id 7 is used because 5 and 6 are already there.
    m_app.setFlag(701);
    run("  stage_npc 0 7 1" + values);
    EXPECT_EQ(m_field->findChara(7), nullptr) << "the last set flag's stage value is 0";

    // Sub 1 lets the plain ones go; a monster, a marked one and a reserved id stay.
    run(createLine(2001, "", "", "mons_fixed", 2, "0", 1.0f, 0.0f, 0.0f, 0.0f) + "\n" +
        createLine(3400, "CH_ANY", "Any", "", 0, "0", 0.0f, 0.0f, 0.0f, 0.0f) + "\n" +
        createLine(8, "CH_KEPT", "Kept", "", 0, "0x4000000", 0.0f, 0.0f, 0.0f, 0.0f));
    // Takes 5 and 6 off the field, so the pointer anna is not used after this line.
    run("  stage_npc 1\n  stage_npc 0 5 1" + values);
    EXPECT_EQ(m_field->findChara(5), nullptr) << "released, and the table was reset";
    EXPECT_EQ(m_field->findChara(6), nullptr);
    EXPECT_NE(m_field->findChara(2001), nullptr);
    EXPECT_NE(m_field->findChara(3400), nullptr);
    EXPECT_NE(m_field->findChara(8), nullptr);
}

// Mode 1 loads the talk script of the name row's talk name; every mode
// starts "<talk name>_setting" of the map's script on the character.
TEST_F(FieldChrPlacement, AStageCharacterLoadsItsTalkScriptAndRunsItsSettingFunction) {
    std::string zeros;
    for (int n = 0; n < 48; ++n) {
        zeros += " 0";
    }
    m_app.setFlag(700);
    // Both tables again come to fifty slots: 700, 48 zeros and a last 0 for the flags, then 3, 0
    // and 48 zeros for the values.
    run("  stage_npc 2 1 700" + zeros + " 0\n  stage_npc 0 5 1 3 0" + zeros);
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(anna, nullptr);
    EXPECT_STREQ(anna->getTalkFunctionName(), "TK_anna");
    ASSERT_NE(anna->getTalkScript(), nullptr) << "mode 1 loads tk_anna";
    EXPECT_NE(anna->getTalkScript()->findFunction("TK_anna"), nullptr);
    EXPECT_TRUE(m_sink.contains(2, "--- anna_setting\n"));
    // Gives her script threads a frame before work 212 is read. The function adds 1 per run, so a
    // second run would show as 2.
    anna->updateScriptThreads(1.0f / 30.0f);
    EXPECT_EQ(m_app.getWork(212), 1) << "the setting function ran once";
    EXPECT_EQ(m_app.getWork(213), 0) << "not the one named after the ani script";
    // The script written by writeFiles() has no setting function for Berk, and he is made all the
    // same.
    run("  stage_npc 0 6 2 3 0" + zeros);
    CharWork* berk = m_field->findChara(6);
    ASSERT_NE(berk, nullptr);
    EXPECT_EQ(berk->getTalkScript(), nullptr) << "mode 2 loads no talk script";
    EXPECT_STREQ(berk->getTalkFunctionName(), "");
}

TEST_F(FieldChrPlacement, AppearanceChangesTheIdTheCharacterDressesBy) {
    // The 0x20 set at creation shows whether a refresh took place, since a refresh clears it.
    run(createLine(5, "CH_ANNA", "Anna", "", 0, "0x20", 0.0f, 0.0f, 0.0f, 0.0f));
    CharWork* anna = m_field->findChara(5);
    ASSERT_NE(anna, nullptr);
    run("  set_chr_appearance 0 5 -1 1");
    // The appearance id starts out as the character's own id.
    EXPECT_EQ(anna->getAppearanceId(), 5) << "-1 changes nothing";
    run("  set_chr_appearance 0 5 12 0");
    EXPECT_EQ(anna->getAppearanceId(), 12);
    // This also covers the line with -1: its refresh operand was 1, yet the bit is still there.
    EXPECT_TRUE(anna->hasFlags(0x20)) << "no refresh";
    run("  set_chr_appearance 0 5 13 1");
    EXPECT_EQ(anna->getAppearanceId(), 13);
    EXPECT_FALSE(anna->hasFlags(0x20)) << "the refresh clears 0x20";
}

}  // namespace
