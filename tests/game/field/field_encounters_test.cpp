// Encounters over a real field: battle sets written by tools/script into the
// map script, monster rows by tools/tbl; the sets drawn from a seeded random
// source, the monster bank, a strike on Bullet, and one encounter from the
// touch to the battle's end and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/app/battle_proc_base.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/field/char_work.h"
#include "game/modes/infinity/infinity.h"
#include "game/modes/infinity/infinity_run.h"
#include "game/tables/status_table.h"
#include "tests/game/app/services/physics_world_fixture.h"
#include "tests/game/field/field_app_fixture.h"
#include "tools/eff/eff_writer.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using Zizuz::Math::Vector3;
using N = std::int64_t;
using S = std::string;

// Battle set 3: monster set 1 (two sure slots, a sure slot without a
// name, a slot of rate 0 and a coin toss), monster set 2 with its levels.
// Set 5 has no monster set; 6 fills the bank past its 20; 8 is fought on
// the map itself.
constexpr const char* kMapScript = R"(.script m0100
.battleset 3 "b0100" 77 0
.monster_set 1 "mons_aaa" 100 "mons_bbb" 0 "" 50 "mons_ccc" 100 "mons_toss" 50
.monster_set 2 "mons_ddd" 100 "mons_ddd" 100 "mons_eee" 100
.monster_level 2 "mons_ddd" 150 "mons_aaa" 12
.battleset_end
.battleset 5 "" 78 0
.battleset_end
.battleset 6 "" 79 0
.monster_set 1 "mons_fff" 100 "mons_fff" 100 "mons_fff" 100 "mons_fff" 100 "mons_fff" 100 "mons_fff" 100 "mons_fff" 100 "mons_fff" 100
.monster_set 2 "mons_ggg" 100 "mons_ggg" 100 "mons_ggg" 100 "mons_ggg" 100 "mons_ggg" 100 "mons_ggg" 100 "mons_ggg" 100 "mons_ggg" 100
.monster_set 3 "mons_hhh" 100
.battleset_end
.battleset 8 "" 80 0
.monster_set 1 "mons_aaa" 100
.battleset_end
.function "Wanted" @Wanted
Wanted:
  set_wanted_monster 610 5.0 1.0 2 10.0 0.0 -4.0 90.0 5
  return
)";

constexpr const char* kEncountersSystem = R"(.script system
.function "FC_BATTLE_FADEOUT" @FadeOut
.function "FC_BATTLE_FADEIN" @FadeIn
FadeOut:
  set_work 240 [ work:240 1 + ]
  wait 100
  return
FadeIn:
  set_work 241 [ work:241 1 + ]
  return
)";

// The monster set the battle takes: work 230 (255 keeps the caller's).
constexpr const char* kSystem2 = R"(.script system2
.function "SetBattleSetting" @Set
Set:
  set_int_var 0 [ work:230 ]
  return
)";

constexpr const char* kBattleSystem = R"(.script btlsys
.function "BattleResult" @Result
.function "BattleRelease" @Release
Result:
  set_work 242 [ work:242 1 + ]
  return
Release:
  set_work 243 [ work:243 1 + ]
  return
)";

TblTool::Row monsterRow(const char* name) {
    return TblTool::schemaRow("status", {{"name", S(name)}, {"text2", S("MD_") + name}, {"text3", S("")},
                                         {"flags", S("M")}, {"chrId", N{0xFFFF}}, {"revise0", N{-1}}});
}

class Encounters : public FieldTest::FieldOnMaps {
protected:
    void writeFiles() override {
        writeScript("scripts/scena/dat/m0100.dat", kMapScript);
        writeScript("scripts/scena/dat/system.dat", kEncountersSystem);
        writeScript("scripts/scena/dat/system2.dat", kSystem2);
        writeScript("scripts/battle/dat/btlsys.dat", kBattleSystem);
        writeMap("m0100", "Ops version=1\n  MapSetting\n");
        writeMap("b0100", "Ops version=1\n  MapSetting\n");
        TblTool::Table monsters;
        for (const char* name : {"mons_aaa", "mons_bbb", "mons_toss", "mons_ddd", "mons_eee", "mons_fff", "mons_ggg",
                                 "mons_hhh"}) {
            monsters.rows.push_back(monsterRow(name));
        }
        const TblTool::Bytes bytes = TblTool::writeTable(monsters);
        writeText("data/text/dat/t_mons.tbl", std::string(bytes.begin(), bytes.end()));
        TblTool::Table horses;
        horses.rows = {TblTool::schemaRow("HorseData", {{"id", N{kHorse}}, {"slot", N{0}}, {"kind", N{0}}})};
        const TblTool::Bytes horseBytes = TblTool::writeTable(horses);
        writeText("data/text/dat/t_horse.tbl", std::string(horseBytes.begin(), horseBytes.end()));
    }
    static constexpr std::uint16_t kHorse = 700;
    void SetUp() override {
        FieldOnMaps::SetUp();
        enter("m0100", "DefaultEntry");
        ASSERT_NE(m_field->getSceneScript().m_image, nullptr);
        m_app.setWork(230, 255);
    }
    void TearDown() override {
        m_field->m_player = nullptr;
        FieldOnMaps::TearDown();
    }
    CharWork* monster(std::uint16_t id, const Vector3& at, std::initializer_list<CharWork::BattleEntry> entries) {
        CharWork* m = m_field->addCharacter(id);
        EXPECT_NE(m, nullptr);
        m->m_characterRole = CharWork::kRoleMonster;
        m->setCollisionRadius(0.5f);
        m->setPosition(at);
        for (const CharWork::BattleEntry& entry : entries) {
            m->m_battleEntries[m->m_battleEntryCount++] = entry;
        }
        return m;
    }
    CharWork* player() {
        CharWork* p = m_field->addCharacter(1);
        EXPECT_NE(p, nullptr);
        p->setCollisionRadius(0.4f);
        p->setPosition(Vector3(0, 0, 0));
        m_field->setPlayerChr(1);
        m_field->m_player = p;
        return p;
    }
    // The touched monster's battle (fought where the field stands), once it
    // runs, is ended with the code; the field is entered again.
    void fightAndReturn(CharWork* player, CharWork* monster, std::int32_t endCode) {
        BattleProcBase* battle = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(m_field->registerStrike(player, monster));
        m_field->updateContacts(1.0f / 60.0f);
        ASSERT_NE(m_field->m_pendingBattle, -1);
        for (int step = 0; step < 200 && !battle->isActive(); ++step) {
            ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        }
        ASSERT_TRUE(battle->isActive());
        battle->finish(endCode);
        m_sink.clear();
        ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        for (int step = 0; step < 200 && m_app.isMapChangeRequested(); ++step) {
            ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        }
        ASSERT_TRUE(m_sink.contains(7, "FieldMap::initField end(m0100,)"));
    }
    CharWork* partyMember(std::uint16_t id) {
        CharWork* c = m_field->addCharacter(id);
        EXPECT_NE(c, nullptr);
        c->m_characterRole = CharWork::kRolePlayerSide;
        c->setCollisionRadius(0.4f);
        (void)m_app.addPartyMember(id);
        return c;
    }
    std::vector<std::uint16_t> ids(const CharacterList& list) const {
        return std::vector<std::uint16_t>(list.m_ids, list.m_ids + list.m_count);
    }
    std::vector<std::string> drawn(std::uint32_t set) const {
        std::vector<std::string> names;
        const FieldMap::EncounterSet& s = m_field->m_encounterSets[set];
        for (std::uint32_t n = 0; n < s.monsterCount; ++n) {
            names.emplace_back(s.monsters[n]);
        }
        return names;
    }
};

