// The battle command menu on the null device with its layout rows written
// by tools/tbl: the cursor's wraps and scrolling, tabs and their rows,
// refusals with the buzzer and text 167, the cursor memory, the store's
// limit, the help frame's size and the rows as they are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/hud/battle_menu.h"
#include "game/draw/windows/window.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_script.h"
#include "game/draw/font_mgr.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/draw/font_test_files.h"

namespace {

// Opens a BattleMenu with prepared entries, presses pad actions for one frame each and checks the
// cursor, the tabs, the result and the sounds. The path is the same in most tests: fill() creates
// the list, adds entries and tabs, opens the menu and waits for the opening to end, then input()
// sends a key. The menu object lives through several fills within a test, which is how its memory
// of row, tab and scroll can be observed. Drawing is judged by recorded calls, with no picture
// made.
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kDown = 14;
constexpr std::uint32_t kCircle = 2;
constexpr std::uint32_t kPageRight = 5;

class CommandMenu : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultTest::ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // One texture stands in for both images: the tests look at the places, sizes and colours
        // of the draw calls, not at texels.
        m_sheet = UITest::sizedTexture(1024, 1024);
        m_ui = std::make_unique<UIScript>(1, "Battle");
        // The script gets a bare pointer, so m_sheet has to outlive it; the order of the members
        // and TearDown() both see to that.
        m_ui->images[0] = m_sheet.get();
        m_ui->images[BattleMenu::kPlateImage] = m_sheet.get();
        // A font that measures: the help frame and the layout read widths.
        FontMgr& fonts = m_app->getFontMgr();
        ASSERT_TRUE(fonts.init(m_fonts.sjisTable().c_str(), nullptr, 2, 4, 0));
        fonts.defaultFont = fonts.loadFont(m_fonts.testFont().c_str());
        ASSERT_EQ(fonts.defaultFont, 0);
        (void)fonts.selectFont(0);
        // Built last, from the table and the script prepared above.
        m_menu = std::make_unique<BattleMenu>(0, nullptr, m_table.get(), m_ui.get());
    }
    void TearDown() override {
        // The reverse of the building order: the menu uses the script, and the script points to
        // the sheet.
        m_menu.reset();
        m_ui.reset();
        ResultTest::ResultPanelTest::TearDown();
    }
    std::vector<TblTool::Row> layoutRows() const override {
        std::vector<TblTool::Row> rows = ResultTest::resultLayoutRows();
        using ResultTest::layoutRow;
        rows.push_back(layoutRow(10254, {0, 0, 80, 80, 0, 0, 48, 48, 10, 0, 0}));
        rows.push_back(layoutRow(10255, {0, 0, 80, 80, 0, 0, 48, 48, 10, 0, 0}));
        rows.push_back(layoutRow(10370, {0, 0, 400, 40, 0, 600, 400, 640, 1190, 706, 0}));
        rows.push_back(layoutRow(10403, {0, 0, 600, 48, 0, 650, 48, 100, 0, 600, 0}));
        rows.push_back(layoutRow(10404, {0, 0, 1080, 72, 0, 700, 32, 16, 0, 0, 0}));
        rows.push_back(layoutRow(10405, {0, 0, 120, 40, 0, 760, 120, 800, 0, 0, 0}));
        rows.push_back(layoutRow(10406, {0, 0, 0, 0, 0, 0, 0, 0, 0, -60, 0}));
        // One row for each possible tab sprite; fill() takes them from 10407 on, so it can ask for
        // up to six tabs.
        for (std::int64_t id = 10407; id <= 10412; ++id) {
            rows.push_back(layoutRow(id, {0, 0, 120, 40, 0, 800, 120, 840, 0, 0, 0}));
        }
        rows.push_back(layoutRow(10413, {0, 0, 700, 32, 0, 0, 0, 0, 40, -40, 0}));
        rows.push_back(layoutRow(10414, {0, 0, 0, 0, 0, 0, 0, 0, 200, 0, 0}));
        for (std::int64_t id = 11004; id <= 11011; ++id) {
            rows.push_back(layoutRow(id, {0, 0, 48, 48, 0, 900, 48, 948, 0, 0, 0}));
        }
        return rows;
    }
    std::vector<std::pair<int, std::string>> texts() const override {
        std::vector<std::pair<int, std::string>> all = ResultTest::ResultPanelTest::texts();
        // The percent sign is deliberate: a message used as a format string would not come out
        // unchanged.
        all.push_back({167, "It cannot be used now (100%)"});
        return all;
    }
    // In the tests 35002 answers a decision, 35004 is the buzzer and 35005 a move of the cursor.
    std::vector<std::int64_t> soundIds() const override { return {35002, 35003, 35004, 35005}; }

    // Fills tab 0 with `first` entries and tab 1 with `second` (values 100 +
    // their order), opens ten rows with the given tab sprites and lets the
    // opening fade end.
    void fill(int first, int second = 0, int tabs = 0, std::uint32_t flags = 0) {
        (void)m_menu->create(&m_app->windowLists[0]);
        // The values run on across both tabs: with three entries and then two, the second tab
        // holds 103 and 104.
        int value = 100;
        for (int n = 0; n < first + second; ++n) {
            const std::string label = "row" + std::to_string(n);
            ASSERT_NE(m_menu->addBattleMenuItem(label.c_str(), "EP  10", value++, n < first ? 0 : 1, 7, flags, 1),
                      nullptr);
        }
        // Tabs are counted by their sprites and not by the entries, so a tab can be there without
        // any.
        for (int t = 0; t < tabs; ++t) {
            m_menu->addTabSprite(10407 + t);
        }
        m_menu->openMenu(-1, 100, 600, -1, 10, ListMenu::kCancellable, 1, "Crafts", false, true);
        settle();
    }
    void settle() {
        // Gives the fade at most 30 frames, so a menu that never finishes opening fails the
        // assertion instead of hanging. Sounds made so far are dropped, and a test then sees just
        // those of its own input.
        for (int n = 0; n < 30 && (m_menu->m_flags & Window::kOpening) != 0; ++n) {
            (void)m_menu->update(1.0f / 60.0f);
        }
        ASSERT_EQ(m_menu->m_flags & Window::kOpening, 0u);
        (void)takeSounds();
    }
    // One frame with the pad action freshly pressed; whether it moved the
    // cursor. The frames after let a scroll animation end.
    bool input(std::uint32_t action) {
        // Released after a single update, so the key counts as one press and does not repeat in
        // the frames that follow.
        press(action);
        m_menu->update(1.0f / 60.0f);
        release(action);
        // Read before the extra frames, because the next input frame clears it.
        const bool moved = m_menu->cursorMoved != 0;
        for (int n = 0; n < 10 && m_menu->scrolling; ++n) {
            m_menu->update(1.0f / 60.0f);
        }
        return moved;
    }
    bool logged(const std::string& line) {
        for (const std::string& l : m_log.lines()) {
            // The whole line has to match, including its line break.
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    std::vector<UIDraw::Call> drawnText(const std::string& text) const {
        std::vector<UIDraw::Call> out;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            // Compares the whole text, so "row1" does not also find "row10".
            if (call.text == text) {
                out.push_back(call);
            }
        }
        return out;
    }

    FontTest::Files m_fonts;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<UIScript> m_ui;
    std::unique_ptr<BattleMenu> m_menu;
};

