// The memory file registry ("CacheFileMutex2"), the request queue
// ("CacheFileMutex") and the worker "CacheFileThread". The two mutexes are
// never taken in the order registry-then-requests.
#include "framework/core/file_system.h"

#include <atomic>
#include <cstring>

#include "engine/core/engine_string.h"
#include "engine/core/memory_base.h"
#include "engine/core/profiler.h"
#include "engine/core/sync_handle.h"
#include "engine/core/sync_event.h"
#include "engine/core/system_mutex.h"
#include "engine/core/thread.h"
#include "framework/core/file.h"
#include "framework/core/mem_pool.h"
#include "framework/core/name_hash.h"
#include "framework/core/packed_file.h"
#include "framework/core/text_helpers.h"

namespace {

// While the system runs, the registry list and its reference counts change under m_registryMutex,
// the request list and the states of queued requests under m_requestMutex. The worker uses both
// lists but holds neither mutex while it reads file data.
struct FileSystemState {
    Zizuz::PSystemMutex m_baseMutex;      // "FFileBase"
    Zizuz::PSystemMutex m_requestMutex;   // "CacheFileMutex"
    Zizuz::PSystemMutex m_registryMutex;  // "CacheFileMutex2"
    Zizuz::PSyncEvent m_wake;
    Zizuz::PThread m_worker;
    std::atomic<bool> m_stop{false};
    // Set by initFileSystem once the worker exists and cleared first by termFileSystem. Loads,
    // lookups and requests are refused without it; releases of entries check m_registryAlive
    // instead, so entries can still be given back afterwards.
    std::atomic<bool> m_running{false};
    // The registry outlives termFileSystem while entries held elsewhere stay
    // registered: its mutex (and the pool their bytes may live in) goes with
    // the last of them. Set while the registry mutex exists.
    std::atomic<bool> m_registryAlive{false};
    // Under the registry mutex: termFileSystem left entries registered.
    bool m_registryRetired = false;
    FMemoryFile* m_registryHead = nullptr;
    FFileRequest* m_requestHead = nullptr;
    // Under the request mutex: numbers each request, so the worker completes
    // the very request it took.
    std::uint32_t m_nextSerial = 0;
    FMemPool* m_pool = nullptr;
    std::uint64_t m_poolSize = 0;
};

FileSystemState g_files;

class RegistryLock {
public:
    RegistryLock() { g_files.m_registryMutex.lock(); }
    ~RegistryLock() { g_files.m_registryMutex.unlock(); }
};

class RequestLock {
public:
    RequestLock() { g_files.m_requestMutex.lock(); }
    ~RequestLock() { g_files.m_requestMutex.unlock(); }
};

// link points at the pointer to change, first the head and then each m_next, so an empty list
// needs no case of its own.
template <class T>
void appendAtTail(T*& head, T* element) {
    element->m_next = nullptr;
    T** link = &head;
    while (*link != nullptr) {
        link = &(*link)->m_next;
    }
    *link = element;
}

template <class T>
bool unlinkFrom(T*& head, T* element) {
    for (T** link = &head; *link != nullptr; link = &(*link)->m_next) {
        if (*link == element) {
            *link = element->m_next;
            element->m_next = nullptr;
            return true;
        }
    }
    return false;
}

// Names compare without regard to case. The caller holds the registry mutex, and the entry found
// may be freed as soon as that is unlocked unless a reference was added.
FMemoryFile* findRegisteredLocked(const char* name) {
    for (FMemoryFile* entry = g_files.m_registryHead; entry != nullptr; entry = entry->m_next) {
        if (_stricmp(Zizuz::PString::textOf(entry->m_name), name) == 0) {
            return entry;
        }
    }
    return nullptr;
}

FFileRequest* findRequestBySerialLocked(std::uint32_t serial) {
    for (FFileRequest* request = g_files.m_requestHead; request != nullptr; request = request->m_next) {
        if (request->m_serial == serial) {
            return request;
        }
    }
    return nullptr;
}

FFileRequest* findRequestLocked(std::uint32_t id) {
    for (FFileRequest* request = g_files.m_requestHead; request != nullptr; request = request->m_next) {
        if (request->m_id == id) {
            return request;
        }
    }
    return nullptr;
}

bool findRegisteredLockedByAddress(const FMemoryFile* entry) {
    for (FMemoryFile* current = g_files.m_registryHead; current != nullptr; current = current->m_next) {
        if (current == entry) {
            return true;
        }
    }
    return false;
}

// The entry has to be off the list already. Its bytes go back to where they came from. The
// destructor is called by hand because the entry was built with placement new.
void destroyEntry(FMemoryFile* entry) {
    if (entry->m_fromPool && g_files.m_pool != nullptr) {
        g_files.m_pool->freeMem(entry->m_data);
    } else {
        Zizuz::PMemoryBase::operator delete(entry->m_data);
    }
    Zizuz::PString::release(entry->m_name);
    entry->~FMemoryFile();
    Zizuz::PMemoryBase::operator delete(entry);
}

void destroyPool() {
    if (g_files.m_pool != nullptr) {
        g_files.m_pool->terminate();
        g_files.m_pool->~FMemPool();
        Zizuz::PMemoryBase::operator delete(g_files.m_pool);
        g_files.m_pool = nullptr;
    }
}

// The registry's end: its mutex and the file pool. Runs once nothing can be
// registered or released any more.
void retireRegistry() {
    // The flag falls first, so a release that comes later is turned away before it reaches the
    // destroyed mutex.
    g_files.m_registryAlive.store(false, std::memory_order_release);
    g_files.m_registryMutex.destroy();
    destroyPool();
}

// Whether the registry can be used; a release after its end is a logged no-op.
bool registryUsable(const char* operation) {
    if (g_files.m_registryAlive.load(std::memory_order_acquire)) {
        return true;
    }
    frameworkLog(1, "%s: the file system has ended\n", operation);
    return false;
}

// Under the registry mutex, after an unlink: whether that was the last entry
// of a registry termFileSystem left behind (the caller then retires it).
bool lastOfRetiredRegistryLocked() {
    // Clearing the flag under the lock lets just one release see true, so the registry is ended
    // once.
    if (g_files.m_registryRetired && g_files.m_registryHead == nullptr) {
        g_files.m_registryRetired = false;
        return true;
    }
    return false;
}

// Drops one reference of entry (found under the registry mutex) and frees it
// after unlocking when that was the last.
void dropReference(FMemoryFile* entry) {
    if (entry == nullptr || !registryUsable("FMemoryFile::release")) {
        return;
    }
    bool last = false;
    bool retire = false;
    {
        RegistryLock lock;
        if (!findRegisteredLockedByAddress(entry)) {
            return;
        }
        entry->m_references -= 1;
        if (entry->m_references <= 0) {
            unlinkFrom(g_files.m_registryHead, entry);
            last = true;
            retire = lastOfRetiredRegistryLocked();
        }
    }
    // Freeing and retiring wait until the lock is gone: retireRegistry destroys the mutex that
    // RegistryLock would still have to unlock. The entry goes before the registry, since its bytes
    // may live in the pool that retireRegistry destroys.
    if (last) {
        destroyEntry(entry);
    }
    if (retire) {
        retireRegistry();
    }
}

void freeRequest(FFileRequest* request) {
    Zizuz::PString::release(request->m_path);
    request->~FFileRequest();
    Zizuz::PMemoryBase::operator delete(request);
}

std::uint64_t cacheFileThreadMain(void*) {
    while (!g_files.m_stop.load()) {
        Zizuz::PSyncEvent::wait(g_files.m_wake.m_handle);
        // The event is reset before the queue is scanned. requestAsyncFileLoad appends first and
        // sets the event after, so a request that comes in during the scan is either found by it
        // or wakes the next wait.
        g_files.m_wake.reset();
        if (g_files.m_stop.load()) {
            break;
        }
        Zizuz::PProfiling::PProfileScope* scope = Zizuz::PProfiling::beginProfileScope("CacheFileThread", 1, nullptr, 0, 0);
        for (;;) {
            std::uint32_t serial = 0;
            char* path = nullptr;
            std::int32_t flags = 0;
            {
                RequestLock lock;
                for (FFileRequest* request = g_files.m_requestHead; request != nullptr; request = request->m_next) {
                    if (request->m_state == 1) {
                        serial = request->m_serial;
                        flags = request->m_flags;
                        // The copy is needed because the request can be released and freed while
                        // the file is read without the lock.
                        path = Zizuz::stringDuplicate(Zizuz::PString::textOf(request->m_path));
                        if (path == nullptr) {
                            // No copy of the path: the request fails rather than spinning.
                            request->m_state = -1;
                            continue;
                        }
                        break;
                    }
                }
            }
            if (path == nullptr) {
                break;
            }
            // The load runs with no mutex held, so callers can queue, ask and release during a
            // slow read. The reference it adds belongs to the request that was taken.
            const bool loaded = loadMemoryFile(path, flags, 0) != nullptr;
            bool dropAgain = false;
            {
                RequestLock lock;
                // The request taken, not merely one of its id: a request
                // released meanwhile and asked again is served on its own.
                FFileRequest* request = findRequestBySerialLocked(serial);
                // Example: request 5 is released during its load and the same path is asked again
                // as request 6. Serial 5 is not found, its reference is dropped below, and request
                // 6, still in state 1, is loaded on a later pass.
                if (request != nullptr) {
                    request->m_state = loaded ? 0 : -1;
                    // An auto-release request disappears here, after which getAsyncFileState
                    // answers -2 for it. The loaded entry keeps its reference until
                    // releaseMemoryFile is called or termFileSystem takes it.
                    if (request->m_autoRelease) {
                        unlinkFrom(g_files.m_requestHead, request);
                        freeRequest(request);
                    }
                } else {
                    dropAgain = loaded;
                }
            }
            // Released while pending: nobody will consume the entry.
            if (dropAgain) {
                releaseMemoryFile(path);
            }
            Zizuz::PString::release(path);
        }
        if (scope != nullptr) {
            Zizuz::PProfiling::endProfileScope(scope);
        }
    }
    return 0;
}

}  // namespace

