// The battle's frame as the field map runs it: the quick display's fast
// time, the state machine, and while the battle runs the script threads,
// the fighters, the voices, the view's mode, the music, the scripted
// battle's hidden HUD and the automatic battle's speed.
#include <algorithm>
#include <cmath>

#include "engine/core/profiler.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_colours.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_map_gimmick.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_target_info.h"
#include "game/battle/hud/battle_view.h"
#include "game/battle/hud/ui_item_btl_press_cmd.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/temp_char.h"
#include "game/camera_effects/kx3_camera_mngr.h"
#include "game/draw/font_mgr.h"
#include "game/field/char_work.h"
#include "game/field/field_map.h"
#include "game/ui/ui_item.h"
#include "game/ui/ui_script.h"

namespace {

constexpr std::uint32_t kFastCameraFlag = 16;
constexpr std::uint32_t kFramingCameraFlag = 4;
constexpr float kFirstVoiceGap = 0.12f;
constexpr float kVoiceGap = 0.25f;
constexpr float kAutoSpeedMax = 3.0f;
constexpr std::uint16_t kScriptedCharFirst = 1990;
constexpr std::uint16_t kScriptedCharLast = 1998;
// The UI script's items a scripted battle keeps: the mini meters, the
// flash and fade sheets, the cut-in and the action title.
constexpr std::int32_t kScriptedBattleItems[] = {1, 12, 16, 19, 25};
constexpr std::int32_t kUiItemCount = 32;
// The phase in which the player chooses commands and their targets.
constexpr std::int32_t kCommandInputPhase = 3;
constexpr float kBattleProfileColour[3] = {0.9f, 0.3f, 0.3f};
// The HUD's text runs at 79 % of the full width, the half width derived.
constexpr std::int32_t kBattleFullPitch = 79;
// Target kinds whose aim frames the whole field: the aim's own camera
// (mode 5) is not asked for them.
constexpr std::uint8_t kFieldWideTargetKinds[] = {14, 15, 16, 17, 18, 20, 29, 31, 32, 53};

bool aimsAtWholeField(std::uint8_t kind) {
    for (const std::uint8_t wide : kFieldWideTargetKinds) {
        if (wide == kind) {
            return true;
        }
    }
    return false;
}

bool keptInScriptedBattle(std::int32_t item) {
    for (const std::int32_t kept : kScriptedBattleItems) {
        if (kept == item) {
            return true;
        }
    }
    return false;
}

// A profiler scope open for as long as it lives.
class BattleProfileScope {
public:
    explicit BattleProfileScope(const char* name)
        : m_scope(Zizuz::PProfiling::beginProfileScope(name, 1, kBattleProfileColour, 0, 0)) {}
    ~BattleProfileScope() {
        if (m_scope != nullptr) {
            Zizuz::PProfiling::endProfileScope(m_scope);
        }
    }
    BattleProfileScope(const BattleProfileScope&) = delete;
    BattleProfileScope& operator=(const BattleProfileScope&) = delete;

private:
    Zizuz::PProfiling::PProfileScope* m_scope;
};

void stepThreads(ScriptScnThread* threads, std::uint32_t count, float t) {
    for (std::uint32_t n = 0; n < count; ++n) {
        threads[n].update(t);
    }
}

// The field's second and third script threads: the transition thread, and
// the battle's window and command threads (a brave order's cancel runs on
// the command thread, and the turns wait for it).
void stepFieldBattleThreads(FieldMap& field, float t) {
    field.getTransitionThread().update(t);
    field.getBattleThread(0).update(t);
    field.getBattleThread(1).update(t);
    field.updateResultThreads(t);
}

}  // namespace

