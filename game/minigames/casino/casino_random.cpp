/*
 * Hands out queued rolls first, then those of a 64-bit congruential generator; seeding drops the
 * queue, so rolls are queued after it.
 */
#include "game/minigames/casino/casino_random.h"

#include <cstdlib>

void CasinoRandom::seed(std::uint32_t value) {
    m_state = (std::uint64_t{value} << 1) ^ 0x853C49E6748FEA9Bull;
    m_queue.clear();
    m_queueAt = 0;
}

std::int32_t CasinoRandom::next() {
    if (m_queueAt < m_queue.size()) {
        const std::int32_t roll = m_queue[m_queueAt++];
        if (m_queueAt == m_queue.size()) {
            m_queue.clear();
            m_queueAt = 0;
        }
        return roll;
    }
    // A 64-bit linear congruential step whose top bits make the roll.
    m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
    // Widened before the addition, because RAND_MAX + 1 overflows an int where RAND_MAX is the
    // largest int.
    return static_cast<std::int32_t>((m_state >> 33) % (std::uint64_t{RAND_MAX} + 1));
}

void CasinoRandom::queue(std::initializer_list<std::int32_t> rolls) { m_queue.insert(m_queue.end(), rolls); }
