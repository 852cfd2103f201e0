// The fighter's turn while it runs no task: waiting for its turn, choosing
// an action by its AI rows (or taking the player's command), charging or
// walking until the turn comes, performing the action with its refusals
// and payment, and the waits after reactions and follow-ups. What follows
// an action (counters, leavers, the end of the turn) is in
// battle_ai_turn_end.cpp.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_rules.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map.h"
#include "game/battle/battle_proc.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/battle/link/battle_link_point.h"
#include "game/field/char_work.h"

namespace {

using namespace BattleAiRules;

constexpr std::uint32_t kPlayerFighter = 0x800;
constexpr std::uint32_t kTakesControls = 0x100057D0u;
constexpr std::uint32_t kTakesControls2 = 0x23010u;
// Conditions under which no row is tried, so the choice ends in a stand-by. Both masks are subsets
// of the kTakesControls pair: the bits left over, 0x600 of the first list and 0x22000 of the
// second, take a player's fighter out of his hands but still let it act by its rows.
constexpr std::uint32_t kNoChoice = 0x100051D0u;
constexpr std::uint32_t kNoChoice2 = 0x1010u;
constexpr std::uint16_t kAtMoveEffect = 223;
// Value of reactionCraftId when no row is forced; any other value is an index into the rows of the
// choice.
constexpr std::uint16_t kNoAiRow = 0xFFFF;
// Game flags of the battle tutorial: on, and its counter lesson done.
constexpr std::uint16_t kCounterTutorialFlag = 768;
constexpr std::uint16_t kCounterTutorialDoneFlag = 947;
// Failed starts of one turn after which an AI fighter stands by instead of
// choosing again: a row its choice takes and its start refuses would hold
// the battle otherwise.
constexpr std::uint32_t kMostFailedStarts = 3;
// States a think runs through in one frame at most.
constexpr std::uint32_t kMostStatesPerFrame = 32;

// The default row, which a fighter without a table of its own uses.
AlgoRow defaultAlgoRow() { return AlgoRow(); }

// Tactical bonuses a party member's use counts: arts, an item.
constexpr std::uint32_t kArtsBonus = 19;
constexpr std::uint32_t kItemBonus = 16;
// The use-item actions (a normal battle's, then the giant-robot pages'):
// their prepared record is the item's own.
constexpr std::uint16_t kUseItemActions[] = {3, 15063, 15064};

// Looks at both records because neither is enough alone: the prepared record of a use-item command
// is the item's, so its id says nothing of the command, and the command is recognised by the row's
// own id.
bool usesItem(const BattleActionRow& row, const MagicData& prepared) {
    if (prepared.category >= 128) {
        return true;
    }
    return std::find(std::begin(kUseItemActions), std::end(kUseItemActions), row.data.id) !=
           std::end(kUseItemActions);
}

void countTacticalBonus(BattleProc* battle, std::uint32_t kind) {
    if (battle->resultManager != nullptr) {
        battle->resultManager->tacticalBonusPanel->countEvent(kind, false);
    }
}

}  // namespace

// Gives the fighter task 0 with a limit of one frame at 60 frames a second. The state is left as
// it is, so a step that idles while it waits is run again later and has to bear being repeated.
void BattleAiWork::idle() {
    if (owner != nullptr) {
        owner->setTask(0);
        owner->taskTimeLimit = 1.0f / 60.0f;
    }
}

// A fighter without the player bit always counts as AI. One with it counts as AI while automatic
// mode is on or while a condition of either list takes its controls, so the answer can change in
// the middle of a turn and callers ask again at each step.
bool BattleAiWork::isAiControlled() const {
    if (owner == nullptr || (owner->stateFlags & kPlayerFighter) == 0) {
        return true;
    }
    const BattleProc* battle = owner->battle;
    if (battle != nullptr && battle->isToggleModeOn()) {
        return true;
    }
    return (firstList(*owner) & kTakesControls) != 0 || (secondList(*owner) & kTakesControls2) != 0;
}

void BattleAiWork::cancelAction() {
    // State 5 is the one a reflection is started with; cancelling is refused there so that the
    // reflection runs to its end and afterAction can clear its mark.
    if (owner == nullptr || state == 5) {
        return;
    }
    if (owner->magicWork != nullptr) {
        owner->magicWork->dropAction();
    }
    resetCurrentAction();
    if (owner->battle != nullptr) {
        owner->battle->clearMarkers(owner);
    }
    // The running task is ended before idle() sets task 0. A caller that wants another task or
    // state afterwards has to set it after this call.
    owner->endTask();
    idle();
}

