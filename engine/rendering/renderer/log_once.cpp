// The runs of the once-per-run warnings.
#include "engine/rendering/renderer/log_once.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Flags start at run 0, so every flag is fresh in the first run.
std::atomic<std::uint32_t> g_run{1};

}  // namespace

bool PLogOnce::first() {
    const std::uint32_t run = g_run.load(std::memory_order_acquire);
    return m_run.exchange(run, std::memory_order_acq_rel) != run;
}

void beginLogOnceRun() {
    // 0 is never a run of its own.
    if (g_run.fetch_add(1, std::memory_order_acq_rel) + 1 == 0) {
        g_run.store(1, std::memory_order_release);
    }
}

std::uint32_t getLogOnceRun() {
    return g_run.load(std::memory_order_acquire);
}

}  // namespace PRendering
}  // namespace Zizuz
