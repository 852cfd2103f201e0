#include "framework/animation/uv_animation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kOneFrame = 1.0f / 30.0f;

TEST(UvAnimation, ADisabledAnimationAnswersOneAndTouchesNothing) {
    FUvAnimationDefinition definition;
    definition.m_disabled = 1;
    FUvFixedValues fixed;
    fixed.m_uOffset = 0.5f;
    FUvAnimationState state;
    state.m_fixed = &fixed;
    EXPECT_EQ(updateUvAnimation(definition, state, nullptr, nullptr, kOneFrame), 1);
    EXPECT_EQ(fixed.m_applied, 0);
    EXPECT_EQ(state.m_uOffset, 0.0f);
    EXPECT_EQ(state.m_changed, 0);
}

TEST(UvAnimation, FixedValuesAreCopiedOnFirstUseOnlyAndTheScrollMoves) {
    FUvAnimationDefinition definition;
    FUvFixedValues fixed;
    fixed.m_mode = 7;
    fixed.m_flag = 3;
    fixed.m_uOffset = 0.25f;
    fixed.m_vOffset = 0.75f;
    fixed.m_values[2] = 9.0f;
    fixed.m_further[1] = 4.0f;
    FUvAnimationState state;
    state.m_fixed = &fixed;
    state.m_scroll.m_scrollSpeedU = 0.5f;

    EXPECT_EQ(updateUvAnimation(definition, state, nullptr, nullptr, 2.0f * kOneFrame), 0);
    EXPECT_EQ(fixed.m_applied, 1);
    EXPECT_EQ(state.m_mode, 7u);
    EXPECT_EQ(state.m_flag, 3);
    EXPECT_EQ(state.m_uOffset, 0.25f);
    EXPECT_EQ(state.m_vOffset, 0.75f);
    EXPECT_EQ(state.m_values[2], 9.0f);
    EXPECT_EQ(state.m_further[1], 4.0f);
    EXPECT_EQ(state.m_changed, 1);
    EXPECT_NEAR(state.m_scroll.m_scrollU, 1.0f, 1e-6f) << "two frames at 0.5";

    // Changes to the record after its first use do not reach the state.
    fixed.m_uOffset = 0.0f;
    state.m_uOffset = 0.125f;
    EXPECT_EQ(updateUvAnimation(definition, state, nullptr, nullptr, kOneFrame), 0);
    EXPECT_EQ(state.m_uOffset, 0.125f);
}

struct FlipbookCase {
    std::uint8_t loop;
    // The cell shown (u, v offsets) after each one-frame update.
    float u[5];
    float v[5];
};

class UvFlipbook : public ::testing::TestWithParam<FlipbookCase> {};

// Cell 5 for two frames, then cell 2 for one; four columns of 0.25.
TEST_P(UvFlipbook, ShowsEachCellForItsFramesThenLoopsOrKeepsTheLast) {
    const FUvFlipbookCell cells[] = {{5, 2.0f}, {2, 1.0f}};
    FUvFlipbook book;
    book.m_mode = 2;
    book.m_loop = GetParam().loop;
    book.m_cellWidth = 0.25f;
    book.m_cellHeight = 0.25f;
    book.m_columnsU = 4;
    book.m_columnsV = 4;
    book.m_cells = cells;
    book.m_cellCount = 2;
    FUvAnimationDefinition definition;
    FUvAnimationState state;
    state.m_flipbook = &book;
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(updateUvAnimation(definition, state, nullptr, nullptr, kOneFrame), 0);
        EXPECT_FLOAT_EQ(state.m_uOffset, GetParam().u[frame]) << "update " << frame;
        EXPECT_FLOAT_EQ(state.m_vOffset, GetParam().v[frame]) << "update " << frame;
    }
    EXPECT_EQ(book.m_started, 1);
    EXPECT_EQ(state.m_mode, 2u);
}

// Cell 5 is column 1 of row 1 (u 0.25, v 0.75); cell 2 is column 2 of row 0 (u 0.5, v 1).
INSTANTIATE_TEST_SUITE_P(
    Cells, UvFlipbook,
    ::testing::Values(FlipbookCase{0, {0.25f, 0.25f, 0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 1.0f, 1.0f, 1.0f}},
                      FlipbookCase{1, {0.25f, 0.25f, 0.5f, 0.25f, 0.25f}, {0.75f, 0.75f, 1.0f, 0.75f, 0.75f}}));

TEST(UvAnimation, ASheetWithoutColumnsReadsAsOneColumn) {
    const FUvFlipbookCell cells[] = {{3, 1.0f}};
    FUvFlipbook book;
    book.m_cellWidth = 0.5f;
    book.m_cellHeight = 0.125f;
    book.m_columnsU = 0;
    book.m_columnsV = 0;
    book.m_cells = cells;
    book.m_cellCount = 1;
    FUvAnimationDefinition definition;
    FUvAnimationState state;
    state.m_flipbook = &book;
    EXPECT_EQ(updateUvAnimation(definition, state, nullptr, nullptr, kOneFrame), 0);
    EXPECT_EQ(state.m_uOffset, 0.0f);
    EXPECT_FLOAT_EQ(state.m_vOffset, 1.0f - 3.0f * 0.125f);
}