void BattleAiWork::moveOwnIcon(std::int32_t delay) {
    BattleProc* battle = owner->battle;
    if (battle != nullptr && battle->atManager != nullptr) {
        battle->atManager->moveIcon(owner, delay, false, true);
    }
}

// Runs states one after another while they return true and no task has been started. An AI fighter
// whose action needs no charge goes through states 0, 1 and 11 in one call: the turn is taken, the
// row chosen and the action begun. A fighter with a task is left to that task.
void BattleAiWork::think(float dt) {
    if (owner == nullptr || owner->magicWork == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < kMostStatesPerFrame && owner->taskRoutine == nullptr; ++n) {
        if (!runState(dt)) {
            return;
        }
    }
}

// Returns true when the new state may run at once in the same frame, false when the fighter is
// done for this frame.
bool BattleAiWork::runState(float dt) {
    switch (state) {
    case 0:
        if (actFlag == 0) {
            idle();
            return false;
        }
        state = 1;
        // Counted per turn: a refused start goes back to state 1 and not to 0, so the count
        // survives the retries and is cleared when the next turn begins.
        failedStarts = 0;
        if (!isAiControlled()) {
            // The player's fighter gives the flag up while the command is being selected;
            // chooseAction sets it again once a command is there.
            clearActFlag();
        }
        return true;
    case 1:
        return chooseAction();
    case 2:
        return chargeOrMove();
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
        return afterAction();
    case 7:
    case 8:
        return linkFollowUp();
    case 11:
        return doAction();
    case 12:
        return afterTurnReactions();
    // Set for a fighter that has fallen or left the battle. Nothing in this switch leads out of
    // it.
    case 13:
        return false;
    case 14:
        owner->setTask(71);
        return false;
    case 15:
        state = 0;
        return true;
    default:
        (void)dt;
        // An unknown state falls back to waiting for a turn, from the next frame on.
        state = 0;
        return false;
    }
}

bool BattleAiWork::chooseAction() {
    const bool player = (owner->stateFlags & kPlayerFighter) != 0;
    if (player && !isAiControlled()) {
        // The player's command: chosen once the command selection closed.
        if (current == nullptr || decided == 0) {
            clearActFlag();
            idle();
            return false;
        }
        setActFlag();
        return commandChosen();
    }
    if (actFlag == 0) {
        // A player's fighter under AI control may go on without the flag if its command was
        // already decided, as when automatic mode comes on after the selection. It then chooses by
        // rows, not by that command.
        if (!(player && decided != 0)) {
            idle();
            return false;
        }
        setActFlag();
    }
    return chooseByRows();
}

bool BattleAiWork::commandChosen() {
    BattleProc* battle = owner->battle;
    // Category 3 is carried out by task 4 straight away and skips doAction, so none of the
    // refusals or payments there apply to it.
    if (current->data.category == 3) {
        moveOwnIcon(waitAt);
        owner->setTask(4);
        state = 12;
        clearActFlag();
        return false;
    }
    // No charge: the action starts in this turn, and the act flag set by chooseAction stays on.
    if (chargeAt < 1) {
        state = 11;
        return true;
    }
    state = 2;
    moveOwnIcon(chargeAt);
    if (battle != nullptr) {
        battle->beginAction(owner, "");
        battle->endActionDisplay();
    }
    // With the flag off, chargeOrMove keeps charging; it starts the action once the flag is set
    // again.
    clearActFlag();
    return true;
}

