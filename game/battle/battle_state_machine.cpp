// The battle's main state machine: the start sequence with its skippable
// presentation, the action wait, the closing states that hand the result
// manager's codes to the field, the scripted battle's end and the chain
// battle that brings the next group in. The turn cycle (state 2) is in
// battle_turn_cycle.cpp.
#include <cmath>

#include "engine/core/log.h"
#include "framework/core/math_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/valiant_rage_mgr.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_turn_counter.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_item.h"

namespace {

using Zizuz::Math::Vector3;

constexpr float kStateDegrees = 57.29578f;
constexpr std::uint32_t kActionFramingFlag = 4;
constexpr float kStartFadeOut = 0.75f;
constexpr float kChainFade = 0.25f;
constexpr std::uint16_t kChainAppearTask = 71;
constexpr std::uint16_t kOrderMoveCategory = 32;
constexpr std::int32_t kSkipAction = 8;
constexpr std::int32_t kSkipPadAction = 1000;
constexpr std::int32_t kAutoToggleAction = 7;
constexpr std::uint32_t kNoSkipFlag = BattleProc::kNeverSettled;
constexpr std::uint32_t kTwoGroupEffect = 1105;
constexpr std::uint32_t kThreeGroupEffect = 1106;
constexpr std::uint32_t kChainEffect = 2015;
constexpr std::uint32_t kStartStoppedEffects[] = {2020, 2021, 2017};
constexpr std::uint16_t kAdvantageBonus = 18;
constexpr std::uint16_t kStartBonus = 9;
constexpr std::uint16_t kChainBonus = 3;
constexpr std::uint16_t kStartBonusFlags[] = {818, 819, 820, 821, 822, 823};
// The mission condition an advantageous start reports for the leader.
constexpr std::uint32_t kStartMissionCondition = 5;
// The scenario flag under which the valiant manager takes the battle's start.
constexpr std::uint16_t kValiantStartFlag = 1037;

// Only the alpha is compared, and for exact equality. A missing sheet counts as settled, so a
// state that waits for the fade can't hang without one.
bool fadeSettled(const UIItem* sheet) {
    return sheet == nullptr || sheet->getColorValue().current.getW() == sheet->getColorValue().target.getW();
}

// The sheet is shown first, as it may still be hidden from before and a fade on a hidden item
// would not be seen.
void fadeSheet(UIItem* sheet, float alpha, float time) {
    if (sheet != nullptr) {
        sheet->show();
        sheet->fadeTo(alpha, time, 0);
    }
}

bool skipPressed(KX3App* app) {
    return app != nullptr && (app->checkAction(kSkipAction, 1) || app->checkAction(kSkipPadAction, 1));
}

// Every fighter turned to its nearest opponent.
void turnEveryoneToOpponents(BattleCharList& chars) {
    for (BattleCharWork* c : chars) {
        c->faceOpponent(true, true);
    }
}

// Turns a vector around the vertical axis by an angle in radians and leaves the height alone. (0,
// 0, -2) turned by a quarter circle becomes (-2, 0, 0).
Vector3 aroundY(const Vector3& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector3(v.getX() * c + v.getZ() * s, v.getY(), v.getZ() * c - v.getX() * s);
}

}  // namespace

// The one place that changes the state together with its step. States 2, 3, 4 and 9 to 11 start
// again at step 0, while the others keep the old step. Only 3 and 4 reset the time as well, so
// callers that go to state 2 and need it at 0 clear it themselves afterwards.
void BattleProc::enterState(std::int32_t next) {
    phase = next;
    switch (next) {
    case 3:
    case 4:
        phaseTime = 0.0f;
        [[fallthrough]];
    case 2:
    case 9:
    case 10:
    case 11:
        phaseStep = 0;
        break;
    default:
        break;
    }
}

// One script runs on the thread at a time. False means that nothing was started, either because
// the thread is busy or because the script lacks the function, and callers use it to choose their
// fallback.
bool BattleProc::runBattleScript(const char* name) {
    if (scriptThread.isRunning() || !script.hasFunction(name)) {
        return false;
    }
    return startScriptFunction(&script, &scriptThread, name, false, true, true, true);
}

void BattleProc::setBattleCamera() { (void)setupTurnCamera(); }

void BattleProc::updateCommandInput(float dt) { runCommandPhase(dt); }

