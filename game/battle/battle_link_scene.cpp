/*
 * Stages the link cut-scenes: it hides and marks figures, switches the field between its normal
 * and scene view, and sets the camera. openStage and closeStage form a pair, the second taking off
 * the object flags the first put on. Nothing is stored here; the state lives in the objects'
 * flags, in each fighter's savedPos and savedFacing, and in the camera manager and view. The
 * helpers test for a missing app, field map, view or model and then skip that part.
 */
#include "game/battle/battle_link_scene.h"

#include <algorithm>
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_condition_kinds.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_btl_action_title.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "game/script/script_thread.h"

namespace LinkScene {

using Zizuz::Math::Vector3;

namespace {

constexpr float kMinFraming = 6.5f;
constexpr float kMinRushSize = 1.2f;
constexpr std::uint16_t kNoCharacter = 0xFFFF;
constexpr std::uint32_t kFlashEffect = 2014;

// The manager is handed out only while a field map exists, so setFov and the two flag helpers need
// a single null test and do nothing outside a field.
KX3CameraMngr* camera() {
    KX3App* app = getApp();
    return app != nullptr && app->getFieldMap() != nullptr ? app->getCameraMngr() : nullptr;
}

// Null is accepted on purpose: callers pass followers that may not exist, and clearSceneMarks
// passes null for a fighter it wants left alone.
void setObjectFlags(BattleCharWork* c, std::uint32_t bits, bool on) {
    if (c == nullptr || c->chara == nullptr) {
        return;
    }
    if (on) {
        c->chara->setFlags(bits, true);
    } else {
        c->chara->clearFlags(bits, true);
    }
}

void hideSceneObjects(FieldMap& field, bool hide) {
    for (ObjectWork* object : field.getMapObjectList()) {
        // The model option bit alone picks the objects, so closing the stage finds the same set
        // again without a list kept from the opening.
        if (object != nullptr && (object->getModelOption() & kSceneHiddenObject) != 0) {
            if (hide) {
                object->setFlags(kHidden);
            } else {
                object->clearFlags(kHidden);
            }
        }
    }
}

void runSceneFunction(BattleProc& battle, const char* name) {
    if (battle.fieldMap != nullptr) {
        (void)runScriptFunction(&battle.fieldMap->getSceneScript(), name, kNoCharacter);
    }
}

}  // namespace

void keepPlace(BattleCharWork& c) {
    c.savedPos = c.getPosition();
    c.savedFacing = c.facing;
}

// Relies on an earlier keepPlace, or for the facing alone on openStage's refresh. Without a model
// only the direction is restored.
void returnToPlace(BattleCharWork& c, bool applyNow) {
    if (c.chara != nullptr) {
        c.chara->place(c.savedPos, false);
    }
    c.setDirection(c.savedFacing, applyNow);
}

void resetColour(BattleCharWork& c) { c.tint.set(Zizuz::Math::Vector4(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, 0); }

void openStage(BattleProc& battle, const BattleCharList& members, bool burst) {
    // closeStage touches neither of these camera flags; kNoWallSweep is taken off in
    // frameTargetsAfterScene.
    setCameraFlags(KX3CameraMngr::kSmoothingOff | KX3CameraMngr::kNoWallSweep);
    if (battle.view != nullptr) {
        battle.view->setMode(13);
        // The rush leaves showingScene at whatever value it had.
        battle.view->showingScene = burst ? 1 : battle.view->showingScene;
    }
    if (battle.fieldMap != nullptr) {
        battle.fieldMap->setSceneColor(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    }
    // The order is view, scene function, display; closeStage runs its three counterparts in the
    // same order.
    battle.enterSceneView();
    runSceneFunction(battle, "AniBtlLinkRushStart");
    battle.setFieldDisplayOff();
    for (BattleCharWork* c : battle.chars) {
        // Fighters found by this lookup take no part in the stage. closeStage and clearSceneMarks
        // make the same test, so flags are removed only from fighters that could have received
        // them here.
        if (battle.findCharInLists(c, false, true, true)) {
            continue;
        }
        setObjectFlags(c, kParticipant | kNoPush, true);
        // The follower is marked but not hidden, which is why closeStage clears only these two
        // bits from it.
        setObjectFlags(c->follower, kParticipant | kNoPush, true);
        if (!members.contains(c)) {
            setObjectFlags(c, kHidden, true);
            if (!burst) {
                // Members are left out so that a place kept for them before the scene is not
                // overwritten.
                c->savedFacing = c->facing;
            }
        }
    }
    // The loop above hid only the outsiders, so the burst needs this second pass to hide its own
    // members.
    if (burst) {
        for (BattleCharWork* m : members) {
            setObjectFlags(m, kHidden, true);
        }
    }
    if (battle.fieldMap != nullptr) {
        hideSceneObjects(*battle.fieldMap, true);
    }
}

void closeStage(BattleProc& battle, bool burst) {
    for (BattleCharWork* c : battle.chars) {
        // After a burst a fighter in task 3 keeps all its flags, kHidden included, and so does its
        // follower.
        if ((burst && c->taskId == 3) || battle.findCharInLists(c, false, true, true)) {
            continue;
        }
        setObjectFlags(c, kNoPush | kParticipant | kHidden, false);
        setObjectFlags(c->follower, kParticipant | kNoPush, false);
    }
    if (battle.fieldMap != nullptr) {
        hideSceneObjects(*battle.fieldMap, false);
    }
    // This walk has no exceptions: fighters skipped by the flag loop get their followers placed
    // too.
    for (BattleCharWork* c : battle.chars) {
        c->placeFollower();
    }
    if (battle.fieldMap != nullptr) {
        battle.fieldMap->setSceneColor(Vector3(1.0f, 1.0f, 1.0f), 0.0f, 0);
    }
    battle.leaveSceneView();
    runSceneFunction(battle, "AniBtlLinkRushEnd");
    battle.restoreFieldDisplay();
}

void frameTargetsAfterScene(BattleProc& battle, const BattleCharWork& actor) {
    const Vector3 centre = battle.battleMap.toWorld(Vector3(0.0f, 0.0f, 0.0f));
    float reach = 0.0f;
    if (actor.magicWork != nullptr) {
        for (const BattleCharWork* t : actor.magicWork->targets) {
            const bool vanished =
                t->magicWork != nullptr && (t->magicWork->getConditionFlags(false) & COND_VANISH) != 0;
            // A vanished fighter is measured from storedPos instead of its model's current
            // position.
            const Vector3 at = vanished ? t->storedPos : t->getPosition();
            const float dx = at.getX() - centre.getX();
            const float dz = at.getZ() - centre.getZ();
            // Reach is the flat distance from the centre plus the target's radius, height ignored.
            // A target 3 and 4 units off with radius 1 gives 5 + 1 = 6.
            reach = std::max(reach, std::sqrt(dx * dx + dz * dz) + t->getRadius());
        }
    }
    if (battle.view != nullptr) {
        battle.view->setMode(13);
        battle.view->setLookAt(centre, 0.0f, 0);
        // A reach of 6 gives a distance of 4 + 12 = 16. With no targets the reach is 0 and the
        // formula's 4 is raised to 6.5; the minimum holds up to a reach of 1.25.
        battle.view->moveDistance(std::max(kMinFraming, 4.0f + 2.0f * reach), 0.0f, 0);
    }
    setFov(40.0f, 0.0f);
    clearCameraFlags(KX3CameraMngr::kNoWallSweep);
}

void setCamera(BattleProc& battle, const Vector3& angles, const Vector3& lookAt, float distance, float fovDegrees) {
    if (battle.view != nullptr) {
        battle.view->setAngles(angles.getX(), angles.getY(), angles.getZ(), 0.0f, 0);
        battle.view->setLookAt(lookAt, 0.0f, 0);
        battle.view->moveDistance(distance, 0.0f, 0);
    }
    // The field of view belongs to the camera manager, so it is set even when the battle has no
    // view.
    setFov(fovDegrees, 0.0f);
}

void setFov(float fovDegrees, float time) {
    if (KX3CameraMngr* c = camera()) {
        // Callers give degrees while changeFov is handed radians: 40 becomes about 0.698.
        c->changeFov(radians(fovDegrees), time, 0);
    }
}

void setCameraFlags(std::uint32_t bits) {
    if (KX3CameraMngr* c = camera()) {
        c->setFlags(bits);
    }
}

void clearCameraFlags(std::uint32_t bits) {
    if (KX3CameraMngr* c = camera()) {
        c->clearFlags(bits);
    }
}

void playEffect(std::uint32_t id, const Vector3& at, float yaw) {
    if (KX3App* app = getApp()) {
        const Zizuz::Math::Matrix4 turn = Zizuz::Math::Matrix4::rotationY(yaw);
        (void)app->getEffectMgr().playEffectById(id, nullptr, &at, &turn, nullptr, nullptr, nullptr, nullptr, 0, 0.0f);
    }
}

void stopEffect(std::uint32_t id) {
    if (KX3App* app = getApp()) {
        app->getEffectMgr().stopEffectById(id, false);
    }
}

void playSound(std::uint16_t id) {
    if (KX3App* app = getApp()) {
        (void)app->playSe(id, 1.0f);
    }
}

BattleCharWork* linkPartner(const BattleCharWork& c) {
    return c.battle != nullptr && c.battle->linkMgr != nullptr ? c.battle->linkMgr->getLinkPartner(&c, true) : nullptr;
}

void playFlash() {
    if (KX3App* app = getApp()) {
        (void)app->getEffectMgr().playEffect2DById(kFlashEffect, 960.0f, 270.0f, 0.0f, 1.0f, 0);
    }
}

// Lighter than closeStage: kNoPush stays on, and followers, map objects and the view are not
// touched.
void clearSceneMarks(BattleProc& battle) {
    for (BattleCharWork* o : battle.chars) {
        setObjectFlags(battle.findCharInLists(o, false, true, true) ? nullptr : o, kParticipant | kHidden, false);
    }
}

void showTitle(BattleProc& battle, const BattleCharWork& c) {
    const BattleActionRow* row = c.aiWork != nullptr ? c.aiWork->current : nullptr;
    if (battle.actionTitle != nullptr && row != nullptr) {
        // The cast is unchecked, so actionTitle must really point to a UIBtlActionTitle. Without a
        // current action the title keeps its old text.
        static_cast<UIBtlActionTitle*>(battle.actionTitle)->setTitle(row->data.name.c_str());
    }
}

const char* actionFunction(const BattleCharWork& c) {
    const BattleActionRow* row = c.aiWork != nullptr ? c.aiWork->current : nullptr;
    // An empty name is turned into null, so callers have one case to test. The pointer belongs to
    // the row's string and is valid only as long as that is unchanged.
    return row != nullptr && !row->aniName.empty() ? row->aniName.c_str() : nullptr;
}

float rushSize(const BattleCharWork& c) {
    if (c.chara == nullptr) {
        return kMinRushSize;
    }
    const Vector3 size = c.chara->getBounds().m_size;
    const Vector3 scale = c.chara->getScale();
    // Each extent is scaled on its own axis before comparing: a size of 1, 2, 0.5 at scale 1.5
    // gives 1.5, 3, 0.75, so the result is 3.
    const float largest = std::max({size.getX() * scale.getX(), size.getY() * scale.getY(), size.getZ() * scale.getZ()});
    return std::max(largest, kMinRushSize);
}

}  // namespace LinkScene
