// The script scheduler: runs script entry points for engine objects every n
// frames with the periodic load spread over 256 frame phases, once for
// queued event calls, and on demand; keeps pooled script contexts and the
// ring buffer of event data.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/memory_base.h"
#include "engine/core/result.h"
#include "engine/core/scripting/async_process.h"
#include "engine/core/scripting/pooled_context.h"

struct lua_State;

namespace Zizuz {

class PTypedObject;

namespace PScripting {

class PScript;

// One entry point registered for an owner ("PScheduledScript").
// Whom a queued call runs for: the object and the class its entry points see.
// Kept to these two, so that the scheduler needs no library above the core.
struct PScriptCallOwner {
    void* m_object;
    PClassDescriptor* m_class;
};

struct PScheduledScript {
    static constexpr std::uint32_t kReleased = 0xFFFFFFFF;

    PScheduledScript* m_next;
    PScript* m_script;
    // The owner's base pointer and class.
    void* m_owner;
    PClassDescriptor* m_ownerClass;
    // Index into the script's function names; kReleased once released.
    std::uint32_t m_entryIndex;
    // Every this many frames; 0 never (one-shot and disabled entries).
    std::uint16_t m_interval;
    std::uint16_t m_phase;
    std::uint32_t m_removalPending;
    // The owner's own context, or null to run in a pooled one.
    lua_State* m_context;
};
static_assert(sizeof(PScheduledScript) == 56, "the scheduler's entry record");

class PScheduler : public PBase, public PMemoryBase {
    ZIZUZ_REFLECTED_CLASS();

    static constexpr std::uint32_t kPhaseCount = 256;
    static constexpr std::uint32_t kEntriesPerChunk = 100;

    PScheduler();
    PScheduler(const PScheduler&) = delete;
    PScheduler& operator=(const PScheduler&) = delete;

    // Runs and releases every entry of the list; 23 while another run is in progress.
    virtual PResult runQueue(PScheduledScript*& list);
    // Runs the periodic entries due at the frame; 23 while another run is in progress.
    virtual PResult runScheduled(std::uint32_t frame);
    // Terminates, then releases what terminate leaves.
    virtual ~PScheduler();
    // Releases every entry, the ring's storage and the pooled contexts.
    virtual void terminate();
    // Runs the named entry point now for the owner: in the context of the
    // owner's scheduled entry of that script, else in the one given, else in a
    // pooled context. 19 when the script lacks the name or no pooled context
    // is free; otherwise the run's result.
    virtual PResult callEntryPoint(PScript* script, void* owner, PClassDescriptor* ownerClass, const char* entryName,
                                   lua_State* context);

    // The per-frame step: the frame counter advances, the queues run, the due
    // periodic entries run, removed entries go and the registered batches run.
    PResult update();
    // A periodic entry on the least-loaded phase for its interval (below 2
    // counts as 1). 1 for a null name; 19 when the script lacks the name; 13
    // when no entry can be had.
    PResult addScript(PScript* script, void* owner, PClassDescriptor* ownerClass, const char* entryName,
                      std::uint32_t interval, lua_State* context);
    // A one-shot call at the front of the call queue; 19 and 13 as addScript.
    PResult queueEventCall(PScript* script, void* owner, PClassDescriptor* ownerClass, const char* entryName,
                           lua_State* context);
    // The same for an owner given as one record (a component fills it with
    // itself and its own class: scriptCallOwnerOf).
    PResult queueCall(PScript* script, const PScriptCallOwner& owner, const char* entryName, lua_State* context);
    // Every scheduled entry of script and owner with that entry point (any for
    // an empty or null name): unlinked, or only marked during a run. 19 when
    // none matched.
    PResult removeScript(PScript* script, void* owner, const char* entryName);
    // The new interval for every matching scheduled entry; the phase stays. 19
    // when none matched.
    PResult setExecutionInterval(PScript* script, void* owner, const char* entryName, std::uint32_t interval);
    // A matching scheduled entry that is not pending removal exists.
    bool isScriptScheduled(PScript* script, void* owner, const char* entryName);
    // For a context about to be closed: every queued call in it is dropped
    // and every scheduled entry in it removed as removeScript does, so that no
    // call runs in it again. Safe during a run and for an unknown context; a
    // null context (the pooled ones) is left alone.
    void forgetContext(lua_State* context);
    // For an owner about to be destroyed: its queued calls are dropped and its
    // scheduled entries removed in the same way, so that none runs with a
    // freed owner. Null is left alone.
    void forgetOwner(void* owner);
    // Forgets the context, then closes it: at once, or, while a script runs
    // (perhaps in this very context), when the outermost run ends. A null
    // context is left alone.
    void closeContext(lua_State* context);

