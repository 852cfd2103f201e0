// The save point's question and the camp menu's system page on the demo
// field, stepped by the field's own frames under a fixed time step: the
// question's entries by kind, its hand-over to the save menu and back, the
// talk window it covers; the system page's cursor, refusals, the saves and
// loads it opens and the return to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "framework/app/save_data_manager.h"
#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/camp/menu/camp_menu_services.h"
#include "game/camp/screens/camp_pages.h"
#include "game/camp/screens/scp_save_menu.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_tables.h"

namespace {

std::string demoText(std::int32_t id) {
    for (const DemoTool::DemoTitleText& text : DemoTool::kDemoSaveMenuTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    return {};
}

// Runs on the field of the base fixture and reaches the screens through the field's heap members.
// The accessors look the pointer up again on each call instead of keeping it.
class CampSaveScreens : public CampTest::CampFieldOnDemo {
protected:
    void SetUp() override {
        CampFieldOnDemo::SetUp();
        // The base SetUp has to come first, since m_app is read here. Backslashes become slashes
        // so that file() can join folder and name with "/" on Windows too.
        m_folder = m_app->getSaveDataManager()->getSaveFolder();
        std::replace(m_folder.begin(), m_folder.end(), '\\', '/');
    }
    // The heap members hold the screens by a more general type, and the cast yields null for any
    // other implementation. Both accessors therefore count on the concrete screens being
    // installed.
    ScpSaveMenu& question() { return *dynamic_cast<ScpSaveMenu*>(field().getHeapMembers().scpSaveMenu); }
    SaveMenu& saveMenu() { return *dynamic_cast<SaveMenu*>(field().getHeapMembers().saveMenu); }
    std::string file(const char* name) const { return m_folder + "/" + name; }
    // Hides the base class's press so that each press in these tests first waits for the camp
    // menu. The qualified call is needed: a plain press(pad) here would call itself without end.
    void press(std::uint32_t pad) {
        waitForCampMenu();
        CampFieldOnDemo::press(pad);
    }
    // Call it only while the question has its list: getList() is null once the question has
    // closed, and the pointer is followed without a check.
    std::string entryText(std::int32_t index) {
        const ListMenuEntry* entry = question().getList()->menu.getEntry(index);
        return entry != nullptr && entry->text != nullptr ? entry->text : "<none>";
    }
    std::string shownText() const { return m_app->messageWindow.getShownText(); }
    // The camp menu on the system page, as the main page's last entry opens it.
    void openSystemPage(std::int32_t flags = 0) {
        camp().open(CampMenu::kMainPage, flags);
        // Goes through the real input instead of setting the page: one step left from entry 0
        // wraps to entry 7, and confirm there opens the system page with its cursor at 0.
        press(kPadLeft);
        // A failed ASSERT returns from the current function only, which is why these helpers
        // return void and why a failure here does not by itself end the calling test.
        ASSERT_EQ(camp().m_mainCursor, 7) << "left from the first entry wraps to the last";
        press(kPadConfirm);
        ASSERT_EQ(camp().m_page, CampMenu::kSystemPage);
        ASSERT_EQ(camp().m_mainCursor, 0);
    }
    // A save of the running game into the slot under the list's cursor,
    // then the system save, and the list closed.
    void saveIntoSlot(int slot) {
        ASSERT_TRUE(runUntil([&] { return saveMenu().getState() == SaveMenu::kBusy; }));
        // Sends one press to the right for each slot between the cursor and the target: from 0 to
        // slot 1 that is one press. It never moves left, so the target must not lie before the
        // cursor; the check after the loop catches that.
        for (int n = saveMenu().getSlotList().getSlotNumber(); n < slot; ++n) {
            press(kPadRight);
        }
        ASSERT_EQ(saveMenu().getSlotList().getSlotNumber(), slot);
        press(kPadConfirm);
        char name[32];
        // Pads the slot to three digits, so slot 1 is looked for as "save001.dat".
        std::snprintf(name, sizeof name, "save%03d.dat", slot);
        ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(file(name)); })) << name;
        // The file on disk does not yet show that the list has taken the save in. Cancel is held
        // back until the list has at least one thumbnail.
        ASSERT_TRUE(runUntil([&] { return saveMenu().getSlotList().getThumbnailCount() > 0; }));
        press(kPadCancel);
        ASSERT_TRUE(runUntil([&] { return !saveMenu().isActive(); }));
    }

    std::string m_folder;
};

