// A character's ani script on the real script machine: images assembled by
// tools/script into a scratch game root, loaded, and their functions started
// on the character's threads or called at once, with the field's common
// script as the fallback.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/material.h"
#include "game/objects/collision_owner.h"
#include "game/script/function_work.h"
#include "game/script/kx3_script.h"
#include "tests/game/field/char_test_support.h"
#include "tests/test_folder.h"
#include "tools/script/script_assembler.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;

// The functions leave marks in different variables, so a test can tell which of them ran and how
// far. The long waits keep AniWait and AniWalk running while a test looks at them.
const char* const kCharScriptsAniSource = R"(
.script chr_ani
.function PreInit
.function Init
.function AniWait
.function AniWalk
.function Yielding
.function FieldMonsterData
.function FC_autoM0
.function FC_autoB0
.function FieldFollowData
PreInit:
  set_int_var 0 [ 11 ]
  end
Init:
  set_int_var 1 [ 22 ]
  end
AniWait:
  set_int_var 2 [ 1 ]
  wait 1000
  end
AniWalk:
  set_int_var 3 [ 1 ]
  wait 1000
  end
Yielding:
  set_int_var 4 [ 1 ]
  wait 1
  set_int_var 5 [ 1 ]
  end
FieldMonsterData:
  .bytes 00 00 00 00 08 00 5A 00 00 00 00 40 00 00 80 40 00 00 00 41 00 00 80 40
FC_autoM0:
  .bytes 31 32 33 34 23 30 78 00
FC_autoB0:
  .bytes 30 00
FieldFollowData:
  .follow_data 1.5 0 2 2 8
)";

// The second function's name is the first one's with _CardGame added, which is how the card game
// test expects it to be found.
const char* const kTalkSource = R"(
.script tk_abcd
.function TK_Abcd
.function TK_Abcd_CardGame
TK_Abcd:
  end
TK_Abcd_CardGame:
  end
)";

// AniCommon is missing from chr_ani, so finding it there or not shows whether the fallback was
// used.
const char* const kCommonSource = R"(
.script common
.function AniCommon
AniCommon:
  wait 1000
  end
)";

// Puts assembled scripts where the loader looks for them. A test loads what it needs itself, and
// the common script stays out until loadCommon is called, so that a missing function can be seen
// first.
class CharScriptTest : public CharTest::CharWorkTest {
protected:
    void SetUp() override {
        CharWorkTest::SetUp();
        m_scratch = std::make_unique<TestSupport::ScratchRoot>("char_scripts");
        KX3Script::CommonInit();
        write("data/scripts/ani/dat/chr_ani.dat", kCharScriptsAniSource);
        write("data/scripts/ani/dat/common.dat", kCommonSource);
        write("data/scripts/talk/dat/tk_abcd.dat", kTalkSource);
    }
    // The characters go before the common script, because their threads may still be running in
    // it. The scratch folder goes after the scripts that were loaded from it.
    void TearDown() override {
        m_characters.clear();
        m_common.reset();
        Script::resetFunctionWorks();
        m_scratch.reset();
        CharWorkTest::TearDown();
    }
    // Assembles the source in memory and stores it under the scratch root, at the same relative
    // path that is loaded later.
    void write(const std::string& path, const std::string& source) {
        ScriptTool::Bytes bytes;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(source, bytes, &error)) << error;
        const std::filesystem::path full = m_scratch->path() / path;
        std::filesystem::create_directories(full.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(full.string(), bytes));
    }
    // m_common owns the script and the world gets a plain pointer, so the script has to outlive
    // the characters that use it.
    void loadCommon() {
        m_common = std::make_unique<KX3Script>();
        ASSERT_NE(Script::Load(m_common.get(), "data/scripts/ani/dat/common.dat", 1, true), nullptr);
        m_charWorld->m_commonScript = m_common.get();
    }

    std::unique_ptr<TestSupport::ScratchRoot> m_scratch;
    std::unique_ptr<KX3Script> m_common;
};

TEST_F(CharScriptTest, LoadingRunsTheSetUpFunctions) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    KX3Script* script = character->getAniScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getVar(0), 11) << "PreInit";
    EXPECT_EQ(script->getVar(1), 22) << "Init";
    // Loading also ties the character's thread to its id.
    EXPECT_EQ(character->getThread(0).m_chrId, 8);

    // A name under five characters loads nothing and keeps the old image.
    EXPECT_FALSE(character->loadAniScript("abcd", false, false));
    // AniWalk can still be found, so the refused name did not disturb the script already loaded.
    EXPECT_TRUE(character->hasAniFunction("AniWalk"));
    EXPECT_FALSE(character->loadAniScript("missing_ani", false, false));
}

TEST_F(CharScriptTest, PlayAniStartsRestartsAndFallsBack) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    KX3Script* script = character->getAniScript();
    // The function runs up to its first wait inside play_ani, which is why variable 2 is set
    // without a thread update.
    ASSERT_TRUE(character->play_ani(0, "AniWait", true, false, true, -1.0f, -1.0f, 0.5f, 3));
    EXPECT_TRUE(character->isAniFunctionRunning(0, "AniWait"));
    EXPECT_EQ(script->getVar(2), 1);
    const ScriptScnThread& thread = character->getThread(0);
    EXPECT_EQ(thread.m_speed, 0.0f) << "a negative speed stores 0";
    EXPECT_EQ(thread.m_callArgument, 3);
    EXPECT_FLOAT_EQ(thread.m_startTime, 0.5f);

    // Cleared so that a restart would show by setting it to 1 again.
    script->setVar(2, 0);
    EXPECT_TRUE(character->play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0));
    EXPECT_EQ(script->getVar(2), 0) << "the same function is not restarted";
    // The fourth argument is the one that differs from the call above: true restarts a function
    // that is already running.
    EXPECT_TRUE(character->play_ani(0, "AniWait", true, true, true, -1.0f, 1.0f, 0.0f, 0));
    EXPECT_EQ(script->getVar(2), 1) << "unless asked";

    EXPECT_FALSE(character->play_ani(4, "AniWait", true, true, true, -1.0f, 1.0f, 0.0f, 0)) << "thread 4";
    // Neither the character's script nor a common one has this function yet, so the call fails and
    // is logged with id, name and script.
    EXPECT_FALSE(character->play_ani(1, "AniCommon", true, true, true, -1.0f, 1.0f, 0.0f, 0));
    EXPECT_TRUE(m_log.contains(1, "play_ani(8:Estelle, AniCommon): function is not found. (chr_ani)\n"));
    loadCommon();
    EXPECT_TRUE(character->play_ani(1, "AniCommon", true, true, true, -1.0f, 1.0f, 0.0f, 0)) << "the common script";
    EXPECT_TRUE(character->isScriptThreadRunning(1));
    EXPECT_FALSE(character->hasAniFunction("AniCommon")) << "the common script is not the character's";
}

