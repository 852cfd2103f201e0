// Recursive mutexes, optionally named so that every creation with one name in
// this process shares one mutex. Taken with waitForObject.
#pragma once

#include "platform/os/wait_object.h"

namespace Platform {

// Longest name accepted, as on the target system.
constexpr unsigned kMaximumMutexNameLength = 260;

// Creates a mutex, not owned. A null or empty name makes a private mutex; a
// known name opens the existing one. Null when the name is too long.
WaitHandle createMutex(const char* name);
// Releases one level of ownership; false when the caller does not own it.
bool releaseMutex(WaitHandle mutex);

}  // namespace Platform
