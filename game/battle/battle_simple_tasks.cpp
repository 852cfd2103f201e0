// The short action tasks of a fighter: the idle pose, the damage, dying and
// dead reactions, the walk, the charge and aria poses, the reflected action,
// step in and out, the turn, the enemy S-break, the style change, the
// guard-break recovery, the end of a possession, the wait for the script,
// the giant-robot stance and the Ridovov Iver director. Each plays one or
// two animation-script functions on thread 0 and ends or holds its step.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/link/battle_break_stance.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/hud/battle_valiant_mgr.h"
#include "game/battle/result/battle_result_item.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_shardel.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/script/script_thread.h"

namespace BattleTasks {

namespace {

// Any one of these bits in the first condition list keeps a fighter from idling, and the damage
// reaction uses the same set.
constexpr std::uint32_t kStopsIdle =
    COND_SLEEP | COND_FAINT | COND_NIGHTMARE | COND_FREEZE | COND_PETRIFY | COND_VANISH | COND_CLING;
constexpr std::uint32_t kStopsDamage = kStopsIdle;
constexpr std::uint32_t kTurningWork = 0x1;
constexpr std::uint32_t kQuietDeath = 0x10000;
constexpr std::uint32_t kSkipDeathScene = 0x2;
// A parking step: the dying and dead tasks do nothing at it, so the task stays set without
// replaying anything.
constexpr std::int32_t kHeld = 999;
constexpr float kCameraWait = 3.0f;
// The walk is skipped only below this distance, so a fighter even 0.001 from its target point
// still walks.
constexpr float kSamePlace = 0.00001f;
constexpr float kRecoveryTime = 1.0f;
constexpr std::uint32_t kFramingFlag = 0x4;
constexpr std::uint16_t kGuardRecoveryEffect = 2068;
constexpr std::uint16_t kStyleFlagA = 1028;
constexpr std::uint16_t kStyleFlagB = 961;

// The value last played is kept in the fighter's idlePose. wantedPose never returns kNoPose, so
// storing it there makes the next comparison in taskIdle differ and the pose play again.
enum IdlePose : std::uint32_t { kNoPose = 0, kWaitPose = 1, kWeakPose = 2, kRespirationPose = 3, kGuardWeakPose = 4 };

// Without a magicWork both condition lists read as 0, so such a fighter counts as having no
// conditions.
std::uint32_t firstList(const BattleCharWork& c) { return c.magicWork != nullptr ? c.magicWork->getConditionFlags(false) : 0; }
std::uint32_t secondList(const BattleCharWork& c) { return c.magicWork != nullptr ? c.magicWork->getCond2Flags() : 0; }
// A fighter without AI work reads as state 0, which matches neither the 12 tested by the idle and
// damage tasks nor a state that holds back taskReflect.
std::uint32_t aiState(const BattleCharWork& c) { return c.aiWork != nullptr ? c.aiWork->state : 0; }
bool vardan(const BattleCharWork& c) { return c.battle != nullptr && c.battle->isVardanBattle(); }
bool scriptRuns(const BattleCharWork& c) { return c.isAniRunning(0, nullptr); }
// Whether thread 0 still runs the function (form-suffixed or not, as played).
bool functionRuns(const BattleCharWork& c, const char* name, bool suffixed) {
    char function[BattleCharWork::kAniNameSize];
    if (suffixed) {
        c.suffixedAniName(name, function);
    } else {
        std::snprintf(function, sizeof function, "%s", name);
    }
    return c.isAniRunning(0, function);
}
// A function played as given, without the form suffix.
bool playPlain(BattleCharWork& c, const char* name, bool run, bool a, bool b) {
    return c.chara != nullptr && c.chara->play_ani(0, name, run, a, b, -1.0f, 1.0f, 0.0f, 0);
}

// The first match wins, so the order is the priority: a party member with low HP and a broken
// guard gets kWeakPose, not kGuardWeakPose. Enemies skip the low HP test, and a giant-robot battle
// leaves only the guard-break and wait poses.
std::uint32_t wantedPose(BattleCharWork& c) {
    if (!vardan(c) && c.isLowHp() && !c.isEnemy()) {
        return kWeakPose;
    }
    if ((secondList(c) & COND2_GUARD_BREAK) != 0) {
        return kGuardWeakPose;
    }
    if (!vardan(c) && (secondList(c) & COND2_INCAPABLE) != 0) {
        return kRespirationPose;
    }
    // A restart request matters only while the wait pose is already the stored one, since a change
    // from another pose plays the wait anyway. The flag itself stays set here; taskIdle clears it
    // once the wait has been started.
    if (c.idlePose == kWaitPose && (c.workFlags & BattleCharWork::kRestartWait) != 0) {
        c.idlePose = kNoPose;
    }
    return kWaitPose;
}

// The field camera's framing flag, the look targets dropped and every
// fighter's display put back: the end of an action's display.
void endDisplay(BattleCharWork& c) {
    setFramingFlag(false);
    dropLookTargets(c);
    if (c.battle != nullptr) {
        c.battle->endActionDisplay();
    }
}

}  // namespace

// Does nothing unless the app, its field map and its camera manager all exist, so tasks can call
// it without checking. The field map is tested before the camera manager is fetched.
void setFramingFlag(bool on) {
    KX3App* app = getApp();
    KX3CameraMngr* camera = app != nullptr && app->getFieldMap() != nullptr ? app->getCameraMngr() : nullptr;
    if (camera == nullptr) {
        return;
    }
    if (on) {
        camera->setFlags(kFramingFlag);
    } else {
        camera->clearFlags(kFramingFlag);
    }
}

void dropLookTargets(BattleCharWork& c) {
    if (c.battle != nullptr && c.battle->view != nullptr) {
        c.battle->view->resetLookTargets();
    }
}

// Chooses the pose once, at step 0, then rests at step 1. A later change in HP or conditions
// reaches the pose through this task only after the step has gone back to 0.
void taskIdle(BattleCharWork& c, float) {
    if (c.taskStep != 0) {
        return;
    }
    if ((c.workFlags & BattleCharWork::kVardanPartner) != 0) {
        c.setTask(BattleCharWork::kNoTask);
        return;
    }
    // In AI state 12 the task is kept at step 0, so the test is made again on the next call. In
    // the other states the fighter is left with no task.
    if ((firstList(c) & kStopsIdle) != 0) {
        if (aiState(c) != 12) {
            c.setTask(BattleCharWork::kNoTask);
        }
        return;
    }
    const std::uint32_t pose = wantedPose(c);
    // An unchanged pose is not restarted, so going idle again while already waiting does not make
    // the animation jump back to its start.
    if (pose != c.idlePose) {
        if (pose == kWaitPose) {
            (void)c.playAni(0, "AniBtlWait", true, true, false);
            c.workFlags &= ~BattleCharWork::kRestartWait;
            if (c.savedAnim.clip == -1) {
                c.saveAnim();
            }
        } else {
            (void)c.playAni(0, pose == kRespirationPose ? "AniBtlRespiration" : "AniBtlWeak", true, true, false);
        }
        // kWeakPose and kGuardWeakPose share AniBtlWeak but are stored as 2 and 4, so passing from
        // one to the other still starts the function again.
        c.idlePose = pose;
    }
    // Runs even when the wait was already playing and nothing was started above, so the saved
    // animation is renewed on each pass that settles in the wait pose.
    if (c.idlePose == kWaitPose) {
        c.saveAnim();
    }
    c.taskStep = 1;
}

// Plays the hit reaction and ends when thread 0 is free. A stopping condition is tested on every
// call, so one that sets in halfway through also cuts the reaction short.
void taskDamage(BattleCharWork& c, float) {
    if ((firstList(c) & kStopsDamage) != 0) {
        if (aiState(c) != 12) {
            c.setTask(BattleCharWork::kNoTask);
        }
        c.endTask();
        return;
    }
    if (c.taskStep == 0) {
        // Counted before the play is tried, so a reaction whose function could not start still
        // adds one.
        ++c.damageReactions;
        if (c.playAni(0, "AniBtlDamage", true, true, false)) {
            c.taskStep = 1;
        } else {
            c.endTask();
        }
    } else if (c.taskStep == 1 && !scriptRuns(c)) {
        c.endTask();
    }
}

// Starts the dying animation once and then holds; it never ends itself, so something else has to
// change the task.
void taskDying(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        (void)c.playAni(0, "AniBtlDying", true, false, false);
        c.taskStep = kHeld;
    }
}

