// The pause menu on the demo field: refused by its flag, no input before it
// has faded in, the cursor's wrap and jumps, the refusals of save, load and
// an empty help page, the save menu's hand-over with a backed-out and an
// accepted load, the help menu opened as from a menu, the options
// sub-screen giving the input back, the closing, and what the frames'
// record keeps of the pause and of the help menu over it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "game/app/kx3_app.h"
#include "game/app/services/save_progress_overlay.h"
#include "game/field/field_map.h"
#include "game/menu/note/note_screens.h"
#include "game/menu/pause/pause_menu.h"
#include "game/menu/pause/pause_menu_options.h"
#include "game/menu/pause/pause_screens.h"
#include "game/title/screens/save_menu.h"
#include "game/ui/ui_draw.h"
#include "game/ui/ui_wave.h"
#include "tests/game/app/frame_state_values.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tools/demo/demo_maps.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/demo/demo_tables.h"
#include "tools/tbl/tbl_writer.h"

namespace PauseMenuTest {
namespace {

using N = std::int64_t;
using S = std::string;

// Searches the demo's own save menu texts, so a test compares the window with the data the demo
// was built from. An id the table lacks gives an empty string, which would also equal an empty
// window, so pass ids that are in it.
std::string demoText(std::int32_t id) {
    for (const DemoTool::DemoTitleText& text : DemoTool::kDemoSaveMenuTexts) {
        if (text.id == id) {
            return text.text;
        }
    }
    return {};
}

class PauseMenuOnDemo : public CampTest::CampFieldOnDemo {
protected:
    // The base screens go in first and the pause menu last; uninstallScreens takes them down in
    // the opposite order. Keep the two in step when a screen is added.
    void installScreens() override {
        CampFieldOnDemo::installScreens();
        installNoteScreens();
        installPauseMenu();
    }
    void uninstallScreens() override {
        uninstallPauseMenu();
        uninstallNoteScreens();
        CampFieldOnDemo::uninstallScreens();
    }
    // Help topics for the first help entry; the synopsis has none.
    void beforeStart() override {
        TblTool::Table table;
        table.rows = {TblTool::schemaRow("QSChapter", {{"id", N{1}}, {"name", S("Basics")}, {"value", N{1}}}),
                      TblTool::schemaRow("QSHelp", {{"id", N{1}}, {"value1", N{3}}, {"text", S("Walking")}})};
        // The topics go under the test's own root before the field starts. The folder is created
        // first because nothing here guarantees that it exists yet.
        const std::filesystem::path path = std::filesystem::path(m_root) / "data/text/dat/t_notehelp.tbl";
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    // The cast is dereferenced at once, so this and saveMenu() may be used only while the field
    // holds the installed screens. The first test checks the pause menu's cast against null before
    // it relies on this.
    PauseMenuScreen& pause() { return *dynamic_cast<PauseMenuScreen*>(field().getHeapMembers().pauseMenu); }
    SaveMenu& saveMenu() { return *dynamic_cast<SaveMenu*>(field().getHeapMembers().saveMenu); }
    HelpMenu& help() { return *field().getHeapMembers().helpMenu; }
    // Opened by the field's opener and faded in far enough for input.
    void openPause() {
        // A failed ASSERT leaves this helper but not the test that called it. The wait ends at an
        // alpha of 0.85, the level from which the menu takes input, not at the full 1.0; a test
        // that needs exactly 1.0 has to run more frames.
        ASSERT_TRUE(field().openPauseMenu());
        ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return pause().root->getWorldAlpha(true) >= 0.85f; }, 60));
    }
    std::string shownText() const { return m_app->messageWindow.getShownText(); }
    void closeMessage() {
        // The message gets 30 frames before the confirm. The check afterwards matters to the
        // callers: with the message still up, their next press would not be a test of the pause
        // menu.
        frames(30);
        press(kPadConfirm);
        ASSERT_FALSE(m_app->isSystemMessageOpen(false));
    }
};

