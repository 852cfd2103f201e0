// Closing the operating-system handle of a thread, event or semaphore.
#pragma once

#include "engine/core/result.h"
#include "platform/os/wait_object.h"

namespace Zizuz {

// Closes the handle held in *handle and clears it; always 0.
PResult closeSyncHandle(Platform::WaitHandle* handle);

}  // namespace Zizuz
