// The link-experience window walking its pairs: a gain across two levels
// counting to each threshold with a pop, confirm jumping to the final
// figures, dashes for the next level at the maximum, a new link's message
// without ability panels, the figures final at once inside a normal battle
// (counted in a giant-robot battle), an empty list finishing at once and
// the top level's achievement.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/hud/ui_btl_num.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/battle/link/link_exp_window.h"
#include "game/draw/windows/text_window.h"
#include "game/field/field_map.h"
#include "game/ui/ui_gauge.h"
#include "game/ui/ui_sprite.h"
#include "tests/game/app/services/store_fixture.h"
#include "tests/game/battle/link/link_test_services.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

// Counts the digits a player would see: a digit sprite that was never made or that is hidden does
// not count, so leading blanks are left out.
std::uint32_t shownDigits(const UIBtlNum& n) {
    std::uint32_t shown = 0;
    for (std::uint32_t i = 0; i < n.digitCount(); ++i) {
        shown += n.digits[i] != nullptr && (n.digits[i]->getFlags() & UIItem::kHidden) == 0 ? 1 : 0;
    }
    return shown;
}

class LinkExpWindowTest : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_app->getLinkDataMgr()->setMaxLinkLevel(7);
        // The services are made before the window and released after it, so that the window never
        // outlives what it asks for input and sound.
        m_services = std::make_unique<ConfirmLinkServices>();
        m_window = std::make_unique<LinkExpWindow>(false);
        (void)m_window->create(&m_app->windowLists[0]);
    }
    void TearDown() override {
        m_window.reset();
        m_services.reset();
        // A test may have set the scene to an object of its own; the application must not keep
        // that pointer while the base fixture takes it down.
        m_app->m_currentScene = nullptr;
        ResultPanelTest::TearDown();
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) {
            m_window->update(1.0f / 60.0f);
        }
    }
    // Runs until the state is reached (at most the frames); true when it was.
    bool runTo(std::uint32_t state, int limit = 600) {
        // The state is tested before each update, so a state already reached costs no frame. A
        // test that wants the next visit to a state has to leave it first.
        for (int k = 0; k < limit && m_window->state != state; ++k) {
            m_window->update(1.0f / 60.0f);
        }
        return m_window->state == state;
    }
    // Confirm pressed in one frame.
    void confirm() {
        // Holds confirm for exactly one update. Left on, it would also answer the next prompt.
        m_services->confirm = true;
        frames(1);
        m_services->confirm = false;
    }
    // Looks the entry up anew on each call, because current moves on to the next pair while the
    // window runs.
    LinkExpEntry& entry() { return m_window->entries[m_window->current]; }

    std::unique_ptr<ConfirmLinkServices> m_services;
    std::unique_ptr<LinkExpWindow> m_window;
};

TEST_F(LinkExpWindowTest, AGainAcrossTwoLevelsCountsToEachThresholdWithAPop) {
    // Level 2 with 250 points and a gain of 400: the count runs to 650, through 300 (level 3) and
    // 600 (level 4).
    ASSERT_EQ(m_window->addEntry(1, 2, 2, 250, 400), 0);
    m_window->state = LinkExpList::kStart;
    frames(1);
    ASSERT_EQ(m_window->state, LinkExpWindow::kCounting);
    // About half a second in. The first stretch covers only the 50 points up to 300, so the level
    // is still 2 and the only sound is the tick.
    frames(31);
    EXPECT_GT(entry().shownExp.current, 250u);
    EXPECT_LT(entry().shownExp.current, 300u) << "the first second counts to level 3's threshold only";
    EXPECT_EQ(entry().level, 2);
    std::vector<int> sounds = m_services->takeSounds();
    EXPECT_FALSE(sounds.empty());
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35754), static_cast<long>(sounds.size())) << "ticks only";
    // 72 frames in all, 1.2 s: the first stretch is over and level 3 has popped, while the count
    // towards 600 is under way.
    frames(40);
    EXPECT_EQ(entry().level, 3);
    sounds = m_services->takeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35753), 1) << "one pop at level 3";
    EXPECT_LE(entry().shownExp.current, 600u);
    frames(60);
    EXPECT_EQ(entry().level, 4);
    frames(90);
    EXPECT_EQ(entry().shownExp.current, 650u);
    EXPECT_EQ(entry().level, 4);
    // Holds only the sounds since the last take, so the pop of level 3 is not counted again.
    sounds = m_services->takeSounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35753), 1) << "one pop at level 4";
    EXPECT_EQ(m_window->levelled, 1);
    ASSERT_NE(m_window->expGauge, nullptr);
    // The gauge starts anew at each level: level 4 begins at 600 and level 5 at 1000, so 650
    // stands at 50 of 400 and lacks 350.
    EXPECT_EQ(m_window->expGauge->currentValue, 50) << "50 of the 400 from level 4 to 5";
    EXPECT_EQ(m_window->expGauge->maxValue, 400);
    EXPECT_EQ(m_window->expNumber->value, 650);
    EXPECT_EQ(m_window->nextNumber->value, 350);
    EXPECT_EQ(m_window->gainNumber->value, 400);

    // With the count finished, confirm goes straight to the message, since the pair has gained a
    // level.
    confirm();
    EXPECT_EQ(m_window->state, LinkExpWindow::kMessage);
    TextWindow* message = LinkExpWindow::messageWindow();
    ASSERT_NE(message, nullptr);
    EXPECT_NE(std::string(message->text).find("reached link level 4!"), std::string::npos) << message->text;
}