TEST_F(Encounters, SetsAreDrawnFromTheBattleSetsOfTheMapScript) {
    StatusTable* status = m_app.getTables().status;
    ASSERT_NE(status, nullptr);
    std::int32_t row = -1;
    ASSERT_NE(status->findByName("mons_ddd", &row), nullptr);
    const std::uint32_t ddd = static_cast<std::uint32_t>(row);
    ASSERT_NE(status->findByName("mons_aaa", &row), nullptr);
    const std::uint32_t aaa = static_cast<std::uint32_t>(row);

    m_app.setMaxLevel(100);
    const std::uint32_t seed = 1234;
    const bool toss = randomHash(seed + 4) % 100 < 50;
    std::vector<std::string> setOne = {"mons_aaa", "mons_ccc"};
    if (toss) {
        setOne.push_back("mons_toss");
    }
    struct Case {
        const char* what;
        std::uint32_t index;
        std::int32_t battleSet;
        std::int32_t monsterSet;
        std::int32_t chosen;  // what SetBattleSetting leaves in variable 0
        std::uint16_t result;
        std::vector<std::string> monsters;
        std::uint32_t level;
        const char* line;
    };
    const Case cases[] = {
        {"the sixth set", 5, 3, 1, 255, 0xFFFF, {}, 1,
         "FieldMap::setBattle() 戦闘の設定限界数を超えています。(5 >= ENCOUNT_MAX)\n"},
        {"rates 100, 0, a coin toss; a sure slot without a name", 1, 3, 1, 255, 77, setOne, 1,
         "出現確率が0ではありませんが、出現キャラが空欄です\n"},
        {"the hook's choice replaces the set; its levels capped", 0, 3, 1, 2, 77,
         {"mons_ddd", "mons_ddd", "mons_eee"}, 6, nullptr},
        {"a battle set whose entries end at once", 0, 5, 1, 255, 0xFFFF, {}, 6,
         "該当する戦闘がありません。battleset(5) monset(1)"},
        {"a function without code", 0, 4, 1, 255, 0xFFFF, {}, 6, "該当する戦闘がありません。battleset(4) monset(1)"},
        {"beyond the function table", 0, 40, 1, 255, 0xFFFF, {}, 6, nullptr},
        {"no such battle set id", 0, -1, 1, 255, 0xFFFF, {}, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sink.clear();
        m_app.setWork(230, c.chosen);
        setRandomCounter(seed);
        EXPECT_EQ(m_field->setBattle(c.index, c.battleSet, c.monsterSet), c.result);
        if (c.line != nullptr) {
            EXPECT_TRUE(m_sink.contains(c.level, c.line));
        }
        if (c.index < FieldMap::kEncounterSetCount) {
            EXPECT_EQ(drawn(c.index), c.monsters);
        }
        if (c.result != 0xFFFF) {
            EXPECT_EQ(getRandomCounter(), seed + 8) << "one draw for each of the eight slots";
            EXPECT_STREQ(m_field->m_encounterSets[c.index].map, "b0100");
        } else if (c.index < FieldMap::kEncounterSetCount) {
            EXPECT_STREQ(m_field->m_encounterSets[c.index].map, "") << "nothing is copied from a set not there";
        }
    }
    EXPECT_EQ(status->statusRows[ddd].counter, m_app.getMaxLevel()) << "150 is above the cap";
    EXPECT_EQ(status->statusRows[aaa].counter, 12);
    m_field->clearEncounterSets();
    EXPECT_TRUE(drawn(1).empty());
    EXPECT_EQ(m_field->m_battleParticipants[0], 0xFFFF);
}

TEST_F(Encounters, TheBankHoldsEachNameAsOftenAsOneSetNamesIt) {
    monster(600, Vector3(5, 0, 5), {{3, 2}});  // ddd twice, eee
    monster(601, Vector3(5, 0, 6), {{3, 1}});  // aaa, ccc (not a monster row), toss
    monster(602, Vector3(5, 0, 7), {{3, 2}});  // ddd twice again: still two
    monster(603, Vector3(5, 0, 8), {{6, 1}});  // fff eight times
    monster(604, Vector3(5, 0, 9), {{6, 2}});  // ggg eight times: the bank is full at 20
    monster(605, Vector3(5, 0, 9), {{6, 3}});  // hhh: no id left
    monster(606, Vector3(5, 0, 9), {});        // no battles
    m_sink.clear();
    m_field->createMonsterBank();
    const char* expected[][2] = {{"MD_mons_ddd", "2500"}, {"MD_mons_ddd", "2501"}, {"MD_mons_eee", "2502"},
                                 {"MD_mons_aaa", "2503"}, {"MD_mons_toss", "2504"}, {"MD_mons_fff", "2505"},
                                 {"MD_mons_fff", "2512"}, {"MD_mons_ggg", "2513"}, {"MD_mons_ggg", "2519"}};
    for (const auto& line : expected) {
        EXPECT_TRUE(m_sink.contains(2, S("  createChara( ") + line[0] + ", id=" + line[1] + " )\n")) << line[1];
    }
    EXPECT_TRUE(m_sink.contains(1, "createMonsterBank( mons_ccc ) t_mons に見つかりません。\n"));
    EXPECT_FALSE(m_sink.contains(2, "id=2520"));
    EXPECT_FALSE(m_sink.contains(2, "MD_mons_hhh"));
}

TEST_F(Encounters, AStrikeNeedsTheMonsterInViewAndNotDefeated) {
    GameAppTest::BulletBoxes boxes(m_app);
    CharWork* p = player();
    CharWork* clear = monster(600, Vector3(0, 0, 2), {{3, 1}});
    CharWork* walled = monster(601, Vector3(3, 0, 0), {{3, 1}});
    // A wall of the strike ray's groups between the player and the second.
    boxes.addBox(btVector3(1.5f, 1, 0), btVector3(0.1f, 2, 2), 8);
    boxes.world()->updateAabbs();
    EXPECT_FALSE(m_field->registerStrike(p, walled));
    EXPECT_EQ(m_field->m_battleParticipants[0], 0xFFFF);
    EXPECT_TRUE(m_field->registerStrike(clear, p)) << "either order";
    EXPECT_EQ(m_field->m_battleParticipants[0], 600);
    clear->m_charFlags2 |= 0x2;
    EXPECT_FALSE(m_field->registerStrike(p, clear)) << "defeated";
    clear->m_charFlags2 &= ~0x2u;
    clear->setFlags(CharWork::kFlagHidden, false);
    EXPECT_FALSE(m_field->registerStrike(p, clear)) << "hidden";
    EXPECT_FALSE(m_field->registerStrike(p, nullptr));
    EXPECT_FALSE(m_field->registerStrike(walled, clear)) << "no player";
}

TEST_F(Encounters, OneEncounterFromTheTouchToTheBattlesEndAndBack) {
    GameAppTest::BulletBoxes boxes(m_app);
    CharWork* p = player();
    CharWork* touched = monster(600, Vector3(0, 0, 1.5f), {{3, 1}});
    CharWork* near = monster(601, Vector3(1, 0, 1.5f), {{3, 2}});
    monster(602, Vector3(-1, 0, 1.5f), {});  // linked, but without battles
    boxes.world()->updateAabbs();
    BattleProcBase* battle = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
    ASSERT_NE(battle, nullptr);

    // A grace time keeps the touch from starting a battle.
    p->m_graceTimer = 0.5f;
    ASSERT_TRUE(m_field->registerStrike(p, touched));
    m_field->updateContacts(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_pendingBattle, -1);
    p->m_graceTimer = 0.0f;
    setRandomCounter(99);
    m_field->updateContacts(1.0f / 60.0f);
    ASSERT_EQ(m_field->m_pendingBattle, 77);
    const std::int32_t kind = m_field->m_pendingBattleKind;
    EXPECT_EQ(kind, 1) << "struck from behind: the player's advantage";
    EXPECT_EQ(m_field->m_battleParticipants[0], 600);
    EXPECT_EQ(m_field->m_battleParticipants[1], 601) << "the nearest linked monster with battles";
    EXPECT_EQ(m_field->m_battleParticipants[2], 0xFFFF);
    EXPECT_EQ(drawn(1), (std::vector<std::string>{"mons_ddd", "mons_ddd", "mons_eee"}));
    EXPECT_STREQ(m_field->m_returnMapName, "m0100");
    EXPECT_TRUE(m_field->getTransitionThread().isCurrentFunction("FC_BATTLE_FADEOUT"));
    EXPECT_EQ(m_app.getWork(240), 1) << "the fade-out ran at once";
    (void)near;

    // The transition thread's function ends, then the change to the battle map.
    m_sink.clear();
    for (int step = 0; step < 200 && !m_app.isMapChangeRequested(); ++step) {
        ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
    }
    ASSERT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "b0100");
    for (int step = 0; step < 200 && !battle->isActive(); ++step) {
        ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
    }
    ASSERT_TRUE(battle->isActive());
    EXPECT_TRUE(m_sink.contains(7, "BattleProc::setupBattle(encount=" + std::to_string(kind) + ")\n"));
    EXPECT_EQ(m_app.getWork(241), 1) << "FC_BATTLE_FADEIN";
    EXPECT_STREQ(m_app.getCurrentMapName(), "b0100");

    // The battle ends with a victory; its script's value 4 replaces the end
    // code after "BattleResult".
    battle->finish(2);
    battle->setResultValue(4);
    ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
    EXPECT_FALSE(battle->isActive());
    EXPECT_EQ(m_app.getWork(242), 1);
    EXPECT_EQ(m_app.getWork(243), 1) << "BattleRelease";
    EXPECT_EQ(m_field->m_battleResult, 4);
    EXPECT_EQ(m_field->m_returningFromBattle, 1);
    ASSERT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "m0100");
    EXPECT_TRUE(m_app.isFadeState(0, 1)) << "the field goes back behind a fade to black";
    EXPECT_FLOAT_EQ(m_app.getFadeChannels().duration[0], 1.0f);
}

