#include "game/battle/result/battle_result_manager.h"

void BattleResultManager::reset() {
    turnCount = 0;
    tacticalBonus.reset();
    breaks.reset();
    itemWindowOpen = 0;
    itemEntryMarks = 0;
    battleOver = 0;
    resultChars.clear();
}
