// The gimmick step on an entered map: entry boxes with their latch, traps,
// proximity triggers, special-monster latches and the collected flags.
#include <gtest/gtest.h>

#include "game/field/char_work.h"
#include "game/objects/object_work.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/field/field_app_fixture.h"

namespace {

using Zizuz::Math::Vector3;

// Drives updateGimmicks() by standing the player at chosen points and reading what the step leaves
// behind: work slots, flags and recorded steps. The scripts, the map text and the positions in the
// tests belong together, because a box finds its function by name and a test finds a box by its x.
// FieldGimmicks writes these files, enters the map by EN_a and makes character 1 the player;
// standAt() then moves it and runs one step, so two calls stand for two frames. Boxes and monsters
// remember that the player is near, which makes the order of calls matter.
constexpr const char* kGimmicksMapScript = R"(.script m0200
.function "OS_once" @once
.function "AV_hello" @hello
.function "EV_box" @event
once:
  set_work 230 [ 1 + ]
  return
hello:
  set_work 231 [ 1 + ]
  return
event:
  set_work 232 [ 1 + ]
  return
)";

// Proximity triggers look up their function in this system script and not in the map's, so FC_near
// is defined here. Like the functions above it adds 1 to a slot of its own, which makes the slot a
// count of calls.
constexpr const char* kSystemScript = R"(.script system
.function "FC_near" @near
near:
  set_work 233 [ 1 + ]
  return
)";

// The nine numbers of pos are position, rotation in radians and full edge lengths. EN_a has no
// flag and so is inactive, and being first it is also what "DefaultEntry" names. The boxes lie 10
// apart so that one position touches one box, except the three traps, which share a place and are
// met in a single step. Flag 0x8 in EN_round's 0x9 makes it a cylinder.
constexpr const char* kGimmicksMap = R"(Ops version=1
  MapSetting
  Entrys
    EntryBox name="EN_a" pos=0.0,0.0,-40.0,0.0,0.0,0.0,2.0,2.0,2.0
    EntryBox name="OS_once" type="EB_ONESHOT" flag=0x1 pos=10.0,0.0,0.0,0.0,0.0,0.0,2.0,4.0,2.0
    EntryBox name="TRAP_Fire2" type="EB_ONESHOT" flag=0x1 pos=20.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
    EntryBox name="TRAP_Poison" type="EB_ONESHOT" flag=0x1 pos=20.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
    EntryBox name="TRAP_blind" type="EB_ONESHOT" flag=0x1 pos=20.0,0.0,0.0,0.0,0.0,0.0,4.0,4.0,4.0
    EntryBox name="AV_hello" flag=0x1 pos=30.0,0.0,0.0,0.0,0.0,0.0,2.0,4.0,2.0
    EntryBox name="EV_box" type="EB_EVENT" flag=0x1 pos=40.0,0.0,0.0,0.0,0.0,0.0,2.0,4.0,2.0
    EntryBox name="EN_round" flag=0x9 pos=50.0,0.0,0.0,0.0,0.0,0.0,2.0,3.0,2.0
    EntryBox name="EN_turned" flag=0x1 pos=60.0,0.0,0.0,0.0,1.5707964,0.0,4.0,2.0,1.0
)";

class FieldGimmicks : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeMap("m0200", kGimmicksMap);
        writeScript("scripts/scena/dat/m0200.dat", kGimmicksMapScript);
        writeScript("scripts/scena/dat/system.dat", kSystemScript);
    }
    void SetUp() override {
        FieldOnMaps::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        enter("m0200", "EN_a");
        m_player = m_field->addCharacter(1);
        ASSERT_NE(m_player, nullptr);
        // The id has to be the one the character was added with; the step then takes this
        // character as the player.
        m_field->setPlayerChr(1);
    }
    // The gimmick step runs right after the move, so latches change here too. Tests that must not
    // trigger boxes set the position directly.
    void standAt(float x, float y, float z) {
        m_player->setPosition(Vector3(x, y, z));
        m_field->updateGimmicks();
    }
    // Compares names with case and returns null when there is no such box.
    EntryBox* box(const char* name) const {
        for (EntryBox* b : m_field->getEntryBoxes()) {
            if (std::strcmp(b->name, name) == 0) {
                return b;
            }
        }
        return nullptr;
    }
    CharWork* m_player = nullptr;
};

