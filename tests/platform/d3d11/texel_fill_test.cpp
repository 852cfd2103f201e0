// Texel fills against the plain per-texel rule: every texel size the formats
// have, runs shorter and longer than the fill's block and not a whole number
// of blocks or of the chunks whole fills copy, whole writes and writes that
// keep some bits.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/d3d11/null/texel_fill.h"

namespace {

using Platform::D3D11::TexelFill;

std::vector<std::uint8_t> texelOf(std::size_t bytes, std::uint8_t seed) {
    std::vector<std::uint8_t> texel(bytes);
    for (std::size_t i = 0; i < bytes; ++i) {
        texel[i] = static_cast<std::uint8_t>(i * 37 + 5 + seed);
    }
    return texel;
}

TEST(TexelFill, MatchesWritingEachTexelForEverySizeAndLength) {
    const std::size_t sizes[] = {1, 2, 3, 4, 5, 6, 8, 12, 16};
    const std::size_t counts[] = {0, 1, 7, 48, 49, 191, 1000, 5003};
    for (bool keeping : {false, true}) {
        for (std::size_t size : sizes) {
            const std::vector<std::uint8_t> texel = texelOf(size, 0);
            // Kept bits, when asked: the low half of every other byte.
            std::vector<std::uint8_t> keep(size, 0);
            for (std::size_t i = 0; keeping && i < size; ++i) {
                keep[i] = i % 2 == 0 ? 0x0F : 0x00;
            }
            const TexelFill fill(texel.data(), size, keeping ? keep.data() : nullptr);
            for (std::size_t count : counts) {
                // One guard texel on each side, and memory that differs from texel to texel.
                std::vector<std::uint8_t> memory(size * (count + 2));
                for (std::size_t i = 0; i < memory.size(); ++i) {
                    memory[i] = static_cast<std::uint8_t>(i * 13 + 1);
                }
                std::vector<std::uint8_t> expected = memory;
                for (std::size_t t = 1; t <= count; ++t) {
                    for (std::size_t i = 0; i < size; ++i) {
                        std::uint8_t& byte = expected[t * size + i];
                        byte = static_cast<std::uint8_t>((byte & keep[i]) | (texel[i] & ~keep[i]));
                    }
                }
                fill.fill(memory.data() + size, count);
                ASSERT_EQ(memory, expected) << size << "-byte texels, " << count << " of them" << (keeping ? ", keeping bits" : "");
            }
        }
    }
}

TEST(TexelFill, ATexelOfOneRepeatedByteFillsLikeAnyOther) {
    const std::uint8_t texel[4] = {0xAB, 0xAB, 0xAB, 0xAB};
    std::vector<std::uint8_t> memory(4 * 300 + 2, 0x11);
    TexelFill(texel, 4).fill(memory.data() + 1, 300);
    EXPECT_EQ(memory.front(), 0x11);
    EXPECT_EQ(memory.back(), 0x11);
    EXPECT_EQ(std::vector<std::uint8_t>(memory.begin() + 1, memory.end() - 1), std::vector<std::uint8_t>(1200, 0xAB));
}

}  // namespace
