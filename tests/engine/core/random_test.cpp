/*
 * Checks a generator that takes the next number of a process-wide call count, hashes it to 32 bits
 * and scales those to a float from 0 to 1. The count is the only input, so each process draws the
 * same sequence, and tests that depend on its start run in a fresh process.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "tests/engine/core/fresh_process.h"

namespace {

using Zizuz::PRandom::hashCallCount;
using Zizuz::PRandom::PRandomGenerator;
using Zizuz::PRandom::toUnitInterval;

TEST(PRandomGenerator, FirstCallsOfAProcessGiveTheKnownSequence) {
    ZizuzTest::expectInFreshProcess([](ZizuzTest::FreshProcessChecks& checks) {
        const float first = PRandomGenerator::GenerateRandomFloat01();
        const float second = PRandomGenerator::GenerateRandomFloat01();
        // Multiplying by a power of two changes only the exponent. The one rounding is that of the
        // integer to float, so exact equality holds.
        checks.expect(first == 548517411.0f * 0x1p-32f, "first value");
        checks.expect(second == 1909112175.0f * 0x1p-32f, "second value");
        checks.expect(std::fabs(first - 0.12771167) < 1e-7, "first is about 0.12771167");
        checks.expect(std::fabs(second - 0.44449982) < 1e-7, "second is about 0.44449982");
    });
}

TEST(PRandomGenerator, HashOfTheCallCount) {
    const struct {
        std::uint32_t count;
        std::uint32_t bits;
    } cases[] = {{1, 548517411u}, {2, 1909112175u}, {3, 217491472u}};
    for (const auto& entry : cases) {
        EXPECT_EQ(hashCallCount(entry.count), entry.bits) << entry.count;
    }
}

TEST(PRandomGenerator, TopValuesRoundToExactlyOne) {
    // Floats just below 2^32 lie 256 apart. 4294967168 is 2^32 - 128, halfway between two of them,
    // and rounds to the even one, 2^32, giving 1.0; one less rounds down to 2^32 - 256. Users of
    // the generator must therefore expect 1.0 itself.
    EXPECT_EQ(toUnitInterval(4294967295u), 1.0f);
    EXPECT_EQ(toUnitInterval(4294967168u), 1.0f);
    EXPECT_LT(toUnitInterval(4294967167u), 1.0f);
    EXPECT_EQ(toUnitInterval(0u), 0.0f);
}

TEST(PRandomGenerator, EveryCallOnEveryThreadTakesItsOwnCount) {
    ZizuzTest::expectInFreshProcess([](ZizuzTest::FreshProcessChecks& checks) {
        constexpr std::uint32_t kThreads = 4;
        constexpr std::uint32_t kCalls = 5000;
        // The outer vector has its final size before the threads start and each thread appends
        // only to its own inner one, so no lock is needed.
        std::vector<std::vector<float>> drawn(kThreads);
        std::vector<std::thread> threads;
        for (std::uint32_t thread = 0; thread < kThreads; ++thread) {
            threads.emplace_back([&drawn, thread] {
                for (std::uint32_t call = 0; call < kCalls; ++call) {
                    drawn[thread].push_back(PRandomGenerator::GenerateRandomFloat01());
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        std::vector<float> all;
        for (const std::vector<float>& values : drawn) {
            all.insert(all.end(), values.begin(), values.end());
        }
        std::vector<float> expected;
        for (std::uint32_t count = 1; count <= kThreads * kCalls; ++count) {
            expected.push_back(toUnitInterval(hashCallCount(count)));
        }
        // How the threads interleave is not fixed, so both lists are sorted before comparing. A
        // count that was skipped or handed out twice would still make them differ.
        std::sort(all.begin(), all.end());
        std::sort(expected.begin(), expected.end());
        checks.expect(all == expected, "the values are those of counts 1 to 20000, each once");
        checks.expect(all.front() >= 0.0f && all.back() <= 1.0f, "values lie in [0, 1]");
    });
}

}  // namespace
