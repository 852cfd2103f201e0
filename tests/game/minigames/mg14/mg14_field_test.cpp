// The mech battle on a real field with model-kit mechs on a Bullet ground
// and a wall: characters made from the pilot rows or adopted, given back at
// the end; a quick step landing on the ground; a mech sliding along the
// wall it runs into.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_file_reader.h"
#include "game/camera_effects/effect_play_work.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/draw/sprite_renderer.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_menus.h"
#include "game/draw/windows/popup_msg_window.h"
#include "game/minigames/mg14/mg14_data_table.h"
#include "game/minigames/mg14/minigame14.h"
#include "tests/game/field/field_chr_commands_fixture.h"
#include "tools/demo/demo_mech_battle.h"
#include "tools/demo/demo_mech_models.h"
#include "tools/eff/eff_presets.h"
#include "tools/eff/eff_writer.h"

namespace {

using Zizuz::Math::Vector3;

// Fixture for the battle on a real field. It holds a bare MiniGame14 that the tests step and ask
// directly; the application's mini-game manager does not run it, which is why the hit tests pass
// the game by hand.
class Mg14OnField : public FieldTest::FieldChrCommands {
protected:
    // The tables are written before the base class writes its own files. The three pilots differ
    // in id and key alone: 500 HP, 80 EP, strength 60, so that the damage in the tests can be
    // worked out from one set of numbers.
    void writeFiles() override {
        const auto pilot = [](N id, const char* key) {
            return TblTool::schemaRow("MG14Pilot", {{"key", S{key}}, {"id", id}, {"assetName", S{"CH_KIT"}},
                                                    {"secondName", S{"kit"}}, {"height", 1.6}, {"radius", 0.4},
                                                    {"maxHp", N{500}}, {"maxEp", N{80}}, {"strength", N{60}},
                                                    {"flags", S{"E"}}});
        };
        // Action 3 is the blow: at 100 percent, strength 60 takes 60 HP, and it then guards the
        // target for 0.5 seconds. Action 11 is used as one whose user cannot be hit.
        writeTable("t_mg14", {pilot(300, "RAIDER"), pilot(301, "GUARD"), pilot(302, "SCOUT"),
                              TblTool::schemaRow("MG14Actoin", {{"actionId", N{3}}, {"kind", N{1}}, {"mag", 100.0},
                                                                {"hitInterval", 0.5}, {"knockBack", 1.0}}),
                              TblTool::schemaRow("MG14Actoin", {{"actionId", N{11}}, {"kind", N{3}}}),
                              TblTool::schemaRow("MG14Actoin", {{"actionId", N{9}}, {"kind", N{4}}})});
        writeTable("t_mg_result", {TblTool::schemaRow("MGText", {{"id", N{1}}, {"text", S{"-"}}})});
        FieldChrCommands::writeFiles();
    }
    void SetUp() override {
        FieldChrCommands::SetUp();
        m_game = std::make_unique<MiniGame14>();
        m_game->setUp(0);
        // The battle is put straight into play, with no opening sequence to step through. Hits are
        // ignored while battleRunning is false, so the damage tests need this line.
        m_game->battleRunning = true;
        m_game->state = MG14::PLAY;
    }
    void TearDown() override {
        // The game goes before the field, because its fighters point at characters that live on
        // that field.
        m_game.reset();
        FieldChrCommands::TearDown();
    }
    // A fighter made on the field, placed, shown and active.
    MG14::Chr& made(std::int32_t id, const char* key, const Vector3& at) {
        MG14::Chr* chr = MG14::createChr(*m_game, id, key);
        // EXPECT and not ASSERT, since a fatal gtest assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(chr, nullptr);
        // createChr leaves a new character inactive, so it has to be woken here before a test can
        // move it or strike it.
        chr->chara->activate(true);
        chr->chara->setPosition(at);
        chr->active = true;
        return *chr;
    }

    // A playing effect's hit sphere at the point, as a script starts it.
    struct Strike {
        // The work points at the data beside it, so the pair has to stay at one address. That is
        // why strike() hands it out through a unique_ptr and does not return it by value.
        KX3EffectData data;
        EffectPlayWork work;
    };
    std::unique_ptr<Strike> strike(const Vector3& at, std::uint32_t flags) {
        auto s = std::make_unique<Strike>();
        s->work.effect = &s->data;
        s->work.state = EffectPlayWork::kStatePlaying;
        // The sphere is enabled in each case; the caller adds the rest. With kEndAfterHit it
        // switches itself off at its first hit, with 0 it can be used for several contacts.
        s->work.hit.flags = EffectHitData::kEnabled | flags;
        s->work.hit.radius = 0.3f;
        // Previous and current are the same point, so the sphere stands still and covers no path
        // between two frames.
        s->work.hit.previous = at;
        s->work.hit.current = at;
        return s;
    }

