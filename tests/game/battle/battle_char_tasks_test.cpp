// A fighter's action tasks frame by frame on the arena (battle_arena.h):
// the task table's installation rules, the dispatcher with its time limit
// and the update's cancel rule, the form-suffixed animation functions, the
// simple animation tasks and the action task with its relatives. The
// fighters' ani script (tools/script) marks each function it runs in a work
// value; the functions that hold a pose wait 0.1 s before they end.
#include "tests/game/battle/battle_arena.h"

#include <cstring>
#include <string>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_view.h"

namespace {

using BattleTest::FighterSpec;

// Step length of a simulated frame: three steps make up the 0.1 s wait of a marked function, and
// ninety make up the three seconds the dead task grants the camera.
constexpr float kTaskFrame = 1.0f / 30.0f;

// Function, work value, whether it waits before it ends.
struct Marked {
    const char* name;
    // Serves both as the index of the run counter and as the number in the script label, so two
    // rows with the same value would share a counter and define the same label twice.
    std::uint32_t work;
    // A waiting function is still running when the call that started it returns, which lets a test
    // see a task hold for it. One that does not wait has already ended by then.
    bool waits;
};
constexpr Marked kFunctions[] = {
    {"AniBtlWait", 170, false},       {"AniBtlWait_b", 171, false},         {"AniBtlWeak", 172, false},
    {"AniBtlRespiration", 173, false}, {"AniBtlDamage", 174, true},         {"AniBtlDead", 175, true},
    {"AniBtlMove", 176, true},         {"AniBtlArts", 177, true},           {"AniBtlItem", 178, true},
    {"AniBtlVardanPartnerArts", 179, true}, {"AniBtlAttack", 180, true},    {"AniBtlTurn", 181, false},
    {"AniBtlDying", 182, false},       {"AniBtlCharge", 183, true},         {"AniBtlChangeStyle", 184, true},
};

// Builds the source in two passes: first the lines that tie each function name to a label, then
// the bodies under those labels. The row {"AniBtlDamage", 174, true} gives the name line with
// @f174, then f174, which adds 1 to work 174, waits 100 and returns. The count rises before the
// wait, so a run is counted when it starts, not when it ends.
std::string aniScript() {
    std::string source = ".script tsk_ani\n";
    for (const Marked& f : kFunctions) {
        source += std::string(".function \"") + f.name + "\" @f" + std::to_string(f.work) + "\n";
    }
    for (const Marked& f : kFunctions) {
        source += "f" + std::to_string(f.work) + ":\n  set_work " + std::to_string(f.work) + " [ work:" +
                  std::to_string(f.work) + " 1 + ]\n" + (f.waits ? "  wait 100\n" : "") + "  return\n";
    }
    return source;
}

// Ties a fighter's tasks to visible results. The script written here counts its runs in the
// application's work values, actor() loads it into a new fighter and zeroes the counts, frame()
// advances that fighter, and runs() reads a count back. The counters belong to the application,
// not to a fighter, so runs of several fighters add up in the same place.
class BattleTasksTest : public BattleTest::BattleArena {
protected:
    // The base's files come first and stay; this only adds the compiled ani script that actor()
    // later loads by the name tsk_ani.
    void writeFiles() override {
        BattleArena::writeFiles();
        writeScript("scripts/ani/dat/tsk_ani.dat", aniScript());
    }
    // Places a fighter with the marking script loaded. Each call also zeroes every counter, so
    // fighters whose counts are compared must all be made before the first frame, while a fighter
    // made later in a test starts again from 0. The result can be null, which the caller has to
    // check.
    BattleCharWork* actor(const FighterSpec& spec) {
        BattleCharWork* c = fighter(spec);
        if (c != nullptr) {
            // An EXPECT, because the fatal ASSERT form returns without a value and so cannot stand
            // in a function that returns a pointer.
            EXPECT_TRUE(c->chara->loadAniScript("tsk_ani", false, false));
        }
        for (const Marked& f : kFunctions) {
            m_app.setWork(f.work, 0);
        }
        return c;
    }
    std::int32_t runs(const char* function) const {
        for (const Marked& f : kFunctions) {
            if (std::strcmp(f.name, function) == 0) {
                return m_app.getWork(f.work);
            }
        }
        // A name missing from the table gives -1, so a misspelt name cannot pass a check that
        // expects 0 runs.
        return -1;
    }
    // A battle frame of the fighter: its update (cancel rule, dispatcher)
    // and its script threads.
    static void frame(BattleCharWork& c, float dt = kTaskFrame) {
        // The task runs before the script threads. A function that finishes its wait in this frame
        // is therefore seen as ended by the task in the next frame at the earliest.
        c.update(dt);
        c.chara->updateScriptThreads(dt);
    }
    // The battle holds the title under a more general type, hence the cast. Tests set the text to
    // "" beforehand, so that a title left from an earlier action is not taken for a new one.
    const char* title() const { return static_cast<const UIBtlActionTitle*>(m_battle->actionTitle)->getTitle(); }
    static void frames(BattleCharWork& c, int count) {
        for (int n = 0; n < count; ++n) {
            frame(c);
        }
    }
};

// ---- The table and the life cycle ----

TEST_F(BattleTasksTest, SettingATaskInstallsItsRoutineAndRestartsItsStepAndTimers) {
    BattleCharWork* c = actor({});
    ASSERT_NE(c, nullptr);
    c->setTask(4);
    EXPECT_EQ(c->taskRoutine, &BattleTasks::taskMove);
    struct Case {
        std::uint8_t id;
        BattleCharWork::TaskRoutine routine;  // null: the move routine stays
        // Whether installing the task resets idlePose. Tasks 0 and 255 leave it, and the idle task
        // relies on that to know that its pose is already showing.
        bool clearsPose;
    };
    // For 7 and 13 only the id changes: the routine installed by the task before them stays, so
    // taskId and taskRoutine need not belong together. The null of the 255 row means something
    // else, and the loop checks it in a branch of its own.
    const Case cases[] = {
        {7, nullptr, true},   {13, nullptr, true}, {0, BattleTasks::taskIdle, false},
        {5, BattleTasks::taskCharge, true}, {70, BattleCharWork::taskAction, true},
        {255, nullptr, false},
    };
    for (const Case& k : cases) {
        // Each round starts from the move task and then dirties the step, both times, the pose and
        // the finished mark. Without that, a field that setTask forgot to reset would still hold
        // its fresh value and pass.
        c->setTask(4);
        c->taskStep = 3;
        c->taskTimer = 2.0f;
        c->taskTimeLimit = 1.0f;
        c->idlePose = 1;
        c->workFlags |= BattleCharWork::kTaskFinished;
        c->setTask(k.id);
        EXPECT_EQ(c->taskId, k.id);
        // The id is an 8-bit number, which a stream would print as a character; the cast makes the
        // message show the number.
        EXPECT_EQ(c->taskStep, 0) << int(k.id);
        EXPECT_EQ(c->taskTimer, 0.0f) << int(k.id);
        EXPECT_EQ(c->taskTimeLimit, 0.0f) << int(k.id);
        EXPECT_EQ(c->workFlags & BattleCharWork::kTaskFinished, 0u) << int(k.id);
        EXPECT_EQ(c->idlePose, k.clearsPose ? 0u : 1u) << int(k.id);
        if (k.id == 255) {
            EXPECT_EQ(c->taskRoutine, nullptr) << "255 installs no routine";
        } else {
            EXPECT_EQ(c->taskRoutine, k.routine != nullptr ? k.routine : &BattleTasks::taskMove) << int(k.id);
        }
    }
    // The running id again restarts it too.
    c->setTask(4);
    c->taskStep = 1;
    c->setTask(4);
    EXPECT_EQ(c->taskStep, 0);
}

TEST_F(BattleTasksTest, TheQueuedTaskIsTakenOnceAndTheEndMarksTheTaskFinished) {
    BattleCharWork* c = actor({});
    ASSERT_NE(c, nullptr);
    c->setTask(72);
    // Task 72 runs and task 0 is queued. The first endTask moves 0 from the queue to the running
    // place and leaves kNoTask behind, so the second one has nothing to take and the fighter ends
    // up without a routine.
    c->nextTaskId = 0;
    c->endTask();
    EXPECT_EQ(c->taskId, 0);
    EXPECT_EQ(c->taskRoutine, &BattleTasks::taskIdle);
    // setTask clears this mark, yet it stands here beside the newly installed task: it tells of
    // the task that ended, not of the one now running.
    EXPECT_NE(c->workFlags & BattleCharWork::kTaskFinished, 0u);
    EXPECT_EQ(c->nextTaskId, BattleCharWork::kNoTask);
    c->endTask();
    EXPECT_EQ(c->taskId, BattleCharWork::kNoTask) << "the queue is empty now";
    EXPECT_EQ(c->taskRoutine, nullptr);
    c->nextTaskId = 72;
    c->startNextTask();
    EXPECT_EQ(c->taskId, 72);
    EXPECT_EQ(c->nextTaskId, BattleCharWork::kNoTask);
}

TEST_F(BattleTasksTest, ATimeLimitOfOneFrameHandsOverAfterOneCallOfTheRoutine) {
    BattleCharWork* c = actor({});
    ASSERT_NE(c, nullptr);
    c->setTask(25);
    c->nextTaskId = 72;
    // The limit equals the step exactly, so reaching it is enough: 1/60 s passed against a limit
    // of 1/60 s hands over in the same call. The timer then reads 0 because the new task restarted
    // it.
    c->taskTimeLimit = 1.0f / 60.0f;
    c->runTask(1.0f / 60.0f);
    EXPECT_EQ(c->taskId, 72) << "the queued task took over after one call";
    EXPECT_EQ(c->taskTimer, 0.0f);
    EXPECT_EQ(c->nextTaskId, BattleCharWork::kNoTask);
    // Without a limit the timer only runs.
    c->setTask(25);
    c->runTask(0.5f);
    c->runTask(0.5f);
    EXPECT_EQ(c->taskId, 25);
    EXPECT_FLOAT_EQ(c->taskTimer, 1.0f);
    // No routine: nothing runs and the timer stands.
    c->setTask(BattleCharWork::kNoTask);
    c->runTask(0.5f);
    EXPECT_EQ(c->taskTimer, 0.0f);
}

TEST_F(BattleTasksTest, TheUpdateCancelsTheTaskOfAFighterThatCannotMoveExceptProtectAndActing) {
    struct Case {
        std::uint32_t conditions;
        std::uint8_t task;
        std::uint32_t workFlags;
        std::uint32_t aiState;
        bool cancelled;
    };
    // The rows vary one thing at a time. Sleep, freeze and cling cancel an ordinary task; the same
    // sleep spares tasks 39 and 50, a fighter marked kActing and one in AI state 6; poison cancels
    // nothing.
    const Case cases[] = {
        {COND_SLEEP, 72, 0, 0, true},           {COND_FREEZE, 25, 0, 0, true},
        {COND_CLING, 25, 0, 0, true},           {COND_SLEEP, 39, 0, 0, false},
        {COND_SLEEP, 50, 0, 0, false},          {COND_SLEEP, 25, BattleCharWork::kActing, 0, false},
        {COND_SLEEP, 25, 0, 6, false},          {COND_POISON, 25, 0, 0, false},
    };
    std::uint16_t id = 1;
    for (const Case& k : cases) {
        BattleCharWork* c = actor({.id = id, .x = static_cast<float>(id), .conditions = k.conditions});
        ++id;
        ASSERT_NE(c, nullptr);
        c->setTask(k.task);
        // Added after setTask, since that call edits workFlags itself, and joined with the bits
        // already there instead of replacing them.
        c->workFlags |= k.workFlags;
        c->aiWork->state = k.aiState;
        EXPECT_EQ(c->taskCancelledByCondition(), k.cancelled)
            << "conditions " << k.conditions << " task " << int(k.task);
    }
    // The update applies it before the routine runs.
    BattleCharWork* sleeper = actor({.id = 19, .x = -6.0f, .conditions = COND_SLEEP});
    ASSERT_NE(sleeper, nullptr);
    sleeper->setTask(72);
    // The queued task tells a cancel from an end. An end would have started task 0 and emptied the
    // queue; a cancel leaves the fighter with no task and the 0 still queued.
    sleeper->nextTaskId = 0;
    sleeper->update(kTaskFrame);
    EXPECT_EQ(sleeper->taskId, BattleCharWork::kNoTask) << "cancelled, not ended into its queued task";
    EXPECT_EQ(sleeper->nextTaskId, 0);
    // A dead sleeper keeps its task.
    BattleCharWork* dead = actor({.id = 20, .x = -3.0f, .hp = 0, .conditions = COND_SLEEP});
    ASSERT_NE(dead, nullptr);
    dead->setTask(25);
    dead->update(kTaskFrame);
    EXPECT_EQ(dead->taskId, 25);
}

// ---- Animation functions ----

TEST_F(BattleTasksTest, TheAlternateFormPlaysTheSuffixedFunctionWithinItsNameBuffer) {
    BattleCharWork* c = actor({});
    ASSERT_NE(c, nullptr);
    // The owner's suffix alone changes nothing: it is used while kAlternateForm is set, turning
    // AniBtlWait into AniBtlWait_b. Once the flag is cleared below, the plain function plays
    // although the suffix is still there.
    c->setOwner(-1, "b");
    c->stateFlags |= BattleCharWork::kAlternateForm;
    EXPECT_TRUE(c->playAni(0, "AniBtlWait", true, true, false));
    EXPECT_EQ(runs("AniBtlWait_b"), 1);
    EXPECT_EQ(runs("AniBtlWait"), 0);
    EXPECT_FALSE(c->playAni(0, nullptr, true, true, false));
    // A long name is cut to 127 characters with its suffix.
    const std::string longName(200, 'x');
    char out[BattleCharWork::kAniNameSize];
    c->suffixedAniName(longName.c_str(), out);
    // 127 characters put the terminating zero at index 127, so the buffer must hold at least 128
    // bytes.
    EXPECT_EQ(std::strlen(out), 127u);
    c->stateFlags &= ~BattleCharWork::kAlternateForm;
    EXPECT_TRUE(c->playAni(0, "AniBtlWait", true, true, false));
    EXPECT_EQ(runs("AniBtlWait"), 1);
    EXPECT_FALSE(c->isAniRunning(0, nullptr)) << "the wait pose's function ended";
    // No frame passes between this call and the next checks, so the function is still inside its
    // wait. AniBtlWait has no wait and was already over when playAni returned.
    EXPECT_TRUE(c->playAni(0, "AniBtlDamage", true, true, false));
    EXPECT_TRUE(c->isAniRunning(0, "AniBtlDamage"));
    EXPECT_FALSE(c->isAniRunning(0, "AniBtlWait"));
}

// ---- The simple animation tasks ----

TEST_F(BattleTasksTest, TheIdleTaskStartsItsPoseOnceAndKeepsRecordingTheWait) {
    BattleCharWork* c = actor({});
    ASSERT_NE(c, nullptr);
    c->setTask(0);
    frame(*c);
    EXPECT_EQ(runs("AniBtlWait"), 1);
    // This record is what keeps the pose from playing twice. The second setTask(0) below restarts
    // the step but leaves idlePose at 1, so the task finds the pose showing and goes straight to
    // holding.
    EXPECT_EQ(c->idlePose, 1u);
    EXPECT_EQ(c->taskStep, 1) << "it holds";
    frame(*c);
    EXPECT_EQ(runs("AniBtlWait"), 1) << "held: nothing more";
    c->setTask(0);
    frame(*c);
    EXPECT_EQ(runs("AniBtlWait"), 1) << "the same pose again plays nothing";
    EXPECT_EQ(c->taskStep, 1);
    // The restart mark starts the wait again.
    c->workFlags |= BattleCharWork::kRestartWait;
    c->setTask(0);
    frame(*c);
    EXPECT_EQ(runs("AniBtlWait"), 2);
    EXPECT_EQ(c->workFlags & BattleCharWork::kRestartWait, 0u);
}

TEST_F(BattleTasksTest, APinchShowsTheWeakPoseOnlyOnAPartyMember) {
    // Both fighters have the same 20 hit points and differ in side, so only the side can explain
    // the different poses. They are made together because a second actor() after the first frame
    // would wipe the member's count.
    BattleCharWork* member = actor({.id = 1, .x = 0.0f, .hp = 20});
    BattleCharWork* enemy = actor({.id = 2, .x = 2.0f, .enemy = true, .hp = 20});
    ASSERT_NE(member, nullptr);
    ASSERT_NE(enemy, nullptr);
    member->setTask(0);
    enemy->setTask(0);
    frame(*member);
    EXPECT_EQ(runs("AniBtlWeak"), 1);
    EXPECT_EQ(member->idlePose, 2u);
    frame(*enemy);
    EXPECT_EQ(runs("AniBtlWeak"), 1) << "an enemy in a pinch waits";
    EXPECT_EQ(runs("AniBtlWait"), 1);
    EXPECT_EQ(enemy->idlePose, 1u);
}

TEST_F(BattleTasksTest, DamagePlaysItsReactionToTheEndButASleeperEndsAtOnce) {
    BattleCharWork* c = actor({.id = 1});
    ASSERT_NE(c, nullptr);
    c->setTask(1);
    c->nextTaskId = 0;
    frame(*c);
    EXPECT_EQ(runs("AniBtlDamage"), 1);
    EXPECT_EQ(c->taskId, 1);
    EXPECT_EQ(c->damageReactions, 1);
    int guard = 0;
    // The guard turns a task that never ends into a failed check instead of an endless loop; 30
    // frames are a full second, ten times the function's wait. When the task ends in time, guard
    // holds the number of extra frames it took.
    while (c->taskId == 1 && guard++ < 30) {
        frame(*c);
    }
    EXPECT_EQ(c->taskId, 0) << "the queued idle task after the reaction";
    EXPECT_GT(guard, 1) << "it waited for the reaction's function";

    BattleCharWork* sleeper = actor({.id = 2, .x = 2.0f, .conditions = COND_SLEEP});
    ASSERT_NE(sleeper, nullptr);
    // Without this the sleep would cancel task 1 before its routine ran, leaving no task at all
    // and saying nothing about how the routine treats a sleeper.
    sleeper->aiWork->state = 5;  // the update's cancel rule spares state 5
    sleeper->setTask(1);
    sleeper->nextTaskId = 72;
    frame(*sleeper);
    EXPECT_EQ(runs("AniBtlDamage"), 0) << "a sleeper plays nothing";
    EXPECT_EQ(sleeper->taskId, 72) << "it ends in its first frame";
}

TEST_F(BattleTasksTest, TheDeadTaskWaitsForTheCameraAtMostThreeSecondsThenLeaves) {
    BattleCharWork* c = actor({.id = 1, .enemy = true});
    ASSERT_NE(c, nullptr);
    ASSERT_NE(m_battle->view, nullptr);
    // A movement of 100 s outlasts the whole test, so only the time limit can let the death scene
    // begin.
    m_battle->view->startMovement(2, 100.0f);
    c->setTask(3);
    frame(*c);
    EXPECT_EQ(c->taskStep, 1);
    // With the frame before, 81 frames or 2.7 s have passed, still inside the three seconds. The
    // 15 frames that follow make it 96, or 3.2 s, and the function has started by then.
    frames(*c, 80);
    EXPECT_EQ(runs("AniBtlDead"), 0) << "the camera still moves";
    frames(*c, 15);
    EXPECT_EQ(runs("AniBtlDead"), 1) << "after three seconds it plays anyway";
    int guard = 0;
    while (c->taskStep != 999 && guard++ < 60) {
        frame(*c);
    }
    EXPECT_EQ(c->taskStep, 999);
    EXPECT_GE(c->getPosition().getX(), 9999.0f) << "the enemy left the field";

    // With the skip bit: no death scene, still off the field.
    BattleCharWork* skipped = actor({.id = 2, .x = 2.0f, .enemy = true});
    ASSERT_NE(skipped, nullptr);
    // Replaces the long camera movement with one of no length, so that the next fighter is not
    // held back by the camera and its four frames are enough.
    m_battle->view->startMovement(2, 0.0f);
    skipped->workFlags |= BattleCharWork::kSkipDeathAnimation;
    skipped->setTask(3);
    frames(*skipped, 4);
    EXPECT_EQ(runs("AniBtlDead"), 0);
    EXPECT_EQ(skipped->taskStep, 999);
    EXPECT_EQ(skipped->workFlags & BattleCharWork::kSkipDeathAnimation, 0u);
    EXPECT_GE(skipped->getPosition().getX(), 9999.0f);

    // The battle's second flag word: straight to the leave.
    BattleCharWork* quick = actor({.id = 3, .x = -2.0f, .enemy = true});
    ASSERT_NE(quick, nullptr);
    // Set last because it belongs to the battle, not to one fighter, and would have changed the
    // two cases above as well.
    m_battle->battleFlags2 |= 0x2;
    quick->setTask(3);
    frame(*quick);
    EXPECT_EQ(quick->taskStep, 5);
    frame(*quick);
    EXPECT_EQ(quick->taskStep, 999);
    EXPECT_EQ(runs("AniBtlDead"), 0);
}

TEST_F(BattleTasksTest, AMoveAtItsTargetEndsAtOnceAndAWalkEndsWithItsFunction) {
    BattleCharWork* c = actor({.id = 1});
    ASSERT_NE(c, nullptr);
    c->magicWork->targetPoint = c->getPosition();
    // An art's category would show a title in the action task. With the title emptied first, a
    // title that is still empty later shows that the move task sets none.
    c->magicWork->action.category = 20;
    static_cast<UIBtlActionTitle*>(m_battle->actionTitle)->setTitle("");
    c->setTask(4);
    c->nextTaskId = 0;
    frame(*c);
    EXPECT_EQ(c->taskId, 0) << "already there";
    EXPECT_EQ(runs("AniBtlMove"), 0);
    // Two units away, so the early end no longer applies and the task has to wait for its function
    // to finish.
    c->magicWork->targetPoint = c->getPosition() + Zizuz::Math::Vector3(2.0f, 0.0f, 0.0f);
    c->setTask(4);
    c->nextTaskId = 0;
    frame(*c);
    EXPECT_EQ(c->taskStep, 1);
    frames(*c, 2);
    EXPECT_EQ(runs("AniBtlMove"), 1);
    EXPECT_STREQ(title(), "") << "a move shows no title";
    int guard = 0;
    while (c->taskId == 4 && guard++ < 30) {
        frame(*c);
    }
    EXPECT_EQ(c->taskId, 0);
}

TEST_F(BattleTasksTest, ATurnHoldsWhileItsFlagStays) {
    BattleCharWork* c = actor({});
    ASSERT_NE(c, nullptr);
    // AniBtlTurn has no wait and is over when it starts, so in the ten frames that follow nothing
    // but this flag can keep the task from ending.
    c->workFlags |= BattleCharWork::kTurning;
    c->setTask(11);
    c->nextTaskId = 0;
    frames(*c, 10);
    EXPECT_EQ(runs("AniBtlTurn"), 1);
    EXPECT_EQ(c->taskId, 11) << "the turn flag holds it, the function long done";
    c->workFlags &= ~BattleCharWork::kTurning;
    frame(*c);
    EXPECT_EQ(c->taskId, 0);
}

// ---- The action task ----

class ActionTaskTest : public BattleTasksTest {
protected:
    // A circle of 10 round the arena's centre, its grid built as fighters
    // are placed.
    void SetUp() override {
        BattleTasksTest::SetUp();
        // A fatal failure in the base's SetUp only returns from that function. Without this check
        // the lines below would go on with a battle that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        m_battle->releaseChars();
        m_battle->battleMap.centre = Zizuz::Math::Vector4(0.0f, 0.0f, 0.0f, 0.0f);
        m_battle->battleMap.setCircle(10.0f);
        m_battle->battleMap.gridOwner = nullptr;
    }
    void prepare() { m_battle->battleMap.prepare(); }
    // The current action of the category with its own function, aimed at
    // the target.
    void aim(BattleCharWork& c, BattleCharWork& target, std::uint8_t category, const char* function) {
        // Called once the fighters stand in their places, since the map's grid takes their
        // positions into account.
        prepare();
        // The list and setAction both get this same pointer, and nothing here deletes the row, so
        // it has to live on after the helper returns.
        auto* row = new BattleActionRow;
        row->data.id = static_cast<std::uint16_t>(100 + category);
        row->data.category = category;
        row->data.name.assign("Strike");
        row->data.targetKind() = 10;
        row->data.setReach(1);
        row->data.heightReachUp() = 2.0f;
        row->data.heightReachDown() = -2.0f;
        c.status.mov = 10;
        row->aniName.assign(function);
        // A failure here leaves only this helper; the calling test goes on with an action that is
        // not fully set.
        ASSERT_EQ(c.aiWork->actionRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        c.aiWork->setAction(row);
        // The action is held twice and both must agree: the AI work points to the row, which has
        // the function's name, while the magic work gets its own copy of the data. Changing the
        // row afterwards would not reach the copy.
        c.magicWork->action = row->data;
        c.magicWork->currentTarget = &target;
        c.magicWork->setTargetPoint(target.getPosition());
    }
};

TEST_F(ActionTaskTest, TheCategoryChoosesTheFunctionAndTheTitleShows) {
    struct Case {
        std::uint8_t category;
        bool partner;
        const char* played;
    };
    // Each row of the action list names AniBtlAttack, so any other function played was chosen by
    // category. Arts (20, 21) and items (128, 200) replace the name, 22 does so only with the
    // partner mark, and 1, 31 and an unmarked 22 keep it.
    const Case cases[] = {
        {1, false, "AniBtlAttack"},  {20, false, "AniBtlArts"},   {21, false, "AniBtlArts"},
        {128, false, "AniBtlItem"},  {200, false, "AniBtlItem"},  {22, true, "AniBtlVardanPartnerArts"},
        {22, false, "AniBtlAttack"}, {31, false, "AniBtlAttack"},
    };
    BattleCharWork* target = actor({.id = 9, .x = 3.0f, .enemy = true});
    ASSERT_NE(target, nullptr);
    std::uint16_t id = 1;
    for (const Case& k : cases) {
        // The eight cases use ids 1 to 8, clear of the target's 9, and each actor() zeroes the
        // counters, so one run is expected every time.
        BattleCharWork* c = actor({.id = id, .x = -1.0f});
        ++id;
        ASSERT_NE(c, nullptr);
        if (k.partner) {
            c->workFlags |= BattleCharWork::kVardanPartner;
        }
        aim(*c, *target, k.category, "AniBtlAttack");
        c->setTask(70);
        c->nextTaskId = 0;
        frame(*c);
        EXPECT_EQ(c->taskStep, 1) << int(k.category);
        EXPECT_EQ(runs(k.played), 1) << int(k.category) << " plays " << k.played;
        // A basic attack and items have no title; arts, partner arts and S-crafts do.
        const bool titled = k.category == 20 || k.category == 21 || k.category == 22 || k.category == 31;
        EXPECT_STREQ(title(), titled ? "Strike" : "") << int(k.category);
        static_cast<UIBtlActionTitle*>(m_battle->actionTitle)->setTitle("");
        int guard = 0;
        while (c->taskId == 70 && guard++ < 30) {
            frame(*c);
        }
        EXPECT_EQ(c->taskId, 0) << "the idle task after the action";
        EXPECT_EQ(c->workFlags & BattleCharWork::kActing, 0u);
        EXPECT_EQ((c->costFlags & 0x40) != 0, k.category == 31) << "the S-craft mark";
        // Each case stands at x = -1, so the place has to be free before the next fighter is made.
        m_battle->releaseChar(c);
    }
}

TEST_F(ActionTaskTest, AFunctionThatDoesNotPlayEndsTheTaskAndTheSCraftKeepsItsMark) {
    BattleCharWork* target = actor({.id = 9, .x = 3.0f, .enemy = true});
    BattleCharWork* c = actor({.id = 1});
    ASSERT_NE(c, nullptr);
    // Category 31 plays the row's own function, so this name, which the script lacks, really is
    // the one tried. The task ends in the same frame, and the mark in costFlags shows that it is
    // set even when nothing plays.
    aim(*c, *target, 31, "AniBtlNowhere");
    c->setTask(70);
    c->nextTaskId = 0;
    frame(*c);
    EXPECT_EQ(c->taskId, 0);
    EXPECT_NE(c->costFlags & 0x40, 0u);
}

TEST_F(ActionTaskTest, WithoutARouteTheActionIsGivenUpWithItsLine) {
    BattleCharWork* c = actor({.id = 1});
    ASSERT_NE(c, nullptr);
    c->magicWork->action = MagicData();  // no action: no route
    c->setTask(70);
    c->nextTaskId = 0;
    frame(*c);
    EXPECT_EQ(c->taskId, 0);
    EXPECT_TRUE(logged(2, "BattleCharWork::taskAction() : create route is failed.\n"));
}

TEST_F(ActionTaskTest, AnAttackerWaitsForAProtectorToReachStepFive) {
    BattleCharWork* target = actor({.id = 9, .x = 3.0f, .enemy = true});
    BattleCharWork* c = actor({.id = 1});
    BattleCharWork* protector = actor({.id = 2, .x = -2.0f});
    ASSERT_NE(protector, nullptr);
    aim(*c, *target, 1, "AniBtlAttack");
    // The id and routine are written directly and the protector is never updated, so its step
    // stays where the loop puts it. The attacker only reads that step.
    protector->taskId = 39;
    protector->taskRoutine = &BattleTasks::taskHold;
    for (const std::int32_t step : {1, 2, 4}) {
        protector->taskStep = step;
        // Restarts the attacker in each round. After the loop it is not restarted: the same
        // waiting task goes on once the step is 5.
        c->setTask(70);
        frame(*c);
        EXPECT_EQ(c->taskStep, 0) << "held at the protector's step " << step;
    }
    protector->taskStep = 5;
    frame(*c);
    EXPECT_EQ(c->taskStep, 1) << "it starts in the frame after step 5";
    EXPECT_EQ(runs("AniBtlAttack"), 1);
}

TEST_F(ActionTaskTest, TheRetreatWithdrawsThroughItsEffectSlotAndHoldsDone) {
    BattleCharWork* c = actor({.id = 1, .enemy = true});
    ASSERT_NE(c, nullptr);
    auto* row = new BattleActionRow;
    row->data.id = 300;
    row->data.category = 1;
    row->aniName.assign("AniBtlAttack");
    // Put into the third slot, so a task that looked only at the first effect would miss it.
    row->data.effects[2].kind() = 216;
    ASSERT_EQ(c->aiWork->actionRows.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
    c->aiWork->setAction(row);
    c->setTask(12);
    int guard = 0;
    while (c->taskStep != 999 && guard++ < 30) {
        frame(*c);
    }
    EXPECT_EQ(c->taskStep, 999);
    EXPECT_EQ(runs("AniBtlAttack"), 1);
    EXPECT_TRUE(m_battle->leftChars.contains(c)) << "withdrawn by slot 216";
    EXPECT_GE(c->getPosition().getX(), 9999.0f) << "value 0: it leaves the field";
}

}  // namespace
