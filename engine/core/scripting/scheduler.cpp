// The scheduler's lists, phases, runs and pooled contexts. The steps that
// touch a script context run inside a protected call and keep no object with
// a destructor: script errors unwind through them by long jump.
#include "engine/core/scripting/scheduler.h"

#include <cstring>
#include <new>

#include "engine/core/caller.h"
#include "engine/core/log.h"
#include "engine/core/scripting/engine_values.h"
#include "engine/core/scripting/lua_api.h"
#include "engine/core/scripting/protected_call.h"
#include "engine/core/scripting/script.h"
#include "engine/core/scripting/script_context.h"

namespace Zizuz {
namespace PScripting {
namespace {

// Set only while runQueue or runScheduled is on the stack. One pointer serves all schedulers, so a
// run in any of them refuses a second run in every other and turns removals everywhere into marks.
constinit PScheduler* g_currentScheduler = nullptr;
// Points at the entry whose script runs now. Nested runs save and restore it in runEntry, and null
// there means that the outermost run has ended.
constinit PScheduledScript* g_currentEntry = nullptr;
constinit std::uint32_t g_frameCounter = 0;

// The largest value m_interval can hold. An interval of 70000 is cut to 65535 before the cast,
// which would otherwise wrap it to 4464.
constexpr std::uint16_t kMaxInterval = 0xFFFF;

// Contexts closed while a script ran, any of them perhaps the one it runs
// in: they close when the outermost run has ended. The rest of the run may
// still queue calls in them, so their scheduler forgets them once more then.
struct PDeferredClose {
    // The scheduler that was asked to close the context, which need not be the one whose run
    // drains the list.
    PScheduler* m_scheduler;
    lua_State* m_context;
};
constexpr std::uint32_t kMaxDeferredCloses = 16;
constinit PDeferredClose g_deferredCloses[kMaxDeferredCloses] = {};
// The list is used as a stack: closeContext appends at this index, and the outermost runEntry
// takes from the end until it is 0.
constinit std::uint32_t g_deferredCloseCount = 0;

// What one run of an entry needs inside its protected call.
struct PEntryRun {
    // Filled by runEntry on its own stack and passed by address, which holds because callProtected
    // returns before that frame ends.
    PScheduledScript* m_entry;
    bool m_pooled;
    // Carries the outcome out of the protected call, since the body returns no Lua results. It
    // counts only when the call itself ended with LUA_OK.
    PResult m_result;
};

// Expects the error value on top of the stack and pops it, so the caller must not pop again. An
// error value that is neither text nor a number, such as a table, gives a null message and is
// logged as "(no message)".
void logFailedRun(lua_State* context, int status, const char* sourceName) {
    const char* message = lua_tostring(context, -1);
    if (sourceName != nullptr) {
        logPrintf(3, "execute: lua_pcall failed - error code: %d\n%s (%s)\n", status,
                  message != nullptr ? message : "(no message)", sourceName);
    } else {
        logPrintf(3, "execute: lua_pcall failed - error code: %d\n%s\n", status,
                  message != nullptr ? message : "(no message)");
    }
    lua_pop(context, 1);
}

// A text an entry point leaves behind is its report.
void logLeftText(lua_State* context, int frameBottom) {
    if (lua_gettop(context) > frameBottom && lua_type(context, -1) == LUA_TSTRING) {
        logPrintf(2, "%s\n", lua_tostring(context, -1));
    }
}

// Index 1 holds the run; the owner goes to the entry point as its argument.
int runEntryProtected(lua_State* context) {
    auto* run = static_cast<PEntryRun*>(protectedCallData(context));
    PScheduledScript* entry = run->m_entry;
    PScript* script = entry->m_script;
    run->m_result = ZE_RESULT_NO_ERROR;
    // A pooled context comes back restored to its image, so the script's chunk has to run again to
    // define the functions looked up below. An owner's own context skips this and must hold them
    // already.
    if (run->m_pooled) {
        if (!loadScriptChunk(context, script)) {
            run->m_result = ZE_RESULT_UNKNOWN_ERROR;
            return 0;
        }
        // Set before the chunk is called, so that its top-level code can already read the global.
        lua_pushlightuserdata(context, script);
        lua_setglobal(context, "zizuz_pscript");
        int status = lua_pcall(context, 0, 0, 0);
        if (status != LUA_OK) {
            logFailedRun(context, status, script->sourceName());
            return 0;
        }
    }
    const char* name = script->functionName(static_cast<std::int32_t>(entry->m_entryIndex));
    if (name == nullptr) {
        logPrintf(3, "execute: no valid script entryPoint set (%s)\n", script->sourceName());
        return 0;
    }
    // A global that the chunk never defined comes back as nil. Calling it then fails inside the
    // lua_pcall below and is logged like any other script error.
    lua_getglobal(context, name);
    pushZizuzObject(context, entry->m_owner, entry->m_ownerClass);
    int status = lua_pcall(context, 1, 0, 0);
    if (status != LUA_OK) {
        logFailedRun(context, status, run->m_pooled ? nullptr : script->sourceName());
    } else {
        logLeftText(context, 1);
    }
    // Pooled contexts need no collection here, because takePooledContext restores them before
    // their next use.
    if (!run->m_pooled) {
        // An owner's own context lives on: collect after every run.
        lua_gc(context, LUA_GCCOLLECT, 0);
    }
    return 0;
}

// Phases of an interval are compared over whole cycles of the table only.
std::uint32_t leastLoadedPhase(const std::uint16_t* table, std::uint32_t interval) {
    if (interval < 2 || interval > PScheduler::kPhaseCount) {
        return 0;
    }
    // With interval 3 the limit is 256 - 1 = 255, so phases 0, 1 and 2 each add up 85 slots.
    // Without the cut, phase 0 would also count slot 255 and look busier than the others.
    std::uint32_t limit = PScheduler::kPhaseCount - PScheduler::kPhaseCount % interval;
    std::uint32_t best = 0;
    std::uint32_t bestLoad = 0xFFFFFFFF;
    for (std::uint32_t phase = 0; phase < interval; ++phase) {
        std::uint32_t load = 0;
        for (std::uint32_t index = phase; index < limit; index += interval) {
            load += table[index];
        }
        if (load < bestLoad) {
            best = phase;
            bestLoad = load;
        }
    }
    return best;
}

// The storage at objectStart must be large enough and aligned for a PScheduler, as the object is
// built in place and nothing is allocated for it here.
bool constructScheduler(void* objectStart) {
    ::new (objectStart) PScheduler();
    return true;
}

PScheduler* currentSchedulerForScript() {
    return PScheduler::GetCurrentScheduler();
}

PScript* currentScriptForScript() {
    return PScheduler::GetCurrentScript();
}

}  // namespace

PClassDescriptor* PScheduler::getStaticClassDescriptor() {
    // A function-local static: the registration is built on the first call, and later calls return
    // the same descriptor.
    static PStaticClassRegistration<PClassDescriptorWithoutDefaultConstructor<PScheduler>, PScheduler, PBase>
        registration("PScheduler", &PScheduler::describeClass, &constructScheduler);
    return &registration.m_descriptor;
}

void PScheduler::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetCurrentScheduler", &currentSchedulerForScript);
    ZIZUZ_SCRIPT_FUNCTION(descriptor, "GetCurrentScript", &currentScriptForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "addScript", &PScheduler::addScriptForScript);
    ZIZUZ_SCRIPT_METHOD(descriptor, "removeScript", &PScheduler::removeScriptForScript);
}

PScheduler::PScheduler() {
    m_entryAllocator.initialize(sizeof(PScheduledScript), kEntriesPerChunk, alignof(PScheduledScript),
                                "PScheduledScript");
}

PScheduler::~PScheduler() {
    // Inside a destructor the virtual call reaches this class's own terminate, not an override. It
    // may follow an explicit terminate, which leaves the lists null and the context count 0.
    terminate();
}

PScheduler* PScheduler::GetCurrentScheduler() {
    // Null during a callEntryPoint made outside the queue and list runs, even though
    // GetCurrentScript gives a script then.
    return g_currentScheduler;
}

PScript* PScheduler::GetCurrentScript() {
    return g_currentEntry != nullptr ? g_currentEntry->m_script : nullptr;
}

std::uint32_t PScheduler::getFrameCounter() {
    return g_frameCounter;
}

void PScheduler::setFrameCounter(std::uint32_t value) {
    g_frameCounter = value;
}

void PScheduler::terminate() {
    // The lists must be emptied before releaseAll, because releaseEntry writes into each entry and
    // hands it back to the allocator.
    releaseList(m_scheduled);
    releaseList(m_earlyQueue);
    // Entries still in the call queue go with the allocator's chunks.
    m_callQueue = nullptr;
    m_entryAllocator.releaseAll();
    m_asyncBuffer.releaseStorage();
    for (std::uint32_t index = 0; index < m_pooledContextCount; ++index) {
        releasePooledScriptContext(m_pooledContexts[index]);
        m_pooledContexts[index].~PPooledScriptContext();
    }
    PMemoryBase::operator delete(m_pooledContexts);
    m_pooledContexts = nullptr;
    m_pooledContextCount = 0;
    m_pooledContextsInUse = 0;
    std::memset(m_loadTable, 0, sizeof(m_loadTable));
}

// Adds one record at a time, and each step either completes or leaves the array as it was. Growing
// moves the array, so a pointer from takePooledContext does not outlast this call; add contexts
// while none is taken.
PResult PScheduler::addPooledContexts(std::uint32_t count, std::uint32_t blockSize) {
    for (std::uint32_t made = 0; made < count; ++made) {
        PPooledScriptContext fresh;
        PResult result = createPooledScriptContext(fresh, blockSize);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        auto* grown = static_cast<PPooledScriptContext*>(
            memAlignedAlloc(sizeof(PPooledScriptContext) * (m_pooledContextCount + 1), alignof(PPooledScriptContext)));
        if (grown == nullptr) {
            // The new context is not in the array yet, so terminate would never reach it; it has
            // to be released here.
            releasePooledScriptContext(fresh);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        // The records hold only pointers to their blocks: they move as bytes.
        if (m_pooledContextCount != 0) {
            std::memcpy(static_cast<void*>(grown), m_pooledContexts, sizeof(PPooledScriptContext) * m_pooledContextCount);
        }
        // The new record takes the buffers over; the local one forgets them.
        std::memcpy(static_cast<void*>(grown + m_pooledContextCount), static_cast<const void*>(&fresh), sizeof(fresh));
        ::new (&fresh) PPooledScriptContext();
        // The old array goes only after its records are copied. No destructors run on them, since
        // the copies now own the buffers.
        PMemoryBase::operator delete(m_pooledContexts);
        m_pooledContexts = grown;
        ++m_pooledContextCount;
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PScheduler::createAsyncStorage(std::uint32_t capacity) {
    return m_asyncBuffer.createStorage(capacity);
}

// The array works as a stack: records below m_pooledContextsInUse are taken, the rest are free.
// With two contexts, a run nested in a run uses both, and a third level gets null.
PPooledScriptContext* PScheduler::takePooledContext() {
    if (m_pooledContextsInUse >= m_pooledContextCount) {
        return nullptr;
    }
    PPooledScriptContext* pooled = &m_pooledContexts[m_pooledContextsInUse++];
    restorePooledScriptContext(*pooled);
    return pooled;
}

void PScheduler::giveBackPooledContext(PPooledScriptContext* pooled) {
    // Only the record taken last is accepted. Null, or a record given back out of turn, changes
    // nothing, which lets runEntry pass null for a run in an owner's own context.
    if (pooled != nullptr && m_pooledContextsInUse != 0 && pooled == &m_pooledContexts[m_pooledContextsInUse - 1]) {
        --m_pooledContextsInUse;
    }
}

// Interval and phase start at 0, as one-shot calls need; addScript fills them in afterwards. The
// entry is not linked into a list yet.
PScheduledScript* PScheduler::newEntry(PScript* script, void* owner, PClassDescriptor* ownerClass,
                                       std::uint32_t entryIndex, lua_State* context) {
    auto* entry = static_cast<PScheduledScript*>(m_entryAllocator.allocate());
    if (entry == nullptr) {
        return nullptr;
    }
    *entry = PScheduledScript{nullptr, script, owner, ownerClass, entryIndex, 0, 0, 0, context};
    return entry;
}

void PScheduler::releaseEntry(PScheduledScript* entry) {
    entry->m_entryIndex = PScheduledScript::kReleased;
    m_entryAllocator.free(entry);
}

void PScheduler::releaseList(PScheduledScript*& list) {
    while (list != nullptr) {
        PScheduledScript* entry = list;
        // The next pointer is read before the release, after which the entry's memory belongs to
        // the allocator again.
        list = entry->m_next;
        releaseEntry(entry);
    }
}

void PScheduler::purge() {
    // The walk holds the address of the pointer that leads to each entry, so the head and the
    // middle of the list are unlinked by the same assignment.
    for (PScheduledScript** link = &m_scheduled; *link != nullptr;) {
        PScheduledScript* entry = *link;
        if (entry->m_removalPending != 0) {
            *link = entry->m_next;
            releaseEntry(entry);
        } else {
            link = &entry->m_next;
        }
    }
}

// Only the sign of delta counts. With phase 10 and interval 100 the slots 10, 110 and 210 change.
// Adding and removing must use the same phase and interval, or the table drifts from the entries
// it describes; a slot at 0 is not lowered further.
void PScheduler::changeLoad(std::uint32_t phase, std::uint32_t interval, int delta) {
    // Interval 0 never runs and takes no load.
    if (interval == 0) {
        return;
    }
    for (std::uint32_t index = phase; index < kPhaseCount; index += interval) {
        if (delta > 0) {
            ++m_loadTable[index];
        } else if (m_loadTable[index] != 0) {
            --m_loadTable[index];
        }
    }
}

bool PScheduler::matches(const PScheduledScript* entry, PScript* script, void* owner, const char* entryName) const {
    // Owners are compared by address alone, so a pointer to another base of the same object may
    // not match.
    if (entry->m_script != script || entry->m_owner != owner) {
        return false;
    }
    if (entryName == nullptr || entryName[0] == '\0') {
        return true;
    }
    const char* name = script != nullptr ? script->functionName(static_cast<std::int32_t>(entry->m_entryIndex)) : nullptr;
    return name != nullptr && std::strcmp(name, entryName) == 0;
}

// Nothing looks for duplicates: adding the same script, owner and name twice gives two entries
// that both run, and removeScript takes out both.
PResult PScheduler::addScript(PScript* script, void* owner, PClassDescriptor* ownerClass, const char* entryName,
                              std::uint32_t interval, lua_State* context) {
    if (entryName == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    std::int32_t index = script != nullptr ? findName(script->m_functionNames, entryName) : -1;
    if (index < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // The entry keeps 16 bits of interval: longer ones run at the longest it holds.
    std::uint32_t every = interval < 2 ? 1 : interval > kMaxInterval ? kMaxInterval : interval;
    // Allocated before the load table changes, so running out of memory leaves the table
    // untouched.
    PScheduledScript* entry = newEntry(script, owner, ownerClass, static_cast<std::uint32_t>(index), context);
    if (entry == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    std::uint32_t phase = leastLoadedPhase(m_loadTable, every);
    changeLoad(phase, every, +1);
    entry->m_interval = static_cast<std::uint16_t>(every);
    entry->m_phase = static_cast<std::uint16_t>(phase);
    // Linked at the front, so an entry added while the list is walked is not reached in that walk.
    // One added by a queued call can still run in the same update if it is due.
    entry->m_next = m_scheduled;
    m_scheduled = entry;
    return ZE_RESULT_NO_ERROR;
}

// Unlike queueCall, this accepts a null owner.
PResult PScheduler::queueEventCall(PScript* script, void* owner, PClassDescriptor* ownerClass, const char* entryName,
                                   lua_State* context) {
    std::int32_t index = script != nullptr && entryName != nullptr ? findName(script->m_functionNames, entryName) : -1;
    if (index < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    PScheduledScript* entry = newEntry(script, owner, ownerClass, static_cast<std::uint32_t>(index), context);
    if (entry == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The newest call runs first: queue A, then B, and B runs before A.
    entry->m_next = m_callQueue;
    m_callQueue = entry;
    return ZE_RESULT_NO_ERROR;
}

PResult PScheduler::queueCall(PScript* script, const PScriptCallOwner& owner, const char* entryName,
                              lua_State* context) {
    if (owner.m_object == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return queueEventCall(script, owner.m_object, owner.m_class, entryName, context);
}

PResult PScheduler::removeScript(PScript* script, void* owner, const char* entryName) {
    bool removed = false;
    for (PScheduledScript** link = &m_scheduled; *link != nullptr;) {
        PScheduledScript* entry = *link;
        // Marked entries have already given up their load. Matching them again would lower the
        // table twice and report success for an entry that was removed before.
        if (entry->m_removalPending != 0 || !matches(entry, script, owner, entryName)) {
            link = &entry->m_next;
            continue;
        }
        removed = true;
        removeScheduledAt(link);
    }
    return removed ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

void PScheduler::removeScheduledAt(PScheduledScript**& link) {
    PScheduledScript* entry = *link;
    changeLoad(entry->m_phase, entry->m_interval, -1);
    // Tests for a run of any scheduler, not just this one. A marked entry stays linked until this
    // scheduler's next purge, and the other methods that match scheduled entries pass over it
    // until then.
    if (g_currentScheduler != nullptr) {
        // The walk in progress still holds the entry.
        entry->m_removalPending = 1;
        link = &entry->m_next;
    } else {
        *link = entry->m_next;
        releaseEntry(entry);
    }
}

template <class Matches>
void PScheduler::forgetEntries(Matches matches) {
    // A queue run takes each entry off its list before running it: what is
    // still linked has not run, and unlinking it here is safe mid-run.
    PScheduledScript** queues[] = {&m_earlyQueue, &m_callQueue};
    for (PScheduledScript** queue : queues) {
        for (PScheduledScript** link = queue; *link != nullptr;) {
            PScheduledScript* entry = *link;
            if (matches(*entry)) {
                *link = entry->m_next;
                releaseEntry(entry);
            } else {
                link = &entry->m_next;
            }
        }
    }
    for (PScheduledScript** link = &m_scheduled; *link != nullptr;) {
        // The order of the tests matters: an entry already marked must not reach
        // removeScheduledAt, which would take its load off again.
        if ((*link)->m_removalPending == 0 && matches(**link)) {
            removeScheduledAt(link);
        } else {
            link = &(*link)->m_next;
        }
    }
}

void PScheduler::forgetContext(lua_State* context) {
    if (context != nullptr) {
        forgetEntries([context](const PScheduledScript& entry) { return entry.m_context == context; });
    }
}

void PScheduler::forgetOwner(void* owner) {
    if (owner != nullptr) {
        forgetEntries([owner](const PScheduledScript& entry) { return entry.m_owner == owner; });
    }
}

void PScheduler::closeContext(lua_State* context) {
    if (context == nullptr) {
        return;
    }
    // Done even when the close has to wait, so that calls already queued in the context cannot
    // start before it closes.
    forgetContext(context);
    if (g_currentEntry == nullptr) {
        destroyScriptContext(context);
        return;
    }
    if (g_deferredCloseCount == kMaxDeferredCloses) {
        // Closing it under a running script could free the state it runs in.
        logPrintf(3, "closeContext: %u contexts wait for the running script already; this one stays open\n",
                  kMaxDeferredCloses);
        return;
    }
    g_deferredCloses[g_deferredCloseCount++] = PDeferredClose{this, context};
}

PResult PScheduler::setExecutionInterval(PScript* script, void* owner, const char* entryName,
                                         std::uint32_t interval) {
    bool changed = false;
    // Unlike in addScript, 0 stays 0 here and stops the entry without removing it. A nonzero
    // interval starts a stopped entry again, including one stopped by a failed run.
    std::uint16_t every = static_cast<std::uint16_t>(interval > kMaxInterval ? kMaxInterval : interval);
    for (PScheduledScript* entry = m_scheduled; entry != nullptr; entry = entry->m_next) {
        if (entry->m_removalPending != 0 || !matches(entry, script, owner, entryName)) {
            continue;
        }
        // The old load comes off while m_interval still holds the old value, as that value decides
        // which slots are lowered.
        changeLoad(entry->m_phase, entry->m_interval, -1);
        entry->m_interval = every;
        changeLoad(entry->m_phase, every, +1);
        changed = true;
    }
    return changed ? ZE_RESULT_NO_ERROR : ZE_RESULT_OBJECT_NOT_FOUND;
}

bool PScheduler::isScriptScheduled(PScript* script, void* owner, const char* entryName) {
    for (PScheduledScript* entry = m_scheduled; entry != nullptr; entry = entry->m_next) {
        if (entry->m_removalPending == 0 && matches(entry, script, owner, entryName)) {
            return true;
        }
    }
    return false;
}

// Every run passes through here, from the queues, the periodic list or callEntryPoint. A script
// may cause a further runEntry inside this one, so the state changed here is put back in reverse
// order before returning.
PResult PScheduler::runEntry(PScheduledScript* entry, bool* skipped) {
    *skipped = false;
    if (entry->m_script == nullptr) {
        return ZE_RESULT_INSUFFICIENT_INFORMATION;
    }
    lua_State* context = entry->m_context;
    PPooledScriptContext* pooled = nullptr;
    if (context == nullptr) {
        pooled = takePooledContext();
        if (pooled == nullptr) {
            *skipped = true;
            // A missing pooled context is not a failure: a periodic entry keeps its interval and
            // tries again when next due, while runQueue releases the call without running it.
            return ZE_RESULT_NO_ERROR;
        }
        context = pooled->m_context;
    }
    PScheduledScript* previous = g_currentEntry;
    g_currentEntry = entry;
    PEntryRun run{entry, pooled != nullptr, ZE_RESULT_NO_ERROR};
    PResult result = ZE_RESULT_UNKNOWN_ERROR;
    int status = callProtected(context, &runEntryProtected, &run, 0);
    if (status == LUA_OK) {
        // When the call ended with an error, run.m_result may still say no error, so it is read
        // only after LUA_OK.
        result = run.m_result;
    } else if (lua_gettop(context) > 0) {
        // Without stack room callProtected pushes no message, hence the check for an empty stack
        // before one is read and popped.
        logFailedRun(context, status, entry->m_script->sourceName());
    }
    // Restored before the deferred closes, so that code run by them sees no current entry once the
    // outermost run is over.
    g_currentEntry = previous;
    giveBackPooledContext(pooled);
    if (previous == nullptr) {
        while (g_deferredCloseCount != 0) {
            PDeferredClose& close = g_deferredCloses[--g_deferredCloseCount];
            // The context was forgotten when its close was requested, but the script went on and
            // may have queued calls in it since. These must go before the context does.
            close.m_scheduler->forgetContext(close.m_context);
            destroyScriptContext(close.m_context);
        }
    }
    return result;
}

PResult PScheduler::runQueue(PScheduledScript*& list) {
    // Reached when a script calls back into update or a run. Refusing keeps one walk at a time,
    // which the marking in removeScheduledAt relies on.
    if (g_currentScheduler != nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    g_currentScheduler = this;
    while (list != nullptr) {
        // Taken off first: the call may queue further calls at the front.
        PScheduledScript* entry = list;
        // After this the entry is on no list, so forgetContext and forgetOwner cannot release it
        // while it runs. Calls queued into this list during the run are handled by the same loop,
        // which ends once the list is empty.
        list = entry->m_next;
        bool skipped = false;
        runEntry(entry, &skipped);
        // Released only after the run, because g_currentEntry points at it until runEntry returns.
        // The run's result is not used: a queued call gets one attempt.
        releaseEntry(entry);
    }
    purge();
    g_currentScheduler = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PResult PScheduler::runScheduled(std::uint32_t frame) {
    if (g_currentScheduler != nullptr) {
        return ZE_RESULT_UNSUPPORTED;
    }
    g_currentScheduler = this;
    for (PScheduledScript* entry = m_scheduled; entry != nullptr; entry = entry->m_next) {
        // Interval 0 is tested before the remainder, which would otherwise divide by zero. With
        // interval 4 and phase 1 the entry is due at frames 3, 7 and 11, as (3 + 1) % 4 is 0.
        if (entry->m_removalPending != 0 || entry->m_interval == 0 ||
            (frame + entry->m_phase) % entry->m_interval != 0) {
            continue;
        }
        bool skipped = false;
        // Errors raised by the script's own code do not count as failures here. A null script, a
        // chunk that does not load or a protected call that breaks off does.
        if (runEntry(entry, &skipped) != ZE_RESULT_NO_ERROR) {
            // A failing entry stays in the list but never runs again.
            entry->m_interval = 0;
        }
    }
    // Marked entries can be unlinked now that the loop holds no pointer into the list.
    purge();
    g_currentScheduler = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PResult PScheduler::update() {
    ++g_frameCounter;
    // After 0xFFFFFFFF the increment gives 0, and the counter goes straight on to 1.
    if (g_frameCounter == 0) {
        g_frameCounter = 1;
    }
    // A refused run returns the same error from update, so when a script calls update, the counter
    // has advanced but nothing else happens.
    PResult result = runQueue(m_earlyQueue);
    if (result == ZE_RESULT_NO_ERROR) {
        result = runQueue(m_callQueue);
    }
    if (result == ZE_RESULT_NO_ERROR) {
        result = runScheduled(g_frameCounter);
    }
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    purge();
    for (PAsyncProcessBatch* batch = m_asyncBuffer.m_batches; batch != nullptr; batch = batch->m_nextBatch) {
        result = batch->processAll();
        // The first failing batch ends the step: its headers are not cleared, and the batches
        // after it do not run in this update.
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
        batch->clearHeaders();
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PScheduler::callEntryPoint(PScript* script, void* owner, PClassDescriptor* ownerClass, const char* entryName,
                                   lua_State* context) {
    // Runs a copy on the stack, so the script may remove its own scheduled entry, which is
    // released at once outside a run, without taking away the entry in use.
    PScheduledScript entry{nullptr, script, owner, ownerClass, 0, 0, 0, 0, context};
    for (PScheduledScript* walk = m_scheduled; walk != nullptr; walk = walk->m_next) {
        // Any entry point of the same script and owner will do, as only its context and owner
        // class matter. They replace those passed in, so a scheduled entry with a null context
        // leads to a pooled one even if the caller gave a context.
        if (walk->m_script == script && walk->m_owner == owner) {
            entry = *walk;
            break;
        }
    }
    std::int32_t index = script != nullptr && entryName != nullptr ? findName(script->m_functionNames, entryName) : -1;
    if (index < 0) {
        return ZE_RESULT_OBJECT_NOT_FOUND;
    }
    // The copied index belongs to whichever entry was found, so it is replaced by that of the name
    // asked for.
    entry.m_entryIndex = static_cast<std::uint32_t>(index);
    entry.m_next = nullptr;
    bool skipped = false;
    PResult result = runEntry(&entry, &skipped);
    return skipped ? ZE_RESULT_OBJECT_NOT_FOUND : result;
}

PResult PScheduler::addScriptForScript(const PScript& script, PTypedObject owner, const char* entryName,
                                       std::uint32_t interval) {
    // The null context makes entries added from scripts run in a pooled context, where globals set
    // by one run do not carry over to the next.
    return addScript(const_cast<PScript*>(&script), owner.m_object, owner.m_classDescriptor, entryName, interval,
                     nullptr);
}

PResult PScheduler::removeScriptForScript(const PScript& script, PBase& owner, const char* entryName) {
    // The address of the PBase must equal the m_object given when the script was added, or nothing
    // matches.
    return removeScript(const_cast<PScript*>(&script), &owner, entryName);
}

}  // namespace PScripting
}  // namespace Zizuz
