// The busy wait with processor pause hints.
#include "framework/core/spin_wait.h"

#include "platform/os/clock.h"

// Keeps its thread running, re-reading the clock between pause hints until enough time has
// elapsed; zero never reads the clock.
void spinWait(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        __builtin_ia32_pause();
        return;
    }
    const std::uint32_t start = Platform::getMilliseconds();
    while (Platform::getMilliseconds() - start < milliseconds) {
        __builtin_ia32_pause();
    }
}
