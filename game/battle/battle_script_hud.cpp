// The battle script command's sub-commands on the battle's screens and
// scenes: the result screen's values, the action title, the start pose,
// the AT bar's delays, a fighter's action put back, the recording mode, the
// assist displays, the battle's pending end, the HUD shown and put away, a
// fighter's small meters hidden, the objective's wait, the field's display
// paused and resumed, the AP condition's banner, the order menu, the scene object and a fighter's route
// point.
#include <algorithm>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/battle/battle_proc.h"
#include "game/battle/hud/battle_assist_char.h"
#include "game/battle/hud/battle_hud_widgets.h"
#include "game/battle/hud/battle_mini_status_meter.h"
#include "game/battle/link/battle_link_point.h"
#include "game/battle/result/battle_objective.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/hud/battle_vardan_partner_char.h"
#include "game/battle/hud/ui_btl_action_title.h"

namespace {

enum : std::uint8_t {
    kHudRoutePoint = 53,
    kHudSetValue = 91,
    kHudActionTitle = 100,
    kHudStart = 118,
    kHudSetScene = 196,
    kHudOrderMenu = 212,
    kHudAtDelay = 90,
    kHudResetActor = 147,
    kHudIsTimeMode2 = 159,
    kHudAssist = 40,
    kHudAssistEnd = 42,
    kHudAssistFlag = 64,
    kHudIsFinishing = 127,
    kHudShow = 151,
    kHudMeterHide = 185,
    kHudObjectiveWait = 189,
    kHudFieldPause = 105,
    kHudFieldResume = 106,
    kHudApCondition = 199,
};

// The AT bar's and the brave-point panel's display states: coming into
// view and put away.
constexpr std::int32_t kHudShowing = 1;
constexpr std::int32_t kHudPutAway = 6;

// The quick display's fast run, in which hits are only recorded.
constexpr std::int32_t kHudRecordingStage = 2;

enum : std::int32_t {
    kHudResultSecondValue = 1,
    kHudResultValue16 = 19,
};

}  // namespace

