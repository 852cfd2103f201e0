// Threads on Linux.
// Implements: detached POSIX threads whose handle is signalled at their end
// and keeps the exit code; stack reserve of at least the target's default;
// the full name kept, the first 15 characters given to the system; priorities
// above/below normal as a nice step of the thread (below the lowest nice
// value, the idle policy; best effort: a refused step leaves normal priority
// and never fails the start); small per-thread ids;
// sleeps on the monotonic clock.
// Does not: suspend, resume or kill threads; set processor affinity.
#include "platform/os/thread.h"

#include <cerrno>
#include <ctime>
#include <new>
#include <string>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/os/linux/wait_object_impl.h"

namespace Platform {
namespace {

struct ThreadObject final : WaitObject {
    explicit ThreadObject(const ThreadStart& start)
        // One reference for the handle, one for the running thread.
        : WaitObject(WaitKind::Thread, 2),
          m_entry(start.entry),
          m_argument(start.argument),
          m_name(start.name != nullptr ? start.name : ""),
          m_requested(start.priority) {}

    Acquire tryAcquire() override { return m_ended ? Acquire::Taken : Acquire::NotYet; }

    const ThreadEntry m_entry;
    void* const m_argument;
    const std::string m_name;
    const ThreadPriority m_requested;
    ThreadPriority m_applied = ThreadPriority::Normal;
    std::uint32_t m_threadId = 0;
    bool m_started = false;
    bool m_ended = false;
    std::uint32_t m_exitCode = 0;
};

thread_local ThreadObject* t_currentThread = nullptr;
thread_local std::uint32_t t_threadId = 0;
std::atomic<std::uint32_t> g_nextThreadId{1};

ThreadObject* asThread(WaitHandle handle) {
    return handle != nullptr && handle->m_kind == WaitKind::Thread ? static_cast<ThreadObject*>(handle) : nullptr;
}

// A thread started from one at the lowest nice value has no nice step left
// below its creator; the idle policy still runs it below every thread of the
// ordinary policies, and needs no privilege to enter.
ThreadPriority runBelowLowestNice() {
    int policy = 0;
    sched_param parameters{};
    if (::pthread_getschedparam(::pthread_self(), &policy, &parameters) != 0 ||
        (policy != SCHED_OTHER && policy != SCHED_BATCH)) {
        return ThreadPriority::Normal;
    }
    parameters.sched_priority = 0;
    if (::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &parameters) != 0) {
        return ThreadPriority::Normal;
    }
    return ThreadPriority::BelowNormal;
}

ThreadPriority applyPriority(ThreadPriority requested) {
    if (requested == ThreadPriority::Normal) {
        return requested;
    }
    const pid_t self = ::gettid();
    errno = 0;
    const int base = ::getpriority(PRIO_PROCESS, static_cast<id_t>(self));
    if (errno != 0) {
        return ThreadPriority::Normal;
    }
    const int target = requested == ThreadPriority::AboveNormal ? base - 1 : base + 1;
    if (target > 19) {
        return runBelowLowestNice();
    }
    if (target < -20 || ::setpriority(PRIO_PROCESS, static_cast<id_t>(self), target) != 0) {
        return ThreadPriority::Normal;
    }
    return requested;
}

void* threadStart(void* argument) {
    auto* thread = static_cast<ThreadObject*>(argument);
    t_currentThread = thread;
    const std::string osName = thread->m_name.substr(0, kOsThreadNameLength);
    ::pthread_setname_np(::pthread_self(), osName.c_str());
    const ThreadPriority applied = applyPriority(thread->m_requested);
    {
        std::lock_guard<std::mutex> lock(thread->m_lock);
        thread->m_applied = applied;
        thread->m_threadId = currentThreadId();
        thread->m_started = true;
        thread->m_changed.notify_all();
    }
    const std::uint32_t exitCode = thread->m_entry(thread->m_argument);
    abandonHeldMutexes();
    {
        std::lock_guard<std::mutex> lock(thread->m_lock);
        thread->m_exitCode = exitCode;
        thread->m_ended = true;
        thread->m_changed.notify_all();
    }
    t_currentThread = nullptr;
    thread->releaseReference();
    return nullptr;
}

}  // namespace

WaitHandle createThread(const ThreadStart& start, std::uint32_t* threadId) {
    if (start.entry == nullptr) {
        return nullptr;
    }
    auto* thread = new (std::nothrow) ThreadObject(start);
    if (thread == nullptr) {
        return nullptr;
    }
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::size_t stack = (static_cast<std::size_t>(start.stackSize) + page - 1) / page * page;
    if (stack < kMinimumThreadStackReserve) {
        stack = kMinimumThreadStackReserve;
    }
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    ::pthread_attr_setstacksize(&attributes, stack);
    pthread_t system;
    const int created = ::pthread_create(&system, &attributes, threadStart, thread);
    ::pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete thread;
        return nullptr;
    }
    std::unique_lock<std::mutex> lock(thread->m_lock);
    thread->m_changed.wait(lock, [thread] { return thread->m_started; });
    if (threadId != nullptr) {
        *threadId = thread->m_threadId;
    }
    return thread;
}

bool getThreadExitCode(WaitHandle handle, std::uint32_t* exitCode) {
    ThreadObject* thread = asThread(handle);
    if (thread == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(thread->m_lock);
    if (!thread->m_ended) {
        return false;
    }
    if (exitCode != nullptr) {
        *exitCode = thread->m_exitCode;
    }
    return true;
}

const char* getThreadName(WaitHandle handle) {
    ThreadObject* thread = asThread(handle);
    return thread != nullptr ? thread->m_name.c_str() : "";
}

const char* currentThreadName() {
    return t_currentThread != nullptr ? t_currentThread->m_name.c_str() : "";
}

ThreadPriority getThreadPriority(WaitHandle handle) {
    ThreadObject* thread = asThread(handle);
    if (thread == nullptr) {
        return ThreadPriority::Normal;
    }
    std::lock_guard<std::mutex> lock(thread->m_lock);
    return thread->m_applied;
}

std::uint32_t currentThreadId() {
    if (t_threadId == 0) {
        std::uint32_t id;
        do {
            id = g_nextThreadId.fetch_add(1, std::memory_order_relaxed);
        } while (id == 0);
        t_threadId = id;
    }
    return t_threadId;
}

void sleepMilliseconds(std::uint32_t milliseconds) {
    if (milliseconds == 0) {
        ::sched_yield();
        return;
    }
    timespec until;
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += static_cast<time_t>(milliseconds / 1000);
    until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_sec += 1;
        until.tv_nsec -= 1000000000L;
    }
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

void yieldThread() {
    ::sched_yield();
}

void pauseProcessor() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace Platform
