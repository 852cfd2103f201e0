/*
 * Loads effects in the background, splitting each load between a loading thread and the main
 * thread. requestLoad queues a request; run reads its file into data the request owns; updateStep,
 * one request per call, then installs that data in the slot, starts the asset loads, waits for
 * them and registers the results. The atomic state says which side may act: run touches only
 * kWaiting requests, and update does nothing until the state is kFileRead. The load mutex guards
 * the links, and the request mutex is held across a file read so that destroyRequest has to wait
 * for it.
 */
#include "game/camera_effects/effect_async_load.h"

#include <cstring>

#include "framework/core/asset_loader.h"
#include "framework/core/text_helpers.h"
#include "game/camera_effects/kx3_effect_mgr.h"

namespace {

// Both in the order every taker uses: the request mutex, then the list's.
class MutexHold {
public:
    explicit MutexHold(Zizuz::PSystemMutex& mutex) : m_mutex(mutex) { (void)m_mutex.lock(); }
    ~MutexHold() { (void)m_mutex.unlock(); }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    Zizuz::PSystemMutex& m_mutex;
};

}  // namespace

// The name is copied, so the caller's string may go away, but the slot is kept by address and
// written later from startAssetLoads, so it must outlive the request's updates.
EffectLoadRequest::EffectLoadRequest(KX3EffectMgr& manager, KX3EffectData** slot, const char* name)
    : m_manager(manager), m_slot(slot) {
    const std::size_t length = std::strlen(name) + 1;
    m_name = static_cast<char*>(Zizuz::PMemoryBase::operator new(length));
    // If the allocation fails, m_name stays null and getName gives an empty string instead.
    if (m_name != nullptr) {
        std::memcpy(m_name, name, length);
    }
}

// Does not unlink the request from the thread's list; destroyRequest has to do that first. An
// installed m_effect is not freed here, because it is no longer the request's own.
EffectLoadRequest::~EffectLoadRequest() {
    FAssetLoader* loader = m_manager.getAssetLoader();
    for (FAssetLoadRequest* pending : m_pending) {
        if (pending != nullptr && loader != nullptr) {
            loader->cancelAsyncLoad(pending, false);
        }
    }
    m_pending.reset();
    // Still set only when the file was read but startAssetLoads never ran; that step hands the
    // data over or deletes it.
    delete m_read;
    Zizuz::PMemoryBase::operator delete(m_name);
}

void EffectLoadRequest::readFile() {
    // Only the file: the tables, meshes, textures and the owner's slot are
    // the main thread's, which installs what was read in the next step.
    char path[260];
    m_manager.makeEffectPath(path, sizeof path, getName());
    // m_read and m_readOk are plain fields. They may be used by the main thread only because run
    // stores kFileRead after this returns, and that atomic store publishes them.
    m_read = new KX3EffectData();
    m_readOk = m_read != nullptr && m_manager.loadEffectData(*m_read, path, false);
}

void EffectLoadRequest::update() {
    // One state per call. kWaiting and kComplete fall to the default, so calling this early or
    // once too often does nothing.
    switch (getState()) {
    case kFileRead:
        startAssetLoads();
        break;
    case kAssetsStarted:
        if (assetLoadsFinished()) {
            setState(kAssetsFinished);
        }
        break;
    case kAssetsFinished:
        finish();
        break;
    default:
        break;
    }
}

void EffectLoadRequest::startAssetLoads() {
    KX3EffectMgr& manager = m_manager;
    // The old effect is released and the slot emptied first, so each failing branch below leaves
    // the owner with a null slot.
    if (*m_slot != nullptr) {
        manager.releaseEffectFile(*m_slot, true);
        *m_slot = nullptr;
    }
    char path[260];
    manager.makeEffectPath(path, sizeof path, getName());
    manager.m_loadStarted = true;
    const char* effectName = KX3EffectMgr::effectNameOf(path);
    std::int32_t tableSlot = -1;
    // A name of exactly kEffectNameLength characters still passes. The order of the branches
    // matters: an already loaded effect is used even if this request's own read failed.
    if (std::strlen(effectName) > KX3EffectMgr::kEffectNameLength) {
        frameworkLog(6, "Effect file name is too long!  \"%s\"\n", getName());
    } else if (KX3EffectData* loaded = manager.findLoadedEffect(effectName)) {
        // Loaded meanwhile with everything it needs: only a reference.
        *m_slot = loaded;
        ++loaded->refCount;
    } else if (m_readOk && (tableSlot = manager.freeLoadedSlot()) < 0) {
        // No table entry is free: the slot stays null and the data read is deleted below.
        frameworkLog(1, "エフェクト読込みワークが足りません\n");
    } else if (m_readOk) {
        manager.installEffect(m_slot, m_read, tableSlot, effectName);
        // Ownership passes from the request to the installed effect. m_read must be cleared, or
        // the delete below would free data the slot now points to.
        m_effect = m_read;
        m_read = nullptr;
        manager.registerMeshes(*m_effect);
    }
    // Frees the data in the branches that did not install it; after an install the pointer is
    // already null.
    delete m_read;
    m_read = nullptr;
    if (m_effect == nullptr) {
        // Nothing of its own to fetch: a file that could not be read, or an
        // effect that already had its assets.
        setState(kComplete);
        return;
    }
    FAssetLoader* loader = manager.getAssetLoader();
    if (loader != nullptr) {
        for (const EffectTextureRef& texture : m_effect->textures) {
            // The name field may fill all its 16 bytes without a terminator, so the zeroed 17-byte
            // copy always ends in one.
            char name[sizeof texture.name + 1] = {};
            std::memcpy(name, texture.name, sizeof texture.name);
            if (name[0] == '\0' || KX3EffectMgr::isSpecialTextureName(name) || manager.findTextureIndex(name) >= 0) {
                continue;
            }
            if (FAssetLoadRequest* pending = loader->loadAsync(name, nullptr, true)) {
                (void)m_pending.pushBack(pending);
            }
        }
        for (const EffectNode* node : m_effect->nodes) {
            // Model names under three characters count as no model. strnlen keeps the scan inside
            // the field when it has no terminator.
            if (node == nullptr || strnlen(node->modelName, sizeof node->modelName) < 3) {
                continue;
            }
            char name[sizeof node->modelName + 1] = {};
            std::memcpy(name, node->modelName, sizeof node->modelName);
            if (FAssetLoadRequest* pending = loader->loadAsync(name, nullptr, true)) {
                (void)m_pending.pushBack(pending);
            }
        }
    }
    // Also reached with no loader or nothing to fetch: m_pending is then empty and the next update
    // finds the loads finished.
    setState(kAssetsStarted);
}

