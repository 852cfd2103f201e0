// The field's step: one of the map-change, battle, calendar, normal and
// transition modes, then the common tail (not on the step that carries out
// a map change or a battle's end).
#include <cstring>

#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/field/field_state_flags.h"

namespace {

constexpr std::uint16_t kTrapAreaFlags[] = {816, 817, 818, 819, 822, 823, 821, 820};

}  // namespace

int FieldMap::update(float dt) {
    ++m_updates;
    if (app == nullptr) {
        return m_sceneResult;
    }
    const float scaledTime = dt;
    const float cameraTime = dt;
    if (m_titlePending != 0) {
        m_titlePending = 0;
        if (m_heap.titleScreen != nullptr) {
            m_heap.titleScreen->start();
        }
    } else if (m_logoPending != 0) {
        m_logoPending = 0;
        if (m_heap.logoScreen != nullptr) {
            m_heap.logoScreen->start();
        }
    }
    cameraMngr.takeSnapshot();

    BattleProc* battle = m_heap.battle;
    if (app->isMapChangeRequested()) {
        noteStep("storePreviousPositions");
        noteStep("updateFreeRoam");
        noteStep("updateCamera");
        noteStep("updateMap");
        const bool bgmSettled = app->m_waitForBgm == 0 || !app->isBgmStopping();
        const bool countdownDone = app->m_mapChangeCountdown == 0;
        if (app->m_mapChangeCountdown > 0) {
            --app->m_mapChangeCountdown;
        }
        const bool fadeSettled = app->getFadeChannels().state[0] != 1;
        if (bgmSettled && countdownDone && fadeSettled) {
            app->m_waitForBgm = 0;
            if (m_pendingBattle == -1) {
                (void)exitField(false);
                (void)initField();
            } else if (mapNameChanges()) {
                (void)exitField(false);
                (void)startPendingBattle();
            } else {
                (void)startPendingBattle();
            }
            return m_sceneResult;
        }
    } else if (battle != nullptr && battle->isActive()) {
        noteStep("storePreviousPositions");
        m_battleResult = battle->update(dt);
        if (m_battleResult != 1) {
            noteStep("endBattle");
            m_returningFromBattle = m_battleResult == 13 ? 0 : 1;
            const char* back = m_battleResult == 13 ? "title" : app->getCurrentMapName();
            char map[8] = {};
            std::memcpy(map, back, std::strlen(back) < sizeof map ? std::strlen(back) : sizeof map - 1);
            (void)app->requestMapChange(map, nullptr, m_mapChangeFade, false, false);
            return m_sceneResult;
        }
        noteStep("updateMap");
    } else if (m_calendarActive) {
        noteStep("updateCalendar");
    } else if (m_pendingBattle == -1) {
        if (m_heap.logoScreen != nullptr) {
            m_heap.logoScreen->update(dt);
        } else if (m_heap.titleScreen != nullptr) {
            m_heap.titleScreen->update(dt);
        }
        for (const std::uint16_t flag : kTrapAreaFlags) {
            app->resetFlag(flag);
        }
        noteStep("storePreviousPositions");
        noteStep("updatePlayerControl");
        FieldMenuBase* menus[] = {m_heap.noteMenu, m_heap.pauseMenu, m_heap.helpMenu, m_heap.shopMenu,
                                  m_heap.horseMenu};
        for (FieldMenuBase* menu : menus) {
            if (menu != nullptr) {
                menu->update(dt);
            }
        }
        noteStep("updateFreeRoam");
        noteStep("updateCamera");
        noteStep("updateGimmicks");
        noteStep("updateContacts");
        m_campCloseTimer = m_campCloseTimer > scaledTime ? m_campCloseTimer - scaledTime : 0.0f;
        if (CampMenu* camp = m_heap.campMenu; camp != nullptr) {
            const bool wasOpen = camp->isOpen();
            camp->update(dt);
            if (!app->isMapChangeRequested() && !camp->isOpen() && wasOpen && !m_fieldThreads[0].isRunning()) {
                if (app->checkFlag(818)) {
                    runHook(m_scripts[kMapScript], "FC_TrapAreaMapSetting");
                }
                if (!m_fieldThreads[0].isRunning() && app->checkFlag(859) &&
                    m_scripts[kMapScript].hasFunction("EV_onCampClose")) {
                    (void)startScriptFunction(&m_scripts[kMapScript], &m_fieldThreads[0], "EV_onCampClose", true,
                                              false, false, false);
                }
            }
        }
        if (m_heap.minimap != nullptr) {
            m_heap.minimap->update(dt);
        }
        if (battle != nullptr && battle->isActive()) {
            m_battleResult = battle->update(dt);
        }
        noteStep("updateMap");
    } else {
        m_transitionThread.update(dt);
        if (!m_transitionThread.isRunning()) {
            m_transitionThread.finish();
            (void)app->requestMapChange(app->getCurrentMapName(), nullptr, m_mapChangeFade, false, false);
        }
    }
    (void)cameraTime;

    // The common tail.
    noteStep("updateVisualList");
    noteStep("updateMapTime");
    if (m_autoSaveRequest != 0) {
        m_autoSaveRequest = 0;
        noteStep("requestAutoSave");
    }
    m_justEntered = 0;
    return m_sceneResult;
}

int FieldMap::startPendingBattle() {
    app->clearMapChangePending();
    const CameraParam saved = cameraMngr.getParam();
    cameraMngr.reset(1);
    m_talkTargetId = m_talkingChrId = m_lookPointTarget = 0xFFFF;
    app->getFieldMap()->resetMessageWindows();
    if (mapNameChanges()) {
        char encounterMap[8] = {};
        const std::size_t length = std::strlen(app->getCurrentMapName());
        std::memcpy(encounterMap, app->getCurrentMapName(), length < sizeof encounterMap ? length : sizeof encounterMap - 1);
        app->setCurrentMapName(app->getNextMapName());
        app->setNextMapName("");
        if (LoadMap() == 0) {
            // No battle on a map that is not there: back to the encounter's map.
            frameworkLog(1, "FieldMap::startPendingBattle: the battle map %s could not be loaded\n",
                         app->getCurrentMapName());
            m_pendingBattle = -1;
            m_pendingBattleArgs = 0;
            (void)app->requestMapChange(encounterMap, nullptr, m_mapChangeFade, false, false);
            cameraMngr.getParam() = saved;
            return 0;
        }
        applyMapLighting(true);
        changeTimeType(m_environment.timeType, 0, 1, 0);
        loadMapScript();
        runPreInit();
        runHook(m_scripts[kMapScript], "Init");
    }
    m_eventKind = 0xFFFF;
    m_runningEventId = 0;
    if (m_pendingBattle != -1 && m_heap.battle != nullptr) {
        m_heap.battle->setupBattle(m_pendingBattle, m_pendingBattleArgs);
        m_pendingBattle = -1;
        m_pendingBattleArgs = 0;
    }
    cameraMngr.getParam() = saved;
    if (KX3Script* system = app->getSystemScript(); system != nullptr) {
        runHook(*system, "FC_BATTLE_FADEIN");
    }
    return 0;
}