TEST_F(PauseMenuOnDemo, FlagNineTwoSixRefusesThePause) {
    listenToSounds();
    // A fatal failure inside listenToSounds returns only from that helper, so the test has to stop
    // itself here.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(dynamic_cast<PauseMenuScreen*>(field().getHeapMembers().pauseMenu), nullptr) << "the installed maker's";
    // The sounds gathered so far are thrown away after the flag is set, so the refusal sound found
    // below can only come from the attempt to open.
    m_app->setFlag(926);
    (void)takeSounds();
    EXPECT_FALSE(field().openPauseMenu());
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoPuzzleSeFile(35004)));
    EXPECT_FALSE(pause().isOpen());
    EXPECT_EQ(pause().state, PauseMenuScreen::kClosed);
    // A refused opening must not have built anything: the state stays closed and no cut-out
    // exists.
    EXPECT_EQ(pause().trims[0], nullptr);
    m_app->resetFlag(926);
    // The same call succeeds once the flag is cleared, which shows that the flag alone caused the
    // refusal.
    EXPECT_TRUE(field().openPauseMenu());
    EXPECT_TRUE(field().isMenuOpen(0x4));
}

TEST_F(PauseMenuOnDemo, NoInputUntilThePanelHasFadedIn) {
    // Opened directly and not through openPause(), which would wait out the very fade this test
    // needs.
    ASSERT_TRUE(field().openPauseMenu());
    EXPECT_EQ(pause().state, PauseMenuScreen::kOpen);
    EXPECT_NE(pause().trims[9], nullptr) << "the cut-outs live while open";
    press(kPadDown);
    // Read after the press, so the alpha was still under the threshold when the press had been
    // handled. Without this check an unmoved cursor could have another cause.
    EXPECT_LT(pause().root->getWorldAlpha(true), 0.85f);
    EXPECT_EQ(pause().cursorIndex, 0) << "the press came before the fade-in";
    // Twenty more frames carry the panel past the threshold, and the same press now moves the
    // cursor from 0 to 1.
    frames(20);
    press(kPadDown);
    EXPECT_EQ(pause().cursorIndex, 1);
}

TEST_F(PauseMenuOnDemo, TheCursorWrapsAndJumps) {
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    openPause();
    const std::string cursorSound = DemoTool::demoPuzzleSeFile(35005);
    struct Case {
        std::int32_t from;
        std::uint32_t pad;
        std::int32_t to;
    };
    // With five entries, 0 to 4, up from 0 wraps to 4 and down from 4 wraps to 0. Left and right
    // jump from 2 to the first and last entry, and the last two cases are plain single steps.
    for (const Case c : {Case{0, kPadUp, 4}, Case{4, kPadDown, 0}, Case{2, kPadLeft, 0}, Case{2, kPadRight, 4},
                         Case{1, kPadDown, 2}, Case{3, kPadUp, 2}}) {
        // The cursor is set by hand and the sounds are emptied for each case, so no case depends
        // on where the one before it ended or passes on its sound.
        pause().cursorIndex = c.from;
        (void)takeSounds();
        press(c.pad);
        EXPECT_EQ(pause().cursorIndex, c.to) << c.from << " by pad " << c.pad;
        EXPECT_TRUE(holds(takeSounds(), cursorSound)) << c.from << " by pad " << c.pad;
    }
}

