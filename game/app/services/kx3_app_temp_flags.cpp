// The application's temporary flags: set by the scripts' temp_flag command
// and tested by the event table, never saved.
#include <cstring>

#include "game/app/kx3_app.h"

void KX3App::setTempFlag(std::uint32_t n) {
    if (n < kTempFlagCount) {
        m_tempFlags[n >> 3] = static_cast<std::uint8_t>(m_tempFlags[n >> 3] | (1u << (n & 7)));
    }
}

void KX3App::resetTempFlag(std::uint32_t n) {
    if (n < kTempFlagCount) {
        m_tempFlags[n >> 3] = static_cast<std::uint8_t>(m_tempFlags[n >> 3] & ~(1u << (n & 7)));
    }
}

bool KX3App::checkTempFlag(std::uint32_t n) const {
    return n < kTempFlagCount && (m_tempFlags[n >> 3] & (1u << (n & 7))) != 0;
}

void KX3App::clearTempFlags() { std::memset(m_tempFlags, 0, sizeof m_tempFlags); }