bool BattleProc::runScriptHudCall(BattleScriptCall& call) {
    switch (call.sub) {
        case kHudSetValue:
            // Kind 12 is the controller's own flag (runScriptControllerCall).
            if (call.integer(0) == kHudResultSecondValue) {
                scriptResultValues[1] = call.integer(1);
            } else if (call.integer(0) == kHudResultValue16) {
                scriptResultValue16 = static_cast<std::uint16_t>(call.integer(1));
            }
            return call.integer(0) != 12;
        case kHudActionTitle:
            if (actionTitle != nullptr && call.text(0)[0] != '\0') {
                static_cast<UIBtlActionTitle*>(actionTitle)->setTitle(call.text(0));
            }
            return true;
        case kHudStart: playStartPose(); return true;
        case kHudAtDelay: {
            // A waiting entry takes the delay (at most 999) unless locked.
            const BattleCharWork* fighter = scriptFighter(call, 0);
            UIBtlAtIcon* icon = fighter != nullptr && atManager != nullptr ? atManager->findIcon(fighter, false) : nullptr;
            if (icon != nullptr && icon->delay >= 0) {
                icon->setDelay(std::min(call.integer(0), UIBtlAtIcon::kMaxDelay));
            }
            return true;
        }
        case kHudResetActor:
            if (BattleCharWork* fighter = scriptFighter(call, 0)) {
                fighter->releaseSlotEffects();
                if (fighter->aiWork != nullptr) {
                    fighter->aiWork->resetCurrentAction();
                }
                if (fighter->magicWork != nullptr) {
                    fighter->magicWork->resetAction();
                }
            }
            return true;
        case kHudAssist:
            showAssistChar(call.integer(0), static_cast<std::uint16_t>(call.integer(1)), call.number(0),
                           call.number(1), call.number(2), call.number(3));
            return true;
        case kHudAssistEnd:
        case kHudAssistFlag: {
            // The first of the three assist displays that shows the id.
            const auto id = static_cast<std::uint16_t>(call.integer(0));
            for (BattleAssistChar* display : {assistChar, static_cast<BattleAssistChar*>(vardanPartnerA),
                                              static_cast<BattleAssistChar*>(vardanPartnerB)}) {
                if (display == nullptr || !display->isShowingChar(id)) {
                    continue;
                }
                if (call.sub == kHudAssistEnd) {
                    display->releaseDisplay();
                } else if (call.integer(1) != 0) {
                    triggerAssistDisplay(id);
                } else {
                    display->state = 0;
                }
                break;
            }
            return true;
        }
        case kHudShow: {
            // The HUD put away (0) or shown: the AT bar, the status windows
            // over the time, the brave-point panel at once.
            const bool on = call.integer(0) != 0;
            const float time = call.number(0);
            if (atManager != nullptr) {
                atManager->displayState = on ? kHudShowing : kHudPutAway;
            }
            if (statusManager != nullptr) {
                if (on) {
                    statusManager->showAll(time);
                } else {
                    statusManager->hideAll(time);
                }
            }
            if (linkPoint != nullptr) {
                if (on) {
                    linkPoint->state = kHudShowing;
                } else {
                    linkPoint->hide(0.0f);
                }
            }
            return true;
        }
        case kHudMeterHide:
            if (const BattleCharWork* fighter = scriptFighter(call, 0); fighter != nullptr && miniMeters != nullptr) {
                miniMeters->hide(fighter, false);
            }
            return true;
        case kHudApCondition:
            if (resultManager != nullptr) {
                resultManager->showApConditionCleared(call.integer(0));
            }
            return true;
        case kHudFieldPause: setFieldDisplayOff(); return true;
        case kHudFieldResume: restoreFieldDisplay(); return true;
        case kHudObjectiveWait: call.wait = objective != nullptr && objective->open != 0; return true;
        case kHudIsFinishing: call.result = isFinishRequested() ? 1 : 0; return true;
        case kHudIsTimeMode2: call.result = quickStage == kHudRecordingStage ? 1 : 0; return true;
        case kHudSetScene:
            if (BattleCharWork* acting = fighterOf(call.acting)) {
                battleScene.set(&script, acting, call.text(0), call.text(1));
            }
            return true;
        case kHudOrderMenu: scriptOrderMenu(call); return true;
        case kHudRoutePoint: {
            BattleCharWork* fighter = scriptFighter(call, 0);
            if (fighter == nullptr) {
                return true;
            }
            BattleScriptValues& values = fighter->scriptValues;
            switch (call.integer(0)) {
                case 0:
                    values.hasRoutePoints = true;
                    values.routePoints.reset(Zizuz::Math::Vector3(call.number(0), call.number(1), call.number(2)));
                    break;
                case 1:
                    call.result = values.hasRoutePoints &&
                                          values.routePoints.isReached(fighter->getPosition(), fighter->getRadius())
                                      ? 1
                                      : 0;
                    break;
                case 2:
                    if (values.hasRoutePoints) {
                        values.routePoints.addName(call.text(0));
                    }
                    break;
                default: break;
            }
            return true;
        }
        default: return false;
    }
}

// Modes 0-4 need the acting fighter; 5 asks after a character by id.
void BattleProc::scriptOrderMenu(BattleScriptCall& call) {
    const std::int32_t mode = call.integer(0);
    const BattleCharWork* acting = fighterOf(call.acting);
    if (mode <= 4 && acting == nullptr) {
        return;
    }
    switch (mode) {
        case 0: orderMenu.open(activeParty); break;
        case 1: orderMenu.close(); break;
        case 2: orderMenu.select(static_cast<std::uint32_t>(call.integer(1))); break;
        case 3: orderMenu.setPage(static_cast<std::uint32_t>(call.integer(1))); break;
        case 4: call.result = orderMenu.indexOf(scriptFighter(call, 0)); break;
        case 5: {
            const BattleCharWork* fighter = scriptFighter(call, 0);
            const std::uint16_t id = fighter != nullptr ? fighter->getCharId() : call.raw(0);
            call.result = orderMenu.contains(id, 0, call.integer(1) != 0) ? 1 : 0;
            break;
        }
        default: break;
    }
}
