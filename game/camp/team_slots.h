// The camp menus' team list control object (values by index, of which the
// team pairs use 6 + 2t + k and 36 + 2t + k, and the id list the Infinity
// state refills). The team screens that give the values their meaning come
// with the camp menus; a save keeps them as bytes.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"

class TeamListControl : public Zizuz::PMemoryBase {
public:
    static constexpr std::uint32_t kValueCount = 66;
    static constexpr std::uint32_t kIdCapacity = 64;

    TeamListControl() { setAllValues(0xFFFF); }
    void setAllValues(std::uint16_t value);
    std::uint16_t getValue(std::uint32_t n) const { return n < kValueCount ? m_values[n] : 0xFFFF; }
    void setValue(std::uint32_t n, std::uint16_t value) {
        if (n < kValueCount) {
            m_values[n] = value;
        }
    }
    // The id list; false when full.
    void clearIds() { m_idCount = 0; }
    bool addId(std::uint16_t id);
    std::uint32_t getIdCount() const { return m_idCount; }
    std::uint16_t getId(std::uint32_t n) const { return n < m_idCount ? m_ids[n] : 0xFFFF; }

    // The pair tables of a save: value 6 + 2t + k (first) and 36 + 2t + k
    // (second) of each team t and k 0-1, stored plus 1 so 0 means none.
    void saveTeamPairBytes(std::uint8_t* first, std::uint8_t* second) const;
    void loadTeamPairBytes(const std::uint8_t* first, const std::uint8_t* second);

private:
    std::uint16_t m_values[kValueCount];
    std::uint16_t m_ids[kIdCapacity] = {};
    std::uint32_t m_idCount = 0;
};
