// The aim's screen marks: the target's look for active, waiting and small
// aims, the cursor's sub-mark, the twelve sub-targets and the thirteenth
// dropped, the marks following their points (the target's never above the
// screen), the alternative point, hide, and a widget built without rows.
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/hud/ui_btl_marker.h"
#include "game/tables/battle_table.h"
#include "game/ui/ui_script.h"
#include "game/draw/custom_sprite.h"
#include "game/draw/widget_camera_view.h"
#include "game/ui/ui_services.h"
#include "tests/game/battle/result/result_panel_fixture.h"
#include "tests/game/ui/ui_test_support.h"

namespace {

using Zizuz::Math::Vector2;
using Zizuz::Math::Vector3;

class ScreenMarkers : public ResultTest::ResultPanelTest {
protected:
    void SetUp() override {
        ResultTest::ResultPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_sheet = UITest::sizedTexture(256, 256);
        m_ui = std::make_unique<UIScript>(8, "Battle");
        m_ui->images[1] = m_sheet.get();
        UIServices::setCameraView(&m_view);
        m_marker = std::make_unique<UIBtlMarker>(m_table.get(), m_ui.get());
    }
    void TearDown() override {
        m_marker.reset();
        UIServices::setCameraView(nullptr);
        m_ui.reset();
        m_sheet.reset();
        ResultTest::ResultPanelTest::TearDown();
    }
    // The cursor 16 x 16 from (0, 0), the target 64 x 32 from (0, 32) 40
    // above its point, the small one from (64, 32), the sub-mark 20 below.
    std::vector<TblTool::Row> layoutRows() const override {
        return {ResultTest::layoutRow(10000, {-8, -8, 8, 8, 0, 0, 16, 16, 0, -24, 1}),
                ResultTest::layoutRow(10001, {-32, -16, 32, 16, 0, 32, 64, 64, 0, -40, 1}),
                ResultTest::layoutRow(10002, {-32, -16, 32, 16, 64, 32, 128, 64, 0, -40, 1}),
                ResultTest::layoutRow(10003, {-20, -12, 20, 12, 128, 0, 168, 24, 0, 20, 1})};
    }
    static float grey(const UIItem* item) { return item->getColorValue().target.getX(); }
    static bool hidden(const UIItem* item) { return item->isHiddenInTree(); }

    UIServices::CameraView m_view;
    std::unique_ptr<Zizuz::PRendering::PTexture2D> m_sheet;
    std::unique_ptr<UIScript> m_ui;
    std::unique_ptr<UIBtlMarker> m_marker;
};

TEST_F(ScreenMarkers, TheTargetsLookForActiveWaitingAndSmallAims) {
    struct Case {
        bool active;
        bool small;
        float grey;
        bool subMarkShown;
        float scale;
    };
    const Case cases[] = {
        {true, false, 1.0f, false, 1.0f},
        {false, false, 0.5f, true, 1.0f},
        {true, true, 1.0f, false, 0.75f},
        {false, true, 0.5f, false, 0.75f},
    };
    ASSERT_NE(m_marker->targetMark, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " small " << c.small);
        m_marker->setMainTarget(Vector3(0.0f, 0.8f, 0.5f), c.active, c.small, false);
        EXPECT_FALSE(hidden(m_marker->targetMark));
        EXPECT_FLOAT_EQ(grey(m_marker->targetMark), c.grey);
        EXPECT_EQ(!hidden(m_marker->targetSubMark), c.subMarkShown);
        EXPECT_FLOAT_EQ(m_marker->targetMark->getScaleValue().target.getX(), c.scale);
    }
    // The small picture is row 10002's texels, the full one row 10001's.
    m_marker->setMainTarget(Vector3(0.0f, 0.8f, 0.5f), true, true, false);
    EXPECT_NEAR(m_marker->targetMark->sprite->m_quadShape.u, 64.0f / 256.0f, 1e-6f);
    m_marker->setMainTarget(Vector3(0.0f, 0.8f, 0.5f), true, false, false);
    EXPECT_NEAR(m_marker->targetMark->sprite->m_quadShape.u, 0.0f, 1e-6f);
    m_marker->setMainTarget(Vector3(10000.0f, 0.0f, 0.0f), true, false, false);
    EXPECT_TRUE(hidden(m_marker->targetMark)) << "no point, no mark";
    EXPECT_TRUE(m_marker->isTargetMarkHidden());
}

TEST_F(ScreenMarkers, TheCursorsSubMarkShowsOnlyUnderAGreyCursor) {
    m_marker->setCursor(Vector3(0.0f, 0.8f, 0.5f), false, true);
    EXPECT_FALSE(hidden(m_marker->cursorMark));
    EXPECT_FLOAT_EQ(grey(m_marker->cursorMark), 0.3f);
    EXPECT_FALSE(hidden(m_marker->cursorSubMark));
    m_marker->setCursor(Vector3(0.0f, 0.8f, 0.5f), true, true);
    EXPECT_FLOAT_EQ(grey(m_marker->cursorMark), 1.0f);
    EXPECT_TRUE(hidden(m_marker->cursorSubMark));
    m_marker->setCursor(Vector3(10001.0f, 0.0f, 0.0f), true, false);
    EXPECT_TRUE(hidden(m_marker->cursorMark));
}

