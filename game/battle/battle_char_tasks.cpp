// The task table and a fighter's task life cycle: installing a task by id,
// its normal end through the queued task, the per-frame dispatcher with its
// time limit, and the character update's rule that cancels the task of a
// fighter that cannot move.
#include <cstdint>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_tasks.h"

namespace BattleTasks {

namespace {

struct TableRow {
    std::uint8_t id;
    Routine routine;
};

void holdingRoutine(BattleCharWork& c, float dt) { taskHold(c, dt); }

// Maps task ids to routines; several ids share one, and the gaps, such as 7 or 13 to 15, have
// none. rowOf returns the first match, so an id must appear only once.
constexpr TableRow kTaskTable[] = {
    {0, taskIdle},
    {1, taskDamage},
    {2, taskDying},
    {3, taskDead},
    {4, taskMove},
    {5, taskCharge},
    {6, taskAria},
    {8, taskReflect},
    {9, taskStepIn},
    {10, taskStepOut},
    {11, taskTurn},
    {12, taskRetreat},
    {16, taskEnemySBreak},
    {17, taskChangeStyle},
    {18, taskRecoveryGuardBreak},
    {19, taskPossessionEnd},
    {20, taskLinkChase},
    {21, taskRush},
    {22, taskBurst},
    {24, taskLinkChase},
    {25, holdingRoutine},
    {30, taskLinkChase},
    {31, taskLinkChase},
    {32, taskLinkSupport},
    {33, taskLinkSupport},
    {34, taskLinkSelf},
    {35, taskLinkSupport},
    {36, taskLinkSupport},
    {37, taskBoostArts},
    {38, taskLinkChase},
    {39, taskProtect},
    {40, taskLinkCounter},
    {41, taskLinkSupport},
    {42, taskLinkChase},
    {43, taskLinkSupport},
    {44, taskLinkSupport},
    {45, taskLinkSelf},
    {46, taskLinkSupport},
    {47, taskLinkSupport},
    {48, taskBoostArts},
    {49, taskLinkChase},
    {50, taskProtect},
    {51, taskLinkCounter},
    {52, taskLinkSupport},
    {53, taskLinkSupport},
    {54, taskLinkSupport},
    {55, taskBoostArts},
    {56, taskBoostArts},
    {57, taskLinkSupport},
    {58, taskLinkSupport},
    {59, taskLinkCounter},
    {60, taskLinkCounter},
    {61, taskLinkCounter},
    {62, taskLinkSelf},
    {70, BattleCharWork::taskAction},
    {71, holdingRoutine},
    {72, taskWaitScript},
    {73, taskInterruptCraft},
    {75, taskVardanStance},
    {80, taskValiantRage},
};

const TableRow* rowOf(std::uint8_t id) {
    for (const TableRow& row : kTaskTable) {
        if (row.id == id) {
            return &row;
        }
    }
    return nullptr;
}

// Sleep, faint, nightmare; freeze, petrify, vanish, cling.
constexpr std::uint32_t kCancellingConditions =
    COND_SLEEP | COND_FAINT | COND_NIGHTMARE | COND_FREEZE | COND_PETRIFY | COND_VANISH | COND_CLING;
constexpr std::uint8_t kProtectTask = 39;
constexpr std::uint8_t kSolidGuardTask = 50;
constexpr std::uint8_t kFirstIdlingTask = 1;
constexpr std::uint8_t kLastIdlingTask = 254;
constexpr std::uint32_t kOwnerGuard = 0x1;
constexpr std::uint32_t kOwnerKeepsGuard = 0x80;

}  // namespace

Routine routineFor(std::uint8_t id) {
    const TableRow* row = rowOf(id);
    return row != nullptr ? row->routine : nullptr;
}

// kNoTask counts as known, although routineFor looks for it in the table like any other id.
bool listsId(std::uint8_t id) { return id == BattleCharWork::kNoTask || rowOf(id) != nullptr; }

// Does no work of its own: the task lasts until its time limit runs out or another task is set.
void taskHold(BattleCharWork&, float) {}

}  // namespace BattleTasks