TEST_F(PauseMenuOnDemo, SaveAndLoadRefuseWithTheirTextsAndAnEmptyHelpPageOnlyBuzzes) {
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    const std::string refused = DemoTool::demoPuzzleSeFile(35004);
    openPause();
    // Flag 849 makes the load entry refuse with text 238. It is cleared again before the next
    // part, so that the refusals there come from the running save alone.
    m_app->setFlag(849);
    pause().cursorIndex = PauseMenuScreen::kLoadEntry;
    (void)takeSounds();
    press(kPadConfirm);
    EXPECT_TRUE(holds(takeSounds(), refused));
    EXPECT_FALSE(saveMenu().isActive());
    EXPECT_EQ(shownText(), demoText(238));
    closeMessage();
    m_app->resetFlag(849);

    // A running auto save blocks both entries with text 240. The overlay has to stay active
    // through the first entry's message and its closing, or the second entry would open the save
    // menu.
    ASSERT_TRUE(m_app->getSaveOverlay()->start(SaveProgressOverlay::kAutoSaveSlot));
    for (const std::int32_t entry : {PauseMenuScreen::kSaveEntry, PauseMenuScreen::kLoadEntry}) {
        pause().cursorIndex = entry;
        press(kPadConfirm);
        EXPECT_FALSE(saveMenu().isActive()) << entry;
        EXPECT_EQ(shownText(), demoText(240)) << "a save in progress, entry " << entry;
        closeMessage();
    }
    // First the save itself is waited for, then frames are run until the overlay reports that it
    // has ended, so the save is over before the help page is tried.
    m_app->getSaveOverlay()->waitUntilIdle();
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return !m_app->getSaveOverlay()->isActive(); }, 600));

    // This is the help entry without topics; kHelpEntry0, which has one, opens in the next test.
    // The refusal here is a sound with no message, unlike that of save and load.
    pause().cursorIndex = PauseMenuScreen::kHelpEntry1;
    (void)takeSounds();
    press(kPadConfirm);
    EXPECT_TRUE(holds(takeSounds(), refused));
    EXPECT_FALSE(m_app->isSystemMessageOpen(false)) << "no text for a help page";
    EXPECT_FALSE(help().isOpen());
}

TEST_F(PauseMenuOnDemo, HelpOpensAsFromAMenuAndThePauseWaitsForIt) {
    openPause();
    // Taken with the pause already open: opening help and leaving it must both keep these flags,
    // since the field was paused by the menu below.
    const std::uint32_t pausedFlags = m_app->getStateFlags();
    pause().cursorIndex = PauseMenuScreen::kHelpEntry0;
    press(kPadConfirm);
    ASSERT_TRUE(help().isOpen());
    EXPECT_TRUE(help().fromCamp);
    EXPECT_EQ(m_app->getStateFlags(), pausedFlags) << "the field state stays the pause menu's";
    frames(20);
    press(kPadCancel);
    EXPECT_FALSE(help().isOpen());
    // One cancel may close one layer only. If the pause saw the same press, it would be closing by
    // now.
    EXPECT_EQ(pause().state, PauseMenuScreen::kOpen) << "the help menu took the cancel";
    EXPECT_EQ(m_app->getStateFlags(), pausedFlags);
}

// The record holds the pause's state and cursor, the options above bit 8
// and the help menu's page, each only while it is up.
TEST_F(PauseMenuOnDemo, TheFramesRecordThePauseAndTheHelpOverItWhileTheyAreUp) {
    // Each call fills a new set of values, so nothing recorded in an earlier state can linger. A
    // name that was not written gives an empty list, which is how the test tells "not up" from a
    // value of zero.
    const auto record = [&] {
        GameAppTest::FrameStateValues values;
        field().writeFrameState(values);
        return values;
    };
    EXPECT_TRUE(record().of("pauseState").empty());
    openPause();
    pause().cursorIndex = PauseMenuScreen::kHelpEntry0;
    EXPECT_EQ(record().of("pauseState"), std::vector<std::uint32_t>{PauseMenuScreen::kOpen});
    EXPECT_EQ(record().of("pauseCursor"), std::vector<std::uint32_t>{PauseMenuScreen::kHelpEntry0});
    EXPECT_TRUE(record().of("helpPage").empty());
    press(kPadConfirm);
    ASSERT_TRUE(help().isOpen());
    EXPECT_EQ(record().of("helpPage"), std::vector<std::uint32_t>{0u});
    frames(20);
    press(kPadCancel);
    EXPECT_TRUE(record().of("helpPage").empty());
    pause().cursorIndex = PauseMenuScreen::kOptionsEntry;
    press(kPadConfirm);
    ASSERT_EQ(pause().options->subState, PauseMenuOptions::kActive);
    // The low bits keep the pause's state, and the options' sub-state plus one sits from bit 8 up.
    // The added one keeps a sub-state of 0, which would give 0x100, apart from no options at all,
    // where the value above was plain kOpen.
    EXPECT_EQ(record().of("pauseState"),
              std::vector<std::uint32_t>{PauseMenuScreen::kOpen | (1u + PauseMenuOptions::kActive) << 8});
    EXPECT_EQ(record().of("pauseCursor"), std::vector<std::uint32_t>{PauseMenuScreen::kOptionsEntry});
}

