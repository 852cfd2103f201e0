// The victory screen's link experience on the result panels' rows: the
// sounds of a pair that levels and of one that does not, the other
// members' row alone settling at once, the states passing undrawn before
// the story opens links, and a pair at the top level with a full gauge.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/battle_char_work.h"
#include "game/battle/link/battle_result_link_exp.h"
#include "game/battle/link/link_data_mgr.h"
#include "game/field/char_work.h"
#include "game/ui/ui_gauge.h"
#include "tests/game/battle/link_fixture.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

// Steps the link experience panel a frame at a time through its numbered states and checks the
// sounds, levels and gauges along the way. Entering goes from 1 through 2 to rest at 3; a test
// then sets 4 to start the count, which ends at 6, with 5 as a pause after a level gained; 7 leads
// out through 8 to 0. Pairs are set before the panel is shown, from two fighters the fixture owns,
// and levels come from a table of its own swapped in for the test.
class LinkExpPanel : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_abilities = std::make_unique<BattleTest::LinkAbilityTableSwap>(*m_app);
        // Levels 2-7 from 100, 200, ... 600 points.
        for (std::uint8_t level = 1; level <= 7; ++level) {
            // The thresholds are totals, not steps: level 1 starts at 0, level 3 at 200 and level
            // 7 at 600.
            LinkAbilityTable::KeyValue row;
            row.key = level;
            row.value = 100 * (level - 1);
            row.used = true;
            ASSERT_EQ(m_abilities->table.m_levelExp.pushBack(row), Zizuz::ZE_RESULT_NO_ERROR);
        }
        // The highest level matches the last row of the table, so level 7 has no threshold after
        // it.
        m_app->getLinkDataMgr()->setMaxLinkLevel(7);
        m_app->setFlag(BattleResultLinkExp::kLinksOpenFlag);
        for (std::uint16_t id : {1, 2}) {
            m_models.push_back(std::make_unique<CharWork>(id));
            m_fighters.push_back(std::make_unique<BattleCharWork>(nullptr));
            // The fighter keeps a plain pointer to the model itself, which stays put when the
            // vector of owners grows.
            m_fighters.back()->chara = m_models.back().get();
        }
        m_panel = std::make_unique<BattleResultLinkExp>(m_table.get(), nullptr);
    }
    // Taken down against the order of use: the panel's rows were given fighters, and the fighters
    // point at models. The swapped table goes before the application it was put into.
    void TearDown() override {
        m_panel.reset();
        m_fighters.clear();
        m_models.clear();
        m_abilities.reset();
        ResultPanelTest::TearDown();
    }
    void showPanel() {
        m_panel->state = 1;
        // The limit of 30 frames makes a panel that never reaches state 3 fail the assertion below
        // instead of looping for ever. That assertion leaves only this helper, so the calling test
        // would still run on.
        for (int n = 0; n < 30 && m_panel->state != 3; ++n) {
            step(*m_panel, 1);
        }
        ASSERT_EQ(m_panel->state, 3u);
    }
    BattleCharWork* fighter(std::uint32_t n) { return m_fighters[n].get(); }

    std::unique_ptr<BattleTest::LinkAbilityTableSwap> m_abilities;
    std::vector<std::unique_ptr<CharWork>> m_models;
    std::vector<std::unique_ptr<BattleCharWork>> m_fighters;
    std::unique_ptr<BattleResultLinkExp> m_panel;
};

TEST_F(LinkExpPanel, APairThatLevelsChimesPausesAndSettles) {
    // Level 2 with 150 points and 80 to gain: 150 + 80 = 230, which lies between 200 and 300 and
    // so gives level 3.
    m_panel->pairRowA->setPair(fighter(0), fighter(1), 2, 150, 80);
    showPanel();
    (void)takeSounds();
    m_panel->state = 4;
    step(*m_panel, 1);
    EXPECT_EQ(m_panel->pairRowA->exp, 230) << "straight to the target";
    EXPECT_EQ(m_panel->pairRowA->level, 3);
    EXPECT_EQ(m_panel->state, 5u);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35753}));
    // Counting is already done, but the level gained holds the panel in state 5 for this frame. It
    // goes back to 4 and only then settles, which is why the second sound comes on the third
    // frame.
    step(*m_panel, 1);
    EXPECT_EQ(m_panel->state, 4u) << "the pause of one frame";
    EXPECT_TRUE(takeSounds().empty());
    step(*m_panel, 1);
    EXPECT_EQ(m_panel->state, 6u);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35754}));
}