bool BattleAiWork::chooseByRows() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    BattleMagic& work = *c->magicWork;
    const bool robots = battle != nullptr && battle->isVardanBattle();
    const std::uint32_t first = firstList(*c);
    const std::uint32_t second = secondList(*c);
    if (c->chara != nullptr) {
        c->chara->setLookAtObject(nullptr, 0.0f, false);
    }
    // The rows of this choice: the table's, the default row added for a
    // party member in automatic mode, or the default row alone.
    Zizuz::PArray<AlgoRow*> rows;
    // Lives on the stack while the row list holds its address, so no row pointer may be kept
    // beyond this function, and changes to its counters are lost.
    AlgoRow fallback = defaultAlgoRow();
    // After three refused starts in one turn failedStarts is 3, this turns false and the fighter
    // stands by instead of picking the same row again.
    bool tryRows = (first & kNoChoice) == 0 && (second & kNoChoice2) == 0 && failedStarts < kMostFailedStarts;
    for (AlgoRow* row : algoRows) {
        (void)rows.pushBack(row);
    }
    // The default row goes in last, so the fighter's own rows come first and it is reached when
    // all of them were passed over.
    if (battle != nullptr && battle->isToggleModeOn() && !c->isEnemy()) {
        const BattleActionRow* basic = findAction(0);
        if (basic != nullptr && basic->data.targetKind() == 14) {
            fallback.targetRule = 14;
        }
        (void)rows.pushBack(&fallback);
    }
    // A reserved S-craft whose user has lost control is given up, and the turn with it: no row is
    // tried and the stand-by below follows.
    if ((c->workFlags & kSCraftReserved) != 0 && ((first & kTakesControls) != 0 || (second & kTakesControls2) != 0)) {
        c->workFlags &= ~kSCraftReserved;
        tryRows = false;
    } else if ((first & kNoSides) != 0 || (second & kOwnSideOnly2) != 0 ||
               (rows.count() == 0 && (second & kOtherSideOnly2) != 0)) {
        // Built afresh, since the automatic mode block may have changed its target rule to 14.
        fallback = defaultAlgoRow();
        (void)rows.reset();
        (void)rows.pushBack(&fallback);
    }
    const AlgoRow* used = nullptr;
    for (std::uint32_t n = 0; tryRows && n < rows.count() && used == nullptr; ++n) {
        AlgoRow* row = rows[n];
        // A forced row is tried alone and without checkAlgoUse; its conditions do not matter, but
        // tryRow can still turn it down.
        if (c->reactionCraftId != kNoAiRow) {
            if (n != c->reactionCraftId) {
                continue;
            }
        } else if (!checkAlgoUse(row, false)) {
            continue;
        }
        const BattleActionRow* action = findAction(row->actionId);
        if (action == nullptr) {
            continue;
        }
        // The prepared record is filled before tryRow. Each candidate overwrites the one before
        // it, so after the loop it belongs to the last row tried, taken or not.
        work.setTableData(action->data, true);
        if (tryRow(row, false, !robots || work.targets.empty())) {
            used = row;
            if (current != nullptr && current->data.hasEffect(kAtMoveEffect) && battle != nullptr &&
                battle->atManager != nullptr) {
                battle->atManager->setPending(c, 0);
            }
            // Counts 1 to 254 go down by one, so 1 becomes 0; 0 and 255 are left unchanged, which
            // keeps a row marked 255 from running out.
            if (row->usesLeft >= 1 && row->usesLeft <= 254) {
                --row->usesLeft;
            }
            const std::uint8_t k = row->condition;
            // These conditions work with the row's counter, which starts again from 0 once the row
            // is used; for 1, 2 and 106 this holds if param2 is 1.
            if (((k == 1 || k == 2 || k == 106) && row->param2 == 1) || k == 71 || k == 72 || k == 91) {
                row->counter = 0;
            }
        }
    }
    // Cleared whether the forced row was taken or not, so it holds for a single choice.
    c->reactionCraftId = kNoAiRow;
    if (used == nullptr || current == nullptr) {
        // Nothing to do: the turn goes by with a stand-by action's wait.
        std::uint16_t standBy = 1;
        if (!robots) {
            // The sealed attack is tested first: a fighter both sealed and broken uses action 5, a
            // broken one 4, any other 1.
            standBy = (second & kSealedAttack2) != 0 ? 5 : (second & kBreakState2) != 0 ? 4 : 1;
        } else {
            standBy = (second & kSealedAttack2) != 0 ? 15060 : (first & kCraftSeal) != 0 ? 15059 : 1;
        }
        const BattleActionRow* row = findAction(standBy);
        if (row == nullptr) {
            // Left at the head of the bar it would take every turn that
            // follows: its basic attack's wait, else behind every other.
            frameworkLog(1, "%s: no stand-by action %u; it waits as its basic attack would\n", aiFighterName(c),
                         static_cast<unsigned>(standBy));
            row = findBasicAttackRow();
        }
        std::int32_t wait = 0;
        if (row != nullptr) {
            computeActionAt(c, row, nullptr, &wait);
        } else if (battle != nullptr && battle->atManager != nullptr) {
            AtIconList order;
            (void)battle->atManager->buildOrder(order, false);
            for (std::uint32_t n = 0; n < order.count; ++n) {
                wait = std::max(wait, order[n]->delay);
            }
            // One place behind the last icon, within the bar's limit: with delays 0, 12 and 30 the
            // wait is 31.
            wait = std::min(wait + 1, UIBtlAtIcon::kMaxDelay);
        }
        // At least 1, so the icon moves off the head of the bar even when the computed wait is 0.
        moveOwnIcon(std::max(wait, 1));
        work.resetAction();
        setAction(nullptr);
        // The stand-by is not performed; it just supplied the wait. State 12 still runs, so the
        // turn ends by the usual path.
        state = 12;
        clearActFlag();
        return true;
    }
    if (current->data.category == 3) {
        moveOwnIcon(waitAt);
        c->setTask(4);
        state = 12;
        clearActFlag();
        return false;
    }
    moveOwnIcon(chargeAt);
    state = chargeAt < 1 ? 11 : 2;
    if (chargeAt > 0 && battle != nullptr) {
        battle->showActionMarkers(c);
    }
    // An action that starts now keeps the flag; a charging one gives it up until its turn comes.
    if (state != 11) {
        clearActFlag();
    }
    return true;
}

