// The options screen on the null device: its pages' layout, the rows'
// steps by kind, the slider as it is drawn, the difficulty choice, the
// key configuration and the display adjustment, with the settings words
// they write.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/app/kx3_app.h"
#include "game/app/system_save_data.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_list.h"
#include "game/ui/ui_option_mgr.h"
#include "game/ui/ui_option_pages.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using Sub = UIItem_OptionSub;
using Mgr = UIItem_OptionMgr;

// Fixture for the tests of the whole screen. It owns the screen and one sheet texture. Members are
// destroyed in reverse order, so the texture outlives the screen that draws from it.
class OptionScreen : public UITest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function. Without this check
        // the lines below would go on to use an app that may not be there.
        if (HasFatalFailure()) {
            return;
        }
        // The slider, header and line cells are in "I_WINDOW5".
        m_window5 = UITest::sizedTexture(2048, 1024);
        *m_app->getSystemTextureSlot(nullptr, 50 + 7) = KX3App::SystemImage{m_window5.get(), 2048.0f, 1024.0f};
        // Words that a test does not write itself start from the save's own defaults.
        m_app->getSystemSaveData().setDefaultSettings();
    }
    void TearDown() override {
        // Left to its unique_ptr, the screen would be freed only after TearDown has returned.
        // Resetting it here destroys it while the base fixture's set-up still stands.
        m_screen.reset();
        WidgetTest::TearDown();
    }
    // Replaces any earlier screen, so a reference from a previous call dangles after the next one.
    // The new screen is created before the old one is deleted, and both exist for a moment.
    Mgr& build(bool restricted) {
        m_screen.reset(Mgr::create(nullptr, 64.0f, 0.0f));
        m_screen->build(restricted);
        return *m_screen;
    }
    // Reads through the app what the tests write through getSystemSaveData(), so a check sees the
    // stored word and not a row's copy of it.
    std::uint16_t setting(std::uint32_t word) const { return m_app->getSystemSetting(word); }

    // The system texture slot gets only the raw pointer; ownership stays here, and the texture has
    // to live as long as anything draws from that slot.
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_window5;
    std::unique_ptr<Mgr> m_screen;
};

// Headers and rows go to separate arrays with their own indices: five definitions give three rows
// and two headers. A row under a header sits 28 below its line (26 + 28 = 54, 140 + 28 = 168), and
// neighbouring rows are 36 apart (54, then 90).
TEST_F(OptionScreen, RowsAndHeadersAreLaidOutDownThePage) {
    Mgr& screen = build(true);
    OptionPage page;
    const OptionRowDef defs[] = {
        {Sub::kHeader, 4, 0, OptionValue(), 0, -1},
        {Sub::kSlider, 665, 1, OptionValue::setting(0), 92, -1},
        {Sub::kSlider, 666, 2, OptionValue::setting(1), 93, -1},
        {Sub::kHeader, 2, 0, OptionValue(), 0, -1},
        {Sub::kTwoChoices, 681, 0, OptionValue::setting(19), 105, -1},
    };
    screen.buildRows(page, defs, 5, 36.0f);
    // Fatal checks, because the loops and indices below rely on these counts.
    ASSERT_EQ(page.rowCount, 3u);
    ASSERT_EQ(page.headerCount, 2u);
    const float rowsAt[] = {54.0f, 90.0f, 168.0f};
    for (std::uint32_t n = 0; n < 3; ++n) {
        EXPECT_EQ(page.rows[n]->getPositionValue().target.getX(), 82.0f);
        EXPECT_EQ(page.rows[n]->getPositionValue().target.getY(), rowsAt[n]) << "row " << n;
    }
    EXPECT_EQ(page.headers[0].line->getPositionValue().target.getY(), 26.0f);
    EXPECT_EQ(page.headers[1].line->getPositionValue().target.getY(), 140.0f);
    EXPECT_EQ(page.headers[1].line->getWidth(), 1030.0f);
    EXPECT_EQ(page.headers[1].number, 2);
    EXPECT_EQ(page.height, 153.0f);
    // The page is a local and not one of the screen's two, so the test itself frees what
    // buildRows() made for it: the rows, and the line object of each header.
    for (std::uint32_t n = 0; n < page.rowCount; ++n) {
        delete page.rows[n];
    }
    for (std::uint32_t n = 0; n < page.headerCount; ++n) {
        delete page.headers[n].line;
    }
}

