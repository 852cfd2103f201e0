// The button-mashing window the HUD's maker gives the field: its place in
// the UI script, the ring interval by level, the judgement of a press by
// the ring's size, the rings alternating from the left, the miss of an
// unpressed ring, an early press ignored, and the level kept in 0..10.
#include <gtest/gtest.h>

#include "game/menu/hud/ui_item_renda_window.h"
#include "game/ui/ui_script.h"
#include "tests/game/menu/hud/field_hud_fixture.h"

namespace {

using Ring = UIItem_Renda_RingMgr;
// Short enough for a ring not to jump over the perfect band, 0.97 to 1.1, between two frames; the
// press test relies on this.
constexpr float kDt = 0.02f;

// Drives the window's screen directly, one kDt a frame, and reads the rings and the level
// (m_count) back from the window. The maker has to be installed before the base SetUp builds the
// field, and is removed again in TearDown so that it does not outlast the test.
class RendaWindowTest : public FieldHudTests::FieldHudTest {
protected:
    void SetUp() override {
        installRendaWindow();
        FieldHudTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        m_window = dynamic_cast<UIItem_RendaWindowView*>(m_field->createRendaWindow());
        ASSERT_NE(m_window, nullptr);
        m_window->setAlpha(1.0f);
    }
    void TearDown() override {
        // SetUp may have stopped before there was a field. After the test that releases the window
        // itself this is a second release, which has to do no harm.
        if (m_field != nullptr) {
            m_field->releaseRendaWindow();
        }
        setRendaWindowMaker(nullptr);
        FieldHudTest::TearDown();
    }
    // 0xFFFF means no button. A hold count of 1 makes the action newly pressed for this update,
    // and putting it back to 0 keeps the next frame from seeing the same press.
    void frame(std::uint32_t pressedAction = 0xFFFF) {
        if (pressedAction != 0xFFFF) {
            m_app.setActionHoldFrames(pressedAction, 1);
        }
        (void)m_window->getScreen()->update(kDt);
        if (pressedAction != 0xFFFF) {
            m_app.setActionHoldFrames(pressedAction, 0);
        }
    }
    // The ring closing on the side, null when none.
    Ring* closing(std::uint16_t side) {
        for (Ring* ring : m_window->rings) {
            if (ring->state == Ring::kClosing && ring->side == side) {
                return ring;
            }
        }
        return nullptr;
    }
    UIItem_RendaWindowView* m_window = nullptr;
};

TEST_F(RendaWindowTest, TheWindowIsTheScriptsItemThreeUntilReleased) {
    UIScript* script = m_field->getFieldUiScript();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->getItem(3), m_window->getScreen());
    EXPECT_EQ(m_field->getHeapMembers().mashWindow, m_window);
    m_field->releaseRendaWindow();
    EXPECT_EQ(script->getItem(3), nullptr);
    EXPECT_EQ(m_field->getHeapMembers().mashWindow, nullptr);
}

TEST_F(RendaWindowTest, TheIntervalFollowsTheLevelAndThePressItsRing) {
    const std::pair<float, float> intervals[] = {{0.0f, 1.0f},  {0.99f, 1.0f}, {1.0f, 0.9f}, {2.5f, 0.85f},
                                                 {4.9f, 0.8f},  {5.0f, 0.75f}, {7.9f, 0.7f}, {8.5f, 0.65f},
                                                 {9.0f, 0.6f},  {9.5f, 0.6f},  {10.0f, 0.6f}};
    for (const auto& [level, interval] : intervals) {
        EXPECT_FLOAT_EQ(UIItem_RendaWindowView::spawnInterval(level), interval) << level;
    }
    // The pairs sit on both sides of the limits, and a limit belongs to the band above it: 1.7 is
    // still ignored (-1) while 1.69 is a miss, and 0.97 is perfect while 0.96 is only good.
    const std::pair<float, std::int32_t> presses[] = {
        {2.0f, -1}, {1.7f, -1}, {1.69f, Ring::kMiss}, {1.5f, Ring::kMiss}, {1.49f, Ring::kGood}, {1.1f, Ring::kGood},
        {1.09f, Ring::kPerfect}, {0.97f, Ring::kPerfect}, {0.96f, Ring::kGood}, {0.9f, Ring::kGood},
        {0.89f, Ring::kMiss}};
    for (const auto& [scale, judgement] : presses) {
        EXPECT_EQ(UIItem_RendaWindowView::judgePress(scale), judgement) << scale;
    }
}

