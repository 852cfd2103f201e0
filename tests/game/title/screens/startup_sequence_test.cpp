// The boot map's start-up sequence on the demo data: its states from the
// logo movie through the system-data read and the DLC check to the title
// map, the skip setting, and the system data it reads (whole, damaged and
// reported, or missing), each ending on "title00".
#include "game/title/screens/startup_sequence.h"

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/thread.h"
#include "framework/app/save_data_manager.h"
#include "game/app/kx3_app.h"
#include "game/title/screens/save_menu.h"
#include "tests/game/title/screens/title_demo_fixture.h"
#include "game/app/game_data_tables.h"
#include "game/tables/item_table.h"
#include "game/tables/small_tables.h"
#include "tools/demo/demo_dlc.h"
#include "tools/demo/demo_movies.h"

namespace {

class StartupOnDemo : public TitleTest::TitleOnDemo {
protected:
    static constexpr std::uint32_t kPadConfirm = 2;
    SaveMenu* saveMenu() { return dynamic_cast<SaveMenu*>(field().getHeapMembers().saveMenu); }
    StartupSequence* sequence() {
        return dynamic_cast<StartupSequence*>(field().getHeapMembers().startupSequence);
    }
    // The states seen after each frame until the sequence is gone (each once);
    // a frame takes a millisecond at least, as the save-data worker reads.
    // A message of the save menu is dismissed as a player would.
    std::vector<std::int32_t> runSequence() {
        std::vector<std::int32_t> states;
        for (int frame = 0; frame < 2000 && sequence() != nullptr && (!sequence()->isStarted() || sequence()->getState() != 0); ++frame) {
            const bool message = saveMenu() != nullptr && saveMenu()->getState() == SaveMenu::kSystemMessage &&
                                 m_app->getActionHoldFrames(kPadConfirm) == 0;
            if (message) {
                m_sawSystemMessage = true;
            }
            m_app->setActionHoldFrames(kPadConfirm, message ? 1 : 0);
            step();
            Zizuz::sleep(1);
            if (sequence() != nullptr && (states.empty() || states.back() != sequence()->getState())) {
                states.push_back(sequence()->getState());
            }
        }
        return states;
    }
    void beforeStart() override {
        m_app->getSettings().m_skipStartupLogo = m_skipStartupLogo;
        if (m_systemSave == SystemSave::kNone) {
            // The per-user folder outlives the cases: an earlier case's file goes.
            std::string folder = m_app->getSaveDataManager()->getSaveFolder();
            std::replace(folder.begin(), folder.end(), '\\', '/');
            std::filesystem::remove(folder + "/save319.dat");
            return;
        }
        // System flag 40 stands for what the system data carries.
        m_app->getSystemSaveData().setSystemFlag(40, true);
        m_app->sealSystemSaveData();
        SystemSaveData saved = m_app->getSystemSaveData();
        if (m_systemSave == SystemSave::kDamaged) {
            saved.bytes[SystemSaveData::kHeaderSize + 100] ^= 0x5A;
        }
        FSaveDataManager* manager = m_app->getSaveDataManager();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->writeSlotFile(SystemSaveData::kSlot, saved.bytes, SystemSaveData::kSize), 0);
        while (manager->isBusy()) {
            Zizuz::sleep(1);
        }
        ASSERT_TRUE(manager->getResult());
        m_app->getSystemSaveData().setSystemFlag(40, false);
    }

    enum class SystemSave { kNone, kWhole, kDamaged };
    bool m_skipStartupLogo = false;
    SystemSave m_systemSave = SystemSave::kNone;
    bool m_sawSystemMessage = false;
};

TEST_F(StartupOnDemo, TheLogoTheSystemDataAndTheDlcCheckLeadToTheTitleMap) {
    // Without its logo movie: the player logs it and the sequence goes on
    // (the movie itself plays in startup_movie_program_test.cpp).
    ASSERT_TRUE(std::filesystem::remove(m_root + DemoTool::demoMoviePath(DemoTool::kDemoLogoMovie)));
    startApplication();
    ASSERT_NE(sequence(), nullptr);
    EXPECT_EQ(m_app->getStateFlags() & StartupSequence::kTitleRunningFlag, 0u);
    const std::vector<std::int32_t> states = runSequence();
    EXPECT_EQ(states, (std::vector<std::int32_t>{2, 3, 4, 7, 8, 0}));
    EXPECT_TRUE(m_sink.contains(2, "playMovie(kx3_logo)"));
    EXPECT_TRUE(m_sink.contains(1, "kx3_logo.avi")) << "the missing movie is logged and the sequence goes on";
    EXPECT_EQ(titleHooks("tlogo"), hookDigits({"TITLE_START"}));
    EXPECT_NE(m_app->getStateFlags() & StartupSequence::kTitleRunningFlag, 0u);
    // The DLC check read the demo's two packs: both on disk, so both are
    // available, but the second cannot be loaded with the first, which
    // was loaded before it: only the first one's item is in the table.
    const GameDataTables& tables = m_app->getTables();
    ASSERT_NE(tables.dlc, nullptr);
    EXPECT_EQ(tables.dlc->m_records.count(), std::size(DemoTool::kDemoDlcs));
    for (const DemoTool::DemoDlc& pack : DemoTool::kDemoDlcs) {
        const DlcTable::Record* row = tables.dlc->find(pack.number);
        ASSERT_NE(row, nullptr) << pack.name;
        EXPECT_STREQ(row->name.c_str(), pack.name);
        EXPECT_NE(row->state & DlcTable::kAvailable, 0) << pack.name;
    }
    ASSERT_NE(tables.item, nullptr);
    EXPECT_NE(tables.item->find(DemoTool::kDemoDlcs[0].item), nullptr);
    EXPECT_EQ(tables.item->find(DemoTool::kDemoDlcs[1].item), nullptr) << "excluded by the pack loaded before it";

    ASSERT_TRUE(stepUntilMap("title00"));
    EXPECT_STREQ(m_app->getEntryName(), "DefaultEntry");
    EXPECT_EQ(field().getHeapMembers().startupSequence, nullptr) << "leaving the boot map deletes the sequence";
}

TEST_F(StartupOnDemo, SkippingTheLogoGoesStraightToTheSystemDataRead) {
    m_skipStartupLogo = true;
    startApplication();
    EXPECT_EQ(runSequence(), (std::vector<std::int32_t>{3, 4, 7, 8, 0}));
    EXPECT_FALSE(m_sink.contains(2, "playMovie(kx3_logo)")) << "no movie is requested";
    EXPECT_TRUE(stepUntilMap("title00"));
}

TEST_F(StartupOnDemo, TheSystemDataIsTakenOnlyWhenWhole) {
    const struct {
        SystemSave save;
        bool flagAfter;
    } cases[] = {{SystemSave::kWhole, true}, {SystemSave::kDamaged, false}, {SystemSave::kNone, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.save));
        TearDown();
        SetUp();
        m_skipStartupLogo = true;
        m_systemSave = c.save;
        startApplication();
        m_sawSystemMessage = false;
        runSequence();
        EXPECT_EQ(m_app->checkSystemFlag(40), c.flagAfter);
        EXPECT_EQ(m_sawSystemMessage, c.save == SystemSave::kDamaged) << "only damaged data is reported (856)";
        EXPECT_TRUE(stepUntilMap("title00")) << "a missing file closes the menu quietly and the sequence goes on";
    }
}

}  // namespace
