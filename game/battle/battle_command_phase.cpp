// The player's side of a turn: once a frame of phases 2 to 5 the pad is
// read, the press-command menu answers it and the choice becomes the
// current actor's prepared action; a complete choice marks the action
// decided and hands the turn to its execution (phase 4). The S-break
// request, the ready pose, the turn start, the top menu, the move and the
// style change are here; the lists, the target choice, the escape and the
// member change have files of their own.
#include <cstdio>
#include <initializer_list>

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_area.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/link/battle_break_stance.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_change_mode_name_plate.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/hud/battle_popup.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/field/field_map.h"

namespace {

using Button = UIItem_BtlPressCmd::Button;

// While this bit is set in battleFlags, runCommandPhase skips the link, S-break, shortcut, auto
// mode and style input, and the top menu and the move leave the pad alone. The wait timer of
// phases 2 and 4 still runs.
constexpr std::uint32_t kIgnorePadFlag = 0x80;
constexpr std::uint32_t kSpecialAttackForm = 0x10000000;
// A condition of this mask on the actor itself makes a requested S-break fail, whereas
// kSBreakUntargetable below is tested on the possible targets.
constexpr std::uint32_t kSBreakBadConditions = 0x900057D2u;
constexpr std::uint32_t kSBreakBadConditions2 = 0x23010u;
// A fighter that is not an enemy still counts as an S-break target while it carries this bit of
// the second condition list.
constexpr std::uint32_t kSBreakTargetMark2 = 0x20000u;
constexpr std::uint32_t kSBreakUntargetable2 = 0x10000u;
constexpr std::uint32_t kSBreakUntargetable = 0xA0004000u;
constexpr std::int32_t kTargetLinesButton = 6;
// Fighters parked off the field stand beyond this x.
constexpr float kParkedBeyondX = 9999.0f;
constexpr std::int32_t kShortcutButton = 7;
constexpr std::int32_t kStyleAction = 9;
constexpr std::int32_t kCommandConfirm = 1000;
constexpr std::int32_t kCommandCancel = 1001;
constexpr std::uint8_t kStyleTask = 17;
constexpr std::uint16_t kTurnStartSe = 35718;
constexpr std::uint16_t kAcceptSe = 35002;
constexpr std::uint16_t kCancelSe = 35003;
constexpr std::uint16_t kRefuseSe = 35004;
constexpr std::uint16_t kMoveAction = 1;
constexpr std::uint16_t kLostTurnAction = 4;
constexpr std::int32_t kPointViewMode = 8;
constexpr std::uint16_t kTutorialsOn = 768;

// The order the top menu tests its buttons in: the rage shortcuts, attack
// (three pages), move, crafts, arts, items, escape, the member change of the
// three pages, brave orders and the robot commands.
constexpr std::int32_t kButtonTestOrder[] = {25, 26, 27, 0,  9,  17, 4,  1,  10, 18, 5,  14, 22, 2,
                                             11, 19, 3,  6,  15, 23, 7,  12, 20, 16, 24, 13, 21};

// One tutorial of the top menu: name is a function of the map's scene script, and a set seenFlag
// keeps it from starting. The flag is read here but not written.
struct CommandTutorial {
    const char* name;
    std::uint16_t seenFlag;
    // When false, the tutorial is skipped in battles where isVardanBattle() holds.
    bool inRobotBattles;
};
constexpr CommandTutorial kAttackTutorial = {"BattleTutorial01", 945, false};
constexpr CommandTutorial kCraftTutorial = {"BattleTutorial02", 946, false};
constexpr CommandTutorial kEscapeTutorial = {"BattleTutorial04", 948, false};
constexpr CommandTutorial kArtsTutorial = {"BattleTutorial05", 949, true};
constexpr CommandTutorial kItemTutorial = {"BattleTutorial10", 955, false};
constexpr CommandTutorial kChangeTutorial = {"BattleTutorial13", 958, false};
constexpr CommandTutorial kOrderTutorial = {"BattleTutorial17", 965, false};
// Queued on the map's scene script: it plays before the escape question.
constexpr std::int32_t kSceneScriptCall = 2;

// A negative button means none is assigned. It is refused before the cast, which would turn it
// into a huge unsigned action number.
bool padPressed(KX3App* app, std::int32_t button) {
    return app != nullptr && button >= 0 && app->isPadAction(static_cast<std::uint32_t>(button), 1, false);
}

bool isOneOf(std::int32_t value, std::initializer_list<std::int32_t> set) {
    for (const std::int32_t n : set) {
        if (n == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Prepares an action in both works of the actor and refreshes the delay preview. Everything is
// checked before the first write, so a false result leaves the actor as it was. dropAction is the
// counterpart that undoes it.
bool BattleProc::takeAction(BattleCharWork* actor, std::uint16_t id) {
    if (actor == nullptr || actor->aiWork == nullptr || actor->magicWork == nullptr) {
        return false;
    }
    const BattleActionRow* row = actor->aiWork->findAction(id);
    if (row == nullptr) {
        return false;
    }
    actor->aiWork->setAction(row);
    actor->magicWork->setTableData(row->data, true);
    previewActionDelay();
    return true;
}

// Each work is cleared behind its own null check, so an actor with just one of them is still
// cleaned up. The delay preview is refreshed in every case, because it would otherwise go on
// showing the dropped action.
void BattleProc::dropAction(BattleCharWork* actor) {
    if (actor != nullptr && actor->aiWork != nullptr) {
        actor->aiWork->setAction(nullptr);
    }
    if (actor != nullptr && actor->magicWork != nullptr) {
        actor->magicWork->resetPrepared();
    }
    previewActionDelay();
}

// Runs the function at once and returns false if there is no map, no name or no such function in
// its scene script. The escape tutorial does not come through here but is queued instead.
bool BattleProc::startSceneFunction(const char* name) {
    if (fieldMap == nullptr || name == nullptr || !fieldMap->getSceneScript().hasFunction(name)) {
        return false;
    }
    runHook(fieldMap->getSceneScript(), name);
    return true;
}

void BattleProc::closeBattleMenu() {
    if (battleMenu != nullptr && battleMenu->isShown()) {
        battleMenu->close(0.0f);
        battleMenu->release();
    }
}

bool BattleProc::handleFastForwardInput() {
    KX3App* app = getApp();
    // The press counts once the wait has run down: the timer must lie above -1 and at or below 0.
    // runCommandPhase stops its countdown at exactly 0, which falls inside that window.
    const bool waiting = deferStep() < 2 && deferTimer() > -1.0f && deferTimer() <= 0.0f;
    // Auto mode blocks the press except in Vardan battles, where it has no effect on this test.
    if (app == nullptr || !waiting || (battleFlags & kNeverSettled) != 0 || (autoMode != 0 && !isVardanBattle())) {
        return false;
    }
    if (!app->checkAction(8, 1)) {
        return false;
    }
    // Only a display in its first stage turns to its fast run.
    startQuickDisplay();
    return true;
}

// Brings the press-command buttons in line with the phase, the step and the page, and carries step
// 22 on to the target choice. runCommandStep has no case for step 22, so a prepared action gets no
// further unless this method is called.
void BattleProc::updateCommandMenu() {
    if (pressCmd == nullptr) {
        return;
    }
    if (pressCmd->buttons.count() == 0) {
        pressCmd->buildButtons();
    }
    const BattleCharWork* actor = getCurrentActor();
    // Outside phase 3, or without an actor, this is false and every button ends up hidden by the
    // loop below.
    const bool input = phase == 3 && actor != nullptr;
    if (input && pressCmd->mode == 0) {
        pressCmd->mode = UIItem_BtlPressCmd::kReadyNormal;
    }
    // Which buttons may be taken is the HUD pass's rule set; which show is
    // the page's.
    if (input && commandStep >= 0 && commandStep <= 2) {
        setCommandButtons(*getCurrentActor());
    }
    // Page 0 shows indices up to 7, page 1 shows 9 to 16 and any other page 17 to 24. Index 12,
    // for example, is visible on page 1 alone, and index 8 appears on no page.
    const std::int32_t page = pressCmd->page;
    const bool shortcuts = pressCmd->mode == UIItem_BtlPressCmd::kReadyShortcuts;
    for (Button& button : pressCmd->buttons) {
        const std::int32_t n = button.commandIndex;
        bool visible = false;
        // The rage shortcuts need both page 0 and the shortcut mode. They appear beside the normal
        // buttons of that page, which stay visible.
        if (n >= 25) {
            visible = page == 0 && shortcuts;
        } else if (page == 0) {
            visible = n <= 7;
        } else if (page == 1) {
            visible = n >= 9 && n <= 16;
        } else {
            visible = n >= 17 && n <= 24;
        }
        button.visible = input && visible ? 1 : 0;
    }
    // Step 22: the prepared action waits for its target, then the choice.
    if (phase == 3 && commandStep == 22 && actor != nullptr && actor->aiWork != nullptr &&
        actor->aiWork->current != nullptr && actor->aiWork->decided == 0) {
        BattleAiWork& ai = *actor->aiWork;
        // An idle actor is moved to waiting and then meets the next test in the same call, so step
        // 22 can become 23 within one frame. In any other state the step stays at 22 and is tried
        // again on the next call.
        if (ai.state == BattleAiWork::kStateIdle) {
            ai.state = BattleAiWork::kStateWaitingForTarget;
        }
        if (ai.state == BattleAiWork::kStateWaitingForTarget) {
            commandStep = 23;
            // runTopMenuStep sets these modes when a robot command is taken. The list of variants
            // is opened after the step is already 23, so it lies over the running target choice.
            if (robotArtsMode != 0 || robotCraftMode != 0) {
                CommandList variants;
                buildCommandList(12, variants);
                openCommandList(12, variants);
            }
        }
    }
}

// The order of the checks decides who gets the frame: an open target window and the break stance
// come first, then the link, S-break, shortcut, auto mode and style input, then either the wait of
// phases 2 and 4 or the command step of phase 3. An early return keeps one press from being
// answered twice.
void BattleProc::runCommandPhase(float dt) {
    if ((battleFlags & kAutoBattle) != 0) {
        return;
    }
    KX3App* app = getApp();
    const bool inputAllowed = (battleFlags & kIgnorePadFlag) == 0;
    if (phase == 5) {
        return;
    }
    if (targetInfo != nullptr && inputAllowed) {
        // The detail window takes the whole frame, whether or not one of buttons 0 to 3 closes it.
        // Otherwise the same press would also reach the command menu.
        if (targetInfo->state == BattleTargetInfo::kDetail) {
            for (std::int32_t button = 0; button <= 3; ++button) {
                if (padPressed(app, button)) {
                    targetInfo->closeDetail();
                    break;
                }
            }
            return;
        }
        if (targetInfo->state == BattleTargetInfo::kBusy) {
            return;
        }
        // A summary without target candidates is closed, but the frame goes on, unlike in the two
        // states above.
        if (targetInfo->state == BattleTargetInfo::kSummary && targetCandidates.empty()) {
            targetInfo->closeSummary();
        }
    }
    if (breakStance != nullptr && breakStance->isRunning()) {
        return;
    }
    if (inputAllowed) {
        if (phase == 3 && app != nullptr) {
            // Read every frame, so that letting go of the button passes false and switches the
            // lines and the held meters off again.
            const bool held = app->isPadAction(kTargetLinesButton, 0, false);
            setTargetLinesVisible(held, nullptr);
            showHeldMeters(held);
        }
        handleLinkInput();
        if (handleSBreakInput()) {
            return;
        }
        if (canOfferValiantRage() && pressCmd != nullptr) {
            const bool held = app != nullptr && app->isPadAction(kShortcutButton, 0, false);
            // Requested anew each frame: the shortcut page needs the button held and a rage that
            // can be triggered, and as soon as either ends, the normal page is asked for.
            pressCmd->requestPage(held && canTriggerValiantRage() ? UIItem_BtlPressCmd::kShortcutPageRequest
                                                                  : UIItem_BtlPressCmd::kNormalPageRequest);
        }
        if (toggleAutoMode()) {
            return;
        }
        // Step 29 is taken up by runStyleStep, in phase 3 still within this call, and step 30 then
        // waits for the task to end.
        if (!isBattleScriptRunning() && canChangeStyle() && app != nullptr && app->checkAction(kStyleAction, 1)) {
            if (BattleCharWork* actor = getCurrentActor()) {
                actor->setTask(kStyleTask);
            }
            commandStep = 29;
        }
    }
    // An S-break request is not resolved while the menu base is moving. It stays set on the actor
    // and is looked at again on a later frame.
    const bool sBreakAllowed = inputAllowed && (pressCmd == nullptr || !pressCmd->isMenuBaseMoving());
    if (phase == 2 || phase == 4) {
        if (deferTimer() > 0.0f) {
            // The countdown is clamped at 0. With 0.5 left and a frame of 1.6, a plain subtraction
            // would give -1.1, below the -1 limit of handleFastForwardInput, and the press would
            // no longer be accepted.
            deferTimer() = deferTimer() > dt ? deferTimer() - dt : 0.0f;
        }
        autoFastForward();
        (void)handleFastForwardInput();
        return;
    }
    if (phase != 3) {
        return;
    }
    BattleCharWork* actor = getCurrentActor();
    // Step 23 is left out because a request that succeeds keeps its flag here, and resolving it
    // again would throw a running target choice back to step 22. A false result means the turn is
    // lost and the phase has changed, so the command step must not run.
    if (sBreakAllowed && actor != nullptr && (actor->workFlags & BattleCharWork::kSBreakRequested) != 0 &&
        commandStep != 23 && !resolveSBreakRequest(actor)) {
        return;
    }
    if (actor == nullptr) {
        return;
    }
    runCommandStep(actor, dt);
}

// Marks the meters of the fighters on the field as held or released. Pressing also shows meter
// kinds 0 and 3, while releasing only takes the held mark away.
void BattleProc::showHeldMeters(bool held) {
    if (miniMeters == nullptr) {
        return;
    }
    for (const BattleCharWork* c : chars) {
        if (findCharInLists(c, false, true, true) || c->getPosition().getX() >= kParkedBeyondX) {
            continue;
        }
        miniMeters->setHeld(c, held);
        if (held) {
            miniMeters->showMeter(c, 0);
            miniMeters->showMeter(c, 3);
        }
    }
}

// Turns a pending S-break into a prepared action or into a lost turn. True lets the caller go on
// with the command step, also when a work is missing and nothing was done. False means that the
// turn is spent and phase 2 has been entered.
bool BattleProc::resolveSBreakRequest(BattleCharWork* actor) {
    if (actor->aiWork == nullptr || actor->magicWork == nullptr) {
        return true;
    }
    const std::uint16_t craft = getSelectedSCraft(actor);
    // 0xFFFF stands for no selected S-craft and leads to the same null row as a craft without a
    // record.
    const BattleActionRow* row = craft != 0xFFFF ? actor->aiWork->findAction(craft) : nullptr;
    const char* failure = nullptr;
    const std::uint32_t first = actor->magicWork->getConditionFlags(false);
    const std::uint32_t second = actor->magicWork->getCond2Flags();
    ActionCosts costs;
    // The reasons are tested in a fixed order and the first that applies is logged: the actor's
    // conditions, the missing record, the cost, then the targets.
    if ((first & kSBreakBadConditions) != 0 || (second & kSBreakBadConditions2) != 0) {
        failure = "Ｓブレイク：状態異常で失敗！";
    } else if (row == nullptr) {
        Zizuz::logPrintf(1, "S-break: the S-craft %d has no action record\n", static_cast<int>(craft));
        failure = "Ｓブレイク：ターゲットがいないので失敗！";
    } else if (!actor->aiWork->canPayCost(row, &costs, 0) && !actor->isEnemy()) {
        failure = "Ｓブレイク：ＣＰが足りないので失敗！";
    } else {
        std::uint32_t possible = 0;
        for (const BattleCharWork* c : chars) {
            const std::uint32_t cond = c->magicWork != nullptr ? c->magicWork->getConditionFlags(false) : 0;
            const std::uint32_t cond2 = c->magicWork != nullptr ? c->magicWork->getCond2Flags() : 0;
            // A possible target is an enemy or a marked fighter that is in none of the searched
            // lists and has no untargetable bit. A fighter without a magic work counts as having
            // no conditions, so such an enemy is still a target.
            if ((c->isEnemy() || (cond2 & kSBreakTargetMark2) != 0) && !findCharInLists(c, true, true, true) &&
                (cond2 & kSBreakUntargetable2) == 0 && (cond & kSBreakUntargetable) == 0) {
                ++possible;
            }
        }
        if (possible == 0) {
            failure = "Ｓブレイク：ターゲットがいないので失敗！";
        }
    }
    if (failure == nullptr) {
        // The same preparation as takeAction, with the row that was already found. The old targets
        // are cleared, and step 22 lets updateCommandMenu lead on to the target choice.
        actor->aiWork->setAction(row);
        actor->magicWork->setTableData(row->data, true);
        previewActionDelay();
        actor->magicWork->targets.clear();
        commandStep = 22;
        commandCursor = 0;
        return true;
    }
    Zizuz::logPrintf(2, "%s\n", failure);
    if (popup != nullptr) {
        popup->add(actor, 15, 0, 0, false);
    }
    // The failure costs the turn: the actor's icon moves back by the lost-turn delay and its
    // turn-end conditions are applied before phase 2 begins.
    waitLostTurn(actor, "S-break");
    actor->magicWork->applyTurnEndConditions();
    // Without clearing the request, the actor's next command phase would resolve it again.
    actor->workFlags &= ~BattleCharWork::kSBreakRequested;
    actor->aiWork->decided = 0;
    enterState(2);
    // From -1 the next command phase first goes to step 0 and so starts with the ready pose.
    commandStep = -1;
    return false;
}

// Moves the actor's icon on the action order by the delay of its lost-turn action. If the actor
// lacks that action, this is logged and the icon stays put; without an order manager nothing
// happens. The why text only serves the log.
void BattleProc::waitLostTurn(BattleCharWork* actor, const char* why) {
    const BattleActionRow* lost = actor->aiWork != nullptr ? actor->aiWork->findAction(kLostTurnAction) : nullptr;
    if (lost == nullptr) {
        Zizuz::logPrintf(1, "%s: the actor has no action %d; its delay stays\n", why, static_cast<int>(kLostTurnAction));
    } else if (atManager != nullptr) {
        atManager->moveIcon(actor, atManager->delayFor(actor, lost->data.waitClass()), false, true);
    }
}

// Sends the frame to the method that owns the current step. The steps form blocks: 3 to 10 the
// lists, 11 to 15 the escape, 20 and 21 the move, 23 the target, 24 to 28 the member change, 29
// and 30 the style.
void BattleProc::runCommandStep(BattleCharWork* actor, float dt) {
    switch (commandStep) {
    // This start value uses up one frame before the ready step runs.
    case -1:
        commandStep = 0;
        return;
    case 0:
        runReadyStep(actor);
        return;
    case 1:
        runTurnStartStep(actor);
        return;
    case 2:
        runTopMenuStep(actor);
        return;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
        runListStep(actor);
        return;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        runEscapeStep(actor, dt);
        return;
    case 20:
    case 21:
        runMoveStep(actor);
        return;
    case 23:
        runTargetStep(actor, dt);
        return;
    case 24:
    case 25:
    case 26:
    case 27:
    case 28:
        runMemberChangeStep(actor);
        return;
    case 29:
    case 30:
        runStyleStep(actor);
        return;
    // Step 22 also ends here and waits for updateCommandMenu to move it on.
    default:
        return;
    }
}

void BattleProc::runReadyStep(BattleCharWork* actor) {
    const bool resultShown = resultManager != nullptr && resultManager->battleOver != 0;
    // The pose is played when the character differs from the last one that took it, so coming back
    // to step 0 with the same character does not start it again.
    if (!isVardanBattle() && !resultShown && actor->getCharId() != readyPoseCharId) {
        (void)actor->playAni("AniBtlReady");
        readyPoseCharId = actor->getCharId();
    }
    if (battleMenu != nullptr) {
        battleMenu->clearCursorMemory();
    }
    showStyleName(actor, false);
    commandStep = 1;
}

// Besides a new turn, a cancelled move and a finished style change return to this step, so the
// sound and the resets must suit being run several times within a turn.
void BattleProc::runTurnStartStep(BattleCharWork* actor) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(kTurnStartSe, 1.0f);
    }
    linkHintIndex = -1;
    swapCursor = -1;
    if (actor->magicWork != nullptr) {
        actor->magicWork->targets.clear();
    }
    commandStep = 2;
}

// Waits for a press on the top menu and turns it into a prepared action or the first step of a
// list, the escape, the move or the member change. Nothing is read while a window, a moving menu
// or a battle script has the screen.
void BattleProc::runTopMenuStep(BattleCharWork* actor) {
    KX3App* app = getApp();
    if (linkWindowOpen != 0 || swapWindowOpen != 0 || commandMenuBusy != 0 || pressCmd == nullptr ||
        !pressCmd->isReady() || pressCmd->isMenuBaseMoving() || isBattleScriptRunning()) {
        return;
    }
    // Auto mode that is switched on while the menu waits ends the choice here: the turn goes to
    // phase 4 and the actor is marked decided without a button.
    if (!isVardanBattle() && autoMode != 0) {
        enterState(4);
        commandStep = -1;
        commandCursor = lastCommand = 0;
        if (actor->aiWork != nullptr) {
            actor->aiWork->markDecided();
        }
        return;
    }
    // Reset on every waiting frame, so that countPartnerPreview below starts from zero for the
    // command being taken.
    partnerPreviewDepth = 0;
    commandCursor = 0;
    if (sBreakWindowOpen != 0 || (battleFlags & kIgnorePadFlag) != 0) {
        return;
    }
    const Button* pressed = nullptr;
    // The first visible button whose pad button is pressed wins. The rage shortcuts stand first in
    // the order and so go before a normal button that shares their pad button.
    for (const std::int32_t index : kButtonTestOrder) {
        const Button* button = pressCmd->findButton(index);
        if (button != nullptr && button->visible != 0 && padPressed(app, button->padButton)) {
            pressed = button;
            break;
        }
    }
    if (pressed == nullptr) {
        return;
    }
    // A disabled button still uses up the press: it answers with the refusal sound, and no button
    // later in the order is tried.
    if (pressed->enabled == 0) {
        if (app != nullptr) {
            (void)app->playSe(kRefuseSe, 1.0f);
        }
        return;
    }
    const std::int32_t index = pressed->commandIndex;
    const bool rage = index >= 25;
    // The same command has one index per page, so each group names its indices of the pages. Move
    // (4), escape (3) and orders (7) exist once and are compared directly.
    const bool attack = isOneOf(index, {0, 9, 17});
    const bool crafts = isOneOf(index, {1, 10, 18});
    const bool arts = isOneOf(index, {5, 14, 22});
    const bool items = isOneOf(index, {2, 11, 19});
    const bool change = isOneOf(index, {6, 15, 23});
    const bool robot = isOneOf(index, {12, 20, 16, 24, 13, 21});
    // The actions of the commands that go straight to the target choice.
    std::uint16_t action = 0xFFFF;
    if (rage) {
        // Shortcuts 25 to 27 map to slots 0 to 2, so button 26 takes the action of slot 1.
        action = ValiantRageMgr::slotAction(static_cast<std::uint32_t>(index - 25));
    } else if (index == 0) {
        // The first page's attack depends on the actor's form: 15000 while the form bit is set,
        // otherwise action 0. Zero is a real action here, which is why 0xFFFF marks the commands
        // without one.
        action = (actor->stateFlags & kSpecialAttackForm) != 0 ? 15000 : 0;
    } else if (attack) {
        action = 15050;
    } else if (robot) {
        action = index == 12 ? 15055 : index == 20 ? 15056 : index == 16 ? 15053 : index == 24 ? 15054 : 15057;
    }
    // Tested before the button animation and the remembered command change, so a refused command
    // leaves the menu as it was.
    if (action != 0xFFFF && (actor->aiWork == nullptr || actor->aiWork->findAction(action) == nullptr)) {
        Zizuz::logPrintf(1, "command %d: the actor has no action %d\n", static_cast<int>(index),
                         static_cast<int>(action));
        if (app != nullptr) {
            (void)app->playSe(kRefuseSe, 1.0f);
        }
        return;
    }
    pressCmd->playPressed(pressed, 1, 0);
    if (isVardanBattle() && (attack || crafts || arts || items || change || robot)) {
        dismissPartnerDisplay();
    }
    if (isVardanBattle() && (arts || items || index == 20 || index == 24)) {
        countPartnerPreview(true);
    }
    if (!rage) {
        // The stored list cursor survives when the same command is opened again and is cleared on
        // a change, for example from arts (5) to items (2). The comparison has to come before
        // lastCommand is overwritten below.
        if ((crafts || arts || items || change || index == 3 || index == 7) && battleMenu != nullptr &&
            index != lastCommand) {
            battleMenu->clearCursorMemory();
        }
        lastCommand = savedCommand = index;
    }
    if (attack || crafts || arts || items || index == 7 || robot || rage) {
        // Set for the lists, attacks, robot and rage commands, whereas move, escape and member
        // change leave the old return step in place.
        commandReturnStep = 1;
    }
    auto tutorial = [&](const CommandTutorial& t, bool testOn) {
        // A tutorial is held back by its seen flag, by a robot battle it is not meant for and, if
        // testOn is set, by the tutorial switch being off.
        if (app == nullptr || (isVardanBattle() && !t.inRobotBattles) || (testOn && !app->checkFlag(kTutorialsOn)) ||
            app->checkFlag(t.seenFlag)) {
            return;
        }
        // Compares addresses, so the lambda must take the tutorial by reference; a copy would
        // never match and the escape tutorial would not be queued.
        if (&t == &kEscapeTutorial) {
            queueScriptCall(kSceneScriptCall, t.name);
        } else {
            (void)startSceneFunction(t.name);
        }
    };
    if (action != 0xFFFF) {
        (void)takeAction(actor, action);
        // updateCommandMenu reads these modes in step 22 and then opens the list of variants.
        if (isOneOf(index, {12, 20, 16, 24})) {
            robotArtsMode = 1;
        } else if (isOneOf(index, {13, 21})) {
            robotCraftMode = 1;
        }
        commandStep = 22;
        if (marker != nullptr) {
            marker->show();
        }
        if (rage && valiantRage != nullptr) {
            valiantRage->showShortcutPreview(action, index - 25);
        }
        if (index == 0) {
            tutorial(kAttackTutorial, true);
        }
    } else if (crafts) {
        // The lists start at their odd step, where runListStep opens them: orders 3, arts 5,
        // crafts 7 and items 9.
        commandStep = 7;
        tutorial(kCraftTutorial, true);
    } else if (items) {
        commandStep = 9;
        tutorial(kItemTutorial, true);
    } else if (index == 3) {
        commandStep = 11;
        tutorial(kEscapeTutorial, false);
    } else if (index == 4) {
        commandStep = 20;
        tutorial(kAttackTutorial, true);
    } else if (arts) {
        commandStep = 5;
        tutorial(kArtsTutorial, true);
    } else if (change) {
        commandStep = 24;
        // The change buttons of the other pages, 15 and 23, open the same step without the
        // tutorial.
        if (index == 6) {
            tutorial(kChangeTutorial, true);
        }
    } else if (index == 7) {
        commandStep = 3;
        tutorial(kOrderTutorial, true);
    }
    if (commandStep != 2) {
        if (app != nullptr) {
            (void)app->playSe(kAcceptSe, 1.0f);
        }
        if (modeNamePlate != nullptr) {
            modeNamePlate->hide(true);
        }
    }
}

// Each list owns a pair of steps: the odd one opens it and the even one answers its input. The
// list is rebuilt on each call, so the input is checked against the current contents. Step 8, for
// instance, belongs to 7 and gives kind 1, the crafts.
void BattleProc::runListStep(BattleCharWork*) {
    const std::int32_t odd = commandStep % 2 != 0 ? commandStep : commandStep - 1;
    const std::int32_t kind = odd == 3 ? 7 : odd == 5 ? 5 : odd == 7 ? 1 : 2;
    CommandList list;
    buildCommandList(kind, list);
    if (commandStep == odd) {
        openCommandList(kind, list);
        commandStep = odd + 1;
        return;
    }
    const std::int32_t result = handleCommandList(kind, list);
    // A cancel puts the cursor back on the command that opened the list. A negative result other
    // than kCancelled changes nothing here.
    if (result == ListMenu::kCancelled) {
        lastCommand = commandCursor = savedCommand;
    } else if (result >= 0) {
        // The odd step is stored, so that a return to it opens the list afresh.
        commandReturnStep = odd;
        lastCommand = kind;
        if (isVardanBattle() && kind != 7) {
            countPartnerPreview(true);
        }
    }
}

// Step 20 prepares the move and step 21 lets the player shift the target point until it is
// confirmed or cancelled.
void BattleProc::runMoveStep(BattleCharWork* actor) {
    KX3App* app = getApp();
    if (commandStep == 20) {
        (void)takeAction(actor, kMoveAction);
        if (actor->magicWork != nullptr) {
            // The point starts at the actor's own position, and the actor is its own target,
            // because the confirmation below refuses an empty target list.
            actor->magicWork->setTargetPoint(actor->getPosition());
            actor->magicWork->targets.clear();
            (void)actor->magicWork->targets.append(actor);
        }
        showActionMarkers(actor);
        if (view != nullptr) {
            view->setMode(kPointViewMode);
        }
        if (marker != nullptr) {
            marker->show();
        }
        commandStep = 21;
        return;
    }
    if (actor->magicWork != nullptr && (battleFlags & kIgnorePadFlag) == 0) {
        Zizuz::Math::Vector3 point = actor->magicWork->targetPoint;
        // The point is moved on a copy and stored only if acceptPoint agrees, so a refused
        // position leaves the last valid one in place. The time step is a fixed sixtieth of a
        // second, whatever the real frame time.
        if (battleArea != nullptr && battleArea->movePoint(actor, point, 1.0f / 60.0f)) {
            Zizuz::Math::Vector3 old = actor->magicWork->targetPoint;
            if (battleArea->acceptPoint(actor->getRadius(), point, old)) {
                actor->magicWork->setTargetPoint(point);
            }
        }
    }
    if (app == nullptr || (battleFlags & kIgnorePadFlag) != 0) {
        return;
    }
    if (app->checkAction(kCommandConfirm, 1)) {
        if (actor->magicWork == nullptr || actor->magicWork->targets.empty()) {
            (void)app->playSe(kRefuseSe, 1.0f);
            return;
        }
        (void)app->playSe(kAcceptSe, 1.0f);
        commandStep = -1;
        commandCursor = 0;
        clearMarkers(actor);
        // The actor is marked decided before phase 4 is entered, which carries the action out.
        if (actor->aiWork != nullptr) {
            actor->aiWork->markDecided();
        }
        if (marker != nullptr) {
            marker->hide();
        }
        enterState(4);
        return;
    }
    if (app->checkAction(kCommandCancel, 1)) {
        (void)app->playSe(kCancelSe, 1.0f);
        // The cursor returns to the move command (4), and dropAction takes back what takeAction
        // prepared in step 20.
        lastCommand = commandCursor = 4;
        commandStep = 1;
        dropAction(actor);
        clearMarkers(actor);
        if (marker != nullptr) {
            marker->hide();
        }
    }
}

void BattleProc::runStyleStep(BattleCharWork* actor) {
    if (commandStep == 29) {
        actor->setTask(kStyleTask);
        commandStep = 30;
        return;
    }
    // The actor's own task marks the end of the change: as long as its id is still the style task,
    // the step waits.
    if (actor->taskId == kStyleTask) {
        return;
    }
    // Back to the turn start rather than straight to the menu, so the targets and cursors are
    // reset for the new style.
    commandStep = 1;
    commandReturnStep = -1;
    commandCursor = lastCommand = 0;
}
