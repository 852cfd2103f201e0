// The engine clock: seconds since start-up from the high-resolution counter,
// checked against the millisecond clock so that a counter that stalls or jumps
// cannot make time run wild, and never going backwards.
#pragma once

#include <cstdint>

#include "engine/core/result.h"

namespace Zizuz {

class PClassDescriptor;

class PTimer {
public:
    // The reflected class "PTimer" with its script function "GetTime", built
    // and registered in the global namespace on the first call.
    static PClassDescriptor* getStaticClassDescriptor();

    // The millisecond clock's resolution asked for at start-up.
    static constexpr std::uint32_t kTimerPeriodMilliseconds = 5;
    // The largest gap between counter time and millisecond time that is still
    // trusted; the single-precision 0.002 widened to double.
    static constexpr double kDriftTolerance = static_cast<double>(0.002f);

    // 0, or 23 when neither the timer period nor the counter is available.
    static PResult initialize();
    static void terminate();
    // Seconds since initialize. Safe on any thread: a result is never smaller
    // than any result returned before it, on this thread or another.
    static double getAbsoluteTime();
    // A raw counter reading (0 when the counter cannot be read).
    static std::int64_t getTicks();

    // The scripts' clock: absolute time minus the start time.
    static double GetTime();
    // The start time is the absolute time that engine start-up records right
    // after initialize.
    static void setStartTime(double seconds);
    static double getStartTime();
};

}  // namespace Zizuz