    // What the code that sets up a scheduler supplies: pooled contexts for
    // entries without a context of their own (count more, each in a block of
    // blockSize bytes; 13 or 5 from the first that cannot be made, those made
    // before stay), and the ring storage of event data (22 when present).
    PResult addPooledContexts(std::uint32_t count, std::uint32_t blockSize);
    PResult createAsyncStorage(std::uint32_t capacity);
    std::uint32_t getPooledContextCount() const { return m_pooledContextCount; }
    std::uint32_t getPooledContextsInUse() const { return m_pooledContextsInUse; }
    PAsyncProcessBuffer* getAsyncProcessBuffer() { return &m_asyncBuffer; }
    std::uint16_t getPhaseLoad(std::uint32_t phase) const { return m_loadTable[phase % kPhaseCount]; }

    // The next free pooled context, restored to its image, or null; given
    // back in the order taken.
    PPooledScriptContext* takePooledContext();
    void giveBackPooledContext(PPooledScriptContext* pooled);

    // The scheduler that runs its queues or its list, else null.
    static PScheduler* GetCurrentScheduler();
    // The script of the entry that runs, else null.
    static PScript* GetCurrentScript();
    // The frame counter all schedulers advance; it skips 0 when it wraps.
    static std::uint32_t getFrameCounter();
    // Resumes counting from a value (a restored session, tests of the wrap).
    static void setFrameCounter(std::uint32_t value);

    // Script forms of addScript and removeScript, with no context of their own.
    PResult addScriptForScript(const PScript& script, PTypedObject owner, const char* entryName,
                               std::uint32_t interval);
    PResult removeScriptForScript(const PScript& script, PBase& owner, const char* entryName);

private:
    PScheduledScript* newEntry(PScript* script, void* owner, PClassDescriptor* ownerClass, std::uint32_t entryIndex,
                               lua_State* context);
    void releaseEntry(PScheduledScript* entry);
    void releaseList(PScheduledScript*& list);
    void purge();
    // Drops the queued calls and removes the scheduled entries that match.
    template <class Matches>
    void forgetEntries(Matches matches);
    // Unlinks and releases the scheduled entry at link, or only marks it while
    // a run walks the list; link then points at what to look at next.
    void removeScheduledAt(PScheduledScript**& link);
    void changeLoad(std::uint32_t phase, std::uint32_t interval, int delta);
    // Runs one entry in its context or a pooled one; skipped is set when it
    // needed a pooled context and none was free.
    PResult runEntry(PScheduledScript* entry, bool* skipped);
    bool matches(const PScheduledScript* entry, PScript* script, void* owner, const char* entryName) const;

public:
    PFixedBlockAllocator m_entryAllocator;
    // One-shot entries run first by update; nothing adds to it here.
    PScheduledScript* m_earlyQueue = nullptr;
    PScheduledScript* m_callQueue = nullptr;
    PScheduledScript* m_scheduled = nullptr;
    PPooledScriptContext* m_pooledContexts = nullptr;
    std::uint32_t m_pooledContextCount = 0;
    std::uint32_t m_pooledContextsInUse = 0;
    PAsyncProcessBuffer m_asyncBuffer;
    std::uint16_t m_loadTable[kPhaseCount] = {};
};

}  // namespace PScripting
}  // namespace Zizuz
