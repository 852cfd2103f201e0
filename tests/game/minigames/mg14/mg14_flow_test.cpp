// The mech battle's state programs: a stage's start, waves under the hold
// flag, the enemy arrows, a result code the script set, the scores with the
// reward, the game over with its retry choice and the pause that gives the
// battle back exactly as it was.
#include <gtest/gtest.h>

#include "game/app/kx3_app_save_areas.h"
#include "game/minigames/common/minigame_result.h"
#include "game/title/minigame_record.h"
#include "game/minigames/mg14/mg14_controller.h"
#include "tests/game/minigames/mg14/mg14_fixture.h"

namespace {

using namespace Mg14Test;

// Runs the state programs straight from the game's program table, without the battle step around
// them. Whatever a program waits for elsewhere, such as a mech's task, a menu's result or the
// pause window's word, has to be set or updated by the test itself.
class Mg14Flow : public Mg14Battle {
protected:
    // The one stage row these tests add: stage 1 with a limit of 90 seconds, which the stage start
    // test expects to find in remainingTime.
    void addRows(std::vector<TblTool::Row>& rows) override {
        rows.push_back(TblTool::schemaRow("MG14Stage", {{"id", N{1}}, {"timeLimit", 90.0}}));
    }
    // Runs the state's program the given number of frames.
    void steps(std::uint32_t frames, float dt = kFrame) {
        // The state is read anew each frame, so a state set by a program runs its own program in
        // the next frame. States without a program still let the timer run.
        for (std::uint32_t n = 0; n < frames; ++n) {
            const std::int32_t s = m_game->state;
            if (m_game->programs[s] != nullptr) {
                (m_game.get()->*(m_game->programs[s]))(dt);
            }
            // The timer grows after the program has run. A program that clears or restores
            // phaseTimer therefore leaves it at that value plus dt when the frame ends, and the
            // pause test counts on this.
            m_game->phaseTimer += dt;
        }
    }
    // Steps until the state changes (at most the frames).
    void stepsUntilChange(std::uint32_t frames) {
        const std::int32_t from = m_game->state;
        // Stops without a failure when the frames run out, so the caller has to check the state
        // afterwards. Stepping one frame at a time keeps the new state's program from running
        // before the test has looked.
        for (std::uint32_t n = 0; n < frames && m_game->state == from; ++n) {
            steps(1);
        }
    }
};

TEST_F(Mg14Flow, AStageStartResetsTheGameAndItsMechsThenPlays) {
    MG14::Chr& p = player();
    enemy();
    // Every value set from here to the state change is one that the start must clear. The mech's
    // target is itself because any non-null pointer will do.
    p.task = MG14::taskDash;
    p.requestedTask = MG14::taskDash;
    p.target = &p;
    p.dying = true;
    m_game->scriptOp13(1);
    m_game->secondCounter = 3;
    m_game->resultCode = 4;
    m_game->hold = true;
    m_game->totalScore = 700;
    m_game->setNextState(MG14::PLAY_INIT);
    steps(1);
    EXPECT_TRUE(logged(2, "┌ MG14::playInit ------------------------------------------------\n"));
    EXPECT_TRUE(logged(2, "｜ Create\n"));
    EXPECT_TRUE(m_game->resourcesCreated);
    // The first frame removes the enemies and clears the game's own counters. The player's mech
    // stays in the array and is reset one frame later, which is why its tasks and target are
    // checked after the second step.
    ASSERT_EQ(m_game->chrCount, 1u) << "only the enemies go";
    EXPECT_EQ(m_game->secondCounter, 0);
    EXPECT_EQ(m_game->resultCode, 0);
    EXPECT_FALSE(m_game->hold);
    EXPECT_EQ(m_game->totalScore, 0);
    EXPECT_EQ(m_game->stepCounter, 1);
    // The stage's script is not there, so its thread is idle at once.
    steps(1);
    EXPECT_EQ(p.task, 0);
    EXPECT_EQ(p.requestedTask, MG14::taskWait);
    EXPECT_EQ(p.target, nullptr);
    EXPECT_FALSE(p.dying);
    EXPECT_EQ(p.taskFlags, 3);
    EXPECT_FLOAT_EQ(m_game->remainingTime, 90.0f) << "the stage's time limit";
    EXPECT_EQ(m_game->hud->request, MiniGame14UIMgr::kRequestShow);
    EXPECT_FLOAT_EQ(m_game->hud->hpBar->max, 1000.0f);
    EXPECT_FLOAT_EQ(m_game->hud->hpBar->trailValue, 1000.0f) << "at once";
    EXPECT_EQ(m_game->stepCounter, MG14::kStepDone);
    // The start takes three frames: create and clear, reset the mech and show the HUD, then the
    // change from kStepDone to PLAY.
    steps(1);
    EXPECT_EQ(m_game->state, MG14::PLAY);
    // A second start builds nothing again.
    MiniGame14UIMgr::UIItem_barGauge* bar = m_game->hud->hpBar;
    // The log is emptied first, as the Create line of the first start would otherwise still be
    // found. The unchanged bar pointer shows that the HUD was kept as well.
    m_log.clear();
    m_game->setNextState(MG14::PLAY_INIT);
    steps(1);
    EXPECT_FALSE(logged(2, "｜ Create\n"));
    EXPECT_EQ(m_game->hud->hpBar, bar);
}

TEST_F(Mg14Flow, AWaveClearedUnderTheHoldFlagDoesNotCount) {
    player();
    // Both passes begin with a counter of 2 and both go back to PLAY. The held pass leaves it at 2
    // and the free one makes it 3, so the flag stops the count but not the change of state.
    for (const bool hold : {true, false}) {
        SCOPED_TRACE(hold);
        m_game->secondCounter = 2;
        m_game->hold = hold;
        m_game->setNextState(MG14::PLAY_NEXT);
        steps(1);
        EXPECT_EQ(m_game->state, MG14::PLAY);
        EXPECT_EQ(m_game->secondCounter, hold ? 2 : 3);
    }
    // A busy mech holds the next wave back.
    m_game->player->busy = true;
    // Three frames pass without leaving PLAY_NEXT, so the wait is repeated each frame rather than
    // tested once on entry.
    m_game->setNextState(MG14::PLAY_NEXT);
    steps(3);
    EXPECT_EQ(m_game->state, MG14::PLAY_NEXT);
}

TEST_F(Mg14Flow, TenArrowsForElevenEnemiesAndAFreedOneGoesToTheNext) {
    player();
    std::vector<MG14::Chr*> enemies;
    // Eleven enemies with the ids 300 to 310, one more than there are arrows. The last one, at
    // index 10, goes without.
    for (int n = 0; n < 11; ++n) {
        enemies.push_back(&enemy(Vector3(static_cast<float>(n), 0, 5), kPi, 300 + n));
    }
    m_game->setNextState(MG14::PLAY);
    steps(2);
    const auto& arrows = *m_game->hud->indicatorMgr;
    EXPECT_EQ(arrows.owned(), 10u);
    EXPECT_EQ(m_game->hud->indicatorMgr->of(enemies[10]), nullptr) << "no arrow is free for the eleventh";
    // Both fields matter: a mech at 0 HP that is still dying is not yet counted as down, so dying
    // is cleared to make this one really gone.
    enemies[3]->hp = 0;
    enemies[3]->dying = false;
    steps(1);
    EXPECT_EQ(m_game->hud->indicatorMgr->of(enemies[3]), nullptr);
    // The arrow is freed and given away within the same frame. Ten living enemies are left for ten
    // arrows, so index 10 now gets one and the owned count is 10 again.
    EXPECT_NE(m_game->hud->indicatorMgr->of(enemies[10]), nullptr) << "the freed arrow in array order";
    EXPECT_EQ(arrows.owned(), 10u);
}

TEST_F(Mg14Flow, TheJudgeEndsTheBattleByItsValue) {
    struct Case {
        std::int32_t code;
        std::int32_t next;
    } const cases[] = {{1, MG14::CLEAR_EVENT}, {6, MG14::CLEAR_EVENT}, {3, MG14::GAMEOVER},
                       {4, MG14::GAMEOVER},    {2, MG14::PLAY},        {5, MG14::PLAY_NEXT}};
    MG14::Chr& p = player();
    enemy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Setting the state the game is already in does nothing, and the case with code 2 ends in
        // PLAY. The detour through PLAY_INIT makes the change to PLAY a real one that starts its
        // phase at 0. No frame runs in between, so nothing of PLAY_INIT is carried out.
        m_game->setNextState(MG14::PLAY_INIT);
        m_game->setNextState(MG14::PLAY);
        m_game->remainingTime = 30.0f;
        // The first frame of PLAY starts the battle. The code of the previous case is still set
        // here and must not end the battle yet, so the new code is written only after this step.
        steps(1);
        ASSERT_TRUE(m_game->battleRunning);
        p.requestedTask = MG14::taskDash;
        // Stands for a code set by the script. The judge's value picks the next state: 1 and 6
        // lead to the clear event, 3 and 4 to the game over, 5 to the next wave, and 2 stays in
        // PLAY with the battle stopped.
        m_game->resultCode = c.code;
        steps(1);
        EXPECT_EQ(m_game->state, c.next);
        EXPECT_FALSE(m_game->battleRunning);
        EXPECT_FLOAT_EQ(m_game->remainingTime, 30.0f) << "the clock stops";
        // Code 5 is the cleared wave. Its request is left out of the check because the battle goes
        // on with the next wave instead of ending.
        if (c.code != 5) {
            EXPECT_EQ(p.requestedTask, MG14::taskWait) << "every action stops";
        }
    }
    // Judge 0: the clock runs, not below 0.
    m_game->resultCode = 0;
    m_game->setNextState(MG14::PLAY_INIT);
    m_game->setNextState(MG14::PLAY);
    m_game->remainingTime = 1.0f;
    // Of the two frames only the second takes time off, 1.0 - 0.25 = 0.75, because the first one
    // just starts the battle.
    steps(2, 0.25f);
    EXPECT_FLOAT_EQ(m_game->remainingTime, 0.75f);
}

