// Leaving a field and the scene's exit.
#include <cstring>

#include "engine/rendering/renderer/render_thread.h"
#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/app/kx3_app.h"
#include "game/draw/windows/movie_player.h"
#include "game/field/field_map.h"
#include "game/missions/minimap_work.h"
#include "game/missions/msg_log.h"
#include "game/field/field_screen_effects.h"
#include "game/field/field_map_tables.h"
#include "game/field/field_script_world.h"
#include "game/field/field_widget_camera.h"
#include "game/script/script_world.h"
#include "game/script/timed_sounds.h"

namespace {

template <class T>
void deleteMember(T*& member) {
    delete member;
    member = nullptr;
}

// Closes, then deletes; the close result is returned with the member kept.
template <class T>
int closeMember(T*& member) {
    if (member == nullptr) {
        return 0;
    }
    const int result = member->close();
    if (result != 0) {
        return result;
    }
    deleteMember(member);
    return 0;
}

// The shop's screen goes with the scene: its widgets first, then the menu.
int closeMember(ShopMenu*& member) {
    if (member != nullptr) {
        (void)member->release();
    }
    return closeMember<ShopMenu>(member);
}

// The party menu closes if open, then its widgets and images go.
int closeMember(PartySelectMenu*& member) {
    if (member == nullptr) {
        return 0;
    }
    const int result = member->close();
    if (result != 0) {
        return result;
    }
    member->releaseUi();
    deleteMember(member);
    return 0;
}

}  // namespace

int FieldMap::exitField(bool forceRelease) {
    if (app == nullptr) {
        return 0;
    }
    // In the immediate mode the map goes only under a fully black screen.
    app->getNowLoadingRenderer().waitForCover();
    frameworkLog(2, "exitField(\"%s\") - start: nextMap(\"%s\")\n", app->getCurrentMapName(), app->getNextMapName());
    // Nothing the map owns is freed while the render thread may still draw
    // it: every list kicked before has run once this returns.
    const bool locked = app->renderMutexCreated != 0 && app->renderMutex.lock() == Zizuz::ZE_RESULT_NO_ERROR;
    (void)Zizuz::PRendering::getRenderThread().sync();
    if (locked) {
        (void)app->renderMutex.unlock();
    }
    // The unloads queued so far run now, and none waits while the map goes.
    FAssetLoader* loader = app->getAssetLoader();
    if (loader != nullptr) {
        noteStep("flushAssetUnloads");
        (void)loader->processUnloadRequests(true);
        loader->m_deferUnloads = false;
    }
    // An open message log closes silently.
    if (m_msgLog != nullptr && m_msgLog->isOpen()) {
        m_msgLog->close();
    }
    // The running mini-game goes with the map, without giving the field back.
    app->getMinigameMgr().end(true);
    if (m_heap.titleScreen != nullptr) {
        const int result = m_heap.titleScreen->close();
        if (result != 0) {
            return result;
        }
        deleteMember(m_heap.titleScreen);
    }
    deleteMember(m_heap.startupSequence);
    // A dim the map's scripts left goes with the map, under the change's
    // black: the next map's entry fades that map in, not a dimmed one.
    app->setScreenDim(false, 0.0f);
    m_transitionThread.finish();
    for (ScriptScnThread& thread : m_standaloneThreads) {
        thread.finish();
    }
    m_menuScriptThread.finish();
    finishResultThreads();
    for (ScriptScnThread& thread : m_fieldThreads) {
        thread.finish();
    }
    KX3Script::CheckFunctionWork();
    if (forceRelease || mapNameChanges()) {
        stopScriptEffect();
        stopMapEffects();
        releaseEffectObjects();
        releaseTrapEffects();
        clearTimedSounds();
        if (getMinimapWork() != nullptr) {
            getMinimapWork()->releaseMap();
        }
        if (m_heap.minimap != nullptr) {
            m_heap.minimap->releaseMapData();
        }
        m_scripts[kMapScript].unload();
        ReleaseMap();
        m_lightPtr = nullptr;
        m_mapAssets.reset();
        m_objectLists[6].reset();
        m_environment.colorSets.reset();
        cameraMngr.clearNamedEntries();
    }
    releaseBattlePreloads();
    if (loader != nullptr) {
        loader->m_deferUnloads = true;
    }
    frameworkLog(2, "exitField - end\n");
    return 0;
}