TEST_F(CampSaveScreens, TheQuestionShowsTheEntriesOfItsKind) {
    struct Case {
        std::int32_t kind;
        std::int32_t first;
        std::int32_t second;  // 0: a single entry
        std::int32_t cursor;
        std::int32_t saveKind;
    };
    // Row {1, 919, 924, 1, ...} reads: kind 1 shows texts 919 and 924 and starts with the cursor
    // on the second. Kind 7 has 0 as its second text, so its list must count a single entry. Kinds
    // 2 and 4 are the ones that lead to the clear-game save.
    const Case cases[] = {
        {0, 919, 923, 0, SaveMenu::kSaveGame},       {1, 919, 924, 1, SaveMenu::kSaveGame},
        {2, 926, 923, 0, SaveMenu::kSaveClearGame},  {3, 919, 925, 0, SaveMenu::kSaveGame},
        {4, 928, 927, 1, SaveMenu::kSaveClearGame},  {5, 919, 929, 0, SaveMenu::kSaveGame},
        {6, 919, 1587, 0, SaveMenu::kSaveGame},      {7, 919, 0, 0, SaveMenu::kSaveGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Any value but 0 would serve: it makes both the clearing on open and the return on close
        // visible. It is set again for each kind so that no round leans on the one before.
        m_app->setModeWord(5);
        question().open(c.kind);
        // Has to be an ASSERT, as the lines below follow the list's pointer.
        ASSERT_NE(question().getList(), nullptr);
        EXPECT_EQ(question().getState(), ScpSaveMenu::kChoosing);
        EXPECT_EQ(m_app->getModeWord(), 0) << "the question runs with the mode word cleared";
        EXPECT_EQ(entryText(0), demoText(c.first));
        EXPECT_EQ(question().getList()->menu.getEntry(0)->value, ScpSaveMenu::kOpenSaveMenu);
        if (c.second != 0) {
            EXPECT_EQ(entryText(1), demoText(c.second));
            EXPECT_EQ(question().getList()->menu.getEntry(1)->value, ScpSaveMenu::kLeave);
        }
        EXPECT_EQ(question().getList()->menu.getCount(), c.second != 0 ? 2 : 1);
        EXPECT_EQ(question().getList()->menu.getCursorIndex(), c.cursor);
        EXPECT_EQ(ScpSaveMenu::saveMenuKindOf(c.kind), c.saveKind);
        // Ten frames fall inside the fade, so this cancel must be lost. After 30 more the same
        // cancel is accepted. The other tests wait 40 frames at once before their first press for
        // the same reason.
        frames(10);
        press(kPadCancel);
        EXPECT_EQ(question().getState(), ScpSaveMenu::kChoosing) << "no input while the list fades in";
        frames(30);
        press(kPadCancel);
        // Each round ends with the question closed, so that the next kind opens from the closed
        // state with a new list.
        ASSERT_TRUE(runUntil([&] { return question().getState() == ScpSaveMenu::kClosed; }, 120));
        EXPECT_EQ(question().getList(), nullptr) << "the list goes after its fade";
        EXPECT_EQ(m_app->getModeWord(), 5) << "and the mode word comes back";
    }
}

TEST_F(CampSaveScreens, TheSavePointsScriptSavesThroughTheQuestionAndWaitsForIt) {
    // Starts the look point's function by name from the scene script, so the question is opened by
    // the script and not by the test. The two frames after it let the script get as far as the
    // opening.
    ASSERT_TRUE(field().startEventFunction(&field().getSceneScript(), "LP_save"));
    frames(2);
    ASSERT_TRUE(question().isOpen()) << "the look point's function opens the question";
    EXPECT_EQ(question().getKind(), 0);
    frames(40);
    EXPECT_TRUE(field().isEventScriptRunning()) << "the script waits while the question is open";

    press(kPadConfirm);
    EXPECT_EQ(question().getState(), ScpSaveMenu::kInSaveMenu);
    ASSERT_TRUE(saveMenu().isActive());
    EXPECT_EQ(saveMenu().getKind(), SaveMenu::kSaveGame);
    // Returns with the save menu closed again, which is what lets the question take over once more
    // below.
    saveIntoSlot(0);
    EXPECT_TRUE(std::filesystem::exists(file("save319.dat"))) << "the game save goes on as the system save";

    // Coming back from the save menu does not end the question. It returns to choosing with the
    // entries of kind 0, and the script goes on waiting until the player leaves by the second
    // entry.
    ASSERT_TRUE(runUntil([&] { return question().getState() == ScpSaveMenu::kChoosing; }, 10));
    EXPECT_EQ(entryText(0), demoText(919)) << "the same question again";
    EXPECT_EQ(entryText(1), demoText(923));
    EXPECT_TRUE(field().isEventScriptRunning());

    // The list shown after the save menu needs its wait again before it takes a press. Kind 0
    // starts on entry 0, so one step down reaches the entry whose value is kLeave.
    frames(40);
    press(kPadDown);
    press(kPadConfirm);
    // The choice only starts the fade. The question still counts as open in this state, and the
    // script is let go after isOpen() has turned false.
    EXPECT_EQ(question().getState(), ScpSaveMenu::kDisappearing);
    ASSERT_TRUE(runUntil([&] { return !question().isOpen(); }, 120));
    ASSERT_TRUE(runUntil([&] { return !field().isEventScriptRunning(); }, 30)) << "the script goes on";
    EXPECT_FALSE(saveMenu().isActive());
}

TEST_F(CampSaveScreens, ASkippedSceneLeavesTheQuestionWithoutTheSaveMenu) {
    ASSERT_TRUE(field().startEventFunction(&field().getSceneScript(), "LP_save"));
    frames(2);
    ASSERT_TRUE(question().isOpen());
    frames(40);
    // The thread to be skipped is named before beginSkip, and isBusy then confirms that a skip is
    // under way. No button is pressed after this point, so the question can only close through the
    // skip.
    field().m_eventControl.setSkipThread(&field().getFieldThread(0), 1, 0, 0);
    field().m_eventControl.beginSkip();
    ASSERT_TRUE(field().m_eventControl.isBusy()) << "the skip runs";
    ASSERT_TRUE(runUntil([&] { return !question().isOpen(); }, 120)) << "the question closes as if left";
    EXPECT_FALSE(saveMenu().isActive()) << "and opens no save menu";
}

TEST_F(CampSaveScreens, TheTalkWindowLosesItsVisibleBitWhileTheQuestionShows) {
    MsgWindow& window = field().m_msgWindow;
    // The window belongs to the field and not to the test, so its flags are kept here and put back
    // in the last line.
    const std::uint32_t before = window.m_flags;
    // Both bits are set by hand, so that the question finds a shown window whose visible bit it
    // can take away.
    window.m_flags |= Window::kOpen | Window::kVisible;
    question().open(0);
    EXPECT_EQ(window.m_flags & Window::kVisible, 0u);
    frames(40);
    press(kPadCancel);
    ASSERT_TRUE(runUntil([&] { return !question().isOpen(); }, 120));
    EXPECT_NE(window.m_flags & Window::kVisible, 0u) << "given back when the question is gone";

    // A window that was not shown is not made visible afterwards.
    window.m_flags = (window.m_flags | Window::kOpen) & ~Window::kVisible;
    // The same steps with the visible bit clear from the start. Together the two rounds show that
    // the question remembers whether it took the bit, instead of setting it whenever it closes.
    question().open(0);
    frames(40);
    press(kPadCancel);
    ASSERT_TRUE(runUntil([&] { return !question().isOpen(); }, 120));
    EXPECT_EQ(window.m_flags & Window::kVisible, 0u);
    window.m_flags = before;
}

TEST_F(CampSaveScreens, TheOpenMenuHoldsThePlayerAndGivesTheFlagsBack) {
    // A bit that is already set before the menu opens must survive it. Opening adds 0x2 and 0x10,
    // which makes 0x52.
    m_app->setStateFlags(0x40);
    m_app->setModeWord(3);
    camp().open(CampMenu::kMainPage, 0);
    EXPECT_EQ(m_app->getStateFlags(), 0x40u | 0x2u | 0x10u) << "the field's player stands still";
    EXPECT_EQ(m_app->getModeWord(), 0);
    // Sets one more bit while the menu is open, giving 0x152. Closing must bring back exactly
    // 0x40: the menu restores the whole word it kept, and does not merely clear the two bits it
    // added.
    m_app->setStateFlags(m_app->getStateFlags() | 0x100);
    press(kPadCancel);
    ASSERT_FALSE(camp().isOpen());
    EXPECT_EQ(m_app->getStateFlags(), 0x40u) << "what was set while it was open goes with it";
    EXPECT_EQ(m_app->getModeWord(), 3);
}

TEST_F(CampSaveScreens, TheSystemPageMovesItsCursorAndRefusesWhatItMayNot) {
    openSystemPage();
    // The page has seven entries, 0 to 6, so up from 0 lands on 6 and down from 6 lands on 0.
    press(kPadUp);
    EXPECT_EQ(camp().m_mainCursor, 6) << "up from the first entry wraps";
    press(kPadDown);
    EXPECT_EQ(camp().m_mainCursor, 0);
    // Two steps down put the cursor on 2, away from both ends. Right then has to go from 2 to 6
    // and left from 6 to 0, which tells a jump from a single step.
    press(kPadDown);
    press(kPadDown);
    press(kPadRight);
    EXPECT_EQ(camp().m_mainCursor, 6) << "right jumps to the last entry";
    press(kPadLeft);
    EXPECT_EQ(camp().m_mainCursor, 0) << "left to the first";

    // Flags 848 and 849 bar the save and the load with their texts.
    struct Case {
        std::uint32_t flag;
        std::int32_t entry;
        std::int32_t text;
    };
    for (const Case& c : {Case{848, 0, 237}, Case{849, 1, 238}}) {
        SCOPED_TRACE(c.entry);
        m_app->setFlag(c.flag);
        // The cursor is set directly, since the moves are covered above. Entry 0 is the save and
        // entry 1 the load.
        camp().m_mainCursor = c.entry;
        press(kPadConfirm);
        EXPECT_FALSE(saveMenu().isActive());
        EXPECT_EQ(shownText(), demoText(c.text));
        frames(30);
        // This confirm is meant for the message and closes it. The flag is still set here, so the
        // entry itself stays barred during the press.
        press(kPadConfirm);
        EXPECT_FALSE(m_app->isSystemMessageOpen(false)) << "the camp's frame closes the message";
        // Cleared again so that the saver's part below gets text 240 because of the running saver,
        // with neither flag still barring its entry.
        m_app->resetFlag(c.flag);
    }

    // The help books have no pages here: refused, the page stays.
    camp().m_mainCursor = 3;
    press(kPadConfirm);
    EXPECT_EQ(camp().m_page, CampMenu::kSystemPage);
    EXPECT_FALSE(field().getHeapMembers().helpMenu->isOpen());

    // While the automatic saver holds its image nothing of the save menu opens.
    ASSERT_TRUE(m_app->getSaveOverlay()->start(SaveProgressOverlay::kAutoSaveSlot));
    // Entries 0 to 2 are the save, the load and the delete screen. All three are refused with the
    // same text 240 while the saver is active.
    for (std::int32_t entry = 0; entry < 3; ++entry) {
        SCOPED_TRACE(entry);
        camp().m_mainCursor = entry;
        press(kPadConfirm);
        EXPECT_FALSE(saveMenu().isActive());
        EXPECT_EQ(shownText(), demoText(240));
        frames(30);
        press(kPadConfirm);
    }
    // After the wait the field's frames run until the overlay reports itself inactive, so that the
    // cancel steps below do not happen under a running saver. The bound of 600 keeps the loop from
    // running forever.
    m_app->getSaveOverlay()->waitUntilIdle();
    for (int n = 0; n < 600 && m_app->getSaveOverlay()->isActive(); ++n) {
        step(kFrame);
    }

    press(kPadCancel);
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage) << "cancel goes back to the main page";
    EXPECT_EQ(camp().m_mainCursor, 7);
    press(kPadCancel);
    EXPECT_FALSE(camp().isOpen()) << "and there it closes the menu";
}

