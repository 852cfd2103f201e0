// The abort guard of library calls.
// Implements: a SIGABRT handler installed for the length of each guarded
// call, which jumps back to the call on the guarded thread and passes every
// other thread's abort on to the handler that was installed before (the crash
// hook, a sanitizer's, or the default action); the signal mask restored by
// the jump.
// Does not: catch faults other than aborts, or free what the library held.
#include "platform/d3d11/vulkan/abort_guard.h"

#include <csetjmp>
#include <csignal>
#include <mutex>

namespace Platform::D3D11 {
namespace {

std::mutex g_lock;
struct sigaction g_previous;
thread_local sigjmp_buf* t_return = nullptr;

void passOn(int signalNumber, siginfo_t* info, void* context) {
    if ((g_previous.sa_flags & SA_SIGINFO) != 0 && g_previous.sa_sigaction != nullptr) {
        g_previous.sa_sigaction(signalNumber, info, context);
        return;
    }
    if (g_previous.sa_handler == SIG_IGN) {
        return;
    }
    if (g_previous.sa_handler != SIG_DFL) {
        g_previous.sa_handler(signalNumber);
        return;
    }
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    ::raise(signalNumber);
}

void onAbort(int signalNumber, siginfo_t* info, void* context) {
    if (t_return != nullptr) {
        siglongjmp(*t_return, 1);
    }
    passOn(signalNumber, info, context);
}

}  // namespace

bool runCatchingAbort(void (*body)(void* argument), void* argument) {
    std::lock_guard<std::mutex> guard(g_lock);
    struct sigaction action = {};
    action.sa_sigaction = onAbort;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGABRT, &action, &g_previous);
    sigjmp_buf back;
    volatile bool completed = false;
    if (sigsetjmp(back, 1) == 0) {
        t_return = &back;
        body(argument);
        completed = true;
    }
    t_return = nullptr;
    ::sigaction(SIGABRT, &g_previous, nullptr);
    return completed;
}

}  // namespace Platform::D3D11