bool EffectLoadRequest::assetLoadsFinished() const {
    for (const FAssetLoadRequest* pending : m_pending) {
        if (pending != nullptr && !pending->m_done) {
            return false;
        }
    }
    return true;
}

// Goes through all textures again, including those startAssetLoads skipped. The pending loads stay
// in m_pending until the destructor.
void EffectLoadRequest::finish() {
    if (m_effect != nullptr) {
        for (const EffectTextureRef& texture : m_effect->textures) {
            char name[sizeof texture.name + 1] = {};
            std::memcpy(name, texture.name, sizeof texture.name);
            (void)m_manager.loadTexture(name, m_effect->name);
        }
        m_manager.acquireModels(*m_effect);
        m_manager.loadSubEffects(*m_effect);
    }
    setState(kComplete);
}

bool EffectASyncLoadThread::start(KX3EffectMgr& manager) {
    stop();
    m_manager = &manager;
    m_eventCreated = m_event.initialize(0) == Zizuz::ZE_RESULT_NO_ERROR;
    if (m_eventCreated) {
        (void)m_event.reset();
    }
    // The second mutex is not attempted when the first fails, so stop checks each handle by
    // itself.
    const bool mutexes = m_loadMutex.create("EffectLoadMutex") == Zizuz::ZE_RESULT_NO_ERROR &&
                         m_reqUpdateMutex.create("EffectReqUpdateMutex") == Zizuz::ZE_RESULT_NO_ERROR;
    // Set before the thread exists, as run would otherwise see false and return at once.
    m_running = true;
    if (m_eventCreated && mutexes) {
        Zizuz::PThreadCreateParams params(&KX3EffectMgr::loadingThreadMain);
        params.m_stackSize = kStackSize;
        params.m_priority = kPriority;
        // loadingThreadMain casts this pointer back, so the object must stay in place until stop
        // has waited for the thread.
        params.m_userData = this;
        params.m_name = "EffectLoading";
        m_threadStarted = Zizuz::PThread::create(&m_thread, params) == Zizuz::ZE_RESULT_NO_ERROR;
    }
    if (!m_threadStarted) {
        // Requests would never be read: effects load at once instead.
        frameworkLog(1, "KX3EffectMgr: the effect loading thread could not be started\n");
        stop();
        return false;
    }
    return true;
}

// The flag is cleared before the event is set, so the woken thread sees it and leaves. The handles
// are closed only after the wait, since run uses them to its end; a read in progress is finished
// first.
void EffectASyncLoadThread::stop() {
    m_running = false;
    if (m_threadStarted) {
        (void)m_event.set();
        (void)Zizuz::PThread::waitForExit(&m_thread);
        m_threadStarted = false;
    }
    if (m_eventCreated || m_event.m_handle != nullptr) {
        (void)Platform::closeHandle(m_event.m_handle);
        // Cleared so that a second stop, such as the destructor's after a failed start, does not
        // close the handle twice.
        m_event.m_handle = nullptr;
        m_eventCreated = false;
    }
    for (Zizuz::PSystemMutex* mutex : {&m_loadMutex, &m_reqUpdateMutex}) {
        if (mutex->m_handle != nullptr) {
            (void)mutex->destroy();
        }
    }
    // The owners keep their requests; the list is gone with the thread.
    m_head = nullptr;
    m_cursor = nullptr;
}

