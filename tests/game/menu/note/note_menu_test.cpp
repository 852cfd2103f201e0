// The notebook on the demo field with book, recipe and item rows of the
// tests: which pages it offers and opens on, the page steps, the protagonist
// switch of a shared notebook, the message window holding the input, the
// barred notebook, the book selection of the camp, and the cooking's
// portions, refusals, counter and cook window.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "tools/demo/demo_puzzle.h"
#include "tools/tbl/tbl_writer.h"

namespace NoteMenuTest {
namespace {

using N = std::int64_t;
using S = std::string;

class NoteMenuOnDemo : public CampTest::CampFieldOnDemo {
protected:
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
        m_app->getTables().item->findIndexed(dish)->stackMax = 5;
        writeRows("t_notebook",
                  {TblTool::schemaRow("QSChapter", {{"id", N{2}}, {"name", S("Novels")}, {"value", N{1}}}),
                   TblTool::schemaRow("QSBook", {{"id", N{2}}, {"itemId", N{book}}, {"title", S("Tale")},
                                                 {"value2", N{9}}})});
        delete m_app->getTables().noteBook;
        m_app->getTables().noteBook = new NoteBookTable();
        writeRows("t_notecook", {TblTool::schemaRow("QSCook", {{"name", S("Stew")},
                                                               {"recipeIndex", N{3}},
                                                               {"ingredient0", N{ingredientA}},
                                                               {"count0", N{2}},
                                                               {"ingredient1", N{ingredientB}},
                                                               {"count1", N{3}},
                                                               {"ingredient2", N{9999}},
                                                               {"dish0", N{dish}},
                                                               {"dish1", N{60000}},
                                                               {"dish2", N{60001}}})});
        delete m_app->getTables().noteCook;
        m_app->getTables().noteCook = new NoteCookTable();
        items().addPartyItem(book, 1);
    }
    void writeRows(const std::string& name, const std::vector<TblTool::Row>& rows) {
        TblTool::Table table;
        table.rows = rows;
        const std::filesystem::path path = std::filesystem::path(m_root) / "data/text/dat" / (name + ".tbl");
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(TblTool::writeFileBytes(path.string(), TblTool::writeTable(table)));
    }
    NoteMenuScreen& note() { return *dynamic_cast<NoteMenuScreen*>(field().getHeapMembers().noteMenu); }
    ItemManager& items() { return *m_app->getItemManager(); }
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
        m_app->setRecipeWord(3, 1u << 13);
        ASSERT_TRUE(note().open(false, NoteMenuScreen::kRecipePage));
        frames(20);
        UIItem_NoteItemList& list = *note().pageLists[NoteMenuScreen::kRecipePage];
        ASSERT_EQ(list.entryCount, 1u);
        list.cursorRow = 0;
        list.topRow = 0;
    }
    std::string shownText() const { return m_app->messageWindow.getShownText(); }

    std::vector<std::uint16_t> m_ids;
    std::uint16_t book = 0;
    std::uint16_t ingredientA = 0;
    std::uint16_t ingredientB = 0;
    std::uint16_t dish = 0;
};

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
    const auto at = [&](std::int16_t page) {
        return std::find(offered.begin(), offered.end(), page) - offered.begin();
    };
    const std::int16_t start = note().m_page;
    note().stepPage(1);
    EXPECT_EQ(note().m_page, offered[(at(start) + 1) % offered.size()]);
    note().stepPage(-1);
    note().stepPage(-1);
    EXPECT_EQ(note().m_page, offered[(at(start) + offered.size() - 1) % offered.size()]);
    EXPECT_EQ(m_app->noteMemory.lastPage, note().m_page);
    (void)note().close();

    // One page offered: the step stays.
    for (std::uint32_t flag = 880; flag <= 884; ++flag) {
        m_app->setFlag(static_cast<std::uint16_t>(flag));
    }
    ASSERT_TRUE(note().open(false, NoteMenuScreen::kBookPage));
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
    note().root->fadeTo(0.0f, 1.0f, 0);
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
    press(kPadUp);
    EXPECT_EQ(note().counter->value, 2);
    press(kPadConfirm);
    ASSERT_EQ(note().cookState(), NoteMenuScreen::kCookWindow);
    EXPECT_EQ(note().cookWindow->quantity, 2u);
    // The page buttons do nothing while cooking.
    press(5);
    EXPECT_EQ(note().m_page, NoteMenuScreen::kRecipePage);
    frames(15);
    press(kPadCancel);
    EXPECT_EQ(note().cookState(), NoteMenuScreen::kCookCounter) << "back to the counter before cooking";
    EXPECT_TRUE(note().infoFocused);
    frames(15);
    press(kPadCancel);
    EXPECT_EQ(note().cookState(), NoteMenuScreen::kListFocus);
    EXPECT_FALSE(note().infoFocused);
    EXPECT_EQ(items().getPartyItemCount(ingredientA), 7u) << "nothing was cooked";
}

}  // namespace
}  // namespace NoteMenuTest
