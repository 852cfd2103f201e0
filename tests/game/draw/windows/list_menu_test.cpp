// The list menu driven by pad presses and frame time: cursor moves with the
// wrap on a fresh press, paging, selection, cancelling, the scroll
// animation, check mode, layout and its storage; sounds read from the sound
// layer's queue.
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>
#include <string>
#include <vector>

#include "game/draw/windows/list_menu.h"
#include "tests/game/draw/windows/window_test_app.h"

namespace {

using WindowTest::kCancel;
using WindowTest::kConfirm;
using WindowTest::kDown;
using WindowTest::kPageDown;
using WindowTest::kPageUp;
using WindowTest::kUp;
using Sounds = std::vector<int>;

// Drives one ListMenu with simulated presses and frame time, then reads back its cursor, scroll
// position, result and sounds. openMenu() fills and opens the menu and runs it past its fade, so a
// test starts from a menu that takes input. A move that scrolls starts an animation during which
// presses are ignored, which is why settle() follows most moves. takeSounds() also empties the
// queue, so each check sees only the sounds made since the one before.
class ListMenuTest : public WindowTest::WindowApp {
protected:
    // A menu of n entries "e0" ... showing rows, opened and faded in.
    void openMenu(std::int32_t n, std::int16_t rows, bool cancellable = false) {
        ASSERT_TRUE(m_menu.create(nullptr));
        for (std::int32_t i = 0; i < n; ++i) {
            // Values start at 100 so that an entry's value can't be mistaken for its index: entry
            // 7 carries 107.
            m_menu.addItem(("e" + std::to_string(i)).c_str(), 100 + i, 0, 0);
        }
        m_menu.visibleRows = rows;
        m_menu.openAt(100, 100, cancellable);
        // A quarter of a second carries the menu past its opening fade, and the sounds made by
        // then are thrown away.
        frame(0.25f);
        (void)takeSounds();
    }
    // Skips the scroll animation a move started.
    void settle() { frame(0.1f); }
    // The index counts from the first entry of the list, not from the first visible row: scrollTop
    // 2 with cursorRow 2 is entry 4.
    std::int32_t cursor() const { return m_menu.getCursorIndex(); }
    ListMenu m_menu;
};

TEST_F(ListMenuTest, AFreshPressWrapsAndAutoRepeatStopsAtTheEnd) {
    openMenu(5, 3);
    for (int n = 0; n < 4; ++n) {
        press(kDown);
        settle();
    }
    EXPECT_EQ(cursor(), 4);
    // With 5 entries and 3 rows the list scrolls no further than 5 - 3 = 2.
    EXPECT_EQ(m_menu.scrollTop, 2);
    EXPECT_EQ(m_menu.cursorRow, 2);
    EXPECT_EQ(takeSounds(), (Sounds{35005, 35005, 35005, 35005}));
    press(kDown);
    settle();
    EXPECT_EQ(cursor(), 0) << "a fresh press at the end wraps";
    EXPECT_EQ(m_menu.scrollTop, 0);
    // Held with auto-repeat: the counter past the repeat delay runs to the end.
    std::int32_t held = 0;
    // A hold count of 1 is a fresh press, so counting from 2 leaves only auto-repeats. The menu
    // gets a frame just on those counts where the pad reports a repeat; the two limits end the
    // loop if repeats come rarely or not at all.
    for (std::uint32_t hold = 2; hold < 400 && held < 12; ++hold) {
        m_app.setActionHoldFrames(kDown, hold);
        if (m_app.isPadAction(kDown, 2, true)) {
            m_app.setActionHoldFrames(kDown, hold);
            frame();
            settle();
            ++held;
        }
    }
    m_app.setActionHoldFrames(kDown, 0);
    // Four moves lead from entry 0 to entry 4, so six repeats or more also push against the end at
    // least twice. A wrap there would leave the cursor somewhere else.
    EXPECT_GE(held, 6);
    EXPECT_EQ(cursor(), 4) << "repeats stop at the last entry";
    press(kUp);
    settle();
    EXPECT_EQ(cursor(), 3);
}

TEST_F(ListMenuTest, UpFromTheFirstEntryWrapsToTheLastPage) {
    openMenu(5, 3);
    press(kUp);
    settle();
    // The last page starts at 5 - 3 = 2, and its bottom row 2 holds entry 4.
    EXPECT_EQ(m_menu.scrollTop, 2);
    EXPECT_EQ(m_menu.cursorRow, 2);
}

TEST_F(ListMenuTest, PagingStopsAtTheEnds) {
    openMenu(10, 3);
    press(kDown);
    settle();
    press(kPageUp);
    settle();
    EXPECT_EQ(m_menu.cursorRow, 0) << "page up on the first page goes to its first row";
    press(kPageDown);
    settle();
    EXPECT_EQ(m_menu.scrollTop, 3);
    press(kPageDown);
    settle();
    press(kPageDown);
    settle();
    // Pages advance by the 3 visible rows, from 0 to 3 to 6. The next step would be 9 but is held
    // at 10 - 3 = 7, the last start that still fills the page.
    EXPECT_EQ(m_menu.scrollTop, 7);
    EXPECT_EQ(m_menu.cursorRow, 0);
    press(kPageDown);
    settle();
    EXPECT_EQ(m_menu.cursorRow, 2) << "page down on the last page goes to its last row";
    press(kPageUp);
    settle();
    // Paging back subtracts 3 from wherever the list stands: 7, 4, 1, and then 0 in place of -2.
    EXPECT_EQ(m_menu.scrollTop, 4);
    press(kPageUp);
    settle();
    press(kPageUp);
    settle();
    EXPECT_EQ(m_menu.scrollTop, 0);
}

// The callbacks are plain functions without access to the fixture, so they report through globals.
// These outlive a test, so each test that reads one resets it first.
int g_decided = -1;
int g_cancelled = 0;
// The first number passed to the callback is the index of the decided entry, not its value.
int recordDecide(ListMenu*, std::int64_t index, std::int64_t) {
    g_decided = static_cast<int>(index);
    return 0;
}
int recordCancel(ListMenu*, std::int64_t, std::int64_t) {
    ++g_cancelled;
    return 0;
}

TEST_F(ListMenuTest, DisabledEntriesBuzzAndDimmedOnesDecide) {
    ASSERT_TRUE(m_menu.create(nullptr));
    m_menu.addItem("off", 1, ListMenuEntry::kDisabled, 0);
    m_menu.addItem("dim", 2, ListMenuEntry::kDimmed, 0);
    m_menu.openAt(-1, -1, false);
    frame(0.25f);
    (void)takeSounds();
    g_decided = -1;
    m_menu.decideCallback = recordDecide;
    press(kConfirm);
    // A result of -1 means nothing has been decided yet; a disabled entry leaves it so and doesn't
    // reach the callback.
    EXPECT_EQ(m_menu.getResult(), -1);
    EXPECT_EQ(takeSounds(), (Sounds{35004}));
    EXPECT_EQ(g_decided, -1);
    press(kDown);
    settle();
    (void)takeSounds();
    press(kConfirm);
    // The result is the entry's index, 1, while the result data is the value given to addItem, 2.
    EXPECT_EQ(m_menu.getResult(), 1);
    EXPECT_EQ(m_menu.getResultData(), 2);
    EXPECT_EQ(g_decided, 1);
    EXPECT_EQ(m_menu.m_flags & Window::kActive, 0u) << "a decided menu takes no more input";
    EXPECT_EQ(takeSounds(), (Sounds{35002}));
    press(kUp);
    // In a list of two entries, Up would have moved the cursor to 0 had the menu still taken
    // input.
    EXPECT_EQ(cursor(), 1);
}

TEST_F(ListMenuTest, CancelOnlyWhenCancellable) {
    openMenu(3, 0);
    g_cancelled = 0;
    m_menu.cancelCallback = recordCancel;
    press(kCancel);
    EXPECT_EQ(m_menu.getResult(), -1);
    EXPECT_TRUE(m_menu.isOpen());
    EXPECT_TRUE(takeSounds().empty());
    // The flag is read when the press comes, so setting it on a menu that is already open takes
    // effect.
    m_menu.menuFlags |= ListMenu::kCancellable;
    press(kCancel);
    // Cancelling gives -2, which keeps it apart from the undecided -1 and from every index.
    EXPECT_EQ(m_menu.getResult(), -2);
    EXPECT_EQ(m_menu.getResultData(), 0);
    EXPECT_EQ(g_cancelled, 1);
    EXPECT_FALSE(m_menu.isOpen());
    // The menu stops counting as open at once, though its closing is still under way.
    EXPECT_TRUE(m_menu.m_flags & Window::kClosing);
    EXPECT_EQ(takeSounds(), (Sounds{35003}));
}

TEST_F(ListMenuTest, QuietFirstEntryAndSilentMenus) {
    openMenu(3, 0);
    m_menu.quietFirstEntry = true;
    press(kConfirm);
    EXPECT_EQ(m_menu.getResult(), 0);
    EXPECT_TRUE(takeSounds().empty()) << "entry 0 decides quietly";
    openMenu(3, 0);
    m_menu.quietFirstEntry = true;
    press(kDown);
    settle();
    (void)takeSounds();
    press(kConfirm);
    // The cursor stands on entry 1 here, so the quiet rule for entry 0 must not swallow the decide
    // sound.
    EXPECT_EQ(takeSounds(), (Sounds{35002}));
    openMenu(3, 0);
    m_menu.silent = true;
    press(kDown);
    settle();
    press(kConfirm);
    EXPECT_EQ(takeSounds(), (Sounds{35005})) << "silent: the cursor sound only";
}

TEST_F(ListMenuTest, ScrollStepsTakeNoInputWhileTheyRun) {
    openMenu(10, 3);
    // Rows 0 to 2 are visible, so these two moves only shift the cursor within the page. The third
    // Down has to scroll and so starts the animation.
    press(kDown);
    press(kDown);
    settle();
    (void)takeSounds();
    press(kDown, 0.005f);
    EXPECT_EQ(m_menu.scrollTop, 1);
    EXPECT_TRUE(m_menu.scrolling);
    // A single row takes 0.015 s, so 0.005 s is a third of the way.
    EXPECT_NEAR(m_menu.scrollProgress, 0.005f / ListMenu::kStepScroll, 1e-4f);
    frame(0.01f);
    EXPECT_FALSE(m_menu.scrolling) << "one row in 0.015 s";
    press(kPageDown, 0.005f);
    EXPECT_EQ(m_menu.scrollTop, 4);
    EXPECT_TRUE(m_menu.scrolling);
    press(kDown, 0.005f);
    EXPECT_EQ(m_menu.scrollTop, 4) << "no input while the page scrolls";
    EXPECT_EQ(m_menu.cursorRow, 2);
    // The ignored press also let time pass: 0.005 + 0.005 + 0.06 = 0.07 s, just short of 0.075 s.
    // The next 0.01 s takes it over.
    frame(0.06f);
    EXPECT_TRUE(m_menu.scrolling) << "a page takes 0.075 s";
    frame(0.01f);
    EXPECT_FALSE(m_menu.scrolling);
    press(kDown, 0.005f);
    // The cursor is still on the bottom row, 2, so one Down scrolls the list from 4 to 5.
    EXPECT_EQ(m_menu.scrollTop, 5) << "input again once the scroll ended";
}

TEST_F(ListMenuTest, CheckModeTogglesTheMarkAndStaysActive) {
    ASSERT_TRUE(m_menu.create(nullptr));
    m_menu.addItem("sound", 1, ListMenuEntry::kCheckBox, 0);
    m_menu.addItem("music", 2, ListMenuEntry::kCheckBox | ListMenuEntry::kChecked, 0);
    m_menu.menuFlags = ListMenu::kCheckMode;
    m_menu.openAt(0, 0, false);
    frame(0.25f);
    (void)takeSounds();
    press(kConfirm);
    // In check mode, confirming flips the entry's mark and leaves the menu active, unlike a normal
    // decision.
    EXPECT_TRUE(m_menu.getEntry(0)->flags & ListMenuEntry::kChecked);
    EXPECT_TRUE(m_menu.m_flags & Window::kActive);
    EXPECT_EQ(takeSounds(), (Sounds{35002}));
    press(kConfirm);
    EXPECT_FALSE(m_menu.getEntry(0)->flags & ListMenuEntry::kChecked) << "toggled back";
    EXPECT_TRUE(takeSounds().empty()) << "the same entry again decides nothing new";
}

TEST_F(ListMenuTest, OpeningWithoutRowsShowsEverythingAndCentres) {
    ASSERT_TRUE(m_menu.create(nullptr));
    for (const char* text : {"one", "two", "three"}) {
        m_menu.addItem(text, 0, 0, 0);
    }
    m_menu.openAt(-1, -2, false);
    EXPECT_EQ(m_menu.visibleRows, 3);
    EXPECT_GT(m_menu.rowHeight, 0);
    EXPECT_EQ(m_menu.m_height, 3.0f * m_menu.rowHeight + 56.0f);
    // An x of -1 centres the frame on 960, with half the width cut to a whole number: a width of
    // 301 would give 960 - 150 = 810.
    EXPECT_EQ(m_menu.m_position[0], 960.0f - std::trunc(m_menu.m_width / 2.0f));
    EXPECT_EQ(m_menu.m_position[1], 1080.0f - 3.0f * 79.0f) << "y -2 sits at the bottom";
    EXPECT_EQ(m_app.windowLists[0], &m_menu);
    EXPECT_TRUE(m_menu.m_flags & Window::kOpening) << "the frame of the open took no input and ran no fade";
    m_menu.setTitle("Pick");
    m_menu.layoutItems();
    EXPECT_GT(m_menu.titleHeight, 0);
}

TEST_F(ListMenuTest, AHugeTextSizeGivesAHugeButFiniteFrame) {
    // A script's font size is outside data: the rows' heights, each as
    // large as the text measure gives, add up without overflowing.
    ASSERT_TRUE(m_menu.create(nullptr));
    for (const char* text : {"one", "two", "three"}) {
        m_menu.addItem(text, 0, 0, 0);
    }
    m_menu.setTitle("Pick");
    // The largest float is about 3.4e38, so adding even two heights of this size as floats would
    // give infinity.
    m_menu.textSize = 3.0e38f;
    m_menu.openAt(-1, -1, false);
    EXPECT_TRUE(std::isfinite(m_menu.m_height));
    EXPECT_GT(m_menu.m_height, 3.0f * static_cast<float>(m_menu.rowHeight));
    EXPECT_TRUE(std::isfinite(m_menu.m_width));
}

TEST_F(ListMenuTest, StorageRefusesAppendsPastWhatWasReserved) {
    ASSERT_TRUE(m_menu.create(nullptr));
    // reserveItems() returns 0 on success. appendItem() only fills reserved room and drops what
    // doesn't fit, whereas addItem() makes room for its own entry.
    ASSERT_EQ(m_menu.reserveItems(2), 0);
    m_menu.appendItem("a", 1, 0, 0);
    m_menu.appendItem("b", 2, 0, 0);
    m_menu.appendItem("c", 3, 0, 0);
    EXPECT_EQ(m_menu.count, 2) << "the third has no room";
    EXPECT_EQ(m_menu.getCount(), 2);
    EXPECT_STREQ(m_menu.getEntry(1)->text, "b");
    EXPECT_EQ(m_menu.getEntry(2), nullptr);
    m_menu.clearItems();
    m_menu.addItem("x", 9, 0, 0);
    m_menu.appendItem("y", 10, 0, 0);
    EXPECT_EQ(m_menu.count, 1) << "added storage has no spare entry";
    EXPECT_EQ(m_menu.findEntry(9)->value, 9);
    EXPECT_EQ(m_menu.findEntry(10), nullptr);
    m_menu.addIconItem("icon", 300, -2, 5, 11);
    // The three numbers share one integer: 300 above the low 16 bits, -2 as the byte 0xfe, and 5
    // in the lowest byte, 19725829 in all. Without cutting -2 to a byte, its sign would spill into
    // the 300.
    EXPECT_EQ(m_menu.getEntry(1)->extra, 300 * 65536 + 0xfe * 256 + 5);
    EXPECT_EQ(m_menu.getEntry(1)->flags, ListMenuEntry::kIcon);
}

TEST_F(ListMenuTest, RestoringTheCursor) {
    openMenu(10, 4);
    // A second number of -1 makes the first a plain index, and the menu picks the scroll itself.
    // Entry 8 on row 2 means a scrollTop of 6, the furthest that 10 entries with 4 rows allow.
    const std::int16_t row8[2] = {8, -1};
    m_menu.setCursor(row8);
    EXPECT_EQ(cursor(), 8);
    EXPECT_EQ(m_menu.cursorRow, 2) << "shown on a lower row";
    // Otherwise the pair is the row and the scroll position. The 9 is past the limit and comes
    // back as 10 - 4 = 6, while row 3 is kept.
    const std::int16_t pair[2] = {3, 9};
    m_menu.setCursor(pair);
    EXPECT_EQ(m_menu.scrollTop, 6);
    EXPECT_EQ(m_menu.cursorRow, 3);
    // Scrolling back to the top first puts entry 7 out of view, so finding value 107 has to scroll
    // as well as move the cursor.
    m_menu.scrollTop = 0;
    m_menu.setCursorByValue(107);
    EXPECT_EQ(cursor(), 7);
    EXPECT_EQ(m_menu.getCursorData(), 107);
}

}  // namespace
