// The frame timer's tick accounting and speed factors.
#include "framework/app/frame_timer.h"

namespace {

// The counter is program-wide, so FFrameTimer::reset leaves it alone and the cycle carries on over
// a scene change.
std::uint32_t g_timeScaleFrameCounter = 0;
constexpr float kScaleEpsilon = 1.1920929e-7f;

}  // namespace

std::uint32_t& timeScaleFrameCounter() { return g_timeScaleFrameCounter; }

void FFrameTimer::advance(float frameSeconds) {
    m_noTick = true;
    m_ticks = 0;
    m_accumulator += m_timeScale * frameSeconds;
    // The negated test also catches NaN, which becomes a full backlog of 1/15 s.
    if (!(m_accumulator < kMaxBacklog)) {
        m_accumulator = kMaxBacklog;
    }
    // A negative or NaN frame time never leaves a backlog below zero.
    if (!(m_accumulator >= 0.0f)) {
        m_accumulator = 0.0f;
    }
    // With an interval of 2 nothing runs at 1/60 s; at 2/60 s both ticks run together.
    if (m_accumulator >= static_cast<float>(m_interval) * kTickSeconds) {
        if (m_accumulator >= kTickSeconds) {
            do {
                m_ticks += 1;
                m_accumulator -= kTickSeconds;
                if (m_accumulator < 0.0f) {
                    m_accumulator = 0.0f;
                }
            } while (m_ticks < m_maxTicks && m_accumulator >= kTickSeconds);
        }
        m_noTick = false;
    }
    const float boost = m_boostOn ? m_boost : 1.0f;
    // The larger factor wins, and a speed below 1 still slows it: speed 3 with boost 2 gives 3,
    // speed 0.5 with boost 2 gives 1.
    float factor = m_speed > boost ? m_speed : boost;
    if (m_speed < 1.0f) {
        factor *= m_speed;
    }
    m_speedFactor = factor;
    m_tickStep = factor * kTickSeconds;
    m_baseStep = m_speed * kTickSeconds;
    if (m_timeScale > 1.0f + kScaleEpsilon && m_ticks > 0) {
        std::uint32_t& counter = g_timeScaleFrameCounter;
        // At a time scale of 3 the counter runs 0, 1, 2, so one ticking frame in three is shown.
        // The ticks still run on the others.
        if (counter != 0) {
            m_noTick = true;
        }
        const auto every = static_cast<std::uint32_t>(m_timeScale);
        counter = (counter + 1) % (every > 1 ? every : 1);
    }
}

void FFrameTimer::reset() {
    m_maxTicks = 2;
    m_accumulator = static_cast<float>(m_interval) * kTickSeconds;
}

void FFrameTimer::setBoost(float boost) {
    if (boost > 1.0f) {
        m_boost = boost;
        m_boostOn = true;
    }
}

void FFrameTimer::clearBoost() {
    m_boost = 1.0f;
    m_boostOn = false;
}
