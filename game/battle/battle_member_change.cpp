// The member change (steps 24 to 28 of the command phase): the player picks
// a reserve member in the status windows, the actor walks off, the newcomer
// walks in at its place and takes over its place in the turn order, its
// link partner and the enemies' aim, then has the turn.
#include "game/app/kx3_app.h"
#include "game/battle/at_bonus_strip.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/missions/table_text_format.h"
#include "game/tables/text_tables.h"

namespace {

using Zizuz::Math::Vector3;

// Conditions of the first list that keep a candidate from being chosen; the actor's own conditions
// aren't tested against it.
constexpr std::uint32_t kUnswappable = 0x90005FD0u;
// Tested on the second condition list. It refuses the candidate as well, and is the one refusal
// that also shows a message.
constexpr std::uint32_t kSwapMessageBit2 = 0x2000u;
constexpr std::uint16_t kSwapCursorSe = 35700;
constexpr std::uint16_t kSwapAcceptSe = 35002;
constexpr std::uint16_t kSwapCancelSe = 35003;
constexpr std::uint16_t kSwapRefuseSe = 35004;
constexpr std::uint16_t kSwapUnlinkSe = 35781;
constexpr std::uint8_t kLeaveTask = 10;
constexpr std::uint8_t kEnterTask = 9;
// Marks the model that is walking: set on the actor in step 26 and cleared in 27, set on the
// newcomer in 27 and cleared in 28.
constexpr std::uint32_t kSwapModelFlag = 0x200;
constexpr float kGaugeFade = 0.1f;
constexpr float kWindowFade = 0.25f;
constexpr float kSwapDeferTime = 1.0f / 12.0f;
// The list runs against the pad: right lowers the cursor and left raises it.
constexpr std::int32_t kSwapRight = 13;
constexpr std::int32_t kSwapLeft = 15;

// The text found serves as the format and takes the candidate's name as its one argument.
void showSwapRefusal(KX3App* app, BattleCharWork* candidate) {
    ParamText message;
    message.appendf(BattleProc::findText(1078, true), app->getCharacterName(candidate->getCharId(), 0));
    (void)app->showSystemMessage(message.c_str(), 3, true);
}

}  // namespace

