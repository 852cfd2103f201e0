/*
 * Fills the value table and the id list, and converts 60 of the values to and from the bytes of a
 * save.
 */
#include "game/camp/team_slots.h"

#include <cstring>

void TeamListControl::setAllValues(std::uint16_t value) {
    for (std::uint16_t& slot : m_values) {
        slot = value;
    }
}

bool TeamListControl::addId(std::uint16_t id) {
    if (m_idCount >= kIdCapacity) {
        return false;
    }
    m_ids[m_idCount++] = id;
    return true;
}

void TeamListControl::saveTeamPairBytes(std::uint8_t* first, std::uint8_t* second) const {
    for (std::uint32_t team = 0; team < 15; ++team) {
        for (std::uint32_t k = 0; k < 2; ++k) {
            // None (0xFFFF) plus 1 narrows to byte 0, and value 7 becomes 8. A byte carries the
            // values 0 to 254 back unchanged.
            first[2 * team + k] = static_cast<std::uint8_t>(m_values[6 + 2 * team + k] + 1);
            second[2 * team + k] = static_cast<std::uint8_t>(m_values[36 + 2 * team + k] + 1);
        }
    }
}

void TeamListControl::loadTeamPairBytes(const std::uint8_t* first, const std::uint8_t* second) {
    // Team 14 ends the first table at 35, just below the second, which ends at 65, the last value.
    for (std::uint32_t team = 0; team < 15; ++team) {
        for (std::uint32_t k = 0; k < 2; ++k) {
            const std::uint8_t a = first[2 * team + k];
            const std::uint8_t b = second[2 * team + k];
            m_values[6 + 2 * team + k] = a == 0 ? 0xFFFF : static_cast<std::uint16_t>(a - 1);
            m_values[36 + 2 * team + k] = b == 0 ? 0xFFFF : static_cast<std::uint16_t>(b - 1);
        }
    }
}