std::int32_t BattleProc::update(float dt) {
    const BattleProfileScope scope("__Battle");
    if (phase == 0) {
        return 0;
    }
    // An end asked for from outside ends the battle at this update.
    if (isFinishRequested()) {
        return BattleProcBase::update(dt);
    }
    KX3App* app = getApp();
    KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    const float fieldTime = dt;
    float fieldMapTime = app != nullptr ? dt * app->getGameSpeed() : dt;
    float battleTime = dt;
    if (isQuickFastRun()) {
        if (camera != nullptr) {
            camera->setFlags(kFastCameraFlag);
        }
        if (app != nullptr) {
            app->setFilterLerp(kQuickSpeed, false, 0.0f, 0);
        }
        battleTime = dt * kQuickSpeed;
        // The presentation's own clocks run the extra time: the fighters'
        // models (but not an alternate form's), the battle script and the
        // field's event threads.
        for (BattleCharWork* c : chars) {
            if ((c->stateFlags & BattleCharWork::kAlternateForm) == 0 && c->chara != nullptr &&
                c->chara->getModel() != nullptr) {
                c->chara->updateModel(battleTime - dt);
            }
        }
        scriptThread.update(battleTime - dt);
        if (fieldMap != nullptr) {
            fieldMap->getFieldThread(0).update(battleTime - dt);
            stepFieldBattleThreads(*fieldMap, battleTime - dt);
        }
        if (app != nullptr) {
            app->updateScreenFades(battleTime);
        }
        fieldMapTime *= kQuickSpeed;
    }
    for (std::uint8_t& block : inputBlocks) {
        block = 0;
    }
    // The command windows' busy flags of the last frame; the member
    // change's window stays open until it closes itself.
    sBreakWindowOpen = linkWindowOpen = extraWindowOpen = 0;
    updateCommandMenu();
    const std::int32_t result = runStateMachine(battleTime);
    if (result != 1) {
        return result;
    }
    if (fieldMap != nullptr) {
        for (std::uint32_t n = 0; n < FieldMap::kFieldThreadCount; ++n) {
            fieldMap->getFieldThread(n).update(fieldTime);
        }
        for (std::uint32_t n = 0; n < fieldMap->getCharacterCount(); ++n) {
            CharWork* c = fieldMap->getCharacter(n);
            if (c == nullptr) {
                continue;
            }
            const std::uint16_t id = c->getId();
            c->updateScriptThreadsUnlessResting(id >= kScriptedCharFirst && id <= kScriptedCharLast ? battleTime
                                                                                                    : fieldTime);
        }
        stepFieldBattleThreads(*fieldMap, fieldTime);
    }
    scriptThread.update(fieldTime);
    stepThreads(aniThreadsA, 4, fieldTime);
    stepThreads(aniThreadsB, 4, fieldTime);
    battleScene.update(fieldTime);
    // The blows the scripts queued land before the fighters move on.
    flushRequestQueue();
    {
        const BattleProfileScope charScope("___Battle_Chr");
        updateChars(fieldTime);
    }
    // The temporary characters a battle script made run their frame too.
    if (tempChars != nullptr) {
        TempChar::update(*tempChars, fieldTime);
    }
    updateFieldClones(fieldTime);
    updateVoiceQueue(battleTime);
    chooseViewMode();
    if (view != nullptr) {
        view->update(fieldMapTime);
    }
    (void)updateBgmState(false, false);
    if (app != nullptr) {
        app->getFontMgr().setFixedPitch(kBattleFullPitch, -1);
    }
    if ((battleFlags & kAutoBattle) != 0 && ui != nullptr) {
        for (std::int32_t item = 0; item < kUiItemCount; ++item) {
            UIItem* widget = ui->getItem(item);
            if (widget != nullptr && !keptInScriptedBattle(item)) {
                widget->hide();
            }
        }
    }
    if (pressCmd != nullptr) {
        (void)pressCmd->update(battleTime);
    }
    if (marker != nullptr) {
        (void)marker->update(battleTime);
    }
    updateAutoSpeed(battleTime);
    if (mapGimmick != nullptr) {
        mapGimmick->step();
    }
    return 1;
}

void BattleProc::updateChars(float t) {
    BattleCharWork* actor = getCurrentActor();
    for (BattleCharWork* c : chars) {
        c->update(t);
        if (c->scriptValues.backgroundMove && c->updateMove(t, false)) {
            c->scriptValues.backgroundMove = false;
        }
        if (phase == 2) {
            c->turnValue = 0;
        }
        showFighterColour(*this, *c, actor);
        // A target of the action being chosen shows its window's marker.
        if (statusManager != nullptr) {
            statusManager->setMarker(c, phase == kCommandInputPhase && targetCandidates.contains(c));
        }
    }
    for (BattleCharWork* c : chars) {
        c->updateTurning(t);
    }
    separateChars(t);
}