TEST_F(RendaWindowTest, RingsStartLeftThenRightAndAnUnpressedOneIsAMiss) {
    frame();
    EXPECT_EQ(closing(0), nullptr) << "nothing before the start";
    m_window->m_input = 1;
    m_window->m_count = 2.0f;
    frame();
    Ring* first = closing(0);
    ASSERT_NE(first, nullptr) << "the first ring on the first running frame, on the left";
    EXPECT_EQ(closing(1), nullptr);
    EXPECT_FLOAT_EQ(first->getPosition().getX(), UIItem_RendaWindowView::kLeftX);
    // Unpressed, it shrinks below 0.85 and is judged a miss: 2 - 3 stops at 0.
    while (first->state == Ring::kClosing && first->ringScale() >= 0.85f) {
        frame();
    }
    frame();
    EXPECT_EQ(first->state == Ring::kJudged || first->state == Ring::kLabelRising, true);
    EXPECT_EQ(first->judgement, Ring::kMiss);
    EXPECT_FLOAT_EQ(m_window->m_count, 0.0f);
    // This does not stand for the level running out: the press test finds it at 1 after a perfect
    // at level 5 too.
    EXPECT_EQ(m_window->m_finished, 1);
    // At level 0 the next ring comes a second after the first, on the right.
    for (std::int32_t n = 0; n < 60 && closing(1) == nullptr; ++n) {
        frame();
    }
    EXPECT_NE(closing(1), nullptr);
}

TEST_F(RendaWindowTest, AnEarlyPressIsIgnoredAndALaterOneJudged) {
    m_window->m_input = 1;
    m_window->m_count = 3.0f;
    frame();
    Ring* ring = closing(0);
    ASSERT_NE(ring, nullptr);
    frame(UIItem_RendaWindowView::kLeftAction);
    EXPECT_EQ(ring->state, Ring::kClosing) << "pressed at 2.7: too early";
    EXPECT_FLOAT_EQ(m_window->m_count, 3.0f);
    frame(UIItem_RendaWindowView::kRightAction);
    EXPECT_EQ(ring->state, Ring::kClosing) << "the right button does not take a left ring";
    // Stopping at 1.05 or just below leaves room for the pressed frame to shrink the ring once
    // more and still be perfect. The level then goes from 3 to 5.
    while (ring->ringScale() > 1.05f) {
        frame();
    }
    frame(UIItem_RendaWindowView::kLeftAction);
    EXPECT_NE(ring->state, Ring::kClosing);
    EXPECT_EQ(ring->judgement, Ring::kPerfect);
    EXPECT_FLOAT_EQ(m_window->m_count, 5.0f);
    EXPECT_EQ(m_window->m_finished, 1);

    // Two perfects from 9 stop at 10; the level never goes below 0.
    m_window->m_count = 9.0f;
    // Judging rings directly tests the level's sums without any timing: a perfect adds 2 (9 to 11,
    // held to 10), a miss takes 3 (1 to -2, held to 0) and a good adds 1.5.
    m_window->judgeRing(m_window->rings[5], Ring::kPerfect);
    m_window->judgeRing(m_window->rings[6], Ring::kPerfect);
    EXPECT_FLOAT_EQ(m_window->m_count, 10.0f);
    m_window->m_count = 1.0f;
    m_window->judgeRing(m_window->rings[7], Ring::kMiss);
    EXPECT_FLOAT_EQ(m_window->m_count, 0.0f);
    m_window->m_count = 8.0f;
    m_window->judgeRing(m_window->rings[8], Ring::kGood);
    EXPECT_FLOAT_EQ(m_window->m_count, 9.5f);
}

}  // namespace
