// What the phase machine, the command phase, the AI and the battle scripts
// ask the controller about the fight: whether a new decision may be taken or
// the next turn start, the link suggestion, what the command menu may offer,
// the escape chance.
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_sbreak.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"

namespace {

constexpr std::uint8_t kEnemySBreakTask = 16;
constexpr std::uint8_t kStyleChangeTask = 17;
constexpr std::uint16_t kEscapeEffect = 337;
constexpr std::uint16_t kLinkTutorialFlag = 1024;
constexpr std::uint32_t kSBreakRequest = BattleCharWork::kSBreakRequested;

}  // namespace

// Null when there is no icon manager or when the manager has no current actor, so callers must
// check the result. A non-null actor also proves that atManager is set, which canStartTurn relies
// on when it calls findIcon without a second check.
BattleCharWork* BattleProc::getCurrentActor() const {
    return atManager != nullptr ? atManager->currentActor : nullptr;
}

// Scans the fighters for one whose current task is the S-break task. Characters that
// findCharInLists finds are skipped, so their task id, whatever it is, does not hold up the turn.
bool BattleProc::isEnemySBreakRunning() const {
    for (const BattleCharWork* c : chars) {
        if (!findCharInLists(c, true, true, true) && c->taskId == kEnemySBreakTask) {
            return true;
        }
    }
    return false;
}

// Every test has to pass: no blocking battle flag, a phase from 1 to 4, no window open, no party
// member with an S-break request pending, and the quick display below stage 2.
bool BattleProc::isSettled() const {
    if ((battleFlags & (kNeverSettled | kNeverSettledToo)) != 0 || isVardanBattle()) {
        return false;
    }
    // Phase 3 counts only at command steps -1, 0 and 2. Step 1, or 3 and above, means a choice is
    // under way; in phases 1, 2 and 4 the step is not looked at.
    if (phase < 1 || phase > 4 || (phase == 3 && commandStep != -1 && commandStep != 0 && commandStep != 2)) {
        return false;
    }
    if (sBreakWindowOpen != 0 || linkWindowOpen != 0 || swapWindowOpen != 0 || extraWindowOpen != 0) {
        return false;
    }
    for (const BattleCharWork* member : activeParty) {
        // A request flag on a member that findCharInLists finds is ignored, so it cannot keep the
        // battle unsettled.
        if (!findCharInLists(member, true, true, true) && (member->workFlags & kSBreakRequest) != 0) {
            return false;
        }
    }
    return quickStage < 2;
}

// Answers in two stages. The first refuses outright while the phase, the hook or the script thread
// rules a turn out; the second looks for a reason code, where 0 means the turn may start. The
// reason pointer is optional.
bool BattleProc::canStartTurn(std::int32_t* reason) const {
    const bool threadBusy =
        scriptThread.isCurrentFunction("BattleTurn") || (scriptThread.m_flags & ScriptThread::kRunning) != 0;
    if (phase <= 1 || phase == 12 || turnHookEnabled == 0 || threadBusy) {
        // This exit leaves *reason unwritten, so a caller that reads the code after a false result
        // has to initialise it first.
        return false;
    }
    std::int32_t why = 0;
    const BattleCharWork* actor = getCurrentActor();
    // The tests form one chain, so the first that matches decides the code. With commandStep at 3
    // and a link window open as well, the caller gets 1, not 2.
    if (commandStep >= 3) {
        why = 1;
    } else if (linkWindowOpen != 0 || swapWindowOpen != 0 || extraWindowOpen != 0) {
        why = 2;
    } else if (actor != nullptr && actor->magicWork->busyMark != 0) {
        why = 3;
    } else if (actor != nullptr &&
               (phase == 4 || (phase == 2 && phaseStep <= 2 && resultManager != nullptr &&
                               resultManager->turnCount != 0)) &&
               atManager->findIcon(actor, false) == nullptr && atManager->findIcon(actor, true) == nullptr) {
        // Reached when neither findIcon lookup gives an icon for the actor, in phase 4 or early in
        // phase 2 once the result manager has a turn count. The running enemy S-break below
        // reports the same code, so 5 alone does not tell the two apart.
        why = 5;
    } else if (isEnemySBreakRunning()) {
        why = 5;
    }
    if (reason != nullptr) {
        *reason = why;
    }
    return why == 0;
}

