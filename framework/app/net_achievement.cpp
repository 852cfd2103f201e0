// The achievement service on the store client's user statistics.
#include "framework/app/net_achievement.h"

#include <cstdio>
#include <cstring>

#include "platform/os/diagnostics.h"

namespace {

// The position in this list is the achievement's index everywhere else: the constructor copies
// name n into row n, and unlock(n) sends that name to the store. Moving an entry therefore changes
// which achievement an index unlocks. The array has a fixed size of 53, so a shorter list would
// still compile and leave null names at its end.
const char* const kStoreNames[FNetAchievement::kAchievementCount] = {
    "ALL_ACHIEVEMENTS", "CLEAR_ALLMISSION", "MAX_APRANK",     "CLEAR_NIGHTMARE",  "COMP_QUEST",     "COMP_BATTLENOTE",
    "GETALL_TREASURE",  "COMP_CHARANOTE",   "COMP_COOKINGNOTE", "COMP_FISHINGNOTE", "COMP_BOOKNOTE", "TUMBLO_MASTER",
    "COMP_CARDDEFEAT",  "GETALL_MQUARTZ",   "GETALL_LOSTARTS", "HIGH_VUVE",        "THREE_WEAPON",   "MAX_MQUARTZ",
    "BATTLECOUNT_A",    "BATTLECOUNT_B",    "BATTLECOUNT_C",   "FASTATTACK",       "SCRAFT",         "TBONUS",
    "EIGHT_DEFEAT",     "MASTER_BREAK",     "MASTER_LINK",     "MASTER_CHASE",     "MASTER_RUSH",    "MASTER_BURST",
    "MASTER_ORDER",     "VARIANT_ATTACK",   "VARIANT_ARTZ",    "VARIANT_HEAL",     "WEAK_ARTS",      "CHALLENGE_DOOR",
    "FUN_VACATION",     "SCENARIO_00",      "SCENARIO_01",     "SCENARIO_02",      "SCENARIO_03",    "SCENARIO_04",
    "SCENARIO_05",      "SCENARIO_06",      "SCENARIO_07",     "SCENARIO_08",      "SCENARIO_09",    "SCENARIO_10",
    "SCENARIO_11",      "SCENARIO_12",      "SCENARIO_13",     "SCENARIO_14",      "SCENARIO_15",
};

// One table for the whole process, read by getRow() even without a service object. Until the
// constructor has run, its rows are zeroed and storeName is null.
FNetAchievementRow g_rows[FNetAchievement::kAchievementCount];

// The format must take exactly one int; text beyond 95 characters is cut off.
void debugPrintf(const char* format, int value) {
    char line[96];
    std::snprintf(line, sizeof line, format, value);
    Platform::debugOutput(line);
}

}  // namespace

// Returns a pointer into the live table, so a caller that keeps it sees later changes by
// onStatsReceived() and unlock().
const FNetAchievementRow* FNetAchievement::getRow(std::int32_t index) {
    return index >= 0 && index < static_cast<std::int32_t>(kAchievementCount) ? &g_rows[index] : nullptr;
}

const char* FNetAchievement::getStoreName(std::int32_t index) {
    return index >= 0 && index < static_cast<std::int32_t>(kAchievementCount) ? kStoreNames[index] : nullptr;
}