TEST_F(LinkExpWindowTest, ConfirmDuringTheCountJumpsToTheFinalFiguresThenShowsTheMessage) {
    ASSERT_EQ(m_window->addEntry(1, 2, 2, 250, 400), 0);
    m_window->state = LinkExpList::kStart;
    frames(10);
    (void)m_services->takeSounds();
    confirm();
    EXPECT_EQ(m_window->state, LinkExpWindow::kCounting) << "the first confirm only finishes the count";
    EXPECT_EQ(entry().shownExp.current, 650u);
    EXPECT_EQ(entry().level, 4);
    const std::vector<int> sounds = m_services->takeSounds();
    // Jumping over 300 and 600 in one frame plays the pop once, not once for each level.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 35753), 1) << "one pop for the two levels";
    frames(60);
    confirm();
    EXPECT_EQ(m_window->state, LinkExpWindow::kMessage);
}

TEST_F(LinkExpWindowTest, AtTheMaximumLevelTheNextNumberShowsDashes) {
    m_app->getLinkDataMgr()->setMaxLinkLevel(3);
    // This pair is at the lowered maximum of 3, so there is no next level to count towards; the
    // second pair, at level 2, is the counterpart.
    ASSERT_EQ(m_window->addEntry(1, 2, 3, 300, 0), 0);
    ASSERT_EQ(m_window->addEntry(3, 4, 2, 120, 0), 0);
    m_window->state = LinkExpList::kStart;
    frames(2);
    EXPECT_EQ(shownDigits(*m_window->nextNumber), 4u) << "every digit a dash";
    frames(60);
    // Neither pair gains anything. Confirm has to leave kCounting in this very frame, or runTo
    // would return at once with the first pair still current.
    confirm();
    ASSERT_TRUE(runTo(LinkExpWindow::kCounting));
    EXPECT_EQ(m_window->current, 1u);
    frames(2);
    // 300 - 120 = 180, which needs three digits; the fourth is hidden rather than shown as a dash.
    EXPECT_EQ(m_window->nextNumber->value, 180);
    EXPECT_EQ(shownDigits(*m_window->nextNumber), 3u) << "a pair below the maximum shows what it lacks";
}