// Builds both forms of the first page and finds rows by their action, since positions shift when
// the difficulty and game mode rows are left out.
TEST_F(OptionScreen, TheRestrictedFirstPageHasNoDifficultyOrGameModeRows) {
    for (const bool restricted : {true, false}) {
        Mgr& screen = build(restricted);
        EXPECT_EQ(screen.pageCount, 2);
        const OptionPage& first = screen.pages[0];
        // -1 stands for "not on the page", which is the expected result for the difficulty row in
        // the restricted form.
        std::int32_t difficulty = -1;
        std::int32_t vibration = -1;
        std::int32_t keyPage = -1;
        for (std::uint32_t n = 0; n < first.rowCount; ++n) {
            if (first.rows[n]->action == Mgr::kActionDifficulty) {
                difficulty = static_cast<std::int32_t>(n);
            }
            if (first.rows[n]->action == 5) {
                vibration = static_cast<std::int32_t>(n);
            }
            if (first.rows[n]->action == Mgr::kActionKeyPage) {
                keyPage = static_cast<std::int32_t>(n);
            }
        }
        // One comparison covers both forms: the row must be missing when restricted and present
        // when not.
        EXPECT_EQ(screen.findRow(Mgr::kActionGameMode) == nullptr, restricted);
        ASSERT_GE(vibration, 0);
        if (restricted) {
            EXPECT_EQ(difficulty, -1);
            // Header 1's line, then the vibration row straight under it.
            EXPECT_EQ(first.rows[vibration]->getPositionValue().target.getY(),
                      first.headers[2].line->getPositionValue().target.getY() + 10.0f + 18.0f);
        } else {
            // In the full page exactly one row stands between the difficulty row and the vibration
            // row.
            EXPECT_EQ(difficulty, vibration - 2);
        }
        // The key page's row follows the display adjustment's in both.
        ASSERT_EQ(keyPage, static_cast<std::int32_t>(first.rowCount) - 1);
        // keyPage cannot be -1 here: the check above would then need an empty page, and a
        // vibration row has already been found. With at least two rows the index before it is
        // valid too.
        EXPECT_EQ(first.rows[keyPage - 1]->action, Mgr::kActionDisplayPage);
        EXPECT_EQ(first.rows[keyPage]->kind, Sub::kAction);
        EXPECT_EQ(first.rows[keyPage]->help, 115);
    }
}

// The return value of step() tells whether the stored value changed, not whether the key was
// accepted: a slider at 10 stepped by +1 stays at 10 and gives false. Sliders stop at 0 and 10,
// choices wrap round, and the other kinds ignore the step.
TEST_F(OptionScreen, AStepWrapsClampsOrKeepsTheValueByKind) {
    Mgr& screen = build(false);
    struct Case {
        std::int16_t kind;
        std::uint16_t from;
        std::int32_t amount;
        std::uint16_t to;
        bool changed;
    };
    // The value 60000 ends at 10, the upper end. Read as a signed 16-bit number it would be
    // negative and would land on 0 instead, so the word has to be treated as unsigned.
    const Case cases[] = {
        {Sub::kSlider, 10, 1, 10, false},     {Sub::kSlider, 0, -1, 0, false},
        {Sub::kSlider, 7, -1, 6, true},       {Sub::kTwoChoices, 1, 1, 0, true},
        {Sub::kTwoChoices, 0, -1, 1, true},   {Sub::kThreeChoices, 2, 1, 0, true},
        {Sub::kThreeChoices, 0, -1, 2, true}, {Sub::kPlain, 3, 1, 3, false},
        {Sub::kAction, 3, -1, 3, false},      {Sub::kOtherLabels, 4, 1, 4, false},
        // A damaged save's value: the first step brings it in range.
        {Sub::kSlider, 60000, 1, 10, true},   {Sub::kTwoChoices, 60001, 1, 0, true},
    };
    // One loose row is reused for every kind by changing its kind and its word. It is a local, so
    // it goes before the screen that is its parent.
    Sub row;
    row.setParent(&screen);
    row.value = OptionValue::setting(40);
    for (const Case& c : cases) {
        row.kind = c.kind;
        m_app->getSystemSaveData().setSetting(40, c.from);
        EXPECT_EQ(row.step(c.amount), c.changed) << "kind " << c.kind << " from " << c.from;
        EXPECT_EQ(setting(40), c.to) << "kind " << c.kind << " from " << c.from;
    }
    // The difficulty row edits the screen's field, not a settings word, and
    // a step keeps it.
    Sub* difficulty = screen.findRow(Mgr::kActionDifficulty);
    ASSERT_NE(difficulty, nullptr);
    // Any value above the lowest would do: with 3 a step of -1 has room to move, so an unchanged 3
    // shows that the step was ignored and not clamped.
    screen.m_difficulty = 3;
    EXPECT_FALSE(difficulty->step(-1));
    EXPECT_EQ(screen.m_difficulty, 3);
}

