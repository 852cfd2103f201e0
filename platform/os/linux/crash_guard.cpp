// The crash hook on Linux.
// Implements: one process-wide sigaction for SIGSEGV, SIGBUS, SIGILL, SIGFPE
// and SIGABRT, installed on the first guarded run; a private alternate signal
// stack for each guarded thread (so small stacks and stack overflows can still
// report), the thread's previous alternate stack restored afterwards; the
// filter of the guarded thread called on that stack; a returning filter, or a
// fault on a thread that is not guarded, goes on to the handler that was
// installed before ours (a sanitizer's report, or the default action).
// Does not: recover from a fault; guard threads outside runGuarded. The
// filter runs inside a signal handler: it may use the heap and stdio, which a
// crash inside those can dead-lock, the accepted cost of a readable report.
// Under AddressSanitizer: its handlers are installed at start-up, ours replace
// them for these signals and keep them as the previous handlers, so guarded
// threads report through the filter and every other thread still gets the
// sanitizer's report.
#include "platform/os/crash_guard.h"

#include <csignal>
#include <cstddef>
#include <mutex>

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/os/linux/crash_state.h"
#include "platform/os/stack_trace.h"

namespace Platform {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr std::size_t kSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);
constexpr std::size_t kAlternateStackSize = 256 * 1024;

struct Guard {
    CrashFilter filter;
    void* context;
};

struct sigaction g_previous[kSignalCount];
std::once_flag g_handlersInstalled;
thread_local Guard* t_guard = nullptr;
thread_local const void* t_faultInstruction = nullptr;

const void* instructionOf(void* context) {
    const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(user->uc_mcontext.pc);
#else
    (void)user;
    return nullptr;
#endif
}

// Lets the signal take its default course once the handler returns: a fault
// recurs at once, a sent signal is sent again (it stays blocked until then).
void takeDefaultCourse(int signalNumber, const siginfo_t* info) {
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    if (info->si_code <= 0) {
        ::raise(signalNumber);
    }
}

void passOn(int signalNumber, siginfo_t* info, void* context) {
    const struct sigaction* previous = nullptr;
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        if (kCrashSignals[i] == signalNumber) {
            previous = &g_previous[i];
        }
    }
    if (previous != nullptr && (previous->sa_flags & SA_SIGINFO) != 0 && previous->sa_sigaction != nullptr) {
        previous->sa_sigaction(signalNumber, info, context);
        return;
    }
    if (previous != nullptr && previous->sa_handler != SIG_DFL && previous->sa_handler != SIG_IGN) {
        previous->sa_handler(signalNumber);
        return;
    }
    if (previous != nullptr && previous->sa_handler == SIG_IGN && info->si_code <= 0) {
        return;
    }
    takeDefaultCourse(signalNumber, info);
}

void onCrashSignal(int signalNumber, siginfo_t* info, void* context) {
    Guard* guard = t_guard;
    if (guard == nullptr || guard->filter == nullptr) {
        passOn(signalNumber, info, context);
        return;
    }
    // A fault inside the filter is not filtered again.
    t_guard = nullptr;
    const CrashInfo crash = {signalNumber, info->si_code, info->si_addr, instructionOf(context)};
    t_faultInstruction = crash.instructionAddress;
    guard->filter(crash, guard->context);
    t_faultInstruction = nullptr;
    takeDefaultCourse(signalNumber, info);
}

void install() {
    // The first stack capture loads the unwinder; do it now rather than in a
    // signal handler.
    void* frame = nullptr;
    captureStackBackTrace(0, 1, &frame);
    struct sigaction action = {};
    action.sa_sigaction = onCrashSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : kCrashSignals) {
        sigaddset(&action.sa_mask, signalNumber);
    }
    for (std::size_t i = 0; i < kSignalCount; ++i) {
        ::sigaction(kCrashSignals[i], &action, &g_previous[i]);
    }
}

// The guarded thread's own signal stack, with a guard page below it.
class AlternateStack {
public:
    AlternateStack() {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        std::size_t size = kAlternateStackSize;
        const long minimum = ::sysconf(_SC_SIGSTKSZ);
        if (minimum > 0 && static_cast<std::size_t>(minimum) > size) {
            size = (static_cast<std::size_t>(minimum) + page - 1) / page * page;
        }
        void* block = ::mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                             -1, 0);
        if (block == MAP_FAILED) {
            return;
        }
        ::mprotect(block, page, PROT_NONE);
        stack_t stack = {};
        stack.ss_sp = static_cast<char*>(block) + page;
        stack.ss_size = size;
        if (::sigaltstack(&stack, &m_previous) != 0) {
            ::munmap(block, size + page);
            return;
        }
        m_block = block;
        m_blockSize = size + page;
    }

    ~AlternateStack() {
        if (m_block == nullptr) {
            return;
        }
        // Whoever set the previous stack (the sanitizer does, per thread) frees
        // it later, so it must be the one in place again.
        m_previous.ss_flags &= SS_DISABLE;
        ::sigaltstack(&m_previous, nullptr);
        ::munmap(m_block, m_blockSize);
    }

    AlternateStack(const AlternateStack&) = delete;
    AlternateStack& operator=(const AlternateStack&) = delete;

private:
    void* m_block = nullptr;
    std::size_t m_blockSize = 0;
    stack_t m_previous = {};
};

}  // namespace

const void* currentFaultInstruction() {
    return t_faultInstruction;
}

std::uint32_t runGuarded(std::uint32_t (*body)(void* argument), void* argument, CrashFilter filter,
                         void* filterContext) {
    std::call_once(g_handlersInstalled, install);
    Guard* outer = t_guard;
    Guard guard = {filter, filterContext};
    if (outer != nullptr) {
        t_guard = &guard;
        const std::uint32_t result = body(argument);
        t_guard = outer;
        return result;
    }
    AlternateStack stack;
    t_guard = &guard;
    const std::uint32_t result = body(argument);
    t_guard = nullptr;
    return result;
}

}  // namespace Platform
