/*
 * Turns the raw stick axes into a smoothed direction and a speed level of 0, walk or run, and
 * keeps the flags and the timed lock of the player's control. Each update passes the axes, or
 * zeros without an input source, to the filter, which rescales them, blends them into the smoothed
 * vector and reads level and direction from that. The filter builds on the previous step's vector,
 * level and hold time, so it runs once per step.
 */
#include "game/field/player_control_state.h"

#include <algorithm>
#include <cmath>

#include "engine/core/vector_math.h"
#include "framework/app/game_application.h"

// The result runs from -pi/2 up to 3pi/2, not from -pi to pi: (-1, -1) gives atan(1) + pi, about
// 3.93.
float angleOfVector2(float x, float y) {
    constexpr float kTiny = 1.1920929e-7f;  // 2^-23
    constexpr float kHalfPi = 1.5707964f;
    constexpr float kPi = 3.1415927f;
    if (std::fabs(x) <= kTiny) {
        return y < 0.0f ? -kHalfPi : kHalfPi;
    }
    const float angle = std::atan(y / x);
    return x < 0.0f ? angle + kPi : angle;
}

float PlayerControllerStick::deadZone(float v) {
    if (v > kDeadZone) {
        // Taking the zone off first lets the value start from 0 at the edge instead of jumping to
        // 0.15: 0.575 becomes 0.425 / 0.85 = 0.5.
        return (v - kDeadZone) / (1.0f - kDeadZone);
    }
    if (v < -kDeadZone) {
        return -((-v - kDeadZone) / (1.0f - kDeadZone));
    }
    return 0.0f;
}

void PlayerControllerStick::update(float dt) {
    float x = 0.0f;
    float y = 0.0f;
    if (m_input != nullptr) {
        Zizuz::Math::Vector3 stick(0.0f, 0.0f, 0.0f);
        bool fromStick = false;
        (void)m_input->getStickVector(stick, 0, false, 0, &fromStick);
        x = stick.getX();
        y = stick.getY();
    }
    filter(x, y, dt);
}

void PlayerControllerStick::filter(float x, float y, float dt) {
    const float dx = deadZone(x);
    const float dy = deadZone(y);
    const float m = std::sqrt(dx * dx + dy * dy);
    const float base = m == 0.0f ? m_releaseBlend : 0.0f;
    const float blend = std::clamp(std::min(base + dt, 0.05f) / 0.05f, 0.0f, 1.0f);
    m_releaseBlend = blend;
    m_smoothed[0] += (dx - m_smoothed[0]) * blend;
    m_smoothed[1] += (dy - m_smoothed[1]) * blend;
    const float lengthSquared = m_smoothed[0] * m_smoothed[0] + m_smoothed[1] * m_smoothed[1];
    const float r = std::sqrt(lengthSquared);
    float level = 0.0f;
    // A run holds until the length falls to 0.25 and then drops straight to 0, so a length of 0.5
    // keeps a run going but from standing gives a walk.
    if (m_previousLevel >= kRunLevel) {
        level = r > kWalkLevel ? kRunLevel : 0.0f;
    } else if (r >= kRunLevel) {
        level = kRunLevel;
    } else if (r >= kWalkLevel) {
        level = kWalkLevel;
    }
    m_holdTime = level != 0.0f ? std::clamp(m_holdTime + dt, 0.0f, 1.0f) : 0.0f;
    if (m_holdTime < kMinimumHold) {
        level = 0.0f;
    }
    if (lengthSquared == 0.0f) {
        m_direction[0] = m_direction[1] = 0.0f;
    } else {
        m_direction[0] = m_smoothed[0] / r;
        m_direction[1] = m_smoothed[1] / r;
    }
    m_level = level;
    m_previousLevel = level;
}

void PlayerControllerStick::clear() {
    m_holdTime = m_previousLevel = m_releaseBlend = m_level = 0.0f;
    m_direction[0] = m_direction[1] = 0.0f;
    m_smoothed[0] = m_smoothed[1] = 0.0f;
}

void PlayerControlState::reset() {
    m_stick.clear();
    m_motionCooldown = 0.0f;
    m_lean = 0.0f;
    for (float& c : m_lastGround) {
        c = 0.0f;
    }
    m_motion = PlayerMotion::None;
    m_attackRequest = 0;
    m_afterRequest = 0;
    m_comboWindow = 0;
    m_controlEnabled = 1;
    m_climbState = 0;
    // A lock still running outlasts the reset.
    if (m_inputLock < 0.0f) {
        m_inputLock = 0.0f;
    }
}

void PlayerControlState::lockInput(float time, bool force) {
    if (force || time > m_inputLock) {
        m_inputLock = time;
    }
}

void PlayerControlState::tickInputLock(float dt) {
    m_inputLock = m_inputLock > dt ? m_inputLock - dt : 0.0f;
}
