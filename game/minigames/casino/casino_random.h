// The generator of a casino table's rigging rolls: the C library's range
// (0 to RAND_MAX) from a state of the table's own, seeded at the table's
// set-up from the game's random counter, so that a replay deals the same
// cards and no other code's use of the C library's generator moves them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

class CasinoRandom {
public:
    void seed(std::uint32_t value);
    // The next roll, 0 to RAND_MAX.
    std::int32_t next();
    // Rolls handed out before the generator's own, in order: what a test
    // sets up to decide each roll.
    void queue(std::initializer_list<std::int32_t> rolls);
    std::uint32_t queuedLeft() const { return static_cast<std::uint32_t>(m_queue.size() - m_queueAt); }

private:
    std::uint64_t m_state = 0x853C49E6748FEA9Bull;
    std::vector<std::int32_t> m_queue;
    std::size_t m_queueAt = 0;
};
