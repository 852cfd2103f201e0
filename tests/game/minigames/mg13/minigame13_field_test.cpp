// Mini-game 13 on a real field with model-kit characters on a Bullet ground:
// the characters it borrows or makes and gives back, the field's talk marks
// kept off while it runs, the dial's result effect of the demo's file that
// ends at its length, the target it sets
// down at load and takes away at release, the pair pose
// of the victory link table on the result's third frame, and the stage a
// map's marker object moves (the pose, the dial and the ring's effects).
#include <functional>
#include <string>
#include <vector>

#include "framework/core/math_helpers.h"
#include "game/battle/win_link/btl_win_link.h"
#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/common/minigame_result.h"
#include "game/minigames/mg13/minigame13.h"
#include "game/objects/object_work.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/demo/demo_minigame_games.h"

namespace {

using Zizuz::Math::Vector3;
using N = std::int64_t;
using S = std::string;

constexpr float kFrame = 1.0f / 30.0f;

class Mg13OnField : public FieldTest::FieldChrCommands {
protected:
    void writeFiles() override {
        // The result hook holds a while, so the pose comes on its third frame.
        writeScript("scripts/minigame/dat/mg13.dat",
                    ".script mg13\n.function \"Mg13_Result\" @result\nresult:\n  wait 500\n  return\n");
        TblTool::Table pairs;
        pairs.rows.push_back(TblTool::schemaRow(
            "BtlWinLinkPair",
            {{"pairId", N{1}}, {"reserved", N{0}}, {"member1", N{0}}, {"member2", N{6}}, {"talkerId", N{0}},
             {"answererId", N{6}}, {"layoutAngle", 0.0}, {"scriptValue0", N{0}}, {"scriptValue1", N{0}},
             {"talkerStance", N{0}}, {"answererStance", N{0}}, {"scriptValue4", N{0}}, {"scriptValue5", N{0}},
             {"sideOffset", 0.6}, {"depthOffset", 0.0}, {"talkerAngle", 0.0}, {"answererAngle", 0.0},
             {"secondScriptValue", N{0}}, {"talkMode", N{255}}, {"answerLetter", N{0}}, {"suffix", S{"-"}},
             {"condition", S{"-"}}}));
        const TblTool::Bytes bytes = TblTool::writeTable(pairs);
        writeText("data/text/dat/t_btlwin.tbl", S(bytes.begin(), bytes.end()));
        // A partner the map does not hold is made from its name row.
        m_nameRows.push_back(nameRow(7, "Aren", "CH_KIT"));
        FieldChrCommands::writeFiles();
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_player = character(0, Vector3(1, 0, 1));
        m_partner = character(6, Vector3(2, 0, 1));
    }
    void TearDown() override {
        if (m_game != nullptr) {
            (void)m_game->release(true);
            m_game.reset();
        }
        FieldChrCommands::TearDown();
    }
    CharWork* character(std::uint16_t id, const Vector3& at) {
        CharWork* made = m_field->createChara("CH_KIT", "kit", id, at, Vector3(0, 0, 0), Vector3(1, 1, 1), 0.4f,
                                              1.6f, 0, 1, 3, 8, true, 0, false);
        EXPECT_NE(made, nullptr);
        return made;
    }
    MiniGame13& load(std::int32_t partner = 6) {
        m_game = std::make_unique<MiniGame13>();
        m_game->setUp(partner);
        return *m_game;
    }
    // The result action from its first frame, for the frames given.
    void runResultAction(MiniGame13& game, int frames) {
        Mg13::Work& w = *game.work;
        w.main.levels[w.main.current].state = Mg13::kResultAction;
        for (int n = 0; n < frames; ++n) {
            (void)game.stepScript(kFrame);
        }
    }
    // Where the talker stands for a pose at the base: 0.6 to its left.
    static Vector3 talkerAt(const Vector3& base) {
        Vector3 offset(-0.6f, 0.0f, 0.0f);
        (void)rotateAroundY(offset, Mg13::kPairPoseFacing);
        return Vector3(base.getX() + offset.getX(), 0.0f, base.getZ() + offset.getZ());
    }
    static void expectAtXZ(const CharWork* c, const Vector3& at, const char* who) {
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(c->getPosition().getX(), at.getX(), 1e-3f) << who;
        EXPECT_NEAR(c->getPosition().getZ(), at.getZ(), 1e-3f) << who;
    }

