// The trial information window of the field as far as the scripts drive
// it: opened for a trial id with two values and closed, with or without the
// screen's fade back. Its parts and drawing come with the menu screens.
#pragma once

#include <cstdint>

class TrialInfo {
public:
    void open(std::uint16_t id, std::uint32_t a, std::uint32_t b) {
        m_id = id;
        m_values[0] = a;
        m_values[1] = b;
        m_open = true;
    }
    // Fade 0: the screen also fades back over 0.3 seconds.
    void close(std::int32_t fade) {
        m_open = false;
        m_fadedBack = fade == 0;
    }
    bool isOpen() const { return m_open; }
    bool fadedBack() const { return m_fadedBack; }
    std::uint16_t getId() const { return m_id; }
    std::uint32_t getValue(std::uint32_t n) const { return m_values[n & 1]; }

private:
    std::uint16_t m_id = 0;
    std::uint32_t m_values[2] = {};
    bool m_open = false;
    bool m_fadedBack = false;
};
