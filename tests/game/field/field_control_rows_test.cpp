// Field control rows on an entered field map: the system script's exit
// functions run once for each event character, and the rows that change a
// character's scale, colour offset and shown name reach the field's
// characters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"
#include "tests/game/battle/battle_fighter.h"
#include "game/camp/field_menus.h"
#include "game/field/char_work.h"
#include "game/field/map_records.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "game/script/script_world.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

// LP_a starts as type 2, so the 12 read back after row 43 cannot have come from the map. EN_a is
// the entry SetUp enters by.
constexpr const char* kControlRowsMap = R"(Ops version=1
  Entrys
    EntryBox name="EN_a" flag=0x1
  LookPoints
    LookPoint name="LP_a" pos=1.0,0.0,3.0 type=2
)";

// Each exit function counts its calls and keeps the last character's id.
constexpr const char* kSystem = R"(.script system
.function FC_chr_exit
.function FC_chr_exit_tk
FC_chr_exit:
  set_int_var 6 [ var:6 1 + ]
  end
FC_chr_exit_tk:
  set_int_var 7 [ var:7 1 + ]
  end
)";

// Tests start on the entered map m0100 and issue rows through run(), which starts them as a small
// script of their own. Results come back through the variables and int result of m_script, or are
// read from the field and its characters. Scripts are loaded in place into the members below, so
// their addresses stay the same from one run to the next.
class FieldControlRows : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0100", kControlRowsMap);
        // The system script is written for every test here but loaded only by the one that checks
        // the exit functions.
        writeScript("scripts/scena/dat/sys_test.dat", kSystem);
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        // A fatal failure in the base's SetUp ends just that function, so without this check
        // enter() would run on a field that was not set up.
        if (HasFatalFailure()) {
            return;
        }
        enter("m0100", "EN_a");
    }
    void TearDown() override {
        // The app may still hold the address of m_system, a member that is destroyed before the
        // base class's own, so the pointer is dropped before the base tears down.
        m_app.setSystemScript(nullptr);
        FieldOnMaps::TearDown();
    }
    // Callers give indented rows without a final newline; the script header, Main and the closing
    // end are added here. The start call must carry the rows to their end, since a row that left
    // the thread waiting would fail the last check. A failed ASSERT leaves this helper but not the
    // test that called it.
    void run(const std::string& lines) {
        writeScript("scripts/scena/dat/rows.dat", ".script rows\n.function Main\nMain:\n" + lines + "\n  end\n");
        ASSERT_NE(Script::Load(&m_script, "data/scripts/scena/dat/rows.dat", 2, true), nullptr);
        // One thread object serves all the runs of a test, so it is reset before it starts again.
        m_thread.init();
        ASSERT_TRUE(startScriptFunction(&m_script, &m_thread, "Main", true, true, false, true));
        EXPECT_FALSE(m_thread.isRunning());
    }
    // EXPECT is used because gtest's ASSERT macros need a function that returns void. A failed
    // creation therefore comes back as null, and callers check for it before they use the
    // character.
    CharWork* character(std::uint16_t id, std::uint32_t flags) {
        CharWork* made = m_field->addCharacter(id);
        EXPECT_NE(made, nullptr);
        if (made != nullptr) {
            made->setFlags(flags);
        }
        return made;
    }

    ScriptScn m_script;
    ScriptScnThread m_thread;
    ScriptScn m_system;
};

