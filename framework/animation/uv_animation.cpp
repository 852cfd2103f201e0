// The per-frame steps of material and UV animations: the entry's runner, the
// scroller and the colour fades.
#include "framework/animation/uv_animation.h"

#include <cmath>

namespace {

// Wraps as stepping by the span would (down while above the upper bound,
// then up while below the lower one), but with one remainder each way: steps
// never end for a position far outside a span below its precision.
float wrapPosition(float position, float lower, float upper) {
    // Taken in double, so the span of two finite floats cannot overflow, and as an absolute value,
    // so bounds given in reverse order still make a positive one.
    const double span = std::fabs(static_cast<double>(upper) - lower);
    // fmod by a span of 0 would give a NaN. A NaN or infinite position restarts at the lower bound
    // instead of carrying into later frames.
    if (span == 0.0 || !std::isfinite(position) || !std::isfinite(span)) {
        return lower;
    }
    double p = position;
    if (p > upper) {
        const double over = std::fmod(p - upper, span);
        // In 0..1, a position of 2.25 leaves 0.25 over and becomes 0.25, while 2 leaves nothing
        // over and rests on the upper bound, where repeated subtraction would stop.
        p = over == 0.0 ? upper : upper - span + over;
    }
    if (p < lower) {
        const double under = std::fmod(lower - p, span);
        // The mirror case: -0.25 lies 0.25 under 0..1 and becomes 0.75.
        p = under == 0.0 ? lower : lower + span - under;
    }
    return static_cast<float>(p);
}

void copyPair(float* to, const float* from) {
    to[0] = from[0];
    to[1] = from[1];
}

void setColour(float* to, float value) {
    for (int i = 0; i < 4; ++i) {
        to[i] = value;
    }
}

// Value, start and end agree and the step equals the steps, so the next stepColorFade writes the
// same colour once more and puts the fade to rest.
void resetFade(FDaeUvColorFade& fade, float value) {
    setColour(fade.m_value, value);
    setColour(fade.m_from, value);
    setColour(fade.m_to, value);
    fade.m_step = 1;
    fade.m_steps = 1;
}

void startScroll(FDaeUvScroll& scroll, FDaeUvAnimationState& state) {
    // Copied in once only: doing it each frame would set the position back to the offset and the
    // scroll would never move on.
    if (scroll.m_started) {
        return;
    }
    state.m_targets = scroll.m_targets;
    state.m_timeStop = scroll.m_timeStop;
    copyPair(state.m_position, scroll.m_offset);
    for (int i = 0; i < 4; ++i) {
        state.m_range[i] = scroll.m_range[i];
    }
    copyPair(state.m_speed, scroll.m_speed);
    scroll.m_started = true;
}

// The current cell's offset goes to the position, which the scroller shows.
void stepPattern(FDaeUvPattern& pattern, FDaeUvAnimationState& state, float frames) {
    if (!pattern.m_started) {
        state.m_targets = pattern.m_targets;
        state.m_timeStop = pattern.m_timeStop;
        pattern.m_started = true;
    }
    // A last value without a partner is ignored: five values make two pairs. An empty list makes
    // none, and the position is left alone.
    const std::uint32_t pairs = pattern.m_frames.count() / 2;
    if (pattern.m_currentFrame < 0 || static_cast<std::uint32_t>(pattern.m_currentFrame) >= pairs) {
        return;
    }
    const std::uint32_t pair = static_cast<std::uint32_t>(pattern.m_currentFrame);
    const auto cell = static_cast<std::uint32_t>(pattern.m_frames[pair * 2]);
    const float duration = static_cast<float>(pattern.m_frames[pair * 2 + 1]);
    // The builder keeps both counts at 1 or more; a record made otherwise
    // reads as one cell.
    const std::uint32_t columns = pattern.m_columns > 0 ? static_cast<std::uint32_t>(pattern.m_columns) : 1u;
    const std::uint32_t rows = pattern.m_rows > 0 ? static_cast<std::uint32_t>(pattern.m_rows) : 1u;
    // The cell's column as a u offset: with 4 columns, cell 6 is in column 2 and gives 2 x 0.25 =
    // 0.5.
    state.m_position[0] = static_cast<float>(cell % columns) * pattern.m_cellSize[0];
    state.m_position[1] = 1.0f - static_cast<float>(cell / rows) * pattern.m_cellSize[1];
    // Counted after the cell is placed, so even a duration of 0 shows for one call. A call moves
    // on by at most one pair, and time beyond the duration is dropped.
    state.m_patternElapsed += frames;
    if (state.m_patternElapsed >= duration) {
        state.m_patternElapsed = 0.0f;
        ++pattern.m_currentFrame;
        // Without looping the index stays at the pair count, so later calls return at the range
        // test above and leave the last cell in the position.
        if (static_cast<std::uint32_t>(pattern.m_currentFrame) >= pairs && pattern.m_looping) {
            pattern.m_currentFrame = 0;
        }
    }
}

float rampedSpeed(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

FDaeUvAnimationState::~FDaeUvAnimationState() {
    delete m_scroll;
    delete m_pattern;
}

void FDaeUvAnimationState::reset() {
    const float zero[2] = {0.0f, 0.0f};
    const float one[2] = {1.0f, 1.0f};
    copyPair(m_uvOffset, zero);
    copyPair(m_uvScale, one);
    copyPair(m_position, zero);
    copyPair(m_speed, zero);
    copyPair(m_scale, one);
    copyPair(m_scaleSpeed, zero);
    copyPair(m_waveAmplitude, zero);
    m_range[0] = 0.0f;
    m_range[1] = 0.0f;
    m_range[2] = 1.0f;
    m_range[3] = 1.0f;
    copyPair(m_rampFrom, zero);
    m_targets = 1;
    m_rampFrames = 0;
    m_rampElapsed = 0.0f;
    resetFade(m_colorA, 1.0f);
    resetFade(m_colorB, 0.0f);
    resetFade(m_colorC, 1.0f);
    m_pc = 0;
    m_wait = 0.0f;
    m_counters[0] = m_counters[1] = m_counters[2] = 0;
    m_timeStop = false;
    m_patternElapsed = 0.0f;
    // The reset above cleared what the records gave the state: without
    // copying them in again a restarted scroll would stand still.
    if (m_scroll != nullptr) {
        m_scroll->m_started = false;
    }
    if (m_pattern != nullptr) {
        m_pattern->m_started = false;
        m_pattern->m_currentFrame = 0;
    }
}

void FDaeUvAnimationState::stepScroller(float frames) {
    // Wrapping and output come before the movement at the end, so a scroll's first frame shows its
    // offset (wrapped into the range) and not the offset plus one step.
    m_position[0] = wrapPosition(m_position[0], m_range[0], m_range[2]);
    m_position[1] = wrapPosition(m_position[1], m_range[1], m_range[3]);
    for (int i = 0; i < 2; ++i) {
        // With an amplitude the position is the sine's argument in radians, so the range bounds
        // the phase and not the offset itself.
        m_uvOffset[i] = m_waveAmplitude[i] != 0.0f ? m_waveAmplitude[i] * std::sin(m_position[i]) : m_position[i];
        m_uvScale[i] = m_scale[i];
        m_scale[i] += frames * m_scaleSpeed[i];
    }
    float t = 1.0f;
    if (m_rampFrames != 0) {
        m_rampElapsed += frames;
        if (m_rampElapsed >= static_cast<float>(m_rampFrames)) {
            m_rampFrames = 0;
        } else {
            // Five frames into a ramp of 10, t is 0.5, and a speed going from 0 to 0.02 moves at
            // 0.01.
            t = m_rampElapsed / static_cast<float>(m_rampFrames);
        }
    }
    for (int i = 0; i < 2; ++i) {
        m_position[i] += rampedSpeed(m_rampFrom[i], m_speed[i], t) * frames;
    }
}

void FDaeUvAnimationState::stepColorFade(FDaeUvColorFade& fade) {
    // Zero steps mark a fade at rest; returning here also keeps the division below from dividing
    // by 0.
    if (fade.m_steps == 0) {
        return;
    }
    const bool last = fade.m_step >= fade.m_steps;
    // An odd number of steps would overshoot the end colour on its last call.
    const float fraction = last ? 1.0f : static_cast<float>(static_cast<double>(fade.m_step) / fade.m_steps);
    for (int i = 0; i < 4; ++i) {
        fade.m_value[i] = fade.m_from[i] + (fade.m_to[i] - fade.m_from[i]) * fraction;
    }
    if (last) {
        fade.m_step = 0;
        fade.m_steps = 0;
    } else {
        // Added in 64 bits, since near the top of 32 bits the sum would wrap to a small step. Held
        // at the step count, so the next call is the last: 5 steps give the fractions 0, 0.4, 0.8
        // and 1.
        const std::uint64_t next = std::uint64_t{fade.m_step} + 2;
        fade.m_step = next < fade.m_steps ? static_cast<std::uint32_t>(next) : fade.m_steps;
    }
}

void startColorFade(FDaeUvColorFade& fade, std::uint32_t frames, const float* colour) {
    fade.m_steps = frames;
    fade.m_step = 0;
    if (frames == 0) {
        fade.m_step = 1;
        fade.m_steps = 1;
    }
    for (int i = 0; i < 4; ++i) {
        // The start is taken before the value can be overwritten below, so a fade begun during
        // another goes on from the colour reached so far.
        fade.m_from[i] = fade.m_value[i];
        fade.m_to[i] = colour[i];
        if (frames == 0) {
            fade.m_value[i] = colour[i];
        }
    }
}

int FDaeUvAnimation::run(FDaeUvAnimationState& state, const char* rootNodeName, float dt) const {
    if (m_suspended) {
        return 1;
    }
    const float frames = dt * kUvFramesPerSecond;
    // A scroll takes precedence over a pattern, and either one over the program, even if a program
    // was loaded.
    if (state.m_scroll != nullptr) {
        startScroll(*state.m_scroll, state);
    } else if (state.m_pattern != nullptr) {
        stepPattern(*state.m_pattern, state, frames);
    } else {
        // The program is given dt in seconds; the scroll and pattern steps take frames.
        return state.execute(m_program.begin(), m_program.count(), dt, m_name.c_str(), rootNodeName);
    }
    state.stepScroller(frames);
    return 0;
}
