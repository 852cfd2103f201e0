// The tactical-bonus record and its panels: the award test of each kind
// against its row, the list of awarded kinds and the AP-condition banners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/app/kx3_app.h"
#include "game/battle/result/battle_result_manager.h"
#include "game/battle/result/battle_result_tactical_bonus.h"
#include "game/battle/result/ui_btl_result_get_tactical_point.h"
#include "game/battle/result/ui_btl_result_tactical_bonus.h"
#include "game/ui/ui_text.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/game/battle/result/result_panel_fixture.h"

namespace {

using N = std::int64_t;

// Tests the tactical-bonus record on its own through m_bonus and again through a
// BattleResultManager, which has a separate record of its own. Events raise a kind's progress, and
// an event counted with the second argument true also tries an award, judged against the kind's
// table row. An award raises the award count and the total, clears the progress and starts a
// banner. The list and the banners move on only when the record is stepped, so those tests set a
// state or trigger a banner, step, and then look at the result.
class TacticalBonusPanel : public ResultTest::ResultPanelTest {
protected:
    // Every kind: threshold 3, at most 2 awards, 0.5 points; kind 21 names
    // the AP condition.
    std::vector<TblTool::Row> battleRows() const override {
        std::vector<TblTool::Row> rows;
        // Kinds 0 to 19 get equal rows, so a difference between them in the tests comes from the
        // code's rule for the kind. Kind 20 is left without a row on purpose of the refusal case
        // below.
        for (N kind = 0; kind < 20; ++kind) {
            rows.push_back(TblTool::schemaRow("TacticalBonus", {{"id", kind},
                                                                {"name", "Bonus " + std::to_string(kind)},
                                                                {"bonus", 0.5},
                                                                {"bonusA", N{3}},
                                                                {"bonusB", N{2}}}));
        }
        // This row carries only a name, which the condition banners show as their text.
        rows.push_back(TblTool::schemaRow("TacticalBonus", {{"id", N{21}}, {"name", std::string("AP condition")}}));
        return rows;
    }
    void SetUp() override {
        ResultPanelTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it is checked here
        // before m_table is used.
        ASSERT_FALSE(HasFatalFailure());
        m_bonus.buildPanels(m_table.get(), nullptr);
    }
    // Passing false raises the progress without trying an award, so a test can go past the
    // threshold and award later.
    void count(std::uint32_t kind, int times) {
        for (int n = 0; n < times; ++n) {
            m_bonus.countEvent(kind, false);
        }
    }
    BattleResultTacticalBonus m_bonus;
};

TEST_F(TacticalBonusPanel, EachKindIsTestedAgainstItsRow) {
    const struct {
        std::uint32_t kind;
        int progress;
        bool award;
    } cases[] = {
        {0, 2, false}, {0, 3, true},  {0, 9, true},  {19, 2, false}, {12, 3, true},  // at least the threshold
        {6, 0, true},  {6, 3, true},  {6, 4, false}, {9, 3, true},   {9, 5, false},  // at most the threshold
        {3, 0, true},  {10, 9, true}, {18, 0, true}, {17, 1, true},                  // no progress test
        {20, 9, false},
    };
    // The record is shared by the cases, so each starts with a reset. With a threshold of 3, kind
    // 0 is refused at 2 and granted at 3, while kind 6 is granted at 3 and refused at 4. Kind 20
    // has no row and is refused even at 9.
    for (const auto& c : cases) {
        m_bonus.reset();
        count(c.kind, c.progress);
        EXPECT_EQ(m_bonus.canAward(c.kind), c.award) << "kind " << c.kind << " progress " << c.progress;
    }
    m_bonus.reset();
    count(3, 0);
    // Kind 3 has no progress test, so each of these tries awards at once and the second reaches
    // the row's maximum of 2.
    m_bonus.countEvent(3, true);
    m_bonus.countEvent(3, true);
    EXPECT_FALSE(m_bonus.canAward(3)) << "the row's maximum of awards reached";
    EXPECT_EQ(m_bonus.getAwardCount(3), 2);
    EXPECT_EQ(m_bonus.getAwardCount(20), 0);
}

TEST_F(TacticalBonusPanel, ProgressStopsAt255AndClears) {
    // 300 events must stop at 255; a byte that wrapped round would read 44.
    count(4, 300);
    EXPECT_EQ(m_bonus.getProgress(4), 255);
    m_bonus.clearProgress(4);
    EXPECT_EQ(m_bonus.getProgress(4), 0);
    // Kind 25 has no row here, and clearing and reading it must still work and give 0.
    m_bonus.clearProgress(25);
    EXPECT_EQ(m_bonus.getProgress(25), 0);
    m_bonus.bonusTotal = 4.5f;
    m_bonus.reset();
    // The total starts from 1.0 rather than 0, so each award adds to a base of one.
    EXPECT_FLOAT_EQ(m_bonus.bonusTotal, 1.0f);
}

TEST_F(TacticalBonusPanel, TheListShowsTheAwardedKindsInOrder48Apart) {
    // Two events here and a third with the award try below bring kind 12 to its threshold of 3,
    // giving it one award.
    count(12, 2);
    m_bonus.countEvent(12, true);
    m_bonus.countEvent(3, true);
    m_bonus.countEvent(3, true);
    // Kind 7 has progress but no award, so its line must stay hidden.
    m_bonus.countEvent(7, false);
    m_bonus.state = BattleResultTacticalBonus::kOpen;
    step(m_bonus, 1);
    EXPECT_EQ(m_bonus.state, BattleResultTacticalBonus::kFadingIn);
    std::vector<int> shown;
    for (std::uint32_t kind = 0; kind < 20; ++kind) {
        if (!isUIItemHidden(m_bonus.lines[kind])) {
            shown.push_back(static_cast<int>(kind));
        }
    }
    // Kind 12 was awarded first yet comes second: the list goes by kind, not by the time of the
    // award.
    EXPECT_EQ(shown, (std::vector<int>{3, 12}));
    EXPECT_FLOAT_EQ(m_bonus.lines[3]->getPosition().getY(), 72.0f) << "the first under the frame";
    // Only shown lines take up a place. Kind 12 is the second one shown, so it lies at 72 + 48 =
    // 120 however many hidden kinds come before it.
    EXPECT_FLOAT_EQ(m_bonus.lines[12]->getPosition().getY(), 72.0f + 48.0f);
    EXPECT_FLOAT_EQ(m_bonus.lines[3]->getPosition().getX(), 0.28f * 860.0f);
    // The text gives the row's points and the number of awards, not their product.
    EXPECT_STREQ(m_bonus.lines[3]->valueText->getText(), "+0.5 * 2");
    EXPECT_STREQ(m_bonus.lines[12]->valueText->getText(), "+0.5 * 1");
    step(m_bonus, 10);
    EXPECT_EQ(m_bonus.state, BattleResultTacticalBonus::kShown);
    // This state skips the fade, so a single step must already bring the alpha to 0.
    m_bonus.state = BattleResultTacticalBonus::kHideNow;
    step(m_bonus, 1);
    EXPECT_EQ(m_bonus.state, BattleResultTacticalBonus::kHiddenState);
    EXPECT_FLOAT_EQ(m_bonus.getWorldAlpha(true), 0.0f) << "at once";
}

TEST_F(TacticalBonusPanel, AFourthConditionBannerTakesTheOneClosestToFadingOut) {
    for (int n = 0; n < 3; ++n) {
        m_bonus.showApConditionCleared();
        // The waits are 5, 11 and 17 frames, so the banners have run for 33, 28 and 17 frames when
        // the loop ends. They must still be busy then, or the fourth would simply take an idle
        // one.
        step(m_bonus, 5 + 6 * n);
    }
    std::vector<float> timers;
    for (UIBtlResult_GetTacticalPoint* banner : m_bonus.conditionBanners) {
        EXPECT_NE(banner->state, UIBtlResult_GetTacticalPoint::kIdle);
        timers.push_back(banner->timer);
    }
    // The first has held longest: its timer is the smallest.
    ASSERT_LT(timers[0], timers[1]);
    ASSERT_LT(timers[1], timers[2]);
    m_bonus.showApConditionCleared();
    EXPECT_FLOAT_EQ(m_bonus.conditionBanners[0]->timer, UIBtlResult_GetTacticalPoint::kHoldTime) << "reused";
    EXPECT_FLOAT_EQ(m_bonus.conditionBanners[0]->getPositionValue().target.getX(), 1920.0f - 360.0f);
    // The banners are stacked by index, 56 * 0.85 = 47.6 apart from y 100, so the third is at
    // 195.2.
    EXPECT_FLOAT_EQ(m_bonus.conditionBanners[2]->getPositionValue().target.getY(), 56.0f * 0.85f * 2 + 100.0f);
    EXPECT_STREQ(m_bonus.conditionBanners[0]->text->getText(), "AP condition");
    step(m_bonus, 60);
    for (UIBtlResult_GetTacticalPoint* banner : m_bonus.conditionBanners) {
        EXPECT_EQ(banner->state, UIBtlResult_GetTacticalPoint::kIdle) << "each fades out after its hold";
    }
}

TEST_F(TacticalBonusPanel, TheManagerShowsTheApConditionOnce) {
    BattleResultManager results(m_table.get(), nullptr);
    // The sink is in place before the first call so that the log line written on success is
    // caught.
    ZizuzTest::RecordingSink log;
    results.showApConditionCleared(2);
    EXPECT_FALSE(m_app->checkFlag(1032)) << "only value 1";
    results.showApConditionCleared(1);
    EXPECT_TRUE(m_app->checkFlag(1032));
    EXPECT_TRUE(log.contains(0, "ＡＰ獲得条件クリア\n"));
    EXPECT_EQ(results.tacticalBonusPanel->conditionBanners[0]->state, UIBtlResult_GetTacticalPoint::kSlidingIn);
    results.showApConditionCleared(1);
    // The first banner is still sliding in, so a second showing would have taken banner 1; its
    // idle state proves that none was started.
    EXPECT_EQ(results.tacticalBonusPanel->conditionBanners[1]->state, UIBtlResult_GetTacticalPoint::kIdle)
        << "the flag stops a second banner";
}

// An award takes the kind's progress back to 0 and adds its bonus to the
// total; a count with tryAward awards only what the row allows.
TEST_F(TacticalBonusPanel, AwardingGoesByTheRowThroughTheManager) {
    BattleResultManager results(m_table.get(), nullptr);
    BattleResultTacticalBonus& bonus = *results.tacticalBonusPanel;
    const TacticalBonus* row = m_table->findTactical(0);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(results.getTacticalPoint(0)) << "kind 0 has not reached its threshold";
    bonus.countEvent(0, true);
    bonus.countEvent(0, true);
    EXPECT_EQ(bonus.getAwardCount(0), 0) << "below the threshold: tried, not awarded";
    bonus.countEvent(0, true);
    EXPECT_EQ(bonus.getAwardCount(0), 1);
    EXPECT_EQ(bonus.getProgress(0), 0) << "the award starts the count again";
    EXPECT_FLOAT_EQ(bonus.bonusTotal, 1.0f + row->bonus);
    EXPECT_EQ(bonus.awardBanners[0]->state, UIBtlResult_GetTacticalPoint::kSlidingIn);
    EXPECT_FALSE(results.getTacticalPoint(0)) << "its progress is 0 again";
    // The progress is brought to 3 without a try, so that the award can only come from
    // getTacticalPoint itself.
    for (int n = 0; n < 3; ++n) {
        bonus.countEvent(0, false);
    }
    EXPECT_TRUE(results.getTacticalPoint(0));
    EXPECT_EQ(bonus.awardBanners[1]->state, UIBtlResult_GetTacticalPoint::kSlidingIn) << "the next free banner";
    // The threshold is met again, which leaves the maximum of two awards as the only ground for
    // refusal.
    for (int n = 0; n < 3; ++n) {
        bonus.countEvent(0, false);
    }
    EXPECT_FALSE(results.getTacticalPoint(0)) << "two awards at most";
    EXPECT_EQ(bonus.getAwardCount(0), 2);
    // With 0.5 points a row, two awards give 1.0 + 2 * 0.5 = 2.0.
    EXPECT_FLOAT_EQ(bonus.bonusTotal, 1.0f + 2.0f * row->bonus);
}

TEST_F(TacticalBonusPanel, TheTotalStopsAtNinePointNine) {
    // One award of 0.5 would give 10.3, which must be held to 9.9.
    m_bonus.bonusTotal = 9.8f;
    count(3, 0);
    m_bonus.countEvent(3, true);
    EXPECT_FLOAT_EQ(m_bonus.bonusTotal, 9.9f);
}

}  // namespace
