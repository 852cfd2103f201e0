// The turn cycle (state 2): it waits until every fighter is quiet, runs the
// turn-start effects, checks whether the battle is decided, asks the AT bar
// for the next actor, runs the turn's script hooks and hands the actor to
// the command input (state 3) or straight to its action (state 4). One pass
// through its steps is one turn; it polls, nothing signals it.
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_brave_order.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_master_quartz.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_assist_char.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/item_manager.h"
#include "game/objects/object_work.h"
#include "game/tables/item_table.h"
#include "game/tables/master_quartz_table.h"
#include "game/tables/whole_numbers.h"
#include "game/ui/ui_item.h"

namespace {

// Lives in workFlags of the fighter whose turn is a bonus. updateTurnCycle reads it afresh from
// the current actor each frame, and beginActorTurn clears it, so one mark is good for one bonus
// turn.
constexpr std::uint32_t kBonusTurnBit = 0x100000;
constexpr std::uint32_t kTurnFramingFlag = 4;
constexpr std::uint16_t kCpRecoveryKind = 209;
constexpr std::uint32_t kQuartzSlots = 10;
constexpr std::uint32_t kNoItem = 9999;
constexpr std::uint16_t kTurnTutorialFlag = 768;
constexpr std::uint16_t kTurnTutorialSeen = 957;
constexpr std::uint16_t kTutorialBattle = 104;
constexpr std::uint16_t kTutorial16Flag = 964;
// Tested in stateFlags. The 0x800 that beginActorTurn sets on the fighters goes into workFlags, a
// different word, so the two equal values must not be merged.
constexpr std::uint32_t kPlayerCommanded = 0x800;
// These two masks belong to different words: the first is tested against getConditionFlags(false),
// the second against getCond2Flags(). One shared bit in either is enough to send the actor to
// state 4 without command input.
constexpr std::uint32_t kCommandBlock1 = 0x100057d0;
constexpr std::uint32_t kCommandBlock2 = 0x23010;
constexpr std::uint32_t kIgnoredAtTurnStart = 0x40;
constexpr float kTurnSkipDelay = 1.0f / 12.0f;
constexpr float kSkipHintTime = 0.5f;
constexpr std::uint32_t kSkipHint = 7;
constexpr std::int32_t kTurnSkipAction = 8;
// The order matters: startTurn asks for these kinds from left to right and stops at the first one
// granted.
constexpr std::uint16_t kTurnStartBonuses[] = {0, 1, 4};
constexpr std::uint16_t kTurnBonus = 6;
constexpr float kObjectTintTime = 0.5f;
constexpr std::int32_t kTurnApGain = 1;
constexpr std::int32_t kFieldScriptCall = 1;
constexpr std::int32_t kTurnStartTick = 5;
constexpr std::int32_t kOwnTurnTick = 0;
constexpr std::int32_t kActionPassTick = 3;
// The marks of the last turn's action a turn's start clears: the work
// flags and, of the action marks, the pending reflections 0x1, 0x2 and 0x8
// and the marks 0x20 and 0x40.
constexpr std::uint32_t kTurnWorkMarks = 0x4c0u | 0x20u;
constexpr std::uint32_t kTurnActionMarks = 0x1u | 0x2u | 0x8u | 0x20u | 0x40u;
constexpr const char* kTurnAssistHook = "BattleTurnAssist";
constexpr const char* kVardanReadyPose = "AniBtlVardanReady";
// An actor in one of these tasks goes on with the task queued for it.
constexpr std::uint8_t kQueuedTaskIds[] = {75, 5, 6};
// The master-quartz kinds of a turn's start: CP, EP, then HP in percent.
constexpr std::int32_t kTurnCpKind = 2;
constexpr std::int32_t kTurnEpKind = 10;
constexpr std::int32_t kTurnHealKind = 9;

// The AI states that hold the turn cycle at step 0. State 2, which applyTurnResult does not count
// as a turn, is not among them, so a fighter in it lets the cycle go on.
bool waitingAiState(std::uint32_t state) {
    switch (state) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 9:
    case 10:
    case 15:
        return true;
    default:
        return false;
    }
}

