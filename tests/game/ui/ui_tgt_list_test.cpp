// The target lists: the vertical list's cursor, paging and wraps on a
// fresh press, the scroll that blocks input, the scroll bar's thumb, the
// pulsing card, and the strip that lays the same cards out across.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/camp/team_roster.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_tgt_list.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

namespace TgtListFlags {
constexpr std::uint32_t kAway = UIItem_TgtListBase::kHiddenFromLists;
}
constexpr std::uint32_t kUp = 12;
constexpr std::uint32_t kDown = 14;
using Sounds = std::vector<int>;

// Holds a vertical list and the helpers that put it in a known state; key presses and played
// sounds are handled by the base fixture.
class TgtListTest : public PanelTest::PanelTest {
protected:
    // Members get the ids 0 to n - 1, so an id equals its place in the list and getSelectedId can
    // be compared with an index.
    void fill(std::uint32_t n) {
        std::vector<std::uint16_t> ids;
        for (std::uint16_t id = 0; id < n; ++id) {
            ids.push_back(id);
        }
        m_list.setMembers(ids.data(), static_cast<std::uint32_t>(ids.size()), false);
        ASSERT_EQ(m_list.count(), n);
    }
    // Lets a scroll the last move started run out.
    void settle() { ASSERT_TRUE(m_list.update(0.25f)); }
    // Writes the state directly, without starting a scroll. Both tops are set alike so that no
    // distance is left to travel. The row counts from the top of the window: top 6 with row 3 is
    // card 9. A running scroll is not stopped, so call settle first.
    void place(std::int16_t top, std::int16_t row) {
        m_list.m_top = top;
        m_list.m_prevTop = top;
        m_list.m_cursor = row;
    }
    UIItem_TgtList m_list;
};

// Separates hold, a key that was already down, from press, a new one. Only the new press may carry
// the cursor past either end of the list.
TEST_F(TgtListTest, TheCursorWrapsOnlyOnAFreshPress) {
    fill(3);
    place(0, 2);
    hold(kDown);
    m_list.cursorDown();
    EXPECT_EQ(m_list.m_cursor, 2) << "a held repeat stays on the last card";
    press(kDown);
    m_list.cursorDown();
    EXPECT_EQ(m_list.m_cursor, 0) << "a fresh press wraps";
    m_list.cursorRight();
    EXPECT_EQ(m_list.m_cursor, 2) << "page down on a short list: the last card";
    EXPECT_EQ(m_list.m_top, 0);
    // Three calls are expected to leave three cursor sounds, although the first one did not move
    // the cursor.
    EXPECT_EQ(takeSounds(), (Sounds{35005, 35005, 35005}));

    fill(10);
    place(0, 0);
    hold(kUp);
    m_list.cursorUp();
    EXPECT_EQ(m_list.m_top, 0);
    EXPECT_EQ(m_list.m_cursor, 0);
    press(kUp);
    // The wrap goes to the last window: 10 cards less the 4 shown gives top 6, and row 3 is its
    // last card.
    m_list.cursorUp();
    EXPECT_EQ(m_list.m_top, 6) << "cards 6-9 shown";
    EXPECT_EQ(m_list.m_cursor, 3);
    EXPECT_EQ(m_list.getSelectedId(), 9);
    release(kUp);
}

// A page is four cards and the top is held between 0 and 10 - 4 = 6. From 5, left gives 1, while
// right would give 9 and is held at 6; the row is kept in both. Only when the top is already at
// its end does the row move, to 0 on the left and 3 on the right.
TEST_F(TgtListTest, PagingMovesTheTopByAWindow) {
    fill(10);
    const struct {
        std::int16_t top, row;
        bool right;
        std::int16_t wantTop, wantRow;
    } cases[] = {{5, 2, false, 1, 2}, {0, 3, false, 0, 0}, {0, 1, true, 4, 1}, {5, 1, true, 6, 1},
                 {6, 1, true, 6, 3}};
    for (const auto& c : cases) {
        place(c.top, c.row);
        if (c.right) {
            m_list.cursorRight();
        } else {
            m_list.cursorLeft();
        }
        EXPECT_EQ(m_list.m_top, c.wantTop) << "from top " << c.top;
        EXPECT_EQ(m_list.m_cursor, c.wantRow) << "from top " << c.top;
        // Each page starts a scroll, and input is ignored until it ends, so it must run out before
        // the next case.
        settle();
    }
}