// True means that the mode changed, in either direction, so a caller that cares which must look at
// autoMode too. The app's own copy and the sprite are brought in line here.
bool BattleProc::toggleAutoBattle() {
    KX3App* app = getApp();
    if (app == nullptr || isVardan != 0 || !app->checkAction(kAutoToggleAction, 1)) {
        return false;
    }
    autoMode = autoMode != 0 ? 0 : 1;
    app->setAutoMode(autoMode != 0);
    if (autoModeSprite != nullptr) {
        autoModeSprite->show();
        autoModeSprite->fadeTo(autoMode != 0 ? 1.0f : 0.0f, 0.0f, 0);
    }
    return true;
}

// The return value tells the caller how the battle goes on: 0 in the idle state, 1 while it runs,
// and otherwise a code from the result manager or, after the fade of state 9, 10. In states 5 to 8
// a missing result manager gives a fixed code, so the battle can still leave them.
std::int32_t BattleProc::runStateMachine(float dt) {
    KX3App* app = getApp();
    // States 5, 6 and 8 switch auto mode off before they run; state 7 leaves it as it is.
    if (phase >= 5 && phase <= 8 && phase != 7 && autoMode != 0) {
        autoMode = 0;
        if (app != nullptr) {
            app->setAutoMode(false);
        }
    }
    switch (phase) {
    case 0:
        return 0;
    case 1:
        updateStartState(dt);
        return 1;
    case 2:
        updateTurnCycle(dt);
        return 1;
    case 3:
        updateCommandInput(dt);
        return 1;
    case 4:
        // The command phase runs first, and the action check after it sees its result in the same
        // frame and may already leave the state.
        updateCommandInput(dt);
        updateActionState();
        return 1;
    case 5:
        updateCommandInput(dt);
        return resultManager != nullptr ? resultManager->clcResutWin(dt) : 2;
    case 6:
        return resultManager != nullptr ? resultManager->stepDefeat(dt) : 13;
    case 7:
        return resultManager != nullptr ? resultManager->stepEscape(dt) : 4;
    case 8:
        return resultManager != nullptr ? resultManager->stepScriptEnd(dt) : 1;
    case 9:
        // The first step waits for the script, starts the fade and returns, so the fade is tested
        // from the next frame on. 10 is returned only once the sheet is fully opaque.
        if (phaseStep == 0) {
            if (!scriptThread.isRunning()) {
                fadeSheet(fadeSprite, 1.0f, kChainFade);
                phaseStep = 1;
            }
            return 1;
        }
        return fadeSettled(fadeSprite) ? 10 : 1;
    case 10:
        updateChainBattle(dt);
        return 1;
    case 11:
        updateSupportSwap(dt);
        return 1;
    case 12:
        // No party switch of its own yet: the turns go on.
        enterState(2);
        return 1;
    default:
        return 1;
    }
}

