// What the scene script's commands do to the mech battle: the stage and its
// waves, the player's mech, moves, activation, functions of the game's own
// script, the aiming node, shots and reloads and effect tags.
#include <gtest/gtest.h>

#include <string>

#include "game/camera_effects/effect_data.h"
#include "game/camera_effects/effect_play_work.h"
#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

// Calls the script commands directly on the game, without running a script, and checks the game's
// fields, the characters, the gauges and the logged messages. Commands take a character by its id,
// and most tests also pass an id that is not in the battle to pin down what comes back then. The
// added stage row is the one the stage test selects.
class Mg14Commands : public Mg14Battle {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        // Stage 2 is added with its own time limit; stage 9, asked for in the test, has no row.
        rows.push_back(TblTool::schemaRow("MG14Stage", {{"id", N{2}}, {"timeLimit", 120.0}}));
    }
};

TEST_F(Mg14Commands, StageSelectionAndWaveCounting) {
    EXPECT_EQ(m_game->scriptOp13(2), 0);
    EXPECT_EQ(m_game->firstCounter, 2);
    EXPECT_FLOAT_EQ(m_game->timeLimit, 120.0f);
    // The return value is 0 for an unknown stage as well, so the log message and the untouched
    // counter are what tell the two cases apart.
    EXPECT_EQ(m_game->scriptOp13(9), 0);
    EXPECT_TRUE(logged(1, "ステージ9のデータが見つかりません\n"));
    EXPECT_EQ(m_game->firstCounter, 2) << "an unknown stage changes nothing";
    // A stage phase: the hold flag and the wave counter; the waits clear the
    // hold on every frame they wait and go on once the counter passes.
    EXPECT_EQ(m_game->scriptOp13b(1), 0);
    EXPECT_TRUE(m_game->hold);
    EXPECT_EQ(m_game->secondCounter, 1);
    for (int frame = 0; frame < 3; ++frame) {
        // The hold is set again on every pass, otherwise the later passes would find it already
        // cleared and prove nothing.
        m_game->hold = true;
        EXPECT_TRUE(m_game->mg14_wait_stage_phase(1));
        EXPECT_FALSE(m_game->hold);
    }
    // While waiting nothing is logged; the message belongs to the moment the wait lets go.
    EXPECT_FALSE(logged(2, "mg14_wait_stage_phase: go ahead\n"));
    // The counter has to exceed the awaited phase: 1 against 1 still waits, 2 against 1 goes on.
    m_game->secondCounter = 2;
    EXPECT_FALSE(m_game->mg14_wait_stage_phase(1));
    EXPECT_TRUE(logged(2, "mg14_wait_stage_phase: go ahead\n"));
    EXPECT_EQ(m_game->scriptOp13c(6), 0);
    EXPECT_EQ(m_game->resultCode, 6);
}

TEST_F(Mg14Commands, AStagePhaseHealsTheEasyPlayerAndRestoresHalfItsEnergy) {
    MG14::Chr& p = player();
    struct Case {
        std::int32_t difficulty;
        std::int32_t hpBefore;
        // Easy mode adds 500: 300 becomes 800, while 900 would reach 1400 and stops at the maximum
        // of 1000. Normal mode adds nothing.
        std::int32_t hpAfter;
    } const cases[] = {{MG14::kEasy, 300, 800}, {MG14::kEasy, 900, 1000}, {MG14::kNormal, 300, 300}};
    // The cases can share one battle because each writes the difficulty, hit points and energy it
    // depends on.
    for (const Case& c : cases) {
        m_game->difficulty = c.difficulty;
        p.hp = c.hpBefore;
        p.ep = 10.0f;
        (void)m_game->scriptOp13b(3);
        EXPECT_EQ(p.hp, c.hpAfter) << c.difficulty << " " << c.hpBefore;
        // Half of the maximum of 100 is added to 10, whatever the difficulty.
        EXPECT_FLOAT_EQ(p.ep, 60.0f);
        if (c.difficulty == MG14::kEasy) {
            EXPECT_FLOAT_EQ(m_game->hud->hpBar->target, static_cast<float>(c.hpAfter)) << "the bar follows";
        }
    }
}

TEST_F(Mg14Commands, APlayerOnlyOfABattleCharacter) {
    MG14::Chr& p = player();
    // The side is set wrong beforehand so that the check shows the command itself putting the
    // character on the player's side.
    p.side = MG14::kEnemySide;
    m_game->scriptOp2(static_cast<std::uint16_t>(kPlayerId));
    EXPECT_EQ(m_game->player, &p);
    EXPECT_EQ(p.side, MG14::kPlayerSide);
    // An id outside the battle leaves the game with no player; the previous one is not kept.
    m_game->scriptOp2(4321);
    EXPECT_EQ(m_game->player, nullptr);
    // The judge then never reports the player down.
    enemy();
    // The old player is now at 0 but no longer registered, so its fall must not decide the battle.
    p.hp = 0;
    EXPECT_EQ(m_game->judge(), 0);
}