// Each notch is 37 pixels wide: 10 x 37 = 370 and 7 x 37 = 259. The knob is drawn one pixel to the
// left of the fill's end, so at value 7 it lies at bx + 258, exactly over the default mark.
TEST_F(OptionScreen, TheSliderFillsToItsValueAndMarksItsDefault) {
    Mgr& screen = build(true);
    Sub* music = screen.pages[0].rows[0];
    ASSERT_EQ(music->kind, Sub::kSlider);
    struct Case {
        std::uint16_t value;
        float fill;
    };
    // 60000 must be drawn like 10. Unclamped, the fill would run far off the page.
    for (const Case c : {Case{10, 370.0f}, Case{7, 259.0f}, Case{0, 0.0f}, Case{60000, 370.0f}}) {
        m_app->getSystemSaveData().setSetting(0, c.value);
        // The word was written behind the row's back, so the row has to read it again before it is
        // drawn.
        music->reload();
        ASSERT_TRUE(screen.update(0.0f));
        // Drops whatever the update recorded, so that the counts below cover renderSlider() alone.
        m_recorder.calls.clear();
        music->renderSlider();
        const auto quads = m_recorder.ofKind(UIDraw::Call::kTexture);
        const float bx = music->getWorldPosition(true, true).getX() + 500.0f;
        const float by = music->getWorldPosition(true, true).getY() + 7.0f;
        // At value 0 the filled part is left out instead of being drawn with no width, which
        // leaves four quads.
        ASSERT_EQ(quads.size(), c.fill > 0.0f ? 5u : 4u) << c.value;
        // Knob and mark are taken from the end of the list because their index depends on whether
        // the fill was drawn. The knob comes last and so covers the mark.
        const UIDraw::Call& knob = quads.back();
        const UIDraw::Call& mark = quads[quads.size() - 2];
        EXPECT_NEAR(knob.x, bx - 1.0f + c.fill, 0.01f) << c.value;
        EXPECT_NEAR(knob.y, by, 0.01f);
        EXPECT_NEAR(mark.x, bx + 258.0f, 0.01f) << "notch 7";
        EXPECT_NEAR(mark.y, by - 1.0f, 0.01f);
        if (c.fill > 0.0f) {
            EXPECT_NEAR(quads[1].right - quads[1].left, c.fill, 0.01f) << c.value;
            EXPECT_NEAR(quads[1].x, bx + 7.0f, 0.01f);
        }
    }
}

// The two times are pi / 2 and 3 pi / 2, where a sine is at +1 and -1. The opacity has to be 1 and
// 0 there; the bare sine would give -1 at the second.
TEST_F(OptionScreen, TheCursorBarPulsesWithinOpacity) {
    Mgr& screen = build(true);
    for (const double time : {1.5707963, 4.712389}) {
        m_app->setPlayTime(time);
        ASSERT_TRUE(screen.update(0.0f));
        m_recorder.calls.clear();
        screen.renderCursorBar(48.0f);
        const auto quads = m_recorder.ofKind(UIDraw::Call::kTexture);
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_GE(quads[0].colour[3], 0.0f);
        EXPECT_LE(quads[0].colour[3], 1.0f);
        EXPECT_NEAR(quads[0].colour[3], time < 2.0 ? 1.0f : 0.0f, 1e-4f);
        // The bar is drawn in by 0.3 x 36 = 10.8 on each side of the screen's 64 to 1184, from
        // 74.8 to 1173.2. That gives the width of 1120 - 21.6 measured from the first quad's left
        // to the third one's right.
        EXPECT_NEAR(quads[0].x, 64.0f + 0.3f * 36.0f, 0.01f);
        EXPECT_NEAR(quads[2].x + (quads[2].right - quads[2].left) - quads[0].x, 1120.0f - 0.3f * 72.0f, 0.01f);
    }
}

