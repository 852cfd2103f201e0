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

struct FileSystemState {
    Zizuz::PSystemMutex m_baseMutex;      // "FFileBase"
    Zizuz::PSystemMutex m_requestMutex;   // "CacheFileMutex"
    Zizuz::PSystemMutex m_registryMutex;  // "CacheFileMutex2"
    Zizuz::PSyncEvent m_wake;
    Zizuz::PThread m_worker;
    std::atomic<bool> m_stop{false};
    bool m_running = false;
    FMemoryFile* m_registryHead = nullptr;
    FFileRequest* m_requestHead = nullptr;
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

FMemoryFile* findRegisteredLocked(const char* name) {
    for (FMemoryFile* entry = g_files.m_registryHead; entry != nullptr; entry = entry->m_next) {
        if (_stricmp(Zizuz::PString::textOf(entry->m_name), name) == 0) {
            return entry;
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

// Drops one reference of entry (found under the registry mutex) and frees it
// after unlocking when that was the last.
void dropReference(FMemoryFile* entry) {
    bool last = false;
    {
        RegistryLock lock;
        if (entry == nullptr || !findRegisteredLockedByAddress(entry)) {
            return;
        }
        entry->m_references -= 1;
        if (entry->m_references <= 0) {
            unlinkFrom(g_files.m_registryHead, entry);
            last = true;
        }
    }
    if (last) {
        destroyEntry(entry);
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
        g_files.m_wake.reset();
        if (g_files.m_stop.load()) {
            break;
        }
        Zizuz::PProfiling::PProfileScope* scope = Zizuz::PProfiling::beginProfileScope("CacheFileThread", 1, nullptr, 0, 0);
        for (;;) {
            std::uint32_t id = 0;
            char* path = nullptr;
            std::int32_t flags = 0;
            {
                RequestLock lock;
                for (FFileRequest* request = g_files.m_requestHead; request != nullptr; request = request->m_next) {
                    if (request->m_state == 1) {
                        id = request->m_id;
                        flags = request->m_flags;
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
            const bool loaded = loadMemoryFile(path, flags, 0) != nullptr;
            bool dropAgain = false;
            {
                RequestLock lock;
                FFileRequest* request = findRequestLocked(id);
                if (request != nullptr) {
                    request->m_state = loaded ? 0 : -1;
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
    result = g_files.m_registryMutex.create("CacheFileMutex2");
    if (result != 0) {
        return result;
    }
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
    if (g_files.m_poolSize != 0) {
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
    g_files.m_stop = true;
    g_files.m_wake.set();
    Zizuz::PThread::waitForExit(&g_files.m_worker);
    Zizuz::PThread::join(&g_files.m_worker, nullptr);
    Zizuz::closeSyncHandle(&g_files.m_wake.m_handle);
    while (g_files.m_requestHead != nullptr) {
        FFileRequest* request = g_files.m_requestHead;
        g_files.m_requestHead = request->m_next;
        freeRequest(request);
    }
    // One reference each: entries still held elsewhere stay registered.
    FMemoryFile* entry = g_files.m_registryHead;
    while (entry != nullptr) {
        FMemoryFile* next = entry->m_next;
        dropReference(entry);
        entry = next;
    }
    g_files.m_requestMutex.destroy();
    g_files.m_registryMutex.destroy();
    deleteMountedPackages();
    g_files.m_baseMutex.destroy();
    if (g_files.m_pool != nullptr) {
        g_files.m_pool->terminate();
        g_files.m_pool->~FMemPool();
        Zizuz::PMemoryBase::operator delete(g_files.m_pool);
        g_files.m_pool = nullptr;
    }
    g_files.m_running = false;
    return 0;
}

FMemoryFile* loadMemoryFile(const char* path, std::int32_t flags, std::uint32_t alignment) {
    if (path == nullptr) {
        return nullptr;
    }
    const char* name = fileNamePart(path);
    {
        RegistryLock lock;
        FMemoryFile* entry = findRegisteredLocked(name);
        if (entry != nullptr) {
            entry->m_references += 1;
            return entry;
        }
    }
    std::uint8_t* data = nullptr;
    std::uint32_t size = 0;
    bool fromPool = false;
    if (g_files.m_pool != nullptr) {
        FFile file;
        if (!file.open(path, flags)) {
            return nullptr;
        }
        size = file.m_size;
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

void releaseMemoryFile(const char* path) {
    if (path == nullptr) {
        return;
    }
    FMemoryFile* entry = nullptr;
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
    }
    destroyEntry(entry);
}

const FMemoryFile* findMemoryFile(const char* name, std::uint32_t* sizeOut) {
    if (!g_files.m_running) {
        return nullptr;
    }
    RegistryLock lock;
    const FMemoryFile* entry = findRegisteredLocked(name);
    if (entry != nullptr && sizeOut != nullptr) {
        *sizeOut = entry->m_size;
    }
    return entry;
}

std::uint32_t requestAsyncFileLoad(const char* path, std::int32_t flags, bool autoRelease) {
    if (path == nullptr || !g_files.m_running) {
        return 0;
    }
    const std::uint32_t id = nameHashText(path);
    {
        RequestLock lock;
        if (findRequestLocked(id) != nullptr) {
            return 0;
        }
    }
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
        RequestLock lock;
        appendAtTail(g_files.m_requestHead, request);
    }
    g_files.m_wake.set();
    return id;
}

std::int32_t getAsyncFileState(std::uint32_t id) {
    if (!g_files.m_running) {
        return -2;
    }
    RequestLock lock;
    const FFileRequest* request = findRequestLocked(id);
    return request != nullptr ? request->m_state : -2;
}

FFileRequest* findFileRequest(std::uint32_t id, bool keepLocked) {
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
            releaseMemoryFile(Zizuz::PString::textOf(request->m_path));
        }
        unlinkFrom(g_files.m_requestHead, request);
    }
    freeRequest(request);
}
