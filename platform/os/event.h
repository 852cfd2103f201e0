// Events: manual-reset (stay signalled until reset) or auto-reset (one waiter
// takes the signal).
#pragma once

#include "platform/os/wait_object.h"

namespace Platform {

// Null when the event cannot be created.
WaitHandle createEvent(bool manualReset, bool initiallySignalled);
// False when the handle is not an event.
bool setEvent(WaitHandle event);
bool resetEvent(WaitHandle event);

}  // namespace Platform