TEST_F(Mg14Commands, MovesTheirWaitAndTheirDirection) {
    MG14::Chr& p = player();
    // The arguments after the id are the direction in degrees, the distance, the hop height and
    // the speed.
    m_game->scriptOp5(static_cast<std::uint16_t>(kPlayerId), 180.0f, 4.0f, 0.0f, 8.0f);
    EXPECT_FLOAT_EQ(p.mover.distance, 4.0f);
    EXPECT_FLOAT_EQ(p.chara->m_moveSpeed, 8.0f);
    EXPECT_TRUE(m_game->scriptOp7(static_cast<std::uint16_t>(kPlayerId))) << "waits while it moves";
    // 180 degrees counts as a backward move, while the 30 degrees used further down do not.
    EXPECT_EQ(m_game->scriptOp9(static_cast<std::uint16_t>(kPlayerId), 0), 1) << "a move against the facing";
    EXPECT_EQ(m_game->scriptOp9(static_cast<std::uint16_t>(kPlayerId), 1), 1);
    // The height of 1.5 makes this move a hop, which raises the airborne flag and starts the hop
    // time at 0.
    m_game->scriptOp5(static_cast<std::uint16_t>(kPlayerId), 30.0f, 2.0f, 1.5f, 4.0f);
    EXPECT_EQ(m_game->scriptOp9(static_cast<std::uint16_t>(kPlayerId), 0), 0);
    EXPECT_EQ(p.chara->m_moveFlags & MG14::Mover::kAirborne, MG14::Mover::kAirborne) << "a hop of height and speed";
    EXPECT_FLOAT_EQ(p.mover.hopTime, 0.0f);
    // Stopping the mover is what ends the script's wait.
    p.mover.stop();
    EXPECT_FALSE(m_game->scriptOp7(static_cast<std::uint16_t>(kPlayerId)));
    EXPECT_FALSE(m_game->scriptOp7(999)) << "not a battle character: no wait";
    EXPECT_EQ(m_game->scriptOp9(999, 1), 0);
}

TEST_F(Mg14Commands, ActivationSkipsTheFallenAndTheHidden) {
    MG14::Chr& p = player();
    MG14::Chr& down = enemy(Vector3(0, 0, 3), kPi, 201);
    MG14::Chr& hidden = enemy(Vector3(0, 0, 5), kPi, 202);
    down.hp = 0;
    hidden.chara->setFlags(CharWork::kFlagHidden, true);
    // All three start out inactive, so any that is active afterwards was switched on by the
    // command.
    for (MG14::Chr* c : {&p, &down, &hidden}) {
        c->active = false;
    }
    m_game->scriptOp17(MiniGame14Script::kEveryUnit, true);
    EXPECT_TRUE(p.active);
    EXPECT_FALSE(down.active) << "down and not dying";
    EXPECT_FALSE(hidden.active) << "not visible";
    // Dying makes a character at 0 eligible again, so that it can still be active while it falls.
    down.dying = true;
    m_game->scriptOp17(201, true);
    EXPECT_TRUE(down.active);
    // The conditions apply to switching on; switching off also reaches the character that is down.
    m_game->scriptOp17(MiniGame14Script::kEveryUnit, false);
    EXPECT_FALSE(p.active);
    EXPECT_FALSE(down.active);
    m_game->scriptOp16(201);
    EXPECT_FALSE(down.dying);
}

TEST_F(Mg14Commands, TheAimingNodeIsCutToWhatItHolds) {
    MG14::Chr& p = player();
    const auto id = static_cast<std::uint16_t>(kPlayerId);
    EXPECT_EQ(m_game->scriptOp25(id, "NODE_GUN", 0.2f), 0);
    EXPECT_STREQ(p.aimNode, "NODE_GUN");
    // 80 characters exceed what the node name can hold. It keeps 63 and the terminator instead of
    // writing past its end.
    const std::string longName(80, 'n');
    EXPECT_EQ(m_game->scriptOp25(id, longName.c_str(), 0.2f), 0);
    EXPECT_EQ(std::string(p.aimNode), std::string(63, 'n')) << "63 characters and the end";
    // An empty name replaces the stored one, which clears the node.
    EXPECT_EQ(m_game->scriptOp25(id, "", 0.1f), 0);
    EXPECT_STREQ(p.aimNode, "");
    EXPECT_EQ(m_game->scriptOp25(999, "NODE", 0.1f), 0) << "always 0";
}