    std::unique_ptr<MiniGame13> m_game;
    CharWork* m_player = nullptr;
    CharWork* m_partner = nullptr;
};

// With work 108 at 37 the player plays as character 29, during the game and
// after it, else as 0. A partner on the map is borrowed and stays; one that
// is not is made from its name row and released. Both characters' flags
// and the companion slot are given back, also when the game ends because
// the field goes (its restore skipped).
TEST_F(Mg13OnField, TheCharactersAreBorrowedOrMadeAndGivenBack) {
    CharWork* other = character(29, Vector3(0, 0, 2));
    ASSERT_NE(other, nullptr);
    const struct {
        std::int32_t work108;
        std::uint16_t player;
        std::uint16_t partner;
        bool leavingMap;
    } kCases[] = {{37, 29, 6, false}, {36, 0, 6, true}, {0, 0, 7, false}, {37, 29, 7, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.work108) + " " + std::to_string(c.partner) + (c.leavingMap ? " leaving" : ""));
        m_app.setWork(108, c.work108);
        m_field->setPlayerChr(c.player == 29 ? 0 : 29);
        m_field->getCharacterRecords().companionId = 5;
        CharWork* player = m_field->findChara(c.player, 1);
        ASSERT_NE(player, nullptr);
        // Flags the game sets, off before it: the release must take them off.
        player->clearFlags(0x20180u, true);
        m_partner->clearFlags(0x20180u, true);
        const std::uint32_t playerFlags = player->getCharFlags();
        const std::uint32_t partnerFlags = m_partner->getCharFlags();

        MiniGame13& game = load(c.partner);
        const Mg13::Work& w = *game.work;
        EXPECT_EQ(m_field->getPlayerChrId(), c.player);
        EXPECT_EQ(w.player, player);
        ASSERT_NE(w.partner, nullptr);
        EXPECT_EQ(w.partner->getId(), c.partner);
        EXPECT_EQ(w.partnerCreated, c.partner == 7);
        EXPECT_EQ(w.partner == m_partner, c.partner == 6) << "the one on the map is borrowed";
        EXPECT_EQ(m_field->getCharacterRecords().companionId, c.partner);
        EXPECT_EQ(player->getCharFlags() & 0x20180u, 0x20180u);
        EXPECT_EQ(m_app.fieldSuspendFlags & 0x2u, 0x2u) << "the field is held while the game runs";
        EXPECT_EQ(m_app.minigameActive, 1);
        m_app.viewerFlag = 1;

        (void)game.release(c.leavingMap);
        m_game.reset();
        EXPECT_EQ(m_app.viewerFlag, 0);
        EXPECT_EQ(m_app.minigameActive, 0);
        EXPECT_EQ(m_field->getPlayerChrId(), c.player) << "given back as the work says";
        EXPECT_EQ(m_field->getCharacterRecords().companionId, 5);
        EXPECT_EQ(player->getCharFlags(), playerFlags);
        EXPECT_EQ(m_partner->getCharFlags(), partnerFlags);
        EXPECT_NE(m_field->findChara(6, 1), nullptr);
        EXPECT_EQ(m_field->findChara(7, 1), nullptr) << "a made partner does not stay";
    }
}

