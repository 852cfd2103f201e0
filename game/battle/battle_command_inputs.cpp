// The inputs read at the start of every frame of the command phase, also
// while no party member has its turn: the automatic mode switched by game
// action 7 (any face button ends it), its skip of waiting damage displays,
// the S-break (held R1 and a direction pick a front member who interrupts
// the turn order) and the link window (held L1: link the actor to another
// front member or break its link).
#include "game/app/kx3_app.h"
#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_sbreak.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/ui/ui_item.h"

namespace {

// Turns one frame of pad and action state into changes of the battle's own state. Automatic mode
// is kept in autoMode, in the app's own mode and, while toggle value 0 is 1, in toggle value 1;
// toggleAutoMode and an accepted S-break both leave it through switchAutoModeOff. The S-break and
// link handlers follow one pattern: an armed flag set once phase is above 2, a held button that
// opens the window, then a choice. autoFastForward and handleSBreakInput also share the defer step
// and timer.
constexpr std::int32_t kAutoModeAction = 7;
constexpr std::uint32_t kAutoOffButtons[] = {8, 24, 25, 1, 2, 3, 0};
constexpr std::uint16_t kAutoModeSe = 35006;
constexpr std::uint16_t kSBreakSe = 35708;
constexpr std::uint16_t kLinkSe = 35780;
constexpr std::uint16_t kUnlinkSe = 35781;
constexpr std::uint16_t kLinkCursorSe = 35700;
constexpr std::uint16_t kInputRefuseSe = 35004;
constexpr std::uint32_t kSBreakButton = 5;
constexpr std::uint32_t kLinkButton = 4;
// Left, Up, Right, Down pick the first to the fourth front member.
constexpr std::uint32_t kSBreakDirections[] = {15, 12, 13, 14};
constexpr std::uint32_t kLinkDown = 14;
constexpr std::uint32_t kLinkUp = 12;
constexpr std::uint32_t kSBreakEffect = 2008;
constexpr std::uint16_t kSBreakTutorialBattle = 104;
constexpr std::uint16_t kSBreakTutorialFlag = 964;
constexpr float kSBreakDeferTime = 1.0f / 12.0f;

// A missing app counts as not pressed. The S-break and link handlers rely on this: past a true
// heldPad they use app without testing it again.
bool freshPad(KX3App* app, std::uint32_t button) { return app != nullptr && app->isPadAction(button, 1, true); }
bool heldPad(KX3App* app, std::uint32_t button) { return app != nullptr && app->isPadAction(button, 0, false); }

}  // namespace

// The app and the sprite are tested separately, so the mode and its speed are cleared even when
// either is absent. With remember false, toggle value 1 keeps what it held, and the stored choice
// outlives the switch-off.
void BattleProc::switchAutoModeOff(bool withSound, bool remember) {
    KX3App* app = getApp();
    autoMode = 0;
    autoSpeed = 0.0f;
    if (app != nullptr) {
        if (withSound) {
            (void)app->playSe(kAutoModeSe, 1.0f);
        }
        app->setAutoMode(false);
        app->vibratePreset(0);
        app->setFilterLerp(1.0f, false, 0.0f, 0);
        if (remember && app->m_battleToggleValues[0] == 1) {
            app->m_battleToggleValues[1] = 0;
        }
    }
    if (autoModeSprite != nullptr) {
        autoModeSprite->fadeTo(0.0f, 0.0f, 0);
        autoModeSprite->hide();
    }
}

// Returns true only if this call changed the mode. In phase 3 the input counts at commandStep 2
// alone, so presses made in other command steps leave the mode as it is.
bool BattleProc::toggleAutoMode() {
    KX3App* app = getApp();
    if (app == nullptr || !isSettled() || (phase == 3 && commandStep != 2)) {
        return false;
    }
    // Both outcomes of this branch return, so a press of action 7 that ends the mode can't start
    // it again in the same call.
    if (autoMode != 0) {
        bool pressed = app->checkAction(kAutoModeAction, 1);
        for (const std::uint32_t button : kAutoOffButtons) {
            pressed = pressed || app->isPadAction(button, 1, false);
        }
        if (!pressed) {
            return false;
        }
        switchAutoModeOff(true, true);
        return true;
    }
    if (!app->checkAction(kAutoModeAction, 1)) {
        return false;
    }
    (void)app->playSe(kAutoModeSe, 1.0f);
    autoMode = 1;
    app->stopVibration();
    app->setAutoMode(true);
    if (app->m_battleToggleValues[0] == 1) {
        app->m_battleToggleValues[1] = 1;
    }
    if (autoModeSprite != nullptr) {
        autoModeSprite->show();
        autoModeSprite->fadeTo(1.0f, 0.0f, 0);
    }
    return true;
}