TEST_F(CharScriptTest, CallAniFunctionRunsToTheFirstYieldAndDropsItsThread) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    KX3Script* script = character->getAniScript();
    EXPECT_TRUE(character->callAniFunction("Yielding", 0));
    EXPECT_EQ(script->getVar(4), 1);
    // One unit of time would carry a live thread past its wait and set variable 5. It stays 0, so
    // the thread was not kept.
    character->updateScriptThreads(1.0f);
    EXPECT_EQ(script->getVar(5), 0) << "what was left after the yield is dropped";
    EXPECT_FALSE(character->isScriptThreadRunning(-1));
    EXPECT_FALSE(character->callAniFunction("NoSuchFunction", 0));
}

TEST_F(CharScriptTest, MovesPlayTheirAnimationsAndRememberTheLast) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    // kFlagRememberAni makes the move store the name of the animation it plays, and the flags have
    // to be set before the move starts.
    character->setFlags(CharWork::kFlagNoGroundSnap | CharWork::kFlagRememberAni, false);
    character->moveTo(Zizuz::Math::Vector3(0, 0, 20), 1.0f, 1, 0, 0, -1, 0, 0);
    EXPECT_TRUE(character->isAniFunctionRunning(0, "AniWalk"));
    EXPECT_STREQ(character->m_rememberedAniName, "AniWalk");
    // Pausing switches to state 24 and the wait animation, resuming to state 21 and the walk
    // again.
    character->pauseMove();
    EXPECT_EQ(character->getActionState(), 24);
    EXPECT_TRUE(character->isAniFunctionRunning(0, "AniWait"));
    character->resumeMoveCommand();
    EXPECT_EQ(character->getActionState(), 21);
    EXPECT_TRUE(character->isAniFunctionRunning(0, "AniWalk"));
}

TEST_F(CharScriptTest, AMonsterNoticesThePlayerInsideItsCone) {
    CharWork* monster = makeCharacter(300);
    CharWork* player = makeCharacter(0);
    ASSERT_TRUE(monster && player);
    ASSERT_TRUE(monster->loadAniScript("chr_ani", false, false));
    CharWork::MonsterData data;
    ASSERT_TRUE(monster->readMonsterData(data));
    // The expected cases below follow from these two numbers: a reach of 8, and a cone of 90
    // degrees that opens 45 to either side of straight ahead.
    EXPECT_EQ(data.m_noticeDistance, 8);
    EXPECT_EQ(data.m_noticeAngle, 90);
    EXPECT_FLOAT_EQ(data.m_runSpeed, 4.0f);
    monster->m_characterRole = CharWork::kRoleMonster;
    m_charWorld->m_floor = -1e6f;  // nothing on the sight line either
    struct Case {
        float degrees;
        float distance;
        bool noticed;
    };
    // 30 degrees lies inside the half cone of 45 on either side and 50 lies outside it. Straight
    // ahead at 8.5 is within the cone but beyond the reach of 8.
    const Case cases[] = {{30.0f, 5.0f, true}, {50.0f, 5.0f, false}, {-30.0f, 5.0f, true}, {0.0f, 8.5f, false}};
    for (const Case& c : cases) {
        // A notice changes both the action and the target, so they are put back before each case;
        // a target left over would be chased instead of alerting.
        monster->changeAction(1, 1);
        monster->m_followTargetId = CharWork::kNoId;
        const float a = c.degrees * 0.017453292f;
        // Angle 0 points along z: 30 degrees at distance 5 gives x = 2.5 and z = 4.33.
        player->setPosition(Zizuz::Math::Vector3(std::sin(a) * c.distance, 0, std::cos(a) * c.distance));
        CharWork* seen = monster->noticeCheck(player, true);
        EXPECT_EQ(seen != nullptr, c.noticed) << c.degrees << " at " << c.distance;
        if (c.noticed) {
            EXPECT_EQ(monster->m_actionId, 5) << "the first notice alerts";
            // 0 is the player's id here, not an empty value; no target is kNoId.
            EXPECT_EQ(monster->m_followTargetId, 0);
        }
    }
    // A known target is chased; an outclassing level is not checked here.
    monster->changeAction(1, 1);
    monster->m_followTargetId = 0;
    player->setPosition(Zizuz::Math::Vector3(0, 0, 3));
    EXPECT_NE(monster->noticeCheck(player, true), nullptr);
    EXPECT_EQ(monster->m_actionId, 3);
    // While the field blocks encounters nothing is noticed, even a target
    // whose own action ended.
    m_charWorld->m_encountersBlocked = true;
    monster->changeAction(1, 1);
    // The mark is used up even though nothing is noticed: it is back at 0 while the action stays
    // 1.
    monster->m_actionDone = 1;
    EXPECT_EQ(monster->noticeCheck(player, true), nullptr) << "encounters blocked";
    EXPECT_EQ(monster->m_actionId, 1);
    EXPECT_EQ(monster->m_actionDone, 0);
    m_charWorld->m_encountersBlocked = false;
    monster->changeAction(6, 1);
    EXPECT_EQ(monster->noticeCheck(player, true), nullptr) << "a swooning monster notices nothing";

    // While scenario flag 355 is set a monster looks all round, at least 10
    // far; one that watches keeps its own distance and cone.
    player->setPosition(Zizuz::Math::Vector3(std::sin(2.8f) * 9.5f, 0, std::cos(2.8f) * 9.5f));
    m_charWorld->m_scenarioFlag = 355;
    // The second value marks a monster that watches, whose own reach and cone then rule the player
    // out.
    for (std::uint32_t flags2 : {0u, 0x40000000u}) {
        monster->changeAction(1, 1);
        monster->m_followTargetId = CharWork::kNoId;
        monster->m_charFlags2 = flags2;
        EXPECT_EQ(monster->noticeCheck(player, true) != nullptr, flags2 == 0) << "behind it, 9.5 away, " << flags2;
    }
    monster->m_charFlags2 = 0;
    m_charWorld->m_scenarioFlag = 0;
    // m_followTargetId is still kNoId from the last round, so this is again a first notice.
    monster->changeAction(1, 1);
    EXPECT_EQ(monster->noticeCheck(player, true), nullptr) << "without the flag";
}

