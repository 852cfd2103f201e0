#include "game/battle/battle_char_work.h"

#include <cstring>

namespace {

const BattleStatusSource* g_statusSource = nullptr;

}  // namespace

void setBattleStatusSource(const BattleStatusSource* source) { g_statusSource = source; }

const BattleStatusSource* getBattleStatusSource() { return g_statusSource; }

void BattleCharWork::attach(std::uint16_t character) {
    m_character = character;
    reloadStatus();
}

void BattleCharWork::reloadStatus() {
    if (m_character == kNoCharacter || g_statusSource == nullptr) {
        return;
    }
    std::uint8_t fresh[kStatusBlockSize];
    if (!g_statusSource->readCharacterStatus(m_character, fresh, sizeof fresh)) {
        return;
    }
    std::memcpy(m_status, fresh, kStatusBlockSize);
    ++m_statusWindowRevision;
}