void BattleProc::chooseViewMode() {
    if (view == nullptr) {
        return;
    }
    const KX3App* app = getApp();
    const KX3CameraMngr* camera = app != nullptr ? app->getCameraMngr() : nullptr;
    const bool framing = camera != nullptr && (camera->getFlags() & kFramingCameraFlag) != 0;
    const std::int32_t mode = view->mode;
    const bool looking = view->lookCount != 0;
    auto framingMode = [&]() {
        if (looking) {
            view->setMode(12);
        } else if (framing && mode != -1 && mode != 16) {
            view->setMode(15);
        }
    };
    switch (phase) {
    case 1:
    case 10:
    case 12:
        return;
    case 2:
        if (mode != 2 && mode != 3 && mode != 4) {
            if (looking) {
                view->setMode(12);
            } else if (framing) {
                if (mode != -1 && mode != 16) {
                    view->setMode(15);
                }
            } else if (mode != 13) {
                view->setMode(0);
            }
        }
        return;
    case 3:
        if (commandStage() == 2 || commandStage() == 12) {
            if (mode != 3 && mode != 4) {
                view->setMode(2);
            }
        } else if (commandStage() >= 3 && commandStage() <= 10) {
            view->setMode(14);
        } else if (commandStage() == 23 && getCurrentActor() != nullptr) {
            const BattleCharWork* actor = getCurrentActor();
            if (targetInfo != nullptr &&
                (targetInfo->state == BattleTargetInfo::kDetail || targetInfo->state == BattleTargetInfo::kBusy)) {
                view->setMode(13);
            } else if ((actor->magicWork == nullptr || !aimsAtWholeField(actor->magicWork->action.targetKind())) &&
                       mode != 6 && mode != 7) {
                view->setMode(5);
            }
        }
        return;
    case 4:
    case 9:
    case 11:
        if (mode != 13) {
            framingMode();
        }
        return;
    case 5:
        view->setMode(resultManager != nullptr && resultManager->victoryCamera != 0 && turnCameraMode != 0 ? 17 : -1);
        return;
    default:
        view->setMode(0);
        return;
    }
}

void BattleProc::updateVoiceQueue(float t) {
    if (effectRequestIndex >= effectRequests.count()) {
        if (effectRequests.count() != 0) {
            (void)effectRequests.reset();
        }
        effectRequestIndex = 0;
        effectRequestTimer = 0.0f;
        return;
    }
    KX3App* app = getApp();
    auto play = [&](const EffectRequest& entry) {
        if (app != nullptr) {
            (void)app->playVoice(entry.second, entry.first, 1.0f);
        }
    };
    if (effectRequestIndex == 0) {
        play(effectRequests[0]);
        effectRequestIndex = 1;
        effectRequestTimer = kFirstVoiceGap;
        return;
    }
    if (effectRequestIndex == 1 && app != nullptr && app->getCharacterVoiceState(effectRequests[0].first, false) != 0) {
        return;
    }
    effectRequestTimer -= t;
    if (effectRequestTimer >= 0.0f) {
        return;
    }
    while (effectRequestIndex < effectRequests.count()) {
        const EffectRequest& entry = effectRequests[effectRequestIndex++];
        play(entry);
        if (entry.flag == 0 || effectRequestIndex >= effectRequests.count()) {
            effectRequestTimer = kVoiceGap;
            return;
        }
    }
}

void BattleProc::updateAutoSpeed(float t) {
    KX3App* app = getApp();
    if (isVardan != 0 || autoMode == 0 || app == nullptr) {
        return;
    }
    const bool speedState = phase == 1 || phase == 2 || phase == 4 || phase == 5 || phase == 7 || phase == 10 ||
                            phase == 11;
    const bool scriptRuns = scriptThread.isRunning() || (fieldMap != nullptr && fieldMap->isEventThreadRunning());
    if (speedState && !scriptRuns) {
        autoSpeed = std::fmin(autoSpeed + t, kAutoSpeedMax);
        // The whole seconds run, never below the normal speed (0 would
        // stop the field's clock).
        app->setFilterLerp(std::fmax(1.0f, std::floor(autoSpeed)), false, 0.0f, 0);
    } else {
        autoSpeed = 0.0f;
        app->setFilterLerp(1.0f, false, 0.0f, 0);
    }
}

void BattleProc::updateAutoIndicator(float dt) {
    if (autoModeSprite != nullptr) {
        (void)autoModeSprite->update(dt);
    }
}
