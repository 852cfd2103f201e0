// What the rules, the AI, the link and break-stance code, the battle view,
// the menus and the battle script's sub-commands ask the controller about
// the running battle, the per-frame flush of the queued requests and the
// candidate lists the battle script builds.
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/link/battle_break_stance.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/field/field_map.h"

namespace {

constexpr std::uint16_t kFollowUpFlag = 1066;
constexpr std::uint8_t kCutInTask = 21;
constexpr std::uint8_t kCutInStep = 3;
constexpr std::uint8_t kOrderActionCategory = 32;

bool idleCutInState(std::int32_t state) {
    return state == 0 || state == 6 || state == 14 || state == 22 || state == 27;
}

}  // namespace

// The battle's own script and the field map's battle thread can each keep the battle busy; without
// a field map only the former counts.
bool BattleProc::isScriptBusy() const {
    if (isBattleScriptRunning()) {
        return true;
    }
    return fieldMap != nullptr && fieldMap->isBattleThreadRunning();
}

bool BattleProc::isBattleScriptRunning() const { return scriptThread.isRunning(); }

// The phase tests come first, so judgeBattle() runs only when the phase is neither 2 nor 11.
bool BattleProc::isBetweenActions() const { return phase == 2 || phase == 11 || judgeBattle() == 15; }

bool BattleProc::hasFollowUpAllies() const {
    KX3App* app = getApp();
    if (app == nullptr || !app->checkFlag(kFollowUpFlag)) {
        return false;
    }
    // The allies go into a local list, so asking this question leaves targetCandidates untouched.
    BattleCharList allies;
    collectAllies(allies, breakStanceChar);
    return !allies.empty();
}

// One member with HP above 0 is enough for false. Null entries are skipped, so a list that is
// empty or holds nothing but nulls gives true.
bool BattleProc::isPartyWipedOut() const {
    for (const BattleCharWork* c : partyChars) {
        if (c != nullptr && c->getStatus().hp > 0) {
            return false;
        }
    }
    return true;
}

bool BattleProc::hasOrderGrant(std::int16_t charId, std::int16_t orderId) const {
    return findOrderGrant(charId, orderId) != nullptr;
}

// The answer depends on how far effectRequestIndex has moved: at 0 any queued request is active,
// at 1 the first request stays active while its character's voice state is nonzero, and at higher
// indices nothing is.
bool BattleProc::isEffectRequestActive() const {
    if (effectRequests.count() == 0) {
        return false;
    }
    if (effectRequestIndex == 0) {
        return true;
    }
    if (effectRequestIndex == 1) {
        KX3App* app = getApp();
        return app != nullptr && app->getCharacterVoiceState(effectRequests[0].first, false) != 0;
    }
    return false;
}

bool BattleProc::isPresentationIdle() const {
    if (breakStance != nullptr && breakStance->isRunning()) {
        return false;
    }
    if (cutIn != nullptr && !idleCutInState(cutIn->state)) {
        return false;
    }
    // The acting character matters only in phase 4. An actor without aiWork has no current row, so
    // only its task can make the battle count as not idle.
    if (phase == 4) {
        const BattleCharWork* actor = getCurrentActor();
        if (actor != nullptr) {
            if (actor->taskId == kCutInTask && actor->taskStep == kCutInStep) {
                return false;
            }
            const BattleActionRow* current = actor->aiWork != nullptr ? actor->aiWork->current : nullptr;
            if (current != nullptr && current->data.category == kOrderActionCategory) {
                return false;
            }
        }
    }
    return true;
}

// Fewer than two candidates give false, so a list with a single party member does not qualify,
// while two party members do.
bool BattleProc::areCandidatesAllParty() const {
    if (targetCandidates.count() < 2) {
        return false;
    }
    for (const BattleCharWork* c : targetCandidates) {
        if (c->isEnemy()) {
            return false;
        }
    }
    return true;
}

// The list is rebuilt from empty on each call: kind 0 takes enemies, kind 1 the active party, kind
// 2 the active party followed by the reserve. Any other kind leaves it empty.
void BattleProc::gatherTargetCandidates(std::int32_t kind) {
    targetCandidates.clear();
    if (kind == 0) {
        for (BattleCharWork* c : chars) {
            // Enemies are filtered only by whether they have left, not by incapacity as the party
            // is; a downed enemy still in chars is listed.
            if (c->isEnemy() && !leftChars.contains(c)) {
                (void)targetCandidates.append(c);
            }
        }
        return;
    }
    if (kind != 1 && kind != 2) {
        return;
    }
    for (BattleCharWork* c : activeParty) {
        if (!c->isIncapacitated(false)) {
            (void)targetCandidates.append(c);
        }
    }
    if (kind == 2) {
        for (BattleCharWork* c : reserveParty) {
            if (!c->isIncapacitated(false)) {
                (void)targetCandidates.append(c);
            }
        }
    }
}

// The view mode, cursor and candidates are reset even when there is no actor; the rest re-enters
// the action the actor already has.
void BattleProc::rearmCurrentAction() {
    if (view != nullptr) {
        view->setMode(5);
    }
    commandCursor = 0;
    targetCandidates.clear();
    BattleCharWork* actor = getCurrentActor();
    if (actor == nullptr || actor->aiWork == nullptr) {
        return;
    }
    // The row is read before setAction() so the same one can be handed back. A null row still goes
    // to setAction(), but no table data is loaded for it.
    const BattleActionRow* current = actor->aiWork->current;
    if (actor->magicWork != nullptr) {
        actor->magicWork->resetPrepared();
    }
    actor->aiWork->setAction(current);
    if (current != nullptr && actor->magicWork != nullptr) {
        actor->magicWork->setTableData(current->data, true);
    }
}

void BattleProc::flushRequestQueue() {
    if (requestQueue == nullptr) {
        return;
    }
    // By index and by value: a blow may queue a further request, which is
    // handled in this flush as well.
    for (std::uint32_t n = 0; n < requestQueue->count(); ++n) {
        const QueuedRequest request = (*requestQueue)[n];
        auto* target = static_cast<BattleCharWork*>(request.data);
        // Requests with another id, or lacking either fighter, are passed over here and then
        // dropped with the rest by the final reset.
        if ((request.id != 2 && request.id != 3) || request.character == nullptr || target == nullptr) {
            continue;
        }
        BattleCharWork* from = request.character;
        // A flagged character with a source in its aiWork does not strike itself: the blow is
        // dealt through the source's magicWork.
        if ((from->workFlags & 0x80000u) != 0 && from->aiWork != nullptr && from->aiWork->source != nullptr) {
            from = from->aiWork->source;
        }
        if (from->magicWork != nullptr) {
            // Id 2 passes 100 and id 3 passes 0; the other arguments are the same for both.
            from->magicWork->damage(target, static_cast<std::int8_t>(request.id == 2 ? 100 : 0), 0.0f, 0.0f, true,
                                    false);
        }
    }
    (void)requestQueue->reset();
}

// The zoom choice back to 0, then the battle's own script may set the
// view's limits ("BattleViewMinMax" runs to its end).
void BattleProc::runViewMinMax() {
    if (view != nullptr) {
        view->zoomChoice = 0;
    }
    runHook(script, "BattleViewMinMax");
}
