// The stage shooter running in the application on a real field, driven by
// scene scripts assembled by tools/script: characters made from their rows
// or adopted, the boss classes by key, hit spheres, the late-creation
// report; the commands on characters (hit points, defeat and revival, shots
// and their groups, shot ends), the enemy preload and the stage rank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>

#include "framework/animation/dae_controller.h"
#include "framework/animation/joint_drivers.h"
#include "game/battle/battle_afterimage.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/mg16/mg16_effect_handle.h"
#include "game/minigames/mg16/mg16_chr.h"
#include "game/minigames/mg16/mg16_data_table.h"
#include "game/minigames/mg16/mg16_game.h"
#include "game/minigames/mg16/minigame16.h"
#include "game/script/kx3_script.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tests/game/minigames/test_games.h"
#include "tools/demo/demo_stage_shooter.h"

namespace {

using Zizuz::Math::Vector3;

// Tests here share one running application: the tables are written as files, mini-game 116 is
// started through the manager, and the scripts then reach its game object by minigame_cmd. m_row
// is a member with an initializer, so the row for 116 is in place before SetUp asks for that game.
class Mg16OnField : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        // Rows differ in key, id, kind and hit points alone. Just maxHp0 is filled, which is what
        // the tests later read as maxHp, for example 100 for enemy_a.
        const auto chara = [](const char* key, N id, N kind, N hp) {
            return TblTool::schemaRow("MG16Chara", {{"key", S{key}}, {"modelName", S{"CH_KIT"}}, {"scale", 1.0},
                                                    {"height", 2.0}, {"maxHp0", hp}, {"charaKind", kind},
                                                    {"charaId", id}, {"knockbackRate", 1.0}});
        };
        // A shot row belongs to a character through the owner key, and its place among that
        // owner's rows becomes its index in the character's shots.
        const auto shot = [](const char* owner, N flags) {
            return TblTool::schemaRow("MG16Shot", {{"owner", S{owner}}, {"shotFlags", flags}, {"damage", N{10}}});
        };
        // boss_10 carries kind 1, the players' kind, so that a boss class can come from its key
        // alone. The id of "plain" lies in the range the game keeps for itself. Of enemy_a's two
        // hit rows, one names no node and the other a first node that the model lacks. quill's
        // second shot, flagged 0x02000001, is the special one.
        std::vector<TblTool::Row> rows = {
            chara("quill", 1, 1, 800), chara("quill2", 20, 1, 800), chara("orsela", 12, 1, 800),
            chara("nerith", 13, 1, 800), chara("enemy_a", 4400, 2, 100),
            chara("boss_10", 4560, 1, 1000),
            chara("boss_11", 4561, 3, 1000), chara("plain", 4570, 5, 10),
            TblTool::schemaRow("MG16Atari", {{"key", S{"enemy_a"}}, {"radius", 1.5}}),
            TblTool::schemaRow("MG16Atari", {{"key", S{"enemy_a"}}, {"nodeName", S{"NO_SUCH_NODE"}},
                                             {"nodeName2", S{"NODE_CENTER"}}, {"radius", 0.5}}),
            shot("enemy_a", 0x10), shot("enemy_a", 0x10), shot("enemy_a", 0x10),
            shot("quill", 0x1), shot("quill", 0x02000001)};
        // Stage 1's first formation: 21 lines of one type-5 enemy each; the
        // first line of the file, the list's last, has a second one.
        for (int n = 0; n < 21; ++n) {
            // With n from 0 to 20 there are 21 lines, one more than the twenty the preload counts.
            // The letter f stands for type 5, the type that the preload test fills with enemy_a.
            rows.push_back(TblTool::schemaRow("MG16Arrange", {{"group", N{0}}, {"cell4", S{"f"}},
                                                              {"cell5", S{n == 0 ? "f" : "_"}}}));
        }
        writeTable("t_mg16", rows);
        // Two rank rows split the scores: 50000 and above gives rank 3, anything lower from 0 up
        // gives rank 1. A full no-damage bonus therefore just reaches rank 3.
        writeTable("t_mg_result", {TblTool::schemaRow("MGText", {{"id", N{1}}, {"text", S{"-"}}}),
                                   TblTool::schemaRow("MGRank", {{"gameId", N{116}}, {"stage", N{0}}, {"rank", N{3}},
                                                                 {"minScore", N{50000}}}),
                                   TblTool::schemaRow("MGRank", {{"gameId", N{116}}, {"stage", N{0}}, {"rank", N{1}},
                                                                 {"minScore", N{0}}})});
        FieldChrCommands::writeFiles();
    }
    // The kit with its skinned figure, whose joints the party binds.
    ZizuzTools::ModelKitOptions kitOptions() const override {
        // Starts from the base fixture's options, so a later change there reaches this kit too;
        // the rig is the one difference.
        ZizuzTools::ModelKitOptions options = FieldChrCommands::kitOptions();
        options.m_rig = true;
        return options;
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        ASSERT_TRUE(m_app.getMinigameMgr().start(116, 0));
        // The cast holds because m_row registers a MiniGame16 for 116. The manager keeps the
        // object, so m_shooter is a borrowed pointer that must not be used once releaseGames has
        // run.
        m_shooter = static_cast<MiniGame16*>(m_app.getMinigameMgr().getGameObject(116));
        ASSERT_NE(m_shooter, nullptr);
        // The HUD layers as the first play start builds them.
        game().uiMgr->build();
        game().uiFront->build();
    }
    void TearDown() override {
        // The games go before the base fixture takes the field down, because their characters
        // refer to field characters. In tests with DemoEffects the guard has already released
        // them, so this is then a second call.
        m_app.getMinigameMgr().releaseGames();
        FieldChrCommands::TearDown();
    }
    // The demo's stage effect files on the application's effect manager,
    // which the game reaches through the started application; undone when
    // the returned guard goes.
    struct DemoEffects {
        // The destructor calls undo unconditionally, so a copy would undo twice and an empty
        // function would throw. startDemoEffects returns the object as a temporary, which is built
        // directly in the caller's variable and is never copied.
        std::function<void()> undo;
        ~DemoEffects() { undo(); }
    };
    // Call this at the top of a test and keep the result in a local: the guard then ends with the
    // test body, before TearDown, while the application and the field that undo uses still exist.
    // The stage's effects are not loaded here; the test calls loadStageEffects when it wants them.
    DemoEffects startDemoEffects() {
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        EXPECT_TRUE(DemoTool::buildDemoStageShooter(files, &problem)) << problem;
        for (const DemoTool::DemoFile& file : files) {
            // The length test comes first because size() is unsigned: for a path of three
            // characters size() - 4 would wrap to a huge position and compare would throw. Files
            // other than effects are left unwritten.
            if (file.path.size() > 4 && file.path.compare(file.path.size() - 4, 4, ".eff") == 0) {
                writeText(file.path, S(file.bytes.begin(), file.bytes.end()));
            }
        }
        // The sprite buffers come before the effect manager is created and are given back last in
        // undo. The application is published at the end, when the manager already has its camera.
        EXPECT_TRUE(allocateSpriteTemporaryBuffers());
        KX3EffectMgr& effects = m_app.getEffectMgr();
        EXPECT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects.setEffectCamera(&m_field->getCamera(nullptr), false);
        publishStartedApp(&m_app);
        // The undoing runs roughly backwards. The games go first, while the application is still
        // published and their effects still exist; then the effects are stopped, with one update
        // of zero seconds before the camera is taken off and the manager destroyed. The sprite
        // renderer ends last. The lambda holds this and effects by reference, so it must not
        // outlive the fixture.
        return DemoEffects{[this, &effects] {
            m_app.getMinigameMgr().releaseGames();
            publishStartedApp(nullptr);
            effects.stopAllEffects(true);
            effects.update(0.0f);
            effects.setEffectCamera(nullptr, false);
            effects.destroy();
            terminateSpriteRenderer();
        }};
    }
    // Valid from a successful SetUp until the games are released; there is no null check.
    MG16& game() { return *m_shooter->game; }
    Mg16::Chr* chr(std::uint16_t id) { return game().findChrByFieldId(id); }

    // The row is a static inside the lambda, built at the first test and kept until the process
    // ends, so the address handed to ScopedRow stays good for each later fixture object.
    MinigameTest::ScopedRow m_row{116, []() {
                                      static const MinigameRow row = minigameBaseRow<MiniGame16>();
                                      return &row;
                                  }()};
    MiniGame16* m_shooter = nullptr;
};