// While the field is busy a touch waits: no battle, the touch kept for the
// frame the field is free again.
TEST_F(Encounters, ATouchStartsNoBattleWhileTheFieldIsBusy) {
    struct Case {
        const char* what;
        std::uint32_t stateFlags;
        bool eventRuns;
        bool battleRuns;
        float grace;
    };
    const Case cases[] = {
        {"a field menu is open", 0x2, false, false, 0.0f},
        {"the encounters are held", 0x10, false, false, 0.0f},
        {"an event runs", 0, true, false, 0.0f},
        {"a battle runs", 0, false, true, 0.0f},
        {"the player's grace time", 0, false, false, 0.5f},
    };
    CharWork* p = player();
    CharWork* m = monster(600, Vector3(0, 0, 1.2f), {{3, 1}});
    BattleProcBase* battle = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
    ASSERT_NE(battle, nullptr);
    ScriptScnThread& event = m_field->getFieldThread(0);
    const std::uint32_t flags = m_app.getStateFlags();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_app.setStateFlags(flags | c.stateFlags);
        if (c.eventRuns) {
            ASSERT_TRUE(startScriptFunction(m_app.getSystemScript(), &event, "FC_BATTLE_FADEOUT", false, true, false,
                                            true));
        }
        if (c.battleRuns) {
            battle->setupBattle(0, 0);
        }
        p->m_graceTimer = c.grace;
        ASSERT_TRUE(m_field->registerStrike(p, m));
        m_field->updateContacts(1.0f / 60.0f);
        EXPECT_EQ(m_field->m_pendingBattle, -1);
        EXPECT_EQ(m_field->m_battleParticipants[0], 600) << "the touch is kept";
        m_app.setStateFlags(flags);
        event.finish();
        battle->finishBattle();
        p->m_graceTimer = 0.0f;
    }
    m_field->updateContacts(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_pendingBattle, 77) << "free again, the touch starts its battle";
}

