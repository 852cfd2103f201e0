// The battle script command's sub-commands on the battle's screens and
// scenes: the result screen's values, the action title, the start pose,
// the AT bar's delays, a fighter's action put back, the recording mode, the
// order menu, the scene object and a fighter's route point.
#include <algorithm>

#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_at_manager.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/ui_btl_at_icon.h"
#include "game/battle/battle_proc.h"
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
};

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
