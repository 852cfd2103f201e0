// The current store client, its running state and the callback registrations.
#include <atomic>

#include "platform/store/store.h"

namespace Platform {

StoreClient& getOfflineStoreClient();

namespace {

struct Registration {
    std::int32_t callbackId = 0;
    StoreCallbackFunction function = nullptr;
    void* user = nullptr;
};

Registration s_registrations[kStoreCallbackCapacity];
StoreClient* s_installed = nullptr;
std::atomic<bool> s_running{false};
std::atomic<std::uint32_t> s_callbackRuns{0};

StoreClient& currentClient() { return s_installed != nullptr ? *s_installed : getOfflineStoreClient(); }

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
        currentClient().runCallbacks();
    }
}

std::uint32_t getStoreCallbackRuns() { return s_callbackRuns.load(); }

void shutDownStoreClient() { s_running.store(false); }

StoreClient* getStoreUserStats() { return s_running.load() ? &currentClient() : nullptr; }

void installStoreClient(StoreClient* client) {
    s_installed = client;
    s_running.store(false);
}

std::uint32_t registerStoreCallback(std::int32_t callbackId, StoreCallbackFunction function, void* user) {
    if (function == nullptr) {
        return 0;
    }
    for (std::uint32_t n = 0; n < kStoreCallbackCapacity; ++n) {
        if (s_registrations[n].function == nullptr) {
            s_registrations[n] = {callbackId, function, user};
            return n + 1;
        }
    }
    return 0;
}

void unregisterStoreCallback(std::uint32_t handle) {
    if (handle >= 1 && handle <= kStoreCallbackCapacity) {
        s_registrations[handle - 1] = Registration();
    }
}

void dispatchStoreCallback(std::int32_t callbackId, const StoreCallbackData& data) {
    for (const Registration& registration : s_registrations) {
        if (registration.function != nullptr && registration.callbackId == callbackId) {
            registration.function(registration.user, callbackId, data);
        }
    }
}

}  // namespace Platform
