/*
 * Holds fixed-size records that are copied in and out by value: a save block moved as plain bytes,
 * a floor name, a list of ids, table values and item triples. Counts and indexes are checked
 * against the capacities here, so excess ids are dropped and writes out of range do nothing.
 */
#include "game/infinity/infinity_state.h"

#include <cstring>

void InfinityState::reset() {
    std::memset(m_block, 0, sizeof m_block);
    std::memset(m_floorName, 0, sizeof m_floorName);
    std::memset(m_teamIds, 0, sizeof m_teamIds);
    m_teamIdCount = 0;
}

bool InfinityState::isInInfinityMap(bool modeActive, const char* mapName) {
    return modeActive && mapName != nullptr && mapName[0] == 'i';
}

void InfinityState::setFloorName(const char* name) {
    std::memset(m_floorName, 0, sizeof m_floorName);
    if (name != nullptr) {
        // Copies at most 63 characters; the cleared last byte ends the string even when the name
        // is longer.
        std::strncpy(m_floorName, name, sizeof m_floorName - 1);
    }
}

void InfinityState::writeSaveBlock(std::uint8_t* out) const { std::memcpy(out, m_block, sizeof m_block); }

// The caller's buffer must hold the full 16168 bytes, as no length is passed.
void InfinityState::readSaveBlock(const std::uint8_t* in) { std::memcpy(m_block, in, sizeof m_block); }

void InfinityState::setTeamIds(const std::uint16_t* ids, std::uint32_t count) {
    m_teamIdCount = count < kTeamIdCapacity ? count : kTeamIdCapacity;
    if (m_teamIdCount > 0) {
        std::memcpy(m_teamIds, ids, m_teamIdCount * sizeof(std::uint16_t));
    }
}

void InfinityState::setTableValue(std::uint32_t index, float value) {
    if (index < kTableValueCount) {
        m_tableValues[index] = value;
    }
}

bool InfinityState::getItemTriple(std::uint32_t entry, std::uint16_t items[3]) const {
    // On false the caller's items stay untouched.
    if (entry >= kItemTripleCount || !m_itemTripleSet[entry]) {
        return false;
    }
    for (std::uint32_t n = 0; n < 3; ++n) {
        items[n] = m_itemTriples[entry][n];
    }
    return true;
}

void InfinityState::setItemTriple(std::uint32_t entry, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    if (entry < kItemTripleCount) {
        m_itemTriples[entry][0] = a;
        m_itemTriples[entry][1] = b;
        m_itemTriples[entry][2] = c;
        m_itemTripleSet[entry] = true;
    }
}