// Walks the steps 0, 1, 2, 3, 4, 5 and then holds: camera wait, death animation, its end, drop
// effects, leaving the field. A quiet death goes from 0 straight to 2, and each call handles one
// step except that 4 runs on into 5.
void taskDead(BattleCharWork& c, float) {
    switch (c.taskStep) {
        case 0:
            c.taskStep = (c.stateFlags & kQuietDeath) != 0 ? 2 : 1;
            c.taskTimer = 0.0f;
            // Tested after the quiet-death choice so that it overrides it. Jumping to step 5
            // passes over the animation and also the drop effects of step 4.
            if (c.battle != nullptr && (c.battle->battleFlags2 & kSkipDeathScene) != 0) {
                c.taskStep = 5;
            }
            return;
        case 1: {
            const BattleView* view = c.battle != nullptr ? c.battle->view : nullptr;
            // The view's movement 2 counts as running while its elapsed time is below its
            // duration. The wait is capped: with 2 of 5 elapsed the fighter holds, but once
            // taskTimer passes 3.0 the death goes on anyway.
            const bool moving = view != nullptr && view->movements[2].elapsed < view->movements[2].duration;
            if (moving && c.taskTimer <= kCameraWait) {
                return;
            }
            c.taskStep = 2;
            return;
        }
        case 2:
            // The skip flag is tested first, so playAni is not called at all when it is set. A
            // play that fails also goes to step 4, as there is no script whose end step 3 could
            // await.
            if ((c.workFlags & BattleCharWork::kSkipDeathAnimation) == 0 &&
                c.playAni(0, "AniBtlDead", false, false, false)) {
                c.taskStep = 3;
            } else {
                c.taskStep = 4;
            }
            return;
        case 3:
            if (!scriptRuns(c)) {
                c.taskStep = 4;
            }
            return;
        case 4:
            // The shard effects and the item drop waiting at the fallen
            // play; the leave follows at once.
            if (c.battle != nullptr && c.battle->resultManager != nullptr) {
                BattleResultManager& result = *c.battle->resultManager;
                if (result.shardelPanel != nullptr) {
                    result.shardelPanel->showDropEffects(&c);
                }
                if (result.itemPanel != nullptr) {
                    result.itemPanel->showDropEffect(&c);
                }
            }
            c.taskStep = 5;
            [[fallthrough]];
        case 5:
            // Both marks belong to this one death; left set, they would shorten the fighter's next
            // one as well.
            c.stateFlags &= ~kQuietDeath;
            c.workFlags &= ~BattleCharWork::kSkipDeathAnimation;
            c.leaveField(false);
            // Parks the task so that leaveField is not called again on the next call.
            c.taskStep = kHeld;
            return;
        default:
            return;
    }
}