TEST_F(PauseMenuOnDemo, LeavingTheOptionsGivesTheEntriesTheInputInTheSameFrame) {
    openPause();
    pause().cursorIndex = PauseMenuScreen::kOptionsEntry;
    press(kPadConfirm);
    ASSERT_EQ(pause().options->openFlag, 1);
    EXPECT_EQ(pause().options->subState, PauseMenuOptions::kActive);
    frames(20);
    press(kPadDown);
    EXPECT_EQ(pause().cursorIndex, PauseMenuScreen::kOptionsEntry) << "the options have the input";
    // The button is held for exactly one step because the test looks at the state between two
    // neighbouring frames. After this frame the sub-state is closed while openFlag is still 1.
    m_app->setActionHoldFrames(kPadCancel, 1);
    step(kFrame);
    m_app->setActionHoldFrames(kPadCancel, 0);
    ASSERT_EQ(pause().options->subState, PauseMenuOptions::kClosed) << "the panel was left";
    ASSERT_EQ(pause().options->openFlag, 1);
    // The next frame has to do both things: clear openFlag and let the entries act on the held
    // button. If the entries only got the input a frame later, this one-frame press would be lost
    // and the cursor would stay on the options.
    m_app->setActionHoldFrames(kPadUp, 1);
    step(kFrame);
    m_app->setActionHoldFrames(kPadUp, 0);
    EXPECT_EQ(pause().options->openFlag, 0);
    EXPECT_EQ(pause().cursorIndex, PauseMenuScreen::kHelpEntry1) << "the first frame back took the press";
}

TEST_F(PauseMenuOnDemo, CancelClosesGivesTheFieldBackAndDropsTheCutOutsAfterTheFade) {
    // Taken before the pause opens, so it holds the field's own flags, which the cancel has to
    // bring back.
    const std::uint32_t before = m_app->getStateFlags();
    openPause();
    EXPECT_TRUE(pause().isPausedByMenu());
    m_app->setActionHoldFrames(kPadCancel, 1);
    step(kFrame);
    m_app->setActionHoldFrames(kPadCancel, 0);
    // Closing has two stages. The cancel's frame returns the field state at once, while the menu
    // still counts as open and keeps its cut-outs; these are dropped when the fade ends in
    // kClosed.
    EXPECT_EQ(pause().state, PauseMenuScreen::kClosing);
    EXPECT_EQ(m_app->getStateFlags(), before) << "the field state is back at once";
    EXPECT_NE(pause().trims[0], nullptr) << "the cut-outs stay while the panel fades";
    EXPECT_TRUE(pause().isOpen());
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return pause().state == PauseMenuScreen::kClosed; }, 30));
    EXPECT_FALSE(pause().isOpen());
    for (UIItem_WheelTrim* trim : pause().trims) {
        EXPECT_EQ(trim, nullptr);
    }
}