// Back from a battle fought where the field stands: the player where the
// battle found it and in control, and the monster that fought beaten
// (hidden until the player is far), or, a wanted one put back by the
// battle's end 4, at home with the player at its record's point, cleared
// of the horse standing there; the camera turned back as the battle found
// it. Only a victory sets the monster's flag and grants the rewards left in
// the work values.
TEST_F(Encounters, TheReturnPutsThePlayerBackAndSettlesTheMonsterThatFought) {
    struct Case {
        const char* what;
        std::int32_t endCode;
        bool wanted;
        bool beaten;
        bool rewarded;
        float cameraYaw;
    };
    constexpr float kPi = 3.14159265f;
    // The camera as the battle found it; at a wanted monster's point it
    // looks along the player's turn (pi) plus 2.984513.
    const Case cases[] = {
        {"a victory", 2, false, true, true, 1.25f},
        {"an end that is no victory", 3, false, true, false, 1.25f},
        {"a wanted monster put back", 4, true, false, false, kPi + 2.984513f},
    };
    KX3CameraMngr& camera = m_field->getCameraMngr();
    // A horse beside where the player comes back, kept through the battle.
    CharWork* horse = m_field->addCharacter(kHorse);
    ASSERT_NE(horse, nullptr);
    ASSERT_TRUE(horse->isHorse());
    horse->m_charFlags2 |= 0x8;
    BattleProcBase* battle = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
    ASSERT_NE(battle, nullptr);
    CharWork* p = player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p->setPosition(Vector3(0.5f, 0, 0.25f));
        p->setRotation(Vector3(0, 0.7f, 0));
        CharWork* m = monster(610, Vector3(0, 0, 1.2f), {{8, 1}});
        m->m_creation.resetFlag = 2100;
        m->m_spawnPosition = Vector3(2, 0, 3);
        m->m_spawnRotation = Vector3(0, kPi / 2, 0);
        if (c.wanted) {
            // Within its radius at once; its record's point is its own.
            ASSERT_TRUE(runScriptFunction(&m_field->getScript(FieldMap::kMapScript), "Wanted", 0xFFFF));
        } else {
            ASSERT_TRUE(m_field->registerStrike(p, m));
        }
        m_app.resetFlag(2100);
        m_app.setWork(110, 100);
        m_app.setWork(111, 2);
        camera.setAngles(Vector3(0.3f, 1.25f, 0.0f), 0.0f, 0, 0);
        horse->activate(false);
        horse->setPosition(c.wanted ? Vector3(-1, 0, -7) : Vector3(1.5f, 0, 0.25f));
        m_field->updateContacts(1.0f / 60.0f);
        ASSERT_EQ(m_field->m_pendingBattle, 80);
        for (int step = 0; step < 200 && !battle->isActive(); ++step) {
            ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        }
        ASSERT_TRUE(battle->isActive());
        battle->finish(c.endCode);
        EXPECT_TRUE(p->hasFlags(CharWork::kFlagInactive)) << "the field's characters are parked for the battle";
        p->setPosition(Vector3(9, 0, 9));
        camera.setAngles(Vector3(0.3f, 4.0f, 0.0f), 0.0f, 0, 0);
        m_sink.clear();
        ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        ASSERT_FALSE(battle->isActive()) << "the battle ends at the step after its end";
        for (int step = 0; step < 200 && m_app.isMapChangeRequested(); ++step) {
            ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
        }
        ASSERT_TRUE(m_sink.contains(7, "FieldMap::initField end(m0100,)")) << "the map entered again";
        EXPECT_EQ(m_field->m_returningFromBattle, 0);
        ASSERT_EQ(m_field->getPlayerChara(), p);
        EXPECT_FALSE(p->hasFlags(CharWork::kFlagInactive)) << "the player is back in control";
        if (c.wanted) {
            // The record's (10, 0, -4) turned a quarter with the home, from
            // the home at (2, 0, 3); its heading 90 degrees plus the turn.
            EXPECT_NEAR(p->getPosition().getX(), -2.0f, 1e-4f);
            EXPECT_NEAR(p->getPosition().getZ(), -7.0f, 1e-4f);
            EXPECT_NEAR(p->getRotation().getY(), kPi, 1e-4f);
            EXPECT_NEAR(m->getPosition().getX(), 2.0f, 1e-4f) << "the monster at home";
            EXPECT_NEAR(m->getPosition().getZ(), 3.0f, 1e-4f);
        } else {
            EXPECT_NEAR(p->getPosition().getX(), 0.5f, 1e-4f) << "where the battle found it";
            EXPECT_NEAR(p->getPosition().getZ(), 0.25f, 1e-4f);
            EXPECT_NEAR(p->getRotation().getY(), 0.7f, 1e-4f);
        }
        EXPECT_NEAR(camera.getParam().yaw(), c.cameraYaw, 1e-4f);
        EXPECT_EQ(horse->hasFlags(CharWork::kFlagInactive), c.wanted) << "the horse on the player's spot";
        EXPECT_EQ(m_sink.contains(1, "がプレイヤーの再配置場所にいるので消しました。"), c.wanted);
        EXPECT_EQ((m->m_charFlags2 & 0x2) != 0, c.beaten);
        EXPECT_EQ(m->hasFlags(CharWork::kFlagHidden), c.beaten) << "a beaten monster stays out of sight";
        EXPECT_EQ(m_app.checkFlag(2100), c.rewarded) << "the monster's flag";
        EXPECT_EQ(m_sink.contains(0, "討伐フラグ立つ 0x834\n"), c.rewarded);
        EXPECT_EQ(m_app.getWork(110), c.rewarded ? 9999 : 100) << "the rewards are used up by a victory";
        EXPECT_EQ(m_app.getWork(111), c.rewarded ? 0 : 2);
        m_field->releaseCharacter(static_cast<std::uint16_t>(610));
    }
}

