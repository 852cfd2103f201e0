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
#include "game/draw/windows/list_menu.h"
#include "game/tables/text_tables.h"
#include "game/field/field_map.h"
#include "game/script/kx3_script.h"
#include "game/script/script_thread.h"
#include "tools/script/script_assembler.h"
#include "platform/os/thread.h"
#include "tests/game/app/kx3_app_fixture.h"
#include "tools/tbl/tbl_writer.h"

namespace {

using GameAppTest::TestApp;

// Runs an overlay against a save-data manager that writes real files in the background. Tests
// advance the overlay by hand with update(), and call finishWrite() first when they need the write
// to be over, so results do not depend on disk speed.
class SaveOverlay : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene comes first because its start creates the tables that writeTexts() later
        // replaces. The user folder has to be prepared before its path is read and before the
        // manager starts.
        m_app.requestScene(0);
        ASSERT_EQ(m_app.initScene(), Zizuz::ZE_RESULT_NO_ERROR);
        prepareUserFolder(m_app.getSettings());
        // The platform's file layer reads '\\' as '/'; the test's own file calls do not.
        m_folder = getUserFolderPath();
        std::replace(m_folder.begin(), m_folder.end(), '\\', '/');
        ASSERT_FALSE(m_folder.empty());
        ASSERT_EQ(m_manager.initialize(), 0);
        ASSERT_TRUE(m_overlay.bindSaveManager(&m_manager));
        writeTexts();
    }
    void TearDown() override {
        // A write may still be running, and it must end before the scene, the tables and the
        // scratch folder go away.
        finishWrite();
        m_app.releaseWindowLists();
        (void)m_app.exitScene();
        m_app.getTables().destroy();
    }
    // The texts the overlay shows: its four save messages, its two
    // questions and the answers.
    void writeTexts() {
        TblTool::Table table;
        const std::pair<std::int64_t, const char*> texts[] = {{32, "Yes"},        {33, "No"},
                                                              {814, "Saving"},    {815, "Saving."},
                                                              {816, "Saving.."},  {817, "Saving..."},
                                                              {861, "Retry backup?"}, {862, "Retry system?"}};
        for (const auto& [id, text] : texts) {
            table.rows.push_back(TblTool::schemaRow("TextTableData", {{"id", id}, {"text", std::string(text)}}));
        }
        const std::filesystem::path path = m_firstMap.folder().path() / "data/text/dat/t_text.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
        // The scene's start made the table from the empty folder: made again.
        TextTable*& text = m_app.getTables().text;
        delete text;
        text = new TextTable();
        ASSERT_STREQ(getSystemText(814), "Saving");
    }
    // The player answers the open question: the menu's fade ends, then down
    // for no and confirm, each press one frame of the window list.
    void answer(bool yes) {
        // Confirm is logical pad action 2 with the default assignment.
        updateDrawList(m_app.windowLists[0], 0.25f);
        if (!yes) {
            press(14);
        }
        press(2);
    }
    // One held frame reads as a fresh press. Setting it back to 0 keeps the next list update from
    // seeing the key again.
    void press(std::uint32_t action) {
        m_app.setActionHoldFrames(action, 1);
        updateDrawList(m_app.windowLists[0], 1.0f / 60.0f);
        m_app.setActionHoldFrames(action, 0);
    }
    // Waits for the manager alone. The overlay does not learn of the result until its next
    // update().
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
    // Expects the plain file that breakFolder() left: remove() throws on a folder that is not
    // empty.
    void mendFolder() {
        std::filesystem::remove(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    // Slot 5 would be read from /save005.dat. A missing file gives an empty vector, which tests
    // use to show that nothing was written.
    std::vector<std::uint8_t> readSave(std::int32_t slot) {
        char name[32];
        std::snprintf(name, sizeof name, "/save%03d.dat", slot);
        std::ifstream in(m_folder + name, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    // The order of these members matters. The folders are made before the application and deleted
    // after it, and the overlay is destroyed first because it refers to both the application and
    // the manager.
    GameAppTest::UserFolder m_user;
    GameAppTest::FirstMapFolder m_firstMap;
    ZizuzTest::RecordingSink m_sink;
    TestApp m_app;
    FSaveDataManager m_manager;
    SaveProgressOverlay m_overlay{m_app};
    std::string m_folder;
};

TEST_F(SaveOverlay, AnAutoSaveShowsItsWholeTimeThenCoolsDown) {
    // Set before the start and reset right after it, so the image copied at the start differs from
    // one built later.
    m_app.setFlag(1000);
    ASSERT_TRUE(m_overlay.start(250));
    EXPECT_TRUE(m_overlay.isActive());
    EXPECT_FALSE(m_overlay.start(251)) << "a write is running";
    EXPECT_EQ(m_overlay.getSlot(), 250);
    EXPECT_FLOAT_EQ(m_overlay.getDisplayTime(), 2.5f);

    // Later changes of the game data do not reach the write.
    m_app.resetFlag(1000);
    finishWrite();
    // The first update after the write sees its result. Of the 2.5 seconds of display time 0.3 are
    // now used.
    m_overlay.update(0.3f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing);
    EXPECT_TRUE(m_overlay.hasSucceeded());
    const std::vector<std::uint8_t> written = readSave(250);
    ASSERT_EQ(written.size(), kSaveImageSize);
    EXPECT_EQ(std::memcmp(written.data(), m_overlay.getImageCopy(), kSaveImageSize), 0);
    m_app.buildSaveImage(0);
    EXPECT_NE(std::memcmp(m_app.getSaveImage(), m_overlay.getImageCopy(), kSaveImageSize), 0)
        << "the live image has moved on, the written copy has not";

    // 0.3 + 2.1 = 2.4 seconds, just short of 2.5; the next 0.11 pass the limit.
    m_overlay.update(2.1f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing) << "shown until 2.5 s after the start";
    EXPECT_TRUE(m_overlay.isDrawn());
    m_overlay.update(0.11f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kIdle);
    EXPECT_FLOAT_EQ(m_overlay.getTargetAlpha(), 0.0f);
    EXPECT_TRUE(m_overlay.isCoolingDown());
    // The cool-down runs from the moment the overlay became idle: it still holds at 14.8 seconds
    // and has ended at 15.05.
    m_overlay.update(14.8f);
    EXPECT_TRUE(m_overlay.isCoolingDown());
    m_overlay.update(0.25f);
    EXPECT_FALSE(m_overlay.isCoolingDown());
    EXPECT_EQ(m_app.choiceMenu.getCount(), 0) << "no question was asked";
}

TEST_F(SaveOverlay, FailedSavesAskTheirQuestionAndRetryOnYes) {
    breakFolder();
    ASSERT_TRUE(m_overlay.start(250)) << "the manager takes the write; the file fails";
    finishWrite();
    m_overlay.update(0.1f);
    EXPECT_FALSE(m_overlay.hasSucceeded());
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing) << "an auto-save closes silently";
    EXPECT_FLOAT_EQ(m_overlay.getDisplayTime(), 0.0f);
    EXPECT_FALSE(m_app.isChoiceOpen());
    // The failure set the display time to 0, so an update of no length is enough to become idle.
    m_overlay.update(0.0f);
    ASSERT_FALSE(m_overlay.isActive());

    // Slot 319 is the system save and 260 an ordinary one. Each has its own question, and unlike
    // the auto-save in 250 they do ask.
    const struct {
        std::int32_t slot;
        std::int32_t text;
    } cases[] = {{319, 862}, {260, 861}};
    for (const auto& c : cases) {
        ASSERT_TRUE(m_overlay.start(c.slot)) << c.slot;
        if (c.slot == 319) {
            // The write may end at any update, so the cycling is checked on
            // the window below.
            EXPECT_STREQ(m_app.messageWindow.text, "Saving");
            EXPECT_TRUE(m_app.isSystemMessageOpen(false));
        }
        finishWrite();
        m_overlay.update(0.1f);
        ASSERT_EQ(m_overlay.getState(), SaveProgressOverlay::kAsking) << c.slot;
        EXPECT_STREQ(m_app.messageWindow.text, getSystemText(c.text));
        EXPECT_TRUE(m_app.isChoiceOpen()) << "the question replaced the message";
        EXPECT_FALSE(m_app.isSystemMessageOpen(false));
        m_overlay.update(0.1f);
        EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kAsking) << "waits for the answer";

        // Mended before the answer, because the update after a yes starts the new write at once.
        mendFolder();
        answer(true);
        m_overlay.update(0.1f);
        ASSERT_EQ(m_overlay.getState(), SaveProgressOverlay::kRunning) << "yes writes again";
        EXPECT_FLOAT_EQ(m_overlay.getDisplayTime(), 2.5f);
        finishWrite();
        m_overlay.update(0.1f);
        EXPECT_TRUE(m_overlay.hasSucceeded());
        EXPECT_EQ(readSave(c.slot).size(), c.slot == 319 ? 3488u : kSaveImageSize);
        // Skips the rest of the display time, so the next start() is not refused.
        m_overlay.waitUntilIdle();
        EXPECT_FALSE(m_overlay.isActive());
        // Broken again for the next round, and after the last one for the save in slot 270.
        breakFolder();
    }

    ASSERT_TRUE(m_overlay.start(270));
    finishWrite();
    m_overlay.update(0.1f);
    ASSERT_EQ(m_overlay.getState(), SaveProgressOverlay::kAsking);
    answer(false);
    m_overlay.update(0.1f);
    EXPECT_EQ(m_overlay.getState(), SaveProgressOverlay::kClosing) << "no gives up";
    mendFolder();
}

TEST_F(SaveOverlay, WaitingEndsADisplayTimeAndAnOpenQuestion) {
    ASSERT_TRUE(m_overlay.start(250));
    // Waits for the write and then drops what is left of the 2.5 seconds, with no update() call
    // from the test.
    m_overlay.waitUntilIdle();
    EXPECT_FALSE(m_overlay.isActive()) << "the display time counts as used up";
    EXPECT_TRUE(m_overlay.hasSucceeded());
    EXPECT_TRUE(m_overlay.isCoolingDown());

    breakFolder();
    // The start succeeds although the overlay is still cooling down from the auto-save, so the
    // cool-down does not block a system save.
    ASSERT_TRUE(m_overlay.start(319));
    m_overlay.waitUntilIdle();
    EXPECT_FALSE(m_overlay.isActive()) << "the question counts as declined";
    EXPECT_FALSE(m_overlay.hasSucceeded());
    EXPECT_FALSE(m_app.isChoiceOpen()) << "the question went with the wait";
    EXPECT_EQ(m_app.choiceMenu.getCount(), 0);
    mendFolder();
}

TEST_F(SaveOverlay, TheSpinTheFadeAndTheFramePhase) {
    m_overlay.update(0.0f);
    EXPECT_FALSE(m_overlay.isDrawn());
    ASSERT_TRUE(m_overlay.start(250));
    // Half a second turns the spin by 180 degrees, so a full turn takes one second. The alpha
    // covers 8% of its remaining way to 1 in the update: from 0 to 0.08.
    m_overlay.update(0.5f);
    EXPECT_FLOAT_EQ(m_overlay.getSpinAngle(), 180.0f);
    EXPECT_FLOAT_EQ(m_overlay.getAlpha(), 0.08f);
    EXPECT_FLOAT_EQ(m_overlay.getFramePhase(), 0.5f);
    // Now one second in all: 360 degrees wrap to 0, the phase 1.0 wraps to 1.0 - 0.7 = 0.3, and
    // the alpha gains 8% of the remaining 0.92, reaching 0.1536.
    m_overlay.update(0.5f);
    EXPECT_NEAR(m_overlay.getSpinAngle(), 0.0f, 1e-4f) << "wraps at 360";
    EXPECT_NEAR(m_overlay.getFramePhase(), 0.3f, 1e-5f) << "wraps at 0.7";
    EXPECT_NEAR(m_overlay.getAlpha(), 0.08f + 0.92f * 0.08f, 1e-6f);
    EXPECT_TRUE(m_overlay.isDrawn());
}

// The system save's message: 814-817, each for 8 pages, then 814 again;
// closing ends it.
TEST_F(SaveOverlay, EachTextLastsEightPagesAndTheLastWrapsToTheFirst) {
    EXPECT_EQ(m_app.showPagedSystemMessage(814, 817, 8), 1);
    EXPECT_STREQ(m_app.messageWindow.text, "Saving");
    EXPECT_TRUE(m_app.isSystemMessageOpen(false));
    std::vector<std::string> shown;
    for (int n = 1; n <= 40; ++n) {
        m_app.nextSystemMessagePage();
        // Samples pages 1, 9, 17, 25 and 33, the first of each group of eight. The fifth sample
        // falls after the last text and shows the wrap.
        if (n % 8 == 1) {
            shown.push_back(m_app.messageWindow.text);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Saving", "Saving.", "Saving..", "Saving...", "Saving"}));
    EXPECT_EQ(m_app.messageWindow.progress, TextWindow::kWholeText);
    m_app.closeSystemMessage();
    EXPECT_FALSE(m_app.isSystemMessageOpen(false));
    EXPECT_TRUE(m_app.isSystemMessageOpen(true)) << "visible while it fades";
    // Closing starts a fade, and the list update is what finishes it and releases the window.
    updateDrawList(m_app.windowLists[0], 0.2f);
    EXPECT_FALSE(m_app.isSystemMessageOpen(true));
    EXPECT_EQ(m_app.windowLists[0], nullptr) << "released from the list";
}

// The script save command through the application's overlay: 210 with 5
// writes save 260, 30 writes nothing, 220 the system data; each wait holds
// the script until the overlay is done.
TEST_F(SaveOverlay, ScriptSavesWriteTheirSlotsThroughTheApplicationsOverlay) {
    SaveProgressOverlay* overlay = m_app.getSaveOverlay();
    ASSERT_NE(overlay, nullptr);
    // The application has an overlay of its own, apart from m_overlay. Both are bound to the same
    // manager, so finishWrite() serves this one too.
    ASSERT_TRUE(overlay->bindSaveManager(&m_manager));
    ScriptScn script;
    ScriptScnThread thread;
    // Assembles the lines into a Main function, writes the file where the loader looks for it and
    // starts it. A failed ASSERT leaves just the lambda, not the test.
    auto run = [&](const std::string& lines) {
        ScriptTool::Bytes bytes;
        std::string error;
        ASSERT_TRUE(ScriptTool::assemble(".script save\n.function Main\nMain:\n" + lines + "\n  end\n", bytes, &error))
            << error;
        const std::string path = "data/scripts/scena/dat/save.dat";
        const std::filesystem::path full = m_firstMap.folder().path() / path;
        std::filesystem::create_directories(full.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(full.string(), bytes));
        ASSERT_NE(Script::Load(&script, path.c_str(), 2, true), nullptr);
        thread.init();
        ASSERT_TRUE(startScriptFunction(&script, &thread, "Main", true, true, false, true));
    };
    // Each step ends the write, lets the overlay notice it, then lets the script test its wait.
    // The limit of 100 steps makes a wait that never ends fail the checks instead of hanging.
    auto pump = [&] {
        for (int n = 0; n < 100 && thread.isRunning(); ++n) {
            finishWrite();
            overlay->update(0.1f);
            thread.update(0.1f);
        }
    };
    // With 30 nothing is started, so the first wait passes at once. The second holds the script,
    // and variable 63 gets its value after that wait, which makes it the sign that the script went
    // on.
    run("  script_save 210 30\n  script_save 211\n  script_save 210 5\n  script_save 211\n  set_int_var 63 [ 1 ]");
    EXPECT_EQ(overlay->getSlot(), 260);
    EXPECT_TRUE(thread.isRunning()) << "the wait holds the script";
    pump();
    EXPECT_EQ(script.getVar(63), 1);
    EXPECT_EQ(readSave(260).size(), kSaveImageSize);
    // 5 stands for slot 260, so 30 would by the same step be slot 285; that file must not exist.
    EXPECT_TRUE(readSave(285).empty());

    // The same script and thread objects are loaded and started again. The new value 2 tells this
    // run from the first.
    run("  script_save 220\n  script_save 221\n  set_int_var 63 [ 2 ]");
    EXPECT_EQ(overlay->getSlot(), SaveProgressOverlay::kSystemSlot);
    EXPECT_STREQ(m_app.messageWindow.text, "Saving") << "the system save's notice";
    pump();
    EXPECT_EQ(script.getVar(63), 2);
    EXPECT_EQ(readSave(319).size(), 3488u);
}

}  // namespace
