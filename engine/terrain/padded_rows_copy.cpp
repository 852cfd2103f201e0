// Padded page rows copied by moves of the sizes pages have.
#include "engine/terrain/padded_rows_copy.h"

#include <cstddef>
#include <cstring>

namespace Zizuz {
namespace PTerrain {

namespace {

// With the sizes known every run is a few moves, where a library call for
// the page's run and size tests for the sides cost as much as the copy. The
// page's run goes by moves of kChunk bytes; each target row is written
// front to back.
template <std::uint64_t kSide, std::uint64_t kMiddle, std::size_t kChunk>
[[gnu::always_inline]] inline void copyPaddedRowsBy(std::uint8_t* target, std::uint64_t targetPitch,
                                                    const std::uint8_t* const* sources, const std::uint64_t* pitches,
                                                    std::uint32_t rows) {
    static_assert(kMiddle % kChunk == 0);
    typedef std::uint8_t Chunk __attribute__((vector_size(kChunk)));
    const std::uint8_t* left = sources[0];
    const std::uint8_t* middle = sources[1];
    const std::uint8_t* right = sources[2];
    // Held apart from the bytes written, which could otherwise be them.
    const std::uint64_t leftPitch = pitches[0];
    const std::uint64_t middlePitch = pitches[1];
    const std::uint64_t rightPitch = pitches[2];
    for (std::uint32_t r = 0; r < rows; ++r) {
        std::memcpy(target, left, kSide);
#pragma GCC unroll 8
        for (std::uint64_t at = 0; at < kMiddle; at += kChunk) {
            Chunk chunk;
            std::memcpy(&chunk, middle + at, kChunk);
            std::memcpy(target + kSide + at, &chunk, kChunk);
        }
        std::memcpy(target + kSide + kMiddle, right, kSide);
        target += targetPitch;
        left += leftPitch;
        middle += middlePitch;
        right += rightPitch;
    }
}

template <std::uint64_t kSide, std::uint64_t kMiddle>
void copyPaddedRows(std::uint8_t* target, std::uint64_t targetPitch, const std::uint8_t* const* sources,
                    const std::uint64_t* pitches, std::uint32_t rows) {
    copyPaddedRowsBy<kSide, kMiddle, 16>(target, targetPitch, sources, pitches, rows);
}

// The same with 32-byte moves, for processors that have them: half the
// moves of the page's run (a tenth of the whole read).
template <std::uint64_t kSide, std::uint64_t kMiddle>
[[gnu::target("avx2")]] void copyPaddedRowsWide(std::uint8_t* target, std::uint64_t targetPitch,
                                                const std::uint8_t* const* sources, const std::uint64_t* pitches,
                                                std::uint32_t rows) {
    copyPaddedRowsBy<kSide, kMiddle, 32>(target, targetPitch, sources, pitches, rows);
}

template <std::uint64_t kSide, std::uint64_t kMiddle>
void copyPaddedRowsOfSizes(std::uint8_t* target, std::uint64_t targetPitch, const std::uint8_t* const* sources,
                           const std::uint64_t* pitches, std::uint32_t rows, bool wideMoves) {
    if (wideMoves) {
        copyPaddedRowsWide<kSide, kMiddle>(target, targetPitch, sources, pitches, rows);
    } else {
        copyPaddedRows<kSide, kMiddle>(target, targetPitch, sources, pitches, rows);
    }
}

template <std::uint64_t kSide>
bool copyPaddedRowsOfSide(std::uint8_t* target, std::uint64_t targetPitch, const std::uint8_t* const* sources,
                          const std::uint64_t* pitches, std::uint64_t middle, std::uint32_t rows, bool wideMoves) {
    switch (middle) {
    case 128: copyPaddedRowsOfSizes<kSide, 128>(target, targetPitch, sources, pitches, rows, wideMoves); return true;
    case 256: copyPaddedRowsOfSizes<kSide, 256>(target, targetPitch, sources, pitches, rows, wideMoves); return true;
    case 512: copyPaddedRowsOfSizes<kSide, 512>(target, targetPitch, sources, pitches, rows, wideMoves); return true;
    case 1024: copyPaddedRowsOfSizes<kSide, 1024>(target, targetPitch, sources, pitches, rows, wideMoves); return true;
    default: return false;
    }
}

}  // namespace

bool processorHasWideMoves() {
    return __builtin_cpu_supports("avx2");
}

bool copyPaddedRowsOfKnownSizes(std::uint8_t* target, std::uint64_t targetPitch, const std::uint8_t* const* sources,
                                const std::uint64_t* pitches, const std::uint64_t* bytes, std::uint32_t rows, bool wideMoves) {
    if (bytes[0] != bytes[2]) {
        return false;
    }
    switch (bytes[0]) {
    case 4: return copyPaddedRowsOfSide<4>(target, targetPitch, sources, pitches, bytes[1], rows, wideMoves);
    case 8: return copyPaddedRowsOfSide<8>(target, targetPitch, sources, pitches, bytes[1], rows, wideMoves);
    case 16: return copyPaddedRowsOfSide<16>(target, targetPitch, sources, pitches, bytes[1], rows, wideMoves);
    default: return false;
    }
}

}  // namespace PTerrain
}  // namespace Zizuz