// The partner stands within talking reach of the player. While the game
// runs the field offers no talk target: its talk mark over the partner and
// the button mark over the player close at load and are not opened again
// by the field's frames (they glowed through both turns); after the game
// the partner is a talk target again.
TEST_F(Mg13OnField, WhileTheGameRunsTheFieldShowsNoTalkMarks) {
    m_field->setPlayerChr(0);
    m_field->updateInteractionTargets();
    ASSERT_EQ(m_field->m_talkTargetId, 6) << "the partner is in reach";
    ASSERT_TRUE(m_field->m_actionPopup.isOpen());
    ASSERT_TRUE(m_field->m_buttonPopup.isOpen());

    MiniGame13& game = load();
    EXPECT_FALSE(m_field->m_actionPopup.isOpen()) << "closed at load";
    for (int n = 0; n < 10; ++n) {
        (void)game.stepScript(kFrame);
        m_field->updateInteractionTargets();
    }
    EXPECT_EQ(m_field->m_talkTargetId, 0xFFFF);
    EXPECT_FALSE(m_field->m_actionPopup.isOpen());
    EXPECT_FALSE(m_field->m_buttonPopup.isOpen());

    (void)game.release(true);
    m_game.reset();
    m_field->updateInteractionTargets();
    EXPECT_EQ(m_field->m_talkTargetId, 6) << "given back with the field";
    EXPECT_TRUE(m_field->m_actionPopup.isOpen());
}

