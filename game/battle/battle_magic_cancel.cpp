// An action given up while it waits (a sealed, muted or incapable fighter
// hit while charging): the rules work's action and targets dropped, the
// AI's action finished, the fighter's markers cleared and its task back to
// 0. The giant-robot re-aiming comes with the robots' aiming rules.
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"

namespace {

constexpr std::uint32_t kAiActing = 5;
constexpr float kCancelledTaskWork = 1.0f / 60.0f;

}  // namespace

void BattleMagic::cancelAction() {
    if (owner == nullptr || (owner->aiWork != nullptr && owner->aiWork->state == kAiActing)) {
        return;
    }
    resetAction();
    if (owner->aiWork != nullptr) {
        owner->aiWork->finishAction();
    }
    if (owner->battle != nullptr) {
        owner->battle->clearMarkers(owner);
    }
    owner->endTask();
    owner->setTask(0);
    owner->workTime = kCancelledTaskWork;
    (void)owner->effectList.reset();
    epCostOverride = -1;
}
