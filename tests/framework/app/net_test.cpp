/*
 * Runs FNet's achievement calls against a store client that keeps its table in a temporary file,
 * and checks return codes, stderr text and the file itself. The fixture prepares the client but
 * does not start it, because initialize() asks for the statistics at once and some tests must set
 * the client's answers first. The answer arrives when runStoreCallbacks() runs; until then an
 * unlock returns 9. The installed client is shared through Platform, so teardown has to remove it.
 */
#include "framework/app/net.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/app/net_achievement.h"
#include "platform/store/file_store.h"
#include "tests/platform/os/test_files.h"

namespace {

constexpr std::uint64_t kAppId = 2135;

// A store client kept in a file, running, with FNet started on it.
class NetAchievements : public ::testing::Test {
protected:
    void SetUp() override {
        m_path = m_folder / "achievements.txt";
        // Tab-separated columns: store name, achieved flag, display name, description. MAX_APRANK
        // starts with flag 1, so the tests count one unlocked achievement as soon as the
        // statistics arrive.
        writeWhole(m_path,
                   "ALL_ACHIEVEMENTS\t0\tEverything\tAll of them\n"
                   "MAX_APRANK\t1\tTop rank\tReach the top\n"
                   "SCRAFT\t0\tFinal art\tUse an S-craft\n"
                   "SCENARIO_15\t0\tThe end\t\n");
        m_client = new Platform::FileStoreClient(m_path.c_str(), kAppId);
    }
    void start() {
        Platform::installStoreClient(m_client);
        Platform::startStoreClient();
        ASSERT_EQ(m_net.initialize(), 0);
    }
    void TearDown() override {
        // FNet stops while its client still exists, and the client is uninstalled before it is
        // deleted, so that Platform is not left holding a pointer to freed memory.
        m_net.terminate();
        Platform::installStoreClient(nullptr);
        delete m_client;
    }
    TempFolder m_folder;
    std::string m_path;
    Platform::FileStoreClient* m_client = nullptr;
    FNet m_net;
};

TEST_F(NetAchievements, NothingUnlocksBeforeTheStatisticsArrive) {
    start();
    EXPECT_EQ(m_client->getRequestCalls(), 1u) << "asked at start-up";
    EXPECT_EQ(m_net.getUnlockedAchievementCount(), 0u);
    EXPECT_EQ(m_net.unlockAchievement(22), 9);
    EXPECT_EQ(m_client->getStoreCalls(), 0u);

    testing::internal::CaptureStderr();
    Platform::runStoreCallbacks();
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_NE(output.find("Received stats and achievements from Steam\n"), std::string::npos);
    EXPECT_EQ(m_net.getUnlockedAchievementCount(), 1u) << "MAX_APRANK was achieved before";
    const FNetAchievementRow* row = FNetAchievement::getRow(22);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->storeName, "SCRAFT");
    EXPECT_STREQ(row->displayName, "Final art");
    EXPECT_STREQ(row->description, "Use an S-craft");
    EXPECT_EQ(m_net.unlockAchievement(22), 0) << "a later unlock tries again";
    EXPECT_EQ(m_net.getUnlockedAchievementCount(), 2u);
    // The unlock reaches the store's file too: the flag column of SCRAFT has changed from 0 to 1.
    EXPECT_NE(readWhole(m_path).find("SCRAFT\t1\t"), std::string::npos);
}

TEST_F(NetAchievements, OutOfRangeAndRepeatedUnlocks) {
    start();
    Platform::runStoreCallbacks();
    // 53 is one past the highest index, since 52 unlocks further down.
    for (std::int32_t index : {53, -1, 1000}) {
        EXPECT_EQ(m_net.unlockAchievement(index), 9) << index;
    }
    EXPECT_EQ(m_client->getSetCalls(), 0u) << "no store call for a bad index";
    EXPECT_EQ(m_client->getStoreCalls(), 0u);

    EXPECT_EQ(m_net.unlockAchievement(2), 0) << "already achieved, stored again";
    EXPECT_EQ(m_client->getStoreCalls(), 1u);
    EXPECT_EQ(m_net.getUnlockedAchievementCount(), 1u);

    m_client->setRefuseStore(true);
    EXPECT_EQ(m_net.unlockAchievement(52), 9);
    EXPECT_EQ(FNetAchievement::getRow(52)->achieved, 0) << "a refused store leaves the flag clear";
    m_client->setRefuseStore(false);
    EXPECT_EQ(m_net.unlockAchievement(52), 0);
    EXPECT_EQ(FNetAchievement::getRow(52)->achieved, 1);
}

TEST_F(NetAchievements, StatisticsOfAnotherGameOrAFailedRequestChangeNothing) {
    // Must precede start(), whose request is answered under this game id.
    m_client->setCallbackGameId(kAppId + 1);
    start();
    Platform::runStoreCallbacks();
    EXPECT_FALSE(m_net.getAchievementService()->hasReceivedStats());
    EXPECT_STREQ(FNetAchievement::getRow(2)->displayName, "MAX_APRANK") << "still the store name";
    EXPECT_EQ(m_net.unlockAchievement(2), 9);

    // A second initialize() sends a new request, this time answered with an error.
    m_net.terminate();
    m_client->setCallbackGameId(kAppId);
    m_client->setStatsResult(Platform::kStoreResultNoConnection);
    ASSERT_EQ(m_net.initialize(), 0);
    testing::internal::CaptureStderr();
    Platform::runStoreCallbacks();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "RequestStats - failed, 3\n");
    EXPECT_FALSE(m_net.getAchievementService()->hasReceivedStats());
    EXPECT_EQ(m_net.getUnlockedAchievementCount(), 0u);
}

TEST_F(NetAchievements, StoredCallbacksAreReportedForThisGameOnly) {
    start();
    Platform::runStoreCallbacks();
    ASSERT_EQ(m_net.unlockAchievement(22), 0);
    testing::internal::CaptureStderr();
    // The unlock left two callbacks waiting, and they are delivered in this order: statistics
    // first, then the achievement.
    Platform::runStoreCallbacks();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Stored stats for Steam\nStored Achievement for Steam\n");
    testing::internal::CaptureStderr();
    // The pair is the game id and a result. Only the first carries this game's id, so one failure
    // line is expected, not two.
    Platform::dispatchStoreCallback(Platform::kStoreUserStatsStored, {kAppId, 2});
    Platform::dispatchStoreCallback(Platform::kStoreUserStatsStored, {kAppId + 1, 2});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "StatsStored - failed, 2\n");
}

TEST_F(NetAchievements, WithoutAStoreClientEveryUnlockFails) {
    // The offline client: running, nobody logged on.
    Platform::installStoreClient(nullptr);
    Platform::startStoreClient();
    ASSERT_EQ(m_net.initialize(), 0);
    Platform::runStoreCallbacks();
    EXPECT_EQ(m_net.unlockAchievement(0), 9);
    EXPECT_EQ(m_net.getUnlockedAchievementCount(), 0u);
    EXPECT_EQ(m_net.startAchievementJob(0, nullptr, nullptr), 9) << "the service takes no job";
    EXPECT_EQ(m_net.startAchievementJob(0, nullptr, nullptr), 9) << "the first is still the current operation";
    // The refused job stays the current operation until an update clears it, which is why the
    // second start above also fails.
    m_net.update();
    EXPECT_EQ(m_net.getCurrentOperation(), 0);
    EXPECT_EQ(m_net.getLastResult(), 1);
    Platform::shutDownStoreClient();
}

}  // namespace
