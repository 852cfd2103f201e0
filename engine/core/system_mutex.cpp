// The named operating-system mutex wrapper.
#include "engine/core/system_mutex.h"

#include "engine/core/log.h"
#include "platform/os/named_mutex.h"

namespace Zizuz {
namespace {

// Wraps an operating-system mutex whose handle create stores and the other methods pass on;
// failures share one helper that logs a line and yields the error result.
constexpr std::uint32_t kSystemLogLevel = 7;

PResult failed(const char* line) {
    logPrintf(kSystemLogLevel, "%s", line);
    return ZE_RESULT_UNKNOWN_ERROR;
}

}  // namespace

PResult PSystemMutex::create(const char* name) {
    m_handle = Platform::createMutex(name);
    return m_handle != nullptr ? ZE_RESULT_NO_ERROR : failed("ERROR: CreateMutex()\n");
}

PResult PSystemMutex::destroy() {
    if (!Platform::closeHandle(m_handle)) {
        return failed("ERROR: CloseHandle()\n");
    }
    // Reached only after a successful close; a failed one keeps the handle.
    m_handle = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PResult PSystemMutex::lock() {
    // The wait has no time-out, so any outcome but failure means ownership, which needs a matching
    // unlock.
    if (Platform::waitForObject(m_handle, Platform::kWaitInfinite) == Platform::WaitResult::Failed) {
        return failed("ERROR: WaitForSingleObject()\n");
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PSystemMutex::unlock() {
    return Platform::releaseMutex(m_handle) ? ZE_RESULT_NO_ERROR : failed("ERROR: ReleaseMutex()\n");
}

}  // namespace Zizuz