TEST_F(CampSaveScreens, SaveDisabledByTheOpenFlagsLeavesOnlyTheDeleteScreen) {
    // Entry 7 itself is barred by the same bit on the main page.
    camp().open(CampMenu::kMainPage, CampMenu::kSaveDisabled);
    // Under kSaveDisabled this confirm has no effect, so the second half of the test has to open
    // the system page directly instead of using openSystemPage().
    camp().m_mainCursor = 7;
    press(kPadConfirm);
    EXPECT_EQ(camp().m_page, CampMenu::kMainPage);

    camp().open(CampMenu::kSystemPage, CampMenu::kSaveDisabled);
    // The cursor starts on entry 0. The open flags lead to the same refusal texts, 237 and 238, as
    // flags 848 and 849, though neither flag is set here.
    press(kPadConfirm);
    EXPECT_EQ(shownText(), demoText(237));
    frames(30);
    press(kPadConfirm);
    camp().m_mainCursor = 1;
    press(kPadConfirm);
    EXPECT_EQ(shownText(), demoText(238));
    EXPECT_FALSE(saveMenu().isActive());
    frames(30);
    press(kPadConfirm);
    // Entry 2 opens the save menu for deleting, which the open flags do not bar.
    camp().m_mainCursor = 2;
    press(kPadConfirm);
    ASSERT_TRUE(saveMenu().isActive());
    EXPECT_EQ(saveMenu().getKind(), SaveMenu::kDeleteGame);
    // The save menu is given time to reach kBusy before the cancel, as in saveIntoSlot().
    ASSERT_TRUE(runUntil([&] { return saveMenu().getState() == SaveMenu::kBusy; }));
    press(kPadCancel);
    ASSERT_TRUE(runUntil([&] { return !saveMenu().isActive(); }));
    EXPECT_TRUE(camp().isOpen()) << "back on the system page";
    EXPECT_EQ(camp().m_page, CampMenu::kSystemPage);
}