// Back from a battle fought where the field stands, the leader is where the
// battle found him and in control, and the other party members are parked
// out of play, as every entry leaves them.
TEST_F(Encounters, TheReturnPutsTheLeaderBackAndParksTheOtherMembers) {
    CharWork* leader = partyMember(1);
    CharWork* member = partyMember(2);
    m_field->setPlayerChr(1);
    m_field->m_player = leader;
    leader->setPosition(Vector3(0.5f, 0, 0.25f));
    leader->setRotation(Vector3(0, 0.7f, 0));
    member->setPosition(Vector3(-1.5f, 0, 0.5f));
    member->setRotationAndTurn(Vector3(0, 1.1f, 0), true);
    CharWork* m = monster(610, Vector3(0, 0, 1.2f), {{8, 1}});
    fightAndReturn(leader, m, 2);
    ASSERT_EQ(m_field->getPlayerChara(), leader);
    EXPECT_FALSE(leader->hasFlags(CharWork::kFlagInactive));
    EXPECT_NEAR(leader->getPosition().getX(), 0.5f, 1e-4f);
    EXPECT_NEAR(leader->getPosition().getZ(), 0.25f, 1e-4f);
    EXPECT_NEAR(leader->getRotation().getY(), 0.7f, 1e-4f);
    ASSERT_EQ(m_field->findChara(2), member);
    EXPECT_TRUE(member->hasFlags(CharWork::kFlagInactive));
    EXPECT_NEAR(member->getPosition().getX(), 0.0f, 1e-4f);
    EXPECT_NEAR(member->getPosition().getY(), 1000.0f, 1e-3f);
    EXPECT_NEAR(member->getPosition().getZ(), 0.0f, 1e-4f);
    EXPECT_NEAR(member->getRotation().getY(), 0.0f, 1e-4f);
    EXPECT_EQ(member->m_moveSpeed, 0.0f);
}

// A battle in one-person play (flag 787, the party saved when it began):
// the return brings back the whole party and drops the snapshot and the
// flag; coming back from another map it also brings back the leader the
// one-person play began with, on the map itself the leader stays the one
// the battle found. Without the flag the party stays as the battle found it.
TEST_F(Encounters, OnePersonPlayComesBackWithThePartyAndTheLeaderItBeganWith) {
    struct Case {
        const char* what;
        bool onePerson;
        std::uint16_t battleSet;
        std::vector<std::uint16_t> party;
        std::uint16_t leader;
    };
    const Case cases[] = {
        {"one-person play, fought on another map", true, 3, {1, 2}, 1},
        {"one-person play, fought where the field stands", true, 8, {1, 2}, 2},
        {"the plain party", false, 3, {2}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_field->m_player = nullptr;
        for (const std::uint16_t id : {1, 2, 610}) {
            m_field->releaseCharacter(id);
        }
        m_app.clearParty(true);
        CharWork* first = partyMember(1);
        CharWork* second = partyMember(2);
        m_field->setPlayerChr(1);
        m_field->m_player = first;
        m_app.discardPartySnapshot();
        m_app.resetFlag(787);
        if (c.onePerson) {
            m_app.saveOnePersonState(1);
            ASSERT_TRUE(m_app.checkFlag(787));
        }
        // The one-person phase: the second member alone leads.
        m_app.clearParty(true);
        (void)m_app.addPartyMember(2);
        m_field->setPlayerChr(2);
        m_field->m_player = second;
        first->setPosition(Vector3(-5, 0, -5));
        second->setPosition(Vector3(0, 0, 0));
        CharWork* m = monster(610, Vector3(0, 0, 1.2f), {{c.battleSet, 1}});
        fightAndReturn(second, m, 2);
        EXPECT_EQ(ids(m_app.getPartyList()), c.party);
        EXPECT_EQ(m_field->getPlayerChrId(), c.leader);
        // The fixture's members have no name rows to be made from on another
        // map: their characters stay only where the field stands.
        if (c.battleSet == 8) {
            ASSERT_NE(m_field->getPlayerChara(), nullptr);
            EXPECT_EQ(m_field->getPlayerChara()->getId(), c.leader);
            EXPECT_FALSE(m_field->getPlayerChara()->hasFlags(CharWork::kFlagInactive)) << "in control";
        }
        EXPECT_FALSE(m_app.checkFlag(787));
        EXPECT_EQ(m_app.getPartySnapshot().m_count, 0u);
    }
    m_field->m_player = nullptr;
}

// In team play the team that holds the leader takes the party as it comes
// back from the battle, led by the player.
TEST_F(Encounters, TheLeadersTeamTakesThePartyAfterTheBattle) {
    CharWork* first = partyMember(1);
    (void)partyMember(2);
    m_field->setPlayerChr(1);
    m_field->m_player = first;
    ASSERT_TRUE(m_app.addTeamMember(3, 2));
    ASSERT_TRUE(m_app.addTeamMember(3, 1));
    ASSERT_TRUE(m_app.isTeamModeActive());
    CharWork* m = monster(610, Vector3(0, 0, 1.2f), {{8, 1}});
    fightAndReturn(first, m, 2);
    EXPECT_EQ(ids(m_app.getTeamList(3)), (std::vector<std::uint16_t>{1, 2}));
    EXPECT_EQ(m_app.getTeamLeader(3), 1);
}

// An endless-dungeon victory with its reward in works 68 and 109: the
// reward is given, the works emptied and the run's lottery streams (0-21)
// seeded anew; outside the dungeon the streams stay as they are.
TEST_F(Encounters, AnInfinityRewardDrawsTheRunsLotteriesAgain) {
    ASSERT_NE(m_app.getInfinity(), nullptr);
    InfinityRun* run = m_app.getInfinity()->getRun();
    ASSERT_NE(run, nullptr);
    CharWork* p = player();
    for (const bool infinity : {false, true}) {
        SCOPED_TRACE(infinity ? "in the dungeon" : "outside");
        for (RandMgr& stream : run->streams) {
            stream.clear();
        }
        infinity ? m_app.setFlag(29256) : m_app.resetFlag(29256);
        m_app.setWork(68, 100);
        m_app.setWork(109, 3);
        CharWork* m = monster(610, Vector3(0, 0, 1.2f), {{8, 1}});
        fightAndReturn(p, m, 2);
        EXPECT_EQ(m_app.getWork(68), 9999);
        EXPECT_EQ(m_app.getWork(109), 0);
        EXPECT_EQ(m_sink.contains(0, "reset rand: GACHA\n"), infinity);
        for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
            EXPECT_EQ(run->streams[n].getSeed() != 0, infinity && n <= 21) << n;
        }
        m_field->releaseCharacter(static_cast<std::uint16_t>(610));
    }
    m_app.resetFlag(29256);
}

