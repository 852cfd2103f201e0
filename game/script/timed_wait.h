// The timed waits of the script commands: frame time counted in small
// units on the waiting thread until a target is reached.
#pragma once

#include <cstdint>

#include "game/script/command_support.h"
#include "game/script/script_thread.h"

namespace ScriptCommands {

// Frame time in units of 1/denominator seconds, kept within 32 bits.
inline std::uint32_t frameUnits(float frameTime, float scale) {
    const float units = frameTime * scale;
    if (!(units > 0.0f)) {
        return 0;
    }
    return units >= 4294967040.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(units);
}

inline std::uint32_t addSaturating(std::uint32_t a, std::uint32_t b) {
    return a > 0xFFFFFFFFu - b ? 0xFFFFFFFFu : a + b;
}

// The first run sets the target and yields; each later run adds the
// frame's units and moves on once the target is reached.
template <class Target>
int timedWait(ScriptThread& thread, std::uint32_t pos, std::uint32_t units, Target target) {
    if ((thread.m_flags & ScriptThread::kWaiting) == 0) {
        thread.m_flags |= ScriptThread::kWaiting;
        thread.m_waitAccumulated = units;
        thread.m_waitTarget = target();
        return 0;
    }
    thread.m_waitAccumulated = addSaturating(thread.m_waitAccumulated, units);
    if (thread.m_waitAccumulated >= thread.m_waitTarget) {
        thread.m_flags &= ~ScriptThread::kWaiting;
        return next(thread, pos);
    }
    return 0;
}

}  // namespace ScriptCommands