TEST_F(Mg16OnField, CharactersAreMadeFromTheirRowsOrAdopted) {
    // Two commands, one character: 4400 is made, while 4570 is refused for its id, although its
    // row exists.
    run("  minigame_cmd 50 4400 \"enemy_a\"\n  minigame_cmd 50 4570 \"plain\"");
    ASSERT_EQ(game().chars.count(), 1u) << "4568 to 4573 are the game's own";
    Mg16::Chr* enemy = chr(4400);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(dynamic_cast<Mg16::ChrEnemy*>(enemy), nullptr);
    EXPECT_EQ(enemy->ownsCharWork, 1);
    EXPECT_EQ(m_field->findChara(4400), enemy->charWork);
    EXPECT_TRUE(enemy->charWork->hasFlags(CharWork::kFlagInactive)) << "made at rest";
    EXPECT_STREQ(enemy->charWork->m_keyName, "enemy_a");
    EXPECT_EQ(enemy->maxHp, 100);
    EXPECT_EQ(enemy->shots.count(), 3u);
    ASSERT_EQ(enemy->hitRows.count(), 2u);
    EXPECT_EQ(enemy->hitNodes[0].first, nullptr) << "no node name, no node";
    EXPECT_EQ(enemy->hitNodes[1].first, nullptr);
    EXPECT_EQ(enemy->hitNodes[1].second, nullptr) << "the second only when the first was found";
    EXPECT_TRUE(m_sink.contains(2, "│MG16::createChr(4400:"));
    // The same id again: the same character, put to rest again.
    enemy->charWork->activate(true);
    // enemy was activated by hand just before, so the inactive flag seen next must come from this
    // second command. The pointer is still good because the count stays at one.
    run("  minigame_cmd 50 4400 \"enemy_a\"");
    EXPECT_EQ(game().chars.count(), 1u);
    EXPECT_TRUE(enemy->charWork->hasFlags(CharWork::kFlagInactive));
    // A boss key chooses its class before the kind.
    run("  minigame_cmd 50 4560 \"boss_10\"");
    EXPECT_NE(dynamic_cast<Mg16::ChrBoss_Mordrake*>(chr(4560)), nullptr);
    EXPECT_FALSE(chr(4560)->isScripted()) << "waiting to appear";
    // A player row gets an afterimage set when the field keeps them; the
    // four party keys give their copies the clip set.
    AfterimageMgr afterimages(m_field);
    // The manager is a local of this test, so the field's own pointer is kept and put back before
    // the next ASSERT. A failing ASSERT returns at once and would otherwise leave the field
    // pointing at a dead object.
    AfterimageMgr* const kept = m_field->m_afterimageMgr;
    m_field->m_afterimageMgr = &afterimages;
    run("  minigame_cmd 50 1 \"quill\"\n  minigame_cmd 50 20 \"quill2\"");
    m_field->m_afterimageMgr = kept;
    // The sets lie in the order of the two commands: quill at 0, quill2 at 1. Both are player rows
    // of kind 1, so the difference in clip comes from the key.
    ASSERT_EQ(afterimages.setCount, 2u);
    EXPECT_EQ(afterimages.sets[0]->source, chr(1)->charWork);
    EXPECT_EQ(afterimages.sets[0]->count, 2);
    EXPECT_STREQ(afterimages.sets[0]->clip, "C_CHR011_MG16");
    EXPECT_STREQ(afterimages.sets[1]->clip, "") << "another player key: no clip set";
    afterimages.release(nullptr);
    // Clears the characters made so far, so the adoption below starts from an empty list.
    game().releaseChars(false);
    // An adopted field character stays on the map at the release.
    CharWork* present = m_field->createChara("CH_KIT", "kit", 4561, Vector3(2, 0, 2), Vector3(0, 0, 0),
                                             Vector3(1, 1, 1), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(present, nullptr);
    // The field already has a character with id 4561, created just above, so the command takes
    // that one over instead of making its own. ownsCharWork stays 0, and this is what decides at
    // the release whether the field character is removed.
    run("  minigame_cmd 50 4561 \"boss_11\"");
    ASSERT_NE(chr(4561), nullptr);
    EXPECT_EQ(chr(4561)->ownsCharWork, 0);
    // Made after the stage's set-up: still made, and reported.
    m_sink.clear();
    game().setState(MG16::PLAY_INIT, 0.0f);
    // The phase is written after setState, so that it holds whatever the state change does to it.
    game().phase = 2;
    run("  minigame_cmd 50 1 \"quill\"");
    EXPECT_NE(chr(1), nullptr);
    EXPECT_TRUE(m_sink.contains(6, "mg16_create_chr(id:1)"));
    game().releaseChars(false);
    // 4400 was made by the game and has gone from the field with its owner; 4561 was there before
    // the game and is still the same object.
    EXPECT_EQ(m_field->findChara(4400), nullptr);
    EXPECT_EQ(m_field->findChara(4561), present);
}

TEST_F(Mg16OnField, HitPointCommandsOnTheBossAndTheDefeat) {
    run("  minigame_cmd 50 4561 \"boss_11\"\n  minigame_cmd 50 4400 \"enemy_a\"");
    Mg16::Chr& boss = *chr(4561);
    // Hit points and stage flag are set by hand, so the commands can be checked without playing a
    // stage start.
    boss.hp = 1000;
    boss.onStage = 1;
    // The last argument chooses the unit: 1 takes the amount as per cent, 0 as points. Here the
    // current and the maximum hit points are both 1000, so 50 per cent is 500 either way.
    run("  minigame_cmd 81 4561 -50 1");
    EXPECT_EQ(boss.hp, 500) << "50 per cent of 1000";
    boss.hp = 600;
    boss.flags |= Mg16::Chr::kHalfGuard;
    // 600 less 200 would be 400, below half of 1000. With kHalfGuard set the loss stops at 500 + 2
    // = 502, and kHalfGuardCaught records that the guard stepped in.
    run("  minigame_cmd 81 4561 -200 0");
    EXPECT_EQ(boss.hp, 502) << "held at half and two";
    EXPECT_NE(boss.flags & Mg16::Chr::kHalfGuardCaught, 0u);
    Mg16::Chr& enemy = *chr(4400);
    enemy.hp = 40;
    run("  minigame_cmd 81 4400 -50 1");
    EXPECT_EQ(enemy.hp, 40) << "only a boss takes 81";
    // For command 59 a last argument of 0 defeats the character and takes it off the stage; 1
    // brings it back with its full 100 hit points, not the 40 it had before.
    run("  minigame_cmd 59 4400 0");
    EXPECT_EQ(enemy.hp, 0);
    EXPECT_EQ(enemy.onStage, 0);
    run("  minigame_cmd 59 4400 1");
    EXPECT_EQ(enemy.hp, 100);
    EXPECT_EQ(enemy.onStage, 1);
    EXPECT_FLOAT_EQ(enemy.recoilSmoothed, 0.0f);
}

TEST_F(Mg16OnField, ShotsFiredInAGroupAndEndedByCharacter) {
    run("  minigame_cmd 50 4400 \"enemy_a\"\n  minigame_cmd 50 1 \"quill\"");
    // Command 72 opens the group with 1 and closes it with 0; the shots fired in between belong
    // together. In command 58 the number after the character's id is the shot index.
    run("  minigame_cmd 72 1\n"
        "  minigame_cmd 58 4400 0 0 0 0 0 0 0 0 0\n"
        "  minigame_cmd 58 4400 1 0 0 0 0 0 0 0 0\n"
        "  minigame_cmd 58 4400 2 0 0 0 0 0 0 0 0\n"
        "  minigame_cmd 72 0");
    // The checks rely on shots taking the free places from the front: the enemy's three lie at 0
    // to 2 and the next one fired lies at 3.
    Mg16::Shot* shots = game().shots;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(shots[n].active) << n;
        EXPECT_EQ(shots[n].owner, chr(4400));
        ASSERT_EQ(shots[n].group.count(), 3u) << "each shot has the group of three";
        EXPECT_EQ(shots[n].group[0], &shots[0]);
        EXPECT_EQ(shots[n].group[2], &shots[2]);
    }
    EXPECT_EQ(shots[1].row, chr(4400)->shots[1]);
    // A party character names its special rows only: index 1 is past them.
    run("  minigame_cmd 58 1 1 0 0 0 0 0 0 0 0");
    EXPECT_FALSE(shots[3].active) << "nothing fired";
    run("  minigame_cmd 58 1 0 0 0 0 0 0 0 0 0");
    ASSERT_TRUE(shots[3].active);
    EXPECT_EQ(shots[3].row, chr(1)->shots[1]) << "the special row";
    // Ending a shot reads a party character's index the same way as firing one.
    run("  minigame_cmd 70 1 1 1");
    EXPECT_TRUE(shots[3].active) << "an index past the special rows ends nothing";
    // Index -1 means all shots of that character, whichever row they came from.
    run("  minigame_cmd 70 4400 -1 1");
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(shots[n].isFree()) << n;
    }
    EXPECT_TRUE(shots[3].active) << "another character's shot";
    run("  minigame_cmd 70 9999 0 1");
    EXPECT_TRUE(shots[3].isFree()) << "no character: every shot";
}