// Replaces the task at once and starts it from a clean step, timer and limit. A time limit
// therefore has to be set after this call, or it is lost.
void BattleCharWork::setTask(std::uint8_t id) {
    if (id == kNoTask) {
        taskRoutine = nullptr;
    } else if (BattleTasks::listsId(id)) {
        taskRoutine = BattleTasks::routineFor(id);
    }
    workFlags &= ~kTaskFinished;
    taskId = id;
    taskStep = 0;
    taskTimer = 0.0f;
    taskTimeLimit = 0.0f;
    // Task 0 is outside this range and keeps the idle pose.
    if (id >= BattleTasks::kFirstIdlingTask && id <= BattleTasks::kLastIdlingTask) {
        idlePose = 0;
    }
}

// Moves to the queued task without the finished mark, unlike endTask. The queue is emptied
// afterwards, so one request is used once.
void BattleCharWork::startNextTask() {
    setTask(nextTaskId);
    nextTaskId = kNoTask;
}

void BattleCharWork::endTask() {
    // In a giant-robot battle the end of a task also drops the owner's guard bit, unless this
    // fighter's own flags say to keep it.
    if (battle != nullptr && battle->isVardanBattle() && (ownerFlags & BattleTasks::kOwnerKeepsGuard) == 0) {
        if (BattleCharWork* owner = battle->getOwnerChar(this)) {
            owner->ownerFlags &= ~BattleTasks::kOwnerGuard;
        }
    }
    setTask(nextTaskId);
    // Must follow setTask, which clears this mark.
    workFlags |= kTaskFinished;
    nextTaskId = kNoTask;
}

void BattleCharWork::runTask(float dt) {
    if (taskRoutine == nullptr) {
        if (aiWork != nullptr) {
            // The AI may set a task while thinking, hence the second test: a new task runs in the
            // same frame.
            aiWork->think(dt);
        }
        if (taskRoutine == nullptr) {
            return;
        }
    }
    taskRoutine(*this, dt);
    // Time is added after the routine has run. With a limit of 1.0 and frames of 0.25 the task
    // gets four runs before the queued one takes over; a limit of 0 means none.
    taskTimer += dt;
    if (taskTimeLimit > 0.0f && taskTimer >= taskTimeLimit) {
        startNextTask();
    }
}

// True when a disabling condition should stop the current task. Protect tasks go on, as does a
// fighter in the middle of an action. Dead fighters are left out, so the dying and dead tasks are
// not cut off by a sleep or freeze still in place.
bool BattleCharWork::taskCancelledByCondition() const {
    if (magicWork == nullptr || taskId == BattleTasks::kProtectTask || taskId == BattleTasks::kSolidGuardTask) {
        return false;
    }
    const std::uint32_t conditions = magicWork->getConditionFlags(false);
    if ((conditions & BattleTasks::kCancellingConditions) == 0 || (conditions & COND_DEATH) != 0 ||
        getStatus().hp <= 0 || (workFlags & kActing) != 0) {
        return false;
    }
    const std::uint32_t ai = aiWork != nullptr ? aiWork->state : 0;
    return ai != 5 && ai != 6 && ai != 12;
}

void BattleCharWork::update(float dt) {
    // Cancelling comes before runTask, which then finds no routine and lets the AI think in this
    // same frame.
    if (taskCancelledByCondition()) {
        setTask(kNoTask);
    }
    runTask(dt);
    // After the task, so a shake the task starts shows in this frame.
    updateShake(dt);
    (void)tint.update(dt);
    // Last, the battle magic's frame step: its target point follows the
    // target (or the user) and a requested popup shows.
    if (magicWork != nullptr) {
        magicWork->refreshTargetPoint();
    }
    iconMarks.updateConditionTicker(dt);
}
