/*
 * Checks the decoder for marker-based LZ blocks against hand-built input, a stored fixture and the
 * package writer's encoder. A block is a 12-byte header with decoded size, encoded size and
 * marker, followed by tokens. A byte other than the marker is a literal, a doubled marker is one
 * literal marker, and marker, distance, length copies earlier output. The decoder returns the
 * decoded size, or -1 for a malformed block.
 */
#include "framework/core/marker_lz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/core/archive_fixture.h"
#include "tools/pkg/pkg_writer.h"

namespace {

using PkgTool::Bytes;

// Writes the three fields low byte first whatever the host's byte order, so 6 becomes 06 00 00 00.
// The values are not checked, which lets the malformed cases state sizes that do not fit.
Bytes header(std::uint32_t decoded, std::uint32_t encoded, std::uint32_t marker) {
    Bytes out;
    for (std::uint32_t value : {decoded, encoded, marker}) {
        for (int shift = 0; shift < 32; shift += 8) {
            out.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    return out;
}

Bytes block(std::uint32_t decoded, std::uint32_t marker, const Bytes& tokens) {
    // The encoded size counts the header as well, hence the 12 added to the token bytes.
    Bytes out = header(decoded, static_cast<std::uint32_t>(12 + tokens.size()), marker);
    out.insert(out.end(), tokens.begin(), tokens.end());
    return out;
}

TEST(MarkerLz, DecodesTheHandWrittenFixture) {
    Bytes fixture;
    ASSERT_TRUE(PkgTool::readFileBytes(FrameworkTest::dataPath("marker_lz_abcabc.bin"), fixture));
    std::uint8_t out[6] = {};
    ASSERT_EQ(decodeMarkerLz(fixture.data(), fixture.size(), out, sizeof out), 6);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "abcabc");
}

TEST(MarkerLz, WriterProducesTheFixtureBytes) {
    Bytes fixture;
    ASSERT_TRUE(PkgTool::readFileBytes(FrameworkTest::dataPath("marker_lz_abcabc.bin"), fixture));
    EXPECT_EQ(PkgTool::encodeMarkerLz(FrameworkTest::bytesOf("abcabc"), 0x7E), fixture);
}

TEST(MarkerLz, MarkerLiteralsAndDistancesAroundTheMarker) {
    // Literal marker written twice; distance 0x7E stored as 0x7F.
    Bytes tokens = {0x7E, 0x7E};
    Bytes expected = {0x7E};
    // The values stop at 0x7C, so none of them equals the marker and each stands for itself. With
    // the marker in front the output is 1 + 0x7D = 0x7E bytes long.
    for (int index = 0; index < 0x7D; ++index) {
        tokens.push_back(static_cast<std::uint8_t>(index));
        expected.push_back(static_cast<std::uint8_t>(index));
    }
    // Output is now 0x7E long; copy 4 bytes from the start (distance 0x7E).
    tokens.insert(tokens.end(), {0x7E, 0x7F, 0x04});
    // Copied out first because inserting a vector's own range into itself is not allowed: growth
    // would invalidate the source iterators.
    const Bytes head(expected.begin(), expected.begin() + 4);
    expected.insert(expected.end(), head.begin(), head.end());
    const Bytes input = block(static_cast<std::uint32_t>(expected.size()), 0x7E, tokens);
    std::vector<std::uint8_t> out(expected.size());
    ASSERT_EQ(decodeMarkerLz(input.data(), input.size(), out.data(), out.size()),
              static_cast<std::int64_t>(expected.size()));
    EXPECT_EQ(Bytes(out.begin(), out.end()), expected);
}

TEST(MarkerLz, RoundTripsThroughTheWriter) {
    const Bytes inputs[] = {Bytes{}, FrameworkTest::bytesOf("a"), FrameworkTest::sampleBytes(70000),
                            Bytes(1000, 0x7E), Bytes(300, 0x00)};
    for (const Bytes& input : inputs) {
        const Bytes encoded = PkgTool::encodeMarkerLz(input);
        // The spare byte keeps data() usable for the empty input; the capacity passed on is still
        // the exact input size.
        std::vector<std::uint8_t> out(input.size() + 1);
        ASSERT_EQ(decodeMarkerLz(encoded.data(), encoded.size(), out.data(), input.size()),
                  static_cast<std::int64_t>(input.size()));
        out.resize(input.size());
        EXPECT_EQ(Bytes(out.begin(), out.end()), input);
    }
    // Repeats within the 254-byte window shrink to a small fraction.
    Bytes repeated;
    while (repeated.size() < 10000) {
        for (char c : std::string("a window-sized phrase, said again; ")) {
            repeated.push_back(static_cast<std::uint8_t>(c));
        }
    }
    EXPECT_LT(PkgTool::encodeMarkerLz(repeated).size(), repeated.size() / 20);
}

TEST(MarkerLz, RefusesMalformedBlocks) {
    struct Case {
        const char* what;
        Bytes input;
        std::uint64_t capacity;
    };
    // Each row breaks one rule. For example, 0x61 gives one output byte, so the following distance
    // 2 would reach before the start; two literals and a match of length 2 make 4 bytes where the
    // header states 3. Marker 0x17E has a valid low byte, so it must be refused before it is
    // narrowed.
    const Case cases[] = {
        {"header cut", Bytes{6, 0, 0, 0, 18, 0}, 6},
        {"encoded size past the block", header(6, 40, 0x7E), 6},
        {"encoded size below the header", header(0, 4, 0x7E), 6},
        {"marker above a byte", block(1, 0x17E, {0x61}), 6},
        {"decoded size above capacity", block(7, 0x7E, {0x61}), 6},
        {"distance before the output's start", block(4, 0x7E, {0x61, 0x7E, 0x02, 0x01}), 6},
        {"distance 0", block(2, 0x7E, {0x61, 0x7E, 0x00, 0x01}), 6},
        {"match past the decoded size", block(3, 0x7E, {0x61, 0x62, 0x7E, 0x02, 0x02}), 6},
        {"cut after the marker", block(2, 0x7E, {0x61, 0x7E}), 6},
        {"cut before the length", block(2, 0x7E, {0x61, 0x7E, 0x01}), 6},
        {"literal past the decoded size", block(1, 0x7E, {0x61, 0x62}), 6},
        {"fewer bytes than stated", block(3, 0x7E, {0x61}), 6},
    };
    for (const Case& c : cases) {
        // Eight guard bytes follow the stated capacity. A refused block may leave partial output
        // below the capacity, but a changed guard byte means the decoder wrote past it.
        std::vector<std::uint8_t> out(c.capacity + 8, 0xCC);
        EXPECT_EQ(decodeMarkerLz(c.input.data(), c.input.size(), out.data(), c.capacity), -1) << c.what;
        for (std::size_t index = c.capacity; index < out.size(); ++index) {
            ASSERT_EQ(out[index], 0xCC) << c.what;
        }
    }
}

}  // namespace
