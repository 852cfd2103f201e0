/*
 * Runs the store's achievement clients against a scratch file and records the callbacks they
 * deliver. A request reads the file and queues a notice, a store writes the entries back and
 * queues more, and nothing reaches the recorder until callbacks are run. Entries can be changed
 * after a request has loaded them. Without an installed client, starting the store brings up an
 * offline one that refuses its calls. The last test works on the registration table alone.
 */
#include "platform/store/file_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/os/test_files.h"

namespace {

using Platform::FileStoreClient;

// A flat copy of what a callback was given, so that it can be checked after the callback has
// returned.
struct Delivered {
    std::int32_t id;
    std::uint64_t gameId;
    std::int32_t result;
};

// The user pointer has to be the vector that was passed at registration, since the cast can't
// check it.
void record(void* user, std::int32_t id, const Platform::StoreCallbackData& data) {
    static_cast<std::vector<Delivered>*>(user)->push_back({id, data.gameId, data.result});
}

class StoreClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The three ids seen in these tests: 1101 follows a request, 1102 a store, and 1103 comes
        // once for each newly achieved entry.
        for (std::int32_t id : {1101, 1102, 1103}) {
            m_handles.push_back(Platform::registerStoreCallback(id, &record, &m_delivered));
        }
    }
    void TearDown() override {
        // The registrations hold the address of m_delivered, so they must go before the fixture
        // does.
        for (std::uint32_t handle : m_handles) {
            Platform::unregisterStoreCallback(handle);
        }
        // A test installs a client that is local to its body and already destroyed here, so the
        // pointer to it must not stay behind for the next test.
        Platform::installStoreClient(nullptr);
    }
    TempFolder m_folder;
    std::vector<Delivered> m_delivered;
    std::vector<std::uint32_t> m_handles;
};

TEST_F(StoreClientTest, TheOfflineClientIsNeverLoggedOnAndSendsNothing) {
    EXPECT_EQ(Platform::getStoreUserStats(), nullptr) << "no interface before the client runs";
    ASSERT_TRUE(Platform::startStoreClient());
    Platform::StoreClient* client = Platform::getStoreUserStats();
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(client->isLoggedOn());
    EXPECT_FALSE(client->requestCurrentStats());
    EXPECT_FALSE(client->setAchievement("SCRAFT"));
    EXPECT_FALSE(client->storeStats());
    Platform::runStoreCallbacks();
    EXPECT_TRUE(m_delivered.empty());
    Platform::shutDownStoreClient();
    EXPECT_EQ(Platform::getStoreUserStats(), nullptr);
}

TEST_F(StoreClientTest, StatisticsComeFromTheFileOnTheFirstRunOfCallbacks) {
    const std::string path = m_folder / "achievements.txt";
    // SCRAFT and FASTATTACK must load, the latter with both texts missing. The line without a tab
    // has no flag at all, and HALF has a 7 where 0 or 1 is expected.
    writeWhole(path,
               "SCRAFT\t1\tFinal art\tUse an S-craft\n"
               "broken line without a tab\n"
               "TBONUS\t0\tBonus\t\n"
               "HALF\t7\tnot a flag\n"
               "FASTATTACK\t0\n");
    FileStoreClient client(path.c_str(), 480);
    // The id differs from the 480 given to the constructor, so the delivered 481 can only come
    // from this call.
    client.setCallbackGameId(481);
    // The scripted result changes just the notice: the entries are loaded all the same, as the
    // lookups further down show.
    client.setStatsResult(Platform::kStoreResultFail);
    Platform::installStoreClient(&client);
    Platform::startStoreClient();
    ASSERT_TRUE(client.requestCurrentStats());
    EXPECT_TRUE(m_delivered.empty()) << "nothing before the callbacks run";
    Platform::runStoreCallbacks();
    ASSERT_EQ(m_delivered.size(), 1u);
    EXPECT_EQ(m_delivered[0].id, 1101);
    EXPECT_EQ(m_delivered[0].gameId, 481u) << "the scripted game id";
    EXPECT_EQ(m_delivered[0].result, Platform::kStoreResultFail);
    Platform::runStoreCallbacks();
    EXPECT_EQ(m_delivered.size(), 1u) << "delivered once";

    bool achieved = false;
    EXPECT_TRUE(client.getAchievement("SCRAFT", &achieved));
    EXPECT_TRUE(achieved);
    EXPECT_STREQ(client.getAchievementDisplayAttribute("SCRAFT", "name"), "Final art");
    EXPECT_STREQ(client.getAchievementDisplayAttribute("SCRAFT", "desc"), "Use an S-craft");
    EXPECT_TRUE(client.getAchievement("FASTATTACK", &achieved)) << "texts may be missing";
    EXPECT_FALSE(achieved);
    EXPECT_STREQ(client.getAchievementDisplayAttribute("FASTATTACK", "name"), "");
    EXPECT_FALSE(client.getAchievement("HALF", &achieved)) << "a line with a bad flag is skipped";
    EXPECT_FALSE(client.getAchievement("broken line without a tab", &achieved));
}

