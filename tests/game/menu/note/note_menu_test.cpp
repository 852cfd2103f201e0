// The notebook on the demo field with book, recipe and item rows of the
// tests: which pages it offers and opens on, the page steps, the protagonist
// switch of a shared notebook, the message window holding the input, the
// barred notebook, the book selection of the camp, the cooking's
// portions, refusals, counter and cook window, and the reader of the
// scripts' books with its names refused and its must-finish books.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/menu/note/note_menu.h"
#include "game/menu/note/note_screens.h"
#include "game/missions/item_manager.h"
#include "game/tables/item_table.h"
#include "game/tables/notebook_collection_tables.h"
#include "game/tables/notebook_tables.h"
#include "game/ui/ui_cook_window.h"
#include "game/ui/ui_note_info.h"
#include "game/ui/ui_note_item_list.h"
#include "game/ui/ui_text.h"
#include "tests/game/camp/camp_field_fixture.h"
#include "tests/game/ui/note_book_images.h"
#include "tools/demo/demo_puzzle.h"
#include "tools/tbl/tbl_writer.h"

namespace NoteMenuTest {
namespace {

using N = std::int64_t;
using S = std::string;

// The one who may cook, once in the party.
constexpr std::uint16_t kCook = 1;

// Prepares a notebook whose contents the tests know exactly and drives it through frames and key
// presses. SetUp borrows four items of the demo, writes one book row and one recipe row as table
// files, rebuilds the two notebook tables in the application and gives the party one copy of the
// book. The tests then open the screen through note(), set quantities with hold(), and read the
// outcome from the screen's members, the application's flags, the sounds and the log.
class NoteMenuOnDemo : public CampTest::CampFieldOnDemo {
protected:
    // The base's screens go in first and the notebook's after them; uninstallScreens takes them
    // out in the reverse order.
    void installScreens() override {
        CampFieldOnDemo::installScreens();
        installNoteScreens();
    }
    void uninstallScreens() override {
        uninstallNoteScreens();
        CampFieldOnDemo::uninstallScreens();
    }
    void SetUp() override {
        CampFieldOnDemo::SetUp();
        // A fatal assertion in the base's SetUp leaves only that function, so without this check
        // the code below would go on with a fixture that is only half set up.
        ASSERT_FALSE(HasFatalFailure());
        // Four of the demo's items become a book, two ingredients and a
        // dish of this test.
        for (ItemData& item : m_app->getTables().item->items) {
            if (item.used && m_ids.size() < 4) {
                m_ids.push_back(item.action.id);
            }
        }
        ASSERT_EQ(m_ids.size(), 4u);
        book = m_ids[0];
        ingredientA = m_ids[1];
        ingredientB = m_ids[2];
        dish = m_ids[3];
        m_app->getTables().item->findIndexed(book)->action.category = 132;
        // A full stack is five: the portions test holds five dishes and is refused, while with
        // none held the counter may still go up to 12, beyond the stack.
        m_app->getTables().item->findIndexed(dish)->stackMax = 5;
        // The rows have to be on disk before the table object is made anew below, as its
        // constructor is handed nothing.
        writeRows("t_notebook",
                  {TblTool::schemaRow("QSChapter", {{"id", N{2}}, {"name", S("Novels")}, {"value", N{1}}}),
                   TblTool::schemaRow("QSBook", {{"id", N{2}}, {"itemId", N{book}}, {"title", S("Tale")},
                                                 {"value2", N{9}}})});
        delete m_app->getTables().noteBook;
        m_app->getTables().noteBook = new NoteBookTable();
        // One portion takes 2 of A and 3 of B. The third ingredient, 9999, is given no count, and
        // the portions the tests expect follow from A and B alone.
        writeRows("t_notecook", {TblTool::schemaRow("QSCook", {{"name", S("Stew")},
                                                               {"recipeIndex", N{3}},
                                                               {"ingredient0", N{ingredientA}},
                                                               {"count0", N{2}},
                                                               {"ingredient1", N{ingredientB}},
                                                               {"count1", N{3}},
                                                               {"ingredient2", N{9999}},
                                                               {"dish0", N{dish}},
                                                               {"dish1", N{60000}},
                                                               {"dish2", N{60001}}}),
                                 TblTool::schemaRow("QSCoolVoice", {{"charId", N{kCook}}})});
        delete m_app->getTables().noteCook;
        m_app->getTables().noteCook = new NoteCookTable();
        items().addPartyItem(book, 1);
    }
    // Turns t_notebook into data/text/dat/t_notebook.tbl under the game root. ASSERT_TRUE needs
    // the void return, and a failure leaves only this helper, not its caller.
    void writeRows(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = std::filesystem::path(m_root) / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    NoteMenuScreen& note() { return *dynamic_cast<NoteMenuScreen*>(field().getHeapMembers().noteMenu); }
    ItemManager& items() { return *m_app->getItemManager(); }
    // Sets an absolute count, so a step does not depend on what an earlier one left: with 9 held
    // and 7 wanted it removes 2. The comparison comes first because an unsigned difference below
    // zero would wrap.
    void hold(std::uint16_t id, std::uint32_t count) {
        const std::uint32_t now = items().getPartyItemCount(id);
        if (now > count) {
            items().subPartyItem(id, now - count);
        } else if (now < count) {
            (void)items().addPartyItem(id, count - now);
        }
    }
    // The recipe page open with its recipe under the cursor, known to the
    // group.
    void openRecipes() {
        m_app->setWork(92, 1);
        // Word 3 belongs to the recipe with recipeIndex 3 from SetUp. The portions test clears the
        // same word later, and the recipe then counts as known to nobody.
        m_app->setRecipeWord(3, 1u << 13);
        ASSERT_TRUE(note().open(false, NoteMenuScreen::kRecipePage));
        frames(20);
        UIItem_NoteItemList& list = *note().pageLists[NoteMenuScreen::kRecipePage];
        ASSERT_EQ(list.entryCount, 1u);
        list.cursorRow = 0;
        list.topRow = 0;
    }
    std::string shownText() const { return m_app->messageWindow.getShownText(); }
    // A book script of three pages in the game root's book folder.
    void writeBook(const std::string& name) {
        const std::vector<std::uint8_t> image = NoteBookImages::bookScript(
            name, 3, 1, {{1, 0, {}, "One", true}, {2, 0, {}, "Two", true}, {3, 0, {}, "Three", true}});
        ASSERT_FALSE(image.empty());
        const std::filesystem::path path = std::filesystem::path(m_root) / "data/scripts/book/dat" / (name + ".dat");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        ASSERT_TRUE(out.good());
    }
    // The reader of event books uses this widget of the book page too, so its position, entry and
    // page numbers differ between the two and must be right again once the notebook is reopened.
    UIItem_NoteInfo& bookInfo() { return *note().pageInfos[NoteMenuScreen::kBookPage]; }
    static UIItem::Vector2 at(const UIItem& item) { return item.getLocalPosition(false); }

    std::vector<std::uint16_t> m_ids;
    std::uint16_t book = 0;
    std::uint16_t ingredientA = 0;
    std::uint16_t ingredientB = 0;
    std::uint16_t dish = 0;
};

// The first argument of open is true for the camp. A request that cannot be filled has to be
// refused: an item that is no book cannot be selected, and without a held book the page itself
// does not open.
TEST_F(NoteMenuOnDemo, OnlyABookOpensItsPageAndTheCampSelectsIt) {
    ASSERT_NE(dynamic_cast<NoteMenuScreen*>(field().getHeapMembers().noteMenu), nullptr) << "the installed maker's";
    m_app->setFlag(884);
    ASSERT_TRUE(note().open(true, NoteMenuScreen::kBookPage));
    EXPECT_EQ(note().m_page, NoteMenuScreen::kBookPage);
    EXPECT_TRUE(note().pageAvailable[NoteMenuScreen::kBookPage]);
    EXPECT_FALSE(note().pageAvailable[NoteMenuScreen::kRecipePage]) << "flag 884 hides the recipes";
    EXPECT_TRUE(note().selectBook(book));
    EXPECT_TRUE(note().infoFocused);
    EXPECT_EQ(note().focusStates[NoteMenuScreen::kBookPage], NoteMenuScreen::kInfoFocus);
    EXPECT_NE(note().pageInfos[NoteMenuScreen::kBookPage]->entry, nullptr) << "the book's page is shown";
    EXPECT_FALSE(note().selectBook(ingredientA)) << "not a listed book";
    EXPECT_EQ(m_app->noteMemory.lastPage, NoteMenuScreen::kBookPage);
    (void)note().close();
    EXPECT_FALSE(note().isOpen());
    // Closing replaces the page with kClosedPage, so m_page no longer names a page of the
    // notebook; the page to come back to lives in noteMemory.lastPage.
    EXPECT_EQ(note().m_page, NoteMenu::kClosedPage);

    hold(book, 0);
    EXPECT_FALSE(note().open(true, NoteMenuScreen::kBookPage)) << "no book held: its list is empty";
    EXPECT_FALSE(note().isOpen());
}

TEST_F(NoteMenuOnDemo, ARequestedPageShowsWhateverItsFlagAndMinusOneOffersOnlyWhatTheRulesAllow) {
    m_app->setFlag(884);
    ASSERT_TRUE(note().open(false, NoteMenuScreen::kRecipePage));
    EXPECT_EQ(note().m_page, NoteMenuScreen::kRecipePage);
    EXPECT_TRUE(note().pageAvailable[NoteMenuScreen::kRecipePage]) << "asked for, and its list has entries";
    EXPECT_EQ(m_app->noteMemory.lastPage, NoteMenuScreen::kRecipePage);
    (void)note().close();

    // The opening before left the recipe page in lastPage, which the flag rules out for -1; the
    // screen has to fall back on an offered page and remember that one instead.
    ASSERT_TRUE(note().open(false, -1));
    EXPECT_FALSE(note().pageAvailable[NoteMenuScreen::kRecipePage]);
    EXPECT_NE(note().m_page, NoteMenuScreen::kRecipePage) << "the remembered page is not offered any more";
    EXPECT_TRUE(note().pageAvailable[note().m_page]);
    EXPECT_EQ(m_app->noteMemory.lastPage, note().m_page);
    (void)note().close();

    m_app->resetFlag(884);
    m_app->noteMemory.lastPage = NoteMenuScreen::kRecipePage;
    ASSERT_TRUE(note().open(false, -1));
    EXPECT_EQ(note().m_page, NoteMenuScreen::kRecipePage) << "-1 opens the remembered page";
}

TEST_F(NoteMenuOnDemo, PageStepsSkipWhatIsNotOfferedAndWrap) {
    ASSERT_TRUE(note().open(false, NoteMenuScreen::kRecipePage));
    std::vector<std::int16_t> offered;
    for (std::int16_t page = 0; page < NoteMenuScreen::kPageCount; ++page) {
        if (note().pageAvailable[page]) {
            offered.push_back(page);
        }
    }
    ASSERT_GE(offered.size(), 2u) << "the recipes and the book at least";
    // Gives the position among the offered pages, not the page number, as the steps count offered
    // pages only. The lambda hides the fixture's at() in this test.
    const auto at = [&](std::int16_t page) {
        return std::find(offered.begin(), offered.end(), page) - offered.begin();
    };
    const std::int16_t start = note().m_page;
    note().stepPage(1);
    // The remainder makes the step wrap: with three pages offered and the last one shown, (2 + 1)
    // % 3 is 0, the first.
    EXPECT_EQ(note().m_page, offered[(at(start) + 1) % offered.size()]);
    note().stepPage(-1);
    note().stepPage(-1);
    // The first step back only undoes the step forward; the second goes one before the start.
    // Adding the size before taking 1 keeps the value from dropping below zero: position 0 of 3
    // gives 2.
    EXPECT_EQ(note().m_page, offered[(at(start) + offered.size() - 1) % offered.size()]);
    EXPECT_EQ(m_app->noteMemory.lastPage, note().m_page);
    (void)note().close();

    // One page offered: the step stays.
    for (std::uint32_t flag = 880; flag <= 884; ++flag) {
        m_app->setFlag(static_cast<std::uint16_t>(flag));
    }
    ASSERT_TRUE(note().open(false, NoteMenuScreen::kBookPage));
    // The fish page is left out of this check, as the flags alone need not hide it; it is switched
    // off by hand below so that the book page is the only one left.
    for (std::int16_t page = 0; page < NoteMenuScreen::kPageCount; ++page) {
        if (page != NoteMenuScreen::kBookPage && page != NoteMenuScreen::kFishPage) {
            EXPECT_FALSE(note().pageAvailable[page]) << page;
        }
    }
    note().pageAvailable[NoteMenuScreen::kFishPage] = false;
    note().stepPage(1);
    EXPECT_EQ(note().m_page, NoteMenuScreen::kBookPage);
    note().stepPage(-1);
    EXPECT_EQ(note().m_page, NoteMenuScreen::kBookPage);
}

TEST_F(NoteMenuOnDemo, ASharedNotebookSwitchesBetweenTheGroupsProtagonists) {
    // Talvo's and Cadoc's groups meet: the notebook is shared between them.
    m_app->setFlag(26693);
    m_app->setWork(92, 1);
    m_app->setWork(94, 3);
    m_app->setWork(95, 4);
    m_app->setWork(96, 3);
    // Starting at 0 makes the skip visible: the two switches go from 0 to 2 and back to 0, past 1,
    // the protagonist who is not in the group.
    m_app->noteCharacter = 0;
    ASSERT_TRUE(note().isRouteMerged()) << "the alternative teams of the demo are empty";
    ASSERT_TRUE(note().open(false, NoteMenuScreen::kBookPage));
    EXPECT_EQ(m_app->noteCharacter, 0);
    EXPECT_TRUE((note().portraits[0]->getFlags() & UIItem::kHidden) == 0);
    EXPECT_TRUE((note().portraits[1]->getFlags() & UIItem::kHidden) != 0) << "Brann is not in the group";
    frames(20);
    note().switchCharacter();
    EXPECT_EQ(m_app->noteCharacter, 2);
    note().switchCharacter();
    EXPECT_EQ(m_app->noteCharacter, 0);
    EXPECT_EQ(m_app->noteMemory.lastPage, -1) << "the switch forgets the page";
    (void)note().close();
    ASSERT_TRUE(note().open(false, -1));
    EXPECT_TRUE(note().pageAvailable[note().m_page]);
}

TEST_F(NoteMenuOnDemo, AnOpenMessageTakesTheInputAndNoWidgetMoves) {
    ASSERT_TRUE(note().open(false, NoteMenuScreen::kBookPage));
    frames(20);
    (void)m_app->showSystemMessage("Note", 3);
    const float alpha = note().root->getWorldAlpha(true);
    // The fade is a probe: the alpha falls as soon as the root is updated, so an unchanged value
    // tells that the notebook's widgets were not run in that frame.
    note().root->fadeTo(0.0f, 1.0f, 0);
    // The key is set and cleared around a single step, so that the alpha can be compared after
    // exactly one frame, the one in which the message takes the cancel.
    m_app->setActionHoldFrames(kPadCancel, 1);
    step(kFrame);
    m_app->setActionHoldFrames(kPadCancel, 0);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false)) << "cancel closed the message";
    EXPECT_TRUE(note().isOpen()) << "and nothing else";
    EXPECT_EQ(note().root->getWorldAlpha(true), alpha) << "no widget was updated in that frame";
    step(kFrame);
    EXPECT_LT(note().root->getWorldAlpha(true), alpha);
}

TEST_F(NoteMenuOnDemo, FlagEightFiveSixBarsTheNotebook) {
    m_app->setFlag(856);
    EXPECT_FALSE(note().open(false, -1));
    EXPECT_FALSE(field().openNoteMenu(-1));
    EXPECT_FALSE(note().isOpen());
    m_app->resetFlag(856);
    EXPECT_TRUE(field().openNoteMenu(-1));
    EXPECT_TRUE(field().isMenuOpen(0x8));
}

TEST_F(NoteMenuOnDemo, TheIngredientsGiveThePortionsAndTheRefusals) {
    openRecipes();
    ASSERT_FALSE(HasFatalFailure());
    struct Case {
        std::uint32_t a;
        std::uint32_t b;
        std::uint32_t dishes;
        std::int32_t state;     // the cook state after confirm
        std::int32_t maximum;   // the counter's (state 1)
        std::int32_t digits;
        std::int32_t text;      // the refusal's (state 0)
    };
    // Both ingredients allow the same number where cooking is possible: 7 / 2 and 9 / 3 give 3, 24
    // / 2 and 36 / 3 give 12 and so two digits. One A is short of the 2 needed and brings text
    // 547; five dishes already fill the stack and bring 548, although the ingredients would do for
    // 3.
    for (const Case c : {Case{7, 9, 0, 1, 3, 1, 0}, Case{1, 9, 0, 0, 0, 0, 547}, Case{24, 36, 0, 1, 12, 2, 0},
                         Case{7, 9, 5, 0, 0, 0, 548}}) {
        SCOPED_TRACE(testing::Message() << c.a << " A, " << c.b << " B, " << c.dishes << " dishes");
        hold(ingredientA, c.a);
        hold(ingredientB, c.b);
        hold(dish, c.dishes);
        press(kPadConfirm);
        EXPECT_EQ(note().cookState(), c.state);
        if (c.state == NoteMenuScreen::kCookCounter) {
            EXPECT_EQ(note().counter->maxValue, c.maximum);
            EXPECT_EQ(note().counter->minValue, 1);
            EXPECT_EQ(note().counter->value, 1);
            EXPECT_EQ(note().counter->digitCount, c.digits);
            EXPECT_TRUE(note().infoFocused);
            press(kPadCancel);
            EXPECT_EQ(note().cookState(), NoteMenuScreen::kListFocus);
            EXPECT_FALSE(note().infoFocused);
        } else {
            ASSERT_TRUE(m_app->isSystemMessageOpen(false));
            EXPECT_EQ(shownText(), getSystemText(c.text));
            frames(10);
            press(kPadConfirm);
            ASSERT_FALSE(m_app->isSystemMessageOpen(false));
        }
        frames(15);
    }
    // Nobody of the group knows it: only the buzzer.
    m_app->setRecipeWord(3, 0);
    // B still stands at 9 from the last case, so with 7 A and no dish three portions would be
    // possible; only the cleared word can be what keeps the counter away.
    hold(ingredientA, 7);
    hold(dish, 0);
    press(kPadConfirm);
    EXPECT_EQ(note().cookState(), NoteMenuScreen::kListFocus);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
}

TEST_F(NoteMenuOnDemo, TheCookWindowComesBackToTheCounterBeforeCookingAndThePageButtonsWait) {
    openRecipes();
    ASSERT_FALSE(HasFatalFailure());
    hold(ingredientA, 7);
    hold(ingredientB, 9);
    press(kPadConfirm);
    ASSERT_EQ(note().cookState(), NoteMenuScreen::kCookCounter);
    frames(15);
    // 7 A and 9 B allow three portions, so one press up stays in range and gives 2, a value the
    // window can have only from the changed counter.
    press(kPadUp);
    EXPECT_EQ(note().counter->value, 2);
    press(kPadConfirm);
    ASSERT_EQ(note().cookState(), NoteMenuScreen::kCookWindow);
    EXPECT_EQ(note().cookWindow->quantity, 2u);
    // The page buttons do nothing while cooking.
    press(5);
    EXPECT_EQ(note().m_page, NoteMenuScreen::kRecipePage);
    frames(15);
    // Cancel goes back one state at a time, from the window to the counter and from there to the
    // list; the info side keeps the focus until the list is reached.
    press(kPadCancel);
    EXPECT_EQ(note().cookState(), NoteMenuScreen::kCookCounter) << "back to the counter before cooking";
    EXPECT_TRUE(note().infoFocused);
    frames(15);
    press(kPadCancel);
    EXPECT_EQ(note().cookState(), NoteMenuScreen::kListFocus);
    EXPECT_FALSE(note().infoFocused);
    EXPECT_EQ(items().getPartyItemCount(ingredientA), 7u) << "nothing was cooked";
}

TEST_F(NoteMenuOnDemo, TheCookListGoesWithTheNotebook) {
    ASSERT_TRUE(m_app->addPartyMember(kCook));
    openRecipes();
    ASSERT_FALSE(HasFatalFailure());
    m_app->setCookCharacterList();
    ASSERT_GT(m_app->getCookCharacterList().m_count, 0u) << "the party's cook";
    (void)note().close();
    EXPECT_EQ(m_app->getCookCharacterList().m_count, 0u);
}

// Names that are cut or leave the book folder, and a book that is not
// there, open nothing and take nothing of the field.
TEST_F(NoteMenuOnDemo, TheReaderRefusesBooksItCannotHave) {
    writeBook("bk_ev");
    ASSERT_FALSE(HasFatalFailure());
    const std::uint32_t before = m_app->getStateFlags();
    // badName tells which of two log lines is due: the name refused as such, or a usable name
    // whose file is looked for and not found. Thirty-two letters are already too many, while the
    // 31 tried after the loop still fit.
    const struct {
        std::string name;
        bool badName;
    } cases[] = {{"../bk_ev", true},          {"dat/bk_ev", true}, {"bk\\ev", true}, {"bk..ev", true},
                 {std::string(32, 'b'), true}, {"", true},          {"bk_none", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_sink.clear();
        EXPECT_FALSE(note().openEventBook(c.name.c_str(), "Letter", true, 3));
        EXPECT_FALSE(note().isOpen());
        EXPECT_EQ(note().m_page, NoteMenu::kClosedPage);
        EXPECT_EQ(m_app->getStateFlags(), before);
        EXPECT_FALSE(note().isPausedByMenu());
        EXPECT_EQ(note().bookTexture, nullptr);
        EXPECT_EQ(m_app->getTables().noteBook->bookScript, nullptr);
        EXPECT_EQ(m_sink.contains(1, "本スクリプト名が使えません"), c.badName);
        EXPECT_EQ(m_sink.contains(2, "本スクリプト読込"), !c.badName) << "only a usable name is looked for";
    }
    // The longest name that fits is looked for as it is.
    m_sink.clear();
    EXPECT_FALSE(note().openEventBook(std::string(31, 'b').c_str(), "", false, 0));
    EXPECT_TRUE(m_sink.contains(2, "data/scripts/book/dat/" + std::string(31, 'b') + ".dat"));
}

TEST_F(NoteMenuOnDemo, AMustFinishBookClosesOnlyAtItsEndAndTheNotebookComesBack) {
    writeBook("bk_ev");
    ASSERT_FALSE(HasFatalFailure());
    listenToSounds();
    const std::uint32_t before = m_app->getStateFlags();
    ASSERT_TRUE(note().openEventBook("bk_ev", "Letter", true, 7));
    EXPECT_TRUE(note().isOpen());
    EXPECT_EQ(note().m_page, NoteMenu::kReaderPage);
    EXPECT_FALSE(field().isMenuOpen(0x8)) << "the field does not count the reader";
    EXPECT_TRUE(note().isPausedByMenu());
    EXPECT_EQ(m_app->getStateFlags() & 0x12u, 0x12u);
    // The reader fills a record of its own for the book: the second argument becomes its text and
    // the last one its value2, here 7, while the title and item id 9999 do not come from the
    // caller.
    EXPECT_STREQ(note().bookRecord.title.text(), "EvBook");
    EXPECT_STREQ(note().bookRecord.text.text(), "Letter");
    EXPECT_EQ(note().bookRecord.itemId, 9999);
    EXPECT_EQ(note().bookRecord.value2, 7);
    EXPECT_EQ(bookInfo().pageCount, 3);
    EXPECT_EQ(bookInfo().currentPage, 1);
    frames(20);
    // The reader lays out the notebook's own widgets differently: the root at 360, the book's page
    // at 64 and 96, the list faded out. The end of the test checks that the notebook gets its own
    // places and its visible list back.
    EXPECT_FLOAT_EQ(at(*note().root).getX(), 360.0f);
    EXPECT_FLOAT_EQ(at(bookInfo()).getX(), 64.0f);
    EXPECT_FLOAT_EQ(at(bookInfo()).getY(), 96.0f);
    EXPECT_FLOAT_EQ(note().pageLists[NoteMenuScreen::kBookPage]->getWorldAlpha(false), 0.0f);
    EXPECT_FLOAT_EQ(note().root->getWorldAlpha(false), 1.0f);

    press(kPadRight);
    frames(20);
    EXPECT_EQ(bookInfo().currentPage, 2);
    (void)takeSounds();
    // On page 2 of 3 the cancel is turned down with a sound and message 561, as the true passed to
    // openEventBook ties closing to the last page.
    press(kPadCancel);
    EXPECT_TRUE(note().isOpen()) << "one page before the end";
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoPuzzleSeFile(35004)));
    ASSERT_TRUE(m_app->isSystemMessageOpen(false));
    EXPECT_EQ(shownText(), getSystemText(561));
    frames(10);
    press(kPadConfirm);
    ASSERT_FALSE(m_app->isSystemMessageOpen(false));
    EXPECT_EQ(bookInfo().currentPage, 2) << "the message took that press";
    frames(10);
    // Confirm turns the page as right did; this press reaches page 3 and sets readToEnd, after
    // which the same cancel closes the book.
    press(kPadConfirm);
    frames(20);
    EXPECT_EQ(bookInfo().currentPage, 3);
    EXPECT_NE(bookInfo().readToEnd, 0);
    (void)takeSounds();
    press(kPadCancel);
    EXPECT_FALSE(note().isOpen());
    EXPECT_EQ(note().m_page, NoteMenu::kClosedPage);
    EXPECT_TRUE(holds(takeSounds(), DemoTool::demoPuzzleSeFile(35003)));
    EXPECT_EQ(m_app->getStateFlags(), before) << "the field state given back";
    EXPECT_EQ(m_app->getTables().noteBook->bookScript, nullptr);
    EXPECT_TRUE(m_sink.contains(2, "本スクリプト破棄 [bk_ev]"));
    EXPECT_EQ(bookInfo().entry, nullptr);
    EXPECT_EQ(note().bookTexture, nullptr);

