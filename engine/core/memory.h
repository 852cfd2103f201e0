// The process-wide engine heap: one 1.5 GiB arena shared by every thread. In
// builds with ZIZUZ_SYSTEM_HEAP (always under sanitizers) every block comes
// from the system allocator instead, with the same headers and statistics.
#pragma once

#include <cstdint>

#include "engine/core/heap.h"

// A user area of at least size bytes, or null after the out-of-memory report.
// The address is 8 bytes past a 16-byte boundary for the first block of a
// fresh arena and 8-byte aligned in general; use the wrappers for more.
void* AllocMem(std::uint64_t size);
// Frees a user area from AllocMem; null is ignored.
void FreeMem(void* data);
// Sets the tag OR-ed into the flags of every later allocation (0 for none).
void SetMemTag(std::uint32_t tag);
// Size of the largest free block of the process-wide heap.
std::uint64_t getMaxFreeBlockSize();

namespace Zizuz {

// Statistics of the process-wide heap.
PHeapStatistics getHeapStatistics();
// True when the process-wide heap hands out system-allocator blocks.
constexpr bool kHeapUsesSystemAllocator =
#ifdef ZIZUZ_SYSTEM_HEAP
    true;
#else
    false;
#endif

}  // namespace Zizuz
