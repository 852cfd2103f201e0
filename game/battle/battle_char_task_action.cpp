// Task 70, the fighter's current action: its route, the animation function
// its category calls for, the action's start on the battle and the close
// once the function has ended; the giant-robot entrance cross-fades the
// fighter back to its saved place first. Beside it task 12, the retreat of
// a fighter leaving the battle, and task 73, an enemy's interrupt craft
// with its pause after it.
#include "game/app/kx3_app.h"
#include "game/battle/battle_ai_work.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/battle_magic.h"
#include "game/battle/battle_proc.h"
#include "game/battle/battle_tasks.h"
#include "game/field/char_work.h"
#include "game/missions/mission_mgr.h"
#include "framework/core/text_helpers.h"

namespace BattleTasks {

namespace {

// Tasks of any fighter that make task 70 wait, until they reach kHoldStep.
constexpr std::uint8_t kHoldingTasks[] = {37, 39, 48, 50, 55, 56};
constexpr std::int32_t kHoldStep = 5;
constexpr std::uint32_t kSCraftMark = 0x40;
constexpr std::int32_t kCraftMission = 6;
constexpr std::int32_t kArtsMission = 23;
constexpr std::uint16_t kWithdrawEffect = 216;
constexpr float kHeadRelease = 1.0f;
constexpr float kFadeTime = 0.3f;
constexpr std::int32_t kCaptureBits = 0x3;

// Null without AI work or a current action; the helpers below accept a null row.
const BattleActionRow* currentRow(const BattleCharWork& c) { return c.aiWork != nullptr ? c.aiWork->current : nullptr; }

const char* rowFunction(const BattleActionRow* row) { return row != nullptr ? row->aniName.c_str() : nullptr; }

// The function the action's category plays; an S-craft sets its mark.
const char* actionFunction(BattleCharWork& c, const BattleActionRow* row) {
    // A missing row counts as category 0 and ends in a null function name.
    const std::uint8_t category = row != nullptr ? row->data.category : 0;
    if (category == 22) {
        return (c.workFlags & BattleCharWork::kVardanPartner) != 0 ? "AniBtlVardanPartnerArts" : rowFunction(row);
    }
    if (category == 20 || category == 21) {
        return "AniBtlArts";
    }
    if (category >= 128) {
        return "AniBtlItem";
    }
    if (category == 31) {
        c.costFlags |= kSCraftMark;
    }
    return rowFunction(row);
}

void reportMission(BattleCharWork& c, const BattleActionRow* row) {
    KX3App* app = getApp();
    if (app == nullptr || row == nullptr) {
        return;
    }
    const std::uint8_t category = row->data.category;
    const auto id = static_cast<std::int16_t>(c.getCharId());
    const auto action = static_cast<std::int16_t>(row->data.id);
    // Crafts are reported with the fighter's id and the action's, arts with the action's id alone.
    // Other categories report nothing.
    if (category == 23 || category == 30 || category == 31) {
        (void)app->getMissionTracker().reportLimitedEvent(kCraftMission, id, action);
    } else if (category == 20 || category == 21) {
        (void)app->getMissionTracker().reportLimitedEvent(kArtsMission, action);
    }
}

// The action's start once its function plays: framing, look targets, the
// title and the head let go.
void announce(BattleCharWork& c, const BattleActionRow* row) {
    setFramingFlag(true);
    dropLookTargets(c);
    if (c.battle != nullptr) {
        c.battle->beginAction(&c, row != nullptr ? row->data.name.c_str() : "");
    }
    if (c.chara != nullptr) {
        c.chara->setLookAtObject(nullptr, kHeadRelease, false);
    }
}

// The counterpart of announce. It also clears kActing, which kept taskCancelledByCondition from
// cancelling the fighter's task during the action.
void closeDisplay(BattleCharWork& c) {
    setFramingFlag(false);
    dropLookTargets(c);
    if (c.battle != nullptr) {
        c.battle->endActionDisplay();
    }
    c.workFlags &= ~BattleCharWork::kActing;
}

// Gets the action going or ends the task. The route comes first, so a failure there leaves the
// exchange, the mission count and the display untouched. The exchange is applied before the
// animation starts, and the display opens only once the animation has been accepted.
void startAction(BattleCharWork& c) {
    if (c.battle == nullptr || !c.battle->battleMap.makeRoute(&c, (c.workFlags & 0x2u) != 0, false, nullptr)) {
        // endTask installs the queued task at step 0, so the function has to return without
        // writing taskStep.
        c.endTask();
        frameworkLog(2, "BattleCharWork::taskAction() : create route is failed.\n");
        return;
    }
    const BattleActionRow* row = currentRow(c);
    const char* function = actionFunction(c, row);
    if (c.magicWork != nullptr) {
        c.magicWork->applyExchange();
    }
    reportMission(c, row);
    if (!c.playAni(0, function, false, false, false)) {
        c.endTask();
        return;
    }
    announce(c, row);
    c.taskStep = 1;
}

}  // namespace

bool holdsActions(std::uint8_t id) {
    for (const std::uint8_t held : kHoldingTasks) {
        if (held == id) {
            return true;
        }
    }
    return false;
}

// True while a fighter in the battle runs a holding task that is not at step 5. Task 70 is not in
// the list, so fighters in their own actions do not hold each other here.
bool actionHeld(const BattleCharWork& fighter) {
    if (fighter.battle == nullptr) {
        return false;
    }
    for (const BattleCharWork* c : fighter.battle->chars) {
        if (holdsActions(c->taskId) && c->taskStep != kHoldStep) {
            return true;
        }
    }
    return false;
}

void startCapturedFade() {
    if (KX3App* app = getApp()) {
        app->fadeIn(0, 1, kFadeTime, 1.0f);
    }
}

// True once both capture bits are clear. Without an app it is true as well, so a task waiting on
// it does not hang.
bool captureTaken() {
    const KX3App* app = getApp();
    return app == nullptr || (app->getSceneCaptureRequest() & kCaptureBits) == 0;
}

// Steps: 0 starts the animation, 1 waits for its end, 2 takes the fighter out and fades in if
// needed. The result of playAni is not needed, since step 1 moves on whenever no animation is
// running.
void taskRetreat(BattleCharWork& c, float) {
    const BattleActionRow* row = currentRow(c);
    switch (c.taskStep) {
        case 0:
            (void)c.playAni(0, rowFunction(row), false, false, false);
            c.taskTimer = 0.0f;
            c.taskStep = 1;
            return;
        case 1:
            if (!c.isAniRunning(0, nullptr)) {
                c.taskStep = 2;
            }
            return;
        case 2: {
            if (row != nullptr && c.battle != nullptr) {
                for (const MagicEffect& effect : row->data.effects) {
                    // The first withdraw effect decides, and the loop stops there so the fighter
                    // is removed once. The second argument is true when the effect's first
                    // parameter is 0.
                    if (effect.kind() == kWithdrawEffect) {
                        (void)c.battle->removeFromBattle(&c, effect.param1() == 0);
                        break;
                    }
                }
            }
            KX3App* app = getApp();
            if (app != nullptr && (app->isFadeState(0, 1) || app->isFadeState(0, 3))) {
                app->fadeIn(0, 0, 0.25f, 1.0f);
            }
            // No case handles 999, so the task idles from here on and the removal is not repeated.
            c.taskStep = 999;
            return;
        }
        default:
            return;
    }
}

// Steps: 0 starts the craft, 1 waits for the animation, 100 is the pause, 101 closes the display
// and 102 waits for the capture. The interrupted action is then restored.
void taskInterruptCraft(BattleCharWork& c, float) {
    switch (c.taskStep) {
        case 0: {
            const BattleActionRow* row = currentRow(c);
            if (!c.playAni(0, rowFunction(row), false, false, false)) {
                c.endTask();
                return;
            }
            announce(c, row);
            c.taskStep = 1;
            if (c.battle != nullptr) {
                c.battle->requestQuickDisplay(&c, 1.0f / 12.0f);
            }
            return;
        }
        case 1:
            if (!c.isAniRunning(0, nullptr)) {
                // Step 101 is reached only when the AI asks for no wait. Step 100 goes back to 1
                // after its pause, so the animation and the AI are both asked again before the
                // close.
                c.taskStep = c.aiWork != nullptr && c.aiWork->waitBeforeAction(false) ? 100 : 101;
            }
            return;
        case 100:
            if (c.aiWork == nullptr || !c.aiWork->waitBeforeAction(false)) {
                c.taskStep = 1;
            }
            return;
        case 101: {
            closeDisplay(c);
            const KX3App* app = getApp();
            // A fade already in state 2 is left to run rather than started over.
            if (app == nullptr || !app->isFadeState(0, 2)) {
                startCapturedFade();
            }
            c.taskStep = 102;
            return;
        }
        case 102:
            if (captureTaken()) {
                // The action is restored before endTask installs the queued task, so that task
                // starts with the earlier action in place.
                c.restoreAction();
                c.endTask();
            }
            return;
        default:
            return;
    }
}

}  // namespace BattleTasks

