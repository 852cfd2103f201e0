// The mech battle's characters: the task selection (requests, locomotion,
// death, the battle-running gate, a changed action), the action costs in
// EP and heat with easy mode's halving, overheating and cooling, energy
// regeneration, the reload, the action log, the speech lines and the stat
// defaults without a pilot row.
#include <gtest/gtest.h>

#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

// Steps one character at a time through its update with a fixed frame time and reads what that
// leaves in the character, the HUD gauges and the log. A test plants a requested task and action,
// or changes a gauge through the game, then counts frames. The frame time works out at 1/30 s: 30
// frames of cooling at 30 a second take heat from 100 to about 70. State carries on from block to
// block within a test, so the blocks can't be reordered freely.
class Mg14Chr : public Mg14Battle {
protected:
    void addRows(std::vector<TblTool::Row>& rows) override {
        // Twelve rows share kind 2 so that more lines match than the ten that may be picked. They
        // are numbered in the order they are added, which lets the speech test recognise the two
        // that must stay unused.
        for (int n = 0; n < 12; ++n) {
            rows.push_back(line(11, 2, 0, "line" + std::to_string(n)));
        }
        rows.push_back(line(11, 0, 0, "calm"));
        rows.push_back(line(11, 1, 0, "hurt"));
        // Kinds 3 and 4 differ in priority, 5 against 1, so saying 3 and then 4 sets a weaker line
        // against a stronger one.
        rows.push_back(line(11, 3, 5, "high"));
        rows.push_back(line(11, 4, 1, "low priority", 2.0));
    }
    // Updates this character alone; the game's own step doesn't run, so other characters stay as
    // the test left them.
    void frames(MG14::Chr& c, int n, float dt = kFrame) {
        for (int k = 0; k < n; ++k) {
            c.update(dt);
        }
    }
};

TEST_F(Mg14Chr, TaskSelectionFollowsRequestsTheBattleGateAndDeath) {
    MG14::Chr& p = player();
    // Nothing asked: a wait, or a walk while the character has speed.
    p.update(kFrame);
    EXPECT_EQ(p.task, MG14::taskWait);
    // The speed is set on the map character, not on the mech, and the walk that follows shows that
    // the task selection reads it there.
    m_charas[0]->m_moveSpeed = 2.0f;
    p.update(kFrame);
    EXPECT_EQ(p.task, MG14::taskWalk);
    // A request takes the finished locomotion's place.
    p.requestedTask = MG14::taskAction;
    p.requestedAction = 3;
    p.update(kFrame);
    EXPECT_EQ(p.task, MG14::taskAction);
    EXPECT_EQ(p.action->actionId, 3);
    // Both request fields must be empty after being taken, or the same action would be asked for
    // again on the next update.
    EXPECT_EQ(p.requestedTask, 0);
    EXPECT_EQ(p.requestedAction, 0) << "taken by setAction";
    // A different action of the same kind restarts the task.
    p.step = MG14::kStepRunning;
    // Action 3 is put in mid-run but interruptible. The requested task equals the current one, so
    // the differing action id is the only sign that something new was asked.
    p.busy = true;
    p.taskFlags = MG14::Chr::kInterruptible;
    p.requestedTask = MG14::taskAction;
    p.requestedAction = 4;
    p.update(kFrame);
    EXPECT_EQ(p.action->actionId, 4);
    EXPECT_EQ(p.log.newest().row->actionId, 4);
    // With the battle-running flag clear an action is not taken, a wait is.
    m_game->battleRunning = false;
    // The running action is ended and the speed zeroed first, so that the later result can only be
    // a wait and not a walk.
    p.finishTask();
    m_charas[0]->m_moveSpeed = 0.0f;
    p.requestedTask = MG14::taskAction;
    p.requestedAction = 5;
    p.update(kFrame);
    EXPECT_EQ(p.task, MG14::taskAction) << "the request falls back to the current task";
    // Two updates are needed: the first uses up the refused request by falling back to the current
    // task, and the second, with nothing requested, selects the wait.
    p.update(kFrame);
    EXPECT_EQ(p.task, MG14::taskWait) << "with no request the wait is still taken";
    // A dying character at 0 keeps its task; once dying clears it dies, even
    // with the flag clear.
    p.hp = 0;
    p.dying = true;
    p.update(kFrame);
    EXPECT_EQ(p.task, MG14::taskWait);
    p.dying = false;
    // An action id is left over without a requested task. If a changed action could restart the
    // death as it restarts an action, the next update would not reach the done step.
    p.requestedAction = 3;
    p.update(kFrame);
    EXPECT_EQ(p.task, MG14::taskDead);
    EXPECT_EQ(p.step, MG14::kStepRunning);
    p.update(kFrame);
    EXPECT_EQ(p.step, MG14::kStepDone) << "an action asked before the blow does not start the death again";
    EXPECT_FALSE(p.active) << "the death animation over (no script: at once)";
}