void setFilePoolSize(std::uint64_t size) { g_files.m_poolSize = size; }
FMemPool* getFilePool() { return g_files.m_pool; }
bool isFileSystemRunning() { return g_files.m_running; }

int initFileSystem() {
    if (g_files.m_running) {
        return 0;
    }
    // The mutexes and the event have to exist before the worker starts, because it waits on the
    // event at once and locks the queue when woken.
    int result = g_files.m_baseMutex.create("FFileBase");
    if (result != 0) {
        return result;
    }
    result = g_files.m_wake.initialize(0);
    if (result != 0) {
        return result;
    }
    result = g_files.m_requestMutex.create("CacheFileMutex");
    if (result != 0) {
        return result;
    }
    if (g_files.m_registryAlive.load(std::memory_order_acquire)) {
        // Entries held past the last termFileSystem: the registry goes on.
        RegistryLock lock;
        // The entries left over are part of the running system again, so releasing the last one
        // must no longer end the registry.
        g_files.m_registryRetired = false;
    } else {
        result = g_files.m_registryMutex.create("CacheFileMutex2");
        if (result != 0) {
            return result;
        }
        g_files.m_registryAlive.store(true, std::memory_order_release);
    }
    // termFileSystem leaves the flag set; without this the new worker would leave its loop at
    // once.
    g_files.m_stop = false;
    Zizuz::PThreadCreateParams params(cacheFileThreadMain);
    params.m_stackSize = 0;
    params.m_priority = 2;
    params.m_name = "CacheFileThread";
    result = Zizuz::PThread::create(&g_files.m_worker, params);
    if (result != 0) {
        return result;
    }
    g_files.m_running = true;
    // A pool that stayed alive with held entries is used again, so a new size from setFilePoolSize
    // has no effect until that pool is destroyed. Without a size there is no pool, and file bytes
    // come from the engine heap.
    if (g_files.m_poolSize != 0 && g_files.m_pool == nullptr) {
        auto* pool = new (Zizuz::memAlignedAlloc(sizeof(FMemPool), alignof(FMemPool))) FMemPool();
        if (pool == nullptr) {
            return 13;
        }
        result = pool->initialize(g_files.m_poolSize, false);
        if (result != 0) {
            pool->~FMemPool();
            Zizuz::PMemoryBase::operator delete(pool);
            return result;
        }
        g_files.m_pool = pool;
    }
    return 0;
}

