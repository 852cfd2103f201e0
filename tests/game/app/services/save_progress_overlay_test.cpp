// The save-progress overlay through the real save-data manager writing into
// a scratch user folder.
#include "game/app/services/save_progress_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/app/save_data_manager.h"
#include "framework/app/settings_files.h"
#include "game/app/save/save_image_layout.h"
#include "game/draw/system_message_window.h"
#include "game/field/field_map.h"
#include "platform/os/thread.h"
#include "tests/game/app/kx3_app_fixture.h"

namespace {

using GameAppTest::TestApp;

class SaveOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.requestScene(0);
        ASSERT_EQ(m_app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        prepareUserFolder(m_app.getSettings());
        // The platform's file layer reads '\\' as '/'; the test's own file calls do not.
        m_folder = getUserFolderPath();
        std::replace(m_folder.begin(), m_folder.end(), '\\', '/');
        ASSERT_FALSE(m_folder.empty());
        ASSERT_EQ(m_manager.initialize(), 0);
        ASSERT_TRUE(m_overlay.bindSaveManager(&m_manager));
    }
    void TearDown() override {
        finishWrite();
        (void)m_app.exitScene();
    }
    void finishWrite() {
        while (m_manager.isBusy()) {
            Platform::sleepMilliseconds(1);
        }
    }
    // The user folder becomes a plain file, so every write into it fails.
    void breakFolder() {
        std::filesystem::remove_all(m_folder);
        std::ofstream(m_folder) << "not a folder";
    }
    void mendFolder() {
        std::filesystem::remove(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    std::vector<std::uint8_t> readSave(std::int32_t slot) {
        char name[32];
        std::snprintf(name, sizeof name, "/save%03d.dat", slot);
        std::ifstream in(m_folder + name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    GameAppTest::UserFolder m_user;
    GameAppTest::FirstMapFolder m_firstMap;
    ZizuzTest::RecordingSink m_sink;
    TestApp m_app;
    FSaveDataManager m_manager;
    SaveProgressOverlay m_overlay{m_app};
    std::string m_folder;
};

TEST_F(SaveOverlay, AnAutoSaveShowsItsWholeTimeThenCoolsDown) {
    m_app.setFlag(1000);
    ASSERT_TRUE(m_overlay.start(250));
    EXPECT_TRUE(m_overlay.isActive());
    EXPECT_FALSE(m_overlay.start(251)) << "a write is running";
    EXPECT_EQ(m_overlay.getSlot(), 250);
    EXPECT_FLOAT_EQ(m_overlay.getDisplayTime(), 2.5f);

    // Later changes of the game data do not reach the write.
    m_app.resetFlag(1000);
    finishWrite();
    m_overlay.update(0.3f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing);
    EXPECT_TRUE(m_overlay.hasSucceeded());
    const std::vector<std::uint8_t> written = readSave(250);
    ASSERT_EQ(written.size(), kSaveImageSize);
    EXPECT_EQ(std::memcmp(written.data(), m_overlay.getImageCopy(), kSaveImageSize), 0);
    m_app.buildSaveImage(0);
    EXPECT_NE(std::memcmp(m_app.getSaveImage(), m_overlay.getImageCopy(), kSaveImageSize), 0)
        << "the live image has moved on, the written copy has not";

    m_overlay.update(2.1f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing) << "shown until 2.5 s after the start";
    EXPECT_TRUE(m_overlay.isDrawn());
    m_overlay.update(0.11f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kIdle);
    EXPECT_FLOAT_EQ(m_overlay.getTargetAlpha(), 0.0f);
    EXPECT_TRUE(m_overlay.isCoolingDown());
    m_overlay.update(14.8f);
    EXPECT_TRUE(m_overlay.isCoolingDown());
    m_overlay.update(0.25f);
    EXPECT_FALSE(m_overlay.isCoolingDown());
    EXPECT_EQ(m_app.getSystemMessageWindow().getQuestionCount(), 0u);
}

TEST_F(SaveOverlay, FailedSavesAskTheirQuestionAndRetryOnYes) {
    SystemMessageWindow& window = m_app.getSystemMessageWindow();
    breakFolder();
    ASSERT_TRUE(m_overlay.start(250)) << "the manager takes the write; the file fails";
    finishWrite();
    m_overlay.update(0.1f);
    EXPECT_FALSE(m_overlay.hasSucceeded());
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing) << "an auto-save closes silently";
    EXPECT_FLOAT_EQ(m_overlay.getDisplayTime(), 0.0f);
    EXPECT_EQ(window.getQuestionCount(), 0u);
    m_overlay.update(0.0f);
    ASSERT_FALSE(m_overlay.isActive());

    const struct {
        std::int32_t slot;
        std::int32_t text;
    } cases[] = {{319, 862}, {260, 861}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_overlay.start(c.slot)) << c.slot;
        if (c.slot == 319) {
            // The write may end at any update, so the cycling is checked on
            // the window below.
            EXPECT_EQ(window.getShownText(), 814);
        }
        finishWrite();
        m_overlay.update(0.1f);
        ASSERT_EQ(m_overlay.getState(), SaveProgressOverlay::kAsking) << c.slot;
        EXPECT_EQ(window.getQuestionText(), c.text);
        EXPECT_FALSE(window.isOpen()) << "the message window closed";
        m_overlay.update(0.1f);
        EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kAsking) << "waits for the answer";

        mendFolder();
        window.answer(1);
        m_overlay.update(0.1f);
        ASSERT_EQ(m_overlay.getState(), SaveProgressOverlay::kRunning) << "yes writes again";
        EXPECT_FLOAT_EQ(m_overlay.getDisplayTime(), 2.5f);
        finishWrite();
        m_overlay.update(0.1f);
        EXPECT_TRUE(m_overlay.hasSucceeded());
        EXPECT_EQ(readSave(c.slot).size(), c.slot == 319 ? 3488u : kSaveImageSize);
        m_overlay.waitUntilIdle();
        EXPECT_FALSE(m_overlay.isActive());
        breakFolder();
    }

    ASSERT_TRUE(m_overlay.start(270));
    finishWrite();
    m_overlay.update(0.1f);
    ASSERT_EQ(m_overlay.getState(), SaveProgressOverlay::kAsking);
    window.answer(0);
    m_overlay.update(0.1f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing) << "no gives up";
    mendFolder();
}

TEST_F(SaveOverlay, WaitingEndsADisplayTimeAndAnOpenQuestion) {
    ASSERT_TRUE(m_overlay.start(250));
    m_overlay.waitUntilIdle();
    EXPECT_FALSE(m_overlay.isActive()) << "the display time counts as used up";
    EXPECT_TRUE(m_overlay.hasSucceeded());
    EXPECT_TRUE(m_overlay.isCoolingDown());

    breakFolder();
    ASSERT_TRUE(m_overlay.start(319));
    m_overlay.waitUntilIdle();
    EXPECT_FALSE(m_overlay.isActive()) << "the question counts as declined";
    EXPECT_FALSE(m_overlay.hasSucceeded());
    EXPECT_EQ(m_app.getSystemMessageWindow().getQuestionCount(), 1u);
    mendFolder();
}

TEST_F(SaveOverlay, TheSpinTheFadeAndTheFramePhase) {
    m_overlay.update(0.0f);
    EXPECT_FALSE(m_overlay.isDrawn());
    ASSERT_TRUE(m_overlay.start(250));
    m_overlay.update(0.5f);
    EXPECT_FLOAT_EQ(m_overlay.getSpinAngle(), 180.0f);
    EXPECT_FLOAT_EQ(m_overlay.getAlpha(), 0.08f);
    EXPECT_FLOAT_EQ(m_overlay.getFramePhase(), 0.5f);
    m_overlay.update(0.5f);
    EXPECT_NEAR(m_overlay.getSpinAngle(), 0.0f, 1e-4f) << "wraps at 360";
    EXPECT_NEAR(m_overlay.getFramePhase(), 0.3f, 1e-5f) << "wraps at 0.7";
    EXPECT_NEAR(m_overlay.getAlpha(), 0.08f + 0.92f * 0.08f, 1e-6f);
    EXPECT_TRUE(m_overlay.isDrawn());
}

// The system save's message: 814-817, each for 8 advances, then 814 again;
// closing stops it.
TEST(SaveOverlayMessage, EachTextLastsEightAdvancesAndTheLastWrapsToTheFirst) {
    SystemMessageWindow window;
    window.showCycling(814, 817, 8);
    std::vector<std::int32_t> shown;
    for (int n = 0; n < 40; ++n) {
        if (n % 8 == 0) {
            shown.push_back(window.getShownText());
        }
        window.advance();
    }
    EXPECT_EQ(shown, (std::vector<std::int32_t>{814, 815, 816, 817, 814}));
    window.close();
    window.advance();
    EXPECT_EQ(window.getShownText(), -1);
    window.showMessage(900);
    for (int n = 0; n < 20; ++n) {
        window.advance();
    }
    EXPECT_EQ(window.getShownText(), 900) << "a plain message does not cycle";
}

}  // namespace