int FieldMap::deleteHeapMembers() {
    int result = 0;
    if ((result = closeMember(m_heap.campMenu)) != 0 || (result = closeMember(m_heap.noteMenu)) != 0 ||
        (result = closeMember(m_heap.pauseMenu)) != 0 || (result = closeMember(m_heap.helpMenu)) != 0 ||
        (result = closeMember(m_heap.shopMenu)) != 0 || (result = closeMember(m_heap.horseMenu)) != 0 ||
        (result = closeMember(m_heap.partySelectMenu)) != 0 || (result = closeMember(m_heap.vardanPartyMenu)) != 0) {
        return result;
    }
    deleteMember(m_heap.partySwitch);
    if (m_heap.mg08SelectMenu != nullptr) {
        (void)m_heap.mg08SelectMenu->forceClose();
    }
    deleteMember(m_heap.mg08SelectMenu);
    if ((result = closeMember(m_heap.extraMenuSet)) != 0) {
        return result;
    }
    if (m_heap.noticePlate != nullptr) {
        m_heap.noticePlate->hide(true);
        m_heap.noticePlate->release();
    }
    deleteMember(m_heap.noticePlate);
    if (m_heap.mapJump != nullptr) {
        m_heap.mapJump->release();
    }
    deleteMember(m_heap.mapJump);
    closeMashWindow();
    if (m_heap.crossStory != nullptr) {
        m_heap.crossStory->releaseEffect();
    }
    if ((result = closeMember(m_heap.crossStory)) != 0 || (result = closeMember(m_heap.route)) != 0 || (result = closeMember(m_heap.titleScreen)) != 0 ||
        (result = closeMember(m_heap.startupSequence)) != 0 || (result = closeMember(m_heap.saveMenu)) != 0 ||
        (result = closeMember(m_heap.scpSaveMenu)) != 0 || (result = closeMember(m_heap.dlcCheckDialog)) != 0) {
        return result;
    }
    if (m_heap.battle != nullptr) {
        setBattleProc(nullptr);
        m_heap.battle->release();
        deleteMember(m_heap.battle);
    }
    return 0;
}

int FieldMap::exitScene() {
    frameworkLog(2, "FieldMap::exitScene()\n");
    FieldWidgetCamera::remove();
    // A movie does not outlive the scene that shows it.
    stopMovie();
    const int result = deleteHeapMembers();
    if (result != 0) {
        return result;
    }
    (void)exitField(true);
    // The effects point back into the slots: both go with the scene.
    stopScreenEffect(m_screenEffects, -1, true);
    releaseActiveMenu();
    releasePlaceWindows();
    clearPlaceOverrides();
    releaseItemExplain();
    deleteFieldUiScript();
    deleteMember(m_heap.minimap);
    deleteMember(m_minimap);
    deleteMember(m_msgLog);
    deleteMember(m_faceTable);
    deleteMember(m_eventTable);
    deleteMember(m_markerTable);
    if (m_heap.highSpeedMode != nullptr) {
        m_heap.highSpeedMode->unloadIcon();
        deleteMember(m_heap.highSpeedMode);
    }
    const ScriptSlot unloaded[] = {kFaceScript,    kCommonScript, kBattleSystemScript, kBattleWindowScript,
                                   kBattleCommandScript, kInfinityScript, kSystem2Script, kSoundScript,
                                   kTalkCommonScript};
    for (const ScriptSlot slot : unloaded) {
        m_scripts[slot].unload();
    }
    freeInstanceBlocks();
    freeLightBlocks();
    if (getFieldMap() == reinterpret_cast<ScriptFieldMap*>(m_scriptWorld)) {
        installFieldScriptWorld(nullptr);
        if (getEventControl() == &m_eventControl) {
            setEventControl(nullptr);
        }
    }
    // The map's objects are gone: their questions go to the application again.
    removeObjectWorld();
    return 0;
}