// Runs the whole path of a choice for each case: open the list, set a value, apply it, then either
// wait at the warning or take the value over.
TEST_F(OptionScreen, TheDifficultyListOffersItsSixValuesAndWarnsOfTheHardOnes) {
    Mgr& screen = build(false);
    Sub* choice = screen.findRow(Mgr::kActionDifficulty);
    ASSERT_NE(choice, nullptr);
    // The limit of 20 steps keeps a missing row from hanging the test; the check after the loop
    // then fails instead.
    for (std::int32_t n = 0; screen.currentRow() != choice && n < 20; ++n) {
        screen.cursorDown();
    }
    ASSERT_EQ(screen.currentRow(), choice);
    struct Case {
        std::int16_t from;
        std::int16_t to;
        bool flag799;
        bool warns;
    };
    const Case cases[] = {
        {3, 4, false, true},  {5, 3, false, true},  {3, 4, true, false}, {4, 2, false, true},
        {4, 5, false, false}, {1, 5, false, true},  {2, 1, false, false}, {1, 3, false, false},
    };
    for (const Case& c : cases) {
        // difficultyWarning() knows only the two values. The flag that silences the warning is
        // looked at later, in applyChoice(), so flagged cases cannot be compared here.
        if (!c.flag799) {
            EXPECT_EQ(Mgr::difficultyWarning(c.from, c.to) != 0, c.warns) << c.from << " to " << c.to;
        }
        m_app->setDifficulty(c.from);
        if (c.flag799) {
            m_app->setFlag(Mgr::kFlagEasyChosen);
        } else {
            m_app->resetFlag(Mgr::kFlagEasyChosen);
        }
        // Takes the case's difficulty over from the game, as the field still holds the previous
        // case's choice.
        screen.resetValues(1);
        // The previous case ended in the warning or the applied mode, and decide() opens the list
        // from the rows.
        screen.mode = Mgr::kRows;
        ASSERT_EQ(screen.decide(), 1);
        ASSERT_EQ(screen.mode, Mgr::kChoiceList);
        ASSERT_EQ(screen.list->menu.getCount(), 6);
        // The order on screen is not numeric: value 0 is the third entry. An entry's index must
        // not be used as a difficulty.
        const std::int64_t values[6] = {1, 2, 0, 3, 4, 5};
        for (std::int32_t n = 0; n < 6; ++n) {
            EXPECT_EQ(screen.list->menu.getEntry(n)->value, values[n]);
        }
        EXPECT_EQ(screen.list->getSelectedEntry()->value, c.from) << "the cursor starts on the current one";
        // Writes the choice straight into the field, in place of moving the list's cursor and
        // deciding.
        screen.m_difficulty = c.to;
        screen.applyChoice();
        if (c.warns) {
            EXPECT_EQ(screen.mode, Mgr::kWarning) << c.from << " to " << c.to;
            EXPECT_EQ(m_app->getDifficulty(), c.from) << "nothing is set before the answer";
            // Closes the warning, so that the next case does not start with it still open.
            m_app->closeSystemDialog(true);
        } else {
            EXPECT_EQ(screen.mode, Mgr::kChoiceApplied) << c.from << " to " << c.to;
            EXPECT_EQ(m_app->getDifficulty(), c.to);
            // Applying a difficulty below 4 sets the flag, and applying 4 or 5 leaves it as it
            // was. Going from 2 to 1 sets it and the help becomes 112; going from 4 to 5 without
            // it keeps 111.
            EXPECT_EQ(m_app->checkFlag(Mgr::kFlagEasyChosen), c.flag799 || c.to < 4);
            EXPECT_EQ(choice->help, m_app->checkFlag(Mgr::kFlagEasyChosen) ? 112 : 111);
        }
    }
}

