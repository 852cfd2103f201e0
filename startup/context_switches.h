// The program's registration table of context switches.
#pragma once

#include <cstdint>

namespace Korvane {

// Registers the engine's own switches, then the plain switches that the
// engine's systems and the game set at run time, in that fixed order; a
// second call adds nothing. Runs before any effect is loaded.
void registerContextSwitches();
// How many plain switches the table registers.
std::uint32_t getPlainContextSwitchCount();

}  // namespace Korvane