TEST_F(CampSaveScreens, TheCampSavesAndLoadsBackIntoTheSavedMap) {
    // Saved on the second map, loaded from the first: the load goes back to
    // the map and place of the save.
    ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoSecondFieldMap, "EN_from_demo01", 0, false, false));
    ASSERT_TRUE(stepUntilMap(DemoTool::kDemoSecondFieldMap, 1200));
    EXPECT_EQ(m_app->getPlaceId(), DemoTool::kDemoSecondFieldPlaceId);
    openSystemPage();
    press(kPadConfirm);
    ASSERT_TRUE(saveMenu().isActive());
    EXPECT_EQ(saveMenu().getKind(), SaveMenu::kSaveGame);
    // Slot 1 is used and slot 0 left out on purpose of the check further down: the load list must
    // open on 1, which a list that simply starts at the front would not do.
    saveIntoSlot(1);
    EXPECT_TRUE(camp().isOpen());
    // Two cancels are needed: the first leads from the system page to the main page, the second
    // closes the menu.
    press(kPadCancel);
    press(kPadCancel);
    ASSERT_FALSE(camp().isOpen());
    // Leaves the saved map, since a load made on the same map could not show that the map comes
    // from the save.
    ASSERT_TRUE(m_app->requestMapChange(DemoTool::kDemoFieldMap, "EN_from_demo02", 0, false, false));
    ASSERT_TRUE(stepUntilMap(DemoTool::kDemoFieldMap, 1200));

    openSystemPage();
    camp().m_mainCursor = 1;
    press(kPadConfirm);
    ASSERT_TRUE(saveMenu().isActive());
    EXPECT_EQ(saveMenu().getKind(), SaveMenu::kLoadGame);
    ASSERT_TRUE(runUntil([&] { return saveMenu().getState() == SaveMenu::kBusy; }));
    EXPECT_EQ(saveMenu().getSlotList().getSlotNumber(), 1) << "the newest save";
    press(kPadConfirm);
    // The load runs in steps: the confirm leads to a load request in the menu, the menu then
    // closes by itself, and by that time the restore mark is set and a map change requested.
    ASSERT_TRUE(runUntil([&] { return camp().m_loadRequest != 0; }));
    ASSERT_TRUE(runUntil([&] { return !camp().isOpen(); })) << "the leave sequence closes the menu";
    // Read before any step to the new map, because the mark is there for the coming map entry.
    EXPECT_EQ(field().m_restoreFromSave, 1) << "the next map entry restores the save";
    EXPECT_TRUE(m_app->isMapChangeRequested());
    ASSERT_TRUE(stepUntilMap(DemoTool::kDemoSecondFieldMap, 1200));
    EXPECT_EQ(m_app->getPlaceId(), DemoTool::kDemoSecondFieldPlaceId);
}

