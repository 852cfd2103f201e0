// The carry-over road on the demo data: a clear-data save (flag 774) built
// by the save image and written to a slot, loaded through the save menu from
// the title's load entry; the carry-over question, the four explanations,
// the list with its exclusive pairs and value 22, the final question 1579,
// giving up, and the new game that keeps the loaded play time.
#include <cstring>

#include "engine/core/thread.h"
#include "framework/app/save_data_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/save/save_image.h"
#include "game/app/save/save_image_layout.h"
#include "game/title/screens/save_menu.h"
#include "game/title/screens/title_item.h"
#include "game/title/screens/title_screen.h"
#include "game/ui/ui_list.h"
#include "tests/game/title/screens/title_demo_fixture.h"
#include "tools/demo/demo_script.h"
#include "tools/demo/demo_tables.h"

namespace {

constexpr std::uint32_t kCarryDecidePad = 2;
constexpr std::uint32_t kCarryCancelPad = 1;
constexpr std::uint32_t kCarryDownPad = 14;
constexpr std::int32_t kSlot = 3;

class CarryOver : public TitleTest::TitleOnDemo {
protected:
    void SetUp() override {
        TitleOnDemo::SetUp();
        startApplication();
        ASSERT_TRUE(m_app->requestMapChange("title00", "DefaultEntry", 0, false, false));
        ASSERT_TRUE(stepUntilMap("title00"));
    }
    TitleScreen& title() { return *dynamic_cast<TitleScreen*>(field().getHeapMembers().titleScreen); }
    SaveMenu& saveMenu() { return *dynamic_cast<SaveMenu*>(field().getHeapMembers().saveMenu); }
    // A cleared game saved in the slot: flag 774 set, value 22 as given, an
    // hour of play.
    void writeClearSave(std::int32_t value22) {
        m_app->setFlag(774);
        m_app->setWork(22, value22);
        m_app->setPlayTime(3600.0);
        m_app->buildSaveImage(0);
        std::uint8_t* image = m_app->getSaveImage();
        ASSERT_NE(image, nullptr);
        sealSaveImage(image);
        FSaveDataManager* manager = m_app->getSaveDataManager();
        manager->setSlotTitle("Cleared");
        ASSERT_EQ(manager->writeSlotFile(kSlot, image, kSaveImageSize), 0);
        while (manager->isBusy()) {
            Zizuz::sleep(1);
        }
        ASSERT_TRUE(manager->getResult());
        m_app->resetFlag(774);
        m_app->setWork(22, 0);
        m_app->setPlayTime(0.0);
    }
    void frame() {
        step();
        Zizuz::sleep(1);
    }
    void press(std::uint32_t pad) {
        m_app->setActionHoldFrames(pad, 1);
        frame();
        m_app->setActionHoldFrames(pad, 0);
        frame();
    }
    void wait(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            frame();
        }
    }
    // Title start, the menu, the load entry (the cursor starts on it), the
    // load through the save menu: on to the carry-over question.
    void loadClearSave() {
        step();
        ASSERT_EQ(title().mainCursor, 1) << "a save exists: the cursor starts on load";
        wait(1.6f);
        press(0);
        wait(2.0f);
        ASSERT_EQ(title().state, TitleScreen::kMainMenu);
        press(kCarryDecidePad);
        wait(0.5f);
        ASSERT_EQ(saveMenu().getState(), SaveMenu::kBusy) << "the slot list waits for a choice";
        ASSERT_EQ(saveMenu().getSlotList().getSlotNumber(), kSlot) << "the cursor opens on the only save";
        press(kCarryDecidePad);
        for (int n = 0; n < 600 && title().state != TitleScreen::kCarryOver; ++n) {
            frame();
        }
        ASSERT_EQ(title().state, TitleScreen::kCarryOver) << "the loaded game is clear data";
        EXPECT_TRUE(m_app->checkSaveImageFlag(774));
        wait(0.8f);
        ASSERT_EQ(title().step, 2000);
        ASSERT_TRUE(m_app->isChoiceOpen()) << "question 866";
    }
    // From question 866 through the four explanations to the list.
    void chooseCarryOver() {
        press(kCarryDecidePad);  // 867: a new game carrying contents over
        for (int n = 0; n < 4; ++n) {
            wait(0.5f);
            ASSERT_TRUE(m_app->isSystemMessageOpen(false)) << "explanation " << n;
            press(kCarryDecidePad);
        }
        for (int n = 0; n < 120 && title().step != 2; ++n) {
            frame();
        }
        ASSERT_EQ(title().step, 2);
        wait(0.6f);
    }
    // Moves the list to the row with the id and decides it.
    void tick(std::int16_t id) {
        UIItem_List& list = *title().carryOverList;
        for (int n = 0; n < 10 && list.getSelectedEntry() != nullptr && list.getSelectedEntry()->value != id; ++n) {
            press(kCarryDownPad);
            wait(0.3f);
        }
        ASSERT_NE(list.getSelectedEntry(), nullptr);
        ASSERT_EQ(list.getSelectedEntry()->value, id);
        press(kCarryDecidePad);
    }
};