TEST_F(FieldControlRows, TheExitFunctionsRunOnceForEachEventCharacter) {
    ASSERT_NE(Script::Load(&m_system, "data/scripts/scena/dat/sys_test.dat", 2, true), nullptr);
    m_app.setSystemScript(&m_system);
    // Bit 0x20000 makes an event character: 301 and 302 carry it, 303 does not.
    ASSERT_NE(character(301, 0x20000), nullptr);
    ASSERT_NE(character(302, 0x20000), nullptr);
    ASSERT_NE(character(303, 0), nullptr);
    run("  field_ctrl 45");
    EXPECT_EQ(m_system.getVar(6), 2) << "the event characters only";
    EXPECT_EQ(m_system.getVar(7), 0);
    // Two rows for two event characters make 4 calls in variable 7.
    run("  field_ctrl 46\n  field_ctrl 46");
    EXPECT_EQ(m_system.getVar(7), 4);

    // Without a system script the rows change nothing and the script goes on.
    m_app.setSystemScript(nullptr);
    // Variable 63 is set behind the row, so it shows that the script got past it. m_system keeps
    // its variables when the app lets go of it, so variable 6 still reads 2.
    run("  field_ctrl 45\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    EXPECT_EQ(m_system.getVar(6), 2);
}

// Row 54's sets are the flag words the event control saved, in order: set
// n puts the first word of the n-th record on every event character, its
// bit 0x8000 kept; a set beyond the saved records changes nothing.
TEST_F(FieldControlRows, ASavedFlagSetReplacesTheEventCharactersFlagWords) {
    // The source lacks 0x20000 and is no event character itself; it just supplies the word to be
    // saved.
    CharWork* source = character(310, 0x10);
    CharWork* kept = character(301, 0x20000 | 0x8000);
    CharWork* plain = character(302, 0x20000);
    CharWork* bystander = character(303, 0x40);
    ASSERT_TRUE(source != nullptr && kept != nullptr && plain != nullptr && bystander != nullptr);
    EventControl& control = m_field->m_eventControl;
    // The list is emptied first so that the source's word becomes record 0.
    control.clearSavedCharacterFlags();
    control.saveCharacterFlags(source);
    ASSERT_EQ(control.getSavedFlagCount(), 1u);
    std::uint32_t word = 0;
    ASSERT_TRUE(control.getSavedFlagWord(0, &word));
    // The saved word must carry 0x10 and lack 0x8000. Otherwise the checks on kept and plain could
    // not tell a bit that was copied from one that was kept.
    ASSERT_NE(word & 0x10u, 0u);
    ASSERT_EQ(word & 0x8000u, 0u);
    const std::uint32_t before[3] = {kept->getFlags(), plain->getFlags(), bystander->getFlags()};

    // One record is saved and set 1 is asked for. This goes first because set 0 replaces the whole
    // word, 0x20000 included, after which the two might no longer count as event characters and an
    // unchanged word would prove little.
    run("  field_ctrl 54 1");
    EXPECT_EQ(kept->getFlags(), before[0]) << "beyond the saved records";
    EXPECT_EQ(plain->getFlags(), before[1]);

    run("  field_ctrl 54 0");
    EXPECT_EQ(kept->getFlags(), word | 0x8000u);
    EXPECT_EQ(plain->getFlags(), word);
    EXPECT_EQ(bystander->getFlags(), before[2]) << "not an event character";
    control.clearSavedCharacterFlags();
}

TEST_F(FieldControlRows, CharacterRowsChangeTheFieldsCharacter) {
    CharWork* chara = character(301, 0);
    ASSERT_NE(chara, nullptr);
    run("  field_ctrl 72 301 1.5\n  field_ctrl 95 301 0.25 0.5 0.75\n"
        "  field_ctrl 81 301 \"A name far longer than the forty-seven letters the override holds\"");
    // The row's single number scales the character evenly, so X and Z both read 1.5.
    EXPECT_FLOAT_EQ(chara->getScale().getX(), 1.5f);
    EXPECT_FLOAT_EQ(chara->getScale().getZ(), 1.5f);
    Vector4 colour;
    Vector4 additive;
    chara->getFinalColors(colour, additive);
    EXPECT_FLOAT_EQ(additive.getX(), 0.25f);
    EXPECT_FLOAT_EQ(additive.getY(), 0.5f);
    EXPECT_FLOAT_EQ(additive.getZ(), 0.75f);
    // The full text has 65 letters. The 47 that are kept end with the space after "letters", so
    // the cut goes by count and not by word.
    EXPECT_EQ(std::string(chara->getDisplayName()), std::string("A name far longer than the forty-seven letters the override holds").substr(0, 47));

    // An unknown character changes nothing.
    run("  field_ctrl 72 999 3.0\n  field_ctrl 81 999 \"x\"\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
    // 301 still has 1.5, so the row for the absent 999 did not fall back on another character.
    EXPECT_FLOAT_EQ(chara->getScale().getX(), 1.5f);
}

TEST_F(FieldControlRows, ATalkBoundToTheCallingScriptIsNeverReleasedWithTheCharacter) {
    CharWork* chara = character(301, 0);
    ASSERT_NE(chara, nullptr);
    // The character first gets a talk script of its own, so that row 84 has one to replace.
    chara->loadTalkScript("tk_none");
    ASSERT_NE(chara->getTalkScript(), nullptr);
    // Bit 0x10000 does not reach the talk value: 0x10007 leaves 7.
    run("  field_ctrl 84 301 0x10007");
    // m_script is a member of the fixture that the character merely borrows. Deleting it along
    // with the talk or the character would destroy an object that was not allocated on its own.
    EXPECT_EQ(chara->getTalkScript(), &m_script) << "its own talk script goes, the caller's takes its place";
    EXPECT_EQ(chara->m_talkValue, 7);
    // Dropping the talk lets the caller's script live on.
    chara->setTalkScript("null");
    EXPECT_EQ(chara->getTalkScript(), nullptr);
    run("  field_ctrl 84 301 3");
    // Releasing the character must leave m_script usable, as run() loads into it and starts it
    // once more.
    m_field->releaseCharacter(301);
    run("  set_int_var 63 [ 1 ]");
    EXPECT_EQ(m_script.getVar(63), 1);
}

TEST_F(FieldControlRows, LookPointValuesAndFieldValues) {
    // LP_none names no look point of the map. Its row is passed over and row 80 behind it still
    // runs, as valueG shows.
    run("  field_ctrl 43 0 \"LP_a\" 12\n  field_ctrl 43 0 \"LP_none\" 5\n  field_ctrl 80 2.5");
    const LookPoint* look = m_field->findLookPoint("LP_a");
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->type, 12);
    EXPECT_EQ(getFieldMap()->m_scriptValues.valueG, 2.5f);
}

TEST_F(FieldControlRows, TheCompanionStandsBehindThePlayerUnlessTheFieldIsInTheWay) {
    CharWork* player = character(1, 0);
    CharWork* companion = character(301, 0);
    CharWork* target = character(302, 0);
    ASSERT_TRUE(player != nullptr && companion != nullptr && target != nullptr);
    m_field->setPlayerChr(1);
    m_field->m_player = player;
    // The companion is hidden first so that the row has something to undo.
    companion->deactivate(true);
    run("  field_ctrl 26 301");
    EXPECT_EQ(m_field->m_characters.companionId, 301);
    EXPECT_FALSE(companion->hasFlags(CharWork::kFlagInactive)) << "shown again";
    // The player stands at the origin facing along +Z, so the free place is 0.3 to the side and
    // 1.0 behind.
    EXPECT_NEAR(companion->getPosition().getX(), -0.3f, 1e-4f);
    EXPECT_NEAR(companion->getPosition().getZ(), -1.0f, 1e-4f);
    EXPECT_NEAR(companion->getRotation().getY(), 0.0f, 1e-4f) << "the player's facing without a target";

    // With a target the companion faces it; a wall behind the player brings it nearer.
    target->setPosition(Vector3(3.7f, 0.0f, -0.5f));
    // The target's z equals that of the nearer place. From (-0.15, -0.5) the way to (3.7, -0.5)
    // runs straight along +X, a quarter turn of 1.5708; from (-0.3, -1.0) it would be about 1.446.
    // The angle thus also shows that the facing is worked out from the final place.
    m_field->m_attackTarget = target;
    GameAppTest::BulletBoxes boxes(m_app);
    // The wall at z -0.75 stands between the player and the place at -1.0, but behind the one at
    // -0.5, so half the offset clears it.
    boxes.addBox(btVector3(0.0f, 0.5f, -0.75f), btVector3(2.0f, 1.0f, 0.05f), 2);
    boxes.world()->updateAabbs();
    run("  field_ctrl 26 301");
    EXPECT_NEAR(companion->getPosition().getX(), -0.15f, 1e-4f);
    EXPECT_NEAR(companion->getPosition().getZ(), -0.5f, 1e-4f);
    EXPECT_NEAR(companion->getRotation().getY(), 1.5707963f, 1e-4f);
    m_field->m_attackTarget = nullptr;
    m_field->m_player = nullptr;
}

TEST_F(FieldControlRows, TheRiderSeatsTakeFollowersFromCharactersAndModelIds) {
    CharWork* first = character(301, 0);
    CharWork* model = character(310, 0);
    ASSERT_TRUE(first != nullptr && model != nullptr);
    // The radius starts at 0.3, so the 0.5 read back below must come from the row.
    first->setCollisionRadius(0.3f);
    run("  field_ctrl 35 1 301 0 0.5");
    ASSERT_EQ(m_field->m_riders[1], first);
    EXPECT_EQ(first->getKind(), 3) << "a follower";
    EXPECT_FLOAT_EQ(first->m_followAngle, 215.0f);
    EXPECT_FLOAT_EQ(first->m_followDistance, 1.05f);
    EXPECT_FLOAT_EQ(first->getCollisionRadius(), 0.5f);
    // 0xFFFF takes the seat's own follower again and keeps its radius.
    run("  field_ctrl 35 1 65535 0 9.0\n  field_ctrl 35 0 65535 0 9.0");
    // A 9.0 here would mean that the row had applied its radius to a follower that was already
    // seated.
    EXPECT_FLOAT_EQ(first->getCollisionRadius(), 0.5f);
    EXPECT_EQ(m_field->m_riders[0], nullptr) << "an empty seat stays empty";

    // A model id that stands on the map is taken as it is; seat 2's place.
    run("  field_ctrl 49 0 2 310 0.25 1.5 0 0 0");
    ASSERT_EQ(m_field->m_riders[2], model);
    EXPECT_FLOAT_EQ(model->m_followAngle, 220.0f);
    EXPECT_FLOAT_EQ(model->m_followDistance, 1.0f);
    EXPECT_FALSE(model->hasFlags(CharWork::kFlagInactive));
    struct Case {
        const char* command;
        std::int32_t result;
    };
    // Row 49 with 2 asks whether an id has a seat: 301 in seat 1 and 310 in seat 2 give 1, 999
    // gives 0.
    for (const Case& c : {Case{"field_ctrl 49 2 301", 1}, Case{"field_ctrl 49 2 310", 1}, Case{"field_ctrl 49 2 999", 0}}) {
        run("  field_ctrl 56 1 -9\n  " + std::string(c.command));
        EXPECT_EQ(m_script.m_intResult, c.result) << c.command;
    }

    // Placed on the ground around the player at their follow distances.
    CharWork* player = character(1, 0);
    ASSERT_NE(player, nullptr);
    // The seats above were filled without a player; the placement below needs one to stand around.
    m_field->setPlayerChr(1);
    m_field->m_player = player;
    GameAppTest::BulletBoxes boxes(m_app);
    boxes.addBox(btVector3(0.0f, -1.0f, 0.0f), btVector3(20.0f, 1.0f, 20.0f), 2);
    boxes.world()->updateAabbs();
    run("  field_ctrl 49 3");
    for (const CharWork* follower : {first, model}) {
        const Vector3 apart = follower->getPosition() - player->getPosition();
        // Height is left out, since the follow distance is measured along the ground.
        EXPECT_NEAR(std::sqrt(apart.getX() * apart.getX() + apart.getZ() * apart.getZ()), follower->m_followDistance,
                    1e-3f);
    }
    m_field->m_player = nullptr;

    // Removing a seat releases its follower from the map.
    run("  field_ctrl 49 1 1");
    // The row has released character 301, so the pointer first must not be used from here on; the
    // check looks the character up by id.
    EXPECT_EQ(m_field->m_riders[1], nullptr);
    EXPECT_EQ(m_field->findChara(301), nullptr);
    run("  field_ctrl 49 2 310\n  field_ctrl 49 1 7\n  set_int_var 63 [ 1 ]");
    // The 1 is the answer for 310, which kept seat 2 when seat 1 was emptied.
    EXPECT_EQ(m_script.m_intResult, 1);
    EXPECT_EQ(m_script.getVar(63), 1) << "a seat beyond the three changes nothing";
}

TEST_F(FieldControlRows, GuidesCounterWindowAndTheCharactersOwnValues) {
    CharWork* chara = character(301, 0);
    ASSERT_NE(chara, nullptr);
    // The third row repeats character 301 and guide id 8 with 1 in place of 7 as its first value.
    // The count stays at 2, so an entry is keyed by character and guide id, and its other values
    // are overwritten.
    run("  field_ctrl 59 0 301 7 8 2 40 0.5\n  field_ctrl 59 0 301 7 9 0 0 0.0\n  field_ctrl 59 0 301 1 8 3 41 1.5");
    FieldGuideList& guides = m_field->m_fieldGuides;
    ASSERT_EQ(guides.count, 2u) << "the same guide id takes the new values";
    const FieldGuideList::Entry* guide = guides.find(301, 8);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->values.a, 1);
    EXPECT_EQ(guide->values.d, 41u);
    EXPECT_FLOAT_EQ(guide->values.e, 1.5f);
    // Removal goes by the same key, and the zeros in the value places do not matter. Guide 9 is
    // left.
    run("  field_ctrl 59 1 301 0 8 0 0 0.0");
    EXPECT_EQ(guides.count, 1u);
    EXPECT_EQ(guides.find(301, 9)->character, 301);

    // The counter window counts a scenario work; closing it zeroes the work.
    run("  field_ctrl 38 0 300 12 \"A caption longer than the thirty-one letters\"");
    EXPECT_TRUE(m_field->m_counterWindow.isOpen());
    EXPECT_EQ(m_field->m_counterWindow.getWork(), 300u);
    EXPECT_STREQ(m_field->m_counterWindow.getCaption(), "A caption longer than the thirt");
    EXPECT_EQ(m_app.getWork(300), 12);
    // The closing row passes 0 as its work, yet work 300 is zeroed, so the window itself remembers
    // which work it counts.
    run("  field_ctrl 38 1 0 0 \"\"");
    EXPECT_FALSE(m_field->m_counterWindow.isOpen());
    EXPECT_EQ(m_app.getWork(300), 0);

    run("  field_ctrl 96 301 0.6");
    EXPECT_FLOAT_EQ(chara->m_colourOffsetW, 0.6f);

    chara->m_flagH = 1;
    run("  field_ctrl 83 301");
    EXPECT_EQ(m_script.m_intResult, 1);

    HorseMenu* horses = m_field->getHeapMembers().horseMenu;
    ASSERT_NE(horses, nullptr);
    run("  field_ctrl 76 301 2 1");
    ASSERT_EQ(horses->m_assignmentCount, 1u);
    EXPECT_EQ(horses->m_assignments[0].a, 301);
}

TEST_F(FieldControlRows, APlacementInBattleTurnsTheBattleActorToo) {
    CharWork* chara = character(301, 0);
    ASSERT_NE(chara, nullptr);
    BattleProc* battle = asBattleProc(m_field->getHeapMembers().battle);
    ASSERT_NE(battle, nullptr) << "the field makes the battle's controller";
    battle->setupBattle(0, 0);
    ASSERT_TRUE(battle->isActive());
    BattleCharWork* actor = BattleTest::joinBattle(*battle, *chara);
    ASSERT_NE(actor, nullptr);
    run("  field_ctrl 88 301 \"none\" 1.0 0.0 2.0 1.25 0");
    EXPECT_FLOAT_EQ(chara->getRotationY(), 1.25f);
    // The actor keeps a facing of its own beside the character's, so the one row has to write
    // both.
    EXPECT_FLOAT_EQ(actor->facing, 1.25f);
    EXPECT_EQ(actor->getDirectionMode(), 1) << "at once";
    battle->finishBattle();
}

}  // namespace
