// The marker LZ of packed archives: a 12-byte header {decoded size, encoded
// size, marker} and tokens where the marker byte introduces a back reference.
#pragma once

#include <cstdint>

constexpr std::uint32_t kMarkerLzHeaderSize = 12;

// Decodes block (blockSize bytes available) into destination (capacity bytes).
// The header's decoded size, or -1 when the block is malformed: a header past
// the block, a decoded size above capacity, a cut token, a distance of 0 or
// before the output's start, a match past the decoded size, or fewer bytes
// written than the header states. Nothing outside destination is touched.
std::int64_t decodeMarkerLz(const std::uint8_t* block, std::uint64_t blockSize, std::uint8_t* destination,
                            std::uint64_t capacity);
