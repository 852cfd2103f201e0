#include "game/field/player_control_state.h"

void PlayerControlState::reset() {
    m_stick[0] = m_stick[1] = 0.0f;
    m_stickStrength = 0.0f;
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