TEST_F(PauseMenuOnDemo, ABackedOutLoadStaysAndAnAcceptedOneChangesToTheSavedMap) {
    openPause();
    // A save first, on this map.
    press(kPadConfirm);
    ASSERT_TRUE(saveMenu().isActive());
    EXPECT_EQ(saveMenu().getKind(), SaveMenu::kSaveGame);
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return saveMenu().getState() == SaveMenu::kBusy; }));
    press(kPadConfirm);
    const std::string folder = m_app->getSaveDataManager()->getSaveFolder();
    // A thumbnail in the slot list is taken as the sign that the new save has arrived there.
    // Backing out earlier could leave the load below without a save to pick.
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return saveMenu().getSlotList().getThumbnailCount() > 0; }));
    press(kPadCancel);
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return !saveMenu().isActive(); }));
    EXPECT_EQ(pause().state, PauseMenuScreen::kOpen);

    pause().cursorIndex = PauseMenuScreen::kLoadEntry;
    press(kPadConfirm);
    ASSERT_TRUE(saveMenu().isActive());
    EXPECT_EQ(saveMenu().getKind(), SaveMenu::kLoadGame);
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return saveMenu().getState() == SaveMenu::kBusy; }));
    press(kPadCancel);
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return !saveMenu().isActive(); }));
    EXPECT_EQ(pause().state, PauseMenuScreen::kOpen) << "backed out: the pause stays";
    EXPECT_EQ(pause().loadRequested, 0);

    // The cursor is still on the load entry after backing out, so a confirm is enough to open the
    // load menu again. The second confirm, once the menu is in kBusy, accepts the slot.
    press(kPadConfirm);
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return saveMenu().getState() == SaveMenu::kBusy; }));
    press(kPadConfirm);
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return pause().loadRequested != 0; }));
    EXPECT_TRUE(m_app->isFadeState(2, 1) || m_app->isFadeState(2, 3)) << "channel 2 goes black";
    // loadRequested goes back to 0 when the pause has passed the load on. By then the menu must be
    // invisible with its cut-outs gone, and the restore and the map change must both be set,
    // unlike a cancel, which goes through kClosing.
    ASSERT_TRUE(CampFieldOnDemo::runUntil([&] { return pause().loadRequested == 0; }, 60));
    EXPECT_EQ(pause().root->getWorldAlpha(true), 0.0f) << "no fade of its own";
    EXPECT_EQ(pause().trims[0], nullptr);
    EXPECT_EQ(field().m_restoreFromSave, 1);
    EXPECT_TRUE(m_app->isMapChangeRequested());
    // The save was made on this map, so the accepted load has to arrive on it again.
    EXPECT_TRUE(stepUntilMap(DemoTool::kDemoFieldMap, 1200));
}

TEST_F(PauseMenuOnDemo, TheEntriesShowWhichAreRefusedAndWhichIsCurrent) {
    openPause();
    // The extra frames bring the alpha to exactly 1, which the exact colour and position
    // comparisons below rely on.
    frames(20);
    pause().cursorIndex = PauseMenuScreen::kLoadEntry;
    UIDraw::Recorder recorder;
    // The recorder is a local object, so it has to be unset before the test ends, or later drawing
    // would reach a dead object. Only this one render() call is recorded.
    UIDraw::setRecorder(&recorder);
    pause().render();
    UIDraw::setRecorder(nullptr);
    const float alpha = pause().root->getWorldAlpha(true);
    ASSERT_EQ(alpha, 1.0f);
    std::vector<UIDraw::Call> entries;
    std::vector<UIDraw::Call> strips;
    // Calls are told apart by their left edge alone: five entries share one edge and the two
    // strips have one each. Moving any of them in the layout shows up here as a wrong count.
    for (const UIDraw::Call& call : recorder.ofKind(UIDraw::Call::kTextureRect)) {
        if (call.left == PauseMenuScreen::kRootX + 141.5f) {
            entries.push_back(call);
        } else if (call.left == 630.5f || call.left == 1209.5f) {
            strips.push_back(call);
        }
    }
    ASSERT_EQ(entries.size(), 5u);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        SCOPED_TRACE(n);
        // The entries stand 106 apart from 350 down, so their tops are 350, 456, 562, 668 and 774.
        EXPECT_EQ(entries[n].top, 350.0f + 106.0f * static_cast<float>(n));
        const bool refused = n == PauseMenuScreen::kHelpEntry1;
        EXPECT_EQ(entries[n].colour[0], refused ? 0.45f : 1.0f) << "the synopsis has no entries";
        EXPECT_EQ(entries[n].colour[3], alpha);
        if (n == PauseMenuScreen::kLoadEntry) {
            // The highlight has only a lower bound, 0.4 at full alpha, while every other entry
            // must have exactly none.
            EXPECT_GE(entries[n].specular[3], 0.4f * alpha) << "the current entry's highlight";
        } else {
            EXPECT_EQ(entries[n].specular[3], 0.0f);
        }
    }
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].top, 0.0f) << "risen to the top at full alpha";
    EXPECT_EQ(strips[0].bottom, 1080.0f);
}

}  // namespace
}  // namespace PauseMenuTest