// The usual path is step 0, then 1. The giant-robot entrance goes 0, 100, 101, 102 and then 1. A
// holding task elsewhere freezes whichever step is current, the close included.
void BattleCharWork::taskAction(BattleCharWork& c, float) {
    if (BattleTasks::actionHeld(c)) {
        return;
    }
    switch (c.taskStep) {
        case 0:
            if (c.battle != nullptr && c.battle->isVardanBattle() && c.magicWork != nullptr &&
                c.magicWork->action.category == 2) {
                c.taskStep = 100;
                return;
            }
            BattleTasks::startAction(c);
            return;
        case 102:
            // Starts the action directly: going back through step 0 would meet the entrance test
            // again and loop to 100.
            BattleTasks::startAction(c);
            return;
        case 1:
            if (!c.isAniRunning(0, nullptr)) {
                // The queued task is installed from here on, so the lines below may close the
                // display and the exchange but must not write taskStep.
                c.endTask();
                BattleTasks::closeDisplay(c);
                if (c.magicWork != nullptr) {
                    c.magicWork->endExchange();
                    c.magicWork->applyCastCpBonus();
                }
            }
            return;
        case 100:
            BattleTasks::startCapturedFade();
            c.taskStep = 101;
            return;
        case 101:
            // The fighter is moved only after the capture, so the picture being faded out still
            // shows it at its old place.
            if (BattleTasks::captureTaken()) {
                if (c.chara != nullptr) {
                    c.chara->place(c.savedPos, false);
                }
                c.taskStep = 102;
            }
            return;
        default:
            return;
    }
}