TEST_F(ScreenMarkers, TwelveSubTargetsAndAThirteenthDropped) {
    for (int n = 0; n < 13; ++n) {
        m_marker->addSubTarget(Vector3(static_cast<float>(n), 0.0f, 0.0f));
    }
    ASSERT_EQ(m_marker->subCount, UIBtlMarker::kSubTargets);
    EXPECT_FLOAT_EQ(m_marker->subPoints[11].getX(), 11.0f) << "the first twelve kept";
    for (const UIBtlMarker::UIItem_Marker* mark : m_marker->subMarks) {
        EXPECT_FALSE(hidden(mark));
    }
    m_marker->clearSubTargets();
    EXPECT_EQ(m_marker->subCount, 0u);
    m_marker->addSubTarget(Vector3(1.0f, 0.0f, 0.0f));
    m_marker->setMainTarget(Vector3(1.0f, 0.0f, 0.0f), true, false, false);
    EXPECT_EQ(m_marker->subCount, 0u) << "a new main target forgets the sub-targets";
}

// The target's mark stands 40 above its point's screen position and bobs
// 5 up and back; a point above the top of the screen is held where the
// mark's rectangle meets the top. The screen position of the target follows the alternative
// point once one is set.
TEST_F(ScreenMarkers, TheMarksFollowTheirPointsTheTargetNeverAboveTheScreen) {
    const Vector3 centre(0.0f, 0.8f, 0.5f);
    float expected[2] = {};
    float depth = 0.0f;
    const float p[3] = {centre.getX(), centre.getY(), centre.getZ()};
    ASSERT_TRUE(UIServices::projectToScreen(p, expected, &depth));
    m_marker->setMainTarget(centre, true, false, false);
    ASSERT_TRUE(m_marker->update(0.0f));
    Vector2 at = m_marker->getMarkerSpritePos();
    EXPECT_NEAR(at.getX(), expected[0], 0.01f);
    EXPECT_NEAR(at.getY(), expected[1] - 40.0f, 0.01f);
    const Vector2 screen = m_marker->getTargetScreenPos();
    EXPECT_NEAR(screen.getX(), expected[0], 0.01f);
    EXPECT_NEAR(m_marker->targetMark->waveOffsetY, -2.5f, 0.01f) << "one end of the bob";
    (void)m_marker->update(0.5f);
    EXPECT_NEAR(m_marker->targetMark->waveOffsetY, 2.5f, 0.01f) << "5 further after half a second";

    m_marker->setMainTarget(Vector3(0.0f, 50.0f, 0.5f), true, false, false);
    (void)m_marker->update(0.0f);
    // The tracked offset stops where the mark's rectangle (top -16) meets
    // the top of the screen; the row's lift of 40 comes on top of it.
    EXPECT_FLOAT_EQ(m_marker->targetMark->getScreenOffset()[1], 16.0f) << "clamped at the top";
    EXPECT_FLOAT_EQ(m_marker->getMarkerSpritePos().getY(), 16.0f - 40.0f);

    m_marker->setAltPoint(centre);
    EXPECT_NEAR(m_marker->getTargetScreenPos().getY(), expected[1], 0.01f);
    EXPECT_FALSE(m_marker->isTargetMarkHidden()) << "the alternative point's mark is the first sub-mark";
}

TEST_F(ScreenMarkers, HideTakesEveryMarkAndTheCursorsPoint) {
    m_marker->setCursor(Vector3(0.0f, 0.8f, 0.5f), true, false);
    m_marker->setMainTarget(Vector3(0.0f, 0.8f, 0.5f), true, false, false);
    m_marker->addSubTarget(Vector3(1.0f, 0.0f, 0.0f));
    m_marker->setAltPoint(Vector3(1.0f, 0.0f, 0.0f));
    m_marker->hide();
    EXPECT_TRUE(hidden(m_marker->cursorMark));
    EXPECT_TRUE(hidden(m_marker->targetMark));
    EXPECT_TRUE(hidden(m_marker->subMarks[0]));
    EXPECT_EQ(m_marker->subCount, 0u);
    EXPECT_FALSE(m_marker->useAltPoint);
    EXPECT_GE(m_marker->cursorPoint.getX(), UIBtlMarker::kNoPoint);
    EXPECT_FALSE(m_marker->update(0.1f)) << "a hidden widget does not update";
}

// A table without the rows: the widget has no marks, every operation keeps
// its points and nothing is drawn.
TEST_F(ScreenMarkers, WithoutRowsTheWidgetHasNoMarks) {
    UIBtlMarker bare(nullptr, m_ui.get());
    EXPECT_EQ(bare.cursorMark, nullptr);
    EXPECT_EQ(bare.targetMark, nullptr);
    bare.setCursor(Vector3(1.0f, 0.0f, 0.0f), false, true);
    bare.setMainTarget(Vector3(2.0f, 0.0f, 0.0f), false, true, false);
    bare.addSubTarget(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(bare.targetPoint.getX(), 2.0f);
    EXPECT_EQ(bare.subCount, 1u);
    EXPECT_TRUE(bare.isTargetMarkHidden());
    EXPECT_FLOAT_EQ(bare.getMarkerSpritePos().getX(), 0.0f);
    (void)bare.update(0.1f);
    bare.render();
}

}  // namespace
