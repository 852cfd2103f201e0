/*
 * Drives UV animation frame by frame and checks the offsets, scales and targets it leaves in the
 * state. A run goes to the state's scroll record if there is one, then to its pattern record, and
 * otherwise to the entry's program. The first run of a record starts it and sets m_started; a
 * scroll then moves by values held in the state. Fades and the scroller are also stepped directly,
 * without an entry, to reach their edge cases.
 */
#include "framework/animation/uv_animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "tests/engine/core/recording_sink.h"

namespace {

// run takes seconds while speeds count per frame, so this is the step that moves a scroll by its
// speed exactly once.
constexpr float kAnimationFrame = 1.0f / 30.0f;

// Values come in pairs of cell and frame count. A failed ASSERT here leaves only this helper, and
// the calling test goes on.
void setFrames(FDaeUvPattern& pattern, std::initializer_list<std::int32_t> pairs) {
    for (std::int32_t value : pairs) {
        ASSERT_EQ(pattern.m_frames.pushBack(value), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

TEST(UvAnimationRun, ASuspendedEntryAnswersOneAndTouchesNothing) {
    FDaeUvAnimation entry;
    entry.m_suspended = true;
    FDaeUvAnimationState state;
    state.m_scroll = new FDaeUvScroll();
    state.m_scroll->m_offset[0] = 0.5f;
    // A live entry answers 0. The record's offset of 0.5 would show in m_uvOffset had the scroll
    // started.
    EXPECT_EQ(entry.run(state, "root", kAnimationFrame), 1);
    EXPECT_FALSE(state.m_scroll->m_started);
    EXPECT_EQ(state.m_uvOffset[0], 0.0f);
}

TEST(UvAnimationRun, AScrollStartsAtItsOffsetAndMovesByItsSpeedWithinItsRange) {
    FDaeUvAnimation entry;
    FDaeUvAnimationState state;
    state.m_scroll = new FDaeUvScroll();
    FDaeUvScroll& scroll = *state.m_scroll;
    scroll.m_targets = 0x14;
    scroll.m_timeStop = true;
    scroll.m_offset[0] = 0.25f;
    scroll.m_offset[1] = 0.5f;
    scroll.m_speed[0] = 0.125f;
    scroll.m_speed[1] = -0.25f;
    // Ranges are stored as lower u, lower v, upper u, upper v. Raising only the lower v leaves a
    // span of 0.75, so 0.0 wraps to 0.75.
    scroll.m_range[1] = 0.25f;

    // The output is written before the position moves, so this double step of 2 * 0.125 in u shows
    // only on the next run.
    EXPECT_EQ(entry.run(state, "root", 2.0f * kAnimationFrame), 0);
    EXPECT_TRUE(scroll.m_started);
    EXPECT_EQ(state.m_targets, 0x14);
    EXPECT_TRUE(state.m_timeStop);
    EXPECT_FLOAT_EQ(state.m_uvOffset[0], 0.25f) << "the first frame shows the offset";
    EXPECT_FLOAT_EQ(state.m_uvOffset[1], 0.5f);
    EXPECT_FLOAT_EQ(state.m_uvScale[0], 1.0f);
    // Two frames on: (0.5, 0.0), v below its range's 0.25 wraps to 0.75.
    EXPECT_EQ(entry.run(state, "root", kAnimationFrame), 0);
    EXPECT_FLOAT_EQ(state.m_uvOffset[0], 0.5f);
    EXPECT_FLOAT_EQ(state.m_uvOffset[1], 0.75f);

    // Changes to the record after its first use do not reach the state.
    scroll.m_speed[0] = 0.375f;
    // Two runs are needed because the output lags one step: this one shows 0.625 and the next
    // 0.75. Had the new speed of 0.375 reached the state, the second would show 1.0.
    EXPECT_EQ(entry.run(state, "root", kAnimationFrame), 0);
    EXPECT_EQ(entry.run(state, "root", kAnimationFrame), 0);
    EXPECT_FLOAT_EQ(state.m_uvOffset[0], 0.75f);

    // A reset starts the scroll again from its offset with the record's
    // values, still moving.
    state.reset();
    EXPECT_EQ(entry.run(state, "root", kAnimationFrame), 0);
    EXPECT_FLOAT_EQ(state.m_uvOffset[0], 0.25f);
    EXPECT_EQ(entry.run(state, "root", kAnimationFrame), 0);
    // 0.25 + 0.375: the restart read the record again and picked up the changed speed. The old
    // speed would give 0.375.
    EXPECT_FLOAT_EQ(state.m_uvOffset[0], 0.625f);
}

struct PatternCase {
    bool looping;
    // The cell shown (u, v offsets) after each one-frame update.
    float u[5];
    // v counts down from 1 by the cell height for each row, so row 1 of this sheet is 1 - 0.25 =
    // 0.75.
    float v[5];
};

class UvPattern : public ::testing::TestWithParam<PatternCase> {};

// Cell 5 for two frames, then cell 2 for one, on a 4 x 4 sheet.
TEST_P(UvPattern, ShowsEachCellForItsFramesThenLoopsOrKeepsTheLast) {
    FDaeUvAnimation entry;
    FDaeUvAnimationState state;
    state.m_pattern = new FDaeUvPattern();
    FDaeUvPattern& pattern = *state.m_pattern;
    pattern.m_targets = 2;
    pattern.m_looping = GetParam().looping;
    pattern.m_columns = 4;
    pattern.m_rows = 4;
    pattern.m_cellSize[0] = 0.25f;
    pattern.m_cellSize[1] = 0.25f;
    setFrames(pattern, {5, 2, 2, 1});
    // The sequence lasts three frames, so updates 3 and 4 tell the cases apart: without looping
    // cell 2 stays, with looping cell 5 returns for both its frames.
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_EQ(entry.run(state, "root", kAnimationFrame), 0);
        EXPECT_FLOAT_EQ(state.m_uvOffset[0], GetParam().u[frame]) << "update " << frame;
        EXPECT_FLOAT_EQ(state.m_uvOffset[1], GetParam().v[frame]) << "update " << frame;
        EXPECT_FLOAT_EQ(state.m_uvScale[0], 1.0f);
    }
    EXPECT_TRUE(pattern.m_started);
    EXPECT_EQ(state.m_targets, 2);
}

// Cell 5 is column 1 of row 1 (u 0.25, v 0.75); cell 2 is column 2 of row 0 (u 0.5, v 1).
INSTANTIATE_TEST_SUITE_P(
    Cells, UvPattern,
    ::testing::Values(PatternCase{false, {0.25f, 0.25f, 0.5f, 0.5f, 0.5f}, {0.75f, 0.75f, 1.0f, 1.0f, 1.0f}},
                      PatternCase{true, {0.25f, 0.25f, 0.5f, 0.25f, 0.25f}, {0.75f, 0.75f, 1.0f, 0.75f, 0.75f}}));

TEST(UvAnimationRun, WithBothRecordsTheScrollRunsAndWithoutEitherTheProgram) {
    FDaeUvAnimation entry;
    FDaeUvAnimationState both;
    both.m_scroll = new FDaeUvScroll();
    both.m_scroll->m_offset[0] = 0.125f;
    both.m_pattern = new FDaeUvPattern();
    setFrames(*both.m_pattern, {3, 1});
    EXPECT_EQ(entry.run(both, "root", kAnimationFrame), 0);
    EXPECT_FLOAT_EQ(both.m_uvOffset[0], 0.125f);
    EXPECT_FALSE(both.m_pattern->m_started);

    // Op 5 (position 0.5, 0.25), op 2 (wait 4), op 0.
    float half = 0.5f;
    float quarter = 0.25f;
    // Words 1 and 2 are placeholders for the float operands. Their bits are copied in, since
    // assigning 0.5f to an integer word would store 0.
    std::uint32_t words[6] = {5, 0, 0, 2, 4, 0};
    std::memcpy(&words[1], &half, 4);
    std::memcpy(&words[2], &quarter, 4);
    ASSERT_EQ(entry.m_program.resize(6), Zizuz::ZE_RESULT_NO_ERROR);
    std::memcpy(entry.m_program.begin(), words, sizeof words);
    FDaeUvAnimationState program;
    EXPECT_EQ(entry.run(program, "root", kAnimationFrame), 0);
    EXPECT_FLOAT_EQ(program.m_uvOffset[0], 0.5f);
    EXPECT_FLOAT_EQ(program.m_uvOffset[1], 0.25f);
    // Op 5 takes words 0 to 2 and op 2 takes words 3 and 4, so the program waits with its counter
    // already on op 0.
    EXPECT_EQ(program.m_pc, 5u);
}

TEST(UvColorFade, TenStepsEndOnTheSixthCallAndAnOddCountStopsAtTheEndColour) {
    FDaeUvColorFade fade;
    const float to[4] = {0.0f, 0.5f, 1.0f, 20.0f};
    // Set before the fade starts, as a fade runs from the current value: this component goes from
    // 10 to 20, the first from its default 1 to 0.
    fade.m_value[3] = 10.0f;
    startColorFade(fade, 10, to);
    // The first call shows the start colour and each later one advances two steps, so ten steps
    // need 1 + 10 / 2 = 6 calls.
    const float fractions[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f};
    for (int call = 0; call < 6; ++call) {
        ASSERT_NE(fade.m_steps, 0u) << "ended before call " << call;
        FDaeUvAnimationState::stepColorFade(fade);
        EXPECT_FLOAT_EQ(fade.m_value[0], 1.0f - fractions[call]);
        EXPECT_FLOAT_EQ(fade.m_value[3], 10.0f + 10.0f * fractions[call]);
    }
    EXPECT_EQ(fade.m_steps, 0u);
    // 5 lies outside this fade's path from 1 to 0, so a further write by the fade would be seen.
    fade.m_value[0] = 5.0f;
    FDaeUvAnimationState::stepColorFade(fade);
    EXPECT_EQ(fade.m_value[0], 5.0f) << "an ended fade does nothing";

    // 0, 0.4, 0.8, then the end colour rather than 1.2 of the way.
    FDaeUvColorFade odd;
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    startColorFade(odd, 5, black);
    for (int call = 0; call < 4; ++call) {
        FDaeUvAnimationState::stepColorFade(odd);
    }
    EXPECT_EQ(odd.m_steps, 0u);
    // Going 1.2 of the way from 1 to 0 would give -0.2.
    EXPECT_FLOAT_EQ(odd.m_value[0], 0.0f);
}

struct WrapCase {
    float position;
    float lower;
    float upper;
    float wrapped;
};

TEST(UvScroller, PositionsWrapIntoTheirRangesAndAnEmptyRangePins) {
    // Whole spans are taken off or added: 7 in -1..1 loses three spans of 2 and stays on the upper
    // bound 1. An empty range, NaN and infinity all give the lower bound.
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
        {INFINITY, 0.0f, 1.0f, 0.0f},
    };
    for (const WrapCase& c : cases) {
        FDaeUvAnimationState state;
        state.m_position[0] = c.position;
        state.m_range[0] = c.lower;
        state.m_range[2] = c.upper;
        // A step of zero frames wraps and outputs the position without moving it.
        state.stepScroller(0.0f);
        EXPECT_NEAR(state.m_uvOffset[0], c.wrapped, 1e-5f) << c.position << " in " << c.lower << ".." << c.upper;
    }
    // Far outside a range narrower than the position's precision: stepping
    // by the span would never get there.
    FDaeUvAnimationState far;
    far.m_position[1] = 1e30f;
    far.m_range[3] = 1e-3f;
    far.stepScroller(0.0f);
    // Only the bounds are checked: floats near 1e30 lie far more than one span apart, so no exact
    // remainder is expected.
    EXPECT_GE(far.m_uvOffset[1], 0.0f);
    EXPECT_LE(far.m_uvOffset[1], 1e-3f);
}

TEST(UvScroller, TheOutputIsTheWaveOrThePositionAndTheScaleFollowsItsSpeed) {
    FDaeUvAnimationState state;
    state.m_position[0] = 0.5f;
    state.m_position[1] = 0.5f;
    state.m_range[2] = 10.0f;
    state.m_range[3] = 10.0f;
    // A nonzero amplitude turns the output into amplitude * sin(position). v keeps amplitude 0 and
    // so shows its plain position.
    state.m_waveAmplitude[0] = 2.0f;
    state.m_speed[0] = 0.25f;
    state.m_scaleSpeed[1] = -1.5f;
    // The step is in frames here, not seconds: u moves 2 * 0.25 to 1.0, and the v scale goes from
    // 1 by 2 * -1.5 to -2, with no stop at zero.
    state.stepScroller(2.0f);
    EXPECT_FLOAT_EQ(state.m_uvOffset[0], 2.0f * std::sin(0.5f));
    EXPECT_FLOAT_EQ(state.m_uvOffset[1], 0.5f);
    EXPECT_FLOAT_EQ(state.m_uvScale[1], 1.0f) << "the scale before it moves";
    EXPECT_FLOAT_EQ(state.m_scale[1], -2.0f);
    EXPECT_FLOAT_EQ(state.m_position[0], 1.0f) << "the output shows the position before it moves";
}

TEST(UvScroller, ARampSpeedsThePositionUpUntilItsFramesHavePassed) {
    FDaeUvAnimationState state;
    // Wide enough that positions up to 3.75 do not wrap and hide the ramp's effect.
    state.m_range[2] = 1000.0f;
    state.m_speed[0] = 1.0f;
    state.m_rampFrames = 4;
    // Each step uses the speed reached at its end. From 0 to 1 over 4 frames that is 0.25, then
    // 0.5 (0.25 + 0.5 = 0.75), then the full 1 for two frames (0.75 + 2 = 2.75).
    state.stepScroller(1.0f);
    EXPECT_FLOAT_EQ(state.m_position[0], 0.25f) << "a quarter through the ramp";
    state.stepScroller(1.0f);
    EXPECT_FLOAT_EQ(state.m_position[0], 0.75f);
    state.stepScroller(2.0f);
    EXPECT_EQ(state.m_rampFrames, 0u) << "the ramp has ended";
    EXPECT_FLOAT_EQ(state.m_position[0], 2.75f) << "the last step runs at full speed";
    state.stepScroller(1.0f);
    EXPECT_FLOAT_EQ(state.m_position[0], 3.75f);
}

}  // namespace