TEST_F(CarryOver, TheListTicksOptionsAndKeepsThePairsExclusive) {
    writeClearSave(0);
    loadClearSave();
    chooseCarryOver();
    const UIItem_List& list = *title().carryOverList;
    ASSERT_EQ(list.menu.getCount(), static_cast<std::int32_t>(std::size(DemoTool::kDemoCarryOverRows)));
    for (const DemoTool::DemoCarryOverRow& row : DemoTool::kDemoCarryOverRows) {
        if (row.flag != 0) {
            EXPECT_FALSE(m_app->checkSaveImageFlag(row.flag)) << row.flag << ": value 22 is 0, nothing preset";
        }
    }
    tick(1);  // 1520
    EXPECT_TRUE(m_app->checkSaveImageFlag(1520));
    tick(2);  // 1527 clears 1520
    EXPECT_TRUE(m_app->checkSaveImageFlag(1527));
    EXPECT_FALSE(m_app->checkSaveImageFlag(1520));
    tick(3);  // 1534
    tick(4);  // 1535 clears 1534
    EXPECT_TRUE(m_app->checkSaveImageFlag(1535));
    EXPECT_FALSE(m_app->checkSaveImageFlag(1534));
    tick(4);  // ticking a set option clears it, the partner stays clear
    EXPECT_FALSE(m_app->checkSaveImageFlag(1535));
    EXPECT_FALSE(m_app->checkSaveImageFlag(1534));
    // Records (1533) without levels (1525): the end row asks 1579 first; its
    // second choice returns to the list.
    tick(6);
    EXPECT_TRUE(m_app->checkSaveImageFlag(1533));
    tick(7);
    wait(0.5f);
    ASSERT_TRUE(m_app->isChoiceOpen()) << "question 1579";
    press(kCarryDownPad);
    press(kCarryDecidePad);
    wait(0.5f);
    EXPECT_EQ(title().state, TitleScreen::kCarryOver);
    EXPECT_EQ(title().dialogStep, 0);
    EXPECT_NEAR(title().carryOverList->getColorValue().current.getW(), 1.0f, 1e-4f) << "the list visible again";
    // Its first choice confirms: the difficulty list of a carry-over game.
    press(kCarryDecidePad);
    wait(0.5f);
    press(kCarryDecidePad);
    wait(0.5f);
    EXPECT_EQ(title().state, TitleScreen::kMainMenu);
    EXPECT_EQ(title().subState, TitleScreen::kDifficulty);
    EXPECT_TRUE(title().carryOver);
    // Cancelling it goes back to the carry-over list, not the main menu.
    press(kCarryCancelPad);
    EXPECT_EQ(title().state, TitleScreen::kCarryOver);
    EXPECT_EQ(title().step, 2);
    wait(0.6f);
    // Confirm again (1533 still set, 1525 now set: no question) and start.
    tick(5);
    tick(7);
    wait(0.5f);
    EXPECT_EQ(title().subState, TitleScreen::kDifficulty);
    const std::int32_t runs = m_app->getWork(DemoTool::kDemoStartGameWork);
    press(kCarryDecidePad);
    for (int n = 0; n < 200 && title().state != TitleScreen::kClosed; ++n) {
        frame();
    }
    EXPECT_EQ(title().state, TitleScreen::kClosed);
    EXPECT_EQ(m_app->getWork(DemoTool::kDemoStartGameWork), runs + 1);
    EXPECT_EQ(m_app->getDifficulty(), 0);
    EXPECT_NEAR(m_app->getPlayTime(), 3600.0, 1.0) << "a carry-over game keeps the clear data's play time";
}

