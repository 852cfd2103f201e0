/*
 * Exercises the profiler's table of scopes, where a name and an id together pick a slot. Opening
 * finds or claims the slot and may still give null; closing writes a begin and end pair into the
 * slot's ring and adds the ticks to one of two accumulators, chosen by the slot's parity. Ids in
 * the GPU range are timed by the renderer's timers instead, and their times are added later by a
 * separate collecting call. The table, the on/off switch and the installed timers are shared by
 * the whole process, so tests use names of their own, put the switch back, or run in a fresh
 * process.
 */
#include "engine/core/profiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/profiler_gpu_timers.h"
#include "engine/core/thread.h"
#include "tests/engine/core/fake_clock.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/recording_sink.h"
#include "platform/os/clock.h"

namespace {

using namespace Zizuz::PProfiling;

// The two colours differ in component 0, so a later opening that overwrote the slot's colour would
// show in m_colour[0].
constexpr float kRed[3] = {1.0f, 0.0f, 0.0f};
constexpr float kBlue[3] = {0.0f, 0.0f, 1.0f};
// Negative flags record while profiling is off; -1 also flips per frame.
constexpr std::int32_t kRecordedFlipping = -1;
// Only the sign bit is set: the value is negative and so records, while the lower bits, which -1
// has set, are clear.
constexpr std::int32_t kRecordedNotFlipping = static_cast<std::int32_t>(0x80000000u);

// Slots are never released: a repeat of a test in one process
// (--gtest_repeat) takes fresh slots under names of its own.
std::string fresh(const char* name) {
    // The counts live as long as the process: the first call for "__Map" gives "__Map", the second
    // "__Map#1".
    static std::map<std::string, int> runs;
    const int run = runs[name]++;
    return run == 0 ? std::string(name) : std::string(name) + "#" + std::to_string(run);
}

// What beginProfileScope gives another thread; a scope opened there is closed there.
PProfileScope* openOnOtherThread(const char* name, std::uint32_t id) {
    // The thread is joined before the return, so the lambda may write this local by reference, and
    // the scope comes back already closed. With a new name the ended thread remains the slot's
    // owner; with a slot that another thread owns the result is null.
    PProfileScope* scope = nullptr;
    std::thread([&] {
        scope = beginProfileScope(name, 10, kRed, id, kRecordedFlipping);
        if (scope != nullptr) {
            endProfileScope(scope);
        }
    }).join();
    return scope;
}

TEST(Profiler, FirstOpeningClaimsTheSlotWithItsNameColourAndRing) {
    PProfileScope* scope = beginProfileScope("___Battle_Chr", 10, kRed, 1, kRecordedFlipping);
    ASSERT_NE(scope, nullptr);
    EXPECT_STREQ(scope->m_name, "___Battle_Chr");
    // Each underscore becomes a space, leading ones included, so the name keeps its length and its
    // indentation.
    EXPECT_STREQ(scope->m_displayName, "   Battle Chr");
    EXPECT_EQ(scope->m_colour[0], 1.0f);
    EXPECT_EQ(scope->m_colour[1], 0.0f);
    EXPECT_EQ(scope->m_id, 1u);
    EXPECT_EQ(scope->m_flags, kRecordedFlipping);
    EXPECT_EQ(scope->m_ownerThread, Zizuz::getCurrentThreadId());
    // Asking for 10 gives a ring of 30 entries. The ring is made when the slot is claimed, so the
    // reopening with 20 below leaves it as it is.
    EXPECT_EQ(scope->m_samples.count(), 30u);
    EXPECT_TRUE(scope->m_open);
    endProfileScope(scope);

    // Later openings keep what the first one set.
    EXPECT_EQ(beginProfileScope("___Battle_Chr", 20, kBlue, 1, 0), scope);
    EXPECT_EQ(scope->m_colour[0], 1.0f);
    EXPECT_EQ(scope->m_samples.count(), 30u);
    // The flags stored in the slot decide, not the 0 passed on reopening: with profiling off, 0
    // alone would have kept the scope shut.
    EXPECT_EQ(scope->m_flags, kRecordedFlipping);
    endProfileScope(scope);

    // Lookup ignores case but wants the same id and the whole name; a name that is merely the
    // start of a stored one does not match.
    EXPECT_EQ(findProfileScope("___BATTLE_chr", 1), scope);
    EXPECT_EQ(findProfileScope("___Battle_Chr", 2), nullptr);
    EXPECT_EQ(findProfileScope("___Battle_Ch", 1), nullptr);
}

TEST(Profiler, LongNamesAreCutAtSixtyThreeCharactersAndFindTheirSlot) {
    // The name has 6 + 70 = 76 characters. Cut at 63 it keeps the prefix and 57 of the x's, hence
    // the 57 below.
    const std::string name = "Scope_" + std::string(70, 'x');
    PProfileScope* scope = beginProfileScope(name.c_str(), 1, kRed, 7, kRecordedFlipping);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(std::strlen(scope->m_name), 63u);
    EXPECT_EQ(std::string(scope->m_name), name.substr(0, 63));
    EXPECT_EQ(std::string(scope->m_displayName), "Scope " + std::string(57, 'x'));
    endProfileScope(scope);
    // The same long name opens the same slot instead of claiming a new one.
    EXPECT_EQ(beginProfileScope(name.c_str(), 1, kRed, 7, kRecordedFlipping), scope);
    endProfileScope(scope);
    EXPECT_EQ(findProfileScope(name.substr(0, 63).c_str(), 7), scope);
}

TEST(Profiler, OnlyTheOwnerThreadRecords) {
    const std::string map = fresh("__Map");
    std::string lower = map;
    // Index 2 is the letter after the two underscores, so this differs from the slot's name in
    // case alone and still has to reach it when closing by name.
    lower[2] = 'm';
    PProfileScope* scope = beginProfileScope(map.c_str(), 10, kRed, 50, kRecordedFlipping);
    ASSERT_NE(scope, nullptr);
    endProfileScope(scope);
    const std::uint32_t frame = scope->m_frameAtBegin;
    // Moving to another frame makes a stray write visible: if the refused opening below touched
    // m_frameAtBegin, it would no longer equal the remembered frame.
    advanceProfileFrame();

    EXPECT_EQ(openOnOtherThread(map.c_str(), 50), nullptr);
    EXPECT_FALSE(scope->m_open);
    EXPECT_EQ(scope->m_validSamples, 1u);
    EXPECT_EQ(scope->m_writeIndex, 1u);
    EXPECT_EQ(scope->m_frameAtBegin, frame);

    // Nor may another thread close the owner's open scope by name.
    ASSERT_EQ(beginProfileScope(map.c_str(), 10, kRed, 50, kRecordedFlipping), scope);
    EXPECT_EQ(scope->m_frameAtBegin, getProfileFrame());
    // The other thread's close is ignored without any report, and the scope stays open until its
    // owner closes it.
    std::thread([&] { endProfileScopeByName(lower.c_str(), 50); }).join();
    EXPECT_TRUE(scope->m_open);
    endProfileScopeByName(lower.c_str(), 50);
    EXPECT_FALSE(scope->m_open);
    EXPECT_EQ(scope->m_validSamples, 2u);
}

TEST(Profiler, ClosedScopesFillTheRingAndTheAccumulator) {
    // Time moves only when the test moves it, so close number n lasts exactly n ticks and the 31
    // closes add up to 31 * 32 / 2 = 496.
    ZizuzTest::FakeClock clock;
    clock.m_counter = 1000;
    PProfileScope* scope = nullptr;
    const std::string name = fresh("RingScope");
    std::uint64_t expectedTicks = 0;
    for (std::uint32_t close = 0; close < 31; ++close) {
        // These flags do not flip, so all closes land in accumulator 0.
        scope = beginProfileScope(name.c_str(), 10, kRed, 2, kRecordedNotFlipping);
        ASSERT_NE(scope, nullptr);
        clock.m_counter += close + 1;
        expectedTicks += close + 1;
        endProfileScope(scope);
        // The ticks between a close and the next opening belong to no scope and must not appear in
        // the sum.
        clock.m_counter += 100;
    }
    EXPECT_EQ(scope->m_samples.count(), 30u);
    // After 31 writes into 30 entries the index is 31 - 30 = 1, and the number of valid samples
    // stays at the ring's size.
    EXPECT_EQ(scope->m_writeIndex, 1u);
    EXPECT_EQ(scope->m_validSamples, 30u);
    EXPECT_EQ(scope->m_accumulators[0].m_ticks, expectedTicks);
    // The accumulator is not bounded by the ring: it still counts the close whose sample was
    // overwritten.
    EXPECT_EQ(scope->m_accumulators[0].m_count, 31u);
    // The 31st sample took the place of the first.
    EXPECT_EQ(scope->m_samples[0].m_end - scope->m_samples[0].m_begin, 31u);
    EXPECT_EQ(scope->m_samples[1].m_end - scope->m_samples[1].m_begin, 2u);

    // A second close of a closed scope changes nothing.
    endProfileScope(scope);
    EXPECT_EQ(scope->m_accumulators[0].m_count, 31u);
    EXPECT_EQ(scope->m_writeIndex, 1u);
}

TEST(Profiler, ScopesWithoutNegativeFlagsRecordOnlyWhileProfilingIsOn) {
    EXPECT_FALSE(isProfilingEnabled());
    const std::string name = fresh("SwitchedScope");
    // Null here means "not recording", not "no slot": the slot is claimed all the same, and the
    // lookup below finds it.
    EXPECT_EQ(beginProfileScope(name.c_str(), 1, kRed, 3, 0), nullptr);
    PProfileScope* scope = findProfileScope(name.c_str(), 3);
    ASSERT_NE(scope, nullptr);
    setProfilingEnabled(true);
    EXPECT_EQ(beginProfileScope(name.c_str(), 1, kRed, 3, 0), scope);
    // The switch is consulted when a scope opens, not when it closes, so a scope that is open at
    // this moment still delivers its sample.
    setProfilingEnabled(false);
    endProfileScope(scope);
    EXPECT_EQ(scope->m_validSamples, 1u);
}

TEST(Profiler, ScopeWithoutRingDoesNotOpen) {
    // With no ring to write to, a scope stays shut even though its flags are negative, but its
    // slot is claimed.
    EXPECT_EQ(beginProfileScope("NoSamples", 0, kRed, 4, kRecordedFlipping), nullptr);
    ASSERT_NE(findProfileScope("NoSamples", 4), nullptr);
    {
        // While this object lives the heap has nothing to give, so the slot is claimed but its
        // ring cannot be allocated.
        ZizuzTest::HeapExhaustion exhaustion;
        EXPECT_EQ(beginProfileScope("RingLost", 10, kRed, 4, kRecordedFlipping), nullptr);
    }
    PProfileScope* scope = findProfileScope("RingLost", 4);
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->m_samples.count(), 0u);
    // The heap works again, yet the ring is not tried a second time: what the claim left behind
    // stays for the life of the slot.
    EXPECT_EQ(beginProfileScope("RingLost", 10, kRed, 4, kRecordedFlipping), nullptr);
}

