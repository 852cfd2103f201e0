// Recursive named mutexes on Linux.
// Implements: recursive ownership by thread id; an in-process registry by name
// (creations with one name share one mutex, unnamed ones are private);
// abandonment when the owner thread ends while holding the mutex.
// Does not: share named mutexes with other processes.
#include "platform/os/named_mutex.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/os/linux/wait_object_impl.h"
#include "platform/os/thread.h"

namespace Platform {
namespace {

struct MutexObject;

// Mutexes the calling thread owns; each entry holds a reference so that
// closing the last handle while owning the mutex cannot free it under us.
struct HeldMutexes {
    ~HeldMutexes() { abandonHeldMutexes(); }
    std::vector<MutexObject*> m_mutexes;
};
thread_local HeldMutexes t_held;

struct Registry {
    std::mutex m_lock;
    std::unordered_map<std::string, MutexObject*> m_byName;
};

Registry& registry() {
    static Registry* instance = new Registry;  // outlives every thread's exit
    return *instance;
}

struct MutexObject final : WaitObject {
    explicit MutexObject(const char* name) : WaitObject(WaitKind::Mutex, 1), m_name(name != nullptr ? name : "") {}

    ~MutexObject() override {
        if (m_name.empty()) {
            return;
        }
        Registry& names = registry();
        std::lock_guard<std::mutex> lock(names.m_lock);
        auto found = names.m_byName.find(m_name);
        if (found != names.m_byName.end() && found->second == this) {
            names.m_byName.erase(found);
        }
    }

    Acquire tryAcquire() override {
        const std::uint32_t caller = currentThreadId();
        if (m_owner == caller) {
            ++m_recursion;
            return Acquire::Taken;
        }
        if (m_owner != 0) {
            return Acquire::NotYet;
        }
        m_owner = caller;
        m_recursion = 1;
        addReference();
        t_held.m_mutexes.push_back(this);
        const bool abandoned = m_abandoned;
        m_abandoned = false;
        return abandoned ? Acquire::TakenAbandoned : Acquire::Taken;
    }

    const std::string m_name;
    std::uint32_t m_owner = 0;
    std::uint32_t m_recursion = 0;
    bool m_abandoned = false;
};

void forgetHeld(MutexObject* mutex) {
    std::vector<MutexObject*>& held = t_held.m_mutexes;
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (*it == mutex) {
            held.erase(it);
            return;
        }
    }
}

// Takes a reference unless the object is already on its way out.
bool tryAddReference(MutexObject* mutex) {
    int references = mutex->m_references.load(std::memory_order_relaxed);
    while (references > 0) {
        if (mutex->m_references.compare_exchange_weak(references, references + 1, std::memory_order_relaxed)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void abandonHeldMutexes() {
    std::vector<MutexObject*> held;
    held.swap(t_held.m_mutexes);
    const std::uint32_t caller = currentThreadId();
    for (MutexObject* mutex : held) {
        {
            std::lock_guard<std::mutex> lock(mutex->m_lock);
            if (mutex->m_owner == caller) {
                mutex->m_owner = 0;
                mutex->m_recursion = 0;
                mutex->m_abandoned = true;
                mutex->m_changed.notify_one();
            }
        }
        mutex->releaseReference();
    }
}

WaitHandle createMutex(const char* name) {
    if (name == nullptr || name[0] == '\0') {
        return new (std::nothrow) MutexObject(nullptr);
    }
    if (std::strlen(name) > kMaximumMutexNameLength) {
        return nullptr;
    }
    Registry& names = registry();
    std::lock_guard<std::mutex> lock(names.m_lock);
    auto found = names.m_byName.find(name);
    if (found != names.m_byName.end() && tryAddReference(found->second)) {
        return found->second;
    }
    auto* mutex = new (std::nothrow) MutexObject(name);
    if (mutex != nullptr) {
        names.m_byName[name] = mutex;
    }
    return mutex;
}

bool releaseMutex(WaitHandle handle) {
    if (handle == nullptr || handle->m_kind != WaitKind::Mutex) {
        return false;
    }
    auto* mutex = static_cast<MutexObject*>(handle);
    bool freed = false;
    {
        std::lock_guard<std::mutex> lock(mutex->m_lock);
        if (mutex->m_owner != currentThreadId()) {
            return false;
        }
        if (--mutex->m_recursion == 0) {
            mutex->m_owner = 0;
            freed = true;
            mutex->m_changed.notify_one();
        }
    }
    if (freed) {
        forgetHeld(mutex);
        mutex->releaseReference();
    }
    return true;
}

}  // namespace Platform
