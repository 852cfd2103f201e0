// Reactions that interrupt a fighter's plan: a counter, an interrupt or a
// link follow-up started toward a target (the plan kept to come back to),
// the test whether a fighter counters an attack, and the AI row held for
// the next chance.
#include "engine/core/log.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_targets.h"
#include "game/field/char_work.h"

namespace {

// Turns a fighter from its planned action to a reaction. startReaction saves the plan held in
// aiWork and magicWork, then puts the reaction's row, target, task and AI state in its place.
// checkCounter decides whether an attack may be answered: from flags on the owner entry in a
// Vardan battle, otherwise by a trial search for targets with the fighter's counter row.
// runPendingAction tries the held row, remembers the target that trial chose, puts the earlier
// targets back and passes the choice to startReaction.
constexpr std::uint32_t kNoReaction = 0x8000;
constexpr std::uint32_t kCounterReady = 0x20;
constexpr std::uint32_t kNoCounterConditions = 0x900057D2u;
constexpr std::uint32_t kNoCounterConditions2 = 0x23010u;
constexpr std::uint32_t kUntouchableAttacker = 0x10;
// The AI state of an attacker whose blow is never countered (giant robots).
constexpr std::uint32_t kUncounteredState = 15052;
constexpr std::uint16_t kCounterAction = 2;

// Character 7 counters with row 9, character 15 with row 10 and the others with row 2.
// checkCounter looks the id up among the fighter's own rows, so a fighter without that row has no
// counter.
std::uint16_t counterActionOf(std::uint16_t charId) {
    return charId == 7 ? 9 : charId == 15 ? 10 : kCounterAction;
}

}  // namespace

void BattleCharWork::startReaction(BattleCharWork* target, std::uint16_t actionId, std::uint32_t aiState,
                                   std::uint8_t task) {
    if (aiWork == nullptr || magicWork == nullptr) {
        return;
    }
    // Both saves come before the calls below that replace the action, the table data and the
    // target; later there would be no plan left to save.
    aiWork->saveAction();
    magicWork->saveAction();
    // Has to be asked before the state is overwritten further down, or the markers of a held
    // fighter would stay.
    if (aiWork->state == BattleAiWork::kStateHeld && battle != nullptr) {
        battle->clearMarkers(this);
    }
    const BattleActionRow* row = aiWork->findAction(actionId);
    // A row the fighter doesn't have itself is borrowed from the target's rows. If neither has it,
    // the table data stays as it was, but target, task and state still change.
    if (row == nullptr && target != nullptr && target->aiWork != nullptr) {
        row = target->aiWork->findAction(actionId);
    }
    aiWork->setAction(row);
    if (row != nullptr) {
        magicWork->setTableData(row->data, true);
    }
    magicWork->currentTarget = target;
    if (target != nullptr) {
        magicWork->setTargetPoint(target->getPosition());
    }
    magicWork->collectTargets(true);
    clearSecondTargets();
    setTask(task);
    aiWork->state = aiState;
    workFlags &= ~kNoReaction;
}

bool BattleCharWork::checkCounter(BattleCharWork* attacker) {
    if (attacker == nullptr || magicWork == nullptr || attacker->magicWork == nullptr) {
        return false;
    }
    if ((magicWork->getConditionFlags(false) & kNoCounterConditions) != 0 ||
        (magicWork->getCond2Flags() & kNoCounterConditions2) != 0 || isIncapacitated(true)) {
        return false;
    }
    // Held by value, because it is loaded into this fighter's own magicWork again after the trial
    // search.
    const MagicData attack = attacker->magicWork->action;
    if (battle != nullptr && battle->isVardanBattle()) {
        BattleCharWork* entry = getOwnerEntry();
        BattleCharWork* owner = entry->getOwnerEntry();
        if (attacker->aiWork != nullptr && attacker->aiWork->state == kUncounteredState) {
            const char* name = attacker->chara != nullptr ? attacker->chara->getName() : "";
            Zizuz::logPrintf(2, "checkCounter %s カウンターしない\n", name != nullptr ? name : "");
            owner->ownerFlags &= ~kOwnerCounterArmed;
            return false;
        }
        if ((entry->ownerFlags & kOwnerCounterArmed) == 0) {
            return false;
        }
        // The armed counter is spent before the attacker is tested, so an attacker that can't be
        // touched uses it up as well.
        owner->ownerFlags &= ~kOwnerCounterArmed;
        if ((attacker->stateFlags & kUntouchableAttacker) != 0) {
            return false;
        }
        owner->ownerFlags |= kOwnerCounterRuns;
        return true;
    }
    const bool scriptAllows = chara == nullptr || chara->getAniScript() == nullptr || chara->hasAniFunction("AniBtlCounter");
    // A fighter without a character or without a script passes; a script that is there must have
    // the counter function.
    if (!scriptAllows || (workFlags & kCounterReady) == 0 || attack.category == 2 || attack.category == 10) {
        return false;
    }
    if (aiWork == nullptr || aiWork->state == BattleAiWork::kStateHeld || battle == nullptr) {
        return false;
    }
    const BattleActionRow* counter = aiWork->findAction(counterActionOf(getCharId()));
    if (counter == nullptr) {
        return false;
    }
    magicWork->setTableData(counter->data, true);
    BattleCharList candidates;
    TargetRequest request;
    request.actor = this;
    request.flags = static_cast<std::int32_t>(counter->data.flags);
    request.sortKind = 0;
    battle->collectTargets(candidates, request);
    // The rules work goes back to the attack it answers.
    magicWork->setTableData(attack, false);
    // The counter stands only if its own targeting picks up the attacker.
    return candidates.contains(attacker);
}

bool BattleCharWork::runPendingAction() {
    if (pendingAction == nullptr || aiWork == nullptr || magicWork == nullptr) {
        return false;
    }
    // The trial may change targets, current target and point, so all three are kept here and put
    // back whether or not the row starts.
    BattleCharList keptTargets;
    (void)keptTargets.copyFrom(magicWork->targets);
    BattleCharWork* keptTarget = magicWork->currentTarget;
    const Zizuz::Math::Vector3 keptPoint = magicWork->targetPoint;
    const BattleActionRow* previous = aiWork->current;
    const bool started = aiWork->tryRow(pendingAction, false, true);
    // Read before the restore below, which overwrites currentTarget.
    BattleCharWork* chosen = magicWork->currentTarget;
    if (started) {
        aiWork->clearActFlag();
        aiWork->setAction(previous);
    }
    if (aiWork->current != nullptr) {
        magicWork->setTableData(aiWork->current->data, false);
    }
    (void)magicWork->targets.copyFrom(keptTargets);
    magicWork->currentTarget = keptTarget;
    magicWork->setTargetPoint(keptPoint);
    if (started) {
        clearStateFlags(kAnimationHeld);
        startReaction(chosen, magicWork->action.id, BattleAiWork::kStateReaction, kTaskAction);
        workFlags |= kReacting;
    } else if (isIncapacitated(true) && taskId != kTaskDead) {
        magicWork->dropAction();
        setTask(kTaskDead);
        aiWork->state = BattleAiWork::kStateDown;
        aiWork->clearActFlag();
    }
    // One attempt per held row: it is dropped even when it did not start.
    pendingAction = nullptr;
    return started;
}
