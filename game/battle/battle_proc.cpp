#include "game/battle/battle_proc.h"

void BattleProc::setupBattle(std::int32_t kind, std::int32_t) {
    m_kind = kind;
    m_endCode = 1;
    m_active = true;
}

std::int32_t BattleProc::update(float) {
    if (!m_active) {
        return 0;
    }
    if (m_endCode != 1) {
        m_active = false;
    }
    return m_endCode;
}

void BattleProc::updateInterface(float dt) {
    if (ui != nullptr) {
        ui->update(dt);
    }
}