// Ends at once when there is no magicWork, the fighter already stands on the target point or the
// function cannot be played. beginAction is called only after a successful start, and endDisplay
// closes that display when the script ends.
void taskMove(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        const bool there = c.magicWork == nullptr ||
                           Zizuz::Math::length(c.getPosition() - c.magicWork->targetPoint) < kSamePlace;
        if (!there && c.playAni(0, "AniBtlMove", false, false, false)) {
            if (c.battle != nullptr) {
                c.battle->beginAction(&c, "");
            }
            c.taskStep = 1;
        } else {
            c.endTask();
        }
    } else if (c.taskStep == 1 && !scriptRuns(c)) {
        c.endTask();
        endDisplay(c);
    }
}

void taskCharge(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        (void)c.playAni(0, vardan(c) ? "AniBtlVardanKamae" : "AniBtlCharge", false, false, false);
        // No branch handles step 1, so the pose is held until another task replaces this one;
        // taskAria works the same way.
        c.taskStep = 1;
    }
}

void taskAria(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        (void)c.playAni(0, "AniBtlAria", false, false, false);
        c.taskStep = 1;
    }
}

// Runs on the battle's shared script thread instead of the fighter's thread 0. It waits for the
// others at step 0, for the thread at step 1 and for its own script at step 2.
void taskReflect(BattleCharWork& c, float) {
    BattleProc* battle = c.battle;
    if (battle == nullptr) {
        return;
    }
    ScriptScnThread& thread = battle->scriptThread;
    if (c.taskStep == 0) {
        if (battle->popup != nullptr && battle->popup->isBusy()) {
            return;
        }
        // One fighter in a listed AI state, or with task 70, is enough to hold the reflection
        // back. The check is made again on each call until all are clear, and not again after step
        // 0.
        for (const BattleCharWork* other : battle->chars) {
            const std::uint32_t ai = aiState(*other);
            if (ai == 3 || ai == 4 || ai == 6 || ai == 9 || ai == 10 || other->taskId == 70) {
                return;
            }
        }
        c.taskStep = 1;
    } else if (c.taskStep == 1) {
        // The thread must be idle before m_chrId is changed below, or a script still running on it
        // would be given another fighter's model.
        if (thread.isRunning() || battle->magicAniScript == nullptr) {
            return;
        }
        thread.m_chrId = c.getModelId();
        setFramingFlag(true);
        dropLookTargets(c);
        battle->beginAction(&c, "");
        (void)startScriptFunction(battle->magicAniScript, &thread, "AniBtlReflect", true, true, true, false);
        battle->requestQuickDisplay(&c, 1.0f / 12.0f);
        c.taskStep = 2;
    } else if (c.taskStep == 2 && !thread.isRunning()) {
        c.endTask();
        endDisplay(c);
    }
}

