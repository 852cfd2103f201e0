// Asks the processor to start loading the cache line of an address that a
// walk over scattered objects will read a few steps later, so that the
// loads of several objects overlap instead of waiting one after another.
// A hint only: a null or stale address is harmless. Call it from the walk
// itself: a helper that does nothing but prefetch counts as free of effects
// and the compiler drops its calls.
#pragma once

namespace Zizuz {

inline void prefetchForRead(const void* address) {
#if defined(__GNUC__)
    __builtin_prefetch(address, 0, 3);
#else
    (void)address;
#endif
}

}  // namespace Zizuz
