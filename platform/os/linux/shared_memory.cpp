// Shared memory on POSIX shared-memory objects; the shared lock is a
// process-shared robust pthread mutex inside its own block.
// Implements: create/open/map, robust locking, announcements by process id.
// Does not: grow blocks, or wait with a time-out.
#include "platform/os/shared_memory.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace Platform {
namespace {

std::string objectName(const char* name) {
    std::string full = "/korvane.";
    const char* scope = std::getenv("KORVANE_OBJECT_NAMESPACE");
    if (scope != nullptr && *scope != '\0') {
        full += scope;
        full += '.';
    }
    for (const char* cursor = name; *cursor != '\0'; ++cursor) {
        full += *cursor == '/' ? '_' : *cursor;
    }
    return full;
}

struct LockBlock {
    std::atomic<std::uint32_t> m_ready;
    pthread_mutex_t m_mutex;
};

struct AnnouncementBlock {
    std::atomic<std::int32_t> m_processId;
};

bool waitReady(LockBlock* block) {
    // The creator finishes initialising within moments; a bounded wait.
    for (int tries = 0; tries < 2000; ++tries) {
        if (block->m_ready.load(std::memory_order_acquire) == 1) {
            return true;
        }
        usleep(500);
    }
    return false;
}

}  // namespace

bool openSharedMemory(const char* name, std::size_t size, SharedMemory* memory) {
    *memory = SharedMemory{};
    if (name == nullptr || size == 0) {
        return false;
    }
    const std::string full = objectName(name);
    bool created = true;
    int fd = shm_open(full.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        fd = shm_open(full.c_str(), O_RDWR, 0600);
    }
    if (fd < 0) {
        return false;
    }
    if (created) {
        if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
            close(fd);
            shm_unlink(full.c_str());
            return false;
        }
    } else {
        // A block another process is still sizing is at least waited for briefly.
        struct stat info {};
        for (int tries = 0; tries < 2000 && fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) < size;
             ++tries) {
            usleep(500);
        }
        if (fstat(fd, &info) != 0 || static_cast<std::size_t>(info.st_size) < size) {
            close(fd);
            return false;
        }
    }
    void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (view == MAP_FAILED) {
        return false;
    }
    memory->m_view = view;
    memory->m_size = size;
    memory->m_created = created;
    return true;
}

void closeSharedMemory(SharedMemory* memory) {
    if (memory->m_view != nullptr) {
        munmap(memory->m_view, memory->m_size);
    }
    *memory = SharedMemory{};
}

void unlinkSharedMemory(const char* name) { shm_unlink(objectName(name).c_str()); }

bool openSharedLock(const char* name, SharedLock* lock) {
    if (!openSharedMemory(name, sizeof(LockBlock), &lock->m_memory)) {
        return false;
    }
    auto* block = static_cast<LockBlock*>(lock->m_memory.m_view);
    if (lock->m_memory.m_created) {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        pthread_mutexattr_setpshared(&attributes, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&attributes, PTHREAD_MUTEX_ROBUST);
        const int made = pthread_mutex_init(&block->m_mutex, &attributes);
        pthread_mutexattr_destroy(&attributes);
        if (made != 0) {
            closeSharedMemory(&lock->m_memory);
            return false;
        }
        block->m_ready.store(1, std::memory_order_release);
        return true;
    }
    if (!waitReady(block)) {
        closeSharedMemory(&lock->m_memory);
        return false;
    }
    return true;
}

void closeSharedLock(SharedLock* lock) { closeSharedMemory(&lock->m_memory); }

bool lockShared(SharedLock* lock, bool* ownerDied) {
    if (ownerDied != nullptr) {
        *ownerDied = false;
    }
    if (lock->m_memory.m_view == nullptr) {
        return false;
    }
    auto* block = static_cast<LockBlock*>(lock->m_memory.m_view);
    const int result = pthread_mutex_lock(&block->m_mutex);
    if (result == EOWNERDEAD) {
        pthread_mutex_consistent(&block->m_mutex);
        if (ownerDied != nullptr) {
            *ownerDied = true;
        }
        return true;
    }
    return result == 0;
}

void unlockShared(SharedLock* lock) {
    if (lock->m_memory.m_view != nullptr) {
        pthread_mutex_unlock(&static_cast<LockBlock*>(lock->m_memory.m_view)->m_mutex);
    }
}

bool announceProcess(const char* name) {
    SharedMemory memory;
    if (!openSharedMemory(name, sizeof(AnnouncementBlock), &memory)) {
        return false;
    }
    static_cast<AnnouncementBlock*>(memory.m_view)->m_processId.store(static_cast<std::int32_t>(getpid()));
    closeSharedMemory(&memory);
    return true;
}

void withdrawAnnouncement(const char* name) {
    SharedMemory memory;
    if (!openSharedMemory(name, sizeof(AnnouncementBlock), &memory)) {
        return;
    }
    auto* block = static_cast<AnnouncementBlock*>(memory.m_view);
    std::int32_t self = static_cast<std::int32_t>(getpid());
    block->m_processId.compare_exchange_strong(self, 0);
    closeSharedMemory(&memory);
}

bool isProcessAnnounced(const char* name) {
    const std::string full = objectName(name);
    const int fd = shm_open(full.c_str(), O_RDONLY, 0600);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool running = false;
    if (fstat(fd, &info) == 0 && static_cast<std::size_t>(info.st_size) >= sizeof(AnnouncementBlock)) {
        void* view = mmap(nullptr, sizeof(AnnouncementBlock), PROT_READ, MAP_SHARED, fd, 0);
        if (view != MAP_FAILED) {
            const std::int32_t processId = static_cast<AnnouncementBlock*>(view)->m_processId.load();
            // A process that ended leaves its id behind: ask whether it still runs.
            running = processId > 0 && (kill(processId, 0) == 0 || errno == EPERM);
            munmap(view, sizeof(AnnouncementBlock));
        }
    }
    close(fd);
    return running;
}

}  // namespace Platform