// A player 10 levels up (5 with the party's keen-eye quartz) outclasses a
// monster, which then keeps away from a known target instead of chasing it;
// strong monsters chase anyway, and ids from 64 outclass nothing.
TEST_F(CharScriptTest, AnOutclassedMonsterKeepsAwayFromAKnownPlayer) {
    CharWork* monster = makeCharacter(300);
    CharWork* player = makeCharacter(0);
    CharWork* guest = makeCharacter(64);
    ASSERT_TRUE(monster && player && guest);
    ASSERT_TRUE(monster->loadAniScript("chr_ani", false, false));
    monster->m_characterRole = CharWork::kRoleMonster;
    monster->m_combat.level = 20;
    m_charWorld->m_floor = -1e6f;
    struct Case {
        std::int32_t playerLevel;
        std::uint16_t ability;
        std::uint32_t dataFlags;
        bool outclassedWithAbility;
        std::uint16_t action;
    };
    // The monster is level 20, so the limit is 30, or 25 with ability 356: 29 and 24 are one short
    // of it. Action 9 keeps away and action 3 chases. In the last two cases the player outclasses
    // the monster, but either data flag makes it chase all the same.
    const Case cases[] = {
        {29, 0, 0, false, 3},       {30, 0, 0, true, 9},   {25, 0, 0, false, 3},
        {25, 356, 0, true, 9},      {24, 356, 0, false, 3}, {40, 0, 0x1000, true, 3},
        {40, 0, 0x80000, true, 3},
    };
    for (const Case& c : cases) {
        m_charWorld->m_levels[0] = c.playerLevel;
        m_charWorld->m_partyAbility = c.ability;
        monster->m_charDataFlags = c.dataFlags;
        EXPECT_EQ(monster->isOutclassed(player, true), c.outclassedWithAbility) << c.playerLevel << "/" << c.ability;
        // With false the party's ability is left out, so the plain limit of 30 holds in every
        // case.
        EXPECT_EQ(monster->isOutclassed(player, false), c.playerLevel >= 30) << c.playerLevel;
        monster->changeAction(1, 1);
        // The target is already known, so the outcome is a chase or a retreat rather than an
        // alert.
        monster->m_followTargetId = 0;
        player->setPosition(Zizuz::Math::Vector3(0, 0, 3));
        ASSERT_NE(monster->noticeCheck(player, true), nullptr);
        EXPECT_EQ(monster->m_actionId, c.action) << c.playerLevel << "/" << c.ability << "/" << c.dataFlags;
    }
    // Level 99 would outclass a level 20 monster many times over, so the refusal must come from
    // the id.
    m_charWorld->m_levels[64] = 99;
    EXPECT_FALSE(monster->isOutclassed(guest, true)) << "not a party id";
    EXPECT_FALSE(monster->isOutclassed(nullptr, true));
}

// A rider passes most monsters unnoticed: only those that hunt riders
// (data flags 0x81000 or 0x40000000) or watch (second word 0x40000000) see
// one; the 0x81000 kinds then watch a known target instead of chasing it.
TEST_F(CharScriptTest, ARiderIsNoticedOnlyByTheKindsThatHuntRiders) {
    CharWork* monster = makeCharacter(300);
    CharWork* player = makeCharacter(0);
    ASSERT_TRUE(monster && player);
    ASSERT_TRUE(monster->loadAniScript("chr_ani", false, false));
    monster->m_characterRole = CharWork::kRoleMonster;
    m_charWorld->m_floor = -1e6f;
    struct Case {
        bool riding;
        std::uint32_t dataFlags;
        std::uint32_t flags2;
        bool known;
        std::int32_t action;  // -1: not noticed
    };
    // A known target on foot is chased, action 3. A rider without matching flags goes unnoticed,
    // known or not. 0x1000 and 0x80000 are the two bits of 0x81000 and either is enough: action 5
    // for a new target, 11 for a known one. 0x40000000 chases a rider when it stands in the data
    // flags and watches it when it stands in the second word.
    const Case cases[] = {
        {false, 0, 0, true, 3},          {true, 0, 0, true, -1},          {true, 0, 0, false, -1},
        {true, 0x1000, 0, false, 5},     {true, 0x80000, 0, true, 11},    {true, 0x40000000, 0, true, 3},
        {true, 0, 0x40000000, true, 11}, {false, 0x81000, 0, true, 3},
    };
    for (const Case& c : cases) {
        m_charWorld->m_riding = c.riding;
        monster->m_charDataFlags = c.dataFlags;
        monster->m_charFlags2 = c.flags2;
        monster->changeAction(1, 1);
        monster->m_followTargetId = c.known ? player->getId() : CharWork::kNoId;
        player->setPosition(Zizuz::Math::Vector3(0, 0, 3));
        const CharWork* seen = monster->noticeCheck(player, true);
        const std::string what = std::string(c.riding ? "riding" : "on foot") + " data " +
                                 std::to_string(c.dataFlags) + " flags2 " + std::to_string(c.flags2);
        EXPECT_EQ(seen != nullptr, c.action >= 0) << what;
        // When nothing is noticed the monster has to stay in action 1, which it was given above.
        EXPECT_EQ(static_cast<std::int32_t>(monster->m_actionId), c.action >= 0 ? c.action : 1) << what;
    }
}

TEST_F(CharScriptTest, WithoutMonsterDataOnlyTheNarrowDefaultsNotice) {
    loadCommon();
    CharWork* monster = makeCharacter(300);
    CharWork* player = makeCharacter(0);
    ASSERT_TRUE(monster && player);
    // The common script serves as the monster's own here because it has no FieldMonsterData
    // function.
    ASSERT_TRUE(monster->loadAniScript("common", false, false));
    CharWork::MonsterData data;
    EXPECT_FALSE(monster->readMonsterData(data));
    monster->m_characterRole = CharWork::kRoleMonster;
    m_charWorld->m_floor = -1e6f;
    monster->changeAction(1, 1);
    // One unit straight ahead is as easy to see as can be, and it still fails without data.
    player->setPosition(Zizuz::Math::Vector3(0, 0, 1));
    EXPECT_EQ(monster->noticeCheck(player, true), nullptr) << "a cone of 0 sees nothing";
    // A finished action lets one check skip distance and cone. The check takes the mark back to 0,
    // so the next one is strict again.
    monster->m_actionDone = 1;
    EXPECT_NE(monster->noticeCheck(player, true), nullptr) << "after its own action ended, distance and cone pass";
    EXPECT_EQ(monster->m_actionDone, 0);
}

