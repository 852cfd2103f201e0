// Per-frame steps of texture-coordinate animations.
#include "framework/animation/uv_animation.h"

#include <cmath>

#include "framework/animation/uv_animation_program.h"

namespace {

constexpr float kFramesPerSecond = 30.0f;

// Wraps as stepping by the span would (down while above the upper bound,
// then up while below the lower one), but with one remainder each way: steps
// never end for a phase far outside a span below its precision.
float wrapPhase(float phase, float lower, float upper) {
    const double span = std::fabs(static_cast<double>(upper) - lower);
    if (span == 0.0 || !std::isfinite(phase) || !std::isfinite(span)) {
        return lower;
    }
    double p = phase;
    if (p > upper) {
        const double over = std::fmod(p - upper, span);
        p = over == 0.0 ? upper : upper - span + over;
    }
    if (p < lower) {
        const double under = std::fmod(lower - p, span);
        p = under == 0.0 ? lower : lower + span - under;
    }
    return static_cast<float>(p);
}

void applyFixedValues(FUvFixedValues& fixed, FUvAnimationState& state) {
    if (fixed.m_applied != 0) {
        return;
    }
    state.m_mode = fixed.m_mode;
    state.m_flag = fixed.m_flag;
    state.m_uOffset = fixed.m_uOffset;
    state.m_vOffset = fixed.m_vOffset;
    for (int i = 0; i < 4; ++i) {
        state.m_values[i] = fixed.m_values[i];
    }
    state.m_further[0] = fixed.m_further[0];
    state.m_further[1] = fixed.m_further[1];
    fixed.m_applied = 1;
}

void stepFlipbook(FUvFlipbook& book, FUvAnimationState& state, float frames) {
    if (book.m_started == 0) {
        state.m_mode = book.m_mode;
        state.m_flag = book.m_flag;
        book.m_started = 1;
    }
    if (book.m_cells == nullptr || book.m_current >= book.m_cellCount) {
        return;
    }
    // A sheet without columns reads as one column rather than dividing by 0.
    const std::uint32_t columnsU = book.m_columnsU != 0 ? book.m_columnsU : 1;
    const std::uint32_t columnsV = book.m_columnsV != 0 ? book.m_columnsV : 1;
    const FUvFlipbookCell& cell = book.m_cells[book.m_current];
    state.m_uOffset = static_cast<float>(cell.m_cell % columnsU) * book.m_cellWidth;
    state.m_vOffset = 1.0f - static_cast<float>(cell.m_cell / columnsV) * book.m_cellHeight;
    state.m_elapsedFrames += frames;
    if (state.m_elapsedFrames >= cell.m_frames) {
        state.m_elapsedFrames = 0.0f;
        ++book.m_current;
        if (book.m_current >= book.m_cellCount && book.m_loop != 0) {
            book.m_current = 0;
        }
    }
}

void advancePhase(float& phase, float speed, float startSpeed, float t, float frames) {
    phase += (startSpeed + (speed - startSpeed) * t) * frames;
}

}  // namespace

int updateUvAnimation(const FUvAnimationDefinition& definition, FUvAnimationState& state, void* context,
                      void* target, float frameTime) {
    if (definition.m_disabled != 0) {
        return 1;
    }
    const float frames = frameTime * kFramesPerSecond;
    if (state.m_fixed != nullptr) {
        applyFixedValues(*state.m_fixed, state);
    }
    if (state.m_flipbook != nullptr) {
        stepFlipbook(*state.m_flipbook, state, frames);
    }
    if (state.m_fixed == nullptr && state.m_flipbook == nullptr) {
        return runUvAnimationProgram(definition.m_program.begin(), definition.m_program.count(), state, context,
                                     target, definition.m_name.c_str(), frameTime)
                   ? 1
                   : 0;
    }
    state.m_changed = 1;
    advanceScroll(state.m_scroll, frames);
    return 0;
}

void advanceFade(FUvFade& fade) {
    if (fade.m_total == 0) {
        return;
    }
    const float fraction = static_cast<float>(fade.m_step) / static_cast<float>(fade.m_total);
    for (int i = 0; i < 4; ++i) {
        fade.m_current[i] = fade.m_start[i] + (fade.m_end[i] - fade.m_start[i]) * fraction;
    }
    fade.m_changed = 1;
    if (fraction >= 1.0f) {
        fade.m_step = 0;
        fade.m_total = 0;
    } else {
        fade.m_step += 2;
    }
}

void advanceScroll(FUvScroll& scroll, float frames) {
    scroll.m_phaseU = wrapPhase(scroll.m_phaseU, scroll.m_phaseLowerU, scroll.m_phaseUpperU);
    scroll.m_phaseV = wrapPhase(scroll.m_phaseV, scroll.m_phaseLowerV, scroll.m_phaseUpperV);
    scroll.m_outputU = scroll.m_amplitudeU != 0.0f ? scroll.m_amplitudeU * std::sin(scroll.m_phaseU) : scroll.m_phaseU;
    scroll.m_outputV = scroll.m_amplitudeV != 0.0f ? scroll.m_amplitudeV * std::sin(scroll.m_phaseV) : scroll.m_phaseV;
    scroll.m_previousScrollU = scroll.m_scrollU;
    scroll.m_previousScrollV = scroll.m_scrollV;
    scroll.m_scrollU += frames * scroll.m_scrollSpeedU;
    scroll.m_scrollV += frames * scroll.m_scrollSpeedV;
    float t = 1.0f;
    if (scroll.m_rampFrames != 0.0f) {
        scroll.m_rampElapsed += frames;
        if (scroll.m_rampElapsed >= scroll.m_rampFrames) {
            scroll.m_rampFrames = 0.0f;
        } else {
            t = scroll.m_rampElapsed / scroll.m_rampFrames;
        }
    }
    advancePhase(scroll.m_phaseU, scroll.m_phaseSpeedU, scroll.m_startSpeedU, t, frames);
    advancePhase(scroll.m_phaseV, scroll.m_phaseSpeedV, scroll.m_startSpeedV, t, frames);
}
