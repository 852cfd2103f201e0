// The engine's main routine: arguments, class registration, options, the
// application's start-up, the message loop with its per-frame step, the two
// message-pump callbacks of long waits and the engine shutdown.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/framework/main_window.h"

namespace Zizuz {
namespace PFramework {

class PApplication;

// 0 after a normal run and after the usage text; 1 when class registration
// or start-up fails.
int engineMain(int argc, const char* const* argv);

PResult startApplication(WindowContext& context, char** arguments, std::uint32_t count);
// Dispatches every waiting message (the device-context lock's pump).
bool pumpPendingMessages(WindowContext* context);
// Dispatches nothing while the renderer waits (pumping is on in this system).
bool pumpOneMessage(WindowContext* context);
PResult shutdownEngine(WindowContext* context);
// Carries out a pending switch of the headset instance's mode (a pass of the
// loop with an empty queue): slot 9, the tracker and the render size.
void switchVrMode(PApplication& application);
// The loop until kMessageQuit.
void runMessageLoop();

}  // namespace PFramework
}  // namespace Zizuz