    std::unique_ptr<MiniGame14> m_game;
};

TEST_F(Mg14OnField, CharactersAreMadeFromTheirRowsOrAdoptedAndGivenBack) {
    MG14::Chr* raider = MG14::createChr(*m_game, 300, "RAIDER");
    ASSERT_NE(raider, nullptr);
    ASSERT_NE(raider->chara, nullptr);
    EXPECT_EQ(m_field->findChara(300), raider->chara);
    EXPECT_TRUE(raider->ownsChara);
    EXPECT_TRUE(raider->chara->hasFlags(CharWork::kFlagInactive)) << "made at rest";
    EXPECT_NE(raider->chara->m_charFlags2 & MG14::Chr::kFlags2Mech, 0u);
    EXPECT_EQ(raider->side, MG14::kEnemySide);
    EXPECT_EQ(raider->hp, 500);
    EXPECT_FLOAT_EQ(raider->ep, 80.0f);
    EXPECT_STREQ(raider->key, "RAIDER");
    EXPECT_TRUE(m_sink.contains(2, "│MG14::createChr(0300:"));
    // Again: the same record.
    EXPECT_EQ(MG14::createChr(*m_game, 300, "RAIDER"), raider);
    EXPECT_EQ(m_game->chrCount, 1u);
    // A field character already on the map is adopted; the key finds a row
    // when the id has none.
    CharWork* present = m_field->createChara("CH_KIT", "kit", 500, Vector3(2, 0, 2), Vector3(0, 0, 0),
                                             Vector3(1, 1, 1), 0.4f, 1.6f, 0, 1, 3, 8, true, 0, false);
    ASSERT_NE(present, nullptr);
    // Id 500 has no pilot row, so the row comes from the key: GUARD is row 301. The fighter is
    // still bound to character 500, the one on the map, and does not own it.
    MG14::Chr* guard = MG14::createChr(*m_game, 500, "GUARD");
    ASSERT_NE(guard, nullptr);
    EXPECT_EQ(guard->chara, present);
    EXPECT_FALSE(guard->ownsChara);
    EXPECT_EQ(guard->pilot, m_game->table->findPilot(301, nullptr));
    EXPECT_EQ(MG14::createChr(*m_game, 777, "NOBODY"), nullptr) << "no row: nothing";
    // The end hook removes them: the made one leaves the map, the adopted stays.
    EXPECT_FALSE(m_game->release(false));
    EXPECT_EQ(m_field->findChara(300), nullptr);
    EXPECT_EQ(m_field->findChara(500), present);
}

TEST_F(Mg14OnField, AQuickStepLandsOnTheGround) {
    MG14::Chr& mech = made(300, "RAIDER", Vector3(0, 0, 0));
    // The expected numbers follow from these arguments: 8 at a speed of 20 takes 8 / 20 = 0.4
    // seconds, the top of the arc is 1, and 90 degrees points along +X.
    mech.mover.move(90.0f, 8.0f, 20.0f, 1.0f, true);
    float top = 0.0f;
    float t = 0.0f;
    // The limit of one second ends the loop for a step that does not land; the check of t below
    // then fails and the test does not hang. A step that never left the ground fails there too,
    // with t at 0.
    while ((mech.chara->m_moveFlags & MG14::Mover::kAirborne) != 0 && t < 1.0f) {
        mech.update(0.01f);
        top = std::max(top, mech.chara->getPosition().getY());
        t += 0.01f;
    }
    // The tolerance of 0.02 is two of the 0.01 second steps, since the landing is noticed at the
    // end of a step and not at its exact moment.
    EXPECT_NEAR(t, 0.4f, 0.02f);
    EXPECT_NEAR(top, 1.0f, 0.02f);
    EXPECT_NEAR(mech.chara->getPosition().getY(), 0.0f, 1e-3f) << "placed on the ground point";
    EXPECT_GT(mech.chara->getPosition().getX(), 7.5f);
}

TEST_F(Mg14OnField, AWallStopsTheMotionIntoItAndKeepsTheMotionAlongIt) {
    // A wall across x = 3 (the sweeps' mask takes group 1).
    m_boxes->addBox(btVector3(3.5f, 2.0f, 0.0f), btVector3(0.5f, 2.0f, 20.0f), 1);
    // The box was added by hand and the world has not been stepped since, so its bounds are
    // refreshed here for the sweeps to find it.
    m_boxes->world()->updateAabbs();
    MG14::Chr& mech = made(300, "RAIDER", Vector3(1.5f, 0, 0));
    // A unit vector at 45 degrees, so that half of the question is the motion into the wall and
    // half the motion along it. It must have length 1 for the speed below to be the true speed.
    mech.mover.direction = Vector3(0.70710678f, 0.0f, 0.70710678f);
    mech.chara->m_moveSpeed = 4.0f;
    // 60 steps of 1/30 are 2 seconds, a path of 8 at speed 4, or about 5.66 on each axis. Without
    // the wall the mech would end near x = 7.2.
    for (int n = 0; n < 60; ++n) {
        mech.mover.update(1.0f / 30.0f);
    }
    const Vector3 at = mech.chara->getPosition();
    // The pilot's radius is 0.4, so a mech touching the wall has its centre near 3 - 0.4 = 2.6.
    // The limit of 2.65 leaves a little room for the sweep's margin.
    EXPECT_LT(at.getX(), 3.0f - 0.35f) << "not into the wall";
    EXPECT_GT(at.getZ(), 2.0f) << "the part along the wall is kept";
}

TEST_F(Mg14OnField, AnEffectHitDamagesOnceInItsIntervalAndOnlyInTheBattle) {
    MG14::Chr& raider = made(300, "RAIDER", Vector3(0, 0, 0));
    MG14::Chr& guard = made(301, "GUARD", Vector3(0, 0, 1.2f));
    // A mech made from its row starts on the enemy side, as the first test shows. The attacker has
    // to change sides, or the blow would be dropped as one between friends.
    raider.side = MG14::kPlayerSide;
    m_game->player = &raider;
    // The sphere stands at the guard's place at half its height of 1.6, well inside its body, so a
    // refused hit below cannot be blamed on a miss.
    auto s = strike(Vector3(0, 0.8f, 1.2f), EffectHitData::kEndAfterHit);
    EXPECT_TRUE(m_game->hookEffect(&s->work));
    EXPECT_EQ(s->work.hit.callback, &MG14::attackHitCallback);
    // Without the running game in the manager the callback does nothing.
    EXPECT_EQ(MG14::attackHitCallback(&s->work, raider.chara, 3), 0);
    EXPECT_EQ(guard.hp, 500);
    // The pause or a stopped battle ignore the contact.
    m_game->pause->openWord = 1;
    (void)MG14::onAttackHit(*m_game, &s->work, raider.chara, 3);
    m_game->pause->openWord = 0;
    m_game->battleRunning = false;
    (void)MG14::onAttackHit(*m_game, &s->work, raider.chara, 3);
    m_game->battleRunning = true;
    EXPECT_EQ(guard.hp, 500);
    // The blow: its action's damage, the interval, the first-hit stop.
    (void)MG14::onAttackHit(*m_game, &s->work, raider.chara, 3);
    // Strength 60 times 100 percent is 60, and 500 - 60 = 440.
    EXPECT_EQ(guard.hp, 440) << "STR 60 at 100 percent";
    EXPECT_FLOAT_EQ(guard.hitGuard, 0.5f);
    EXPECT_EQ(s->work.hit.flags & EffectHitData::kEnabled, 0u) << "finished at its first hit";
    EXPECT_EQ(s->work.hit.hit, 1);
    // A new sphere, because the first one switched itself off. This one has no kEndAfterHit and
    // stays enabled, so the interval is what stops this contact, and the same sphere serves for
    // the rest of the test.
    auto again = strike(Vector3(0, 0.8f, 1.2f), 0);
    (void)MG14::onAttackHit(*m_game, &again->work, raider.chara, 3);
    EXPECT_EQ(guard.hp, 440) << "within the hit interval";
    // The interval is cleared by hand; otherwise the next two refusals would pass for the wrong
    // reason.
    guard.hitGuard = 0.0f;
    // A defender in an action that cannot be hit, and one of the same side.
    ASSERT_TRUE(guard.setAction(11));
    (void)MG14::onAttackHit(*m_game, &again->work, raider.chara, 3);
    EXPECT_EQ(guard.hp, 440);
    // The table has no action 0, so the call answers false, but the guard can be hit again
    // afterwards, as the last blow of this test shows.
    ASSERT_FALSE(guard.setAction(0));
    guard.side = MG14::kPlayerSide;
    (void)MG14::onAttackHit(*m_game, &again->work, raider.chara, 3);
    EXPECT_EQ(guard.hp, 440);
    guard.side = MG14::kEnemySide;
    (void)MG14::onAttackHit(*m_game, &again->work, raider.chara, 3);
    // The same sphere, with side and action back to normal, takes the second 60: 440 - 60 = 380.
    // This proves that the refusals before it came from the guard's state and not from a spent
    // sphere.
    EXPECT_EQ(guard.hp, 380);
}

TEST_F(Mg14OnField, TheFinishingBlowShakesTheCamera) {
    MG14::Chr& raider = made(300, "RAIDER", Vector3(0, 0, 0));
    MG14::Chr& guard = made(301, "GUARD", Vector3(0, 0, 1.2f));
    raider.side = MG14::kPlayerSide;
    KX3CameraMngr* camera = m_app.getCameraMngr();
    ASSERT_NE(camera, nullptr);
    // The channel must be idle beforehand, so that a shake found after the blow can have come from
    // nothing else.
    ASSERT_TRUE(camera->getShakeChannel(1).isIdle());
    // 50 HP is less than the 60 the blow takes, which makes it the finishing one.
    guard.hp = 50;
    ASSERT_TRUE(raider.setAction(3));
    // The attacker is in the middle of its action task when the blow falls; the last check sees
    // that task replaced by taskFinish.
    raider.startTask(MG14::taskAction, true);
    MG14::damage(*m_game, &raider, m_game->table->findAction(3, ""), &guard);
    ASSERT_TRUE(guard.dying);
    const ShakeChannel& shake = camera->getShakeChannel(1);
    EXPECT_FALSE(shake.isIdle());
    EXPECT_FLOAT_EQ(shake.amplitude.getX(), 0.2f);
    EXPECT_FLOAT_EQ(shake.amplitude.getY(), 0.4f);
    EXPECT_FLOAT_EQ(shake.amplitude.getZ(), 0.2f);
    EXPECT_FLOAT_EQ(shake.totalTime, 0.6f) << "hold 0.5 and fade-out 0.1";
    EXPECT_FLOAT_EQ(shake.stepInterval, 0.01f);
    EXPECT_EQ(raider.task, MG14::taskFinish);
}

// The game reaching the application's effect manager.
class Mg14WithEffects : public Mg14OnField {
protected:
    void SetUp() override {
        Mg14OnField::SetUp();
        // An ASSERT that fails in the base SetUp returns from that function alone. Without this
        // check the set-up would go on with a field that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        // The game reaches the effects through the started application.
        publishStartedApp(&m_app);
        ASSERT_TRUE(allocateSpriteTemporaryBuffers());
        ASSERT_EQ(effects().create(nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        effects().setEffectCamera(&m_field->getCamera(nullptr), false);
    }
    void TearDown() override {
        // The effects end first, while the characters that own their hits still exist. The step of
        // zero seconds runs the manager once more after the stop without moving time on. The
        // application is withdrawn last, after the game and the field are gone.
        effects().stopAllEffects(true);
        effects().update(0.0f);
        Mg14OnField::TearDown();
        publishStartedApp(nullptr);
    }
    KX3EffectMgr& effects() { return m_app.getEffectMgr(); }
};

// A slash: a node that sweeps from the attacker's left to its right a
// little above the ground, 1.2 ahead, over half a second; its hit sphere
// stops at the first hit.
std::vector<std::uint8_t> slashEffectFile() {
    EffTool::EffectModel effect = EffTool::spriteEffect("I_SPARK");
    EffTool::NodeModel& blade = effect.nodes.front();
    blade.name = "blade";
    // The node lives a little longer than its half second of travel, so the sphere gets through
    // the whole sweep.
    blade.life = 0.6f;
    // The first track moves the node: x runs from -1.5 to 1.5 in 0.5 seconds, 6 per second, while
    // height and distance stay fixed.
    blade.keys[0] = {EffTool::trackKey(0.0f, {-1.5f, 0.8f, 1.2f, 0}), EffTool::trackKey(0.5f, {1.5f, 0.8f, 1.2f, 0})};
    EffTool::setHitSphere(blade, 1, EffectHitData::kEnabled | EffectHitData::kEndAfterHit, 0.3f);
    return EffTool::writeEffect(effect, {});
}

// The hit callback is a plain function pointer and can carry no game with it, so the game is left
// here for forwardToGame. It has to be set before a tagged effect is stepped and is cleared at the
// end of the test, before the game goes.
MiniGame14* g_struck = nullptr;
std::int32_t forwardToGame(EffectPlayWork* work, ObjectBase* owner, std::uint64_t value) {
    return MG14::onAttackHit(*g_struck, work, owner, value);
}

TEST_F(Mg14WithEffects, ASlashFromAnEffectFileLandsOnTheMechItSweeps) {
    MG14::Chr& raider = made(300, "RAIDER", Vector3(0, 0, 0));
    // The guard stands 0.6 to the right, on the far half of the sweep. The blade starts clear of
    // it and has to travel before it can touch, which lets the test tell a sweep from a hit at the
    // start.
    MG14::Chr& guard = made(301, "GUARD", Vector3(0.6f, 0, 1.2f));
    raider.side = MG14::kPlayerSide;
    m_game->player = &raider;
    const std::vector<std::uint8_t> bytes = slashEffectFile();
    KX3EffectData slash;
    ASSERT_TRUE(EffectFile::readEffectImage(slash, bytes.data(), static_cast<std::uint32_t>(bytes.size()), "slash"));
    // Plays the slash in the attacker's effect slot 0. When tagged, setEffectData finds the effect
    // through that slot and writes the callback and the current action's id into its hit; the
    // callback is then exchanged for the one that knows this test's game.
    const auto swing = [&](bool tagged) {
        const Vector3 at = raider.chara->getPosition();
        EffectPlayWork* work = effects().playEffect(raider.chara->getEffectSlotPlace(0), raider.chara, &at, nullptr,
                                                    nullptr, &slash, 0, nullptr, nullptr, nullptr, 0, 0, 0.0f);
        EXPECT_NE(work, nullptr);
        if (work == nullptr) {
            return work;
        }
        EXPECT_EQ(work->hit.owner, raider.chara) << "the one who plays it owns the hit";
        if (tagged) {
            m_game->setEffectData(raider.charId(), 0);
            EXPECT_EQ(work->hit.callback, &MG14::attackHitCallback);
            EXPECT_EQ(work->hit.value, 3u) << "judged as the current action";
            work->hit.callback = &forwardToGame;
        }
        return work;
    };
    g_struck = m_game.get();
    // The action has to be set before the swing, because the tag takes its value, 3, from the
    // action that is current at that moment.
    ASSERT_TRUE(raider.setAction(3));
    // Untagged, the sphere sweeps through the guard and tells no one.
    EffectPlayWork* plain = swing(false);
    ASSERT_NE(plain, nullptr);
    // 20 frames are 0.67 seconds, more than the node's life of 0.6, so the untagged blade has
    // passed the guard completely.
    for (int n = 0; n < 20; ++n) {
        effects().update(1.0f / 30.0f);
    }
    EXPECT_EQ(guard.hp, 500);
    plain->stop(true);
    effects().update(0.0f);
    // Tagged: the blade reaches the guard part way through and hits once.
    EffectPlayWork* work = swing(true);
    ASSERT_NE(work, nullptr);
    int landedAt = -1;
    for (int n = 0; n < 20 && landedAt < 0; ++n) {
        effects().update(1.0f / 30.0f);
        // The loop ends at the first frame that costs the guard HP. If none does, landedAt stays
        // -1 and the check below fails.
        landedAt = guard.hp < 500 ? n : -1;
    }
    // The reach is 0.3 for the sphere and 0.4 for the body, so contact begins near x = -0.1. At 6
    // per second that is about 0.23 seconds, or seven frames, after the start.
    EXPECT_GT(landedAt, 3) << "not before the blade gets there";
    EXPECT_EQ(guard.hp, 440) << "STR 60 at 100 percent";
    EXPECT_EQ(work->hit.hit, 1);
    EXPECT_EQ(work->hit.flags & EffectHitData::kEnabled, 0u) << "stopped at its first hit";
    // With the hit interval cleared, the sphere's own stop at its first hit is what keeps the
    // guard at 440 for the remaining frames.
    guard.hitGuard = 0.0f;
    for (int n = 0; n < 10; ++n) {
        effects().update(1.0f / 30.0f);
    }
    EXPECT_EQ(guard.hp, 440) << "one blow per swing";
    g_struck = nullptr;
}

// The alert effect's nodes but the reloading one, under its id.
class Mg14Alerts : public Mg14WithEffects {
protected:
    void SetUp() override {
        Mg14WithEffects::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        EffTool::EffectModel effect = EffTool::sampleEffect();
        EffTool::NodeModel node = effect.nodes.front();
        effect.nodes.clear();
        std::uint32_t id = 1;
        // The nodes are copies of one sample node that differ in name and id, since the alerts are
        // found by the node's name. The reloading one is left out on purpose: the test of the
        // missing node depends on it.
        for (const char* name : {"NO ENERGY", "STAND BY", "ENGAGE", "TIMEUP", "OVER HEAT"}) {
            node.name = name;
            node.id = id++;
            effect.nodes.push_back(node);
        }
        const std::vector<std::uint8_t> bytes = EffTool::writeEffect(effect, {});
        writeText("data/effects/minigame/mini14_sys04.eff", std::string(bytes.begin(), bytes.end()));
        // The path is relative to data/effects, where the line above wrote the file. The effect is
        // registered under the id that the alerts look up.
        ASSERT_TRUE(effects().loadEffectFileWidtId(MG14::AlertMgr::kEffectId, "minigame/mini14_sys04.eff"));
        m_game->hud->build();
        m_game->hud->resetHud();
    }
    // The works of the alert effect that play.
    std::uint32_t playing() {
        const KX3EffectData* data = effects().findEffectById(MG14::AlertMgr::kEffectId);
        std::uint32_t n = 0;
        // Works are matched by the effect data they play, so other effects running in the manager
        // do not count.
        for (const EffectPlayWork& w : effects().playWorks()) {
            n += w.effect == data && w.isPlaying(false) ? 1 : 0;
        }
        return n;
    }
    // The effects step first, so that the alerts see which works are still playing after this
    // frame and not after the last one.
    void frame(float dt = 1.0f / 30.0f) {
        effects().update(dt);
        m_game->hud->alerts.update(dt);
    }
};

TEST_F(Mg14Alerts, AnAlertAskedEveryFrameShowsOnceAndOtherKindsShowBesideIt) {
    MG14::AlertMgr& alerts = m_game->hud->alerts;
    for (int n = 0; n < 10; ++n) {
        alerts.play(MG14::AlertMgr::kNoEnergy);
        frame();
    }
    EXPECT_EQ(alerts.requests(MG14::AlertMgr::kNoEnergy), 10u);
    EXPECT_EQ(alerts.starts(MG14::AlertMgr::kNoEnergy), 1u) << "one effect while it plays";
    EXPECT_EQ(playing(), 1u);
    alerts.play(MG14::AlertMgr::kOverHeat);
    alerts.play(MG14::AlertMgr::kTimeUp);
    frame();
    EXPECT_EQ(playing(), 3u) << "a slot of each kind";
    // All but the countdown at one place, below the centre.
    const auto at = [&alerts](std::uint32_t kind) { return alerts.slots[kind].placement.getCol(3); };
    EXPECT_FLOAT_EQ(at(MG14::AlertMgr::kNoEnergy).getX(), at(MG14::AlertMgr::kOverHeat).getX());
    EXPECT_FLOAT_EQ(at(MG14::AlertMgr::kNoEnergy).getY(), at(MG14::AlertMgr::kOverHeat).getY());
    EXPECT_NE(at(MG14::AlertMgr::kNoEnergy).getX(), at(MG14::AlertMgr::kTimeUp).getX());
    // Stopped early, the same alert shows again.
    alerts.stopAlert(MG14::AlertMgr::kNoEnergy);
    frame();
    EXPECT_FALSE(alerts.isPlaying(MG14::AlertMgr::kNoEnergy));
    EXPECT_EQ(playing(), 2u);
    alerts.play(MG14::AlertMgr::kNoEnergy);
    EXPECT_EQ(alerts.starts(MG14::AlertMgr::kNoEnergy), 2u);
    // 6 is one past the last kind, kReloading, which is 5. stopAlert takes it as a word for the
    // whole set, while play ignores it, as the next test shows.
    alerts.stopAlert(6);
    frame();
    EXPECT_EQ(playing(), 0u) << "6 stops them all";
}

TEST_F(Mg14Alerts, AMissingNodeIsLoggedAndUnknownKindsAreIgnored) {
    MG14::AlertMgr& alerts = m_game->hud->alerts;
    alerts.play(MG14::AlertMgr::kReloading);
    EXPECT_TRUE(m_sink.contains(1, "MG14::AlertMgr::play( 5 ) effect is not found\n"));
    alerts.play(6);
    alerts.play(200);
    frame();
    EXPECT_EQ(playing(), 0u);
    // Without the effect loaded nothing shows and nothing is logged.
    effects().releaseEffectById(MG14::AlertMgr::kEffectId);
    // The sink still holds the message of the reloading alert. It is emptied so that the check
    // below sees what was logged after the effect was released.
    m_sink.clear();
    alerts.play(MG14::AlertMgr::kNoEnergy);
    EXPECT_EQ(alerts.starts(MG14::AlertMgr::kNoEnergy), 0u);
    EXPECT_FALSE(m_sink.contains(1, "MG14::AlertMgr::play( 0 ) effect is not found\n"));
}

TEST_F(Mg14OnField, SpeechWindowsStayUntilTypedAndASpeakerKeepsItsSlot) {
    MG14::Chr& raider = made(300, "RAIDER", Vector3(0, 0, 0));
    MG14::Chr& guard = made(301, "GUARD", Vector3(0, 0, 3));
    MG14::Chr& scout = made(302, "SCOUT", Vector3(3, 0, 0));
    m_game->hud->build();
    m_game->hud->resetHud();
    MiniGame14UIMgr& hud = *m_game->hud;
    MG14CharMsg line;
    (void)line.text.assign("Target in sight.");
    ASSERT_TRUE(hud.showMonitorMessage(raider.charId(), 0, &line, 0.0f));
    PopupMsgWindow* window = hud.messageSlots[0].window;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(hud.messageSlots[0].chrId, raider.charId());
    // Not typed out: the line stays, whatever its time.
    window->progress = 0.5f;
    hud.updateMonitors(2.0f);
    EXPECT_EQ(hud.messageSlots[0].chrId, raider.charId());
    // The same speaker again: its slot and its window.
    ASSERT_TRUE(hud.showMonitorMessage(raider.charId(), 0, &line, 1.0f));
    EXPECT_EQ(hud.messageSlots[0].window, window);
    // 0xFFFF marks a free slot: the repeated speaker took back slot 0 and did not spill into the
    // second.
    EXPECT_EQ(hud.messageSlots[1].chrId, 0xFFFF);
    ASSERT_TRUE(hud.showMonitorMessage(guard.charId(), 0, &line, 1.0f));
    EXPECT_EQ(hud.messageSlots[1].chrId, guard.charId());
    EXPECT_FALSE(hud.showMonitorMessage(scout.charId(), 0, &line, 1.0f)) << "both slots are another's";
    // Typed out, the line stays its time, then the slot is free.
    hud.messageSlots[0].window->progress = TextWindow::kWholeText;
    // The line has 1 second: after 0.5 it is still there, after 0.5 + 0.6 = 1.1 it is gone and the
    // slot gives up its window as well.
    hud.updateMonitors(0.5f);
    EXPECT_EQ(hud.messageSlots[0].chrId, raider.charId());
    hud.updateMonitors(0.6f);
    EXPECT_EQ(hud.messageSlots[0].chrId, 0xFFFF);
    EXPECT_EQ(hud.messageSlots[0].window, nullptr);
    // Slot 0 has just become free, so the refusal comes from the unknown id and not from a lack of
    // room.
    EXPECT_FALSE(hud.showMonitorMessage(4321, 0, &line, 1.0f)) << "no such character";
}

TEST_F(Mg14OnField, AnEnemyBarStandsOverItsEnemyAndHidesBehindTheCamera) {
    KX3CameraMngr* camera = m_app.getCameraMngr();
    ASSERT_NE(camera, nullptr);
    const Vector3 eye = camera->getEye();
    // This vector points from the scene towards the eye, so taking it away from the eye leads to a
    // place in front of the camera and adding it leads behind.
    const Vector3 back = camera->getViewDirection();
    MG14::Chr& ahead = made(300, "RAIDER", eye - back * 6.0f);
    MG14::Chr& behind = made(301, "GUARD", eye + back * 6.0f);
    ahead.side = behind.side = MG14::kEnemySide;
    MiniGame14UIMgr& hud = *m_game->hud;
    hud.build();
    hud.resetHud();
    hud.setHpBar(ahead, false);
    hud.setHpBar(behind, false);
    // Bars are handed out from the end of the array: the first enemy gets the last bar, the second
    // the one before it. The owner checks below guard this assumption.
    MiniGame14UIMgr::UIItem_hpGauge& aheadBar = hud.enemyBars[MiniGame14UIMgr::kEnemyBarCount - 1];
    MiniGame14UIMgr::UIItem_hpGauge& behindBar = hud.enemyBars[MiniGame14UIMgr::kEnemyBarCount - 2];
    ASSERT_EQ(aheadBar.owner, &ahead);
    ASSERT_EQ(behindBar.owner, &behind);
    hud.placeEnemyBars();
    EXPECT_EQ(aheadBar.getFlags() & MiniGame14UIMgr::kBehindCamera, 0u);
    EXPECT_NE(behindBar.getFlags() & MiniGame14UIMgr::kBehindCamera, 0u);
    // A shown bar whose enemy went hides.
    hud.forget(&behind);
    // The bar is shown by hand after its owner is gone, so that it is placeEnemyBars that has to
    // notice the missing enemy and hide it.
    behindBar.show();
    hud.placeEnemyBars();
    EXPECT_NE(behindBar.getFlags() & UIItem::kHidden, 0u);
}

}  // namespace

namespace {

// The demo's mechs on the field: its table, its two mechs' ani scripts and
// their effect files, the battle started by the mini-game manager so that
// the scripts' commands reach it.
class Mg14DemoMechs : public Mg14WithEffects {
protected:
    void writeFiles() override {
        Mg14WithEffects::writeFiles();
        // Written after the base class's tables, so that the demo's rows take the place of the
        // three test pilots under the same table name. The result table from the base stays in
        // use.
        writeTable("t_mg14", DemoTool::mechBattleTable().rows);
        std::vector<DemoTool::DemoFile> files;
        std::string problem;
        ASSERT_TRUE(DemoTool::buildDemoMechScripts(files, &problem)) << problem;
        for (const DemoTool::DemoFile& f : files) {
            writeText(f.path, std::string(f.bytes.begin(), f.bytes.end()));
        }
    }
    void SetUp() override {
        Mg14WithEffects::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // The game has to be installed before the manager can start number 114. The manager keeps
        // the game it makes; m_battle is a plain pointer to it and must not be used after
        // releaseGames.
        installMiniGame14();
        ASSERT_TRUE(m_app.getMinigameMgr().start(114, 0));
        m_battle = m_app.getMinigameMgr().game14;
        ASSERT_NE(m_battle, nullptr);
        m_battle->battleRunning = true;
        m_battle->state = MG14::PLAY;
    }
    void TearDown() override {
        m_app.getMinigameMgr().releaseGames();
        // The row for 114 is cleared again so that the installed game does not last into the tests
        // that follow.
        setMinigameRow(114, nullptr);
        Mg14WithEffects::TearDown();
    }
    MG14::Chr& mech(std::int32_t id, const char* key, const Vector3& at, float yaw) {
        // Like made(), but on the manager's battle and not on m_game, because the commands in the
        // scripts reach the battle through the manager.
        MG14::Chr* chr = MG14::createChr(*m_battle, id, key);
        EXPECT_NE(chr, nullptr);
        chr->chara->activate(true);
        chr->chara->setPosition(at);
        chr->chara->setRotation(Vector3(0.0f, yaw, 0.0f));
        chr->active = true;
        return *chr;
    }
    void frames(int count, std::initializer_list<MG14::Chr*> chrs) {
        for (int n = 0; n < count; ++n) {
            // Characters and their scripts come before the effects, so that an effect started by a
            // script in this frame is already stepped in the same frame.
            for (MG14::Chr* c : chrs) {
                c->update(1.0f / 30.0f);
                c->chara->updateScriptThreads(1.0f / 30.0f);
            }
            effects().update(1.0f / 30.0f);
        }
    }
    MiniGame14* m_battle = nullptr;
};

TEST_F(Mg14DemoMechs, TheDemosMechsSlashAndShootThroughTheirScripts) {
    MG14::Chr& hero = mech(DemoTool::kDemoPlayerMech, "HERO", Vector3(0, 0, 0), 0.0f);
    // The raider stands 1.6 ahead, a little to the side, and is turned by half a circle to face
    // the hero, whose yaw of 0 looks along +Z.
    MG14::Chr& raider = mech(DemoTool::kDemoRaiderMech, "RAIDER", Vector3(0.3f, 0, 1.6f), 3.14159265f);
    hero.side = MG14::kPlayerSide;
    m_battle->player = &hero;
    ASSERT_NE(hero.chara->getEffectFileSlot(32), nullptr);
    EXPECT_NE(*hero.chara->getEffectFileSlot(32), nullptr) << "the slash loaded by the script's set-up";
    EXPECT_NE(*hero.chara->getEffectFileSlot(33), nullptr) << "and the shot";
    const std::int32_t full = raider.hp;
    // The slash: its script plays the effect and tags it with action 3.
    ASSERT_TRUE(hero.setAction(3));
    hero.startTask(MG14::taskAction, true);
    std::uint64_t tag = 0;
    bool hooked = false;
    for (int n = 0; n < 20; ++n) {
        frames(1, {&hero, &raider});
        // The slot is looked at after each frame, since it is empty until the script plays the
        // slash and may be empty again when it ends. The tag and the hook are therefore remembered
        // across the loop.
        if (const EffectPlayWork* work = hero.chara->getEffectSlot(0)) {
            tag = work->hit.value;
            hooked = hooked || work->hit.callback == &MG14::attackHitCallback;
        }
    }
    EXPECT_EQ(tag, 3u) << "tagged with the action by the script";
    EXPECT_TRUE(hooked);
    EXPECT_LT(raider.hp, full) << "the slash lands on the raider in front";
    const std::int32_t afterSlash = raider.hp;
    // The rifle from farther away: a round spent, the shot flies and lands.
    raider.chara->setPosition(Vector3(0.0f, 0.0f, 9.0f));
    // The interval left by the slash is cleared so that it cannot swallow the shot. The ten frames
    // after it move the game on before the rounds are counted.
    raider.hitGuard = 0.0f;
    frames(10, {&hero, &raider});
    const std::int32_t rounds = hero.ammo;
    ASSERT_TRUE(hero.setAction(15));
    hero.startTask(MG14::taskAction, true);
    // 30 frames are one second, in which the script has to fire and the shot has to cover the
    // distance of 9.
    frames(30, {&hero, &raider});
    EXPECT_EQ(hero.ammo, rounds - 1);
    EXPECT_LT(raider.hp, afterSlash) << "the shot reaches 9 ahead";
}

}  // namespace

namespace {

// The field leaves its camera to the running battle: the battle's own step
// moves it, so a blend (the one after a finishing move) ends and the battle
// goes on.
TEST_F(Mg14OnField, TheBattleStepMovesTheCameraItOwns) {
    MG14::Chr& raider = made(300, "RAIDER", Vector3(0, 0, 0));
    raider.side = MG14::kPlayerSide;
    m_game->player = &raider;
    KX3CameraMngr* camera = m_app.getCameraMngr();
    ASSERT_NE(camera, nullptr);
    camera->startBlend(1.0f, 3);
    EXPECT_FALSE(m_game->isBattleRunning()) << "held while the camera blends";
    int frames = 0;
    // The limit of 60 frames, two seconds, ends the loop if the blend does not finish. Nothing but
    // stepField runs here, so the camera can have been moved by no other caller.
    while (!m_game->isBattleRunning() && frames < 60) {
        (void)m_game->stepField(1.0f / 30.0f);
        ++frames;
    }
    EXPECT_TRUE(m_game->isBattleRunning());
    // One second in steps of 1/30 is 30 frames; the one frame of room covers the rounding in the
    // sum.
    EXPECT_NEAR(frames, 30, 1) << "the blend's one second";
}

}  // namespace