int termFileSystem() {
    if (!g_files.m_running) {
        return 0;
    }
    // Nothing new is found, queued or registered from here on; requests the
    // worker has not reached yet fail at once.
    g_files.m_running = false;
    g_files.m_stop = true;
    g_files.m_wake.set();
    Zizuz::PThread::waitForExit(&g_files.m_worker);
    Zizuz::PThread::join(&g_files.m_worker, nullptr);
    Zizuz::closeSyncHandle(&g_files.m_wake.m_handle);
    // The worker has ended, so it no longer walks this list. Registry references of loaded
    // requests are not dropped here; the pass below takes one from each entry.
    while (g_files.m_requestHead != nullptr) {
        FFileRequest* request = g_files.m_requestHead;
        g_files.m_requestHead = request->m_next;
        freeRequest(request);
    }
    g_files.m_requestMutex.destroy();
    // One reference each: entries still held elsewhere stay registered, and
    // the registry stays usable until the last of them is released.
    std::uint32_t held = 0;
    {
        RegistryLock lock;
        FMemoryFile* entry = g_files.m_registryHead;
        FMemoryFile* freed = nullptr;
        // Example: an entry with one reference falls to 0 and is freed; one that an open FFile
        // also holds goes from 2 to 1, stays and counts as held. next is read first because m_next
        // is reused for the freed list.
        while (entry != nullptr) {
            FMemoryFile* next = entry->m_next;
            entry->m_references -= 1;
            if (entry->m_references <= 0) {
                unlinkFrom(g_files.m_registryHead, entry);
                entry->m_next = freed;
                freed = entry;
            } else {
                ++held;
            }
            entry = next;
        }
        g_files.m_registryRetired = held != 0;
        while (freed != nullptr) {
            FMemoryFile* next = freed->m_next;
            destroyEntry(freed);
            freed = next;
        }
    }
    deleteMountedPackages();
    if (held == 0) {
        retireRegistry();
    } else {
        frameworkLog(1, "termFileSystem(): %u memory files are still held; they are freed when released\n", held);
    }
    g_files.m_baseMutex.destroy();
    return 0;
}