TEST_F(TgtListTest, WhileScrollingAndOnAnEmptyListTheCursorDoesNothing) {
    fill(10);
    place(3, 0);
    // The cursor is on the window's first row, so moving up shifts the window by one card and
    // starts a scroll.
    m_list.cursorUp();
    EXPECT_EQ(m_list.m_top, 2);
    EXPECT_TRUE(m_list.isBusy());
    (void)takeSounds();
    m_list.cursorUp();
    EXPECT_EQ(m_list.m_top, 2) << "input waits for the scroll";
    EXPECT_TRUE(takeSounds().empty()) << "and plays no cursor sound";
    // The scroll has to be over before the empty list is tried, or the ignored input could be put
    // down to the scroll instead.
    settle();
    EXPECT_FALSE(m_list.isBusy());

    m_list.clear();
    // A fresh press is the case that would wrap, so it shows that an empty list has no last card
    // to wrap to.
    press(kDown);
    for (int n = 0; n < 3; ++n) {
        m_list.cursorDown();
    }
    m_list.cursorUp();
    m_list.cursorRight();
    EXPECT_EQ(m_list.m_cursor, 0);
    EXPECT_EQ(m_list.m_top, 0);
    EXPECT_TRUE(takeSounds().empty());
    // 0xFFFF stands for no selection here, the same value that setMembers skips as an id.
    EXPECT_EQ(m_list.getSelectedId(), 0xFFFF);
}

TEST_F(TgtListTest, SkippedIdsAndTheScrollBarsThumb) {
    // The 0xFFFF entry takes no place in the list: 5 moves up to index 1 and the count is 2.
    const std::uint16_t ids[] = {4, 0xFFFF, 5};
    m_list.setMembers(ids, 3, false);
    ASSERT_EQ(m_list.count(), 2u);
    EXPECT_EQ(m_list.ids[1], 5);
    ASSERT_TRUE(m_list.update(1.0f / 60.0f));
    m_recorder.calls.clear();
    m_list.drawScrollBar();
    EXPECT_TRUE(m_recorder.calls.empty()) << "no bar for four or fewer cards";

    fill(10);
    m_list.moveTo(100, 50, 0.0f, 0);
    place(6, 0);
    ASSERT_TRUE(m_list.update(1.0f / 60.0f));
    // Clearing the recorder after the update leaves only the scroll bar's own calls to count.
    m_recorder.calls.clear();
    m_list.drawScrollBar();
    const std::vector<UIDraw::Call> pieces = calls(UIDraw::Call::kTextureRect);
    // Track and thumb are drawn in three pieces each: 0-2 are the track, 3-5 the thumb, both from
    // top to bottom.
    ASSERT_EQ(pieces.size(), 6u);
    EXPECT_FLOAT_EQ(pieces[0].left, 100.0f + 482.0f);
    EXPECT_FLOAT_EQ(pieces[2].bottom - pieces[0].top, 510.0f) << "the track";
    // The thumb's offset is the track length times top over count: 510 * 6 / 10 = 306. Its length
    // is 510 * 4 / 10 = 204, so at the last top it ends exactly at the track's end, 306 + 204 =
    // 510.
    EXPECT_FLOAT_EQ(pieces[3].top, 50.0f + 306.0f) << "the thumb on top 6";
    EXPECT_FLOAT_EQ(pieces[5].bottom - pieces[3].top, 204.0f);
}