TEST_F(Mg14Flow, TheResultScoresTimeAndHpAndPicksTheReward) {
    // The order of the rows counts, as the first one that fits is taken. The row for 10 has the
    // lowest minimum but belongs to another reward kind and must be passed over.
    writeRows("t_mg_result",
              {TblTool::schemaRow("MGRank", {{"gameId", N{114}}, {"stage", N{1}}, {"rank", N{3}}, {"minScore", N{2000}}}),
               TblTool::schemaRow("MGRank", {{"gameId", N{114}}, {"stage", N{1}}, {"rank", N{2}}, {"minScore", N{1000}}}),
               TblTool::schemaRow("MGRank", {{"gameId", N{114}}, {"stage", N{10}}, {"rank", N{7}}, {"minScore", N{0}}}),
               TblTool::schemaRow("MGRank", {{"gameId", N{114}}, {"stage", N{1}}, {"rank", N{1}}, {"minScore", N{0}}})});
    // The game is built anew after the rows are written so that its setup finds them. The HUD has
    // to be built again too, since it went with the old game.
    m_game.reset();
    m_game = std::make_unique<MiniGame14>();
    m_game->setUp(0);
    m_game->hud->build();
    MG14::Chr& p = player();
    enemy();
    p.hpMax = 120;
    p.hp = 57;
    m_game->remainingTime = 83.456f;
    m_game->firstCounter = 1;
    m_game->difficulty = MG14::kNormal;
    m_game->setNextState(MG14::RESULT);
    steps(1);
    // Whole seconds times ten: 83.456 gives 83, then 830. The HP share is cut to whole percent in
    // the same way: 57 of 120 is 47.5 %, so 47, then 470.
    EXPECT_EQ(m_game->timeScore, 830);
    EXPECT_EQ(m_game->hpScore, 470);
    EXPECT_EQ(m_game->totalScore, 1300);
    EXPECT_EQ(m_game->chrCount, 1u) << "the enemies go";
    // The row with 2000 is too high for 1300 and the one with 1000 fits, which gives rank 2. The
    // row with 0 would fit too but comes later.
    EXPECT_EQ(m_game->script->getVar(2), 2) << "the first row of kind 1 at or below 1300";
    // The reward kind by stage and difficulty.
    struct Kind {
        std::int32_t stage;
        std::int32_t difficulty;
        std::int32_t kind;
    } const kinds[] = {{1, MG14::kNormal, 1}, {1, MG14::kEasy, 0}, {2, MG14::kEasy, 10},
                       {2, MG14::kNormal, 11}, {3, MG14::kNormal, 0}, {0, MG14::kNormal, 0}};
    // Stage 1 has a reward on normal alone, stage 2 has one for each difficulty, and the other
    // stages tried here give 0, which means no reward kind.
    for (const Kind& k : kinds) {
        m_game->firstCounter = k.stage;
        m_game->difficulty = k.difficulty;
        EXPECT_EQ(m_game->rewardKind(), k.kind) << k.stage << " " << k.difficulty;
    }
    // Without a player mech, or one of no maximum HP, the HP score is 0.
    p.hpMax = 0;
    // The share is HP divided by the maximum, so a maximum of 0 has to be caught before the
    // division, just as a missing player has to be caught before its HP is read.
    m_game->computeScores();
    EXPECT_EQ(m_game->hpScore, 0);
    m_game->player = nullptr;
    m_game->computeScores();
    EXPECT_EQ(m_game->hpScore, 0);
}