// Runs one step a frame. Step 0 sets everything up, 2 starts the scripts, 3 waits for them, 7
// reveals the fighters and 8 hands over to the turns. Step 3 normally goes on through 6, while a
// skip goes through 5, which closes the presentation early. Each waiting step simply returns and
// is tried again in the next frame.
void BattleProc::updateStartState(float dt) {
    KX3App* app = getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    switch (phaseStep) {
    case 0: {
        fadeSheet(fadeSprite, 0.0f, 0.0f);
        // Kept in a local because the request is cleared further down, while the music still
        // depends on it. retryBattle carries the fact on beyond this step.
        const bool retry = retryPending != 0;
        retryBattle = retry ? 1 : 0;
        if (retry) {
            if (fieldMap != nullptr) {
                fieldMap->runBattleSystemHook("BattleRetry");
            }
            runHook(script, "BattleRetry");
            // The group effects belong to a retry, and only with two or three encounters; 0 means
            // none is played.
            const std::uint32_t effect =
                encountCount == 2 ? kTwoGroupEffect : encountCount == 3 ? kThreeGroupEffect : 0;
            if (effect != 0 && app != nullptr) {
                (void)app->getEffectMgr().playEffect2DById(effect, 960.0f, 540.0f, 0.0f, 1.0f, 0);
            }
        }
        if (view != nullptr) {
            const Vector3 centre(battleMap.centre.getX(), battleMap.centre.getY() + 1.0f, battleMap.centre.getZ());
            // The moves use a time of 0, so the view stands in place before the first picture and
            // doesn't glide in from where it was.
            view->setLookAt(centre, 0.0f, 0);
            view->moveDistance(10.0f, 0.0f, 0);
            view->setAngles(12.0f, battleMap.facing * kStateDegrees, 0.0f, 0.0f, 0);
            view->stateByte = 0;
        }
        battleStartFromScript = 0;
        startFollowByte = 0;
        if (camera != nullptr) {
            camera->setFlags(kActionFramingFlag);
        }
        // The music.
        bgmState = 1;
        pinchCheckRequest = 0;
        // A retry starts without the pinch state, and this has to happen before updateBgmState
        // chooses the track below.
        if (retry) {
            battleFlags &= ~kPinch;
        }
        // Making both ids equal is how the field's music is kept: later comparisons then find
        // nothing to change.
        if ((battleFlags & kKeepMusic) != 0) {
            battleBgmId() = fieldBgmId();
        } else if (app != nullptr && battleBgmId() != fieldBgmId()) {
            // If the battle track is already playing it isn't started over, and there is no field
            // position worth saving.
            if (app->getCurrentBgmId(1) == battleBgmId() && app->isBgmPlaying(1)) {
                savedBgmPosition = 0;
            } else {
                FSoundBase* sound = app->getSoundManager();
                // The position must be read before playBgm starts the new track.
                savedBgmPosition = sound != nullptr ? static_cast<std::int32_t>(sound->getBgmPosition(0)) : 0;
                // A result of 2 selects the pinch track. The saved position is dropped then, so it
                // becomes 0 again.
                if (updateBgmState(false, true) == 2) {
                    bgmState = 2;
                    savedBgmPosition = 0;
                    (void)app->playBgm(pinchBgmId(), 1.0f, 0.0f, 0, 1, false, 0.0f);
                } else {
                    (void)app->playBgm(battleBgmId(), 1.0f, 0.0f, 0, 1, false, 0.0f);
                }
            }
        } else if (app != nullptr && retry) {
            (void)app->playBgm(battleBgmId(), 1.0f, 0.0f, 0, 1, true, 0.0f);
        }
        retryPending = 0;
        // The tactical bonuses of the start.
        if (resultManager != nullptr) {
            bool anyFlag = false;
            for (const std::uint16_t flag : kStartBonusFlags) {
                anyFlag = anyFlag || (app != nullptr && app->checkFlag(flag));
            }
            const BattleResultTacticalBonus::BonusRecord* start = resultManager->tacticalBonusPanel->getBonus(kStartBonus);
            // Any one of the six flags takes the start bonus away. Otherwise it is counted only
            // while its progress is 0, so a second run through the start can't count it twice.
            if (anyFlag) {
                resultManager->tacticalBonusPanel->clearProgress(kStartBonus);
            } else if (start != nullptr && start->progress == 0) {
                resultManager->tacticalBonusPanel->countEvent(kStartBonus, false);
            }
            if (encountKind >= 1 && encountKind <= 3) {
                (void)resultManager->getTacticalPoint(kAdvantageBonus);
                // A battle restored from a save doesn't report the advantage to the mission again.
                if (fieldMap != nullptr && fieldMap->m_restoreFromSave == 0) {
                    missionTracker.checkMissionCondition(kStartMissionCondition, fieldMap->getPlayerChrId(),
                                                         MissionTracker::kNone);
                }
            }
        }
        phaseTime = 1.0f;
        // Characters who are not fighting are parked far outside the battlefield, where they can't
        // be seen or get in the way.
        for (const BattleCharList* list : {&reserveParty, &leftChars}) {
            for (BattleCharWork* c : *list) {
                if (c->chara != nullptr) {
                    c->chara->setPosition(Vector3(10000.0f, 0.0f, 0.0f));
                }
            }
        }
        for (BattleCharWork* c : chars) {
            c->formName[0] = '\0';
            c->placeFollower();
        }
        fadeSheet(fadeSprite, 0.0f, kStartFadeOut);
        // The step is set before the auto battle test, because enterState(9) must have the last
        // word and put it back to 0. Reversed, state 9 would begin at step 2 and skip its wait for
        // the script.
        phaseStep = 2;
        // BattleAuto replaces the whole start: state 9 waits for the script and fades out. If the
        // script can't be started, the normal sequence goes on.
        if ((battleFlags & kAutoBattle) != 0 && runBattleScript("BattleAuto")) {
            enterState(9);
        }
        return;
    }
    case 2: {
        // Comes before the scripts so that they can move the camera from here. It also clears the
        // framing flag, which is why that flag is set again once BattleStart runs.
        setBattleCamera();
        // The battle's own script goes first, and the field's is tried only if it didn't start.
        // Only the first sets battleStartFromScript, which later makes step 7 take the view back.
        if (runBattleScript("BattleStart")) {
            Zizuz::logPrintf(0, "BattleSetScript : BattleStart(%s)\n", encounts[0].scriptName);
            battleStartFromScript = 1;
            if (camera != nullptr) {
                camera->setFlags(kActionFramingFlag);
            }
        } else if (fieldMap != nullptr && fieldMap->startBattleScript("BattleStart")) {
            Zizuz::logPrintf(2, "btlsys : BattleStart\n");
            turnEveryoneToOpponents(chars);
        }
        phaseStep = 3;
        if (atManager != nullptr) {
            atManager->displayState = 1;
        }
        if (linkPoint != nullptr) {
            linkPoint->startBattle();
        }
        if (valiantRage != nullptr && !isVardanBattle() && app != nullptr && app->checkFlag(kValiantStartFlag)) {
            valiantRage->startBattle();
        }
        phaseTime = 0.0f;
        return;
    }
    case 3: {
        // The time was set to 0 in step 2, so this passes in the first frame; a positive value
        // would hold the step for that long.
        phaseTime -= dt;
        if (phaseTime > 0.0f) {
            return;
        }
        // The flag blocks the skip and the auto toggle together.
        if ((battleFlags & kNoSkipFlag) == 0) {
            // Switching auto mode on also skips the presentation, while switching it off doesn't.
            // The toggle has to run before autoMode is read, since it changes it.
            const bool switchedOn = toggleAutoBattle() && autoMode != 0;
            if (switchedOn || skipPressed(app)) {
                requestQuickDisplay(nullptr, 0.0f);
                startQuickDisplay();
                phaseStep = 5;
                return;
            }
        }
        // Both the battle's script and the field's event thread must have ended, as either can
        // carry the start.
        if (!isScriptBusy() && (fieldMap == nullptr || !fieldMap->isEventThreadRunning())) {
            phaseStep = 6;
        }
        return;
    }
    case 4:
        if (app != nullptr && app->getFadeBusy() == 0 && (view == nullptr || !view->isMoving())) {
            phaseStep = 6;
        }
        return;
    case 5: {
        // Even a skipped presentation is left only after its scripts have run out, so they can't
        // start anything after the cleanup below.
        if (isScriptBusy() || (fieldMap != nullptr && fieldMap->isEventThreadRunning())) {
            return;
        }
        if (app != nullptr) {
            for (const std::uint32_t id : kStartStoppedEffects) {
                app->getEffectMgr().stopEffectById(id, true);
            }
        }
        endQuickDisplay(nullptr);
        // Asked again because ending the quick display may have left a script busy. In that case
        // step 3 takes over the wait.
        phaseStep = isScriptBusy() ? 3 : 7;
        return;
    }
    case 6:
        phaseStep = 7;
        [[fallthrough]];
    case 7: {
        if (app != nullptr && app->getFadeBusy() != 0) {
            return;
        }
        for (BattleCharWork* c : chars) {
            // From here on the fighters are visible, whatever the presentation had hidden.
            if (c->chara != nullptr) {
                c->chara->clearFlags(CharWork::kFlagHidden);
            }
        }
        // The view is taken back if the battle's own script had it or the fade is in the tested
        // state. Otherwise it keeps the move that setBattleCamera started.
        if (battleStartFromScript != 0 || (app != nullptr && app->isFadeState(0, 2) && app->getFadeKind(0) == 1)) {
            if (view != nullptr) {
                view->resetLookTargets();
                view->setMode(1);
            }
            if (camera != nullptr) {
                camera->requestSnap();
            }
            turnEveryoneToOpponents(chars);
        }
        if (fieldMap != nullptr) {
            (void)fieldMap->startBattleScript("BattleStartMasterQuartz");
        }
        phaseStep = 8;
        return;
    }
    case 8: {
        // Waits for the script started at the end of step 7 and for open quick displays, so that
        // neither runs into the first turn.
        if ((fieldMap != nullptr && fieldMap->isEventThreadRunning()) || hasQuickDisplayWork(nullptr, false)) {
            return;
        }
        deadCheck();
        markedChars.clear();
        if (fieldMap != nullptr) {
            // The player's character may not be among the fighters, so the search can come back
            // empty. Otherwise an action left from before is dropped, so the first command starts
            // fresh.
            if (BattleCharWork* leader = findBattleChar(fieldMap->getPlayerChrId())) {
                if (leader->aiWork != nullptr) {
                    leader->aiWork->setAction(nullptr);
                }
            }
        }
        if (resultManager != nullptr) {
            resultManager->turnCount = 0;
        }
        // The badge counts from 0 again; the limit a script gave it stays.
        if (turnCounter != nullptr) {
            turnCounter->setTurn(0);
        }
        enterState(2);
        phaseTime = 0.0f;
        return;
    }
    default:
        return;
    }
}