// A fighter without a model counts as not running a script, so it cannot hold the turn through
// this test.
bool modelScriptRuns(const BattleCharWork* c) { return c->chara != nullptr && c->chara->isScriptThreadRunning(0); }

// Gives an empty text for null, so the result can go straight to a %s in the log.
const char* fighterName(const BattleCharWork* c) { return c != nullptr ? c->statusRow.name.text() : ""; }

}  // namespace

// Returns true while step 0 must go on waiting. The timer at the end is reached only when nothing
// else holds, so phaseTime counts quiet frames alone: with 0.1 s left, a busy frame costs nothing
// and a quiet frame of 0.05 s leaves 0.05 s.
bool BattleProc::turnWaitsForQuiet(float dt) {
    if (hasQuickDisplayWork(nullptr, false)) {
        return true;
    }
    for (const BattleCharWork* c : chars) {
        // A fighter without AI work is taken as state 0, which does not hold the turn.
        const std::uint32_t ai = c->aiWork != nullptr ? c->aiWork->state : 0;
        const std::uint8_t task = c->taskId;
        // Task 1 holds at whatever step it is. Tasks 2, 3 and 12 hold until step 999, so task 2 at
        // step 4 waits and at step 999 lets go. Tasks 5, 6 and 16 hold only while the model's
        // script thread 0 runs, and task 75 does the same when isVardan is set.
        if (waitingAiState(ai) || task == 1 ||
            ((task == 2 || task == 3 || task == 12) && c->taskStep != 999) ||
            ((task == 5 || task == 6 || task == 16) && modelScriptRuns(c)) ||
            (isVardan != 0 && task == 75 && modelScriptRuns(c))) {
            return true;
        }
    }
    const std::int32_t turns = resultManager != nullptr ? resultManager->turnCount : 0;
    // A busy popup holds the turn only once a turn has been counted. runQueuedScriptCall acts as
    // well as tests: it is reached only after the fighters and the popup are quiet, and when it
    // returns true the timer stands still for that frame.
    if ((popup != nullptr && popup->isBusy() && turns > 0) || runQueuedScriptCall()) {
        return true;
    }
    phaseTime -= dt;
    return phaseTime > 0.0f;
}