// Values 4 and 5 each have one text for entering and one for leaving: 723 and 724 for 4, 721 and
// 722 for 5. Moving between the two, staying put, or changing among the lower values gives 0,
// meaning no warning.
TEST(OptionWarnings, TheHardestDifficultiesWarnOnTheWayInAndOut) {
    struct Case {
        std::int32_t from, to, text;
    };
    const Case cases[] = {{3, 4, 723}, {0, 5, 721}, {4, 5, 0}, {5, 3, 722}, {4, 1, 724},
                          {5, 4, 0},   {2, 3, 0},   {3, 3, 0}, {4, 4, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mgr::difficultyWarning(c.from, c.to), c.text) << c.from << " to " << c.to;
    }
}

TEST_F(OptionScreen, CancelAppliesTheGameMode) {
    Mgr& screen = build(false);
    m_app->setFlag(26899);
    // The flag was set after the screen had been built, so the rows have to be brought up to date
    // before the game mode row reacts to it.
    screen.resetValues(1);
    Sub* gameMode = screen.findRow(Mgr::kActionGameMode);
    ASSERT_NE(gameMode, nullptr);
    EXPECT_EQ(gameMode->help, 114) << "enabled by the flag";
    EXPECT_TRUE(gameMode->step(1));
    EXPECT_TRUE(gameMode->step(1));
    EXPECT_EQ(screen.m_option725, 2);
    EXPECT_EQ(m_app->getWork(27), 0) << "only when the screen closes";
    // From the rows, cancel() returns 1 and commits the pending mode. When it only leaves a list
    // or a sub-page it returns 2, as the tests below show.
    EXPECT_EQ(screen.cancel(), 1);
    EXPECT_EQ(m_app->getWork(27), 2);
    EXPECT_FALSE(m_app->checkFlag(1534));
    EXPECT_TRUE(m_app->checkFlag(1535));
}

TEST_F(OptionScreen, TheFirstPageComesBackWithTheGamesDifficulty) {
    Mgr& screen = build(false);
    ASSERT_EQ(screen.nextPage(), 1);
    // Page, cursor, mode and difficulty are all moved off their start values, so that each check
    // below fails if showFirstPage() forgets one of them.
    screen.cursorRow = 3;
    screen.m_difficulty = 5;
    screen.mode = Mgr::kKeyConfig;
    m_app->setDifficulty(2);
    screen.showFirstPage();
    EXPECT_EQ(screen.currentTab, 0);
    EXPECT_EQ(screen.page, &screen.pages[0]);
    EXPECT_EQ(screen.cursorRow, 0);
    EXPECT_EQ(screen.mode, Mgr::kRows);
    EXPECT_EQ(screen.m_difficulty, 2);
    // The tab strip keeps its own index beside currentTab, and the two have to agree.
    EXPECT_EQ(screen.tabs.current, 0u);
}

TEST_F(OptionScreen, PagesSwitchOnlyOnTheRows) {
    Mgr& screen = build(true);
    // Moves the cursor off row 0, so that the 0 after the page change proves a reset.
    screen.cursorDown();
    EXPECT_EQ(screen.nextPage(), 1);
    EXPECT_EQ(screen.page, &screen.pages[1]);
    EXPECT_EQ(screen.cursorRow, 0);
    EXPECT_TRUE(screen.alternate());
    EXPECT_EQ(screen.getHelpTextNumber(), 102);
    EXPECT_EQ(screen.nextPage(), 1) << "wraps";
    EXPECT_EQ(screen.page, &screen.pages[0]);
    // While a sub-page is open, a page change is refused: it returns 0 and the page pointer stays.
    screen.mode = Mgr::kKeyConfig;
    EXPECT_EQ(screen.previousPage(), 0);
    EXPECT_EQ(screen.page, &screen.pages[0]);
}

