#include "game/battle/result/battle_result_tactical_bonus.h"

void BattleResultTacticalBonus::countOccurrence(std::uint32_t kind, bool grant) {
    if (kind >= kKinds) {
        return;
    }
    BonusRecord& record = m_records[kind];
    if (record.progress != 255) {
        ++record.progress;
    }
    record.held = 1;
    if (grant && record.awards != 255) {
        ++record.awards;
    }
}

void BattleResultTacticalBonus::reset() {
    for (BonusRecord& record : m_records) {
        record = BonusRecord();
    }
}
