// Asynchronous effect loading: requests queued for the thread "EffectLoading",
// which only reads each request's file into the request's own data; the main
// thread then installs the effect, fetches its textures and models by
// asynchronous asset loads and registers them, one step per frame.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/list_element.h"
#include "engine/core/memory_base.h"
#include "engine/core/sync_event.h"
#include "engine/core/system_mutex.h"
#include "engine/core/thread.h"

class KX3EffectData;
class KX3EffectMgr;
struct FAssetLoadRequest;

class EffectLoadRequest : public Zizuz::PMemoryBase, public Zizuz::PSimpleListElement<EffectLoadRequest> {
public:
    // 0 waiting for the thread, 1 file read, 2 asset loads started, 3 asset
    // loads finished, 4 complete.
    static constexpr std::uint32_t kWaiting = 0;
    static constexpr std::uint32_t kFileRead = 1;
    static constexpr std::uint32_t kAssetsStarted = 2;
    static constexpr std::uint32_t kAssetsFinished = 3;
    static constexpr std::uint32_t kComplete = 4;

    EffectLoadRequest(KX3EffectMgr& manager, KX3EffectData** slot, const char* name);
    // Cancels the asset loads still kept and frees what the thread read.
    virtual ~EffectLoadRequest();
    EffectLoadRequest(const EffectLoadRequest&) = delete;
    EffectLoadRequest& operator=(const EffectLoadRequest&) = delete;

    bool isComplete() const { return getState() == kComplete; }
    std::uint32_t getState() const { return m_state.load(); }
    // One step on the main thread.
    void update();
    KX3EffectData** getSlot() const { return m_slot; }
    const char* getName() const { return m_name != nullptr ? m_name : ""; }
    // The manager whose loading thread holds the request.
    KX3EffectMgr& getManager() const { return m_manager; }
    std::uint32_t getPendingLoadCount() const { return m_pending.count(); }

private:
    friend class EffectASyncLoadThread;

    // On the loading thread: the file into the request's own data.
    void readFile();
    void setState(std::uint32_t state) { (void)m_state.exchange(state); }
    void startAssetLoads();
    bool assetLoadsFinished() const;
    void finish();

    KX3EffectMgr& m_manager;
    KX3EffectData** m_slot;
    Zizuz::PArray<FAssetLoadRequest*> m_pending;
    char* m_name = nullptr;
    std::atomic<std::uint32_t> m_state{kWaiting};
    // What the thread read, until the main thread installs it.
    KX3EffectData* m_read = nullptr;
    bool m_readOk = false;
    // The effect installed in the slot, whose assets the later steps load.
    KX3EffectData* m_effect = nullptr;
};

class EffectASyncLoadThread {
public:
    static constexpr std::uint32_t kStackSize = 0x40000;
    static constexpr std::int32_t kPriority = 2;

    EffectASyncLoadThread() = default;
    ~EffectASyncLoadThread() { stop(); }
    EffectASyncLoadThread(const EffectASyncLoadThread&) = delete;
    EffectASyncLoadThread& operator=(const EffectASyncLoadThread&) = delete;

    // The event, both mutexes and the thread; false, with a level-1 line and
    // nothing left running, when one cannot be made.
    bool start(KX3EffectMgr& manager);
    // Ends the thread and closes its event and mutexes.
    void stop();
    bool isRunning() const { return m_threadStarted; }
    Platform::WaitHandle getThreadHandle() const { return m_thread.m_handle; }

    void append(EffectLoadRequest* request);
    // Unlinks the request (level 6 when it is not complete); the owner keeps it.
    void destroyRequest(EffectLoadRequest* request);
    // The request under the update cursor advances one step.
    void updateStep();
    EffectLoadRequest* getHead() const { return m_head; }
    bool isQueued(KX3EffectData** slot, const char* name) const;
    // The first queued request whose slot holds the effect, or null.
    EffectLoadRequest* findRequestHolding(const KX3EffectData* effect) const;
    Zizuz::PSystemMutex& getRequestUpdateMutex() { return m_reqUpdateMutex; }

    // The thread's body.
    void run();

private:
    Zizuz::PThread m_thread;
    bool m_threadStarted = false;
    Zizuz::PSyncEvent m_event;
    bool m_eventCreated = false;
    Zizuz::PSystemMutex m_loadMutex;
    Zizuz::PSystemMutex m_reqUpdateMutex;
    EffectLoadRequest* m_head = nullptr;
    EffectLoadRequest* m_cursor = nullptr;
    std::atomic<bool> m_running{false};
    KX3EffectMgr* m_manager = nullptr;
};