TEST(UvAnimation, WithoutRecordsTheProgramAnswers) {
    FUvAnimationDefinition definition;
    FUvAnimationState state;
    // An animation without a program has ended.
    EXPECT_EQ(updateUvAnimation(definition, state, nullptr, nullptr, kOneFrame), 1);
    EXPECT_EQ(state.m_changed, 0) << "the program moves the scroll itself";
}

TEST(UvFade, ATotalOfTenEndsOnTheSixthCall) {
    FUvFade fade;
    fade.m_start[0] = 1.0f;
    fade.m_end[0] = 0.0f;
    fade.m_start[3] = 10.0f;
    fade.m_end[3] = 20.0f;
    fade.m_total = 10;
    const float fractions[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int call = 0; call < 6; ++call) {
        fade.m_changed = 0;
        ASSERT_NE(fade.m_total, 0) << "ended before call " << call;
        advanceFade(fade);
        EXPECT_EQ(fade.m_changed, 1);
        EXPECT_FLOAT_EQ(fade.m_current[0], 1.0f - fractions[call]);
        EXPECT_FLOAT_EQ(fade.m_current[3], 10.0f + 10.0f * fractions[call]);
    }
    EXPECT_EQ(fade.m_total, 0);
    EXPECT_EQ(fade.m_step, 0);
    fade.m_changed = 0;
    fade.m_current[0] = 5.0f;
    advanceFade(fade);
    EXPECT_EQ(fade.m_changed, 0) << "an ended fade does nothing";
    EXPECT_EQ(fade.m_current[0], 5.0f);
}

struct WrapCase {
    float phase;
    float lower;
    float upper;
    float wrapped;
};

TEST(UvScroll, PhasesWrapIntoTheirRangesAndAnEmptyRangePins) {
    const WrapCase cases[] = {
        {0.5f, 0.0f, 1.0f, 0.5f},
        {2.25f, 0.0f, 1.0f, 0.25f},
        {-0.75f, 0.0f, 1.0f, 0.25f},
        {7.0f, -1.0f, 1.0f, 1.0f},
        {3.0f, 2.0f, 2.0f, 2.0f},
        {-3.0f, 2.0f, 2.0f, 2.0f},
        // Bounds given the wrong way round span the same range.
        {1.5f, 1.0f, 0.0f, 1.5f},
        {NAN, 0.0f, 1.0f, 0.0f},
    };
    for (const WrapCase& c : cases) {
        FUvScroll scroll;
        scroll.m_phaseU = c.phase;
        scroll.m_phaseLowerU = c.lower;
        scroll.m_phaseUpperU = c.upper;
        advanceScroll(scroll, 0.0f);
        EXPECT_NEAR(scroll.m_outputU, c.wrapped, 1e-5f) << c.phase << " in " << c.lower << ".." << c.upper;
    }
    // Far outside a range narrower than the phase's precision: stepping by
    // the span would never get there.
    FUvScroll far;
    far.m_phaseU = 1e30f;
    far.m_phaseUpperU = 1e-3f;
    advanceScroll(far, 0.0f);
    EXPECT_GE(far.m_outputU, 0.0f);
    EXPECT_LE(far.m_outputU, 1e-3f);
}

TEST(UvScroll, TheOutputIsTheWobbleOrThePhaseAndTheTotalsMove) {
    FUvScroll scroll;
    scroll.m_phaseU = 0.5f;
    scroll.m_phaseUpperU = 10.0f;
    scroll.m_phaseV = 0.5f;
    scroll.m_phaseUpperV = 10.0f;
    scroll.m_amplitudeU = 2.0f;
    scroll.m_phaseSpeedU = 0.25f;
    scroll.m_scrollSpeedV = -1.5f;
    scroll.m_scrollV = 1.0f;
    advanceScroll(scroll, 2.0f);
    EXPECT_FLOAT_EQ(scroll.m_outputU, 2.0f * std::sin(0.5f));
    EXPECT_FLOAT_EQ(scroll.m_outputV, 0.5f);
    EXPECT_FLOAT_EQ(scroll.m_previousScrollV, 1.0f);
    EXPECT_FLOAT_EQ(scroll.m_scrollV, -2.0f);
    EXPECT_FLOAT_EQ(scroll.m_phaseU, 1.0f) << "the output shows the phase before it moves";
}

TEST(UvScroll, ARampSpeedsThePhaseUpUntilItsFramesHavePassed) {
    FUvScroll scroll;
    scroll.m_phaseUpperU = 1000.0f;
    scroll.m_phaseSpeedU = 1.0f;
    scroll.m_startSpeedU = 0.0f;
    scroll.m_rampFrames = 4.0f;
    advanceScroll(scroll, 1.0f);
    EXPECT_FLOAT_EQ(scroll.m_phaseU, 0.25f) << "a quarter through the ramp";
    advanceScroll(scroll, 1.0f);
    EXPECT_FLOAT_EQ(scroll.m_phaseU, 0.75f);
    advanceScroll(scroll, 2.0f);
    EXPECT_EQ(scroll.m_rampFrames, 0.0f) << "the ramp has ended";
    EXPECT_FLOAT_EQ(scroll.m_phaseU, 2.75f) << "the last step runs at full speed";
    advanceScroll(scroll, 1.0f);
    EXPECT_FLOAT_EQ(scroll.m_phaseU, 3.75f);
}

}  // namespace
