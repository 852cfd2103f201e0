// The HUD pass of the battle, once a frame with the real frame time: the
// press-command menu with its buttons and previews while a command may be
// given, the cut-in, the markers, the condition layer and the objective,
// the automatic battle's blinking indicator, then the battle's UI scripts.
#include "game/battle/battle_actor_widgets.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_marker_mgr.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/ui_btl_cut_in.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/link/battle_link_mgr.h"
#include "game/field/field_map.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_script.h"

namespace {

constexpr float kBlinkTime = 1.0f;
constexpr std::int32_t kBlinkEasing = 3;
constexpr float kBlinkLow = 0.25f;
constexpr std::int32_t kInBattleSceneState = 12;

}  // namespace

void BattleProc::updateInterface(float dt) {
    if (phase != 0) {
        updateHelpGuide();
        updateHud(dt);
        return;
    }
    if (ui != nullptr) {
        ui->update(dt);
    }
    updateAutoIndicator(dt);
}

void BattleProc::updateHud(float realDt) {
    if (ui == nullptr) {
        return;
    }
    if (pressCmd != nullptr) {
        pressCmd->hide();
    }
    if (phase == 1 || phase == 3 || phase == 4) {
        if (cutIn != nullptr) {
            (void)cutIn->update(realDt);
        }
        updateCommandButtons(realDt);
        if (pressCmd != nullptr && (inputBlocks[2] != 0 || menuHold != 0)) {
            pressCmd->hide();
        }
    }
    for (UIItem* item : {static_cast<UIItem*>(marker), conditionRender, static_cast<UIItem*>(objective)}) {
        if (item != nullptr) {
            (void)item->update(realDt);
        }
    }
    if (markerMgr != nullptr) {
        markerMgr->update(realDt);
    }
    if (!isVardanBattle() && autoMode != 0 && autoModeSprite != nullptr) {
        const bool scriptRuns = scriptThread.isRunning() || (fieldMap != nullptr && fieldMap->isEventThreadRunning());
        const auto& alpha = autoModeSprite->getColorValue();
        if (phase == kInBattleSceneState || scriptRuns) {
            autoModeSprite->fadeTo(0.0f, 0.0f, 0);
        } else if (alpha.current.getW() == alpha.target.getW()) {
            autoModeSprite->fadeTo(alpha.current.getW() > kBlinkLow ? kBlinkLow : 1.0f, kBlinkTime, kBlinkEasing);
        }
    }
    if (linkMgr != nullptr) {
        linkMgr->updateLinkVisuals(realDt);
    }
    ui->update(realDt);
    updateAutoIndicator(realDt);
}
