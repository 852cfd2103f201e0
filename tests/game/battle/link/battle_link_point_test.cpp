// The link point on layout rows of the test's own: nothing without story
// flag 1025, the tiers the gauge's pieces take, the red burst of spent
// points, the covers over the pieces past the maximum, the digit's cell and
// a maximum past the eight pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/link/battle_link_point.h"
#include "game/battle/link/ui_btl_circle_splits_gauge.h"
#include "game/ui/ui_draw.h"
#include "tests/game/battle/at_bar_fixture.h"

namespace {

using N = std::int64_t;

// Drives a link point built from four layout rows with frames of a sixtieth of a second, then
// reads back its state, the colours, alphas and scales of its pieces, and the draw calls a
// recorder catches. The helper below names a row's values layout0, layout1 and so on in the order
// given. Tests set the maximum and the points first and run frames afterwards, since the changes
// they look for appear over updates. Where a fade has a length, the run goes slightly past it, so
// that the end value is checked and not a step on the way.
TblTool::Row layout(std::int32_t id, std::vector<N> values) {
    TblTool::NamedValues named = {{"id", N{id}}};
    for (std::size_t n = 0; n < values.size(); ++n) {
        named.push_back({"layout" + std::to_string(n), values[n]});
    }
    return TblTool::schemaRow("BattleUIData", named);
}

class LinkPoint : public BattleTest::AtBarFixture {
protected:
    // Digit cells 24 x 32 from (0, 400); the base at (1700, 900); the
    // gauge's cells 40 x 40 from (0, 300).
    void writeTables() override {
        writeRows("t_btlsys", {
                                  layout(10303, {0, 0, 0, 0, 0, 0, 0, 0, 60, 60, 0}),
                                  layout(10304, {0, 0, 120, 120, 0, 0, 120, 120, 1700, 900, 0}),
                                  layout(10306, {0, 0, 40, 40, 0, 300, 40, 340, 60, 60, 0}),
                                  layout(10334, {0, 0, 24, 32, 0, 400, 24, 432, 0, 0, 0}),
                              });
    }
    // The base fixture runs first because it supplies the application, table and interface used
    // here. The story flag and the maximum of five in work value 120 are in place before the link
    // point is built. The gauge and digit are asserted because the tests dereference them
    // unchecked.
    void SetUp() override {
        AtBarFixture::SetUp();
        m_app.setFlag(BattleLinkPoint::kShownFlag);
        m_app.setWork(120, 5);
        m_point = std::make_unique<BattleLinkPoint>(m_table.get(), &m_ui);
        ASSERT_NE(m_point->gauge, nullptr);
        ASSERT_NE(m_point->bpNumber, nullptr);
    }
    // The link point was given raw pointers to the fixture's table and interface, so it goes
    // before the base fixture tears down.
    void TearDown() override {
        m_point.reset();
        AtBarFixture::TearDown();
    }
    // Steps until the summed time reaches the limit, so a fraction of a frame is rounded up to a
    // whole one; 0.25 s takes at least 15 updates.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
            (void)m_point->update(1.0f / 60.0f);
        }
    }
    void setBp(std::uint32_t bp) { m_point->setBravePoints(BattleLinkPoint::kPartyGauge, bp); }
    UIBtlCircleSplitsGauge& gauge() { return *m_point->gauge; }
    // Counts the texture calls of one render of the gauge. Lit pieces do not add to it: two lit
    // out of a maximum of five still gives three. The recorder is a local, so it is unhooked
    // before the function returns.
    std::uint32_t coversDrawn() {
        UIDraw::Recorder recorder;
        UIDraw::setRecorder(&recorder);
        gauge().render();
        UIDraw::setRecorder(nullptr);
        return static_cast<std::uint32_t>(recorder.ofKind(UIDraw::Call::kTexture).size());
    }

    std::unique_ptr<BattleLinkPoint> m_point;
};

TEST_F(LinkPoint, WithoutItsStoryFlagNothingChangesOrIsDrawn) {
    m_app.resetFlag(BattleLinkPoint::kShownFlag);
    // Points and maximum are both set with the flag clear, so neither call may reach the gauge,
    // even after half a second of updates.
    setBp(3);
    m_point->refreshMaxBravePoints();
    run(0.5f);
    EXPECT_EQ(m_point->shownBp, 0);
    EXPECT_EQ(gauge().litCount, 0u);
    EXPECT_EQ(m_point->state, 1u) << "the state waits";
    UIDraw::Recorder recorder;
    UIDraw::setRecorder(&recorder);
    m_point->render();
    UIDraw::setRecorder(nullptr);
    EXPECT_TRUE(recorder.calls.empty());
}