TEST_F(Mg16OnField, ThePreloadCountsTwentyLinesAndTheRankGoesToTheScript) {
    m_sink.clear();
    // The order matters: the stage is chosen and type 5 is given its row before 52 4 0 makes the
    // characters, since the formation's lines refer to both.
    run("  minigame_cmd 52 0 1\n  minigame_cmd 52 5 5 \"enemy_a\"\n  minigame_cmd 52 5 9 \"enemy_a\"\n"
        "  minigame_cmd 52 4 0");
    EXPECT_EQ(game().course.stage, 1);
    EXPECT_EQ(game().enemyTypes[5].row, game().dataTable->findChara(-1, "enemy_a"));
    // The message says that too many characters appear at once, for index 5. It is a report and no
    // stop: the twenty enemies checked below are made all the same.
    EXPECT_TRUE(m_sink.contains(1, "同時出現キャラ数が多すぎます（index:5）"));
    for (std::uint16_t id = 4540; id < 4560; ++id) {
        ASSERT_NE(chr(id), nullptr) << id;
        // One of the two bits in 0x21 is enough to pass.
        EXPECT_NE(chr(id)->charWork->getObjectFlags() & 0x21u, 0u);
    }
    EXPECT_EQ(chr(4560), nullptr) << "the list's 21st line does not count";
    // The rank: a full party without damage earns the 50000 bonus.
    run("  minigame_cmd 50 1 \"quill\"\n  minigame_cmd 51 1 \"\"");
    ASSERT_EQ(game().play.party[0], chr(1));
    // Sets the party to its full 800 hit points. The bonus follows from damageTaken, so the change
    // further down leaves hp alone.
    game().play.party[0]->hp = game().play.party[0]->maxHp;
    run("  minigame_cmd 85");
    // Command 85 leaves the rank in the script's variable 0. No damage gives 50000, which just
    // meets the minimum of rank 3.
    EXPECT_EQ(game().script->getVar(0), 3);
    // 400 of the party's 800 hit points halves the bonus: 50000 * (1 - 400 / 800) = 25000, below
    // 50000, so the rank falls to 1.
    game().play.damageTaken = 400;
    run("  minigame_cmd 85");
    EXPECT_EQ(game().script->getVar(0), 1);
}

}  // namespace