TEST_F(TgtListTest, TheHighlightPulsesTheCursorsCardOnly) {
    fill(4);
    place(0, 1);
    // Runs one second in small steps. The checks below accept a range because they do not depend
    // on where in the pulse this ends.
    for (int n = 0; n < 20; ++n) {
        ASSERT_TRUE(m_list.update(0.05f));
    }
    for (std::uint32_t n = 0; n < 4; ++n) {
        const float add = m_list.m_cards[n]->getAddColor().getX();
        if (n == 1) {
            EXPECT_GE(add, 0.3f);
            EXPECT_LE(add, 0.6f);
        } else {
            EXPECT_FLOAT_EQ(add, 0.0f) << "card " << n;
        }
    }
    m_list.m_highlightMode = 1;
    // The cards take their added colour during update, so the new mode shows only after another
    // one.
    ASSERT_TRUE(m_list.update(0.05f));
    EXPECT_GE(m_list.m_cards[3]->getAddColor().getX(), 0.3f) << "other modes pulse every card";
}

// With the last argument true, setMembers appends team members after the listed ids. Of 4, 1, 5
// and 6, only 5 is added: 4 is a duplicate, 1 is in the party and 6 carries the away flag. The
// listed 7 stays although it is not in the team.
TEST_F(TgtListTest, ReserveMembersJoinOnceAndNotFromTheParty) {
    ASSERT_TRUE(m_app->addPartyMember(1));
    // On the roster; 6 is away.
    for (const std::uint16_t id : {1, 4, 5, 6}) {
        m_app->set_menu_chr_flag(id, 0x100, -1);
    }
    m_app->set_menu_chr_flag(6, TgtListFlags::kAway, -1);
    TeamRoster* roster = m_app->getTeamRoster();
    ASSERT_NE(roster, nullptr);
    const std::uint16_t team[] = {4, 1, 5, 6};
    roster->setTeamMembers(team, 4, 0);
    const std::uint16_t listed[] = {4, 7};
    m_list.setMembers(listed, 2, true);
    std::vector<std::uint16_t> ids(m_list.ids, m_list.ids + m_list.count());
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{4, 7, 5})) << "4 is listed already, 1 is in the party";
}

TEST_F(TgtListTest, TheStripLaysItsCardsAcross) {
    UIItem_TgtList2 strip;
    strip.m_layout = 1;
    const std::uint16_t ids[] = {1, 2, 3};
    strip.setMembers(ids, 3, false);
    ASSERT_TRUE(strip.update(1.0f / 60.0f));
    // The third card stands two pitches of 168 along, and the row has no vertical offset.
    EXPECT_FLOAT_EQ(strip.m_cards[2]->getPosition().getX(), 336.0f);
    EXPECT_FLOAT_EQ(strip.m_cards[2]->getPosition().getY(), 0.0f);
    EXPECT_EQ(strip.m_cards[0]->layoutKind, 3);
}