// Each case takes one action from full energy and measures what it cost. Easy mode's halving drops
// the fraction, 5 becoming 2, but does not bring a cost of 1 down to nothing.
TEST_F(Mg14Chr, ActionCostsByKindSideAndDifficulty) {
    struct Case {
        const char* what;
        bool player;
        std::int32_t difficulty;
        std::uint16_t actionId;
        float epPaid;
        float heatGained;
    } const cases[] = {
        {"easy: the player's 5 is halved to 2", true, MG14::kEasy, 3, 2.0f, 0.0f},
        {"easy: the player's 1 stays 1", true, MG14::kEasy, 4, 1.0f, 0.0f},
        {"easy: an enemy pays 5 in full", false, MG14::kEasy, 5, 5.0f, 0.0f},
        {"normal: 'O' pays in heat", true, MG14::kNormal, 19, 0.0f, 5.0f},
        {"normal: 'G' pays nothing here", true, MG14::kNormal, 15, 0.0f, 0.0f},
        {"normal: a guard-type action pays no EP", true, MG14::kNormal, 6, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case gets a new battle, so energy and heat start from their initial values. The
        // character has to be fetched after SetUp, because one from the previous round is gone.
        // The last round is torn down by the test framework.
        TearDown();
        SetUp();
        m_game->difficulty = c.difficulty;
        MG14::Chr& x = c.player ? player() : enemy();
        x.requestedTask = MG14::taskAction;
        x.requestedAction = c.actionId;
        x.update(kFrame);
        ASSERT_EQ(x.task, MG14::taskAction);
        // The energy starts at 100, so the difference is the price paid in this single update.
        EXPECT_FLOAT_EQ(100.0f - x.ep, c.epPaid);
        // Heat cools at once (no delay runs), 30 a second.
        EXPECT_NEAR(x.heat, c.heatGained > 0.0f ? c.heatGained - 30.0f * kFrame : 0.0f, 1e-4f);
    }
}

TEST_F(Mg14Chr, OverheatHoldsWhileBusyThenCools) {
    MG14::Chr& p = player();
    // Filling the heat to its maximum starts a one-second delay before any cooling.
    m_game->changeHeat(p, 100.0f);
    EXPECT_FLOAT_EQ(p.heatDelay, 1.0f);
    p.update(kFrame);
    EXPECT_TRUE(p.overheated);
    EXPECT_TRUE(m_game->hud->heatBar->overheated);
    // The delay runs only while no action runs (a task without a step of
    // its own keeps the character busy).
    p.task = MG14::taskGone;
    p.step = MG14::kStepRunning;
    p.busy = true;
    p.taskFlags = 0;
    // The delay is read again here because the update above may already have used up a frame of
    // it.
    const float delay = p.heatDelay;
    frames(p, 30);
    EXPECT_FLOAT_EQ(p.heatDelay, delay);
    EXPECT_FLOAT_EQ(p.heat, 100.0f);
    p.busy = false;
    p.step = MG14::kStepDone;
    // Once the delay is over heat falls 30 a second, during actions too.
    float t = 0.0f;
    // The limit of two seconds ends the loop if the delay never runs out, so a failure shows in
    // the check below instead of hanging.
    while (p.heatDelay > 0.0f && t < 2.0f) {
        p.update(kFrame);
        t += kFrame;
    }
    // The allowed range is 1 - 4/30 to 1 second, which leaves room for the frame already spent
    // before the character was made busy.
    EXPECT_NEAR(t, 1.0f - 2 * kFrame, 2 * kFrame);
    p.busy = true;
    p.step = MG14::kStepRunning;
    p.taskFlags = 0;
    frames(p, 30);
    // Thirty frames at 1 each take 100 to 70. The tolerance is one frame's cooling, since the
    // frame that ends the delay may or may not cool as well.
    EXPECT_NEAR(p.heat, 70.0f, 1.01f);
    // Having cooled below the maximum is not enough to end the overheating; it lasts until the
    // heat is gone.
    EXPECT_TRUE(p.overheated);
    frames(p, 70);
    EXPECT_FALSE(p.overheated) << "cleared at floor(heat) 0, about 3.3 s after the delay";
    EXPECT_FLOAT_EQ(p.heat, 0.0f);
}

TEST_F(Mg14Chr, EnergyRegeneratesOnlyWhenIdleAndWithAMaximum) {
    MG14::Chr& p = player();
    // With false the amount is taken as it stands; with true, as further down, it is a percentage
    // of the maximum.
    m_game->changeEp(p, -50.0f, false);
    EXPECT_FLOAT_EQ(p.ep, 50.0f);
    EXPECT_FLOAT_EQ(m_game->hud->epBar->target, 50.0f);
    EXPECT_FLOAT_EQ(m_game->hud->epBar->duration, 0.5f);
    frames(p, 30);
    EXPECT_FLOAT_EQ(p.ep, 50.0f) << "the 1-second delay first";
    frames(p, 31);
    // The 31 frames after the delay restore about 10, at 10 a second. The tolerance of 0.7 is
    // about two frames' worth.
    EXPECT_NEAR(p.ep, 60.0f, 0.7f);
    // About 60 plus 50 would make 110, so this also exercises the upper limit.
    m_game->changeEp(p, 50.0f, true);
    EXPECT_FLOAT_EQ(p.ep, 100.0f) << "50 percent of 100, clamped";
    // A mech with EP 0 never regenerates.
    MG14::Chr& e = enemy();
    e.epMax = 0.0f;
    e.ep = 0.0f;
    // Sixty frames outlast the one-second delay, so the energy stays at 0 because of the zero
    // maximum and not because regeneration is still waiting.
    frames(e, 60);
    EXPECT_FLOAT_EQ(e.ep, 0.0f);
}

TEST_F(Mg14Chr, AReloadFillsTheRingThenTheAmmunition) {
    MG14::Chr& p = player();
    p.ammo = 4;
    p.startReload();
    p.startReload();
    EXPECT_EQ(p.reload.target, 30) << "a second request changes nothing";
    // Starting below zero lets a first ring value of 0 count as rising.
    std::int32_t shown = -1;
    bool rising = true;
    // The fill takes two seconds, 60 frames; stopping one short keeps the whole loop before the
    // moment the ammunition changes.
    for (int n = 0; n < 59; ++n) {
        p.update(kFrame);
        const auto ring = static_cast<std::int32_t>(m_game->hud->gunGauge->ring.current);
        rising = rising && ring >= shown;
        shown = ring;
        ASSERT_EQ(p.ammo, 4) << "the count keeps the old value while the ring fills";
    }
    EXPECT_TRUE(rising);
    EXPECT_GE(shown, 28);
    // Two frames instead of one make sure the end is passed even if the summed frame times fall
    // slightly short of two seconds.
    frames(p, 2);
    EXPECT_EQ(p.ammo, 30);
    EXPECT_EQ(m_game->hud->gunGauge->number.current, 30);
    EXPECT_FALSE(p.isReloading());
}

TEST_F(Mg14Chr, StatsWithoutAPilotRowTakeTheDefaults) {
    MG14::Chr& p = player();
    p.str = 55;
    p.applyPilot(nullptr);
    EXPECT_EQ(p.hpMax, 1000) << "the own row again";
    // A null argument falls back to the character's own pilot row, so that has to be removed too
    // before the defaults apply.
    p.pilot = nullptr;
    p.applyPilot(nullptr);
    EXPECT_EQ(p.hpMax, 100);
    // The default hit points are a tenth of the default maximum, not a full bar.
    EXPECT_EQ(p.hp, 10);
    EXPECT_FLOAT_EQ(p.epMax, 100.0f);
    EXPECT_FLOAT_EQ(p.heatMax, 100.0f);
    EXPECT_EQ(p.ammo, 30);
    EXPECT_EQ(p.str, 100) << "strength unchanged";
    EXPECT_EQ(p.flags, 0u);
}

TEST_F(Mg14Chr, TheLogStepsBackOnlyForANewTaskOrAction) {
    MG14::ActionLog log;
    const MG14Actoin* three = row(3);
    const MG14Actoin* four = row(4);
    log.push(MG14::ActionLog::kAttack, 9, three);
    MG14::Chr& e = enemy();
    log.newest().other = &e;
    // Same task number 9 and same row: the newest entry takes the new kind without moving the
    // older ones back.
    log.push(MG14::ActionLog::kOtherAction, 9, three);
    EXPECT_EQ(log.newest().kind, MG14::ActionLog::kOtherAction);
    EXPECT_EQ(log.newest().other, &e) << "replaced in place, other kept";
    // Only the row differs here, and that is enough to open a new entry.
    log.push(MG14::ActionLog::kAttack, 9, four);
    EXPECT_EQ(log.back(1).kind, MG14::ActionLog::kOtherAction);
    log.push(MG14::ActionLog::kWait, 1, four);
    log.push(MG14::ActionLog::kHitTaken, 6, four);
    log.push(MG14::ActionLog::kWait, 1, three);
    // Five entries were opened, so the first, of row 3, has been overwritten. Going back three
    // from the last wait passes the hit and the earlier wait and reaches the attack of row 4.
    EXPECT_EQ(log.back(3).kind, MG14::ActionLog::kAttack) << "a ring of four";
}

TEST_F(Mg14Chr, SpeechLinesOnceInARowByPriorityAndOfTheFirstTen) {
    MG14::Chr& p = player();
    // The id 11 matches the one in the added rows. Showing this character on the monitor is what
    // brings the priority comparison into play.
    CharWork pilot(11);
    m_game->hud->showMonitor(0, &pilot);
    EXPECT_TRUE(p.say(1));
    EXPECT_FALSE(p.say(1)) << "event 1 only once in a row";
    EXPECT_TRUE(p.say(0));
    EXPECT_TRUE(p.say(1)) << "another kind came between";
    EXPECT_TRUE(p.say(3));
    EXPECT_FALSE(p.say(4)) << "a lower priority does not replace a line of the speaker's monitor";
    // Of twelve matching lines only the first ten are ever picked.
    for (int n = 0; n < 200; ++n) {
        // Clearing the last speech lifts both the repeat guard and the priority comparison: the
        // first pass is accepted at priority 0 although a line of priority 5 was just spoken.
        p.lastSpeech = nullptr;
        ASSERT_TRUE(p.say(2));
        const std::string text = p.speech->text.text();
        // The pick varies, hence the 200 rounds. If all twelve lines were drawn evenly, the chance
        // of missing both of these every time would be about 1 in 10^16.
        ASSERT_TRUE(text != "line10" && text != "line11") << text;
    }
    EXPECT_FALSE(p.say(9)) << "no line of that kind";
    // The repeat guard of kinds from 2: refused while it runs.
    p.lastSpeech = nullptr;
    // With the monitor empty the priority comparison is out of the way, and a refusal can only
    // come from the repeat guard.
    m_game->hud->showMonitor(0, nullptr);
    ASSERT_TRUE(p.say(4));
    EXPECT_FALSE(p.say(4));
    // 61 frames are just over two seconds, in line with the 2.0 given to the row of kind 4.
    frames(p, 61);
    EXPECT_TRUE(p.say(4));
}

TEST_F(Mg14Chr, AStageResetStartsEveryCharacterAfresh) {
    MG14::Chr& p = player();
    MG14::Chr& e = enemy();
    p.requestedTask = MG14::taskAction;
    p.requestedAction = 3;
    // The update turns the request into a running action, so the reset has a task, an action and a
    // log entry to undo.
    p.update(kFrame);
    p.target = &e;
    p.hp = 3;
    p.heat = 100.0f;
    p.overheated = true;
    p.dying = true;
    p.active = false;
    p.startReload();
    p.mover.move(0.0f, 5.0f, 5.0f, 0.0f, false);
    p.ai.build();
    ASSERT_TRUE(p.say(2));
    p.resetForStage();
    EXPECT_EQ(p.task, 0);
    EXPECT_EQ(p.step, MG14::kStepDone);
    EXPECT_EQ(p.requestedTask, 0);
    EXPECT_EQ(p.target, nullptr);
    // After the reset the action still points at a row, one with id 0, whereas the log's newest
    // entry has no row at all.
    EXPECT_EQ(p.action->actionId, 0);
    EXPECT_TRUE(p.active);
    EXPECT_FALSE(p.dying || p.busy || p.damaged || p.overheated || p.isReloading());
    EXPECT_EQ(p.taskFlags, 3);
    EXPECT_EQ(p.hp, 1000) << "the pilot row again";
    EXPECT_FLOAT_EQ(p.heat, 0.0f);
    EXPECT_FLOAT_EQ(p.mover.distance, -1.0f);
    EXPECT_EQ(p.ai.state, MG14::EnemyAi::kUnbuilt);
    EXPECT_EQ(p.log.newest().row, nullptr);
    EXPECT_EQ(p.lastSpeech, nullptr);
    EXPECT_FLOAT_EQ(p.speechGuard, -1.0f);
}

}  // namespace
