// The action tasks of a fighter: the table from task id to its routine and
// the routines themselves. A routine runs once a frame from the fighter's
// task dispatcher (BattleCharWork::runTask) and hands over through endTask,
// setTask or its step 999.
#pragma once

#include <cstdint>

#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"

namespace BattleTasks {

using Routine = BattleCharWork::TaskRoutine;

// The routine of the id; null for 255 and for the ids without one
// (whose installation keeps the running routine; see listsId).
Routine routineFor(std::uint8_t id);
// Whether the table lists the id (255 lists "none").
bool listsId(std::uint8_t id);

// The tasks that hold an attacker's task 70 until they stand at step 5.
bool holdsActions(std::uint8_t id);
// Some fighter of the battle is in such a task short of step 5.
bool actionHeld(const BattleCharWork& fighter);

// The shared idioms.
// The captured cross-fade of channel 0 (0.3 s) and whether its capture
// has been taken.
void startCapturedFade();
bool captureTaken();
// The battle's flags for action framing on the field camera.
void setFramingFlag(bool on);
// The battle view drops its look targets.
void dropLookTargets(BattleCharWork& fighter);

// The simple animation tasks (battle_simple_tasks.cpp).
void taskIdle(BattleCharWork& c, float dt);
void taskDamage(BattleCharWork& c, float dt);
void taskDying(BattleCharWork& c, float dt);
void taskDead(BattleCharWork& c, float dt);
void taskMove(BattleCharWork& c, float dt);
void taskCharge(BattleCharWork& c, float dt);
void taskAria(BattleCharWork& c, float dt);
void taskReflect(BattleCharWork& c, float dt);
void taskStepIn(BattleCharWork& c, float dt);
void taskStepOut(BattleCharWork& c, float dt);
void taskTurn(BattleCharWork& c, float dt);
void taskEnemySBreak(BattleCharWork& c, float dt);
void taskChangeStyle(BattleCharWork& c, float dt);
void taskRecoveryGuardBreak(BattleCharWork& c, float dt);
void taskPossessionEnd(BattleCharWork& c, float dt);
void taskWaitScript(BattleCharWork& c, float dt);
void taskVardanStance(BattleCharWork& c, float dt);
void taskValiantRage(BattleCharWork& c, float dt);
// Tasks 25 and 71: the fighter holds until another task is set.
void taskHold(BattleCharWork& c, float dt);

// The action task's relatives (battle_char_task_action.cpp).
void taskRetreat(BattleCharWork& c, float dt);
void taskInterruptCraft(BattleCharWork& c, float dt);

// The link scenes (burst, rush, chase, protect, link abilities) come with
// the link cut-scenes; until then each of them ends at once, as a link
// task without its partner does (battle_link_tasks.cpp).
void taskLinkChase(BattleCharWork& c, float dt);
void taskRush(BattleCharWork& c, float dt);
void taskBurst(BattleCharWork& c, float dt);
void taskLinkSupport(BattleCharWork& c, float dt);
void taskLinkSelf(BattleCharWork& c, float dt);
void taskBoostArts(BattleCharWork& c, float dt);
void taskProtect(BattleCharWork& c, float dt);
void taskLinkCounter(BattleCharWork& c, float dt);
// The burst's participants: the actor, its link partner, then the rest of
// its side (battle_link_rush.cpp).
void collectBurstMembers(BattleCharWork& actor, BattleCharList& out);
// The giant-robot battles' short form of the burst, the rush and the chase
// (battle_vardan_link_wait.cpp).
void taskVardanLinkWait(BattleCharWork& c, float dt);


}  // namespace BattleTasks