TEST_F(TgtListTest, ScrollToHoldsTheTopAndWaitsForARunningScroll) {
    fill(10);
    // A row other than 0 is set first, to show that scrollTo moves the cursor back to the window's
    // first row.
    m_list.m_cursor = 2;
    // The second argument starts a sideways slide in that direction along with the scroll. The top
    // asked for is held to 10 - 4 = 6, and the previous top stays at 0 as the scroll's starting
    // point.
    m_list.scrollTo(20, 1);
    EXPECT_EQ(m_list.m_top, 6) << "held to the last window of four";
    EXPECT_EQ(m_list.m_prevTop, 0);
    EXPECT_EQ(m_list.m_cursor, 0);
    EXPECT_EQ(m_list.m_scrolling, 1);
    EXPECT_FLOAT_EQ(m_list.m_scrollProgress, 0.0f);
    EXPECT_EQ(m_list.m_sliding, 1);
    EXPECT_EQ(m_list.m_slideDir, 1);
    m_list.scrollTo(2, 0);
    EXPECT_EQ(m_list.m_top, 6) << "a running scroll is not interrupted";
    settle();
    m_list.scrollTo(-3, 0);
    EXPECT_EQ(m_list.m_top, 0);

    UIItem_TgtList2 strip;
    const std::uint16_t ids[] = {1, 2, 3, 4, 5, 6, 7, 8};
    strip.setMembers(ids, 8, false);
    strip.scrollTo(3);
    EXPECT_EQ(strip.m_top, 3);
    EXPECT_EQ(strip.m_scrolling, 1);
    // The progress is complete from the start, yet the scrolling flag is still set, so the next
    // scrollTo is ignored until the flag is cleared.
    EXPECT_FLOAT_EQ(strip.m_scrollProgress, 1.0f) << "from the first card to the fourth: at once";
    strip.scrollTo(0);
    EXPECT_EQ(strip.m_top, 3) << "nothing while it scrolls";
    // Cleared by hand in place of an update, so the strip still stands at top 3 and the next call
    // moves it by one card.
    strip.m_scrolling = 0;
    strip.scrollTo(4);
    EXPECT_FLOAT_EQ(strip.m_scrollProgress, 0.0f) << "one card: the scroll runs";
    EXPECT_FLOAT_EQ(strip.m_scrollTime, 0.0f);
}

// A scroll by one card takes 0.09375 seconds and the longer ones tried take 0.225, whether by two
// cards or four. The second half checks where cards stand and how far they have faded part-way
// through.
TEST_F(TgtListTest, AScrollLastsByItsLengthAndCardsFadeAtTheWindowsEdges) {
    fill(8);
    const struct {
        std::int16_t from, to;
        float length;
    } scrolls[] = {{0, 1, 0.09375f}, {1, 0, 0.09375f}, {0, 2, 0.225f}, {4, 0, 0.225f}};
    for (const auto& c : scrolls) {
        place(c.to, 0);
        // This has to follow place, which sets the previous top to the new one and would leave no
        // distance to scroll.
        m_list.m_prevTop = c.from;
        m_list.m_scrolling = 1;
        m_list.m_scrollTime = 0.0f;
        m_list.m_scrollProgress = 0.0f;
        // Stops 0.01 seconds short of the end; the next update of 0.02 passes it, and the progress
        // must be held at 1. For one card the first step gives 0.08375 / 0.09375, about 0.893.
        ASSERT_TRUE(m_list.update(c.length - 0.01f));
        EXPECT_EQ(m_list.m_scrolling, 1) << c.from << " to " << c.to;
        EXPECT_NEAR(m_list.m_scrollProgress, (c.length - 0.01f) / c.length, 1e-5f);
        ASSERT_TRUE(m_list.update(0.02f));
        EXPECT_EQ(m_list.m_scrolling, 0) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(m_list.m_scrollProgress, 1.0f);
        EXPECT_FLOAT_EQ(m_list.m_cards[c.to]->getPosition().getY(), 0.0f);
    }
    // Half-way through a scroll from card 0 to card 1 every card stands
    // half a pitch up: card 0 at -70 is gone; at a quarter (-35) it is half
    // seen. Cards 140 apart; the fourth row's card past the window fades too.
    const struct {
        float progress;
        float y0, alpha0;
    } steps[] = {{0.5f, -70.0f, 0.0f}, {0.25f, -35.0f, 0.5f}};
    for (const auto& c : steps) {
        place(1, 0);
        m_list.m_prevTop = 0;
        m_list.m_scrolling = 1;
        // The cosine ease puts 0.5 at half the time; find the time of the
        // offset wanted.
        const float t = std::acos(1.0f - 2.0f * (c.y0 / -140.0f)) / 3.14159265f;
        m_list.m_scrollTime = 0.0f;
        // For -35 the fraction is 0.25, acos(0.5) / pi is a third, and the update lasts 0.03125
        // seconds. For -70 it is half the scroll, 0.046875 seconds.
        ASSERT_TRUE(m_list.update(t * 0.09375f));
        EXPECT_NEAR(m_list.m_cards[0]->getPosition().getY(), c.y0, 0.01f);
        // The alpha is read as the target the list sets, not the colour's current value. A card 35
        // above the window has 1 - 35 / 70 = 0.5 left.
        EXPECT_NEAR(m_list.m_cards[0]->getColorValue().target.getW(), c.alpha0, 1e-3f);
        EXPECT_NEAR(m_list.m_cards[1]->getPosition().getY(), c.y0 + 140.0f, 0.01f);
        EXPECT_FLOAT_EQ(m_list.m_cards[1]->getColorValue().target.getW(), 1.0f);
        // Ends this scroll so that the next case starts from a list at rest.
        ASSERT_TRUE(m_list.update(0.25f));
    }
}