    ASSERT_TRUE(note().open(false, NoteMenuScreen::kBookPage));
    frames(20);
    EXPECT_FLOAT_EQ(at(*note().root).getX(), 192.0f);
    EXPECT_FLOAT_EQ(at(*note().root).getY(), 96.0f);
    EXPECT_FLOAT_EQ(at(bookInfo()).getX(), 464.0f);
    EXPECT_FLOAT_EQ(at(bookInfo()).getY(), 116.0f);
    EXPECT_FLOAT_EQ(note().pageLists[NoteMenuScreen::kBookPage]->getWorldAlpha(false), 1.0f);
}

// Another book closes on the first cancel; the reader takes the field state
// even when the notebook was last opened from the camp, and opens neither
// over the notebook nor over itself.
TEST_F(NoteMenuOnDemo, TheReaderAlwaysTakesTheFieldStateAndOpensAlone) {
    writeBook("bk_ev");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(note().open(true, NoteMenuScreen::kBookPage));
    EXPECT_FALSE(note().openEventBook("bk_ev", "Letter", false, 0)) << "the notebook is up";
    (void)note().close();
    const std::uint32_t before = m_app->getStateFlags();
    ASSERT_TRUE(note().openEventBook("bk_ev", "Letter", false, 0));
    EXPECT_TRUE(note().isPausedByMenu());
    EXPECT_NE(m_app->getStateFlags(), before);
    // The refused second opening must not disturb the first: after closing, the flags have to
    // equal the value from before the reader, not the one it was holding.
    EXPECT_FALSE(note().openEventBook("bk_ev", "Letter", false, 0));
    frames(20);
    // The book is still on page 1 of 3, but false was passed for must-finish, so this cancel is
    // enough.
    press(kPadCancel);
    EXPECT_FALSE(note().isOpen());
    EXPECT_EQ(m_app->getStateFlags(), before);
}

}  // namespace
}  // namespace NoteMenuTest
