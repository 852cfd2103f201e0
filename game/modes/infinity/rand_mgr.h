// One repeatable random stream of the endless dungeon: an xorshift state that
// restarts from its seed, so that a floor or a reward drawn again from the
// same seed comes out the same. Only the seed is saved.
#pragma once

#include <cstdint>

class RandMgr {
public:
    // The state used when a stream was never seeded.
    static constexpr std::uint32_t kUnseededState = 0x2A545665;

    std::uint32_t next();
    // In [0, 1]: the next value as a float times 2^-32.
    float nextFloat();
    void seed(std::uint32_t value) {
        m_seed = value;
        m_state = value;
    }
    std::uint32_t getSeed() const { return m_seed; }
    // Where the stream stands: seeding with it goes on from here.
    std::uint32_t getState() const { return m_state; }
    void setOffset(std::int32_t value) { m_offset = value; }
    // The current position, moved on by the value, becomes the new start.
    void advance(std::uint32_t value) {
        m_state += value;
        m_seed = m_state;
    }
    void clear() {
        m_offset = 0;
        m_seed = 0;
        m_state = 0;
    }

private:
    std::uint32_t step();

    std::int32_t m_offset = 0;
    std::uint32_t m_seed = 0;
    std::uint32_t m_state = 0;
};
