// The mission list on the null device: its entries from the application's
// mission manager by tab, the rows it makes, the empty texts, the cursor and
// paging rules, the completed entries it collects and the scroll indicator
// it draws.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/missions/mission_mgr.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/ui/ui_text.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

// Drives the mission list directly, without the menu around it, and checks its fields, sounds and
// draw calls. Missions are put into the application's mission manager first, and list() then
// builds a list for one tab from them. Several tests overwrite count, top or cursor afterwards to
// reach a position without scrolling to it. The list shows four entries at a time: top is the
// first one shown and cursor is the place within those four.
class MissionListTest : public PanelTest::PanelTest {
protected:
    std::vector<std::pair<int, std::string>> texts() const override {
        return {{1379, "No history"}, {1380, "No limited mission"}, {1381, "No master mission"},
                {1386, "Progress"},   {1387, "%d/%d"},              {1388, "x%d"}};
    }
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_texture = UITest::sizedTexture(2048, 1024);
    }
    void TearDown() override {
        m_list.reset();
        PanelTest::PanelTest::TearDown();
    }
    // The list reads the same manager, so a state changed here shows in the next list that is
    // built.
    MissionMgr& missions() { return m_app->getMissionTracker(); }
    // n master missions, all open (ids 0..n-1, listed by sort key = id).
    void openMasters(std::int16_t n) {
        for (std::int16_t id = 0; id < n; ++id) {
            MissionMgr::MasterMission m;
            m.id = id;
            m.sortKey = static_cast<std::uint16_t>(id);
            m.clear.code = 1;
            missions().tables().addMasterMission(m);
        }
        missions().notifyChange(MissionMgr::kFlagChange, 1, 0, 1);
        missions().update(true);
    }
    // Sets the texture and the tab before rebuild, which makes the rows from them. Each call
    // destroys the list made before, so a reference from an earlier call must not be used again.
    UIItem_MissionList& list(std::int16_t tab) {
        m_list = std::make_unique<UIItem_MissionList>();
        m_list->texture = m_texture.get();
        m_list->tab = tab;
        m_list->rebuild();
        return *m_list;
    }
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_texture;
    std::unique_ptr<UIItem_MissionList> m_list;
};

TEST_F(MissionListTest, EachTabListsItsMissionsOrItsEmptyText) {
    // Tabs 2 and 3 share one text for an empty history.
    const std::pair<std::int16_t, const char*> empty[] = {
        {0, "No limited mission"}, {1, "No master mission"}, {2, "No history"}, {3, "No history"}};
    for (const auto& [tab, text] : empty) {
        UIItem_MissionList& l = list(tab);
        EXPECT_EQ(l.count, 0) << tab;
        ASSERT_NE(l.emptyText, nullptr) << tab;
        EXPECT_STREQ(l.emptyText->getText(), text) << tab;
        EXPECT_EQ(l.emptyText->align, 2);
        // With no entry under the cursor the id is 0xFFFF.
        EXPECT_EQ(l.currentId(), 0xFFFF);
        l.cursorDown();
        EXPECT_EQ(l.cursor, 0) << "an empty list takes no cursor";
    }
    openMasters(3);
    // A rewarded mission leaves tab 1 for tab 3, so the three missions split into two active ones
    // and one in the history.
    missions().setMasterState(2, MissionMgr::kRewarded);
    UIItem_MissionList& active = list(1);
    EXPECT_EQ(active.count, 2);
    EXPECT_EQ(active.emptyText, nullptr);
    EXPECT_EQ(active.capacity, 137);
    ASSERT_EQ(active.rows.count(), 2u);
    // The widgets are grouped by kind first and by row second, so each kind must hold one widget
    // for each of the two rows.
    for (const Zizuz::PArray<UIItem*>& widgets : active.rowWidgets) {
        EXPECT_EQ(widgets.count(), 2u) << "fourteen widgets on every row";
    }
    EXPECT_STREQ(static_cast<UIItem_Text*>(active.rowWidgets[UIItem_MissionList::kLabel][0])->getText(), "Progress");
    EXPECT_EQ(list(3).count, 1) << "the rewarded one is history";
}