// Each explanation after the first keeps an eighth of a second after it
// closes in which nothing of the title moves, not even its items.
TEST_F(CarryOver, TheExplanationsWaitAnEighthOfASecondWithNothingMoving) {
    writeClearSave(0);
    loadClearSave();
    press(kCarryDecidePad);  // 867
    wait(0.5f);
    ASSERT_TRUE(m_app->isSystemMessageOpen(false)) << "869";
    press(kCarryDecidePad);
    ASSERT_TRUE(m_app->isSystemMessageOpen(false)) << "870 follows 869 at once";
    // 871 and 872 come after the wait that the one before set.
    for (int n = 0; n < 2; ++n) {
        wait(0.2f);
        press(kCarryDecidePad);
        int frames = 0;
        while (!m_app->isSystemMessageOpen(false) && frames < 60) {
            frame();
            ++frames;
        }
        ASSERT_TRUE(m_app->isSystemMessageOpen(false)) << "explanation " << n + 2;
        EXPECT_NEAR(frames, 8, 1) << "0.125 s of 1/60 s frames before explanation " << n + 2;
    }
    // After the last one the list fades in, and holds still while it waits.
    wait(0.2f);
    press(kCarryDecidePad);
    int frames = 0;
    while (title().step != 2 && frames < 60) {
        frame();
        ++frames;
    }
    ASSERT_EQ(title().step, 2);
    EXPECT_NEAR(frames, 8, 1) << "the wait behind the last explanation";
    ASSERT_GT(title().waitTimer, 0.0f);
    ASSERT_NE(title().carryOverPanel, nullptr);
    const float shown = title().carryOverPanel->getColorValue().current.getW();
    ASSERT_LT(shown, 1.0f) << "the panel is fading in";
    frames = 0;
    while (title().waitTimer > 0.0f && frames < 60) {
        EXPECT_EQ(title().carryOverPanel->getColorValue().current.getW(), shown) << "frame " << frames;
        frame();
        ++frames;
    }
    EXPECT_NEAR(frames, 8, 1);
}

TEST_F(CarryOver, Value22PresetsTheOptionsAndGivingUpRestoresTheTitle) {
    writeClearSave(1);
    loadClearSave();
    chooseCarryOver();
    for (const DemoTool::DemoCarryOverRow& row : DemoTool::kDemoCarryOverRows) {
        if (row.flag == 0) {
            continue;
        }
        const bool preset = row.flag != 1527 && row.flag != 1534 && row.flag != 1535;
        EXPECT_EQ(m_app->checkSaveImageFlag(row.flag), preset) << row.flag;
    }
    // Cancel asks 873; its first answer gives the carry-over up.
    m_app->setWork(254, 0);
    press(kCarryCancelPad);
    wait(0.5f);
    ASSERT_TRUE(m_app->isChoiceOpen()) << "question 873";
    press(kCarryDecidePad);
    for (int n = 0; n < 120 && title().state != TitleScreen::kMainMenu; ++n) {
        frame();
    }
    EXPECT_EQ(title().state, TitleScreen::kMainMenu);
    EXPECT_EQ(title().subState, TitleScreen::kIdle);
    EXPECT_FALSE(title().carryOver);
    EXPECT_EQ(titleHooks("title00"), hookDigits({"TITLE_START"})) << "the title's start state again";
    EXPECT_NE(m_app->getStateFlags() & 0x20000u, 0u);
    EXPECT_TRUE(title().mainEntries[title().mainCursor]->selected);
}

}  // namespace
