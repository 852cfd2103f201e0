// Around an in-battle scene: every character's place and facing kept before
// the scene and given back after it, with the battle's markers, view and
// the characters' poses, icon marks and effects taken down and put back.
// Beside them, the hooks the field's drawing calls for the battle: the
// scene overlay (target lines and condition marks), the link lines, the
// markers and the 3-D menus.
#include <cmath>

#include "engine/rendering/renderer/renderer.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_actor_widgets.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/battle/vardan_target_line_mgr.h"
#include "game/ui/ui_script.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"

namespace {

// The scene's kept mark on a follower of a linked character.
constexpr std::uint32_t kFollowerKept = 0x80000000u;
constexpr std::uint32_t kFollowerOfLinked = 0x200000u;
constexpr std::uint32_t kFollowerModelMark = 0x80u;
constexpr float kMenuFov = 0.5235988f;

void resetPoseOf(BattleProc& battle, BattleCharWork* c) {
    if (battle.isVardanBattle()) {
        battle.resetCrewPose(c);
    } else {
        c->clearMove();
    }
}

}  // namespace

void BattleProc::storeCharPositions(bool store) {
    if (store) {
        for (BattleCharWork* c : chars) {
            if (c->chara != nullptr) {
                c->savedPos = c->chara->getPosition();
            }
            c->savedFacing = c->facing;
            if (c->follower != nullptr && (c->follower->workFlags & kFollowerOfLinked) != 0) {
                c->follower->workFlags |= kFollowerKept;
            }
        }
    }
    for (BattleCharWork* c : chars) {
        resetPoseOf(*this, c);
        c->setIconMarksVisible(false);
    }
    clearMarkers(nullptr);
    if (view != nullptr) {
        view->savedMode = view->mode;
        view->reset();
    }
}

void BattleProc::restoreCharPositions(bool restore) {
    if (restore) {
        for (BattleCharWork* c : chars) {
            if (c->chara != nullptr) {
                c->chara->place(c->savedPos, false);
            }
            c->setDirection(c->savedFacing, true);
            if (c->chara != nullptr && (c->stateFlags & BattleCharWork::kAlternateForm) == 0) {
                c->chara->refreshModelMatrix();
            }
            c->clearMove();
            if (c->follower != nullptr) {
                c->follower->workFlags &= ~kFollowerKept;
                if (c->follower->chara != nullptr) {
                    c->follower->chara->clearFlags(kFollowerModelMark, true);
                }
            }
        }
    }
    for (BattleCharWork* c : chars) {
        if (isVardanBattle()) {
            resetCrewPose(c);
        } else if (c->aiWork != nullptr && c->aiWork->state == BattleAiWork::kStateHeld) {
            // A fighter holding its chosen action shows its targets again.
            showActionMarkers(c);
        }
        c->setIconMarksVisible(true);
    }
    if (view != nullptr) {
        view->restore();
    }
    if (KX3App* app = getApp()) {
        app->endScreenEffect(0.0f);
        app->setSecondSpeedScale(1.0f, 0, 0.0f, 0);
    }
}

void BattleProc::setTargetLinesVisible(bool on, const BattleCharWork* source) {
    if (targetLineMgr != nullptr) {
        targetLineMgr->setGroupVisible(on, source, 0.0f);
    }
}

// ---- The field's drawing hooks ----

void BattleProc::drawBattleOverlay() {
    if (phase == 0) {
        return;
    }
    if (targetLineMgr != nullptr && !targetLineMgr->isHiddenInTree()) {
        targetLineMgr->drawTargetLines();
    }
    if (Zizuz::PRendering::PRenderer* renderer = getRenderer()) {
        (void)renderer->setBlendMode(true, 6, 7);
    }
    if (conditionRender != nullptr && !conditionRender->isHiddenInTree()) {
        conditionRender->render();
    }
}

void BattleProc::drawUi(std::int32_t pass) {
    if (phase == 0 || ui == nullptr) {
        return;
    }
    if (pass != 0) {
        // The analysis screen's model picture renders into its target
        // before the 2D pass shows it.
        if (targetInfo != nullptr) {
            targetInfo->renderModelView();
        }
        (void)ui->render(true);
        return;
    }
    if (targetInfo != nullptr) {
        targetInfo->drawBackdrop();
    }
    if (autoModeSprite != nullptr && !isUIItemHidden(autoModeSprite)) {
        autoModeSprite->render();
    }
    for (std::int32_t n = 0; n < ui->count; ++n) {
        UIItem* item = ui->items[n];
        if (item != nullptr && item != statusManager && !isUIItemHidden(item) && item->getWorldAlpha(true) != 0.0f) {
            item->render();
        }
    }
    if (statusManager != nullptr && !isUIItemHidden(statusManager)) {
        statusManager->render();
        // The link selection's tactics windows over the rest of the HUD.
        statusManager->renderLinkWindows();
    }
}

void BattleProc::drawLinkLines() {
    if (phase != 0 && linkMgr != nullptr) {
        linkMgr->drawLinkVisuals();
    }
}

void BattleProc::drawMarkers() {
    if (markerMgr != nullptr) {
        markerMgr->draw();
    }
}

void BattleProc::drawBattleMenus3D(std::int32_t pass) {
    if (pass == 1) {
        if (objective != nullptr && !objective->isHiddenInTree()) {
            objective->render();
        }
        return;
    }
    if (pass != 0) {
        return;
    }
    if (marker != nullptr && !marker->isHiddenInTree()) {
        marker->render();
    }
    if (pressCmd == nullptr || pressCmd->isHiddenInTree()) {
        return;
    }
    KX3App* app = getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    if (camera == nullptr) {
        pressCmd->render();
        return;
    }
    // A fixed 30-degree view, the eye moved so that the look point's
    // framing stays; the camera is put back afterwards.
    CameraParam& param = camera->getParam();
    const CameraParam kept = param;
    if (param.fov > 0.0f) {
        param.distance *= std::tan(param.fov * 0.5f) / std::tan(kMenuFov * 0.5f);
    }
    param.fov = kMenuFov;
    param.calcEye();
    pressCmd->render();
    param = kept;
}