TEST_F(CommandMenu, TheCursorWrapsAtBothEndsOfAListLongerThanItsRows) {
    fill(15);
    ASSERT_EQ(m_menu->count, 15);
    EXPECT_TRUE(input(kUp));
    EXPECT_EQ(m_menu->cursorRow, 9) << "up on the first row goes to the last";
    // Fifteen entries in ten rows leave 15 - 10 = 5 as the last scroll position; row 9 there is
    // entry 14, with the value 114.
    EXPECT_EQ(m_menu->scrollTop, 5);
    EXPECT_EQ(m_menu->getCursorValue(), 114);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35005}));
    input(kDown);
    EXPECT_EQ(m_menu->cursorRow, 0) << "down on the last row goes to the first";
    // Wrapping has to reset the scroll along with the row, or row 0 would be entry 5.
    EXPECT_EQ(m_menu->scrollTop, 0);
    EXPECT_EQ(m_menu->getCursorValue(), 100);
    EXPECT_TRUE(input(kDown));
    EXPECT_EQ(m_menu->cursorRow, 1);
    m_menu->update(1.0f / 60.0f);
    EXPECT_EQ(m_menu->cursorMoved, 0) << "cleared in the next input frame";
}

// A choice of a refused entry, or of the one row of an empty tab, answers
// with the buzzer and -10, never with a decision.
TEST_F(CommandMenu, RefusedEntriesAndEmptyTabsGiveTheBuzzerAndMinusTen) {
    struct Case {
        const char* what;
        int entries;
        std::uint32_t flags;
        std::int16_t result;
        int sound;
        bool message;
    } cases[] = {
        {"a usable entry", 3, 0x0, 0, 35002, false},
        {"a dimmed entry may be chosen", 3, 0x1, 0, 35002, false},
        {"a refused entry", 3, 0x3, -10, 35004, false},
        {"refused with its message", 3, 0x13, -10, 35004, true},
    };
    // Flag 0x1 alone dims, 0x3 refuses, and 0x13 refuses and opens the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.entries, 0, 0, c.flags);
        // The same menu is filled again for each case; the count shows that nothing was left over
        // from the case before.
        ASSERT_EQ(m_menu->count, c.entries);
        input(kCircle);
        EXPECT_EQ(m_menu->getResult(), c.result);
        EXPECT_EQ(takeSounds(), (std::vector<int>{c.sound}));
        // The data of a decision is the value of the chosen entry, here the first one's 100; a
        // refusal leaves -1.
        EXPECT_EQ(m_menu->getResultData(), c.result >= 0 ? 100 : -1);
        EXPECT_EQ(m_app->isSystemMessageOpen(false), c.message);
        if (c.message) {
            EXPECT_STREQ(m_app->messageWindow.getShownText(), "It cannot be used now (100%)")
                << "text 167, not a format";
        }
        // After a refusal the menu stays active, so the player can go on and choose another entry.
        EXPECT_EQ((m_menu->m_flags & Window::kActive) == 0, c.result >= 0) << "a decision ends the input";
    }
}

