// Texture-coordinate animations of model materials: fixed offsets, flipbooks
// of cells and programs of the animation controllers, with the scroll and
// fade steps they advance each frame.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/engine_string.h"

struct FUvAnimationDefinition {
    Zizuz::PString m_name;
    Zizuz::PArray<std::uint32_t> m_program;
    std::uint8_t m_disabled = 0;
};

struct FUvFixedValues {
    std::uint32_t m_mode = 0;
    std::uint8_t m_applied = 0;
    std::uint8_t m_flag = 0;
    float m_values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_uOffset = 0.0f;
    float m_vOffset = 0.0f;
    float m_further[2] = {0.0f, 0.0f};
};

struct FUvFlipbookCell {
    std::uint32_t m_cell = 0;
    float m_frames = 0.0f;
};

struct FUvFlipbook {
    std::uint32_t m_mode = 0;
    std::uint8_t m_started = 0;
    std::uint8_t m_flag = 0;
    std::uint8_t m_loop = 0;
    float m_cellWidth = 0.0f;
    float m_cellHeight = 0.0f;
    std::uint32_t m_columnsU = 1;
    std::uint32_t m_columnsV = 1;
    const FUvFlipbookCell* m_cells = nullptr;
    std::uint32_t m_cellCount = 0;
    std::uint32_t m_current = 0;
};

struct FUvFade {
    float m_current[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_start[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float m_end[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t m_step = 0;
    std::int32_t m_total = 0;
    std::uint8_t m_changed = 0;
};

struct FUvScroll {
    float m_outputU = 0.0f;
    float m_outputV = 0.0f;
    float m_previousScrollU = 0.0f;
    float m_previousScrollV = 0.0f;
    float m_phaseU = 0.0f;
    float m_phaseV = 0.0f;
    float m_phaseSpeedU = 0.0f;
    float m_phaseSpeedV = 0.0f;
    float m_scrollU = 0.0f;
    float m_scrollV = 0.0f;
    float m_scrollSpeedU = 0.0f;
    float m_scrollSpeedV = 0.0f;
    float m_amplitudeU = 0.0f;
    float m_amplitudeV = 0.0f;
    float m_startSpeedU = 0.0f;
    float m_startSpeedV = 0.0f;
    float m_phaseLowerU = 0.0f;
    float m_phaseUpperU = 0.0f;
    float m_phaseLowerV = 0.0f;
    float m_phaseUpperV = 0.0f;
    // 0: the phases run at their full speed from the start.
    float m_rampFrames = 0.0f;
    float m_rampElapsed = 0.0f;
};

struct FUvAnimationState {
    FUvFixedValues* m_fixed = nullptr;
    FUvFlipbook* m_flipbook = nullptr;
    FUvScroll m_scroll;
    float m_uOffset = 0.0f;
    float m_vOffset = 0.0f;
    float m_further[2] = {0.0f, 0.0f};
    float m_values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::uint32_t m_mode = 0;
    std::uint8_t m_flag = 0;
    FUvFade m_fades[3];
    float m_elapsedFrames = 0.0f;
    std::uint8_t m_changed = 0;
};

// One frame of the animation (frame time in seconds, 30 frames a second):
// 1 when it is disabled, the program's answer for a program animation, else 0.
// The two values go through to the program untouched.
int updateUvAnimation(const FUvAnimationDefinition& definition, FUvAnimationState& state, void* context,
                      void* target, float frameTime);
// Moves the current values one step from start to end; the counter goes up by
// two, so a total of 10 ends on the sixth call.
void advanceFade(FUvFade& fade);
// Wraps the phases into their ranges, sets the output and moves the totals
// and phases on by the frames.
void advanceScroll(FUvScroll& scroll, float frames);