// The callbacks are registered before the statistics are requested, so the answer finds its
// receiver in place. Each registration carries this object's address.
FNetAchievement::FNetAchievement() {
    m_callbacks[0] = Platform::registerStoreCallback(Platform::kStoreUserStatsReceived, &onStoreCallback, this);
    m_callbacks[1] = Platform::registerStoreCallback(Platform::kStoreUserStatsStored, &onStoreCallback, this);
    m_callbacks[2] = Platform::registerStoreCallback(Platform::kStoreAchievementStored, &onStoreCallback, this);
    Platform::StoreClient* client = Platform::getStoreUserStats();
    m_appId = client != nullptr ? client->getAppId() : 0;
    for (std::uint32_t n = 0; n < kAchievementCount; ++n) {
        FNetAchievementRow& row = g_rows[n];
        row.id = static_cast<std::int32_t>(n);
        row.storeName = kStoreNames[n];
        // The store name stands in as the display name until onStatsReceived() replaces it.
        std::snprintf(row.displayName, sizeof row.displayName, "%s", kStoreNames[n]);
        row.description[0] = '\0';
        row.achieved = 0;
        row.icon = 0;
    }
    m_table = g_rows;
    m_rowCount = kAchievementCount;
    // This class sends the request nowhere else. While no statistics arrive, unlock() refuses and
    // getUnlockedCount() stays 0.
    if (client != nullptr && client->isLoggedOn()) {
        client->requestCurrentStats();
    }
}

FNetAchievement::~FNetAchievement() {
    for (std::uint32_t handle : m_callbacks) {
        Platform::unregisterStoreCallback(handle);
    }
}

void FNetAchievement::onStoreCallback(void* user, std::int32_t callbackId, const Platform::StoreCallbackData& data) {
    auto* self = static_cast<FNetAchievement*>(user);
    // Events of another application are dropped here, before they can touch the table.
    if (data.gameId != self->m_appId) {
        return;
    }
    switch (callbackId) {
        case Platform::kStoreUserStatsReceived:
            self->onStatsReceived(data);
            break;
        case Platform::kStoreUserStatsStored:
            if (data.result == Platform::kStoreResultOk) {
                Platform::debugOutput("Stored stats for Steam\n");
            } else {
                debugPrintf("StatsStored - failed, %d\n", data.result);
            }
            break;
        case Platform::kStoreAchievementStored:
            Platform::debugOutput("Stored Achievement for Steam\n");
            break;
        default:
            break;
    }
}

void FNetAchievement::onStatsReceived(const Platform::StoreCallbackData& data) {
    // A failure leaves m_statsReceived as it was, so one that follows an earlier success does not
    // shut unlock() again.
    if (data.result != Platform::kStoreResultOk) {
        debugPrintf("RequestStats - failed, %d\n", data.result);
        return;
    }
    Platform::debugOutput("Received stats and achievements from Steam\n");
    m_statsReceived = 1;
    const Platform::StoreClient* client = Platform::getStoreUserStats();
    if (client == nullptr) {
        return;
    }
    for (std::uint32_t n = 0; n < m_rowCount; ++n) {
        FNetAchievementRow& row = m_table[n];
        // Preset for each row, so an achievement the call leaves unset counts as locked.
        bool achieved = false;
        client->getAchievement(row.storeName, &achieved);
        row.achieved = achieved ? 1 : 0;
        std::snprintf(row.displayName, sizeof row.displayName, "%s",
                      client->getAchievementDisplayAttribute(row.storeName, "name"));
        std::snprintf(row.description, sizeof row.description, "%s",
                      client->getAchievementDisplayAttribute(row.storeName, "desc"));
    }
}

bool FNetAchievement::unlock(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(m_rowCount) || m_statsReceived == 0) {
        return false;
    }
    Platform::StoreClient* client = Platform::getStoreUserStats();
    if (client == nullptr) {
        return false;
    }
    FNetAchievementRow& row = m_table[index];
    // The mark is set first because storeStats() is what submits it.
    client->setAchievement(row.storeName);
    if (!client->storeStats()) {
        return false;
    }
    // Set as soon as the store accepts the submission, so the count rises without another request.
    // The outcome arrives later as a callback that is merely logged.
    row.achieved = 1;
    return true;
}

// 0 can mean "nothing unlocked" or "not known yet"; hasReceivedStats() tells the two apart.
std::uint32_t FNetAchievement::getUnlockedCount() const {
    if (m_statsReceived == 0) {
        return 0;
    }
    std::uint32_t count = 0;
    for (std::uint32_t n = 0; n < m_rowCount; ++n) {
        count += m_table[n].achieved != 0 ? 1 : 0;
    }
    return count;
}
