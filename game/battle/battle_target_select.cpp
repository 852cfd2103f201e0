// The target choice of the command phase (step 23) and its two helpers:
// the AT-bar preview of where the actor lands after the prepared action,
// and the cursor that moves the aimed point within the action's reach or
// jumps to the candidate lying next in the pressed screen direction.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_targets.h"
#include "game/battle/hud/battle_help.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/vardan_crew_lists.h"
#include "game/ui/ui_services.h"

namespace {

using Zizuz::Math::Vector3;

// With this bit in battleFlags, moveTargetCursor does nothing and runTargetStep does not read the
// accept and cancel keys; the answer of an open dialog is still taken.
constexpr std::uint32_t kNoPadFlag = 0x80;
constexpr std::uint16_t kTurnOrderEffect = 223;
constexpr std::uint16_t kCursorSe = 35005;
constexpr std::uint16_t kTargetAcceptSe = 35002;
constexpr std::uint16_t kTargetCancelSe = 35003;
constexpr std::uint16_t kTargetRefuseSe = 35004;
// While this state bit is set, runTargetStep calls takeAction(actor, 1) before it takes a basic
// attack again and once more on confirm. Cancel clears it.
constexpr std::uint32_t kMoveCombined = 0x2;
constexpr std::uint32_t kPartnerUnit = 0x4000000;
constexpr std::uint8_t kBasicAttack = 1;
constexpr std::int32_t kPointChosen = 8;
constexpr std::int32_t kPointMoving = 9;
constexpr std::uint32_t kRobotHelpLine = 12;
// Value of turnHoldFrames that makes runTargetStep wait for a dialog's answer before doing
// anything else.
constexpr std::int32_t kConfirmHold = 32;

bool isPointType(std::uint8_t type) { return (type >= 14 && type <= 18) || type == 20; }
// Type 17 is missing here although isPointType has it: runTargetStep sets its point once, at the
// actor, and does not call moveTargetCursor for it.
bool isMovablePointType(std::uint8_t type) { return type == 14 || type == 15 || type == 16 || type == 18 || type == 20; }
bool isFixedPointType(std::uint8_t type) { return type == 17 || type == 29 || type == 31 || type == 32 || type == 53; }

// The candidate's place on the screen; without a camera its world x and
// height stand for it (a view from the front).
void screenPoint(const BattleCharWork* c, float out[2]) {
    const Vector3 p = c->getPosition();
    const float world[3] = {p.getX(), p.getY(), p.getZ()};
    float depth = 0.0f;
    if (!UIServices::projectToScreen(world, out, &depth)) {
        out[0] = p.getX();
        // Height is negated so that a higher character gets the smaller value, as with a screen
        // coordinate that grows downwards; the vertical step in moveTargetCursor relies on this.
        out[1] = -p.getY();
    }
}

}  // namespace

// Shows on the AT bar where the actor would land after the prepared action. Without a current
// action the record stays empty and the delay stays -1, so the same calls also take an earlier
// preview back.
void BattleProc::previewActionDelay() {
    BattleCharWork* actor = getCurrentActor();
    if (actor == nullptr || atManager == nullptr) {
        return;
    }
    const BattleActionRow* current = actor->aiWork != nullptr ? actor->aiWork->current : nullptr;
    MagicData record;
    record.clear();
    if (current != nullptr) {
        record = current->data;
    }
    std::int32_t delay = -1;
    if (!record.isEmpty()) {
        std::int32_t first = 0;
        std::int32_t second = 0;
        computeActionAt(actor, current, &first, &second);
        // The first result counts only when it is positive: 0 and 25 give 25, 10 and 25 give 10.
        delay = first > 0 ? first : second;
    }
    // When the delay differs from the one the manager holds, the icon is first put back to -1 and
    // then moved to the new delay by the call further down.
    if (delay != -1 && delay != atManager->getDelay(actor, false)) {
        atManager->moveIcon(actor, -1, false, true);
    }
    BattleCharWork* moved = actor;
    if (isVardanBattle()) {
        updatePartnerPreview(moved);
    }
    atManager->moveIcon(moved, delay, false, true);
    if (record.hasEffect(kTurnOrderEffect)) {
        atManager->setPending(actor, 0);
    } else {
        atManager->cancelPending(actor, true);
    }
}