void BattleProc::autoFastForward() {
    // The timer must lie above -1 and at or below 0: -0.5 and 0 pass, while -1 and the 1/12 set by
    // an S-break do not.
    if (isVardanBattle() || autoMode == 0 || deferStep() >= 2 || !(deferTimer() > -1.0f && deferTimer() <= 0.0f) ||
        (battleFlags & kNeverSettled) != 0) {
        return;
    }
    const BattleCharWork* actor = getCurrentActor();
    const BattleActionRow* action = actor != nullptr && actor->aiWork != nullptr ? actor->aiWork->current : nullptr;
    // Actions of category 1 to 3 are left to run at their own pace; for others the actor's task
    // timer must have passed autoSpeed.
    if (action == nullptr || (action->data.category >= 1 && action->data.category <= 3) || !(actor->taskTimer > autoSpeed)) {
        return;
    }
    if (deferStep() == 1) {
        startQuickDisplay();
    }
}

// Returns true only when the picked member was really placed in the turn order. A button held
// while the flag is still 0 just arms it, so the window opens on a later call at the earliest.
bool BattleProc::handleSBreakInput() {
    KX3App* app = getApp();
    if (isVardanBattle() || !canStartTurn(nullptr)) {
        return false;
    }
    if (sBreakArmed == 0 || !heldPad(app, kSBreakButton)) {
        if (phase > 2) {
            sBreakArmed = 1;
        }
        return false;
    }
    sBreakWindowOpen = 1;
    if (sBreak != nullptr) {
        sBreak->show();
    }
    std::int32_t picked = -1;
    // The first fresh direction in table order wins when several arrive together, so Left beats
    // Up.
    for (std::uint32_t n = 0; n < 4; ++n) {
        if (freshPad(app, kSBreakDirections[n])) {
            picked = static_cast<std::int32_t>(n);
            break;
        }
    }
    // A direction without a member, such as the fourth in a party of three, is ignored silently; a
    // member who can't S-break gets the refusal sound instead.
    if (picked < 0 || static_cast<std::uint32_t>(picked) >= activeParty.count()) {
        return false;
    }
    BattleCharWork* member = activeParty[static_cast<std::uint32_t>(picked)];
    std::int32_t why = 0;
    if (!member->sBreakAvailability(why)) {
        (void)app->playSe(kInputRefuseSe, 1.0f);
        return false;
    }
    (void)app->playSe(kSBreakSe, 1.0f);
    // A member whose action is on hold gives it up first, so that the old action doesn't come
    // along into the interrupting turn.
    if (member->aiWork != nullptr && member->aiWork->state == BattleAiWork::kStateHeld) {
        member->aiWork->state = BattleAiWork::kStateIdle;
        member->aiWork->setAction(nullptr);
    }
    // Has to be read before insertActor, which can put someone else at the head; the steps below
    // need both the old and the new actor.
    BattleCharWork* previous = getCurrentActor();
    const bool placed = atManager != nullptr && atManager->insertActor(member, true, true, 0);
    if (placed) {
        BattleCharWork* head = getCurrentActor();
        if (head != nullptr && head->aiWork != nullptr) {
            head->aiWork->decided = 1;
        }
        if (atManager->bonuses != nullptr && head != nullptr && previous != nullptr) {
            atManager->bonuses->moveBonus(head, previous);
        }
        // A defer sequence already at step 2 or beyond is left to finish; an earlier one is
        // restarted for the new head.
        if (deferStep() < 2) {
            deferStep() = 1;
            deferActor() = head;
            deferTimer() = kSBreakDeferTime;
        }
        // The interrupted actor stops waiting for its target, unless the picked member was already
        // at the head.
        if (previous != nullptr && previous != head && previous->aiWork != nullptr &&
            previous->aiWork->state == BattleAiWork::kStateWaitingForTarget) {
            previous->aiWork->state = BattleAiWork::kStateIdle;
        }
    }
    member->workFlags |= BattleCharWork::kSBreakRequested;
    if (statusManager != nullptr && statusManager->findStatusWindow(member) != nullptr) {
        if (KX3EffectMgr* effects = getEffectMgr()) {
            (void)effects->playEffect2DById(kSBreakEffect, 0.0f, 0.0f, 0.0f, 1.0f, 0);
        }
    }
    if (battleId == kSBreakTutorialBattle) {
        app->setFlag(kSBreakTutorialFlag);
    }
    // Passes remember as false, so the S-break ends automatic mode for now without changing the
    // stored toggle value.
    if (autoMode != 0) {
        switchAutoModeOff(false, false);
    }
    return placed;
}