// step gives a pose when it is time for the next one and a negative number otherwise. The pattern
// is four poses, and #10x makes it run ten times in all, hence 40 poses.
TEST_F(CharScriptTest, AFacePatternStepsLoopsAndHoldsItsLastPose) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    character->face_chr_anime(2, "0123#10x", 0.1f, 1);
    std::vector<float> poses;
    for (int frame = 0; frame < 80; ++frame) {
        // A little more than the step time of 0.1, so that rounding does not make a step come one
        // call late. The 80 calls are twice what the pattern needs, so the second half shows that
        // it has stopped.
        const float pose = character->m_faceParts[2].step(0.1001f);
        if (pose >= 0.0f) {
            poses.push_back(pose);
        }
    }
    ASSERT_EQ(poses.size(), 40u) << "0 1 2 3, ten times in all";
    for (std::size_t n = 0; n < poses.size(); ++n) {
        EXPECT_EQ(poses[n], static_cast<float>(n % 4)) << n;
    }
    EXPECT_EQ(character->m_faceParts[2].value, 3.0f) << "then holds 3";
    // A negative elapsed time marks a pattern that has ended and holds its pose.
    EXPECT_LT(character->m_faceParts[2].elapsed, 0.0f);

    // #50s sets the speed to half and is taken in the same step as the pose 0 after it. Each 0.1 s
    // then counts as half a step, so the second call gives nothing and the third gives A, pose 10.
    character->face_chr_anime(0, "#50s0A", 0.1f, 1);
    FacePart& eyes = character->m_faceParts[0];
    EXPECT_EQ(eyes.step(0.1f), 0.0f) << "a setting does not end the step";
    EXPECT_FLOAT_EQ(eyes.speed, 0.5f);
    EXPECT_EQ(eyes.step(0.1f), -1.0f) << "half speed: one step every 0.2 s";
    EXPECT_EQ(eyes.step(0.1f), 10.0f) << "capital letters are poses 10 and up";
    // 300 characters do not fit. The pattern ends up empty rather than cut short, so no half of it
    // is played.
    character->face_chr_anime(1, std::string(300, '1').c_str(), 0.1f, 1);
    EXPECT_STREQ(character->m_faceParts[1].pattern, "") << "a pattern too long is cleared";
}

TEST_F(CharScriptTest, TheMouthTalksWhileTheVoiceSoundsAndHoldsWhileItIsSilent) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    // Must come before the pattern, since the bracketed name is looked up as an FC_ function of
    // this script.
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    character->face_chr_anime(2, "0[autoM0]", 0.1f, 1);
    character->updateFace(0.1f);
    FacePart& mouth = character->m_faceParts[2];
    ASSERT_NE(mouth.fcBlock, nullptr) << "the bracket found FC_autoM0";
    EXPECT_STREQ(mouth.fcBlock, "1234#0x");

    // The test world's voice value drives the mouth: 1 sounds, 2 is a voice that is silent for
    // now, and 0 is no voice.
    m_charWorld->m_voice = 1;
    std::vector<float> sounding;
    for (int n = 0; n < 6; ++n) {
        character->updateFace(0.1001f);
        sounding.push_back(mouth.value);
    }
    // The voice alone starts the talk here; setTalking was not called.
    EXPECT_EQ(character->m_talking, 1);
    EXPECT_NE(mouth.modeFlags & FacePart::kTalkMode, 0);
    EXPECT_NE(sounding.front(), sounding.back()) << "the talk pattern runs";

    m_charWorld->m_voice = 2;
    character->updateFace(0.1001f);
    const float held = mouth.value;
    for (int n = 0; n < 5; ++n) {
        character->updateFace(0.1001f);
        EXPECT_EQ(mouth.value, held) << "silent: the mouth holds";
    }
    // With the voice gone the talk itself ends and the mode flags are cleared, unlike in the
    // silence before, where the mouth just held.
    m_charWorld->m_voice = 0;
    character->updateFace(0.1001f);
    EXPECT_EQ(character->m_talking, 0);
    EXPECT_EQ(mouth.modeFlags, 0);
}

// Switching a face part off takes its slots' weight away at once and shows
// the part again when it comes back; a part already as asked is left alone.
TEST_F(CharScriptTest, FacePartSwitchesTakeTheirSlots) {
    CharWork* character = makeCharacter(8, 1.8f, 0.4f, true, 8);
    ASSERT_NE(character, nullptr);
    struct Case {
        std::uint32_t index;
        std::vector<std::uint32_t> parts;
        std::vector<std::uint32_t> slots;
    };
    // Index 0 switches parts 0 and 1 together, with slots 4 and 5. Index 2 has one slot, 3, and
    // index 3 has two, 6 and 7. Indexes 1 and 4 switch nothing, so everything must keep its
    // starting value.
    const Case cases[] = {{0, {0, 1}, {4, 5}}, {2, {2}, {3}}, {3, {3}, {6, 7}}, {1, {}, {}}, {4, {}, {}}};
    for (const Case& c : cases) {
        for (std::uint32_t slot = 3; slot < 8; ++slot) {
            character->setSlotBlendWeight(slot, 0.5f, 0.0f, 0);
        }
        for (float& shown : character->m_faceShown) {
            // A value that no switch writes, so that a part that was touched, and shows -1, stands
            // out from one left alone.
            shown = 7.0f;
        }
        character->setFacePartEnabled(c.index, false);
        for (std::uint32_t part = 0; part < CharWork::kFacePartCount; ++part) {
            const bool switched = std::find(c.parts.begin(), c.parts.end(), part) != c.parts.end();
            EXPECT_EQ(character->m_faceParts[part].enabled, switched ? 0 : 1) << c.index << " part " << part;
            EXPECT_FLOAT_EQ(character->m_faceParts[part].weight, switched ? 0.0f : 1.0f) << c.index;
            EXPECT_FLOAT_EQ(character->m_faceShown[part], switched ? -1.0f : 7.0f) << c.index << " part " << part;
        }
        for (std::uint32_t slot = 3; slot < 8; ++slot) {
            const bool switched = std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end();
            EXPECT_FLOAT_EQ(character->getSlotBlendWeight(slot), switched ? 0.0f : 0.5f) << c.index << " slot " << slot;
        }
        character->setFacePartEnabled(c.index, true);
        for (std::uint32_t slot : c.slots) {
            // Switching on gives the slots full weight, not the 0.5 they had before they were
            // switched off.
            EXPECT_FLOAT_EQ(character->getSlotBlendWeight(slot), 1.0f) << c.index;
        }
        // Enabled again: a second enable changes nothing.
        character->setSlotBlendWeight(4, 0.25f, 0.0f, 0);
        character->setFacePartEnabled(0, true);
        EXPECT_FLOAT_EQ(character->getSlotBlendWeight(4), 0.25f);
    }
    // A pattern started on a part that is off weighs 1000000 until it is on.
    character->setFacePart("disable", 2);
    character->setFacePart("5", 2);
    EXPECT_FLOAT_EQ(character->m_faceParts[2].weight, 1000000.0f);
}

