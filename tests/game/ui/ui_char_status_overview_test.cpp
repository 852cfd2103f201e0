// The two-page character sheet: a missing character's sheet, the flips and
// their restart, the bars' thinnest and fullest fills, the pages' own
// contents, the slide in and out, and the runs of the board's lines.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/ui/ui_char_status.h"
#include "game/ui/ui_char_status_overview.h"
#include "game/ui/ui_num.h"
#include "tests/game/ui/panel_test_support.h"

namespace {

class OverviewTest : public PanelTest::PanelTest {
protected:
    void SetUp() override {
        PanelTest::PanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_panel.reset(UIItem_CharStatusOverview::create(nullptr));
        m_panel->colorTo(1, 1, 1, 1, 0.0f, 0);
    }
    void TearDown() override {
        m_panel.reset();
        PanelTest::PanelTest::TearDown();
    }
    void step(float seconds = 1.0f / 60.0f) { ASSERT_TRUE(m_panel->update(seconds)); }
    std::unique_ptr<UIItem_CharStatusOverview> m_panel;
};

TEST_F(OverviewTest, WithoutACharacterTheSheetShowsLevelOneAndRingsWithoutNumber) {
    m_panel->charId = 3;
    m_app->getCharacterStatus(3)->level = 12;
    m_panel->needsRefresh = 1;
    step();
    EXPECT_EQ(m_panel->status.level, 12);
    EXPECT_EQ(m_panel->rings[0]->value, 12);
    m_panel->charId = UIItem_CharStatusOverview::kNoCharacter;
    m_panel->needsRefresh = 1;
    step();
    EXPECT_EQ(m_panel->needsRefresh, 0);
    EXPECT_EQ(m_panel->status.level, 1);
    EXPECT_EQ(m_panel->rings[0]->value, -1);
    EXPECT_EQ(m_panel->rings[1]->value, -1);
}

TEST_F(OverviewTest, TwoFlipsEndOnTheFirstPageAndTheSecondRestartsTheSlide) {
    m_panel->setHidden(false, true);
    m_panel->nextPage();
    EXPECT_EQ(m_panel->currentPage, 1);
    EXPECT_EQ(m_panel->previous, 0);
    step(0.1f);
    EXPECT_GT(m_panel->flipProgress.current, 0.0f);
    // Half-way the incoming page still stands to one side.
    EXPECT_GT(m_panel->pagePlaceX(1), 52.0f);
    m_panel->nextPage();
    EXPECT_EQ(m_panel->currentPage, 0);
    EXPECT_FLOAT_EQ(m_panel->flipProgress.current, 0.0f) << "restarted";
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(0), 52.0f + 128.0f);
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(1), 52.0f);
    step(0.3f);
    EXPECT_FLOAT_EQ(m_panel->pagePlaceX(0), 52.0f);
    EXPECT_FLOAT_EQ(m_panel->pages[0]->getWorldAlpha(true), 1.0f);
    EXPECT_FLOAT_EQ(m_panel->pages[1]->getWorldAlpha(true), 0.0f);
    m_panel->previousPage();
    EXPECT_EQ(m_panel->currentPage, 1);
    EXPECT_FLOAT_EQ(m_panel->flipDirection, -1.0f);
}

TEST_F(OverviewTest, BarsFillAtLeastASliverAndAtMostTheirWidth) {
    const struct {
        std::int32_t value, maximum;
        float width;
    } cases[] = {{1, 1000, 2.0f},  {500, 1000, 72.5f}, {3000, 1000, 145.0f}, {0, 1000, 0.0f},
                 {10, 0, 0.0f},    {-5, 1000, 0.0f},   {500, -1000, 0.0f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(UIItem_CharStatusOverview::barFill(c.value, c.maximum), c.width) << c.value << "/" << c.maximum;
    }
    // The CP bar's quads: a sliver of 0.001 is 2 units and 2 texels.
    m_panel->setHidden(false, true);
    step();
    m_recorder.calls.clear();
    m_panel->drawBar(0.001f, false, nullptr, {0, 0, 152, 16}, {100, 50, 145, 16}, {564, 496, 709, 512}, nullptr);
    const std::vector<UIDraw::Call> quads = calls(UIDraw::Call::kTextureRect);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].right - quads[0].left, 2.0f);
    EXPECT_FLOAT_EQ((quads[0].u1 - quads[0].u0) * 2048.0f, 2.0f);
}

TEST_F(OverviewTest, TheSecondPageNeverDrawsTheParameterNumbers) {
    m_panel->charId = 3;
    m_app->getCharacterStatus(3)->str = 345;
    m_panel->needsRefresh = 1;
    m_panel->setHidden(false, true);
    step();
    ASSERT_NE(m_panel->pageNumbers[0], nullptr);
    const auto drawnNumbers = [this] {
        std::uint32_t n = 0;
        for (const UIDraw::Call& call : m_recorder.calls) {
            for (UIItem_Num* number : m_panel->pageNumbers) {
                n += call.sprite != nullptr && number->getSprite() == call.sprite ? 1u : 0u;
            }
        }
        return n;
    };
    m_recorder.calls.clear();
    m_panel->render();
    EXPECT_EQ(drawnNumbers(), 12u);
    m_panel->nextPage();
    step(0.5f);
    m_recorder.calls.clear();
    m_panel->render();
    EXPECT_EQ(drawnNumbers(), 0u);
}

TEST_F(OverviewTest, ShowingSlidesInAndAnUnchangedCallOnlySnapsWhenImmediate) {
    step();
    EXPECT_EQ(m_panel->hidden, 1);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldAlpha(true), 0.0f);
    m_panel->setHidden(false, false);
    step(0.1f);
    const float halfway = m_panel->root->getWorldPosition(true, true).getX();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 128.0f);
    // Already shown: no new slide; immediate: at the end at once.
    m_panel->setHidden(false, false);
    step(0.0f);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldPosition(true, true).getX(), halfway);
    m_panel->setHidden(false, true);
    step(0.0f);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldPosition(true, true).getX(), 0.0f);
    EXPECT_FLOAT_EQ(m_panel->root->getWorldAlpha(true), 1.0f);
}

TEST_F(OverviewTest, LineRunsStartAtTheThirdSlotAndJoinSlotsOfOneLine) {
    const std::uint8_t lines[9] = {0, 0, 1, 1, 1, 2, 3, 3, 4};
    std::uint8_t starts[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    std::uint8_t joins[9] = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    markLineRuns(starts, joins, lines);
    const std::uint8_t wantStarts[9] = {0, 0, 1, 0, 0, 1, 1, 0, 1};
    const std::uint8_t wantJoins[9] = {0, 0, 1, 1, 0, 0, 1, 0, 0};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(starts[k], wantStarts[k]) << k;
        EXPECT_EQ(joins[k], wantJoins[k]) << k;
    }
}

}  // namespace
