// Threads: start with stack size, name and priority; wait for the end and read
// the exit code through the thread's handle; ids, sleeps and yields.
#pragma once

#include <cstdint>

#include "platform/os/wait_object.h"

namespace Platform {

enum class ThreadPriority { AboveNormal, Normal, BelowNormal };

using ThreadEntry = std::uint32_t (*)(void* argument);

struct ThreadStart {
    ThreadEntry entry = nullptr;
    void* argument = nullptr;
    // Committed stack in bytes, as the target system takes it; the thread's
    // stack is at least kMinimumThreadStackReserve (the target's default
    // reserve), so small values never starve the thread.
    std::uint32_t stackSize = 0;
    // Kept whole for the engine; the operating system sees at most
    // kOsThreadNameLength characters. Null means no name.
    const char* name = nullptr;
    ThreadPriority priority = ThreadPriority::Normal;
};

constexpr std::uint32_t kMinimumThreadStackReserve = 1u << 20;
constexpr unsigned kOsThreadNameLength = 15;

// Starts the thread and returns once it runs with its name and priority set.
// The handle is signalled when the thread has ended. threadId, when given,
// receives the new thread's id. Null when the thread cannot be started.
WaitHandle createThread(const ThreadStart& start, std::uint32_t* threadId);
// False while the thread runs or when the handle is not a thread.
bool getThreadExitCode(WaitHandle thread, std::uint32_t* exitCode);
// The full name given at creation ("" for none); valid while the handle is open.
const char* getThreadName(WaitHandle thread);
// The name of the calling thread when it was started by createThread, else "".
const char* currentThreadName();
// The priority the thread really got: raising it is best effort and may be
// refused by the system, in which case the thread runs at normal priority.
ThreadPriority getThreadPriority(WaitHandle thread);

// A small id of the calling thread, stable for its life and never 0.
std::uint32_t currentThreadId();
// Sleeps at least the given time; 0 gives the rest of the time slice away.
void sleepMilliseconds(std::uint32_t milliseconds);
void yieldThread();
// Tells the processor the caller is spinning in a wait loop (lets a sibling
// thread run and saves power); returns at once.
void pauseProcessor();

}  // namespace Platform
