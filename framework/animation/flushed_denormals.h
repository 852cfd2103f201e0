// A scope in which the processor's SSE arithmetic flushes denormal results
// to zero and reads denormal operands as zero, the caller's mode restored
// at its end.
#pragma once

#include <xmmintrin.h>

// The spring joints step under it: a tip resting on an axis (hair down the
// middle of a figure) decays there into denormal floats, and every
// operation on one costs a microcode assist of a hundred cycles or more,
// for values below 1.2e-38 that move no joint.
class FDaeFlushedDenormals {
public:
    FDaeFlushedDenormals() : m_saved(_mm_getcsr()) { _mm_setcsr(m_saved | kFlushToZero | kDenormalsAreZero); }
    ~FDaeFlushedDenormals() { _mm_setcsr(m_saved); }
    FDaeFlushedDenormals(const FDaeFlushedDenormals&) = delete;
    FDaeFlushedDenormals& operator=(const FDaeFlushedDenormals&) = delete;

    static constexpr unsigned int kFlushToZero = 0x8000u;
    static constexpr unsigned int kDenormalsAreZero = 0x0040u;

private:
    unsigned int m_saved;
};