TEST_F(CommandMenu, AnEmptyTabHasOneRowThatIsRefused) {
    // Two tab sprites but entries for the first tab alone.
    fill(3, 0, 2);
    input(kPageRight);
    ASSERT_EQ(m_menu->currentTab, 1);
    EXPECT_EQ(m_menu->count, 1) << "an empty tab still has its one row";
    // There is no entry behind the row, so the value is -1 and a choice has nothing to return.
    EXPECT_EQ(m_menu->getCursorValue(), -1);
    (void)takeSounds();
    input(kCircle);
    EXPECT_EQ(m_menu->getResult(), -10);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35004}));
}

TEST_F(CommandMenu, TabsCountTheirOwnRowsAndThePageKeysWrap) {
    fill(3, 2, 2);
    ASSERT_EQ(m_menu->tabCount, 2);
    EXPECT_EQ(m_menu->count, 3);
    // Moves the cursor to the last row first, so a return to row 0 on the new tab can be seen.
    input(kDown);
    input(kDown);
    ASSERT_EQ(m_menu->cursorRow, 2);
    EXPECT_TRUE(input(kPageRight));
    EXPECT_EQ(m_menu->currentTab, 1);
    EXPECT_EQ(m_menu->cursorRow, 0) << "a new tab starts at its top";
    EXPECT_EQ(m_menu->count, 2);
    input(kDown);
    input(kCircle);
    EXPECT_EQ(m_menu->getResult(), 1) << "the row within the tab";
    // Result and data count differently: the result is row 1 of this tab, the data is the entry's
    // value, 100 + 3 + 1.
    EXPECT_EQ(m_menu->getResultData(), 104) << "the tab's second entry";

    // Filled again without a release or a clear, so the menu opens on the tab that was left.
    fill(3, 2, 2);
    EXPECT_EQ(m_menu->currentTab, 1) << "the memory kept the tab";
    input(kPageRight);
    EXPECT_EQ(m_menu->currentTab, 0) << "from the last tab to the first";

    // The first tab was the remembered one, so the single tab here is a valid place to open on.
    fill(3, 0, 1);
    input(kPageRight);
    EXPECT_EQ(m_menu->currentTab, 0) << "one tab wraps to itself";
    EXPECT_EQ(m_menu->count, 3);
}