// Step 1, run once per pass. A bonus turn still faces the fighters, makes the turn-start condition
// ticks and resets the break roll, but leaves out the brave order, the vanish countdown, the
// quartz effects, the CP recovery and the AP gain, so extra turns do not pay out twice.
void BattleProc::startTurn(bool bonus) {
    KX3App* app = getApp();
    if (resultManager != nullptr) {
        // At most one of the kinds is granted at a turn's start, because the first success ends
        // the loop.
        for (const std::uint16_t kind : kTurnStartBonuses) {
            if (resultManager->getTacticalPoint(kind)) {
                break;
            }
        }
        // Progress is cleared for the whole list, including kinds the loop above did not get to,
        // so none of it carries over into the next turn.
        for (const std::uint16_t kind : kTurnStartBonuses) {
            resultManager->tacticalBonusPanel->clearProgress(kind);
        }
    }
    if (fieldMap != nullptr) {
        for (ObjectWork* object : fieldMap->getMapObjectList()) {
            if (object != nullptr) {
                object->setColor(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), kObjectTintTime, 0);
            }
        }
    }
    if (!bonus && braveOrder != nullptr) {
        (void)braveOrder->onTurn();
    }
    ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    for (BattleCharWork* c : chars) {
        // A fighter with this flag is passed over completely: no facing, no ticks, no recovery and
        // no AP, even if it is the current actor.
        if ((c->stateFlags & kIgnoredAtTurnStart) != 0) {
            continue;
        }
        c->faceOpponent(false, false);
        if (c->aiWork != nullptr) {
            c->aiWork->lastKept = 0;
        }
        c->workFlags &= ~0x8000u;
        // A charge held since an earlier turn looks again for what it can reach.
        if (c->aiWork != nullptr && c->aiWork->state == BattleAiWork::kStateHeld) {
            (void)canReachActionTarget(c);
        }
        if (c->magicWork != nullptr) {
            c->magicWork->tickConditions(c, kTurnStartTick, 0, false);
            c->magicWork->tickConditions(c, kTurnStartTick, 0, true);
            // Each turn's action draws its own break roll.
            c->magicWork->storedRoll = -1;
        }
        // What stands above this line happens on bonus turns too; what stands below belongs to
        // full turns only. New per-turn effects must be put on the right side of it.
        if (bonus) {
            continue;
        }
        // A vanished fighter has no turn of its own to count its vanish
        // down: every full turn's start does.
        if (c->magicWork != nullptr && (c->magicWork->getConditionFlags(false) & COND_VANISH) != 0) {
            c->magicWork->tickConditions(c, kOwnTurnTick, COND_VANISH, false);
        }
        // Read once, after the condition ticks above, and used for both the master quartz and the
        // CP recovery. A fighter who is healed in between is therefore not judged a second time.
        const bool canAct = !c->isIncapacitated(true);
        if (canAct) {
            applyTurnStartMasterQuartz(*c);
        }
        // CP auto-recovery: the first kind-209 effect of each quartz.
        std::int32_t recovery = 0;
        // Adds up over the slots, while the break limits each quartz to its first matching effect:
        // two quartz giving 10 and 5 make 15, and a second kind-209 effect on the same quartz adds
        // nothing. Without an item manager the loop does not run and the sum stays 0.
        for (std::uint32_t slot = 0; items != nullptr && slot < kQuartzSlots; ++slot) {
            // Ids from 64 up are not looked up at all. They get kNoItem, which leaves data null
            // and skips the effect loop, so such fighters recover nothing here.
            const std::uint16_t quartz = c->getCharId() < 64 ? items->getQuartz(c->getCharId(), slot) : kNoItem;
            const ItemData* data = quartz != kNoItem ? items->getItemData(quartz) : nullptr;
            for (std::uint32_t n = 0; data != nullptr && n < 5; ++n) {
                if (data->action.effects[n].type == kCpRecoveryKind) {
                    recovery += data->action.effects[n].values[0];
                    break;
                }
            }
        }
        if (recovery != 0 && canAct) {
            Zizuz::logPrintf(2, "CP自動回復：%d\n", recovery);
            // Subtracting a negative cost is how CP is given: a recovery of 15 becomes subCP(-15).
            c->subCP(-recovery);
        }
        // The actor's own turn: the party's AP, and one turn off the wait
        // an effect of kind 223 set.
        if (c == getCurrentActor() && c->magicWork != nullptr) {
            (void)c->magicWork->gainAp(kTurnApGain, c, 0);
            // The test keeps the count from going below zero: a wait of 2 becomes 1, then 0, and
            // stays there.
            if (c->magicWork->actionMode > 0) {
                --c->magicWork->actionMode;
            }
        }
    }
    battleMap.startTurn();
    if (targetInfo != nullptr) {
        targetInfo->close();
    }
    currentActorMark = -1;
    phaseStep = 2;
}

