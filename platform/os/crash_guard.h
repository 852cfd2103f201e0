// The crash hook: runs a thread's body so that a fatal fault on that thread
// (bad memory access, illegal instruction, arithmetic fault, abort) calls a
// filter on a stack of its own before the process dies.
#pragma once

#include <cstdint>

namespace Platform {

struct CrashInfo {
    int signalNumber;
    int signalCode;
    const void* faultAddress;        // the memory address involved, when there is one
    const void* instructionAddress;  // where the thread was stopped
};

// Called on the crashing thread. Returning lets the fault take its default
// course (the process ends by the signal).
using CrashFilter = void (*)(const CrashInfo& info, void* context);

// Runs body(argument) with the filter guarding the calling thread and returns
// its result. Threads that are not inside runGuarded keep whatever handling
// was installed before (for example a sanitizer's report).
std::uint32_t runGuarded(std::uint32_t (*body)(void* argument), void* argument, CrashFilter filter,
                         void* filterContext);

}  // namespace Platform