namespace {

// Shared by stepping in and out; only the function name differs, and the task ends when thread 0
// is free.
void stepTask(BattleCharWork& c, bool in) {
    if (c.taskStep == 0) {
        const char* name = in ? "AniBtlStepIn" : "AniBtlStepOut";
        if (vardan(c)) {
            // The battle pointer needs no check of its own here, because vardan() is true only
            // when it is set.
            const bool partnerMenu = c.battle->pressCmd != nullptr && c.battle->pressCmd->mode == 2;
            name = in ? (partnerMenu ? "AniBtlStepInVardanPt" : "AniBtlStepInVardan")
                      : (partnerMenu ? "AniBtlStepOutVardanPt" : "AniBtlStepOutVardan");
        }
        (void)c.playAni(0, name, false, false, false);
        c.taskStep = 1;
    } else if (c.taskStep == 1 && !scriptRuns(c)) {
        c.endTask();
    }
}

}  // namespace

void taskStepIn(BattleCharWork& c, float) { stepTask(c, true); }
void taskStepOut(BattleCharWork& c, float) { stepTask(c, false); }

void taskTurn(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        (void)c.playAni(0, "AniBtlTurn", false, false, false);
        c.taskStep = 1;
    } else if (c.taskStep == 1 && (c.workFlags & kTurningWork) == 0) {
        // The end is read from the turning bit in workFlags, not from the script. The bit is not
        // set here, so if it is clear on the call after the start, the task ends there.
        c.endTask();
    }
}

void taskEnemySBreak(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        (void)playPlain(c, "AniBtlEnemySBreak", true, false, true);
        c.taskStep = 1;
    } else if (c.taskStep == 1 && !functionRuns(c, "AniBtlEnemySBreak", false)) {
        // The function was played without the form suffix, so it must be looked for without it
        // too; a suffixed name would not match and the task would end early.
        c.endTask();
    }
}

void taskChangeStyle(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        (void)playPlain(c, "AniBtlChangeStyle", true, false, true);
        c.taskStep = 1;
        if (c.battle != nullptr) {
            c.battle->showStyleName(&c, true);
        }
        if (KX3App* app = getApp()) {
            // setupBattle resets flag 1028 for the next battle, while 961 is not in its list of
            // cleared flags.
            app->setFlag(kStyleFlagA);
            app->setFlag(kStyleFlagB);
        }
    } else if (c.taskStep == 1 && !functionRuns(c, "AniBtlChangeStyle", false)) {
        (void)c.playAni(0, "AniBtlWait", false, false, false);
        c.endTask();
    }
}