// A call does the work of one step at most and returns, so whatever a later step needs is kept in
// members such as swapCursor, swapChosen and swapLinkPartner. Cancelling leads back to step 2, a
// finished change to step 1.
void BattleProc::runMemberChangeStep(BattleCharWork* actor) {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    switch (commandStep) {
    case 24:
        // A negative cursor means that the list hasn't been built. The actor goes in first, at
        // index 0, and the reserve follows, so choosing index 0 is refused in step 25.
        if (swapCursor < 0) {
            swapChosen = nullptr;
            swapCursor = 0;
            swapCandidates.clear();
            (void)swapCandidates.append(actor);
            for (BattleCharWork* member : reserveParty) {
                (void)swapCandidates.append(member);
            }
            if (statusManager != nullptr) {
                statusManager->layoutState = BattleStatusManager::kMemberChangeLayout;
            }
            swapWindowOpen = 1;
            commandStep = 25;
        }
        return;
    case 25: {
        // While a message is open it takes all input. The return keeps the press that closes it
        // from also cancelling the window or choosing a member.
        if (app->isSystemMessageOpen(false)) {
            if (app->checkAction(1000, 1) || app->checkAction(1001, 1)) {
                app->closeSystemMessage();
            }
            return;
        }
        const std::int32_t count = static_cast<std::int32_t>(swapCandidates.count());
        if (app->checkAction(1001, 1)) {
            (void)app->playSe(kSwapCancelSe, 1.0f);
            swapWindowOpen = 0;
            // Back to -1, so that step 24 builds the list anew next time.
            swapCursor = -1;
            if (statusManager != nullptr) {
                statusManager->layoutState = 0;
            }
            commandStep = 2;
            return;
        }
        // Mode 1 input wraps around the ends and mode 2 input stops there. With right and left
        // together, right wins.
        const bool right = app->isPadAction(kSwapRight, 1, true) ||
                           (swapCursor > 0 && app->isPadAction(kSwapRight, 2, true));
        const bool left = !right && (app->isPadAction(kSwapLeft, 1, true) ||
                                     (swapCursor < count - 1 && app->isPadAction(kSwapLeft, 2, true)));
        if ((right || left) && count > 0) {
            // With four entries, right goes from 2 to 1 and from 0 to 3; left goes from 3 to 0.
            swapCursor = right ? (swapCursor > 0 ? swapCursor - 1 : count - 1)
                               : (swapCursor + 1 < count ? swapCursor + 1 : 0);
            (void)app->playSe(kSwapCursorSe, 1.0f);
            if (statusManager != nullptr) {
                statusManager->highlight = swapCursor;
            }
            return;
        }
        // The range test also covers an empty list and must stay ahead of the indexing below.
        if (!app->checkAction(1000, 1) || swapCursor < 0 || swapCursor >= count) {
            return;
        }
        BattleCharWork* candidate = swapCandidates[static_cast<std::uint32_t>(swapCursor)];
        const std::uint32_t first = candidate->magicWork != nullptr ? candidate->magicWork->getConditionFlags(false) : 0;
        const std::uint32_t second = candidate->magicWork != nullptr ? candidate->magicWork->getCond2Flags() : 0;
        // Without a status manager nobody can be swapped. Otherwise both the actor and the
        // candidate must be free of its lock.
        const bool locked = statusManager == nullptr || statusManager->isSwapLocked(actor) ||
                            statusManager->isSwapLocked(candidate);
        if (candidate == actor || (first & kUnswappable) != 0 || (second & kSwapMessageBit2) != 0 || locked) {
            (void)app->playSe(kSwapRefuseSe, 1.0f);
            if ((second & kSwapMessageBit2) != 0) {
                showSwapRefusal(app, candidate);
            }
            return;
        }
        (void)app->playSe(kSwapAcceptSe, 1.0f);
        swapWindowOpen = 0;
        // Stays set through the walk out and the walk in, until step 28 clears it.
        swapPending = 1;
        swapChosen = candidate;
        commandStep = 26;
        return;
    }
    case 26: {
        if (actor->aiWork != nullptr) {
            actor->aiWork->decided = 1;
        }
        if (battleMenu != nullptr) {
            battleMenu->clearCursorMemory();
        }
        actor->setTask(kLeaveTask);
        if (actor->chara != nullptr) {
            actor->chara->setFlags(kSwapModelFlag);
        }
        if (atManager != nullptr) {
            (void)atManager->unlockActor(actor);
            atManager->moveIcon(actor, -1, false, true);
        }
        if (actor->magicWork != nullptr) {
            actor->magicWork->actionMode = 0;
        }
        if (statusManager != nullptr) {
            statusManager->fadeWindow(actor, 0.0f, kWindowFade);
            statusManager->fadeWindow(swapChosen, 0.0f, kWindowFade);
        }
        // The partner must be read before the link is removed; step 28 links it to the newcomer. A
        // partner found also proves that linkMgr isn't null.
        swapLinkPartner = linkMgr != nullptr ? linkMgr->getLinkPartner(actor, true) : nullptr;
        if (swapLinkPartner != nullptr) {
            linkMgr->removeFromLink(actor, true);
            (void)app->playSe(kSwapUnlinkSe, 1.0f);
        }
        // Those holding an action aimed at the actor lose their markers during the change. Step 27
        // turns their aim and step 28 shows the markers again.
        for (BattleCharWork* c : chars) {
            if (c->aiWork != nullptr && c->aiWork->state == BattleAiWork::kStateHeld && c->magicWork != nullptr &&
                c->magicWork->currentTarget == actor) {
                clearMarkers(c);
            }
        }
        commandStep = 27;
        return;
    }
    case 27: {
        // Waits here, call after call, until the actor's leave task has ended.
        if (actor->taskId == kLeaveTask || swapChosen == nullptr) {
            return;
        }
        BattleCharWork* chosen = swapChosen;
        if (chosen->aiWork != nullptr) {
            // The newcomer starts without an action or anything prepared from before.
            chosen->aiWork->setAction(nullptr);
            chosen->aiWork->state = BattleAiWork::kStateIdle;
            chosen->aiWork->decided = 1;
        }
        if (chosen->magicWork != nullptr) {
            chosen->magicWork->resetPrepared();
        }
        // Read before the actor's model is parked far off at x 10000, because the newcomer is to
        // appear on this spot.
        const Vector3 place = actor->getPosition();
        if (actor->chara != nullptr) {
            actor->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
            actor->chara->clearFlags(kSwapModelFlag);
        }
        if (chosen->chara != nullptr) {
            chosen->chara->setFlags(kSwapModelFlag);
            chosen->chara->setPosition(place);
        }
        chosen->homePos = actor->homePos;
        chosen->setTask(kEnterTask);
        if (atManager != nullptr) {
            atManager->moveIcon(chosen, -1, false, true);
            atManager->moveIcon(chosen, 0, false, true);
            atManager->swapActors(actor, chosen);
            if (atManager->bonuses != nullptr) {
                atManager->bonuses->moveBonus(chosen, actor);
            }
        }
        // A deferral already past step 1 is left to run. At 0 or 1 it is started afresh for the
        // newcomer.
        if (deferStep() <= 1) {
            deferStep() = 1;
            deferActor() = chosen;
            deferTimer() = kSwapDeferTime;
        }
        if (statusManager != nullptr) {
            // The windows were faded out in step 26, so they trade places before both fade in
            // again.
            statusManager->swapWindows(actor, chosen);
            statusManager->fadeWindow(actor, 1.0f, kWindowFade);
            statusManager->fadeWindow(chosen, 1.0f, kWindowFade);
            statusManager->layoutState = 0;
        }
        // Each takes the other's place in its list.
        const std::int32_t front = activeParty.indexOf(actor);
        const std::int32_t back = reserveParty.indexOf(chosen);
        // Both indices are found before either list changes, and both lists change or neither
        // does; a half swap would leave one member in both lists or in none.
        if (front >= 0 && back >= 0) {
            activeParty.set(static_cast<std::uint32_t>(front), chosen);
            reserveParty.set(static_cast<std::uint32_t>(back), actor);
        }
        if (fieldMap != nullptr && fieldMap->getPlayerChrId() == actor->getCharId()) {
            fieldMap->setPlayerChr(chosen->getCharId());
        }
        for (BattleCharWork* c : chars) {
            if (c->aiWork != nullptr && c->aiWork->state == BattleAiWork::kStateHeld && c->magicWork != nullptr &&
                c->magicWork->currentTarget == actor) {
                // The aim must be turned before the targets are collected, as the new set is built
                // for the new target.
                c->magicWork->currentTarget = chosen;
                c->magicWork->collectTargets(false);
            }
        }
        if (atManager != nullptr) {
            atManager->refreshCurrent();
        }
        swapChosen = nullptr;
        commandStep = 28;
        return;
    }
    case 28: {
        // Asks for the current actor instead of using the parameter, as the turn has changed hands
        // and swapChosen is already null. The rest waits for the enter task to end.
        BattleCharWork* current = getCurrentActor();
        if (current == nullptr || current->taskId == kEnterTask) {
            return;
        }
        if (linkMgr != nullptr && swapLinkPartner != nullptr) {
            linkMgr->makeLink(current, swapLinkPartner, BattleLink::kNoColour, false, false, false, false);
        }
        // Cleared even when no link was made, so that an old partner can't carry over into the
        // next change.
        swapLinkPartner = nullptr;
        if (current->chara != nullptr) {
            current->chara->clearFlags(kSwapModelFlag);
        }
        for (BattleCharWork* c : chars) {
            if (c->aiWork != nullptr && c->aiWork->state == BattleAiWork::kStateHeld && c->magicWork != nullptr &&
                c->magicWork->currentTarget == current) {
                showActionMarkers(c);
            }
        }
        // The command phase starts over at step 1 with its cursor and return step reset, so the
        // newcomer gets a full turn.
        swapPending = 0;
        commandCursor = 0;
        commandReturnStep = -1;
        lastCommand = 0;
        commandStep = 1;
        return;
    }
    default:
        return;
    }
}