// Called from startTurn only on full turns and only for fighters able to act. Each slot's gains
// are applied at once, while their log lines collect in one buffer that is printed as a single
// block at the end.
void BattleProc::applyTurnStartMasterQuartz(BattleCharWork& c) {
    // The main slot, then the sub slot; each of its turn kinds in order.
    char trace[1024] = {};
    std::size_t used = 0;
    const auto note = [&](const char* format, const char* quartz, std::int32_t value) {
        // snprintf returns the length the text would have needed, so used can pass the buffer's
        // end. With used at 1000 and a line of 30 bytes, 23 are written plus the terminator and
        // used becomes 1030. This test then drops later notes; without it the size left would wrap
        // round to a huge unsigned number.
        if (used < sizeof trace) {
            const int n = std::snprintf(trace + used, sizeof trace - used, format, quartz, value);
            used += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
    };
    for (const BattleMasterQuartz& slot : c.masterQuartz) {
        if (slot.itemId == BattleMasterQuartz::kEmpty) {
            continue;
        }
        if (const MasterQuartzEffect* cp = slot.effect(kTurnCpKind)) {
            const std::int32_t gain = truncToInt32(cp->values[0]);
            c.subCP(-gain);
            note("│%s CP+%d\n", slot.name(), gain);
        }
        if (const MasterQuartzEffect* ep = slot.effect(kTurnEpKind)) {
            const std::int32_t gain = truncToInt32(ep->values[0]);
            c.subEP(-gain);
            note("│%s EP+%d\n", slot.name(), gain);
        }
        if (const MasterQuartzEffect* heal = slot.effect(kTurnHealKind); heal != nullptr && heal->values[0] > 0.0f) {
            BattleCharWork::CharacterStatus effective;
            c.getBattleStatus(effective);
            // The percentage is taken of the maximum HP from getBattleStatus and rounded down: 5
            // percent of 2350 is 117.5, which heals 117.
            const double amount = std::floor(static_cast<double>(effective.maxHp) * heal->values[0] / 100.0);
            const std::int32_t healed = truncToInt32(amount);
            // A small maximum can round down to nothing, as 5 percent of 15 does. No healing is
            // made then, though the trace still notes HP+0.
            if (healed > 0) {
                c.addHP(healed);
            }
            note("│%s HP+%d\n", slot.name(), healed);
        }
    }
    if (used != 0) {
        Zizuz::logPrintf(2, "┌マスタークオーツ(%s)----------------------------------------\n%s"
                            "└--------------------------------------------------------------\n",
                         fighterName(&c), trace);
    }
}

// Step 4: finds the battle's result code, lets the battle script replace it, and passes it to
// applyTurnResult, which moves the cycle on or leaves it.
void BattleProc::checkTurnResult(bool bonus) {
    if (linkMgr != nullptr) {
        linkMgr->resetTurn();
    }
    std::int32_t code = checkResult();
    if (resultManager != nullptr) {
        // Stored before the hook runs, so that a script which leaves it alone gives the same code
        // back when it is read again below.
        resultManager->resultCode = code;
        if (code == 1 || code == 2 || code == 15) {
            runHook(script, "BattleCheckResult");
            // Only values from 2 up are taken over from the script. With code 1, a script that
            // writes 5 makes the result 5; with code 2, one that writes 0 or 1 changes nothing,
            // and the line below restores the 2.
            if (resultManager->resultCode >= 2) {
                code = resultManager->resultCode;
            }
            resultManager->resultCode = code;
        }
    }
    applyTurnResult(code, bonus);
}

// Code 1 means the battle goes on: the next actor is drawn and the cycle moves to step 5. The
// other handled codes leave the turn cycle for another battle state.
void BattleProc::applyTurnResult(std::int32_t code, bool bonus) {
    KX3App* app = getApp();
    switch (code) {
    case 1: {
        BattleCharWork* next = nullptr;
        if (braveOrder != nullptr && braveOrder->extraAction != 0) {
            // The order's extra action: the bar moves on with the actor's
            // icon kept, and the turn is not over.
            next = atManager != nullptr ? atManager->nextActor(false) : nullptr;
        } else {
            // Fetched before the bar is asked for its next actor, since the turn being counted is
            // the one that has just ended. When there is no current actor yet, nothing is counted.
            BattleCharWork* previous = getCurrentActor();
            if (!bonus && previous != nullptr) {
                if (previous->aiWork != nullptr && previous->aiWork->state == 2) {
                    Zizuz::logPrintf(2, "★詠唱はターンにかぞえない(%s)\n", fighterName(previous));
                } else if (resultManager != nullptr) {
                    ++resultManager->turnCount;
                }
            }
            next = atManager != nullptr ? atManager->nextActor(true) : nullptr;
            if (next != nullptr) {
                Zizuz::logPrintf(2, "nextAttacker chrid:%d\n", static_cast<int>(next->getCharId()));
                ++next->ownTurnCount;
            }
            if (turnCounter != nullptr && resultManager != nullptr) {
                turnCounter->setTurn(resultManager->turnCount);
            }
        }
        // Cleared whichever way was taken, so an extra action covers a single draw from the bar.
        if (braveOrder != nullptr) {
            braveOrder->extraAction = 0;
        }
        if (view != nullptr) {
            view->stateByte = 0;
            view->resetLookTargets();
            KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
            // The modes set here keep step 5 waiting, because it goes on only when the view
            // reports mode 4. A missing next actor is treated like one of the player's side.
            if (next != nullptr && next->isEnemy()) {
                if (camera != nullptr) {
                    camera->setFlags(kTurnFramingFlag);
                }
                view->setMode(15);
            } else {
                view->setMode(2);
            }
        }
        phaseStep = 5;
        return;
    }
    case 2:
    case 3:
    case 6:
        if (atManager != nullptr) {
            atManager->barFlags |= BattleAtManager::kStopped;
        }
        if (resultManager != nullptr) {
            resultManager->battleOver = 1;
        }
        if (code == 2 && valiantRage != nullptr) {
            valiantRage->notifyWon();
        }
        // Codes 3 and 6 share state 6; only code 2 leads to state 5.
        enterState(code == 2 ? 5 : 6);
        return;
    case 5:
    case 10:
        enterState(8);
        return;
    case 14:
        enterState(10);
        return;
    case 15:
        enterState(11);
        return;
    case 17:
        enterState(12);
        return;
    // An unknown code changes no step, so the cycle stays at step 4 and asks for the result again
    // on the next frame.
    default:
        return;
    }
}

// The end of a pass: clears what the last turn left on the fighters, ticks the actor's conditions
// and enters state 3 or 4. The bonus flag comes from the caller, which read it off the same
// current actor in the same frame.
void BattleProc::beginActorTurn(bool bonus) {
    // Puts the cycle back at the quiet wait with no time left on it, so the next pass can go on in
    // its first quiet frame.
    phaseStep = 0;
    phaseTime = 0.0f;
    turnStarted = 1;
    BattleCharWork* actor = getCurrentActor();
    const std::int32_t turns = resultManager != nullptr ? resultManager->turnCount : 0;
    if (actor != nullptr) {
        Zizuz::logPrintf(2, "nextTurn(%s)(Turn:%d)-------------------------------------------------\n",
                         fighterName(actor), static_cast<int>(turns));
        for (BattleCharWork* c : chars) {
            c->workFlags &= ~kTurnWorkMarks;
            c->costFlags &= ~kTurnActionMarks;
            c->clearTargetedActions();
            c->route.clear();
            // A fighter off the field keeps where it will come back to.
            if (!c->isParked()) {
                c->storedPos = Zizuz::Math::Vector3(10000.0f, 0.0f, 0.0f);
            }
            c->turnValue = 0;
            c->turnWord = 0;
            if (c->aiWork != nullptr) {
                c->aiWork->clearRetreat();
            }
        }
        if (linkMgr != nullptr) {
            linkMgr->turnStarted = 1;
        }
        if (actor->aiWork != nullptr) {
            actor->aiWork->setActFlag();
        }
        // The mark is used up here. A bonus turn also skips the turn counters, the AI's
        // battle-turn script and the reset of actionThisTurn in the other branch.
        if (bonus) {
            actor->workFlags &= ~kBonusTurnBit;
        } else {
            if (resultManager != nullptr) {
                resultManager->tacticalBonusPanel->countEvent(kTurnBonus, false);
            }
            if (actor->aiWork != nullptr) {
                actor->aiWork->addTurnToCounters(1);
                (void)actor->aiWork->runCheckBattleTurnScript();
            }
            for (BattleCharWork* c : chars) {
                c->workFlags |= 0x800u;
            }
            actionThisTurn = 0;
        }
    }
    // A giant-robot battle's own turn: the field's battle script may call
    // the assist character in; else the unit takes its ready pose.
    if (isVardanBattle() && actor != nullptr && !actor->isEnemy()) {
        // Cleared before the hook, because the test after it takes a nonzero value as the script's
        // call for the assist character. A value left from an earlier turn would suppress the
        // ready pose.
        assistRequest = 0;
        if (fieldMap != nullptr) {
            KX3Script& system = fieldMap->getScript(FieldMap::kBattleSystemScript);
            if (system.hasFunction(kTurnAssistHook)) {
                (void)runScriptFunction(&system, kTurnAssistHook, actor->getCharId());
            }
        }
        if (assistRequest == 0 && actor->chara != nullptr) {
            (void)actor->chara->callAniFunction(kVardanReadyPose, 0);
        }
    }
    requestQuickDisplay(actor, kTurnSkipDelay);
    if (turnChainRecord != nullptr) {
        *turnChainRecord = TurnChainRecord();
    }
    if (actor != nullptr && actor->magicWork != nullptr) {
        actor->magicWork->tickConditions(actor, kActionPassTick, 0, false);
        actor->magicWork->tickConditions(actor, kActionPassTick, 0, true);
    }
    commandStage() = -1;
    if (resultManager != nullptr) {
        resultManager->setWinner(actor != nullptr && !actor->isEnemy() ? actor : nullptr);
    }
    // Must come before the task test below, which reads the actor without checking it.
    if (actor == nullptr) {
        enterState(4);
        return;
    }
    // Comes before the command test, so even a player-commanded fighter gets no input while one of
    // these tasks is on.
    for (const std::uint8_t task : kQueuedTaskIds) {
        if (actor->taskId == task) {
            actor->startNextTask();
            enterState(4);
            return;
        }
    }
    // Without magic work both words are 0, so no condition blocks the command input.
    const std::uint32_t first = actor->magicWork != nullptr ? actor->magicWork->getConditionFlags(false) : 0;
    const std::uint32_t second = actor->magicWork != nullptr ? actor->magicWork->getCond2Flags() : 0;
    // Auto mode takes the command away except when isVardan is set. With autoMode 1 and isVardan 0
    // the actor goes to state 4; with both at 1 and no blocking condition it goes to state 3.
    const bool commanded = (actor->stateFlags & kPlayerCommanded) != 0 && (autoMode == 0 || isVardan != 0) &&
                           (first & kCommandBlock1) == 0 && (second & kCommandBlock2) == 0;
    enterState(commanded ? 3 : 4);
}

// Moves at most one step per call. The usual path is 0, 1, 2, 4, 5, 6, 8, 9; step 7 comes in when
// the turn's script is skipped, step 10 when an assist character is called, and step 5 goes
// straight to 8 when it has nothing to run.
void BattleProc::updateTurnCycle(float dt) {
    KX3App* app = getApp();
    const BattleCharWork* current = getCurrentActor();
    const bool bonus = current != nullptr && (current->workFlags & kBonusTurnBit) != 0;
    bonusTurn = bonus ? 1 : 0;
    if (app != nullptr && app->checkFlag(kTurnTutorialFlag) && !app->checkFlag(kTurnTutorialSeen) &&
        encountCount >= 2) {
        // The chain battle's tutorial, queued for the event thread once a
        // battle: a script that never sets its seen flag cannot hold the
        // turn by queueing itself again.
        if (tutorialStarted == 0) {
            queueScriptCall(kFieldScriptCall, "BattleTutorial12");
            tutorialStarted = 1;
        }
    } else {
        // Left out for as long as the tutorial condition above holds, not just in the frame that
        // queues the script. It resumes once the seen flag is set.
        updateCommandInput(dt);
    }
    // Both thread states are taken before the switch, so a script started by a step is first
    // noticed on the next frame. The steps that start one therefore move on and leave the waiting
    // to a later step.
    const bool thirdThreadRuns = fieldMap != nullptr && fieldMap->isBattleThreadRunning();
    const bool eventRuns = fieldMap != nullptr && fieldMap->isEventThreadRunning();
    switch (phaseStep) {
    case 0:
        if (!turnWaitsForQuiet(dt)) {
            phaseStep = 1;
        }
        return;
    case 1:
        startTurn(bonus);
        return;
    case 2:
        // The battle thread is tested here and again in step 4, so the result is not judged while
        // it runs.
        if (thirdThreadRuns) {
            return;
        }
        runViewMinMax();
        phaseStep = 4;
        return;
    case 4:
        if (!thirdThreadRuns) {
            checkTurnResult(bonus);
        }
        return;
    case 5: {
        if (turnCounter != nullptr && resultManager != nullptr) {
            turnCounter->warnColour(resultManager->turnCount);
        }
        // With no view the mode reads -1, which passes the test below, so the turn does not wait
        // for a camera that is not there.
        const std::int32_t mode = view != nullptr ? view->mode : -1;
        if (mode != 4 && mode != -1) {
            return;
        }
        if (runBattleScript("BattleTurn")) {
            phaseStep = 6;
            if (skipAllowed != 0 && (battleFlags & kNeverSettled) == 0) {
                if (help != nullptr) {
                    help->showEntry(kSkipHint);
                }
                // phaseTime is reused here: in step 6 it holds back the skip key for the half
                // second after the hint appears.
                phaseTime = kSkipHintTime;
            }
        } else if (leadBattleId != kTutorialBattle) {
            // Step 6 follows whether or not a field script was started. If none runs, step 6 finds
            // its threads idle and passes on.
            phaseStep = 6;
            if (isVardan == 0 && fieldMap != nullptr) {
                (void)fieldMap->startBattleScript("BattleTurn");
            }
        } else if (app != nullptr && !app->checkFlag(kTutorial16Flag) && resultManager != nullptr &&
                   resultManager->turnCount > 3) {
            if (fieldMap != nullptr) {
                (void)fieldMap->startBattleScript("BattleTutorial16");
            }
            phaseStep = 6;
            app->setFlag(kTutorial16Flag);
        }
        // The step tells whether anything was run: still being 5 means the tutorial battle had no
        // script for this turn, so the wait of step 6 is left out.
        if (phaseStep == 6) {
            if (view != nullptr) {
                view->turnByte = 0;
            }
        } else {
            phaseStep = 8;
        }
        return;
    }
    case 6:
        if (skipAllowed != 0) {
            // While skipping is allowed, this delay comes before both the key test and the test
            // for finished scripts, so even a script that ends at once keeps the step for the full
            // half second. At 0.1 s a frame that is about five frames.
            phaseTime -= dt;
            if (phaseTime > 0.0f) {
                return;
            }
            if ((battleFlags & kNeverSettled) == 0 && app != nullptr && app->checkAction(kTurnSkipAction, 1)) {
                // The request must come before the start. Step 7 then keeps the quick display up
                // until the scripts have come to an end.
                requestQuickDisplay(nullptr, kTurnSkipDelay);
                startQuickDisplay();
                phaseStep = 7;
                return;
            }
        }
        if (!scriptThread.isRunning() && !eventRuns && !thirdThreadRuns) {
            phaseStep = 8;
        }
        return;
    case 7:
        if (scriptThread.isRunning() || eventRuns || thirdThreadRuns) {
            return;
        }
        if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr) {
            camera->clearFlags(kTurnFramingFlag);
        }
        if (help != nullptr) {
            help->hideEntry(kSkipHint);
        }
        endQuickDisplay(nullptr);
        // endQuickDisplay is called again on each frame of this step until no work is left, and
        // only then does the turn go on.
        if (!hasQuickDisplayWork(nullptr, false)) {
            phaseStep = 8;
        }
        return;
    case 8: {
        if (thirdThreadRuns || scriptThread.isRunning()) {
            return;
        }
        if (view != nullptr) {
            view->turnByte = 1;
        }
        // The code was 1 when step 5 was entered, so another value here was written while the
        // turn's scripts ran. Phase 8 then makes step 9 return before beginActorTurn, and the
        // actor gets no turn.
        if (resultManager != nullptr && resultManager->resultCode != 1) {
            phase = 8;
        }
        BattleCharWork* actor = getCurrentActor();
        if (actor == nullptr || actor->isEnemy()) {
            phaseStep = 9;
        } else {
            // Cleared first, so a request from an earlier turn cannot send this one to step 10.
            assistRequest = 0;
            if (fieldMap != nullptr) {
                fieldMap->runBattleSystemHook("BattleTurnPavane");
            }
            phaseStep = assistRequest != 0 ? 10 : 9;
        }
        return;
    }
    case 9: {
        const UIItem* sheet = fadeSprite;
        // Waits until the sheet's fade has settled, that is until its current fourth colour
        // component equals its target, so the actor's turn does not begin in the middle of a fade.
        if (sheet != nullptr && sheet->getColorValue().current.getW() != sheet->getColorValue().target.getW()) {
            return;
        }
        if (phase == 8) {
            return;
        }
        beginActorTurn(bonus);
        return;
    }
    case 10:
        // The assist character's appearance plays out first.
        if (assistChar == nullptr || assistChar->state == 0) {
            phaseStep = 9;
        }
        return;
    default:
        return;
    }
}