TEST_F(LinkExpPanel, APairThatDoesNotLevelTicksTwice) {
    // 110 + 20 = 130 stays below the 200 of level 3, so there is no pause in state 5 and the same
    // sound plays on both frames.
    m_panel->pairRowA->setPair(fighter(0), fighter(1), 2, 110, 20);
    showPanel();
    (void)takeSounds();
    m_panel->state = 4;
    step(*m_panel, 1);
    EXPECT_EQ(m_panel->state, 4u);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35754})) << "the rows jump";
    step(*m_panel, 1);
    EXPECT_EQ(m_panel->state, 6u);
    EXPECT_EQ(takeSounds(), (std::vector<int>{35754})) << "and the panel settles";
    EXPECT_EQ(m_panel->pairRowA->level, 2);
    ASSERT_NE(m_panel->pairRowA->expGauge, nullptr);
    // The gauge counts from the start of the current level: 130 - 100 = 30, out of 200 - 100 =
    // 100.
    EXPECT_EQ(m_panel->pairRowA->expGauge->currentValue, 30) << "30 of the 100 towards level 3";
    EXPECT_EQ(m_panel->pairRowA->expGauge->maxValue, 100);
}

TEST_F(LinkExpPanel, TheOtherMembersAloneSettleAtOnce) {
    // No pair was set, so the pair's row is hidden and there is nothing to count; state 4 goes to
    // 6 in one frame instead of two.
    showPanel();
    EXPECT_NE(m_panel->pairRowA->getFlags() & UIItem::kHidden, 0u);
    EXPECT_EQ(m_panel->allRow->getFlags() & UIItem::kHidden, 0u);
    m_panel->state = 4;
    step(*m_panel, 1);
    EXPECT_EQ(m_panel->state, 6u);
}

TEST_F(LinkExpPanel, BeforeLinksOpenTheStatesPassUndrawn) {
    // The flag is cleared after the panel was built, so the panel has to look at it while it is
    // stepped.
    m_app->resetFlag(BattleResultLinkExp::kLinksOpenFlag);
    m_panel->pairRowA->setPair(fighter(0), fighter(1), 2, 150, 80);
    std::vector<std::uint32_t> seen;
    for (const std::uint32_t start : {1u, 4u, 7u}) {
        m_panel->state = start;
        // Each start runs until it rests at 3 or 6 or ends at 0. From 1 that gives 2 and 3, from 4
        // just 6, and from 7 it gives 8 and 0, which together make the list expected below.
        for (int n = 0; n < 3 && m_panel->state != 3 && m_panel->state != 6 && (n == 0 || m_panel->state != 0);
             ++n) {
            step(*m_panel, 1);
            seen.push_back(m_panel->state);
        }
    }
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{2, 3, 6, 8, 0}));
    EXPECT_EQ(m_panel->pairRowA->exp, 150) << "nothing counted";
    EXPECT_FLOAT_EQ(m_panel->getWorldAlpha(false), 0.0f) << "no fade";
}

TEST_F(LinkExpPanel, APairAtTheTopLevelHasAFullGauge) {
    m_panel->pairRowB->setPair(fighter(0), fighter(1), 7, 650, 0);
    showPanel();
    step(*m_panel, 1);
    ASSERT_NE(m_panel->pairRowB->expGauge, nullptr);
    // With no next level there is no span to divide by, so the gauge is set to 1 of 1 instead of
    // being worked out from the 650 points.
    EXPECT_EQ(m_panel->pairRowB->expGauge->currentValue, 1);
    EXPECT_EQ(m_panel->pairRowB->expGauge->maxValue, 1);
}

}  // namespace