// Returns whether the hint may show and, as a side effect, fills linkHintIndex with a position in
// activeParty. The choice goes from the actor's present partner, to the first other member without
// a partner, to a plain fallback.
bool BattleProc::updateLinkHint() {
    const KX3App* app = getApp();
    const UIItem* sBreakWidget = sBreak;
    if (app == nullptr || !app->checkFlag(kLinkTutorialFlag) || (battleFlags & 0x40u) != 0 || commandStep != 2 ||
        swapWindowOpen != 0 || sBreakWindowOpen != 0 || extraWindowOpen != 0 ||
        (sBreakWidget != nullptr && sBreakWidget->getWorldAlpha(true) > 0.01f) ||
        (!isVardanBattle() && autoMode != 0)) {
        return false;
    }
    // Two members are the minimum for a link, and the fallback at the end needs them: it may
    // return index 1 without looking at the count again.
    if (activeParty.count() < 2) {
        return false;
    }
    // One member with an id of 64 or more hides the hint for the whole party, not just for that
    // member.
    for (const BattleCharWork* member : activeParty) {
        if (member->getCharId() >= 64) {
            return false;
        }
    }
    // -1 means that nothing is chosen yet. An index already picked is kept, so the suggestion does
    // not jump between calls; it has to be set back to -1 to be chosen anew.
    if (linkHintIndex != -1) {
        return true;
    }
    const BattleCharWork* actor = getCurrentActor();
    const BattleCharWork* partner = linkMgr != nullptr ? linkMgr->getLinkPartner(actor, true) : nullptr;
    if (partner != nullptr) {
        linkHintIndex = activeParty.indexOf(partner);
        return true;
    }
    // Without a link manager nobody counts as linked, so the first member other than the actor is
    // taken.
    for (std::uint32_t n = 0; n < activeParty.count(); ++n) {
        const BattleCharWork* member = activeParty[n];
        if (member != actor && (linkMgr == nullptr || linkMgr->getLinkPartner(member, true) == nullptr)) {
            linkHintIndex = static_cast<std::int32_t>(n);
            return true;
        }
    }
    // Everyone but the actor already has a partner. An actor at index 0 gets 1; an actor at any
    // other index gets 0, so the actor is not suggested to itself.
    linkHintIndex = activeParty.indexOf(actor) == 0 ? 1 : 0;
    return true;
}

// One reserve member able to fight is enough, and an empty reserve gives false. Automatic mode
// blocks the swap except in a Vardan battle, where it is ignored.
bool BattleProc::canSwapIn() const {
    if (commandStep != 2 || (!isVardanBattle() && autoMode != 0)) {
        return false;
    }
    for (const BattleCharWork* member : reserveParty) {
        if (!member->isIncapacitated(false)) {
            return true;
        }
    }
    return false;
}

// Unlike the swap, this is refused in a Vardan battle whatever the automatic mode. The final
// answer comes from the item manager, which is asked by the actor's character id.
bool BattleProc::canChangeStyle() const {
    const BattleCharWork* actor = getCurrentActor();
    if (isVardanBattle() || autoMode != 0 || commandStep != 2 || sBreakWindowOpen != 0 || linkWindowOpen != 0 ||
        swapWindowOpen != 0 || extraWindowOpen != 0 || actor == nullptr || actor->chara == nullptr ||
        actor->taskId == kStyleChangeTask) {
        return false;
    }
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    return items != nullptr && items->hasBattleStyles(actor->getCharId());
}

bool BattleProc::canOfferValiantRage() const {
    const KX3App* app = getApp();
    const BattleCharWork* actor = getCurrentActor();
    return app != nullptr && app->checkFlag(1037) && !isVardanBattle() && actor != nullptr && !actor->isEnemy() &&
           valiantRage != nullptr && valiantRage->candidateCount(0) >= 5 && ValiantRageMgr::anySlotUsable(actor);
}

// Differs from canOfferValiantRage in being tied to the press command's mode and in passing 1 to
// candidateCount. Without a press command the mode reads 0, which is not accepted.
bool BattleProc::canTriggerValiantRage() const {
    const BattleCharWork* actor = getCurrentActor();
    const std::int32_t mode = pressCmd != nullptr ? pressCmd->mode : 0;
    return (mode == 3 || mode == 6 || mode == 7) && actor != nullptr && !actor->isEnemy() && valiantRage != nullptr &&
           valiantRage->candidateCount(1) >= 5 && ValiantRageMgr::anySlotUsable(actor);
}

// Adds the bonus of the actor's equipped quartz to the battle's base rate. With a base of 40 and
// two quartz worth 15 each the result is 70; a base of 90 with the same two would reach 120 and is
// returned as 100.
std::int32_t BattleProc::getEscapeChance() const {
    std::int64_t chance = escapeRate;
    const BattleCharWork* actor = getCurrentActor();
    const KX3App* app = getApp();
    const ItemManager* items = app != nullptr ? app->getItemManager() : nullptr;
    // Without an actor, without an item manager, or for an id of 64 and above, the base rate
    // stands alone.
    if (actor != nullptr && items != nullptr && actor->getCharId() < 64) {
        for (std::uint32_t slot = 2; slot <= 8; ++slot) {
            // The item's first effect only.
            const ItemData* row = items->getItemData(items->getQuartz(actor->getCharId(), slot), 0, true);
            if (row != nullptr && row->action.effects[0].type == kEscapeEffect) {
                chance += row->action.effects[0].values[0];
            }
        }
    }
    // kEscapeAlways overrides the sum, however low it is. Past this point the total lies within 0
    // to 100, so the narrowing cast loses nothing.
    if (chance < 0 || chance > 100 || (battleFlags & kEscapeAlways) != 0) {
        return 100;
    }
    return static_cast<std::int32_t>(chance);
}
