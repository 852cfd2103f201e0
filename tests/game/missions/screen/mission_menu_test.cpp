// The mission screen on the null device: its opening by the limited tab's
// flag and from a menu, the draw order, the counter, release and reset, the
// refusal to open without its widgets, the extra-screen set that makes and
// deletes it, and a reward received from the browsing list to the refresh.
#include <gtest/gtest.h>

#include <memory>

#include "game/camp/field_menus.h"
#include "game/missions/item_manager.h"
#include "game/missions/screen/mission_menu.h"
#include "game/missions/screen/mission_screen_maker.h"
#include "game/missions/screen/ui_mission_info.h"
#include "game/missions/screen/ui_mission_list.h"
#include "game/ui/ui_effect.h"
#include "game/ui/ui_frame.h"
#include "game/ui/ui_num.h"
#include "game/ui/ui_sprite.h"
#include "game/ui/ui_tabs.h"
#include "game/ui/ui_wave.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/game/missions/screen/mission_screen_fixture.h"

namespace {

constexpr std::uint16_t kLimitedTabFlag = 1231;
constexpr std::uint16_t kInfinityFlag = 29256;

// The menu is destroyed before the base fixture goes down, and the installed maker is taken out so
// that it cannot reach the next test.
class MissionMenuTest : public MissionScreenTest::Fixture {
protected:
    void TearDown() override {
        m_menu.reset();
        setMissionScreenMaker(nullptr);
        Fixture::TearDown();
    }
    // A second call destroys the menu made by the first, after the new one is constructed but
    // before it opens. References from earlier calls are invalid from then on.
    MissionMenu& open(bool fromMenu = false) {
        m_menu = std::make_unique<MissionMenu>();
        EXPECT_TRUE(m_menu->open(false, fromMenu));
        return *m_menu;
    }
    // Frames of the screen with the fades the application runs.
    void frames(int n) {
        // Fades advance before the menu in each frame, so the menu sees the fade state of the same
        // frame.
        for (int i = 0; i < n; ++i) {
            m_app->updateScreenFades(1.0f / 60.0f);
            m_menu->update(1.0f / 60.0f);
        }
    }
    // The action is down for exactly one frame. Its release comes after that frame, so the menu
    // meets it no earlier than the next one.
    void tap(std::uint32_t action) {
        press(action);
        frames(1);
        release(action);
    }
    std::unique_ptr<MissionMenu> m_menu;
};

TEST_F(MissionMenuTest, TheLimitedTabOnlyWithItsFlagInTheEndlessDungeon) {
    openMasters(3);
    struct Case {
        bool flag, infinity;
        std::int16_t list;
        std::uint32_t tabs;
        float x;
    };
    // Either flag alone leaves one tab and starts on list 1. Both together add the second tab,
    // start on list 0 and move the bars left by 176, from 428 to 252.
    for (const Case c : {Case{false, false, 1, 1, 428}, Case{true, false, 1, 1, 428}, Case{false, true, 1, 1, 428},
                         Case{true, true, 0, 2, 252}}) {
        c.flag ? m_app->setFlag(kLimitedTabFlag) : m_app->resetFlag(kLimitedTabFlag);
        c.infinity ? m_app->setFlag(kInfinityFlag) : m_app->resetFlag(kInfinityFlag);
        MissionMenu& menu = open();
        EXPECT_EQ(menu.state, MissionMenu::kBrowsing);
        EXPECT_TRUE(menu.isOpen());
        EXPECT_EQ(menu.currentList, c.list) << c.flag << c.infinity;
        for (UI_TabMgr* bar : menu.tabBars) {
            EXPECT_EQ(bar->getTabCount(), c.tabs);
            EXPECT_FLOAT_EQ(bar->getPosition().getX(), c.x);
        }
        // No frame has run since opening, so the fade still stands at its start.
        EXPECT_EQ(menu.lists[c.list]->getWorldAlpha(false), 0.0f) << "fading in";
        EXPECT_EQ(menu.blackCover->getWorldAlpha(false), 0.0f);
    }
}

TEST_F(MissionMenuTest, TheLayoutInDrawingOrderAndTheCursorOnItsRow) {
    openMasters(6);
    MissionMenu& menu = open();
    // Items are drawn by rising index, so later ones cover earlier ones. The black cover at 24
    // lies over the lists and the cursor, while the detail panel at 25 and the item effects stay
    // above it.
    ASSERT_EQ(menu.drawCount, 31u);
    EXPECT_EQ(menu.drawList[0], static_cast<UIItem*>(menu.frozenField));
    EXPECT_EQ(menu.drawList[1], static_cast<UIItem*>(menu.backdropEffect));
    EXPECT_EQ(menu.drawList[4], static_cast<UIItem*>(menu.headerBand));
    EXPECT_EQ(menu.drawList[16], static_cast<UIItem*>(menu.rowHighlight));
    EXPECT_EQ(menu.drawList[17], static_cast<UIItem*>(menu.lists[0]));
    EXPECT_EQ(menu.drawList[23], static_cast<UIItem*>(menu.waveCursor));
    EXPECT_EQ(menu.drawList[24], static_cast<UIItem*>(menu.blackCover));
    EXPECT_EQ(menu.drawList[25], static_cast<UIItem*>(menu.detailPanel));
    EXPECT_EQ(menu.drawList[30], static_cast<UIItem*>(menu.itemEffects[2]));
    EXPECT_EQ(menu.title->getParent(), static_cast<UIItem*>(menu.headerBand));
    // The header's pieces add up to 1920.
    EXPECT_FLOAT_EQ(menu.headerBand->getSize().getX(), 320 + 256 + 260 + 464 + 620);
    EXPECT_FLOAT_EQ(menu.rewardNumber->numScale, 1.2f);
    // Both heights start from the first row's 259: the wave cursor sits 48 below it, at 307, and
    // the highlight 16 above it, at 243.
    EXPECT_FLOAT_EQ(menu.waveCursor->getPosition().getY(), 259.0f + 48.0f);
    EXPECT_FLOAT_EQ(menu.rowHighlight->getPosition().getY(), 259.0f - 16.0f);
    // A stale cursor past the list's end is pulled back when it opens again.
    menu.release();
    // release drops the widgets and resetScreen the state; both come before the same object is
    // opened a second time.
    menu.resetScreen();
    ASSERT_TRUE(menu.open(false, false));
    EXPECT_EQ(menu.lists[1]->count, 6);
}

TEST_F(MissionMenuTest, FromAMenuItOpensToReceiveBehindAnOpaqueCover) {
    openMasters(1);
    MissionMenu& menu = open(true);
    EXPECT_EQ(menu.state, MissionMenu::kReceiveAll);
    EXPECT_EQ(menu.blackCover->getWorldAlpha(false), 1.0f);
    EXPECT_TRUE(menu.isOpen());
}

// Opened to receive everything with nothing done: the refusal 1398, and
// once it is dismissed the screen closes instead of refusing again.
TEST_F(MissionMenuTest, ReceivingAllWithNothingDoneRefusesOnceAndCloses) {
    openMasters(1);
    MissionMenu& menu = open(true);
    ASSERT_EQ(menu.state, MissionMenu::kReceiveAll);
    // Forty frames, two thirds of a second, let the opening run through and the refusal appear.
    frames(40);
    EXPECT_TRUE(m_app->isSystemMessageOpen(false));
    EXPECT_EQ(takeSounds(), std::vector<int>{35004});
    // The menu already counts as closing while the message is up, but isOpen stays true until the
    // message is dismissed, so an owner that polls isOpen does not remove the screen too soon.
    EXPECT_EQ(menu.state, MissionMenu::kClosing);
    EXPECT_TRUE(menu.isOpen()) << "the refusal is read first";
    frames(15);
    tap(2);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
    frames(2);
    EXPECT_FALSE(menu.isOpen());
    // takeSounds empties the record when it is read, so an empty result covers everything since
    // the first refusal.
    EXPECT_TRUE(takeSounds().empty()) << "refused once";
}

TEST_F(MissionMenuTest, TheCounterOfTheCurrentList) {
    openMasters(12);
    MissionMenu& menu = open();
    struct Case {
        std::int16_t count, top, cursor;
        const char* text;
    };
    // The number shown is top + cursor + 1, as in 4 + 2 + 1 = 7. An empty list shows 0 instead of
    // 1, and both numbers are padded to three places.
    for (const Case c : {Case{0, 0, 0, "[  0/  0]"}, Case{12, 4, 2, "[  7/ 12]"}, Case{12, 0, 0, "[  1/ 12]"}}) {
        // The list's fields are set by hand, so the counter is checked without scrolling there.
        UIItem_MissionList* list = menu.currentListItem();
        list->count = c.count;
        list->top = c.top;
        list->cursor = c.cursor;
        char text[516];
        menu.formatCounter(text, sizeof text);
        EXPECT_STREQ(text, c.text);
        // Calls recorded earlier are thrown away, so a match below must come from this
        // drawOverlay.
        m_recorder.calls.clear();
        menu.drawOverlay();
        bool drawn = false;
        for (const UIDraw::Call& call : calls(UIDraw::Call::kText)) {
            drawn = drawn || (call.text == c.text && call.x == 1410.0f && call.y == 200.0f);
        }
        EXPECT_TRUE(drawn) << c.text;
    }
}

TEST_F(MissionMenuTest, ReleaseAndResetLeaveNothingBehind) {
    openMasters(2);
    MissionMenu& menu = open();
    // Release takes away widgets, draw list and pending rewards but not the state, so the menu
    // still calls itself open until resetScreen.
    menu.release();
    EXPECT_EQ(menu.drawCount, 0u);
    for (UIItem_MissionList* list : menu.lists) {
        EXPECT_EQ(list, nullptr);
    }
    EXPECT_EQ(menu.detailPanel, nullptr);
    EXPECT_EQ(menu.headerBand, nullptr);
    EXPECT_EQ(menu.pendingRewards.count(), 0u);
    EXPECT_TRUE(menu.isOpen()) << "release alone leaves the state";
    menu.resetScreen();
    EXPECT_FALSE(menu.isOpen());
    m_recorder.calls.clear();
    menu.drawOverlay();
    EXPECT_TRUE(m_recorder.calls.empty()) << "closed: nothing drawn";
    // A release with the widgets already gone has to be harmless.
    menu.release();
}

TEST_F(MissionMenuTest, WithoutItsWidgetsTheScreenStaysClosed) {
    openMasters(2);
    // The open() helper expects success, so the menu is made by hand here, while memory is still
    // available.
    m_menu = std::make_unique<MissionMenu>();
    bool opened = true;
    bool logged = false;
    {
        // Allocation fails as long as this object lives. The log it collects goes away with it, so
        // the answer is copied into a bool inside the block and checked after it.
        ZizuzTest::HeapExhaustion exhausted;
        opened = m_menu->open(false, false);
        logged = exhausted.m_sink.contains(1, "MissionMenu::open: the screen's widgets could not be made");
    }
    EXPECT_FALSE(opened);
    EXPECT_EQ(m_menu->state, MissionMenu::kClosed);
    EXPECT_FALSE(m_menu->isOpen());
    EXPECT_EQ(m_menu->drawCount, 0u);
    EXPECT_TRUE(logged);
    // With memory back it opens as usual.
    EXPECT_TRUE(m_menu->open(false, false));
}

TEST_F(MissionMenuTest, TheExtraSetMakesTheScreenAndDeletesItWhenAsked) {
    openMasters(1);
    ExtraMenuSet set;
    // Without a maker the set has nothing to build the screen with: it refuses and logs instead of
    // opening something empty.
    EXPECT_FALSE(set.open(ExtraMenuSet::kMissionScreen, true, false)) << "no maker installed";
    EXPECT_TRUE(m_log.contains(1, "no mission screen"));
    installMissionScreen();
    for (const bool deleteWhenClosed : {true, false}) {
        ASSERT_TRUE(set.open(ExtraMenuSet::kMissionScreen, deleteWhenClosed, false));
        // The mission screen answers to both 4 and 5, but not to 0.
        EXPECT_TRUE(set.isOpen(4, false));
        EXPECT_TRUE(set.isOpen(5, false));
        EXPECT_FALSE(set.isOpen(0, true));
        auto* menu = static_cast<MissionMenu*>(set.getMissionScreen());
        ASSERT_NE(menu, nullptr);
        // The screen gets forty frames to finish its opening before it is asked to leave.
        for (int i = 0; i < 40; ++i) {
            set.update(1.0f / 60.0f);
        }
        // Action 1 leaves the screen. The closing takes the frame with the press and the one after
        // it.
        press(1);
        set.update(1.0f / 60.0f);
        release(1);
        set.update(1.0f / 60.0f);
        EXPECT_FALSE(set.isOpen(4, true)) << "the player left it";
        // Deletion comes one update after the closing, so a pointer from getMissionScreen must not
        // be kept across updates. Without deleteWhenClosed the closed screen stays until
        // closeScreen is called.
        set.update(1.0f / 60.0f);
        if (deleteWhenClosed) {
            EXPECT_EQ(set.getMissionScreen(), nullptr) << "deleted the frame after it closed";
        } else {
            EXPECT_NE(set.getMissionScreen(), nullptr) << "kept until a script closes it";
            set.closeScreen(ExtraMenuSet::kMissionScreen);
            EXPECT_EQ(set.getMissionScreen(), nullptr);
        }
    }
}

TEST_F(MissionMenuTest, AClearedMissionsRewardReceivedAndTheListsRefreshed) {
    installNamedItems();
    openMasters(3);
    // Setting the condition value is not enough; update(true) then judges the missions and turns
    // mission 0 to cleared. This happens before opening, so the menu finds it done.
    missions().setCondValue(3, 1);
    missions().update(true);
    ASSERT_EQ(missions().getMasterState(0), MissionMgr::kCleared);
    MissionMenu& menu = open();
    frames(15);
    // Mission 1 is not done: confirm is refused.
    hold(14);
    // Action 14 moves the cursor down and 12 moves it up. The ten frames after each release let
    // the move finish before the current id is read.
    press(14);
    frames(1);
    release(14);
    frames(10);
    ASSERT_EQ(menu.currentListItem()->currentId(), 1);
    (void)takeSounds();
    // The refusal leaves the state at browsing and opens a message, which must be dismissed before
    // the list can be used again.
    tap(2);
    EXPECT_EQ(menu.state, MissionMenu::kBrowsing);
    EXPECT_EQ(takeSounds(), std::vector<int>{35004});
    EXPECT_TRUE(m_app->isSystemMessageOpen(false));
    frames(15);
    tap(2);
    EXPECT_FALSE(m_app->isSystemMessageOpen(false));
    // Back on mission 0, which is done.
    press(12);
    frames(1);
    release(12);
    frames(10);
    ASSERT_EQ(menu.currentListItem()->currentId(), 0);
    tap(2);
    ASSERT_EQ(menu.state, MissionMenu::kReceiving);
    EXPECT_EQ(menu.detailPanel->missionNumber, 0);
    // One second lets the reward animation reach stage 2; the confirm that follows is meant for
    // the landed lines.
    frames(60);
    EXPECT_EQ(menu.rewardStage, 2) << "the lines flew in and landed";
    ItemManager* items = m_app->getItemManager();
    ASSERT_NE(items, nullptr);
    // The stock is read beforehand because the test compares the gain, two of item 100, not an
    // absolute count.
    const std::uint32_t herbs = items->getPartyItemCount(100);
    tap(2);
    EXPECT_EQ(items->getPartyItemCount(100), herbs + 2);
    EXPECT_EQ(items->getPartyItemCount(101), 1u);
    // The items are already in the party's stock at this point, while the lists still wait for the
    // refresh.
    EXPECT_EQ(menu.state, MissionMenu::kRefreshing);
    frames(30);
    EXPECT_EQ(menu.state, MissionMenu::kBrowsing);
    EXPECT_EQ(missions().getMasterState(0), MissionMgr::kRewarded);
    // Three missions were open; the rewarded one moves from list 1, leaving two, to list 3.
    EXPECT_EQ(menu.lists[1]->count, 2) << "the received mission left the active list";
    EXPECT_EQ(menu.lists[3]->count, 1);
    // Leaving needs one more frame after the tap before isOpen turns false.
    tap(1);
    frames(1);
    EXPECT_FALSE(menu.isOpen());
}

}  // namespace
