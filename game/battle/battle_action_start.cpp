// The controller's operations on single fighters that the AI, the action
// tasks, the state machine and the script commands share: the start of an
// action (title, markers, looks) and the end of its display, whether an
// action can reach anything, taking a fighter out of the battle, the field
// attacks, a fighter's HUD, the giant-robot crew rows of a retry, the
// no-skipping flag with the quick display, and a container resize.
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_area_points.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"

namespace {

// Categories 13 and 19 are not listed although isAreaAction counts them, so such an action gets a
// title only through the kAlwaysTitled flag.
constexpr std::uint8_t kTitledCategories[] = {0, 10, 11, 12, 20, 21, 22, 23, 30, 31, 32};
constexpr std::uint32_t kAlwaysTitled = 0x10000000u;
constexpr std::uint32_t kRobotMarkerEffect = 1006;
constexpr std::uint32_t kNoSkipping = 0x200000u;
constexpr float kTintTime = 0.01f;
constexpr float kQuickAgain = 1.0f / 12.0f;
constexpr std::int32_t kOutOfMemory = 13;

bool titled(const MagicData& action) {
    for (const std::uint8_t category : kTitledCategories) {
        if (action.category == category) {
            return true;
        }
    }
    return (action.flags & kAlwaysTitled) != 0;
}

bool isAreaAction(std::uint8_t category) { return (category >= 10 && category <= 13) || category == 19; }

const Zizuz::Math::Vector4 kWhite(1.0f, 1.0f, 1.0f, 1.0f);

}  // namespace

// Without an action work the guard leaves before any display is touched. An untitled category or a
// null or empty name leaves the title as it stands, while the resets below still run.
void BattleProc::beginAction(BattleCharWork* c, const char* name) {
    if (c == nullptr || c->magicWork == nullptr) {
        return;
    }
    const MagicData& action = c->magicWork->action;
    if (titled(action) && name != nullptr && name[0] != '\0' && actionTitle != nullptr) {
        static_cast<UIBtlActionTitle*>(actionTitle)->setTitle(name);
    }
    // The markers are cleared before the loop over the fighters, because that loop calls
    // showActionMarkers for the held ones and a later clear could take away what it puts up.
    if (markerMgr != nullptr) {
        markerMgr->clear(nullptr, true);
    }
    if (KX3App* app = getApp()) {
        app->getEffectMgr().stopEffectById(kRobotMarkerEffect, false);
    }
    // The effect above is stopped by its id and not through these handles, so they can simply be
    // zeroed.
    for (std::uint64_t& handle : markerState) {
        handle = 0;
    }
    for (BattleCharWork* other : chars) {
        if (miniMeters != nullptr) {
            miniMeters->setHeld(other, false);
        }
        if (!isVardanBattle() && other->aiWork != nullptr && other->aiWork->state == BattleAiWork::kStateHeld) {
            showActionMarkers(other);
        }
        // The tint goes back to white over 0.01 seconds, while the added colour drops to zero with
        // no transition.
        if (other->chara != nullptr) {
            other->chara->setColor(kWhite, kTintTime, 0);
            other->chara->setAddColor(Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f), 0.0f, 0);
        }
        other->resetFollowerTint();
    }
    if (popup != nullptr) {
        popup->resetAll();
    }
}

// Unlike beginAction this resets the tint with no transition and drops each look-at target; title,
// markers and popups are left alone.
void BattleProc::endActionDisplay() {
    for (BattleCharWork* c : chars) {
        if (c->chara != nullptr) {
            c->chara->setColor(kWhite, 0.0f, 0);
            c->chara->setLookAtObject(nullptr, 0.0f, false);
        }
        c->resetFollowerTint();
        c->placeFollower();
    }
}

