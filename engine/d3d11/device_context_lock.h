// The device-context lock: one process-wide recursive lock that keeps the
// main thread and the render thread apart on the Direct3D 11 immediate
// context. A waiting thread keeps the message queue moving through the
// registered message pump.
#pragma once

#include "engine/core/mutex.h"

namespace Zizuz {

using PMessagePumpCallback = void (*)(void* argument);

// Created on first use.
PMutex& getDeviceContextLock();
// Waits in tries of 1000 ms, running the message pump between tries; the
// outermost hold makes sure the render interface exists. Recursive.
void lockDeviceContext();
// Releases one hold; a thread that holds none releases nothing.
void unlockDeviceContext();
// A null callback removes it.
void setMessagePumpCallback(PMessagePumpCallback callback, void* argument);
// Closes the lock's event (engine shutdown); it works on by yielding.
void terminateDeviceContextLock();

// Holds the lock for a scope.
class PDeviceContextLockGuard {
public:
    PDeviceContextLockGuard() { lockDeviceContext(); }
    ~PDeviceContextLockGuard() { unlockDeviceContext(); }
    PDeviceContextLockGuard(const PDeviceContextLockGuard&) = delete;
    PDeviceContextLockGuard& operator=(const PDeviceContextLockGuard&) = delete;
};

}  // namespace Zizuz