TEST_F(CommandMenu, ReopeningRestoresRowTabAndScrollUntilTheMemoryIsCleared) {
    fill(15, 4, 2);
    input(kUp);
    ASSERT_EQ(m_menu->cursorRow, 9);
    ASSERT_EQ(m_menu->scrollTop, 5);
    // Neither closing nor releasing wipes the memory; that takes clearCursorMemory() below.
    m_menu->close(0.0f);
    m_menu->release();
    fill(15, 4, 2);
    EXPECT_EQ(m_menu->cursorRow, 9);
    EXPECT_EQ(m_menu->scrollTop, 5);
    EXPECT_EQ(m_menu->currentTab, 0);
    EXPECT_EQ(m_menu->getCursorValue(), 114);
    // This time the menu is released without being closed, and the change of tab is remembered all
    // the same.
    input(kPageRight);
    m_menu->release();
    fill(15, 4, 2);
    EXPECT_EQ(m_menu->currentTab, 1);
    EXPECT_EQ(m_menu->count, 4);
    // Cleared before the next opening, which is when the memory is read.
    m_menu->clearCursorMemory();
    m_menu->release();
    fill(15, 4, 2);
    EXPECT_EQ(m_menu->currentTab, 0);
    EXPECT_EQ(m_menu->cursorRow, 0);
    EXPECT_EQ(m_menu->scrollTop, 0);
}

TEST_F(CommandMenu, TheStoreHoldsAThousandAndTwentyFourEntries) {
    (void)m_menu->create(&m_app->windowLists[0]);
    for (std::uint32_t n = 0; n < BattleMenu::kCapacity; ++n) {
        ASSERT_NE(m_menu->addBattleMenuItem("x", "", n, 0, 0, 0, 1), nullptr);
    }
    EXPECT_EQ(m_menu->addBattleMenuItem("one too many", "", 5000, 0, 0, 0, 1), nullptr);
    EXPECT_TRUE(logged("BattleMenu::addBattleMenuItem() : array is not enough.\n"));
    // The refused entry is not counted.
    EXPECT_EQ(m_menu->getCount(), 1024);
    // The highest index is 1023, so asking for 1024 gives null and does not read past the store.
    EXPECT_EQ(m_menu->getEntry(1024), nullptr);
    (void)m_menu->create(&m_app->windowLists[0]);
    // create() sets the count of the list to 0 but leaves the total, which starts again with the
    // first entry added.
    EXPECT_EQ(m_menu->getCount(), 0);
    EXPECT_EQ(m_menu->totalEntries, 1024) << "kept until the next add";
    (void)m_menu->addBattleMenuItem("again", "", 1, 0, 0, 0, 1);
    EXPECT_EQ(m_menu->totalEntries, 1);
}

TEST_F(CommandMenu, TheHelpFrameWidensForLongTextsUpToItsLimit) {
    ASSERT_NE(m_menu->helpFrame, nullptr);
    m_menu->setHelpText("ab");
    // A short text keeps the size of the layout row, 1080 x 72.
    EXPECT_EQ(m_menu->helpFrame->frameWidth, 1080);
    EXPECT_EQ(m_menu->helpFrame->frameHeight, 72);
    const std::string wide(200, 'W');
    std::int32_t measured = 0;
    (void)m_app->getTextSize(wide.c_str(), 36.0f, 1, &measured, nullptr);
    // Guards the test itself: a text narrower than 1300 would never reach the limit checked below.
    ASSERT_GT(measured, 1300) << "the test's font measures the text";
    m_menu->setHelpText(wide.c_str());
    const float corner = static_cast<float>(m_menu->helpFrame->leftWidth);
    // The limit includes half a corner and is cut to a whole number: a corner of 32 would give
    // 1300 + 16 = 1316.
    EXPECT_EQ(m_menu->helpFrame->frameWidth, static_cast<std::int16_t>(1300.0f + corner * 0.5f))
        << "never beyond 1300 and half a corner";
    EXPECT_EQ(m_menu->helpFrame->frameHeight, 72);
}

