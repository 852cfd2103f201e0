// The quick display: a presentation skipped without skipping what it does.
// The screen goes black behind the fade sheet, the battle's own objects run
// 1600 times faster until the presentation is over, and the screen comes
// back; the hits that landed meanwhile wait in queuedHits for the later
// stages (battle_deferred_hits.cpp).
#include "framework/sound/sound_base.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_proc.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_item.h"

namespace {

constexpr float kQuickFadeIn = 0.125f;
constexpr float kQuickSeFade = 0.25f;
constexpr std::uint32_t kQuickCameraFlag = 16;
constexpr std::uint32_t kHiddenModelFlag = 0x200;
constexpr float kParkedFromX = 9999.0f;

}  // namespace

// A request is taken in stage 0 or 1 only, so a later one replaces one that has not started yet.
// From stage 2 on it is dropped, and the running display keeps its requester.
void BattleProc::requestQuickDisplay(BattleCharWork* requester, float delay) {
    if (quickStage != 0 && quickStage != 1) {
        return;
    }
    quickStage = 1;
    quickRequester = requester;
    quickDelay = delay;
    quickIndex = 0;
}

void BattleProc::startQuickDisplay() {
    if (quickStage != 1) {
        return;
    }
    // The stage moves on before the application is looked up, so endQuickDisplay finds stage 2 and
    // tidies up even when the steps below were cut short.
    quickStage = 2;
    if (fadeSprite != nullptr) {
        fadeSprite->show();
        // The fast run waits for this fade, since isQuickFastRun tests the sheet's current w
        // against 1.0.
        fadeSprite->fadeTo(1.0f, kQuickFadeIn, 0);
    }
    (void)queuedHits.reset();
    KX3App* app = getApp();
    if (app == nullptr) {
        return;
    }
    if (FSoundBase* sound = app->getSoundManager()) {
        (void)sound->stopAllSe(kQuickSeFade, -1);
    }
    app->setStateFlags(app->getStateFlags() | kQuickDisplayBit);
    app->setAutoMode(true);
    app->getEffectMgr().setDrawEnabled(false);
    if (fieldMap != nullptr) {
        for (PopupMsgWindow& window : fieldMap->m_popupWindows) {
            if (window.isOpen()) {
                window.close(0.0f);
            }
        }
    }
}

// Ends the display for the fighter that asked for it; a call for another fighter changes nothing.
void BattleProc::endQuickDisplay(BattleCharWork* requester) {
    if (requester != quickRequester) {
        return;
    }
    // Not started yet, so the request is only withdrawn and no application state needs giving
    // back.
    if (quickStage == 0 || quickStage == 1) {
        quickDelay = -1.0f;
        quickStage = 0;
        quickIndex = 0;
        quickRequester = nullptr;
        (void)queuedHits.reset();
        return;
    }
    if (quickStage != 2) {
        return;
    }
    // Stage 3 makes a second call for the same requester return at the test above.
    quickStage = 3;
    KX3App* app = getApp();
    if (app != nullptr) {
        app->setStateFlags(app->getStateFlags() & ~kQuickDisplayBit);
        // Auto mode stays on only when autoMode is set and isVardan is 0.
        if (autoMode == 0 || isVardan != 0) {
            app->setAutoMode(false);
            app->vibratePreset(0);
        }
        app->getEffectMgr().setDrawEnabled(true);
        app->setFilterLerp(1.0f, false, 0.0f, 0);
        app->endScreenEffect(0.0f);
        // A title card the skipped presentation opened goes with it.
        app->nameVisual.release();
    }
    // Each fighter stops being pushed and turns to its facing. Only a model that is present, not
    // hidden and standing below x 9999 is then moved out of a blocked cell.
    for (BattleCharWork* c : chars) {
        c->setPushVelocity(0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        c->setDirection(c->facing, true);
        CharWork* model = c->chara;
        if (model == nullptr || model->hasFlags(kHiddenModelFlag) || model->getPosition().getX() >= kParkedFromX) {
            continue;
        }
        battleMap.pushOutOfBlockedCell(c);
    }
    // The snap is asked for after the fighters have been moved, so it comes once their places are
    // settled.
    if (KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr) {
        camera->clearFlags(kQuickCameraFlag);
        camera->requestSnap();
    }
}

bool BattleProc::isQuickFastRun() const {
    return quickStage == 2 && fadeSprite != nullptr && fadeSprite->getColorValue().current.getW() >= 1.0f;
}
