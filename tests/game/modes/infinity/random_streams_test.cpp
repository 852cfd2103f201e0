// The endless dungeon's repeatable streams: the xorshift sequence from a
// seed (and from none), the offset, the float draw at its top, rewinding
// and moving the start, and the reseeding of the stream groups from the
// play-time seed.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "game/modes/infinity/rand_mgr.h"
#include "tests/game/modes/infinity/infinity_fixture.h"

namespace {

using InfinityTest::InfinityFixture;

std::vector<std::uint32_t> draws(RandMgr& stream, int count) {
    std::vector<std::uint32_t> out;
    for (int n = 0; n < count; ++n) {
        out.push_back(stream.next());
    }
    return out;
}

TEST(RandomStreams, TheSequenceOfASeedOfNoneAndWithAnOffset) {
    ZizuzTest::RecordingSink log;
    RandMgr unseeded;
    EXPECT_EQ(draws(unseeded, 3), (std::vector<std::uint32_t>{0xF38C2629u, 0xE98FBD8Du, 0x17771292u}));
    std::uint32_t warnings = 0;
    for (const std::string& line : log.lines()) {
        warnings += line == "RandMgr: seed==0\n" ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1u) << "said once: the stream runs on from the fallback";
    EXPECT_EQ(unseeded.getSeed(), 0u) << "a reload brings back the same fallback sequence";
    // A seed that came out 0 is no seed at all.
    RandMgr zero;
    zero.seed(0);
    EXPECT_EQ(draws(zero, 1), (std::vector<std::uint32_t>{0xF38C2629u}));
    EXPECT_EQ(zero.getSeed(), 0u);

    RandMgr one;
    one.seed(1);
    EXPECT_EQ(draws(one, 3), (std::vector<std::uint32_t>{0x1000A001u, 0x45000201u, 0x451080A1u}));
    // The offset is added to every value (wrapping); the state goes on as before.
    for (const std::int32_t offset : {5, -0x1000A002}) {
        RandMgr shifted;
        shifted.seed(1);
        shifted.setOffset(offset);
        const std::uint32_t add = static_cast<std::uint32_t>(offset);
        EXPECT_EQ(draws(shifted, 3),
                  (std::vector<std::uint32_t>{0x1000A001u + add, 0x45000201u + add, 0x451080A1u + add}));
    }
}

TEST(RandomStreams, TheFloatDrawReachesOne) {
    // The first raw value after seed 1 is 0x1000A001; the offset moves it.
    const auto floatOf = [](std::uint32_t value) {
        RandMgr stream;
        stream.seed(1);
        stream.setOffset(static_cast<std::int32_t>(value - 0x1000A001u));
        return stream.nextFloat();
    };
    EXPECT_EQ(floatOf(0xFFFFFFFFu), 1.0f);
    EXPECT_EQ(floatOf(0xFFFFFF80u), 1.0f) << "the 128 largest values round up";
    EXPECT_LT(floatOf(0xFFFFFF7Fu), 1.0f);
    EXPECT_EQ(floatOf(0), 0.0f);
    EXPECT_EQ(floatOf(0x80000000u), 0.5f);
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
    stream.seed(stream.getSeed());
    EXPECT_EQ(draws(stream, 2), (std::vector<std::uint32_t>{first[2], first[3]})) << "where it was";
    // Advancing by a value moves the state on by it first.
    RandMgr moved;
    moved.seed(10);
    moved.advance(5);
    EXPECT_EQ(moved.getSeed(), 15u);
    RandMgr fifteen;
    fifteen.seed(15);
    EXPECT_EQ(moved.next(), fifteen.next());
}

class StreamGroups : public InfinityFixture {};

TEST_F(StreamGroups, AResetReseedsItsGroupOnlyEachStreamItsOwnSeed) {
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
        {-1, "reset rand: MONSHOUSE\n", 22, 22},
    };
    m_app.setPlayTime(3723.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        for (RandMgr& stream : run().streams) {
            stream.clear();
        }
        m_log.clear();
        EXPECT_TRUE(infinity().hasUnseededStream());
        infinity().resetStreams(c.kind);
        EXPECT_TRUE(logged(0, c.line));
        std::set<std::uint32_t> seeds;
        for (std::uint32_t n = 0; n < Infinity::kStreamCount; ++n) {
            const bool inGroup = n >= c.first && n <= c.last;
            EXPECT_EQ(run().streams[n].getSeed() != 0, inGroup) << n;
            if (inGroup) {
                seeds.insert(run().streams[n].getSeed());
            }
        }
        EXPECT_EQ(seeds.size(), c.last - c.first + 1) << "each stream its own seed";
        EXPECT_EQ(infinity().hasUnseededStream(), c.kind != 0);
    }
}

TEST_F(StreamGroups, TheTimeSeedIsMadeOfThePlayTime) {
    // 1:02:03.5 and its ten-thousandths: 37235000 mod 16384.
    m_app.setPlayTime(3723.5);
    EXPECT_EQ(infinity().makeTimeSeed(), (1u << 26) + (2u << 20) + (3u << 14) + 37235000u % 16384u);
    // A thousand hours and more: the clock stands at 999:59:59 in the upper
    // 18 bits, the low bits still follow the play time.
    m_app.setPlayTime(1000.0 * 3600.0 + 12.25);
    const std::uint32_t seed = infinity().makeTimeSeed();
    EXPECT_EQ(seed >> 14, ((999u % 64) << 12) + (59u << 6) + 59u);
    EXPECT_EQ(seed & 0x3FFFu, 36000122500ull % 16384u);
    // A play time a save made unusable counts as none; one far past the
    // clock stands at 999:59:59 with its low bits.
    m_app.setPlayTime(-5.0);
    EXPECT_EQ(infinity().makeTimeSeed(), 0u);
    m_app.setPlayTime(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(infinity().makeTimeSeed(), 0u);
    m_app.setPlayTime(5.1645e120);
    EXPECT_EQ(infinity().makeTimeSeed() >> 14, ((999u % 64) << 12) + (59u << 6) + 59u);
    m_app.setPlayTime(std::numeric_limits<double>::infinity());
    EXPECT_EQ(infinity().makeTimeSeed(), (((999u % 64) << 12) + (59u << 6) + 59u) << 14) << "no low bits";
}

}  // namespace