// The script's five texts in the order E, e, M, B, H; a mouth text ends the
// talk; "def" plays the part's default.
TEST_F(CharScriptTest, FaceTextsSetTheirPartsAndAMouthTextEndsTheTalk) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    character->face_chr_anime(2, "0[autoM0]", 0.1f, 1);
    character->updateFace(0.1f);
    character->setTalking(true);
    ASSERT_EQ(character->m_talking, 1);
    // The five places are parts 0 to 4. The mouth is the third; its text is empty here, which asks
    // for no change.
    const char* const keep[5] = {"1", nullptr, "", "disable", "def"};
    character->setFaceParts(keep);
    EXPECT_EQ(character->m_talking, 1) << "an empty mouth text keeps the talk";
    EXPECT_STREQ(character->m_faceParts[0].pattern, "1");
    EXPECT_EQ(character->m_faceParts[3].enabled, 0);
    EXPECT_STREQ(character->m_faceParts[4].pattern, "0") << "the face texture's default";
    // Only the mouth has a text this time, and that is enough to end the talk.
    const char* const talk[5] = {nullptr, nullptr, "2", nullptr, nullptr};
    character->setFaceParts(talk);
    EXPECT_EQ(character->m_talking, 0);
    EXPECT_STREQ(character->m_faceParts[2].pattern, "2");
    // The second text becomes part 1's default, while the empty first one does not blank the
    // default name of part 0.
    const char* const defaults[5] = {"", "9", nullptr, "", ""};
    character->setFaceDefaults(defaults);
    EXPECT_STREQ(character->m_facePatternNames[1], "9");
    EXPECT_STREQ(character->m_facePatternNames[0], "0[autoE0]");
}

// The eyeballs: a pose of their pattern turns the eyes (3 to the right, 0
// straight ahead, from the neutral slot 7); with their automatic pattern
// they follow the look, blended in from the pattern.
TEST_F(CharScriptTest, TheEyeballsFollowTheirPoseOrTheLook) {
    CharWork* character = makeCharacter(8, 1.8f, 0.4f, true, 8);
    ASSERT_NE(character, nullptr);
    // 40 degrees in radians, the turn that pose 3 stands for.
    constexpr float kForty = 0.6981317f;
    // "," makes the pose jump: the slots change at once.
    character->face_chr_anime(3, "3,", 0.1f, 1);
    character->updateFace(0.1f);
    EXPECT_FLOAT_EQ(character->m_patternEyeAngles.getY(), kForty);
    EXPECT_FLOAT_EQ(character->m_patternEyeAngles.getX(), 0.0f);
    // The two eyeball slots share the weight: turned eyes have 1 on slot 6 and 0 on slot 7, and
    // straight ones have 1 on slot 7.
    EXPECT_FLOAT_EQ(character->getSlotBlendWeight(6), 1.0f) << "turned: the posed slot";
    EXPECT_FLOAT_EQ(character->getSlotBlendWeight(7), 0.0f);
    character->face_chr_anime(3, "0,", 0.1f, 1);
    character->updateFace(0.1f);
    EXPECT_FLOAT_EQ(character->m_patternEyeAngles.getY(), 0.0f);
    EXPECT_FLOAT_EQ(character->getSlotBlendWeight(7), 1.0f) << "straight: the neutral slot";

    // The automatic pattern's block comes from the character's ani script.
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    character->face_chr_anime(3, "[autoB0]", 0.1f, 1);
    character->updateFace(0.1f);
    ASSERT_NE(character->m_faceParts[3].fcBlock, nullptr);
    EXPECT_EQ(character->m_eyeScriptActive, 1);
    // The blend is 1 for the pattern and 0 for the look, and after one update it is already on its
    // way down.
    EXPECT_LT(character->m_eyeLookBlend.current, 1.0f) << "the look blends in";
    // Ten more updates, one second in all, are enough for the blend to arrive at 0.
    for (int n = 0; n < 10; ++n) {
        character->updateFace(0.1f);
    }
    EXPECT_FLOAT_EQ(character->m_eyeLookBlend.current, 0.0f);
    // The look 40 degrees to the right: the eyeball pose of "right".
    character->m_eyeAngles = Vector3(0.0f, kForty, 0.0f);
    character->updateFace(0.1f);
    EXPECT_FLOAT_EQ(character->m_faceShown[3], 3.0f);
    EXPECT_FLOAT_EQ(character->m_faceNeutralShown, 0.0f) << "40 degrees off: nothing of the neutral pose";
    // A pattern without the bracket takes the eyes back, and this way round the blend jumps to 1
    // instead of easing.
    character->face_chr_anime(3, "1", 0.1f, 1);
    character->updateFace(0.1f);
    EXPECT_EQ(character->m_eyeScriptActive, 0);
    EXPECT_FLOAT_EQ(character->m_eyeLookBlend.current, 1.0f) << "back to the pattern at once";
}

