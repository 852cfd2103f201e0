// The field's step: one of the map-change, battle, calendar, normal and
// transition modes, then the common tail (not on the step that carries out
// a map change or a battle's end).
#include <cmath>
#include <cstring>

#include "engine/core/angles.h"
#include "framework/core/text_helpers.h"
#include "framework/sound/sound_base.h"
#include "game/app/active_voice_manager.h"
#include "game/app/kx3_app.h"
#include "game/battle/link/like_lv_mgr.h"
#include "game/field/field_constants.h"
#include "game/field/field_map.h"
#include "game/field/field_widget_camera.h"
#include "game/missions/msg_log.h"
#include "game/modes/infinity/infinity.h"
#include "game/field/field_state_flags.h"
#include "game/script/timed_sounds.h"
#include "game/title/chara_viewer.h"

using Zizuz::Math::kDegreesToRadians;

// Splits one step's dt into the clocks the modes run on. scaledTime takes both factors, cameraTime
// only those the application lets the camera follow. With dt 0.02, speed 2 and slow motion 0.5,
// scaledTime is 0.02, while cameraTime is 0.04 if the camera follows the speed alone. Without an
// application the clocks all equal dt.
FieldMap::FrameTimes FieldMap::deriveFrameTimes(float dt) const {
    FrameTimes times{dt, dt, dt};
    if (app == nullptr) {
        return times;
    }
    const float speed = app->getGameSpeed();
    const float slow = app->getSlowMotionFactor();
    times.scaledTime = speed * dt * slow;
    times.cameraTime = dt;
    if (app->cameraFollowsSpeed()) {
        times.cameraTime *= speed;
    }
    if (app->cameraFollowsSlowMotion()) {
        times.cameraTime *= slow;
    }
    return times;
}

