// Engine threads: started from a parameter record, run under the crash
// reporter, joined with their exit code; thread ids and sleeps.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "platform/os/wait_object.h"

namespace Zizuz {

using PThreadEntry = std::uint64_t (*)(void* userData);

// The name of engine threads started without one.
inline constexpr const char* kDefaultThreadName = "ZizuzEngineThread";

struct PThreadCreateParams {
    explicit PThreadCreateParams(PThreadEntry entry) : m_entry(entry) {}

    PThreadEntry m_entry;
    std::uint32_t m_stackSize = 0x10000;
    void* m_userData = nullptr;
    // 0 above normal, 1 normal, 2 below normal; anything else is normal.
    std::int32_t m_priority = 1;
    // Null also means kDefaultThreadName.
    const char* m_name = kDefaultThreadName;
    std::int32_t m_reserved = 1;
};

// The object is the running thread's argument: it must stay in place until
// the thread has been joined.
class PThread {
public:
    // 0, or 9 when the thread cannot be started.
    static PResult create(PThread* thread, const PThreadCreateParams& params);
    // Waits for the end, stores the exit code and releases the handle; 21 when
    // the thread is not running (never started or already joined).
    static PResult join(PThread* thread, std::uint32_t* exitCode);
    // As join without the exit code; always 0.
    static PResult waitForExit(PThread* thread);

    Platform::WaitHandle m_handle = nullptr;
    PThreadEntry m_entry = nullptr;
    void* m_userData = nullptr;
};

std::uint32_t getCurrentThreadId();
void sleep(std::uint32_t milliseconds);

}  // namespace Zizuz