// A party character binds the body nodes its model has: with "Spine2" the
// body turns through the nodes and the character itself stays unturned.
TEST_F(Mg16OnField, APartyCharacterTurnsItsBodyNodes) {
    run("  minigame_cmd 50 1 \"quill\"");
    auto* p = dynamic_cast<Mg16::ChrPlayer*>(chr(1));
    ASSERT_NE(p, nullptr);
    FDaeController* model = p->charWork->getModel();
    ASSERT_NE(model, nullptr);
    // The nodes are bound one by one: a name the model lacks leaves its own entry null and does
    // not hinder the others.
    ASSERT_NE(p->bodyNodes[0], nullptr) << "the kit's figure has Spine2";
    EXPECT_EQ(p->bodyNodes[2], nullptr) << "but no Hips";
    const Vector3 before = p->charWork->getRotation();
    p->setRotation(0.2f, 0.0f, 0.1f);
    EXPECT_EQ(p->charWork->getRotation().getZ(), before.getZ()) << "the character is not turned";
    FDaeTransformBlend* spine = model->findTransformBlend("Spine2");
    ASSERT_NE(spine, nullptr);
    spine->step(1.0f);
    const Zizuz::Math::Quat r = spine->m_targetRotation;
    // A quaternion holds the sine of half the angle: 0.2 about x gives about 0.1, and 0.1 about z
    // about 0.05. The limits are roughly half of that, and fabs leaves the direction open.
    EXPECT_GT(std::fabs(r.getX()), 0.05f) << "turned about x";
    EXPECT_GT(std::fabs(r.getZ()), 0.02f) << "and about z";
    // A roll resets the field's afterimages.
    AfterimageMgr afterimages(m_field);
    afterimageCreate(&afterimages, p->charWork, 2);
    ASSERT_EQ(afterimages.setCount, 1u);
    // Gives the set running values first, so that the -1 and 0 found after the roll must come from
    // the roll.
    set_afterimage_on(&afterimages, p->charWork, 0.5f, 1.0f, 2.0f, 0.5f, 0.2f);
    AfterimageMgr* const kept = m_field->m_afterimageMgr;
    m_field->m_afterimageMgr = &afterimages;
    // All zeros: the roll is started with the stick at rest.
    const float stick[4] = {};
    p->startRoll(stick);
    // Put back before the checks and before the local manager ends, as the field must not keep its
    // address.
    m_field->m_afterimageMgr = kept;
    EXPECT_FLOAT_EQ(afterimages.sets[0]->interval, -1.0f);
    EXPECT_FLOAT_EQ(afterimages.sets[0]->fadeTime, 0.0f);
    afterimages.release(nullptr);
    // Unbinding is the turning point of the test: before it setRotation goes to the nodes, after
    // it the same call turns the character.
    p->unbindBodyNodes();
    EXPECT_EQ(p->bodyNodes[0], nullptr);
    EXPECT_EQ(model->findControlJoint("Spine2"), nullptr) << "the node's control goes with the handle";
    p->setRotation(0.0f, 0.0f, 0.3f);
    EXPECT_FLOAT_EQ(p->charWork->getRotation().getZ(), 0.3f) << "unbound, the character turns";
}

