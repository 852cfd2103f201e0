// The field map's record of the player's control: stick filter values,
// motion state and cooldowns, the attack request, control enabled, the
// input lock, the riding and climbing state. The on-foot step, the motion
// table and the stick filter come with player control; here the record and
// the operations the field's entry and step call.
#pragma once

#include <cstdint>

enum class PlayerMotion : std::int32_t {
    None = -1, Wait = 0, Walk = 1, Run = 2, Dash = 3, Idle = 4, Turn = 5, Attack = 6, Fall = 8, Land = 9, TrapDamage = 10,
};

class PlayerControlState {
public:
    // Stick fields, cooldowns, lean and last ground position cleared; no
    // motion, no attack request or combo window, control enabled, not
    // climbing; a negative input lock is raised to 0.
    void reset();
    // Without force the longer of the time and the current lock stays.
    void lockInput(float time, bool force = false);
    // Lowers the input lock by dt, not below 0.
    void tickInputLock(float dt);

    float m_stick[2] = {};
    float m_stickStrength = 0.0f;
    float m_motionCooldown = 0.0f;
    float m_runStartCooldown = 0.0f;
    PlayerMotion m_motion = PlayerMotion::None;
    std::uint8_t m_dashing = 0;
    float m_waitTime = 0.0f;
    float m_nextIdleTime = 0.0f;
    std::uint8_t m_comboIndex = 0;
    std::uint8_t m_attackRequest = 0;
    std::uint8_t m_afterRequest = 0;
    std::uint8_t m_comboWindow = 0;
    std::uint8_t m_controlEnabled = 1;
    float m_inputLock = 0.0f;
    float m_lean = 0.0f;
    float m_lastGround[4] = {};
    std::uint8_t m_ridingState = 0;
    std::uint8_t m_vehicleKind = 0;
    std::uint8_t m_climbState = 0;
};
