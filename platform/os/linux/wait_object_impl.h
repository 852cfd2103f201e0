// The object behind every wait handle: a lock, a condition and a per-kind rule
// for when it is signalled. Shared by the Linux implementations only.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/os/wait_object.h"

namespace Platform {

enum class WaitKind { Event, Semaphore, Mutex, Thread };

// What a wait attempt found, under the object's lock.
enum class Acquire { NotYet, Taken, TakenAbandoned };

struct WaitObject {
    explicit WaitObject(WaitKind kind, int references) : m_kind(kind), m_references(references) {}
    virtual ~WaitObject() = default;
    WaitObject(const WaitObject&) = delete;
    WaitObject& operator=(const WaitObject&) = delete;

    // Called with m_lock held: takes the object when it is signalled.
    virtual Acquire tryAcquire() = 0;

    void addReference() { m_references.fetch_add(1, std::memory_order_relaxed); }
    void releaseReference() {
        if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete this;
        }
    }

    const WaitKind m_kind;
    std::atomic<int> m_references;
    std::mutex m_lock;
    std::condition_variable m_changed;
};

}  // namespace Platform

namespace Platform {

// Called by a thread as it ends: every mutex it still holds becomes free and
// abandoned, so the next waiter learns that the owner died inside it.
void abandonHeldMutexes();

}  // namespace Platform