// A damaged line costs that line only: a NUL byte, an overlong line and a
// last line without its line end keep the entries around them, which the
// next store writes back.
TEST_F(StoreClientTest, ADamagedLineLosesOnlyItselfAndTheStoreKeepsTheRest) {
    const std::string path = m_folder / "achievements.txt";
    std::string text = "BEFORE\t1\tA\tB\n";
    // The NUL is appended as a single char because inside a literal it would end the text, and
    // "side" would be lost before reaching the file.
    text += std::string("NUL\t1\tin") + '\0' + "side\n";
    text += "AFTERNUL\t1\n";
    // The whole overlong line has to be skipped, not just its first part; otherwise its tail would
    // be read as a line of its own.
    text += "LONG\t0\t" + std::string(600, 'x') + "\n";
    text += "AFTERLONG\t1\tC\tD\r\n";
    text += "LAST\t0";
    writeWhole(path, text);
    FileStoreClient client(path.c_str(), 480);
    client.setLoggedOn(true);
    // No callbacks are run in this test: the entries are available once the request returns, and
    // only the notice waits.
    ASSERT_TRUE(client.requestCurrentStats());
    bool achieved = false;
    for (const char* name : {"BEFORE", "AFTERNUL", "AFTERLONG"}) {
        EXPECT_TRUE(client.getAchievement(name, &achieved)) << name;
        EXPECT_TRUE(achieved) << name;
    }
    EXPECT_TRUE(client.getAchievement("NUL", &achieved)) << "the text ends at the NUL";
    EXPECT_STREQ(client.getAchievementDisplayAttribute("NUL", "name"), "in");
    EXPECT_FALSE(client.getAchievement("LONG", &achieved));
    EXPECT_TRUE(client.getAchievement("LAST", &achieved));
    EXPECT_FALSE(achieved);
    EXPECT_STREQ(client.getAchievementDisplayAttribute("AFTERLONG", "desc"), "D") << "the CR is no part of it";
    ASSERT_TRUE(client.storeStats());
    // The store writes a uniform form: four fields, three tabs and a plain line feed. AFTERNUL,
    // read without texts, gains two empty ones, NUL keeps "in" and loses "side", AFTERLONG loses
    // its CR, and LONG is gone from the file.
    EXPECT_EQ(readWhole(path),
              "BEFORE\t1\tA\tB\nNUL\t1\tin\t\nAFTERNUL\t1\t\t\nAFTERLONG\t1\tC\tD\nLAST\t0\t\t\n");
}

TEST_F(StoreClientTest, StoringWritesTheFileAndAnnouncesNewAchievements) {
    const std::string path = m_folder / "achievements.txt";
    writeWhole(path, "SCRAFT\t1\tFinal art\t\nTBONUS\t0\tBonus\tTeam bonus\n");
    FileStoreClient client(path.c_str(), 480);
    EXPECT_FALSE(client.setAchievement("TBONUS")) << "unknown before the statistics were read";
    ASSERT_TRUE(client.requestCurrentStats());
    EXPECT_FALSE(client.setAchievement("NOT_THERE"));
    ASSERT_TRUE(client.setAchievement("TBONUS"));
    ASSERT_TRUE(client.storeStats());
    EXPECT_EQ(readWhole(path), "SCRAFT\t1\tFinal art\t\nTBONUS\t1\tBonus\tTeam bonus\n");
    client.runCallbacks();
    // The request's 1101 was still queued, so it comes first, followed by 1102 for the store and
    // 1103 for TBONUS.
    ASSERT_EQ(m_delivered.size(), 3u);
    EXPECT_EQ(m_delivered[1].id, 1102);
    EXPECT_EQ(m_delivered[1].gameId, 480u);
    EXPECT_EQ(m_delivered[2].id, 1103) << "one for TBONUS only: SCRAFT was achieved before";

    m_delivered.clear();
    ASSERT_TRUE(client.storeStats());
    client.runCallbacks();
    ASSERT_EQ(m_delivered.size(), 1u) << "nothing new to announce";

    client.setRefuseStore(true);
    EXPECT_FALSE(client.storeStats());
    client.setLoggedOn(false);
    EXPECT_FALSE(client.requestCurrentStats());
    // Refused calls count too: one request that worked and one while logged off make 2, two stores
    // that worked and one refused make 3.
    EXPECT_EQ(client.getRequestCalls(), 2u);
    EXPECT_EQ(client.getStoreCalls(), 3u);
}

TEST_F(StoreClientTest, RegistrationsAreBoundedAndFreedByHandle) {
    std::vector<std::uint32_t> extra;
    std::uint32_t handle;
    // A handle of 0 means that no slot was left, which ends the loop. The fixture's three
    // registrations take up slots as well.
    while ((handle = Platform::registerStoreCallback(1102, &record, &m_delivered)) != 0) {
        extra.push_back(handle);
    }
    EXPECT_EQ(extra.size() + m_handles.size(), Platform::kStoreCallbackCapacity);
    EXPECT_EQ(Platform::registerStoreCallback(1101, nullptr, nullptr), 0u);
    Platform::dispatchStoreCallback(1102, {5, 1});
    // Dispatching calls the functions directly, without a queue. Each extra registration for 1102
    // records one delivery and the fixture's own adds 1; those for 1101 and 1103 stay silent.
    EXPECT_EQ(m_delivered.size(), extra.size() + 1);
    for (std::uint32_t h : extra) {
        Platform::unregisterStoreCallback(h);
    }
    m_delivered.clear();
    Platform::dispatchStoreCallback(1102, {5, 1});
    EXPECT_EQ(m_delivered.size(), 1u);
}

}  // namespace
