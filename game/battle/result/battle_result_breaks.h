// The guard breaks of a battle as its result keeps them: for each fighter
// the breaks it dealt and the breaks it took, by character id, in a table of
// fixed size that refuses a fighter beyond it with a log line.
#pragma once

#include <cstdint>

class BattleResultBreaks {
public:
    static constexpr std::uint32_t kCapacity = 64;
    struct Entry {
        std::uint16_t charId = 0;
        std::uint16_t dealt = 0;
        std::uint16_t taken = 0;
    };

    // One break of the target by the attacker (none: the target alone).
    void record(std::uint16_t attackerId, bool hasAttacker, std::uint16_t targetId);
    void reset() { m_count = 0; }
    // The fighter's entry, or null before its first break.
    const Entry* find(std::uint16_t charId) const;
    std::uint32_t count() const { return m_count; }

private:
    Entry* entryFor(std::uint16_t charId);

    Entry m_entries[kCapacity];
    std::uint32_t m_count = 0;
    bool m_fullLogged = false;
};