TEST(Profiler, FrameTickFlipsTheMainThreadsFlippingScopes) {
    initializeProfiler();
    // The exact counts and parities below rely on newly claimed slots, which start at parity 0
    // with empty accumulators.
    const std::string flippingName = fresh("TickFlipping");
    const std::string steadyName = fresh("TickSteady");
    const std::string foreignName = fresh("TickForeign");
    PProfileScope* flipping = beginProfileScope(flippingName.c_str(), 1, kRed, 5, kRecordedFlipping);
    ASSERT_NE(flipping, nullptr);
    endProfileScope(flipping);
    endProfileScope(beginProfileScope(flippingName.c_str(), 1, kRed, 5, kRecordedFlipping));
    PProfileScope* steady = beginProfileScope(steadyName.c_str(), 1, kRed, 5, kRecordedNotFlipping);
    ASSERT_NE(steady, nullptr);
    endProfileScope(steady);
    // This scope asks for flipping as well, but another thread owns it, so the tick must leave its
    // parity and its count alone.
    PProfileScope* foreign = openOnOtherThread(foreignName.c_str(), 5);
    ASSERT_NE(foreign, nullptr);
    EXPECT_EQ(foreign->m_accumulators[0].m_count, 1u);
    EXPECT_EQ(flipping->m_accumulators[0].m_count, 2u);

    // The tick switches the parity first to the other accumulator and starts that one from zero,
    // so readers have a whole frame in which to fetch the finished numbers.
    tickProfileFrame();
    EXPECT_EQ(flipping->m_parity, 1u);
    // The finished frame stays readable while the new one starts from zero.
    EXPECT_EQ(flipping->m_accumulators[0].m_count, 2u);
    EXPECT_EQ(flipping->m_accumulators[1].m_count, 0u);
    EXPECT_EQ(steady->m_parity, 0u);
    EXPECT_EQ(steady->m_accumulators[0].m_count, 1u);
    EXPECT_EQ(foreign->m_parity, 0u);
    EXPECT_EQ(foreign->m_accumulators[0].m_count, 1u);

    endProfileScope(beginProfileScope(flippingName.c_str(), 1, kRed, 5, kRecordedFlipping));
    EXPECT_EQ(flipping->m_accumulators[1].m_count, 1u);
    // The second tick returns to accumulator 0 and clears it: the 2 from two frames ago is gone,
    // and the single close of the last frame stays in accumulator 1.
    tickProfileFrame();
    EXPECT_EQ(flipping->m_parity, 0u);
    EXPECT_EQ(flipping->m_accumulators[0].m_count, 0u);
    EXPECT_EQ(flipping->m_accumulators[1].m_count, 1u);
    terminateProfiler();
}