// Handles one step of pad input and returns true only when something changed, which is the
// caller's cue to aim again. Point actions move the aimed point, a group selection steps through
// enemyOrder, and otherwise the cursor jumps between the candidates.
bool BattleProc::moveTargetCursor(float dt) {
    if ((battleFlags & kNoPadFlag) != 0) {
        return false;
    }
    BattleCharWork* actor = getCurrentActor();
    KX3App* app = getApp();
    if (actor == nullptr || actor->magicWork == nullptr || app == nullptr) {
        return false;
    }
    BattleMagic& work = *actor->magicWork;
    const std::uint8_t type = work.action.targetKind();
    if (isPointType(type)) {
        // Works on a copy. The real target point changes only at the end, so a refused move leaves
        // the old aim standing.
        Vector3 point = work.targetPoint;
        const Vector3 old = point;
        if (battleArea == nullptr || !battleArea->movePoint(actor, point, dt)) {
            return false;
        }
        BattleCharWork::CharacterStatus status;
        actor->getBattleStatus(status);
        // With mov 5 the movement part is 4.75. An action reach of 6 then allows 10.75 for type
        // 14, 6 for types 15 and 20, and 4.75 for type 16. Type 18 uses the action's reach, or the
        // movement when that is 0.
        const float movement = static_cast<float>(status.mov) - 0.25f;
        float reach = 0.0f;
        if (type == 14 || type == 16) {
            reach += movement;
        }
        if (type == 14 || type == 15 || type == 20) {
            reach += work.action.reach();
        }
        if (type == 18) {
            reach += work.action.reach() != 0.0f ? work.action.reach() : movement;
        }
        // A mov of 0 would give -0.25 for type 16; the limit holds the point at the actor instead
        // of letting the scale below turn negative.
        reach = reach < 0.0f ? 0.0f : reach;
        const Vector3 from = actor->getPosition();
        const float dx = point.getX() - from.getX();
        const float dz = point.getZ() - from.getZ();
        const float distance = std::sqrt(dx * dx + dz * dz);
        if (distance > reach) {
            // Pulls the point back onto the reach circle, measured on the ground plane with the
            // height kept. With reach 5 and an offset of 6 and 8 the distance is 10, the scale 0.5
            // and the new offset 3 and 4.
            const float scale = distance > 0.0f ? reach / distance : 0.0f;
            point = Vector3(from.getX() + dx * scale, point.getY(), from.getZ() + dz * scale);
        }
        // Tested after the pull-back, because the shortened point is not the one movePoint agreed
        // to.
        if (!battleArea->acceptPoint(actor->getRadius(), point, old)) {
            return false;
        }
        work.setTargetPoint(point);
        return true;
    }
    if (isVardanBattle() && targetInfo != nullptr && targetInfo->groupSelection != 0 && enemyOrder.count() != 0) {
        const std::uint32_t count = enemyOrder.count();
        if (app->isPadAction(4, 1, false)) {
            // Steps wrap in both directions and also repair an index out of range. With three
            // entries, forward from 2 gives 0 and back from 0 gives 2; from 7, forward gives 0 and
            // back gives 2.
            defaultTargetIndex = defaultTargetIndex + 1 < count ? defaultTargetIndex + 1 : 0;
            recheckLineTargets();
            return true;
        }
        if (app->isPadAction(5, 1, false)) {
            defaultTargetIndex = defaultTargetIndex > 0 && defaultTargetIndex <= count ? defaultTargetIndex - 1 : count - 1;
            recheckLineTargets();
            return true;
        }
    }
    const std::int32_t count = static_cast<std::int32_t>(targetCandidates.count());
    if (count < 2) {
        return false;
    }
    // The cursor stays on a candidate: one past the last would read beyond the list.
    commandCursor = commandCursor < 0 ? 0 : commandCursor >= count ? count - 1 : commandCursor;
    std::int32_t direction = -1;
    // The first pressed button in this order wins, so a diagonal press counts as vertical.
    for (const std::int32_t button : {12, 14, 15, 13}) {
        if (app->isPadAction(static_cast<std::uint32_t>(button), 1, true)) {
            direction = button;
            break;
        }
    }
    if (direction < 0) {
        return false;
    }
    // Held as a pointer because the sort below rearranges targetCandidates itself, after which the
    // old index may name somebody else.
    const BattleCharWork* remembered = targetCandidates[static_cast<std::uint32_t>(commandCursor)];
    const bool vertical = direction == 12 || direction == 14;
    float keys[64];
    // Only the first 64 candidates have a key and are sorted. Any beyond that keep their places at
    // the end and can still be reached by stepping.
    const std::int32_t sorted = count < 64 ? count : 64;
    for (std::int32_t n = 0; n < sorted; ++n) {
        float screen[2] = {};
        screenPoint(targetCandidates[static_cast<std::uint32_t>(n)], screen);
        keys[n] = vertical ? screen[1] : screen[0];
    }
    for (std::int32_t i = 0; i < sorted; ++i) {
        for (std::int32_t j = i + 1; j < sorted; ++j) {
            if (keys[i] > keys[j]) {
                const float held = keys[i];
                keys[i] = keys[j];
                keys[j] = held;
                // Keys and candidates must be swapped together, or later comparisons would use
                // another character's position.
                targetCandidates.swap(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j));
            }
        }
    }
    const std::int32_t at = targetCandidates.indexOf(remembered);
    if (at < 0) {
        return false;
    }
    // Buttons 12 and 15 go to the smaller coordinate, 14 and 13 to the larger, wrapping at the
    // ends. With x at 300, 100 and 200 and the cursor on 300, the sorted index is 2: button 15
    // goes to 200, button 13 wraps to 100.
    std::int32_t next = direction == 12 || direction == 15 ? at - 1 : at + 1;
    next = next < 0 ? count - 1 : next >= count ? 0 : next;
    commandCursor = next;
    return true;
}