TEST_F(MissionListTest, CursorAndPaging) {
    openMasters(10);
    struct Case {
        const char* what;
        std::int16_t entries, top, cursor;
        void (UIItem_MissionList::*move)();
        bool freshPress;
        std::int16_t wantTop, wantCursor;
    };
    // With four rows shown, the last top is the count less 4. Six entries end at top 2 and cursor
    // 3; a fresh press there wraps to the start, a held key stays. Ten entries end at top 6: a
    // page down from 2 reaches it, but from 3 it would pass it (3 + 4 = 7), so only the cursor
    // goes to the last row. A page up from 3 stops at 0, and from top 0 it moves the cursor to the
    // first row.
    const Case cases[] = {
        {"six, at the end, held down", 6, 2, 3, &UIItem_MissionList::cursorDown, false, 2, 3},
        {"six, at the end, pressed", 6, 2, 3, &UIItem_MissionList::cursorDown, true, 0, 0},
        {"six, at the start, pressed up", 6, 0, 0, &UIItem_MissionList::cursorUp, true, 2, 3},
        {"six, at the start, held up", 6, 0, 0, &UIItem_MissionList::cursorUp, false, 0, 0},
        {"down within the page", 6, 1, 1, &UIItem_MissionList::cursorDown, false, 1, 2},
        {"down past the page", 6, 1, 3, &UIItem_MissionList::cursorDown, false, 2, 3},
        {"three, page down", 3, 0, 0, &UIItem_MissionList::pageDown, false, 0, 2},
        {"ten, top 3, page down", 10, 3, 0, &UIItem_MissionList::pageDown, false, 3, 3},
        {"ten, top 2, page down", 10, 2, 0, &UIItem_MissionList::pageDown, false, 6, 0},
        {"ten, top 3, page up", 10, 3, 1, &UIItem_MissionList::pageUp, false, 0, 1},
        {"ten, top 5, page up", 10, 5, 1, &UIItem_MissionList::pageUp, false, 1, 1},
        {"ten, top 0, page up", 10, 0, 2, &UIItem_MissionList::pageUp, false, 0, 0},
    };
    for (const Case& c : cases) {
        UIItem_MissionList& l = list(1);
        ASSERT_EQ(l.count, 10);
        // The list was built with ten entries, so its count can be lowered to 6 or 3 and still
        // have a row behind each entry.
        l.count = c.entries;
        l.top = c.top;
        l.cursor = c.cursor;
        // Keys 12 and 14 are both set the same way, so one setup serves the moves in either
        // direction.
        if (c.freshPress) {
            press(12);
            press(14);
        } else {
            hold(12);
            hold(14);
        }
        (void)takeSounds();
        (l.*c.move)();
        EXPECT_EQ(l.top, c.wantTop) << c.what;
        EXPECT_EQ(l.cursor, c.wantCursor) << c.what;
        // A scroll starts only when top changes; a move of the cursor alone is finished at once.
        EXPECT_EQ(l.scrolling, c.top != c.wantTop ? 1 : 0) << c.what;
        // The sound is expected once in each case, even where a held key changes nothing.
        EXPECT_EQ(takeSounds(), std::vector<int>{35005}) << c.what;
        // A second move during a scroll must be ignored. Where no scroll runs the cursor may move,
        // so nothing is checked then.
        l.cursorDown();
        if (c.top != c.wantTop) {
            EXPECT_EQ(l.cursor, c.wantCursor) << c.what << ": no move while scrolling";
        }
    }
    release(12);
    release(14);
}

