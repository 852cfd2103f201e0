// The process-wide engine heap and its entry points.
#include "engine/core/memory.h"

#include "engine/core/allocation_failure.h"
#include "engine/core/heap_system.h"

namespace Zizuz {
namespace {

// Constant-initialised, so it is usable from the first static constructor on,
// and never destroyed, so blocks freed by later static destructors and
// threads still find their heap and its lock.
template <class T>
union PNeverDestroyed {
    template <class... Arguments>
    constexpr explicit PNeverDestroyed(Arguments&&... arguments) : m_value(static_cast<Arguments&&>(arguments)...) {}
    ~PNeverDestroyed() {}
    T m_value;
};

#ifdef ZIZUZ_SYSTEM_HEAP
constinit PNeverDestroyed<PSystemHeap> g_processHeap{kHeapArenaSize};
#else
constinit PNeverDestroyed<PHeap> g_processHeap{kHeapArenaSize, kVirtualMemoryArenaSource};
#endif

auto& processHeap() {
    return g_processHeap.m_value;
}

}  // namespace

PHeapStatistics getHeapStatistics() {
    return processHeap().statistics();
}

}  // namespace Zizuz

namespace {
thread_local std::uint32_t t_allocationsBeforeFailure = 0;
}  // namespace

void* AllocMem(std::uint64_t size) {
    if (t_allocationsBeforeFailure != 0 && --t_allocationsBeforeFailure == 0) {
        return nullptr;
    }
    return Zizuz::processHeap().allocate(size);
}

std::uint32_t FailNthAllocationOnThisThread(std::uint32_t n) {
    const std::uint32_t left = t_allocationsBeforeFailure;
    t_allocationsBeforeFailure = n;
    return left;
}

void FreeMem(void* data) {
    Zizuz::processHeap().free(data);
}

void SetMemTag(std::uint32_t tag) {
    Zizuz::processHeap().setTag(tag);
}

std::uint64_t getMaxFreeBlockSize() {
    return Zizuz::processHeap().getMaxFreeBlockSize();
}
