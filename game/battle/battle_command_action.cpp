// A commanded fighter's decided action carried out once its turn has come
// to the action state, and the deaths it leaves settled when it is over.
// The AI's turn states do both for every fighter once they run: until then
// an action the player chose (the AI work decided, its action current)
// would never start, and a foe its blows took to 0 HP would stand on,
// unbeaten, so that no battle fought by command could be won.
#include "engine/core/log.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_dead_check.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace {

// The AI state of an action under way (its task runs, then the turn ends).
constexpr std::uint32_t kDecidedAfterAction = 12;
constexpr std::uint8_t kDecidedMoveCategory = 3;
constexpr std::uint8_t kDecidedRageCategory = 33;
constexpr std::uint8_t kDecidedSCraftCategory = 31;
constexpr std::uint8_t kDecidedOrderCategory = 32;
constexpr std::uint8_t kDecidedActionTask = 70;
constexpr std::uint8_t kDecidedMoveTask = 4;
constexpr std::uint8_t kDecidedRageTask = 80;
// The use-item actions (a normal battle's, then the giant-robot pages'):
// their prepared record is the item's own.
constexpr std::uint16_t kDecidedUseItemActions[] = {3, 15063, 15064};

bool decidedUsesItem(const BattleActionRow& row, const MagicData& prepared) {
    if (prepared.category >= 128) {
        return true;
    }
    for (const std::uint16_t id : kDecidedUseItemActions) {
        if (row.data.id == id) {
            return true;
        }
    }
    return false;
}

// Target kinds that need a fighter in reach to be carried out.
bool decidedNeedsTarget(std::uint8_t kind) { return (kind >= 10 && kind <= 13) || kind == 19; }

const char* decidedActorName(const BattleCharWork& c) { return c.statusRow.name.text(); }

}  // namespace

bool BattleProc::startDecidedAction(BattleCharWork& actor) {
    BattleAiWork* ai = actor.aiWork;
    BattleMagic* work = actor.magicWork;
    if (ai == nullptr || work == nullptr || ai->decided == 0 || ai->current == nullptr ||
        ai->state == kDecidedAfterAction) {
        return false;
    }
    const MagicData& action = work->action;
    ActionCosts costs;
    const char* failure = nullptr;
    if (work->targets.empty() && decidedNeedsTarget(action.targetKind())) {
        failure = "ターゲットが選択できず失敗。";
    } else if (!ai->canPayCost(ai->current, &costs, 1)) {
        failure = "EPかCPが足りず失敗。";
    }
    if (failure != nullptr) {
        // The choice goes back to the player; the turn stays the actor's.
        Zizuz::logPrintf(2, "BTL_AI_STATE_DO_ACTION：(%s) %s\n", decidedActorName(actor), failure);
        work->dropAction();
        dropAction(&actor);
        ai->decided = 0;
        actor.workFlags &= ~BattleCharWork::kSBreakRequested;
        enterState(3);
        commandStep = -1;
        return true;
    }
    if (action.category == kDecidedSCraftCategory) {
        ai->sCraftLevel = static_cast<std::uint32_t>(actor.getStatus().cp / 100);
        actor.workFlags &= ~BattleCharWork::kSBreakRequested;
    }
    actor.subEP(costs.ep);
    actor.subCP(costs.cp);
    const bool item = decidedUsesItem(*ai->current, action);
    if (item) {
        useBattleItem(action.id, 1, true);
    }
    if (atManager != nullptr) {
        atManager->moveIcon(&actor, ai->waitAt, false, true);
    }
    // An item is used by the action task whatever its own record's category.
    actor.setTask(item                                        ? kDecidedActionTask
                  : action.category == kDecidedMoveCategory ? kDecidedMoveTask
                  : action.category == kDecidedRageCategory ? kDecidedRageTask
                                                            : kDecidedActionTask);
    ai->state = kDecidedAfterAction;
    return true;
}

void BattleProc::endDecidedAction(BattleCharWork& actor) {
    // The fighters the action took to 0 HP go through the death check (last
    // stand, revivals, proxies), the actor too when its own action did it; a
    // fighter already down is left alone.
    const auto settle = [](BattleCharWork& c, BattleCharWork* cause) {
        if (c.magicWork != nullptr && (c.magicWork->getConditionFlags(false) & COND_DEATH) == 0) {
            ::deadCheck(c.magicWork, cause);
        }
    };
    for (BattleCharWork* c : chars) {
        if (c != &actor) {
            settle(*c, &actor);
        }
    }
    settle(actor, nullptr);
    BattleMagic* work = actor.magicWork;
    if (work == nullptr || actor.aiWork == nullptr || actor.aiWork->state != kDecidedAfterAction) {
        return;
    }
    // The turn's end: its condition effects (not after a brave order), and
    // the work ready for the next action, so that the next turn's aim does
    // not start from this one's point.
    if (work->action.category != kDecidedOrderCategory) {
        work->applyTurnEndConditions();
    }
    work->resetAction();
    work->heldTargets.clear();
}