TEST_F(OptionScreen, ResettingAPageLeavesTheOtherAlone) {
    Mgr& screen = build(true);
    // 2 is none of the defaults checked below (7, 7, 0, 1 and 3), so a word that was reset can be
    // told from one left alone.
    for (const std::uint32_t word : {0u, 1u, 3u, 19u, 29u}) {
        m_app->getSystemSaveData().setSetting(word, 2);
    }
    screen.resetToDefaults();
    EXPECT_EQ(setting(0), 7);
    EXPECT_EQ(setting(1), 7);
    EXPECT_EQ(setting(19), 0);
    EXPECT_EQ(setting(29), 1);
    EXPECT_EQ(setting(3), 2) << "page 2's word";
    EXPECT_EQ(screen.nextPage(), 1);
    screen.resetToDefaults();
    EXPECT_EQ(setting(3), 3);
}

class KeyPage : public OptionScreen {
protected:
    // Opens the key page as a player would, through its row. The checks are EXPECT because gtest's
    // ASSERT macros need a function that returns void.
    UIItem_OptionKeyConfig& open() {
        Mgr& screen = build(true);
        while (screen.currentRow()->action != Mgr::kActionKeyPage) {
            screen.cursorDown();
        }
        EXPECT_EQ(screen.decide(), 1);
        EXPECT_EQ(screen.mode, Mgr::kKeyConfig);
        EXPECT_EQ(screen.getPageKind(), 1);
        return *screen.keyConfig;
    }
};

// The list's height follows its entries: 48 plus 36 for each, so 2 entries give 120 and 8 give
// 336. The width stays 562.
TEST_F(KeyPage, TheListOffersOnlyTheButtonsOfTheAction) {
    UIItem_OptionKeyConfig& keys = open();
    struct Case {
        std::int32_t action;
        std::int32_t entries;
        float height;
    };
    for (const Case c : {Case{5, 2, 120.0f}, Case{1, 8, 336.0f}, Case{0, 6, 264.0f}, Case{4, 3, 156.0f}}) {
        // The previous case left its list open; the next search has to start on the rows, from the
        // top.
        keys.mode = Mgr::kRows;
        keys.cursorRow = 0;
        while (keys.currentRow()->actionIndex != c.action) {
            keys.cursorDown();
        }
        ASSERT_EQ(keys.decide(), 1);
        ASSERT_TRUE(keys.isListOpen());
        ASSERT_EQ(keys.list->menu.getCount(), c.entries) << "action " << c.action;
        EXPECT_EQ(keys.list->getSize().getY(), c.height);
        EXPECT_EQ(keys.list->getSize().getX(), 562.0f);
        for (std::int32_t n = 0; n < c.entries; ++n) {
            EXPECT_TRUE(UIItem_OptionKeyConfig::isAllowed(c.action, static_cast<std::int32_t>(
                                                                        keys.list->menu.getEntry(n)->value)));
        }
        EXPECT_EQ(keys.list->menu.getEntry(c.entries - 1)->value, 14) << "button 14 for every action";
        EXPECT_LE(keys.list->getPositionValue().target.getY() + c.height, 1024.0f);
    }
}

TEST_F(KeyPage, AListLowOnThePageIsMovedUpAboveTheEdge) {
    UIItem_OptionKeyConfig& keys = open();
    // The last row on a page moved down to y = 600 puts the cursor low enough for the list to run
    // off the bottom.
    keys.cursorRow = static_cast<std::int16_t>(keys.page->rowCount - 1);
    keys.moveTo(32.0f, 600.0f, 0.0f, 0);
    const float cursorY = keys.getCursorPosition().getY();
    ASSERT_EQ(keys.decide(), 1);
    const float height = keys.list->getSize().getY();
    // Checks the fixture itself: the list would start 96 above the cursor, and if it fitted there,
    // the check below would say nothing about the shift.
    EXPECT_GT(cursorY - 96.0f + height, 1024.0f) << "the fixture must reach past the edge";
    EXPECT_EQ(keys.list->getPositionValue().target.getY(), 1024.0f - height);
}