TEST_F(LinkPoint, PiecesTakeTheTierOfThePointsAndBurstRedWhenSpent) {
    m_point->refreshMaxBravePoints();
    setBp(1);
    run(0.5f);
    EXPECT_EQ(gauge().litCount, 1u);
    EXPECT_NEAR(gauge().pieces[0]->getWorldColor(false).getX(), 0.812f, 1e-3f) << "green";
    setBp(2);
    run(0.1f);
    // The blue part falls to yellow's 0.49, so a value still above it at 0.1 s shows a gradual
    // change. The next 0.2 s bring the total to 0.3 s, past the 0.25 s the change may take.
    EXPECT_GT(gauge().pieces[0]->getWorldColor(false).getZ(), 0.49f) << "on its way";
    run(0.2f);
    EXPECT_NEAR(gauge().pieces[0]->getWorldColor(false).getZ(), 0.49f, 1e-3f) << "yellow within 0.25 s";
    EXPECT_NEAR(gauge().pieces[1]->getWorldColor(false).getY(), 0.941f, 1e-3f);
    // The glows breathe while two are held.
    run(0.6f);
    const float breath = gauge().glows[0]->getWorldAlpha(false);
    EXPECT_LT(breath, 0.99f);
    // The tolerance of 0.02 allows for the one frame by which this glow trails the first.
    EXPECT_NEAR(gauge().glows[1]->getWorldAlpha(false), breath, 0.02f) << "every glow with the first, a frame behind";

    setBp(5);
    run(0.5f);
    EXPECT_NEAR(gauge().pieces[4]->getWorldColor(false).getX(), 0.714f, 1e-3f) << "gold";
    // Spending does not blend from gold: after a single frame the green part must already be zero.
    // The burst then grows for 0.25 s, and the 0.3 s run lets the scales rest exactly on 2.0 and
    // 1.9 before the pieces are hidden.
    setBp(0);
    (void)m_point->update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(gauge().pieces[0]->getWorldColor(false).getY(), 0.0f) << "red at once";
    run(0.3f);
    for (std::uint32_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(gauge().pieces[i]->getWorldScale().getX(), 2.0f) << i;
        EXPECT_FLOAT_EQ(gauge().glows[i]->getWorldScale().getX(), 1.9f) << i;
        EXPECT_NE(gauge().pieces[i]->getFlags() & UIItem::kHidden, 0u) << "gone after 0.25 s";
    }
}

TEST_F(LinkPoint, PiecesPastTheMaximumAreCoveredAndTheDigitTakesItsCell) {
    struct Case {
        std::int32_t maximum;
        std::uint32_t bp;
        std::uint32_t covers;
        float cellX;
    };
    // Covers are eight less the maximum, and none from eight up. In these rows a count below its
    // maximum uses its own number as the cell, so 2 of 5 starts at 2 * 24 = 48. A full count lies
    // three cells further on: 2 of 2 starts at 5 * 24 = 120, and 9 of 9, shown as eight, at 11 *
    // 24 = 264.
    const Case cases[] = {
        {2, 2, 6, 5 * 24.0f},
        {5, 2, 3, 2 * 24.0f},
        {8, 0, 0, 0.0f},
        // A maximum past the pieces shows as eight; the record keeps it.
        {9, 9, 0, 11 * 24.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        m_app.setWork(120, c.maximum);
        // The maximum is refreshed before the points are set, so that they are judged against this
        // case's value. The same link point serves all cases, so each one also starts from what
        // the last left behind.
        m_point->refreshMaxBravePoints();
        setBp(c.bp);
        (void)m_point->update(1.0f / 60.0f);
        EXPECT_EQ(coversDrawn(), c.covers);
        EXPECT_FLOAT_EQ(m_point->bpNumber->getImageUv(0).getX(), c.cellX);
        EXPECT_EQ(m_point->getBravePoints(BattleLinkPoint::kPartyGauge), c.bp);
        EXPECT_LE(gauge().litCount, 8u);
    }
}

TEST_F(LinkPoint, PuttingAwayFadesTheDigitAndTheBaseAndTheNextBattleBringsThemBack) {
    m_point->refreshMaxBravePoints();
    run(0.5f);
    // Hiding is tested from the fully shown state 3; state 6 is the fade and 0 the end of it.
    ASSERT_EQ(m_point->state, 3u);
    m_point->hide(0.25f);
    EXPECT_EQ(m_point->state, 6u);
    run(0.5f);
    EXPECT_EQ(m_point->state, 0u);
    EXPECT_FLOAT_EQ(m_point->bpNumber->getWorldAlpha(false), 0.0f);
    EXPECT_FLOAT_EQ(m_point->base->getWorldAlpha(false), 0.0f);
    // Only the children are reset here, which is enough to bring both alphas back to one without
    // another fade.
    m_point->resetChildren();
    EXPECT_FLOAT_EQ(m_point->bpNumber->getWorldAlpha(false), 1.0f);
    EXPECT_FLOAT_EQ(m_point->base->getWorldAlpha(false), 1.0f);
}

TEST_F(LinkPoint, APreviewShowsTheGainInBlueAndGoesAgain) {
    m_point->refreshMaxBravePoints();
    setBp(1);
    run(0.5f);
    // The argument is the total after the gain, not the gain itself: with one piece lit, a preview
    // of 3 turns pieces 1 and 2 blue.
    gauge().setPreview(3);
    run(0.2f);
    for (std::uint32_t i : {1u, 2u}) {
        EXPECT_EQ(gauge().pieces[i]->getFlags() & UIItem::kHidden, 0u) << i;
        EXPECT_NEAR(gauge().pieces[i]->getWorldColor(false).getZ(), 1.0f, 1e-3f) << "blue";
    }
    // A preview equal to the lit count holds no gain, so the blue pieces are hidden while piece 0,
    // which is really lit, is left alone.
    gauge().setPreview(1);
    run(0.1f);
    EXPECT_NE(gauge().pieces[1]->getFlags() & UIItem::kHidden, 0u);
    EXPECT_EQ(gauge().pieces[0]->getFlags() & UIItem::kHidden, 0u) << "the lit piece stays";
}

}  // namespace