bool BattleAiWork::chargeOrMove() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    const std::uint32_t first = firstList(*c);
    const std::uint32_t second = secondList(*c);
    const std::uint8_t category = current != nullptr ? current->data.category : 0;
    // Checked each time the state runs, so a condition that arrives in the middle of a charge
    // breaks it off, as do the seals below.
    if ((first & kStopsCharge) != 0 || (second & kBreakState2) != 0 || current == nullptr) {
        cancelAction();
        return false;
    }
    if (((category == 23 || category == 30 || category == 31) && (first & kCraftSeal) != 0) ||
        (inRange(category, 20, 22) && (first & kArtsSeal) != 0)) {
        cancelAction();
        return false;
    }
    if (actFlag != 0) {
        // The turn has come: the route is made now, because the target may have moved during the
        // charge. Without one the action is dropped and the fighter chooses again in the same
        // turn, for which the flag must be set after cancelAction.
        if (battle != nullptr && battle->battleMap.makeRoute(c, false, false, nullptr)) {
            state = 11;
        } else {
            cancelAction();
            state = 1;
            setActFlag();
        }
        return true;
    }
    // Already charging or walking; setting the task again would start it over.
    if (c->taskId == 5 || c->taskId == 6 || c->taskId == 75) {
        return false;
    }
    if (inRange(category, 20, 23)) {
        c->setTask(6);
    } else {
        c->setTask(battle != nullptr && battle->isVardanBattle() ? 75 : 5);
    }
    return false;
}

// Common end of every refusal in doAction. Nothing has been paid at this point. An AI fighter
// keeps its turn and chooses again, up to the limit of failed starts; a player's fighter is sent
// back to command selection. It always returns false, so a refusal costs at least a frame.
bool BattleAiWork::failAction() {
    BattleProc* battle = owner->battle;
    owner->workFlags &= ~kSCraftReserved;
    ++failedStarts;
    if (!isAiControlled()) {
        state = 1;
        // The choice goes back to the player, nothing paid; the turn stays
        // the actor's until the command phase has it choose again.
        owner->magicWork->dropAction();
        if (battle != nullptr) {
            battle->clearMarkers(owner);
            battle->dropAction(owner);
            battle->enterState(3);
            battle->commandStep = -1;
        } else {
            setAction(nullptr);
        }
        return false;
    }
    cancelAction();
    state = 1;
    setActFlag();
    // The next choice waits for the next frame.
    return false;
}