TEST_F(KeyPage, PickingAButtonWritesItsWordAndDefaultsComeBack) {
    UIItem_OptionKeyConfig& keys = open();
    keys.cursorDown();
    ASSERT_EQ(keys.currentRow()->actionIndex, 1);
    // The first decide() opens the list, and the second takes the entry under its cursor and
    // closes it.
    ASSERT_EQ(keys.decide(), 1);
    ASSERT_EQ(keys.list->getSelectedEntry()->value, 0);
    ASSERT_EQ(keys.decide(), 1);
    EXPECT_FALSE(keys.isListOpen());
    EXPECT_EQ(setting(12), 0) << "action 1 is word 12";
    // 99 is no button's number. The label must come out empty instead of showing some other text,
    // and the defaults below must replace the value with 14.
    m_app->getSystemSaveData().setSetting(37, 99);
    keys.refreshLabels();
    EXPECT_STREQ(keys.findKeyRow(14)->labels[0]->getText(), "") << "no name outside the buttons";
    keys.setDefaults();
    struct Case {
        std::uint32_t word;
        std::uint16_t button;
    };
    // The words do not follow the action numbers in a plain sequence: action 1 is word 12 and
    // action 14 is word 37.
    for (const Case c : {Case{10, 0}, Case{12, 2}, Case{14, 5}, Case{15, 3}, Case{38, 13}, Case{33, 10},
                         Case{36, 14}, Case{37, 14}}) {
        EXPECT_EQ(setting(c.word), c.button) << "word " << c.word;
    }
    // The system save's own defaults differ in three words.
    SystemSaveData fresh;
    // Words 14 and 38 hold 13 and 5 here, the reverse of what the key page's own reset writes. The
    // two sets of defaults cannot stand in for each other.
    fresh.setDefaultSettings();
    EXPECT_EQ(fresh.getSetting(14), 13);
    EXPECT_EQ(fresh.getSetting(38), 5);
}

TEST_F(KeyPage, ThePageIsTheFramesHeightAndCancelClosesTheListFirst) {
    UIItem_OptionKeyConfig& keys = open();
    EXPECT_EQ(keys.page->headers[0].line->getWidth(), 1000.0f);
    // The frame's height is a 16-bit integer, so the sum loses its fraction before the comparison.
    EXPECT_EQ(keys.frame->frameHeight, static_cast<std::int16_t>(72.0f + keys.page->height));
    EXPECT_EQ(keys.page->rowCount, 15u);
    EXPECT_EQ(keys.page->headerCount, 3u) << "the header and two separators";
    ASSERT_EQ(keys.decide(), 1);
    Mgr& screen = *m_screen;
    // Each cancel() closes one level: the list, then the key page. Both go through the screen,
    // which passes the first on to the open page.
    EXPECT_EQ(screen.cancel(), 2);
    EXPECT_EQ(screen.mode, Mgr::kKeyConfig) << "the list closed, the page stays";
    EXPECT_EQ(screen.cancel(), 2);
    EXPECT_EQ(screen.mode, Mgr::kRows);
}

TEST_F(OptionScreen, TheDisplayPageWithoutItsGuidePictureStaysHidden) {
    Mgr& screen = build(true);
    while (screen.currentRow()->action != Mgr::kActionDisplayPage) {
        screen.cursorDown();
    }
    // The missing picture hides the page but does not stop it from opening, and its slider still
    // takes input.
    EXPECT_EQ(screen.decide(), 1);
    EXPECT_EQ(screen.mode, Mgr::kDisplayAdjust);
    EXPECT_TRUE(isUIItemHidden(screen.display)) << "\"I_SCRADJ\" is missing";
    // The slider steps by 2 and the reset returns it to 50.
    m_app->getSystemSaveData().setSetting(24, 50);
    screen.display->slider()->reload();
    // Five steps of 2 take the word from 50 to 60. The input goes through the screen, which hands
    // it to the open page's slider.
    for (int n = 0; n < 5; ++n) {
        screen.cursorRight();
    }
    EXPECT_EQ(setting(24), 60);
    // setValue() writes the settings word at once, without waiting for the page to close.
    screen.display->slider()->setValue(UIItem_DisplayAdjustMgr::kDefaultValue);
    EXPECT_EQ(setting(24), 50);
    EXPECT_EQ(screen.cancel(), 2);
    EXPECT_EQ(screen.mode, Mgr::kRows);
}

}  // namespace
