/*
 * Drives a PScheduler through its public calls and then checks its lists, phase table and
 * contexts. Small Lua scripts write into PTestScalars owners, so a number in an owner shows which
 * entries ran, how often and in which order. The fixture owns the scheduler, the scripts and most
 * contexts, and the tests add entries or queue calls before stepping frames with update(). In each
 * frame queued calls run ahead of the scheduled walk, and several expected values depend on that
 * order. An entry without a context of its own needs a pooled one, which a test has to add first.
 */
#include "engine/core/scripting/scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/reflection_test_classes.h"
#include "tests/engine/core/scripting/script_assets.h"
#include "tests/engine/core/scripting/script_test_context.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PResult;
using Zizuz::PScripting::PScheduledScript;
using Zizuz::PScripting::PScheduler;
using Zizuz::PScripting::PScript;

// Second argument of every addPooledContexts call below, so all pools here are set up alike.
constexpr std::uint32_t kPooledBlock = 0x40000;

// Counts its calls in the owner and, in a context that lives on, in a global.
constexpr const char* kTicker =
    "function tick(owner) calls = (calls or 0) + 1 owner.m_int = owner.m_int + calls end\n"
    "function other(owner) owner.m_uint = owner.m_uint + 1 end\n";

// The engine's allocator, counting the blocks a context holds in userData.
void* countingAllocator(void* userData, void* block, std::size_t oldSize, std::size_t newSize) {
    // The counter belongs to the test and must outlive the context, because closing the context
    // still frees blocks and writes here.
    auto* live = static_cast<int*>(userData);
    // The engine's allocator gets a null userData: the pointer received here is the test's counter
    // and means nothing to it.
    void* result = Zizuz::PScripting::scriptAllocator(nullptr, block, oldSize, newSize);
    // A null block with a size is a new block, and a block with size 0 is a release. A resize has
    // both and leaves the count alone, as does a failed allocation. A closed context therefore
    // brings the count back to 0.
    if (block == nullptr && newSize != 0 && result != nullptr) {
        ++*live;
    } else if (block != nullptr && newSize == 0) {
        --*live;
    }
    return result;
}

// Owns what a test hands to the scheduler by raw pointer. Entries refer to scripts, owners and
// contexts, so those have to stay alive until the entries are gone.
class Scheduler : public ::testing::Test {
protected:
    void SetUp() override {
        ensureScriptTestsStarted();
        // The frame counter is static and shared by all schedulers, so a value left by an earlier
        // test would shift the frames on which periodic entries run.
        PScheduler::setFrameCounter(0);
    }
    void TearDown() override {
        // The scheduler lets go of its entries first, while their contexts are still open. The
        // scripts are released later still, with the fixture itself.
        m_scheduler.terminate();
        for (lua_State* context : m_contexts) {
            Zizuz::PScripting::destroyScriptContext(context);
        }
    }

    // Collects the function names as well, since a script fresh from makeScript has none and the
    // scheduler would refuse each entry point. The returned pointer stays valid when m_scripts
    // grows, because the vector moves the unique_ptrs and not the scripts.
    PScript* script(const std::string& source, const char* name = "test.lua") {
        m_scripts.push_back(makeScript(source, name));
        collectFunctionNames(*m_scripts.back());
        return m_scripts.back().get();
    }
    // The context is closed in TearDown. A test that closes a context itself must create it
    // directly, or it would be destroyed twice.
    lua_State* contextFor(PScript* script) {
        m_contexts.push_back(Zizuz::PScripting::createScriptContext(script));
        return m_contexts.back();
    }
    // Leaving out the context makes an entry that has to borrow a pooled one for each run.
    PResult add(PScript* script, PTestScalars& owner, const char* name, std::uint32_t interval,
                lua_State* context = nullptr) {
        return m_scheduler.addScript(script, &owner, PTestScalars::getStaticClassDescriptor(), name, interval, context);
    }
    // ASSERT needs a function returning void. A failing update ends this loop, not the test that
    // called it.
    void updates(int count) {
        for (int index = 0; index < count; ++index) {
            ASSERT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
        }
    }
    // New entries go to the front of the scheduler's list, so each phase is inserted at the front
    // of the result to give the order in which the entries were added.
    std::vector<std::uint16_t> phases() {
        std::vector<std::uint16_t> result;
        for (PScheduledScript* entry = m_scheduler.m_scheduled; entry != nullptr; entry = entry->m_next) {
            result.insert(result.begin(), entry->m_phase);
        }
        return result;
    }

    PScheduler m_scheduler;
    std::vector<std::unique_ptr<PScript>> m_scripts;
    std::vector<lua_State*> m_contexts;
};

