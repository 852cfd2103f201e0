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

namespace {

bool holds(const std::uint16_t* ids, std::uint32_t count, std::uint16_t id) {
    for (std::uint32_t n = 0; n < count; ++n) {
        if (ids[n] == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

void BattleCharWork::copyCrafts(const std::uint16_t* ids, std::uint32_t count, std::uint16_t sCraft) {
    m_craftCount = count < kCraftCapacity ? count : kCraftCapacity;
    if (m_craftCount != 0) {
        std::memcpy(m_crafts, ids, m_craftCount * sizeof m_crafts[0]);
    }
    m_sCraft = sCraft;
}

bool BattleCharWork::addExtraEntry(std::uint16_t id) {
    if (holds(m_extra, m_extraCount, id) || m_extraCount == kEntryCapacity) {
        return false;
    }
    m_extra[m_extraCount++] = id;
    return true;
}

void BattleCharWork::addCraftEntry(std::uint16_t id) {
    if (id != kNoMagic) {
        if (!holds(m_craftEntries, m_craftEntryCount, id) && m_craftEntryCount < kCraftCapacity) {
            m_craftEntries[m_craftEntryCount++] = id;
        }
        return;
    }
    for (std::uint32_t n = 0; n < m_craftCount; ++n) {
        if (m_crafts[n] != kNoMagic) {
            addCraftEntry(m_crafts[n]);
        }
    }
}

void BattleCharWork::removeCraftEntry(std::uint16_t id) {
    for (std::uint32_t n = 0; n < m_craftEntryCount; ++n) {
        if (m_craftEntries[n] == id) {
            m_craftEntries[n] = m_craftEntries[--m_craftEntryCount];
            return;
        }
    }
}
