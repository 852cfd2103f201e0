// The in-battle scene view: the map's lighting, fog, time of day and clips
// replaced by a scene's fixed look while a link rush, a burst or a scripted
// scene plays, and given back afterwards; the two display bits of the field
// and the turn camera's mode for the battle script.
#include "game/app/kx3_app.h"
#include "game/battle/battle_afterimage.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_view.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"

namespace {

// A work value above the 512 the game data keeps: reading it gives 0 and
// writing it changes nothing, which the scene view keeps as it is.
constexpr std::uint32_t kSceneWork = 1678;
constexpr std::int32_t kSceneTimeType = 103;
constexpr std::uint32_t kDisplayBits[] = {0x2u, 0x10u};
constexpr std::uint32_t kTurnLeftBit = 0x2u;
constexpr std::uint32_t kNoTurnFacingFlag = 128;

// Sets the same option on each of the map's objects, passing over empty entries: 1 on entering the
// scene view, 0 on leaving it.
void setMapObjectOption(FieldMap& field, std::uint8_t value) {
    for (ObjectWork* object : field.getMapObjectList()) {
        if (object != nullptr) {
            object->setOption1(value);
        }
    }
}

}  // namespace

void BattleProc::enterSceneView() {
    KX3App* app = getApp();
    // Entering again without leaving sets the scene's look once more but takes no new backup. A
    // second backup would hold the scene's own values, and leaveSceneView would then give those
    // back instead of the map's.
    const bool firstEnter = sceneViewEntered == 0;
    if (firstEnter) {
        sceneViewWork = app != nullptr ? app->getWork(kSceneWork) : 0;
    }
    if (fieldMap != nullptr) {
        if (firstEnter) {
            fieldMap->backUpSceneView();
        }
        FieldMap::SceneViewValues scene;
        scene.timeType = 0;
        scene.environment.reset();
        scene.nearClip = 0.4f;
        scene.farClip = 1000.0f;
        scene.dofRange = 50.0f;
        scene.dofRatio = 1.0f;
        scene.sceneFlag = 1;
        fieldMap->setSceneViewValues(scene);
        fieldMap->changeTimeType(kSceneTimeType, 1, 0, 1);
        setMapObjectOption(*fieldMap, 1);
        fieldMap->setFootPlacement(false);
    }
    // Set even without a field map, so that the work value saved above is not read again by the
    // next enter.
    sceneViewEntered = 1;
    if (app != nullptr) {
        app->setWork(kSceneWork, 0);
    }
    if (mapGimmick != nullptr) {
        mapGimmick->setVisible(false);
    }
}

// Needs an enterSceneView before it: sceneViewEntered is not tested here, and the backup is given
// back as it stands.
void BattleProc::leaveSceneView() {
    KX3App* app = getApp();
    if (fieldMap != nullptr) {
        fieldMap->restoreSceneView();
        // The backup is still read after restoreSceneView, here for the time type and below for
        // the clips, so restoring must not empty it.
        fieldMap->changeTimeType(fieldMap->getSceneViewBackup().timeType, 1, 0, 1);
        setMapObjectOption(*fieldMap, 0);
    }
    if (app != nullptr) {
        app->setWork(kSceneWork, sceneViewWork);
        // The clips come from the map's backup, so without a map the camera is not looked up at
        // all.
        if (KX3CameraMngr* camera = fieldMap != nullptr ? app->getCameraMngr() : nullptr) {
            camera->setNearClip(fieldMap->getSceneViewBackup().nearClip);
            camera->setFarClip(fieldMap->getSceneViewBackup().farClip);
        }
    }
    // Lets the next enterSceneView take a fresh backup.
    sceneViewEntered = 0;
    if (mapGimmick != nullptr) {
        mapGimmick->setVisible(true);
    }
    if (fieldMap != nullptr) {
        // In the infinity mode the colour hook is looked for in the dungeon script, which may be
        // null; otherwise in the scene script, which the map holds itself.
        KX3Script* colours = app != nullptr && app->isInfinityActive() ? fieldMap->getDungeonScript()
                                                                        : &fieldMap->getSceneScript();
        if (colours != nullptr) {
            runHook(*colours, "BattleMapColor");
        }
        fieldMap->setFootPlacement(true);
    }
}

void BattleProc::setFieldDisplayOff() {
    if (KX3App* app = getApp()) {
        app->setStateFlags(app->getStateFlags() | kDisplayBits[0] | kDisplayBits[1]);
    }
}

void BattleProc::restoreFieldDisplay() {
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    for (std::uint32_t bit : kDisplayBits) {
        // A bit that was already set in startDisplayBits stays as it is: with 0x2 there, only 0x10
        // is cleared.
        if ((startDisplayBits & bit) == 0) {
            app->setStateFlags(app->getStateFlags() & ~bit);
        }
    }
}

// Bit 0x2 of the mode picks the side, and any mode but 0 turns the turn camera on: 1 gives an
// offset of 0.5, 2 and 3 give -0.5, and 0 gives 0.5 with turnCameraMode at 0.
void BattleProc::setTurnCameraMode(std::uint32_t mode) {
    if (view != nullptr) {
        view->sideOffset = (mode & kTurnLeftBit) != 0 ? -0.5f : 0.5f;
        view->refreshMode = 1;
        view->refreshCamera = 1;
        chooseViewMode();
    }
    turnCameraMode = mode != 0 ? 1 : 0;
    for (BattleCharWork* c : partyChars) {
        // The party's slots may be empty, and a fighter may have no model.
        if (c != nullptr && c->chara != nullptr) {
            c->chara->clearFlags(kNoTurnFacingFlag, true);
        }
    }
}

void BattleProc::updateFieldClones(float dt) {
    if (fieldMap != nullptr && fieldMap->m_afterimageMgr != nullptr) {
        fieldMap->m_afterimageMgr->update(dt);
    }
}