// One call does at most one thing, tried in this order: make a link, break a link, move the
// cursor.
void BattleProc::handleLinkInput() {
    KX3App* app = getApp();
    if (!updateLinkHint()) {
        return;
    }
    linkChanged = 0;
    // Letting go of the button also forgets the highlighted member, so the index goes back to -1.
    if (linkArmed == 0 || !heldPad(app, kLinkButton)) {
        linkHintIndex = -1;
        if (phase > 2) {
            linkArmed = 1;
        }
        return;
    }
    linkWindowOpen = 1;
    BattleCharWork* actor = getCurrentActor();
    const std::int32_t count = static_cast<std::int32_t>(activeParty.count());
    BattleCharWork* under = linkHintIndex >= 0 && linkHintIndex < count
                                ? activeParty[static_cast<std::uint32_t>(linkHintIndex)]
                                : nullptr;
    if (app->checkAction(1000, 1)) {
        if (under == nullptr || actor == nullptr || linkMgr == nullptr) {
            return;
        }
        bool linked = false;
        if (under != actor && linkMgr->getLinkPartner(actor, true) != under && linkMgr->canLinkInBattle(actor, under)) {
            linkMgr->makeLink(actor, under, BattleLink::kNoColour, false, true, true, false);
            // makeLink's outcome is checked by looking the link up, and the success sound and
            // linkChanged depend on that.
            linked = linkMgr->findLink(actor, under) != nullptr;
        }
        if (linked) {
            (void)app->playSe(kLinkSe, 1.0f);
            linkChanged = 1;
        } else {
            (void)app->playSe(kInputRefuseSe, 1.0f);
        }
        return;
    }
    if (app->checkAction(1001, 1)) {
        if (under == nullptr || actor == nullptr || linkMgr == nullptr) {
            return;
        }
        // Either end being locked refuses the break, and without a status manager the pair counts
        // as locked.
        const bool unlocked = statusManager != nullptr && !statusManager->isLinkLocked(actor) &&
                              !statusManager->isLinkLocked(under);
        if (linkMgr->getLinkPartner(actor, true) == under && unlocked) {
            linkMgr->removeFromLink(actor, true);
            (void)app->playSe(kUnlinkSe, 1.0f);
            linkChanged = 1;
        } else {
            (void)app->playSe(kInputRefuseSe, 1.0f);
        }
        return;
    }
    const bool down = freshPad(app, kLinkDown);
    const bool up = !down && freshPad(app, kLinkUp);
    if ((!down && !up) || count == 0) {
        return;
    }
    std::int32_t next = linkHintIndex;
    for (std::int32_t tries = 0; tries < count; ++tries) {
        // Steps with wrap-around and passes over the actor. With four members and the actor at 0,
        // down from -1 tries 0, then stops at 1, while up from -1 goes to 3. The loop is capped at
        // count, so a party of the actor alone ends on the actor, and linking is then refused.
        next = down ? (next + 1 < count ? next + 1 : 0) : (next > 0 ? next - 1 : count - 1);
        if (activeParty[static_cast<std::uint32_t>(next)] != actor) {
            break;
        }
    }
    linkHintIndex = next;
    (void)app->playSe(kLinkCursorSe, 1.0f);
}
