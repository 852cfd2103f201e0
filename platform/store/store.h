// The store client: the program's link to the storefront's user statistics
// and achievements. One client is current at a time: the offline one (the
// storefront is not running here, so nobody is logged on and no statistics
// ever arrive) unless a test or a tool installs another. Results come back as
// callbacks, delivered only while the game runs the client's callbacks.
#pragma once

#include <cstdint>

namespace Platform {

// Callback ids as the store client numbers them.
enum StoreCallbackId : std::int32_t {
    kStoreUserStatsReceived = 1101,
    kStoreUserStatsStored = 1102,
    kStoreAchievementStored = 1103,
};
// Result codes the callbacks carry (1 is the only success).
enum StoreResult : std::int32_t {
    kStoreResultOk = 1,
    kStoreResultFail = 2,
    kStoreResultNoConnection = 3,
};

struct StoreCallbackData {
    std::uint64_t gameId = 0;
    std::int32_t result = kStoreResultOk;
};
using StoreCallbackFunction = void (*)(void* user, std::int32_t callbackId, const StoreCallbackData& data);

// The user-statistics side of a client, as the game asks it.
class StoreClient {
public:
    virtual ~StoreClient() = default;
    virtual bool isLoggedOn() const = 0;
    virtual std::uint64_t getAppId() const = 0;
    // Asks for the user's statistics; a 1101 callback answers later.
    virtual bool requestCurrentStats() = 0;
    // False when the name is unknown or the statistics have not arrived.
    virtual bool getAchievement(const char* name, bool* achieved) const = 0;
    // "name" or "desc"; the empty text when unknown.
    virtual const char* getAchievementDisplayAttribute(const char* name, const char* key) const = 0;
    virtual bool setAchievement(const char* name) = 0;
    // Sends what was set; 1102 (and 1103 per achievement) answer later.
    virtual bool storeStats() = 0;
    // Hands the callbacks that are due to dispatchStoreCallback.
    virtual void runCallbacks() = 0;
};

// Starts the current client; true when it runs.
bool startStoreClient();
bool isStoreClientRunning();
// Delivers the callbacks that arrived since the last call.
void runStoreCallbacks();
std::uint32_t getStoreCallbackRuns();
void shutDownStoreClient();

// The current client while it runs, else null (no user-statistics interface).
StoreClient* getStoreUserStats();
// Installs a client (the caller keeps it; null restores the offline one).
// The installed client is not running until startStoreClient.
void installStoreClient(StoreClient* client);

// At most kStoreCallbackCapacity registrations; 0 when full or invalid.
constexpr std::uint32_t kStoreCallbackCapacity = 16;
std::uint32_t registerStoreCallback(std::int32_t callbackId, StoreCallbackFunction function, void* user);
void unregisterStoreCallback(std::uint32_t handle);
// Calls every registration of the id (clients call this from runCallbacks).
void dispatchStoreCallback(std::int32_t callbackId, const StoreCallbackData& data);

}  // namespace Platform