TEST_F(MissionListTest, MovingOffAnEntryClearsItsNewMark) {
    openMasters(3);
    ASSERT_TRUE(missions().isMasterNew(0));
    UIItem_MissionList& l = list(1);
    // Leaves entry 0 for entry 1. The mark goes from the entry left, not from the one arrived at.
    l.cursorDown();
    EXPECT_FALSE(missions().isMasterNew(0));
    EXPECT_TRUE(missions().isMasterNew(1)) << "only the entry left";
    EXPECT_EQ(l.currentId(), 1);
}

TEST_F(MissionListTest, CompletedEntriesAndRowRewards) {
    openMasters(4);
    missions().setMasterState(1, MissionMgr::kCleared);
    missions().setMasterState(3, MissionMgr::kCleared);
    UIItem_MissionList& l = list(1);
    Zizuz::PArray<std::uint64_t> done;
    l.collectCompleted(done);
    ASSERT_EQ(done.count(), 2u);
    // Each value packs three numbers, at bits 0, 16 and 32; the first is 1 + 65536 + 4294967296 =
    // 4295032833. Ids equal list positions here, so this test does not tell the lowest number from
    // the highest.
    EXPECT_EQ(done[0], 1u + (1u << 16) + (std::uint64_t{1} << 32));
    EXPECT_EQ(done[1], 3u + (1u << 16) + (std::uint64_t{3} << 32));

    const std::uint32_t first[] = {7, 8};
    const std::uint32_t third[] = {9};
    l.setRowRewards(0, first, 2);
    l.setRowRewards(2, third, 1);
    Zizuz::PArray<std::uint32_t> out;
    // The call appends the row's rewards to the array and returns the row it was given, also for
    // row 1, which has none, and for row 40, past the end. The array therefore follows the order
    // of the calls: row 2's 9 first, then row 0's 7 and 8.
    EXPECT_EQ(l.appendRowRewards(2, out), 2);
    EXPECT_EQ(l.appendRowRewards(0, out), 0);
    EXPECT_EQ(l.appendRowRewards(1, out), 1);
    EXPECT_EQ(l.appendRowRewards(40, out), 40);
    EXPECT_EQ(std::vector<std::uint32_t>(out.begin(), out.end()), (std::vector<std::uint32_t>{9, 7, 8}));
}

TEST_F(MissionListTest, TheScrollIndicatorFromFiveEntries) {
    openMasters(5);
    UIItem_MissionList& l = list(1);
    l.count = 4;
    m_recorder.calls.clear();
    l.drawScrollIndicator();
    EXPECT_TRUE(m_recorder.calls.empty()) << "four entries fit";
    l.count = 5;
    l.top = 1;
    l.arrowTime = 0.5f;
    m_recorder.calls.clear();
    l.drawScrollIndicator();
    const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    // Three quads make the track, three the thumb and one the arrow. Of five entries four are
    // shown, so the thumb is 685 * 4 / 5 = 548 long and its middle piece 500. At top 1 it starts
    // 685 / 5 = 137 down the track, at 391. The last top is 1 as well, so the down arrow is
    // missing.
    ASSERT_EQ(quads.size(), 7u) << "track, thumb and the up arrow (top 1 < 5 - 4 is false)";
    EXPECT_FLOAT_EQ(quads[1].bottom - quads[1].top, 685.0f - 48.0f);
    EXPECT_FLOAT_EQ(quads[3].top, 254.0f + 685.0f / 5.0f) << "the thumb at top 1";
    EXPECT_FLOAT_EQ(quads[4].bottom - quads[4].top, 500.0f) << "max(48, 548) - 48";
    EXPECT_FLOAT_EQ(quads[6].left, 928.0f);
    EXPECT_FLOAT_EQ(quads[6].top, 219.0f) << "no shift at phase 0.5";
    // At top 0 there is nothing above, so the up arrow gives way to the down arrow and the number
    // of quads stays at 7.
    l.top = 0;
    m_recorder.calls.clear();
    l.drawScrollIndicator();
    const std::vector<UIDraw::Call> down = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(down.size(), 7u);
    EXPECT_FLOAT_EQ(down[6].top, 954.0f) << "only the down arrow";
}

}  // namespace