TEST(Profiler, TableOfOneHundredTwentyEightScopesRefusesMore) {
    // Slots are never given back, so filling the table in the shared process would leave none for
    // the other tests.
    ZizuzTest::expectInFreshProcess([](ZizuzTest::FreshProcessChecks& checks) {
        ZizuzTest::RecordingSink sink;
        std::vector<PProfileScope*> scopes;
        for (std::uint32_t index = 0; index < kProfileScopeCount; ++index) {
            // One name under distinct ids counts as distinct scopes.
            scopes.push_back(beginProfileScope("Filler", 1, kRed, 1000 + index, kRecordedFlipping));
            checks.expect(scopes.back() != nullptr, "slot " + std::to_string(index));
        }
        // Either half of the key is enough to make a scope new: here a known name has an unused
        // id, and on the next line a new name has a used id.
        checks.expect(beginProfileScope("Filler", 1, kRed, 999, kRecordedFlipping) == nullptr, "a 129th scope");
        checks.expect(beginProfileScope("Other", 1, kRed, 1000, kRecordedFlipping) == nullptr, "another 129th");
        // Two openings were refused, but the full table is reported just once.
        checks.expect(sink.levels() == std::vector<std::uint32_t>{1}, "one warning for the full table");
        for (PProfileScope* scope : scopes) {
            endProfileScope(scope);
        }
        // Id 1127 is 1000 + 127, the last slot claimed. Existing slots are still found, in any
        // case of letters, when no new one can be claimed.
        checks.expect(beginProfileScope("filler", 1, kRed, 1127, kRecordedFlipping) == scopes.back(),
                      "claimed scopes still open");
    });
}

