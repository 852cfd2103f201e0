// A padded page's rows by either width of moves: each must copy as the
// library copies, run by run, from sources and into targets at any byte
// alignment, and touch nothing between the rows.
#include "engine/terrain/padded_rows_copy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace Zizuz::PTerrain;

constexpr std::uint32_t kRows = 3;
constexpr std::uint8_t kUntouched = 0xEE;

// Bytes that differ from their neighbours and from the other runs'.
std::vector<std::uint8_t> pattern(std::size_t size, std::uint32_t seed) {
    std::vector<std::uint8_t> bytes(size);
    std::uint32_t value = seed * 0x9E3779B1u + 1;
    for (std::uint8_t& byte : bytes) {
        value = value * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(value >> 24);
    }
    return bytes;
}

struct Copy {
    std::uint64_t m_side;
    std::uint64_t m_middle;
    std::uint64_t m_sourceOffset;  // bytes past each source buffer's start
    std::uint64_t m_targetOffset;
};

// The target as the library's copies, run by run, make it, or as the
// padded copy makes it; the runs' rows lie a few bytes further apart than
// they are long, and the target's rows further than the three runs.
std::vector<std::uint8_t> copied(const Copy& c, bool padded, bool wideMoves, bool* known) {
    const std::uint64_t bytes[3] = {c.m_side, c.m_middle, c.m_side};
    std::vector<std::uint8_t> sources[3];
    const std::uint8_t* starts[3];
    std::uint64_t pitches[3];
    for (std::uint32_t j = 0; j < 3; ++j) {
        pitches[j] = bytes[j] + 5 + j;
        sources[j] = pattern(c.m_sourceOffset + pitches[j] * kRows, j + 1);
        starts[j] = sources[j].data() + c.m_sourceOffset;
    }
    const std::uint64_t targetPitch = 2 * c.m_side + c.m_middle + 7;
    std::vector<std::uint8_t> target(c.m_targetOffset + targetPitch * kRows, kUntouched);
    std::uint8_t* first = target.data() + c.m_targetOffset;
    if (padded) {
        *known = copyPaddedRowsOfKnownSizes(first, targetPitch, starts, pitches, bytes, kRows, wideMoves);
        return target;
    }
    for (std::uint32_t row = 0; row < kRows; ++row) {
        std::uint64_t at = 0;
        for (std::uint32_t j = 0; j < 3; ++j) {
            std::memcpy(first + row * targetPitch + at, starts[j] + row * pitches[j], bytes[j]);
            at += bytes[j];
        }
    }
    return target;
}

TEST(PaddedRowsCopy, EitherWidthOfMovesCopiesAsTheLibraryDoesAtEverySizeAndAlignment) {
    std::vector<bool> widths{false};
    if (processorHasWideMoves()) {
        widths.push_back(true);
    }
    for (const bool wide : widths) {
        for (const std::uint64_t side : {4u, 8u, 16u}) {
            for (const std::uint64_t middle : {128u, 256u, 512u, 1024u}) {
                for (const std::uint64_t sourceOffset : {0u, 1u, 3u, 8u, 15u}) {
                    for (const std::uint64_t targetOffset : {0u, 2u, 7u, 16u, 31u}) {
                        const Copy c{side, middle, sourceOffset, targetOffset};
                        SCOPED_TRACE(std::string(wide ? "32-byte" : "16-byte") + " moves, side " + std::to_string(side) +
                                     ", page run " + std::to_string(middle) + ", source +" + std::to_string(sourceOffset) +
                                     ", target +" + std::to_string(targetOffset));
                        bool known = false;
                        const std::vector<std::uint8_t> padded = copied(c, true, wide, &known);
                        ASSERT_TRUE(known);
                        ASSERT_EQ(padded, copied(c, false, false, nullptr));
                    }
                }
            }
        }
    }
}

TEST(PaddedRowsCopy, RunsOfOtherSizesAreLeftToTheCaller) {
    const Copy refused[] = {
        {2, 128, 0, 0},   // a side too narrow for the padded sizes
        {4, 64, 0, 0},    // a page run shorter than any page's
        {8, 384, 0, 0},   // a page run between two pages' sizes
        {32, 256, 0, 0},  // a side wider than any padding's
    };
    for (const bool wide : {false, processorHasWideMoves()}) {
        for (const Copy& c : refused) {
            SCOPED_TRACE("side " + std::to_string(c.m_side) + ", page run " + std::to_string(c.m_middle));
            bool known = true;
            const std::vector<std::uint8_t> target = copied(c, true, wide, &known);
            EXPECT_FALSE(known);
            EXPECT_EQ(target, std::vector<std::uint8_t>(target.size(), kUntouched)) << "nothing copied";
        }
    }
    // Sides that differ.
    const std::uint64_t bytes[3] = {4, 128, 8};
    std::vector<std::uint8_t> source(256, 1);
    const std::uint8_t* sources[3] = {source.data(), source.data(), source.data()};
    const std::uint64_t pitches[3] = {4, 128, 8};
    std::vector<std::uint8_t> target(140, kUntouched);
    EXPECT_FALSE(copyPaddedRowsOfKnownSizes(target.data(), 140, sources, pitches, bytes, 1, false));
    EXPECT_EQ(target, std::vector<std::uint8_t>(140, kUntouched));
}

}  // namespace
