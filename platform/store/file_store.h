// A store client kept in a file, for tests and for playing without a
// storefront: the achievements live in a text file in the user folder, one
// "NAME<TAB>0|1<TAB>display name<TAB>description" line each. What the
// storefront would decide (sign-in, results, the game id it answers for,
// refusals) is set by the caller.
#pragma once

#include <cstdint>
#include <string>

#include "platform/store/store.h"

namespace Platform {

class FileStoreClient final : public StoreClient {
public:
    static constexpr std::uint32_t kAchievementCapacity = 64;
    static constexpr std::uint32_t kNameCapacity = 64;
    static constexpr std::uint32_t kDisplayNameCapacity = 128;
    static constexpr std::uint32_t kDescriptionCapacity = 256;
    static constexpr std::uint32_t kPendingCapacity = 32;

    FileStoreClient(const char* path, std::uint64_t appId);

    // "achievements.txt" in the game's user folder; false when none is known.
    static bool defaultPath(std::string& path);

    bool isLoggedOn() const override { return m_loggedOn; }
    std::uint64_t getAppId() const override { return m_appId; }
    // Reads the file and queues a 1101 with the scripted result and game id;
    // false when nobody is logged on.
    bool requestCurrentStats() override;
    bool getAchievement(const char* name, bool* achieved) const override;
    const char* getAchievementDisplayAttribute(const char* name, const char* key) const override;
    // False for a name the file does not hold or before the statistics were read.
    bool setAchievement(const char* name) override;
    // Writes the file; queues a 1102 and a 1103 per newly set achievement.
    bool storeStats() override;
    void runCallbacks() override;

    // ---- What the storefront would decide ----
    void setLoggedOn(bool on) { m_loggedOn = on; }
    void setStatsResult(std::int32_t result) { m_statsResult = result; }
    void setCallbackGameId(std::uint64_t id) { m_callbackGameId = id; }
    void setRefuseSet(bool refuse) { m_refuseSet = refuse; }
    void setRefuseStore(bool refuse) { m_refuseStore = refuse; }

    // ---- What the game asked ----
    std::uint32_t getRequestCalls() const { return m_requestCalls; }
    std::uint32_t getSetCalls() const { return m_setCalls; }
    std::uint32_t getStoreCalls() const { return m_storeCalls; }
    std::uint32_t getPendingCount() const { return m_pendingCount; }

private:
    struct Achievement {
        char name[kNameCapacity] = {};
        char displayName[kDisplayNameCapacity] = {};
        char description[kDescriptionCapacity] = {};
        bool achieved = false;
        bool announced = false;
    };
    struct Pending {
        std::int32_t callbackId;
        StoreCallbackData data;
    };

    void load();
    // Adds the entry one line of the file names, when it is well formed.
    void addEntry(const char* line);
    bool save() const;
    const Achievement* find(const char* name) const;
    // False (nothing queued) when the queue is full.
    bool queue(std::int32_t callbackId, std::int32_t result);

    std::string m_path;
    std::uint64_t m_appId;
    std::uint64_t m_callbackGameId;
    bool m_loggedOn = true;
    std::int32_t m_statsResult = kStoreResultOk;
    bool m_refuseSet = false;
    bool m_refuseStore = false;
    bool m_loaded = false;
    Achievement m_achievements[kAchievementCapacity];
    std::uint32_t m_count = 0;
    Pending m_pending[kPendingCapacity] = {};
    std::uint32_t m_pendingCount = 0;
    std::uint32_t m_requestCalls = 0;
    std::uint32_t m_setCalls = 0;
    std::uint32_t m_storeCalls = 0;
};

}  // namespace Platform
