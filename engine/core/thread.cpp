// Engine threads and the trampoline that runs each one under the crash reporter.
#include "engine/core/thread.h"

#include "engine/core/crash_report.h"
#include "platform/os/crash_guard.h"
#include "platform/os/diagnostics.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace PThreadWin32 {
namespace {

struct PThreadStart {
    PThreadEntry entry;
    void* userData;
};

std::uint32_t runEntry(void* argument) {
    const auto* start = static_cast<const PThreadStart*>(argument);
    // The exit code of a thread is 32 bits wide.
    return static_cast<std::uint32_t>(start->entry(start->userData));
}

void reportThreadCrash(const Platform::CrashInfo& info, void*) {
    reportCrash(&info);
}

// Start routine of every engine thread. With a debugger attached the thread
// runs unguarded so that the debugger sees the fault.
std::uint32_t threadTrampoline(void* argument) {
    const auto* thread = static_cast<const PThread*>(argument);
    PThreadStart start = {thread->m_entry, thread->m_userData};
    if (Platform::isDebuggerPresent()) {
        return runEntry(&start);
    }
    return Platform::runGuarded(runEntry, &start, reportThreadCrash, nullptr);
}

Platform::ThreadPriority priorityOf(std::int32_t priority) {
    switch (priority) {
        case 0:
            return Platform::ThreadPriority::AboveNormal;
        case 2:
            return Platform::ThreadPriority::BelowNormal;
        default:
            return Platform::ThreadPriority::Normal;
    }
}

}  // namespace
}  // namespace PThreadWin32

PResult PThread::create(PThread* thread, const PThreadCreateParams& params) {
    if (thread == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    thread->m_entry = params.m_entry;
    thread->m_userData = params.m_userData;
    Platform::ThreadStart start;
    start.entry = PThreadWin32::threadTrampoline;
    start.argument = thread;
    start.stackSize = params.m_stackSize;
    start.name = params.m_name != nullptr ? params.m_name : kDefaultThreadName;
    start.priority = PThreadWin32::priorityOf(params.m_priority);
    thread->m_handle = params.m_entry != nullptr ? Platform::createThread(start, nullptr) : nullptr;
    return thread->m_handle != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PThread::join(PThread* thread, std::uint32_t* exitCode) {
    if (thread == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    if (thread->m_handle == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    Platform::waitForObject(thread->m_handle, Platform::kWaitInfinite);
    std::uint32_t code = 0;
    Platform::getThreadExitCode(thread->m_handle, &code);
    if (exitCode != nullptr) {
        *exitCode = code;
    }
    // Once cleared nobody could close the handle any more, so it is released here.
    Platform::closeHandle(thread->m_handle);
    thread->m_handle = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PResult PThread::waitForExit(PThread* thread) {
    if (thread != nullptr && thread->m_handle != nullptr) {
        join(thread, nullptr);
    }
    return ZE_RESULT_NO_ERROR;
}

std::uint32_t getCurrentThreadId() {
    return Platform::currentThreadId();
}

void sleep(std::uint32_t milliseconds) {
    Platform::sleepMilliseconds(milliseconds);
}

}  // namespace Zizuz