namespace {

// A stream changes while a new piece waits for it or its piece fades out to
// stop; without a sound layer the application's stop byte tells.
bool isBgmChanging(KX3App& app) {
    FSoundBase* sound = app.getSoundManager();
    if (sound == nullptr) {
        return app.isBgmStopping();
    }
    // One stream that is pending or in state 2 is enough to count as changing, so both must have
    // settled before a waiting map change goes on.
    for (std::uint32_t stream = 0; stream < 2; ++stream) {
        if (sound->isBgmPending(stream) || sound->getBgmState(stream, nullptr) == 2) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Tells whether a requested change may go ahead and uses up one step of the countdown, so a second
// call in the same step would shorten the wait. The countdown is tested before it is lowered: a
// value of 2 refuses two calls and lets the third pass. It goes on falling while the music or the
// fade still holds the change back.
bool FieldMap::mayChangeMapNow() {
    const bool bgmSettled = app->m_waitForBgm == 0 || !isBgmChanging(*app);
    const bool countdownDone = app->m_mapChangeCountdown == 0;
    if (app->m_mapChangeCountdown > 0) {
        --app->m_mapChangeCountdown;
    }
    const bool fadeSettled = app->getFadeChannels().state[0] != 1;
    return bgmSettled && countdownDone && fadeSettled;
}

// Takes one of three ways. With no battle pending the field is left and set up anew. With a battle
// on another map the field is left and startPendingBattle() loads that map. With a battle on this
// map the field stays loaded, and just the popup, the minimap and the vehicle are put away first.
void FieldMap::carryOutMapChange() {
    app->m_waitForBgm = 0;
    if (m_pendingBattle == -1) {
        (void)exitField(false);
        (void)initField();
    } else if (mapNameChanges()) {
        (void)exitField(false);
        (void)startPendingBattle();
    } else {
        // The battle is fought where the field stands.
        m_actionPopup.close(0.0f);
        if (m_heap.minimap != nullptr) {
            m_heap.minimap->hide();
        }
        dismountVehicle(true);
        (void)startPendingBattle();
    }
}

// Runs one mode per call, and the order of the tests decides which: a requested map change takes
// the step even while a battle is active. The early returns matter, as they keep the tail from
// running right after the field or battle was replaced.
int FieldMap::update(float dt) {
    ++m_updates;
    if (app == nullptr) {
        return m_sceneResult;
    }
    app->advanceSpeedFactors(dt);
    const FrameTimes times = deriveFrameTimes(dt);
    const float scaledTime = times.scaledTime;
    const float cameraTime = times.cameraTime;
    // If both are pending, the title screen starts now and the logo's request stays set for the
    // next update.
    if (m_titlePending != 0) {
        m_titlePending = 0;
        if (m_heap.titleScreen != nullptr) {
            m_heap.titleScreen->start();
        }
    } else if (m_logoPending != 0) {
        m_logoPending = 0;
        if (m_heap.startupSequence != nullptr) {
            m_heap.startupSequence->start();
        }
    }
    app->advanceCharacterPlayTimers(dt);
    cameraMngr.beginFrame();
    m_playerControl.tickInputLock(dt);
    // A closing face window is let go at its next update.
    m_faceWindows.update(dt);

    BattleProcBase* battle = m_heap.battle;
    if (app->isMapChangeRequested()) {
        // The scene keeps moving while the change waits for the music, the countdown and the fade.
        // Player control and the menus' updates are left to normal mode.
        storePreviousPositions();
        updateFreeRoam(scaledTime);
        updateMayaScenes(scaledTime);
        updateCamera(cameraTime);
        if (m_heap.minimap != nullptr) {
            m_heap.minimap->update(dt);
        }
        stepMinimap(dt, false);
        updateMap(scaledTime);
        updateBikeEngineSound(dt, 0);
        if (mayChangeMapNow()) {
            carryOutMapChange();
            return m_sceneResult;
        }
    } else if (battle != nullptr && battle->isActive()) {
        storePreviousPositions();
        // The battle draws through a camera of its own: the field's is not
        // the widgets' while it runs.
        FieldWidgetCamera::remove();
        m_battleResult = battle->update(dt);
        // Only the result 1 keeps the battle going; any other value ends it on this same step.
        if (m_battleResult != 1) {
            endBattle();
            return m_sceneResult;
        }
        if (m_heap.minimap != nullptr) {
            m_heap.minimap->update(dt);
        }
        stepMinimap(dt, true);
        updateMap(scaledTime);
        if (m_heap.pauseMenu != nullptr) {
            m_heap.pauseMenu->update(dt);
        }
    } else if (m_calendar.isActive()) {
        m_calendar.update(scaledTime);
    } else if (m_pendingBattle == -1) {
        updateNormalMode(dt, scaledTime, cameraTime);
    } else {
        // A battle is pending but its map change has not been requested yet. Once the thread has
        // run out the request is made here, and m_pendingBattle stays set so that
        // carryOutMapChange() takes a battle path later.
        m_transitionThread.update(dt);
        if (!m_transitionThread.isRunning()) {
            m_transitionThread.finish();
            // The battle map of the first encounter set, or this map.
            const char* first = m_encounterSets[0].map;
            // A name shorter than three characters counts as no battle map, and the current map is
            // used. The copy below takes at most seven characters, so the zeroed last byte of next
            // still ends the text.
            const char* map = std::strlen(first) >= 3 ? first : app->getCurrentMapName();
            char next[8] = {};
            std::memcpy(next, map, strnlen(map, sizeof next - 1));
            (void)app->requestMapChange(next, nullptr, m_mapChangeFade, false, false);
        }
    }
    // The endless dungeon's floor: its trap colours and the exit's sighting.
    if (Infinity* mode = app->getInfinity()) {
        mode->updateTrapColour(dt);
        mode->checkGoalSighted();
    }
    runCommonTail(dt, scaledTime);
    return m_sceneResult;
}

// A map change or battle that begins on the way does not cut this step short, so later parts test
// for it themselves where it matters, as the camp menu and the battle do below.
void FieldMap::updateNormalMode(float dt, float scaledTime, float cameraTime) {
    if (m_heap.startupSequence != nullptr) {
        m_heap.startupSequence->update(dt);
    } else if (m_heap.titleScreen != nullptr) {
        m_heap.titleScreen->update(dt);
    }
    // Cleared at the start of the step, so past this point a flag is set only if something later
    // in the step sets it again.
    for (const std::uint16_t flag : kTrapAreaFlags) {
        app->resetFlag(flag);
    }
    storePreviousPositions();
    updatePlayerControl(scaledTime);
    (void)mountVehicle(false, false);
    if (m_heap.scpSaveMenu != nullptr && m_heap.scpSaveMenu->isOpen()) {
        m_heap.scpSaveMenu->update(dt);
    }
    if (m_heap.mashWindow != nullptr) {
        m_heap.mashWindow->update(dt);
    }
    if (m_msgLog != nullptr) {
        m_msgLog->update(dt);
    }
    if (LikeLvMgr* likes = app->getLikeLvMgr()) {
        likes->update(dt);
    }
    FieldMenuBase* menus[] = {m_heap.noteMenu, m_heap.pauseMenu, m_heap.helpMenu, m_heap.shopMenu, m_heap.horseMenu};
    for (FieldMenuBase* menu : menus) {
        if (menu != nullptr) {
            menu->update(dt);
        }
    }
    // The hand-offs come after the menus' own updates, so they see whether their owner is still
    // open after this step.
    if (m_heap.helpMenu != nullptr) {
        stepDeckMenuHandOff(m_heap.helpMenu, m_heap.helpMenu->m_deckMenu);
    }
    if (m_heap.noteMenu != nullptr) {
        stepDeckMenuHandOff(m_heap.noteMenu, m_heap.noteMenu->m_deckMenu);
    }
    updateFreeRoam(scaledTime);
    app->getMinigameMgr().stepField(scaledTime);
    updateMayaScenes(scaledTime);
    updateCamera(cameraTime);
    updateFieldCharacters(scaledTime);
    updateGimmicks();
    updateTreasureSearch();
    updateFieldStatus(dt);
    updateContacts(scaledTime);

    // Both timers stop at exactly 0 and never go below it. The first follows the game's speed and
    // slow motion, the second runs on the plain dt.
    m_campCloseTimer = m_campCloseTimer > scaledTime ? m_campCloseTimer - scaledTime : 0.0f;
    m_menuCloseDelay = m_menuCloseDelay > dt ? m_menuCloseDelay - dt : 0.0f;
    if (CampMenu* camp = m_heap.campMenu; camp != nullptr) {
        // Taken before the update, so that the test below holds only on the step in which the menu
        // closes.
        const bool wasOpen = camp->isOpen();
        camp->update(dt);
        if (!app->isMapChangeRequested() && !camp->isOpen() && wasOpen && !m_fieldThreads[0].isRunning()) {
            if (app->checkFlag(818)) {
                runHook(m_scripts[kMapScript], "FC_TrapAreaMapSetting");
            }
            // The thread is tested again because the hook just above may have started it, and the
            // script function must not replace what runs there.
            if (!m_fieldThreads[0].isRunning() && app->checkFlag(859) &&
                m_scripts[kMapScript].hasFunction("EV_onCampClose")) {
                (void)startScriptFunction(&m_scripts[kMapScript], &m_fieldThreads[0], "EV_onCampClose", true, false,
                                          false, false);
            }
        }
        // This holds on every step with the camp menu closed and 0.4 or less on the timer, also at
        // 0, so finishCampChatter() is called repeatedly.
        if (!camp->isOpen() && m_campCloseTimer <= 0.4f) {
            finishCampChatter(*camp);
        }
    }
    if (m_heap.minimap != nullptr) {
        m_heap.minimap->update(dt);
    }
    stepMinimap(dt, false);
    // Unlike the menus above, these are updated only while open, so nothing they do in update()
    // can run while they are closed.
    FieldMenuBase* openOnly[] = {m_heap.partySelectMenu, m_heap.vardanPartyMenu};
    for (FieldMenuBase* menu : openOnly) {
        if (menu != nullptr && menu->isOpen()) {
            menu->update(dt);
        }
    }
    if (m_heap.partySwitch != nullptr && m_heap.partySwitch->m_state == 1) {
        m_heap.partySwitch->update(m_fieldThreads[0].isRunning());
    }
    if (m_heap.mg08SelectMenu != nullptr && m_heap.mg08SelectMenu->isOpen()) {
        m_heap.mg08SelectMenu->update(dt);
    }
    // The menu screens' hooks run while their screens are up.
    m_menuScriptThread.update(dt);
    if (m_heap.extraMenuSet != nullptr) {
        m_heap.extraMenuSet->update(dt);
    }
    if (m_heap.noticePlate != nullptr) {
        m_heap.noticePlate->update(dt);
    }
    if (m_heap.mapJump != nullptr) {
        m_heap.mapJump->update(dt);
    }
    if (m_heap.route != nullptr) {
        m_heap.route->update(dt);
    }
    if (m_heap.crossStory != nullptr) {
        m_heap.crossStory->update(dt);
    }
    // This test and the next read the battle's state afresh: an idle battle steps its field
    // clones, and one that has become active gets a full update instead.
    if (BattleProcBase* battle = m_heap.battle; battle != nullptr && !battle->isActive()) {
        battle->updateFieldClones(dt);
    }
    // A battle that a step above started runs its first update now.
    if (BattleProcBase* battle = m_heap.battle; battle != nullptr && battle->isActive()) {
        FieldWidgetCamera::remove();
        // The result is just stored here. The step goes on to the map and the tail, and
        // endBattle() is left to the battle mode of a later update.
        m_battleResult = battle->update(dt);
    }
    // Missions whose conditions changed open, clear or complete.
    app->getMissionTracker().update(false);
    app->updateMissionNotices(dt, &m_noticeLog, getHudRoot() != nullptr);
    updateMap(scaledTime);
    updateBikeEngineSound(dt, 0);
}

void FieldMap::runCommonTail(float dt, float scaledTime) {
    noteStep("commonTail");
    app->updateVisualList(dt);
    app->updateNameVisuals(scaledTime);
    app->advanceEasedColours(scaledTime);
    m_screenFade.update(dt);
    app->updateFieldTimers(dt, scaledTime);
    app->updateScreenFades(dt);
    if (ActiveVoiceManager* chatter = app->getActiveVoiceManager(); chatter != nullptr) {
        chatter->update(dt);
    }
    updateMapTime(scaledTime);
    updateWind();
    updateTimedSounds(dt);
    updatePickupFlights(scaledTime);
    if (m_charaViewer != nullptr) {
        m_charaViewer->update(dt);
    }
    if (m_commuEvent != nullptr) {
        m_commuEvent->update(dt);
    }
    // The request is cleared before the conditions are tested, so one that is blocked by a state
    // flag, a running event thread or a battle is dropped and not tried again later.
    if (m_autoSaveRequest != 0) {
        m_autoSaveRequest = 0;
        const bool battleOn = m_pendingBattle != -1 || (m_heap.battle != nullptr && m_heap.battle->isActive());
        const std::uint32_t blocking = StateFlag::kNoAutoSave.mask | StateFlag::kEventContinues.mask;
        if ((app->getStateFlags() & blocking) == 0 && !m_fieldThreads[0].isRunning() && !battleOn) {
            requestAutoSave();
        }
    }
    // Cleared last, so the whole step could still see it. A step that returns early does not get
    // here and leaves the value for the next one.
    m_justEntered = 0;
}

void FieldMap::updateWind() {
    // +Z turned about the vertical axis by (360 - direction) degrees, at the
    // length the renderer's wind takes; no wind while a menu covers the field.
    const float turn = (360.0f - m_environment.windDir.current) * kDegreesToRadians;
    // A direction of 0 gives a turn of 360 degrees and points along +Z; a direction of 90 gives
    // 270 degrees, which points along -X with a length of 100000.
    m_windVector[0] = std::sin(turn) * 100000.0f;
    m_windVector[1] = 0.0f;
    m_windVector[2] = std::cos(turn) * 100000.0f;
    const bool covered = (m_heap.campMenu != nullptr && m_heap.campMenu->isOpen()) ||
                         (m_heap.shopMenu != nullptr && m_heap.shopMenu->isOpen()) ||
                         (m_heap.horseMenu != nullptr && m_heap.horseMenu->isOpen());
    // The strength sits apart in the fourth component, so the direction stays valid while a menu
    // holds the wind at zero.
    m_windVector[3] = covered ? 0.0f : m_environment.windPower.current;
}

// Raises the counter m_autoSaveRequests, not the similarly named m_autoSaveRequest byte that the
// tail reads, so a call does not ask for another pass.
void FieldMap::requestAutoSave() {
    noteStep("requestAutoSave");
    ++m_autoSaveRequests;
}

// Turns the field over to the pending battle, on this map or on a newly loaded one. Returns 0 on
// success and on a failed load alike, so the caller cannot tell them apart by the result.
int FieldMap::startPendingBattle() {
    app->clearMapChangePending();
    // Speed filter and slow motion go back to 1 with a time of 0, while the camera keeps its
    // present choice of following each.
    app->setFilterLerp(1.0f, app->cameraFollowsSpeed(), 0.0f, 0);
    app->setSlowMotion(1.0f, app->cameraFollowsSlowMotion(), 0.0f, 0);
    // A copy, taken because reset() and the map's set-up may change the camera's parameters; both
    // ways out of this method put it back.
    const CameraParam saved = cameraMngr.getParam();
    cameraMngr.reset();
    m_talkTargetId = m_talkingChrId = m_lookPointTarget = 0xFFFF;
    app->getFieldMap()->resetMessageWindows();
    // Must be worked out before the map names are exchanged below, as the answer is needed again
    // further down.
    const bool changes = mapNameChanges();
    if (changes) {
        char encounterMap[8] = {};
        std::memcpy(encounterMap, app->getCurrentMapName(), strnlen(app->getCurrentMapName(), sizeof encounterMap - 1));
        app->setCurrentMapName(app->getNextMapName());
        app->setNextMapName("");
        if (LoadMap() == 0) {
            // No battle on a map that is not there: back to the encounter's map.
            frameworkLog(1, "FieldMap::startPendingBattle: the battle map %s could not be loaded\n",
                         app->getCurrentMapName());
            // The battle is given up before the request is made, so carryOutMapChange() finds -1
            // and sets up the encounter's map as an ordinary field.
            m_pendingBattle = -1;
            m_pendingBattleArgs = 0;
            (void)app->requestMapChange(encounterMap, nullptr, m_mapChangeFade, false, false);
            cameraMngr.getParam() = saved;
            return 0;
        }
        m_footsteps.loadForMap();
        loadEffectObjectFiles();
        applyMapLighting(true);
        startMapEffects();
        changeTimeType(m_environment.timeType, 0, 1, 0);
        resetCamera();
        // The script has to be loaded before its pre-init and init can run, in that order.
        loadMapScript();
        runPreInit();
        runInit();
    }
    // On the same map nothing was reloaded, so the current wind is set back to the map's own
    // values.
    if (!changes) {
        m_environment.windDir.current = m_environment.windDir.map;
        m_environment.windPower.current = m_environment.windPower.map;
    }
    if (m_runningEventId != 0 || changes) {
        runReinit();
    }
    parkFieldCharacters();
    // The battle takes the screen: no place names and no HUD over it (the
    // HUD comes back with the map the battle returns to).
    hidePlaceWindows(0.2f);
    hideFieldHud(0.0f, 0xFF);
    m_eventKind = 0xFFFF;
    m_runningEventId = 0;
    if (m_pendingBattle != -1 && m_heap.battle != nullptr) {
        m_heap.battle->setupBattle(m_pendingBattleKind, m_pendingBattleArgs);
        // Cleared only after setupBattle() has received the kind and arguments; from here on
        // update() no longer sees a pending battle.
        m_pendingBattle = -1;
        m_pendingBattleArgs = 0;
    }
    cameraMngr.getParam() = saved;
    if (KX3Script* system = app->getSystemScript(); system != nullptr) {
        runHook(*system, "FC_BATTLE_FADEIN");
    }
    return 0;
}

// Steps one menu's request for the deck menu: kAsked waits for its turn, kWaiting lasts while the
// deck menu is open, and kNone ends it. Called for two owners that share the one deck menu.
void FieldMap::stepDeckMenuHandOff(const FieldMenuBase* owner, DeckMenuHandOff& handOff) {
    Mg08SelectMenu* deck = m_heap.mg08SelectMenu;
    if (!handOff.isBusy()) {
        return;
    }
    if (deck == nullptr || owner == nullptr || !owner->isOpen()) {
        // No deck menu on this field, or its asker has gone.
        handOff.step = DeckMenuHandOff::kNone;
        return;
    }
    if (handOff.step == DeckMenuHandOff::kAsked) {
        // Fade channel 2 must be out of states 1 and 2 and the deck menu closed, which also keeps
        // one owner from taking it while the other uses it.
        if (app->isFadeState(2, 1) || app->isFadeState(2, 2) || deck->isOpen()) {
            return;
        }
        app->fadeIn(2, 0, 0.2f, 1.0f);
        // The mode is set before open(), so the menu opens knowing it.
        deck->mode = Mg08SelectMenu::kEdit;
        deck->open();
        handOff.step = DeckMenuHandOff::kWaiting;
    } else if (!deck->isOpen()) {
        handOff.step = DeckMenuHandOff::kNone;
    }
}
