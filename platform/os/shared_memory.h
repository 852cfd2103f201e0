// Named blocks of memory shared between processes, a lock inside such a block
// that survives the death of its holder, and process announcements: how a
// helper program (the debug console) tells others that it runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

struct SharedMemory {
    void* m_view = nullptr;
    std::size_t m_size = 0;
    // True when this call made the block (its bytes are then zero).
    bool m_created = false;
};

// Creates or opens the block of that name and maps all of it read-write.
// Names are scoped by $KORVANE_OBJECT_NAMESPACE when set (tests), so parallel
// runs never meet. False when the block cannot be made or is smaller.
bool openSharedMemory(const char* name, std::size_t size, SharedMemory* memory);
void closeSharedMemory(SharedMemory* memory);
// Removes the name (mapped views stay valid); for tests and tools.
void unlinkSharedMemory(const char* name);

// A mutex shared by every process that opens the name. When a holder dies,
// the next locker gets the lock (and is told so); nobody waits forever.
struct SharedLock {
    SharedMemory m_memory;
};
bool openSharedLock(const char* name, SharedLock* lock);
void closeSharedLock(SharedLock* lock);
// True when acquired; *ownerDied (optional) reports a holder that ended
// without unlocking.
bool lockShared(SharedLock* lock, bool* ownerDied);
void unlockShared(SharedLock* lock);

// Records this process under the name until it ends or withdraws.
bool announceProcess(const char* name);
void withdrawAnnouncement(const char* name);
// True when a process that is still running has announced itself under the name.
bool isProcessAnnounced(const char* name);

}  // namespace Platform