TEST_F(CharScriptTest, TheTalkScriptAndItsCardGameFunction) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    character->loadTalkScript("abc");
    EXPECT_EQ(character->getTalkScript(), nullptr) << "three characters load nothing";
    character->loadTalkScript("tk_abcd");
    KX3Script* talk = character->getTalkScript();
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(talk->hasFunction("TK_Abcd"));
    // A talk script that is already there is not replaced; releaseTalkScript has to come first, as
    // it does further down.
    character->loadTalkScript("tk_other");
    EXPECT_EQ(character->getTalkScript(), talk) << "the first talk script stays";

    character->setTalkFunctionName("TK_Abcd");
    // Adds _CardGame to the talk function's name and keeps the result because the talk script has
    // such a function.
    character->selectCardGameTalkFunction(true);
    EXPECT_STREQ(character->getCardGameTalkFunctionName(), "TK_Abcd_CardGame");
    EXPECT_TRUE(character->hasCardGameTalkFunction());
    // The name chosen before has to be cleared, not just left unused, when the role rules the card
    // game out.
    character->m_characterRole = 3;
    character->selectCardGameTalkFunction(true);
    EXPECT_STREQ(character->getCardGameTalkFunctionName(), "") << "role 3 never has one";
    EXPECT_FALSE(character->hasCardGameTalkFunction());

    character->releaseTalkScript();
    EXPECT_EQ(character->getTalkScript(), nullptr);
    character->loadTalkScript("tk_missing");
    // A talk script pointer that is not null therefore does not mean a script was loaded; m_image
    // tells.
    ASSERT_NE(character->getTalkScript(), nullptr) << "a missing file leaves an empty script";
    EXPECT_EQ(character->getTalkScript()->m_image, nullptr);
}

TEST_F(CharScriptTest, TheNameOfTheRunningFunctionAndTheFixedCalls) {
    CharWork* character = makeCharacter(8);
    ASSERT_NE(character, nullptr);
    ASSERT_TRUE(character->loadAniScript("chr_ani", false, false));
    // With nothing running, and for a thread that does not exist, the name is an empty string and
    // not null, so it can be compared directly.
    EXPECT_STREQ(character->getCurrentAniFunctionName(0), "");
    EXPECT_STREQ(character->getCurrentAniFunctionName(4), "");
    ASSERT_TRUE(character->play_ani(0, "AniWait", true, false, true, -1.0f, 1.0f, 0.0f, 0));
    EXPECT_STREQ(character->getCurrentAniFunctionName(0), "AniWait");
    EXPECT_FALSE(character->callAniCvInit(true)) << "the script has no AniCvInit";
    // The gathering mark must be off after the call, even though no function was found to run.
    EXPECT_EQ(character->m_gatherAssetsOnly, 0);
    EXPECT_FALSE(character->callAniFieldAttackRelease());
}

TEST_F(CharScriptTest, AMonsterDecidesWaitsWandersAndSwoons) {
    CharWork* monster = makeCharacter(20);
    ASSERT_NE(monster, nullptr);
    ASSERT_TRUE(monster->loadAniScript("chr_ani", false, false));
    monster->m_characterRole = CharWork::kRoleMonster;
    const float dt = 1.0f / 30.0f;
    // Deciding ends in a wait or a wander; a wait ends in deciding again.
    monster->monsterUpdate(nullptr, dt);
    ASSERT_TRUE(monster->m_actionId == 1 || monster->m_actionId == 2) << monster->m_actionId;
    monster->changeAction(1, 1);
    // 0.05 lasts for one step of 0.033 but not for two, so the first update starts the wait and
    // the second ends it.
    monster->m_actionTimer = 0.05f;
    monster->monsterUpdate(nullptr, dt);
    EXPECT_TRUE(monster->isAniFunctionRunning(0, "AniWait"));
    EXPECT_EQ(monster->m_moveSpeed, 0.0f);
    monster->monsterUpdate(nullptr, dt);
    EXPECT_EQ(monster->m_actionId, 0) << "the wait ran out";

    // Walls all round: after four tries the wander goal is where it stands.
    m_charWorld->m_floor = 0.5f;
    // Away from the origin, so that a goal where it stands cannot be mistaken for its home.
    monster->setPosition(Vector3(1.0f, 0.0f, 2.0f));
    monster->changeAction(2, 1);
    monster->monsterUpdate(nullptr, dt);
    EXPECT_EQ(monster->m_wanderGoal.getX(), 1.0f);
    EXPECT_EQ(monster->m_wanderGoal.getZ(), 2.0f);
    EXPECT_TRUE(monster->isAniFunctionRunning(0, "AniWalk"));
    monster->monsterUpdate(nullptr, dt);
    // The way to such a goal has length 0, and dividing by that would give a position that is not
    // a number, which the check below looks for.
    EXPECT_EQ(monster->m_actionId, 0) << "a goal it stands on is reached at once";
    EXPECT_EQ(monster->m_pendingActionId, 1);
    EXPECT_FALSE(std::isnan(monster->getPosition().getX()));
    // The plane goes back below the ground so that goals are free again.
    m_charWorld->m_floor = -2.0f;
    const Vector3 goal = monster->pickWanderGoal();
    EXPECT_LE(Zizuz::Math::length(goal - Vector3(0, 0, 0)), monster->m_wanderRadius) << "around home";

    // A swoon shows its balloon for its time, then decides again.
    monster->m_swoonTime = 0.1f;
    // The wander left 1 waiting as the next action; it is cleared so that it does not mix into the
    // swoon.
    monster->m_pendingActionId = 0;
    monster->changeAction(6, 1);
    EXPECT_EQ(monster->m_actionId, 6);
    monster->monsterUpdate(nullptr, dt);
    ASSERT_NE(monster->getPopup(), nullptr);
    EXPECT_EQ(monster->getPopup()->getKind(), CharWork::kSwoonPopup);
    EXPECT_FLOAT_EQ(monster->getPopup()->getScale(), 2.0f);
    // With the update above this makes six steps, 0.2 seconds, twice the swoon's time.
    for (int frame = 0; frame < 5; ++frame) {
        monster->monsterUpdate(nullptr, dt);
    }
    // Deciding may already have led on to a wait or a wander, so the check is just that the swoon
    // is over.
    EXPECT_NE(monster->m_actionId, 6);

    // Damage waits for the knock-back to end.
    monster->changeAction(7, 1);
    // The velocity is set by hand and is still there after six updates, so the action must not end
    // on time alone.
    monster->m_pushVelocity = Vector3(1.0f, 0.0f, 0.0f);
    for (int frame = 0; frame < 6; ++frame) {
        monster->monsterUpdate(nullptr, dt);
    }
    EXPECT_EQ(monster->m_actionId, 7);
    monster->m_pushVelocity = Vector3(0.0f, 0.0f, 0.0f);
    monster->monsterUpdate(nullptr, dt);
    EXPECT_EQ(monster->m_actionId, 0);
    // The action is marked as finished, the mark that lets the next notice check skip distance and
    // cone.
    EXPECT_EQ(monster->m_actionDone, 1);

    // A paused field or a suspended monster does nothing.
    monster->changeAction(1, 1);
    monster->m_charFlags2 = 0x2;
    // A timer that has run out would end the wait in the next update, so staying in action 1 shows
    // that the update did nothing.
    monster->m_actionTimer = -1.0f;
    monster->monsterUpdate(nullptr, dt);
    EXPECT_EQ(monster->m_actionId, 1);
}