TEST_F(CampSaveScreens, TheLastEntryAsksAndReturnsToTheTitle) {
    openSystemPage();
    camp().m_mainCursor = 6;
    press(kPadConfirm);
    ASSERT_TRUE(m_app->isChoiceOpen());
    frames(30);
    // The first answer, yes, is under the cursor when the choice opens, so one step down reaches
    // no.
    press(kPadDown);
    press(kPadConfirm);  // the second answer
    ASSERT_TRUE(runUntil([&] { return !m_app->isChoiceOpen(); }, 60));
    // The choice closes first; two more frames let the page take the answer and fall back to state
    // 0 without a title request.
    frames(2);
    EXPECT_EQ(camp().m_pageState, 0);
    EXPECT_EQ(camp().m_titleRequest, 0);

    // The cursor still stands on entry 6 after the refusal, so a plain confirm asks again. The
    // next confirm, with no step down, answers yes.
    press(kPadConfirm);
    frames(30);
    press(kPadConfirm);  // yes
    // Yes sets the title request, then the menu closes and asks for the map change that ends on
    // the title map.
    ASSERT_TRUE(runUntil([&] { return camp().m_titleRequest != 0; }, 60));
    ASSERT_TRUE(runUntil([&] { return !camp().isOpen(); }, 120));
    EXPECT_TRUE(m_app->isMapChangeRequested());
    EXPECT_TRUE(stepUntilMap(DemoTool::kDemoTitleMap, 1200));
}

