#include "game/battle/hud/battle_popup.h"

void BattlePopup::show(BattleCharWork* character, std::int32_t kind, std::int32_t value, std::int32_t second) {
    if (character == nullptr) {
        return;
    }
    if (m_count == kCapacity) {
        for (std::uint32_t n = 1; n < m_count; ++n) {
            m_entries[n - 1] = m_entries[n];
        }
        --m_count;
    }
    m_entries[m_count++] = {character, kind, value, second, kShownSeconds};
}

void BattlePopup::clear(const BattleCharWork* character) {
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < m_count; ++n) {
        if (character != nullptr && m_entries[n].character != character) {
            m_entries[kept++] = m_entries[n];
        }
    }
    m_count = kept;
}

bool BattlePopup::update(float dt) {
    if (!UIItem::update(dt)) {
        return false;
    }
    std::uint32_t kept = 0;
    for (std::uint32_t n = 0; n < m_count; ++n) {
        m_entries[n].timeLeft -= dt;
        if (m_entries[n].timeLeft > 0.0f) {
            m_entries[kept++] = m_entries[n];
        }
    }
    m_count = kept;
    return true;
}
