// A named operating-system mutex for game code: creations with one name share
// one recursive mutex.
#pragma once

#include "engine/core/result.h"
#include "platform/os/wait_object.h"

namespace Zizuz {

class PSystemMutex {
public:
    // Not initially owned; a null name makes a private mutex. 0, or 9 with a
    // level-7 log line.
    PResult create(const char* name);
    PResult destroy();
    // Waits without time-out; an abandoned mutex counts as acquired.
    PResult lock();
    PResult unlock();

    Platform::WaitHandle m_handle = nullptr;
};

}  // namespace Zizuz