// Past the guard only the area categories can fail: another category returns true even with an
// empty target list. An area action is tried at each candidate point until one gives both a target
// and a route. On success the action work keeps that point and its targets, so the call changes
// c->magicWork and is not a pure test.
bool BattleProc::canReachActionTarget(BattleCharWork* c) {
    if (c == nullptr || c->magicWork == nullptr || c->aiWork == nullptr ||
        c->aiWork->preparedActionId() == BattleCharWork::kNoMagic) {
        return false;
    }
    BattleMagic& work = *c->magicWork;
    work.collectTargets(true);
    if (!work.targets.empty()) {
        return true;
    }
    if (!isAreaAction(work.action.category)) {
        return true;
    }
    BattleCharList unused;
    Zizuz::PArray<Zizuz::Math::Vector3> points;
    (void)BattleAreaPoints::getMoreTargetPoint(work, nullptr, unused, points, 0, false);
    for (const Zizuz::Math::Vector3& point : points) {
        work.setTargetPoint(point);
        work.collectTargets(true);
        if (!work.targets.empty() && battleMap.makeRoute(c, false, true, nullptr)) {
            return true;
        }
        // A point can have targets and still fail on the route, so its targets are dropped before
        // the next point is tried.
        work.targets.clear();
    }
    work.targets.clear();
    return false;
}

// The fighter enters leftChars through appendOnce, so a repeated call adds no second entry. The
// result is 0 on every path, a null fighter included.
std::int32_t BattleProc::removeFromBattle(BattleCharWork* c, bool knockOut) {
    if (c == nullptr) {
        return 0;
    }
    (void)leftChars.appendOnce(c);
    if (knockOut) {
        c->leaveField(true);
    }
    if (atManager != nullptr) {
        atManager->moveIcon(c, -1, false, false);
        atManager->placePreview(c, -1, false, true);
    }
    if (linkMgr != nullptr) {
        linkMgr->removeFromLink(c, true);
    }
    return 0;
}

void BattleProc::loadFieldAttacks(BattleCharWork* c) {
    const auto load = [this](BattleCharWork* one) {
        if (one->chara == nullptr) {
            return;
        }
        // Release comes before load, so a fighter in both lists is reloaded afresh, while one in
        // partyChars alone ends up released.
        if (partyChars.contains(one)) {
            (void)one->chara->callAniFieldAttackRelease();
        }
        if (activeParty.contains(one)) {
            (void)one->chara->callAniFieldAttackLoad(0, false);
        }
    };
    if (c != nullptr) {
        load(c);
        return;
    }
    for (BattleCharWork* one : chars) {
        load(one);
    }
}

void BattleProc::refreshCharHud(BattleCharWork* c) {
    if (c == nullptr) {
        return;
    }
    if (atManager != nullptr) {
        atManager->refreshCurrent();
    }
    refreshMiniMeters(c, 1);
}

void BattleProc::restorePilotTable() {
    KX3App* app = getApp();
    // An empty table must return before the clear below, or the app's crew would be wiped with
    // nothing to refill it.
    if (app == nullptr || vardanRows.count() == 0) {
        return;
    }
    app->clearVardanParty();
    for (const VardanRow& row : vardanRows) {
        app->join_vardan_party(row.pilot, row.partner);
    }
}

void BattleProc::restoreStatusWindows() {
    if (statusManager != nullptr) {
        statusManager->restoreWindows(chars);
    }
}

void BattleProc::setBattleFlags(std::uint32_t bits) {
    if ((bits & kNoSkipping) != 0) {
        // The requester is copied before the quick display ends, because clearBattleFlags puts it
        // back from this copy.
        savedQuickRequester = quickRequester;
        endQuickDisplay(quickRequester);
    }
    battleFlags |= bits;
}

void BattleProc::clearBattleFlags(std::uint32_t bits) {
    if ((bits & kNoSkipping) != 0) {
        // Only stages 0 and 1 are restarted, from index 0 after a delay of 1/12 second (about
        // 0.083). In a later stage the quick display is left as it is, yet the saved requester is
        // still forgotten.
        if (quickStage == 0 || quickStage == 1) {
            quickRequester = savedQuickRequester;
            quickStage = 1;
            quickIndex = 0;
            quickDelay = kQuickAgain;
        }
        savedQuickRequester = nullptr;
    }
    battleFlags &= ~bits;
}

std::int32_t BattleProc::resizeIdPairs(Zizuz::PArray<IdPair>& pairs, std::uint32_t count) {
    if (pairs.resize(count) != Zizuz::ZE_RESULT_NO_ERROR) {
        return kOutOfMemory;
    }
    // Every entry is reset, the old ones too, so no pair survives a resize. When the resize fails
    // the function has already returned 13 and resets nothing.
    for (IdPair& pair : pairs) {
        pair = IdPair();
    }
    return 0;
}
