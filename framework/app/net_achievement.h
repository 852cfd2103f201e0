// The achievement service: the game's 53 achievements read, unlocked and
// counted through the store client's user statistics.
#pragma once

#include <cstdint>

#include "engine/core/memory_base.h"
#include "platform/store/store.h"

class FNetAchievementBase : public Zizuz::PMemoryBase {
public:
    virtual ~FNetAchievementBase() = default;
    virtual bool isJobRunning() const { return false; }
    virtual const void* getJobResult() const { return nullptr; }
    virtual bool beginJob(std::int32_t) { return false; }
    virtual bool updateJob() { return false; }
    virtual bool unlock(std::int32_t index) = 0;
    virtual std::uint32_t getUnlockedCount() const = 0;
    std::int32_t m_state = 1;
};

struct FNetAchievementRow {
    std::int32_t id;
    const char* storeName;
    char displayName[128];
    char description[256];
    std::uint8_t achieved;
    std::int32_t icon;
};

class FNetAchievement : public FNetAchievementBase {
public:
    static constexpr std::uint32_t kAchievementCount = 53;

    // Registers the three callbacks, reads the application id and, when
    // someone is logged on, asks for the statistics.
    FNetAchievement();
    // Unregisters the callbacks.
    ~FNetAchievement() override;
    FNetAchievement(const FNetAchievement&) = delete;
    FNetAchievement& operator=(const FNetAchievement&) = delete;

    // False outside 0-52, before the statistics arrived or when the store refuses.
    bool unlock(std::int32_t index) override;
    std::uint32_t getUnlockedCount() const override;

    bool hasReceivedStats() const { return m_statsReceived != 0; }
    std::uint64_t getAppId() const { return m_appId; }
    // The program-wide table (the row of ids 0-52, else null).
    static const FNetAchievementRow* getRow(std::int32_t index);
    // The store's name of achievement 0-52, else null.
    static const char* getStoreName(std::int32_t index);

private:
    static void onStoreCallback(void* user, std::int32_t callbackId, const Platform::StoreCallbackData& data);
    void onStatsReceived(const Platform::StoreCallbackData& data);

    std::uint64_t m_appId = 0;
    FNetAchievementRow* m_table = nullptr;
    std::uint32_t m_rowCount = 0;
    std::uint8_t m_statsReceived = 0;
    std::uint32_t m_callbacks[3] = {};
};
