// The offline store client.
#include <atomic>

#include "platform/store/store.h"

namespace Platform {
namespace {

std::atomic<bool> s_running{false};
std::atomic<std::uint32_t> s_callbackRuns{0};

}  // namespace

bool startStoreClient() {
    s_running.store(true);
    s_callbackRuns.store(0);
    return true;
}

bool isStoreClientRunning() { return s_running.load(); }

void runStoreCallbacks() {
    if (s_running.load()) {
        s_callbackRuns.fetch_add(1);
    }
}

std::uint32_t getStoreCallbackRuns() { return s_callbackRuns.load(); }

void shutDownStoreClient() { s_running.store(false); }

}  // namespace Platform
