#include "game/modes/infinity/rand_mgr.h"

#include "framework/core/text_helpers.h"

std::uint32_t RandMgr::step() {
    std::uint32_t s = m_state;
    if (s == 0) {
        frameworkLog(0, "RandMgr: seed==0\n");
        s = kUnseededState;
    }
    // The third shift is 15, not the common 5: the streams' sequences depend on it.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 15;
    m_state = s;
    return static_cast<std::uint32_t>(m_offset) + s;
}

std::uint32_t RandMgr::next() { return step(); }

float RandMgr::nextFloat() { return static_cast<float>(step()) * (1.0f / 4294967296.0f); }