// Leaves the action state when nothing of the action is pending. The actor holds it while its
// script thread runs in AI state 2 or 6, or while actFlag is set. With no actor there is nothing
// to wait for and the turns go on.
void BattleProc::updateActionState() {
    BattleCharWork* actor = getCurrentActor();
    if (actor != nullptr) {
        const BattleAiWork* ai = actor->aiWork;
        const bool charging = ai != nullptr && (ai->state == 2 || ai->state == 6);
        if ((charging && actor->chara != nullptr && actor->chara->isScriptThreadRunning(0)) ||
            (ai != nullptr && ai->actFlag != 0)) {
            return;
        }
    }
    endQuickDisplay(actor);
    // After the request to end, the display may still have work. The state then stays and both
    // calls are made again in the next frame.
    if (hasQuickDisplayWork(actor, true)) {
        return;
    }
    // An action of the order move category goes back to the command state; the others go on to the
    // turn cycle.
    const bool orderMove =
        actor != nullptr && actor->magicWork != nullptr && actor->magicWork->action.category == kOrderMoveCategory;
    enterState(orderMove ? 3 : 2);
    phaseTime = 0.0f;
}

// Step 0 waits for unfinished characters, 1 swaps the groups behind the closed sheet, 2 places the
// newcomers, 3 starts their entrance, 4 waits for it and 5 returns to the turns. The frame time
// isn't needed, as the waits follow the fade, the view, the animations and the script.
void BattleProc::updateChainBattle(float) {
    KX3App* app = getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    switch (phaseStep) {
    case 0:
        for (const BattleCharWork* c : chars) {
            // A character in task 2 without the death condition holds the chain back. The sheet
            // isn't closed until no such character is left.
            if (c->taskId == 2 && (c->magicWork->getConditionFlags(false) & COND_DEATH) == 0) {
                return;
            }
        }
        if (atManager != nullptr) {
            (void)atManager->nextActor(true);
        }
        fadeSheet(fadeSprite, 1.0f, kChainFade);
        phaseStep = 1;
        return;
    case 1:
        // The old group is replaced only when the sheet covers the screen completely, so the
        // change isn't seen.
        if (!fadeSettled(fadeSprite)) {
            return;
        }
        for (BattleCharWork* c : chars) {
            // Only dead enemies that aren't linked proxies are handed to the result manager. This
            // precedes nextBattle, so the beaten group is reported before the next one comes in.
            if (c->isEnemy() && (c->stateFlags & BattleCharWork::kLinkedProxy) == 0 &&
                (c->magicWork->getConditionFlags(false) & COND_DEATH) != 0) {
                c->magicWork->cureCondition(COND_VANISH, false);
                if (resultManager != nullptr) {
                    resultManager->onEnemyDefeated(c);
                }
            }
        }
        nextBattle(false);
        phaseStep = 2;
        return;
    case 2: {
        // The way the battle faces (the second facing), as placing takes it.
        const float facing = battleMap.facing;
        GridCell goal;
        // The centre's cell is the goal for all newcomers, so it is looked up once. Without it no
        // offset is tried and they stay where they were placed.
        const bool haveGoal = battleMap.cellOf(
            Vector3(battleMap.centre.getX(), battleMap.centre.getY(), battleMap.centre.getZ()), true, goal);
        for (BattleCharWork* c : chars) {
            if (!c->isEnemy() || findCharInLists(c, false, true, true)) {
                continue;
            }
            const Vector3 stand = c->getPosition();
            Vector3 offset(0.0f, 0.0f, 0.0f);
            // The far offset is tried first, then the near one, and the first with a cell that can
            // reach the centre wins. With facing 0 and a stand at (3, 0, 5), that means (3, 0, 3)
            // and then (3, 0, 4). If both fail the offset stays zero.
            for (const float distance : {-2.0f, -1.0f}) {
                const Vector3 tried = aroundY(Vector3(0.0f, 0.0f, distance), facing);
                GridCell start;
                if (haveGoal && battleMap.cellOf(stand + tried, false, start) && battleMap.isReachable(goal, start)) {
                    offset = tried;
                    break;
                }
            }
            if (c->chara != nullptr) {
                c->chara->setPosition(stand + offset);
            }
            BattleRoutePoint centre;
            centre.x = battleMap.centre.getX();
            centre.y = battleMap.centre.getY();
            centre.z = battleMap.centre.getZ();
            (void)c->setRoute(&centre, 1);
            // The task also marks the newcomers: step 4 finds those it has to wait for by this
            // number.
            c->setTask(kChainAppearTask);
            (void)c->playAni("AniBtlChainBattleAppear");
        }
        if (camera != nullptr) {
            camera->reset();
            camera->requestSnap();
        }
        if (view != nullptr) {
            view->resetLookTargets();
            // The look point lies 4 along the battle's facing and 1 above the view's centre. With
            // a time of 0 these moves are done while the sheet is still closed.
            const Vector3 look = view->lookCentre() + aroundY(Vector3(0.0f, 1.0f, 4.0f), facing);
            view->setLookAt(look, 0.0f, 0);
            view->moveDistance(view->distance + 6.0f, 0.0f, 0);
            // The yaw varies by up to 20 degrees to either side, so chained groups don't all enter
            // under the same angle.
            view->setAngles(10.0f, facing * kStateDegrees + randomFloatRange(-20.0f, 20.0f), 0.0f, 0.0f, 0);
        }
        phaseStep = 3;
        return;
    }
    case 3: {
        // A script for the next group controls the entrance itself and gets view mode -1. Without
        // one the view moves back to its centre and a party member calls out instead.
        if (script.hasFunction("BattleStartNext")) {
            if (camera != nullptr) {
                camera->setFlags(kActionFramingFlag);
            }
            if (view != nullptr) {
                view->setMode(-1);
            }
            (void)runBattleScript("BattleStartNext");
        } else {
            if (camera != nullptr) {
                camera->reset();
            }
            if (view != nullptr) {
                view->setMode(13);
                view->resetLookTargets();
                view->setLookAt(view->lookCentre(), 1.5f, 2);
            }
            // One party member that can act plays its call; none that can,
            // no call (the draw must not divide by an empty count).
            BattleCharWork* able[BattleCharList::kCapacity] = {};
            std::uint32_t count = 0;
            for (BattleCharWork* member : activeParty) {
                if (member->getCharId() < 64 && !member->isIncapacitated(true)) {
                    able[count++] = member;
                }
            }
            if (count != 0) {
                (void)able[randomUint() % count]->playAni("AniBtlChain");
            }
        }
        if (app != nullptr) {
            (void)app->getEffectMgr().playEffect2DById(kChainEffect, 960.0f, 540.0f, 0.0f, 1.0f, 0);
        }
        if (resultManager != nullptr) {
            (void)resultManager->getTacticalPoint(kChainBonus);
        }
        if (atManager != nullptr) {
            atManager->displayState = 1;
        }
        // The sheet opens only now, when the group, the camera and the script or call are ready.
        fadeSheet(fadeSprite, 0.0f, kChainFade);
        phaseStep = 4;
        return;
    }
    case 4: {
        bool appearing = false;
        // Goes through all characters in each frame, so everyone drops the task as soon as their
        // own animation ends, even while others are still busy. One without a model has nothing to
        // play and drops it at once.
        for (BattleCharWork* c : chars) {
            if (c->taskId != kChainAppearTask) {
                continue;
            }
            if (c->chara != nullptr && c->chara->isAniFunctionRunning(0, "AniBtlChainBattleAppear")) {
                appearing = true;
            } else {
                c->setTask(BattleCharWork::kNoTask);
            }
        }
        // The fade, the view, the entrances and the script may end in any order, so all four are
        // tested together.
        if (!fadeSettled(fadeSprite) || (view != nullptr && view->isMoving()) || appearing ||
            scriptThread.isRunning()) {
            return;
        }
        if (app != nullptr) {
            app->fadeIn(0, 0, 0.3f, 0.0f);
        }
        phaseStep = 5;
        return;
    }
    case 5:
        // The fade begun in step 4 must be over before the turn camera takes the view.
        if (app != nullptr && app->getFadeBusy() != 0) {
            return;
        }
        setBattleCamera();
        // This also puts the step back to 0, so a later chain starts from its first step.
        enterState(2);
        return;
    default:
        return;
    }
}
