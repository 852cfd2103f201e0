// The game program's own entry: what korvane's main runs, and what tests run
// in process to start the game exactly as the program does.
#pragma once

namespace Korvane {

// Registers the program's tables (scene render pass types, context switches,
// engine modules and start-up steps) and installs the field and the script
// machine into the application object, then runs the engine's main routine on
// the application that exists (the static KX3App in the program). Its exit
// code: 0 after a normal run, 1 when start-up failed, 2 when a replayed play
// session differed.
int runKorvane(int argc, const char* const* argv);

}  // namespace Korvane
