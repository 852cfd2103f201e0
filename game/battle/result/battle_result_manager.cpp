#include "game/battle/result/battle_result_manager.h"

void BattleResultManager::countTacticalBonus(std::uint32_t kind, bool grant) {
    if (kind >= kBonusKinds) {
        return;
    }
    BonusRecord& record = bonuses[kind];
    if (record.progress != 255) {
        ++record.progress;
    }
    record.held = 1;
    if (grant && record.awards != 255) {
        ++record.awards;
    }
}

void BattleResultManager::reset() {
    turnCount = 0;
    for (BonusRecord& record : bonuses) {
        record = BonusRecord();
    }
}
