// Filling runs of texels with one encoded texel, for the null device's
// clears: the texel is encoded once and repeated at memory speed, and a mask
// keeps the bits a clear must not touch (the stencil of a depth-only clear).
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform::D3D11 {

// One texel (1 to 16 bytes) to repeat, with the bits each write keeps.
class TexelFill {
public:
    // texel: the bytes to write; keep: per byte the bits that stay as they
    // are (null: none, the whole texel is written).
    TexelFill(const std::uint8_t* texel, std::size_t texelBytes, const std::uint8_t* keep = nullptr);

    // Writes count texels from to, which need no alignment.
    void fill(std::uint8_t* to, std::size_t count) const;
    std::size_t texelBytes() const { return m_texelBytes; }

private:
    // A whole number of texels of every size from 1 to 16 but 5, 7, 9, 10,
    // 11, 13, 14 and 15 bytes (no format has those).
    static constexpr std::size_t kBlock = 192;
    // Whole fills write this many bytes from the pattern and copy them on.
    static constexpr std::size_t kChunk = kBlock * 21;

    std::size_t m_texelBytes;
    bool m_keepsBits = false;
    bool m_repeats = false;  // the texel divides the block
    bool m_oneByte = false;  // every byte of the texel is the same
    alignas(16) std::uint8_t m_value[kBlock];
    alignas(16) std::uint8_t m_keep[kBlock];
};

}  // namespace Platform::D3D11
