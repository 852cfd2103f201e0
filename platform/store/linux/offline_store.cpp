// The offline store client: the storefront does not run on this platform.
// Implements: a client that starts, is never logged on and answers every
// request with a refusal, so no callback ever arrives.
// Does not: talk to any storefront or keep statistics.
#include "platform/store/store.h"

namespace Platform {
namespace {

class OfflineStoreClient final : public StoreClient {
public:
    bool isLoggedOn() const override { return false; }
    std::uint64_t getAppId() const override { return 0; }
    bool requestCurrentStats() override { return false; }
    bool getAchievement(const char*, bool* achieved) const override {
        if (achieved != nullptr) {
            *achieved = false;
        }
        return false;
    }
    const char* getAchievementDisplayAttribute(const char*, const char*) const override { return ""; }
    bool setAchievement(const char*) override { return false; }
    bool storeStats() override { return false; }
    void runCallbacks() override {}
};

}  // namespace

StoreClient& getOfflineStoreClient() {
    static OfflineStoreClient s_client;
    return s_client;
}

}  // namespace Platform
