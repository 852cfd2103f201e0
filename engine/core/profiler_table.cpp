// The profiler's table of scopes, written to the log.
#include "engine/core/log.h"
#include "engine/core/profiler.h"
#include "platform/os/clock.h"

namespace Zizuz {
namespace PProfiling {

// Walks the profile scopes by index until a lookup gives null, and logs one row for each with its
// ticks turned into milliseconds and a mean per count. Scopes that hold a GPU timer are marked.
void logProfileTable() {
    std::int64_t frequency = 0;
    if (!Platform::queryPerformanceFrequency(&frequency) || frequency <= 0) {
        frequency = 1000000000;
    }
    logPrintf(0, "profile: %-32s %6s %8s %10s %10s\n", "scope", "id", "count", "total ms", "mean ms");
    for (std::uint32_t index = 0; index < kProfileScopeCount; ++index) {
        const PProfileScope* scope = findProfileScopeAt(index);
        if (scope == nullptr) {
            break;
        }
        const PProfileAccumulator& accumulator = scope->m_accumulators[scope->m_parity];
        // With a frequency of 10000000, 30000 ticks give 3.0 ms; a count of 2 then makes the mean
        // 1.5 ms.
        const double milliseconds = static_cast<double>(accumulator.m_ticks) * 1000.0 / static_cast<double>(frequency);
        logPrintf(0, "profile: %-32s %6u %8u %10.3f %10.3f%s\n", scope->m_name, scope->m_id, accumulator.m_count,
                  milliseconds, accumulator.m_count != 0 ? milliseconds / accumulator.m_count : 0.0,
                  scope->m_gpuTimer != nullptr ? " (GPU)" : "");
    }
}

}  // namespace PProfiling
}  // namespace Zizuz