TEST_F(CampSaveScreens, TheOptionsPageAsksBeforeResettingAndGoesBack) {
    openSystemPage();
    camp().m_mainCursor = 5;
    press(kPadConfirm);
    ASSERT_EQ(camp().m_page, CampMenu::kOptionsPage);
    ASSERT_NE(camp().m_optionPanel, nullptr) << "the page's options panel";
    frames(20);
    // The pad value 9 is passed as a bare number. On this page it raises the reset question, seen
    // as page state 5.
    press(9);
    EXPECT_EQ(camp().m_pageState, 5) << "the settings reset question";
    ASSERT_TRUE(m_app->isChoiceOpen());
    frames(30);
    press(kPadDown);
    // With no the page state returns to 0 and the options page stays open, which the panel checks
    // below need.
    press(kPadConfirm);  // no
    ASSERT_TRUE(runUntil([&] { return camp().m_pageState == 0; }, 60));
    EXPECT_EQ(camp().m_page, CampMenu::kOptionsPage);
    frames(20);
    // The frame after a difficulty was applied from the panel's list only
    // returns the panel to its rows: a press then moves nothing.
    UIItem_OptionMgr& panel = *camp().m_optionPanel;
    // Kept for comparison: the first press must leave the row as it is and the second must change
    // it.
    const std::int16_t row = panel.cursorRow;
    // Puts the panel straight into the mode that follows an applied choice, without going through
    // the difficulty list.
    panel.mode = UIItem_OptionMgr::kChoiceApplied;
    press(kPadDown);
    EXPECT_EQ(panel.mode, UIItem_OptionMgr::kRows);
    EXPECT_EQ(panel.cursorRow, row);
    press(kPadDown);
    EXPECT_NE(panel.cursorRow, row) << "the next press moves the cursor again";
    press(kPadCancel);
    EXPECT_EQ(camp().m_page, CampMenu::kSystemPage) << "the panel's back step leaves the page";
    // Compares addresses: the menu must still hold the same panel object after the page was left,
    // so pointers to it outlive the page.
    EXPECT_EQ(camp().m_optionPanel, &panel) << "its screen stays with the menu for the next visit";
}

}  // namespace