// The demo's dial effect file holds the nodes the dial plays by result; the
// centre's plays when the needle stops and ends at its length, and the dial
// fades out only once it has (a play that never ended would hold the dial
// in its Show state; a file without the node would show nothing). The
// demo's rank effect file holds the nodes the result screen plays.
TEST_F(Mg13OnField, TheDialsResultEffectEndsAtItsLengthAndTheDialMovesOn) {
    std::vector<DemoTool::DemoFile> files;
    std::string problem;
    ASSERT_TRUE(DemoTool::buildDemoMinigameGames(files, &problem)) << problem;
    for (const DemoTool::DemoFile& file : files) {
        if (file.path.size() > 4 && file.path.compare(file.path.size() - 4, 4, ".eff") == 0) {
            writeText(file.path, S(file.bytes.begin(), file.bytes.end()));
        }
    }
    ASSERT_TRUE(allocateSpriteTemporaryBuffers());
    KX3EffectMgr& effects = m_app.getEffectMgr();
    ASSERT_EQ(effects.create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    effects.setEffectCamera(&m_field->getCamera(nullptr), false);
    // The game gives its effect files back before the manager goes.
    struct PutBack {
        ~PutBack() { undo(); }
        std::function<void()> undo;
    } putBack{[this, &effects] {
        if (m_game != nullptr) {
            (void)m_game->release(true);
            m_game.reset();
        }
        effects.stopAllEffects(true);
        effects.update(0.0f);
        effects.setEffectCamera(nullptr, false);
        effects.destroy();
        terminateSpriteRenderer();
    }};

    MiniGame13& game = load();
    Mg13::Roulette& dial = game.work->roulette;
    ASSERT_NE(dial.effect, nullptr);
    for (const std::uint32_t id : DemoTool::kDialResultNodes) {
        EXPECT_GE(dial.effect->findNodeIndexById(id), 0) << id;
    }
    dial.startDial(false);
    dial.updateDial(kFrame);
    dial.result = Mg13::kResultCenter;
    dial.stack.levels[dial.stack.current].state = Mg13::kShow;
    dial.updateDial(kFrame);
    ASSERT_NE(dial.effectPlay, nullptr) << "the centre's node plays";
    EffectPlayWork* play = dial.effectPlay;
    int frames = 1;
    bool playedLong = false;
    for (; frames < 40 && dial.stack.ran() == Mg13::kShow; ++frames) {
        effects.update(kFrame);
        playedLong = playedLong || (frames == 13 && play->isPlaying(false));
        dial.updateDial(kFrame);
    }
    EXPECT_TRUE(playedLong) << "still playing near its end";
    EXPECT_EQ(dial.stack.ran(), Mg13::kFadeOut);
    EXPECT_LE(frames, 20) << "the play ended at its length (0.5 s)";
    EXPECT_EQ(dial.effectPlay, nullptr);

    // The result screen's rank effect file holds the node of every rank
    // that plays one.
    KX3EffectData* ranks = nullptr;
    ASSERT_TRUE(effects.loadEffectFile(&ranks, "minigame/minirt_rank.eff", true));
    for (std::int32_t rank = 6; rank <= 10; ++rank) {
        EXPECT_GE(ranks->findNodeIndexById(static_cast<std::uint32_t>(MinigameResult::rankEffectNode(rank))), 0)
            << rank;
    }
    effects.releaseEffectFile(ranks, true);
}

TEST_F(Mg13OnField, TheTargetIsSetDownAtLoadAndTakenAwayAtRelease) {
    const std::uint32_t before = m_field->getMapObjectList().count();
    MiniGame13& game = load();
    ObjectWork* target = m_field->findMapObject(Mg13::kTargetName);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(game.work->target, target);
    EXPECT_EQ(target->getFlags() & Mg13::kTargetFlags, Mg13::kTargetFlags);
    EXPECT_STREQ(target->getModelName(), Mg13::kTargetAsset);
    EXPECT_FLOAT_EQ(target->getPosition().getX(), 0.0f) << "at the origin";
    EXPECT_FLOAT_EQ(target->getScale().getY(), 1.0f);
    // An object that came after it keeps its place in the list.
    ObjectWork* later = addMapObject("later01", false);
    (void)game.release(false);
    m_game.reset();
    EXPECT_EQ(m_field->findMapObject(Mg13::kTargetName), nullptr);
    ASSERT_EQ(m_field->getMapObjectList().count(), before + 1);
    EXPECT_EQ(m_field->findMapObject("later01"), later);
    EXPECT_NE(m_field->findChara(6, 1), nullptr) << "the borrowed partner stays on the map";
}

TEST_F(Mg13OnField, ThePairPosesOnTheResultsThirdFrameAtTheStage) {
    MiniGame13& game = load();
    runResultAction(game, 2);
    EXPECT_NEAR(m_player->getPosition().getX(), 1.0f, 1e-4f) << "not before the third frame";
    (void)game.stepScript(kFrame);
    ASSERT_EQ(game.work->main.ran(), Mg13::kResultAction) << "the hook still holds";
    const Vector3 stage(Mg13::kPairPoseAt[0], Mg13::kPairPoseAt[1], Mg13::kPairPoseAt[2]);
    const Vector3 talker = talkerAt(stage);
    expectAtXZ(m_player, talker, "the player talks first, on the left");
    expectAtXZ(m_partner, Vector3(2.0f * stage.getX() - talker.getX(), 0.0f, 2.0f * stage.getZ() - talker.getZ()),
               "the partner beside");
    EXPECT_NEAR(m_player->getRotation().getY(), normalizeAngle(Mg13::kPairPoseFacing), 1e-4f);
    EXPECT_FLOAT_EQ(m_player->getPosition().getY(), m_partner->getPosition().getY()) << "at one height";
}

// A map that stands the game elsewhere holds the marker object: the pose,
// the dial's plane and the two effects move by the same amount.
TEST_F(Mg13OnField, TheMarkerObjectMovesTheWholeStage) {
    ObjectWork* marker = addMapObject(Mg13::kStageObject, false);
    ASSERT_NE(marker, nullptr);
    marker->setPosition(Vector3(3.0f, 0.0f, 4.0f));
    MiniGame13& game = load();
    const float shift[3] = {3.0f - Mg13::kPairPoseAt[0], 0.0f - Mg13::kPairPoseAt[1], 4.0f - Mg13::kPairPoseAt[2]};
    for (int n = 0; n < 3; ++n) {
        EXPECT_FLOAT_EQ(game.work->stageShift[n], shift[n]) << n;
        EXPECT_FLOAT_EQ(game.work->roulette.stageShift[n], shift[n]) << n;
        EXPECT_FLOAT_EQ(game.work->ring.stageShift[n], shift[n]) << n;
    }
    runResultAction(game, 3);
    expectAtXZ(m_player, talkerAt(Vector3(3.0f, 0.0f, 4.0f)), "the pose at the marker");
    EXPECT_NEAR(m_player->getPosition().getY(), 0.0f, 0.05f) << "on the ground there";
}

}  // namespace