TEST_F(Mg14Flow, TheBestIsRaisedOnlyAndOnlyStagesWithARecordRowKeepOne) {
    KX3App::SaveAreas* areas = m_app.getSaveAreas();
    ASSERT_NE(areas, nullptr);
    MinigameRecord record(areas->cardDecks);
    // The record counts stages from 0 while firstCounter counts from 1, so stage 1 is row 0. The
    // second index is the difficulty's column: 0 for easy, 1 for normal.
    record.setBest14(0, 1, 900);
    // Marker values in the next game's bests. They are read again at the end to show that no stage
    // number made the write run past this game's rows.
    record.setBest15(0, 111);
    record.setBest15(1, 222);
    m_game->difficulty = MG14::kNormal;
    m_game->firstCounter = 1;
    // The return value is the best from before the call, whether or not the new total replaces it:
    // 800 leaves 900 standing, while 1300 also returns 900 but is stored.
    EXPECT_EQ(m_game->exchangeBest(800), 900u) << "the previous best";
    EXPECT_EQ(record.getBest14(0, 1), 900u) << "a lower total changes nothing";
    EXPECT_EQ(m_game->exchangeBest(1300), 900u);
    EXPECT_EQ(record.getBest14(0, 1), 1300u);
    m_game->difficulty = MG14::kEasy;
    EXPECT_EQ(m_game->exchangeBest(50), 0u);
    EXPECT_EQ(record.getBest14(0, 0), 50u) << "easy keeps its own column";
    m_game->firstCounter = 16;
    EXPECT_EQ(m_game->exchangeBest(70), 0u);
    EXPECT_EQ(record.getBest14(15, 0), 70u) << "the last row of the record";
    // Past the record's rows the next game's bests would be overwritten.
    for (const std::int32_t stage : {0, -3, 17, 40}) {
        m_game->firstCounter = stage;
        EXPECT_EQ(m_game->exchangeBest(5000), 0u) << stage;
    }
    EXPECT_EQ(record.getBest15(0), 111u);
    EXPECT_EQ(record.getBest15(1), 222u);
}