// Halfway through a one-row scroll the first row stands 21 above the top
// edge: it fades by (y + 21.5) / 21.5; the row that enters below fades in.
TEST_F(CommandMenu, RowsFadeAtTheEdgesAndRanksTwoAndThreeDrawTheirPlates) {
    (void)m_menu->create(&m_app->windowLists[0]);
    // The ranks repeat 0, 1, 2, 3, which spreads the two that have plates over the visible rows.
    for (int n = 0; n < 13; ++n) {
        const std::string label = "row" + std::to_string(n);
        (void)m_menu->addBattleMenuItem(label.c_str(), "EP   5", n, 0, 7, 0, n % 4);
    }
    m_menu->openMenu(-1, 100, 600, -1, 10, ListMenu::kCancellable, 1, "Arts", false, false);
    settle();
    // The scroll state is set by hand and drawText() called directly, because an update would move
    // the animation on from its halfway point.
    m_menu->prevScrollTop = 0;
    m_menu->scrollTop = 1;
    m_menu->scrollProgress = 0.5f;
    m_recorder.calls.clear();
    m_menu->drawText();
    const std::vector<UIDraw::Call> top = drawnText("row0");
    ASSERT_EQ(top.size(), 1u);
    // (-21 + 21.5) / 21.5 is about 0.023: the row has nearly left at the top.
    EXPECT_NEAR(top[0].colour[3], (-21.0f + 21.5f) / 21.5f, 1e-4f);
    EXPECT_NEAR(drawnText("row1")[0].colour[3], 1.0f, 1e-4f);
    ASSERT_EQ(drawnText("row10").size(), 1u) << "the row entering below";
    // The mirror of the top edge: 408 lies 21 below the edge at 387, which again leaves 0.5 /
    // 21.5, or about 0.023.
    EXPECT_NEAR(drawnText("row10")[0].colour[3], (21.5f - (408.0f - 387.0f)) / 21.5f, 1e-4f);
    ASSERT_EQ(drawnText("row11").size(), 1u);
    // The next row lies further below the edge than the fade reaches, so its alpha stops at 0 and
    // does not go negative.
    EXPECT_EQ(drawnText("row11")[0].colour[3], 0.0f) << "drawn, faded out";
    EXPECT_TRUE(drawnText("row12").empty()) << "beyond the visible rows and one";
    std::vector<UIDraw::Call> plates;
    for (const UIDraw::Call& call : calls(UIDraw::Call::kTexture)) {
        // Plates are recognised by their size of 88 x 32 among the other textures drawn.
        if (call.right - call.left == 88.0f && call.bottom - call.top == 32.0f) {
            plates.push_back(call);
        }
    }
    // Rows 2, 6 and 10 have rank 2, rows 3, 7 and 11 rank 3.
    ASSERT_EQ(plates.size(), 6u);
    // The rows are drawn from the top down, so the first plate is row 2's, of rank 2, and the
    // second is row 3's, of rank 3, each with its own tint.
    EXPECT_NEAR(plates[0].colour[0], 0.902f, 1e-4f);
    EXPECT_NEAR(plates[0].colour[2], 0.675f, 1e-4f);
    EXPECT_NEAR(plates[1].colour[1], 0.698f, 1e-4f);
    EXPECT_NEAR(plates[1].colour[2], 0.4f, 1e-4f);
    const std::vector<UIDraw::Call> cost = drawnText("EP   5");
    ASSERT_FALSE(cost.empty());
    // The cost texts come in row order too, which makes the third one the cost of row 2, the same
    // row as the first plate.
    EXPECT_NEAR(plates[0].x, cost[2].x - 100.0f, 1e-3f) << "the plate 100 left of the cost";
}

}  // namespace
