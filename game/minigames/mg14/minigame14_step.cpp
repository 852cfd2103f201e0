// The mech battle's frame: the state's program, the script threads, the
// player, the enemy AI, the characters with their speech, the pause, the
// battle camera's facing and the phase timer.
#include <cmath>

#include "game/app/kx3_app.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/camera_effects/kx3_effect_mgr.h"
#include "game/field/char_work.h"
#include "game/minigames/mg14/mg14_chr.h"
#include "game/minigames/mg14/mg14_controller.h"
#include "game/minigames/mg14/mg14_hud.h"
#include "game/minigames/mg14/mg14_world.h"
#include "game/minigames/mg14/minigame14.h"
#include "game/script/script_thread.h"

namespace {

constexpr std::uint32_t kStartAction = 9;
constexpr std::uint32_t kCameraMovingMask = 191;
constexpr std::uint32_t kLockMarkerEffect = 2200;

}  // namespace

// Gates the enemy AI and the player's control in the same frame. A busy camera or a player in
// taskFinish suspends both, while a missing camera does not.
bool MiniGame14::isBattleRunning() const {
    if (!battleRunning || state != MG14::PLAY) {
        return false;
    }
    if (player != nullptr && player->task == MG14::taskFinish) {
        return false;
    }
    KX3CameraMngr* camera = MG14::currentCamera();
    return camera == nullptr || !camera->isBusy(kCameraMovingMask);
}

void MiniGame14::stepThreads(float dt) {
    KX3App* app = getApp();
    if (resultThread != nullptr) {
        resultThread->update(dt);
    }
    if (stageThread != nullptr) {
        stageThread->update(dt);
    }
    if (helpThread != nullptr) {
        // The help thread runs on the app's own frame time, so a battle dt that differs from it
        // does not change its pace; dt is the fallback without an app.
        helpThread->update(app != nullptr ? app->getFrameTime() : dt);
    }
}

std::int32_t MiniGame14::stepField(float dt) {
    KX3App* app = getApp();
    if (state == MG14::NONE || (app != nullptr && app->m_paused != 0)) {
        return 1;
    }
    // The range test protects the table lookup, and a state without a program is simply passed
    // over. The program runs first, so a state it changes is what the later steps of this frame
    // see.
    if (state >= 0 && state < MG14::kStateCount && programs[state] != nullptr) {
        (this->*programs[state])(dt);
    }
    stepThreads(dt);
    updatePlayer(dt);
    if (isBattleRunning()) {
        for (std::uint32_t n = 0; n < chrCount; ++n) {
            MG14::Chr& c = *chrs[n];
            const std::int32_t aiKind = c.pilot != nullptr ? c.pilot->aiKind : 0;
            // A mech without a pilot has kind 0 and so falls outside 1 to 5, which leaves it
            // without AI.
            if (c.side == MG14::kEnemySide && c.active && c.hp > 0 && !c.dying && !c.damaged &&
                c.chara != nullptr && !c.chara->hasFlags(CharWork::kFlagInactive) && aiKind >= 1 && aiKind <= 5) {
                c.ai.update(dt);
            }
        }
    }
    // Runs outside the battle test above, so characters keep updating while the battle is
    // suspended.
    for (std::uint32_t n = 0; n < chrCount; ++n) {
        MG14::Chr& c = *chrs[n];
        c.update(dt);
        if (c.isAlive()) {
            const bool low = c.hpMax != 0 && c.hp * 100 / c.hpMax < 30;
            (void)c.say(low ? 1 : 0);
        }
    }
    if ((state == MG14::PLAY || state == MG14::PLAY_NEXT) && controller != nullptr &&
        controller->input().padAction(kStartAction, 1, false) && !isBusy()) {
        openPause();
    }
    // The facing is written before the camera steps, so this frame's step works with the new
    // angles.
    stepCameraFacing();
    stepCamera(dt);
    phaseTimer += dt;
    return 1;
}

void MiniGame14::stepCamera(float dt) {
    if (KX3CameraMngr* camera = MG14::currentCamera()) {
        camera->stepFrame(dt, camera->m_aspect);
    }
}

void MiniGame14::stepCameraFacing() {
    KX3CameraMngr* camera = MG14::currentCamera();
    if (camera == nullptr || player == nullptr || player->chara == nullptr ||
        (camera->getFlags() & KX3CameraMngr::kFollowOff) != 0) {
        return;
    }
    // An explicit camera target wins. Otherwise a target is looked up just while the player is
    // turning or busy; with none, the angles stay as they are.
    MG14::Chr* look = cameraTarget;
    if (look == nullptr && (player->chara->isTurning(0.0f) || player->busy)) {
        look = findTarget(*player, targetingRange(*player), 75.0f);
    }
    if (look == nullptr || look->chara == nullptr) {
        return;
    }
    const Zizuz::Math::Vector3 d = camera->getEye() - look->chara->getCenterPosition();
    const float length = std::sqrt(d.getX() * d.getX() + d.getY() * d.getY() + d.getZ() * d.getZ());
    if (length <= 0.0f) {
        return;
    }
    CameraParam& live = camera->getParam();
    // The offset runs from target to eye. An offset of (3, 4, 0) has length 5, giving a pitch of
    // asin(0.8), about 0.93, and a yaw of atan2(3, 0), about 1.57. Zero length was ruled out above
    // because of this division.
    live.angle[0] = std::asin(d.getY() / length);
    live.angle[1] = std::atan2(d.getX(), d.getZ());
}

void MiniGame14::updatePlayer(float dt) {
    if (player == nullptr || (pause != nullptr && pause->openWord != 0)) {
        return;
    }
    MG14::Chr* locked = hud != nullptr ? hud->lockTarget : nullptr;
    // A lost or dead lock is cleared from the HUD, the camera and the player together, and locked
    // becomes null so that selectTarget starts without it.
    if (locked == nullptr || !locked->isAlive()) {
        if (KX3EffectMgr* effects = getEffectMgr()) {
            effects->stopEffectById(kLockMarkerEffect, false);
        }
        if (hud != nullptr) {
            hud->setLockMarker(nullptr);
            hud->lockTarget = nullptr;
        }
        cameraTarget = nullptr;
        player->target = nullptr;
        locked = nullptr;
    } else if (player->target == nullptr) {
        player->target = locked;
    }
    if (isBattleRunning() && player->isAlive() && player->active) {
        if (controller == nullptr) {
            return;
        }
        // A zero dt skips the controls, yet target selection below still runs.
        if (dt != 0.0f) {
            controller->update(*player, dt);
        }
        MG14::Chr* chosen = controller->selectTarget(*player, locked, chrs, chrCount, dt);
        // A change of lock has to reach the HUD, the camera and the player alike; the next frame
        // reads it back from the HUD.
        if (chosen != locked) {
            if (KX3App* app = getApp()) {
                (void)app->playSe(35014, 1.0f);
            }
            if (hud != nullptr) {
                hud->setLockMarker(chosen);
                hud->lockTarget = chosen;
            }
            cameraTarget = chosen;
            player->target = chosen;
        }
    } else if (!isBattleRunning() && player->active) {
        player->requestedTask = MG14::taskWait;
        player->mover.stop();
        player->mover.slideSpeed = 0.0f;
        player->mover.slideCovered = 0.0f;
        player->mover.slideTime = 0.0f;
    }
}
