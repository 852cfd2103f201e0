// What follows a fighter's action within its turn: the wait for the others
// to settle, counterattacks of its targets, reflections sent back, the
// partners' link abilities, the battle's pending event,
// enemies' S-breaks, the death checks, fighters leaving the battle at low
// HP and interrupt crafts, and then the end of the turn.
#include <cstdint>
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_rules.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_entries.h"
#include "game/battle/battle_char_list.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/char_work.h"

namespace {

using BattleAiRules::aiFighterName;

constexpr std::uint32_t kReadyToCounter = 0x20;
constexpr std::uint32_t kParked = 0x400;
constexpr std::uint16_t kCounterSe = 35705;
constexpr std::uint32_t kCounterBonus = 13;
constexpr float kCounterQuickTime = 1.0f / 12.0f;
constexpr float kInterruptQuickTime = 1.0f / 12.0f;
constexpr std::uint8_t kRetreatTask = 12;
constexpr std::uint8_t kEventTask = 16;
constexpr std::uint8_t kPossessionEndTask = 19;
constexpr std::uint8_t kCounterState = 3;
constexpr std::uint32_t kLookRefresh = 0x900059D0u;
constexpr std::uint8_t kRobotLinkTask = 18;
// A reflection waiting to be sent back (the low four bits of costFlags):
// the reflect action, its state and task.
constexpr std::uint32_t kPendingReflection = 0xFu;
constexpr std::uint32_t kUntouchableSource = 0x10;
constexpr std::uint16_t kReflectAction = 11;
constexpr std::uint32_t kReflectState = 5;
constexpr std::uint8_t kReflectTask = 8;
constexpr std::int32_t kResultSwapWaits = 15;

std::uint16_t counterActionOf(const BattleCharWork& c) {
    const std::uint16_t id = c.getCharId();
    return id == 7 ? 9 : id == 15 ? 10 : 2;
}

bool busyAfterAction(const BattleCharWork& c) {
    const std::uint32_t s = c.aiWork != nullptr ? c.aiWork->state : 0;
    if (s >= 3 && s <= 10 && s != 7) {
        return true;
    }
    return ((c.taskId == 3 || c.taskId == kRetreatTask) && c.taskStep != 999) || c.taskId == kPossessionEndTask;
}

}  // namespace

