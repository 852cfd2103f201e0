// The help menu on the demo field with help and card tables of its own:
// which pages open, the field state the help command saves and the camp
// leaves alone, the camp's help entries, the cursor appearing with the fade,
// the message window holding the input, and the card page's hand-over to
// the deck selection.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/menu/note/help_menu.h"
#include "game/menu/note/note_screens.h"
#include "game/minigames/card/mg08_deck_menu.h"
#include "game/minigames/mg08_select_menu.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_wave.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/tbl/tbl_writer.h"

namespace HelpMenuTest {
namespace {

using N = std::int64_t;
using S = std::string;

// Starts the demo field with small note tables of its own, so that page 0 (help) and page 2
// (cards) have entries while page 1 (synopsis) has none. The tests open the help menu directly or
// through the camp, press pad buttons, let frames pass and read the state of the menu, its lists
// and the app. The tables have to be written in beforeStart(), and the note and deck screens
// installed with the camp's, for the field to come up with them.
class HelpMenuOnDemo : public CampTest::CampFieldOnDemo {
protected:
    void installScreens() override {
        CampFieldOnDemo::installScreens();
        installNoteScreens();
        installMg08SelectMenu();
    }
    // Undoes installScreens() in reverse order, the base's screens last.
    void uninstallScreens() override {
        setMg08SelectMenuScreens(nullptr);
        uninstallNoteScreens();
        CampFieldOnDemo::uninstallScreens();
    }
    // Two help topics; no synopsis (none of its books is held); the card
    // page's deck entry and a group whose card nobody holds.
    void beforeStart() override {
        // The topics join their chapter by id 1, which gives one heading with two topics under it.
        writeRows("t_notehelp", {TblTool::schemaRow("QSChapter", {{"id", N{1}}, {"name", S("Basics")}, {"value", N{1}}}),
                                 TblTool::schemaRow("QSHelp", {{"id", N{1}}, {"value1", N{3}}, {"text", S("Walking")}}),
                                 TblTool::schemaRow("QSHelp", {{"id", N{1}}, {"value1", N{4}}, {"text", S("Camp")}})});
        writeRows("t_notesynp", {TblTool::schemaRow("QSChapter", {{"id", N{1}}, {"name", S("Story")}, {"value", N{1}}}),
                                 TblTool::schemaRow("QSBook", {{"id", N{1}}, {"itemId", N{60000}},
                                                               {"title", S("Prologue")}, {"value2", N{1}}})});
        // The chapter with id 0xFFFF has no cards of its own and becomes the deck entry. It alone
        // gives page 2 something to open, since card 60001 of the other group is not held.
        writeRows("t_notecard",
                  {TblTool::schemaRow("QSChapter", {{"id", N{0xFFFF}}, {"name", S("Decks")}, {"value", N{0}}}),
                   TblTool::schemaRow("QSChapter", {{"id", N{2}}, {"name", S("Units")}, {"value", N{0}}}),
                   TblTool::schemaRow("QSCard", {{"id", N{2}}, {"value1", N{60001}}, {"value2", N{0}}})});
    }
    void writeRows(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = std::filesystem::path(m_root) / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    // The cast is dereferenced at once, so these tests need the menu made by installNoteScreens();
    // the first test checks for it.
    HelpMenuScreen& help() { return *dynamic_cast<HelpMenuScreen*>(field().getHeapMembers().helpMenu); }
    Mg08SelectMenu& decks() { return *field().getHeapMembers().mg08SelectMenu; }
    bool runUntil(const std::function<bool()>& done) { return CampFieldOnDemo::runUntil(done, 120); }
};

TEST_F(HelpMenuOnDemo, OnlyAPageWithEntriesOpens) {
    ASSERT_NE(dynamic_cast<HelpMenuScreen*>(field().getHeapMembers().helpMenu), nullptr) << "the installed maker's";
    EXPECT_TRUE(help().hasEntries(0));
    EXPECT_FALSE(help().hasEntries(1)) << "no synopsis book is held";
    EXPECT_TRUE(help().hasEntries(2)) << "the deck entry";
    EXPECT_FALSE(help().hasEntries(3));
    // Covers an empty page, one without any table rows here and a negative number. A refused
    // open() must leave no trace, neither page, field state nor list entries, and the same menu
    // must still open page 0 afterwards.
    for (const std::int16_t page : {std::int16_t{1}, std::int16_t{3}, std::int16_t{-1}}) {
        EXPECT_FALSE(help().open(false, page)) << page;
        EXPECT_FALSE(help().isOpen());
        EXPECT_EQ(help().m_page, HelpMenu::kClosedPage);
        EXPECT_FALSE(help().isPausedByMenu()) << "nothing of the field was taken";
        for (UIItem_NoteItemList* list : help().pageLists) {
            EXPECT_EQ(list->entryCount, 0u) << "the lists are cleared again";
        }
    }
    ASSERT_TRUE(help().open(false, 0));
    EXPECT_EQ(help().m_page, 0);
    EXPECT_TRUE(help().pageAvailable[0]);
    EXPECT_FALSE(help().pageAvailable[1]);
    EXPECT_TRUE(help().pageAvailable[2]);
    EXPECT_EQ(help().pageLists[0]->entryCount, 1u) << "one group heading";
    EXPECT_EQ(help().pageLists[0]->extraCount, 2u) << "its two topics";
}

TEST_F(HelpMenuOnDemo, TheHelpCommandTakesTheFieldStateAndGivesItBackTheCampDoesNot) {
    // Comparing all the flags with this value, and not just the bits 0x12, also shows that closing
    // the menu gives back what was set before it opened.
    const std::uint32_t before = m_app->getStateFlags();
    ASSERT_TRUE(help().open(false, 0));
    EXPECT_TRUE(help().isPausedByMenu());
    EXPECT_EQ(m_app->getStateFlags() & 0x12u, 0x12u) << "the menu's state bits";
    EXPECT_TRUE(field().isMenuOpen(0x10));
    frames(20);
    press(kPadCancel);
    EXPECT_FALSE(help().isOpen()) << "cancel on the main list leaves";
    EXPECT_EQ(m_app->getStateFlags(), before);

    // The first argument tells the menu that the camp opened it. The camp has then already taken
    // the field, so the menu must neither set the state bits nor clear them on leaving.
    ASSERT_TRUE(help().open(true, 0));
    EXPECT_EQ(m_app->getStateFlags(), before) << "opened from the camp the field state is the camp's";
    frames(20);
    press(kPadCancel);
    EXPECT_FALSE(help().isOpen());
    EXPECT_EQ(m_app->getStateFlags(), before);
}

TEST_F(HelpMenuOnDemo, AGroupOpensAndCancelComesBackBeforeLeaving) {
    ASSERT_TRUE(help().open(false, 0));
    frames(20);
    press(kPadConfirm);
    // listMode 0 is the list of groups and 1 the topics of one group. Cancel steps from 1 to 0
    // first, and only a cancel at 0 closes the menu.
    EXPECT_EQ(help().pageLists[0]->listMode, 1) << "the group's topics";
    frames(20);
    EXPECT_NE(help().pageInfos[0]->entry, nullptr) << "the page shows the topic under the cursor";
    press(kPadCancel);
    EXPECT_TRUE(help().isOpen());
    EXPECT_EQ(help().pageLists[0]->listMode, 0);
    frames(20);
    press(kPadCancel);
    EXPECT_FALSE(help().isOpen());
}

TEST_F(HelpMenuOnDemo, TheCursorAppearsOnlyPastHalfTheRootsFade) {
    ASSERT_TRUE(help().open(false, 0));
    UIItem_WaveSprite& cursor = *help().cursor;
    EXPECT_TRUE((cursor.getFlags() & UIItem::kHidden) != 0);
    bool shown = false;
    for (int n = 0; n < 20 && !shown; ++n) {
        // The frame's update looks at the root as the last frame left it.
        const float alpha = help().root->getWorldAlpha(false);
        step(kFrame);
        shown = (cursor.getFlags() & UIItem::kHidden) == 0;
        // Checked in both directions on each frame: the cursor must not show at an alpha of 0.5 or
        // less, and must show on the first frame that finds more. The loop ends there, so the
        // check after it sees the cursor early in its own fade.
        EXPECT_EQ(shown, alpha > 0.5f) << "root alpha " << alpha;
    }
    EXPECT_TRUE(shown);
    EXPECT_LT(cursor.getWorldAlpha(false), 0.5f) << "it fades in from 0";
}

TEST_F(HelpMenuOnDemo, AnOpenMessageTakesTheInputAndIsClosedByIt) {
    ASSERT_TRUE(help().open(false, 0));
    frames(20);
    (void)m_app->showSystemMessage("Note", 3);
    // One press must not reach both: if the menu also read the cancel that closes the message, it
    // would leave in the same frame.
    press(kPadCancel);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
    EXPECT_TRUE(help().isOpen()) << "the cancel closed the message only";
    press(kPadCancel);
    EXPECT_FALSE(help().isOpen());
}

TEST_F(HelpMenuOnDemo, TheCampsHelpEntryBuzzesOnAnEmptyPageAndOpensAFullOne) {
    listenToSounds();
    ASSERT_FALSE(HasFatalFailure());
    // The sound expected for a refused entry. Sounds already heard are taken away before the
    // press, so one from opening the camp cannot pass for it.
    const std::string refused = DemoTool::demoPuzzleSeFile(35004);
    camp().open(CampMenu::kSystemPage, 0);
    waitForCampMenu();
    // Setting the cursor directly saves walking the camp's list. Entry 4 leads to a page with
    // nothing in it, entry 3 to help page 0.
    camp().m_mainCursor = 4;
    (void)takeSounds();
    press(kPadConfirm);
    EXPECT_TRUE(holds(takeSounds(), refused));
    EXPECT_FALSE(help().isOpen());
    camp().m_mainCursor = 3;
    press(kPadConfirm);
    ASSERT_TRUE(help().isOpen());
    EXPECT_EQ(help().m_page, 0);
    EXPECT_TRUE(help().fromCamp);
    EXPECT_FALSE(help().isPausedByMenu()) << "the camp holds the field";
}

TEST_F(HelpMenuOnDemo, TheDeckEntryHandsOverToTheDeckSelectionAndThePageGoesOnAfterIt) {
    ASSERT_TRUE(help().open(false, 2));
    frames(20);
    EXPECT_EQ(help().pageInfos[2]->summarySelected, 1) << "the prompt mark on the deck entry";
    ASSERT_NE(help().pageInfos[2]->iconImage, nullptr) << "the demo's card icon";
    EXPECT_STREQ(help().pageInfos[2]->iconImage->name, "I_NOTE_IC_CARD");
    press(kPadConfirm);
    ASSERT_TRUE(help().m_deckMenu.isBusy());
    // Either state is accepted, because the fade may already have moved on by the time the press
    // returns.
    EXPECT_TRUE(m_app->isFadeState(2, 1) || m_app->isFadeState(2, 3)) << "channel 2 fades out";
    ASSERT_TRUE(runUntil([&] { return decks().isOpen(); }));
    EXPECT_EQ(decks().mode, Mg08SelectMenu::kEdit);
    EXPECT_TRUE(help().isOpen());
    frames(30);
    // The help menu stays open beneath the deck selection, so this cancel would close it if it
    // still read the pad.
    press(kPadCancel);
    EXPECT_TRUE(help().isOpen()) << "the deck selection has the input";
    (void)decks().close();
    // Closing the deck selection does not give the page back at once: the hand-over is busy for
    // some frames more, and the menu takes a cancel again only after it.
    ASSERT_TRUE(runUntil([&] { return !help().m_deckMenu.isBusy(); }));
    EXPECT_TRUE(help().isOpen()) << "the card page goes on";
    frames(2);
    press(kPadCancel);
    EXPECT_FALSE(help().isOpen());
}

}  // namespace
}  // namespace HelpMenuTest
