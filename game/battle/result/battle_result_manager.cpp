#include "game/battle/result/battle_result_manager.h"

#include "engine/core/log.h"
#include "game/app/kx3_app.h"
#include "game/battle/battle_proc.h"

void BattleResultManager::reset() {
    turnCount = 0;
    resultCode = 1;
    closeTimer = -1.0f;
    defeatedEnemies = 0;
    tacticalBonus.reset();
    breaks.reset();
    itemWindowOpen = 0;
    itemEntryMarks = 0;
    battleOver = 0;
    resultChars.clear();
    skipping = 0;
    active = 0;
    winner = nullptr;
}

bool BattleResultManager::isSkipping() {
    const BattleProc* battle = getBattleProc();
    return battle != nullptr && battle->resultManager != nullptr && battle->resultManager->skipping != 0;
}

bool BattleResultManager::getTacticalPoint(std::uint32_t kind) {
    if (!tacticalBonus.canAward(kind)) {
        return false;
    }
    tacticalBonus.countOccurrence(kind, true);
    return true;
}

void BattleResultManager::showApConditionCleared(std::int32_t value) {
    KX3App* app = getApp();
    if (value != 1 || app == nullptr || app->checkFlag(kApConditionFlag)) {
        return;
    }
    tacticalBonus.showApConditionCleared();
    app->setFlag(kApConditionFlag);
    Zizuz::logPrintf(0, "ＡＰ獲得条件クリア\n");
}

bool BattleResultManager::runClose(float dt, float hold) {
    if (closeTimer < 0.0f) {
        closeTimer = 0.0f;
        if (KX3App* app = getApp()) {
            app->fadeOut(0, 0, kCloseFade, 1.0f);
        }
        return false;
    }
    closeTimer += dt;
    if (closeTimer < kCloseFade + hold) {
        return false;
    }
    closeTimer = -1.0f;
    return true;
}

std::int32_t BattleResultManager::clcResutWin(float dt) { return runClose(dt, 0.0f) ? 2 : 1; }

std::int32_t BattleResultManager::runDefeat(float dt) { return runClose(dt, 0.0f) ? 13 : 1; }

std::int32_t BattleResultManager::runEscape(float dt) { return runClose(dt, 0.0f) ? 4 : 1; }

std::int32_t BattleResultManager::runHandOver(float dt) { return runClose(dt, kHandOverWait) ? resultCode : 1; }