// Refusals come first, then payment, then the icon's move and the task. Keep that order:
// failAction gives nothing back, so a refusal placed after the payment would lose the EP, CP or
// item.
bool BattleAiWork::doAction() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    BattleMagic& work = *c->magicWork;
    if (current == nullptr) {
        return failAction();
    }
    // What is carried out is the prepared record: the row's own for an
    // action, the item's for the use-item commands.
    const MagicData& action = work.hasPreparedAction() ? work.action : current->data;
    const std::uint8_t category = action.category;
    const std::uint8_t kind = action.targetKind();
    if (battle != nullptr) {
        (void)battle->canReachActionTarget(c);
        battle->clearMarkers(c);
    }
    // Target kinds 10 to 13 and 19 need a target in the list; the other kinds go on with an empty
    // one.
    if (work.targets.empty() && (inRange(kind, 10, 13) || kind == 19)) {
        frameworkLog(2, "BTL_AI_STATE_DO_ACTION：(%s) ターゲットが選択できず失敗。\n", aiFighterName(c));
        return failAction();
    }
    const std::uint32_t first = firstList(*c);
    const std::uint32_t second = secondList(*c);
    const bool robots = battle != nullptr && battle->isVardanBattle();
    const bool broken = c->hasKind16Condition() || (second & kBreakState2) != 0;
    // Categories 32 and 33 are not in this list, so a broken fighter may still carry them out.
    if (broken && (category == 1 || inRange(category, 20, 23) || category == 30 || category == 31)) {
        frameworkLog(2, "BTL_AI_STATE_DO_ACTION：(%s) ブレイク状態で行動できず失敗。\n", aiFighterName(c));
        return failAction();
    }
    if (!robots && (first & kCraftSeal) != 0 && (category == 1 || category == 23 || category == 30 || category == 31)) {
        frameworkLog(2, "BTL_AI_STATE_DO_ACTION：(%s) 封技で行動できず失敗。\n", aiFighterName(c));
        return failAction();
    }
    if ((first & kArtsSeal) != 0 && inRange(category, 20, 22)) {
        frameworkLog(2, "BTL_AI_STATE_DO_ACTION：(%s) 封魔で行動できず失敗。\n", aiFighterName(c));
        return failAction();
    }
    ActionCosts costs;
    // Checks the row's own cost, not the prepared record's, and fills in the amounts that are paid
    // below.
    if (!canPayCost(current, &costs, 1, false)) {
        frameworkLog(2, "BTL_AI_STATE_DO_ACTION：EPかCPが足りず失敗。\n");
        return failAction();
    }
    if (category == 31) {
        // Read before subCP: with 200 CP the level is 2 and with 150 it is 1, while after the
        // payment the CP would give a lower one.
        sCraftLevel = static_cast<std::uint32_t>(c->getStatus().cp / 100);
        c->workFlags &= ~kSCraftReserved;
    }
    c->subEP(costs.ep);
    c->subCP(costs.cp);
    if (category == 32 && costs.bp != 0 && battle != nullptr && battle->linkPoint != nullptr) {
        const std::uint32_t gauge = c->isEnemy() ? 1 : 0;
        const std::uint32_t points = battle->linkPoint->getBravePoints(gauge);
        // Stops at 0, as the counts are unsigned: 5 points less a cost of 3 leaves 2, and 2 less 3
        // leaves 0 instead of wrapping round to a huge number.
        battle->linkPoint->setBravePoints(gauge, points > costs.bp ? points - costs.bp : 0);
    }
    const bool item = usesItem(*current, action);
    if (!c->isEnemy() && battle != nullptr) {
        if (category == 21) {
            battle->countBattleRecord(21);
            countTacticalBonus(battle, kArtsBonus);
        }
        if (item) {
            // The id is the prepared record's, which is the item's; the row's id would name the
            // command. The item is used up here, before its task runs.
            battle->useBattleItem(action.id, 1, true);
            countTacticalBonus(battle, kItemBonus);
        }
    }
    if (robots) {
        // How the targets answer: counter, guard or broken by their stances.
        (void)predictStance(kStanceReactions, c, nullptr);
    }
    protectTargets();
    boostArts();
    if (robots) {
        // Cleared first so that values of an earlier stance do not remain when the script names
        // none.
        nextChargeAt = 0;
        nextWaitAt = 0;
        const std::uint16_t next = runAlgoScript();
        const BattleActionRow* stance = next != 0xFFFF ? findAction(next) : nullptr;
        std::int32_t v = waitAt;
        if (stance != nullptr) {
            computeActionAt(c, stance, &nextChargeAt, &nextWaitAt);
            nextStanceId = static_cast<std::int16_t>(stance->data.id);
            // The charge of the next stance is added to this action's wait: 30 and 10 put the icon
            // at 40. The next stance's own wait is kept in nextWaitAt and not added.
            v += nextChargeAt;
        }
        moveOwnIcon(v);
    } else {
        moveOwnIcon(waitAt);
    }
    // An item is used by the action task whatever its own record's category.
    c->setTask(category == 33 && !item ? 80 : BattleCharWork::kTaskAction);
    // Set as the task starts: think runs no state while the task lasts, so the turn's end begins
    // when it is over.
    state = 12;
    return false;
}

