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

// The same for a line the caller is about to write: the line is asked for in
// the state a write needs, so that a line last written by another processor
// is not fetched to be read and then claimed again. Processors without the
// instruction take it as a no-op.
inline void prefetchForWrite(const void* address) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    __asm__ volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#elif defined(__GNUC__)
    __builtin_prefetch(address, 1, 3);
#else
    (void)address;
#endif
}

}  // namespace Zizuz