TEST_F(Encounters, AFieldAttacksStrikeStartsTheBattleWhenItsTimerRunsOut) {
    player();
    monster(600, Vector3(0, 0, 4), {{3, 1}});
    m_field->m_delayedStrike.id = 600;
    m_field->m_delayedStrike.timer = 0.13333334f;
    int frames = 0;
    while (m_field->m_pendingBattle == -1 && frames < 20) {
        m_field->updateContacts(1.0f / 60.0f);
        ++frames;
    }
    EXPECT_GE(frames, 9) << "eight frames of the timer, then the battle";
    EXPECT_LE(frames, 10);
    EXPECT_EQ(m_field->m_pendingBattle, 77);
    EXPECT_EQ(m_field->m_delayedStrike.id, 0xFFFF);
    EXPECT_EQ(m_field->m_battleParticipants[0], 600);
}

TEST_F(Encounters, EndCodeThirteenGoesToTheTitleMapWithoutTheResultHook) {
    BattleProcBase* battle = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
    ASSERT_NE(battle, nullptr);
    battle->setupBattle(0, 0);
    battle->finish(13);
    std::strcpy(m_field->m_returnMapName, "m0100");
    ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
    EXPECT_EQ(m_app.getWork(242), 0);
    EXPECT_EQ(m_app.getWork(243), 1);
    EXPECT_EQ(m_field->m_returningFromBattle, 0);
    ASSERT_TRUE(m_app.isMapChangeRequested());
    EXPECT_STREQ(m_app.getNextMapName(), "title00");
    EXPECT_TRUE(m_app.isFadeState(0, 1));
}

TEST_F(Encounters, DefeatedMonstersComeBackOnlyStrictlyBeyondTheRespawnDistance) {
    CharWork* p = player();
    (void)p;
    m_field->m_respawnDistance = 10.0f;
    CharWork* at = monster(600, Vector3(10, 0, 0), {{3, 1}});
    CharWork* beyond = monster(601, Vector3(0, 0, 10.5f), {{3, 1}});
    CharWork* kept = monster(602, Vector3(0, 0, -20), {{3, 1}});
    for (CharWork* m : {at, beyond, kept}) {
        m->m_charFlags2 |= 0x2;
    }
    kept->m_charFlags2 |= 0x08000000;  // never comes back
    // Each one's flag, set when it was beaten.
    at->m_creation.resetFlag = 2110;
    beyond->m_creation.resetFlag = 2111;
    beyond->m_spawnPosition = Vector3(0, 0, 12);
    m_app.setFlag(2110);
    m_app.setFlag(2111);
    m_field->disableFlaggedMonsters();
    EXPECT_TRUE(at->hasFlags(CharWork::kFlagHidden));
    m_field->updateFieldCharacters(1.0f / 60.0f);
    EXPECT_NE(at->m_charFlags2 & 0x2, 0u) << "at the distance it stays down";
    EXPECT_TRUE(m_app.checkFlag(2110));
    EXPECT_EQ(beyond->m_charFlags2 & 0x2, 0u);
    EXPECT_FALSE(beyond->hasFlags(CharWork::kFlagHidden));
    EXPECT_NEAR(beyond->getPosition().getZ(), 12.0f, 0.1f) << "back at home";
    EXPECT_FALSE(m_app.checkFlag(2111)) << "home again, no longer beaten";
    EXPECT_NE(kept->m_charFlags2 & 0x2, 0u);
}

TEST_F(Encounters, AWantedMonsterWithinItsRadiusStartsANeutralBattle) {
    struct Case {
        const char* what;
        Vector3 at;
        bool withBattles;
        bool starts;
    };
    const Case cases[] = {
        {"inside the radius", Vector3(0, 0, 4.5f), true, true},
        {"the radius is measured in 3D", Vector3(0, 4, 3), true, false},
        {"outside the radius", Vector3(0, 0, 5.5f), true, false},
        {"no battle entries", Vector3(0, 0, 1), false, false},
    };
    CharWork* p = player();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CharWork* wanted = monster(610, c.at, {});
        if (c.withBattles) {
            wanted->m_battleEntries[wanted->m_battleEntryCount++] = {3, 1};
        }
        ASSERT_TRUE(runScriptFunction(&m_field->getScript(FieldMap::kMapScript), "Wanted", 0xFFFF));
        ASSERT_EQ(m_field->getWantedMonsterCount(), 1u);
        // A grace time stops a touch, never a wanted monster.
        p->m_graceTimer = 1.0f;
        m_field->updateContacts(1.0f / 60.0f);
        if (c.starts) {
            EXPECT_EQ(m_field->m_pendingBattle, 77);
            EXPECT_EQ(m_field->m_pendingBattleKind, 0);
            EXPECT_EQ(m_field->m_engagedMonster, 610);
            EXPECT_EQ(m_field->m_battleParticipants[0], 610);
        } else {
            EXPECT_EQ(m_field->m_pendingBattle, -1);
        }
        m_field->m_pendingBattle = -1;
        m_field->clearEncounterSets();
        m_field->releaseCharacter(static_cast<std::uint16_t>(610));
        ASSERT_EQ(m_field->getWantedMonsterCount(), 0u);
    }
}