// The bomb on a field with the demo's stage effects loaded: the effect and
// the buttons' lock by the user's character id, the full gauge emptied over
// two seconds, the special sequence begun; without its effect nothing.
TEST_F(Mg16OnField, AnEffectPlayedWithoutANodeStartsFromItsFirst) {
    const DemoEffects demoEffects = startDemoEffects();
    KX3EffectMgr& effects = m_app.getEffectMgr();
    // Needed before playEffect: without the stage's effects the calls below would get null, as
    // 9999 does at the end.
    game().loadStageEffects();
    const Vector3 at(0.0f, 1.0f, 10.0f);
    // A shot's body (lasting) and the move marker, as the game plays them:
    // node -1.
    EffectPlayWork* body = Mg16::playEffect(2300, &at, nullptr, 1.0f, nullptr, 0, -1);
    EffectPlayWork* marker = Mg16::playEffect(2325, &at, nullptr, 1.0f, nullptr, 0, -1);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(marker, nullptr);
    // Three frames of 1/30 s, so both effects have to live through the first update and two more.
    for (int frame = 0; frame < 3; ++frame) {
        effects.update(1.0f / 30.0f);
    }
    EXPECT_TRUE(body->isPlaying(false)) << "a work without a node would end on its first update";
    EXPECT_TRUE(marker->isPlaying(false));
    EXPECT_EQ(Mg16::playEffect(9999, &at, nullptr, 1.0f, nullptr, 0, -1), nullptr) << "not loaded";
}