TEST_F(Mg14Flow, TheResultScreenGetsTheLinesAndTheGameGoesToNone) {
    player();
    m_game->remainingTime = 12.5f;
    m_game->firstCounter = 1;
    m_game->difficulty = MG14::kNormal;
    m_game->setNextState(MG14::RESULT);
    steps(2);
    ASSERT_NE(m_game->resultScreen, nullptr);
    MinigameResult& screen = *m_game->resultScreen;
    EXPECT_FLOAT_EQ(screen.valueColumnX, -1.0f);
    for (const std::int32_t line : {1, 2, 3, MinigameResult::kTotalLine}) {
        EXPECT_NE(screen.findLine(line), nullptr) << line;
    }
    // The screen's stage field carries the reward kind, not the stage number. For stage 1 on
    // normal both happen to be 1.
    EXPECT_EQ(screen.stage, 1) << "the reward kind";
    // The test plays the screen's part by hand. Finished moves the program on to step 4, where it
    // waits until the screen reports idle, and only then does the game go to NONE.
    screen.state = MinigameResult::kFinished;
    steps(2);
    EXPECT_EQ(m_game->stepCounter, 4);
    screen.state = MinigameResult::kIdle;
    steps(1);
    EXPECT_EQ(m_game->state, MG14::NONE);
}

TEST_F(Mg14Flow, GameOverShowsTheBannerThenRetriesOrQuits) {
    MG14::Chr& p = player();
    for (const std::int32_t choice : {1, 2}) {
        SCOPED_TRACE(choice);
        // The code is kept through the game over and becomes the banner's reason, so 4 shows the
        // time-up banner.
        m_game->resultCode = 4;
        m_game->setNextState(MG14::GAMEOVER);
        p.requestedTask = MG14::taskDash;
        steps(1);
        EXPECT_TRUE(logged(2, "MG14::GameOver\n"));
        EXPECT_EQ(p.requestedTask, MG14::taskWait);
        // With the step above this makes 30 frames, at which the banner is still missing. Two
        // frames more bring the banner and the retry menu. The second pass needs the retry of the
        // first to have cleared the reason.
        steps(29);
        EXPECT_EQ(m_game->hud->bannerReason, 0) << "not before a second";
        steps(2);
        EXPECT_EQ(m_game->hud->bannerReason, 4) << "time up";
        ASSERT_NE(m_game->hud->retryMenu, nullptr);
        ListMenu& menu = *m_game->hud->retryMenu;
        ASSERT_EQ(menu.getCount(), 2);
        // The menu's result is a row counted from 0: row 0 retries and row 1 quits.
        menu.result = static_cast<std::int16_t>(choice - 1);
        steps(10);
        EXPECT_EQ(m_game->state, MG14::GAMEOVER) << "the menu is read after another second";
        stepsUntilChange(30);
        if (choice == 1) {
            EXPECT_EQ(m_game->state, MG14::PLAY_INIT) << "retry";
            EXPECT_EQ(m_game->hud->bannerReason, 0);
        } else {
            EXPECT_EQ(m_game->state, MG14::RETURN_TITLE);
            // Quitting passes through RETURN_TITLE and PLAY_END before NONE, and each stop is
            // checked by itself so that a skipped state is noticed.
            stepsUntilChange(3);
            EXPECT_EQ(m_game->state, MG14::PLAY_END);
            stepsUntilChange(1);
            EXPECT_EQ(m_game->state, MG14::NONE);
        }
    }
}