FMemoryFile* loadMemoryFile(const char* path, std::int32_t flags, std::uint32_t alignment) {
    if (path == nullptr || !g_files.m_running.load(std::memory_order_acquire)) {
        return nullptr;
    }
    const char* name = fileNamePart(path);
    {
        // A name already registered gets one more reference and no read: loading "a/x.bin" and
        // then "b/X.BIN" gives the same entry with a count of 2. flags and alignment then play no
        // part.
        RegistryLock lock;
        FMemoryFile* entry = findRegisteredLocked(name);
        if (entry != nullptr) {
            entry->m_references += 1;
            return entry;
        }
    }
    // The registry is unlocked while reading, since opening an FFile takes its mutex itself
    // through acquireMemoryFile.
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    bool fromPool = false;
    if (g_files.m_pool != nullptr) {
        FFile file;
        if (!file.open(path, flags)) {
            return nullptr;
        }
        size = file.m_size;
        // With a pool the file is read straight into pool memory. An empty file counts as a
        // failure with or without a pool, so a registered entry has at least one byte.
        data = size != 0 ? static_cast<std::uint8_t*>(g_files.m_pool->allocMem(size, alignment)) : nullptr;
        if (data == nullptr || file.read(data, size) != size) {
            g_files.m_pool->freeMem(data);
            file.close();
            return nullptr;
        }
        file.close();
        fromPool = true;
    } else {
        size = readWholeFile(path, &data, flags, alignment);
        if (size == 0) {
            return nullptr;
        }
    }
    void* place = Zizuz::memAlignedAlloc(sizeof(FMemoryFile), alignof(FMemoryFile));
    char* ownedName = Zizuz::stringDuplicate(name);
    if (place == nullptr || ownedName == nullptr) {
        Zizuz::PMemoryBase::operator delete(place);
        Zizuz::PMemoryBase::operator delete(ownedName);
        if (fromPool) {
            g_files.m_pool->freeMem(data);
        } else {
            Zizuz::PMemoryBase::operator delete(data);
        }
        return nullptr;
    }
    auto* entry = new (place) FMemoryFile();
    entry->m_name = ownedName;
    entry->m_data = data;
    entry->m_size = size;
    entry->m_fromPool = fromPool;
    entry->m_references = 1;
    FMemoryFile* existing = nullptr;
    {
        RegistryLock lock;
        // Another thread may have registered the same name meanwhile; the first stays.
        existing = findRegisteredLocked(entry->m_name);
        if (existing != nullptr) {
            existing->m_references += 1;
        } else {
            appendAtTail(g_files.m_registryHead, entry);
        }
    }
    if (existing != nullptr) {
        destroyEntry(entry);
        return existing;
    }
    return entry;
}

void FMemoryFile::release() { dropReference(this); }

// Works like FMemoryFile::release but finds the entry by the name part of path. The worker uses it
// because it keeps only the path of what it loaded.
void releaseMemoryFile(const char* path) {
    if (path == nullptr || !registryUsable("releaseMemoryFile")) {
        return;
    }
    FMemoryFile* entry = nullptr;
    bool retire = false;
    {
        RegistryLock lock;
        entry = findRegisteredLocked(fileNamePart(path));
        if (entry == nullptr) {
            return;
        }
        entry->m_references -= 1;
        if (entry->m_references > 0) {
            return;
        }
        unlinkFrom(g_files.m_registryHead, entry);
        retire = lastOfRetiredRegistryLocked();
    }
    destroyEntry(entry);
    if (retire) {
        retireRegistry();
    }
}

