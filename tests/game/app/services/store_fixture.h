// An application whose platform services run on a file-backed store client
// that holds the game's 53 achievements, the statistics already delivered.
#pragma once

#include <string>

#include "framework/app/net_achievement.h"
#include "framework/app/service_bases.h"
#include "platform/store/file_store.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tests/platform/os/test_files.h"

namespace GameAppTest {

// Installs its client and services for the whole process while it lives, and writes the store's
// file into a temporary folder.
class StoreFixture {
public:
    static constexpr std::uint64_t kAppId = 77;

    // achieved[n] marks achievement n as unlocked before the run.
    explicit StoreFixture(const bool* achieved = nullptr, bool deliver = true)
        : m_path(writeFile(achieved)), m_client(m_path.c_str(), kAppId) {
        // The client has to be in place before it is started and before the net layer initializes
        // on it.
        Platform::installStoreClient(&m_client);
        Platform::startStoreClient();
        m_net.initialize();
        setPlatformServices(&m_net);
        if (deliver) {
            // Delivers the statistics. Until this has run, the store refuses unlocks.
            Platform::runStoreCallbacks();
        }
    }
    ~StoreFixture() {
        // Ended while the client is still installed. The shared pointers are then cleared, because
        // the members they point to are destroyed next.
        m_net.terminate();
        setPlatformServices(nullptr);
        Platform::installStoreClient(nullptr);
    }
    // Reads the file itself, so it shows what reached the store and not what the application
    // recorded.
    bool storedAsAchieved(std::int32_t n) const {
        const std::string line = std::string(FNetAchievement::getStoreName(n)) + "\t1\t";
        return readWhole(m_path).find(line) != std::string::npos;
    }
    Platform::FileStoreClient& client() { return m_client; }
    // Called from the constructor's initializer list, so it may use nothing but m_folder.
    std::string writeFile(const bool* achieved) const {
        std::string text;
        for (std::int32_t n = 0; n < 53; ++n) {
            text += FNetAchievement::getStoreName(n);
            text += achieved != nullptr && achieved[n] ? "\t1\t\t\n" : "\t0\t\t\n";
        }
        const std::string path = m_folder / "achievements.txt";
        writeWhole(path, text);
        return path;
    }
    FNet& net() { return m_net; }

private:
    // Declared first because m_path is made inside it, and m_client in turn opens m_path.
    TempFolder m_folder;
    std::string m_path;
    Platform::FileStoreClient m_client;
    FNet m_net;
};

}  // namespace GameAppTest