TEST_F(Mg14Commands, ShotsAndReloads) {
    MG14::Chr& p = player();
    const auto id = static_cast<std::uint16_t>(kPlayerId);
    p.ammoMax = 30;
    // Two rounds allow two shots, and the third call has to be refused.
    p.ammo = 2;
    EXPECT_EQ(m_game->scriptOp26(id), 1);
    EXPECT_EQ(p.ammo, 1);
    EXPECT_EQ(m_game->hud->gunGauge->number.current, 1);
    EXPECT_EQ(m_game->scriptOp26(id), 1);
    // The gauge is set to 7, a number no shot here would produce, so finding it unchanged proves
    // that the refused shot did not write to it.
    m_game->hud->gunGauge->number.set(7, 0.0f, 0);
    EXPECT_EQ(m_game->scriptOp26(id), 0) << "no ammunition";
    EXPECT_EQ(p.ammo, 0);
    EXPECT_EQ(m_game->hud->gunGauge->number.current, 7) << "the gauge is left alone";
    EXPECT_EQ(m_game->scriptOp27(id), 1);
    EXPECT_TRUE(p.isReloading());
    EXPECT_EQ(m_game->scriptOp27(999), 1) << "always 1";
}

TEST_F(Mg14Commands, AnEffectIsTaggedWithTheCurrentAction) {
    MG14::Chr& p = player();
    const auto id = static_cast<std::uint16_t>(kPlayerId);
    // The work is a local object that the character's slot points to. The slot must be emptied
    // before the test ends, or the character would keep a dangling pointer into teardown.
    EffectPlayWork work;
    *p.chara->getEffectSlotPlace(4) = &work;
    doing(p, 3);
    m_game->setEffectData(id, 4);
    // The tag is the id of the action under way, and it is set together with the callback for a
    // hit.
    EXPECT_EQ(work.hit.value, 3u);
    EXPECT_EQ(work.hit.callback, &MG14::attackHitCallback);
    // Without a current action the tag is written as 0, so the 3 from the call before does not
    // linger.
    p.action = nullptr;
    m_game->setEffectData(id, 4);
    EXPECT_TRUE(logged(1, "]: setEffectData: 技IDが不正\n"));
    EXPECT_EQ(work.hit.value, 0u);
    // No check follows: the call with slot 200 only has to return.
    m_game->setEffectData(id, 200);
    *p.chara->getEffectSlotPlace(4) = nullptr;
}

TEST_F(Mg14Commands, TheGamesOwnFunctionsRunOnlyWhenMade) {
    m_game->mg14_execute(0xFFFF, 0, "MG14_Prog_Help");
    EXPECT_TRUE(logged(1, "mg14_execute: Not created\n"));
    // The log is emptied so that the message from the first call can't be mistaken for one from
    // the second.
    m_log.clear();
    m_game->mg14_execute(0xFFFF, 0xFF, "MG14_Prog_Help");
    EXPECT_FALSE(logged(1, "mg14_execute: Not created\n"));
}

TEST_F(Mg14Commands, StopAlertStopsOneAllOrNone) {
    MG14::AlertMgr& alerts = m_game->hud->alerts;
    KX3EffectData data;
    EffectPlayWork works[MG14::AlertMgr::kSlotCount];
    // A slot counts as playing when its handle and the effect work agree on the serial, so both
    // get the same number, 100 plus the slot's index.
    const auto fill = [&] {
        for (std::int32_t n = 0; n < MG14::AlertMgr::kSlotCount; ++n) {
            works[n].effect = &data;
            works[n].state = EffectPlayWork::kStatePlaying;
            works[n].serial = 100 + n;
            alerts.slots[n].handle = {&works[n], static_cast<std::uint64_t>(100 + n)};
        }
    };
    // Gives one digit per slot, slot 0 first, so a single comparison shows which slots a call
    // touched.
    const auto playing = [&] {
        std::string s;
        for (std::uint32_t n = 0; n < MG14::AlertMgr::kSlotCount; ++n) {
            s += alerts.isPlaying(n) ? '1' : '0';
        }
        return s;
    };
    fill();
    EXPECT_EQ(playing(), "111111");
    // A negative index stops nothing, 0 to 5 stop that slot, and the slot count 6 or anything
    // above it stops them all.
    m_game->stopAlert(-1);
    EXPECT_EQ(playing(), "111111");
    m_game->stopAlert(2);
    EXPECT_EQ(playing(), "110111");
    m_game->stopAlert(6);
    EXPECT_EQ(playing(), "000000");
    fill();
    m_game->stopAlert(40);
    EXPECT_EQ(playing(), "000000");
    // A reused work carries another serial: the slot no longer plays.
    fill();
    // Slot 1's handle still holds serial 101 while the work now carries 7, so the slot reads as
    // stopped although the work itself is playing.
    works[1].serial = 7;
    EXPECT_EQ(playing(), "101111");
}

}  // namespace
