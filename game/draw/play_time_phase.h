#pragma once

#include <cmath>
#include <cstdint>

// Milliseconds into the current period of the play time, for patterns that
// scroll with it. The play time comes from the save and can be any double, so
// only its phase is converted to an integer.
inline std::int64_t playTimePhaseMs(double playTime, double periodSeconds) {
    if (!std::isfinite(playTime) || !(periodSeconds > 0.0)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::fmod(playTime, periodSeconds) * 1000.0);
}
