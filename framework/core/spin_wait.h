// A busy wait on the millisecond clock, for threads that must not sleep
// longer than they ask (the sound update thread).
#pragma once

#include <cstdint>

// Busy-waits until the millisecond clock advanced by the count (0: one pause).
void spinWait(std::uint32_t milliseconds);
