// The last four things a mech battle character did or went through: a ring
// whose newest entry is replaced in place while the task and the action
// stay the same.
#pragma once

#include <cstdint>

#include "game/minigames/mg14/mg14_data_table.h"

namespace MG14 {

class Chr;

class ActionLog {
public:
    static constexpr std::uint32_t kSize = 4;
    // Entry kinds.
    static constexpr std::int32_t kReset = 0;
    static constexpr std::int32_t kAttack = 1;
    static constexpr std::int32_t kHitTaken = 2;
    static constexpr std::int32_t kGuardAction = 3;
    static constexpr std::int32_t kWait = 4;
    static constexpr std::int32_t kOtherAction = 5;
    static constexpr std::int32_t kFinisher = 6;

    struct Entry {
        std::int32_t kind = 0;
        std::int32_t task = 0;
        float age = 0.0f;
        // The character concerned (the finished-off victim of an attack).
        Chr* other = nullptr;
        const MG14Actoin* row = nullptr;
    };

    // Steps back (mod 4) to a new slot only when the task or the action id
    // differs from the newest entry's; the other character stays.
    void push(std::int32_t kind, std::int32_t task, const MG14Actoin* row);
    void age(float dt);
    void clear();
    Entry& newest() { return m_entries[m_index]; }
    const Entry& newest() const { return m_entries[m_index]; }
    // n = 0 the newest, 1 the one before, ...
    const Entry& back(std::uint32_t n) const { return m_entries[(m_index + n) % kSize]; }
    Entry& back(std::uint32_t n) { return m_entries[(m_index + n) % kSize]; }
    // The newest entry of a kind, searched over all four; null when none.
    const Entry* findNewest(std::int32_t kind) const;

private:
    Entry m_entries[kSize];
    std::uint32_t m_index = 0;
};

}  // namespace MG14