TEST_F(CharScriptTest, AMonsterKeepsAwayUntilThePlayerIsFar) {
    CharWork* monster = makeCharacter(20);
    CharWork* player = makeCharacter(0);
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(monster->loadAniScript("chr_ani", false, false));
    monster->m_characterRole = CharWork::kRoleMonster;
    // The monster stands at the origin, so away from this player is along +z, and the goal lies 5
    // in that direction from the monster's own place.
    player->setPosition(Vector3(0.0f, 0.0f, -3.0f));
    monster->changeAction(9, 1);
    monster->m_followTargetId = 0;
    monster->monsterUpdate(player, 1.0f / 30.0f);
    EXPECT_EQ(monster->m_actionId, 9);
    EXPECT_NEAR(monster->m_moveTarget.getZ(), 5.0f, 1e-4f) << "five units away from the player";
    ASSERT_NE(monster->getPopup(), nullptr);
    EXPECT_EQ(monster->getPopup()->getKind(), 16);
    // At 20 the player is far enough. The monster waits, action 1, with action 10 set to follow.
    player->setPosition(Vector3(0.0f, 0.0f, -20.0f));
    monster->monsterUpdate(player, 1.0f / 30.0f);
    EXPECT_EQ(monster->m_actionId, 1);
    EXPECT_EQ(monster->m_pendingActionId, 10) << "then home";
}