void taskRecoveryGuardBreak(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        KX3App* app = getApp();
        if (app != nullptr && c.chara != nullptr && c.chara->findNodeByPath("NODE_CENTER") != nullptr) {
            // The effect grows with the model: a getSize(1) of 1.5 gives a scale of 3.0 on every
            // axis.
            const float size = 2.0f * c.chara->getSize(1);
            const Zizuz::Math::Vector3 scale(size, size, size);
            const Zizuz::Math::Vector3 centre = c.chara->getCenterPosition();
            (void)app->getEffectMgr().playEffectById(kGuardRecoveryEffect, c.chara, &centre, nullptr, &scale,
                                                     nullptr, nullptr, nullptr, 0, 0.0f);
        }
        if (c.chara != nullptr && c.chara->hasAniFunction("AniBtlRecoveryGuardBreak")) {
            (void)playPlain(c, "AniBtlRecoveryGuardBreak", true, true, true);
        } else {
            (void)c.playAni(0, "AniBtlWait", true, true, true);
        }
        // Step 1 needs both the function over and taskTimer at 1.0 or more. When the fighter lacks
        // the function and the wait plays instead, the name is not found running, so the timer
        // alone sets the length.
        c.taskStep = 1;
    } else if (c.taskStep == 1 && !functionRuns(c, "AniBtlRecoveryGuardBreak", false) &&
               c.taskTimer >= kRecoveryTime) {
        c.endTask();
    }
}

void taskPossessionEnd(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        (void)playPlain(c, "AniBtlPossesionEnd", true, false, true);
        c.taskStep = 1;
    } else if (c.taskStep == 1 && !functionRuns(c, "AniBtlPossesionEnd", false)) {
        (void)c.playAni(0, "AniBtlWait", false, false, false);
        c.endTask();
        dropLookTargets(c);
        if (c.magicWork != nullptr) {
            // The targets are dropped only after the function has ended, so they stay available
            // while it plays.
            c.magicWork->targets.clear();
        }
    }
}

// Starts nothing itself: it ends on the first call that finds thread 0 idle, which may be the very
// first one.
void taskWaitScript(BattleCharWork& c, float) {
    if (!scriptRuns(c)) {
        c.endTask();
    }
}

// Takes the stance once the field is quiet, then rests at step 2 without ending the task. While it
// is held back at step 0 the act flag is cleared on every call.
void taskVardanStance(BattleCharWork& c, float) {
    if (c.taskStep == 0) {
        if (c.aiWork != nullptr) {
            c.aiWork->clearActFlag();
        }
        BattleProc* battle = c.battle;
        if (battle != nullptr) {
            // Waits while a fighter has task 20 or 21, and after that while the break stance runs
            // or the battle is ending.
            for (const BattleCharWork* other : battle->chars) {
                if (other->taskId == 20 || other->taskId == 21) {
                    return;
                }
            }
            if ((battle->breakStance != nullptr && battle->breakStance->isRunning()) || battle->isEndingState()) {
                return;
            }
        }
        (void)c.playAni(0, c.stanceNextMark != 0 ? "AniBtlVardanKamaeNext" : "AniBtlVardanKamae", false, false,
                        false);
        c.taskStep = 1;
    } else if (c.taskStep == 1 && !functionRuns(c, "AniBtlVardanKamaeNext", true) &&
               !functionRuns(c, "AniBtlVardanKamae", true)) {
        // Both names are tested because stanceNextMark may have changed since the start. The act
        // flag is cleared once more here, on the single pass from step 1 to 2.
        c.taskStep = 2;
        if (c.aiWork != nullptr) {
            c.aiWork->clearActFlag();
        }
    }
}

void taskValiantRage(BattleCharWork& c, float dt) {
    BattleValiantMgr* manager = c.battle != nullptr ? c.battle->valiantRage : nullptr;
    if (manager == nullptr) {
        return;
    }
    // Binding happens once, and the first update follows in the same call, so a rage that finishes
    // at once can end the task on its first call.
    if (c.taskStep == 0) {
        manager->bindRage(&c);
        c.taskStep = 1;
    }
    if (manager->updateRage(dt)) {
        c.endTask();
    }
}

}  // namespace BattleTasks