TEST(Profiler, GpuScopesRecordNothingWithoutTimersAndSaySoOnce) {
    // The warning comes once per process, so an earlier GPU opening elsewhere could already have
    // used it up.
    ZizuzTest::expectInFreshProcess([](ZizuzTest::FreshProcessChecks& checks) {
        ZizuzTest::RecordingSink sink;
        // The two openings take the first and the last id of the range, which shows that both ends
        // belong to it.
        checks.expect(beginProfileScope("GPU", 10, kRed, kFirstGpuScopeId, kRecordedFlipping) == nullptr, "GPU");
        checks.expect(beginProfileScope("_Shadow", 10, kRed, kLastGpuScopeId, kRecordedFlipping) == nullptr, "_Shadow");
        // The refusal comes before the table is touched, unlike a CPU scope opened while profiling
        // is off, which does leave a slot behind.
        checks.expect(findProfileScope("GPU", kFirstGpuScopeId) == nullptr, "no slot claimed");
        checks.expect(sink.levels() == std::vector<std::uint32_t>{1}, "one warning");
        checks.expect(beginProfileScope("CPU", 10, kRed, kFirstGpuScopeId - 1, kRecordedFlipping) != nullptr,
                      "ids outside the GPU range are CPU scopes");
    });
}

// Plays the renderer's part: hands out a limited pool of timers and logs each start, stop and read
// in order. It installs itself when built and puts its predecessor back when destroyed, so
// instances must end in the reverse order of their creation.
class FakeGpuTimers : public PProfilerGpuTimers {
public:
    // The pool may be at most 4, because takeTimer() uses the remaining number as an index into
    // m_timers.
    explicit FakeGpuTimers(std::uint32_t pool) : m_left(pool), m_previous(setProfilerGpuTimers(this)) {}
    ~FakeGpuTimers() override { setProfilerGpuTimers(m_previous); }