TEST_F(TgtListTest, TallCardsSlideSidewaysByHalfTheSlideAndKeepTheirAlpha) {
    // The layout is chosen before the members are set, as in the strip's test.
    m_list.m_layout = 1;
    fill(6);
    place(0, 0);
    ASSERT_TRUE(m_list.update(1.0f / 60.0f));
    EXPECT_FLOAT_EQ(m_list.m_cards[4]->getColorValue().target.getW(), 0.0f) << "one pitch past the window";
    const struct {
        std::int16_t direction;
        float atStart, atEnd;
    } slides[] = {{1, 84.0f, 0.0f}, {2, -84.0f, 0.0f}, {3, 0.0f, 84.0f}, {4, 0.0f, -84.0f}};
    for (const auto& c : slides) {
        m_list.m_slideDir = c.direction;
        m_list.m_sliding = 1;
        // The previous case left the slide finished, so time and progress must go back to zero for
        // this one to run.
        m_list.m_slideTime = 0.0f;
        m_list.m_slideProgress = 0.0f;
        // A zero step places the cards without moving time on, so the slide's exact starting
        // offset can be read.
        ASSERT_TRUE(m_list.update(0.0f));
        EXPECT_FLOAT_EQ(m_list.m_cards[0]->getPosition().getX(), c.atStart) << c.direction;
        EXPECT_FLOAT_EQ(m_list.m_cards[1]->getPosition().getY(), 168.0f);
        // The card past the window keeps the last slide taken and its alpha.
        EXPECT_FLOAT_EQ(m_list.m_cards[5]->getPosition().getX(), c.atStart);
        EXPECT_FLOAT_EQ(m_list.m_cards[4]->getColorValue().target.getW(), 0.0f);
        ASSERT_TRUE(m_list.update(0.09375f / 2.0f));
        // Half the slide's time gives the midpoint between its ends: from 84 to 0 that is 42.
        EXPECT_NEAR(m_list.m_cards[0]->getPosition().getX(), (c.atStart + c.atEnd) / 2.0f, 1e-3f);
        ASSERT_TRUE(m_list.update(0.09375f));
        EXPECT_EQ(m_list.m_sliding, 0);
        // This holds for the outgoing directions too: once the slide is over, its offset of 84 no
        // longer applies.
        EXPECT_FLOAT_EQ(m_list.m_cards[0]->getPosition().getX(), 0.0f) << "ended: back in the column";
    }
    // The normal cards do not slide.
    UIItem_TgtList small;
    const std::uint16_t ids[] = {1, 2};
    small.setMembers(ids, 2, false);
    small.m_slideDir = 1;
    small.m_sliding = 1;
    // At time zero a tall card in direction 1 would stand at 84, so an offset of 0 here shows that
    // the slide is ignored.
    ASSERT_TRUE(small.update(0.0f));
    EXPECT_FLOAT_EQ(small.m_cards[0]->getPosition().getX(), 0.0f);
}

}  // namespace