// Requests are added at the tail, so the thread reads files in the order they were asked for.
// Walking the links by address makes an empty list no special case.
void EffectASyncLoadThread::append(EffectLoadRequest* request) {
    {
        MutexHold list(m_loadMutex);
        request->m_next = nullptr;
        EffectLoadRequest** link = &m_head;
        while (*link != nullptr) {
            link = &(*link)->m_next;
        }
        *link = request;
    }
    (void)m_event.set();
}

void EffectASyncLoadThread::destroyRequest(EffectLoadRequest* request) {
    // Without a thread there is nothing to unlink: stop has emptied the list and destroyed the
    // mutexes.
    if (request == nullptr || !m_threadStarted) {
        return;
    }
    // The request mutex first: the thread holds it while it reads a
    // request's file, so the request is never unlinked under the read.
    MutexHold update(m_reqUpdateMutex);
    MutexHold list(m_loadMutex);
    // Only logged; an unfinished request is unlinked all the same.
    if (request->getState() != EffectLoadRequest::kComplete) {
        frameworkLog(6, "EffectASyncLoadThread::destroyRequest: request is not complete\n");
    }
    // Moves the update cursor off the request, which the owner may free as soon as this returns.
    if (m_cursor == request) {
        m_cursor = request->m_next;
    }
    for (EffectLoadRequest** link = &m_head; *link != nullptr; link = &(*link)->m_next) {
        if (*link == request) {
            *link = request->m_next;
            break;
        }
    }
    request->m_next = nullptr;
}

void EffectASyncLoadThread::updateStep() {
    if (m_head == nullptr) {
        return;
    }
    // The cursor goes round the list. With A, B and C queued, three calls step A, B and C, and the
    // fourth starts at A again. Complete requests stay in the round until their owner removes
    // them.
    if (m_cursor == nullptr) {
        m_cursor = m_head;
    }
    EffectLoadRequest* request = m_cursor;
    // The step may release effects and so unlink requests: move on first.
    m_cursor = request->m_next;
    request->update();
    if (m_head != nullptr) {
        (void)m_event.set();
    }
}

bool EffectASyncLoadThread::isQueued(KX3EffectData** slot, const char* name) const {
    // Either match is enough, so a second slot asking for a queued name is refused too, even when
    // that request is complete but still linked.
    for (const EffectLoadRequest* request = m_head; request != nullptr; request = request->m_next) {
        if (request->m_slot == slot || std::strcmp(request->getName(), name) == 0) {
            return true;
        }
    }
    return false;
}

EffectLoadRequest* EffectASyncLoadThread::findRequestHolding(const KX3EffectData* effect) const {
    for (EffectLoadRequest* request = m_head; request != nullptr; request = request->m_next) {
        // A null effect would match the first request whose slot is still empty.
        if (request->m_slot != nullptr && *request->m_slot == effect) {
            return request;
        }
    }
    return nullptr;
}

void EffectASyncLoadThread::run() {
    while (m_running) {
        (void)Zizuz::PSyncEvent::wait(m_event.m_handle);
        if (!m_running) {
            break;
        }
        EffectLoadRequest* request = nullptr;
        {
            // The event is reset under the list mutex, and append sets it after linking under the
            // same mutex, so a request added just after this check still wakes the thread.
            MutexHold list(m_loadMutex);
            request = m_head;
            if (request == nullptr) {
                (void)m_event.reset();
            }
        }
        while (request != nullptr && m_running) {
            // Taken anew for each request, so destroyRequest waits for one file read at most and
            // not for a whole pass.
            MutexHold update(m_reqUpdateMutex);
            bool linked = false;
            {
                MutexHold list(m_loadMutex);
                // Compares addresses only; the request may have been freed, so it must not be read
                // until it is found in the list.
                for (const EffectLoadRequest* r = m_head; r != nullptr && !linked; r = r->m_next) {
                    linked = r == request;
                }
            }
            // Unlinked since its link was read: the next pass starts anew.
            if (!linked) {
                break;
            }
            // Requests past kWaiting were read on an earlier pass and are stepped over.
            if (request->getState() == EffectLoadRequest::kWaiting) {
                request->readFile();
                request->setState(EffectLoadRequest::kFileRead);
            }
            // The request mutex is still held here, so destroyRequest cannot clear m_next before
            // it is read.
            MutexHold list(m_loadMutex);
            request = request->m_next;
        }
        Zizuz::sleep(1);
    }
}

std::uint64_t KX3EffectMgr::loadingThreadMain(void* thread) {
    static_cast<EffectASyncLoadThread*>(thread)->run();
    return 0;
}

// Null means no request was queued: a null argument, no running thread, or a slot or name already
// in the list. Otherwise the caller owns the request and must call destroyRequest before deleting
// it.
EffectLoadRequest* KX3EffectMgr::requestLoad(KX3EffectData** slot, const char* name) {
    if (slot == nullptr || name == nullptr || !m_loadThread.isRunning() || m_loadThread.isQueued(slot, name)) {
        return nullptr;
    }
    auto* request = new EffectLoadRequest(*this, slot, name);
    m_loadThread.append(request);
    return request;
}

void KX3EffectMgr::destroyRequest(EffectLoadRequest* request) { m_loadThread.destroyRequest(request); }

void KX3EffectMgr::updateLoadRequests() { m_loadThread.updateStep(); }