// An entry counts at its phase and at every interval-th phase after it. With interval 4 the first
// four entries take phases 0 to 3, then all loads are equal and the fifth starts again at 0.
TEST_F(Scheduler, SpreadsPeriodicEntriesOverTheLeastLoadedPhases) {
    PScript* ticker = script(kTicker);
    PTestScalars owners[5];
    for (PTestScalars& owner : owners) {
        ASSERT_EQ(add(ticker, owner, "tick", 4), Zizuz::ZE_RESULT_NO_ERROR);
    }
    EXPECT_EQ(phases(), (std::vector<std::uint16_t>{0, 1, 2, 3, 0}));
    // Phases 0 and 252 (63 * 4) both belong to the two entries at phase 0, while 255 leaves
    // remainder 3 and has just the fourth entry.
    EXPECT_EQ(m_scheduler.getPhaseLoad(0), 2u);
    EXPECT_EQ(m_scheduler.getPhaseLoad(252), 2u);
    EXPECT_EQ(m_scheduler.getPhaseLoad(255), 1u);

    // A fresh scheduler has an empty phase table, so the five entries above do not influence the
    // phase chosen here.
    PScheduler other;
    PTestScalars owner;
    ASSERT_EQ(other.addScript(ticker, &owner, nullptr, "tick", 300, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(other.m_scheduled->m_phase, 0u);
    EXPECT_EQ(other.getPhaseLoad(0), 1u);
    // The table has 256 phases, and 300 - 256 = 44 is where the interval would land if it wrapped
    // around.
    EXPECT_EQ(other.getPhaseLoad(44), 0u) << "a long interval counts at its phase only";
    ASSERT_EQ(other.addScript(ticker, &owner, nullptr, "tick", 0, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(other.m_scheduled->m_interval, 1u) << "below 2 runs every frame";
    // The entry with interval 1 adds one to every phase: phase 0 now holds it and the long one,
    // phase 255 holds it alone.
    EXPECT_EQ(other.getPhaseLoad(0), 2u);
    EXPECT_EQ(other.getPhaseLoad(255), 1u);
}

// Names are checked when an entry is added or a call is queued, not when it is due. The comparison
// is case-sensitive, so \"Tick\" does not find tick.
TEST_F(Scheduler, RefusesNamesTheScriptLacks) {
    PScript* ticker = script(kTicker);
    PTestScalars owner;
    EXPECT_EQ(add(ticker, owner, nullptr, 1), Zizuz::ZE_RESULT_NULL_POINTER_ARGUMENT);
    EXPECT_EQ(add(ticker, owner, "Tick", 1), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    // This script never went through collectFunctionNames, so even a common name is unknown to it.
    PScript unnamed;
    EXPECT_EQ(add(&unnamed, owner, "tick", 1), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_scheduler.queueEventCall(ticker, &owner, nullptr, "missing", nullptr),
              Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    // A refused call must leave nothing linked in either list.
    EXPECT_EQ(m_scheduler.m_scheduled, nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

// Compares the three ways an entry can get its context. The tick function adds a running global to
// m_int, which tells a context that lives on from one that is reset.
TEST_F(Scheduler, RunsEntriesOnTheirFramesInTheirOwnOrAPooledContext) {
    PScript* ticker = script(kTicker);
    PTestScalars everyFrame, everyThird, pooled;
    ASSERT_EQ(add(ticker, everyFrame, "tick", 1, contextFor(ticker)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(add(ticker, everyThird, "other", 3, contextFor(ticker)), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(add(ticker, pooled, "tick", 1), Zizuz::ZE_RESULT_NO_ERROR);

    updates(6);
    // An own context keeps its globals from run to run: 1 + 2 + ... + 6.
    EXPECT_EQ(everyFrame.m_int, 21);
    // Interval 3 falls on two of any six consecutive frames, whatever phase the entry was given.
    EXPECT_EQ(everyThird.m_uint, 2u);
    EXPECT_EQ(pooled.m_int, 0) << "without pooled contexts the entry is skipped";

    // The skipped entry was not disabled, so it starts running as soon as a pool exists.
    ASSERT_EQ(m_scheduler.addPooledContexts(1, kPooledBlock), Zizuz::ZE_RESULT_NO_ERROR);
    updates(3);
    // A pooled context starts every run from its image.
    EXPECT_EQ(pooled.m_int, 3);
    // The pooled context goes back after each run; one that stayed in use would leave later
    // entries without any.
    EXPECT_EQ(m_scheduler.getPooledContextsInUse(), 0u);
}

// While the walk is under way an entry may not be unlinked, because the walk still follows the
// list. The removed entry is marked, passed over, and taken out at the end.
TEST_F(Scheduler, ARemovalDuringARunOnlyMarksTheEntry) {
    PScript* remover = script(
        "function tick(owner)\n"
        "  owner.m_int = owner.m_int + 1\n"
        "  local scheduler = Zizuz.PScheduler.GetCurrentScheduler()\n"
        "  scheduler:removeScript(Zizuz.PScheduler.GetCurrentScript(), victim, 'other')\n"
        "end\n"
        "function other(owner) owner.m_int = owner.m_int + 100 end\n");
    PTestScalars self, victim;
    lua_State* context = contextFor(remover);
    // The victim is added first so that the newer tick entry stands before it in the list and
    // removes it before its turn comes.
    ASSERT_EQ(add(remover, victim, "other", 1, context), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(add(remover, self, "tick", 1, context), Zizuz::ZE_RESULT_NO_ERROR);
    // Globals belong to one context. The script finds victim because both entries run in the
    // context where it is set.
    Zizuz::PScripting::pushZizuzObject(context, &victim, PTestScalars::getStaticClassDescriptor());
    lua_setglobal(context, "victim");

    // Runs the walk for frame 1 directly, without the queue handling of update().
    ASSERT_EQ(m_scheduler.runScheduled(1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(self.m_int, 1);
    EXPECT_EQ(victim.m_int, 0) << "a marked entry does not run in the walk that marked it";
    EXPECT_FALSE(m_scheduler.isScriptScheduled(remover, &victim, ""));
    ASSERT_NE(m_scheduler.m_scheduled, nullptr);
    EXPECT_EQ(m_scheduler.m_scheduled->m_next, nullptr) << "unlinked when the walk ended";
    // The remaining entry has interval 1 and counts at each phase, so any phase would read 1; a 2
    // would mean the removed entry was still counted.
    EXPECT_EQ(m_scheduler.getPhaseLoad(7), 1u);
}

// Script, owner and name together pick the entry, so the bystander with the same script and
// function has to survive each removal.
TEST_F(Scheduler, RemovesByScriptOwnerAndName) {
    PScript* ticker = script(kTicker);
    PTestScalars owner, bystander;
    ASSERT_EQ(add(ticker, owner, "tick", 2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(add(ticker, owner, "other", 2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(add(ticker, bystander, "tick", 2), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_scheduler.removeScript(ticker, &owner, "missing"), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_scheduler.removeScript(ticker, &owner, "other"), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(m_scheduler.isScriptScheduled(ticker, &owner, "tick"));
    EXPECT_FALSE(m_scheduler.isScriptScheduled(ticker, &owner, "other"));
    EXPECT_EQ(m_scheduler.removeScript(ticker, &owner, ""), Zizuz::ZE_RESULT_NO_ERROR);
    // A null name asks for any entry of this script and owner.
    EXPECT_FALSE(m_scheduler.isScriptScheduled(ticker, &owner, nullptr));
    EXPECT_TRUE(m_scheduler.isScriptScheduled(ticker, &bystander, nullptr));
    EXPECT_EQ(m_scheduler.removeScript(ticker, &owner, nullptr), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    std::uint32_t load = 0;
    // Summing the whole table catches a removal that clears only some of an entry's phases. An
    // interval of 2 counts at 256 / 2 = 128 phases.
    for (std::uint32_t phase = 0; phase < PScheduler::kPhaseCount; ++phase) {
        load += m_scheduler.getPhaseLoad(phase);
    }
    EXPECT_EQ(load, 128u) << "only the bystander's entry is left in the table";
}

// The doomed context has calls in the early queue, the call queue and the scheduled list, mixed
// with those of others. Forgetting it must clean all three without touching the neighbours.
TEST_F(Scheduler, AForgottenContextLosesItsQueuedAndScheduledCallsOnly) {
    PScript* ticker = script(kTicker);
    auto* ownerClass = PTestScalars::getStaticClassDescriptor();
    PTestScalars doomedOwner, keptOwner, pooledOwner;
    // Created directly and not through contextFor, since the test destroys it below and TearDown
    // must not do so again.
    lua_State* doomed = Zizuz::PScripting::createScriptContext(ticker);
    lua_State* kept = contextFor(ticker);
    lua_State* unknown = contextFor(ticker);
    ASSERT_NE(doomed, nullptr);
    // One call of each context in the early queue, one in the call queue.
    for (lua_State* context : {doomed, kept}) {
        PTestScalars* owner = context == doomed ? &doomedOwner : &keptOwner;
        ASSERT_EQ(m_scheduler.queueEventCall(ticker, owner, ownerClass, "other", context), Zizuz::ZE_RESULT_NO_ERROR);
        // queueEventCall fills the call queue, so the new entry is taken off its front and
        // relinked by hand into the early queue. The second call then stays in the call queue.
        PScheduledScript* moved = m_scheduler.m_callQueue;
        m_scheduler.m_callQueue = moved->m_next;
        moved->m_next = m_scheduler.m_earlyQueue;
        m_scheduler.m_earlyQueue = moved;
        ASSERT_EQ(m_scheduler.queueEventCall(ticker, owner, ownerClass, "other", context), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ASSERT_EQ(add(ticker, doomedOwner, "tick", 1, doomed), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(add(ticker, keptOwner, "tick", 1, kept), Zizuz::ZE_RESULT_NO_ERROR);
    // Gives the doomed context entries at both ends of the scheduled list, with the kept one
    // between them, so unlinking is tried at the head and at the tail.
    ASSERT_EQ(add(ticker, doomedOwner, "other", 2, doomed), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_scheduler.queueEventCall(ticker, &pooledOwner, ownerClass, "other", nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);

    // Neither of these may remove anything: the first context has no calls, and null is also what
    // calls for pooled contexts store, so it must not match them.
    m_scheduler.forgetContext(unknown);
    m_scheduler.forgetContext(nullptr);
    // Forgetting comes before destroying, so that the scheduler never holds a pointer to a closed
    // context.
    m_scheduler.forgetContext(doomed);
    Zizuz::PScripting::destroyScriptContext(doomed);
    ASSERT_NE(m_scheduler.m_callQueue, nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue->m_owner, &pooledOwner) << "calls in pooled contexts stay";
    EXPECT_EQ(m_scheduler.m_earlyQueue->m_next, nullptr);
    ASSERT_NE(m_scheduler.m_scheduled, nullptr);
    EXPECT_EQ(m_scheduler.m_scheduled->m_next, nullptr) << "unlinked at once outside a run";
    EXPECT_FALSE(m_scheduler.isScriptScheduled(ticker, &doomedOwner, ""));
    std::uint32_t load = 0;
    for (std::uint32_t phase = 0; phase < PScheduler::kPhaseCount; ++phase) {
        load += m_scheduler.getPhaseLoad(phase);
    }
    // The kept entry has interval 1 and so counts once at each of the 256 phases.
    EXPECT_EQ(load, 256u) << "only the kept entry is left in the table";
    // Needed for the pooled owner's call, which would otherwise be dropped in the next update.
    ASSERT_EQ(m_scheduler.addPooledContexts(1, kPooledBlock), Zizuz::ZE_RESULT_NO_ERROR);

    updates(2);
    EXPECT_EQ(doomedOwner.m_int, 0);
    EXPECT_EQ(doomedOwner.m_uint, 0u);
    EXPECT_EQ(keptOwner.m_uint, 2u) << "both queued calls of the kept context ran";
    // Two runs in a context that lives on add 1 and then 2.
    EXPECT_EQ(keptOwner.m_int, 3);
    EXPECT_EQ(pooledOwner.m_uint, 1u);
}

// Both owners use the same script, the same functions and no context, so the owner pointer alone
// decides which calls go.
TEST_F(Scheduler, AForgottenOwnerLosesItsQueuedAndScheduledCallsOnly) {
    PScript* ticker = script(kTicker);
    auto* ownerClass = PTestScalars::getStaticClassDescriptor();
    PTestScalars doomedOwner, keptOwner;
    for (PTestScalars* owner : {&doomedOwner, &keptOwner}) {
        ASSERT_EQ(m_scheduler.queueEventCall(ticker, owner, ownerClass, "other", nullptr), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(add(ticker, *owner, "tick", 1, nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // A null owner must match nothing; the checks below still find the kept owner's calls.
    m_scheduler.forgetOwner(nullptr);
    m_scheduler.forgetOwner(&doomedOwner);
    ASSERT_NE(m_scheduler.m_callQueue, nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue->m_owner, &keptOwner);
    EXPECT_EQ(m_scheduler.m_callQueue->m_next, nullptr);
    EXPECT_FALSE(m_scheduler.isScriptScheduled(ticker, &doomedOwner, ""));
    EXPECT_TRUE(m_scheduler.isScriptScheduled(ticker, &keptOwner, "tick"));
    ASSERT_EQ(m_scheduler.addPooledContexts(1, kPooledBlock), Zizuz::ZE_RESULT_NO_ERROR);
    updates(2);
    EXPECT_EQ(doomedOwner.m_int, 0);
    EXPECT_EQ(doomedOwner.m_uint, 0u);
    EXPECT_EQ(keptOwner.m_uint, 1u);
    // Pooled runs start with a fresh global, so two frames add 1 + 1, not 1 + 2.
    EXPECT_EQ(keptOwner.m_int, 2);
}

// A script closes another context in the middle of a queue run and of a
// scheduled walk, as a component stopped from a script does.
TEST_F(Scheduler, AContextForgottenAndClosedDuringARunIsNeverEnteredAgain) {
    PScript* closer = script(std::string(kTicker) +
                             "function close(owner) owner.m_int = owner.m_int + 1 closeDoomed() end\n");
    auto* ownerClass = PTestScalars::getStaticClassDescriptor();
    struct Closing {
        PScheduler* m_scheduler;
        lua_State* m_doomed;
    };
    // One pass closes the context from a queued call and one from a scheduled entry, each with a
    // scheduler of its own so that nothing carries over.
    for (bool fromTheQueue : {true, false}) {
        SCOPED_TRACE(fromTheQueue ? "closed by a queued call" : "closed by a scheduled entry");
        PScheduler scheduler;
        // The doomed context is closed by the callback and therefore stays out of m_contexts.
        Closing closing{&scheduler, Zizuz::PScripting::createScriptContext(closer)};
        lua_State* kept = contextFor(closer);
        // The C function has no captures, so the address of closing travels as its upvalue. It
        // points to a local of this pass, and the function may run only while that local exists.
        lua_pushlightuserdata(kept, &closing);
        lua_pushcclosure(
            kept,
            [](lua_State* state) {
                auto* closing = static_cast<Closing*>(lua_touserdata(state, lua_upvalueindex(1)));
                // As a scheduled entry the closer runs in both frames; the null check keeps the
                // second run from destroying the context again.
                if (closing->m_doomed != nullptr) {
                    closing->m_scheduler->forgetContext(closing->m_doomed);
                    Zizuz::PScripting::destroyScriptContext(closing->m_doomed);
                    closing->m_doomed = nullptr;
                }
                return 0;
            },
            1);
        lua_setglobal(kept, "closeDoomed");
        PTestScalars doomedOwner, closerOwner;
        // Queued and scheduled calls both go to the front: the closer's run first.
        ASSERT_EQ(scheduler.queueEventCall(closer, &doomedOwner, ownerClass, "other", closing.m_doomed),
                  Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(scheduler.addScript(closer, &doomedOwner, ownerClass, "tick", 1, closing.m_doomed),
                  Zizuz::ZE_RESULT_NO_ERROR);
        // Stands between the closer and the doomed entry in the list, which shows that the walk
        // goes on past a removal to entries of other contexts.
        ASSERT_EQ(scheduler.addScript(closer, &closerOwner, ownerClass, "other", 1, kept), Zizuz::ZE_RESULT_NO_ERROR);
        if (fromTheQueue) {
            ASSERT_EQ(scheduler.queueEventCall(closer, &closerOwner, ownerClass, "close", kept),
                      Zizuz::ZE_RESULT_NO_ERROR);
        } else {
            ASSERT_EQ(scheduler.addScript(closer, &closerOwner, ownerClass, "close", 1, kept),
                      Zizuz::ZE_RESULT_NO_ERROR);
        }

        for (int frame = 0; frame < 2; ++frame) {
            ASSERT_EQ(scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
        }
        EXPECT_EQ(closing.m_doomed, nullptr);
        // A queued call runs once, a scheduled one in each of the two frames.
        EXPECT_EQ(closerOwner.m_int, fromTheQueue ? 1 : 2);
        EXPECT_EQ(closerOwner.m_uint, 2u) << "the other context's entry runs on";
        EXPECT_EQ(doomedOwner.m_int, 0) << "the scheduled entry never ran";
        // The queue runs before the scheduled walk: its call ran only when the walk closed the context.
        EXPECT_EQ(doomedOwner.m_uint, fromTheQueue ? 0u : 1u);
        EXPECT_FALSE(scheduler.isScriptScheduled(closer, &doomedOwner, ""));
        // Ends the entries while closing and the owners they refer to are still in scope.
        scheduler.terminate();
    }
}

// A call closes the context it runs in and goes on: the context closes only
// when the run has ended, and its scheduled entry never runs.
TEST_F(Scheduler, AContextClosedDuringARunClosesWhenTheRunEnds) {
    PScript* closer = script(std::string(kTicker) + "function close(owner) closeSelf() owner.m_int = 7 end\n");
    struct Closing {
        PScheduler* m_scheduler;
        lua_State* m_context;
        int m_live;
        int m_liveAfterClose;
    };
    // The -1 lasts until the callback has run, so the later check for more than 0 also fails if
    // closeSelf was never reached.
    Closing closing{&m_scheduler, nullptr, 0, -1};
    // Created after closing because the allocator needs the address of its counter. closeContext
    // takes care of destroying it, so the fixture must not know it.
    closing.m_context = Zizuz::PScripting::createScriptContext(closer, &countingAllocator, &closing.m_live);
    ASSERT_NE(closing.m_context, nullptr);
    lua_pushlightuserdata(closing.m_context, &closing);
    lua_pushcclosure(
        closing.m_context,
        [](lua_State* state) {
            auto* closing = static_cast<Closing*>(lua_touserdata(state, lua_upvalueindex(1)));
            closing->m_scheduler->closeContext(closing->m_context);
            // Read right after closeContext returns, while the Lua call is still on this context's
            // stack.
            closing->m_liveAfterClose = closing->m_live;
            return 0;
        },
        1);
    lua_setglobal(closing.m_context, "closeSelf");
    PTestScalars owner;
    // Would add 1 to the 7 set by close and make it 8 if it were still run after the close.
    ASSERT_EQ(add(closer, owner, "tick", 1, closing.m_context), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_scheduler.queueEventCall(closer, &owner, PTestScalars::getStaticClassDescriptor(), "close",
                                         closing.m_context),
              Zizuz::ZE_RESULT_NO_ERROR);

    updates(2);
    EXPECT_GT(closing.m_liveAfterClose, 0) << "open while the call still ran in it";
    EXPECT_EQ(closing.m_live, 0) << "closed when the run ended";
    EXPECT_EQ(owner.m_int, 7) << "the call ran to its end and the scheduled entry never ran";
    // The entry of the closed context has also left the list, so TearDown finds nothing that
    // refers to it.
    EXPECT_EQ(m_scheduler.m_scheduled, nullptr);

    // Outside a run the context closes at once.
    int live = 0;
    lua_State* idle = Zizuz::PScripting::createScriptContext(closer, &countingAllocator, &live);
    ASSERT_NE(idle, nullptr);
    EXPECT_GT(live, 0);
    // No run is active, so there is nothing to wait for and the count drops to 0 before the call
    // returns.
    m_scheduler.closeContext(idle);
    EXPECT_EQ(live, 0);
    m_scheduler.closeContext(nullptr);
}

// An interval of 0 means different things by call: addScript raises it to 1, while
// setExecutionInterval suspends the entry and keeps it in the list.
TEST_F(Scheduler, SuspendsAndResumesThroughTheInterval) {
    PScript* ticker = script(kTicker);
    PTestScalars owner;
    lua_State* context = contextFor(ticker);
    ASSERT_EQ(add(ticker, owner, "other", 2, context), Zizuz::ZE_RESULT_NO_ERROR);
    std::uint16_t phase = m_scheduler.m_scheduled->m_phase;
    // Only other is scheduled. The script does have a tick function, but without an entry there is
    // no interval to change.
    EXPECT_EQ(m_scheduler.setExecutionInterval(ticker, &owner, "tick", 0), Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    ASSERT_EQ(m_scheduler.setExecutionInterval(ticker, &owner, "other", 0), Zizuz::ZE_RESULT_NO_ERROR);
    // A suspended entry gives its load back, so that new entries are not steered away from phases
    // where nothing runs.
    EXPECT_EQ(m_scheduler.getPhaseLoad(phase), 0u);
    updates(4);
    EXPECT_EQ(owner.m_uint, 0u);
    EXPECT_TRUE(m_scheduler.isScriptScheduled(ticker, &owner, "other"));
    ASSERT_EQ(m_scheduler.setExecutionInterval(ticker, &owner, "", 1), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_scheduler.m_scheduled->m_phase, phase) << "the phase stays";
    updates(4);
    EXPECT_EQ(owner.m_uint, 4u);
    // With interval 1 the entry counts at every phase again, including ones it did not use at
    // interval 2 before.
    EXPECT_EQ(m_scheduler.getPhaseLoad(200), 1u);
}

// Each function appends its digit to m_long, so the number spells the order of the runs: 2, then
// 21, then 213 in the first frame, and 2133 after the second, where only periodic is left.
TEST_F(Scheduler, QueuedCallsRunOnceNewestFirstBeforeThePeriodicOnes) {
    PScript* order = script(
        "function first(owner) owner.m_long = owner.m_long * 10 + 1 end\n"
        "function second(owner) owner.m_long = owner.m_long * 10 + 2 end\n"
        "function periodic(owner) owner.m_long = owner.m_long * 10 + 3 end\n");
    PTestScalars owner;
    lua_State* context = contextFor(order);
    ASSERT_EQ(add(order, owner, "periodic", 1, context), Zizuz::ZE_RESULT_NO_ERROR);
    auto* ownerClass = PTestScalars::getStaticClassDescriptor();
    ASSERT_EQ(m_scheduler.queueEventCall(order, &owner, ownerClass, "first", context), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_scheduler.queueEventCall(order, &owner, ownerClass, "second", context), Zizuz::ZE_RESULT_NO_ERROR);
    updates(2);
    EXPECT_EQ(owner.m_long, 2133);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
}

// A queued call gets one chance. The final value is 1 and not 2, because the call dropped in the
// first update is not kept for the time when a pool exists.
TEST_F(Scheduler, OneShotCallsWithoutAContextNeedAPooledOne) {
    PScript* ticker = script(kTicker);
    PTestScalars owner;
    ASSERT_EQ(m_scheduler.queueEventCall(ticker, &owner, PTestScalars::getStaticClassDescriptor(), "other", nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    updates(1);
    EXPECT_EQ(owner.m_uint, 0u) << "dropped without a pooled context";
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    ASSERT_EQ(m_scheduler.addPooledContexts(2, kPooledBlock), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_scheduler.queueEventCall(ticker, &owner, PTestScalars::getStaticClassDescriptor(), "other", nullptr),
              Zizuz::ZE_RESULT_NO_ERROR);
    updates(1);
    EXPECT_EQ(owner.m_uint, 1u);
}

// Separates two failures: an error raised by the script is logged and the entry runs again next
// frame, while a run that cannot start at all sets the interval to 0.
TEST_F(Scheduler, ScriptErrorsAreLoggedAndFailedRunsDisableTheEntry) {
    PScript* failing = script("function tick(owner) error('tick failed') end", "failing.lua");
    PTestScalars owner;
    ASSERT_EQ(add(failing, owner, "tick", 1, contextFor(failing)), Zizuz::ZE_RESULT_NO_ERROR);
    RecordingSink sink;
    updates(2);
    std::vector<std::string> lines = sink.lines();
    ASSERT_EQ(lines.size(), 2u) << "a script error does not disable the entry";
    // rfind with position 0 tests whether the line starts with this text. Code 2 is Lua's
    // LUA_ERRRUN, a runtime error.
    EXPECT_EQ(lines[0].rfind("execute: lua_pcall failed - error code: 2\n", 0), 0u);
    EXPECT_NE(lines[0].find("tick failed (failing.lua)\n"), std::string::npos) << lines[0];

    // A pooled run of a chunk that does not load reports 9: the entry stops.
    PScript* unloadable = script(kTicker);
    // The names were collected before the chunk is dropped, so addScript still accepts tick and
    // the failure appears only when a pooled context tries to load it.
    unloadable->m_scriptChunk64.reset();
    ASSERT_EQ(m_scheduler.addPooledContexts(1, kPooledBlock), Zizuz::ZE_RESULT_NO_ERROR);
    PTestScalars other;
    ASSERT_EQ(add(unloadable, other, "tick", 1), Zizuz::ZE_RESULT_NO_ERROR);
    updates(1);
    // The newest entry is at the head of the list. Interval 0 is the suspended state, and the
    // entry stays known to the scheduler.
    EXPECT_EQ(m_scheduler.m_scheduled->m_interval, 0u);
    EXPECT_TRUE(m_scheduler.isScriptScheduled(unloadable, &other, "tick"));
}

// The Lua function calls back into the scheduler that is running it, and both the walk and the
// queue run must answer with an error instead of nesting.
TEST_F(Scheduler, ARunStartedDuringARunIsRefused) {
    PScript* reentering = script("function tick(owner) owner.m_int = reenter() end");
    PTestScalars owner;
    lua_State* context = contextFor(reentering);
    lua_pushlightuserdata(context, &m_scheduler);
    lua_pushcclosure(
        context,
        [](lua_State* state) {
            auto* scheduler = static_cast<PScheduler*>(lua_touserdata(state, lua_upvalueindex(1)));
            PScheduledScript* none = nullptr;
            int refused = scheduler->runScheduled(1) == Zizuz::ZE_RESULT_UNSUPPORTED &&
                          scheduler->runQueue(none) == Zizuz::ZE_RESULT_UNSUPPORTED;
            // 23 reaches m_int only if both calls were refused; 0 means at least one was accepted.
            lua_pushinteger(state, refused ? 23 : 0);
            return 1;
        },
        1);
    lua_setglobal(context, "reenter");
    ASSERT_EQ(add(reentering, owner, "tick", 1, context), Zizuz::ZE_RESULT_NO_ERROR);
    updates(1);
    EXPECT_EQ(owner.m_int, 23);
    EXPECT_EQ(PScheduler::GetCurrentScheduler(), nullptr);
}

// The current scheduler and script are set just around a run. Scripts see them from inside, while
// C++ and Lua code outside a run gets null or nil.
TEST_F(Scheduler, TellsScriptsTheCurrentSchedulerAndScriptOnlyDuringARun) {
    PScript* asking = script(
        "function tick(owner)\n"
        "  owner.m_flag = Zizuz.PScheduler.GetCurrentScheduler() ~= nil\n"
        "  owner.m_double = rawptr(Zizuz.PScheduler.GetCurrentScript())\n"
        "end\n");
    PTestScalars owner;
    lua_State* context = contextFor(asking);
    ASSERT_EQ(add(asking, owner, "tick", 1, context), Zizuz::ZE_RESULT_NO_ERROR);
    updates(1);
    EXPECT_TRUE(owner.m_flag);
    // The address passes through a float on its way to m_double and loses low bits, so the
    // expected value is rounded the same way. For example, 16777217 becomes 16777216.
    EXPECT_EQ(owner.m_double, static_cast<double>(static_cast<float>(reinterpret_cast<std::uintptr_t>(asking))));
    EXPECT_EQ(PScheduler::GetCurrentScript(), nullptr);
    // Leaves two results on the stack, the script at -1 and the scheduler at -2.
    luaL_dostring(context, "return Zizuz.PScheduler.GetCurrentScheduler(), Zizuz.PScheduler.GetCurrentScript()");
    EXPECT_TRUE(lua_isnil(context, -1));
    EXPECT_TRUE(lua_isnil(context, -2));
}

// An entry added from Lua gets its owner and class from the object passed in, but not the context
// of the script that adds it, so it will run in a pooled one.
TEST_F(Scheduler, ScriptsAddEntriesWithoutAContextOfTheirOwn) {
    PScript* adder = script(
        "function tick(owner) Zizuz.PScheduler.GetCurrentScheduler():addScript(Zizuz.PScheduler.GetCurrentScript(), "
        "owner, 'other', 5) end\n"
        "function other(owner) end\n");
    PTestScalars owner;
    // Queued rather than scheduled, so that tick runs once and adds a single entry.
    ASSERT_EQ(m_scheduler.queueEventCall(adder, &owner, PTestScalars::getStaticClassDescriptor(), "tick",
                                         contextFor(adder)),
              Zizuz::ZE_RESULT_NO_ERROR);
    updates(1);
    ASSERT_NE(m_scheduler.m_scheduled, nullptr);
    EXPECT_EQ(m_scheduler.m_scheduled->m_owner, &owner);
    EXPECT_EQ(m_scheduler.m_scheduled->m_ownerClass, PTestScalars::getStaticClassDescriptor());
    EXPECT_EQ(m_scheduler.m_scheduled->m_interval, 5u);
    EXPECT_EQ(m_scheduler.m_scheduled->m_context, nullptr);
}

// callEntryPoint runs the function before it returns, without update(). It needs a context from
// the argument, from an entry of the same owner or from the pool, and fails if there is none.
TEST_F(Scheduler, CallsAnEntryPointAtOnce) {
    PScript* ticker = script(kTicker);
    PTestScalars owner;
    auto* ownerClass = PTestScalars::getStaticClassDescriptor();
    EXPECT_EQ(m_scheduler.callEntryPoint(ticker, &owner, ownerClass, "other", nullptr),
              Zizuz::ZE_RESULT_OBJECT_NOT_FOUND)
        << "no context and no pooled one";
    lua_State* context = contextFor(ticker);
    EXPECT_EQ(m_scheduler.callEntryPoint(ticker, &owner, ownerClass, "missing", context),
              Zizuz::ZE_RESULT_OBJECT_NOT_FOUND);
    EXPECT_EQ(m_scheduler.callEntryPoint(ticker, &owner, ownerClass, "other", context), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(owner.m_uint, 1u);
    // The owner's scheduled entry lends its context.
    ASSERT_EQ(add(ticker, owner, "tick", 1, context), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_scheduler.callEntryPoint(ticker, &owner, ownerClass, "tick", nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    // No frame was stepped, so the 1 comes from the direct call and not from the scheduled entry.
    EXPECT_EQ(owner.m_int, 1);
}

// Starting at 0xFFFFFFFE, one update gives 0xFFFFFFFF. The next would overflow to 0, which is
// passed over in favour of 1.
TEST_F(Scheduler, TheFrameCounterSkipsZeroWhenItWraps) {
    PScheduler::setFrameCounter(0xFFFFFFFE);
    updates(1);
    EXPECT_EQ(PScheduler::getFrameCounter(), 0xFFFFFFFFu);
    updates(1);
    EXPECT_EQ(PScheduler::getFrameCounter(), 1u);
}

TEST_F(Scheduler, UpdateRunsTheRegisteredBatches) {
    struct Process {
        static PResult succeed(Zizuz::PScripting::PAsyncProcessHeader* header) {
            // Stores the header's own address as a mark that the process ran for this header. The
            // pointer is only compared, never followed.
            header->m_resultObject = reinterpret_cast<Zizuz::PBase*>(header);
            return Zizuz::ZE_RESULT_NO_ERROR;
        }
        static PResult fail(Zizuz::PScripting::PAsyncProcessHeader*) { return Zizuz::ZE_RESULT_RESOURCE_UNAVAILABLE; }
    };
    // Declared outside the block so that the headers outlive the batch that links them.
    Zizuz::PScripting::PAsyncProcessHeader done, pending, failing, after;
    done.m_process = &Process::succeed;
    pending.m_process = &Process::succeed;
    failing.m_process = &Process::fail;
    after.m_process = &Process::succeed;
    {
        Zizuz::PScripting::PAsyncProcessBatch batch;
        m_scheduler.getAsyncProcessBuffer()->addBatch(&batch);
        batch.appendHeader(&done);
        batch.appendHeader(&pending);
        // Set by hand before the update, which must then take the header out of the batch without
        // calling its process.
        done.m_state = Zizuz::PScripting::PAsyncProcessHeader::kStateDone;
        updates(1);
        EXPECT_EQ(pending.m_state, 3u);
        EXPECT_EQ(pending.m_resultObject, reinterpret_cast<Zizuz::PBase*>(&pending));
        EXPECT_EQ(done.m_resultObject, nullptr) << "a finished process does not run again";
        EXPECT_EQ(batch.m_firstHeader, nullptr);

        batch.appendHeader(&failing);
        batch.appendHeader(&after);
        // The error of a process becomes the result of update(). The failing header still ends in
        // state 3, but the one behind it is not started and stays at 0.
        EXPECT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_RESOURCE_UNAVAILABLE);
        EXPECT_EQ(failing.m_state, 3u);
        EXPECT_EQ(after.m_state, 0u);
    }
    EXPECT_EQ(m_scheduler.getAsyncProcessBuffer()->m_batches, nullptr) << "a destroyed batch leaves its buffer";
}

// Fills each kind of storage first, so that the checks after terminate() show something released
// and not something that was empty all along.
TEST_F(Scheduler, TerminateReleasesEntriesContextsAndStorage) {
    PScript* ticker = script(kTicker);
    PTestScalars owner;
    ASSERT_EQ(add(ticker, owner, "tick", 3), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_scheduler.queueEventCall(ticker, &owner, nullptr, "tick", nullptr), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_scheduler.addPooledContexts(1, kPooledBlock), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_scheduler.createAsyncStorage(4096), Zizuz::ZE_RESULT_NO_ERROR);
    // A second request is refused while storage exists, even for the same size.
    EXPECT_EQ(m_scheduler.createAsyncStorage(4096), Zizuz::ZE_RESULT_ALREADY_SET);
    m_scheduler.terminate();
    EXPECT_EQ(m_scheduler.m_scheduled, nullptr);
    EXPECT_EQ(m_scheduler.m_callQueue, nullptr);
    EXPECT_EQ(m_scheduler.getPooledContextCount(), 0u);
    EXPECT_FALSE(m_scheduler.getAsyncProcessBuffer()->hasStorage());
    EXPECT_EQ(m_scheduler.getPhaseLoad(0), 0u);
    EXPECT_EQ(m_scheduler.m_entryAllocator.m_chunks, nullptr);
    // A terminated scheduler can still be updated, and TearDown calls terminate() on it once more.
    EXPECT_EQ(m_scheduler.update(), Zizuz::ZE_RESULT_NO_ERROR);
}

TEST_F(Scheduler, TheClassBuildsSchedulersInPlace) {
    Zizuz::PClassDescriptor* descriptor = PScheduler::getStaticClassDescriptor();
    EXPECT_STREQ(descriptor->m_name, "PScheduler");
    EXPECT_TRUE(descriptor->hasFlag(Zizuz::PClassDescriptor::kFlagNoDefaultConstructor));
    // Raw memory with the right size and alignment. The descriptor runs the constructor in it, so
    // nothing is destroyed automatically at the end of the scope.
    alignas(PScheduler) unsigned char storage[sizeof(PScheduler)];
    ASSERT_TRUE(descriptor->constructInstance(storage));
    auto* scheduler = reinterpret_cast<PScheduler*>(storage);
    EXPECT_STREQ(scheduler->m_entryAllocator.m_name, "PScheduledScript");
    // Pins the element size the entry allocator works with; a change to that size has to be made
    // here too.
    EXPECT_EQ(scheduler->m_entryAllocator.m_elementSize, 56u);
    EXPECT_EQ(scheduler->getPhaseLoad(17), 0u);
    // destructInstance takes the base pointer of the object, which basePointerOf derives from the
    // storage address.
    descriptor->destructInstance(descriptor->basePointerOf(storage));
}

}  // namespace