TEST_F(Mg16OnField, TheBombStartsByItsUsersEffectAndEmptiesTheGauge) {
    const DemoEffects demoEffects = startDemoEffects();
    KX3EffectMgr& effects = m_app.getEffectMgr();
    // Command 51 puts character 1 into the party, which makes it the player. quill2 is made but
    // stays outside the party until the loop at the end.
    run("  minigame_cmd 50 1 \"quill\"\n  minigame_cmd 51 1 \"\"\n  minigame_cmd 50 20 \"quill2\"");
    Mg16::Chr* quill = chr(1);
    ASSERT_NE(quill, nullptr);
    ASSERT_EQ(game().play.player(), quill);
    // State and playing flag are set by hand, which skips the play set-up; updatePlayerControl is
    // then called directly.
    game().state = MG16::PLAY;
    game().playing = 1;
    Mg16::UIItem_bombGuage& gauge = *game().uiMgr->bombGauge;
    game().uiMgr->partyBars[0]->show();
    gauge.show();
    // A hold count of 1 means the button went down in this frame. It is set anew at each press, so
    // one press cannot be taken for a long hold.
    const auto press = [this]() {
        m_app.setActionHoldFrames(7, 1);
        game().updatePlayerControl(1.0f / 60.0f);
    };
    // Not loaded yet: the full gauge stays full.
    gauge.value = 280.0f;
    press();
    EXPECT_EQ(game().bombUser, nullptr);
    EXPECT_FLOAT_EQ(gauge.value, 280.0f);
    game().loadStageEffects();
    ASSERT_NE(effects.findEffectById(2338), nullptr) << "the demo's cut-in of character 1";
    press();
    EXPECT_EQ(game().bombUser, quill);
    // The lock covers entries 0 and 2 and leaves entry 1 free.
    EXPECT_FLOAT_EQ(game().inputDelay[0], 8.0f) << "character 1: 2338 and 8 s";
    EXPECT_FLOAT_EQ(game().inputDelay[2], 8.0f);
    EXPECT_FLOAT_EQ(game().inputDelay[1], 0.0f);
    // The value falls to 0 at once, so the bomb cannot be used again, while the bar on screen
    // takes its two seconds to follow.
    EXPECT_FLOAT_EQ(gauge.value, 0.0f);
    EXPECT_FLOAT_EQ(gauge.bar->value.duration, 2.0f) << "emptied over two seconds";
    EXPECT_TRUE(Mg16::isValid(game().specialEffect));
    // The other characters' bombs: their effects' locks (the cut-ins 2337,
    // 2336 and, for any other id, 2335).
    run("  minigame_cmd 50 12 \"orsela\"\n  minigame_cmd 50 13 \"nerith\"");
    // Each pair is a character id and its lock in seconds. 20 stands for any id without an effect
    // of its own.
    for (const auto& [id, lock] : {std::pair{12, 6.7f}, std::pair{13, 8.7f}, std::pair{20, 0.8f}}) {
        auto* member = static_cast<Mg16::ChrPlayer*>(chr(static_cast<std::uint16_t>(id)));
        ASSERT_NE(member, nullptr) << id;
        game().play.party[0] = member;
        // Takes away what the last bomb left: the lock of several seconds, the pause step and the
        // empty gauge would each disturb the next press. bombUser is not cleared, but each round
        // has a new member, so an old value cannot pass.
        std::fill(std::begin(game().inputDelay), std::end(game().inputDelay), 0.0f);
        game().pauseStep = 0;
        gauge.value = 280.0f;
        gauge.show();
        press();
        EXPECT_EQ(game().bombUser, member) << id;
        EXPECT_FLOAT_EQ(game().inputDelay[0], lock) << id;
    }
}