    Zizuz::PRendering::PGpuTimer* takeTimer() override {
        // Counts requests, including those that find the pool empty.
        ++m_taken;
        if (m_left == 0) {
            return nullptr;
        }
        --m_left;
        // The pointer serves only as a distinct handle: each timer gets the address of its own
        // array element, and this class never reads through it.
        return reinterpret_cast<Zizuz::PRendering::PGpuTimer*>(&m_timers[m_left]);
    }
    void startTimer(Zizuz::PRendering::PGpuTimer* timer) override { m_events.push_back({"start", timer}); }
    void stopTimer(Zizuz::PRendering::PGpuTimer* timer) override { m_events.push_back({"stop", timer}); }
    // Gives m_result once for each timer read while it is set.
    bool readTimer(Zizuz::PRendering::PGpuTimer* timer, std::uint64_t* nanoseconds) override {
        // Reads are logged before it is known whether a time is ready, so fruitless ones appear in
        // the list too.
        m_events.push_back({"read", timer});
        // Zero stands for "no time yet" and leaves the output untouched.
        if (m_result == 0) {
            return false;
        }
        *nanoseconds = m_result;
        return true;
    }
    std::uint64_t m_result = 0;

    struct Event {
        std::string what;
        Zizuz::PRendering::PGpuTimer* timer;
        bool operator==(const Event&) const = default;
    };
    std::uint32_t m_left;
    std::uint32_t m_taken = 0;
    std::vector<Event> m_events;
    std::uint64_t m_timers[4] = {};

private:
    // As the last member it is initialised last, so setProfilerGpuTimers(this) runs when the
    // counters and the event list already exist.
    PProfilerGpuTimers* m_previous;
};

TEST(Profiler, GpuScopesTimeThroughTheRenderersTimers) {
    FakeGpuTimers timers(1);
    const std::string reflection = fresh("_Reflection");
    const std::string glow = fresh("_Glow");
    PProfileScope* scope = beginProfileScope(reflection.c_str(), 10, kRed, 10102, kRecordedFlipping);
    ASSERT_NE(scope, nullptr);
    ASSERT_NE(scope->m_gpuTimer, nullptr);
    endProfileScope(scope);
    EXPECT_EQ(beginProfileScope(reflection.c_str(), 10, kRed, 10102, kRecordedFlipping), scope);
    endProfileScope(scope);
    // The slot keeps its timer: the second opening starts the same one and does not take another
    // from the pool.
    EXPECT_EQ(timers.m_taken, 1u);
    const std::vector<FakeGpuTimers::Event> expected = {
        {"start", scope->m_gpuTimer}, {"stop", scope->m_gpuTimer}, {"start", scope->m_gpuTimer}, {"stop", scope->m_gpuTimer}};
    EXPECT_EQ(timers.m_events, expected);
    // Closing a GPU scope writes no sample, since its time is not known yet; that is left to
    // collectGpuProfileTimes().
    EXPECT_EQ(scope->m_validSamples, 0u);
    EXPECT_EQ(scope->m_accumulators[0].m_count, 0u);

    // With the pool used up a GPU scope falls back to ticks.
    PProfileScope* fallback = beginProfileScope(glow.c_str(), 10, kRed, 10104, kRecordedFlipping);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->m_gpuTimer, nullptr);
    endProfileScope(fallback);
    EXPECT_EQ(fallback->m_validSamples, 1u);
    // The fallback scope was timed with the clock, so the list still holds the four events of the
    // first scope.
    EXPECT_EQ(timers.m_events.size(), 4u);
}