// Adds no reference, so the entry can be freed by another thread after the return. Use the result
// as a yes or no, as FFile::fileExists does; acquireMemoryFile is for reading the bytes.
const FMemoryFile* findMemoryFile(const char* name, std::uint32_t* sizeOut) {
    if (!g_files.m_running.load(std::memory_order_acquire)) {
        return nullptr;
    }
    RegistryLock lock;
    const FMemoryFile* entry = findRegisteredLocked(name);
    if (entry != nullptr && sizeOut != nullptr) {
        *sizeOut = entry->m_size;
    }
    return entry;
}

FMemoryFile* acquireMemoryFile(const char* name, std::uint32_t* sizeOut) {
    if (!g_files.m_running.load(std::memory_order_acquire)) {
        return nullptr;
    }
    RegistryLock lock;
    FMemoryFile* entry = findRegisteredLocked(name);
    if (entry != nullptr) {
        // Counted under the same lock as the lookup, so no release can free the entry in between.
        entry->m_references += 1;
        if (sizeOut != nullptr) {
            *sizeOut = entry->m_size;
        }
    }
    return entry;
}

// Returns the id under which the request is asked for and released, or 0 when nothing was queued:
// no path, not running, out of memory, or a request with this id still on the list. A finished
// request blocks its id too until it is released.
std::uint32_t requestAsyncFileLoad(const char* path, std::int32_t flags, bool autoRelease) {
    if (path == nullptr || !g_files.m_running) {
        return 0;
    }
    const std::uint32_t id = nameHashText(path);
    void* place = Zizuz::memAlignedAlloc(sizeof(FFileRequest), alignof(FFileRequest));
    char* ownedPath = Zizuz::stringDuplicate(path);
    if (place == nullptr || ownedPath == nullptr) {
        Zizuz::PMemoryBase::operator delete(place);
        Zizuz::PMemoryBase::operator delete(ownedPath);
        return 0;
    }
    auto* request = new (place) FFileRequest();
    request->m_id = id;
    request->m_path = ownedPath;
    request->m_flags = flags;
    request->m_state = 1;
    request->m_autoRelease = autoRelease;
    {
        // The check and the append under one lock: two callers asking for
        // one path at once never both queue it.
        RequestLock lock;
        if (findRequestLocked(id) != nullptr) {
            request = nullptr;
        } else {
            request->m_serial = ++g_files.m_nextSerial;
            appendAtTail(g_files.m_requestHead, request);
        }
    }
    if (request == nullptr) {
        Zizuz::PString::release(ownedPath);
        static_cast<FFileRequest*>(place)->~FFileRequest();
        Zizuz::PMemoryBase::operator delete(place);
        return 0;
    }
    g_files.m_wake.set();
    return id;
}

// 1 is pending, 0 loaded and -1 failed; -2 means no such request or a system that is not running.
std::int32_t getAsyncFileState(std::uint32_t id) {
    if (!g_files.m_running) {
        return -2;
    }
    RequestLock lock;
    const FFileRequest* request = findRequestLocked(id);
    return request != nullptr ? request->m_state : -2;
}

// The mutex stays locked only when keepLocked is set and the request was found; the caller then
// has to call unlockFileRequests. After a null there is nothing to unlock.
FFileRequest* findFileRequest(std::uint32_t id, bool keepLocked) {
    if (!g_files.m_running) {
        return nullptr;
    }
    g_files.m_requestMutex.lock();
    FFileRequest* request = findRequestLocked(id);
    if (request == nullptr || !keepLocked) {
        g_files.m_requestMutex.unlock();
    }
    return request;
}

void unlockFileRequests() { g_files.m_requestMutex.unlock(); }

void releaseAsyncFileRequest(std::uint32_t id) {
    if (!g_files.m_running) {
        return;
    }
    FFileRequest* request = nullptr;
    {
        RequestLock lock;
        request = findRequestLocked(id);
        if (request == nullptr) {
            return;
        }
        // Requests before registry: the one nesting of the two mutexes.
        if (request->m_state == 0) {
            // Only state 0 owns a registry reference. A pending request is simply taken off the
            // list, and the worker drops what it loaded when it no longer finds the serial.
            releaseMemoryFile(Zizuz::PString::textOf(request->m_path));
        }
        unlinkFrom(g_files.m_requestHead, request);
    }
    freeRequest(request);
}
