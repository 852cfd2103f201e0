// The endless dungeon's repeatable streams: the xorshift sequence from a
// seed (and from none), rewinding and moving the start, and the reseeding of
// the stream groups from the play-time seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/modes/infinity/infinity_state.h"
#include "game/modes/infinity/rand_mgr.h"
#include "tests/engine/core/recording_sink.h"

namespace {

std::vector<std::uint32_t> draws(RandMgr& stream, int count) {
    std::vector<std::uint32_t> out;
    for (int n = 0; n < count; ++n) {
        out.push_back(stream.next());
    }
    return out;
}

TEST(RandomStreams, TheSequenceOfASeedAndOfNone) {
    ZizuzTest::RecordingSink log;
    RandMgr unseeded;
    EXPECT_EQ(draws(unseeded, 3), (std::vector<std::uint32_t>{0xF38C2629u, 0xE98FBD8Du, 0x17771292u}));
    std::uint32_t warnings = 0;
    for (const std::string& line : log.lines()) {
        warnings += line == "RandMgr: seed==0\n" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u) << "said once: the stream runs on from the fallback";
    EXPECT_EQ(unseeded.getSeed(), 0u) << "a reload brings back the same fallback sequence";

    RandMgr one;
    one.seed(1);
    EXPECT_EQ(draws(one, 3), (std::vector<std::uint32_t>{0x1000A001u, 0x45000201u, 0x451080A1u}));
    // The offset is added to every value; the state goes on as before.
    RandMgr shifted;
    shifted.seed(1);
    shifted.setOffset(-1);
    EXPECT_EQ(draws(shifted, 3), (std::vector<std::uint32_t>{0x1000A000u, 0x45000200u, 0x451080A0u}));
}

TEST(RandomStreams, ADrawIsRepeatedFromTheSeedAndAdvanceMovesTheStart) {
    RandMgr stream;
    stream.seed(0x12345678u);
    const std::vector<std::uint32_t> first = draws(stream, 4);
    stream.seed(stream.getSeed());
    EXPECT_EQ(draws(stream, 4), first) << "rewound";
    // The position after two draws becomes the new start.
    stream.seed(0x12345678u);
    (void)draws(stream, 2);
    stream.advance(0);
    EXPECT_EQ(draws(stream, 2), (std::vector<std::uint32_t>{first[2], first[3]}));
    stream.seed(stream.getSeed());
    EXPECT_EQ(draws(stream, 1), (std::vector<std::uint32_t>{first[2]}));
    const float f = stream.nextFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    EXPECT_FLOAT_EQ(f, static_cast<float>(first[3]) / 4294967296.0f);
}

TEST(RandomStreams, AResetReseedsItsGroupOnly) {
    struct Case {
        std::int32_t kind;
        const char* line;
        std::uint32_t first;
        std::uint32_t last;
    };
    const Case cases[] = {
        {0, "reset rand: ALL\n", 0, 47},        {1, "reset rand: GACHA\n", 0, 21},
        {2, "reset rand: HILLS\n", 23, 30},     {3, "reset rand: SRAID\n", 31, 47},
        {4, "reset rand: MONSHOUSE\n", 22, 22}, {9, "reset rand: MONSHOUSE\n", 22, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ZizuzTest::RecordingSink log;
        auto state = std::make_unique<InfinityState>();
        EXPECT_TRUE(state->hasUnseededStream());
        state->resetStreams(c.kind, 3723.5);
        EXPECT_TRUE(log.contains(0, c.line));
        std::set<std::uint32_t> seeds;
        for (std::uint32_t n = 0; n < InfinityState::kStreamCount; ++n) {
            const bool inGroup = n >= c.first && n <= c.last;
            EXPECT_EQ(state->getStream(n).getSeed() != 0, inGroup) << n;
            if (inGroup) {
                seeds.insert(state->getStream(n).getSeed());
            }
        }
        EXPECT_EQ(seeds.size(), c.last - c.first + 1) << "each stream its own seed";
        EXPECT_EQ(state->hasUnseededStream(), c.kind != 0);
    }
}

TEST(RandomStreams, TheTimeSeedIsMadeOfThePlayTime) {
    // 1:02:03.5 and its ten-thousandths: 37235000 mod 16384.
    EXPECT_EQ(InfinityState::makeTimeSeed(3723.5), (1u << 26) + (2u << 20) + (3u << 14) + 37235000u % 16384u);
    // A thousand hours and more: the clock stands at 999:59:59, the low bits
    // still follow the play time.
    const std::uint32_t seed = InfinityState::makeTimeSeed(1000.0 * 3600.0 + 12.25);
    EXPECT_EQ(seed >> 14, ((999u % 64) << 12) + (59u << 6) + 59u);
    EXPECT_EQ(seed & 0x3FFFu, 36000122500ull % 16384u);
}

}  // namespace