// Runs once per update while a target is being chosen: take a dialog answer, set up or move the
// aim by target kind, read the keys, then commit, roll back or stay. The set-up happens only while
// the candidates or the target point are still unset, so whatever leaves the step must clear what
// the next entry should build anew.
void BattleProc::runTargetStep(BattleCharWork* actor, float dt) {
    KX3App* app = getApp();
    if (actor->magicWork == nullptr || actor->aiWork == nullptr || app == nullptr) {
        return;
    }
    BattleMagic& work = *actor->magicWork;
    BattleAiWork& ai = *actor->aiWork;
    const bool padOn = (battleFlags & kNoPadFlag) == 0;
    bool confirm = false;
    bool cancel = false;
    if (turnHoldFrames == kConfirmHold) {
        const std::int32_t answer = app->getChoiceResult(true);
        // -1 means no answer yet, so the whole step waits. 0 and -2 act as cancel, 1 and above as
        // confirm.
        if (answer == -1) {
            return;
        }
        app->closeSystemDialog(false);
        cancel = answer == 0 || answer == -2;
        confirm = answer >= 1;
        turnHoldFrames = -1;
    }
    const std::uint8_t type = work.action.targetKind();
    const std::uint8_t category = work.action.category;
    bool moved = false;
    // For actions aimed at a point: no single character is the target, so currentTarget is dropped
    // before the targets are gathered around the new point and marked.
    auto reaim = [&]() {
        work.currentTarget = nullptr;
        work.collectTargets(false);
        showActionMarkers(actor);
    };
    // Fills the candidates with BattleProc::collectTargets, passing the action's flags as the
    // request's flags, so its preferred target arrives first in the list.
    auto buildCandidates = [&]() {
        TargetRequest request;
        request.actor = actor;
        request.flags = static_cast<std::int32_t>(work.action.flags);
        collectTargets(targetCandidates, request);
    };
    if (isMovablePointType(type)) {
        // A missing target point marks the first pass. Aiming starts at the actor, and later
        // passes only move the point.
        if (!work.hasTargetPoint()) {
            work.setTargetPoint(actor->getPosition());
            buildCandidates();
            reaim();
            if (view != nullptr) {
                view->setMode(kPointChosen);
            }
        } else if (view != nullptr && view->mode != 9 && view->mode != 10 && view->mode != 11) {
            // Modes 9, 10 and 11 are left alone, so the view is not set again on each update.
            view->setMode(kPointMoving);
        }
        // On the update that delivers a dialog answer the cursor stays put, so the answer applies
        // to the target that was on show.
        if (!confirm && !cancel && moveTargetCursor(dt)) {
            moved = true;
            reaim();
            if (view != nullptr) {
                view->setMode(kPointMoving);
            }
        }
    } else if (isFixedPointType(type)) {
        if (!work.hasTargetPoint()) {
            // Type 17 is centred on the actor, the other fixed kinds on the battle area, or on the
            // actor when there is no area.
            work.setTargetPoint(type == 17 || battleArea == nullptr ? actor->getPosition() : battleArea->centre);
            buildCandidates();
            reaim();
            if (view != nullptr) {
                view->setMode(kPointChosen);
            }
        }
    } else {
        // Only a basic attack is taken again when its target changes; other categories keep the
        // action as it was prepared.
        auto reEvaluateDelay = [&]() {
            if (category != kBasicAttack) {
                return;
            }
            if ((actor->stateFlags & kMoveCombined) != 0) {
                (void)takeAction(actor, 1);
            }
            (void)takeAction(actor, isVardanBattle() ? 15050 : 0);
        };
        if (targetCandidates.empty() && !work.hasTargetPoint()) {
            buildCandidates();
            if (targetCandidates.empty()) {
                // Setting a point although nobody can be targeted ends the set-up; otherwise the
                // empty list would be built again on each update.
                work.setTargetPoint(actor->getPosition());
            } else {
                // Puts the cursor back on the enemy that was aimed at when a basic attack was
                // cancelled, if it is still a candidate. The memory is used up either way.
                if (isVardanBattle() && category == kBasicAttack && rememberedTarget != nullptr) {
                    const std::int32_t at = targetCandidates.indexOf(rememberedTarget);
                    if (at >= 0) {
                        commandCursor = at;
                    }
                    rememberedTarget = nullptr;
                }
                if (commandCursor < 0 || static_cast<std::uint32_t>(commandCursor) >= targetCandidates.count()) {
                    commandCursor = 0;
                }
                work.currentTarget = targetCandidates[static_cast<std::uint32_t>(commandCursor)];
                work.setTargetPoint(targetCandidates[0]->getPosition());
            }
            work.collectTargets(false);
            clearMarkers(actor);
            showActionMarkers(actor);
            reEvaluateDelay();
            if (isVardanBattle() && enemyOrder.count() > 1 && (work.action.flags & 0x2u) != 0 && help != nullptr) {
                help->showEntry(kRobotHelpLine);
            }
        }
        if (!confirm && !cancel && moveTargetCursor(dt)) {
            moved = true;
            clearMarkers(actor);
            (void)app->playSe(kCursorSe, 1.0f);
        }
        if (!targetCandidates.empty() && commandCursor >= 0 &&
            static_cast<std::uint32_t>(commandCursor) < targetCandidates.count()) {
            BattleCharWork* under = targetCandidates[static_cast<std::uint32_t>(commandCursor)];
            // Compares characters and not indices, because moveTargetCursor may reorder the list.
            // Targets and markers are rebuilt only when the aim really changed.
            if (under != work.currentTarget) {
                work.currentTarget = under;
                work.collectTargets(false);
                showActionMarkers(actor);
                reEvaluateDelay();
            }
        }
    }
    if (padOn && !confirm && !cancel) {
        // Accept is read first, so pressing both keys in one update confirms.
        confirm = app->checkAction(1000, 1);
        cancel = !confirm && app->checkAction(1001, 1);
    }
    if (confirm) {
        if (category > 128 && turnHoldFrames != -2 && askUnitCommandConfirm(work.action.id)) {
            return;
        }
        const bool counted = ai.current != nullptr && ai.prepareFlag > 0;
        // Point types 15, 17 and 20 may be confirmed on empty ground, provided a current action
        // exists with a positive prepareFlag; the other kinds need at least one target.
        const bool valid = !work.targets.empty() || ((type == 15 || type == 17 || type == 20) && counted);
        bool greyed = false;
        if ((robotArtsMode != 0 || robotCraftMode != 0) && battleMenu != nullptr) {
            // The cursor row is relative to the visible part of the menu: row 2 with a scroll of 5
            // is entry 7. This must be read before closeBattleMenu and the reset of the robot
            // modes below.
            const BattleMenuEntry* entry =
                battleMenu->entryOfTab(battleMenu->currentTab, battleMenu->cursorRow + battleMenu->scrollTop);
            greyed = entry != nullptr && (entry->flags & BattleMenuEntry::kRefused) != 0;
        }
        if (!valid || greyed) {
            (void)app->playSe(kTargetRefuseSe, 1.0f);
            return;
        }
        (void)app->playSe(kTargetAcceptSe, 1.0f);
        commandStep = commandReturnStep = -1;
        commandCursor = lastCommand = 0;
        rememberedTarget = nullptr;
        robotArtsMode = robotCraftMode = 0;
        closeBattleMenu();
        if (isVardanBattle() && (actor->workFlags & kPartnerUnit) != 0) {
            vardanCrew.addExtraPartner(actor);
        }
        if ((actor->stateFlags & kMoveCombined) != 0) {
            (void)takeAction(actor, 1);
        }
        if (category == 31 && !actor->isEnemy()) {
            countBattleRecord(10);
            if (battleId == 104) {
                app->setFlag(964);
            }
        }
        if (category < 20 || category > 22) {
            clearMarkers(actor);
        } else {
            // The S-crafts keep the EP their cost test asked for.
            ActionCosts costs;
            if (ai.current != nullptr) {
                (void)ai.canPayCost(ai.current, &costs, 0);
                work.epCostOverride = costs.ep;
            }
        }
        if (valiantRage != nullptr) {
            valiantRage->endPreview();
        }
        // Emptied so that the next choice builds its own candidates. The target point is kept
        // here, unlike on cancel, since the confirmed action still aims at it.
        targetCandidates.clear();
        ai.markDecided();
        if (marker != nullptr) {
            marker->hide();
        }
        enterState(4);
        return;
    }
    if (cancel) {
        // A requested S-break cannot be backed out of: the refusal sounds and the choice goes on.
        if ((actor->workFlags & BattleCharWork::kSBreakRequested) != 0) {
            (void)app->playSe(kTargetRefuseSe, 1.0f);
            return;
        }
        (void)app->playSe(kTargetCancelSe, 1.0f);
        commandStep = commandReturnStep;
        // Must come before commandCursor is overwritten and the candidates are cleared, since both
        // are needed to find the aimed character.
        if (isVardanBattle() && category == kBasicAttack && commandCursor >= 0 &&
            static_cast<std::uint32_t>(commandCursor) < targetCandidates.count()) {
            rememberedTarget = targetCandidates[static_cast<std::uint32_t>(commandCursor)];
        }
        commandCursor = lastCommand;
        if (isVardanBattle()) {
            countPartnerPreview(false);
        }
        dropAction(actor);
        actor->stateFlags &= ~kMoveCombined;
        if (marker != nullptr) {
            marker->hide();
        }
        clearMarkers(actor);
        if (isVardanBattle() && help != nullptr) {
            help->hideEntry(kRobotHelpLine);
        }
        robotArtsMode = robotCraftMode = 0;
        closeBattleMenu();
        if (valiantRage != nullptr) {
            valiantRage->endPreview();
        }
        targetCandidates.clear();
        // Without this the next entry would take the old point for a finished set-up and not start
        // again at the actor.
        work.clearTargetPoint();
        if (atManager != nullptr) {
            // Covers all characters and both values of the icon switch, not just the actor, so no
            // preview mark or extra delay stays on the bar after the cancel.
            for (BattleCharWork* c : chars) {
                (void)atManager->clearIconFlags(c, 0x8, false);
                (void)atManager->clearIconFlags(c, 0x8, true);
                atManager->setExtraDelay(c, -1, false, true);
            }
        }
        return;
    }
    // Details open only for an enemy target and not on an update in which the cursor moved.
    if (!moved && type != 29 && type != 30 && type != 31 && type != 32 && targetInfo != nullptr &&
        app->isPadAction(0, 1, false) && work.currentTarget != nullptr && work.currentTarget->isEnemy()) {
        targetInfo->openDetail(work.currentTarget);
    }
}