TEST_F(Encounters, TheFieldStepMovesMonstersAndFollowersOutsideEvents) {
    CharWork* p = player();
    CharWork* roaming = monster(600, Vector3(0, 0, 6), {{3, 1}});
    CharWork* parked = monster(601, Vector3(0, 0, 8), {{3, 1}});
    parked->deactivate(true);
    CharWork* follower = m_field->addCharacter(40);
    ASSERT_NE(follower, nullptr);
    follower->m_characterRole = 3;
    follower->setPosition(Vector3(1, 0, 0));
    (void)p;
    // A follower back from its pause (action 5) walks behind again, but not
    // while an event's script moves it.
    follower->m_actionId = 5;
    ScriptScnThread& event = m_field->getFieldThread(0);
    ASSERT_TRUE(startScriptFunction(m_app.getSystemScript(), &event, "FC_BATTLE_FADEOUT", false,
                                    true, false, true));
    m_field->updateFieldCharacters(1.0f / 60.0f);
    EXPECT_EQ(follower->m_actionId, 5);
    // The monster's behaviour (without monster data: it stands) leaves its
    // first state at its first step, event or not; an inactive one is not
    // stepped.
    EXPECT_EQ(roaming->m_actionId, 1);
    EXPECT_EQ(parked->m_actionId, 0);
    event.finish();
    m_field->updateFieldCharacters(1.0f / 60.0f);
    EXPECT_EQ(follower->m_actionId, 3);
}

// The scripted battle command of a scene script on this field: its sets
// fill the encounter slots from the map script's battle sets, and the
// field's own steps take the request to the battle.
TEST_F(Encounters, AScriptedBattleFromASceneScriptReachesTheEncounter) {
    CharWork* p = player();
    BattleProcBase* battle = const_cast<BattleProcBase*>(m_field->getHeapMembers().battle);
    ASSERT_NE(battle, nullptr);
    ScriptScn script;
    ScriptScnThread thread;
    // The command ends the thread: the sentinel after it never runs.
    auto run = [&](const std::string& command) {
        EXPECT_FALSE(runScene(script, thread, "battle_test", "  " + command)) << command;
        EXPECT_FALSE(thread.isRunning()) << command;
    };

    // A set without a battle (5 has no monster set): nothing pending, the
    // player guarded for two seconds.
    run("scp_battle 3 5 1 0");
    EXPECT_TRUE(m_sink.contains(2, "scp_battle : 5\n"));
    EXPECT_EQ(m_field->m_pendingBattle, -1);
    EXPECT_FLOAT_EQ(p->m_graceTimer, 2.0f);

    // Mode 1: the fixed party in stream order, without the empty ids.
    run("scp_battle 1 3 2 0 5 65535 7 65535");
    EXPECT_EQ(m_field->m_pendingBattle, 77);
    ASSERT_EQ(m_field->m_fixedBattleParty.count, 2u);
    EXPECT_EQ(m_field->m_fixedBattleParty.ids[0], 5);
    EXPECT_EQ(m_field->m_fixedBattleParty.ids[1], 7);
    m_field->m_pendingBattle = -1;

    // Mode 0: set 3's monster set 2 in slot 0, set 8's first in slot 1, the
    // extra encounters raised; slots of a set of 0 or less stay empty.
    m_sink.clear();
    run("scp_battle 0 3 2 2 8 1 0 0 -1 0 0 0");
    EXPECT_TRUE(m_sink.contains(2, "scp_battle : 3\n"));
    ASSERT_EQ(m_field->m_pendingBattle, 77);
    EXPECT_EQ(m_field->m_pendingBattleKind, 2);
    EXPECT_EQ(m_field->m_fixedBattleParty.count, 0u) << "mode 0 fixes no party";
    EXPECT_EQ(drawn(0), (std::vector<std::string>{"mons_ddd", "mons_ddd", "mons_eee"}));
    EXPECT_EQ(drawn(1), std::vector<std::string>{"mons_aaa"});
    EXPECT_TRUE(drawn(2).empty());
    EXPECT_EQ(m_field->m_multiSetBattle, 1);
    EXPECT_STREQ(m_field->m_returnMapName, "m0100");
    for (int step = 0; step < 200 && !battle->isActive(); ++step) {
        ASSERT_EQ(m_field->update(1.0f / 30.0f), 0);
    }
    EXPECT_TRUE(battle->isActive()) << "the field's steps start the requested battle";
    EXPECT_STREQ(m_app.getCurrentMapName(), "b0100");
}

// With the marker, chain and encounter effects loaded by id, as the
// application loads its system effects.
class EncounterEffects : public Encounters {
protected:
    void SetUp() override {
        Encounters::SetUp();
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_field->getCamera(nullptr), false);
        for (const auto& [id, name] : {std::pair<std::uint32_t, const char*>{1006, "system/ftarget.eff"},
                                       {1008, "system/fchain.eff"}, {1100, "battle_sys/encount.eff"}}) {
            const std::vector<std::uint8_t> bytes = EffTool::writeEffect(EffTool::sampleEffect(), {});
            writeText(std::string("data/effects/") + name, std::string(bytes.begin(), bytes.end()));
            ASSERT_TRUE(effects().loadEffectFileWidtId(id, name)) << name;
        }
    }
    void TearDown() override {
        effects().stopAllEffects(true);
        effects().update(0.0f);
        effects().setEffectCamera(nullptr, false);
        effects().destroy();
        terminateSpriteRenderer();
        Encounters::TearDown();
    }
    KX3EffectMgr& effects() { return m_app.getEffectMgr(); }
    static bool playing(const EffectPlayWork* work) { return work != nullptr && work->isPlaying(true); }
};