// The cube at x 10 with edge 2 ends at x 11, and that face is already outside. The cylinder's
// position is its base, not its middle: with height 3 it covers y between 0 and 3, both ends
// excluded, and its radius is half of the edge 2.
TEST_F(FieldGimmicks, BoxesAreStrictlyInsideAndCylindersEndBelowTheirTop) {
    const EntryBox* cube = box("OS_once");
    ASSERT_NE(cube, nullptr);
    EXPECT_TRUE(cube->contains(Vector3(10.99f, 1.0f, 0.0f)));
    EXPECT_FALSE(cube->contains(Vector3(11.0f, 1.0f, 0.0f))) << "a point on a face is outside";
    const EntryBox* round = box("EN_round");
    ASSERT_NE(round, nullptr);
    EXPECT_TRUE(round->contains(Vector3(50.5f, 2.9f, 0.5f)));
    EXPECT_FALSE(round->contains(Vector3(50.0f, 3.0f, 0.0f))) << "the cylinder's top is outside";
    EXPECT_FALSE(round->contains(Vector3(50.0f, 0.0f, 0.0f))) << "and so is its bottom";
    EXPECT_FALSE(round->contains(Vector3(51.0f, 1.0f, 0.0f)));
}

// The entry check of a scene script against this map's boxes: by the entry
// the map was entered by, and by where the player stands (without the
// gimmick step, which would take the entry boxes' exits).
TEST_F(FieldGimmicks, TheEntryCheckAnswersByTheEntryAndByEachBoxsShape) {
    ScriptScn script;
    ScriptScnThread thread;
    // The result starts at -5 (the field control's row 56).
    auto check = [&](const std::string& command) {
        EXPECT_TRUE(runScene(script, thread, "entry_test", "  field_ctrl 56 1 -5\n  " + command)) << command;
        // Starting from -5 separates an answer of 0 from a command that wrote nothing, which the
        // row with the other mode relies on.
        return script.m_intResult;
    };
    struct Case {
        const char* what;
        Vector3 at;
        const char* command;
        std::int32_t result;
    };
    // The corner point is sqrt(0.64 + 0.64) = 1.13 from the cylinder's axis, outside its radius 1
    // though inside the square around it. EN_turned has edges 4 by 1, and its quarter turn puts
    // the long one along z: 1.5 is within 2, while 0.8 along x is beyond 0.5. The last number of
    // the command is 1 to ask active boxes only and 0 to ask all.
    const Case cases[] = {
        {"the entry the map was entered by", {0, 0, 0}, "entry_check 0 \"EN_a\"", 1},
        {"another entry", {0, 0, 0}, "entry_check 0 \"EN_round\"", 0},
        {"inside a plain box", {10.5f, 1.9f, 0.9f}, "entry_check 1 \"OS_once\" 1", 1},
        {"on a plain box's face", {11.0f, 0.0f, 0.0f}, "entry_check 1 \"OS_once\" 1", 0},
        {"inside a cylinder", {50.5f, 2.9f, 0.5f}, "entry_check 1 \"EN_round\" 1", 1},
        {"at a cylinder's base height", {50.0f, 0.0f, 0.0f}, "entry_check 1 \"EN_round\" 1", 0},
        {"within a cylinder's corner square, beyond its radius", {50.8f, 1.0f, 0.8f}, "entry_check 1 \"EN_round\" 1", 0},
        {"within a turned box's long side", {60.0f, 0.5f, 1.5f}, "entry_check 1 \"EN_turned\" 1", 1},
        {"beyond a turned box's short side", {60.8f, 0.5f, 0.0f}, "entry_check 1 \"EN_turned\" 1", 0},
        {"in a disabled box, all boxes asked", {0, 0, -40}, "entry_check 1 \"EN_a\" 0", 1},
        {"in a disabled box, active ones asked", {0, 0, -40}, "entry_check 1 \"EN_a\" 1", 0},
        {"\"DefaultEntry\" names the first box", {0, 0, -40}, "entry_check 1 \"DefaultEntry\" 0", 1},
        {"a name of no box", {0, 0, -40}, "entry_check 1 \"EN_none\" 0", 0},
        {"another mode leaves the result", {0, 0, -40}, "entry_check 2 \"EN_a\"", -5},
    };
    for (const Case& c : cases) {
        m_player->setPosition(c.at);
        EXPECT_EQ(check(c.command), c.result) << c.what;
    }
    // Without a player every box answers 0.
    m_field->m_player = nullptr;
    m_field->setPlayerChr(0xFFFF);
    // The character is put inside OS_once on purpose, so the 0 comes from there being no player
    // and not from the position.
    m_player->setPosition(Vector3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(check("entry_check 1 \"OS_once\" 0"), 0);
}

TEST_F(FieldGimmicks, AOneShotBoxRunsOncePerStay) {
    standAt(10.0f, 0.0f, 0.0f);
    // Still inside the box, whose x runs from 9 to 11, so the second step finds the latch set and
    // does not run the script again.
    standAt(10.2f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(230), 1) << "standing inside runs it once";
    EXPECT_NE(box("OS_once")->flags & EntryBox::kPlayerInside, 0u);
    standAt(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(box("OS_once")->flags & EntryBox::kPlayerInside, 0u) << "the latch clears outside";
    standAt(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(230), 2) << "re-entering runs it again";
}

TEST_F(FieldGimmicks, TrapPrefixesMatchWithCaseAndTheirVoicePlaysOnlyWithFlag580Clear) {
    m_steps.clear();
    standAt(20.0f, 0.0f, 0.0f);
    EXPECT_TRUE(m_app.checkFlag(822)) << "TRAP_Fire2 counts as TRAP_Fire";
    EXPECT_TRUE(m_app.checkFlag(819));
    EXPECT_FALSE(m_app.checkFlag(818)) << "TRAP_blind differs in case";
    EXPECT_TRUE(m_app.checkFlag(580));
    EXPECT_TRUE(recorded("activeVoice18"));
    // The two trap flags are cleared but 580 stays set, so the next call shows the voice's
    // condition alone.
    m_app.resetFlag(822);
    m_app.resetFlag(819);
    m_steps.clear();
    // Called directly, the areas apply again although the player has not left the boxes. The
    // result counts the traps that matched: fire and poison, not the differently written third.
    EXPECT_EQ(m_field->applyTrapAreas(Vector3(20.0f, 0.0f, 0.0f)), 2u);
    EXPECT_FALSE(recorded("activeVoice18")) << "580 was already set";
}

TEST_F(FieldGimmicks, AvAndEventBoxesRunTheirFunctions) {
    // Two steps in the same place with a count of 1 show that the AV box is latched as well.
    standAt(30.0f, 0.0f, 0.0f);
    standAt(30.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(231), 1);
    standAt(40.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(232), 1) << "started at once on the event thread";
}

TEST_F(FieldGimmicks, ATriggerFiresEveryFrameUntilABlockFlagIsSet) {
    CharWork* guide = m_field->addCharacter(20);
    ASSERT_NE(guide, nullptr);
    guide->setPosition(Vector3(-10.0f, 0.0f, 0.0f));
    // The record is handed to the field by pointer and is not deleted here.
    auto* trigger = new ProximityTriggerRecord();
    trigger->radius = 3.0f;
    trigger->height = 1.0f;
    trigger->flag = 650;
    trigger->character = guide;
    std::strcpy(trigger->function, "FC_near");
    ASSERT_TRUE(m_field->addProximityTrigger(trigger));
    // The player is 2 from the guide at x -10, within the radius of 3. Height is a separate limit:
    // 1.5 above is more than 1, although the level distance has not changed.
    standAt(-8.0f, 0.0f, 0.0f);
    standAt(-8.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2) << "no latch";
    standAt(-8.0f, 1.5f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2) << "too far above";
    m_app.setFlag(650);
    standAt(-8.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2) << "a block flag stops it";
}

// A trigger the party-chatter command puts on a character: the gimmick step
// runs its system-script function while the player stands near; a second
// trigger for the same character is not added.
TEST_F(FieldGimmicks, AChatterCommandsTriggerRunsItsSystemFunctionNearItsCharacter) {
    CharWork* guide = m_field->addCharacter(20);
    ASSERT_NE(guide, nullptr);
    guide->setPosition(Vector3(-10.0f, 0.0f, 0.0f));
    ScriptScn script;
    ScriptScnThread thread;
    ASSERT_TRUE(runScene(script, thread, "chatter_test",
                         "  active_voice 0 2 20 3.0 650 0 \"FC_near\" 1.0\n"
                         "  active_voice 0 2 20 9.0 0 0 \"FC_far\" 5.0"));
    // The second command names the same character 20, so only the first trigger remains, with its
    // own radius and function.
    ASSERT_EQ(m_field->getProximityTriggerCount(), 1u);
    EXPECT_STREQ(m_field->getProximityTrigger(0)->function, "FC_near");
    // 4 away from the guide, past the radius of 3.
    standAt(-14.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 0) << "beyond its radius";
    standAt(-8.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 1) << "near: the system script's function ran";
    // It follows the character, not where the character stood.
    guide->setPosition(Vector3(-20.0f, 0.0f, 0.0f));
    // The place that fired before is now 12 from the guide, so nothing runs.
    standAt(-8.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 1);
    standAt(-19.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2);
    m_app.setFlag(650);
    standAt(-19.0f, 0.0f, 0.0f);
    EXPECT_EQ(m_app.getWork(233), 2) << "its flag A set";
}

TEST_F(FieldGimmicks, TheRareLatchHoldsBackStrongMonsters) {
    CharWork* rare = m_field->addCharacter(2500);
    CharWork* strong = m_field->addCharacter(2501);
    // The role has to be set for both, as the step looks for monsters; both stand 5 from where the
    // player will be.
    for (CharWork* monster : {rare, strong}) {
        ASSERT_NE(monster, nullptr);
        monster->m_characterRole = CharWork::kRoleMonster;
        monster->setPosition(Vector3(5.0f, 0.0f, -20.0f));
    }
    rare->m_charDataFlags = 0x20000000u;
    strong->m_charDataFlags = 0x80000u;
    m_app.setFlag(577);
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_TRUE(recorded("rareMonsterEffect"));
    EXPECT_FALSE(recorded("strongMonsterEffect")) << "not while the rare latch is set";
    // Without the bit the first monster no longer counts as rare, which frees the strong monster's
    // effect in the next step.
    rare->m_charDataFlags = 0;
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_TRUE(recorded("strongMonsterEffect"));
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_FALSE(recorded("strongMonsterEffect")) << "once until it leaves the range";
    // Going about 69 away clears the latch, so coming back plays the effect a second time.
    standAt(40.0f, 0.0f, 40.0f);
    m_steps.clear();
    standAt(0.0f, 0.0f, -20.0f);
    EXPECT_TRUE(recorded("strongMonsterEffect"));
}

TEST_F(FieldGimmicks, TwoHundredAndThreeCollectedFlagsUnlockTheAchievement) {
    GameAppTest::StoreFixture store;
    // Sets the even flags 5120 to 5522, 202 of them. The odd flag 5121 would make 203 if it were
    // counted, so the first check shows that only even ones are; 5524 is then the one that
    // completes the count.
    for (std::uint16_t n = 0; n < 202; ++n) {
        m_app.setFlag(static_cast<std::uint16_t>(5120 + 2 * n));
    }
    m_app.setFlag(5121);
    m_field->checkCollectionAchievement();
    EXPECT_FALSE(m_app.isTrophyReported(6)) << "202 even flags (the odd one does not count)";
    m_app.setFlag(static_cast<std::uint16_t>(5120 + 2 * 202));
    m_field->checkCollectionAchievement();
    EXPECT_TRUE(m_app.isTrophyReported(6));
}

}  // namespace
