// The same stream state and plans give the same floors, cell by cell: the
// fingerprint of a set of halves is fixed (the same in every build), and so
// is each half generated on the worker pool with one worker or eight.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/worker_pool.h"
#include "engine/core/worker_pool_job.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/game/modes/infinity/maze_checks.h"
#include "tests/game/modes/infinity/maze_half.h"

namespace {

// What the halves below come to.
constexpr std::uint64_t kGoldenHalves = 0x6cb4c50ca4533f8full;
// Eight values of n give n % 8 from 0 to 7 once each, both values of n % 2, and every value of n %
// 3.
constexpr std::uint32_t kHalves = 8;

// Half n of the set: its seed, its floors' sizes and plans; the
// fingerprints of its floors folded together.
std::uint64_t generateHalf(std::uint32_t n) {
    MazeTest::MazeRig rig(1.0f + static_cast<float>(n % 3), 0, 0x10);
    // Without a maker the half counts as 0, so the failure shows in the folded value instead of as
    // a null dereference below.
    if (rig.maker == nullptr) {
        return 0;
    }
    RandMgr draws;
    draws.seed(0x600d + n);
    MazeTest::FloorPlan plans[5];
    for (std::uint32_t k = 0; k < 5; ++k) {
        // Both sizes stay within 4 to 15. For n = 1, k = 2: rows 4 + 19 % 12 = 11, columns 4 + 13
        // % 12 = 5.
        plans[k].rows = 4 + (n * 5 + k * 7) % 12;
        plans[k].columns = 4 + (n * 3 + k * 5) % 12;
        // All five plans draw from one stream, so the order of k is part of the fixed result.
        MazeTest::drawPlan(plans[k], n % 2 == 1, 1.0f + static_cast<float>(n % 3), draws);
    }
    RandMgr stream;
    // n + 1 keeps the seed of half 0 from being zero.
    stream.seed(0x1000193u * (n + 1));
    const std::int32_t half = static_cast<std::int32_t>(n % 2);
    MazeTest::prepareHalf(*rig.maker, static_cast<std::int32_t>(n % 8), half, plans, 5, stream);
    Zizuz::PArray<MazeJunctionPoint> points[2];
    MazeTest::generateHalf(*rig.maker, static_cast<std::int32_t>(n % 8), half, 5, stream, points);
    // The second count goes into the upper 32 bits, so counts of 3 and 5 fold differently from 5
    // and 3.
    std::uint64_t folded = 0xcbf29ce484222325ull ^ points[0].count() ^ (std::uint64_t{points[1].count()} << 32);
    for (std::uint32_t k = 0; k < 5; ++k) {
        folded = (folded ^ MazeChecks::fingerprint(MazeTest::halfFloor(*rig.maker, static_cast<std::int32_t>(n % 8),
                                                                        half, k))) *
                 0x100000001b3ull;
    }
    return folded;
}

// Each step multiplies after the xor, so the result depends on the order of the halves as well as
// their values.
std::uint64_t foldHalves(const std::uint64_t (&halves)[kHalves]) {
    std::uint64_t all = 0;
    for (const std::uint64_t half : halves) {
        all = (all ^ half) * 0x100000001b3ull;
    }
    return all;
}

// The index must be set before the job is queued, and the result read only after waiting for it.
class HalfJob : public Zizuz::PThreadPoolJob {
public:
    void execute(void*, std::uint32_t, std::uint32_t) override { result = generateHalf(index); }
    std::uint32_t index = 0;
    std::uint64_t result = 0;
};

TEST(MazeDeterminism, TheSameStreamAndPlansGiveTheSameFloorsInEveryBuild) {
    std::uint64_t halves[kHalves] = {};
    for (std::uint32_t n = 0; n < kHalves; ++n) {
        halves[n] = generateHalf(n);
        // A second run in the same process shows whether the first left state behind that changes
        // a half, and names which one.
        EXPECT_EQ(generateHalf(n), halves[n]) << "half " << n << " again";
    }
    std::printf("halves fold to 0x%016llx\n", static_cast<unsigned long long>(foldHalves(halves)));
    EXPECT_EQ(foldHalves(halves), kGoldenHalves);
}

TEST(MazeDeterminism, FloorsComeOutTheSameOnOneWorkerOrEight) {
    for (const std::uint32_t workers : {1u, 8u}) {
        ZizuzTest::expectInFreshProcess([workers](ZizuzTest::FreshProcessChecks& checks) {
            // The worker count and stack size are set before the pool is initialized, and a fresh
            // process for each count keeps one setup from reaching the other.
            Zizuz::PThreadPool::setWorkerCount(workers);
            Zizuz::PThreadPool::setWorkerStackSize(0x40000);
            Zizuz::PThreadPool* pool = Zizuz::PThreadPool::getDefault();
            checks.expect(pool->initialize() == Zizuz::ZE_RESULT_NO_ERROR, "the pool starts");
            // The jobs live on this stack frame and are queued by address, so each must be waited
            // for before the frame ends.
            HalfJob jobs[kHalves];
            for (std::uint32_t n = 0; n < kHalves; ++n) {
                jobs[n].index = n;
                pool->queueJobAndKickIfFull(&jobs[n]);
            }
            pool->kick();
            std::uint64_t halves[kHalves] = {};
            for (std::uint32_t n = 0; n < kHalves; ++n) {
                pool->waitForJob(&jobs[n]);
                // Results are stored by index, whatever order the workers finish in, because the
                // fold depends on order.
                halves[n] = jobs[n].result;
            }
            pool->terminate();
            checks.expect(foldHalves(halves) == kGoldenHalves,
                          std::to_string(workers) + " workers: the halves as on the calling thread");
        });
    }
}

}  // namespace