TEST_F(Mg14Flow, ThePauseGivesBackStatePhaseAndTimerExactly) {
    player();
    // Written directly, because setNextState would clear the step and the timer that this test
    // wants to see again, and could log the very line that must be absent later.
    m_game->state = MG14::PLAY;
    m_game->stepCounter = 3;
    m_game->phaseTimer = 1.25f;
    m_game->openPause();
    m_log.clear();
    // The state program and the pause window talk through openWord. The program asks for the
    // opening and the closing, while the window's own update answers. Since steps does not update
    // the window, the test calls it in turn.
    steps(1);
    MiniGame14Pause& pause = *m_game->pause;
    EXPECT_EQ(pause.openWord, MiniGame14Pause::kRequested);
    (void)pause.update(kFrame);
    EXPECT_EQ(pause.openWord, MiniGame14Pause::kOpen);
    (void)pause.update(kFrame);
    EXPECT_EQ(pause.list.getCount(), 3) << "continue, help, quit";
    // The list cancelled: the battle goes on.
    (void)pause.update(kFrame);
    // Cancelling the list counts as choosing to continue, so the result is kContinue and not a
    // value of its own.
    pause.list.result = ListMenu::kCancelled;
    (void)pause.update(kFrame);
    EXPECT_EQ(pause.openWord, MiniGame14Pause::kDecided);
    EXPECT_EQ(pause.result, MiniGame14Pause::kContinue);
    steps(1);
    EXPECT_EQ(pause.openWord, MiniGame14Pause::kCloseRequested);
    (void)pause.update(kFrame);
    EXPECT_EQ(pause.openWord, MiniGame14Pause::kClosed);
    // The program gives the battle back once the window reports closed. State, step and timer are
    // written back directly, as a normal state change would set step 3 and the timer to 0.
    steps(1);
    EXPECT_EQ(m_game->state, MG14::PLAY);
    EXPECT_EQ(m_game->stepCounter, 3);
    EXPECT_FLOAT_EQ(m_game->phaseTimer, 1.25f + kFrame) << "the saved timer, then this frame's step";
    EXPECT_FALSE(logged(2, "MG14::setNextState(PLAY)\n")) << "no state change is logged";
    // Quit goes back to the title.
    m_game->openPause();
    steps(1);
    // Quit is acted on in the next frame, although the window has not got beyond the request to
    // open.
    pause.result = MiniGame14Pause::kQuit;
    steps(1);
    EXPECT_EQ(m_game->state, MG14::RETURN_TITLE);
}

TEST_F(Mg14Flow, AStoryEventStopsTheMechsAndItsEndGoesBackToTheBattle) {
    MG14::Chr& p = player();
    m_game->battleRunning = true;
    p.requestedTask = MG14::taskDash;
    m_game->setNextState(MG14::PLAY_EVENT);
    steps(1);
    EXPECT_TRUE(logged(2, "mg14_event_start\n"));
    EXPECT_FALSE(m_game->battleRunning);
    EXPECT_EQ(p.requestedTask, MG14::taskWait);
    // requestedTask is what the mech should do next, task is what it is doing now. The event waits
    // for the running task, so a request to wait is not enough to let it go on.
    p.task = MG14::taskDash;
    steps(5);
    EXPECT_EQ(m_game->stepCounter, 3) << "waits while a mech still acts";
    p.task = MG14::taskWait;
    steps(1);
    EXPECT_EQ(m_game->stepCounter, MG14::kStepDone);
    m_game->setNextState(MG14::PLAY_EVENT_END);
    steps(1);
    EXPECT_TRUE(logged(2, "mg14_event_end\n"));
    // The event's start switched the battle off. Its end has to switch it on again in the same
    // frame in which it returns to PLAY.
    EXPECT_TRUE(m_game->battleRunning);
    EXPECT_EQ(m_game->state, MG14::PLAY);
}

}  // namespace
