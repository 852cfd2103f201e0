// A padded page's rows copied at the sizes pages have: a side run, the
// page's own run and the other side lie together in each target row. The
// page's run goes by 32-byte moves where the processor has them, else by
// 16-byte ones; the caller says which, so that both can be tried anywhere.
#pragma once

#include <cstdint>

namespace Zizuz {
namespace PTerrain {

// Whether this processor has the 32-byte moves.
bool processorHasWideMoves();

// Rows rows of three runs, bytes[0], bytes[1] and bytes[2] long, from
// sources[j] (rows pitches[j] apart) side by side into target (rows
// targetPitch apart); wideMoves must only be set where the processor has
// them. False, with nothing copied, when the runs are not of a padded
// page's usual sizes: sides of 4, 8 or 16 bytes alike, a page run of 128,
// 256, 512 or 1024 bytes.
bool copyPaddedRowsOfKnownSizes(std::uint8_t* target, std::uint64_t targetPitch, const std::uint8_t* const* sources,
                                const std::uint64_t* pitches, const std::uint64_t* bytes, std::uint32_t rows, bool wideMoves);

}  // namespace PTerrain
}  // namespace Zizuz