TEST_F(CharScriptTest, AFieldAttackerFollowsItsSlotTurnsToItsTargetAndEnds) {
    CharWork* attacker = makeCharacter(30);
    CharWork* player = makeCharacter(0);
    ASSERT_NE(attacker, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(attacker->loadAniScript("chr_ani", false, false));
    CharWork::FollowData follow;
    ASSERT_TRUE(attacker->readFollowData(follow));
    // These come from the script's .follow_data line: a slot 1.5 from the player and a snap
    // distance of 8.
    EXPECT_FLOAT_EQ(follow.m_keepDistance, 1.5f);
    EXPECT_FLOAT_EQ(follow.m_snapDistance, 8.0f);
    attacker->m_characterRole = 5;
    // Flag 0x10 marks the player as taking part in the attack. Without it the attacker would end
    // at once, as the last step shows.
    player->setFlags(0x10, false);
    const float dt = 1.0f / 30.0f;

    // Following: toward the slot 1.5 ahead of the player's facing.
    player->setPosition(Vector3(0.0f, 0.0f, 4.0f));
    attacker->changeAction(3, 1);
    attacker->m_followTargetId = 0;
    attacker->attackerUpdate(player, dt);
    attacker->attackerUpdate(player, dt);
    EXPECT_GT(attacker->m_moveSpeed, 0.0f);
    EXPECT_GT(attacker->getPosition().getZ(), 0.0f) << "it moved toward the slot";
    EXPECT_EQ(attacker->m_actionId, 3);

    // Waiting (the player too near to be noticed): the player behind it
    // starts a turn; three seconds end the attack.
    attacker->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    // One unit behind an attacker that looks along +z.
    player->setPosition(Vector3(0.0f, 0.0f, -1.0f));
    attacker->changeAction(1, 1);
    attacker->attackerUpdate(player, dt);
    EXPECT_EQ(attacker->m_actionStep, 1) << "outside the 60 degree cone";
    // 100 steps of 1/30 are 3.3 seconds, just past the three that end the attack with action 103.
    for (int frame = 0; frame < 100; ++frame) {
        attacker->attackerUpdate(player, dt);
    }
    EXPECT_EQ(attacker->m_actionId, 103);

    // A player out of the attack ends it at once.
    attacker->changeAction(1, 1);
    player->clearFlags(0x10, false);
    attacker->attackerUpdate(player, dt);
    EXPECT_EQ(attacker->m_actionId, 103);
}

TEST_F(CharScriptTest, AnEscortCatchesUpWithItsSlotOrJumpsThere) {
    CharWork* escort = makeCharacter(31);
    CharWork* player = makeCharacter(0);
    ASSERT_NE(escort, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(escort->loadAniScript("chr_ani", false, false));
    escort->m_characterRole = 3;
    const float dt = 1.0f / 30.0f;
    // The slot lies at z = 6.5, which is far enough to set off but within the snap distance, so
    // the escort walks.
    player->setPosition(Vector3(0.0f, 0.0f, 5.0f));
    escort->changeAction(3, 1);
    escort->m_followTargetId = 0;
    escort->followerUpdate(player, dt);
    EXPECT_EQ(escort->m_actionStep, 1) << "farther than the start distance";
    escort->followerUpdate(player, dt);
    EXPECT_GT(escort->getPosition().getZ(), 0.0f);
    EXPECT_GE(escort->m_moveSpeed, 2.0f) << "at least its walk speed";

    // Beyond the snap distance of 8 it is put on its slot, 1.5 ahead of the player.
    player->setPosition(Vector3(0.0f, 0.0f, 30.0f));
    escort->followerUpdate(player, dt);
    EXPECT_NEAR(escort->getPosition().getZ(), 31.5f, 1e-4f);
    EXPECT_EQ(escort->m_moveSpeed, 0.0f);
    // The jump leaves it in the follow action with its speed at 0; two more updates let it find
    // that it has arrived.
    escort->followerUpdate(player, dt);
    escort->followerUpdate(player, dt);
    EXPECT_EQ(escort->m_actionId, 1) << "arrived: back to waiting";
}

TEST_F(CharScriptTest, AChaseRunsOutFiveTimesAsFastBehindAWallThatLosesTheTarget) {
    CharWork* monster = makeCharacter(20);
    CharWork* player = makeCharacter(0);
    ASSERT_NE(monster, nullptr);
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(monster->loadAniScript("chr_ani", false, false));
    monster->m_characterRole = CharWork::kRoleMonster;
    monster->m_leashRadius = 0.0f;
    player->setPosition(Vector3(0.0f, 0.0f, 10.0f));
    const float dt = 1.0f / 30.0f;
    // The same chase runs twice with the same wall. Just the owner's flag differs, so a different
    // countdown can come from nothing else.
    for (const bool losesTarget : {false, true}) {
        SCOPED_TRACE(losesTarget ? "behind the wall" : "in the open");
        CollisionOwner wall;
        wall.m_flags = losesTarget ? CollisionOwner::kFlagMonsterLostTarget : 0;
        m_charWorld->m_floorRecord = &wall;
        // Rays one above the feet meet the wall's plane.
        m_charWorld->m_floor = 1.0f;
        monster->setPosition(Vector3(0.0f, 0.0f, 0.0f));
        monster->m_pendingActionId = 0;
        monster->changeAction(3, 1);
        // Two updates bring the chase timer to its full 5 seconds; the third is the first to count
        // down.
        monster->monsterUpdate(player, dt);
        monster->monsterUpdate(player, dt);
        EXPECT_FLOAT_EQ(monster->m_actionTimer, 5.0f);
        monster->monsterUpdate(player, dt);
        // In the open one step leaves 5 - 1/30 = 4.967, behind the wall 5 - 5/30 = 4.833.
        EXPECT_NEAR(monster->m_actionTimer, 5.0f - (losesTarget ? 5.0f : 1.0f) * dt, 1e-5f);
        // wall ends with this round of the loop, so the world must not keep its address.
        m_charWorld->m_floorRecord = nullptr;
    }
}

}  // namespace

namespace {

// Face textures by the end of their names, and the face materials they go
// to: an id-14 material shows priority 250 and the face value's "C" texture
// (100 + value) as its second; a missing priority or a value below -100
// leaves what it shows.
TEST_F(CharScriptTest, FaceTexturesGoByTheirNamesIntoTheFaceMaterials) {
    struct Name {
        const char* name;
        std::int32_t priority;
    };
    // The letters after the last underscore give a base and the digits are added to it: C03 is 100
    // + 3. HR has its own base of 200, apart from H with 150. Unknown letters, or none, leave just
    // the number, and an empty name is 0.
    const Name names[] = {{"FC_CHR000_E00", 50},  {"FC_CHR000_C03", 103}, {"FC_CHR000_C12", 112},
                          {"FC_CHR000_H00", 150}, {"FC_CHR000_HR00", 200}, {"FC_CHR000_F00", 250},
                          {"FC_CHR000_R00", 0},   {"FC_CHR000_X07", 7},   {"07", 7}, {"", 0}};
    for (const Name& n : names) {
        EXPECT_EQ(CharWork::faceTexturePriority(n.name), n.priority) << n.name;
    }

    CharWork* character = makeCharacter(5);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->m_gameMaterials[0].m_material, nullptr) << "the kit's materials have no face id";
    // A face material of id 14, as the table holds one.
    character->m_gameMaterials[0].m_material = m_kit.m_fixture.m_material;
    character->m_gameMaterials[0].m_id = 14.0f;
    // The character's list holds plain pointers to these three local textures, so it is emptied
    // before the test ends.
    Zizuz::PRendering::PTexture2D cheek;
    Zizuz::PRendering::PTexture2D mouth3;
    Zizuz::PRendering::PTexture2D mouth4;
    for (const CharWork::FaceTexture& entry : {CharWork::FaceTexture{250, &cheek}, CharWork::FaceTexture{103, &mouth3},
                                               CharWork::FaceTexture{104, &mouth4}}) {
        ASSERT_EQ(character->m_faceTextures.pushBack(entry), Zizuz::ZE_RESULT_NO_ERROR);
    }
    const CharWork::GameMaterial& entry = character->m_gameMaterials[0];
    // Value 3 asks for priority 100 + 3 = 103.
    character->applyFaceMaterials(3);
    EXPECT_EQ(entry.m_diffuse, &cheek);
    EXPECT_EQ(entry.m_second, &mouth3);
    character->applyFaceMaterials(4);
    EXPECT_EQ(entry.m_second, &mouth4);
    // 109 is not in the list, and the material keeps its texture rather than losing it.
    character->applyFaceMaterials(9);
    EXPECT_EQ(entry.m_second, &mouth4) << "no texture of priority 109";
    // The low byte of -101 is 155, which read as a signed byte is -101 again; 100 - 101 is below
    // zero and names no texture.
    character->applyFaceMaterials(-101 & 0xFF);
    EXPECT_EQ(entry.m_second, &mouth4) << "below -100 no second texture is asked for";
    character->releaseFaceTextures();
    EXPECT_EQ(character->m_faceTextures.count(), 0u);
    EXPECT_EQ(character->findFaceTexture(250), nullptr);

    // A change names the set for the character and its face double alike;
    // short names, the set already shown and a gathering pass change
    // nothing, and no name with nothing worn lets the set go.
    character->m_subCharacter = new CharWork(5);
    const CharWork* face = character->m_subCharacter;
    struct Change {
        const char* name;
        bool gathering;
        const char* shown;
    };
    // The changes build on each other, so the order matters. The second differs from the set shown
    // in case alone and leaves the first spelling. FC_SET_B is asked for twice: ignored while
    // gathering, taken afterwards, which shows that the gathering pass did not remember it. The
    // null name at the end empties both characters' names.
    const Change changes[] = {{"FC_SET_A", false, "FC_SET_A"}, {"fc_set_a", false, "FC_SET_A"},
                              {"FC_S", false, "FC_SET_A"},     {"FC_SET_B", true, "FC_SET_A"},
                              {"FC_SET_B", false, "FC_SET_B"}, {nullptr, false, ""}};
    for (const Change& c : changes) {
        character->m_gatherAssetsOnly = c.gathering ? 1 : 0;
        character->changeFaceTexture(c.name);
        EXPECT_STREQ(character->m_faceTextureSetName, c.shown) << (c.name != nullptr ? c.name : "(none)");
        EXPECT_STREQ(face->m_faceTextureSetName, c.shown) << "the face double";
    }
    character->m_gatherAssetsOnly = 0;
}

}  // namespace