void BattleAiWork::runActionDeathChecks() {
    // The fighters the action took to 0 HP (the actor too when its own
    // action did it) go through the death check: last stand, revivals,
    // proxies falling with their owner.
    owner->magicWork->runDeathChecks();
}

// The death checks go before restoreAction, while the reaction's own action data is still in
// place.
void BattleAiWork::restoreAfterReaction(bool deathChecks) {
    if (deathChecks) {
        runActionDeathChecks();
    }
    owner->restoreAction();
}

// Ends an action done outside the fighter's own turn order. Each state first waits in
// waitBeforeAction, then settles deaths and returns to what the fighter was doing before.
bool BattleAiWork::afterAction() {
    BattleCharWork* c = owner;
    BattleProc* battle = c->battle;
    switch (state) {
    case 3:
        if (waitBeforeAction(true)) {
            return false;
        }
        if (battle != nullptr && battle->isVardanBattle()) {
            // A link chance the blow made waits for the end of the turn.
            const bool chance = c->magicWork->breakOccurred != 0;
            restoreAfterReaction(!chance);
            if (chance) {
                // Set after the restore so that it is the state that stands. The death checks
                // passed over here are run by the turn's end.
                state = 12;
            }
            return false;
        }
        if (battle != nullptr) {
            for (const BattleCharWork* o : battle->chars) {
                // Another fighter is still in state 9 or 10; this one idles and tests again before
                // going on.
                if (o->aiWork != nullptr && (o->aiWork->state == 9 || o->aiWork->state == 10)) {
                    idle();
                    return false;
                }
            }
            if (c->magicWork->breakOccurred != 0) {
                startLinkFollowUpChoice();
                // State 8 marks a follow-up to a counter; one at the end of the turn uses 7. Both
                // go to linkFollowUp, here in the same frame.
                state = 8;
                return true;
            }
            const KX3App* app = getApp();
            if (app != nullptr && app->checkFlag(kCounterTutorialFlag) && !app->checkFlag(kCounterTutorialDoneFlag)) {
                battle->queueScriptCall(0, "BattleTutorial03");
            }
        }
        restoreAfterReaction(true);
        return false;
    case 4:
        if (waitBeforeAction(true)) {
            return false;
        }
        restoreAfterReaction(true);
        return false;
    case 5: {
        if (waitBeforeAction(true)) {
            return false;
        }
        bool reacting = false;
        if (battle != nullptr) {
            for (const BattleCharWork* o : battle->chars) {
                // Task 8 is the reflection's. While any fighter still runs it, the death checks
                // are left for later.
                reacting = reacting || o->taskId == 8;
            }
        }
        restoreAfterReaction(!reacting);
        // Clears the pending reflection mark, which would otherwise make the turn's end send the
        // same reflection again.
        c->costFlags &= ~0xFu;
        return false;
    }
    case 6:
        if (c->magicWork->action.id == 15001) {
            idle();
            state = 12;
            clearActFlag();
            return false;
        }
        restoreAfterReaction(true);
        if (c->isIncapacitated(true)) {
            // Comes before the dead task because it idles the fighter, which would replace that
            // task. Step 999 is what the turn's end takes as finished in the tasks it waits for.
            cancelAction();
            c->setTask(BattleCharWork::kTaskDead);
            c->taskStep = 999;
            state = 13;
            clearActFlag();
        }
        return false;
    default:
        if (waitBeforeAction(true)) {
            return false;
        }
        // State 10 shares this path but runs no death checks.
        if (state == 9) {
            runActionDeathChecks();
        }
        c->magicWork->resetAction();
        if (resumeFlag != 0) {
            // The reaction was itself in the middle of a counter, so state 3 is finished first and
            // the restore is left to it.
            state = 3;
            resumeFlag = 0;
        } else {
            c->restoreAction();
            // The fighter whose turn it is goes on to the turn's end; any other keeps what
            // restoreAction gave back.
            if (battle != nullptr && battle->getCurrentActor() == c) {
                state = 12;
            }
        }
        return false;
    }
}
