// FFrameTimer: the fixed-step clock of the frame driver. Each frame's time is
// scaled and accumulated (at most 1/15 s kept) and consumed in 1/60 s ticks.
#pragma once

#include <cstdint>

class FFrameTimer {
public:
    static constexpr float kTickSeconds = 0.016666668f;
    static constexpr float kMaxBacklog = 0.06666667f;
    // The largest float below 3600: the speed of an event being skipped.
    static constexpr float kSkipSpeed = 3599.9998f;

    // Adds a frame's time and decides how many ticks run this frame.
    void advance(float frameSeconds);
    // Max ticks 2 and a backlog of one interval, so the first frame after a
    // scene entry runs its ticks.
    void reset();

    float getTickSeconds() const { return m_baseStep; }
    float getSpeedFactor() const { return m_speedFactor; }
    float getBoost() const { return m_boost; }
    bool isBoosted() const { return m_boostOn; }
    // Only factors above 1 are taken.
    void setBoost(float boost);
    void clearBoost();

    float m_accumulator = 0.0f;
    float m_timeScale = 1.0f;
    float m_tickStep = kTickSeconds;
    float m_speed = 1.0f;
    std::uint32_t m_ticks = 0;
    std::uint32_t m_maxTicks = 2;
    bool m_noTick = true;
    std::uint32_t m_interval = 1;
    bool m_boostOn = false;
    float m_boost = 1.0f;
    float m_baseStep = kTickSeconds;
    float m_speedFactor = 1.0f;
};

// The program-wide counter that picks the shown frames under a time scale
// above 1 (main thread only).
std::uint32_t& timeScaleFrameCounter();