TEST_F(LinkExpWindowTest, ANewLinkShowsItsMessageButNoAbilityPanels) {
    for (const bool newLink : {true, false}) {
        SCOPED_TRACE(newLink ? "new link" : "known pair");
        // One window serves both rounds. newLinks is emptied by its own call, so that the pair of
        // the first round can't mark the second as a new link.
        m_window->reset();
        (void)m_window->newLinks.reset();
        if (newLink) {
            LinkExpEntry pair;
            // Given as 2-1 while the entry is 1-2: a new link must be recognised in either order.
            pair.charA = 2;
            pair.charB = 1;
            ASSERT_EQ(m_window->newLinks.pushBack(pair), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // 50 + 60 = 110 brings the pair from level 1 to 2, so both rounds have a level to announce
        // and differ only in the new link.
        ASSERT_EQ(m_window->addEntry(1, 2, 1, 50, 60), 0);
        m_window->state = LinkExpList::kStart;
        frames(1);
        confirm();
        frames(60);
        confirm();
        ASSERT_EQ(m_window->state, LinkExpWindow::kMessage);
        frames(60);
        (void)m_services->takeSounds();
        confirm();
        // Both rounds play the confirm sound 35009; 35756 is added only when the ability panels
        // open.
        const std::vector<int> expected = newLink ? std::vector<int>{35009} : std::vector<int>{35009, 35756};
        EXPECT_EQ(m_services->takeSounds(), expected) << "the panels open with their own sound";
        if (newLink) {
            EXPECT_EQ(m_window->state, LinkExpWindow::kNext);
            EXPECT_FLOAT_EQ(m_window->abilityWindowA->getWorldTargetAlpha(false), 0.0f);
            ASSERT_TRUE(runTo(LinkExpList::kFinished));
        } else {
            ASSERT_EQ(m_window->state, LinkExpWindow::kAbilities);
            EXPECT_EQ(m_window->abilityWindowA->charId, 1);
            EXPECT_EQ(m_window->abilityWindowB->charId, 2);
            EXPECT_EQ(m_window->abilityWindowA->toLevel, 2);
            frames(20);
            EXPECT_GT(m_window->abilityWindowB->getWorldAlpha(false), 0.9f);
            // Comes too early, after 20 frames, and must be ignored; the one after 30 more frames
            // is accepted.
            confirm();
            EXPECT_EQ(m_window->state, LinkExpWindow::kAbilities) << "the panels take confirm after 2 s of showing";
            frames(30);
            confirm();
            EXPECT_EQ(m_window->state, LinkExpWindow::kNext);
            ASSERT_TRUE(runTo(LinkExpList::kFinished));
        }
    }
}

TEST_F(LinkExpWindowTest, InsideANormalBattleTheFiguresAreFinalAtOnce) {
    FieldMap field(0, m_app.get());
    // The window finishes the figures at once only with a battle running in the current scene and
    // the services not reporting vardan. The two cases differ in that last condition alone.
    field.setBattleRunning(true);
    m_app->m_currentScene = &field;
    struct Case {
        bool vardan;
        bool finalAtOnce;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.vardan ? "giant robots" : "normal battle");
        m_services->vardan = c.vardan;
        m_window->reset();
        ASSERT_EQ(m_window->addEntry(1, 2, 2, 250, 400), 0);
        m_window->state = LinkExpList::kStart;
        frames(1);
        // Compares two truths, so the giant-robot case also fails if the figures are already final
        // after one frame.
        EXPECT_EQ(entry().shownExp.current == 650u, c.finalAtOnce);
        EXPECT_EQ(entry().level == 4, c.finalAtOnce);
    }
    // The field is local to this test and is gone before TearDown runs, so the window and the
    // scene pointer must let go of it here.
    m_window.reset();
    m_app->m_currentScene = nullptr;
}

TEST_F(LinkExpWindowTest, AnEmptyListFinishesAtOnce) {
    // No entry was added, so the first update has nothing to show and passes directly to the
    // finished state.
    m_window->state = LinkExpList::kStart;
    frames(1);
    EXPECT_EQ(m_window->state, LinkExpList::kFinished);
    EXPECT_TRUE(m_window->isIdle());
}

TEST_F(LinkExpWindowTest, ReachingTheTopLevelUnlocksTheAchievement) {
    GameAppTest::StoreFixture store;
    // 1400 + 1200 = 2600 is enough for level 7, the top one.
    ASSERT_EQ(m_window->addEntry(1, 2, 6, 1400, 1200), 0);
    m_window->state = LinkExpList::kStart;
    frames(1);
    // The window has started but the count has not reached level 7: the achievement belongs to
    // reaching it, not to opening the window with a gain that will.
    EXPECT_FALSE(m_app->isTrophyReported(LinkExpWindow::kTopLevelTrophy));
    confirm();
    EXPECT_EQ(entry().level, 7);
    EXPECT_TRUE(m_app->isTrophyReported(LinkExpWindow::kTopLevelTrophy));
    ASSERT_NE(m_window->expGauge, nullptr);
    EXPECT_EQ(m_window->expGauge->currentValue, m_window->expGauge->maxValue) << "full at the top level";
}

// The link data's pending experience through the installed window: only
// pairs that rose are listed, and the window starts.
TEST_F(LinkExpWindowTest, TheLinkDataShowTheirPendingExperienceInTheInstalledWindow) {
    // Registers the maker through which the link data create their window. It outlives this test,
    // so the last line has to remove it again.
    installLinkExpWindow();
    LinkDataMgr& data = *m_app->getLinkDataMgr();
    // Both gains are only pending. 150 lifts 1-2 to level 2, while 20 leaves 3-4 at level 1 and so
    // off the list.
    data.addLinkExp(1, 2, 150, false, false, 0);
    data.addLinkExp(3, 4, 20, false, false, 0);
    data.showExpWindow(true);
    LinkExpList* shown = data.getExpWindow();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(dynamic_cast<LinkExpWindow*>(shown), nullptr);
    ASSERT_EQ(shown->entries.count(), 1u) << "3-4 stayed at level 1";
    EXPECT_EQ(shown->entries[0].charA, 1);
    EXPECT_EQ(shown->entries[0].gain, 150u);
    EXPECT_EQ(shown->state, LinkExpList::kStart);
    EXPECT_FALSE(data.isExpWindowIdle());
    // Booking the pending experience also makes the window idle, although its pair has not been
    // shown to the end.
    data.commitPendingExp();
    EXPECT_TRUE(data.isExpWindowIdle());
    setLinkExpWindowMaker(nullptr);
}

}  // namespace