TEST(Profiler, GpuTimesThatCameBackAreAddedToTheirClosedScopes) {
    FakeGpuTimers timers(2);
    PProfileScope* closed = beginProfileScope("_Bloom", 10, kRed, 10120, kRecordedFlipping);
    PProfileScope* open = beginProfileScope("_Fog", 10, kRed, 10121, kRecordedFlipping);
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(open, nullptr);
    endProfileScope(closed);
    // Slots stay claimed from one run of the test to the next.
    const PProfileAccumulator& accumulator = closed->m_accumulators[closed->m_parity];
    // This is a copy, whereas accumulator above refers to the live slot, so the two can be
    // compared after collecting.
    const PProfileAccumulator before = accumulator;
    // Taken before collecting, this is the ring entry that the collected time will fill.
    const std::uint32_t written = closed->m_writeIndex;
    collectGpuProfileTimes();
    EXPECT_EQ(accumulator.m_count, before.m_count) << "nothing came back yet";
    timers.m_events.clear();
    std::int64_t frequency = 0;
    ASSERT_TRUE(Platform::queryPerformanceFrequency(&frequency));
    // 2000000 ns are 0.002 s, which at a frequency of 10 MHz would be 20000 ticks. The check below
    // allows one tick for rounding.
    timers.m_result = 2000000;
    collectGpuProfileTimes();
    // Earlier tests' GPU scopes are read too.
    const auto read = [&](PProfileScope* scope) {
        return std::count(timers.m_events.begin(), timers.m_events.end(), FakeGpuTimers::Event{"read", scope->m_gpuTimer});
    };
    EXPECT_EQ(read(closed), 1);
    EXPECT_EQ(read(open), 0) << "an open scope's timer is not read";
    EXPECT_EQ(accumulator.m_count, before.m_count + 1);
    const std::uint64_t added = accumulator.m_ticks - before.m_ticks;
    EXPECT_NEAR(static_cast<double>(added), 0.002 * static_cast<double>(frequency), 1.0) << "2 ms in ticks";
    EXPECT_EQ(closed->m_samples[written].m_end - closed->m_samples[written].m_begin, added);
    EXPECT_NE(closed->m_validSamples, 0u);
    endProfileScope(open);
}

// A caller that keeps its slot gets what an opening by name gives, case by
// case, without the name being looked up.
TEST(Profiler, AKeptSlotOpensAsItsNameDoes) {
    // A null slot opens as nothing, so a caller may keep the result of a failed lookup and pass it
    // on.
    EXPECT_EQ(openProfileScope(nullptr), nullptr);
    const std::string keptName = fresh("KeptScope");
    const std::string gpuName = fresh("_KeptGpu");

    EXPECT_EQ(beginProfileScope(keptName.c_str(), 10, kRed, 60, 0), nullptr);
    PProfileScope* kept = findProfileScope(keptName.c_str(), 60);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(openProfileScope(kept), nullptr) << "profiling is off and the flags are not negative";
    setProfilingEnabled(true);
    EXPECT_EQ(openProfileScope(kept), kept);
    EXPECT_TRUE(kept->m_open);
    endProfileScope(kept);
    EXPECT_EQ(kept->m_validSamples, 1u);
    // It starts as the slot and not as null, so the null checked below can only have come from the
    // call on the other thread.
    PProfileScope* onOther = kept;
    std::thread([&] { onOther = openProfileScope(kept); }).join();
    setProfilingEnabled(false);
    EXPECT_EQ(onOther, nullptr) << "only the owner records";
    EXPECT_EQ(kept->m_validSamples, 1u);

    // A GPU slot whose timers went away opens as nothing, as by its name.
    PProfileScope* gpu = nullptr;
    {
        // Leaving this block removes the timers while the slot still holds one, which is the state
        // the openings after it meet.
        FakeGpuTimers timers(1);
        gpu = beginProfileScope(gpuName.c_str(), 10, kRed, 10110, kRecordedFlipping);
        ASSERT_NE(gpu, nullptr);
        endProfileScope(gpu);
        EXPECT_EQ(openProfileScope(gpu), gpu);
        endProfileScope(gpu);
        EXPECT_EQ(timers.m_events.size(), 4u);
    }
    ZizuzTest::RecordingSink sink;
    EXPECT_EQ(beginProfileScope(gpuName.c_str(), 10, kRed, 10110, kRecordedFlipping), nullptr);
    EXPECT_EQ(openProfileScope(gpu), nullptr);
    EXPECT_FALSE(gpu->m_open);
}

}  // namespace