TEST_F(EncounterEffects, TheRidingPlayerMarksTheEngagedMonsterAndChainsLinkTheNearestThree) {
    GameAppTest::BulletBoxes boxes(m_app);
    CharWork* p = player();
    CharWork* horse = m_field->addCharacter(50);
    ASSERT_NE(horse, nullptr);
    CharWork* first = monster(600, Vector3(0, 0, 3), {{3, 1}});
    CharWork* second = monster(601, Vector3(2, 0, 4), {{3, 1}});
    CharWork* third = monster(602, Vector3(-3, 2, 6), {{3, 1}});
    CharWork* fourth = monster(603, Vector3(0, 0, 9), {{3, 1}});  // the fourth nearest: no chain
    boxes.world()->updateAabbs();

    // On foot the engaged monster gets no marker.
    m_field->updateContacts(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_engagedMonster, 600);
    EXPECT_EQ(m_field->m_engageMarker, nullptr);
    EXPECT_EQ(m_field->m_linkedMonsters[0], 600);
    EXPECT_EQ(m_field->m_linkedMonsters[1], 601);
    EXPECT_EQ(m_field->m_linkedMonsters[2], 602);

    // Each monster but the last of the three draws its chain to the next:
    // turned towards it, as tall as the rise (at least 1) x 1.5, as long as
    // the distance on the ground.
    ASSERT_TRUE(playing(first->m_chainEffect));
    ASSERT_TRUE(playing(second->m_chainEffect));
    EXPECT_EQ(third->m_chainEffect, nullptr);
    EXPECT_EQ(fourth->m_chainEffect, nullptr);
    EXPECT_EQ(first->m_chainEffect->parent, first);
    EXPECT_NEAR(first->m_chainEffect->scale.getZ(), std::hypot(2.0f, 1.0f), 1e-5);
    EXPECT_NEAR(first->m_chainEffect->scale.getY(), 1.5f, 1e-5);
    EXPECT_NEAR(second->m_chainEffect->scale.getY(), 3.0f, 1e-5);
    EXPECT_NEAR(second->m_chainEffect->scale.getZ(), std::hypot(5.0f, 2.0f), 1e-5);
    const Vector3 forward = (first->m_chainEffect->rotation * Zizuz::Math::Vector4(0, 0, 1, 0)).getXYZ();
    EXPECT_NEAR(forward.getX(), 2.0f / std::hypot(2.0f, 1.0f), 1e-4);
    EXPECT_NEAR(forward.getZ(), 1.0f / std::hypot(2.0f, 1.0f), 1e-4);

    // The second leaves the list: its chain fades, the first's now reaches
    // the third, the third's the fourth, the last member draws none.
    EffectPlayWork* fading = second->m_chainEffect;
    second->setFlags(CharWork::kFlagHidden, true);
    m_field->updateContacts(1.0f / 60.0f);
    EXPECT_EQ(second->m_chainEffect, nullptr);
    EXPECT_FLOAT_EQ(fading->fadeTo, 0.0f);
    EXPECT_FLOAT_EQ(fading->fadeDuration, 0.1f);
    ASSERT_TRUE(playing(first->m_chainEffect));
    EXPECT_NEAR(first->m_chainEffect->scale.getZ(), std::hypot(3.0f, 3.0f), 1e-5);
    EXPECT_NEAR(first->m_chainEffect->scale.getY(), 3.0f, 1e-5);
    EXPECT_TRUE(playing(third->m_chainEffect));
    EXPECT_EQ(fourth->m_chainEffect, nullptr);
    second->clearFlags(CharWork::kFlagHidden, true);

    // Riding, a newly engaged monster is marked; leaving its reach stops it.
    m_field->m_playerMount = horse;
    m_field->m_playerControl.m_ridingState = 1;
    p->setPosition(Vector3(0, 0, 20));
    m_field->updateContacts(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_engagedMonster, 0xFFFF);
    p->setPosition(Vector3(0, 0, 0));
    m_field->updateContacts(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_engagedMonster, 600);
    ASSERT_TRUE(playing(m_field->m_engageMarker));
    EXPECT_EQ(m_field->m_engageMarker->parent, first);
    EffectPlayWork* marker = m_field->m_engageMarker;
    p->setPosition(Vector3(0, 0, 20));
    m_field->updateContacts(1.0f / 60.0f);
    EXPECT_EQ(m_field->m_engageMarker, nullptr);
    EXPECT_FALSE(playing(marker));
    EXPECT_EQ(first->m_chainEffect, nullptr) << "beyond 8 units of the nearest nothing links";
    m_field->m_playerMount = nullptr;
    m_field->m_playerControl.m_ridingState = 0;

    // A released monster takes its chain with it.
    p->setPosition(Vector3(0, 0, 0));
    m_field->updateContacts(1.0f / 60.0f);
    EffectPlayWork* chain = first->m_chainEffect;
    ASSERT_TRUE(playing(chain));
    m_field->releaseCharacter(static_cast<std::uint16_t>(600));
    EXPECT_FALSE(playing(chain));
}

TEST_F(EncounterEffects, OnlyTheEnemysAdvantageFlashesTheScreen) {
    player();
    CharWork* m = monster(600, Vector3(0, 0, 4), {{3, 1}});
    ASSERT_TRUE(m_field->startFieldBattle(0, m));
    EXPECT_EQ(effects().findEffectByKey(1100), nullptr);
    m_field->m_pendingBattle = -1;
    ASSERT_TRUE(m_field->startFieldBattle(4, m));
    EffectPlayWork* flash = effects().findEffectByKey(1100);
    ASSERT_TRUE(playing(flash));
    EXPECT_NE(flash->playFlags & EffectPlayWork::kScreenSpace, 0u);
    EXPECT_NE(flash->playFlags & EffectPlayWork::kSurvivesStopAll, 0u);
    const Vector3 centre = KX3EffectMgr::pixelToScreen(960.0f, 540.0f);
    EXPECT_NEAR(flash->basePosition.getX(), centre.getX(), 1e-5);
    EXPECT_NEAR(flash->basePosition.getY(), centre.getY(), 1e-5);
}

}  // namespace
