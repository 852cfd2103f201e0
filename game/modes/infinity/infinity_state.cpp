/*
 * Holds the mode's state for the application: plain bytes for the save image, bounded copies of
 * the floor name and team ids, table values and item triples by index, and the 48 random streams.
 * The setters cut off or ignore what does not fit, and the getters answer with a default or false
 * outside the range. The streams are seeded by group in resetStreams, which mixes makeTimeSeed
 * with a random number, and hasUnseededStream tells whether a stream still has seed 0. The save
 * block is copied in and out whole and does not touch the other members.
 */
#include "game/modes/infinity/infinity_state.h"

#include <cmath>
#include <cstring>

#include "framework/core/math_helpers.h"
#include "framework/core/text_helpers.h"

// Also run by the constructor, which is what gives the arrays without an initialiser their first
// values. Table values, item triples and the generated description are left as they are.
void InfinityState::reset() {
    std::memset(m_block, 0, sizeof m_block);
    std::memset(m_floorName, 0, sizeof m_floorName);
    std::memset(m_teamIds, 0, sizeof m_teamIds);
    m_teamIdCount = 0;
    for (RandMgr& stream : m_streams) {
        stream.clear();
    }
}

bool InfinityState::isInInfinityMap(bool modeActive, const char* mapName) {
    return modeActive && mapName != nullptr && mapName[0] == 'i';
}

void InfinityState::setFloorName(const char* name) {
    // Clearing first keeps the last byte zero, so a name of 64 characters or more is cut to 63 and
    // still ends. The name must not point into m_floorName, which is wiped before the copy.
    std::memset(m_floorName, 0, sizeof m_floorName);
    if (name != nullptr) {
        std::strncpy(m_floorName, name, sizeof m_floorName - 1);
    }
}

void InfinityState::writeSaveBlock(std::uint8_t* out) const { std::memcpy(out, m_block, sizeof m_block); }

void InfinityState::readSaveBlock(const std::uint8_t* in) { std::memcpy(m_block, in, sizeof m_block); }

void InfinityState::setTeamIds(const std::uint16_t* ids, std::uint32_t count) {
    // Ids beyond the 64th are dropped. Older ids past the new count stay in the array, but
    // getTeamId gives 0xFFFF for them.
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
    // On false the caller's items are left untouched.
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

bool InfinityState::hasUnseededStream() const {
    for (const RandMgr& stream : m_streams) {
        // Seed 0 stands for a stream that was not seeded; one such stream is enough.
        if (stream.getSeed() == 0) {
            return true;
        }
    }
    return false;
}

void InfinityState::resetStreams(std::int32_t kind, double playTimeSeconds) {
    struct Group {
        const char* text;
        std::uint32_t first;
        std::uint32_t last;
    };
    // The index is the reset kind and both ends of a range are included. Stream 22 is in the first
    // group but in none of the other three.
    static constexpr Group kGroups[] = {
        {"reset rand: ALL\n", 0, 47},
        {"reset rand: GACHA\n", 0, 21},
        {"reset rand: HILLS\n", 23, 30},
        {"reset rand: SRAID\n", 31, 47},
    };
    static constexpr Group kMonsterHouses = {"reset rand: MONSHOUSE\n", 22, 22};
    // Negative kinds and those from 4 up select the monster houses.
    const Group& group = kind >= 0 && kind < 4 ? kGroups[kind] : kMonsterHouses;
    frameworkLog(0, "%s", group.text);
    for (std::uint32_t n = group.first; n <= group.last; ++n) {
        // Both sources are read again for every stream: no two get one seed.
        m_streams[n].seed(makeTimeSeed(playTimeSeconds) + randomUint() + 88675123u);
    }
}

std::uint32_t InfinityState::makeTimeSeed(double playTimeSeconds) {
    // A negative time counts as 0, and so does NaN, because the comparison is false for it.
    const double seconds = playTimeSeconds > 0.0 ? playTimeSeconds : 0.0;
    constexpr double kLongest = 999.0 * 3600.0 + 59.0 * 60.0 + 59.0;
    const auto whole = static_cast<std::uint32_t>(std::floor(seconds < kLongest ? seconds : kLongest));
    const std::uint32_t h = whole / 3600;
    const std::uint32_t m = whole / 60 % 60;
    const std::uint32_t s = whole % 60;
    // The low 14 bits of the whole time in ten-thousandths, taken before the cap at 999:59:59, so
    // it goes on changing beyond that time.
    const auto fraction = static_cast<std::uint32_t>(std::fmod(std::floor(seconds * 10000.0), 16384.0));
    // Hours, minutes and seconds take six bits each above the 14 bits of the fraction, so no part
    // overlaps another. 1.5 seconds gives 16384 + 15000 = 31384; 999 hours are kept as 39.
    return ((h % 64) << 26) + ((m % 64) << 20) + ((s % 64) << 14) + fraction;
}
