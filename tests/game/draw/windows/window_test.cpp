// The window base: its fades and flags, the hold timer, centring and the
// frame geometry of the cells and the bubble styles.
#include <gtest/gtest.h>

#include "game/app/kx3_app.h"
#include "game/draw/windows/window.h"

namespace {

// Drives bare Window objects by hand and checks their public fields, with no renderer. In the fade
// tests open and close change the flag word and start the alpha fade, and update moves it on by a
// chosen time step and carries the result into m_colour[3]. Windows entered in a local DrawList
// are released before the test ends, and an empty list shows that they left it. The geometry tests
// need neither list nor opening: computeFrame fills the vertices from the style, size and margins.
// On a 1920 by 1080 screen the centring gives 960 - 50 = 910 and 540 - 37 = 503.
TEST(Window, CentringTruncatesTheHalfSize) {
    Window window;
    window.m_width = 101.0f;
    window.m_height = 75.0f;
    window.m_position[0] = window.m_position[1] = 5.0f;
    window.centerOnScreen(true, false);
    EXPECT_EQ(window.m_position[0], 910.0f);
    EXPECT_EQ(window.m_position[1], 5.0f);
    window.centerOnScreen(false, true);
    EXPECT_EQ(window.m_position[1], 503.0f);
}

TEST(Window, OpeningWithoutFadeShowsItAtOnceAndOneUpdateEndsTheOpening) {
    Window window;
    EXPECT_EQ(window.m_colour[3], 0.0f) << "a new window is white and transparent";
    // Stale bits are set first and the whole word is compared after open, so a bit that open fails
    // to clear breaks the test.
    window.m_flags = Window::kClearedByOpen | Window::kClosing | Window::kVrOverlay;
    EXPECT_EQ(window.open(0.0f), 0);
    EXPECT_EQ(window.m_flags, Window::kVisible | Window::kOpening | Window::kOpen);
    EXPECT_EQ(window.alpha.current, 1.0f);
    window.update(0.016f);
    EXPECT_EQ(window.m_flags & Window::kOpening, 0u);
    EXPECT_EQ(window.m_colour[3], 1.0f);
    EXPECT_TRUE(window.isOpen());
    // isOpen is already true here, while isReady also needs the active bit, which open does not
    // set.
    EXPECT_FALSE(window.isReady()) << "not active";
    window.setActive(true);
    EXPECT_TRUE(window.isReady());
}

TEST(Window, TheFadeRunsLinearlyOverItsTimeAndTheHoldTimerCountsDown) {
    Window window;
    DrawList list = nullptr;
    ASSERT_TRUE(window.create(&list));
    EXPECT_EQ(list, &window);
    window.holdTime = 0.15f;
    (void)window.open(0.2f);
    // Half of the 0.2 s fade gives alpha 0.5, and the hold time drops from 0.15 to 0.05.
    window.update(0.1f);
    EXPECT_NEAR(window.m_colour[3], 0.5f, 1e-6f);
    EXPECT_NEAR(window.holdTime, 0.05f, 1e-6f);
    EXPECT_TRUE(window.m_flags & Window::kOpening);
    window.update(0.1f);
    EXPECT_EQ(window.m_colour[3], 1.0f);
    // The second 0.1 s step is longer than the 0.05 s left, so the timer must stop at zero and not
    // go negative.
    EXPECT_EQ(window.holdTime, 0.0f);
    EXPECT_EQ(window.m_flags & Window::kOpening, 0u);
    // The list variable is declared after the window and so is destroyed before it; releasing here
    // unlinks the window while the list head still exists.
    window.release();
}

TEST(Window, AFrozenWindowKeepsItsFadeAndHoldTime) {
    Window window;
    (void)window.open(0.2f);
    window.holdTime = 1.0f;
    window.m_flags |= Window::kFrozen;
    // Five steps make 0.5 s, more than the whole 0.2 s fade, so time leaking through the freeze
    // would show clearly.
    for (int n = 0; n < 5; ++n) {
        window.update(0.1f);
    }
    EXPECT_EQ(window.alpha.elapsed, 0.0f);
    EXPECT_EQ(window.m_colour[3], 0.0f);
    EXPECT_EQ(window.holdTime, 1.0f);
    window.m_flags &= ~Window::kFrozen;
    window.update(0.1f);
    // One step after thawing gives exactly one step of fade: the frozen time is not caught up.
    EXPECT_NEAR(window.m_colour[3], 0.5f, 1e-6f);
}

TEST(Window, ClosingOutsideAListReleasesAtOnceAndAnUnusedWindowIsLeftAlone) {
    Window loose;
    (void)loose.open(0.0f);
    loose.close(0.0f);
    EXPECT_EQ(loose.m_flags, 0u) << "released: no list to fade in";

    Window idle;
    DrawList list = nullptr;
    ASSERT_TRUE(idle.create(&list));
    // With no flags set close does nothing, so the window also stays in its list until release.
    idle.close(0.0f);
    EXPECT_EQ(idle.m_flags, 0u);
    EXPECT_EQ(idle.alpha.duration, 0.0f) << "flags word 0: no fade started";
    EXPECT_EQ(idle.getList(), &list);
    idle.release();
    EXPECT_EQ(list, nullptr);
}

TEST(Window, AClosingWindowWithReleaseWhenClosedLeavesItsListAfterTheFade) {
    Window window;
    DrawList list = nullptr;
    ASSERT_TRUE(window.create(&list));
    (void)window.open(0.0f);
    // A zero-length step is enough to finish an opening that has no fade.
    window.update(0.0f);
    window.setActive(true);
    window.m_flags |= Window::kReleaseWhenClosed;
    // Zero does not mean an instant close for a listed window: 0.1 s later alpha is 0.5, so the
    // fade takes 0.2 s.
    window.close(0.0f);
    EXPECT_EQ(window.m_flags & (Window::kOpen | Window::kActive), 0u);
    EXPECT_TRUE(window.m_flags & Window::kClosing);
    EXPECT_TRUE(window.isShown());
    window.update(0.1f);
    EXPECT_NEAR(window.m_colour[3], 0.5f, 1e-6f);
    EXPECT_EQ(list, &window);
    // The update that ends the fade also performs the release, unlinking the window and clearing
    // its flags.
    window.update(0.1f);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(window.m_flags, 0u);
    EXPECT_FALSE(window.isShown());
}

// The scripts' input switch is the active bit and answers the other bits;
// the text reset keeps only the popup bit and enters the list once.
TEST(Window, NoInputIsTheActiveBitAndTheTextResetKeepsThePopupBit) {
    Window window;
    DrawList list = nullptr;
    ASSERT_TRUE(window.create(&list));
    const std::uint32_t others = Window::kVisible | Window::kOpen | Window::kPopup | Window::kReleaseWhenClosed;
    window.m_flags = others;
    EXPECT_EQ(window.setNoInput(true), others);
    EXPECT_EQ(window.m_flags, others | Window::kActive);
    EXPECT_EQ(window.setNoInput(false), others) << "the old flags without the active bit";
    EXPECT_EQ(window.m_flags, others);

    window.m_flags = others | Window::kActive;
    window.subState = 5;
    // The window is already in this list from create, so a second linking would leave the list
    // non-empty after the single release below.
    ASSERT_TRUE(window.resetText(&list));
    EXPECT_EQ(window.m_flags, Window::kPopup);
    EXPECT_EQ(window.subState, 0u);
    EXPECT_EQ(window.getList(), &list);
    EXPECT_EQ(list, &window) << "entered once";
    window.release();
    EXPECT_EQ(list, nullptr);
}

TEST(Window, ResetKeepsTheCurveAndFreesThePlacement) {
    Window window;
    const float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 30, 1};
    window.setMatrix(matrix);
    ASSERT_NE(window.placement, nullptr);
    EXPECT_EQ(window.placement[12], 10.0f);
    // The translation sits in elements 12 to 14, so y = 2 lands in element 13 and replaces the 20
    // from the matrix.
    window.setPlacementPosition(Zizuz::Math::Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(window.placement[13], 2.0f) << "the placement draws with its own base, not the matrix set before";
    // Of the values set here, the curve kind is the one that must survive reset.
    window.alpha.kind = 3;
    window.m_flags = 0xFFu;
    window.marginLeft = 9.0f;
    window.style = 4;
    window.reset();
    EXPECT_EQ(window.placement, nullptr);
    EXPECT_EQ(window.baseMatrix, nullptr);
    EXPECT_EQ(window.m_flags, 0u);
    EXPECT_EQ(window.marginLeft, 0.0f);
    EXPECT_EQ(window.style, 0u);
    EXPECT_EQ(window.alpha.kind, 3);
}

// The expected top-left corner, in texels, of the 144 by 144 image cell for a style. Style 99
// shares the cell of style 3.
struct CellCase {
    std::uint8_t style;
    float u0;
    float v0;
};

TEST(Window, TheFrameCellFollowsTheStyle) {
    // Without the application's images the UVs are divided by 256.
    for (const CellCase& c : {CellCase{0, 0.0f, 0.0f}, CellCase{3, 0.0f, 144.0f}, CellCase{99, 0.0f, 144.0f},
                              CellCase{4, 144.0f, 144.0f}, CellCase{13, 0.0f, 0.0f}, CellCase{7, 0.0f, 0.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Window window;
        window.style = c.style;
        window.m_width = 300.0f;
        window.m_height = 200.0f;
        WindowVertex v[Window::kFrameVertices];
        window.computeFrame(v);
        // Multiplying by 256 undoes the division exactly, since it is a power of two, so exact
        // comparison works.
        EXPECT_EQ(v[0].u * 256.0f, c.u0);
        EXPECT_EQ(v[0].v * 256.0f, c.v0);
        // The first 16 vertices form a grid of four per row, which makes 15 the bottom right
        // corner and 8 the start of the third row.
        EXPECT_EQ(v[15].u * 256.0f, c.u0 + 144.0f);
        EXPECT_EQ(v[15].v * 256.0f, c.v0 + 144.0f);
        // Columns 0, 48, width - 48, width; rows likewise.
        EXPECT_EQ(v[1].x, 48.0f);
        EXPECT_EQ(v[2].x, 252.0f);
        EXPECT_EQ(v[3].x, 300.0f);
        EXPECT_EQ(v[8].y, 152.0f);
        EXPECT_EQ(v[12].y, 200.0f);
    }
}

// inner is the window height less both vertical margins. The frame grows by 42 at inner 64 and
// again at 106, and each taller image starts where the last ends: 0, 192, 192 + 234 = 426.
struct BubbleCase {
    float inner;
    float height;
    float vTop;
};

TEST(Window, StyleOneBubblesSpanAFixedWidthAndStepTheirHeight) {
    for (const BubbleCase& c : {BubbleCase{40.0f, 192.0f, 0.0f}, BubbleCase{63.0f, 192.0f, 0.0f},
                                BubbleCase{64.0f, 234.0f, 192.0f}, BubbleCase{105.0f, 234.0f, 192.0f},
                                BubbleCase{106.0f, 276.0f, 426.0f}}) {
        SCOPED_TRACE(c.inner);
        Window window;
        window.style = 1;
        window.m_width = 120.0f;
        window.marginTop = 10.0f;
        window.marginBottom = 20.0f;
        // The 30 is the two margins, 10 + 20, so inner 63 means a window 93 high.
        window.m_height = c.inner + 30.0f;
        WindowVertex v[Window::kFrameVertices];
        window.computeFrame(v);
        EXPECT_EQ(v[0].x, -48.0f);
        EXPECT_EQ(v[3].x, 208.0f) << "narrower than 160: still 256 pixels of frame";
        EXPECT_EQ(v[12].y - v[0].y, c.height);
        EXPECT_EQ(v[0].v * 1024.0f, c.vTop);
        EXPECT_EQ(v[0].u * 2048.0f, 1152.0f);
    }
    Window wide;
    wide.style = 1;
    wide.m_width = 400.0f;
    WindowVertex v[Window::kFrameVertices];
    wide.computeFrame(v);
    // Above the minimum width of 160 the right edge follows the window: 400 + 48.
    EXPECT_EQ(v[3].x, 448.0f);
}

TEST(Window, StyleTwoBubblesStretchBothWays) {
    Window window;
    window.style = 2;
    window.m_width = 314.0f;
    window.m_height = 214.0f;
    WindowVertex v[Window::kFrameVertices];
    window.computeFrame(v);
    // This style reaches 55 pixels past the window: 314 + 55 = 369 across and 214 + 55 = 269 down.
    // The right column is 112 wide, from 257 to 369.
    EXPECT_EQ(v[0].x, -55.0f);
    EXPECT_EQ(v[2].x, 257.0f);
    EXPECT_EQ(v[3].x, 369.0f);
    EXPECT_EQ(v[12].y, 269.0f);
    EXPECT_EQ(v[3].u * 2048.0f, 1792.0f);
}

}  // namespace