bool BattleAiWork::afterTurnReactions() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    if (waitBeforeAction(true)) {
        return false;
    }
    if (battle == nullptr) {
        endTurn();
        return false;
    }
    for (const BattleCharWork* o : battle->chars) {
        if (busyAfterAction(*o)) {
            idle();
            return false;
        }
    }
    const bool robots = battle->isVardanBattle();
    if (robots) {
        for (BattleCharWork* o : battle->chars) {
            if (!battle->findCharInLists(o, false, true, true)) {
                o->workFlags &= ~kParked;
            }
        }
    }
    // A blow that broke its target's stance opens the follow-up choice.
    if (c->magicWork->breakOccurred != 0) {
        startLinkFollowUpChoice();
        state = 7;
        return true;
    }
    // Counterattacks of the characters the action hit.
    BattleMagic& work = *c->magicWork;
    for (BattleCharWork* t : work.targets) {
        if (t == c || !t->checkCounter(c)) {
            continue;
        }
        if (KX3App* app = getApp()) {
            (void)app->playSe(kCounterSe, 1.0f);
        }
        BattleCharWork* counterer = t;
        std::uint16_t action = counterActionOf(*t);
        if (robots) {
            counterer = battle->getOwnerChar(t);
            const char* model = counterer->chara != nullptr ? counterer->chara->getModelName() : nullptr;
            const bool rob7 = model != nullptr && std::strncmp(model, "rob007", 6) == 0;
            action = counterer->isEnemy() ? (rob7 ? 15062 : 15061) : 15051;
            c->stateFlags &= ~0x10u;
        }
        counterer->startReaction(c, action, kCounterState, BattleCharWork::kTaskAction);
        battle->requestQuickDisplay(counterer, kCounterQuickTime);
        for (BattleCharWork* h : work.targets) {
            h->workFlags &= ~kReadyToCounter;
        }
        if (!counterer->isEnemy() && battle->resultManager != nullptr) {
            battle->resultManager->tacticalBonusPanel->countEvent(kCounterBonus, false);
        }
        frameworkLog(2, "!!!Counter!!!![%s⇒%s]\n", aiFighterName(counterer), aiFighterName(c));
        idle();
        return false;
    }
    // A fighter that reflected the action sends it back to where it came
    // from; one that can no longer react, or whose sources are gone, drops it.
    for (BattleCharWork* o : battle->chars) {
        if ((o->costFlags & kPendingReflection) == 0) {
            continue;
        }
        BattleCharList sources;
        if (!o->isIncapacitated(true)) {
            for (const BattleTargetedAction* entry : o->targetedActions) {
                BattleCharWork* from = entry->source;
                if (entry->finished != 0 && from != nullptr && battle->chars.contains(from) &&
                    (from->stateFlags & kUntouchableSource) == 0 && !sources.contains(from)) {
                    (void)sources.append(from);
                }
            }
        }
        if (sources.empty()) {
            o->costFlags &= ~kPendingReflection;
            continue;
        }
        o->startReaction(sources[0], kReflectAction, kReflectState, kReflectTask);
        BattleMagic& reflector = *o->magicWork;
        reflector.currentTarget = sources[0];
        (void)reflector.targets.copyFrom(sources);
        reflector.setTargetPoint(sources[0]->getPosition());
        idle();
        return false;
    }
    // The partners' link abilities answering the action.
    if (linkAbilitiesAfterAction()) {
        idle();
        return false;
    }
    // The battle's event and the enemies' S-breaks.
    for (const BattleCharWork* o : battle->chars) {
        if (o->taskId == kEventTask) {
            idle();
            return false;
        }
    }
    for (BattleCharWork* o : battle->chars) {
        if (o->aiWork != nullptr && !battle->findCharInLists(o, false, true, true) && o->aiWork->trySBreak()) {
            idle();
            return false;
        }
    }
    for (BattleCharWork* o : battle->chars) {
        o->noKnockOut = 0;
    }
    runActionDeathChecks();
    // A fighter's pending row (a reply its damage asked for) is started
    // here, once: the turn waits for it. A row left pending would hold
    // the turn for good.
    for (BattleCharWork* o : battle->chars) {
        if (o->runPendingAction() || (o->taskId == 3 && o->taskStep != 999) || o->taskId == kPossessionEndTask) {
            idle();
            return false;
        }
    }
    // Leavers and interrupt crafts, in list order.
    for (BattleCharWork* o : battle->chars) {
        if (o->aiWork == nullptr || battle->findCharInLists(o, false, true, true)) {
            continue;
        }
        BattleAiWork& ai = *o->aiWork;
        // A fighter that has left or fallen takes no further part.
        if (ai.state == 13 || o->isIncapacitated(true)) {
            continue;
        }
        if (!battle->leftChars.contains(o) && ai.checkRetreat()) {
            const std::uint16_t leaving = ai.retreatState;
            if (battle->resultManager != nullptr) {
                battle->resultManager->onEnemyDefeated(o);
            }
            ai.cancelAction();
            o->magicWork->cureCondition(0xFFFFFFFFu, false);
            o->magicWork->cureCondition(0xFFFFFFFFu, true);
            ai.setAction(nullptr);
            ai.state = 13;
            ai.clearActFlag();
            const BattleActionRow* row = ai.findAction(leaving);
            if (row != nullptr) {
                o->magicWork->setTableData(row->data, true);
                ai.setAction(row);
            }
            ai.retreatState = leaving;
            o->setTask(kRetreatTask);
            if (o != c) {
                idle();
            }
            return false;
        }
        // One interrupt per fighter and turn: a row whose test keeps holding
        // would interrupt every turn end after its own.
        const std::int32_t turn = battle->resultManager != nullptr ? battle->resultManager->turnCount : 0;
        if (ai.interruptTurn != turn && ai.tryInterruptCraft()) {
            ai.interruptTurn = turn;
            battle->requestQuickDisplay(nullptr, kInterruptQuickTime);
            idle();
            return false;
        }
    }
    endTurn();
    return false;
}

void BattleAiWork::endTurn() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    BattleMagic& work = *c->magicWork;
    const std::uint8_t category = current != nullptr ? current->data.category : 0;
    const bool robots = battle != nullptr && battle->isVardanBattle();
    if (!robots) {
        const std::uint16_t retreat = retreatState;
        resetCurrentAction();
        retreatState = retreat;
    }
    work.lockedTarget = work.currentTarget;
    work.resetAction();
    work.heldTargets.clear();
    if (category != 32) {
        work.applyTurnEndConditions();
    }
    clearActFlag();
    extraFlag = 0;
    if ((work.getConditionFlags(false) & kLookRefresh) != 0) {
        work.refreshConditionLook(0);
    }
    if (!robots) {
        return;
    }
    if (c->isIncapacitated(true)) {
        resetCurrentAction();
    } else if (c->taskId != kRobotLinkTask) {
        // With the party down and a reserve waiting the stance turn waits
        // for the swap; otherwise the unit shows its next stance.
        if (battle->checkResult() == kResultSwapWaits) {
            state = kStateIdle;
        } else {
            endStanceTurn(false);
        }
    }
}
